// The animation plug-in: loaded from the plug-in root, it reads ".ova" animation sources of
// resource groups into the animation manager's animations. Files are made by a small builder
// of the format's two versions.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Animation/OrvoAnimation.h"
#include "Animation/OrvoAnimationSource.h"
#include "plugins/frame/AssetEngine.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// One key-group record. The vertex count is written only for version 1.01 and says how many
// vertices each key of a vertex group covers.
struct Group {
    std::string name;
    uint32_t type;
    std::vector<std::vector<float>> keys;  // time, then the values
    uint32_t vertices = 0;
};
// The kind is stored as given, and its meaning depends on the version: in 1.01 the tests get
// tracks from 0 and 2 and vertex tracks from 1, while in 1.00 kind 1 gives tracks and 2 is the
// vertex kind.
struct Anim {
    std::string name;
    uint32_t kind;
    std::vector<Group> groups;
};

// An ".ova" file: header, animation table, key-group table, key data. Version "1.00" keys take
// integer times.
Bytes Ova(const std::vector<Anim>& animations, bool v100 = false) {
    // With one animation and one group, the animation table starts at 48, the group table at 128,
    // and the keys at 224 in version 1.01 or 208 in 1.00.
    const size_t header = 48, animRecord = 80, groupRecord = v100 ? 80 : 96;
    size_t groups = 0;
    for (const Anim& a : animations) groups += a.groups.size();
    // The header and both tables are allocated and zeroed first, and keys are appended behind
    // them. The zeros also end each name, which has a field of 64 bytes and must be shorter than
    // that.
    Bytes out(header + animRecord * animations.size() + groupRecord * groups, 0);
    // Writes four bytes, low byte first. It indexes the vector afresh each time, so it stays valid
    // after appended keys have moved the storage.
    auto put = [&](size_t at, uint32_t v) {
        for (int b = 0; b < 4; ++b) out[at + b] = uint8_t(v >> (8 * b));
    };
    auto name = [&](size_t at, const std::string& text) { std::memcpy(&out[at], text.data(), text.size()); };
    // The literals are split after the zero byte because "\01" would be read as one octal escape,
    // losing the first digit of the version.
    std::memcpy(&out[0],
                v100 ? "OVA\0"
                       "1.00"
                     : "OVA\0"
                       "1.01",
                8);
    const size_t animTable = header, groupTable = header + animRecord * animations.size();
    // Taken before any key is appended, so it marks where the key data begins.
    const size_t keyData = out.size();
    // The header fields of 1.01 lie 12 bytes further on than those of 1.00, for example the
    // animation count at 24 instead of 12.
    put(v100 ? 12 : 24, uint32_t(animations.size()));
    put(v100 ? 16 : 28, uint32_t(animTable));
    put(v100 ? 24 : 36, uint32_t(groupTable));
    put(v100 ? 28 : 40, uint32_t(keyData));
    // Runs on across all animations: each one stores the index of its first group and its count.
    // After an animation with three groups, the next one starts at index 3.
    size_t group = 0;
    for (size_t a = 0; a < animations.size(); ++a) {
        const size_t record = animTable + animRecord * a;
        name(record + (v100 ? 16 : 0), animations[a].name);
        put(record + (v100 ? 0 : 64), animations[a].kind);
        put(record + (v100 ? 4 : 68), uint32_t(animations[a].groups.size()));
        put(record + (v100 ? 8 : 72), uint32_t(group));
        for (const Group& g : animations[a].groups) {
            const size_t at = groupTable + groupRecord * group++;
            name(at + (v100 ? 16 : 0), g.name);
            put(at + (v100 ? 0 : 64), g.type);
            put(at + (v100 ? 8 : 72), uint32_t(g.keys.size()));
            // Relative to the start of the key data, not of the file, and taken before this
            // group's own keys are appended.
            put(at + (v100 ? 12 : 76), uint32_t(out.size() - keyData));
            if (!v100) put(at + 80, g.vertices);
            for (const std::vector<float>& key : g.keys)
                for (size_t i = 0; i < key.size(); ++i) {
                    uint32_t bits;
                    if (i == 0 && v100) {
                        // Time 30 is stored as the integer 30 here, whereas the branch below would
                        // store the float's bit pattern, 0x41F00000.
                        bits = uint32_t(key[0]);
                    } else {
                        std::memcpy(&bits, &key[i], 4);
                    }
                    out.insert(out.end(),
                               {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)});
                }
        }
    }
    return out;
}

