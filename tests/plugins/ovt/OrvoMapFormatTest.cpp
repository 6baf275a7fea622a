// The bytes of map files: the worked sizes of the smallest files, the header and identifier
// checks, the child-marker rules and the reader's answer to cut or lying files.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "plugins/ovt/MapBuilder.h"

namespace {

using namespace ovttest;
using KVRN_ORVO_MAP_PLUGIN::OVT_DATA_START;

class MapFormat : public ::testing::Test {
protected:
    Buffers m_Buffers;
};

// One tree whose root is a leaf without lists or meshes, no shaders.
std::vector<uint8_t> Smallest(int kind) {
    if (kind == MAP_KIND_COLLISION) {
        CMapForCD map;
        Give(map, Tree("t", Leaf()));
        return Write(map);
    }
    CMapForRendering map;
    Give(map, Tree("t", Leaf()));
    return Write(map);
}

TEST_F(MapFormat, SmallestFilesHaveTheirWorkedSizesAndDirectories) {
    const std::vector<uint8_t> collision = Smallest(MAP_KIND_COLLISION);
    ASSERT_EQ(collision.size(), 1281u);
    const int32_t counts[] = {1, 0, 0, 1, 0, -1};
    const int32_t offsets[] = {0, 449, 513, 577, 709, -1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(DirectoryCount(collision, i), counts[i]) << i;
        EXPECT_EQ(DirectoryOffset(collision, i), offsets[i]) << i;
    }
    EXPECT_EQ(U32(collision, 0), 0x4F565400u);
    EXPECT_EQ(U32(collision, 4), 1u);
    EXPECT_EQ(U32(collision, 72), 1u);
    // The collision file ends with the shader chunk: only its identifier.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&collision[1281 - 64])), "trunkid_shaderlist");

    const std::vector<uint8_t> rendering = Smallest(MAP_KIND_RENDERING);
    ASSERT_EQ(rendering.size(), 1345u);
    EXPECT_EQ(U32(rendering, 72), 2u);
    EXPECT_EQ(DirectoryCount(rendering, 5), 0);
    EXPECT_EQ(DirectoryOffset(rendering, 5), 773);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rendering[1345 - 64])), "trunkid_lightlist");

    for (const std::vector<uint8_t>* file : {&collision, &rendering}) {
        CMap* map = Read(*file);
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->GetTreeCount(), 1);
        EXPECT_TRUE(map->GetTree(0)->m_pRoot->IsLeaf());
        EXPECT_EQ(Write(*map), *file);
        delete map;
    }
}

// The node record of the smallest file starts after the data area's tree chunk identifier
// and the tree item head.
const size_t kRoot = OVT_DATA_START + 64 + 260;

// An inner root with two leaves, so both kinds of node can be given markers.
std::vector<uint8_t> ThreeNodes() {
    CMapForCD map;
    Give(map, Tree("t", Inner(Leaf(), Leaf())));
    return Write(map);
}

