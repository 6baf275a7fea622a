// The terrain node and core: sharing a core, the coordinate mappings, the visible window, region
// paging by name, and the level-of-detail records every chunk shares.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/core/Terrain/TerrainFixture.h"

namespace terraintest {
namespace {

using TerrainCore = TerrainFixture;

TEST_F(TerrainCore, NodesShareTheirCoreWhichGoesWithTheLastReference) {
    OrvoTerrainCore* core = new OrvoTerrainCore(OrvoString());
    core->Rename(OrvoString("shared.ter"));
    // A new core starts at zero references. This one keeps it alive past the block below, where
    // the nodes let go of theirs; without it the later count would be read from a deleted object.
    core->Ref();  // the test's own
    {
        OrvoTerrain first(core);
        OrvoTerrain copy(first);
        EXPECT_EQ(copy.GetCore(), core);
        EXPECT_EQ(core->GetRefCount(), 3);
        EXPECT_FALSE(first.IsDependent());
        OrvoTerrain assigned;
        assigned = copy;
        EXPECT_EQ(core->GetRefCount(), 4);
        // Create on a node that shares its core gives that node a new one and leaves the shared
        // core alone, whose count falls from 4 to 3.
        assigned.Create(OrvoString("other.ter"), OrvoString(), 2, 16.0f, ground);
        EXPECT_NE(assigned.GetCore(), core);
        EXPECT_EQ(core->GetRefCount(), 3);
        EXPECT_EQ(assigned.GetCore()->GetRefCount(), 1);
    }
    EXPECT_EQ(core->GetRefCount(), 1);
    core->Unref();  // the last reference: the core goes (the sanitizer build checks that it does)
    EXPECT_NE(OrvoTerrain::DynamicCast(static_cast<OrvoObject*>(terrain = new OrvoTerrain())), nullptr);
    EXPECT_EQ(OrvoTerrainCore::DynamicCast(static_cast<OrvoObject*>(terrain)), nullptr);
    delete terrain;
    // The pointer is not local to the test, so it must not be left pointing at the deleted node.
    terrain = nullptr;
}

TEST_F(TerrainCore, CreateSetsTheWorldUpRoundItsMiddle) {
    OrvoTerrainCore& core = MakeTerrain();
    EXPECT_EQ(core.GetUnit(), 32.0f);
    EXPECT_EQ(core.GetDetailLevel(), 3u);
    // Detail is 2 to the power of the level, here 8 cells along a chunk side. A region is 16
    // chunks wide, so it has 16 x 8 + 1 = 129 vertices a side and measures 16 x 32 = 512.
    EXPECT_EQ(core.GetDetail(), 8u);
    EXPECT_EQ(core.GetNumberOfVerticesPerRegion(), 129u);
    EXPECT_EQ(core.GetWorldSize(), 131072.0f);
    EXPECT_EQ(core.GetRegionSize(), 512.0f);
    EXPECT_EQ(core.GetNumVisibleChunksU(), 96u);
    EXPECT_EQ(core.GetNumVisibleChunksV(), 96u);
    EXPECT_EQ(core.GetVisibleChunkU1(), 2000u);
    EXPECT_EQ(core.GetVisibleChunkV2(), 2095u);
    EXPECT_EQ(core.GetLodBase(), 30.0f);
    EXPECT_EQ(core.GetRenderRange(), 100000u);
    EXPECT_EQ(core.GetRenderMask(0xFFu), 77u);
    EXPECT_EQ(core.GenerateObjectID(), 1u);
    EXPECT_EQ(core.GenerateObjectID(), 2u);
}

TEST_F(TerrainCore, MappingsClampToTheGrid) {
    OrvoTerrainCore& core = MakeTerrain();
    unsigned int u = 0, v = 0;
    core.MapToChunkUV(u, v, -1e9f, 1e9f);
    EXPECT_EQ(std::make_pair(u, v), std::make_pair(0u, 4095u));
    // The world's origin is the lower corner of chunk 2048; -0.5 already belongs to the chunk
    // before it, so the mapping rounds down and not towards zero.
    core.MapToChunkUV(u, v, 0.0f, -0.5f);
    EXPECT_EQ(std::make_pair(u, v), std::make_pair(2048u, 2047u));
    // Control points lie three to a chunk, so the far edge is 4096 x 3 = 12288.
    core.MapToCPUV(u, v, 65536.0f, 65536.0f);
    EXPECT_EQ(std::make_pair(u, v), std::make_pair(12288u, 12288u));
    core.MapToRegionUV(u, v, 0.0f, -65536.0f);
    EXPECT_EQ(std::make_pair(u, v), std::make_pair(128u, 0u));
    // The horizontal axes are shifted by 2048 and then scaled, (2047.5 - 2048) x 32 = -16; the
    // height is just scaled.
    OrvoVec3 p(2049.0f, 1.0f, 2047.5f);
    core.MapToWorld(p);
    EXPECT_EQ(p, OrvoVec3(32.0f, 32.0f, -16.0f));
    OrvoVec2 q(2050.0f, 2046.0f);
    core.MapToWorld(q);
    EXPECT_EQ(q.x, 64.0f);
    EXPECT_EQ(q.y, -64.0f);
}

TEST_F(TerrainCore, TheVisibleWindowIs96ChunksRoundAPositionInsideTheWorld) {
    OrvoTerrainCore& core = MakeTerrain();
    // A position's chunk less 48 gives the first one, held to 0..4000 so that 96 chunks still fit:
    // chunk 4095 would give 4047 and gets 4000, chunk 10 would give -38 and gets 0.
    const struct {
        float x;
        unsigned int first;
    } cases[] = {{0.0f, 2000}, {(4095 - 2048) * 32.0f + 1.0f, 4000}, {(10 - 2048) * 32.0f, 0}, {-1e9f, 0}};
    for (const auto& c : cases) {
        core.SetVisibleChunks(c.x, c.x);
        EXPECT_EQ(core.GetVisibleChunkU1(), c.first) << c.x;
        EXPECT_EQ(core.GetVisibleChunkU2(), c.first + 95) << c.x;
        EXPECT_EQ(core.GetVisibleChunkV1(), c.first) << c.x;
    }
    // The unsigned arguments pick the overload that takes first U, first V, last U and last V as
    // they are, with no width of 96 imposed.
    core.SetVisibleChunks(1u, 2u, 3u, 4u);
    EXPECT_EQ(core.GetVisibleChunkU1(), 1u);
    EXPECT_EQ(core.GetVisibleChunkV1(), 2u);
    EXPECT_EQ(core.GetVisibleChunkU2(), 3u);
    EXPECT_EQ(core.GetVisibleChunkV2(), 4u);
}

TEST_F(TerrainCore, RegionsArePagedInByTheTerrainsNameAndStay) {
    OrvoTerrainCore& core = MakeTerrain();
    OrvoTerrainRegionManager& regions = OrvoTerrainRegionManager::GetSingleton();
    EXPECT_TRUE(regions.Get(OrvoString("plains_000_000.rgn"), OrvoString()).IsNull());
    // GetRegion loads a region that is not there yet, while FindRegion below just looks.
    ASSERT_NE(core.GetRegion(0, 0), nullptr);
    ASSERT_NE(core.GetRegion(255, 7), nullptr);
    EXPECT_FALSE(regions.Get(OrvoString("plains_000_000.rgn"), OrvoString()).IsNull());
    EXPECT_FALSE(regions.Get(OrvoString("PLAINS_255_007.RGN"), OrvoString()).IsNull());
    EXPECT_EQ(core.FindRegion(255, 7), core.GetRegion(255, 7));
    EXPECT_EQ(core.FindRegion(12, 130), nullptr);
    EXPECT_EQ(core.FindRegion(256, 0), nullptr);
    EXPECT_EQ(core.GetRegion(-1, 0), nullptr);

    // The first update pages in the 6 x 6 regions of the window round the middle.
    Frame();
    std::set<std::pair<int, int>> loaded;
    // Counting needs FindRegion, as GetRegion would load the very regions it was asked about.
    for (int v = 0; v < 256; ++v)
        for (int u = 0; u < 256; ++u)
            if (core.FindRegion(u, v) != nullptr) loaded.insert({u, v});
    // Chunks 2000..2095 at 16 to a region span regions 125..130 on each axis; the two loaded by
    // hand lie outside them.
    EXPECT_EQ(loaded.size(), 2u + 36u);
    EXPECT_TRUE(loaded.count({125, 125}) && loaded.count({130, 130}));
    // Moving the window pages in more; nothing is let go.
    core.SetVisibleChunks(4000u, 4000u, 4095u, 4095u);
    Frame();
    EXPECT_NE(core.FindRegion(255, 255), nullptr);
    EXPECT_NE(core.FindRegion(125, 125), nullptr);
    EXPECT_EQ(core.GetRegion(128, 128)->GetColumn(), 128u);
    EXPECT_EQ(core.GetRegion(128, 128)->GetTerrain(), &core);
}

// Signed area, in cells, of a triangle list over a level's vertex numbers (col + row (f + 1)),
// and whether each cell is covered once: every triangle is half a cell here.
double Area(const OrvoTerrainIndexList& list, int f) {
    double area = 0.0;
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        // A row has f + 1 vertices, so for f = 4 vertex 6 is column 1, row 1. The triangle 6, 11,
        // 12 adds half a cell; turned the other way it would take half a cell off.
        const int o = f + 1;
        const double ax = list[i] % o, az = list[i] / o, bx = list[i + 1] % o, bz = list[i + 1] / o;
        const double cx = list[i + 2] % o, cz = list[i + 2] / o;
        // Cross product of the triangle's edges in (col, row); the lists turn clockwise there.
        area -= ((bx - ax) * (cz - az) - (bz - az) * (cx - ax)) / 2.0;
    }
    return area;
}

TEST_F(TerrainCore, LevelsShareIndexListsThatCoverEveryCellOnce) {
    OrvoTerrainCore& core = MakeTerrain();
    ASSERT_EQ(core.GetNumLodLevels(), 4u);
    // With f cells a side, f above 1, the core holds the inner (f - 2)^2 cells at six indices each
    // and an edge f - 1 cells: for f = 8, 36 x 6 = 216 and 7 x 6 = 42. Thresholds are squared
    // distances, (2 x 30 x (i + 1))^2 for the base of 30.
    const struct {
        int cells;
        size_t core, edge, stitched;
        float threshold;
    } expected[] = {{8, 216, 42, 30, 3600}, {4, 24, 18, 12, 14400}, {2, 0, 6, 3, 32400}, {1, 6, 0, 0, 57600}};
    for (unsigned int i = 0; i < 4; ++i) {
        const OrvoTerrainLodLevel& level = *core.GetLodLevel(i);
        const int f = expected[i].cells;
        EXPECT_EQ(level.m_nCells, f);
        EXPECT_EQ(level.m_nStep, 1 << i);
        EXPECT_EQ(level.m_fThreshold, expected[i].threshold);
        EXPECT_EQ(level.m_listCore.size(), expected[i].core) << i;
        EXPECT_EQ(level.m_listVertexIndex.size(), size_t((f + 1) * (f + 1)));
        EXPECT_EQ(level.m_listTileUV.back().x, 4.0f);
        EXPECT_EQ(level.m_listTileUV.back().y, 4.0f);
        EXPECT_EQ(level.m_listVertexIndex.back(), 8u * 129u + 8u) << "the chunk's last region vertex";
        double area = Area(level.m_listCore, f);
        for (int e = 0; e < 4; ++e) {
            EXPECT_EQ(level.m_listEdge[e].size(), expected[i].edge) << i << " " << e;
            EXPECT_EQ(level.m_listStitched[e].size(), expected[i].stitched) << i << " " << e;
            area += Area(level.m_listEdge[e], f);
            if (f > 1) {
                // A stitched edge must fill as much as the plain one, or swapping them would open
                // a gap or an overlap.
                EXPECT_DOUBLE_EQ(Area(level.m_listStitched[e], f), Area(level.m_listEdge[e], f)) << i << e;
            }
        }
        EXPECT_DOUBLE_EQ(area, double(f) * f) << "level " << i;
    }
    core.SetLodBase(10.0f);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(core.GetLodLevel(i)->m_fThreshold, float((20 * (i + 1)) * (20 * (i + 1))));
}

TEST_F(TerrainCore, TheFourCellLevelHasTheseLists) {
    OrvoTerrainCore& core = MakeTerrain();
    const OrvoTerrainLodLevel& level = *core.GetLodLevel(1);
    using L = OrvoTerrainIndexList;
    // The core uses the inner vertices of the 5 x 5 grid, 6 to 18, and leaves the outer ring to
    // the four edges.
    EXPECT_EQ(level.m_listCore,
              (L{6, 11, 12, 6, 12, 7, 7, 12, 13, 7, 13, 8, 11, 16, 17, 11, 17, 12, 12, 17, 18, 12, 18, 13}));
    EXPECT_EQ(level.m_listEdge[0], (L{20, 16, 15, 15, 16, 10, 10, 16, 11, 10, 11, 5, 5, 11, 6, 5, 6, 0}));
    EXPECT_EQ(level.m_listEdge[1], (L{0, 6, 1, 1, 6, 7, 1, 7, 2, 2, 7, 8, 2, 8, 3, 3, 8, 4}));
    EXPECT_EQ(level.m_listEdge[2], (L{4, 8, 9, 9, 8, 14, 14, 8, 13, 14, 13, 19, 19, 13, 18, 19, 18, 24}));
    EXPECT_EQ(level.m_listEdge[3],
              (L{24, 18, 23, 23, 18, 17, 23, 17, 22, 22, 17, 16, 22, 16, 21, 21, 16, 20}));
    // The outer side runs 0, 10, 20 and leaves out 5 and 15, so it meets a neighbour with half as
    // many cells without cracks.
    EXPECT_EQ(level.m_listStitched[0], (L{0, 10, 6, 10, 20, 16, 10, 11, 6, 10, 16, 11}));
    EXPECT_EQ(level.m_listStitched[1], (L{4, 2, 8, 2, 0, 6, 2, 7, 8, 2, 6, 7}));
    EXPECT_EQ(level.m_listStitched[2], (L{24, 14, 18, 14, 4, 8, 14, 13, 18, 14, 8, 13}));
    EXPECT_EQ(level.m_listStitched[3], (L{20, 22, 16, 22, 24, 18, 22, 17, 16, 22, 18, 17}));
    // Level 1 uses every second region vertex of the chunk.
    EXPECT_EQ(level.m_listVertexIndex[1], 2u);
    EXPECT_EQ(level.m_listVertexIndex[5], 2u * 129u);
    // Alpha indices number the chunk's finest grid, 9 points a row: vertex 6, column 1 and row 1
    // here, is column 2 and row 2 there.
    EXPECT_EQ(level.m_listAlphaIndex[6], 2u * (1 + 9));
}

TEST_F(TerrainCore, EveryChunkMapsOntoItsOwnCellOfTheAlphaTextures) {
    OrvoTerrainCore& core = MakeTerrain();
    const OrvoVec2* first = core.GetAlphaUV(0, 0);
    // A chunk has 16 of the 256 texels a side and its coordinates run from 1 to 15 within them, so
    // bilinear filtering at its border stays off the neighbour's texels. The last chunk starts at
    // 15 x 16 + 1 = 241.
    EXPECT_FLOAT_EQ(first[0].x, 1.0f / 256.0f);
    EXPECT_FLOAT_EQ(first[0].y, 1.0f / 256.0f);
    EXPECT_FLOAT_EQ(first[8 * 9 + 8].x, 15.0f / 256.0f);
    EXPECT_FLOAT_EQ(first[8 * 9 + 8].y, 15.0f / 256.0f);
    const OrvoVec2* last = core.GetAlphaUV(15, 15);
    EXPECT_FLOAT_EQ(last[0].x, 241.0f / 256.0f);
    EXPECT_FLOAT_EQ(last[8 * 9 + 8].y, 255.0f / 256.0f);
}

TEST_F(TerrainCore, OneLevelDrawsEachChunkAsTwoTriangles) {
    OrvoTerrainCore& core = MakeTerrain("flat.ter", "", 0);
    ASSERT_EQ(core.GetNumLodLevels(), 1u);
    // The single cell has corners 0 and 1 in its first row, 2 and 3 in its second; the core covers
    // it whole, which leaves the edges empty.
    EXPECT_EQ(core.GetLodLevel(0)->m_listCore, (OrvoTerrainIndexList{0, 3, 1, 0, 2, 3}));
    for (int e = 0; e < 4; ++e) EXPECT_TRUE(core.GetLodLevel(0)->m_listEdge[e].empty());
    EXPECT_EQ(core.GetNumberOfVerticesPerRegion(), 17u);
}

TEST_F(TerrainCore, ANewDetailLevelRebuildsTheRegionsAlreadyLoaded) {
    OrvoTerrainCore& core = MakeTerrain();
    // This pointer is kept across the change of detail: the region is rebuilt in place, with 16 x
    // 16 + 1 = 257 vertices a side.
    OrvoTerrainRegion* region = core.GetRegion(128, 128);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->GetVertices().size(), 129u * 129u);
    core.SetDetailLevel(4);
    EXPECT_EQ(core.GetDetail(), 16u);
    EXPECT_EQ(core.GetNumLodLevels(), 5u);
    // Left at 129 x 129 vertices the finest level would read past the array.
    EXPECT_EQ(region->GetVertices().size(), 257u * 257u);
    // Compares addresses, not values: chunks point into the core's table and must follow it when
    // the detail changes.
    EXPECT_EQ(region->GetChunkList()[255].m_pAlphaUV, core.GetAlphaUV(15, 15));
    EXPECT_EQ(core.GetVisibleChunkU1(), 2000u) << "the window stays";
}

}  // namespace
}  // namespace terraintest
