// The three description files of a map read into the stage data: the map description in its
// fixed order (with the goalkeeper file and the random choices of the map NPCs), the scene
// description and the stage setting file, and how bad files are reported and survived.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Math/OrvoMath.h"
#include "game/match/MatchTestSupport.h"
#include "match/StageData.h"
#include "match/StageFiles.h"

namespace {

using matchtest::MatchWorld;
using matchtest::NextRandom;

// EnterMap files the table entry under this id and MapSetup asks for it, so both must use the same
// value.
constexpr int32_t kMap = 7;
// The files give angles in degrees and the stage keeps radians, so the expected angles are
// multiplied by this.
constexpr float kDeg = OrvoMath::M_DEG2RAD;

// A map entry "stage/" whose settings file is "stage/setting.xml".
void EnterMap(const char* settings = "stage/setting.xml") {
    // Called after the test's MatchWorld is made and before the CStageData, whose constructor
    // reads the files. A second call overwrites the same entry, which one test uses to change the
    // settings path.
    CMapInfo& entry = SYSTEMINFO->m_MapInfoTable[kMap];
    entry.Id = kMap;
    entry.Location = "stage/";
    entry.Settings = settings;
}

// Level 2 without a draw (channel 2), or the override on channel 6.
CStageSetup MapSetup(int32_t level = 2, int32_t gameModeIndex = 0) {
    CStageSetup setup;
    setup.m_MapId = kMap;
    // Channel 2 has the fixed level 2 and channel 6 takes the override, so neither uses the random
    // generator. This leaves the seed to the NPC entries, whose draws some tests count.
    setup.m_ChannelId = level == 2 ? 2 : 6;
    setup.m_LevelOverride = level;
    setup.m_GameModeIndex = gameModeIndex;
    return setup;
}

std::string Scene(const std::string& body) {
    return "<ROOT>\n" + body + "</ROOT>\n";
}

std::string Map(const std::string& body, const std::string& rootAttributes = "") {
    return "<MAP Info=\"stage/scene.xml\" " + rootAttributes + ">\n" + body + "</MAP>\n";
}

TEST(StageFiles, TheMapAndKeeperFilesFollowTheGameModeAndTheLevel) {
    const struct {
        int32_t mode;
        const char* map;
        const char* keeper;
    } cases[] = {
        {MODE_NORMAL, "stage/xml/map_3.xml", "./Resource/goalkeeper/xml/gk_3.xml"},
        {MODE_QUEST, "stage/xml/map_3.xml", "./Resource/goalkeeper/xml/gk_3.xml"},
        {MODE_PRACTICE, "stage/xml/map.xml", "./Resource/goalkeeper/xml/gk.xml"},
        {MODE_MISSION, "stage/xml/map.xml", "./Resource/goalkeeper/xml/gk.xml"},
    };
    for (const auto& c : cases) {
        // The file names depend on the mode the world is made with, so each case gets its own
        // world.
        MatchWorld world(c.mode);
        EnterMap();
        CStageSetup setup = MapSetup(3);
        if (c.mode == MODE_QUEST) setup.m_ChannelId = 9;  // the quest's level, whatever the channel
        CStageData stage(setup);
        // The level is 3 in each case, yet only the normal and the quest mode put it into the
        // names: map_3.xml against map.xml. The keeper file follows the same rule but lies in a
        // fixed folder, not in the map's own.
        EXPECT_EQ(stage.m_Level, 3);
        EXPECT_STREQ(stage.MapFileName().c_str(), c.map) << c.mode;
        EXPECT_STREQ(stage.KeeperFileName(OrvoString("gk")).c_str(), c.keeper) << c.mode;
    }
}

TEST(StageFiles, AMapDescriptionFillsTheStageWithItsKeeperFileAndNpcChoices) {
    MatchWorld world(MODE_NORMAL, 99);
    EnterMap();
    world.Write("stage/scene.xml",
                Scene("<MAP Name=\"arena\" Template=\"layout.ovm\" Atari=\"arena.ovc\"/>\n"));
    // The map asks for the keeper file "gk"; in the normal mode at level 2 that becomes gk_2.xml.
    world.Write("Resource/goalkeeper/xml/gk_2.xml",
                "<GoalKeeper Directory=\"Resource/gk\" Model=\"gk.ovm\"/>");
    // Some entries are there to lose: the item with ratio 0, the first arrow, the second throw
    // power, the player of team 2 and the first filter. The checks below show which of two
    // competing entries wins in each section, and the rule is not the same everywhere.
    world.Write(
        "stage/xml/map_2.xml",
        Map("<Ball Position=\"1 0.2 3\"/>\n"
            "<ItemDropList Distance=\"1.5\"><Item Ratio=\"3\" ID=\"100\"/><Item Ratio=\"0\" ID=\"300\"/>"
            "<Item Ratio=\"1\" ID=\"200\"/></ItemDropList>\n"
            "<GoalGate><Goal Position=\"-20 0 0\" Direction=\"1 0 0\" FirstTeam=\"0\" SecondTeam=\"1\"/>"
            "</GoalGate>\n"
            "<AttackArrow><Arrow Team=\"1\" Time=\"First\" Effect=\"old\" Rotate=\"0 45 0\"/>"
            "<Arrow Team=\"1\" Time=\"First\" Effect=\"arrow\" Rotate=\"10 90 0\" Translate=\"0 1 0\"/>"
            "</AttackArrow>\n"
            "<GoalBox><Home><First Min=\"-1 0 -1\" Max=\"1 2 1\"/></Home>"
            "<Away><Second Min=\"2 0 2\" Max=\"3 3 3\"/></Away></GoalBox>\n"
            "<GoalKeeper HActiveLength=\"3\" KickMaxPower=\"30\">"
            "<ThrowPower Distance=\"5\" MaxPowerPercent=\"40\"/><ThrowPower Distance=\"5\" "
            "MaxPowerPercent=\"90\"/>"
            "<Resource File=\"gk\"/>"
            "<Location Team=\"1\" Texture=\"4\" Name1033=\"Keeper\" Name2052=\"Other\">"
            "<First Value=\"19 0 0\" Angle=\"-90\" ThrowAngleMin=\"10\" DefenceRadius=\"4\"/>"
            "<Second Value=\"-19 0 0\" Angle=\"90\"/></Location></GoalKeeper>\n"
            "<Spectators SettingFile=\"fans.xml\"><Location Value=\"0 0 14\" Angle=\"180\"/></Spectators>\n"
            "<Players>"
            "<Location Team=\"0\" ID=\"a\"><First Value=\"1 0 0\" Angle=\"90\"/></Location>"
            "<Location Team=\"0\" ID=\"b\"><First Value=\"2 0 0\"/></Location>"
            "<Location Team=\"2\" ID=\"c\"><First Value=\"9 0 0\"/></Location>"
            "<Location Team=\"0\" ID=\"a\"><First Value=\"5 0 0\" Angle=\"-90\"/></Location>"
            "</Players>\n"
            "<GoalCeremony value=\"ceremony\"/><GoalEffect value=\"goal\"/>\n"
            "<Filter value=\"00001\"/><Filter value=\"01001, 01002,,\"/>\n"
            "<MapNPC><Npc Name=\"vendor\" Model=\"a.ovm|b.ovm|c.ovm\" Position=\"1 2 3\" "
            "External=\"Vendor\"/>"
            "<Cat Name=\"cat\" Model=\"cat.ovm\"/></MapNPC>\n"
            "<MapTask><Task Name=\"sweep\"/><Job Name=\"rain\"/></MapTask>\n"
            "<BGM File=\"stadium\"/><Material File=\"stage/material.xml\"/>\n",
            "DiffuseColor=\"255 0 51 255\" BGColor=\"0 255 0\" LightDirection=\"90 -45 0\""));
    // Starts from the world's own seed, 99, and is advanced by hand, one draw for each of the two
    // NPC entries.
    uint32_t seed = 99;
    const int32_t first = NextRandom(seed), second = NextRandom(seed);
    CStageData stage(MapSetup());

    EXPECT_STREQ(stage.m_SceneName.c_str(), "arena");
    EXPECT_FLOAT_EQ(stage.m_DiffuseColor.g, 0.0f);
    // Colour parts are divided by 255: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(stage.m_DiffuseColor.b, 0.2f);
    EXPECT_FLOAT_EQ(stage.m_BackgroundColor[1], 1.0f);
    EXPECT_FLOAT_EQ(stage.m_BackgroundColor[3], 0.0f);  // three numbers: alpha 0
    EXPECT_FLOAT_EQ(stage.m_LightAngles[0], 90.0f * kDeg);
    EXPECT_FLOAT_EQ(stage.m_LightAngles[1], -45.0f * kDeg);
    EXPECT_EQ(stage.m_BallStart, OrvoVec3(1, 0.2f, 3));
    // Each id is entered as often as its ratio says, in file order: 100 three times, 300 not at
    // all, 200 once. An even pick from this list therefore follows the ratios.
    EXPECT_EQ(stage.m_DropList, (std::vector<uint32_t>{100, 100, 100, 200}));
    ASSERT_EQ(stage.m_Goals.Num(), 1);
    EXPECT_EQ(stage.m_Goals[0].m_TeamByHalf[OrvoString("Second")], 1);
    // FindOrAdd creates a missing entry with an empty effect, so the check of the name also proves
    // that the arrow was read. Of two arrows for the same team and half the later one wins. The
    // yaw is the middle number of Rotate.
    const LocationInfo& arrow = stage.m_AttackArrows.FindOrAdd(1).FindOrAdd(OrvoString("First"));
    EXPECT_STREQ(arrow.m_Effect.c_str(), "arrow");
    EXPECT_FLOAT_EQ(arrow.m_Yaw, 90.0f * kDeg);
    // A count of 1 shows that the second arrow replaced the first and was not stored beside it.
    EXPECT_EQ(stage.m_AttackArrows.FindOrAdd(1).Num(), 1);
    EXPECT_EQ(stage.m_HomeBoxMax[OrvoString("First")], OrvoVec3(1, 2, 1));
    EXPECT_EQ(stage.m_AwayBoxMin[OrvoString("Second")], OrvoVec3(2, 0, 2));

    ASSERT_EQ(stage.m_KeeperConfigs.Num(), 1);
    ASSERT_EQ(stage.m_KeeperLocations.Num(), 1);
    const CKeeperConfig& keeper = stage.m_KeeperConfigs[0];
    // The name comes from Name1033, not from Name2052. Name, texture and kick power are read from
    // the map, directory and model from the keeper file.
    EXPECT_STREQ(keeper.m_Name.c_str(), "Keeper");
    EXPECT_STREQ(keeper.m_Directory.c_str(), "Resource/gk");
    EXPECT_STREQ(keeper.m_Model.c_str(), "gk.ovm");
    EXPECT_STREQ(stage.m_KeeperDirectory.c_str(), "Resource/gk");
    EXPECT_EQ(keeper.m_Texture, 4);
    EXPECT_FLOAT_EQ(keeper.m_KickMaxPower, 30.0f);
    // The reverse of the arrows: the second entry for distance 5 is ignored and does not overwrite
    // the 40 with 90.
    ASSERT_EQ(keeper.m_ThrowPower.size(), 1u);
    EXPECT_FLOAT_EQ(keeper.m_ThrowPower.at(5.0f), 40.0f);  // the first of a distance counts
    CMapLocation& place = stage.m_KeeperLocations[0];
    EXPECT_EQ(place.GetTeam(), 1);
    // In a half's row of numbers, 0 to 2 are the place, 3 the facing angle, 4 the least throw
    // angle and 9 the defence radius. The angles are converted to radians, the radius stays as
    // written.
    EXPECT_FLOAT_EQ(place.Property(OrvoString("First")).GetFloat(3), -90.0f * kDeg);
    EXPECT_FLOAT_EQ(place.Property(OrvoString("First")).GetFloat(4), 10.0f * kDeg);
    EXPECT_FLOAT_EQ(place.Property(OrvoString("First")).GetFloat(9), 4.0f);

    EXPECT_STREQ(stage.m_SpectatorSettingFile.c_str(), "fans.xml");
    ASSERT_EQ(stage.m_SpectatorLocations.Num(), 1);
    EXPECT_FLOAT_EQ(stage.m_SpectatorLocations[0].GetAngle(), OrvoMath::PI);
    // Spectator places carry no Team attribute, and -1 is what a location holds without one.
    EXPECT_EQ(stage.m_SpectatorLocations[0].GetTeam(), -1);
    // Team 2 is dropped; a repeated id keeps its place with the later values.
    ASSERT_EQ(stage.m_HomePlayers.Num(), 2);
    EXPECT_EQ(stage.m_AwayPlayers.Num(), 0);
    EXPECT_STREQ(stage.m_HomePlayers.At(0).m_Key.c_str(), "a");
    EXPECT_EQ(stage.m_HomePlayers.At(0).m_Value.Property(OrvoString("First")).GetPosition(),
              OrvoVec3(5, 0, 0));
    EXPECT_TRUE(world.Reported("Team 2 is neither 0 nor 1"));

    EXPECT_STREQ(stage.m_GoalCeremony.c_str(), "ceremony");
    EXPECT_STREQ(stage.m_GoalEffect.c_str(), "goal");
    ASSERT_EQ(stage.m_ExcludedItems.Num(), 3);  // the last filter; the empty end is dropped
    // The list is split at the commas and not trimmed, so the blank before 01002 stays part of the
    // item.
    EXPECT_STREQ(stage.m_ExcludedItems[1].c_str(), " 01002");
    // The comparison goes by text, with leading zeros: 1001 finds "01001", but 1002 misses because
    // of the blank in front of its entry. Item 1 stood only in the first filter, which the second
    // one replaced.
    EXPECT_TRUE(stage.IsItemExcluded(1001));
    EXPECT_FALSE(stage.IsItemExcluded(1002));
    EXPECT_FALSE(stage.IsItemExcluded(1));

    // One draw per NPC entry, also for a single alternative, in document order.
    ASSERT_EQ(stage.m_MapNpcs.Num(), 2);
    const char* alternatives[] = {"a.ovm", "b.ovm", "c.ovm"};
    // Three alternatives, so the first draw modulo 3 picks the model.
    EXPECT_STREQ(stage.m_MapNpcs[0].m_Model.c_str(), alternatives[first % 3]);
    EXPECT_STREQ(stage.m_MapNpcs[0].m_External.c_str(), "Vendor");
    EXPECT_FLOAT_EQ(stage.m_MapNpcs[0].m_Position[2], 3.0f);
    EXPECT_STREQ(stage.m_MapNpcs[1].m_Model.c_str(), "cat.ovm");
    (void)second;
    EXPECT_EQ(world.Client().m_nRandomSeed, seed);
    // Children of MapTask and MapNPC are read whatever their element is called: Job counts like
    // Task, and Cat like Npc.
    ASSERT_EQ(stage.m_MapTaskNames.Num(), 2);
    EXPECT_STREQ(stage.m_MapTaskNames[1].c_str(), "rain");
    EXPECT_STREQ(stage.m_BgmFile.c_str(), "stadium");
    EXPECT_STREQ(stage.m_MaterialFile.c_str(), "stage/material.xml");
}

TEST(StageFiles, TransportsApplyWhenTheGameModeDigitIsListed) {
    // Game-mode indexes: 3 has the code 0x1003 (digit 3), 6 0x1005 (5), 1 0x1001 (1), 21 0x6FFF (15).
    const struct {
        const char* modes;  // null: no ModeType attribute
        int32_t index;
        int32_t groups;
    } cases[] = {{"1234", 3, 2}, {"1234", 6, 0}, {"15", 21, 2}, {"1", 21, 0}, {"15", 1, 2}, {nullptr, 3, 0}};
    // The last hex digit of the mode's code is taken as a decimal number and searched for in the
    // ModeType text. Index 21 gives 15, which is found in "15" but not in "1". Index 1 gives 1,
    // which is found in "15" too, because it is part of that text. Without the attribute no
    // transport applies.
    for (const auto& c : cases) {
        MatchWorld world(MODE_PRACTICE);
        EnterMap();
        // The attribute brings its own leading blank, so the element stays well-formed when it is
        // left out.
        const std::string attribute = c.modes != nullptr ? std::string(" ModeType=\"") + c.modes + "\"" : "";
        world.Write("stage/xml/map.xml", Map("<Transports" + attribute +
                                             "><Define><Transport Position=\"1 2\" Rule=\"a\"/></Define>"
                                             "<Define><Transport Position=\"3\" Rule=\"b\"/>"
                                             "<Transport Position=\"4\" Rule=\"c\"/></Define></Transports>"));
        CStageData stage(MapSetup(2, c.index));
        EXPECT_EQ(stage.m_TransportGroups, c.groups) << (c.modes ? c.modes : "none") << " " << c.index;
        // Two Define blocks make two groups, holding one and two transports, 3 together. If the
        // mode is not listed, none of them is stored.
        ASSERT_EQ(stage.m_Transports.Num(), c.groups == 0 ? 0 : 3);
        if (c.groups == 0) continue;
        // Groups count from 0, so the third transport, the last of the second block, is in group
        // 1.
        EXPECT_EQ(stage.m_Transports[2].m_Group, 1);
        EXPECT_STREQ(stage.m_Transports[0].m_Position.c_str(), "1 2");
    }
}

TEST(StageFiles, TheSceneDescriptionReadsItsSectionsByTheirRules) {
    MatchWorld world(MODE_PRACTICE);
    EnterMap();
    world.Write("stage/xml/map.xml", Map(""));
    // The sections mix plain entries with ones that differ in a detail, such as the case of a
    // word, 1 in place of true, a second MAIN or an index out of range, to show how strictly each
    // is read.
    world.Write(
        "stage/scene.xml",
        Scene(
            "<MAP Name=\"a\" Template=\"t.ovm\" Atari=\"c.ovc\" Effect=\"fx\" AtariLevel=\"0x10\"/>\n"
            "<MAIN Hierarchy=\"h\" Name=\"n\" Model=\"m.ovm\"><Model Layer=\"l1\" Projection=\"yes\"/>"
            "<Model Layer=\"l2\" Projection=\"True\"/></MAIN>\n"
            "<MAIN Hierarchy=\"other\"><Model Layer=\"l3\"/></MAIN>\n"
            "<TREE><Node Name=\"m\" ResType=\"RES_MODEL\" Projection=\"1\" Transparent=\"true\" ID=\"0x2\" "
            "BoxMin=\" -1 0\" BoxMax=\"1 1 1\"/><Node Name=\"e\" ResType=\"RES_EFFECT\"/>"
            "<Node Name=\"o\" ResType=\"res_model\"/></TREE>\n"
            "<OBJECT><Resource Name=\"r\" Model=\"r.ovm\" Animation=\"spin\" Projection=\"yes\"/></OBJECT>\n"
            "<EFFECT><Resource Name=\"x\" Effect=\"x.epd\"/></EFFECT>\n"
            "<AreaList><Area id=\"1\" min=\"1 2\" max=\"3 4 5\" home=\"6\" away=\"7\"/>"
            "<Area id=\"2\" min=\"9 9 9\"/><Area id=\"1\" min=\"0 0 0\" max=\"1 1 1\" "
            "home=\"2\"/></AreaList>\n"
            "<CAMERALIST><CAMERA index=\"5\" Pitch=\"1\"/><CAMERA index=\"0x3\" pos=\"1 2 3\" Pitch=\"30\" "
            "Yaw=\"45\" Distance=\"-9\" TranY=\"2\"/></CAMERALIST>\n"));
    CStageData stage(MapSetup());
    EXPECT_STREQ(stage.m_SceneTemplate.c_str(), "t.ovm");
    EXPECT_STREQ(stage.m_CollisionMap.c_str(), "c.ovc");
    EXPECT_STREQ(stage.m_SceneEffect.c_str(), "fx");
    // Whole numbers may be written in hexadecimal: 0x10 is 16. The node id and the camera index
    // below are read the same way.
    EXPECT_EQ(stage.m_SceneMain.m_CollisionLevel, 16);
    // Only the first MAIN counts.
    EXPECT_STREQ(stage.m_SceneMain.m_Hierarchy.c_str(), "h");
    ASSERT_EQ(stage.m_SceneMain.m_Layers.Num(), 2);
    // Both "yes" and "true" switch a flag on, but the spelling must match exactly, as the next
    // layer shows.
    EXPECT_TRUE(stage.m_SceneMain.m_Layers[0].m_Projection);
    EXPECT_FALSE(stage.m_SceneMain.m_Layers[1].m_Projection);  // "True" is not true
    ASSERT_EQ(stage.m_SceneMain.m_Nodes.Num(), 3);
    const CSceneNodeInfo& node = stage.m_SceneMain.m_Nodes[0];
    EXPECT_EQ(node.m_ResType, CSceneNodeInfo::RES_MODEL);
    EXPECT_FALSE(node.m_Projection);  // "1" is not true
    EXPECT_TRUE(node.m_Transparent);
    EXPECT_EQ(node.m_Id, 2);
    EXPECT_STREQ(node.m_BoxMin.c_str(), " -1 0");  // kept as written
    EXPECT_EQ(stage.m_SceneMain.m_Nodes[1].m_ResType, CSceneNodeInfo::RES_EFFECT);
    // The type names are case-sensitive as well. One that does not match becomes RES_OTHER and the
    // node is kept.
    EXPECT_EQ(stage.m_SceneMain.m_Nodes[2].m_ResType, CSceneNodeInfo::RES_OTHER);
    ASSERT_EQ(stage.m_SceneMain.m_Objects.Num(), 1);
    EXPECT_STREQ(stage.m_SceneMain.m_Objects[0].m_Animation.c_str(), "spin");
    ASSERT_EQ(stage.m_SceneMain.m_Effects.Num(), 1);
    // A later area of the same id overwrites; one outside 0 and 1 is reported and skipped.
    EXPECT_EQ(stage.m_GoalAreas[1].GetMax(), OrvoVec3(1, 1, 1));
    // The later area replaces the entry as a whole. It gives no away value, so that becomes 0 and
    // the 7 of the first area does not show through.
    EXPECT_EQ(stage.m_GoalAreaPresets[1][0], 2);
    EXPECT_EQ(stage.m_GoalAreaPresets[1][1], 0);
    EXPECT_TRUE(world.Reported("stage/scene.xml:"));
    EXPECT_TRUE(world.Reported("id 2 lies outside 0 to 1"));
    // Index 5 is skipped; 0x3 fills preset 3 as written.
    EXPECT_FALSE(stage.m_CameraPresets[4].m_Defined);
    ASSERT_TRUE(stage.m_CameraPresets[3].m_Defined);
    EXPECT_FLOAT_EQ(stage.m_CameraPresets[3].m_Pitch, 30.0f);
    // The height comes from the TranY attribute.
    EXPECT_FLOAT_EQ(stage.m_CameraPresets[3].m_Height, 2.0f);
    EXPECT_EQ(stage.m_CameraPresets[3].m_Position, OrvoVec3(1, 2, 3));
}

TEST(StageFiles, AVectorOfTwoNumbersAndASceneOfOnlyItsHeaderKeepTheDefaults) {
    MatchWorld world(MODE_PRACTICE);
    EnterMap();
    world.Write("stage/xml/map.xml", Map(""));
    world.Write("stage/scene.xml",
                Scene("<MAP Name=\"bare\"/><AreaList><Area id=\"0\" min=\"4 5\"/></AreaList>"));
    CStageData stage(MapSetup());
    EXPECT_STREQ(stage.m_SceneName.c_str(), "bare");
    // A missing third number counts as 0, so "4 5" becomes (4, 5, 0).
    EXPECT_EQ(stage.m_GoalAreas[0].GetMin(), OrvoVec3(4, 5, 0));
    EXPECT_EQ(stage.m_SceneMain.m_Nodes.Num(), 0);
    EXPECT_EQ(stage.m_SceneMain.m_Layers.Num(), 0);
    for (const CCameraPreset& preset : stage.m_CameraPresets) EXPECT_FALSE(preset.m_Defined);
    // Nothing in these two files sets this value or the next, so they show what a stage starts
    // with.
    EXPECT_EQ(stage.m_CameraExtentA, 22);
    EXPECT_FLOAT_EQ(stage.m_GoalHalfWidth, 2.0f);
}

// Writes a settings file with a value for each known key, its index plus 1, so a value tells which
// key it came from: the second key gets 2. The extra elements go in front because the first
// element of a name counts; behind the generated ones they would have no effect.
std::string Settings(const std::string& extra) {
    std::string xml = "<Setting>\n" + extra;
    for (int key = 0; key < kStageSettingCount; ++key)
        xml += std::string("<") + StageData_SettingKeys()[key].key + " value=\"" + std::to_string(key + 1) +
               "\"/>\n";
    return xml + "</Setting>\n";
}

TEST(StageFiles, TheStageSettingFileReplacesItsParametersAndKeepsThemAfterTheStage) {
    MatchWorld world(MODE_PRACTICE);
    EnterMap();
    world.Write("stage/xml/map.xml", Map(""));
    world.Write("stage/setting.xml", Settings("<Gravity value=\"36\"/><CameraTopDuration value=\"2.9\"/>"
                                              "<KickPowerMax value=\"12abc\"/><BallWeight value=\"abc\"/>"));
    {
        // This stage is gone at the end of the block, while SETTINGS must still hold what its file
        // said.
        CStageData stage(MapSetup());
        // Gravity is stored divided by 3600, which is 60 times 60: 36 / 3600 = 0.01. The 3600 in
        // the second file gives 1 in the same way.
        EXPECT_FLOAT_EQ(stage.m_StageSettings[0], 0.01f);
        EXPECT_FLOAT_EQ(stage.m_StageSettings[10], 2.9f);
    }
    EXPECT_FLOAT_EQ(SETTINGS->gravity, 0.01f);
    // The stage itself holds 2.9, but this setting is an unsigned integer, so the fraction is cut
    // off.
    EXPECT_EQ(SETTINGS->cameraTopDuration, 2u);
    // Reading stops at the first character that does not belong to a number, so "12abc" counts as
    // 12. The "abc" of the weight has no number to begin with and is refused.
    EXPECT_FLOAT_EQ(SETTINGS->KickPowerMax, 12.0f);
    // A value without digits is not a weight: reported, and the ball keeps the one it had.
    EXPECT_FLOAT_EQ(SETTINGS->ballWeight, 5.0f);
    EXPECT_TRUE(world.Reported("BallWeight: value \"abc\" is not a usable number; ballWeight stays as it is"))
        << world.ReportText();
    EXPECT_FLOAT_EQ(SETTINGS->cameraDistance, 2.0f);  // the second key, first written
    EXPECT_FLOAT_EQ(SETTINGS->rResistence, 38.0f);
    // The next file does not mention this key, so the value is remembered here to show that it
    // outlives the second stage.
    const float speedStep = SETTINGS->PlayerSpeedupRate;

    // The next map's file replaces them all again; a negative duration truncates toward zero and
    // a missing key keeps what SETTINGS holds, with a report naming the file.
    std::string other = "<Setting><CameraTopDuration value=\"-2.9\"/><Gravity value=\"3600\"/></Setting>";
    world.Write("stage/setting.xml", other);
    // Without this, a report left by the first stage could satisfy the check at the end.
    world.ClearReports();
    CStageData stage(MapSetup());
    // -2.9 is cut to -2, which wraps round to 4294967294 in the unsigned setting.
    EXPECT_EQ(SETTINGS->cameraTopDuration, uint32_t(-2));
    EXPECT_FLOAT_EQ(SETTINGS->gravity, 1.0f);
    EXPECT_FLOAT_EQ(SETTINGS->PlayerSpeedupRate, speedStep);
    EXPECT_TRUE(world.Reported("stage/setting.xml:1: Setting: has no PlayerSpeedupRate value"));
}

TEST(StageFiles, ValuesBeyondTheirRangeAndAMissingSettingFileLeaveTheSettingsSound) {
    MatchWorld world(MODE_PRACTICE);
    EnterMap("stage/none.xml");
    world.Write("stage/xml/map.xml", Map(""));
    // Read before a stage exists, to be compared after a settings file that cannot be opened.
    const float distance = SETTINGS->cameraDistance;
    {
        CStageData stage(MapSetup());
        EXPECT_FLOAT_EQ(SETTINGS->cameraDistance, distance);
        EXPECT_TRUE(world.Reported("stage/none.xml"));
    }
    // A value that is not a number, or none the stage can use, leaves its setting as it was.
    EnterMap();
    // 1e40 is written correctly but is too large for a float, which ends near 3.4e38. CameraPitch
    // follows the two bad lines to show that reading goes on after them.
    world.Write("stage/setting.xml",
                "<Setting>\n<CameraTopDuration value=\"1e40\"/>\n<Gravity value=\"nan\"/>\n"
                "<CameraPitch value=\"31\"/>\n</Setting>");
    // The baseline for the two refused values, taken after the first stage and before the second,
    // so that only the second file could change them.
    const uint32_t duration = SETTINGS->cameraTopDuration;
    const float gravity = SETTINGS->gravity;
    CStageData stage(MapSetup());
    EXPECT_EQ(SETTINGS->cameraTopDuration, duration);
    EXPECT_EQ(SETTINGS->gravity, gravity);
    EXPECT_FLOAT_EQ(SETTINGS->cameraPitch, 31.0f);
    EXPECT_TRUE(
        world.Reported("stage/setting.xml:2: CameraTopDuration: value \"1e40\" is not a usable number"))
        << world.ReportText();
    EXPECT_TRUE(world.Reported("stage/setting.xml:3: Gravity: value \"nan\" is not a usable number"));
}

// Positions and numbers far beyond any pitch, or not numbers at all, are damaged values: each is
// reported with its file and element and taken as 0, so no actor starts out of the world (a
// goal is left out instead).
TEST(StageFiles, PositionsAndNumbersBeyondAnyPitchAreReportedAndTakenAsZero) {
    MatchWorld world(MODE_PRACTICE);
    EnterMap();
    world.Write("stage/xml/map.xml",
                Map("<Ball Position=\"999999999 0 0\"/>\n<GoalGate>\n"
                    "<Goal Position=\"-20 nan 0\" Direction=\"1 0 0\" FirstTeam=\"0\" SecondTeam=\"1\"/>\n"
                    "<Goal Position=\"20 0 0\" Direction=\"-1 0 0\" FirstTeam=\"1\" SecondTeam=\"0\"/>\n"
                    "</GoalGate>\n<ItemDropList Distance=\"inf\"/>\n"));
    CStageData stage(MapSetup());
    EXPECT_TRUE(world.Reported("stage/xml/map.xml:2: Ball: Position \"999999999 0 0\" is not a usable point"))
        << world.ReportText();
    EXPECT_EQ(stage.m_BallStart.x, 0.0f);
    // A goal on the centre spot would take the kick-off's ball: it is left out.
    ASSERT_EQ(stage.m_Goals.Num(), 1);
    EXPECT_TRUE(world.Reported(
        "stage/xml/map.xml:4: Goal: Position \"-20 nan 0\" is not a usable point; the goal is left out"));
    // The damaged goal leaves no gap, so the good one, second in the file, has index 0.
    EXPECT_EQ(stage.m_Goals[0].m_Position.x, 20.0f);
    EXPECT_TRUE(world.Reported("ItemDropList: Distance \"inf\" is not a usable number"));
    EXPECT_EQ(stage.m_DropDistance, 0.0f);
}

// Damaged values and missing sections of a map: each is reported with its file, line and
// element, and the stage takes the safe value (the default of a missing value, or white light).
TEST(StageFiles, DamagedValuesAndMissingSectionsAreReportedWithTheirLine) {
    const std::string places =
        "<Players>\n<Location Team=\"0\" ID=\"a\"><First Value=\"1 0 0\"/></Location>\n"
        "<Location Team=\"1\" ID=\"b\"><First Value=\"-1 0 0\"/></Location>\n</Players>\n";
    const std::string keeper =
        "<GoalKeeper><Resource File=\"gk\"/>\n<Location Team=\"0\"><First Value=\"-19 0 0\"/></Location>\n"
        "</GoalKeeper>\n";
    const struct {
        const char* what;
        std::string body, root;
        const char* report;
        // Tests the value the stage took in place of the damaged one. It is null where the report
        // is the whole result, and the loop then skips it.
        std::function<bool(const CStageData&)> safe;
    } cases[] = {
        {"a position that is no number", "<Ball Position=\"abc\"/>\n" + places + keeper, "",
         "stage/xml/map.xml:2: Ball: Position \"abc\" is not a usable point; (0, 0, 0) is taken",
         [](const CStageData& s) { return s.m_BallStart == OrvoVec3(0, 0, 0); }},
        {"a place and an angle that are no numbers",
         "<Players>\n<Location Team=\"0\" ID=\"a\"><First Value=\"abc 0 1\" Angle=\"x\"/></Location>\n"
         "<Location Team=\"1\" ID=\"b\"/>\n</Players>\n" +
             keeper,
         "", "stage/xml/map.xml:3: First: Value \"abc 0 1\" is not a usable point",
         [](const CStageData& s) {
             // Property can add an entry and so needs a location that may change. The stage is
             // const here, hence the copy.
             CMapLocation place = s.m_HomePlayers.At(0).m_Value;
             return place.Property(OrvoString("First")).GetPosition() == OrvoVec3(0, 0, 0);
         }},
        {"an angle that is no number",
         "<Players>\n<Location Team=\"0\" ID=\"a\"><First Value=\"1 0 1\" Angle=\"x\"/></Location>\n"
         "<Location Team=\"1\" ID=\"b\"/>\n</Players>\n" +
             keeper,
         "", "stage/xml/map.xml:3: First: Angle \"x\" is not a usable number; 0 is taken", nullptr},
        {"a light that is no colour", places + keeper,
         "DiffuseColor=\"abc\" AmbientLight=\"255 255 300 255\"",
         "stage/xml/map.xml:1: MAP: DiffuseColor \"abc\" is not a colour of four numbers from 0 to 255; "
         "white is taken",
         [](const CStageData& s) { return s.m_DiffuseColor.r == 1.0f && s.m_AmbientColor.b == 1.0f; }},
        {"a team that is no number",
         "<Players>\n<Location Team=\"away\" ID=\"a\"/>\n<Location Team=\"1\" ID=\"b\"/>\n</Players>\n" +
             keeper,
         "", "stage/xml/map.xml:3: Location: Team \"away\" is not a number; 0 is taken",
         [](const CStageData& s) { return s.m_HomePlayers.Num() == 1 && s.m_AwayPlayers.Num() == 1; }},
        {"no players", keeper, "", "stage/xml/map.xml:1: MAP: has no Players; no player has a start place",
         [](const CStageData& s) { return s.m_HomePlayers.Num() == 0; }},
        {"no player of a team", "<Players>\n<Location Team=\"0\" ID=\"a\"/>\n</Players>\n" + keeper, "",
         "stage/xml/map.xml:2: Players: has no Location of team 1; its players have no start place", nullptr},
        {"no goalkeeper", places, "",
         "stage/xml/map.xml:1: MAP: has no GoalKeeper; the stage has no goalkeeper",
         [](const CStageData& s) { return s.m_KeeperLocations.Num() == 0; }},
        {"a goalkeeper section without places", places + "<GoalKeeper HActiveLength=\"3\"/>\n", "",
         "stage/xml/map.xml:6: GoalKeeper: has no Location; the stage has no goalkeeper", nullptr},
        {"a goalkeeper file that is missing", places + keeper, "",
         "./Resource/goalkeeper/xml/gk.xml: cannot be read (missing, or not well-formed XML); the "
         "goalkeepers "
         "have no model",
         [](const CStageData& s) {
             // The goalkeeper keeps his entry when the file is missing and only lacks a model
             // name, so code that uses the model must expect an empty one.
             return s.m_KeeperConfigs.Num() == 1 && s.m_KeeperConfigs[0].m_Model.IsEmpty();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reports belong to the world, so a new one in each pass keeps a case from being
        // satisfied by the report of another.
        MatchWorld world(MODE_PRACTICE);
        EnterMap();
        world.Write("stage/xml/map.xml", Map(c.body, c.root));
        // The scene and the settings are complete, which leaves the map as the place of the
        // damage. The keeper file is not written in any case, and the last case checks for exactly
        // that report.
        world.Write("stage/scene.xml",
                    Scene("<MAP Name=\"arena\" Template=\"layout.ovm\" Atari=\"a.ovc\"/>\n"));
        world.Write("stage/setting.xml", Settings(""));
        CStageData stage(MapSetup());
        EXPECT_TRUE(world.Reported(c.report)) << world.ReportText();
        if (c.safe) {
            EXPECT_TRUE(c.safe(stage));
        }
    }
}

// Stage settings with which the ball or the players could not move keep what SETTINGS holds.
TEST(StageFiles, SettingsThatWouldStopTheBallOrThePlayersKeepTheirValues) {
    const struct {
        const char* element;
        const char* report;
    } cases[] = {
        {"<Gravity value=\"abc\"/>", "Gravity: value \"abc\" is not a usable number; gravity stays as it is"},
        {"<Gravity value=\"-9.8\"/>",
         "Gravity: value \"-9.8\" lies outside 0.1 to 100000; gravity stays as it is"},
        {"<Gravity value=\"0\"/>", "Gravity: value \"0\" lies outside"},
        {"<Gravity value=\"\"/>", "Gravity: value \"\" is not a usable number"},
        {"<BallWeight value=\"0\"/>", "BallWeight: value \"0\" lies outside"},
        {"<AirFriction value=\"1\"/>", "AirFriction: value \"1\" lies outside 0 to 0.99"},
        {"<KickPowerMax value=\"-50\"/>", "KickPowerMax: value \"-50\" lies outside"},
        {"<PlayerLowSpeed value=\"0\"/>", "PlayerLowSpeed: value \"0\" lies outside"},
    };
    // The limits apply to the number in the file, before gravity is divided by 3600: 36 is
    // accepted in another test although it is stored as 0.01, below the 0.1 of the message. Text
    // without a number, the empty one included, is called unusable, while a number out of range is
    // reported with its limits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        MatchWorld world(MODE_PRACTICE);
        EnterMap();
        world.Write("stage/xml/map.xml", Map(""));
        // All five are read before the stage is built and compared afterwards, so each case also
        // shows that a refused element did not disturb the other four.
        const float gravity = SETTINGS->gravity, weight = SETTINGS->ballWeight,
                    friction = SETTINGS->airFriction, power = SETTINGS->KickPowerMax,
                    speed = SETTINGS->PlayerLowSpeed;
        world.Write("stage/setting.xml", "<Setting>\n" + std::string(c.element) + "\n</Setting>\n");
        CStageData stage(MapSetup());
        EXPECT_TRUE(world.Reported(std::string("stage/setting.xml:2: ") + c.report)) << world.ReportText();
        EXPECT_EQ(SETTINGS->gravity, gravity);
        EXPECT_EQ(SETTINGS->ballWeight, weight);
        EXPECT_EQ(SETTINGS->airFriction, friction);
        EXPECT_EQ(SETTINGS->KickPowerMax, power);
        EXPECT_EQ(SETTINGS->PlayerLowSpeed, speed);
    }
}

TEST(StageFiles, BadEntriesAreReportedWithTheirFileAndLineAndTheRestIsRead) {
    MatchWorld world(MODE_PRACTICE);
    EnterMap();
    world.Write(
        "stage/xml/map.xml",
        Map("<AttackArrow>\n<Arrow Time=\"First\" Effect=\"lost\"/>\n<Arrow Team=\"0\" Effect=\"kept\"/>\n"
            "</AttackArrow>\n<MapNPC>\n<Npc Name=\"ghost\" Model=\"|\"/>\n<Npc Name=\"real\" "
            "Model=\"r.ovm\"/>\n"
            "</MapNPC>\n<ItemDropList><Item Ratio=\"2000000000\" ID=\"1\"/><Item Ratio=\"2\" ID=\"5\"/>"
            "</ItemDropList>\n<GoalKeeper><ThrowPower Distance=\"nan\" "
            "MaxPowerPercent=\"1\"/></GoalKeeper>\n"));
    // Read before the stage is made, because building it advances the shared seed.
    const uint32_t seed = world.Client().m_nRandomSeed;
    CStageData stage(MapSetup());
    EXPECT_TRUE(world.Reported("stage/xml/map.xml:3: Arrow: has no Team; skipped")) << world.ReportText();
    // A missing Team drops an arrow, a missing Time does not.
    EXPECT_EQ(stage.m_AttackArrows.FindOrAdd(0).FindOrAdd(OrvoString("")).m_Effect, OrvoString("kept"));
    // The report has a star in place of the element name, as NPC entries may have various names. A
    // Model that is just the separator offers nothing to choose from and counts as missing.
    EXPECT_TRUE(world.Reported("stage/xml/map.xml:7: *: has no Model; skipped"));
    ASSERT_EQ(stage.m_MapNpcs.Num(), 1);
    uint32_t expected = seed;
    NextRandom(expected);  // the skipped entry draws nothing
    EXPECT_EQ(world.Client().m_nRandomSeed, expected);
    // The ratio is refused before the list grows: two billion ids of four bytes would take about 8
    // GB. The item after it is still entered, twice as its ratio says.
    EXPECT_TRUE(world.Reported("Ratio 2000000000 would make the drop list longer"));
    EXPECT_EQ(stage.m_DropList, (std::vector<uint32_t>{5, 5}));
    // A nan is not equal even to itself, so a throw power filed under that distance could not be
    // looked up again.
    EXPECT_TRUE(world.Reported("Distance is not a number"));
}

TEST(StageFiles, AFileThatDoesNotParseOrHasAnotherRootLeavesTheStageEmpty) {
    // A file that is not read leaves the stage's white light; a read one without the
    // attribute gives the colour's default, 0.
    const struct {
        // Written to the file as it stands and not through Map, because in these cases the root
        // itself is the damaged part.
        const char* map;
        const char* report;
        float diffuse;
    } cases[] = {{"<MAP Info=\"stage/scene.xml\"><Ball", "fail to parse XML file[stage/xml/map.xml]", 1.0f},
                 {"<NOTMAP Info=\"stage/scene.xml\"/>", "the root element is not MAP", 1.0f},
                 {"<MAP><Ball Position=\"1 1 1\"/></MAP>", "names no scene description", 0.0f}};
    for (const auto& c : cases) {
        MatchWorld world(MODE_PRACTICE);
        EnterMap();
        world.Write("stage/xml/map.xml", c.map);
        // This scene file is well-formed and in its usual place. Its name must not turn up in the
        // stage, which shows that a scene is read only when a usable map names it.
        world.Write("stage/scene.xml", Scene("<MAP Name=\"never\"/>"));
        CStageData stage(MapSetup());
        EXPECT_TRUE(world.Reported(c.report)) << c.map << "\n" << world.ReportText();
        EXPECT_TRUE(stage.m_SceneName.IsEmpty());
        // The stage must stay usable as an object after such a file: its tables are empty and can
        // still be asked for their size.
        EXPECT_EQ(stage.m_Goals.Num(), 0);
        EXPECT_FLOAT_EQ(stage.m_DiffuseColor.r, c.diffuse);
    }
}

}  // namespace
