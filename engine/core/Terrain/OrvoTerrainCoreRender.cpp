// The terrain core's culling and drawing: the frame lists are rebuilt only when the view's
// frustum or the configuration changed; each frame then writes the geometry of everything in
// them into the dynamic meshes, one submesh per shader.

#include <cstring>

#include "Object/OrvoView.h"
#include "Shader/OrvoShaderManager.h"
#include "Terrain/OrvoTerrainCore.h"
#include "Terrain/OrvoTerrainDynamicMesh.h"
#include "Terrain/OrvoTerrainObject.h"
#include "Terrain/OrvoTerrainVegetation.h"
#include "platform/Clock.h"

namespace {

// Compares exactly, without a tolerance: the smallest camera movement rebuilds the lists, and a
// frustum holding a NaN never equals itself.
bool SameFrustum(const OrvoFrustum& a, const OrvoFrustum& b) {
    if (a.GetNearDistance() != b.GetNearDistance() || a.GetFarDistance() != b.GetFarDistance() ||
        a.GetLeft() != b.GetLeft() || a.GetUp() != b.GetUp())
        return false;
    const OrvoVec3& p = a.GetOrigin();
    const OrvoVec3& q = b.GetOrigin();
    if (p.x != q.x || p.y != q.y || p.z != q.z) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a.GetAxis()[i][j] != b.GetAxis()[i][j]) return false;
    return true;
}

// The matrices multiply in the order world, view, projection, so points are row vectors and their
// dot products with columns 0 to 3 give clip x, y, z and w.
OrvoVec4 Column(const OrvoMat4A16& m, int j) {
    return OrvoVec4(m[0][j], m[1][j], m[2][j], m[3][j]);
}

OrvoVec4 Negated(float a, float b, float c, float d) {
    return OrvoVec4(-a, -b, -c, -d);
}

uint32_t TickCount() {
    return static_cast<uint32_t>(platform::NowMilliseconds());
}

}  // namespace

// Returns true only when the frame lists have to be rebuilt, after refreshing the clip planes, the
// camera position and the chunk rectangle together. With no current view it returns before
// m_bDirty is cleared, so a configuration change waits for the next frame that has one.
bool OrvoTerrainCore::updateFrustum() {
    const OrvoView* view = OrvoView::GetCurrent();
    if (view == nullptr) return false;
    const OrvoFrustum frustum = view->GetFrustum();
    if (!m_bDirty && SameFrustum(frustum, m_LastFrustum)) return false;

    const OrvoMat4A16 clip = view->GetWorldMatrix() * view->GetViewMatrix() * view->GetProjectionMatrix();
    const OrvoVec4 c0 = Column(clip, 0), c1 = Column(clip, 1), c2 = Column(clip, 2), c3 = Column(clip, 3);
    // Planes are negated so that a positive value means outside, as checkAABB expects. A clip
    // point with x = -3 and w = 2 gives plane 0 the value -(-3 + 2) = 1, outside; x = 1 gives -3,
    // inside.
    m_vClipPlanes[0] = Negated(c0.x + c3.x, c0.y + c3.y, c0.z + c3.z, c0.w + c3.w);
    m_vClipPlanes[1] = Negated(c3.x - c0.x, c3.y - c0.y, c3.z - c0.z, c3.w - c0.w);
    m_vClipPlanes[2] = Negated(c3.x - c1.x, c3.y - c1.y, c3.z - c1.z, c3.w - c1.w);
    m_vClipPlanes[3] = Negated(c1.x + c3.x, c1.y + c3.y, c1.z + c3.z, c1.w + c3.w);
    // Plane 4 is the far one (z beyond w) and plane 5 the near one (z below 0). The near plane has
    // to stay last, because checkAABB leaves it out by stopping after five.
    m_vClipPlanes[4] = Negated(c3.x - c2.x, c3.y - c2.y, c3.z - c2.z, c3.w - c2.w);
    m_vClipPlanes[5] = Negated(c2.x, c2.y, c2.z, c2.w);
    m_bDirty = false;
    m_LastFrustum = frustum;
    m_vCameraPosition = view->GetPosition();

    OrvoVec3 corners[8];
    frustum.ToPoints(corners);
    float x1 = corners[0].x, x2 = corners[0].x, z1 = corners[0].z, z2 = corners[0].z;
    for (const OrvoVec3& p : corners) {
        x1 = std::min(x1, p.x);
        x2 = std::max(x2, p.x);
        z1 = std::min(z1, p.z);
        z2 = std::max(z2, p.z);
    }
    Rect seen, near;
    MapToChunkUV(seen.u1, seen.v1, x1, z1);
    MapToChunkUV(seen.u2, seen.v2, x2, z2);
    const float range = m_fUnit * static_cast<float>(m_nRenderRange);
    MapToChunkUV(near.u1, near.v1, m_vCameraPosition.x - range, m_vCameraPosition.z - range);
    MapToChunkUV(near.u2, near.v2, m_vCameraPosition.x + range, m_vCameraPosition.z + range);
    // The overlap of what the frustum covers, the square around the camera and the visible limits.
    // For u ranges 10 to 40, 20 to 60 and 0 to 30 it is 20 to 30; without an overlap a lower bound
    // ends above its upper one.
    m_Culled.u1 = std::max(std::max(seen.u1, near.u1), m_nVisibleU1);
    m_Culled.v1 = std::max(std::max(seen.v1, near.v1), m_nVisibleV1);
    m_Culled.u2 = std::min(std::min(seen.u2, near.u2), m_nVisibleU2);
    m_Culled.v2 = std::min(std::min(seen.v2, near.v2), m_nVisibleV2);
    return true;
}

