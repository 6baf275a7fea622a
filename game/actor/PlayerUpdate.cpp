// The player's frame, in its fixed order: the agent, the actions, the command mask, the timed
// effects, the script, the commands of the frame (control records, special-ability uses, item
// uses), fury and its timed bonuses, the contacts, the bubble's countdown, the movement
// collision, the ball point and the node. Every peer runs the same steps in the same order on the same
// records.

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Math/OrvoMath.h"
#include "actor/Action.h"
#include "actor/ActorMarker.h"
#include "actor/ActorOverlays.h"
#include "actor/ActorWorld.h"
#include "actor/FaceAnimator.h"
#include "actor/Player.h"
#include "actor/ScriptRunner.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchSound.h"
#include "system/FollowEffectNode.h"
#include "system/GameEffectNode.h"

namespace {

constexpr float kFade = 5.0f;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Without settings the limit is 0, and AddFury then holds the fury at 0.
float FuryMax() {
    return SETTINGS != nullptr ? SETTINGS->GetFuryMax() : 0.0f;
}

}  // namespace

CPlayer::Command CPlayer::ControlCommand(int32_t id) {
    // A record's type is the index into this table, so the order is part of what peers exchange: 3
    // is StartCharge on every one of them. Reordering or inserting an entry would make the same
    // record mean different commands.
    static const Command kTable[kControlIds] = {
        &CPlayer::MoveToward,   &CPlayer::AimAt,    &CPlayer::StopMove,    &CPlayer::StartCharge,
        &CPlayer::PassOrKick,   &CPlayer::SprintOn, &CPlayer::SprintOff,   &CPlayer::RunTo,
        &CPlayer::RunAhead,     &CPlayer::TurnTo,   &CPlayer::ShootTo,     &CPlayer::KickTo,
        &CPlayer::KickOrAttack, &CPlayer::Emote,    &CPlayer::CallForPass, &CPlayer::FillFury,
        &CPlayer::PlayerUseUA};
    if (id < 0 || id >= kControlIds) return nullptr;
    return kTable[id];
}

// ---- The frame ----

int CPlayer::Update(float time, bool originOnly, bool descend) {
    CActorWorld* world = World();
    // Outside a live match just the base actor is updated, and the inbox keeps its records.
    if (!IsMatchLive()) return CActor::Update(time, originOnly, descend);
    if (m_pAI != nullptr) m_pAI->Step(*this, time);
    UpdatePositionFromNode();
    UpdateActions(time);
    RefreshCommandMask();
    UpdateTimedEffects();
    if (m_pScriptRunner != nullptr && m_pScriptRunner->GetState() == CScriptRunner::STATE_RUNNING)
        StepScript();

    // A mission in any state but 5 runs collision and fury and returns before the inbox is read or
    // cleared, so waiting records stay queued. State 5 goes on through the full frame.
    if (world->GetModeType() == MODE_MISSION) {
        if (world->GetMissionState() != 5) {
            m_Body.StepCollision(m_Body.m_bStepCollision);
            UpdateFury(time);
            return CActor::Update(time, originOnly, descend);
        }
    } else if (world->GetMatchPhase() == ACTOR_PHASE_ENDED) {
        return CActor::Update(time, originOnly, descend);
    }

    // With flag 0x20 set the control and special-ability records are not run, yet both lists are
    // still cleared below: they are lost, not postponed.
    if ((m_nStateFlags & 0x20u) == 0) StepFrameCommands();
    // Item uses still waiting at half time are dropped unused.
    if (world->GetMatchPhase() == ACTOR_PHASE_HALF_TIME) m_Inbox.m_ItemControlList.clear();
    while (!m_Inbox.m_ItemControlList.empty()) {
        // Result 4 keeps this use at the front and ends the loop, so it and those behind it are
        // tried again next frame in the same order. With any other result the use is removed,
        // whether or not it had an effect.
        if (UseItem(m_Inbox.m_ItemControlList.front().m_Id) == 4) break;
        m_Inbox.m_ItemControlList.erase(m_Inbox.m_ItemControlList.begin());
    }
    m_Inbox.m_ControlList.clear();
    m_Inbox.m_SAControlList.clear();

    if (m_pFaceAnimator != nullptr) m_pFaceAnimator->Update();
    float yaw = 0.0f;
    if (m_p2DEffectRoot != nullptr && world->GetCameraYaw(yaw)) {
        // The node is rebuilt from identity each frame, since the translation and turn would
        // otherwise pile up. The camera yaw comes in degrees, so 90 becomes about 1.571 radians.
        m_p2DEffectRoot->Identity();
        m_p2DEffectRoot->Translate(m_Position);
        m_p2DEffectRoot->RotateY(yaw * kDegreesToRadians);
    }
    UpdateFury(time);
    // Runs after UpdateFury because the bonuses are a share of the fury, which by now includes
    // this frame's own gain.
    StepFuryBonuses();
    UpdateContacts();
    m_Bubble.Step();
    m_Body.StepCollision(m_Body.m_bStepCollision);
    if (m_Marks.m_pBallPoint != nullptr) {
        const CPlayer* local = world->GetLocalPlayer();
        // The ball point is shown just to viewers on this player's side, and to nobody while there
        // is no local player.
        m_Marks.m_pBallPoint->EnableRender(m_Marks.m_bShowBallPoint && local != nullptr &&
                                           local->m_Side == m_Side);
    }
    return CActor::Update(time, originOnly, descend);
}

