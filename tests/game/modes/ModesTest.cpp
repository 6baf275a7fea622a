// The modes on a stage built from the demo data: the step counter of the build, what the
// stage's actors answer (lookups and effect targets), the result record from the server and
// what of it a replay keeps, the quest's statistics.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Object/OrvoEffectNode.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/ItemActors.h"
#include "actor/ItemBox.h"
#include "actor/Player.h"
#include "ai/AIMatchAI.h"
#include "common/LinkList.h"
#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "game/modes/ModesTestSupport.h"
#include "game/net/KOGTestClient.h"
#include "kernel/scheduler.h"
#include "loading/LoadingModes.h"
#include "loading/MatchSetup.h"
#include "loading/SingleRoom.h"
#include "match/MatchAI.h"
#include "match/MatchCamera.h"
#include "match/MatchRandom.h"
#include "match/MatchTasks.h"
#include "match/ReplayPlayback.h"
#include "modes/GameMode.h"
#include "modes/MatchLookups.h"
#include "modes/MissionMode.h"
#include "modes/ModeLoading.h"
#include "modes/ModeObjects.h"
#include "modes/StageActors.h"
#include "net/KOGClient.h"
#include "sound/OrvoSound.h"
#include "state/GameContext.h"
#include "system/GameClient.h"
#include "system/InputMap.h"
#include "system/ReplayRecorder.h"
#include "system/ScreenOverlay.h"
#include "system/SoundManager.h"
#include "xdbwriter/XdbWriter.h"

namespace {

// The child of a node with that name; null when it has none.
const OrvoNode* Child(const OrvoNode* node, const char* name) {
    for (unsigned i = 0; node != nullptr && i < node->GetChildNum(); ++i)
        if (node->GetChild(i)->GetName() == name) return static_cast<const OrvoNode*>(node->GetChild(i));
    return nullptr;
}

}  // namespace

