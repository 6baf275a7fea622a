// The demo's missions: one of each result kind the mission script can end with (the time used,
// the process reached, the targets hit, the item boxes picked up, the items used, the abilities
// used and the goal lead), one per row of the mission list's first column, each with its table
// record and link, its process and completion documents and its script.

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "demo/DemoData.h"
#include "demo/DemoLayoutBuilder.h"
#include "demo/DemoMatch.h"
#include "demo/DemoPaint.h"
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

// Row by row of the list's first column (mission ids 0, 5, ... 30), one of each kind.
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

// The keeper of the away goal and a helper in the coach's kit, who walk on with the mission.
constexpr char kKeeperAndHelper[] =
    "    <NPC ID=\"7\" Name=\"Helper\" Model=\"Ntr01\" Group=\"Man\" Position=\"2 0 2\" Angles=\"90\" "
    "ScriptFile=\"helper\" Score=\"1\"/>\n"
    "    <GoalKeeper ID=\"1\" Name=\"0\" ResourceFile=\"keeper\" Team=\"1\"/>\n";

// The first advanced mission (A2, id 1), which opens once the basic ones are done: a short
// warm-up that ends with the whistle, where the goal lead gives the medal and a draw the bronze
// one, so a player who only watches is given a result too.
const DemoMission kWarmup = {
    "demo_warmup",
    400,
    0,
    2.0f,
    1.0f,
    0.0f,
    800,
    1,
    "SuccessPriority=\"0\" ActorType=\"2\" CollisionObjectType=\"4\" "
    "CollisionOrder=\"0\" CollisionObjects=\"0\" FailActorType=\"1\" FailObjectType=\"1\"",
    "StatType=\"400\" BallPos=\"4 0.11 0\" GoalLayer=\"2\"",
    kKeeperAndHelper};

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

// What each mission's page says of it, row by row.
constexpr const char* kDescriptions[] = {
    "Run through the two training balls in order, as fast as you can.",
    "Get as far as you can through three steps with the helper.",
    "Hit the training balls before the time runs out.",
    "Pick up the item boxes on the pitch.",
    "Use the items you are given.",
    "Show the special moves you are given.",
    "Lead by as many goals as you can when the time is up.",
};
static_assert(std::size(kDescriptions) == std::size(kMissions), "one description a mission");
constexpr char kWarmupDescription[] =
    "Warm up until the whistle: a goal past the keeper earns silver, two earn gold.";

// The guide page of each row's missions (the control bar's Guide during a mission): how the
// mission is played, after its goal.
constexpr const char* kGuides[] = {
    ("Click on the pitch to run there. Run through the first training ball, then the second; "
     "the clock at the top counts down the time left."),
    "The coach shows each step; walk up to the helper to finish it and start the next one.",
    "Click on the pitch to run, right click to shoot at a training ball. Every ball hit counts.",
    "Run over the item boxes on the pitch to pick them up before the time is up.",
    "Your item slots are filled: use your items (the item bar or Ctrl) as often as you can.",
    "Your special moves are on the Z and X keys and your ultra move on V: use them.",
    "Score past the keeper, and keep the ball away from your own goal, until the whistle.",
};
constexpr char kWarmupGuide[] =
    "Nothing is asked of you until the whistle, but every goal past the keeper raises your medal.";
static_assert(std::size(kGuides) == std::size(kMissions), "one guide a row");

// The guide's text of each listed mission, by the text id the mission screen takes for its id
// (its description table, ids 0 to 34: the first of each row of five, the rest after it).
uint32_t DescriptionTextId(int id) {
    static const uint32_t kFirst[7] = {19001, 19002, 19003, 19004, 19005, 19006, 19007};
    static const uint32_t kOthers[7] = {19008, 19009, 19010, 19011, 19012, 19013, 19014};
    const int row = id / 5;
    return id % 5 == 0 ? kFirst[row] : kOthers[row];
}

// The bronze medal's reward: coins for the warm-up, an item for the others.
std::string BronzeReward(int id) {
    return id == 1 ? "BronzeRewardType=\"coin\" BronzeRewardValue=\"50\" BronzeRewardDesc=\"50 coins\""
                   : "BronzeRewardType=\"item\" BronzeRewardValue=\"7000\" BronzeRewardDesc=\"1 whistle\"";
}

