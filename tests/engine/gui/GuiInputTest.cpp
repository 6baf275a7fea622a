/*
 * Feeds mouse, keyboard and system records into the GUI system over a small fixed window tree and
 * checks which windows hear of them and in which order. Subscribers add the name of the window
 * handling an event to a shared log, so a log reads as the event's path from its target up to the
 * root. They return false so that the event goes on to the parent, and injection then reports it
 * as not handled. The log only grows, so a test that injects several times clears it in between.
 */
#include <functional>

#include "OrvoGUIException.h"
#include "OrvoGUIMouseCursor.h"
#include "engine/gui/GuiTestSupport.h"

using namespace guitest;

namespace {

// Remembers where a mouse event was routed.
class Where : public CSubscriberInterface {
public:
    // Both pointers are borrowed from the fixture and must stay valid as long as events can
    // arrive. The position may be null, the log may not.
    Where(std::vector<std::string>* log, CVector2* position) : m_pLog(log), m_pPosition(position) {}
    // The cast holds only for mouse events, so this must not be subscribed to any other kind.
    // While an event bubbles, the window in its arguments is the one now being asked, which is why
    // one press logs several names.
    bool operator()(const CEventArgs& args) override {
        const auto& mouse = static_cast<const CMouseEventArgs&>(args);
        m_pLog->emplace_back(StringToUTF8(mouse.m_pWindow->GetName()));
        if (m_pPosition != nullptr) *m_pPosition = mouse.m_Position;
        return false;
    }

private:
    std::vector<std::string>* m_pLog;
    CVector2* m_pPosition;
};

class InputTest : public GuiTest {
protected:
    // On the screen the panel covers (100, 100) to (400, 300), the button (110, 110) to (160, 130)
    // and Other (500, 100) to (600, 200). The points in the tests are chosen from these.
    void SetUp() override {
        GuiTest::SetUp();
        sheet->MoveToFront();  // the root is active, so its children can be
        panel = Make("Panel", sheet, 100, 100, 300, 200);
        button = Make("Button", panel, 10, 10, 50, 20);
        other = Make("Other", sheet, 500, 100, 100, 100);
    }
    // Calls add up, and the log holds window names without the kind of event. A test that tracks
    // several kinds cannot tell them apart by the log.
    void Track(const char* event) {
        for (CWindow* w : {sheet, panel, button, other})
            w->SubscribeEvent(S(event), new Where(&log, &position));
    }
    CWindow* panel = nullptr;
    CWindow* button = nullptr;
    CWindow* other = nullptr;
    std::vector<std::string> log;
    CVector2 position;
};

}  // namespace

TEST_F(InputTest, PressesBubbleFromTheDeepestWindowAndAreScaled) {
    Track("MouseButtonDown");
    // The factor is sheet size over client size, 800 / 400 and 600 / 300, so positions in records
    // are doubled before a window is looked up.
    ASSERT_TRUE(system->SetHostClientSize(400, 300));
    EXPECT_EQ(system->GetPixelFactor(), CVector2(2, 2));
    // A client width of 0 is refused and the old factor stays, so no scale is ever computed from
    // it.
    EXPECT_FALSE(system->SetHostClientSize(0, 300));
    EXPECT_EQ(system->GetPixelFactor(), CVector2(2, 2));
    EXPECT_FALSE(Inject(Button(E_BE_MB_DOWN, 0, 60, 60)));  // (120, 120): the button
    EXPECT_EQ(log, (std::vector<std::string>{"Button", "Panel", "root"}));
    EXPECT_EQ(position, CVector2(120, 120));
}

TEST_F(InputTest, ModalWindowKeepsEverythingElseOut) {
    Track("MouseButtonDown");
    system->SetModalTarget(panel);
    // The press lies outside the panel, yet the panel gets it. The root is missing from the log
    // because bubbling stops at the modal window.
    Inject(Button(E_BE_MB_DOWN, 0, 550, 150));  // over Other
    EXPECT_EQ(log, (std::vector<std::string>{"Panel"}));
    log.clear();
    Inject(Button(E_BE_MB_DOWN, 0, 120, 120));  // over the modal's child: never past the modal
    EXPECT_EQ(log, (std::vector<std::string>{"Button", "Panel"}));
    log.clear();
    sheet->SetVisible(false);  // a modal window inside a hidden parent blocks nothing
    sheet->SetVisible(true);
    // A hidden modal window no longer blocks, so the same press over Other reaches Other and
    // bubbles to the root.
    panel->SetVisible(false);
    Inject(Button(E_BE_MB_DOWN, 0, 550, 150));
    EXPECT_EQ(log, (std::vector<std::string>{"Other", "root"}));
}

