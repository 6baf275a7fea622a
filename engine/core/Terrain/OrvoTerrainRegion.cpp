// A terrain region's heightfield, chunks, links, objects and liquids. Its texture layers are in
// OrvoTerrainRegionTexture.cpp, its file hooks in OrvoTerrainRegionSave.cpp.

#include "Terrain/OrvoTerrainRegion.h"

#include <cfloat>

#include "Common/OrvoAssert.h"
#include "Math/OrvoMath.h"
#include "Terrain/OrvoTerrainCore.h"
#include "Terrain/OrvoTerrainObject.h"

namespace {

const unsigned int kLast = OrvoTerrainRegion::CHUNKS - 1;

// Midpoint subdivision of a cubic run s[0..m] (m = 3 x 2^k) whose control points sit at s[0],
// s[1], s[m - 1] and s[m]; afterwards the samples at multiples of 3 lie on the curve and the
// others are the control points of the sub-curves. `stride` steps between samples.
void SubdivideRun(float* s, int stride, int m) {
    // Four control points in a row are already a finished piece, as at a detail of one cell per
    // chunk.
    if (m <= 3) return;
    const int h = m / 2;
    float& s1 = s[stride];
    float& sm1 = s[stride * (m - 1)];
    // Kept because both slots are overwritten before the middle is worked out. With m = 6 and
    // control points 0, 6, 6, 0 the outer pair becomes 3 and 3, q is 6, the inner pair 4.5 and
    // 4.5, and the middle sample 4.5.
    const float p1 = s1, p2 = sm1;
    s1 = (s[0] + p1) * 0.5f;
    sm1 = (p2 + s[stride * m]) * 0.5f;
    const float q = (p1 + p2) * 0.5f;
    s[stride * (h - 1)] = (q + s1) * 0.5f;
    s[stride * (h + 1)] = (q + sm1) * 0.5f;
    s[stride * h] = (s[stride * (h - 1)] + s[stride * (h + 1)]) * 0.5f;
    if (h > 3) {
        SubdivideRun(s, stride, h);
        SubdivideRun(s + stride * h, stride, h);
    }
}

// Weights of the four control points at t; they add up to 1. At t = 0 the first gets everything,
// at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
void Bernstein(float t, float b[4]) {
    const float u = 1.0f - t;
    b[0] = u * u * u;
    b[1] = 3.0f * t * u * u;
    b[2] = 3.0f * t * t * u;
    b[3] = t * t * t;
}

// The derivatives of the weights above; they add up to 0, so equal control points give no slope.
void BernsteinSlope(float t, float b[4]) {
    const float u = 1.0f - t;
    b[0] = -3.0f * u * u;
    b[1] = 3.0f * u * u - 6.0f * t * u;
    b[2] = 6.0f * t * u - 3.0f * t * t;
    b[3] = 3.0f * t * t;
}

// The chunk and the patch parameter of a region-local coordinate: the chunk's own far edge
// belongs to it (t = 1), not to the next chunk.
void Locate(float x, unsigned int& c, float& t) {
    // 3.25 gives chunk 3 and t = 0.25, 3.0 gives chunk 2 and t = 1, and 0 stays at chunk 0 with t
    // = 0. A negative x keeps chunk 0 and a negative t.
    int cell = x > 0.0f ? static_cast<int>(x) : 0;
    if (cell > static_cast<int>(kLast) + 1) cell = static_cast<int>(kLast) + 1;
    t = x - static_cast<float>(cell);
    if (t == 0.0f && cell > 0) {
        --cell;
        t = 1.0f;
    }
    // Past the region's far edge the last chunk's patch is continued with t above 1.
    if (cell > static_cast<int>(kLast)) {
        cell = static_cast<int>(kLast);
        t = x - static_cast<float>(kLast);
    }
    c = static_cast<unsigned int>(cell);
}

}  // namespace

OrvoTerrainRegion::OrvoTerrainRegion(OrvoResourceManager* manager, const char* name, unsigned int handle,
                                     const char* group, OrvoManualResourceLoader* loader,
                                     const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params),
      m_pTerrain(nullptr),
      m_nColumn(0),
      m_nRow(0),
      m_bReadFailed(false) {}

