/*
 * Runs the font manager, its code tables and image fonts against a real resource group manager
 * over a temporary folder, with a fake texture manager so that nothing is rendered. The fixture
 * builds the groups, the textures and then the fonts, and takes them down in reverse. Tests either
 * let LoadFont write a description, register its folder and fetch the font through the manager, or
 * hand the bytes to LoadFromMemory of a font on the stack. Results are judged by glyph numbers,
 * texture coordinates, texture handles and the text of captured reports, which tests clear when
 * earlier ones could mislead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../Shader/MaterialTestTypes.h"
#include "Font/OrvoFontManager.h"
#include "Font/OrvoImageFont.h"
#include "Font/OrvoTrueTypeFont.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace {

// Gives each attribute its own name, since a repeated name is an XML error in itself and would
// make the parse fail for another reason. A count of 2 yields a0="v" and a1="v", each with a
// leading space so that the text can follow a tag name directly.
std::string ManyAttributes(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"v\"";
    return text;
}

using orvotest::TempFolder;

// A description with a half-width and a full-width block.
std::string Description(const std::string& half, const std::string& full,
                        const std::string& sizes =
                            "<FontFullWidth>32</FontFullWidth>"
                            "<FontHalfWidth>16</FontHalfWidth>"
                            "<FontHeight>32</FontHeight>") {
    // An empty argument leaves its whole element out, which is how the cases with missing nodes
    // are made. The texts go in unescaped, so a caller must not pass markup characters as table
    // content.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TexFont>";
    if (!sizes.empty()) text += "<FontSize>" + sizes + "</FontSize>";
    if (!half.empty())
        text += "<HankakuFont><FontTable>" + half +
                "</FontTable><FontImage><TexWidth>256</TexWidth><TexHeight>256</TexHeight>"
                "<TexName>half.png</TexName></FontImage></HankakuFont>";
    // This texture is only 128 texels high against 256 for the half-width one. The same 32-texel
    // row therefore spans 0.25 of the height here and 0.125 there, so mixing up the two blocks
    // shows in the coordinates.
    if (!full.empty())
        text += "<ZenkakuFont><FontTable>" + full +
                "</FontTable><FontImage><TexWidth>256</TexWidth><TexHeight>128</TexHeight>"
                "<TexName>full.png</TexName></FontImage></ZenkakuFont>";
    return text + "</TexFont>";
}

// The folder and the report capture are declared before the managers, so they exist before the
// first manager is built and outlast the last one.
class Fonts : public ::testing::Test {
protected:
    Fonts() {
        // The path is static and belongs to no instance. It has to name this test's file before
        // the group manager is constructed.
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        m_dir.Write("Resources.xml", "<Resources/>");
        m_pGroups.reset(new OrvoResourceGroupManager());
        m_pTextures.reset(new orvotest::FakeTextureManager());
        // Comes after the group manager, in which the font and code table managers are found
        // registered under "Font" and "CodeTab".
        m_pFonts.reset(new OrvoFontManager());
        m_reports.Clear();  // an empty configuration is reported
    }
    ~Fonts() override {
        m_pFonts.reset();
        m_pTextures.reset();
        m_pGroups.reset();
        // The static path would otherwise still name this test's folder when later code builds a
        // group manager.
        OrvoResourceGroupManager::SetConfigurationFile("Resources.xml");
    }
    // Files written into a folder of their own that becomes a location of the unnamed group.
    void AddFiles(const std::string& folder, const std::map<std::string, std::string>& files) {
        for (const auto& file : files) m_dir.Write(folder + "/" + file.first, file.second);
        // The files are written first, so they are in place when the folder becomes a location.
        m_pGroups->AddResourceLocation(OrvoString((m_dir / folder).c_str()), "", false);
    }
    // The folder carries the font's name, so two fonts loaded in one test do not share a location.
    // The result is null if the manager finds no such font. A description that fails to parse
    // still gives a font, only an empty one.
    OrvoFontPtr LoadFont(const std::string& name, const std::string& text) {
        AddFiles("fonts-" + name, {{name, text}});
        OrvoFontPtr font(m_pFonts->Get(OrvoString(name.c_str()), OrvoString()));
        if (!font.IsNull()) font->Load(0xFFFFFFFFu);
        return font;
    }

    TempFolder m_dir;
    orvotest::ReportCapture m_reports;
    std::unique_ptr<OrvoResourceGroupManager> m_pGroups;
    std::unique_ptr<orvotest::FakeTextureManager> m_pTextures;
    std::unique_ptr<OrvoFontManager> m_pFonts;
};

TEST_F(Fonts, TheManagerChoosesTheKindByTheExactExtension) {
    EXPECT_EQ(m_pGroups->GetResourceManager("Font"), m_pFonts.get());
    EXPECT_EQ(m_pGroups->GetResourceManager("CodeTab"), m_pFonts->GetCodeTabManager());
    // The order agrees with the next test, where a name without extension finds the .ttc before
    // the .ttf.
    ASSERT_EQ(m_pFonts->GetPatterns().size(), 3u);
    EXPECT_EQ(m_pFonts->GetPatterns()[0], "*.ttc");
    EXPECT_EQ(m_pFonts->GetPatterns()[1], "*.ttf");
    EXPECT_EQ(m_pFonts->GetPatterns()[2], "*.txf");
    ASSERT_FALSE(m_pFonts->GetMemCodeTab().IsNull());
    EXPECT_EQ(m_pFonts->GetMemCodeTab()->GetName(), "MemCodeTab");
    EXPECT_EQ(m_pFonts->GetMemCodeTab()->GetGroup(), "Sample");

    struct Case {
        const char* name;
        const char* kind;  // "ttf", "txf" or null for refused
    };
    // "d.TTF" is refused although "a.ttf" is accepted: creating a font compares the extension with
    // regard to case.
    const Case cases[] = {{"a.ttf", "ttf"},   {"b.ttc", "ttf"},   {"c.txf", "txf"},
                          {"d.TTF", nullptr}, {"e.fnt", nullptr}, {"noext", nullptr}};
    for (const Case& c : cases) {
        // Without this, the report of one refused name would also satisfy the checks of the next.
        m_reports.Clear();
        OrvoResourcePtr made = m_pFonts->Create(OrvoString(c.name), OrvoString(), nullptr, nullptr);
        if (!c.kind) {
            EXPECT_TRUE(made.IsNull()) << c.name;
            EXPECT_TRUE(m_reports.Contains("Not valid Font File!")) << c.name;
            EXPECT_TRUE(m_reports.Contains("OrvoFontManager::createImpl")) << c.name;
            continue;
        }
        ASSERT_FALSE(made.IsNull()) << c.name;
        if (std::string(c.kind) == "ttf") {
            OrvoTrueTypeFont* font = dynamic_cast<OrvoTrueTypeFont*>(made.Get());
            ASSERT_NE(font, nullptr) << c.name;
            EXPECT_EQ(font->GetImageType(), 2);  // DXT3
            EXPECT_EQ(font->GetBytesPerTexel(), 1);
            // A new TrueType font depends on exactly one resource, the manager's own in-memory
            // code table, and shares that object rather than holding another.
            ASSERT_EQ(font->GetDependencies().size(), 1u);
            EXPECT_EQ(font->GetDependencies().front().Get(), m_pFonts->GetMemCodeTab().Get());
        } else {
            EXPECT_NE(dynamic_cast<OrvoImageFont*>(made.Get()), nullptr) << c.name;
        }
    }
}

TEST_F(Fonts, NamesWithoutExtensionFindTtcBeforeTtf) {
    // The .ttf is created first, so the .ttc found below cannot be explained by the order of
    // creation.
    OrvoResourcePtr ttf = m_pFonts->Create("simhei.ttf", "", nullptr, nullptr);
    OrvoResourcePtr ttc = m_pFonts->Create("simhei.ttc", "", nullptr, nullptr);
    EXPECT_EQ(m_pFonts->Get("simhei", "").Get(), ttc.Get());
    // Looking up an existing font ignores case, unlike Create, which refuses an upper-case
    // extension.
    EXPECT_EQ(m_pFonts->Get("SimHei.TTF", "").Get(), ttf.Get());
}

TEST_F(Fonts, AttachedCodeTablesReachMemCodeTabAndNewTrueTypeFonts) {
    // A UTF-16 little-endian file: byte order mark, then a, b, a. The explicit lengths are needed
    // because the text contains zero bytes, at which a plain C string would end. The repeated 'a'
    // must not count twice, so three characters give two codes.
    const std::string table = std::string("\xFF\xFE", 2) + std::string("a\0b\0a\0", 6);
    AddFiles("tables", {{"latin.txt", table}});
    m_pFonts->attachCodeTable("latin.txt");
    // A table that cannot be found is reported and leaves the one attached before it in effect, as
    // the count of 2 below shows.
    m_pFonts->attachCodeTable("missing.txt");
    EXPECT_TRUE(m_reports.Contains("No code table named 'missing.txt'"));
    OrvoCodeTabFilePtr memory = m_pFonts->GetMemCodeTab();
    memory->Load(0xFFFFFFFFu);
    ASSERT_EQ(memory->GetUniCodeCnt(), 2u);
    EXPECT_EQ(memory->GetUniCodeChar(0), u'a');
    EXPECT_EQ(memory->GetUniCodeChar(1), u'b');

    OrvoResourcePtr made = m_pFonts->Create("later.ttf", "", nullptr, nullptr);
    OrvoTrueTypeFont* font = dynamic_cast<OrvoTrueTypeFont*>(made.Get());
    ASSERT_NE(font, nullptr);
    // The font has only been created, not loaded, yet its table already holds both codes.
    EXPECT_EQ(font->GetCodeTab()->GetUniCodeCnt(), 2u);
    m_pFonts->detachCodeTable();
    EXPECT_EQ(memory->GetUniCodeCnt(), 0u);
    EXPECT_EQ(font->GetCodeTab()->GetUniCodeCnt(), 2u);  // the font keeps its copy
}

TEST_F(Fonts, ImageFontsNumberHalfWidthBlocksFirst) {
    // Both textures carry the names that Description writes and are made before the font loads.
    // Without them the font still loads, but its handles are 0.
    OrvoTexturePtr half = m_pTextures->Make("half.png");
    OrvoTexturePtr full = m_pTextures->Make("full.png");
    // 18 half-width characters, 5 full-width ones (UTF-8 in the file).
    OrvoFontPtr font = LoadFont("ui.txf", Description("ABCDEFGHIJKLMNOPQR",
                                                      "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97"
                                                      "\xE4\xBD\x93\xE3\x81\x82"));
    ASSERT_FALSE(font.IsNull());
    OrvoImageFont* image = dynamic_cast<OrvoImageFont*>(font.Get());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(m_reports.Text().empty()) << m_reports.Text();
    // 18 half-width glyphs take the numbers 0 to 17 and 5 full-width ones 18 to 22, which makes
    // 23.
    EXPECT_EQ(image->GetCharTexDataNum(), 23);
    EXPECT_EQ(image->GetFullWidth(), 32);
    EXPECT_EQ(image->GetHalfWidth(), 16);
    EXPECT_EQ(image->GetHeight(), 32);
    ASSERT_EQ(image->GetTextures().size(), 2u);

    const unsigned short text[] = {u'A', u'R', 0x4E2D, 0x3042, u'z'};
    unsigned short indices[5];
    // 'A' and 'R' are the first and last half-width glyphs, 0x4E2D and 0x3042 the first and last
    // full-width ones. 'z' is in neither block and gets 0xFFFF.
    font->GetWordIndexList(text, indices, 5);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 17);
    EXPECT_EQ(indices[2], 18);
    EXPECT_EQ(indices[3], 22);
    EXPECT_EQ(indices[4], 0xFFFF);

    // Starting values that no correct result equals, so an output left unwritten is noticed.
    float l = 9, t = 9, r = 9, b = 9, ratio = 9;
    // Glyph 17: column 1, row 1 of a 16-column block.
    ASSERT_EQ(font->GetCharTexCoord(u'R', l, t, r, b, ratio), 0);
    // Column 1 of 16 texels runs from 16/256 to 32/256. Vertically 1 is the top edge of the
    // texture, so row 1 runs from 1 - 32/256 = 0.875 down to 1 - 64/256 = 0.75. The ratio is the
    // cell's width by its height, 16/32.
    EXPECT_FLOAT_EQ(l, 0.0625f);
    EXPECT_FLOAT_EQ(r, 0.125f);
    EXPECT_FLOAT_EQ(t, 0.875f);
    EXPECT_FLOAT_EQ(b, 0.75f);
    EXPECT_FLOAT_EQ(ratio, 0.5f);
    // The full-width block: 8 columns of 32, rows of 32 on a 128-texel-high texture.
    ASSERT_EQ(font->GetCharTexCoordByIndex(22, l, t, r, b, ratio), 0);
    // Glyph 22 is number 4 within its block (22 - 18), so it lies in column 4 of row 0. Its bottom
    // is 1 - 32/128 = 0.75.
    EXPECT_FLOAT_EQ(l, 4 * 0.125f);
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.75f);
    EXPECT_FLOAT_EQ(ratio, 1.0f);
    EXPECT_EQ(image->GetCharTexData(22)->m_nTexIndex, 1);
    EXPECT_EQ(font->GetTextureHandle(u'A'), half->GetHandle());
    EXPECT_EQ(font->GetTextureHandle(0x3042), full->GetHandle());
    EXPECT_EQ(font->GetTextureHandleByIndex(10), half->GetHandle());

    // A failed lookup must leave the outputs as they were: five sevens still add up to 35.
    l = t = r = b = ratio = 7;
    EXPECT_EQ(font->GetCharTexCoord(u'z', l, t, r, b, ratio), -1);
    EXPECT_EQ(l + t + r + b + ratio, 35.0f);
    EXPECT_EQ(font->GetTextureHandle(u'z'), 0u);
    // The "no glyph" index may be passed straight back in and is refused, as is 23, the first
    // number past the last glyph.
    EXPECT_EQ(font->GetCharTexCoordByIndex(0xFFFF, l, t, r, b, ratio), -1);
    EXPECT_EQ(font->GetCharTexCoordByIndex(23, l, t, r, b, ratio), -1);
    EXPECT_EQ(font->GetTextureHandleByIndex(23), 0u);
    // Asking for an absent character is an ordinary outcome and makes no report.
    EXPECT_TRUE(m_reports.Text().empty()) << m_reports.Text();
}

TEST_F(Fonts, AMissingBlockTextureGivesHandleZero) {
    OrvoFontPtr font = LoadFont("bare.txf", Description("ab", "\xE4\xB8\xAD"));
    ASSERT_FALSE(font.IsNull());
    EXPECT_EQ(dynamic_cast<OrvoImageFont*>(font.Get())->GetCharTexDataNum(), 3);
    EXPECT_EQ(font->GetTextureHandle(u'a'), 0u);
    EXPECT_EQ(font->GetTextureHandleByIndex(2), 0u);
    float l, t, r, b, ratio;
    // Coordinates come from the sizes in the description, so they work without the texture itself.
    EXPECT_EQ(font->GetCharTexCoord(u'b', l, t, r, b, ratio), 0);
}

TEST_F(Fonts, ACharacterInTwoBlocksIsReportedAndKeepsItsFirstGlyph) {
    OrvoImageFont font(m_pFonts.get(), "dup.txf", 99, "");
    // Both temporary strings live until the call has returned, so the data pointer stays valid
    // throughout it.
    EXPECT_TRUE(font.LoadFromMemory(Description("xy", "x").data(), unsigned(Description("xy", "x").size())));
    EXPECT_TRUE(m_reports.Contains("There are same codes with different index!"));
    unsigned short index = 0;
    const unsigned short x = u'x';
    font.GetWordIndexList(&x, &index, 1);
    EXPECT_EQ(index, 0);
    // 'x' and 'y' take 0 and 1. The second 'x' still takes slot 2, although looking up the code
    // keeps leading to 0.
    EXPECT_EQ(font.GetCharTexDataNum(), 3);
}

TEST_F(Fonts, BadDescriptionsAreReportedAndLeaveTheFontEmpty) {
    const std::string sizes =
        "<FontFullWidth>32</FontFullWidth><FontHalfWidth>16</FontHalfWidth>"
        "<FontHeight>32</FontHeight>";
    // Nested entities: a is plain text, and b to k each repeat the one before ten times, so &k;
    // stands for 10^10 copies of a. The first loop declares them with ten '&' as a placeholder,
    // and the second puts ten references in their place.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE TexFont [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">";
    for (char c = 'b'; c <= 'k'; ++c)
        laughs += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">";
    for (char c = 'b'; c <= 'k'; ++c) {
        std::string refs;
        for (int i = 0; i < 10; ++i) refs += std::string("&") + char(c - 1) + ";";
        const std::string head = std::string("<!ENTITY ") + c + " \"";
        laughs.replace(laughs.find(head) + head.size(), 10, refs);
    }
    laughs += "]><TexFont><FontSize>" + sizes +
              "</FontSize><HankakuFont><FontTable>&k;</FontTable><FontImage><TexWidth>256</TexWidth>"
              "<TexHeight>256</TexHeight><TexName>t</TexName></FontImage></HankakuFont></TexFont>";
    // The entity names a file on the local machine. A glyph count of 0 shows that none of its
    // characters reached the font table.
    const std::string external =
        "<?xml version=\"1.0\"?><!DOCTYPE TexFont [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
        "<TexFont><FontSize>" +
        sizes +
        "</FontSize><HankakuFont><FontTable>&x;</FontTable><FontImage><TexWidth>256</TexWidth>"
        "<TexHeight>256</TexHeight><TexName>t</TexName></FontImage></HankakuFont></TexFont>";
    struct Case {
        const char* name;
        std::string text;
        const char* report;  // null: loads, but holds no glyph
    };
    // The cases go from text that does not parse, through missing nodes, to sizes that cannot form
    // a grid. A 512-texel cell on a 256-texel texture gives no column at all, and a width of 0
    // would have to be divided by.
    const Case cases[] = {
        {"empty", "", "Failed Parse Memory!"},
        // Read the guarded way: an element of more attributes than any element may have.
        {"too many attributes", "<TexFont" + ManyAttributes(5000) + "/>", "Failed Parse Memory!"},
        {"not xml", "TexFont { }", "Failed Parse Memory!"},
        {"truncated", Description("ab", "").substr(0, 90), "Failed Parse Memory!"},
        {"other root", "<Font/>", "Parse TexFont Error!"},
        {"no sizes", Description("ab", "", ""), "node is null"},
        {"no height",
         Description("ab", "", "<FontFullWidth>32</FontFullWidth><FontHalfWidth>16</FontHalfWidth>"),
         "node is null"},
        {"zero width",
         Description("ab", "",
                     "<FontFullWidth>32</FontFullWidth><FontHalfWidth>0</FontHalfWidth>"
                     "<FontHeight>32</FontHeight>"),
         "do not fit"},
        {"cell wider than texture",
         Description("", "ab",
                     "<FontFullWidth>512</FontFullWidth>"
                     "<FontHalfWidth>16</FontHalfWidth><FontHeight>32</FontHeight>"),
         "do not fit"},
        {"negative height",
         Description("ab", "",
                     "<FontFullWidth>32</FontFullWidth><FontHalfWidth>16</FontHalfWidth>"
                     "<FontHeight>-4</FontHeight>"),
         "do not fit"},
        {"long table", Description(std::string(1024, 'a'), ""), "buffer size is insufficiency"},
        {"no image",
         "<TexFont><FontSize>" + sizes +
             "</FontSize><HankakuFont><FontTable>ab</FontTable></HankakuFont>"
             "</TexFont>",
         "node is null"},
        {"no table",
         "<TexFont><FontSize>" + sizes + "</FontSize><ZenkakuFont><FontImage/></ZenkakuFont></TexFont>",
         "node is null"},
        {"entity expansion", laughs, nullptr},
        {"external entity", external, nullptr},
    };
    for (const Case& c : cases) {
        m_reports.Clear();
        OrvoImageFont font(m_pFonts.get(), "bad.txf", 98, "");
        const bool loaded = font.LoadFromMemory(c.text.data(), unsigned(c.text.size()));
        EXPECT_EQ(font.GetCharTexDataNum(), 0) << c.name;
        // For the cases without an expected report, neither the return value nor the reports are
        // checked, only that no glyph came of them.
        if (c.report) {
            EXPECT_FALSE(loaded) << c.name;
            EXPECT_TRUE(m_reports.Contains(c.report)) << c.name << ": " << m_reports.Text();
        }
        float l, t, r, b, ratio;
        // 'a' stands in several of the refused tables, so finding it here would mean that part of
        // a bad description was kept.
        EXPECT_EQ(font.GetCharTexCoord(u'a', l, t, r, b, ratio), -1) << c.name;
        EXPECT_EQ(font.GetTextureHandle(u'a'), 0u) << c.name;
    }
}

TEST_F(Fonts, AFontFileThatIsNotXmlLoadsEmpty) {
    // The font object exists before its text is parsed, so a failure shows only in the report and
    // the missing glyphs, not in a null pointer.
    OrvoFontPtr font = LoadFont("broken.txf", "<TexFont><FontSize>");
    ASSERT_FALSE(font.IsNull());
    EXPECT_TRUE(m_reports.Contains("Failed Parse Memory!"));
    EXPECT_EQ(dynamic_cast<OrvoImageFont*>(font.Get())->GetCharTexDataNum(), 0);
}

}  // namespace
