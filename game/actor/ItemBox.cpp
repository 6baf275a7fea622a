/*
 * Keeps one item at a time on the pitch, drawn from a table read at construction. Update calls the
 * member function in m_pStep once per live update: SpawnItem puts the item out and clears the
 * step, OnSpawnedRemoved resets the counter and selects Countdown, and Countdown selects SpawnItem
 * again. The position is parsed and put on the ground before the effect and the node are placed at
 * it.
 */
#include "actor/ItemBox.h"

#include "Common/OrvoStringUtil.h"
#include "actor/ActorList.h"
#include "actor/ActorMarker.h"
#include "actor/ActorWorld.h"
#include "actor/ItemActors.h"
#include "data/DataTableReader.h"
#include "data/MatchTables.h"
#include "data/SystemInfo.h"
#include "match/MatchHash.h"
#include "match/MatchRandom.h"
#include "match/StageFiles.h"
#include "system/GameEffectNode.h"

namespace {

const int32_t kNoEmblems[kEmblemSlots] = {};

}  // namespace

CItemBox::CItemBox(OrvoNode* parent, const OrvoString& model, const OrvoString& position,
                   const char* configuration, int32_t /*unused*/)
    : CActor(parent, model, OrvoString(), kNoEmblems, -1, OrvoString("Origin"), 3, false, 1, -1),
      m_pParent(parent) {
    m_vPosition = OrvoStringConverter::ToVec3(position);
    m_Countdown = 100;
    EnableRender(false);
    LoadConfiguration(configuration);
    SnapToGround();
    // ShowEffect does nothing without the holder, so the holder comes first.
    m_pEffectHolder = new CActorMarker<OrvoNode>(this, OrvoString("item_box_effects"));
    if (m_pParent != nullptr) m_pParent->AddChild(m_pEffectHolder);
    ShowEffect("eff_item_start");
    // The box stands where its position (now on the ground) says.
    Identity();
    Translate(m_vPosition);
    m_pStep = &CItemBox::SpawnItem;
    m_bReady = true;
    m_bDropsAllowed = true;
}

CItemBox::~CItemBox() {
    OrvoNode* holder = m_pEffectHolder;
    m_pEffectHolder = nullptr;
    // The effect hangs under the holder and is not deleted on its own; only its pointer is
    // dropped.
    m_pEffect = nullptr;
    delete holder;
}

void CItemBox::ForgetMarker(const OrvoNode* node) {
    CActor::ForgetMarker(node);
    if (node != nullptr && node == m_pEffectHolder) {
        m_pEffectHolder = nullptr;
        m_pEffect = nullptr;
    }
}

void CItemBox::LoadConfiguration(const char* file) {
    CDataRows document;
    CDataRow root;
    // Set before anything is read, so a file that cannot be used leaves the default period and
    // adds no items to the table.
    m_Period = m_Countdown = kDefaultPeriod;
    if (file == nullptr ||
        !document.ParseDocument(file, "Transport", true, "the item box puts out no items") ||
        !document.Read(0, root))
        return;
    // A period of no frames (0, below it, or a word, which reads as 0) would put out the next
    // item the frame after each one is taken: it is reported and the ordinary period taken.
    float period = float(kDefaultPeriod);
    if (!root.Has("Freq"))
        root.Report("has no Freq; %d is taken", int(kDefaultPeriod));
    else
        root.ReadNumber("Freq", kLeastPeriod, kLongestPeriod, period);
    m_Period = m_Countdown = int32_t(period);
    CDataRows items;
    root.Children("ITEM", items);
    CDataRow item;
    for (unsigned i = 0; i < items.Count(); ++i) {
        if (!items.Read(i, item)) continue;
        const int32_t id = item.Integer("ID");
        const int32_t ratio = item.Integer("Ratio");
        // A weight is a count the table repeats: one beyond the limits would only grow the table.
        if (ratio <= 0 || ratio > kDropWeightLimit ||
            m_DropItems.size() + size_t(ratio) > kAutoDropListLimit) {
            item.Report("Ratio %d lies outside 1 to %d or makes the table too long; skipped", int(ratio),
                        int(kDropWeightLimit));
            continue;
        }
        if (!Stage_IsUsableItem(id)) {
            item.Report("ID %d is no item the players can use; skipped", int(id));
            continue;
        }
        // Ratios of 1 and 3 give four entries, so the second item is drawn three times in four.
        for (int32_t n = 0; n < ratio; ++n)
            if (!AddDropItem(id)) break;
    }
}

