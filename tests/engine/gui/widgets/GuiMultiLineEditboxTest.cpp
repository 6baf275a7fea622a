#include <cmath>
#include <set>

#include "OrvoGUIException.h"
#include "engine/gui/widgets/WidgetTestSupport.h"

using namespace guitest;

namespace {

// A box at (100, 100); the text area is the box less a 16 pixel scroll bar at the right when
// that bar shows. Characters are 10 wide, lines 20 high.
class MultiLineTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        box = Create<COrvoMultiLineEditbox>("Orvo/MultiLineEditbox", "Memo", 100, 100, 70, 100);
        box->MoveToFront();
    }
    void Resize(float w, float h) {
        box->SetArea(
            CURect(CUVector2(CUDim(0, 100), CUDim(0, 100)), CUVector2(CUDim(0, 100 + w), CUDim(0, 100 + h))));
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < box->GetLineCount(); ++i) lines.push_back(U8(box->GetLineText(i)));
        return lines;
    }
    std::string Text() const { return U8(box->GetText()); }
    COrvoMultiLineEditbox* box = nullptr;
};

}  // namespace

TEST_F(MultiLineTest, TextAlwaysEndsWithOneTerminator) {
    EXPECT_EQ(Text(), "\n");
    EXPECT_EQ(box->GetLineCount(), 1u);
    EXPECT_EQ(box->GetCaratIndex(), 0u);
    box->SetText(S("ab"));
    EXPECT_EQ(Text(), "ab\n");
    EXPECT_EQ(box->GetLineCount(), 1u);
    box->SetText(S("ab\n"));
    EXPECT_EQ(Text(), "ab\n\n");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ab\n", "\n"}));
    box->SetCaratIndex(100);
    EXPECT_EQ(box->GetCaratIndex(), 3u);  // before the terminator
}

TEST_F(MultiLineTest, WordWrapBreaksAtWordsOrAtTheAreaWidth) {
    box->SetText(S("hello world"));  // the area is 70 pixels: seven characters
    EXPECT_EQ(Lines(), (std::vector<std::string>{"hello ", "world\n"}));
    EXPECT_TRUE(box->GetLine(0).m_bWrapped);
    EXPECT_FALSE(box->GetLine(1).m_bWrapped);
    box->SetWordMode(false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"hello w", "orld\n"}));
    box->SetWordMode(true);
    box->SetText(S("abcdefghijklmnop"));  // one word wider than the area
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdefg", "hijklmn", "op\n"}));
    box->SetWordWrapped(false);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdefghijklmnop\n"}));
    box->SetWordWrapped(true);
    // A paragraph as wide as the area keeps its line break, also in a font that gives the break
    // a glyph with an advance of its own: no empty line after it.
    font->DefineGlyph('\n', glyph, 10.0f);
    box->SetText(S("abc efg\nhi"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abc efg\n", "hi\n"}));
}

// A line as full as the area before a blank keeps the blanks at its end (they take no room
// there), so that no wrapped line starts with a blank.
TEST_F(MultiLineTest, BlanksAfterAFullLineStayAtItsEnd) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"abcdefg hij", {"abcdefg ", "hij\n"}},
        {"abcdefg   hij", {"abcdefg   ", "hij\n"}},
        {"abc efg hij klmnopq rs", {"abc efg ", "hij ", "klmnopq ", "rs\n"}},
        {"abcdefg \nhij", {"abcdefg \n", "hij\n"}},
        {"abcdefg  ", {"abcdefg  \n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        box->SetText(S(c.text));  // the area is 70 pixels: seven characters
        EXPECT_EQ(Lines(), c.lines);
        for (size_t i = 1; i < box->GetLineCount(); ++i) EXPECT_NE(Lines()[i][0], ' ');
    }
}

