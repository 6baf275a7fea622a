// Clipping one terrain triangle against a cover outline in x and z, and triangulating the pieces.
// The triangle here is (0, 0), (0, 10), (10, 10) in x and z, turning as the terrain's do.

#include <gtest/gtest.h>

#include <cmath>

#include "Terrain/OrvoTerrainCoverClipper.h"

namespace {

OrvoTerrainVertex Vertex(float x, float y, float z, float nx = 0, float ny = 1, float nz = 0) {
    OrvoTerrainVertex v;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    v.normal[0] = nx;
    v.normal[1] = ny;
    v.normal[2] = nz;
    v.color = 0xFF112233u;
    return v;
}

// The output's area in x and z (triangles turn negatively, so their areas are summed negated).
float Area(const OrvoTerrainVertexList& out) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < out.size(); i += 3) {
        const OrvoTerrainVertex &a = out[i], &b = out[i + 1], &c = out[i + 2];
        area -= OrvoTerrainCoverClipper::Cross(a.position[0], a.position[2], b.position[0], b.position[2],
                                               c.position[0], c.position[2]) /
                2.0f;
    }
    return area;
}

class CoverClipper : public ::testing::Test {
protected:
    // Flat at 0, its normals up; or a slope y = z with the normals turning from up to +x.
    bool Clip(OrvoTerrainCoverClipper& clipper, bool slope = false) {
        if (slope)
            return clipper.Clip(Vertex(0, 0, 0), Vertex(0, 10, 10, 1, 0, 0), Vertex(10, 10, 10, 1, 0, 0));
        return clipper.Clip(Vertex(0, 0, 0), Vertex(0, 0, 10), Vertex(10, 0, 10));
    }
};

TEST_F(CoverClipper, ATriangleThatNoOutlineEdgeCrossesGivesNothing) {
    OrvoTerrainCoverClipper around(OrvoTerrainClipBounds{{-5, -5}, {-5, 20}, {20, 20}, {20, -5}});
    EXPECT_FALSE(Clip(around)) << "the triangle lies wholly inside: the caller takes it whole";
    EXPECT_TRUE(around.GetOutput().empty());
    OrvoTerrainCoverClipper beside(OrvoTerrainClipBounds{{20, 20}, {20, 30}, {30, 30}, {30, 20}});
    EXPECT_FALSE(Clip(beside));
    EXPECT_TRUE(beside.GetOutput().empty());
    OrvoTerrainCoverClipper line(OrvoTerrainClipBounds{{1, 5}, {2, 6}});
    EXPECT_FALSE(Clip(line)) << "no polygon";
}

TEST_F(CoverClipper, AnEdgeCuttingOffACornerLeavesThatCornerBetweenTheTwoCrossings) {
    // The outline's edge x + z = 4 crosses the triangle's sides at (0, 4) and (2, 2).
    const OrvoTerrainClipBounds outline{{-10, -10}, {-10, 14}, {14, -10}};
    OrvoTerrainCoverClipper clipper(outline);
    ASSERT_TRUE(clipper.Clip(Vertex(0, 0, 0), Vertex(0, 10, 10, 1, 0, 0), Vertex(10, 10, 10)));
    const OrvoTerrainVertexList& out = clipper.GetOutput();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_NEAR(Area(out), 4.0f, 1e-4f);
    bool corner = false, side = false;
    for (const OrvoTerrainVertex& v : out) {
        if (v.position[0] == 0 && v.position[2] == 0) corner = true;
        if (std::fabs(v.position[0]) < 1e-5f && std::fabs(v.position[2] - 4) < 1e-5f) {
            side = true;
            // 0.4 of the way from V0 to V1: the position and the normal that far along.
            EXPECT_NEAR(v.position[1], 4.0f, 1e-5f);
            EXPECT_NEAR(v.normal[0], 0.4f, 1e-5f);
            EXPECT_NEAR(v.normal[1], 0.6f, 1e-5f);
            EXPECT_EQ(v.color, 0xFFFFFFFFu);
        }
    }
    EXPECT_TRUE(corner);
    EXPECT_TRUE(side);
    // The same outline turning the other way round gives the same piece.
    OrvoTerrainCoverClipper reversed(OrvoTerrainClipBounds{{-10, -10}, {14, -10}, {-10, 14}});
    ASSERT_TRUE(reversed.Clip(Vertex(0, 0, 0), Vertex(0, 10, 10, 1, 0, 0), Vertex(10, 10, 10)));
    EXPECT_NEAR(Area(reversed.GetOutput()), 4.0f, 1e-4f);
}

