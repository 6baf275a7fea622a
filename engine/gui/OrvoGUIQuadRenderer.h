#pragma once

// What the GUI's renderers share: the queued quad, the batcher that orders quads into as few
// draw calls as the picture allows, and a renderer base that keeps the display rectangle, the
// queueing switch and the textures a renderer made.
//
// Batching. Quads arrive in draw order; later quads cover earlier ones where they overlap. The
// batcher puts each quad into a batch of its key (the texture it draws from): the last batch of
// that key when no quad of a later batch overlaps it, else a new batch at the end. Drawing the
// batches in order, each in the order its quads arrived, then gives the same picture as drawing
// the quads one by one (quads that do not overlap share no pixel, so their order is free), while
// a screen of windows that each draw a frame and a text costs one call per texture instead of
// two per window. Quads that only share an edge do not overlap: the back ends fill by the
// top-left rule, so such quads never share a pixel. A uniform grid over the display finds the
// quads a new one may overlap; a cell that holds too many later quads to test counts as
// overlapped, which costs a batch, never a pixel.

#include <cstdint>

#include "OrvoGUIRenderer.h"

namespace ORVOGUI {

struct SQueuedQuad {
    const CTexture* m_pTexture;
    CRect m_Dest;  // in GUI pixels, as placed on the back end's pixel grid
    float m_fZ;
    CRect m_TexRect;
    std::uint32_t m_Colors[4];  // ARGB: top-left, top-right, bottom-left, bottom-right
    std::int32_t m_nSplitMode;
};

ORVOGUI_EXPORT SQueuedQuad MakeQueuedQuad(const CRect& dest, float z, const CTexture* texture,
                                          const CRect& textureRect, const CColorRect& colours,
                                          std::int32_t splitMode);

class ORVOGUI_EXPORT CQuadBatcher {
public:
    struct SBatch {
        std::uintptr_t m_nKey;
        std::uint32_t m_nFirst;  // into GetOrder()
        std::uint32_t m_nCount;
    };

    // Starts over for quads placed over bounds (quads outside it are still batched correctly).
    void Reset(const CRect& bounds);
    // The next quad in draw order; quads are numbered from 0 in the order they are added.
    void Add(std::uintptr_t key, const CRect& dest);
    // Lays the batches out: GetOrder lists the quads batch by batch.
    void Finish();

    const CVector<SBatch>& GetBatches() const { return m_Batches; }
    const CVector<std::uint32_t>& GetOrder() const { return m_Order; }

private:
    struct SEntry {
        CRect m_Rect;
        std::uint32_t m_nBatch;
    };
    struct SCell {
        CVector<SEntry> m_Entries;
        std::uint32_t m_nHighest = 0;  // the highest batch of any entry, plus one (0: empty)
    };
    struct SCellRange {
        int x0, y0, x1, y1;
    };

    SCellRange CellsOf(const CRect& rect) const;
    // Whether a quad of a batch after `batch` overlaps rect.
    bool LaterBatchOverlaps(const SCellRange& cells, const CRect& rect, std::uint32_t batch) const;

    CRect m_Bounds;
    int m_nColumns = 0, m_nRows = 0;
    CVector<SCell> m_Cells;
    CVector<SBatch> m_Batches;
    CVector<std::uint32_t> m_BatchOfQuad;
    CVector<std::int64_t> m_LastBatchOfKey;  // per distinct key, in m_Keys order
    CVector<std::uintptr_t> m_Keys;
    CVector<std::uint32_t> m_Order;
};

// A renderer that keeps its textures, display rectangle and queueing switch; the back ends derive
// from it and supply the texture kind and the drawing.
class ORVOGUI_EXPORT CQuadRenderer : public CRenderer {
public:
    ~CQuadRenderer() override;

    CTexture* CreateBlankTexture(float size) override;
    CTexture* CreateTextureFromFile(const CString& fileName, const CString& resourceGroup) override;
    void DestroyTexture(CTexture* texture) override;
    void DestroyAllTextures() override;
    void EnableQueueing(bool enabled) override { m_bQueueing = enabled; }
    bool IsQueueing() const override { return m_bQueueing; }
    float GetDisplayWidth() const override { return m_DisplayRect.right - m_DisplayRect.left; }
    float GetDisplayHeight() const override { return m_DisplayRect.bottom - m_DisplayRect.top; }
    CSize GetDisplaySize() const override { return CSize(GetDisplayWidth(), GetDisplayHeight()); }
    CRect GetDisplayRect() const override { return m_DisplayRect; }
    unsigned GetHorizontalDpi() const override { return 96; }
    unsigned GetVerticalDpi() const override { return 96; }

protected:
    // Files a texture the renderer made; the renderer's users destroy it through DestroyTexture.
    CTexture* Keep(CTexture* texture);
    // Makes the texture a blank square of the side (the back end's blank creation).
    virtual void MakeBlank(CTexture& texture, unsigned side) = 0;
    const CVector<CTexture*>& GetTextures() const { return m_Textures; }

    CRect m_DisplayRect;
    bool m_bQueueing = true;

private:
    CVector<CTexture*> m_Textures;
};

}  // namespace ORVOGUI
