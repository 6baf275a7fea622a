/*
 * Connects render windows to native windows and supplies a window system that lives in memory. A
 * render window either adopts a handle from its host or asks the current window system to create
 * one, passing itself as the creation parameter. The window procedure stores that pointer as the
 * native window's user data and uses it to route later messages back to the render window. Closing
 * runs the other way: the native window goes first, then the render system that holds the render
 * window is told to destroy it by name. Memory windows stay allocated after being destroyed,
 * linked in one process-wide list.
 */
#include "Render/OrvoRenderWindow.h"

#include <algorithm>

#include "Render/OrvoRenderSystem.h"

namespace {

constexpr unsigned int kFullScreenStyle =
    ORVO_WS_POPUP | ORVO_WS_VISIBLE | ORVO_WS_CLIPSIBLINGS | ORVO_WS_CLIPCHILDREN;  // 0x96000000
// There is no sizing-frame bit here, so the memory system adds 3 pixels left, right and bottom and
// 22 on top.
constexpr unsigned int kWindowedStyle = ORVO_WS_VISIBLE | ORVO_WS_CLIPSIBLINGS | ORVO_WS_CLIPCHILDREN |
                                        ORVO_WS_CAPTION | ORVO_WS_SYSMENU |
                                        ORVO_WS_MINIMIZEBOX;  // 0x16CA0000
// Caption, system menu and sizing frame.
constexpr unsigned int kFrameMask = 0xFF33FFFFu;
constexpr int kMinTrackSize = 100;

// A function-local static is built on first use, so it is ready even when a window is made during
// static initialization.
OrvoMemoryWindowSystem& DefaultWindowSystem() {
    static OrvoMemoryWindowSystem system;
    return system;
}
// Null stands for the in-memory default, so passing null to SetCurrent brings the default back.
OrvoWindowSystem* g_pWindowSystem = nullptr;

// The render system that has to forget a closed window: the current one, or, when the window
// is not the current system's (a second system, or none registered), the one that holds it.
OrvoRenderSystem* CurrentRenderSystem(const OrvoRenderWindow* window) {
    // The pointers are compared as well as the names, because another system may hold a different
    // window under the same name.
    OrvoRenderSystem* current = OrvoRenderSystem::GetCurrent();
    if (current && current->GetRenderWindow(window->GetName()) == window) return current;
    return OrvoRenderSystem::FindOwner(window);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

OrvoNativeWindow::~OrvoNativeWindow() = default;
OrvoWindowSystem::~OrvoWindowSystem() = default;

OrvoWindowSystem* OrvoWindowSystem::GetCurrent() {
    return g_pWindowSystem ? g_pWindowSystem : &DefaultWindowSystem();
}

void OrvoWindowSystem::SetCurrent(OrvoWindowSystem* system) {
    g_pWindowSystem = system;
}

// A window of the in-memory system.
class OrvoMemoryWindow : public OrvoNativeWindow {
public:
    ORVO_HEAP_OPERATORS

    OrvoMemoryWindow(OrvoMemoryWindowSystem* system, OrvoWindowProcedure procedure, unsigned int style,
                     int left, int top, int outerWidth, int outerHeight)
        : m_pSystem(system), m_pProcedure(procedure), m_nStyle(style) {
        m_Rect = OrvoRect<int>(left, top, left + outerWidth, top + outerHeight);
        // The count rises here and falls in Destroy, not in the destructor, so it tells how many
        // windows are still open rather than how many records exist.
        ++m_pSystem->m_nWindows;
    }
    // Records go with the process, possibly after their system: nothing is touched here.
    ~OrvoMemoryWindow() override = default;

    bool GetScreenRect(OrvoRect<int>& rect) const override {
        if (m_bDestroyed) return false;
        rect = m_Rect;
        return true;
    }
    bool GetClientSize(unsigned int& width, unsigned int& height) const override {
        if (m_bDestroyed) return false;
        // Growing an empty rectangle yields the frame's own size. With the windowed style that is
        // 6 x 25, so an outer size of 806 x 625 gives a client area of 800 x 600; a window smaller
        // than its frame gives 0.
        OrvoRect<int> frame(0, 0, 0, 0);
        m_pSystem->AdjustWindowRect(frame, m_nStyle);
        width = static_cast<unsigned int>(std::max(0, m_Rect.Width() - frame.Width()));
        height = static_cast<unsigned int>(std::max(0, m_Rect.Height() - frame.Height()));
        return true;
    }
    unsigned int GetStyle() const override { return m_nStyle; }
    // The new style is held back until ApplyFrameChange; until then GetStyle and the client size
    // still follow the old one.
    void SetStyle(unsigned int style) override { m_nPendingStyle = style; }
    void ApplyFrameChange() override { m_nStyle = m_nPendingStyle; }
    void SetUserData(void* data) override { m_pUserData = data; }
    void* GetUserData() const override { return m_pUserData; }
    void PresentImage(const uint32_t* pixels, unsigned int width, unsigned int height) override {
        m_nPresentedWidth = width;
        m_nPresentedHeight = height;
        // The first pixel is read only if there is an image with at least one pixel; otherwise 0
        // is recorded.
        m_nPresentedFirst = pixels && width && height ? pixels[0] : 0;
    }
    // The record stays until its system goes, so a stale handle can still be asked.
    void Destroy() override {
        // A second call does nothing, so the window count drops once per window.
        if (m_bDestroyed) return;
        m_bDestroyed = true;
        // With the user data gone, a procedure still called with this handle no longer finds the
        // render window.
        m_pUserData = nullptr;
        --m_pSystem->m_nWindows;
    }

    OrvoMemoryWindowSystem* m_pSystem;
    OrvoWindowProcedure m_pProcedure;
    unsigned int m_nStyle;
    unsigned int m_nPendingStyle = 0;
    OrvoRect<int> m_Rect;
    void* m_pUserData = nullptr;
    bool m_bDestroyed = false;
    unsigned int m_nPresentedWidth = 0;
    unsigned int m_nPresentedHeight = 0;
    uint32_t m_nPresentedFirst = 0;
    OrvoMemoryWindow* m_pNext = nullptr;
};

namespace {
// Every memory window made, released with the process.
struct MemoryWindowList {
    OrvoMemoryWindow* pHead = nullptr;
    ~MemoryWindowList() {
        while (pHead) {
            OrvoMemoryWindow* next = pHead->m_pNext;
            delete pHead;
            pHead = next;
        }
    }
    // The link is stored in the window itself, so a window may be added only once; a second add
    // would corrupt the chain.
    void Add(OrvoMemoryWindow* w) {
        w->m_pNext = pHead;
        pHead = w;
    }
};
MemoryWindowList g_MemoryWindows;
}  // namespace

OrvoMemoryWindowSystem::~OrvoMemoryWindowSystem() = default;

bool OrvoMemoryWindowSystem::RegisterWindowClass(const char* className, OrvoWindowProcedure procedure) {
    if (!className || !procedure) return false;
    m_mapClasses[className] = procedure;
    return true;
}

OrvoWindowHandle OrvoMemoryWindowSystem::CreateNativeWindow(const char* className, const char* /*title*/,
                                                            unsigned int style, int left, int top,
                                                            unsigned int width, unsigned int height,
                                                            void* createParam) {
    // A null or unregistered class name both end at the map's end, and no window is made.
    auto found = className ? m_mapClasses.find(className) : m_mapClasses.end();
    if (found == m_mapClasses.end()) return nullptr;
    OrvoMemoryWindow* window = new OrvoMemoryWindow(this, found->second, style, left, top,
                                                    static_cast<int>(width), static_cast<int>(height));
    if (!window) return nullptr;
    g_MemoryWindows.Add(window);
    // Pending and current style start out equal, so ApplyFrameChange without an earlier SetStyle
    // leaves the style as it is instead of clearing it to 0.
    window->m_nPendingStyle = style;
    OrvoWindowCreateInfo info;
    info.pCreateParams = createParam;
    // The message arrives before the handle is returned, so the creator has not stored the handle
    // yet while the procedure runs. The info record is a local and must not be kept.
    found->second(window, ORVO_WM_CREATE, 0, reinterpret_cast<intptr_t>(&info));
    return window;
}

void OrvoMemoryWindowSystem::AdjustWindowRect(OrvoRect<int>& rect, unsigned int style) const {
    // The caption value consists of two bits, one of which is the border bit. It is therefore
    // compared whole: a border alone gets 3 pixels on top, a full caption 22.
    if ((style & ORVO_WS_CAPTION) == ORVO_WS_CAPTION || (style & ORVO_WS_BORDER)) {
        const int sizing = (style & ORVO_WS_THICKFRAME) ? 1 : 0;
        rect.left -= 3 + sizing;
        rect.right += 3 + sizing;
        rect.bottom += 3 + sizing;
        rect.top -= ((style & ORVO_WS_CAPTION) == ORVO_WS_CAPTION ? 22 : 3) + sizing;
    }
}

intptr_t OrvoMemoryWindowSystem::DefaultProcedure(OrvoWindowHandle /*window*/, unsigned int message,
                                                  uintptr_t /*wParam*/, intptr_t /*lParam*/) {
    (void)message;
    return 0;
}

void OrvoMemoryWindowSystem::PostQuit(int exitCode) {
    m_bQuitPosted = true;
    m_nQuitCode = exitCode;
}

OrvoWindowHandle OrvoMemoryWindowSystem::CreateHostWindow(int left, int top, unsigned int clientWidth,
                                                          unsigned int clientHeight, unsigned int style) {
    // The caller gives a client size, while the window record keeps an outer rectangle, so the
    // frame is added first.
    OrvoRect<int> rect(0, 0, static_cast<int>(clientWidth), static_cast<int>(clientHeight));
    AdjustWindowRect(rect, style);
    // The procedure is null and no create message is sent, so the user data stays null until
    // someone sets it.
    OrvoMemoryWindow* window =
        new OrvoMemoryWindow(this, nullptr, style, left, top, rect.Width(), rect.Height());
    if (!window) return nullptr;
    g_MemoryWindows.Add(window);
    window->m_nPendingStyle = style;
    return window;
}

intptr_t OrvoMemoryWindowSystem::SendMessage(OrvoWindowHandle window, unsigned int message, uintptr_t wParam,
                                             intptr_t lParam) {
    // The cast is unchecked: the handle must be null or belong to a memory window.
    OrvoMemoryWindow* w = static_cast<OrvoMemoryWindow*>(window);
    if (!w || w->m_bDestroyed) return 0;
    if (!w->m_pProcedure) return DefaultProcedure(window, message, wParam, lParam);
    return w->m_pProcedure(window, message, wParam, lParam);
}

void OrvoMemoryWindowSystem::DragSize(OrvoWindowHandle window, int outerWidth, int outerHeight) {
    OrvoMemoryWindow* w = static_cast<OrvoMemoryWindow*>(window);
    if (!w || w->m_bDestroyed) return;
    // The limits start at 0 and the largest int, so a procedure that sets none leaves the
    // requested size alone, apart from raising negative values to 0. With a render window
    // attached, a drag to 50 x 400 ends at 100 x 400.
    OrvoMinMaxInfo info;
    SendMessage(window, ORVO_WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info));
    outerWidth = std::clamp(outerWidth, info.nMinTrackWidth, info.nMaxTrackWidth);
    outerHeight = std::clamp(outerHeight, info.nMinTrackHeight, info.nMaxTrackHeight);
    // The top left corner stays fixed; the right and bottom edges move.
    w->m_Rect.right = w->m_Rect.left + outerWidth;
    w->m_Rect.bottom = w->m_Rect.top + outerHeight;
}

void OrvoMemoryWindowSystem::GetPresented(OrvoWindowHandle window, unsigned int& width, unsigned int& height,
                                          uint32_t& firstPixel) {
    // Destroyed windows still answer with their last image, since their record remains.
    const OrvoMemoryWindow* w = static_cast<const OrvoMemoryWindow*>(window);
    width = w ? w->m_nPresentedWidth : 0;
    height = w ? w->m_nPresentedHeight : 0;
    firstPixel = w ? w->m_nPresentedFirst : 0;
}

bool OrvoMemoryWindowSystem::IsDestroyed(OrvoWindowHandle window) {
    return !window || static_cast<OrvoMemoryWindow*>(window)->m_bDestroyed;
}

// ---------------------------------------------------------------------------------------------

const char* const OrvoRenderWindow::kWindowClassName = "OrvoWnd";
const char* const OrvoRenderWindow::kWindowTitle = "Orvo";

OrvoRenderTarget::~OrvoRenderTarget() = default;

OrvoRenderWindow::OrvoRenderWindow(const OrvoString& name, unsigned int width, unsigned int height,
                                   bool fullScreen, OrvoWindowHandle handle,
                                   const OrvoNameValuePairList* /*params*/)
    : m_strName(name), m_bFullScreen(fullScreen) {
    if (handle) {
        // The handle has to be stored before the rectangle is read, because readWindowRect queries
        // it through the member.
        m_hWnd = handle;
        readWindowRect(width, height);
        m_bExternal = true;
    } else {
        m_nWidth = width;
        m_nHeight = height;
        m_nLeft = 0;
        m_nTop = 0;
        OrvoWindowSystem* system = OrvoWindowSystem::GetCurrent();
        unsigned int style;
        if (fullScreen) {
            style = kFullScreenStyle;
        } else {
            style = kWindowedStyle;
            // The stored size of an engine-made windowed window is its outer size.
            OrvoRect<int> rect(0, 0, static_cast<int>(width), static_cast<int>(height));
            system->AdjustWindowRect(rect, style);
            // A requested 800 x 600 is stored as 806 x 625 in the memory system.
            m_nWidth = static_cast<unsigned int>(rect.Width());
            m_nHeight = static_cast<unsigned int>(rect.Height());
        }
        // This runs for each engine-made window and just replaces the same entry. It must come
        // before the creation, which looks the class up.
        system->RegisterWindowClass(kWindowClassName, &OrvoRenderWindow::WndProc);
        // Passing this lets WndProc tie the native window to the object during the create message.
        // The result may be null, which is why later uses of the handle test it.
        m_hWnd = system->CreateNativeWindow(kWindowClassName, kWindowTitle, style, 0, 0, m_nWidth, m_nHeight,
                                            this);
        m_bExternal = false;
    }
    // This is the style that ToggleFullscreenOrWindowed later starts from.
    if (m_hWnd) m_nSavedStyle = m_hWnd->GetStyle();
}

OrvoRenderWindow::~OrvoRenderWindow() {
    // A window that outlives its native window must not be reached through it any more.
    if (m_hWnd && !m_bExternal && m_hWnd->GetUserData() == this) m_hWnd->SetUserData(nullptr);
}

// A size counts only when both values are nonzero: 1024 x 0 is ignored as a whole and the client
// size is taken instead. Whatever the native window cannot report keeps its earlier value.
void OrvoRenderWindow::readWindowRect(unsigned int width, unsigned int height) {
    OrvoRect<int> rect;
    if (m_hWnd && m_hWnd->GetScreenRect(rect)) {
        m_nLeft = rect.left;
        m_nTop = rect.top;
    }
    if (width != 0 && height != 0) {
        m_nWidth = width;
        m_nHeight = height;
    } else if (m_hWnd) {
        unsigned int w = 0, h = 0;
        if (m_hWnd->GetClientSize(w, h)) {
            m_nWidth = w;
            m_nHeight = h;
        }
    }
}

// Without a handle only the two flags change, while the native window, position and size stay as
// they were. With one, the window is treated as the host's from then on.
void OrvoRenderWindow::Reset(unsigned int width, unsigned int height, bool fullScreen,
                             OrvoWindowHandle handle, const OrvoNameValuePairList* /*params*/) {
    m_bFullScreen = fullScreen;
    if (!handle) {
        m_bExternal = false;
        return;
    }
    m_hWnd = handle;
    readWindowRect(width, height);
    m_bExternal = true;
}

void OrvoRenderWindow::Resize(unsigned int width, unsigned int height) {
    readWindowRect(width, height);
}

void OrvoRenderWindow::Reposition(unsigned int top, unsigned int left) {
    m_nTop = static_cast<int>(top);
    m_nLeft = static_cast<int>(left);
}

// The full-screen flag is read here, not flipped, so it must already hold the wanted mode, as
// Reset sets it. For a saved style of 0x16CA0000, full screen gives 0x96020000: caption and system
// menu are masked out and the popup bit is added. Windowed mode puts the saved style back
// unchanged.
void OrvoRenderWindow::ToggleFullscreenOrWindowed() {
    if (!m_hWnd) return;
    if (m_bFullScreen)
        m_hWnd->SetStyle((m_nSavedStyle & kFrameMask) | ORVO_WS_POPUP);
    else
        m_hWnd->SetStyle(m_nSavedStyle);
    m_hWnd->ApplyFrameChange();
}

intptr_t OrvoRenderWindow::WndProc(OrvoWindowHandle window, unsigned int message, uintptr_t wParam,
                                   intptr_t lParam) {
    OrvoWindowSystem* system = OrvoWindowSystem::GetCurrent();
    // Creation is handled before the user data is looked up, since this message is what fills it
    // in.
    if (message == ORVO_WM_CREATE) {
        const OrvoWindowCreateInfo* info = reinterpret_cast<const OrvoWindowCreateInfo*>(lParam);
        if (window) window->SetUserData(info ? info->pCreateParams : nullptr);
        return 0;
    }
    OrvoRenderWindow* self = window ? static_cast<OrvoRenderWindow*>(window->GetUserData()) : nullptr;
    // Windows with no render window attached, such as one already closed, get default handling.
    if (!self) return system->DefaultProcedure(window, message, wParam, lParam);
    switch (message) {
        case ORVO_WM_CLOSE: {
            // The flag and the name are copied first, because DestroyRenderWindow may delete the
            // object.
            const bool primary = self->IsPrimary();
            const OrvoString name = self->GetName();
            window->Destroy();
            // Clearing the handle keeps the render window's destructor from touching the destroyed
            // native window.
            self->m_hWnd = nullptr;
            // The owner is looked up while the window is still in its map; after the destroy call
            // self must not be used again.
            if (OrvoRenderSystem* renderSystem = CurrentRenderSystem(self))
                renderSystem->DestroyRenderWindow(name);
            // Closing the primary window ends the application with exit code 0; other windows
            // close without a quit.
            if (primary) system->PostQuit(0);
            return 0;
        }
        case ORVO_WM_GETMINMAXINFO: {
            if (OrvoMinMaxInfo* info = reinterpret_cast<OrvoMinMaxInfo*>(lParam)) {
                // Only the minimum is raised; the maximum stays as the sender set it.
                info->nMinTrackWidth = kMinTrackSize;
                info->nMinTrackHeight = kMinTrackSize;
            }
            return system->DefaultProcedure(window, message, wParam, lParam);
        }
        default:
            return system->DefaultProcedure(window, message, wParam, lParam);
    }
}
