// The characters of a mode's stage built from the demo's maps: the map's characters, spectators
// and crowd in the stage's lists, the main task's hooks, what the ball, the items and the
// scripts ask of them through the match world, and the mission mode's cast.

#include <cmath>
#include <memory>
#include <vector>

#include "Object/OrvoScene.h"
#include "actor/GroundProbe.h"
#include "actor/Player.h"
#include "data/SystemInfo.h"
#include "demo/DemoData.h"
#include "demo/DemoNpcs.h"
#include "game/modes/ModesTestSupport.h"
#include "game/net/KOGTestClient.h"
#include "match/MatchMode.h"
#include "match/StageScene.h"
#include "modes/GameMode.h"
#include "modes/MissionMode.h"
#include "modes/StageActors.h"
#include "npc/MissionNpc.h"
#include "npc/NpcActor.h"
#include "npc/Spectators.h"
#include "system/GameClient.h"

namespace {

using modestest::ModesEngineTest;

class StageNpcs : public ModesEngineTest {
protected:
    // A two-player stage of a mode on a map, built as the loading screen builds it.
    void Build(int32_t mapId, CMatchMode* mode, int32_t modeType = MODE_NORMAL) {
        SYSTEMINFO->m_ModeType = modeType;
        SYSTEMINFO->m_IsReplay = false;
        m_pMode.reset(mode);
        m_pMode->m_Setup.m_MapId = mapId;
        m_pMode->m_Setup.m_PlayMapId = mapId;
        m_pMode->m_Setup.m_MatchLength = 60 * 60;
        for (int32_t slot = 0; slot < 2; ++slot) {
            CMatchEntry& entry = m_pMode->m_Setup.m_Players[slot];
            entry.m_Slot = slot;
            entry.m_Team = slot;
            entry.m_EntryId = slot;
            entry.m_CharacterId = 500 + slot;
            entry.m_bComputer = slot != 0;
        }
        m_pMode->m_Setup.m_PlayerCount = 2;
        if (GameMode* game = dynamic_cast<GameMode*>(mode))
            game->m_BuildOptions.m_strPlayerModel = OrvoString("player.ovm");
        for (int call = 0; call < 20 && m_pMode->BuildStage() != -1; ++call) {
        }
        ASSERT_NE(m_pMode->m_pStageActors, nullptr);
    }
    CStageActors& Actors() { return *static_cast<CStageActors*>(m_pMode->m_pStageActors); }
    CActorWorld& World() { return Actors().m_World; }
    CNpcStage& Npcs() { return *Actors().m_pNpcStage; }
    void TearDown() override {
        m_pMode.reset();
        ModesEngineTest::TearDown();
    }
    std::unique_ptr<CMatchMode> m_pMode;
};

TEST_F(StageNpcs, TheMapsCharactersJoinTheStageAndHearTheBall) {
    Build(2, new GameMode());
    ASSERT_NE(World().GetNpcList(), nullptr);
    EXPECT_EQ(World().GetNpcList(), &Npcs().Npcs());
    EXPECT_EQ(Npcs().Npcs().GetCount(), int32_t(sizeof demo::kHanRiverNpcs / sizeof demo::kHanRiverNpcs[0]));
    EXPECT_EQ(Npcs().Npcs().GetTaskCount(), 1);
    EXPECT_EQ(Npcs().Spectators().GetCount(), 2);
    EXPECT_EQ(Npcs().Crowd().GetCount(), 4);
    // The main task steps them through the mode's actor lists.
    EXPECT_NE(m_pMode->m_pActorLists[0], nullptr);
    EXPECT_NE(m_pMode->m_pActorLists[1], nullptr);

    World().SetNpcSurface(OrvoString("map/ground/sand"));
    EXPECT_EQ(Npcs().Npcs().m_strBallSurface.Cmp("map/ground/sand"), 0);
    World().BroadcastBallEvent(1);
    // Scripts find the spectators, the crowd and the characters by name.
    EXPECT_EQ(World().FindActorByName("WangWang"), Npcs().Spectators().Find("WangWang"));
    EXPECT_EQ(World().FindActorByName("crowd_hanriver_2"), Npcs().Crowd().Get(2));
    EXPECT_EQ(World().FindActorByName("SlipBoy"), Npcs().Npcs().Find("SlipBoy"));
    EXPECT_EQ(World().FindActorByName("nobody"), nullptr);
    m_pMode->ReleaseStage();
    EXPECT_EQ(m_pMode->m_pActorLists[0], nullptr);
    EXPECT_EQ(m_pMode->m_pActorLists[1], nullptr);
}

// The spectators and the crowd stand on the stands behind the boards, on their treads, on
// every map that has them (they had stood on nothing beside the pitch), and stay there as they
// walk.
TEST_F(StageNpcs, TheSpectatorsAndTheCrowdStandOnTheStands) {
    for (int32_t map = 2; map <= 5; ++map) {
        SCOPED_TRACE(map);
        Build(map, new GameMode());
        if (HasFatalFailure()) return;
        OrvoSharedPtr<OrvoPhyMap> collision = m_pMode->m_pStageScene->GetCollisionMap(1);
        ASSERT_FALSE(collision.IsNull());
        const auto check = [&](const char* when) {
            int32_t people = 0;
            for (const CActorList* list : {static_cast<const CActorList*>(&Npcs().Spectators()),
                                           static_cast<const CActorList*>(&Npcs().Crowd())})
                for (int32_t i = 0; i < list->GetCount(); ++i) {
                    CActor* person = list->Get(i);
                    const OrvoVec3 at = person->OrvoNode::GetPosition();
                    const CGroundProbe ground = Actor_ProbeGround(*collision, at, at.y - 10.0f, at.y + 10.0f);
                    EXPECT_GT(std::fabs(at.z), demo::kPitchHalfWidth)
                        << when << " " << person->GetActorName();
                    EXPECT_GT(at.y, demo::kWallHeight) << when << " " << person->GetActorName();
                    EXPECT_TRUE(ground.m_bHit) << when << " " << person->GetActorName();
                    EXPECT_NEAR(ground.m_fDifference, 0.0f, 0.05f) << when << " " << person->GetActorName();
                    ++people;
                }
            EXPECT_GE(people, 5) << when;
        };
        check("built");
        for (int frame = 0; frame < 600; ++frame)
            m_pMode->Scene().m_pScene->Update(1.0f / 60.0f, false, true);
        check("after ten seconds");
        m_pMode->ReleaseStage();
    }
}

// The game's hooks: a map character's dropped item reaches the server as a statistics record
// of kind 8 (not in the mission mode), and the ground materials' tables give the characters'
// reactions to the ball's surface.
TEST_F(StageNpcs, TheGameSendsTheCharactersDropsAndGivesTheirReactions) {
    KOGFakePort port;
    KOGNetPort* previous = KOGClient::State().NetCore;
    KOGClient::State().NetCore = &port;
    Build(2, new GameMode());
    GAMECLIENT->m_FrameIndex = 0x10203;
    CNpcActor* boy = dynamic_cast<CNpcActor*>(Npcs().Npcs().Find("SlipBoy"));
    ASSERT_NE(boy, nullptr);
    boy->ReportStatEvent(8, 7000);
    boy->ReportStatEvent(8, 0);     // no item: nothing
    boy->ReportStatEvent(3, 7000);  // another kind: nothing
    std::vector<std::vector<uint8_t>> records;
    for (const KOGSent& sent : port.sent)
        if (sent.id == 0x300C && sent.body.size() > 8)
            records.emplace_back(sent.body.begin() + 8, sent.body.end());
    const uint16_t frame = uint16_t(ActorWorld()->GetFrameNumber() & 0xFFFF);
    const std::vector<uint8_t> expected = {
        22, 14, 0, 0, 0, 0, 0x58, 0x1B, 0, 0, uint8_t(frame), uint8_t(frame >> 8), 8, 0};
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], expected);
    KOGClient::State().NetCore = previous;

    m_pMode->m_Materials.ParseNpcs(OrvoString("sand"),
                                   OrvoString("ScubaBoy:ScubaBoyTakeBall|SleepMonk:SleepMonkWake"));
    OrvoString action;
    EXPECT_TRUE(Npc_FindReaction("ScubaBoy", OrvoString("map/ground/sand"), action));
    EXPECT_EQ(action.Cmp("ScubaBoyTakeBall"), 0);
    EXPECT_FALSE(Npc_FindReaction("Dancer", OrvoString("map/ground/sand"), action));
    EXPECT_FALSE(Npc_FindReaction("ScubaBoy", OrvoString("map/ground/grass"), action));
}

