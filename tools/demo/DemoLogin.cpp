// The login window's pictures: its background (a pitch under a title band, with the labels of
// the controls drawn in, since the window draws none of its own over a background) and the
// three strips of button images. All drawn with integer arithmetic and a small built-in
// letter set, so the bytes never depend on a font file or on floating point.

#include <cstring>

#include "demo/DemoData.h"

namespace demo {

namespace {

struct Rgb {
    int r, g, b;
};

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kShadow = {8, 32, 16};

class Canvas {
public:
    Canvas(int width, int height) : m_nWidth(width), m_nHeight(height), m_Pixels(size_t(width) * height) {}

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    Rgb At(int x, int y) const { return m_Pixels[size_t(y) * size_t(m_nWidth) + size_t(x)]; }
    void Put(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
        m_Pixels[size_t(y) * size_t(m_nWidth) + size_t(x)] = c;
    }
    // `c` over what is there, `alpha` of 256.
    void Mix(int x, int y, Rgb c, int alpha) {
        if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
        Rgb& p = m_Pixels[size_t(y) * size_t(m_nWidth) + size_t(x)];
        p = {(c.r * alpha + p.r * (256 - alpha)) >> 8, (c.g * alpha + p.g * (256 - alpha)) >> 8,
             (c.b * alpha + p.b * (256 - alpha)) >> 8};
    }
    void Fill(int x0, int y0, int w, int h, Rgb c, int alpha = 256) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Mix(x, y, c, alpha);
    }
    void Frame(int x0, int y0, int w, int h, Rgb c, int alpha = 256) {
        Fill(x0, y0, w, 1, c, alpha);
        Fill(x0, y0 + h - 1, w, 1, c, alpha);
        Fill(x0, y0 + 1, 1, h - 2, c, alpha);
        Fill(x0 + w - 1, y0 + 1, 1, h - 2, c, alpha);
    }
    // A vertical shade from `top` to `bottom` over the rows of the box.
    void Shade(int x0, int y0, int w, int h, Rgb top, Rgb bottom) {
        for (int y = 0; y < h; ++y) {
            const int d = h > 1 ? h - 1 : 1;
            const Rgb c = {top.r + (bottom.r - top.r) * y / d, top.g + (bottom.g - top.g) * y / d,
                           top.b + (bottom.b - top.b) * y / d};
            Fill(x0, y0 + y, w, 1, c);
        }
    }
    // The part of `source` at (sx, sy) copied to (x, y).
    void Copy(const Canvas& source, int sx, int sy, int x0, int y0, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (sx + x < source.Width() && sy + y < source.Height())
                    Put(x0 + x, y0 + y, source.At(sx + x, sy + y));
    }

    Picture ToPicture() const {
        Picture picture;
        picture.width = uint32_t(m_nWidth);
        picture.height = uint32_t(m_nHeight);
        picture.rgba.reserve(m_Pixels.size() * 4);
        for (const Rgb& p : m_Pixels) {
            picture.rgba.push_back(uint8_t(p.r));
            picture.rgba.push_back(uint8_t(p.g));
            picture.rgba.push_back(uint8_t(p.b));
            picture.rgba.push_back(255);
        }
        return picture;
    }

private:
    int m_nWidth, m_nHeight;
    std::vector<Rgb> m_Pixels;
};

// Capital letters of 5 x 7 cells, rows from the top, the leftmost column in bit 4.
struct Glyph {
    char letter;
    uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
};

const Glyph* FindGlyph(char letter) {
    for (const Glyph& g : kGlyphs)
        if (g.letter == letter) return &g;
    return nullptr;  // a blank cell, as for the space
}

// Letters advance by 6 cells of `scale` pixels.
int TextWidth(const char* text, int scale) {
    const int n = int(std::strlen(text));
    return n > 0 ? (n * 6 - 1) * scale : 0;
}

void Text(Canvas& canvas, int x, int y, const char* text, int scale, Rgb colour, bool shadow = true) {
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        const int offset = pass == 0 ? 1 : 0;
        int cx = x;
        for (const char* p = text; *p; ++p, cx += 6 * scale) {
            const Glyph* g = FindGlyph(*p);
            if (!g) continue;
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (g->rows[row] & (0x10 >> column))
                        canvas.Fill(cx + column * scale + offset, y + row * scale + offset, scale, scale,
                                    pass == 0 ? kShadow : colour);
        }
    }
}

void TextRightTo(Canvas& canvas, int right, int y, const char* text, Rgb colour) {
    Text(canvas, right - TextWidth(text, 1), y, text, 1, colour);
}

