// Each map kind's characters on the demo pitch, built from the demo files the way a stage
// builder builds them, run for a fixed number of frames: two runs from the same seed give the
// same frame hashes, and the characters did what their maps have them do.

#include <gtest/gtest.h>

#include "Animation/OrvoAnimation.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"
#include "actor/Action.h"
#include "actor/ActorOverlays.h"
#include "actor/Player.h"
#include "demo/DemoNpcs.h"
#include "game/npc/NpcTestSupport.h"
#include "match/MatchRandom.h"
#include "npc/HanRiverNpcs.h"
#include "npc/MapCars.h"
#include "npc/MapCharacter.h"
#include "npc/MexicoNpcs.h"
#include "npc/NpcFactories.h"
#include "npc/Passers.h"
#include "npc/ShaolinNpcs.h"
#include "npc/TrainingNpcs.h"

namespace {

class NpcMapsTest : public npctest::NpcEngineTest {
protected:
    struct CMap {
        const char* name;
        const demo::NpcEntry* entries;
        size_t count;
        const char* task;
    };

    // A fresh match of the map from one seed: its NPCs, spectators and task, a ball rolling
    // through them and a player in the way; the hash of every frame.
    std::vector<uint64_t> Run(const CMap& map, int frames) {
        delete m_pItems;
        m_pItems = nullptr;
        m_BallWorld.m_pItems = &Items();
        DropLists();
        ResetPlaces();
        MakeLists();
        for (auto& entry : m_BallWorld.m_Players) delete entry.second;
        m_BallWorld.m_Players.clear();
        AddBallPlayer(1, 0, 2.0f, -10.0f, 0.0f);
        m_BallWorld.m_Frame = 0;
        m_pBall->ResetState(nullptr);
        Match_SeedStandIn(777);
        const std::vector<CMapNpcInfo> infos = Entries(map.entries, map.count);
        m_pNpcs->CreateNpcs(infos.data(), int32_t(infos.size()));
        const OrvoString task(map.task != nullptr ? map.task : "");
        m_pNpcs->CreateTasks(&task, map.task != nullptr ? 1 : 0);
        m_pSpectators->Load(MapFile(demo::kMapSpectatorsPattern, "pitch").c_str());
        m_pCrowd->Load(MapFile(demo::kCommonSpectatorsPattern, "pitch").c_str());
        m_pNpcs->StartTasks();
        Place(OrvoVec3(-10.0f, 0.2f, 0.0f), OrvoVec3(0.08f, 0.0f, 0.0f), false);
        std::vector<uint64_t> hashes;
        for (int i = 0; i < frames; ++i) {
            if (i % 600 == 300) m_pSpectators->PickRandomActions();
            Frame();
            hashes.push_back(Hash());
        }
        return hashes;
    }

