// The tour of the screens (scripts/tour.script) played by the real game program, headless, on
// the data `make run` serves: it reaches every screen from the log-on to the waiting room by
// clicks, as a player makes them, and the picture it takes at each screen is checked on the
// sheet of the windows it shows (WidgetSheetCheck.h says what makes a picture fail; here also
// the menu's button bar in the waiting room), and no screen on the way shows a text that the
// data's text tables lack.
// Under the sanitizers the tour runs without its pictures: the same screens, reached the same
// way, in a shorter session.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "WidgetSheetCheck.h"
#include "game/system/GameProcessSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace sheettest;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPictures = false;
#else
constexpr bool kPictures = true;
#endif

const std::vector<CScreen>& Screens() {
    static const std::vector<CScreen> screens = {
        {"logon", "gui_login", {kGlobal}, {"gui_login_msg"}},
        {"character", "gui_character", {kGlobal}, {"gui_character_del", "gui_character_msg"}},
        {"character-chooser", "gui_character", {kGlobal}, {"gui_character_create", "gui_character_info"}},
        {"character-slots", "gui_character", {kGlobal}, {"gui_character_new", "gui_character_tips"}},
        {"character-delete", "gui_character", {kGlobal}, {}},
        {"message", kMessage, {"gui_character", kGlobal}, {"gui_character_del"}},
        {"lobby", "gui_lobby", {"gui_character", kGlobal}, {}},
        {"roomlist", kRoomlist, {kMenu, kGlobal}, {"gui_roomlist_create"}},
        {"tip", kRoomlist, {kMenu, kGlobal}, {}},
        {"menu-data", kRoomlist, {kMenu, kGlobal}, {"gui_menu_button_main"}},
        {"status", "gui_status", {kRoomlist, kMenu, kGlobal}, {}},
        {"friendlist", "gui_friendlist", {kRoomlist, kMenu, kGlobal}, {}},
        {"replay", "gui_replay", {kRoomlist, kMenu, kGlobal}, {}},
        {"club", "gui_club", {kMenu, kGlobal}, {}},
        {"wardrobe", "gui_cloth", {kMenu, kGlobal}, {kRoomlist}},
        {"emblem", "gui_emblem", {kMenu, kGlobal}, {"gui_cloth"}},
        {"skill", "gui_skill", {kMenu, kGlobal}, {"gui_emblem"}},
        {"backpack", "gui_backpack", {kMenu, kGlobal}, {"gui_skill"}},
        {"training", "gui_tc", {kMenu, kGlobal}, {"gui_backpack"}},
        {"shop", "gui_common_shop", {kMenu, kGlobal}, {"gui_tc"}},
        {"coach", "gui_actioncoach", {kMenu, kGlobal}, {"gui_common_shop"}},
        {"lottery", "gui_lottery", {kMenu, kGlobal}, {"gui_actioncoach"}},
        {"itemstore", "gui_itemstore", {kMenu, kGlobal}, {"gui_lottery"}},
        {"gmmail", "gui_gmmail", {"gui_itemstore", kMenu, kGlobal}, {}},
        {"options", "gui_option", {"gui_itemstore", kMenu, kGlobal}, {"gui_option_optiontype2"}},
        {"options-sound", "gui_option", {"gui_itemstore", kMenu, kGlobal}, {"gui_option_main"}},
        {"options-graphics", "gui_option", {"gui_itemstore", kMenu, kGlobal}, {"gui_option_main"}},
        {"options-messages", "gui_option", {"gui_itemstore", kMenu, kGlobal}, {"gui_option_main"}},
        {"mailbox", "gui_mailbox", {"gui_itemstore", kMenu, kGlobal}, {}},
        {"help", "gui_itemstore", {kMenu, kGlobal}, {}},
        {"playerlist", "gui_playerlist", {kRoomlist, kMenu, kGlobal}, {}},
        {"quest", "gui_quest", {kRoomlist, kMenu, kGlobal}, {}},
        {"create", kRoomlist, {kMenu, kGlobal}, {"gui_roomlist_list"}},
        {"create-players", kRoomlist, {kMenu, kGlobal}, {"gui_roomlist_list"}},
        {"create-help", kRoomlist, {kMenu, kGlobal}, {"gui_roomlist_list"}},
        {"room", "gui_room", {kMenu, kGlobal}, {"gui_menu_button", kRoomlist}},
        {"room-help", "gui_room", {kMenu, kGlobal}, {"gui_menu_button", kRoomlist}},
        {"room-cloth", "gui_room_cloth", {"gui_room", kMenu, kGlobal}, {"gui_menu_button"}},
        {"room-skill", "gui_room_skill", {"gui_room", kMenu, kGlobal}, {"gui_menu_button"}},
        {"room-item", "gui_room_item", {"gui_room", kMenu, kGlobal}, {"gui_menu_button"}},
        {"room-settings", "gui_room", {kMenu, kGlobal}, {"gui_menu_button"}},
    };
    return screens;
}

