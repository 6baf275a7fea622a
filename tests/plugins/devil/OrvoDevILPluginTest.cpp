// The DDS, PSD and HDR plug-in as the engine finds it: DXT files copied block for block into
// their faces and levels, every other file decoded by DevIL, textures written back through
// DevIL whatever their size, and failures answered as failures.

#include <gtest/gtest.h>

#include <string>

#include "devil/OrvoDevILSerializer.h"
#include "plugins/ImageEngine.h"
#include "plugins/ImageFiles.h"

namespace {

using imagetest::Bytes;
using imagetest::Engine;
using imagetest::Put32;

// The header's flags the cases use. Flags: the level count and the depth are given, the pitch
// field is a row's pitch. Pixel flags: a compression code, RGB, alpha, luminance. Caps: more than
// one surface, levels. Caps2: a cube map, its sides, a volume.
constexpr uint32_t kLevelCount = 0x20000, kDepthGiven = 0x800000, kPitchGiven = 0x8;
constexpr uint32_t kCompressed = 0x4, kRgb = 0x40, kAlpha = 0x1, kLuminance = 0x20000;
constexpr uint32_t kComplex = 0x8, kLevelCaps = 0x400000;
constexpr uint32_t kCubeMap = 0x200, kVolume = 0x200000;
constexpr uint32_t kPositiveX = 0x400, kNegativeY = 0x2000, kPositiveZ = 0x4000, kNegativeZ = 0x8000;
constexpr uint32_t kAllSides = 0xFC00;
constexpr uint32_t kDxt1 = 0x31545844, kDxt5 = 0x35545844;  // "DXT1", "DXT5"

// A 4 x 4 DXT1 picture of one level unless told otherwise.
struct DdsHeader {
    uint32_t headerSize = 124;
    uint32_t flags = 0x1007;
    uint32_t width = 4, height = 4, pitch = 0, depth = 0, mipmaps = 0;
    uint32_t pixelSize = 32, pixelFlags = kCompressed, fourCC = kDxt1;
    uint32_t bits = 0, masks[4] = {0, 0, 0, 0};
    uint32_t caps = 0x1000, caps2 = 0;

    DdsHeader& Size(uint32_t w, uint32_t h) {
        width = w;
        height = h;
        return *this;
    }
    DdsHeader& Levels(uint32_t count) {
        mipmaps = count;
        flags |= kLevelCount;
        return *this;
    }
    DdsHeader& Code(uint32_t code) {
        fourCC = code;
        return *this;
    }
    // Uncompressed pixels of `bitCount` bits with their channel masks (red, green, blue, alpha).
    DdsHeader& Plain(uint32_t kind, uint32_t bitCount, uint32_t r = 0, uint32_t g = 0, uint32_t b = 0,
                     uint32_t a = 0) {
        pixelFlags = kind;
        fourCC = 0;
        bits = bitCount;
        masks[0] = r;
        masks[1] = g;
        masks[2] = b;
        masks[3] = a;
        return *this;
    }
    // 32-bit pixels stored B, G, R, A.
    DdsHeader& Bgra32() { return Plain(kRgb | kAlpha, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000); }
    DdsHeader& Cube(uint32_t sides) {
        caps |= kComplex;
        caps2 = kCubeMap | sides;
        return *this;
    }