    static const std::vector<CMap>& Maps() {
        static const std::vector<CMap> maps = {
            {"hanriver", demo::kHanRiverNpcs, sizeof demo::kHanRiverNpcs / sizeof demo::kHanRiverNpcs[0],
             "CarTask_HR"},
            {"mexico", demo::kMexicoNpcs, sizeof demo::kMexicoNpcs / sizeof demo::kMexicoNpcs[0], nullptr},
            {"shaolin", demo::kShaolinNpcs, sizeof demo::kShaolinNpcs / sizeof demo::kShaolinNpcs[0],
             nullptr},
            {"training", demo::kTrainingNpcs, sizeof demo::kTrainingNpcs / sizeof demo::kTrainingNpcs[0],
             nullptr},
            {"road", nullptr, 0, "CarTask_SH"},
        };
        return maps;
    }
};

TEST_F(NpcMapsTest, EveryMapRunsTheSameTwice) {
    for (const CMap& map : Maps()) {
        const std::vector<uint64_t> first = Run(map, 1200);
        const int32_t npcs = m_pNpcs->GetCount();
        const std::vector<uint64_t> second = Run(map, 1200);
        EXPECT_EQ(m_pNpcs->GetCount(), npcs) << map.name;
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ(first[i], second[i]) << map.name << " frame " << i;
        EXPECT_NE(first.front(), first.back()) << map.name;
    }
}

TEST_F(NpcMapsTest, HanRiverCharactersFollowTheirFiles) {
    const std::vector<CMapNpcInfo> infos =
        Entries(demo::kHanRiverNpcs, sizeof demo::kHanRiverNpcs / sizeof demo::kHanRiverNpcs[0]);
    m_pNpcs->CreateNpcs(infos.data(), int32_t(infos.size()));
    ASSERT_EQ(m_pNpcs->GetCount(), int32_t(infos.size()));
    CBicycleRider* rider = dynamic_cast<CBicycleRider*>(Npc("BicycleRider"));
    CTourShip* ship = dynamic_cast<CTourShip*>(Npc("TourShip"));
    CCouple* couple = dynamic_cast<CCouple*>(Npc("Couple"));
    ASSERT_TRUE(rider != nullptr && ship != nullptr && couple != nullptr);
    EXPECT_EQ(rider->m_Route.size(), 3u);
    EXPECT_EQ(ship->m_DropItems.size(), 2u);
    EXPECT_STREQ(couple->Clip("Kiss"), "Nhj09_kiss");
    EXPECT_EQ(couple->Clip("Nothing"), nullptr);

    // The cyclist rides 0 -> 1 -> 2 -> 1 -> 0 -> 1.
    std::vector<int32_t> visited;
    for (int i = 0; i < 5; ++i) {
        rider->NextPoint();
        visited.push_back(rider->m_Index);
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 1, 0, 1}));
    // The boat goes round and drops only between two stretches that allow it.
    std::vector<std::pair<int32_t, bool>> legs;
    for (int i = 0; i < 5; ++i) {
        ship->NextPoint();
        legs.push_back({ship->m_Current.m_Index, ship->m_bHitArmed});
    }
    EXPECT_EQ(legs, (std::vector<std::pair<int32_t, bool>>{
                        {1, true}, {2, false}, {3, false}, {0, true}, {1, true}}));

    // The couple kiss on the 302nd step of sitting.
    CAction* sitting = couple->GetAction(0);
    ASSERT_NE(sitting, nullptr);
    for (int i = 0; i < 301; ++i) Frame();
    EXPECT_STREQ(couple->GetAction(0)->GetName(), "CoupleSitdown");
    Frame();
    EXPECT_STREQ(couple->GetAction(0)->GetName(), "CoupleKiss");
}

TEST_F(NpcMapsTest, AuntTakesOnlyFreeDistantPlaces) {
    const std::vector<CMapNpcInfo> infos = Entries(&demo::kHanRiverNpcs[0], 1);
    m_pSpectators->Occupy(2);
    m_pNpcs->CreateNpcs(infos.data(), 1);
    CBackAunt* aunt = dynamic_cast<CBackAunt*>(Npc("BackAunt"));
    ASSERT_NE(aunt, nullptr);
    EXPECT_EQ(aunt->m_DropItems, (std::vector<int32_t>{7002, 7002, 7003}));
    int32_t previous = -1;
    for (int i = 0; i < 20; ++i) {
        aunt->UpdatePositionFromNode();
        aunt->ChooseSpot();
        const int32_t spot = aunt->m_SpotIndex;
        ASSERT_NE(spot, -1);
        EXPECT_NE(spot, 2);
        EXPECT_GE((m_pStage->m_SpectatorLocations[spot].m_Position - aunt->m_Position).Length(), 5.0f);
        if (previous != -1 && previous != spot) {
            EXPECT_FALSE(m_pSpectators->IsOccupied(previous));
        }
        EXPECT_TRUE(m_pSpectators->IsOccupied(spot));
        // She stands at the place she took, so the next one lies elsewhere.
        aunt->Identity();
        aunt->Translate(m_pStage->m_SpectatorLocations[spot].m_Position);
        previous = spot;
    }
}

