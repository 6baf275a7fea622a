// Scripted SDL events through the pump, the window procedure and the input devices into kernel
// events: keys with repeat, mouse buttons, clicks, drags and the wheel, and activation. Typed
// and composed text are in TextInputTest.cpp, the joystick in JoystickTest.cpp.

#include "engine/kernel/kernel/WindowFixture.h"
#include "kernel/handler.h"
#include "platform/KeyTable.h"
#include "platform/Window.h"

namespace kerneltest {
namespace {

class Recorder : public ORVO_COnBasicEvent {
public:
    Recorder() : ORVO_COnBasicEvent(7, "Recorder") {}
    unsigned OnBasicEvent(ORVO_UEvent* event) override {
        if (event->type != E_BE_FRAME && event->type != E_BE_IME) seen.push_back(*event);
        return 1;
    }
    std::vector<ORVO_UEvent> seen;
};

TEST_F(WindowTest, KeysReachTheHandlersOfTheApplication) {
    ORVO_CApp app;
    app.Init(false, true, E_CSA_ALL_INFO, false, 800, 600, nullptr);
    MarkStarted();
    Recorder recorder;
    ASSERT_TRUE(recorder.Register());
    Frame();  // the devices are acquired by their first poll
    app.GameRoutine();
    recorder.seen.clear();

    PushKey(SDL_SCANCODE_A, true);
    PushKey(SDL_SCANCODE_LSHIFT, true);
    Pump();
    AdvanceMs(16);
    app.GameRoutine();
    PushKey(SDL_SCANCODE_A, false);
    Pump();
    AdvanceMs(16);
    app.GameRoutine();

    ASSERT_EQ(recorder.seen.size(), 3u);
    EXPECT_EQ(recorder.seen[0].type, E_BE_KB_DOWN);
    EXPECT_EQ(recorder.seen[0].key.scan_code, 0x1E);
    EXPECT_EQ(recorder.seen[0].key.orvo_key, E_ORVOK_a);
    EXPECT_EQ(recorder.seen[0].key.orvo_mod, static_cast<uint32_t>(ORVO_MOD_LSHIFT));
    EXPECT_EQ(recorder.seen[1].type, E_BE_KB_DOWN);
    EXPECT_EQ(recorder.seen[1].key.scan_code, 0x2A);
    EXPECT_EQ(recorder.seen[2].type, E_BE_KB_UP);
    EXPECT_EQ(recorder.seen[2].key.scan_code, 0x1E);
    EXPECT_TRUE(ORVO_CheckKeyboardPress(0x2A));
    EXPECT_FALSE(ORVO_CheckKeyboardPress(0x1E));
    recorder.RequestUnregister(true);
    app.Term();
}

// The kernel key codes some DirectInput codes carry, as their numbers stand in the key table's
// definition, and the modifier bit each modifier key holds while it is down.
TEST_F(WindowTest, KeyCodesAndModifiersFollowTheKeyTable) {
    const struct {
        unsigned scanCode;
        int32_t orvoKey;
    } keys[] = {{0x01, 27},  {0x0E, 8},   {0x1E, 97},  {0x37, 268}, {0x52, 256}, {0xC8, 273}, {0x3B, 282},
                {0x45, 300}, {0x36, 303}, {0xDD, 319}, {0xDE, 320}, {0x54, 0},   {300, 0}};
    for (const auto& key : keys)
        EXPECT_EQ(ORVO_GetOrvoKeyOfScanCode(key.scanCode), key.orvoKey) << key.scanCode;

    StartWindow();
    const struct {
        SDL_Scancode scancode;
        uint32_t bit;
    } modifiers[] = {{SDL_SCANCODE_LSHIFT, ORVO_MOD_LSHIFT},
                     {SDL_SCANCODE_RSHIFT, ORVO_MOD_RSHIFT},
                     {SDL_SCANCODE_LCTRL, ORVO_MOD_LCTRL},
                     {SDL_SCANCODE_RCTRL, ORVO_MOD_RCTRL},
                     {SDL_SCANCODE_LALT, ORVO_MOD_LALT},
                     {SDL_SCANCODE_RALT, ORVO_MOD_RALT},
                     {SDL_SCANCODE_LGUI, ORVO_MOD_LWIN},
                     {SDL_SCANCODE_RGUI, ORVO_MOD_RWIN},
                     {SDL_SCANCODE_CAPSLOCK, ORVO_MOD_CAPS},
                     {SDL_SCANCODE_TAB, ORVO_MOD_TAB},
                     {SDL_SCANCODE_NUMLOCKCLEAR, ORVO_MOD_NUM},
                     {SDL_SCANCODE_APPLICATION, ORVO_MOD_APPS},
                     {SDL_SCANCODE_A, ORVO_MOD_NONE}};
    for (const auto& modifier : modifiers) {
        PushKey(modifier.scancode, true);
        Frame();
        EXPECT_EQ(ORVO_GetKeyboardMod(), modifier.bit) << modifier.scancode;
        PushKey(modifier.scancode, false);
        Frame();
        EXPECT_EQ(ORVO_GetKeyboardMod(), uint32_t(ORVO_MOD_NONE)) << modifier.scancode;
    }
    TakeEvents();
}

// A key's label is what the keyboard layout prints on the key at the code's place (the dummy
// driver's layout is the US one); a code of no key has none.
TEST_F(WindowTest, KeyLabelsAreTheLayoutsNamesOfTheKeysAtTheCodesPlaces) {
    StartWindow();
    const struct {
        uint8_t dik;
        const char* label;
    } keys[] = {{0x2C, "Z"}, {0x2D, "X"},      {0x2E, "C"}, {0x2F, "V"},
                {0x1E, "A"}, {0x01, "Escape"}, {0x54, ""}};
    for (const auto& key : keys) EXPECT_EQ(platform::KeyLabelOfDik(key.dik), key.label) << int(key.dik);
}

TEST_F(WindowTest, AHeldKeyRepeatsAfterTheFirstIntervalThenEveryNext) {
    StartWindow();
    PushKey(SDL_SCANCODE_A, true);
    std::vector<int> pressFrames;
    int downs = 0;
    for (int frame = 0; frame < 40; ++frame) {  // 40 frames of 16 ms: about 640 ms
        Frame();
        for (const ORVO_UEvent& e : TakeEvents()) {
            if (e.type == E_BE_KB_DOWN) ++downs;
            if (e.type == E_BE_KB_PRESS) pressFrames.push_back(frame);
        }
    }
    PushKey(SDL_SCANCODE_A, false);
    Frame();
    EXPECT_EQ(OfKind(TakeEvents(), E_BE_KB_UP).size(), 1u);
    EXPECT_EQ(downs, 1);
    ASSERT_GE(pressFrames.size(), 3u);
    // The down came in frame 0; the first press at least 500 ms later, then every other frame.
    EXPECT_GE(pressFrames[0] * 16, 500);
    EXPECT_LT((pressFrames[0] - 1) * 16, 500);
    for (size_t i = 1; i < pressFrames.size(); ++i) EXPECT_EQ(pressFrames[i] - pressFrames[i - 1], 2);
}

TEST_F(WindowTest, TheLastPressedKeyRepeats) {
    StartWindow();
    ORVO_SetKeyboardPressingInterval(100, 50);
    PushKey(SDL_SCANCODE_A, true);
    Frame();
    PushKey(SDL_SCANCODE_B, true);
    Frame();
    PushKey(SDL_SCANCODE_A, false);
    TakeEvents();
    std::vector<uint8_t> repeated;
    for (int frame = 0; frame < 12; ++frame) {
        Frame();
        for (const ORVO_UEvent& e : OfKind(TakeEvents(), E_BE_KB_PRESS)) repeated.push_back(e.key.scan_code);
    }
    ASSERT_FALSE(repeated.empty());
    for (uint8_t code : repeated) EXPECT_EQ(code, 0x30);  // B
    PushKey(SDL_SCANCODE_B, false);
    Frame();
    TakeEvents();
    for (int frame = 0; frame < 12; ++frame) Frame();
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_KB_PRESS).empty());
}

