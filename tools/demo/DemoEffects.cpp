// The demo's effects: a table of every effect the game places, each made of a few emitters of a
// handful of looks over pictures drawn here (soft sparks, stars, rings, arrows, puffs, words).
//
// How the particles draw: a particle's colour multiplies its picture twice over (red, green and
// blue) and four times over (alpha), so the colour 128, 128, 128, 64 shows the picture as it is;
// pictures that are tinted are drawn white. Particles face the view, except the ones laid on
// the ground, which stand along their motion: a slow drift sideways lays them flat.

#include "demo/DemoEffects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <vector>

#include "demo/DemoCatalogue.h"
#include "demo/DemoEffectFile.h"
#include "demo/DemoPaint.h"

namespace demo {

namespace {

using paint::Rgba;

constexpr Rgba kGold = {255, 205, 50, 255}, kWhite = {255, 255, 255, 255}, kBlue = {70, 150, 255, 255},
               kRed = {255, 70, 60, 255}, kGreen = {90, 230, 100, 255}, kOrange = {255, 150, 40, 255},
               kPurple = {190, 110, 255, 255}, kCyan = {90, 230, 240, 255}, kPink = {255, 130, 190, 255},
               kBrown = {150, 100, 50, 255}, kGrey = {170, 170, 180, 255}, kInk = {20, 20, 30, 255},
               kYellow = {255, 240, 90, 255};

// ---- Pictures ----

enum Shape { SPARK, STAR, RING, SHADOW, ARROW_UP, ARROW_DOWN, PUFF, HEART, NOTE, DROP, SHAPE_COUNT };
const char* const kShapeNames[SHAPE_COUNT] = {"spark",     "star", "ring",  "shadow", "arrowup",
                                              "arrowdown", "puff", "heart", "note",   "drop"};

// A white dot whose alpha falls off from its middle.
Picture SoftDot(int size, float sharpness) {
    Picture p = paint::Blank(uint32_t(size), uint32_t(size));
    const float r = float(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f - r) / r, dy = (float(y) + 0.5f - r) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = d >= 1.0f ? 0.0f : std::pow(1.0f - d, sharpness);
            paint::Put(p, x, y, {255, 255, 255, uint8_t(std::lround(255.0f * a))});
        }
    return p;
}

// A five-pointed star: a pentagon and its five points, each a convex triangle.
void StarShape(Picture& p, float cx, float cy, float outer, Rgba c) {
    const float inner = outer * 0.42f;
    std::vector<paint::Point> middle;
    for (int i = 0; i < 5; ++i) {
        const float a = -1.5707963f + 6.2831853f * (float(i) + 0.5f) / 5.0f;
        middle.push_back({cx + inner * std::cos(a), cy + inner * std::sin(a)});
    }
    paint::Polygon(p, middle, c);
    for (int i = 0; i < 5; ++i) {
        const float a = -1.5707963f + 6.2831853f * float(i) / 5.0f;
        const paint::Point tip = {cx + outer * std::cos(a), cy + outer * std::sin(a)};
        paint::Polygon(p, {middle[size_t((i + 4) % 5)], tip, middle[size_t(i)]}, c);
    }
}

void Arrow(Picture& p, bool up, Rgba c) {
    const float s = float(p.width);
    const float tip = up ? 2.0f : s - 2.0f, base = up ? s * 0.5f : s * 0.5f;
    paint::Polygon(p, {{s * 0.5f, tip}, {s - 3.0f, base}, {3.0f, base}}, c);
    paint::Fill(p, int(s * 0.34f), up ? int(base) : 2, int(s * 0.32f), int(s * 0.5f) - 2, c);
}

Picture DrawShape(Shape shape) {
    const int n = shape == RING ? 64 : 32;
    Picture p = paint::Blank(uint32_t(n), uint32_t(n));
    const float m = float(n) / 2.0f;
    switch (shape) {
        case SPARK:
            return SoftDot(32, 1.6f);
        case SHADOW: {
            p = SoftDot(32, 0.8f);
            for (size_t i = 0; i < p.rgba.size(); i += 4) {
                p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 0;
                p.rgba[i + 3] = uint8_t(p.rgba[i + 3] * 3 / 5);
            }
            return p;
        }
        case STAR:
            StarShape(p, m, m + 1.0f, m - 1.0f, kWhite);
            return p;
        case RING:
            paint::Ring(p, m, m, m - 1.0f, m - 9.0f, {255, 255, 255, 120});
            paint::Ring(p, m, m, m - 3.0f, m - 7.0f, kWhite);
            return p;
        case ARROW_UP:
        case ARROW_DOWN:
            Arrow(p, shape == ARROW_UP, kWhite);
            return p;
        case PUFF:
            for (const paint::Point& c : {paint::Point{11, 18}, paint::Point{21, 18}, paint::Point{16, 12}})
                paint::Disc(p, c.x, c.y, 8.5f, {240, 240, 240, 200});
            return p;
        case HEART:
            paint::Disc(p, 10.5f, 11.0f, 7.5f, kRed);
            paint::Disc(p, 21.5f, 11.0f, 7.5f, kRed);
            paint::Polygon(p, {{3.5f, 13.0f}, {28.5f, 13.0f}, {16.0f, 29.0f}}, kRed);
            return p;
        case NOTE:
            paint::Disc(p, 11.0f, 24.0f, 5.5f, kWhite);
            paint::Fill(p, 15, 4, 3, 20, kWhite);
            paint::Line(p, 16.5f, 5.0f, 25.0f, 11.0f, 3.0f, kWhite);
            return p;
        case DROP:
            paint::Disc(p, 16.0f, 20.0f, 8.0f, kWhite);
            paint::Polygon(p, {{16.0f, 3.0f}, {23.5f, 17.0f}, {8.5f, 17.0f}}, kWhite);
            return p;
        case SHAPE_COUNT:
            break;
    }
    return p;
}

// Words in the painter's capitals (digits in seven segments), framed dark so that they read on
// grass and sky alike. False when the painter has no letter for a character.
constexpr int kLetterScale = 3, kLabelPad = 5;

// The two capitals the painter's font has no glyph for, in its 5 x 7 form.
const char* const* ExtraGlyph(char letter) {
    static const char* const kQ[7] = {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"};
    static const char* const kJ[7] = {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."};
    return letter == 'Q' ? kQ : letter == 'J' ? kJ : nullptr;
}

bool Writable(const std::string& text) {
    for (char c : text)
        if (c != ' ' && !std::isdigit(static_cast<unsigned char>(c)) && paint::Glyph(c) == nullptr &&
            ExtraGlyph(c) == nullptr)
            return false;
    return true;
}

void Letters(Picture& p, int x0, int y0, const std::string& text, Rgba c) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int x = x0 + int(6 * i) * kLetterScale;
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            paint::Digit(p, x, y0, 5 * kLetterScale, 7 * kLetterScale, kLetterScale, text[i] - '0', c);
        } else if (const char* const* rows = ExtraGlyph(text[i])) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (rows[row][col] == '#')
                        paint::Fill(p, x + col * kLetterScale, y0 + row * kLetterScale, kLetterScale,
                                    kLetterScale, c);
        } else {
            const char letter[2] = {text[i], '\0'};
            paint::Text(p, x, y0, kLetterScale, letter, c);
        }
    }
}