    Bytes Write(const Bytes& data) const {
        Bytes out{'D', 'D', 'S', ' '};
        Put32(out, headerSize);
        Put32(out, flags);
        Put32(out, height);
        Put32(out, width);
        Put32(out, pitch);
        Put32(out, depth);
        Put32(out, mipmaps);
        for (int i = 0; i < 11; ++i) Put32(out, 0);
        Put32(out, pixelSize);
        Put32(out, pixelFlags);
        Put32(out, fourCC);
        Put32(out, bits);
        for (uint32_t m : masks) Put32(out, m);
        Put32(out, caps);
        Put32(out, caps2);
        for (int i = 0; i < 3; ++i) Put32(out, 0);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// `count` bytes that differ from one position to the next.
Bytes Counting(size_t count, uint8_t seed) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(i * 7 + seed);
    return bytes;
}

Bytes Slice(const Bytes& file, size_t offset, size_t length) {
    return Bytes(file.begin() + long(offset), file.begin() + long(offset + length));
}

class DevILPlugin : public testing::Test {
protected:
    orvotest::TempFolder root;
    Engine engine{root, {{"OrvoPlugin_DevIL_0168.so", ORVO_DEVIL_PLUGIN_PATH}}};
};

TEST_F(DevILPlugin, RegistersOnePatternPerFormat) {
    std::string patterns;
    for (const OrvoString& p : OrvoTextureManager::GetSingleton().GetPatterns())
        patterns += std::string(p.c_str()) + " ";
    EXPECT_EQ(patterns, "*.dds *.psd *.hdr ");
}

TEST_F(DevILPlugin, ADxt5FileWithNineLevelsIsCopiedLevelByLevel) {
    const DdsHeader header = DdsHeader().Size(256, 256).Levels(9).Code(kDxt5);
    size_t total = 0;
    for (unsigned int size = 256; size >= 1; size /= 2)
        total += size_t(std::max(1u, size / 4)) * std::max(1u, size / 4) * 16;
    const Bytes file = header.Write(Counting(total, 1));
    OrvoTexturePtr texture = engine.LoadTexture("nine.dds", file);
    ASSERT_FALSE(texture.IsNull());
    EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_DXT5);
    EXPECT_EQ(texture->GetNumMipmaps(), 8u);
    EXPECT_EQ(texture->GetUsage() & OrvoTexture::USAGE_AUTOMIPMAP, 0u);
    size_t offset = 128;
    for (unsigned int level = 0; level <= 8; ++level) {
        const Bytes surface = imagetest::Surface(texture, 0, level);
        ASSERT_FALSE(surface.empty()) << level;
        EXPECT_EQ(surface, Slice(file, offset, surface.size())) << level;
        offset += surface.size();
    }
    EXPECT_EQ(offset, file.size());
    EXPECT_EQ(engine.Reports(), "");
}

TEST_F(DevILPlugin, ACubeMapCopiesOnlyTheFacesItHas) {
    // 4 x 4 and 2 x 2: one 8-byte block each.
    const DdsHeader header = DdsHeader().Levels(2).Cube(kPositiveX | kNegativeY);
    const Bytes file = header.Write(Counting(32, 3));
    OrvoTexturePtr texture = engine.LoadTexture("sky.dds", file);
    ASSERT_FALSE(texture.IsNull());
    EXPECT_EQ(texture->GetType(), OrvoTexture::TYPE_CUBE);
    EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_DXT1);
    EXPECT_EQ(imagetest::Surface(texture, 0, 0), Slice(file, 128, 8));
    EXPECT_EQ(imagetest::Surface(texture, 0, 1), Slice(file, 136, 8));
    EXPECT_EQ(imagetest::Surface(texture, 3, 0), Slice(file, 144, 8));  // right after +X's last level
    EXPECT_EQ(imagetest::Surface(texture, 3, 1), Slice(file, 152, 8));
    EXPECT_EQ(imagetest::Surface(texture, 1, 0), Bytes(8, 0));
}

TEST_F(DevILPlugin, HeadersAreCheckedFieldByField) {
    const Bytes block = Counting(8, 5);
    struct Case {
        const char* name;
        Bytes file;
        bool loads;
    };
    DdsHeader good, textSize, badSize, badPixelSize, noWidth, badMagic;
    textSize.headerSize = 0x20534444u;  // "DDS " where the size belongs
    badSize.headerSize = 100;
    badPixelSize.pixelSize = 31;
    noWidth.width = 0;
    Bytes lower = good.Write(block);
    lower[0] = 'd';
    Bytes magic = badMagic.Write(block);
    magic[3] = 'X';
    const Case cases[] = {
        {"good.dds", good.Write(block), true},
        {"text.dds", textSize.Write(block), true},
        {"lower.dds", lower, true},
        {"size.dds", badSize.Write(block), false},
        {"pixel.dds", badPixelSize.Write(block), false},
        {"wide.dds", noWidth.Write(block), false},
        {"magic.dds", magic, false},
        {"short.dds", Bytes{'D', 'D', 'S', ' ', 124}, false},
    };
    for (const Case& c : cases) {
        OrvoTexturePtr texture = engine.LoadTexture(c.name, c.file);
        ASSERT_FALSE(texture.IsNull()) << c.name;
        // A refused file leaves the texture as it was made.
        EXPECT_EQ(texture->GetPixelFormat() == ORVOPF_DXT1, c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(imagetest::Surface(texture), block) << c.name;
        }
    }
    EXPECT_EQ(engine.Reports(), "");  // a bad header is refused without a message
}

