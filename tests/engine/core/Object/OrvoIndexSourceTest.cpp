// Index sources: the ".ovi" file as written and read, malformed files, and the index nodes that
// build their children from a shared source and record them into it; effect objects with the
// effect sources they list for loading.

#include <cstring>
#include <fstream>
#include <iterator>

#include "Effect/OrvoEffectSourceManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoEffectNode.h"
#include "Object/OrvoIndexSource.h"
#include "Object/OrvoModelNode.h"
#include "engine/core/Object/ParticleFixture.h"

namespace scenetest {
namespace {

// A failed save is only a non-fatal test failure here, so the caller carries on with whatever the
// writer left in the vector.
std::vector<uint8_t> Bytes(const OrvoIndexSource& source) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(source.SaveToMemory(out));
    return out;
}

// Puts four bytes together low byte first, whatever the byte order of the machine. The caller must
// make sure that at + 3 is still inside the vector.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The offset of a chunk's head, or 0.
size_t FindChunk(const std::vector<uint8_t>& b, const char* tag) {
    // Chunks start after a 16-byte file head. Each has a four-byte tag and a 32-bit size that does
    // not count those eight bytes, so a chunk with 12 bytes of content moves the walk on by 20.
    for (size_t at = 16; at + 8 <= b.size(); at += 8 + U32(b, at + 4))
        if (std::memcmp(&b[at], tag, 4) == 0) return at;
    // No chunk can start before offset 16, which leaves 0 free to mean "not in the file".
    return 0;
}

// The matrix stays as the constructor set it. The tests count on that being the identity, which
// adds no second entry to the matrix chunk.
OrvoIndexSource::Object Placed(uint16_t type, const char* name, const char* resource, const char* parent) {
    OrvoIndexSource::Object object;
    object.type = type;
    object.name = name;
    object.resource = resource;
    object.parent = parent;
    return object;
}

OrvoIndexSource::Object Model(const char* name, const char* resource, const char* parent = "") {
    return Placed(OrvoIndexSource::OBJECT_MODEL, name, resource, parent);
}

OrvoIndexSource::Object Effect(const char* name, const char* resource, const char* parent = "") {
    return Placed(OrvoIndexSource::OBJECT_EFFECT, name, resource, parent);
}

// The strings of a written file, in index order.
std::vector<std::string> Strings(const std::vector<uint8_t>& b) {
    // SIDX holds one 32-bit offset per string, counted from the start of the SBUF content and not
    // from the start of the file.
    const size_t sbuf = FindChunk(b, "SBUF"), sidx = FindChunk(b, "SIDX");
    std::vector<std::string> out;
    if (sbuf == 0 || sidx == 0) return out;
    // The chunk size over four is the number of strings. For "", "A" and "tree" it is 12 / 4 = 3,
    // with offsets 0, 1 and 3; each string then runs up to its zero byte.
    for (uint32_t i = 0; i < U32(b, sidx + 4) / 4; ++i)
        out.push_back(reinterpret_cast<const char*>(&b[sbuf + 8 + U32(b, sidx + 8 + 4 * i)]));
    return out;
}

// The 16-bit entries of a chunk.
std::vector<uint16_t> Entries16(const std::vector<uint8_t>& b, const char* tag) {
    const size_t at = FindChunk(b, tag);
    std::vector<uint16_t> out;
    // A chunk that is not there gives the same empty list as one without entries; a test that must
    // tell them apart asks FindChunk.
    if (at == 0) return out;
    for (uint32_t i = 0; i < U32(b, at + 4) / 2; ++i)
        out.push_back(uint16_t(b[at + 8 + 2 * i] | b[at + 9 + 2 * i] << 8));
    return out;
}

TEST(IndexSource, OneModelWritesThreeStringsOneMatrixAndOneRecord) {
    OrvoIndexSource source;
    source.GetObjects().Append(Model("A", "tree"));
    const std::vector<uint8_t> b = Bytes(source);
    ASSERT_GE(b.size(), 16u);
    EXPECT_EQ(std::memcmp(b.data(), "OVI\0", 4), 0);
    // The 32-bit word after the magic is the format version, and the reader is expected to refuse
    // 2.
    EXPECT_EQ(U32(b, 4), 1u);
    const size_t sbuf = FindChunk(b, "SBUF"), sidx = FindChunk(b, "SIDX"), timt = FindChunk(b, "TIMT"),
                 tiob = FindChunk(b, "TIOB");
    ASSERT_TRUE(sbuf && sidx && timt && tiob);
    EXPECT_EQ(FindChunk(b, "TIAS"), 0u);
    // Without effect objects the list of effect sources is left out altogether. A chunk written
    // with size zero would still be found and give an offset other than 0.
    EXPECT_EQ(FindChunk(b, "TIES"), 0u);
    EXPECT_EQ(U32(b, sbuf + 4), 8u);  // "", "A", "tree"
    EXPECT_EQ(std::memcmp(&b[sbuf + 8], "\0A\0tree\0", 8), 0);
    EXPECT_EQ(U32(b, sidx + 4), 12u);
    // One matrix of sixteen 32-bit floats.
    EXPECT_EQ(U32(b, timt + 4), 64u);
    ASSERT_EQ(U32(b, tiob + 4), 12u);
    // A record is six 16-bit values, low byte first: type 1 for a model, name string 1 ("A"),
    // resource string 2 ("tree"), matrix 0, a value that is 0 here, and parent string 0, the empty
    // one.
    const uint8_t record[12] = {1, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&b[tiob + 8], record, 12), 0);