Picture DrawLabel(const std::string& text, Rgba colour) {
    const int w = paint::TextWidth(text.c_str(), kLetterScale) + 2 * kLabelPad;
    const int h = 7 * kLetterScale + 2 * kLabelPad;
    Picture p = paint::Blank(uint32_t(w), uint32_t(h));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx != 0 || dy != 0) Letters(p, kLabelPad + dx, kLabelPad + dy, text, kInk);
    Letters(p, kLabelPad, kLabelPad, text, colour);
    return p;
}

// The count-down's digits side by side, one square cell each.
Picture DrawDigitSheet(const std::string& digits, Rgba colour) {
    const int cell = 64;
    Picture p = paint::Blank(uint32_t(cell * int(digits.size())), uint32_t(cell));
    for (size_t i = 0; i < digits.size(); ++i) {
        const int x = int(i) * cell;
        paint::Disc(p, float(x) + 32.0f, 32.0f, 30.0f, {20, 30, 70, 200});
        paint::Ring(p, float(x) + 32.0f, 32.0f, 30.0f, 27.0f, colour);
        paint::Digit(p, x + 18, 12, 28, 40, 7, digits[i] - '0', colour);
    }
    return p;
}

// ---- The pictures of one folder ----

struct Texture {
    std::string file;
    uint32_t width = 0, height = 0;
};

class Pictures {
public:
    explicit Pictures(std::string prefix) : m_strPrefix(std::move(prefix)) {}

    Texture Of(Shape shape) {
        return Add(kShapeNames[shape], [shape] { return DrawShape(shape); });
    }
    Texture Word(const std::string& text, Rgba colour) {
        if (!Writable(text)) m_strError = "no letters for \"" + text + "\"";
        return Add("w_" + Key(text) + "_" + Key(colour), [text, colour] { return DrawLabel(text, colour); });
    }
    Texture Digits(const std::string& digits, Rgba colour) {
        return Add("d_" + digits, [digits, colour] { return DrawDigitSheet(digits, colour); });
    }
    const std::map<std::string, Picture>& All() const { return m_Pictures; }
    const std::string& Error() const { return m_strError; }

private:
    template <class Draw>
    Texture Add(const std::string& key, Draw draw) {
        const std::string file = m_strPrefix + key + ".png";
        auto found = m_Pictures.find(file);
        if (found == m_Pictures.end()) found = m_Pictures.emplace(file, draw()).first;
        return {file, found->second.width, found->second.height};
    }
    static std::string Key(const std::string& text) {
        std::string key;
        for (char c : text) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                key += char(std::tolower(static_cast<unsigned char>(c)));
            } else if (c == ' ') {
                key += '_';
            } else {
                char code[4];
                std::snprintf(code, sizeof code, "x%02x", static_cast<unsigned char>(c));
                key += code;
            }
        }
        return key;
    }
    static std::string Key(Rgba c) {
        char hex[7];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", c.r, c.g, c.b);
        return hex;
    }

    std::string m_strPrefix;
    std::map<std::string, Picture> m_Pictures;
    std::string m_strError;
};

// ---- Looks: the emitters ----

constexpr int32_t kEndless = -1;
constexpr float kForever = 100000.0f;

// A white picture tinted, or (white) a picture shown as it is: the colour 128, 128, 128, 64.
void SetColour(EffectEmitter& e, Rgba tint) {
    const float rgba[4] = {float(tint.r) * 0.5f, float(tint.g) * 0.5f, float(tint.b) * 0.5f,
                           float(tint.a) * 0.25f};
    std::copy(rgba, rgba + 4, e.startColor);
    std::copy(rgba, rgba + 4, e.endColor);
}

// The tint at the particle's start, fading out to nothing by its end along `curve`.
void FadingColour(EffectEmitter& e, Rgba tint, EffectCurve curve) {
    SetColour(e, tint);
    e.endColor[3] = 0.0f;
    e.colorCurve = curve;
}

// Alpha over the particle's life: fades in over `in`, holds, fades out from `out` on.
EffectController Fade(const EffectEmitter& e, float in, float out) {
    EffectController c;
    c.value = 0;
    const float* s = e.startColor;
    auto key = [&](float t, float alpha) { c.keys.push_back({t, {s[0], s[1], s[2], s[3] * alpha}}); };
    key(0.0f, in > 0.0f ? 0.0f : 1.0f);
    if (in > 0.0f) key(in, 1.0f);
    key(out, 1.0f);
    key(1.0f, 0.0f);
    return c;
}

// One picture that faces the view: a banner on the screen, a sign above a player. Shown once
// for `life` seconds (whole from its first frame, shrinking into place, fading out at its end),
// or for as long as its node lives.
EffectEmitter Card(const Texture& t, float width, float y, float life, Rgba tint = kWhite) {
    EffectEmitter e;
    e.texture = t.file;
    e.startSize = e.endSize = width;
    e.aspect = float(t.height) / float(t.width);
    e.position[1] = y;
    SetColour(e, tint);
    if (life <= 0.0f) {
        e.life = kEndless;
        e.particleLife = kForever;
        return e;
    }
    e.particleLife = life;
    e.controllers.push_back(Fade(e, 0.0f, 0.85f));
    EffectController pop;
    pop.value = 2;
    pop.keys = {{0.0f, {width * 1.4f, 0, 0, 0}}, {0.06f, {width, 0, 0, 0}}, {1.0f, {width, 0, 0, 0}}};
    e.controllers.push_back(pop);
    return e;
}

// A word whose letters stand `letter` units apart (each letter is a sixth of its cell wide).
EffectEmitter Words(Pictures& p, const std::string& text, Rgba colour, float letter, float y, float life) {
    const Texture t = p.Word(text, colour);
    return Card(t, letter * float(t.width) / float(6 * kLetterScale), y, life);
}

// A card for as long as its node lives that shows, fades out and shows again every `period`
// seconds.
EffectEmitter Blink(const Texture& t, float width, float y, float period, Rgba tint = kWhite) {
    EffectEmitter e = Card(t, width, y, period, tint);
    e.life = kEndless;
    e.particles = 1;
    e.rate = 1.0f / period;
    e.controllers.resize(1);
    e.controllers[0] = Fade(e, 0.0f, 0.5f);
    return e;
}

