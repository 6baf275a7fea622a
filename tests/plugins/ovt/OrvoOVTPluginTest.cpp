// The map plug-in as the engine finds it: a library below the plug-in root that "Resources.xml"
// names, started by the resource group manager on the headless back end. Map files in a
// resource group load as models and collision files as physics resources.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Physics/OrvoPhyResourceManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoShaderSource.h"
#include "platform/Module.h"
#include "plugins/ovt/MapBuilder.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace {

using namespace ovttest;

// Runs the plug-in inside a real engine built afresh for a test: SetUp lays out a plug-in folder
// and configuration in a temporary folder, then creates the render manager and has the resource
// group manager read that configuration. A test puts its files first, then registers their folder
// as a group, then loads by name through the model or physics manager. A refused file shows up as
// a resource without content plus a report, so tests look at both. The stop test calls the
// library's exports directly, and the shader test uses the engine for its managers while writing
// and reading maps in memory.
class OvtPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path base(m_Root.Path());
        fs::create_directories(base / "plugins/Render");
        fs::create_directories(base / "plugins/ovt");
        // Links stand in for copies, so the engine finds the built libraries under the names and
        // folders it expects. create_symlink throws if it fails, which ends the test here and not
        // later with a missing plug-in.
        fs::create_symlink(ORVO_RENDER_PLUGIN_PATH, base / "plugins" / platform::kRenderModulePath);
        fs::create_symlink(ORVO_OVT_PLUGIN_PATH, base / "plugins/ovt/OrvoPlugin_OVT_0100.so");
        m_Root.Write("Resources.xml", "<Resources><Plugins><Location>" + m_Root.Path() +
                                          "/plugins/</Location></Plugins></Resources>");
        // The file name is static state and is set before the manager exists;
        // InitializeConfiguration, which reads it, comes after the manager is made because it goes
        // through a singleton.
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_Root / "Resources.xml").c_str()));
        m_pManager = new OrvoRenderManager();
        OrvoResourceGroupManager::GetSingleton().InitializeConfiguration();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so m_Root's folder is still
        // there while the engine shuts down.
        delete m_pManager;
        // The setting outlives the manager, so the plain name is put back and a later test in the
        // same process does not inherit a path into this test's folder.
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }
    // Files go into "data", apart from the plug-in folder and Resources.xml, so that the group
    // holds map files alone. The bytes travel as a counted string, which keeps zero bytes.
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        m_Root.Write("data/" + name, std::string(bytes.begin(), bytes.end()));
    }
    // The folder of the files put so far, as the group "Maps".
    void Locate() {
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_Root / "data").c_str()),
                                                                     OrvoString("Maps"), true);
    }
    // A collision map of two layers of floor (heights 0 and 1), its leaves built when read.
    std::vector<uint8_t> Floors() {
        CMapForCD map;
        for (int i = 0; i < 2; ++i) {
            CABTNode* leaf = Leaf({Floor(0, 0, 1, 1, float(i), "floor")});
            // The box is as flat as the floor it encloses: for layer 1 it spans 0 to 1 in x and z,
            // while y is 1 at both ends.
            SetBox(leaf, 0, float(i), 0, 1, float(i), 1);
            Give(map, Tree("layer", leaf, true));
        }
        return Write(map);
    }

    orvotest::TempFolder m_Root;
    OrvoRenderManager* m_pManager = nullptr;
};

TEST_F(OvtPlugin, MapsLoadAsModelsAndAreWrittenBack) {
    const std::vector<uint8_t> file = Floors();
    ASSERT_FALSE(file.empty());
    Put("arena.ovt", file);
    // 700 bytes reach past the 508 bytes of header and directory, so this file is cut in the data
    // behind them.
    Put("broken.ovt", std::vector<uint8_t>(file.begin(), file.begin() + 700));
    Locate();
    OrvoModelManager& models = OrvoModelManager::GetSingleton();
    OrvoModelPtr model(models.Load(OrvoString("arena.ovt"), OrvoString("Maps"), 0xFFFFFFFFu));
    ASSERT_FALSE(model.IsNull());
    ASSERT_NE(model->GetRoot(), nullptr);
    // The plug-in's class records are its own (this program links the same classes), so the
    // map is known by its record's name.
    EXPECT_EQ(std::string(model->GetRoot()->GetRuntimeClass()->m_pBaseClass->m_strClassName), "CMap");
    // static_cast checks nothing itself; it relies on the record name compared just above.
    CMap* map = static_cast<CMap*>(model->GetRoot());
    EXPECT_EQ(map->GetKind(), MAP_KIND_COLLISION);
    EXPECT_EQ(map->GetTreeCount(), 2);
    EXPECT_EQ(std::string(map->GetRuntimeClass()->m_strClassName), "CMapForCD");

    const std::string out = m_Root / "out.ovt";
    OrvoDataStreamPtr stream(new OrvoFileStream(OrvoString(out.c_str()), OrvoFileStream::MODE_WRITE));
    EXPECT_EQ(models.Export(model, stream, OrvoString()), file.size());
    // The test's handle on the stream is dropped before the file is read back, so that the
    // comparison does not run against a file still open for writing.
    stream.SetNull();
    std::ifstream written(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()),
              std::string(file.begin(), file.end()));

    OrvoModelPtr broken(models.Load(OrvoString("broken.ovt"), OrvoString("Maps"), 0xFFFFFFFFu));
    // A failed load still hands back a model. The null root is what tells a caller that nothing
    // was read.
    ASSERT_FALSE(broken.IsNull());
    EXPECT_EQ(broken->GetRoot(), nullptr);
}

