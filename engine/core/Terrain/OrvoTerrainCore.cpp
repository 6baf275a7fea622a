// The terrain core: its data and configuration, the coordinate mappings, region paging and the
// level-of-detail records. Drawing, queries and objects are in the OrvoTerrainCore*.cpp files
// beside this one.

#include "Terrain/OrvoTerrainCore.h"

#include <cfloat>
#include <cstdio>

#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Terrain/OrvoTerrainDynamicMesh.h"
#include "Terrain/OrvoTerrainNullResourceLoader.h"
#include "Terrain/OrvoTerrainObject.h"
#include "Terrain/OrvoTerrainRegionManager.h"

ORVO_IMPLEMENT_DYNAMIC(OrvoTerrainCore, OrvoNode)

namespace {

// The finest detail a core accepts: 64 cells per chunk side (a region of 1025 x 1025 vertices).
const unsigned int kMaxDetailLevel = 6;
// Side of the square of chunks kept around a position, 6 regions of 16 chunks. A window that does
// not start on a region border touches 7 regions per axis.
const unsigned int kWindow = 96;

// Integer part of a coordinate, clamped to 0..last (NaN and negatives give 0).
unsigned int ClampIndex(float value, unsigned int last) {
    // Written as a negated comparison so that NaN is caught too. Both range checks come before the
    // cast, because converting a float that does not fit an unsigned int is undefined.
    if (!(value > 0.0f)) return 0;
    if (value >= static_cast<float>(last)) return last;
    return static_cast<unsigned int>(value);
}

OrvoTerrainDynamicMesh* NewMesh(ORVOPRIMITIVETYPE type, unsigned int submeshes) {
    return new OrvoTerrainDynamicMesh(type, submeshes);
}

}  // namespace

