// The terrain core's registry of objects, the creation of paths, vegetation and carpets, and the
// covers: building each chunk's clipped copies of its triangles for every level and edge variant,
// and drawing them.

#include <cstring>

#include "Terrain/OrvoTerrainCarpet.h"
#include "Terrain/OrvoTerrainCore.h"
#include "Terrain/OrvoTerrainCoverClipper.h"
#include "Terrain/OrvoTerrainDynamicMesh.h"
#include "Terrain/OrvoTerrainPath.h"
#include "Terrain/OrvoTerrainVegetation.h"

namespace {

// The crossing rule: a point is inside the outline when an odd number of its edges lie below it.
bool Inside(const OrvoTerrainClipBounds& outline, float x, float z) {
    // Edges run from each point to the next and wrap to the first, so the outline need not repeat
    // its first point. With the square (0,0), (4,0), (4,4), (0,4), the point (1,2) has only the
    // bottom edge below it and is inside; (1,5) has two below it and is outside. An empty outline
    // holds nothing.
    const size_t n = outline.size();
    unsigned int count = 0;
    for (size_t i = 0; i < n; ++i) {
        const OrvoVec2& a = outline[i];
        const OrvoVec2& b = outline[(i + 1) % n];
        const float xlo = std::min(a.x, b.x), xhi = std::max(a.x, b.x);
        const float zlo = std::min(a.y, b.y), zhi = std::max(a.y, b.y);
        if (x < xlo || x > xhi || z < zlo) continue;
        if (z >= zhi) {
            ++count;
        } else if (xlo == xhi) {
            ++count;
        } else if (z > zlo) {
            // Vertical edges were taken by the branch before, so the divisor is not zero. For the
            // edge (0,0) to (4,2) at x = 2 the edge height is 1, and a point at z = 1.5 counts it.
            const float edge = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            if (z >= edge) ++count;
        }
    }
    return (count & 1u) != 0;
}

// Texture coordinates start at zero; updateChunkCoverUV or the set's generator fills them once the
// whole list is built.
OrvoTerrainCoverVertex CoverVertex(const OrvoTerrainVertex& v) {
    OrvoTerrainCoverVertex out;
    std::memcpy(out.position, v.position, sizeof out.position);
    std::memcpy(out.normal, v.normal, sizeof out.normal);
    out.color = v.color;
    out.uv[0] = out.uv[1] = 0.0f;
    return out;
}

}  // namespace

// Read from the object at each call: RemoveObject walks the chunks the object reports at that
// moment, not those remembered from AddObject. The fields are filled by position, both u bounds
// before both v bounds.
OrvoTerrainCore::Rect OrvoTerrainCore::footprint(const OrvoTerrainObject* object) const {
    return Rect{object->GetChunkU1(), object->GetChunkU2(), object->GetChunkV1(), object->GetChunkV2()};
}

void OrvoTerrainCore::AddObject(OrvoTerrainObject* object) {
    if (object == nullptr) return;
    RegionSpans spans;
    regionsOf(footprint(object), spans);
    for (const RegionSpan& span : spans) span.region->AddObject(span.c1, span.c2, span.r1, span.r2, object);
    if (object->GetID() != 0) {
        // The new reference is taken before the map gives up its old one. A different object
        // already stored under this id loses both the map's reference and its entry.
        object->AddRef();
        auto known = m_mapObjects.find(object->GetID());
        if (known != m_mapObjects.end() && known->second != object) known->second->Release();
        m_mapObjects[object->GetID()] = object;
    }
    m_bDirty = true;
}

void OrvoTerrainCore::RemoveObject(OrvoTerrainObject* object) {
    if (object == nullptr) return;
    RegionSpans spans;
    regionsOf(footprint(object), spans);
    // The object map's reference, when there is one, keeps the object alive through the walk.
    for (const RegionSpan& span : spans)
        span.region->RemoveObject(span.c1, span.c2, span.r1, span.r2, object);
    if (object->GetID() != 0) {
        auto known = m_mapObjects.find(object->GetID());
        // The pointer is compared as well as the id, so an entry that now belongs to another
        // object with the same id stays untouched.
        if (known != m_mapObjects.end() && known->second == object) {
            // The entry goes first because Release may destroy the object; the map must not be
            // left naming it.
            m_mapObjects.erase(known);
            object->Release();
        }
    }
    m_bDirty = true;
}

