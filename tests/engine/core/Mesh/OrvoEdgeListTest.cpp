// Edge lists built from meshes: shared positions, paired edges, strips and fans, and the index
// sets that are refused.

#include "Mesh/OrvoEdgeList.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

class EdgeLists : public SceneFixture {
protected:
    // A mesh of packed positions and one submesh per index list.
    OrvoMeshPtr Make(const std::vector<float>& positions, const std::vector<std::vector<uint16_t>>& lists,
                     ORVOPRIMITIVETYPE type = ORVOPT_TRIANGLELIST) {
        OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
        OrvoMeshPtr mesh(new OrvoMesh(OrvoString("m")));
        OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
        declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        // Each vertex is three packed floats, 12 bytes, so the vertex count is a third of the
        // number of floats.
        OrvoVertexBufferPtr vb = buffers.CreateVertexBuffer(12, unsigned(positions.size() / 3),
                                                            OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        vb->Write(0, unsigned(positions.size() * 4), positions.data(), true);
        OrvoVertexBufferBinding* binding = buffers.CreateVertexBufferBinding();
        binding->Bind(0, vb);
        mesh->SetVertexDeclaration(declaration);
        mesh->SetVertexBufferBinding(binding);
        for (const std::vector<uint16_t>& list : lists) {
            OrvoIndexBufferPtr ib =
                buffers.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, unsigned(list.size()),
                                          OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
            ib->Write(0, unsigned(list.size() * 2), list.data(), true);
            OrvoSubmesh* submesh = mesh->CreateSubmesh();
            submesh->SetPrimitiveType(type);
            // The last argument skips the scan for the vertex range, so an index past the end goes
            // unnoticed until the edge data is built.
            submesh->SetIndexBuffer(ib, 0, unsigned(list.size()), false);
        }
        return mesh;
    }
    // Four corners of a unit square and a fifth vertex at (2, 0, 0) that the index lists below do
    // not use. Valid indices end at 4.
    const std::vector<float> square = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 0, 0};
};

TEST_F(EdgeLists, NeighboursCloseTheirSharedEdge) {
    // The first triangle runs along the shared edge from 1 to 2 and the second from 2 to 1. That
    // opposite direction pairs them, and six sides with one pair leave five edges.
    OrvoMeshPtr mesh = Make(square, {{0, 1, 2, 2, 1, 3}});
    const OrvoEdgeData* edges = mesh->BuildEdgeData();
    ASSERT_NE(edges, nullptr);
    EXPECT_EQ(mesh->BuildEdgeData(), edges);  // built once
    EXPECT_EQ(edges->triangles.Num(), 2);
    // Four, not five: a vertex that no triangle uses gets no entry.
    EXPECT_EQ(edges->commonVertices.Num(), 4);
    ASSERT_EQ(edges->edges.Num(), 5);
    int closed = 0;
    for (const OrvoEdgeData::Edge& edge : edges->edges) {
        if (edge.open) continue;
        ++closed;
        // A closed edge keeps the direction of the triangle that came first, from 1 to 2, with
        // that triangle in slot 0.
        EXPECT_EQ(edge.triIndex[0], 0u);
        EXPECT_EQ(edge.triIndex[1], 1u);
        EXPECT_EQ(edge.vertIndex[0], 1u);
        EXPECT_EQ(edge.vertIndex[1], 2u);
    }
    EXPECT_EQ(closed, 1);
    // (p1 - p0) x (p2 - p0) of the first triangle.
    EXPECT_EQ(edges->triangles[0].normal[2], 1.0f);
}

