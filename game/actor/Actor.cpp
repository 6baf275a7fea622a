/*
 * Ties a match actor's pose, items and timed effects to its scene node and to the icons and
 * markers shown around it. The constructor builds icons and arrows and hides them; AttachOverlays
 * later hangs them in the 2D root or beside the actor. UpdatePositionFromNode turns the node's
 * matrix into the logical position and heading that the other methods read. SaveState and
 * RestoreState copy the play state to and from a snapshot, and HashState folds much of it into a
 * running hash, so a new state member may concern all three.
 */
#include "actor/Actor.h"

#include <cmath>
#include <cstdio>
#include <tuple>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoRenderState.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoStack.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/Action.h"
#include "actor/ActorMarker.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/GroundProbe.h"
#include "actor/Player.h"
#include "actor/ScriptRunner.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "match/MatchHash.h"
#include "match/MatchRandom.h"
#include "system/GameEffectNode.h"

namespace {

constexpr int32_t kItemIdLimit = 100000;

CItemInfo* ItemOf(int32_t id) {
    // Ids from 1 to 99999 are looked up; other ids, or a missing system table, give null, so
    // callers need a single test.
    if (SYSTEMINFO == nullptr || id <= 0 || id >= kItemIdLimit) return nullptr;
    return SYSTEMINFO->GetItemInfo(id);
}

bool LoadIcon(int32_t id) {
    CItemInfo* item = ItemOf(id);
    return item != nullptr && item->LoadIconScheme();
}

OrvoString IconTexture(int32_t id) {
    char name[32];
    // Item 123 becomes 00123i.png. Ids accepted by ItemOf have at most five digits.
    std::snprintf(name, sizeof name, "%05di.png", int(id));
    return OrvoString(name);
}

void ShowNode(OrvoNode* node, bool on) {
    if (node == nullptr) return;
    node->EnableRender(on);
    node->EnableUpdate(on);
}

float Gravity() {
    return SETTINGS != nullptr ? SETTINGS->GetGravity() : 0.0f;
}

float NearDistance() {
    return SETTINGS != nullptr ? SETTINGS->GetNearDistance() : 0.0f;
}

}  // namespace

// ---- CActorAnchor ----

CActorAnchor::CActorAnchor(CActor* actor) : OrvoNode(OrvoString("anchor")), m_pActor(actor) {}

int CActorAnchor::Update(float time, bool originOnly, bool descend) {
    // Rebuilt from the identity each time, otherwise the pitch and the offset would add up from
    // frame to frame. The offset is read from the actor anew, so a change to it shows at the next
    // update.
    Identity();
    RotateX(m_fPitch);
    Translate(0.0f, 0.0f, m_pActor != nullptr ? m_pActor->m_fBallOffset : 0.0f);
    return OrvoNode::Update(time, originOnly, descend);
}

// ---- CActor ----

CActor::CActor(OrvoNode* parent, const OrvoString& modelName, const OrvoString& /*text*/,
               const int32_t emblemIds[kEmblemSlots], int32_t side, const OrvoString& originNode,
               int32_t heldItemLimit, bool dropsAllowed, int32_t jitterMode, int32_t chatIconPosition)
    : OrvoModelNode(modelName),
      m_HeldItemLimit(heldItemLimit),
      m_Side(side),
      m_bDropsAllowed(dropsAllowed),
      m_JitterMode(jitterMode),
      m_ChatIconPosition(chatIconPosition) {
    m_Acceleration = OrvoVec3(0.0f, -Gravity(), 0.0f);
    m_fBallOffset = NearDistance();
    m_WorldBox = OrvoAABB(OrvoVec3(0.0f, 0.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f));
    m_LocalBox = m_WorldBox;
    m_Snapshot.m_NodeMatrix = mat4_identity;
    m_Snapshot.m_OriginMatrix = mat4_identity;
    m_pAnchor = new CActorAnchor(this);
    AddChild(m_pAnchor);
    if (parent != nullptr) parent->AddChild(this);
    LinkOrigin(originNode, OrvoString("XZ"));
    SetRenderState(ORVORENDERSTATE_SHADOW, 1);
    for (int i = 0; i < kEmblemSlots; ++i) m_EmblemIds[i] = emblemIds != nullptr ? emblemIds[i] : 0;
    CreateEmblemIcons();
    CreateSideMarkers();
    if (m_ChatIconPosition >= 0 && m_ChatIconPosition <= 2) {
        m_pChatIcon = ActorOverlays().CreateHeadSprite(*this, OrvoString("gui_chatting_01.png"), 0.6f,
                                                       float(m_ChatIconPosition), -15.0f);
    }
    // Runs after the icons and arrows are made, so that they start hidden; ShowNode passes over
    // kinds that have no node yet.
    for (int kind = 0; kind <= 6; ++kind) ShowMarker(kind, false);
    m_pScriptRunner = std::make_unique<CScriptRunner>();
}

