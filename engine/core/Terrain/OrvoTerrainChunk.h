#pragma once

// The records the terrain's regions and its core share: the region vertex, the chunk (one map
// unit square, the unit of culling, levels of detail, texturing, liquids and object
// bookkeeping), the liquid of a region and the render group, a batch of one shader whose member
// list is rebuilt whenever the core rebuilds its frame lists.
//
// Terrain coordinates: world coordinates are the scene's (y up); map coordinates count chunks
// (map = world / unit + origin for x and z); chunk (u, v) is the integer part of map x and z
// (0 to 4095); region (u / 16, v / 16) holds 16 x 16 chunks; control points are three per chunk
// and axis (0 to 12288), 49 x 49 per region, the last row and column shared with the next one.

#include <cstdint>
#include <set>
#include <vector>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoVector.h"
#include "Shader/OrvoShader.h"

class OrvoTerrainObject;
class OrvoTerrainTileSet;
struct OrvoTerrainCover;
class OrvoTerrainVegetation;

template <class T>
using OrvoTerrainArray = std::vector<T, OrvoAllocator<T>>;
typedef OrvoTerrainArray<uint32_t> OrvoTerrainIndexList;

// Objects are kept in the order they were made by their core (id, then the order of
// construction for objects without an id), never by address, so every walk over them is the
// same from run to run.
struct ORVO_EXPORT OrvoTerrainObjectOrder {
    bool operator()(const OrvoTerrainObject* a, const OrvoTerrainObject* b) const;
};
typedef std::set<OrvoTerrainObject*, OrvoTerrainObjectOrder, OrvoAllocator<OrvoTerrainObject*>>
    OrvoTerrainObjectSet;

// The vertex of a region's vertex array and the first 28 bytes of a drawn terrain vertex.
struct OrvoTerrainVertex {
    float position[3];  // world
    float normal[3];
    uint32_t color;  // ARGB
};
static_assert(sizeof(OrvoTerrainVertex) == 28, "a region vertex is drawn as it is stored");

// Edges of a chunk and of a level's index lists: 0 west (u - 1), 1 north (v - 1), 2 east
// (u + 1), 3 south (v + 1).
enum ORVOTERRAINEDGE {
    ORVOTERRAIN_WEST = 0,
    ORVOTERRAIN_NORTH = 1,
    ORVOTERRAIN_EAST = 2,
    ORVOTERRAIN_SOUTH = 3
};

class OrvoTerrainLiquid;

struct ORVO_EXPORT OrvoTerrainChunk {
    ORVO_HEAP_OPERATORS

    OrvoAABB m_Bounds{
        OrvoVec3(0, 0, 0),
        OrvoVec3(0, 0, 0)};  // world; y from the lowest to the highest vertex, raised to the liquid
    OrvoVec3 m_vCenter{0, 0, 0};
    float m_fMinHeight = 0.0f;
    float m_fMaxHeight = 0.0f;
    float m_fLiquidHeight = 0.0f;
    int16_t m_nLevel = 0;  // level of detail chosen for the current frame
    int16_t m_nLodFirst = 0;
    int16_t m_nLodLast = 0;
    OrvoTerrainVertex* m_pFirstVertex = nullptr;
    const OrvoVec2* m_pAlphaUV = nullptr;
    OrvoTerrainObjectSet m_setObjects;
    OrvoTerrainTileSet* m_pTileSet = nullptr;
    OrvoTerrainLiquid* m_pLiquid = nullptr;
    OrvoTerrainCover* m_pCovers = nullptr;
    OrvoTerrainChunk* m_pNeighbor[4] = {nullptr, nullptr, nullptr, nullptr};
    // Per frame (the drawing's choice): the four edge lists, the vertex and index counts of the
    // level drawn (32 bits: a fine level of a large detail setting has more than 65,535).
    const OrvoTerrainIndexList* m_pEdgeList[4] = {nullptr, nullptr, nullptr, nullptr};
    uint32_t m_nVertexCount = 0;
    uint32_t m_nIndexCount = 0;
    OrvoTerrainChunk* m_pNextInTileSet = nullptr;
    OrvoTerrainChunk* m_pNextInLiquid = nullptr;
};

// A liquid surface of a region: one per shader, shared by every chunk that uses it. A liquid
// read from a region file whose shader is not known yet keeps the shader's name.
class ORVO_EXPORT OrvoTerrainLiquid {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoTerrainLiquid(const OrvoShaderPtr& shader) : m_pShader(shader) {}

    OrvoShaderPtr m_pShader;
    OrvoString m_strName;
    uint32_t m_nPassMark = 0;
    uint32_t m_nCount = 0;
    OrvoTerrainChunk* m_pFirst = nullptr;
    OrvoTerrainLiquid* m_pNext = nullptr;
};

// One shader's batch. A group gathers one kind of member only: chunks (the group of a tile
// set), vegetation or covers (the core's groups, one map per kind).
class ORVO_EXPORT OrvoTerrainRenderGroup {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoTerrainRenderGroup(const OrvoShaderPtr& shader) : m_pShader(shader) {}

    OrvoShaderPtr m_pShader;
    uint32_t m_nCount = 0;
    uint32_t m_nIndexCount = 0;
    OrvoTerrainChunk* m_pFirstChunk = nullptr;
    OrvoTerrainVegetation* m_pFirstVegetation = nullptr;
    OrvoTerrainCover* m_pFirstCover = nullptr;
    OrvoTerrainRenderGroup* m_pNext = nullptr;
    uint32_t m_nPassMark = 0;
};
