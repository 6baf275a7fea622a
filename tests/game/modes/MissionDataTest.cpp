// The mission documents as files: processes with their children and defaults, completion rules,
// the mission script, the mission tables, and damaged documents refused whole; the demo's
// missions read back through the same readers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "demo/DemoData.h"
#include "kernel/parsexml.h"
#include "match/MissionTable.h"
#include "modes/MissionData.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"
#include "xdbwriter/XdbWriter.h"

namespace {

// Each test writes a short XML text to a file in a temporary folder, hands its path to one of the
// loaders and compares the filled map, vector or table with values worked out by hand. Pack
// reading is off at the start of every test, so a path means a plain file; one test turns it on
// for its pack passes and off again after each load. Reports are captured along the way, so a
// refusal can be checked for what it tells as well as for its false result. The last test goes
// from the demo's mission table, by each mission's name, to that mission's three documents.
constexpr float kRad = 3.14159265f / 180.0f;

class MissionFiles : public ::testing::Test {
protected:
    // The switch is set through a free function and does not belong to the fixture, so it is put
    // back to files here whatever ran before.
    void SetUp() override { ORVO_SetLoadXmlFromPack(false); }
    // Every call writes to the same name, so a document has to be loaded before the next one is
    // written. The path returned is what the loaders are given.
    std::string Write(const std::string& xml) { return m_Dir.Write("doc.xml", xml); }

    orvotest::TempFolder m_Dir;
    orvotest::ReportCapture m_Reports;
};

// The first process fills nearly every attribute and has one child of each kind, the second gives
// little more than its flags, and the third repeats id 4 to show which of two records wins.
constexpr char kProcesses[] = R"(<ProcessInfo>
  <Process ID="4" Name="first" CameraType="11" TimeEnable="1" StatVisible="0" PlayerPos="1 2 3"
           PlayerRotateAngle="90" BallPos="0 0.5 0" ControlType="2" CoachPos="4 0 4" CoachGuider="1">
    <Object ID="9" Name="cone" RotateAngle="1.5" Score="2" Visible="1" Update="0" IndicatorVisible="0"/>
    <Effect ID="1" Name="glow" Translate="1 1 1" RotateAngle="180"/>
    <Atari ID="3" SurfaceName="walls" Score="5"/>
    <NPC ID="7" Name="Helper" Group="Man" Angles="45" Guider="true" GetBallType="2" DefaultAnim=""/>
    <AIPlayer ID="2" Group="Grandfa" ScriptFile="" KickPower="0" PassPower="12"/>
    <GoalKeeper ID="1" Name="0" ResourceFile="keeper" Team="1"/>
    <PlayInfo SkillType="1" X_Slot="1001"/>
  </Process>
  <Process ID="5" CameraType="18" TimeEnable="0" StatVisible="1" ControlType="0" CoachGuider="0">
    <PlayInfo SkillType="1"/>
    <PlayInfo SkillType="1"/>
  </Process>
  <Process ID="4" Name="second of the id" CameraType="1" TimeEnable="0" StatVisible="0" ControlType="0" CoachGuider="0"/>
</ProcessInfo>)";

