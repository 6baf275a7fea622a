// The terrain core's queries on the surface (heights, normals, control points, picking) and
// its editing entry points, which forward to the regions concerned.

#include <cfloat>
#include <cmath>

#include "Math/OrvoGeomInline.h"
#include "Terrain/OrvoTerrainCore.h"

namespace {

// Answers height, normal, control point and ray queries on the terrain and passes edits on to the
// regions they touch. World positions are divided by m_fUnit and shifted by m_vOrigin to give map
// coordinates, where one unit is a chunk; the region and the place inside it follow from those. A
// region that GetRegion does not return is skipped or read as zero, so a query can run while parts
// of the world are absent. Picking narrows in stages: the segment is clipped to the visible
// window, walked chunk by chunk, tested against each chunk's box and then against its triangles.
const float kEpsilon = 0.000001f;

using OrvoGeom::Sub;
float Axis(const OrvoVec3& v, int k) {
    return k == 0 ? v.x : (k == 1 ? v.y : v.z);
}
OrvoVec3 PositionOf(const OrvoTerrainVertex& v) {
    return OrvoVec3(v.position[0], v.position[1], v.position[2]);
}

// The region index and the local coordinate of a map coordinate; the world's far edge belongs to
// the last region. False outside the world.
bool RegionLocal(float map, bool farEdge, int& region, float& local) {
    // Written as a negated comparison so that NaN is refused too, before it can reach the integer
    // conversion below.
    if (!(map >= 0.0f) || map > 4096.0f) return false;
    region = static_cast<int>(map / 16.0f);
    local = map - 16.0f * static_cast<float>(region);
    // Only map == 4096 gets here: 4096 / 16 gives 256, one past the last region, so the point
    // becomes local 16 in region 255.
    if (region == 256) {
        if (!farEdge) return false;
        region = 255;
        local = 16.0f;
    }
    return true;
}

}  // namespace

// Leaves height as it was when the point is outside the world or its region is absent, so a caller
// must set it beforehand. The region works in map units; the result is scaled back by m_fUnit.
void OrvoTerrainCore::ComputeHeight(float& height, float x, float z) {
    int ru, rv;
    float lx, lz;
    if (!RegionLocal(x / m_fUnit + m_vOrigin.x, true, ru, lx) ||
        !RegionLocal(z / m_fUnit + m_vOrigin.z, true, rv, lz))
        return;
    OrvoTerrainRegion* region = GetRegion(ru, rv);
    if (region == nullptr) return;
    float h = 0.0f;
    region->ComputeVertex(h, lx, lz);
    height = h * m_fUnit;
}

// The 0 set here is what comes back where there is no terrain, so it cannot be told from a real
// height of 0.
float OrvoTerrainCore::ComputeHeight(float x, float z) {
    float height = 0.0f;
    ComputeHeight(height, x, z);
    return height;
}

// Takes map coordinates directly and returns the height without the m_fUnit scale, unlike
// ComputeHeight.
float OrvoTerrainCore::ComputeHeightTS(float mapX, float mapZ) {
    int ru, rv;
    float lx, lz;
    if (!RegionLocal(mapX, true, ru, lx) || !RegionLocal(mapZ, true, rv, lz)) return 0.0f;
    OrvoTerrainRegion* region = GetRegion(ru, rv);
    if (region == nullptr) return 0.0f;
    float h = 0.0f;
    region->ComputeVertex(h, lx, lz);
    return h;
}

// Unlike the height queries, this does not accept the far edge: at map coordinate 4096 exactly,
// normal keeps the value the caller gave it, as it does outside the world.
void OrvoTerrainCore::ComputeNormal(OrvoVec3& normal, float x, float z) {
    int ru, rv;
    float lx, lz;
    if (!RegionLocal(x / m_fUnit + m_vOrigin.x, false, ru, lx) ||
        !RegionLocal(z / m_fUnit + m_vOrigin.z, false, rv, lz))
        return;
    OrvoTerrainRegion* region = GetRegion(ru, rv);
    if (region != nullptr) region->ComputeNormal(normal, lx, lz);
}