    OrvoIndexSource read;
    // A successful load must raise the update ID by exactly one, since index nodes compare this
    // number with the one they last saw to tell that the list changed.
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
    // The two words cross over as name, resource and parent, so five uses have to come down to two
    // stored strings beside the empty one.
    OrvoIndexSource::Object a = Model("house", "tree"), b = Model("tree", "house", "house");
    a.matrix[3] = OrvoVec4(1, 2, 3, 1);
    b.matrix = a.matrix;
    source.GetObjects().Append(a);
    source.GetObjects().Append(b);
    const std::vector<uint8_t> bytes = Bytes(source);
    EXPECT_EQ(U32(bytes, FindChunk(bytes, "SIDX") + 4), 12u);   // "", house, tree
    // Two matrices of 64 bytes. The identity keeps its entry although neither object uses it.
    EXPECT_EQ(U32(bytes, FindChunk(bytes, "TIMT") + 4), 128u);  // the identity and one more
    OrvoIndexSource read;
    ASSERT_TRUE(read.LoadFromMemory(bytes.data(), bytes.size()));
    // Row 3 of the matrix carries the translation, so this z is the 3 set above.
    EXPECT_EQ(read.GetObjects()[1].matrix[3].z, 3.0f);
    EXPECT_EQ(read.GetObjects()[1].parent, "house");
}

TEST(IndexSource, MalformedFilesFailAndLeaveTheSourceAsItWas) {
    OrvoIndexSource good;
    good.GetObjects().Append(Model("A", "tree"));
    const std::vector<uint8_t> base = Bytes(good);
    const size_t sidx = FindChunk(base, "SIDX"), tiob = FindChunk(base, "TIOB"),
                 sbuf = FindChunk(base, "SBUF");
    // Each case overwrites a few bytes of a good file at one offset. The good file has three
    // strings in 8 bytes and one matrix, so offset 50, name index 9 and matrix index 1 each point
    // outside. In a record the name index sits at byte 2 and the matrix index at byte 6. Byte 7 of
    // the strings is the zero that ends "tree".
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
        // A new copy for each case keeps one failed load from affecting the next. The copy has to
        // carry the update ID too, as the check below compares it with that of the original.
        OrvoIndexSource source(good);
        EXPECT_FALSE(source.LoadFromMemory(bytes.data(), bytes.size())) << c.what;
        EXPECT_EQ(source.GetUpdateID(), good.GetUpdateID()) << c.what;
        EXPECT_EQ(source.GetNumObjects(), 1u) << c.what;
    }
    // A truncated head and an unknown chunk between the known ones.
    std::vector<uint8_t> cut(base.begin(), base.end() - 3);
    OrvoIndexSource source;
    // Three bytes short, the last chunk claims more content than the file still has.
    EXPECT_FALSE(source.LoadFromMemory(cut.data(), cut.size()));
    std::vector<uint8_t> extra(base.begin(), base.begin() + long(tiob));
    // A well-formed chunk with a tag the reader does not know: four bytes of tag, the size 4, and
    // four bytes of content. The reader has to step over it by its size and still find the records
    // behind it.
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
    // Each object brings two new strings, so with the empty one there are 66001, while a 16-bit
    // index can name 65536. The matrices are all equal, so it is the strings that go over the
    // limit.
    for (int i = 0; i < 33000; ++i)
        source.GetObjects().Append(
            Model(("n" + std::to_string(i)).c_str(), ("r" + std::to_string(i)).c_str()));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(source.SaveToMemory(bytes));
    EXPECT_TRUE(reports.Contains("more strings or matrices"));
}