CActor::~CActor() {
    for (int i = 0; i < kEmblemSlots; ++i) {
        // Slot 2 packs two item ids into one value, in its low and high 16 bits: 196610 is 3 ·
        // 65536 + 2 and yields 2 and 3. The other slots hold one id and leave the second half 0.
        const int32_t ids[2] = {i == 2 ? (m_EmblemIds[i] & 0xFFFF) : m_EmblemIds[i],
                                i == 2 ? int32_t((uint32_t(m_EmblemIds[i]) >> 16) & 0xFFFFu) : 0};
        for (int half = 0; half < 2; ++half) {
            // An icon is made only after its scheme has loaded, so the icon pointers tell which
            // schemes to unload. This loop therefore has to run before the icons are deleted.
            if (m_pEmblemIcons[i][half] == nullptr || ids[half] < 1 || ids[half] > kItemIdLimit) continue;
            CItemInfo* item = ItemOf(ids[half]);
            if (item == nullptr || !item->UnloadIconScheme()) ORVO_Print("<<<Release failed>>>\n");
        }
    }
    for (auto& icons : m_pEmblemIcons)
        for (OrvoNode*& icon : icons) DeleteMarker(icon);
    m_pNameLabel = nullptr;
    m_pSpeechBubble = nullptr;
    DeleteMarker(m_pNameLabelNode);
    DeleteMarker(m_pSpeechBubbleNode);
    DeleteMarker(m_pFootArrow);
    DeleteMarker(m_pChatIcon);
    // The same steps as DeleteMarker, written out because its OrvoNode*& parameter cannot bind to
    // a pointer of a derived marker type.
    OrvoNode* roomArrow = m_pRoomArrow;
    m_pRoomArrow = nullptr;
    delete roomArrow;
    OrvoNode* teamMarker = m_pTeamMarker;
    m_pTeamMarker = nullptr;
    delete teamMarker;
    // The anchor hangs under the actor's node like the markers: a node, deleted as they are.
    delete m_pAnchor;
    m_pAnchor = nullptr;
    m_pScriptRunner.reset();
}

void CActor::DeleteMarker(OrvoNode*& node) {
    OrvoNode* gone = node;
    // Cleared before the delete, so code that runs during the node's destruction no longer finds
    // it in this member.
    node = nullptr;
    delete gone;
}

void CActor::PlaceEmblemIcons(const int32_t ids[kEmblemSlots], bool (*loads)(int32_t id),
                              float x[kEmblemSlots][2]) {
    // Places the emblems from the last slot to the first, 25 units apart, at (position - 1) · 25 +
    // 15. One used slot starts at position 2, four at 4, other counts at 3. A single emblem in
    // slot 0 starts at 2, slot 2 takes one position, and the emblem lands at 15. Emblems in slots
    // 0 and 1 start at 3, and slot 1 lands at 40 and slot 0 at 15.
    int32_t used = 0;
    for (int i = 0; i < kEmblemSlots; ++i) used += ids[i] != 0 ? 1 : 0;
    int32_t position = used == 1 ? 2 : (used == 4 ? 4 : 3);
    for (int i = kEmblemSlots - 1; i >= 0; --i) {
        // CreateEmblemIcons reads 0 as no icon. No real place equals it, as 25 · n + 15 is never 0
        // for a whole n.
        x[i][0] = x[i][1] = 0.0f;
        const float at = float((position - 1) * 25 + 15);
        if (i == 2) {
            const int32_t halves[2] = {ids[i] & 0xFFFF, int32_t((uint32_t(ids[i]) >> 16) & 0xFFFFu)};
            for (int half = 0; half < 2; ++half)
                if (halves[half] != 0 && loads(halves[half])) x[i][half] = at;
            // Both halves of slot 2 share one place, and the slot uses up a position even when it
            // is empty or fails to load. Any other slot in that case leaves its position to the
            // next emblem.
            --position;
        } else if (ids[i] != 0 && loads(ids[i])) {
            x[i][0] = at;
            --position;
        }
    }
}

