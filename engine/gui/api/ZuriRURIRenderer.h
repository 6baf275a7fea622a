#pragma once

// The renderer the host API starts the GUI with when the host gives no device: it keeps the
// GUI's quads in memory, in render groups that the host binds to engine render layers, and
// makes textures of the requested size. It stands where the engine renderer goes until that
// renderer draws through the engine; the engine hooks of the API (render target, 2D view,
// render entity, layers) are kept here so that their calls already behave as the host expects.

#include <cstdint>
#include <vector>

#include "OrvoGUIRenderer.h"

namespace ZURIRURI {

class ORVOGUI_EXPORT CStandInRenderer : public ORVOGUI::CRenderer {
public:
    ORVO_HEAP_OPERATORS
    CStandInRenderer();
    ~CStandInRenderer() override;

    void Setup(unsigned groups) override;
    void Shut() override;
    void SetDisplaySize(float width, float height) override;
    void SetCurAddQuadGrp(std::int32_t group) override { m_nGroup = group; }
    std::int32_t GetCurAddQuadGrp() const override { return m_nGroup; }
    void AddQuad(const ORVOGUI::CRect& dest, float z, const ORVOGUI::CTexture* texture,
                 const ORVOGUI::CRect& textureRect, const ORVOGUI::CColorRect& colours,
                 std::int32_t quadSplitMode) override;
    void DrawQuads() override { ++m_nDrawCalls; }
    void ClearQuads() override { m_nQuads = 0; }
    void EnableQueueing(bool enabled) override { m_bQueueing = enabled; }
    bool IsQueueing() const override { return m_bQueueing; }
    ORVOGUI::CTexture* CreateBlankTexture(float size) override;
    ORVOGUI::CTexture* CreateTextureFromFile(const ORVOGUI::CString& fileName,
                                             const ORVOGUI::CString& resourceGroup) override;
    ORVOGUI::CTexture* CreateTexture() override;
    void DestroyTexture(ORVOGUI::CTexture* texture) override;
    void DestroyAllTextures() override;
    float GetDisplayWidth() const override { return m_Size.width; }
    float GetDisplayHeight() const override { return m_Size.height; }
    ORVOGUI::CSize GetDisplaySize() const override { return m_Size; }
    ORVOGUI::CRect GetDisplayRect() const override;
    unsigned GetMaxTextureSize() const override { return 2048; }
    unsigned GetHorizontalDpi() const override { return 96; }
    unsigned GetVerticalDpi() const override { return 96; }

    // Engine hooks.
    bool SetLayerForGroup(unsigned group, int layer);
    int GetLayerOfGroup(unsigned group) const;
    unsigned GetGroupCount() const { return unsigned(m_Layers.size()); }
    // The target's size: the display size the render target gives (800 by 600 until the
    // engine renderer reads it from the target).
    void SetRenderTarget(void* target);
    void* GetRenderTarget() const { return m_pTarget; }
    ORVOGUI::CSize GetTargetSize() const { return m_TargetSize; }
    void Setup2DView(void* view) { m_pView = view; }
    void Close2DView() { m_pView = nullptr; }
    void* Get2DView() const { return m_pView; }
    // The node under which the groups hang: this renderer's own group table.
    void* GetRenderEntity() { return m_Layers.empty() ? nullptr : m_Layers.data(); }

    std::size_t GetQuadCount() const { return m_nQuads; }
    int GetDrawCalls() const { return m_nDrawCalls; }

private:
    ORVOGUI::CTexture* Keep(ORVOGUI::CTexture* texture);

    ORVOGUI::CSize m_Size;
    ORVOGUI::CSize m_TargetSize;
    std::int32_t m_nGroup = -1;
    bool m_bQueueing = true;
    std::size_t m_nQuads = 0;
    int m_nDrawCalls = 0;
    std::vector<int> m_Layers;
    std::vector<ORVOGUI::CTexture*> m_Textures;
    void* m_pTarget = nullptr;
    void* m_pView = nullptr;
};

}  // namespace ZURIRURI
