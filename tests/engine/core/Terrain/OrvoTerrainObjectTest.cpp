// Objects on the terrain: the registry and its queries, vegetation, carpets and paths, and the
// covers they lie on the ground with.

#include <gtest/gtest.h>

#include <cmath>

#include "Terrain/OrvoTerrainCarpet.h"
#include "Terrain/OrvoTerrainPath.h"
#include "Terrain/OrvoTerrainVegetation.h"
#include "engine/core/Terrain/TerrainFixture.h"
#include "platform/Clock.h"

namespace terraintest {
namespace {

// An object of its own to place by hand.
class Marker : public OrvoTerrainObject {
public:
    // The type is fixed because no test reads it from a marker. The id stays a parameter: with id
    // 0 the registry keeps the marker out of its object map.
    Marker(OrvoTerrainCore* core, uint32_t id) : OrvoTerrainObject(core, id, ORVOTERRAINOBJECT_VEGETATION) {}
    using OrvoTerrainObject::Create;
};

class TerrainObjects : public TerrainFixture {
protected:
    void SetUp() override {
        TerrainFixture::SetUp();
        core = &MakeTerrain();
        leaves = Unlit("leaves");
    }
    // The area in x and z of a cover vertex list (three vertices a triangle).
    static float Area(const OrvoTerrainCoverVertexList& list) {
        // The sum is signed. The triangle (0,0), (0,1), (1,0) in (x, z) gives +0.5 and the reverse
        // winding gives -0.5, so a flipped triangle lowers the total and an overlapping one raises
        // it. An empty list gives 0.
        float area = 0.0f;
        // Writing i + 2 on the left keeps the unsigned comparison right for lists shorter than
        // three vertices, where size() - 2 would wrap round.
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            const float* a = list[i].position;
            const float* b = list[i + 1].position;
            const float* c = list[i + 2].position;
            area -= ((b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0])) / 2.0f;
        }
        return area;
    }
    // Each level's covered area, with plain and with stitched edges.
    void ExpectCovers(const OrvoTerrainCover& cover, float area, float tolerance) {
        // A failed ASSERT leaves only this helper, not the calling test, but it does so before the
        // loop indexes a level that is not there.
        ASSERT_EQ(cover.m_listLods.size(), 4u);
        for (unsigned int level = 0; level < 4; ++level) {
            const OrvoTerrainCoverLod& lod = cover.m_listLods[level];
            // Both sums start from the same core. The plain and the stitched strips are
            // alternatives for the same outer ring, so adding both to one sum would count that
            // ring twice.
            float plain = Area(lod.m_listCore), stitched = plain;
            for (int e = 0; e < 4; ++e) {
                plain += Area(lod.m_listEdge[e]);
                stitched += Area(lod.m_listStitched[e]);
            }
            EXPECT_NEAR(plain, area, tolerance) << "level " << level;
            // The stitched sum is compared for levels 0 to 2 only; the last level is judged by its
            // plain edges alone.
            if (level < 3) {
                EXPECT_NEAR(stitched, area, tolerance) << "level " << level;
            }
        }
    }
    // Corners are in world units and their order matters: the first edge runs along x and the last
    // one back along z, which the texture coordinate test relies on.
    OrvoTerrainCarpet* Carpet(float x1, float z1, float x2, float z2) {
        const OrvoVec2 corners[4] = {{x1, z1}, {x2, z1}, {x2, z2}, {x1, z2}};
        return core->AddCarpet(corners, Unlit("rug"));
    }

    OrvoTerrainCore* core = nullptr;
    OrvoShaderPtr leaves;
};