TEST_F(OvtPlugin, CollisionFilesBecomePhysicsResources) {
    Put("arena.ovc", Floors());
    CMapForRendering scenery;
    Give(scenery, Tree("t", Leaf()));
    Put("scenery.ovc", Write(scenery));  // a rendering map has no collision part
    Locate();
    OrvoPhyResourceManager& physics = OrvoPhyResourceManager::GetSingleton();
    // The file was put as "arena.ovc"; asking in capitals shows that the lookup ignores case.
    OrvoPhyResourcePtr resource(physics.Load(OrvoString("ARENA.OVC"), OrvoString("Maps"), 0xFFFFFFFFu));
    ASSERT_FALSE(resource.IsNull());
    OrvoSharedPtr<OrvoPhyMap> map = resource->GetPhyMap();
    ASSERT_FALSE(map.IsNull());
    map->UpdateAABB();
    // The layer value is a bit mask, so 2 picks the second tree. The segment from y = 5 to y = -5
    // crosses both floors, yet one hit at height 1 must remain; a hit at 0 would mean the mask was
    // ignored.
    map->SetCollideLayer(2);
    OrvoSharedPtr<OrvoPhyBaseGeom> probe =
        OrvoPhyGeomCreator::CreateSegment(OrvoVec3(0.25f, 5, 0.25f), OrvoVec3(0.25f, -5, 0.25f));
    probe->UpdateMatrix(mat4_identity);
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(probe.Get());
    ASSERT_EQ(hits->GetNum(), 1);
    EXPECT_FLOAT_EQ(hits->GetData(0)->pos.y, 1.0f);
    // The triangle's user data leads back to the shader name that Floors gave the mesh.
    EXPECT_STREQ(static_cast<const char*>(hits->GetData(0)->tri->userdata), "floor");

    OrvoPhyResourcePtr none(physics.Load(OrvoString("scenery.ovc"), OrvoString("Maps"), 0xFFFFFFFFu));
    ASSERT_FALSE(none.IsNull());
    EXPECT_TRUE(none->GetPhyMap().IsNull());
}

// A cut map or collision file loads nothing and is reported with its name and where it ends.
TEST_F(OvtPlugin, CutFilesAreReportedWithTheirNamesAndLoadNothing) {
    const std::vector<uint8_t> file = Floors();
    struct Case {
        size_t length;
        const char* problem;
    };
    // The cuts move through the file: nothing, part of the header, the complete header with no
    // chunk after it, and one byte short of the end. The last one lands in the shader chunk
    // because that chunk closes the file.
    const Case cases[] = {
        {0, "the file ends inside its header and directory (0 of 508 bytes)"},
        {4, "the file ends inside its header and directory (4 of 508 bytes)"},
        {508, "the file ends before the vertex buffer chunk"},
        {file.size() - 1, "the file ends inside the shader chunk"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::vector<uint8_t> cut(file.begin(), file.begin() + long(cases[i].length));
        // The same bytes go under both extensions, so the two loaders must name the same problem
        // and differ just in the words before it.
        Put("cut" + std::to_string(i) + ".ovt", cut);
        Put("cut" + std::to_string(i) + ".ovc", cut);
    }
    Locate();
    // Reports pile up over the whole loop. The case number in the file name keeps one case from
    // passing on another's report.
    orvotest::ReportCapture reports;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "cut" + std::to_string(i);
        SCOPED_TRACE(name);
        OrvoModelPtr model(OrvoModelManager::GetSingleton().Load(OrvoString((name + ".ovt").c_str()),
                                                                 OrvoString("Maps"), 0xFFFFFFFFu));
        ASSERT_FALSE(model.IsNull());
        EXPECT_EQ(model->GetRoot(), nullptr);
        EXPECT_TRUE(reports.Contains("Map '" + name + ".ovt' cannot be read: " + cases[i].problem + "."))
            << reports.Text();
        OrvoPhyResourcePtr resource(OrvoPhyResourceManager::GetSingleton().Load(
            OrvoString((name + ".ovc").c_str()), OrvoString("Maps"), 0xFFFFFFFFu));
        ASSERT_FALSE(resource.IsNull());
        EXPECT_TRUE(resource->GetPhyMap().IsNull());
        EXPECT_TRUE(
            reports.Contains("Collision map '" + name + ".ovc' cannot be read: " + cases[i].problem + "."))
            << reports.Text();
    }
}

