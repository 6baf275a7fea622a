// The PIG texture plug-in: loaded from the plug-in root, it reads ".pig" files of resource
// groups into 32-bit textures on the headless back end. Files are made by a small builder of
// the format's header, levels and palette.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessTexture.h"
#include "Shader/OrvoTextureManager.h"
#include "pig/OrvoPIGImage.h"
#include "plugins/frame/AssetEngine.h"

namespace {

// A ".pig" file: header fields, then the palette and the levels laid out after the header.
struct PigFile {
    // Written low byte first, this gives the characters P, 2, I, G at the start of the file.
    uint32_t magic = 0x47493250u;
    // Bit 2 says the file has a palette and bit 8 that its indexed levels are swizzled.
    uint16_t flags = 0;
    // Kept apart from the number of entries in `pixels`, so a test can claim more or fewer levels
    // than it stores.
    uint16_t levels = 1;
    // Sizes are powers of two: the default 1 and 1 make a 2 x 2 image, which is 16 bytes in the
    // default 32-bit mode.
    uint16_t widthLog = 1, heightLog = 1;
    uint8_t mode = 0;
    // 0 stands for 32-bit palette entries and 2 for 16-bit ones; the tests use 1 as an unknown
    // format.
    uint8_t paletteFormat = 0;
    uint32_t paletteWord = 1;
    std::vector<uint8_t> palette;
    std::vector<std::vector<uint8_t>> pixels;  // per level

    // Each offset is taken from the current size just before its data is appended, so the order of
    // the two steps matters. With a 256-entry 32-bit palette and a 16-byte first level, the
    // palette starts at 128, level 0 at 1152 and level 1 at 1168. Without a palette its offset
    // stays 0.
    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> out(128, 0);
        auto put32 = [&](size_t at, uint32_t v) {
            for (int b = 0; b < 4; ++b) out[at + b] = uint8_t(v >> (8 * b));
        };
        auto put16 = [&](size_t at, uint16_t v) { out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8); };
        put32(0, magic);
        put16(12, flags);
        put16(14, levels);
        put16(32, widthLog);
        put16(34, heightLog);
        out[36] = mode;
        out[37] = paletteFormat;
        put32(68, paletteWord);
        if (!palette.empty()) {
            put32(64, uint32_t(out.size()));
            out.insert(out.end(), palette.begin(), palette.end());
        }
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Level offsets are 8 bytes apart. The seventh is at 72 + 48 = 120 and still fits the
            // 128-byte header; an eighth would run into the data.
            put32(72 + 8 * i, uint32_t(out.size()));
            out.insert(out.end(), pixels[i].begin(), pixels[i].end());
        }
        return out;
    }
};

// A palette of `count` 32-bit entries, entry n = (n, 255 - n, 7, 200).
std::vector<uint8_t> Palette32(int count) {
    std::vector<uint8_t> out;
    // Red rises while green falls, so a wrong index or swapped channels change the result. Entries
    // stay distinct up to a count of 256, where the byte would wrap.
    for (int n = 0; n < count; ++n) out.insert(out.end(), {uint8_t(n), uint8_t(255 - n), 7, 200});
    return out;
}

// A texture of the back end reading the stream of a file in a resource group, so that the
// reader's answer, which loading itself does not pass on, can be seen.
class StreamTexture : public OrvoHeadlessTexture {
public:
    explicit StreamTexture(const OrvoString& name)
        : OrvoHeadlessTexture(OrvoTextureManager::GetSingletonPtr(), name.c_str(), 0, "", nullptr, nullptr) {}
    // Fills the inherited stream member, from which the import takes the file's bytes.
    void SetStream(const OrvoDataStreamPtr& stream) { m_pDataStream = stream; }
};

class PigTest : public ::testing::Test {
protected:
    PigTest() : m_Engine(m_Root, {{ORVO_PIG_PLUGIN_PATH, "OrvoPlugin_PIG_0110.so"}}) {}

    // The file in a group of its own, imported through the texture manager from the group's
    // whole-file stream; the reader's answer in `result`.
    // Names are the manager's, so each file gets one of its own unless the test names it.
    OrvoTexturePtr Load(const std::vector<uint8_t>& bytes, int& result, std::string name = "") {
        if (name.empty()) name = "t" + std::to_string(++m_nFiles) + ".pig";
        const OrvoString group = m_Engine.Group({{name, bytes}});
        StreamTexture* texture = new StreamTexture(OrvoString(name.c_str()));
        OrvoTexturePtr handle(texture);
        std::string lower = name;  // the group indexes its files by lower-cased name
        // The cast matters because tolower is undefined for negative values other than EOF, which
        // a plain char can hold.
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        // The stream is opened by the lower-cased name while the texture keeps the name as given,
        // so the pattern match still sees capitals such as "upper.PIG".
        texture->SetStream(OrvoResourceGroupManager::GetSingleton().OpenResource(OrvoString(lower.c_str()),
                                                                                 group, 0xFFFFFFFFu));
        result = OrvoTextureManager::GetSingleton().Import(handle) ? 1 : 0;
        return handle;
    }
    OrvoTexturePtr Load(const PigFile& file, int& result) { return Load(file.Build(), result); }