TEST_F(CoverClipper, AnOutlineDippingInThroughOneEdgeKeepsItsPointsOnTheTrianglesPlane) {
    // x 4..6, z 8..12: in through the edge z = 10 and out through it again.
    OrvoTerrainCoverClipper clipper(OrvoTerrainClipBounds{{4, 8}, {4, 12}, {6, 12}, {6, 8}});
    ASSERT_TRUE(Clip(clipper, true));
    const OrvoTerrainVertexList& out = clipper.GetOutput();
    EXPECT_EQ(out.size(), 6u);
    EXPECT_NEAR(Area(out), 4.0f, 1e-4f);
    for (const OrvoTerrainVertex& v : out) {
        EXPECT_LE(v.position[2], 10.0f + 1e-5f);
        // On the slope y = z, not on the ground below it.
        EXPECT_NEAR(v.position[1], v.position[2], 1e-4f) << v.position[0] << " " << v.position[2];
    }
}

TEST_F(CoverClipper, AnOutlinePointOnAnEdgeCrossesIt) {
    // A diamond with two of its corners on the edge x = 0.
    OrvoTerrainCoverClipper clipper(OrvoTerrainClipBounds{{0, 5}, {-2, 7}, {0, 9}, {2, 7}});
    ASSERT_TRUE(Clip(clipper));
    EXPECT_NEAR(Area(clipper.GetOutput()), 4.0f, 1e-4f) << "the diamond's half inside";
    for (const OrvoTerrainVertex& v : clipper.GetOutput()) EXPECT_GE(v.position[0], -1e-5f);
}

TEST_F(CoverClipper, AnOutlineInsideTheTriangleIsWhatItCovers) {
    OrvoTerrainCoverClipper clipper(OrvoTerrainClipBounds{{1, 5}, {1, 6}, {2, 6}, {2, 5}});
    ASSERT_TRUE(Clip(clipper, true));
    EXPECT_NEAR(Area(clipper.GetOutput()), 1.0f, 1e-4f);
    for (const OrvoTerrainVertex& v : clipper.GetOutput()) EXPECT_NEAR(v.position[1], v.position[2], 1e-4f);
}

TEST_F(CoverClipper, PolygonsAreSplitIntoTrianglesOfTheSameArea) {
    OrvoTerrainCoverClipper clipper(OrvoTerrainClipBounds{});
    const OrvoTerrainVertexList quad{Vertex(0, 0, 0), Vertex(0, 0, 2), Vertex(3, 0, 2), Vertex(3, 0, 0)};
    clipper.Triangulate(quad);
    const OrvoTerrainVertexList& out = clipper.GetOutput();
    ASSERT_EQ(out.size(), 6u);
    const int expected[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(out[i].position[0], quad[expected[i]].position[0]) << i;
        EXPECT_EQ(out[i].position[2], quad[expected[i]].position[2]) << i;
    }
    // An L of three unit squares, concave at (1, 1).
    OrvoTerrainCoverClipper other(OrvoTerrainClipBounds{});
    other.Triangulate(OrvoTerrainVertexList{Vertex(0, 0, 0), Vertex(0, 0, 2), Vertex(1, 0, 2),
                                            Vertex(1, 0, 1), Vertex(2, 0, 1), Vertex(2, 0, 0)});
    EXPECT_EQ(other.GetOutput().size(), 12u);
    EXPECT_NEAR(Area(other.GetOutput()), 3.0f, 1e-5f);
}

}  // namespace
