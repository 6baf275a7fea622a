// Pictures drawn in code and saved through libpng (or libjpeg where a file must be a JPEG), and sounds
// synthesised in code and saved as WAV and, through libvorbis, as Ogg Vorbis. Nothing here reads the clock or
// an unseeded generator, so the files are the same every time.

#include <png.h>
// libjpeg's header needs the standard I/O declarations first.
#include <jpeglib.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "demo/DemoData.h"
#include "demo/DemoPaint.h"

namespace demo {

namespace {

using paint::Blank;
using paint::Disc;
using paint::Fill;
using paint::Put;
using paint::Rgba;
using paint::Text;
using paint::TextWidth;

// A filled box with a one-pixel frame and a vertical shade from `top` to `bottom`, each step of
// the shade cut down to whole values.
void ShadedBox(Picture& p, int x0, int y0, int w, int h, Rgba top, Rgba bottom, Rgba frame) {
    for (int y = 0; y < h; ++y) {
        const float t = h > 1 ? float(y) / float(h - 1) : 0.0f;
        const Rgba c = {uint8_t(top.r + (bottom.r - top.r) * t), uint8_t(top.g + (bottom.g - top.g) * t),
                        uint8_t(top.b + (bottom.b - top.b) * t), uint8_t(top.a + (bottom.a - top.a) * t)};
        Fill(p, x0, y0 + y, w, 1, c);
    }
    Fill(p, x0, y0, w, 1, frame);
    Fill(p, x0, y0 + h - 1, w, 1, frame);
    Fill(p, x0, y0, 1, h, frame);
    Fill(p, x0 + w - 1, y0, 1, h, frame);
}

// An arrow pointer whose tip is the top left corner of its 32 x 32 cell.
void Arrow(Picture& p, int x0, Rgba body) {
    const Rgba edge = {0, 0, 0, 255};
    for (int y = 0; y < 22; ++y) {
        const int width = y < 16 ? y / 2 + 1 : 22 - y;
        for (int x = 0; x <= width; ++x) Put(p, x0 + x, y, x == width || x == 0 ? edge : body);
    }
}

// Words in the 5 x 7 capitals, centred, over their shadow.
void CentredText(Picture& p, int centreX, int y0, int scale, const char* text, Rgba c, Rgba shadow) {
    const int x0 = centreX - TextWidth(text, scale) / 2;
    Text(p, x0 + scale / 2 + 1, y0 + scale / 2 + 1, scale, text, shadow);
    Text(p, x0, y0, scale, text, c);
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

void PutU16(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(Bytes& out, uint32_t v) {
    PutU16(out, uint16_t(v));
    PutU16(out, uint16_t(v >> 16));
}
void PutTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

Picture DrawSkin() {
    Picture p = Blank(128, 128);
    const Rgba frame = {20, 40, 70, 255};
    ShadedBox(p, 0, 0, 64, 24, {90, 150, 220, 255}, {40, 90, 170, 255}, frame);     // normal
    ShadedBox(p, 64, 0, 64, 24, {130, 190, 250, 255}, {70, 130, 210, 255}, frame);  // hover
    ShadedBox(p, 0, 24, 64, 24, {40, 90, 170, 255}, {90, 150, 220, 255}, frame);    // pushed
    ShadedBox(p, 64, 24, 64, 24, {150, 150, 150, 255}, {110, 110, 110, 255}, {70, 70, 70, 255});
    ShadedBox(p, 0, 48, 128, 20, {250, 250, 250, 255}, {230, 235, 240, 255}, {120, 130, 140, 255});
    ShadedBox(p, 0, 68, 64, 60, {30, 60, 40, 255}, {20, 40, 30, 255}, {200, 220, 200, 255});
    ShadedBox(p, 64, 68, 16, 16, {250, 250, 250, 255}, {220, 220, 220, 255}, frame);
    ShadedBox(p, 80, 68, 16, 16, {250, 250, 250, 255}, {220, 220, 220, 255}, frame);
    for (int i = 3; i < 13; ++i) Put(p, 80 + i, 68 + (i < 7 ? 4 + i : 16 - i), {30, 140, 40, 255});
    ShadedBox(p, 96, 68, 16, 32, {180, 190, 200, 255}, {140, 150, 160, 255}, frame);
    Fill(p, 112, 68, 2, 16, {0, 0, 0, 255});
    Fill(p, 64, 100, 32, 16, {60, 110, 200, 160});
    Fill(p, 120, 120, 4, 4, {255, 255, 255, 255});
    return p;
}

Picture DrawCursor() {
    Picture p = Blank(128, 32);
    Arrow(p, 0, {255, 255, 255, 255});
    Arrow(p, 32, {255, 230, 120, 255});
    Arrow(p, 64, {200, 200, 200, 255});
    Arrow(p, 96, {150, 210, 255, 255});
    return p;
}

// A gold token with a dark edge, drawn at its own size below and right of the pointer's tip.
Picture DrawDrag() {
    Picture p = Blank(16, 16);
    ShadedBox(p, 0, 0, 16, 16, {255, 205, 80, 255}, {235, 170, 45, 255}, {40, 24, 0, 255});
    Fill(p, 6, 6, 4, 4, {255, 250, 230, 255});
    return p;
}

Picture DrawWaiting() {
    constexpr int kDots = 8;
    const float pi = 3.14159265f, middle = float(kWaitingFrame) / 2.0f;
    Picture p = Blank(4 * kWaitingFrame, kWaitingFrame);
    for (int frame = 0; frame < 4; ++frame)
        for (int dot = 0; dot < kDots; ++dot) {
            // The frame's pair is bright, the dot behind it dimmer: the ring seems to turn.
            const int behind = (dot - 2 * frame + kDots) % kDots;
            const Rgba colour = behind < 2    ? Rgba{255, 225, 90, 255}
                                : behind == 7 ? Rgba{200, 170, 110, 255}
                                              : Rgba{110, 125, 150, 255};
            const float angle = 2.0f * pi * float(dot) / float(kDots) - pi / 2.0f;
            Disc(p, float(frame * kWaitingFrame) + middle + 15.0f * std::cos(angle),
                 middle + 15.0f * std::sin(angle), 4.5f, {30, 34, 44, 255});
            Disc(p, float(frame * kWaitingFrame) + middle + 15.0f * std::cos(angle),
                 middle + 15.0f * std::sin(angle), 3.5f, colour);
        }
    return p;
}

void AddWaitingBoxDocuments(std::map<std::string, std::string>& docs) {
    const std::string file = std::string(kWaitingPicture).substr(std::string(kWaitingPicture).rfind('/') + 1);
    std::string xml = "<ImageSet Name=\"message_04\" Imagefile=\"" + file +
                      "\" ResourceGroup=\"GUI\" NativeHorzRes=\"800\" NativeVertRes=\"600\">\n";
    for (int frame = 0; frame < 4; ++frame)
        xml += "  <Image Name=\"waiting" + std::to_string(frame) + "\" XPos=\"" +
               std::to_string(frame * kWaitingFrame) + "\" YPos=\"0\" Width=\"" +
               std::to_string(kWaitingFrame) + "\" Height=\"" + std::to_string(kWaitingFrame) + "\"/>\n";
    docs["gui/imageset_message_04.xml"] = xml + "</ImageSet>\n";
    std::string& system = docs[kSchemeDocument];
    const size_t end = system.rfind("</GUIScheme>");
    if (end != std::string::npos)
        system.insert(end, "  <ImageSet Name=\"message_04\" Filename=\"/gui/imageset_message_04\"/>\n");
}

Picture DrawLogo() {
    Picture p = Blank(256, 128);
    // A green pitch with white lines and a ball on the centre spot.
    for (int y = 0; y < 128; ++y) {
        const bool light = (y / 16) % 2 == 0;
        Fill(p, 0, y, 256, 1, light ? Rgba{40, 150, 60, 255} : Rgba{30, 130, 50, 255});
    }
    const Rgba white = {245, 245, 245, 255};
    Fill(p, 8, 8, 240, 2, white);
    Fill(p, 8, 118, 240, 2, white);
    Fill(p, 8, 8, 2, 112, white);
    Fill(p, 246, 8, 2, 112, white);
    Fill(p, 127, 8, 2, 112, white);
    for (int a = 0; a < 360; ++a) {
        const float t = float(a) * 3.14159265f / 180.0f;
        Put(p, int(128 + 30 * std::cos(t)), int(64 + 30 * std::sin(t)), white);
    }
    Disc(p, 128.0f, 64.0f, 10.0f, white);
    Disc(p, 128.0f, 64.0f, 4.0f, {20, 20, 20, 255});
    return p;
}

// The icon of the desktop entry: a ball over a round patch of pitch with its halfway line and
// centre circle, on a clear background.
Picture DrawGameIcon() {
    using paint::Point;
    Picture p = paint::Blank(kGameIconSize, kGameIconSize);
    const float c = float(kGameIconSize) / 2.0f, r = c - 4.0f;
    const paint::Rgba white = {245, 245, 245, 255}, dark = {24, 28, 32, 255};
    for (int band = 0; band < 8; ++band) {
        const paint::Rgba grass =
            band % 2 == 0 ? paint::Rgba{46, 150, 64, 255} : paint::Rgba{36, 128, 52, 255};
        for (int y = band * int(kGameIconSize) / 8; y < (band + 1) * int(kGameIconSize) / 8; ++y)
            for (int x = 0; x < int(kGameIconSize); ++x) {
                const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
                if (dx * dx + dy * dy <= r * r) paint::Put(p, x, y, grass);
            }
    }
    paint::Ring(p, c, c, r, r - 6.0f, white);
    paint::Line(p, c, 6.0f, c, float(kGameIconSize) - 6.0f, 5.0f, white);
    paint::Ring(p, c, c, r * 0.55f, r * 0.55f - 5.0f, white);
    // The ball: white with a dark pentagon in its middle and the five seams from its corners.
    const float ball = r * 0.36f;
    paint::Disc(p, c, c, ball + 3.0f, dark);
    paint::Disc(p, c, c, ball, white);
    std::vector<Point> pentagon;
    for (int i = 0; i < 5; ++i) {
        const float a = -1.5707963f + float(i) * 1.2566371f;
        pentagon.push_back({c + ball * 0.42f * std::cos(a), c + ball * 0.42f * std::sin(a)});
        paint::Line(p, c + ball * 0.42f * std::cos(a), c + ball * 0.42f * std::sin(a), c + ball * std::cos(a),
                    c + ball * std::sin(a), 3.0f, dark);
    }
    paint::Polygon(p, pentagon, dark);
    return p;
}

// The splash: the title in the 800 x 600 the logo state shows of the picture, over an evening
// sky and a striped pitch. From the second picture on a "LOADING" line sits above the gauge;
// the third carries the gauge's three parts below the title area, where the logo state takes
// them from: cover (409, 601)-(615, 634), bar (409, 635)-(615, 668), background (409, 669)-
// (615, 702), right and bottom edges exclusive.
Picture DrawSplash(int index) {
    Picture p = Blank(1024, 1024);
    for (int y = 0; y < 360; ++y) {
        const float t = float(y) / 359.0f;
        Fill(p, 0, y, 800, 1, {uint8_t(10 + 40 * t), uint8_t(20 + 60 * t), uint8_t(60 + 90 * t), 255});
    }
    for (int y = 360; y < 600; ++y) {
        const bool light = ((y - 360) / 30) % 2 == 0;
        Fill(p, 0, y, 800, 1, light ? Rgba{46, 150, 64, 255} : Rgba{36, 128, 52, 255});
    }
    const Rgba white = {245, 245, 245, 255};
    const Rgba shadow = {8, 12, 24, 255};
    Fill(p, 0, 360, 800, 3, white);  // the halfway line seen from the stand
    Disc(p, 400.0f, 470.0f, 34.0f, white);
    for (const float angle : {0.0f, 72.0f, 144.0f, 216.0f, 288.0f}) {
        const float t = angle * 3.14159265f / 180.0f;
        Disc(p, 400.0f + 20.0f * std::sin(t), 470.0f - 20.0f * std::cos(t), 7.0f, {30, 30, 30, 255});
    }
    Disc(p, 400.0f, 470.0f, 8.0f, {30, 30, 30, 255});
    CentredText(p, 400, 110, 16, "ORVO", {255, 210, 60, 255}, shadow);
    CentredText(p, 400, 260, 4, "ARCADE FOOTBALL", white, shadow);
    if (index >= 1) Text(p, 581, 530, 2, "LOADING...", white);
    if (index >= 2) {
        const int left = 409, width = 615 - 409, height = 33;
        // Cover: a light frame with rounded-off corners, clear inside.
        const Rgba frame = {230, 230, 235, 255};
        Fill(p, left + 1, 601, width - 2, 2, frame);
        Fill(p, left + 1, 601 + height - 2, width - 2, 2, frame);
        Fill(p, left, 602, 2, height - 2, frame);
        Fill(p, left + width - 2, 602, 2, height - 2, frame);
        // Bar: a warm shade from top to bottom.
        ShadedBox(p, left, 635, width, height, {255, 230, 90, 255}, {230, 120, 20, 255}, {200, 100, 10, 255});
        // Background: a dark groove.
        ShadedBox(p, left, 669, width, height, {20, 25, 35, 220}, {45, 50, 60, 220}, {10, 10, 15, 255});
    }
    return p;
}

// A small picture for each folder the game reads by itself, so that each one exists and holds
// something its resource group can load.
Picture DrawMark(Rgba c) {
    Picture p = Blank(16, 16);
    Disc(p, 8.0f, 8.0f, 7.0f, {0, 0, 0, 255});
    Disc(p, 8.0f, 8.0f, 6.0f, c);
    return p;
}

// The notice board's picture: a light card the board's text stands on (the board draws its
// texts in blue and black, which the sky behind the screens would swallow), with the board's
// mark at its left.
Picture DrawNoticeCard() {
    Picture p = Blank(192, 56);
    ShadedBox(p, 0, 0, 192, 56, {255, 250, 232, 240}, {238, 228, 200, 240}, {150, 120, 60, 255});
    Disc(p, 26.0f, 28.0f, 15.0f, {0, 0, 0, 255});
    Disc(p, 26.0f, 28.0f, 13.0f, {250, 200, 40, 255});
    return p;
}

// A band of soft clouds that repeats sideways: white puffs of fixed places, each fading out
// from its middle and drawn again one picture width away so the band has no seam.
Picture DrawCloud(int index) {
    Picture p = Blank(256, 128);
    const float places[][3] = {{30, 70, 26},  {70, 58, 34},  {118, 74, 24},
                               {170, 62, 30}, {222, 72, 22}, {250, 66, 18}};
    const float shift = index == 0 ? 0.0f : 40.0f;
    const float strength = index == 0 ? 0.8f : 0.55f;
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x) {
            float alpha = 0.0f;
            for (const auto& place : places)
                for (float copy : {-256.0f, 0.0f, 256.0f}) {
                    const float dx = float(x) + 0.5f - (place[0] + shift + copy),
                                dy = float(y) + 0.5f - place[1];
                    const float d = std::sqrt(dx * dx + dy * dy) / place[2];
                    if (d < 1.0f) alpha = std::max(alpha, 1.0f - d * d);
                }
            Put(p, int(x), int(y), {255, 255, 255, uint8_t(255.0f * strength * alpha)});
        }
    return p;
}

bool AddGuiFiles(FileSet& files, std::string& error) {
    std::vector<std::pair<std::string, Picture>> pictures;
    for (int i = 0; i < 2; ++i) pictures.emplace_back(kCloudPictures[i], DrawCloud(i));
    pictures.emplace_back(kNoticeBoardPicture, DrawNoticeCard());
    pictures.emplace_back(kWaitingPicture, DrawWaiting());
    for (const char* mark : kGuiFolderMarks) pictures.emplace_back(mark, DrawMark({120, 220, 120, 255}));
    for (const auto& [path, picture] : pictures) {
        files[path] = EncodePng(picture);
        if (files[path].empty()) {
            error = path + ": the PNG encoder failed";
            return false;
        }
    }
    std::string sky;
    for (int i = 0; i < 2; ++i) {
        const std::string picture =
            std::string(kCloudPictures[i]).substr(std::string(kCloudPictures[i]).rfind('/') + 1);
        // The sky lies behind the screens' 3D scenes: its clouds keep out of the depth buffer.
        sky +=
            "shader gui/cloud" + std::to_string(i) +
            "\r\n{\r\n\ttechnique\r\n\t{\r\n\t\tpass\r\n\t\t{\r\n\t\t\tlight off\r\n\t\t\tcull none\r\n"
            "\t\t\tdepth_write off\r\n\t\t\tblend alpha_blend\r\n\t\t\tstage\r\n\t\t\t{\r\n\t\t\t\ttexture " +
            picture + " 2d none\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n";
    }
    sky +=
        "shader common/fade_in_out\r\n{\r\n\ttechnique\r\n\t{\r\n\t\tpass\r\n\t\t{\r\n\t\t\tlight off\r\n"
        "\t\t\tcull none\r\n\t\t\tblend alpha_blend\r\n\t\t}\r\n\t}\r\n}\r\n";
    files[kSkyShaders] = Bytes(sky.begin(), sky.end());
    const std::string picture =
        std::string(kNoticeBoardPicture).substr(std::string(kNoticeBoardPicture).rfind('/') + 1);
    const std::string board =
        "<Data type='0' x='12' y='14' w='192' h='56' context='" + picture +
        "'/>\n<Data type='1' x='64' y='24' font_size='14' context='Demo notice\\nboard' "
        "lx='64' ly='24' lw='120' lh='40' link='" +
        std::string(kNoticeBoardLink) + "'/>\n";
    files[kNoticeBoard] = Bytes(board.begin(), board.end());
    return true;
}

bool AddGameFiles(FileSet& files, std::string& error) {
    std::vector<std::pair<std::string, Picture>> pictures;
    for (int i = 0; i < 3; ++i) pictures.emplace_back(kSplashPictures[i], DrawSplash(i));
    // A plain white texture for the engine's own use; the marks get distinct names, since one
    // resource group may hold two of these folders.
    Picture white = Blank(8, 8);
    Fill(white, 0, 0, 8, 8, {255, 255, 255, 255});
    pictures.emplace_back("Resource/system/white.png", white);
    pictures.emplace_back("Resource/icon/level_mark.png", DrawMark({60, 160, 255, 255}));
    pictures.emplace_back("Resource/1033/icon/new_mark.png", DrawMark({255, 90, 60, 255}));
    pictures.emplace_back("Resource/model/img/shadow.png", DrawMark({0, 0, 0, 110}));
    // The other folders the game reads by itself (the waiting room's goalkeepers, a match's
    // resource groups) hold a mark each, named after its folder.
    for (const char* folder : kGameFolders) {
        const std::string path = folder;
        bool held = path == "Resource/model/Common";  // the models' folder
        for (const auto& [name, picture] : pictures) held = held || name.rfind(path + "/", 0) == 0;
        if (held) continue;
        std::string mark = path.substr(path.find('/') + 1);
        for (char& c : mark)
            if (c == '/') c = '_';
        pictures.emplace_back(path + "/" + mark + "_mark.png", DrawMark({255, 220, 60, 255}));
    }
    for (const auto& [path, picture] : pictures) {
        files[path] = EncodePng(picture);
        if (files[path].empty()) {
            error = path + ": the PNG encoder failed";
            return false;
        }
    }
    std::string ini = "[LogoInfo]\n";
    for (int i = 0; i < 3; ++i) {
        const std::string path = kSplashPictures[i];
        ini += "logo" + std::to_string(i) + "=" + path.substr(path.rfind('/') + 1) + "\n";
    }
    files[kLogoSettings] = Bytes(ini.begin(), ini.end());
    return true;
}

Bytes EncodePng(const Picture& picture) {
    if (picture.width == 0 || picture.height == 0 ||
        picture.rgba.size() != size_t(picture.width) * picture.height * 4)
        return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    Bytes out;
    std::vector<png_const_bytep> rows(picture.height);
    for (uint32_t y = 0; y < picture.height; ++y) rows[y] = &picture.rgba[size_t(y) * picture.width * 4];
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &WriteToVector, &FlushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), picture.height);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<int16_t> Tones(const std::vector<float>& hertz, float secondsEach, float loudness) {
    const size_t each = size_t(secondsEach * float(kSampleRate));
    const size_t fade = std::max<size_t>(1, each / 10);
    std::vector<int16_t> samples;
    samples.reserve(each * hertz.size());
    for (float f : hertz) {
        for (size_t i = 0; i < each; ++i) {
            const double t = double(i) / double(kSampleRate);
            double envelope = 1.0;
            if (i < fade) envelope = double(i) / double(fade);
            if (each - i < fade) envelope = double(each - i) / double(fade);
            // A tone with one overtone sounds less harsh than a bare sine.
            const double wave = std::sin(2.0 * M_PI * f * t) * 0.8 + std::sin(4.0 * M_PI * f * t) * 0.2;
            samples.push_back(int16_t(std::lround(wave * envelope * loudness * 32767.0)));
        }
    }
    return samples;
}

Bytes EncodeWav(const std::vector<int16_t>& samples) {
    const uint32_t data = uint32_t(samples.size() * 2);
    Bytes out;
    PutTag(out, "RIFF");
    PutU32(out, 36 + data);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, kSampleRate);
    PutU32(out, kSampleRate * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, data);
    for (int16_t s : samples) PutU16(out, uint16_t(s));
    return out;
}

Bytes EncodeOgg(const std::vector<int16_t>& samples) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, long(kSampleRate), 0.1f) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4F52564F);  // a fixed serial number keeps the stream's bytes stable
    Bytes out;
    ogg_page page;
    auto takePages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    takePages(true);

    const size_t chunk = 1024;
    size_t at = 0;
    ogg_packet packet;
    for (bool more = true; more;) {
        const size_t count = std::min(chunk, samples.size() - at);
        if (count == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, int(count));
            for (size_t i = 0; i < count; ++i) buffer[0][i] = float(samples[at + i]) / 32768.0f;
            vorbis_analysis_wrote(&vd, int(count));
            at += count;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                takePages(false);
                if (ogg_page_eos(&page)) more = false;
            }
        }
        if (count == 0) more = false;
    }
    takePages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<int16_t> GuiMusic() {
    const float c4 = 261.63f, e4 = 329.63f, g4 = 392.0f, a4 = 440.0f, f4 = 349.23f;
    return Tones({c4, e4, g4, e4, a4, f4, g4, c4}, 0.375f, 0.3f);
}