void CActor::CreateEmblemIcons() {
    float x[kEmblemSlots][2];
    PlaceEmblemIcons(m_EmblemIds, LoadIcon, x);
    for (int i = 0; i < kEmblemSlots; ++i) {
        const int32_t halves[2] = {i == 2 ? (m_EmblemIds[i] & 0xFFFF) : m_EmblemIds[i],
                                   i == 2 ? int32_t((uint32_t(m_EmblemIds[i]) >> 16) & 0xFFFFu) : 0};
        for (int half = 0; half < 2; ++half)
            if (x[i][half] != 0.0f)
                m_pEmblemIcons[i][half] = ActorOverlays().CreateHeadSprite(*this, IconTexture(halves[half]),
                                                                           0.75f, x[i][half], 20.0f);
    }
}

void CActor::CreateSideMarkers() {
    if (m_Side != 0 && m_Side != 1) return;
    const bool blue = m_Side == 0;
    m_pRoomArrow =
        new CActorMarker<OrvoModelNode>(this, OrvoString(blue ? "room_arrow_blue" : "room_arrow_red"));
    if (OrvoAnimationController* arrow = m_pRoomArrow->CreateAnimation(OrvoString("room_arrow_blue")))
        arrow->Loop(true).Play(0.0f);
    m_pTeamMarker = new CActorMarker<CGameEffectNode>(
        this, OrvoString(blue ? "play_teammate_blue" : "play_teammate_red"), false);
    m_pTeamMarker->TranslateY(0.01f);
}

int CActor::Update(float time, bool originOnly, bool descend) {
    // The actor, its animations (which move it and decide when actions end) and what hangs
    // under it stand still on a scene update that brings no match frame.
    const CActorWorld* world = World();
    // Without a world the update still runs, whereas IsMatchLive then answers false.
    if (world != nullptr && !world->IsFrameStepping()) return 0;
    PreUpdate();
    if (m_pRoomArrow != nullptr && m_pRoomArrow->IsRender()) {
        // AttachOverlays hangs the arrow beside the actor, not under it, so the actor's matrix
        // does not carry it and the logical pose is written afresh. It sits 2.7 above the position
        // and turns with the heading.
        m_pRoomArrow->Identity();
        m_pRoomArrow->Translate(m_Position);
        m_pRoomArrow->TranslateY(2.7f);
        m_pRoomArrow->RotateY(m_fHeading);
    }
    return OrvoModelNode::Update(time, originOnly, descend);
}

void CActor::SetActive(bool active) {
    EnableRender(active);
    EnableUpdate(active);
}

CActorWorld* CActor::World() const {
    return ActorWorld();
}

bool CActor::IsMatchLive() const {
    const CActorWorld* world = World();
    return world != nullptr && world->IsLive() && world->IsFrameStepping();
}

void CActor::UpdatePositionFromNode() {
    m_bBoxFrozen = false;
    // The old pose is kept before the new one is worked out, so this belongs once in a frame: a
    // second call would replace the previous frame's pose with the current one.
    m_PrevPosition = m_Position;
    m_fPrevHeading = m_fHeading;
    const OrvoMat4A16& local = GetMatrix();
    for (int r = 0; r < 4; ++r) {
        m_LocalMatrix[r * 4 + 0] = local[r].x;
        m_LocalMatrix[r * 4 + 1] = local[r].y;
        m_LocalMatrix[r * 4 + 2] = local[r].z;
        m_LocalMatrix[r * 4 + 3] = local[r].w;
    }
    // A current matrix stack supplies the parent's transform from its top; otherwise the parent
    // node's world matrix serves, and with neither the local matrix is taken as the world one.
    OrvoMat4A16 parent = mat4_identity;
    if (const OrvoStack<OrvoMat4A16>* stack = OrvoStack<OrvoMat4A16>::GetCurrent())
        parent = stack->GetTop();
    else if (const OrvoNode* node = OrvoNode::DynamicCast(GetParent()))
        parent = node->GetWorldMatrix();
    const OrvoMat4A16 world = local * parent;
    m_Position = OrvoVec3(world[3].x, world[3].y, world[3].z);
    // Yaw comes in degrees and the heading is in radians: 90 becomes about 1.571.
    m_fHeading = world.ToMat3().ToAngles().yaw * OrvoMath::PI / 180.0f;
}

