/*
 * Checks the conversion of vertex and index buffers into a flat array of collision triangles. The
 * fixture builds one small vertex buffer with its declaration and binding, and helpers wrap index
 * lists and submeshes around them. The tests then pass these sources to the converter, inspect the
 * count and the triangles, and hand the array back to be freed.
 */
#include <cstdint>

#include "Physics/OrvoGenerateMeshData.h"
#include "PhysicsFixture.h"

using namespace phytest;

namespace {

class MeshConversion : public PhysicsTest {
protected:
    // Four vertices of 24 bytes: position, then a normal the conversion must skip.
    void SetUp() override {
        PhysicsTest::SetUp();
        const float data[4][6] = {
            {0, 0, 0, 9, 9, 9}, {0, 0, 2, 9, 9, 9}, {2, 0, 0, 9, 9, 9}, {2, 0, 2, 9, 9, 9}};
        m_vb = OrvoVertexBufferPtr(new OrvoSoftwareVertexBuffer(24, 4, OrvoBuffer::USAGE_STATIC));
        m_vb->Write(0, sizeof(data), data, true);
        m_decl.AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        // The normal starts at byte 12, after three floats. Its 9s match no position, so a wrong
        // offset or stride would show up in the converted vertices.
        m_decl.AddElement(0, 12, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 0);
        m_binding.Bind(0, m_vb);
    }
    OrvoIndexBufferPtr Indices16(const std::vector<uint16_t>& idx) {
        OrvoIndexBufferPtr ib(new OrvoSoftwareIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, unsigned(idx.size()),
                                                          OrvoBuffer::USAGE_STATIC));
        // The buffer is sized in indices but written in bytes, hence two per index.
        ib->Write(0, unsigned(idx.size() * 2), idx.data(), true);
        return ib;
    }
    // The source points at the fixture's declaration and binding, so it must not outlive the test.
    OrvoColMeshSource Mesh(std::vector<OrvoColSubmeshSource> subs) {
        OrvoColMeshSource m;
        m.declaration = &m_decl;
        m.binding = &m_binding;
        m.submeshes.assign(subs.begin(), subs.end());
        return m;
    }
    OrvoVertexBufferPtr m_vb;
    OrvoVertexDeclaration m_decl;
    OrvoVertexBufferBinding m_binding;
};

TEST_F(MeshConversion, TrianglesInMeshSubmeshAndIndexOrder) {
    OrvoIndexBufferPtr ib = Indices16({0, 1, 2, 2, 1, 3, 0, 2, 1});
    OrvoTriColData* out = nullptr;
    // A submesh from index 6 with 3 indices, then the whole buffer (count 0).
    const int n = ConvertOrvoMeshSources2ColData({Mesh({{ib, 6, 3}, {ib, 0, 0}})}, &out);
    // One triangle from the first submesh plus nine indices / 3 from the second.
    ASSERT_EQ(n, 4);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out[0].id, 2);                          // counts from the start of the buffer
    // Triangle (0, 2, 1) has edges (2,0,0) and (0,0,2), whose cross product is (0,-4,0).
    EXPECT_VEC_NEAR(out[0].normal, 0, -1, 0, 1e-6f);  // clockwise seen from above
    EXPECT_EQ(out[1].id, 0);
    EXPECT_EQ(out[2].id, 1);
    EXPECT_VEC_NEAR(out[1].normal, 0, 1, 0, 1e-6f);
    EXPECT_VEC_NEAR(out[2].vert[2], 2, 0, 2, 0);
    EXPECT_EQ(out[2].vindex[0], 2);
    EXPECT_EQ(out[2].vindex[2], 3);
    EXPECT_EQ(out[2].attr[0], 0u);
    EXPECT_EQ(out[2].userdata, nullptr);
    FreeTriColData(out);
}

TEST_F(MeshConversion, FaultySubmeshesAreReportedAndLeftOut) {
    OrvoIndexBufferPtr wide(
        new OrvoSoftwareIndexBuffer(OrvoIndexBuffer::FMT_INDEX32, 3, OrvoBuffer::USAGE_STATIC));
    OrvoIndexBufferPtr ib = Indices16({0, 1, 2, 0, 1, 7, 0, 2});  // index 7 names no vertex; 8 indices
    OrvoTriColData* out = nullptr;
    // The second submesh would end at index 12 of 8. The third yields 8 / 3 = 2 triangles, and its
    // two spare indices are ignored.
    const int n = ConvertOrvoMeshSources2ColData({Mesh({{wide, 0, 3}, {ib, 6, 6}, {ib, 0, 0}})}, &out);
    EXPECT_TRUE(Reported("Only Support 16 bit now!"));
    EXPECT_TRUE(Reported("IndexBuffer Overflow!"));
    // The whole buffer: two complete triangles, one of them naming a missing vertex.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(out[0].id, 0);
    FreeTriColData(out);
}

TEST_F(MeshConversion, NothingToConvert) {
    // Starts as a non-null pointer so that the null check proves the call itself clears it.
    OrvoTriColData* out = reinterpret_cast<OrvoTriColData*>(&m_decl);
    EXPECT_EQ(ConvertOrvoMeshSources2ColData({}, &out), 0);
    EXPECT_EQ(out, nullptr);
    OrvoVertexDeclaration noPosition;
    OrvoColMeshSource m = Mesh({{Indices16({0, 1, 2}), 0, 0}});
    m.declaration = &noPosition;
    EXPECT_EQ(ConvertOrvoMeshSources2ColData({m}, &out), 0);
    EXPECT_EQ(out, nullptr);
    FreeTriColData(nullptr);
    // A degenerate triangle keeps its zero normal.
    EXPECT_EQ(ConvertOrvoMeshSources2ColData({Mesh({{Indices16({0, 0, 1}), 0, 0}})}, &out), 1);
    EXPECT_VEC_NEAR(out[0].normal, 0, 0, 0, 0);
    FreeTriColData(out);
}

}  // namespace
