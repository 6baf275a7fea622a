/*
 * Gives the program message-driven windows on top of SDL. Create needs a running VideoSession,
 * makes a hidden SDL window, lists it by id and sends it wm::Create; Send then hands messages to
 * the window's procedure or to DefaultWindowProcedure, which posts follow-up messages through
 * MessagePump. Sessions are counted in the process hooks: the first starts SDL and the last quits
 * it. Destroying a window ends the SDL window but not the object, so methods test m_pWindow before
 * they touch SDL. PresentImage records what the window's surface holds, and PresentImagePart
 * relies on that record to redraw only rectangles.
 */
#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/InputMethod.h"
#include "platform/MessagePump.h"
#include "platform/ProcessHooks.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "platform/VideoDriver.h"

namespace platform {

namespace {

// Started and quit as one set: SDL counts the users of each subsystem, so both calls must name the
// same ones.
constexpr uint32_t kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK;

// Made on first use and kept in the process hooks. A window remade by UseOpenGL is listed under
// two ids, so the map can hold more entries than there are windows.
std::map<uint32_t, Window*>& LiveWindows() {
    detail::ProcessHooks& hooks = detail::Hooks();
    std::lock_guard<std::mutex> lock(hooks.windowMutex);
    if (hooks.liveWindows == nullptr) hooks.liveWindows = new std::map<uint32_t, Window*>;
    return *static_cast<std::map<uint32_t, Window*>*>(hooks.liveWindows);
}

int& VideoUsers() {
    return detail::Hooks().videoUsers;
}

// Called when no session is counted. The hints come before SDL_InitSubSystem so that they are in
// place when video starts.
bool StartVideo() {
    // Joysticks keep reporting while the window is in the background, as polled devices do.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
    // A window's surface is shown by the window system's own means (shared memory on X11). SDL
    // would otherwise show it through a 2D renderer on OpenGL, which loads the OpenGL driver
    // and starts its threads in a program that draws nothing with OpenGL.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(kSubsystems) == 0) {
        // A window still opens, but nobody sees it: the player is told.
        const std::string fallback = DescribeScreenlessFallback();
        // Running with no display named is just printed; a named display that does not answer is a
        // warning.
        if (!fallback.empty())
            Reportf(NamedDisplay().empty() ? ReportLevel::Print : ReportLevel::Warning, ReportChannel::Debug,
                    "platform: %s: windows run without a screen\n", fallback.c_str());
        return true;
    }
    // Copied now, because the second attempt may replace SDL's error text.
    const std::string reason = SDL_GetError();
    // No display: windows without a screen, so that a program still runs.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(kSubsystems) == 0) {
        WriteDebugOutput("platform: no display (" + reason + "), windows run without a screen\n");
        return true;
    }
    WriteDebugOutput(std::string("platform: video cannot start: ") + SDL_GetError() + "\n");
    return false;
}

// Popup wins over Caption: a style with both bits gets no frame.
bool HasFrame(uint32_t style) {
    return (style & style::Popup) == 0 && (style & style::Caption) != 0;
}

}  // namespace

// A failed start is not counted, so the next session tries again and this one's destructor leaves
// SDL alone.
VideoSession::VideoSession() : m_bStarted(false) {
    if (VideoUsers() == 0 && !StartVideo()) return;
    ++VideoUsers();
    m_bStarted = true;
}

VideoSession::~VideoSession() {
    if (!m_bStarted) return;
    if (--VideoUsers() > 0) return;
    // Both are reset while SDL is still running; the subsystems go last.
    MessagePump::Instance().Reset();
    InputMethod::Instance().Reset();
    SDL_QuitSubSystem(kSubsystems);
}

bool VideoSession::IsHeadless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // No driver at all, as before video is started, counts as headless too.
    return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

bool GetDesktopSize(int& width, int& height) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_Rect bounds;
    // The usable area leaves out panels and docks; the whole display serves when SDL cannot tell
    // it. Only display 0 is asked, and on failure the caller's variables keep their values.
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 && SDL_GetDisplayBounds(0, &bounds) != 0) return false;
    width = bounds.w;
    height = bounds.h;
    return true;
}

bool AreMouseButtonsSwapped() {
    return detail::Hooks().mouseButtonsSwapped;
}

void SetMouseButtonsSwapped(bool swapped) {
    detail::Hooks().mouseButtonsSwapped = swapped;
}