TEST_F(DevILPlugin, AFileShorterThanItsSurfacesIsRefused) {
    const DdsHeader header = DdsHeader().Size(8, 8);  // four blocks, the file holds three
    OrvoTexturePtr texture = engine.LoadTexture("cut.dds", header.Write(Counting(24, 9)));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_NE(engine.Reports().find("The DDS file 'cut.dds' is shorter than its surfaces"),
              std::string::npos);
}

TEST_F(DevILPlugin, AHeaderClaimingMoreThanTheFileHoldsMakesNoSurface) {
    // 128 bytes declaring a DXT5 picture of 16384 x 16384: its 256 MiB are never reserved.
    const DdsHeader header = DdsHeader().Size(16384, 16384).Code(kDxt5);
    OrvoTexturePtr texture = engine.LoadTexture("huge.dds", header.Write(Bytes()));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_NE(engine.Reports().find("The DDS file 'huge.dds' is shorter than its surfaces"),
              std::string::npos);
    EXPECT_NE(texture->GetWidth(), 16384u);
    EXPECT_TRUE(texture->GetBuffer(0, 0).IsNull());
}

TEST(DdsSizes, TheFileMustHoldTheTopLevelOfEveryFace) {
    struct Case {
        const char* what;
        uint32_t width, height, pixelFlags, fourCC, bits, sides;
        size_t data;
        bool holds;
    } cases[] = {
        {"DXT1 4 x 4 with its block", 4, 4, kCompressed, kDxt1, 0, 0, 8, true},
        {"DXT1 8 x 8 with three of four blocks", 8, 8, kCompressed, kDxt1, 0, 0, 24, false},
        {"DXT5 16384 x 16384 with nothing", 16384, 16384, kCompressed, kDxt5, 0, 0, 0, false},
        {"32-bit 2 x 2 with its pixels", 2, 2, kRgb | kAlpha, 0, 32, 0, 16, true},
        {"32-bit 8192 x 8192 with nothing", 8192, 8192, kRgb | kAlpha, 0, 32, 0, 0, false},
        {"a bit count DevIL cannot read", 2, 2, kRgb | kAlpha, 0, 12, 0, 64, false},
        {"luminance 4 x 4 of 8 bits", 4, 4, kLuminance, 0, 8, 0, 16, true},
        {"a cube of two DXT1 faces", 4, 4, kCompressed, kDxt1, 0, kPositiveX | kNegativeY, 16, true},
        {"a cube of two DXT1 faces with one", 4, 4, kCompressed, kDxt1, 0, kPositiveX | kNegativeY, 8, false},
        {"32-bit float RGBA 1 x 1", 1, 1, kCompressed, 116, 0, 0, 16, true},
        {"32-bit float RGBA 1 x 1 cut", 1, 1, kCompressed, 116, 0, 0, 15, false},
        {"ATI2 4 x 4", 4, 4, kCompressed, 0x32495441, 0, 0, 16, true},
        {"an unknown code", 4, 4, kCompressed, 0x30315844, 0, 0, 4096, false},
        {"DXT1 whose blocks would wrap 64 bits", 0xFFFFFFF0u, 0xFFFFFFF0u, kCompressed, kDxt1, 0, 0, 8,
         false},
    };
    for (const Case& c : cases) {
        DdsHeader header = DdsHeader().Size(c.width, c.height).Plain(c.pixelFlags, c.bits).Code(c.fourCC);
        if (c.sides != 0) header.Cube(c.sides);
        const Bytes file = header.Write(Bytes(c.data, 0));
        EXPECT_EQ(OrvoDDSHoldsTopLevels(file.data(), file.size()), c.holds) << c.what;
    }
}

