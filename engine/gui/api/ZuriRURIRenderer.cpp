/*
 * Stands in for a real renderer by recording state: a quad raises a counter, and a texture is a
 * plain pixel buffer in memory. Textures from the create methods pass through Keep into
 * m_Textures, which owns them until DestroyTexture, DestroyAllTextures or the destructor deletes
 * them. Setup sizes the group table, so a layer can be bound only after it has run, and Shut
 * empties that table again. SetRenderWindow goes through SetDisplaySize, which sends its
 * notification only when the size really changes.
 */
#include "api/ZuriRURIRenderer.h"

#include <algorithm>
#include <vector>

#include "OrvoGUIUtility.h"

namespace ZURIRURI {

namespace {

const ORVOGUI::CSize kTargetSize(800.0f, 600.0f);

class CStandInTexture : public ORVOGUI::CTexture {
public:
    ORVO_HEAP_OPERATORS
    CStandInTexture(ORVOGUI::CRenderer* owner, unsigned width, unsigned height)
        : CTexture(owner), m_nWidth(std::uint16_t(width)), m_nHeight(std::uint16_t(height)) {}
    void LoadFromFile(const ORVOGUI::CString&, const ORVOGUI::CString&) override {}
    // Takes over only the size; the source pixels are not read, so the buffer's content comes from
    // whoever writes through OpenBuffer.
    void LoadFromMemory(const void*, unsigned width, unsigned height, bool) override {
        m_nWidth = std::uint16_t(width);
        m_nHeight = std::uint16_t(height);
    }
    std::uint16_t GetWidth() const override { return m_nWidth; }
    std::uint16_t GetHeight() const override { return m_nHeight; }
    // Fonts draw their glyph pages into the texture's pixels: keep a 32-bit buffer of the
    // texture's size (large enough for compressed pages as well).
    void* OpenBuffer(std::int32_t* pitch) override {
        // The pitch is in bytes, four per pixel: a 256 by 256 texture gives 1024, with 65536
        // elements in the buffer. It is written even when a zero dimension makes the result null.
        if (pitch != nullptr) *pitch = std::int32_t(m_nWidth) * 4;
        if (m_nWidth == 0 || m_nHeight == 0) return nullptr;
        m_Pixels.resize(std::size_t(m_nWidth) * m_nHeight);
        return m_Pixels.data();
    }
    void CloseBuffer() override {}

private:
    std::uint16_t m_nWidth, m_nHeight;
    std::vector<std::uint32_t> m_Pixels;
};

}  // namespace

CStandInRenderer::CStandInRenderer() : m_Size(kTargetSize), m_TargetSize(kTargetSize) {
    m_strIdentifier = ORVOGUI::StringFromUTF8("Orvo GUI stand-in renderer");
}

CStandInRenderer::~CStandInRenderer() {
    DestroyAllTextures();
}

void CStandInRenderer::Setup(unsigned groups) {
    m_Layers.assign(groups, 0);
}

// Leaves m_Textures alone, so textures outlive Shut until they are destroyed explicitly or with
// the renderer.
void CStandInRenderer::Shut() {
    m_Layers.clear();
    m_nQuads = 0;
    m_pView = nullptr;
    ORVOGUI::DebugPrint("GUI: Shut OrvoGLRenderer.");
}

void CStandInRenderer::SetDisplaySize(float width, float height) {
    // One dimension that is not above zero discards both: (0, 600) selects the whole target size,
    // not a mix of the two.
    const ORVOGUI::CSize size = width > 0.0f && height > 0.0f ? ORVOGUI::CSize(width, height) : m_TargetSize;
    if (size == m_Size) return;
    m_Size = size;
    NotifyDisplayModeChanged();
}

void CStandInRenderer::AddQuad(const ORVOGUI::CRect&, float, const ORVOGUI::CTexture*, const ORVOGUI::CRect&,
                               const ORVOGUI::CColorRect&, std::int32_t) {
    ++m_nQuads;
}

ORVOGUI::CTexture* CStandInRenderer::CreateBlankTexture(float size) {
    return Keep(new CStandInTexture(this, unsigned(size), unsigned(size)));
}

ORVOGUI::CTexture* CStandInRenderer::CreateTextureFromFile(const ORVOGUI::CString&, const ORVOGUI::CString&) {
    return Keep(new CStandInTexture(this, 256, 256));
}

ORVOGUI::CTexture* CStandInRenderer::CreateTexture() {
    return Keep(new CStandInTexture(this, 256, 256));
}

void CStandInRenderer::DestroyTexture(ORVOGUI::CTexture* texture) {
    auto found = std::find(m_Textures.begin(), m_Textures.end(), texture);
    // Only a pointer still in the list is deleted, so null or a second call with the same texture
    // does nothing.
    if (found == m_Textures.end()) return;
    m_Textures.erase(found);
    delete texture;
}

void CStandInRenderer::DestroyAllTextures() {
    for (ORVOGUI::CTexture* texture : m_Textures) delete texture;
    m_Textures.clear();
}

ORVOGUI::CRect CStandInRenderer::GetDisplayRect() const {
    return ORVOGUI::CRect(0.0f, 0.0f, m_Size.width, m_Size.height);
}

bool CStandInRenderer::SetLayerForRenderGrpEx(unsigned group, int layer) {
    if (group >= m_Layers.size()) return false;
    m_Layers[group] = layer;
    return true;
}

int CStandInRenderer::GetLayerOfGroup(unsigned group) const {
    // A result of 0 means either layer 0 or a group outside the table; GetGroupCount tells them
    // apart.
    return group < m_Layers.size() ? m_Layers[group] : 0;
}

void CStandInRenderer::SetRenderWindow(void* target) {
    m_pTarget = target;
    SetDisplaySize(m_TargetSize.width, m_TargetSize.height);
}

ORVOGUI::CTexture* CStandInRenderer::Keep(ORVOGUI::CTexture* texture) {
    m_Textures.push_back(texture);
    return texture;
}

}  // namespace ZURIRURI
