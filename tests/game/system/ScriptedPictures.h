#pragma once

// What a scripted session's pictures show: a picture the script took after its line
// "print picture <name>", read back as RGBA, and its window sheet ("<picture>.widgets": every
// window shown, where it lies, its text and image, blanks written as '_'). Tests count the
// pixels of a colour inside a window's rectangle to tell whether a picture is drawn where the
// screen names it, or a figure drawn over a box.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace scriptedpictures {

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

inline Picture ReadPng(const std::string& path) {
    Picture picture;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba = std::move(pixels);
    return picture;
}

// One window of a sheet: its rectangle in the picture's pixels, its text and image.
struct SheetEntry {
    float left = 0, top = 0, right = 0, bottom = 0;
    std::string text, image;
};

inline std::map<std::string, SheetEntry> ReadSheet(const std::string& path) {
    std::map<std::string, SheetEntry> sheet;
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);  // the picture's size and state
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string depth, name, type, skip;
        SheetEntry entry;
        fields >> depth >> name >> type >> entry.left >> entry.top >> entry.right >> entry.bottom;
        for (int i = 0; i < 7; ++i) fields >> skip;  // clip, alpha, text length, own pixels
        fields >> entry.text >> entry.image;
        sheet[name] = entry;
    }
    return sheet;
}

// The picture a script took after its line "print picture <name>"; empty when there is none.
inline std::string PicturePath(const std::string& output, const std::string& name) {
    const std::string said = "script: picture " + name + "\n", taken = "script: picture ";
    const size_t at = output.find(said);
    if (at == std::string::npos) return std::string();
    const size_t path = output.find(taken, at + said.size());
    const size_t end = output.find(" with ", path);
    if (path == std::string::npos || end == std::string::npos) return std::string();
    return output.substr(path + taken.size(), end - path - taken.size());
}

inline Picture PictureOf(const std::string& output, const std::string& name) {
    const std::string path = PicturePath(output, name);
    EXPECT_FALSE(path.empty()) << "no picture " << name;
    Picture picture = ReadPng(path);
    EXPECT_GT(picture.width, 0u) << path;
    return picture;
}

inline std::map<std::string, SheetEntry> SheetOf(const std::string& output, const std::string& name) {
    return ReadSheet(PicturePath(output, name) + ".widgets");
}

using Colour = std::function<bool(int, int, int)>;

// The share (0 to 1) of a window's pixels that are of a colour; 0 for a window not shown.
inline double ShareIn(const Picture& picture, const SheetEntry& window, const Colour& colour) {
    size_t count = 0, all = 0;
    for (int y = int(window.top); y < int(window.bottom) && y < int(picture.height); ++y)
        for (int x = int(window.left); x < int(window.right) && x < int(picture.width); ++x) {
            if (x < 0 || y < 0) continue;
            const uint8_t* p = &picture.rgba[(size_t(y) * picture.width + size_t(x)) * 4];
            ++all;
            if (colour(p[0], p[1], p[2])) ++count;
        }
    return all == 0 ? 0.0 : double(count) / double(all);
}

// A colour within a few steps of another on every channel.
inline Colour Near(int r, int g, int b, int within = 16) {
    return [=](int pr, int pg, int pb) {
        return std::abs(pr - r) <= within && std::abs(pg - g) <= within && std::abs(pb - b) <= within;
    };
}

// Whether the game's pointer is drawn with its hot spot at x, y: the demo cursor's arrow, its
// tip two pixels up and left of the hot spot, a light body (in any of its four states' colours)
// inside a dark edge along its left side. Nine in ten of the shape's pixels must match, so that
// a white line of the pitch or a light window under the hot spot does not pass for it.
inline bool PointerAt(const Picture& picture, int x, int y) {
    const int left = x - 2, top = y - 2;
    size_t body = 0, lightBody = 0, edge = 0, darkEdge = 0;
    auto pixel = [&picture](int px, int py) -> const uint8_t* {
        if (px < 0 || py < 0 || px >= int(picture.width) || py >= int(picture.height)) return nullptr;
        return &picture.rgba[(size_t(py) * picture.width + size_t(px)) * 4];
    };
    for (int row = 1; row < 16; ++row) {
        const int width = row / 2 + 1;
        for (int column = 1; column < width; ++column) {
            const uint8_t* p = pixel(left + column, top + row);
            ++body;
            if (p != nullptr && std::min({p[0], p[1], p[2]}) >= 110 && std::max({p[0], p[1], p[2]}) >= 190)
                ++lightBody;
        }
        const uint8_t* p = pixel(left, top + row);
        ++edge;
        if (p != nullptr && std::max({p[0], p[1], p[2]}) < 70) ++darkEdge;
    }
    return lightBody * 10 >= body * 9 && darkEdge * 10 >= edge * 9;
}

}  // namespace scriptedpictures
