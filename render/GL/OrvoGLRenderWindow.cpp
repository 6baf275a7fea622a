/*
 * Draws a window's frames on the card into an offscreen framebuffer of its own and then copies
 * that picture to an SDL window. For each frame, Render binds the framebuffer, may run the scene
 * once through the raster queue to learn what changed, draws the whole frame, one rectangle or
 * separate pieces, and presents the result. A still overlay can be kept in two extra textures and
 * put on again without repeating its draws. The render system remembers what OpenGL has bound and
 * set, so code here binds the draw framebuffer through it, or calls InvalidateState after changing
 * state directly. Once the system reports software, the base class's image in memory takes over.
 */
#include "GL/OrvoGLRenderWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include "Common/OrvoAssert.h"
#include "GL/OrvoGLRenderSystem.h"

namespace {
// Render targets larger than this on a side get no framebuffer, as the headless ones get none.
constexpr unsigned int kMaxSide = 16384;
using Clock = std::chrono::steady_clock;
}  // namespace

OrvoGLRenderWindow::OrvoGLRenderWindow(OrvoGLRenderSystem* system, const OrvoString& name, unsigned int width,
                                       unsigned int height, bool fullScreen, OrvoWindowHandle handle,
                                       const OrvoNameValuePairList* params)
    : OrvoHeadlessRenderWindow(system, name, width, height, fullScreen, handle, params), m_pGLSystem(system) {
    // A host's window is borrowed: m_bOwnsSDLWindow is not set for it, so the destructor leaves it
    // alone.
    m_pSDLWindow = m_hWnd ? m_hWnd->GetOpenGLWindow() : nullptr;
    if (m_pSDLWindow) return;
    // No window of the host to draw into: one of our own, the size of the render target.
    const int w = int(std::clamp(m_nWidth, 1u, kMaxSide)), h = int(std::clamp(m_nHeight, 1u, kMaxSide));
    // Only the SDL window's size is clamped: a target 0 wide gets a window 1 wide, while m_nWidth
    // keeps the size asked for and BindForDrawing still refuses to draw it.
    m_pSDLWindow = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                    SDL_WINDOW_OPENGL | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    // If SDL makes no window, the pointer stays null: Present then returns at once, but drawing
    // into the framebuffer and reading it back do not depend on it.
    m_bOwnsSDLWindow = m_pSDLWindow != nullptr;
}

OrvoGLRenderWindow::~OrvoGLRenderWindow() {
    // The context leaves this window's SDL window before the window or its framebuffer goes.
    OrvoGLDevice& device = m_pGLSystem->GetDevice();
    if (device.IsOpen() && m_pSDLWindow && SDL_GL_GetCurrentWindow() == m_pSDLWindow) device.MakeCurrent();
    releaseFramebuffer();
    releaseLayers();
    if (m_bOwnsSDLWindow && m_pSDLWindow) SDL_DestroyWindow(m_pSDLWindow);
    m_pSDLWindow = nullptr;
}

// Deletes the OpenGL objects only while the context can be used, but zeroes the names in either
// case, so a second call deletes nothing and BindForDrawing sees that it has to build again.
void OrvoGLRenderWindow::releaseFramebuffer() {
    OrvoGLDevice& device = m_pGLSystem->GetDevice();
    if (m_nFramebuffer && device.IsOpen() && !device.IsLost() && device.EnsureCurrent()) {
        // Unbinding goes through the system so that it does not remember a deleted name. OpenGL
        // may hand the same name out again, and the new framebuffer would then seem to be bound
        // already.
        m_pGLSystem->BindDrawFramebuffer(0, 0, 0);
        glDeleteFramebuffers(1, &m_nFramebuffer);
        glDeleteRenderbuffers(1, &m_nColor);
        glDeleteRenderbuffers(1, &m_nDepthStencil);
    }
    m_nFramebuffer = m_nColor = m_nDepthStencil = 0;
    m_nFramebufferWidth = m_nFramebufferHeight = 0;
}

// Forgets the names without any OpenGL call, for objects that can no longer be reached. Zeroing
// m_nLayerId matters as well: a kept id would claim that the layers still hold an overlay.
void OrvoGLRenderWindow::AbandonDeviceObjects() {
    m_nFramebuffer = m_nColor = m_nDepthStencil = 0;
    m_nFramebufferWidth = m_nFramebufferHeight = 0;
    for (int k = 0; k < 2; ++k) m_nLayerFramebuffers[k] = m_nLayerColors[k] = m_nLayerDepths[k] = 0;
    m_nLayerWidth = m_nLayerHeight = 0;
    m_nLayerId = 0;
}

