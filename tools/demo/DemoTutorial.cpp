// The tutorial book of the demo data: its layout and the pictures of its pages.
//
// The book builds its windows with its own reader, which takes every place as pixels of the
// 800 by 600 screen (fractions of it) from the screen's corner, whatever the window's parent, so
// the places here are the screen's pixels. A dark mask covers the screen (and takes its clicks); on it lies
// the book: the chapters' tabs along its top, the cover with the pages holder, where each page is a window
// that holds its paper, title, picture and lines of text (the book shows and hides a page's
// children, never the page itself), the page corners that blink at its lower corners, the
// turning buttons and the close button along the bottom, and the hint arrows that blink beside
// them. The pictures are drawn here in code, each page's own.

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "demo/DemoLayoutBuilder.h"
#include "demo/DemoMatch.h"
#include "demo/DemoPaint.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

using namespace paint;

// Size of one page picture in its own pixels. AddPage shows it in a window of 256 by 176, exactly
// twice this size, so a change here must be carried into that place or the pictures come out
// stretched.
constexpr int kPictureW = 128, kPictureH = 88;
// Size of one page on the screen. Two pages with a gap of 8 between them give 350 + 8 + 350 = 708,
// the width of the pages holder.
constexpr int kPageW = 350, kPageH = 464;
// The most text lines a page can hold. The last would stand at 232 + 28 * 5 = 372 from the page's
// top and end at 396, still inside the page's 464.
constexpr int kLines = 6;
// The book's corner and the pages' corner on the screen; the book keeps clear of the notices'
// ticker along the screen's top.
constexpr float kBookX = 30, kBookY = 24;
// Must agree with the place TutorialScreen gives the pages holder, which is written there as 16
// and 44 from the book's corner. Here that comes to 46 and 68 on the screen.
constexpr float kPagesX = kBookX + 16, kPagesY = kBookY + 44;

constexpr Rgba kGrass = {60, 150, 70, 255}, kGrassDark = {40, 110, 50, 255};
constexpr Rgba kSky = {120, 180, 240, 255}, kGold = {255, 210, 60, 255};
constexpr Rgba kBlue = {60, 110, 230, 255}, kRed = {220, 60, 50, 255};
constexpr Rgba kInk = {20, 30, 50, 255}, kKey = {235, 235, 240, 255};

// Builds the reference by which a window names its image. The name has to match one that
// TutorialImages adds under the same set; nothing here checks it, so rename both together.
std::string Image(const std::string& name) {
    return std::string("set:") + kTutorialImageSet + " image:" + name;
}

// ---- The pages' pictures ----

typedef void (*Drawing)(Picture&, int, int);

// Paints the full 128 by 88 area, so a drawing calls it first and puts its figures on top; called
// later it would cover them. As in all the drawings, x and y are the picture's upper left corner
// and each place is counted from there.
void Pitch(Picture& p, int x, int y, Rgba grass, Rgba stripe) {
    // Multiplying before dividing gives bands that start at 0, 22, 44 and 66. The height divides
    // evenly by four; one that did not would leave bare rows between the bands or at the bottom.
    for (int band = 0; band < 4; ++band)
        Fill(p, x, y + band * kPictureH / 4, kPictureW, kPictureH / 4, band % 2 == 0 ? grass : stripe);
    Frame(p, x + 4, y + 4, kPictureW - 8, kPictureH - 8, 1, kWhite);
    Fill(p, x + kPictureW / 2, y + 4, 1, kPictureH - 8, kWhite);
    Ring(p, float(x + kPictureW / 2), float(y + kPictureH / 2), 14.0f, 13.0f, kWhite);
}

// The point (x, y) lies in the shirt, not at the feet: the figure reaches from 13 above it, the
// top of the head, to 11 below it, the soles. Keep that much room when placing one near a
// picture's edge.
void Player(Picture& p, int x, int y, Rgba shirt) {
    Disc(p, float(x), float(y) - 9.0f, 4.0f, {240, 200, 170, 255});
    Fill(p, x - 4, y - 5, 9, 9, shirt);
    Fill(p, x - 4, y + 4, 3, 7, kInk);
    Fill(p, x + 2, y + 4, 3, 7, kInk);
}

void Ball(Picture& p, int x, int y, float r) {
    Disc(p, float(x), float(y), r, kWhite);
    Disc(p, float(x), float(y), r * 0.35f, kInk);
}

// The cap is always 20 high, but its width comes from the caller, because the label is centred
// without being measured. A longer word needs a larger w.
void KeyCap(Picture& p, int x, int y, int w, const char* label) {
    Box(p, x, y, w, 20, kKey, {190, 190, 200, 255}, kInk, 1);
    CentredText(p, x + w / 2, y + 10, 1, label, kInk);
}

// A triangle pointing along (ux, uy) from (x, y): its tip `ahead` past the point, its base 10
// wide and `back` behind it.
void Head(Picture& p, float x, float y, float ux, float uy, float ahead, float back, Rgba c) {
    // The base corners lie 5 to each side along (-uy, ux), the direction turned by a quarter. This
    // needs (ux, uy) to have length 1, or the whole head is scaled. Pointing right from (10, 10)
    // with ahead 6 and back 4, the tip is (16, 10) and the base runs from (6, 15) to (6, 5).
    Polygon(p,
            {{x + ux * ahead, y + uy * ahead},
             {x - ux * back - uy * 5.0f, y - uy * back + ux * 5.0f},
             {x - ux * back + uy * 5.0f, y - uy * back - ux * 5.0f}},
            c);
}

