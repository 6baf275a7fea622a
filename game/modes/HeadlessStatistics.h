#pragma once

// What happened on the pitch of a headless match, counted frame by frame from the actors after
// each frame's step (nothing of it decides play), and the text orvo_match prints of it. "In
// play" is a half's play (not the break, not after the whistle) while no goal waits for its
// kick-off.
//
// Goals are counted by the phase in which the score rose; the owner of the goal the ball
// entered is the side whose keeper guards it, so a goal credited to the owner or an own goal
// whose scorer does not own that goal shows as a miscount. A ball whose centre crosses a goal
// line between the posts and under the bar in play is a crossing; one the score does not
// follow in that frame is not counted. The figures measure the demo pitch (goals 3 either side
// of their centre and 2 high).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Math/OrvoVector.h"

class CAction;
class CActor;
class CMatchMode;
class CPlayer;
class CStageActors;

struct CHeadlessStatistics {
    // The matches counted: 1 for one match's, the number summed for a sum.
    int32_t m_Matches = 0;
    // Goals in the first half, during half time, in the second half and after the end.
    int32_t m_Goals[4] = {};
    // Goals whose last toucher was of the team that owns the goal the ball went into, and goals
    // the score credits to the other team than the last toucher's (what the match counts as
    // own goals): the two agree when goals are credited right.
    int32_t m_OwnGoals = 0;
    int32_t m_CreditedOwnGoals = 0;
    // Goals credited to the team that owns the goal the ball went into, and own goals whose
    // scorer's team does not own that goal: both must stay 0.
    int32_t m_WrongCredits = 0;
    // Goals with no last toucher (a keeper's punch or another actor played the ball last), which
    // credit no player.
    int32_t m_GoalsByNobody = 0;
    // Balls that reached a goal's mouth in play (touched it on the goal line or crossed the line
    // between the posts and under the bar, as the goal check counts a goal), and those of them
    // no goal followed.
    int32_t m_GoalLineCrossings = 0;
    int32_t m_CrossingsNotCounted = 0;

    // Shots: balls that left a field player's foot by a shooting action (the kick, the
    // abilities' and the ultimates' shots); on target: those whose line ran between the posts
    // of the goal the player attacks.
    int32_t m_Shots = 0;
    int32_t m_ShotsOnTarget = 0;
    // Shots on target a keeper caught or punched (standing or diving) before anyone else had
    // the ball: never more than the shots on target.
    int32_t m_Saves = 0;
    // The keepers' reactions as they began, to shots or any ball in their reach: on their feet
    // (catch, punch, miss) and diving (catch, punch, miss).
    enum EKeeperReaction : int32_t {
        KEEPER_CATCH,
        KEEPER_PUNCH,
        KEEPER_MISS,
        KEEPER_DIVE_CATCH,
        KEEPER_DIVE_PUNCH,
        KEEPER_DIVE_MISS,
        KEEPER_REACTIONS
    };
    int32_t m_KeeperReactions[KEEPER_REACTIONS] = {};
    // Passes: balls a field player passed (a pass action, not a loss of the ball); completed:
    // those whose next taker was a team-mate of the passer.
    int32_t m_PassesTried = 0;
    int32_t m_PassesCompleted = 0;
    // Changes of the team that has the ball (a keeper's catch is his team's).
    int32_t m_PossessionChanges = 0;

    // A keeper's possession lasts from his catch until another actor has the ball, a goal or the
    // end of play; a re-catch is a catch of the ball he himself released, nobody having had it
    // since. The longest possession in seconds.
    int32_t m_KeeperPossessions = 0;
    int32_t m_PossessionsWithRecatch = 0;
    int32_t m_KeeperRecatches = 0;
    float m_fLongestKeeperPossession = 0.0f;
    // Possessions that ended with a field player taking the ball: a team-mate of the keeper, an
    // opponent.
    int32_t m_KeeperBallsToMates = 0;
    int32_t m_KeeperBallsToOpponents = 0;
    // The longest time in play in which nobody held the ball, the longest it was out of every
    // player's reach (free, and no field player coming 0.5 nearer to it), in seconds, and the
    // times the ball was put back on its spot in play.
    float m_fLongestFreeBall = 0.0f;
    float m_fLongestOutOfReach = 0.0f;
    int32_t m_BallsPutBack = 0;
    // The lowest height of the free ball's centre in play, at the frames' ends (its radius is
    // 0.2 above the ground; a landing ball's last step may end a little lower before the next
    // one's bounce).
    float m_fLowestBall = 1e9f;