// ---------------------------------------------------------------------------------------------

Window* Window::Create(std::string_view title, uint32_t style, uint32_t exStyle, int x, int y, int width,
                       int height, WindowProcedure procedure, void* createParam) {
    Window* window = new Window;
    if (!window->m_video.IsStarted()) {
        delete window;
        return nullptr;
    }
    // SDL needs a zero-terminated title, which a string_view does not promise.
    const std::string text(title);
    // The window starts hidden even when the style has Visible, so that wm::Create is handled
    // before anything is seen. Show, or a later SetStyle with that bit, brings it up.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!HasFrame(style)) flags |= SDL_WINDOW_BORDERLESS;
    if (style & style::ThickFrame) flags |= SDL_WINDOW_RESIZABLE;
    if (exStyle & style::ExTopmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    const int w = width > 0 ? width : 1;
    const int h = height > 0 ? height : 1;
    window->m_pWindow = SDL_CreateWindow(text.c_str(), x, y, w, h, flags);
    if (window->m_pWindow == nullptr) {
        WriteDebugOutput(std::string("platform: cannot create a window: ") + SDL_GetError() + "\n");
        delete window;
        return nullptr;
    }
    // The two ids start equal. m_nId stays for the object's life, while m_nSDLId follows the SDL
    // window when UseOpenGL replaces it.
    window->m_nId = window->m_nSDLId = SDL_GetWindowID(window->m_pWindow);
    window->m_nStyle = style;
    window->m_nExStyle = exStyle;
    window->m_pProcedure = procedure;
    // Listed before wm::Create is sent, so that FromId already finds the window while its
    // procedure handles that message.
    LiveWindows()[window->m_nId] = window;
    InputMethod::KeepTextInput();
    // The procedure's answer is not looked at: the window is returned whatever it says.
    window->Send(wm::Create, 0, reinterpret_cast<intptr_t>(createParam));
    return window;
}

// Unlike Destroy, this sends no wm::Destroy; after Destroy there is nothing left to do.
Window::~Window() {
    if (m_pWindow == nullptr) return;
    Unlist();
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
}

// Before UseOpenGL both ids are the same and the second erase finds nothing.
void Window::Unlist() {
    LiveWindows().erase(m_nId);
    LiveWindows().erase(m_nSDLId);
}

Window* Window::FromId(uint32_t id) {
    auto found = LiveWindows().find(id);
    return found == LiveWindows().end() ? nullptr : found->second;
}

// Turns an SDL id into the one the window was first given: if window 3 is remade for OpenGL as 4,
// both 3 and 4 give 3. An id that is not listed comes back unchanged.
uint32_t Window::StableId(uint32_t id) {
    const Window* window = FromId(id);
    return window != nullptr ? window->m_nId : id;
}

// Puts a second SDL window, made with the OpenGL flag, in the place of the first. The Window
// object and m_nId stay the same, so pointers and ids held elsewhere remain good. The old SDL
// window is destroyed only once the new one exists; on failure it stays in use.
bool Window::UseOpenGL() {
    if (m_pWindow == nullptr) return false;
    const Uint32 flags = SDL_GetWindowFlags(m_pWindow);
    if (flags & SDL_WINDOW_OPENGL) return true;
    constexpr Uint32 kKept = SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALWAYS_ON_TOP |
                             SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED;
    // Hidden has to be asked for, since SDL_CreateWindow shows a window by default.
    const Uint32 made = (flags & kKept) | ((flags & SDL_WINDOW_SHOWN) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_pWindow, &x, &y);
    SDL_GetWindowSize(m_pWindow, &w, &h);
    SDL_Window* window =
        SDL_CreateWindow(SDL_GetWindowTitle(m_pWindow), x, y, w, h, made | SDL_WINDOW_OPENGL);
    if (window == nullptr) {
        WriteDebugOutput(std::string("platform: the window cannot be made for OpenGL: ") + SDL_GetError() +
                         "\n");
        return false;
    }
    // Read before the old window goes, because the focus is lost with it.
    const bool focused = SDL_GetKeyboardFocus() == m_pWindow;
    if (m_nSDLId != m_nId) LiveWindows().erase(m_nSDLId);
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = window;
    m_nSDLId = SDL_GetWindowID(window);
    // Added beside the entry under m_nId, which stays: events carry the new id, while the program
    // may still hold the first.
    LiveWindows()[m_nSDLId] = this;
    // SetIcon assigns to m_Icon, and a vector must not be assigned from a range of its own
    // elements, hence the temporary copy. It lives until the call returns.
    if (!m_Icon.empty()) SetIcon(std::vector<uint32_t>(m_Icon).data(), m_nIconWidth, m_nIconHeight);
    if (focused) SDL_RaiseWindow(window);
    return true;
}

// The pixels are kept in m_Icon for two uses: the surface below points into them instead of
// copying, and UseOpenGL sets the icon again from them.
bool Window::SetIcon(const uint32_t* pixels, unsigned width, unsigned height) {
    if (m_pWindow == nullptr || pixels == nullptr || width == 0 || height == 0) return false;
    // Widened before multiplying, so that the count is not cut to 32 bits.
    m_Icon.assign(pixels, pixels + size_t(width) * height);
    m_nIconWidth = width;
    m_nIconHeight = height;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(m_Icon.data(), int(width), int(height), 32,
                                                              int(width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    SDL_SetWindowIcon(m_pWindow, surface);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(surface);
    return true;
}

// A destroyed window answers 0 and its procedure is no longer called.
intptr_t Window::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (m_pWindow == nullptr) return 0;
    if (m_pProcedure == nullptr) return DefaultWindowProcedure(this, message, wParam, lParam);
    return m_pProcedure(this, message, wParam, lParam);
}

void Window::Destroy() {
    if (m_pWindow == nullptr) return;
    // Sent while the window still exists and is listed, so the procedure can use it a last time.
    Send(wm::Destroy);
    // Tested again because the procedure may have ended the SDL window while handling the message.
    if (m_pWindow == nullptr) return;
    Unlist();
    SDL_DestroyWindow(m_pWindow);
    m_pWindow = nullptr;
}

void Window::SetTitle(std::string_view utf8) {
    if (m_pWindow == nullptr) return;
    const std::string text(utf8);
    SDL_SetWindowTitle(m_pWindow, text.c_str());
}

std::string Window::GetTitle() const {
    return m_pWindow != nullptr ? std::string(SDL_GetWindowTitle(m_pWindow)) : std::string();
}

// Gives the outer rectangle, while SDL's position and size are those of the client area. A client
// area of 800 x 600 at (100, 130) with borders of 5 left, right and below and 30 above gives 810 x
// 635 at (95, 100).
bool Window::GetRect(int& x, int& y, int& width, int& height) const {
    if (m_pWindow == nullptr) return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    // With borders unknown, the outer rectangle equals the client area.
    if (SDL_GetWindowBordersSize(m_pWindow, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    SDL_GetWindowPosition(m_pWindow, &cx, &cy);
    SDL_GetWindowSize(m_pWindow, &cw, &ch);
    x = cx - left;
    y = cy - top;
    width = cw + left + right;
    height = ch + top + bottom;
    return true;
}

bool Window::GetClientSize(int& width, int& height) const {
    if (m_pWindow == nullptr) return false;
    SDL_GetWindowSize(m_pWindow, &width, &height);
    return true;
}

// The reverse of GetRect: 810 x 635 at (95, 100) with the same borders puts an 800 x 600 client
// area at (100, 130).
bool Window::SetRect(int x, int y, int width, int height) {
    if (m_pWindow == nullptr) return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(m_pWindow, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    const int cw = width - left - right;
    const int ch = height - top - bottom;
    SDL_SetWindowPosition(m_pWindow, x + left, y + top);
    // A rectangle smaller than its borders still leaves a client area of one pixel.
    SDL_SetWindowSize(m_pWindow, cw > 0 ? cw : 1, ch > 0 ? ch : 1);
    return true;
}

// Refuses a size that is not positive, where SetRect would raise it to 1.
bool Window::SetClientSize(int width, int height) {
    if (m_pWindow == nullptr || width <= 0 || height <= 0) return false;
    SDL_SetWindowSize(m_pWindow, width, height);
    return true;
}

bool Window::ClientToScreen(int& x, int& y) const {
    if (m_pWindow == nullptr) return false;
    int cx = 0, cy = 0;
    SDL_GetWindowPosition(m_pWindow, &cx, &cy);
    // Moves the caller's point in place; on failure it is left as it was.
    x += cx;
    y += cy;
    return true;
}

void Window::SetStyle(uint32_t style) {
    m_nStyle = style;
    ApplyFrame();
}

void Window::SetExStyle(uint32_t exStyle) {
    m_nExStyle = exStyle;
    ApplyFrame();
}

// Brings the SDL window in line with the stored styles. A set Visible bit shows the window, but a
// cleared one does not hide it: that is Hide's work.
void Window::ApplyFrame() {
    if (m_pWindow == nullptr) return;
    SDL_SetWindowBordered(m_pWindow, HasFrame(m_nStyle) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(m_pWindow, (m_nStyle & style::ThickFrame) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(m_pWindow, (m_nExStyle & style::ExTopmost) ? SDL_TRUE : SDL_FALSE);
    if (m_nStyle & style::Visible) SDL_ShowWindow(m_pWindow);
}

// True means that the window covers the display, not that it got the size asked for. When that was
// refused, the reason goes to *refused, which is otherwise left untouched, so a caller should pass
// an empty string. A width or height of 0 or less skips the choice of a mode.
bool Window::SetFullScreen(bool fullScreen, int width, int height, std::string* refused) {
    if (m_pWindow == nullptr) return false;
    if (!fullScreen) return SDL_SetWindowFullscreen(m_pWindow, 0) == 0;
    const std::string asked = std::to_string(width) + " x " + std::to_string(height);
    std::string why;
    if (width > 0 && height > 0) {
        // SDL takes the closest mode at least as large, or none: a mode of another size is a
        // refusal as well, seen here, since the window's size follows the mode only later.
        SDL_DisplayMode mode;
        SDL_zero(mode);
        mode.w = width;
        mode.h = height;
        SDL_DisplayMode closest;
        if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(m_pWindow), &mode, &closest) == nullptr) {
            why = "the display has no mode of " + asked;
        } else if (closest.w != width || closest.h != height) {
            why = "the display's closest mode to " + asked + " is " + std::to_string(closest.w) + " x " +
                  std::to_string(closest.h);
        } else {
            // Set before the switch below, since SDL goes full screen in the mode the window has
            // been given.
            SDL_SetWindowDisplayMode(m_pWindow, &closest);
            SDL_SetWindowSize(m_pWindow, width, height);
        }
    }
    // Skipped when the mode was already refused, so that the first reason is the one reported.
    if (why.empty() && SDL_SetWindowFullscreen(m_pWindow, SDL_WINDOW_FULLSCREEN) != 0) why = SDL_GetError();
    if (why.empty()) return true;
    // After a refusal the window covers the desktop at its present resolution. With 640 x 480
    // asked, the text may read "the display's closest mode to 640 x 480 is 800 x 600; full screen
    // at the display's own 1920 x 1080".
    const bool covered = SDL_SetWindowFullscreen(m_pWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    SDL_DisplayMode desktop;
    if (covered && SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(m_pWindow), &desktop) == 0)
        why += "; full screen at the display's own " + std::to_string(desktop.w) + " x " +
               std::to_string(desktop.h);
    if (refused != nullptr) *refused = why;
    return covered;
}

void Window::Show() {
    if (m_pWindow == nullptr) return;
    SDL_ShowWindow(m_pWindow);
    m_nStyle |= style::Visible;
}

void Window::Hide() {
    if (m_pWindow == nullptr) return;
    SDL_HideWindow(m_pWindow);
    // Without this, the next SetStyle or SetExStyle that keeps the other bits would show the
    // window again through ApplyFrame.
    m_nStyle &= ~style::Visible;
}

void Window::Minimize() {
    if (m_pWindow != nullptr) SDL_MinimizeWindow(m_pWindow);
}

// Asks SDL instead of the Visible bit, which holds only what the program last set.
bool Window::IsVisible() const {
    return m_pWindow != nullptr && (SDL_GetWindowFlags(m_pWindow) & SDL_WINDOW_SHOWN) != 0;
}

void Window::Focus() {
    if (m_pWindow == nullptr) return;
    SDL_RaiseWindow(m_pWindow);
}

namespace {

// Copies rows of 0xAARRGGBB pixels into a surface of the same layout, opaque: a frame replaces
// what the window showed, whatever alpha its pixels carry.
void CopyOpaque(const uint32_t* pixels, int width, int height, SDL_Surface* target) {
    // The pitch counts bytes and may be larger than the row's pixels, so rows advance as bytes and
    // are written as 32-bit pixels.
    auto* row = static_cast<uint8_t*>(target->pixels);
    for (int y = 0; y < height; ++y, row += target->pitch) {
        const uint32_t* in = pixels + size_t(y) * size_t(width);
        uint32_t* out = reinterpret_cast<uint32_t*>(row);
        for (int x = 0; x < width; ++x) out[x] = in[x] | 0xFF000000u;
    }
}

// The same, scaled to the surface's size: each surface pixel takes the frame's pixel under its
// centre. A row that shows the same frame row as the one above is copied from it.
void ScaleOpaque(const uint32_t* pixels, int width, int height, SDL_Surface* target) {
    const int w = target->w;
    std::vector<uint32_t> columns(static_cast<size_t>(w));
    // The frame column for each surface column is worked out once for all rows. Shrinking 4
    // columns to 2 takes columns 1 and 3; stretching 2 to 4 takes 0, 0, 1, 1. As 2x + 1 is less
    // than 2w, the result stays below width.
    for (int x = 0; x < w; ++x)
        columns[size_t(x)] = uint32_t((int64_t(2 * x + 1) * width) / (int64_t(2) * w));
    const uint32_t* column = columns.data();
    auto* row = static_cast<uint8_t*>(target->pixels);
    // No frame row is -1, so the first surface row is always built and never copied from above.
    int shown = -1;
    for (int y = 0; y < target->h; ++y, row += target->pitch) {
        const int sy = int((int64_t(2 * y + 1) * height) / (int64_t(2) * target->h));
        uint32_t* out = reinterpret_cast<uint32_t*>(row);
        if (sy == shown) {
            std::memcpy(out, row - target->pitch, size_t(w) * 4);
            continue;
        }
        const uint32_t* in = pixels + size_t(sy) * size_t(width);
        for (int x = 0; x < w; ++x) out[x] = in[column[x]] | 0xFF000000u;
        shown = sy;
    }
}

// The alpha mask is not compared: a surface without alpha has the same colour layout, and the
// opaque copies set those bits to 0xFF anyway.
bool IsArgbLayout(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u &&
           format->Bmask == 0x000000FFu;
}

}  // namespace

// Takes one of three ways. An ARGB surface is written directly, scaled if needed; another layout
// at the same size goes through SDL_ConvertPixels; another layout at another size is left to
// SDL_BlitScaled.
bool Window::PresentImage(const uint32_t* pixels, unsigned width, unsigned height) {
    if (m_pWindow == nullptr || pixels == nullptr || width == 0 || height == 0) return false;
    // Asked for on each call, because SDL makes a new surface when the window's size changes and
    // the old pointer is then no longer valid.
    SDL_Surface* target = SDL_GetWindowSurface(m_pWindow);
    if (target == nullptr) return false;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // The frame is copied, never blended: SDL would blend an image with alpha onto what the
    // window showed before (costly, and a translucent pixel would mix with the last frame).
    const bool sameSize = w == target->w && h == target->h;
    if (sameSize || IsArgbLayout(target->format)) {
        if (SDL_LockSurface(target) != 0) return false;
        bool copied = true;
        if (!IsArgbLayout(target->format))
            copied = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels, w * 4, target->format->format,
                                       target->pixels, target->pitch) == 0;
        else if (sameSize)
            CopyOpaque(pixels, w, h, target);
        else
            ScaleOpaque(pixels, w, h, target);
        SDL_UnlockSurface(target);
        const bool shown = copied && SDL_UpdateWindowSurface(m_pWindow) == 0;
        // Only a frame shown pixel for pixel is remembered. The zeros after a scaled or failed one
        // match no image, so PresentImagePart then draws the whole image.
        m_nShownWidth = shown && sameSize ? w : 0;
        m_nShownHeight = shown && sameSize ? h : 0;
        m_pShownSurface = target;
        return shown;
    }
    // Cleared before any step can fail, so an early return leaves no stale size behind.
    m_nShownWidth = m_nShownHeight = 0;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
    if (image == nullptr) return false;
    // A surface with alpha blends by default; this mode makes the blit overwrite instead.
    const bool shown = SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE) == 0 &&
                       SDL_BlitScaled(image, nullptr, target, nullptr) == 0 &&
                       SDL_UpdateWindowSurface(m_pWindow) == 0;
    SDL_FreeSurface(image);
    return shown;
}

// The pixels are those of the whole image and the rectangles mark what changed in it. Parts are
// enough only while the surface still holds the last image unscaled; otherwise PresentImage draws
// everything.
bool Window::PresentImagePart(const uint32_t* pixels, unsigned width, unsigned height, const ImageRect* rects,
                              size_t count) {
    if (m_pWindow == nullptr || pixels == nullptr || width == 0 || height == 0) return false;
    SDL_Surface* target = SDL_GetWindowSurface(m_pWindow);
    if (target == nullptr) return false;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // A surface made again (the window changed size) holds nothing of the last image.
    if (w != target->w || h != target->h || w != m_nShownWidth || h != m_nShownHeight ||
        target != m_pShownSurface || !IsArgbLayout(target->format) || rects == nullptr || count == 0)
        return PresentImage(pixels, width, height);
    std::vector<SDL_Rect> parts;
    parts.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Cuts each rectangle to the image: {-5, 10, 20, 20} in a 100 x 25 image becomes x 0 to 15
        // and y 10 to 25. One with nothing left is dropped, so the copy loops need no checks.
        const int x0 = std::max(0, rects[i].x), y0 = std::max(0, rects[i].y);
        const int x1 = std::min(w, rects[i].x + rects[i].w), y1 = std::min(h, rects[i].y + rects[i].h);
        if (x0 < x1 && y0 < y1) parts.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
    // Nothing inside the image changed, so the window already shows it.
    if (parts.empty()) return true;
    if (SDL_LockSurface(target) != 0) return false;
    for (const SDL_Rect& part : parts) {
        auto* row = static_cast<uint8_t*>(target->pixels) + size_t(part.y) * size_t(target->pitch);
        for (int y = part.y; y < part.y + part.h; ++y, row += target->pitch) {
            const uint32_t* in = pixels + size_t(y) * size_t(w) + size_t(part.x);
            uint32_t* out = reinterpret_cast<uint32_t*>(row) + part.x;
            for (int x = 0; x < part.w; ++x) out[x] = in[x] | 0xFF000000u;
        }
    }
    SDL_UnlockSurface(target);
    if (SDL_UpdateWindowSurfaceRects(m_pWindow, parts.data(), int(parts.size())) == 0) return true;
    // The surface is already changed but may not have reached the screen; forgetting its size
    // makes the next call present the whole image.
    m_nShownWidth = m_nShownHeight = 0;
    return false;
}

void ShowSystemCursor(bool show) {
    // Does nothing until video is started.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool WarpCursor(Window* window, int x, int y) {
    if (window == nullptr || window->IsDestroyed()) return false;
    SDL_WarpMouseInWindow(window->GetSDLWindow(), x, y);
    // The shared input state is set here at once, so code that reads the cursor next sees the new
    // place without waiting for SDL's motion event.
    InputState& input = Input();
    input.cursorX = x;
    input.cursorY = y;
    input.cursorWindow = window->GetId();
    return true;
}

// ---------------------------------------------------------------------------------------------

intptr_t DefaultWindowProcedure(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (window == nullptr) return 0;
    MessagePump& pump = MessagePump::Instance();
    switch (message) {
        // A procedure that wants to keep its window open must handle wm::Close itself and not pass
        // it on.
        case wm::Close:
            window->Destroy();
            return 0;
        case wm::ImeComposition:
            // A result nobody took becomes one input-method character per character.
            if (static_cast<uint32_t>(lParam) & ime::ResultString) {
                const std::u16string& result = InputMethod::Instance().GetResult();
                // DecodeUtf16 moves pos forward, which is what ends this loop; a surrogate pair
                // becomes one message with the whole character.
                for (size_t pos = 0; pos < result.size();)
                    pump.Post(WindowMessage{window->GetId(), wm::ImeChar, DecodeUtf16(result, pos), 1});
            }
            return 0;
        case wm::ImeChar: {
            // And each of those becomes the bytes of its character in the window's code page,
            // UTF-8, as character messages.
            std::string bytes;
            AppendUtf8(bytes, static_cast<char32_t>(wParam));
            // U+00E9 becomes two wm::Char messages, 0xC3 and then 0xA9; the receiver has to join
            // the bytes in the order they were posted.
            for (unsigned char byte : bytes) pump.Post(WindowMessage{window->GetId(), wm::Char, byte, 1});
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace platform