TEST_F(NpcMapsTest, OnlyAPlayedBallKnocksTheSkateboarderOff) {
    CPlayer* player = AddBallPlayer(1, 0, -18.0f, 10.0f, 0.0f);
    const std::vector<CMapNpcInfo> infos = Entries(&demo::kHanRiverNpcs[4], 1);
    m_pNpcs->CreateNpcs(infos.data(), 1);
    CSlipBoy* boy = dynamic_cast<CSlipBoy*>(Npc("SlipBoy"));
    ASSERT_NE(boy, nullptr);
    EXPECT_EQ(boy->m_Places.size(), 4u);
    Frame();
    for (CActor* kicker : {static_cast<CActor*>(nullptr), static_cast<CActor*>(player)}) {
        Place(boy->m_Position + OrvoVec3(0.2f, 0.3f, 0.0f), OrvoVec3(0.05f, 0.0f, 0.0f), false);
        m_pBall->m_pLastToucher = kicker;
        boy->GetAction(0)->Step(kFrame);
        const CAction* next = boy->GetAction(0)->GetNextAction();
        EXPECT_EQ(next != nullptr, kicker != nullptr);
        if (next != nullptr) {
            EXPECT_STREQ(next->GetName(), "SlipBoyFall");
        }
    }
    EXPECT_EQ(boy->m_pVictim, player);
}

TEST_F(NpcMapsTest, CyclistFellsEveryPlayerHeTouches) {
    CPlayer* a = AddBallPlayer(1, 0, -16.0f, -9.0f, 0.0f);
    CPlayer* b = AddBallPlayer(2, 1, -16.0f, -9.0f, 0.0f);
    CPlayer* safe = AddBallPlayer(3, 1, -16.0f, -9.0f, 0.0f);
    // The players settle into their places first.
    Frame(2);
    safe->m_nCommandMask |= 0x100u;
    for (CPlayer* p : {a, b, safe}) p->m_fFury = 50.0f;
    const std::vector<CMapNpcInfo> infos = Entries(&demo::kHanRiverNpcs[1], 1);
    m_pNpcs->CreateNpcs(infos.data(), 1);
    m_pNpcs->Get(0)->Update(kFrame, false, true);
    EXPECT_EQ(a->m_fFury, 0.0f);
    EXPECT_EQ(b->m_fFury, 0.0f);
    EXPECT_EQ(safe->m_fFury, 50.0f);
}

TEST_F(NpcMapsTest, CoachTipsEveryPeriod) {
    const std::vector<CMapNpcInfo> infos = Entries(&demo::kTrainingNpcs[0], 1);
    m_pNpcs->CreateNpcs(infos.data(), 1);
    CCoach* coach = dynamic_cast<CCoach*>(Npc("Coach"));
    ASSERT_NE(coach, nullptr);
    EXPECT_EQ(Coach_LastTip(2052), 2066);
    EXPECT_EQ(Coach_LastTip(1033), 2075);
    coach->m_LastTip = 2062;
    m_BallWorld.m_bInPlay = false;
    Frame();
    EXPECT_EQ(coach->m_Counter, 0);
    m_BallWorld.m_bInPlay = true;
    const struct {
        int frames;
        int32_t tip;
        bool speaking;
    } cases[] = {{1, 2061, true}, {150, 2062, false}, {900, 2061, false}, {900, 2062, false}};
    for (const auto& c : cases) {
        for (int i = 0; i < c.frames; ++i) Frame();
        EXPECT_EQ(coach->m_Tip, c.tip);
        ASSERT_NE(coach->m_pSpeechBubble, nullptr);
        EXPECT_EQ(coach->m_pSpeechBubble->IsShown(), c.speaking);
    }
}