    // The bytes of one level.
    static std::vector<uint8_t> Level(const OrvoTexturePtr& texture, unsigned int level) {
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, level);
        // A missing level gives an empty vector, so the caller's comparison fails instead of a
        // null buffer being locked.
        if (buffer.IsNull()) return {};
        const uint8_t* p = static_cast<const uint8_t*>(
            buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY));
        // The bytes are copied out before Unlock, since the pointer is good just for the time of
        // the lock.
        std::vector<uint8_t> bytes(p, p + buffer->GetSizeInBytes());
        buffer->Unlock();
        return bytes;
    }

    // Must stay ahead of m_Engine: members are built in the order of declaration, and the engine's
    // constructor is given this folder. It is also destroyed after the engine.
    orvotest::TempFolder m_Root;
    int m_nFiles = 0;
    assettest::Engine m_Engine;
};

TEST_F(PigTest, StartsFromThePluginRootAndStopsThroughItsExports) {
    OrvoTextureManager& textures = OrvoTextureManager::GetSingleton();
    ASSERT_EQ(textures.GetSerializers().size(), 1u);
    EXPECT_EQ(std::string(textures.GetSerializers().begin()->first.c_str()), "*.pig");
    assettest::PluginExports exports(ORVO_PIG_PLUGIN_PATH);
    ASSERT_TRUE(exports.Found());
    exports.Stop();
    EXPECT_TRUE(textures.GetSerializers().empty());
    // A valid 2 x 2 file, so the first load can fail for no other reason than the missing pattern.
    // The same bytes load once the plug-in is started again.
    PigFile file;
    file.pixels = {std::vector<uint8_t>(16, 1)};
    int result;
    Load(file.Build(), result, "late.PIG");
    EXPECT_EQ(result, 0);
    EXPECT_NE(m_Engine.Reports().find("Unknown texture format named 'late.PIG'"), std::string::npos);
    exports.Start();
    EXPECT_EQ(textures.GetSerializers().size(), 1u);
    Load(file.Build(), result, "upper.PIG");
    EXPECT_EQ(result, 1);  // patterns match without regard to case
}

