// The widget handle as the host uses it: building a screen, texts, events, geometry, state, and
// handles that outlive their windows.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "OrvoGUIWidgetLook.h"
#include "engine/gui/api/ApiTestSupport.h"
#include "widgets/OrvoGUIFacLook.h"

namespace apitest {
namespace {

using namespace ZURIRURI;

TEST_F(ApiTest, GeneratedNamesCountUpAndTypesAreReported) {
    CWidget first("DefaultWindow", ""), second("DefaultWindow", nullptr);
    // A generated name is a fixed prefix and a running number, so the two unnamed windows do not
    // clash.
    EXPECT_STREQ(first.GetName(), "__orvowin_uid_0");
    EXPECT_STREQ(second.GetName(), "__orvowin_uid_1");
    EXPECT_STREQ(first.GetTargetType(), "DefaultWindow");
    EXPECT_STREQ(first.GetWidgetType(), "");

    printer().lines.clear();
    CWidget button("Orvo/Button", "plain");
    EXPECT_TRUE(button.IsValid());
    // A type without a facade mapping is still created. The note about it is printed once, counted
    // from the clear above.
    EXPECT_EQ(printer().Count("\"Orvo/Button\" is not facade mapped type."), 1);

    // A handle that already names a window refuses to create another, and no window called "again"
    // is left behind.
    EXPECT_FALSE(first.Create("DefaultWindow", "again"));
    EXPECT_STREQ(first.GetErr(), "Unknown Exception");
    EXPECT_FALSE(IsExistentWidget("again"));

    // The constructor does not throw: the handle stays empty and carries the manager's message.
    // Names are unique across types, so the button called "plain" blocks a DefaultWindow of that
    // name.
    CWidget duplicate("DefaultWindow", "plain");
    EXPECT_STREQ(duplicate.GetErr(),
                 "CWindowManager::CreateWindow - A Window object with the name 'plain' already exists within "
                 "the system.");
    EXPECT_FALSE(duplicate.IsValid());
    CWidget unknown("No/Such", "x");
    EXPECT_FALSE(unknown.IsValid());
    EXPECT_TRUE(printer().Saw("A WindowFactory object, an alias, or mapping for 'No/Such'"));
}

TEST_F(ApiTest, TheTreeIsWalkedAndChangedThroughHandles) {
    CWidget panel = Make("DefaultWindow", "panel", 0, 0, 400, 300);
    CWidget a = Make("DefaultWindow", "a", 0, 0, 10, 10, &panel);
    CWidget b = Make("DefaultWindow", "b", 0, 0, 10, 10, &panel);
    // The returned handle is dropped at once, yet the window stays in the tree: a handle does not
    // own its window.
    Make("DefaultWindow", "a1", 0, 0, 5, 5, &a);
    EXPECT_EQ(panel.GetChildCount(), 2u);
    // The tree is root > panel > (a > a1, b). The panel has two direct children, while root counts
    // all four windows below it.
    EXPECT_EQ(root.GetAllChildCount(), 4u);
    EXPECT_STREQ(panel.GetChildByIndex(1).GetName(), "b");
    // Asking past the last child, or for the parent of root, is an ordinary question: the answer
    // is an empty handle and no error.
    EXPECT_FALSE(panel.GetChildByIndex(2).IsValid());
    EXPECT_FALSE(panel.IsErr());
    EXPECT_FALSE(root.GetParent().IsValid());
    EXPECT_FALSE(root.IsErr());
    EXPECT_STREQ(a.GetParent().GetName(), "panel");

    // Moving a child to another parent; a window never goes under itself or its descendant.
    Counter removed, added;
    panel.SubscribeEvent("RemovedChild", removed);
    root.SubscribeEvent("AddedChild", added);
    // No removal is needed first. Adding "b" to root takes it out of the panel, and each side
    // fires its event once.
    root.AddChild(&b);
    EXPECT_EQ(removed.calls, 1);
    EXPECT_EQ(added.calls, 1);
    // "a" is a child of the panel, so this would close a loop. The call is refused and the panel
    // stays under root.
    a.AddChild(&panel);
    EXPECT_TRUE(a.IsErr());
    EXPECT_STREQ(panel.GetParent().GetName(), "root");

    CWidget empty;
    // An empty handle and a null pointer are both refused, and the error is recorded on the panel,
    // the handle the call was made on.
    panel.AddChild(&empty);
    EXPECT_STREQ(panel.GetErr(), "Unknown Exception");
    panel.AddChild(nullptr);
    EXPECT_TRUE(panel.IsErr());

    EXPECT_TRUE(a.Rename("renamed"));
    EXPECT_STREQ(GetWidget("renamed").GetName(), "renamed");
    // The name is taken even when the window itself holds it, so renaming to the current name
    // fails.
    EXPECT_FALSE(a.Rename("renamed"));
    EXPECT_TRUE(printer().Saw("a Window named 'renamed' already exists within the system."));

    int token = 0;
    // The pointer is stored with the window and not in the handle, so another handle to the same
    // window reads it back.
    a.SetUserData(&token);
    EXPECT_EQ(GetWidget("renamed").GetUserData(), &token);
    // The functors go with this test: so do the windows they are subscribed to.
    panel.Destroy();
    // Root has a subscription too, to the counter "added".
    root.Destroy();
}

TEST_F(ApiTest, HandlesOfADestroyedWindowAreEmptyEvenWhenItsMemoryIsReused) {
    CWidget panel = Make("DefaultWindow", "panel", 0, 0, 400, 300);
    Make("DefaultWindow", "child", 0, 0, 10, 10, &panel);
    CWidget child = GetWidget("child");
    // There are three ways to hold on to the windows here: a copy of the handle, a handle looked
    // up by name, and the bare handle value below.
    CWidget kept = panel;
    const std::uintptr_t oldHandle = kept.GetHandle();
    static_assert(sizeof(oldHandle) == sizeof(void*), "handles are pointer-sized");

    // The count takes in the panel and its child.
    EXPECT_EQ(panel.Destroy(), 2u);
    // The handles turn empty at once, although the windows are deleted later, during the render.
    EXPECT_FALSE(panel.IsValid());
    EXPECT_FALSE(kept.IsValid());
    EXPECT_FALSE(child.IsValid());
    Render();  // the windows are deleted here

    // New windows may take the old memory; the old handles must not reach them.
    std::vector<CWidget> fresh;
    // Whether an old address is used again is up to the allocator; eight new windows make it more
    // likely.
    for (int i = 0; i < 8; ++i)
        fresh.push_back(Make("DefaultWindow", ("n" + std::to_string(i)).c_str(), 0, 0, 1, 1));
    // Creating windows may print. After this clear, the check at the end covers only the calls on
    // the old handles.
    printer().lines.clear();
    EXPECT_EQ(kept.GetName(), nullptr);
    EXPECT_STREQ(kept.GetErr(), "Unknown Exception");
    // Calls through an old handle do nothing and print nothing. Getters give their fallback: null
    // for the name, 0 for the counts.
    kept.SetText("stale", false);
    kept.SetVisible(false);
    EXPECT_EQ(kept.Destroy(), 0u);
    EXPECT_EQ(child.GetChildCount(), 0u);
    // The bare value taken while the window was alive no longer leads to a window either.
    EXPECT_FALSE(CWidget::FromHandle(oldHandle).IsValid());
    // Had the SetVisible(false) above reached a new window at the old address, it would show here.
    for (CWidget& widget : fresh) EXPECT_TRUE(widget.IsVisible(true));
    EXPECT_TRUE(printer().lines.empty());
}

TEST_F(ApiTest, AWindowDestroyedFromItsOwnHandlerFinishesTheFiring) {
    // Destroys the window whose event is being fired, from inside the handler, and returns true so
    // that the click counts as handled.
    struct Closer : ORVOGUI::CEventFunctor {
        bool operator()(const ORVOGUI::CEventArgs& args) override {
            // The handle comes from the event arguments, so the functor needs none of its own.
            CWidget self = GetWidget(args);
            count = self.Destroy();
            return true;
        }
        unsigned count = 0;
    } closer;
    CWidget dialog = Make("DefaultWindow", "dialog", 0, 0, 100, 100);
    dialog.SubscribeEvent("MouseClick", closer);
    EXPECT_TRUE(Click(10, 10));
    // The dialog has no children, so the count is 1.
    EXPECT_EQ(closer.count, 1u);
    EXPECT_FALSE(dialog.IsValid());
    // Deletion waits for this render, so the window's memory outlasts the handler that destroyed
    // it.
    Render();
    EXPECT_FALSE(IsExistentWidget("dialog"));
}

TEST_F(ApiTest, TextsCrossAsUtf8AndUtf16) {
    CWidget label = Make("DefaultWindow", "label", 0, 0, 100, 20);
    Counter changed;
    label.SubscribeEvent("TextChanged", changed);
    label.SetText("ab", false);
    // Appending null adds nothing but still fires the event: two SetText calls, two changes.
    // Without the append flag, as further down, null clears the text.
    label.SetText(nullptr, true);
    EXPECT_STREQ(label.GetText(), "ab");
    EXPECT_EQ(changed.calls, 2);
    label.SetText(nullptr, false);
    EXPECT_STREQ(label.GetText(), "");

    label.SetText("x\xF0\x9F\x98\x80", false);  // one character outside the 16-bit range
    // The length counts 16-bit units: one for 'x' and two for the surrogate pair. For 0x1F600 the
    // remainder is 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    EXPECT_EQ(label.GetTextLen(), 3u);
    const unsigned short* wide = label.GetTextW();
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide[0], 'x');
    EXPECT_EQ(wide[1], 0xD83D);
    EXPECT_EQ(wide[2], 0xDE00);
    EXPECT_EQ(wide[3], 0);