TEST_F(NpcMapsTest, BigMamaComesOnlyWhenCalled) {
    const std::vector<CMapNpcInfo> infos = Entries(&demo::kTrainingNpcs[2], 1);
    m_pNpcs->CreateNpcs(infos.data(), 1);
    CBigMama* mama = dynamic_cast<CBigMama*>(Npc("BigMama"));
    ASSERT_NE(mama, nullptr);
    EXPECT_EQ(mama->GetActionCount(), 0);
    EXPECT_FALSE(m_pNpcs->CallNpc("bigmama", OrvoVec3(0, 0, 0), 0.0f, nullptr, false, 7000));
    CPlayer* target = AddBallPlayer(1, 0, 0.0f, 8.0f, 0.0f);
    ASSERT_TRUE(m_pNpcs->CallNpc("BigMama", OrvoVec3(0, 0, 0), 0.0f, target, false, 7000));
    EXPECT_EQ(mama->m_ItemId, 7000);
    ASSERT_NE(mama->FindAction("BigMamaAppear"), nullptr);
    EXPECT_EQ(mama->FindAction("BigMamaAppear")->GetParameter().Cmp("7000"), 0);
    for (int i = 0; i < 121; ++i) Frame();
    ASSERT_NE(mama->GetAction(0), nullptr);
    EXPECT_STREQ(mama->GetAction(0)->GetName(), "BigMamaRun");
    mama->ResetForKickOff();
    Frame();
    EXPECT_EQ(mama->GetActionCount(), 0);
    EXPECT_EQ(mama->m_pTarget, nullptr);
}

bool GangSurface(const char* type, const OrvoString& surface, OrvoString& action) {
    if (std::string(type) != "ShaolinGang" || surface.Cmp("gang_floor") != 0) return false;
    action = OrvoString("GangDropItem");
    return true;
}

TEST_F(NpcMapsTest, ShaolinMonksAnswerTheBall) {
    const std::vector<CMapNpcInfo> infos =
        Entries(demo::kShaolinNpcs, sizeof demo::kShaolinNpcs / sizeof demo::kShaolinNpcs[0]);
    m_pNpcs->CreateNpcs(infos.data(), int32_t(infos.size()));
    ASSERT_EQ(m_pNpcs->GetCount(), int32_t(infos.size()));
    CChiefMonk* chief = dynamic_cast<CChiefMonk*>(Npc("ChiefMonk"));
    CTraningMonk* trainee = dynamic_cast<CTraningMonk*>(Npc("TraningMonk"));
    CDefenceMonk* defender = dynamic_cast<CDefenceMonk*>(Npc("DefenceMonk"));
    ASSERT_TRUE(chief != nullptr && trainee != nullptr && defender != nullptr);
    EXPECT_EQ(trainee->m_Points.size(), 3u);
    EXPECT_EQ(trainee->m_Points[OrvoString("b")].m_Neighbours.size(), 2u);
    EXPECT_EQ(defender->m_Materials.size(), 2u);
    // The sleeping monk's own place joins the stage's places, taken.
    EXPECT_EQ(m_pStage->m_SpectatorLocations.Num(), 5);
    EXPECT_TRUE(m_pSpectators->IsOccupied(4));

    // The chief comes for the item's user and leaves only when that player scores.
    CPlayer* user = AddBallPlayer(1, 0, 0.0f, -12.0f, 0.0f);
    CPlayer* other = AddBallPlayer(2, 1, 5.0f, 5.0f, 0.0f);
    ASSERT_TRUE(m_pNpcs->CallNpc("ChiefMonk", OrvoVec3(0, 0, 0), 0.0f, user, false, 7001));
    Frame();
    EXPECT_STREQ(chief->GetAction(0)->GetName(), "ChiefMonkFly");
    m_pBall->m_pLastToucher = other;
    m_pNpcs->BroadcastBallEvent(1);
    EXPECT_EQ(chief->m_pTarget, user);
    m_pBall->m_pLastToucher = user;
    m_pNpcs->BroadcastBallEvent(1);
    EXPECT_EQ(chief->m_pTarget, nullptr);

    // A ball on the gang's surface is kicked to the centre and two boxes a player rain down.
    Npc_SetReactionLookup(&GangSurface);
    m_pNpcs->m_strBallSurface = OrvoString("gang_floor");
    m_BallWorld.m_GameModeCode = 0x1001;
    const int32_t before = Items().GetCount();
    for (int i = 0; i < 8; ++i) Frame();
    Npc_SetReactionLookup(nullptr);
    EXPECT_EQ(Items().GetCount() - before, 4);
    EXPECT_EQ(dynamic_cast<CShaolinGang*>(Npc("ShaolinGang"))->m_Reaction, 1);
}

