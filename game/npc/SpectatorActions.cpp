// The fourteen actions of the spectators and the dog, as rows of one table.
//
//   random move   "PrepareRun" -> "Run" -> "StopRun" -> idle
//   random show   "Cheering" / "Boo" / "Boring" -> idle
//   catch         "CatchBall" -> "HoldBall" -> "ThrowBall" -> idle
//   dog item      "Run" (chasing) -> "Attack" (or "Wait" -> "Attack") -> "Run" (home) -> "StopRun"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoStringUtil.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "actor/ActorWorld.h"
#include "actor/PlayServices.h"
#include "actor/Player.h"
#include "data/MatchTables.h"
#include "data/SystemInfo.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "npc/NpcFactories.h"
#include "npc/Spectators.h"
#include "system/GameEffectNode.h"

namespace {

// The most boxes one drop on the way makes, whatever the table says.
constexpr int32_t kWayDropLimit = 100;

// Returns null when the action's character is not a CSpectator, which is why the handlers below
// test the result before using it.
CSpectator* Fan(CNpcAction& a) {
    return a.Npc<CSpectator>();
}

// True only for an actor whose type is ACTORTYPE_SPECTATOR and that is a dog; a CSpectator with
// another actor type takes the non-dog branch wherever this is asked.
bool IsDogOf(CNpcAction& a) {
    const CSpectator* s = Fan(a);
    return s != nullptr && s->GetType() == ACTORTYPE_SPECTATOR && s->IsDog();
}

// One step of a turn at 4.2 radians a second toward the remaining angle; true when done.
bool TurnAt(CSpectator& s, float remaining, float dt) {
    // The caller must work out the remaining angle afresh each step. At dt = 1/60 the limit is
    // 0.07 radians, so 0.1 left takes two steps: 0.07 returning false, then the last 0.03
    // returning true. The final step turns by exactly what is left, so the heading never swings
    // past the goal.
    const float limit = 4.2f * dt;
    if (std::fabs(remaining) < limit) {
        s.RotateY(remaining);
        return true;
    }
    s.RotateY(remaining < 0.0f ? -limit : limit);
    return false;
}

float AngleTo(const CSpectator& s, const OrvoVec3& p) {
    // With x before z in atan2, heading 0 looks along +z: a point straight along +x gives a
    // quarter turn. The wrap keeps the difference usable as the shorter way round.
    return Npc_Wrap(std::atan2(p.x - s.m_Position.x, p.z - s.m_Position.z) - s.m_fHeading);
}

// Anything that is not a player, null included, counts as unprotected. State flag 0x20 and command
// bit 0x10 protect in both modes; bit 0 counts only when countBit0 is set. RunStep leaves it out
// and WaitStep counts it, so a player with bit 0 alone is bitten by a dog arriving at a run but
// not by one already waiting.
bool IsProtected(const CActor* target, bool countBit0) {
    const CPlayer* player = dynamic_cast<const CPlayer*>(target);
    if (player == nullptr) return false;
    const uint32_t mask = countBit0 ? 0x11u : 0x10u;
    return (player->m_nCommandMask & mask) != 0 || (player->m_nStateFlags & 0x20u) != 0;
}

void ItemSound(const char* stem) {
    MatchSound_Play3D(stem, OrvoVec3(0.0f, 0.0f, 0.0f));
}

// An effect at the world place of one of the spectator's sub-nodes, under its parent.
void EffectAtSubNode(CSpectator& s, const char* node, const char* effect) {
    const OrvoNode* at = OrvoNode::DynamicCast(s.GetSubHierarchy(OrvoString(node)));
    // Falls back to the spectator's own matrix when the sub-node is not found. Row 3 of the matrix
    // holds the translation.
    const OrvoMat4A16 world = (at != nullptr ? static_cast<const OrvoNode*>(at) : &s)->GetWorldMatrix();
    Play_PlaceEffect(OrvoNode::DynamicCast(s.GetParent()), effect, world[3].x, world[3].y, world[3].z);
}

// Each link may be null, in which case nothing happens. The parameter is set on the action that
// ActionQuitNext returns, so it can only be given after the switch.
void VictimTo(CActor* victim, const char* action, const char* parameter) {
    CAction* main = victim != nullptr ? victim->GetAction(0) : nullptr;
    CAction* next = main != nullptr ? main->ActionQuitNext(action) : nullptr;
    if (next != nullptr && parameter != nullptr) next->SetParameter(OrvoString(parameter));
}

// The ball is still the spectator's (or was thrown by this action).
bool Holds(CNpcAction& a, const CSpectator& s) {
    if (!s.m_bHoldingBall) return false;
    const CBall* ball = Npc_Ball();
    // A non-zero m_Counter means ThrowStep has already let the ball go, so the spectator no longer
    // has to be its holder for the throw clip to play on. A missing ball also counts as held.
    return a.m_Counter != 0 || ball == nullptr || ball->m_pHolder == &s;
}

// ---- Idle ----

void RotateWaistEntry(CNpcAction& a) {
    if (CSpectator* s = Fan(a)) s->m_Activity = 0;
    a.Play(IsDogOf(a) ? "dog_sitting" : "noaction_P", true);
}
void RotateWaistStep(CNpcAction& a, float) {
    CSpectator* s = Fan(a);
    const CBall* ball = Npc_Ball();
    if (s == nullptr || ball == nullptr) return;
    OrvoVec3 v = ball->m_PhysicsPosition - s->m_Position;
    // Height differences under 1.2 are ignored: a ball 1.0 up and 0.5 away has length 0.5 and is
    // in reach, while one 1.3 up keeps its height and can't pass the 0.7 test.
    if (std::fabs(v.y) < 1.2f) v.y = 0.0f;
    if (ball->m_pHolder == nullptr && v.Length() <= 0.7f && s->GetType() == ACTORTYPE_SPECTATOR) {
        if (s->IsDog()) {
            s->OnBallHit();
        } else if (Match_Random() % 2 == 0) {
            // A human spectator is hit or catches with even odds; a dog is always hit.
            s->OnBallHit();
        } else {
            s->CatchBall();
            return;
        }
    }
    const float angle = Npc_Wrap(std::atan2(v.x, v.z) - s->m_fHeading);
    // The waist turns at most 0.8 radians, about 46 degrees, to either side; a ball further round
    // leaves it at that stop.
    s->m_fWaistAngle = std::fabs(angle) < 0.8f ? angle : (angle < 0.0f ? -0.8f : 0.8f);
}
void RotateWaistQuit(CNpcAction& a) {
    if (CSpectator* s = Fan(a)) s->m_fWaistAngle = 0.0f;
}

void DefaultEntry(CNpcAction& a) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    s->m_Activity = 0;
    a.Play(s->IsDog() ? "dog_sitting" : s->m_strDefaultAnimation.c_str(), true);
}
void DefaultStep(CNpcAction& a, float dt) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    a.m_fValue += dt;
    // A time of -1 turns the random actions off, so the default clip just keeps looping. m_fValue
    // is the time this action has collected so far.
    if (s->m_fDefaultActionTime != -1.0f && a.m_fValue >= s->m_fDefaultActionTime) s->PickRandomAction();
}

