// The tour of the screens (scripts/tour.script) played by the real game program, headless, on
// the data `make run` serves: it reaches every screen from the log-on to the waiting room by
// clicks, as a player makes them, and the picture it takes at each screen is checked on the
// sheet of the windows it shows (gui/WidgetSheet.h). A picture fails on
//   - a shown window of another screen's root than those the picture shows (the screen, what it
//     lies over, the main menu over the lobby-side screens, the global layer);
//   - a window the picture must not show (the menu's button bar in the waiting room);
//   - a caption that is the name of a handler, or no text where the layout gives one;
//   - a window outside the game window, clipped away by its parents, transparent, or drawing
//     nothing of its own where it has a look and something to draw, or a text given to a window
//     that has no look to draw it;
//   - a message box under another window: it must be kept on top, and nothing may cover its
//     panel.
// Under the sanitizers the tour runs without its pictures: the same screens, reached the same
// way, in a shorter session.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "demo/DemoScreens.h"
#include "game/system/GameProcessSupport.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPictures = false;
#else
constexpr bool kPictures = true;
#endif

struct CSheetLine {
    int depth = 0;
    std::string name, type;
    float rect[4] = {}, clip[4] = {}, alpha = 0.0f;
    size_t text = 0;
    long long own = 0;
    std::string words, image;
    int onTop = 0;
    std::string root;  // the screen root (depth 1) it lies under
};

bool ReadLine(const std::string& line, CSheetLine& out) {
    std::istringstream fields(line);
    fields >> out.depth >> out.name >> out.type;
    for (float& value : out.rect) fields >> value;
    for (float& value : out.clip) fields >> value;
    fields >> out.alpha >> out.text >> out.own >> out.words >> out.image >> out.onTop;
    return bool(fields);
}

std::vector<CSheetLine> ReadSheet(const std::string& path, uint32_t& width, uint32_t& height) {
    std::ifstream file(path);
    std::string head, line;
    long long unsteady = 0;
    unsigned long long hash = 0;
    file >> head >> width >> height >> unsteady >> hash;
    std::getline(file, line);
    std::vector<CSheetLine> sheet;
    std::string root;
    while (std::getline(file, line)) {
        CSheetLine entry;
        if (!ReadLine(line, entry)) {
            ADD_FAILURE() << path << ": " << line;
            break;
        }
        if (entry.depth == 1) root = entry.name;
        entry.root = root;
        sheet.push_back(entry);
    }
    return sheet;
}

// One picture of the tour: the screen it shows, the roots beside it that may show, and windows
// that must not.
struct CScreen {
    const char* picture;
    const char* root;
    std::vector<std::string> beside;
    std::vector<std::string> hidden;
};

const char kMenu[] = "gui_menu", kGlobal[] = "gui_global_root", kRoomlist[] = "gui_roomlist";
const char kMessage[] = "gui_message";

const std::vector<CScreen>& Screens() {
    static const std::vector<CScreen> screens = {
        {"logon", "gui_login", {kGlobal}, {"gui_login_msg"}},
        {"character", "gui_character", {kGlobal}, {"gui_character_del", "gui_character_msg"}},
        {"character-delete", "gui_character", {kGlobal}, {}},
        {"message", kMessage, {"gui_character", kGlobal}, {"gui_character_del"}},
        {"lobby", "gui_lobby", {"gui_character", kGlobal}, {}},
        {"roomlist", kRoomlist, {kMenu, kGlobal}, {"gui_roomlist_create"}},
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
        {"mailbox", "gui_mailbox", {"gui_itemstore", kMenu, kGlobal}, {}},
        {"help", "gui_itemstore", {kMenu, kGlobal}, {}},
        {"playerlist", "gui_playerlist", {kRoomlist, kMenu, kGlobal}, {}},
        {"quest", "gui_quest", {kRoomlist, kMenu, kGlobal}, {}},
        {"create", kRoomlist, {kMenu, kGlobal}, {"gui_roomlist_list"}},
        {"room", "gui_room", {kMenu, kGlobal}, {"gui_menu_button", kRoomlist}},
        {"room-cloth", "gui_room_cloth", {"gui_room", kMenu, kGlobal}, {"gui_menu_button"}},
        {"room-skill", "gui_room_skill", {"gui_room", kMenu, kGlobal}, {"gui_menu_button"}},
        {"room-item", "gui_room_item", {"gui_room", kMenu, kGlobal}, {"gui_menu_button"}},
        {"room-settings", "gui_room", {kMenu, kGlobal}, {"gui_menu_button"}},
    };
    return screens;
}