// The temple gate opens (its clip forwards from the start, once) when the chief is summoned and
// closes (backwards from where it stands) when he leaves; a stage without the gate object has no
// gate clip.
TEST_F(NpcMapsTest, TempleGateOpensAndClosesWithTheChief) {
    OrvoNode* gate = new OrvoNode(OrvoString("bg03_shaolinsi_door"));
    m_pRoot->AddChild(gate);
    m_BallWorld.m_StageObjects[OrvoString("bg03_shaolinsi_door")] = gate;
    const std::vector<CMapNpcInfo> infos = Entries(&demo::kShaolinNpcs[0], 1);
    m_pNpcs->CreateNpcs(infos.data(), 1);
    m_BallWorld.m_StageObjects.clear();
    m_pNpcs->CreateNpcs(infos.data(), 1);
    ASSERT_EQ(m_pNpcs->GetCount(), 2);
    CChiefMonk* chief = dynamic_cast<CChiefMonk*>(m_pNpcs->Get(0));
    CChiefMonk* gateless = dynamic_cast<CChiefMonk*>(m_pNpcs->Get(1));
    ASSERT_TRUE(chief != nullptr && gateless != nullptr);
    EXPECT_EQ(gateless->m_pGateAnimation, nullptr);
    OrvoAnimationController* clip = chief->m_pGateAnimation;
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(gate->GetAnimation(OrvoString("bg03_shaolinsi_door")), clip);

    CPlayer* user = AddBallPlayer(1, 0, 0.0f, -12.0f, 0.0f);
    chief->Appear(OrvoVec3(0, 0, 0), 0.0f, user, 7001);
    EXPECT_EQ(clip->GetSpeed(), 1.0f);
    EXPECT_FALSE(clip->IsLoop());
    EXPECT_FALSE(clip->IsStop());
    EXPECT_EQ(clip->GetTime(), 0.0f);
    clip->SetTime(30.0f);
    m_pBall->m_pLastToucher = user;
    chief->OnBallEvent(1);
    EXPECT_EQ(chief->m_pTarget, nullptr);
    // It swings shut from where it stood, and stays shut.
    EXPECT_EQ(clip->GetSpeed(), -1.0f);
    EXPECT_FALSE(clip->IsLoop());
    EXPECT_FALSE(clip->IsStop());
    EXPECT_EQ(clip->GetTime(), 30.0f);
    for (int i = 0; i < 60 && !clip->IsStop(); ++i) clip->Update(1.0f / 60.0f);
    EXPECT_TRUE(clip->IsStop());
    EXPECT_EQ(clip->GetTime(), 0.0f);
    // The gateless chief comes and goes all the same.
    gateless->Appear(OrvoVec3(0, 0, 0), 0.0f, user, 7001);
    EXPECT_EQ(gateless->m_pTarget, user);
    gateless->OnBallEvent(1);
    EXPECT_EQ(gateless->m_pTarget, nullptr);
}

