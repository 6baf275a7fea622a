/*
 * Feeds two consumers from SDL's event queue: window messages, which Take hands out one by one and
 * Dispatch sends on, and the InputState that the polled devices read. Key and button changes and
 * texts draw numbers from one shared sequence counter. Text that follows a change no device has
 * read yet is held back and released by a later Take, so a program that polls keys does not
 * receive the text before the key. On activation the held keys and buttons are read afresh from
 * SDL.
 */
#include "platform/MessagePump.h"

#include <SDL.h>

#include <cstring>

#include "platform/InputMethod.h"
#include "platform/KeyTable.h"
#include "platform/ProcessHooks.h"
#include "platform/Window.h"

namespace platform {

namespace {

// SDL's buttons (1 left, 2 middle, 3 right, 4 and 5 the side buttons) as the kernel numbers them.
int KernelButton(uint8_t sdlButton) {
    // Right and middle trade places: SDL's 2 (middle) becomes 2 but its 3 (right) becomes 1.
    // Callers must test for -1 before using the result as an index.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

uint32_t ButtonMessage(int button, bool down) {
    switch (button) {
        case 0:
            return down ? wm::LButtonDown : wm::LButtonUp;
        case 1:
            return down ? wm::RButtonDown : wm::RButtonUp;
        case 2:
            return down ? wm::MButtonDown : wm::MButtonUp;
        default:
            // The side buttons have no message of their own; they show only in the polled state.
            return 0;
    }
}

}  // namespace

void InputState::Reset() {
    keys.Reset();
    mouseButtons.Reset();
    mouseDx = mouseDy = mouseWheel = 0;
    cursorX = cursorY = 0;
    cursorWindow = 0;
    focusWindow = 0;
    sequence = 0;
    // kNone, not 0, says that no text is waiting.
    heldText = PolledCodes<1>::kNone;
}

MessagePump& MessagePump::Instance() {
    detail::ProcessHooks& hooks = detail::Hooks();
    std::lock_guard<std::mutex> lock(hooks.windowMutex);
    if (hooks.messagePump == nullptr) hooks.messagePump = new MessagePump;
    return *static_cast<MessagePump*>(hooks.messagePump);
}

void MessagePump::Post(const WindowMessage& message) {
    m_posted.push_back(message);
}

void MessagePump::PostText(const WindowMessage& message) {
    const uint32_t sequence = ++m_input.sequence;
    // Typing far faster than the devices read (or a flood of events) is not held without bound.
    if (m_heldText.size() >= kMaxHeldText) ReleaseText(true);
    // Text goes straight out only if nothing older waits and every unread change is newer. If the
    // oldest unread change is 7 and this text is 8, it is held. The first test keeps a new text
    // from overtaking one already held.
    if (m_heldText.empty() && m_input.OldestUnread() > sequence) {
        Post(message);
        return;
    }
    m_heldText.push_back(HeldText{sequence, message});
    // Publishes the number of the oldest waiting text, not of this one; the devices pass it to
    // Read.
    m_input.heldText = m_heldText.front().sequence;
}

void MessagePump::ReleaseText(bool all) {
    const uint32_t oldest = all ? PolledCodes<1>::kNone : m_input.OldestUnread();
    // Numbers rise from front to back, so the loop can stop at the first text that is not yet due,
    // and the order of typing is kept.
    while (!m_heldText.empty() && (all || m_heldText.front().sequence < oldest)) {
        Post(m_heldText.front().message);
        m_heldText.pop_front();
    }
    m_input.heldText = m_heldText.empty() ? PolledCodes<1>::kNone : m_heldText.front().sequence;
}

void MessagePump::PostQuit(int exitCode) {
    m_posted.push_back(WindowMessage{0, wm::Quit, static_cast<uintptr_t>(exitCode), 0});
}

bool MessagePump::Take(WindowMessage* message) {
    // Comes first because a device may have been read since the last call, which can make held
    // text due.
    if (!m_heldText.empty()) ReleaseText(false);
    // SDL is asked for one event, and only when the queue is empty, so all messages of one event
    // go out before the next event changes the input state. False means that this call produced no
    // message; an event may still have been consumed, such as text that is now held.
    if (m_posted.empty() && SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_Event event;
        if (SDL_PollEvent(&event) != 0) Translate(event);
    }
    if (m_posted.empty()) return false;
    *message = m_posted.front();
    m_posted.pop_front();
    return true;
}

void MessagePump::Dispatch(const WindowMessage& message) {
    // The window is looked up at delivery, so a message for a window that has gone since it was
    // queued is dropped.
    if (Window* window = Window::FromId(message.window))
        window->Send(message.message, message.wParam, message.lParam);
}

void MessagePump::Reset() {
    m_posted.clear();
    // Held text is discarded, not released. The program-pointer setting and the count of dropped
    // inputs survive a reset.
    m_heldText.clear();
    m_input.Reset();
    m_bAppActive = true;
}

namespace {

// The field of an event that names its SDL window; null for events of no window.
uint32_t* WindowIdOf(SDL_Event& event) {
    // Each event type keeps its window id in its own union member, so the address is returned for
    // Translate to rewrite in place.
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return &event.key.windowID;
        case SDL_TEXTINPUT:
            return &event.text.windowID;
        case SDL_TEXTEDITING:
            return &event.edit.windowID;
        case SDL_MOUSEMOTION:
            return &event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return &event.button.windowID;
        case SDL_MOUSEWHEEL:
            return &event.wheel.windowID;
        case SDL_WINDOWEVENT:
            return &event.window.windowID;
        default:
            return nullptr;
    }
}

// The mouse that made a pointer event.
uint32_t PointerId(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return event.motion.which;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.which;
        case SDL_MOUSEWHEEL:
            return event.wheel.which;
        default:
            return 0;
    }
}

}  // namespace