// What DevIL is given: every level the header counts must be in the file (DevIL loses the
// levels it made when the file ends before the last one), and the pitch or linear size field,
// which DevIL reserves as it stands, is no more than the data after the header. The first two
// cases are the fuzzer's: a leak of DevIL's levels and a reservation of 3.6 GB for one pixel.
TEST(DdsSizes, DevILIsGivenOnlyFilesThatHoldEveryLevel) {
    struct Case {
        const char* what;
        uint32_t width, height, depth, levels, linearSize, bits, caps2;
        size_t data;
        bool fits;
    } cases[] = {
        {"8-bit 8 x 8 of four levels, a byte short", 8, 8, 0, 4, 0, 8, 0, 84, false},
        {"8-bit 1 x 1 whose linear size is 3.6 GB", 1, 1, 0, 0, 0xD7010E00u, 8, 0, 13, false},
        {"8-bit 8 x 8 of four levels", 8, 8, 0, 4, 8, 8, 0, 85, true},
        {"32-bit 4 x 2 of three levels", 4, 2, 0, 3, 16, 32, 0, 32 + 8 + 4, true},
        {"32-bit 4 x 2 of three levels, the last missing", 4, 2, 0, 3, 16, 32, 0, 40, false},
        {"a volume 2 x 2 x 4 of two levels", 2, 2, 4, 2, 0, 8, kVolume, 16 + 2, true},
        {"a volume 2 x 2 x 4 of two levels, cut", 2, 2, 4, 2, 0, 8, kVolume, 17, false},
        {"more levels than any texture has", 1, 1, 0, 33, 0, 8, 0, 4096, false},
        {"a linear size of the whole data", 2, 2, 0, 0, 4, 8, 0, 4, true},
        {"a linear size past the data", 2, 2, 0, 0, 5, 8, 0, 4, false},
    };
    for (const Case& c : cases) {
        DdsHeader header = DdsHeader().Size(c.width, c.height).Plain(kRgb, c.bits);
        if (c.levels > 0) header.Levels(c.levels);
        header.depth = c.depth;
        header.pitch = c.linearSize;
        header.caps2 = c.caps2;
        const Bytes file = header.Write(Bytes(c.data, 0));
        EXPECT_EQ(OrvoDDSFitsDevIL(file.data(), file.size()), c.fits) << c.what;
    }
}

// The fuzzer's file of levels cut short loads as a failure, told as such (and, in a sanitizer
// build, without DevIL's lost levels).
TEST_F(DevILPlugin, AnUncompressedDdsWithoutAllItsLevelsIsRefused) {
    const DdsHeader header = DdsHeader().Size(8, 8).Levels(4).Plain(kRgb, 8, 0xE0, 0x1C, 0x03);
    OrvoTexturePtr texture = engine.LoadTexture("short.dds", header.Write(Counting(84, 3)));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_NE(engine.Reports().find("Load a texture named resource 'short.dds' failed"), std::string::npos)
        << engine.Reports();
    EXPECT_TRUE(texture->GetBuffer(0, 0).IsNull());
    OrvoTexturePtr whole = engine.LoadTexture("whole.dds", header.Write(Counting(85, 3)));
    ASSERT_FALSE(whole.IsNull());
    EXPECT_EQ(whole->GetNumMipmaps(), 3u);
}

TEST_F(DevILPlugin, AnUncompressedDdsGoesThroughDevIL) {
    const DdsHeader header = DdsHeader().Size(2, 2).Bgra32();
    const Bytes bgra = {1, 2, 3, 200, 4, 5, 6, 150, 7, 8, 9, 100, 10, 11, 12, 50};
    OrvoTexturePtr texture = engine.LoadTexture("plain.dds", header.Write(bgra));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_A8R8G8B8);
    EXPECT_EQ(imagetest::Surface(texture), bgra);
    EXPECT_EQ(engine.Reports(), "");
}

TEST_F(DevILPlugin, AnUncompressedCubeMapComesFromDevILFaceByFace) {
    const DdsHeader header = DdsHeader().Size(1, 1).Bgra32().Cube(kAllSides);
    Bytes faces;
    for (uint8_t f = 0; f < 6; ++f)
        faces.insert(faces.end(), {uint8_t(10 * f), uint8_t(20 + f), uint8_t(30 + f), 255});
    OrvoTexturePtr texture = engine.LoadTexture("box.dds", header.Write(faces));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_EQ(texture->GetType(), OrvoTexture::TYPE_CUBE);
    EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_A8R8G8B8);
    for (unsigned int f = 0; f < 6; ++f)
        EXPECT_EQ(imagetest::Surface(texture, f), Slice(faces, f * 4, 4)) << f;
    EXPECT_EQ(engine.Reports(), "");
}

