/*
 * Gives widgets small XML looks in which each state draws one image named after that state, then
 * checks which images a redraw queues. The fixture defines the images, writes the looks to a
 * temporary file and parses it, so a test only has to create a window and assign it a look. Tests
 * change flags, focus, text or pointer position, call Drawn to rebuild the render cache, and
 * compare the image names. Positions, colours, clippers and depths are then read from the cache
 * that the last Drawn left behind. The final test leaves drawing aside and checks how widget
 * factories are registered.
 */
#include <set>
#include <string>
#include <vector>

#include "OrvoGUIException.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIRenderCache.h"
#include "OrvoGUIWindowFactory.h"
#include "engine/gui/widgets/WidgetTestSupport.h"
#include "support/TempFolder.h"
#include "widgets/OrvoGUIButtonBase.h"
#include "widgets/OrvoGUIFacLook.h"
#include "widgets/OrvoGUIListbox.h"
#include "widgets/OrvoGUIScrollbar.h"
#include "widgets/OrvoGUIXmlFacadeHandler.h"

using namespace guitest;

namespace {

// The buttons' five states; the thumb test uses this look too, which is why an enabled thumb is
// expected to draw "Normal" and not "Enabled".
const char* const kButtonStates[] = {"Normal", "Hover", "Pushed", "PushedOff", "Disabled"};
const char* const kCheckStates[] = {
    "Normal",          "Hover",          "Pushed",         "PushedOff",
    "Disabled",        "SelectedNormal", "SelectedPushed", "SelectedPushedOff",
    "SelectedDisabled"};  // no "SelectedHover"
// The two selection entries are drawn on top of a state and do not replace it. There is no
// "Active" here, so a focused field with this look goes on drawing "Enabled".
const char* const kEditStates[] = {"Enabled", "ReadOnly", "Disabled", "ActiveSelection", "InactiveSelection"};
const char* const kPlainStates[] = {"Enabled", "Disabled"};
// The multi-line looks leave out the selection states, as no test here selects text in such a
// field.
const char* const kMemoStates[] = {"Enabled", "ReadOnly", "Disabled"};
// Fields whose look shows the focus.
const char* const kFocusEditStates[] = {"Enabled",  "Active",          "ReadOnly",
                                        "Disabled", "ActiveSelection", "InactiveSelection"};
const char* const kFocusMemoStates[] = {"Enabled", "Active", "ReadOnly", "Disabled"};

// A section and a state of the same name drawing the image of that name over the whole area.
std::string StateXml(const std::string& state) {
    // The name is used four times: for the section, the image, the state and the state's reference
    // to the section. This is what lets a test read the drawn state straight from the image name.
    // A state added to a look therefore also needs an image of that name in the "States" set.
    return "<ImagerySection name=\"" + state +
           "\"><ImageryComponent><Area>"
           "<Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\"/></Dim>"
           "<Dim type=\"TopEdge\"><AbsoluteDim value=\"0\"/></Dim>"
           "<Dim type=\"Width\"><UnifiedDim scale=\"1\" type=\"Width\"/></Dim>"
           "<Dim type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim>"
           "</Area><Image imageSet=\"States\" image=\"" +
           state +
           "\"/><VertFormat type=\"Stretched\"/><HorzFormat type=\"Stretched\"/></ImageryComponent>"
           "</ImagerySection><StateImagery name=\"" +
           state + "\"><Layer><Section section=\"" + state + "\"/></Layer></StateImagery>";
}

// A named area moved in by the inset on the left and right and as high as the window. The width is
// the full width less twice the inset: inset 5 in a window 100 wide gives an offset of -10 and an
// area from 5 to 95, the clipper the edit box tests expect.
std::string AreaXml(const char* name, float inset) {
    const std::string i = std::to_string(inset), twice = std::to_string(-2 * inset);
    return std::string("<NamedArea name=\"") + name +
           "\"><Area><Dim type=\"LeftEdge\"><AbsoluteDim value=\"" + i +
           "\"/></Dim><Dim type=\"TopEdge\"><AbsoluteDim value=\"0\"/></Dim>"
           "<Dim type=\"Width\"><UnifiedDim scale=\"1\" offset=\"" +
           twice +
           "\" type=\"Width\"/></Dim><Dim type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim>"
           "</Area></NamedArea>";
}

// Taking the array by reference lets N be deduced and keeps the range-for working; a plain pointer
// would lose the length. The extra XML lands inside the look, after its states, which is where
// named areas, the caret section and property definitions go.
template <std::size_t N>
std::string LookXml(const char* name, const char* const (&states)[N], const std::string& extra = "") {
    std::string xml = std::string("<WidgetLook name=\"") + name + "\">";
    for (const char* state : states) xml += StateXml(state);
    return xml + extra + "</WidgetLook>";
}

// The caret: a 2-pixel image at the left of its base rectangle.
const char* const kCarat =
    "<ImagerySection name=\"Carat\"><ImageryComponent><Area>"
    "<Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\"/></Dim><Dim type=\"TopEdge\"><AbsoluteDim "
    "value=\"0\"/></Dim>"
    "<Dim type=\"Width\"><AbsoluteDim value=\"2\"/></Dim>"
    "<Dim type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim>"
    "</Area><Image imageSet=\"States\" image=\"Carat\"/><VertFormat type=\"Stretched\"/>"
    "<HorzFormat type=\"Stretched\"/></ImageryComponent></ImagerySection>"
    "<PropertyDefinition name=\"NormalTextColor\" initialValue=\"FF000000\"/>"
    "<PropertyDefinition name=\"SelectedTextColor\" initialValue=\"FFFFFFFF\"/>";

// Gives each test the same set of looks, named "T/...", and the helpers to make a window with one
// of them and list what it draws.
class WidgetStatesTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        CImageSet* set =
            CImageSetManager::GetSingleton().CreateImageSet(S("States"), renderer->CreateTexture());
        // A std::set, because the state lists share names such as "Disabled" and each image is to
        // be defined once. The three names given here are in neither list added below.
        // "SelectedHover" has an image although no look has that state, so the checkbox's fallback
        // depends on the look and not on a missing image.
        std::set<std::string> names = {"Carat", "SelectedHover", "Active"};
        for (const char* s : kCheckStates) names.insert(s);
        for (const char* s : kEditStates) names.insert(s);
        // Each image is one pixel, placed side by side in the set's sorted order: "Active" at 0,
        // "ActiveSelection" at 1, "Carat" at 2. Their size has no effect on the expected
        // rectangles, since the looks stretch them over their area.
        float x = 0;
        for (const std::string& n : names)
            set->DefineImage(S(n.c_str()), CRect(x, 0, x + 1, 1), CVector2()), ++x;
        const std::string xml = "<?xml version=\"1.0\"?><Facade>" + LookXml("T/Button", kButtonStates) +
                                LookXml("T/Checkbox", kCheckStates) +
                                LookXml("T/Editbox", kEditStates, AreaXml("TextArea", 5) + kCarat) +
                                LookXml("T/Memo", kMemoStates, AreaXml("TextArea", 5) + kCarat) +
                                LookXml("T/FocusEditbox", kFocusEditStates, AreaXml("TextArea", 5) + kCarat) +
                                LookXml("T/FocusMemo", kFocusMemoStates, AreaXml("TextArea", 5) + kCarat) +
                                LookXml("T/Plain", kPlainStates) +
                                LookXml("T/List", kPlainStates, AreaXml("ItemRenderingArea", 2)) +
                                "</Facade>";
        const std::string path = dir.Write("looks.xml", xml.data(), xml.size());
        ParseLookNFeelSpecification(CWidgetLookManager::GetSingleton(), S(path.c_str()), CString());
    }
    template <typename T>
    T* Widget(const char* type, const char* look, float w = 100, float h = 40) {
        // The corner at (100, 100) is what the pointer positions in the tests rely on: (150, 120)
        // is the middle of a window of the default size, and (10, 10) is outside it. The name is
        // fixed, so a test that needs a second window beside this one makes it with Create under
        // another name.
        T* window = Create<T>(type, "w", 100, 100, w, h);
        window->SetLookNFeel(CString(), S(look));
        return window;
    }
    // The state images the window queues when redrawn, in order.
    static std::vector<std::string> Drawn(CWindow& window) {
        // Clearing first keeps images of an earlier redraw out of the list. The cache stays filled
        // afterwards, so tests can look at its entries, but the next call clears it: take
        // references to entries again after each Drawn.
        window.GetRenderCache().ClearCachedImagery();
        window.PopulateRenderCache();
        std::vector<std::string> names;
        for (const auto& entry : window.GetRenderCache().GetImages())
            if (U8(entry.m_pImage->GetImageSet()->GetName()) == "States")
                names.push_back(U8(entry.m_pImage->GetName()));
        return names;
    }
    using Names = std::vector<std::string>;
    orvotest::TempFolder dir;
};

}  // namespace