// The game's fixed sound effects (its sound table) that have no tune of their own below: a
// short blip each, its pitch stepping up a whole-tone scale so that they can be told apart.
const char* const kGameEffects[] = {
    "ACB_FallingDown",  "ACG_FallingDown",  "ACA_ClickGround",   "ACA_GetItem",      "ACA_Exclamation",
    "ACA_RunPush",      "ACB_Push",         "ACG_Push",          "ACA_SuddenStop",   "ACA_FullFury",
    "ACA_StrongKick",   "ACA_WeakKick",     "ACA_RefGround",     "ACA_RefWall",      "ACA_PassCombo",
    "ACA_WallBroken",   "ACA_CameraChange", "ACA_CameraFlyview", "ACA_CarExplosion", "ACA_CarRunning",
    "ACA_ShortMessage", "SAB_General",      "SAG_General",       "SAB_HeadTravel",   "SAG_HeadTravel",
    "SAA_Dash",         "SAB_PassSign",     "SAG_PassSign",      "UAA_HawkKick",     "saa_alldance",
    "sab_overhead",     "sag_overhead",     "SAB_Dance",         "SAG_Dance",        "SAG_Mighty",
    "SAB_EarthQuake",   "SAG_EarthQuake",   "SAB_Dodge",         "SAG_Dodge",        "SAB_WallDefense",
    "SAG_WallDefense",  "SAB_Lion",         "SAG_Lion",          "UAA_TornadoKick",  "SYS_GameDraw",
    "SYS_Ceremony",     "ACA_TimeStop",     "SYS_Half",          "ACA_BulletCam",    "SYS_EmptyStar",
    "SYS_FillStar",     "SYS_FullStar",     "SYS_Count",         "SYS_Clock_1",      "SYS_Clock_2",
    "SYS_Invitation",   "SYS_Medal",        "SYS_MagicOption",   "SYS_ResultBoard",  "SYS_Boardcast",
    "SPT_BoyCatch",     "SPT_ManCatch",     "SPT_GrandfaCatch",  "SPT_GirlCatch",    "SPT_WomanCatch",
    "SPT_GrandmaCatch", "SPT_BoyThrow",     "SPT_ManThrow",      "SPT_GrandfaThrow", "SPT_GirlThrow",
    "SPT_WomanThrow",   "SPT_GrandmaThrow", "SPT_BoyHit",        "SPT_ManHit",       "SPT_GrandfaHit",
    "SPT_GirlHit",      "SPT_WomanHit",     "SPT_GrandmaHit",    "SPT_DogPlaying",   "SPT_Crowd",
    "GKP_Throw",        "GKP_Kick",         "GKP_LowCatch",      "GKP_MidCatch",     "GKP_HighCatch",
    "GKP_SideCatch",    "GKP_sidepunch",    "gkp_midpunch",      "gkp_lowpunch",     "gkp_highpunch",
    "ACA_UseItem",      "ACA_UseSA",        "ITM_BirdEgg",       "ITM_MamaCall",     "ITM_BigMama",
    "ITM_Spicy",        "ITM_Banana",       "ITM_ItemBoxPop",    "ITM_Dglasses",     "ITM_Gas",
    "ITM_Itemdog_1",    "ITM_Itemdog_2",    "ITM_Itemdog_3",     "ITM_IceCream",     "ITM_BlackInk",
    "ITM_Balloon",      "SYS_Mcompleted_A", "SYS_Mcompleted_B",  "SYS_Mcompleted_C", "SYS_Mfailed_A",
    "SYS_Mfailed_B",    "SYS_Mfailed_C"};