TEST_F(WindowTest, HostBuffersFollowThePolls) {
    StartWindow();
    bool state[256];
    uint8_t triggers[256];
    PushKey(SDL_SCANCODE_Z, true);
    Frame();
    ORVO_SetKeyboardStateBuffer(state);
    ORVO_SetKeyboardTriggerBuffer(triggers);
    Frame();
    EXPECT_TRUE(state[0x2C]);
    EXPECT_EQ(triggers[0x2C], ORVO_KB_TRIGGER_NONE);
    PushKey(SDL_SCANCODE_Z, false);
    Frame();
    EXPECT_FALSE(state[0x2C]);
    EXPECT_EQ(triggers[0x2C], ORVO_KB_TRIGGER_UP);
    ORVO_SetKeyboardStateBuffer(nullptr);
    ORVO_SetKeyboardTriggerBuffer(nullptr);
    EXPECT_TRUE(m_reports.Contains("ORVO: close keyboard state buffer."));
    EXPECT_FALSE(ORVO_ResetKeyboardStateBuffer());
}

TEST_F(WindowTest, MouseButtonsClickAndDoubleClick) {
    StartWindow();
    ORVO_SetupMouseDefaultClick();
    ORVO_SetupMouseDefaultDClick();
    PushMotion(40, 30, 40, 30);
    Frame();
    auto events = TakeEvents();
    ASSERT_EQ(OfKind(events, E_BE_M_MOVE).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_M_MOVE)[0].mmove.delta_x, 40);

    std::vector<uint16_t> kinds;
    auto step = [&](bool down) {
        PushButton(SDL_BUTTON_LEFT, down, 40, 30);
        Frame();
        for (uint16_t k : Kinds(TakeEvents())) kinds.push_back(k);
    };
    step(true);
    step(false);
    step(true);
    step(false);
    const std::vector<uint16_t> expected = {E_BE_MB_DOWN, E_BE_MB_UP,    E_BE_M_CLICK,
                                            E_BE_MB_DOWN, E_BE_M_DCLICK, E_BE_MB_UP};
    EXPECT_EQ(kinds, expected);
    // A second default set-up is misuse.
    EXPECT_THROW(ORVO_SetupMouseDefaultClick(), FatalCaught);
}