// The head's tip reaches 4 past (x1, y1), so the end point given should stop a little short of the
// thing pointed at.
void Arrow(Picture& p, float x0, float y0, float x1, float y1, Rgba c) {
    Line(p, x0, y0, x1, y1, 3.0f, c);
    const float dx = x1 - x0, dy = y1 - y0, length = std::sqrt(dx * dx + dy * dy);
    // Start and end in the same place have no direction, and the division below would be by zero;
    // such an arrow gets no head.
    if (length <= 0.0f) return;
    Head(p, x1, y1, dx / length, dy / length, 4.0f, 6.0f, c);
}

// Takes 12 by 36. The drawings with a goal at the right put it at (110, 26): its middle is then at
// 26 + 18 = 44, half the picture's height, and its right edge at 122, just inside the side line
// that Pitch draws at 123.
void Goal(Picture& p, int x, int y) {
    Frame(p, x, y, 12, 36, 2, kWhite);
    // Net cords at 4, 9, 14, 19, 24 and 29, each 8 wide so that they stay inside the frame's 2
    // pixel posts.
    for (int row = 4; row < 34; row += 5) Fill(p, x + 2, y + row, 8, 1, {220, 220, 220, 255});
}

// Two equal-sided triangles, one pointing up and one down, laid over each other make a six-pointed
// star. The factors 0.87 and 0.5 are the rounded sine and cosine of 60 degrees, which puts all six
// points at about r from the centre.
void Star(Picture& p, float cx, float cy, float r, Rgba c) {
    Polygon(p, {{cx, cy - r}, {cx + r * 0.87f, cy + r * 0.5f}, {cx - r * 0.87f, cy + r * 0.5f}}, c);
    Polygon(p, {{cx, cy + r}, {cx - r * 0.87f, cy - r * 0.5f}, {cx + r * 0.87f, cy - r * 0.5f}}, c);
}

void ItemBox(Picture& p, int x, int y) {
    Box(p, x, y, 22, 18, {255, 210, 70, 255}, {220, 160, 30, 255}, kInk, 1);
    Fill(p, x + 1, y + 7, 20, 4, kRed);
}

// The counterpart of Pitch for pictures that do not play on grass: it too fills the whole picture,
// so it has to come before anything else.
void Sky(Picture& p, int x, int y, Rgba top, Rgba bottom) {
    Box(p, x, y, kPictureW, kPictureH, top, bottom, kInk, 0);
}

void CoverWelcome(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    Goal(p, x + 110, y + 26);
    Ball(p, x + 70, y + 50, 7.0f);
    Player(p, x + 50, y + 46, kBlue);
    Arrow(p, float(x + 78), float(y + 48), float(x + 106), float(y + 42), kGold);
}

void CoverBook(Picture& p, int x, int y) {
    Sky(p, x, y, {40, 60, 110, 255}, {20, 30, 70, 255});
    Box(p, x + 24, y + 18, 40, 54, {250, 245, 230, 255}, {220, 210, 190, 255}, kInk, 1);
    Box(p, x + 64, y + 18, 40, 54, {250, 245, 230, 255}, {220, 210, 190, 255}, kInk, 1);
    // Five rows of print, at 26, 34, 42, 50 and 58, drawn on both pages at once so that the two
    // sides match.
    for (int row = 26; row < 66; row += 8) {
        Fill(p, x + 29, y + row, 30, 2, {150, 150, 160, 255});
        Fill(p, x + 69, y + row, 30, 2, {150, 150, 160, 255});
    }
    Polygon(p,
            {{float(x + 8), float(y + 45)}, {float(x + 18), float(y + 37)}, {float(x + 18), float(y + 53)}},
            kGold);
    Polygon(
        p,
        {{float(x + 120), float(y + 45)}, {float(x + 110), float(y + 37)}, {float(x + 110), float(y + 53)}},
        kGold);
}

void Mouse(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    Box(p, x + 12, y + 20, 30, 46, kKey, {190, 190, 200, 255}, kInk, 1);
    // The left button is picked out in gold. The body's border is 1 wide, so the inside starts at
    // 13: the gold takes 13 to 26, and the dark line between the buttons stands at 27.
    Fill(p, x + 13, y + 21, 14, 16, kGold);
    Fill(p, x + 27, y + 21, 1, 16, kInk);
    Fill(p, x + 13, y + 37, 28, 1, kInk);
    Player(p, x + 70, y + 56, kBlue);
    Arrow(p, float(x + 72), float(y + 50), float(x + 104), float(y + 26), kGold);
    Ring(p, float(x + 108), float(y + 24), 6.0f, 4.5f, kGold);
}

// A key with an arrow on it, pointing by (dx, dy).
void ArrowKey(Picture& p, int x, int y, float dx, float dy) {
    KeyCap(p, x, y, 18, "");
    // The head starts from the middle of the 18 by 20 cap. y grows downward, so (0, -1) points up
    // and (0, 1) points down.
    Head(p, float(x + 9), float(y + 10), dx, dy, 6.0f, 4.0f, kInk);
}

