// The pictures a match draws over its scene, made in code: the head-up display's textures,
// whose cells stand exactly where the display's parts cut them (the match clock's dial, hand
// and period labels, the team score plates with their digits, the fury bar with its fill and
// flashes, the side pictures, the kick gauge and the ball pointer's arrows, the camera and
// look-at indicator, the special-action glow, the players' speech bubble), and the picture of
// the in-match panels' image sets (the broadcast digits and banners, the replay bar's camera
// icons, the quest result's grades, marks and bars, the co-op guide's labels, the practice
// goals), with the schemes the match modes load for them.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "demo/DemoMatch.h"
#include "demo/DemoPaint.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

using namespace paint;

// Team colours and the display's own.
constexpr Rgba kBlueLight = {90, 150, 255, 255}, kBlueDark = {20, 50, 150, 255};
constexpr Rgba kRedLight = {255, 110, 90, 255}, kRedDark = {150, 25, 25, 255};
constexpr Rgba kGold = {255, 210, 60, 255}, kNavy = {15, 25, 60, 235};
constexpr Rgba kShadow = {0, 0, 0, 150};

// A texel rectangle of a texture whose cells are given as fractions of its size.
struct Cell {
    int x, y, w, h;
};
Cell CellOf(float u0, float v0, float u1, float v1, int size = 256) {
    const int x0 = int(std::lround(u0 * float(size))), y0 = int(std::lround(v0 * float(size)));
    return {x0, y0, int(std::lround(u1 * float(size))) - x0, int(std::lround(v1 * float(size))) - y0};
}

// ---- 256psd01.png: the clock, the score picture and the speech bubble ----

// The dial's cell (u 0 to 0.40625, v 0.1015625 to 0.6015625) places the clock node's origin,
// the hand's pivot, 47 texels from its left and 81 from its top.
Picture ClockAndBubble() {
    Picture p = Blank(256, 256);
    const float cx = 47.0f, cy = 26.0f + 81.0f;
    Disc(p, cx, cy, 44.0f, kShadow);
    Disc(p, cx, cy, 42.0f, kNavy);
    Ring(p, cx, cy, 42.0f, 38.5f, kGold);
    for (int tick = 0; tick < 12; ++tick) {
        const float a = float(tick) * 3.14159265f / 6.0f, inner = tick % 3 == 0 ? 27.0f : 31.0f;
        Line(p, cx + inner * std::sin(a), cy - inner * std::cos(a), cx + 35.0f * std::sin(a),
             cy - 35.0f * std::cos(a), tick % 3 == 0 ? 3.0f : 1.5f, kWhite);
    }
    Disc(p, cx, cy, 4.0f, kGold);
    // The hand (u 0.50390625 to 0.54296875, v 0 to 0.1015625): a needle from its pivot at the
    // middle of the cell's lower edge.
    Polygon(p, {{129.5f, 26.0f}, {138.5f, 26.0f}, {134.0f, 1.0f}}, kWhite);
    Polygon(p, {{131.0f, 24.0f}, {137.0f, 24.0f}, {134.0f, 4.0f}}, {230, 40, 40, 255});
    // The period labels: the first half at u 0.1875, the second at u 0.34375, v 0 to 0.1015625.
    const struct {
        int x;
        const char* text;
    } periods[] = {{48, "1ST"}, {88, "2ND"}};
    for (const auto& period : periods) {
        Box(p, period.x + 1, 1, 38, 24, {250, 250, 250, 255}, {200, 200, 210, 255}, kNavy, 2);
        CentredText(p, period.x + 20, 13, 2, period.text, kNavy);
    }
    // The "score" picture between the plates (u 0.6484375 to 0.9140625, v 0 to 0.265625).
    const Cell score = CellOf(0.6484375f, 0.0f, 0.9140625f, 0.265625f);
    Disc(p, float(score.x) + 34.0f, 34.0f, 33.0f, kShadow);
    Disc(p, float(score.x) + 34.0f, 34.0f, 31.0f, kNavy);
    Ring(p, float(score.x) + 34.0f, 34.0f, 31.0f, 27.0f, kGold);
    CentredText(p, score.x + 34, 34, 3, "VS", kGold);
    // The players' speech bubble (u 0 to 0.2421875, v 0.6953125 to 0.97265625): white, framed,
    // its tail at the lower left.
    const Cell bubble = CellOf(0.0f, 0.6953125f, 0.2421875f, 0.97265625f);
    Box(p, bubble.x + 1, bubble.y + 1, bubble.w - 2, bubble.h - 16, kWhite, {235, 235, 235, 255}, kBlack, 2);
    Polygon(p,
            {{float(bubble.x) + 8.0f, float(bubble.y + bubble.h) - 16.0f},
             {float(bubble.x) + 22.0f, float(bubble.y + bubble.h) - 16.0f},
             {float(bubble.x) + 6.0f, float(bubble.y + bubble.h) - 1.0f}},
            kBlack);
    Polygon(p,
            {{float(bubble.x) + 10.0f, float(bubble.y + bubble.h) - 18.0f},
             {float(bubble.x) + 19.0f, float(bubble.y + bubble.h) - 18.0f},
             {float(bubble.x) + 8.0f, float(bubble.y + bubble.h) - 5.0f}},
            kWhite);
    return p;
}

