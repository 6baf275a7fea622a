// TrueType glyphs rendered into the glyph textures of the render plug-in that the render
// manager loads, judged by the texels read back from those textures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/OrvoAssert.h"
#include "Engine/OrvoRenderManager.h"
#include "Font/OrvoFontManager.h"
#include "Font/OrvoTrueTypeFont.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTextureManager.h"
#include "platform/Module.h"
#include "platform/Report.h"

#ifdef ORVO_RENDER_PLUGIN_PATH

namespace {

// Tests are skipped on a machine without this file, since glyphs are rendered from a real font.
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFontName = "DejaVuSans.ttf";
// Resource groups index the files they find under lower-case names.
const char* const kIndexedName = "dejavusans.ttf";

// Each test starts a whole render manager over a folder tree of its own, holding a link to the
// render plug-in, a copy of the font and a configuration that names the tree as plug-in location.
// The font folder is not part of that configuration, so a test has to call AddFontFolder before it
// can load the font.
class TrueTypeFonts : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves the root empty and the manager null. TearDown runs all the same, so it
        // checks both.
        if (!std::filesystem::exists(kFontFile))
            GTEST_SKIP() << "No TrueType font at " << kFontFile << " (Debian package fonts-dejavu-core)";
        // The process id keeps test processes running side by side apart, the counter the tests
        // within one process.
        std::filesystem::path base =
            std::filesystem::temp_directory_path() /
            ("orvo-truetype-" + std::to_string(getpid()) + "-" + std::to_string(++s_nRun));
        // Stored before anything is created, so TearDown removes the tree even if a later step
        // fails.
        m_Root = base;
        std::filesystem::create_directories(base / "Render");
        std::filesystem::create_directories(base / "fonts");
        std::filesystem::create_symlink(ORVO_RENDER_PLUGIN_PATH, base / platform::kRenderModulePath);
        std::filesystem::copy_file(kFontFile, base / "fonts" / kFontName);
        const std::string config = (base / "Resources.xml").string();
        FILE* file = std::fopen(config.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "<Resources><Plugins><Location>%s/</Location></Plugins></Resources>",
                     base.c_str());
        std::fclose(file);
        // Has to come before the render manager is built, which would otherwise start without this
        // test's plug-in location.
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString(config.c_str()));
        m_pManager = new OrvoRenderManager();
        ASSERT_NE(OrvoFontManager::GetSingletonPtr(), nullptr);
        ASSERT_NE(OrvoTextureManager::GetSingletonPtr(), nullptr);
    }
    void TearDown() override {
        // Drops the references held here while the managers behind the fonts still live.
        m_Fonts.clear();
        // Noted before the delete, so that the freed pointer is not looked at afterwards. A
        // skipped test started nothing, and deleting its null pointer does nothing.
        const bool started = m_pManager != nullptr;
        delete m_pManager;
        if (started) {
            EXPECT_EQ(OrvoFontManager::GetSingletonPtr(), nullptr);  // it goes with the engine
        }
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
        std::error_code ignored;
        // Removes the link to the plug-in, not the plug-in itself. With the error code passed in,
        // a failed removal does not throw.
        if (!m_Root.empty()) std::filesystem::remove_all(m_Root, ignored);
    }

    // Writes a file into a folder of its own and indexes it in the unnamed group.
    void AddFile(const std::string& name, const std::vector<char>& bytes) {
        // One folder per file keeps several files added by one test apart. The damaged-file test
        // builds its expected path from this same "extra-" name.
        const std::filesystem::path folder = m_Root / ("extra-" + name);
        std::filesystem::create_directories(folder);
        FILE* file = std::fopen((folder / name).c_str(), "wb");
        // A failed assertion here ends only this helper; the calling test goes on.
        ASSERT_NE(file, nullptr);
        // An empty vector still leaves a file of length zero, which one of the cases relies on.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString(folder.c_str()), "", false);
    }
    void AddFontFolder() {
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_Root / "fonts").c_str()),
                                                                     "", false);
    }
    // The font manager's font of that name, loaded.
    OrvoTrueTypeFont* Load(const char* name) {
        OrvoFontPtr font(OrvoFontManager::GetSingleton().Get(OrvoString(name), OrvoString()));
        if (font.IsNull()) return nullptr;
        // This reference keeps the raw pointer returned below valid until TearDown.
        m_Fonts.push_back(font);
        font->Load(0xFFFFFFFFu);
        return dynamic_cast<OrvoTrueTypeFont*>(font.Get());
    }
    // A font of the given texel format over the same file, outside the manager's lists.
    OrvoTrueTypeFont* LoadAs(ORVOPIXELFMT format) {
        OrvoFontManager& fonts = OrvoFontManager::GetSingleton();
        // Built directly, so the manager's lookup does not help with the name: it has to be the
        // lower-case one under which the group indexed the file.
        OrvoTrueTypeFont* font = new OrvoTrueTypeFont(&fonts, OrvoString(kIndexedName), 9999, OrvoString(),
                                                      fonts.GetMemCodeTab(), format);
        // The list takes ownership, so callers must not delete the font.
        m_Fonts.push_back(OrvoFontPtr(font));
        font->Load(0xFFFFFFFFu);
        return font;
    }
    static std::vector<unsigned char> Texels(const OrvoTexturePtr& texture) {
        std::vector<unsigned char> texels;
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
        // A texture without a buffer gives an empty vector, which the size checks in the tests
        // then catch.
        if (buffer.IsNull()) return texels;
        const unsigned char* bytes = static_cast<const unsigned char*>(
            buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY));
        // The texels are copied out because the locked pointer is good only until Unlock.
        if (bytes) texels.assign(bytes, bytes + buffer->GetSizeInBytes());
        buffer->Unlock();
        return texels;
    }
    // The 4-bit alpha of texel (x, y) of a 256 x 256 DXT3 surface.
    static int Dxt3Alpha(const std::vector<unsigned char>& texels, int x, int y) {
        // DXT3 stores each 4 x 4 block in 16 bytes, and a row of 256 texels has 64 blocks. A block
        // starts with its alpha, two bytes per texel row and four bits per texel, leftmost texel
        // lowest. For (5, 6) that is block 64 + 1 = 65 at byte 1040, plus 4 for row 2 of the
        // block, giving 1044, and a shift by 4.
        const size_t word = size_t((y / 4) * 64 + x / 4) * 16 + size_t(y % 4) * 2;
        const unsigned value = texels[word] | unsigned(texels[word + 1]) << 8;
        return int((value >> (4 * (x % 4))) & 0xF);
    }

    static int s_nRun;
    std::filesystem::path m_Root;
    // Stays null until the engine has started.
    OrvoRenderManager* m_pManager = nullptr;
    std::vector<OrvoFontPtr> m_Fonts;
    // Reports seen since the start of the test or the last Clear.
    struct Reports {
        std::unique_ptr<platform::ReportCapture> capture{new platform::ReportCapture()};
        std::vector<platform::ReportCapture::Box> Boxes() const { return capture->Boxes(); }
        void Clear() {
            // The old capture ends before the new one begins. A single reset with a new object
            // would build the second while the first is still alive, then end the first.
            capture.reset();
            capture.reset(new platform::ReportCapture());
        }
    } m_Reports;
};
int TrueTypeFonts::s_nRun = 0;