void MessagePump::Translate(const SDL_Event& source) {
    // Messages name a window by the id it was made with, whichever SDL window it has now.
    SDL_Event event = source;
    // Done on the copy and before the switch, so that the handlers below see only stable ids.
    if (uint32_t* id = WindowIdOf(event)) *id = Window::StableId(*id);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event);
            break;
        case SDL_TEXTINPUT:
            InputMethod::Instance().OnText(event.text.windowID, event.text.text);
            break;
        case SDL_TEXTEDITING:
            InputMethod::Instance().OnEditing(event.edit.windowID, event.edit.text);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            TranslateMouse(event);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindow(event);
            break;
        default:
            break;
    }
}

void MessagePump::TranslateKey(const SDL_Event& event) {
    const bool down = event.type == SDL_KEYDOWN;
    const KeyCodes codes = KeyCodesOfScancode(event.key.keysym.scancode);
    // The state changes before the message is queued and even if no message follows, as for a key
    // whose virtual-key code is 0.
    if (codes.dik != 0) m_input.keys.Set(codes.dik, down, ++m_input.sequence);
    if (codes.virtualKey == 0) return;
    // Repeat count 1, the scan code, the extended-key bit, the previous state and the transition.
    uint32_t flags = 1u | (static_cast<uint32_t>(codes.dik & 0x7F) << 16);
    if (codes.extended) flags |= 1u << 24;
    // A release sets both top bits. Letting go of right control gives 0xC11D0001: count 1, scan
    // code 0x1D, the extended bit and bits 30 and 31.
    if (!down) flags |= 3u << 30;
    if (down && event.key.repeat != 0) flags |= 1u << 30;
    // The step through int32_t carries the sign into a 64-bit value, so a release has a negative
    // lParam there too.
    Post(WindowMessage{event.key.windowID, down ? wm::KeyDown : wm::KeyUp, codes.virtualKey,
                       static_cast<intptr_t>(static_cast<int32_t>(flags))});
}