TEST_F(StageNpcs, ItemsReachTheDogAndCallTheBigMama) {
    Build(2, new GameMode());
    CPlayer* user = Actors().m_Players.at(0);
    CPlayer* chased = Actors().m_Players.at(1);
    // Item 7100's first entry names the dog, its second the map spectators.
    ActionItemSetting& setting = SYSTEMINFO->m_ActionItemSettingTable[7100];
    setting.Effects[0].UserTargetType = 101;
    setting.Effects[1].UserTargetType = 100;
    setting.Effects[2].UserTargetType = 1;
    std::vector<CActor*> dog, spectators, players;
    World().CollectTargets(7100, 0, user, dog);
    World().CollectTargets(7100, 1, user, spectators);
    World().CollectTargets(7100, 2, user, players);
    World().CollectTargets(7100, 3, user, players);
    ASSERT_EQ(dog.size(), 1u);
    EXPECT_EQ(dog[0], Npcs().Spectators().Find("WangWang"));
    EXPECT_EQ(spectators.size(), 2u);
    // The third entry reaches every player; there is no fourth.
    EXPECT_EQ(players.size(), Actors().m_Players.size());
    CSpectator* wang = dynamic_cast<CSpectator*>(dog[0]);
    ASSERT_NE(wang, nullptr);
    World().SendNpcAfter(wang, chased, 7100);
    EXPECT_EQ(wang->m_pChaseTarget, chased);
    SYSTEMINFO->m_ActionItemSettingTable.erase(7100);
    m_pMode->ReleaseStage();

    Build(5, new GameMode());
    CMapNpc* mama = dynamic_cast<CMapNpc*>(Npcs().Npcs().Find("BigMama"));
    ASSERT_NE(mama, nullptr);
    CActor* keeper = Actors().m_Keepers.at(1);
    World().CallMapNpc("BigMama", OrvoVec3(12.0f, 0.0f, -4.0f), 0.0f, keeper, false, 7000);
    EXPECT_EQ(mama->m_pTarget, keeper);
    EXPECT_EQ(mama->m_ItemId, 7000);
}