// Where the window puts its controls (pixels), so the labels sit beside them and the button
// faces fit the size each button keeps.
struct Box {
    int x, y, w, h;
};
constexpr Box kAccount = {210, 375, 150, 19};
constexpr Box kPassword = {208, 403, 153, 19};
constexpr Box kLogin = {234, 437, 132, 24};
constexpr Box kResolution = {459, 388, 91, 19};
constexpr Box kRemember = {166, 442, 16, 16};
constexpr Box kMovie = {469, 417, 12, 13};
constexpr Box kWindowed = {469, 433, 12, 13};
constexpr Box kServers = {25, 386, 123, 68};
constexpr Box kRegister = {378, 370, 66, 24};
constexpr Box kForgot = {378, 399, 66, 26};
constexpr Box kMinimize = {522, 4, 19, 19};
constexpr Box kClose = {543, 4, 19, 19};

int Square(int v) {
    return v * v;
}

Canvas Background() {
    Canvas c(kLoginBackgroundWidth, kLoginBackgroundHeight);
    const int w = c.Width(), h = c.Height();
    // The pitch: a green shade, lighter towards the bottom, mown in bands.
    for (int y = 0; y < h; ++y) {
        const int band = (y / 42) % 2 == 0 ? 0 : 10;
        const Rgb row = {18 + 22 * y / h + band / 2, 92 + 60 * y / h + band, 38 + 24 * y / h + band / 2};
        c.Fill(0, y, w, 1, row);
    }
    // Its markings, faint: the touch line, the halfway line and the centre circle.
    const Rgb line = {230, 245, 230};
    c.Frame(12, 70, w - 24, h - 82, line, 96);
    c.Fill(w / 2, 71, 1, h - 84, line, 96);
    const int cx = w / 2, cy = 70 + (h - 82) / 2, r = 62;
    for (int y = cy - r - 1; y <= cy + r + 1; ++y)
        for (int x = cx - r - 1; x <= cx + r + 1; ++x) {
            const int d = Square(x - cx) + Square(y - cy);
            if (d >= Square(r - 1) && d < Square(r)) c.Mix(x, y, line, 96);
        }
    // The title band, with the dialog buttons' corner.
    c.Shade(0, 0, w, 58, {6, 40, 22}, {14, 64, 32});
    c.Fill(0, 58, w, 2, {232, 196, 64});
    Text(c, 16, 12, "ORVO", 5, kWhite);
    Text(c, 146, 32, "ONLINE ARCADE FOOTBALL", 2, {232, 196, 64});
    // The controls' panel and the labels the window leaves to the picture.
    c.Fill(6, 360, w - 12, h - 366, {4, 28, 14}, 150);
    c.Frame(6, 360, w - 12, h - 366, {232, 196, 64}, 160);
    TextRightTo(c, kAccount.x - 8, kAccount.y + 6, "ID", kWhite);
    TextRightTo(c, kPassword.x - 6, kPassword.y + 6, "PASSWORD", kWhite);
    TextRightTo(c, kRemember.x - 4, kRemember.y + 5, "REMEMBER", kWhite);
    Text(c, kMovie.x + kMovie.w + 5, kMovie.y + 3, "MOVIE", 1, kWhite);
    Text(c, kWindowed.x + kWindowed.w + 5, kWindowed.y + 3, "WINDOW", 1, kWhite);
    Text(c, kResolution.x, kResolution.y - 11, "SCREEN", 1, kWhite);
    Text(c, kServers.x, kServers.y - 11, "SERVER", 1, kWhite);
    return c;
}

enum EState { STATE_NORMAL, STATE_PRESSED, STATE_HOVER };

// One image of a strip: the button's face over the size the button keeps, on the background it
// stands on, so what the image holds beyond the button never shows a seam.
void Face(Canvas& strip, int image, int imageWidth, const Canvas& background, const Box& at, EState state,
          Rgb base, const char* label, int scale) {
    const int x0 = image * imageWidth;
    strip.Copy(background, at.x, at.y, x0, 0, imageWidth, strip.Height());
    const int lift = state == STATE_HOVER ? 36 : state == STATE_PRESSED ? -30 : 0;
    auto lit = [&](Rgb c, int by) {
        auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
        return Rgb{clamp(c.r + by), clamp(c.g + by), clamp(c.b + by)};
    };
    const Rgb top = lit(base, lift + (state == STATE_PRESSED ? -10 : 40));
    const Rgb bottom = lit(base, lift + (state == STATE_PRESSED ? 24 : -24));
    strip.Shade(x0 + 1, 1, at.w - 2, at.h - 2, top, bottom);
    strip.Frame(x0, 0, at.w, at.h, state == STATE_HOVER ? Rgb{255, 240, 160} : Rgb{12, 20, 16});
    // Held down, the label sinks by a pixel.
    const int sink = state == STATE_PRESSED ? 1 : 0;
    const int tx = x0 + (at.w - TextWidth(label, scale)) / 2 + sink;
    const int ty = (at.h - 7 * scale) / 2 + sink;
    Text(strip, tx, ty, label, scale, state == STATE_HOVER ? Rgb{255, 250, 210} : kWhite);
}

