// A character's progress as a player makes it, by clicks through the game's own screens on the
// demo data, against the local server on the data `make run` serves: a move learnt from the
// action coach, special moves put into their slots, an attribute group trained, and a quest
// picked and played to its result and back. Each session's printed outcome is the screen's
// side; the server's log lines are its side.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedPictures.h"
#include "ScriptedPlayerSupport.h"
#include "WidgetSheetCheck.h"

namespace {

using scriptedtest::ScriptedPlayer;
using sheettest::CSheetLine;

// The number a row of digit pictures shows ("gui_menu_money_%d", units in window 1), read from
// the images its windows show on a picture's sheet; -1 when no digit is shown.
long long DigitsShown(const std::vector<CSheetLine>& sheet, const std::string& row) {
    std::map<int, int> digits;
    const std::string prefix = row + "_", image = "set:menu_01_image:";
    for (const CSheetLine& line : sheet) {
        if (line.name.rfind(prefix, 0) != 0 || line.image.rfind(image, 0) != 0) continue;
        const std::string place = line.name.substr(prefix.size()), digit = line.image.substr(image.size());
        if (place.empty() || place.find_first_not_of("0123456789") != std::string::npos || digit.size() != 1)
            continue;
        digits[std::stoi(place)] = digit[0] - '0';
    }
    if (digits.empty()) return -1;
    long long value = 0;
    for (auto at = digits.rbegin(); at != digits.rend(); ++at) value = value * 10 + at->second;
    return value;
}

// The chat panel's windows that draw pixels of their own on the picture.
std::string ChatDrawn(const std::vector<CSheetLine>& sheet) {
    std::string drawn;
    for (const CSheetLine& line : sheet)
        if (line.root == sheettest::kGlobal && line.name.rfind("gui_chat", 0) == 0 && line.own > 0)
            drawn += line.name + " ";
    return drawn;
}

// The demo server of `make run`, whose accounts and shops the client's tables describe.
class ScriptedProgress : public ScriptedPlayer {
protected:
    void SetUp() override {
        ScriptedPlayer::SetUp();
        m_pDemo = std::make_unique<orvotest::LocalServer>(ORVO_SERVER_DATA_DIR);
        m_pServer = m_pDemo.get();
        m_Data.Write("server.cfg", "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(m_pDemo->Port()) +
                                       "\nend 0.0.0.0 0\n");
    }
    void TearDown() override {
        ScriptedPlayer::TearDown();
        m_pServer = &m_Server;
    }

    // Plays scripts/<name> as the account to its end; the game must end well and report no error.
    void Play(const std::string& name, const std::string& account = "player1") {
        Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/" + name, account, m_Game);
        ASSERT_EQ(WaitEnd(), 0) << Output();
        EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    }
    void ExpectPrinted(std::initializer_list<const char*> lines) const {
        for (const char* line : lines)
            EXPECT_TRUE(Printed(std::string("script: ") + line + "\n")) << line << "\n" << Output();
    }
    void ExpectLogged(std::initializer_list<const char*> lines) const {
        for (const char* line : lines) EXPECT_TRUE(m_pDemo->Logged(line)) << line;
    }

    std::unique_ptr<orvotest::LocalServer> m_pDemo;
};

// The screens after the quest's match look as they did before it, from their first frame back:
// the menu over them shows the account's coins and stars (the free quest took no coins, its
// reward is training), the quest screen lies over the room list's chat, and no picture shows
// another screen's windows. The first frame back once showed the chat over the quest screen and
// the coins and stars blank.
void ExpectTheScreensBackAsBefore(const std::string& output) {
    const std::vector<std::string> pictures = sheettest::PicturesTaken(output);
    ASSERT_EQ(pictures.size(), 9u) << output;
    const struct {
        size_t picture;
        const char* what;
        sheettest::CScreen screen;
    } shown[] = {
        {0,
         "the quest list before the match",
         {"", "gui_quest", {sheettest::kRoomlist, sheettest::kMenu, sheettest::kGlobal}, {}}},
        {3,
         "the quest screen's first frame back",
         {"", "gui_quest", {sheettest::kRoomlist, sheettest::kMenu, sheettest::kGlobal}, {}}},
        {4,
         "the quest screen a moment later",
         {"", "gui_quest", {sheettest::kRoomlist, sheettest::kMenu, sheettest::kGlobal}, {}}},
        {5, "the room list", {"", sheettest::kRoomlist, {sheettest::kMenu, sheettest::kGlobal}, {}}},
    };
    uint32_t width = 0, height = 0;
    const std::vector<CSheetLine> before = sheettest::ReadSheet(pictures[0] + ".widgets", width, height);
    const sheettest::CLayouts layouts;
    for (const auto& picture : shown) {
        SCOPED_TRACE(picture.what);
        const std::vector<CSheetLine> sheet =
            sheettest::ReadSheet(pictures[picture.picture] + ".widgets", width, height);
        ASSERT_FALSE(sheet.empty());
        EXPECT_EQ(DigitsShown(sheet, "gui_menu_money"), 1000);
        EXPECT_EQ(DigitsShown(sheet, "gui_menu_star"), 3);
        EXPECT_EQ(DigitsShown(sheet, "gui_menu_empty"), DigitsShown(before, "gui_menu_empty"));
        if (picture.picture != 5) {
            EXPECT_EQ(ChatDrawn(sheet), "") << "the chat lies under the quest screen";
        }
        // The first frame back catches the menu's tab row as it slides in; the full check waits
        // for it.
        if (picture.picture != 3) {
            EXPECT_EQ(sheettest::Faults(picture.screen, sheet, width, height, layouts), "");
        }
    }
}

}  // namespace