// The window covers 100..200 by 100..140. The order of the steps matters, as each one starts from
// the pointer and button state the one before it left.
TEST_F(WidgetStatesTest, ButtonDrawsTheStateItsFlagsGive) {
    auto* button = Widget<CButtonBase>("Orvo/Button", "T/Button");
    EXPECT_EQ(Drawn(*button), Names{"Normal"});
    MoveTo(150, 120);
    EXPECT_EQ(Drawn(*button), Names{"Hover"});
    Press(150, 120);
    EXPECT_EQ(Drawn(*button), Names{"Pushed"});
    // The button is still held while the pointer leaves, which gives "PushedOff" and not "Normal".
    // Releasing it outside then brings back "Normal".
    MoveTo(10, 10);
    EXPECT_EQ(Drawn(*button), Names{"PushedOff"});
    Release(10, 10);
    EXPECT_EQ(Drawn(*button), Names{"Normal"});
    button->SetEnabled(false);
    EXPECT_EQ(Drawn(*button), Names{"Disabled"});
    // The full-window image is queued at the window's size, at z 0, untinted.
    const auto& entry = button->GetRenderCache().GetImages()[0];
    // Target areas count from the window's own corner, so the left and top are 0 and not 100.
    EXPECT_EQ(entry.m_TargetArea, CRect(0, 0, 100, 40));
    EXPECT_EQ(entry.m_fZOffset, 0.0f);
    EXPECT_EQ(entry.m_Colours.m_TopLeft.GetARGB(), 0xFFFFFFFFu);
}