// ---- 256psd02.png and new_blue.png: the side pictures, the fury bar and the indicators ----

// The side pictures "1" (u 0 to 0.3671875, v 0.55859375 to 0.9921875) and "2" (u 0 to
// 0.69140625, v 0 to 0.5546875) in a team's colours. "2" lies under the fury bar and the
// indicator and is drawn after the bar: it is open where the bar stands (u 59 to 149, v 88
// down), and it ends at v 122, since the bar's fill (in 256psd02.png) samples the texels
// from there down straight above the bar.
void SidePictures(Picture& p, Rgba light, Rgba dark, const char* team) {
    const Cell one = CellOf(0.0f, 0.55859375f, 0.3671875f, 0.9921875f);
    Box(p, one.x + 2, one.y + 30, one.w - 2, one.h - 30, light, dark, kWhite, 2);
    CentredText(p, one.x + one.w / 2, one.y + 70, 2, team, kWhite);
    Box(p, 2, 2, 175, 120, light, dark, kWhite, 2);
    Fill(p, 59, 88, 91, 40, kClear);
    Frame(p, 57, 86, 95, 2, 2, kWhite);
    Text(p, 62, 74, 1, "FURY", kWhite);
}

Picture FuryAndIndicators(bool blue) {
    Picture p = Blank(256, 256);
    SidePictures(p, blue ? kBlueLight : kRedLight, blue ? kBlueDark : kRedDark, blue ? "BLUE" : "RED");
    if (blue) {
        // The special-action bar's glow of the blue side (u 0.6953125 to 0.96484375, v 0 to
        // 0.37109375).
        const Cell glow = CellOf(0.6953125f, 0.0f, 0.96484375f, 0.37109375f);
        for (float r = 34.0f; r > 2.0f; r -= 2.0f)
            Disc(p, float(glow.x) + 34.5f, float(glow.y) + 47.5f, r,
                 Mix({90, 170, 255, 0}, {210, 240, 255, 230}, 1.0f - r / 34.0f));
        return p;
    }
    // The fury fill (u 93 to 179, v 143 to 187): a gradient from yellow to red inside the
    // bar's own frame, which the fill covers where it has swept.
    HorizontalBox(p, 93, 143, 86, 44, {255, 240, 80, 255}, {240, 40, 20, 255});
    Frame(p, 93, 143, 86, 44, 3, kGold);
    // The bar's frame (u 0.36328125 to 0.69921875, v 0.73046875 to 0.90234375): a gold rim
    // round a dark, empty bar.
    const Cell frame = CellOf(0.36328125f, 0.73046875f, 0.69921875f, 0.90234375f);
    Box(p, frame.x, frame.y, frame.w, frame.h, {20, 20, 30, 200}, {50, 50, 60, 200}, kGold, 3);
    // The camera type cells (v 0.13671875 to 0.171875): codes 6, 1 and 0 from the left.
    const struct {
        float u0;
        const char* mark;
    } cameras[] = {{0.6953125f, "A"}, {0.734375f, "H"}, {0.7734375f, "V"}};
    for (const auto& camera : cameras) {
        const Cell c = CellOf(camera.u0, 0.13671875f, camera.u0 + 0.03515625f, 0.171875f);
        Fill(p, c.x, c.y, c.w, c.h, kNavy);
        CentredText(p, c.x + c.w / 2 + 1, c.y + c.h / 2, 1, camera.mark, kGold);
    }
    // The look-at cells (u 0.828125 to 0.96484375): the ball, a player, automatic.
    const Cell ball = CellOf(0.828125f, 0.0f, 0.96484375f, 0.13671875f);
    Disc(p, float(ball.x) + 17.5f, float(ball.y) + 17.5f, 16.0f, kNavy);
    Disc(p, float(ball.x) + 17.5f, float(ball.y) + 17.5f, 11.0f, kWhite);
    Disc(p, float(ball.x) + 17.5f, float(ball.y) + 17.5f, 4.0f, kBlack);
    const Cell player = CellOf(0.828125f, 0.140625f, 0.96484375f, 0.27734375f);
    Disc(p, float(player.x) + 17.5f, float(player.y) + 17.5f, 16.0f, kNavy);
    Disc(p, float(player.x) + 17.5f, float(player.y) + 10.0f, 5.0f, kWhite);
    Polygon(p,
            {{float(player.x) + 8.0f, float(player.y) + 30.0f},
             {float(player.x) + 27.0f, float(player.y) + 30.0f},
             {float(player.x) + 23.0f, float(player.y) + 16.0f},
             {float(player.x) + 12.0f, float(player.y) + 16.0f}},
            kWhite);
    const Cell automatic = CellOf(0.828125f, 0.28125f, 0.96484375f, 0.41796875f);
    Disc(p, float(automatic.x) + 17.5f, float(automatic.y) + 17.5f, 16.0f, kNavy);
    Ring(p, float(automatic.x) + 17.5f, float(automatic.y) + 17.5f, 14.0f, 12.0f, kGold);
    CentredText(p, automatic.x + 18, automatic.y + 18, 2, "A", kGold);
    // The red side's special-action glow (u 0.70703125 to 0.9765625, v 0.421875 to 0.79296875).
    const Cell glow = CellOf(0.70703125f, 0.421875f, 0.9765625f, 0.79296875f);
    for (float r = 34.0f; r > 2.0f; r -= 2.0f)
        Disc(p, float(glow.x) + 34.5f, float(glow.y) + 47.5f, r,
             Mix({255, 120, 60, 0}, {255, 230, 200, 230}, 1.0f - r / 34.0f));
    return p;
}