namespace {

using modestest::ModesEngineTest;

class ModeStage : public ModesEngineTest {
protected:
    // The meshes a node and those below it draw.
    static int Meshes(const OrvoHierarchy* node) {
        const OrvoEntity* entity = OrvoEntity::DynamicCast(const_cast<OrvoHierarchy*>(node));
        int count = entity != nullptr && !entity->GetMesh().IsNull() ? 1 : 0;
        for (unsigned i = 0; i < node->GetChildNum(); ++i) count += Meshes(node->GetChild(i));
        return count;
    }
    // A normal game's stage of the given teams (slot -> team), built as the loading screen
    // builds it.
    // A null figure keeps the mode's own, the one a room match builds its players on.
    void Build(const std::vector<int32_t>& teams, int32_t modeType = MODE_NORMAL,
               const char* figure = "player.ovm", int32_t length = 60 * 60) {
        SYSTEMINFO->m_ModeType = modeType;
        SYSTEMINFO->m_IsReplay = false;
        if (modeType == MODE_QUEST)
            m_pMode.reset(new QuestMode());
        else if (modeType == MODE_PRACTICE)
            m_pMode.reset(new PracticeMode());
        else
            m_pMode.reset(new GameMode());
        m_pMode->m_Setup.m_MapId = 1;
        m_pMode->m_Setup.m_PlayMapId = 1;
        m_pMode->m_Setup.m_MatchLength = length;
        for (size_t slot = 0; slot < teams.size(); ++slot) {
            CMatchEntry& entry = m_pMode->m_Setup.m_Players[int32_t(slot)];
            entry.m_Slot = int32_t(slot);
            entry.m_Team = teams[slot];
            entry.m_EntryId = int32_t(slot);
            entry.m_CharacterId = 500 + int32_t(slot);
            entry.m_bComputer = slot != 0;
            for (int i = 0; i < kMatchLookParts; ++i) entry.m_Look[i] = m_Look[i];
        }
        m_pMode->m_Setup.m_PlayerCount = int32_t(teams.size());
        if (figure != nullptr) m_pMode->m_BuildOptions.m_strPlayerModel = OrvoString(figure);
        for (int call = 0; call < 20 && m_pMode->BuildStage() != -1; ++call) {
        }
        ASSERT_NE(m_pMode->m_pStageActors, nullptr);
    }
    CStageActors& Actors() { return *static_cast<CStageActors*>(m_pMode->m_pStageActors); }
    CPlayer* Player(int32_t slot) { return Actors().m_Players.at(slot); }
    void TearDown() override {
        m_pMode.reset();
        ModesEngineTest::TearDown();
    }
    std::unique_ptr<GameMode> m_pMode;
    // What every entry wears.
    int32_t m_Look[kMatchLookParts] = {};
};

// What the game program makes at its start-up: the AI behind the modes' seam, the three modes
// by type and the replay controller; a second start-up changes nothing, and the shut-down
// deletes what it made (a replay controller made elsewhere stays).
TEST_F(ModeStage, TheProgramsMatchObjectsAreMadeOnceAndGoAtTheEnd) {
    // The headless engine's controller, set aside while the program makes its own.
    CReplayPlayback* const engines = REPLAYPLAYBACK;
    ASSERT_NE(engines, nullptr);
    for (bool ownPlayback : {true, false}) {
        SCOPED_TRACE(ownPlayback);
        CReplayPlayback* const other = ownPlayback ? nullptr : engines;
        OrvoGameContext().Slot<CReplayPlayback>().Set(other);
        MatchModes_CreateObjects();
        EXPECT_TRUE(AI_IsMatchAIInstalled());
        CMatchMode* const modes[] = {CMatchMode::ForType(MODE_NORMAL), CMatchMode::ForType(MODE_PRACTICE),
                                     CMatchMode::ForType(MODE_QUEST), CMatchMode::ForType(MODE_MISSION)};
        EXPECT_EQ(modes[0], GAMEMODE);
        EXPECT_EQ(modes[1], PRACTICEMODE);
        EXPECT_EQ(modes[2], QUESTMODE);
        EXPECT_EQ(modes[3], MISSIONMODE);
        for (CMatchMode* mode : modes) ASSERT_NE(mode, nullptr);
        EXPECT_STREQ(modes[2]->m_ModeName.c_str(), "QuestMode");
        ASSERT_NE(REPLAYPLAYBACK, nullptr);
        CReplayPlayback* const playback = REPLAYPLAYBACK;
        EXPECT_EQ(playback == other, !ownPlayback);
        MatchModes_CreateObjects();
        EXPECT_EQ(CMatchMode::ForType(MODE_NORMAL), modes[0]);
        EXPECT_EQ(REPLAYPLAYBACK, playback);
        MatchModes_DestroyObjects();
        for (int32_t type : {MODE_NORMAL, MODE_PRACTICE, MODE_QUEST, MODE_MISSION})
            EXPECT_EQ(CMatchMode::ForType(type), nullptr);
        EXPECT_EQ(GAMEMODE, nullptr);
        EXPECT_EQ(MISSIONMODE, nullptr);
        EXPECT_EQ(REPLAYPLAYBACK, other);
        SetMatchAI(nullptr);
        EXPECT_FALSE(AI_IsMatchAIInstalled());
    }
    OrvoGameContext().Slot<CReplayPlayback>().Set(engines);
}

// The modes are published in the game's context they are made under: a fresh context sees
// none of an earlier one's, by kind or by type, and each mode withdraws from it when deleted.
TEST_F(ModeStage, AModeIsSeenOnlyInTheContextItIsMadeUnderUntilItIsDeleted) {
    CGameContext& outer = OrvoGameContext();
    const auto earlier = std::make_unique<QuestMode>();
    ASSERT_EQ(QUESTMODE, earlier.get());
    {
        CGameContextScope scope;
        EXPECT_TRUE(scope.Context().Empty());
        EXPECT_EQ(QUESTMODE, nullptr);
        EXPECT_EQ(CMatchMode::ForType(MODE_QUEST), nullptr);
        auto game = std::make_unique<GameMode>();
        auto practice = std::make_unique<PracticeMode>();
        auto quest = std::make_unique<QuestMode>();
        auto mission = std::make_unique<MissionMode>();
        EXPECT_EQ(GAMEMODE, game.get());
        EXPECT_EQ(PRACTICEMODE, practice.get());
        EXPECT_EQ(QUESTMODE, quest.get());
        EXPECT_EQ(MISSIONMODE, mission.get());
        EXPECT_EQ(CMatchMode::ForType(MODE_NORMAL), game.get());
        EXPECT_EQ(CMatchMode::ForType(MODE_PRACTICE), practice.get());
        EXPECT_EQ(CMatchMode::ForType(MODE_QUEST), quest.get());
        EXPECT_EQ(CMatchMode::ForType(MODE_MISSION), mission.get());
        EXPECT_EQ(outer.Object<QuestMode>(), earlier.get());
        EXPECT_EQ(outer.m_Modes[MODE_QUEST].Get(), earlier.get());
        EXPECT_EQ(outer.Object<GameMode>(), nullptr);
        quest.reset();
        EXPECT_EQ(QUESTMODE, nullptr);
        EXPECT_EQ(CMatchMode::ForType(MODE_QUEST), nullptr);
        game.reset();
        practice.reset();
        mission.reset();
        // The modes made parts of the context (the AI's seam, the hash's sources); no mode is left.
        EXPECT_EQ(GAMEMODE, nullptr);
        EXPECT_EQ(PRACTICEMODE, nullptr);
        EXPECT_EQ(MISSIONMODE, nullptr);
        for (int32_t type : {MODE_NORMAL, MODE_PRACTICE, MODE_QUEST, MODE_MISSION})
            EXPECT_EQ(CMatchMode::ForType(type), nullptr);
    }
    EXPECT_EQ(QUESTMODE, earlier.get());
    EXPECT_EQ(CMatchMode::ForType(MODE_QUEST), earlier.get());
}

// A computer player whose attribute record gives no values of its own (the demo's record 1)
// plays with the default attributes, and with the fury the settings give a player: its rate and
// what it starts the match with, so its dash, push, overhead kick and ultimate open as the fury
// they cost allows from the kick-off on.
TEST_F(ModeStage, AComputerPlayerWithoutAttributesOfItsOwnStartsWithTheSettingsFury) {
    ASSERT_NE(SETTINGS, nullptr);
    ASSERT_GT(SETTINGS->GetFuryInit(), 0.0f);
    SYSTEMINFO->m_ModeType = MODE_NORMAL;
    m_pMode.reset(new GameMode());
    m_pMode->m_Setup.m_MapId = 1;
    m_pMode->m_Setup.m_PlayMapId = 1;
    m_pMode->m_Setup.m_MatchLength = 3600;
    CMatchEntry& computer = m_pMode->m_Setup.m_Players[0];
    computer.m_Slot = 0;
    computer.m_bComputer = true;
    computer.m_AIAttributeIndex = 1;
    m_pMode->m_Setup.m_PlayerCount = 1;
    m_pMode->m_BuildOptions.m_strPlayerModel = OrvoString("player.ovm");
    for (int call = 0; call < 20 && m_pMode->BuildStage() != -1; ++call) {
    }
    ASSERT_NE(m_pMode->m_pStageActors, nullptr);
    const CPlayer* player = Player(0);
    EXPECT_FLOAT_EQ(player->m_fFury, SETTINGS->GetFuryInit());
    EXPECT_FLOAT_EQ(player->GetAttribute(10), SETTINGS->GetFuryIncrease());
    EXPECT_FLOAT_EQ(player->GetAttribute(11), SETTINGS->GetFuryInit());
    // The rest are the fixed defaults, the percent ones as fractions.
    EXPECT_FLOAT_EQ(player->GetAttribute(4), 0.8f);
    EXPECT_FLOAT_EQ(player->GetAttribute(5), 0.5f);
}

TEST_F(ModeStage, TheBuildCountsItsStepsAndAMissingAttributeRecordLeavesTheStageIncomplete) {
    SYSTEMINFO->m_ModeType = MODE_NORMAL;
    GameMode mode;
    mode.m_Setup.m_MapId = 1;
    mode.m_Setup.m_MatchLength = 3600;
    CMatchEntry& computer = mode.m_Setup.m_Players[0];
    computer.m_bComputer = true;
    computer.m_AIAttributeIndex = 987654;  // no such record
    std::vector<int32_t> steps;
    for (int call = 0; call < 14; ++call) steps.push_back(mode.BuildStage());
    // -1 runs the loader and gives 0; each call then gives the next step; step 10 fails and the
    // counter only counts on.
    EXPECT_EQ(steps, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(mode.m_pStageActors, nullptr);
    EXPECT_TRUE(m_Reports.Contains("No ai attr index:987654")) << m_Reports.Text();
}

// The demo data with the pitch's map descriptions broken: documents of another kind in their
// place (the pack holds only documents that parse).
class BrokenMapStage : public ModeStage {
protected:
    void AlterFiles(demo::FileSet& files) override {
        xdbwriter::XdbWriter pack;
        const std::string descriptions = std::string(demo::kStageFolder) + "xml/map";
        int broken = 0;
        for (auto [path, xml] : demo::PackDocuments()) {
            if (path.rfind(descriptions, 0) == 0) {
                xml = "<?xml version=\"1.0\"?>\n<Broken/>\n";
                ++broken;
            }
            ASSERT_TRUE(pack.AddDocument(path, xml)) << path;
        }
        ASSERT_GT(broken, 0);
        files[demo::kDataPack] = pack.Build(xdbwriter::Payload::Deflated);
    }
};

// A map whose description cannot be read gives no stage to play on: the build stops at the
// stage, says why and says it failed, as it does for a map the table does not hold; the mode
// builds the next stage anew once it is released.
TEST_F(BrokenMapStage, AMapWhoseDescriptionIsBrokenOrMissingIsNotBuiltAndTheBuildSaysSo) {
    for (int32_t map : {1, 999}) {
        SCOPED_TRACE(map);
        for (int32_t type : {MODE_QUEST, MODE_NORMAL}) {
            SYSTEMINFO->m_ModeType = type;
            std::unique_ptr<GameMode> mode(type == MODE_QUEST ? new QuestMode() : new GameMode());
            mode->m_Setup.m_MapId = map;
            mode->m_Setup.m_MatchLength = 3600;
            mode->m_Setup.m_Players[0].m_Slot = 0;
            for (int call = 0; call < 14 && mode->BuildStage() != -1; ++call) {
            }
            EXPECT_TRUE(mode->m_bBuildFailed);
            EXPECT_NE(mode->m_BuildStep, -1);
            EXPECT_EQ(mode->m_pStageActors, nullptr);
            EXPECT_TRUE(m_Reports.Contains("Stage: map " + std::to_string(map) + " gives no scene to build"))
                << m_Reports.Text();
            mode->ReleaseStage();
            EXPECT_EQ(mode->m_BuildStep, -1);
            mode->BuildStage();
            EXPECT_FALSE(mode->m_bBuildFailed) << "a new build starts clean";
        }
    }
}

// The item boxes of a built stage: the boxes of one of the map's transport groups, each at its
// place with its rule's items (the common rule: the seven match items by their weights) and
// period, members of the item list, which keeps them over a kick-off.
// An installation with the match GUI's folders of the language (the pictures its layouts' image
// sets name by their group): each mode's GUI group holds its folders from the GUI step of the
// build, and goes with the stage; the keepers' group stays for a match of peers on its map.
class ModeGuiGroups : public ModeStage {
protected:
    void AlterFiles(demo::FileSet& files) override {
        for (const char* folder : {"Game", "Practise", "Quest"}) {
            std::string name = folder;
            for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
            files[std::string("Resource/1033/gamegui/") + folder + "/panel_" + name + ".png"] =
                demo::Bytes(8, 1);
        }
    }
};

TEST_F(ModeGuiGroups, EachModesGuiGroupHoldsItsFoldersForItsMatch) {
    const struct {
        int32_t mode;
        const char* group;
        std::vector<const char*> pictures;
        bool keepsKeepers;
    } cases[] = {{MODE_NORMAL, "GameGUI", {"panel_game.png"}, true},
                 {MODE_PRACTICE, "PracticeGUI", {"panel_practise.png"}, false},
                 {MODE_QUEST, "QuestGUI", {"panel_game.png", "panel_quest.png"}, false}};
    OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        Build({0, 1}, c.mode);
        ASSERT_TRUE(groups.IsExistsResourceGroup(OrvoString(c.group)));
        for (const char* picture : c.pictures)
            EXPECT_FALSE(groups.OpenResource(OrvoString(picture), OrvoString(c.group), 0).IsNull())
                << picture;
        m_pMode->ReleaseStage();
        EXPECT_FALSE(groups.IsExistsResourceGroup(OrvoString(c.group)));
        EXPECT_EQ(groups.IsExistsResourceGroup(OrvoString("GoalKeeper")), c.keepsKeepers);
        m_pMode.reset();
    }
}

// The stage's music: opened by the map's name with the stage (the demo's list names it after
// the pitch), played when play is linked, at the options' volume, and stopped with the stage,
// whose two sound groups for the map's characters go with it.
TEST_F(ModeStage, TheStagesMusicPlaysFromTheLinkToTheRelease) {
    int window = 0;
    ORVO_InitSoundModule(&window, true);
    {
        CSoundManager sound(false);
        sound.Init();
        SYSTEMINFO->SetOption(OPTION_BGM_VOLUME, 5);
        Build({0, 1});
        const int32_t music = sound.m_CurrentBgm;
        ASSERT_GE(music, 0) << "no music of the map's name";
        EXPECT_FALSE(ORVO_IsPlayingBgm(music)) << "not before play";
        EXPECT_NE(sound.m_Extra3DGroup, CSoundManager::kNoGroup);
        EXPECT_NE(sound.m_ExtraFlatGroup, CSoundManager::kNoGroup);
        m_pMode->LinkScene();
        EXPECT_TRUE(ORVO_IsPlayingBgm(music));
        EXPECT_EQ(sound.m_BgmVolume, 141) << "level 5 of the options";
        m_pMode->ReleaseStage();
        EXPECT_EQ(sound.m_CurrentBgm, -1);
        EXPECT_FALSE(ORVO_IsPlayingBgm(music));
        EXPECT_EQ(sound.m_Extra3DGroup, CSoundManager::kNoGroup);
        EXPECT_EQ(sound.m_ExtraFlatGroup, CSoundManager::kNoGroup);
        EXPECT_EQ(sound.m_MaterialGroup, CSoundManager::kNoGroup);
        m_pMode.reset();
    }
    ORVO_TerminateSoundModule();
}

// The game's own 2D layer (the software cursor, the server's notices) is drawn over the match
// from the link of play, and leaves the match's views as the match state is left, or as the
// match goes with the program still in it; the overlay then still has its nodes.
TEST_F(ModeStage, TheScreenOverlayIsDrawnOverTheMatch) {
    for (bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "the match state is left" : "the program ends in the match");
        CScreenOverlay overlay;
        Build({0, 1});
        EXPECT_EQ(overlay.m_pCursor->GetParent(), nullptr);
        m_pMode->LinkScene();
        ASSERT_NE(m_pMode->Scene().m_p2DLayer, nullptr);
        EXPECT_EQ(overlay.m_pCursor->GetParent(), m_pMode->Scene().m_p2DLayer);
        EXPECT_EQ(overlay.m_pPanel->GetParent(), m_pMode->Scene().m_p2DLayer);
        if (leaves) m_pMode->ExitCB();
        m_pMode.reset();
        EXPECT_EQ(overlay.m_pCursor->GetParent(), nullptr);
        EXPECT_EQ(overlay.m_pPanel->GetParent(), nullptr);
        overlay.SetCursorState(1, 10, 10);  // its cursor is still there to move
    }
}

// A late peer's notice names the player behind the peer's index: its slot in most matches.
TEST_F(ModeStage, APeerIsNamedByItsSlot) {
    Build({0, 1});
    m_pMode->m_Setup.m_Players[0].m_strName = OrvoWString(u"Ana");
    m_pMode->m_Setup.m_Players[1].m_strName = OrvoWString(u"Ben");
    EXPECT_EQ(std::u16string(m_pMode->PeerName(1).c_str()), u"Ben");
    EXPECT_EQ(std::u16string(m_pMode->PeerName(0).c_str()), u"Ana");
    EXPECT_TRUE(m_pMode->PeerName(5).IsEmpty());
}

