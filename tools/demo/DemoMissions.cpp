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
    "    <Object ID=\"1\" Name=\"obj_ball_0\" ScriptName=\"target\" RotateAngle=\"0\" Score=\"1\" "
    "Visible=\"1\" "
    "IndicatorVisible=\"1\"/>\n"
    "    <Object ID=\"2\" Name=\"obj_ball_1\" ScriptName=\"target\" RotateAngle=\"0\" Score=\"1\" "
    "Visible=\"1\" "
    "IndicatorVisible=\"1\"/>\n"
    "    <Atari ID=\"1\" SurfaceName=\"walls\" Score=\"1\"/>\n"
    "    <Effect ID=\"1\" Name=\"eff_mouse_point\" Translate=\"0 0 4\" RotateAngle=\"90\"/>\n";
constexpr char kPeople[] =
    "    <NPC ID=\"7\" Name=\"Helper\" Model=\"Ntr01\" Group=\"Man\" Position=\"2 0 2\" Angles=\"90\" "
    "ScriptFile=\"helper\" Score=\"1\"/>\n"
    "    <AIPlayer ID=\"3\" Name=\"0\" Group=\"Boy\" Position=\"-4 0 0\" Angles=\"180\" Team=\"1\" "
    "KickPower=\"0\" Score=\"1\"/>\n"
    "    <GoalKeeper ID=\"1\" Name=\"0\" ResourceFile=\"keeper\" Team=\"1\"/>\n";
constexpr char kPlayInfo[] =
    "    <PlayInfo KickPower=\"70\" SkillType=\"1\" X_Slot=\"1001\" V_Slot=\"2001\" ItemType=\"1\" "
    "Slot_1=\"6001\" Slot_2=\"6002\"/>\n";

const DemoMission kMissions[] = {
    {"demo_run", 0, 1, 1500.0f, 3000.0f, 6000.0f, 9000, 1,
     "SuccessPriority=\"1\" ActorType=\"1\" CollisionObjectType=\"1\" CollisionOrder=\"1\" "
     "CollisionScore=\"2\" "
     "CollisionObjects=\"1;2\" FailActorType=\"2\" FailObjectType=\"2\" FailScore=\"3\" FailObjects=\"1\"",
     "StatType=\"100\"", kTargets},
    {"demo_progress", 1, 0, 2.0f, 1.0f, 0.0f, 6000, 3,
     "SuccessPriority=\"1\" ActorType=\"2\" CollisionObjectType=\"3\" CollisionOrder=\"0\" "
     "CollisionScore=\"1\" "
     "CollisionObjects=\"7\" FailActorType=\"1\" FailObjectType=\"1\"",
     "StatType=\"1\"", kPeople},
    {"demo_targets", 100, 0, 3.0f, 2.0f, 1.0f, 3000, 1,
     "SuccessPriority=\"0\" ActorType=\"2\" CollisionObjectType=\"1\" CollisionOrder=\"0\" "
     "CollisionScore=\"0\" "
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
     "SuccessPriority=\"0\" ActorType=\"2\" CollisionObjectType=\"4\" CollisionOrder=\"0\" "
     "CollisionObjects=\"0;3\" FailActorType=\"1\" FailObjectType=\"1\"",
     "StatType=\"400\" BallPos=\"0 0.11 0\" GoalLayer=\"2\"", kPeople},
};