std::map<std::string, std::vector<int16_t>> SoundEffects() {
    // Pitches of an equal-tempered scale around A 440.
    const float c5 = 523.25f, e5 = 659.25f, g5 = 783.99f, c6 = 1046.5f, a4 = 440.0f, f4 = 349.23f;
    std::map<std::string, std::vector<int16_t>> effects;
    // A whole tone is 2^(1/6); the scale wraps every two octaves so no blip gets shrill.
    float pitch = 220.0f;
    for (const char* stem : kGameEffects) {
        effects[std::string("Resource/sound/") + stem + ".wav"] = Tones({pitch}, 0.05f, 0.3f);
        pitch *= 1.122462f;
        if (pitch > 880.0f) pitch /= 4.0f;
    }
    std::map<std::string, std::vector<int16_t>> tunes = {
        {"Resource/sound/SYS_Globe.wav", Tones({110.0f}, 0.5f, 0.25f)},
        {"Resource/sound/SYS_Rolling.wav", Tones({82.41f}, 0.5f, 0.25f)},
        {"Resource/sound/SYS_GameStart.wav", Tones({c5, e5, g5, c6}, 0.12f, 0.5f)},
        {"Resource/sound/SYS_GameWin.wav", Tones({c5, g5, c6}, 0.15f, 0.5f)},
        {"Resource/sound/SYS_GameLose.wav", Tones({a4, f4}, 0.2f, 0.5f)},
        {"Resource/sound/SYS_NewMessage.wav", Tones({g5, c6}, 0.08f, 0.4f)},
        {"Resource/sound/ACA_Kick.wav", Tones({180.0f}, 0.06f, 0.6f)},
        {"Resource/sound/BGM_Win.wav", Tones({c5, e5, g5, c6, g5, c6}, 0.2f, 0.3f)},
        {"Resource/sound/BGM_Lose.wav", Tones({a4, f4, a4 / 2}, 0.3f, 0.3f)},
        {"Resource/sound/BGM_Draw.wav", Tones({a4, a4}, 0.3f, 0.3f)},
    };
    for (auto& [path, samples] : tunes) effects[path] = std::move(samples);
    return effects;
}

namespace {

// libjpeg reports a fault through its error handler, which must not return: it ends the
// encoding by a jump back into EncodeJpeg.
struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf back;
};
void JpegFailed(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

}  // namespace

Bytes EncodeJpeg(const Picture& picture) {
    if (picture.width == 0 || picture.height == 0 ||
        picture.rgba.size() != size_t(picture.width) * picture.height * 4)
        return {};
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &JpegFailed;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    std::vector<uint8_t> row(size_t(picture.width) * 3);
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = picture.width;
    info.image_height = picture.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint8_t* source = &picture.rgba[size_t(info.next_scanline) * picture.width * 4];
        for (uint32_t x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = source[size_t(x) * 4 + size_t(c)];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

}  // namespace demo