TEST_F(ModeStage, TheMapsTransportsStandTheItemBoxesOfOneGroup) {
    for (int32_t modeType : {MODE_NORMAL, MODE_PRACTICE}) {
        SCOPED_TRACE(modeType);
        Build({0, 1}, modeType);
        std::vector<const CItemBox*> boxes;
        const CActorList& items = *Actors().m_pItems;
        for (int32_t i = 0; i < items.GetCount(); ++i)
            if (const CItemBox* box = dynamic_cast<const CItemBox*>(items.Get(i))) boxes.push_back(box);
        ASSERT_EQ(boxes.size(), 2u);
        // Across from each other: (-7, 5) and (7, -5), or (-7, -5) and (7, 5).
        EXPECT_NEAR(std::fabs(boxes[0]->m_vPosition.x), 7.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(boxes[0]->m_vPosition.z), 5.0f, 1e-4f);
        EXPECT_NEAR(boxes[1]->m_vPosition.x, -boxes[0]->m_vPosition.x, 1e-4f);
        EXPECT_NEAR(boxes[1]->m_vPosition.z, -boxes[0]->m_vPosition.z, 1e-4f);
        for (const CItemBox* box : boxes) {
            EXPECT_EQ(box->m_Period, 600);
            EXPECT_EQ(box->GetDropItemCount(), 9);
            EXPECT_EQ(box->GetType(), ACTORTYPE_ITEM_BOX);
        }
        m_pMode->ResetForKickOff();
        int32_t kept = 0;
        for (int32_t i = 0; i < items.GetCount(); ++i)
            kept += dynamic_cast<const CItemBox*>(items.Get(i)) ? 1 : 0;
        EXPECT_EQ(kept, 2);
        // The match is live: each box puts out an item of its table, a crate a player sees.
        m_pMode->m_bLive = true;
        m_pMode->Scene().m_pScene->Update(1.0f / 60.0f, false, true);
        int32_t crates = 0;
        for (int32_t i = 0; i < items.GetCount(); ++i) {
            CItemPhysicsActor* item = dynamic_cast<CItemPhysicsActor*>(items.Get(i));
            if (item == nullptr || dynamic_cast<const CItemBox*>(item->m_pSpawner) == nullptr) continue;
            ++crates;
            EXPECT_NE(std::find(boxes[0]->m_DropItems.begin(), boxes[0]->m_DropItems.end(), item->m_ItemId),
                      boxes[0]->m_DropItems.end());
            ASSERT_FALSE(item->GetModel().IsNull());
            item->ModelInstall();
            EXPECT_GT(Meshes(item), 0);
        }
        EXPECT_EQ(crates, 2);
        for (const CItemBox* box : boxes) EXPECT_EQ(box->m_SpawnedCount, 1);
        m_pMode.reset();
    }
    EXPECT_FALSE(m_Reports.Contains("names the rule")) << m_Reports.Text();
}

