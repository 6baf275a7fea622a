#pragma once

// The standard family's contact record, its result container and its dispatcher.

#include "PhysicsEx/OrvoPhyCollideDetect.h"

namespace PhysicsEx {

// One contact: depth along the normal, world point, unit normal pointing from the second
// geometry into the first (zero for the segment colliders).
struct ORVO_EXPORT strOrvoContactGeom {
    float depth;
    OrvoVec3 pos;
    OrvoVec3 normal;
};

class ORVO_EXPORT OrvoPhyStdColResData : public OrvoPhyCommonData {
public:
    // growStep 0: grow by capacity / 8, clamped to 4..16.
    explicit OrvoPhyStdColResData(int capacity = 4, int growStep = 0);
    ~OrvoPhyStdColResData() override;
    OrvoPhyStdColResData(const OrvoPhyStdColResData& other);
    OrvoPhyStdColResData& operator=(const OrvoPhyStdColResData& other);

    void AddCGeomData(const strOrvoContactGeom* contact);
    // Null outside 0 .. count - 1.
    const strOrvoContactGeom* GetCGeomData(int i) const;
    int GetCGeomNum() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    void Reset();
    void ReverseNormal();

private:
    int m_nCapacity;
    int m_nGrowStep;
    int m_nCount;
    strOrvoContactGeom* m_pRecords;
};

class ORVO_EXPORT OrvoPhyStdCDProc : public OrvoPhyCollideDetect {
public:
    struct _strOrvoPhyStdColEntry {
        ORVO_HEAP_OPERATORS
        OrvoSharedPtr<OrvoPhyBaseColFunc> func;
        int reversed = 0;  // 1 when the row's type is the collider's second type
    };

    explicit OrvoPhyStdCDProc(int capacity = 16);
    ~OrvoPhyStdCDProc() override;

    // Normals of the result always point from geom2 into geom1.
    int CollideDetect(const OrvoPhyBaseGeom* geom1, const OrvoPhyBaseGeom* geom2,
                      OrvoPhyCommonData* data) override;
    int RegisterColFunc(OrvoSharedPtr<OrvoPhyBaseColFunc>& func) override;

protected:
    const _strOrvoPhyStdColEntry* GetCollideEntry(const OrvoPhyBaseGeom* geom1,
                                                  const OrvoPhyBaseGeom* geom2) const;

private:
    _strOrvoPhyStdColEntry** m_pRows;
};

}  // namespace PhysicsEx
