#include "platform/PixelWindow.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/Report.h"
#include "platform/VideoDriver.h"

namespace platform {

namespace {

// The keys this layer names, with SDL's scancode and the X keysym of each.
struct KeyName {
    int key;
    SDL_Scancode scancode;
    unsigned long keysym;
};
const KeyName kKeyNames[] = {
    {kKeyTab, SDL_SCANCODE_TAB, 0xFF09},        {kKeyEnter, SDL_SCANCODE_RETURN, 0xFF0D},
    {kKeyEnter, SDL_SCANCODE_KP_ENTER, 0xFF8D}, {kKeyEscape, SDL_SCANCODE_ESCAPE, 0xFF1B},
    {kKeySpace, SDL_SCANCODE_SPACE, 0x20},      {kKeyF7, SDL_SCANCODE_F7, 0xFFC4},
    {kKeyF8, SDL_SCANCODE_F8, 0xFFC5},
};

bool IsLetter(int key) {
    return key >= 'A' && key <= 'Z';
}

std::optional<KeyName> FindKey(int key) {
    if (IsLetter(key)) return KeyName{key, SDL_Scancode(SDL_SCANCODE_A + (key - 'A')), 0x61ul + (key - 'A')};
    for (const KeyName& name : kKeyNames) {
        if (name.key == key) return name;
    }
    return std::nullopt;
}

int KeyOfScancode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    for (const KeyName& name : kKeyNames) {
        if (name.scancode == scancode) return name.key;
    }
    return 0;
}

// The X server's keymap, read through libX11 loaded when needed (SDL keeps a key state only
// for keys pressed while one of its windows has the focus, so a key held when the program
// starts is unknown to it). Empty when there is no X display.
std::optional<bool> X11KeyHeld(unsigned long keysym) {
    using OpenFn = void* (*)(const char*);
    using CloseFn = int (*)(void*);
    using QueryFn = int (*)(void*, char[32]);
    using CodeFn = unsigned char (*)(void*, unsigned long);
    void* library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    const auto open = reinterpret_cast<OpenFn>(::dlsym(library, "XOpenDisplay"));
    const auto close = reinterpret_cast<CloseFn>(::dlsym(library, "XCloseDisplay"));
    const auto query = reinterpret_cast<QueryFn>(::dlsym(library, "XQueryKeymap"));
    const auto code = reinterpret_cast<CodeFn>(::dlsym(library, "XKeysymToKeycode"));
    std::optional<bool> held;
    void* display =
        open != nullptr && close != nullptr && query != nullptr && code != nullptr ? open(nullptr) : nullptr;
    if (display != nullptr) {
        char keys[32] = {};
        const unsigned keycode = code(display, keysym);
        held = keycode != 0 && query(display, keys) != 0 && ((keys[keycode / 8] >> (keycode % 8)) & 1) != 0;
        close(display);
    }
    ::dlclose(library);
    return held;
}

// One start of SDL's video on a driver with a screen, or on the driver asked for.
bool TryStartVideo(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (VideoDriverHasScreen(driver) || VideoDriverAskedFor(driver)) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    reason = std::string("video started only on SDL's ") + (driver != nullptr ? driver : "?") +
             " driver, which has no screen";
    return false;
}

// Starts SDL's video for one user (SDL_QuitSubSystem ends that use). SDL falls back by itself
// to its "offscreen" driver when the display's server does not answer: a busy X server now and
// then closes a new connection at once, most often one opened right after another was closed
// (as a program that asks for the keyboard and then opens its window does). A window made then
// has no screen and gets no events, so nobody could see or answer it: a driver without a screen
// is kept only when it was asked for. With a display named, a failed start is tried again for
// about a second and a half, unless no X server is there at all (nothing listens on the
// display's sockets), which asking again cannot change. False, with the reason, when video did
// not start so.
bool StartVideo(std::string* reason) {
    const int kPausesMs[] = {25, 50, 100, 200, 400, 800};
    const std::string display = NamedDisplay();
    std::string why;
    bool noServer = false;
    for (int attempt = 0;; ++attempt) {
        if (TryStartVideo(why)) return true;
        if (display.empty() || attempt == int(std::size(kPausesMs))) break;
        noServer = XDisplayHasNoServer(display);
        if (noServer) break;
        SleepMilliseconds(kPausesMs[attempt]);
    }
    if (reason != nullptr) {
        *reason = display.empty() ? "no display is named (DISPLAY, WAYLAND_DISPLAY): " + why
                  : noServer      ? "no X server listens on the display " + display
                                  : "the display " + display + " does not answer: " + why;
    }
    return false;
}

bool SdlKeyHeld(SDL_Scancode scancode) {
    if (!StartVideo(nullptr)) return false;
    SDL_PumpEvents();
    const bool held =
        VideoDriverHasScreen(SDL_GetCurrentVideoDriver()) && SDL_GetKeyboardState(nullptr)[scancode] != 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return held;
}

SDL_HitTestResult SDLCALL HitTest(SDL_Window*, const SDL_Point* point, void* data) {
    const auto* draggable = static_cast<const std::function<bool(int, int)>*>(data);
    return *draggable && (*draggable)(point->x, point->y) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

SDL_Window* AsWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

}  // namespace

bool HasDisplay(std::string* reason) {
    if (!StartVideo(reason)) return false;
    const bool screen = VideoDriverHasScreen(SDL_GetCurrentVideoDriver());
    if (!screen && reason != nullptr)
        *reason = std::string("video runs on SDL's ") + SDL_GetCurrentVideoDriver() +
                  " driver, which has no screen";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return screen;
}

bool IsKeyHeld(int virtualKey) {
    const std::optional<KeyName> name = FindKey(virtualKey);
    if (!name) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool x11 =
        (driver == nullptr || std::strcmp(driver, "x11") == 0) && std::getenv("DISPLAY") != nullptr;
    if (x11) {
        if (const std::optional<bool> held = X11KeyHeld(name->keysym)) return *held;
    }
    return SdlKeyHeld(name->scancode);
}

PixelWindow::~PixelWindow() {
    Close();
}

bool PixelWindow::Open(const std::string& title, int width, int height) {
    Close();
    m_strProblem.clear();
    std::string reason;
    if (!StartVideo(&reason)) {
        m_strProblem = reason;
        Reportf(ReportLevel::Warning, ReportChannel::Debug, "No window: %s\n", reason.c_str());
        return false;
    }
    m_bVideo = true;
    m_pWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (m_pWindow == nullptr) {
        m_strProblem = SDL_GetError();
        Reportf(ReportLevel::Warning, ReportChannel::Debug, "No window: %s\n", m_strProblem.c_str());
        Close();
        return false;
    }
    SDL_SetWindowHitTest(AsWindow(m_pWindow), &HitTest, &m_fnDraggable);
    return true;
}

void PixelWindow::Close() {
    if (m_pWindow != nullptr) SDL_DestroyWindow(AsWindow(m_pWindow));
    m_pWindow = nullptr;
    if (m_bVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_bVideo = false;
}

void PixelWindow::SetTitle(const std::string& title) {
    if (m_pWindow != nullptr) SDL_SetWindowTitle(AsWindow(m_pWindow), title.c_str());
}

void PixelWindow::SetSize(int width, int height) {
    if (m_pWindow != nullptr) SDL_SetWindowSize(AsWindow(m_pWindow), width, height);
}

void PixelWindow::Show() {
    if (m_pWindow != nullptr) SDL_ShowWindow(AsWindow(m_pWindow));
}

void PixelWindow::Hide() {
    if (m_pWindow != nullptr) SDL_HideWindow(AsWindow(m_pWindow));
}

void PixelWindow::Minimise() {
    if (m_pWindow != nullptr) SDL_MinimizeWindow(AsWindow(m_pWindow));
}

bool PixelWindow::SetOpacity(float opacity) {
    return m_pWindow != nullptr && SDL_SetWindowOpacity(AsWindow(m_pWindow), opacity) == 0;
}

void PixelWindow::SetDragTest(std::function<bool(int, int)> draggable) {
    m_fnDraggable = std::move(draggable);
}

bool PixelWindow::Present(const uint32_t* pixels, int width, int height) {
    SDL_Surface* surface = m_pWindow != nullptr ? SDL_GetWindowSurface(AsWindow(m_pWindow)) : nullptr;
    if (surface == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
    const int w = std::min(width, surface->w), h = std::min(height, surface->h);
    if (SDL_LockSurface(surface) != 0) return false;
    const int converted = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels, width * 4,
                                            surface->format->format, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    return converted == 0 && SDL_UpdateWindowSurface(AsWindow(m_pWindow)) == 0;
}

bool PixelWindow::ReadBack(std::vector<uint32_t>& pixels, int& width, int& height) const {
    SDL_Surface* surface = m_pWindow != nullptr ? SDL_GetWindowSurface(AsWindow(m_pWindow)) : nullptr;
    if (surface == nullptr || SDL_LockSurface(surface) != 0) return false;
    width = surface->w;
    height = surface->h;
    pixels.assign(size_t(width) * size_t(height), 0);
    const int converted =
        SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    SDL_UnlockSurface(surface);
    return converted == 0;
}

bool PixelWindow::WaitEvent(WindowEvent& event, int timeoutMs) {
    if (m_pWindow == nullptr) return false;
    if (PollEvent(event)) return true;
    // Waits for any event, then translates what is there (an event of no interest ends the
    // wait early, which only means one more turn for the caller).
    if (SDL_WaitEventTimeout(nullptr, timeoutMs) == 0) return false;
    return PollEvent(event);
}

bool PixelWindow::PollEvent(WindowEvent& event) {
    if (m_pWindow == nullptr) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        event = WindowEvent();
        switch (e.type) {
            case SDL_QUIT:
                event.kind = WindowEvent::Close;
                return true;
            case SDL_MOUSEMOTION:
                event.kind = WindowEvent::MouseMove;
                event.x = e.motion.x;
                event.y = e.motion.y;
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                event.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::MouseDown : WindowEvent::MouseUp;
                event.x = e.button.x;
                event.y = e.button.y;
                event.left = e.button.button == SDL_BUTTON_LEFT;
                return true;
            case SDL_KEYDOWN:
                event.kind = WindowEvent::KeyDown;
                event.key = KeyOfScancode(e.key.keysym.scancode);
                event.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                return true;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        event.kind = WindowEvent::Close;
                        return true;
                    case SDL_WINDOWEVENT_LEAVE:
                        event.kind = WindowEvent::MouseLeave;
                        return true;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        event.kind = WindowEvent::Minimised;
                        return true;
                    case SDL_WINDOWEVENT_RESTORED:
                        event.kind = WindowEvent::Restored;
                        return true;
                    case SDL_WINDOWEVENT_EXPOSED:
                        event.kind = WindowEvent::Exposed;
                        return true;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return false;
}

int PixelWindow::Ask(const std::string& caption, const std::string& text,
                     const std::vector<std::string>& buttons, int escape) const {
    // Without a screen a box would wait for nobody (and SDL might still find an X server).
    if (!HasDisplay() || buttons.empty()) return -1;
    std::vector<SDL_MessageBoxButtonData> data(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        data[i].buttonid = int(i);
        data[i].text = buttons[i].c_str();
        data[i].flags = 0;
        if (i == 0) data[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (int(i) == escape) data[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    SDL_MessageBoxData box;
    SDL_zero(box);
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = AsWindow(m_pWindow);
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = int(data.size());
    box.buttons = data.data();
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return -1;
    return chosen < 0 ? escape : chosen;
}

bool PixelWindow::OpenAddress(const std::string& address) {
    return SDL_OpenURL(address.c_str()) == 0;
}

}  // namespace platform