TEST_F(WidgetStatesTest, MandatoryStateWinsWhileTheLookHasIt) {
    auto* button = Widget<CButtonBase>("Orvo/Button", "T/Button");
    button->SetMandatoryStateImagery(S("Pushed"));
    EXPECT_EQ(Drawn(*button), Names{"Pushed"});
    // Disabling the button does not override the mandatory state.
    button->SetEnabled(false);
    EXPECT_EQ(Drawn(*button), Names{"Pushed"});
    // The look has no such state, so the flags decide again, and the button is still disabled from
    // the step above.
    button->SetMandatoryStateImagery(S("NoSuchState"));
    EXPECT_EQ(Drawn(*button), Names{"Disabled"});
    button->SetMandatoryStateImagery(CString());
    button->SetEnabled(true);
    EXPECT_EQ(Drawn(*button), Names{"Normal"});
}

// Each row gives the flags to set up and the one state expected. Selection picks the "Selected"
// form of the state, and where the look lacks that form the box draws "SelectedNormal", not the
// plain "Hover".
TEST_F(WidgetStatesTest, CheckboxPrefixesSelectedAndFallsBackToItsNormalState) {
    auto* box = Widget<CCheckbox>("Orvo/Checkbox", "T/Checkbox");
    struct Case {
        bool selected, hover, pushed, pushedOff, disabled;
        const char* state;
    } cases[] = {
        {false, false, false, false, false, "Normal"},
        {false, true, false, false, false, "Hover"},
        {false, false, true, false, false, "Pushed"},
        {false, false, false, true, false, "PushedOff"},
        {false, false, false, false, true, "Disabled"},
        {true, false, false, false, false, "SelectedNormal"},
        {true, true, false, false, false, "SelectedNormal"},  // the look lacks "SelectedHover"
        {true, false, true, false, false, "SelectedPushed"},
        {true, false, false, true, false, "SelectedPushedOff"},
        {true, false, false, false, true, "SelectedDisabled"},
    };
    for (const Case& c : cases) {
        // Set anew in each round, so whatever the last round's press and release did to the
        // selection does not carry over.
        box->SetSelected(c.selected);
        box->SetEnabled(!c.disabled);
        // Pressing needs the pointer over the box first. In the other rounds x = 10 keeps it
        // outside, so that no hover gets into the result.
        MoveTo(c.hover || c.pushed || c.pushedOff ? 150 : 10, 120);
        if (c.pushed || c.pushedOff) Press(150, 120);
        if (c.pushedOff) MoveTo(10, 10);
        EXPECT_EQ(Drawn(*box), Names{c.state}) << c.state << " selected " << c.selected;
        // Without this release the next round would start with the button still held.
        if (c.pushed || c.pushedOff) Release(10, 10);
    }
}