    const unsigned short hi[] = {'h', 'i', 0};
    label.SetTextW(hi, false);
    // An index equal to the length is valid and appends: "hi" becomes "hi!", and the insert at 0
    // then makes "hihi!".
    label.InsertText(label.GetTextLen(), "!");
    label.InsertTextW(0, hi);
    EXPECT_STREQ(label.GetText(), "hihi!");
    // Index 6 in a text of five characters is out of range; the call fails and the text stays as
    // it was.
    label.InsertText(label.GetTextLen() + 1, "?");
    EXPECT_TRUE(label.IsErr());
    EXPECT_STREQ(label.GetText(), "hihi!");
    // Null is an error for an insert, while SetText takes it as a text without characters.
    label.InsertText(0, nullptr);
    EXPECT_STREQ(label.GetErr(), "Unknown Exception");

    // The three conversion buffers: a text survives two further conversions.
    const char* text = label.GetText();
    // The returned pointer leads into one of the three buffers, which are used in turn. Two more
    // conversions leave it intact, and a third would take its buffer, so a caller who needs the
    // text for longer has to copy it.
    label.GetName();
    label.GetName();
    EXPECT_STREQ(text, "hihi!");
}

// A host text the GUI cannot convert (more than 65,534 code points of UTF-8) fails inside the
// call: it is reported, recorded on the handle, and the window keeps its text.
TEST_F(ApiTest, AHostTextTooLongToConvertIsReportedAndChangesNothing) {
    CWidget label = Make("DefaultWindow", "label", 0, 0, 100, 20);
    label.SetText("kept", false);
    // One byte is one code point here, so the text is 70,000 code points long, past the limit of
    // 65,534.
    const std::string huge(70000, 'a');
    struct SCall {
        const char* what;
        std::function<void()> call;
    };
    const SCall calls[] = {{"set", [&] { label.SetText(huge.c_str(), false); }},
                           {"append", [&] { label.SetText(huge.c_str(), true); }},
                           {"insert", [&] { label.InsertText(1, huge.c_str()); }}};
    for (const SCall& c : calls) {
        // Each call has to print its own report; without the clear, the first one would satisfy
        // the checks for all three.
        printer().lines.clear();
        c.call();
        // The error state is read before GetText, which is itself a call on the same handle.
        EXPECT_TRUE(label.IsErr()) << c.what;
        EXPECT_TRUE(printer().Saw("CAssertException")) << c.what;
        EXPECT_STREQ(label.GetText(), "kept") << c.what;
    }
}

TEST_F(ApiTest, FontsAndPropertiesAreReachedByName) {
    CWidget label = Make("DefaultWindow", "label", 0, 0, 100, 20);
    // Having no font is a normal state: the name is null and no error is set.
    EXPECT_EQ(label.GetFontName(), nullptr);
    EXPECT_FALSE(label.IsErr());
    // The -1 marks a missing font, as no real text has a negative width.
    EXPECT_EQ(label.GetTextExtent(), -1.0f);
    AddFont();
    label.SetText("abc", false);
    // The label has not been given a font by name, yet it now measures with the one just added:
    // three characters of 10 each.
    EXPECT_EQ(label.GetTextExtent(), 30.0f);
    label.SetFont("Missing");
    EXPECT_TRUE(printer().Saw("CFontManager::GetFont - A Font object with the specified name 'Missing'"));
    label.SetFont("");
    EXPECT_STREQ(label.GetFontName(), "Mono");
    EXPECT_EQ(GetFontLineSpacing("Mono"), 20.0f);
    EXPECT_FALSE(SetFontLinePad("Mono", -1, 2));
    EXPECT_TRUE(SetFontLinePad("Mono", 4, 2));
    EXPECT_EQ(GetFontLineSpacing("Mono"), 24.0f);
    // The range must start at 256 or above, its ends must be in order, and both ends are included:
    // 255 to 300 and 300 to 299 are refused, 256 to 256 is accepted.
    EXPECT_FALSE(SetFontUserCodepoint("Mono", 255, 300));
    EXPECT_FALSE(SetFontUserCodepoint("Mono", 300, 299));
    EXPECT_TRUE(SetFontUserCodepoint("Mono", 256, 256));

    // An unknown property is an error on the handle for the setter, and the getter returns null
    // for it.
    label.SetProperty("NoSuchProperty", "1");
    EXPECT_STREQ(label.GetErr(), "There is no Property named 'NoSuchProperty' available in the set.");
    EXPECT_EQ(label.GetProperty("NoSuchProperty"), nullptr);
    label.SetProperty(nullptr, "1");
    EXPECT_STREQ(label.GetErr(), "Unknown Exception");
    EXPECT_EQ(label.GetDynamicPropertyNum(), 0u);
    EXPECT_EQ(label.GetTextureByProperty("NoSuchProperty"), nullptr);
    label.SetMandatoryStateImagery("Pushed");
    EXPECT_FALSE(label.IsErr());
}

// A look "Tag" whose section "s" holds an image at (2, 3) sized 10 x 5 and a text at (4, 6)
// sized 40 x 20.
void MakeTagLook() {
    using namespace ORVOGUI;
    // Takes a position and a size, not four edges: area(2, 3, 10, 5) resolves to the rectangle (2,
    // 3, 12, 8).
    auto area = [](float x, float y, float w, float h) {
        CFacArea a;
        CAbsoluteDim l(x), t(y), r(w), b(h);
        a.m_Left = CFacDimension(&l, E_DT_LEFT_EDGE);
        a.m_Top = CFacDimension(&t, E_DT_TOP_EDGE);
        a.m_RightOrWidth = CFacDimension(&r, E_DT_WIDTH);
        a.m_BottomOrHeight = CFacDimension(&b, E_DT_HEIGHT);
        return a;
    };
    CImageSetManager& sets = CImageSetManager::GetSingleton();
    // A test may call this function several times. The image set is made only once, while the look
    // is registered anew on every call.
    if (!sets.IsImageSetPresent(StringFromUTF8("Pics")))
        sets.CreateImageSet(StringFromUTF8("Pics"), CSystem::GetSingleton().GetRenderer()->CreateTexture())
            ->DefineImage(StringFromUTF8("dot"), CRect(0, 0, 10, 5), CVector2());
    CImagerySection section;
    section.m_strName = StringFromUTF8("s");
    CImageryComponent image;
    image.m_Area = area(2, 3, 10, 5);
    image.SetImage(StringFromUTF8("Pics"), StringFromUTF8("dot"));
    section.m_Images.push_back(image);
    CTextComponent text;
    text.m_Area = area(4, 6, 40, 20);
    text.m_strText = StringFromUTF8("hi");
    section.m_Texts.push_back(text);
    // The section is complete before it is handed over. Registering "Tag" again replaces the old
    // look rather than adding to it, so a draw still finds one image and one text.
    AddImagerySection(CWidgetLookManager::GetSingleton().AddWidgetLook(StringFromUTF8("Tag")), section);
}

// Queues section "s" of the look now registered as "Tag" for the window; returns the image's
// and the text's target rectangles.
std::vector<ORVOGUI::CRect> DrawTag(ORVOGUI::CWindow& window) {
    using namespace ORVOGUI;
    CRenderCache& cache = window.GetRenderCache();
    // Emptied first, so that the sizes checked below count only what this section queues.
    cache.ClearCachedImagery();
    // The look is fetched by name on each call, so a replaced look is drawn in its new form.
    GetImagerySection(CWidgetLookManager::GetSingleton().GetWidgetLook(StringFromUTF8("Tag")),
                      StringFromUTF8("s"))
        .Render(window, 0.0f, nullptr, nullptr, false);
    EXPECT_EQ(cache.GetImages().size(), 1u);
    EXPECT_EQ(cache.GetTexts().size(), 1u);
    // A failed EXPECT does not end the function, and an ASSERT cannot be used in one that returns
    // a value. The empty result protects the indexing below and also fails the caller's
    // comparison.
    if (cache.GetImages().size() != 1 || cache.GetTexts().size() != 1) return {};
    return {cache.GetImages()[0].m_TargetArea, cache.GetTexts()[0].m_TargetArea};
}

TEST_F(ApiTest, ComponentOffsetsMoveTheQueuedComponentsOfThisWindowOnly) {
    using ORVOGUI::CRect;
    using ORVOGUI::CVector2;
    AddFont();
    MakeTagLook();
    CWidget tag = Make("DefaultWindow", "tag", 0, 0, 100, 40);
    CWidget other = Make("DefaultWindow", "other", 0, 50, 100, 40);
    ORVOGUI::CWindowManager& windows = ORVOGUI::CWindowManager::GetSingleton();
    ORVOGUI::CWindow& core = *windows.GetWindow(ORVOGUI::StringFromUTF8("tag"));
    ORVOGUI::CWindow& otherCore = *windows.GetWindow(ORVOGUI::StringFromUTF8("other"));
    // Both windows use the one registered look, so a change stored in the look itself would show
    // in both.
    core.SetLookNFeel(ORVOGUI::CString(), ORVOGUI::StringFromUTF8("Tag"));
    otherCore.SetLookNFeel(ORVOGUI::CString(), ORVOGUI::StringFromUTF8("Tag"));
    const std::vector<CRect> plain{CRect(2, 3, 12, 8), CRect(4, 6, 44, 26)};
    ASSERT_EQ(DrawTag(core), plain);

    // The offset moves the whole rectangle and keeps its size: (2, 3, 12, 8) moved by (5, -1) is
    // (7, 2, 17, 7).
    EXPECT_TRUE(tag.SetImgCompAreaOfs(CVector2(5, -1), const_cast<char*>("s"), 0));
    EXPECT_TRUE(tag.SetTxtCompAreaOfs(CVector2(1, 1), const_cast<char*>("s"), 0));
    EXPECT_TRUE(tag.SetTxtCompAreaOfs(CVector2(-3, 2), const_cast<char*>("s"), 0));  // replaces
    // The second text offset counts from the look's own position: 4 - 3 = 1 and 6 + 2 = 8. Added
    // to the first offset it would have given 2 and 9.
    EXPECT_EQ(DrawTag(core), (std::vector<CRect>{CRect(7, 2, 17, 7), CRect(1, 8, 41, 28)}));
    EXPECT_EQ(DrawTag(otherCore), plain);  // the look is shared, the offsets are not

    // Refusals leave the table as it was.
    EXPECT_FALSE(tag.SetTxtCompAreaOfs(CVector2(9, 9), const_cast<char*>("s"), 1));
    // An unknown section name is reported with the look's name. An index past the section's single
    // text, above, and a null name, below, are refused as well.
    EXPECT_FALSE(tag.SetImgCompAreaOfs(CVector2(9, 9), const_cast<char*>("none"), 0));
    EXPECT_TRUE(printer().Saw("unknown imagery section 'none' in look 'Tag'"));
    EXPECT_FALSE(tag.SetImgCompAreaOfs(CVector2(9, 9), nullptr, 0));
    EXPECT_EQ(DrawTag(core), (std::vector<CRect>{CRect(7, 2, 17, 7), CRect(1, 8, 41, 28)}));

    // One call drops the image offset and the text offset together.
    tag.ClearCompAreaOfs();
    EXPECT_FALSE(tag.IsErr());
    EXPECT_EQ(DrawTag(core), plain);
}

TEST_F(ApiTest, OffsetsOfAReplacedLookAreNeverApplied) {
    using ORVOGUI::CRect;
    using ORVOGUI::CVector2;
    AddFont();
    MakeTagLook();
    CWidget tag = Make("DefaultWindow", "tag", 0, 0, 100, 40);
    ORVOGUI::CWindow& core =
        *ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8("tag"));
    core.SetLookNFeel(ORVOGUI::CString(), ORVOGUI::StringFromUTF8("Tag"));
    // These offsets are set once and not cleared by the test, so any that survived a change of
    // look would show in both draws below.
    EXPECT_TRUE(tag.SetImgCompAreaOfs(CVector2(5, 5), const_cast<char*>("s"), 0));
    EXPECT_TRUE(tag.SetTxtCompAreaOfs(CVector2(5, 5), const_cast<char*>("s"), 0));
    // The new look's components may sit where the old ones were; the offsets must not reach them.
    MakeTagLook();
    EXPECT_EQ(DrawTag(core), (std::vector<CRect>{CRect(2, 3, 12, 8), CRect(4, 6, 44, 26)}));
    // The second way to lose a look: it is erased first and then added under the same name. An
    // offset tied only to the name "Tag" would come back to life here.
    ORVOGUI::CWidgetLookManager::GetSingleton().EraseWidgetLook(ORVOGUI::StringFromUTF8("Tag"));
    MakeTagLook();
    EXPECT_EQ(DrawTag(core), (std::vector<CRect>{CRect(2, 3, 12, 8), CRect(4, 6, 44, 26)}));
}