TEST_F(TrueTypeFonts, LoadingMakesTheFirstGlyphTexture) {
    AddFontFolder();
    // The name has neither extension nor the indexed spelling, yet it finds dejavusans.ttf, as the
    // texture name below shows.
    OrvoFontPtr font(OrvoFontManager::GetSingleton().Get(OrvoString("DejaVuSans"), OrvoString()));
    ASSERT_FALSE(font.IsNull());
    OrvoTrueTypeFont* ttf = dynamic_cast<OrvoTrueTypeFont*>(font.Get());
    ASSERT_NE(ttf, nullptr);
    float l, t, r, b, ratio;
    // Before loading, lookups by index and by character fail with their ordinary results, -1 and
    // 0.
    EXPECT_EQ(ttf->GetCharTexCoordByIndex(0, l, t, r, b, ratio), -1);
    EXPECT_EQ(ttf->GetTextureHandleByIndex(0), 0u);
    EXPECT_EQ(ttf->GetTextureHandle(u'A'), 0u);
    EXPECT_EQ(ttf->GetCharTexCoord(u'A', l, t, r, b, ratio), -1);
    EXPECT_FALSE(m_Reports.Boxes().empty());  // "OrvoTrueTypeFont Is Not Initialize!"

    font->Load(0xFFFFFFFFu);
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_TRUE(ttf->IsInitialised());
    // Loading prepares a texture but no glyph; glyphs are added when characters are first asked
    // for.
    EXPECT_EQ(ttf->GetCharTexDataNum(), 0u);
    ASSERT_EQ(ttf->GetTextures().size(), 1u);
    const OrvoTexturePtr& texture = ttf->GetTextures()[0];
    EXPECT_EQ(texture->GetName(), "FontTex0_dejavusans.ttf");
    EXPECT_EQ(texture->GetWidth(), 256u);
    EXPECT_EQ(texture->GetHeight(), 256u);
    EXPECT_EQ(texture->GetPixelFormat(), ORVOPF_DXT3);
    // The glyph texture is also known to the texture manager, under the same name.
    EXPECT_EQ(OrvoTextureManager::GetSingleton().Get(OrvoString("FontTex0_dejavusans.ttf"), "").Get(),
              texture.Get());
    // Transparent white everywhere.
    const std::vector<unsigned char> texels = Texels(texture);
    // 256 x 256 texels in blocks of 16 bytes for 16 texels come to one byte per texel.
    ASSERT_EQ(texels.size(), 65536u);
    // Samples every block: byte 3 belongs to the alpha, byte 8 to the first colour and byte 11 to
    // the second. All bits set in a colour is white.
    for (size_t block = 0; block < texels.size(); block += 16) {
        ASSERT_EQ(texels[block + 8], 0xFF);
        ASSERT_EQ(texels[block + 11], 0xFF);
        ASSERT_EQ(texels[block + 3], 0);
    }
}

