// The demo data's pitch loaded as a match loads it: the engine started on the data's own
// resource configuration, the data pack with the map table and the stage's description files,
// the stage data of every level, the stage scene with its collision map, templates and scripted
// objects, the demo script firing as the own player and the ball move through it frame by frame,
// picking on the pitch, and the frame hash of two runs compared frame by frame.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/OrvoRenderManager.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "demo/DemoData.h"
#include "game/match/MatchTestSupport.h"
#include "kernel/parsexml.h"
#include "match/MatchCamera.h"
#include "match/MatchHash.h"
#include "match/ObjectEventSet.h"
#include "match/SceneObjects.h"
#include "match/StageData.h"
#include "match/StageScene.h"
#include "platform/Clock.h"
#include "support/DemoFolder.h"

namespace {

using matchtest::FakeBall;
using matchtest::FakePlayer;
using matchtest::TestMode;

class DemoStage : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string data = orvotest::SharedDemoFolder();
        if (HasFailure()) return;
        m_Previous = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(data));
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
        m_pManager = new OrvoRenderManager();
        ASSERT_TRUE(OrvoResourceGroupManager::GetSingleton().InitializeConfiguration());
        ASSERT_TRUE(ORVO_LoadXdbPack(demo::kDataPack, true));
        ORVO_SetLoadXmlFromPack(true);
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
        m_pClient = std::make_unique<CGameClient>(nullptr, nullptr);
        m_pClient->m_nRandomSeed = 2024;
        m_pMission = std::make_unique<TestMode>(MODE_MISSION);
        SYSTEMINFO->m_ModeType = MODE_MISSION;
        m_pMission->m_bStageActive = true;
        m_pMission->m_Players[0] = &m_Self;
        m_pMission->m_pBall = &m_Ball;
    }
    void TearDown() override {
        m_pMission.reset();  // the stage scene and data go with the mode
        m_pClient.reset();
        GameData_DestroyGameObjects();
        ORVO_UnloadAllXdbPack();
        ORVO_SetLoadXmlFromPack(false);
        delete m_pManager;
        if (!m_Previous.empty()) platform::ChangeCurrentFolder(m_Previous);
        EXPECT_EQ(orvotest::SharedDemoFolderChanges(), "") << "a case wrote into the shared demo folder";
    }

    // The stage of the demo map on a level's channel (2: level 2 without a draw).
    CStageData* LoadStage(int32_t channel = 2) {
        CStageSetup setup;
        setup.m_MapId = demo::kStageMapId;
        setup.m_ChannelId = channel;
        CStageData* stage = new CStageData(setup);
        m_pMission->m_pStageData.reset(stage);
        return stage;
    }
    CStageScene* BuildScene() {
        CStageData* stage =
            m_pMission->m_pStageData != nullptr ? m_pMission->m_pStageData.get() : LoadStage();
        CStageScene* scene = new CStageScene(stage->m_SceneTemplate, stage->m_CollisionMap, *stage);
        m_pMission->m_pStageScene = scene;
        return scene;
    }

    platform::ReportCapture m_Reports;
    std::string m_Previous;
    OrvoRenderManager* m_pManager = nullptr;
    std::unique_ptr<CGameClient> m_pClient;
    std::unique_ptr<TestMode> m_pMission;
    FakePlayer m_Self{"self"};
    FakeBall m_Ball;
};