    // Items the field players took (their held items grew) and used or gave up (they shrank).
    int32_t m_ItemsTaken = 0;
    int32_t m_ItemsUsed = 0;
    // Frames of the half-time rest (from the frame every player stands at its start) in which a
    // player, a keeper or the ball moved across the pitch (the ball put back on the spot settles
    // on it).
    int32_t m_HalfTimeMoves = 0;
    // Frames of the half-time rest.
    int32_t m_HalfTimeRest = 0;
    // Each keeper's home changed to the other end between the halves.
    bool m_bKeepersSwapped = false;
    // The item boxes the stage built, the items they put out and the items of theirs a player
    // took.
    int32_t m_ItemBoxes = 0;
    int32_t m_BoxItemsSpawned = 0;
    int32_t m_BoxItemsTaken = 0;
    // The computer players' commands, summed over the agents, in the agent's order of
    // commands (CAIAgent::ECommand): shoot, kick to a point, pass to a player, dash, overhead
    // kick, ultimate, shot with noise, charge attack, item use.
    static constexpr int32_t kAICommandKinds = 9;
    int32_t m_AICommands[kAICommandKinds] = {};
};

// The statistics of a match, and their sum over matches (counts add, the longest times take
// the longest, the lowest ball the lowest), as orvo_match prints them.
std::string HeadlessMatch_DescribeStatistics(const CHeadlessStatistics& statistics);
void HeadlessMatch_AddStatistics(CHeadlessStatistics& sum, const CHeadlessStatistics& statistics);

// The frame-by-frame count into a statistics record, one match long.
class CHeadlessStatisticsObserver {
public:
    explicit CHeadlessStatisticsObserver(CHeadlessStatistics& out);
    // After the frame's step.
    void Frame(const CMatchMode& mode, const CStageActors& actors);

private:
    bool InPlay(const CMatchMode& mode, const CStageActors& actors) const;
    void CountGoals(const CMatchMode& mode, const CStageActors& actors, int32_t phase);
    void CountCrossings(const CMatchMode& mode, const CStageActors& actors, bool inPlay);
    void CountBall(const CStageActors& actors);
    void CountKeeperPossessions(const CStageActors& actors, bool inPlay);
    void CountFreeBall(const CStageActors& actors, bool inPlay);
    void CountReleases(const CMatchMode& mode, const CStageActors& actors);
    void CountSaves(const CStageActors& actors);
    void CountItems(const CStageActors& actors);
    void CountItemBoxes(const CStageActors& actors);
    void CountCommands(const CStageActors& actors);
    void CountRest(const CStageActors& actors, int32_t phase);
    void NoteKeepers(const CStageActors& actors, int32_t phase);
    void EndKeeperPossession();

    CHeadlessStatistics& m_Out;
    float m_fFrame = 1.0f / 60.0f;
    int32_t m_PlayedPhase = 1;
    int32_t m_Scores[2] = {};
    bool m_bWasInPlay = false;
    // A ball reached a goal's mouth on the last frame and no goal has followed yet.
    bool m_bCrossingOpen = false;
    OrvoVec3 m_LastBall{0.0f, 0.0f, 0.0f};
    const CActor* m_pHolder = nullptr;
    int32_t m_Possession = -1;
    std::vector<const CAction*> m_Actions;
    // Who had the ball last frame, the pass in flight, the kick yet to be judged and the shot on
    // target a keeper may still save.
    const CActor* m_pReleaser = nullptr;
    const CPlayer* m_pPasser = nullptr;
    const CPlayer* m_pKicker = nullptr;
    bool m_bShotOnTarget = false;
    // The keeper whose possession runs, its length so far, whether it held a re-catch, and
    // whether the ball he released is still nobody else's.
    const CActor* m_pKeeper = nullptr;
    float m_fKeeperTime = 0.0f;
    bool m_bRecaught = false;
    bool m_bKeeperReleased = false;
    float m_fFreeTime = 0.0f;
    float m_fNearest = 0.0f;
    float m_fUnreached = 0.0f;
    bool m_bPlayed = false;
    std::map<int32_t, int32_t> m_Held;
    bool m_bResting = false;
    std::vector<OrvoVec3> m_Rest;
    std::vector<float> m_FirstHomes;
};
