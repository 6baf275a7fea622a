// The demo's missions played on the mission mode's built stage frame by frame, as the engine runs
// the mode: a process makes its computer players and keepers and the next process or the hub
// removes them, the mission's cameras follow its states, two runs give the same frame hashes,
// and what the actors report through their world reaches the mission's checks.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Object/OrvoScene.h"
#include "actor/Action.h"
#include "actor/ActorWorld.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemActors.h"
#include "actor/Player.h"
#include "ai/AIMatchAI.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "match/MatchAI.h"
#include "match/MatchHash.h"
#include "modes/MissionCameras.h"
#include "modes/MissionMode.h"
#include "modes/StageActors.h"
#include "npc/NpcStage.h"
#include "system/GameClient.h"

namespace {

using modestest::ModesEngineTest;

constexpr int32_t kProgressMission = 5;  // three processes, each with a computer player and a keeper
constexpr int32_t kItemsMission = 20;    // items given and used
constexpr int32_t kSkillsMission = 25;   // abilities given and used
constexpr int32_t kGoalsMission = 30;    // the ball, a computer player and a keeper
constexpr int32_t kBoxesMission = 15;    // item boxes picked up
constexpr int32_t kRunMission = 0;       // the walls fail it

class MissionProcess : public ModesEngineTest {
protected:
    void SetUp() override {
        ModesEngineTest::SetUp();
        if (HasFatalFailure()) return;
        AI_InstallMatchAI();
        SYSTEMINFO->m_ModeType = MODE_MISSION;
        ASSERT_NO_FATAL_FAILURE(Build());
    }
    void TearDown() override {
        m_pMode.reset();
        SetMatchAI(nullptr);
        ModesEngineTest::TearDown();
    }
    // The stage as the loading screen builds it, the local player alone on it; the pitch's
    // keepers take the names by which the mission map's keepers are known.
    void Build() {
        m_pMode.reset();
        GAMECLIENT->m_nRandomSeed = 77;
        GAMECLIENT->m_FrameIndex = 0;
        GAMECLIENT->RemoveAllMatchTasks();
        m_pMode.reset(new MissionMode());
        CMatchSetup& setup = m_pMode->m_Setup;
        setup.m_MapId = setup.m_PlayMapId = 1;
        CMatchEntry& entry = setup.m_Players[0];
        entry.m_CharacterId = 500;
        setup.m_PlayerCount = 1;
        m_pMode->m_BuildOptions.m_strPlayerModel = OrvoString("player.ovm");
        int calls = 0;
        while (calls < 20 && m_pMode->BuildStage() != -1) ++calls;
        ASSERT_LT(calls, 20);
        ASSERT_NE(Actors(), nullptr);
        ASSERT_EQ(Actors()->m_Keepers.size(), 2u);
        Actors()->m_Keepers[0]->m_strName = OrvoString("aaaaa");
        Actors()->m_Keepers[1]->m_strName = OrvoString("bbbbb");
        m_pMode->ResetStep();
        m_pMode->Execute(0, 0, nullptr);  // entering: the hub
    }
    CStageActors* Actors() const { return dynamic_cast<CStageActors*>(m_pMode->m_pStageActors); }
    CMissionNpcSet& Cast() const { return Actors()->m_pNpcStage->MissionNpcs(); }
    CGoalKeeper* Keeper(int side) const { return CGoalKeeper::Of(Actors()->m_Keepers[size_t(side)]); }
    // One frame as the engine runs a match: the mode's step, the scene, the match tasks.
    uint64_t Frame() {
        ++GAMECLIENT->m_FrameIndex;
        m_pMode->Execute(0, 0, nullptr);
        if (m_pMode->Scene().m_pScene != nullptr)
            m_pMode->Scene().m_pScene->Update(1.0f / 60.0f, false, true);
        GAMECLIENT->StepMatchTasks(true);
        return MatchHash_Frame(GAMECLIENT);
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 6000) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            m_Hashes.push_back(Frame());
        }
        return done();
    }
    bool RunToState(int32_t state) {
        return RunUntil([&] { return m_pMode->m_ProcessState == state; });
    }
    bool RunToHub() {
        return RunUntil(
            [&] { return m_pMode->m_ProcessState == MISSIONSTATE_HUB && m_pMode->m_Script.empty(); });
    }
    int CurrentCamera() const { return m_pMode->View().m_CurrentCameraSlot; }

    std::unique_ptr<MissionMode> m_pMode;
    std::vector<uint64_t> m_Hashes;
};