// Works by whole chunks: an object registered in a touched chunk is returned even when it lies
// outside the rectangle itself. The corners may come in either order, and the set keeps an object
// spanning several chunks once.
OrvoTerrainObjectSet* OrvoTerrainCore::GetObjectList(float xFrom, float xTo, float zFrom, float zTo) {
    OrvoTerrainObjectSet* set = new OrvoTerrainObjectSet();
    NextOperationID();
    unsigned int u1, v1, u2, v2;
    MapToChunkUV(u1, v1, xFrom, zFrom);
    MapToChunkUV(u2, v2, xTo, zTo);
    // No object lies in a region that is not loaded: the query loads none.
    for (unsigned int v = std::min(v1, v2); v <= std::max(v1, v2); ++v)
        for (unsigned int u = std::min(u1, u2); u <= std::max(u1, u2); ++u) {
            OrvoTerrainRegion* region =
                FindRegion(static_cast<int>(u / REGION_CHUNKS), static_cast<int>(v / REGION_CHUNKS));
            // The index below can reach 255, so a region without its full 256 chunks is passed
            // over. Chunk (37, 20) is in region (2, 1) at local (5, 4), which gives index 4 * 16 +
            // 5 = 69.
            if (region == nullptr || region->GetChunkList().size() != REGION_CHUNKS * REGION_CHUNKS) continue;
            const OrvoTerrainChunk& chunk =
                region->GetChunkList()[(v % REGION_CHUNKS) * REGION_CHUNKS + u % REGION_CHUNKS];
            set->insert(chunk.m_setObjects.begin(), chunk.m_setObjects.end());
        }
    return set;
}

// Chunks are only the first sieve; the distance to each object's position then decides. An object
// whose footprint reaches into the circle but whose position lies outside is left out. The loops
// count upwards, so the radius must not be negative.
OrvoTerrainObjectSet* OrvoTerrainCore::GetObjectList(float x, float z, float radius) {
    OrvoTerrainObjectSet* set = new OrvoTerrainObjectSet();
    unsigned int u1, v1, u2, v2;
    MapToChunkUV(u1, v1, x - radius, z - radius);
    MapToChunkUV(u2, v2, x + radius, z + radius);
    const float mx = x / m_fUnit + m_vOrigin.x, mz = z / m_fUnit + m_vOrigin.z;
    // Object positions are compared in map units, so the radius is scaled too: with a unit of 100,
    // a radius of 250 becomes 2.5. The origin is not added, as this is a length.
    const float reach = radius / m_fUnit;
    for (unsigned int v = v1; v <= v2; ++v)
        for (unsigned int u = u1; u <= u2; ++u) {
            OrvoTerrainRegion* region =
                FindRegion(static_cast<int>(u / REGION_CHUNKS), static_cast<int>(v / REGION_CHUNKS));
            if (region == nullptr || region->GetChunkList().size() != REGION_CHUNKS * REGION_CHUNKS) continue;
            const OrvoTerrainChunk& chunk =
                region->GetChunkList()[(v % REGION_CHUNKS) * REGION_CHUNKS + u % REGION_CHUNKS];
            for (OrvoTerrainObject* object : chunk.m_setObjects) {
                const float dx = object->GetPosition().x - mx, dz = object->GetPosition().z - mz;
                if (dx * dx + dz * dz <= reach * reach) set->insert(object);
            }
        }
    return set;
}

// Unlike the two queries above, this one goes through GetChunk and so may load a region. Outside
// the world the chunk is clamped to the border, but HitTest still receives the unclamped map
// position.
OrvoTerrainObjectSet* OrvoTerrainCore::GetObjectList(float x, float z) {
    OrvoTerrainObjectSet* set = new OrvoTerrainObjectSet();
    unsigned int u, v;
    MapToChunkUV(u, v, x, z);
    const float mx = x / m_fUnit + m_vOrigin.x, mz = z / m_fUnit + m_vOrigin.z;
    if (OrvoTerrainChunk* chunk = GetChunk(u, v)) {
        // Iterates over a copy, so a change to the chunk's own set during HitTest cannot
        // invalidate the loop.
        const OrvoTerrainObjectSet objects(chunk->m_setObjects);
        for (OrvoTerrainObject* object : objects)
            if (object->HitTest(mx, mz)) set->insert(object);
    }
    return set;
}

