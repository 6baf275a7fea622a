// A terrain region's texture layers: tile sets with their generated shaders, the alpha maps
// (256 x 256, one per layer index; chunk (c, r) owns the 16 x 16 block at (16c, 16r), whose inner
// 14 x 14 texels hold its weights and whose outer ring repeats them), and painting.

#include <cstring>

#include "Math/OrvoMath.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "Terrain/OrvoTerrainNullResourceLoader.h"
#include "Terrain/OrvoTerrainRegion.h"

namespace {

// Each chunk draws a stack of tiles: the first is opaque, and layer i above it is blended by the
// weights in alpha map i - 1, which all chunks share by position. Painting cuts a brush into
// chunks, adds weight to the top layer or grows the stack by one, then simplifies that stack.
// Chunks can share a tile set, so a chunk is switched to another set instead of having its own
// changed. Weights are read and written under a texture lock, and each change to them ends by
// renewing the chunk's border ring.
const unsigned int kSize = 256;
const unsigned int kInner = 14;
// Weight 0 with white colour: the layer does not show at this texel.
const uint32_t kClear = 0x00FFFFFFu;

// Packs a weight into the top byte over white. The argument must not exceed 255, since higher bits
// are shifted out; MergeChunkAlpha limits its sum for this reason.
uint32_t Texel(unsigned int alpha) {
    return (static_cast<uint32_t>(alpha) << 24) | 0xFFFFFFu;
}

// One locked alpha map; unlocked when it goes.
class AlphaLock {
public:
    AlphaLock(OrvoTexturePtr& map, OrvoBuffer::LOCK mode, unsigned int back) {
        if (map.IsNull()) return;
        m_pBuffer = map->GetBuffer(0, 0);
        if (m_pBuffer.IsNull()) return;
        const OrvoPixelBox& box = m_pBuffer->Lock(OrvoBox<unsigned int>(0, 0, 0, kSize, kSize, back), mode);
        if (box.m_pData == nullptr) {
            if (m_pBuffer->IsLocked()) m_pBuffer->Unlock();
            m_pBuffer.SetNull();
            return;
        }
        m_pTexels = static_cast<uint32_t*>(box.m_pData);
        m_nPitch = box.m_nRowPitch != 0 ? box.m_nRowPitch / 4 : kSize;
    }
    ~AlphaLock() {
        if (!m_pBuffer.IsNull() && m_pBuffer->IsLocked()) m_pBuffer->Unlock();
    }
    // A copy would unlock the same buffer a second time, so copying is ruled out.
    AlphaLock(const AlphaLock&) = delete;
    AlphaLock& operator=(const AlphaLock&) = delete;

    bool Ok() const { return m_pTexels != nullptr; }
    // The pitch is in texels and may exceed 256, so rows must be stepped by it and not by the
    // map's width.
    uint32_t& At(unsigned int x, unsigned int y) { return m_pTexels[x + static_cast<size_t>(m_nPitch) * y]; }
    uint32_t* Texels() const { return m_pTexels; }
    unsigned int Pitch() const { return m_nPitch; }

private:
    OrvoSharedPtr<OrvoPixelBuffer> m_pBuffer;
    uint32_t* m_pTexels = nullptr;
    unsigned int m_nPitch = kSize;
};

// A brush clipped to one chunk's inner texels: the rectangle and where its first weight sits.
struct Brush {
    // Both corners are inclusive and relative to the chunk's inner texels, 0 to 13 after clipping.
    int x1, y1, x2, y2;
    size_t first;  // offset of weight (x1, y1) in the caller's array
    // The width of the whole brush before clipping, since the caller's array keeps its full rows.
    int stride;
};

// Cuts the brush to the chunk and moves the first weight to match. For x -3 to 5 and y -2 to 4 the
// stride is 9, the rectangle becomes 0 to 5 by 0 to 4, and first is 3 + 2 * 9 = 21. A brush wholly
// outside ends with a start beyond its end, so the loops over it do nothing.
Brush ClipBrush(int x1, int y1, int x2, int y2) {
    Brush brush{x1, y1, x2, y2, 0, x2 - x1 + 1};
    if (brush.x1 < 0) {
        brush.first += static_cast<size_t>(-brush.x1);
        brush.x1 = 0;
    }
    if (brush.x2 >= static_cast<int>(kInner)) brush.x2 = kInner - 1;
    if (brush.y1 < 0) {
        brush.first += static_cast<size_t>(-brush.y1) * static_cast<size_t>(brush.stride);
        brush.y1 = 0;
    }
    if (brush.y2 >= static_cast<int>(kInner)) brush.y2 = kInner - 1;
    return brush;
}

}  // namespace