void CPlayer::StepFrameCommands() {
    for (const CNetCommand& record : m_Inbox.m_ControlList) {
        if (record.m_Type == -1) continue;
        // Tested again for each record, because the command before it may have started a clip that
        // plays once or set a blocking flag. The break gives up the remaining records too, as
        // Update clears the list afterwards.
        const bool oneShot =
            m_pAnimController != nullptr && !m_pAnimController->IsLoop() && !m_pAnimController->IsStop();
        if (oneShot || (m_nStateFlags & 0x88u) != 0) break;
        // Only the table's ids are commands; a record with any other id is a peer's fault.
        const Command command = ControlCommand(record.m_Type);
        if (command == nullptr) continue;
        (this->*command)(OrvoVec3(record.m_Pos[0], record.m_Pos[1], record.m_Pos[2]), record.m_Flag);
    }
    for (const CPlayerUse& use : m_Inbox.m_SAControlList) {
        // A set mask bit 0x1000 ends the whole list. So does use 1001 while flag 0x1 is set, or
        // use 1000 while flag 0x2 is set; the uses queued behind are not tried.
        if ((m_nCommandMask & 0x1000u) != 0) break;
        if ((use.m_Id == 1001 && (m_nStateFlags & 0x1u) != 0) ||
            (use.m_Id == 1000 && (m_nStateFlags & 0x2u) != 0))
            break;
        UseSA(use.m_Id);
    }
}

void CPlayer::StepFuryBonuses() {
    float sum = 0.0f;
    for (std::map<int32_t, CFuryBonus>::iterator it = m_FuryBonuses.begin(); it != m_FuryBonuses.end();) {
        // A bonus with 2 steps left counts on this frame and the next, and is erased on the third.
        // The erase returns the following entry, which is why the loop header has no increment.
        if (it->second.m_Steps <= 0) {
            it = m_FuryBonuses.erase(it);
            continue;
        }
        sum += it->second.m_fAmount;
        --it->second.m_Steps;
        ++it;
    }
    const CActorWorld* world = World();
    const int32_t fps = SETTINGS != nullptr ? int32_t(SETTINGS->GetFps()) : 0;
    // The sum is paid once every fps frames, at 30 fps on frames 30, 60 and so on, and as a share
    // of the current fury: 0.1 at a fury of 50 adds 5. The frame number sets the moment, not a
    // local clock, so peers on the same frame pay it together.
    if (sum != 0.0f && world != nullptr && fps > 0 && world->GetFrameNumber() % fps == 0)
        AddFury(sum * m_fFury, 0);
}

// ---- Fury ----

void CPlayer::AddFury(float amount, int32_t key) {
    // The result is held between 0 and the limit: with a limit of 100, 95 plus 10 gives 100. Key 0
    // makes the change silent; any other key shows the arrows, even when the clamp swallowed the
    // change.
    const float limit = FuryMax();
    m_fFury += amount;
    if (m_fFury > limit) m_fFury = limit;
    if (m_fFury < 0.0f) m_fFury = 0.0f;
    if (key != 0 && amount != 0.0f) ShowAttributeArrows(key, 1, amount > 0.0f);
}