// ---- 128psd02.png: the fury bar's two flashes, the bar's size each ----

Picture FuryFlash() {
    Picture p = Blank(128, 128);
    Frame(p, 0, 44, 86, 44, 5, {255, 255, 200, 230});
    Frame(p, 5, 49, 76, 34, 2, {255, 240, 120, 160});
    Frame(p, 0, 0, 86, 44, 5, {255, 170, 40, 220});
    Frame(p, 5, 5, 76, 34, 2, {255, 120, 20, 150});
    return p;
}

// ---- 256psd03.png: the score plates and their digits ----

Picture ScorePlates() {
    Picture p = Blank(256, 256);
    // Digit d at u 41 (d mod 5) / 256, v 0 (d < 5) or 55 / 256, 40 by 54 texels.
    for (int d = 0; d < 10; ++d) {
        const int x = 41 * (d % 5), y = d < 5 ? 0 : 55;
        Digit(p, x + 3, y + 3, 36, 50, 7, d, kShadow);
        Digit(p, x + 1, y + 1, 36, 50, 7, d, kWhite);
    }
    // The plates: team 0 (v 0.4296875 to 0.6484375) has its digits at its right end, team 1
    // (v 0.65234375 to 0.87109375) at its left.
    Box(p, 0, 110, 180, 56, kBlueLight, kBlueDark, kWhite, 2);
    Box(p, 100, 114, 76, 48, {0, 0, 30, 120}, {0, 0, 30, 60}, {255, 255, 255, 90}, 1);
    CentredText(p, 50, 138, 3, "BLUE", kWhite);
    Box(p, 0, 167, 180, 56, kRedLight, kRedDark, kWhite, 2);
    Box(p, 4, 171, 76, 48, {30, 0, 0, 120}, {30, 0, 0, 60}, {255, 255, 255, 90}, 1);
    CentredText(p, 130, 195, 3, "RED", kWhite);
    return p;
}

// ---- KickGauge.png: the kick gauge and the ball pointer ----

