// The map file parser: the header and directory, chunks and identifiers, items whose sizes lie,
// trees read in pre-order under each reader's rules, and every cut of a file read within it.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "MapFile/OrvoMapFile.h"
#include "engine/core/MapFile/OvcWriter.h"

namespace {

using namespace OrvoMapFormat;
using ovcfile::OvcMesh;
using ovcfile::OvcNode;
using ovcfile::OvcWriter;

const OrvoMapTreeRules kLoose{false, 64};
const OrvoMapTreeRules kBinary{true, 64};

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A field of 64 bytes holding the text, then zeros.
std::vector<uint8_t> Field(const char* text, size_t length) {
    std::vector<uint8_t> field(64, 0);
    std::memcpy(field.data(), text, length);
    return field;
}

// An inner root whose left child is a leaf with a mesh and a visible-node list, and whose right
// child is an inner node over two leaves, one with a portal.
OvcWriter Branches() {
    OvcWriter w;
    w.AddPositions({0, 0, 0, 0, 0, 1, 1, 0, 0});
    w.AddIndices16({0, 1, 2});
    w.shaders = {"grass"};
    auto root = std::make_unique<OvcNode>();
    root->leaf = false;
    root->child[0] = std::make_unique<OvcNode>();
    OvcMesh mesh;
    mesh.vertexBuffers = {0};
    mesh.indexBuffers = {{0, 0}};
    root->child[0]->meshes.push_back(mesh);
    root->child[0]->visible = {3, 4};
    root->child[1] = std::make_unique<OvcNode>();
    root->child[1]->leaf = false;
    root->child[1]->child[0] = std::make_unique<OvcNode>();
    root->child[1]->child[0]->portals = {{1, 4}};
    root->child[1]->child[1] = std::make_unique<OvcNode>();
    w.trees.push_back(std::move(root));
    return w;
}

// The position of the first tree's first node record.
size_t FirstNode(const OrvoMapFileReader& file) {
    OrvoMapFileHeader h;
    size_t at = 0;
    EXPECT_TRUE(file.ReadHeader(h));
    EXPECT_TRUE(file.ChunkAt(h.trunks[CHUNK_TREES], at));
    return at + OVT_IDENTIFIER_SIZE + OVT_TREE_HEAD_SIZE;
}

TEST(OrvoMapFile, HeaderAndChunks) {
    std::vector<uint8_t> bytes = Branches().Build();
    OrvoMapFileHeader h;
    EXPECT_FALSE(OrvoMapFileReader(bytes.data(), OVT_DATA_START - 1).ReadHeader(h));
    EXPECT_FALSE(OrvoMapFileReader(nullptr, bytes.size()).ReadHeader(h));
    const OrvoMapFileReader file(bytes.data(), bytes.size());
    ASSERT_TRUE(file.ReadHeader(h));
    EXPECT_EQ(h.magic, OVT_MAGIC);
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.kind, 1);
    EXPECT_EQ(h.trunks[CHUNK_TREES].count, 1);
    EXPECT_EQ(h.trunks[CHUNK_TREES].offset, 0);
    size_t at = 0;
    ASSERT_TRUE(file.ChunkAt(h.trunks[CHUNK_VERTEX_BUFFERS], at));
    EXPECT_TRUE(OrvoMapFileReader::IdentifierIs(file.Data() + at, kChunkIdentifiers[CHUNK_VERTEX_BUFFERS],
                                                OrvoMapIdMatch::ExactWithTerminator));

    // A negative offset, or one that leaves no room for the identifier, names no chunk.
    for (const int32_t offset : {-1, int32_t(bytes.size() - OVT_DATA_START - 63), 0x7FFFFFFF}) {
        EXPECT_FALSE(file.ChunkAt(_stOVCTrunkHeader{1, offset}, at)) << offset;
    }
    EXPECT_TRUE(file.ChunkAt(_stOVCTrunkHeader{1, int32_t(bytes.size() - OVT_DATA_START - 64)}, at));
    // Counts whose smallest items the bytes left cannot hold.
    EXPECT_TRUE(file.CountFits(bytes.size(), 0, 88));
    EXPECT_TRUE(file.CountFits(bytes.size() - 176, 2, 88));
    EXPECT_FALSE(file.CountFits(bytes.size() - 175, 2, 88));
    EXPECT_FALSE(file.CountFits(0, 0xFFFFFFFFu, 4));
    EXPECT_FALSE(file.CountFits(bytes.size() + 1, 0, 4));
}

