// Queries on a generated terrain against the generator's analytic surface: heights, normals,
// the tessellation, picking with segments, and the control points a volume holds.

#include <gtest/gtest.h>

#include <cfloat>
#include <random>

#include "engine/core/Terrain/TerrainFixture.h"

namespace terraintest {
namespace {

class TerrainQuery : public TerrainFixture {
protected:
    void SetUp() override {
        TerrainFixture::SetUp();
        core = &MakeTerrain();
        Generate(*core, surface, 2032, 2063, 2032, 2063);  // 1 km square round world (0, 0)
    }
    // The analytic height and normal at a world position.
    float Height(float x, float z) const {
        return surface.Height(x / 32.0f + 2048.0f, z / 32.0f + 2048.0f) * 32.0f;
    }
    OrvoVec3 Normal(float x, float z) const {
        const float hx = surface.x.Derivative(x / 32.0f + 2048.0f);
        const float hz = surface.z.Derivative(z / 32.0f + 2048.0f);
        const float length = std::sqrt(hx * hx + 1 + hz * hz);
        return OrvoVec3(-hx / length, 1 / length, -hz / length);
    }

    Surface surface = Hills();
    OrvoTerrainCore* core = nullptr;
    std::mt19937 random{7};
};

TEST_F(TerrainQuery, HeightsAndNormalsFollowTheGeneratedSurface) {
    std::uniform_real_distribution<float> spread(-500.0f, 500.0f);
    for (int i = 0; i < 500; ++i) {
        const float x = spread(random), z = spread(random);
        ASSERT_NEAR(core->ComputeHeight(x, z), Height(x, z), 2e-3f) << x << ", " << z;
        OrvoVec3 n;
        core->ComputeNormal(n, x, z);
        const OrvoVec3 expected = Normal(x, z);
        ASSERT_NEAR(n.x, expected.x, 1e-3f);
        ASSERT_NEAR(n.y, expected.y, 1e-3f);
        ASSERT_NEAR(n.z, expected.z, 1e-3f);
        ASSERT_NEAR(core->ComputeHeightTS(x / 32 + 2048, z / 32 + 2048) * 32.0f, Height(x, z), 2e-3f);
    }
    // The tessellation's vertices lie on the surface, their normals close to its normal.
    OrvoTerrainRegion* region = core->GetRegion(128, 128);
    for (unsigned int m = 0; m < 129; m += 7)
        for (unsigned int k = 0; k < 129; k += 5) {
            const OrvoTerrainVertex& v = region->GetVertices()[k + 129 * m];
            ASSERT_NEAR(v.position[1], Height(v.position[0], v.position[2]), 2e-3f);
            const OrvoVec3 expected = Normal(v.position[0], v.position[2]);
            ASSERT_NEAR(v.normal[1], expected.y, 2e-3f);
        }
    // Bilinear in the control points: exact at a knot's control point.
    EXPECT_NEAR(core->ComputeCPHeight(2050.0f * 32.0f, 2049.0f * 32.0f),
                surface.x.Control(6150) + surface.z.Control(6147), 1e-4f);
}

TEST_F(TerrainQuery, SlantedSegmentsHitTheSurfaceWhereItIs) {
    std::uniform_real_distribution<float> spread(-450.0f, 450.0f), lean(-60.0f, 60.0f);
    for (int i = 0; i < 300; ++i) {
        const OrvoVec3 start(spread(random), 400.0f, spread(random));
        const OrvoVec3 vector(lean(random), -800.0f, lean(random));
        float t = -1.0f;
        ASSERT_TRUE(core->Pick(start, vector, t))
            << i << ": " << start.x << " " << start.z << " " << vector.x << " " << vector.z;
        OrvoVec3 hit;
        ASSERT_TRUE(core->Pick(start, vector, hit));
        EXPECT_NEAR(hit.x, start.x + t * vector.x, 1e-3f);
        // The finest triangles lie within a few hundredths of the patches.
        ASSERT_NEAR(hit.y, Height(hit.x, hit.z), 0.2f) << i;
        ASSERT_NEAR(hit.y, core->ComputeHeight(hit.x, hit.z), 0.2f) << i;
    }
}

TEST_F(TerrainQuery, OnlySegmentsThatReachTheGroundFromAboveHitIt) {
    OrvoTerrainCore& flat = *core;
    // Far from the hills the ground is flat at 0 (region (140, 140) is flat and in no window yet).
    flat.SetVisibleChunks(2200u, 2200u, 2295u, 2295u);
    const float x = (2250 - 2048) * 32.0f + 5.0f, z = (2250 - 2048) * 32.0f + 7.0f;
    float t = -1.0f;
    EXPECT_TRUE(flat.Pick(OrvoVec3(x, 1000, z), OrvoVec3(1, -2000, 0), t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(flat.Pick(OrvoVec3(x + 1, -1000, z), OrvoVec3(-1, 2000, 0), t)) << "from below";
    // Straight down finds the ground under it too.
    EXPECT_TRUE(flat.Pick(OrvoVec3(x, 1000, z), OrvoVec3(0, -2000, 0), t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(flat.Pick(OrvoVec3(x, 1000, z), OrvoVec3(1, -900, 0), t)) << "ends above the ground";
    EXPECT_TRUE(flat.Pick(OrvoVec3(x - 300, 10, z), OrvoVec3(600, -20, 3), t)) << "a long shallow segment";
    EXPECT_FLOAT_EQ(t, 0.5f);
}

TEST_F(TerrainQuery, ASegmentStartingInsideAChunksBoxStillFindsItsGround) {
    // A chunk on a slope: start below its highest vertex, above the ground under the start.
    unsigned int u = 0, v = 0;
    core->MapToChunkUV(u, v, 100.0f, 100.0f);
    const OrvoTerrainChunk* chunk = core->GetChunk(u, v);
    ASSERT_NE(chunk, nullptr);
    ASSERT_GT(chunk->m_fMaxHeight - chunk->m_fMinHeight, 2.0f);
    const float x = chunk->m_Bounds.GetMin().x + 3.0f, z = chunk->m_Bounds.GetMin().z + 3.0f;
    const float y = std::max(Height(x, z) + 0.5f, chunk->m_fMaxHeight - 0.5f);
    ASSERT_LT(y, chunk->m_fMaxHeight);
    OrvoVec3 hit;
    ASSERT_TRUE(core->Pick(OrvoVec3(x, y, z), OrvoVec3(0.5f, -60.0f, 0.25f), hit));
    EXPECT_NEAR(hit.y, Height(hit.x, hit.z), 0.2f);
}

TEST_F(TerrainQuery, SegmentsBesideTheTerrainMeetNothing) {
    const float edge = (2095 - 2048 + 1) * 32.0f;  // the visible window's far side in x and z
    float t = 0.0f;
    const struct {
        OrvoVec3 start, vector;
    } cases[] = {
        {{edge + 100, 100, 0}, {300, -200, 10}},         // wholly past the window's side
        {{-edge - 64, 500, edge + 40}, {0, -1000, 0}},   // down outside a corner
        {{edge + 10, 100, edge + 10}, {-20, -200, -5}},  // inside the window's x range only
        {{0, 1e6f, 0}, {1e9f, -1e6f, 1e9f}},             // far out into nothing
        {{0, 300, 0}, {NAN, -600, 0}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(core->Pick(c.start, c.vector, t)) << c.start.x << " " << c.start.z;
    // At the world's last chunks the walk may step past chunk 4095: there is no ground there.
    core->SetVisibleChunks(4000u, 4000u, 4095u, 4095u);
    const float last = (4096 - 2048) * 32.0f;
    EXPECT_FALSE(core->Pick(OrvoVec3(last - 2, 50, last - 40), OrvoVec3(64, 40, 0), t));
    EXPECT_TRUE(core->Pick(OrvoVec3(last - 40, 50, last - 40), OrvoVec3(30, -100, 10), t));
}

TEST_F(TerrainQuery, PickVerticesListsTheWindowsControlPointsInsideFivePlanes) {
    core->SetVisibleChunks(2048u, 2048u, 2049u, 2049u);
    const OrvoVec4 open[5] = {OrvoVec4(0, 0, 0, -1), OrvoVec4(0, 0, 0, -1), OrvoVec4(0, 0, 0, -1),
                              OrvoVec4(0, 0, 0, -1), OrvoVec4(0, 0, 0, -1)};
    OrvoTerrainIndexList* all = core->PickVertices(open);
    ASSERT_EQ(all->size(), 7u * 7u * 2u);
    EXPECT_EQ((*all)[0], 6144u);
    EXPECT_EQ((*all)[1], 6144u);
    EXPECT_EQ((*all)[2], 6145u) << "columns inner";
    EXPECT_EQ((*all)[14], 6144u);
    EXPECT_EQ((*all)[15], 6145u) << "rows outer";
    OrvoTerrainCore::FreeVertexIndexList(all);
    OrvoVec4 half[5] = {OrvoVec4(1, 0, 0, -32.0f), open[1], open[2], open[3], open[4]};  // x <= 32
    OrvoTerrainIndexList* some = core->PickVertices(half);
    EXPECT_EQ(some->size(), 4u * 7u * 2u);
    OrvoTerrainCore::FreeVertexIndexList(some);
    OrvoTerrainCore::FreeVertexIndexList(nullptr);
}

TEST_F(TerrainQuery, PaintingCoordinatesCountFromTheWorldsMiddle) {
    OrvoTerrainMaterialDescription material;
    SolidLoader red(kRed);
    material.m_pTexture = Texture("red.tex", &red);
    const unsigned char weight = 77;
    auto alpha = [this](int ru, int rv, unsigned int x, unsigned int y) -> int {
        OrvoTerrainRegion* region = core->FindRegion(ru, rv);
        if (region == nullptr || region->GetAlphaList().empty()) return -1;
        OrvoSharedPtr<OrvoPixelBuffer> buffer = region->GetAlphaList()[0]->GetBuffer(0, 0);
        const OrvoPixelBox& box =
            buffer->Lock(OrvoBox<unsigned int>(0, 0, 0, 256, 256, 1), OrvoBuffer::LOCK_READ_ONLY);
        const int a =
            static_cast<int>(static_cast<const uint32_t*>(box.m_pData)[x + box.m_nRowPitch / 4 * y] >> 24);
        buffer->Unlock();
        return a;
    };
    core->SpreadTile(material, -28672, -28672, -28672, -28672, &weight);
    EXPECT_EQ(alpha(0, 0, 1, 1), 77);
    core->SpreadTile(material, 28671, 0, 28671, 0, &weight);
    EXPECT_EQ(alpha(255, 128, 16 * 15 + 1 + 13, 1), 77);
    core->SpreadTile(material, 0, 1, 0, 1, &weight);
    EXPECT_EQ(alpha(128, 128, 1, 2), 77);
    EXPECT_EQ(alpha(127, 128, 1, 2), -1) << "nothing painted west of the middle";
    EXPECT_TRUE(core->IsDirty());
}

}  // namespace
}  // namespace terraintest
