// A terrain region: its flat start, the Bezier patches and their tessellation, links to its
// neighbours, objects and liquids, and its texture layers with painting.

#include <gtest/gtest.h>

#include <vector>

#include "Terrain/OrvoTerrainObject.h"
#include "Terrain/OrvoTerrainVegetation.h"
#include "engine/core/Terrain/TerrainFixture.h"

namespace terraintest {
namespace {

// The tests work on region (128, 128), whose first chunk is world chunk (2048, 2048) and whose
// corner is the world's origin. Chunk numbers passed to `region` run from 0 to 15, while those
// passed to `core` count over the whole world.
class TerrainRegion : public TerrainFixture {
protected:
    void SetUp() override {
        TerrainFixture::SetUp();
        core = &MakeTerrain();
        region = core->GetRegion(128, 128);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null region.
        ASSERT_NE(region, nullptr);
    }
    // Chunks are stored row by row, 16 to a row. The arguments are not checked, so both must stay
    // below 16.
    OrvoTerrainChunk& Chunk(unsigned int c, unsigned int r) { return region->GetChunkList()[c + 16 * r]; }
    // The alpha of inner texel (x, y) of chunk (c, r) in alpha map k, or of any texel of its block.
    unsigned int Alpha(unsigned int k, unsigned int x, unsigned int y) {
        // x and y count over the whole 256 by 256 map, not within a chunk. Chunk (c, r) owns the
        // 16 by 16 block at (16c, 16r), a ring of one texel around 14 by 14 inner ones, so inner
        // texel 5 of chunk column 1 is at x = 16 + 1 + 5 = 22.
        OrvoSharedPtr<OrvoPixelBuffer> buffer = region->GetAlphaTexture(k)->GetBuffer(0, 0);
        const OrvoPixelBox& box =
            buffer->Lock(OrvoBox<unsigned int>(0, 0, 0, 256, 256, 1), OrvoBuffer::LOCK_READ_ONLY);
        // The row pitch is in bytes and a texel takes 4, hence the division. The texel is copied
        // out before Unlock because the mapped memory may be used only while the lock is held.
        const uint32_t texel = static_cast<const uint32_t*>(box.m_pData)[x + box.m_nRowPitch / 4 * y];
        buffer->Unlock();
        return texel >> 24;
    }
    OrvoTerrainMaterialDescription Material(const OrvoTexturePtr& texture) {
        OrvoTerrainMaterialDescription material;
        material.m_pTexture = texture;
        return material;
    }
    std::vector<unsigned char> Brush(unsigned int width, unsigned int height, unsigned char weight) {
        return std::vector<unsigned char>(size_t(width) * height, weight);
    }