// Frees the set alone. The queries take no references for the objects in it, so the set does not
// keep them alive.
void OrvoTerrainCore::FreeObjectList(OrvoTerrainObjectSet* set) {
    delete set;
}

OrvoTerrainPath* OrvoTerrainCore::CreatePath(float x, float z, const OrvoShaderPtr& shader) {
    OrvoTerrainPath* path = new OrvoTerrainPath(this, GenerateObjectID());
    if (path == nullptr) return nullptr;
    // Create comes before AddObject, which reads the chunk footprint from the object, and Update
    // runs once the object is registered.
    path->Create(x / m_fUnit + m_vOrigin.x, z / m_fUnit + m_vOrigin.z, shader);
    AddObject(path);
    path->Update();
    return path;
}

OrvoTerrainVegetation* OrvoTerrainCore::AddVegetation(const OrvoVec2& position, float angle, float size,
                                                      const OrvoShaderPtr& shader) {
    OrvoTerrainVegetation* plant = new OrvoTerrainVegetation(this, GenerateObjectID());
    if (plant == nullptr) return nullptr;
    // The y of the 2D position is the world z. Angle and size are handed on without conversion.
    plant->Create(OrvoVec2(position.x / m_fUnit + m_vOrigin.x, position.y / m_fUnit + m_vOrigin.z), angle,
                  size, shader);
    AddObject(plant);
    plant->Update();
    return plant;
}

OrvoTerrainCarpet* OrvoTerrainCore::AddCarpet(const OrvoVec2 corners[4], const OrvoShaderPtr& shader) {
    OrvoVec2 map[4];
    // As for vegetation, y holds the world z; all four corners are in map units before Create sees
    // them.
    for (int i = 0; i < 4; ++i)
        map[i] = OrvoVec2(corners[i].x / m_fUnit + m_vOrigin.x, corners[i].y / m_fUnit + m_vOrigin.z);
    OrvoTerrainCarpet* carpet = new OrvoTerrainCarpet(this, GenerateObjectID());
    if (carpet == nullptr) return nullptr;
    carpet->Create(map, CreateCoverRenderGroup(shader));
    AddObject(carpet);
    carpet->Update();
    m_bDirty = true;
    return carpet;
}

// ---- covers

OrvoTerrainCoverSet* OrvoTerrainCore::CreateCoverSet(OrvoTerrainObject* owner,
                                                     const OrvoTerrainClipBounds& outline,
                                                     OrvoTerrainRenderGroup* group,
                                                     OrvoTerrainCoverUVGenerator* generator) {
    OrvoTerrainCoverSet* set = new OrvoTerrainCoverSet();
    if (set == nullptr) return nullptr;
    set->m_pOwner = owner;
    set->m_pGroup = group;
    set->m_pGenerator = generator;
    // Stored in world units, the scale in which buildCoverList compares it with vertex positions.
    // With unit 100 and origin 2048, map x 2050.5 becomes 250. The conversion happens once: a
    // later SetUnit or SetOrigin does not move the outline.
    for (const OrvoVec2& p : outline)
        set->m_Outline.push_back(OrvoVec2((p.x - m_vOrigin.x) * m_fUnit, (p.y - m_vOrigin.z) * m_fUnit));
    // Registered before the early return below, so a set with an empty outline can still be given
    // to DeleteCoverSet.
    m_setCoverSets.insert(set);
    m_bDirty = true;
    if (set->m_Outline.empty()) return set;
    float x1 = set->m_Outline[0].x, x2 = x1, z1 = set->m_Outline[0].y, z2 = z1;
    for (const OrvoVec2& p : set->m_Outline) {
        x1 = std::min(x1, p.x);
        x2 = std::max(x2, p.x);
        z1 = std::min(z1, p.y);
        z2 = std::max(z2, p.y);
    }
    unsigned int u1, v1, u2, v2;
    MapToChunkUV(u1, v1, x1, z1);
    MapToChunkUV(u2, v2, x2, z2);
    // Every chunk of the outline's bounding rectangle is tried, so a slanted outline also gets
    // covers on corner chunks it may not reach.
    for (unsigned int v = v1; v <= v2; ++v)
        for (unsigned int u = u1; u <= u2; ++u) createChunkCover(u, v, set);
    return set;
}