// Appends a set without looking for an equal one. FromImage depends on this to keep the file's
// numbering; GetTileSet and AppendTile search first.
OrvoTerrainTileSet* OrvoTerrainRegion::newTileSet(const OrvoTerrainTileList& tiles) {
    OrvoTerrainTileSet* set = new OrvoTerrainTileSet();
    if (set == nullptr) return nullptr;
    set->m_listTiles = tiles;
    m_listTileSets.push_back(set);
    UpdateTileSetShader(set);
    return set;
}

void OrvoTerrainRegion::InitDefaultTileSet(const OrvoTexturePtr& texture) {
    OrvoTerrainTile tile;
    tile.m_pTexture = texture;
    newTileSet(OrvoTerrainTileList(1, tile));
}

// Builds a new shader for the set, one pass per tile from the bottom up. It must be called again
// whenever the set's tile list changes, because the passes are made from the list as it stands
// now.
void OrvoTerrainRegion::UpdateTileSetShader(OrvoTerrainTileSet* set) {
    if (set == nullptr) return;
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    if (shaders == nullptr) return;
    OrvoShaderPtr shader(
        shaders->Create(OrvoString("!dynamic_shader"), OrvoString("!terrain"), nullptr, nullptr));
    // The manager stops listing the shader at once, so the same fixed name can serve every tile
    // set; the set's own pointer keeps the shader alive.
    shaders->Remove(shader.ToResource());
    set->m_Group.m_pShader = shader;
    if (shader.IsNull()) return;
    OrvoTechnique* technique = shader->CreateTechnique();
    if (technique == nullptr) return;
    for (unsigned int i = 0; i < set->m_listTiles.size(); ++i) {
        const OrvoTerrainTile& tile = set->m_listTiles[i];
        OrvoPass* pass = technique->CreatePass();
        if (pass == nullptr) return;
        OrvoTextureStage* stage = pass->CreateTextureStage();
        if (stage == nullptr) return;
        stage->SetTexture(tile.m_pTexture, OrvoTexture::TYPE_2D, -1);
        if (tile.IsTransformed()) {
            stage->SetTextureRotation(static_cast<float>(tile.m_nRotation) * OrvoMath::M_DEG2RAD);
            // The scale is a percentage and mirroring flips its sign: 50 gives 0.5, or -0.5 on a
            // mirrored axis.
            const float scale = static_cast<float>(tile.m_nScale) * 0.01f;
            stage->SetTextureScaling(
                OrvoVec2(tile.m_nMirrorU != 0 ? -scale : scale, tile.m_nMirrorV != 0 ? -scale : scale));
        }
        if (i == 0) continue;
        // Layers above the first are blended over the stack by their alpha map's weights.
        pass->SetBlending(ORVOBLENDTYPE_ALPHA_BLEND);
        OrvoTextureStage* weights = pass->CreateTextureStage();
        if (weights == nullptr) return;
        weights->SetTexture(GetAlphaTexture(i - 1), OrvoTexture::TYPE_2D, -1);
        // The weight map uses the second set of texture coordinates, apart from the tile texture's
        // own.
        weights->SetTextureCoordIndex(1);
        weights->SetAlphaOperation(ORVOTEXTUREOP_REPLACE);
    }
}

