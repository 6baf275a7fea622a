#include "engine/gui/widgets/WidgetTestSupport.h"

using namespace guitest;

namespace {

class EditboxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        edit = Create<COrvoEditbox>("Orvo/Editbox", "Edit", 100, 100, 200, 20);
        edit->MoveToFront();
    }
    void Watch(std::initializer_list<const char*> events) {
        for (const char* event : events) log.Watch(edit, event);
    }
    std::string Text() const { return U8(edit->GetText()); }
    COrvoEditbox* edit = nullptr;
    EventLog log;
};

}  // namespace

TEST_F(EditboxTest, TypingInsertsAtTheCaretAndReplacesTheSelection) {
    Watch({"TextChanged", "TextCaratMoved"});
    Type("helo");
    EXPECT_EQ(Text(), "helo");
    EXPECT_EQ(edit->GetCaratIndex(), 4u);
    // Typing moves the caret directly: only text changes are reported.
    EXPECT_EQ(log.entries, std::vector<std::string>(4, "Edit:TextChanged"));
    KeyDown(203);  // Left
    Type("l");
    EXPECT_EQ(Text(), "hello");
    edit->SetSelection(1, 4);
    Type("E");
    EXPECT_EQ(Text(), "hEo");
    EXPECT_EQ(edit->GetCaratIndex(), 2u);
    EXPECT_EQ(edit->GetSelectionLength(), 0u);
}

TEST_F(EditboxTest, CharactersOutsideTheBasicPlaneAreOneUnit) {
    Type(
        "a\xF0\x9F\x98\x80"
        "b");  // a, an emoji, b
    EXPECT_EQ(edit->GetText().size(), 3u);
    KeyDown(203);
    KeyDown(14);  // Backspace removes the emoji whole
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(edit->GetCaratIndex(), 1u);
    Type("\xE2\x82\xAC");  // the font has no glyph for the euro sign: ignored
    EXPECT_EQ(Text(), "ab");
}

TEST_F(EditboxTest, BackspaceMovesTheCaretBeforeTheTextChanges) {
    edit->SetText(S("abc"));
    edit->SetCaratIndex(3);
    Watch({"TextChanged", "TextCaratMoved"});
    EXPECT_TRUE(KeyDown(14));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Edit:TextCaratMoved", "Edit:TextChanged"}));
    EXPECT_EQ(Text(), "ab");
    edit->SetCaratIndex(0);
    KeyDown(211);  // Delete
    EXPECT_EQ(Text(), "b");
    edit->SetCaratIndex(1);
    KeyDown(211);  // at the end: nothing
    EXPECT_EQ(Text(), "b");
}

TEST_F(EditboxTest, MaximumLengthCutsAndRefuses) {
    Watch({"TextChanged", "EditboxFull"});
    edit->SetMaxTextLength(3);
    edit->SetText(S("abcdef"));
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Edit:TextChanged", "Edit:EditboxFull"}));
    log.entries.clear();
    edit->SetCaratIndex(3);
    Type("x");
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Edit:EditboxFull"}));
    log.entries.clear();
    edit->AppendText(CString());
    EXPECT_TRUE(log.entries.empty());
    edit->SetSelection(0, 1);  // a selection makes room
    Type("x");
    EXPECT_EQ(Text(), "xbc");
    log.entries.clear();
    edit->SetMaxTextLength(2);  // lowering cuts without "EditboxFull"
    EXPECT_EQ(Text(), "xb");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Edit:TextChanged"}));
    edit->InsertText(1, S("zz"));
    EXPECT_EQ(Text(), "xb");
}

TEST_F(EditboxTest, IndexesAreClampedAndOrdered) {
    edit->SetText(S("0123456789"));
    edit->SetCaratIndex(~std::size_t(0));
    EXPECT_EQ(edit->GetCaratIndex(), 10u);
    edit->SetSelection(5, 2);
    EXPECT_EQ(edit->GetSelectionStartIndex(), 2u);
    EXPECT_EQ(edit->GetSelectionEndIndex(), 5u);
    edit->SetSelection(2, 50);
    EXPECT_EQ(edit->GetSelectionEndIndex(), 10u);
    edit->SetText(S("ab"));  // a text change clears the selection and clamps the caret
    EXPECT_EQ(edit->GetSelectionLength(), 0u);
    EXPECT_EQ(edit->GetCaratIndex(), 2u);
}