// The cells of a sheet one after the other, `seconds` each, each popping in.
EffectEmitter Sheet(const Texture& t, int cells, float width, float y, float seconds, Rgba tint = kWhite) {
    EffectEmitter e;
    e.texture = t.file;
    e.startSize = e.endSize = width;
    e.aspect = float(t.height) / (float(t.width) / float(cells));
    e.position[1] = y;
    e.particleLife = seconds * float(cells);
    SetColour(e, tint);
    EffectController frames, pop;
    frames.value = 1;
    frames.linear = false;
    pop.value = 2;
    const float n = float(cells), step = 1.0f / n;
    for (int i = 0; i < cells; ++i) {
        const float t0 = float(i) * step;
        frames.keys.push_back({t0, {float(i) / n, 0.0f, float(i + 1) / n, 1.0f}});
        pop.keys.push_back({t0, {width * 1.5f, 0, 0, 0}});
        pop.keys.push_back({t0 + step * 0.2f, {width, 0, 0, 0}});
        pop.keys.push_back({t0 + step * 0.98f, {width, 0, 0, 0}});
    }
    e.controllers = {frames, pop, Fade(e, 0.0f, 0.93f)};
    return e;
}

// Sparks thrown out at once from a point: all round in the world, in the screen's plane on the
// screen; falling at `fall` units a second squared when it is given.
EffectEmitter Burst(const Texture& t, Rgba tint, uint32_t count, float size, float speed, float life, float y,
                    bool screen, float fall = 0.0f) {
    EffectEmitter e;
    e.texture = t.file;
    e.material = BLEND_ADD;
    e.particles = count;
    e.rate = 200.0f * float(count);
    e.position[1] = y;
    if (screen) {
        e.angle = 90.0f;
        const float turn[4] = {1.0f, 0.0f, 0.0f, 90.0f};
        std::copy(turn, turn + 4, e.rotation);
    } else {
        e.angleVariation = 180.0f;
    }
    e.speed = speed * 0.6f;
    e.speedVariation = speed * 0.8f;
    e.particleLife = life * 0.7f;
    e.particleLifeVariation = life * 0.6f;
    e.startSize = size;
    e.startSizeVariation = size * 0.5f;
    e.endSize = size * 0.2f;
    e.sizeCurve = CURVE_LINEAR;
    e.spinSpeed = 180.0f;
    FadingColour(e, tint, CURVE_SQUARE);
    if (fall != 0.0f) {
        EffectAffector pull;
        pull.strength = fall;
        e.affectors.push_back(pull);
    }
    return e;
}

// Lies flat on the ground (a slow drift sideways stands it along the ground): a ring that widens
// from `from` to `to` over `life` seconds and fades, or (life 0) a mark that stays, two
// overlapping pictures taking turns.
EffectEmitter Ground(const Texture& t, Rgba tint, float from, float to, float life, float y = 0.03f,
                     uint32_t blend = BLEND_ADD) {
    EffectEmitter e;
    e.texture = t.file;
    e.material = blend | kParticlesStretched;
    e.angle = 90.0f;
    e.position[1] = y;
    e.startSize = from;
    e.endSize = to;
    e.sizeCurve = CURVE_EASE_OUT;
    SetColour(e, tint);
    if (life > 0.0f) {
        e.speed = 0.01f;
        e.particleLife = life;
        e.controllers.push_back(Fade(e, 0.0f, 0.5f));
        return e;
    }
    e.life = kEndless;
    e.particles = 2;
    e.speed = 0.002f;
    e.particleLife = 8.0f;
    e.rate = 0.25f;
    e.controllers.push_back(Fade(e, 0.1f, 0.9f));
    return e;
}

// Sparks that stay where they were given off, behind a node that moves (the ball's trails).
EffectEmitter Trail(const Texture& t, Rgba tint, float size, float life) {
    EffectEmitter e;
    e.texture = t.file;
    e.material = BLEND_ADD;
    e.flags = kEmitterWorldParticles;
    e.life = kEndless;
    e.particles = 48;
    e.rate = 60.0f;
    e.particleLife = life;
    e.startSize = size;
    e.endSize = size * 0.15f;
    e.sizeCurve = CURVE_LINEAR;
    FadingColour(e, tint, CURVE_LINEAR);
    return e;
}

// Sparks rising from a ring round a standing figure; for as long as its node lives, or (life
// above 0) for that many seconds. A turning emitter (`turn` degrees a second) makes a swirl.
EffectEmitter Aura(const Texture& t, Rgba tint, float radius, float size, float rise, float life = 0.0f,
                   float turn = 0.0f) {
    EffectEmitter e;
    e.texture = t.file;
    e.material = BLEND_ADD;
    e.shape = SHAPE_RING;
    e.size[0] = e.size[2] = radius;
    e.life = life > 0.0f ? int32_t(std::lround(life * 60.0f)) : kEndless;
    e.particles = 24;
    e.rate = 16.0f;
    e.speed = rise;
    e.speedVariation = rise * 0.5f;
    e.particleLife = 0.9f;
    e.particleLifeVariation = 0.4f;
    e.startSize = size;
    e.endSize = size * 0.3f;
    e.sizeCurve = CURVE_LINEAR;
    FadingColour(e, tint, CURVE_LINEAR);
    if (turn != 0.0f) {
        EffectAffector spin;
        spin.kind = 4;
        spin.strength = turn;
        spin.direction[1] = 1.0f;
        e.affectors.push_back(spin);
        e.particles = 40;
        e.rate = 40.0f;
    }
    return e;
}

// A picture that rises from `y` and fades: a mark above a head, a puff of smoke.
EffectEmitter Rise(const Texture& t, Rgba tint, float size, float y, float life, float rise = 0.5f,
                   uint32_t count = 1) {
    EffectEmitter e;
    e.texture = t.file;
    e.position[1] = y;
    e.particles = count;
    e.rate = 200.0f * float(count);
    e.angleVariation = count > 1 ? 60.0f : 0.0f;
    e.speed = rise;
    e.particleLife = life;
    e.startSize = size;
    e.endSize = size * (count > 1 ? 1.6f : 1.0f);
    e.sizeCurve = CURVE_LINEAR;
    SetColour(e, tint);
    e.controllers.push_back(Fade(e, 0.1f, 0.7f));
    return e;
}

// ---- The table ----

struct Effect {
    const char* name;
    // The folder among the effect folders.
    const char* folder;
    std::vector<EffectEmitter> (*make)(Pictures& pictures);
};

using Emitters = std::vector<EffectEmitter>;