TEST(OrvoMapFile, IdentifiersMatchByTheReadersRule) {
    const struct {
        std::vector<uint8_t> field;
        bool exact, ignoringCase;
    } cases[] = {
        {Field("trunkid_abttreelist", 19), true, true},
        {Field("TRUNKID_AbtTreeList", 19), false, true},
        {Field("trunkid_abttree", 15), false, false},
        {Field("trunkid_abttreelistx", 20), false, false},
        // What follows the terminator means nothing.
        {Field("trunkid_abttreelist\0garbage", 27), true, true},
        // The text without its terminator, the field full to its end.
        {Field("trunkid_abttreelistxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 64), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrvoMapFileReader::IdentifierIs(c.field.data(), "trunkid_abttreelist",
                                                  OrvoMapIdMatch::ExactWithTerminator),
                  c.exact);
        EXPECT_EQ(OrvoMapFileReader::IdentifierIs(c.field.data(), "trunkid_abttreelist",
                                                  OrvoMapIdMatch::IgnoreCase),
                  c.ignoringCase);
    }
    EXPECT_FALSE(OrvoMapFileReader::IdentifierIs(nullptr, "aaaa", OrvoMapIdMatch::IgnoreCase));
}

TEST(OrvoMapFile, ItemSizesAreCheckedAgainstTheFile) {
    OvcWriter w = Branches();
    std::vector<uint8_t> bytes = w.Build();
    OrvoMapFileHeader h;
    OrvoMapFileReader(bytes.data(), bytes.size()).ReadHeader(h);
    size_t first = 0;
    OrvoMapFileReader(bytes.data(), bytes.size()).ChunkAt(h.trunks[CHUNK_VERTEX_BUFFERS], first);
    first += OVT_IDENTIFIER_SIZE;
    {
        const OrvoMapFileReader file(bytes.data(), bytes.size());
        size_t at = first;
        OrvoMapVertexItem item;
        ASSERT_TRUE(file.ReadVertexItem(at, item));
        EXPECT_EQ(item.size, 36u);
        EXPECT_EQ(item.spec.type, 2u);
        EXPECT_EQ(item.data, file.Data() + first + OVT_VERTEX_ITEM_HEAD_SIZE);
        EXPECT_EQ(at, first + OVT_VERTEX_ITEM_HEAD_SIZE + 36);
        at += OVT_IDENTIFIER_SIZE;  // the index buffers' chunk follows
        OrvoMapIndexItem index;
        ASSERT_TRUE(file.ReadIndexItem(at, index));
        EXPECT_EQ(index.size, 6u);
    }
    // A size past the end, or negative as the signed field it is, reads no item.
    for (const uint32_t size : {uint32_t(bytes.size()), 0x80000000u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> lying = bytes;
        PutU32(lying, first + 64, size);
        const OrvoMapFileReader file(lying.data(), lying.size());
        size_t at = first;
        OrvoMapVertexItem item;
        EXPECT_FALSE(file.ReadVertexItem(at, item)) << size;
        EXPECT_EQ(at, first);
        OrvoMapIndexItem index;
        EXPECT_FALSE(file.ReadIndexItem(at, index)) << size;
        OrvoMapObjectItem object;
        EXPECT_FALSE(file.ReadObjectItem(at, object)) << size;
    }
    // Heads that do not fit.
    const OrvoMapFileReader file(bytes.data(), bytes.size());
    size_t near = bytes.size() - 100;
    OrvoMapShaderItem shader;
    OrvoMapTreeHead head;
    EXPECT_FALSE(file.ReadShaderItem(near, shader));
    EXPECT_FALSE(file.ReadTreeHead(near, head));
    near = bytes.size() - 128;
    EXPECT_TRUE(file.ReadShaderItem(near, shader));
    EXPECT_EQ(near, bytes.size());
}

TEST(OrvoMapFile, TreesReadInPreOrderWithTheirLinks) {
    const std::vector<uint8_t> bytes = Branches().Build();
    const OrvoMapFileReader file(bytes.data(), bytes.size());
    size_t at = FirstNode(file);
    OrvoMapNodeList nodes;
    ASSERT_EQ(file.ReadTree(at, kBinary, nodes), OrvoMapTreeStatus::Ok);
    ASSERT_EQ(nodes.size(), 5u);
    const int parents[5] = {-1, 0, 0, 2, 2};
    const int left[5] = {1, -1, 3, -1, -1}, right[5] = {2, -1, 4, -1, -1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(nodes[size_t(i)].parent, parents[i]) << i;
        EXPECT_EQ(nodes[size_t(i)].children[0], left[i]) << i;
        EXPECT_EQ(nodes[size_t(i)].children[1], right[i]) << i;
        EXPECT_EQ(nodes[size_t(i)].leaf != 0, left[i] < 0) << i;
    }
    ASSERT_EQ(nodes[1].meshes.size(), 1u);
    EXPECT_EQ(nodes[1].meshes[0].vertexBuffers, OrvoMapNumberList({0}));
    ASSERT_EQ(nodes[1].meshes[0].submeshes.size(), 1u);
    EXPECT_EQ(nodes[1].meshes[0].submeshes[0], std::make_pair(0u, 0u));
    EXPECT_EQ(nodes[1].visible, OrvoMapNumberList({3, 4}));
    ASSERT_EQ(nodes[3].portals.size(), 1u);
    EXPECT_EQ(nodes[3].portals[0].nodes, OrvoMapNumberList({1, 4}));
    // The tree is the last thing of its chunk: the position is at the vertex buffers' chunk.
    OrvoMapFileHeader h;
    file.ReadHeader(h);
    EXPECT_EQ(at, OVT_DATA_START + size_t(h.trunks[CHUNK_VERTEX_BUFFERS].offset));
}

TEST(OrvoMapFile, TreeRulesOfTheReaders) {
    // A leaf flag of 2 is a leaf to the loose rule and invalid to the binary one.
    OvcWriter w;
    w.AddLeafTree(OvcMesh());
    w.trees[0]->leafFlag = 2;
    std::vector<uint8_t> bytes = w.Build();
    OrvoMapFileReader file(bytes.data(), bytes.size());
    size_t at = FirstNode(file);
    OrvoMapNodeList nodes;
    EXPECT_EQ(file.ReadTree(at, kLoose, nodes), OrvoMapTreeStatus::Ok);
    at = FirstNode(file);
    EXPECT_EQ(file.ReadTree(at, kBinary, nodes), OrvoMapTreeStatus::InvalidNode);

    // Child markers that disagree with the leaf flag, under either rule.
    bytes = Branches().Build();
    const size_t node = FirstNode(OrvoMapFileReader(bytes.data(), bytes.size()));
    PutU32(bytes, node + 9, 0);
    for (const OrvoMapTreeRules& rules : {kLoose, kBinary}) {
        OrvoMapFileReader marked(bytes.data(), bytes.size());
        at = node;
        EXPECT_EQ(marked.ReadTree(at, rules, nodes), OrvoMapTreeStatus::InvalidNode);
    }

    // A chain of inner nodes: three levels read with three allowed, four do not.
    OvcWriter deep;
    auto root = std::make_unique<OvcNode>();
    OvcNode* n = root.get();
    for (int level = 1; level < 4; ++level) {
        n->leaf = false;
        n->child[0] = std::make_unique<OvcNode>();
        n->child[1] = std::make_unique<OvcNode>();
        n = n->child[0].get();
    }
    deep.trees.push_back(std::move(root));
    bytes = deep.Build();
    file = OrvoMapFileReader(bytes.data(), bytes.size());
    at = FirstNode(file);
    EXPECT_EQ(file.ReadTree(at, OrvoMapTreeRules{true, 4}, nodes), OrvoMapTreeStatus::Ok);
    EXPECT_EQ(nodes.size(), 7u);
    at = FirstNode(file);
    EXPECT_EQ(file.ReadTree(at, OrvoMapTreeRules{true, 3}, nodes), OrvoMapTreeStatus::TooDeep);
}

// Cut anywhere inside its trees, a file is truncated, never read past: each cut is a block of its
// own size, so a sanitizer build sees any read beyond it.
TEST(OrvoMapFile, EveryCutOfATreeIsTruncated) {
    const std::vector<uint8_t> bytes = Branches().Build();
    const size_t node = FirstNode(OrvoMapFileReader(bytes.data(), bytes.size()));
    OrvoMapFileHeader h;
    OrvoMapFileReader(bytes.data(), bytes.size()).ReadHeader(h);
    const size_t end = OVT_DATA_START + size_t(h.trunks[CHUNK_VERTEX_BUFFERS].offset);
    for (size_t cut = node; cut < end; ++cut) {
        std::unique_ptr<uint8_t[]> part(new uint8_t[cut]);
        std::memcpy(part.get(), bytes.data(), cut);
        const OrvoMapFileReader file(part.get(), cut);
        size_t at = node;
        OrvoMapNodeList nodes;
        ASSERT_EQ(file.ReadTree(at, kBinary, nodes), OrvoMapTreeStatus::Truncated) << cut;
        EXPECT_LE(at, cut);
    }
    // Lying counts of a node's lists are refused before anything is sized by them.
    for (const size_t field : {size_t(109), size_t(109 + 4 + 8 + 4)}) {
        std::vector<uint8_t> lying = bytes;
        const size_t leaf = node + 125;  // the root's record holds no lists: its left child follows
        PutU32(lying, leaf + field, 0x40000000u);
        const OrvoMapFileReader file(lying.data(), lying.size());
        size_t at = node;
        OrvoMapNodeList nodes;
        EXPECT_EQ(file.ReadTree(at, kBinary, nodes), OrvoMapTreeStatus::Truncated) << field;
    }
}

}  // namespace