// An actor script that turns its actor to the player and ends.
constexpr char kCoachGuide[] =
    "<scripts>\n"
    "  <script command=\"LOOKATACTOR\" parameter=\"REALPLAYER\"/>\n"
    "  <script command=\"END\" parameter=\"\"/>\n"
    "</scripts>\n";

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
        xml += "  <MissionInfo MISSIONID=\"" + std::to_string(row * 5) + "\" Name=\"" + m.name +
               "\" MapRootName=\"" + Position(row) + "\" Desc=\"" + m.name + "\" Class=\"" +
               std::to_string(row) + "\" MissionType=\"" + std::to_string(row) + "\" Level=\"" +
               std::to_string(row % 5) + "\" Opened=\"1\" ResultType=\"" + std::to_string(m.resultType) +
               "\" TYPE=\"" + std::to_string(m.direction) + "\" GOLD=\"" + Number(m.gold) + "\" SILVER=\"" +
               Number(m.silver) + "\" BRONZE=\"" + Number(m.bronze) +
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
               "\" Name=\"step\" CameraType=\"11\" TimeEnable=\"1\" StatVisible=\"1\" PlayerPos=\"3 0 " +
               std::to_string(-2 * p) +
               "\" PlayerRotateAngle=\"90\" ControlType=\"0\" CoachPos=\"1 0 1\" "
               "CoachGuider=\"1\" " +
               m.processExtras + ">\n" + m.children + "  </Process>\n";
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
    std::string xml =
        "<scripts>\n" + Command("MISSIONBEGIN") + Command("PROCESSESBEGIN", std::to_string(m.processes));
    for (int p = 0; p < m.processes; ++p)
        xml += Command("INITPROCESS", std::to_string(p)) + Command("STARTGUIDE", "Coach") +
               Command("WHILE", "FLAG_GUIDEOVER") + Command("STARTWAIT", "3") +
               Command("WHILE", "FLAG_WAITTIMEOUT") + Command("STARTPROCESS", "coach") +
               Command("WHILE", "FLAG_PROCESSOVER");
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
        docs["Resource/map/mission/xml/" + name + "/" + name + "_CompletenessInfo.xml"] =
            CompletionDocument(m);
        docs["Resource/map/mission/script/" + name + "/" + name + ".xml"] = ScriptDocument(m);
        // The pitch's training balls, the targets of these missions, run the stage's script.
        if (m.children == kTargets)
            docs["Resource/map/mission/script/" + name + "/target.xml"] = TrainingBallScript();
        // The coach's guide of each process: the coach turns to the player and the guide is over.
        for (int p = 0; p < m.processes; ++p)
            docs["Resource/map/mission/script/" + name + "/coach_guide_" + std::to_string(p) + ".xml"] =
                kCoachGuide;
    }
    docs["Resource/map/mission/script/coach.xml"] = "<scripts>\n</scripts>\n";
    return docs;
}

