// Maps written and read back: everything a node carries survives a round trip, the writer's
// numbering and shader list follow their rules, and the writer refuses what the format cannot
// hold.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PhysicsEx/Geoms/OrvoPhySphere.h"
#include "PhysicsEx/Geoms/OrvoPhyTriList.h"
#include "PhysicsEx/Geoms/OrvoPhyTriMap.h"
#include "PhysicsEx/StandardCollide/OrvoPhyStdCol.h"
#include "platform/Report.h"
#include "plugins/ovt/MapBuilder.h"

namespace {

using namespace ovttest;

class MapIO : public ::testing::Test {
protected:
    Buffers m_Buffers;
};

std::vector<uint8_t> Content(OrvoBuffer& buffer) {
    std::vector<uint8_t> bytes(buffer.GetSizeInBytes());
    if (!bytes.empty()) {
        std::memcpy(bytes.data(), buffer.Lock(OrvoBuffer::LOCK_READ_ONLY), bytes.size());
        buffer.Unlock();
    }
    return bytes;
}

// Every node of a tree in pre-order.
std::vector<CABTNode*> PreOrder(CABTNode* root) {
    std::vector<CABTNode*> order, pending(1, root);
    while (!pending.empty()) {
        CABTNode* n = pending.back();
        pending.pop_back();
        order.push_back(n);
        if (!n->IsLeaf()) {
            pending.push_back(n->m_pRight);
            pending.push_back(n->m_pLeft);
        }
    }
    return order;
}

// A collision map of two trees with every kind of content.
void Fill(CMapForCD& map) {
    // The second mesh's triangle uses vertex numbers of its own: triangles of one leaf that
    // share three numbers would be a faulty surface.
    OrvoMeshPtr stone =
        Mesh({0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0}, {{{4, 5, 6}, "stone"}});
    CABTNode* a = Leaf({Floor(0, 0, 1, 1, 0, "grass", {7, 8, 9, 10}), stone}, {11, 12});
    CABTNode* b = Leaf({Floor(1, 0, 2, 1, 0, "grass")});
    CABTNode* c = Leaf({}, {13});
    a->m_VisibleNodes = {b, c};
    CABTPortal portal = {};
    for (int i = 0; i < 16; ++i) portal.quad[i / 4][i % 4] = float(i) * 0.5f;
    for (int i = 0; i < 64; ++i) portal.carried[i] = uint8_t(i * 3);
    portal.nodes = {c, b};
    a->m_Portals.push_back(portal);
    CABTNode* inner = Inner(b, c);
    CABTNode* root = Inner(a, inner);
    for (CABTNode* n : {a, b, c, inner, root}) {
        for (int i = 0; i < 4; ++i) n->m_Attributes[i] = uint32_t(0x100 * i + 1);
        n->m_Bounds.pad0 = 0xAABBCCDDu;
        n->m_Bounds.pad1 = 0x11223344u;
        for (int i = 0; i < 16; ++i) n->m_Bounds.carried[i] = uint8_t(200 + i);
        for (int i = 0; i < 32; ++i) n->m_Vectors[i] = uint8_t(i);
    }
    SetBox(root, 0, -1, 0, 2, 2, 1);
    SetBox(a, 0, -1, 0, 1, 2, 1);
    OrvoMat4 placed;
    placed.Identity();
    placed[3] = OrvoVec4(5, 6, 7, 1);
    root->SetMatrix(placed);
    Give(map, Tree("ground", root, true, true));
    Give(map, Tree("upper", Leaf({Floor(0, 0, 1, 1, 3, "grass")})));
}

TEST_F(MapIO, ARoundTripKeepsTreesNodesMeshesAndLists) {
    CMapForCD original;
    Fill(original);
    const std::vector<uint8_t> first = Write(original);
    ASSERT_FALSE(first.empty());
    CMap* read = Read(first);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetKind(), MAP_KIND_COLLISION);
    EXPECT_EQ(Write(*read), first);  // the writer's fixed markers come back unchanged