// Each side of a cube map comes with all its levels. DevIL reads the sides one by one, each as
// a plain picture of its levels: its reader of whole cube maps loses the levels it makes (a leak
// a sanitizer build sees at every such load).
TEST_F(DevILPlugin, AnUncompressedCubeMapWithLevelsComesSideBySideWithEveryLevel) {
    DdsHeader header = DdsHeader().Size(4, 4).Levels(3).Bgra32().Cube(kAllSides);
    header.caps |= kLevelCaps;
    const Bytes sides = Counting(6 * (64 + 16 + 4), 1);
    OrvoTexturePtr texture = engine.LoadTexture("levels.dds", header.Write(sides));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_EQ(engine.Reports(), "");
    EXPECT_EQ(texture->GetType(), OrvoTexture::TYPE_CUBE);
    EXPECT_EQ(texture->GetNumMipmaps(), 2u);
    const size_t offsets[3] = {0, 64, 80}, sizes[3] = {64, 16, 4};
    for (unsigned int f = 0; f < 6; ++f)
        for (unsigned int m = 0; m < 3; ++m)
            EXPECT_EQ(imagetest::Surface(texture, f, m), Slice(sides, f * 84 + offsets[m], sizes[m]))
                << f << "/" << m;
}

// DevIL reads one picture at a time: a file that counts more levels than its sizes halve into
// (the fuzzer's: seven for 8 x 8) gives the four there are, whatever its pitch field says, and a
// volume gives each level its own depth.
TEST_F(DevILPlugin, LevelsAreReadOneByOneAsFarAsTheSizesGo) {
    DdsHeader header = DdsHeader().Size(8, 8).Levels(7).Plain(kLuminance, 8, 0xFF);
    header.flags |= kPitchGiven;
    header.pitch = 80;  // fits no row
    const Bytes levels = Counting(64 + 16 + 4 + 1, 5);
    OrvoTexturePtr texture = engine.LoadTexture("seven.dds", header.Write(levels));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_EQ(engine.Reports(), "");
    EXPECT_EQ(texture->GetNumMipmaps(), 3u);
    EXPECT_FALSE(imagetest::Surface(texture, 0, 3).empty());

    DdsHeader volume = DdsHeader().Size(2, 2).Levels(2).Bgra32();
    volume.depth = 2;
    volume.flags |= kDepthGiven;
    volume.caps |= kComplex | kLevelCaps;
    volume.caps2 = kVolume;
    const Bytes voxels = Counting(2 * 2 * 2 * 4 + 4, 9);
    OrvoTexturePtr box = engine.LoadTexture("volume.dds", volume.Write(voxels));
    ASSERT_FALSE(box.IsNull());
    EXPECT_EQ(engine.Reports(), "");
    EXPECT_EQ(box->GetType(), OrvoTexture::TYPE_3D);
    EXPECT_EQ(box->GetDepth(), 2u);
    EXPECT_EQ(imagetest::Surface(box, 0, 0), Slice(voxels, 0, 32));
    const Bytes second = imagetest::Surface(box, 0, 1);
    ASSERT_GE(second.size(), 4u);
    EXPECT_EQ(Slice(second, 0, 4), Slice(voxels, 32, 4)) << "the second level, one voxel";
}

TEST_F(DevILPlugin, AnUncompressedCubeMapWithoutAllItsSidesIsRefused) {
    const DdsHeader header = DdsHeader().Size(2, 2).Bgra32().Cube(kPositiveX | kNegativeY | kPositiveZ |
                                                                  kNegativeZ);  // four of six
    OrvoTexturePtr texture = engine.LoadTexture("four.dds", header.Write(Counting(4 * 16, 1)));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_NE(engine.Reports().find("Load a texture named resource 'four.dds' failed"), std::string::npos);
}

