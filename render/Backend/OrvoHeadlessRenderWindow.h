#pragma once

// A render window of the headless back end: a memory framebuffer of the render target's size
// (GetWidth, GetHeight: what views project onto; for an engine-made windowed window that is its
// outer size). Each render clears it to the background colour, draws the scene and presents the
// image to the native window (OrvoNativeWindow::PresentImage: a window on screen, such as the
// kernel's game window, shows it scaled into its client area) and to the presenter, if set. A
// render is one frame of the rasteriser's queue: only where it differs from the last one is
// drawn again (OrvoRaster::DrawQueue::BeginFrame).

#include <functional>
#include <string>

#include "Raster/OrvoRaster.h"
#include "Render/OrvoRenderWindow.h"

class OrvoHeadlessRenderSystem;

class OrvoHeadlessRenderWindow : public OrvoRenderWindow {
public:
    typedef std::function<void(const OrvoRaster::Framebuffer&)> Presenter;

    OrvoHeadlessRenderWindow(OrvoHeadlessRenderSystem* system, const OrvoString& name, unsigned int width,
                             unsigned int height, bool fullScreen, OrvoWindowHandle handle,
                             const OrvoNameValuePairList* params);
    ~OrvoHeadlessRenderWindow() override;

    void Render() override;
    OrvoTexturePtr CopyToTexture() override;
    void SetExactFrames(bool exact) override { m_Queue.SetExact(exact); }

    void SetPrimary(bool primary) { m_bPrimary = primary; }
    void SetPresenter(Presenter presenter) { m_Presenter = std::move(presenter); }

    // The memory framebuffer the rasteriser draws into, with every waiting draw drawn; its size
    // follows the target's size from the next render. What is written through the writable one
    // has the next render draw the whole frame.
    const OrvoRaster::Framebuffer& GetFramebuffer() const;
    OrvoRaster::Framebuffer& GetFramebuffer();
    // The image drawn so far, read back: the memory framebuffer here; a back end that draws
    // elsewhere (on the graphics card) reads its image into memory first. Valid until the next
    // draw into the window.
    virtual const OrvoRaster::Framebuffer& ReadBack() const { return GetFramebuffer(); }
    // Where the render system draws: the framebuffer as it is, and the queue its filled
    // triangles wait in until something reads the window (or the scene ends).
    OrvoRaster::Framebuffer& GetDrawingFramebuffer() { return m_Framebuffer; }
    OrvoRaster::DrawQueue& GetDrawQueue();
    const OrvoRaster::DrawQueue& GetDrawQueue() const { return m_Queue; }
    // Draws what waits in the queue.
    void FlushDraws() const;
    // The scene has ended: its draws are drawn now, unless they are a frame of this window,
    // whose end draws them (where they differ from the last frame and the difference shows).
    void EndSceneDraws() const;
    uint32_t ReadPixel(uint32_t x, uint32_t y) const { return OrvoRaster::ReadPixel(ReadBack(), x, y); }
    bool SaveImage(const std::string& path, std::string* error = nullptr) const;
    // Sizes the framebuffer to the target (allocating only when the size changed).
    void PrepareFramebuffer();
    unsigned int GetFrameCount() const { return m_nFrames; }

protected:
    // Draws the attached scene (OrvoScene::Render), when there is one.
    void renderScene();

    // Shows the frame in the native window: only where it was drawn.
    void present(const OrvoRaster::Framebuffer& image);
    // Unchanged frames in a row left to what the native window shows before one is shown again.
    static constexpr unsigned int kMaxUnchangedLeftShown = 30;

    OrvoHeadlessRenderSystem* m_pSystem;  // the system that made the window
    OrvoRaster::Framebuffer m_Framebuffer;
    mutable OrvoRaster::DrawQueue m_Queue;
    Presenter m_Presenter;
    unsigned int m_nFrames = 0;
    bool m_bInFrame = false;  // between the queue's BeginFrame and EndFrame in Render
    unsigned int m_nUnchangedLeftShown = 0;
    bool m_bShownOnce = false;
};
