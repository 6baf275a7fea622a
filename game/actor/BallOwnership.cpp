// Who has the ball: a player reaching for it takes it (from an opponent only by a won steal),
// the pass and assist bookkeeping follows, and in the normal and quest games every keeper's
// strength follows the player who last had the ball. A keeper or another actor playing the
// ball away forgets that player.

#include "Common/OrvoStringUtil.h"
#include "actor/Action.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "data/SystemInfo.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "system/GameEffectNode.h"

namespace {

constexpr char kStealMissSound[] = "ACA_Exclamation";

// A null world counts as MODE_NONE, so a true result also tells the callers that the world may be
// dereferenced.
bool AdaptsKeepers(const CActorWorld* world) {
    const int32_t mode = world != nullptr ? world->GetModeType() : MODE_NONE;
    return mode == MODE_NORMAL || mode == MODE_QUEST;
}

// Anything of the map but the goal layer between the player and the ball.
bool SightBlocked(const CActorWorld* world, const OrvoVec3& from, const OrvoVec3& to) {
    OrvoSharedPtr<OrvoPhyMap> map =
        world != nullptr ? world->GetCollisionMap(CBall::kBallLayers) : OrvoSharedPtr<OrvoPhyMap>();
    // Without a map, and below without a segment, nothing counts as blocking, so the ball can
    // still be taken.
    if (map.IsNull()) return false;
    map->SetCollideLayer(CBall::kBallLayers);
    OrvoSharedPtr<OrvoPhyBaseGeom> sight = OrvoPhyGeomCreator::CreateSegment(from, to);
    if (sight.IsNull()) return false;
    sight->UpdateMatrix(mat4_identity);
    sight->UpdateAABB();
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(sight.Get());
    return !hits.IsNull() && hits->GetNum() > 0;
}

}  // namespace

// The refusals come first and return without a word to the caller; only then do the actions, the
// pass bookkeeping, the holder and the keepers change, in that order, because several steps still
// read the old holder or the last toucher.
void CBall::ChangeOwner(CPlayer* newOwner) {
    if (newOwner == nullptr) return;
    CActorWorld* world = World();
    // This precedes the refusals, so even an attempt that fails leaves the ball white and visible.
    if (newOwner != m_pHolder) {
        SetTint(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
        EnableRender(true);
    }
    CActor* holder = m_pHolder;
    if (holder != nullptr) {
        // The type test has to stand before the cast to CPlayer below. A holder reaching for his
        // own ball ends here too, as he shares his own side.
        if (holder->GetType() != ACTORTYPE_PLAYER || holder->m_Side == newOwner->m_Side) return;
        if ((static_cast<CPlayer*>(holder)->m_nCommandMask & 0x1u) != 0) return;
    }
    if (SightBlocked(world, newOwner->m_Position + OrvoVec3(0.0f, 0.1f, 0.0f), m_Position)) return;
    if (m_bOutOfPlay) return;
    if (holder != nullptr && holder != newOwner) {
        // The one draw of the ball, taken only when a steal is tried.
        const float r = Match_RandomUnit();
        // With an attribute of 0.3, a draw of 0.25 misses and one of 0.5 wins; a draw equal to the
        // attribute misses.
        if (!(r > static_cast<CPlayer*>(holder)->GetAttribute(5))) {
            MatchSound_Play3D(kStealMissSound, m_Position);
            if (CAction* main = newOwner->GetAction(0)) main->ActionQuitNext("Missed");
            OrvoNode* camera = world != nullptr ? world->GetCameraNode() : nullptr;
            if (camera != nullptr) {
                CGameEffectNode* surprise = new CGameEffectNode(OrvoString("palay_surprise"), true);
                surprise->Translate(holder->m_Position);
                camera->AddChild(surprise);
                surprise->TranslateY(1.2f);
            }
            return;
        }
        if (CAction* main = holder->GetAction(0))
            if (CAction* lost = main->ActionQuitNext("LostBall"))
                lost->SetParameter(OrvoStringConverter::ToString(true));
        if (CAction* charge = holder->GetAction(2)) charge->Suspend(0.0f);
    }
    // Worked out before m_pLastToucher is overwritten below. A collecting a ball last touched by
    // teammate B gives true; B collecting it again gives false.
    const bool pass =
        m_pLastToucher != nullptr && m_pLastToucher->m_Side == newOwner->m_Side && m_pLastToucher != newOwner;
    if (CAction* control = newOwner->GetAction(1))
        if (CAction* receive = control->ActionQuitNext("ReceiveBall"))
            receive->SetParameter(OrvoStringConverter::ToString(pass));
    // A teammate's touch makes the last toucher the pass giver, an opponent's wipes giver and
    // counter, and a player's second touch in a row leaves both alone. Event 3 needs a holder, so
    // it marks a won steal and not the pick-up of a loose ball.
    if (m_pLastToucher != nullptr && m_pLastToucher != newOwner) {
        if (m_pLastToucher->m_Side == newOwner->m_Side) {
            m_pPassGiver = m_pLastToucher;
            m_pLastToucher->OnEvent(2, 0);
        } else {
            m_pPassGiver = nullptr;
            m_AssistCounter = 0;
            if (holder != nullptr) newOwner->OnEvent(3, 0);
        }
    }
    m_pHolder = newOwner;
    // This must run while m_pLastToucher still names the former player: he gets the call with -1,
    // the new owner the one with 1.
    if (AdaptsKeepers(world)) {
        const CPlayer* toucher = m_pLastToucher != nullptr && m_pLastToucher->GetType() == ACTORTYPE_PLAYER
                                     ? static_cast<const CPlayer*>(m_pLastToucher)
                                     : nullptr;
        for (CActor* actor : world->GetKeepers()) {
            CGoalKeeper* keeper = CGoalKeeper::Of(actor);
            if (keeper == nullptr) continue;
            if (toucher != nullptr) keeper->ApplyAntiAI(*toucher, -1.0f);
            keeper->ApplyAntiAI(*newOwner, 1.0f);
        }
    }
    m_pLastToucher = newOwner;
    CancelFlight();
    m_Orientation = OrvoRotation(OrvoVec3(1.0f, 0.0f, 0.0f), 0.0f);
}

// Forgetting the toucher happens in every mode. The next ChangeOwner then finds no passer: it
// reports no pass, leaves the pass giver as it is and makes no call with -1.
void CBall::ApplyShotToKeepers() {
    CActorWorld* world = World();
    if (AdaptsKeepers(world) && m_pLastToucher != nullptr && m_pLastToucher->GetType() == ACTORTYPE_PLAYER) {
        const CPlayer& toucher = *static_cast<const CPlayer*>(m_pLastToucher);
        for (CActor* actor : world->GetKeepers())
            if (CGoalKeeper* keeper = CGoalKeeper::Of(actor)) keeper->ApplyAntiAI(toucher, -1.0f);
    }
    m_pLastToucher = nullptr;
}
