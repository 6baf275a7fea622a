// Triangle lists, AB-trees and triangle maps read from collision files.

#include <cstring>
#include <fstream>

#include "PhysicsEx/Geoms/OrvoPhyTriABTree.h"
#include "PhysicsEx/Geoms/OrvoPhyTriMap.h"
#include "PhysicsEx/OrvoPhyGeomKernel.h"
#include "engine/core/MapFile/OvcWriter.h"
#include "engine/core/PhysicsEx/PhyExFixture.h"

namespace phyex {
namespace {

using ovcfile::OvcMesh;
using ovcfile::OvcNode;
using ovcfile::OvcWriter;

using PhyExTriStruct = PhyExTest;

// The record starts zeroed, so id, attributes and user data are empty. The normal comes from the
// order of the corners. Callers give equal positions equal indices, so that a shared edge is
// shared by either measure.
OrvoTriColData Record(OrvoVec3 a, OrvoVec3 b, OrvoVec3 c, int i0, int i1, int i2) {
    OrvoTriColData r = {};
    r.vert[0] = a;
    r.vert[1] = b;
    r.vert[2] = c;
    const OrvoVec3 v[3] = {a, b, c};
    CalcTriNormal(v, r.normal);
    r.vindex[0] = i0;
    r.vindex[1] = i1;
    r.vindex[2] = i2;
    return r;
}

TEST_F(PhyExTriStruct, NeighboursAcrossSharedEdges) {
    // The two triangles form a unit square and share the edge between vertices 1 and 2.
    const OrvoTriColData recs[2] = {Record(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 0, 1, 2),
                                    Record(V(1, 0, 0), V(0, 0, 1), V(1, 0, 1), 2, 1, 3)};
    OrvoPhyTriListDataSet set(recs, 2);
    OrvoPhyTriList list(&set);
    const _stTriListColData* d = list.GetColData();
    ASSERT_EQ(d->triNum, 2);
    // Slot k lies across the edge opposite corner k. In the first triangle the shared edge is
    // opposite corner 0; in the second, with indices 2, 1, 3, it is opposite corner 2. Edges
    // without a partner hold null.
    EXPECT_EQ(d->links[0].neighbour[0], &d->links[1]);
    EXPECT_EQ(d->links[1].neighbour[2], &d->links[0]);
    EXPECT_EQ(d->links[0].neighbour[1], nullptr);
    EXPECT_EQ(list.GetAABB()->GetMax(), V(1, 0, 1));

    OrvoPhyTriList one(recs, 1);
    EXPECT_EQ(one.GetColData()->links[0].neighbour[0], nullptr);
    EXPECT_EQ(one.GetAABB()->GetMax(), V(1, 0, 1));
    // The set holds indices 0 and 1; one past the end and a negative index both give null.
    EXPECT_EQ(set.GetTriColData(2), nullptr);
    EXPECT_EQ(set.GetTriColData(-1), nullptr);

    // Three shared vertices cannot be an edge.
    const OrvoTriColData same[2] = {recs[0], recs[0]};
    // The same triangle twice has three common corners, which is reported once for the pair.
    OrvoPhyTriList twice(same, 2);
    EXPECT_EQ(CountReports("same points number is larger than 2"), 1u);
}

TEST_F(PhyExTriStruct, ListXmlRoundTripKeepsLinks) {
    // A strip of three: the middle triangle shares vertices 1 and 2 with the first and 1 and 3
    // with the last, so it has two links to restore.
    const OrvoTriColData recs[3] = {Record(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 0, 1, 2),
                                    Record(V(1, 0, 0), V(0, 0, 1), V(1, 0, 1), 2, 1, 3),
                                    Record(V(1, 0, 1), V(0, 0, 1), V(0.5f, 0, 2), 3, 1, 4)};
    OrvoPhyTriList list(recs, 3);
    ASSERT_TRUE(list.DumpXml(Path("list.xml").c_str()));
    OrvoPhyTriList back;
    ASSERT_TRUE(back.ParseXml(Path("list.xml").c_str()));
    const _stTriListColData* a = list.GetColData();
    const _stTriListColData* b = back.GetColData();
    ASSERT_EQ(b->triNum, 3);
    for (int i = 0; i < 3; ++i) {
        for (int v = 0; v < 3; ++v) {
            EXPECT_EQ(b->tris[i].data.vindex[v], a->tris[i].data.vindex[v]);
            EXPECT_NEAR(b->tris[i].data.vert[v].x, a->tris[i].data.vert[v].x, 1e-6f);
            const bool linked = a->links[i].neighbour[v] != nullptr;
            // The assertion stops the test before the dereference below if a link was lost. The
            // links are pointers into each list's own storage, so the two lists are compared by
            // triangle index, not by address.
            ASSERT_EQ(b->links[i].neighbour[v] != nullptr, linked);
            if (linked) {
                EXPECT_EQ(b->links[i].neighbour[v]->index, a->links[i].neighbour[v]->index);
            }
        }
        EXPECT_NEAR(b->tris[i].data.normal.y, a->tris[i].data.normal.y, 1e-6f);
    }
}

TEST_F(PhyExTriStruct, ListXmlWithAMissingOrLyingElementIsRefused) {
    const OrvoTriColData recs[1] = {Record(V(0, 0, 0), V(0, 0, 1), V(1, 0, 0), 0, 1, 2)};
    OrvoPhyTriList list(recs, 1);
    // The count promises two billion triangles and no Triangle element follows, so the parse has
    // to fail.
    std::ofstream(Path("bad.xml"))
        << "<GeomDbgData><TriangleList><TriangleNum>2000000000</TriangleNum></TriangleList></GeomDbgData>";
    EXPECT_FALSE(list.ParseXml(Path("bad.xml").c_str()));
    // Here the count is right, but the triangle has one corner out of three and lacks the rest.
    std::ofstream(Path("bad2.xml"))
        << "<GeomDbgData><TriangleList><TriangleNum>1</TriangleNum>"
           "<Triangle_0><TriVec0><Position>0, 0, 0</Position></TriVec0></Triangle_0>"
           "</TriangleList></GeomDbgData>";
    EXPECT_FALSE(list.ParseXml(Path("bad2.xml").c_str()));
    // After two refused files the list still holds the one triangle it was built with.
    EXPECT_EQ(list.GetColData()->triNum, 1);
}

// A map of two layers: a quad at y = 0 (two triangles, two index buffers of 6 and 3 indices
// in one leaf) and a triangle far away.
OvcWriter TwoLayers() {
    OvcWriter w;
    // Seven points: 0 to 3 are the corners of the quad and 4 to 6 the far triangle. The colours
    // are numbered 1 to 7 in the same order, so a vertex i can be recognised by the value i + 1.
    w.AddPositions({0, 0, 0, 0, 0, 10, 10, 0, 0, 10, 0, 10, 100, 0, 100, 100, 0, 110, 110, 0, 100});
    w.AddColours({1, 2, 3, 4, 5, 6, 7});
    w.AddIndices16({0, 1, 2, 2, 1, 3});
    w.AddIndices16({1, 3, 0});
    w.AddIndices16({4, 5, 6});
    w.shaders = {"grass", "rock"};
    OvcMesh quad;
    quad.vertexBuffers = {0, 1};
    // Each pair names a shader and then an index buffer: buffer 0 gets "grass" and buffer 1 gets
    // "rock". Below, {1, 2} gives "rock" to the far triangle.
    quad.indexBuffers = {{0, 0}, {1, 1}};
    w.AddLeafTree(quad);
    OvcMesh far;
    far.vertexBuffers = {0, 1};
    far.indexBuffers = {{1, 2}};
    w.AddLeafTree(far);
    return w;
}

TEST_F(PhyExTriStruct, MapReadsLayersIntoTrees) {
    const std::vector<uint8_t> bytes = TwoLayers().Build();
    OrvoSharedPtr<OrvoPhyFileBuf> file(new OrvoPhyFileBuf(bytes.data(), int(bytes.size())));
    OrvoPhyTriMapDataSet set(file);
    OrvoPhyTriMap map(&set);
    // Turns each unexpected report into a failure that shows its text, which tells more than a
    // wrong tree count alone.
    for (const auto& b : reports.Boxes()) ADD_FAILURE() << b.text;
    ASSERT_EQ(map.GetTreeNum(), 2);
    const OrvoPhyTriABTree* tree = static_cast<const OrvoPhyTriABTree*>(map.GetTrees()[0].Get());
    // The layer is a single leaf, so the root is the one node and carries the geometry itself.
    EXPECT_EQ(tree->GetNodeNum(), 1);
    const _stABTreeColData* root = tree->GetColData();
    ASSERT_FALSE(root->geom.IsNull());
    EXPECT_EQ(root->aabb, *root->geom->GetAABB());
    const _stTriListColData* list = static_cast<const OrvoPhyTriList*>(root->geom.Get())->GetColData();
    // Six indices and three indices give 2 + 1 triangles, merged into one list and numbered on
    // through both buffers. The first two keep the name "grass", the third "rock".
    ASSERT_EQ(list->triNum, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list->tris[i].data.id, i);
    EXPECT_STREQ(static_cast<const char*>(list->tris[0].data.userdata), "grass");
    EXPECT_STREQ(static_cast<const char*>(list->tris[2].data.userdata), "rock");
    // Triangle 1 has the indices 2, 1, 3, so its third corner is vertex 3, whose colour is 4.
    EXPECT_EQ(list->tris[1].data.attr[2], 4u);
    EXPECT_NEAR(list->tris[0].data.normal.y, 1.0f, 1e-6f);
    EXPECT_EQ(map.GetAABB()->GetMax(), V(110, 0, 110));
}

TEST_F(PhyExTriStruct, BadFilesGiveAMapWithoutTrees) {
    OvcWriter w = TwoLayers();
    w.version = 2;
    std::vector<uint8_t> bytes = w.Build();
    OrvoSharedPtr<OrvoPhyFileBuf> v2(new OrvoPhyFileBuf(bytes.data(), int(bytes.size())));
    OrvoPhyTriMap a(v2);
    EXPECT_EQ(a.GetTreeNum(), 0);
    // The version is put back before the map kind is changed, so each of the two files has a
    // single fault and each adds one report.
    w.version = 1;
    w.mapKind = 2;
    bytes = w.Build();
    OrvoSharedPtr<OrvoPhyFileBuf> k2(new OrvoPhyFileBuf(bytes.data(), int(bytes.size())));
    OrvoPhyTriMap b(k2);
    EXPECT_EQ(CountReports("Invalid ovc file!"), 2u);
    EXPECT_TRUE(b.GetAABB()->IsCleared());

    // Cut anywhere, the file never reads past its end.
    w.mapKind = 1;
    bytes = w.Build();
    // The cuts start at 0, so an empty buffer is tried as well. A shortened file may still yield
    // some trees, hence an upper limit and not a fixed count.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        OrvoSharedPtr<OrvoPhyFileBuf> part(new OrvoPhyFileBuf(bytes.data(), int(cut)));
        OrvoPhyTriMap m(part);
        EXPECT_LE(m.GetTreeNum(), 2);
    }
    // Indices past the positions are skipped.
    OvcWriter wild = TwoLayers();
    // Changes one byte of the far triangle's first index, which makes it at least 255, far past
    // the seven positions.
    wild.indexBuffers[2].bytes[0] = 0xFF;
    bytes = wild.Build();
    OrvoSharedPtr<OrvoPhyFileBuf> f(new OrvoPhyFileBuf(bytes.data(), int(bytes.size())));
    OrvoPhyTriMap m(f);
    ASSERT_EQ(m.GetTreeNum(), 2);
    // The second layer still gets its tree, but its one triangle was dropped, so the root has no
    // geometry.
    EXPECT_TRUE(static_cast<const OrvoPhyTriABTree*>(m.GetTrees()[1].Get())->GetColData()->geom.IsNull());
}

TEST_F(PhyExTriStruct, InnerNodesUniteTheirChildren) {
    OvcWriter w = TwoLayers();
    auto inner = std::make_unique<OvcNode>();
    inner->leaf = false;
    // The nodes are moved, not copied, which leaves empty pointers in w.trees. They have to be
    // cleared before the new root is added, so that the file has exactly one tree.
    inner->child[0] = std::move(w.trees[0]);
    inner->child[1] = std::move(w.trees[1]);
    w.trees.clear();
    w.trees.push_back(std::move(inner));
    const std::vector<uint8_t> bytes = w.Build();
    OrvoSharedPtr<OrvoPhyFileBuf> file(new OrvoPhyFileBuf(bytes.data(), int(bytes.size())));
    OrvoPhyTriMap map(file);
    ASSERT_EQ(map.GetTreeNum(), 1);
    const OrvoPhyTriABTree* tree = static_cast<const OrvoPhyTriABTree*>(map.GetTrees()[0].Get());
    // One inner node and two leaves. The inner node has no geometry of its own; its box joins the
    // quad, (0, 0, 0) to (10, 0, 10), with the triangle that reaches (110, 0, 110).
    EXPECT_EQ(tree->GetNodeNum(), 3);
    const _stABTreeColData* root = tree->GetColData();
    EXPECT_TRUE(root->geom.IsNull());
    EXPECT_EQ(root->aabb.GetMin(), V(0, 0, 0));
    EXPECT_EQ(root->aabb.GetMax(), V(110, 0, 110));
}

TEST_F(PhyExTriStruct, TheFuzzSeedIsAValidMap) {
    std::ifstream in(std::string(ORVO_TEST_DATA_DIR) + "/fuzz/OrvoMapFile_fuzz/two_leaves.ovc",
                     std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration. If the file can't be opened, the vector is empty and the next assertion stops
    // the test.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    OrvoSharedPtr<OrvoPhyFileBuf> file(new OrvoPhyFileBuf(bytes.data(), int(bytes.size())));
    OrvoPhyTriMap map(file);
    ASSERT_EQ(map.GetTreeNum(), 1);
    // An inner root over two leaves gives three nodes, and reading the seed must not raise a
    // report.
    EXPECT_EQ(static_cast<const OrvoPhyTriABTree*>(map.GetTrees()[0].Get())->GetNodeNum(), 3);
    EXPECT_TRUE(reports.Boxes().empty());
}

}  // namespace
}  // namespace phyex