TEST_F(TerrainObjects, APlantStandsOnTheSurfaceAndIsRegisteredWhereItReaches) {
    // Hills give the ground a height that varies, so the height check below compares more than
    // zeros. The plant's chunk (2051, 2049) lies inside the generated range.
    Generate(*core, Hills(), 2040, 2056, 2040, 2056);
    OrvoTerrainVegetation* plant = core->AddVegetation(OrvoVec2(100, 60), 0.0f, 0.5f, leaves);
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->GetType(), ORVOTERRAINOBJECT_VEGETATION);
    EXPECT_EQ(plant->GetID(), 1u);
    // The footprint spans chunks 2050 to 2051 by 2049 to 2050, yet they share one region, so the
    // region counts once.
    EXPECT_EQ(plant->GetRefCount(), 2) << "its region and the object map";
    EXPECT_FALSE(plant->IsDirty());
    const OrvoAABB& box = plant->GetBounds();
    // Bounds are in map units, 32 world units each, with the world's centre at 2048: 100 / 32 +
    // 2048 = 2051.125, less half the size of 0.5, is 2050.875.
    EXPECT_FLOAT_EQ(box.GetMin().x, 100 / 32.0f + 2048 - 0.25f);
    EXPECT_FLOAT_EQ(box.GetMax().z, 60 / 32.0f + 2048 + 0.25f);
    EXPECT_FLOAT_EQ(box.GetMax().y, 0.5f);
    // Unlike the bounds, the display origin is in world units, so it compares directly with the
    // position passed in.
    const OrvoVec3& e = plant->GetDisplayOrigin();
    EXPECT_NEAR(e.x, 100.0f, 1e-3f);
    EXPECT_NEAR(e.y, core->ComputeHeight(100, 60), 1e-3f);
    // Two upright quads 2 x 16 wide and 16 high, across x and across z.
    EXPECT_NEAR(plant->GetQuadA()[0].x, 84.0f, 1e-3f);
    EXPECT_NEAR(plant->GetQuadA()[2].x, 116.0f, 1e-3f);
    EXPECT_NEAR(plant->GetQuadA()[2].y - e.y, 16.0f, 1e-3f);
    EXPECT_NEAR(plant->GetQuadB()[0].z, 44.0f, 1e-3f);
    EXPECT_NEAR(plant->GetQuadB()[3].z, 76.0f, 1e-3f);
    EXPECT_EQ(core->GetObjectMap().at(1), plant);
}

TEST_F(TerrainObjects, PlantsSwayThroughTwelveDegreesEveryFiveSeconds) {
    // The swing starts at +6 degrees, reaches -6 after half the period and returns, which makes
    // the twelve degrees.
    EXPECT_NEAR(OrvoTerrainVegetation::SwayAngle(0), 6.0f * OrvoMath::M_DEG2RAD, 1e-6f);
    EXPECT_NEAR(OrvoTerrainVegetation::SwayAngle(2500), -6.0f * OrvoMath::M_DEG2RAD, 1e-4f);
    // One millisecond before the period ends the angle is only close to its starting value, hence
    // the wider tolerance.
    EXPECT_NEAR(OrvoTerrainVegetation::SwayAngle(4999), 6.0f * OrvoMath::M_DEG2RAD, 1e-3f);
    EXPECT_EQ(OrvoTerrainVegetation::SwayAngle(5000), OrvoTerrainVegetation::SwayAngle(0));
    // Near the camera (the animation range is unlimited) the quads lean by that angle, here at
    // the start of the swing: quad A turns about z, quad B about x.
    OrvoTerrainVegetation* plant = core->AddVegetation(OrvoVec2(0, 0), 0.0f, 1.0f, leaves);
    // The plant's seed shifts its phase, so the time is chosen to make time plus seed a multiple
    // of 5000. A seed of 7300 leaves 2300, giving a start of 2700, and 2700 + 7300 = 10000. The
    // outer remainder turns 5000 into 0 when the seed is itself a multiple.
    const uint64_t start = (5000u - uint64_t(plant->GetSeed()) % 5000u) % 5000u;
    // The sway counts in milliseconds and the clock in microseconds.
    platform::FakeClock clock(start * 1000u);
    // The fake clock has to be installed before BuildVertices reads the time. Declared after the
    // clock, this guard is destroyed first, so the installed clock never dangles.
    platform::ScopedSystemClock installed(clock);
    OrvoTerrainVegetation::Vertex v[8];
    plant->BuildVertices(v);
    // A size of 1 makes the quads reach 32 world units to each side and upwards. With c = 0.9945
    // and s = 0.1045, the corner (-32, 32) turns to about (-35.17, 28.48).
    const float c = std::cos(6.0f * OrvoMath::M_DEG2RAD), s = std::sin(6.0f * OrvoMath::M_DEG2RAD);
    EXPECT_NEAR(v[1].x, -32.0f * (c + s), 1e-3f);  // (-32, 32, 0) from the plant's foot
    EXPECT_NEAR(v[1].y, 32.0f * (c - s), 1e-3f);
    EXPECT_NEAR(v[5].y, 32.0f * (c + s), 1e-3f);  // (0, 32, -32) about x
    EXPECT_NEAR(v[5].z, 32.0f * s - 32.0f * c, 1e-3f);
    // The texture's v runs downwards: 1 at the plant's foot and 0 at its top. Vertices 0 and 2 are
    // opposite corners of quad A.
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[0].v, 1.0f);
    EXPECT_EQ(v[2].u, 1.0f);
    EXPECT_EQ(v[2].v, 0.0f);
}