Picture KickGauge() {
    Picture p = Blank(256, 256);
    // The frames (231 by 38), red side at v 0, blue at v 39; the bar shows through the slot
    // where the background (frame x 18 to 202, y 21 to 31) lies.
    const struct {
        int y;
        Rgba light, dark;
    } frames[] = {{0, kRedLight, kRedDark}, {39, kBlueLight, kBlueDark}};
    for (const auto& frame : frames) {
        Box(p, 0, frame.y, 231, 38, frame.light, frame.dark, kWhite, 2);
        Fill(p, 18, frame.y + 21, 184, 10, kClear);
        Frame(p, 16, frame.y + 19, 188, 14, 2, kNavy);
        Text(p, 20, frame.y + 7, 1, "KICK POWER", kWhite);
    }
    // The fill (v 0.3046875 to 0.34375): green to red along its 184 texels; the background
    // (v 0.34765625 to 0.38671875) dark.
    for (int x = 0; x < 184; ++x) {
        const float t = float(x) / 183.0f;
        const Rgba c = t < 0.5f ? Mix({60, 220, 80, 255}, {250, 230, 50, 255}, t * 2.0f)
                                : Mix({250, 230, 50, 255}, {240, 50, 30, 255}, t * 2.0f - 1.0f);
        Fill(p, x, 78, 1, 10, c);
    }
    Box(p, 0, 89, 184, 10, {30, 30, 40, 255}, {60, 60, 70, 255}, {20, 20, 25, 255});
    // The flash at full charge (81 by 48 at u 82 k / 256, v 0.390625 to 0.578125): cell 0 the
    // burst, cell 1 empty, which the gauge shows whenever it is not flashing.
    {
        const float cx = 40.5f, cy = 124.0f;
        std::vector<Point> star;
        for (int i = 0; i < 16; ++i) {
            const float a = float(i) * 3.14159265f / 8.0f, r = i % 2 == 0 ? 24.0f : 14.0f;
            star.push_back({cx + r * 1.6f * std::cos(a), cy + r * std::sin(a)});
        }
        // The star is not convex: its core and its rays are drawn one by one.
        Disc(p, cx, cy, 15.0f, kGold);
        for (int i = 0; i < 16; i += 2)
            Polygon(p, {star[size_t(i)], star[size_t((i + 1) % 16)], {cx, cy}, star[size_t((i + 15) % 16)]},
                    kGold);
        CentredText(p, int(cx), int(cy), 2, "MAX", kRedDark);
    }
    // The ball pointer's arrows (37 by 44 at v 0.828125): no holder, side 1, side 0; the tip on
    // the cell's upper edge.
    const struct {
        float u0;
        Rgba colour;
    } arrows[] = {{0.0f, {240, 240, 240, 255}}, {0.1484375f, kRedLight}, {0.296875f, kBlueLight}};
    for (const auto& arrow : arrows) {
        const float x = arrow.u0 * 256.0f, y = 212.0f;
        Polygon(p, {{x + 18.5f, y + 1.0f}, {x + 36.0f, y + 24.0f}, {x + 1.0f, y + 24.0f}}, kBlack);
        Polygon(p, {{x + 18.5f, y + 5.0f}, {x + 32.0f, y + 22.0f}, {x + 5.0f, y + 22.0f}}, arrow.colour);
        Fill(p, int(x) + 11, int(y) + 22, 15, 21, kBlack);
        Fill(p, int(x) + 13, int(y) + 22, 11, 19, arrow.colour);
    }
    return p;
}

// ---- 256psd01_1.png and gui_chatting_01.png: the tags', bubbles' and notice's pieces ----

// The chat bubble's nine pieces (u 0 to 64, v 91 to 121) and its tail (u 8 to 26, v 113 to
// 130); the tags' ping cells (v 174 to 199, seven texels wide every ten from u 1: 1 to 60 ms,
// to 120, to 180, above, a negative value, the first cell); the notice banner's left end
// (u 0 to 152, v 201 to 228), its middle (u 156 to 169) and its right end (v 229 to 256).
Picture TagsAndBubbles() {
    Picture p = Blank(256, 256);
    Box(p, 0, 91, 64, 30, kWhite, {235, 235, 235, 255}, {40, 40, 40, 255}, 2);
    Polygon(p, {{9.0f, 119.0f}, {25.0f, 119.0f}, {11.0f, 130.0f}}, {40, 40, 40, 255});
    Polygon(p, {{11.0f, 119.0f}, {22.0f, 119.0f}, {12.0f, 127.0f}}, kWhite);
    const Rgba pings[6] = {{70, 220, 90, 255}, {220, 220, 60, 255},  {240, 150, 40, 255},
                           {230, 50, 40, 255}, {120, 120, 130, 255}, {200, 200, 210, 255}};
    for (int cell = 0; cell < 6; ++cell) {
        const int x = 1 + 10 * cell, bars = cell < 4 ? 4 - cell : 1;
        for (int bar = 0; bar < bars; ++bar) Fill(p, x + 2 * bar, 195 - 5 * bar, 2, 4 + 5 * bar, pings[cell]);
    }
    Box(p, 0, 201, 153, 27, {20, 30, 60, 220}, {10, 15, 40, 220}, kGold, 2);
    Fill(p, 156, 201, 13, 27, {15, 22, 50, 220});
    Fill(p, 156, 201, 13, 2, kGold);
    Fill(p, 156, 226, 13, 2, kGold);
    Box(p, 0, 229, 153, 27, {20, 30, 60, 220}, {10, 15, 40, 220}, kGold, 2);
    return p;
}