TEST_F(InputTest, CaptureTakesEveryMouseEventAndCanDistribute) {
    Track("MouseMove");
    panel->MoveToFront();
    ASSERT_TRUE(panel->CaptureInput());
    // No child window lies at (700, 500), but the capturing panel receives the move. Unlike with a
    // modal window, the event goes on to the root.
    Inject(Move(700, 500));
    EXPECT_EQ(log, (std::vector<std::string>{"Panel", "root"}));
    log.clear();
    // When captured input is distributed, the child under the cursor comes first and the panel
    // hears the event by bubbling.
    panel->SetDistributesCapturedInputs(true);
    Inject(Move(120, 120));
    EXPECT_EQ(log, (std::vector<std::string>{"Button", "Panel", "root"}));
    panel->ReleaseInput();
}

TEST_F(InputTest, DisabledWindowsAreNotHit) {
    Track("MouseButtonDown");
    // Disabling the panel also takes out the button inside it: (120, 120) lies over both, and only
    // the root hears the press.
    panel->SetEnabled(false);
    Inject(Button(E_BE_MB_DOWN, 0, 120, 120));
    EXPECT_EQ(log, (std::vector<std::string>{"root"}));
}

TEST_F(InputTest, ClicksNeedPressAndReleaseOnOneWindow) {
    Track("MouseClick");
    Inject(Button(E_BE_MB_DOWN, 0, 120, 120));
    // A click record carries the point of the press and that of the release. Here they fall on the
    // button and on Other, so no window is clicked.
    EXPECT_FALSE(Inject(Click(0, 120, 120, 550, 150)));  // released over Other
    EXPECT_TRUE(log.empty());
    Inject(Button(E_BE_MB_DOWN, 0, 120, 120));
    Inject(Click(0, 120, 120, 125, 121));
    EXPECT_EQ(log, (std::vector<std::string>{"Button", "Panel", "root"}));
    // The position handed on is that of the release, not of the press.
    EXPECT_EQ(position, CVector2(125, 121));
}

TEST_F(InputTest, DoubleClicksNeedOneWindowAndOneButton) {
    Track("MouseDoubleClick");
    UEvent e{};
    e.mdclick.type = E_BE_M_DCLICK;
    e.mdclick.key0 = e.mdclick.key1 = 1;
    // Both presses use the same button but land on different windows, so only the window rule can
    // refuse this one.
    e.mdclick.x0 = 120, e.mdclick.y0 = 120, e.mdclick.x1 = 550, e.mdclick.y1 = 150;
    EXPECT_FALSE(Inject(e));
    e.mdclick.x1 = 121, e.mdclick.y1 = 121;
    // Now both points are on the button and the mouse buttons differ, so only the button rule can
    // refuse it.
    e.mdclick.key1 = 0;
    EXPECT_FALSE(Inject(e));
    EXPECT_TRUE(log.empty());
    e.mdclick.key1 = 1;
    Inject(e);
    EXPECT_EQ(log.front(), "Button");
}

TEST_F(InputTest, ButtonsBeyondTheFiveKnownAreIgnored) {
    Track("MouseButtonDown");
    Track("MouseButtonUp");
    Track("MouseClick");
    // 5 is the first number past the valid range 0 to 4. Inside the loop the name button means
    // this number and hides the fixture's window, which it means again afterwards.
    for (int button : {5, 7, 255}) {
        EXPECT_FALSE(Inject(Button(E_BE_MB_DOWN, button, 120, 120)));
        EXPECT_FALSE(Inject(Button(E_BE_MB_UP, button, 120, 120)));
        EXPECT_FALSE(Inject(Click(button, 120, 120, 120, 120)));
    }
    EXPECT_TRUE(log.empty());
    // 4 is the last valid number, and the window pressed with it is remembered for that button.
    Inject(Button(E_BE_MB_DOWN, 4, 120, 120));
    EXPECT_EQ(system->GetButtonDownWindow(4), button);
}

TEST_F(InputTest, MovesEnterAndLeaveBeforeMoving) {
    EventLog events;
    for (CWindow* w : {sheet, panel, button})
        for (const char* e : {"MouseEnter", "MouseLeave", "MouseMove"}) events.Watch(w, e);
    Inject(Move(50, 50));
    Inject(Move(120, 120));
    // Entering and leaving are told to a single window and do not bubble, while a move does. The
    // panel therefore hears only the move, although the cursor is now inside it too.
    EXPECT_EQ(events.entries, (std::vector<std::string>{
                                  "root:MouseEnter", "root:MouseMove", "root:MouseLeave", "Button:MouseEnter",
                                  "Button:MouseMove", "Panel:MouseMove", "root:MouseMove"}));
    EXPECT_EQ(CMouseCursor::GetSingleton().GetPosition(), CVector2(120, 120));
    EXPECT_EQ(system->GetWindowContainingMouse(), button);
}