// ---- Random shows ----

void ShowEntry(CNpcAction& a) {
    // The parameter is the clip's name, which lets "Cheering", "Boo" and "Boring" share these two
    // functions.
    a.Play(a.GetParameter().c_str(), false);
    if (CActor* actor = a.GetActor()) actor->m_fClipTimer = 0.0f;
}
void ShowStep(CNpcAction& a, float dt) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    if (a.ClipStopped()) {
        a.QuitToIdle();
        s->m_bBusy = false;
    } else {
        // The timer advances in sixtieths of a second, so dt = 0.5 adds 30.
        s->m_fClipTimer += dt * 60.0f;
    }
}

void PrepareRunEntry(CNpcAction& a) {
    if (CSpectator* s = Fan(a)) s->m_Activity = 6;
    a.Play("noaction_P", true);
}
void PrepareRunStep(CNpcAction& a, float dt) {
    CSpectator* s = Fan(a);
    // The parameter is passed on untouched because RunEntry plays it as the running clip.
    if (s != nullptr && TurnAt(*s, AngleTo(*s, s->m_Home.m_Position), dt)) a.Next("Run", a.GetParameter());
}

// ---- Running ----

void RunEntry(CNpcAction& a) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    s->m_Activity = 1;
    // Halfway between the start and home, where DropOnTheWay lets the boxes fall: starting at x =
    // 0 with home at x = 10, that is x = 5.
    a.m_Point = (s->m_Home.m_Position + s->m_Position) * 0.5f;
    if (s->GetType() == ACTORTYPE_SPECTATOR && s->IsDog()) {
        // For the dog the parameter is a number, kept in m_Counter and passed on through "Wait",
        // "Attack" and "Run" until StopRunStep uses it to remove the timed effect.
        a.m_Counter = a.ParameterInt();
        a.Play("dog_running", true);
        ItemSound("ITM_Itemdog_1");
        // The water effect belongs to the chase only; AttackStep clears the target first, so the
        // run home starts without it. The action owns the node and RunQuit releases it.
        if (s->m_pChaseTarget != nullptr) {
            auto water = std::make_unique<CGameEffectNode>(OrvoString("eff_water"), false);
            water->TranslateY(1.4f);
            s->m_pChaseTarget->AddChild(water.get());
            a.m_pOwned = std::move(water);
        }
    } else if (s->GetType() == ACTORTYPE_SPECTATOR) {
        s->m_bDropPending = true;
        s->m_bHitArmed = true;
        a.Play(a.GetParameter().c_str(), true);
    } else {
        a.Play(a.GetParameter().c_str(), true);
    }
}