// The demo data with the pitch's transports naming a rule that is no file name (one that would
// lead out of the rules' folder) in the first group and applying to no game type in the other.
class TransportStage : public ModeStage {
protected:
    void AlterFiles(demo::FileSet& files) override {
        xdbwriter::XdbWriter pack;
        const std::string descriptions = std::string(demo::kStageFolder) + "xml/map";
        for (auto [path, xml] : demo::PackDocuments()) {
            if (path.rfind(descriptions, 0) == 0) {
                Replace(xml, "Rule=\"common\"", "Rule=\"../../ItemBox/common\"");
                if (m_bNoGameType) Replace(xml, "ModeType=\"012456789\"", "ModeType=\"3\"");
            }
            ASSERT_TRUE(pack.AddDocument(path, xml)) << path;
        }
        files[demo::kDataPack] = pack.Build(xdbwriter::Payload::Deflated);
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    int32_t Boxes() {
        int32_t count = 0;
        const CActorList& items = *Actors().m_pItems;
        for (int32_t i = 0; i < items.GetCount(); ++i)
            count += dynamic_cast<const CItemBox*>(items.Get(i)) ? 1 : 0;
        return count;
    }
    bool m_bNoGameType = false;
};

TEST_F(TransportStage, ATransportWhoseRuleIsNoFileNameStandsNoBoxAndSaysSo) {
    Build({0, 1});
    EXPECT_EQ(Boxes(), 0);
    EXPECT_TRUE(m_Reports.Contains("names the rule \"../../ItemBox/common\", which is no file name"))
        << m_Reports.Text();
}

class TransportsOfNoGameType : public TransportStage {
protected:
    void SetUp() override {
        m_bNoGameType = true;
        TransportStage::SetUp();
    }
};

// Transports that apply to no game type of the room give no group: no box, no draw, no report.
TEST_F(TransportsOfNoGameType, TransportsForOtherGameTypesStandNoBox) {
    Build({0, 1});
    EXPECT_EQ(Boxes(), 0);
    EXPECT_FALSE(m_Reports.Contains("names the rule")) << m_Reports.Text();
}

// The stage's cameras by slot: kinds 0 to 3 in slots 0 to 3, the ceremony, the stage view, the
// follow and drift cameras, the intro of a short start in slot 12 (not in practice) and the
// five fixed cameras; the first view holds "World"; the release takes them with the scene.
TEST_F(ModeStage, TheBuildMakesTheCamerasAndTheFirstViewHoldsTheWorld) {
    for (int32_t modeType : {MODE_NORMAL, MODE_PRACTICE}) {
        SCOPED_TRACE(modeType);
        Build({0, 1}, modeType);
        const int32_t kinds[kMatchCameraSlots] = {CAMERA_SIDE,
                                                  CAMERA_TRACKING,
                                                  CAMERA_TOP,
                                                  CAMERA_BALL_HOLDER,
                                                  CAMERA_CEREMONY,
                                                  CAMERA_STAGE_VIEW,
                                                  CAMERA_FOLLOW,
                                                  CAMERA_DRIFT,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  CAMERA_ANIMATED,
                                                  CAMERA_STAGE_FIXED,
                                                  CAMERA_STAGE_FIXED + 1,
                                                  CAMERA_STAGE_FIXED + 2,
                                                  CAMERA_STAGE_FIXED + 3,
                                                  CAMERA_STAGE_FIXED + 4};
        const bool intro = modeType == MODE_NORMAL;
        for (int32_t slot = 0; slot < kMatchCameraSlots; ++slot) {
            const int32_t kind = slot == 12 && !intro ? -1 : kinds[slot];
            if (kind < 0) {
                EXPECT_EQ(m_pMode->View().m_Cameras[slot], nullptr) << slot;
                continue;
            }
            ASSERT_NE(m_pMode->View().m_Cameras[slot], nullptr) << slot;
            EXPECT_EQ(m_pMode->View().m_Cameras[slot]->GetCameraKind(), kind) << slot;
        }
        // Practice starts short too, with the side view for want of an intro.
        CMatchCamera* const first = m_pMode->View().m_Cameras[intro ? 12 : 0];
        EXPECT_EQ(m_pMode->View().GetCurrentCamera(), first);
        EXPECT_EQ(m_pMode->Scene().m_pWorldRoot->GetParent(), first);
        m_pMode->ReleaseStage();
        EXPECT_EQ(m_pMode->View().GetCurrentCamera(), nullptr);
        for (CMatchCamera* camera : m_pMode->View().m_Cameras) EXPECT_EQ(camera, nullptr);
        m_pMode.reset();
    }
}

TEST_F(ModeStage, TeamSizesGiveTheClassAndEveryActorJoinsTheStage) {
    struct Case {
        std::vector<int32_t> teams;
        int32_t sizeClass;
    };
    const Case cases[] = {
        {{0, 1, 0, 1, 0, 1}, 3}, {{0, 1, 0, 1, 0}, 2}, {{0, 0, 0, 0, 1, 1, 1, 1}, 0}, {{0}, 0}};
    for (const Case& c : cases) {
        Build(c.teams);
        EXPECT_EQ(m_pMode->m_TeamSizeClass, c.sizeClass) << c.teams.size();
        EXPECT_EQ(Actors().m_Players.size(), c.teams.size());
        EXPECT_EQ(m_pMode->m_Players.size(), c.teams.size());
        EXPECT_EQ(Actors().m_Keepers.size(), 2u);
        ASSERT_NE(m_pMode->GetBall(), nullptr);
        EXPECT_EQ(m_pMode->GetBall()->GetActorType(), ACTOR_BALL);
        EXPECT_EQ(ActorWorld(), &Actors().m_World);
        m_pMode.reset();
        EXPECT_EQ(ActorWorld(), nullptr);  // the world goes with its stage
    }
}

// A room match builds its field players on the mode's own figure and applies each entry's look
// (the worn item ids): every player, human or computer, ends with a figure that has a mesh to
// draw, as the goalkeepers do.
TEST_F(ModeStage, ARoomMatchsFieldPlayersHaveAFigureToDraw) {
    std::function<int(const OrvoHierarchy*)> meshes = [&](const OrvoHierarchy* node) {
        const OrvoEntity* entity = OrvoEntity::DynamicCast(const_cast<OrvoHierarchy*>(node));
        int count = entity != nullptr && !entity->GetMesh().IsNull() ? 1 : 0;
        for (unsigned i = 0; i < node->GetChildNum(); ++i) count += meshes(node->GetChild(i));
        return count;
    };
    const int32_t look[kMatchLookParts] = {10000, 50000, 20000, 30000, 40000, 60000};
    std::copy(look, look + kMatchLookParts, m_Look);
    Build({0, 1, 0, 1}, MODE_NORMAL, nullptr);
    ASSERT_EQ(Actors().m_Players.size(), 4u);
    for (const auto& [slot, player] : Actors().m_Players) {
        SCOPED_TRACE(slot);
        ASSERT_FALSE(player->GetModel().IsNull());
        player->ModelInstall();
        EXPECT_GT(meshes(player), 0);
    }
    for (CActor* keeper : Actors().m_Keepers) {
        keeper->ModelInstall();
        EXPECT_GT(meshes(keeper), 0);
    }
}

// The local player's head portrait (a copy of the figure's face) stands in the overlay view, in
// the overlay's pixels at its bottom right; the other players' stay out of it, and the players
// take theirs out again as they go.
TEST_F(ModeStage, TheLocalPlayersPortraitStandsInTheOverlay) {
    Build({0, 1});
    CPlayer* local = Actors().m_World.GetLocalPlayer();
    ASSERT_NE(local, nullptr);
    OrvoNode* portrait = local->Marks().m_pIndicator;
    ASSERT_NE(portrait, nullptr) << "the figure has no face under its head";
    EXPECT_EQ(portrait->GetParent(), m_pMode->Scene().m_p2DLayer);
    EXPECT_GT(Meshes(portrait), 0);
    EXPECT_GT(portrait->GetMatrix()[3].x, float(SETTINGS->GetScreenWidth()) / 2);
    EXPECT_LT(portrait->GetMatrix()[3].y, -float(SETTINGS->GetScreenHeight()) / 2);
    for (const auto& [slot, player] : Actors().m_Players)
        if (player != local && player->Marks().m_pIndicator != nullptr) {
            EXPECT_NE(player->Marks().m_pIndicator->GetParent(), m_pMode->Scene().m_p2DLayer) << slot;
        }
    m_pMode->ReleaseStageActors();
    const OrvoHierarchy* overlay = m_pMode->Scene().m_p2DLayer;
    for (unsigned i = 0; i < overlay->GetChildNum(); ++i) EXPECT_NE(overlay->GetChild(i), portrait);
}

TEST_F(ModeStage, EffectTargetsFollowTheirKind) {
    Build({0, 1, 0, 1});
    CPlayer* user = Player(0);
    struct Case {
        int32_t kind;
        std::vector<int32_t> slots;
    };
    const Case cases[] = {{0, {0}},    {1, {0, 1, 2, 3}}, {2, {1, 2, 3}}, {3, {0, 2}},
                          {4, {1, 3}}, {6, {}},           {77, {}}};
    for (const Case& c : cases) {
        std::vector<CActor*> out;
        MatchTargets_CollectKind(Actors(), c.kind, 0, user, out);
        std::vector<int32_t> slots;
        for (CActor* actor : out) slots.push_back(static_cast<CPlayer*>(actor)->GetSlot());
        EXPECT_EQ(slots, c.slots) << "kind " << c.kind;
    }
    // Kind 5 draws one opponent from the shared generator.
    const uint32_t before = Match_RandomState();
    std::vector<CActor*> drawn;
    MatchTargets_CollectKind(Actors(), 5, 0, user, drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(static_cast<CPlayer*>(drawn[0])->GetTeam(), 1);
    EXPECT_NE(Match_RandomState(), before);
    // The holder kinds and the ball.
    Actors().m_pBall->ChangeOwner(Player(1));
    std::vector<CActor*> holders;
    for (int32_t kind : {6, 7, 8, 50000}) MatchTargets_CollectKind(Actors(), kind, 0, user, holders);
    EXPECT_EQ(holders, (std::vector<CActor*>{Player(1), Player(1), Actors().m_pBall}));
    // Keepers by team; an unknown effect or entry collects nothing.
    std::vector<CActor*> keepers;
    MatchTargets_CollectKind(Actors(), 201, 0, user, keepers);
    ASSERT_EQ(keepers.size(), 1u);
    EXPECT_EQ(keepers[0]->m_Side, 0);
    CEffectTargetTable table;
    table[9].m_Kinds[1] = 1;
    std::vector<CActor*> none;
    MatchTargets_Collect(Actors(), table, 8, 1, user, none);
    MatchTargets_Collect(Actors(), table, 9, 3, user, none);
    EXPECT_TRUE(none.empty());
    MatchTargets_Collect(Actors(), table, 9, 1, user, none);
    EXPECT_EQ(none.size(), 4u);
}

TEST_F(ModeStage, AlonePlayersFindThemselvesAndDrawNothing) {
    Build({0});
    std::vector<CActor*> out;
    const uint32_t before = Match_RandomState();
    MatchTargets_CollectKind(Actors(), 5, 0, Player(0), out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Match_RandomState(), before);
    MatchTargets_CollectKind(Actors(), 4, 0, Player(0), out);
    EXPECT_EQ(out, (std::vector<CActor*>{Player(0)}));
}

TEST_F(ModeStage, ScriptNamesFindTheLocalPlayerTheBallAndKeepers) {
    Build({0, 1});
    for (const char16_t* name : {u"REALPLAYER", u"realplayer", u"Realplayer", u"RealPlayer"})
        EXPECT_EQ(MatchLookups_FindActorByName(Actors(), name), Player(0));
    for (const char16_t* name : {u"BALL", u"Ball", u"ball"})
        EXPECT_EQ(MatchLookups_FindActorByName(Actors(), name), Actors().m_pBall);
    EXPECT_EQ(MatchLookups_FindActorByName(Actors(), u"Away Keeper"), Actors().m_Keepers[1]);
    EXPECT_EQ(MatchLookups_FindActorByName(Actors(), u"nobody"), nullptr);
    EXPECT_EQ(MatchLookups_FindPlayerById(Actors(), 501), Player(1));
    EXPECT_EQ(MatchLookups_FindPlayerById(Actors(), 7), nullptr);
}

TEST_F(ModeStage, TheResultRecordSetsTheResultAndOnlyAValidOneReachesTheReplay) {
    struct Case {
        uint8_t valid;
        int32_t before;
        int32_t after;
    };
    const Case cases[] = {
        {1, END_NONE, END_RESULT}, {0, END_NONE, END_SILENT}, {0, END_PLAYER_LEFT, END_PLAYER_LEFT}};
    for (const Case& c : cases) {
        Build({0, 1});
        m_pMode->SetEndReason(c.before);
        uint8_t record[kMatchResultSize];
        std::memset(record, 0xA5, sizeof record);  // bytes the server never meant
        record[0] = c.valid;
        record[kResultOutcomeOffset + 0] = 2;  // the local player drew,
        record[kResultOutcomeOffset + 1] = 0;  // the other won
        m_pMode->OnMatchResult(record);
        EXPECT_EQ(m_pMode->Clock().m_EndReason, c.after) << int(c.valid) << " " << c.before;
        const auto& block = REPLAYRECORDER->m_Setup.m_Block;
        if (c.valid) {
            EXPECT_NE(Child(m_pMode->Scene().m_p2DLayer, "eff_your_team_draw"), nullptr);
            EXPECT_EQ(std::memcmp(block.data(), record, kMatchResultSize), 0);
            EXPECT_EQ(Player(1)->m_nMatchResult, 0);
            EXPECT_EQ(m_pMode->m_Setup.m_Players[1].m_Games, 1);
            EXPECT_EQ(m_pMode->m_Setup.m_Players[1].m_Wins, 1);
        } else {
            for (uint8_t byte : block) ASSERT_EQ(byte, 0u);
        }
        // The next match's build forgets the record.
        m_pMode->ReleaseStage();
        m_pMode->BuildStage();
        EXPECT_FALSE(m_pMode->HasValidResult());
        for (uint8_t byte : REPLAYRECORDER->m_Setup.m_Block) ASSERT_EQ(byte, 0u);
    }
}

TEST_F(ModeStage, AReplayShowsNoResultEffect) {
    Build({0, 1});
    Player(0)->m_nMatchResult = 0;
    SYSTEMINFO->m_IsReplay = true;
    m_pMode->ShowResultEffect();
    SYSTEMINFO->m_IsReplay = false;
    EXPECT_EQ(Child(m_pMode->Scene().m_p2DLayer, "eff_you_team_win"), nullptr);
    m_pMode->ShowResultEffect();
    EXPECT_NE(Child(m_pMode->Scene().m_p2DLayer, "eff_you_team_win"), nullptr);
}

TEST_F(ModeStage, QuestStatisticsMoveTheirSumsAndTheWinFlag) {
    QuestMode quest;
    struct Step {
        int32_t type, value, entry0, entry19, entry20;
    };
    const Step steps[] = {
        {1, 2, 1, 2, 0}, {2, 5, 1, 2, 5}, {14, 3, 1, 2, 2}, {13, 2, 0, 0, 2}, {0, 7, 7, 0, 2}};
    for (const Step& s : steps) {
        quest.AddStat(s.type, s.value);
        EXPECT_EQ(quest.m_Stats[0], s.entry0) << s.type;
        EXPECT_EQ(quest.m_Stats[19], s.entry19) << s.type;
        EXPECT_EQ(quest.m_Stats[20], s.entry20) << s.type;
    }
}

// The quest's result effects stand under the screen effect root: the completion and the
// attribute gained, or the failure; a given-up quest has failed whatever its statistics say.
TEST_F(ModeStage, AQuestShowsItsResultsEffects) {
    Build({0, 1}, MODE_QUEST);
    QuestMode& quest = static_cast<QuestMode&>(*m_pMode);
    OrvoNode* root = quest.Scene().m_p2DEffectRoot;
    ASSERT_NE(root, nullptr);
    quest.m_bObjectivesMet = true;
    quest.ShowResultEffect();
    ASSERT_NE(Child(root, "eff_mission_completed01"), nullptr);
    ASSERT_NE(Child(root, "eff_mission_got_attribute"), nullptr);
    EXPECT_FLOAT_EQ(Child(root, "eff_mission_completed01")->GetWorldMatrix()[3].y, -100.0f);
    EXPECT_FLOAT_EQ(Child(root, "eff_mission_got_attribute")->GetWorldMatrix()[3].y, -200.0f);
    quest.Abandon();
    quest.ShowResultEffect();
    EXPECT_EQ(root->GetChildNum(), 1u);
    ASSERT_NE(Child(root, "eff_mission_failed"), nullptr);
    EXPECT_FLOAT_EQ(Child(root, "eff_mission_failed")->GetWorldMatrix()[3].y, -250.0f);
}

// The quest's statistics are the players' events on its stage: a goal of the own side counts
// for the objectives (type 1), one of the computer's side against them (type 13). Nothing once
// reached them, and no quest asking for goals could be won.
TEST_F(ModeStage, AQuestCountsTheGoalsItsPlayersScore) {
    Build({0, 1}, MODE_QUEST);
    const QuestMode& quest = static_cast<const QuestMode&>(*m_pMode);
    Player(0)->OnEvent(0, 1);
    EXPECT_EQ(quest.m_Stats[1], 1);
    EXPECT_EQ(quest.m_Stats[19], 1);
    EXPECT_EQ(quest.m_Stats[0], 1);
    Player(1)->OnEvent(0, 1);
    EXPECT_EQ(quest.m_Stats[13], 1);
    EXPECT_EQ(quest.m_Stats[19], 0);
    EXPECT_EQ(quest.m_Stats[0], 0);
}

// A give-up whose Yes comes after the whistle is no give-up: the quest ends as it was played
// (and as the server heard it), not as "Given up".
TEST_F(ModeStage, AQuestIsGivenUpOnlyWhileItsMatchPlays) {
    QuestMode quest;
    quest.EndMatch(END_RESULT);
    ASSERT_EQ(quest.Clock().m_MatchPhase, PHASE_ENDED);
    quest.Abandon();
    EXPECT_FALSE(quest.m_bGivenUp);
    EXPECT_EQ(quest.Clock().m_EndReason, END_RESULT);
}

}  // namespace

namespace {

// A controller that records what the modes ask of it and makes agents that count their steps.
class RecordingAI : public CMatchAI {
public:
    class Agent : public CPlayerAgent {
    public:
        explicit Agent(int* steps) : m_pSteps(steps) {}
        void Step(CPlayer&, float) override { ++*m_pSteps; }
        int* m_pSteps;
    };
    void Update() override { ++m_Updates; }
    void Reset() override { m_Calls.push_back("reset"); }
    bool LoadMapConfig(const char* file, int32_t mapId) override {
        m_Calls.push_back(std::string("zones ") + file + " " + std::to_string(mapId));
        return true;
    }
    void AddPlayer(CPlayer* player, int32_t team) override {
        m_Calls.push_back("player " + std::to_string(player->GetSlot()) + " team " + std::to_string(team));
    }
    void AddGoalKeeper(CActor*) override { m_Calls.push_back("keeper"); }
    void SetBall(CActor*) override { m_Calls.push_back("ball"); }
    CPlayerAgent* CreateAgent(CPlayer& player, int32_t level) override {
        m_Calls.push_back("agent " + std::to_string(player.GetSlot()) + " level " + std::to_string(level));
        return new Agent(&m_AgentSteps);
    }
    void ReleaseStage() override {
        // The actors are still there when the controller is told to forget them.
        m_bActorsAtRelease = ActorWorld() != nullptr && !ActorWorld()->GetPlayers().empty();
        m_Calls.push_back("release");
    }
    std::vector<std::string> m_Calls;
    int m_Updates = 0;
    int m_AgentSteps = 0;
    bool m_bActorsAtRelease = false;
};

TEST_F(ModeStage, TheControllerHearsOfEveryActorAndForgetsThemBeforeTheyGo) {
    RecordingAI ai;
    SetMatchAI(&ai);
    Build({0, 1});
    EXPECT_EQ(ai.m_Calls, (std::vector<std::string>{"zones AIConfig.xml 1", "reset", "zones AICofnig.xml 1",
                                                    "player 0 team 0", "agent 1 level 0", "player 1 team 1",
                                                    "ball", "keeper", "keeper"}));
    ai.m_Calls.clear();
    m_pMode->ReleaseStage();
    EXPECT_EQ(ai.m_Calls, (std::vector<std::string>{"release"}));
    EXPECT_TRUE(ai.m_bActorsAtRelease);
    // A practice stage registers no one and makes no agents.
    Build({0}, MODE_PRACTICE);
    for (const std::string& call : ai.m_Calls) EXPECT_EQ(call.find("agent"), std::string::npos) << call;
    for (const std::string& call : ai.m_Calls) EXPECT_EQ(call.find("player"), std::string::npos) << call;
    m_pMode.reset();
    SetMatchAI(nullptr);
}

// The practice field has no clock: its passage gives no length, and its main task never ends
// it, however long the player trains; a timed match of the same set-up ends by its clock.
TEST_F(ModeStage, APracticeOfNoLengthPlaysUntilItIsStopped) {
    for (const int32_t length : {0, 20 * 60}) {
        SCOPED_TRACE(length);
        Build({0}, MODE_PRACTICE, "player.ovm", length);
        m_pMode->StartPlay();
        m_pMode->Clock().m_MatchPhase = PHASE_PLAYING;
        CGameTask* task = static_cast<CGameTask*>(m_pMode->GetMainTask());
        ASSERT_NE(task, nullptr);
        for (int frame = 0; frame < 60 * 60 && m_pMode->Clock().m_MatchPhase != PHASE_ENDED; ++frame)
            task->Update(1.0f / 60.0f);
        if (length == 0)
            EXPECT_EQ(m_pMode->Clock().m_MatchPhase, PHASE_PLAYING);
        else
            EXPECT_EQ(m_pMode->Clock().m_MatchPhase, PHASE_ENDED);
        m_pMode.reset();
    }
}

TEST_F(ModeStage, AnInstalledControllersAgentsSteerTheComputerPlayersOfAHeadlessMatch) {
    RecordingAI ai;
    SetMatchAI(&ai);
    CHeadlessOptions options;
    options.m_Seconds = 40;
    const CHeadlessResult result = HeadlessMatch_Play(options);
    SetMatchAI(nullptr);
    EXPECT_TRUE(result.m_bFinished);
    // Six agents step every frame of the players' updates, and the main task steps the
    // controller.
    EXPECT_GT(ai.m_AgentSteps, 6 * 30 * 60);
    EXPECT_GT(ai.m_Updates, 30 * 60);
    // With agents the scripted source sends nothing: the players stay at their places.
    EXPECT_LT(result.m_fPlayerRange, 1.0f);
}

TEST_F(ModeStage, AGoalRaisesTheScorersScoreAndWaitsForTheKickOff) {
    struct Case {
        int32_t modeType, goalTeam;
        int32_t scores[2];
    };
    const Case cases[] = {{MODE_NORMAL, 1, {1, 0}}, {MODE_QUEST, 0, {0, 1}}, {MODE_PRACTICE, 1, {0, 0}}};
    for (const Case& c : cases) {
        Build({0, 1}, c.modeType);
        ASSERT_TRUE(ActorWorld()->OnGoal(0, c.goalTeam));
        EXPECT_TRUE(m_pMode->m_bGoalPending);
        EXPECT_EQ(m_pMode->Clock().m_KickOffTeam, c.goalTeam);
        EXPECT_EQ(m_pMode->m_Teams[0].m_Score, c.scores[0]) << c.modeType;
        EXPECT_EQ(m_pMode->m_Teams[1].m_Score, c.scores[1]) << c.modeType;
        EXPECT_NE(GAMECLIENT->FindMatchTask("Goal"), nullptr);
        // The goal's end resets the players for the kick-off and gives one of the team the ball.
        m_pMode->ResumeAfterGoal();
        EXPECT_FALSE(m_pMode->m_bGoalPending);
        EXPECT_EQ(Actors().m_pBall->m_pHolder, Player(c.goalTeam));
        if (c.modeType == MODE_PRACTICE) {
            EXPECT_EQ(static_cast<PracticeMode*>(m_pMode.get())->m_Goals, 1);
        }
        m_pMode.reset();
        GAMECLIENT->RemoveAllMatchTasks();
    }
}

// A ball that crosses a goal's line on the stage: the goal counts, and its two screen effects
// play under nodes named after them, where a script finds them.
TEST_F(ModeStage, ABallInTheGoalPlaysTheGoalsScreenEffectsUnderTheirNames) {
    Build({0, 1});
    CBall* ball = Actors().m_pBall;
    ASSERT_NE(ball, nullptr);
    const OrvoVec3 from(-19.7f, 1.0f, 0.0f), in(-20.3f, 1.0f, 0.0f);
    ball->Identity();
    ball->WTranslate(in);
    ball->SetPhysicsPosition(in);
    ball->m_Position = in;
    ball->m_PrevPosition = from;
    ball->CheckGoal(from);
    ASSERT_TRUE(m_pMode->m_bGoalPending) << "the ball crossed the line";
    for (const char* name : {"eff_goal", "eff_goal_line"}) {
        const OrvoHierarchy* node = m_pMode->Scene().m_p2DEffectRoot->GetSubHierarchy(OrvoString(name));
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->GetParent(), m_pMode->Scene().m_p2DEffectRoot) << name;
        EXPECT_NE(OrvoEffectNode::DynamicCast(const_cast<OrvoHierarchy*>(node)), nullptr) << name;
        EXPECT_NE(m_pMode->Scene().m_pScene->GetSubHierarchy(OrvoString(name)), nullptr) << "in the scene";
    }
}

// Each goal takes the keepers' adjustment for the old score lead off and puts the one for the
// new lead on: normal and quest games only.
TEST_F(ModeStage, AGoalMovesTheKeepersByTheScoreLead) {
    for (int32_t modeType : {MODE_NORMAL, MODE_QUEST, MODE_PRACTICE}) {
        SCOPED_TRACE(modeType);
        Build({0, 1}, modeType);
        CGoalKeeper* keepers[2] = {};
        for (CActor* actor : Actors().m_Keepers)
            keepers[CGoalKeeper::Of(actor)->m_Side == 1 ? 1 : 0] = CGoalKeeper::Of(actor);
        ASSERT_NE(keepers[0], nullptr);
        ASSERT_NE(keepers[1], nullptr);
        KeeperAntiAIEntry& entry = SYSTEMINFO->m_AntiAITable[keepers[0]->m_AntiAIKey];
        entry.Goals.clear();
        entry.Goals[1].MOVESPD = 0.5f;
        entry.Goals[-1].MOVESPD = -0.25f;
        entry.Goals[2].MOVESPD = 1.0f;
        SYSTEMINFO->m_AntiAITable[keepers[1]->m_AntiAIKey] = entry;
        const float v0 = keepers[0]->m_Attributes[0].m_fValue, v1 = keepers[1]->m_Attributes[0].m_fValue;
        const float reach = keepers[0]->m_Attributes[1].m_fValue;
        const bool moves = modeType != MODE_PRACTICE;
        // Team 0 scores twice (the ball in team 1's goal).
        ASSERT_TRUE(ActorWorld()->OnGoal(0, 1));
        EXPECT_FLOAT_EQ(keepers[0]->m_Attributes[0].m_fValue, moves ? v0 * 1.5f : v0);
        EXPECT_FLOAT_EQ(keepers[1]->m_Attributes[0].m_fValue, moves ? v1 * 0.75f : v1);
        ASSERT_TRUE(ActorWorld()->OnGoal(0, 1));
        EXPECT_FLOAT_EQ(keepers[0]->m_Attributes[0].m_fValue, moves ? v0 * 1.5f : v0);
        EXPECT_FLOAT_EQ(keepers[1]->m_Attributes[0].m_fValue, moves ? v1 * 0.9375f : v1);
        EXPECT_FLOAT_EQ(keepers[0]->m_Attributes[1].m_fValue, reach);
        m_pMode.reset();
        GAMECLIENT->RemoveAllMatchTasks();
    }
}

TEST_F(ModeStage, SuspendingSavesEveryActorAndResumingPutsThemBack) {
    Build({0, 1});
    CPlayer* player = Player(1);
    const OrvoVec3 before = player->m_Position;
    m_pMode->m_bLive = true;
    m_pMode->SuspendActors();
    EXPECT_FALSE(m_pMode->m_bLive);
    player->m_Position = OrvoVec3(before.x + 3.0f, before.y, before.z);
    m_pMode->ResumeActors();
    EXPECT_TRUE(m_pMode->m_bLive);
    EXPECT_EQ(player->m_Position, before);
}

TEST_F(ModeStage, TheNormalGameHandsOverToTheResultScreenOnlyWithAResult) {
    struct Case {
        int32_t endReason;
        uint8_t valid;
        bool replay;
        int32_t kind, subKind;
    };
    const Case cases[] = {{END_RESULT, 1, false, 3, 2},
                          {END_SILENT, 0, false, 2, 0},
                          {END_RESULT, 1, true, 2, 0},
                          {END_KICKED, 1, false, 3, 2}};
    for (const Case& c : cases) {
        Build({0, 1});
        uint8_t record[kMatchResultSize] = {};
        record[0] = c.valid;
        m_pMode->OnMatchResult(record);
        m_pMode->SetEndReason(c.endReason);
        SYSTEMINFO->m_IsReplay = c.replay;
        m_pMode->ExitCB();
        SYSTEMINFO->m_IsReplay = false;
        EXPECT_EQ(m_pMode->m_NextKind, c.kind) << c.endReason << " " << c.replay;
        EXPECT_EQ(m_pMode->m_NextSubKind, c.subKind);
        m_pMode.reset();
    }
}

// Practice and quests go back to the single-player room, told 3 after a result and 4 after a
// kick, and scheduled as the next state.
TEST_F(ModeStage, PracticeAndQuestsReturnToTheSingleRoomWithTheirResult) {
    KernelCreateLinkNodePool();
    CScheduler::Start();
    const struct {
        int32_t modeType, endReason, action;
    } cases[] = {{MODE_PRACTICE, END_RESULT, 3}, {MODE_QUEST, END_KICKED, 4}, {MODE_QUEST, END_QUIT, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modeType);
        CSingleRoom room;
        Build({0, 1}, c.modeType);
        if (c.modeType == MODE_QUEST) static_cast<QuestMode*>(m_pMode.get())->m_QuestId = 42;
        m_pMode->SetEndReason(c.endReason);
        m_pMode->ExitCB();
        EXPECT_EQ(room.GetAction(), c.action);
        if (c.modeType == MODE_QUEST) {
            EXPECT_EQ(static_cast<QuestMode*>(m_pMode.get())->m_QuestId, -1);
        }
        EXPECT_NE(room.GetStatus(), E_TASK_INVALID);
        room.Terminate(true);
        m_pMode.reset();
    }
    CScheduler::Stop();
    CScheduler::Release();
    KernelDestroyLinkNodePool();
}

// The server takes a quest's fee (or a free quest) when it hears of its start: not while the
// quest is set up, whose stage may still fail to build and be given up, but as its match starts
// on the built stage; a quest replayed starts nothing.
TEST_F(ModeStage, AQuestTellsTheServerOfItsStartOnlyOnceItsMatchPlays) {
    KOGFakePort port;
    KOGNetPort* const previous = KOGClient::State().NetCore;
    KOGClient::State().NetCore = &port;
    const auto starts = [&port] {
        std::vector<std::vector<uint8_t>> bodies;
        for (const KOGSent& sent : port.sent)
            if (sent.id == 0x807E) bodies.push_back(sent.body);
        return bodies;
    };
    CQuestInfo quest;
    quest.GameTime = 20;
    quest.Map = 1;
    SYSTEMINFO->m_QuestTable[42] = quest;
    {
        QuestMode setUp;
        setUp.m_Setup.m_Players[0].m_Slot = 0;
        ASSERT_TRUE(setUp.SetupQuest(42));
        EXPECT_TRUE(starts().empty()) << "set up, not started";
    }
    for (bool replay : {true, false}) {
        SCOPED_TRACE(replay);
        Build({0, 1}, MODE_QUEST);
        static_cast<QuestMode*>(m_pMode.get())->m_QuestId = 42;
        SYSTEMINFO->m_IsReplay = replay;
        m_pMode->StartPlay();
        SYSTEMINFO->m_IsReplay = false;
        m_pMode.reset();
    }
    const std::vector<std::vector<uint8_t>> sent = starts();
    ASSERT_EQ(sent.size(), 1u) << "once, as the match played";
    ASSERT_GE(sent[0].size(), 12u);
    const uint8_t* quest42 = sent[0].data() + sent[0].size() - 4;
    EXPECT_EQ(quest42[0] | quest42[1] << 8 | quest42[2] << 16 | quest42[3] << 24, 42);
    SYSTEMINFO->m_QuestTable.erase(42);
    KOGClient::State().NetCore = previous;
}

}  // namespace