void Keys(Picture& p, int x, int y) {
    Sky(p, x, y, {40, 60, 110, 255}, {20, 30, 70, 255});
    KeyCap(p, x + 24, y + 12, 18, "W");
    KeyCap(p, x + 4, y + 34, 18, "A");
    KeyCap(p, x + 24, y + 34, 18, "S");
    KeyCap(p, x + 44, y + 34, 18, "D");
    // The arrow keys repeat the layout of W A S D, moved 62 to the right. Keys are 20 apart across
    // and 22 down, which leaves 2 pixels between the caps either way.
    ArrowKey(p, x + 86, y + 12, 0.0f, -1.0f);
    ArrowKey(p, x + 66, y + 34, -1.0f, 0.0f);
    ArrowKey(p, x + 86, y + 34, 0.0f, 1.0f);
    ArrowKey(p, x + 106, y + 34, 1.0f, 0.0f);
    KeyCap(p, x + 4, y + 62, 64, "SPACE");
    KeyCap(p, x + 76, y + 62, 40, "ALT");
}

void Pad(Picture& p, int x, int y) {
    Sky(p, x, y, {40, 60, 110, 255}, {20, 30, 70, 255});
    Box(p, x + 18, y + 24, 92, 40, {90, 90, 110, 255}, {50, 50, 70, 255}, kKey, 2);
    Disc(p, float(x + 38), float(y + 44), 9.0f, kInk);
    // The remainder by two sets the middle button 8 lower than its neighbours: the centres are
    // (76, 40), (86, 48) and (96, 40).
    for (int b = 0; b < 3; ++b) Disc(p, float(x + 76 + 10 * b), float(y + 40 + (b % 2) * 8), 4.0f, kGold);
    KeyCap(p, x + 44, y + 66, 40, "F9");
}

void Chat(Picture& p, int x, int y) {
    Sky(p, x, y, {40, 60, 110, 255}, {20, 30, 70, 255});
    Box(p, x + 10, y + 10, 108, 46, {250, 250, 250, 255}, {230, 230, 235, 255}, kInk, 1);
    Text(p, x + 16, y + 18, 1, "HI THERE!", kInk);
    Text(p, x + 16, y + 32, 1, "NICE PASS.", kInk);
    KeyCap(p, x + 10, y + 62, 50, "ENTER");
    KeyCap(p, x + 66, y + 62, 20, "1");
    KeyCap(p, x + 90, y + 62, 20, "9");
}

void Pass(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    Player(p, x + 30, y + 50, kBlue);
    Player(p, x + 96, y + 30, kBlue);
    Ball(p, x + 40, y + 54, 4.0f);
    // A dashed line from (44, 52) to (92, 30), with t as the share of the way. Dashes start a
    // sixth apart and cover 0.09 each, so a little less than half of every step is gap. The last
    // runs from 0.83 to 0.92 and ends near x 88, short of the receiving player.
    for (int dash = 0; dash < 6; ++dash) {
        const float t0 = float(dash) / 6.0f, t1 = t0 + 0.09f;
        Line(p, float(x + 44) + 48.0f * t0, float(y + 52) - 22.0f * t0, float(x + 44) + 48.0f * t1,
             float(y + 52) - 22.0f * t1, 2.0f, kGold);
    }
}

void Shot(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    Goal(p, x + 110, y + 26);
    Player(p, x + 36, y + 46, kBlue);
    Ball(p, x + 46, y + 50, 4.0f);
    Arrow(p, float(x + 52), float(y + 48), float(x + 106), float(y + 30), kWhite);
    Box(p, x + 12, y + 72, 70, 10, {30, 30, 40, 255}, {30, 30, 40, 255}, kWhite, 1);
    // The charged part fills 50 of the 68 pixels inside the bar's border, so the bar looks about
    // three quarters full.
    HorizontalBox(p, x + 13, y + 73, 50, 8, kGold, kRed);
}

void Fury(Picture& p, int x, int y) {
    Sky(p, x, y, {40, 60, 110, 255}, {20, 30, 70, 255});
    Text(p, x + 12, y + 14, 2, "FURY", kWhite);
    // Cells stand 26 apart and are 22 wide. The filling is 2 smaller each way and starts 1 further
    // in, so that the white border stays visible; the fourth cell is left empty to show a bar
    // still growing.
    for (int cell = 0; cell < 4; ++cell) {
        Box(p, x + 12 + 26 * cell, y + 40, 22, 30, {30, 30, 40, 255}, {30, 30, 40, 255}, kWhite, 1);
        if (cell < 3) Box(p, x + 13 + 26 * cell, y + 41, 20, 28, kGold, kRed, kGold, 0);
    }
}

void Ultra(Picture& p, int x, int y) {
    Sky(p, x, y, {60, 20, 30, 255}, {20, 10, 30, 255});
    // The discs go from large to small because each one covers the middle of the one before; in
    // the other order only the largest would be seen. The radii are 40, 34, 28, 22, 16 and 10, and
    // the weight given to Mix rises with them from 0 to 0.75.
    for (float r = 40.0f; r > 4.0f; r -= 6.0f)
        Disc(p, float(x + 64), float(y + 44), r,
             Mix({255, 120, 40, 255}, {255, 240, 150, 255}, 1.0f - r / 40.0f));
    // The cap is 20 by 20, so starting it at (54, 34) puts its middle on the discs' centre, (64,
    // 44).
    KeyCap(p, x + 54, y + 34, 20, "V");
}

void Specials(Picture& p, int x, int y) {
    Sky(p, x, y, {40, 60, 110, 255}, {20, 30, 70, 255});
    const char* const keys[3] = {"Z", "X", "C"};
    for (int k = 0; k < 3; ++k) {
        Box(p, x + 10 + 38 * k, y + 12, 32, 32, {90, 150, 255, 255}, {20, 50, 150, 255}, kWhite, 2);
        // The star, the box and the key below share one middle line for each k: 10 + 16 = 26 for
        // the box and 16 + 10 = 26 for the key, both moved on by 38.
        Star(p, float(x + 26 + 38 * k), float(y + 28), 9.0f, kGold);
        KeyCap(p, x + 16 + 38 * k, y + 54, 20, keys[k]);
    }
}

