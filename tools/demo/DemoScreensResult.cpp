// The demo layout of the match result screen and the pictures its windows show.
//
// Every page is a panel that the screen slides in from the right edge to x = 188 of an 800-wide
// screen, so each page fits in the 612 pixels right of that and ends above the band at the
// bottom where the players stand; the star gauge and the boards stand left of it, where no page
// comes. What the screen writes as text is a label, each with the words that say what it is
// beside it; what it sets as an "Image" ("set:result_NN image:...") is an image window of the
// system scheme, and the screen's own scheme "GUI_scheme_loading_result.xml" (which the loading
// state loads before it builds the layout and unloads with the screen) brings the image sets
// "result_01" to "result_09" over the result's picture (DrawResultMarks): its seven-segment
// digits, the outcome words, the grade letters, the award badges, the point boards' captions
// and the experience bar's colours.

#include <string>
#include <vector>

#include "demo/DemoData.h"
#include "demo/DemoLayoutBuilder.h"
#include "demo/DemoPaint.h"
#include "demo/DemoScreens.h"
#include "server/AwardRules.h"

namespace demo {

namespace {

// The system scheme's image window, which draws its "Image" property (DemoScreensItems.cpp).
constexpr char kImageType[] = "Orvo/ItemScreenImage";
constexpr const char* kFields[] = {"goal", "assist", "pass", "steal", "push", "sa", "item"};
constexpr const char* kFieldCaptions[] = {"Goals",  "Assists",  "Passes", "Steals",
                                          "Pushes", "Specials", "Items"};
// A page parked right of the screen until its step slides it in; the screen places it again.
constexpr float kParked = 1.0f;
constexpr float kPageTop = 0.08f, kPageWidth = 0.74f, kPageHeight = 0.555f;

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
        const char* word;
        float x, digits;
    } teams[] = {{"blue", "Blue", 0.03f, 0.3f}, {"red", "Red", 0.77f, 0.55f}};
    for (const auto& team : teams) {
        const std::string prefix = page + "_" + team.team;
        Label(l, prefix + "_name", page, Box(team.x, 0.02f, 0.2f, 0.07f), team.word);
        l.Add(prefix + "_winlost", kImageType, page, Box(team.x, 0.09f, 0.2f, 0.11f));
        // The score: number 1 the tens, number 2 the units.
        for (int d = 1; d <= 2; ++d)
            l.Add(prefix + N("_num%d", d), kImageType, page,
                  Box(team.digits + 0.075f * float(d - 1), 0.04f, 0.065f, 0.16f));
        for (int f = 0; f < 7; ++f) {
            Label(l, prefix + "_" + kFields[f], page, Box(team.x, 0.27f + 0.1f * float(f), 0.2f, 0.08f));
            l.s.worded.insert(prefix + "_" + kFields[f]);
        }
    }
    Label(l, page + "_score_sign", page, Box(0.46f, 0.04f, 0.08f, 0.16f), ":");
    for (int f = 0; f < 7; ++f)
        Label(l, page + "_row_" + kFields[f], page, Box(0.3f, 0.27f + 0.1f * float(f), 0.4f, 0.08f),
              kFieldCaptions[f]);
}

// The position badge an award's winner wears when he played the award's own position.
constexpr const char* kBadges[] = {"status_icon0", "status_icon2", "status_icon3", nullptr};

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
        Label(l, page + "_title", page, Box(0.05f, 0.04f, 0.6f, 0.1f), awards[k].title);
        Label(l, page + "_player_word", page, Box(0.15f, 0.17f, 0.4f, 0.08f), "Player");
        Label(l, page + "_score_word", page, Box(0.7f, 0.17f, 0.27f, 0.08f), "Award score");
        const char* const places[] = {"_1st", "_2nd"};
        const char* const placeWords[] = {"1st", "2nd"};
        for (int n = 0; n < 2; ++n) {
            const float y = 0.3f + 0.25f * float(n);
            Label(l, page + places[n] + "_word", page, Box(0.03f, y, 0.1f, 0.14f), placeWords[n]);
            Label(l, page + places[n], page, Box(0.15f, y, 0.4f, 0.14f));
            l.s.worded.insert(page + places[n]);
            const std::string badge = page + N("_pai%d", n);
            l.Add(badge, kImageType, page, Box(0.57f, y, 0.1f, 0.14f));
            if (kBadges[k] != nullptr) l.s.images[badge] = std::string("set:result_06 image:") + kBadges[k];
        }
        // The award scores of the first and the second, four digits each, units at the right.
        const std::string small = N("gui_result_status_small_root%d", k);
        l.Add(small, kPanelType, page, Box(0.7f, 0.26f, 0.27f, 0.5f));
        for (int n = 0; n < 2; ++n)
            for (int d = 1; d <= 4; ++d)
                l.Add(N("gui_result_status_small%d_%d", 2 * k + n, d), kImageType, small,
                      Box(0.04f + 0.24f * float(4 - d), 0.1f + 0.5f * float(n), 0.2f, 0.32f));
    }
}

