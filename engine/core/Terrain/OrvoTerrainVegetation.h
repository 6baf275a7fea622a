#pragma once

// A plant on the terrain: two crossed upright quads standing on the surface, 2f wide and f high
// (f = unit x size), turned by its angle about the vertical axis. Plants near the camera (within
// the core's object animation range) sway through +-6 degrees every 5 seconds.

#include <cstdint>

#include "Math/OrvoVector.h"
#include "Shader/OrvoShader.h"
#include "Terrain/OrvoTerrainObject.h"

class OrvoTerrainRenderGroup;

class ORVO_EXPORT OrvoTerrainVegetation : public OrvoTerrainObject {
public:
    // A drawn vertex: position, then u and v.
    struct Vertex {
        float x, y, z;
        float u, v;
    };

    OrvoTerrainVegetation(OrvoTerrainCore* terrain, uint32_t id);
    ~OrvoTerrainVegetation() override;

    // At a map position (x, z), angle in radians, size in map units.
    void Create(const OrvoVec2& position, float angle, float size, const OrvoShaderPtr& shader);
    void Update() override;
    // The two quads of this frame (A then B, four corners each).
    void BuildVertices(Vertex out[8]) const;

    float GetSize() const { return m_fSize; }
    float GetAngle() const { return m_fAngle; }
    int GetSeed() const { return m_nSeed; }
    const OrvoVec3* GetQuadA() const { return m_vQuadA; }
    const OrvoVec3* GetQuadB() const { return m_vQuadB; }
    OrvoTerrainRenderGroup* GetRenderGroup() const { return m_pGroup; }
    // The sway angle at a tick (milliseconds plus the seed).
    static float SwayAngle(uint32_t ticks);

    OrvoTerrainVegetation* m_pNextInGroup;

private:
    OrvoVec3 m_vQuadA[4];
    OrvoVec3 m_vQuadB[4];
    float m_fSize;
    float m_fAngle;
    int m_nSeed;
    OrvoTerrainRenderGroup* m_pGroup;
};
