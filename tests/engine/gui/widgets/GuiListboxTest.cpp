/*
 * Drives a real list box through its public calls and simulated mouse input, and checks item
 * order, ownership, selection, scrolling and drawing. The fixture places one list at a fixed
 * position and records its events as "List:" plus the event name, so a test can compare exactly
 * which events fired. Tests clear that log after their preparations, because adding and selecting
 * items fires events as well. The expected positions follow from the fixed item height, character
 * width and list size.
 */
#include "OrvoGUIException.h"
#include "engine/gui/widgets/WidgetTestSupport.h"

using namespace guitest;

namespace {

// A list 200 by 100 at (100, 100); items are 20 high, 10 pixels per character.
class ListboxTest : public WidgetTest {
protected:
    // The base set-up comes first because the list is created in the GUI it prepares. Watching
    // starts after the creation, so the log holds only what the test causes.
    void SetUp() override {
        WidgetTest::SetUp();
        list = Create<COrvoListbox>("Orvo/Listbox", "List", 100, 100, 200, 100);
        list->MoveToFront();
        for (const char* event : {"ListItemsChanged", "ItemSelectionChanged", "SortModeChanged"})
            log.Watch(list, event);
    }
    // The item is made with the default flags and is deleted by the list, so the returned pointer
    // is good only while the list holds the item.
    CListboxTextItem* Add(const char* text) {
        auto* item = new CListboxTextItem(S(text));
        list->AddItem(item);
        return item;
    }
    // Puts a space after every text, the last one included, which is why the expected strings end
    // in a space.
    std::string Order() const {
        std::string order;
        for (std::size_t i = 0; i < list->GetItemCount(); ++i)
            order += U8(list->GetListboxItemFromIndex(i)->GetText()) + " ";
        return order;
    }
    COrvoListbox* list = nullptr;
    EventLog log;
};

}  // namespace

TEST_F(ListboxTest, SortedInsertionKeepsEqualTextsInOrder) {
    list->SetSortingEnabled(true, true);
    for (const char* text : {"b", "a", "c"}) Add(text);
    // The new "b" goes behind the equal text already there, so it gets index 2 in "a b b c".
    CListboxItem* second = Add("b");
    EXPECT_EQ(Order(), "a b b c ");
    EXPECT_EQ(list->GetListboxItemFromIndex(2), second);
    log.entries.clear();
    list->SetSortingEnabled(true, true);  // unchanged: nothing
    EXPECT_TRUE(log.entries.empty());
    // Changing the direction sorts the existing items again and fires one SortModeChanged, with no
    // ListItemsChanged beside it.
    list->SetSortingEnabled(true, false);
    EXPECT_EQ(Order(), "c b b a ");
    EXPECT_EQ(log.entries, (std::vector<std::string>{"List:SortModeChanged"}));
    // Switching sorting off leaves the items where they are; the order in which they were added is
    // not brought back.
    list->SetSortingEnabled(false, false);
    EXPECT_EQ(Order(), "c b b a ");
    log.entries.clear();
    list->SetSortingEnabled(false, true);  // already off: nothing
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ListboxTest, ResetDeletesOnlyAutoDeleteItems) {
    // Resetting a list that is already empty fires no event.
    list->ResetList();
    EXPECT_TRUE(log.entries.empty());
    // Lives on the stack and is created with its flags off, so the list must only drop it.
    // Deleting it would free memory that was never allocated with new.
    CListboxTextItem kept(S("kept"), 0, nullptr, false, false);
    list->AddItem(&kept);
    Add("owned");
    list->ResetList();
    EXPECT_EQ(list->GetItemCount(), 0u);
    EXPECT_EQ(U8(kept.GetText()), "kept");  // still alive
}