namespace {

class OneKey : public CMatchKeySource {
public:
    int32_t Trigger(int32_t code) const override { return code == m_Code ? m_Trigger : 0; }
    bool IsHeld(int32_t) const override { return false; }
    int32_t m_Code = -1;
    int32_t m_Trigger = 0;
};

TEST_F(ModeStage, F9TwiceReturnsToTheControlInUseAndRGivesPracticeItemsUpToTheCapacity) {
    Build({0, 1});
    OneKey key;
    m_pMode->Controls().SetKeySource(&key);
    key.m_Code = 67;
    key.m_Trigger = 2;
    SYSTEMINFO->m_Options[OPTION_CONTROL_TYPE] = 1;
    m_pMode->HandleHotKeys();
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_CONTROL_TYPE), 2);
    m_pMode->HandleHotKeys();
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_CONTROL_TYPE), 1);
    m_pMode.reset();
    for (int32_t capacity : {0, 2}) {
        Build({0}, MODE_PRACTICE);
        m_pMode->Controls().SetKeySource(&key);
        key.m_Code = 19;
        key.m_Trigger = 1;
        CPlayer* self = Player(0);
        self->ClearHeldItems();
        self->m_HeldItemLimit = capacity;
        m_pMode->HandleHotKeys();
        EXPECT_EQ(self->GetHeldItemCount(), capacity);
        for (int32_t i = 0; i < self->GetHeldItemCount(); ++i) {
            EXPECT_GE(self->GetHeldItem(i)->m_ItemId, 6000);
            EXPECT_LE(self->GetHeldItem(i)->m_ItemId, 6012);
        }
        m_pMode.reset();
    }
}

}  // namespace