    ASSERT_EQ(read->GetTreeCount(), 2);
    EXPECT_STREQ(read->GetTree(0)->GetName(), "ground");
    EXPECT_STREQ(read->GetTree(1)->GetName(), "upper");
    EXPECT_TRUE(read->GetTree(0)->BuildsCollision());
    const std::vector<CABTNode*> was = PreOrder(original.GetTree(0)->m_pRoot);
    const std::vector<CABTNode*> now = PreOrder(read->GetTree(0)->m_pRoot);
    ASSERT_EQ(now.size(), was.size());
    EXPECT_FLOAT_EQ(now[0]->GetMatrix()[3].y, 6.0f);
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(now[i]->IsLeaf(), was[i]->IsLeaf()) << i;
        EXPECT_EQ(now[i]->m_ObjectList, was[i]->m_ObjectList) << i;
        EXPECT_EQ(std::memcmp(&now[i]->m_Bounds, &was[i]->m_Bounds, sizeof(CABTBounds)), 0) << i;
        EXPECT_EQ(std::memcmp(now[i]->m_Vectors, was[i]->m_Vectors, 32), 0) << i;
        EXPECT_EQ(std::memcmp(now[i]->m_Attributes, was[i]->m_Attributes, 16), 0) << i;
        ASSERT_EQ(now[i]->m_Meshes.size(), was[i]->m_Meshes.size()) << i;
        for (size_t m = 0; m < now[i]->m_Meshes.size(); ++m) {
            OrvoMesh* mesh = now[i]->m_Meshes[m].Get();
            OrvoMesh* source = was[i]->m_Meshes[m].Get();
            ASSERT_EQ(mesh->GetVertexDeclaration()->GetElementCount(),
                      source->GetVertexDeclaration()->GetElementCount());
            for (const OrvoVertexElement& e : source->GetVertexDeclaration()->GetElements()) {
                EXPECT_NE(mesh->GetVertexDeclaration()->GetElementByUsage(e.GetUsage(), e.GetIndex()),
                          nullptr);
                EXPECT_EQ(Content(*mesh->GetVertexBufferBinding()->GetBuffer(e.GetStream())),
                          Content(*source->GetVertexBufferBinding()->GetBuffer(e.GetStream())));
            }
            ASSERT_EQ(mesh->GetNumSubmeshes(), source->GetNumSubmeshes());
            EXPECT_EQ(mesh->GetSubmesh(0)->GetShaderName(), source->GetSubmesh(0)->GetShaderName());
            EXPECT_EQ(Content(*mesh->GetSubmesh(0)->GetIndexBuffer()),
                      Content(*source->GetSubmesh(0)->GetIndexBuffer()));
        }
    }
    // Node references come back as the nodes they named.
    EXPECT_EQ(now[1]->m_VisibleNodes, (std::vector<CABTNode*>{now[3], now[4]}));
    ASSERT_EQ(now[1]->m_Portals.size(), 1u);
    EXPECT_EQ(now[1]->m_Portals[0].nodes, (std::vector<CABTNode*>{now[4], now[3]}));
    EXPECT_EQ(std::memcmp(now[1]->m_Portals[0].quad, was[1]->m_Portals[0].quad, 64), 0);
    EXPECT_EQ(std::memcmp(now[1]->m_Portals[0].carried, was[1]->m_Portals[0].carried, 64), 0);
    // The tree's nodes hang below each other, and the roots below the map.
    EXPECT_EQ(now[1]->GetParent(), now[0]);
    EXPECT_EQ(now[0]->GetParent(), read);
    EXPECT_EQ(read->GetTree(1)->m_pRoot->GetParent(), read);
    delete read;
}

