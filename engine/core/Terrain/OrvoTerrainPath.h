#pragma once

// A path on the terrain: a ribbon 0.1 map units to each side of a 2D Bezier curve (map x and z),
// drawn as a cover. The curve holds three control points per anchor (in-handle, anchor,
// out-handle); a path is made with one anchor, and callers extend and edit its curve and then
// call Reset, which rebuilds the ribbon's outline and its cover.

#include <cstdint>

#include "Math/OrvoBezierCurve.h"
#include "Shader/OrvoShader.h"
#include "Terrain/OrvoTerrainCover.h"
#include "Terrain/OrvoTerrainObject.h"

class OrvoTerrainPath;
class OrvoTerrainRenderGroup;

// Leaves a path's texture coordinates as they are.
class ORVO_EXPORT OrvoTerrainPathUVGenerator : public OrvoTerrainCoverUVGenerator {
public:
    explicit OrvoTerrainPathUVGenerator(OrvoTerrainPath* path) : m_pPath(path) {}
    void Generate(OrvoTerrainCover*) override {}
    OrvoTerrainPath* GetPath() const { return m_pPath; }

private:
    OrvoTerrainPath* m_pPath;
};

class ORVO_EXPORT OrvoTerrainPath : public OrvoTerrainObject {
public:
    OrvoTerrainPath(OrvoTerrainCore* terrain, uint32_t id);
    // Deletes the curve; the cover set stays with the core.
    ~OrvoTerrainPath() override;

    // The first anchor at map (x, z) and the core's cover group of the shader.
    void Create(float x, float z, const OrvoShaderPtr& shader);
    // With two anchors or more: the outline along the curve and a new cover set.
    void Update() override;
    void Reset();

    OrvoBezierCurve2D* GetCurve() const { return m_pCurve; }
    const OrvoTerrainClipBounds& GetPoints() const { return m_listPoints; }
    OrvoTerrainCoverSet* GetCoverSet() const { return m_pCoverSet; }
    OrvoTerrainRenderGroup* GetRenderGroup() const { return m_pGroup; }

private:
    OrvoTerrainRenderGroup* m_pGroup;
    OrvoBezierCurve2D* m_pCurve;
    OrvoTerrainClipBounds m_listUnused;
    OrvoTerrainClipBounds m_listPoints;
    OrvoTerrainCoverSet* m_pCoverSet;
    OrvoTerrainPathUVGenerator m_Generator;
};