// A mission of the list: a basic one of the first column, or the advanced one beside it: the
// warm-up beside the first, the same play for a better medal beside the others (each medal one
// step further: a goal more, a fifth less time; the steps with the helper in a third of the time
// too).
struct ListedMission {
    const DemoMission* m;
    int row, column;
    std::string name;
    float gold, silver, bronze;
    int time;
    int Id() const { return row * 5 + column; }
};

ListedMission Advanced(const DemoMission& m, int row) {
    const auto harder = [&m](float value) { return m.direction == 1 ? value * 0.8f : value + 1.0f; };
    return {&m,
            row,
            1,
            std::string(m.name) + "_plus",
            harder(m.gold),
            harder(m.silver),
            harder(m.bronze),
            m.resultType == 1 ? m.time / 3 : m.time};
}

std::vector<ListedMission> ListedMissions() {
    std::vector<ListedMission> list;
    for (int row = 0; row < int(std::size(kMissions)); ++row) {
        const DemoMission& m = kMissions[row];
        list.push_back({&m, row, 0, m.name, m.gold, m.silver, m.bronze, m.time});
        if (row == 0)
            list.push_back(
                {&kWarmup, 0, 1, kWarmup.name, kWarmup.gold, kWarmup.silver, kWarmup.bronze, kWarmup.time});
        else
            list.push_back(Advanced(m, row));
    }
    return list;
}

std::string InfoDocument() {
    std::string xml = "<MissionInfo>\n";
    for (const ListedMission& entry : ListedMissions()) {
        const DemoMission& m = *entry.m;
        const int row = entry.row;
        xml += "  <MissionInfo MISSIONID=\"" + std::to_string(entry.Id()) + "\" Name=\"" + entry.name +
               "\" MapRootName=\"" + Position(row) + "\" Desc=\"" +
               (entry.m == &kWarmup ? kWarmupDescription : kDescriptions[row]) + "\" Class=\"" +
               std::to_string(row) + "\" MissionType=\"" + std::to_string(row) + "\" Level=\"" +
               std::to_string(row % 5) + "\" Opened=\"1\" ResultType=\"" + std::to_string(m.resultType) +
               "\" TYPE=\"" + std::to_string(m.direction) + "\" GOLD=\"" + Number(entry.gold) +
               "\" SILVER=\"" + Number(entry.silver) + "\" BRONZE=\"" + Number(entry.bronze) +
               "\" GoldGoal=\"gold\" SilverGoal=\"silver\" BronzeGoal=\"bronze\" GoldRewardType=\"coin\" "
               "GoldRewardValue=\"300\" GoldRewardDesc=\"300 coins\" SilverRewardType=\"star point\" "
               "SilverRewardValue=\"200\" SilverRewardDesc=\"200 star points\" " +
               BronzeReward(entry.Id()) + " Time=\"" + std::to_string(entry.time) +
               "\" StageID=\"0;1;3\" InterfaceID=\"1\" Push=\"1\"/>\n";
    }
    return xml + "</MissionInfo>\n";
}

std::string LinkDocument() {
    std::string xml = "<MISSIONLINKInfo>\n";
    for (const ListedMission& entry : ListedMissions())
        xml += "  <MISSIONLINK POSID=\"" + std::to_string(entry.Id()) + "\" POSITIONNAME=\"" +
               std::string(1, char('A' + entry.row)) + std::to_string(entry.column + 1) + "\" MISSIONID=\"" +
               std::to_string(entry.Id()) + "\"/>\n";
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
               Command("WHILE", "FLAG_WAITTIMEOUT") + Command("STARTPROCESS", "REALPLAYER") +
               Command("WHILE", "FLAG_PROCESSOVER");
    xml += Command("PROCESSESEND") + Command("CALCULATERESULT") + Command("STARTRESULT", "5") +
           Command("WHILE", "FLAG_RESULTTIMEOUT") + Command("MISSIONEND");
    return xml + "</scripts>\n";
}

// ---- The screen's pictures ----

// One picture of the screen's image sets, drawn into the screen's sheet.
struct MissionImage {
    std::string set, name;
    int w, h;
    std::function<void(Picture&, int, int)> draw;
};

