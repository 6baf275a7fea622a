#pragma once

// The renderer the host API starts the GUI with when no engine render system runs (a script
// driving the GUI from a plain Python process, say): it keeps count of the GUI's quads, keeps
// the render groups that the host binds to engine render layers, and makes textures of the
// requested size that keep their pixels. Its engine hooks carry the engine renderer's names and
// answer as that renderer does, so the host's calls behave the same with or without an engine.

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
    bool SetLayerForRenderGrpEx(unsigned group, int layer);
    int GetLayerOfGroup(unsigned group) const;
    unsigned GetGroupCount() const { return unsigned(m_Layers.size()); }
    // With no engine there is no target to measure: the display takes the stand-in's fixed
    // target size of 800 by 600.
    void SetRenderWindow(void* target);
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
