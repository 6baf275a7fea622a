#pragma once

// A render window of the OpenGL back end. It draws into a framebuffer object of the render
// target's size (colour, depth and an 8-bit stencil) and presents by copying that image into
// its SDL window: the one behind its native window when the host handed one over
// (OrvoNativeWindow::GetSDLWindow), else one it makes itself. Read-back reads the framebuffer
// object, rows top to bottom as the memory framebuffers hold them; copies (CopyToTexture) and
// saved images are made from the read-back, so they hold what the card drew. When its render
// system has fallen back to the rasteriser, the window works as the headless one does.
//
// Where the render system surveys frames (a software driver, OrvoGLSettings::survey), a frame
// is first surveyed (its draws compared with the last frame's by the rasteriser's queue,
// nothing drawn, OrvoRaster::DrawQueue::BeginSurvey), then drawn on the card only where it
// differs (with Auto, only while surveyed frames cost less than frames drawn whole:
// OrvoGLSurveyCost); elsewhere every frame is drawn whole and presented. A survey with nothing to
// compare with (the first after a rest) would only say Whole: that frame is drawn whole first and
// surveyed after, while the driver draws it. Surveyed: every draw and the clear
// keep to that rectangle, or, when the differences lie in pieces apart, each draw is made in the pieces its
// box from the survey touches and the clear in every piece; the framebuffer object keeps the rest of the last
// frame; an unchanged frame is not drawn, nor presented: the SDL window shows it already (at most
// kMaxFramesLeftShown frames in a row, since a window system may lose what a window shows, and never after
// its drawable changed size). Whatever else draws into the framebuffer object has the next frame drawn whole.
// Windows that stay the same over a scene that moves (a still overlay, as the queue finds it) are drawn once
// into two layers, over black and over white, and put on from them after the scene in each piece; their depth
// is then not written.

#include <vector>

#include "Backend/OrvoHeadlessRenderWindow.h"
#include "GL/OrvoGLSurveyCost.h"

class OrvoGLRenderSystem;
struct SDL_Window;

// What a frame's survey saw of one draw: whether it touched a pixel, and the box round them.
struct OrvoGLSurveyedDraw {
    bool touches = false;
    OrvoRaster::Rect box;
    size_t from = 0;  // the survey's triangles before it
};

class OrvoGLRenderWindow : public OrvoHeadlessRenderWindow {
public:
    OrvoGLRenderWindow(OrvoGLRenderSystem* system, const OrvoString& name, unsigned int width,
                       unsigned int height, bool fullScreen, OrvoWindowHandle handle,
                       const OrvoNameValuePairList* params);
    ~OrvoGLRenderWindow() override;

    void Render() override;
    const OrvoRaster::Framebuffer& ReadBack() const override;

    // Makes the window's framebuffer object the draw target, sized to the render target; false
    // when it cannot be made. What is drawn after makes the last read-back stale.
    bool BindForDrawing();
    // Clears colour, depth and stencil (whatever the write masks) to the background colour, in
    // the frame's rectangle while it draws a frame only where it changed.
    void Clear();
    // The framebuffer object was drawn into outside a frame: the next frame is drawn whole.
    void ForgetFrames() { m_Queue.Forget(); }
    // For the survey of a frame: its triangles so far, and a draw made since `from` of them.
    size_t SurveyedTriangles() const { return m_Queue.SurveyedTriangles(); }
    void NoteSurveyedDraw(size_t from);
    // Copies the image into the SDL window and shows it.
    void Present();
    // Reads the image into the memory framebuffer, for the rasteriser to draw on.
    void TakeImageIntoMemory();
    // Drops the OpenGL objects without deleting them (the context is gone).
    void AbandonDeviceObjects();
    // Where draws go while a frame's still overlay is drawn into the layers: layer 0 (over
    // transparent black), 1 (over opaque white), or -1, the window's own framebuffer.
    void DrawIntoLayer(int layer) { m_nDrawingLayer = layer; }

    SDL_Window* GetSDLWindow() const { return m_pSDLWindow; }
    bool OwnsSDLWindow() const { return m_bOwnsSDLWindow; }
    unsigned int GetPresentCount() const { return m_nPresents; }
    // Unchanged frames in a row left to what the SDL window shows, before one is presented again.
    static constexpr unsigned int kMaxFramesLeftShown = 30;

private:
    void releaseFramebuffer();
    // The layers of a still overlay, made at the framebuffer's size (false when they cannot
    // be); cleared to transparent black and opaque white before the overlay is drawn into them.
    bool prepareLayers();
    void clearLayers();
    void releaseLayers();
    // The survey's draw from which the overlay's entries come (past the last: none).
    size_t overlayDraw(size_t fromTriangle) const;
    // Whether the frame about to be drawn is surveyed, and where it differs from the last one.
    bool surveyWanted();
    OrvoRaster::DrawQueue::Change survey();
    // Draws the frame on the card everywhere.
    void drawWhole();
    // The SDL window shows the last frame presented, at the drawable's present size.
    bool showsLastFrame() const;

    OrvoGLRenderSystem* m_pGLSystem;
    SDL_Window* m_pSDLWindow = nullptr;
    bool m_bOwnsSDLWindow = false;
    unsigned int m_nFramebuffer = 0, m_nColor = 0, m_nDepthStencil = 0;
    unsigned int m_nFramebufferWidth = 0, m_nFramebufferHeight = 0;
    unsigned int m_nPresents = 0;
    unsigned int m_nFramesLeftShown = 0;  // unchanged frames not presented since the last present
    int m_nPresentedWidth = 0, m_nPresentedHeight = 0;  // the drawable's size at the last present
    bool m_bPresentReported = false;
    // The box of each draw of the last survey, in order.
    std::vector<OrvoGLSurveyedDraw> m_SurveyedDraws;
    bool m_bSurveying = false;
    // Whether the survey pays here, and how the frame being drawn was made.
    OrvoGLSurveyCost m_SurveyCost;
    OrvoGLSurveyCost::Frame m_SurveyFrame = OrvoGLSurveyCost::Frame::Whole;
    // A still overlay's layers (colour textures, framebuffers, depth and stencil), their size
    // and the number of the overlay they hold (0: none).
    unsigned int m_nLayerFramebuffers[2] = {}, m_nLayerColors[2] = {}, m_nLayerDepths[2] = {};
    unsigned int m_nLayerWidth = 0, m_nLayerHeight = 0;
    uint64_t m_nLayerId = 0;
    int m_nDrawingLayer = -1;
    mutable OrvoRaster::Framebuffer m_ReadBack;
    mutable bool m_bReadBackStale = true;
};
