// Index sources: the ".ovi" file as written and read, malformed files, and the index nodes that
// build their children from a shared source and record them into it.

#include <cstring>
#include <fstream>
#include <iterator>

#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoIndexSource.h"
#include "Object/OrvoModelNode.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

std::vector<uint8_t> Bytes(const OrvoIndexSource& source) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(source.SaveToMemory(out));
    return out;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The offset of a chunk's head, or 0.
size_t FindChunk(const std::vector<uint8_t>& b, const char* tag) {
    for (size_t at = 16; at + 8 <= b.size(); at += 8 + U32(b, at + 4))
        if (std::memcmp(&b[at], tag, 4) == 0) return at;
    return 0;
}

OrvoIndexSource::Object Model(const char* name, const char* resource, const char* parent = "") {
    OrvoIndexSource::Object object;
    object.type = OrvoIndexSource::OBJECT_MODEL;
    object.name = name;
    object.resource = resource;
    object.parent = parent;
    return object;
}

TEST(IndexSource, OneModelWritesThreeStringsOneMatrixAndOneRecord) {
    OrvoIndexSource source;
    source.GetObjects().Append(Model("A", "tree"));
    const std::vector<uint8_t> b = Bytes(source);
    ASSERT_GE(b.size(), 16u);
    EXPECT_EQ(std::memcmp(b.data(), "OVI\0", 4), 0);
    EXPECT_EQ(U32(b, 4), 1u);
    const size_t sbuf = FindChunk(b, "SBUF"), sidx = FindChunk(b, "SIDX"), timt = FindChunk(b, "TIMT"),
                 tiob = FindChunk(b, "TIOB");
    ASSERT_TRUE(sbuf && sidx && timt && tiob);
    EXPECT_EQ(FindChunk(b, "TIAS"), 0u);
    EXPECT_EQ(FindChunk(b, "TIES"), 0u);
    EXPECT_EQ(U32(b, sbuf + 4), 8u);  // "", "A", "tree"
    EXPECT_EQ(std::memcmp(&b[sbuf + 8], "\0A\0tree\0", 8), 0);
    EXPECT_EQ(U32(b, sidx + 4), 12u);
    EXPECT_EQ(U32(b, timt + 4), 64u);
    ASSERT_EQ(U32(b, tiob + 4), 12u);
    const uint8_t record[12] = {1, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&b[tiob + 8], record, 12), 0);

    OrvoIndexSource read;
    const int before = read.GetUpdateID();
    ASSERT_TRUE(read.LoadFromMemory(b.data(), b.size()));
    EXPECT_EQ(read.GetUpdateID(), before + 1);
    ASSERT_EQ(read.GetNumObjects(), 1u);
    EXPECT_EQ(read.GetObjects()[0].name, "A");
    EXPECT_EQ(read.GetObjects()[0].resource, "tree");
    EXPECT_EQ(read.GetObjects()[0].parent, "");
}

TEST(IndexSource, EqualMatricesAndStringsShareEntries) {
    OrvoIndexSource source;
    OrvoIndexSource::Object a = Model("house", "tree"), b = Model("tree", "house", "house");
    a.matrix[3] = OrvoVec4(1, 2, 3, 1);
    b.matrix = a.matrix;
    source.GetObjects().Append(a);
    source.GetObjects().Append(b);
    const std::vector<uint8_t> bytes = Bytes(source);
    EXPECT_EQ(U32(bytes, FindChunk(bytes, "SIDX") + 4), 12u);  // "", house, tree
    EXPECT_EQ(U32(bytes, FindChunk(bytes, "TIMT") + 4), 128u);  // the identity and one more
    OrvoIndexSource read;
    ASSERT_TRUE(read.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(read.GetObjects()[1].matrix[3].z, 3.0f);
    EXPECT_EQ(read.GetObjects()[1].parent, "house");
}

TEST(IndexSource, MalformedFilesFailAndLeaveTheSourceAsItWas) {
    OrvoIndexSource good;
    good.GetObjects().Append(Model("A", "tree"));
    const std::vector<uint8_t> base = Bytes(good);
    const size_t sidx = FindChunk(base, "SIDX"), tiob = FindChunk(base, "TIOB"), sbuf = FindChunk(base, "SBUF");
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"version 2", 4, {2}},
        {"magic", 0, {'X'}},
        {"chunk past the end", sidx + 4, {0xFF, 0xFF, 0, 0}},
        {"offset past the strings", sidx + 8 + 4, {50, 0, 0, 0}},
        {"name index past the strings", tiob + 8 + 2, {9, 0}},
        {"matrix index past the matrices", tiob + 8 + 6, {1, 0}},
        {"string without its terminator", sbuf + 8 + 7, {'x'}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = base;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + long(c.at));
        OrvoIndexSource source(good);
        EXPECT_FALSE(source.LoadFromMemory(bytes.data(), bytes.size())) << c.what;
        EXPECT_EQ(source.GetUpdateID(), good.GetUpdateID()) << c.what;
        EXPECT_EQ(source.GetNumObjects(), 1u) << c.what;
    }
    // A truncated head and an unknown chunk between the known ones.
    std::vector<uint8_t> cut(base.begin(), base.end() - 3);
    OrvoIndexSource source;
    EXPECT_FALSE(source.LoadFromMemory(cut.data(), cut.size()));
    std::vector<uint8_t> extra(base.begin(), base.begin() + long(tiob));
    const uint8_t other[12] = {'J', 'U', 'N', 'K', 4, 0, 0, 0, 1, 2, 3, 4};
    extra.insert(extra.end(), other, other + 12);
    extra.insert(extra.end(), base.begin() + long(tiob), base.end());
    ASSERT_TRUE(source.LoadFromMemory(extra.data(), extra.size()));
    EXPECT_EQ(source.GetNumObjects(), 1u);
}

