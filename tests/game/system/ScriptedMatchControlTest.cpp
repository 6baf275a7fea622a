// The match as a player controls it, played by a script through the real game: the game's own
// pointer drawn where the hand put the mouse, on the menu and over a practice's pitch, what a
// drag carries beside it only while the left button drags over the room list, and a
// shot at the goal under the option screen's keyboard control: the arrows run the own player
// to the ball at the centre spot, round the training partner who stands before it and up the
// pitch, and Space shoots it at the goal the view looks at (the pointer left over the sky, where
// no ground lies under it). Up is held long enough that the player takes the ball well before
// the key comes up: on a loaded machine the match may see a held key begin a few input frames
// later than it was pressed, and a run that only just reached the ball would then stop short of
// it. Last, the practice player's three items, in the item bar from kick-off, the first of them
// used by Ctrl.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "ScriptedPictures.h"
#include "ScriptedPlayerSupport.h"

namespace {

using scriptedtest::ScriptedPlayer;

constexpr char kKeyboardPractice[] = R"(limit 7200
wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_select0
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
move 150 380
frames 30
print picture menu
screenshot
down 450 420
move 470 430
move 520 450
print picture dragging
screenshot
up 520 450
click gui_menu_button0
wait stage 24
click gui_option_main_optiontype0_button
wait shown gui_option_optiontype0
click gui_option_optiontype0_type1
click gui_option_optiontype0_confirm
wait shown gui_option_main
click gui_option_main_optiontype5_button
wait hidden gui_option
wait hidden gui_menu_anime_cover
click gui_roomlist_mc_practice
wait play 1
move 150 380
frames 30
print picture practice
screenshot
move 700 10
hold Up 60
hold Right 40
hold Up 90
print the shot
key Space
frames 240
quit
)";

// The farthest the ball got along the pitch, toward either goal, between the goal's posts (the
// demo's goals stand at x = -20 and 20, their posts 3 to either side), in the "===FRAME
// POSITIONS===" lines after the line `after`.
float FarthestBetweenThePosts(const std::string& output, const std::string& after) {
    const size_t from = output.find(after);
    if (from == std::string::npos) return 0.0f;
    std::istringstream lines(output.substr(from));
    const std::string tag = "===FRAME POSITIONS===, ";
    float farthest = 0.0f;
    for (std::string line; std::getline(lines, line);) {
        const size_t ball = line.rfind(tag, 0) == 0 ? line.find("; ball ") : std::string::npos;
        int holder = 0;
        float x = 0, y = 0, z = 0;
        if (ball == std::string::npos ||
            std::sscanf(line.c_str() + ball, "; ball %d %f %f %f", &holder, &x, &y, &z) != 4)
            continue;
        if (std::fabs(z) < 3.0f) farthest = std::max(farthest, std::fabs(x));
    }
    return farthest;
}

// The output from the keys' first step on, without the frame hashes and with only the ball and
// the own player of the positions: where it ran, whether it took the ball and where the shot
// went, short enough to be read whole in a log.
std::string TheRunAndTheShot(const std::string& output) {
    const size_t from = output.find("move 700 10\n");
    std::istringstream lines(output.substr(from == std::string::npos ? 0 : from));
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("===FRAME HASH===", 0) == 0) continue;
        if (line.rfind("===FRAME POSITIONS===", 0) == 0) line = line.substr(0, line.find("; p1 "));
        kept += line + "\n";
    }
    return kept;
}

