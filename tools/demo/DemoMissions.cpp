// The demo's missions: one of each result kind the mission script can end with (the time used,
// the process reached, the targets hit, the item boxes picked up, the items used, the abilities
// used and the goal lead), one per row of the mission list's first column, each with its table
// record and link, its process and completion documents and its script.

#include <string>
#include <vector>

#include "demo/DemoData.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

struct DemoMission {
    const char* name;
    int resultType;
    int direction;  // 1: smaller is better
    float gold, silver, bronze;
    int time;  // hundredths of a second
    int processes;
    // The completion rule of every process (attributes of "ProcessComplete").
    const char* rule;
    // The process's own extras (attributes of "Process") and children.
    const char* processExtras;
    const char* children;
};

// Two scene objects to hit in order, a surface, an NPC and a computer player.
constexpr char kTargets[] =
    "    <Object ID=\"1\" Name=\"obj_ball_0\" ScriptName=\"target\" RotateAngle=\"0\" Score=\"1\" Visible=\"1\" "
    "IndicatorVisible=\"1\"/>\n"
    "    <Object ID=\"2\" Name=\"obj_ball_1\" ScriptName=\"target\" RotateAngle=\"0\" Score=\"1\" Visible=\"1\" "
    "IndicatorVisible=\"1\"/>\n"
    "    <Atari ID=\"1\" SurfaceName=\"walls\" Score=\"1\"/>\n";
constexpr char kPeople[] =
    "    <NPC ID=\"7\" Name=\"Helper\" Model=\"Ntr01\" Group=\"Man\" Position=\"2 0 2\" Angles=\"90\" "
    "ScriptFile=\"helper\" Score=\"1\"/>\n"
    "    <AIPlayer ID=\"3\" Name=\"0\" Group=\"Boy\" Position=\"-4 0 0\" Angles=\"180\" Team=\"1\" "
    "KickPower=\"0\"/>\n"
    "    <GoalKeeper ID=\"1\" Name=\"0\" ResourceFile=\"keeper\" Team=\"1\"/>\n";
constexpr char kPlayInfo[] =
    "    <PlayInfo KickPower=\"70\" SkillType=\"1\" X_Slot=\"1001\" V_Slot=\"2001\" ItemType=\"1\" "
    "Slot_1=\"6001\" Slot_2=\"6002\"/>\n";

const DemoMission kMissions[] = {
    {"demo_run", 0, 1, 1500.0f, 3000.0f, 6000.0f, 9000, 1,
     "SuccessPriority=\"1\" ActorType=\"1\" CollisionObjectType=\"1\" CollisionOrder=\"1\" CollisionScore=\"2\" "
     "CollisionObjects=\"1;2\" FailActorType=\"2\" FailObjectType=\"2\" FailScore=\"3\" FailObjects=\"1\"",
     "StatType=\"100\"", kTargets},
    {"demo_progress", 1, 0, 2.0f, 1.0f, 0.0f, 6000, 3,
     "SuccessPriority=\"1\" ActorType=\"1\" CollisionObjectType=\"3\" CollisionOrder=\"0\" CollisionScore=\"1\" "
     "CollisionObjects=\"7\" FailActorType=\"1\" FailObjectType=\"1\"",
     "StatType=\"1\"", kPeople},
    {"demo_targets", 100, 0, 3.0f, 2.0f, 1.0f, 3000, 1,
     "SuccessPriority=\"0\" ActorType=\"2\" CollisionObjectType=\"1\" CollisionOrder=\"0\" CollisionScore=\"0\" "
     "CollisionObjects=\"1;2\" FailActorType=\"1\" FailObjectType=\"1\"",
     "StatType=\"100\" BallPos=\"0 0.11 0\"", kTargets},
    {"demo_boxes", 101, 0, 3.0f, 2.0f, 1.0f, 3000, 1,
     "SuccessPriority=\"0\" ActorType=\"1\" CollisionObjectType=\"1\" CollisionOrder=\"0\" "
     "FailActorType=\"1\" FailObjectType=\"1\"",
     "StatType=\"101\"", ""},
    {"demo_items", 102, 0, 3.0f, 2.0f, 1.0f, 3000, 1,
     "SuccessPriority=\"0\" UseItem=\"6001_2;0_3\" ActorType=\"1\" CollisionObjectType=\"1\" "
     "CollisionOrder=\"0\" FailActorType=\"1\" FailObjectType=\"1\"",
     "StatType=\"102\" PlayerItemSlotMax=\"2\"", kPlayInfo},
    {"demo_skills", 103, 0, 2.0f, 1.0f, 1.0f, 3000, 1,
     "SuccessPriority=\"0\" UseAction=\"1001_1;2001_1\" ActorType=\"1\" CollisionObjectType=\"1\" "
     "CollisionOrder=\"0\" FailActorType=\"1\" FailObjectType=\"1\"",
     "StatType=\"103\"", kPlayInfo},
    {"demo_goals", 400, 0, 3.0f, 2.0f, 1.0f, 4000, 1,
     "SuccessPriority=\"0\" ActorType=\"2\" CollisionObjectType=\"1\" CollisionOrder=\"0\" "
     "FailActorType=\"1\" FailObjectType=\"1\"",
     "StatType=\"400\" BallPos=\"0 0.11 0\" GoalLayer=\"2\"", kPeople},
};