TEST_F(EdgeLists, SeamsShareTheirPositionAndDegenerateTrianglesAreSkipped) {
    // Vertex 4 repeats the position of vertex 1 (a texture seam); the third triangle has two
    // corners at one position.
    const std::vector<float> seam = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    // The second triangle names the shared edge 2-4 where the first has 1-2, so it can be paired
    // only by position. The third has vertices 1 and 4 at the same place and is left out.
    OrvoMeshPtr mesh = Make(seam, {{0, 1, 2, 2, 4, 3, 0, 1, 4}});
    const OrvoEdgeData* edges = mesh->BuildEdgeData();
    ASSERT_NE(edges, nullptr);
    EXPECT_EQ(edges->commonVertices.Num(), 4);
    EXPECT_EQ(edges->triangles.Num(), 2);
    int closed = 0;
    for (const OrvoEdgeData::Edge& edge : edges->edges) closed += edge.open ? 0 : 1;
    EXPECT_EQ(closed, 1);
}

TEST_F(EdgeLists, StripsAndFansOfFiveIndicesGiveThreeTriangles) {
    const std::vector<float> fan = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, -1, 1, 0};
    OrvoMeshPtr strip = Make(fan, {{0, 1, 2, 3, 4}}, ORVOPT_TRIANGLESTRIP);
    EXPECT_EQ(strip->BuildEdgeData()->triangles.Num(), 3);
    // The second strip triangle covers 1, 2, 3 and is stored starting with 2, which keeps its
    // winding the same as that of its neighbours.
    EXPECT_EQ(strip->BuildEdgeData()->triangles[1].vertIndex[0], 2u);  // odd triangles swap
    // A fan turns around its first index, (0, 1, 2), (0, 2, 3), (0, 3, 4), so every triangle
    // starts with vertex 0.
    OrvoMeshPtr fanned = Make(fan, {{0, 1, 2, 3, 4}}, ORVOPT_TRIANGLEFAN);
    ASSERT_EQ(fanned->BuildEdgeData()->triangles.Num(), 3);
    for (const OrvoEdgeData::Triangle& tri : fanned->BuildEdgeData()->triangles)
        EXPECT_EQ(tri.vertIndex[0], 0u);
    // Lines have no faces: the edge data exists but holds no triangles.
    OrvoMeshPtr lines = Make(fan, {{0, 1, 2, 3}}, ORVOPT_LINELIST);
    EXPECT_EQ(lines->BuildEdgeData()->triangles.Num(), 0);
}

TEST_F(EdgeLists, SetsThatCannotBeReadAreRefused) {
    // Two indices are too few for a strip or a fan, and index 9 lies past the five vertices of the
    // square.
    struct Case {
        std::vector<uint16_t> indices;
        ORVOPRIMITIVETYPE type;
    } cases[] = {
        {{0, 1}, ORVOPT_TRIANGLESTRIP}, {{0, 1}, ORVOPT_TRIANGLEFAN}, {{0, 1, 9}, ORVOPT_TRIANGLELIST}};
    for (const Case& c : cases) {
        // Reports are cleared for each case, so a message from the case before cannot satisfy the
        // check at the end.
        m_reports.Clear();
        OrvoMeshPtr mesh = Make(square, {c.indices}, c.type);
        const OrvoEdgeData* edges = mesh->BuildEdgeData();
        // Refused indices still give an edge data object, only an empty one. A null pointer is the
        // answer for a mesh with no geometry, as the bare mesh below shows.
        ASSERT_NE(edges, nullptr);
        EXPECT_EQ(edges->triangles.Num(), 0);
        EXPECT_EQ(edges->edges.Num(), 0);
        EXPECT_TRUE(m_reports.Contains("refused") || m_reports.Contains("fewer than three"));
    }
    // A good set beside a refused one still counts.
    OrvoMeshPtr mixed = Make(square, {{0, 1, 7}, {0, 1, 2}});
    // Index 7 is out of range and costs only its own submesh; the triangle of the second one
    // remains.
    EXPECT_EQ(mixed->BuildEdgeData()->triangles.Num(), 1);
    OrvoMeshPtr bare(new OrvoMesh(OrvoString("bare")));
    EXPECT_EQ(bare->BuildEdgeData(), nullptr);
}

}  // namespace
}  // namespace scenetest
