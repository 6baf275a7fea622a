/*
 * Supplies the base part of a renderer: default bodies that do nothing or just store a value, the
 * resource provider it makes and deletes, and the display-change event. A back end overrides what
 * it needs.
 */
#include "OrvoGUIRenderer.h"

#include "OrvoGUIResourceProvider.h"

namespace ORVOGUI {

CTexture::~CTexture() = default;

CRenderer::CRenderer()
    : m_strIdentifier(StringFromUTF8("Unknown renderer (vendor did not set the ID string!)")) {
    AddEvent(StringFromUTF8("DisplayModeChanged"));
}

CRenderer::~CRenderer() {
    delete m_pResourceProvider;
}

void CRenderer::Setup(unsigned) {}
void CRenderer::Shut() {}
void CRenderer::SetDisplaySize(float, float) {}
void CRenderer::SetQuadGroupingMode(std::int32_t mode) {
    m_nQuadGroupingMode = mode;
}
void CRenderer::SetCurAddQuadGrp(std::int32_t) {}
// The base keeps no group, so this is -1 whatever SetCurAddQuadGrp was given.
std::int32_t CRenderer::GetCurAddQuadGrp() const {
    return -1;
}
void CRenderer::CommitQuads() {}

CResourceProvider* CRenderer::CreateResourceProvider() {
    // A provider stored earlier stays where it is: its user still holds it.
    m_pResourceProvider = NewObject<CDefaultResourceProvider>();
    return m_pResourceProvider;
}

void CRenderer::NotifyDisplayModeChanged() {
    CEventArgs args;
    FireEvent(StringFromUTF8("DisplayModeChanged"), args, StringFromUTF8("Renderer"));
}

}  // namespace ORVOGUI