TEST_F(OvtPlugin, StopTakesBothPatternsBack) {
    OrvoModelManager& models = OrvoModelManager::GetSingleton();
    EXPECT_NE(models.FindSerializer(OrvoString("a.ovt")), nullptr);
    Put("late.ovc", Floors());
    Locate();
    // The engine already holds this library through the link. Loading it by its own path must
    // reach that same instance, or stop() would not remove the engine's pattern below.
    platform::ModuleHandle module = platform::LoadModule(ORVO_OVT_PLUGIN_PATH);
    ASSERT_NE(module, nullptr);
    typedef void (*Entry)();
    Entry stop = reinterpret_cast<Entry>(platform::FindModuleExport(module, "DllStopPlugin"));
    Entry start = reinterpret_cast<Entry>(platform::FindModuleExport(module, "DllStartPlugin"));
    ASSERT_TRUE(stop && start);
    stop();
    EXPECT_EQ(models.FindSerializer(OrvoString("a.ovt")), nullptr);
    orvotest::ReportCapture reports;
    OrvoPhyResourcePtr late(
        OrvoPhyResourceManager::GetSingleton().Load(OrvoString("late.ovc"), OrvoString("Maps"), 0xFFFFFFFFu));
    EXPECT_TRUE(reports.Contains("Unknown physics resource format named 'late.ovc'"));
    // Either answer is accepted for an unknown format, a null handle or a resource without a map;
    // the null test comes first so that the handle is not followed when empty.
    EXPECT_TRUE(late.IsNull() || late->GetPhyMap().IsNull());
    start();
    EXPECT_NE(models.FindSerializer(OrvoString("a.ovt")), nullptr);
    // start and stop point into the module, so it is released after the last call through them.
    platform::ReleaseModule(module);
}

}  // namespace

namespace {

using namespace ovttest;

// Adds nothing to the fixture; the derived class gives the shader tests a suite name of their own.
class OvtShaders : public OvtPlugin {};

TEST_F(OvtShaders, OriginsAreKeptAndTheirScriptsLoaded) {
    OrvoShaderManager& shaders = OrvoShaderManager::GetSingleton();
    OrvoShaderPtr upper(shaders.Create(OrvoString("wall"), OrvoString(), nullptr, nullptr));
    upper->SetOrigin(OrvoString("Look.ovs"));
    CMapForCD map;
    OrvoMeshPtr a = Floor(0, 0, 1, 1, 0, "wall");
    OrvoMeshPtr b = Floor(0, 0, 1, 1, 1, "wall");
    a->GetSubmesh(0)->SetShader(upper);
    b->GetSubmesh(0)->SetShader(upper);
    CABTNode* left = Leaf({a});
    // Three submeshes use two different pairs of shader and origin, and "wall" sits in both
    // leaves, so the count below shows that pairs are merged across leaves.
    CABTNode* right = Leaf({b, Floor(0, 0, 1, 1, 2, "bare")});
    Give(map, Tree("t", Inner(left, right)));
    const std::vector<uint8_t> file = Write(map);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(DirectoryCount(file, 4), 2);  // ("wall", "Look.ovs") once, ("bare", "") once
    // The shader items begin 64 bytes into their chunk and take 128 bytes each, with the origin 64
    // bytes into an item. The two origins are therefore at items + 64 and items + 192.
    const size_t items = KVRN_ORVO_MAP_PLUGIN::OVT_DATA_START + size_t(DirectoryOffset(file, 4)) + 64;
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[items + 64]), "Look.ovs");
    EXPECT_STREQ(reinterpret_cast<const char*>(&file[items + 128 + 64]), "");

    // Reading asks the shader-source manager for the script the origin names and loads it (the
    // script is in no resource group here, so its load is reported); an empty origin names none.
    OrvoShaderSourceManager::GetSingleton().Create(OrvoString("Look.ovs"), OrvoString(), nullptr, nullptr);
    orvotest::ReportCapture reports;
    CMap* read = Read(file);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(reports.Contains("Cannot open resource called 'Look.ovs'"));
    EXPECT_FALSE(reports.Contains("Cannot open resource called ''"));
    EXPECT_EQ(read->GetTree(0)->m_pRoot->m_pLeft->m_Meshes[0]->GetSubmesh(0)->GetShaderName(), "wall");
    // Read hands the map over to the test, which has to delete it.
    delete read;
}

}  // namespace