// Works as releaseFramebuffer does, with one more step: deleting a bound texture sets its unit
// back to 0 without the system's knowledge, hence the InvalidateState.
void OrvoGLRenderWindow::releaseLayers() {
    OrvoGLDevice& device = m_pGLSystem->GetDevice();
    if (m_nLayerFramebuffers[0] && device.IsOpen() && !device.IsLost() && device.EnsureCurrent()) {
        m_pGLSystem->BindDrawFramebuffer(0, 0, 0);
        glDeleteFramebuffers(2, m_nLayerFramebuffers);
        glDeleteTextures(2, m_nLayerColors);
        glDeleteRenderbuffers(2, m_nLayerDepths);
        m_pGLSystem->InvalidateState();
    }
    for (int k = 0; k < 2; ++k) m_nLayerFramebuffers[k] = m_nLayerColors[k] = m_nLayerDepths[k] = 0;
    m_nLayerWidth = m_nLayerHeight = 0;
    m_nLayerId = 0;
}

// Keeps the existing layers while their size matches the framebuffer's and otherwise makes new
// ones. New layers hold undefined pixels, but releaseLayers has set m_nLayerId to 0, which differs
// from the id of any overlay, so Render clears and fills them before use.
bool OrvoGLRenderWindow::prepareLayers() {
    const unsigned int w = m_nFramebufferWidth, h = m_nFramebufferHeight;
    if (!m_nFramebuffer || w == 0 || h == 0) return false;
    if (m_nLayerFramebuffers[0] && w == m_nLayerWidth && h == m_nLayerHeight) return true;
    releaseLayers();
    glGenFramebuffers(2, m_nLayerFramebuffers);
    glGenTextures(2, m_nLayerColors);
    glGenRenderbuffers(2, m_nLayerDepths);
    bool complete = true;
    for (int k = 0; k < 2; ++k) {
        // The texture is bound directly on unit 0, over whatever a draw left there; the
        // InvalidateState after the loop accounts for it.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_nLayerColors[k]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(w), GLsizei(h), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // One texel stands for one pixel, so no smoothing is wanted. OpenGL's default minifying
        // filter also expects mipmaps, and a texture with a single level would count as incomplete
        // under it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, m_nLayerDepths[k]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(w), GLsizei(h));
        m_pGLSystem->BindDrawFramebuffer(m_nLayerFramebuffers[k], w, h);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_nLayerColors[k],
                               0);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_nLayerDepths[k]);
        complete = complete && glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    m_pGLSystem->InvalidateState();
    m_pGLSystem->BindDrawFramebuffer(m_nFramebuffer, w, h);
    if (!complete) {
        releaseLayers();
        return false;
    }
    m_nLayerWidth = w;
    m_nLayerHeight = h;
    return true;
}

