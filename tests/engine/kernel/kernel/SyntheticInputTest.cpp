// Input that the program makes itself (the scripted player's hand) through SDL's event queue:
// it reaches the devices, the kernel's events and the host's state buffers as a hand's does, so
// a match that reads the keyboard and the mouse sees it.

#include "engine/kernel/kernel/WindowFixture.h"
#include "platform/MessagePump.h"
#include "platform/SyntheticInput.h"

namespace kerneltest {
namespace {

TEST_F(WindowTest, TheProgramsOwnInputTakesTheRoadOfAHands) {
    StartWindow();
    ORVO_SetupMouseDefaultClick();
    bool keys[256];
    bool buttons[8];
    ORVO_SetKeyboardStateBuffer(keys);
    ORVO_SetMouseStateBuffer(buttons);
    platform::Window* window = KernelGamePlatformWindow();

    // A press held for three frames at a point, then released: a click there.
    ASSERT_TRUE(platform::PushPointerMotion(window, 120, 80));
    ASSERT_TRUE(platform::PushPointerButton(window, 1, true, 120, 80));
    Frame();
    auto events = TakeEvents();
    ASSERT_EQ(OfKind(events, E_BE_M_MOVE).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_M_MOVE)[0].mmove.x, 120);
    ASSERT_EQ(OfKind(events, E_BE_MB_DOWN).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_MB_DOWN)[0].mbtn.btn, 1);
    EXPECT_EQ(OfKind(events, E_BE_MB_DOWN)[0].mbtn.y, 80);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(buttons[1]);
        EXPECT_TRUE(ORVO_CheckMousePress(1));
        Frame();
    }
    ASSERT_TRUE(platform::PushPointerButton(window, 1, false, 120, 80));
    Frame();
    events = TakeEvents();
    EXPECT_EQ(OfKind(events, E_BE_MB_UP).size(), 1u);
    ASSERT_EQ(OfKind(events, E_BE_M_CLICK).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_M_CLICK)[0].mclick.key, 1);
    EXPECT_FALSE(buttons[1]);

    // A key held over frames, as the match reads it from the state buffer.
    ASSERT_TRUE(platform::PushKey(window, 57, true));  // Space
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_TRUE(keys[57]);
    }
    ASSERT_TRUE(platform::PushKey(window, 57, false));
    Frame();
    EXPECT_FALSE(keys[57]);
    events = TakeEvents();
    EXPECT_EQ(OfKind(events, E_BE_KB_DOWN).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_KB_UP).size(), 1u);
    EXPECT_FALSE(platform::PushKey(window, 0, true));  // no key has code 0

    // Typed text of any length, cut at whole characters.
    const std::string text = "Olé " + std::string(40, 'x') + "€";
    ASSERT_TRUE(platform::PushText(window, text));
    Frame();
    std::u16string typed;
    for (const ORVO_UEvent& e : OfKind(TakeEvents(), E_BE_K_CHAR)) typed += char16_t(e.key.unicode);
    EXPECT_EQ(typed, u"Olé " + std::u16string(40, u'x') + u"€");

    ORVO_SetKeyboardStateBuffer(nullptr);
    ORVO_SetMouseStateBuffer(nullptr);
}