// Returns map k, first creating every missing map up to it: k = 2 on an empty list makes maps 0, 1
// and 2. New maps are filled with weight 0, so they show nothing until painted. An entry may be
// null if no texture could be made, and callers have to allow for that.
OrvoTexturePtr& OrvoTerrainRegion::GetAlphaTexture(unsigned int k) {
    OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr();
    while (m_listAlphaMaps.size() < static_cast<size_t>(k) + 1) {
        OrvoTexturePtr map;
        if (textures != nullptr) {
            map = OrvoTexturePtr(textures->Create(OrvoString("!dynamic_texture"), OrvoString("!terrain"),
                                                  OrvoTerrainNullResourceLoader::GetSingletonPtr(), nullptr));
            textures->Remove(map.ToResource());
        }
        if (!map.IsNull()) {
            map->SetWidth(kSize);
            map->SetHeight(kSize);
            map->SetNumMipmaps(0);
            map->SetPixelFormat(ORVOPF_A8R8G8B8);
            map->CreateInternalResources();
            map->Load(0);
            AlphaLock lock(map, OrvoBuffer::LOCK_NORMAL, 1);
            if (lock.Ok())
                for (unsigned int y = 0; y < kSize; ++y)
                    for (unsigned int x = 0; x < kSize; ++x) lock.At(x, y) = kClear;
        }
        m_listAlphaMaps.push_back(map);
    }
    return m_listAlphaMaps[k];
}

OrvoTerrainTileSet* OrvoTerrainRegion::GetTileSet(const OrvoShaderPtr& shader) const {
    // Shaders are compared as objects because the generated ones all carry the same name.
    for (OrvoTerrainTileSet* set : m_listTileSets)
        if (set->GetShader().Get() == shader.Get()) return set;
    return nullptr;
}

// Copies only the tiles and puts the copy in the region's list; it has no shader until the caller
// runs UpdateTileSetShader. A null source gives an empty set.
OrvoTerrainTileSet* OrvoTerrainRegion::CloneTileSet(const OrvoTerrainTileSet* set) {
    OrvoTerrainTileSet* copy = new OrvoTerrainTileSet();
    if (copy == nullptr) return nullptr;
    if (set != nullptr) copy->m_listTiles = set->m_listTiles;
    m_listTileSets.push_back(copy);
    return copy;
}

// Finds or makes the set that equals this one plus the tile on top. The order must match exactly,
// because the chunk's existing weights stay in their maps by layer position: {A, B} plus C accepts
// {A, B, C} but not {B, A, C}.
OrvoTerrainTileSet* OrvoTerrainRegion::AppendTile(OrvoTerrainTileSet* set, const OrvoTerrainTile& tile) {
    const size_t n = set->m_listTiles.size();
    for (OrvoTerrainTileSet* known : m_listTileSets) {
        if (known->m_listTiles.size() != n + 1 || known->m_listTiles[n] != tile) continue;
        bool same = true;
        for (size_t i = 0; i < n && same; ++i) same = known->m_listTiles[i] == set->m_listTiles[i];
        if (same) return known;
    }
    // The given set is left as it is, since other chunks may be using it.
    OrvoTerrainTileSet* grown = CloneTileSet(set);
    if (grown == nullptr) return set;
    grown->m_listTiles.push_back(tile);
    UpdateTileSetShader(grown);
    return grown;
}

// Finds a set with the same tiles in any order, or makes one. On return positions[j] is the index
// in tiles of the set's layer j: for tiles {A, B, C} and a set {A, C, B} it is {0, 2, 1}. The
// tiles must all differ, as OptimizeTileSet ensures, or two of them could match one layer.
OrvoTerrainTileSet* OrvoTerrainRegion::GetTileSet(const OrvoTerrainTileList& tiles,
                                                  OrvoTerrainArray<unsigned int>& positions) {
    const size_t n = tiles.size();
    positions.assign(n, 0);
    for (OrvoTerrainTileSet* set : m_listTileSets) {
        if (set->m_listTiles.size() != n) continue;
        bool all = true;
        for (size_t i = 0; i < n && all; ++i) {
            all = false;
            for (size_t j = 0; j < n; ++j) {
                if (set->m_listTiles[j] != tiles[i]) continue;
                positions[j] = static_cast<unsigned int>(i);
                all = true;
                break;
            }
        }
        if (all) return set;
    }
    // Rejected sets may have left partial entries behind, so the identity order is written afresh
    // for the new set.
    for (size_t i = 0; i < n; ++i) positions[i] = static_cast<unsigned int>(i);
    return newTileSet(tiles);
}

