/*
 * Gives the physics tests a fixture that owns a world with its bodies and joints, plus small
 * vector helpers for checking results. A test fills the scene through Ball, Box and Keep and
 * advances it with Step, while report boxes raised on the way are captured for counting by text.
 * Teardown releases the joints, then the bodies, then the world.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Math/OrvoMath.h"
#include "Physics/OrvoPhyBody.h"
#include "Physics/OrvoPhyJoint.h"
#include "Physics/OrvoPhyMass.h"
#include "Physics/OrvoPhyWorld.h"
#include "platform/Report.h"

// A world with helpers to make massive bodies; bodies are destroyed before the world.
class PhyScene : public ::testing::Test {
protected:
    void SetUp() override { world.reset(new OrvoPhyWorld()); }
    void TearDown() override {
        joints.clear();
        bodies.clear();
        world.reset();
    }

    OrvoPhyMobileBody* Ball(const OrvoVec3& pos, float mass = 1.0f, float radius = 0.25f) {
        // The fixture owns the body. Growth of the vector moves just the unique_ptr, so pointers
        // returned earlier stay valid until TearDown.
        bodies.emplace_back(new OrvoPhyMobileBody());
        OrvoPhyMobileBody* b = bodies.back().get();
        OrvoPhyMass m = OrvoPhyMassSphere(1.0f, radius);
        m.AdjustMass(mass);
        b->SetMass(m);
        b->SetPosition(pos);
        return b;
    }

    OrvoPhyMobileBody* Box(const OrvoVec3& pos, float lx, float ly, float lz, float mass = 1.0f) {
        bodies.emplace_back(new OrvoPhyMobileBody());
        OrvoPhyMobileBody* b = bodies.back().get();
        OrvoPhyMass m = OrvoPhyMassBox(1.0f, lx, ly, lz);
        m.AdjustMass(mass);
        b->SetMass(m);
        b->SetPosition(pos);
        return b;
    }

    template <class J>
    J* Keep(J* joint) {
        // Takes ownership, so a joint that is deleted elsewhere must not be passed in. The
        // concrete type comes back so the caller can set its parameters.
        joints.emplace_back(joint);
        return joint;
    }

    void Step(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i) world->StepRun(dt);
    }

    // Report boxes shown by the test, one text each.
    size_t CountReports(const char* part) const {
        size_t n = 0;
        for (const auto& box : reports.Boxes())
            if (box.text.find(part) != std::string::npos) ++n;
        return n;
    }

    // Declared first and so destroyed last, after the world, bodies and joints.
    platform::ReportCapture reports;
    std::unique_ptr<OrvoPhyWorld> world;
    std::vector<std::unique_ptr<OrvoPhyMobileBody>> bodies;
    std::vector<std::unique_ptr<OrvoPhyJoint>> joints;
};

inline OrvoVec3 Sub(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline float Len(const OrvoVec3& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
inline float Dot(const OrvoVec3& a, const OrvoVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// World position of a body-axes point.
inline OrvoVec3 WorldPoint(const OrvoPhyBaseBody* b, const OrvoVec3& local) {
    OrvoVec3 w;
    b->GetWorldPos(local, w);
    return w;
}

// A body axis in world axes.
inline OrvoVec3 WorldAxis(const OrvoPhyBaseBody* b, const OrvoVec3& local) {
    // Subtracting the position cancels the translation and leaves the rotation. An unrotated body
    // at (5,0,0) maps (0,1,0) to the point (5,1,0), which gives the axis (0,1,0).
    return Sub(WorldPoint(b, local), b->GetPosition());
}
