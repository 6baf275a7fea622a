// Render meshes of collision leaves to triangle records, and the build of a tree's leaves.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Physics/OrvoGenerateMeshData.h"
#include "ovt/OrvoGenerateMeshData.h"
#include "plugins/ovt/MapBuilder.h"
#include "support/ReportCapture.h"

namespace {

using namespace ovttest;

class LeafConversion : public ::testing::Test {
protected:
    std::vector<OrvoTriColData> Convert(const std::vector<OrvoMeshPtr>& meshes,
                                        const CMapMaterialNames* names) {
        OrvoTriColData* records = nullptr;
        const int n = KVRN_ORVO_MAP_RUNTIME::ConvertOrvoMesh2ColData(meshes, &records, names);
        std::vector<OrvoTriColData> out(records, records + n);
        FreeTriColData(records);
        return out;
    }
    Buffers m_Buffers;
};

TEST_F(LeafConversion, TrianglesCarryIndicesNumbersValuesAndMaterials) {
    CMapMaterialNames names;
    const char* grass = names.Add(OrvoString("grass"));
    names.Add(OrvoString("stone"));
    const std::vector<OrvoTriColData> t =
        Convert({Floor(0, 0, 1, 1, 0, "grass", {10, 11, 12, 13}), Floor(0, 0, 1, 1, 0, "Stone")}, &names);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].vindex[0], 0);
    EXPECT_EQ(t[0].vindex[2], 2);
    EXPECT_EQ(t[1].vindex[0], 2);
    EXPECT_EQ(t[1].vindex[1], 1);
    EXPECT_EQ(t[1].vindex[2], 3);
    EXPECT_EQ(t[0].id, 0);
    EXPECT_EQ(t[1].id, 1);
    EXPECT_EQ(t[1].attr[0], 12u);
    EXPECT_EQ(t[1].attr[2], 13u);
    EXPECT_EQ(t[0].userdata, grass);  // the list's own text
    // No usage-8 element: -1 each; a name differing in case only: no material.
    EXPECT_EQ(t[2].attr[0], 0xFFFFFFFFu);
    EXPECT_EQ(t[3].attr[1], 0xFFFFFFFFu);
    EXPECT_EQ(t[2].userdata, nullptr);
    // Unit normals facing up for these windings.
    EXPECT_NEAR(std::fabs(t[0].normal.y), 1.0f, 1e-6f);
    EXPECT_NEAR(t[0].normal.x * t[0].normal.x + t[0].normal.y * t[0].normal.y + t[0].normal.z * t[0].normal.z,
                1.0f, 1e-6f);
}

TEST_F(LeafConversion, RangesOfSubmeshes) {
    const std::vector<float> xyz = {0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1};
    const std::vector<uint16_t> nine = {0, 1, 2, 2, 1, 3, 3, 1, 0};
    SubmeshSpec third{nine, "m", 6, 3};
    SubmeshSpec whole{nine, "m", 0, 0};
    std::vector<OrvoTriColData> t = Convert({Mesh(xyz, {third})}, nullptr);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].id, 2);
    EXPECT_EQ(t[0].vindex[0], 3);
    EXPECT_EQ(Convert({Mesh(xyz, {whole})}, nullptr).size(), 3u);

    // 32-bit indices are reported and give nothing. (A submesh keeps its range inside its
    // buffer, so the range check of the conversion has no submesh to catch here.)
    orvotest::ReportCapture reports;
    OrvoMeshPtr wide = Mesh(xyz, {whole});
    OrvoIndexBufferPtr ib32 = OrvoBufferManager::GetSingleton().CreateIndexBuffer(
        OrvoIndexBuffer::FMT_INDEX32, 3, OrvoBuffer::USAGE_STATIC, false);
    const uint32_t indices[3] = {0, 1, 2};
    std::memcpy(ib32->Lock(OrvoBuffer::LOCK_DISCARD), indices, sizeof indices);
    ib32->Unlock();
    wide->GetSubmesh(0)->SetIndexBuffer(ib32, 0, 0, false);
    EXPECT_TRUE(Convert({wide}, nullptr).empty());
    EXPECT_TRUE(reports.Contains("Only Support 16 bit now!"));
}

TEST_F(LeafConversion, TheBuildGivesLeavesMeshesAndInnerNodesBoxes) {
    CMapForCD map;
    CABTNode* floor = Leaf({Floor(0, 0, 1, 1, 0, "grass")}, {5});
    CABTNode* empty = Leaf();
    floor->m_VisibleNodes.push_back(empty);
    floor->m_Portals.push_back(CABTPortal{});
    SetBox(floor, 0, 0, 0, 1, 0, 1);
    CABTNode* root = Inner(floor, empty);
    SetBox(root, -1, -1, -1, 2, 2, 2);
    Give(map, Tree("t", root, true, false));
    // Read back, the leaves are built and, without the keep byte, drop their render data.
    CMap* read = Read(Write(map));
    ASSERT_NE(read, nullptr);
    CABTNode* top = read->GetTree(0)->m_pRoot;
    CABTNode* a = top->m_pLeft;
    CABTNode* b = top->m_pRight;
    EXPECT_TRUE(top->m_pCollisionMesh.IsNull());
    EXPECT_FLOAT_EQ(top->m_CollisionBox.GetMin().x, -1.0f);
    EXPECT_FLOAT_EQ(top->m_CollisionBox.GetMax().z, 2.0f);
    ASSERT_FALSE(a->m_pCollisionMesh.IsNull());
    EXPECT_EQ(a->m_pCollisionMesh->GetTriCount(), 2);
    EXPECT_TRUE(a->m_Meshes.empty());
    EXPECT_TRUE(a->m_Portals.empty());
    EXPECT_TRUE(a->m_ObjectList.empty());
    EXPECT_EQ(a->m_VisibleNodes, std::vector<CABTNode*>{b});
    ASSERT_FALSE(b->m_pCollisionMesh.IsNull());  // a leaf without meshes: zero triangles
    EXPECT_EQ(b->m_pCollisionMesh->GetTriCount(), 0);
    delete read;

    // With the keep byte set the leaves keep what they draw.
    CMapForCD kept;
    Give(kept, Tree("t", Leaf({Floor(0, 0, 1, 1, 0, "grass")}, {5}), true, true));
    read = Read(Write(kept));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTree(0)->m_pRoot->m_Meshes.size(), 1u);
    EXPECT_EQ(read->GetTree(0)->m_pRoot->m_ObjectList, std::vector<uint32_t>{5});
    EXPECT_FALSE(read->GetTree(0)->m_pRoot->m_pCollisionMesh.IsNull());
    delete read;
}

}  // namespace