// The minimize and close buttons: a bar and a cross on a small square.
void DialogFace(Canvas& strip, int image, const Canvas& background, const Box& at, EState state, bool close) {
    const int size = kLoginDialogButtonSize;
    const int x0 = image * size;
    strip.Copy(background, at.x, at.y, x0, 0, size, size);
    const Rgb base = close ? Rgb{170, 40, 36} : Rgb{30, 80, 52};
    const int lift = state == STATE_HOVER ? 40 : state == STATE_PRESSED ? -30 : 0;
    const Rgb face = {base.r + lift < 0 ? 0 : base.r + lift, base.g + lift < 0 ? 0 : base.g + lift,
                      base.b + lift < 0 ? 0 : base.b + lift};
    strip.Fill(x0 + 1, 1, size - 2, size - 2, face);
    strip.Frame(x0, 0, size, size, state == STATE_HOVER ? Rgb{255, 240, 160} : Rgb{232, 196, 64});
    const int sink = state == STATE_PRESSED ? 1 : 0;
    if (close) {
        for (int i = 5; i < size - 5; ++i) {
            strip.Fill(x0 + i + sink, i + sink, 2, 1, kWhite);
            strip.Fill(x0 + size - 2 - i + sink, i + sink, 2, 1, kWhite);
        }
    } else {
        strip.Fill(x0 + 5 + sink, size - 7 + sink, size - 10, 2, kWhite);
    }
}

// The order of images in the strips: each button's normal, pressed and hover image.
constexpr EState kMinimizeStates[3] = {STATE_PRESSED, STATE_HOVER, STATE_NORMAL};  // images 0, 1, 2
constexpr EState kCloseStates[3] = {STATE_PRESSED, STATE_HOVER, STATE_NORMAL};     // images 3, 4, 5
constexpr EState kTextStates[3] = {STATE_NORMAL, STATE_PRESSED, STATE_HOVER};      // images 0, 1, 2

}  // namespace

Picture DrawLoginBackground() {
    return Background().ToPicture();
}

Picture DrawLoginDialogButtons() {
    const Canvas background = Background();
    Canvas strip(kLoginDialogButtonSize * 6, kLoginDialogButtonSize);
    for (int i = 0; i < 3; ++i) {
        DialogFace(strip, i, background, kMinimize, kMinimizeStates[i], false);
        DialogFace(strip, 3 + i, background, kClose, kCloseStates[i], true);
    }
    return strip.ToPicture();
}

Picture DrawLoginButtons() {
    const Canvas background = Background();
    Canvas strip(kLoginButtonWidth * 3, kLoginButtonHeight);
    for (int i = 0; i < 3; ++i)
        Face(strip, i, kLoginButtonWidth, background, kLogin, kTextStates[i], {196, 140, 24}, "LOGIN", 2);
    return strip.ToPicture();
}

Picture DrawLoginRegisterButtons() {
    const Canvas background = Background();
    Canvas strip(kLoginRegisterButtonWidth * 6, kLoginRegisterButtonHeight);
    for (int i = 0; i < 3; ++i) {
        Face(strip, i, kLoginRegisterButtonWidth, background, kRegister, kTextStates[i], {34, 96, 150},
             "REGISTER", 1);
        Face(strip, 3 + i, kLoginRegisterButtonWidth, background, kForgot, kTextStates[i], {34, 96, 150},
             "PASSWORD?", 1);
    }
    return strip.ToPicture();
}

Bytes EncodeBmp(const Picture& picture) {
    const uint32_t width = picture.width, height = picture.height;
    const uint32_t stride = (width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = stride * height;
    Bytes out(54 + size_t(pixelBytes), 0);
    auto u16 = [&](size_t at, uint32_t v) {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    };
    auto u32 = [&](size_t at, uint32_t v) {
        u16(at, v & 0xFFFF);
        u16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    u32(2, uint32_t(out.size()));
    u32(10, 54);  // the pixels right behind the two headers, as the login window reads them
    u32(14, 40);
    u32(18, width);
    u32(22, height);  // positive: the bottom row first
    u16(26, 1);
    u16(28, 24);
    u32(30, 0);  // no compression
    u32(34, pixelBytes);
    u32(38, 2835);  // 72 dots an inch
    u32(42, 2835);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* source = picture.rgba.data() + size_t(height - 1 - y) * width * 4;
        uint8_t* target = out.data() + 54 + size_t(y) * stride;
        for (uint32_t x = 0; x < width; ++x, source += 4, target += 3) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
    return out;
}

}  // namespace demo
