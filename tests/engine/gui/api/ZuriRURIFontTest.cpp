// Font settings and glyph preloading through the host API, kept by the fonts themselves.

#include <unistd.h>

#include <string>

#include "ApiTestSupport.h"
#include "support/TempFolder.h"

using namespace ZURIRURI;

namespace {

// Checks font settings, glyph preloading and font file paths by calling the host API and then
// reading the result back from the font object itself. The settings test uses the glyphs that
// AddFont defines in code, so it needs no font file. The other two write a font document and a
// scheme into a temporary folder, load them through LoadScheme, and are skipped where the real
// TrueType file can't be read. The folder keeps its trailing slash because file names are appended
// to it directly.
const char* const kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

class FontApiTest : public apitest::ApiTest {
protected:
    // Looks the font up by name on each call, so no reference is held across UnloadScheme; the
    // name must already be registered by AddFont or LoadScheme.
    ORVOGUI::CFont& Font(const char* name) {
        return *ORVOGUI::CFontManager::GetSingleton().GetFont(ORVOGUI::StringFromUTF8(name));
    }
    orvotest::TempFolder dir;
};

TEST_F(FontApiTest, SettingsAreTheFontsOwn) {
    AddFont();
    unsigned first = 0, last = 0;
    // Either output may be null, as the call with only the last codepoint shows further down, but
    // not both.
    EXPECT_FALSE(GetFontUserCodepoint("Mono", nullptr, nullptr));
    ASSERT_TRUE(GetFontUserCodepoint("Mono", &first, &last));
    EXPECT_EQ(first, 0xE000u);
    EXPECT_EQ(last, 0xF8FFu);
    // The new range replaces the old one, so 0xE000 stops being a user codepoint.
    EXPECT_TRUE(SetFontUserCodepoint("Mono", 0x3000, 0x30FF));
    EXPECT_TRUE(Font("Mono").IsUserCodepoint(0x3001));
    EXPECT_FALSE(Font("Mono").IsUserCodepoint(0xE000));
    ASSERT_TRUE(GetFontUserCodepoint("Mono", nullptr, &last));
    EXPECT_EQ(last, 0x30FFu);

    // A negative line pad changes neither pad; a negative top pad still sets the line pad.
    EXPECT_TRUE(SetFontLinePad("Mono", 4, 2));
    EXPECT_FALSE(SetFontLinePad("Mono", -1, 7));
    EXPECT_EQ(Font("Mono").GetLinePad(), 4.0f);
    EXPECT_EQ(Font("Mono").GetTopPad(), 2.0f);
    EXPECT_FALSE(SetFontLinePad("Mono", 6, -1));
    EXPECT_EQ(Font("Mono").GetLinePad(), 6.0f);
    EXPECT_EQ(Font("Mono").GetTopPad(), 2.0f);

    // The glyph scale stretches the line spacing while it is switched on.
    EXPECT_TRUE(SetFontGlyphScale("Mono", true, 2, 3));
    // The pad is scaled along with the spacing: (20 + 6) * 3 = 78, and 20 + 6 = 26 once the scale
    // is off.
    EXPECT_EQ(GetFontLineSpacing("Mono"), 78.0f);
    // The pair is refused as a whole: the zero x scale also keeps the 5 from replacing the y scale
    // of 3, yet the call returns true.
    EXPECT_TRUE(SetFontGlyphScale("Mono", true, 0, 5));  // refused scales stay
    EXPECT_EQ(Font("Mono").GetGlyphScaleY(), 3.0f);
    EXPECT_TRUE(SetFontGlyphScale("Mono", false));
    EXPECT_EQ(GetFontLineSpacing("Mono"), 26.0f);

    EXPECT_FALSE(SetFontGlyphScale("Missing", true));
    EXPECT_TRUE(printer().Saw("CFontManager::GetFont - A Font object with the specified name 'Missing'"));
    EXPECT_FALSE(LoadBasicFontEx(nullptr));
}

TEST_F(FontApiTest, TheFontFolderLeadsFontFilesAndBasicGlyphsFillPages) {
    if (access((std::string(kDejaVuFolder) + "DejaVuSans.ttf").c_str(), R_OK) != 0)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const std::string at = dir.Path() + "/";
    // The bare file name can only be found through the common font folder, which therefore has to
    // be set before LoadScheme.
    dir.Write("sans.font", R"(<Font Name="Sans" Filename="DejaVuSans.ttf" Type="Dynamic" Size="8"
        FirstCodepoint="32" LastCodepoint="127"/>)");
    const std::string scheme =
        dir.Write("fonts.xml", "<GUIScheme Name=\"Fonts\"><Font Name=\"Sans\" Filename=\"" + at +
                                   "sans.font\"/></GUIScheme>");
    ASSERT_TRUE(SetFontFileComPath(kDejaVuFolder));
    EXPECT_EQ(ORVOGUI::StringToUTF8(ORVOGUI::CFontManager::GetSingleton().GetCommonFontPath()),
              std::string(kDejaVuFolder));
    ASSERT_TRUE(LoadScheme(scheme.c_str()));

    ASSERT_TRUE(LoadBasicFontEx("Sans", ORVOGUI::E_TS_1024, false));
    EXPECT_TRUE(Font("Sans").IsLevel1Loaded());
    EXPECT_FALSE(Font("Sans").IsLevel2Loaded());
    EXPECT_EQ(Font("Sans").GetFontEx().GetGlyphCount(), 3755u);
    EXPECT_EQ(Font("Sans").GetFontEx().GetDefaultPageSize(), 256u);
    // The second level adds its 3008 glyphs to the 3755 already loaded, which are not counted
    // twice.
    ASSERT_TRUE(LoadBasicFontEx("Sans", ORVOGUI::E_TS_1024, true, ORVOGUI::E_TS_512));
    EXPECT_TRUE(Font("Sans").IsLevel2Loaded());
    EXPECT_EQ(Font("Sans").GetFontEx().GetGlyphCount(), 3755u + 3008u);

    // Without the folder the same document names a file that is not there.
    EXPECT_TRUE(UnloadScheme("Fonts"));
    ASSERT_TRUE(SetFontFileComPath(nullptr));
    printer().lines.clear();
    EXPECT_FALSE(LoadScheme(scheme.c_str()));
    EXPECT_FALSE(IsExistentScheme("Fonts"));
    EXPECT_TRUE(printer().Saw("<"));
}

// A font file named by its absolute path is that file, whatever the font folder says.
TEST_F(FontApiTest, AnAbsoluteFontFileIsNotPutBelowTheFontFolder) {
    const std::string sans = std::string(kDejaVuFolder) + "DejaVuSans.ttf";
    if (access(sans.c_str(), R_OK) != 0) GTEST_SKIP() << "DejaVu Sans is not installed";
    dir.Write("sans.font", "<Font Name=\"Sans\" Filename=\"" + sans + "\" Type=\"Dynamic\" Size=\"8\"/>");
    const std::string scheme =
        dir.Write("fonts.xml", "<GUIScheme Name=\"Fonts\"><Font Name=\"Sans\" Filename=\"" + dir.Path() +
                                   "/sans.font\"/></GUIScheme>");
    // This folder holds no DejaVuSans.ttf, so putting it in front of the absolute path would make
    // the load fail.
    ASSERT_TRUE(SetFontFileComPath((dir.Path() + "/").c_str()));
    ASSERT_TRUE(LoadScheme(scheme.c_str()));
    EXPECT_EQ(ORVOGUI::StringToUTF8(Font("Sans").GetFileName()), sans);
}

}  // namespace