// A click made while another window has the focus reaches no device: the window that gets the
// focus again (the program gives it where no window manager does) drops it, and the pump counts
// the drop, so that whoever made it can tell it was lost and make it again. A click whose press
// was read as the focus went is ended by the release the window takes as held when it gets the
// focus back: nothing is lost, and nothing is counted.
TEST_F(WindowTest, InputTheFocusDropsIsCountedWhenTheFocusComesBack) {
    StartWindow();
    ORVO_SetupMouseDefaultClick();
    platform::Window* window = KernelGamePlatformWindow();
    platform::MessagePump& pump = platform::MessagePump::Instance();
    const uint32_t dropped = pump.DroppedInputs();

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    TakeEvents();
    ASSERT_FALSE(pump.IsAppActive());
    ASSERT_TRUE(platform::PushPointerButton(window, 0, true, 30, 20));
    ASSERT_TRUE(platform::PushPointerButton(window, 0, false, 30, 20));
    Frame();
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_MB_DOWN).empty());
    ASSERT_TRUE(platform::PushFocus(window));
    Frame();
    Frame();
    auto events = TakeEvents();
    EXPECT_TRUE(pump.IsAppActive());
    EXPECT_EQ(OfKind(events, E_BE_APP_ACTIVE).size(), 1u);
    EXPECT_TRUE(OfKind(events, E_BE_M_CLICK).empty());
    EXPECT_EQ(pump.DroppedInputs(), dropped + 1);

    // The press is read as the focus goes, its release waits.
    ASSERT_TRUE(platform::PushPointerButton(window, 0, true, 30, 20));
    ASSERT_TRUE(platform::PushPointerButton(window, 0, false, 30, 20));
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_EQ(OfKind(TakeEvents(), E_BE_MB_DOWN).size(), 1u);
    ASSERT_TRUE(platform::PushFocus(window));
    Frame();
    Frame();
    events = TakeEvents();
    EXPECT_EQ(OfKind(events, E_BE_MB_UP).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_M_CLICK).size(), 1u);
    EXPECT_EQ(pump.DroppedInputs(), dropped + 1);

    // Nothing waits: nothing is dropped.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    ASSERT_TRUE(platform::PushFocus(window));
    Frame();
    EXPECT_TRUE(pump.IsAppActive());
    EXPECT_EQ(pump.DroppedInputs(), dropped + 1);
}

// The display's own pointer (a window of another program going from under it is enough to move
// it in SDL's eyes) moves a hand's cursor, but not one the program drives: a press the program
// made at a point and the display's motion before the devices read it make the press and the
// click at the program's point, and the display's wheel and buttons are passed over too.
TEST_F(WindowTest, TheDisplaysPointerLeavesTheProgramsPointerWhereTheProgramPutIt) {
    StartWindow();
    ORVO_SetupMouseDefaultClick();
    platform::Window* window = KernelGamePlatformWindow();
    platform::MessagePump& pump = platform::MessagePump::Instance();
    const auto displayPointer = [this](Uint32 type, int x, int y) {
        SDL_Event event;
        SDL_zero(event);
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = WindowId();
            event.motion.x = x;
            event.motion.y = y;
        } else if (type == SDL_MOUSEWHEEL) {
            event.wheel.windowID = WindowId();
            event.wheel.y = 1;
        } else {
            event.button.windowID = WindowId();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    };

    // A hand's pointer moves.
    displayPointer(SDL_MOUSEMOTION, 200, 150);
    Frame();
    auto moves = OfKind(TakeEvents(), E_BE_M_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].mmove.x, 200);

    struct ProgramPointer {
        explicit ProgramPointer(platform::MessagePump& p) : pump(p) { pump.SetPointerFromProgramOnly(true); }
        ~ProgramPointer() { pump.SetPointerFromProgramOnly(false); }
        platform::MessagePump& pump;
    } only(pump);
    ASSERT_TRUE(platform::PushPointerMotion(window, 30, 20));
    Frame();
    displayPointer(SDL_MOUSEMOTION, 200, 150);
    ASSERT_TRUE(platform::PushPointerButton(window, 0, true, 30, 20));
    displayPointer(SDL_MOUSEMOTION, 205, 155);
    Frame();
    ASSERT_TRUE(platform::PushPointerButton(window, 0, false, 30, 20));
    displayPointer(SDL_MOUSEMOTION, 210, 160);
    displayPointer(SDL_MOUSEWHEEL, 0, 0);
    displayPointer(SDL_MOUSEBUTTONDOWN, 210, 160);
    Frame();
    Frame();
    const auto events = TakeEvents();
    for (const ORVO_UEvent& e : OfKind(events, E_BE_M_MOVE)) EXPECT_EQ(e.mmove.x, 30);
    ASSERT_EQ(OfKind(events, E_BE_MB_DOWN).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_MB_DOWN)[0].mbtn.x, 30);
    EXPECT_EQ(OfKind(events, E_BE_MB_DOWN)[0].mbtn.y, 20);
    ASSERT_EQ(OfKind(events, E_BE_M_CLICK).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_M_CLICK)[0].mclick.down_x, 30);
    EXPECT_EQ(OfKind(events, E_BE_M_CLICK)[0].mclick.up_y, 20);
    EXPECT_TRUE(OfKind(events, E_BE_M_WHEELROLL).empty());
    EXPECT_EQ(pump.Input().cursorX, 30);
}

}  // namespace
}  // namespace kerneltest
