// The pictures of a scripted session: at each screen the session reaches (log-on, character,
// lobby, menu over the room list, the new room's dialog) the frame is saved on the headless back end with
// the sheet of the windows it shows, and every window shown must be drawn where its layout puts
// it: its rectangle inside the game window, something of it left on screen by its parents'
// clipping, not transparent, and pixels of its own there (the frame differs where it is drawn
// without it).
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "demo/DemoScreens.h"
#include "game/system/GameProcessSupport.h"
#include "gui/shared/WidgetSheet.h"

namespace {

namespace fs = std::filesystem;

constexpr const char kPicturesScript[] = R"(# a picture at every screen of the road
wait stage 0
screenshot
wait stage 1
wait shown gui_character_info
frames 30
screenshot
click gui_character_info_play
wait stage 2
frames 30
screenshot
click gui_lobby_select0
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
frames 30
screenshot
click gui_roomlist_list_new
wait shown gui_roomlist_create
frames 30
screenshot
quit
)";

struct CPicture {
    uint32_t m_nWidth = 0, m_nHeight = 0;
    std::vector<uint32_t> m_Pixels;
};

bool ReadPicture(const std::string& path, CPicture& picture) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    image.format = PNG_FORMAT_BGRA;
    picture.m_nWidth = image.width;
    picture.m_nHeight = image.height;
    picture.m_Pixels.assign(size_t(image.width) * image.height, 0);
    return png_image_finish_read(&image, nullptr, picture.m_Pixels.data(), 0, nullptr) != 0;
}

struct CSheetLine {
    int depth = 0;
    std::string name, type;
    float rect[4] = {}, clip[4] = {}, alpha = 0.0f;
    size_t text = 0;
    long long own = 0;
    std::string image;
};

bool ReadLine(const std::string& line, CSheetLine& out) {
    std::istringstream words(line);
    words >> out.depth >> out.name >> out.type;
    for (float& value : out.rect) words >> value;
    for (float& value : out.clip) words >> value;
    std::string mark;
    words >> out.alpha >> out.text >> out.own >> mark >> out.image;
    return bool(words);
}

// Windows left as they are, each for its reason: the chat's hidden key catcher is laid out with
// no area at all; the two text fields that switch the input method on stay black whether they
// are drawn or not; and the demo skin gives the check box and the drop list's button no look.
const std::set<std::string> kLeftAlone = {"gui_chat_input_hide", "gui_chat_input",
                                          "gui_roomlist_create_name_text"};
const std::set<std::string> kTypesWithoutLook = {"DefaultWindow", "Orvo/Checkbox", "Orvo/Button"};

bool Inside(const float inner[4], const float outer[4]) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

// The demo skin draws some windows with nothing of their own on purpose: plain windows have no
// look (they only hold others), a label or text box without text shows nothing over what lies
// below, nor does a picture of the empty image, and a picture laid under a button of the same place (a tab's
// backgrounds) is covered.
bool DrawnEmptyOnPurpose(const std::vector<CSheetLine>& sheet, size_t index) {
    const CSheetLine& line = sheet[index];
    if (kTypesWithoutLook.count(line.type) != 0 || kLeftAlone.count(line.name) != 0) return true;
    const bool textual = line.type == "Orvo/FacStaticText" || line.type == "Orvo/MultiLineEditbox";
    if (textual && line.text == 0) return true;
    // A picture left at the skin's empty image: an emblem's place without an emblem.
    if (line.image == "set:Default_image:image") return true;
    // Covered: another window that draws over all of its place, neither its parent nor its child.
    std::vector<bool> related(sheet.size(), false);
    for (size_t i = index + 1; i < sheet.size() && sheet[i].depth > line.depth; ++i) related[i] = true;
    int depth = line.depth;
    for (size_t i = index; i-- > 0;)
        if (sheet[i].depth < depth) {
            related[i] = true;
            depth = sheet[i].depth;
        }
    for (size_t i = 0; i < sheet.size(); ++i)
        if (i != index && !related[i] && kTypesWithoutLook.count(sheet[i].type) == 0 && sheet[i].own > 0 &&
            Inside(line.clip, sheet[i].clip))
            return true;
    return false;
}