// The tour as CI plays it, in a window `scale` times the game's own size of 800 x 600 (the
// pointer's places taken with it); under the sanitizers without its pictures.
std::string TourScript(float scale) {
    std::ifstream file(std::string(ORVO_SCRIPTS_DIR) + "/tour.script");
    std::string text, line;
    auto scaled = [scale](const std::string& number) {
        return std::to_string(int(std::lround(std::stof(number) * scale)));
    };
    while (std::getline(file, line)) {
        if (!kPictures && line == "screenshot") continue;
        std::istringstream words(line);
        std::string step, a, b, c;
        words >> step >> a >> b >> c;
        if ((step == "press" || step == "move") && !b.empty())
            line = step + " " + scaled(a) + " " + scaled(b) + (c.empty() ? "" : " " + c);
        else if (step == "drag" && !c.empty())
            line = step + " " + a + " " + scaled(b) + " " + scaled(c);
        text += line + "\n";
    }
    return text;
}

// The width and height a PNG file's header gives.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char head[24] = {};
    file.read(reinterpret_cast<char*>(head), sizeof head);
    auto word = [&head](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
               head[at + 3];
    };
    return file ? std::make_pair(word(16), word(20)) : std::make_pair(0u, 0u);
}

// Games on servers of their own, played side by side until all have ended (or the time is up).
bool RunSideBySide(std::vector<std::unique_ptr<orvotest::LocalServer>>& servers,
                   std::vector<std::unique_ptr<gametest::CGameProcess>>& games, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        bool running = false;
        for (size_t i = 0; i < games.size(); ++i) {
            games[i]->Poll();
            running = running || games[i]->Running();
            servers[i]->Step();
        }
        if (!running) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// The windows a log-on offers that the screens are checked in: the game's own size, and the one
// the log-on dialog chooses first.
struct CWindowSize {
    const char* resolution;
    float scale;
    uint32_t width, height;
};
constexpr CWindowSize kWindowSizes[] = {{"0", 1.0f, 800, 600}, {"1", 1.28f, 1024, 768}};

void CheckTour(const gametest::CGameProcess& game, const CWindowSize& size);

TEST(ScreenTour, ReachesEveryScreenByClicksAndEachPictureShowsItsOwnWindowsDrawn) {
    // Both windows under the pictures' check; under the sanitizers one is enough.
    const size_t sizes = kPictures ? std::size(kWindowSizes) : 1;
    std::vector<std::unique_ptr<orvotest::LocalServer>> servers;
    std::vector<std::unique_ptr<gametest::CGameProcess>> games;
    for (size_t i = 0; i < sizes; ++i) {
        servers.push_back(std::make_unique<orvotest::LocalServer>(ORVO_SERVER_DATA_DIR));
        games.push_back(std::make_unique<gametest::CGameProcess>(servers.back()->Port()));
        ASSERT_TRUE(games.back()->Ready());
        const std::string script = TourScript(kWindowSizes[i].scale);
        ASSERT_NE(script.find("quit"), std::string::npos) << "the tour is read";
        ASSERT_TRUE(
            games.back()->Start(script, "player1", {{"ORVO_LOGIN_RESOLUTION", kWindowSizes[i].resolution}}));
    }
    ASSERT_TRUE(RunSideBySide(servers, games, 600));
    for (size_t i = 0; i < sizes; ++i) {
        SCOPED_TRACE(kWindowSizes[i].width);
        CheckTour(*games[i], kWindowSizes[i]);
    }
}

void CheckTour(const gametest::CGameProcess& game, const CWindowSize& size) {
    ASSERT_EQ(game.Status(), 0) << game.Output();
    const std::string output = game.Output();
    EXPECT_NE(
        output.find(
            "; stages reached: login character lobby menu roomlist status friendlist replay club roomlist "
            "cloth emblem skill backpack tc common_shop actioncoach lottery itemstore gmmail option mailbox "
            "roomlist playerlist quest room room_cloth room_skill room_item roomlist; errors reported: 0\n"),
        std::string::npos)
        << output;
    // Every text the screens showed on the way had its words in the data.
    std::istringstream reports(output);
    std::string report, lacking;
    while (std::getline(reports, report))
        if (report.find("which the text tables lack") != std::string::npos) lacking += report + "\n";
    EXPECT_EQ(lacking, "");
    // The music's thumb, dragged to the start of its bar and kept, silenced the music: the
    // options kept at the end (six numbers of four bytes) hold level 0 for it, 5 before.
    std::ifstream options(game.Run() / "config/orvo/RZKOption.dat", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(options)), std::istreambuf_iterator<char>());
    ASSERT_EQ(kept.size(), 24u);
    EXPECT_EQ(kept.substr(8, 4), std::string(4, '\0')) << "the music's level";
    if (!kPictures) return;

    // Each picture by the screen the tour says it shows.
    std::map<std::string, std::string> pictures;
    std::istringstream lines(output);
    std::string said, line;
    while (std::getline(lines, line)) {
        const std::string tag = "script: picture ";
        if (line.rfind(tag, 0) != 0) continue;
        const std::string rest = line.substr(tag.size());
        const size_t with = rest.find(" with ");
        if (with == std::string::npos) {
            said = rest;
        } else if (!said.empty()) {
            pictures[said] = rest.substr(0, with);
            said.clear();
        }
    }
    const CLayouts layouts;
    const char* keep = std::getenv("ORVO_TEST_PNG_DIR");
    for (const CScreen& screen : Screens()) {
        SCOPED_TRACE(screen.picture);
        const auto picture = pictures.find(screen.picture);
        ASSERT_NE(picture, pictures.end()) << "no picture of " << screen.picture;
        if (keep != nullptr)
            for (const std::string& path : {picture->second, picture->second + ".widgets"})
                fs::copy_file(
                    path,
                    fs::path(keep) / (std::string(screen.picture) + "-" + std::to_string(size.width) +
                                      fs::path(path).extension().string()),
                    fs::copy_options::overwrite_existing);
        uint32_t width = 0, height = 0;
        const std::vector<CSheetLine> sheet = ReadSheet(picture->second + ".widgets", width, height);
        ASSERT_FALSE(sheet.empty());
        // The frame and the picture saved of it have the window's size: drawn at it.
        EXPECT_EQ(width, size.width);
        EXPECT_EQ(height, size.height);
        EXPECT_EQ(PngSize(picture->second), std::make_pair(size.width, size.height));
        const std::string faults = Faults(screen, sheet, width, height, layouts);
        EXPECT_EQ(faults, "");
        // The figures of each picture, for the record: the windows shown, those of the screen
        // itself, those drawing pixels of their own, and the faults found.
        size_t own = 0, drawn = 0;
        for (const CSheetLine& line : sheet) {
            own += line.root == screen.root;
            drawn += line.own > 0;
        }
        std::printf("picture %-14s %4zu windows shown, %4zu of %s, %4zu drawing, %zu faults\n",
                    screen.picture, sheet.size(), own, screen.root, drawn,
                    size_t(std::count(faults.begin(), faults.end(), '\n')));
    }
    EXPECT_EQ(pictures.size(), Screens().size()) << "every picture is checked";
    // Under a screen over the menu the bar's commands are drawn disabled (their covers take the
    // clicks); with that screen closed they are live again.
    const auto menuCommands = [&](const char* picture, size_t& disabled) {
        uint32_t w = 0, h = 0;
        size_t shown = 0;
        disabled = 0;
        for (const CSheetLine& line : ReadSheet(pictures[picture] + ".widgets", w, h))
            if (line.root == kMenu && line.type.find("Button") != std::string::npos &&
                line.name.rfind("gui_menu_button", 0) == 0 && line.own > 0) {
                ++shown;
                disabled += size_t(line.disabled);
            }
        return shown;
    };
    for (const char* over : {"status", "friendlist", "replay"}) {
        size_t disabled = 0;
        const size_t shown = menuCommands(over, disabled);
        EXPECT_GT(shown, 4u) << over;
        EXPECT_EQ(disabled, shown) << over;
    }
    for (const char* live : {"menu-data", "club"}) {
        size_t disabled = 0;
        EXPECT_GT(menuCommands(live, disabled), 4u) << live;
        EXPECT_EQ(disabled, 0u) << live;
    }
    // The short messages' page shows its nine messages, no more.
    uint32_t width = 0, height = 0;
    size_t messages = 0;
    for (const CSheetLine& line : ReadSheet(pictures["options-messages"] + ".widgets", width, height))
        messages += line.name.rfind("gui_option_shortmsg_text", 0) == 0;
    EXPECT_EQ(messages, 9u);
}