TEST_F(ListboxTest, SelectionIsSingleAndReportedOnce) {
    for (const char* text : {"zero", "one", "two"}) Add(text);
    // The cast picks the overload that takes an index: a plain 0 could equally be a null item
    // pointer, and the call would be ambiguous.
    list->SetItemSelectState(std::size_t(0), true);
    log.entries.clear();
    // Selecting "two" also deselects "zero", yet the whole change is reported as one event.
    list->SetItemSelectState(std::size_t(2), true);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"List:ItemSelectionChanged"}));
    EXPECT_EQ(list->GetSelectedCount(), 1u);
    EXPECT_TRUE(list->IsItemSelected(2));
    // With three items the last valid index is 2; an index equal to the count already throws.
    EXPECT_THROW(list->SetItemSelectState(std::size_t(3), true), CInvalidRequestException);
    // Never added to the list. Calls that take an item as a reference point throw when the item is
    // not one of the list's own.
    CListboxTextItem stranger(S("x"), 0, nullptr, false, false);
    EXPECT_THROW(list->GetItemIndex(&stranger), CInvalidRequestException);
    EXPECT_THROW(list->FindItemWithText(S("x"), &stranger), CInvalidRequestException);
    EXPECT_EQ(list->FindItemWithText(S("two"), list->GetListboxItemFromIndex(0)),
              list->GetListboxItemFromIndex(2));
}