// A box is rejected only when all eight corners lie outside one and the same plane. A box that
// merely straddles several planes beside the frustum passes, which draws a little too much rather
// than losing a visible chunk.
bool OrvoTerrainCore::checkAABB(const OrvoAABB& box) const {
    const OrvoVec3& lo = box.GetMin();
    const OrvoVec3& hi = box.GetMax();
    // The near plane is not tested: a chunk between the camera and it may still reach into view.
    for (int p = 0; p < 5; ++p) {
        const OrvoVec4& plane = m_vClipPlanes[p];
        bool allOutside = true;
        for (int corner = 0; corner < 8 && allOutside; ++corner) {
            // Each bit of the corner number picks the low or high end of one axis: corner 5,
            // binary 101, is hi.x, lo.y, hi.z.
            const float x = (corner & 1) ? hi.x : lo.x;
            const float y = (corner & 2) ? hi.y : lo.y;
            const float z = (corner & 4) ? hi.z : lo.z;
            allOutside = plane.x * x + plane.y * y + plane.z * z + plane.w > 0.0f;
        }
        if (allOutside) return false;
    }
    return true;
}

// Level 0 is the finest, and the one used when RENDER_LEVELS is off. Distances stay squared, so
// m_fThreshold has to hold squared distances, in rising order because the first one above d2 wins.
// With m_nMaxLevel 3 and thresholds 100, 400 and 900, a d2 of 250 gives level 1 and a d2 of 1000
// gives level 3.
void OrvoTerrainCore::chooseLevel(OrvoTerrainChunk& chunk) const {
    unsigned int level = 0;
    if ((m_nRenderMask & RENDER_LEVELS) != 0) {
        const float dx = chunk.m_vCenter.x - m_vCameraPosition.x;
        const float dy = chunk.m_vCenter.y - m_vCameraPosition.y;
        const float dz = chunk.m_vCenter.z - m_vCameraPosition.z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        // Kept by chunks beyond all the thresholds. renderTerrain indexes m_listLevels with it, so
        // the list needs an entry for m_nMaxLevel itself.
        level = m_nMaxLevel;
        for (unsigned int i = 0; i < m_nMaxLevel && i < m_listLevels.size(); ++i)
            if (d2 < m_listLevels[i]->m_fThreshold) {
                level = i;
                break;
            }
    }
    chunk.m_nLevel = static_cast<int16_t>(level);
}