TEST_F(ApiTest, SubscribersAreCalledInOrderAndAHandledClickStopsAtTheChild) {
    CWidget panel = Make("DefaultWindow", "panel", 0, 0, 400, 300);
    CWidget button = Make("DefaultWindow", "button", 10, 10, 100, 50, &panel);
    std::vector<int> order;
    // The first functor handles the click and the second does not. Handling does not keep the
    // window's other subscribers from being called; it only keeps the click from going on to the
    // parent, so the order is 1, 2 without 3.
    Counter first(true, &order, 1), second(false, &order, 2), parent(false, &order, 3);
    button.SubscribeEvent("MouseClick", first);
    button.SubscribeEvent("MouseClick", second);
    panel.SubscribeEvent("MouseClick", parent);
    // The button covers 10 to 110 across and 10 to 60 down, so (20, 20) hits it.
    EXPECT_TRUE(Click(20, 20));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // A click outside the child reaches the panel.
    EXPECT_FALSE(Click(300, 200));
    EXPECT_EQ(parent.calls, 1);

    // The plain-function form and the argument readers.
    static unsigned s_button = 99;
    // A lambda converts to a plain function pointer only if it captures nothing, so the results go
    // into statics. The button starts at 99 so that reading 0 proves the handler ran.
    static std::string s_name;
    button.SubscribeEvent("MouseClick", [](const ORVOGUI::CEventArgs& args) {
        s_button = CWidgetEventArgs(&args).GetMouseButton();
        s_name = GetWidget(args).GetName();
        return false;
    });
    Click(20, 20);
    EXPECT_EQ(s_button, 0u);
    EXPECT_EQ(s_name, "button");

    printer().lines.clear();
    // The handle gets the message, and the printer also names the type and the window concerned.
    button.SubscribeEvent("NoSuchEvent", first);
    EXPECT_STREQ(button.GetErr(), "No event named 'NoSuchEvent' is defined for this EventSet");
    EXPECT_TRUE(printer().Saw("]==>> Type: DefaultWindow"));
    EXPECT_TRUE(printer().Saw("]==>> Name: button"));
    button.SubscribeEvent(nullptr, first);
    EXPECT_STREQ(button.GetErr(), "No event named '' is defined for this EventSet");
    // The cast picks the plain-function form. The event exists, so it is the null function that is
    // refused.
    button.SubscribeEvent("MouseClick", static_cast<EVENT_FUNCP>(nullptr));
    EXPECT_STREQ(button.GetErr(), "Unknown Exception");
    // Two clicks landed on the button, and the refused subscriptions added no further calls.
    EXPECT_EQ(first.calls, 2);
}