const OrvoAABB& CActor::GetWorldBox() {
    // The box moves with the actor but does not turn with it. While it is frozen, the last one
    // computed is returned whatever the position does.
    if (!m_bBoxFrozen)
        m_WorldBox = OrvoAABB(m_LocalBox.GetMin() + m_Position, m_LocalBox.GetMax() + m_Position);
    return m_WorldBox;
}

float CActor::WrapAngle(float angle) {
    // At most one full turn is added or taken off, so the result lies within ±π for inputs up to
    // 3π either way. For example 3.5 becomes about -2.783.
    if (angle > OrvoMath::PI)
        angle -= 2.0f * OrvoMath::PI;
    else if (angle < -OrvoMath::PI)
        angle += 2.0f * OrvoMath::PI;
    return angle;
}

float CActor::GetAngleTo(const OrvoVec3& point) const {
    // atan2 takes x before z, so heading 0 looks along +z, and a point straight out on +x then
    // gives π/2. With a heading within ±π the difference stays inside what WrapAngle can bring
    // back.
    return WrapAngle(std::atan2(point.x - m_Position.x, point.z - m_Position.z) - m_fHeading);
}

float CActor::TurnStep(float angle) {
    // Just the sign of the angle counts: the step is π/8, or 22.5 degrees, and an angle of 0 turns
    // the positive way.
    return angle < 0.0f ? -OrvoMath::PI / 8.0f : OrvoMath::PI / 8.0f;
}

OrvoNode* CActor::MarkerNode(int32_t kind, int32_t index) const {
    switch (kind) {
        case 1:
            return index == 0 ? m_pNameLabelNode : nullptr;
        case 2:
            return index == 0 ? m_pSpeechBubbleNode : nullptr;
        case 3:
            return index == 0 ? m_pFootArrow : nullptr;
        case 4:
            return index == 0 ? m_pRoomArrow : nullptr;
        case 5:
            return index == 0 ? m_pTeamMarker : nullptr;
        case 6:
            return index == 0 ? m_pChatIcon : nullptr;
        default:
            return nullptr;
    }
}

void CActor::ShowMarker(int32_t kind, bool on) {
    // Kind 0 is the whole set of emblem icons; MarkerNode, which answers with one node, gives null
    // for it.
    if (kind == 0) {
        for (auto& icons : m_pEmblemIcons)
            for (OrvoNode* icon : icons) ShowNode(icon, on);
        return;
    }
    ShowNode(MarkerNode(kind, 0), on);
}

void CActor::SetNameLabel(CActorTextMarker* label) {
    // The actor owns the node. Setting the same label again keeps it, and an old node is deleted
    // after the members already point to the new one.
    OrvoNode* old = m_pNameLabelNode;
    m_pNameLabel = label;
    m_pNameLabelNode = label != nullptr ? label->GetNode() : nullptr;
    if (old != m_pNameLabelNode) delete old;
}

void CActor::SetSpeechBubble(CActorSpeechBubble* bubble) {
    OrvoNode* old = m_pSpeechBubbleNode;
    m_pSpeechBubble = bubble;
    m_pSpeechBubbleNode = bubble != nullptr ? bubble->GetNode() : nullptr;
    if (old != m_pSpeechBubbleNode) delete old;
}

void CActor::HideArrows() {
    ShowNode(m_pRoomArrow, false);
    ShowNode(m_pTeamMarker, false);
}

void CActor::AttachOverlays() {
    const CActorWorld* world = World();
    OrvoNode* root = world != nullptr ? world->Get2DRoot() : nullptr;
    auto to2D = [root](OrvoNode* node) {
        if (node == nullptr || root == nullptr) return;
        root->AddChild(node);
        node->SetRenderLayer(ORVORENDERLAYER(790));
    };
    for (auto& icons : m_pEmblemIcons)
        for (OrvoNode* icon : icons) to2D(icon);
    to2D(MarkerNode(1, 0));
    to2D(MarkerNode(2, 0));
    to2D(m_pChatIcon);
    // The arrows and the team marker become siblings of the actor and so do not inherit its
    // transform. An actor without a parent leaves them as they are.
    OrvoHierarchy* parent = GetParent();
    if (parent == nullptr) return;
    for (OrvoNode* node :
         {m_pFootArrow, static_cast<OrvoNode*>(m_pRoomArrow), static_cast<OrvoNode*>(m_pTeamMarker)})
        if (node != nullptr) parent->AddChild(node);
}