TEST_F(InputTest, WheelGoesWhereTheCursorIsNotWhereTheRecordSays) {
    Track("MouseWheel");
    Inject(Move(550, 150));
    Inject(Button(E_BE_MB_DOWN, 0, 120, 120));  // presses never move the cursor
    UEvent wheel{};
    wheel.mwheelroll.type = E_BE_M_WHEELROLL;
    wheel.mwheelroll.z = -1.5f;
    Inject(wheel);
    // The last move was over Other and the last press over the button, so the first name in the
    // log tells which of the two points the wheel follows.
    EXPECT_EQ(log.front(), "Other");
}

TEST_F(InputTest, KeysGoToTheActiveWindowAndTrackModifiers) {
    std::vector<std::uint32_t> keys;
    // Stores two numbers for each event: the modifiers, then scan code plus codepoint. A key event
    // leaves the codepoint 0 and a character event the scan code, so the sum is whichever was
    // given.
    struct KeySeen : CSubscriberInterface {
        std::vector<std::uint32_t>* keys;
        bool operator()(const CEventArgs& args) override {
            const auto& key = static_cast<const CKeyEventArgs&>(args);
            keys->push_back(key.m_nSysKeys);
            keys->push_back(key.m_nScanCode + key.m_nCodepoint);
            return true;
        }
    };
    auto* seen = new KeySeen;
    seen->keys = &keys;
    button->SubscribeEvent(S("KeyDown"), seen);
    button->SubscribeEvent(S("CharacterKey"), seen);
    // Keys go to the active window, so the button has to be brought to the front before it can
    // receive them.
    button->MoveToFront();
    EXPECT_EQ(system->GetKeyTargetWindow(), button);
    EXPECT_TRUE(Inject(Key(E_BE_KB_DOWN, 42)));  // left Shift
    Inject(Key(E_BE_KB_DOWN, 54));               // right Shift
    Inject(Key(E_BE_KB_UP, 42));
    // One Shift is up but the other is still held, so the shared bit 4 stays until the second
    // release.
    EXPECT_EQ(system->GetSystemKeys(), 4u);
    Inject(Key(E_BE_KB_UP, 54));
    EXPECT_EQ(system->GetSystemKeys(), 0u);
    // The Shift presses were recorded as well and would otherwise stand before the two events
    // compared below.
    keys.clear();
    Inject(Key(E_BE_KB_DOWN, 30, 0x8000));
    EXPECT_TRUE(Inject(Char(U'\u4E2D')));
    // The first pair is the key press with its flags 0x8000 and scan code 30. The second is the
    // character, which carries no flags.
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{0x8000u, 30u, 0u, 0x4E2Du}));
    // Without a sheet nothing is routed, yet modifiers are still kept.
    system->SetGUISheet(nullptr);
    EXPECT_FALSE(Inject(Key(E_BE_KB_DOWN, 29)));
    EXPECT_EQ(system->GetSystemKeys(), 8u);
}

TEST_F(InputTest, KindsWithoutHandlersAndSystemRecords) {
    CapturePrinter printer;
    // One record is used again for every kind. The kinds share their storage, so each step sets
    // the type and the fields it relies on.
    UEvent e{};
    e.type = 30;
    EXPECT_FALSE(Inject(e));
    e.type = E_BE_FRAME;
    EXPECT_FALSE(Inject(e));
    e.sysdebug.type = E_BE_SYS_DEBUG;
    e.sysdebug.debug_id = 0;
    e.sysdebug.reg[0] = 1;
    // A debug record with id 0 sets the reload switch from its first register: 1 turns it on, 0
    // turns it off.
    EXPECT_TRUE(Inject(e));
    EXPECT_TRUE(system->IsReloadSystemScripts());
    EXPECT_TRUE(printer.Saw("GUI: Reload Embedded System Script [True]"));
    e.sysdebug.reg[0] = 0;
    Inject(e);
    EXPECT_FALSE(system->IsReloadSystemScripts());
    e.ime.type = E_BE_IME;
    e.ime.msg = E_IME_START_COMPOSITION;
    EXPECT_TRUE(Inject(e));
    EXPECT_TRUE(system->IsImeComposing());
    EXPECT_EQ(system->GetLastEvent().type, E_BE_IME);
    e.wsize.type = E_BE_WIN_SIZE;
    e.wsize.client_width = 1600;
    e.wsize.client_height = 1200;
    EXPECT_TRUE(Inject(e));
    // A client of 1600 x 1200 is twice the sheet, so the factor is 800 / 1600 = 0.5 both ways.
    EXPECT_EQ(system->GetPixelFactor(), CVector2(0.5f, 0.5f));
    e.wsize.client_width = 0;
    EXPECT_FALSE(Inject(e));
    EXPECT_THROW(system->InjectEvent(nullptr), CAssertException);
}

