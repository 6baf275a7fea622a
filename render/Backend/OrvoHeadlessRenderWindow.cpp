#include "Backend/OrvoHeadlessRenderWindow.h"

#include <vector>

#include "Backend/OrvoHeadlessPendingDraws.h"
#include "Backend/OrvoHeadlessRenderSystem.h"
#include "Backend/OrvoHeadlessTexture.h"
#include "Object/OrvoScene.h"

namespace {
// Framebuffers larger than this on either side are not allocated: a lying size must not take
// the whole memory.
constexpr unsigned int kMaxSide = 16384;
}  // namespace

OrvoHeadlessRenderWindow::OrvoHeadlessRenderWindow(OrvoHeadlessRenderSystem* system, const OrvoString& name,
                                                   unsigned int width, unsigned int height, bool fullScreen,
                                                   OrvoWindowHandle handle,
                                                   const OrvoNameValuePairList* params)
    : OrvoRenderWindow(name, width, height, fullScreen, handle, params), m_pSystem(system) {
    PrepareFramebuffer();
    OrvoRaster::Clear(m_Framebuffer,
                      OrvoRaster::PackColor({m_BackgroundColor.r, m_BackgroundColor.g, m_BackgroundColor.b,
                                             m_BackgroundColor.a}),
                      1.0f, 0);
}

OrvoHeadlessRenderWindow::~OrvoHeadlessRenderWindow() {
    OrvoHeadlessPendingDraws::Remove(&m_Queue);
    // An engine-made window goes with its render window.
    if (m_hWnd && !m_bExternal) {
        m_hWnd->SetUserData(nullptr);
        m_hWnd->Destroy();
    }
    m_hWnd = nullptr;
}

const OrvoRaster::Framebuffer& OrvoHeadlessRenderWindow::GetFramebuffer() const {
    FlushDraws();
    return m_Framebuffer;
}

OrvoRaster::Framebuffer& OrvoHeadlessRenderWindow::GetFramebuffer() {
    FlushDraws();
    // What is written through it is not the queue's.
    m_Queue.Forget();
    return m_Framebuffer;
}

OrvoRaster::DrawQueue& OrvoHeadlessRenderWindow::GetDrawQueue() {
    OrvoHeadlessPendingDraws::Add(&m_Queue);
    return m_Queue;
}

void OrvoHeadlessRenderWindow::FlushDraws() const {
    m_Queue.Flush();
}

void OrvoHeadlessRenderWindow::EndSceneDraws() const {
    if (!m_bInFrame) FlushDraws();
}

void OrvoHeadlessRenderWindow::PrepareFramebuffer() {
    // The image has the render target's size, the one views project onto.
    unsigned int w = m_nWidth, h = m_nHeight;
    if (w > kMaxSide || h > kMaxSide) w = h = 0;
    if (w != m_Framebuffer.width || h != m_Framebuffer.height) OrvoRaster::Resize(GetFramebuffer(), w, h);
}

void OrvoHeadlessRenderWindow::Render() {
    PrepareFramebuffer();
    const OrvoColor& c = m_BackgroundColor;
    // The clear waits with the scene's draws, and is shared by the same threads; the frame is
    // drawn where it differs from the last one.
    GetDrawQueue().BeginFrame(m_Framebuffer, OrvoRaster::PackColor({c.r, c.g, c.b, c.a}), 1.0f, 0,
                              m_pSystem->GetDrawOptions().threads);
    m_bInFrame = true;
    renderScene();
    m_bInFrame = false;
    m_Queue.EndFrame();
    ++m_nFrames;
    const OrvoRaster::Framebuffer& image =
        static_cast<const OrvoHeadlessRenderWindow&>(*this).GetFramebuffer();
    if (m_Presenter) m_Presenter(image);
    if (m_hWnd && !image.color.empty()) present(image);
}

void OrvoHeadlessRenderWindow::present(const OrvoRaster::Framebuffer& image) {
    // What the window shows is copied again only where the frame was drawn; an unchanged frame
    // is left to it, though not for ever, since a window system may lose what a window shows.
    const OrvoRaster::DrawQueue::Change drawn = m_Queue.LastFrameDrawn();
    if (drawn.kind == OrvoRaster::DrawQueue::Change::Same && m_nUnchangedLeftShown < kMaxUnchangedLeftShown &&
        m_bShownOnce) {
        ++m_nUnchangedLeftShown;
        return;
    }
    m_nUnchangedLeftShown = 0;
    m_bShownOnce = true;
    if (drawn.kind == OrvoRaster::DrawQueue::Change::Partial) {
        std::vector<OrvoNativeWindow::ImageRect> rects;
        rects.reserve(drawn.pieces.size());
        for (const OrvoRaster::Rect& r : drawn.pieces)
            rects.push_back(OrvoNativeWindow::ImageRect{int(r.left), int(r.top), int(r.right - r.left),
                                                        int(r.bottom - r.top)});
        m_hWnd->PresentImagePart(image.color.data(), image.width, image.height, rects.data(), rects.size());
        return;
    }
    m_hWnd->PresentImage(image.color.data(), image.width, image.height);
}

void OrvoHeadlessRenderWindow::renderScene() {
    if (OrvoScene* scene = GetScene()) scene->Render();
}

bool OrvoHeadlessRenderWindow::SaveImage(const std::string& path, std::string* error) const {
    return OrvoRaster::SavePng(ReadBack(), path, error);
}

OrvoTexturePtr OrvoHeadlessRenderWindow::CopyToTexture() {
    return OrvoHeadlessTexture::FromFramebuffer(ReadBack());
}