// The position badges and chat icons (u 111 to 149, 150 to 188 and 189 to 227, v 217 to
// 255): attacker, helper and defender.
Picture Badges() {
    Picture p = Blank(256, 256);
    const struct {
        int x;
        const char* mark;
        Rgba colour;
    } badges[] = {{111, "A", kRedLight}, {150, "H", {80, 200, 110, 255}}, {189, "D", kBlueLight}};
    for (const auto& badge : badges) {
        Disc(p, float(badge.x) + 19.0f, 236.0f, 18.0f, kNavy);
        Disc(p, float(badge.x) + 19.0f, 236.0f, 15.0f, badge.colour);
        CentredText(p, badge.x + 19, 236, 3, badge.mark, kWhite);
    }
    return p;
}

// ---- The in-match panels' picture and its image sets ----

// The banners' texts are literals, which outlive the drawing.
std::function<void(Picture&, int, int)> Banner(Rgba top, Rgba bottom, const char* first, const char* second) {
    return [=](Picture& p, int x, int y) {
        Box(p, x, y, 128, 48, top, bottom, kWhite, 2);
        if (second == nullptr) {
            CentredText(p, x + 64, y + 24, 2, first, kWhite);
        } else {
            CentredText(p, x + 64, y + 14, 2, first, kWhite);
            CentredText(p, x + 64, y + 34, 2, second, kWhite);
        }
    };
}

// The mark is kept by the drawing: the callers' texts may be gone when it draws.
std::function<void(Picture&, int, int)> Icon(Rgba back, const std::string& mark) {
    return [back, mark](Picture& p, int x, int y) {
        Box(p, x, y, 32, 32, back, Mix(back, kBlack, 0.4f), kWhite, 2);
        CentredText(p, x + 16, y + 16, mark.size() > 2 ? 1 : 2, mark.c_str(), kWhite);
    };
}

std::function<void(Picture&, int, int)> Solid(Rgba colour) {
    return [=](Picture& p, int x, int y) { Fill(p, x, y, 8, 8, colour); };
}