void DropOnTheWay(CNpcAction& a, CSpectator& s) {
    const CActorWorld* world = s.World();
    const bool modeAllows = world == nullptr || world->GetStageData() == nullptr || world->GetGameType() == 2;
    // Needs game type 2 when stage data exists, a drop still pending, and a position within 1.0 of
    // the halfway point.
    if (!modeAllows || !s.m_bDropPending || !(s.FlatDistance(a.m_Point) < 1.0f)) return;
    // Cleared before the table is read, so one run drops at most once even if the lookup finds
    // nothing.
    s.m_bDropPending = false;
    Match_RandomUnit();
    if (SYSTEMINFO == nullptr) return;
    const ItemAutoDropTable& table = SYSTEMINFO->m_ItemAutoDropTable;
    ItemAutoDropTable::const_iterator found = table.find(s.m_AutoDropType);
    // A type without counts drops nothing (rather than dividing by its empty size).
    if (found == table.end() || found->second.empty()) return;
    // The list is drawn from evenly by index: with counts 1, 2, 5 and a draw of 7, 7 % 3 = 1 picks
    // 2 boxes. Repeating a count in the table makes it likelier. Zero or a negative count drops
    // none.
    const int32_t n = found->second[size_t(Match_Random()) % found->second.size()];
    for (int32_t i = 0; i < n && i < kWayDropLimit; ++i) s.DropItemBox();
}

void RunStep(CNpcAction& a, float) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    if (IsDogOf(a)) {
        // The clip's frames 3 and 6 each raise a cloud and a step sound, one at the left node and
        // one at the right.
        if (a.ClipPassed(3.0f)) {
            EffectAtSubNode(*s, "houdatui_L", "eff_dog_man_cloud");
            ItemSound("ITM_Itemdog_2");
        } else if (a.ClipPassed(6.0f)) {
            EffectAtSubNode(*s, "houdatui_R", "eff_dog_man_cloud");
            ItemSound("ITM_Itemdog_2");
        }
    }
    s->m_fClipTimer = a.ClipTime();
    DropOnTheWay(a, *s);
    // While there is a target the home test below is not reached. The dog turns to it at once,
    // with no turning speed, and decides at a distance of 3.0 or less: a protected player makes it
    // wait, any other is attacked.
    if (CActor* target = s->m_pChaseTarget) {
        s->RotateY(AngleTo(*s, target->m_Position));
        if (s->FlatDistance(target->m_Position) > 3.0f) return;
        if (IsProtected(target, false)) {
            a.Next("Wait", a.m_Counter);
        } else {
            ItemSound("ITM_Itemdog_3");
            a.Next("Attack", a.m_Counter);
        }
        return;
    }
    if (s->FlatDistance(s->m_Home.m_Position) < 0.2f) {
        if (s->IsDog())
            a.Next("StopRun", a.m_Counter);
        else
            a.Next("StopRun");
        return;
    }
    s->RotateY(
        std::atan2(s->m_Home.m_Position.x - s->m_Position.x, s->m_Home.m_Position.z - s->m_Position.z) -
        s->m_fHeading);
    s->CheckBallHit();
}
void RunQuit(CNpcAction& a) {
    CSpectator* s = Fan(a);
    if (s != nullptr && s->GetType() == ACTORTYPE_SPECTATOR) s->m_bDropPending = false;
    // Releasing the owned node here ends the water effect however the run is left.
    a.m_pOwned.reset();
}