// Saves and loads through a temporary folder; a path with no file behind it makes the load return
// false.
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
    // Nothing is read from disk: both loading steps report success at once, and the content is
    // made in loadEndImpl.
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
    // The root is named after the resource, so the model "house" has a root "house_root". Tests
    // use that name as the parent of objects placed inside an installed model.
    void loadEndImpl(OrvoResource* resource) override {
        static_cast<OrvoModel*>(resource)->SetRoot(new OrvoNode(resource->GetName() + "_root"));
    }
};

class IndexNodes : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The models are only registered here, with the fixture's loader to build them. The
        // manager keeps using that loader, so the models must be removed before the fixture goes.
        for (const char* name : {"tree", "house"})
            OrvoModelManager::GetSingleton().Create(OrvoString(name), OrvoString(), &loader, nullptr);
    }
    // The scene goes first because its nodes use the models. The pointer is cleared so that it
    // does not dangle while the base class tears down.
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
    // No node is called "nowhere", so C gets no node, and D, which hangs below C, gets none
    // either.
    shared->GetObjects().Append(Model("C", "tree", "nowhere"));
    shared->GetObjects().Append(Model("D", "tree", "C"));
    OrvoIndexNode* first = new OrvoIndexNode(shared);
    OrvoIndexNode* second = new OrvoIndexNode(shared);
    *scene << first << second;
    // Both index nodes build their children from the shared list during this update.
    scene->Update(0.0f, false, true);
    EXPECT_NE(first->GetSubHierarchy(OrvoString("A")), nullptr);
    EXPECT_NE(first->GetSubHierarchy(OrvoString("B")), nullptr);
    EXPECT_EQ(first->GetSubHierarchy(OrvoString("C")), nullptr);
    EXPECT_EQ(first->GetSubHierarchy(OrvoString("D")), nullptr);

    OrvoModelNode* added = new OrvoModelNode(OrvoString("tree"));
    // The name matters because the node is recorded under it, and the second index node is later
    // searched for it.
    added->Rename(OrvoString("E"));
    *first << added;
    // Updating the index node records its present children into the shared source. C and D have no
    // nodes and drop out, so four objects less two plus E make three.
    first->Update();
    // The recording node takes over the new update ID as seen. Without that it would take its own
    // change for someone else's and rebuild its children.
    EXPECT_EQ(first->GetSeenUpdateID(), shared->GetUpdateID());
    EXPECT_EQ(shared->GetNumObjects(), 3u);  // A, B below house_root, E
    EXPECT_EQ(shared->GetObjects()[1].parent, "house_root");
    scene->Update(0.0f, false, true);
    // Comparing the pointer, not just the name, shows that the very node added above is still
    // there; a rebuild would have put a new one in its place.
    EXPECT_EQ(first->GetSubHierarchy(OrvoString("E")), added);  // not rebuilt from itself
    // The second node had not seen the new ID, so it rebuilds and gets an E of its own.
    EXPECT_NE(second->GetSubHierarchy(OrvoString("E")), nullptr);

    // A duplicate brings copies of the children and also has a source to build from. Doing both
    // would double the count. It never joins the scene, so the test deletes it itself.
    OrvoIndexNode* copy = static_cast<OrvoIndexNode*>(OrvoHierarchy::DuplicateHierarchies(first));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetChildNum(), first->GetChildNum());  // its own children, not twice
    delete copy;
}

// Effects made by an effect source read from a resource location (two files, "sparks.epd"
// making smoke and flash and "embers.epd" making glow), models of one node each, and the
// scene to place them in.
class IndexEffects : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        OrvoModelManager::GetSingleton().Create(OrvoString("tree"), OrvoString(), &loader, nullptr);
        // The reader is registered before the folder is added. The loop below then checks that
        // this alone makes both sources known by name but leaves them unloaded, which later
        // IsLoaded checks depend on.
        Sources().RegisterSerializer(OrvoString("*.epd"), &reader);
        m_dir.Write("effects/sparks.epd", "smoke\nflash");
        m_dir.Write("effects/embers.epd", "glow");
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_dir / "effects").c_str()),
                                                                     "", false);
        for (const char* name : {"sparks.epd", "embers.epd"}) {
            OrvoResourcePtr source = Sources().Get(OrvoString(name), OrvoString());
            ASSERT_FALSE(source.IsNull()) << name;
            EXPECT_FALSE(source->IsLoaded()) << name;
        }
    }
    void TearDown() override {
        delete scene;  // the nodes let go of their effects first
        scene = nullptr;
        Sources().RemoveAll();
        // The reader is a member of the fixture, so the manager, which outlives the fixture, must
        // let go of it here.
        Sources().UnregisterSerializer(OrvoString("*.epd"));
        OrvoModelManager::GetSingleton().RemoveAll();
        ParticleFixture::TearDown();
    }
    static OrvoEffectSourceManager& Sources() { return OrvoEffectSourceManager::GetSingleton(); }
    static OrvoResourcePtr Source(const char* name) { return Sources().Get(OrvoString(name), OrvoString()); }
    static void LoadSource(const char* name) { Source(name)->Load(0xFFFFFFFFu); }
    static bool EffectExists(const char* name) {
        return OrvoEffectManager::GetSingleton().Find(OrvoString(name), OrvoString()) != 0;
    }

    OneNodeModel loader;
    LineEffects reader{"epd"};
};