void CActor::SetNameText(const OrvoString& text) {
    // Stored even when there is no label, since ShowChat uses it as the speaker's name.
    m_strName = text;
    if (m_pNameLabel != nullptr) m_pNameLabel->SetText(text.ToWString(), true);
}

void CActor::SetTint(const OrvoColor& colour) {
    m_Tint = colour;
    SetColor(colour);
}

// Deletes nothing: it drops the actor's pointers to the node, comparing addresses alone. The label
// and bubble pointers go together with their nodes, or a later call such as SetNameText would
// still use them.
void CActor::ForgetMarker(const OrvoNode* node) {
    if (node == nullptr) return;
    for (auto& icons : m_pEmblemIcons)
        for (OrvoNode*& icon : icons)
            if (icon == node) icon = nullptr;
    if (m_pNameLabelNode == node) {
        m_pNameLabelNode = nullptr;
        m_pNameLabel = nullptr;
    }
    if (m_pSpeechBubbleNode == node) {
        m_pSpeechBubbleNode = nullptr;
        m_pSpeechBubble = nullptr;
    }
    if (m_pFootArrow == node) m_pFootArrow = nullptr;
    if (m_pRoomArrow == node) m_pRoomArrow = nullptr;
    if (m_pTeamMarker == node) m_pTeamMarker = nullptr;
    if (m_pChatIcon == node) m_pChatIcon = nullptr;
}

// ---- Timed effects and items ----

void CActor::AddTimedEffect(const CTimedEffect& effect) {
    m_TimedEffects.push_back(effect);
    if (GetType() != ACTORTYPE_PLAYER) return;
    CPlayer* player = static_cast<CPlayer*>(this);
    // Modifiers of kinds 4 and 6 are netted, so two that cancel show no arrow.
    float sum = 0.0f;
    for (const CTimedEffect::CModifier& modifier : effect.m_Modifiers)
        if (modifier.m_Kind == 4 || modifier.m_Kind == 6) sum += modifier.m_fValue;
    if (sum != 0.0f) player->ShowAttributeArrows(effect.m_Id, 2, sum > 0.0f);
    static const int32_t kSigns[4][4] = {{6020, 6030, 8020, 8030},
                                         {6021, 6031, 8021, 8031},
                                         {6022, 6032, 8022, 8032},
                                         {6023, 6033, 8023, 8033}};
    // The row of the id gives the flag: 4, 8, 16 or 32. Id 6022 stands in row 2 and passes 4 << 2
    // = 16.
    for (int sign = 0; sign < 4; ++sign)
        for (int32_t id : kSigns[sign])
            if (effect.m_Id == id) player->ShowAttributeArrows(effect.m_Id, 4 << sign, true);
}

void CActor::RemoveTimedEffectAt(int32_t index, CTimedEffect* out) {
    if (index < 0 || index >= int32_t(m_TimedEffects.size())) return;
    if (out != nullptr) *out = m_TimedEffects[size_t(index)];
    m_TimedEffects.erase(m_TimedEffects.begin() + index);
}

void CActor::RemoveTimedEffectById(int32_t id, CTimedEffect* out) {
    // Searches from the end and removes a single match, so of several effects with one id the
    // latest goes first.
    for (int32_t i = int32_t(m_TimedEffects.size()) - 1; i >= 0; --i) {
        if (m_TimedEffects[size_t(i)].m_Id != id) continue;
        if (out != nullptr) *out = m_TimedEffects[size_t(i)];
        m_TimedEffects.erase(m_TimedEffects.begin() + i);
        return;
    }
}

int32_t CActor::CountTimedEffect(int32_t id) const {
    int32_t count = 0;
    for (const CTimedEffect& effect : m_TimedEffects) count += effect.m_Id == id ? 1 : 0;
    return count;
}