TEST_F(MultiLineTest, ScrollBarShrinksTheAreaAndTheTextIsWrappedAgain) {
    Resize(70, 40);  // two lines fit
    box->SetText(S("aaaaaa bbbbbb cc"));
    // Three lines need the vertical bar; the area shrinks to 54 pixels (five characters).
    EXPECT_TRUE(box->GetVertScrollbar()->IsVisible(true));
    // "bbbbbb" alone is wider than the area, so the line is cut at the area's width.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"aaaaa", "a bbb", "bbb ", "cc\n"}));
    EXPECT_EQ(box->GetVertScrollbar()->GetDocumentSize(), 80.0f);
}

TEST_F(MultiLineTest, MarkersStartContinuationLines) {
    box->SetAutoNewLineTabCodepoint(9);
    box->SetTabForAutoNewLine(true);
    EXPECT_TRUE(box->IsReadOnly());
    box->SetText(S("hello world"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"hello ", "\tworld\n"}));
    box->SetTabForAutoNewLine(false);
    EXPECT_EQ(Text(), "hello world\n");
}

TEST_F(MultiLineTest, AppendedTextTakesTheCurrentColour) {
    Resize(200, 100);
    box->SetLineColorMode(true);
    box->SetText(S("first\nsecond"));
    box->SetCurTextColor(0xFFFF0000u);
    box->AppendText(S(" more\nthird"));
    ASSERT_EQ(box->GetLineCount(), 3u);
    EXPECT_EQ(box->GetLine(0).m_nColor, 0u);
    EXPECT_EQ(box->GetLine(1).m_nColor, 0u);  // began before the append
    EXPECT_EQ(box->GetLine(2).m_nColor, 0xFFFF0000u);
}

// The box holds as much as a GUI string does: a chat log of far more than 64 K characters keeps
// taking lines.
TEST_F(MultiLineTest, TheMaximumIsTheLargestGuiString) {
    EXPECT_EQ(box->GetMaxTextLength(), 0xFFFFFFFFu);
    box->SetWordWrapped(false);
    CString line(399, U'x');
    line.push_back('\n');
    for (int i = 0; i < 200; ++i) box->AppendText(line);
    EXPECT_EQ(box->GetText().size(), 200 * line.size() + 1);
    EXPECT_EQ(box->GetLineCount(), 201u);
}

// As a log (line colour mode) a box at its maximum drops its oldest lines to take new ones,
// and tells so with "EditboxFullEvent"; colours stay with their lines.
TEST_F(MultiLineTest, ALogAtItsMaximumDropsItsOldestLines) {
    Resize(200, 100);
    EventLog log;
    log.Watch(box, "EditboxFullEvent");
    box->SetLineColorMode(true);
    box->SetMaxTextLength(16);
    box->SetCurTextColor(0xFF00FF00u);
    box->AppendText(S("one\n"));
    box->SetCurTextColor(0xFFFF0000u);
    box->AppendText(S("two\n"));
    box->SetCurTextColor(0xFF0000FFu);
    box->AppendText(S("three\n"));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(Text(), "one\ntwo\nthree\n\n");
    box->SetCurTextColor(0xFFFFFFFFu);
    box->AppendText(S("four\n"));
    EXPECT_EQ(Text(), "two\nthree\nfour\n\n");
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(box->GetLine(0).m_nColor, 0xFFFF0000u);
    EXPECT_EQ(box->GetLine(1).m_nColor, 0xFF0000FFu);
    EXPECT_EQ(box->GetLine(2).m_nColor, 0xFFFFFFFFu);
    // A text longer than the whole maximum leaves only its own first part.
    box->AppendText(S("a line much longer than sixteen\n"));
    EXPECT_EQ(Text(), "a line much long\n");
    // An edited box still refuses what does not fit.
    box->SetLineColorMode(false);
    box->SetReadOnly(false, false);
    box->AppendText(S("more"));
    EXPECT_EQ(Text(), "a line much long\n");
}