TEST_F(DemoStage, ThePitchsDescriptionFilesFillTheStageInEveryMode) {
    const CMapInfo& entry = SYSTEMINFO->m_MapInfoTable.at(demo::kStageMapId);
    EXPECT_STREQ(entry.Location.c_str(), demo::kStageFolder);
    for (int32_t mode : {MODE_NORMAL, MODE_PRACTICE}) {
        SYSTEMINFO->m_ModeType = mode;
        LoadStage(3);
        const std::unique_ptr<CStageData> owned = std::move(m_pMission->m_pStageData);
        const CStageData& stage = *owned;
        SCOPED_TRACE(mode);
        EXPECT_STREQ(stage.m_SceneName.c_str(), "pitch");
        EXPECT_STREQ(stage.m_SceneTemplate.c_str(), "pitch_layout.ovm");
        EXPECT_STREQ(stage.m_CollisionMap.c_str(), "pitch.ovc");
        ASSERT_EQ(stage.m_Goals.Num(), 2);
        EXPECT_EQ(stage.m_KeeperLocations.Num(), 2);
        EXPECT_STREQ(stage.m_KeeperConfigs[1].m_Name.c_str(), "Away Keeper");
        EXPECT_STREQ(stage.m_KeeperConfigs[0].m_Model.c_str(), "keeper.ovm");
        // Two transport groups of two item boxes each, of the common rule.
        EXPECT_EQ(stage.m_TransportGroups, 2);
        ASSERT_EQ(stage.m_Transports.Num(), 4);
        for (int i = 0; i < stage.m_Transports.Num(); ++i) {
            EXPECT_EQ(stage.m_Transports[i].m_Group, i / 2);
            EXPECT_STREQ(stage.m_Transports[i].m_Rule.c_str(), "common");
        }
        EXPECT_EQ(stage.m_HomePlayers.Num(), 9);
        EXPECT_EQ(stage.m_AwayPlayers.Num(), 9);
        EXPECT_EQ(stage.m_SceneMain.m_Nodes.Num(), 7);
        EXPECT_TRUE(stage.m_CameraPresets[2].m_Defined);
        // The start boxes' seven match items by their weights: 2 + 2 + 1 + 1 + 1 + 1 + 1.
        EXPECT_EQ(stage.m_DropList.size(), 9u);
        EXPECT_TRUE(stage.IsItemExcluded(10003));
        // The stage's own copy of the tuning: gravity per frame at 60 frames a second.
        EXPECT_FLOAT_EQ(stage.m_StageSettings[0], 9.8f / 3600.0f);
        EXPECT_FLOAT_EQ(SETTINGS->cameraPitch, 25.0f);
    }
    // Nothing was missing: no report of a file, an entry or a key.
    EXPECT_EQ(m_Reports.DebugOutputText().find("Stage"), std::string::npos) << m_Reports.DebugOutputText();
    EXPECT_EQ(m_Reports.DebugOutputText().find("xml:"), std::string::npos) << m_Reports.DebugOutputText();
}

TEST_F(DemoStage, TheStageSceneTakesTheCollisionMapAndPlacesItsObjectsOnTheLayout) {
    CStageScene* scene = BuildScene();
    EXPECT_STREQ(scene->GetName().c_str(), "map");
    EXPECT_EQ(scene->GetObjects().size(), 7u);
    CSceneObject* ball = scene->FindObject(OrvoString("obj_ball_0"));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetWorldPosition(), OrvoVec3(3, 0, 4));
    EXPECT_EQ(ball->GetParent()->GetName(), OrvoString("props"));
    EXPECT_EQ(ball->GetID(), 1);
    ASSERT_NE(scene->FindTemplate(OrvoString("training_ball")), nullptr);
    EXPECT_NEAR(ball->GetBox(false).GetMax().y, demo::kBallRadius, 1e-4f);  // the model's mesh
    EXPECT_FLOAT_EQ(ball->GetBox(true).GetMax().y, 1.0f);                   // its own box
    EXPECT_EQ(scene->FindObject(OrvoString("CornerFlag3"))->GetWorldPosition(), OrvoVec3(19.5f, 0, 11.5f));
    EXPECT_NE(dynamic_cast<CSceneEffectObject*>(scene->FindObject(OrvoString("CentreSpot"))), nullptr);
    EXPECT_EQ(scene->FindObject(OrvoString("nothing")), nullptr);
    EXPECT_EQ(scene->FindTemplate(OrvoString("")), nullptr);
    // The transparent flags joined the mode's four object groups.
    for (const auto& group : m_pMission->Scene().m_ObjectGroups) EXPECT_EQ(group.size(), 4u);
    EXPECT_NE(scene->GetChild(OrvoString("pitch_main")), nullptr);
    // The collision map answers on the layer a query sets.
    OrvoSharedPtr<OrvoPhyMap> map = scene->GetCollisionMap(1);
    ASSERT_FALSE(map.IsNull());
    EXPECT_EQ(map->GetCollideLayer(), 1u);
    OrvoSharedPtr<OrvoPhyBaseGeom> probe =
        OrvoPhyGeomCreator::CreateSegment(OrvoVec3(2, 5, 1), OrvoVec3(2, -5, 1));
    probe->UpdateMatrix(mat4_identity);
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(probe.Get());
    ASSERT_GE(hits->GetNum(), 1);
    EXPECT_NEAR(hits->GetData(0)->pos.y, 0.0f, 1e-5f);
    EXPECT_EQ(scene->GetCollisionMap(8)->GetCollideLayer(), 8u);
    EXPECT_EQ(m_Reports.DebugOutputText().find("Stage:"), std::string::npos) << m_Reports.DebugOutputText();
    ShowSubHierarchy(scene, OrvoString("props"), false, false);
    EXPECT_FALSE(ball->IsRender());
}

TEST_F(DemoStage, AMissingCollisionResourceLeavesTheStageWithoutAMapWithAReport) {
    CStageData* stage = LoadStage();
    CStageScene scene(stage->m_SceneTemplate, OrvoString("elsewhere.ovc"), *stage);
    EXPECT_TRUE(scene.GetCollisionMap(1).IsNull());
    EXPECT_NE(m_Reports.DebugOutputText().find("elsewhere.ovc is no known physics resource"),
              std::string::npos);
    EXPECT_EQ(scene.GetObjects().size(), 7u);
}