TEST_F(TerrainObjects, FootprintsAreClampedToTheGrid) {
    Marker* marker = new Marker(core, 0);
    // The box is given in map units and its ends are rounded down to chunks: z from 10.5 to 11.5
    // covers chunks 10 and 11, while x from -3 to 5000 is cut to 0 and 4095.
    marker->Create(OrvoVec3(0, 0, 0), OrvoAABB(OrvoVec3(-3, 0, 10.5f), OrvoVec3(5000, 0, 11.5f)));
    EXPECT_EQ(marker->GetChunkU1(), 0u);
    EXPECT_EQ(marker->GetChunkU2(), 4095u);
    EXPECT_EQ(marker->GetChunkV1(), 10u);
    EXPECT_EQ(marker->GetChunkV2(), 11u);
    EXPECT_TRUE(marker->IsDirty());
    EXPECT_FALSE(marker->HitTest(0, 10.5f));
    // A new object starts with a count of 0 and this marker was never registered, so a reference
    // has to be taken before Release can delete it.
    marker->AddRef();
    marker->Release();  // count 1 to 0: the marker goes
}

TEST_F(TerrainObjects, TheRegistryFindsObjectsByAreaAndKeepsOnlyThoseWithAnId) {
    OrvoTerrainVegetation* near = core->AddVegetation(OrvoVec2(40, 40), 0.0f, 0.2f, leaves);
    OrvoTerrainVegetation* far = core->AddVegetation(OrvoVec2(200, 40), 0.0f, 0.2f, leaves);
    // The ranges are x first, then z. The caller owns the returned set and hands it back through
    // FreeObjectList.
    OrvoTerrainObjectSet* rect = core->GetObjectList(0.0f, 250.0f, 0.0f, 100.0f);
    EXPECT_EQ(rect->size(), 2u);
    OrvoTerrainCore::FreeObjectList(rect);
    // Centre and radius: the far plant is 200 - 40 = 160 away in x, beyond the radius of 100.
    OrvoTerrainObjectSet* circle = core->GetObjectList(40.0f, 40.0f, 100.0f);
    ASSERT_EQ(circle->size(), 1u) << "the far one's chunk is listed, its position is farther";
    EXPECT_EQ(*circle->begin(), near);
    OrvoTerrainCore::FreeObjectList(circle);
    // Without a radius the query asks for objects hit at that point. It returns an empty set
    // rather than null, and that set still has to be freed.
    OrvoTerrainObjectSet* hit = core->GetObjectList(40.0f, 40.0f);
    EXPECT_TRUE(hit->empty()) << "no kind is hit by a point";
    OrvoTerrainCore::FreeObjectList(hit);
    OrvoTerrainCore::FreeObjectList(nullptr);

    Marker* anonymous = new Marker(core, 0);
    anonymous->Create(OrvoVec3(2049.5f, 0, 2049.5f),
                      OrvoAABB(OrvoVec3(2049.2f, 0, 2049.2f), OrvoVec3(2049.8f, 0, 2049.8f)));
    // With id 0 the object is listed in its chunk but not in the map, which keeps its two plants.
    core->AddObject(anonymous);
    EXPECT_EQ(core->GetObjectMap().size(), 2u);
    EXPECT_EQ(core->GetChunk(2049, 2049)->m_setObjects.count(anonymous), 1u);
    // This reference keeps the object alive through RemoveObject, so its count can still be read.
    // The count of 1 afterwards is this one, which shows that the registry let go of its own.
    anonymous->AddRef();
    core->RemoveObject(anonymous);
    EXPECT_EQ(core->GetObjectMap().size(), 2u);
    EXPECT_EQ(anonymous->GetRefCount(), 1);
    anonymous->Release();

    // The same holds here, and the object must outlive its removal because its id is read
    // afterwards to look it up in the map.
    far->AddRef();
    core->RemoveObject(far);
    EXPECT_EQ(core->GetObjectMap().count(far->GetID()), 0u);
    EXPECT_EQ(far->GetRefCount(), 1);
    far->Release();
}