TEST_F(MultiLineTest, TypingAndNewLinesEditAtTheCaret) {
    Resize(200, 100);
    Type("ab");
    KeyDown(28);  // Return
    Type("c");
    EXPECT_EQ(Text(), "ab\nc\n");
    EXPECT_EQ(box->GetCaratIndex(), 4u);
    KeyDown(200);  // Up: the same column on the line above
    EXPECT_EQ(box->GetCaratIndex(), 1u);
    ShiftKey(207);  // Shift+End: to before the line break
    EXPECT_EQ(box->GetSelectionStartIndex(), 1u);
    EXPECT_EQ(box->GetSelectionEndIndex(), 2u);
    KeyDown(14);  // Backspace erases the selection
    EXPECT_EQ(Text(), "a\nc\n");
    Inject(Key(E_BE_KB_DOWN, 29));
    KeyDown(207);  // Control+End: document end
    Inject(Key(E_BE_KB_UP, 29));
    EXPECT_EQ(box->GetCaratIndex(), 3u);
    KeyDown(211);  // Delete at the end: nothing
    EXPECT_EQ(Text(), "a\nc\n");
    EXPECT_FALSE(KeyDown(15));  // Tab is not the box's
}

TEST_F(MultiLineTest, UpFromALongLineBelowAShortOne) {
    Resize(200, 100);
    box->SetText(S("ab\nabcdefgh"));
    box->SetCaratIndex(11);
    KeyDown(200);
    // Past the end of "ab": the start of the line after it.
    EXPECT_EQ(box->GetCaratIndex(), 3u);
}