TEST_F(ApiTest, PositionsAndSizesAreRelativeOrInDisplayPixels) {
    CWidget panel = Make("DefaultWindow", "panel", 100, 50, 400, 300);
    CWidget child = Make("DefaultWindow", "child", 0, 0, 40, 30, &panel);
    EXPECT_EQ(panel.GetPosition(true), ORVOGUI::CVector2(100, 50));
    EXPECT_EQ(panel.GetSize(true), ORVOGUI::CSize(400, 300));

    // With false the values are fractions of the parent's size, and they read back unchanged.
    child.SetPosition(0.5f, 0.25f, false);
    printer().lines.clear();
    EXPECT_EQ(child.GetPosition(false), ORVOGUI::CVector2(0.5f, 0.25f));
    EXPECT_TRUE(printer().lines.empty());

    // Display pixels are turned into fractions of the panel: (300 - 100) / 400 = 0.5 and (200 -
    // 50) / 300 = 0.5.
    child.SetPosition(300, 200, true);
    EXPECT_EQ(child.GetPosition(false), ORVOGUI::CVector2(0.5f, 0.5f));
    EXPECT_EQ(child.GetPosition(true), ORVOGUI::CVector2(300, 200));
    // A size needs no origin taken off: 200 / 400 and 150 / 300 are both 0.5.
    child.SetSize(200, 150, true);
    EXPECT_EQ(child.GetSize(false), ORVOGUI::CSize(0.5f, 0.5f));

    // A parent without size: a soft check, and never an infinite scale.
    CWidget flat = Make("DefaultWindow", "flat", 0, 0, 0, 0);
    CWidget inner = Make("DefaultWindow", "inner", 0, 0, 0, 0, &flat);
    printer().lines.clear();
    // Converting pixels would divide by the zero size of "flat". The check prints a line and lets
    // the call go on, and the position stays at 0.
    inner.SetPosition(10, 10, true);
    EXPECT_TRUE(printer().Saw("ASSERT: ZuriRURIMain"));
    EXPECT_EQ(inner.GetPosition(false), ORVOGUI::CVector2(0, 0));
}

