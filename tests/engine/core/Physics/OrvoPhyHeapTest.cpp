// What the physics world, its spaces and bodies and the physics resource manager keep lives on
// the engine heap: not one block of the process-wide operator new is held.

#include <gtest/gtest.h>

#include "Physics/OrvoPhyBody.h"
#include "Physics/OrvoPhyBox.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "Physics/OrvoPhySpace.h"
#include "Physics/OrvoPhyWorld.h"
#include "support/GlobalNewCounter.h"

namespace {

TEST(PhysicsHeap, WhatWorldsSpacesBodiesAndTheResourceManagerKeepLivesOnTheEngineHeap) {
    const long before = orvotest::LiveGlobalNews();
    {
        OrvoPhyWorld world;
        OrvoPhySimpleSpace space(&world);
        OrvoPhyFixityBody body;
        OrvoPhyMobileBody other;
        OrvoSharedPtr<OrvoPhyBaseGeom> box(new OrvoPhyBox(1, 1, 1));
        OrvoSharedPtr<OrvoPhyBaseGeom> second(new OrvoPhyBox(2, 2, 2));
        ASSERT_TRUE(body.AddGeomObj(box));
        ASSERT_TRUE(body.AddGeomObj(second));
        EXPECT_EQ(space.add(&body), 1);
        EXPECT_EQ(space.add(&other), 1);
        OrvoPhyResourceManager resources;
        resources.RegisterSerializer(OrvoString("*.ovc"), nullptr);
        EXPECT_EQ(body.GetGeomList().size(), 2u);
        EXPECT_EQ(space.GetBodyList().size(), 2u);
        EXPECT_EQ(orvotest::LiveGlobalNews(), before);
        space.remove(&body);
        space.remove(&other);
    }
    EXPECT_EQ(orvotest::LiveGlobalNews(), before);
}

}  // namespace