TEST_F(MultiLineTest, FullBoxRefusesInputUntilASelectionMakesRoom) {
    EventLog log;
    log.Watch(box, "EditboxFullEvent");
    box->SetMaxTextLength(3);
    box->SetText(S("abc"));
    box->SetCaratIndex(3);
    KeyDown(28);
    EXPECT_EQ(Text(), "abc\n");
    EXPECT_TRUE(log.entries.empty());
    Type("x");
    EXPECT_EQ(log.entries.size(), 1u);
    box->SetSelection(0, 1);
    Type("y");  // the selection makes room, as in the single-line box
    EXPECT_EQ(Text(), "ybc\n");
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(MultiLineTest, DraggingSelectsAcrossLines) {
    Resize(200, 100);
    box->SetText(S("abc\ndef"));
    Press(100 + 12, 105);   // left half of b: before it
    MoveTo(100 + 12, 125);  // same column on the second line
    Release(100 + 12, 125);
    EXPECT_EQ(box->GetSelectionStartIndex(), 1u);
    EXPECT_EQ(box->GetSelectionEndIndex(), 5u);
}

TEST_F(MultiLineTest, DraggingPastAWrappedLinesLastUnitSelectsToItsEnd) {
    box->SetText(S("abcdefghijklmnop"));  // "abcdefg", "hijklmn", "op": ten pixels a unit
    Press(100 + 12, 105);
    MoveTo(100 + 66, 105);  // the right half of g, the last unit of the first line
    EXPECT_EQ(box->GetCaratIndex(), 7u);
    MoveTo(100 + 64, 105);  // its left half
    EXPECT_EQ(box->GetCaratIndex(), 6u);
    Release(100 + 64, 105);
    EXPECT_EQ(box->GetSelectionStartIndex(), 1u);
    EXPECT_EQ(box->GetSelectionEndIndex(), 6u);
}

TEST_F(MultiLineTest, ForcedScrollBarShowsAfterTheNextUpdate) {
    Resize(200, 100);
    box->SetText(S("short"));
    EXPECT_FALSE(box->GetVertScrollbar()->IsVisible(true));
    box->SetScrollbarStatus(E_AOS_FORCED, true);
    EXPECT_FALSE(box->GetVertScrollbar()->IsVisible(true));
    CapturePrinter printer;
    sheet->SetUpdated(true);
    box->SetUpdated(true);
    system->Update();
    EXPECT_TRUE(printer.Saw("CMultiLineEditbox::UpdateSelf - FormatText."));
    EXPECT_TRUE(box->GetVertScrollbar()->IsVisible(true));
}

TEST_F(MultiLineTest, DrawsLinesWithTheSelectionInThreePieces) {
    Resize(200, 100);
    box->SetText(S("abcdef\nxy"));
    box->SetSelection(2, 4);
    box->GetRenderCache().ClearCachedImagery();
    box->PopulateRenderCache();
    // Without a brush the selected line is one piece and nothing is highlighted.
    ASSERT_EQ(box->GetRenderCache().GetTexts().size(), 2u);
    EXPECT_TRUE(box->GetRenderCache().GetImages().empty());
    box->SetSelectionBrushImage(brush);
    box->GetRenderCache().ClearCachedImagery();
    box->PopulateRenderCache();
    const CRenderCache& cache = box->GetRenderCache();
    ASSERT_EQ(cache.GetTexts().size(), 4u);
    EXPECT_EQ(U8(cache.GetTexts()[1].m_strText), "cd");
    EXPECT_EQ(cache.GetTexts()[1].m_TargetArea.left, 20.0f);
    EXPECT_EQ(cache.GetTexts()[2].m_TargetArea.left, 40.0f);
    EXPECT_EQ(cache.GetTexts()[3].m_TargetArea.top, 20.0f);
    ASSERT_EQ(cache.GetImages().size(), 1u);
    EXPECT_EQ(cache.GetImages()[0].m_TargetArea, CRect(20, 0, 40, 20));
}

TEST_F(MultiLineTest, LineWiseStepsRevealThePartlyHiddenLine) {
    Resize(100, 50);
    box->SetScrollbarStatus(E_AOS_FORBIDDEN, false);
    box->SetText(S("1\n2\n3\n4\n5"));
    CScrollbar* bar = box->GetVertScrollbar();
    bar->SetScrollPosition(15);
    box->PopulateRenderCache();
    EXPECT_EQ(box->GetFirstVisibleLine(), 0);
    EXPECT_EQ(box->GetLastVisibleLine(), 3);
    EXPECT_EQ(bar->GetStepSize(E_SBT_DEC), 15.0f);
    EXPECT_EQ(bar->GetStepSize(E_SBT_INC), 15.0f);
    bar->SetScrollPosition(25);
    box->PopulateRenderCache();
    EXPECT_EQ(box->GetFirstVisibleLine(), 1);
    EXPECT_EQ(bar->GetStepSize(E_SBT_DEC), 25.0f);
    bar->SetScrollPosition(0);
    box->PopulateRenderCache();
    EXPECT_EQ(bar->GetStepSize(E_SBT_DEC), 0.0f);
    EXPECT_THROW(box->GetLineSpacingByIndex(5), CInvalidRequestException);
}

// A log that took a hundred thousand lines, a thousand an append, holds them all and shows the
// newest when it is scrolled to its end, with a line spacing that is no whole number too: the
// lines are placed where the scroll bar counts them.
TEST_F(MultiLineTest, TheNewestOfManyLinesIsShownAtTheEnd) {
    font->SetLineSpacing(13.3f);
    Resize(300, 100);
    for (const bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic);
        box->SetText(S(""));
        box->SetLineColorMode(true);
        box->SetDynamicLineSpacing(dynamic);
        std::size_t appended = 0;
        std::string last;
        for (int call = 0; call < 100; ++call) {
            std::string block;
            for (int i = 0; i < 1000; ++i) {
                last = "line " + std::to_string(appended++);
                block += last + "\n";
            }
            box->SetCurTextColor(0xFF000000u + unsigned(call));
            box->AppendText(S(block.c_str()));
            box->SetCaratIndex(std::size_t(-1));
        }
        // The appended lines and the empty one after the last line break.
        ASSERT_EQ(box->GetLineCount(), appended + 1);
        EXPECT_EQ(U8(box->GetLineText(appended - 1)), last + "\n");
        EXPECT_EQ(box->GetLine(appended - 1).m_nColor, 0xFF000000u + 99u);
        box->GetRenderCache().ClearCachedImagery();
        box->PopulateRenderCache();
        EXPECT_EQ(box->GetLastVisibleLine(), std::int32_t(appended));
        bool shown = false;
        for (const auto& text : box->GetRenderCache().GetTexts()) {
            if (U8(text.m_strText) != last + "\n") continue;
            shown = true;
            EXPECT_GE(text.m_TargetArea.top, 0.0f);
            EXPECT_LE(text.m_TargetArea.top + 13.3f, 100.0f);
        }
        EXPECT_TRUE(shown) << "the newest line is drawn";
    }
}