std::vector<PanelImage> PanelImages() {
    std::vector<PanelImage> images;
    auto add = [&images](const char* set, const std::string& name, int w, int h,
                         std::function<void(Picture&, int, int)> draw) {
        images.push_back({set, name, w, h, std::move(draw)});
    };
    for (int d = 0; d < 10; ++d) {
        const std::string digit = std::to_string(d);
        auto digits = [d](int w, int h, int t, Rgba c) {
            return [=](Picture& p, int x, int y) {
                Digit(p, x + 2, y + 2, w - 2, h - 2, t, d, kShadow);
                Digit(p, x, y, w - 2, h - 2, t, d, c);
            };
        };
        add("broadcast_04", "numbig_" + digit, 24, 34, digits(24, 34, 5, kGold));
        add("broadcast_04", "numsmall_" + digit, 12, 17, digits(12, 17, 2, kWhite));
        add("broadcast_09", "num_" + digit, 16, 23, digits(16, 23, 3, kGold));
        add("practice_01", digit, 24, 34, digits(24, 34, 5, kWhite));
        add("questsucceed_05", digit, 16, 23, digits(16, 23, 3, kGold));
    }
    const Rgba kGreenTop = {80, 200, 110, 255}, kGreenBottom = {20, 110, 50, 255};
    const Rgba kPurpleTop = {170, 110, 230, 255}, kPurpleBottom = {80, 40, 140, 255};
    add("broadcast_01", "bg_0", 128, 48, Banner(kGold, {170, 110, 20, 255}, "CAREER", "GOALS"));
    add("broadcast_02", "bg_1", 128, 48, Banner(kBlueLight, kBlueDark, "GOALS", nullptr));
    add("broadcast_07", "bg_0", 128, 48, Banner(kRedLight, kRedDark, "HAT", "TRICK!"));
    add("broadcast_05", "bg_0", 128, 48, Banner(kGreenTop, kGreenBottom, "ASSISTS", nullptr));
    add("broadcast_14", "bg_0", 128, 48, Banner(kGold, {170, 110, 20, 255}, "CAREER", "ASSISTS"));
    add("broadcast_10", "bg_0", 128, 48, Banner(kBlueLight, kBlueDark, "PASSES", nullptr));
    add("broadcast_11", "bg_0", 128, 48, Banner(kPurpleTop, kPurpleBottom, "PUSHES", nullptr));
    add("broadcast_12", "bg_0", 128, 48, Banner(kRedLight, kRedDark, "STEALS", nullptr));
    add("broadcast_13", "bg_0", 128, 48, Banner(kGreenTop, kGreenBottom, "ITEMS", nullptr));
    // The shade the option menu lays over the match.
    add("option_01", "shade", 8, 8, Solid({5, 10, 25, 170}));
    add("coop_02", "bg_0", 128, 48, Banner(kBlueLight, kBlueDark, "CO-OP", nullptr));
    add("coop_03", "bg_1", 128, 48, Banner(kGreenTop, kGreenBottom, "GUIDE", nullptr));
    add("coop_04", "bg_2", 128, 48, Banner(kPurpleTop, kPurpleBottom, "HINT", nullptr));
    // The replay bar's settings.
    const struct {
        const char* name;
        const char* mark;
        Rgba back;
    } camcorder[] = {{"camera_mode_v", "V", kBlueDark},     {"camera_mode_h", "H", kBlueDark},
                     {"camera_mode_a", "A", kBlueDark},     {"camera_sky_view", "SKY", kNavy},
                     {"camera_blue_goal", "GB", kBlueDark}, {"camera_red_goal", "GR", kRedDark},
                     {"camera_target_auto", "A", kNavy},    {"camera_target_player", "P", kNavy},
                     {"camera_target_ball", "B", kNavy}};
    for (const auto& icon : camcorder) add("camcorder_01", icon.name, 32, 32, Icon(icon.back, icon.mark));
    // The quest result: grades, price marks, bar colours and the maximum signs.
    for (const char* grade : {"d", "c", "b", "a", "s"}) {
        const char upper[2] = {char(grade[0] - 'a' + 'A'), '\0'};
        add("questsucceed_05", grade, 32, 32, Icon(kPurpleBottom, upper));
    }
    add("questsucceed_05", "star", 24, 24, [](Picture& p, int x, int y) {
        Polygon(p, {{x + 12.0f, y + 1.0f}, {x + 23.0f, y + 20.0f}, {x + 1.0f, y + 20.0f}}, kGold);
        Polygon(p, {{x + 12.0f, y + 23.0f}, {x + 1.0f, y + 6.0f}, {x + 23.0f, y + 6.0f}}, kGold);
    });
    add("questsucceed_05", "coin", 24, 24, [](Picture& p, int x, int y) {
        Disc(p, float(x) + 12.0f, float(y) + 12.0f, 11.0f, {200, 150, 30, 255});
        Disc(p, float(x) + 12.0f, float(y) + 12.0f, 8.0f, kGold);
    });
    const struct {
        const char* colour;
        const char* attribute;
        const char* max;
        Rgba value;
    } attributes[] = {{"red", "heart", "max_a", {230, 60, 60, 255}},
                      {"yellow", "brain", "max_b", {240, 210, 50, 255}},
                      {"green", "leg", "max_c", {70, 200, 90, 255}},
                      {"blue", "foot", "max_d", {70, 130, 240, 255}}};
    for (const auto& a : attributes) {
        add("questsucceed_05", a.colour, 8, 8, Solid(a.value));
        add("questsucceed_05", a.max, 32, 16, [a](Picture& p, int x, int y) {
            Box(p, x, y, 32, 16, a.value, Mix(a.value, kBlack, 0.4f), kWhite);
            CentredText(p, x + 16, y + 8, 1, "MAX", kWhite);
        });
        add("questsucceed_07", std::string(a.attribute) + "_bar", 64, 12, [](Picture& p, int x, int y) {
            Box(p, x, y, 64, 12, {20, 20, 30, 255}, {50, 50, 60, 255}, kWhite);
        });
        char mark[2] = {char(a.attribute[0] - 'a' + 'A'), '\0'};
        add("questsucceed_07", a.attribute, 32, 32, Icon(a.value, mark));
        for (int segment = 0; segment <= 8; ++segment)
            add("questsucceed_07", std::string("reward_") + a.colour + "_bg" + std::to_string(segment), 8, 8,
                Solid(Mix(a.value, kBlack, 0.5f)));
    }
    add("questsucceed_07", "yes", 24, 24, [](Picture& p, int x, int y) {
        Line(p, x + 3.0f, y + 13.0f, x + 9.0f, y + 20.0f, 4.0f, {70, 220, 90, 255});
        Line(p, x + 9.0f, y + 20.0f, x + 21.0f, y + 4.0f, 4.0f, {70, 220, 90, 255});
    });
    add("questsucceed_07", "no", 24, 24, [](Picture& p, int x, int y) {
        Line(p, x + 4.0f, y + 4.0f, x + 20.0f, y + 20.0f, 4.0f, {230, 60, 60, 255});
        Line(p, x + 20.0f, y + 4.0f, x + 4.0f, y + 20.0f, 4.0f, {230, 60, 60, 255});
    });
    return images;
}