TEST_F(StageNpcs, TheMissionModeFindsItsCastOnTheStage) {
    MissionMode* mission = new MissionMode();
    Build(1, mission, MODE_MISSION);
    ASSERT_EQ(m_pMode->m_BuildStep, -1);
    // The mission's stage has no spectators; the coach stands in the characters' list.
    EXPECT_EQ(Npcs().Spectators().GetCount(), 0);
    EXPECT_EQ(Npcs().Crowd().GetCount(), 0);
    CMissionNpc* coach = Npcs().MissionNpcs().GetCoach();
    ASSERT_NE(coach, nullptr);
    EXPECT_EQ(Npcs().Npcs().Find("Coach"), coach);
    EXPECT_EQ(mission->FindActorByName(OrvoWString(u"coach")), kMissionCoachId);
    MissionNpcInfo info;
    info.ID = 4;
    info.Name = OrvoWString(u"Runner");
    info.Model = OrvoString(demo::kNpcModelName);
    const int32_t number = Npcs().MissionNpcs().CreateNpc(info);
    EXPECT_EQ(mission->FindActorByName(OrvoWString(u"Runner")), number);
    // A script's MOVE of the character through the world sends it walking.
    World().SendNpcToPoint(Npcs().MissionNpcs().Find(number), OrvoVec3(3.0f, 0.0f, 3.0f));
    EXPECT_NE(Npcs().MissionNpcs().Find(number)->FindAction("MissionNPCMove"), nullptr);
    // The stage goes with the ball in the coach's hands: the ball goes home first.
    coach->AttachBall();
    EXPECT_EQ(Actors().m_pBall->m_pHolder, coach);
    m_pMode->ReleaseStage();
    EXPECT_EQ(mission->FindActorByName(OrvoWString(u"Runner")), -1);
}

}  // namespace