// A character of the longest name a player may give (sixteen letters, the widest letter), made,
// shown on the status screen and taken into a room, in both windows a log-on offers: every window that
// shows the name shows it whole, and each picture passes the check of the tour's.
std::string LongNameScript(float scale) {
    const std::string name = "WWWWWWWWWWWWWWWW";
    auto at = [scale](float x, float y) {
        return std::to_string(int(x * scale)) + " " + std::to_string(int(y * scale));
    };
    return "limit 1200\nwait stage 1\nwait text gui_character_info_name2 Kim\n"
           // the scene's two camera flights over (the log-on's, then the one to the chosen
           // character, which the info panel comes with) before the slot is picked on it: the
           // scene takes no pick while its camera flies
           "wait shown gui_character_info\nframes 150\n"
           // the free slot, picked on the scene
           "press " +
           at(115, 420) +
           "\nwait shown gui_character_create\n"
           "click gui_character_mbu_make\nwait shown gui_character_new\n"
           "click gui_character_mbu_new_ok\nwait shown gui_character_name_input\n"
           "type gui_character_name_input_text " +
           name +
           "\nclick gui_character_name_input_check\n"
           "wait shown gui_character_name_confirm\nwait hidden gui_message_waiting\n"
           "print picture question\nscreenshot\n"
           "click gui_character_mbu_confirm_yes\nwait shown gui_character_name_show\n"
           "print picture shown\nscreenshot\nclick gui_character_name_show_ok\n"
           "wait shown gui_character_info\nwait hidden gui_message_waiting\nframes 60\n"
           "print picture character\nscreenshot\n"
           "click gui_character_info_play\nwait stage 2\nclick gui_lobby_select0\nclick gui_lobby_join\n"
           "wait stage 16\nwait stage 3\nwait shown gui_menu_button\nframes 60\n"
           "click gui_menu_button_big_0\nwait shown gui_menu_button_data\nframes 30\n"
           "click gui_menu_button0_0\nwait stage 17\nframes 20\nprint picture status\nscreenshot\n"
           "click gui_button_close\nwait hidden gui_status\nwait hidden gui_menu_anime_cover\n"
           "click gui_roomlist_list_new\nwait shown gui_roomlist_create\nframes 30\n"
           "click gui_roomlist_create_create\nwait stage 4\nframes 90\nprint picture room\nscreenshot\n"
           "quit\n";
}