// Where each image lies in the picture: rows filled from the left, a row as high as its
// highest image.
struct Placed {
    const PanelImage* image;
    int x, y;
};
constexpr int kPanelPictureWidth = 512;

std::vector<Placed> Pack(const std::vector<PanelImage>& images, int& height) {
    std::vector<Placed> placed;
    int x = 0, y = 0, row = 0;
    for (const PanelImage& image : images) {
        if (x + image.w > kPanelPictureWidth) {
            x = 0;
            y += row + 1;
            row = 0;
        }
        placed.push_back({&image, x, y});
        x += image.w + 1;
        row = std::max(row, image.h);
    }
    height = y + row;
    return placed;
}

Picture PanelPicture(const std::vector<PanelImage>& images) {
    int height = 0;
    const std::vector<Placed> placed = Pack(images, height);
    uint32_t size = 1;
    while (size < uint32_t(height)) size *= 2;
    Picture p = Blank(kPanelPictureWidth, size);
    for (const Placed& at : placed) at.image->draw(p, at.x, at.y);
    return p;
}

// The image sets of the images over their picture (a file of the GUI group).
std::map<std::string, std::string> PanelImageSets(const std::vector<PanelImage>& images,
                                                  const char* picture) {
    int height = 0;
    std::map<std::string, std::string> sets;
    for (const Placed& at : Pack(images, height)) {
        std::string& xml = sets[at.image->set];
        if (xml.empty())
            xml = "<ImageSet Name=\"" + at.image->set + "\" Imagefile=\"" + std::string(picture) +
                  "\" ResourceGroup=\"GUI\" NativeHorzRes=\"800\" NativeVertRes=\"600\">\n";
        xml += "  <Image Name=\"" + at.image->name + "\" XPos=\"" + std::to_string(at.x) + "\" YPos=\"" +
               std::to_string(at.y) + "\" Width=\"" + std::to_string(at.image->w) + "\" Height=\"" +
               std::to_string(at.image->h) + "\"/>\n";
    }
    for (auto& [set, xml] : sets) xml += "</ImageSet>\n";
    return sets;
}

}  // namespace

