// The same shapes through both engines' contact kernels, where the two engines' colliders
// are meant to agree: one contact point, the same depth and point, the same normal (the first
// engine's triangle kernels point it from the shape towards the triangle, so it is negated).

#include "Physics/OrvoCollideUtil.h"
#include "Physics/OrvoTriangleColUtil.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"
#include "engine/core/PhysicsEx/PhyExFixture.h"

namespace phyex {
namespace {

using PhyExBothEngines = PhyExTest;

struct OrvoStdData {
    OrvoPhyStdColResData d;
};

OrvoSharedPtr<OrvoPhyBaseGeom> Place(OrvoPhyBaseGeom* g, const OrvoMat4& m) {
    g->UpdateMatrix(m);
    return OrvoSharedPtr<OrvoPhyBaseGeom>(g);
}

void ExpectSame(const strOrvoContactGeom& a, float depth, const OrvoVec3* pos, const OrvoVec3& normal) {
    EXPECT_NEAR(a.depth, depth, 1e-5f);
    for (int k = 0; k < 3; ++k) {
        if (pos) {
            EXPECT_NEAR(a.pos[k], (*pos)[k], 1e-4f) << k;
        }
        EXPECT_NEAR(a.normal[k], normal[k], 1e-5f) << k;
    }
}

TEST_F(PhyExBothEngines, BoxesAndSpheresOnTrianglesAndPlanes) {
    const OrvoVec3 v[3] = {V(-50, 0, -50), V(-50, 0, 100), V(100, 0, -50)};
    OrvoTriColData tri = {};
    for (int k = 0; k < 3; ++k) tri.vert[k] = v[k];
    OrvoSharedPtr<OrvoPhyBaseGeom> tri2(new OrvoPhyTri(v));
    tri.normal = static_cast<OrvoPhyTri*>(tri2.Get())->GetColData()->normal;
    OrvoPhyBoxTriStdCol boxTri;
    OrvoPhySphereTriStdCol sphereTri;
    OrvoPhySpherePlaneStdCol spherePlane;
    OrvoSharedPtr<OrvoPhyBaseGeom> ground = Place(new OrvoPhyPlane(V(0, 1, 0)), Translation(0, 0, 0));
    OrvoPlaneColData plane1 = {V(0, 1, 0), 0.0f};

    const float yaws[] = {0.0f, 0.3f, 0.7853982f};
    const float heights[] = {0.45f, 0.8f, 0.95f};
    for (float yaw : yaws)
        for (float y : heights) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaw << " height " << y);
            const OrvoMat4 m = RotY(yaw, V(1, y, 2));
            OrvoSharedPtr<OrvoPhyBaseGeom> box = Place(new OrvoPhyBox(1, 2, 2), m);
            OrvoStdData data;
            ASSERT_EQ(boxTri.Collide(box.Get(), tri2.Get(), &data.d), 1);
            OrvoVec3 n1, p1;
            float d1 = 0.0f;
            const int feature = OrvoTriangleColUtil::CalcTriBoxCol(
                tri, *static_cast<OrvoPhyBox*>(box.Get())->GetColData(), &n1, &p1, &d1);
            ASSERT_NE(feature, 1);
            ExpectSame(*data.d.GetCGeomData(0), d1, &p1, V(-n1.x, -n1.y, -n1.z));

            OrvoSharedPtr<OrvoPhyBaseGeom> ball = Place(new OrvoPhySphere(1.0f), m);
            OrvoStdData sd;
            ASSERT_EQ(sphereTri.Collide(ball.Get(), tri2.Get(), &sd.d), 1);
            OrvoSphereColData s1 = {V(1, y, 2), 1.0f};
            ASSERT_NE(OrvoTriangleColUtil::CalcTriSphereCol(tri, s1, &n1, &p1, &d1), 1);
            // The engines place a sphere's face contact on opposite sides of the triangle's
            // surface (the second in the middle of the overlap): only depth and normal agree.
            ExpectSame(*sd.d.GetCGeomData(0), d1, nullptr, V(-n1.x, -n1.y, -n1.z));

            OrvoStdData pd;
            ASSERT_EQ(spherePlane.Collide(ball.Get(), ground.Get(), &pd.d), 1);
            OrvoContactGeom c1[4];
            ASSERT_EQ(OrvoCollideUtil::CollideSpherePlane(s1, plane1, 4, c1), 1);
            ExpectSame(*pd.d.GetCGeomData(0), c1[0].depth, &c1[0].pos, c1[0].normal);
        }
}

}  // namespace
}  // namespace phyex