void CPlayer::UpdateFury(float dt) {
    const float limit = FuryMax();
    if (m_fFury >= limit) {
        m_fFury = limit;
    } else {
        // Attribute 10 is a rate that dt scales to the frame, and practice multiplies it by its
        // own setting. The gain passes key 0, or arrows would be shown anew each frame.
        float gain = GetAttribute(10) * dt;
        const CActorWorld* world = World();
        if (world != nullptr && world->GetModeType() == MODE_PRACTICE && SETTINGS != nullptr)
            gain = SETTINGS->GetPractiseFuryIncMultiple() * GetAttribute(10) * dt;
        AddFury(gain, 0);
    }
    if (m_fFury < limit) {
        CGameEffectNode* effect = m_Marks.m_pMaxFuryEffect;
        // The field is emptied before the delete, so nothing that runs during the destruction can
        // reach the dying node through it. Deleting null is harmless when no effect was showing.
        m_Marks.m_pMaxFuryEffect = nullptr;
        delete effect;
        return;
    }
    // The effect pointer doubles as the mark that full fury was announced: sound and effect start
    // once, and again only after the fury has dropped below the limit. The face frame is asked for
    // on every full frame.
    if (m_Marks.m_pMaxFuryEffect == nullptr) {
        MatchSound_Play3D("ACA_FullFury", m_Position);
        m_Marks.m_pMaxFuryEffect =
            new CActorMarker<CGameEffectNode>(this, OrvoString("eff_player_max_fury"), false);
        AddChild(m_Marks.m_pMaxFuryEffect);
    }
    if (m_pFaceAnimator != nullptr) m_pFaceAnimator->ShowFrame(8);
}

void CPlayer::ShowAttributeArrows(int32_t key, uint32_t bits, bool up) {
    // Arrows of another key are all removed first, so the five slots show one source at a time.
    // Bit 0 fills slots 0 and 1, bit 1 fills slots 2 and 3, and bits 2 to 5 share slot 4.
    if (key != m_Marks.m_nArrowKey) {
        m_Marks.m_nArrowKey = key;
        for (int i = 0; i < 5; ++i) m_Marks.DeleteArrow(i);
    }
    // Makes two nodes side by side, the second with "02" added to its name and half as far out
    // again: x of -1 places them at -1 and -1.5.
    auto pair = [this, up](int first, const char* upName, const char* downName, float x) {
        m_Marks.DeleteArrow(first);
        m_Marks.DeleteArrow(first + 1);
        for (int i = 0; i < 2; ++i) {
            OrvoString name(up ? upName : downName);
            if (i == 1) name += "02";
            m_Marks.m_pArrows[first + i] = new CGameEffectNode(name, false);
            m_Marks.m_pArrows[first + i]->Rename(name);
            m_Marks.m_pArrows[first + i]->Translate(i == 0 ? x : x * 1.5f, 0.0f, 0.0f);
            if (m_p2DEffectRoot != nullptr) m_p2DEffectRoot->AddChild(m_Marks.m_pArrows[first + i]);
        }
    };
    static const char* const kSigns[4] = {"eff_xin", "eff_nao", "eff_tui", "eff_zu"};
    for (uint32_t bit = 0; bit < 32; ++bit) {
        if ((bits & (1u << bit)) == 0) continue;
        if (bit == 0) {
            pair(0, "eff_arrow_item_up", "eff_arrow_item_down", 1.0f);
        } else if (bit == 1) {
            pair(2, "eff_arrow_body_up", "eff_arrow_body_down", -1.0f);
        } else if (bit >= 2 && bit <= 5) {
            // As the slot is shared, the highest of these bits wins: bits 0x0C create "eff_xin"
            // and then replace it with "eff_nao".
            m_Marks.DeleteArrow(4);
            m_Marks.m_pArrows[4] = new CGameEffectNode(OrvoString(kSigns[bit - 2]), false);
            m_Marks.m_pArrows[4]->Rename(OrvoString(kSigns[bit - 2]));
            AddChild(m_Marks.m_pArrows[4]);
        }
    }
}

// ---- The team-mate arrow ----