// A control point is addressed in the region before a border it lies on.
OrvoTerrainRegion* OrvoTerrainCore::cpRegion(unsigned int u, unsigned int v, unsigned int& index) {
    if (u > CONTROL_POINTS || v > CONTROL_POINTS) return nullptr;
    // Neighbouring regions are 48 control points apart but store 49 a side, so the border row and
    // column exist in both. For u = 96, v = 50: ru 2 and cu 0 become ru 1 and cu 48, rv is 1 and
    // cv 2, and index is 2 * 49 + 48 = 146.
    unsigned int ru = u / 48, cu = u % 48, rv = v / 48, cv = v % 48;
    if (cu == 0 && ru > 0) {
        --ru;
        cu = 48;
    }
    if (cv == 0 && rv > 0) {
        --rv;
        cv = 48;
    }
    index = cv * 49 + cu;
    return GetRegion(static_cast<int>(ru), static_cast<int>(rv));
}

float OrvoTerrainCore::GetCP(unsigned int u, unsigned int v) {
    unsigned int index = 0;
    OrvoTerrainRegion* region = cpRegion(u, v, index);
    // The list size is checked because a region may exist without its control points being filled
    // in; such a point reads as 0.
    if (region == nullptr || index >= region->GetCPList().size()) return 0.0f;
    return region->GetCPList()[index];
}

// Stores the height in each region that holds a copy of the point: one inside a region, two on a
// border, four at a corner. GetCP reads just one of the copies, so one missed here would go
// unnoticed there while the neighbour kept the old value. Only the control point lists change;
// nothing is subdivided or updated by this call.
void OrvoTerrainCore::SetCP(unsigned int u, unsigned int v, float height) {
    if (u > CONTROL_POINTS || v > CONTROL_POINTS) return;
    unsigned int ru = u / 48, cu = u % 48, rv = v / 48, cv = v % 48;
    if (cu == 0 && ru > 0) {
        --ru;
        cu = 48;
    }
    if (cv == 0 && rv > 0) {
        --rv;
        cv = 48;
    }
    auto write = [this, height](unsigned int regionU, unsigned int regionV, unsigned int index) {
        OrvoTerrainRegion* region = GetRegion(static_cast<int>(regionU), static_cast<int>(regionV));
        if (region != nullptr && index < region->GetCPList().size()) region->GetCPList()[index] = height;
    };
    write(ru, rv, cv * 49 + cu);
    // A cu or cv of 48 means the point lies on the border with the next region, if there is one.
    // There the same point is in column 0 (index cv * 49), in row 0 (index cu), or at index 0 for
    // the diagonal neighbour.
    const bool east = cu == 48 && ru < 255, south = cv == 48 && rv < 255;
    if (east) write(ru + 1, rv, cv * 49);
    if (south) write(ru, rv + 1, cu);
    if (east && south) write(ru + 1, rv + 1, 0);
}

OrvoVec3 OrvoTerrainCore::ComputeCPVertex(unsigned int u, unsigned int v) {
    // Three control points span one chunk: u = 48 is map coordinate 16, the border between the
    // first two regions.
    return OrvoVec3((static_cast<float>(u) / 3.0f - m_vOrigin.x) * m_fUnit, GetCP(u, v) * m_fUnit,
                    (static_cast<float>(v) / 3.0f - m_vOrigin.z) * m_fUnit);
}

float OrvoTerrainCore::ComputeCPHeight(float x, float z) {
    const float cx = x / (m_fUnit * static_cast<float>(CHUNKS)) * static_cast<float>(CONTROL_POINTS);
    const float cz = z / (m_fUnit * static_cast<float>(CHUNKS)) * static_cast<float>(CONTROL_POINTS);
    // Splits a coordinate into its two neighbouring points and the weight of the upper one: 7.25
    // gives lo 7, hi 8, f 0.25. Beyond the grid lo and hi clamp to the same point; f then leaves
    // the range 0 to 1, but the two weights still add up to 1, so the edge value comes out.
    auto bounds = [](float c, unsigned int& lo, unsigned int& hi, float& f) {
        const float whole = std::floor(c);
        const float first = std::max(0.0f, std::min(whole, static_cast<float>(CONTROL_POINTS)));
        lo = static_cast<unsigned int>(first);
        hi = static_cast<unsigned int>(
            std::max(0.0f, std::min(whole + 1.0f, static_cast<float>(CONTROL_POINTS))));
        f = c - first;
    };
    unsigned int i0, i1, j0, j1;
    float fu, fv;
    bounds(cx, i0, i1, fu);
    bounds(cz, j0, j1, fv);
    // Bilinear blend of the four surrounding control points, in the units GetCP returns, without
    // the m_fUnit scale.
    return fv * (fu * GetCP(i1, j1) + (1.0f - fu) * GetCP(i0, j1)) +
           (1.0f - fv) * (fu * GetCP(i1, j0) + (1.0f - fu) * GetCP(i0, j0));
}