TEST_F(NpcMapsTest, SandManFellsTheFirstPlayerOnHim) {
    CPlayer* pushed = AddBallPlayer(1, 0, 4.6f, -4.0f, 0.0f);
    CPlayer* first = AddBallPlayer(2, 0, 3.4f, -4.0f, 0.0f);
    CPlayer* second = AddBallPlayer(3, 1, 4.0f, -2.6f, 0.0f);
    Frame(2);
    pushed->m_nCommandMask |= 0x80u;
    const std::vector<CMapNpcInfo> infos = Entries(&demo::kMexicoNpcs[1], 1);
    m_pNpcs->CreateNpcs(infos.data(), 1);
    CSandMan* sand = dynamic_cast<CSandMan*>(Npc("SandMan"));
    ASSERT_NE(sand, nullptr);
    sand->Update(kFrame, false, true);
    ASSERT_NE(first->GetAction(0), nullptr);
    EXPECT_STREQ(first->GetAction(0)->GetNextAction() != nullptr
                     ? first->GetAction(0)->GetNextAction()->GetName()
                     : "",
                 "FallOver");
    EXPECT_TRUE(second->GetAction(0) == nullptr || second->GetAction(0)->GetNextAction() == nullptr);
    EXPECT_TRUE(pushed->GetAction(0) == nullptr || pushed->GetAction(0)->GetNextAction() == nullptr);
    // The next spot lies at least 2 away on x or z, within the range.
    const OrvoVec3 before = sand->m_Spot;
    const OrvoVec3 spot = sand->PickTarget();
    EXPECT_TRUE(std::fabs(spot.x - before.x) >= 2.0f || std::fabs(spot.z - before.z) >= 2.0f);
    EXPECT_GE(spot.x, -8.0f);
    EXPECT_LT(spot.x, 8.0f);
}

TEST_F(NpcMapsTest, PassersWalkInStep) {
    const std::vector<CMapNpcInfo> infos = Entries(&demo::kHanRiverNpcs[5], 2);
    m_pNpcs->CreateNpcs(infos.data(), 2);
    ASSERT_EQ(m_pNpcs->GetCount(), 2);
    EXPECT_EQ(m_pNpcs->m_PassersAll, 3u);
    EXPECT_EQ(m_pNpcs->m_PassersWaiting, 3u);
    CPassers* first = dynamic_cast<CPassers*>(m_pNpcs->Get(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_DropPeriod, 120);
    EXPECT_EQ(first->m_ChanceDivisor, 2);
    for (int i = 0; i < 150; ++i) Frame();
    EXPECT_STREQ(first->GetAction(0)->GetName(), "PassersStand");
    Frame();
    EXPECT_STREQ(first->GetAction(0)->GetName(), "PassersWalk");
    EXPECT_EQ(m_pNpcs->m_PassersWaiting, 0u);
    EXPECT_NE(first->m_pRunEffect, nullptr);
}

TEST_F(NpcMapsTest, CarTasksSpawnOnTheirClock) {
    EXPECT_EQ(CCarTask::MatchFrames(), 37740);
    const OrvoString names[] = {OrvoString("CarTask_SH"), OrvoString("NoSuchTask")};
    m_pNpcs->CreateTasks(names, 2);
    ASSERT_EQ(m_pNpcs->GetTaskCount(), 1);
    CCarTask* task = dynamic_cast<CCarTask*>(m_pNpcs->GetTask(0));
    ASSERT_NE(task, nullptr);
    EXPECT_GE(task->m_Delay, 2);
    EXPECT_LE(task->m_Delay, 7);
    m_pNpcs->StartTasks();
    EXPECT_EQ(task->m_Count, 37740);
    const int32_t frames = task->m_Delay * 60;
    for (int32_t i = 0; i + 1 < frames; ++i) m_pNpcs->StepTasks(kFrame);
    EXPECT_EQ(m_pNpcs->GetCount(), 0);
    Match_SeedStandIn(5);
    m_pNpcs->StepTasks(kFrame);
    EXPECT_EQ(m_pNpcs->GetCount(), 1);
    const uint32_t after = Match_RandomState();
    // Two draws for the car, one for the next delay.
    Match_SeedStandIn(5);
    for (int i = 0; i < 3; ++i) Match_Random();
    EXPECT_EQ(Match_RandomState(), after);
}

// Every car kind stands whole once made (its model in place, the drive clip's origin linked,
// before any frame) and drives by its clip: the SH road's first car, set along -z, covers the
// clip's travel per second of play.
TEST_F(NpcMapsTest, CarsStandWholeAndDriveByTheirClip) {
    for (int32_t kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kCarKinds[kind].m_pModel);
        const demo::CarModelInfo& model = demo::kCarModels[kind];
        ASSERT_STREQ(model.name, kCarKinds[kind].m_pModel);
        CSHCar0* car = new CSHCar0(kind, m_pNpcs);
        m_pNpcs->Add(car);
        EXPECT_FALSE(car->GetModel().IsNull());
        EXPECT_TRUE(car->IsModelInstalled());
        EXPECT_NE(car->GetOriginNode(), nullptr);
        EXPECT_EQ(car->GetName(), OrvoString("Car"));
        EXPECT_EQ(car->m_strClipName, OrvoString(model.name));
        float travel = 0.0f;
        for (size_t c = 0; c < demo::kNpcClipCount; ++c)
            if (OrvoString(demo::kNpcClipList[c].name) == OrvoString(model.name))
                travel = demo::kNpcClipList[c].rootTravel;
        ASSERT_GT(travel, 0.0f);
        Frame(61);
        EXPECT_NEAR(car->m_Position.x, -41.76f, 0.01f);
        EXPECT_NEAR(car->m_Position.z, 10.0f - travel, 0.3f);
        car->m_bAlive = false;
        m_pNpcs->RemoveDead();
        EXPECT_EQ(m_pNpcs->GetCount(), 0);
    }
}