class OvaTest : public ::testing::Test {
protected:
    OvaTest() : m_Engine(m_Root, {{ORVO_OVA_PLUGIN_PATH, "OrvoPlugin_OVA_0101.so"}}) {}

    // Puts the file in a resource group of its own, then fetches and loads it. Unnamed files are
    // numbered so that names do not repeat. The group is remembered because Animation() looks
    // there, so a later Load() hides the animations of an earlier one.
    OrvoAnimationSourcePtr Load(const Bytes& bytes, std::string name = "") {
        if (name.empty()) name = "s" + std::to_string(++m_nFiles) + ".ova";
        const OrvoString group = m_Engine.Group({{name, bytes}});
        OrvoAnimationSourcePtr source(
            OrvoAnimationSourceManager::GetSingleton().Get(OrvoString(name.c_str()), group));
        if (!source.IsNull()) source->Load(0xFFFFFFFFu);
        m_Group = group;
        return source;
    }
    OrvoAnimationPtr Animation(const char* name) {
        OrvoAnimationManager& animations = OrvoAnimationManager::GetSingleton();
        // A handle of 0 means not found and becomes a null pointer, which the tests use to show
        // that an animation was not made.
        const unsigned int handle = animations.Find(OrvoString(name), m_Group);
        return handle ? OrvoAnimationPtr(animations.Get(handle)) : OrvoAnimationPtr();
    }
    // Flattens a key into its time and the first components of its vector, so that it compares
    // with the numbers given to the builder. The dimension may be at most 4; with 1 the result is
    // time and x.
    static std::vector<float> Key(const OrvoKeyFrame& key, unsigned int dimension) {
        const OrvoVec4& v = key.GetTransform();
        const float all[5] = {key.GetTime(), v.x, v.y, v.z, v.w};
        return std::vector<float>(all, all + 1 + dimension);
    }

    // Must stay declared before the engine, which is built from it and has to be destroyed first.
    orvotest::TempFolder m_Root;
    int m_nFiles = 0;
    OrvoString m_Group;
    assettest::Engine m_Engine;
};

TEST_F(OvaTest, StartsFromThePluginRootAndStopsThroughItsExports) {
    OrvoAnimationSourceManager& sources = OrvoAnimationSourceManager::GetSingleton();
    ASSERT_EQ(sources.GetSerializers().size(), 1u);
    EXPECT_EQ(std::string(sources.GetSerializers().begin()->first.c_str()), "*.ova");
    assettest::PluginExports exports(ORVO_OVA_PLUGIN_PATH);
    ASSERT_TRUE(exports.Found());
    // Stopping takes the serializer out of the manager, so the import that follows finds no reader
    // for the pattern, fails and reports the file's name.
    exports.Stop();
    EXPECT_TRUE(sources.GetSerializers().empty());
    EXPECT_FALSE(sources.Import(OrvoString("late.ova")));
    EXPECT_NE(m_Engine.Reports().find("late.ova"), std::string::npos);
    exports.Start();
    // Exactly one again: starting a second time must not leave a duplicate registration.
    EXPECT_EQ(sources.GetSerializers().size(), 1u);
}