TEST_F(MapIO, ItemsAreNumberedOverTheWholeFile) {
    CMapForCD map;
    Fill(map);
    const std::vector<uint8_t> file = Write(map);
    // Six nodes, every one with an object-list item, empty or not; one vertex buffer per
    // element, one index buffer per submesh; one shader item per name ("grass", "stone").
    EXPECT_EQ(DirectoryCount(file, 0), 2);
    EXPECT_EQ(DirectoryCount(file, 1), 5);
    EXPECT_EQ(DirectoryCount(file, 2), 4);
    EXPECT_EQ(DirectoryCount(file, 3), 6);
    EXPECT_EQ(DirectoryCount(file, 4), 2);
    EXPECT_EQ(DirectoryCount(file, 5), -1);
    EXPECT_EQ(DirectoryOffset(file, 5), -1);
    // The collision map's material names are the shader items', each once.
    CMap* read = Read(file);
    ASSERT_NE(read, nullptr);
    const CMapMaterialNames* names = CMapForCD::DynamicCast(read)->GetMaterialNames().Get();
    ASSERT_EQ(names->Num(), 2);
    EXPECT_EQ(names->Get(0), "grass");
    EXPECT_EQ(names->Get(1), "stone");
    delete read;
}

TEST_F(MapIO, ShaderItemsMatchNamesExactly) {
    CMapForCD map;
    Give(map, Tree("t", Leaf({Mesh({0, 0, 0, 1, 0, 0, 0, 0, 1},
                                   {{{0, 1, 2}, "Rock"}, {{0, 1, 2}, "rock"}, {{0, 1, 2}, "Rock"}})})));
    const std::vector<uint8_t> file = Write(map);
    EXPECT_EQ(DirectoryCount(file, 4), 2);
    const size_t shaders = KVRN_ORVO_MAP_PLUGIN::OVT_DATA_START + size_t(DirectoryOffset(file, 4)) + 64;
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[shaders]), "Rock");
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[shaders + 128]), "rock");
}

TEST_F(MapIO, SubmeshesOfOneIndexBufferNumberShareTheBuffer) {
    CMapForCD map;
    Give(map, Tree("t", Leaf({Mesh({0, 0, 0, 1, 0, 0, 0, 0, 1}, {{{0, 1, 2}, "a"}, {{2, 1, 0}, "a"}})})));
    std::vector<uint8_t> file = Write(map);
    // The mesh record: after the fixed part, n, m and the mesh count come e, one vertex-buffer
    // number, s and the two (shader, index buffer) pairs.
    const size_t pairs = KVRN_ORVO_MAP_PLUGIN::OVT_DATA_START + 64 + 260 + 109 + 12 + 12;
    ASSERT_EQ(U32(file, pairs + 4), 0u);
    ASSERT_EQ(U32(file, pairs + 12), 1u);
    PutU32(file, pairs + 12, 0);
    CMap* read = Read(file);
    ASSERT_NE(read, nullptr);
    OrvoMesh* mesh = read->GetTree(0)->m_pRoot->m_Meshes[0].Get();
    EXPECT_EQ(mesh->GetSubmesh(0)->GetIndexBuffer().Get(), mesh->GetSubmesh(1)->GetIndexBuffer().Get());
    EXPECT_EQ(mesh->GetSubmesh(0)->GetIndexCount(), 0u);  // the whole buffer
    delete read;
}