// A word banner on the screen, at `y` (units over the centre), with a burst of stars.
Emitters Banner(Pictures& p, const char* text, Rgba colour, float letter, float y, float life) {
    return {Words(p, text, colour, letter, y, life),
            Burst(p.Of(STAR), colour, 24, 0.22f, 2.2f, 1.2f, y, true)};
}

// The letters of the words above a player's head, in metres.
constexpr float kSignLetter = 0.2f;

// A banner shifted sideways (for one placed near the screen's edge).
Emitters BannerAt(Pictures& p, const char* text, Rgba colour, float letter, float x, float life) {
    Emitters e = Banner(p, text, colour, letter, 0.0f, life);
    for (EffectEmitter& emitter : e) emitter.position[0] = x;
    return e;
}

// A word above a player's head in the world, with a ring widening at the feet.
Emitters Sign(Pictures& p, const char* text, Rgba colour, float life = 1.6f) {
    return {Words(p, text, colour, kSignLetter, 2.45f, life),
            Ground(p.Of(RING), colour, 0.4f, 2.0f, std::max(0.8f, life * 0.5f))};
}

// A word that stays above a player's head for as long as its node lives, with an aura.
Emitters Lasting(Pictures& p, const char* text, Rgba colour, Shape spark = SPARK) {
    return {Words(p, text, colour, kSignLetter, 2.45f, 0.0f), Aura(p.Of(spark), colour, 0.45f, 0.22f, 1.0f)};
}

// A flash of sparks at a point in the world.
Emitters Flash(Pictures& p, Rgba colour, float size = 0.25f, uint32_t count = 20, float y = 0.0f) {
    return {Burst(p.Of(SPARK), colour, count, size, 3.0f, 0.5f, y, false),
            Burst(p.Of(STAR), kWhite, count / 2, size * 0.6f, 2.0f, 0.6f, y, false)};
}

const char* const COM = kMatchEffects;
const char* const MISSION = kMissionEffects;
const char* const QUEST = kQuestEffects;
const char* const MENU = kMenuEffects;
const char* const RESULT = kResultEffects;