// Links a visible chunk and what belongs to it into the frame's lists through pointers inside the
// objects, without allocating. A group whose m_nPassMark differs from the current pass is met for
// the first time: its old chain is dropped and it joins the frame's list, so groups out of view
// need no clearing. Mark and m_pNext are shared, so one render group can serve only one of tile
// sets, covers and vegetation in a pass.
void OrvoTerrainCore::queueChunk(OrvoTerrainChunk& chunk) {
    const uint32_t pass = m_nOperationID;
    if (OrvoTerrainTileSet* set = chunk.m_pTileSet) {
        OrvoTerrainRenderGroup& group = set->m_Group;
        if (group.m_nPassMark != pass) {
            group.m_nPassMark = pass;
            group.m_pFirstChunk = nullptr;
            group.m_nCount = 0;
            group.m_pNext = m_pTileSetList;
            m_pTileSetList = &group;
        }
        chunk.m_pNextInTileSet = group.m_pFirstChunk;
        group.m_pFirstChunk = &chunk;
        ++group.m_nCount;
    }
    if (OrvoTerrainLiquid* liquid = chunk.m_pLiquid) {
        if (liquid->m_nPassMark != pass) {
            liquid->m_nPassMark = pass;
            liquid->m_pFirst = nullptr;
            liquid->m_nCount = 0;
            liquid->m_pNext = m_pLiquidList;
            m_pLiquidList = liquid;
        }
        chunk.m_pNextInLiquid = liquid->m_pFirst;
        liquid->m_pFirst = &chunk;
        ++liquid->m_nCount;
    }
    for (OrvoTerrainCover* cover = chunk.m_pCovers; cover != nullptr; cover = cover->m_pNextInChunk) {
        OrvoTerrainRenderGroup* group = cover->m_pSet != nullptr ? cover->m_pSet->m_pGroup : nullptr;
        if (group == nullptr) continue;
        if (group->m_nPassMark != pass) {
            group->m_nPassMark = pass;
            group->m_pFirstCover = nullptr;
            group->m_pNext = m_pCoverList;
            m_pCoverList = group;
        }
        cover->m_pNextInGroup = group->m_pFirstCover;
        group->m_pFirstCover = cover;
    }
    // Lets an object listed by several chunks be queued by the first of them only. The stamp is
    // the low 16 bits of the pass number: pass 70000 gives 4464.
    const uint16_t stamp = static_cast<uint16_t>(pass & 0xFFFFu);
    for (OrvoTerrainObject* object : chunk.m_setObjects) {
        if (object->GetType() != ORVOTERRAINOBJECT_VEGETATION || object->GetOperationStamp() == stamp)
            continue;
        // Stamped before the range test, so a plant found too far away is not measured again
        // through another chunk.
        object->SetOperationStamp(stamp);
        OrvoTerrainVegetation* plant = static_cast<OrvoTerrainVegetation*>(object);
        const OrvoVec3& e = plant->GetDisplayOrigin();
        const float dx = e.x - m_vCameraPosition.x, dy = e.y - m_vCameraPosition.y,
                    dz = e.z - m_vCameraPosition.z;
        OrvoTerrainRenderGroup* group = plant->GetRenderGroup();
        // The distance is left squared, so m_fObjectRange has to hold the square of the range.
        if (dx * dx + dy * dy + dz * dz > m_fObjectRange || group == nullptr) continue;
        if (group->m_nPassMark != pass) {
            group->m_nPassMark = pass;
            group->m_pFirstVegetation = nullptr;
            group->m_nCount = 0;
            group->m_pNext = m_pVegetationList;
            m_pVegetationList = group;
        }
        plant->m_pNextInGroup = group->m_pFirstVegetation;
        group->m_pFirstVegetation = plant;
        ++group->m_nCount;
    }
}

// While updateFrustum returns false the lists keep their pointers from an earlier frame, so
// removing a queued plant or chunk calls for m_bDirty to be set before the next Render in a view.
void OrvoTerrainCore::buildRenderQueue() {
    if (!updateFrustum()) return;
    // A new number makes the marks of the last pass stale, which queueChunk relies on, so it has
    // to be taken before the first chunk is queued.
    NextOperationID();
    m_pTileSetList = nullptr;
    m_pVegetationList = nullptr;
    m_pCoverList = nullptr;
    m_pLiquidList = nullptr;
    RegionSpans spans;
    regionsOf(m_Culled, spans);
    for (const RegionSpan& span : spans) {
        OrvoTerrainArray<OrvoTerrainChunk>& chunks = span.region->GetChunkList();
        // The index c + REGION_CHUNKS * r counts on a full square of chunks, so a region without
        // one is skipped.
        if (chunks.size() != REGION_CHUNKS * REGION_CHUNKS) continue;
        for (unsigned int r = span.r1; r <= span.r2; ++r)
            for (unsigned int c = span.c1; c <= span.c2; ++c) {
                OrvoTerrainChunk& chunk = chunks[c + REGION_CHUNKS * r];
                if (!checkAABB(chunk.m_Bounds)) continue;
                // renderTerrain compares levels between neighbours, so the levels of all queued
                // chunks have to be settled before it runs.
                chooseLevel(chunk);
                queueChunk(chunk);
            }
    }
}