TEST_F(MissionFiles, ProcessesTakeTheirAttributesChildrenAndDefaults) {
    MissionProcessMap processes;
    ASSERT_TRUE(MissionData_LoadProcesses(Write(kProcesses).c_str(), processes));
    // Three Process elements but two ids. The repeated id is dropped and the load still succeeds,
    // whereas the mission table answers false to a repeated id.
    ASSERT_EQ(processes.size(), 2u);
    const MissionProcessInfo& p = processes.at(4);
    EXPECT_STREQ(p.Name.c_str(), "first");  // the earlier record of an id stays
    EXPECT_EQ(p.CameraType, 11);
    // HasBall has no attribute of its own in the document: process 4 has a BallPos and gets true,
    // process 5 has none and gets false.
    EXPECT_TRUE(p.TimeEnable && !p.StatVisible && p.HasBall && p.CoachGuider);
    EXPECT_FLOAT_EQ(p.PlayerRotateAngle, 90.0f * kRad);
    EXPECT_FLOAT_EQ(p.PlayerPos.z, 3.0f);
    // Neither this nor GoalLayer is written in the document, so both values are defaults.
    EXPECT_EQ(p.PlayerItemSlotMax, 3);
    EXPECT_EQ(p.GoalLayer, -1);
    const MissionObjectInfo& cone = p.Objects.at(9);
    EXPECT_TRUE(cone.Visible && !cone.Update && !cone.IndicatorVisible);
    EXPECT_FLOAT_EQ(cone.RotateAngle, 1.5f);  // kept as written
    // Degrees become radians here, 180 giving about 3.1416, unlike the object's angle above.
    // Effects and Ataris are reached by their place in the list, so the effect with ID 1 is at 0;
    // objects, NPCs, AI players and goalkeepers are reached by ID.
    EXPECT_FLOAT_EQ(p.Effects.at(0).RotateAngle, 180.0f * kRad);
    EXPECT_STREQ(p.Ataris.at(0).SurfaceName.c_str(), "walls");
    const MissionNpcInfo& npc = p.Npcs.at(7);
    EXPECT_TRUE(npc.Name == u"Helper");
    // Written as "true" in the document, where the other flags use 1 and 0; both spellings are
    // read.
    EXPECT_TRUE(npc.Guider);
    EXPECT_EQ(npc.GetBallType, 2);
    EXPECT_STREQ(npc.DefaultAnim.c_str(), "breathing");  // an empty text is not given
    const MissionAIPlayerInfo& ai = p.AIPlayers.at(2);
    // The document gives no style, so 1001 is the default.
    EXPECT_EQ(ai.AIStyle, 1001);
    EXPECT_FLOAT_EQ(ai.Play.Values[0], 12.0f);
    EXPECT_FLOAT_EQ(ai.Play.Values[2], 0.0f);
    EXPECT_EQ(p.GoalKeepers.at(1).Team, 1);
    EXPECT_TRUE(p.HasPlayInfo);
    EXPECT_EQ(p.PlayInfo.X_Slot, 1001);
    const MissionProcessInfo& q = processes.at(5);
    EXPECT_EQ(q.CameraType, kMissionNoCamera);  // 18 or more selects no camera
    EXPECT_FALSE(q.HasPlayInfo);                // two PlayInfo elements: neither
    EXPECT_FALSE(q.HasBall);
}