// Copies the outermost inner texels into the ring, so a sample just past the edge reads this
// chunk's weight and not its neighbour's. The pitch is in texels. Chunk (2, 1) starts at texel
// (32, 16), which is index 4,128 at a pitch of 256.
void OrvoTerrainRegion::ClampAlphaBorder(unsigned int c, unsigned int r, uint32_t* texels,
                                         unsigned int rowPitch) {
    uint32_t* block = texels + 16 * c + static_cast<size_t>(rowPitch) * 16 * r;
    for (unsigned int y = 1; y <= kInner; ++y) {
        uint32_t* row = block + static_cast<size_t>(rowPitch) * y;
        row[0] = row[1];
        row[15] = row[14];
    }
    // Whole rows are copied after the side columns are set, which also gives the corners their
    // values. The other way round, the corners would take old column values.
    std::memcpy(block, block + rowPitch, 16 * sizeof(uint32_t));
    std::memcpy(block + static_cast<size_t>(rowPitch) * 15, block + static_cast<size_t>(rowPitch) * 14,
                16 * sizeof(uint32_t));
}

void OrvoTerrainRegion::FillChunkAlpha(OrvoTexturePtr& map, unsigned int c, unsigned int r, int x1, int y1,
                                       int x2, int y2, const unsigned char* weights) {
    AlphaLock lock(map, OrvoBuffer::LOCK_NORMAL, 1);
    if (!lock.Ok()) return;
    const Brush brush = ClipBrush(x1, y1, x2, y2);
    // The block may still hold weights from an earlier layer at this position, so it is cleared
    // before the brush is written.
    for (unsigned int y = 0; y < kInner; ++y)
        for (unsigned int x = 0; x < kInner; ++x) lock.At(16 * c + 1 + x, 16 * r + 1 + y) = kClear;
    for (int y = brush.y1; y <= brush.y2; ++y)
        for (int x = brush.x1; x <= brush.x2; ++x) {
            const size_t at = brush.first + static_cast<size_t>(y - brush.y1) * brush.stride + (x - brush.x1);
            lock.At(16 * c + 1 + x, 16 * r + 1 + y) = Texel(weights[at]);
        }
    ClampAlphaBorder(c, r, lock.Texels(), lock.Pitch());
}

// Adds the brush to the weights already there and leaves texels outside it alone. Sums stop at
// 255: 200 + 100 gives 255 instead of wrapping to 44.
void OrvoTerrainRegion::MergeChunkAlpha(OrvoTexturePtr& map, unsigned int c, unsigned int r, int x1, int y1,
                                        int x2, int y2, const unsigned char* weights) {
    AlphaLock lock(map, OrvoBuffer::LOCK_NORMAL, 1);
    if (!lock.Ok()) return;
    const Brush brush = ClipBrush(x1, y1, x2, y2);
    for (int y = brush.y1; y <= brush.y2; ++y)
        for (int x = brush.x1; x <= brush.x2; ++x) {
            const size_t at = brush.first + static_cast<size_t>(y - brush.y1) * brush.stride + (x - brush.x1);
            uint32_t& texel = lock.At(16 * c + 1 + x, 16 * r + 1 + y);
            texel = Texel(std::min(255u, (texel >> 24) + weights[at]));
        }
    ClampAlphaBorder(c, r, lock.Texels(), lock.Pitch());
}

// Reads the chunk's 196 inner weights, row by row at x + 14 y. If the map cannot be locked they
// are all zero, so the caller's array is filled either way.
void OrvoTerrainRegion::GetChunkAlpha(OrvoTexturePtr& map, unsigned int c, unsigned int r,
                                      unsigned char* weights) {
    AlphaLock lock(map, OrvoBuffer::LOCK_READ_ONLY, 1);
    if (!lock.Ok()) {
        std::memset(weights, 0, CHUNK_WEIGHTS);
        return;
    }
    for (unsigned int y = 0; y < kInner; ++y)
        for (unsigned int x = 0; x < kInner; ++x)
            weights[x + kInner * y] =
                static_cast<unsigned char>(lock.At(16 * c + 1 + x, 16 * r + 1 + y) >> 24);
}

