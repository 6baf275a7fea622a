#pragma once

// The thread's message queue over SDL's events. Take hands out one message: a posted one first
// (the quit message, messages that the default procedure made), else it reads one SDL event and
// translates it into the window messages the game's code switches on: keys into key
// messages (virtual-key codes), typed text into character messages (one per UTF-8 byte), text
// composition into the input method's messages, mouse and window events into theirs. A read
// event that stands for no message yields none in that call.
//
// Translating also keeps the input state that the polled input devices read
// (platform/InputDevice.h): the keyboard by kernel key code, the mouse buttons, the mouse motion
// and wheel accumulated since the mouse was last read, and the cursor position, so that scripted
// events (SDL_PushEvent) drive the devices exactly as real ones do.
//
// Keys and buttons are read as a sequence, not as a snapshot (platform/PolledCodes.h), so a
// quick click or a tapped key between two polls is still seen. Typed text keeps its place among
// them: text typed after a click or a key waits in the pump until the devices have read that
// click or key, and the devices leave a change made after held text to a read after the text
// is posted. So a click that focuses an edit box, the typing that follows it at once and the
// Return that ends the line reach the kernel in the order they were made.
//
// Activation: a window that is shown becomes the active window
// (SDL's drivers without a window manager, the dummy one among them, never give a window the
// focus), as does one that gains the focus; the window it takes over from is told it is no
// longer active. Keys and buttons released while no window of ours was active are never seen
// as events, so a window that becomes active takes the keys and buttons held at that moment
// from SDL's own state.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>

#include "platform/PolledCodes.h"
#include "platform/WindowMessage.h"

union SDL_Event;

namespace platform {

struct InputState {
    PolledCodes<256> keys;        // by kernel key code
    PolledCodes<8> mouseButtons;  // 0 left, 1 right, 2 middle, 3 and 4 the side buttons
    int32_t mouseDx, mouseDy;     // motion since the mouse device last read it
    int32_t mouseWheel;           // wheel since then, 120 per notch
    int32_t cursorX, cursorY;     // last cursor position, in the client area of the window it was over
    uint32_t cursorWindow;        // that window's id (0 before any mouse event)
    uint32_t focusWindow;         // the window with the keyboard focus (0 none)
    uint32_t sequence;            // the number of the last key or button change or typed text
    uint32_t heldText;            // the number of the oldest typed text the pump holds back, or none

    // The number of the oldest key or button change that a device reads and has not read yet.
    uint32_t OldestUnread() const {
        const uint32_t key = keys.OldestUnread(), button = mouseButtons.OldestUnread();
        return key < button ? key : button;
    }

    InputState() { Reset(); }
    void Reset();
};

class MessagePump {
public:
    static MessagePump& Instance();

    void Post(const WindowMessage& message);
    // A message that typed text stands for: posted after every key and button change that came
    // before it has been read by the devices.
    void PostText(const WindowMessage& message);
    // Text messages waiting behind unread changes (for tests).
    size_t HeldTextCount() const { return m_heldText.size(); }
    void PostQuit(int exitCode);
    // False when nothing was posted and no event (or one standing for no message) was read.
    bool Take(WindowMessage* message);
    // To the procedure of the message's window; nothing for a window that is gone.
    void Dispatch(const WindowMessage& message);
    // Posted messages waiting (for tests and the default procedure).
    size_t PostedCount() const { return m_posted.size(); }

    InputState& Input() { return m_input; }
    // How many times a window that became the active one dropped key or button changes that no
    // device had read yet and that the keys and buttons it takes as held then do not carry
    // either: whoever made input before can tell from this count whether some of it was lost.
    uint32_t DroppedInputs() const { return m_nDroppedInputs; }
    // Whether a window of the program is the active one, as the activation messages posted
    // last say: while none is, the devices read nothing.
    bool IsAppActive() const { return m_bAppActive; }
    // Drops posted messages and input state (the end of a video session).
    void Reset();

    // The mouse id that the program's own pointer events carry (platform/SyntheticInput.h).
    static constexpr uint32_t kProgramPointer = 0x4F52564Fu;
    // While the program drives the pointer itself (a scripted player), the pointer is where the
    // program put it: motion, buttons and wheel of the display's own pointer are passed over.
    // On a shared X display the windows of other programs come and go under a pointer that
    // stands still, and each crossing moves SDL's pointer to where the display's is, between
    // the program's motion and its press.
    void SetPointerFromProgramOnly(bool only) { m_bProgramPointerOnly = only; }

    // The translation of one event, exposed for the input method's composition.
    void Translate(const SDL_Event& event);

private:
    MessagePump() = default;
    void TranslateKey(const SDL_Event& event);
    void TranslateMouse(const SDL_Event& event);
    void TranslateWindow(const SDL_Event& event);
    // The window becomes the active one (nothing when it is already).
    void ActivateWindow(uint32_t id);
    // Keys and mouse buttons as they are held now.
    void RefreshHeldInput();

    static constexpr size_t kMaxHeldText = 4096;
    // Held text whose changes before it have been read (all of it: `all`) moves to the posted
    // messages.
    void ReleaseText(bool all);

    struct HeldText {
        uint32_t sequence;
        WindowMessage message;
    };
    std::deque<WindowMessage> m_posted;
    std::deque<HeldText> m_heldText;
    InputState m_input;
    bool m_bAppActive = true;
    bool m_bProgramPointerOnly = false;
    uint32_t m_nDroppedInputs = 0;
};

// The process's input state (MessagePump::Instance().Input()).
inline InputState& Input() {
    return MessagePump::Instance().Input();
}

}  // namespace platform