// A plain picture of an image set, shown as the layout gives it.
void Still(Layout& l, const std::string& name, const std::string& parent, const std::string& place,
           const char* image) {
    l.Add(name, kImageType, parent, place);
    l.s.images[name] = std::string("set:result_09 image:") + image;
}

void RankPage(Layout& l) {
    const std::string page = "gui_result_rank";
    l.Add(page, kPanelType, "", PageBox());
    Label(l, page + "_grade_word", page, Box(0.02f, 0.03f, 0.14f, 0.07f), "Grade");
    l.Add(page + "_grade", kImageType, page, Box(0.03f, 0.1f, 0.12f, 0.17f));
    // What the page counts: the experience in a normal lobby, nothing in the event lobby.
    Label(l, page + "_normal", page, Box(0.2f, 0.04f, 0.24f, 0.08f), "Experience");
    Label(l, page + "_event", page, Box(0.2f, 0.04f, 0.5f, 0.08f), "An event match: no experience");
    Label(l, page + "_exp_rate", page, Box(0.45f, 0.04f, 0.2f, 0.08f));
    // The experience gained: number 1 the hundreds, number 3 the units.
    Label(l, page + "_gain_word", page, Box(0.2f, 0.14f, 0.24f, 0.08f), "Gained");
    for (int d = 1; d <= 3; ++d)
        l.Add(page + N("_num%d", d), kImageType, page,
              Box(0.47f + 0.055f * float(d - 1), 0.13f, 0.05f, 0.1f));
    // The screen lays the experience bar's two parts out itself, over its track, between the
    // emblems of the level and the next, in the band from x 0.259 to 0.703 and y 0.312 to 0.35
    // of the page: what is filled shows the track, the rest of the level the bar's own parts.
    l.Add(page + "_emblem0", kImageType, page, Box(0.15f, 0.27f, 0.1f, 0.12f));
    l.Add(page + "_emblem1", kImageType, page, Box(0.72f, 0.27f, 0.11f, 0.12f));
    Label(l, page + "_emblem0_word", page, Box(0.115f, 0.4f, 0.17f, 0.07f), "Now");
    Label(l, page + "_emblem1_word", page, Box(0.69f, 0.4f, 0.17f, 0.07f), "Next");
    Still(l, page + "_exp_track", page, Box(0.259f, 0.312f, 0.444f, 0.038f), "bar_fill");
    Still(l, page + "_exp_mid", page, Box(0.26f, 0.312f, 0.2f, 0.038f), "bar_gain");
    Still(l, page + "_exp_down1", page, Box(0.46f, 0.312f, 0.2f, 0.038f), "bar_empty");
    for (int f = 0; f < 7; ++f) {
        const float y = 0.5f + 0.066f * float(f);
        Label(l, page + "_row_" + kFields[f], page, Box(0.1f, y, 0.4f, 0.06f), kFieldCaptions[f]);
        Label(l, page + "_" + kFields[f], page, Box(0.55f, y, 0.3f, 0.06f));
        l.s.worded.insert(page + "_" + kFields[f]);
    }
}

void LevelPage(Layout& l) {
    const std::string page = "gui_result_level";
    l.Add(page, kPanelType, "", PageBox());
    Label(l, page + "_title", page, Box(0.05f, 0.04f, 0.6f, 0.12f), "Level up");
    l.Add("gui_result_levelup_emblem", kImageType, page, Box(0.05f, 0.22f, 0.3f, 0.4f));
    Label(l, "gui_result_levelup_name", page, Box(0.4f, 0.22f, 0.55f, 0.12f));
    Label(l, page + "_figure_word", page, Box(0.4f, 0.42f, 0.2f, 0.2f), "Level");
    // The level figure: number 0 the hundreds, number 2 the units.
    for (int d = 0; d <= 2; ++d)
        l.Add(N("gui_result_levelup_num%d", d), kImageType, page,
              Box(0.62f + 0.11f * float(d), 0.42f, 0.1f, 0.2f));
}