TEST_F(OvaTest, RunsOfOneTrackNameMakeOneTrackWithAKeyGroupPerRecord) {
    // The two neighbouring bip01 records share a track. Type 19 carries three values per key, 25
    // four and 7 one, and the reader has to know these sizes, since the file stores just a key
    // count.
    OrvoAnimationSourcePtr source = Load(Ova({{"walk",
                                               0,
                                               {{"bip01", 19, {{0, 1, 2, 3}, {0.5f, 4, 5, 6}}},
                                                {"bip01", 25, {{0, 0, 0, 0, 1}}},
                                                {"bip02", 7, {{1, 0.25f}}}}},
                                              {"skipped", 4, {{"x", 0, {{0, 1}}}}}}));
    ASSERT_FALSE(source.IsNull());
    // Two animations are in the file, but kind 4 makes none and does not disturb the one before
    // it.
    EXPECT_EQ(source->GetNumAnimations(), 1u);
    EXPECT_TRUE(Animation("skipped").IsNull());
    OrvoAnimationPtr walk = Animation("walk");
    ASSERT_FALSE(walk.IsNull());
    EXPECT_EQ(std::string(walk->GetOrigin().c_str()), std::string(source->GetName().c_str()));
    ASSERT_EQ(walk->GetNumTracks(), 2u);
    OrvoAnimationTrack* bip01 = walk->GetTrack(OrvoString("bip01"));
    ASSERT_NE(bip01, nullptr);
    EXPECT_EQ(bip01->GetNumKeyGroups(), 2u);
    const OrvoKeyGroup* translate = bip01->GetKeyGroup(ORVOKEYTYPE_TRANSLATE);
    ASSERT_NE(translate, nullptr);
    ASSERT_EQ(translate->GetNumKeyFrames(), 2u);
    EXPECT_EQ(Key(*translate->GetKeyFrame(1), 3), (std::vector<float>{0.5f, 4, 5, 6}));
    const OrvoKeyGroup* quaternion = bip01->GetKeyGroup(ORVOKEYTYPE_ROTATE_QUAT);  // 25 is read as 12
    ASSERT_NE(quaternion, nullptr);
    EXPECT_EQ(Key(*quaternion->GetKeyFrame(0), 4), (std::vector<float>{0, 0, 0, 0, 1}));
    const OrvoAnimationTrack* bip02 = walk->GetTrack(OrvoString("bip02"));
    ASSERT_NE(bip02, nullptr);
    EXPECT_EQ(Key(*bip02->GetKeyGroup(ORVOKEYTYPE_ROTATE_X)->GetKeyFrame(0), 1),
              (std::vector<float>{1, 0.25f}));
    EXPECT_EQ(m_Engine.Console(), "");
}

TEST_F(OvaTest, VersionOneZeroZeroTakesIntegerTimesAndMapsItsKeyTypes) {
    Load(Ova({{"run", 1, {{"hip", 8, {{30, 1, 2, 3}}}, {"hip", 2, {{15, 0, 0, 0, 1}}}}},
              {"morph", 2, {{"face", 6, {{0, 1, 1, 1}}}}},
              {"none", 3, {}}},
             true));
    OrvoAnimationPtr run = Animation("run");
    ASSERT_FALSE(run.IsNull());
    const OrvoAnimationTrack* hip = run->GetTrack(OrvoString("hip"));
    ASSERT_NE(hip, nullptr);
    const OrvoKeyGroup* scale = hip->GetKeyGroup(ORVOKEYTYPE_SCALE);  // 8 becomes 6, three floats
    ASSERT_NE(scale, nullptr);
    // Integer time 30 comes back as the float 30 without being scaled.
    EXPECT_EQ(Key(*scale->GetKeyFrame(0), 3), (std::vector<float>{30, 1, 2, 3}));
    EXPECT_NE(hip->GetKeyGroup(ORVOKEYTYPE_ROTATE_QUAT), nullptr);  // any other code becomes 12
    OrvoAnimationPtr morph = Animation("morph");
    ASSERT_FALSE(morph.IsNull());  // the vertex kind makes the animation and no tracks
    EXPECT_EQ(morph->GetNumTracks() + morph->GetNumVertexTracks(), 0u);
    EXPECT_TRUE(Animation("none").IsNull());
}