// Opposite edges are two apart, so (e + 2) % 4 is the neighbour's edge facing back; it is cleared
// only while it still points at this region's chunk. Objects only lose a reference here, while
// tile sets, liquids and render groups are owned and deleted.
OrvoTerrainRegion::~OrvoTerrainRegion() {
    // Neighbouring regions may outlive this one: their border chunks let go of ours.
    for (OrvoTerrainChunk& c : m_listChunks)
        for (int e = 0; e < 4; ++e)
            if (OrvoTerrainChunk* other = c.m_pNeighbor[e])
                if (other->m_pNeighbor[(e + 2) % 4] == &c) other->m_pNeighbor[(e + 2) % 4] = nullptr;
    OrvoTerrainObjectSet objects;
    objects.swap(m_setObjects);
    for (OrvoTerrainObject* object : objects) object->Release();
    clearTileSets();
    for (OrvoTerrainLiquid* liquid : m_listLiquids) delete liquid;
    for (OrvoTerrainRenderGroup* group : m_listRenderGroups) delete group;
    m_listLiquids.clear();
    m_listRenderGroups.clear();
    m_listVertices.clear();
    m_listAlphaMaps.clear();
    m_listChunks.clear();
    m_listControlPoints.clear();
}

void OrvoTerrainRegion::clearTileSets() {
    for (OrvoTerrainTileSet* set : m_listTileSets) delete set;
    m_listTileSets.clear();
}

// Starts a flat region in memory. The tile set comes first because each chunk is given the first
// one, and SetTerrain comes last because it builds the vertices from the control points.
void OrvoTerrainRegion::Create(OrvoTerrainCore* core, unsigned int u, unsigned int v,
                               const OrvoTexturePtr& texture) {
    clearTileSets();
    InitDefaultTileSet(texture);
    m_listControlPoints.assign(CONTROL_POINTS * CONTROL_POINTS, 0.0f);
    m_listChunks.assign(CHUNKS * CHUNKS, OrvoTerrainChunk());
    for (OrvoTerrainChunk& c : m_listChunks)
        c.m_pTileSet = m_listTileSets.empty() ? nullptr : m_listTileSets[0];
    // A region made in memory is as good as one that was read.
    m_eState = STATE_LOADED;
    SetTerrain(core, u, v);
}

// Fills in only what is absent or has the wrong size. A missing heightfield becomes flat, and
// chunks without a tile set take the first, which is why the tile sets are settled before the
// chunks are walked.
void OrvoTerrainRegion::complete(const OrvoTexturePtr& texture) {
    if (m_listTileSets.empty()) InitDefaultTileSet(texture);
    if (m_listControlPoints.size() != CONTROL_POINTS * CONTROL_POINTS)
        m_listControlPoints.assign(CONTROL_POINTS * CONTROL_POINTS, 0.0f);
    if (m_listChunks.size() != CHUNKS * CHUNKS) m_listChunks.assign(CHUNKS * CHUNKS, OrvoTerrainChunk());
    for (OrvoTerrainChunk& c : m_listChunks)
        if (c.m_pTileSet == nullptr && !m_listTileSets.empty()) c.m_pTileSet = m_listTileSets[0];
}

