// Where the player does the actor base's work its own way: timed effects change its
// attributes, item changes of the local player refresh the item bar, scripts reset its actions
// and run only while it is idle, and its own markers follow the overlays. Also the placement at
// the end of a match and the start item box.

#include "actor/Action.h"
#include "actor/ActorList.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/ItemActors.h"
#include "actor/Player.h"
#include "actor/ScriptRunner.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchRandom.h"
#include "system/FollowEffectNode.h"
#include "system/GameEffectNode.h"

namespace {

void HideNode(OrvoNode* node) {
    if (node == nullptr) return;
    node->EnableRender(false);
    node->EnableUpdate(false);
}

// An empty slot is skipped, so callers need not test the action first.
void SuspendSlot(CPlayer& player, int32_t slot) {
    if (CAction* action = player.GetAction(slot)) action->Suspend(0.0f);
}

void SwitchSlot(CPlayer& player, int32_t slot, const char* name) {
    if (CAction* action = player.GetAction(slot)) action->ActionQuitNext(name);
}

}  // namespace

// ---- Timed effects ----

void CPlayer::AddTimedEffect(const CTimedEffect& effect) {
    // The base records the effect, then the attributes take it on; the removers below pass the
    // same effect with false to take its share back out.
    CActor::AddTimedEffect(effect);
    ActorAttributes_ApplyEffect(m_Attributes, kPlayerAttributes, effect, true);
}

void CPlayer::RemoveTimedEffectAt(int32_t index, CTimedEffect* out) {
    CTimedEffect removed;
    // The base hands over the effect it removed, and the attributes need it to undo the right
    // amounts. It goes into a local because the caller's `out` may be null.
    CActor::RemoveTimedEffectAt(index, &removed);
    ActorAttributes_ApplyEffect(m_Attributes, kPlayerAttributes, removed, false);
    if (out != nullptr) *out = removed;
}

void CPlayer::RemoveTimedEffectById(int32_t id, CTimedEffect* out) {
    CTimedEffect removed;
    CActor::RemoveTimedEffectById(id, &removed);
    ActorAttributes_ApplyEffect(m_Attributes, kPlayerAttributes, removed, false);
    if (out != nullptr) *out = removed;
}

// ---- Items ----

bool CPlayer::CanUseItem() const {
    if (!CActor::CanUseItem()) return false;
    const CHeldItem* first = GetHeldItem(0);
    // Only the first held item counts: with 6009 or 8010 there, bit 0x800 of the command mask
    // blocks use. The same item with the bit clear passes, and so does another item with the bit
    // set.
    const bool blocked = first != nullptr && (first->m_ItemId == 6009 || first->m_ItemId == 8010);
    return !(blocked && (m_nCommandMask & 0x800u) != 0);
}

// ---- Overlays and arrows ----

void CPlayer::AttachOverlays() {
    // The other methods reach the main action as slot 0, the ball control as slot 1 and the charge
    // as slot 2, so keep this order. "Power" starts suspended.
    AddAction("Breathing");
    AddAction("GetBall");
    if (CAction* power = AddAction("Power")) power->Suspend(0.0f);
    // These two nodes become siblings of the player, not children, so its own transform does not
    // carry them. Without a parent they stay unattached.
    if (OrvoHierarchy* parent = GetParent()) {
        if (m_Marks.m_pChargeEffect != nullptr) parent->AddChild(m_Marks.m_pChargeEffect);
        if (m_Marks.m_pBallPoint != nullptr) parent->AddChild(m_Marks.m_pBallPoint);
    }
    CActor::AttachOverlays();
}

void CPlayer::HideArrows() {
    HideNode(m_Marks.m_pBallPoint);
    CActor::HideArrows();
}

// ---- Scripts ----