TEST_F(MapIO, LightsAreWrittenAndNotReadBack) {
    CMapForRendering map;
    Give(map, Tree("scenery", Inner(Leaf({Floor(0, 0, 1, 1, 0, "grass")}), Leaf())));
    OrvoLight* sun = new OrvoLight(OrvoString("sun"));
    sun->SetType(OrvoLight::LT_DIRECTIONAL);
    sun->SetDiffuseColor(OrvoColor(0.5f, 0.25f, 1.0f, 1.0f));
    map.AddLight(sun);
    OrvoLight* lamp = new OrvoLight(OrvoString("lamp"));
    lamp->SetType(OrvoLight::LT_POINT);
    map.AddLight(lamp);
    map.SetMapName(OrvoString("arena"));
    const std::vector<uint8_t> file = Write(map);
    ASSERT_FALSE(file.empty());
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[8]), "arena");
    EXPECT_EQ(DirectoryCount(file, 5), 2);
    const size_t lights = KVRN_ORVO_MAP_PLUGIN::OVT_DATA_START + size_t(DirectoryOffset(file, 5));
    ASSERT_EQ(file.size(), lights + 64 + 2 * 84);
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[lights + 64]), "sun");
    EXPECT_EQ(U32(file, lights + 64 + 32), 0u);
    float red;
    std::memcpy(&red, &file[lights + 64 + 52], 4);
    EXPECT_FLOAT_EQ(red, 0.5f);
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[lights + 64 + 84]), "lamp");
    EXPECT_EQ(U32(file, lights + 64 + 84 + 32), 1u);

    CMap* read = Read(file);
    ASSERT_NE(read, nullptr);
    CMapForRendering* rendering = CMapForRendering::DynamicCast(read);
    ASSERT_NE(rendering, nullptr);
    EXPECT_EQ(rendering->GetLightCount(), 0);
    const std::vector<uint8_t> again = Write(*read);
    // The same file less the light records.
    ASSERT_EQ(again.size(), file.size() - 2 * 84);
    EXPECT_EQ(DirectoryCount(again, 5), 0);
    EXPECT_TRUE(std::equal(again.begin() + 508, again.end(), file.begin() + 508));
    delete read;
}

TEST_F(MapIO, ARenderingMapTakesOnlyTheFirstTreeOfAFile) {
    CMapForCD two;
    Give(two, Tree("a", Leaf({Floor(0, 0, 1, 1, 0, "grass")})));
    Give(two, Tree("b", Leaf()));
    std::vector<uint8_t> file = Write(two);
    PutU32(file, 72, MAP_KIND_RENDERING);
    // A rendering file has a light chunk; this one holds no lights.
    PutU32(file, 76 + 5 * 72 + 64, 0);
    CMap* read = Read(file);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetTree(0)->GetName(), "a");
    EXPECT_EQ(read->GetChildNum(), 1u);
    delete read;

    // A rendering map that never took a tree is written with no tree.
    CMapForRendering empty;
    const std::vector<uint8_t> bare = Write(empty);
    ASSERT_FALSE(bare.empty());
    EXPECT_EQ(DirectoryCount(bare, 0), 0);
    read = Read(bare);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTree(0)->m_pRoot, nullptr);
    delete read;
}

TEST_F(MapIO, TheWriterRefusesWhatTheFormatCannotHold) {
    OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
    auto interleaved = [&](unsigned int offset, ORVODECLTYPE type, unsigned int secondStream) {
        OrvoMeshPtr mesh = Floor(0, 0, 1, 1, 0, "grass");
        OrvoVertexBufferPtr extra = manager.CreateVertexBuffer(OrvoVertexElement::GetTypeSize(type), 4,
                                                               OrvoBuffer::USAGE_STATIC, false);
        mesh->GetVertexDeclaration()->AddElement(secondStream, offset, type, ORVODECLUSAGE_TEXCOORD, 0);
        if (secondStream != 0) mesh->GetVertexBufferBinding()->Bind(secondStream, extra);
        return mesh;
    };
    struct Case {
        const char* what;
        OrvoMeshPtr mesh;
    } cases[] = {
        {"two elements in one stream", interleaved(0, ORVODECLTYPE_FLOAT2, 0)},
        {"an element off the start of its vertex", interleaved(4, ORVODECLTYPE_FLOAT1, 2)},
        {"a type the format has no size for", interleaved(0, ORVODECLTYPE_UBYTE4, 2)},
        {"a shader name of 64 characters", Floor(0, 0, 1, 1, 0, std::string(64, 's'))},
    };
    for (Case& c : cases) {
        CMapForCD map;
        Give(map, Tree("t", Leaf({c.mesh})));
        EXPECT_TRUE(Write(map).empty()) << c.what;
    }
    // A visible node of another tree has no number in this one.
    CMapForCD map;
    CABTNode* elsewhere = Leaf();
    CABTNode* leaf = Leaf();
    leaf->m_VisibleNodes.push_back(elsewhere);
    Give(map, Tree("a", leaf));
    Give(map, Tree("b", elsewhere));
    EXPECT_TRUE(Write(map).empty());
    // An inner node needs both children.
    CMapForCD broken;
    CABTNode* inner = Inner(Leaf(), Leaf());
    inner->m_pRight = nullptr;
    Give(broken, Tree("c", inner));
    EXPECT_TRUE(Write(broken).empty());
}