// The boards, in the band left of where the pages stop, under the star gauge (the screen's 3D
// scene draws it at the top of the band).
void Boards(Layout& l) {
    const float x = 0.01f, w = 0.22f;
    l.Add("gui_result_sp", kPanelType, "", Box(x, 0.1f, w, 0.14f));
    Label(l, "gui_result_sp_title", "gui_result_sp", Box(0.05f, 0.04f, 0.9f, 0.4f), "Star points");
    DigitRow(l, "gui_result_num_%d", "gui_result_sp", 0.05f, 0.48f, 0.9f, 0.46f);
    l.Add("gui_result_status", kPanelType, "", Box(x, 0.26f, w, 0.14f));
    Label(l, "gui_result_status_title", "gui_result_status", Box(0.05f, 0.04f, 0.9f, 0.4f), "Award score");
    l.Add("gui_result_status_icon", kImageType, "gui_result_status", Box(0.04f, 0.46f, 0.22f, 0.5f));
    DigitRow(l, "gui_result_status_%d", "gui_result_status", 0.3f, 0.48f, 0.66f, 0.46f);
    for (int n = 1; n <= 2; ++n) {
        const std::string board = N("gui_result_sp%d", n);
        l.Add(board, kPanelType, "", Box(x, 0.42f + 0.12f * float(n - 1), w, 0.1f));
        l.Add(board + "_name", kImageType, board, Box(0.04f, 0.1f, 0.3f, 0.8f));
        DigitRow(l, (board + "_num_%d").c_str(), board, 0.36f, 0.15f, 0.6f, 0.7f);
    }
}

// An image of an image set: its name and its area of the result's picture.
struct Region {
    const char* name;
    int x, y, w, h;
};

// The result's picture: the digit d at (12 d, 0), 12 x 16; the outcomes' words in a row below;
// the grade letters S to D and the award badges (attacker, best player, helper, defender), 24 x
// 24 each; the point boards' captions; the experience bar's three colours.
constexpr int kWide = 256, kHigh = 128;
constexpr Region kWin = {"win", 0, 16, 48, 24}, kDraw = {"draw", 48, 16, 48, 24},
                 kLose = {"lose", 96, 16, 48, 24};
constexpr Region kGrades[] = {{"s", 0, 40, 24, 24},
                              {"a", 24, 40, 24, 24},
                              {"b", 48, 40, 24, 24},
                              {"c", 72, 40, 24, 24},
                              {"d", 96, 40, 24, 24}};
constexpr Region kBadgeIcons[] = {{"status_icon0", 120, 40, 24, 24},
                                  {"status_icon1", 144, 40, 24, 24},
                                  {"status_icon2", 168, 40, 24, 24},
                                  {"status_icon3", 192, 40, 24, 24}};
constexpr Region kCaptions[] = {{"clubcoins", 0, 64, 32, 24},
                                {"clubpoints", 32, 64, 32, 24},
                                {"playervalue", 64, 64, 32, 24},
                                {"playerpoints", 96, 64, 32, 24}};
constexpr Region kBar[] = {
    {"bar_fill", 128, 64, 8, 8}, {"bar_gain", 136, 64, 8, 8}, {"bar_empty", 144, 64, 8, 8}};