void OrvoTerrainRegion::SetTerrain(OrvoTerrainCore* core, unsigned int u, unsigned int v) {
    if (core == nullptr) return;
    m_pTerrain = core;
    m_nColumn = u;
    m_nRow = v;
    complete(core->GetDefaultTexture());
    const int16_t level = static_cast<int16_t>(core->GetDetailLevel());
    for (unsigned int r = 0; r < CHUNKS; ++r) {
        for (unsigned int c = 0; c < CHUNKS; ++c) {
            OrvoTerrainChunk& ch = chunk(c, r);
            ch.m_nLodFirst = 0;
            ch.m_nLodLast = level;
            ch.m_pAlphaUV = core->GetAlphaUV(c, r);
            ch.m_pNeighbor[ORVOTERRAIN_WEST] = c > 0 ? &chunk(c - 1, r) : nullptr;
            ch.m_pNeighbor[ORVOTERRAIN_NORTH] = r > 0 ? &chunk(c, r - 1) : nullptr;
            ch.m_pNeighbor[ORVOTERRAIN_EAST] = c < kLast ? &chunk(c + 1, r) : nullptr;
            ch.m_pNeighbor[ORVOTERRAIN_SOUTH] = r < kLast ? &chunk(c, r + 1) : nullptr;
        }
    }
    // Each of these calls links both sides, so a neighbour bound earlier learns of this region
    // too. Columns and rows run from 0 to 255.
    const int iu = static_cast<int>(u), iv = static_cast<int>(v);
    if (u > 0)
        if (OrvoTerrainRegion* west = core->FindRegion(iu - 1, iv)) SetNeighborRegionW(west);
    if (u < 255)
        if (OrvoTerrainRegion* east = core->FindRegion(iu + 1, iv)) SetNeighborRegionE(east);
    if (v > 0)
        if (OrvoTerrainRegion* north = core->FindRegion(iu, iv - 1)) SetNeighborRegionN(north);
    if (v < 255)
        if (OrvoTerrainRegion* south = core->FindRegion(iu, iv + 1)) SetNeighborRegionS(south);
    // The order matters: Reset allocates flat vertices and fresh boxes, Subdivide writes heights
    // and normals into them, and Update measures the chunks from those heights.
    Reset();
    Subdivide(0, kLast, 0, kLast);
    Update(0, kLast, 0, kLast);
    OrvoTerrainObjectSet objects(m_setObjects);
    for (OrvoTerrainObject* object : objects)
        if (object->IsDirty()) object->Update();
}

// Undoes the ties to a core, and only to the one given. Heights, tile sets and liquids stay, so
// SetTerrain can bind the region again; object references are given up.
void OrvoTerrainRegion::Unbind(OrvoTerrainCore* core) {
    if (m_pTerrain != core) return;
    // Covers are only let go of here, not deleted, and the chunks' object sets are emptied before
    // an object can be destroyed below.
    for (OrvoTerrainChunk& c : m_listChunks) {
        c.m_pCovers = nullptr;
        c.m_setObjects.clear();
        c.m_pNextInTileSet = nullptr;
        c.m_pNextInLiquid = nullptr;
    }
    OrvoTerrainObjectSet objects;
    objects.swap(m_setObjects);
    for (OrvoTerrainObject* object : objects) object->Release();
    for (OrvoTerrainLiquid* liquid : m_listLiquids) {
        liquid->m_pFirst = nullptr;
        liquid->m_pNext = nullptr;
    }
    m_pTerrain = nullptr;
}

// Pairs chunk column 0 with the last column of the region to the west, row by row and in both
// directions. A neighbour without a full set of chunks is skipped. The three methods below do the
// same for the other sides.
void OrvoTerrainRegion::SetNeighborRegionW(OrvoTerrainRegion* west) {
    if (west == nullptr || west->m_listChunks.size() != CHUNKS * CHUNKS) return;
    for (unsigned int r = 0; r < CHUNKS; ++r) {
        chunk(0, r).m_pNeighbor[ORVOTERRAIN_WEST] = &west->chunk(kLast, r);
        west->chunk(kLast, r).m_pNeighbor[ORVOTERRAIN_EAST] = &chunk(0, r);
    }
}

void OrvoTerrainRegion::SetNeighborRegionE(OrvoTerrainRegion* east) {
    if (east == nullptr || east->m_listChunks.size() != CHUNKS * CHUNKS) return;
    for (unsigned int r = 0; r < CHUNKS; ++r) {
        chunk(kLast, r).m_pNeighbor[ORVOTERRAIN_EAST] = &east->chunk(0, r);
        east->chunk(0, r).m_pNeighbor[ORVOTERRAIN_WEST] = &chunk(kLast, r);
    }
}

void OrvoTerrainRegion::SetNeighborRegionN(OrvoTerrainRegion* north) {
    if (north == nullptr || north->m_listChunks.size() != CHUNKS * CHUNKS) return;
    for (unsigned int c = 0; c < CHUNKS; ++c) {
        chunk(c, 0).m_pNeighbor[ORVOTERRAIN_NORTH] = &north->chunk(c, kLast);
        north->chunk(c, kLast).m_pNeighbor[ORVOTERRAIN_SOUTH] = &chunk(c, 0);
    }
}