// The detail values describe level 3 (8 cells per chunk side, 129 vertices per region side), but
// the level records and alpha coordinates stay empty until Initialize or SetDetailLevel builds
// them. The reference count starts at 0, so the first holder has to call Ref.
OrvoTerrainCore::OrvoTerrainCore(const OrvoString& group)
    : m_listRegions(REGIONS * REGIONS),
      m_vOrigin(2048.0f, 0.0f, 2048.0f),
      m_fUnit(32.0f),
      m_nMaxLevel(3),
      m_nDetail(8),
      m_nVerticesPerRegion(16 * 8 + 1),
      m_nVisibleU1(0),
      m_nVisibleU2(15),
      m_nVisibleV1(0),
      m_nVisibleV2(15),
      m_nOperationID(1),
      m_fObjectRange(FLT_MAX),
      m_fObjectAnimationRange(FLT_MAX),
      m_fLodBase(30.0f),
      m_Culled{0, 0, 0, 0},
      m_nRenderRange(100000),
      m_vCameraPosition(0.0f, 0.0f, 0.0f),
      m_pTileSetList(nullptr),
      m_pVegetationList(nullptr),
      m_pCoverList(nullptr),
      m_pLiquidList(nullptr),
      m_nRenderMask(RENDER_TERRAIN | RENDER_VEGETATION | RENDER_LEVELS | 0x40),
      m_bDirty(true),
      m_strGroup(group),
      m_nRefCount(0),
      m_nHullCounter(0),
      m_nNextObjectID(1),
      m_nRandomSeed(1) {
    for (OrvoVec4& plane : m_vClipPlanes) plane = OrvoVec4(0.0f, 0.0f, 0.0f, 0.0f);

    // The first three elements, 12 + 12 + 4 bytes, must keep the layout of OrvoTerrainVertex,
    // because region vertices are drawn as they are stored. The two coordinate pairs follow them.
    m_pTerrainMesh = NewMesh(ORVOPT_TRIANGLELIST, 0);
    m_pTerrainMesh->AddElement(ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    m_pTerrainMesh->AddElement(ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 0);
    m_pTerrainMesh->AddElement(ORVODECLTYPE_COLOR, ORVODECLUSAGE_DIFFUSE, 0);
    m_pTerrainMesh->AddElement(ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);
    m_pTerrainMesh->AddElement(ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 1);
    m_pTerrainMesh->ReserveVertices(1024);

    m_pLiquidMesh = NewMesh(ORVOPT_TRIANGLELIST, 0);
    m_pLiquidMesh->AddElement(ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    m_pLiquidMesh->AddElement(ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);

    m_pHullMesh = NewMesh(ORVOPT_LINELIST, 1);
    m_pHullMesh->AddElement(ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    m_pHullMesh->AddElement(ORVODECLTYPE_COLOR, ORVODECLUSAGE_DIFFUSE, 0);
    if (OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr()) {
        OrvoShaderPtr hull(shaders->Create(OrvoString("!dynamic_shader"), OrvoString("!terrain"),
                                           OrvoTerrainNullResourceLoader::GetSingletonPtr(), nullptr));
        shaders->Remove(hull.ToResource());
        // Hull vertices carry a position and a colour but no normal, so their pass is drawn
        // without lighting.
        if (!hull.IsNull()) {
            if (OrvoTechnique* technique = hull->CreateTechnique())
                if (OrvoPass* pass = technique->CreatePass()) pass->SetLightEnabled(false);
            m_pHullMesh->SetSubmeshShader(0, hull);
        }
    }

    m_pVegetationMesh = NewMesh(ORVOPT_TRIANGLELIST, 1);
    m_pVegetationMesh->AddElement(ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    m_pVegetationMesh->AddElement(ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);

    m_pCoverMesh = NewMesh(ORVOPT_TRIANGLELIST, 1);
    m_pCoverMesh->AddElement(ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    m_pCoverMesh->AddElement(ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 0);
    m_pCoverMesh->AddElement(ORVODECLTYPE_COLOR, ORVODECLUSAGE_DIFFUSE, 0);
    m_pCoverMesh->AddElement(ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);
}

OrvoTerrainCore::~OrvoTerrainCore() {
    delete m_pTerrainMesh;
    delete m_pLiquidMesh;
    delete m_pHullMesh;
    delete m_pVegetationMesh;
    delete m_pCoverMesh;
    for (OrvoTerrainLodLevel* level : m_listLevels) delete level;
    m_listLevels.clear();
    // Covers and objects belong to this core; the regions stay with the region manager.
    while (!m_setCoverSets.empty()) DeleteCoverSet(*m_setCoverSets.begin());
    // Regions can outlive this core in the region manager, so each bound one is told to drop its
    // tie to the core before the slots are cleared.
    for (unsigned int i = 0; i < m_listRegions.size(); ++i)
        if (!m_listRegions[i].IsNull()) m_listRegions[i]->Unbind(this);
    // The map is emptied into a local one first, so that nothing Release does to m_mapObjects can
    // upset this walk.
    std::map<uint32_t, OrvoTerrainObject*> objects;
    objects.swap(m_mapObjects);
    for (auto& entry : objects) entry.second->Release();
    for (auto& entry : m_mapRenderGroups) delete entry.second;
    for (auto& entry : m_mapCoverGroups) delete entry.second;
    m_pDefaultTexture.SetNull();
    m_listAlphaUV.clear();
    m_listRegions.clear();
}

// May delete the core, so a caller must not touch it after giving up its own reference. The core
// has to be allocated with new.
void OrvoTerrainCore::Unref() {
    if (--m_nRefCount <= 0) delete this;
}

// Wraps from 0xFFFFFFFF to 1 and skips 0, the value the pass marks of liquids and render groups
// start with, so a fresh record never looks as if it had already been visited by the current
// operation.
unsigned int OrvoTerrainCore::NextOperationID() {
    m_nOperationID = m_nOperationID == 0xFFFFFFFFu ? 1 : m_nOperationID + 1;
    return m_nOperationID;
}

// A linear congruential generator that relies on unsigned wraparound and returns bits 16 to 30, a
// value from 0 to 32767. The sequence depends on the seed alone: from seed 1 the state becomes
// 2745024 and the first result is 41.
int OrvoTerrainCore::NextRandom() {
    m_nRandomSeed = m_nRandomSeed * 214013u + 2531011u;
    return static_cast<int>((m_nRandomSeed >> 16) & 0x7FFF);
}

// The unit and the default texture are set before anything can load a region: the window is
// computed with the unit, and LoadRegion hands the texture to new regions. The last call centres
// the window on the world origin, replacing the one Initialize chose.
void OrvoTerrainCore::Create(unsigned int maxLevel, float unit, const OrvoTexturePtr& texture) {
    if (!texture.IsNull() && !texture->IsLoaded()) texture->Load(ORVO_OPEN_WHOLE);
    m_fUnit = unit;
    m_pDefaultTexture = texture;
    Initialize(maxLevel);
    SetVisibleChunks(0.0f, 0.0f);
}

// The order matters: makeLevels creates the records, initializeData fills them and the alpha
// coordinates from the new detail, and only then can regions be bound to them. A maxLevel of 3
// gives 8 cells per chunk side and 16 * 8 + 1 = 129 vertices per region side.
void OrvoTerrainCore::Initialize(unsigned int maxLevel) {
    if (maxLevel > kMaxDetailLevel) maxLevel = kMaxDetailLevel;
    m_nDetail = 1u << maxLevel;
    m_nMaxLevel = maxLevel;
    m_nVisibleU1 = m_nVisibleV1 = 0;
    m_nVisibleU2 = m_nVisibleV2 = 15;
    m_nVerticesPerRegion = 16 * m_nDetail + 1;
    makeLevels();
    initializeData();
    rebindRegions();
    SetVisibleChunks(2048.0f, 2048.0f);
}

void OrvoTerrainCore::SetDetailLevel(int maxLevel) {
    const unsigned int level =
        maxLevel < 0 ? 0u : std::min(static_cast<unsigned int>(maxLevel), kMaxDetailLevel);
    // An unchanged level is skipped only when the records exist, so a core that was never
    // initialized still gets them built. Negative levels count as 0, and large ones are cut to
    // kMaxDetailLevel.
    if (level == m_nMaxLevel && !m_listLevels.empty()) return;
    m_nMaxLevel = level;
    m_nDetail = 1u << level;
    m_nVerticesPerRegion = 16 * m_nDetail + 1;
    makeLevels();
    initializeData();
    // The regions' vertex arrays and the chunks' alpha coordinates follow the new detail; left
    // as they were, the level records would index past the vertex arrays.
    rebindRegions();
    m_bDirty = true;
}

// Binds each region already held to the core again, and loads none. The slot index is v * REGIONS
// + u, hence the remainder for u and the quotient for v.
void OrvoTerrainCore::rebindRegions() {
    for (unsigned int i = 0; i < m_listRegions.size(); ++i) {
        if (m_listRegions[i].IsNull()) continue;
        m_listRegions[i]->SetTerrain(this, i % REGIONS, i / REGIONS);
    }
}

// The square of a distance that grows by twice the base with each level. With a base of 30, level
// 0 gives 60 * 60 = 3600 and level 1 gives 120 * 120 = 14400.
float OrvoTerrainCore::threshold(unsigned int level) const {
    const float d = 2.0f * m_fLodBase * static_cast<float>(level + 1);
    return d * d;
}

void OrvoTerrainCore::SetLodBase(float base) {
    m_fLodBase = base;
    // Each record stores its own threshold, so a new base has to be written into all of them.
    for (unsigned int i = 0; i < m_listLevels.size(); ++i) m_listLevels[i]->m_fThreshold = threshold(i);
    m_bDirty = true;
}

// Makes records for level 0, the finest, up to m_nMaxLevel, with only their thresholds set. The
// index lists stay empty until initializeData runs, so the two are called as a pair.
void OrvoTerrainCore::makeLevels() {
    for (OrvoTerrainLodLevel* level : m_listLevels) delete level;
    m_listLevels.clear();
    for (unsigned int i = 0; i <= m_nMaxLevel; ++i) {
        OrvoTerrainLodLevel* level = new OrvoTerrainLodLevel();
        if (level == nullptr) break;
        level->m_fThreshold = threshold(i);
        m_listLevels.push_back(level);
    }
}

namespace {

// Appends the triangle (a, b, c) shifted by s.
void Triangle(OrvoTerrainIndexList& list, uint32_t a, uint32_t b, uint32_t c, int s = 0) {
    // Added as signed numbers because the strips along some edges run backwards through the grid
    // and shift by a negative amount.
    list.push_back(static_cast<uint32_t>(static_cast<int>(a) + s));
    list.push_back(static_cast<uint32_t>(static_cast<int>(b) + s));
    list.push_back(static_cast<uint32_t>(static_cast<int>(c) + s));
}

// Covers the inner cells of a chunk of f by f cells and leaves the outer ring to the edge lists.
// With f = 4 the inner cells are rows and columns 1 and 2, and the first one gives (6, 11, 12) and
// (6, 12, 7). With f = 2 there are none and the list is empty.
void CoreList(OrvoTerrainIndexList& list, int f) {
    list.clear();
    // A chunk of one cell has no ring to split off, so its core list is the whole square.
    if (f == 1) {
        const uint32_t quad[6] = {0, 3, 1, 0, 2, 3};
        list.assign(quad, quad + 6);
        return;
    }
    const int o = f + 1;
    for (int r = 1; r <= f - 2; ++r) {
        for (int c = 1; c <= f - 2; ++c) {
            const uint32_t tl = static_cast<uint32_t>(r * o + c), tr = tl + 1, bl = tl + o, br = bl + 1;
            Triangle(list, tl, bl, br);
            Triangle(list, tl, br, tr);
        }
    }
}

// The plain strip of edge e (corner A, boundary B, inner C and D, step q, diagonal flag).
void EdgeList(OrvoTerrainIndexList& list, int f, int e) {
    // The strip is a trapezoid: the full boundary on one side, the inner row without its end
    // vertices on the other. Each corner cell is thus split between the two edges that meet there.
    // A strip has 2f - 2 triangles, and four of them with the core make the full 2 * f * f.
    const int o = f + 1, n = o * o;
    const int table[4][6] = {
        {n - f - 1, n - 2 * f - 2, n - f, n - 2 * f - 1, -o, 1},
        {0, 1, o, o + 1, 1, 0},
        {f, 2 * f + 1, f - 1, 2 * f, o, 1},
        {n - 1, n - 2, n - f - 2, n - f - 3, -1, 0},
    };
    const int a = table[e][0], b = table[e][1], c = table[e][2], d = table[e][3], q = table[e][4];
    const bool flag = table[e][5] != 0;
    list.clear();
    // The north edge with f = 4 begins with (0, 6, 1), goes on with (1, 6, 7) and (1, 7, 2), and
    // ends with (3, 8, 4).
    Triangle(list, a, d, b);
    for (int k = 1; k <= f - 2; ++k) {
        const int s = k * q;
        if (flag) {
            Triangle(list, a, c, b, s);
            Triangle(list, b, c, d, s);
        } else {
            Triangle(list, a, c, d, s);
            Triangle(list, a, d, b, s);
        }
    }
    Triangle(list, a, c, b, (f - 1) * q);
}

// The strip of edge e that meets a neighbour one level coarser (every second boundary vertex
// skipped).
void StitchedList(OrvoTerrainIndexList& list, int f, int e) {
    // It keeps the inner row of the plain strip, so either can be joined to the same core list.
    // Only a difference of one level is closed: a neighbour two levels coarser would use every
    // fourth boundary vertex, and gaps could open between them.
    const int o = f + 1, n = o * o;
    const int table[4][6] = {
        {0, 2 * o, o + 1, 2 * o + 1, 3 * o + 1, 2 * o},
        {f, f - 2, 2 * f, 2 * f - 1, 2 * f - 2, -2},
        {n - 1, n - 2 * o - 1, n - o - 2, n - 2 * o - 2, n - 3 * o - 2, -2 * o},
        {n - o, n - o + 2, n - 2 * o + 1, n - 2 * o + 2, n - 2 * o + 3, 2},
    };
    const int p0 = table[e][0], p1 = table[e][1], m0 = table[e][2], m1 = table[e][3], m2 = table[e][4];
    const int q = table[e][5];
    const int j = f / 2;
    list.clear();
    // First come the triangles that stand on the long boundary steps, then pairs that fill the
    // gaps between them. The west edge with f = 4 gives (0, 10, 6) and (10, 20, 16), then (10, 11,
    // 6) and (10, 16, 11); boundary vertices 5 and 15 are left out.
    for (int k = 0; k < j; ++k) Triangle(list, p0, p1, m0, k * q);
    for (int k = 0; k + 1 < j; ++k) {
        Triangle(list, p1, m1, m0, k * q);
        Triangle(list, p1, m2, m1, k * q);
    }
}

}  // namespace

// Reassigning the alpha array can move it, so pointers handed out by GetAlphaUV are stale
// afterwards. Callers follow up with rebindRegions for that reason.
void OrvoTerrainCore::initializeData() {
    const unsigned int d = m_nDetail, n = m_nVerticesPerRegion, side = d + 1;
    m_listAlphaUV.assign(static_cast<size_t>(side) * side * 256, OrvoVec2(0.0f, 0.0f));
    for (unsigned int cv = 0; cv < 16; ++cv)
        for (unsigned int cu = 0; cu < 16; ++cu) {
            // Each chunk owns a block of side * side coordinates. Its square in the region's alpha
            // map is 16/256 wide with a margin of 1/256 on either side: chunk 0 runs from 1/256 to
            // 15/256 and chunk 1 from 17/256 to 31/256, so neighbouring squares never touch.
            OrvoVec2* list = &m_listAlphaUV[static_cast<size_t>(cu + 16 * cv) * side * side];
            for (unsigned int i = 0; i <= d; ++i)
                for (unsigned int j = 0; j <= d; ++j)
                    list[i * side + j] = OrvoVec2(
                        static_cast<float>(16 * cu + 1) / 256.0f + 0.875f * static_cast<float>(j) / (n - 1),
                        static_cast<float>(16 * cv + 1) / 256.0f + 0.875f * static_cast<float>(i) / (n - 1));
        }

    for (unsigned int i = 0; i < m_listLevels.size(); ++i) {
        OrvoTerrainLodLevel& level = *m_listLevels[i];
        // Each level doubles the step and halves the cells. With a maximum level of 3, level 0 has
        // step 1 and 8 cells, and level 3 has step 8 and a single cell.
        const int s = 1 << i, f = 1 << (m_nMaxLevel - i);
        level.m_nStep = static_cast<int16_t>(s);
        level.m_nCells = static_cast<int16_t>(f);
        level.m_listTileUV.clear();
        level.m_listVertexIndex.clear();
        level.m_listAlphaIndex.clear();
        for (int row = 0; row <= f; ++row)
            for (int col = 0; col <= f; ++col) {
                // Vertex indices count from the chunk's first vertex with the row length of the
                // whole region, alpha indices with the row length of the chunk's own block. At
                // detail 8, level 1, row 1 and column 1 give vertex 2 + 2 * 129 = 260 and alpha
                // entry 2 * (1 + 9) = 20.
                level.m_listVertexIndex.push_back(
                    static_cast<uint32_t>(col * s + row * s * static_cast<int>(n)));
                level.m_listTileUV.push_back(OrvoVec2(4.0f * col / f, 4.0f * row / f));
                level.m_listAlphaIndex.push_back(
                    static_cast<uint32_t>(s * (col + static_cast<int>(side) * row)));
            }
        CoreList(level.m_listCore, f);
        for (int e = 0; e < 4; ++e) {
            level.m_listEdge[e].clear();
            level.m_listStitched[e].clear();
            // Only the coarsest level has a single cell. Its core list already covers the chunk,
            // and no coarser neighbour exists to stitch to.
            if (f < 2) continue;
            EdgeList(level.m_listEdge[e], f, e);
            StitchedList(level.m_listStitched[e], f, e);
        }
    }
}

// Gives the start of one chunk's block, valid until initializeData runs again, or null before the
// first run. Callers keep cu and cv within 0 to 15, as the check covers only the size of the whole
// array.
const OrvoVec2* OrvoTerrainCore::GetAlphaUV(unsigned int cu, unsigned int cv) const {
    const size_t side = m_nDetail + 1;
    const size_t at = static_cast<size_t>(cu + 16 * cv) * side * side;
    return at < m_listAlphaUV.size() ? &m_listAlphaUV[at] : nullptr;
}

// ---- mapping

void OrvoTerrainCore::MapToChunkUV(unsigned int& u, unsigned int& v, float x, float z) const {
    // With a unit of 32 and an origin of 2048, x = 100 becomes 3.125 + 2048 and so chunk 2051.
    // Positions off the map give the nearest border chunk, so a result does not prove that the
    // point lies on the terrain.
    u = ClampIndex(x / m_fUnit + m_vOrigin.x, CHUNKS - 1);
    v = ClampIndex(z / m_fUnit + m_vOrigin.z, CHUNKS - 1);
}

void OrvoTerrainCore::MapToRegionUV(unsigned int& u, unsigned int& v, float x, float z) const {
    MapToChunkUV(u, v, x, z);
    u = std::min(u / REGION_CHUNKS, static_cast<unsigned int>(REGIONS - 1));
    v = std::min(v / REGION_CHUNKS, static_cast<unsigned int>(REGIONS - 1));
}

void OrvoTerrainCore::MapToCPUV(unsigned int& u, unsigned int& v, float x, float z) const {
    // Unlike a chunk index, the last control point is itself valid, because it closes the far
    // border of the map. The point of chunk coordinate 2051.125 gives 6153.
    u = ClampIndex((x / m_fUnit + m_vOrigin.x) * 3.0f, CONTROL_POINTS);
    v = ClampIndex((z / m_fUnit + m_vOrigin.z) * 3.0f, CONTROL_POINTS);
}

void OrvoTerrainCore::MapToVertexUV(unsigned int& u, unsigned int& v, float x, float z) const {
    const float scale = static_cast<float>(m_nVerticesPerRegion - 1) / 16.0f;
    u = ClampIndex((x / m_fUnit + m_vOrigin.x) * scale, m_nVerticesPerRegion - 1);
    v = ClampIndex((z / m_fUnit + m_vOrigin.z) * scale, m_nVerticesPerRegion - 1);
}

void OrvoTerrainCore::MapToWorld(OrvoVec3& point) const {
    point.x = (point.x - m_vOrigin.x) * m_fUnit;
    point.y = (point.y - m_vOrigin.y) * m_fUnit;
    point.z = (point.z - m_vOrigin.z) * m_fUnit;
}

void OrvoTerrainCore::MapToWorld(OrvoVec2& point) const {
    point.x = (point.x - m_vOrigin.x) * m_fUnit;
    // The y of a two-component point is a map z, so it takes the origin's z.
    point.y = (point.y - m_vOrigin.z) * m_fUnit;
}

// The limits are inclusive and stored unchecked; Update cuts only the upper ones to the map.
void OrvoTerrainCore::SetVisibleChunks(unsigned int umin, unsigned int vmin, unsigned int umax,
                                       unsigned int vmax) {
    m_nVisibleU1 = umin;
    m_nVisibleV1 = vmin;
    m_nVisibleU2 = umax;
    m_nVisibleV2 = vmax;
    m_bDirty = true;
}

void OrvoTerrainCore::SetVisibleChunks(float x, float z) {
    unsigned int u, v;
    MapToChunkUV(u, v, x, z);
    auto window = [](unsigned int c, unsigned int& first, unsigned int& last) {
        // Keeps the full width at the borders by sliding the window instead of cutting it. Chunk
        // 2048 gives 2000 to 2095, chunk 10 gives 0 to 95 and chunk 4095 gives 4000 to 4095. The
        // test before the subtraction keeps the unsigned value from wrapping.
        first = c > kWindow / 2 ? c - kWindow / 2 : 0;
        if (first + kWindow > CHUNKS) first = CHUNKS - kWindow;
        last = first + kWindow - 1;
    };
    window(u, m_nVisibleU1, m_nVisibleU2);
    window(v, m_nVisibleV1, m_nVisibleV2);
    m_bDirty = true;
}

// ---- regions

void OrvoTerrainCore::LoadRegion(int index) {
    if (index < 0 || index >= REGIONS * REGIONS) return;
    OrvoTerrainRegionManager* manager = OrvoTerrainRegionManager::GetSingletonPtr();
    if (manager == nullptr) return;
    const int u = index % REGIONS, v = index / REGIONS;
    // The name without its extension, then the grid position.
    const OrvoString& terrain = GetName();
    // A core named land.trn gives land_005_012.rgn for region (5, 12). A name of four characters
    // or fewer leaves the base empty.
    const OrvoString base = terrain.Length() > 4 ? terrain.Left(terrain.Length() - 4) : OrvoString();
    OrvoString name;
    name.Format("%s_%.3d_%.3d.rgn", base.c_str(), u, v);

    OrvoTerrainRegionPtr& slot = m_listRegions[static_cast<size_t>(index)];
    // A region the manager already knows is reused and loaded if need be, then bound to this core
    // at this grid position. Only an unknown name leads to new ground with the default texture.
    OrvoResourcePtr known = manager->Get(name, OrvoString());
    if (!known.IsNull()) {
        OrvoTerrainRegionPtr region(known);
        if (region.IsNull()) return;
        if (slot.Get() != region.Get()) slot = region;
        if (!region->IsLoaded()) region->Load(ORVO_OPEN_WHOLE);
        region->SetTerrain(this, static_cast<unsigned int>(u), static_cast<unsigned int>(v));
        return;
    }
    OrvoTerrainRegionPtr region(manager->Create(name, m_strGroup, nullptr, nullptr));
    if (region.IsNull()) return;
    // The slot is filled before the region is built, so a GetRegion for the same index during that
    // call finds it and does not start a second load.
    slot = region;
    region->Create(this, static_cast<unsigned int>(u), static_cast<unsigned int>(v), m_pDefaultTexture);
}

// Only looks: a region not loaded yet gives null, as does a position off the grid. GetRegion loads
// it instead.
OrvoTerrainRegion* OrvoTerrainCore::FindRegion(int u, int v) const {
    if (u < 0 || v < 0 || u >= REGIONS || v >= REGIONS) return nullptr;
    return m_listRegions[static_cast<size_t>(v * REGIONS + u)].Get();
}

OrvoTerrainRegion* OrvoTerrainCore::GetRegion(int u, int v) {
    if (u < 0 || v < 0 || u >= REGIONS || v >= REGIONS) return nullptr;
    const int index = v * REGIONS + u;
    // A slot that stays empty after a failed load is tried again at each call.
    if (m_listRegions[static_cast<size_t>(index)].IsNull()) LoadRegion(index);
    return m_listRegions[static_cast<size_t>(index)].Get();
}

// Splits a rectangle of chunks, limits included, into one span per region with local limits from 0
// to 15. Columns 14 to 20 become 14 to 15 of region 0 and 0 to 4 of region 1. Regions not yet held
// are loaded on the way, those that cannot be had are left out, and a reversed rectangle gives no
// spans.
void OrvoTerrainCore::regionsOf(const Rect& rect, RegionSpans& spans) {
    spans.clear();
    if (rect.u1 > rect.u2 || rect.v1 > rect.v2) return;
    const unsigned int ru1 = rect.u1 / REGION_CHUNKS, ru2 = std::min(rect.u2, CHUNKS - 1u) / REGION_CHUNKS;
    const unsigned int rv1 = rect.v1 / REGION_CHUNKS, rv2 = std::min(rect.v2, CHUNKS - 1u) / REGION_CHUNKS;
    for (unsigned int rv = rv1; rv <= rv2; ++rv) {
        for (unsigned int ru = ru1; ru <= ru2; ++ru) {
            OrvoTerrainRegion* region = GetRegion(static_cast<int>(ru), static_cast<int>(rv));
            if (region == nullptr) continue;
            RegionSpan span;
            span.region = region;
            span.c1 = ru == ru1 ? rect.u1 - REGION_CHUNKS * ru : 0;
            span.c2 = std::min(rect.u2 - REGION_CHUNKS * ru, 15u);
            span.r1 = rv == rv1 ? rect.v1 - REGION_CHUNKS * rv : 0;
            span.r2 = std::min(rect.v2 - REGION_CHUNKS * rv, 15u);
            spans.push_back(span);
        }
    }
}

int OrvoTerrainCore::Update(float seconds, bool originOnly, bool descend) {
    const unsigned int ru1 = m_nVisibleU1 / REGION_CHUNKS,
                       ru2 = std::min(m_nVisibleU2, CHUNKS - 1u) / REGION_CHUNKS;
    const unsigned int rv1 = m_nVisibleV1 / REGION_CHUNKS,
                       rv2 = std::min(m_nVisibleV2, CHUNKS - 1u) / REGION_CHUNKS;
    for (unsigned int rv = rv1; rv <= rv2; ++rv) {
        for (unsigned int ru = ru1; ru <= ru2; ++ru) {
            // This call does the paging: each region touched by the visible window is loaded here
            // if its slot is empty, even when none of its chunks is updated below.
            OrvoTerrainRegion* region = GetRegion(static_cast<int>(ru), static_cast<int>(rv));
            if (region == nullptr) continue;
            // The liquids drawn are those of the culled rectangle.
            const unsigned int u0 = REGION_CHUNKS * ru, v0 = REGION_CHUNKS * rv;
            const unsigned int c1 = std::max(m_Culled.u1, u0), c2 = std::min(m_Culled.u2, u0 + 15);
            const unsigned int r1 = std::max(m_Culled.v1, v0), r2 = std::min(m_Culled.v2, v0 + 15);
            // Compared before the region's start is subtracted, since a culled rectangle beside
            // the region would make the unsigned differences wrap. Culled columns 20 to 40 reach
            // region 1 as local columns 4 to 15.
            if (c1 <= c2 && r1 <= r2) region->Update(seconds, c1 - u0, c2 - u0, r1 - v0, r2 - v0);
        }
    }
    return OrvoNode::Update(seconds, originOnly, descend);
}

// The order is both u limits and then both v limits, unlike the parameters of SetVisibleChunks.
void OrvoTerrainCore::GetCulledRect(unsigned int rect[4]) const {
    rect[0] = m_Culled.u1;
    rect[1] = m_Culled.u2;
    rect[2] = m_Culled.v1;
    rect[3] = m_Culled.v2;
}

// Finds the group by the shader's address or makes it on first use, so equal shaders share one
// batch within a map. A null shader gets a group of its own. The core owns the groups and deletes
// them in its destructor, so callers only borrow the pointer.
OrvoTerrainRenderGroup* OrvoTerrainCore::renderGroup(std::map<OrvoShader*, OrvoTerrainRenderGroup*>& map,
                                                     const OrvoShaderPtr& shader) {
    auto found = map.find(shader.Get());
    if (found != map.end()) return found->second;
    OrvoTerrainRenderGroup* group = new OrvoTerrainRenderGroup(shader);
    if (group == nullptr) return nullptr;
    map[shader.Get()] = group;
    return group;
}

OrvoTerrainRenderGroup* OrvoTerrainCore::CreateRenderGroup(const OrvoShaderPtr& shader) {
    return renderGroup(m_mapRenderGroups, shader);
}

OrvoTerrainRenderGroup* OrvoTerrainCore::CreateCoverRenderGroup(const OrvoShaderPtr& shader) {
    return renderGroup(m_mapCoverGroups, shader);
}

// Requests for the hull are counted, so it takes as many DisableRender calls as there were
// EnableRender calls to bring the count back to zero.
void OrvoTerrainCore::EnableRender(unsigned int flags) {
    if ((flags & RENDER_HULL) != 0) ++m_nHullCounter;
}

void OrvoTerrainCore::DisableRender(unsigned int flags) {
    // The check for zero keeps a surplus call from pushing the count below it and cancelling a
    // later request.
    if ((flags & RENDER_HULL) != 0 && m_nHullCounter > 0) --m_nHullCounter;
}