TEST_F(TrueTypeFonts, NewCharactersAreRenderedOnceIntoTheirCell) {
    AddFontFolder();
    OrvoTrueTypeFont* font = Load(kFontName);
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->IsInitialised());
    float l = 0, t = 0, r = 0, b = 0, ratio = 0;
    // The first request renders the glyph, and the same request below must find it again without
    // adding another.
    ASSERT_EQ(font->GetCharTexCoord(u'W', l, t, r, b, ratio), 0);
    EXPECT_EQ(font->GetCharTexDataNum(), 1u);
    EXPECT_EQ(font->GetCodeTab()->GetUniCodeCnt(), 1u);
    EXPECT_EQ(font->GetCharTexCoord(u'W', l, t, r, b, ratio), 0);
    EXPECT_EQ(font->GetCharTexDataNum(), 1u);
    EXPECT_FLOAT_EQ(l, 0.0f);
    EXPECT_FLOAT_EQ(t, 0.0f);
    // Cells are 32 texels high, and here the vertical coordinate grows downwards from 0, the
    // reverse of image fonts, where the top of a cell has the larger value.
    EXPECT_FLOAT_EQ(b, 32.0f / 256.0f);
    EXPECT_GT(r, 10.0f / 256.0f);
    // The left edge is 0, so r * 256 is the glyph's width in texels, and the ratio is that width
    // by the cell height of 32.
    EXPECT_FLOAT_EQ(ratio, r * 256.0f / 32.0f);
    float aspect = 0;
    EXPECT_EQ(font->GetGlyphAspectRatio(u'W', aspect), 0);
    EXPECT_FLOAT_EQ(aspect, (r - l) / (b - t));
    EXPECT_EQ(font->GetTextureHandle(u'W'), font->GetTextures()[0]->GetHandle());
    EXPECT_EQ(font->GetTexture(u'W').Get(), font->GetTextures()[0].Get());

    // Coverage lands inside the glyph's cell and nowhere else.
    const std::vector<unsigned char> texels = Texels(font->GetTextures()[0]);
    ASSERT_EQ(texels.size(), 65536u);
    int inside = 0, outside = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int alpha = Dxt3Alpha(texels, x, y);
            if (x < 40 && y < 32)
                inside += alpha > 0;
            else
                outside += alpha > 0;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);

    // A run adds the characters it lacks, in order; spaces get no glyph.
    const unsigned short text[] = {u'A', u' ', u'A', u'B', u'W', u'\t'};
    unsigned short indices[6];
    // 'W' keeps number 0 from above, 'A' and 'B' become 1 and 2, and the second 'A' finds the
    // first. The space and the tab get 0xFFFF and use up no number.
    font->GetWordIndexList(text, indices, 6);
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 0xFFFF);
    EXPECT_EQ(indices[2], 1);
    EXPECT_EQ(indices[3], 2);
    EXPECT_EQ(indices[4], 0);
    EXPECT_EQ(indices[5], 0xFFFF);
    EXPECT_EQ(font->GetCharTexDataNum(), 3u);
    // The code table grows in step with the glyphs, one code for each.
    EXPECT_EQ(font->GetCodeTab()->GetUniCodeCnt(), 3u);
    ASSERT_EQ(font->GetCharTexCoordByIndex(1, l, t, r, b, ratio), 0);
    EXPECT_GT(l, 0.0f);  // behind 'W', on the same cell row
    EXPECT_FLOAT_EQ(t, 0.0f);
    // Three glyphs have the numbers 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(font->GetCharTexCoordByIndex(3, l, t, r, b, ratio), -1);

    // A character without an outline keeps a half-width placeholder.
    ASSERT_EQ(font->GetCharTexCoord(0x00A0, l, t, r, b, ratio), 0);
    EXPECT_FLOAT_EQ(ratio, 0.5f);
    EXPECT_EQ(font->GetGlyphAspectRatio(0x00A0, aspect), 0);
    EXPECT_FLOAT_EQ(aspect, 0.5f);
    EXPECT_FLOAT_EQ(r, 16.0f / 256.0f);
    EXPECT_EQ(font->GetCharTexDataNum(), 4u);
}