// The effects the match places, on the screen and on the pitch (Resource/1033/effect/com).
const Effect kMatchTable[] = {
    // The halves: a banner above the centre while the count-down's digits run below it, the
    // banner outliving the count-down into the kick-off.
    {"eff_1st_half", COM, [](Pictures& p) -> Emitters { return Banner(p, "1ST HALF", kGold, 0.6f, 1.9f, 6.0f); }},
    {"eff_2nd_half", COM, [](Pictures& p) -> Emitters { return Banner(p, "2ND HALF", kGold, 0.6f, 1.9f, 6.0f); }},
    {"eff_321_start", COM, [](Pictures& p) -> Emitters { return {Sheet(p.Digits("321", kGold), 3, 1.5f, -0.3f, 1.0f)}; }},
    {"eff_half_time_rest", COM, [](Pictures& p) -> Emitters { return Banner(p, "HALF TIME", kWhite, 0.6f, 1.2f, 6.0f); }},
    // A goal: the word on the screen with a band of light below it; the stage's goal effect,
    // the same name, stands in the goal mouth in metres.
    {"eff_goal", COM, [](Pictures& p) -> Emitters {
        return {Words(p, "GOAL!", kGold, 0.9f, 0.6f, 3.0f), Burst(p.Of(STAR), kGold, 40, 0.3f, 3.0f, 1.5f, 0.6f, true),
                Burst(p.Of(SPARK), kOrange, 30, 0.25f, 4.0f, 1.2f, 0.6f, true)};
    }},
    {"eff_goal_line", COM, [](Pictures& p) -> Emitters {
        EffectEmitter band = Card(p.Of(SPARK), 10.0f, -0.4f, 2.0f);
        band.aspect = 0.06f;
        band.material = BLEND_ADD;
        SetColour(band, kGold);
        band.controllers[0] = Fade(band, 0.1f, 0.6f);
        band.controllers[1].keys = {{0.0f, {1.0f, 0, 0, 0}}, {0.3f, {10.0f, 0, 0, 0}}, {1.0f, {10.0f, 0, 0, 0}}};
        return {band};
    }},
    {"eff_goal_ceremony", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(STAR), kGold, 1.0f, 0.25f, 2.5f, 3.0f)}; }},
    // The match's outcome, for the local player's team, over the end of the match (above the
    // middle, where the replay question opens).
    {"eff_you_team_win", COM, [](Pictures& p) -> Emitters { return Banner(p, "YOU WIN!", kGold, 0.7f, 2.0f, 12.0f); }},
    {"eff_your_team_lose", COM, [](Pictures& p) -> Emitters { return Banner(p, "YOU LOSE", kBlue, 0.7f, 2.0f, 12.0f); }},
    {"eff_your_team_draw", COM, [](Pictures& p) -> Emitters { return Banner(p, "DRAW", kWhite, 0.7f, 2.0f, 12.0f); }},
    // The pass combo (strength 50, at the right): its word stays while a combo runs, each pass
    // flashes, the count shows below the word.
    {"eff_combo02", COM, [](Pictures& p) -> Emitters { return {Words(p, "COMBO", kOrange, 0.5f, 0.45f, 0.0f)}; }},
    {"eff_combo", COM, [](Pictures& p) -> Emitters { return {Burst(p.Of(STAR), kOrange, 16, 0.3f, 2.0f, 0.6f, 0.0f, true)}; }},
    // The shooting hint at the right, and the kick gauge's: a word that blinks.
    {"eff_coach_shooting", COM, [](Pictures& p) -> Emitters { return {Blink(p.Word("SHOOT!", kRed), 2.6f, 0.0f, 0.8f)}; }},
    // The team boards' glow (strength 70): the possession's and the aura's.
    {"eff_qi_blue", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kBlue, 1.3f, 0.25f, 0.6f)}; }},
    {"eff_qi_red", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kRed, 1.3f, 0.25f, 0.6f)}; }},
    {"eff_qi_blue1", COM, [](Pictures& p) -> Emitters { return {Blink(p.Of(SPARK), 3.0f, 0.0f, 1.2f, kBlue)}; }},
    {"eff_qi_red1", COM, [](Pictures& p) -> Emitters { return {Blink(p.Of(SPARK), 3.0f, 0.0f, 1.2f, kRed)}; }},
    // Screen effects of items and abilities.
    {"eff_mama_call", COM, [](Pictures& p) -> Emitters { return Banner(p, "BIG MAMA!", kPink, 0.55f, 0.0f, 2.5f); }},
    {"eff_dizzy_glasses", COM, [](Pictures& p) -> Emitters {
        Emitters e = Banner(p, "DIZZY", kPurple, 0.6f, 0.0f, 3.0f);
        e.push_back(Burst(p.Of(STAR), kYellow, 20, 0.3f, 1.0f, 3.0f, 0.0f, true));
        return e;
    }},
    {"eff_bigmama_04", COM, [](Pictures& p) -> Emitters { return BannerAt(p, "MAMA IS HERE", kPink, 0.3f, -1.4f, 3.0f); }},
    {"eff_bigmama_05", COM, [](Pictures& p) -> Emitters { return BannerAt(p, "MAMA IS ANGRY", kRed, 0.3f, -1.4f, 3.0f); }},

    // The ball: its shadow, the arrow over it, its marks and the trails of its shots.
    {"eff_ball_shadow", COM, [](Pictures& p) -> Emitters { return {Ground(p.Of(SHADOW), kWhite, 0.35f, 0.35f, 0.0f, 0.02f, BLEND_ALPHA)}; }},
    {"play_ball_arrow", COM, [](Pictures& p) -> Emitters { return {Blink(p.Of(ARROW_DOWN), 0.35f, 0.6f, 0.7f, kYellow)}; }},
    {"eff_reset", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(PUFF), kWhite, 0.6f, 0.2f, 0.8f, 0.6f, 6)}; }},
    {"eff_ball_getball", COM, [](Pictures& p) -> Emitters { return Flash(p, kYellow, 0.2f, 12); }},
    {"eff_ball_point", COM, [](Pictures& p) -> Emitters { return {Ground(p.Of(RING), kYellow, 0.6f, 0.6f, 0.0f)}; }},
    {"eff_ball_shot_s", COM, [](Pictures& p) -> Emitters { return {Trail(p.Of(SPARK), kBlue, 0.3f, 0.35f)}; }},
    {"eff_ball_shot_s_red", COM, [](Pictures& p) -> Emitters { return {Trail(p.Of(SPARK), kRed, 0.3f, 0.35f)}; }},
    {"eff_ball_star_blue", COM, [](Pictures& p) -> Emitters { return {Trail(p.Of(STAR), kCyan, 0.35f, 0.5f)}; }},
    {"eff_ball_star_red", COM, [](Pictures& p) -> Emitters { return {Trail(p.Of(STAR), kOrange, 0.35f, 0.5f)}; }},
    {"eff_ball_shot_surper", COM, [](Pictures& p) -> Emitters {
        return {Trail(p.Of(SPARK), kOrange, 0.5f, 0.5f), Trail(p.Of(STAR), kYellow, 0.3f, 0.3f)};
    }},
    {"eff_tomado_small", COM, [](Pictures& p) -> Emitters { return {Trail(p.Of(SPARK), kGreen, 0.4f, 0.6f)}; }},
    {"eff_ball_through_pass", COM, [](Pictures& p) -> Emitters { return {Trail(p.Of(SPARK), kGreen, 0.25f, 0.3f)}; }},

    // Markers of the players: the team's ring at the feet, the own player's arrow, the charge.
    {"play_teammate_blue", COM, [](Pictures& p) -> Emitters { return {Ground(p.Of(RING), kBlue, 1.1f, 1.1f, 0.0f)}; }},
    {"play_teammate_red", COM, [](Pictures& p) -> Emitters { return {Ground(p.Of(RING), kRed, 1.1f, 1.1f, 0.0f)}; }},
    {"play_foot_arrow_blue", COM, [](Pictures& p) -> Emitters { return {Blink(p.Of(ARROW_DOWN), 0.45f, 2.55f, 1.0f, kBlue)}; }},
    {"play_foot_arrow_red", COM, [](Pictures& p) -> Emitters { return {Blink(p.Of(ARROW_DOWN), 0.45f, 2.55f, 1.0f, kRed)}; }},
    {"play_shadow", COM, [](Pictures& p) -> Emitters { return {Ground(p.Of(SHADOW), kWhite, 0.9f, 0.9f, 0.0f, 0.02f, BLEND_ALPHA)}; }},
    {"player_jiqi", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kYellow, 0.5f, 0.2f, 1.4f)}; }},
    {"eff_player_max_fury", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kRed, 0.5f, 0.3f, 2.0f)}; }},
    {"player_running_plus", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(PUFF), kWhite, 0.3f, 0.3f, 0.3f)}; }},
    // Kicks: a flash at the ball, stronger with the charge.
    {"player_weak_kick", COM, [](Pictures& p) -> Emitters { return Flash(p, kWhite, 0.15f, 10); }},
    {"player_strong_kick", COM, [](Pictures& p) -> Emitters { return Flash(p, kYellow, 0.25f, 20); }},
    {"player_max_kick", COM, [](Pictures& p) -> Emitters { return Flash(p, kOrange, 0.35f, 30); }},
    {"eff_player_super_kick", COM, [](Pictures& p) -> Emitters {
        Emitters e = Flash(p, kRed, 0.45f, 40);
        e.push_back(Ground(p.Of(RING), kOrange, 0.5f, 4.0f, 0.8f));
        return e;
    }},
    // Surprise, falls and hits.
    {"palay_surprise", COM, [](Pictures& p) -> Emitters { return {Rise(p.Word("!", kYellow), kWhite, 0.5f, 2.2f, 1.0f, 0.4f)}; }},
    {"player_knock_down", COM, [](Pictures& p) -> Emitters { return Sign(p, "OUCH", kOrange, 1.2f); }},
    {"player_banana_down", COM, [](Pictures& p) -> Emitters { return Sign(p, "SLIP", kYellow, 1.2f); }},
    {"play_hit_npc", COM, [](Pictures& p) -> Emitters { return Flash(p, kOrange, 0.3f, 16, 1.0f); }},
    {"eff_jizhong", COM, [](Pictures& p) -> Emitters { return Flash(p, kRed, 0.3f, 16, 0.4f); }},
    // The attribute arrows beside a player (up green, down red) and the signs of the body parts.
    {"eff_arrow_item_up", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(ARROW_UP), kGreen, 0.45f, 1.6f, 1.5f, 0.5f)}; }},
    {"eff_arrow_item_up02", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(ARROW_UP), kGreen, 0.35f, 1.3f, 1.5f, 0.5f)}; }},
    {"eff_arrow_item_down", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(ARROW_DOWN), kRed, 0.45f, 1.9f, 1.5f, -0.5f)}; }},
    {"eff_arrow_item_down02", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(ARROW_DOWN), kRed, 0.35f, 1.6f, 1.5f, -0.5f)}; }},
    {"eff_arrow_body_up", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(ARROW_UP), kCyan, 0.45f, 1.6f, 1.5f, 0.5f)}; }},
    {"eff_arrow_body_up02", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(ARROW_UP), kCyan, 0.35f, 1.3f, 1.5f, 0.5f)}; }},
    {"eff_arrow_body_down", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(ARROW_DOWN), kPurple, 0.45f, 1.9f, 1.5f, -0.5f)}; }},
    {"eff_arrow_body_down02", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(ARROW_DOWN), kPurple, 0.35f, 1.6f, 1.5f, -0.5f)}; }},
    {"eff_xin", COM, [](Pictures& p) -> Emitters { return {Card(p.Of(HEART), 0.45f, 2.45f, 0.0f)}; }},
    {"eff_nao", COM, [](Pictures& p) -> Emitters { return {Words(p, "HEAD", kPink, kSignLetter, 2.45f, 0.0f)}; }},
    {"eff_tui", COM, [](Pictures& p) -> Emitters { return {Words(p, "LEGS", kCyan, kSignLetter, 2.45f, 0.0f)}; }},
    {"eff_zu", COM, [](Pictures& p) -> Emitters { return {Words(p, "FEET", kGreen, kSignLetter, 2.45f, 0.0f)}; }},

    // The goalkeepers.
    {"eff_punching_ball", COM, [](Pictures& p) -> Emitters { return Flash(p, kWhite, 0.3f, 16); }},
    {"eff_blue_down", COM, [](Pictures& p) -> Emitters { return {Ground(p.Of(RING), kBlue, 0.4f, 2.2f, 0.7f)}; }},
    {"eff_red_down", COM, [](Pictures& p) -> Emitters { return {Ground(p.Of(RING), kRed, 0.4f, 2.2f, 0.7f)}; }},
    {"eff_fury_out", COM, [](Pictures& p) -> Emitters {
        Emitters e = Sign(p, "FURY", kRed, 1.4f);
        e.push_back(Burst(p.Of(SPARK), kRed, 24, 0.3f, 3.0f, 0.7f, 1.0f, false));
        return e;
    }},
    {"eff_gk_incitant", COM, [](Pictures& p) -> Emitters { return Lasting(p, "GO GO", kOrange); }},

    // Item boxes and what they give.
    {"eff_item_start", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(STAR), kYellow, 0.5f, 0.2f, 0.8f)}; }},
    {"eff_item_show", COM, [](Pictures& p) -> Emitters {
        return {Blink(p.Word("?", kYellow), 0.5f, 1.2f, 0.8f), Aura(p.Of(STAR), kYellow, 0.5f, 0.2f, 0.8f)};
    }},
    {"eff_get_an_item", COM, [](Pictures& p) -> Emitters {
        Emitters e = Flash(p, kYellow, 0.3f, 24, 0.5f);
        e.push_back(Words(p, "ITEM", kYellow, kSignLetter, 1.8f, 1.0f));
        return e;
    }},
    {"eff_fake_item_box_boom", COM, [](Pictures& p) -> Emitters {
        Emitters e = Flash(p, kOrange, 0.45f, 40, 0.4f);
        e.push_back(Rise(p.Of(PUFF), kGrey, 0.8f, 0.4f, 1.2f, 0.8f, 8));
        e.push_back(Words(p, "BOOM", kOrange, 0.3f, 1.6f, 1.2f));
        return e;
    }},
    {"eff_red_gas", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(PUFF), kRed, 1.0f, 0.9f, 0.3f)}; }},
    {"eff_blue_gas", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(PUFF), kBlue, 1.0f, 0.9f, 0.3f)}; }},
    {"eff_magnet", COM, [](Pictures& p) -> Emitters { return Lasting(p, "MAGNET", kCyan); }},
    {"eff_ice_cream", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kCyan, 0.5f, 0.25f, 0.4f)}; }},
    {"eff_ice_cream_over", COM, [](Pictures& p) -> Emitters {
        Emitters e = Sign(p, "MELTED", kCyan);
        e.push_back(Burst(p.Of(DROP), kCyan, 16, 0.2f, 2.0f, 0.8f, 1.0f, false, 6.0f));
        return e;
    }},
    {"eff_black_ink01", COM, [](Pictures& p) -> Emitters {
        EffectEmitter ink = Aura(p.Of(PUFF), kInk, 0.3f, 0.6f, 0.3f);
        ink.material = BLEND_ALPHA;  // dark: added to the picture it would not show
        return {ink};
    }},
    {"eff_black_ink02", COM, [](Pictures& p) -> Emitters { return {Ground(p.Of(SHADOW), kWhite, 0.3f, 0.7f, 1.0f, 0.02f, BLEND_ALPHA)}; }},
    {"eff_hot_paste_use", COM, [](Pictures& p) -> Emitters { return Sign(p, "HOT PASTE", kOrange); }},
    {"eff_big_hotpaste", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kOrange, 0.5f, 0.35f, 1.6f, 2.0f)}; }},
    {"eff_small_hotpaste", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kOrange, 0.4f, 0.2f, 1.2f, 1.2f)}; }},
    {"eff_shit", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(PUFF), kBrown, 0.5f, 0.3f, 2.0f, 0.3f, 4)}; }},
    {"eff_eat_glasses", COM, [](Pictures& p) -> Emitters { return Sign(p, "DIZZY", kPurple); }},
    {"eff_use_glasses", COM, [](Pictures& p) -> Emitters { return Sign(p, "GLASSES", kCyan); }},

    // Special moves and ultimates.
    {"eff_dance", COM, [](Pictures& p) -> Emitters {
        return {Words(p, "DANCE", kPink, kSignLetter, 2.45f, 0.0f), Aura(p.Of(NOTE), kPink, 0.6f, 0.3f, 0.9f)};
    }},
    {"eff_dodge", COM, [](Pictures& p) -> Emitters { return Lasting(p, "DODGE", kCyan); }},
    {"eff_mighty", COM, [](Pictures& p) -> Emitters { return Lasting(p, "MIGHTY", kGold, STAR); }},
    {"eff_gravity", COM, [](Pictures& p) -> Emitters {
        return {Ground(p.Of(RING), kPurple, 0.5f, 3.0f, 1.0f), Words(p, "GRAVITY", kPurple, kSignLetter, 2.45f, 1.5f)};
    }},
    {"eff_jump_up", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(PUFF), kWhite, 0.5f, 0.1f, 0.8f, 0.6f, 6)}; }},
    {"eff_jump_down", COM, [](Pictures& p) -> Emitters { return {Ground(p.Of(RING), kWhite, 0.3f, 1.6f, 0.5f)}; }},
    {"eff_earthquake", COM, [](Pictures& p) -> Emitters {
        return {Ground(p.Of(RING), kBrown, 0.5f, 6.0f, 1.2f), Rise(p.Of(PUFF), kBrown, 0.8f, 0.1f, 1.2f, 0.8f, 10),
                Words(p, "QUAKE", kOrange, kSignLetter, 2.45f, 1.5f)};
    }},
    {"eff_lookhere", COM, [](Pictures& p) -> Emitters { return {Words(p, "LOOK HERE!", kYellow, kSignLetter, 2.45f, 0.0f)}; }},
    {"eff_lookhere_fail", COM, [](Pictures& p) -> Emitters { return {Card(p.Word("?", kGrey), 0.4f, 1.5f, 0.0f)}; }},
    {"eff_wall_defense", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kBlue, 1.0f, 0.3f, 1.0f)}; }},
    {"eff_wall_defense2", COM, [](Pictures& p) -> Emitters {
        return {Aura(p.Of(SPARK), kCyan, 1.0f, 0.3f, 1.0f), Words(p, "WALL", kCyan, kSignLetter, 2.45f, 0.0f)};
    }},
    {"eff_lion", COM, [](Pictures& p) -> Emitters { return {Words(p, "ROAR", kOrange, 0.3f, 2.45f, 0.0f)}; }},
    {"eff_lion_down", COM, [](Pictures& p) -> Emitters { return {Ground(p.Of(RING), kOrange, 0.5f, 4.0f, 1.0f)}; }},
    {"eff_lion_jizhong", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(STAR), kOrange, 0.5f, 0.25f, 1.0f)}; }},
    {"eff_tornado_big", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kGreen, 0.8f, 0.35f, 3.0f, 0.0f, 720.0f)}; }},
    {"eff_tornado_shoot", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kGreen, 0.5f, 0.3f, 2.0f, 0.0f, 900.0f)}; }},
    {"eff_dash_05003", COM, [](Pictures& p) -> Emitters { return {Trail(p.Of(SPARK), kCyan, 0.5f, 0.4f)}; }},

    // The map characters and the spectators.
    {"eff_car_exploding", COM, [](Pictures& p) -> Emitters {
        Emitters e = Flash(p, kOrange, 0.6f, 40, 0.8f);
        e.push_back(Rise(p.Of(PUFF), kGrey, 1.2f, 0.8f, 2.0f, 1.0f, 10));
        return e;
    }},
    {"eff_water", COM, [](Pictures& p) -> Emitters { return {Burst(p.Of(DROP), kCyan, 24, 0.2f, 3.0f, 1.0f, 1.2f, false, 6.0f)}; }},
    {"eff_river_water", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(DROP), kCyan, 1.5f, 0.2f, 0.6f)}; }},
    {"eff_dog_man_cloud", COM, [](Pictures& p) -> Emitters { return {Rise(p.Of(PUFF), kWhite, 0.4f, 0.1f, 0.7f, 0.4f, 4)}; }},
    {"eff_dog_hitting", COM, [](Pictures& p) -> Emitters { return Flash(p, kYellow, 0.25f, 14); }},
    {"eff_bigmama_01", COM, [](Pictures& p) -> Emitters { return Sign(p, "MAMA", kPink, 2.0f); }},
    {"eff_red_heart", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(HEART), kWhite, 0.3f, 0.35f, 0.7f)}; }},
    {"eff_cloud", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(PUFF), kWhite, 0.8f, 0.7f, 0.2f)}; }},
    {"eff_zzz", COM, [](Pictures& p) -> Emitters { return {Blink(p.Word("ZZZ", kWhite), 0.9f, 2.3f, 1.5f)}; }},
    {"eff_gang", COM, [](Pictures& p) -> Emitters { return Flash(p, kPurple, 0.4f, 30, 0.6f); }},
    {"eff_item", COM, [](Pictures& p) -> Emitters { return {Rise(p.Word("ITEM", kYellow), kWhite, 1.2f, 1.4f, 1.2f, 0.6f)}; }},
    {"eff_npcrun", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(PUFF), kWhite, 0.3f, 0.35f, 0.2f)}; }},
    {"eff_tornado_leg", COM, [](Pictures& p) -> Emitters { return {Aura(p.Of(SPARK), kGreen, 0.6f, 0.3f, 2.0f, 1.5f, 720.0f)}; }},
    // The stage's attack arrows.
    {"eff_attack_arrow", COM, [](Pictures& p) -> Emitters { return {Blink(p.Of(ARROW_UP), 1.2f, 0.8f, 1.5f, kYellow)}; }},
};