TEST_F(PigTest, AFileInAResourceGroupLoadsAsTheGroupsTexture) {
    PigFile file;
    file.widthLog = 1, file.heightLog = 0;
    file.pixels = {{1, 2, 3, 4, 5, 6, 7, 8}};
    const OrvoString group = m_Engine.Group({{"ball.pig", file.Build()}});
    // Loads through the group as an application would, without StreamTexture. The stored pixel 1,
    // 2, 3, 4 comes out as 3, 2, 1, 4 because red and blue change places.
    OrvoResourceGroupManager::GetSingleton().LoadResourceGroup(group, 0xFFFFFFFFu);
    OrvoTexturePtr ball(OrvoTextureManager::GetSingleton().Get(OrvoString("ball.pig"), group));
    ASSERT_FALSE(ball.IsNull());
    EXPECT_TRUE(ball->IsLoaded());
    EXPECT_EQ(ball->GetWidth(), 2u);
    EXPECT_EQ(Level(ball, 0), (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
    EXPECT_EQ(m_Engine.Reports(), "");
}

TEST_F(PigTest, HeadersTheFormatRejectsAreReportedAndLeaveTheTextureAsItWas) {
    struct Case {
        const char* what;
        void (*edit)(PigFile&);
    };
    // The edits break one rule at a time. A width of 2 to the 5th is 32, and 32 >> 6 is 0, so the
    // seventh level would have no width although the height still gives 4. A level count of 0 is
    // allowed for indexed modes, so in the last case the logarithm 40 alone is at fault.
    const Case cases[] = {
        {"magic reversed", [](PigFile& f) { f.magic = 0x50324947u; }},
        {"32 bits without levels", [](PigFile& f) { f.levels = 0; }},
        {"more than seven levels", [](PigFile& f) { f.levels = 8; }},
        {"width above 1024", [](PigFile& f) { f.widthLog = 11; }},
        {"last level 0 wide", [](PigFile& f) { f.levels = 7, f.widthLog = 5, f.heightLog = 8; }},
        {"unknown mode", [](PigFile& f) { f.mode = 3; }},
        {"8 bits without palette flag", [](PigFile& f) { f.mode = 19; }},
        {"8 bits with palette word 0", [](PigFile& f) { f.mode = 19, f.flags = 2, f.paletteWord = 0; }},
        {"32 bits with a palette", [](PigFile& f) { f.flags = 2; }},
        {"level count 0 with size logarithms past 10",
         [](PigFile& f) { f.mode = 19, f.flags = 2, f.levels = 0, f.widthLog = 40; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PigFile file;
        // Pixels and palette are supplied in plenty, so that a refusal comes from the header and
        // not from missing data.
        file.pixels = {std::vector<uint8_t>(16, 9)};
        file.palette = Palette32(256);
        c.edit(file);
        int result;
        OrvoTexturePtr texture = Load(file, result);
        EXPECT_EQ(result, 0);
        // 256 and X8R8G8B8 are what the texture answers before anything is imported.
        EXPECT_EQ(texture->GetWidth(), 256u);
        EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_X8R8G8B8);
        // A .pig file whose header is refused is a damaged file, and says so.
        EXPECT_NE(m_Engine.Reports().find("cannot be read: its header is damaged."), std::string::npos)
            << m_Engine.Reports();
        // Without this, a later case could pass on the report of an earlier one.
        m_Engine.ClearReports();
    }
    int result;
    Load(std::vector<uint8_t>{'P', '2', 'I', 'G'}, result);  // shorter than any header
    EXPECT_EQ(result, 0);
}

TEST_F(PigTest, EachPixelModeBecomesBlueGreenRedAlpha) {
    struct Case {
        const char* what;
        uint8_t mode;
        std::vector<uint8_t> pixel;  // one stored pixel, or the level of a 2 x 1 image
        std::vector<uint8_t> texel;  // what the texture holds for pixel (0, 0)
    };
    // 24-bit pixels have no alpha and get 128. In 16 bits, red is in bits 0 to 4, green in 5 to 9,
    // blue in 10 to 14 and alpha in the top bit, with each colour multiplied by 8. The last case
    // stores 0x043F: red 31 gives 248, green 1 and blue 1 give 8, and the clear top bit gives
    // alpha 0.
    const Case cases[] = {
        {"32 bits", 48, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {"24 bits", 1, {10, 20, 30}, {30, 20, 10, 128}},
        {"16 bits, alpha bit", 2, {0x00, 0x80}, {0, 0, 0, 128}},
        {"16 bits, colour bits", 58, {0xFF, 0x7F}, {248, 248, 248, 0}},
        {"16 bits, channels apart", 10, {0x1F | 0x20, 0x04}, {8, 8, 248, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PigFile file;
        file.mode = c.mode;
        file.widthLog = file.heightLog = 0;
        file.pixels = {c.pixel};
        int result;
        OrvoTexturePtr texture = Load(file, result);
        ASSERT_EQ(result, 1);
        EXPECT_EQ(texture->GetWidth(), 1u);
        EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_A8R8G8B8);
        EXPECT_EQ(Level(texture, 0), c.texel);
    }
}

TEST_F(PigTest, PaletteIndicesSwapBitsThreeAndFourAndNibblesTakeTheLowHalfFirst) {
    PigFile eight;
    eight.mode = 19;
    eight.flags = 2;
    eight.widthLog = 2, eight.heightLog = 0;
    eight.palette = Palette32(256);
    // Swapping bits 3 and 4 turns index 8 into 16 and 16 into 8, while 24 and 255 have both bits
    // set and stay. The first texel is thus entry 16: blue 7, green 239, red 16, alpha 200.
    eight.pixels = {{8, 16, 24, 255}};
    int result;
    OrvoTexturePtr texture = Load(eight, result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(Level(texture, 0), (std::vector<uint8_t>{7, 255 - 16, 16, 200, 7, 255 - 8, 8, 200, 7, 255 - 24,
                                                       24, 200, 7, 0, 255, 200}));

    PigFile four = eight;
    four.mode = 20;
    four.widthLog = 2, four.heightLog = 1;  // 4 x 2: bytes 0, 1 the first row, 2, 3 the second
    four.palette = {};
    four.paletteFormat = 2;
    // The low byte n is the red field and 0x80 sets the alpha bit, so entry n reads as red 8 * n
    // with alpha 128.
    for (uint16_t n = 0; n < 16; ++n) four.palette.insert(four.palette.end(), {uint8_t(n), uint8_t(0x80)});
    // 0x21 holds pixel 0 in its low half, index 1, and pixel 1 in its high half, index 2; the four
    // bytes run through indices 1 to 8. Index 8 must stay 8, which shows that the bit swap is not
    // applied to nibbles.
    four.pixels = {{0x21, 0x43, 0x65, 0x87}};
    texture = Load(four, result);
    ASSERT_EQ(result, 1);
    const std::vector<uint8_t> texels = Level(texture, 0);
    ASSERT_EQ(texels.size(), 32u);
    for (unsigned int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texels[4 * i + 2], (i + 1) * 8);  // red of the 16-bit entry i + 1
        EXPECT_EQ(texels[4 * i + 3], 128);
    }
}

TEST_F(PigTest, LevelsFillTheMipChainAndOneLevelKeepsTheTexturesSettings) {
    PigFile file;
    // 64 x 256 halves down to 1 x 4 at the seventh level. A level is filled with one value of its
    // own, so a level copied to the wrong place is noticed.
    file.levels = 7, file.widthLog = 6, file.heightLog = 8;
    for (unsigned int i = 0; i < 7; ++i)
        file.pixels.push_back(std::vector<uint8_t>(size_t(64 >> i) * (256 >> i) * 4, uint8_t(10 + i)));
    int result;
    OrvoTexturePtr texture = Load(file, result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(texture->GetNumLevels(), 7u);
    // The file supplies the smaller levels itself, so automatic generation has to be off or it
    // could overwrite them.
    EXPECT_EQ(texture->GetUsage() & OrvoTexture::USAGE_AUTOMIPMAP, 0u);
    for (unsigned int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Level(texture, i), std::vector<uint8_t>(size_t(64 >> i) * (256 >> i) * 4, uint8_t(10 + i)));
    }

    PigFile one;
    one.pixels = {std::vector<uint8_t>(16, 3)};
    texture = Load(one, result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(texture->GetNumLevels(), 0u);
    EXPECT_EQ(texture->GetUsage(), unsigned(OrvoTexture::USAGE_DEFAULT));

    PigFile none;  // an indexed image with no levels: its size, nothing filled
    // The file is the bare 128-byte header. The palette flag and the default palette word satisfy
    // the header rules, and with no levels to fill the absent palette does no harm.
    none.mode = 27, none.flags = 2, none.levels = 0, none.widthLog = 3, none.heightLog = 4;
    texture = Load(none, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(texture->GetWidth(), 8u);
    EXPECT_EQ(texture->GetHeight(), 16u);
}

TEST(PigSwizzle, EightBitPositionsOfASixteenBySixteenLevel) {
    // A row holds the image's x and y, then the expected stored x and y. Pixel (1, 0) is stored at
    // (4, 0), and pixel (0, 2) at (1, 1), which is byte 17 of a level 16 wide.
    const unsigned int cases[][4] = {{0, 0, 0, 0}, {1, 0, 4, 0}, {8, 0, 2, 0},
                                     {0, 1, 0, 2}, {0, 2, 1, 1}, {15, 15, 15, 15}};
    for (const auto& c : cases) {
        unsigned int x, y;
        OrvoPIGSwizzle8(c[0], c[1], 16, 16, x, y);
        EXPECT_EQ(x, c[2]) << c[0] << "," << c[1];
        EXPECT_EQ(y, c[3]) << c[0] << "," << c[1];
    }
}

TEST(PigSwizzle, EachOrderIsAPermutationOfABlockSizedLevel) {
    const unsigned int sizes[][3] = {{8, 16, 16}, {8, 32, 64}, {4, 32, 16}, {4, 128, 128}};
    for (const auto& size : sizes) {
        const unsigned int w = size[1], h = size[2];
        // As many different positions as pixels, all within the level, mean that no two pixels
        // share a place and none is left out. The range checks come first because sy * w + sx is
        // unique only while sx is below w.
        std::set<unsigned int> seen;
        for (unsigned int y = 0; y < h; ++y)
            for (unsigned int x = 0; x < w; ++x) {
                unsigned int sx, sy;
                if (size[0] == 8)
                    OrvoPIGSwizzle8(x, y, w, h, sx, sy);
                else
                    OrvoPIGSwizzle4(x, y, w, h, sx, sy);
                ASSERT_LT(sx, w);
                ASSERT_LT(sy, h);
                seen.insert(sy * w + sx);
            }
        EXPECT_EQ(seen.size(), size_t(w) * h) << size[0] << " bits " << w << "x" << h;
    }
}

TEST_F(PigTest, ASwizzledLevelIsReadThroughItsStoredOrder) {
    PigFile file;
    file.mode = 19, file.flags = 2 | 8, file.widthLog = 4, file.heightLog = 4;
    file.palette = Palette32(256);
    std::vector<uint8_t> stored(256);
    for (unsigned int y = 0; y < 16; ++y)
        for (unsigned int x = 0; x < 16; ++x) {
            unsigned int sx, sy;
            OrvoPIGSwizzle8(x, y, 16, 16, sx, sy);
            // Builds the level backwards: the index for pixel (x, y) is put where the reader will
            // look for it, so after reading pixel i has index i.
            stored[sy * 16 + sx] = uint8_t(y * 16 + x);
        }
    file.pixels = {stored};
    int result;
    OrvoTexturePtr texture = Load(file, result);
    ASSERT_EQ(result, 1);
    const std::vector<uint8_t> texels = Level(texture, 0);
    ASSERT_EQ(texels.size(), 1024u);
    for (unsigned int i = 0; i < 256; ++i) {
        // The palette's own swap still applies after the swizzle, so pixel 8 shows entry 16 and
        // pixel 16 entry 8. Red equals the entry number in Palette32.
        const unsigned int entry = (i & ~0x18u) | ((i & 8u) << 1) | ((i & 16u) >> 1);
        ASSERT_EQ(texels[4 * i + 2], entry) << i;
    }
    file.mode = 1, file.flags = 8;  // other modes ignore the swizzle flag
    file.pixels = {std::vector<uint8_t>(16 * 16 * 3)};
    // The three bytes of pixel p all hold p, so pixel 17, at (1, 1), has red 17 when the level is
    // read row by row.
    for (size_t i = 0; i < file.pixels[0].size(); ++i) file.pixels[0][i] = uint8_t(i / 3);
    texture = Load(file, result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(Level(texture, 0)[4 * 17 + 2], 17);
}

TEST_F(PigTest, DataOutsideTheFileFailsWithAReportBeforeTheTextureIsTouched) {
    struct Case {
        const char* what;
        void (*edit)(std::vector<uint8_t>&);
    };
    // A 4 x 4 and a 2 x 2 level behind a 1024-byte palette: palette at 128, levels at 1152 and
    // 1168, end at 1172. The edits below rely on this layout.
    auto base = [] {
        PigFile file;
        file.mode = 19, file.flags = 2, file.levels = 2, file.widthLog = 2, file.heightLog = 2;
        file.palette = Palette32(256);
        file.pixels = {std::vector<uint8_t>(16, 1), std::vector<uint8_t>(4, 2)};
        return file.Build();
    };
    // Bytes 80 and 81 are the low half of level 1's offset, which becomes 65520. Byte 67 is the
    // top byte of the palette offset, which becomes 0x80000080. A file of 76 bytes ends right
    // after level 0's offset.
    const Case cases[] = {
        {"level beyond the end", [](std::vector<uint8_t>& b) { b[80] = 0xF0, b[81] = 0xFF; }},
        {"level cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
        {"palette beyond the end", [](std::vector<uint8_t>& b) { b[67] = 0x80; }},
        {"palette format unknown", [](std::vector<uint8_t>& b) { b[37] = 1; }},
        {"level offsets cut off", [](std::vector<uint8_t>& b) { b.resize(76); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = base();
        c.edit(bytes);
        int result;
        OrvoTexturePtr texture = Load(bytes, result);
        EXPECT_EQ(result, 0);
        // In the first two cases level 0 is intact and level 1 is not, so the unchanged size shows
        // that the later level is checked before the texture is set up.
        EXPECT_EQ(texture->GetWidth(), 256u);
        EXPECT_EQ(texture->GetNumLevels(), 0u);
        m_Engine.ClearReports();
    }
    std::vector<uint8_t> bytes = base();
    bytes.resize(bytes.size() - 1);
    int result;
    Load(bytes, result, "cut.pig");
    EXPECT_NE(
        m_Engine.Reports().find("Texture 'cut.pig' cannot be read: the level's pixels lie outside the file."),
        std::string::npos);

    PigFile narrow;  // a swizzled 4-bit level one pixel wide
    // Four bytes are enough for four rows even at a whole byte per row, so the refusal comes from
    // the width of 1 and not from short data.
    narrow.mode = 20, narrow.flags = 2 | 8, narrow.widthLog = 0, narrow.heightLog = 2;
    narrow.palette = Palette32(16);
    narrow.pixels = {std::vector<uint8_t>(4)};
    Load(narrow, result);
    EXPECT_EQ(result, 0);
}

}  // namespace