// Collects the visible control points that lie inside all five planes, as a flat list of u, v
// pairs. The caller owns the list and returns it through FreeVertexIndexList.
OrvoTerrainIndexList* OrvoTerrainCore::PickVertices(const OrvoVec4 planes[5]) {
    unsigned int cu0, cv0, cu1, cv1;
    MapToCPUV(cu0, cv0, (static_cast<float>(m_nVisibleU1) - m_vOrigin.x) * m_fUnit,
              (static_cast<float>(m_nVisibleV1) - m_vOrigin.z) * m_fUnit);
    // The last visible chunk is part of the window, hence the added 1 to reach its far side.
    MapToCPUV(cu1, cv1, (static_cast<float>(m_nVisibleU2) + 1.0f - m_vOrigin.x) * m_fUnit,
              (static_cast<float>(m_nVisibleV2) + 1.0f - m_vOrigin.z) * m_fUnit);
    OrvoTerrainIndexList* list = new OrvoTerrainIndexList();
    list->reserve(static_cast<size_t>(cu1 - cu0 + 1) * (cv1 - cv0 + 1) * 2);
    for (unsigned int cv = cv0; cv <= cv1; ++cv)
        for (unsigned int cu = cu0; cu <= cu1; ++cu) {
            const OrvoVec3 p = ComputeCPVertex(cu, cv);
            bool inside = true;
            // A positive plane value means outside, so a point exactly on a plane is kept.
            for (int k = 0; k < 5 && inside; ++k)
                inside = !(planes[k].x * p.x + planes[k].y * p.y + planes[k].z * p.z + planes[k].w > 0.0f);
            if (!inside) continue;
            list->push_back(cu);
            list->push_back(cv);
        }
    return list;
}

void OrvoTerrainCore::FreeVertexIndexList(OrvoTerrainIndexList* list) {
    delete list;
}

// ---- picking

bool OrvoTerrainCore::hitAABB(int axis, const OrvoVec3& p, const OrvoVec3& min, const OrvoVec3& max) {
    // The axis whose plane produced the point is left out: the point lies on that plane by
    // construction, and rounding could otherwise push it just past the limit.
    for (int k = 0; k < 3; ++k) {
        if (k == axis) continue;
        if (Axis(p, k) < Axis(min, k) || Axis(p, k) > Axis(max, k)) return false;
    }
    return true;
}

// Finds the nearest crossing of the box ahead of the origin, as a multiple of d. From inside the
// box that is the exit point. t is not limited to 1, so a box beyond the segment's end also
// counts.
bool OrvoTerrainCore::isRayIntersectAABB(const OrvoVec3& o, const OrvoVec3& d, const OrvoVec3& min,
                                         const OrvoVec3& max, float& t) {
    float tnear[3], tfar[3];
    for (int k = 0; k < 3; ++k) {
        const float ok = Axis(o, k), dk = Axis(d, k), lo = Axis(min, k), hi = Axis(max, k);
        float nearPlane, farPlane;
        if (ok < lo) {
            nearPlane = lo;
            farPlane = hi;
        } else if (ok > hi) {
            nearPlane = hi;
            // Inside the slab the near plane is the one behind. With lo 2, hi 4, an origin of 3
            // and a direction of 10, near is -0.1 and far is 0.1.
            farPlane = lo;
        } else {
            nearPlane = dk > 0.0f ? lo : hi;
            farPlane = dk > 0.0f ? hi : lo;
        }
        // A ray parallel to the slab must not decide entry or exit, so its limits are put out of
        // reach. Whether the origin lies within the slab is left to hitAABB.
        if (dk == 0.0f) {
            tnear[k] = -FLT_MAX;
            tfar[k] = FLT_MAX;
        } else {
            tnear[k] = (nearPlane - ok) / dk;
            tfar[k] = (farPlane - ok) / dk;
        }
    }
    // The exit is the smallest far value that is still ahead, the entry the largest near value.
    int exit = 0;
    if ((tfar[0] > tfar[1] && tfar[1] > kEpsilon) || tfar[0] < kEpsilon) exit = 1;
    if ((tfar[exit] > tfar[2] && tfar[2] > kEpsilon) || tfar[exit] < kEpsilon) exit = 2;
    int entry = tnear[0] < tnear[1] ? 1 : 0;
    if (tnear[2] > tnear[entry]) entry = 2;
    if (tnear[entry] <= kEpsilon && tfar[exit] <= kEpsilon) return false;
    if (tnear[entry] > kEpsilon) {
        const OrvoVec3 p(o.x + tnear[entry] * d.x, o.y + tnear[entry] * d.y, o.z + tnear[entry] * d.z);
        if (hitAABB(entry, p, min, max)) {
            t = tnear[entry];
            return true;
        }
    }
    if (tfar[exit] > kEpsilon) {
        const OrvoVec3 p(o.x + tfar[exit] * d.x, o.y + tfar[exit] * d.y, o.z + tfar[exit] * d.z);
        if (hitAABB(exit, p, min, max)) {
            t = tfar[exit];
            return true;
        }
    }
    return false;
}