TEST(ScreenTour, ASixteenLetterNameIsShownWholeInBothWindowSizes) {
    if (!kPictures) GTEST_SKIP() << "the pictures are the test";
    const auto& sizes = kWindowSizes;
    std::vector<std::unique_ptr<orvotest::LocalServer>> servers;
    std::vector<std::unique_ptr<gametest::CGameProcess>> games;
    for (const auto& size : sizes) {
        servers.push_back(std::make_unique<orvotest::LocalServer>(ORVO_SERVER_DATA_DIR));
        games.push_back(std::make_unique<gametest::CGameProcess>(servers.back()->Port()));
        ASSERT_TRUE(games.back()->Ready());
        ASSERT_TRUE(games.back()->Start(LongNameScript(size.scale), "player1",
                                        {{"ORVO_LOGIN_RESOLUTION", size.resolution}}));
    }
    ASSERT_TRUE(RunSideBySide(servers, games, 600));
    const CLayouts layouts;
    const std::vector<CScreen> screens = {
        {"question", "gui_character", {kGlobal}, {}},
        {"shown", "gui_character", {kGlobal}, {}},
        {"character", "gui_character", {kGlobal}, {}},
        {"status", "gui_status", {kRoomlist, kMenu, kGlobal}, {}},
        {"room", "gui_room", {kMenu, kGlobal}, {"gui_menu_button", kRoomlist}},
    };
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(sizes[i].width);
        ASSERT_EQ(games[i]->Status(), 0) << games[i]->Output();
        const std::vector<std::string> taken = PicturesTaken(games[i]->Output());
        ASSERT_EQ(taken.size(), screens.size()) << games[i]->Output();
        for (size_t k = 0; k < screens.size(); ++k) {
            SCOPED_TRACE(screens[k].picture);
            uint32_t width = 0, height = 0;
            const std::vector<CSheetLine> sheet = ReadSheet(taken[k] + ".widgets", width, height);
            EXPECT_EQ(width, sizes[i].width);
            EXPECT_EQ(Faults(screens[k], sheet, width, height, layouts), "");
            // The name is on the screen, in a window whose words it is: whole (the check above
            // finds words wider than their window).
            const bool named = std::any_of(sheet.begin(), sheet.end(), [](const CSheetLine& line) {
                return line.words.find("WWWWWWWWWWWWWWWW") != std::string::npos && line.extent > 0.0f;
            });
            EXPECT_TRUE(named || screens[k].picture == std::string("room"));
        }
    }
}

