#include "engine/gui/widgets/WidgetTestSupport.h"

using namespace guitest;

namespace {

// A combo box 200 by 20 at (100, 100): the edit box up to x 280, the button 280..300, the
// list 100 high below it.
class ComboboxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        combo = Create<CCombobox>("Orvo/Combobox", "Combo", 100, 100, 200, 20);
        combo->MoveToFront();
        for (const char* text : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"})
            combo->AddItem(new CListboxTextItem(S(text)));
        for (const char* event : {"CaratMoved", "ListSelectionAccepted", "DropListDisplayed",
                                  "DropListRemoved", "TextChanged", "ListSelectionChanged"})
            log.Watch(combo, event);
    }
    CCombobox* combo = nullptr;
    EventLog log;
};

}  // namespace

TEST_F(ComboboxTest, OpeningSelectsTheItemMatchingTheText) {
    combo->GetEditbox()->SetText(S("gamma"));
    Press(290, 110);  // the button
    CComboDropList* list = combo->GetDropList();
    EXPECT_TRUE(list->IsVisible(true));
    EXPECT_TRUE(list->IsCapturedByThis());
    EXPECT_TRUE(list->IsItemSelected(2));
    combo->GetEditbox()->SetText(S("omega"));
    list->ReleaseInput();
    EXPECT_FALSE(list->IsVisible(true));  // losing capture closes it
    Press(290, 110);
    EXPECT_EQ(list->GetSelectedCount(), 0u);
}

TEST_F(ComboboxTest, PickingAnItemCopiesItIntoTheEditBox) {
    Press(290, 110);
    Release(290, 110);  // the release arms the list (it was pressed on the button)
    log.entries.clear();
    MoveTo(150, 150);  // the second item (beta)
    Press(150, 150);
    Release(150, 150);
    EXPECT_EQ(U8(combo->GetEditbox()->GetText()), "beta");
    EXPECT_EQ(U8(combo->GetText()), "beta");
    CEditbox* edit = combo->GetEditbox();
    EXPECT_EQ(edit->GetSelectionStartIndex(), 0u);
    EXPECT_EQ(edit->GetSelectionEndIndex(), 4u);
    EXPECT_EQ(edit->GetCaratIndex(), 0u);
    EXPECT_FALSE(combo->GetDropList()->IsVisible(true));
    const auto count = [&](const char* entry) {
        return std::count(log.entries.begin(), log.entries.end(), entry);
    };
    EXPECT_EQ(count("Combo:CaratMoved"), 2);
    EXPECT_EQ(count("Combo:ListSelectionAccepted"), 1);
    EXPECT_EQ(count("Combo:DropListRemoved"), 1);
    EXPECT_EQ(count("Combo:TextChanged"), 0);  // typed or picked: only the edit box reports it
}

TEST_F(ComboboxTest, PressOutsideTheOpenListClosesItWithoutChoosing) {
    combo->GetEditbox()->SetText(S("beta"));
    Press(290, 110);
    Release(290, 110);
    Press(600, 500);
    EXPECT_FALSE(combo->GetDropList()->IsVisible(true));
    EXPECT_EQ(combo->GetDropList()->GetSelectedCount(), 0u);
    EXPECT_EQ(U8(combo->GetEditbox()->GetText()), "beta");
}

TEST_F(ComboboxTest, ReadOnlyBoxOpensFromTheEditBox) {
    Press(150, 110);
    EXPECT_FALSE(combo->GetDropList()->IsVisible(true));  // editable: the press places the caret
    Release(150, 110);
    combo->SetReadOnly(true);
    Press(150, 110);
    EXPECT_TRUE(combo->GetDropList()->IsVisible(true));
}

TEST_F(ComboboxTest, TextStaysInStepBothWays) {
    combo->SetText(S("delta"));
    EXPECT_EQ(U8(combo->GetEditbox()->GetText()), "delta");
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "Combo:TextChanged"), 1);
    log.entries.clear();
    combo->SetText(S("delta"));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(combo->IsHit(CVector2(110, 110)));
}
