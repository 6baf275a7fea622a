// The demo layout of the match result screen and the pictures its windows show.
//
// Every page is a panel that the screen slides in from the right edge to x = 188 of an 800-wide
// screen, so each page fits in the 612 pixels right of that; the boards stand left of it, where
// no page comes. Pages and boards keep to the top two fifths of the screen: the room shows
// through below, its seats' name tags (from 250 pixels of 600 down) beside the board, not under
// it. What the screen writes as text is a label; what it sets as an "Image" ("set:
// result_NN image:...") is an image window of the system scheme, and the screen's own scheme
// "GUI_scheme_loading_result.xml" (which the loading state loads before it builds the layout and
// unloads with the screen) brings the image sets "result_01" to "result_09" over areas of the
// item screens' marks picture: its seven-segment digits and coloured marks.

#include <string>
#include <vector>

#include "demo/DemoData.h"
#include "demo/DemoLayoutBuilder.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

// The system scheme's image window, which draws its "Image" property (DemoScreensItems.cpp).
constexpr char kImageType[] = "Orvo/ItemScreenImage";
constexpr const char* kFields[] = {"goal", "assist", "pass", "steal", "push", "sa", "item"};
constexpr const char* kFieldCaptions[] = {"Goals",  "Assists",  "Passes", "Steals",
                                          "Pushes", "Specials", "Items"};
// A page parked right of the screen until its step slides it in; the screen places it again.
constexpr float kParked = 1.0f;
constexpr float kPageTop = 0.02f, kPageWidth = 0.74f, kPageHeight = 0.39f;

std::string PageBox() {
    return Box(kParked, kPageTop, kPageWidth, kPageHeight);
}

void Label(Layout& l, const std::string& name, const std::string& parent, const std::string& place,
           const char* caption = nullptr) {
    l.Add(name, kLabelType, parent, place);
    if (caption != nullptr) l.s.captions[name] = caption;
}

// Five digit images in a row, "<format>" numbered 1 (the units, at the right) to 5.
void DigitRow(Layout& l, const char* format, const std::string& parent, float x, float y, float w, float h) {
    for (int d = 1; d <= 5; ++d)
        l.Add(N(format, d), kImageType, parent, Box(x + w * 0.2f * float(5 - d), y, w * 0.18f, h));
}

void ResultPage(Layout& l) {
    const std::string page = "gui_result_result";
    l.Add(page, kPanelType, "", PageBox());
    const struct {
        const char* team;
        float x;
    } teams[] = {{"blue", 0.03f}, {"red", 0.73f}};
    for (const auto& team : teams) {
        const std::string prefix = page + "_" + team.team;
        l.Add(prefix + "_winlost", kImageType, page, Box(team.x, 0.04f, 0.24f, 0.14f));
        // The score: number 1 the tens, number 2 the units.
        const float digits = team.x < 0.5f ? 0.29f : 0.55f;
        for (int d = 1; d <= 2; ++d)
            l.Add(prefix + N("_num%d", d), kImageType, page,
                  Box(digits + 0.08f * float(d - 1), 0.04f, 0.07f, 0.14f));
        for (int f = 0; f < 7; ++f)
            Label(l, prefix + "_" + kFields[f], page, Box(team.x, 0.24f + 0.105f * float(f), 0.24f, 0.09f));
    }
    for (int f = 0; f < 7; ++f)
        Label(l, page + "_row_" + kFields[f], page, Box(0.3f, 0.24f + 0.105f * float(f), 0.4f, 0.09f),
              kFieldCaptions[f]);
}

