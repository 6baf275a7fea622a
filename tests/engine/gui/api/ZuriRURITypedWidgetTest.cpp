// The typed handles over the built-in widget set.

#include <cstring>
#include <functional>
#include <string>

#include "engine/gui/api/ApiTestSupport.h"
#include "widgets/OrvoGUIListbox.h"

namespace apitest {
namespace {

using namespace ZURIRURI;

TEST_F(ApiTest, CheckBoxFiresOnceAndAHandleOfAnotherKindIsRefused) {
    CCheckboxWidget box(Make("Orvo/Checkbox", "box", 0, 0, 50, 20));
    Counter changed;
    box.SubscribeEvent("CheckStateChanged", changed);
    box.SetSelected(true);
    // The second call sets the state the box already has, so it fires nothing and the count stays
    // at 1.
    box.SetSelected(true);
    EXPECT_TRUE(box.IsSelected());
    EXPECT_EQ(changed.calls, 1);

    // Both handles name one window.
    CWidget generic = box;
    EXPECT_TRUE(CCheckboxWidget(generic).IsSelected());

    // The window behind this handle is an edit box. The getter falls back to false and leaves the
    // reason in the handle, so false alone does not tell "not selected" from "wrong kind".
    CCheckboxWidget wrong(Make("Orvo/Editbox", "edit", 0, 0, 50, 20));
    EXPECT_FALSE(wrong.IsSelected());
    EXPECT_STREQ(wrong.GetErr(), "Unknown Exception");
}

TEST_F(ApiTest, EditBoxClampsCaretAndSelection) {
    CEditboxWidget edit(Make("Orvo/Editbox", "edit", 0, 0, 200, 20));
    edit.SetText("abc", false);
    // 1000 lies past the three characters, so the caret stops at the text length, 3.
    edit.SetCaratIndex(1000);
    EXPECT_EQ(edit.GetCaratIndex(), 3u);
    // With no window to ask, the getter returns 0xFFFFFFFF, which cannot be mistaken for a caret
    // at 0.
    EXPECT_EQ(CEditboxWidget().GetCaratIndex(), 0xFFFFFFFFu);

    edit.SetText("abcdef", false);
    // The ends may come in either order: 5 and 1 are swapped, so the selection starts at 1 and is
    // 5 - 1 = 4 characters long.
    edit.SetSelection(5, 1);
    unsigned start = 0;
    EXPECT_EQ(edit.GetSelectionLen(&start), 4u);
    EXPECT_EQ(start, 1u);
    edit.ClearSelection();
    // With nothing selected the start is still written, and it is the caret index.
    EXPECT_EQ(edit.GetSelectionLen(&start), 0u);
    EXPECT_EQ(start, edit.GetCaratIndex());

    std::string fired;
    // Both recorders append to one string, so the order of two different events can be read from
    // it.
    struct Recorder : ORVOGUI::CEventFunctor {
        Recorder(std::string& log, const char* name) : m_Log(log), m_pName(name) {}
        bool operator()(const ORVOGUI::CEventArgs&) override {
            m_Log += m_pName;
            m_Log += ' ';
            return false;
        }
        std::string& m_Log;
        const char* m_pName;
    } maxLen(fired, "max"), text(fired, "text");
    edit.SubscribeEvent("MaxTextLenChanged", maxLen);
    edit.SubscribeEvent("TextChanged", text);
    // Cutting "abcdef" to three characters fires two events, the new limit first and then the
    // changed text. The rfind call from position 0 tests only how the log begins, so later entries
    // do not matter.
    edit.SetMaxTextLen(3);
    EXPECT_STREQ(edit.GetText(), "abc");
    EXPECT_EQ(fired.rfind("max text", 0), 0u);

    edit.SetMaskChar("");
    EXPECT_STREQ(edit.GetErr(), "Unknown Exception");
    // Only the first character of the string becomes the mask.
    edit.SetMaskChar("#x");
    EXPECT_STREQ(edit.GetMaskChar(), "#");
    CEditboxWidget assigned;
    // Assignment makes the second handle name the same window, so it reads the mask set through
    // the first.
    assigned = edit;
    EXPECT_STREQ(assigned.GetMaskChar(), "#");

    edit.SetReadOnly(true, false);
    EXPECT_TRUE(edit.IsReadOnly());
    edit.SetTextMasked(true);
    EXPECT_TRUE(edit.IsTextMasked());
    edit.SetFollowCarat(true);
    EXPECT_FALSE(edit.IsErr());
}

TEST_F(ApiTest, ScrollBarPositionStaysInsideTheDocument) {
    CScrollbarWidget bar(Make("Orvo/Scrollbar", "bar", 0, 0, 20, 200));
    bar.SetDocumentSize(100);
    bar.SetPageSize(30);
    // The furthest position is the document size less the page size: 100 - 30 = 70.
    bar.SetScrollPosition(500);
    EXPECT_EQ(bar.GetScrollPosition(), 70.0f);
    bar.SetScrollPosition(-5);
    EXPECT_EQ(bar.GetScrollPosition(), 0.0f);
    // A page larger than the document would give 100 - 120 = -20 as the furthest position. The
    // range shrinks to 0 instead, so 10 becomes 0.
    bar.SetPageSize(120);
    bar.SetScrollPosition(10);
    EXPECT_EQ(bar.GetScrollPosition(), 0.0f);

    bar.SetStepSize(2, E_SBT_BOTH);
    EXPECT_EQ(bar.GetStepSize(true), 2.0f);
    EXPECT_EQ(bar.GetStepSize(false), 2.0f);
    // GetStepSize(true) reads the step that E_SBT_INC sets. A negative step is stored as 0 and
    // raises no error value of its own.
    bar.SetStepSize(-1, E_SBT_INC);
    EXPECT_EQ(bar.GetStepSize(true), 0.0f);
    bar.SetOverlapSize(-3);
    EXPECT_EQ(bar.GetOverlapSize(), 0.0f);

    EXPECT_TRUE(bar.IsHotTracked());
    bar.SetHotTracked(false);
    EXPECT_FALSE(bar.IsHotTracked());
}

TEST_F(ApiTest, ListBoxSortsStablyAndReportsBadIndices) {
    AddFont();
    CListboxWidget list(Make("Orvo/Listbox", "list", 0, 0, 200, 200));
    list.SetSortEnabled(true, true);
    // Equal texts are both kept, so three adds give the order a, b, b.
    for (const char* text : {"b", "a", "b"}) list.AddItem(text);
    ASSERT_EQ(list.GetItemCount(), 3u);
    EXPECT_STREQ(list.GetItemText(0), "a");
    EXPECT_STREQ(list.GetItemText(2), "b");

    Counter sortChanged;
    list.SubscribeEvent("SortModeChanged", sortChanged);
    // Changing the direction sorts the items already in the list again: "a" moves from index 0 to
    // index 2. Repeating the same mode changes nothing, so the event fires once for the two calls.
    list.SetSortEnabled(true, false);
    EXPECT_STREQ(list.GetItemText(2), "a");
    list.SetSortEnabled(true, false);
    EXPECT_EQ(sortChanged.calls, 1);

    // Valid indices are 0 to 2. A bad one gives null and leaves the core list's own message in the
    // handle.
    EXPECT_EQ(list.GetItemText(3), nullptr);
    EXPECT_STREQ(list.GetErr(),
                 "CListbox::GetListboxItemFromIndex - the specified index is out of range for this Listbox.");
    // False would also be the answer for an item that is not selected; only IsErr tells the two
    // apart.
    EXPECT_FALSE(list.IsItemSelected(7));
    EXPECT_TRUE(list.IsErr());

    const unsigned short wide[] = {'z', 0};
    list.AddItemW(wide);
    // The sort is still descending, so "z" goes in front of both "b" items.
    EXPECT_EQ(list.GetItemTextW(0)[0], 'z');
    list.AddItem(nullptr);
    EXPECT_STREQ(list.GetErr(), "Unknown Exception");
    list.SetItemText(0, "y");
    list.SetItemTextCol(0, 0xFFFF0000, true);
    // The error left by the refused null item is gone: the state belongs to the latest call, so it
    // has to be read before the next one.
    EXPECT_FALSE(list.IsErr());

    list.SetCurSelBrushImage("Glyphs", "g", 0xFF00FF00);
    EXPECT_FALSE(list.IsErr());
    list.SetCurSelBrushImage("NoSet", "g", 0);
    EXPECT_TRUE(printer().Saw("NoSet"));

    Counter itemsChanged;
    list.SubscribeEvent("ListItemsChanged", itemsChanged);
    list.RemoveAllItems();
    // The list is already empty here, so no second event is fired.
    list.RemoveAllItems();
    EXPECT_EQ(itemsChanged.calls, 1);
    EXPECT_EQ(list.GetItemCount(), 0u);
}

// A list handle keeps its font and brush by name: after they are unloaded the items it adds
// take the list's font and no brush (with a word to the printer), and once loaded again the
// same names reach the new ones.
TEST_F(ApiTest, ListAndComboHandlesOutliveTheFontAndBrushTheyWereGiven) {
    using namespace ORVOGUI;
    AddFont();
    // Builds a 4 x 4 image "b" in the set "Spare" and a font "Wide" whose glyph for 'a' uses that
    // image. Each call makes new objects under the same names.
    const auto load = [] {
        CRenderer* renderer = CSystem::GetSingleton().GetRenderer();
        CImageSet* set = CImageSetManager::GetSingleton().CreateImageSet(StringFromUTF8("Spare"),
                                                                         renderer->CreateTexture());
        set->DefineImage(StringFromUTF8("b"), CRect(0, 0, 4, 4), CVector2());
        CFont* font = CFontManager::GetSingleton().AddFont(new CFont(StringFromUTF8("Wide")));
        font->DefineGlyph('a', set->GetImage(StringFromUTF8("b")), 12.0f);
        return font;
    };
    const auto unload = [] {
        // The font goes first, as its glyph was defined with an image from the set.
        CFontManager::GetSingleton().DestroyFont(StringFromUTF8("Wide"));
        CImageSetManager::GetSingleton().DestroyImageSet(StringFromUTF8("Spare"));
    };
    CListboxWidget list(Make("Orvo/Listbox", "list", 0, 0, 200, 100));
    CComboboxWidget combo(Make("Orvo/Combobox", "combo", 0, 100, 200, 20));
    // Each row sets up and fills one kind of handle, while the window name says which core list
    // the results are read from.
    const struct Case {
        const char* window;
        std::function<void(const char*)> add;
        std::function<void()> configure;
    } cases[] = {
        {"list", [&](const char* text) { list.AddItem(text); },
         [&] {
             list.SetCurFont("Wide");
             list.SetCurSelBrushImage("Spare", "b", 0xFF00FF00);
         }},
        {"combo__auto_droplist__", [&](const char* text) { combo.AddItem(text); },
         [&] {
             // These are set on the combo box but checked on its drop list, the window that holds
             // its items.
             combo.SetCurItemFont("Wide");
             combo.SetCurItemSelBrushImage("Spare", "b", 0xFF00FF00);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        CFont* wide = load();
        c.configure();
        auto* element =
            dynamic_cast<CListbox*>(CWindowManager::GetSingleton().GetWindow(StringFromUTF8(c.window)));
        ASSERT_NE(element, nullptr);
        c.add("loaded");
        auto* first = static_cast<CListboxTextItem*>(element->GetListboxItemFromIndex(0));
        EXPECT_EQ(first->GetFont(), wide);
        EXPECT_NE(first->GetSelectionBrushImage(), nullptr);
        unload();
        // Clears earlier output, so the two warnings below must come from the next add.
        printer().lines.clear();
        c.add("unloaded");
        auto* second = static_cast<CListboxTextItem*>(element->GetListboxItemFromIndex(1));
        EXPECT_EQ(second->GetFont(), element->GetFont(true)) << "the list's own font";
        EXPECT_EQ(second->GetSelectionBrushImage(), nullptr);
        EXPECT_TRUE(printer().Saw("GUI: the font \"Wide\" is no longer loaded"));
        EXPECT_TRUE(printer().Saw("GUI: the selection brush \"set:Spare image:b\" is no longer loaded"));
        // The configure step is not repeated. The new font is a new object, so the pointer to
        // compare with is taken again.
        wide = load();
        c.add("loaded again");
        // The items stand in the order they were added; sorted, "loaded again" would come before
        // "unloaded".
        auto* third = static_cast<CListboxTextItem*>(element->GetListboxItemFromIndex(2));
        EXPECT_EQ(third->GetFont(), wide);
        EXPECT_NE(third->GetSelectionBrushImage(), nullptr);
        // The next row loads the same two names again, so they have to be free by then.
        unload();
    }
}

TEST_F(ApiTest, ComboBoxAddsToItsDropListAndPassesReadOnlyToItsField) {
    AddFont();
    CComboboxWidget combo(Make("Orvo/Combobox", "combo", 0, 0, 200, 20));
    combo.AddItem("one");
    // Unlike the list box handle, the combo box takes a null text, in both forms, and adds an item
    // for it: 1 + 2 = 3.
    combo.AddItem(nullptr);
    combo.AddItemW(nullptr);
    // The drop list is a window of its own, named after the combo box with a fixed ending, so a
    // list box handle can read it.
    CListboxWidget dropList(GetWidget("combo__auto_droplist__"));
    EXPECT_EQ(dropList.GetItemCount(), 3u);
    EXPECT_STREQ(dropList.GetItemText(1), "");
    combo.SetReadOnly(true);
    EXPECT_TRUE(combo.IsReadOnly());
    combo.SetSortEnabled(true);
    EXPECT_TRUE(combo.IsSortEnabled());
    combo.SetMaxTextLen(5);
    EXPECT_EQ(combo.GetMaxTextLen(), 5u);
    combo.RemoveAllItems();
    EXPECT_EQ(dropList.GetItemCount(), 0u);
}

TEST_F(ApiTest, MultiLineEditBoxLinesAndSwitches) {
    AddFont();
    CMultiLineEditboxWidget box(Make("Orvo/MultiLineEditbox", "chat", 0, 0, 300, 200));
    // A new box has no line to erase, not even at index 0.
    for (unsigned line = 0; line < 3; ++line) EXPECT_FALSE(box.EraseLine(line));
    box.SetText("abc", false);
    // The box keeps a closing newline after the text, so the caret stops at 3, in front of that
    // newline.
    box.SetCaratIndex(1000);
    EXPECT_EQ(box.GetCaratIndex(), 3u);

    box.SetText("one\ntwo", false);
    ASSERT_EQ(box.GetLineCount(), 2u);
    EXPECT_STREQ(box.GetLineText(1), "two\n");
    const unsigned short* wide = box.GetLineTextW(0);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide[0], 'o');
    // One past the last line is no error here, unlike GetItemText of the list box.
    EXPECT_STREQ(box.GetLineText(box.GetLineCount()), "");
    EXPECT_FALSE(box.IsErr());
    EXPECT_TRUE(box.EraseLine(0));
    EXPECT_STREQ(box.GetText(), "two\n");

    box.SetScrollbarStatus(E_AOS_FORCED, true);
    EXPECT_EQ(box.GetScrollbarStatus(true), E_AOS_FORCED);
    // The value 7 is not kept, and neither is the earlier E_AOS_FORCED: the status falls back to
    // E_AOS_AUTO.
    box.SetScrollbarStatus(EAutoObjStatus(7), true);
    EXPECT_EQ(box.GetScrollbarStatus(true), E_AOS_AUTO);

    Counter readOnly;
    box.SubscribeEvent("ReadOnlyChanged", readOnly);
    // Turning line colours on makes the box read-only and fires the event. Turning them off does
    // not undo that, so a caller who wants to edit again has to clear read-only itself.
    box.SetLineColorMode(true);
    EXPECT_TRUE(box.IsReadOnly());
    EXPECT_EQ(readOnly.calls, 1);
    box.SetLineColorMode(false);
    EXPECT_TRUE(box.IsReadOnly());

    box.SetWordWrapped(false);
    EXPECT_FALSE(box.IsWordWrapped());
    box.SetWordMode(false);
    EXPECT_FALSE(box.IsWordMode());
    box.SetEnsureCaratVisible(false);
    EXPECT_FALSE(box.IsEnsureCaratVisible());
    EXPECT_EQ(box.GetLineSpacing(0), 20.0f);
    // One line is left after the erase, so index 9 gives 0 and an error.
    EXPECT_EQ(box.GetLineSpacing(9), 0.0f);
    EXPECT_STREQ(box.GetErr(), "COrvoMultiLineEditbox::GetLineSpacingByIndex - invalid line index.");

    CMultiLineEditboxWidget empty;
    EXPECT_EQ(empty.GetLineIndexByPos(ORVOGUI::CVector2(1, 1)), 0xFFFFFFFFu);
    // The fallback differs from the single-line handle, which gives 0xFFFFFFFF for the caret.
    EXPECT_EQ(empty.GetCaratIndex(), 0u);
}

// A long log reads back whole: 30,000 CJK characters are 90,000 bytes of UTF-8, more than a
// fixed conversion buffer holds.
TEST_F(ApiTest, AMultiLineEditBoxGivesBackTextsLongerThanTheConversionBuffers) {
    CMultiLineEditboxWidget box(Make("Orvo/MultiLineEditbox", "log", 0, 0, 300, 200));
    std::string line;
    // Three bytes encode one character, so a line is 100 * 3 + 1 = 301 bytes.
    for (int i = 0; i < 100; ++i) line += "\xE4\xB8\xAD";
    line += "\n";
    // Each call converts one short line; only reading the whole text back needs the long
    // conversion.
    for (int i = 0; i < 300; ++i) box.SetText(line.c_str(), true);
    const char* text = box.GetText();
    ASSERT_NE(text, nullptr);
    // 300 * 301 = 90,300 bytes, and one more for the newline that the box keeps at the end.
    EXPECT_EQ(std::strlen(text), 300 * line.size() + 1);
    EXPECT_FALSE(box.IsErr());
}

}  // namespace
}  // namespace apitest