// Möller-Trumbore test, one-sided: det is positive only when d runs against the normal e1 x e2, so
// triangles seen from behind or edge-on are rejected. t may be negative or above 1; the caller has
// to limit it.
bool OrvoTerrainCore::isRayIntersectTriangle(const OrvoVec3& o, const OrvoVec3& d, const OrvoVec3& w0,
                                             const OrvoVec3& w1, const OrvoVec3& w2, float& t) {
    const OrvoVec3 e1 = Sub(w1, w0), e2 = Sub(w2, w0);
    const OrvoVec3 p = OrvoGeom::Cross(d, e2);
    const float det = OrvoGeom::Dot(e1, p);
    if (det < kEpsilon) return false;
    const OrvoVec3 s = Sub(o, w0);
    const float a = OrvoGeom::Dot(s, p);
    // a and b are the barycentric coordinates still multiplied by det, so they are compared with
    // det instead of 1 and the division waits until a hit is certain.
    if (a < 0.0f || a > det) return false;
    const OrvoVec3 q = OrvoGeom::Cross(s, e1);
    const float b = OrvoGeom::Dot(d, q);
    if (b < 0.0f || a + b > det) return false;
    t = OrvoGeom::Dot(e2, q) / det;
    return true;
}

// Here t is both input and output: only a hit nearer than the incoming value replaces it, and the
// return value tells whether that happened.
bool OrvoTerrainCore::PickTerrain(OrvoTerrainChunk& chunk, const OrvoVec3& start, const OrvoVec3& vector,
                                  float& t) {
    if (m_listLevels.empty() || chunk.m_pFirstVertex == nullptr) return false;
    // Level 0 is used whatever level the chunk is drawn with, so a pick does not depend on the
    // current detail.
    const OrvoTerrainLodLevel& level = *m_listLevels[0];
    const float before = t;
    auto test = [&](const OrvoTerrainIndexList& list) {
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            // Two lookups: the triangle list indexes the level's vertex table, which in turn
            // indexes the chunk's own vertices.
            const OrvoVec3 w0 = PositionOf(chunk.m_pFirstVertex[level.m_listVertexIndex[list[i]]]);
            const OrvoVec3 w1 = PositionOf(chunk.m_pFirstVertex[level.m_listVertexIndex[list[i + 1]]]);
            const OrvoVec3 w2 = PositionOf(chunk.m_pFirstVertex[level.m_listVertexIndex[list[i + 2]]]);
            float s = 0.0f;
            if (isRayIntersectTriangle(start, vector, w0, w1, w2, s) && s < t && s >= 0.0f && s <= 1.0f)
                t = s;
        }
    };
    test(level.m_listCore);
    // The core and the four edge lists together make up the level's triangles here; without the
    // edges, hits along the chunk's rim would be lost.
    for (int e = 0; e < 4; ++e) test(level.m_listEdge[e]);
    return t != before;
}

bool OrvoTerrainCore::pickTerrain(unsigned int u, unsigned int v, const OrvoVec3& start,
                                  const OrvoVec3& vector, float& t) {
    // The walk may step one chunk past the world's last; there is no terrain there.
    if (u >= CHUNKS || v >= CHUNKS) return false;
    OrvoTerrainRegion* region =
        GetRegion(static_cast<int>(u / REGION_CHUNKS), static_cast<int>(v / REGION_CHUNKS));
    if (region == nullptr || region->GetChunkList().size() != REGION_CHUNKS * REGION_CHUNKS) return false;
    OrvoTerrainChunk& chunk =
        region->GetChunkList()[(v % REGION_CHUNKS) * REGION_CHUNKS + (u % REGION_CHUNKS)];
    float box = 0.0f;
    // A cheap rejection before the triangles are read. The box distance itself is not used.
    if (!isRayIntersectAABB(start, vector, chunk.m_Bounds.GetMin(), chunk.m_Bounds.GetMax(), box))
        return false;
    // Starting from FLT_MAX gives the nearest hit within this chunk. On a miss t stays at that
    // value, so it means something only when true is returned.
    t = FLT_MAX;
    return PickTerrain(chunk, start, vector, t);
}