TEST_F(OvaTest, VertexKeysFillTheirKeyFramesBuffers) {
    // Each key is a time followed by its vertices. For two vertices, a position key has 1 + 2 * 3
    // = 7 floats and a texture coordinate key 1 + 2 * 2 = 5.
    Load(Ova({{"blink",
               1,
               {{"eyes", 2, {{0, 1, 2, 3, 4, 5, 6}, {1, 7, 8, 9, 10, 11, 12}}, 2},
                {"eyes", 3, {{0, 0.5f, 0.25f, 1, 2}}, 2}}}}));
    OrvoAnimationPtr blink = Animation("blink");
    ASSERT_FALSE(blink.IsNull());
    // Both records are named eyes, so they become two key groups of one vertex track.
    ASSERT_EQ(blink->GetNumVertexTracks(), 1u);
    const OrvoVertexAnimationTrack* eyes = blink->GetVertexTrack(OrvoString("eyes"));
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->GetNumVertices(), 2u);
    const OrvoVertexKeyGroup* positions = eyes->GetKeyGroup(ORVOVERTEXKEYTYPE_POSITION);  // 2 is read as 0
    ASSERT_NE(positions, nullptr);
    ASSERT_EQ(positions->GetNumKeyFrames(), 2u);
    const OrvoVertexBufferPtr& buffer = positions->GetKeyFrame(1)->GetBuffer();
    ASSERT_FALSE(buffer.IsNull());
    std::vector<float> values(6);
    // Two vertices of three floats take 24 bytes. The time is not part of the buffer, so it starts
    // with 7 and not with the key's time of 1.
    buffer->Read(0, 24, values.data());
    EXPECT_EQ(values, (std::vector<float>{7, 8, 9, 10, 11, 12}));
    const OrvoVertexKeyGroup* uv = eyes->GetKeyGroup(ORVOVERTEXKEYTYPE_TEXCOORD);
    ASSERT_NE(uv, nullptr);
    std::vector<float> pairs(4);
    // Two vertices of two floats take 16 bytes.
    uv->GetKeyFrame(0)->GetBuffer()->Read(0, 16, pairs.data());
    EXPECT_EQ(pairs, (std::vector<float>{0.5f, 0.25f, 1, 2}));
}

TEST_F(OvaTest, ASecondSourceRefillsAnAnimationItAlreadyFound) {
    OrvoAnimationSourcePtr first =
        Load(Ova({{"walk", 0, {{"bip01", 13, {{0, 1}}}}}, {"blink", 1, {{"eyes", 1, {{0, 1, 1, 1}}, 1}}}}),
             "first.ova");
    const OrvoString group = m_Group;
    // The second file lies in the same group, so it finds the first one's animations.
    m_Root.Write("data/1/second.ova", Ova({{"walk", 2, {{"bip02", 14, {{0, 2}}}}},
                                           {"blink", 1, {{"mouth", 1, {{0, 2, 2, 2}}, 1}}}}));
    // The file was written after the group was set up, so the group has to be read again before
    // the manager can find it.
    OrvoResourceGroupManager::GetSingleton().RefreshResourceGroup(group);
    OrvoAnimationSourcePtr second(
        OrvoAnimationSourceManager::GetSingleton().Get(OrvoString("second.ova"), group));
    ASSERT_FALSE(second.IsNull());
    // Read and dropped, so that the comparison below sees only what the second load prints.
    m_Engine.Console();
    second->Load(0xFFFFFFFFu);
    // Only walk is announced. The vertex animation blink is extended rather than recreated, so it
    // prints nothing.
    EXPECT_EQ(
        m_Engine.Console(),
        "Animation resource with name 'walk' created by 'first.ova' will be recreated in animation source "
        "'second.ova'.\n");
    OrvoAnimationPtr walk = Animation("walk");
    ASSERT_FALSE(walk.IsNull());
    // The track bip01 from the first file is gone, because refilling empties the animation first.
    EXPECT_EQ(walk->GetNumTracks(), 1u);
    EXPECT_NE(walk->GetTrack(OrvoString("bip02")), nullptr);
    EXPECT_EQ(std::string(walk->GetOrigin().c_str()), "second.ova");
    EXPECT_EQ(second->GetNumAnimations(), 0u);    // found, not made
    OrvoAnimationPtr blink = Animation("blink");  // kind 1 keeps its vertex tracks and gains one
    // The eyes track of the first file and the mouth track of the second.
    EXPECT_EQ(blink->GetNumVertexTracks(), 2u);
}

