// The marks of the social and progress screens, drawn into one sheet, with the image sets that
// name them in the system scheme: the club screen's title decorations (leaves and crests, grey
// without a club), its list lines, the founding steps' titles and the attribute bars; the friend
// and player lists' tabs, sexes and whereabouts; the quest list's cost, new and hot marks and
// its difficulty letters; and the attribute charts' fills of the status and quest screens.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "demo/DemoData.h"
#include "demo/DemoPaint.h"

namespace demo {

namespace {

using namespace paint;

constexpr char kSheet[] = "demo_social.png";
constexpr int kSheetWidth = 256;

struct Mark {
    std::string set, name;
    int w, h;
    std::function<void(Picture&, int, int)> draw;
};

const Rgba kGold = {235, 190, 40, 255}, kLeaf = {70, 170, 80, 255}, kGrey = {130, 130, 136, 255},
           kBlue = {70, 120, 220, 255}, kPink = {230, 110, 160, 255}, kRed = {210, 60, 50, 255};

// A leaf: an oval on a stalk, pointing up and to the side `lean` (-1 left, 1 right, 0 up).
void Leaf(Picture& p, int x, int y, int lean, Rgba c) {
    for (int i = 0; i < 5; ++i)
        Disc(p, float(x + 12 + lean * i), float(y + 16 - 3 * i), 5.0f - 0.6f * float(i), c);
    Line(p, float(x + 12), float(y + 22), float(x + 12 + lean * 4), float(y + 6), 1.5f, Mix(c, kBlack, 0.4f));
}

// A crest: a shield with a star-like cross.
void Crest(Picture& p, int x, int y, Rgba c) {
    Polygon(p,
            {{float(x + 3), float(y + 2)},
             {float(x + 21), float(y + 2)},
             {float(x + 21), float(y + 13)},
             {float(x + 12), float(y + 22)},
             {float(x + 3), float(y + 13)}},
            c);
    Line(p, float(x + 12), float(y + 5), float(x + 12), float(y + 17), 2.0f, Mix(c, kWhite, 0.6f));
    Line(p, float(x + 6), float(y + 10), float(x + 18), float(y + 10), 2.0f, Mix(c, kWhite, 0.6f));
}

// A list line's piece: a band with a line along its foot (its three pieces stretched side by
// side read as one band), lit when selected.
void LineBand(Picture& p, int x, int y, bool selected) {
    const Rgba band = selected ? Rgba{90, 140, 230, 220} : Rgba{40, 60, 55, 160};
    Fill(p, x, y, 16, 16, band);
    Fill(p, x, y + 14, 16, 2, selected ? Rgba{250, 215, 60, 255} : Rgba{80, 100, 95, 220});
}

// A figure: a head over a body in the colour of its sex.
void Figure(Picture& p, int x, int y, Rgba c) {
    Disc(p, float(x + 8), float(y + 4), 3.0f, c);
    Polygon(p, {{float(x + 3), float(y + 15)}, {float(x + 8), float(y + 7)}, {float(x + 13), float(y + 15)}},
            c);
}

// A round badge with a letter.
void Badge(Picture& p, int x, int y, Rgba c, const char* letter) {
    Disc(p, float(x + 8), float(y + 8), 7.5f, kBlack);
    Disc(p, float(x + 8), float(y + 8), 6.5f, c);
    CentredText(p, x + 8, y + 8, 1, letter, kWhite);
}

// A word in a box, for the founding steps' titles and the new and hot marks.
void Word(Picture& p, int x, int y, int w, int h, Rgba c, const char* word) {
    Box(p, x, y, w, h, c, Mix(c, kBlack, 0.35f), kBlack);
    CentredText(p, x + w / 2, y + h / 2, 1, word, kWhite);
}

std::vector<Mark> Marks() {
    std::vector<Mark> marks;
    const auto add = [&marks](const char* set, const std::string& name, int w, int h,
                              std::function<void(Picture&, int, int)> draw) {
        marks.push_back({set, name, w, h, std::move(draw)});
    };
    // The club's title: leaves at both ends and the middle, crests beside them; grey for a
    // character in no club.
    const struct {
        const char* set;
        const char* name;
        int lean;
        bool grey;
    } leaves[] = {{"club_01", "yezi_l", -1, false},    {"club_01", "yezi_m", 0, false},
                  {"club_02", "yezi_r", 1, false},     {"club_01", "yezi_l_gray", -1, true},
                  {"club_02", "yezi_m_gray", 0, true}, {"club_02", "yezi_r_gray", 1, true}};
    for (const auto& leaf : leaves)
        add(leaf.set, leaf.name, 24, 24,
            [leaf](Picture& p, int x, int y) { Leaf(p, x, y, leaf.lean, leaf.grey ? kGrey : kLeaf); });
    for (const char* side : {"logo_l", "logo_r"}) {
        add("club_03", side, 24, 24, [](Picture& p, int x, int y) { Crest(p, x, y, kGold); });
        add("club_04", std::string(side) + "_gray", 24, 24,
            [](Picture& p, int x, int y) { Crest(p, x, y, kGrey); });
    }
    // The club and member lists' lines, in three pieces each.
    for (int piece = 0; piece < 3; ++piece)
        for (bool selected : {false, true})
            add("club_03", (selected ? "line_select_bg" : "line_bg") + std::to_string(piece), 16, 16,
                [selected](Picture& p, int x, int y) { LineBand(p, x, y, selected); });
    // The founding steps' titles: the step's number and its word, lit for the current step.
    const char* const steps[4] = {"NAME", "EMBLEM", "UNIFORM", "DONE"};
    for (int step = 1; step <= 4; ++step)
        for (bool current : {true, false}) {
            const char* set = current ? "club_10" : "club_11";
            const Rgba c = current ? Rgba{70, 130, 220, 255} : Rgba{70, 80, 90, 255};
            const std::string number = std::to_string(step), word = steps[step - 1];
            add(set, "step" + number + "_title_a", 16, 16,
                [c, number](Picture& p, int x, int y) { Word(p, x, y, 16, 16, c, number.c_str()); });
            add(set, "step" + number + "_title_b", 48, 16,
                [c, word](Picture& p, int x, int y) { Word(p, x, y, 48, 16, c, word.c_str()); });
        }
    // The common shop's bought and not bought marks of a shopping list's lines.
    add("club_11", "yes", 16, 16, [](Picture& p, int x, int y) {
        Line(p, float(x + 3), float(y + 8), float(x + 7), float(y + 13), 2.5f, kLeaf);
        Line(p, float(x + 7), float(y + 13), float(x + 13), float(y + 3), 2.5f, kLeaf);
    });
    add("club_11", "no", 16, 16, [](Picture& p, int x, int y) {
        Line(p, float(x + 3), float(y + 3), float(x + 13), float(y + 13), 2.5f, kRed);
        Line(p, float(x + 13), float(y + 3), float(x + 3), float(y + 13), 2.5f, kRed);
    });
    // The club power's bars: the cap, the club's level over it and the own level in front.
    const struct {
        const char* name;
        Rgba colour;
    } bars[] = {{"bar_cap", {200, 200, 205, 180}}, {"bar_club", {70, 120, 220, 255}}, {"bar_own", kGold}};
    for (const auto& bar : bars)
        add("demo_social", bar.name, 16, 8, [bar](Picture& p, int x, int y) {
            Box(p, x, y, 16, 8, bar.colour, Mix(bar.colour, kBlack, 0.3f), kBlack);
        });
    // The friend list's option page: a check box and its tick, and the band behind an option,
    // each also greyed for an option the one below it includes.
    add("demo_social", "option_box", 16, 16, [](Picture& p, int x, int y) {
        Box(p, x, y, 16, 16, kWhite, Rgba{215, 220, 225, 255}, kBlack, 2);
    });
    add("demo_social", "option_box_off", 16, 16, [](Picture& p, int x, int y) {
        Box(p, x, y, 16, 16, Rgba{150, 150, 155, 255}, Rgba{120, 120, 125, 255}, Rgba{90, 90, 95, 255}, 2);
    });
    add("demo_social", "option_tick", 16, 16, [](Picture& p, int x, int y) {
        Line(p, float(x + 3), float(y + 8), float(x + 7), float(y + 13), 3.0f, kLeaf);
        Line(p, float(x + 7), float(y + 13), float(x + 14), float(y + 2), 3.0f, kLeaf);
    });
    add("demo_social", "option_bar", 16, 16, [](Picture& p, int x, int y) {
        Box(p, x, y, 16, 16, Rgba{60, 90, 120, 200}, Rgba{40, 65, 90, 200}, kBlack);
    });
    add("demo_social", "option_bar_off", 16, 16, [](Picture& p, int x, int y) {
        Box(p, x, y, 16, 16, Rgba{70, 70, 75, 200}, Rgba{55, 55, 60, 200}, kBlack);
    });
    // The friend and player lists: a friend's sex, where he is, and the tab marks.
    add("playerlist_07", "boy", 16, 16, [](Picture& p, int x, int y) { Figure(p, x, y, kBlue); });
    add("playerlist_07", "girl", 16, 16, [](Picture& p, int x, int y) { Figure(p, x, y, kPink); });
    add("playerlist_07", "friend", 16, 16, [](Picture& p, int x, int y) { Badge(p, x, y, kLeaf, "F"); });
    add("playerlist_07", "offline", 16, 16, [](Picture& p, int x, int y) { Badge(p, x, y, kGrey, "-"); });
    const struct {
        const char* set;
        const char* name;
        Rgba colour;
        const char* letter;
    } places[] = {{"playerlist_07", "lobby", {60, 160, 90, 255}, "L"},
                  {"playerlist_07", "shop", {200, 150, 40, 255}, "S"},
                  {"playerlist_07", "ground", {70, 120, 220, 255}, "R"},
                  {"playerlist_07", "game", {210, 60, 50, 255}, "M"},
                  {"friendlist_08", "others", {140, 100, 200, 255}, "O"}};
    for (const auto& place : places)
        add(place.set, place.name, 16, 16,
            [place](Picture& p, int x, int y) { Badge(p, x, y, place.colour, place.letter); });
    // The tabs' marks: the friend list's first tab is lit by 09 (10 not), its second by 12 (11
    // not); the player list's first by 09 (10 not), its second never.
    for (const char* set : {"friendlist_04", "playerlist_04"}) {
        const bool friends = set[0] == 'f';
        const std::string prefix = std::string(set).substr(0, std::string(set).find('_')) + "_bg";
        for (int n = 9; n <= 12; ++n) {
            const bool lit = n == 9 || (friends && n == 12);
            add(set, prefix + (n < 10 ? "0" : "") + std::to_string(n), 16, 4,
                [lit](Picture& p, int x, int y) {
                    Fill(p, x, y, 16, 4, lit ? kGold : Rgba{60, 70, 70, 255});
                });
        }
    }
    // The quest list: the cost's star and coin, the new and hot marks, the difficulty letters.
    add("quest_08", "star", 16, 16, [](Picture& p, int x, int y) {
        Polygon(p,
                {{float(x + 8), float(y + 1)}, {float(x + 15), float(y + 14)}, {float(x + 1), float(y + 14)}},
                kGold);
        Polygon(p,
                {{float(x + 1), float(y + 5)}, {float(x + 15), float(y + 5)}, {float(x + 8), float(y + 16)}},
                kGold);
    });
    add("quest_08", "coin", 16, 16, [](Picture& p, int x, int y) { Badge(p, x, y, kGold, "C"); });
    add("quest_08", "img_new", 32, 16, [](Picture& p, int x, int y) { Word(p, x, y, 32, 16, kLeaf, "NEW"); });
    add("quest_08", "img_hot", 32, 16, [](Picture& p, int x, int y) { Word(p, x, y, 32, 16, kRed, "HOT"); });
    for (const char* grade : {"d", "c", "b", "a", "s"}) {
        const std::string letter(1, char(grade[0] - 'a' + 'A'));
        add("quest_16", grade, 16, 16,
            [letter](Picture& p, int x, int y) { Badge(p, x, y, kBlue, letter.c_str()); });
    }
    return marks;
}

struct PlacedMark {
    const Mark* mark;
    int x, y;
};

// Shelves of the marks across the sheet, in list order.
std::vector<PlacedMark> Place(const std::vector<Mark>& marks, int& height) {
    std::vector<PlacedMark> placed;
    int x = 0, y = 0, shelf = 0;
    for (const Mark& mark : marks) {
        if (x + mark.w > kSheetWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        placed.push_back({&mark, x, y});
        x += mark.w + 1;
        shelf = std::max(shelf, mark.h);
    }
    height = y + shelf;
    return placed;
}

}  // namespace

void AddSocialMarkDocuments(std::map<std::string, std::string>& docs) {
    const std::vector<Mark> marks = Marks();
    int height = 0;
    std::map<std::string, std::string> sets;
    for (const PlacedMark& at : Place(marks, height)) {
        std::string& xml = sets[at.mark->set];
        if (xml.empty())
            xml = "<ImageSet Name=\"" + at.mark->set + "\" Imagefile=\"" + kSheet +
                  "\" ResourceGroup=\"GUI\" NativeHorzRes=\"800\" NativeVertRes=\"600\">\n";
        xml += "  <Image Name=\"" + at.mark->name + "\" XPos=\"" + std::to_string(at.x) + "\" YPos=\"" +
               std::to_string(at.y) + "\" Width=\"" + std::to_string(at.mark->w) + "\" Height=\"" +
               std::to_string(at.mark->h) + "\"/>\n";
    }
    std::string scheme;
    for (auto& [set, xml] : sets) {
        docs["gui/imageset_" + set + ".xml"] = xml + "</ImageSet>\n";
        scheme += "  <ImageSet Name=\"" + set + "\" Filename=\"/gui/imageset_" + set + "\"/>\n";
    }
    std::string& system = docs[kSchemeDocument];
    const size_t end = system.rfind("</GUIScheme>");
    if (end != std::string::npos) system.insert(end, scheme);
}

bool AddSocialMarkFiles(FileSet& files, std::string& error) {
    const std::vector<Mark> marks = Marks();
    int height = 0;
    const std::vector<PlacedMark> placed = Place(marks, height);
    Picture sheet = Blank(kSheetWidth, uint32_t(height));
    for (const PlacedMark& at : placed) at.mark->draw(sheet, at.x, at.y);
    // The status and quest screens' attribute charts: the character's in blue, the star
    // player's in gold (the screens draw the star's half see-through over it).
    Picture self = Blank(32, 32), star = Blank(32, 32);
    Fill(self, 0, 0, 32, 32, Rgba{70, 130, 230, 210});
    Fill(star, 0, 0, 32, 32, Rgba{250, 205, 60, 255});
    const std::pair<std::string, const Picture*> pictures[] = {
        {std::string("Resource/gui/") + kSheet, &sheet},
        {"Resource/gui/status_self.png", &self},
        {"Resource/gui/status_star.png", &star}};
    for (const auto& [path, picture] : pictures) {
        files[path] = EncodePng(*picture);
        if (files[path].empty()) {
            error = path + ": the PNG encoder failed";
            return false;
        }
    }
    return true;
}

}  // namespace demo