OrvoTerrainCover* OrvoTerrainCore::createChunkCover(unsigned int u, unsigned int v,
                                                    OrvoTerrainCoverSet* set) {
    OrvoTerrainChunk* chunk = GetChunk(u, v);
    if (chunk == nullptr) return nullptr;
    OrvoTerrainCover* cover = new OrvoTerrainCover();
    if (cover == nullptr) return nullptr;
    // The cover is pushed on the front of two lists, the set's and the chunk's. Both pointers must
    // be in place before UpdateChunkCoverVertices, which returns without building anything when
    // either is null. DeleteCoverSet undoes both links.
    cover->m_pSet = set;
    cover->m_pNextInSet = set->m_pFirst;
    set->m_pFirst = cover;
    cover->m_pChunk = chunk;
    cover->m_pNextInChunk = chunk->m_pCovers;
    chunk->m_pCovers = cover;
    UpdateChunkCoverVertices(cover);
    return cover;
}

// Turns an index list into a plain triangle list of cover vertices, three for each triangle and
// none shared. Triangles with all corners inside are copied whole; the others go through the
// clipper.
void OrvoTerrainCore::buildCoverList(const OrvoTerrainChunk& chunk, const OrvoTerrainLodLevel& level,
                                     const OrvoTerrainIndexList& indices,
                                     const OrvoTerrainClipBounds& outline, OrvoTerrainCoverVertexList& out) {
    out.clear();
    OrvoTerrainCoverClipper clipper(outline);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const OrvoTerrainVertex* corner[3];
        bool all = true;
        // The loop runs through all three corners even after one proves to be outside, because the
        // clipper needs every pointer.
        for (int k = 0; k < 3; ++k) {
            // Two steps of indexing: the list entry selects a slot in the level's vertex table,
            // and that slot holds the offset from the chunk's first vertex.
            corner[k] = chunk.m_pFirstVertex + level.m_listVertexIndex[indices[i + k]];
            all = all && Inside(outline, corner[k]->position[0], corner[k]->position[2]);
        }
        if (all) {
            for (int k = 0; k < 3; ++k) out.push_back(CoverVertex(*corner[k]));
            continue;
        }
        if (!clipper.Clip(*corner[0], *corner[1], *corner[2])) continue;
        for (const OrvoTerrainVertex& v : clipper.GetOutput()) out.push_back(CoverVertex(v));
    }
    // Lifts the copies above the triangles they come from. A terrain vertex at height 10 gives
    // 10.5 here, and 10.6 once updateChunkCoverUV has run without a generator.
    for (OrvoTerrainCoverVertex& v : out) v.position[1] += 0.5f;
}

void OrvoTerrainCore::UpdateChunkCoverVertices(OrvoTerrainCover* cover) {
    if (cover == nullptr || cover->m_pChunk == nullptr || cover->m_pSet == nullptr) return;
    const OrvoTerrainChunk& chunk = *cover->m_pChunk;
    cover->m_listLods.resize(m_nMaxLevel + 1);
    // These pointers lead into the level records, which the resize may have moved; renderCover
    // sets them again for each draw.
    cover->m_pLod = nullptr;
    for (int e = 0; e < 4; ++e) cover->m_pEdgeList[e] = nullptr;
    if (chunk.m_pFirstVertex == nullptr) return;
    // Outlines drawn at round positions run along the terrain's grid lines and through its
    // vertices, where clipping cannot tell inside from outside: the clipped outline is moved
    // off them by a few thousandths of a cell.
    const float cell = m_fUnit / static_cast<float>(m_nDetail);
    OrvoTerrainClipBounds outline(cover->m_pSet->m_Outline);
    // Only the local copy is shifted, so repeated updates do not drift and the texture mapping
    // uses the exact corners. A cell of 4 gives shifts of 0.00852 in x and 0.00548 in z; being
    // unequal, they also move an edge running along x = z off its own line.
    for (OrvoVec2& p : outline) {
        p.x += cell * 0.00213f;
        p.y += cell * 0.00137f;
    }
    for (unsigned int i = 0; i <= m_nMaxLevel && i < m_listLevels.size(); ++i) {
        const OrvoTerrainLodLevel& level = *m_listLevels[i];
        OrvoTerrainCoverLod& record = cover->m_listLods[i];
        record.m_listCore.clear();
        if (!level.m_listCore.empty())
            buildCoverList(chunk, level, level.m_listCore, outline, record.m_listCore);
        for (int e = 0; e < 4; ++e) {
            record.m_listEdge[e].clear();
            record.m_listStitched[e].clear();
            // The coarsest level gets no edge lists, so renderCover draws it from its core list
            // alone.
            if (i >= m_nMaxLevel) continue;
            buildCoverList(chunk, level, level.m_listEdge[e], outline, record.m_listEdge[e]);
            buildCoverList(chunk, level, level.m_listStitched[e], outline, record.m_listStitched[e]);
        }
    }
    updateChunkCoverUV(cover);
    m_bDirty = true;
}