void Equip(Picture& p, int x, int y) {
    Sky(p, x, y, {40, 60, 110, 255}, {20, 30, 70, 255});
    Box(p, x + 10, y + 8, 108, 50, {25, 40, 80, 255}, {15, 25, 60, 255}, kWhite, 1);
    for (int cell = 0; cell < 6; ++cell)
        Box(p, x + 16 + 17 * cell, y + 16, 14, 14, {90, 150, 255, 255}, {20, 50, 150, 255}, kWhite, 1);
    Arrow(p, float(x + 40), float(y + 34), float(x + 40), float(y + 66), kGold);
    KeyCap(p, x + 74, y + 62, 40, "TAB");
}

void Tackle(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    Player(p, x + 54, y + 44, kBlue);
    Player(p, x + 76, y + 46, kRed);
    Ball(p, x + 68, y + 56, 4.0f);
    Star(p, float(x + 66), float(y + 30), 8.0f, kGold);
}

void Keeper(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    Goal(p, x + 110, y + 26);
    Player(p, x + 104, y + 44, {240, 200, 40, 255});
    Ball(p, x + 60, y + 40, 4.0f);
    Arrow(p, float(x + 66), float(y + 38), float(x + 110), float(y + 30), kWhite);
}

void Items(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    ItemBox(p, x + 80, y + 40);
    Player(p, x + 40, y + 48, kBlue);
    Arrow(p, float(x + 48), float(y + 46), float(x + 76), float(y + 48), kGold);
}

void UseItem(Picture& p, int x, int y) {
    Sky(p, x, y, {40, 60, 110, 255}, {20, 30, 70, 255});
    for (int cell = 0; cell < 3; ++cell) {
        Box(p, x + 14 + 36 * cell, y + 12, 30, 30, {30, 50, 40, 255}, {20, 35, 30, 255}, kWhite, 1);
        // Only the first cell holds an item, as the page's text says that the first one held is
        // used. The box is 22 by 18 in a cell of 30 by 30, so margins of 4 and 6 centre it.
        if (cell == 0) ItemBox(p, x + 18, y + 18);
    }
    KeyCap(p, x + 14, y + 56, 40, "CTRL");
    KeyCap(p, x + 64, y + 56, 20, "R");
}

void Stars(Picture& p, int x, int y) {
    Sky(p, x, y, {40, 60, 110, 255}, {20, 30, 70, 255});
    // Two stars are won and the third is still dark; the bar below shows the progress toward it.
    for (int s = 0; s < 3; ++s) Star(p, float(x + 30 + 34 * s), float(y + 34), 13.0f, s < 2 ? kGold : kInk);
    Box(p, x + 14, y + 62, 100, 10, {30, 30, 40, 255}, {30, 30, 40, 255}, kWhite, 1);
    Fill(p, x + 15, y + 63, 62, 8, kGold);
}

void Coach(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    Player(p, x + 40, y + 46, {240, 240, 240, 255});
    Player(p, x + 84, y + 46, kBlue);
    Star(p, float(x + 62), float(y + 26), 9.0f, kGold);
}

void Folk(Picture& p, int x, int y) {
    Sky(p, x, y, kSky, {200, 230, 255, 255});
    Fill(p, x, y + 60, kPictureW, 28, kGrass);
    const Rgba shirts[4] = {kRed, kGold, {150, 80, 200, 255}, {240, 140, 40, 255}};
    // Every second figure stands 6 lower, so the row looks like a loose group and not a line.
    for (int n = 0; n < 4; ++n) Player(p, x + 22 + 28 * n, y + 58 + (n % 2) * 6, shirts[n]);
}

void Robots(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    Player(p, x + 36, y + 40, kBlue);
    Player(p, x + 52, y + 60, kBlue);
    Player(p, x + 84, y + 40, kRed);
    Player(p, x + 96, y + 60, kRed);
    Ball(p, x + 66, y + 48, 4.0f);
}

void Camera(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    Box(p, x + 10, y + 10, 34, 22, {60, 60, 70, 255}, {30, 30, 40, 255}, kWhite, 1);
    Disc(p, float(x + 27), float(y + 21), 6.0f, kSky);
    // The field of view, from the camera's right side out onto the pitch. Its alpha of 120 lets
    // the grass show through, and the player is drawn after it so that he is not paled by it.
    Polygon(p,
            {{float(x + 44), float(y + 21)}, {float(x + 110), float(y + 50)}, {float(x + 80), float(y + 76)}},
            {255, 255, 255, 120});
    Player(p, x + 88, y + 56, kBlue);
}

void ViewMark(Picture& p, int x, int y) {
    Sky(p, x, y, {40, 60, 110, 255}, {20, 30, 70, 255});
    const char* const marks[3] = {"P", "B", "G"};
    for (int m = 0; m < 3; ++m) {
        Disc(p, float(x + 28 + 36 * m), float(y + 44), 14.0f, {15, 25, 60, 255});
        Ring(p, float(x + 28 + 36 * m), float(y + 44), 14.0f, 11.0f, kGold);
        CentredText(p, x + 28 + 36 * m, y + 44, 2, marks[m], kGold);
    }
}