// The guide looks at the actor the script names for it (the coach), play at the one named for
// play (the local player), and after a goal the camera goes back to the play's actor.
TEST_F(MissionProcess, TheCameraFollowsTheActorsTheScriptNames) {
    CMissionNpc* coach = Cast().GetCoach();
    ASSERT_NE(coach, nullptr);
    ASSERT_TRUE(m_pMode->StartMission(kProgressMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_GUIDE));
    ASSERT_NE(m_pMode->View().GetCurrentCamera(), nullptr);
    CMatchActor* followed = m_pMode->View().GetCurrentCamera()->GetFollowTarget();
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed, Actors()->FollowLinkOf(coach));
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    EXPECT_EQ(m_pMode->View().GetCurrentCamera()->GetFollowTarget(), m_pMode->GetLocalPlayer());
    EXPECT_EQ(m_pMode->m_CameraTargetName, OrvoWString(u"REALPLAYER"));
    // Something else takes the camera during play; the goal's reset gives it back.
    Actors()->m_World.SetCameraTarget(coach, false);
    EXPECT_NE(m_pMode->View().GetCurrentCamera()->GetFollowTarget(), m_pMode->GetLocalPlayer());
    m_pMode->ResumeAfterGoal();
    EXPECT_EQ(m_pMode->View().GetCurrentCamera()->GetFollowTarget(), m_pMode->GetLocalPlayer());
    // A name no actor has leaves the camera where it is.
    EXPECT_FALSE(m_pMode->FollowActorNamed(OrvoWString(u"Nobody")));
    EXPECT_EQ(m_pMode->View().GetCurrentCamera()->GetFollowTarget(), m_pMode->GetLocalPlayer());
}