void CPlayer::RunScript(const char* file) {
    CActor::RunScript(file);
    // An empty name ends here, after the base has had its call: nothing is loaded and the running
    // actions stay as they are.
    if (file == nullptr || file[0] == '\0') return;
    if (m_pScriptRunner != nullptr) m_pScriptRunner->Load(file);
    m_Bubble.Show(false);
    m_fAnimSpeed = 1.0f;
    // "Breathing" is one of the two main actions in which IsReadyForScript lets commands through,
    // so a script does not start behind a leftover kick.
    SwitchSlot(*this, 0, "Breathing");
    if (CAction* control = GetAction(1)) control->Resume();
    SuspendSlot(*this, 2);
}

void CPlayer::StopScript() {
    CActor::StopScript();
    SwitchSlot(*this, 0, "Breathing");
    SuspendSlot(*this, 1);
    SuspendSlot(*this, 2);
}

bool CPlayer::IsReadyForScript() const {
    // The main action gates the script: "Running" passes whatever the flags, "Breathing" only with
    // bit 0x20 clear, and another action such as "Kick" holds the next command back.
    if (m_pScriptRunner == nullptr || m_pScriptRunner->GetState() != CScriptRunner::STATE_RUNNING)
        return false;
    const CAction* main = GetAction(0);
    if (main == nullptr) return false;
    const OrvoString name(main->GetName());
    return (name.Cmp("Breathing") == 0 && (m_nStateFlags & 0x20u) == 0) || name.Cmp("Running") == 0;
}

void CPlayer::StepScript() {
    // Takes at most one command per call, and asks the runner for it only when the player is
    // ready, so none is used up while it is busy.
    if (IsReadyForScript()) ExecuteScriptCommand(m_pScriptRunner->NextCommand());
}

// ---- Placement and the start item ----

void CPlayer::PlaceAt(const OrvoVec3& position, float heading) {
    // Both moves are relative, so they are given the difference from the present place and
    // heading. From heading 3.0 to -3.0 the difference of -6.0 wraps to about 0.28.
    WTranslate(position - m_Position);
    RotateY(WrapAngle(heading - m_fHeading));
    const CActorWorld* world = World();
    const bool won =
        world != nullptr && world->GetModeType() == MODE_MISSION && world->IsMissionWon() && !m_bAI;
    SwitchSlot(*this, 0, won ? "Win" : "Breathing");
    SuspendSlot(*this, 1);
    SuspendSlot(*this, 2);
    SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    HideNode(m_Marks.m_pChargeEffect);
    HideNode(m_pTeamMarker);
    HideNode(m_Marks.m_pMaxFuryEffect);
    // Kick power is computed from the charge, so a remainder must not carry over into the next
    // kick.
    m_fCharge = 0.0f;
    m_Bubble.Show(false);
}

bool CPlayer::DropStartItemBox() {
    const CActorWorld* world = World();
    CActorList* items = world != nullptr ? world->GetItemActorList() : nullptr;
    // `items` is null whenever `world` is, so the game type is read only with a world present.
    if (items == nullptr || world->GetGameType() != GAMETYPE_START_ITEM_BOX) return false;
    const std::vector<uint32_t>& list = world->GetStartItems();
    // Must come before the draw: the remainder by a size of zero is undefined, and leaving early
    // takes no number from the shared generator.
    if (list.empty()) return false;
    // With three start items, a draw of 7 picks index 1.
    const int32_t id = int32_t(list[size_t(Match_Random()) % list.size()]);
    const int32_t fps = SETTINGS != nullptr ? int32_t(SETTINGS->GetFps()) : 60;
    CItemPhysicsActor* box =
        new CItemPhysicsActor(OrvoString("eff_box"), 15 * fps, id, 0.0f, 0.0f, 0.0f, false, this);
    // The matrix replaces the box's whole transform, so the shift ahead has to follow it, and the
    // snap to the ground comes after both.
    box->SetMatrix(GetWorldMatrix());
    box->TranslateZ(world->GetStartItemDistance());
    OnEvent(8, id);
    items->Add(box);
    box->SnapToGround();
    return true;
}