// The chief's board shows its picture through the shared goal shader: a goal state puts
// "goal1.jpg" on the shader's first stage, a no-goal state "goal0.jpg", and without the shader
// the board action still runs.
TEST_F(NpcMapsTest, ChiefBoardSwapsTheGoalPicture) {
    // The demo's board model brings the shader with its script, showing "goal0.jpg" to begin with.
    OrvoShaderManager& shaders = OrvoShaderManager::GetSingleton();
    OrvoShaderPtr goal(shaders.Get(OrvoString("goal/goal"), OrvoString()));
    ASSERT_FALSE(goal.IsNull());
    goal->Load(0xFFFFFFFFu);
    ASSERT_TRUE(goal->GetBestTechnique() != nullptr && goal->GetBestTechnique()->GetNumPasses() > 0 &&
                goal->GetBestTechnique()->GetPass(0)->GetNumTextureStages() > 0);
    EXPECT_EQ(goal->GetBestTechnique()->GetPass(0)->GetTextureStage(0)->GetFrameName(0),
              OrvoString("goal0.jpg"));
    const std::vector<CMapNpcInfo> infos = Entries(&demo::kMexicoNpcs[0], 1);
    m_pNpcs->CreateNpcs(infos.data(), 1);
    CMapNpc* chief = Npc("MexicoChief");
    ASSERT_NE(chief, nullptr);
    const struct {
        int32_t board;
        const char* action;
        const char* picture;
    } cases[] = {{1, "MexicoChiefGoal", "goal1.jpg"},
                 {0, "MexicoChiefNoGoal", "goal0.jpg"},
                 {1, "MexicoChiefGoal", "goal1.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        m_pNpcs->m_BoardState = c.board;
        bool shown = false;
        for (int i = 0; i < 10 && !shown; ++i) {
            Frame();
            shown = chief->GetAction(0) != nullptr && std::string(chief->GetAction(0)->GetName()) == c.action;
        }
        ASSERT_TRUE(shown);
        OrvoTechnique* best = goal->GetBestTechnique();
        ASSERT_TRUE(best != nullptr && best->GetNumPasses() > 0 &&
                    best->GetPass(0)->GetNumTextureStages() > 0);
        EXPECT_EQ(best->GetPass(0)->GetTextureStage(0)->GetFrameName(0), OrvoString(c.picture));
        // Back to the stay once the board has been shown for three seconds.
        m_pNpcs->m_BoardState = -1;
        Frame(200);
        ASSERT_NE(chief->GetAction(0), nullptr);
        EXPECT_STREQ(chief->GetAction(0)->GetName(), "MexicoChiefStay");
    }
    // What the goal checks broadcast is shown once each: a goal, then a ball over the bar; any
    // other event leaves the chief standing.
    const struct {
        int32_t event;
        const char* action;
    } events[] = {{1, "MexicoChiefGoal"}, {0, "MexicoChiefNoGoal"}, {-1, "MexicoChiefStay"}};
    for (const auto& e : events) {
        SCOPED_TRACE(e.event);
        m_pNpcs->BroadcastBallEvent(e.event);
        Frame(2);
        ASSERT_NE(chief->GetAction(0), nullptr);
        EXPECT_STREQ(chief->GetAction(0)->GetName(), e.action);
        EXPECT_EQ(m_pNpcs->m_BoardState, -1);
        Frame(200);
        EXPECT_STREQ(chief->GetAction(0)->GetName(), "MexicoChiefStay");
    }
    shaders.Remove(shaders.Get(OrvoString("goal/goal"), OrvoString()));
    goal.SetNull();
    m_pNpcs->m_BoardState = 1;
    Frame(10);
    EXPECT_STREQ(chief->GetAction(0)->GetName(), "MexicoChiefGoal");
}

}  // namespace