// Thrown items and boxes left on the pitch by one process do not survive into the next one, and
// a camera that followed one of them lets go of it first.
TEST_F(MissionProcess, AProcessSetUpTakesTheItemActorsAway) {
    ASSERT_NE(Actors()->m_pItems, nullptr);
    ASSERT_TRUE(m_pMode->StartMission(kProgressMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    ASSERT_EQ(m_pMode->m_CurrentProcess, 0);
    CPlayer* local = Actors()->m_Players.at(0);
    for (int32_t id : {6001, 6002}) {
        auto* box = new CItemPhysicsActor(OrvoString("eff_box"), 100000, id, 0.0f, 0.0f, 0.0f, true, local);
        box->SetMatrix(local->GetWorldMatrix());
        Actors()->m_pItems->Add(box);
    }
    ASSERT_EQ(Actors()->m_pItems->GetCount(), 2);
    Actors()->m_World.SetCameraTarget(Actors()->m_pItems->Get(0), false);
    Cast().ReportBallEvent(Cast().Find(7));
    ASSERT_TRUE(RunUntil([&] { return m_pMode->m_CurrentProcess == 1; }));
    EXPECT_EQ(Actors()->m_pItems->GetCount(), 0);
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    EXPECT_EQ(m_pMode->View().GetCurrentCamera()->GetFollowTarget(), m_pMode->GetLocalPlayer());
    EXPECT_EQ(Actors()->m_pItems->GetCount(), 0);
}

// While the frames stall (a peer is late) a running process's time limit and time display wait
// and the goal-over flag of the coach, the keepers and the computer's players is cleared; when
// the frames go on, so does the time. A stall outside play leaves the count-down alone.
TEST_F(MissionProcess, StalledFramesHoldTheProcessTime) {
    ASSERT_TRUE(m_pMode->StartMission(kProgressMission));
    ASSERT_TRUE(RunToState(MISSIONSTATE_WAIT));
    m_pMode->OnFramesStalled();
    EXPECT_FALSE(m_pMode->m_WaitTask.m_bPaused);
    m_pMode->OnFramesResumed();
    ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
    ASSERT_TRUE(m_pMode->m_MissionTask.Active());
    ASSERT_EQ(Actors()->m_Players.size(), 2u);
    CPlayer* local = Actors()->m_Players.at(0);
    CPlayer* computer = Actors()->m_Players.at(1);
    for (CActor* actor : std::vector<CActor*>{Keeper(1), Cast().GetCoach(), local, computer})
        actor->m_bGoalOverNotice = true;
    m_pMode->OnFramesStalled();
    EXPECT_FALSE(m_pMode->m_MissionTask.Active());
    EXPECT_TRUE(m_pMode->m_TimeCount.m_bPaused);
    EXPECT_FALSE(Keeper(1)->m_bGoalOverNotice);
    EXPECT_FALSE(Cast().GetCoach()->m_bGoalOverNotice);
    EXPECT_FALSE(computer->m_bGoalOverNotice);
    EXPECT_TRUE(local->m_bGoalOverNotice);  // only the computer's players are told
    const int32_t left = m_pMode->m_MissionTask.m_Frames;
    for (int i = 0; i < 30; ++i) m_pMode->StepMission();
    EXPECT_EQ(m_pMode->m_MissionTask.m_Frames, left);
    m_pMode->OnFramesResumed();
    for (int i = 0; i < 30; ++i) m_pMode->StepMission();
    EXPECT_EQ(m_pMode->m_MissionTask.m_Frames, left - 30);
}

TEST_F(MissionProcess, AProcessMakesItsCharactersComputerPlayersAndKeepersAndTheHubTakesThemAway) {
    EXPECT_EQ(CurrentCamera(), kMissionHubCamera);
    auto* hub = dynamic_cast<CMissionHubCamera*>(m_pMode->View().m_Cameras[kMissionHubCamera]);
    auto* play = dynamic_cast<CMissionPlayCamera*>(m_pMode->View().m_Cameras[kMissionPlayCamera]);
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(hub->GetTargetDistance(), -20.0f);
    EXPECT_NEAR(hub->GetTargetPitch(), 0.5235988f, 1e-6);
    EXPECT_FLOAT_EQ(hub->GetTargetHeight(), 0.0f);
    EXPECT_FLOAT_EQ(play->GetTargetHeight(), SETTINGS->GetCameraTranY());
    EXPECT_FLOAT_EQ(play->GetTargetDistance(), play->m_fBaseDistance);
    // The coach stands on the hub with its script; no character of a process is there yet.
    ASSERT_NE(Cast().GetCoach(), nullptr);
    EXPECT_EQ(Cast().GetScriptName(kMissionCoachId), OrvoString("coach"));
    EXPECT_EQ(Cast().GetNpcCount(), 0);
    EXPECT_FALSE(Keeper(0)->IsUpdate());
    EXPECT_FALSE(Keeper(1)->IsUpdate());
    CPlayer* local = Actors()->m_Players.at(0);
    ASSERT_TRUE(m_pMode->StartMission(kProgressMission));
    for (int32_t process = 0; process < 3; ++process) {
        SCOPED_TRACE(process);
        ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
        EXPECT_EQ(m_pMode->m_CurrentProcess, process);
        EXPECT_EQ(CurrentCamera(), kMissionPlayCamera);
        // The computer player of the process in slot 1, steered by an agent from the away
        // side, at its place, with the settings' kick power for its 0.
        ASSERT_EQ(Actors()->m_Players.size(), 2u);
        CPlayer* computer = Actors()->m_Players.at(1);
        EXPECT_TRUE(computer->m_bAI);
        EXPECT_NE(computer->GetAgent(), nullptr);
        EXPECT_EQ(computer->GetTeam(), 1);
        EXPECT_EQ(m_pMode->MissionActors().MissionIdOf(computer), 3);
        EXPECT_EQ(m_pMode->MissionActors().MissionIdOf(local), 0);
        EXPECT_FLOAT_EQ(computer->GetAttribute(2), SETTINGS->GetKickPowerMax());
        EXPECT_NEAR(computer->m_Position.x, -4.0f, 1e-3);
        // The second keeper keeps its goal; the first stays out of the process.
        EXPECT_TRUE(Keeper(1)->IsUpdate());
        ASSERT_NE(Keeper(1)->GetAction(0), nullptr);
        EXPECT_STREQ(Keeper(1)->GetAction(0)->GetName(), "GoalKeeping");
        EXPECT_FALSE(Keeper(0)->IsUpdate());
        // The process's character, known to the mode by its id and found by its name.
        ASSERT_EQ(Cast().GetNpcCount(), 1);
        EXPECT_EQ(Cast().GetNpcNumber(0), 7);
        EXPECT_EQ(m_pMode->FindActorByName(OrvoWString(u"Helper")), 7);
        EXPECT_EQ(m_pMode->FindActorByName(OrvoWString(u"Coach")), kMissionCoachId);
        // The ball reaches the helper, who reports it.
        Cast().ReportBallEvent(Cast().Find(7));
        ASSERT_TRUE(RunToState(MISSIONSTATE_COMPLETED));
    }
    ASSERT_TRUE(RunToState(MISSIONSTATE_RESULT));
    EXPECT_TRUE(m_pMode->m_bSuccess);
    ASSERT_TRUE(RunToHub());
    EXPECT_EQ(Actors()->m_Players.size(), 1u);
    EXPECT_EQ(Actors()->m_Players.at(0), local);
    EXPECT_EQ(m_pMode->m_Players.size(), 1u);
    EXPECT_FALSE(Keeper(1)->IsUpdate());
    EXPECT_EQ(CurrentCamera(), kMissionHubCamera);
    EXPECT_EQ(Cast().GetNpcCount(), 0);
    EXPECT_NE(Cast().GetCoach(), nullptr);
}

TEST_F(MissionProcess, TwoRunsOfAMissionGiveTheSameFrameHashes) {
    const struct {
        int32_t mission;
        std::function<void(MissionMode&)> events;
    } cases[] = {
        {kProgressMission, [](MissionMode& mode) { mode.CheckProcessNpcEvent(7, ACTORTYPE_BALL); }},
        {kGoalsMission, [](MissionMode&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        std::vector<uint64_t> runs[2];
        for (std::vector<uint64_t>& run : runs) {
            ASSERT_NO_FATAL_FAILURE(Build());
            m_Hashes.clear();
            ASSERT_TRUE(m_pMode->StartMission(c.mission));
            int32_t lastProcess = -1;
            float moved = 0.0f;
            ASSERT_TRUE(RunUntil([&] {
                // How far the computer player got from its place.
                const auto computer = Actors()->m_Players.find(1);
                if (computer != Actors()->m_Players.end())
                    moved = std::max(moved, std::fabs(computer->second->m_Position.x + 4.0f) +
                                                std::fabs(computer->second->m_Position.z));
                if (m_pMode->m_ProcessState == MISSIONSTATE_RUNNING &&
                    m_pMode->m_CurrentProcess != lastProcess) {
                    lastProcess = m_pMode->m_CurrentProcess;
                    c.events(*m_pMode);
                }
                return m_pMode->m_ProcessState == MISSIONSTATE_HUB && m_pMode->m_Script.empty();
            }));
            run = m_Hashes;
            EXPECT_GT(moved, 1.0f);  // the computer player plays
        }
        ASSERT_EQ(runs[0].size(), runs[1].size());
        for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "frame " << i + 1;
    }
}

TEST_F(MissionProcess, WhatTheActorsReportReachesTheMissionsChecks) {
    const struct {
        const char* what;
        int32_t mission;
        std::function<void(CActorWorld&, CStageActors&)> report;
        int32_t kind;  // the progress that grows (0: the fail score)
        int32_t amount;
    } cases[] = {
        {"an ability used", kSkillsMission,
         [](CActorWorld& w, CStageActors&) { w.OnMissionEvent(103, 1, 1001); }, kMissionEventAction, 1},
        {"an ability the process does not ask for", kSkillsMission,
         [](CActorWorld& w, CStageActors&) { w.OnMissionEvent(103, 1, 1500); }, kMissionEventAction, 0},
        {"an item used", kItemsMission, [](CActorWorld& w, CStageActors&) { w.OnMissionEvent(102, 1, 6001); },
         kMissionEventItemUse, 1},
        {"an item box picked up", kBoxesMission,
         [](CActorWorld& w, CStageActors&) { w.OnMissionEvent(101, 1, 0); }, kMissionEventItemBox, 1},
        {"the local player's script counts the ball", kGoalsMission,
         [](CActorWorld& w, CStageActors& a) { w.CountMissionBall(a.m_Players.at(0)); },
         kMissionEventCollision, 1},
        {"the computer player's script counts the ball", kGoalsMission,
         [](CActorWorld& w, CStageActors& a) { w.CountMissionBall(a.m_Players.at(1)); },
         kMissionEventCollision, 1},
        {"the process's character reports the ball", kProgressMission,
         [](CActorWorld&, CStageActors& a) {
             CMissionNpcSet& cast = a.m_pNpcStage->MissionNpcs();
             cast.ReportBallEvent(cast.Find(7));
         },
         kMissionEventCollision, 1},
        {"the ball hits the walls", kRunMission,
         [](CActorWorld& w, CStageActors& a) { w.OnMissionTarget(OrvoString("walls"), a.m_pBall); }, 0, 1},
        {"the ball hits another target", kRunMission,
         [](CActorWorld& w, CStageActors& a) { w.OnMissionTarget(OrvoString("hit_3"), a.m_pBall); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_pMode->StartMission(c.mission));
        ASSERT_TRUE(RunToState(MISSIONSTATE_RUNNING));
        CActorWorld* world = ActorWorld();
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->GetMissionState(), MISSIONSTATE_RUNNING);
        EXPECT_EQ(world->GetMissionGoalLayers(), m_pMode->m_GoalLayer);
        c.report(*world, *Actors());
        if (c.kind != 0)
            EXPECT_EQ(m_pMode->m_Progress.Sum(c.kind), c.amount);
        else
            EXPECT_EQ(m_pMode->m_Progress.m_FailScore, c.amount);
        m_pMode->EndMission();
        EXPECT_EQ(world->GetMissionState(), MISSIONSTATE_HUB);
    }
}

}  // namespace