TEST_F(ScriptedPlayer, APracticeShowsThePointerAndAKeyboardShotReachesTheGoal) {
    Spawn(m_Run, m_Run.Write("player.script", kKeyboardPractice), "player1", m_Game,
          {{"ORVO_FRAME_POSITIONS", "5"}});
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(Printed("errors reported: 0")) << Output();
    const std::string output = Output();
    // The pointer where the script put it, on the menu and over the practice's pitch.
    EXPECT_TRUE(scriptedpictures::PointerAt(scriptedpictures::PictureOf(output, "menu"), 150, 380));
    EXPECT_TRUE(scriptedpictures::PointerAt(scriptedpictures::PictureOf(output, "practice"), 150, 380));
    // What a drag carries (the demo's gold token) lies below and right of the pointer's tip while
    // the left button drags, and neither there nor in the screen's corner at rest.
    const scriptedpictures::Colour gold = scriptedpictures::Near(245, 188, 62, 24);
    auto area = [](float left, float top, float size = 14.0f) {
        scriptedpictures::SheetEntry a;
        a.left = left, a.top = top, a.right = left + size, a.bottom = top + size;
        return a;
    };
    const scriptedpictures::Picture menu = scriptedpictures::PictureOf(output, "menu");
    const scriptedpictures::Picture dragging = scriptedpictures::PictureOf(output, "dragging");
    EXPECT_TRUE(scriptedpictures::PointerAt(dragging, 520, 450));
    EXPECT_GT(scriptedpictures::ShareIn(dragging, area(531, 463), gold), 0.7) << "the drag's token";
    EXPECT_EQ(scriptedpictures::ShareIn(menu, area(161, 393), gold), 0.0) << "a token at rest";
    for (const auto* picture : {&menu, &dragging})
        EXPECT_EQ(scriptedpictures::ShareIn(*picture, area(0, 0, 40.0f), gold), 0.0)
            << "a token in the corner";
    // The shot reaches the goal: within a step and a half of its line, between its posts (the
    // keeper may take it there).
    const float farthest = FarthestBetweenThePosts(output, "script: the shot\n");
    std::printf("the keyboard shot: the ball reached %.1f along the pitch\n", double(farthest));
    EXPECT_GE(farthest, 18.5f) << TheRunAndTheShot(output);
}

constexpr char kPracticeItems[] = R"(limit 7200
wait stage 1
click gui_character_info_play
wait stage 2
click gui_lobby_select0
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
click gui_roomlist_mc_practice
wait play 1
print picture kick-off
screenshot
wait enabled game_item_barbutton0
key 29
wait image game_item_barbutton2_label -
print picture used
screenshot
quit
)";

// The practice player starts with three of the practice's items (6000 to 6012), each cell of the
// bar showing its icon; Ctrl, once the bar offers the first, uses it (no item's effect is running
// at kick-off, so none is held back): the others move up a cell and the last cell is empty.
TEST_F(ScriptedPlayer, APracticesItemBarShowsItsThreeItemsAndCtrlUsesTheFirst) {
    Spawn(m_Run, m_Run.Write("player.script", kPracticeItems), "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(Printed("errors reported: 0")) << Output();
    const std::string output = Output();
    auto sheet = [&output](const char* picture) { return scriptedpictures::SheetOf(output, picture); };
    std::map<std::string, scriptedpictures::SheetEntry> kickOff = sheet("kick-off"), used = sheet("used");
    auto cell = [](int i) { return "game_item_barbutton" + std::to_string(i) + "_label"; };
    std::string held[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(kickOff.count(cell(i)), 1u) << cell(i);
        held[i] = kickOff[cell(i)].image;
        int id = 0;
        char set[8] = {};
        ASSERT_EQ(std::sscanf(held[i].c_str(), "set:%5[0-9]_image:%d", set, &id), 2) << held[i];
        EXPECT_EQ(std::atoi(set), id) << held[i];
        EXPECT_TRUE(id >= 6000 && id <= 6012) << held[i];
    }
    EXPECT_EQ(used[cell(0)].image, held[1]);
    EXPECT_EQ(used[cell(1)].image, held[2]);
    EXPECT_EQ(used[cell(2)].image, "-");
    // The icons are drawn: the last cell's picture is another once its item has moved up. How
    // much of the cell an icon changes depends on the icon the draw gave the last cell: about
    // three quarters for most of the practice's, a third for 06009 (its grey ground lies near
    // the empty cell's look), a little less with the pitch behind the bar; an icon not drawn
    // changes none.
    const scriptedpictures::Picture before = scriptedpictures::PictureOf(output, "kick-off");
    const scriptedpictures::Picture after = scriptedpictures::PictureOf(output, "used");
    const scriptedpictures::SheetEntry last = kickOff[cell(2)];
    size_t changed = 0, all = 0;
    for (int y = int(last.top); y < int(last.bottom); ++y)
        for (int x = int(last.left); x < int(last.right); ++x) {
            const size_t at = (size_t(y) * before.width + size_t(x)) * 4;
            if (at + 3 >= before.rgba.size() || at + 3 >= after.rgba.size()) continue;
            ++all;
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(int(before.rgba[at + c]) - int(after.rgba[at + c]));
            if (difference > 48) ++changed;
        }
    EXPECT_GT(double(changed), 0.15 * double(all)) << "the last cell's icon";
}

}  // namespace