// A badge: a rounded box of a colour with a word (or two lines) in white.
void Badge(Picture& p, const Region& at, paint::Rgba colour, const char* top, const char* bottom = nullptr) {
    paint::Box(p, at.x + 1, at.y + 1, at.w - 2, at.h - 2, colour, paint::Mix(colour, paint::kBlack, 0.3f),
               paint::Mix(colour, paint::kWhite, 0.5f));
    const int cx = at.x + at.w / 2, cy = at.y + at.h / 2;
    if (bottom == nullptr) {
        const int scale = paint::TextWidth(top, 2) <= at.w - 4 ? 2 : 1;
        paint::CentredText(p, cx, cy, scale, top, paint::kWhite);
        return;
    }
    paint::CentredText(p, cx, cy - 5, 1, top, paint::kWhite);
    paint::CentredText(p, cx, cy + 5, 1, bottom, paint::kWhite);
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

Picture DrawLevelEmblem() {
    using namespace paint;
    // A shield, pointed below.
    Picture p = Blank(64, 64);
    Polygon(p, {{2, 1}, {62, 1}, {62, 34}, {32, 54}, {2, 34}}, {250, 206, 60, 255});
    Polygon(p, {{5, 4}, {59, 4}, {59, 32}, {32, 50}, {5, 32}}, {160, 140, 200, 255});
    CentredText(p, 32, 22, 2, "LV", {250, 206, 60, 255});
    return p;
}

Picture DrawResultMarks() {
    using namespace paint;
    Picture p = Blank(kWide, kHigh);
    const Rgba gold = {255, 206, 60, 255};
    for (int d = 0; d < 10; ++d) Digit(p, 12 * d, 0, 12, 16, 2, d, gold);
    Badge(p, kWin, {40, 170, 70, 255}, "WIN");
    Badge(p, kDraw, {120, 126, 140, 255}, "DRAW");
    Badge(p, kLose, {200, 60, 60, 255}, "LOSE");
    const Rgba grades[] = {{230, 180, 30, 255},
                           {40, 170, 70, 255},
                           {40, 150, 160, 255},
                           {120, 126, 140, 255},
                           {200, 60, 60, 255}};
    const char* const letters[] = {"S", "A", "B", "C", "D"};
    for (int g = 0; g < 5; ++g) Badge(p, kGrades[g], grades[g], letters[g]);
    const char* const badgeWords[] = {"ATT", "MVP", "AST", "DEF"};
    const Rgba badgeColours[] = {
        {200, 80, 40, 255}, {230, 180, 30, 255}, {60, 120, 210, 255}, {40, 150, 90, 255}};
    for (int b = 0; b < 4; ++b) Badge(p, kBadgeIcons[b], badgeColours[b], badgeWords[b]);
    Badge(p, kCaptions[0], {170, 130, 30, 255}, "CLUB", "COIN");
    Badge(p, kCaptions[1], {110, 80, 170, 255}, "CLUB", "PTS");
    Badge(p, kCaptions[2], {40, 120, 170, 255}, "VALUE");
    Badge(p, kCaptions[3], {40, 150, 110, 255}, "PTS");
    Fill(p, kBar[0].x, kBar[0].y, kBar[0].w, kBar[0].h, {70, 200, 90, 255});
    Fill(p, kBar[1].x, kBar[1].y, kBar[1].w, kBar[1].h, {250, 220, 90, 255});
    Fill(p, kBar[2].x, kBar[2].y, kBar[2].w, kBar[2].h, {20, 30, 40, 255});
    return p;
}

namespace {

// The star points the local server pays for the awards (its AwardRules.h), as the result screen
// reads them to split a player's star points over the award pages: one row for each of the game
// modes, all alike.
std::string BonusStarPointDocument() {
    static const char* const kRoles[orvoaward::kAwardCount] = {"Attacker", "Helper", "Defender", "Player"};
    constexpr int kModes = 22;
    std::string doc = "<BonusStarPoint>\n";
    for (int mode = 0; mode < kModes; ++mode) {
        doc += "  <StarPoint mode=\"" + std::to_string(mode) + "\"";
        for (int award = 0; award < orvoaward::kAwardCount; ++award)
            for (int own = 0; own < 2; ++own)
                for (int column = 0; column < orvoaward::kColumns; ++column)
                    for (int place = 0; place < orvoaward::kPlaces; ++place)
                        doc += std::string(" ") + (own ? "Bonus" : "") + "Best" + kRoles[award] +
                               (place == 0 ? "First" : "Second") + std::to_string(column + 1) + "v" +
                               std::to_string(column + 1) + "=\"" +
                               std::to_string(orvoaward::kStarPoints[award][own][column][place]) + "\"";
        doc += "/>\n";
    }
    return doc + "</BonusStarPoint>\n";
}

}  // namespace

void AddResultScreenDocuments(std::map<std::string, std::string>& docs) {
    docs["Resource/xml/BonusStarPoint.xml"] = BonusStarPointDocument();
    const struct {
        const char* name;
        std::vector<Region> images;
        bool digits;
    } sets[] = {
        {"result_01", {kWin}, false},
        {"result_02", {kDraw}, false},
        {"result_03", {kLose}, true},
        {"result_05", {kGrades[0], kGrades[1], kGrades[2], kGrades[3]}, false},
        {"result_06", {kGrades[4], kBadgeIcons[0], kBadgeIcons[1], kBadgeIcons[2], kBadgeIcons[3]}, true},
        {"result_09",
         {kCaptions[0], kCaptions[1], kCaptions[2], kCaptions[3], kBar[0], kBar[1], kBar[2]},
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