void OrvoTerrainRegion::SetNeighborRegionS(OrvoTerrainRegion* south) {
    if (south == nullptr || south->m_listChunks.size() != CHUNKS * CHUNKS) return;
    for (unsigned int c = 0; c < CHUNKS; ++c) {
        chunk(c, kLast).m_pNeighbor[ORVOTERRAIN_SOUTH] = &south->chunk(c, 0);
        south->chunk(c, 0).m_pNeighbor[ORVOTERRAIN_NORTH] = &chunk(c, kLast);
    }
}

void OrvoTerrainRegion::Reset() {
    if (m_pTerrain == nullptr) return;
    const unsigned int n = m_pTerrain->GetNumberOfVerticesPerRegion(), d = m_pTerrain->GetDetail();
    const float unit = m_pTerrain->GetUnit();
    const OrvoVec3& origin = m_pTerrain->GetOrigin();
    // This may move the vertex array, so each chunk's first-vertex pointer is set again below.
    m_listVertices.assign(static_cast<size_t>(n) * n, OrvoTerrainVertex());
    const float s = 16.0f * unit / static_cast<float>(n - 1);
    // Map coordinates count chunks, 16 to a region, and unit is a chunk's world size: column 2
    // with origin 30 and unit 10 starts at 10 x (32 - 30) = 20.
    const float x0 = unit * (16.0f * static_cast<float>(m_nColumn) - origin.x);
    const float z0 = unit * (16.0f * static_cast<float>(m_nRow) - origin.z);
    for (unsigned int m = 0; m < n; ++m) {
        for (unsigned int k = 0; k < n; ++k) {
            OrvoTerrainVertex& vertex = m_listVertices[k + static_cast<size_t>(n) * m];
            vertex.position[0] = x0 + s * static_cast<float>(k);
            vertex.position[1] = 0.0f;
            vertex.position[2] = z0 + s * static_cast<float>(m);
            vertex.normal[0] = 0.0f;
            vertex.normal[1] = 1.0f;
            vertex.normal[2] = 0.0f;
            vertex.color = 0xFFFFFFFFu;
        }
    }
    for (unsigned int r = 0; r < CHUNKS; ++r) {
        for (unsigned int c = 0; c < CHUNKS; ++c) {
            OrvoTerrainChunk& ch = chunk(c, r);
            // Chunks share their border vertices: with d = 4, chunk column 2 starts at vertex 8
            // and ends at 12, where column 3 starts.
            OrvoTerrainVertex* first = &m_listVertices[c * d + static_cast<size_t>(n) * r * d];
            const float xc = first->position[0], zc = first->position[2];
            ch.m_Bounds = OrvoAABB(OrvoVec3(xc, 0.0f, zc), OrvoVec3(xc + unit, 0.0f, zc + unit));
            ch.m_vCenter = OrvoVec3(xc + unit * 0.5f, 0.0f, zc + unit * 0.5f);
            ch.m_fMinHeight = ch.m_fMaxHeight = 0.0f;
            ch.m_pFirstVertex = first;
        }
    }
}