TEST_F(MapFormat, ChildMarkersMustAgreeWithTheLeafFlag) {
    const std::vector<uint8_t> base = ThreeNodes();
    ASSERT_FALSE(base.empty());
    const size_t leafNode = kRoot + 125;  // the left leaf follows the root's record
    struct Case {
        size_t node;
        uint8_t leaf;
        uint32_t left, right;
        bool valid;
    } cases[] = {
        {leafNode, 1, 0, 0, true},        {leafNode, 1, 0, 5, false}, {leafNode, 1, 5, 0, false},
        {leafNode, 1, 7, 9, false},       {leafNode, 2, 0, 0, false}, {kRoot, 0, 1, 1, true},
        {kRoot, 0, 0xFFFFFFFFu, 3, true}, {kRoot, 0, 0, 5, false},    {kRoot, 0, 5, 0, false},
        {kRoot, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = base;
        file[c.node + 4] = c.leaf;
        PutU32(file, c.node + 5, c.left);
        PutU32(file, c.node + 9, c.right);
        CMap* map = Read(file);
        EXPECT_EQ(map != nullptr, c.valid) << c.node << " " << int(c.leaf) << " " << c.left << " " << c.right;
        delete map;
    }
    // The parent marker is not interpreted.
    std::vector<uint8_t> file = base;
    PutU32(file, kRoot, 0x12345678u);
    CMap* map = Read(file);
    EXPECT_NE(map, nullptr);
    delete map;
}

TEST_F(MapFormat, HeaderAndIdentifiersAreChecked) {
    const std::vector<uint8_t> base = Smallest(MAP_KIND_RENDERING);
    struct Case {
        size_t at;
        uint32_t value;
        bool valid;
    } cases[] = {
        {0, 0x4F565401u, false},
        {4, 2, false},
        {72, 0, false},
        {72, 3, false},
        {72, 1, true},
        // the light entry of a rendering map: a negative count is refused
        {76 + 5 * 72 + 64, 0xFFFFFFFFu, false},
        // a chunk offset that leaves the file
        {76 + 1 * 72 + 68, 0x7FFFFFF0u, false},
        {76 + 1 * 72 + 68, 0xFFFFFFF0u, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = base;
        PutU32(file, c.at, c.value);
        CMap* map = Read(file);
        EXPECT_EQ(map != nullptr, c.valid) << c.at << " " << c.value;
        delete map;
    }
    // Identifiers in any case are accepted; one without its terminator, or another word, is not.
    std::vector<uint8_t> upper = base;
    for (size_t i = OVT_DATA_START; i < OVT_DATA_START + 19; ++i) upper[i] = uint8_t(toupper(upper[i]));
    CMap* map = Read(upper);
    EXPECT_NE(map, nullptr);
    delete map;
    std::vector<uint8_t> unterminated = base;
    for (size_t i = OVT_DATA_START; i < OVT_DATA_START + 64; ++i) unterminated[i] = 'a';
    EXPECT_EQ(Read(unterminated), nullptr);
    std::vector<uint8_t> other = base;
    other[OVT_DATA_START + 8] = 'x';
    EXPECT_EQ(Read(other), nullptr);
    // The directory's identifiers are not the ones checked.
    std::vector<uint8_t> directory = base;
    directory[76] = 'x';
    map = Read(directory);
    EXPECT_NE(map, nullptr);
    delete map;
}

TEST_F(MapFormat, TreeNamesOfThirtyTwoCharactersAreRefused) {
    std::vector<uint8_t> file = Smallest(MAP_KIND_COLLISION);
    const size_t name = OVT_DATA_START + 64 + 68;
    for (size_t i = 0; i < 31; ++i) file[name + i] = 'n';
    CMap* map = Read(file);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(std::string(map->GetTree(0)->GetName()), std::string(31, 'n'));
    delete map;
    file[name + 31] = 'n';
    EXPECT_EQ(Read(file), nullptr);
}

TEST_F(MapFormat, EveryCutOfAFileIsRefused) {
    // A file with every kind of item: two trees, meshes, shaders, lists and portals.
    CMapForCD map;
    CABTNode* a = Leaf({Floor(0, 0, 1, 1, 0, "grass", {7, 8, 9, 10})}, {1, 2});
    CABTNode* b = Leaf({Floor(1, 0, 2, 1, 0, "stone")});
    a->m_VisibleNodes.push_back(b);
    CABTPortal portal = {};
    portal.nodes.push_back(b);
    a->m_Portals.push_back(portal);
    Give(map, Tree("first", Inner(a, b), true));
    Give(map, Tree("second", Leaf({Floor(0, 0, 1, 1, 2, "grass")})));
    const std::vector<uint8_t> file = Write(map);
    ASSERT_FALSE(file.empty());
    for (size_t length = 0; length < file.size(); ++length) {
        CMap* cut = nullptr;
        std::string problem;
        EXPECT_NE(CMapIO().Read(&cut, file.data(), unsigned(length), &problem), 0) << length;
        EXPECT_EQ(cut, nullptr);
        EXPECT_EQ(problem.rfind("the file ends ", 0), 0u) << length << ": " << problem;
    }
    CMap* whole = Read(file);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetTreeCount(), 2);
    delete whole;
}

TEST_F(MapFormat, LyingCountsAndNumbersAreRefused) {
    CMapForCD map;
    CABTNode* a = Leaf({Floor(0, 0, 1, 1, 0, "grass")});
    CABTNode* b = Leaf();
    a->m_VisibleNodes.push_back(b);
    Give(map, Tree("t", Inner(a, b)));
    const std::vector<uint8_t> base = Write(map);
    ASSERT_FALSE(base.empty());
    const size_t leaf = kRoot + 125;
    // The left leaf: n = 1 visible node at 113, then m, then the mesh record.
    const size_t meshRecord = leaf + 113 + 4 + 4 + 4;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"tree count", 76 + 64, 2},
        {"tree count negative", 76 + 64, 0xFFFFFFFFu},
        {"vertex-buffer count", 76 + 72 + 64, 5},
        {"object-list count", 76 + 3 * 72 + 64, 0x10000000u},
        {"shader count", 76 + 4 * 72 + 64, 0x01000000u},
        {"visible count", leaf + 109, 0x40000000u},
        {"visible node number", leaf + 113, 3},
        {"portal count", leaf + 117, 0x7FFFFFFFu},
        {"mesh count", leaf + 121, 9},
        {"element count", meshRecord, 0x3FFFFFFFu},
        {"vertex-buffer number", meshRecord + 4, 1},
        {"submesh count", meshRecord + 8, 2},
        {"shader number", meshRecord + 12, 1},
        {"index-buffer number", meshRecord + 16, 1},
        {"object-list number", meshRecord + 20, 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = base;
        PutU32(file, c.at, c.value);
        CMap* read = Read(file);
        EXPECT_EQ(read, nullptr) << c.what;
        delete read;
    }
}