// What the layouts say: each window's caption, and the names of every screen's handlers (but
// those that are one plain word, such as "Close", which may stand as a caption).
struct CLayouts {
    std::map<std::string, std::string> captions;
    std::set<std::string> handlers;
    CLayouts() {
        for (const demo::ScreenEntry& screen : demo::ScreenEntries()) {
            for (const demo::LayoutControl& control : demo::LayoutControls(screen))
                captions[control.name] = demo::ControlCaption(screen, control);
            for (const std::string& handler : screen.handlers) {
                bool word = !handler.empty() && std::isupper(static_cast<unsigned char>(handler[0]));
                for (size_t i = 1; i < handler.size(); ++i)
                    word = word && std::islower(static_cast<unsigned char>(handler[i]));
                if (!word) handlers.insert(handler);
            }
        }
    }
};

std::string Spaced(std::string word) {
    std::replace(word.begin(), word.end(), '_', ' ');
    return word;
}

bool Inside(const float inner[4], const float outer[4]) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

// Windows that draw nothing of their own on purpose: plain windows hold others, labels and texts
// without text show nothing over what lies below, image windows show the pictures the screens
// name (of which the demo's image sets hold only some), and the chat's key catcher has no area.
bool EmptyOnPurpose(const std::vector<CSheetLine>& sheet, size_t index) {
    const CSheetLine& line = sheet[index];
    if (line.type == "DefaultWindow" || line.name == "gui_chat_input_hide") return true;
    const bool textual = line.type == "Orvo/FacStaticText" || line.type == "Orvo/FacMultiLineEditbox" ||
                         line.type == "Orvo/FacMultiLineEditboxH";
    if (textual && line.text == 0) return true;
    if (line.type == "Orvo/ItemScreenImage") return true;
    // A window covered by another one that draws over all its place, neither its parent nor its
    // child (a tab's background under its button, a row's backdrop under its selection).
    std::vector<bool> related(sheet.size(), false);
    for (size_t i = index + 1; i < sheet.size() && sheet[i].depth > line.depth; ++i) related[i] = true;
    int depth = line.depth;
    for (size_t i = index; i-- > 0;)
        if (sheet[i].depth < depth) {
            related[i] = true;
            depth = sheet[i].depth;
        }
    for (size_t i = 0; i < sheet.size(); ++i)
        if (i != index && !related[i] && sheet[i].type != "DefaultWindow" && sheet[i].own > 0 &&
            Inside(line.clip, sheet[i].clip))
            return true;
    return false;
}