void Grounds(Picture& p, int x, int y) {
    // Four small grounds in two columns and two rows: q % 2 picks the column and q / 2 the row, so
    // q = 3 lands at (64, 44).
    for (int q = 0; q < 4; ++q) {
        const Rgba grass[4] = {kGrass, {70, 140, 90, 255}, {200, 170, 110, 255}, {90, 160, 60, 255}};
        // Each tile is one pixel smaller than its 64 by 44 cell, which leaves thin unpainted lines
        // between the tiles. No background is drawn under them, so those lines keep whatever the
        // picture held; the ones along the outer edge fall under the gold frame added in
        // TutorialImages.
        Fill(p, x + (q % 2) * 64, y + (q / 2) * 44, 63, 43, grass[q]);
        Frame(p, x + (q % 2) * 64 + 4, y + (q / 2) * 44 + 4, 55, 35, 1, kWhite);
    }
}

void DemoPitch(Picture& p, int x, int y) {
    Sky(p, x, y, kSky, {200, 230, 255, 255});
    Fill(p, x, y + 44, kPictureW, 44, kGrass);
    Fill(p, x, y + 44, kPictureW, 2, kWhite);
    // The goal is 12 wide, so 58 centres it on the picture's middle at 64.
    Goal(p, x + 58, y + 30);
}

void River(Picture& p, int x, int y) {
    Pitch(p, x, y, kGrass, kGrassDark);
    // The water covers the lowest 16 rows, together with the pitch's bottom line, so it must
    // follow Pitch.
    Fill(p, x, y + 72, kPictureW, 16, {50, 110, 200, 255});
    for (int wave = 0; wave < 6; ++wave) Fill(p, x + 8 + 20 * wave, y + 78, 10, 2, {200, 230, 255, 255});
}

void Temple(Picture& p, int x, int y) {
    Sky(p, x, y, {250, 190, 120, 255}, {240, 230, 200, 255});
    Polygon(p,
            {{float(x + 24), float(y + 30)}, {float(x + 104), float(y + 30)}, {float(x + 64), float(y + 8)}},
            {160, 40, 30, 255});
    Fill(p, x + 34, y + 30, 60, 30, {200, 70, 50, 255});
    Fill(p, x + 58, y + 42, 12, 18, kInk);
    Fill(p, x, y + 60, kPictureW, 28, {180, 160, 120, 255});
}

void Beach(Picture& p, int x, int y) {
    Sky(p, x, y, kSky, {210, 235, 255, 255});
    Fill(p, x, y + 40, kPictureW, 14, {40, 120, 210, 255});
    Fill(p, x, y + 54, kPictureW, 34, {235, 210, 150, 255});
    Disc(p, float(x + 104), float(y + 16), 9.0f, kGold);
    Ball(p, x + 50, y + 70, 5.0f);
}

void Training(Picture& p, int x, int y) {
    Pitch(p, x, y, {90, 160, 60, 255}, {70, 130, 50, 255});
    // Cones 22 apart from x 20 to 108, in turn at heights 30 and 54, make the zigzag of a
    // dribbling course.
    for (int cone = 0; cone < 5; ++cone) {
        const float cx = float(x + 20 + 22 * cone), cy = float(y + 30 + (cone % 2) * 24);
        Polygon(p, {{cx - 4.0f, cy + 6.0f}, {cx + 4.0f, cy + 6.0f}, {cx, cy - 6.0f}}, {250, 130, 30, 255});
    }
    Player(p, x + 16, y + 60, kBlue);
}

// ---- The pages ----

struct Page {
    // The end of the page's window name. AddPage puts "gui_tutorial_" before it and builds the
    // names of the children from the result, so "fury01_left" gives
    // "gui_tutorial_fury01_left_title" and so on. The side in the name is not read here: the
    // page's position in kPages decides it.
    const char* window;
    const char* title;
    // Draws the picture into an area of kPictureW by kPictureH. It is called through the image
    // entry that TutorialImages makes, not while the layout is built.
    Drawing picture;
    // Entries left out are null, and the first null ends the text. A page may also use all kLines
    // entries, in which case there is no null at the end.
    const char* lines[kLines];
};