TEST_F(WindowTest, DraggingStartsOnTheFirstMoveWithOneButtonDown) {
    StartWindow();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushMotion(10, 10, 10, 10);
    Frame();
    TakeEvents();
    PushButton(SDL_BUTTON_LEFT, true, 10, 10);
    Frame();
    PushMotion(20, 15, 10, 5);
    Frame();
    PushMotion(30, 15, 10, 0);
    Frame();
    PushButton(SDL_BUTTON_LEFT, false, 30, 15);
    Frame();
    const auto events = TakeEvents();
    const auto starts = OfKind(events, E_BE_M_DRAG_START);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].mdrag.btn, 0);
    EXPECT_EQ(starts[0].mdrag.old_x, 10);
    EXPECT_EQ(starts[0].mdrag.new_x, 20);
    EXPECT_EQ(OfKind(events, E_BE_M_DRAG_MOVE).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_M_DRAG_END).size(), 1u);

    // With the right button down as well before moving, no drag starts.
    PushButton(SDL_BUTTON_LEFT, true, 30, 15);
    Frame();
    PushButton(SDL_BUTTON_RIGHT, true, 30, 15);
    Frame();
    PushMotion(40, 15, 10, 0);
    Frame();
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_M_DRAG_START).empty());
}

TEST_F(WindowTest, WheelNotchesAndTheCursorOutsideTheWindow) {
    StartWindow();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWheel(1);
    Frame();
    auto wheels = OfKind(TakeEvents(), E_BE_M_WHEELROLL);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_FLOAT_EQ(wheels[0].mwheelroll.z, 1.0f);
    ORVO_SetMouseWheelRollFactor(60);
    PushWheel(1);
    Frame();
    wheels = OfKind(TakeEvents(), E_BE_M_WHEELROLL);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_FLOAT_EQ(wheels[0].mwheelroll.z, 2.0f);

    // Outside the client area: buttons with their coordinates, no moves.
    PushMotion(900, 900, 5, 5);
    PushButton(SDL_BUTTON_RIGHT, true, 900, 900);
    Frame();
    const auto events = TakeEvents();
    EXPECT_TRUE(OfKind(events, E_BE_M_MOVE).empty());
    const auto downs = OfKind(events, E_BE_MB_DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].mbtn.btn, 1);
    EXPECT_EQ(downs[0].mbtn.x, 900);

    // A move the program makes itself is no motion.
    ASSERT_TRUE(ORVO_SetCursorPos(50, 60));
    Frame();
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_M_MOVE).empty());
    ORVO_SPoint point;
    EXPECT_TRUE(ORVO_GetCursorPos(point));
    EXPECT_EQ(point.x, 50);
}

TEST_F(WindowTest, SwappedButtonsReportTheRightButtonAsTheFirst) {
    platform::SetMouseButtonsSwapped(true);
    StartWindow();
    platform::SetMouseButtonsSwapped(false);
    EXPECT_TRUE(m_reports.Contains("ORVO: Swapping mouse button."));
    PushButton(SDL_BUTTON_RIGHT, true, 1, 1);
    Frame();
    const auto downs = OfKind(TakeEvents(), E_BE_MB_DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].mbtn.btn, 0);
}

