#pragma once

// Top-level windows over SDL2, each driven by a window procedure: each
// window has a procedure that receives the messages of platform/WindowMessage.h, either sent
// (Send, creation, destruction) or taken from the message queue (MessagePump) and dispatched.
//
// SDL's video, event and joystick subsystems run while a VideoSession or a window lives. When no
// display can be had (no X server, SDL_VIDEODRIVER=dummy) SDL's dummy driver is used: windows
// then exist without a screen and everything else works the same.
//
// Geometry: a window's rectangle is its outer one, frame
// included, in screen coordinates; its client size is the area inside the frame. The style bits
// (platform::style) choose the frame: a popup has none, an overlapped window has a sizing frame
// and caption; the topmost extended bit keeps the window above others.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace platform {

class Window;
using WindowProcedure = intptr_t (*)(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

class VideoSession {
public:
    VideoSession();
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;

    bool IsStarted() const { return m_bStarted; }
    // True while SDL's video runs without a screen (its dummy or offscreen driver).
    static bool IsHeadless();

private:
    bool m_bStarted;
};

// The usable size of the first display; false when video is not running.
bool GetDesktopSize(int& width, int& height);
// Whether the primary and secondary mouse buttons are exchanged. SDL cannot read the desktop's
// setting, so it is the process's own (false unless set).
bool AreMouseButtonsSwapped();
void SetMouseButtonsSwapped(bool swapped);

class Window {
public:
    // A hidden window; its procedure receives wm::Create before this returns (the creation
    // parameter as lParam). Null when SDL cannot make the window. The window is a plain one:
    // OpenGL and its driver are loaded only for a window that is drawn with OpenGL (UseOpenGL).
    static Window* Create(std::string_view title, uint32_t style, uint32_t exStyle, int x, int y, int width,
                          int height, WindowProcedure procedure, void* createParam);
    // Closes the SDL window without sending anything.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The live window of an id (its own, or that of an SDL window it had before UseOpenGL);
    // null for an unknown or destroyed one.
    static Window* FromId(uint32_t id);
    // The id messages name a window by: the window's own for any id it has had, else `id`.
    static uint32_t StableId(uint32_t id);

    // The id the window was made with, which stays when its SDL window is made again.
    uint32_t GetId() const { return m_nId; }
    SDL_Window* GetSDLWindow() const { return m_pWindow; }
    // Makes the window one that OpenGL can draw into. SDL gives a window OpenGL only as it makes
    // it, so a plain window is made again (same title, place, size, frame and visibility; a new
    // SDL window, the same id here); false, the window unchanged, when that cannot be done.
    bool UseOpenGL();
    void SetUserData(void* data) { m_pUserData = data; }
    void* GetUserData() const { return m_pUserData; }

    // Calls the procedure at once; 0 for a destroyed window.
    intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Sends wm::Destroy, then closes the SDL window; the object stays (IsDestroyed) until deleted.
    void Destroy();
    bool IsDestroyed() const { return m_pWindow == nullptr; }

    void SetTitle(std::string_view utf8);
    std::string GetTitle() const;
    // The icon the desktop shows for the window: 0xAARRGGBB pixels, rows top to bottom (copied;
    // kept when the window is made again for OpenGL). False for an empty image or a destroyed
    // window.
    bool SetIcon(const uint32_t* pixels, unsigned width, unsigned height);

    bool GetRect(int& x, int& y, int& width, int& height) const;
    bool GetClientSize(int& width, int& height) const;
    // Moves and sizes the outer rectangle.
    bool SetRect(int x, int y, int width, int height);
    bool SetClientSize(int width, int height);
    // Client coordinates to screen coordinates.
    bool ClientToScreen(int& x, int& y) const;

    uint32_t GetStyle() const { return m_nStyle; }
    uint32_t GetExStyle() const { return m_nExStyle; }
    // Applies the frame and the topmost bit at once.
    void SetStyle(uint32_t style);
    void SetExStyle(uint32_t exStyle);

    // Full screen in the display mode closest to width x height (no change of mode when either
    // is 0), or back to a window. Where the display refuses the mode (or gives the window another
    // size), the window covers the display at the display's own size instead and `refused`, when
    // given, says why; true when the window is full screen (or windowed) as it now stands.
    bool SetFullScreen(bool fullScreen, int width, int height, std::string* refused = nullptr);

    void Show();
    void Hide();
    // Shows the window minimised.
    void Minimize();
    bool IsVisible() const;
    // Raises the window and gives it the keyboard focus.
    void Focus();

    // Shows a finished image of 0xAARRGGBB pixels, rows top to bottom, scaled into the client
    // area; false when the window has no surface to show it on.
    bool PresentImage(const uint32_t* pixels, unsigned width, unsigned height);
    // The same where only the given rectangles (pixels of the image) changed since the image the
    // window showed last: only they are copied and shown. The whole image is shown instead when
    // the window shows none of this size yet, or scales it.
    struct ImageRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    bool PresentImagePart(const uint32_t* pixels, unsigned width, unsigned height, const ImageRect* rects,
                          size_t count);

private:
    Window() = default;
    void ApplyFrame();

    // Takes the window out of the table of live windows, under every id it has had.
    void Unlist();

    SDL_Window* m_pWindow = nullptr;
    uint32_t m_nId = 0;
    uint32_t m_nSDLId = 0;  // the SDL window's own id, when it was made again
    uint32_t m_nStyle = 0;
    uint32_t m_nExStyle = 0;
    WindowProcedure m_pProcedure = nullptr;
    void* m_pUserData = nullptr;
    VideoSession m_video;
    // The size of the image shown last, copied pixel for pixel (0: none, or scaled).
    int m_nShownWidth = 0, m_nShownHeight = 0;
    const void* m_pShownSurface = nullptr;
    std::vector<uint32_t> m_Icon;
    unsigned m_nIconWidth = 0, m_nIconHeight = 0;
};

// The system cursor: shown or hidden over the program's windows, and moved to a client position
// of a window (the input state takes the new position at once).
void ShowSystemCursor(bool show);
bool WarpCursor(Window* window, int x, int y);

// What a procedure does with the messages it leaves alone: a close destroys the window, a
// composition result becomes character messages, everything else is ignored.
intptr_t DefaultWindowProcedure(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Where a window of width x height goes so that it covers no window of another game on the same
// display (windows of the game's classes, "Game" and "game.bin", the program's name as the build
// and as the launcher start it, that another process shows): the top left
// corner when there is none, else beside or below one of them or in another corner of the
// screen, else where it covers the least of them. Without an X display: the top left corner.
// False when nothing was looked at.
bool FindPlaceApart(int width, int height, int& x, int& y);

}  // namespace platform
