/*
 * Puts a player, its neighbours or the scene into a temporary state, renews that state step by
 * step and undoes it at the end. Entry usually takes the item id from the action's parameter and
 * looks it up in the settings table; the steps then count time and act on the players in the
 * world's map. The undoing is split between QuitAction and the destructors, so a new state change
 * needs its reverse in the place its class uses. The actions meet in shared player data: state
 * flag bits, the command mask, tints and timed effects removed by item id.
 */
#include "action/PlayerItemActions.h"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Object/OrvoModelNode.h"
#include "action/PlayerActionSupport.h"
#include "action/PlayerBallAbilities.h"
#include "action/PlayerMoveAbilities.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/PlayBall.h"
#include "actor/PlayKeeper.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "data/SystemInfo.h"
#include "match/MatchSound.h"
#include "system/GameEffectNode.h"
#include "system/MatchDisplay.h"

namespace {

// The kFlag bits live in m_nStateFlags and are written here. kFlagHeld is one plain bit used by
// Ice, Magnet and ALLDance, with no count of how many set it.
constexpr uint32_t kFlagKnockOff = 0x40u;
constexpr uint32_t kFlagHeld = 0x20u;
constexpr uint32_t kFlagInked = 0x200u;
constexpr uint32_t kFlagInvisible = 0x400u;
// The kMask bits are tested against m_nCommandMask, not m_nStateFlags, and are only read here:
// they tell whether an item may move or stop another player.
constexpr uint32_t kMaskMovable = 0x20000u;
constexpr uint32_t kMaskStoppable = 0x40000u;

const CPlayerMap& Players(const CActorWorld* world) {
    static const CPlayerMap kNone;
    // The static empty map lets callers loop over the result without testing the world; being
    // static, it can be returned by reference.
    return world != nullptr ? world->GetPlayers() : kNone;
}

float DistanceXZ(const CActor& a, const CActor& b) {
    // Height is left out, so a player in the air above another counts as being at distance 0.
    const float dx = a.m_Position.x - b.m_Position.x, dz = a.m_Position.z - b.m_Position.z;
    return std::sqrt(dx * dx + dz * dz);
}

int32_t ParameterId(const CAction& action) {
    return OrvoStringConverter::ToInt(action.GetParameter());
}

// The player drawn or not, with every overlay it shows.
void ShowWithOverlays(CPlayer& player, bool on) {
    player.EnableRender(on);
    OrvoNode* overlays[] = {player.m_pFootArrow, player.m_pRoomArrow, player.m_pTeamMarker,
                            player.m_pChatIcon, player.Marks().m_pIndicator};
    // An overlay may be absent, so each pointer is tested by itself; one missing marker must not
    // keep the others from switching.
    for (OrvoNode* node : overlays)
        if (node != nullptr) node->EnableRender(on);
    for (auto& pair : player.m_pEmblemIcons)
        for (OrvoNode* icon : pair)
            if (icon != nullptr) icon->EnableRender(on);
    if (player.m_pNameLabel != nullptr && player.m_pNameLabel->GetNode() != nullptr)
        player.m_pNameLabel->GetNode()->EnableRender(on);
    if (player.m_pSpeechBubble != nullptr && player.m_pSpeechBubble->GetNode() != nullptr)
        player.m_pSpeechBubble->GetNode()->EnableRender(on);
    for (CGameEffectNode* arrow : player.Marks().m_pArrows)
        if (arrow != nullptr) arrow->EnableRender(on);
}

// A copy of the actor fading from white over two seconds, beside it.
void FadingCopy(const CActor& actor, int32_t fps) {
    // An actor without a parent gets no copy. The last argument is a frame count: at 60 frames a
    // second the fade takes 120.
    if (actor.GetParent() != nullptr)
        new CColorFadeModelNode(actor, 1.0f, 1.0f, 1.0f, 1.0f, 2.0f * float(fps));
}

}  // namespace

// ---- The timed ones ----