// The segment runs from start to start + vector, and t is the fraction along that whole segment,
// not along its clipped part. t is valid only on true.
bool OrvoTerrainCore::Pick(const OrvoVec3& start, const OrvoVec3& vector, float& t) {
    const float x0 = (static_cast<float>(m_nVisibleU1) - m_vOrigin.x) * m_fUnit;
    const float x1 = (static_cast<float>(m_nVisibleU2) - m_vOrigin.x + 1.0f) * m_fUnit;
    const float z0 = (static_cast<float>(m_nVisibleV1) - m_vOrigin.z) * m_fUnit;
    const float z1 = (static_cast<float>(m_nVisibleV2) - m_vOrigin.z + 1.0f) * m_fUnit;
    // The part of the segment over the visible window; a segment that passes beside it meets no
    // terrain (moving its ends onto the window's edge would make up a segment that does).
    float enter = 0.0f, leave = 1.0f;
    // Narrows enter and leave to the stretch between lo and hi on one axis. With a window from 0
    // to 100, from -50 and delta 200, a is 0.25 and b is 0.75. A zero delta cannot be divided by,
    // so there the start alone decides.
    auto clip = [&enter, &leave](float from, float delta, float lo, float hi) {
        if (delta == 0.0f) return from >= lo && from <= hi;
        float a = (lo - from) / delta, b = (hi - from) / delta;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        return enter <= leave;
    };
    if (!clip(start.x, vector.x, x0, x1) || !clip(start.z, vector.z, z0, z1)) return false;
    // Every chunk under the clipped segment, in order along it (a vertical segment has one).
    const float k0 = (start.x + enter * vector.x) / m_fUnit + m_vOrigin.x;
    const float j0 = (start.z + enter * vector.z) / m_fUnit + m_vOrigin.z;
    const float dk = (leave - enter) * vector.x / m_fUnit, dj = (leave - enter) * vector.z / m_fUnit;
    // Converting infinity or NaN to int is undefined, so such segments stop here.
    if (!std::isfinite(k0 + dk) || !std::isfinite(j0 + dj)) return false;
    auto cell = [](float map) { return map > 0.0f ? static_cast<int>(map) : 0; };
    int p = cell(k0), q = cell(j0);
    const int pEnd = cell(k0 + dk), qEnd = cell(j0 + dj);
    const int stepP = dk > 0.0f ? 1 : -1, stepQ = dj > 0.0f ? 1 : -1;
    // Parameters (0 to 1 along the clipped segment) of the next chunk line in each axis, and
    // between two lines.
    const float nextP = dk > 0.0f ? static_cast<float>(p + 1) : static_cast<float>(p);
    const float nextQ = dj > 0.0f ? static_cast<float>(q + 1) : static_cast<float>(q);
    // With k0 = 2.5 and dk = 3, p is 2 and pEnd 5; the lines are crossed at about 0.17, 0.5 and
    // 0.83, which is deltaP = 1/3 apart. An axis without movement gets FLT_MAX.
    float tP = dk != 0.0f ? (nextP - k0) / dk : FLT_MAX, tQ = dj != 0.0f ? (nextQ - j0) / dj : FLT_MAX;
    const float deltaP = dk != 0.0f ? 1.0f / std::fabs(dk) : FLT_MAX,
                deltaQ = dj != 0.0f ? 1.0f / std::fabs(dj) : FLT_MAX;
    // Each step changes one axis by one chunk, so this sum bounds the walk.
    const int steps = std::abs(pEnd - p) + std::abs(qEnd - q);
    for (int i = 0; i <= steps; ++i) {
        // The chunks come in order along the segment, so the first one with a hit ends the search.
        if (pickTerrain(static_cast<unsigned int>(p), static_cast<unsigned int>(q), start, vector, t))
            return true;
        if (p == pEnd && q == qEnd) break;
        // The axis whose next chunk line comes first is stepped, and never beyond its end chunk.
        // On a tie q goes first.
        if (tP < tQ) {
            if (p == pEnd) break;
            p += stepP;
            tP += deltaP;
        } else {
            if (q == qEnd) break;
            q += stepQ;
            tQ += deltaQ;
        }
    }
    return false;
}