// Pages 4 and 5 (the second spread of the controls) are never turned to nor opened by a tab;
// they are written all the same.
const Page kPages[] = {
    {"cover01_left",
     "Vant football",
     CoverWelcome,
     {"Welcome to the pitch!", "This book shows how to play:", "running, passing and shooting,",
      "the fury, the special actions,", "the items and the grounds."}},
    {"cover01_right",
     "Using the book",
     CoverBook,
     {"Next and Back turn the pages;", "so do the left and right arrow keys.",
      "The tabs on top open a chapter.", "Close, or Esc, puts the book away."}},
    {"control01_left",
     "Mouse control",
     Mouse,
     {"Left click the pitch: run there.", "Hold the left button: keep running.",
      "Right button: hold it to charge a shot,", "let it go to shoot at the pointer.",
      "Space: kick the ball or tackle."}},
    {"control01_right",
     "Keyboard control",
     Keys,
     {"Arrow keys, or W A S D: run.", "Space: kick the ball or tackle.", "Alt: pass to a team mate, or call",
      "for the ball when you have none.", "Options > Controls picks your way."}},
    {"control02_left",
     "Game pad",
     Pad,
     {"F9 swaps to a game pad", "and back again.", "The stick runs; the buttons kick,",
      "pass and use actions."}},
    {"control02_right",
     "Shooting",
     Shot,
     {"Hold the kick to fill the power bar,", "let it go to shoot.", "The fuller the bar, the harder",
      "the shot: aim for a corner!"}},
    {"control03_left",
     "Passing and shooting",
     Pass,
     {"Alt passes to the team mate you face,", "or calls for the ball without it.",
      "Hold the kick to fill the power bar", "and let it go to shoot: the fuller",
      "the bar, the harder the shot."}},
    {"control03_right",
     "Chat",
     Chat,
     {"Enter opens the chat line;", "type, and Enter sends the line.", "Esc closes it again.",
      "Keys 1 to 9 send a short message", "(Options > Short messages)."}},
    {"fury01_left",
     "The fury bar",
     Fury,
     {"Fury grows while you play:", "tackles, passes and goals fill", "the bar at the lower right."}},
    {"fury01_right",
     "Ultra action",
     Ultra,
     {"Once the bar is full, press V", "for your ultra action.", "It empties the bar again."}},
    {"action01_left",
     "Special actions",
     Specials,
     {"Z, X and C use the three special", "actions of your bar.", "Each needs a moment to recharge."}},
    {"action01_right",
     "Equipping them",
     Equip,
     {"Tab opens the special action window:", "drag an action onto a slot", "and press OK."}},
    {"action02_left",
     "Tackles",
     Tackle,
     {"Space near a rival who has the", "ball tries to win it from him.", "Time it well: a miss leaves",
      "you behind."}},
    {"action02_right",
     "Keepers",
     Keeper,
     {"Each goal has its keeper, who", "catches, punches or misses.", "Shots into the corners beat",
      "keepers best."}},
    {"item01_left",
     "Item boxes",
     Items,
     {"Boxes drop onto the pitch:", "run into one to take its item.", "You carry up to three items."}},
    {"item01_right",
     "Using items",
     UseItem,
     {"Ctrl, or the Use item button,", "uses the first item you hold.",
      "In a practice, R fills your items."}},
    {"sp01_left",
     "Star points",
     Stars,
     {"Every match earns star points.", "The stars at the top fill as", "they grow: 30000 points a star."}},
    {"sp01_right",
     "New skills",
     Coach,
     {"The action coach teaches new", "special actions; the skill screen", "puts them into your bar."}},
    {"npc01_left",
     "Ground characters",
     Folk,
     {"Some grounds have people of", "their own: they walk about and", "may stand in your way."}},
    {"npc01_right",
     "Computer players",
     Robots,
     {"In co-op rooms computer players", "play beside you and against you;", "the room says how many."}},
    {"camera01_left",
     "The camera",
     Camera,
     {"The camera follows you and the", "ball by itself.", "F5 switches the cartoon look."}},
    {"camera01_right",
     "The view mark",
     ViewMark,
     {"The mark at the lower right shows", "what the camera follows:", "you, the ball or a goal."}},
    {"ground01_left",
     "Grounds",
     Grounds,
     {"A room plays on the ground", "its owner picks in the room.", "Each ground looks its own way."}},
    {"ground01_right",
     "Demo Pitch",
     DemoPitch,
     {"A plain pitch under a blue sky:", "the place to learn the game."}},
    {"ground02_left", "Han River", River, {"A pitch beside the river.", "Keep the ball out of the water!"}},
    {"ground02_right", "Shaolin Temple", Temple, {"A court before the temple", "gates."}},
    {"ground03_left", "Mexico Beach", Beach, {"Sand under your feet and the", "sea beside the pitch."}},
    {"ground03_right", "Training Ground", Training, {"Where a practice is played:", "try every move here."}},
};

// Window name and caption of each tab, in order from left to right. The caption's length also sets
// the tab's width, so changing one word moves the other tabs.
constexpr const char* kTabs[8][2] = {
    {"tutorial_label_control", "Controls"}, {"tutorial_label_fury", "Fury"},
    {"tutorial_label_action", "Actions"},   {"tutorial_label_item", "Items"},
    {"tutorial_label_sp", "Stars"},         {"tutorial_label_npc", "Characters"},
    {"tutorial_label_camera", "Camera"},    {"tutorial_label_ground", "Grounds"}};

// Adds one page with its children, all named after the page's window. The index matters twice: its
// parity chooses the side, and its number chooses the picture. Pages must therefore be put in or
// taken out of kPages in pairs, or all the later ones change sides.
void AddPage(Layout& l, const Page& page, int index) {
    const bool left = index % 2 == 0;
    const std::string window = std::string("gui_tutorial_") + page.window;
    // The right page starts one page width and the gap of 8 further on: 350 + 8 = 358.
    const float x = kPagesX + (left ? 0.0f : 358.0f), y = kPagesY;
    l.Add(window, kPlainWindowType, "gui_tutorial_book_pages", Pixels(x, y, kPageW, kPageH));
    const std::string paper = window + "_paper";
    l.Add(paper, kPictureType, window, Pixels(x, y, kPageW, kPageH));
    l.s.images[paper] = Image(left ? "paper_left" : "paper_right");
    // The papers lie over most of the cover, so they bind the same two handlers as the cover does;
    // otherwise the pointer would be noticed only on the rim around the pages.
    l.Bind(paper, "MouseEnter", "OnMouseEnter");
    l.Bind(paper, "MouseLeave", "OnMouseLeave");
    l.Add(window + "_title", kLabelType, window, Pixels(x + 10, y + 8, 330, 26));
    l.s.captions[window + "_title"] = page.title;
    // Centred across the page: (350 - 256) / 2 = 47. It ends at 40 + 176 = 216, which leaves 16
    // above the first line of text.
    l.Add(window + "_picture", kPictureType, window, Pixels(x + 47, y + 40, 256, 176));
    char picture[16];
    // The same pattern and the same count from zero as in TutorialImages. The two must stay alike,
    // or a page refers to another page's picture or to none.
    std::snprintf(picture, sizeof picture, "page%02d", index);
    l.s.images[window + "_picture"] = Image(picture);
    // The bound is tested before the entry is read, so a page with all its lines filled does not
    // read past the array.
    for (int n = 0; n < kLines && page.lines[n] != nullptr; ++n) {
        const std::string line = window + "_line" + std::to_string(n);
        l.Add(line, kLabelType, window, Pixels(x + 10, y + 232.0f + 28.0f * float(n), 330, 24));
        l.s.captions[line] = page.lines[n];
    }
}

