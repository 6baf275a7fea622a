#pragma once

// A carpet: a four-cornered cover laid on the terrain (its corners in map x and z, in order).
// Its cover set is made by its first update and kept from then on.

#include <cstdint>

#include "Terrain/OrvoTerrainCover.h"
#include "Terrain/OrvoTerrainObject.h"

class OrvoTerrainRenderGroup;

class ORVO_EXPORT OrvoTerrainCarpet : public OrvoTerrainObject {
public:
    OrvoTerrainCarpet(OrvoTerrainCore* terrain, uint32_t id);
    ~OrvoTerrainCarpet() override;

    // Placed at the centre of the corners' bounds, its footprint those bounds.
    void Create(const OrvoVec2 corners[4], OrvoTerrainRenderGroup* group);
    void Update() override;

    const OrvoTerrainClipBounds& GetCorners() const { return m_listCorners; }
    OrvoTerrainCoverSet* GetCoverSet() const { return m_pCoverSet; }
    OrvoTerrainRenderGroup* GetRenderGroup() const { return m_pGroup; }

private:
    OrvoTerrainRenderGroup* m_pGroup;
    OrvoTerrainCoverSet* m_pCoverSet;
    OrvoTerrainClipBounds m_listCorners;
};