TEST_F(TrueTypeFonts, FullTexturesAreFollowedByNewOnesAndCellsFollowThePen) {
    AddFontFolder();
    // An uncompressed format with four bytes per texel, so coverage can be read without decoding
    // blocks.
    OrvoTrueTypeFont* font = LoadAs(ORVOPF_A8R8G8B8);
    ASSERT_TRUE(font->IsInitialised());
    EXPECT_EQ(font->GetBytesPerTexel(), 4);
    std::vector<unsigned short> codes;
    // The three ranges give 94 + 64 + 64 = 222 different characters, more than one texture holds
    // at this cell size.
    for (unsigned short c = 0x21; c < 0x7F; ++c) codes.push_back(c);
    for (unsigned short c = 0xC0; c <= 0xFF; ++c) codes.push_back(c);
    for (unsigned short c = 0x410; c < 0x450; ++c) codes.push_back(c);
    std::vector<unsigned short> indices(codes.size());
    font->GetWordIndexList(codes.data(), indices.data(), int(codes.size()));
    ASSERT_EQ(font->GetCharTexDataNum(), codes.size());
    // The font starts empty and no code repeats, so glyph numbers follow the order of the request.
    for (size_t i = 0; i < codes.size(); ++i) ASSERT_EQ(indices[i], i);
    ASSERT_GE(font->GetTextures().size(), 2u);
    EXPECT_EQ(font->GetTextures()[1]->GetName(), "FontTex1_dejavusans.ttf");
    // New glyphs go into the texture made last.
    EXPECT_EQ(font->GetCurrentTexture(), int(font->GetTextures().size()) - 1);

    // Every glyph starts where a 32-texel cell still fits; the next one starts 2 texels behind
    // its advance, or at the start of the next cell row 34 texels down, or in a new texture.
    int rows = 1;
    for (unsigned k = 0; k < font->GetCharTexDataNum(); ++k) {
        const OrvoCharTexCoordData& g = *font->GetCharTexData(k);
        // Coordinates are fractions of 256; adding 0.5 before the cut rounds them to the nearest
        // texel.
        const int x = int(g.m_fLeft * 256 + 0.5f), y = int(g.m_fTop * 256 + 0.5f);
        // A full 32-texel cell is kept free even for a narrow glyph, so the largest possible start
        // is 223.
        ASSERT_LE(x + 32, 255) << k;
        ASSERT_LE(y + 32, 255) << k;
        ASSERT_EQ(int(g.m_fBottom * 256 + 0.5f), y + 32) << k;
        if (k == 0) continue;
        const OrvoCharTexCoordData& p = *font->GetCharTexData(k - 1);
        const int px = int(p.m_fLeft * 256 + 0.5f), py = int(p.m_fTop * 256 + 0.5f);
        const int advance = int((p.m_fRight - p.m_fLeft) * 256 + 0.5f);
        if (g.m_nTexIndex == p.m_nTexIndex && y == py) {
            // A glyph at 40 with an advance of 20 puts the next one at 62.
            EXPECT_EQ(x, px + advance + 2) << k;
        } else if (g.m_nTexIndex == p.m_nTexIndex) {
            EXPECT_EQ(x, 0) << k;
            EXPECT_EQ(y, py + 34) << k;
            // The row may break only when the next cell would not fit. A pen at 224 gives 256 and
            // breaks, while one at 223 gives 255 and stays.
            EXPECT_GT(px + advance + 2 + 32, 255) << k;
            ++rows;
        } else {
            EXPECT_EQ(g.m_nTexIndex, p.m_nTexIndex + 1) << k;
            EXPECT_EQ(x, 0) << k;
            EXPECT_EQ(y, 0) << k;
            // A row at 204 + 34 = 238 would end at 270, beyond the texture, so a new texture
            // follows only on the row at 204.
            EXPECT_EQ(py, 204) << k;  // seven cell rows: 0, 34, ..., 204
            ++rows;
        }
    }
    // Seven rows fill the first texture, and the second adds at least one.
    EXPECT_GE(rows, 8);

    // Without antialias colour every texel is white; coverage is the alpha alone.
    const std::vector<unsigned char> texels = Texels(font->GetTextures()[0]);
    ASSERT_EQ(texels.size(), 256u * 256u * 4u);
    int covered = 0;
    // Each texel is three colour bytes followed by its alpha.
    for (size_t i = 0; i < texels.size(); i += 4) {
        ASSERT_EQ(texels[i], 255);
        ASSERT_EQ(texels[i + 1], 255);
        ASSERT_EQ(texels[i + 2], 255);
        covered += texels[i + 3] > 0;
    }
    EXPECT_GT(covered, 2000);
    // The second texture's first glyph has coverage in its cell at the top left.
    const std::vector<unsigned char> second = Texels(font->GetTextures()[1]);
    int first = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) first += second[(size_t(y) * 256 + size_t(x)) * 4 + 3] > 0;
    EXPECT_GT(first, 10);
}

