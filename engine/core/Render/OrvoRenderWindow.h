#pragma once

// Render windows: where a scene is drawn. A window wraps a native window (made by the engine or
// handed over by the host) through OrvoNativeWindow, so the engine core never touches a window
// system itself: the kernel's game window supplies the real one, and the in-memory window system
// below serves headless runs and tests.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoRect.h"
#include "Render/OrvoRenderTarget.h"
#include "Resource/OrvoResource.h"
#include "Shader/OrvoTexture.h"

class OrvoScene;
class OrvoRenderSystem;

// Message numbers of the window procedure, as the kernel's message records carry them.
enum ORVOWINDOWMESSAGE : unsigned int {
    ORVO_WM_CREATE = 0x0001,
    ORVO_WM_CLOSE = 0x0010,
    ORVO_WM_GETMINMAXINFO = 0x0024,
};

// Window style bits.
enum ORVOWINDOWSTYLE : unsigned int {
    ORVO_WS_POPUP = 0x80000000u,
    ORVO_WS_VISIBLE = 0x10000000u,
    ORVO_WS_CLIPSIBLINGS = 0x04000000u,
    ORVO_WS_CLIPCHILDREN = 0x02000000u,
    ORVO_WS_CAPTION = 0x00C00000u,
    ORVO_WS_BORDER = 0x00800000u,
    ORVO_WS_SYSMENU = 0x00080000u,
    ORVO_WS_THICKFRAME = 0x00040000u,
    ORVO_WS_MINIMIZEBOX = 0x00020000u,
};

// Size limits a window procedure may set while the user drags the frame.
struct OrvoMinMaxInfo {
    int nMinTrackWidth = 0;
    int nMinTrackHeight = 0;
    int nMaxTrackWidth = 0x7FFFFFFF;
    int nMaxTrackHeight = 0x7FFFFFFF;
};

// What a window receives with ORVO_WM_CREATE.
struct OrvoWindowCreateInfo {
    void* pCreateParams = nullptr;
};

class OrvoNativeWindow;
typedef OrvoNativeWindow* OrvoWindowHandle;
struct SDL_Window;
typedef intptr_t (*OrvoWindowProcedure)(OrvoWindowHandle window, unsigned int message, uintptr_t wParam,
                                        intptr_t lParam);

// A native window as the engine sees it.
class ORVO_EXPORT OrvoNativeWindow {
public:
    virtual ~OrvoNativeWindow();
    // Outer rectangle on the screen; false when it cannot be read.
    virtual bool GetScreenRect(OrvoRect<int>& rect) const = 0;
    virtual bool GetClientSize(unsigned int& width, unsigned int& height) const = 0;
    virtual unsigned int GetStyle() const = 0;
    virtual void SetStyle(unsigned int style) = 0;
    // Applies a style change to the frame without moving or sizing the window.
    virtual void ApplyFrameChange() = 0;
    virtual void SetUserData(void* data) = 0;
    virtual void* GetUserData() const = 0;
    virtual void Destroy() = 0;
    // Shows a finished image: width x height pixels of 0xAARRGGBB, rows top to bottom, which a
    // window on screen scales into its client area. Windows without a screen ignore it.
    virtual void PresentImage(const uint32_t* pixels, unsigned int width, unsigned int height) {
        (void)pixels;
        (void)width;
        (void)height;
    }
    // The same where only these rectangles (pixels of the image) changed since the image shown
    // last; a window that cannot show a part shows the whole image.
    struct ImageRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    virtual void PresentImagePart(const uint32_t* pixels, unsigned int width, unsigned int height,
                                  const ImageRect* rects, size_t count) {
        (void)rects;
        (void)count;
        PresentImage(pixels, width, height);
    }
    // The SDL window behind this one, when there is one: a back end that draws with the graphics
    // card (OpenGL) draws into it and presents there, instead of making a window of its own. The
    // window stays its owner's; it must have been made with SDL_WINDOW_OPENGL to be drawn into.
    virtual SDL_Window* GetSDLWindow() const { return nullptr; }
    // The SDL window made ready for OpenGL, for the back end that draws with it: an owner whose
    // windows are plain until then makes this one again for OpenGL (its SDL window changes).
    virtual SDL_Window* GetOpenGLWindow() { return GetSDLWindow(); }
};

// Makes the windows the engine creates itself, and carries their messages.
class ORVO_EXPORT OrvoWindowSystem {
public:
    virtual ~OrvoWindowSystem();
    // Registering a class again replaces it; false on failure (ignored by the render window).
    virtual bool RegisterWindowClass(const char* className, OrvoWindowProcedure procedure) = 0;
    // Creates a window of a registered class and delivers ORVO_WM_CREATE with `createParam`;
    // null on failure.
    virtual OrvoWindowHandle CreateNativeWindow(const char* className, const char* title, unsigned int style,
                                                int left, int top, unsigned int width, unsigned int height,
                                                void* createParam) = 0;
    // Grows a client rectangle by the frame a window of that style has.
    virtual void AdjustWindowRect(OrvoRect<int>& rect, unsigned int style) const = 0;
    virtual intptr_t DefaultProcedure(OrvoWindowHandle window, unsigned int message, uintptr_t wParam,
                                      intptr_t lParam) = 0;
    virtual void PostQuit(int exitCode) = 0;

    // The window system render windows use; the in-memory one until another is installed.
    static OrvoWindowSystem* GetCurrent();
    static void SetCurrent(OrvoWindowSystem* system);
};

