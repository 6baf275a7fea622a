// The place of a new game window on an X display beside the windows of other games. libX11 is
// loaded when needed, as the key state's reader does: the program does not link it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Window.h"

// X's window id, apart from the platform's Window class.
using XWindow = ::Window;

namespace platform {

namespace {

struct Rect {
    int x, y, w, h;
};

// The X functions used here, from the library loaded at run time.
struct X11 {
    void* library = nullptr;
    Display* (*open)(const char*) = nullptr;
    int (*close)(Display*) = nullptr;
    Status (*tree)(Display*, XWindow, XWindow*, XWindow*, XWindow**, unsigned*) = nullptr;
    Status (*classHint)(Display*, XWindow, XClassHint*) = nullptr;
    Status (*attributes)(Display*, XWindow, XWindowAttributes*) = nullptr;
    int (*property)(Display*, XWindow, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                    unsigned long*, unsigned char**) = nullptr;
    Atom (*atom)(Display*, const char*, Bool) = nullptr;
    int (*free)(void*) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;

    bool Load() {
        library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        open = reinterpret_cast<decltype(open)>(::dlsym(library, "XOpenDisplay"));
        close = reinterpret_cast<decltype(close)>(::dlsym(library, "XCloseDisplay"));
        tree = reinterpret_cast<decltype(tree)>(::dlsym(library, "XQueryTree"));
        classHint = reinterpret_cast<decltype(classHint)>(::dlsym(library, "XGetClassHint"));
        attributes = reinterpret_cast<decltype(attributes)>(::dlsym(library, "XGetWindowAttributes"));
        property = reinterpret_cast<decltype(property)>(::dlsym(library, "XGetWindowProperty"));
        atom = reinterpret_cast<decltype(atom)>(::dlsym(library, "XInternAtom"));
        free = reinterpret_cast<decltype(free)>(::dlsym(library, "XFree"));
        setErrorHandler = reinterpret_cast<decltype(setErrorHandler)>(::dlsym(library, "XSetErrorHandler"));
        sync = reinterpret_cast<decltype(sync)>(::dlsym(library, "XSync"));
        return open && close && tree && classHint && attributes && property && atom && free &&
               setErrorHandler && sync;
    }
    ~X11() {
        if (library != nullptr) ::dlclose(library);
    }
};

// Another program's window may go between the listing of the windows and the questions about
// it (a game that ends as this one starts): X answers those with an error, which libX11's own
// handler would end this process for. While the windows are looked at, errors on the looking
// connection are ignored (the window is passed over); any other connection's go to the handler
// that was there before, which is put back afterwards.
class CIgnoredErrors {
public:
    CIgnoredErrors(X11& x, Display* display) : m_X(x) {
        s_pDisplay = display;
        s_pPrevious = m_X.setErrorHandler(&Ignore);
    }
    ~CIgnoredErrors() {
        m_X.sync(s_pDisplay, False);
        m_X.setErrorHandler(s_pPrevious);
        s_pDisplay = nullptr;
        s_pPrevious = nullptr;
    }
    CIgnoredErrors(const CIgnoredErrors&) = delete;
    CIgnoredErrors& operator=(const CIgnoredErrors&) = delete;

private:
    static int Ignore(Display* display, XErrorEvent* error) {
        if (display == s_pDisplay || s_pPrevious == nullptr) return 0;
        return s_pPrevious(display, error);
    }
    X11& m_X;
    static inline Display* s_pDisplay = nullptr;
    static inline XErrorHandler s_pPrevious = nullptr;
};

// The game's windows carry the program's file name as their class: "Game" as the build names
// it, "game.bin" as the launcher starts it.
bool IsGameClass(X11& x, Display* display, XWindow window) {
    XClassHint hint{};
    if (x.classHint(display, window, &hint) == 0) return false;
    const bool game = hint.res_class != nullptr && (std::strcmp(hint.res_class, "Game") == 0 ||
                                                    std::strcmp(hint.res_class, "game.bin") == 0);
    if (hint.res_name != nullptr) x.free(hint.res_name);
    if (hint.res_class != nullptr) x.free(hint.res_class);
    return game;
}

long OwnerPid(X11& x, Display* display, XWindow window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    const Atom wanted = x.atom(display, "_NET_WM_PID", True);
    if (wanted != None &&
        x.property(display, window, wanted, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                   &data) == Success &&
        data != nullptr && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr) x.free(data);
    return pid;
}

// The windows other games show on the display.
std::vector<Rect> OtherGames(X11& x, Display* display, int& screenW, int& screenH) {
    std::vector<Rect> found;
    const XWindow root = DefaultRootWindow(display);
    XWindowAttributes rootAttributes{};
    if (x.attributes(display, root, &rootAttributes) == 0) return found;
    screenW = rootAttributes.width;
    screenH = rootAttributes.height;
    XWindow rootOut = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (x.tree(display, root, &rootOut, &parent, &children, &count) == 0) return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (x.attributes(display, children[i], &a) == 0 || a.map_state != IsViewable) continue;
        if (!IsGameClass(x, display, children[i]) || OwnerPid(x, display, children[i]) == long(::getpid()))
            continue;
        found.push_back({a.x, a.y, a.width, a.height});
    }
    if (children != nullptr) x.free(children);
    return found;
}

int Overlap(const Rect& a, const Rect& b) {
    const int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The first place on the screen that covers no other game's window, trying the top left corner,
// beside each window, below it, then the screen's other corners; where none is free, the one
// that covers the least of them.
Rect Choose(const std::vector<Rect>& others, int width, int height, int screenW, int screenH) {
    const int right = std::max(0, screenW - width), bottom = std::max(0, screenH - height);
    std::vector<Rect> tries = {{0, 0, width, height}};
    for (const Rect& o : others) {
        tries.push_back({o.x + o.w, o.y, width, height});
        tries.push_back({o.x, o.y + o.h, width, height});
    }
    for (const Rect& corner :
         {Rect{right, 0, width, height}, Rect{0, bottom, width, height}, Rect{right, bottom, width, height}})
        tries.push_back(corner);
    Rect best = tries.front();
    long bestCovered = -1;
    for (const Rect& r : tries) {
        if (r.x < 0 || r.y < 0 || r.x + r.w > std::max(screenW, width) ||
            r.y + r.h > std::max(screenH, height))
            continue;
        long covered = 0;
        for (const Rect& o : others) covered += Overlap(r, o);
        if (covered == 0) return r;
        if (bestCovered < 0 || covered < bestCovered) {
            best = r;
            bestCovered = covered;
        }
    }
    return best;
}

}  // namespace

bool FindPlaceApart(int width, int height, int& x, int& y) {
    x = 0;
    y = 0;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((driver != nullptr && std::strcmp(driver, "x11") != 0) || std::getenv("DISPLAY") == nullptr)
        return false;
    X11 x11;
    if (!x11.Load()) return false;
    Display* display = x11.open(nullptr);
    if (display == nullptr) return false;
    int screenW = width, screenH = height;
    std::vector<Rect> others;
    {
        CIgnoredErrors ignored(x11, display);
        others = OtherGames(x11, display, screenW, screenH);
    }
    x11.close(display);
    if (others.empty()) return true;
    const Rect place = Choose(others, width, height, screenW, screenH);
    x = place.x;
    y = place.y;
    return true;
}

}  // namespace platform
