// Scene meshes to collision records: every submesh of every mesh, in order, with attr 0 and no
// user data, ready for a triangle-list mesh.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Common/OrvoCoreInit.h"
#include "Math/OrvoMath.h"
#include "Mesh/OrvoMeshColData.h"
#include "Mesh/OrvoSubmesh.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "Physics/OrvoPhyTriListMesh.h"
#include "engine/core/Buffer/TestBufferBackEnd.h"

namespace {

// Builds a unit square lying flat at y = height, with two submeshes that share one index buffer
// and take one triangle each.
OrvoMeshPtr Quad(OrvoBufferManager& buffers, float height) {
    OrvoMeshPtr mesh(new OrvoMesh());
    OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
    // Positions after a colour in one interleaved stream: the conversion reads them at their
    // element's offset.
    declaration->AddElement(0, 0, ORVODECLTYPE_COLOR, ORVODECLUSAGE_COLOR, 0);
    declaration->AddElement(0, 4, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    // The first float of each row only fills the four colour bytes; x, y and z follow, which makes
    // the stride 16.
    const float v[4][4] = {{0, 0, height, 0}, {0, 0, height, 1}, {0, 1, height, 0}, {0, 1, height, 1}};
    OrvoVertexBufferPtr vb = buffers.CreateVertexBuffer(16, 4, OrvoBuffer::USAGE_STATIC, false);
    std::memcpy(vb->Lock(OrvoBuffer::LOCK_DISCARD), v, sizeof v);
    vb->Unlock();
    OrvoVertexBufferBinding* binding = buffers.CreateVertexBufferBinding();
    binding->Bind(0, vb);
    mesh->SetVertexDeclaration(declaration);
    mesh->SetVertexBufferBinding(binding);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    OrvoIndexBufferPtr ib =
        buffers.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, 6, OrvoBuffer::USAGE_STATIC, false);
    std::memcpy(ib->Lock(OrvoBuffer::LOCK_DISCARD), indices, sizeof indices);
    ib->Unlock();
    mesh->CreateSubmesh()->SetIndexBuffer(ib, 0, 3, false);
    mesh->CreateSubmesh()->SetIndexBuffer(ib, 3, 3, false);
    return mesh;
}

TEST(MeshColData, EverySubmeshOfEveryMeshInOrder) {
    // The result is kept so that the core is shut down at the end only if this call started it.
    const bool core = OrvoCore_Init();
    orvotest::TestBufferManager buffers;
    OrvoTriColData* records = nullptr;
    // The null mesh in the middle is skipped without leaving a gap: two quads of two triangles
    // give four records with ids that run on.
    const int n = ConvertOrvoMesh2ColData({Quad(buffers, 0), OrvoMeshPtr(), Quad(buffers, 2)}, &records);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(records[0].id, 0);
    EXPECT_EQ(records[1].id, 1);
    // The second submesh holds the indices 2, 1, 3, and a record keeps the vertex numbers of its
    // mesh.
    EXPECT_EQ(records[1].vindex[2], 3);
    EXPECT_FLOAT_EQ(records[2].vert[0].y, 2.0f);
    EXPECT_FLOAT_EQ(records[3].vert[2].z, 1.0f);
    // Squaring lets the normal point up or down; only its being vertical with length 1 matters.
    EXPECT_NEAR(records[0].normal.y * records[0].normal.y, 1.0f, 1e-6f);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(records[i].attr[0], 0u);
        EXPECT_EQ(records[i].userdata, nullptr);
    }
    OrvoSharedPtr<OrvoPhyTriMesh> mesh = OrvoPhyGeomCreator::CreateTriListMeshEx(records, n);
    EXPECT_EQ(mesh->GetTriCount(), 4);
    // The caller owns the records and releases them with this function, here after the triangle
    // count has been read.
    FreeTriColData(records);

    // An empty list also resets the output pointer, which still held the address of the freed
    // records.
    EXPECT_EQ(ConvertOrvoMesh2ColData({}, &records), 0);
    EXPECT_EQ(records, nullptr);
    if (core) OrvoCore_Shutdown();
}

}  // namespace