// The number of a pass combo, below its word.
Emitters ComboNumber(Pictures& p, int n) {
    return {Words(p, std::to_string(n), kYellow, 0.6f, -0.3f, 0.0f)};
}

// A mission's or a quest's result (strength 70, each at a height of its own on the screen).
Emitters Outcome(Pictures& p, const char* text, Rgba colour) {
    return {Words(p, text, colour, 0.42f, 0.0f, 0.0f), Aura(p.Of(STAR), colour, 3.0f, 0.2f, 0.8f)};
}
Emitters Reward(Pictures& p, const char* text) {
    return {Words(p, text, kYellow, 0.3f, 0.0f, 0.0f)};
}
Emitters Medal(Pictures& p, const char* text, Rgba colour) {
    EffectEmitter disc = Card(p.Of(SPARK), 1.5f, 0.0f, 0.0f);
    disc.material = BLEND_ADD;
    SetColour(disc, colour);
    return {disc, Words(p, text, colour, 0.3f, 0.0f, 0.0f)};
}

const Effect kMissionTable[] = {
    {"eff_mission_completed01", MISSION,
     [](Pictures& p) -> Emitters { return Outcome(p, "MISSION COMPLETE", kGold); }},
    {"eff_mission_completed01_kq", MISSION,
     [](Pictures& p) -> Emitters { return Outcome(p, "MISSION COMPLETE", kGold); }},
    {"eff_mission_failed", MISSION,
     [](Pictures& p) -> Emitters { return Outcome(p, "MISSION FAILED", kGrey); }},
    {"eff_mission_failed_kq", MISSION,
     [](Pictures& p) -> Emitters { return Outcome(p, "MISSION FAILED", kGrey); }},
    {"eff_mission_completed_server", MISSION,
     [](Pictures& p) -> Emitters { return Reward(p, "SERVER RECORD!"); }},
    {"eff_mission_completed_single", MISSION,
     [](Pictures& p) -> Emitters { return Reward(p, "NEW RECORD!"); }},
    {"eff_mission_got_starpoints", MISSION,
     [](Pictures& p) -> Emitters { return Reward(p, "+ STAR POINTS"); }},
    {"eff_mission_got_star", MISSION, [](Pictures& p) -> Emitters { return Reward(p, "+ STAR"); }},
    {"eff_mission_got_item", MISSION, [](Pictures& p) -> Emitters { return Reward(p, "+ ITEM"); }},
    {"eff_mission_got_clothes", MISSION, [](Pictures& p) -> Emitters { return Reward(p, "+ CLOTHES"); }},
    {"eff_en_mission_gold", MISSION, [](Pictures& p) -> Emitters { return Medal(p, "GOLD", kGold); }},
    {"eff_en_mission_sliver", MISSION, [](Pictures& p) -> Emitters { return Medal(p, "SILVER", kWhite); }},
    {"eff_en_mission_brone", MISSION, [](Pictures& p) -> Emitters { return Medal(p, "BRONZE", kOrange); }},
    // A mission's own: the point the mouse is led to.
    {"eff_mouse_point", MISSION,
     [](Pictures& p) -> Emitters {
         return {Ground(p.Of(RING), kYellow, 1.2f, 1.2f, 0.0f),
                 Blink(p.Of(ARROW_DOWN), 0.6f, 1.5f, 0.8f, kYellow)};
     }},
};

