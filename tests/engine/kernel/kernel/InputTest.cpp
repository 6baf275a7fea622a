// Scripted SDL events through the pump, the window procedure and the input devices into kernel
// events: keys with repeat, mouse buttons, clicks, drags and the wheel, typed and composed text,
// activation, and a joystick (SDL's virtual one).

#include "engine/kernel/kernel/WindowFixture.h"
#include "kernel/handler.h"
#include "kernel/ime.h"
#include "platform/InputMethod.h"
#include "platform/WindowMessage.h"

namespace kerneltest {
namespace {

namespace wm = platform::wm;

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
    EXPECT_EQ(recorder.seen[0].key.orvo_key, 97);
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
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushMotion(40, 30, 40, 30);
    Frame();
    auto events = TakeEvents();
    ASSERT_EQ(OfKind(events, E_BE_WIN_ACTIVE).size(), 1u);
    EXPECT_TRUE(OfKind(events, E_BE_WIN_ACTIVE)[0].active.b_active);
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

std::u16string Characters(const std::vector<ORVO_UEvent>& events, std::vector<bool>* marks = nullptr) {
    std::u16string text;
    for (const ORVO_UEvent& e : events) {
        if (e.type != E_BE_K_CHAR) continue;
        text += static_cast<char16_t>(e.key.unicode);
        if (marks) marks->push_back((e.key.orvo_mod & ORVO_MOD_WINDOW_MESSAGE) != 0);
    }
    return text;
}

TEST_F(WindowTest, TypedTextBecomesCharacterEvents) {
    StartWindow();
    PushText("ab1");
    PushText("é€😀");
    Frame();
    EXPECT_EQ(Characters(TakeEvents()), u"ab1é€😀");

    // Bytes that are no UTF-8 are dropped with a report; what follows them is typed.
    m_reports.Clear();
    PushText("\xC3(x\xFFy\xE2\x82");
    PushText("z");
    Frame();
    EXPECT_EQ(Characters(TakeEvents()), u"(xyz");
    EXPECT_TRUE(m_reports.Contains("ORVO: typed text dropped"));
}

TEST_F(WindowTest, CompositionMarksItsKeysAndPostsItsResult) {
    StartWindow();
    PushEditing("ni");
    Frame();
    auto events = TakeEvents();
    ASSERT_TRUE(CIME::GetInstance().IsComposing());
    std::vector<uint32_t> notices;
    for (const ORVO_UEvent& e : OfKind(events, E_BE_IME)) notices.push_back(e.ime.msg);
    EXPECT_NE(std::find(notices.begin(), notices.end(), E_IME_START_COMPOSITION_I), notices.end());
    EXPECT_NE(std::find(notices.begin(), notices.end(), E_IME_COMPOSITION_CUR_STR_I), notices.end());
    EXPECT_EQ(CIME::GetInstance().GetCompositionString(), u"ni");
    EXPECT_EQ(KernelGetImeCompositionCount(), 1);

    // Keys while composing: letters plain, the rest marked; Enter and arrows as marked keys.
    platform::Window* window = KernelGamePlatformWindow();
    for (char c : std::string("ab1")) KernelGameWndProc(window, wm::Char, static_cast<uintptr_t>(c), 0);
    KernelGameWndProc(window, wm::KeyDown, 0x25, 0);
    std::vector<bool> marks;
    events = TakeEvents();
    EXPECT_EQ(Characters(events, &marks), u"ab1");
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true}));
    const auto keys = OfKind(events, E_BE_KB_DOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key.scan_code, 203);

    PushText("你好吗");
    Frame();
    events = TakeEvents();
    marks.clear();
    EXPECT_EQ(Characters(events, &marks), u"你好吗");
    EXPECT_EQ(marks, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(CIME::GetInstance().IsComposing());
    // The input-method character that follows a result is taken without an event.
    KernelGameWndProc(window, wm::ImeChar, 0x4F60, 0);
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_K_CHAR).empty());

    // Outside composition an arrow posts nothing from its message.
    KernelGameWndProc(window, wm::KeyDown, 0x25, 0);
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_KB_DOWN).empty());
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

class JoystickTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_video.IsStarted());
        m_nIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 6, 4, 1);
        ASSERT_GE(m_nIndex, 0);
        m_pStick = SDL_JoystickOpen(m_nIndex);
        ASSERT_NE(m_pStick, nullptr);
    }
    void TearDown() override {
        if (m_pStick != nullptr) SDL_JoystickClose(m_pStick);
        if (m_bAttached) SDL_JoystickDetachVirtual(m_nIndex);
    }
    void Detach() {
        SDL_JoystickClose(m_pStick);
        m_pStick = nullptr;
        SDL_JoystickDetachVirtual(m_nIndex);
        m_bAttached = false;
    }

    platform::VideoSession m_video;
    int m_nIndex = -1;
    SDL_Joystick* m_pStick = nullptr;
    bool m_bAttached = true;
};

TEST_F(JoystickTest, StickHatAndButtonsBecomeVirtualButtons) {
    StartWindow();
    ORVO_SJoystickInfo info{};
    ASSERT_TRUE(ORVO_GetJoystickInfo(info));
    EXPECT_EQ(info.button_count, 4);
    EXPECT_EQ(info.pov_count, 1);
    EXPECT_EQ(info.axis_valve, 100);
    EXPECT_TRUE(m_reports.Contains("ORVO: Creating the joystick device."));

    SDL_JoystickSetVirtualAxis(m_pStick, 0, -32768);
    SDL_JoystickSetVirtualHat(m_pStick, 0, SDL_HAT_RIGHTUP);
    SDL_JoystickSetVirtualButton(m_pStick, 2, SDL_PRESSED);
    Frame();
    std::vector<uint8_t> downs;
    for (const ORVO_UEvent& e : OfKind(TakeEvents(), E_BE_JB_DOWN)) downs.push_back(e.jbtn.btn);
    EXPECT_EQ(downs, (std::vector<uint8_t>{2, E_DIJ_AXIS_LEFT, E_DIJ_POV_0_UP_RIGHT}));
    ORVO_SAxisPos axes{};
    ORVO_GetJoystickAxisPos(axes, false);
    EXPECT_EQ(axes.x, -1000);
    EXPECT_EQ(ORVO_GetJoystickPOV(0), 4500u);
    EXPECT_THROW(ORVO_GetJoystickPOV(4), FatalCaught);

    // At the valve itself the stick counts as centred.
    SDL_JoystickSetVirtualAxis(m_pStick, 0, -3277);  // -100 on the kernel's range
    Frame();
    EXPECT_EQ(OfKind(TakeEvents(), E_BE_JB_UP).size(), 1u);
    EXPECT_FALSE(ORVO_CheckJoystickPress(E_DIJ_AXIS_LEFT));
    EXPECT_FALSE(ORVO_SetAxisValve(0));
    EXPECT_EQ(CDIManager::Instance().Joystick().GetAxisValve(), 100);
}

TEST_F(JoystickTest, AnUnpluggedJoystickIsRetriedABoundedNumberOfTimesPerPoll) {
    StartWindow();
    Detach();
    m_reports.Clear();
    Frame();
    Frame();
    EXPECT_TRUE(m_reports.Contains("ORVO: the joystick keeps reporting its input lost"));
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_JB_DOWN).empty());
    // The keyboard goes on.
    PushKey(SDL_SCANCODE_K, true);
    Frame();
    EXPECT_EQ(OfKind(TakeEvents(), E_BE_KB_DOWN).size(), 1u);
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