// The window a press reaches, for windows over and beside a button: the topmost visible,
// enabled, hit window wins; hidden, pass-through and disabled ones let the press through to
// what lies below; a window that is not clipped by its parent is hit where it lies, even outside
// its parent and below a clipped one, and one that is clipped only inside its parent.
TEST_F(InputTest, APressReachesTheTopmostWindowThatTakesIt) {
    // On the screen the cover spans (100, 100) to (200, 160) and so hides the button completely.
    CWindow* cover = Make("Cover", panel, 0, 0, 100, 60);   // over the button, drawn above it
    CWindow* free = Make("Free", panel, 320, 220, 40, 40);  // outside the panel at (420, 320)
    free->SetClippedByParent(false);
    CWindow* clipped = Make("Clipped", panel, 320, 10, 40, 40);  // outside the panel, clipped
    // Nested spans (420, 140) to (450, 170). The press at (430, 150) is on it but just past the
    // bottom edge of Clipped, which ends at 150.
    CWindow* nested = Make("Nested", clipped, 0, 30, 30, 30);    // under a clipped window,
    nested->SetClippedByParent(false);                           // itself free: at (420, 140)
    // Each change stays in force for the cases after it, so their order matters and a case cannot
    // be run or moved alone.
    struct Case {
        const char* what;
        std::function<void()> change;
        int x, y;
        const char* target;
    } cases[] = {
        {"a window over the button", [] {}, 120, 120, "Cover"},
        {"the button beside the cover's corner",
         [&] {
             // The second vector is the far corner, not a size, so the cover now spans (130, 130)
             // to (190, 190) and leaves (115, 115) to the button.
             cover->SetArea(
                 CURect(CUVector2(CUDim(0, 30), CUDim(0, 30)), CUVector2(CUDim(0, 90), CUDim(0, 90))));
         },
         115, 115, "Button"},
        {"back over the button",
         [&] {
             cover->SetArea(
                 CURect(CUVector2(CUDim(0, 0), CUDim(0, 0)), CUVector2(CUDim(0, 100), CUDim(0, 60))));
         },
         120, 120, "Cover"},
        {"a hidden cover", [&] { cover->SetVisible(false); }, 120, 120, "Button"},
        {"a pass-through cover",
         [&] {
             cover->SetVisible(true);
             cover->SetMousePassThroughEnabled(true);
         },
         120, 120, "Button"},
        {"a disabled cover",
         [&] {
             cover->SetMousePassThroughEnabled(false);
             cover->SetEnabled(false);
         },
         120, 120, "Button"},
        {"the button raised over the cover",
         [&] {
             cover->SetEnabled(true);
             button->MoveToFront();
         },
         120, 120, "Button"},
        {"a free window outside its parent", [] {}, 430, 330, "Free"},
        {"a clipped window outside its parent", [] {}, 430, 120, "root"},
        {"a free window below a clipped one", [] {}, 430, 150, "Nested"},
        {"clipped again", [&] { free->SetClippedByParent(true); }, 430, 330, "root"},
        {"free again", [&] { free->SetClippedByParent(false); }, 430, 330, "Free"},
        {"moved to the root, above the panel", [&] { sheet->AddChildWindow(free); }, 330, 230, "Free"},
        {"back in the panel", [&] { panel->AddChildWindow(free); }, 430, 330, "Free"},
        {"gone with its parent hidden", [&] { panel->SetVisible(false); }, 430, 330, "root"},
        {"shown again", [&] { panel->SetVisible(true); }, 430, 330, "Free"},
        {"the nested one's parent moved away", [&] { panel->RemoveChildWindow(clipped); }, 430, 150, "root"},
    };
    Track("MouseButtonDown");
    // Track knows only the fixture's four windows, so those made here are subscribed separately.
    for (CWindow* w : {cover, free, clipped, nested}) {
        w->SubscribeEvent(S("MouseButtonDown"), new Where(&log, &position));
        w->SetRiseOnClick(false);  // the order above is the cases' own
    }
    button->SetRiseOnClick(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        log.clear();
        // The lookup is asked directly and then tested through a real press, so the two must agree
        // on the target.
        const CWindow* target = system->GetTargetWindow(CVector2(float(c.x), float(c.y)));
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(std::string(StringToUTF8(target->GetName())), c.target);
        Inject(Button(E_BE_MB_DOWN, 0, c.x, c.y));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.target);
    }
    // The last case took this window out of the tree, so the test destroys it itself.
    windows->DestroyWindow(clipped);
}