// A place given from the book's corner.
std::string InBook(float x, float y, float w, float h) {
    // For example, (16, 44) from the book's corner becomes (46, 68) on the screen. Moving the book
    // takes only a change of kBookX and kBookY, since the pages' corner is derived from them too.
    return Pixels(kBookX + x, kBookY + y, w, h);
}

// A picture window bound to a turning handler.
void Turner(Layout& l, const std::string& name, const std::string& place, const char* image,
            const char* handler) {
    // A plain picture window, made clickable by the binding below. The page corners and the hint
    // arrows are both made this way, so a click on any of them turns the page just as the buttons
    // do.
    l.Add(name, kPictureType, "gui_tutorial_book", place);
    l.s.images[name] = Image(image);
    l.Bind(name, "MouseClick", handler);
}

}  // namespace

// Builds the whole window tree from the outside in: mask, book, cover, tabs, pages, then the parts
// for turning and closing. The names given here tie it to the book's handlers and to the images of
// TutorialImages.
ScreenEntry TutorialScreen() {
    Layout l("game_tutorial");
    l.Add("tutorial_bg_mask", kPictureType, "", Pixels(0, 0, 800, 600));
    l.s.images["tutorial_bg_mask"] = Image("mask");
    l.Add("gui_tutorial_book", kPlainWindowType, "tutorial_bg_mask", InBook(0, 0, 740, 574));
    l.Add("gui_tutorial_book_cover", kPictureType, "gui_tutorial_book", InBook(0, 30, 740, 492));
    l.s.images["gui_tutorial_book_cover"] = Image("cover");
    l.Bind("gui_tutorial_book_cover", "MouseEnter", "OnMouseEnter");
    l.Bind("gui_tutorial_book_cover", "MouseLeave", "OnMouseLeave");
    // The bookmarks share the book's top edge (24 to 716) by the length of their words, each
    // with room to spare on both sides of its word.
    float letters = 0.0f;
    // First pass: the total must be known before any tab can get its share. The 3 added to each
    // word is its spare room, counted in letters; for the present captions the total comes to 76.
    for (const auto& tab : kTabs) letters += float(std::strlen(tab[1]) + 3);
    float at = 24.0f;
    for (const auto& tab : kTabs) {
        // The tab's share of the 692 pixels between 24 and 716. "Controls" counts 8 + 3 = 11 of 76
        // and gets about 100, "Fury" counts 7 and gets about 64. The shares add up to 692, so the
        // row fits whatever the captions are.
        const float width = 692.0f * float(std::strlen(tab[1]) + 3) / letters;
        l.Button(tab[0], "gui_tutorial_book", "OnBookMarkClick");
        // The tab is drawn 3 narrower than its share, while the next one starts after the full
        // share; that makes the gap between neighbours.
        l.s.places[tab[0]] = InBook(at, 2, width - 3.0f, 28);
        l.s.captions[tab[0]] = tab[1];
        at += width;
    }
    l.Add("gui_tutorial_book_pages", kPlainWindowType, "gui_tutorial_book", InBook(16, 44, 708, kPageH));
    int index = 0;
    // The counter follows the order of kPages, as the one in TutorialImages does; skipping a page
    // in one place alone would shift the pictures.
    for (const Page& page : kPages) AddPage(l, page, index++);
    // The corners (two phases each) at the pages' lower outer corners, the hint arrows beside
    // the turning buttons, the corners and the pages' outer edges.
    Turner(l, "tutorial_pageleft_nor01", InBook(16, 468, 40, 40), "corner_left1", "OnPrevClick");
    Turner(l, "tutorial_pageleft_nor02", InBook(16, 468, 40, 40), "corner_left2", "OnPrevClick");
    Turner(l, "tutorial_pageright_nor01", InBook(684, 468, 40, 40), "corner_right1", "OnNextClick");
    Turner(l, "tutorial_pageright_nor02", InBook(684, 468, 40, 40), "corner_right2", "OnNextClick");
    // Back's arrows beside its button, its corner and the left page's edge; Next's mirrored.
    const float arrows[3][4] = {{150, 541, 36, 30}, {58, 472, 36, 30}, {0, 256, 30, 36}};
    for (int n = 0; n < 3; ++n) {
        const float* a = arrows[n];
        Turner(l, N("tutorial_back%d", n), InBook(a[0], a[1], a[2], a[3]), "arrow_left", "OnPrevClick");
        // Mirrored across the book's width of 740: the arrow at 150 with width 36 gives 740 - 150
        // - 36 = 554. It ends at 590, again 4 from the Next button at 594.
        Turner(l, N("tutorial_next%d", n), InBook(740.0f - a[0] - a[2], a[1], a[2], a[3]), "arrow_right",
               "OnNextClick");
    }
    // x is counted from the book's corner, and each button is 130 wide. Back starts at 16 and Next
    // ends at 724, both in line with the pages' outer edges; 305 + 65 = 370 puts Close in the
    // book's middle.
    const struct {
        const char* name;
        float x;
        const char* caption;
        const char* handler;
    } buttons[] = {{"tutorial_back_button", 16, "< Back", "OnPrevClick"},
                   {"tutorial_close", 305, "Close (Esc)", "OnCloseClick"},
                   {"tutorial_next_button", 594, "Next >", "OnNextClick"}};
    for (const auto& button : buttons) {
        l.Button(button.name, "gui_tutorial_book", button.handler);
        l.s.places[button.name] = InBook(button.x, 540, 130, 32);
        l.s.captions[button.name] = button.caption;
    }
    // These are all the handler names bound above, each once, including those bound through
    // AddPage and Turner.
    l.Handlers(
        {"OnBookMarkClick", "OnCloseClick", "OnPrevClick", "OnNextClick", "OnMouseEnter", "OnMouseLeave"});
    l.s.folder = "gamegui/Practise";
    return l.Finish();
}