    // Both pointers are borrowed and set anew by SetUp for each test; nothing here deletes them.
    OrvoTerrainCore* core = nullptr;
    OrvoTerrainRegion* region = nullptr;
    SolidLoader m_RedLoader{kRed}, m_BlueLoader{kBlue};
};

TEST_F(TerrainRegion, ANewRegionIsFlatWithOneTileSet) {
    EXPECT_EQ(region->GetCPList().size(), 2401u);
    for (float h : region->GetCPList()) ASSERT_EQ(h, 0.0f);
    for (const OrvoTerrainVertex& v : region->GetVertices()) {
        ASSERT_EQ(v.position[1], 0.0f);
        // Normalised by the fast reciprocal square root.
        ASSERT_EQ(v.normal[0], 0.0f);
        ASSERT_NEAR(v.normal[1], 1.0f, 1e-3f);
        ASSERT_EQ(v.color, 0xFFFFFFFFu);
    }
    ASSERT_EQ(region->GetTileSets().size(), 1u);
    EXPECT_EQ(region->GetTileSets()[0]->m_listTiles[0].m_pTexture.Get(), ground.Get());
    for (const OrvoTerrainChunk& c : region->GetChunkList()) {
        ASSERT_EQ(c.m_pTileSet, region->GetTileSets()[0]);
        ASSERT_EQ(c.m_Bounds.GetMin().y, 0.0f);
        ASSERT_EQ(c.m_Bounds.GetMax().y, 0.0f);
    }
    // Region (128, 128) starts at the world's middle.
    EXPECT_EQ(Chunk(0, 0).m_Bounds.GetMin(), OrvoVec3(0, 0, 0));
    // 16 chunks of 32 world units make a region 512 wide. The centre of chunk (3, 2) follows from
    // the same size: 3.5 * 32 = 112 and 2.5 * 32 = 80.
    EXPECT_EQ(Chunk(15, 15).m_Bounds.GetMax(), OrvoVec3(512, 0, 512));
    EXPECT_EQ(Chunk(3, 2).m_vCenter, OrvoVec3(112, 0, 80));
}

TEST_F(TerrainRegion, ChunksLinkAcrossTheBordersOfLoadedRegions) {
    EXPECT_EQ(Chunk(0, 5).m_pNeighbor[ORVOTERRAIN_WEST], nullptr) << "region 127 is not loaded";
    OrvoTerrainRegion* west = core->GetRegion(127, 128);
    // Loading the western region fills in the links on both sides, so the chunk that had no
    // neighbour a moment ago now has one. Its partner is the last chunk of the same row, 15 + 16 *
    // 5.
    EXPECT_EQ(Chunk(0, 5).m_pNeighbor[ORVOTERRAIN_WEST], &west->GetChunkList()[15 + 16 * 5]);
    EXPECT_EQ(west->GetChunkList()[15 + 16 * 5].m_pNeighbor[ORVOTERRAIN_EAST], &Chunk(0, 5));
    EXPECT_EQ(Chunk(4, 5).m_pNeighbor[ORVOTERRAIN_NORTH], &Chunk(4, 4));
    EXPECT_EQ(Chunk(4, 5).m_pNeighbor[ORVOTERRAIN_SOUTH], &Chunk(4, 6));
    // Region (0, 255) lies in the world's west and south edges, so chunk 0 has nothing to its west
    // and chunk 255, the last of the bottom row, nothing to its south.
    OrvoTerrainRegion* corner = core->GetRegion(0, 255);
    EXPECT_EQ(corner->GetChunkList()[0].m_pNeighbor[ORVOTERRAIN_WEST], nullptr);
    EXPECT_EQ(corner->GetChunkList()[255].m_pNeighbor[ORVOTERRAIN_SOUTH], nullptr);
}

TEST_F(TerrainRegion, PatchesAreEvaluatedOnTheirOwnSideOfEachBorder) {
    // Chunk column 2 gets a ramp in x: its control columns 6..9 rise 0, 1, 2, 3.
    for (unsigned int j = 0; j < 49; ++j)
        for (unsigned int i = 0; i < 49; ++i)
            region->GetCPList()[i + 49 * j] = i <= 6 ? 0.0f : (i >= 9 ? 3.0f : float(i - 6));
    // A height the ramp cannot give, so a call that leaves `h` unset fails the next check.
    float h = -1.0f;
    region->ComputeVertex(h, 3.0f, 5.0f);
    EXPECT_FLOAT_EQ(h, 3.0f) << "x = 3 is chunk 2 at t = 1";
    region->ComputeVertex(h, 2.5f, 5.0f);
    EXPECT_FLOAT_EQ(h, 1.5f);
    region->ComputeVertex(h, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(h, 0.0f);
    region->ComputeVertex(h, 16.0f, 16.0f);
    EXPECT_FLOAT_EQ(h, 3.0f) << "x = 16 is chunk 15 at t = 1";
    // This overload takes world chunk units: 2050.25 is chunk 2 of the region at t = 0.25, and 3 *
    // 0.25 = 0.75.
    EXPECT_FLOAT_EQ(region->ComputeVertex(128 * 16 + 2.25f, 128 * 16 + 1.0f), 0.75f);
    OrvoVec3 n;
    region->ComputeNormal(n, 2.5f, 5.0f);
    // The ground rises 3 for each unit of x and not at all in z, so the normal is (-3, 1, 0)
    // divided by its length, the square root of 10.
    EXPECT_NEAR(n.x, -3.0f / std::sqrt(10.0f), 1e-5f);
    EXPECT_NEAR(n.y, 1.0f / std::sqrt(10.0f), 1e-5f);
    OrvoVec3 p;
    // The vector form answers in world units from the world's middle: 2.5 * 32 = 80, height 1.5 *
    // 32 = 48, and 1 * 32 = 32.
    region->ComputeVertex(p, 128 * 16 + 2.5f, 128 * 16 + 1.0f);
    EXPECT_EQ(p, OrvoVec3(80.0f, 48.0f, 32.0f));

    // The tessellation: vertex heights in world units, normals from the subdivided grid.
    region->Subdivide(0, 15, 0, 15);
    region->Update(0, 15, 0, 15);
    const unsigned int n129 = 129;
    // 8 steps per chunk give 16 * 8 + 1 = 129 vertices per row. Column 20 is the middle of chunk 2
    // and row 40 is z = 5, the point evaluated above.
    const OrvoTerrainVertex& mid = region->GetVertices()[(2 * 8 + 4) + n129 * 40];
    EXPECT_FLOAT_EQ(mid.position[1], 1.5f * 32.0f);
    EXPECT_NEAR(mid.normal[0], -3.0f / std::sqrt(10.0f), 1e-3f);
    EXPECT_NEAR(mid.normal[1], 1.0f / std::sqrt(10.0f), 1e-3f);
    EXPECT_FLOAT_EQ(Chunk(2, 4).m_fMinHeight, 0.0f);
    EXPECT_FLOAT_EQ(Chunk(2, 4).m_fMaxHeight, 96.0f);
    EXPECT_FLOAT_EQ(Chunk(2, 4).m_vCenter.y, 48.0f);
    // Chunk 3 lies wholly on the plateau behind the ramp, so even its lowest point is at 3 * 32 =
    // 96.
    EXPECT_FLOAT_EQ(core->GetChunkMin(2048 + 3, 2048), 96.0f);
}

TEST_F(TerrainRegion, AChunkOfEqualControlPointsIsLevel) {
    for (float& h : region->GetCPList()) h = 0.25f;
    region->Subdivide(0, 15, 0, 15);
    for (const OrvoTerrainVertex& v : region->GetVertices()) {
        ASSERT_FLOAT_EQ(v.position[1], 8.0f);
        ASSERT_NEAR(v.normal[1], 1.0f, 1e-3f);
    }
}

TEST_F(TerrainRegion, ALiquidRaisesTheBoundsOrGoesWhenItLiesBelowTheGround) {
    OrvoShaderPtr water = Unlit("water");
    for (float& h : region->GetCPList()) h = 0.25f;  // ground at 8 world units
    region->Subdivide(0, 15, 0, 15);
    region->Update(0, 15, 0, 15);
    // The ground is at 8, so a surface at 20 becomes the top of the chunk's bounds.
    region->SetChunkLiquid(1, 1, water, 20.0f);
    region->SetChunkLiquid(2, 1, water, 20.0f);
    ASSERT_NE(Chunk(1, 1).m_pLiquid, nullptr);
    EXPECT_EQ(Chunk(1, 1).m_pLiquid, Chunk(2, 1).m_pLiquid) << "one record per shader";
    EXPECT_EQ(Chunk(1, 1).m_Bounds.GetMax().y, 20.0f);
    EXPECT_EQ(region->GetLiquidList().size(), 1u);
    // A null shader takes the liquid off this chunk alone; the record stays in the list because
    // chunk (1, 1) still uses it.
    region->SetChunkLiquid(2, 1, OrvoShaderPtr(), 0.0f);
    EXPECT_EQ(Chunk(2, 1).m_pLiquid, nullptr);
    EXPECT_EQ(region->GetLiquidList().size(), 1u);
    region->SetChunkLiquid(3, 1, water, 2.0f);
    EXPECT_EQ(Chunk(3, 1).m_pLiquid, nullptr) << "below the lowest vertex";
    // World chunk 2053 is chunk 5 of this region. A different height, 30 against 20, does not make
    // a second record: records are told apart by shader.
    core->SetChunkLiquid(2048 + 5, 2048 + 5, water, 30.0f);
    EXPECT_EQ(Chunk(5, 5).m_pLiquid, Chunk(1, 1).m_pLiquid);
    EXPECT_TRUE(water->IsUpdate());
}

TEST_F(TerrainRegion, ObjectsHoldOneReferencePerRegionAndGoWithTheLast) {
    OrvoShaderPtr leaves = Unlit("leaves");
    OrvoTerrainVegetation* plant = new OrvoTerrainVegetation(core, 0);
    plant->Create(OrvoVec2(2048.5f, 2048.5f), 0.0f, 0.5f, leaves);
    // The range covers four chunks, columns 0 and 1 by rows 0 and 1, yet the region takes just one
    // reference for them all.
    region->AddObject(0, 1, 0, 1, plant);
    EXPECT_EQ(plant->GetRefCount(), 1);
    EXPECT_EQ(Chunk(1, 1).m_setObjects.count(plant), 1u);
    EXPECT_EQ(Chunk(2, 1).m_setObjects.count(plant), 0u);
    // The test's own reference. Without it, RemoveObject would give up the last one and the plant
    // would be gone before the checks that follow.
    plant->AddRef();
    region->RemoveObject(0, 1, 0, 1, plant);
    EXPECT_EQ(plant->GetRefCount(), 1) << "the count is as it was";
    EXPECT_TRUE(Chunk(1, 1).m_setObjects.empty());
    EXPECT_TRUE(region->GetObjectList().empty());

    region->AddObject(0, 0, 0, 0, plant);
    // Without a chunk range, RemoveObject only takes the plant off the region's list: the chunk
    // sets and the reference count stay as they were. The call with a range further down is still
    // needed to clear the chunk and give the region's reference back before the test releases its
    // own.
    region->RemoveObject(plant);
    EXPECT_TRUE(region->GetObjectList().empty());
    EXPECT_EQ(Chunk(0, 0).m_setObjects.count(plant), 1u) << "the chunks keep it";
    EXPECT_EQ(plant->GetRefCount(), 2);
    region->RemoveObject(plant);
    EXPECT_TRUE(m_reports.Contains("Remove vegetation error: Vegetation can not be found in region."));
    region->RemoveObject(0, 0, 0, 0, plant);
    plant->Release();  // the last reference: the plant goes
}

TEST_F(TerrainRegion, PaintingTheGroundTextureChangesNothing) {
    // 16 chunks of 14 inner texels make 224 per side, so this brush covers the whole region at
    // full weight.
    const std::vector<unsigned char> weights = Brush(224, 224, 255);
    region->SpreadTile(Material(ground), 0, 0, 223, 223, weights.data());
    EXPECT_EQ(region->GetTileSets().size(), 1u);
    EXPECT_TRUE(region->GetAlphaList().empty());
}

TEST_F(TerrainRegion, AFullyCoveringLayerHidesEverythingBelowIt) {
    OrvoTexturePtr red = Texture("red.tex", &m_RedLoader);
    const std::vector<unsigned char> weights = Brush(14, 14, 255);
    // Texels 0 to 13 are the inner texels of chunk 0. At weight 255 nothing below the red can
    // show, so the ground tile is dropped and red becomes the only tile.
    region->SpreadTile(Material(red), 0, 0, 13, 13, weights.data());
    OrvoTerrainTileSet* set = Chunk(0, 0).m_pTileSet;
    ASSERT_EQ(set->GetNumTiles(), 1u);
    EXPECT_EQ(set->m_listTiles[0].m_pTexture.Get(), red.Get());
    EXPECT_EQ(Chunk(1, 0).m_pTileSet, region->GetTileSets()[0]) << "the brush reached only chunk 0";
    EXPECT_EQ(region->GetTileSets().size(), 3u) << "ground, ground + red, red";
}

TEST_F(TerrainRegion, PaintingTwiceAddsUpAndTheRingFollowsTheInnerTexels) {
    OrvoTexturePtr red = Texture("red.tex", &m_RedLoader);
    const std::vector<unsigned char> weights = Brush(14, 14, 100);
    region->SpreadTile(Material(red), 14, 0, 27, 13, weights.data());
    OrvoTerrainTileSet* once = Chunk(1, 0).m_pTileSet;
    ASSERT_EQ(once->GetNumTiles(), 2u);
    EXPECT_EQ(Alpha(0, 16 + 1 + 5, 1 + 5), 100u);
    // Weights add to the alpha already there: 100, 200, then 300 held at 255. While the stack of
    // tiles stays the same, so does the chunk's tile set; only the third pass, which covers
    // everything, changes it.
    region->SpreadTile(Material(red), 14, 0, 27, 13, weights.data());
    EXPECT_EQ(Chunk(1, 0).m_pTileSet, once);
    EXPECT_EQ(Alpha(0, 16 + 1 + 5, 1 + 5), 200u);
    region->SpreadTile(Material(red), 14, 0, 27, 13, weights.data());
    EXPECT_EQ(Alpha(0, 16 + 1 + 5, 1 + 5), 255u) << "saturated: the layer now covers all";
    EXPECT_EQ(Chunk(1, 0).m_pTileSet->GetNumTiles(), 1u);

    OrvoTexturePtr blue = Texture("blue.tex", &m_BlueLoader);
    // 196 different values, 0 to 195, all fit a byte. With each inner texel unique, a ring texel
    // copied from the wrong neighbour is noticed.
    std::vector<unsigned char> ramp(14 * 14);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<unsigned char>(i);
    region->SpreadTile(Material(blue), 28, 14, 41, 27, ramp.data());
    ASSERT_EQ(Chunk(2, 1).m_pTileSet->GetNumTiles(), 2u);
    for (unsigned int i = 0; i < 16; ++i) {
        // The ring repeats the nearest inner texel, and inner positions run from 1 to 14. So i = 0
        // is held to 1 and i = 15 to 14, which makes a corner such as (32, 16) equal to the inner
        // texel (33, 17).
        const unsigned int x = 32 + i, y = 16 + i, inner = std::min(14u, std::max(1u, i));
        EXPECT_EQ(Alpha(0, x, 16), Alpha(0, 32 + inner, 17)) << "top ring " << i;
        EXPECT_EQ(Alpha(0, 32, y), Alpha(0, 33, 16 + inner)) << "left ring " << i;
        EXPECT_EQ(Alpha(0, 47, y), Alpha(0, 46, 16 + inner)) << "right ring " << i;
    }
}

TEST_F(TerrainRegion, ABrushIsClippedToEachChunkItTouches) {
    OrvoTexturePtr red = Texture("red.tex", &m_RedLoader);
    // 26 weights per row, from x = -5 to x = 20: weight (x + 5) on row 0, 200 + x on row 1.
    std::vector<unsigned char> weights(26 * 2);
    // Here `x` is the weight column, not the texel. The brush starts at texel -5, so texel t reads
    // column t + 5: weight t + 6 in the first row and t + 105 in the second. Texel 13 in the
    // second row therefore gets 118, and texel 20, the last one, gets 26 in the first.
    for (int x = 0; x < 26; ++x) {
        weights[x] = static_cast<unsigned char>(x + 1);
        weights[26 + x] = static_cast<unsigned char>(100 + x);
    }
    region->SpreadTile(Material(red), -5, 0, 20, 1, weights.data());
    ASSERT_EQ(Chunk(0, 0).m_pTileSet->GetNumTiles(), 2u);
    ASSERT_EQ(Chunk(1, 0).m_pTileSet->GetNumTiles(), 2u);
    EXPECT_EQ(Alpha(0, 1 + 0, 1), 6u) << "chunk 0 starts at weight column 5";
    EXPECT_EQ(Alpha(0, 1 + 13, 2), 118u);
    EXPECT_EQ(Alpha(0, 16 + 1 + 6, 1), 26u) << "chunk 1 ends at its inner texel 6";
    // Inner texel 7 of chunk 1 is texel 21, one past the brush, and stays at 0.
    EXPECT_EQ(Alpha(0, 16 + 1 + 7, 1), 0u);
    EXPECT_EQ(Chunk(2, 0).m_pTileSet, region->GetTileSets()[0]);
}

TEST_F(TerrainRegion, TheSamePaintingGivesTheSameStackAndAPrunedLayerComesBackOnTop) {
    OrvoTexturePtr red = Texture("red.tex", &m_RedLoader);
    OrvoTexturePtr blue = Texture("blue.tex", &m_BlueLoader);
    const std::vector<unsigned char> half = Brush(14, 14, 128), full = Brush(14, 14, 255);
    // Chunks 4 and 5 get the same layers in the same order, so they must end up sharing one tile
    // set and one shader, with a pass for each of the three tiles.
    for (unsigned int c = 4; c <= 5; ++c) {
        region->SpreadTile(Material(red), 14 * c, 0, 14 * c + 13, 13, half.data());
        region->SpreadTile(Material(blue), 14 * c, 0, 14 * c + 13, 13, half.data());
    }
    ASSERT_EQ(Chunk(4, 0).m_pTileSet->GetNumTiles(), 3u);
    EXPECT_EQ(Chunk(4, 0).m_pTileSet, Chunk(5, 0).m_pTileSet);
    EXPECT_EQ(Chunk(4, 0).m_pTileSet->GetShader().Get(), Chunk(5, 0).m_pTileSet->GetShader().Get());
    EXPECT_EQ(region->GetTileSet(Chunk(4, 0).m_pTileSet->GetShader()), Chunk(4, 0).m_pTileSet);
    EXPECT_EQ(Chunk(4, 0).m_pTileSet->GetShader()->GetTechnique(0)->GetNumPasses(), 3u);

    // Blue over everything removes red and ground; red painted again goes on top.
    region->SpreadTile(Material(blue), 56, 0, 69, 13, full.data());
    ASSERT_EQ(Chunk(4, 0).m_pTileSet->GetNumTiles(), 1u);
    // Red lost its place when blue covered it, so it comes back above blue as a new layer. Its
    // alpha also starts afresh: had the earlier 128 survived, the sum would be held at 255, not
    // 128 as checked below.
    region->SpreadTile(Material(red), 56, 0, 69, 13, half.data());
    const OrvoTerrainTileSet* set = Chunk(4, 0).m_pTileSet;
    ASSERT_EQ(set->GetNumTiles(), 2u);
    EXPECT_EQ(set->m_listTiles[0].m_pTexture.Get(), blue.Get());
    EXPECT_EQ(set->m_listTiles[1].m_pTexture.Get(), red.Get());
    EXPECT_EQ(Alpha(0, 64 + 1, 1), 128u);
}

TEST_F(TerrainRegion, ALayerTransformTurnsScalesAndMirrorsItsStage) {
    OrvoTexturePtr red = Texture("red.tex", &m_RedLoader);
    OrvoTerrainMaterialDescription material = Material(red);
    material.m_nRotation = 90;
    material.m_nScale = 50;
    material.m_nMirrorV = 1;
    const std::vector<unsigned char> half = Brush(14, 14, 128);
    region->SpreadTile(material, 0, 0, 13, 13, half.data());
    // Pass 0 draws the ground and pass 1 the red layer. In pass 1, stage 0 is the tile's texture
    // with the transform and stage 1 the alpha map, which reads the second set of texture
    // coordinates.
    OrvoPass* pass = Chunk(0, 0).m_pTileSet->GetShader()->GetTechnique(0)->GetPass(1);
    ASSERT_EQ(pass->GetNumTextureStages(), 2u);
    EXPECT_FLOAT_EQ(pass->GetTextureStage(0)->GetTextureRotation(), 90.0f * OrvoMath::M_DEG2RAD);
    // The scale is a percentage, 50 giving 0.5, and mirroring in V shows as a negative y scale.
    // The rotation is given in degrees and stored in radians.
    EXPECT_FLOAT_EQ(pass->GetTextureStage(0)->GetTextureScaling().x, 0.5f);
    EXPECT_FLOAT_EQ(pass->GetTextureStage(0)->GetTextureScaling().y, -0.5f);
    EXPECT_EQ(pass->GetTextureStage(1)->GetTextureCoordIndex(), 1u);
    EXPECT_EQ(pass->GetTextureStage(1)->GetTexture().Get(), region->GetAlphaTexture(0).Get());
}

TEST_F(TerrainRegion, ControlPointsOnBordersLiveInEveryRegionThatHasThem) {
    // Regions are 48 control points apart but hold 49, so point 48 is both the last column of
    // region 0 and the first of region 1. SetCP has to write every copy, or the two regions would
    // no longer meet at the border.
    core->SetCP(48, 0, 1.0f);
    core->SetCP(49, 0, 2.0f);
    EXPECT_EQ(core->GetCP(48, 0), 1.0f);
    EXPECT_EQ(core->GetCP(49, 0), 2.0f);
    EXPECT_EQ(core->GetRegion(0, 0)->GetCPList()[48], 1.0f);
    EXPECT_EQ(core->GetRegion(1, 0)->GetCPList()[0], 1.0f);
    EXPECT_EQ(core->GetRegion(1, 0)->GetCPList()[1], 2.0f);
    // A corner point is shared by four regions, and each keeps its own copy.
    core->SetCP(48, 48, 5.0f);
    EXPECT_EQ(core->GetRegion(0, 0)->GetCPList()[48 * 49 + 48], 5.0f);
    EXPECT_EQ(core->GetRegion(1, 0)->GetCPList()[48 * 49], 5.0f);
    EXPECT_EQ(core->GetRegion(0, 1)->GetCPList()[48], 5.0f);
    EXPECT_EQ(core->GetRegion(1, 1)->GetCPList()[0], 5.0f);
    // Each third control point is a chunk corner, so (3, 6) is the corner of world chunk (1, 2),
    // measured from the middle at chunk 2048.
    const OrvoVec3 p = core->ComputeCPVertex(3, 6);
    EXPECT_EQ(p, OrvoVec3((1 - 2048) * 32.0f, 0.0f, (2 - 2048) * 32.0f));
    // 256 regions * 48 = 12288 is the last valid index, the far border of the last region. One
    // step further reads as 0 and is not an error.
    core->SetCP(12288, 12288, 7.0f);
    EXPECT_EQ(core->GetCP(12288, 12288), 7.0f);
    EXPECT_EQ(core->GetCP(12289, 0), 0.0f) << "outside the grid";
}

}  // namespace
}  // namespace terraintest