std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string Position(int row) {
    return std::string(1, char('A' + row)) + "1";
}

std::string InfoDocument() {
    std::string xml = "<MissionInfo>\n";
    for (int row = 0; row < int(std::size(kMissions)); ++row) {
        const DemoMission& m = kMissions[row];
        xml += "  <MissionInfo MISSIONID=\"" + std::to_string(row * 5) + "\" Name=\"" + m.name + "\" MapRootName=\"" +
               Position(row) + "\" Desc=\"" + m.name + "\" Class=\"" + std::to_string(row) + "\" MissionType=\"" +
               std::to_string(row) + "\" Level=\"" + std::to_string(row % 5) + "\" Opened=\"1\" ResultType=\"" +
               std::to_string(m.resultType) + "\" TYPE=\"" + std::to_string(m.direction) + "\" GOLD=\"" +
               Number(m.gold) + "\" SILVER=\"" + Number(m.silver) + "\" BRONZE=\"" + Number(m.bronze) +
               "\" GoldGoal=\"gold\" SilverGoal=\"silver\" BronzeGoal=\"bronze\" GoldRewardType=\"coin\" "
               "GoldRewardValue=\"300\" GoldRewardDesc=\"300 coins\" SilverRewardType=\"star point\" "
               "SilverRewardValue=\"200\" SilverRewardDesc=\"200 star points\" BronzeRewardType=\"item\" "
               "BronzeRewardValue=\"6001\" BronzeRewardDesc=\"1 item\" Time=\"" +
               std::to_string(m.time) + "\" StageID=\"0;1;3\" InterfaceID=\"1\" Push=\"1\"/>\n";
    }
    return xml + "</MissionInfo>\n";
}

std::string LinkDocument() {
    std::string xml = "<MISSIONLINKInfo>\n";
    for (int row = 0; row < int(std::size(kMissions)); ++row)
        xml += "  <MISSIONLINK POSID=\"" + std::to_string(row * 5) + "\" POSITIONNAME=\"" + Position(row) +
               "\" MISSIONID=\"" + std::to_string(row * 5) + "\"/>\n";
    return xml + "</MISSIONLINKInfo>\n";
}

std::string ProcessDocument(const DemoMission& m) {
    std::string xml = "<ProcessInfo>\n";
    for (int p = 0; p < m.processes; ++p)
        xml += "  <Process ID=\"" + std::to_string(p) +
               "\" Name=\"step\" CameraType=\"11\" TimeEnable=\"1\" StatVisible=\"1\" PlayerPos=\"0 0 " +
               std::to_string(-2 * p) + "\" PlayerRotateAngle=\"90\" ControlType=\"0\" CoachPos=\"1 0 1\" "
               "CoachGuider=\"1\" " + m.processExtras + ">\n" + m.children + "  </Process>\n";
    return xml + "</ProcessInfo>\n";
}

std::string CompletionDocument(const DemoMission& m) {
    std::string xml = "<MissionProcess>\n";
    for (int p = 0; p < m.processes; ++p)
        xml += "  <ProcessComplete ID=\"" + std::to_string(p) + "\" " + m.rule + "/>\n";
    return xml + "</MissionProcess>\n";
}

std::string Command(const char* command, const std::string& parameter = std::string()) {
    return std::string("  <script command=\"") + command + "\" parameter=\"" + parameter + "\"/>\n";
}

std::string ScriptDocument(const DemoMission& m) {
    std::string xml = "<scripts>\n" + Command("MISSIONBEGIN") + Command("PROCESSESBEGIN", std::to_string(m.processes));
    for (int p = 0; p < m.processes; ++p)
        xml += Command("INITPROCESS", std::to_string(p)) + Command("STARTGUIDE", "Coach") +
               Command("WHILE", "FLAG_GUIDEOVER") + Command("STARTWAIT", "3") + Command("WHILE", "FLAG_WAITTIMEOUT") +
               Command("STARTPROCESS", "coach") + Command("WHILE", "FLAG_PROCESSOVER");
    xml += Command("PROCESSESEND") + Command("CALCULATERESULT") + Command("STARTRESULT", "5") +
           Command("WHILE", "FLAG_RESULTTIMEOUT") + Command("MISSIONEND");
    return xml + "</scripts>\n";
}

}  // namespace

std::map<std::string, std::string> MissionDocuments() {
    std::map<std::string, std::string> docs;
    docs[std::string(kLanguageFolder) + "/map/mission/MissionInfo.xml"] = InfoDocument();
    docs[std::string(kLanguageFolder) + "/map/mission/MissionLink.xml"] = LinkDocument();
    for (const DemoMission& m : kMissions) {
        const std::string name = m.name;
        docs["Resource/map/mission/xml/" + name + "/" + name + "_ProcessInfo.xml"] = ProcessDocument(m);
        docs["Resource/map/mission/xml/" + name + "/" + name + "_CompletenessInfo.xml"] = CompletionDocument(m);
        docs["Resource/map/mission/script/" + name + "/" + name + ".xml"] = ScriptDocument(m);
    }
    docs["Resource/map/mission/script/coach.xml"] = "<scripts>\n</scripts>\n";
    return docs;
}

}  // namespace demo