void OrvoTerrainCore::Render() {
    // Outside a view nothing can be queued, and the frame lists may name objects removed since.
    if (OrvoView::GetCurrent() == nullptr) return;
    buildRenderQueue();
    if ((m_nRenderMask & RENDER_TERRAIN) != 0) renderTerrain();
    renderCover();
    if (m_nHullCounter > 0) renderHull();
    if ((m_nRenderMask & RENDER_VEGETATION) != 0) renderVegetation();
    renderLiquid();
    OrvoRenderable::Render();
}

// Walks the same lists twice: first to choose each chunk's edge lists and count, then to write.
// The mesh is locked for exactly the counted totals, so a chunk or list that only the second walk
// took would be written past the locked memory.
void OrvoTerrainCore::renderTerrain() {
    if (m_pTileSetList == nullptr) return;
    uint32_t vertices = 0, indices = 0, groups = 0;
    for (OrvoTerrainRenderGroup* group = m_pTileSetList; group != nullptr; group = group->m_pNext) {
        group->m_nIndexCount = 0;
        for (OrvoTerrainChunk* chunk = group->m_pFirstChunk; chunk != nullptr;
             chunk = chunk->m_pNextInTileSet) {
            const unsigned int level = static_cast<unsigned int>(chunk->m_nLevel);
            const OrvoTerrainLodLevel& record = *m_listLevels[level];
            chunk->m_nVertexCount = static_cast<uint32_t>(record.m_listVertexIndex.size());
            chunk->m_nIndexCount = static_cast<uint32_t>(record.m_listCore.size());
            // Toward a coarser neighbour the stitched list is taken, so that the border fits the
            // neighbour's; the coarser side keeps its plain edge. A level 1 chunk uses
            // m_listStitched[0] when side 0 faces level 2, and m_listEdge[0] when it faces level
            // 0, level 1 or nothing.
            for (int e = 0; e < 4; ++e) {
                chunk->m_pEdgeList[e] = nullptr;
                // The coarsest level draws its core list alone, and the null entries make the
                // second walk skip its edges.
                if (level >= m_nMaxLevel) continue;
                const OrvoTerrainChunk* neighbour = chunk->m_pNeighbor[e];
                const bool coarser = neighbour != nullptr && neighbour->m_nLevel > chunk->m_nLevel;
                chunk->m_pEdgeList[e] = coarser ? &record.m_listStitched[e] : &record.m_listEdge[e];
                chunk->m_nIndexCount += static_cast<uint32_t>(chunk->m_pEdgeList[e]->size());
            }
            group->m_nIndexCount += chunk->m_nIndexCount;
            vertices += chunk->m_nVertexCount;
        }
        indices += group->m_nIndexCount;
        ++groups;
    }
    m_pTerrainMesh->SetSubmeshCount(groups);
    if (vertices == 0) return;
    float* out = static_cast<float*>(m_pTerrainMesh->LockVertices(vertices));
    uint32_t* index = m_pTerrainMesh->LockIndices(indices);
    // Both locks are released whichever one failed, and the submesh count returns to 0 so that no
    // ranges remain for geometry that was not written.
    if (out == nullptr || index == nullptr) {
        m_pTerrainMesh->UnlockVertices();
        m_pTerrainMesh->UnlockIndices();
        m_pTerrainMesh->SetSubmeshCount(0);
        return;
    }
    // base counts the vertices already written, start is the first index of the current group and
    // i its submesh. A level's index lists count from 0 within the chunk: after a first chunk of
    // 81 vertices, index 5 of the second becomes 86.
    uint32_t base = 0, start = 0, i = 0;
    for (OrvoTerrainRenderGroup* group = m_pTileSetList; group != nullptr; group = group->m_pNext, ++i) {
        for (OrvoTerrainChunk* chunk = group->m_pFirstChunk; chunk != nullptr;
             chunk = chunk->m_pNextInTileSet) {
            const OrvoTerrainLodLevel& record = *m_listLevels[static_cast<unsigned int>(chunk->m_nLevel)];
            // A mesh vertex is eleven floats: position, normal and colour in 0 to 6, then the tile
            // and alpha coordinates. If OrvoTerrainVertex grew beyond seven floats, its tail would
            // be overwritten here.
            for (uint32_t k = 0; k < chunk->m_nVertexCount; ++k) {
                std::memcpy(out, chunk->m_pFirstVertex + record.m_listVertexIndex[k],
                            sizeof(OrvoTerrainVertex));
                const OrvoVec2& tile = record.m_listTileUV[k];
                const OrvoVec2& alpha = chunk->m_pAlphaUV[record.m_listAlphaIndex[k]];
                out[7] = tile.x;
                out[8] = tile.y;
                out[9] = alpha.x;
                out[10] = alpha.y;
                out += 11;
            }
            for (uint32_t v : record.m_listCore) *index++ = v + base;
            for (int e = 0; e < 4; ++e)
                if (const OrvoTerrainIndexList* edge = chunk->m_pEdgeList[e])
                    for (uint32_t v : *edge) *index++ = v + base;
            base += chunk->m_nVertexCount;
        }
        m_pTerrainMesh->SetSubmeshRange(i, start, group->m_nIndexCount);
        m_pTerrainMesh->SetSubmeshShader(i, group->m_pShader);
        start += group->m_nIndexCount;
    }
    m_pTerrainMesh->UnlockVertices();
    m_pTerrainMesh->UnlockIndices();
    m_pTerrainMesh->Render();
}