const Effect kQuestTable[] = {
    {"eff_mission_completed01", QUEST,
     [](Pictures& p) -> Emitters { return Outcome(p, "QUEST COMPLETE", kGold); }},
    {"eff_mission_completed01_kq", QUEST,
     [](Pictures& p) -> Emitters { return Outcome(p, "QUEST COMPLETE", kGold); }},
    {"eff_mission_failed", QUEST, [](Pictures& p) -> Emitters { return Outcome(p, "QUEST FAILED", kGrey); }},
    {"eff_mission_failed_kq", QUEST,
     [](Pictures& p) -> Emitters { return Outcome(p, "QUEST FAILED", kGrey); }},
    {"eff_mission_got_attribute", QUEST, [](Pictures& p) -> Emitters { return Reward(p, "+ ATTRIBUTE"); }},
};

// The main menu's star gauge (strength a quarter of a thousandth of the screen width, in the
// screens' scene) and its notice of an achievement (an eighth of the width, on the screen).
const Effect kMenuTable[] = {
    {"eff_2star_point_normal", MENU,
     [](Pictures& p) -> Emitters {
         return {Card(p.Word("X2", kYellow), 1.2f, -0.9f, 0.0f),
                 Aura(p.Of(STAR), kYellow, 0.7f, 0.25f, 0.6f)};
     }},
    {"eff_big_star02", MENU,
     [](Pictures& p) -> Emitters { return {Burst(p.Of(STAR), kYellow, 16, 0.4f, 3.0f, 0.6f, 0.0f, true)}; }},
    {"eff_big_star", MENU,
     [](Pictures& p) -> Emitters { return {Burst(p.Of(SPARK), kWhite, 8, 0.5f, 1.0f, 0.8f, 0.0f, true)}; }},
    {"eff_new_tips", MENU,
     [](Pictures& p) -> Emitters {
         return {Blink(p.Word("NEW", kRed), 0.5f, 0.0f, 1.0f),
                 Burst(p.Of(STAR), kYellow, 10, 0.08f, 0.6f, 0.8f, 0.0f, true)};
     }},
};