TEST_F(MissionFiles, CompletionRulesKeepTheirListsInOrder) {
    MissionCompletionMap rules;
    ASSERT_TRUE(MissionData_LoadCompletions(
        Write(R"(<MissionProcess><ProcessComplete ID="0" SuccessPriority="1" GetItemScore="2"
                 UseItem="6001_2;0_3" UseAction="1001_1" ActorType="1" Attribute="3_0.5"
                 CollisionObjectType="1" CollisionOrder="1" CollisionScore="2" CollisionObjects=";;1;;2;"
                 FailActorType="2" FailObjectType="2" FailScore="3" FailObjects="1"/></MissionProcess>)")
            .c_str(),
        rules));
    const MissionProcessComplete& c = rules.at(0);
    ASSERT_EQ(c.UseItem.size(), 2u);
    // The text puts the id first and the pair puts the count first: "6001_2" becomes (2, 6001) and
    // "0_3" becomes (3, 0).
    EXPECT_EQ(c.UseItem[0], MissionCountId(2, 6001));  // (count, id)
    EXPECT_EQ(c.UseItem[1], MissionCountId(3, 0));
    // Written as ";;1;;2;": empty pieces between separators are skipped and do not turn into
    // zeros.
    EXPECT_EQ(c.Collision.Ids, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(c.Collision.Order);
    // From "3_0.5". The part after the underscore stays second here, with no swap as in UseItem.
    EXPECT_FLOAT_EQ(c.Collision.Attributes.at(0).second, 0.5f);
    EXPECT_EQ(c.Fail.Score, 3);
    // The document sets an order for the collision rule alone, so this is the default.
    EXPECT_FALSE(c.Fail.Order);
}

TEST_F(MissionFiles, DamagedDocumentsAreRefusedWhole) {
    // The flag picks the loader. The cases are a document cut off, a wrong root, a process without
    // an id, a child object without an id, a UseItem entry without its count, a rule lacking most
    // of its attributes, and an empty file.
    const struct {
        const char* xml;
        bool completion;
    } cases[] = {
        {"<ProcessInfo><Process ID=\"1\"", false},
        {"<Other/>", false},
        {"<ProcessInfo><Process Name=\"no id\" CameraType=\"1\" TimeEnable=\"0\" StatVisible=\"0\" "
         "ControlType=\"0\" "
         "CoachGuider=\"0\"/></ProcessInfo>",
         false},
        {"<ProcessInfo><Process ID=\"1\" CameraType=\"1\" TimeEnable=\"0\" StatVisible=\"0\" "
         "ControlType=\"0\" "
         "CoachGuider=\"0\"><Object Name=\"no id\" RotateAngle=\"0\" Visible=\"1\" IndicatorVisible=\"1\"/>"
         "</Process></ProcessInfo>",
         false},
        {"<MissionProcess><ProcessComplete ID=\"1\" SuccessPriority=\"1\" UseItem=\"6001\" ActorType=\"1\" "
         "CollisionObjectType=\"1\" CollisionOrder=\"0\" FailActorType=\"1\" "
         "FailObjectType=\"1\"/></MissionProcess>",
         true},
        {"<MissionProcess><ProcessComplete ID=\"1\" SuccessPriority=\"1\"/></MissionProcess>", true},
        {"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        MissionProcessMap processes;
        // Both maps start with one entry under an id that no case uses. A loader that cleared its
        // map before failing would leave 0 entries, and one that stored a record before meeting
        // the damage could leave 2.
        processes[99].Name = "kept";
        MissionCompletionMap rules;
        rules[99].GetItemScore = 7;
        const std::string path = Write(c.xml);
        // All cases share one path, so a report left from the case before would satisfy the check
        // at the end of this one.
        m_Reports.Clear();
        if (c.completion)
            EXPECT_FALSE(MissionData_LoadCompletions(path.c_str(), rules));
        else
            EXPECT_FALSE(MissionData_LoadProcesses(path.c_str(), processes));
        EXPECT_EQ(processes.size(), 1u);
        EXPECT_EQ(rules.size(), 1u);
        EXPECT_TRUE(m_Reports.Contains(path)) << m_Reports.Text();
    }
}

TEST_F(MissionFiles, TheScriptKeepsEveryCommandInItsPlace) {
    std::vector<MissionScriptCommand> script;
    ASSERT_TRUE(MissionScript_Load(Write(R"(<scripts>
      <script command="MISSIONBEGIN" parameter=""/>
      <script command="PROCESSESBEGIN" parameter="3"/>
      <script command="INITPROCESS" parameter="0x10"/>
      <script command="STARTGUIDE" parameter="Coach"/>
      <script command="WHILE" parameter="FLAG_PROCESSOVER"/>
      <script command="WHILE" parameter="FLAG_GUIDEOVER"/>
      <script command="STARTRESULT" parameter="5"/>
    </scripts>)")
                                       .c_str(),
                                   script));
    // An empty parameter gives 0, "0x10" is read as hexadecimal and gives 16, a WHILE's flag name
    // becomes its constant, and a word such as "Coach" gives 0 while the word itself is kept in
    // Text.
    const struct {
        int32_t kind, parameter;
    } expected[] = {{MISSIONCMD_MISSIONBEGIN, 0},
                    {MISSIONCMD_PROCESSESBEGIN, 3},
                    {MISSIONCMD_INITPROCESS, 16},
                    {MISSIONCMD_STARTGUIDE, 0},
                    {MISSIONCMD_WHILE, MISSIONFLAG_PROCESSOVER},
                    {MISSIONCMD_WHILE, MISSIONFLAG_GUIDEOVER},
                    {MISSIONCMD_STARTRESULT, 5}};
    ASSERT_EQ(script.size(), std::size(expected));
    for (size_t i = 0; i < script.size(); ++i) {
        EXPECT_EQ(script[i].Kind, expected[i].kind) << i;
        EXPECT_EQ(script[i].Parameter, expected[i].parameter) << i;
        EXPECT_EQ(script[i].Spare, -1);
    }
    EXPECT_TRUE(script[3].Text == u"Coach");
    // The vector still holds the seven commands of the first load, and a failed load must leave
    // them there.
    EXPECT_FALSE(MissionScript_Load(Write("<scripts>").c_str(), script));
    EXPECT_EQ(script.size(), std::size(expected));
}

// A command or a WHILE's flag the script language lacks would leave the mission waiting for what
// never comes (a misspelt result step: no result; a misspelt flag: a wait that ends the mission
// at once): the script is refused, naming its file, the element and its line (a pack keeps no
// lines, so there the element alone), and nothing of it is kept.
TEST_F(MissionFiles, AnUnknownCommandOrFlagRefusesTheScriptNamingItsElement) {
    const struct {
        const char* line;
        const char* report;
    } cases[] = {
        {R"(<script command="STARTRESLT" parameter="5"/>)",
         "<script> 2: attribute \"command\" \"STARTRESLT\" is no command of a mission script"},
        {R"(<script command="WHILE" parameter="FLAG_PROCESOVER"/>)",
         "<script> 2: attribute \"parameter\" \"FLAG_PROCESOVER\" is no flag a WHILE waits for"},
    };
    const std::string name = "Resource/map/mission/script/m/m.xml";
    for (const bool pack : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(pack ? "in a pack" : "a file");
            const std::string xml =
                std::string("<scripts>\n<script command=\"MISSIONBEGIN\" parameter=\"\"/>\n") + c.line +
                "\n<script command=\"MISSIONEND\" parameter=\"\"/>\n</scripts>\n";
            std::string path = Write(xml);
            if (pack) {
                xdbwriter::XdbWriter writer;
                ASSERT_TRUE(writer.AddDocument(name, xml));
                const std::vector<uint8_t> bytes = writer.Build(xdbwriter::Payload::Deflated);
                const std::string file = m_Dir.Write("pack.dll", std::string(bytes.begin(), bytes.end()));
                ASSERT_TRUE(ORVO_LoadXdbPack(file.c_str(), true));
                ORVO_SetLoadXmlFromPack(true);
                path = name;
            }
            std::vector<MissionScriptCommand> script;
            std::string why;
            EXPECT_FALSE(MissionScript_Load(path.c_str(), script, &why)) << c.line;
            // The next case packs a different script under the same name, so this pack has to go
            // before that one is loaded.
            ORVO_UnloadAllXdbPack();
            ORVO_SetLoadXmlFromPack(false);
            EXPECT_TRUE(script.empty()) << c.line;
            const std::string report = path + (pack ? ", " : ", line 3, ") + c.report;
            EXPECT_EQ(why, report) << c.line;
            EXPECT_TRUE(m_Reports.Contains(report)) << m_Reports.Text();
        }
}

TEST_F(MissionFiles, TheTablesReadTheirRecordsAndLinks) {
    MissionTable table;
    const std::string info = m_Dir.Write("info.xml", R"(<MissionInfo>
      <MissionInfo MISSIONID="0x0C" Name="twelve" StageID=";;3;;4;" Opened="1" TYPE="1" GOLD="30.5"/>
      <MissionInfo MISSIONID="12" Name="again"/>
      <MissionInfo MISSIONID="5" Name="five"/>
    </MissionInfo>)");
    // "0x0C" and "12" are the same id. The false result does not empty the table: the first record
    // of 12 and the record of 5 are both kept.
    EXPECT_FALSE(table.LoadMissionInfoFile(info.c_str()));  // a second record of id 12
    ASSERT_EQ(table.GetCount(), 2);
    const MissionInfo& twelve = table.FindById(12);
    EXPECT_STREQ(twelve.Name.c_str(), "twelve");
    EXPECT_EQ(twelve.StageID, (std::vector<int32_t>{3, 4}));
    EXPECT_TRUE(twelve.Opened);
    EXPECT_FLOAT_EQ(twelve.GOLD, 30.5f);
    EXPECT_EQ(table.CountByMedal(MEDAL_NONE), 2);
    const std::string links = m_Dir.Write("links.xml", R"(<MISSIONLINKInfo>
      <MISSIONLINK POSID="5" POSITIONNAME="B1" MISSIONID="12"/>
      <MISSIONLINK POSID="1" POSITIONNAME="A2" MISSIONID="-1"/>
    </MISSIONLINKInfo>)");
    EXPECT_TRUE(table.LoadMissionLinkFile(links.c_str()));
    // Row 1, column 0 is position 5, as a row spans five position ids (1 * 5 + 0), and the link at
    // 5 leads to mission 12.
    EXPECT_STREQ(table.GetMissionByCell(1, 0).Name.c_str(), "twelve");
    EXPECT_TRUE(Mission_IsNull(table.GetMissionByPosition(OrvoString("A2"))));  // links to -1
    EXPECT_TRUE(Mission_IsNull(table.GetMissionByPosition(OrvoString("C1"))));  // no link
    EXPECT_EQ(table.m_Links.size(), 2u);                                        // lookups store nothing
    EXPECT_EQ(table.GetPosIdOfMission(7), -1);
    EXPECT_FALSE(table.LoadMissionLinkFile(m_Dir.Write("bad.xml", "<MISSIONLINKInfo>").c_str()));
    // A link file that fails to load leaves no links at all, while the process, rule and script
    // loaders keep what the caller already had.
    EXPECT_EQ(table.m_Links.size(), 0u);
}

TEST_F(MissionFiles, TheDemoMissionsReadBackWhole) {
    // The documents keep their own relative paths below the folder, so the paths built from a
    // mission's name find them once the folder is put in front.
    for (const auto& [path, xml] : demo::MissionDocuments()) m_Dir.Write(path, xml);
    MissionTable table;
    ASSERT_TRUE(
        table.LoadMissionInfoFile((m_Dir.Path() + "/Resource/1033/map/mission/MissionInfo.xml").c_str()));
    ASSERT_TRUE(
        table.LoadMissionLinkFile((m_Dir.Path() + "/Resource/1033/map/mission/MissionLink.xml").c_str()));
    // One basic mission of each result kind down the first column (ids 0, 5, ... 30), and an
    // advanced one beside each.
    std::vector<int32_t> resultTypes;
    for (const auto& [id, mission] : table.m_Missions) {
        SCOPED_TRACE(mission.Name.c_str());
        EXPECT_EQ(table.GetPosIdOfMission(id), id);
        EXPECT_TRUE(id % 5 == 0 || id % 5 == 1) << id;
        // The list expected at the end relies on the missions being visited in ascending id.
        if (id % 5 == 0) resultTypes.push_back(mission.ResultType);
        const std::string root = m_Dir.Path() + "/";
        MissionProcessMap processes;
        MissionCompletionMap rules;
        std::vector<MissionScriptCommand> script;
        EXPECT_TRUE(MissionData_LoadProcesses((root + MissionData_ProcessPath(mission.Name.c_str())).c_str(),
                                              processes));
        EXPECT_TRUE(MissionData_LoadCompletions(
            (root + MissionData_CompletionPath(mission.Name.c_str())).c_str(), rules));
        EXPECT_TRUE(
            MissionScript_Load((root + MissionData_ScriptPath(mission.Name.c_str())).c_str(), script));
        // Only the counts are compared: as many completion rules as processes.
        EXPECT_EQ(processes.size(), rules.size());
        EXPECT_FALSE(processes.empty());
        for (const MissionScriptCommand& command : script) EXPECT_NE(command.Kind, MISSIONCMD_UNKNOWN);
    }
    EXPECT_EQ(resultTypes, (std::vector<int32_t>{0, 1, 100, 101, 102, 103, 400}));
    EXPECT_EQ(table.m_Missions.size(), 2 * resultTypes.size());
}

}  // namespace
