#pragma once

// Covers: copies of the terrain's own triangles clipped to an outline on the ground (the ribbon
// of a path, the polygon of a carpet), so that what lies on the terrain always matches the
// triangles under it. A cover set holds the outline and one cover per chunk it touches; a cover
// keeps, for every level of detail, the clipped vertices of the level's core list and of each
// plain and stitched edge list, so that drawing only chooses lists and copies vertices.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoVector.h"
#include "Terrain/OrvoTerrainChunk.h"

class OrvoTerrainObject;
struct OrvoTerrainCover;

// The cover mesh's vertex; every three consecutive vertices of a list are one triangle.
struct OrvoTerrainCoverVertex {
    float position[3];
    float normal[3];
    uint32_t color;
    float uv[2];
};
static_assert(sizeof(OrvoTerrainCoverVertex) == 36, "cover vertices are drawn as they are stored");

typedef OrvoTerrainArray<OrvoTerrainCoverVertex> OrvoTerrainCoverVertexList;
// An outline: its corners in order, x and z.
typedef OrvoTerrainArray<OrvoVec2> OrvoTerrainClipBounds;

// One level's clipped lists: the core list, the four plain and the four stitched edge lists.
struct ORVO_EXPORT OrvoTerrainCoverLod {
    OrvoTerrainCoverVertexList m_listCore;
    OrvoTerrainCoverVertexList m_listEdge[4];
    OrvoTerrainCoverVertexList m_listStitched[4];
};

// Sets the texture coordinates of a cover in place of the default mapping.
class ORVO_EXPORT OrvoTerrainCoverUVGenerator {
public:
    ORVO_HEAP_OPERATORS
    virtual ~OrvoTerrainCoverUVGenerator() {}
    virtual void Generate(OrvoTerrainCover* cover) = 0;
};

class OrvoTerrainRenderGroup;

struct ORVO_EXPORT OrvoTerrainCoverSet {
    ORVO_HEAP_OPERATORS

    OrvoTerrainObject* m_pOwner = nullptr;
    OrvoTerrainCover* m_pFirst = nullptr;
    OrvoTerrainRenderGroup* m_pGroup = nullptr;
    OrvoTerrainClipBounds m_Outline;  // world x and z
    OrvoTerrainCoverUVGenerator* m_pGenerator = nullptr;
};

struct ORVO_EXPORT OrvoTerrainCover {
    ORVO_HEAP_OPERATORS

    OrvoTerrainCoverSet* m_pSet = nullptr;
    OrvoTerrainChunk* m_pChunk = nullptr;
    OrvoTerrainCover* m_pNextInChunk = nullptr;
    OrvoTerrainCover* m_pNextInSet = nullptr;
    OrvoTerrainCover* m_pNextInGroup = nullptr;
    OrvoTerrainArray<OrvoTerrainCoverLod> m_listLods;
    // Chosen for the frame.
    const OrvoTerrainCoverVertexList* m_pEdgeList[4] = {nullptr, nullptr, nullptr, nullptr};
    const OrvoTerrainCoverLod* m_pLod = nullptr;
};