// Expects freshly built lists: each pass without a generator raises the vertices by another 0.1. A
// generator replaces the whole step, that lift included.
void OrvoTerrainCore::updateChunkCoverUV(OrvoTerrainCover* cover) {
    const OrvoTerrainCoverSet& set = *cover->m_pSet;
    if (set.m_pGenerator != nullptr) {
        set.m_pGenerator->Generate(cover);
        return;
    }
    // The default mapping needs corners 0, 1 and 3 of the outline. With fewer than four points the
    // coordinates stay zero, though the vertices are still raised.
    const bool mapped = set.m_Outline.size() >= 4;
    const OrvoVec2 p0 = mapped ? set.m_Outline[0] : OrvoVec2(0.0f, 0.0f);
    const OrvoVec2 p1 = mapped ? set.m_Outline[1] : OrvoVec2(0.0f, 0.0f);
    const OrvoVec2 p3 = mapped ? set.m_Outline[3] : OrvoVec2(0.0f, 0.0f);
    const float l3 = (p0.x - p3.x) * (p0.x - p3.x) + (p0.y - p3.y) * (p0.y - p3.y);
    const float l1 = (p0.x - p1.x) * (p0.x - p1.x) + (p0.y - p1.y) * (p0.y - p1.y);
    auto map = [&](OrvoTerrainCoverVertexList& list) {
        for (OrvoTerrainCoverVertex& v : list) {
            const float x = v.position[0], z = v.position[2];
            // A side of zero length would make the divisions below fail, so such an outline is
            // left unmapped.
            if (mapped && l3 > 0.0f && l1 > 0.0f) {
                // The signed distance from the line through p0 and p3, divided by the length of
                // that side; the next line does the same with p0 and p1. For p0 (0,0), p1 (4,0),
                // p3 (0,4), the point (4,4) gets 16/16 = 1 and -16/16 = -1.
                v.uv[0] = ((p0.x - p3.x) * z + (p3.y - p0.y) * x + (p3.x * p0.y - p0.x * p3.y)) / l3;
                v.uv[1] = ((p0.x - p1.x) * z + (p1.y - p0.y) * x + (p0.y * p1.x - p0.x * p1.y)) / l1;
            }
            v.position[1] += 0.1f;
        }
    };
    for (OrvoTerrainCoverLod& record : cover->m_listLods) {
        map(record.m_listCore);
        for (int e = 0; e < 4; ++e) {
            map(record.m_listEdge[e]);
            map(record.m_listStitched[e]);
        }
    }
}

void OrvoTerrainCore::DeleteCoverSet(OrvoTerrainCoverSet* set) {
    // The pointer is looked up without being followed, so null or a set already deleted is
    // ignored.
    auto known = m_setCoverSets.find(set);
    if (known == m_setCoverSets.end()) return;
    m_setCoverSets.erase(known);
    OrvoTerrainCover* cover = set->m_pFirst;
    while (cover != nullptr) {
        OrvoTerrainCover* next = cover->m_pNextInSet;
        if (OrvoTerrainChunk* chunk = cover->m_pChunk) {
            // Walks the links themselves rather than the covers, so the first cover of the chunk
            // needs no special case.
            OrvoTerrainCover** link = &chunk->m_pCovers;
            while (*link != nullptr && *link != cover) link = &(*link)->m_pNextInChunk;
            if (*link == cover) *link = cover->m_pNextInChunk;
        }
        delete cover;
        cover = next;
    }
    delete set;
    // The frame lists may still name the covers just freed.
    m_bDirty = true;
    // With a null list renderCover returns at once, until Render has rebuilt the frame lists.
    m_pCoverList = nullptr;
}