// The coach's first action is learnt for its 300 coins: the coach congratulates, and the server
// took the coins and gave the character the move.
TEST_F(ScriptedProgress, LearnsAMoveFromTheActionCoach) {
    Play("a-coach.script");
    ExpectPrinted({"the coach offers Power kick for 300 coins", "Power kick is learnt"});
    ExpectLogged(
        {"character 5001 bought item 1001 (object ", "for 300 coins", "character 5001 learnt move 1001"});
    // The chosen cell shows the action's green icon through its mark.
    const std::string output = Output();
    auto sheet = scriptedpictures::SheetOf(output, "coach");
    EXPECT_EQ(sheet["actioncoach_select_label0"].image, "set:01001_image:01001");
    const auto green = [](int r, int g, int b) { return g > b + 20 && g > r + 10; };
    EXPECT_GT(scriptedpictures::ShareIn(scriptedpictures::PictureOf(output, "coach"),
                                        sheet["actioncoach_select_label0"], green),
              0.4);
}

// Mira's owned moves go into the Z key's slot and the ultra action's slot, as the server keeps
// them.
TEST_F(ScriptedProgress, PutsSpecialMovesIntoTheirSlots) {
    Play("a-skill.script");
    ExpectPrinted({"Spin kick is on the Z key", "Thunder shot is the ultra action"});
    ExpectLogged(
        {"character 5002 put move 30001 into slot 14", "character 5002 put move 30101 into slot 13"});
    // The Z key's slot draws the spin kick's lilac icon.
    const std::string output = Output();
    auto sheet = scriptedpictures::SheetOf(output, "z-key");
    EXPECT_EQ(sheet["skill_say_sa0_label"].image, "set:30001_image:30001");
    EXPECT_GT(
        scriptedpictures::ShareIn(scriptedpictures::PictureOf(output, "z-key"), sheet["skill_say_sa0_label"],
                                  scriptedpictures::Near(217, 191, 233, 20)),
        0.4);
}

// Each body part is chosen by a click on its box; the heart group's two attributes rise by a
// level each, first for nothing, then for a star each, shown as the answers come and when the
// screen is opened again.
TEST_F(ScriptedProgress, TrainsAnAttributeGroupForItsStars) {
    Play("a-training.script");
    ExpectPrinted({"each body part is chosen by a click", "the heart group is at level 0, free to leave",
                   "the pane shows level 1 and its 2 stars at once",
                   "the heart group is at level 1, 2 stars to leave", "the heart group is at level 2"});
    ExpectLogged({"character 5001 trains attribute 2 to level 1 for 0 stars",
                  "character 5001 trains attribute 10 to level 1 for 0 stars",
                  "character 5001 trains attribute 2 to level 2 for 1 stars",
                  "character 5001 trains attribute 10 to level 2 for 1 stars"});
}

