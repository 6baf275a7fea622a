/*
 * Keeps what placed terrain objects share: sort order, footprint, display origin and reference
 * count. A kind calls Create with its bounds to fix the footprint and mark itself dirty, and
 * Update later asks the terrain for the height at which to show it. Release ends the object's life
 * through Destory.
 */
#include "Terrain/OrvoTerrainObject.h"

#include "Terrain/OrvoTerrainChunk.h"
#include "Terrain/OrvoTerrainCore.h"

namespace {

uint64_t g_nNextSerial = 1;

// Map coordinates count chunks: 7.9 gives 7, 4096 and above give 4095, and negative values or NaN
// fail the first test and give 0.
uint16_t FootprintIndex(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 4096.0f) return 4095;
    return static_cast<uint16_t>(value);
}

}  // namespace

bool OrvoTerrainObjectOrder::operator()(const OrvoTerrainObject* a, const OrvoTerrainObject* b) const {
    if (a->GetID() != b->GetID()) return a->GetID() < b->GetID();
    // Equal ids fall back to construction order, so two distinct objects do not collide in a set.
    return a->GetSerial() < b->GetSerial();
}

OrvoTerrainObject::OrvoTerrainObject(OrvoTerrainCore* terrain, uint32_t id, OrvoTerrainObjectType type)
    : m_pTerrain(terrain),
      m_vPosition(0.0f, 0.0f, 0.0f),
      m_Bounds(OrvoVec3(0.0f, 0.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f)),
      m_vDisplayOrigin(0.0f, 0.0f, 0.0f),
      m_eType(type),
      m_bDirty(true),
      m_nOperationStamp(0),
      m_nChunkU1(0),
      m_nChunkU2(0),
      m_nChunkV1(0),
      m_nChunkV2(0),
      m_nID(id),
      m_nRefCount(0),
      m_nSerial(g_nNextSerial++) {}

OrvoTerrainObject::~OrvoTerrainObject() {}

void OrvoTerrainObject::Create(const OrvoVec3& position, const OrvoAABB& bounds) {
    m_vPosition = position;
    m_Bounds = bounds;
    m_nChunkU1 = FootprintIndex(bounds.GetMin().x);
    m_nChunkU2 = FootprintIndex(bounds.GetMax().x);
    m_nChunkV1 = FootprintIndex(bounds.GetMin().z);
    m_nChunkV2 = FootprintIndex(bounds.GetMax().z);
    m_bDirty = true;
}

void OrvoTerrainObject::Update() {
    m_bDirty = false;
    if (m_pTerrain == nullptr) return;
    const float h = m_pTerrain->ComputeHeightTS(m_vPosition.x, m_vPosition.z);
    OrvoVec3 origin(m_vPosition.x, h + m_vPosition.y, m_vPosition.z);
    m_pTerrain->MapToWorld(origin);
    m_vDisplayOrigin = origin;
}

bool OrvoTerrainObject::HitTest(float, float) {
    return false;
}

void OrvoTerrainObject::Destory() {
    delete this;
}

void OrvoTerrainObject::Release() {
    // The object may be gone after this, so a caller must not touch it once its reference is given
    // up.
    if (--m_nRefCount <= 0) Destory();
}