TEST_F(TerrainObjects, APlantIsDrawnOncePerFrameWhateverTheChunksItSpans) {
    OrvoShaderPtr red = Unlit("red plant");
    red->GetTechnique(0)->GetPass(0)->SetDiffuse(OrvoColor(1, 0, 0, 1));
    SolidLoader redLoader(kRed);
    red->GetTechnique(0)->GetPass(0)->CreateTextureStage()->SetTexture(Texture("red.tex", &redLoader));
    // On the border between chunks 2048 and 2049 in x.
    core->AddVegetation(OrvoVec2(32, 16), 0.3f, 0.5f, red);
    camera->LookAt(OrvoVec3(32, 8, -60), OrvoVec3(32, 8, 16), OrvoVec3(0, 1, 0));
    Frame();
    ASSERT_NE(core->GetVegetationList(), nullptr);
    // The box reaches from 2048.75 to 2049.25 in x, so the plant is listed in two chunks. A count
    // of 1 and no further batch show that it was gathered once.
    EXPECT_EQ(core->GetVegetationList()->m_nCount, 1u);
    EXPECT_EQ(core->GetVegetationList()->m_pNext, nullptr);
    EXPECT_GT(Count(kRed), 40u);
    EXPECT_EQ(Pixel(32, 5), kSky);
}

TEST_F(TerrainObjects, ACarpetInsideOneChunkCoversItsOwnArea) {
    OrvoTerrainCarpet* carpet = Carpet(3, 5, 29, 27);
    ASSERT_NE(carpet, nullptr);
    ASSERT_NE(carpet->GetCoverSet(), nullptr);
    const OrvoTerrainCover* cover = carpet->GetCoverSet()->m_pFirst;
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->m_pNextInSet, nullptr) << "one chunk, one cover";
    EXPECT_EQ(core->GetChunk(2048, 2048)->m_pCovers, cover);
    // The outline runs from 3 to 29 and from 5 to 27, which is 26 x 22 = 572 square units at each
    // level.
    ExpectCovers(*cover, 26.0f * 22.0f, 1e-2f);
    // Raised by 0.5 and 0.1 above flat ground; the whole triangles inside are copied.
    int whole = 0;
    for (const OrvoTerrainCoverVertex& v : cover->m_listLods[0].m_listCore) {
        ASSERT_NEAR(v.position[1], 0.6f, 1e-5f);
        // Level 0 has a grid vertex every 4 world units. The carpet's sides lie off these lines,
        // so a vertex with both coordinates on them comes from the terrain grid, not from a corner
        // of the outline.
        whole += std::fmod(v.position[0], 4.0f) == 0.0f && std::fmod(v.position[2], 4.0f) == 0.0f;
    }
    EXPECT_GT(whole, 0);
    // A carpet drawn from above.
    camera->LookAt(OrvoVec3(16, 40, 16), OrvoVec3(16, 0, 16), OrvoVec3(0, 0, 1));
    Frame();
    ASSERT_NE(core->GetCoverList(), nullptr);
    EXPECT_EQ(core->GetCoverList()->m_nCount, 1u);
    EXPECT_EQ(Pixel(32, 32), 0xFFFFFFFFu) << "the carpet's white pass";
    EXPECT_EQ(Pixel(1, 62), kGround);
}