void OrvoTerrainRegion::SetChunkAlpha(OrvoTexturePtr& map, unsigned int c, unsigned int r,
                                      const unsigned char* weights) {
    AlphaLock lock(map, OrvoBuffer::LOCK_NORMAL, 1);
    if (!lock.Ok()) return;
    for (unsigned int y = 0; y < kInner; ++y)
        for (unsigned int x = 0; x < kInner; ++x)
            lock.At(16 * c + 1 + x, 16 * r + 1 + y) = Texel(weights[x + kInner * y]);
    ClampAlphaBorder(c, r, lock.Texels(), lock.Pitch());
}

// Only adds the weights up and changes nothing. Zero means the layer has no weight in the chunk.
int OrvoTerrainRegion::OptimizeChunkAlpha(const unsigned char* weights) {
    int sum = 0;
    for (int i = 0; i < CHUNK_WEIGHTS; ++i) sum += weights[i];
    return sum;
}

void OrvoTerrainRegion::SpreadTile(unsigned int c, unsigned int r, const OrvoTerrainTile& tile, int x1,
                                   int y1, int x2, int y2, const unsigned char* weights) {
    OrvoTerrainChunk& ch = chunk(c, r);
    OrvoTerrainTileSet* set = ch.m_pTileSet;
    if (set == nullptr) return;
    const unsigned int n = set->GetNumTiles();
    // Painting the tile already on top strengthens that layer, whose map is n - 2: with three
    // tiles the top layer is 2 and its map is 1. A single tile already covers the chunk, so
    // nothing needs to change.
    if (n > 0 && set->m_listTiles[n - 1] == tile) {
        if (n >= 2) MergeChunkAlpha(GetAlphaTexture(n - 2), c, r, x1, y1, x2, y2, weights);
        return;
    }
    // A stack cannot grow past what a region file keeps.
    if (n >= static_cast<unsigned int>(OrvoTerrainRegionImage::MAX_TILES_PER_SET)) return;
    OrvoTerrainTileSet* grown = AppendTile(set, tile);
    ch.m_pTileSet = grown;
    // The new layer starts from this brush alone. The tile may also occur lower in the stack;
    // OptimizeTileSet joins the two afterwards.
    FillChunkAlpha(GetAlphaTexture(grown->GetNumTiles() - 2), c, r, x1, y1, x2, y2, weights);
}

// Brush coordinates count inner texels across the region, 14 per chunk and 224 per side. A brush
// from x = 10 to 30 touches chunks 0 to 2; chunk 1 sees it as -4 to 16, and ClipBrush then skips
// the first four weights of each row.
void OrvoTerrainRegion::SpreadTile(const OrvoTerrainMaterialDescription& material, int x1, int y1, int x2,
                                   int y2, const unsigned char* weights) {
    if (m_listChunks.size() != CHUNKS * CHUNKS || weights == nullptr) return;
    const OrvoTerrainTile tile = material.ToTile();
    const int c1 = std::max(0, x1 / static_cast<int>(kInner)),
              c2 = std::min(15, x2 / static_cast<int>(kInner));
    const int r1 = std::max(0, y1 / static_cast<int>(kInner)),
              r2 = std::min(15, y2 / static_cast<int>(kInner));
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            const int dx = static_cast<int>(kInner) * c, dy = static_cast<int>(kInner) * r;
            SpreadTile(static_cast<unsigned int>(c), static_cast<unsigned int>(r), tile, x1 - dx, y1 - dy,
                       x2 - dx, y2 - dy, weights);
            OptimizeTileSet(static_cast<unsigned int>(c), static_cast<unsigned int>(r));
        }
}

