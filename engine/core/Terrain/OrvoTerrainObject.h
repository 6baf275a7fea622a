#pragma once

// The base of the things placed on the terrain map that follow its surface (vegetation, paths,
// carpets): a reference-counted object with its position and bounds in map coordinates, the
// chunks its footprint covers and the world point at which it is shown. The core makes objects
// with a count of 0; every region that registers one adds a reference and every unregistering
// removes one, and the object is destroyed when its count falls to 0 or below.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoVector.h"

class OrvoTerrainCore;

enum OrvoTerrainObjectType {
    ORVOTERRAINOBJECT_VEGETATION = 1,
    ORVOTERRAINOBJECT_CARPET = 3,
    ORVOTERRAINOBJECT_PATH = 4,
};

class ORVO_EXPORT OrvoTerrainObject {
public:
    ORVO_HEAP_OPERATORS

    OrvoTerrainObject(const OrvoTerrainObject&) = delete;
    OrvoTerrainObject& operator=(const OrvoTerrainObject&) = delete;

    // Clears the dirty flag and places the display origin on the surface below the position
    // (raised by the position's y); the kinds add their own work.
    virtual void Update();
    // Whether the map point hits the object: no kind is hit.
    virtual bool HitTest(float mapX, float mapZ);
    // Destroys the object.
    virtual void Destory();
    virtual ~OrvoTerrainObject();

    void AddRef() { ++m_nRefCount; }
    // Destroys the object when the count falls to 0 or below.
    void Release();
    int GetRefCount() const { return m_nRefCount; }

    OrvoTerrainObjectType GetType() const { return m_eType; }
    bool IsDirty() const { return m_bDirty; }
    void SetDirty(bool dirty) { m_bDirty = dirty; }
    uint32_t GetID() const { return m_nID; }
    OrvoTerrainCore* GetTerrain() const { return m_pTerrain; }
    const OrvoVec3& GetPosition() const { return m_vPosition; }
    const OrvoAABB& GetBounds() const { return m_Bounds; }
    const OrvoVec3& GetDisplayOrigin() const { return m_vDisplayOrigin; }
    // The low 16 bits of the last core operation that updated or queued the object.
    uint16_t GetOperationStamp() const { return m_nOperationStamp; }
    void SetOperationStamp(uint16_t stamp) { m_nOperationStamp = stamp; }
    // The footprint: first and last chunk column and row, global indices 0 to 4095.
    unsigned int GetChunkU1() const { return m_nChunkU1; }
    unsigned int GetChunkU2() const { return m_nChunkU2; }
    unsigned int GetChunkV1() const { return m_nChunkV1; }
    unsigned int GetChunkV2() const { return m_nChunkV2; }
    // The order of construction, which orders objects without an id.
    uint64_t GetSerial() const { return m_nSerial; }

protected:
    OrvoTerrainObject(OrvoTerrainCore* terrain, uint32_t id, OrvoTerrainObjectType type);
    // Stores the position and bounds (map coordinates), computes the footprint, sets dirty.
    void Create(const OrvoVec3& position, const OrvoAABB& bounds);

    OrvoTerrainCore* m_pTerrain;
    OrvoVec3 m_vPosition;
    OrvoAABB m_Bounds;
    OrvoVec3 m_vDisplayOrigin;
    OrvoTerrainObjectType m_eType;
    bool m_bDirty;
    uint16_t m_nOperationStamp;
    uint16_t m_nChunkU1, m_nChunkU2, m_nChunkV1, m_nChunkV2;
    uint32_t m_nID;
    int32_t m_nRefCount;
    uint64_t m_nSerial;
};