TEST_F(IndexEffects, EffectObjectsListTheirSourcesOnceEachInTheOrderMet) {
    // An effect can be traced to its source only while it exists, so both sources are loaded
    // before the file is written.
    LoadSource("sparks.epd");
    LoadSource("embers.epd");
    OrvoEffectManager::GetSingleton().Create(OrvoString("bare"), OrvoString(), nullptr,
                                             nullptr);  // no source
    OrvoIndexSource source;
    source.GetObjects().Append(Model("A", "tree"));
    source.GetObjects().Append(Effect("S", "smoke", "A"));
    source.GetObjects().Append(Effect("G", "glow"));
    source.GetObjects().Append(Effect("F", "flash"));      // sparks.epd again
    source.GetObjects().Append(Effect("B", "bare"));       // made by no source
    source.GetObjects().Append(Effect("X", "missing"));    // no such effect
    source.GetObjects().Append(Model("M", "sparks.epd"));  // a model named like a source
    const std::vector<uint8_t> b = Bytes(source);

    const std::vector<std::string> strings = Strings(b);
    // Strings are numbered in the order met, and an effect's source comes right after its
    // resource: "S" is 3, "smoke" 4, "sparks.epd" 5. Repeats such as the parent "A" or the second
    // "tree" add nothing.
    const std::vector<std::string> expected = {"",     "A",    "tree",       "S", "smoke", "sparks.epd",
                                               "G",    "glow", "embers.epd", "F", "flash", "B",
                                               "bare", "X",    "missing",    "M"};
    EXPECT_EQ(strings, expected);
    // The entries are string indices: 5 is "sparks.epd" and 8 is "embers.epd". "flash" comes from
    // a source already listed, and "bare" and "missing" have none to add.
    EXPECT_EQ(Entries16(b, "TIES"), (std::vector<uint16_t>{5, 8}));
    EXPECT_EQ(FindChunk(b, "TIAS"), 0u);
    // The chunks in their order: strings, offsets, effect sources, matrices, records.
    EXPECT_LT(FindChunk(b, "SIDX"), FindChunk(b, "TIES"));
    EXPECT_LT(FindChunk(b, "TIES"), FindChunk(b, "TIMT"));
    const size_t tiob = FindChunk(b, "TIOB");
    // All seven objects get a record, even the effects without a source or without an effect
    // behind them.
    ASSERT_EQ(U32(b, tiob + 4), 7u * 12u);
    // Type 2 for an effect, name 3 ("S"), resource 4 ("smoke"), matrix 0, a value that is 0, and
    // parent 1 ("A"). The comparison skips 12 bytes to reach this second record.
    const uint8_t smoke[12] = {2, 0, 3, 0, 4, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(&b[tiob + 8 + 12], smoke, 12), 0);
    // The record of the model named like a source shares the source's string.
    EXPECT_EQ(b[tiob + 8 + 6 * 12 + 4], 5);
}