// The demo's training ball, stepped frame by frame on the fake clock: the own player walks into
// it (it reports the contact and hides), the ball rolls into the other one (it goes back to the
// centre spot).
struct Timeline {
    std::vector<uint64_t> hashes;
    int collisions = 0;
    bool firstShown = true;
    OrvoVec3 ball{0, 0, 0};
};

TEST_F(DemoStage, TheDemoScriptFiresOnAFrameSteppedTimelineAndItsFrameHashesRepeat) {
    auto run = [this](float stride) {
        platform::FakeClock clock(0);
        platform::ScopedSystemClock scoped(clock);
        m_pClient->m_nRandomSeed = 2024;
        m_pMission->m_Collisions.clear();
        delete m_pMission->m_pStageScene;
        m_pMission->m_pStageScene = nullptr;
        CStageScene* scene = BuildScene();
        for (const char* name : {"obj_ball_0", "obj_ball_1"}) {
            CSceneScriptObject* object =
                dynamic_cast<CSceneScriptObject*>(scene->FindObject(OrvoString(name)));
            EXPECT_TRUE(object->LoadScript(demo::kTargetScriptFile));
            object->SetRunning(true);
        }
        m_Self.Place(0, 0, 4);
        m_Ball.Identity();
        m_Ball.Translate(-8.0f, 0.11f, -4.0f);
        Timeline timeline;
        for (int frame = 0; frame < 60; ++frame) {
            clock.Advance(16667);
            m_Self.Place(m_Self.m_Position.x + stride, 0, 4);  // towards the ball at (3, 0, 4)
            m_Ball.WTranslateX(0.25f);                         // towards the one at (-3, 0, -4)
            scene->Update(1.0f / 60.0f, false, true);
            timeline.hashes.push_back(MatchHash_Frame(m_pClient.get()));
        }
        timeline.collisions = int(m_pMission->m_Collisions.size());
        timeline.firstShown = scene->FindObject(OrvoString("obj_ball_0"))->IsRender();
        timeline.ball = m_Ball.OrvoNode::GetPosition();
        return timeline;
    };
    const Timeline first = run(0.1f);
    EXPECT_EQ(first.collisions, 1);
    EXPECT_FALSE(first.firstShown);
    // The ball touches the second training ball on frame 18 (at x -3.5), goes back to the
    // centre spot and rolls on for the 42 frames left.
    EXPECT_FLOAT_EQ(first.ball.x, 42 * 0.25f);
    EXPECT_FLOAT_EQ(first.ball.z, 0.0f);
    // The same inputs give the same frames; another walk parts at the frame the contact differs.
    const Timeline again = run(0.1f);
    EXPECT_EQ(again.hashes, first.hashes);
    const Timeline other = run(0.05f);
    size_t parted = 0;
    while (parted < other.hashes.size() && other.hashes[parted] == first.hashes[parted]) ++parted;
    EXPECT_GT(parted, 0u);
    EXPECT_LT(parted, other.hashes.size());
}

TEST_F(DemoStage, APointOnTheScreenPicksThePitchUnderTheTopCamera) {
    BuildScene();
    CTopCamera* camera = new CTopCamera();
    m_pMission->View().m_Cameras[2] = camera;
    m_pMission->View().SwitchCamera(2, false, 0);
    camera->Update(1.0f / 60.0f, false, true);
    // Off the centre line (the ground's two halves meet under the centre): the point lies on
    // the ground, on the side of the screen it was picked on.
    OrvoVec3 left(9, 9, 9), right(9, 9, 9);
    const int32_t a[2] = {300, 260}, b[2] = {520, 260};
    ASSERT_TRUE(m_pMission->View().PickFromScreen(a, left));
    ASSERT_TRUE(m_pMission->View().PickFromScreen(b, right));
    EXPECT_NEAR(left.y, 0.0f, 1e-3f);
    EXPECT_NEAR(right.y, 0.0f, 1e-3f);
    EXPECT_NEAR(left.z, right.z, 1e-3f);
    EXPECT_GT(std::fabs(right.x - left.x), 5.0f);
    EXPECT_LT(std::fabs(left.x), demo::kPitchHalfLength);
    // Without a stage scene nothing is picked and the point stays.
    CStageScene* scene = m_pMission->m_pStageScene;
    m_pMission->m_pStageScene = nullptr;
    OrvoVec3 untouched(7, 7, 7);
    EXPECT_FALSE(m_pMission->View().PickFromScreen(a, untouched));
    EXPECT_EQ(untouched, OrvoVec3(7, 7, 7));
    m_pMission->m_pStageScene = scene;
    m_pMission->View().m_Cameras[2] = nullptr;
    m_pMission->View().m_pCurrentCamera = nullptr;
    delete camera;
}

}  // namespace
