#pragma once

// Base of every pair collider of the second physics engine. A collider serves one ordered
// pair of geometry types (type 1 for the first geometry, type 2 for the second) in one of
// two families: simple (result type 0: answers whether the two touch) and standard (result
// type 1: also appends contact records to an OrvoPhyStdColResData).

#include <cstdint>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Math/OrvoAABB.h"
#include "PhysicsEx/OrvoPhyBaseGeom.h"
#include "PhysicsEx/OrvoPhyCommonData.h"

namespace PhysicsEx {

enum : uint32_t { PHY_COLRES_SIMPLE = 0, PHY_COLRES_STANDARD = 1 };

class ORVO_EXPORT OrvoPhyBaseColFunc {
public:
    ORVO_HEAP_OPERATORS
    OrvoPhyBaseColFunc() : m_nColResType(0), m_nGeomType1(0), m_nGeomType2(0), m_bAABBTest(true) {}
    OrvoPhyBaseColFunc(uint32_t family, uint32_t type1, uint32_t type2)
        : m_nColResType(family), m_nGeomType1(type1), m_nGeomType2(type2), m_bAABBTest(true) {}
    virtual ~OrvoPhyBaseColFunc() {}

    // 1 when the geometries touch, else 0.
    virtual int Collide(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2,
                        OrvoPhyCommonData* data) = 0;
    virtual void SetLogoFileName(const char*) {}
    virtual void SetAssertFileName(const char*) {}
    virtual const char* GetLogoFileName() const { return nullptr; }
    virtual const char* GetAssertFileName() const { return nullptr; }

    uint32_t GetColResType() const { return m_nColResType; }
    uint32_t GetGeomType1() const { return m_nGeomType1; }
    uint32_t GetGeomType2() const { return m_nGeomType2; }
    bool CheckAABBTest() const { return m_bAABBTest; }
    void EnableAABBTest(bool on) { m_bAABBTest = on; }

    bool CheckGeomType(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2) const;
    bool CheckColResType(const OrvoPhyCommonData* data) const;

    // True when the boxes overlap or touch on all three axes.
    static bool TestAABBImm(const OrvoAABB* a, const OrvoAABB* b);

protected:
    static bool TestAABB(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2) {
        return TestAABBImm(geom1->GetAABB(), geom2->GetAABB());
    }
    // The common prologue: type checks (reported), then the box pre-test when the pair
    // uses one. False means "return 0"; a failed check also returns false so that no shape
    // test reads data of the wrong kind.
    bool Prologue(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2, const OrvoPhyCommonData* data,
                  bool pairUsesAABB, const char* function) const;

    uint32_t m_nColResType;
    uint32_t m_nGeomType1;
    uint32_t m_nGeomType2;
    bool m_bAABBTest;
};

typedef OrvoSharedPtr<OrvoPhyBaseColFunc> OrvoPhyColFuncPtr;

}  // namespace PhysicsEx