TEST_F(ApiTest, StatesFollowTheirAncestors) {
    CWidget parent = Make("DefaultWindow", "parent", 0, 0, 100, 100);
    CWidget child = Make("DefaultWindow", "child", 0, 0, 10, 10, &parent);
    CWidget grandchild = Make("DefaultWindow", "grandchild", 0, 0, 5, 5, &child);
    parent.SetVisible(false);
    // True asks for the window's own flag alone; false also takes the ancestors into account.
    EXPECT_TRUE(child.IsVisible(true));
    EXPECT_FALSE(child.IsVisible(false));

    Counter enabled;
    child.SubscribeEvent("Enabled", enabled);
    // While the parent is disabled, switching the child off and on changes its own flag but not
    // its effective state, so "Enabled" does not fire.
    parent.SetEnabled(false);
    child.SetEnabled(false);
    child.SetEnabled(true);
    EXPECT_EQ(enabled.calls, 0);
    EXPECT_FALSE(child.IsDisabled(true));
    EXPECT_TRUE(child.IsDisabled(false));

    // With false as the second argument the flag also goes up the ancestors: setting it reaches
    // root, and clearing it below clears the parent's own flag.
    grandchild.SetUpdated(true, false);
    EXPECT_TRUE(root.IsUpdated(true));
    EXPECT_TRUE(grandchild.IsUpdated(false));
    grandchild.SetUpdated(false, false);
    EXPECT_FALSE(parent.IsUpdated(true));

    // This form leaves the child's own flag as it was; it takes true as the second argument to
    // change it. Root keeps its flag through both calls.
    child.SetRiseOnClick(false, false);
    EXPECT_TRUE(child.IsRiseOnClick(true));
    child.SetRiseOnClick(false, true);
    EXPECT_FALSE(child.IsRiseOnClick(true));
    EXPECT_TRUE(root.IsRiseOnClick(true));

    child.SetAlpha(1.0f);
    // 1.0 is the largest value accepted. Anything above is refused and the alpha in force stays.
    child.SetAlpha(1.01f);
    EXPECT_STREQ(child.GetErr(), "CWidget::SetAlpha - invalid alpha value.");
    EXPECT_EQ(child.GetAlpha(), 1.0f);

    child.SetRenderGroup(1);
    EXPECT_EQ(child.GetRenderGroup(), 1);
    parent.SetAlwaysOnTop(true);
    EXPECT_TRUE(parent.IsAlwaysOnTop());
    parent.SetClippedByParent(false);
    EXPECT_FALSE(parent.IsClippedByParent());
    child.SetBasePointAlignment(ORVOGUI::E_BP_CENTER_CENTER);
    EXPECT_EQ(child.GetBasePointAlignment(), ORVOGUI::E_BP_CENTER_CENTER);
}