void CItem_Player_Timed::ReadItem() {
    const int32_t id = ParameterId(*this);
    if (SYSTEMINFO == nullptr) return;
    const ActionItemSettingTable& table = SYSTEMINFO->m_ActionItemSettingTable;
    const ActionItemSettingTable::const_iterator found = table.find(id);
    // An unknown id leaves m_Effect untouched. Its frames then stay at -1, and the first CountOut
    // compares 1 > -1 and ends the action.
    if (found == table.end()) return;
    // The table holds the entry's time in frames already (-1: no limit).
    m_Effect.m_Id = id;
    // With 300 here, CountOut returns false for steps 1 to 300 and true on step 301.
    m_Effect.m_Frames = found->second.Effects[0].Time;
}

// ---- Ink ----

CItem_Player_Ink::CItem_Player_Ink(CActionOwner* owner) : CItem_Player_Timed(owner) {
    m_pEffect = new CGameEffectNode(OrvoString("eff_black_ink01"), false);
}

CItem_Player_Ink::~CItem_Player_Ink() {
    Act_DropEffect(m_pEffect);
}

// The effect node already exists from the constructor and is only attached here. The counter goes
// back to zero so that a second entry lasts its full time again.
void CItem_Player_Ink::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    m_Counter = 0;
    player->m_nStateFlags |= kFlagInked;
    if (m_pEffect != nullptr) player->AddChild(m_pEffect);
    ReadItem();
    MatchSound_Play3D("ITM_BlackInk", player->m_Position);
}

void CItem_Player_Ink::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (CountOut()) {
        Quit();
        return;
    }
    player->SetTint(OrvoColor(0.2f, 0.2f, 0.2f, 1.0f));
    // Five seconds as a step count: at 60 frames a second 300 steps, over which the inked player's
    // 0.3 a step adds up to 90 fury.
    const int32_t steps = 5 * Play_Fps();
    for (const auto& entry : Players(m_pWorld)) {
        CPlayer* other = entry.second;
        // A player exactly 3.0 away is still reached. The HasFuryBonus test keeps the key 0 entry
        // from being added again on every step while one is present.
        if (other == nullptr || other == player || DistanceXZ(*other, *player) > 3.0f ||
            other->HasFuryBonus(0))
            continue;
        // The amount is zero, so the neighbours lose no fury; they only carry the entry under key
        // 0.
        other->AddFuryBonus(0, -0.0f, steps);
    }
    if (!player->HasFuryBonus(0)) player->AddFuryBonus(0, -0.3f, steps);
}

// Reverses what the entry and the steps left on the player. The timed effect is removed by the id
// ReadItem stored, so that id must stay unchanged while the action runs.
void CItem_Player_Ink::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    Act_SetClipSpeed(*player, 1.0f);
    player->m_nStateFlags &= ~kFlagInked;
    Act_DropEffect(m_pEffect);
    player->RemoveTimedEffectById(m_Effect.m_Id, nullptr);
}

// ---- Ice ----

int32_t CItem_Player_Ice::FramesFor(int32_t players) {
    int32_t id = 0;
    if (players == 2 || players == 3)
        id = 900;
    else if (players == 4 || players == 5)
        id = 901;
    else if (players == 6)
        id = 902;
    // The configured value is cut to a whole number before it is multiplied: 2.5 at 60 frames a
    // second gives 120 frames, not 150. A player count outside 2 to 6 gives 0, and the ice then
    // ends on its first step.
    return id == 0 ? 0 : int32_t(Play_Config(id)) * Play_Fps();
}

CItem_Player_Ice::~CItem_Player_Ice() {
    // The ball was handed a pointer to this action as a barrier, so it must be taken back before
    // the object goes. If the ball goes first, ForgetBall has cleared m_pBall and nothing is
    // called.
    if (m_pBall != nullptr) m_pBall->RemoveItemBarrier(this);
    delete m_pIce;
}