// Lists the images the screen refers to, each with its size and the function that draws it. The
// functions are stored and not called here, so whatever they capture must outlive this call.
std::vector<PanelImage> TutorialImages() {
    std::vector<PanelImage> images;
    auto add = [&images](const std::string& name, int w, int h,
                         std::function<void(Picture&, int, int)> draw) {
        images.push_back({kTutorialImageSet, name, w, h, std::move(draw)});
    };
    // One flat colour, so it can be stretched from 8 by 8 over the whole screen without showing
    // it. The alpha of 190 out of 255 darkens what lies behind but does not hide it.
    add("mask", 8, 8, [](Picture& p, int x, int y) { Fill(p, x, y, 8, 8, {5, 10, 25, 190}); });
    add("cover", 64, 64, [](Picture& p, int x, int y) {
        Box(p, x, y, 64, 64, {120, 70, 35, 255}, {80, 45, 20, 255}, {60, 30, 10, 255}, 1);
    });
    // The paper darkens toward the spine.
    add("paper_left", 64, 64, [](Picture& p, int x, int y) {
        HorizontalBox(p, x, y, 64, 64, {30, 55, 95, 255}, {15, 30, 60, 255});
    });
    add("paper_right", 64, 64, [](Picture& p, int x, int y) {
        HorizontalBox(p, x, y, 64, 64, {15, 30, 60, 255}, {30, 55, 95, 255});
    });
    // The page corners, turned up a little (1) and further (2).
    for (int side = 0; side < 2; ++side)
        for (int phase = 1; phase <= 2; ++phase) {
            // Gives corner_left1, corner_left2, corner_right1 and corner_right2, the names
            // TutorialScreen passes to Turner. Side and phase are captured by value because the
            // loops are over by the time the image is drawn.
            add(std::string(side == 0 ? "corner_left" : "corner_right") + std::to_string(phase), 32, 32,
                [side, phase](Picture& p, int x, int y) {
                    const float fold = phase == 1 ? 18.0f : 28.0f;
                    // ox is the page's outer edge and dir points from it toward the spine, so one
                    // set of formulas draws both sides.
                    const float ox = side == 0 ? float(x) : float(x + 32), dir = side == 0 ? 1.0f : -1.0f;
                    const float oy = float(y + 32);
                    // The flap is the page's corner folded over the crease. On the left in phase 1
                    // the crease runs from (0, 14) to (18, 32), and the corner (0, 32) comes to
                    // lie at (18, 14). The triangle outside the crease is left unpainted.
                    Polygon(p, {{ox, oy - fold}, {ox + dir * fold, oy}, {ox + dir * fold, oy - fold}},
                            {250, 240, 210, 255});
                    Line(p, ox, oy - fold, ox + dir * fold, oy, 2.0f, kGold);
                });
        }
    for (int side = 0; side < 2; ++side)
        add(side == 0 ? "arrow_left" : "arrow_right", 32, 32, [side](Picture& p, int x, int y) {
            // The right arrow is the left one with tip and back exchanged: 2 and 30 become 30 and
            // 2.
            const float tip = side == 0 ? float(x + 2) : float(x + 30),
                        back = side == 0 ? float(x + 30) : float(x + 2);
            Polygon(p, {{tip, float(y + 16)}, {back, float(y + 2)}, {back, float(y + 30)}}, kGold);
            // A lighter triangle inside the gold one, with its tip drawn in by 5 toward the back.
            // The two share the back edge, so gold remains along the slanted sides and at both
            // ends of the back.
            Polygon(p,
                    {{tip + (side == 0 ? 5.0f : -5.0f), float(y + 16)},
                     {back, float(y + 7)},
                     {back, float(y + 25)}},
                    {255, 240, 150, 255});
        });
    int index = 0;
    for (const Page& page : kPages) {
        char name[16];
        std::snprintf(name, sizeof name, "page%02d", index++);
        // Capturing by reference holds because page refers to an element of kPages, which lives as
        // long as the program. If the loop made a copy of each page, the stored function would be
        // left with a dead reference.
        add(name, kPictureW, kPictureH, [&page](Picture& p, int x, int y) {
            page.picture(p, x, y);
            // Drawn last so that it lies over the page's drawing and gives every picture the same
            // clean edge.
            Frame(p, x, y, kPictureW, kPictureH, 2, kGold);
        });
    }
    return images;
}

}  // namespace demo