// An edit box that goes out of sight, itself or with its panel, gives up the keyboard: the
// characters typed afterwards do not land in it. Hiding a window that is not seen, or not
// active, takes the focus from nobody.
TEST_F(ApiTest, AWindowHiddenGivesUpTheKeyboard) {
    AddFont();
    // Sends the character 'a' with no window named, so it lands wherever the keyboard focus is.
    auto typeA = [] {
        ORVOGUI::UEvent key{};
        key.key.type = ORVOGUI::E_BE_K_CHAR;
        key.key.unicode = 'a';
        Inject(key);
    };
    CWidget panel = Make("DefaultWindow", "panel", 0, 0, 300, 100);
    CEditboxWidget edit(Make("Orvo/Editbox", "edit", 0, 0, 200, 20, &panel));
    CWidget other = Make("DefaultWindow", "other", 0, 200, 100, 100);
    // One row for each window to hide; "keeps" says whether the edit box should still have the
    // focus afterwards.
    struct Case {
        const char* hidden;
        bool keeps;
    } cases[] = {{"edit", false}, {"panel", false}, {"other", true}};
    Counter deactivated;
    edit.SubscribeEvent("Deactivated", deactivated);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        // Every round starts from the same state: all three windows shown, the text reset and the
        // edit box active.
        for (CWidget window : {panel, CWidget(edit), other}) window.SetVisible(true);
        edit.SetText("");
        edit.Rise();
        typeA();
        // Proves that typing reaches the box before anything is hidden; otherwise the text staying
        // the same later would mean nothing.
        ASSERT_STREQ(edit.GetText(), "a");
        // The counter runs on through all rounds, so each round compares differences.
        const int before = deactivated.calls;
        GetWidget(c.hidden).SetVisible(false);
        EXPECT_EQ(edit.IsActive(), c.keeps);
        EXPECT_EQ(deactivated.calls - before, c.keeps ? 0 : 1);
        // Showing the window again does not give the focus back: the second 'a' arrives only in
        // the round that hid "other".
        GetWidget(c.hidden).SetVisible(true);
        typeA();
        EXPECT_STREQ(edit.GetText(), c.keeps ? "aa" : "a");
    }
    // Out of sight already with its panel: hiding it as well changes nothing of the focus.
    panel.SetVisible(false);
    // Rise makes the edit box active even though its panel is hidden.
    edit.Rise();
    const int before = deactivated.calls;
    edit.SetVisible(false);
    EXPECT_TRUE(edit.IsActive());
    EXPECT_EQ(deactivated.calls, before);
}

