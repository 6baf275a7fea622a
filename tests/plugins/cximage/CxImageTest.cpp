// The imaging kit on its own: every format it writes reads back with the same pixels (JPEG
// within its loss), rows counted from the bottom, and bad data gives an invalid image with a
// reason rather than a crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cximage/CxImage.h"
#include "plugins/ImageFiles.h"

namespace {

using imagetest::Bytes;

CxImage PatternImage(unsigned int width, unsigned int height) {
    CxImage image(width, height, 32, CXIMAGE_FORMAT_UNKNOWN);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            const RGBQUAD c = {uint8_t(x * 40 + 3), uint8_t(y * 50 + 7), uint8_t((x + y * width) * 13),
                               uint8_t(255 - (x + y * width) * 9)};
            image.SetPixelColor(long(x), long(y), c, true);
        }
    return image;
}

Bytes Encoded(CxImage& image, uint32_t format) {
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    if (!image.Encode(buffer, size, format)) return Bytes();
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

struct Case {
    uint32_t format;
    bool keepsAlpha;
    int tolerance;
};

class KitRoundTrip : public testing::TestWithParam<Case> {};

TEST_P(KitRoundTrip, WrittenImagesReadBackPixelForPixel) {
    const Case& c = GetParam();
    CxImage image = PatternImage(5, 3);
    const Bytes file = Encoded(image, c.format);
    ASSERT_FALSE(file.empty()) << image.GetLastError();
    CxImage back(file.data(), uint32_t(file.size()), c.format);
    ASSERT_TRUE(back.IsValid()) << back.GetLastError();
    ASSERT_EQ(back.GetWidth(), 5u);
    ASSERT_EQ(back.GetHeight(), 3u);
    EXPECT_EQ(back.AlphaIsValid() || back.AlphaPaletteIsValid(), c.keepsAlpha);
    for (long y = 0; y < 3; ++y)
        for (long x = 0; x < 5; ++x) {
            const RGBQUAD a = image.GetPixelColor(x, y, true);
            const RGBQUAD b = back.GetPixelColor(x, y, true);
            EXPECT_NEAR(a.rgbBlue, b.rgbBlue, c.tolerance) << x << "," << y;
            EXPECT_NEAR(a.rgbGreen, b.rgbGreen, c.tolerance) << x << "," << y;
            EXPECT_NEAR(a.rgbRed, b.rgbRed, c.tolerance) << x << "," << y;
            if (c.keepsAlpha) {
                EXPECT_EQ(a.rgbReserved, b.rgbReserved) << x << "," << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Formats, KitRoundTrip,
                         testing::Values(Case{CXIMAGE_FORMAT_BMP, false, 0},
                                         Case{CXIMAGE_FORMAT_PNG, true, 0}, Case{CXIMAGE_FORMAT_TIF, true, 0},
                                         Case{CXIMAGE_FORMAT_TGA, true, 0}, Case{CXIMAGE_FORMAT_ICO, true, 0},
                                         Case{CXIMAGE_FORMAT_PCX, false, 0},
                                         Case{CXIMAGE_FORMAT_JPG, false, 60}));

TEST(Kit, RowsCountFromTheBottomOfThePicture) {
    // Top row red, bottom row blue, as a file stores it.
    const Bytes bgra = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const Bytes file = imagetest::Bmp24(2, 2, bgra);
    CxImage image(file.data(), uint32_t(file.size()), CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(image.IsValid()) << image.GetLastError();
    EXPECT_EQ(image.GetPixelColor(0, 1).rgbRed, 255);
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbBlue, 255);
    EXPECT_FALSE(image.AlphaIsValid());
}

TEST(Kit, BadDataAndImpossibleRequestsFailCleanly) {
    const Bytes junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', 0, 1, 2, 3};
    for (uint32_t format : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 2u, 99u}) {
        CxImage image(junk.data(), uint32_t(junk.size()), format);
        EXPECT_FALSE(image.IsValid()) << format;
        EXPECT_STRNE(image.GetLastError(), "") << format;
        EXPECT_EQ(image.GetWidth(), 0u);
    }
    CxImage none(nullptr, 0, CXIMAGE_FORMAT_PNG);
    EXPECT_FALSE(none.IsValid());

    uint8_t* buffer = reinterpret_cast<uint8_t*>(1);
    int32_t size = 7;
    CxImage empty;
    EXPECT_FALSE(empty.Encode(buffer, size, CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0);
    CxImage gif = PatternImage(2, 2);
    EXPECT_FALSE(gif.Encode(buffer, size, CXIMAGE_FORMAT_GIF));  // not among the kit's writers
    CxImage large(300, 2, 32, 0);
    EXPECT_FALSE(large.Encode(buffer, size, CXIMAGE_FORMAT_ICO));  // icons stop at 256
}

TEST(Kit, HeadersThatLieAboutTheSizeAreRefusedBeforeDecoding) {
    CxImage source = PatternImage(3, 2);
    const Bytes pcx = Encoded(source, CXIMAGE_FORMAT_PCX);
    const Bytes tga = Encoded(source, CXIMAGE_FORMAT_TGA);
    const Bytes bmp = imagetest::Bmp24(1, 1, Bytes(4, 0));
    struct Case {
        const char* what;
        uint32_t format;
        Bytes file;
        size_t at;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"PCX minimum past maximum", CXIMAGE_FORMAT_PCX, pcx, 6, {0x00, 0x4F}},
        {"PCX of 65536 x 65536", CXIMAGE_FORMAT_PCX, pcx, 8, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"BMP of 8 million squared", CXIMAGE_FORMAT_BMP, bmp, 18, {0xFF, 0xFF, 0x7F, 0, 0xFF, 0xFF, 0x7F, 0}},
        {"BMP of negative width", CXIMAGE_FORMAT_BMP, bmp, 18, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"BMP counting 4 billion palette entries", CXIMAGE_FORMAT_BMP, bmp, 46, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"BMP counting 257 palette entries", CXIMAGE_FORMAT_BMP, bmp, 46, {0x01, 0x01, 0, 0}},
        {"BMP of 8 million rows in 58 bytes", CXIMAGE_FORMAT_BMP, bmp, 22, {0x02, 0x00, 0x80, 0x00}},
        {"TGA of width 0", CXIMAGE_FORMAT_TGA, tga, 12, {0, 0}},
        {"TGA of 65535 x 65535", CXIMAGE_FORMAT_TGA, tga, 12, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (Case& c : cases) {
        std::copy(c.bytes.begin(), c.bytes.end(), c.file.begin() + long(c.at));
        CxImage image(c.file.data(), uint32_t(c.file.size()), c.format);
        EXPECT_FALSE(image.IsValid()) << c.what;
    }
}

TEST(Kit, PixelsOutsideTheImageAreIgnored) {
    CxImage image(2, 2, 32, 0);
    image.SetPixelColor(-1, 0, RGBQUAD{1, 2, 3, 4}, true);
    image.SetPixelColor(2, 0, RGBQUAD{1, 2, 3, 4}, true);
    const RGBQUAD outside = image.GetPixelColor(5, 5);
    EXPECT_EQ(outside.rgbBlue + outside.rgbGreen + outside.rgbRed + outside.rgbReserved, 0);
}

}  // namespace