// hit is written only on success.
bool OrvoTerrainCore::Pick(const OrvoVec3& start, const OrvoVec3& vector, OrvoVec3& hit) {
    float t = 0.0f;
    if (!Pick(start, vector, t)) return false;
    hit = OrvoVec3(start.x + t * vector.x, start.y + t * vector.y, start.z + t * vector.z);
    return true;
}

// ---- chunks and editing

OrvoTerrainChunk* OrvoTerrainCore::GetChunk(unsigned int u, unsigned int v) {
    if (u >= CHUNKS || v >= CHUNKS) return nullptr;
    OrvoTerrainRegion* region =
        GetRegion(static_cast<int>(u / REGION_CHUNKS), static_cast<int>(v / REGION_CHUNKS));
    if (region == nullptr || region->GetChunkList().size() != REGION_CHUNKS * REGION_CHUNKS) return nullptr;
    // Points into the region's own list, so it is valid only as long as that list is neither
    // resized nor destroyed.
    return &region->GetChunkList()[(v % REGION_CHUNKS) * REGION_CHUNKS + (u % REGION_CHUNKS)];
}

float OrvoTerrainCore::GetChunkMin(unsigned int u, unsigned int v) {
    const OrvoTerrainChunk* chunk = GetChunk(u, v);
    return chunk != nullptr ? chunk->m_fMinHeight : 0.0f;
}

void OrvoTerrainCore::Subdivision(unsigned int uFrom, unsigned int uTo, unsigned int vFrom,
                                  unsigned int vTo) {
    // Taken once, ahead of the loop, so all spans of this call fall under the same operation.
    NextOperationID();
    // The ends may come in either order: 20 to 5 becomes 5 to 20.
    Rect rect{std::min(uFrom, uTo), std::min(std::max(uFrom, uTo), CHUNKS - 1u), std::min(vFrom, vTo),
              std::min(std::max(vFrom, vTo), CHUNKS - 1u)};
    RegionSpans spans;
    regionsOf(rect, spans);
    for (const RegionSpan& span : spans) {
        // Each region is subdivided before it is updated, over the same span of chunks.
        span.region->Subdivide(span.c1, span.c2, span.r1, span.r2);
        span.region->Update(span.c1, span.c2, span.r1, span.r2);
    }
}

void OrvoTerrainCore::SpreadTile(const OrvoTerrainMaterialDescription& material, int x0, int z0, int x1,
                                 int z1, const unsigned char* data) {
    // The texture is loaded on first use, before any region receives the material.
    if (!material.m_pTexture.IsNull() && !material.m_pTexture->IsLoaded())
        material.m_pTexture->Load(ORVO_OPEN_WHOLE);
    // Texel 0 is the middle of the world: half is 128 regions of 224 texels, so texel 0 starts
    // region 128 and texel -1 belongs to region 127.
    const int half = 28672, side = 224;
    // Region of a texel, rounding towards minus infinity, and clamped to the grid.
    auto regionOf = [](int texel) {
        const int shifted = texel + half;
        const int region = shifted >= 0 ? shifted / side : -((-shifted + side - 1) / side);
        return std::max(0, std::min(region, REGIONS - 1));
    };
    for (int rv = regionOf(z0); rv <= regionOf(z1); ++rv)
        for (int ru = regionOf(x0); ru <= regionOf(x1); ++ru) {
            OrvoTerrainRegion* region = GetRegion(ru, rv);
            if (region == nullptr) continue;
            // Every region gets the whole rectangle in its own texel frame, so the corners may lie
            // outside it. For x from 200 to 250, region 128 receives 200 to 250 and region 129
            // receives -24 to 26.
            region->SpreadTile(material, x0 + half - side * ru, z0 + half - side * rv, x1 + half - side * ru,
                               z1 + half - side * rv, data);
        }
    m_bDirty = true;
}

void OrvoTerrainCore::SetChunkLiquid(unsigned int u, unsigned int v, const OrvoShaderPtr& shader,
                                     float level) {
    if (!shader.IsNull()) shader->EnableUpdate(true);
    if (u >= CHUNKS || v >= CHUNKS) {
        m_bDirty = true;
        return;
    }
    OrvoTerrainRegion* region =
        GetRegion(static_cast<int>(u / REGION_CHUNKS), static_cast<int>(v / REGION_CHUNKS));
    // The region takes chunk coordinates relative to itself. A null shader is handed on as it is;
    // only the update switch above is skipped for it.
    if (region != nullptr) region->SetChunkLiquid(u % REGION_CHUNKS, v % REGION_CHUNKS, shader, level);
    m_bDirty = true;
}
