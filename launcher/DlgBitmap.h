#pragma once

// The updater window's pictures: 32-bit pixels (0xAARRGGBB, straight alpha) in memory, with the
// few drawing operations the window needs: fills, stretched copies and alpha blends of parts of
// other bitmaps, and blending a colour through a coverage mask (text).

#include <cstdint>
#include <vector>

struct CDlgRect {
    int m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;
    int Right() const { return m_nX + m_nWidth; }
    int Bottom() const { return m_nY + m_nHeight; }
    bool Contains(int x, int y) const { return x >= m_nX && y >= m_nY && x < Right() && y < Bottom(); }
    bool IsEmpty() const { return m_nWidth <= 0 || m_nHeight <= 0; }
};

class CDlgBitmap {
public:
    CDlgBitmap() = default;
    CDlgBitmap(int width, int height, uint32_t colour = 0xFF000000u);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    bool IsEmpty() const { return m_nWidth <= 0 || m_nHeight <= 0; }
    const uint32_t* GetPixels() const { return m_vecPixels.data(); }
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t colour);

    void Fill(const CDlgRect& rect, uint32_t colour);
    // Copies `from` of `source` stretched over `to` (nearest pixel), replacing what is there.
    void Stretch(const CDlgBitmap& source, const CDlgRect& from, const CDlgRect& to);
    // As Stretch, blended by the source's own alpha times `alpha` (0 to 255).
    void Blend(const CDlgBitmap& source, const CDlgRect& from, const CDlgRect& to, int alpha);
    // Blends `colour` at (x, y) with `coverage` (0 to 255) as its alpha, inside `clip` only.
    void BlendCoverage(int x, int y, uint32_t colour, int coverage, const CDlgRect& clip);

private:
    template <class Put>
    void stretch(const CDlgBitmap& source, const CDlgRect& from, const CDlgRect& to, Put put);

    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_vecPixels;
};

// The colour `a` blended over `b` with `alpha` (0 to 255); the result is opaque.
uint32_t BlendColour(uint32_t a, uint32_t b, int alpha);