// The picture check itself, on sheets made up for it: it finds each fault it is there for.
TEST(ScreenTourCheck, FindsForeignHiddenNamedEmptyOutsideAndCoveredWindows) {
    const CLayouts layouts;
    ASSERT_EQ(layouts.handlers.count("OnMenuChage"), 1u);
    ASSERT_EQ(layouts.handlers.count("Close"), 0u);
    const CScreen screen = {"test", "gui_lobby", {kGlobal}, {"gui_lobby_event"}};
    auto sheet = [](std::vector<std::string> rows) {
        std::vector<CSheetLine> lines;
        std::string root;
        for (const std::string& row : rows) {
            CSheetLine line;
            EXPECT_TRUE(ReadLine(row, line)) << row;
            if (line.depth == 1) root = line.name;
            line.root = root;
            lines.push_back(line);
        }
        return lines;
    };
    const std::string lobby = "1 gui_lobby DefaultWindow 0 0 800 600 0 0 800 600 1 0 0 - - 0";
    const std::string join = "2 gui_lobby_join Orvo/FacButton 10 10 50 30 10 10 50 30 1 4 800 Join - 0";
    EXPECT_EQ(Faults(screen, sheet({lobby, join}), 800, 600, layouts), "");
    // Words that fit their window, a field the player types into shown empty.
    const std::string fits =
        "2 gui_lobby_join Orvo/FacButton 10 10 50 30 10 10 50 30 1 4 800 Join - 0 100 - 39.0";
    const std::string field =
        "2 gui_lobby_field Orvo/FacMultiLineEditbox2 10 70 50 90 10 70 50 90 1 0 600 - - 0";
    EXPECT_EQ(Faults(screen, sheet({lobby, fits, field}), 800, 600, layouts), "");
    // A button with a picture of its own needs no words; one whose clicks a plain window or a
    // window drawing nothing catches (a cover over the screen) is not at fault.
    const std::string icon =
        "2 gui_lobby_icon Orvo/FacButton 10 10 50 30 10 10 50 30 1 0 800 - set:a_image:b 0 100 -";
    EXPECT_EQ(Faults(screen, sheet({lobby, icon}), 800, 600, layouts), "");
    const std::string underCover =
        "2 gui_lobby_join Orvo/FacButton 10 10 50 30 10 10 50 30 1 4 800 Join - 0 0 gui_lobby";
    EXPECT_EQ(Faults(screen, sheet({lobby, underCover}), 800, 600, layouts), "");
    // An open drop list takes the clicks beside it (one closes it) on purpose.
    const std::string dropped =
        "2 gui_lobby_num__auto_droplist__ Orvo/ComboDropList 10 40 50 90 10 40 50 90 1 0 900 - - 0";
    const std::string belowList =
        "2 gui_lobby_join Orvo/FacButton 10 10 50 30 10 10 50 30 1 4 800 Join - 0 0 "
        "gui_lobby_num__auto_droplist__";
    EXPECT_EQ(Faults(screen, sheet({lobby, dropped, belowList}), 800, 600, layouts), "");
    // Its picture under another window's: a click lands on what draws over it.
    const std::string label = "2 gui_lobby_cap Orvo/FacImage 10 10 50 30 10 10 50 30 1 0 600 - - 0";
    const std::string stolen =
        "2 gui_lobby_join Orvo/FacButton 10 10 50 30 10 10 50 30 1 4 200 Join - 0 10 gui_lobby_cap";
    EXPECT_NE(Faults(screen, sheet({lobby, label, stolen}), 800, 600, layouts).find("lands on gui_lobby_cap"),
              std::string::npos);
    const struct {
        const char* row;
        const char* fault;
    } cases[] = {
        {"1 gui_room DefaultWindow 0 0 800 600 0 0 800 600 1 0 0 - - 0", "a window of gui_room"},
        {"2 gui_lobby_event Orvo/FacImage 10 10 50 30 10 10 50 30 1 0 800 - - 0", "shown, though"},
        {"2 gui_lobby_join Orvo/FacButton 10 10 50 30 10 10 50 30 1 11 800 OnMenuChage - 0",
         "a handler's name"},
        {"2 gui_lobby_join Orvo/FacButton 10 10 50 30 10 10 50 30 1 0 800 - - 0", "where the layout gives"},
        {"2 gui_lobby_join Orvo/FacButton 790 10 850 30 790 10 800 30 1 4 80 Join - 0",
         "outside the game window"},
        {"2 gui_lobby_join Orvo/FacButton 10 10 50 30 0 0 0 0 1 4 0 Join - 0", "clipped away"},
        {"2 gui_lobby_join Orvo/FacButton 10 10 50 30 10 10 50 30 1 4 0 Join - 0", "blank"},
        {"2 gui_lobby_welcome DefaultWindow 10 10 50 30 10 10 50 30 1 7 0 Welcome - 0", "a text in a window"},
        {"2 gui_lobby_join Orvo/FacButton 10 10 50 30 10 10 50 30 1 0 800 - - 0 100 -", "shows no words"},
        {"2 gui_lobby_msg_text Orvo/FacMultiLineEditbox 10 10 50 30 10 10 50 30 1 0 800 - - 0",
         "a question without its words"},
        {"2 gui_lobby_info Orvo/FacMultiLineEditbox 10 10 50 30 10 10 50 30 1 0 800 - - 0",
         "an empty text box"},
        {"2 gui_lobby_say Orvo/FacStaticText 10 10 50 30 10 10 50 30 1 21 800 JOINROOM_ERROR_UNKNOW - 0",
         "a raw identifier"},
        {"2 gui_lobby_say Orvo/FacStaticText 10 10 50 30 10 10 50 30 1 14 800 Goals:_%d - 0",
         "a raw identifier"},
        {"2 gui_lobby_join Orvo/FacButton 10 10 50 30 10 10 50 30 1 4 800 Join - 0 100 - 52.0",
         "are cut by its 40 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_NE(Faults(screen, sheet({lobby, c.row}), 800, 600, layouts).find(c.fault), std::string::npos);
    }
    // A tip's box shown without its words, though the tips panel always gives it some; with
    // them it is no fault.
    ASSERT_EQ(layouts.worded.count("gui_tips_text"), 1u);
    const CScreen tips = {"tips", "gui_tips", {}, {}};
    const std::string root = "1 gui_tips DefaultWindow 0 0 800 600 0 0 800 600 1 0 0 - - 0";
    const std::string empty =
        "2 gui_tips_text Orvo/FacMultiLineEditbox 10 10 50 30 10 10 50 30 1 0 800 - - 0";
    const std::string worded =
        "2 gui_tips_text Orvo/FacMultiLineEditbox 10 10 50 30 10 10 50 30 1 5 800 Coins - 0";
    EXPECT_NE(Faults(tips, sheet({root, empty}), 800, 600, layouts).find("an empty box"), std::string::npos);
    EXPECT_EQ(Faults(tips, sheet({root, worded}), 800, 600, layouts), "");
    // The message box: kept on top and its panel its own.
    const CScreen box = {"box", kMessage, {"gui_lobby"}, {}};
    const std::string message = "1 gui_message DefaultWindow 0 0 800 600 0 0 800 600 1 0 0 - - 1";
    const std::string panel =
        "2 gui_message_common Orvo/FacImage 200 200 600 400 200 200 600 400 1 0 80000 - - 0";
    EXPECT_EQ(Faults(box, sheet({lobby, message, panel}), 800, 600, layouts), "");
    const std::string under = "1 gui_message DefaultWindow 0 0 800 600 0 0 800 600 1 0 0 - - 0";
    EXPECT_NE(Faults(box, sheet({lobby, under, panel}), 800, 600, layouts).find("not kept on top"),
              std::string::npos);
    const std::string covered =
        "2 gui_message_common Orvo/FacImage 200 200 600 400 200 200 600 400 1 0 60000 - - 0";
    EXPECT_NE(Faults(box, sheet({lobby, message, covered}), 800, 600, layouts).find("covered"),
              std::string::npos);
}

}  // namespace