TEST_F(DevILPlugin, ACubeThatAlsoCallsItselfAVolumeIsSizedWithItsDepth) {
    // DevIL reads such a file as six faces of the header's depth: 2 x 2 x 0x2E000000 each.
    DdsHeader header = DdsHeader().Size(2, 2).Bgra32().Cube(kAllSides);
    header.depth = 0x2E000000;
    header.caps2 |= kVolume;
    OrvoTexturePtr texture = engine.LoadTexture("deep.dds", header.Write(Counting(6 * 16, 1)));
    ASSERT_FALSE(texture.IsNull());
    EXPECT_NE(engine.Reports().find("Load a texture named resource 'deep.dds' failed"), std::string::npos);
}

TEST_F(DevILPlugin, AnHdrResolutionLineMustNameItsAxes) {
    // DevIL reads the line's words and numbers in turn: with no axis before the first number it
    // asked for 4 GB.
    const std::string good = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 2\n";
    const std::string bad = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n\r\x0b 1 +X 2\n";
    const Bytes pixels = {128, 64, 32, 129, 128, 64, 32, 129};
    Bytes file(good.begin(), good.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    OrvoTexturePtr texture = engine.LoadTexture("good.hdr", file);
    ASSERT_FALSE(texture.IsNull());
    EXPECT_EQ(texture->GetWidth(), 2u);
    EXPECT_EQ(engine.Reports(), "");
    file.assign(bad.begin(), bad.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    texture = engine.LoadTexture("bad.hdr", file);
    ASSERT_FALSE(texture.IsNull());
    EXPECT_NE(engine.Reports().find("Load a texture named resource 'bad.hdr' failed"), std::string::npos);
}

TEST_F(DevILPlugin, AnHdrHeaderThatDevILReadsPastTheCheckedOneIsRefused) {
    // A fuzzer's find, byte for byte: its first line is shorter than DevIL's ten-byte signature,
    // which swallows the empty line after it, so DevIL read the second resolution line, whose
    // width is no number, and crashed or asked for gigabytes. The file is refused before DevIL.
    const Bytes file = {0x23, 0x3f, 0x52, 0x67, 0x62, 0x65, 0x0a, 0x0a, 0x2d, 0x59, 0x20, 0x31, 0x20, 0x2b,
                        0x58, 0x20, 0x33, 0x0a, 0x80, 0x40, 0x20, 0x0a, 0x46, 0x4f, 0x52, 0x4d, 0x5f, 0x72,
                        0x67, 0x62, 0x0a, 0x0a, 0x2d, 0x59, 0x20, 0x32, 0x20, 0x2b, 0x58, 0x20, 0x40, 0x0a,
                        0x31, 0x81, 0x80, 0x40, 0x80, 0x20, 0x20, 0x81, 0x80, 0x40, 0x20, 0x80, 0x40, 0x20,
                        0x81, 0x80, 0x40, 0x20, 0x81, 0x80, 0x40, 0x20, 0x81, 0x80, 0x40, 0x20, 0x81, 0x41,
                        0x44, 0x62, 0x65, 0x7a, 0x72, 0x5f, 0x34, 0x64, 0x4d, 0x41, 0x54, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x5d, 0x00, 0xfb, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x62, 0x65, 0x0a, 0x0a, 0x65, 0x2d};
    OrvoTexturePtr texture = engine.LoadTexture("damaged.hdr", file);
    ASSERT_FALSE(texture.IsNull());
    EXPECT_NE(engine.Reports().find("Load a texture named resource 'damaged.hdr' failed"), std::string::npos);
}

TEST_F(DevILPlugin, PsdAndHdrRoundTripTheRightWayUp) {
    const Bytes bgra = imagetest::Pattern(5, 3, true);
    OrvoTexturePtr source = imagetest::MakeTexture("source.tex", 5, 3, bgra);
    for (const char* name : {"out.psd", "out.hdr"}) {
        unsigned int answer = 0;
        const Bytes file = engine.Export(source, name, &answer);
        ASSERT_FALSE(file.empty()) << name;
        EXPECT_EQ(answer, file.size()) << name;
        OrvoTexturePtr back = engine.LoadTexture(std::string("back-") + name, file);
        ASSERT_FALSE(back.IsNull());
        EXPECT_EQ(back->GetPixelFormat(), ORVOPF_A8R8G8B8) << name;
        const Bytes surface = imagetest::Surface(back);
        ASSERT_EQ(surface.size(), bgra.size()) << name;
        const bool hdr = std::string(name) == "out.hdr";
        for (size_t i = 0; i < bgra.size(); ++i) {
            if (hdr && i % 4 == 3) continue;  // HDR has no alpha
            EXPECT_NEAR(surface[i], bgra[i], hdr ? 8 : 0) << name << " byte " << i;
        }
    }
    EXPECT_EQ(engine.Reports(), "");
}

TEST_F(DevILPlugin, PsdFilesOfImageMagickLoadWithTheirAlpha) {
    for (const char* name : {"psd_8bit_rgba.psd", "psd_16bit_rgba.psd", "psd_8bit_rle.psd"}) {
        OrvoTexturePtr texture = engine.LoadTexture(name, imagetest::Fixture(name));
        ASSERT_FALSE(texture.IsNull()) << name;
        EXPECT_EQ(texture->GetWidth(), 8u) << name;
        EXPECT_EQ(texture->GetHeight(), 6u) << name;
        EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_A8R8G8B8) << name;
        EXPECT_EQ(imagetest::Surface(texture), imagetest::FixturePicture()) << name;
    }
    EXPECT_EQ(engine.Reports(), "");
}

TEST_F(DevILPlugin, AnOpaqueTextureIsWrittenAsAPsdWithoutAlpha) {
    Bytes bgra = imagetest::Pattern(3, 2, false);
    OrvoTexturePtr source = imagetest::MakeTexture("opaque.tex", 3, 2, bgra, ORVOPF_X8R8G8B8);
    const Bytes file = engine.Export(source, "opaque.psd");
    ASSERT_GT(file.size(), 26u);
    EXPECT_EQ(file[13], 3);  // red, green and blue channels only
    OrvoTexturePtr back = engine.LoadTexture("opaque.psd", file);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(imagetest::Surface(back), bgra);
}

TEST_F(DevILPlugin, ATextureBeyondTenMegabytesIsWrittenWhole) {
    const unsigned int width = 1800, height = 1600;
    Bytes bgra(size_t(width) * height * 4);
    for (size_t i = 0; i < bgra.size(); ++i) bgra[i] = uint8_t(i % 251);
    OrvoTexturePtr source = imagetest::MakeTexture("large.tex", width, height, bgra);
    unsigned int answer = 0;
    const Bytes file = engine.Export(source, "large.psd", &answer);
    EXPECT_GT(file.size(), 10485760u);
    EXPECT_EQ(answer, file.size());
    OrvoTexturePtr back = engine.LoadTexture("large.psd", file);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(imagetest::Surface(back), bgra);
}

TEST_F(DevILPlugin, FailuresAreFailures) {
    OrvoTexturePtr broken = engine.LoadTexture("bad.psd", Bytes{'8', 'B', 'P', 'X', 1, 2, 3});
    ASSERT_FALSE(broken.IsNull());
    EXPECT_NE(engine.Reports().find("Load a texture named resource 'bad.psd' failed"), std::string::npos);
    engine.ClearReports();
    // A block-compressed texture is not written: nothing, 0, no message.
    OrvoTexturePtr dxt = imagetest::MakeTexture("dxt.tex", 4, 4, Bytes(16, 0), ORVOPF_DXT3);
    unsigned int answer = 1;
    EXPECT_TRUE(engine.Export(dxt, "dxt.dds", &answer).empty());
    EXPECT_EQ(answer, 0u);
    EXPECT_EQ(engine.Reports(), "");
}

TEST_F(DevILPlugin, AnExportedDdsReadsBackAsDxt1AndIsDrawn) {
    Bytes red(16 * 4);
    for (size_t i = 0; i < red.size(); i += 4) red[i + 2] = red[i + 3] = 255;
    OrvoTexturePtr source = imagetest::MakeTexture("red.tex", 4, 4, red);
    const Bytes file = engine.Export(source, "red.dds");
    ASSERT_GT(file.size(), 128u);
    OrvoTexturePtr back = engine.LoadTexture("red.dds", file);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back->GetPixelFormat(), ORVOPF_DXT1);  // DevIL's own choice of compression
    OrvoShaderPtr shader = imagetest::ShowShader("show", back->GetName());
    EXPECT_EQ(imagetest::DrawCenter(engine, *shader->GetTechnique(0)->GetPass(0)), 0xFFFF0000u);
}

}  // namespace
