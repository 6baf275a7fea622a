#pragma once

// The texture layers of the terrain. A tile is one layer (its texture and how it is laid: the
// rotation in degrees, the scale in percent, the two mirror flags); a tile set is a stack of
// layers, bottom (opaque) first, with the shader generated from it and the render group of the
// chunks drawn with it. Each layer above the bottom one is blended over the stack below by the
// weights of its alpha map (one per layer index for a whole region).

#include <cstdint>

#include "Shader/OrvoTexture.h"
#include "Terrain/OrvoTerrainChunk.h"

struct ORVO_EXPORT OrvoTerrainTile {
    OrvoTexturePtr m_pTexture;
    int16_t m_nRotation = 0;
    int16_t m_nScale = 100;
    int16_t m_nMirrorU = 0;
    int16_t m_nMirrorV = 0;

    // The same texture object and the same four values.
    bool operator==(const OrvoTerrainTile& other) const {
        return m_pTexture.Get() == other.m_pTexture.Get() && m_nRotation == other.m_nRotation &&
               m_nScale == other.m_nScale && m_nMirrorU == other.m_nMirrorU && m_nMirrorV == other.m_nMirrorV;
    }
    bool operator!=(const OrvoTerrainTile& other) const { return !(*this == other); }
    // Whether the layer's texture coordinates need a transform at all.
    bool IsTransformed() const {
        return m_nRotation != 0 || m_nScale != 100 || m_nMirrorU != 0 || m_nMirrorV != 0;
    }
};

// What painting lays down: the same five values as a tile.
struct ORVO_EXPORT OrvoTerrainMaterialDescription {
    OrvoTexturePtr m_pTexture;
    int16_t m_nRotation = 0;
    int16_t m_nScale = 100;
    int16_t m_nMirrorU = 0;
    int16_t m_nMirrorV = 0;

    OrvoTerrainTile ToTile() const {
        OrvoTerrainTile tile;
        tile.m_pTexture = m_pTexture;
        tile.m_nRotation = m_nRotation;
        tile.m_nScale = m_nScale;
        tile.m_nMirrorU = m_nMirrorU;
        tile.m_nMirrorV = m_nMirrorV;
        return tile;
    }
};

typedef OrvoTerrainArray<OrvoTerrainTile> OrvoTerrainTileList;

class ORVO_EXPORT OrvoTerrainTileSet {
public:
    ORVO_HEAP_OPERATORS

    OrvoTerrainTileSet() : m_Group(OrvoShaderPtr()) {}
    OrvoTerrainTileSet(const OrvoTerrainTileSet&) = delete;
    OrvoTerrainTileSet& operator=(const OrvoTerrainTileSet&) = delete;

    const OrvoShaderPtr& GetShader() const { return m_Group.m_pShader; }
    unsigned int GetNumTiles() const { return static_cast<unsigned int>(m_listTiles.size()); }

    OrvoTerrainTileList m_listTiles;
    OrvoTerrainRenderGroup m_Group;
};
