/*
 * Turns shapes, digits and letters into pixels of a Picture in memory. Each painter ends in Put,
 * the one place that checks bounds and writes bytes; upright boxes, digits and letters get there
 * through Fill, while round shapes, lines and polygons test the centre of each pixel in a
 * surrounding box. The functions keep nothing between calls but what is in the picture, so the
 * order of calls is the order of layers: backgrounds first, details after.
 */
#pragma once

// Drawing in code for the demo pictures: filled and framed boxes, discs, rings, thick lines,
// convex polygons, seven-segment digits of any size and a small 5 x 7 capital font. Points and
// sizes are pixels, rows from the top; what falls outside the picture is dropped. Painting
// replaces the pixels (no blending), so a transparent colour punches a hole.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "demo/DemoData.h"

namespace demo {
namespace paint {

// Mix builds its result by position, so the order of the fields matters there as well as in the
// constants below.
struct Rgba {
    uint8_t r, g, b, a;
};
inline constexpr Rgba kClear = {0, 0, 0, 0};
inline constexpr Rgba kBlack = {0, 0, 0, 255};
inline constexpr Rgba kWhite = {255, 255, 255, 255};

// The width is widened to size_t before multiplying, so the product is not formed in 32 bits where
// size_t is larger. The zero bytes are the same as kClear.
inline Picture Blank(uint32_t width, uint32_t height) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(size_t(width) * height * 4, 0);
    return picture;
}

// Only width and height are checked, so rgba must hold width * height * 4 bytes. In a picture 10
// pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
inline void Put(Picture& p, int x, int y, Rgba c) {
    if (x < 0 || y < 0 || uint32_t(x) >= p.width || uint32_t(y) >= p.height) return;
    uint8_t* px = &p.rgba[(size_t(y) * p.width + size_t(x)) * 4];
    px[0] = c.r;
    px[1] = c.g;
    px[2] = c.b;
    px[3] = c.a;
}

// t runs from 0 (all a) to 1 (all b) and is not clamped here, so callers keep it in that range.
// Alpha is mixed like the colours.
inline Rgba Mix(Rgba a, Rgba b, float t) {
    auto mix = [t](uint8_t x, uint8_t y) {
        // Rounds to the nearest value instead of cutting off: from 10 to 20 at t = 0.25 gives
        // 12.5, stored as 13.
        return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// The far edges x0 + w and y0 + h are left out, and a width or height of zero or less paints
// nothing.
inline void Fill(Picture& p, int x0, int y0, int w, int h, Rgba c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) Put(p, x, y, c);
}

// The bands lie inside the box and overlap at the corners, which does no harm as the colour is the
// same. Keep t no larger than w and h, or a band reaches past the opposite edge.
inline void Frame(Picture& p, int x0, int y0, int w, int h, int t, Rgba c) {
    Fill(p, x0, y0, w, t, c);
    Fill(p, x0, y0 + h - t, w, t, c);
    Fill(p, x0, y0, t, h, c);
    Fill(p, x0 + w - t, y0, t, h, c);
}

// A box shaded from `top` to `bottom` with a frame of `t` pixels.
inline void Box(Picture& p, int x0, int y0, int w, int h, Rgba top, Rgba bottom, Rgba frame, int t = 1) {
    // Dividing by h - 1 makes the first row exactly `top` and the last exactly `bottom`; with h =
    // 5, row 1 is mixed at 0.25. A single row takes `top`, which avoids dividing zero by zero.
    for (int y = 0; y < h; ++y)
        Fill(p, x0, y0 + y, w, 1, Mix(top, bottom, h > 1 ? float(y) / float(h - 1) : 0.0f));
    // The frame comes last because it replaces the shading under it.
    if (t > 0) Frame(p, x0, y0, w, h, t, frame);
}

// A box shaded from `left` to `right`.
inline void HorizontalBox(Picture& p, int x0, int y0, int w, int h, Rgba left, Rgba right) {
    // The same scheme by columns: the end columns get the exact colours, and a single column takes
    // `left`.
    for (int x = 0; x < w; ++x)
        Fill(p, x0 + x, y0, 1, h, Mix(left, right, w > 1 ? float(x) / float(w - 1) : 0.0f));
}

// A whole-number centre lies on the border between pixels: (4, 4) with radius 1 paints the 2 x 2
// block of pixels 3 and 4, while 4.5 centres the disc on pixel 4. The extra pixel round the
// scanned box makes up for int() cutting towards zero.
inline void Disc(Picture& p, float cx, float cy, float radius, Rgba c) {
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
        for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius) Put(p, x, y, c);
        }
}

inline void Ring(Picture& p, float cx, float cy, float outer, float inner, Rgba c) {
    for (int y = int(cy - outer) - 1; y <= int(cy + outer) + 1; ++y)
        for (int x = int(cx - outer) - 1; x <= int(cx + outer) + 1; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy, d = dx * dx + dy * dy;
            // Both edges count as part of the ring, and pixels inside `inner` are left untouched,
            // so whatever was painted there stays.
            if (d <= outer * outer && d >= inner * inner) Put(p, x, y, c);
        }
}

