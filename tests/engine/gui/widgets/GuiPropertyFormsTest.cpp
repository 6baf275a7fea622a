/*
 * Pins down the text forms that CPropertyHelper reads and writes for GUI properties: bools,
 * numbers, colours, code points, rectangles and images. The tests work from three sides: tables of
 * raw texts with the value each must give, values written out and read back, and texts with parts
 * left out. Most cases touch only the static helpers, but the image cases also look names up in
 * the "Glyphs" set, so they depend on the fixture having set up the GUI. Where a table has a
 * "reported" column, a message is expected exactly when that column says so.
 */
#include <string>

#include "OrvoGUIImage.h"
#include "OrvoGUIProperty.h"
#include "engine/gui/widgets/WidgetTestSupport.h"

using namespace guitest;

namespace {

class PropertyFormsTest : public WidgetTest {};

}  // namespace

// Matching is by exact spelling, so "TRUE" and "1" give false just as "False" does; only the
// printed message tells a bad text from a real false.
TEST_F(PropertyFormsTest, BoolsReadOnlyTheirFourFormsAndReportTheRest) {
    struct Case {
        const char* text;
        bool value;
        bool reported;
    } cases[] = {{"True", true, false},   {"true", true, false}, {"False", false, false},
                 {"false", false, false}, {"TRUE", false, true}, {"", false, true},
                 {"1", false, true}};
    for (const Case& c : cases) {
        // A new printer for each case keeps a message from one text from counting for the next.
        CapturePrinter printer;
        EXPECT_EQ(CPropertyHelper::StringToBool(S(c.text)), c.value) << c.text;
        EXPECT_EQ(printer.Saw("GUI: CPropertyHelper::StringToBool - Missing the valid string of bool value."),
                  c.reported)
            << c.text;
    }
    EXPECT_EQ(U8(CPropertyHelper::BoolToString(true)), "True");
    EXPECT_EQ(U8(CPropertyHelper::BoolToString(false)), "False");
}

TEST_F(PropertyFormsTest, NumbersColoursAndCodePointsReadWithTheirDefaults) {
    // One text goes through all three readers: "41" is hexadecimal 0x41 as a colour and as a code
    // point, but decimal 41 as a float. In "1.5" the hexadecimal readers stop at the point and
    // give 1. A text with no leading digit they accept gives the default: opaque black, 0xFFFF or
    // 0.
    struct Case {
        const char* text;
        std::uint32_t colour;
        utf32 codepoint;
        float number;
    } cases[] = {
        {"FF00FF00", 0xFF00FF00u, 0xFF00, 0.0f},  // %4X stops after four digits
        {"xyz", 0xFF000000u, 0xFFFF, 0.0f},      {"80ffffff", 0x80FFFFFFu, 0x80FF, 80.0f},
        {"41", 0x00000041u, 0x41, 41.0f},        {"", 0xFF000000u, 0xFFFF, 0.0f},
        {"1.5", 0x00000001u, 0x1, 1.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPropertyHelper::StringToColor(S(c.text)).GetARGB(), c.colour) << c.text;
        EXPECT_EQ(CPropertyHelper::StringToCodepoint(S(c.text)), c.codepoint) << c.text;
        EXPECT_FLOAT_EQ(CPropertyHelper::StringToFloat(S(c.text)), c.number) << c.text;
    }
}

