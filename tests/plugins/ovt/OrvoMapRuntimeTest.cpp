// Run-time maps: tree records, culled drawing with camera leaves and portals, the collision
// map's layers and queries, and maps copied through their class records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Physics/OrvoPhyBaseGeom.h"
#include "ovt/OrvoGenerateMeshData.h"
#include "plugins/ovt/MapBuilder.h"
#include "support/ReportCapture.h"

namespace {

using namespace ovttest;

// A mesh that records its drawing instead of queueing it.
std::vector<std::string> g_Drawn;
class CountingMesh : public OrvoMesh {
public:
    explicit CountingMesh(const char* name) : OrvoMesh(OrvoString(name)) {}
    void Render() override { g_Drawn.push_back(GetName().c_str()); }
};
OrvoMeshPtr Counting(const char* name) {
    return OrvoMeshPtr(new CountingMesh(name));
}

class MapRuntime : public ::testing::Test {
protected:
    void SetUp() override { g_Drawn.clear(); }
    Buffers m_Buffers;
};

// Column 3 = (0, 0, 0, 1000) and column 0 = (1, 0, 0, d): the planes c3 +- c0 keep
// -1000 - d < x < 1000 - d, the other four hold everything (their normal is zero).
CMapFrustum KeepBelowX(float limit) {
    OrvoMat4 m;
    for (int row = 0; row < 4; ++row) m[row] = OrvoVec4(0, 0, 0, 0);
    m[0][0] = 1;
    m[3][0] = 1000 - limit;
    m[3][3] = 1000;
    return CMapFrustum(m);
}

TEST_F(MapRuntime, BoxesAgainstTheFrustum) {
    const CMapFrustum frustum = KeepBelowX(10);
    const float* p1 = frustum.Plane(1);
    ASSERT_FLOAT_EQ(p1[0], -1.0f);
    ASSERT_FLOAT_EQ(p1[3], 10.0f);
    const float edge = 10;
    CABTNode node;
    SetBox(&node, edge, 0, 0, edge + 1, 1, 1);  // one face exactly on the plane, the rest behind
    EXPECT_TRUE(frustum.BoxOutside(node.m_Bounds));
    SetBox(&node, edge - 0.5f, 0, 0, edge + 1, 1, 1);  // one corner in front of every plane
    EXPECT_FALSE(frustum.BoxOutside(node.m_Bounds));
}

// Leaves a to d of a tree ((a, b), (c, d)) along x, 4 units each.
struct FourLeaves {
    CMapForRendering map;
    CABTNode* leaf[4];
    FourLeaves() {
        const char* names[4] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            leaf[i] = Leaf({Counting(names[i])});
            SetBox(leaf[i], 4.0f * float(i), 0, 0, 4.0f * float(i) + 4, 4, 4);
        }
        CABTNode* left = Inner(leaf[0], leaf[1]);
        CABTNode* right = Inner(leaf[2], leaf[3]);
        SetBox(left, 0, 0, 0, 8, 4, 4);
        SetBox(right, 8, 0, 0, 16, 4, 4);
        CABTNode* root = Inner(left, right);
        SetBox(root, 0, 0, 0, 16, 4, 4);
        Give(map, Tree("t", root));
    }
};

CMapFrustum Everything() {
    OrvoMat4 m;
    m.Identity();
    m[3][3] = 1000;
    return CMapFrustum(m);
}

