// A terrain drawn through the headless back end and judged by the pixels read back: from above,
// where the visible window, the render range and the frustum decide what is drawn, and from the
// side, where a dome on one chunk shows the level of detail it is drawn at.

#include <gtest/gtest.h>

#include <cstdlib>

#include "Shader/OrvoTextureStage.h"
#include "Terrain/OrvoTerrainDynamicMesh.h"
#include "engine/core/Terrain/TerrainFixture.h"
#include "platform/Clock.h"

namespace terraintest {
namespace {

class TerrainDraw : public TerrainFixture {
protected:
    // Straight down from a height, the image's top towards +z.
    void LookDown(float x, float z, float height) {
        camera->LookAt(OrvoVec3(x, height, z), OrvoVec3(x, 0, z), OrvoVec3(0, 0, 1));
    }
    // Chunks in the frame's lists.
    static unsigned int Queued(const OrvoTerrainCore& core) {
        unsigned int n = 0;
        for (const OrvoTerrainRenderGroup* g = core.GetTileSetList(); g != nullptr; g = g->m_pNext)
            n += g->m_nCount;
        return n;
    }
    // Whether the pixels that are not sky fill [left, right) x [top, bottom), give or take the
    // rasteriser's rounding at the edges (one pixel).
    void ExpectDrawn(float left, float top, float right, float bottom) const {
        const std::vector<int> d = Drawn();
        EXPECT_NEAR(d[0], left, 1.0f);
        EXPECT_NEAR(d[1], top, 1.0f);
        EXPECT_NEAR(d[2], right, 1.0f);
        EXPECT_NEAR(d[3], bottom, 1.0f);
        for (int y = d[1] + 1; y < d[3] - 1; ++y)
            for (int x = d[0] + 1; x < d[2] - 1; ++x) ASSERT_NE(Pixel(x, y), kSky) << x << ", " << y;
    }
    // The rectangle [left, right) x [top, bottom) of the pixels that are not sky; all -1 without any.
    std::vector<int> Drawn() const {
        int l = -1, t = -1, r = -1, b = -1;
        for (unsigned int y = 0; y < kSize; ++y)
            for (unsigned int x = 0; x < kSize; ++x) {
                if (Pixel(x, y) == kSky) continue;
                if (l < 0 || int(x) < l) l = int(x);
                if (t < 0 || int(y) < t) t = int(y);
                r = std::max(r, int(x) + 1);
                b = std::max(b, int(y) + 1);
            }
        return {l, t, r, b};
    }
    // A dome one map unit high in the middle of chunk (2048, 2048), world (0..32, 0..32): the
    // heights 16 t (1 - t) w (1 - w), whose Bezier control values are (0, 4/3, 4/3, 0) per axis.
    void Dome(OrvoTerrainCore& core) {
        const float c[4] = {0.0f, 4.0f / 3.0f, 4.0f / 3.0f, 0.0f};
        for (unsigned int b = 0; b < 4; ++b)
            for (unsigned int a = 0; a < 4; ++a) core.SetCP(3 * 2048 + a, 3 * 2048 + b, c[a] * c[b]);
        core.Subdivision(2047, 2049, 2047, 2049);
    }
    // Terrain pixels above the middle row, seen along +z from `distance` before the dome's centre
    // at its middle height, the view's width kept at 48 world units across the dome.
    size_t DomeAbove(float distance) {
        camera->SetFov(2.0f * std::atan(24.0f / distance) * OrvoMath::M_RAD2DEG);
        camera->LookAt(OrvoVec3(16, 16, 16 - distance), OrvoVec3(16, 16, 16), OrvoVec3(0, 1, 0));
        Frame();
        size_t n = 0;
        for (unsigned int y = 0; y < kSize / 2; ++y)
            for (unsigned int x = 0; x < kSize; ++x) n += Pixel(x, y) != kSky;
        return n;
    }
};

TEST_F(TerrainDraw, FromAboveOnlyTheVisibleWindowAndTheRenderRangeAreDrawn) {
    OrvoTerrainCore& core = MakeTerrain();
    Generate(core, Hills(), 2032, 2063, 2032, 2063);
    // 90 degrees: the view spans world -1000..1000 in x and z, x to the right and z upwards, 0.032
    // pixels a unit.
    LookDown(0, 0, 1000);
    Frame();
    EXPECT_EQ(Count(kSky), 0u) << "the window (world -1536..1536) fills the view";
    EXPECT_EQ(Pixel(32, 32), kGround);

    // One region: world 0..512, a quarter of the view's width from its middle.
    core.SetVisibleChunks(2048u, 2048u, 2063u, 2063u);
    Frame();
    ExpectDrawn(32.0f, 32.0f - 16.4f, 48.4f, 32.0f);
    EXPECT_EQ(Queued(core), 256u);
    EXPECT_EQ(scene->GetRenderNumPolygon(), 256u * 2u) << "all 256 chunks far away: two triangles each";

    // Four chunks round the camera's own: world 128..416 for the camera over 256.
    core.SetVisibleChunks(0.0f, 0.0f);
    core.SetRenderRange(4);
    LookDown(256, 256, 1000);
    Frame();
    ExpectDrawn(32.0f - 4.1f, 32.0f - 5.1f, 32.0f + 5.1f, 32.0f + 4.1f);
    EXPECT_EQ(Queued(core), 81u);
    core.SetRenderRange(0);
    Frame();
    EXPECT_EQ(scene->GetRenderNumPolygon(), 2u) << "the camera's own chunk";
}

TEST_F(TerrainDraw, ChunksOutsideTheFrustumAreNotQueued) {
    OrvoTerrainCore& core = MakeTerrain();
    core.SetVisibleChunks(2048u, 2048u, 2063u, 2063u);
    LookDown(256, 256, 1000);
    Frame();
    const unsigned int all = Queued(core);
    EXPECT_EQ(all, 256u);
    // Looking along +x over the region's western edge, a little above it: half the view is sky
    // and the chunks behind the camera are culled.
    camera->LookAt(OrvoVec3(0, 40, 256), OrvoVec3(100, 40, 256), OrvoVec3(0, 1, 0));
    Frame();
    EXPECT_LT(Queued(core), all);
    EXPECT_GT(Queued(core), 0u);
    EXPECT_EQ(Pixel(32, 10), kSky);
    EXPECT_EQ(Pixel(32, 60), kGround);
    // Chunks between the camera and the near plane are kept (the near plane is not tested):
    // straight down from 50 with the near plane at 100, below the ground.
    camera->SetNearClip(100.0f);
    LookDown(256, 256, 50);
    Frame();
    const OrvoTerrainChunk* under = core.GetChunk(2056, 2056);
    bool queued = false;
    for (const OrvoTerrainRenderGroup* g = core.GetTileSetList(); g != nullptr; g = g->m_pNext)
        for (const OrvoTerrainChunk* c = g->m_pFirstChunk; c != nullptr; c = c->m_pNextInTileSet)
            queued = queued || c == under;
    EXPECT_TRUE(queued);
    EXPECT_EQ(Count(kSky), kSize * kSize) << "and clipped by the back end";
}

TEST_F(TerrainDraw, LevelsOfDetailSwitchAtTheirDistances) {
    OrvoTerrainCore& core = MakeTerrain();
    Dome(core);
    const OrvoTerrainChunk* dome = core.GetChunk(2048, 2048);
    ASSERT_FLOAT_EQ(dome->m_vCenter.y, 16.0f);
    // Thresholds at 60, 120 and 180 (the coarsest level's is never compared): just inside and
    // just outside each.
    const float distances[] = {59, 61, 119, 121, 179, 181};
    size_t seen[6];
    for (int i = 0; i < 6; ++i) {
        seen[i] = DomeAbove(distances[i]);
        EXPECT_EQ(dome->m_nLevel, (i + 1) / 2) << distances[i];
    }
    for (int i = 0; i < 6; i += 2) EXPECT_GT(seen[i], seen[i + 1]) << "coarser past " << distances[i];
    EXPECT_GT(seen[4], 0u);
    EXPECT_EQ(seen[5], 0u) << "the coarsest level draws the chunk's corners only";
    EXPECT_EQ(DomeAbove(1000), 0u);
    // The base scales the distances.
    core.SetLodBase(100.0f);
    EXPECT_GT(DomeAbove(181), 0u);
    EXPECT_EQ(dome->m_nLevel, 0);
    core.SetLodBase(1.0f);
    EXPECT_EQ(DomeAbove(59), 0u);
}

TEST_F(TerrainDraw, AnUnchangedViewReusesItsListsAndTheSameBatches) {
    OrvoTerrainCore& core = MakeTerrain();
    LookDown(0, 0, 1000);
    Frame();
    const unsigned int pass = core.GetOperationID();
    const unsigned int polygons = scene->GetRenderNumPolygon();
    Frame();
    EXPECT_EQ(core.GetOperationID(), pass);
    EXPECT_EQ(scene->GetRenderNumPolygon(), polygons);
    LookDown(10, 0, 1000);
    Frame();
    EXPECT_EQ(core.GetOperationID(), pass + 1);
    core.SetDirty();
    Frame();
    EXPECT_EQ(core.GetOperationID(), pass + 2);
}

TEST_F(TerrainDraw, EachTileSetIsOneBatchAndItsLayersBlend) {
    OrvoTerrainCore& core = MakeTerrain();
    core.SetVisibleChunks(2048u, 2048u, 2063u, 2063u);
    SolidLoader redLoader(kRed), blueLoader(kBlue);
    OrvoTerrainMaterialDescription red, blue;
    red.m_pTexture = Texture("red.tex", &redLoader);
    blue.m_pTexture = Texture("blue.tex", &blueLoader);
    // Chunk (2048, 2048) red; chunk (2063, 2063) half blue over the ground.
    const std::vector<unsigned char> full(14 * 14, 255), half(14 * 14, 128);
    core.SpreadTile(red, 0, 0, 13, 13, full.data());
    core.SpreadTile(blue, 210, 210, 223, 223, half.data());
    LookDown(256, 256, 256);  // the region fills the view, 0.125 pixels a unit
    Frame();
    const OrvoMesh* mesh = core.GetTerrainMesh()->GetMesh();
    ASSERT_EQ(core.GetTerrainMesh()->GetSubmeshCount(), 3u);
    // The group met last in the walk (the last chunk's) comes first.
    EXPECT_EQ(mesh->GetSubmesh(0)->GetShader().Get(),
              core.GetChunk(2063, 2063)->m_pTileSet->GetShader().Get());
    EXPECT_EQ(mesh->GetSubmesh(0)->GetIndexCount(), 6u);
    EXPECT_EQ(mesh->GetSubmesh(2)->GetIndexCount(), 6u);
    EXPECT_EQ(mesh->GetSubmesh(1)->GetIndexCount(), 254u * 6u);
    EXPECT_EQ(core.GetTerrainMesh()->GetIndexBuffer()->GetFormat(), OrvoIndexBuffer::FMT_INDEX32);
    // Chunk (2048, 2048) is the bottom-left corner, chunk (2063, 2063) the top-right one.
    EXPECT_EQ(Pixel(1, 62), kRed);
    EXPECT_EQ(Pixel(5, 62), kGround);
    EXPECT_EQ(Pixel(32, 32), kGround);
    const uint32_t mixed = Pixel(62, 1);
    EXPECT_NEAR(int(mixed & 0xFF), 0x80 + (0xFF - 0x80) / 2, 3) << std::hex << mixed;
    EXPECT_NEAR(int((mixed >> 8) & 0xFF), 0x40, 3) << std::hex << mixed;
}

TEST_F(TerrainDraw, TheHullShowsWhileRequestedAndLiquidsAnimateWithTheClock) {
    OrvoTerrainCore& core = MakeTerrain();
    core.SetVisibleChunks(2048u, 2048u, 2051u, 2051u);
    LookDown(64, 64, 100);
    core.EnableRender(0x20);
    core.EnableRender(0x20);
    core.DisableRender(0x20);
    Frame();
    EXPECT_EQ(core.GetHullCounter(), 1);
    EXPECT_GT(Count(0xFFEFFFFFu) + Count(0xFF8F9F9Fu), 0u);
    core.DisableRender(0x20);
    Frame();
    EXPECT_EQ(Count(0xFFEFFFFFu) + Count(0xFF8F9F9Fu), 0u);
    core.DisableRender(0x20);
    EXPECT_EQ(core.GetHullCounter(), 0);

    // A liquid of 30 frames over one chunk.
    OrvoShaderPtr water = Unlit("water");
    std::vector<OrvoString> frames(30, OrvoString("ground.tex"));
    OrvoTextureStage* stage = water->GetTechnique(0)->GetPass(0)->CreateTextureStage();
    stage->SetAnimTextures(frames, 1.0f);
    core.SetChunkLiquid(2049, 2049, water, 5.0f);
    platform::FakeClock clock;
    platform::ScopedSystemClock installed(clock);
    const struct {
        uint64_t ms;
        unsigned int frame;
    } ticks[] = {{999, 29}, {1033, 0}, {2034, 1}};
    for (const auto& tick : ticks) {
        clock.Advance(tick.ms * 1000 - clock.NowMicroseconds());
        Frame();
        EXPECT_EQ(stage->GetCurrentFrame(), tick.frame) << tick.ms;
    }
    ASSERT_NE(core.GetLiquidList(), nullptr);
    EXPECT_EQ(core.GetLiquidList()->m_nCount, 1u);
}

TEST_F(TerrainDraw, ABatchOfMoreThan65536VerticesKeepsEveryChunkInPlace) {
    // 32 cells per chunk side at the finest level: 1,089 vertices a chunk, 69,696 for 8 x 8.
    OrvoTerrainCore& core = MakeTerrain("fine.ter", "", 5);
    core.SetLodBase(1e6f);
    core.SetVisibleChunks(2048u, 2048u, 2055u, 2055u);
    LookDown(128, 128, 160);  // the chunks fill the view's middle: world 0..256 of -32..288
    Frame();
    const OrvoVertexBufferPtr& vertices = core.GetTerrainMesh()->GetVertexBuffer();
    ASSERT_FALSE(vertices.IsNull());
    EXPECT_GE(vertices->GetNumVertices(), 69696u);
    const std::vector<int> drawn = Drawn();
    EXPECT_EQ(drawn, (std::vector<int>{6, 6, 58, 58}));
    EXPECT_EQ(Count(kGround), 52u * 52u) << "no chunk drawn elsewhere, none missing";
}

}  // namespace
}  // namespace terraintest