// Freezes the player by linking the origin on all three axes, pausing the animation, suspending
// slot 1 and turning step collision off. QuitAction restores the link, the slot and the collision,
// so changes to these belong in both methods.
void CItem_Player_Ice::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    const int32_t id = ParameterId(*this);
    // The table supplies the id under which QuitAction removes the timed effect. How long the ice
    // lasts does not come from here but from FramesFor below.
    if (SYSTEMINFO != nullptr) {
        const auto found = SYSTEMINFO->m_ActionItemSettingTable.find(id);
        if (found != SYSTEMINFO->m_ActionItemSettingTable.end()) {
            m_ItemId = id;
            m_Duration = found->second.Effects[0].Time;
        }
    }
    player->LinkOrigin(OrvoString("Origin"), OrvoString("XYZ"));
    if (player->m_pAnimController != nullptr) player->m_pAnimController->Pause();
    player->m_nStateFlags |= kFlagHeld;
    Act_Suspend(*player, 1);
    player->Body().m_bStepCollision = false;
    if (m_pIce == nullptr) {
        m_pIce = new OrvoModelNode(OrvoString("eff_ice.ovm"));
        m_pIce->SetRenderState(ORVORENDERSTATE_TOON, 0);
        // The block hangs beside the player, under the same parent, so it does not follow by
        // itself and Step has to place it again each time.
        if (OrvoNode* parent = OrvoNode::DynamicCast(player->GetParent())) parent->AddChild(m_pIce);
        m_pIce->AddChild(new CGameEffectNode(OrvoString("eff_ice_cream"), false));
    }
    m_FramesLeft = FramesFor(int32_t(Players(m_pWorld).size()));
    m_Box = OrvoPhyGeomCreator::CreateBox(1.9f, 1.9f, 1.9f, 0.0f);
    // Registers once only: a second entry finds m_pBall set and does not add the same barrier
    // twice.
    if (m_pBall == nullptr) {
        m_pBall = Act_Ball(m_pWorld);
        if (m_pBall != nullptr) m_pBall->AddItemBarrier(this);
    }
    MatchSound_Play3D("ITM_IceCream", player->m_Position);
}

void CItem_Player_Ice::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    --m_FramesLeft;
    // The block follows the node "first" of the player's model; when that node is not found, the
    // player's own matrix stands in.
    const OrvoNode* first = OrvoNode::DynamicCast(player->GetSubHierarchy(OrvoString("first")));
    OrvoMat4A16 at = first != nullptr ? first->GetWorldMatrix() : player->GetWorldMatrix();
    if (m_pIce != nullptr) {
        // Resetting the matrix first makes the translation absolute; otherwise the offsets would
        // add up from step to step.
        m_pIce->Identity();
        m_pIce->WTranslate(at[3].x, at[3].y - 0.5f, at[3].z);
    }
    // The model is placed before this shift, because both use the same matrix. With the node at
    // height 1.0 the model goes to 0.5 and the collision box to 1.5.
    at.WTranslateY(0.5f);
    Act_PlaceGeometry(m_Box.Get(), at);
    if (PushPlayers()) QuitNextAndRefreshMask("Breathing");
}

bool CItem_Player_Ice::PushPlayers() {
    // True means that the ice ends, for either of two reasons: time has run out or a player rushed
    // in. Step has already counted down, so a start of 180 ends on the 180th step.
    if (m_FramesLeft < 1) return true;
    if (m_Box.IsNull()) return false;
    for (const auto& entry : Players(m_pWorld)) {
        CPlayer* other = entry.second;
        if (other == nullptr || other == m_pPlayer) continue;
        // The push comes first in the condition, so every player reached is moved out whether
        // rushing or not. The first rushing player with a contact ends the loop, and those after
        // it are not pushed in that step.
        if (Act_PushOutOfBox(*m_Box, *other).m_Contacts > 0 && Act_MainIs(*other, "Rush")) return true;
    }
    return false;
}

void CItem_Player_Ice::QuitAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->LinkOrigin(OrvoString("Origin"), OrvoString("XZ"));
    player->m_nStateFlags &= ~kFlagHeld;
    Act_Resume(*player, 1);
    player->Body().m_bStepCollision = true;
    Play_AttachEffect(player, "eff_ice_cream_over");
    player->RemoveTimedEffectById(m_ItemId, nullptr);
}

bool CItem_Player_Ice::StopsBallPath(const OrvoVec3& from, const OrvoVec3& to, OrvoVec3& point,
                                     OrvoVec3& normal) {
    // Without a box, or when the path misses it, point and normal stay as the caller passed them,
    // so they may be read only after a true result.
    if (m_Box.IsNull() || !Act_SegmentTouchesBox(*m_Box, from, to, m_vContact, m_vNormal)) return false;
    point = m_vContact;
    normal = m_vNormal;
    return true;
}