// The frames of 3000 steps of every map, folded into one number, as recorded before the map
// characters became rows of one table (the Han River's again once the items its characters drop
// took numbers of the match's items; the boxes' items are in the frames): a change to what the
// characters do shows here.
TEST_F(NpcMapsTest, EveryMapKeepsItsRecordedFrames) {
    const struct {
        const char* name;
        uint64_t frames;
        uint64_t last;
    } recorded[] = {
        {"hanriver", 0x18c2c9af00521107ull, 0x7dcc71ce0eed4cf1ull},
        {"mexico", 0xba502dedee5951faull, 0xd1f201a2c8f3d78dull},
        {"shaolin", 0x47810eaa21e3e391ull, 0x425235c1f94235d5ull},
        {"training", 0x3f77b82563dea01aull, 0x5422ebb7d4c6e432ull},
        {"road", 0xba2a36732d6e290full, 0xd4806caf3c9c0f66ull},
    };
    ASSERT_EQ(sizeof recorded / sizeof recorded[0], Maps().size());
    for (size_t m = 0; m < Maps().size(); ++m) {
        ASSERT_STREQ(Maps()[m].name, recorded[m].name);
        const std::vector<uint64_t> frames = Run(Maps()[m], 3000);
        uint64_t folded = 1469598103934665603ull;
        for (uint64_t hash : frames) folded = (folded ^ hash) * 1099511628211ull;
        EXPECT_EQ(folded, recorded[m].frames) << recorded[m].name;
        EXPECT_EQ(frames.back(), recorded[m].last) << recorded[m].name;
    }
}

// Every character a map names is made from its row: it goes by the row's name, and one whose
// row names a first action stands in it before the first frame (the hidden ones excepted).
TEST_F(NpcMapsTest, EveryCharacterIsMadeFromItsRow) {
    for (size_t r = 0; r < kMapCharacterCount; ++r) {
        EXPECT_TRUE(CMapNpcFactory::Instance().IsKnown(kMapCharacters[r].m_pName))
            << kMapCharacters[r].m_pName;
        for (size_t other = 0; other < r; ++other)
            EXPECT_STRNE(kMapCharacters[r].m_pName, kMapCharacters[other].m_pName);
    }
    for (const CMap& map : Maps()) {
        DropLists();
        MakeLists();
        const std::vector<CMapNpcInfo> infos = Entries(map.entries, map.count);
        m_pNpcs->CreateNpcs(infos.data(), int32_t(infos.size()));
        ASSERT_EQ(m_pNpcs->GetCount(), int32_t(infos.size())) << map.name;
        for (int32_t i = 0; i < m_pNpcs->GetCount(); ++i) {
            SCOPED_TRACE(map.entries[i].type);
            const CMapCharacter* character = dynamic_cast<CMapCharacter*>(m_pNpcs->Get(i));
            ASSERT_NE(character, nullptr);
            EXPECT_STREQ(character->GetRow().m_pName, map.entries[i].type);
            EXPECT_STREQ(character->GetActorName().c_str(), map.entries[i].type);
            const char* first = character->GetRow().m_pAction;
            if (first == nullptr) continue;
            ASSERT_NE(character->GetAction(0), nullptr);
            EXPECT_STREQ(character->GetAction(0)->GetName(), first);
        }
    }
}
