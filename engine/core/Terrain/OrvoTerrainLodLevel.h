#pragma once

// One level of detail, shared by every chunk: which region vertices the level draws, their tile
// and alpha texture coordinates, and the triangle lists over the level's vertex numbers (an
// inner core and four edge strips, each strip plain and stitched to a neighbour one level
// coarser). Level i draws f = 2^(maxLevel - i) cells per chunk side; its vertex number
// col + row x (f + 1) runs along x (col) and z (row).

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoVector.h"
#include "Terrain/OrvoTerrainChunk.h"

struct ORVO_EXPORT OrvoTerrainLodLevel {
    ORVO_HEAP_OPERATORS

    float m_fThreshold = 0.0f;  // squared world distance below which the level is chosen
    int16_t m_nStep = 0;        // s = 2^i
    int16_t m_nCells = 0;       // f
    OrvoTerrainArray<OrvoVec2> m_listTileUV;
    OrvoTerrainIndexList m_listVertexIndex;  // region vertex, relative to the chunk's first vertex
    OrvoTerrainIndexList m_listAlphaIndex;   // into the chunk's alpha coordinates
    OrvoTerrainIndexList m_listCore;
    OrvoTerrainIndexList m_listEdge[4];
    OrvoTerrainIndexList m_listStitched[4];
};
