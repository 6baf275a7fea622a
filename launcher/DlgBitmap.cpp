/*
 * Keeps a picture as rows of 32-bit pixels and draws into it. Stretch and Blend share one sampling
 * loop and differ only in the function that combines the source pixel with the one already there.
 * Blend and BlendCoverage both mix through BlendColour, which leaves the written pixel opaque.
 */
#include "launcher/DlgBitmap.h"

#include <algorithm>

uint32_t BlendColour(uint32_t a, uint32_t b, int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        // Adding 127 rounds to the nearest value: 200 over 101 with alpha 128 is 38427 / 255,
        // about 150.7, and gives 151. The top bytes of both colours play no part.
        out |= uint32_t((ca * alpha + cb * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

// Negative sizes become 0, and the pixel count uses the clamped members, which are declared before
// the vector.
CDlgBitmap::CDlgBitmap(int width, int height, uint32_t colour)
    : m_nWidth(std::max(0, width)),
      m_nHeight(std::max(0, height)),
      m_vecPixels(size_t(m_nWidth) * size_t(m_nHeight), colour) {}

uint32_t CDlgBitmap::GetPixel(int x, int y) const {
    // 0 is fully transparent: Blend then keeps the target's colour, while Stretch writes opaque
    // black.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
    return m_vecPixels[size_t(y) * size_t(m_nWidth) + size_t(x)];
}

void CDlgBitmap::SetPixel(int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
    m_vecPixels[size_t(y) * size_t(m_nWidth) + size_t(x)] = colour;
}

void CDlgBitmap::Fill(const CDlgRect& rect, uint32_t colour) {
    const int x0 = std::max(0, rect.m_nX), x1 = std::min(m_nWidth, rect.Right());
    const int y0 = std::max(0, rect.m_nY), y1 = std::min(m_nHeight, rect.Bottom());
    for (int y = y0; y < y1; ++y) {
        std::fill(m_vecPixels.begin() + (size_t(y) * m_nWidth + x0),
                  m_vecPixels.begin() + (size_t(y) * m_nWidth + x1), colour);
    }
}

template <class Put>
void CDlgBitmap::stretch(const CDlgBitmap& source, const CDlgRect& from, const CDlgRect& to, Put put) {
    // Also keeps the divisions by the target's width and height below from dividing by zero.
    if (from.IsEmpty() || to.IsEmpty() || source.IsEmpty()) return;
    const int x0 = std::max(0, to.m_nX), x1 = std::min(m_nWidth, to.Right());
    const int y0 = std::max(0, to.m_nY), y1 = std::min(m_nHeight, to.Bottom());
    // Positions count from the unclipped target, so clipping does not shift the picture. Shrinking
    // 4 rows to 2 takes source rows 1 and 3; growing 2 to 4 takes 0, 0, 1, 1.
    for (int y = y0; y < y1; ++y) {
        // The source pixel whose centre maps nearest to this one's.
        const int sy =
            from.m_nY + int((int64_t(y - to.m_nY) * 2 + 1) * from.m_nHeight / (int64_t(to.m_nHeight) * 2));
        for (int x = x0; x < x1; ++x) {
            const int sx =
                from.m_nX + int((int64_t(x - to.m_nX) * 2 + 1) * from.m_nWidth / (int64_t(to.m_nWidth) * 2));
            uint32_t& pixel = m_vecPixels[size_t(y) * size_t(m_nWidth) + size_t(x)];
            pixel = put(source.GetPixel(sx, sy), pixel);
        }
    }
}

void CDlgBitmap::Stretch(const CDlgBitmap& source, const CDlgRect& from, const CDlgRect& to) {
    stretch(source, from, to, [](uint32_t s, uint32_t) { return s | 0xFF000000u; });
}

void CDlgBitmap::Blend(const CDlgBitmap& source, const CDlgRect& from, const CDlgRect& to, int alpha) {
    stretch(source, from, to, [alpha](uint32_t s, uint32_t d) {
        // The two alphas multiply: 128 and 128 give 16511 / 255, which is 64.
        return BlendColour(s, d, int((s >> 24) * uint32_t(std::clamp(alpha, 0, 255)) + 127) / 255);
    });
}

void CDlgBitmap::BlendCoverage(int x, int y, uint32_t colour, int coverage, const CDlgRect& clip) {
    // Zero coverage returns before the write, so such a pixel keeps its alpha byte too.
    if (!clip.Contains(x, y) || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight || coverage <= 0) return;
    uint32_t& pixel = m_vecPixels[size_t(y) * size_t(m_nWidth) + size_t(x)];
    pixel = BlendColour(colour, pixel, coverage);
}