constexpr char kMissionSheet[] = "demo_mission.png";
constexpr const char* kKindWords[] = {"move", "shoot", "pass", "skill", "item", "defence", "challenge"};

std::vector<MissionImage> MissionImages() {
    using namespace paint;
    std::vector<MissionImage> images;
    const Rgba gold = {235, 190, 40, 255}, silver = {200, 205, 215, 255}, bronze = {190, 115, 55, 255};
    const Rgba medals[3] = {gold, silver, bronze};
    const char* const medalNames[3] = {"g", "s", "b"};
    for (int m = 0; m < 3; ++m)
        for (int large = 0; large < 2; ++large) {
            const int size = large ? 48 : 24;
            const Rgba c = medals[m];
            images.push_back({"mission_01", std::string("pai_") + medalNames[m] + (large ? "_b" : "_s"), size,
                              size, [c, size](Picture& p, int x, int y) {
                                  Disc(p, float(x) + size / 2.0f, float(y) + size / 2.0f, size / 2.0f - 1,
                                       kBlack);
                                  Disc(p, float(x) + size / 2.0f, float(y) + size / 2.0f, size / 2.0f - 3, c);
                              }});
        }
    images.push_back({"mission_02", "select_s", 64, 16, [](Picture& p, int x, int y) {
                          Frame(p, x, y, 64, 16, 2, {255, 230, 90, 255});
                      }});
    // The list's icons (first column "icon_<row>", the others "icon_a_<row>"), grey while closed.
    for (int row = 0; row < 7; ++row)
        for (int advanced = 0; advanced < 2; ++advanced)
            for (int closed = 0; closed < 2; ++closed) {
                const Rgba c = closed ? Rgba{120, 120, 120, 255}
                                      : Rgba{uint8_t(60 + 25 * row), uint8_t(180 - 15 * row), 220, 255};
                const char letter[2] = {char('A' + row), 0};
                images.push_back(
                    {advanced ? "mission_15" : "mission_02",
                     std::string(advanced ? "icon_a_" : "icon_") + std::to_string(row) + (closed ? "_g" : ""),
                     24, 24, [c, letter](Picture& p, int x, int y) {
                         Box(p, x, y, 24, 24, c, Mix(c, kBlack, 0.4f), kBlack);
                         CentredText(p, x + 12, y + 12, 2, letter, kWhite);
                     }});
            }
    // The kinds of mission, by column: blue once cleared, yellow while open, grey while closed.
    for (int row = 0; row < 7; ++row)
        for (int column = 1; column <= 2; ++column)
            for (const char* state : {"_b", "_y", "_g"}) {
                const Rgba c = state[1] == 'b'   ? Rgba{60, 110, 220, 255}
                               : state[1] == 'y' ? Rgba{225, 180, 40, 255}
                                                 : Rgba{120, 120, 120, 255};
                std::string word = kKindWords[row];
                for (char& ch : word) ch = char(ch - 'a' + 'A');
                images.push_back({"mission_09", kKindWords[row] + std::to_string(column) + state, 120, 20,
                                  [c, word](Picture& p, int x, int y) {
                                      Box(p, x, y, 120, 20, c, Mix(c, kBlack, 0.3f), kBlack);
                                      CentredText(p, x + 60, y + 10, 2, word.c_str(), kWhite);
                                  }});
            }
    // The rewards: star points, coins, full stars; and the mark of a goal reached.
    const struct {
        const char* name;
        Rgba colour;
        const char* letter;
    } rewards[] = {
        {"part", {120, 200, 255, 255}, "P"}, {"coin", gold, "C"}, {"star", {255, 240, 120, 255}, "S"}};
    for (const auto& reward : rewards)
        images.push_back({"mission_09", reward.name, 24, 24, [reward](Picture& p, int x, int y) {
                              Disc(p, float(x) + 12, float(y) + 12, 11, kBlack);
                              Disc(p, float(x) + 12, float(y) + 12, 9, reward.colour);
                              CentredText(p, x + 12, y + 12, 2, reward.letter, kBlack);
                          }});
    images.push_back(
        {"mission_12", "down", 24, 24, [](Picture& p, int x, int y) {
             Line(p, float(x) + 4, float(y) + 12, float(x) + 10, float(y) + 19, 3, {60, 200, 80, 255});
             Line(p, float(x) + 10, float(y) + 19, float(x) + 20, float(y) + 5, 3, {60, 200, 80, 255});
         }});
    return images;
}