void CActor::UpdateTimedEffects() {
    m_bMayUseItem = true;
    const CActorWorld* world = World();
    // Walks backwards because the effect at i may be removed on the way; the entries still to come
    // keep their index.
    for (int32_t i = int32_t(m_TimedEffects.size()) - 1; i >= 0; --i) {
        const int32_t id = m_TimedEffects[size_t(i)].m_Id;
        if (world != nullptr) {
            for (const auto& entry : world->GetPlayers()) {
                CPlayer* player = entry.second;
                // A player whose first held item has the id of an effect running on this actor is
                // barred from using it. The test for no held items comes first because
                // GetHeldItem(0) would then be null.
                if (player != nullptr && !player->HasNoHeldItems() && player->GetHeldItem(0)->m_ItemId == id)
                    player->m_bMayUseItem = false;
            }
        }
        CTimedEffect& effect = m_TimedEffects[size_t(i)];
        // A count of 1 ends the effect in this call. Counts of 0 or less are not counted down, so
        // such an effect lasts until something else removes it. The reference must not be used
        // after the removal.
        if (effect.m_Frames > 0 && --effect.m_Frames == 0) RemoveTimedEffectAt(i, nullptr);
    }
    if (world != nullptr && (world->IsGoalPending() || world->GetMatchPhase() == ACTOR_PHASE_HALF_TIME ||
                             world->GetMatchPhase() == ACTOR_PHASE_ENDED))
        m_bMayUseItem = false;
}

void CActor::ResetForKickOff() {
    m_bReady = true;
    const CActorWorld* world = World();
    if (world == nullptr || SYSTEMINFO == nullptr) return;
    const int32_t phase = world->GetMatchPhase();
    for (int32_t i = int32_t(m_TimedEffects.size()) - 1; i >= 0; --i) {
        const ActionItemSettingTable& table = SYSTEMINFO->m_ActionItemSettingTable;
        ActionItemSettingTable::const_iterator found = table.find(m_TimedEffects[size_t(i)].m_Id);
        // An effect without an entry in the settings table is kept, whatever the phase.
        if (found == table.end()) continue;
        const ActionItemSetting& setting = found->second;
        if ((setting.GoalReset && world->IsGoalPending()) ||
            (phase == ACTOR_PHASE_HALF_TIME && setting.HalftimeReset) ||
            (phase == ACTOR_PHASE_SECOND_HALF && setting.SecondReset))
            RemoveTimedEffectAt(i, nullptr);
    }
}

const CHeldItem* CActor::GetHeldItem(int32_t i) const {
    if (i < 0 || i >= int32_t(m_HeldItems.size())) return nullptr;
    return &m_HeldItems[size_t(i)];
}

bool CActor::TakeItem(const CHeldItem& item) {
    const CActorWorld* world = World();
    if (world != nullptr && world->GetGameType() == GAMETYPE_NO_ITEMS) return false;
    // The limit and the refusal of id 0 hold even without a world; the game type and exclusion
    // tests need one.
    if (IsHeldItemsFull() || item.m_ItemId == 0) return false;
    if (world != nullptr && world->IsItemExcluded(item.m_ItemId)) return false;
    m_HeldItems.push_back(item);
    return true;
}

bool CActor::AddDropItem(int32_t itemId) {
    const CActorWorld* world = World();
    if (world != nullptr && (world->GetGameType() == GAMETYPE_NO_ITEMS || world->IsItemExcluded(itemId)))
        return false;
    m_DropItems.push_back(itemId);
    return true;
}

bool CActor::PopFirstHeldItem() {
    if (m_HeldItems.empty()) return false;
    m_HeldItems.erase(m_HeldItems.begin());
    return true;
}

int32_t CActor::GetJitter(OrvoVec3* out, CJitterRecord* out2) {
    if (out != nullptr) *out = OrvoVec3(0.0f, 0.0f, 0.0f);
    if (out2 != nullptr) *out2 = CJitterRecord();
    if (m_JitterMode != 1) return m_JitterMode - 1;
    // All five numbers are drawn even when out is null, so the random sequence moves on by the
    // same amount either way. Separate initialisers also fix the order of the draws.
    const int32_t r1 = Match_Random(), r2 = Match_Random(), r3 = Match_Random(), r4 = Match_Random(),
                  r5 = Match_Random();
    if (out != nullptr) {
        // For non-negative draws each offset is 0.01 to 0.09 in size, and x and z also get a sign.
        // With r1 = 3 and r2 = 13, x is (4 + 1) · 0.01 = 0.05, made -0.05 because r1 is odd.
        out->y = float(r3 % 9 + 1) * 0.01f;
        out->x = float(r2 % 9 + 1) * 0.01f * (r1 % 2 != 0 ? -1.0f : 1.0f);
        out->z = float(r5 % 9 + 1) * 0.01f * (r4 % 2 != 0 ? -1.0f : 1.0f);
    }
    return 0;
}