void AwardPages(Layout& l) {
    // The container of the four award pages, which stack in it as they slide in one by one.
    l.Add("gui_result_best", kPlainWindowType, "", Box(0, 0, 1, 1));
    const struct {
        const char* award;
        const char* title;
    } awards[] = {{"a", "Best attacker"}, {"h", "Best helper"}, {"d", "Best defender"}, {"p", "Best player"}};
    for (int k = 0; k < 4; ++k) {
        const std::string page = std::string("gui_result_best_") + awards[k].award;
        l.Add(page, kPanelType, "gui_result_best", PageBox());
        Label(l, page + "_title", page, Box(0.05f, 0.04f, 0.6f, 0.12f), awards[k].title);
        const char* const places[] = {"_1st", "_2nd"};
        for (int n = 0; n < 2; ++n) {
            const float y = 0.25f + 0.3f * float(n);
            Label(l, page + places[n], page, Box(0.05f, y, 0.48f, 0.14f));
            l.Add(page + N("_pai%d", n), kPanelType, page, Box(0.55f, y, 0.1f, 0.14f));
        }
        // The award scores of the first and the second, four digits each, units at the right.
        const std::string small = N("gui_result_status_small_root%d", k);
        l.Add(small, kPanelType, page, Box(0.7f, 0.22f, 0.27f, 0.5f));
        for (int n = 0; n < 2; ++n)
            for (int d = 1; d <= 4; ++d)
                l.Add(N("gui_result_status_small%d_%d", 2 * k + n, d), kImageType, small,
                      Box(0.04f + 0.24f * float(4 - d), 0.1f + 0.5f * float(n), 0.2f, 0.32f));
    }
}

void RankPage(Layout& l) {
    const std::string page = "gui_result_rank";
    l.Add(page, kPanelType, "", PageBox());
    l.Add(page + "_grade", kImageType, page, Box(0.03f, 0.04f, 0.16f, 0.2f));
    Label(l, page + "_normal", page, Box(0.22f, 0.04f, 0.34f, 0.09f), "Normal lobby");
    Label(l, page + "_event", page, Box(0.22f, 0.04f, 0.34f, 0.09f), "Event lobby");
    Label(l, page + "_exp_rate", page, Box(0.22f, 0.15f, 0.34f, 0.09f));
    // The experience gained: number 1 the hundreds, number 3 the units.
    for (int d = 1; d <= 3; ++d)
        l.Add(page + N("_num%d", d), kImageType, page,
              Box(0.62f + 0.09f * float(d - 1), 0.06f, 0.08f, 0.16f));
    // The screen lays the experience bar's two parts out itself, between these emblems, in the
    // band from x 0.26 to 0.70 and y 0.31 to 0.35 of the page.
    l.Add(page + "_emblem0", kImageType, page, Box(0.12f, 0.27f, 0.12f, 0.12f));
    l.Add(page + "_emblem1", kImageType, page, Box(0.72f, 0.27f, 0.12f, 0.12f));
    l.Add(page + "_exp_mid", kPanelType, page, Box(0.26f, 0.31f, 0.2f, 0.04f));
    l.Add(page + "_exp_down1", kPanelType, page, Box(0.46f, 0.31f, 0.2f, 0.04f));
    for (int f = 0; f < 7; ++f) {
        const float y = 0.43f + 0.08f * float(f);
        Label(l, page + "_row_" + kFields[f], page, Box(0.1f, y, 0.4f, 0.07f), kFieldCaptions[f]);
        Label(l, page + "_" + kFields[f], page, Box(0.55f, y, 0.3f, 0.07f));
    }
}

void LevelPage(Layout& l) {
    const std::string page = "gui_result_level";
    l.Add(page, kPanelType, "", PageBox());
    Label(l, page + "_title", page, Box(0.05f, 0.04f, 0.6f, 0.12f), "Level up");
    l.Add("gui_result_levelup_emblem", kImageType, page, Box(0.05f, 0.22f, 0.3f, 0.4f));
    Label(l, "gui_result_levelup_name", page, Box(0.4f, 0.22f, 0.55f, 0.12f));
    // The level figure: number 0 the hundreds, number 2 the units.
    for (int d = 0; d <= 2; ++d)
        l.Add(N("gui_result_levelup_num%d", d), kImageType, page,
              Box(0.4f + 0.12f * float(d), 0.42f, 0.1f, 0.2f));
}

