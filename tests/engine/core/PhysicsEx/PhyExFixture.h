/*
 * Supplies the fixture and small builders that the second engine's tests share. The fixture
 * captures reports and points the engine's diagnostic output at a temporary folder for the length
 * of one test. Mobile and Fixity wrap a single body in an object, Translation and RotY give the
 * matrices to place it with, and AsObject turns the result into the base pointer type.
 */
#pragma once

// Helpers for the second physics engine's tests: report capture, a temporary folder for the
// diagnostic files, and objects made of one body.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyColData.h"
#include "PhysicsEx/Geoms/OrvoPhyBox.h"
#include "PhysicsEx/Geoms/OrvoPhyCap.h"
#include "PhysicsEx/Geoms/OrvoPhyPlane.h"
#include "PhysicsEx/Geoms/OrvoPhySeg.h"
#include "PhysicsEx/Geoms/OrvoPhySphere.h"
#include "PhysicsEx/Geoms/OrvoPhyTri.h"
#include "PhysicsEx/Geoms/OrvoPhyTriList.h"
#include "PhysicsEx/OrvoPhyFixityObj.h"
#include "PhysicsEx/OrvoPhyJoint.h"
#include "PhysicsEx/OrvoPhyMobileObj.h"
#include "PhysicsEx/OrvoPhyObjectManager.h"
#include "PhysicsEx/OrvoPhyWorld.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace phyex {

using namespace PhysicsEx;
// Names both engines use: inside this namespace they mean the second engine's.
using PhysicsEx::OrvoPhyBaseBody;
using PhysicsEx::OrvoPhyBaseGeom;
using PhysicsEx::OrvoPhyBox;
using PhysicsEx::OrvoPhyGeomCreator;
using PhysicsEx::OrvoPhyJoint;
using PhysicsEx::OrvoPhyMass;
using PhysicsEx::OrvoPhyMassBox;
using PhysicsEx::OrvoPhyMassHollowSphere;
using PhysicsEx::OrvoPhyMassSphere;
using PhysicsEx::OrvoPhyPlane;
using PhysicsEx::OrvoPhySphere;
using PhysicsEx::OrvoPhyWorld;
using PhysicsEx::strOrvoPhyJointNode;

inline OrvoVec3 V(float x, float y, float z) {
    return OrvoVec3(x, y, z);
}

inline OrvoMat4 Translation(float x, float y, float z) {
    OrvoMat4 m;
    m.Identity();
    // The offset sits in row 3, with rows 0 to 2 left as the identity axes.
    m[3] = OrvoVec4(x, y, z, 1.0f);
    return m;
}

// Rotation by angle (radians) about y, as rows (images of the axes), then a translation.
inline OrvoMat4 RotY(float angle, const OrvoVec3& t = OrvoVec3(0, 0, 0)) {
    OrvoMat4 m;
    m.Identity();
    const float c = std::cos(angle), s = std::sin(angle);
    // At an angle of pi/2, c is about 0 and s is 1: the x axis maps to (0, 0, -1) and the z axis
    // to (1, 0, 0). Row 1 keeps its identity value, since y is the axis of rotation.
    m[0] = OrvoVec4(c, 0, -s, 0);
    m[2] = OrvoVec4(s, 0, c, 0);
    m[3] = OrvoVec4(t.x, t.y, t.z, 1);
    return m;
}

class PhyExTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrvoMath::Init();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_FALSE(m_folder.Path().empty());
        OrvoPhy_SetDiagnosticFolder(m_folder.Path().c_str());
    }
    // Runs before m_folder is destroyed, so the engine drops the path while the folder still
    // exists.
    void TearDown() override { OrvoPhy_SetDiagnosticFolder(nullptr); }

    std::string Path(const char* name) const { return m_folder / name; }

    // Counts reports, not matches: a report that holds the text twice adds one.
    size_t CountReports(const char* part) const {
        size_t n = 0;
        for (const auto& box : reports.Boxes())
            if (box.text.find(part) != std::string::npos) ++n;
        return n;
    }

    // A mobile object of one body at pos, its mass and pose set.
    static OrvoSharedPtr<OrvoPhyMobileObj> Mobile(const OrvoSharedPtr<OrvoPhyBaseBody>& body,
                                                  const OrvoVec3& pos, const char* name = "m") {
        OrvoSharedPtr<OrvoPhyMobileObj> o(new OrvoPhyMobileObj(name));
        // The body is added and the position set between BeginAddBody and EndAddBody. The identity
        // matrix puts the body at the object's own origin, so pos is its whole offset.
        o->BeginAddBody(true);
        OrvoMat4 id;
        id.Identity();
        o->AddBody(body, id);
        o->SetPosition(pos);
        o->EndAddBody();
        return o;
    }

    // Needs no begin and end calls, unlike Mobile; the pose is applied after the body has been
    // added.
    static OrvoSharedPtr<OrvoPhyFixityObj> Fixity(const OrvoSharedPtr<OrvoPhyBaseBody>& body,
                                                  const OrvoMat4& where, const char* name = "f") {
        OrvoSharedPtr<OrvoPhyFixityObj> o(new OrvoPhyFixityObj(name));
        OrvoMat4 id;
        id.Identity();
        o->AddBody(body, id);
        o->UpdateMatrix(where);
        return o;
    }

    // Declared before m_folder, hence built before it and destroyed after it, so the capture spans
    // the folder's whole life.
    platform::ReportCapture reports;
    orvotest::TempFolder m_folder;
};

template <class Derived>
OrvoSharedPtr<OrvoPhyObject> AsObject(const OrvoSharedPtr<Derived>& p) {
    return OrvoPhyUpcast<OrvoPhyObject>(p);
}

}  // namespace phyex
