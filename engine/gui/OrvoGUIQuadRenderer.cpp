#include "OrvoGUIQuadRenderer.h"

#include <algorithm>

namespace ORVOGUI {

namespace {

constexpr float kCellSize = 32.0f;
// Later quads tested in one cell before the cell counts as overlapped.
constexpr std::size_t kMaxTestsPerCell = 256;

// The cell of coordinate v on an axis of count cells from origin, clamped to the grid.
int CellIndex(float v, float origin, int count) {
    const float t = (v - origin) / kCellSize;
    if (!(t >= 0.0f)) return 0;
    if (t >= float(count)) return count - 1;
    return int(t);
}

int CellCount(float extent) {
    if (!(extent > 0.0f)) return 1;
    return std::min(int(extent / kCellSize) + 1, 512);
}

// Rectangles whose insides meet. Both back ends fill by the top-left rule (a pixel belongs to
// a quad when its centre lies inside, or on a left or top edge), so quads that only share an
// edge never share a pixel.
bool Overlap(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

SQueuedQuad MakeQueuedQuad(const CRect& dest, float z, const CTexture* texture, const CRect& textureRect,
                           const CColorRect& colours, std::int32_t splitMode) {
    SQueuedQuad quad;
    quad.m_pTexture = texture;
    quad.m_Dest = dest;
    quad.m_fZ = z;
    quad.m_TexRect = textureRect;
    quad.m_Colors[0] = colours.m_TopLeft.GetARGB();
    quad.m_Colors[1] = colours.m_TopRight.GetARGB();
    quad.m_Colors[2] = colours.m_BottomLeft.GetARGB();
    quad.m_Colors[3] = colours.m_BottomRight.GetARGB();
    quad.m_nSplitMode = splitMode;
    return quad;
}

// ---- batcher

void CQuadBatcher::Reset(const CRect& bounds) {
    m_Bounds = bounds;
    m_nColumns = CellCount(bounds.Width());
    m_nRows = CellCount(bounds.Height());
    m_Cells.resize(std::size_t(m_nColumns) * std::size_t(m_nRows));
    // The cells keep their storage from frame to frame.
    for (SCell& cell : m_Cells) {
        cell.m_Entries.clear();
        cell.m_nHighest = 0;
    }
    m_Batches.clear();
    m_BatchOfQuad.clear();
    m_LastBatchOfKey.clear();
    m_Keys.clear();
    m_Order.clear();
}

CQuadBatcher::SCellRange CQuadBatcher::CellsOf(const CRect& rect) const {
    return SCellRange{
        CellIndex(rect.left, m_Bounds.left, m_nColumns), CellIndex(rect.top, m_Bounds.top, m_nRows),
        CellIndex(rect.right, m_Bounds.left, m_nColumns), CellIndex(rect.bottom, m_Bounds.top, m_nRows)};
}

bool CQuadBatcher::LaterBatchOverlaps(const SCellRange& cells, const CRect& rect, std::uint32_t batch) const {
    for (int y = cells.y0; y <= cells.y1; ++y)
        for (int x = cells.x0; x <= cells.x1; ++x) {
            const SCell& cell = m_Cells[std::size_t(y) * std::size_t(m_nColumns) + std::size_t(x)];
            if (cell.m_nHighest <= batch + 1) continue;
            std::size_t tested = 0;
            for (auto it = cell.m_Entries.rbegin(); it != cell.m_Entries.rend(); ++it) {
                if (it->m_nBatch <= batch) continue;
                if (++tested > kMaxTestsPerCell || Overlap(it->m_Rect, rect)) return true;
            }
        }
    return false;
}

void CQuadBatcher::Add(std::uintptr_t key, const CRect& dest) {
    // Consecutive quads mostly share their texture (the glyphs of a text): the key found last
    // is tried first.
    std::size_t keyIndex = m_Keys.size();
    if (!m_Keys.empty() && m_Keys.back() == key) {
        keyIndex = m_Keys.size() - 1;
    } else {
        for (std::size_t i = 0; i < m_Keys.size(); ++i)
            if (m_Keys[i] == key) {
                keyIndex = i;
                break;
            }
        if (keyIndex == m_Keys.size()) {
            m_Keys.push_back(key);
            m_LastBatchOfKey.push_back(-1);
        } else if (keyIndex + 1 != m_Keys.size()) {
            // Keep the key of the latest quad last.
            std::swap(m_Keys[keyIndex], m_Keys.back());
            std::swap(m_LastBatchOfKey[keyIndex], m_LastBatchOfKey.back());
            keyIndex = m_Keys.size() - 1;
        }
    }
    const SCellRange cells = CellsOf(dest);
    const std::int64_t last = m_LastBatchOfKey[keyIndex];
    std::uint32_t batch;
    if (last >= 0 && !LaterBatchOverlaps(cells, dest, std::uint32_t(last))) {
        batch = std::uint32_t(last);
    } else {
        batch = std::uint32_t(m_Batches.size());
        m_Batches.push_back(SBatch{key, 0, 0});
        m_LastBatchOfKey[keyIndex] = batch;
    }
    ++m_Batches[batch].m_nCount;
    m_BatchOfQuad.push_back(batch);
    for (int y = cells.y0; y <= cells.y1; ++y)
        for (int x = cells.x0; x <= cells.x1; ++x) {
            SCell& cell = m_Cells[std::size_t(y) * std::size_t(m_nColumns) + std::size_t(x)];
            cell.m_Entries.push_back(SEntry{dest, batch});
            cell.m_nHighest = std::max(cell.m_nHighest, batch + 1);
        }
}

void CQuadBatcher::Finish() {
    std::uint32_t first = 0;
    for (SBatch& batch : m_Batches) {
        batch.m_nFirst = first;
        first += batch.m_nCount;
    }
    m_Order.assign(m_BatchOfQuad.size(), 0);
    CVector<std::uint32_t> next;
    next.reserve(m_Batches.size());
    for (const SBatch& batch : m_Batches) next.push_back(batch.m_nFirst);
    for (std::uint32_t quad = 0; quad < m_BatchOfQuad.size(); ++quad)
        m_Order[next[m_BatchOfQuad[quad]]++] = quad;
}

// ---- renderer base

CQuadRenderer::~CQuadRenderer() = default;

CTexture* CQuadRenderer::Keep(CTexture* texture) {
    m_Textures.push_back(texture);
    return texture;
}

CTexture* CQuadRenderer::CreateBlankTexture(float size) {
    CTexture* texture = CreateTexture();
    try {
        // A side that is no number, or none a texture can have, becomes 0 (refused by the back
        // end) or the largest side.
        MakeBlank(*texture, !(size > 0.0f) ? 0u : size >= 65535.0f ? 65535u : unsigned(size));
    } catch (...) {
        DestroyTexture(texture);
        throw;
    }
    return texture;
}

CTexture* CQuadRenderer::CreateTextureFromFile(const CString& fileName, const CString& resourceGroup) {
    CTexture* texture = CreateTexture();
    try {
        texture->LoadFromFile(fileName, resourceGroup);
    } catch (...) {
        DestroyTexture(texture);
        throw;
    }
    return texture;
}

void CQuadRenderer::DestroyTexture(CTexture* texture) {
    if (texture == nullptr) return;
    for (auto it = m_Textures.begin(); it != m_Textures.end();)
        it = *it == texture ? m_Textures.erase(it) : it + 1;
    delete texture;
}

void CQuadRenderer::DestroyAllTextures() {
    while (!m_Textures.empty()) DestroyTexture(m_Textures.front());
}

}  // namespace ORVOGUI