TEST_F(ApiTest, RootModalAndFocusAreGlobalHandles) {
    CWidget dialog = Make("DefaultWindow", "dialog", 0, 0, 100, 100);
    EXPECT_STREQ(GetRootWidget().GetName(), "root");
    // The other form of GetWidget looks a window up by a point on the display, here inside the
    // dialog.
    EXPECT_STREQ(GetWidget(50.0f, 50.0f).GetName(), "dialog");
    dialog.SetModal();
    EXPECT_STREQ(GetModalWidget().GetName(), "dialog");
    CWidget empty;
    // On an empty handle this is no error: it ends the modal state, so no window is modal
    // afterwards.
    empty.SetModal();
    EXPECT_FALSE(empty.IsErr());
    EXPECT_FALSE(GetModalWidget().IsValid());
    dialog.Rise();
    EXPECT_TRUE(dialog.IsActive());
    dialog.Fall();
    EXPECT_FALSE(dialog.IsActive());

    Counter sheetChanged;
    // An empty handle likewise leaves the GUI without a root. The old root window is not destroyed
    // by this, so its handle can put it back.
    empty.SetRoot();
    EXPECT_FALSE(GetRootWidget().IsValid());
    root.SetRoot();
    EXPECT_TRUE(GetRootWidget().IsValid());
    (void)sheetChanged;
}

}  // namespace
}  // namespace apitest