// Works in two passes over the same groups: the first picks each cover's lists and counts their
// vertices, the second copies exactly those lists into buffers of that size. Both must skip the
// same covers, or the copy would not match the locked size.
void OrvoTerrainCore::renderCover() {
    if (m_pCoverList == nullptr) return;
    uint32_t total = 0, groups = 0;
    for (OrvoTerrainRenderGroup* group = m_pCoverList; group != nullptr; group = group->m_pNext) {
        group->m_nCount = 0;
        group->m_nIndexCount = 0;
        for (OrvoTerrainCover* cover = group->m_pFirstCover; cover != nullptr;
             cover = cover->m_pNextInGroup) {
            const OrvoTerrainChunk* chunk = cover->m_pChunk;
            if (chunk == nullptr) break;
            // Null marks the cover as not drawn; it is set below only when the level has a record,
            // and the second pass tests it.
            cover->m_pLod = nullptr;
            const unsigned int level = static_cast<unsigned int>(chunk->m_nLevel);
            // The cast turns a negative level into a huge number, so this one test rejects levels
            // at both ends.
            if (level >= cover->m_listLods.size()) continue;
            const OrvoTerrainCoverLod& record = cover->m_listLods[level];
            uint32_t count = static_cast<uint32_t>(record.m_listCore.size());
            for (int e = 0; e < 4; ++e) {
                const OrvoTerrainChunk* neighbour = chunk->m_pNeighbor[e];
                // A higher level number is coarser. A chunk at level 1 beside one at level 2 takes
                // the stitched edge; beside level 1, level 0 or no neighbour it takes the plain
                // one.
                const bool coarser = neighbour != nullptr && chunk->m_nLevel < neighbour->m_nLevel;
                cover->m_pEdgeList[e] = coarser ? &record.m_listStitched[e] : &record.m_listEdge[e];
                count += static_cast<uint32_t>(cover->m_pEdgeList[e]->size());
            }
            cover->m_pLod = &record;
            ++group->m_nCount;
            group->m_nIndexCount += count;
        }
        total += group->m_nIndexCount;
        ++groups;
    }
    if (total == 0) return;
    m_pCoverMesh->SetSubmeshCount(groups);
    OrvoTerrainCoverVertex* out = static_cast<OrvoTerrainCoverVertex*>(m_pCoverMesh->LockVertices(total));
    uint32_t* index = m_pCoverMesh->LockIndices(total);
    // If either buffer is missing, the submesh count goes back to zero so that no half-filled
    // submeshes remain.
    if (out == nullptr || index == nullptr) {
        m_pCoverMesh->UnlockVertices();
        m_pCoverMesh->UnlockIndices();
        m_pCoverMesh->SetSubmeshCount(0);
        return;
    }
    uint32_t first = 0, i = 0;
    auto copy = [&out](const OrvoTerrainCoverVertexList& list) {
        // An empty list may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (list.empty()) return;
        std::memcpy(out, list.data(), list.size() * sizeof(OrvoTerrainCoverVertex));
        out += list.size();
    };
    for (OrvoTerrainRenderGroup* group = m_pCoverList; group != nullptr; group = group->m_pNext, ++i) {
        for (OrvoTerrainCover* cover = group->m_pFirstCover; cover != nullptr;
             cover = cover->m_pNextInGroup) {
            if (cover->m_pChunk == nullptr) break;
            if (cover->m_pLod == nullptr) continue;
            for (int e = 0; e < 4; ++e) copy(*cover->m_pEdgeList[e]);
            copy(cover->m_pLod->m_listCore);
        }
        // Groups lie one after the other: counts of 30 and 12 give the ranges 0 + 30 and 30 + 12.
        // A group with nothing to draw still takes its submesh, which keeps i in step with the
        // count set above.
        m_pCoverMesh->SetSubmeshRange(i, first, group->m_nIndexCount);
        m_pCoverMesh->SetSubmeshShader(i, group->m_pShader);
        first += group->m_nIndexCount;
    }
    // No vertex is shared between triangles, so each index is simply its own position.
    for (uint32_t k = 0; k < total; ++k) index[k] = k;
    m_pCoverMesh->UnlockVertices();
    m_pCoverMesh->UnlockIndices();
    m_pCoverMesh->Render();
}