// Starts one layer black and the other white, so that the same overlay drawn over both shows what
// it adds and how much it lets through. Grey 0.5 blended at alpha 0.5 gives 0.25 over black and
// 0.75 over white: it adds 0.25 and lets through 0.5, so a pixel of 0.2 below becomes 0.25 + 0.5 *
// 0.2 = 0.35.
void OrvoGLRenderWindow::clearLayers() {
    // glClear obeys the scissor and the write masks, so settings left by the last draw would leave
    // parts of the old overlay standing.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearDepth(1.0);
    glClearStencil(0);
    for (int k = 0; k < 2; ++k) {
        m_pGLSystem->BindDrawFramebuffer(m_nLayerFramebuffers[k], m_nLayerWidth, m_nLayerHeight);
        const float c = k == 0 ? 0.0f : 1.0f;
        glClearColor(c, c, c, c);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    m_pGLSystem->BindDrawFramebuffer(m_nFramebuffer, m_nFramebufferWidth, m_nFramebufferHeight);
    m_pGLSystem->InvalidateState();
    m_nLayerId = 0;
}

// Turns a position in the queue into the number of a draw. With draws starting at 0, 40 and 100,
// position 40 gives draw 1, and 101 gives 3, the size of the list, which callers take as no
// overlay.
size_t OrvoGLRenderWindow::overlayDraw(size_t fromTriangle) const {
    for (size_t d = 0; d < m_SurveyedDraws.size(); ++d)
        if (m_SurveyedDraws[d].from >= fromTriangle) return d;
    return m_SurveyedDraws.size();
}

// Makes the context current, builds the framebuffer on first use or after a change of size, and
// binds it or the layer being drawn. On false nothing may be drawn on the card; the caller has to
// ask IsSoftware to learn whether the rasteriser has taken over.
bool OrvoGLRenderWindow::BindForDrawing() {
    const unsigned int w = m_nWidth, h = m_nHeight;
    // A size out of range is no failure of the card: it causes no fallback, and Render simply
    // skips the frame.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    if (!m_pGLSystem->GetDevice().EnsureCurrent()) return false;
    if (!m_nFramebuffer || w != m_nFramebufferWidth || h != m_nFramebufferHeight) {
        releaseFramebuffer();
        glGenFramebuffers(1, &m_nFramebuffer);
        glGenRenderbuffers(1, &m_nColor);
        glGenRenderbuffers(1, &m_nDepthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_nColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(w), GLsizei(h));
        glBindRenderbuffer(GL_RENDERBUFFER, m_nDepthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(w), GLsizei(h));
        m_pGLSystem->BindDrawFramebuffer(m_nFramebuffer, w, h);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_nColor);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  m_nDepthStencil);
        if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Released before the fallback is reported, so that no incomplete framebuffer can be
            // read: without one, TakeImageIntoMemory fills the memory image with the background.
            releaseFramebuffer();
            m_pGLSystem->FallBackToSoftware("the OpenGL driver cannot make a " + std::to_string(w) + " x " +
                                            std::to_string(h) + " framebuffer for the window '" +
                                            m_strName.c_str() + "'");
            return false;
        }
        // The size is recorded only for a complete framebuffer, and before Clear, which uses the
        // height to turn rows over.
        m_nFramebufferWidth = w;
        m_nFramebufferHeight = h;
        // A new framebuffer holds nothing yet: the background, as a new headless window does,
        // and not the last frame.
        m_Queue.Forget();
        Clear();
    }
    // A layer is bound without marking the read-back stale, because the window's own picture does
    // not change.
    if (m_nDrawingLayer >= 0 && m_nLayerFramebuffers[m_nDrawingLayer]) {
        m_pGLSystem->BindDrawFramebuffer(m_nLayerFramebuffers[m_nDrawingLayer], w, h);
        return true;
    }
    m_pGLSystem->BindDrawFramebuffer(m_nFramebuffer, w, h);
    m_bReadBackStale = true;
    return true;
}

// A draw's place in m_SurveyedDraws is the number by which the frame's pieces and overlay refer to
// it. A draw that touches no pixel is therefore recorded too; leaving it out would shift the boxes
// of all later draws.
void OrvoGLRenderWindow::NoteSurveyedDraw(size_t from) {
    // Only the window surveyed keeps its draws' boxes (a draw into another target is not one
    // of its frame's).
    if (!m_bSurveying) return;
    OrvoGLSurveyedDraw draw;
    draw.touches = m_Queue.SurveyedBox(from, draw.box);
    draw.from = from;
    m_SurveyedDraws.push_back(draw);
}