// What the own player (p0) and the ball do in each frame between two lines of the script: the
// "===FRAME POSITIONS===" lines of those frames, in order.
struct OwnFrame {
    float x = 0, z = 0;
    std::string action;
    int ballHolder = -1;
    float ballX = 0, ballZ = 0;
};
std::vector<OwnFrame> OwnFrames(const std::string& output, const std::string& from, const std::string& to) {
    std::vector<OwnFrame> frames;
    const size_t begin = output.find("script: " + from + "\n");
    const size_t end = begin == std::string::npos ? begin : output.find("script: " + to + "\n", begin);
    if (end == std::string::npos) return frames;
    std::istringstream lines(output.substr(begin, end - begin));
    for (std::string line; std::getline(lines, line);) {
        const size_t ball = line.find("; ball "), own = line.find("; p0 ");
        if (line.rfind("===FRAME POSITIONS===, ", 0) != 0 || ball == std::string::npos ||
            own == std::string::npos)
            continue;
        OwnFrame f;
        float y = 0;
        char action[64] = {};
        if (std::sscanf(line.c_str() + ball, "; ball %d %f %f %f", &f.ballHolder, &f.ballX, &y, &f.ballZ) !=
                4 ||
            std::sscanf(line.c_str() + own, "; p0 %f %f %f %63s", &f.x, &y, &f.z, action) != 4)
            continue;
        f.action = action;
        frames.push_back(f);
    }
    return frames;
}

// The own player's running speed in a run: the way it went, per frame, from the 10th to the
// 30th frame after it first moved (it runs at its full speed by then, and has not arrived); 0
// for a run too short to tell.
float RunningSpeed(const std::vector<OwnFrame>& run) {
    size_t start = 1;
    while (start < run.size() && run[start].x == run[start - 1].x && run[start].z == run[start - 1].z)
        ++start;
    if (start + 30 >= run.size()) return 0.0f;
    const OwnFrame &a = run[start - 1 + 10], &b = run[start - 1 + 30];
    return std::hypot(b.x - a.x, b.z - a.z) / 20.0f;
}

// The player's own character in a practice: the same run from the kick-off to the ball before
// and after the leg group is trained to level 2 on the training screen, the second faster by the
// 4 percent of the running speed's level 2 (the demo's level table, which the server's record
// applies); then, once the practice's fury is full, Kim's ultimate, the hawk kick, fired by V
// with the ball at her feet: she prepares the kick, and the ball flies.
TEST_F(ScriptedProgress, RunsFasterWhenTrainedAndFiresHerUltimateInAPractice) {
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-trained-practice.script", "player1", m_Game,
          {{"ORVO_FRAME_POSITIONS", "1"}});
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    EXPECT_FALSE(Printed("carries no attributes")) << Output();
    ExpectLogged(
        {"character 5001 trains attribute 4 to level 2", "character 5001 trains attribute 6 to level 2"});
    const std::string output = Output();
    const auto first = OwnFrames(output, "the first run", "the first run is over");
    const auto second = OwnFrames(output, "the second run", "the second run is over");
    ASSERT_FALSE(first.empty() || second.empty()) << output;
    EXPECT_EQ(first.front().x, second.front().x) << "both runs start at the kick-off place";
    EXPECT_EQ(first.front().z, second.front().z);
    const float untrained = RunningSpeed(first), trained = RunningSpeed(second);
    std::printf("running speed: %.4f a frame untrained, %.4f at level 2\n", double(untrained),
                double(trained));
    ASSERT_GT(untrained, 0.0f);
    EXPECT_NEAR(trained / untrained, 1.04f, 0.004f);
    // The ultimate: the kick prepared, then the ball off her feet and far away.
    const auto kick = OwnFrames(output, "the ultimate", "picture the kick");
    ASSERT_FALSE(kick.empty()) << output;
    EXPECT_EQ(kick.front().ballHolder, 0) << "the ball at her feet";
    EXPECT_TRUE(
        std::any_of(kick.begin(), kick.end(), [](const OwnFrame& f) { return f.action == "SuperKick"; }));
    EXPECT_EQ(kick.back().ballHolder, -1);
    EXPECT_GT(std::hypot(kick.back().ballX - kick.front().ballX, kick.back().ballZ - kick.front().ballZ),
              5.0f);
    // Her ultimate's slot, open once the fury was full, showed the hawk kick.
    EXPECT_EQ(scriptedpictures::SheetOf(output, "fury full")["game_sa_barbutton3_label"].image,
              "set:05000_image:05000");
}