void OrvoTerrainCore::renderLiquid() {
    if (m_pLiquidList == nullptr) return;
    // Thirty frames in each second: the remainder 0 to 999 divided by 34 gives 0 to 29, and 500 ms
    // falls in frame 14. One reading serves all liquids, which keeps them in step.
    const unsigned int frame = (TickCount() % 1000u) / 34u;
    uint32_t groups = 0, chunks = 0;
    for (OrvoTerrainLiquid* liquid = m_pLiquidList; liquid != nullptr; liquid = liquid->m_pNext) {
        ++groups;
        chunks += liquid->m_nCount;
    }
    m_pLiquidMesh->SetSubmeshCount(groups);
    float* out = static_cast<float*>(m_pLiquidMesh->LockVertices(4 * chunks));
    uint32_t* index = m_pLiquidMesh->LockIndices(6 * chunks);
    if (out == nullptr || index == nullptr) {
        m_pLiquidMesh->UnlockVertices();
        m_pLiquidMesh->UnlockIndices();
        m_pLiquidMesh->SetSubmeshCount(0);
        return;
    }
    uint32_t written = 0, i = 0;
    for (OrvoTerrainLiquid* liquid = m_pLiquidList; liquid != nullptr; liquid = liquid->m_pNext, ++i) {
        const uint32_t start = 6 * written;
        for (OrvoTerrainChunk* chunk = liquid->m_pFirst; chunk != nullptr; chunk = chunk->m_pNextInLiquid) {
            const float y = chunk->m_fLiquidHeight;
            const OrvoVec3& lo = chunk->m_Bounds.GetMin();
            const OrvoVec3& hi = chunk->m_Bounds.GetMax();
            const float quad[4][5] = {{lo.x, y, lo.z, 0.0f, 0.0f},
                                      {lo.x, y, hi.z, 0.0f, 1.0f},
                                      {hi.x, y, hi.z, 1.0f, 1.0f},
                                      {hi.x, y, lo.z, 1.0f, 0.0f}};
            std::memcpy(out, quad, sizeof quad);
            out += 20;
            // Two triangles share the diagonal from corner 0 to corner 2. The third chunk has b =
            // 8 and the indices 8, 9, 10, 8, 10, 11.
            const uint32_t b = 4 * written++;
            const uint32_t list[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::memcpy(index, list, sizeof list);
            index += 6;
        }
        // A liquid read from a file before its shader was known finds it now.
        if (liquid->m_pShader.IsNull() && !liquid->m_strName.IsEmpty())
            if (OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr())
                liquid->m_pShader = OrvoShaderPtr(shaders->Get(liquid->m_strName, OrvoString()));
        m_pLiquidMesh->SetSubmeshRange(i, start, 6 * liquid->m_nCount);
        m_pLiquidMesh->SetSubmeshShader(i, liquid->m_pShader);
        if (!liquid->m_pShader.IsNull()) liquid->m_pShader->SetCurrentFrame(frame);
    }
    m_pLiquidMesh->UnlockVertices();
    m_pLiquidMesh->UnlockIndices();
    m_pLiquidMesh->Render();
}

void OrvoTerrainCore::renderVegetation() {
    if (m_pVegetationList == nullptr) return;
    uint32_t groups = 0, objects = 0;
    for (OrvoTerrainRenderGroup* group = m_pVegetationList; group != nullptr; group = group->m_pNext) {
        ++groups;
        objects += group->m_nCount;
    }
    m_pVegetationMesh->SetSubmeshCount(groups);
    OrvoTerrainVegetation::Vertex* out =
        static_cast<OrvoTerrainVegetation::Vertex*>(m_pVegetationMesh->LockVertices(8 * objects));
    uint32_t* index = m_pVegetationMesh->LockIndices(12 * objects);
    if (out == nullptr || index == nullptr) {
        m_pVegetationMesh->UnlockVertices();
        m_pVegetationMesh->UnlockIndices();
        m_pVegetationMesh->SetSubmeshCount(0);
        return;
    }
    uint32_t written = 0, i = 0;
    for (OrvoTerrainRenderGroup* group = m_pVegetationList; group != nullptr; group = group->m_pNext, ++i) {
        const uint32_t start = 12 * written;
        for (OrvoTerrainVegetation* plant = group->m_pFirstVegetation; plant != nullptr;
             plant = plant->m_pNextInGroup) {
            // BuildVertices has to fill exactly eight vertices, because out moves on by eight and
            // the buffer was sized for that many per plant.
            plant->BuildVertices(out);
            out += 8;
            // The eight vertices are two separate quads; for the second plant b is 8 and the quads
            // start at 8 and 12.
            const uint32_t b = 8 * written++;
            const uint32_t list[12] = {b,     b + 1, b + 2, b,     b + 2, b + 3,
                                       b + 4, b + 5, b + 6, b + 4, b + 6, b + 7};
            std::memcpy(index, list, sizeof list);
            index += 12;
        }
        m_pVegetationMesh->SetSubmeshRange(i, start, 12 * group->m_nCount);
        m_pVegetationMesh->SetSubmeshShader(i, group->m_pShader);
    }
    m_pVegetationMesh->UnlockIndices();
    m_pVegetationMesh->UnlockVertices();
    m_pVegetationMesh->Render();
}

// Draws the control points of the queued chunks as a net of lines. It reads the tile set lists, so
// a chunk without a tile set shows no hull, but it does not need renderTerrain to have run.
void OrvoTerrainCore::renderHull() {
    uint32_t chunks = 0;
    for (OrvoTerrainRenderGroup* group = m_pTileSetList; group != nullptr; group = group->m_pNext)
        chunks += group->m_nCount;
    // Per chunk, 4 by 4 control points and 18 lines of two indices, six for each of the first
    // three rows.
    const uint32_t vertexCount = 16 * chunks, indexCount = 36 * chunks;
    if (vertexCount == 0) return;
    struct HullVertex {
        float x, y, z;
        uint32_t color;
    };
    HullVertex* out = static_cast<HullVertex*>(m_pHullMesh->LockVertices(vertexCount));
    uint32_t* index = m_pHullMesh->LockIndices(indexCount);
    if (out == nullptr || index == nullptr) {
        m_pHullMesh->UnlockVertices();
        m_pHullMesh->UnlockIndices();
        return;
    }
    uint32_t written = 0;
    for (OrvoTerrainRenderGroup* group = m_pTileSetList; group != nullptr; group = group->m_pNext) {
        for (OrvoTerrainChunk* chunk = group->m_pFirstChunk; chunk != nullptr;
             chunk = chunk->m_pNextInTileSet) {
            unsigned int cu, cv;
            MapToCPUV(cu, cv, chunk->m_Bounds.GetMin().x, chunk->m_Bounds.GetMin().z);
            for (unsigned int r = 0; r < 4; ++r)
                for (unsigned int c = 0; c < 4; ++c) {
                    // The lift of 0.05 keeps the lines from coinciding with the surface. Points in
                    // the chunk's first row or column are light and the other nine dark, so chunk
                    // borders stand out.
                    const OrvoVec3 p = ComputeCPVertex(cu + c, cv + r);
                    *out++ = HullVertex{p.x, p.y + 0.05f, p.z, c > 0 && r > 0 ? 0xFF8F9F9Fu : 0xFFEFFFFFu};
                }
            const uint32_t base = 16 * written++;
            for (uint32_t r = 0; r < 3; ++r) {
                const uint32_t b = base + 4 * r;
                // Indices are read in pairs: each of three points starts one line along its row
                // and one to the next row. With b = 0 these are 0-1, 0-4, 1-2, 1-5, 2-3 and 2-6.
                // The last row and the last column get no lines along them.
                const uint32_t list[12] = {b,     b + 1, b,     b + 4, b + 1, b + 2,
                                           b + 1, b + 5, b + 2, b + 3, b + 2, b + 6};
                std::memcpy(index, list, sizeof list);
                index += 12;
            }
        }
    }
    m_pHullMesh->SetSubmeshRange(0, 0, indexCount);
    m_pHullMesh->UnlockVertices();
    m_pHullMesh->UnlockIndices();
    m_pHullMesh->Render();
}