ScreenEntry MissionScreen() {
    ScreenEntry screen;
    screen.layout = "mission";
    screen.folder = "gamegui/Mission";
    std::vector<std::string>& w = screen.windows;
    const char* const pages[] = {"list", "mission", "pause", "description", "bg",    "msg",
                                 "ctrl", "control", "say",   "result",      "failed"};
    for (const char* page : pages) w.push_back(std::string("gui_mission_") + page);
    for (const char* name : {"gui_mission_message_text",
                             "gui_mission_message_ok",
                             "gui_mission_message_yes",
                             "gui_mission_message_no",
                             "gui_mission_message_confirm",
                             "gui_mission_message_cancel",
                             "gui_mission_ctrl_pause",
                             "gui_mission_ctrl_stop",
                             "gui_mission_ctrl_skip",
                             "gui_mission_ctrl_guide",
                             "gui_mission_control_one",
                             "gui_mission_control_two",
                             "gui_mission_control_v",
                             "gui_mission_say_text",
                             "gui_mission_mission_start",
                             "gui_mission_mission_back",
                             "gui_mission_pause_resume",
                             "gui_mission_pause_restart",
                             "gui_mission_list_finish_text",
                             "gui_mission_list_pai0_text",
                             "gui_mission_list_pai1_text",
                             "gui_mission_list_pai2_text",
                             "gui_mission_mission_mode",
                             "gui_mission_mission_icon",
                             "gui_mission_mission_text",
                             "gui_mission_mission_best_pai",
                             "gui_mission_mission_best_text",
                             "gui_mission_mission_serverbest_pai",
                             "gui_mission_mission_serverbest_text",
                             "gui_mission_mission_name_text",
                             "gui_mission_description_text",
                             "gui_mission_result_mode",
                             "gui_mission_result_icon",
                             "gui_mission_result_text",
                             "gui_mission_result_pai",
                             "gui_mission_result_best_pai",
                             "gui_mission_result_best_text",
                             "gui_mission_result_rewald",
                             "gui_mission_result_rewald_text",
                             "gui_mission_result_serverbest_pai",
                             "gui_mission_result_serverbest_text",
                             "gui_mission_result_name_text"})
        w.push_back(name);
    for (int i = 0; i < 3; ++i)
        for (const char* part : {"goal_text", "rewald_text", "down", "rewald"})
            w.push_back(std::string("gui_mission_mission_") + part + std::to_string(i));
    for (const char* page : {"list", "description", "result"})
        for (const char* title : {"_tital0", "_tital1", "_tital0_kq", "_tital1_kq"})
            w.push_back(std::string("gui_mission_") + page + title);
    for (const char* column : {"basic", "advance"})
        for (int row = 0; row < 7; ++row)
            for (const char* part : {"_pai", "_select", "_icon", "_mod"}) {
                const std::string name =
                    std::string("gui_mission_list_") + column + part + std::to_string(row);
                w.push_back(name);
                screen.parents[name] = "gui_mission_list";
                if (std::string(part) != "_select") continue;
                screen.events.push_back({name, "MouseClick", "OnSelectClick"});
                screen.events.push_back({name, "MouseDoubleClick", "OnSelectDbBClick"});
                screen.events.push_back({name, "MouseEnter", "OnSelectEnter"});
                screen.events.push_back({name, "MouseLeave", "OnSelectLeave"});
            }
    for (const char* name :
         {"gui_mission_message_text", "gui_mission_message_ok", "gui_mission_message_yes",
          "gui_mission_message_no", "gui_mission_message_confirm", "gui_mission_message_cancel"})
        screen.parents[name] = "gui_mission_msg";
    screen.types["gui_mission_description_text"] = kMultiLineTextType;
    screen.types["gui_mission_say_text"] = kMultiLineTextType;
    screen.types["gui_mission_message_text"] = kMultiLineTextType;
    const struct {
        const char* window;
        const char* handler;
    } buttons[] = {{"gui_mission_message_ok", "OnClickMessageOK"},
                   {"gui_mission_message_yes", "OnClickMessageYes"},
                   {"gui_mission_message_no", "OnClickMessageNo"},
                   {"gui_mission_message_confirm", "OnClickMessageConfirm"},
                   {"gui_mission_message_cancel", "OnClickMessageCancel"},
                   {"gui_mission_ctrl_pause", "OnButtonPause"},
                   {"gui_mission_ctrl_stop", "OnButtonStop"},
                   {"gui_mission_ctrl_skip", "OnButtonSkip"},
                   {"gui_mission_ctrl_guide", "OnButtonGuide"},
                   {"gui_mission_mission_start", "OnButtonStart"},
                   {"gui_mission_mission_back", "OnButtonBack"},
                   {"gui_mission_pause_resume", "OnButtonResume"},
                   {"gui_mission_pause_restart", "OnButtonRestart"},
                   {"gui_mission_control_v", "OnButtonV"}};
    for (const auto& button : buttons) {
        screen.types[button.window] = kButtonType;
        screen.events.push_back({button.window, "MouseClick", button.handler});
    }
    screen.events.push_back({"gui_mission_ctrl", "MouseEnter", "OnCtrlBGEnter"});
    screen.events.push_back({"gui_mission_ctrl", "MouseLeave", "OnCtrlBGLeave"});
    screen.events.push_back({"gui_mission_control_one", "MouseClick", "OnButtonOneHand"});
    screen.events.push_back({"gui_mission_control_one", "MouseEnter", "OnOneHandEnter"});
    screen.events.push_back({"gui_mission_control_one", "MouseLeave", "OnOneHandLeave"});
    screen.events.push_back({"gui_mission_control_two", "MouseClick", "OnButtonTwoHand"});
    screen.events.push_back({"gui_mission_control_two", "MouseEnter", "OnTwoHandEnter"});
    screen.events.push_back({"gui_mission_control_two", "MouseLeave", "OnTwoHandLeave"});
    screen.handlers = {"OnSelectClick",
                       "OnSelectDbBClick",
                       "OnSelectEnter",
                       "OnSelectLeave",
                       "OnButtonEnter",
                       "OnButtonExit",
                       "OnButtonBack",
                       "OnButtonStart",
                       "OnButtonGuide",
                       "OnButtonStop",
                       "OnButtonPause",
                       "OnButtonSkip",
                       "OnButtonPlayAgain",
                       "OnButtonResume",
                       "OnButtonRestart",
                       "OnButtonRetry",
                       "OnButtonQuit",
                       "OnButtonQuitDesc",
                       "OnCtrlBGEnter",
                       "OnCtrlBGLeave",
                       "OnClickMessageOK",
                       "OnClickMessageYes",
                       "OnClickMessageNo",
                       "OnClickMessageConfirm",
                       "OnClickMessageCancel",
                       "OnButtonV",
                       "OnButtonOneHand",
                       "OnButtonTwoHand",
                       "OnOneHandEnter",
                       "OnTwoHandEnter",
                       "OnOneHandLeave",
                       "OnTwoHandLeave",
                       "TipsEnter",
                       "TipsLeave",
                       "TipsMove"};
    return screen;
}

}  // namespace demo