TEST_F(ListboxTest, ClicksSelectTheItemUnderTheMouse) {
    for (const char* text : {"zero", "one", "two"}) Add(text);
    log.entries.clear();
    // The list starts at y 100 and items are 20 high, so y 125 is 25 pixels down and falls on
    // index 1.
    Press(110, 125);  // second item
    EXPECT_TRUE(list->IsItemSelected(1));
    Press(110, 125);  // the same again: reported again
    EXPECT_EQ(log.entries, (std::vector<std::string>(2, "List:ItemSelectionChanged")));
    // Three items end at y 160, so y 190 is inside the list but on no item.
    Press(110, 190);  // empty space clears
    EXPECT_EQ(list->GetSelectedCount(), 0u);
    log.entries.clear();
    Press(110, 190);  // nothing selected, nothing hit: silent
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(ListboxTest, ScrollBarsAppearWhenItemsDoNotFit) {
    for (int i = 0; i < 10; ++i) Add("item");
    CScrollbar* vertical = list->GetVertScrollbar();
    EXPECT_TRUE(vertical->IsVisible(true));
    EXPECT_FALSE(list->GetHorzScrollbar()->IsVisible(true));
    // Ten items of 20 make a document of 200 against a view of 100, so the vertical bar shows. The
    // step is a tenth of the page: 100 / 10 = 10.
    EXPECT_EQ(vertical->GetDocumentSize(), 200.0f);
    EXPECT_EQ(vertical->GetPageSize(), 100.0f);
    EXPECT_EQ(vertical->GetStepSize(E_SBT_INC), 10.0f);
    Add("a very long item text");  // 210 pixels: the horizontal bar too, and the page shrinks
    EXPECT_TRUE(list->GetHorzScrollbar()->IsVisible(true));
    // The horizontal bar takes 16 pixels off the view, 100 - 16 = 84. The eleventh item raises the
    // document to 220.
    EXPECT_EQ(vertical->GetPageSize(), 84.0f);

    // An index past the end does not throw here, unlike in SetItemSelectState; it means the last
    // scroll position, 220 - 84 = 136.
    list->EnsureItemIsVisible(std::size_t(50));  // past the end: scrolled to the end
    EXPECT_EQ(vertical->GetScrollPosition(), 220.0f - 84.0f);
    list->EnsureItemIsVisible(std::size_t(1));
    // Item 1 lies above the view, so its top edge is lined up with the view's top: 1 * 20 = 20.
    EXPECT_EQ(vertical->GetScrollPosition(), 20.0f);
    list->EnsureItemIsVisible(std::size_t(6));  // bottom lines up with the view
    // Item 6 covers 120 to 140 while the view covers 20 to 104. It lies below, so the list scrolls
    // just far enough to show its bottom edge: 140 - 84 = 56.
    EXPECT_EQ(vertical->GetScrollPosition(), 140.0f - 84.0f);

    // The pointer is put over the list first, so that the wheel input goes to it. One notch down
    // moves by one step, 84 / 10 = 8.4.
    MoveTo(150, 150);
    Wheel(-1);
    EXPECT_EQ(vertical->GetScrollPosition(), 56.0f + 8.4f);
}

TEST_F(ListboxTest, SmallAreaStepsAreAtLeastOne) {
    // Only 5 pixels high, so a tenth of the page would be 0.5; the step is raised to 1.
    list->SetArea(CURect(CUVector2(CUDim(0, 100), CUDim(0, 100)), CUVector2(CUDim(0, 300), CUDim(0, 105))));
    Add("x");
    EXPECT_EQ(list->GetVertScrollbar()->GetStepSize(E_SBT_DEC), 1.0f);
}

TEST_F(ListboxTest, ItemsDrawTheirBrushAndTextClippedToTheList) {
    CListboxTextItem* first = Add("one");
    first->SetSelectionBrushImage(brush);
    Add("two");
    list->SetItemSelectState(first, true);
    // Emptied and filled by hand, so that the counts below come from exactly one pass over the
    // items.
    list->GetRenderCache().ClearCachedImagery();
    list->PopulateRenderCache();
    const CRenderCache& cache = list->GetRenderCache();
    // Both items give a text, but only the selected one draws a brush, across the full 200 pixel
    // width of its row.
    ASSERT_EQ(cache.GetImages().size(), 1u);
    EXPECT_EQ(cache.GetImages()[0].m_TargetArea, CRect(0, 0, 200, 20));
    ASSERT_EQ(cache.GetTexts().size(), 2u);
    EXPECT_EQ(U8(cache.GetTexts()[1].m_strText), "two");
    // Moved down by an eighth of (line advance - baseline), rounded: 0.5 becomes 1.
    EXPECT_EQ(cache.GetTexts()[1].m_TargetArea.top, 21.0f);
}

TEST_F(ListboxTest, ItemWithoutAnyFontHasNoSize) {
    // Belongs to no list, so it has no list font to fall back on, and the next line removes the
    // default one.
    CListboxTextItem item(S("text"), 0, nullptr, false, false);
    CFontManager::GetSingleton().DestroyFont(S("Mono"));
    EXPECT_EQ(item.GetPixelSize(), CSize(0, 0));
    item.SetSelected(true);
    item.SetSelectionBrushImage(brush);
    CRenderCache cache;
    // The target rectangle comes from the caller, so the brush is drawn even though the item
    // reports no size; only the text is left out.
    item.Draw(cache, CRect(0, 0, 50, 20), 0, 1, nullptr);
    EXPECT_EQ(cache.GetImages().size(), 1u);
    EXPECT_TRUE(cache.GetTexts().empty());
}

// Widgets that keep images or fonts beyond their render caches let go of them when the image
// set or the font goes (a scheme unloaded while its windows live): a list's items and a text
// area's selection brush, each kept by the widget, never reach the freed objects.
TEST_F(ListboxTest, ItemsAndTextAreasLetGoOfImageSetsAndFontsThatGo) {
    CImageSet* extra = CImageSetManager::GetSingleton().CreateImageSet(S("Extra"), renderer->CreateTexture());
    extra->DefineImage(S("b"), CRect(0, 0, 4, 4), CVector2());
    CFont* other = CFontManager::GetSingleton().AddFont(new CFont(S("Other")));
    other->DefineGlyph('a', glyph, 10);
    CListboxTextItem* item = Add("a");
    item->SetSelectionBrushImage(extra->GetImage(S("b")));
    item->SetFont(other);
    // The counterpart: its brush comes from another image set and has to survive when "Extra" is
    // destroyed.
    CListboxTextItem* kept = Add("b");
    kept->SetSelectionBrushImage(brush);
    auto* memo = Create<COrvoMultiLineEditbox>("Orvo/MultiLineEditbox", "Memo", 0, 0, 100, 50);
    memo->SetSelectionBrushImage(extra->GetImage(S("b")));
    CImageSetManager::GetSingleton().DestroyImageSet(S("Extra"));
    EXPECT_EQ(item->GetSelectionBrushImage(), nullptr);
    EXPECT_EQ(memo->GetSelectionBrushImage(), nullptr);
    EXPECT_EQ(kept->GetSelectionBrushImage(), brush);
    // Destroying the image set touches only the brush; the item's own font stays until that font
    // is destroyed as well.
    EXPECT_EQ(item->GetFont(), other);
    CFontManager::GetSingleton().DestroyFont(S("Other"));
    EXPECT_EQ(item->GetFont(), font);  // the list's, now the default
    // Draws everything once more after both have gone, so a pointer that was still kept would be
    // used here.
    system->Render();
}