// Simplifies a chunk's stack without changing its look beyond rounding. Blend weights become each
// layer's visible share, which no longer depends on order, so layers can be dropped, joined and
// matched to a set in another order before the shares become blend weights again.
void OrvoTerrainRegion::OptimizeTileSet(unsigned int c, unsigned int r) {
    OrvoTerrainChunk& ch = chunk(c, r);
    OrvoTerrainTileSet* set = ch.m_pTileSet;
    if (set == nullptr || set->GetNumTiles() <= 1) return;
    typedef OrvoTerrainArray<int> Weights;
    const unsigned int n = set->GetNumTiles();
    OrvoTerrainArray<Weights> w(n, Weights(CHUNK_WEIGHTS, 0));
    OrvoTerrainTileList tiles = set->m_listTiles;
    // Row 0 starts as the full 255 and serves as what is left over; after the upper layers have
    // taken their part it is the bottom layer's share.
    std::fill(w[0].begin(), w[0].end(), 255);
    unsigned char bytes[CHUNK_WEIGHTS];
    for (unsigned int i = 1; i < n; ++i) {
        GetChunkAlpha(GetAlphaTexture(i - 1), c, r, bytes);
        for (int t = 0; t < CHUNK_WEIGHTS; ++t) w[i][t] = bytes[t];
    }
    // Each layer from the top takes its share of what the layers above it left.
    for (unsigned int k = n - 1; k >= 1; --k)
        for (int t = 0; t < CHUNK_WEIGHTS; ++t) {
            // With blend weights 128 and 51 in layers 1 and 2, layer 2 takes 51 of 255, layer 1
            // takes 204 * 128 / 255 = 102, and the bottom keeps 102. Rounding losses stay in the
            // bottom row, so the shares of a texel add up to exactly 255.
            const int g = w[0][t] * w[k][t] / 255;
            w[k][t] = g;
            w[0][t] -= g;
        }
    // Layers without a share go; a layer covering everything hides all below it.
    for (int e = static_cast<int>(n) - 1; e >= 0; --e) {
        int sum = 0;
        for (int t = 0; t < CHUNK_WEIGHTS; ++t) sum += w[e][t];
        if (sum == 0) {
            w.erase(w.begin() + e);
            tiles.erase(tiles.begin() + e);
            continue;
        }
        // No share exceeds 255, so this sum is reached only when the layer has 255 at every texel.
        if (sum == CHUNK_WEIGHTS * 255) {
            w.erase(w.begin(), w.begin() + e);
            tiles.erase(tiles.begin(), tiles.begin() + e);
            break;
        }
    }
    // One layer per tile: a lower copy joins the upper one.
    for (int j = static_cast<int>(tiles.size()) - 1; j >= 1; --j)
        for (int m = j - 1; m >= 0; --m) {
            if (tiles[m] != tiles[j]) continue;
            for (int t = 0; t < CHUNK_WEIGHTS; ++t) w[j][t] += w[m][t];
            w.erase(w.begin() + m);
            tiles.erase(tiles.begin() + m);
            // Erasing a lower entry moves layer j down by one, so j has to follow it. For A, B, A
            // the upper A gains the lower one's share and the list becomes B, A with j at 1.
            --j;
        }
    if (tiles.empty()) return;
    OrvoTerrainArray<unsigned int> positions;
    OrvoTerrainTileSet* found = GetTileSet(tiles, positions);
    if (found == nullptr) return;
    // Back to blend weights: each layer over the sum of its share and those below it.
    Weights acc = w[positions[0]];
    for (unsigned int j = 1; j < tiles.size(); ++j) {
        const Weights& share = w[positions[j]];
        for (int t = 0; t < CHUNK_WEIGHTS; ++t) {
            acc[t] += share[t];
            // Shares 102, 102 and 51 give 102 * 255 / 204 = 127 and 51 * 255 / 255 = 51, the
            // earlier 128 and 51 but for rounding. Where nothing has accumulated the weight is 0,
            // which also avoids dividing by zero.
            bytes[t] = static_cast<unsigned char>(acc[t] == 0 ? 0 : share[t] * 255 / acc[t]);
        }
        SetChunkAlpha(GetAlphaTexture(j - 1), c, r, bytes);
    }
    // The chunk takes the new set once its weights are stored in that set's layer order. Maps
    // above the new top may keep old values, which this chunk's passes do not use and
    // FillChunkAlpha clears if the stack grows again.
    ch.m_pTileSet = found;
}