void CPlayer::PreUpdate() {
    const CActorWorld* world = World();
    if (m_pFootArrow == nullptr) return;
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    const float x = local != nullptr ? m_vWorldPos.x - local->m_vWorldPos.x : 0.0f;
    const float y = local != nullptr ? m_vWorldPos.y - local->m_vWorldPos.y : 0.0f;
    const float z = local != nullptr ? m_vWorldPos.z - local->m_vWorldPos.z : 0.0f;
    const float squared = x * x + y * y + z * z;
    // The null test must stay first: a local player implies a world, which the later tests use.
    // The limit of 25 is 5 units squared; it also hides the arrow on the local player itself and
    // keeps a zero length away from InvSqrt.
    const bool hidden =
        local == nullptr || (world->GetModeType() == MODE_MISSION && world->GetMissionState() == 8) ||
        squared <= 25.0f || local->m_Side != m_Side || world->GetMatchPhase() == ACTOR_PHASE_ENDED;
    if (hidden) {
        m_pFootArrow->EnableRender(false);
        return;
    }
    const float inverse = OrvoMath::InvSqrt(squared);
    const OrvoVec3 u(x * inverse, y * inverse, z * inverse);
    m_pFootArrow->Identity();
    m_pFootArrow->EnableRender(true);
    // The arrow stands 1.2 units from the local player towards this one. With the local player at
    // the origin and this one at (0, 0, 10), it is put at (0, 0, 1.2) with a turn of 0.
    m_pFootArrow->Translate(local->m_vWorldPos.x + 1.2f * u.x, local->m_vWorldPos.y + 1.2f * u.y,
                            local->m_vWorldPos.z + 1.2f * u.z);
    m_pFootArrow->RotateY(std::atan2(u.x, u.z));
}

// ---- Kick-off ----

void CPlayer::StopForBreak() {
    m_fCharge = 0.0f;
    m_vRunTarget[0] = m_vRunTarget[1] = 0.0f;
    m_fSpeed = 0.0f;
    if (CAction* main = GetAction(0)) main->ActionQuitNext("Breathing");
    // All three lists are emptied, so nothing queued before the break is carried out after it.
    m_Inbox.m_ControlList.clear();
    m_Inbox.m_SAControlList.clear();
    m_Inbox.m_ItemControlList.clear();
}

void CPlayer::ResetForKickOff() {
    Identity();
    Translate(m_vSpawnPos);
    RotateY(m_fSpawnHeading);
    SnapToGround();
    m_fCharge = 0.0f;
    m_vRunTarget[0] = m_vRunTarget[1] = 0.0f;
    m_Marks.m_bShowBallPoint = false;
    m_strDefaultClip = "breathing";
    m_fBallOffset = SETTINGS != nullptr ? SETTINGS->GetNearDistance() : 0.0f;
    RemoveAllAnimations();
    // The controller is replaced straight after the removal, because the old pointer may refer to
    // a clip that has just gone.
    m_pAnimController = CreateAnimation(OrvoString("breathing"));
    if (m_pAnimController != nullptr)
        m_pAnimController->Weight(0.0f).FadeIn(kFade, false).Play(0.0f).Loop(true);
    for (int32_t i = 0; i < GetActionCount(); ++i) {
        CAction* action = GetAction(i);
        // The place in the action list decides the treatment: 0 and 1 fall back to their idle
        // actions, 2 is suspended, and the rest quit. Changing the order in which actions are
        // added changes what a kick-off does to them.
        if (i == 0)
            action->ActionQuitNext("Breathing");
        else if (i == 1)
            action->ActionQuitNext("Cool");
        else if (i == 2)
            action->Suspend(0.0f);
        else
            action->Quit();
    }
    m_fBallStep = 0.0f;
    m_fSpeed = 0.0f;
    m_Position = m_vSpawnPos;
    // Both positions get the spawn point, so the jump back does not look like a distance
    // travelled.
    m_PrevPosition = m_vSpawnPos;
    m_BallState = 0;
    m_MoveState = 0;
    m_ActionFlags[0] = m_ActionFlags[1] = 0;
    // Unlike StopForBreak, this drops just the control records from the inbox.
    m_Inbox.m_ControlList.clear();
    m_nStateFlags = 0;
    m_bJustKicked = false;
    CActor::ResetForKickOff();
    const CActorWorld* world = World();
    // Reached after the base reset, and just in half time or the second half with no goal pending.
    if (world != nullptr && !world->IsGoalPending() &&
        (world->GetMatchPhase() == ACTOR_PHASE_HALF_TIME ||
         world->GetMatchPhase() == ACTOR_PHASE_SECOND_HALF)) {
        if (CAction* incitant = FindAction("GKIncitant")) incitant->Quit();
    }
}
