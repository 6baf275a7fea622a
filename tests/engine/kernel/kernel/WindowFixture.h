#pragma once

// The kernel started on a real game window (SDL, headless under the dummy video driver), with
// this platform's message queue: tests push SDL events, pump them through the window procedure
// and run the input step, then read the events the kernel posted.

// The SDL events a test pushes; not <SDL.h>, which brings in every processor intrinsic.
#include <SDL_events.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/event.h"
#include "kernel/input.h"
#include "kernel/window.h"
#include "platform/Window.h"

namespace kerneltest {

class WindowTest : public KernelTest {
protected:
    WindowTest() { ORVO_SetSysMessageSource(nullptr); }

    void StartWindow(bool console = true) {
        StartKernel(console);
        // The devices are wanted acquired from their creation; the first poll acquires them.
        Frame();
        TakeEvents();
    }

    uint32_t WindowId() const { return KernelGamePlatformWindow()->GetId(); }

    // Handles every pending event and message (a pump call reads one event, which may stand
    // for no message); the result of the last pump call.
    ORVO_EPumpSysMsgResult Pump() {
        ORVO_EPumpSysMsgResult result;
        do {
            result = ORVO_PumpSystemMessage();
        } while (result == E_PSMR_BUSY ||
                 (result != E_PSMR_QUIT && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)));
        return result;
    }
    // Pending messages, then one input step, 16 ms later than the last one.
    void Frame() {
        Pump();
        AdvanceMs(16);
        InputServiceRoutine();
    }

    std::vector<ORVO_UEvent> TakeEvents() {
        std::vector<ORVO_UEvent> events;
        for (;;) {
            const unsigned handle = ORVO_PeekEvent(0, 0);
            if (handle == ORVO_INVALID_INDEX_VALUE) break;
            events.push_back(*ORVO_GetEvent(handle, false));
            ORVO_RemoveEvent(handle);
            ORVO_ReleaseEventUnit(handle);
        }
        return events;
    }
    // The kinds of the events taken, leaving out frame and IME notices.
    static std::vector<uint16_t> Kinds(const std::vector<ORVO_UEvent>& events) {
        std::vector<uint16_t> kinds;
        for (const ORVO_UEvent& e : events)
            if (e.type != E_BE_IME && e.type != E_BE_FRAME) kinds.push_back(e.type);
        return kinds;
    }
    static std::vector<ORVO_UEvent> OfKind(const std::vector<ORVO_UEvent>& events, uint16_t kind) {
        std::vector<ORVO_UEvent> found;
        for (const ORVO_UEvent& e : events)
            if (e.type == kind) found.push_back(e);
        return found;
    }

    void PushKey(SDL_Scancode scancode, bool down) {
        SDL_Event event;
        SDL_zero(event);
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = WindowId();
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
    void PushText(const std::string& text) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId();
        std::strncpy(event.text.text, text.c_str(), sizeof(event.text.text) - 1);
        SDL_PushEvent(&event);
    }
    void PushEditing(const std::string& text) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_TEXTEDITING;
        event.edit.windowID = WindowId();
        std::strncpy(event.edit.text, text.c_str(), sizeof(event.edit.text) - 1);
        SDL_PushEvent(&event);
    }
    void PushMotion(int x, int y, int dx, int dy) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = WindowId();
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        SDL_PushEvent(&event);
    }
    void PushButton(uint8_t button, bool down, int x, int y) {
        SDL_Event event;
        SDL_zero(event);
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = WindowId();
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void PushWheel(int notches) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = WindowId();
        event.wheel.y = notches;
        SDL_PushEvent(&event);
    }
    void PushWindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
        SDL_Event event;
        SDL_zero(event);
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = WindowId();
        event.window.event = static_cast<Uint8>(id);
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }
};

}  // namespace kerneltest