void CActor::OnSpawnedRemoved(CActor* actor) {
    if (actor == nullptr) return;
    // erase returns the following element, so the iterator is advanced by hand just when nothing
    // was removed; repeated entries of the number all go.
    for (std::vector<int32_t>::iterator it = m_Spawned.begin(); it != m_Spawned.end();)
        it = *it == actor->m_ListNumber ? m_Spawned.erase(it) : it + 1;
}

float CActor::SnapPointToGround(const OrvoVec3& point) {
    const CActorWorld* world = World();
    if (world == nullptr) return 0.0f;
    OrvoSharedPtr<OrvoPhyMap> map = world->GetCollisionMap(1);
    if (map.IsNull()) return 0.0f;
    // Looks 10 units up and down from the point. A miss moves nothing and returns 0, the same
    // value as a hit with no height difference.
    const CGroundProbe ground = Actor_ProbeGround(*map, point, point.y - 10.0f, point.y + 10.0f);
    if (!ground.m_bHit) return 0.0f;
    // It is the actor that is shifted, by the height difference found at the point.
    WTranslate(0.0f, ground.m_fDifference, 0.0f);
    return ground.m_fDifference;
}

// ---- Chat ----

void CActor::ShowChat(const OrvoWString& text, int32_t a, int32_t b) {
    if (text.IsEmpty()) return;
    CActorWorld* world = World();
    if (world == nullptr) return;
    OrvoWString speaker = m_strName.ToWString();
    if (speaker.Length() > 255) speaker.CapLength(255);
    world->ShowChatLine(speaker, text, a, b);
}

// ---- Save and restore ----

namespace {

// The members a save keeps of an actor's play, in the actor and in its snapshot alike: one list
// for both ways of the copy (a tuple of references assigns element by element, copying).
template <class State>
auto ActorState(State& x) {
    // A member named here must exist under the same name, with an assignable type, in both the
    // actor and CSnapshot. Arrays are listed by element, since a plain array cannot be assigned
    // whole.
    return std::tie(x.m_strClipName, x.m_bAlive, x.m_ActionFlags[0], x.m_ActionFlags[1], x.m_BallState,
                    x.m_Acceleration, x.m_fClipTimer, x.m_Velocity, x.m_MoveState, x.m_strName,
                    x.m_bBoxFrozen, x.m_Counters[0], x.m_Counters[1], x.m_bGoalFlag, x.m_bCommandsEnabled,
                    x.m_fAnimSpeed, x.m_Displacements[0], x.m_Displacements[1], x.m_Displacements[2],
                    x.m_Impulse, x.m_bItemActor, x.m_TimedEffects, x.m_HeldItems, x.m_bReady,
                    x.m_HeldItemLimit, x.m_bGoalOverNotice, x.m_bDropsAllowed, x.m_JitterMode, x.m_Spawned);
}

}  // namespace

void CActor::SaveState() {
    ActorState(m_Snapshot) = ActorState(*this);
    CSnapshot& s = m_Snapshot;
    s.m_NodeMatrix = GetMatrix();
    OrvoNode* origin = GetOriginNode();
    // Recorded so that RestoreState does not put an initial or outdated matrix on an origin node
    // that was absent at the save.
    s.m_bHasOrigin = origin != nullptr;
    if (origin != nullptr) s.m_OriginMatrix = origin->GetMatrix();
    CActorPose::SaveState();
}

void CActor::RestoreState() {
    ActorState(*this) = ActorState(m_Snapshot);
    const CSnapshot& s = m_Snapshot;
    SetMatrix(s.m_NodeMatrix);
    OrvoNode* origin = GetOriginNode();
    if (origin != nullptr && s.m_bHasOrigin) origin->SetMatrix(s.m_OriginMatrix);
    CActorPose::RestoreState();
}

// ---- Attributes ----

