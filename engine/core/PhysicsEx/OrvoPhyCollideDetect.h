#pragma once

// The two collision dispatchers: a table from geometry type codes (indexed densely in order
// of registration) to pair colliders, looked up per pair of geometries, with the pair
// swapped when it comes in the collider's opposite order.

#include <cstdint>

#include "Common/OrvoExport.h"
#include "PhysicsEx/OrvoPhyBaseColFunc.h"

namespace PhysicsEx {

class ORVO_EXPORT OrvoPhyCollideDetect {
public:
    ORVO_HEAP_OPERATORS
    explicit OrvoPhyCollideDetect(uint32_t colResType, int capacity = 16);
    virtual ~OrvoPhyCollideDetect();
    OrvoPhyCollideDetect(const OrvoPhyCollideDetect&) = delete;
    OrvoPhyCollideDetect& operator=(const OrvoPhyCollideDetect&) = delete;

    // -1 when no collider serves the pair, else the collider's result.
    virtual int CollideDetect(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2,
                              OrvoPhyCommonData* data) = 0;
    // 0, or -1 for an empty handle or a type that cannot be indexed.
    virtual int RegisterColFunc(OrvoSharedPtr<OrvoPhyBaseColFunc>& func) = 0;

    // Debug output of the box colliders: 1 assert dumps and reports, 2 log file, else none.
    static int GetDebugLevel();
    static void SetDebugLevel(int level);

protected:
    // Index of the code, added when new; -1 when the capacity is used up.
    int AddGeomType(uint32_t type);
    int GetGeomIndex(uint32_t type) const;

    uint32_t m_nColResType;
    int m_nCapacity;
    uint32_t* m_pTypeCodes;  // the code of each index
    int m_nTypeNum;

    static int m_nDebugLevel;
};

// Simple family: cells hold collider handles.
class ORVO_EXPORT OrvoPhySimCDProc : public OrvoPhyCollideDetect {
public:
    explicit OrvoPhySimCDProc(int capacity = 16);
    ~OrvoPhySimCDProc() override;

    int CollideDetect(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2,
                      OrvoPhyCommonData* data) override;
    int RegisterColFunc(OrvoSharedPtr<OrvoPhyBaseColFunc>& func) override;

protected:
    OrvoPhyBaseColFunc* GetCollideFuncPtr(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2) const;

private:
    OrvoSharedPtr<OrvoPhyBaseColFunc>** m_pRows;
};

}  // namespace PhysicsEx