// Windows that live in memory only: a screen rectangle, a style, a client area and the class
// procedure, with messages delivered at once. The frame of a captioned window is 3 pixels on the
// left, right and bottom and 22 on top (one more each side with a sizing frame).
class ORVO_EXPORT OrvoMemoryWindowSystem : public OrvoWindowSystem {
public:
    ORVO_HEAP_OPERATORS

    OrvoMemoryWindowSystem() = default;
    ~OrvoMemoryWindowSystem() override;

    bool RegisterWindowClass(const char* className, OrvoWindowProcedure procedure) override;
    OrvoWindowHandle CreateNativeWindow(const char* className, const char* title, unsigned int style,
                                        int left, int top, unsigned int width, unsigned int height,
                                        void* createParam) override;
    void AdjustWindowRect(OrvoRect<int>& rect, unsigned int style) const override;
    intptr_t DefaultProcedure(OrvoWindowHandle window, unsigned int message, uintptr_t wParam,
                              intptr_t lParam) override;
    void PostQuit(int exitCode) override;

    // A window of this system standing for a host's window (no class procedure).
    OrvoWindowHandle CreateHostWindow(int left, int top, unsigned int clientWidth, unsigned int clientHeight,
                                      unsigned int style);
    // Sends a message to the window's class procedure; 0 without one.
    intptr_t SendMessage(OrvoWindowHandle window, unsigned int message, uintptr_t wParam = 0,
                         intptr_t lParam = 0);
    // The user drags the frame to an outer size: the procedure's limits apply.
    void DragSize(OrvoWindowHandle window, int outerWidth, int outerHeight);

    // What the last image presented to a window of this system was (0 x 0 before any).
    static void GetPresented(OrvoWindowHandle window, unsigned int& width, unsigned int& height,
                             uint32_t& firstPixel);

    bool QuitPosted() const { return m_bQuitPosted; }
    int QuitCode() const { return m_nQuitCode; }
    int WindowCount() const { return m_nWindows; }
    static bool IsDestroyed(OrvoWindowHandle window);

private:
    OrvoStdMap<OrvoString, OrvoWindowProcedure> m_mapClasses;
    bool m_bQuitPosted = false;
    int m_nQuitCode = 0;
    int m_nWindows = 0;
    friend class OrvoMemoryWindow;
};

// A render window: the native window drawn into, its size and position, the scene it shows and
// the colour it is cleared to. The back end derives its window class and supplies the drawing.
class ORVO_EXPORT OrvoRenderWindow : public OrvoRenderTarget {
public:
    OrvoRenderWindow(const OrvoString& name, unsigned int width, unsigned int height, bool fullScreen,
                     OrvoWindowHandle handle, const OrvoNameValuePairList* params);
    ~OrvoRenderWindow() override;
    OrvoRenderWindow(const OrvoRenderWindow&) = delete;
    OrvoRenderWindow& operator=(const OrvoRenderWindow&) = delete;

    // Takes new settings after a display-mode change.
    virtual void Reset(unsigned int width, unsigned int height, bool fullScreen, OrvoWindowHandle handle,
                       const OrvoNameValuePairList* params);
    virtual void Resize(unsigned int width, unsigned int height);
    // Stores the first value as the top and the second as the left; the native window stays.
    virtual void Reposition(unsigned int top, unsigned int left);
    // Draws the window: clearing, the scene (OrvoScene::Render, when one is set), presenting. The
    // back end does all three; the scene module sits above this one, so the window base only
    // holds the scene it is given.
    virtual void Render() = 0;
    // A new texture holding the window's current image.
    virtual OrvoTexturePtr CopyToTexture() = 0;
    // While set, every frame is the picture drawn whole, bit for bit: what a back end does to
    // make frames cheaper at a step's cost (a still overlay put on from layers) is not done, for
    // a caller that compares pictures pixel by pixel. Nothing to do for a back end without such.
    virtual void SetExactFrames(bool /*exact*/) {}

    const OrvoString& GetName() const { return m_strName; }
    OrvoWindowHandle GetHandle() const { return m_hWnd; }
    bool IsPrimary() const { return m_bPrimary; }
    bool IsFullScreen() const { return m_bFullScreen; }
    bool IsExternal() const { return m_bExternal; }
    int GetLeft() const { return m_nLeft; }
    int GetTop() const { return m_nTop; }
    unsigned int GetSavedStyle() const { return m_nSavedStyle; }
    void SetScene(OrvoScene* scene) { m_pScene = scene; }
    OrvoScene* GetScene() const { return m_pScene; }
    void SetBackgroundColor(const OrvoColor& color) { m_BackgroundColor = color; }
    OrvoColor GetBackgroundColor() const { return m_BackgroundColor; }
    void ToggleFullscreenOrWindowed();

    static intptr_t WndProc(OrvoWindowHandle window, unsigned int message, uintptr_t wParam, intptr_t lParam);

    // The class name and title of engine-made windows.
    static const char* const kWindowClassName;
    static const char* const kWindowTitle;

protected:
    // Reads left, top and (unless both are given) the size from the native window.
    void readWindowRect(unsigned int width, unsigned int height);

    OrvoString m_strName;
    unsigned int m_nReserved2 = 0;
    OrvoWindowHandle m_hWnd = nullptr;
    unsigned int m_nSavedStyle = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
    bool m_bExternal = false;
    bool m_bFullScreen = false;
    bool m_bPrimary = false;
    OrvoScene* m_pScene = nullptr;
    OrvoColor m_BackgroundColor{0.0f, 0.0f, 1.0f, 1.0f};
};