void StopRunEntry(CNpcAction& a) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    s->m_Activity = 6;
    if (s->IsDog()) {
        a.m_Counter = a.ParameterInt();
    } else {
        a.Play("noaction_P", true);
        // RunEntry armed this for the run; standing at home ends it.
        s->m_bHitArmed = false;
    }
}
void StopRunStep(CNpcAction& a, float dt) {
    CSpectator* s = Fan(a);
    // Turns to the heading stored with the home place, not toward its position as the run did, and
    // stays in this action until the turn is complete.
    if (s == nullptr || !TurnAt(*s, Npc_Wrap(s->m_Home.GetAngle() - s->m_fHeading), dt)) return;
    s->m_bBusy = false;
    a.QuitToIdle();
    if (s->IsDog()) s->RemoveTimedEffectById(a.m_Counter, nullptr);
}

// ---- The dog's chase and bite ----

void WaitEntry(CNpcAction& a) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    s->m_Activity = 9;
    if (s->IsDog()) {
        a.m_Counter = a.ParameterInt();
        a.Play("dog_sitting", true);
    } else {
        a.Play("noaction_P", true);
    }
}
void WaitStep(CNpcAction& a, float) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    const CBall* ball = Npc_Ball();
    if (ball != nullptr && ball->m_pHolder == nullptr && s->FlatDistance(ball->m_PhysicsPosition) <= 0.7f)
        s->OnBallHit();
    CActor* target = s->m_pChaseTarget;
    if (target == nullptr) {
        a.Next("Run");
        return;
    }
    s->RotateY(AngleTo(*s, target->m_Position));
    // A target that moves beyond 3.0 is chased again; one in range is attacked as soon as its
    // protection ends. Otherwise the dog goes on waiting and facing it.
    if (s->FlatDistance(target->m_Position) > 3.0f)
        a.Next("Run", a.m_Counter);
    else if (!IsProtected(target, true))
        a.Next("Attack", a.m_Counter);
}

void AttackEntry(CNpcAction& a) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    if (s->GetType() != ACTORTYPE_SPECTATOR) {
        a.QuitToIdle();
        return;
    }
    s->m_Activity = 8;
    // The action keeps its own pointer to the victim, who is put into "Locked" now and knocked
    // over later in the clip by AttackStep.
    a.m_pVictim = s->m_pChaseTarget;
    VictimTo(a.m_pVictim, "Locked", nullptr);
    if (s->IsDog()) a.m_Counter = a.ParameterInt();
    a.Play("dog_hitting", false);
}
void AttackStep(CNpcAction& a, float) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    if (a.ClipStopped()) {
        // Without a target the next "Run" takes its homeward branch; left set, the dog would chase
        // the same player again.
        s->m_pChaseTarget = nullptr;
        a.Next("Run", a.m_Counter);
        return;
    }
    // The bite lands when the clip passes frame 47: the victim falls and the hit effect appears at
    // the dog's sub-node together.
    if (a.m_pVictim != nullptr && a.ClipPassed(47.0f)) {
        VictimTo(a.m_pVictim, "FallOver", "jumpheight_down");
        EffectAtSubNode(*s, "toubu", "eff_dog_hitting");
    }
    s->m_fClipTimer = a.ClipTime();
}

// ---- The ball ----

void CatchEntry(CNpcAction& a) {
    a.Play("catchball_P", false);
}
void CatchStep(CNpcAction& a, float) {
    if (a.ClipStopped()) a.Next("HoldBall");
}

