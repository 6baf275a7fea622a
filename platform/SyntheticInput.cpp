/*
 * Builds SDL events by hand and pushes them into SDL's queue for a given window. Each call first
 * checks that the window still exists and that SDL's event subsystem runs, then zeroes an event,
 * fills in the fields that matter and queues it. A true answer therefore means queued, not yet
 * handled: the effect comes when the queue is read.
 */
#include "platform/SyntheticInput.h"

#include <SDL.h>

#include <cstring>

#include "platform/KeyTable.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

namespace platform {

namespace {

bool Ready(const Window* window) {
    return window != nullptr && !window->IsDestroyed() && SDL_WasInit(SDL_INIT_EVENTS) != 0;
}

// SDL_PushEvent answers 1 for a queued event, 0 for one an event filter dropped and a negative
// number for an error, so only 1 counts.
bool Push(SDL_Event& event) {
    return SDL_PushEvent(&event) == 1;
}

uint8_t SdlButton(int button) {
    switch (button) {
        case 0:
            return SDL_BUTTON_LEFT;
        case 1:
            return SDL_BUTTON_RIGHT;
        case 2:
            return SDL_BUTTON_MIDDLE;
        default:
            return 0;
    }
}

// Where a UTF-8 text may be cut so that no character is split: before a byte that does not
// continue one.
size_t CutAt(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    // text[cut] is the first byte left out. With a limit of 31 and a three-byte character at 30 to
    // 32, byte 31 continues a character, so the cut moves back to 30.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // Malformed text made of continuation bytes alone would give 0, and the loop in PushText would
    // never advance.
    return cut > 0 ? cut : limit;
}

}  // namespace

bool PushPointerMotion(const Window* window, int x, int y) {
    if (!Ready(window)) return false;
    const InputState& input = Input();
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_MOUSEMOTION;
    event.motion.which = MessagePump::kProgramPointer;
    event.motion.windowID = window->GetId();
    event.motion.x = x;
    event.motion.y = y;
    // The relative step runs from the cursor the input state holds now: 100 to 130 gives 30.
    event.motion.xrel = x - input.cursorX;
    event.motion.yrel = y - input.cursorY;
    return Push(event);
}

bool PushPointerButton(const Window* window, int button, bool down, int x, int y) {
    const uint8_t sdlButton = SdlButton(button);
    if (!Ready(window) || sdlButton == 0) return false;
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.which = MessagePump::kProgramPointer;
    event.button.windowID = window->GetId();
    event.button.button = sdlButton;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return Push(event);
}

bool PushKey(const Window* window, uint8_t dik, bool down) {
    // 0 is SDL's unknown scancode and stands for a code without a key.
    const int scancode = ScancodeOfDik(dik);
    if (!Ready(window) || scancode == 0) return false;
    SDL_Event event;
    SDL_zero(event);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window->GetId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    return Push(event);
}

bool PushText(const Window* window, std::string_view utf8) {
    if (!Ready(window)) return false;
    SDL_Event event;
    constexpr size_t kRoom = sizeof(event.text.text) - 1;
    while (!utf8.empty()) {
        const size_t cut = CutAt(utf8, kRoom);
        // Zeroed for each piece, so that a shorter one still ends in a zero and keeps nothing of
        // the piece before.
        SDL_zero(event);
        event.type = SDL_TEXTINPUT;
        event.text.windowID = window->GetId();
        std::memcpy(event.text.text, utf8.data(), cut);
        // Pieces pushed before a failure stay in the queue.
        if (!Push(event)) return false;
        utf8.remove_prefix(cut);
    }
    return true;
}

bool PushFocus(const Window* window) {
    if (!Ready(window)) return false;
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    event.window.windowID = window->GetId();
    return Push(event);
}

}  // namespace platform