TEST_F(WidgetStatesTest, ThumbScrollbarListAndComboDrawEnabledOrDisabled) {
    struct Case {
        const char* type;
        const char* look;
        const char* enabled;
    } cases[] = {
        {"Orvo/Thumb", "T/Button", "Normal"},    {"Orvo/Scrollbar", "T/Plain", "Enabled"},
        {"Orvo/Listbox", "T/List", "Enabled"},   {"Orvo/ComboDropList", "T/List", "Enabled"},
        {"Orvo/Combobox", "T/Plain", "Enabled"},
    };
    for (const Case& c : cases) {
        CWindow* window = Widget<CWindow>(c.type, c.look);
        EXPECT_EQ(Drawn(*window), Names{c.enabled}) << c.type;
        window->SetEnabled(false);
        EXPECT_EQ(Drawn(*window), Names{"Disabled"}) << c.type;
        // A disabled parent disables the child's drawing too.
        window->SetEnabled(true);
        // The window itself is enabled again by now, so "Disabled" can come only from the parent.
        sheet->SetEnabled(false);
        EXPECT_EQ(Drawn(*window), Names{"Disabled"}) << c.type;
        // The sheet is shared by all rounds; left disabled, it would make the next window's first
        // check fail.
        sheet->SetEnabled(true);
        windows->DestroyWindow(window);
        system->Render();  // the destroyed window goes at the end of the frame
    }
}

TEST_F(WidgetStatesTest, ListItemsLieInFrontOfTheStateInsideTheItemArea) {
    auto* list = Widget<CListbox>("Orvo/Listbox", "T/List");
    list->AddItem(new CListboxTextItem(S("one")));
    list->AddItem(new CListboxTextItem(S("two")));
    list->GetRenderCache().ClearCachedImagery();
    list->PopulateRenderCache();
    const CRenderCache& cache = list->GetRenderCache();
    ASSERT_FALSE(cache.GetTexts().empty());
    for (const auto& text : cache.GetTexts()) {
        // The state image is queued at z 0 and smaller values lie nearer the viewer, so this puts
        // the items in front of it.
        EXPECT_FLOAT_EQ(text.m_fZOffset, -0.0003f);
        // The inset of the "ItemRenderingArea" in "T/List".
        EXPECT_GE(text.m_TargetArea.left, 2.0f);
        EXPECT_TRUE(text.m_bUsingCustomClipper);
    }
}

