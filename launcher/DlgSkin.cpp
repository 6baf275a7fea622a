#include "launcher/DlgSkin.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t Rgb(int r, int g, int b, int a = 255) {
    return uint32_t(std::clamp(a, 0, 255)) << 24 | uint32_t(std::clamp(r, 0, 255)) << 16 |
           uint32_t(std::clamp(g, 0, 255)) << 8 | uint32_t(std::clamp(b, 0, 255));
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = double((a >> shift) & 0xFF), cb = double((b >> shift) & 0xFF);
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// `colour` laid over the pixel with `coverage` (0 to 1) of it, in straight alpha.
void Over(CDlgBitmap& bitmap, int x, int y, uint32_t colour, double coverage) {
    const uint32_t under = bitmap.GetPixel(x, y);
    const double a = double(colour >> 24) / 255.0 * std::clamp(coverage, 0.0, 1.0);
    const double b = double(under >> 24) / 255.0;
    const double alpha = a + b * (1.0 - a);
    if (alpha <= 0.0) return;
    uint32_t out = uint32_t(std::lround(alpha * 255.0)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const double ca = double((colour >> shift) & 0xFF), cb = double((under >> shift) & 0xFF);
        out |= uint32_t(std::lround((ca * a + cb * b * (1.0 - a)) / alpha)) << shift;
    }
    bitmap.SetPixel(x, y, out);
}

// Rows of `rect` from `top` to `bottom` colour.
void Gradient(CDlgBitmap& bitmap, const CDlgRect& rect, uint32_t top, uint32_t bottom) {
    for (int y = 0; y < rect.m_nHeight; ++y) {
        const double t = rect.m_nHeight > 1 ? double(y) / double(rect.m_nHeight - 1) : 0.0;
        bitmap.Fill({rect.m_nX, rect.m_nY + y, rect.m_nWidth, 1}, Mix(top, bottom, t));
    }
}

// How much of the pixel at (x, y) lies inside a rectangle with rounded corners of `radius`.
double RoundedCoverage(const CDlgRect& rect, double radius, int x, int y) {
    const double px = x + 0.5, py = y + 0.5;
    const double cx = std::clamp(px, rect.m_nX + radius, rect.Right() - radius);
    const double cy = std::clamp(py, rect.m_nY + radius, rect.Bottom() - radius);
    const double distance = std::hypot(px - cx, py - cy);
    return std::clamp(radius + 0.5 - distance, 0.0, 1.0);
}

// A rounded rectangle in a vertical gradient, its edge pixels partly transparent.
void RoundedGradient(CDlgBitmap& bitmap, const CDlgRect& rect, double radius, uint32_t top, uint32_t bottom) {
    for (int y = rect.m_nY; y < rect.Bottom(); ++y) {
        const double t = rect.m_nHeight > 1 ? double(y - rect.m_nY) / double(rect.m_nHeight - 1) : 0.0;
        const uint32_t colour = Mix(top, bottom, t);
        for (int x = rect.m_nX; x < rect.Right(); ++x)
            Over(bitmap, x, y, colour, RoundedCoverage(rect, radius, x, y));
    }
}

void Disc(CDlgBitmap& bitmap, double cx, double cy, double radius, uint32_t colour) {
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y) {
        for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x) {
            const double coverage =
                std::clamp(radius + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy), 0.0, 1.0);
            if (coverage > 0.0) Over(bitmap, x, y, colour, coverage);
        }
    }
}

// A line `width` pixels thick from (x0, y0) to (x1, y1).
void Line(CDlgBitmap& bitmap, double x0, double y0, double x1, double y1, double width, uint32_t colour) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    for (double s = 0.0; s <= length; s += 0.25) {
        const double t = length > 0.0 ? s / length : 0.0;
        Disc(bitmap, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2.0, colour);
    }
}

CDlgBitmap Background() {
    CDlgBitmap top(628, 441);
    Gradient(top, {0, 0, 628, 32}, Rgb(27, 63, 115), Rgb(46, 98, 160));
    top.Fill({0, 32, 628, 2}, Rgb(120, 170, 220));
    Gradient(top, {0, 34, 628, 407}, Rgb(232, 243, 252), Rgb(201, 226, 247));
    // A faint wave across the header, so that the picture is seen to be one.
    for (int x = 0; x < 628; ++x) {
        const int y = 16 + int(std::lround(8.0 * std::sin(x / 60.0)));
        top.Fill({x, y, 1, 2}, Rgb(70, 125, 190));
    }
    return top;
}

CDlgBitmap ProgressSkin() {
    CDlgBitmap skin(64, 24, 0);
    RoundedGradient(skin, {32, 0, 32, 24}, 7.0, Rgb(150, 165, 185), Rgb(150, 165, 185));
    RoundedGradient(skin, {33, 1, 30, 22}, 6.0, Rgb(246, 246, 246), Rgb(214, 218, 224));
    RoundedGradient(skin, {0, 0, 32, 24}, 7.0, Rgb(20, 100, 180), Rgb(20, 100, 180));
    RoundedGradient(skin, {1, 1, 30, 22}, 6.0, Rgb(140, 215, 255), Rgb(30, 125, 210));
    return skin;
}

CDlgBitmap Glint() {
    CDlgBitmap glint(15, 15, 0);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 15; ++x) {
            const double across = 1.0 - std::abs(x - 7.0) / 8.0, down = 1.0 - std::abs(y - 7.0) / 8.0;
            glint.SetPixel(x, y, Rgb(255, 255, 255, int(std::lround(230.0 * across * down))));
        }
    }
    return glint;
}