namespace {

TEST_F(ModeStage, AQuestSetsUpItsMatchAndItsComputerPlayers) {
    CQuestInfo quest;
    quest.VSMode = 2;
    quest.GameTime = 90;
    quest.Map = 1;
    quest.Blue = 3;
    quest.Red = 1;
    CQuestPlayerEntry place;
    place.AttributeIndex = "strong";
    place.AvatarBoy = "boy";
    place.AvatarGirl = "girl";
    place.Item = "kit";
    place.Skill = "tricks";
    quest.Players.push_back(place);
    CQuestAIEntry rival, helper;
    rival.name = u"Rival";
    rival.Team = 1;
    rival.AttributeIndex = "copy";
    helper.name = u"Helper";
    helper.Team = 0;
    // The rival carries the items of its record and wears its emblems; the helper's records
    // copy the local player's.
    rival.Item = "gear";
    rival.AIEmblem = "badges";
    helper.Item = "own";
    helper.AIEmblem = "own";
    quest.AIs = {rival, helper};
    CQuestItemInfo gear;
    gear.Type = 1;
    gear.Items[0] = 6005;
    gear.Items[1] = 6010;
    SYSTEMINFO->m_AIItemTable[OrvoString("gear")] = gear;
    CQuestItemInfo ownItems;
    ownItems.Type = 2;
    SYSTEMINFO->m_AIItemTable[OrvoString("own")] = ownItems;
    CQuestEmblemInfo badges;
    badges.Type = 1;
    badges.Emblems[1] = 502;
    SYSTEMINFO->m_AIEmblemTable[OrvoString("badges")] = badges;
    CQuestEmblemInfo ownEmblems;
    ownEmblems.Type = 2;
    SYSTEMINFO->m_AIEmblemTable[OrvoString("own")] = ownEmblems;
    SYSTEMINFO->m_QuestTable[42] = quest;
    CQuestAttributeInfo strong;
    strong.Type = 1;
    strong.Values[6] = 2.5f;
    SYSTEMINFO->m_PlayerAttributeTable[OrvoString("strong")] = strong;
    CQuestAttributeInfo copy;
    copy.Type = 2;
    SYSTEMINFO->m_AIAttributeTable[OrvoString("copy")] = copy;
    // The looks by body kind.
    for (const char* key : {"boy", "girl"}) {
        CQuestAvatarInfo look;
        look.Type = 1;
        for (int i = 0; i < kQuestAvatarSlots; ++i) look.Parts[i] = (key[0] == 'b' ? 1000 : 2000) + i;
        SYSTEMINFO->m_PlayerAvatarTable[OrvoString(key)] = look;
    }
    CQuestItemInfo kit;
    kit.Type = 1;
    kit.Items[0] = 6001;
    kit.Items[2] = 6003;
    kit.UltimateItem = 5002;
    SYSTEMINFO->m_PlayerItemTable[OrvoString("kit")] = kit;
    CQuestSkillInfo tricks;
    tricks.Type = 1;
    tricks.Skills[1] = 1003;
    tricks.Skills[2] = 3001;
    tricks.Skills[3] = 2000;  // only the first three are abilities of the bar
    SYSTEMINFO->m_PlayerSkillTable[OrvoString("tricks")] = tricks;
    // The local character (body kind 1: the first look), holding an item of kind 14 the
    // quest's replace.
    SYSTEMINFO->m_Account.m_SelectedChar = 0;
    CAccountChar* character = SYSTEMINFO->m_Account.GetSelectedChar();
    ASSERT_NE(character, nullptr);
    character->m_Data[100] = 1;
    for (int humans : {1, 2}) {
        character->m_TabInventories[14].clear();
        character->m_TabInventories[14][77] = CItemObject();
        character->m_TabSlots[14][14] = 77;
        QuestMode mode;
        for (int32_t slot = 0; slot < humans; ++slot) {
            CMatchEntry& human = mode.m_Setup.m_Players[slot * 2];
            human.m_Slot = slot * 2;
            human.m_CarriedItems[2] = 7001;
            human.m_IconIds[0] = 501;
        }
        ASSERT_TRUE(mode.SetupQuest(42));
        EXPECT_EQ(mode.m_bAlone, humans == 1);
        EXPECT_EQ(mode.UsesLocalNetwork(), humans == 1);
        EXPECT_EQ(GetGameModeCode(uint32_t(mode.m_Setup.m_ModeCodeIndex)), 0x5002);
        EXPECT_EQ(mode.m_Setup.m_MatchLength, 90 * 60);
        // Alone, the human takes the quest's record; with two humans no record applies.
        EXPECT_FLOAT_EQ(mode.m_Setup.m_Players[0].m_Attributes[6], humans == 1 ? 2.5f : 0.0f);
        EXPECT_EQ(mode.m_Setup.m_Players[0].m_Look[0], humans == 1 ? 1000 : 0);
        // Alone, the quest's items take the kind-14 places 14 and 16 and the kind-13 place 13,
        // keyed from 1; then its skills take places 15 and 16 with fresh keys.
        EXPECT_EQ(mode.Commands().m_bItemRecordApplied, humans == 1);
        EXPECT_EQ(mode.Commands().m_bSkillRecordApplied, humans == 1);
        if (humans == 1) {
            struct Place {
                int kind;
                int16_t position;
                uint32_t key;
                int32_t item;
            };
            const Place places[] = {
                {14, 14, 1, 6001}, {14, 15, 4, 1003}, {14, 16, 5, 3001}, {13, 13, 3, 5002}};
            for (const Place& p : places) {
                SCOPED_TRACE(p.position);
                ASSERT_EQ(character->m_TabSlots[p.kind].at(p.position), p.key);
                const CItemObject& object = character->m_TabInventories[p.kind].at(p.key);
                EXPECT_EQ(object.GetItemId(), p.item);
                EXPECT_EQ(object.GetBagPosition(), p.position);
                EXPECT_EQ(object.GetBagTab(), p.kind);
                EXPECT_EQ(object.m_Record[32], 0);  // no expiry
            }
            EXPECT_EQ(character->m_TabInventories[14].size(), 3u);
            EXPECT_EQ(character->m_TabInventories[13].size(), 1u);
        } else {
            EXPECT_EQ(character->m_TabInventories[14].count(77), 1u);
        }
        EXPECT_EQ(mode.m_Setup.m_Players[0].m_Look[kMatchLookParts - 1],
                  humans == 1 ? 1000 + kMatchLookParts - 1 : 0);
        // The rival takes the first free odd seat and copies the local player; the helper the
        // first free even one.
        const CMatchEntry& r = mode.m_Setup.m_Players.at(1);
        EXPECT_EQ(std::u16string(r.m_strName.c_str()), u"Rival");
        EXPECT_TRUE(r.m_bComputer);
        EXPECT_FLOAT_EQ(r.m_Attributes[6], mode.m_Setup.m_Players[0].m_Attributes[6]);
        const int32_t helperSeat = humans == 1 ? 2 : 4;
        const CMatchEntry& h = mode.m_Setup.m_Players.at(helperSeat);
        EXPECT_EQ(std::u16string(h.m_strName.c_str()), u"Helper");
        const int32_t rivalItems[3] = {6005, 6010, 0}, helperItems[3] = {0, 0, 7001};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r.m_ExtraItems[i], rivalItems[i]) << i;
            EXPECT_EQ(h.m_ExtraItems[i], helperItems[i]) << i;
        }
        const int32_t rivalEmblems[4] = {0, 502, 0, 0}, helperEmblems[4] = {501, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(r.m_IconIds[i], rivalEmblems[i]) << i;
            EXPECT_EQ(h.m_IconIds[i], helperEmblems[i]) << i;
        }
        EXPECT_EQ(mode.m_Setup.m_PlayerCount, humans + 2);
        // The start values: type 1 then type 13 leave 3 - 1 in entry 19 and the win flag on.
        EXPECT_EQ(mode.m_Stats[19], 2);
        EXPECT_EQ(mode.m_Stats[0], 1);
    }
    QuestMode unknown;
    EXPECT_FALSE(unknown.SetupQuest(43));
}