// ---- Magnet ----

CItem_Player_Magnet::~CItem_Player_Magnet() {
    Act_DropEffect(m_pEffect);
}

void CItem_Player_Magnet::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    m_Counter = 0;
    ReadItem();
    player->m_nStateFlags |= kFlagHeld;
    PlayAnimation("magnet", true, kActionFade);
    // The effect outlives QuitAction and goes in the destructor; the test keeps a second entry
    // from creating another.
    if (m_pEffect == nullptr) m_pEffect = Act_OwnEffect(player, "eff_magnet");
}

void CItem_Player_Magnet::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    if (CountOut()) {
        QuitNextAndRefreshMask("Breathing");
        return;
    }
    // CountOut has already raised the counter in this step, so pulling begins on step 15. An item
    // with fewer frames than that ends before it pulls anyone.
    if (m_Counter < 15) return;
    for (const auto& entry : Players(m_pWorld)) {
        CPlayer* other = entry.second;
        if (other == nullptr || other == player) continue;
        const float dx = player->m_Position.x - other->m_Position.x;
        const float dz = player->m_Position.z - other->m_Position.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        float x = 0.0f, z = 0.0f;
        // The difference runs from the other player to this one. With the magnet at x 0 and the
        // other at x 5, the unit direction is -1 and the step of 0.1 brings the other to 4.9. The
        // lower bound of 1.2 stops the pull before the two stand on the same spot.
        if (distance > 1.2f && distance < 10.0f && (other->m_nCommandMask & kMaskMovable) != 0 &&
            Player_NormaliseXZ(dx, dz, x, z))
            other->WTranslate(x * 0.1f, 0.0f, z * 0.1f);
    }
}

void CItem_Player_Magnet::QuitAction() {
    if (m_pPlayer != nullptr) m_pPlayer->m_nStateFlags &= ~kFlagHeld;
}

// ---- Invisible ----

CItem_Player_Invisible::CItem_Player_Invisible(CActionOwner* owner) : CItem_Player_Timed(owner) {
    m_Fps = Play_Fps();
    if (m_pPlayer == nullptr) return;
    m_pPlayer->m_nStateFlags |= kFlagInvisible;
    const CPlayer* local = m_pWorld != nullptr ? m_pWorld->GetLocalPlayer() : nullptr;
    m_bOwnSide = local != nullptr && local->m_Side == m_pPlayer->m_Side;
    m_Colour = OrvoColor(1.0f, 1.0f, 1.0f, m_bOwnSide ? 0.5f : 0.0f);
}

CItem_Player_Invisible::~CItem_Player_Invisible() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    player->m_nStateFlags &= ~kFlagInvisible;
    player->SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    ShowWithOverlays(*player, true);
    // The ball is restored whether or not the player still has it, since an earlier step may have
    // tinted it while he did.
    if (CActor* ball = PlayBall_Get()) {
        ball->SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
        ball->EnableRender(true);
    }
}

void CItem_Player_Invisible::Step(float /*dt*/) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    // There is no EntryAction here, so the first step fetches the item's frames; this has to
    // happen before CountOut, which would end the action at -1.
    if (m_Effect.m_Frames == -1 && m_Counter == 0) ReadItem();
    if (CountOut()) {
        Quit();
        return;
    }
    CActor* ball = player->m_BallState == 1 ? PlayBall_Get() : nullptr;
    if (m_bOwnSide) {
        player->SetTint(m_Colour);
        if (ball != nullptr) ball->SetTint(m_Colour);
        return;
    }
    // The other side sees the player only in a flash every three seconds.
    const bool flash = m_Counter % (3 * m_Fps) == 0;
    ShowWithOverlays(*player, flash);
    // The counter is at least 1 here, so at 60 frames a second the first flash comes on step 180
    // and the next on 360. The player is drawn for that single step, while the fading copies stay
    // visible longer.
    if (!flash) return;
    FadingCopy(*player, m_Fps);
    if (ball != nullptr) FadingCopy(*ball, m_Fps);
}