TEST_F(PropertyFormsTest, WrittenFormsReadBackToTheSameValue) {
    const CColor colours[] = {CColor(0xFF00FF00u), CColor(0x00000000u), CColor(0x80123456u)};
    for (const CColor& c : colours)
        EXPECT_EQ(CPropertyHelper::StringToColor(CPropertyHelper::ColorToString(c)).GetARGB(), c.GetARGB());
    const CColorRect rect(CColor(0xFF112233u), CColor(0x00FFFFFFu), CColor(0x80000000u), CColor(0xFFFFFFFFu));
    const CString rectText = CPropertyHelper::ColorRectToString(rect);
    EXPECT_EQ(U8(rectText), "tl:FF112233 tr:00FFFFFF bl:80000000 br:FFFFFFFF");
    const CColorRect back = CPropertyHelper::StringToColorRect(rectText);
    EXPECT_EQ(back.m_TopLeft.GetARGB(), 0xFF112233u);
    EXPECT_EQ(back.m_TopRight.GetARGB(), 0x00FFFFFFu);
    EXPECT_EQ(back.m_BottomLeft.GetARGB(), 0x80000000u);
    EXPECT_EQ(back.m_BottomRight.GetARGB(), 0xFFFFFFFFu);

    const CRect plain(3.0f, 1.0f, 4.5f, 2.0f);  // left, top, right, bottom
    const CString plainText = CPropertyHelper::RectToString(plain);
    EXPECT_EQ(U8(plainText), "{{1.000000,2.000000},{3.000000,4.500000}}");  // top, bottom, left, right
    EXPECT_EQ(CPropertyHelper::StringToRect(plainText), plain);

    // The fractions 0.5 and 0.25 are exact in binary and short in decimal, so the values read back
    // can be compared with plain equality.
    const CURect unified(CUVector2(CUDim(0.5f, 2), CUDim(0, -3)), CUVector2(CUDim(1, -4), CUDim(0.25f, 8)));
    const CURect unifiedBack = CPropertyHelper::StringToURect(CPropertyHelper::URectToString(unified));
    EXPECT_EQ(unifiedBack.min.x.scale, 0.5f);
    EXPECT_EQ(unifiedBack.min.y.offset, -3.0f);
    EXPECT_EQ(unifiedBack.max.x.offset, -4.0f);
    EXPECT_EQ(unifiedBack.max.y.scale, 0.25f);

    EXPECT_EQ(U8(CPropertyHelper::ImageToString(glyph)), "set:Glyphs image:g");
    // Pointers are compared: reading must find the very image that was written, not an equal one.
    EXPECT_EQ(CPropertyHelper::StringToImage(CPropertyHelper::ImageToString(glyph)), glyph);
    EXPECT_EQ(U8(CPropertyHelper::ImageToString(nullptr)), "");
}

TEST_F(PropertyFormsTest, PartialTextsKeepTheDefaultsOfTheMissingParts) {
    const CColorRect top = CPropertyHelper::StringToColorRect(S("tl:FFFFFFFF tr:FFFFFFFF"));
    EXPECT_EQ(top.m_TopLeft.GetARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(top.m_TopRight.GetARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(top.m_BottomLeft.GetARGB(), 0xFF000000u);
    EXPECT_EQ(top.m_BottomRight.GetARGB(), 0xFF000000u);
    // The first pair is top and bottom, so 5 and 6 land there while left and right stay 0.
    EXPECT_EQ(CPropertyHelper::StringToRect(S("{{5,6}")), CRect(0, 5, 0, 6));
    EXPECT_EQ(CPropertyHelper::StringToRect(S("junk")), CRect());
}

TEST_F(PropertyFormsTest, ImageTextsNameAnImageOrNone) {
    CImageSet* set = CImageSetManager::GetSingleton().GetImageSet(S("Glyphs"));
    const std::string longName(127, 'n');
    // Defined before any printer exists, so only the lookups below can be reported. The
    // 200-character name in the table, 127 n's and 73 x's, finds this image once it is cut.
    set->DefineImage(S(longName.c_str()), CRect(0, 0, 2, 2), CVector2());
    struct Case {
        std::string text;
        bool found;
        bool reported;
    } cases[] = {
        {"set:Glyphs image:g", true, false},
        {"", false, false},
        {"set:Glyphs", false, false},
        {"image:g", false, false},
        {"set:Glyphs image:missing", false, true},
        {"set:Nowhere image:g", false, true},
        {"set:Glyphs image:" + longName + std::string(73, 'x'), true, false},  // cut to 127
        {"set:" + std::string(200, 's') + " image:g", false, false},
    };
    // An incomplete text gives no image silently; a complete one naming an unknown set or image is
    // reported as well.
    for (const Case& c : cases) {
        CapturePrinter printer;
        const CImage* image = CPropertyHelper::StringToImage(S(c.text.c_str()));
        EXPECT_EQ(image != nullptr, c.found) << c.text;
        EXPECT_EQ(!printer.lines.empty(), c.reported) << c.text;
    }
}