TEST_F(OvaTest, FilesThatLieAboutTheirRecordsAreReportedAndTouchNoAnimation) {
    // The file is 240 bytes: animation record at 48, group record at 128, and one key of 16 bytes
    // at 224. The edits below rely on these offsets.
    const Bytes good = Ova({{"walk", 0, {{"bip01", 19, {{0, 1, 2, 3}}}}}});
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*edit)(Bytes&);
        // A file with another tag or version is passed over silently; one that is cut short or has
        // wrong counts must be reported.
        bool reported;
    };
    // The huge key count sets the top byte, giving 0x40000001 keys. Times 16 bytes that wraps to
    // 16 in 32 bits, just the size of the data present, so the check has to be made in a wider
    // type.
    const Case cases[] = {
        {"another tag", [](Bytes& b) { b[1] = 'X'; }, false},
        {"another version", [](Bytes& b) { b[7] = '9'; }, false},
        {"header cut short", [](Bytes& b) { b.resize(40); }, true},
        {"only the tag", [](Bytes& b) { b.resize(4); }, true},
        {"empty", [](Bytes& b) { b.clear(); }, true},
        {"four bytes of another kind",
         [](Bytes& b) {
             // Four bytes are enough to tell that the tag differs, so this stays silent, while the
             // right tag with nothing behind it is reported.
             b = {'a', 'b', 'c', 'd'};
         },
         false},
        {"animation table past the end", [](Bytes& b) { b[24] = 200; }, true},
        {"key groups past the end", [](Bytes& b) { b[48 + 72] = 100; }, true},
        {"keys past the end", [](Bytes& b) { b.resize(b.size() - 1); }, true},
        {"a huge key count", [](Bytes& b) { b[48 + 80 + 72 + 3] = 0x40; }, true},
        {"keys used over and over",
         [](Bytes& b) {
             // many animation records all naming the one key group
             const Bytes record(b.begin() + 48, b.begin() + 128);
             // Makes room for 200 more animation records behind the first, which moves the group
             // table to 48 + 201 * 80 = 16128 and the file size to 16240.
             b.insert(b.begin() + 128, 200 * 80, 0);
             for (int i = 1; i <= 200; ++i) std::memcpy(&b[48 + 80 * i], record.data(), 80);
             b[24] = 201;
             // the key data taken from the file's first byte: each record reads the whole file
             const uint32_t groups = 48 + 201 * 80, keys = 0, count = uint32_t(b.size() / 16);
             std::memcpy(&b[36], &groups, 4);
             std::memcpy(&b[40], &keys, 4);
             // 16240 / 16 gives 1015 keys, which fit the file exactly, so the group passes a
             // bounds check on its own. Only the sum is excessive: 201 animations would read over
             // 3 MB of keys from a 16 KB file.
             std::memcpy(&b[groups + 72], &count, 4);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits its own copy, so no damage carries over to the next.
        Bytes bytes = good;
        c.edit(bytes);
        m_Engine.ClearReports();
        OrvoAnimationSourcePtr source = Load(bytes);
        ASSERT_FALSE(source.IsNull());
        EXPECT_EQ(source->GetNumAnimations(), 0u);
        EXPECT_TRUE(Animation("walk").IsNull());
        // Compared in both directions: a silent case fails if a report appears, just as a reported
        // one fails without it.
        EXPECT_EQ(m_Engine.Reports().find("' cannot be read: ") != std::string::npos, c.reported)
            << m_Engine.Reports();
    }
}

}  // namespace