// Play and Exit: hover, pushed, disabled, normal for each.
CDlgBitmap Buttons() {
    CDlgBitmap strip(1000, 52, 0);
    const uint32_t colours[2][4] = {
        {Rgb(90, 205, 100), Rgb(40, 130, 52), Rgb(168, 172, 178), Rgb(61, 166, 74)},
        {Rgb(240, 135, 95), Rgb(170, 75, 38), Rgb(168, 172, 178), Rgb(217, 103, 58)},
    };
    for (int button = 0; button < 2; ++button) {
        for (int state = 0; state < 4; ++state) {
            const int x = (button * 4 + state) * 125;
            const uint32_t base = colours[button][state];
            RoundedGradient(strip, {x + 2, 2, 121, 48}, 10.0, Mix(base, Rgb(40, 40, 40), 0.5),
                            Mix(base, Rgb(40, 40, 40), 0.5));
            RoundedGradient(strip, {x + 3, 3, 119, 46}, 9.0, Mix(base, Rgb(255, 255, 255), 0.35), base);
        }
    }
    return strip;
}

// Minimise and close: pushed, hover, normal for each.
CDlgBitmap SmallButtons() {
    CDlgBitmap strip(114, 19, 0);
    const uint32_t states[3] = {Rgb(10, 30, 60), Rgb(90, 140, 200), Rgb(40, 80, 130)};
    for (int button = 0; button < 2; ++button) {
        for (int state = 0; state < 3; ++state) {
            const int x = (button * 3 + state) * 19;
            RoundedGradient(strip, {x, 0, 19, 19}, 4.0, Mix(states[state], Rgb(255, 255, 255), 0.2),
                            states[state]);
            const uint32_t white = Rgb(255, 255, 255);
            if (button == 0) {
                Line(strip, x + 5.0, 13.0, x + 14.0, 13.0, 2.0, white);
            } else {
                Line(strip, x + 5.5, 5.5, x + 13.5, 13.5, 2.0, white);
                Line(strip, x + 13.5, 5.5, x + 5.5, 13.5, 2.0, white);
            }
        }
    }
    return strip;
}

// The speed animation: an arrow falling into a tray, a step further in each frame.
CDlgBitmap SpeedFrame(int frame) {
    CDlgBitmap image(20, 20, Rgb(255, 255, 255));
    const uint32_t blue = Rgb(30, 110, 200);
    const double y = 3.0 + 3.0 * frame;
    Line(image, 10.0, y - 2.0, 10.0, y + 6.0, 3.0, blue);
    Line(image, 6.0, y + 3.0, 10.0, y + 7.0, 2.5, blue);
    Line(image, 14.0, y + 3.0, 10.0, y + 7.0, 2.5, blue);
    Line(image, 3.0, 17.0, 17.0, 17.0, 2.0, Rgb(90, 100, 115));
    return image;
}

// The file-count animation: a page filling up, a third more in each frame.
CDlgBitmap FilesFrame(int frame) {
    CDlgBitmap image(20, 20, Rgb(255, 255, 255));
    image.Fill({4, 2, 12, 16}, Rgb(90, 100, 115));
    image.Fill({5, 3, 10, 14}, Rgb(255, 255, 255));
    const int filled = 4 * (frame + 1);
    image.Fill({6, 16 - filled, 8, filled}, Rgb(70, 170, 90));
    return image;
}

CDlgBitmap Verdict(bool met) {
    CDlgBitmap image(18, 18, 0);
    Disc(image, 9.0, 9.0, 8.0, met ? Rgb(50, 160, 70) : Rgb(200, 50, 45));
    const uint32_t white = Rgb(255, 255, 255);
    if (met) {
        Line(image, 5.0, 9.5, 8.0, 12.5, 2.0, white);
        Line(image, 8.0, 12.5, 13.0, 6.0, 2.0, white);
    } else {
        Line(image, 9.0, 4.5, 9.0, 10.5, 2.0, white);
        Disc(image, 9.0, 13.5, 1.2, white);
    }
    return image;
}

}  // namespace

CDlgSkin::CDlgSkin() {
    m_mapBitmaps[BMP_TOP] = Background();
    CDlgBitmap middle(628, 2);
    middle.Fill({0, 0, 628, 2}, Rgb(201, 226, 247));
    m_mapBitmaps[BMP_MIDDLE] = middle;
    CDlgBitmap bottom(628, 8);
    Gradient(bottom, {0, 0, 628, 8}, Rgb(46, 98, 160), Rgb(27, 63, 115));
    m_mapBitmaps[BMP_BOTTOM] = bottom;
    m_mapBitmaps[BMP_PROGRESS] = ProgressSkin();
    m_mapBitmaps[BMP_GLINT] = Glint();
    m_mapBitmaps[BMP_BUTTONS] = Buttons();
    m_mapBitmaps[BMP_SMALL_BUTTONS] = SmallButtons();
    m_mapBitmaps[BMP_SPEED_0] = SpeedFrame(0);
    m_mapBitmaps[BMP_SPEED_1] = SpeedFrame(1);
    m_mapBitmaps[BMP_SPEED_2] = SpeedFrame(2);
    m_mapBitmaps[BMP_FILES_0] = FilesFrame(0);
    m_mapBitmaps[BMP_FILES_1] = FilesFrame(1);
    m_mapBitmaps[BMP_FILES_2] = FilesFrame(2);
    m_mapBitmaps[BMP_VERDICT_MET] = Verdict(true);
    m_mapBitmaps[BMP_VERDICT_NOT_MET] = Verdict(false);
}

const CDlgBitmap& CDlgSkin::Get(int id) const {
    static const CDlgBitmap empty;
    const auto found = m_mapBitmaps.find(id);
    return found == m_mapBitmaps.end() ? empty : found->second;
}