TEST_F(TerrainObjects, ACarpetOnChunkBordersTakesInTheChunksBeyondThem) {
    // World 32 is map 2049, which already belongs to the next chunk, so the footprint is chunks
    // 2048 to 2049 both ways: four covers.
    OrvoTerrainCarpet* carpet = Carpet(0, 0, 32, 32);
    int covers = 0;
    float area = 0.0f;
    for (const OrvoTerrainCover* c = carpet->GetCoverSet()->m_pFirst; c != nullptr; c = c->m_pNextInSet) {
        ++covers;
        const OrvoTerrainCoverLod& lod = c->m_listLods[0];
        // Summed over the four covers, the area must still be that of the carpet, so the chunks
        // beyond the borders may add nothing noticeable.
        area += Area(lod.m_listCore);
        for (int e = 0; e < 4; ++e) area += Area(lod.m_listEdge[e]);
    }
    EXPECT_EQ(covers, 4);
    EXPECT_NEAR(area, 32.0f * 32.0f, 1e-2f);
}

TEST_F(TerrainObjects, ACarpetSmallerThanOneTerrainTriangleIsStillThere) {
    // No grid vertex lies inside this unit square, so its area of 1 can come only from clipping,
    // at the coarse levels too.
    OrvoTerrainCarpet* carpet = Carpet(0.5f, 2.5f, 1.5f, 3.5f);
    ExpectCovers(*carpet->GetCoverSet()->m_pFirst, 1.0f, 1e-4f);
}

TEST_F(TerrainObjects, CoverCoordinatesRunAlongTheOutlinesFirstEdges) {
    OrvoTerrainCarpet* carpet = Carpet(1, 1, 15, 15);
    // These flags record that each corner was met; without them the test would pass when no vertex
    // matched.
    bool p1 = false, p3 = false;
    // Both corners lie in the chunk's outer ring of cells, drawn by the edge strips.
    const OrvoTerrainCoverLod& lod = carpet->GetCoverSet()->m_pFirst->m_listLods[0];
    OrvoTerrainCoverVertexList all(lod.m_listCore);
    for (int e = 0; e < 4; ++e) all.insert(all.end(), lod.m_listEdge[e].begin(), lod.m_listEdge[e].end());
    for (const OrvoTerrainCoverVertex& v : all) {
        // (The clipped outline lies a few thousandths of a world unit off the grid lines.)
        if (std::fabs(v.position[0] - 15) < 0.02f && std::fabs(v.position[2] - 1) < 0.02f) {
            p1 = true;
            // Being 0.02 off on a side of 14 shifts the coordinate by about 0.0014, which the
            // tolerance of 2e-3 allows.
            EXPECT_NEAR(v.uv[0], 1.0f, 2e-3f);
            EXPECT_NEAR(v.uv[1], 0.0f, 2e-3f);
        }
        if (std::fabs(v.position[0] - 1) < 0.02f && std::fabs(v.position[2] - 15) < 0.02f) {
            p3 = true;
            EXPECT_NEAR(v.uv[0], 0.0f, 2e-3f);
            // The second coordinate runs from 0 to -1 along z, so the fourth corner has -1, not 1.
            EXPECT_NEAR(v.uv[1], -1.0f, 2e-3f);
        }
    }
    EXPECT_TRUE(p1 && p3);
}