TEST_F(WidgetStatesTest, EditboxDrawsItsStateTextSelectionAndCaret) {
    auto* edit = Widget<CEditbox>("Orvo/Editbox", "T/Editbox", 100, 20);
    edit->SetText(S("abcdef"));
    EXPECT_EQ(Drawn(*edit), Names{"Enabled"});  // not active: no caret
    edit->MoveToFront();
    edit->SetCaratIndex(2);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma between the names would split the macro's arguments.
    EXPECT_EQ(Drawn(*edit), (Names{"Enabled", "Carat"}));
    const auto& carat = edit->GetRenderCache().GetImages()[1];
    // Characters are 10 wide here, so the left side is 5 + 2 * 10 = 25, and the caret image adds
    // 2.
    EXPECT_EQ(carat.m_TargetArea, CRect(25, 0, 27, 20));  // area left 5 + two characters
    EXPECT_EQ(carat.m_CustomClipper, CRect(5, 0, 95, 20));
    // Three text parts split at the selection, the selected part in the selected colour.
    edit->SetSelection(1, 3);
    // The end index is not included: 1 to 3 selects "bc". Its background runs from 5 + 10 = 15 to
    // 5 + 30 = 35, and the caret is still queued last.
    EXPECT_EQ(Drawn(*edit), (Names{"Enabled", "ActiveSelection", "Carat"}));
    const auto& texts = edit->GetRenderCache().GetTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(U8(texts[0].m_strText), "a");
    EXPECT_EQ(U8(texts[1].m_strText), "bc");
    EXPECT_EQ(U8(texts[2].m_strText), "def");
    EXPECT_EQ(texts[1].m_TargetArea.left, 15.0f);
    // The two colours come from the "SelectedTextColor" and "NormalTextColor" properties defined
    // along with the caret section.
    EXPECT_EQ(texts[1].m_Colours.m_TopLeft.GetARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(texts[0].m_Colours.m_TopLeft.GetARGB(), 0xFF000000u);
    EXPECT_EQ(edit->GetRenderCache().GetImages()[1].m_TargetArea, CRect(15, 0, 35, 20));
    edit->SetReadOnly(true, true);
    edit->SetSelection(1, 3);
    // Read-only, the field loses its caret and shows the selection in its inactive form.
    EXPECT_EQ(Drawn(*edit), (Names{"ReadOnly", "InactiveSelection"}));
    edit->SetEnabled(false);
    EXPECT_EQ(Drawn(*edit), (Names{"Disabled", "InactiveSelection"}));
}

// The multi-line edit box draws its state first, then its lines, then (active and editable) the
// caret at the caret's line and column, clipped to the text area.
TEST_F(WidgetStatesTest, MultiLineEditboxDrawsItsStateAndCaret) {
    auto* memo = Widget<COrvoMultiLineEditbox>("Orvo/MultiLineEditbox", "T/Memo", 100, 60);
    memo->SetText(S("ab\ncd"));
    EXPECT_EQ(Drawn(*memo), Names{"Enabled"});  // not active: no caret
    EXPECT_EQ(memo->GetRenderCache().GetTexts().size(), 2u);
    memo->MoveToFront();
    // The line break counts as a character: "a" is 0, "b" 1, the break 2, "c" 3, so index 4 lies
    // between "c" and "d".
    memo->SetCaratIndex(4);  // after the "c" of the second line
    EXPECT_EQ(Drawn(*memo), (Names{"Enabled", "Carat"}));
    const auto& carat = memo->GetRenderCache().GetImages()[1];
    EXPECT_EQ(carat.m_TargetArea, CRect(15, 20, 17, 40));  // area left 5 + one character, line 1
    EXPECT_FLOAT_EQ(carat.m_fZOffset, -0.0007f);
    EXPECT_EQ(carat.m_CustomClipper, CRect(5, 0, 95, 60));
    memo->SetReadOnly(true, false);
    EXPECT_EQ(Drawn(*memo), Names{"ReadOnly"});
    memo->SetEnabled(false);
    EXPECT_EQ(Drawn(*memo), Names{"Disabled"});
}

// A field whose look has an "Active" state shows with it that it has the focus, beside its caret:
// from the click that focuses it until another window takes the focus; a read-only field draws
// its own state.
TEST_F(WidgetStatesTest, FieldsShowTheFocusWhereTheirLookHasIt) {
    auto* edit = Widget<COrvoEditbox>("Orvo/Editbox", "T/FocusEditbox", 100, 20);
    auto* memo = Create<COrvoMultiLineEditbox>("Orvo/MultiLineEditbox", "m", 100, 200, 100, 60);
    memo->SetLookNFeel(CString(), S("T/FocusMemo"));
    edit->SetText(S("ab"));
    memo->SetText(S("ab\ncd"));
    EXPECT_EQ(Drawn(*edit), Names{"Enabled"});
    EXPECT_EQ(Drawn(*memo), Names{"Enabled"});
    // Inside the edit box (100..200 by 100..120) and above the memo, which starts at y = 200.
    Press(150, 110);  // the click that focuses the field
    Release(150, 110);
    ASSERT_TRUE(edit->IsActive());
    EXPECT_EQ(Drawn(*edit), (Names{"Active", "Carat"}));
    EXPECT_EQ(Drawn(*memo), Names{"Enabled"});
    Press(150, 230);
    Release(150, 230);
    ASSERT_TRUE(memo->IsActive());
    EXPECT_EQ(Drawn(*edit), Names{"Enabled"});
    EXPECT_EQ(Drawn(*memo), (Names{"Active", "Carat"}));
    memo->SetReadOnly(true, false);
    EXPECT_EQ(Drawn(*memo), Names{"ReadOnly"});
    Press(500, 500);  // the sheet takes the focus
    Release(500, 500);
    EXPECT_EQ(Drawn(*edit), Names{"Enabled"});
}

TEST_F(WidgetStatesTest, EditboxScrollsTheCaretToTheRightEdgeAndBack) {
    auto* edit = Widget<COrvoEditbox>("Orvo/Editbox", "T/Editbox", 100, 20);
    auto* orvo = edit;
    edit->MoveToFront();
    edit->SetText(CString(20, utf32('x')));  // 200 pixels in a 90-pixel text area
    edit->SetCaratIndex(20);
    // Called for its effect: the scroll offset is brought up to date by drawing, so it has to run
    // before GetTextScroll is read.
    Drawn(*edit);
    // The caret's right side touches the area's right edge: 90 - 200 - 2.
    EXPECT_EQ(orvo->GetTextScroll(), -112.0f);
    // Area left 5, plus 200 of text, less 112 of scroll, plus the caret's own 2, makes 95.
    EXPECT_EQ(edit->GetRenderCache().GetImages()[1].m_TargetArea.right, 95.0f);
    // Inactive, the offset stays.
    Make("other", sheet, 0, 0, 10, 10)->MoveToFront();
    ASSERT_FALSE(edit->IsActive());
    // With the focus this would scroll the text back to its start; the redraw below shows that an
    // inactive field does not follow its caret.
    edit->SetCaratIndex(0);
    Drawn(*edit);
    EXPECT_EQ(orvo->GetTextScroll(), -112.0f);
    // Emptied, it comes back to 0.
    edit->SetText(CString());
    Drawn(*edit);
    EXPECT_EQ(orvo->GetTextScroll(), 0.0f);
}

// Assigning an unsuitable look is accepted; the exception comes only when the window is drawn.
TEST_F(WidgetStatesTest, LooksWithoutWhatAClassNeedsFailToDraw) {
    auto* edit = Widget<CEditbox>("Orvo/Editbox", "T/Plain");
    EXPECT_THROW(Drawn(*edit), CUnknownObjectException);  // no "ReadOnly"... no "TextArea"
    // "T/Button" has "Normal" but no "Enabled", the state an enabled scrollbar draws.
    auto* bar = Create<CWindow>("Orvo/Scrollbar", "bar", 0, 0, 10, 10);
    bar->SetLookNFeel(CString(), S("T/Button"));
    EXPECT_THROW(Drawn(*bar), CUnknownObjectException);
}

TEST_F(WidgetStatesTest, FactoryModuleRegistersTheBuiltInTypesOnce) {
    CWindowFactoryManager& manager = CWindowFactoryManager::GetSingleton();
    CFactoryModule module(S("OrvoWidgets"));
    manager.RemoveFactory(S("Orvo/Thumb"));
    EXPECT_FALSE(manager.IsFactoryPresent(S("Orvo/Thumb")));
    module.RegisterFactory(S("Orvo/Thumb"));
    EXPECT_TRUE(manager.IsFactoryPresent(S("Orvo/Thumb")));
    // Kept to compare below: the same pointer afterwards means that registering again left the
    // existing factory in place.
    const CWindowFactory* button = manager.GetFactory(S("Orvo/Button"));
    EXPECT_EQ(module.RegisterAllFactories(), 9u);
    // The result counts the types the module knows, not those newly added, so it is 9 again
    // although all of them are present by now.
    EXPECT_EQ(module.RegisterAllFactories(), 9u);
    EXPECT_EQ(manager.GetFactory(S("Orvo/Button")), button);
    try {
        module.RegisterFactory(S("Orvo/Nothing"));
        // Reached only if the unknown name is accepted without an exception.
        ADD_FAILURE();
    } catch (const CUnknownObjectException& e) {
        EXPECT_EQ(U8(e.GetMessage()),
                  "::RegisterFactory - The window factory for type 'Orvo/Nothing' is not known "
                  "in this module.");
    }
}