void HoldEntry(CNpcAction& a) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    a.Play("catchball_stop_P", true);
    s->m_fClipTimer = 0.0f;
    // Must be set for Holds to succeed in the steps that follow, here and in "ThrowBall".
    s->m_bHoldingBall = true;
}
void HoldStep(CNpcAction& a, float dt) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    if (s->m_fClipTimer >= 5.0f) {
        int32_t kind = Match_Random() % 6;
        // Throw kind 2 is not used on side -1; a draw of 8 gives 8 % 6 = 2 and becomes kind 1
        // there, which makes kind 1 twice as likely on that side.
        if (kind == 2 && s->m_Side == -1) kind = 1;
        s->StartThrow(kind);
    } else if (Holds(a, *s)) {
        s->m_fClipTimer += dt * 60.0f;
    } else {
        // Reached when the ball has passed to another holder or none before the throw began.
        a.Next("Wait");
    }
}

void ThrowEntry(CNpcAction& a) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    // The target point arrives as text in the parameter and is read once here, so the throw
    // doesn't follow anything that moves afterwards.
    a.m_Point = OrvoStringConverter::ToVec3(a.GetParameter());
    // The turn is remembered so that ThrowQuit can undo exactly this much and leave the spectator
    // facing as before.
    a.m_fValue = AngleTo(*s, a.m_Point);
    s->RotateY(a.m_fValue);
    a.Play("throwball2_P", false);
    s->m_fClipTimer = 0.0f;
}
void ThrowStep(CNpcAction& a, float) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    if (!Holds(a, *s)) {
        a.Next("Wait");
        return;
    }
    if (a.ClipStopped()) {
        a.QuitToIdle();
        s->m_bBusy = false;
        s->m_bHoldingBall = false;
        return;
    }
    // The counter makes the release happen once and, from the next step on, tells Holds that the
    // ball's absence is expected; without it the throw would break off into "Wait".
    if (a.m_Counter == 0 && a.ClipPassed(35.0f)) {
        s->ReleaseBall(a.m_Point);
        a.m_Counter = 1;
    }
    s->m_fClipTimer = a.ClipTime();
}
void ThrowQuit(CNpcAction& a) {
    if (CSpectator* s = Fan(a)) s->RotateY(-a.m_fValue);
}

void PlayBallEntry(CNpcAction& a) {
    CSpectator* s = Fan(a);
    if (s == nullptr) return;
    s->m_Activity = 2;
    if (!s->IsDog()) return;
    a.Play("dog_playball", true);
    MatchSound_Play3DAt("SPT_DogPlaying", OrvoVec3(0.0f, 0.0f, 0.0f));
}
void PlayBallQuit(CNpcAction& a) {
    if (IsDogOf(a)) a.QuitToIdle();
}

}  // namespace

// Each row gives a name, then entry, step and quit functions; a null means the action has nothing
// to do at that point. The names are the texts passed to Next above, so a renamed row needs its
// callers changed too.
const CNpcActionRow kSpectatorActions[] = {
    {"RotateWaist", &RotateWaistEntry, &RotateWaistStep, &RotateWaistQuit, nullptr, nullptr},
    {"CatchBall", &CatchEntry, &CatchStep, nullptr, nullptr, nullptr},
    {"HoldBall", &HoldEntry, &HoldStep, nullptr, nullptr, nullptr},
    {"ThrowBall", &ThrowEntry, &ThrowStep, &ThrowQuit, nullptr, nullptr},
    {"Cheering", &ShowEntry, &ShowStep, nullptr, nullptr, nullptr},
    {"PrepareRun", &PrepareRunEntry, &PrepareRunStep, nullptr, nullptr, nullptr},
    {"Run", &RunEntry, &RunStep, &RunQuit, nullptr, nullptr},
    {"StopRun", &StopRunEntry, &StopRunStep, nullptr, nullptr, nullptr},
    {"Attack", &AttackEntry, &AttackStep, nullptr, nullptr, nullptr},
    {"Wait", &WaitEntry, &WaitStep, nullptr, nullptr, nullptr},
    {"PlayBall", &PlayBallEntry, nullptr, &PlayBallQuit, nullptr, nullptr},
    {"DefaultAction", &DefaultEntry, &DefaultStep, nullptr, nullptr, nullptr},
    {"Boo", &ShowEntry, &ShowStep, nullptr, nullptr, nullptr},
    {"Boring", &ShowEntry, &ShowStep, nullptr, nullptr, nullptr},
};
// Adding or removing a row without changing kSpectatorActionCount stops the build.
static_assert(sizeof kSpectatorActions / sizeof kSpectatorActions[0] == kSpectatorActionCount,
              "the table's size");