// Both readers of the format stand on one parser: the collision file this writer writes is the
// one the second physics engine's triangle map reads, layer by layer, triangle by triangle.
TEST_F(MapIO, TheTriangleMapReadsTheCollisionFilesThisWriterWrites) {
    platform::ReportCapture reports;
    CMapForCD map;
    Give(map, Tree("ground", Leaf({Floor(0, 0, 4, 4, 1, "grass", {11, 12, 13, 14})})));
    Give(map, Tree("roof", Leaf({Floor(0, 0, 4, 4, 3, "tile", {0, 0, 0, 0})})));
    const std::vector<uint8_t> bytes = Write(map);
    ASSERT_FALSE(bytes.empty());

    OrvoSharedPtr<PhysicsEx::OrvoPhyFileBuf> file(
        new PhysicsEx::OrvoPhyFileBuf(bytes.data(), int(bytes.size())));
    OrvoSharedPtr<PhysicsEx::OrvoPhyBaseGeom> geom = PhysicsEx::OrvoPhyTriMapSetting::CreateGeom(file, 1);
    for (const auto& box : reports.Boxes()) ADD_FAILURE() << box.text;
    const PhysicsEx::OrvoPhyTriMap* tris = static_cast<const PhysicsEx::OrvoPhyTriMap*>(geom.Get());
    ASSERT_EQ(tris->GetTreeNum(), 2);
    EXPECT_EQ(tris->GetAABB()->GetMin(), OrvoVec3(0, 1, 0));
    EXPECT_EQ(tris->GetAABB()->GetMax(), OrvoVec3(4, 3, 4));
    const auto* tree = static_cast<const PhysicsEx::OrvoPhyTriABTree*>(tris->GetTrees()[0].Get());
    ASSERT_FALSE(tree->GetColData()->geom.IsNull());
    const PhysicsEx::_stTriListColData* list =
        static_cast<const PhysicsEx::OrvoPhyTriList*>(tree->GetColData()->geom.Get())->GetColData();
    ASSERT_EQ(list->triNum, 2);
    EXPECT_EQ(list->tris[0].data.vert[1], OrvoVec3(0, 1, 4));
    EXPECT_EQ(list->tris[1].data.attr[2], 14u);
    EXPECT_STREQ(static_cast<const char*>(list->tris[1].data.userdata), "grass");

    // A sphere resting on the ground layer meets it; the roof's layer is not selected.
    PhysicsEx::OrvoPhySphere ball(0.5f);
    OrvoMat4 at;
    at.Identity();
    at[3] = OrvoVec4(1, 1.2f, 1, 1);
    ball.UpdateMatrix(at);
    PhysicsEx::OrvoPhySphereTriMapStdCol collider;
    PhysicsEx::OrvoPhyStdColResData contacts;
    EXPECT_EQ(collider.Collide(&ball, geom.Get(), &contacts), 1);
    ASSERT_EQ(contacts.GetCGeomNum(), 1);
    EXPECT_NEAR(contacts.GetCGeomData(0)->depth, 0.3f, 1e-5f);
}

}  // namespace