TEST_F(TerrainObjects, APathFollowsItsCurveAsARibbonCover) {
    OrvoTerrainPath* path = core->CreatePath(8, 16, leaves);
    EXPECT_EQ(path->GetType(), ORVOTERRAINOBJECT_PATH);
    EXPECT_TRUE(path->GetPoints().empty());
    EXPECT_EQ(path->GetCoverSet(), nullptr) << "one anchor";
    path->Reset();
    EXPECT_EQ(path->GetCoverSet(), nullptr);
    EXPECT_NEAR(path->GetDisplayOrigin().x, 8.0f, 1e-4f);

    // Straight along x, handles on the line: four corners, 0.1 map units to each side.
    OrvoBezierCurve2D* curve = path->GetCurve();
    // The curve works in map units: the anchor (8, 16) is (2048.25, 2048.5).
    const float x0 = 8 / 32.0f + 2048, z0 = 16 / 32.0f + 2048;
    curve->AppendControlPoint(OrvoVec2(x0 + 2, z0));
    // The outline and covers are rebuilt from the curve by Reset, so it follows each change of
    // control points.
    path->Reset();
    const OrvoTerrainClipBounds& points = path->GetPoints();
    ASSERT_EQ(points.size(), 4u);
    // The outline's y holds the map's z, here 2048.4 on one side and 2048.6 on the other.
    for (const OrvoVec2& p : points) EXPECT_NEAR(std::fabs(p.y - z0), 0.1f, 1e-3f);
    // The outline goes out along one side and back along the other, so its first and last points
    // share the starting end.
    EXPECT_NEAR(points[0].x, points[3].x, 1e-4f);
    EXPECT_LT(points[0].x, points[1].x);
    ASSERT_NE(path->GetCoverSet(), nullptr);
    // A ribbon 2 x 0.1 map units wide, from the first to the last inner curve point: a path's
    // covers are not raised past 0.5 and keep their coordinates.
    float area = 0.0f;
    for (const OrvoTerrainCover* c = path->GetCoverSet()->m_pFirst; c != nullptr; c = c->m_pNextInSet) {
        const OrvoTerrainCoverLod& lod = c->m_listLods[0];
        area += Area(lod.m_listCore);
        for (int e = 0; e < 4; ++e) area += Area(lod.m_listEdge[e]);
        for (const OrvoTerrainCoverVertex& v : lod.m_listCore) {
            ASSERT_NEAR(v.position[1], 0.5f, 1e-5f);
            ASSERT_EQ(v.uv[0], 0.0f);
        }
    }
    // The ribbon is 0.2 x 32 = 6.4 world units wide; its length is taken from the outline itself.
    EXPECT_NEAR(area, (points[1].x - points[0].x) * 32.0f * 0.2f * 32.0f, 1.0f);
}

TEST_F(TerrainObjects, AHairpinBendLeavesAnOutlineThatDoesNotCrossItself) {
    OrvoTerrainPath* path = core->CreatePath(0, 0, leaves);
    OrvoBezierCurve2D* curve = path->GetCurve();
    curve->AppendControlPoint(OrvoVec2(2049.0f, 2048.0f));
    // The way back ends only 0.05 from the start, less than the ribbon's half width of 0.1, so the
    // offset sides run into each other.
    curve->AppendControlPoint(OrvoVec2(2048.0f, 2048.05f));
    path->Reset();
    const OrvoTerrainClipBounds& p = path->GetPoints();
    ASSERT_GE(p.size(), 4u);
    // Two curve pieces of 8 steps have 15 inner points, and two sides make 30 outline points when
    // nothing is cut.
    EXPECT_LT(p.size(), 2u * (8u * 2u - 1u)) << "the loop at the bend was cut away";
    auto crosses = [](const OrvoVec2& a, const OrvoVec2& b, const OrvoVec2& c, const OrvoVec2& d) {
        auto side = [](const OrvoVec2& o, const OrvoVec2& u, const OrvoVec2& w) {
            return (u.x - o.x) * (w.y - o.y) - (u.y - o.y) * (w.x - o.x);
        };
        // Two segments cross when each one's ends lie on opposite sides of the other, which makes
        // both products negative. The small margin lets segments that merely touch or lie in line
        // pass.
        return side(a, b, c) * side(a, b, d) < -1e-9f && side(c, d, a) * side(c, d, b) < -1e-9f;
    };
    // Each edge is compared with those 2 to 23 places after it; the next edge is left out because
    // it shares a point.
    for (size_t i = 0; i + 1 < p.size(); ++i)
        for (size_t k = i + 2; k + 1 < p.size() && k < i + 24; ++k)
            EXPECT_FALSE(crosses(p[i], p[i + 1], p[k], p[k + 1])) << i << " " << k;
}

}  // namespace
}  // namespace terraintest