// The result screen's awards (in its scene, in metres) and its doubled star points.
const Effect kResultTable[] = {
    {"eff_lihua", RESULT,
     [](Pictures& p) -> Emitters {
         EffectEmitter fireworks = Burst(p.Of(STAR), kGold, 30, 0.18f, 2.5f, 1.2f, 2.4f, false, 2.0f);
         fireworks.life = kEndless;
         fireworks.rate = 20.0f;
         return {fireworks, Aura(p.Of(SPARK), kPink, 0.6f, 0.15f, 1.2f)};
     }},
    {"eff_Position_Bonus", RESULT,
     [](Pictures& p) -> Emitters {
         return {Ground(p.Of(RING), kGold, 1.6f, 1.6f, 0.0f), Words(p, "BONUS", kGold, 0.4f, 3.8f, 0.0f)};
     }},
    {"eff_2star_point", RESULT,
     [](Pictures& p) -> Emitters {
         return {Card(p.Word("X2", kYellow), 1.2f, -0.9f, 0.0f),
                 Aura(p.Of(STAR), kYellow, 0.7f, 0.25f, 0.6f)};
     }},
};

struct Folder {
    const char* path;
    const char* file;
    const char* prefix;
};

// Writes one folder's effect file and its pictures.
bool WriteFolder(FileSet& files, const Folder& folder, const std::vector<EffectDescription>& effects,
                 const Pictures& pictures, std::string& error) {
    if (!pictures.Error().empty()) {
        error = std::string(folder.path) + ": " + pictures.Error();
        return false;
    }
    files[std::string(folder.path) + folder.file] = EffectFile(effects);
    for (const auto& [file, picture] : pictures.All()) {
        Bytes& png = files[std::string(folder.path) + file] = EncodePng(picture);
        if (png.empty()) {
            error = std::string(folder.path) + file + ": the PNG encoder failed";
            return false;
        }
    }
    return true;
}

template <size_t N>
bool WriteTable(FileSet& files, const Folder& folder, const Effect (&table)[N], std::string& error,
                bool combos = false) {
    Pictures pictures(folder.prefix);
    std::vector<EffectDescription> effects;
    for (const Effect& effect : table) effects.push_back({effect.name, effect.make(pictures)});
    // The pass combo counts up to ten, each count an effect of its own.
    for (int n = 1; combos && n <= 10; ++n)
        effects.push_back({"eff_combo_" + std::to_string(n), ComboNumber(pictures, n)});
    return WriteFolder(files, folder, effects, pictures, error);
}

// A body accessory is worn as an effect named after the item, read from the item's model folder.
bool WriteBodyAccessories(FileSet& files, std::string& error) {
    for (const DemoItem& item : kCatalogue) {
        if (item.type != kABody) continue;
        const std::string number = std::to_string(item.index);
        const std::string folder = "Resource/model/" + number + "/";
        const std::string prefix = "fx" + number + "_";
        Pictures pictures(prefix);
        std::vector<EffectDescription> effects = {
            {number, {Aura(pictures.Of(STAR), kGold, 0.2f, 0.08f, 0.3f)}}};
        if (!WriteFolder(files, {folder.c_str(), "accessory.epd", prefix.c_str()}, effects, pictures, error))
            return false;
    }
    return true;
}

}  // namespace

bool AddEffectFiles(FileSet& files, std::string& error) {
    return WriteTable(files, {kMatchEffects, "com.epd", "fxc_"}, kMatchTable, error, true) &&
           WriteTable(files, {kMissionEffects, "mission.epd", "fxm_"}, kMissionTable, error) &&
           WriteTable(files, {kQuestEffects, "quest.epd", "fxq_"}, kQuestTable, error) &&
           WriteTable(files, {kMenuEffects, "menu.epd", "fxg_"}, kMenuTable, error) &&
           WriteTable(files, {kResultEffects, "result.epd", "fxr_"}, kResultTable, error) &&
           WriteBodyAccessories(files, error);
}

}  // namespace demo