TEST_F(EditboxTest, NavigationKeysWithShiftSelect) {
    edit->SetText(S("hello"));
    edit->SetCaratIndex(5);
    ShiftKey(199);  // Shift+Home
    EXPECT_EQ(edit->GetSelectionStartIndex(), 0u);
    EXPECT_EQ(edit->GetSelectionEndIndex(), 5u);
    KeyDown(205);  // Right without Shift clears it
    EXPECT_EQ(edit->GetSelectionLength(), 0u);
    EXPECT_EQ(edit->GetCaratIndex(), 1u);
    Inject(Key(E_BE_KB_DOWN, 29));  // Control held: Left and Right are consumed, caret stays
    EXPECT_TRUE(KeyDown(205));
    EXPECT_EQ(edit->GetCaratIndex(), 1u);
    Inject(Key(E_BE_KB_UP, 29));
    KeyDown(207);
    EXPECT_EQ(edit->GetCaratIndex(), 5u);
    EXPECT_FALSE(KeyDown(30));  // any other key is not the box's
}

TEST_F(EditboxTest, AcceptKeysAndReadOnly) {
    Watch({"TextAccepted", "ReadOnlyChanged"});
    KeyDown(28);
    KeyDown(15);
    EXPECT_EQ(log.entries, (std::vector<std::string>(2, "Edit:TextAccepted")));
    log.entries.clear();
    edit->SetText(S("hello"));
    edit->SetSelection(1, 3);
    edit->SetReadOnly(true, false);
    EXPECT_EQ(edit->GetSelectionLength(), 0u);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Edit:ReadOnlyChanged"}));
    EXPECT_FALSE(KeyDown(28));
    EXPECT_FALSE(KeyDown(14));
    Type("x");
    EXPECT_EQ(Text(), "hello");
    edit->SetSelection(1, 3);
    edit->SetReadOnly(true, false);  // already read-only: still clears the selection
    EXPECT_EQ(edit->GetSelectionLength(), 0u);
    // A click still moves the caret; a drag selects only when allowed.
    Press(100 + 22, 110);
    MoveTo(100 + 48, 110);
    Release(100 + 48, 110);
    EXPECT_EQ(edit->GetCaratIndex(), 2u);
    EXPECT_EQ(edit->GetSelectionLength(), 0u);
    edit->SetReadOnly(true, true);
    Press(100 + 22, 110);
    MoveTo(100 + 48, 110);
    Release(100 + 48, 110);
    EXPECT_EQ(edit->GetSelectionStartIndex(), 2u);
    EXPECT_EQ(edit->GetSelectionEndIndex(), 5u);
}

TEST_F(EditboxTest, ClickSidesOfACharacterPlaceTheCaret) {
    edit->SetText(S("abcd"));
    Press(100 + 13, 110);  // left half of b
    Release(100 + 13, 110);
    EXPECT_EQ(edit->GetCaratIndex(), 1u);
    Press(100 + 17, 110);  // right half of b
    Release(100 + 17, 110);
    EXPECT_EQ(edit->GetCaratIndex(), 2u);
    Press(100 + 150, 110);  // past the text
    Release(100 + 150, 110);
    EXPECT_EQ(edit->GetCaratIndex(), 4u);
}

TEST_F(EditboxTest, WhileTheImeComposesEditingKeysWait) {
    edit->SetText(S("abc"));
    edit->SetCaratIndex(2);
    UEvent ime{};
    ime.ime.type = E_BE_IME;
    ime.ime.msg = E_IME_START_COMPOSITION;
    Inject(ime);
    ASSERT_TRUE(system->IsImeComposing());
    KeyDown(14);
    KeyDown(199);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(edit->GetCaratIndex(), 2u);
    KeyDown(203);
    EXPECT_EQ(edit->GetCaratIndex(), 2u);
    Inject(Key(E_BE_KB_DOWN, 203, 0x8000));
    EXPECT_EQ(edit->GetCaratIndex(), 1u);
}

TEST_F(EditboxTest, DrawsMaskedTextAndScrollsToTheCaret) {
    edit->SetText(S("secret"));
    edit->SetTextMasked(true);
    edit->GetRenderCache().ClearCachedImagery();
    edit->PopulateRenderCache();
    // Before, inside and after the (empty) selection.
    ASSERT_EQ(edit->GetRenderCache().GetTexts().size(), 3u);
    EXPECT_EQ(U8(edit->GetRenderCache().GetTexts()[2].m_strText), "******");
    edit->SetTextMasked(false);
    edit->SetText(CString(30, utf32('x')));  // 300 pixels in a 200 pixel box
    edit->SetCaratIndex(30);
    edit->GetRenderCache().ClearCachedImagery();
    edit->PopulateRenderCache();
    EXPECT_EQ(edit->GetTextScroll(), -100.0f);
    EXPECT_EQ(edit->GetRenderCache().GetTexts()[0].m_TargetArea.left, -100.0f);
}