// Clears only what the current frame draws again, so that the pixels outside keep the last frame's
// picture. The write masks are opened first because glClear obeys them.
void OrvoGLRenderWindow::Clear() {
    const OrvoColor& c = m_BackgroundColor;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(c.r, c.g, c.b, c.a);
    glClearDepth(1.0);
    glClearStencil(0);
    // Rows count from the top here, from the bottom in OpenGL.
    const auto clearIn = [this](const OrvoRaster::Rect& r) {
        // With 600 rows, a rectangle from top 100 to bottom 250 gets a scissor starting at 600 -
        // 250 = 350 and 150 rows high.
        glScissor(GLint(r.left), GLint(m_nFramebufferHeight - r.bottom), GLsizei(r.right - r.left),
                  GLsizei(r.bottom - r.top));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    };
    // Pieces go before the rectangle, since Render sets both. Clearing the whole rectangle would
    // wipe the picture between the pieces, where no draw is made to restore it.
    if (const std::vector<OrvoRaster::Rect>* pieces = m_pGLSystem->GetFramePieces()) {
        glEnable(GL_SCISSOR_TEST);
        for (const OrvoRaster::Rect& piece : *pieces) clearIn(piece);
    } else if (const OrvoRaster::Rect* kept = m_pGLSystem->GetFrameRect()) {
        glEnable(GL_SCISSOR_TEST);
        clearIn(*kept);
    } else {
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    m_pGLSystem->InvalidateState();
    m_bReadBackStale = true;
}

// The null rectangle lets the clear and the draws cover the whole frame. The second SetFrame ends
// the frame, so later draws into this window count as made outside it.
void OrvoGLRenderWindow::drawWhole() {
    m_pGLSystem->SetFrame(this, nullptr);
    Clear();
    renderScene();
    m_pGLSystem->SetFrame(nullptr, nullptr);
}

// Depending on the survey, a frame is drawn whole, drawn in part over the last one, or not drawn
// at all. The scene may run twice, once for the survey and once for the card, and a partial frame
// in pieces relies on both runs making the same draws in the same order.
void OrvoGLRenderWindow::Render() {
    if (m_pGLSystem->IsSoftware()) {
        OrvoHeadlessRenderWindow::Render();
        return;
    }
    if (!BindForDrawing()) {
        // Binding may itself have caused the fallback, in which case this frame is still drawn, by
        // the rasteriser.
        if (m_pGLSystem->IsSoftware()) OrvoHeadlessRenderWindow::Render();
        return;
    }
    const Clock::time_point start = Clock::now();
    OrvoRaster::DrawQueue::Change change;
    bool drawn = false;
    if (surveyWanted()) {
        if (!m_Queue.SurveyCompares()) {
            // A survey with nothing to compare with answers Whole: the frame is drawn whole first,
            // and surveyed (for the next frame to be compared with) while the driver's threads
            // draw it, so that it takes little more than a frame drawn whole.
            drawWhole();
            drawn = true;
            // Sends the commands off now; otherwise they could wait in the driver until the
            // present, and the survey would not overlap with the drawing.
            glFlush();
        }
        // The card may have failed during drawWhole, so the state is asked for again.
        if (!m_pGLSystem->IsSoftware()) change = survey();
    }
    if (drawn) {
        // The frame is already drawn but not yet shown. A fresh Change keeps the survey's answer
        // from sending it down the path that leaves the last picture up.
        change = OrvoRaster::DrawQueue::Change();
    } else if (change.kind != OrvoRaster::DrawQueue::Change::Same) {
        const bool partial = change.kind == OrvoRaster::DrawQueue::Change::Partial;
        m_pGLSystem->SetFrame(this, partial ? &change.rect : nullptr);
        // A still overlay is put on from its layers, drawn into them first when they do not
        // hold it.
        size_t overlay = m_SurveyedDraws.size();
        bool drawLayers = false;
        // prepareLayers stands last so that layers are made only for a partial frame that has an
        // overlay and a working program to put it on.
        if (partial && change.overlayId != 0 && m_pGLSystem->LayersWork() && prepareLayers()) {
            overlay = overlayDraw(change.overlayFrom);
            // If the layers hold overlay 7 and the survey names 7 again, they are used as they are
            // and its draws are skipped; if it names 8, they are cleared and drawn anew.
            drawLayers = change.overlayId != m_nLayerId;
            if (drawLayers && overlay < m_SurveyedDraws.size()) clearLayers();
        }
        const bool overlaid = overlay < m_SurveyedDraws.size();
        // Pieces apart (a sky moving between windows) are drawn each on its own: a draw is made
        // only in the pieces it touches, so the windows between them are not drawn again.
        const bool pieces = partial && (change.pieces.size() > 1 || overlaid);
        // The system keeps these pointers, so `change` and m_SurveyedDraws must stay untouched
        // until they are taken back below. An overlay needs this path even with one piece, because
        // its draws are told apart by their number in the survey.
        if (pieces) m_pGLSystem->SetFramePieces(&change.pieces, &m_SurveyedDraws);
        if (overlaid) m_pGLSystem->SetFrameOverlay(overlay, drawLayers ? this : nullptr);
        Clear();
        renderScene();
        if (overlaid) {
            m_pGLSystem->SetFrameOverlay(SIZE_MAX, nullptr);
            // Cleared before the attempt, so that a failure leaves the layers counted as empty.
            m_nLayerId = 0;
            // The scene may have left another target or a layer bound, and PutLayersOn works on
            // whatever framebuffer is bound. If any step fails, the picture lacks its overlay, so
            // later frames must not build on it.
            if (!m_pGLSystem->IsSoftware() && BindForDrawing() &&
                m_pGLSystem->PutLayersOn(m_nLayerColors[0], m_nLayerColors[1], change.pieces,
                                         m_nFramebufferHeight))
                m_nLayerId = change.overlayId;
            else
                ForgetFrames();
        }
        if (pieces) {
            // Asked before the pieces are taken back, because the check counts the draws against
            // the survey's boxes. On a mismatch, boxes were applied to the wrong draws, and
            // neither the picture nor the layers can be built on.
            if (!m_pGLSystem->FrameDrawsMatched()) {
                ForgetFrames();
                m_nLayerId = 0;
            }
            m_pGLSystem->SetFramePieces(nullptr, nullptr);
        }
        m_pGLSystem->SetFrame(nullptr, nullptr);
    }
    ++m_nFrames;
    if (m_pGLSystem->IsSoftware()) {
        // The card gave up during the scene; the rest of it is in memory.
        const OrvoRaster::Framebuffer& image = GetFramebuffer();
        if (m_Presenter) m_Presenter(image);
        if (m_hWnd && !image.color.empty())
            m_hWnd->PresentImage(image.color.data(), image.width, image.height);
        return;
    }
    // Reading back makes the processor wait for the card, so it is done only when a presenter
    // wants the image.
    if (m_Presenter) m_Presenter(ReadBack());
    if (change.kind == OrvoRaster::DrawQueue::Change::Same && showsLastFrame()) {
        ++m_nFramesLeftShown;
    } else {
        Present();
    }
    // A window without a scene draws nothing that tells what its frames cost.
    if (m_pGLSystem->SurveysByCost() && GetScene())
        m_SurveyCost.Note(m_SurveyFrame, std::chrono::duration<double>(Clock::now() - start).count());
}

// Tells whether the copy and the swap can be left out. A changed drawable size needs a newly
// scaled copy, and after kMaxFramesLeftShown skipped frames one is presented anyway, which starts
// the count again.
bool OrvoGLRenderWindow::showsLastFrame() const {
    if (m_nPresents == 0 || m_nFramesLeftShown >= kMaxFramesLeftShown || !m_pSDLWindow) return false;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(m_pSDLWindow, &dw, &dh);
    return dw == m_nPresentedWidth && dh == m_nPresentedHeight;
}

// More than a question: it resets the kind of frame noted for the cost, which survey() may change
// afterwards, and can make the queue forget its last survey. Render asks it once a frame.
bool OrvoGLRenderWindow::surveyWanted() {
    m_SurveyFrame = OrvoGLSurveyCost::Frame::Whole;
    const bool paysOff = !m_pGLSystem->SurveysByCost() || m_SurveyCost.Wanted();
    // Frames drawn whole in between leave the last survey nothing to be compared with.
    if (!paysOff) m_Queue.Forget();
    if (!m_pGLSystem->SurveysFrames() || !paysOff || !m_Queue.SurveyWanted() || !GetScene()) {
        // Frames that move everywhere (a match) put no still overlay on: its layers go.
        if (m_nLayerFramebuffers[0]) releaseLayers();
        return false;
    }
    return true;
}

// Runs the scene with its draws going to the queue instead of the card. The queue starts from the
// same background, depth 1 and stencil 0 as Clear, so that it judges the frame the card would
// draw.
OrvoRaster::DrawQueue::Change OrvoGLRenderWindow::survey() {
    PrepareFramebuffer();
    const OrvoColor& c = m_BackgroundColor;
    // Draw numbers start from 0 in each survey; boxes left from the last one would be matched with
    // the wrong draws.
    m_SurveyedDraws.clear();
    m_Queue.BeginSurvey(m_Framebuffer, OrvoRaster::PackColor({c.r, c.g, c.b, c.a}), 1.0f, 0);
    m_pGLSystem->SetSurveying(true);
    m_bSurveying = true;
    renderScene();
    // Both flags are down again before the card draws, otherwise the real draws would go to the
    // queue as well.
    m_bSurveying = false;
    m_pGLSystem->SetSurveying(false);
    const OrvoRaster::DrawQueue::Change change = m_Queue.EndSurvey();
    // A survey with nothing to compare cannot save any drawing, so its cost is noted under a kind
    // of its own.
    m_SurveyFrame =
        change.compared ? OrvoGLSurveyCost::Frame::Surveyed : OrvoGLSurveyCost::Frame::FirstSurveyed;
    return change;
}

void OrvoGLRenderWindow::Present() {
    if (!m_pSDLWindow || !m_nFramebuffer || m_pGLSystem->IsSoftware()) return;
    // A host may hand over a window made without OpenGL, which cannot be presented to. That is
    // reported once, not on every frame.
    if (!(SDL_GetWindowFlags(m_pSDLWindow) & SDL_WINDOW_OPENGL)) {
        if (!m_bPresentReported)
            ORVO_REPORT("SDL_WINDOW_OPENGL",
                        "The render window's SDL window was made without OpenGL: nothing is shown "
                        "there, read-back and copies still work.");
        m_bPresentReported = true;
        return;
    }
    // The context stays on this window after the copy: the next frame presents here again.
    OrvoGLDevice& device = m_pGLSystem->GetDevice();
    if (!device.MakeCurrent(m_pSDLWindow)) {
        device.MakeCurrent();
        return;
    }
    int dw = 0, dh = 0;
    // The drawable is measured in pixels, which on a high-density display can be more than the
    // window's size.
    SDL_GL_GetDrawableSize(m_pSDLWindow, &dw, &dh);
    // A copy passes the scissor test: it must be off.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_nFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes are copied pixel for pixel. Otherwise the picture is stretched to fill the
    // drawable without keeping its proportions: 800 x 600 shown in 1000 x 600 becomes wider.
    const bool same = dw == int(m_nFramebufferWidth) && dh == int(m_nFramebufferHeight);
    glBlitFramebuffer(0, 0, GLint(m_nFramebufferWidth), GLint(m_nFramebufferHeight), 0, 0, dw, dh,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(m_pSDLWindow);
    m_nPresentedWidth = dw;
    m_nPresentedHeight = dh;
    m_nFramesLeftShown = 0;
    m_pGLSystem->InvalidateState();
    // Back to the framebuffer the system believes is bound.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_nFramebuffer);
    ++m_nPresents;
}

// Reads from the card only when something was drawn since the last call. The result lives in
// m_ReadBack, so the next fresh read overwrites what an earlier reference shows. Only its size and
// colours are filled in here, not depth or stencil.
const OrvoRaster::Framebuffer& OrvoGLRenderWindow::ReadBack() const {
    if (m_pGLSystem->IsSoftware() || !m_nFramebuffer) return GetFramebuffer();
    if (!m_bReadBackStale) return m_ReadBack;
    if (!m_pGLSystem->GetDevice().EnsureCurrent()) return GetFramebuffer();
    const unsigned int w = m_nFramebufferWidth, h = m_nFramebufferHeight;
    std::vector<uint32_t> rows(size_t(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_nFramebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // `rows` holds exactly w * h words, so the rows must arrive without gaps; a row length left
    // set by other code could make OpenGL write past its end.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // 0xAARRGGBB words; OpenGL's rows run bottom to top.
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    m_ReadBack.width = w;
    m_ReadBack.height = h;
    m_ReadBack.color.resize(rows.size());
    // With 600 rows, row 0 here is taken from OpenGL's row 599.
    for (unsigned int y = 0; y < h; ++y)
        std::copy_n(rows.data() + size_t(h - 1 - y) * w, w, m_ReadBack.color.data() + size_t(y) * w);
    m_bReadBackStale = false;
    return m_ReadBack;
}

// Copies the card's picture into the memory image, so that the rasteriser can go on in the middle
// of a frame. It has to run while IsSoftware is still false, since ReadBack otherwise returns the
// memory image itself.
void OrvoGLRenderWindow::TakeImageIntoMemory() {
    PrepareFramebuffer();
    OrvoRaster::Framebuffer& fb = GetFramebuffer();
    // The copies below use one width and height for both images, so a size that differs gets the
    // plain background instead.
    if (!m_nFramebuffer || fb.width != m_nFramebufferWidth || fb.height != m_nFramebufferHeight) {
        const OrvoColor& c = m_BackgroundColor;
        OrvoRaster::Clear(fb, OrvoRaster::PackColor({c.r, c.g, c.b, c.a}), 1.0f, 0);
        return;
    }
    const OrvoRaster::Framebuffer& image = ReadBack();
    fb.color = image.color;
    m_pGLSystem->GetDevice().EnsureCurrent();
    // Depth and stencil too, so what follows is tested against what was drawn.
    const unsigned int w = fb.width, h = fb.height;
    std::vector<uint32_t> packed(size_t(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_nFramebuffer);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, packed.data());
    for (unsigned int y = 0; y < h; ++y)
        for (unsigned int x = 0; x < w; ++x) {
            // Each word holds 24 bits of depth above 8 bits of stencil. 0xFFFFFF01 gives 16777215
            // / 16777215 = 1.0 as depth and 1 as stencil.
            const uint32_t v = packed[size_t(h - 1 - y) * w + x];
            fb.depth[size_t(y) * w + x] = float(v >> 8) / 16777215.0f;
            fb.stencil[size_t(y) * w + x] = uint8_t(v & 0xFF);
        }
}