void MessagePump::TranslateMouse(const SDL_Event& event) {
    // In this mode other pointers touch neither the polled state nor the queue.
    if (m_bProgramPointerOnly && PointerId(event) != kProgramPointer) return;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // Added up rather than assigned, because several motions may arrive between two reads;
            // MouseDevice::ReadState sets the sums back to zero.
            m_input.mouseDx += event.motion.xrel;
            m_input.mouseDy += event.motion.yrel;
            m_input.cursorX = event.motion.x;
            m_input.cursorY = event.motion.y;
            m_input.cursorWindow = event.motion.windowID;
            Post(WindowMessage{event.motion.windowID, wm::MouseMove, 0,
                               MakeLParam(event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const int button = KernelButton(event.button.button);
            m_input.cursorX = event.button.x;
            m_input.cursorY = event.button.y;
            m_input.cursorWindow = event.button.windowID;
            // An unknown button has still updated the cursor position, but it must not reach the
            // size_t cast below.
            if (button < 0) break;
            m_input.mouseButtons.Set(size_t(button), down, ++m_input.sequence);
            if (const uint32_t message = ButtonMessage(button, down))
                Post(WindowMessage{event.button.windowID, message, 0,
                                   MakeLParam(event.button.x, event.button.y)});
            break;
        }
        case SDL_MOUSEWHEEL: {
            int32_t notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            m_input.mouseWheel += notches * 120;
            // One notch is 120. A notch of -1 becomes 0xFF88 and then 0xFF880000 in wParam; the
            // uint16_t step keeps the sign from filling the bits above.
            const uint32_t delta = static_cast<uint16_t>(static_cast<int16_t>(notches * 120));
            Post(WindowMessage{event.wheel.windowID, wm::MouseWheel, static_cast<uintptr_t>(delta) << 16,
                               MakeLParam(m_input.cursorX, m_input.cursorY)});
            break;
        }
        default:
            break;
    }
}

// The shown and focus-gained events both lead here, and the first line drops the repeat. The order
// counts: the old window is told first, then focus and held input are updated, then the
// application message precedes the window's own.
void MessagePump::ActivateWindow(uint32_t id) {
    if (m_input.focusWindow == id && m_bAppActive) return;
    if (m_input.focusWindow != 0 && m_input.focusWindow != id)
        Post(WindowMessage{m_input.focusWindow, wm::Activate, 0, 0});
    m_input.focusWindow = id;
    RefreshHeldInput();
    if (!m_bAppActive) Post(WindowMessage{id, wm::ActivateApp, 1, 0});
    m_bAppActive = true;
    Post(WindowMessage{id, wm::Activate, 1, 0});
}

// Brings the polled state in line with what is physically down, since changes made while another
// program had the focus may not have arrived as events. Assign gets no sequence number, unlike Set
// on the event path.
void MessagePump::RefreshHeldInput() {
    bool held[256] = {};
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int scancode = 0; keys != nullptr && scancode < count; ++scancode) {
        if (keys[scancode] == 0) continue;
        const KeyCodes codes = KeyCodesOfScancode(scancode);
        // Only ever sets true: two scancodes can share a code, as with 0x2B, and one held key is
        // enough.
        if (codes.dik != 0) held[codes.dik] = true;
    }
    bool lost = false;
    for (size_t code = 0; code < 256; ++code) {
        // Loses must be asked before Assign overwrites the state it compares with.
        lost = lost || m_input.keys.Loses(code, held[code]);
        m_input.keys.Assign(code, held[code]);
    }
    const Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
    for (uint8_t sdlButton = SDL_BUTTON_LEFT; sdlButton <= SDL_BUTTON_X2; ++sdlButton) {
        const int button = KernelButton(sdlButton);
        if (button < 0) continue;
        const bool down = (buttons & SDL_BUTTON(sdlButton)) != 0;
        lost = lost || m_input.mouseButtons.Loses(size_t(button), down);
        m_input.mouseButtons.Assign(size_t(button), down);
    }
    // Counts once per refresh, however many keys or buttons were affected.
    if (lost) ++m_nDroppedInputs;
}

void MessagePump::TranslateWindow(const SDL_Event& event) {
    const uint32_t id = event.window.windowID;
    Window* window = Window::FromId(id);
    int width = 0, height = 0;
    // If the window has gone, both sizes stay 0 and the messages below are queued all the same.
    if (window != nullptr) window->GetClientSize(width, height);
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            ActivateWindow(id);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Clears the focus only if this window still holds it, so a late loss does not wipe
            // out another window's focus.
            if (m_input.focusWindow == id) m_input.focusWindow = 0;
            Post(WindowMessage{id, wm::Activate, 0, 0});
            // The flag sends the application message once; the next ActivateWindow finds it false
            // and posts the matching activation.
            if (m_bAppActive) Post(WindowMessage{id, wm::ActivateApp, 0, 0});
            m_bAppActive = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            Post(WindowMessage{id, wm::Size, size_type::Restored, MakeLParam(width, height)});
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            Post(WindowMessage{id, wm::Size, size_type::Maximized, MakeLParam(width, height)});
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            Post(WindowMessage{id, wm::Size, size_type::Minimized, 0});
            break;
        case SDL_WINDOWEVENT_MOVED:
            Post(WindowMessage{id, wm::Move, 0, MakeLParam(event.window.data1, event.window.data2)});
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // Only asks: the window stays alive until the message's handler decides.
            Post(WindowMessage{id, wm::Close, 0, 0});
            break;
        default:
            break;
    }
}

}  // namespace platform