// A line from (x0, y0) to (x1, y1), `width` pixels thick.
inline void Line(Picture& p, float x0, float y0, float x1, float y1, float width, Rgba c) {
    const float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    const int left = int(std::min(x0, x1) - width) - 1, right = int(std::max(x0, x1) + width) + 1;
    const int top = int(std::min(y0, y1) - width) - 1, bottom = int(std::max(y0, y1) + width) + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // t is how far along the line the point nearest this pixel lies. A line of no length
            // keeps t at 0 and becomes a round dot.
            float t = length2 > 0.0f ? ((px - x0) * dx + (py - y0) * dy) / length2 : 0.0f;
            // Clamping measures pixels beyond an end from that end, which rounds the ends off. For
            // a line from (0, 0) to (10, 0) of width 4, the pixel centre (11.5, 0.5) has t = 1.15,
            // cut to 1; its squared distance 2.5 is within 4, so it is painted.
            t = std::clamp(t, 0.0f, 1.0f);
            const float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
            if (ex * ex + ey * ey <= width * width / 4.0f) Put(p, x, y, c);
        }
}

// A position in the plane, not a pixel number: pixel (3, 2) has its centre at (3.5, 2.5).
struct Point {
    float x, y;
};

// A convex polygon, its corners in either order.
inline void Polygon(Picture& p, const std::vector<Point>& corners, Rgba c) {
    // This must come before corners[0] is read, as the list may be empty.
    if (corners.size() < 3) return;
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Point& q : corners) {
        left = std::min(left, q.x), right = std::max(right, q.x);
        top = std::min(top, q.y), bottom = std::max(bottom, q.y);
    }
    for (int y = int(top) - 1; y <= int(bottom) + 1; ++y)
        for (int x = int(left) - 1; x <= int(right) + 1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            bool positive = false, negative = false;
            for (size_t i = 0; i < corners.size(); ++i) {
                const Point& a = corners[i];
                const Point& b = corners[(i + 1) % corners.size()];
                // The sign tells on which side of the edge a to b the pixel centre lies. Inside a
                // convex outline the sign is the same for every edge, whichever way the corners
                // run.
                const float cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
                positive = positive || cross > 0.0f;
                negative = negative || cross < 0.0f;
            }
            // A centre exactly on an edge gives zero, which counts for neither side, so edge
            // pixels are painted.
            if (!(positive && negative)) Put(p, x, y, c);
        }
}

// A digit of seven segments filling a cell of w x h pixels, the segments `t` pixels thick. The
// upright segments run through the corners and the middle, so that the strokes of a digit join:
// a 1 is one bar (with gaps between its halves it read as a colon), a 0 a closed frame.
inline void Digit(Picture& p, int x0, int y0, int w, int h, int t, int digit, Rgba c) {
    // Bit s of a digit's entry switches on segment[s] below, so the bits and the order of the
    // segment rows must change together.
    static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (digit < 0 || digit > 9) return;
    // m is the blank margin round the digit and `middle` the top of the middle bar. For w = 10, h
    // = 16, t = 2 they are 1 and 7: the upper uprights cover rows 1 to 8 and the lower ones 7 to
    // 14, both crossing the middle bar's rows 7 and 8.
    const int m = std::max(1, t / 2), half = h / 2, middle = half - t / 2;
    const struct {
        int x, y, w, h;
    } segment[7] = {{m, m, w - 2 * m, t},
                    {w - m - t, m, t, middle + t - m},
                    {w - m - t, middle, t, h - m - middle},
                    {m, h - m - t, w - 2 * m, t},
                    {m, middle, t, h - m - middle},
                    {m, m, t, middle + t - m},
                    {m, middle, w - 2 * m, t}};
    for (int s = 0; s < 7; ++s)
        if (kSegments[digit] & (1 << s))
            Fill(p, x0 + segment[s].x, y0 + segment[s].y, segment[s].w, segment[s].h, c);
}

// Text in a 5 x 7 font of capitals, digits and a few signs, `scale` pixels a dot, one blank
// column between letters; other characters leave a gap.
inline const char* const* Glyph(char letter) {
    // Static, so the rows returned stay valid after the call. Text reads five columns of each of
    // the seven rows without checking their length.
    static const struct {
        char letter;
        const char* rows[7];
    } kGlyphs[] = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
        {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {'?', {".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."}},
        {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
        {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    };
    // The match is exact, so 'x' is the only small letter found; for a character not in the table
    // the caller gets null and must test for it.
    for (const auto& glyph : kGlyphs)
        if (glyph.letter == letter) return glyph.rows;
    return nullptr;
}

// Each character takes six dots, less the blank column after the last: "AB" at scale 2 is 11 * 2 =
// 22 pixels. Empty text is handled apart, as the formula would give a negative width.
inline int TextWidth(const char* text, int scale) {
    const int n = int(std::strlen(text));
    return n == 0 ? 0 : (6 * n - 1) * scale;
}

inline void Text(Picture& p, int x0, int y0, int scale, const char* text, Rgba c) {
    for (int i = 0; text[i] != '\0'; ++i) {
        const char* const* rows = Glyph(text[i]);
        // Skipping still advances i, so an unknown character takes its six dots, as TextWidth
        // counts it.
        if (rows == nullptr) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[row][col] == '#')
                    Fill(p, x0 + (6 * i + col) * scale, y0 + row * scale, scale, scale, c);
    }
}

// Text centred on (cx, cy).
inline void CentredText(Picture& p, int cx, int cy, int scale, const char* text, Rgba c) {
    // The halves are cut to whole pixels: "AB" at scale 1 is 11 x 7 and starts at (cx - 5, cy -
    // 3), while an even width reaches one pixel further left of cx than right.
    Text(p, cx - TextWidth(text, scale) / 2, cy - 7 * scale / 2, scale, text, c);
}

}  // namespace paint
}  // namespace demo