TEST_F(TrueTypeFonts, AntialiasColourPutsCoverageIntoTheColourChannels) {
    AddFontFolder();
    // Two bytes per texel, luminance first and alpha second.
    OrvoTrueTypeFont* font = LoadAs(ORVOPF_A8L8);
    ASSERT_TRUE(font->IsInitialised());
    // Set before the first character is requested, as that request renders the glyph.
    font->SetAntialiasColor(true);
    EXPECT_EQ(font->GetTextureHandle(u'O'), font->GetTextures()[0]->GetHandle());
    const std::vector<unsigned char> texels = Texels(font->GetTextures()[0]);
    ASSERT_EQ(texels.size(), 256u * 256u * 2u);
    int written = 0;
    for (size_t i = 0; i < texels.size(); i += 2) {
        // Without coverage the luminance may be 255, the white a new texture is filled with, or 0.
        if (texels[i + 1] == 0) {
            ASSERT_TRUE(texels[i] == 255 || texels[i] == 0) << i;
            continue;
        }
        // In a covered texel the luminance carries the same coverage value as the alpha.
        ASSERT_EQ(texels[i], texels[i + 1]) << i;
        ++written;
    }
    EXPECT_GT(written, 50);
}

// The engine's reporter while it lives (in place of the one there was): the damaged files it is
// told of, by the file and why.
class CDamagedFiles : public OrvoAssert {
public:
    static CDamagedFiles* Install() {
        // The reporter in place goes first, so that the new one can become the single instance.
        // The caller owns what is returned.
        delete OrvoAssert::GetSingletonPtr();
        return new CDamagedFiles;
    }
    void DamagedResource(const char* resource, const char* reason, const char*, const char*, const char*,
                         const char*, unsigned int) override {
        // Only notes the report as "path: reason"; the other arguments are left aside.
        m_Told.push_back(std::string(resource) + ": " + reason);
    }
    std::vector<std::string> m_Told;
};