// Evaluates the cubic patch of each chunk in the range. The patch's 4 x 4 control points are laid
// on a square grid of 3d + 1 samples a side, halved along z and then along x, and every third
// sample becomes a vertex. The detail d must be a power of two, and Reset must have run.
void OrvoTerrainRegion::Subdivide(unsigned int c1, unsigned int c2, unsigned int r1, unsigned int r2) {
    if (m_pTerrain == nullptr || m_listVertices.empty()) return;
    const int d = static_cast<int>(m_pTerrain->GetDetail());
    const unsigned int n = m_pTerrain->GetNumberOfVerticesPerRegion();
    const float unit = m_pTerrain->GetUnit();
    const int f = 3 * d, g = f + 1;
    OrvoTerrainArray<float> grid(static_cast<size_t>(g) * g, 0.0f);
    // Where SubdivideRun expects the control points: for d = 4, f is 12 and they sit at 0, 1, 11
    // and 12.
    const int place[4] = {0, 1, f - 1, f};
    const float s = unit / static_cast<float>(f);
    c2 = std::min(c2, kLast);
    r2 = std::min(r2, kLast);
    for (unsigned int r = r1; r <= r2; ++r) {
        for (unsigned int c = c1; c <= c2; ++c) {
            float* G = grid.data();
            // Neighbouring patches share a line of control points, since 3c + 3 is 3(c + 1) + 0,
            // so heights match along their border.
            for (int b = 0; b < 4; ++b)
                for (int a = 0; a < 4; ++a) G[place[b] * g + place[a]] = cp(3 * c + a, 3 * r + b) * unit;
            if (f > 3) {
                // Only four columns hold values at first; once those are full, each row has its
                // own four control points.
                for (int a = 0; a < 4; ++a) SubdivideRun(G + place[a], g, f);
                for (int row = 0; row <= f; ++row) SubdivideRun(G + row * g, 1, f);
            }
            for (int m = 0; m <= d; ++m) {
                for (int k = 0; k <= d; ++k) {
                    const float* at = G + 3 * m * g + 3 * k;
                    // The sample beside a curve point is a control point of its piece, so the
                    // difference follows the tangent. The first vertex has no sample before it and
                    // looks ahead.
                    const float dx = k == 0 ? at[1] - at[0] : at[0] - at[-1];
                    const float dz = m == 0 ? at[g] - at[0] : at[0] - at[-g];
                    // This is s times (-dx, s, -dz): level ground gives straight up, and a rise of
                    // s per sample along x leans the normal 45 degrees towards -x.
                    const float nx = -s * dx, ny = s * s, nz = -s * dz;
                    const float lengthSqr = nx * nx + ny * ny + nz * nz;
                    const float scale = m == 0 ? OrvoMath::InvSqrt(lengthSqr) : OrvoMath::RSqrt(lengthSqr);
                    OrvoTerrainVertex& vertex =
                        m_listVertices[(c * d + k) + static_cast<size_t>(n) * (r * d + m)];
                    vertex.position[1] = at[0];
                    vertex.normal[0] = nx * scale;
                    vertex.normal[1] = ny * scale;
                    vertex.normal[2] = nz * scale;
                }
            }
        }
    }
}

// Reads d + 1 vertices each way so that the shared border counts. The x and z sides of the box
// stay as Reset made them.
void OrvoTerrainRegion::ComputeAABB(unsigned int c, unsigned int r) {
    if (m_pTerrain == nullptr) return;
    OrvoTerrainChunk& ch = chunk(c, r);
    if (ch.m_pFirstVertex == nullptr) return;
    const unsigned int d = m_pTerrain->GetDetail(), n = m_pTerrain->GetNumberOfVerticesPerRegion();
    float lowest = FLT_MAX, highest = -FLT_MAX;
    for (unsigned int m = 0; m <= d; ++m) {
        const OrvoTerrainVertex* row = ch.m_pFirstVertex + static_cast<size_t>(n) * m;
        for (unsigned int k = 0; k <= d; ++k) {
            lowest = std::min(lowest, row[k].position[1]);
            highest = std::max(highest, row[k].position[1]);
        }
    }
    ch.m_fMinHeight = lowest;
    ch.m_fMaxHeight = highest;
    OrvoVec3 min = ch.m_Bounds.GetMin(), max = ch.m_Bounds.GetMax();
    min.y = lowest;
    max.y = highest;
    // The centre follows the ground alone, even when liquid raises the box.
    ch.m_vCenter.y = (lowest + highest) * 0.5f;
    // With ground from 2 to 5, liquid at 7 lifts the top of the box to 7, liquid at 3 changes
    // nothing, and liquid at 1 lies wholly below the ground and is taken off the chunk.
    if (ch.m_pLiquid != nullptr) {
        if (highest < ch.m_fLiquidHeight)
            max.y = ch.m_fLiquidHeight;
        else if (lowest > ch.m_fLiquidHeight)
            ch.m_pLiquid = nullptr;
    }
    ch.m_Bounds = OrvoAABB(min, max);
}