TEST(IndexSource, MoreStringsThanSixteenBitIndicesNameAreNotSaved) {
    orvotest::ReportCapture reports;
    OrvoIndexSource source;
    source.GetObjects().SetGranularity(4096);
    for (int i = 0; i < 33000; ++i)
        source.GetObjects().Append(Model(("n" + std::to_string(i)).c_str(), ("r" + std::to_string(i)).c_str()));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(source.SaveToMemory(bytes));
    EXPECT_TRUE(reports.Contains("more strings or matrices"));
}

TEST(IndexSource, FilesAreReadOnlyWhenTheyCanBeOpenedForWriting) {
    orvotest::TempFolder dir;
    OrvoIndexSource source;
    source.GetObjects().Append(Model("A", "tree"));
    const std::string path = (dir / "place.ovi").c_str();
    ASSERT_TRUE(source.SaveToFile(OrvoString(path.c_str())));
    OrvoIndexSource read;
    EXPECT_TRUE(read.LoadFromFile(OrvoString(path.c_str())));
    EXPECT_FALSE(read.LoadFromFile(OrvoString((dir / "missing.ovi").c_str())));
}

// Models of one node each, built in code.
class OneNodeModel : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override { return OrvoResource::STATE_LOADED; }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
    void loadEndImpl(OrvoResource* resource) override {
        static_cast<OrvoModel*>(resource)->SetRoot(new OrvoNode(resource->GetName() + "_root"));
    }
};

class IndexNodes : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        for (const char* name : {"tree", "house"})
            OrvoModelManager::GetSingleton().Create(OrvoString(name), OrvoString(), &loader, nullptr);
    }
    void TearDown() override {
        delete scene;
        scene = nullptr;
        OrvoModelManager::GetSingleton().RemoveAll();
        SceneFixture::TearDown();
    }
    OneNodeModel loader;
};

TEST_F(IndexNodes, NodesSharingASourceRebuildWhenAnotherRecords) {
    OrvoIndexSourcePtr shared(new OrvoIndexSource());
    shared->GetObjects().Append(Model("A", "house"));
    shared->GetObjects().Append(Model("B", "tree", "house_root"));  // inside the model installed before
    shared->GetObjects().Append(Model("C", "tree", "nowhere"));
    shared->GetObjects().Append(Model("D", "tree", "C"));
    OrvoIndexNode* first = new OrvoIndexNode(shared);
    OrvoIndexNode* second = new OrvoIndexNode(shared);
    *scene << first << second;
    scene->Update(0.0f, false, true);
    EXPECT_NE(first->GetSubHierarchy(OrvoString("A")), nullptr);
    EXPECT_NE(first->GetSubHierarchy(OrvoString("B")), nullptr);
    EXPECT_EQ(first->GetSubHierarchy(OrvoString("C")), nullptr);
    EXPECT_EQ(first->GetSubHierarchy(OrvoString("D")), nullptr);

    OrvoModelNode* added = new OrvoModelNode(OrvoString("tree"));
    added->Rename(OrvoString("E"));
    *first << added;
    first->Update();
    EXPECT_EQ(first->GetSeenUpdateID(), shared->GetUpdateID());
    EXPECT_EQ(shared->GetNumObjects(), 3u);  // A, B below house_root, E
    EXPECT_EQ(shared->GetObjects()[1].parent, "house_root");
    scene->Update(0.0f, false, true);
    EXPECT_EQ(first->GetSubHierarchy(OrvoString("E")), added);  // not rebuilt from itself
    EXPECT_NE(second->GetSubHierarchy(OrvoString("E")), nullptr);

    OrvoIndexNode* copy = static_cast<OrvoIndexNode*>(OrvoHierarchy::DuplicateHierarchies(first));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetChildNum(), first->GetChildNum());  // its own children, not twice
    delete copy;
}

}  // namespace
}  // namespace scenetest