// A file of the installation that is no font is told as a damaged file, by its path, so that
// the game can name it to the player (or leave it out) rather than show a failed check.
TEST_F(TrueTypeFonts, AFileThatIsNoFontIsToldAsADamagedFileWithItsPath) {
    AddFile("half.ttf", std::vector<char>(100, 'x'));
    // Has to be in place before the font is loaded, since loading is what tells of the damage.
    CDamagedFiles* damaged = CDamagedFiles::Install();
    OrvoTrueTypeFont* font = Load("half.ttf");
    // A damaged file still gives a font object; only IsInitialised tells that it is of no use.
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->IsInitialised());
    const std::string path = (m_Root / "extra-half.ttf" / "half.ttf").string();
    // Comparing the whole list also checks that the file is told of exactly once.
    EXPECT_EQ(damaged->m_Told, std::vector<std::string>{path + ": FreeType reads no font face from it"});
    delete damaged;
}

TEST_F(TrueTypeFonts, FilesThatAreNoFontsFailToLoadWithAReport) {
    std::vector<char> truncated;
    {
        FILE* file = std::fopen(kFontFile, "rb");
        ASSERT_NE(file, nullptr);
        // Makes room for 4096 bytes, then cuts the vector to what was really read. The case
        // "header.ttc" needs at least 12 of them.
        truncated.resize(4096);
        truncated.resize(std::fread(truncated.data(), 1, truncated.size(), file));
        std::fclose(file);
    }
    struct Case {
        const char* name;
        std::vector<char> bytes;
        bool mayLoad;  // a cut file may still open; its glyphs then fail one by one
    };
    const std::string text = "this is not a font at all";
    const Case cases[] = {
        {"empty.ttf", {}, false},
        {"text.ttf", std::vector<char>(text.begin(), text.end()), false},
        {"header.ttc", std::vector<char>(truncated.begin(), truncated.begin() + 12), false},
        {"cut.ttf", truncated, true},
    };
    for (const Case& c : cases) {
        AddFile(c.name, c.bytes);
        // Comes after the file is added, so the reports checked below stem from this case's load
        // or later.
        m_Reports.Clear();
        OrvoTrueTypeFont* font = Load(c.name);
        ASSERT_NE(font, nullptr) << c.name;
        if (!c.mayLoad) {
            EXPECT_FALSE(font->IsInitialised()) << c.name;
            EXPECT_FALSE(m_Reports.Boxes().empty()) << c.name;
        }
        float l, t, r, b, ratio;
        const int result = font->GetCharTexCoord(u'A', l, t, r, b, ratio);
        // A file that opens must give 'A' a glyph entry even if its outline lies in the part cut
        // off. A file that does not open must refuse.
        EXPECT_EQ(result, font->IsInitialised() ? 0 : -1) << c.name;
        unsigned short index = 0;
        const unsigned short code = u'B';
        font->GetWordIndexList(&code, &index, 1);
        if (font->IsInitialised()) {
            // Glyphs and codes have to stay equal in number when single glyphs fail, since a
            // code's place in the table serves as its glyph number.
            EXPECT_EQ(font->GetCharTexDataNum(), font->GetCodeTab()->GetUniCodeCnt()) << c.name;
        }
    }
}

}  // namespace

#endif