void OrvoTerrainRegion::Update(unsigned int c1, unsigned int c2, unsigned int r1, unsigned int r2) {
    if (m_pTerrain == nullptr || m_listChunks.empty()) return;
    c2 = std::min(c2, kLast);
    r2 = std::min(r2, kLast);
    const uint16_t stamp = static_cast<uint16_t>(m_pTerrain->GetOperationID() & 0xFFFFu);
    for (unsigned int r = r1; r <= r2; ++r) {
        for (unsigned int c = c1; c <= c2; ++c) {
            OrvoTerrainChunk& ch = chunk(c, r);
            for (OrvoTerrainCover* cover = ch.m_pCovers; cover != nullptr; cover = cover->m_pNextInChunk)
                m_pTerrain->UpdateChunkCoverVertices(cover);
            // An object's update may rebuild covers, never the chunk's object set; a copy keeps
            // the walk safe all the same.
            OrvoTerrainObjectSet objects(ch.m_setObjects);
            for (OrvoTerrainObject* object : objects) {
                // An object lying across several chunks is in the set of each; the stamp lets it
                // update once per operation.
                if (object->GetOperationStamp() == stamp) continue;
                object->SetOperationStamp(stamp);
                object->Update();
            }
            ComputeAABB(c, r);
        }
    }
}

// Advances only the liquids' shaders. A liquid on several chunks is given the same time once for
// each.
void OrvoTerrainRegion::Update(float time, unsigned int c1, unsigned int c2, unsigned int r1,
                               unsigned int r2) {
    if (m_listChunks.empty()) return;
    c2 = std::min(c2, kLast);
    r2 = std::min(r2, kLast);
    for (unsigned int r = r1; r <= r2; ++r)
        for (unsigned int c = c1; c <= c2; ++c) {
            OrvoTerrainLiquid* liquid = chunk(c, r).m_pLiquid;
            if (liquid != nullptr && !liquid->m_pShader.IsNull()) liquid->m_pShader->Update(time);
        }
}

// x and z are local to the region and the height comes out in map units. Without a full
// heightfield the height is left as it was, so a caller should preset it.
void OrvoTerrainRegion::ComputeVertex(float& height, float x, float z) const {
    if (m_listControlPoints.size() != CONTROL_POINTS * CONTROL_POINTS) return;
    unsigned int c, e;
    float t, w;
    Locate(x, c, t);
    Locate(z, e, w);
    float bu[4], bv[4];
    Bernstein(t, bu);
    Bernstein(w, bv);
    float sum = 0.0f;
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a) sum += bu[a] * bv[b] * cp(3 * c + a, 3 * e + b);
    height = sum;
}

float OrvoTerrainRegion::ComputeVertex(float x, float z) const {
    float height = 0.0f;
    // Map to local coordinates: in region column 2, x = 35.5 becomes 3.5, the middle of chunk 3.
    ComputeVertex(height, x - 16.0f * static_cast<float>(m_nColumn), z - 16.0f * static_cast<float>(m_nRow));
    return height;
}

void OrvoTerrainRegion::ComputeVertex(OrvoVec3& point, float x, float z) const {
    const float y = ComputeVertex(x, z);
    if (m_pTerrain == nullptr) return;
    const OrvoVec3& origin = m_pTerrain->GetOrigin();
    const float unit = m_pTerrain->GetUnit();
    point = OrvoVec3((x - origin.x) * unit, (y - origin.y) * unit, (z - origin.z) * unit);
}

void OrvoTerrainRegion::ComputeNormal(OrvoVec3& normal, float x, float z) const {
    if (m_listControlPoints.size() != CONTROL_POINTS * CONTROL_POINTS) return;
    unsigned int c, e;
    float t, w;
    Locate(x, c, t);
    Locate(z, e, w);
    float bu[4], bv[4], du[4], dv[4];
    Bernstein(t, bu);
    Bernstein(w, bv);
    BernsteinSlope(t, du);
    BernsteinSlope(w, dv);
    float hx = 0.0f, hz = 0.0f;
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a) {
            const float p = cp(3 * c + a, 3 * e + b);
            hx += du[a] * bv[b] * p;
            hz += bu[a] * dv[b] * p;
        }
    // The normal is (-hx, 1, -hz) scaled to length 1. Its squared length is at least 1, so level
    // ground needs no special case. The unit scales height and ground alike and drops out.
    const float scale = OrvoMath::InvSqrt(hx * hx + 1.0f + hz * hz);
    normal = OrvoVec3(-hx * scale, scale, -hz * scale);
}