// ---- GKIncitant ----

CActor* CItem_Player_GKIncitant::Keeper() const {
    // The side is -1 until EntryAction has run, so a destructor or step before that finds no
    // keeper.
    return m_KeeperSide < 0 ? nullptr : Play_FindKeeperBySide(m_pWorld, m_KeeperSide);
}

CItem_Player_GKIncitant::~CItem_Player_GKIncitant() {
    // The class has no QuitAction, so the keeper's timed effect is removed here. The keeper is
    // looked up anew and may be gone by now.
    if (CActor* keeper = Keeper()) keeper->RemoveTimedEffectById(m_Effect.m_Id, nullptr);
    delete m_pEffect;
}

void CItem_Player_GKIncitant::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    ReadItem();
    const bool practice = m_pWorld != nullptr && m_pWorld->GetModeType() == MODE_PRACTICE;
    m_KeeperSide = practice ? 1 : player->m_Side;
    // The result of new is not assigned because the node receives the address of m_pEffect and
    // sets the pointer through it.
    if (m_pEffect == nullptr) new CTrackedEffect(&m_pEffect, OrvoString("eff_gk_incitant"), false);
    OrvoNode* root = m_pWorld != nullptr ? m_pWorld->GetEffectRoot() : nullptr;
    if (Keeper() != nullptr && root != nullptr) root->AddChild(m_pEffect);
}

void CItem_Player_GKIncitant::Step(float /*dt*/) {
    if (CountOut()) {
        Quit();
        return;
    }
    const CActor* keeper = Keeper();
    if (keeper == nullptr || m_pEffect == nullptr) return;
    // The reset makes the translation the keeper's absolute position, so the effect follows him
    // instead of drifting further on each step.
    m_pEffect->Identity();
    m_pEffect->Translate(keeper->m_Position);
}

// ---- CallMapNPC ----

void CItem_Player_CallMapNPC::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr || m_pWorld == nullptr) return;
    const uint32_t id = uint32_t(OrvoStringConverter::ToInt(m_strParameter));
    if (id == 7000) {
        CActor* keeper = nullptr;
        // Takes the first keeper of the other side; once one is found, later candidates are passed
        // over.
        for (CActor* candidate : m_pWorld->GetKeepers())
            if (keeper == nullptr && candidate != nullptr && candidate->m_Side != player->m_Side)
                keeper = candidate;
        OrvoVec3 home;
        float heading = 0.0f;
        // Without a keeper or a known home nobody is called. A home at z 50 puts the character at
        // z 46, with the keeper's heading.
        if (keeper == nullptr || !PlayKeeper_GetHome(keeper, home, heading)) return;
        m_pWorld->CallMapNpc("BigMama", OrvoVec3(home.x, home.y, home.z - 4.0f), heading, keeper, true, 7000);
    } else if (id == 7001) {
        m_pWorld->CallMapNpc("ChiefMonk", OrvoVec3(0.0f, 0.0f, 0.0f), 0.0f, player, false, 7001);
    }
}

void CItem_Player_CallMapNPC::Step(float /*dt*/) {
    QuitToReturnAction();
}

// ---- ALLDance ----

void CItem_Player_ALLDance::EntryAction() {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    m_Ticks = 0;
    m_FadeState = 0;
    m_fFade = 0.0f;
    m_bDancing = false;
    MatchSound_Play3D("saa_alldance", player->m_Position);
    for (const auto& entry : Players(m_pWorld)) {
        CPlayer* other = entry.second;
        if (other == player)
            Act_Switch(*player, 0, "ALLDancePose");
        else if (other != nullptr && (other->m_nCommandMask & kMaskStoppable) != 0)
            KnockOff(*other);
    }
    // Only arms the fade; the first step carries it out. StepFade takes 1.0 down to 0.5 at once
    // and goes idle.
    m_FadeState = 1;
    m_fFade = 1.0f;
    m_ItemId = ParameterId(*this);
}