// Whether the window lies in a holder of the windows a layout keeps out of sight.
bool Unshown(const std::vector<CSheetLine>& sheet, size_t index) {
    int depth = sheet[index].depth;
    for (size_t i = index + 1; i-- > 0;) {
        if (sheet[i].depth > depth) continue;
        depth = sheet[i].depth;
        const std::string& name = sheet[i].name;
        const std::string suffix = demo::kUnshownSuffix;
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

std::string Faults(const CScreen& screen, const std::vector<CSheetLine>& sheet, uint32_t width,
                   uint32_t height, const CLayouts& layouts) {
    std::string faults;
    auto fault = [&faults](const CSheetLine& line, const std::string& what) {
        faults += "  " + line.name + " (" + line.type + "): " + what + "\n";
    };
    std::set<std::string> allowed(screen.beside.begin(), screen.beside.end());
    allowed.insert(screen.root);
    bool rootShown = false;
    const float window[4] = {-0.5f, -0.5f, width + 0.5f, height + 0.5f};
    for (size_t i = 0; i < sheet.size(); ++i) {
        const CSheetLine& line = sheet[i];
        rootShown = rootShown || line.name == screen.root;
        if (std::find(screen.hidden.begin(), screen.hidden.end(), line.name) != screen.hidden.end())
            fault(line, "shown, though this screen hides it");
        // The menu's back button is drawn as part of the screen it is moved into.
        if (allowed.count(line.root) == 0 && line.name.rfind("gui_menu_button_back", 0) != 0) {
            fault(line, "a window of " + line.root);
            continue;
        }
        if (Unshown(sheet, i)) continue;
        if (layouts.handlers.count(Spaced(line.words)) != 0) fault(line, "its caption is a handler's name");
        const auto caption = layouts.captions.find(line.name);
        if (caption != layouts.captions.end() && !caption->second.empty() && line.words == "-")
            fault(line, "empty, where the layout gives \"" + caption->second + "\"");
        // A window of no size (a bar at nothing, the chat's key catcher) shows nothing on purpose;
        // one of some size that its parents clip away entirely is lost.
        const bool sized = line.rect[2] > line.rect[0] && line.rect[3] > line.rect[1];
        const bool clipped = line.clip[2] <= line.clip[0] || line.clip[3] <= line.clip[1];
        // A plain window only holds others (a panel moved by its offset may reach past the edge),
        // which are checked themselves.
        if (line.type == "DefaultWindow" && line.text > 0 && sized && !clipped)
            fault(line, "a text in a window that draws none");
        if (!sized || line.type == "DefaultWindow") continue;
        if (!Inside(line.rect, window))
            fault(line, "outside the game window");
        else if (clipped)
            fault(line, "clipped away");
        else if (line.alpha <= 0.0f)
            fault(line, "transparent");
        else if (line.own <= 0 && !EmptyOnPurpose(sheet, i))
            fault(line, "blank");
    }
    if (!rootShown) faults += "  " + std::string(screen.root) + " is not shown\n";
    // The message box: kept above every other screen and nothing over its panel.
    for (const CSheetLine& line : sheet) {
        if (line.name == kMessage && line.onTop == 0) faults += "  the message box is not kept on top\n";
        if (line.depth == 1 && line.name != kMessage && line.onTop != 0 &&
            std::any_of(sheet.begin(), sheet.end(), [](const CSheetLine& l) { return l.name == kMessage; }))
            faults += "  " + line.name + " is kept on top beside the message box\n";
        if (line.name == "gui_message_common") {
            const double area = double(line.clip[2] - line.clip[0]) * double(line.clip[3] - line.clip[1]);
            if (double(line.own) < 0.95 * area)
                faults += "  the message box's panel is covered: " + std::to_string(line.own) + " of " +
                          std::to_string(long(area)) + " pixels its own\n";
        }
    }
    return faults;
}

// The tour as CI plays it; under the sanitizers without its pictures.
std::string TourScript() {
    std::ifstream file(std::string(ORVO_SCRIPTS_DIR) + "/tour.script");
    std::string text, line;
    while (std::getline(file, line))
        if (kPictures || line != "screenshot") text += line + "\n";
    return text;
}

TEST(ScreenTour, ReachesEveryScreenByClicksAndEachPictureShowsItsOwnWindowsDrawn) {
    orvotest::LocalServer server(ORVO_SERVER_DATA_DIR);
    gametest::CGameProcess game(server.Port());
    ASSERT_TRUE(game.Ready());
    const std::string script = TourScript();
    ASSERT_NE(script.find("quit"), std::string::npos) << "the tour is read";
    ASSERT_TRUE(game.Start(script, "player1"));
    ASSERT_TRUE(gametest::RunGames(server, {&game}, 600)) << game.Output();
    ASSERT_EQ(game.Status(), 0) << game.Output();
    const std::string output = game.Output();
    EXPECT_NE(
        output.find("; stages reached: 0 1 2 16 3 17 15 19 20 3 5 6 12 11 13 7 9 8 10 25 24 26 3 14 18 4 21 "
                    "22 23 3; errors reported: 0\n"),
        std::string::npos)
        << output;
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
                    fs::path(keep) / (std::string(screen.picture) + fs::path(path).extension().string()),
                    fs::copy_options::overwrite_existing);
        uint32_t width = 0, height = 0;
        const std::vector<CSheetLine> sheet = ReadSheet(picture->second + ".widgets", width, height);
        ASSERT_FALSE(sheet.empty());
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_NE(Faults(screen, sheet({lobby, c.row}), 800, 600, layouts).find(c.fault), std::string::npos);
    }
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