// With a quest's item record the local player's ultimate is the item of place 13 of kind 13 in
// the character's second maps; the others keep their own.
TEST_F(ModeStage, TheQuestsItemRecordGivesTheLocalPlayerItsUltimate) {
    Build({0, 1}, MODE_QUEST);
    SYSTEMINFO->m_Account.m_SelectedChar = 0;
    CAccountChar* character = SYSTEMINFO->m_Account.GetSelectedChar();
    ASSERT_NE(character, nullptr);
    CItemObject ultimate;
    Block_WriteI32(ultimate.m_Record, 4, 5003);
    character->m_TabInventories[13][9] = ultimate;
    character->m_TabSlots[13][13] = 9;
    Player(0)->m_nUAId = 5000;
    Player(1)->m_nUAId = 5001;
    struct Case {
        bool applied;
        bool bound;
        int32_t local;
    };
    for (const Case& c : {Case{false, true, 5000}, Case{true, true, 5003}, Case{true, false, 0}}) {
        m_pMode->Commands().m_bItemRecordApplied = c.applied;
        if (!c.bound) character->m_TabSlots[13].clear();
        EXPECT_EQ(Player(0)->GetUAId(), c.local);
        EXPECT_EQ(Player(1)->GetUAId(), 5001);
    }
}

}  // namespace

