/*
 * Keeps an oriented box in world space together with its axis-aligned bounds. A new frame rewrites
 * the centre and axes from the placement matrix, and the bounds then follow from those. The three
 * queries pass both shapes to the dispatcher, whose kernels read this stored data, so a moved box
 * needs UpdateMatrix before it is queried.
 */
#include "Physics/OrvoPhyBox.h"

#include <cmath>

#include "Physics/OrvoPhyGeomDispatch.h"

OrvoPhyBox::OrvoPhyBox(float lx, float ly, float lz) {
    m_uType = ORVO_PHYGEOM_BOX;
    m_Data.center = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_Data.extent = OrvoVec3(lx * 0.5f, ly * 0.5f, lz * 0.5f);
    m_Data.axis[0] = OrvoVec3(1.0f, 0.0f, 0.0f);
    m_Data.axis[1] = OrvoVec3(0.0f, 1.0f, 0.0f);
    m_Data.axis[2] = OrvoVec3(0.0f, 0.0f, 1.0f);
    UpdateAABB();
}

void OrvoPhyBox::UpdateMatrix(const OrvoMat4& frame) {
    const OrvoVec4A16 c = frame * m_matPlacement[3];
    m_Data.center = OrvoVec3(c.x, c.y, c.z);
    for (int i = 0; i < 3; ++i) {
        // The half extents keep their built size, so a frame that scales would stretch these axes.
        const OrvoVec4A16 a = frame * m_matPlacement[i];
        m_Data.axis[i] = OrvoVec3(a.x, a.y, a.z);
    }
    UpdateAABB();
}

void OrvoPhyBox::UpdateAABB() {
    OrvoVec3 mn, mx;
    for (int k = 0; k < 3; ++k) {
        // Half-width along world axis k: half extents 2 and 1 turned 45 degrees about z reach
        // 0.707 * 2 + 0.707 * 1 = 2.12 along x.
        const float r = std::fabs(m_Data.axis[0][k]) * m_Data.extent.x +
                        std::fabs(m_Data.axis[1][k]) * m_Data.extent.y +
                        std::fabs(m_Data.axis[2][k]) * m_Data.extent.z;
        mn[k] = m_Data.center[k] - r;
        mx[k] = m_Data.center[k] + r;
    }
    m_AABB.SetMin(mn);
    m_AABB.SetMax(mx);
}

bool OrvoPhyBox::TestCollide(const OrvoPhyBaseGeom* other) {
    return OrvoPhyGeomDispatch::Test(this, other);
}

bool OrvoPhyBox::CalcCollide(const OrvoPhyBaseGeom* other, strOrvoSeparateData* result) {
    return OrvoPhyGeomDispatch::Separate(this, other, result);
}

int OrvoPhyBox::CalcCollide(const OrvoPhyBaseGeom* other, int maxContacts, OrvoContactGeom* contacts) {
    return OrvoPhyGeomDispatch::Contact(this, other, maxContacts, contacts);
}
