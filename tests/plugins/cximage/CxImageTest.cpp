// The imaging kit on its own: every format it writes reads back with the same pixels (JPEG
// within its loss), rows counted from the bottom, and bad data gives an invalid image with a
// reason rather than a crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cximage/CxImage.h"
#include "plugins/ImageFiles.h"

namespace {

using imagetest::Bytes;

// Each channel follows its own formula, so a swap of channels, rows or columns shows up in a
// comparison. In a 5 x 3 picture the last pixel (4, 2) gets blue 163, green 107, red 182 and alpha
// 129. No value wraps past 255 at that size, and y counts from the bottom row.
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

// Encode allocates the buffer and the caller has to release it with free, so the bytes are copied
// into a vector first. A failed Encode gives an empty vector, which callers check before they use
// or patch the file.
Bytes Encoded(CxImage& image, uint32_t format) {
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    if (!image.Encode(buffer, size, format)) return Bytes();
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The tolerance covers blue, green and red. Alpha is compared exactly, and then only where
// keepsAlpha is set.
struct Case {
    uint32_t format;
    bool keepsAlpha;
    int tolerance;
};

class KitRoundTrip : public testing::TestWithParam<Case> {};

// Writes the pattern in the format under test and decodes it again from memory. Both images are
// read at the same x and y, so a writer and a reader that disagree on row order fail here as well
// as ones that change colours.
TEST_P(KitRoundTrip, WrittenImagesReadBackPixelForPixel) {
    const Case& c = GetParam();
    CxImage image = PatternImage(5, 3);
    const Bytes file = Encoded(image, c.format);
    ASSERT_FALSE(file.empty()) << image.GetLastError();
    CxImage back(file.data(), uint32_t(file.size()), c.format);
    ASSERT_TRUE(back.IsValid()) << back.GetLastError();
    ASSERT_EQ(back.GetWidth(), 5u);
    ASSERT_EQ(back.GetHeight(), 3u);
    // Alpha may come back per pixel or in the palette, and either counts as kept. For a format
    // that drops it, both answers must be false.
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

// JPEG's tolerance of 60 still catches a picture turned upside down: green is 7 in the bottom row
// and 107 in the top row, a difference of 100. The other formats must match exactly.
INSTANTIATE_TEST_SUITE_P(Formats, KitRoundTrip,
                         testing::Values(Case{CXIMAGE_FORMAT_BMP, false, 0},
                                         Case{CXIMAGE_FORMAT_PNG, true, 0}, Case{CXIMAGE_FORMAT_TIF, true, 0},
                                         Case{CXIMAGE_FORMAT_TGA, true, 0}, Case{CXIMAGE_FORMAT_ICO, true, 0},
                                         Case{CXIMAGE_FORMAT_PCX, false, 0},
                                         Case{CXIMAGE_FORMAT_JPG, false, 60}));

TEST(Kit, RowsCountFromTheBottomOfThePicture) {
    // Top row red, bottom row blue, as a file stores it.
    const Bytes bgra = {0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    // Bmp24 takes its rows from the top and stores the bottom one first, so the blue row leads in
    // the file while the red row leads in bgra.
    const Bytes file = imagetest::Bmp24(2, 2, bgra);
    CxImage image(file.data(), uint32_t(file.size()), CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(image.IsValid()) << image.GetLastError();
    // Of the two rows, y = 1 is the upper one. A decoder that numbered rows from the top would
    // give blue here.
    EXPECT_EQ(image.GetPixelColor(0, 1).rgbRed, 255);
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbBlue, 255);
    EXPECT_FALSE(image.AlphaIsValid());
}

TEST(Kit, BadDataAndImpossibleRequestsFailCleanly) {
    const Bytes junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', 0, 1, 2, 3};
    // The same 16 bytes are offered under nine format numbers. Whichever is asked for, the image
    // must be invalid, carry a message and report a width of 0.
    for (uint32_t format : {1u, 3u, 4u, 5u, 6u, 7u, 8u, 2u, 99u}) {
        CxImage image(junk.data(), uint32_t(junk.size()), format);
        EXPECT_FALSE(image.IsValid()) << format;
        EXPECT_STRNE(image.GetLastError(), "") << format;
        EXPECT_EQ(image.GetWidth(), 0u);
    }
    // Null data with a size of 0 must give an invalid image.
    CxImage none(nullptr, 0, CXIMAGE_FORMAT_PNG);
    EXPECT_FALSE(none.IsValid());

    // Both outputs start with values that a failed Encode must overwrite. Had they started as null
    // and 0, the checks below could not tell whether Encode had cleared them.
    uint8_t* buffer = reinterpret_cast<uint8_t*>(1);
    int32_t size = 7;
    CxImage empty;
    EXPECT_FALSE(empty.Encode(buffer, size, CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0);
    CxImage gif = PatternImage(2, 2);
    EXPECT_FALSE(gif.Encode(buffer, size, CXIMAGE_FORMAT_GIF));  // not among the kit's writers
    // At 300 pixels the width is past 256, so the writer has to refuse the picture instead of
    // storing a shortened size.
    CxImage large(300, 2, 32, 0);
    EXPECT_FALSE(large.Encode(buffer, size, CXIMAGE_FORMAT_ICO));  // icons stop at 256
}

TEST(Kit, HeadersThatLieAboutTheSizeAreRefusedBeforeDecoding) {
    CxImage source = PatternImage(3, 2);
    const Bytes pcx = Encoded(source, CXIMAGE_FORMAT_PCX);
    const Bytes tga = Encoded(source, CXIMAGE_FORMAT_TGA);
    // One black pixel makes a file of 58 bytes: 54 of headers and a single row of 3 bytes padded
    // to 4.
    const Bytes bmp = imagetest::Bmp24(1, 1, Bytes(4, 0));
    // A case overwrites the header from offset `at` with little-endian values. In a BMP the width
    // is at 18, the height at 22 and the palette count at 46; in a TGA the width is at 12 and the
    // height at 14. A PCX keeps its minimum at 4 and 6 and its maximum at 8 and 10, and a side is
    // maximum - minimum + 1, so 0xFFFF from a minimum of 0 gives 65536.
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
        // The bytes are replaced in place, so the file keeps its length while its header claims
        // something else. The case owns its copy of the file, so the next case starts from an
        // unpatched one.
        std::copy(c.bytes.begin(), c.bytes.end(), c.file.begin() + long(c.at));
        CxImage image(c.file.data(), uint32_t(c.file.size()), c.format);
        EXPECT_FALSE(image.IsValid()) << c.what;
    }
}

// Files that ImageMagick and Pillow wrote (tests/data/images) decode to the picture they hold:
// straight alpha whatever the file's depth, layout or header.
TEST(Kit, FilesOfOtherToolsDecodeToTheirPicture) {
    // `gray` selects the expected picture with red in all three colours. `premultiplied` widens
    // the colour tolerance but leaves the alpha check exact.
    struct Case {
        const char* file;
        uint32_t format;
        bool gray;
        bool premultiplied;  // stored multiplied by alpha: colours come back within rounding
    } cases[] = {
        {"tiff_16bit_rgba.tif", CXIMAGE_FORMAT_TIF, false, false},
        {"tiff_planar_rgba.tif", CXIMAGE_FORMAT_TIF, false, false},
        {"tiff_tiled_rgba.tif", CXIMAGE_FORMAT_TIF, false, false},
        {"tiff_gray_alpha.tif", CXIMAGE_FORMAT_TIF, true, false},
        {"tiff_16bit_assoc.tif", CXIMAGE_FORMAT_TIF, false, true},
        {"png_16bit_interlaced.png", CXIMAGE_FORMAT_PNG, false, false},
        {"bmp_v5_rgba.bmp", CXIMAGE_FORMAT_BMP, false, false},
        {"bmp_v4_rgba.bmp", CXIMAGE_FORMAT_BMP, false, false},
        {"bmp_pillow_rgba.bmp", CXIMAGE_FORMAT_BMP, false, false},
    };
    for (const Case& c : cases) {
        const Bytes file = imagetest::Fixture(c.file);
        ASSERT_FALSE(file.empty()) << c.file;
        CxImage image(file.data(), uint32_t(file.size()), c.format);
        ASSERT_TRUE(image.IsValid()) << c.file << ": " << image.GetLastError();
        ASSERT_EQ(image.GetWidth(), 8u) << c.file;
        ASSERT_EQ(image.GetHeight(), 6u) << c.file;
        EXPECT_TRUE(image.AlphaIsValid()) << c.file;
        const Bytes expected = imagetest::FixturePicture(c.gray);
        for (long y = 0; y < 6; ++y)
            for (long x = 0; x < 8; ++x) {
                const uint8_t* e = &expected[size_t(y * 8 + x) * 4];
                // The expected bytes run from the top row and the kit's rows from the bottom, so
                // row y of the six is found at 5 - y.
                const RGBQUAD got = image.GetPixelColor(x, 5 - y, true);
                // Rounding a premultiplied colour can shift it by half a step, and dividing by
                // alpha / 255 enlarges that to about 128 / alpha. At alpha 255 the tolerance is 1;
                // at 20, the lowest in the picture (255 - 47 * 5), it is 1 + 6 = 7. As alpha stays
                // above 0, the division is defined.
                const int tolerance = c.premultiplied ? 1 + 128 / e[3] : 0;
                EXPECT_NEAR(got.rgbBlue, e[0], tolerance) << c.file << " " << x << "," << y;
                EXPECT_NEAR(got.rgbGreen, e[1], tolerance) << c.file << " " << x << "," << y;
                EXPECT_NEAR(got.rgbRed, e[2], tolerance) << c.file << " " << x << "," << y;
                EXPECT_EQ(got.rgbReserved, e[3]) << c.file << " " << x << "," << y;
            }
    }
}

// The picture, rows from the top, of an image of the kit.
Bytes PixelsOf(const CxImage& image) {
    Bytes bgra;
    // The kit's highest y is the top row, so counting down gives the order the expected pictures
    // use. y is signed so that the loop can end at -1; an image of height 0 starts there and gives
    // no bytes.
    for (long y = long(image.GetHeight()) - 1; y >= 0; --y)
        for (long x = 0; x < long(image.GetWidth()); ++x) {
            const RGBQUAD c = image.GetPixelColor(x, y, true);
            bgra.insert(bgra.end(), {c.rgbBlue, c.rgbGreen, c.rgbRed, c.rgbReserved});
        }
    return bgra;
}

TEST(Kit, BmpFilesOfEveryDepthAndHeaderDecodeToTheirPicture) {
    // `blackWhite` selects which fixture picture to expect, and `indexed` says whether the decoded
    // image must still have a palette. The two 16-bit files have none.
    const struct {
        const char* file;
        bool blackWhite;
        bool indexed;
    } cases[] = {
        {"bmp_1bit.bmp", true, true},  {"bmp_4bit.bmp", false, true}, {"bmp_8bit.bmp", false, true},
        {"bmp_rle8.bmp", false, true}, {"bmp_os2.bmp", false, true},  {"bmp_565.bmp", false, false},
        {"bmp_555.bmp", false, false},
    };
    for (const auto& c : cases) {
        const Bytes file = imagetest::Fixture(c.file);
        ASSERT_FALSE(file.empty()) << c.file;
        CxImage image(file.data(), uint32_t(file.size()), CXIMAGE_FORMAT_BMP);
        ASSERT_TRUE(image.IsValid()) << c.file << ": " << image.GetLastError();
        // The comparison can be exact even for 5 and 6 bits a channel, because the picture holds
        // just 0 and 255, the two ends of the range. It covers alpha too, which must read as 255.
        EXPECT_EQ(PixelsOf(image), imagetest::FixtureColours(c.blackWhite)) << c.file;
        EXPECT_EQ(image.IsIndexed(), c.indexed) << c.file;
        EXPECT_FALSE(image.AlphaIsValid() || image.AlphaPaletteIsValid()) << c.file;
    }
}

// Rows stored from the top (a negative height), and 4-bit runs with a jump and line ends.
TEST(Kit, BmpRowsFromTheTopAndFourBitRunsDecode) {
    const Bytes bgra = {1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255,
                        10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255};
    Bytes topDown = imagetest::Bmp24(3, 2, bgra);
    const size_t row = 12;  // 9 bytes padded to 12
    // The pixel rows are copied out first because the swap below writes over the place it would
    // otherwise read from.
    Bytes rows(topDown.begin() + 54, topDown.end());
    std::copy(rows.begin() + long(row), rows.end(), topDown.begin() + 54);
    std::copy(rows.begin(), rows.begin() + long(row), topDown.begin() + 54 + long(row));
    // The height field at offset 22 becomes -2, which marks the rows as stored from the top.
    // Together with the swapped rows this describes the same picture, so the result must equal
    // bgra; a decoder that ignored the sign would return the two rows exchanged.
    const int32_t negative = -2;
    std::memcpy(&topDown[22], &negative, 4);
    CxImage flipped(topDown.data(), uint32_t(topDown.size()), CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(flipped.IsValid()) << flipped.GetLastError();
    EXPECT_EQ(PixelsOf(flipped), bgra);

    // 4 x 2, palette black, red, green: bottom row "1 2 1 2", top row a jump of two, then "2 2".
    Bytes rle = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0};
    // The info header starts here, after the 14-byte file header. That one gives the pixel data's
    // offset as 66: 14 + 40 + 3 palette entries of 4 bytes. Its file size is left at 0, and the
    // picture must load all the same.
    imagetest::Put32(rle, 40);
    imagetest::Put32(rle, 4);
    imagetest::Put32(rle, 2);
    imagetest::Put16(rle, 1);
    imagetest::Put16(rle, 4);
    imagetest::Put32(rle, 2);  // run-length coded, 4 bits
    for (int i = 0; i < 3; ++i) imagetest::Put32(rle, 0);
    imagetest::Put32(rle, 3);  // three colours
    imagetest::Put32(rle, 0);
    // Palette entries are blue, green, red and a reserved byte. That byte is 0 here, yet the
    // pixels must come back with alpha 255.
    rle.insert(rle.end(), {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0});
    // In pairs: 4, 0x12 is a run of four pixels alternating between colours 1 and 2; 0, 0 ends the
    // row; 0, 2 with 2, 0 jumps two pixels right and no rows up; 2, 0x22 is two pixels of colour
    // 2; 0, 1 ends the bitmap. The two pixels jumped over must read as colour 0, black.
    rle.insert(rle.end(), {4, 0x12, 0, 0, 0, 2, 2, 0, 2, 0x22, 0, 1});
    CxImage runs(rle.data(), uint32_t(rle.size()), CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(runs.IsValid()) << runs.GetLastError();
    const Bytes black = {0, 0, 0, 255}, red = {0, 0, 255, 255}, green = {0, 255, 0, 255};
    Bytes expected;
    for (const Bytes* p : {&black, &black, &green, &green, &red, &green, &red, &green})
        expected.insert(expected.end(), p->begin(), p->end());
    EXPECT_EQ(PixelsOf(runs), expected);
}

TEST(Kit, ACmykJpegDecodesToItsColours) {
    const Bytes file = imagetest::Fixture("jpeg_cmyk.jpg");
    ASSERT_FALSE(file.empty());
    CxImage image(file.data(), uint32_t(file.size()), CXIMAGE_FORMAT_JPG);
    ASSERT_TRUE(image.IsValid()) << image.GetLastError();
    ASSERT_EQ(image.GetWidth(), 16u);
    ASSERT_EQ(image.GetHeight(), 8u);
    EXPECT_FALSE(image.AlphaIsValid());
    // The colours ImageMagick reads back from the same file.
    for (long y = 0; y < 8; ++y)
        for (long x = 0; x < 16; ++x) {
            const RGBQUAD got = image.GetPixelColor(x, y, true);
            // The picture is two flat halves of eight columns with all rows alike, so the expected
            // colour depends on x alone.
            const int red = x < 8 ? 200 : 29, green = x < 8 ? 39 : 159, blue = x < 8 ? 90 : 219;
            EXPECT_NEAR(got.rgbRed, red, 2) << x << "," << y;
            EXPECT_NEAR(got.rgbGreen, green, 2) << x << "," << y;
            EXPECT_NEAR(got.rgbBlue, blue, 2) << x << "," << y;
        }
}

// Headers whose sizes the file cannot hold are refused before DevIL is asked, which would
// allocate what they claim (an icon with a lying bit count made it ask for 2.47 GB).
TEST(Kit, SizesAreCheckedAgainstTheFileBeforeDevILSeesThem) {
    CxImage source = PatternImage(3, 2);
    const Bytes ico = Encoded(source, CXIMAGE_FORMAT_ICO);
    const Bytes tga = Encoded(source, CXIMAGE_FORMAT_TGA);
    const Bytes pcx = Encoded(source, CXIMAGE_FORMAT_PCX);
    // The edits below write at fixed offsets, so the files have to exist before they are patched.
    ASSERT_FALSE(ico.empty() || tga.empty() || pcx.empty());
    // The icon's bitmap header starts at 22: width at 26, height at 30, bit count at 36.
    typedef std::vector<std::pair<size_t, std::vector<uint8_t>>> Edits;
    // Offsets are as in the file, values little-endian. An icon's height counts the colour rows
    // and the mask rows together, so 4096 rows are written as 0x2000. The PCX case also sets the
    // bytes per line at 66 to 4096, to agree with its new width, which leaves the missing data as
    // what is wrong.
    struct Case {
        const char* what;
        uint32_t format;
        const Bytes& file;
        Edits edits;
    } cases[] = {
        {"ICO with a bit count of 65535", CXIMAGE_FORMAT_ICO, ico, {{36, {0xFF, 0xFF}}}},
        {"ICO with a bit count of 0", CXIMAGE_FORMAT_ICO, ico, {{36, {0, 0}}}},
        {"ICO of 4096 x 4096 in 160 bytes", CXIMAGE_FORMAT_ICO, ico, {{26, {0, 0x10, 0, 0, 0, 0x20, 0, 0}}}},
        {"ICO counting 300 palette entries", CXIMAGE_FORMAT_ICO, ico, {{54, {0x2C, 0x01, 0, 0}}}},
        {"TGA of 4096 x 4096 in 42 bytes", CXIMAGE_FORMAT_TGA, tga, {{12, {0, 0x10, 0, 0x10}}}},
        {"run-length TGA of 4096 x 4096 in 42 bytes",
         CXIMAGE_FORMAT_TGA,
         tga,
         {{2, {10}}, {12, {0, 0x10, 0, 0x10}}}},
        {"PCX of 4096 x 4096 in a few hundred bytes",
         CXIMAGE_FORMAT_PCX,
         pcx,
         {{8, {0xFF, 0x0F, 0xFF, 0x0F}}, {66, {0x00, 0x10}}}},
    };
    for (const Case& c : cases) {
        // Each case patches its own copy, because `file` refers to the originals that the last
        // loop loads unchanged.
        Bytes file = c.file;
        for (const auto& edit : c.edits)
            std::copy(edit.second.begin(), edit.second.end(), file.begin() + long(edit.first));
        CxImage image(file.data(), uint32_t(file.size()), c.format);
        EXPECT_FALSE(image.IsValid()) << c.what;
        // The exact message shows that the size check refused the file, not a decoder that failed
        // later on.
        EXPECT_STREQ(image.GetLastError(), "the header's sizes do not describe a picture") << c.what;
    }
    // The untouched files still load.
    for (const auto& good : {std::make_pair(CXIMAGE_FORMAT_ICO, ico), std::make_pair(CXIMAGE_FORMAT_TGA, tga),
                             std::make_pair(CXIMAGE_FORMAT_PCX, pcx)}) {
        CxImage image(good.second.data(), uint32_t(good.second.size()), good.first);
        EXPECT_TRUE(image.IsValid()) << good.first << ": " << image.GetLastError();
    }
}

TEST(Kit, APictureLargerThanItsFileCanHoldIsRefusedBeforeDecoding) {
    Bytes rgb(16 * 8 * 3, 100);
    Bytes jpeg = imagetest::Jpeg(16, 8, rgb);
    // The frame header (SOF0) holds the height and width, big-endian, after its length and
    // precision; 8000 x 8000 in a file of a few hundred bytes.
    size_t at = 2;
    // Walks the segments from just after the two-byte start marker. A segment is a two-byte marker
    // and a big-endian length that counts itself but not the marker, so one of length 16 at 2
    // leads to 2 + 2 + 16 = 20. The walk stops at the bytes FF C0.
    while (at + 4 < jpeg.size() && !(jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0))
        at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
    // The patch reaches at + 8, and the test also ends here if no frame header was found.
    ASSERT_LT(at + 9, jpeg.size());
    // These are the high bytes of height and width and the next line sets the low ones: 0x1F40 is
    // 8000.
    jpeg[at + 5] = jpeg[at + 7] = 0x1F;
    jpeg[at + 6] = jpeg[at + 8] = 0x40;
    CxImage image(jpeg.data(), uint32_t(jpeg.size()), CXIMAGE_FORMAT_JPG);
    EXPECT_FALSE(image.IsValid());
    EXPECT_STREQ(image.GetLastError(), "the picture is larger than the file can hold");
}

TEST(Kit, PixelsOutsideTheImageAreIgnored) {
    CxImage image(2, 2, 32, 0);
    // With a width of 2, x = -1 and x = 2 lie just past either side. Both writes must simply
    // return.
    image.SetPixelColor(-1, 0, RGBQUAD{1, 2, 3, 4}, true);
    image.SetPixelColor(2, 0, RGBQUAD{1, 2, 3, 4}, true);
    const RGBQUAD outside = image.GetPixelColor(5, 5);
    // The four bytes are added as int, so the sum cannot wrap and is 0 only when all of them are.
    EXPECT_EQ(outside.rgbBlue + outside.rgbGreen + outside.rgbRed + outside.rgbReserved, 0);
}

}  // namespace