TEST_F(WindowTest, LosingTheFocusReleasesTheDevicesAndEmptiesTheBuffers) {
    StartWindow();
    bool state[8];
    uint8_t triggers[256];
    ORVO_SetMouseStateBuffer(state);
    ORVO_SetKeyboardTriggerBuffer(triggers);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushButton(SDL_BUTTON_LEFT, true, 5, 5);
    PushKey(SDL_SCANCODE_Q, true);
    Frame();
    EXPECT_TRUE(state[0]);
    TakeEvents();

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    const auto events = TakeEvents();
    const auto apps = OfKind(events, E_BE_APP_ACTIVE);
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_FALSE(apps[0].active.b_active);
    EXPECT_FALSE(state[0]);
    for (uint8_t t : triggers) EXPECT_EQ(t, 0);
    EXPECT_FALSE(CDIManager::Instance().Keyboard().IsAcquireWanted());

    // While inactive the devices are not read.
    PushKey(SDL_SCANCODE_Q, false);
    Frame();
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_KB_UP).empty());
    m_reports.Clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();  // acquires again
    Frame();
    EXPECT_EQ(OfKind(TakeEvents(), E_BE_KB_UP).size(), 1u);
    EXPECT_TRUE(m_reports.Contains("ORVO: No swapping mouse button."));
}

// A window that is shown is the active window, also where nothing
// gives it the focus (SDL's dummy driver): its moves and wheel notches are not dropped, and a
// focus event for it changes nothing.
TEST_F(WindowTest, AShownWindowIsActiveWithoutAFocusEvent) {
    StartKernel();
    Frame();
    auto events = TakeEvents();
    ASSERT_EQ(OfKind(events, E_BE_WIN_ACTIVE).size(), 1u);
    EXPECT_TRUE(OfKind(events, E_BE_WIN_ACTIVE)[0].active.b_active);
    EXPECT_TRUE(ORVO_IsGameWinFocus());
    PushMotion(40, 30, 40, 30);
    PushWheel(1);
    Frame();
    events = TakeEvents();
    EXPECT_EQ(OfKind(events, E_BE_M_MOVE).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_M_WHEELROLL).size(), 1u);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_WIN_ACTIVE).empty());
}

// Keys and buttons released while the application was inactive are never seen as events: what
// is held is read afresh when it becomes active again, so nothing stays down.
TEST_F(WindowTest, KeysAndButtonsHeldAcrossAFocusLossAreReadAfreshOnReactivation) {
    StartWindow();
    PushButton(SDL_BUTTON_LEFT, true, 5, 5);
    PushKey(SDL_SCANCODE_Q, true);
    Frame();
    auto events = TakeEvents();
    ASSERT_EQ(OfKind(events, E_BE_MB_DOWN).size(), 1u);
    ASSERT_EQ(OfKind(events, E_BE_KB_DOWN).size(), 1u);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    TakeEvents();
    // Both are let go over another window: no event reaches this one.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    Frame();
    events = TakeEvents();
    EXPECT_EQ(OfKind(events, E_BE_MB_UP).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_KB_UP).size(), 1u);
    EXPECT_FALSE(ORVO_CheckKeyboardPress(0x10));
    EXPECT_FALSE(ORVO_CheckMousePress(0));
}

TEST_F(WindowTest, AKernelStartedAgainReportsNothingHeldBeforeItEnded) {
    StartWindow();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushButton(SDL_BUTTON_LEFT, true, 5, 5);
    PushKey(SDL_SCANCODE_Q, true);
    Frame();
    ASSERT_EQ(OfKind(TakeEvents(), E_BE_MB_DOWN).size(), 1u);
    ORVO_TerminateSystem();
    ORVO_ReleaseKernelResources();

    StartWindow();
    Frame();
    const auto events = TakeEvents();
    EXPECT_TRUE(OfKind(events, E_BE_MB_UP).empty());
    EXPECT_TRUE(OfKind(events, E_BE_KB_UP).empty());
    PushButton(SDL_BUTTON_LEFT, true, 5, 5);
    Frame();
    EXPECT_EQ(OfKind(TakeEvents(), E_BE_MB_DOWN).size(), 1u);
}

TEST_F(WindowTest, ADestroyedWindowLeavesItsDevicesLostWithoutAHang) {
    StartWindow();
    ASSERT_TRUE(ORVO_QuitApp());
    m_reports.Clear();
    CDIManager::Instance().Poll();
    EXPECT_TRUE(m_reports.Contains("ORVO: the keyboard keeps reporting its input lost"));
}

}  // namespace
}  // namespace kerneltest