// The boards, in the band left of where the pages stop.
void Boards(Layout& l) {
    const float x = 0.01f, w = 0.22f;
    l.Add("gui_result_sp", kPanelType, "", Box(x, 0.02f, w, 0.12f));
    Label(l, "gui_result_sp_title", "gui_result_sp", Box(0.05f, 0.04f, 0.9f, 0.4f), "Star points");
    DigitRow(l, "gui_result_num_%d", "gui_result_sp", 0.05f, 0.48f, 0.9f, 0.46f);
    l.Add("gui_result_status", kPanelType, "", Box(x, 0.15f, w, 0.08f));
    l.Add("gui_result_status_icon", kImageType, "gui_result_status", Box(0.04f, 0.1f, 0.22f, 0.8f));
    DigitRow(l, "gui_result_status_%d", "gui_result_status", 0.3f, 0.15f, 0.66f, 0.7f);
    for (int n = 1; n <= 2; ++n) {
        const std::string board = N("gui_result_sp%d", n);
        l.Add(board, kPanelType, "", Box(x, 0.24f + 0.09f * float(n - 1), w, 0.08f));
        l.Add(board + "_name", kImageType, board, Box(0.04f, 0.1f, 0.22f, 0.8f));
        DigitRow(l, (board + "_num_%d").c_str(), board, 0.3f, 0.15f, 0.66f, 0.7f);
    }
}

// An image of an image set: its name and its area of the marks picture.
struct Region {
    const char* name;
    int x, y, w, h;
};
// Areas of the marks picture (DemoScreensItems.cpp), in the result's own copy: the digit d at (12 d, 0).
constexpr Region kGreen = {"", 0, 16, 16, 16}, kRed = {"", 16, 16, 16, 16}, kGrey = {"", 16, 32, 16, 16},
                 kYellow = {"", 32, 32, 16, 16}, kTeal = {"", 0, 32, 16, 16}, kFrame = {"", 64, 32, 32, 32},
                 kRing = {"", 144, 16, 16, 16};

Region As(const char* name, const Region& area) {
    return {name, area.x, area.y, area.w, area.h};
}

std::string ImageSet(const std::string& name, const std::vector<Region>& images, bool digits) {
    std::string xml = "<ImageSet Name=\"" + name + "\" Imagefile=\"" + kResultMarksFile +
                      "\" ResourceGroup=\"GUI\" NativeHorzRes=\"800\" NativeVertRes=\"600\">\n";
    std::vector<Region> all = images;
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (digits)
        for (int d = 0; d < 10; ++d) all.push_back({kDigits[d], 12 * d, 0, 12, 16});
    for (const Region& image : all)
        xml += "  <Image Name=\"" + std::string(image.name) + "\" XPos=\"" + std::to_string(image.x) +
               "\" YPos=\"" + std::to_string(image.y) + "\" Width=\"" + std::to_string(image.w) +
               "\" Height=\"" + std::to_string(image.h) + "\"/>\n";
    return xml + "</ImageSet>\n";
}

}  // namespace

ScreenEntry ResultScreen() {
    Layout l("result");
    l.s.folder = "loading/Result";
    ResultPage(l);
    AwardPages(l);
    RankPage(l);
    LevelPage(l);
    Boards(l);
    return l.Finish();
}

void AddResultScreenDocuments(std::map<std::string, std::string>& docs) {
    const struct {
        const char* name;
        std::vector<Region> images;
        bool digits;
    } sets[] = {
        {"result_01", {As("win", kGreen)}, false},
        {"result_02", {As("draw", kGrey)}, false},
        {"result_03", {As("lose", kRed)}, true},
        {"result_05", {As("s", kYellow), As("a", kGreen), As("b", kTeal), As("c", kGrey)}, false},
        {"result_06",
         {As("d", kRed), As("status_icon0", kRed), As("status_icon1", kYellow), As("status_icon2", kGreen),
          As("status_icon3", kTeal)},
         true},
        {"result_09",
         {As("clubcoins", kYellow), As("clubpoints", kRing), As("playervalue", kFrame),
          As("playerpoints", kTeal)},
         false},
    };
    std::string scheme = "<GUIScheme Name=\"Scheme_loading_result\">\n";
    for (const auto& set : sets) {
        docs[std::string("gui/imageset_") + set.name + ".xml"] = ImageSet(set.name, set.images, set.digits);
        scheme += std::string("  <ImageSet Name=\"") + set.name + "\" Filename=\"/gui/imageset_" + set.name +
                  "\"/>\n";
    }
    docs[std::string(kLanguageFolder) + "/loading/Result/GUI_scheme_loading_result.xml"] =
        scheme + "</GUIScheme>\n";
}

}  // namespace demo