// A quest picked on the quest screen, started with the character's free quest and double
// reward, its match played to the whistle, its result panel read and the quest screen's
// counters spent, then back to the room list; the server took the start, the win and the
// doubled training of the heart, and the screens back look as before. Then a paid quest lost at
// its whistle, its give-up button gone with the match, and another given up after its question.
TEST_F(ScriptedProgress, PlaysAQuestPickedOnTheQuestScreenToItsResult) {
    Play("a-quest.script");
    ExpectPrinted({"the quest list shows First touches with a free quest and a double reward left",
                   "the quest is won: Heart +40, doubled, for free",
                   "back on the quest screen with no free quest and no double reward left",
                   "back on the room list",
                   "the quest is lost: no goal before the whistle, and no give-up over its result",
                   "the quest is given up halfway after its question, for half of its 40 coins"});
    ExpectTheScreensBackAsBefore(Output());
    ExpectLogged({"0x807E SendQuestStart", "character 5001 starts quest 1 for 0 coins",
                  "0x807C SendQuestClear", "character 5001 wins quest 1: 40 training of body part 0",
                  "character 5001 starts quest 2 for 20 coins", "character 5001 loses quest 2",
                  "character 5001 starts quest 3 for 40 coins", "0x8081 SendQuestQuit",
                  "character 5001 gives quest 3 up during its match; 20 of its 40 coins come back"});
    // The win came after a match of the quest's length, the loss at its whistle.
    ExpectLogged({"character 5001's match of quest 1 ended after", "(its length 30 s, its goals 0)"});
    EXPECT_FALSE(m_pDemo->Logged(": short")) << "no quest match ended before its length";
    EXPECT_FALSE(m_pDemo->Logged("did not start it; ignored")) << "the give-up reached the quest it ended";
    const std::vector<std::string> pictures = sheettest::PicturesTaken(Output());
    ASSERT_EQ(pictures.size(), 9u);
    uint32_t width = 0, height = 0;
    // The lost quest's result: its failed side, and nothing of the objectives' panel over it.
    const std::vector<CSheetLine> lost = sheettest::ReadSheet(pictures[6] + ".widgets", width, height);
    const auto shown = [](const std::vector<CSheetLine>& sheet, const std::string& name) {
        return std::any_of(sheet.begin(), sheet.end(),
                           [&](const CSheetLine& line) { return line.name == name; });
    };
    EXPECT_TRUE(shown(lost, "gui_questresult_failed_reward"));
    EXPECT_FALSE(shown(lost, "gui_questresult_success_reward"));
    EXPECT_FALSE(shown(lost, "gui_quest_objects_abort")) << "the give-up button goes with the match";
    // The give-up question in words, with its answers.
    const std::vector<CSheetLine> question = sheettest::ReadSheet(pictures[7] + ".widgets", width, height);
    EXPECT_TRUE(shown(question, "game_message_yes"));
    EXPECT_TRUE(std::any_of(question.begin(), question.end(), [](const CSheetLine& line) {
        return line.name == "game_message_text" && line.words.find("quit_halfway") != std::string::npos;
    }));
    EXPECT_TRUE(shown(sheettest::ReadSheet(pictures[8] + ".widgets", width, height),
                      "gui_questresult_failed_halfway"));
}

// A quest won by scoring, played by the mouse as a hand plays it: a run with the ball at the goal
// and a shot at its far corner. The objective reads Done during the match; the server took the
// quest's 20 coins, saw its match end after its length with the goal its side scored, and paid
// the win's training; the quest screen counts the win and the menu shows 20 coins fewer. The
// shot was once lost (the pointer beyond the pitch's end picked no ground and dropped the
// buttons), and a goal once never reached the quest's statistics.
TEST_F(ScriptedProgress, WinsAQuestByScoringItsGoal) {
    Play("a-quest-goal.script");
    ExpectPrinted({"the goal is scored and the objective is met",
                   "the quest is won by its goal: Brain +40 for 20 coins",
                   "back on the quest screen with the quest's first win"});
    ExpectLogged({"character 5002 starts quest 2 for 20 coins",
                  "character 5002's match of quest 2 ended after",
                  "with 1 goals (its length 60 s, its goals 1)",
                  "character 5002 wins quest 2: 40 training of body part 1"});
    EXPECT_FALSE(m_pDemo->Logged("the win of quest 2 is refused"));
    const std::string output = Output();
    auto scored = scriptedpictures::SheetOf(output, "scored");
    EXPECT_EQ(scored["gui_quest_objects_text_0"].text, "-_Goals_to_get:_1._(Done)");
    uint32_t width = 0, height = 0;
    const std::vector<CSheetLine> back =
        sheettest::ReadSheet(scriptedpictures::PicturePath(output, "back") + ".widgets", width, height);
    EXPECT_EQ(DigitsShown(back, "gui_menu_money"), 980);
}