// Shelves of the images across a sheet 256 pixels wide, in list order.
struct PlacedImage {
    const MissionImage* image;
    int x, y;
};
std::vector<PlacedImage> PlaceImages(const std::vector<MissionImage>& images, int& height) {
    std::vector<PlacedImage> placed;
    int x = 0, y = 0, shelf = 0;
    for (const MissionImage& image : images) {
        if (x + image.w > 256) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        placed.push_back({&image, x, y});
        x += image.w + 1;
        shelf = std::max(shelf, image.h);
    }
    height = y + shelf;
    return placed;
}

void AddMissionImageSets(std::map<std::string, std::string>& docs) {
    const std::vector<MissionImage> images = MissionImages();
    int height = 0;
    std::map<std::string, std::string> sets;
    for (const PlacedImage& at : PlaceImages(images, height)) {
        std::string& xml = sets[at.image->set];
        if (xml.empty())
            xml = "<ImageSet Name=\"" + at.image->set + "\" Imagefile=\"" + kMissionSheet +
                  "\" ResourceGroup=\"GUI\" NativeHorzRes=\"800\" NativeVertRes=\"600\">\n";
        xml += "  <Image Name=\"" + at.image->name + "\" XPos=\"" + std::to_string(at.x) + "\" YPos=\"" +
               std::to_string(at.y) + "\" Width=\"" + std::to_string(at.image->w) + "\" Height=\"" +
               std::to_string(at.image->h) + "\"/>\n";
    }
    std::string scheme = "<GUIScheme Name=\"Mission_Common_Scheme\">\n";
    for (auto& [set, xml] : sets) {
        docs["gui/imageset_" + set + ".xml"] = xml + "</ImageSet>\n";
        scheme += "  <ImageSet Name=\"" + set + "\" Filename=\"/gui/imageset_" + set + "\"/>\n";
    }
    docs[std::string(kLanguageFolder) + "/gamegui/GUI_Mission_scheme.xml"] = scheme + "</GUIScheme>\n";
}

Picture MissionSheet() {
    const std::vector<MissionImage> images = MissionImages();
    int height = 0;
    const std::vector<PlacedImage> placed = PlaceImages(images, height);
    Picture sheet = paint::Blank(256, uint32_t(height));
    for (const PlacedImage& at : placed) at.image->draw(sheet, at.x, at.y);
    return sheet;
}

// The clock's digits, as the match clock's digit sheet lays them out: 0 to 4 in the row from
// y 105, 5 to 9 in the row from y 146, each 38 x 40 pixels at x 39 x (digit mod 5): yellow
// seven-segment digits on a dark cell, readable over the pitch; and the separator between its
// minutes, seconds and hundredths, two dots on a cell of 13 x 40 after the 4.
Picture ClockDigits() {
    using namespace paint;
    Picture sheet = Blank(256, 256);
    const Rgba cell = {20, 24, 32, 200}, edge = {10, 12, 18, 200}, yellow = {250, 215, 60, 255};
    for (int d = 0; d < 10; ++d) {
        const int x = 39 * (d % 5), y = 105 + 41 * (d / 5);
        Box(sheet, x, y, 38, 40, cell, edge, kBlack, 1);
        Digit(sheet, x + 6, y + 4, 26, 32, 4, d, yellow);
    }
    Box(sheet, 195, 105, 13, 40, cell, edge, kBlack, 1);
    Fill(sheet, 199, 116, 5, 5, yellow);
    Fill(sheet, 199, 129, 5, 5, yellow);
    return sheet;
}