// The items of the vertex- and index-buffer chunks of a file with one mesh.
TEST_F(MapFormat, BufferItemsAreCheckedFieldByField) {
    CMapForCD map;
    Give(map, Tree("t", Leaf({Floor(0, 0, 1, 1, 0, "grass")})));
    const std::vector<uint8_t> base = Write(map);
    const size_t vertexItem = OVT_DATA_START + size_t(DirectoryOffset(base, 1)) + 64;
    const size_t indexItem = OVT_DATA_START + size_t(DirectoryOffset(base, 2)) + 64;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool valid;
    } cases[] = {
        {"size not a multiple of the element", vertexItem + 64, 47, false},
        {"negative size", vertexItem + 64, 0xFFFFFFF4u, false},
        {"size past the end", vertexItem + 64, 0x7FFFFFF8u, false},
        {"element usage outside the engine's", vertexItem + 68, 10, false},
        {"buffer usage", vertexItem + 72, 3, false},
        {"element type 5", vertexItem + 76, 5, false},
        {"element type 3: 48 bytes hold three vertices, the indices name four", vertexItem + 76, 3, false},
        {"stream past the streams", vertexItem + 84, 16, false},
        {"index format 2", indexItem + 68, 2, false},
        {"index format 1 over 12 bytes", indexItem + 68, 1, false},  // 3 indices name vertex 0x00020001
        {"odd index size", indexItem + 64, 11, false},
        {"index buffer usage", indexItem + 72, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = base;
        PutU32(file, c.at, c.value);
        CMap* read = Read(file);
        EXPECT_EQ(read != nullptr, c.valid) << c.what;
        delete read;
    }
    // An index naming a vertex the mesh does not have.
    std::vector<uint8_t> file = base;
    file[indexItem + 76] = 4;
    EXPECT_EQ(Read(file), nullptr);
    file[indexItem + 76] = 3;
    CMap* read = Read(file);
    EXPECT_NE(read, nullptr);
    delete read;
}

TEST_F(MapFormat, DeepTreesAreRefusedWithoutDeepRecursion) {
    // A chain of inner nodes, each with a leaf on its right, deeper than any map needs.
    auto chain = [](int depth) {
        CABTNode* node = Leaf();
        for (int i = 1; i < depth; ++i) node = Inner(node, Leaf());
        return node;
    };
    CMapForCD shallow;
    Give(shallow, Tree("t", chain(256)));
    const std::vector<uint8_t> file = Write(shallow);
    ASSERT_FALSE(file.empty());
    CMap* read = Read(file);
    EXPECT_NE(read, nullptr);
    delete read;
    CMapForCD deep;
    Give(deep, Tree("t", chain(257)));
    EXPECT_TRUE(Write(deep).empty());

    // A file claiming 100000 nested inner nodes: each record is read and refused at the cap.
    std::vector<uint8_t> nested = Smallest(MAP_KIND_COLLISION);
    std::vector<uint8_t> record(nested.begin() + long(kRoot), nested.begin() + long(kRoot) + 125);
    record[4] = 0;
    PutU32(record, 5, 1);
    PutU32(record, 9, 1);
    std::vector<uint8_t> many(nested.begin(), nested.begin() + long(kRoot));
    for (int i = 0; i < 100000; ++i) many.insert(many.end(), record.begin(), record.end());
    EXPECT_EQ(Read(many), nullptr);
}

}  // namespace
