/*
 * Prepares a view for 2D drawing and turns its units into those of the render target each time
 * rendering begins. The metrics mode steers both the reported size and RenderBegin, which puts a
 * scale on top of the current matrix stack and then converts the scissor rectangle to whole
 * pixels. That rectangle is worked out afresh at each begin, so a new mode or target size shows
 * from the next one on.
 */
#include "Object/Orvo2DView.h"

#include "Math/OrvoStack.h"

ORVO_IMPLEMENT_DYNAMIC(Orvo2DView, OrvoView)

namespace {

// The 2D layer lies above the scene's default layer.
const ORVORENDERLAYER k2DLayer = 800;

}  // namespace

Orvo2DView::Orvo2DView() {
    init();
}

Orvo2DView::Orvo2DView(const OrvoString& name) : OrvoView(name) {
    init();
}

Orvo2DView::Orvo2DView(const Orvo2DView& other) : OrvoView(other), m_eMetricsMode(other.m_eMetricsMode) {}

Orvo2DView& Orvo2DView::operator=(const Orvo2DView& other) {
    if (this == &other) return *this;
    OrvoView::operator=(other);
    m_eMetricsMode = other.m_eMetricsMode;
    return *this;
}

Orvo2DView::~Orvo2DView() {}

void Orvo2DView::init() {
    SetRenderLayer(k2DLayer);
    m_eMetricsMode = ORVOMETRICS_PIXEL;
    m_eProjectionMode = PM_2;
    m_fFov = 90.0f;
    m_fAspect = 1.0f;
    m_fNearClip = 0.1f;
    m_fFarClip = 100.0f;
    m_bChanged = true;
}

float Orvo2DView::GetWidth() const {
    return m_eMetricsMode == ORVOMETRICS_RELATIVE ? 1.0f : OrvoView::GetWidth();
}

float Orvo2DView::GetHeight() const {
    return m_eMetricsMode == ORVOMETRICS_RELATIVE ? 1.0f : OrvoView::GetHeight();
}

void Orvo2DView::RenderBegin() {
    OrvoView::RenderBegin();
    const float w = static_cast<float>(m_nRenderTargetWidth), h = static_cast<float>(m_nRenderTargetHeight);
    if (OrvoStack<OrvoMat4A16>* matrices = OrvoStack<OrvoMat4A16>::GetCurrent()) {
        OrvoMat4A16 scale(mat4_identity);
        // Without a target there is no pixel to scale to; the identity keeps the numbers finite.
        if (m_eMetricsMode == ORVOMETRICS_PIXEL && w > 0.0f && h > 0.0f) {
            // On a target 800 wide, x = 400 becomes 0.5, the number relative mode uses for the
            // same place.
            scale[0].x = 1.0f / w;
            scale[1].y = 1.0f / h;
            scale[2].z = 1.0f / w;
        }
        matrices->SetTop(scale);
    }
    if (m_pScissor == nullptr) return;
    OrvoRect<float> r = m_pScissor->rect;
    if (m_eMetricsMode == ORVOMETRICS_RELATIVE) {
        r.left *= w;
        r.right *= w;
        r.top *= h;
        r.bottom *= h;
    }
    // Dividing by 3 gives the column, the remainder the row: value 5 on 800 by 600 is column 1,
    // row 2, so x0 = 400 and y0 = 600.
    const unsigned int a = static_cast<unsigned int>(m_pScissor->eAlignment);
    const float x0 = static_cast<float>(a / 3) * 0.5f * w;
    const float y0 = static_cast<float>(a % 3) * 0.5f * h;
    m_pScissor->pixels.left = static_cast<unsigned int>(static_cast<int>(r.left + x0));
    m_pScissor->pixels.right = static_cast<unsigned int>(static_cast<int>(r.right + x0));
    // View y runs up but pixel rows run down, hence the subtraction: with y0 = 0, a top of -10
    // gives row 10.
    m_pScissor->pixels.top = static_cast<unsigned int>(static_cast<int>(y0 - r.top));
    m_pScissor->pixels.bottom = static_cast<unsigned int>(static_cast<int>(y0 - r.bottom));
}