// The counter's digit sheet: white digits with a dark edge on a clear ground, one cell of 40 by
// 54 pixels each (the digits 0 to 4 along the top, 5 to 9 below), then "/", ":" and "." down the
// right-hand column, where the counter's label looks each glyph up.
Picture StatDigits() {
    using namespace paint;
    Picture sheet = Blank(256, 256);
    const Rgba ink{255, 255, 255, 255}, edge{30, 40, 60, 255};
    for (int d = 0; d < 10; ++d) {
        const int x = 41 * (d % 5), y = 55 * (d / 5);
        Digit(sheet, x + 3, y + 3, 34, 48, 13, d, edge);
        Digit(sheet, x + 7, y + 7, 26, 40, 7, d, ink);
    }
    Line(sheet, 235.0f, 34.0f, 215.0f, 72.0f, 12.0f, edge);
    Line(sheet, 235.0f, 34.0f, 215.0f, 72.0f, 7.0f, ink);
    for (const float y : {97.0f, 119.0f, 178.0f}) {
        Disc(sheet, 225.0f, y, 8.0f, edge);
        Disc(sheet, 225.0f, y, 5.0f, ink);
    }
    return sheet;
}

}  // namespace

bool AddMissionFiles(FileSet& files, std::string& error) {
    const struct {
        std::string path;
        Picture picture;
    } pictures[] = {{std::string("Resource/gui/") + kMissionSheet, MissionSheet()},
                    {std::string(kMissionClockDigits), ClockDigits()},
                    {std::string(kMissionStatDigits), StatDigits()}};
    for (const auto& picture : pictures) {
        files[picture.path] = EncodePng(picture.picture);
        if (files[picture.path].empty()) {
            error = picture.path + ": the PNG encoder failed";
            return false;
        }
    }
    return true;
}

std::map<uint32_t, std::string> MissionTexts() {
    std::map<uint32_t, std::string> texts;
    for (const ListedMission& entry : ListedMissions()) {
        const bool warmup = entry.m == &kWarmup;
        std::string goal = warmup ? kWarmupDescription : kDescriptions[entry.row];
        if (entry.column == 1 && !warmup) goal += " The medals ask for more than beside it.";
        texts[DescriptionTextId(entry.Id())] =
            "[Goal]\n\n" + goal + "\n\n[Guide]\n\n" + (warmup ? kWarmupGuide : kGuides[entry.row]);
    }
    return texts;
}

std::map<std::string, std::string> MissionDocuments() {
    std::map<std::string, std::string> docs;
    docs[std::string(kLanguageFolder) + "/map/mission/MissionInfo.xml"] = InfoDocument();
    docs[std::string(kLanguageFolder) + "/map/mission/MissionLink.xml"] = LinkDocument();
    for (const ListedMission& entry : ListedMissions()) {
        const DemoMission& m = *entry.m;
        const std::string name = entry.name;
        docs["Resource/map/mission/xml/" + name + "/" + name + "_ProcessInfo.xml"] = ProcessDocument(m);
        docs["Resource/map/mission/xml/" + name + "/" + name + "_CompletenessInfo.xml"] =
            CompletionDocument(m);
        docs["Resource/map/mission/script/" + name + "/" + name + ".xml"] = ScriptDocument(m);
        // The pitch's training balls, the targets of these missions, run the stage's script.
        if (m.children == kTargets)
            docs["Resource/map/mission/script/" + name + "/target.xml"] = TrainingBallScript();
        // The guide of each process: the coach and the helper turn to the player and the guide
        // is over.
        for (int p = 0; p < m.processes; ++p)
            for (const char* actor : {"coach", "helper"})
                docs["Resource/map/mission/script/" + name + "/" + actor + "_guide_" + std::to_string(p) +
                     ".xml"] = kCoachGuide;
    }
    docs["Resource/map/mission/script/coach.xml"] = "<scripts>\n</scripts>\n";
    AddMissionImageSets(docs);
    return docs;
}