void CItem_Player_ALLDance::KnockOff(CPlayer& other) {
    other.m_nStateFlags &= ~kFlagKnockOff;
    Act_Switch(other, 1, "Cool");
    other.m_nStateFlags |= kFlagHeld;
    // State 1 is the player with the ball. It is cleared before the ball is kicked ahead, so when
    // Step calls KnockOff again during the first 120 ticks, the same player does not kick a second
    // time.
    if (other.m_BallState == 1) {
        if (PlayBall_IsOnBallNode(&other)) PlayBall_ReleaseAtAnchor(&other);
        other.m_BallState = 0;
        PlayBall_ClearHolder();
        PlayBall_SetKick(20.0f, 0.0f, 1);
        PlayBall_KickToward(Act_PointAhead(other));
    }
    Act_Switch(other, 0, "Breathing");
    other.m_fCharge = 0.0f;
    Act_Suspend(other, 1);
}

void CItem_Player_ALLDance::Step(float dt) {
    CPlayer* player = m_pPlayer;
    if (player == nullptr) return;
    m_Ticks += uint32_t(Play_Ticks(dt));
    // Remembers the phase at the start of the step, before the branch below can switch it. Up to
    // tick 120 the others are knocked off again on every step; from then to 300 the dance is
    // renewed for those who may be stopped.
    const bool later = m_bDancing;
    if (m_Ticks < 120 || (later && m_Ticks < 300)) {
        for (const auto& entry : Players(m_pWorld)) {
            CPlayer* other = entry.second;
            if (other == nullptr || other == player || (other->m_nCommandMask & kMaskStoppable) == 0)
                continue;
            if (!later) {
                KnockOff(*other);
            } else {
                Act_Switch(*other, 0, "ALLDanceAction");
                other->m_nStateFlags |= kFlagHeld;
            }
        }
    } else if (!m_bDancing && m_Ticks < 300) {
        // Runs once, on the first step at or past tick 120. Unlike the renewal above, this switch
        // does not test the command mask, so all the other players start to dance.
        m_bDancing = true;
        Act_Switch(*player, 0, "Breathing");
        for (const auto& entry : Players(m_pWorld)) {
            CPlayer* other = entry.second;
            if (other == nullptr || other == player) continue;
            Act_Switch(*other, 0, "ALLDanceAction");
            other->m_nStateFlags |= kFlagHeld;
        }
    } else {
        Quit();
    }
    // The fade must be idle before it can be turned round. At tick 299 it starts from 0.5, and
    // StepFade brings it to 1.0 in the same step.
    if (m_FadeState == 0 && m_Ticks >= 299) {
        m_FadeState = 2;
        m_fFade = 0.5f;
    }
    if (m_pWorld != nullptr &&
        (m_pWorld->GetMatchPhase() == ACTOR_PHASE_HALF_TIME || m_pWorld->IsGoalPending())) {
        Quit();
        m_FadeState = 2;
        m_fFade = 0.5f;
    }
    StepFade();
}

void CItem_Player_ALLDance::StepFade() {
    if (m_FadeState == 1) {
        m_fFade -= 0.5f;
        if (m_fFade <= 0.5f) {
            m_fFade = 0.5f;
            m_FadeState = 0;
        }
    } else if (m_FadeState == 2) {
        m_fFade += 0.5f;
        if (m_fFade >= 1.0f) {
            m_fFade = 1.0f;
            m_FadeState = 0;
        }
    } else {
        // When idle, the scene colour is not written again.
        return;
    }
    if (m_pWorld != nullptr) m_pWorld->SetSceneColour(OrvoColor(m_fFade, m_fFade, m_fFade, 1.0f));
}

void CItem_Player_ALLDance::QuitAction() {
    for (const auto& entry : Players(m_pWorld)) {
        CPlayer* other = entry.second;
        if (other == nullptr) continue;
        // Only players still in the dance go back to "Breathing"; one who has moved on to another
        // action keeps it. The user is in this loop too.
        if (Act_MainIs(*other, "ALLDanceAction")) Act_Switch(*other, 0, "Breathing");
        other->m_nStateFlags &= ~kFlagHeld;
        other->RemoveTimedEffectById(m_ItemId, nullptr);
    }
    if (m_pWorld != nullptr) m_pWorld->SetSceneColour(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
}