void ActorAttributes_ApplyEffect(CActorAttribute* attributes, int count, const CTimedEffect& effect,
                                 bool raise) {
    for (const CTimedEffect::CModifier& modifier : effect.m_Modifiers) {
        if (modifier.m_Kind < 0 || modifier.m_Kind >= count) continue;
        CActorAttribute& attribute = attributes[modifier.m_Kind];
        // The change is a share of the base, not of the current value, so effects add up instead
        // of compounding. A base of 50 with a modifier of 0.2 rises by 10, and lowering takes the
        // same 10 away.
        if (raise)
            attribute.m_fValue += attribute.m_fBase * modifier.m_fValue;
        else
            attribute.m_fValue -= attribute.m_fBase * modifier.m_fValue;
    }
}

uint64_t ActorAttributes_Hash(uint64_t hash, const CActorAttribute* attributes, int count) {
    for (int i = 0; i < count; ++i) {
        hash = MatchHash_Float(hash, attributes[i].m_fValue);
        hash = MatchHash_Float(hash, attributes[i].m_fBase);
    }
    return hash;
}

// ---- Frame hash ----

uint64_t CActor::HashState(uint64_t hash) const {
    // The order of the calls is part of the result: two hashes can be compared only if both were
    // fed the same fields in the same sequence.
    hash = MatchHash_I32(hash, GetType());
    for (const OrvoVec3* v : {&m_Position, &m_PrevPosition, &m_Velocity, &m_Impulse, &m_Acceleration}) {
        hash = MatchHash_Float(hash, v->x);
        hash = MatchHash_Float(hash, v->y);
        hash = MatchHash_Float(hash, v->z);
    }
    hash = MatchHash_Float(hash, m_fHeading);
    hash = MatchHash_Float(hash, m_fPrevHeading);
    hash = MatchHash_I32(hash, GetActionCount());
    for (int32_t i = 0; i < GetActionCount(); ++i) {
        const CAction* action = GetAction(i);
        hash = MatchHash_Text(hash, action->GetName());
        hash = MatchHash_I32(hash, action->GetState());
        hash = MatchHash_I32(hash, action->GetSavedState());
        hash = MatchHash_Float(hash, action->GetSuspendTimer());
        hash = MatchHash_Text(hash,
                              action->GetNextAction() != nullptr ? action->GetNextAction()->GetName() : "");
    }
    hash = MatchHash_Text(hash, m_strClipName.c_str());
    hash = MatchHash_Float(hash, m_fClipTimer);
    hash = MatchHash_Float(hash, m_fAnimSpeed);
    // A missing controller hashes as -1, which keeps it apart from a clip at time 0.
    hash = MatchHash_Float(hash, m_pAnimController != nullptr ? m_pAnimController->GetTime() : -1.0f);
    hash = MatchHash_I32(hash, m_BallState);
    hash = MatchHash_I32(hash, m_MoveState);
    // Packs the flags into one word: the two action flags start at bits 0 and 8, and the five
    // single flags take bits 16 to 20. A further flag needs a bit from 21 up, or it would blur
    // with these.
    hash = MatchHash_U32(hash, uint32_t(m_ActionFlags[0]) | uint32_t(m_ActionFlags[1]) << 8 |
                                   uint32_t(m_bAlive) << 16 | uint32_t(m_bReady) << 17 |
                                   uint32_t(m_bGoalFlag) << 18 | uint32_t(m_bMayUseItem) << 19 |
                                   uint32_t(m_bCommandsEnabled) << 20);
    hash = MatchHash_I32(hash, int32_t(m_TimedEffects.size()));
    for (const CTimedEffect& effect : m_TimedEffects) {
        hash = MatchHash_I32(hash, effect.m_Id);
        hash = MatchHash_I32(hash, effect.m_Frames);
        for (const CTimedEffect::CModifier& modifier : effect.m_Modifiers) {
            hash = MatchHash_I32(hash, modifier.m_Kind);
            hash = MatchHash_Float(hash, modifier.m_fValue);
        }
    }
    // The count goes in ahead of the entries, so a longer list already differs before its contents
    // are reached.
    hash = MatchHash_I32(hash, int32_t(m_HeldItems.size()));
    for (const CHeldItem& item : m_HeldItems) {
        hash = MatchHash_I32(hash, item.m_ItemId);
        hash = MatchHash_I32(hash, item.m_Count);
    }
    hash = MatchHash_I32(hash, m_Counters[0]);
    hash = MatchHash_I32(hash, m_Counters[1]);
    return hash;
}
