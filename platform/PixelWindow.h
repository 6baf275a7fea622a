#pragma once

// A window that shows a picture the program paints itself, pixel by pixel, and reports the
// mouse and keys it receives: the launcher's updater window, which needs no graphics card.
// Beside it the few display services such a window needs: whether there is a screen at all,
// message boxes with buttons, opening an address in the browser, and the keyboard's state.
//
// Everything here runs on the thread that runs the window (the program's main thread). With
// SDL's "dummy" or "offscreen" video driver asked for (SDL_VIDEODRIVER) a window still opens
// and keeps its pixels (tests read them back), but there is no screen and nobody to see it.
// The one rule for a missing window: a driver without a screen that was not asked for is no
// display. SDL falls back to one by itself when the display's server does not answer at once;
// such a start is tried again for about a second and a half (not when no X server listens on
// the display at all), then the window does not open and HasDisplay says false, so that nothing
// waits for a user on a window nobody sees.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// True when a window would be seen: video starts and its driver has a screen. Otherwise
// *reason (when given) says why not ("no X server listens on the display :37").
bool HasDisplay(std::string* reason = nullptr);

// Key codes of the keys a window reports and IsKeyHeld answers for: the classic
// virtual-key numbers ('A' to 'Z' are the letters).
enum VirtualKey : int {
    kKeyTab = 0x09,
    kKeyEnter = 0x0D,
    kKeyEscape = 0x1B,
    kKeySpace = 0x20,
    kKeyF7 = 0x76,
    kKeyF8 = 0x77,
};

// Whether a key is held down right now, on the whole display (not only in a window of ours):
// the X server's keymap when the display is X11, else what SDL knows. False without a display.
bool IsKeyHeld(int virtualKey);

struct WindowEvent {
    enum Kind { Close, MouseMove, MouseDown, MouseUp, MouseLeave, KeyDown, Minimised, Restored, Exposed };
    Kind kind = Exposed;
    int x = 0, y = 0;   // mouse events: client coordinates
    bool left = false;  // mouse buttons: the left one
    int key = 0;        // KeyDown: a VirtualKey or 'A' to 'Z'; 0 for others
    bool alt = false;   // KeyDown: Alt was held
};

class PixelWindow {
public:
    PixelWindow() = default;
    ~PixelWindow();
    PixelWindow(const PixelWindow&) = delete;
    PixelWindow& operator=(const PixelWindow&) = delete;

    // A borderless window of the client size, centred on the screen, hidden until Show. False
    // (with the reason reported, and kept for GetProblem) when video cannot start on a screen
    // (above) or the window cannot be made.
    bool Open(const std::string& title, int width, int height);
    // Why the last Open failed, in words.
    const std::string& GetProblem() const { return m_strProblem; }
    void Close();
    bool IsOpen() const { return m_pWindow != nullptr; }

    void SetTitle(const std::string& title);
    void SetSize(int width, int height);
    void Show();
    void Hide();
    void Minimise();
    // 0 (invisible) to 1; false where the display cannot blend windows.
    bool SetOpacity(float opacity);
    // Points for which `draggable` says true move the window when dragged, as a caption does.
    void SetDragTest(std::function<bool(int x, int y)> draggable);

    // Shows `pixels` (0xAARRGGBB, `width` per row, `height` rows) from the top left corner.
    bool Present(const uint32_t* pixels, int width, int height);
    // What the window shows now, in the same form.
    bool ReadBack(std::vector<uint32_t>& pixels, int& width, int& height) const;

    // The next event, without waiting; false when there is none.
    bool PollEvent(WindowEvent& event);
    // The next event, waiting up to `timeoutMs` (real time) for one; false when none came.
    bool WaitEvent(WindowEvent& event, int timeoutMs);

    // A modal message box over this window (or over the screen when the window is not open)
    // with the buttons in order; the index of the one chosen, `escape` when the box was
    // closed, -1 when no box can be shown (no display).
    int Ask(const std::string& caption, const std::string& text, const std::vector<std::string>& buttons,
            int escape) const;

    // Opens an address with the user's browser; false when it could not be handed on.
    static bool OpenAddress(const std::string& address);

private:
    void* m_pWindow = nullptr;  // SDL_Window
    bool m_bVideo = false;
    std::function<bool(int, int)> m_fnDraggable;
    std::string m_strProblem;
};

}  // namespace platform