namespace {

// A room's match lasts the settings' two periods (the demo's 5 minutes each), the three fades
// and the break; the tests' own setting gives shorter periods, and one that is no number of
// seconds from 1 to 3600 is reported and left.
TEST_F(ModeStage, ARoomsMatchLastsTheSettingsPeriodsOrThoseTheTestsSettingGives) {
    ASSERT_NE(SETTINGS, nullptr);
    ASSERT_EQ(SETTINGS->GetPeriodTime(), 300u);
    const int32_t fps = int32_t(SETTINGS->GetFps());
    const int32_t rest = int32_t(3 * SETTINGS->GetFadeTime() + SETTINGS->GetHalfTime());
    const char* const before = std::getenv(kPeriodTimeVariable);
    const std::string saved = before != nullptr ? before : "";
    const struct {
        const char* value;  // null: not set
        int32_t period;
        bool reported;
    } cases[] = {{nullptr, 300, false}, {"", 300, false},    {"20", 20, false},  {"3600", 3600, false},
                 {"0", 300, true},      {"3601", 300, true}, {"abc", 300, true}, {"20s", 300, true},
                 {"-5", 300, true},     {" 20", 300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        if (c.value != nullptr)
            setenv(kPeriodTimeVariable, c.value, 1);
        else
            unsetenv(kPeriodTimeVariable);
        m_Reports.Clear();
        EXPECT_EQ(ModeLoading_RoomMatchLength(), (2 * c.period + rest) * fps);
        EXPECT_EQ(m_Reports.Contains(kPeriodTimeVariable), c.reported) << m_Reports.Text();
    }
    if (before != nullptr)
        setenv(kPeriodTimeVariable, saved.c_str(), 1);
    else
        unsetenv(kPeriodTimeVariable);
}

TEST_F(ModeStage, TheLoadingStatePollsTheModesBuildFromThePassagesSetup) {
    SYSTEMINFO->m_ModeType = MODE_NORMAL;
    CMatchModeSetup& passage = MatchSetup(MODE_NORMAL);
    passage.m_MapId = 1;
    passage.m_LocalSlot = 2;
    for (int32_t slot : {0, 2}) {
        CMatchPlayerInfo& player = passage.m_Players[slot];
        player.m_Slot = slot;
        player.m_Team = slot == 0 ? 1 : 0;
    }
    CMatchPlayerInfo& computer = passage.m_Computers[7];
    computer.m_Slot = 5;
    computer.m_Team = 1;
    computer.m_AIConfigId = -1;
    {
        GameMode mode;
        mode.m_Setup.m_MatchLength = 3600;
        mode.m_BuildOptions.m_strPlayerModel = OrvoString("player.ovm");
        int32_t calls = 0;
        while (LoadingModes().BuildStage(MODE_NORMAL) != -1 && calls < 20) ++calls;
        ASSERT_NE(mode.m_pStageActors, nullptr);
        EXPECT_EQ(calls, 11);
        const CStageActors& actors = *static_cast<CStageActors*>(mode.m_pStageActors);
        ASSERT_EQ(actors.m_Players.size(), 3u);
        EXPECT_EQ(actors.m_Players.at(0)->GetTeam(), 1);
        EXPECT_EQ(actors.m_Players.at(5)->GetTeam(), 1);
        EXPECT_EQ(actors.m_World.GetLocalPlayer(), actors.m_Players.at(2));
        EXPECT_EQ(&LoadingModes().GetModeState(MODE_NORMAL)[0], &mode);
    }
    // With the last mode object gone the built-in answers are back: every stage at once.
    EXPECT_EQ(LoadingModes().BuildStage(MODE_NORMAL), -1);
}

}  // namespace

namespace {

// A human plays with the attributes of its seat's character record; a record that carries none
// (every value 0, as a server that fills none sends it) or one that is not a number gives the
// defaults, with which a player can run.
TEST_F(ModeStage, ASeatsCharacterRecordGivesAHumanItsAttributesAndOneWithoutAnyTheDefaults) {
    SYSTEMINFO->m_ModeType = MODE_NORMAL;
    CMatchModeSetup& passage = MatchSetup(MODE_NORMAL);
    passage.m_MapId = 1;
    struct Seat {
        int32_t slot;
        float speed;
    };
    const Seat seats[] = {{0, 1.5f}, {1, 0.0f}, {2, std::nanf("")}};
    for (const Seat& seat : seats) {
        CMatchPlayerInfo& player = passage.m_Players[seat.slot];
        player.m_Slot = seat.slot;
        player.m_Team = seat.slot % 2;
        // Twelve floats from offset 260 of the record: only the speed (attribute 6) and the
        // percent attribute 1 are set, and attribute 6's first flag byte.
        if (seat.speed != 0.0f || seat.speed != seat.speed) {
            uint32_t bits = 0;
            std::memcpy(&bits, &seat.speed, sizeof bits);
            Block_WriteU32(player.m_PlayerInfo, 260 + 4 * 6, bits);
            const float percent = 40.0f;
            std::memcpy(&bits, &percent, sizeof bits);
            Block_WriteU32(player.m_PlayerInfo, 260 + 4 * 1, bits);
            player.m_PlayerInfo[308 + 6] = 3;
            player.m_PlayerInfo[320 + 6] = 4;
        }
    }
    // What the first seat's character takes into the match besides: its body kind, ultimate,
    // the items of its three item slots (the second empty), its experience, and what the room
    // gives beside them: an extra item and its name tag's emblems.
    CMatchPlayerInfo& first = passage.m_Players[0];
    first.m_PlayerInfo[164] = 2;
    Block_WriteI32(first.m_PlayerInfo, 220, 5003);
    Block_WriteI32(first.m_PlayerInfo, 248, 7001);
    Block_WriteI32(first.m_PlayerInfo, 256, 7000);
    Block_WriteU32(first.m_PlayerInfo, 340, 300);
    first.m_ExtraItems[0] = 6001;
    for (int i = 0; i < CMatchPlayerInfo::kIcons; ++i) first.m_IconIds[i] = 501 + i;
    {
        GameMode mode;
        mode.m_Setup.m_MatchLength = 3600;
        mode.m_BuildOptions.m_strPlayerModel = OrvoString("player.ovm");
        for (int calls = 0; LoadingModes().BuildStage(MODE_NORMAL) != -1 && calls < 20; ++calls) {
        }
        ASSERT_NE(mode.m_pStageActors, nullptr);
        const CStageActors& actors = *static_cast<CStageActors*>(mode.m_pStageActors);
        const CPlayer& own = *actors.m_Players.at(0);
        EXPECT_FLOAT_EQ(own.GetAttribute(6), 1.5f);
        EXPECT_FLOAT_EQ(own.GetAttribute(1), 0.4f);
        EXPECT_EQ(own.m_Attributes[6].m_FlagA, 3);
        EXPECT_EQ(own.m_Attributes[6].m_FlagB, 4);
        EXPECT_EQ(own.m_nGender, 2);
        EXPECT_EQ(own.m_nUAId, 5003);
        EXPECT_EQ(own.m_nPoints, 300u);
        for (int i = 0; i < kEmblemSlots; ++i) EXPECT_EQ(own.m_EmblemIds[i], 501 + i) << i;
        // The room match takes the carried items with their slots, then the extra item.
        const std::pair<int32_t, int32_t> held[] = {{7001, 0}, {7000, 2}, {6001, 3}};
        ASSERT_EQ(own.GetHeldItemCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(own.GetHeldItem(i)->m_ItemId, held[i].first) << i;
            EXPECT_EQ(own.GetHeldItem(i)->m_Count, held[i].second) << i;
        }
        EXPECT_EQ(actors.m_Players.at(1)->m_nUAId, 0);
        EXPECT_EQ(actors.m_Players.at(1)->GetHeldItemCount(), 0);
        for (int32_t slot : {1, 2}) {
            EXPECT_FLOAT_EQ(actors.m_Players.at(slot)->GetAttribute(6), 1.0f) << slot;
            EXPECT_FLOAT_EQ(actors.m_Players.at(slot)->GetAttribute(4), 0.8f) << slot;
        }
        EXPECT_TRUE(m_Reports.Contains("character record of slot 1 carries no attributes"))
            << m_Reports.Text();
        EXPECT_TRUE(
            m_Reports.Contains("character record of slot 2 carries an attribute that is not a number"))
            << m_Reports.Text();
    }
}

}  // namespace

namespace {

// Half time stops play: no commands are received, no uses allowed, no agent steps; the second
// half changes ends: every player's side swaps, each keeper goes to the other goal's home, and
// the view turns round with the keys' directions; play waits for the count-down.
TEST_F(ModeStage, HalfTimeStopsPlayAndTheSecondHalfChangesEnds) {
    // The computer players get the game's agents, which play turns on and off; the stage
    // leaves them before the AI goes.
    AI_InstallMatchAI();
    struct Uninstall {
        std::unique_ptr<GameMode>& mode;
        ~Uninstall() {
            mode.reset();
            SetMatchAI(nullptr);
        }
    } uninstall{m_pMode};
    Build({0, 1, 0, 1});
    // The first half's count-down ends: play begins in the side view.
    m_pMode->OnCountdownEnd();
    ASSERT_TRUE(m_pMode->Commands().m_bReceiving);
    ASSERT_TRUE(modestest::AnyAgentEnabled(Actors()));
    std::map<int32_t, int32_t> sides;
    for (const auto& [slot, player] : Actors().m_Players) sides[slot] = player->m_nPitchSide;
    std::vector<OrvoVec3> homes;
    for (CActor* keeper : Actors().m_Keepers) homes.push_back(CGoalKeeper::Of(keeper)->m_HomePosition);
    ASSERT_NE(m_pMode->Controls().m_pInputMap, nullptr);
    // The keys' up the screen, once the view has settled (the camera turns a fifth of the way a
    // frame).
    auto keysUp = [this] {
        for (int frame = 0; frame < 60 && m_pMode->View().m_pCurrentCamera != nullptr; ++frame)
            m_pMode->View().m_pCurrentCamera->UpdateView();
        m_pMode->View().FollowCameraView();
        return OrvoVec3(m_pMode->Controls().m_pInputMap->m_Side[0], 0.0f,
                        m_pMode->Controls().m_pInputMap->m_Side[2]);
    };
    const OrvoVec3 up = keysUp();
    ASSERT_NEAR(std::fabs(up.x), 16.0f, 1e-3f) << "up the screen is along the pitch";

    m_pMode->StartHalfTime();
    EXPECT_EQ(m_pMode->Clock().m_MatchPhase, PHASE_HALF_TIME);
    EXPECT_FALSE(m_pMode->Commands().m_bReceiving);
    EXPECT_FALSE(m_pMode->Commands().m_bAbilityReady);
    EXPECT_FALSE(m_pMode->Commands().m_bItemReady);
    EXPECT_FALSE(modestest::AnyAgentEnabled(Actors()));
    for (const auto& [slot, player] : Actors().m_Players)
        EXPECT_EQ(player->m_nPitchSide, sides[slot]) << slot;

    m_pMode->StartSecondHalf();
    EXPECT_EQ(m_pMode->Clock().m_MatchPhase, PHASE_SECOND_HALF);
    EXPECT_FALSE(m_pMode->Commands().m_bReceiving);
    EXPECT_FALSE(modestest::AnyAgentEnabled(Actors()));
    ASSERT_NE(GAMECLIENT->FindMatchTask("WaitTask"), nullptr);
    for (const auto& [slot, player] : Actors().m_Players)
        EXPECT_EQ(player->m_nPitchSide, 1 - sides[slot]) << slot;
    for (size_t i = 0; i < homes.size(); ++i) {
        const CGoalKeeper* keeper = CGoalKeeper::Of(Actors().m_Keepers[i]);
        EXPECT_NEAR(keeper->m_HomePosition.x, -homes[i].x, 1e-4f) << i;
        EXPECT_NEAR(keeper->m_Position.x, keeper->m_HomePosition.x, 1e-4f) << i;
    }
    EXPECT_NEAR(keysUp().x, -up.x, 1e-3f) << "the view turns round with the change of ends";
}

}  // namespace

namespace {

// The demo's match items reach their targets on a built stage: the nearest opponent (frozen,
// inked), the other team (slowed), the other team's keeper (its chances fall), a trap behind
// the user on the pitch, the ball, and the user itself; each item leaves the user's hand.
TEST_F(ModeStage, TheMatchItemsReachPlayersKeepersTrapsAndTheBall) {
    Build({0, 1, 0, 1});
    m_pMode->OnCountdownEnd();
    CPlayer* user = Player(0);
    CPlayer* rival = Player(1);
    const struct {
        int32_t item;
        std::function<bool()> reached;
    } cases[] = {
        {6010, [&] { return rival->CountTimedEffect(6010) == 1; }},
        {6011, [&] { return rival->CountTimedEffect(6011) == 1; }},
        {6005, [&] { return rival->CountTimedEffect(6005) == 1 && Player(3)->CountTimedEffect(6005) == 1; }},
        {6012,
         [&] {
             for (CActor* actor : Actors().m_Keepers) {
                 const CGoalKeeper* keeper = CGoalKeeper::Of(actor);
                 if (keeper->m_Side != user->GetTeam() && keeper->SumChanceModifiers(0) < 0) return true;
             }
             return false;
         }},
        {6002, [&] { return Actors().m_pItems->GetCount() > 0; }},
        {6000,
         [&] { return Actors().m_pBall->CountTimedEffect(6000) == 1 && user->CountTimedEffect(6000) == 1; }},
        {6017, [&] { return user->CountTimedEffect(6017) == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        user->ClearHeldItems();
        ASSERT_TRUE(user->TakeItem(CHeldItem{c.item, 3}));
        EXPECT_EQ(user->UseItem(c.item), 0);
        EXPECT_TRUE(c.reached());
        EXPECT_EQ(user->GetHeldItemCount(), 0);
    }
}

}  // namespace