void CItemBox::ShowEffect(const char* name) {
    if (m_pEffectHolder == nullptr) return;
    CGameEffectNode* old = m_pEffect;
    m_pEffect = nullptr;
    delete old;
    m_pEffect = new CGameEffectNode(OrvoString(name), false);
    m_pEffect->Translate(m_vPosition);
    m_pEffectHolder->AddChild(m_pEffect);
}

int CItemBox::Update(float time, bool originOnly, bool descend) {
    if (IsMatchLive()) {
        if (m_pStep != nullptr) (this->*m_pStep)();
        UpdatePositionFromNode();
        UpdateActions(time);
    }
    return CActor::Update(time, originOnly, descend);
}

// The switch comes when the old value is below 0. From 60, the values 60 down to 0 take 61
// updates, the next selects SpawnItem, and the item appears in the one after.
void CItemBox::Countdown() {
    const int32_t c = m_Countdown;
    m_Countdown = c - 1;
    if (c < 0) {
        m_Countdown = 0;
        m_pStep = &CItemBox::SpawnItem;
    }
}

void CItemBox::SpawnItem() {
    CActorWorld* world = World();
    // A failed check leaves m_pStep as it is, so the spawn is tried again in the next live update.
    // The draw comes after the checks, so a refused spawn takes no number from the shared
    // generator.
    if (world == nullptr || world->GetModeType() == MODE_MISSION || !m_bDropsAllowed || !m_bReady ||
        m_DropItems.empty())
        return;
    CActorList* list = world->GetItemActorList();
    if (list == nullptr) return;
    const int32_t id = m_DropItems[size_t(Match_Random()) % m_DropItems.size()];
    CItemPhysicsActor* item =
        new CItemPhysicsActor(OrvoString("eff_box"), -1, id, 0.0f, 0.0f, 0.0f, false, this);
    // Node and m_Position are set alike before the item joins the list. It starts unlanded and
    // without speed, so it has to come to rest before it can be taken.
    item->Translate(m_vPosition);
    item->m_Position = m_vPosition;
    OnEvent(8, id);
    ShowEffect("eff_item_show");
    list->Add(item);
    ++m_SpawnedCount;
    m_pStep = nullptr;
}

// Whatever the end state, the countdown starts anew; only state 1 adds to the taken count.
void CItemBox::OnSpawnedRemoved(CActor* actor) {
    const CItemActor* item = dynamic_cast<const CItemActor*>(actor);
    if (item != nullptr && item->m_EndState == 1) ++m_TakenCount;
    m_Countdown = m_Period;
    m_pStep = &CItemBox::Countdown;
    CActor::OnSpawnedRemoved(actor);
    ShowEffect("eff_item_start");
}

void CItemBox::SnapToGround() {
    m_vPosition.y += SnapPointToGround(m_vPosition);
}

uint64_t CItemBox::HashState(uint64_t hash) const {
    hash = CActor::HashState(hash);
    hash = MatchHash_I32(hash, m_Countdown);
    // A member function pointer is no portable number to hash, so the step is turned into 1, 2 or
    // 0.
    hash =
        MatchHash_I32(hash, m_pStep == &CItemBox::SpawnItem ? 1 : (m_pStep == &CItemBox::Countdown ? 2 : 0));
    hash = MatchHash_Float(hash, m_vPosition.y);
    return hash;
}