// What the box holds after appends and erasures is what formatting its text afresh gives: the
// lines an edit kept, the markers and the colour runs. Each case is a log with markers (unit 9,
// ten pixels wide here) in colours, in an area of seven characters.
TEST_F(MultiLineTest, AppendsAndErasuresLeaveWhatAFreshFormatGives) {
    struct Snapshot {
        std::string text;
        std::vector<std::string> lines;
        std::vector<bool> wrapped;
        std::vector<std::uint32_t> colours;
        std::vector<std::pair<std::size_t, std::uint32_t>> runs;
        bool operator==(const Snapshot& other) const {
            return text == other.text && lines == other.lines && wrapped == other.wrapped &&
                   colours == other.colours && runs == other.runs;
        }
    };
    const auto snapshot = [this] {
        Snapshot shot;
        shot.text = Text();
        for (std::size_t i = 0; i < box->GetLineCount(); ++i) {
            shot.lines.push_back(U8(box->GetLineText(i)));
            shot.wrapped.push_back(box->GetLine(i).m_bWrapped);
            shot.colours.push_back(box->GetLine(i).m_nColor);
        }
        for (const auto& run : box->GetColorRuns()) shot.runs.emplace_back(run.first, run.second);
        return shot;
    };
    const std::string longWord(40, 'w');
    const struct Case {
        const char* name;
        bool markers;
        std::vector<std::string> appends;
        std::size_t eraseFirst, eraseCount;  // count 0: no erasure
    } cases[] = {
        {"wrapped lines joined by an append", true, {"one two three", " four five six\n", "seven"}, 0, 0},
        {"a word longer than many lines", true, {"a " + longWord + " b\n", longWord}, 0, 0},
        {"front lines erased in one go", true, {"alpha beta gamma delta\n", "epsilon zeta eta\n"}, 0, 3},
        {"a continuation line erased", true, {"alpha beta gamma delta\n", "epsilon\n"}, 1, 1},
        {"every line erased", true, {"ab cd\n", "ef\n"}, 0, 100},
        {"no markers", false, {"one two three", " four\n", longWord}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetTabForAutoNewLine(false);
        box->SetText(S(""));
        box->SetAutoNewLineTabCodepoint(9);
        box->SetTabForAutoNewLine(c.markers);
        box->SetLineColorMode(true);
        std::uint32_t colour = 0xFF000010u;
        for (const std::string& text : c.appends) {
            box->SetCurTextColor(colour++);
            box->AppendText(S(text.c_str()));
        }
        if (c.eraseCount > 0) {
            EXPECT_TRUE(box->EraseLines(c.eraseFirst, c.eraseCount));
        }
        const Snapshot edited = snapshot();
        box->FormatText();
        EXPECT_TRUE(edited == snapshot()) << edited.text << " | " << Text();
        EXPECT_GT(box->GetLineCount(), 0u);
    }
}

// Erasing lines in one go leaves what erasing them one by one does, with one text change.
TEST_F(MultiLineTest, ErasingLinesAtOnceIsErasingThemOneByOne) {
    const std::string text = "alpha beta gamma delta epsilon\nzeta eta theta\niota kappa lambda mu\n";
    box->SetAutoNewLineTabCodepoint(9);
    box->SetTabForAutoNewLine(true);
    box->SetText(S(text.c_str()));
    const std::size_t lines = box->GetLineCount();
    ASSERT_GT(lines, 8u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(box->EraseLine(0));
    }
    const std::string oneByOne = Text();
    const std::vector<std::string> oneByOneLines = Lines();
    box->SetText(S(text.c_str()));
    EventLog log;
    log.Watch(box, "TextChanged");
    EXPECT_TRUE(box->EraseLines(0, 5));
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(Text(), oneByOne);
    EXPECT_EQ(Lines(), oneByOneLines);
    EXPECT_FALSE(box->EraseLines(lines, 1));
    EXPECT_FALSE(box->EraseLines(0, 0));
}

// A log kept to a number of lines drops its oldest lines whole: a wrapped line leaves with all
// its parts, never its start alone, however many lines the limit asks to go. Only a last line
// that alone is longer than the limit keeps its newest part. The area is seven characters wide.
TEST_F(MultiLineTest, ALogTrimmedToItsLinesKeepsWholeLinesOnly) {
    const struct Case {
        const char* name;
        std::vector<std::string> appends;
        std::size_t limit;
        std::vector<std::string> lines;
    } cases[] = {
        {"a wrapped line leaves whole", {"one\n", "alpha beta gamma\n", "two\n"}, 4, {"two\n", "\n"}},
        {"the lines within the limit stay",
         {"one\n", "alpha beta gamma\n", "two\n"},
         6,
         {"one\n", "alpha ", "beta ", "gamma\n", "two\n", "\n"}},
        {"a line longer than the limit keeps its end",
         {"one\n", "aaaa bbbb cccc dddd\n"},
         3,
         {"cccc ", "dddd\n", "\n"}},
    };
    box->SetLineColorMode(true);
    EventLog log;
    log.Watch(box, "TextChanged");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetText(S(""));
        std::uint32_t colour = 0xFF000010u;
        for (const std::string& text : c.appends) {
            box->SetCurTextColor(colour++);
            box->AppendText(S(text.c_str()));
        }
        log.entries.clear();
        while (box->TrimToLines(c.limit)) {
        }
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_LE(log.entries.size(), 1u);
        // The kept lines keep their colours: the last appended line's.
        EXPECT_EQ(box->GetLine(c.lines.size() - 2).m_nColor, colour - 1);
    }
    // Erasing a line from the middle of a wrapped one erases all of it.
    box->SetText(S("one\nalpha beta gamma\ntwo\n"));
    ASSERT_EQ(U8(box->GetLineText(2)), "beta ");
    EXPECT_TRUE(box->EraseParagraphs(2, 1));
    EXPECT_EQ(Text(), "one\ntwo\n\n");
    EXPECT_FALSE(box->EraseParagraphs(box->GetLineCount(), 1));
}