void OrvoTerrainRegion::AddObject(unsigned int c1, unsigned int c2, unsigned int r1, unsigned int r2,
                                  OrvoTerrainObject* object) {
    if (object == nullptr) return;
    // One reference per call, however many chunks the range covers; the chunks' sets hold bare
    // pointers.
    object->AddRef();
    m_setObjects.insert(object);
    if (m_listChunks.empty()) return;
    c2 = std::min(c2, kLast);
    r2 = std::min(r2, kLast);
    for (unsigned int r = r1; r <= r2; ++r)
        for (unsigned int c = c1; c <= c2; ++c) chunk(c, r).m_setObjects.insert(object);
}

// The range has to cover the one given to AddObject, or chunks outside it keep the pointer.
void OrvoTerrainRegion::RemoveObject(unsigned int c1, unsigned int c2, unsigned int r1, unsigned int r2,
                                     OrvoTerrainObject* object) {
    if (object == nullptr) return;
    if (!m_listChunks.empty()) {
        c2 = std::min(c2, kLast);
        r2 = std::min(r2, kLast);
        for (unsigned int r = r1; r <= r2; ++r)
            for (unsigned int c = c1; c <= c2; ++c) chunk(c, r).m_setObjects.erase(object);
    }
    // Erasing has to precede Release: the set compares ids and serials read from the object, which
    // Release may destroy.
    m_setObjects.erase(object);
    object->Release();
}

void OrvoTerrainRegion::RemoveObject(OrvoTerrainObject* object) {
    auto found = m_setObjects.find(object);
    if (found == m_setObjects.end()) {
        OrvoAssert::Report("false", "Remove vegetation error: Vegetation can not be found in region.",
                           ".\\Terrain\\OrvoTerrainRegion", "OrvoTerrainRegion::RemoveObject", 1194);
        return;
    }
    m_setObjects.erase(found);
}

void OrvoTerrainRegion::SetChunkLiquid(unsigned int c, unsigned int r, const OrvoShaderPtr& shader,
                                       float height) {
    if (c > kLast || r > kLast || m_listChunks.empty()) return;
    OrvoTerrainChunk& ch = chunk(c, r);
    if (!shader.IsNull()) {
        OrvoTerrainLiquid* liquid = nullptr;
        // Chunks with the same shader share one liquid, matched by pointer, while each chunk keeps
        // its own height.
        for (OrvoTerrainLiquid* known : m_listLiquids)
            if (known->m_pShader.Get() == shader.Get()) liquid = known;
        if (liquid == nullptr) {
            liquid = new OrvoTerrainLiquid(shader);
            if (liquid == nullptr) return;
            m_listLiquids.push_back(liquid);
        }
        ch.m_pLiquid = liquid;
        ch.m_fLiquidHeight = height;
    } else {
        // Only the chunk's link goes; the liquid itself stays in the region's list.
        ch.m_pLiquid = nullptr;
    }
    // The box depends on the liquid's height, and liquid lying wholly under the ground is dropped
    // here at once.
    ComputeAABB(c, r);
}

// Returns one group per shader. The region keeps and deletes it, so callers only borrow the
// pointer.
OrvoTerrainRenderGroup* OrvoTerrainRegion::CreateRenderGroup(const OrvoShaderPtr& shader) {
    for (OrvoTerrainRenderGroup* group : m_listRenderGroups)
        if (group->m_pShader.Get() == shader.Get()) return group;
    OrvoTerrainRenderGroup* group = new OrvoTerrainRenderGroup(shader);
    if (group != nullptr) m_listRenderGroups.push_back(group);
    return group;
}