TEST_F(IndexEffects, RecordedEffectsRoundTripAndLoadTheirSourcesButMakeNoNodes) {
    LoadSource("sparks.epd");
    OrvoIndexNode* recorder = new OrvoIndexNode();
    *scene << recorder;
    OrvoModelNode* model = new OrvoModelNode(OrvoString("tree"));
    model->Rename(OrvoString("A"));
    OrvoEffectNode* smoke = new OrvoEffectNode(OrvoString("smoke"), false);
    smoke->Rename(OrvoString("S"));
    smoke->WTranslate(1.0f, 2.0f, 3.0f);
    // The effect has to be installed for the count below to mean something, since only then does
    // it have a tree of its own that could be recorded by mistake.
    ASSERT_TRUE(smoke->IsEffectInstalled());
    *recorder << model;
    *model << smoke;
    recorder->Update();
    // The recorder was made without a source, so the one found here came from its update.
    const OrvoIndexSourcePtr recorded = recorder->GetSource();
    ASSERT_FALSE(recorded.IsNull());
    // The model and the effect; the nodes of the effect's own tree give no objects.
    ASSERT_EQ(recorded->GetNumObjects(), 2u);
    const OrvoIndexSource::Object& effect = recorded->GetObjects()[1];
    EXPECT_EQ(effect.type, OrvoIndexSource::OBJECT_EFFECT);
    EXPECT_EQ(effect.name, "S");
    EXPECT_EQ(effect.resource, "smoke");
    EXPECT_EQ(effect.parent, "A");
    EXPECT_EQ(effect.matrix[3], OrvoVec4(1, 2, 3, 1));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(recorded->SaveToMemory(bytes));
    // Unloading the source takes its effects away, so finding "smoke" after the read proves that
    // the read loaded the source.
    Source("sparks.epd")->Unload();
    ASSERT_FALSE(EffectExists("smoke"));

    // Reading the file loads the listed source again, and gives back what was recorded.
    OrvoIndexSourcePtr read(new OrvoIndexSource());
    ASSERT_TRUE(read->LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_TRUE(Source("sparks.epd")->IsLoaded());
    EXPECT_TRUE(EffectExists("smoke"));
    // Only sources listed in the file are loaded, not every one the manager knows.
    EXPECT_FALSE(Source("embers.epd")->IsLoaded());
    ASSERT_EQ(read->GetNumObjects(), 2u);
    for (unsigned int i = 0; i < 2; ++i) {
        const OrvoIndexSource::Object &a = recorded->GetObjects()[int(i)], &r = read->GetObjects()[int(i)];
        EXPECT_EQ(r.type, a.type);
        EXPECT_EQ(r.name, a.name);
        EXPECT_EQ(r.resource, a.resource);
        EXPECT_EQ(r.parent, a.parent);
        EXPECT_EQ(std::memcmp(&r.matrix, &a.matrix, sizeof(OrvoMat4)), 0);
    }
    // Saving what was read must give the same bytes. That includes the list of effect sources,
    // which can be found again only because the read brought the effect back.
    std::vector<uint8_t> again;
    ASSERT_TRUE(read->SaveToMemory(again));
    EXPECT_EQ(again, bytes);

    // A node on the read list places the model only.
    OrvoIndexNode* placed = new OrvoIndexNode(read);
    *scene << placed;
    scene->Update(0.0f, false, true);
    EXPECT_NE(placed->GetSubHierarchy(OrvoString("A")), nullptr);
    EXPECT_EQ(placed->GetSubHierarchy(OrvoString("S")), nullptr);
    // The effect has no node under this index node, yet placing the list must not remove it from
    // the source.
    EXPECT_EQ(read->GetNumObjects(), 2u);  // still listed
}

TEST_F(IndexEffects, ABadEffectListFailsBeforeAnythingLoads) {
    LoadSource("sparks.epd");
    OrvoIndexSource source;
    source.GetObjects().Append(Effect("S", "smoke"));
    // Written while the source is loaded; otherwise the effect could not be traced and the file
    // would have no TIES chunk to damage.
    const std::vector<uint8_t> good = Bytes(source);
    const size_t ties = FindChunk(good, "TIES");
    ASSERT_NE(ties, 0u);
    // With the source unloaded again, a bad file that loads it before being refused would show up
    // in the IsLoaded check.
    Source("sparks.epd")->Unload();

    std::vector<uint8_t> past = good;
    // The strings are "", "S", "smoke" and "sparks.epd", so 4 is the first index that names
    // nothing.
    past[ties + 8] = uint8_t(Strings(good).size());  // one past the last string
    std::vector<uint8_t> longer = good;
    // The low byte of the size goes from 2 to 255, more than this small file has left.
    longer[ties + 4] = 0xFF;  // the list would run past the end
    for (const std::vector<uint8_t>* bytes : {&past, &longer}) {
        OrvoIndexSource read(source);
        const int before = read.GetUpdateID();
        EXPECT_FALSE(read.LoadFromMemory(bytes->data(), bytes->size()));
        EXPECT_EQ(read.GetUpdateID(), before);
        EXPECT_EQ(read.GetNumObjects(), 1u);
        EXPECT_FALSE(Source("sparks.epd")->IsLoaded());
    }

    // A listed source the manager does not know is passed over.
    Sources().RemoveAll();
    // The manager has just forgotten its sources, so the listed name leads nowhere. The load still
    // succeeds and keeps the effect object.
    OrvoIndexSource read;
    EXPECT_TRUE(read.LoadFromMemory(good.data(), good.size()));
    EXPECT_EQ(read.GetNumObjects(), 1u);
}

}  // namespace
}  // namespace scenetest