// A line of its own light colour (a chat log's white lines, on a light field) is drawn over a
// dark outline in the eight directions around it; darker colours and the box's own colour are
// drawn once.
TEST_F(MultiLineTest, ALightLineIsDrawnOverADarkOutline) {
    Resize(200, 100);
    box->SetLineColorMode(true);
    box->SetCurTextColor(0xFFFFFFFFu);
    box->AppendText(S("coach\n"));
    box->SetCurTextColor(0xFF000CFFu);
    box->AppendText(S("blue\n"));
    box->GetRenderCache().ClearCachedImagery();
    box->PopulateRenderCache();
    const auto& texts = box->GetRenderCache().GetTexts();
    ASSERT_EQ(texts.size(), 11u);  // eight outlines, the white line, the blue one, the empty last
    std::set<std::pair<float, float>> offsets;
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(U8(texts[i].m_strText), "coach\n");
        EXPECT_EQ(texts[i].m_Colours.m_TopLeft.GetARGB(), 0xFF000000u);
        offsets.insert({texts[i].m_TargetArea.left - texts[8].m_TargetArea.left,
                        texts[i].m_TargetArea.top - texts[8].m_TargetArea.top});
    }
    EXPECT_EQ(offsets.size(), 8u);
    for (const auto& offset : offsets) {
        EXPECT_LE(std::abs(offset.first), 1.0f);
        EXPECT_LE(std::abs(offset.second), 1.0f);
    }
    EXPECT_EQ(U8(texts[8].m_strText), "coach\n");
    EXPECT_EQ(texts[8].m_Colours.m_TopLeft.GetARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(U8(texts[9].m_strText), "blue\n");
    EXPECT_EQ(texts[9].m_Colours.m_TopLeft.GetARGB(), 0xFF000CFFu);
}