ScreenEntry MissionScreen() {
    // The screen's pages stand over the pitch: the list and a mission's page in the middle (over
    // one background), the control bar at the top left, the say box and the message box over
    // everything else, the failed page in the middle and the result page in the lower half,
    // below the result's effects (its outcome, medal and reward, which the mode places from a
    // sixth of the screen's height down to nearly a half).
    Layout l("mission");
    l.s.folder = "gamegui/Mission";
    const std::string root = l.Root();
    // A page window holds nothing to draw of its own: the screen keeps the page windows shown
    // and opens a page by showing its windows, the first of which is the page's background.
    const std::string middle = Box(0.12f, 0.08f, 0.76f, 0.78f), whole = Box(0, 0, 1, 1);
    l.Add("gui_mission_bg", kPlainWindowType, root, middle);
    l.Add("gui_mission_bg_panel", kPanelType, "gui_mission_bg", whole);
    const std::string lower = Box(0.12f, 0.47f, 0.76f, 0.52f);
    for (const char* page : {"list", "mission", "pause", "description", "result", "failed", "control"})
        l.Add(std::string("gui_mission_") + page, kPlainWindowType, root,
              std::string(page) == "result" ? lower : middle);
    for (const char* page : {"description", "result", "failed", "control"})
        l.Add(std::string("gui_mission_") + page + "_panel", kPanelType, std::string("gui_mission_") + page,
              whole);
    // The control bar keeps left of the clock, which stands at the top from x 300 on.
    l.Add("gui_mission_ctrl", kPlainWindowType, root, Box(0.01f, 0.01f, 0.36f, 0.07f));
    l.Add("gui_mission_say", kPlainWindowType, root, Box(0.2f, 0.7f, 0.6f, 0.2f));
    l.Add("gui_mission_say_panel", kPanelType, "gui_mission_say", whole);
    l.Add("gui_mission_msg", kPlainWindowType, root, Box(0.25f, 0.35f, 0.5f, 0.3f));
    l.Add("gui_mission_msg_panel", kPanelType, "gui_mission_msg", whole);
    const auto button = [&l](const std::string& name, const std::string& parent, const std::string& place,
                             const char* caption, const char* handler) {
        l.Add(name, kButtonType, parent, place);
        l.s.captions[name] = caption;
        if (handler != nullptr) l.Bind(name, "MouseClick", handler);
    };
    const auto text = [&l](const std::string& name, const std::string& parent, const std::string& place,
                           const char* type = kLabelType) { l.Add(name, type, parent, place); };

    // The list: the basic missions in the left column, the advanced in the right, one row of
    // each kind; a cell is its button with the medal, icon and kind pictures at its right end.
    // The list's titles stand on the background, which the list, a mission's page and the pause
    // page share.
    const std::string list = "gui_mission_list";
    for (const char* title : {"_tital0", "_tital1", "_tital0_kq", "_tital1_kq"})
        text(list + title, "gui_mission_bg", Box(0.03f, 0.01f, 0.94f, 0.06f));
    l.s.captions[list + "_tital0"] = "Missions";
    // A cell shows its icon, its kind and its medal; its selection frame lies over them and
    // takes the clicks.
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 7; ++row) {
            const std::string cell = std::string(list) + (column == 0 ? "_basic" : "_advance");
            const float x = 0.03f + 0.48f * float(column), y = 0.09f + 0.1f * float(row);
            const std::string n = std::to_string(row);
            l.Add(cell + "_icon" + n, kPictureType, list, Box(x, y + 0.01f, 0.05f, 0.07f));
            l.Add(cell + "_mod" + n, kPictureType, list, Box(x + 0.06f, y + 0.015f, 0.3f, 0.06f));
            l.Add(cell + "_pai" + n, kPictureType, list, Box(x + 0.39f, y + 0.01f, 0.05f, 0.07f));
            const std::string select = cell + "_select" + n;
            l.Add(select, kPictureType, list, Box(x, y, 0.46f, 0.09f));
            l.Bind(select, "MouseClick", "OnSelectClick");
            l.Bind(select, "MouseDoubleClick", "OnSelectDbBClick");
            l.Bind(select, "MouseEnter", "OnSelectEnter");
            l.Bind(select, "MouseLeave", "OnSelectLeave");
        }
    text("gui_mission_list_finish_text", list, Box(0.03f, 0.8f, 0.5f, 0.06f));
    // The counts of bronze, silver and gold medals, each beside its medal (which the screen
    // shows there).
    for (int i = 0; i < 3; ++i) {
        const std::string medal = N("gui_mission_list_pai%d", i);
        l.Add(medal, kPictureType, list, Box(0.55f + 0.14f * float(i), 0.805f, 0.04f, 0.05f));
        text(N("gui_mission_list_pai%d_text", i), list, Box(0.6f + 0.14f * float(i), 0.8f, 0.08f, 0.06f));
    }
    button("gui_mission_list_enter", list, Box(0.52f, 0.89f, 0.22f, 0.08f), "Enter", "OnButtonEnter");
    button("gui_mission_list_exit", list, Box(0.76f, 0.89f, 0.22f, 0.08f), "To the lobby", "OnButtonExit");

    // A mission's page: its kind and icon, text, the three goals with their rewards, the own and
    // the server's best; start and back (the pause page shows the same page with resume and
    // restart instead).
    // The kind's badge keeps the shape of its picture (a word six times as wide as high).
    const std::string mission = "gui_mission_mission";
    l.Add(mission + "_mode", kPictureType, mission, Box(0.03f, 0.025f, 0.25f, 0.055f));
    l.Add(mission + "_icon", kPictureType, mission, Box(0.3f, 0.015f, 0.06f, 0.075f));
    text(mission + "_text", mission, Box(0.03f, 0.1f, 0.94f, 0.16f), kMultiLineTextType);
    for (int i = 0; i < 3; ++i) {
        const float y = 0.3f + 0.1f * float(i);
        text(N("gui_mission_mission_goal_text%d", i), mission, Box(0.03f, y, 0.44f, 0.08f));
        l.Add(N("gui_mission_mission_down%d", i), kPictureType, mission, Box(0.48f, y, 0.05f, 0.08f));
        l.Add(N("gui_mission_mission_rewald%d", i), kPictureType, mission, Box(0.55f, y, 0.06f, 0.08f));
        text(N("gui_mission_mission_rewald_text%d", i), mission, Box(0.62f, y, 0.35f, 0.08f));
    }
    // The own best and the best of all players with its holder's name, each after its word.
    const auto bests = [&](const std::string& page, float y) {
        text(page + "_best_word", page, Box(0.03f, y, 0.2f, 0.08f));
        l.s.captions[page + "_best_word"] = "Your best";
        l.Add(page + "_best_pai", kPictureType, page, Box(0.24f, y, 0.05f, 0.08f));
        text(page + "_best_text", page, Box(0.3f, y, 0.3f, 0.08f));
        text(page + "_serverbest_word", page, Box(0.03f, y + 0.09f, 0.2f, 0.08f));
        l.s.captions[page + "_serverbest_word"] = "Best of all";
        l.Add(page + "_serverbest_pai", kPictureType, page, Box(0.24f, y + 0.09f, 0.05f, 0.08f));
        text(page + "_serverbest_text", page, Box(0.3f, y + 0.09f, 0.3f, 0.08f));
        text(page + "_name_text", page, Box(0.6f, y + 0.09f, 0.37f, 0.08f));
    };
    bests(mission, 0.62f);
    button(mission + "_start", mission, Box(0.52f, 0.89f, 0.22f, 0.08f), "Start", "OnButtonStart");
    button(mission + "_back", mission, Box(0.76f, 0.89f, 0.22f, 0.08f), "Back", "OnButtonBack");
    const std::string pause = "gui_mission_pause";
    button(pause + "_resume", pause, Box(0.52f, 0.89f, 0.22f, 0.08f), "Resume", "OnButtonResume");
    button(pause + "_restart", pause, Box(0.76f, 0.89f, 0.22f, 0.08f), "Restart", "OnButtonRestart");

    // The guide's description, the result and the failed page.
    const std::string description = "gui_mission_description";
    for (const char* title : {"_tital0", "_tital1", "_tital0_kq", "_tital1_kq"})
        text(description + title, description, Box(0.03f, 0.01f, 0.94f, 0.06f));
    text(description + "_text", description, Box(0.03f, 0.1f, 0.94f, 0.7f), kMultiLineTextType);
    button(description + "_close", description, Box(0.76f, 0.89f, 0.22f, 0.08f), "Close", "OnButtonQuitDesc");
    const std::string result = "gui_mission_result";
    for (const char* title : {"_tital0", "_tital1", "_tital0_kq", "_tital1_kq"})
        text(result + title, result, Box(0.03f, 0.01f, 0.94f, 0.06f));
    l.s.captions[result + "_tital0"] = "Result";
    l.Add(result + "_mode", kPictureType, result, Box(0.03f, 0.105f, 0.25f, 0.055f));
    l.Add(result + "_icon", kPictureType, result, Box(0.3f, 0.095f, 0.06f, 0.075f));
    l.Add(result + "_pai", kPictureType, result, Box(0.03f, 0.2f, 0.08f, 0.1f));
    text(result + "_text", result, Box(0.12f, 0.2f, 0.4f, 0.1f));
    bests(result, 0.34f);
    l.Add(result + "_rewald", kPictureType, result, Box(0.03f, 0.56f, 0.08f, 0.1f));
    text(result + "_rewald_text", result, Box(0.12f, 0.56f, 0.6f, 0.1f));
    button(result + "_again", result, Box(0.28f, 0.89f, 0.22f, 0.08f), "Play again", "OnButtonPlayAgain");
    button(result + "_quit", result, Box(0.52f, 0.89f, 0.22f, 0.08f), "To the list", "OnButtonQuit");
    const std::string failed = "gui_mission_failed";
    text(failed + "_text", failed, Box(0.03f, 0.3f, 0.94f, 0.1f));
    l.s.captions[failed + "_text"] = "Mission failed";
    button(failed + "_retry", failed, Box(0.28f, 0.89f, 0.22f, 0.08f), "Retry", "OnButtonRetry");
    button(failed + "_quit", failed, Box(0.52f, 0.89f, 0.22f, 0.08f), "To the list", "OnButtonQuit");

    // The control bar of a running mission, the control choice, the say box and the message box.
    const std::string ctrl = "gui_mission_ctrl";
    l.Bind(ctrl, "MouseEnter", "OnCtrlBGEnter");
    l.Bind(ctrl, "MouseLeave", "OnCtrlBGLeave");
    const char* const controls[][3] = {{"_pause", "Pause", "OnButtonPause"},
                                       {"_stop", "Stop", "OnButtonStop"},
                                       {"_skip", "Skip", "OnButtonSkip"},
                                       {"_guide", "Guide", "OnButtonGuide"}};
    for (int i = 0; i < 4; ++i)
        button(ctrl + controls[i][0], ctrl, Box(0.01f + 0.25f * float(i), 0.05f, 0.23f, 0.9f), controls[i][1],
               controls[i][2]);
    const std::string control = "gui_mission_control";
    button(control + "_one", control, Box(0.05f, 0.3f, 0.4f, 0.3f), "One hand", "OnButtonOneHand");
    l.Bind(control + "_one", "MouseEnter", "OnOneHandEnter");
    l.Bind(control + "_one", "MouseLeave", "OnOneHandLeave");
    button(control + "_two", control, Box(0.55f, 0.3f, 0.4f, 0.3f), "Two hands", "OnButtonTwoHand");
    l.Bind(control + "_two", "MouseEnter", "OnTwoHandEnter");
    l.Bind(control + "_two", "MouseLeave", "OnTwoHandLeave");
    button(control + "_v", control, Box(0.05f, 0.7f, 0.06f, 0.08f), "v", "OnButtonV");
    text("gui_mission_say_text", "gui_mission_say", Box(0.03f, 0.05f, 0.94f, 0.9f), kMultiLineTextType);
    const std::string box = "gui_mission_msg";
    text("gui_mission_message_text", box, Box(0.05f, 0.05f, 0.9f, 0.55f), kMultiLineTextType);
    const char* const answers[][3] = {{"ok", "OK", "OnClickMessageOK"},
                                      {"yes", "Yes", "OnClickMessageYes"},
                                      {"no", "No", "OnClickMessageNo"},
                                      {"confirm", "Confirm", "OnClickMessageConfirm"},
                                      {"cancel", "Cancel", "OnClickMessageCancel"}};
    for (int i = 0; i < 5; ++i)
        button(std::string("gui_mission_message_") + answers[i][0], box,
               Box(0.02f + 0.196f * float(i), 0.7f, 0.18f, 0.22f), answers[i][1], answers[i][2]);
    // The tips follow the pointer over the control bar's guide button.
    l.Bind(ctrl + "_guide", "MouseEnter", "TipsEnter");
    l.Bind(ctrl + "_guide", "MouseLeave", "TipsLeave");
    l.Bind(ctrl + "_guide", "MouseMove", "TipsMove");
    l.Handlers({"OnSelectClick",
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
                "TipsMove"});
    return l.Finish();
}

}  // namespace demo