// After a room match the menu's notice opens the achievement board, which pages through the
// demo's two achievements; the second player is a game of its own on the companion script, in
// the room the first one made. As the match begins, Kim uses the item she carries into it. The
// game's pointer is drawn where the script put it over the loading screen (which the server
// holds, answering nothing from the match's start until the picture is taken), the result and
// the first award page; the notice's words are whole.
TEST_F(ScriptedProgress, ListsTheAchievementsFromTheMenusNoticeAfterAMatch) {
    m_CompanionRun.MakeFolder("run/orvo");
    platform::SetNamedObjectFolder(m_CompanionRun / "run/orvo");
    ASSERT_TRUE(m_CompanionLauncher.Create("vant_game", 0, 1));
    platform::SetNamedObjectFolder(m_Run / "run/orvo");
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-achievements.script", "player1", m_Game);
    bool companion = false, held = false;
    ASSERT_EQ(WaitEnd([&] {
                  if (!companion && m_pDemo->Logged("created room")) {
                      Spawn(m_CompanionRun, std::string(ORVO_SCRIPTS_DIR) + "/companion.script", "player2",
                            m_Companion);
                      companion = true;
                  }
                  if (!held && m_pDemo->Logged("match 1 starts with")) held = m_bServerStopped = true;
                  if (m_bServerStopped && Printed("script: the loading screen is taken\n"))
                      m_bServerStopped = false;
              }),
              0)
        << Output() << "\n--- the second player ---\n"
        << m_CompanionRun.Read("game.out");
    EXPECT_TRUE(Printed("errors reported: 0; match ")) << Output();
    ExpectPrinted({"page 1 of 2: the Regular's badge", "page 2 of 2: the Striker's badge", "back on page 1",
                   "the board is closed"});
    ExpectLogged({"room 1: match 1 starts with 2 players", "room 1: match 1 ended", "left room 1"});
    const std::string output = Output();
    const struct {
        const char* picture;
        int x, y;
    } pointers[] = {{"loading", 620, 180}, {"result", 600, 200}, {"award", 580, 220}};
    for (const auto& pointer : pointers)
        EXPECT_TRUE(scriptedpictures::PointerAt(scriptedpictures::PictureOf(output, pointer.picture),
                                                pointer.x, pointer.y))
            << pointer.picture;
    EXPECT_EQ(scriptedpictures::SheetOf(output, "loading").count("gui_load_nm"), 1u) << "the loading screen";
    EXPECT_EQ(scriptedpictures::SheetOf(output, "award").count("gui_result_sp"), 1u)
        << "an award's star board";
    // The item of Kim's first item slot in the item bar as the match plays, gone once Ctrl used
    // it; her record and her partner's carry their attributes.
    EXPECT_EQ(scriptedpictures::SheetOf(output, "kick-off")["game_item_barbutton0_label"].image,
              "set:07001_image:07001");
    EXPECT_EQ(scriptedpictures::SheetOf(output, "item used")["game_item_barbutton0_label"].image, "-");
    EXPECT_FALSE(Printed("carries no attributes")) << output;
    const std::string guest = m_CompanionRun.Read("game.out");
    EXPECT_EQ(guest.find("carries no attributes"), std::string::npos);
    // Both games computed the same match, the item's use among its frames, and it was played.
    const auto hostRuns = MatchRuns(output), guestRuns = MatchRuns(guest);
    ASSERT_EQ(hostRuns.size(), 1u);
    ASSERT_EQ(guestRuns.size(), 1u);
    const auto [shared, parted] = Compare(hostRuns[0], guestRuns[0]);
    EXPECT_GT(shared, 1000) << "frames of the match seen by both games";
    EXPECT_EQ(parted, -1) << "the first frame whose hashes differ";
    EXPECT_GT(Spread(output).at("ball"), 3.0f) << "the ball moved";
    // The notice's line lies inside its box: the box's edges carry none of the light text (the
    // screen is still dimmed as it comes back, the words grey).
    const scriptedpictures::Picture notice = scriptedpictures::PictureOf(output, "achievement notice");
    scriptedpictures::SheetEntry words =
        scriptedpictures::SheetOf(output, "achievement notice")["gui_menu_achive_text"];
    const scriptedpictures::Colour light = [](int r, int g, int b) { return std::min({r, g, b}) >= 40; };
    EXPECT_GT(scriptedpictures::ShareIn(notice, words, light), 0.02) << "the notice's words are drawn";
    for (const float edge : {words.left, words.right - 3.0f}) {
        scriptedpictures::SheetEntry band = words;
        band.left = edge;
        band.right = edge + 3.0f;
        EXPECT_EQ(scriptedpictures::ShareIn(notice, band, light), 0.0) << "text at the box's edge " << edge;
    }
}
