// The framebuffer saved as a PNG reads back pixel for pixel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "render/Raster/RasterTestUtil.h"

namespace raster_test {
namespace {

// The process id in the name keeps two test runs going at the same time from writing each other's
// files, while the suffix tells apart the files of one run.
std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() /
            (std::string("orvo-raster-") + std::to_string(::getpid()) + name))
        .string();
}

TEST(RasterPng, SaveAndLoadRoundTrip) {
    Framebuffer fb;
    Resize(fb, 5, 3);
    // Each of the 15 pixels gets its own value, with all four bytes changing: the first is
    // 0x81020304, the last 0x8F1E2D3C. Swapped channels, a shifted row or a dropped alpha
    // therefore break the comparison.
    for (size_t i = 0; i < fb.color.size(); ++i)
        fb.color[i] = 0x01020304u * static_cast<uint32_t>(i + 1) | 0x80000000u;
    const std::string path = TempPath("round.png");
    std::string error;
    ASSERT_TRUE(SavePng(fb, path, &error)) << error;
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(LoadPng(path, w, h, pixels, &error)) << error;
    EXPECT_EQ(w, 5u);
    EXPECT_EQ(h, 3u);
    EXPECT_EQ(pixels, fb.color);
    std::remove(path.c_str());
}

TEST(RasterPng, FailuresAreReportedNotThrown) {
    Framebuffer empty;
    std::string error;
    EXPECT_FALSE(SavePng(empty, TempPath("empty.png"), &error));
    Framebuffer fb;
    Resize(fb, 2, 2);
    EXPECT_FALSE(SavePng(fb, "/nonexistent-folder/x.png", &error));
    EXPECT_FALSE(error.empty());

    // A truncated PNG gives an error, not a crash.
    const std::string good = TempPath("good.png"), cut = TempPath("cut.png");
    ASSERT_TRUE(SavePng(fb, good));
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The temporary stream is closed at the end of this statement, so the half file is fully
    // written before LoadPng opens it.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    uint32_t w, h;
    std::vector<uint32_t> pixels;
    EXPECT_FALSE(LoadPng(cut, w, h, pixels, &error));
    EXPECT_FALSE(LoadPng(TempPath("missing.png"), w, h, pixels, &error));
    std::remove(good.c_str());
    std::remove(cut.c_str());
}

}  // namespace
}  // namespace raster_test