TEST_F(MapRuntime, CameraLeavesVisibleListsAndPortals) {
    FourLeaves tree;
    const CMapFrustum all = Everything();
    // A camera outside every box: the whole tree, culled.
    tree.map.RenderTree(all, OrvoVec3(-5, 1, 1));
    EXPECT_EQ(g_Drawn, (std::vector<std::string>{"a", "b", "c", "d"}));
    // A camera leaf that lists nothing: still the whole tree.
    g_Drawn.clear();
    tree.map.RenderTree(all, OrvoVec3(1, 1, 1));
    EXPECT_EQ(g_Drawn.size(), 4u);
    // The leaf, its visible nodes in order, then the nodes of each portal in the frustum.
    tree.leaf[0]->m_VisibleNodes = {tree.leaf[3], tree.leaf[3]};
    CABTPortal inside = {}, beyond = {};
    for (int i = 0; i < 4; ++i) {
        inside.quad[i][0] = 1;
        beyond.quad[i][0] = 5000;  // behind the frustum's far planes
    }
    inside.nodes = {tree.leaf[2]};
    beyond.nodes = {tree.leaf[1]};
    tree.leaf[0]->m_Portals = {beyond, inside};
    g_Drawn.clear();
    tree.map.RenderTree(all, OrvoVec3(1, 1, 1));
    EXPECT_EQ(g_Drawn, (std::vector<std::string>{"a", "d", "d", "c"}));
    // Culling: with only x < 6 kept, the camera outside the tree sees a and b.
    g_Drawn.clear();
    tree.map.RenderTree(KeepBelowX(6), OrvoVec3(100, 1, 1));
    EXPECT_EQ(g_Drawn, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MapRuntime, ARenderingMapTakesOneTree) {
    CMapForRendering map;
    CABTNode* first = Leaf();
    CMapTree record = Tree("first", first);
    EXPECT_EQ(map.AddTree(record), 0);
    record.Init();  // the map holds the tree now
    CMapTree second = Tree("second", Leaf());
    EXPECT_EQ(map.AddTree(second), MAP_FAILED);  // and the refused tree goes with its record
    EXPECT_EQ(map.GetTree(0)->m_pRoot, first);
    EXPECT_EQ(map.GetTree(7)->m_pRoot, first);
    EXPECT_EQ(map.GetTree(0)->GetOwnerCount(), 1u);
    map.AttachTrees();
    EXPECT_EQ(first->GetParent(), &map);
}

// Three layers of floor at heights 0, 1 and 2 over the same square.
struct Layers {
    CMapForCD map;
    explicit Layers(int trees) {
        for (int i = 0; i < trees; ++i) {
            CABTNode* leaf = Leaf({Floor(0, 0, 1, 1, float(i), "floor")});
            SetBox(leaf, 0, float(i), 0, 1, float(i), 1);
            Give(map, Tree("layer", leaf, true));
        }
    }
    // Leaves are built when a file is read; maps made in code build them here.
    void Build() {
        for (int i = 0; i < map.GetTreeCount(); ++i)
            KVRN_ORVO_MAP_RUNTIME::BuildLeafCollision(map.GetTree(i)->m_pRoot, false,
                                                      map.GetMaterialNames().Get());
    }
    int Hits(float x = 0.25f, float z = 0.25f) {
        OrvoSharedPtr<OrvoPhyBaseGeom> probe =
            OrvoPhyGeomCreator::CreateSegment(OrvoVec3(x, 50, z), OrvoVec3(x, -50, z));
        probe->UpdateMatrix(mat4_identity);
        return map.CalcCollideRes(probe.Get())->GetNum();
    }
};

TEST_F(MapRuntime, TheCollideLayerSelectsTrees) {
    Layers three(3);
    three.Build();
    EXPECT_EQ(three.Hits(), 3);
    three.map.SetCollideLayer(5);
    EXPECT_EQ(three.Hits(), 2);
    three.map.SetCollideLayer(2);
    EXPECT_EQ(three.Hits(), 1);
    EXPECT_EQ(three.Hits(5, 5), 0);  // outside every box
    three.map.SetCollideLayer(0);
    EXPECT_EQ(three.Hits(), 0);
    // A 33rd tree shares bit 0 with the first.
    Layers many(33);
    many.Build();
    many.map.SetCollideLayer(1);
    EXPECT_EQ(many.Hits(), 2);
}

TEST_F(MapRuntime, ContactQueriesCountWhatTheyTest) {
    Layers two(2);
    two.Build();
    OrvoSharedPtr<OrvoPhyBaseGeom> ball = OrvoPhyGeomCreator::CreateSphere(0.25f, 0);
    OrvoMat4 at;
    at.Identity();
    at[3] = OrvoVec4(0.5f, 0.1f, 0.5f, 1);
    ball->UpdateMatrix(at);
    EXPECT_TRUE(two.map.TestCollide(ball.Get()));
    OrvoContactGeom contacts[8];
    contacts[0].depth = -7;
    EXPECT_EQ(two.map.CalcCollide(ball.Get(), 0, contacts), 0);
    EXPECT_EQ(contacts[0].depth, -7);
    const int found = two.map.CalcCollide(ball.Get(), 8, contacts);
    EXPECT_GT(found, 0);
    EXPECT_EQ(two.map.GetCollideTriNum(), 2);  // the one leaf under the ball, two triangles
    EXPECT_GT(contacts[0].depth, 0);
    strOrvoSeparateData separate = {};
    EXPECT_TRUE(two.map.CalcCollide(ball.Get(), &separate));
    at[3] = OrvoVec4(0.5f, 0.5f, 0.5f, 1);
    ball->UpdateMatrix(at);
    EXPECT_FALSE(two.map.TestCollide(ball.Get()));

    // The bounds grow over every root, whatever the layer.
    two.map.SetCollideLayer(0);
    two.map.UpdateAABB();
    EXPECT_FLOAT_EQ(two.map.OrvoPhyMap::GetAABB().GetMax().y, 1.0f);
}

TEST_F(MapRuntime, CopiesShareTreesAndKeepTheirOwnLights) {
    RegisterMapClasses();
    CMapForRendering* original = new CMapForRendering();
    Give(*original, Tree("t", Leaf({Counting("a")})));
    original->AddLight(new OrvoLight(OrvoString("sun")));
    OrvoHierarchy* made = OrvoHierarchy::DuplicateHierarchies(original);
    CMapForRendering* copy = CMapForRendering::DynamicCast(made);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetLightCount(), 1);
    EXPECT_NE(copy->GetLight(0), original->GetLight(0));
    EXPECT_EQ(copy->GetTree(0)->m_pRoot, original->GetTree(0)->m_pRoot);
    EXPECT_EQ(copy->GetTree(0)->GetOwnerCount(), 2u);
    EXPECT_EQ(copy->GetChildNum(), 1u);  // the newest map holds the root
    EXPECT_EQ(original->GetChildNum(), 0u);
    delete original;  // its light only, and not the shared tree
    EXPECT_EQ(copy->GetTree(0)->GetOwnerCount(), 1u);
    copy->RenderTree(Everything(), OrvoVec3(0, 0, 0));
    EXPECT_EQ(g_Drawn, (std::vector<std::string>{"a"}));
    delete copy;

    // A collision map's copy shares the trees and the material names and answers alone.
    Layers layers(2);
    layers.Build();
    CMapForCD* cd = CMapForCD::DynamicCast(OrvoHierarchy::DuplicateHierarchies(&layers.map));
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->GetMaterialNames().Get(), layers.map.GetMaterialNames().Get());
    layers.map.Clear();
    EXPECT_EQ(layers.map.GetTreeCount(), 0);
    EXPECT_EQ(layers.map.GetCollideLayer(), 0xFFFFFFFFu);
    OrvoSharedPtr<OrvoPhyBaseGeom> probe =
        OrvoPhyGeomCreator::CreateSegment(OrvoVec3(0.25f, 9, 0.25f), OrvoVec3(0.25f, -9, 0.25f));
    probe->UpdateMatrix(mat4_identity);
    EXPECT_EQ(cd->CalcCollideRes(probe.Get())->GetNum(), 2);
    delete cd;
    UnregisterMapClasses();
}

TEST_F(MapRuntime, ClassRecordsLeaveTheListAgain) {
    orvotest::ReportCapture reports;
    RegisterMapClasses();
    OrvoRuntimeClass* record = OrvoRuntimeClass::Load("CMapForCD");
    ASSERT_NE(record, nullptr);
    OrvoObject* made = record->CreateObject();
    EXPECT_NE(CMapForCD::DynamicCast(made), nullptr);
    delete made;
    EXPECT_EQ(OrvoRuntimeClass::Load("CMap")->CreateObject(), nullptr);  // abstract
    UnregisterMapClasses();
    EXPECT_EQ(OrvoRuntimeClass::Load("CMapForCD"), nullptr);
    EXPECT_EQ(OrvoRuntimeClass::Load("COrvoEntityTemp"), nullptr);
}

}  // namespace