// Whether the window is, or lies in, the holder of no size a layout keeps the texts in that its
// arrangement does not show (a second copy of a text).
bool InUnshownHolder(const std::vector<CSheetLine>& sheet, size_t index) {
    const std::string suffix = demo::kUnshownSuffix;
    int depth = sheet[index].depth + 1;
    for (size_t i = index + 1; i-- > 0;) {
        if (sheet[i].depth >= depth) continue;
        depth = sheet[i].depth;
        const std::string& name = sheet[i].name;
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

// What is wrong with a window of the sheet; empty when nothing is.
std::string Fault(const std::vector<CSheetLine>& sheet, size_t index, uint32_t width, uint32_t height) {
    const CSheetLine& line = sheet[index];
    const float window[4] = {-0.5f, -0.5f, width + 0.5f, height + 0.5f};
    if (!Inside(line.rect, window)) return "outside the window";
    const bool empty = line.clip[2] <= line.clip[0] || line.clip[3] <= line.clip[1];
    if (empty && kLeftAlone.count(line.name) == 0 && !InUnshownHolder(sheet, index)) return "clipped away";
    if (line.alpha <= 0.0f) return "transparent";
    if (line.own <= 0 && !DrawnEmptyOnPurpose(sheet, index)) return "blank";
    return "";
}

// Each picture's screen by a window it must show, and one it must not show yet (the log-on's
// exit question waits until it is asked).
const std::pair<const char*, const char*> kScreens[] = {
    {"gui_login", "gui_login_msg"},       {"gui_character_info", "gui_character_msg"},
    {"gui_lobby", "gui_roomlist"},        {"gui_menu_button", "gui_roomlist_create"},
    {"gui_roomlist_create", "gui_login"},
};

class StagePictures : public ::testing::Test {
protected:
    orvotest::LocalServer m_Server;
};

TEST_F(StagePictures, EveryWindowShownAtEachScreenIsDrawnWhereItsLayoutPutsIt) {
    gametest::CGameProcess game(m_Server.Port());
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(game.Start(kPicturesScript, "player1"));
    ASSERT_TRUE(gametest::RunGames(m_Server, {&game})) << game.Output();
    ASSERT_EQ(game.Status(), 0) << game.Output();
    std::vector<fs::path> sheets;
    for (const auto& entry : fs::recursive_directory_iterator(game.Run().Path()))
        if (entry.path().extension() == ".widgets") sheets.push_back(entry.path());
    std::sort(sheets.begin(), sheets.end());
    ASSERT_EQ(sheets.size(), std::size(kScreens)) << game.Output();
    const char* keep = std::getenv("ORVO_TEST_PNG_DIR");
    for (size_t n = 0; n < sheets.size(); ++n) {
        const fs::path& sheet = sheets[n];
        SCOPED_TRACE(sheet.filename().string());
        if (keep != nullptr) {
            fs::copy_file(sheet, fs::path(keep) / sheet.filename(), fs::copy_options::overwrite_existing);
            fs::copy_file(fs::path(sheet).replace_extension(""), fs::path(keep) / sheet.stem(),
                          fs::copy_options::overwrite_existing);
        }
        CPicture picture;
        ASSERT_TRUE(ReadPicture(fs::path(sheet).replace_extension("").string(), picture));
        std::ifstream file(sheet);
        std::string head;
        uint32_t width = 0, height = 0;
        long long unsteady = -1;
        unsigned long long hash = 0;
        file >> head >> width >> height >> unsteady >> hash;
        ASSERT_EQ(head, "frame");
        ASSERT_EQ(width, picture.m_nWidth);
        ASSERT_EQ(height, picture.m_nHeight);
        EXPECT_EQ(hash, CWidgetSheet::FrameHash(picture.m_Pixels.data(), picture.m_Pixels.size()))
            << "the picture is the frame measured";
        EXPECT_EQ(unsteady, 0) << "two draws of the same frame differ";
        std::string line, faults;
        std::vector<CSheetLine> lines;
        std::getline(file, line);
        while (std::getline(file, line)) {
            lines.emplace_back();
            ASSERT_TRUE(ReadLine(line, lines.back())) << line;
        }
        const auto shown = [&lines](const char* name) {
            return std::any_of(lines.begin(), lines.end(),
                               [name](const CSheetLine& l) { return l.name == name; });
        };
        EXPECT_TRUE(shown(kScreens[n].first)) << kScreens[n].first;
        EXPECT_FALSE(shown(kScreens[n].second)) << kScreens[n].second;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string fault = Fault(lines, i, width, height);
            if (!fault.empty()) faults += "  " + lines[i].name + " (" + lines[i].type + "): " + fault + "\n";
        }
        EXPECT_EQ(faults, "") << "windows not drawn where their layout puts them";
    }
}

}  // namespace