// (The clock's, the fury's and the camera's tips are the program's own texts.)
std::map<uint32_t, std::string> MatchPanelTexts() {
    return {
        // The match end's notices: a peer gone, kicked or quit, and the replay offer (its
        // count-down follows the text).
        {3300, "Game over after"},
        {3301, "seconds because other player disconnected!"},
        {3302, "You are kicked out and you will go back waiting room!"},
        {3303, "You quit the room."},
        {3910, "Do you want to save the replay? "},
        {3911, "Do you want to quit replay mode?  "},
        {20083, "Use the first item you hold: Ctrl."},
        {20084, "Kick power: hold the kick to charge it."},
        {20085, "Special action 1: Z."},
        {20086, "Special action 2: X."},
        {20087, "Special action 3: C."},
        {20088, "Equip your special actions: Tab."},
        {20092, "Ultra action, at full fury: V."},
        {40000, "Goals to score: %d."},
        {40001, "Goals to get: %d."},
        {40002, "Assists to give: %d."},
        {45002, "Do not despond. Try Again!"},
        // The practice's stop question and the notice of a peer whose input lags.
        {2000, "Do you want to stop practice?"},
        {3710, "Player %s Unavailable!\n"},
        // The practice field's coach: his bubble, his name and his play tips in the chat.
        {2009, ". . ."},
        {2010, "Coach"},
        {2061, "Click on the pitch to run there; hold the button to keep running."},
        {2062, "Right click to shoot where the pointer is; hold it to charge the kick."},
        {2063, "Alt passes to the team-mate you face, or calls for the ball."},
        {2064, "Space tackles the player with the ball."},
        {2065, "Ctrl uses the first item you hold."},
        {2066, "Z, X and C are your special actions; V your ultra action at full fury."},
        {2067, "F1 changes the camera, F2 makes it follow the ball."},
        {2068, "Escape opens the option menu, where you choose mouse or keyboard control."},
        {2069, "Arrow keys run the player under keyboard control."},
        {2070, "Number keys send the short messages to your team."},
        {2071, "Enter opens the chat line."},
        {2072, "F8 turns the shadows on and off."},
        {2073, "Passes between team-mates build a combo."},
        {2074, "Item boxes on the pitch give an item to the first player who runs through."},
        {2075, "Fury grows as you play; a full gauge lets you use the ultra action."},
    };
}

std::map<std::string, Picture> TagPictures() {
    return {{"256psd01_1.png", TagsAndBubbles()}, {"gui_chatting_01.png", Badges()}};
}

std::map<std::string, Picture> HudPictures() {
    return {{"256psd01.png", ClockAndBubble()},        {"256psd02.png", FuryAndIndicators(false)},
            {"new_blue.png", FuryAndIndicators(true)}, {"128psd02.png", FuryFlash()},
            {"256psd03.png", ScorePlates()},           {"KickGauge.png", KickGauge()}};
}

void AddMatchPanelDocuments(std::map<std::string, std::string>& docs) {
    std::string sets, book;
    for (const auto& [set, xml] : PanelImageSets(PanelImages(), kMatchPanelPictureName)) {
        docs["gui/imageset_" + set + ".xml"] = xml;
        sets += "  <ImageSet Name=\"" + set + "\" Filename=\"/gui/imageset_" + set + "\"/>\n";
    }
    // The tutorial book's sets lie over a picture of their own: the GUI state loads them with
    // the book alone and lets them go, picture and all, when the book closes.
    for (const auto& [set, xml] : PanelImageSets(TutorialImages(), kTutorialPictureName)) {
        docs["gui/imageset_" + set + ".xml"] = xml;
        book += "  <ImageSet Name=\"" + set + "\" Filename=\"/gui/imageset_" + set + "\"/>\n";
    }
    // Every mode's scheme names all of them: a set several schemes list is loaded once. Each
    // scheme has the name its mode unloads it by when the match is over (the co-operative
    // match's is the normal one's).
    for (const char* mode : kMatchSchemes) {
        const std::string name = std::string(mode) == "Coop" ? "Game" : mode;
        docs[std::string(kLanguageFolder) + "/gamegui/GUI_" + mode + "_scheme.xml"] =
            "<GUIScheme Name=\"" + name + "_Scheme\">\n" + sets + book + "</GUIScheme>\n";
    }
    docs[std::string(kLanguageFolder) + "/gui/GUI_schemeSP.xml"] =
        "<GUIScheme Name=\"Scheme_gui_sp\">\n" + book + "</GUIScheme>\n";
}

bool AddMatchPanelFiles(FileSet& files, std::string& error) {
    std::vector<std::pair<std::string, Picture>> pictures;
    for (auto& [name, picture] : HudPictures())
        pictures.emplace_back(kHudTextureFolder + name, std::move(picture));
    for (auto& [name, picture] : TagPictures())
        pictures.emplace_back("Resource/gui/" + name, std::move(picture));
    pictures.emplace_back(std::string("Resource/gui/") + kMatchPanelPictureName, PanelPicture(PanelImages()));
    pictures.emplace_back(std::string("Resource/gui/") + kTutorialPictureName,
                          PanelPicture(TutorialImages()));
    for (const auto& [path, picture] : pictures) {
        files[path] = EncodePng(picture);
        if (files[path].empty()) {
            error = path + ": the PNG encoder failed";
            return false;
        }
    }
    return true;
}

}  // namespace demo
