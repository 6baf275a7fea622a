#include "Backend/OrvoHeadlessRenderWindow.h"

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
    // An engine-made window goes with its render window.
    if (m_hWnd && !m_bExternal) {
        m_hWnd->SetUserData(nullptr);
        m_hWnd->Destroy();
    }
    m_hWnd = nullptr;
}

void OrvoHeadlessRenderWindow::PrepareFramebuffer() {
    // The image has the render target's size, the one views project onto.
    unsigned int w = m_nWidth, h = m_nHeight;
    if (w > kMaxSide || h > kMaxSide) w = h = 0;
    if (w != m_Framebuffer.width || h != m_Framebuffer.height) OrvoRaster::Resize(m_Framebuffer, w, h);
}

void OrvoHeadlessRenderWindow::Render() {
    PrepareFramebuffer();
    const OrvoColor& c = m_BackgroundColor;
    OrvoRaster::Clear(m_Framebuffer, OrvoRaster::PackColor({c.r, c.g, c.b, c.a}), 1.0f, 0);
    renderScene();
    ++m_nFrames;
    if (m_Presenter) m_Presenter(m_Framebuffer);
    if (m_hWnd && !m_Framebuffer.color.empty())
        m_hWnd->PresentImage(m_Framebuffer.color.data(), m_Framebuffer.width, m_Framebuffer.height);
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
