/*
 * Runs the resource group manager against real files in a temporary folder, from indexing
 * locations through loading, refreshing and destroying groups to reading the XML configuration.
 * The fixture builds a new group manager for each test, with a text manager and a misc manager
 * beside it. Existing files must be on disk before a location is added or a group refreshed,
 * because those calls do the indexing. The tests then look at the managers, the group's two index
 * maps and the captured reports, so a failure is checked by its text as well as by a null result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Resource/OrvoMiscResource.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "ResourceTestTypes.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace {

using orvotest::PackBuilder;
using orvotest::TempFolder;
using orvotest::Text;
using orvotest::TextManager;
using orvotest::ToBytes;

// The group manager with two managers registered as the render manager would: "Texture"
// (text files) and "Misc".
class OrvoResourceGroupManagerTest : public ::testing::Test {
protected:
    // The configuration path is static state, so it is set before the manager exists and put back
    // in the destructor; otherwise later tests in the process would keep a path into this test's
    // folder. Only the text manager is registered by hand: the misc manager takes part in indexing
    // without it, as FirstManagerByTypeNameWins shows.
    OrvoResourceGroupManagerTest() {
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        m_dir.Write("Resources.xml", "<Resources/>");
        m_pGroups = new OrvoResourceGroupManager();
        m_pTextures = new TextManager("*.txt");
        m_pGroups->RegisterResourceManager("Texture", m_pTextures);
        m_pMisc = new OrvoMiscResourceManager();
    }
    ~OrvoResourceGroupManagerTest() override {
        // The groups go first, while the managers they refer to still exist. The pointer is null
        // when a test has already deleted the group manager itself, and deleting null does
        // nothing.
        delete m_pGroups;
        delete m_pMisc;
        delete m_pTextures;
        OrvoResourceGroupManager::SetConfigurationFile("Resources.xml");
    }
    OrvoString At(const std::string& relative) const { return OrvoString((m_dir / relative).c_str()); }
    OrvoResourceGroupManager::ResourceGroup* Group(const char* name) {
        return m_pGroups->GetResourceGroup(name);
    }

    // Members are destroyed after the destructor body has run, so the folder and the report
    // capture are still there while the managers are being deleted.
    TempFolder m_dir;
    orvotest::ReportCapture m_reports;
    OrvoResourceGroupManager* m_pGroups;
    TextManager* m_pTextures;
    OrvoMiscResourceManager* m_pMisc;
};

TEST_F(OrvoResourceGroupManagerTest, LocationsAreIndexedByTheFirstClaimingManager) {
    // Both folders hold the same two names, one pair differing in case. For a resource the earlier
    // location keeps the name, so "a.txt" reads "first a"; for a file no manager claims the later
    // location replaces the entry, so "notes.dat" reads "new notes".
    m_dir.Write("one/a.txt", "first a");
    m_dir.Write("one/notes.dat", "old notes");
    m_dir.Write("two/A.TXT", "second a");
    m_dir.Write("two/notes.dat", "new notes");
    m_dir.Write("two/sub/b.txt", "b");
    m_pGroups->AddResourceLocation(At("one"), "G", true);
    m_pGroups->AddResourceLocation(At("two"), "G", true);
    // A folder that does not exist is reported, but the group it was meant for is created all the
    // same.
    m_pGroups->AddResourceLocation(At("missing"), "Other", true);
    EXPECT_TRUE(m_reports.Contains("cannot be found!"));
    EXPECT_TRUE(m_pGroups->IsExistsResourceGroup("Other"));

    OrvoResourceGroupManager::ResourceGroup* group = Group("G");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_mapResourceIndex.size(), 2u);  // a.txt once, b.txt
    EXPECT_EQ(group->m_mapNonResourceIndex.size(), 1u);
    // The non-resource lookup ignores case, unlike OpenResource below, which refuses "A.txt" for
    // "a.txt".
    OrvoDataStreamPtr notes = m_pGroups->OpenNonResource("NOTES.dat", "G", 0xFFFFFFFFu);
    ASSERT_FALSE(notes.IsNull());
    EXPECT_EQ(std::string(static_cast<char*>(notes->Buffer()), notes->Size()), "new notes");

    m_pGroups->LoadResourceGroup("G", 0xFFFFFFFFu);
    OrvoResourcePtr a = m_pTextures->Get("a.txt", "");
    ASSERT_FALSE(a.IsNull());
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_EQ(Text(a)->m_strText, "first a");
    EXPECT_TRUE(m_pGroups->OpenResource("A.txt", "G", 0xFFFFFFFFu).IsNull());  // exact names only
    EXPECT_TRUE(m_reports.Contains("Cannot find a resource named 'A.txt' in resource group 'G'"));

    m_pGroups->UnloadResourceGroup("G");
    EXPECT_FALSE(a->IsLoaded());
    // Removing "one" drops "a.txt" from the manager although "two" holds a file of that name. The
    // hidden file is not promoted by itself: it takes a refresh to index it.
    m_pGroups->RemoveResourceLocation(At("one"), "G");
    EXPECT_EQ(m_pTextures->Find("a.txt", ""), 0u);
    EXPECT_NE(m_pTextures->Find("b.txt", ""), 0u);
    m_pGroups->RefreshResourceGroup("G");
    EXPECT_NE(m_pTextures->Find("a.txt", ""), 0u);  // now from "two"
    m_pGroups->DestroyResourceGroup("G");
    EXPECT_FALSE(m_pGroups->IsExistsResourceGroup("G"));
    EXPECT_EQ(m_pTextures->Find("a.txt", ""), 0u);
}

// A report of a damaged file names it as it lies on disk, though the index keeps names and paths
// lower-cased; a resource read from no file names itself.
TEST_F(OrvoResourceGroupManagerTest, AResourceNamesTheFileItIsReadFromAsItLiesOnDisk) {
    m_dir.Write("Media/Pics/Skin.TXT", "skin");
    m_pGroups->AddResourceLocation(At("Media"), "P", true);
    OrvoResourcePtr skin = m_pTextures->Get("skin.txt", "");
    ASSERT_FALSE(skin.IsNull());
    EXPECT_EQ(std::string(skin->GetSourceFile().c_str()), (m_dir / "Media/Pics/Skin.TXT"));
    OrvoResourcePtr made(m_pTextures->Create("made.txt", "P", nullptr, nullptr));
    ASSERT_FALSE(made.IsNull());
    EXPECT_EQ(std::string(made->GetSourceFile().c_str()), "made.txt");
}

// A misc factory for text files, to compete with the "Texture" manager.
class TextMiscFactory : public OrvoMiscResourceFactory {
public:
    class Resource : public OrvoMiscResource {
    public:
        using OrvoMiscResource::OrvoMiscResource;

    protected:
        void loadEndImpl() override {}
        unsigned int calculateSize() override { return 0; }
    };
    OrvoResource* CreateResource(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                                 const OrvoString& group, OrvoManualResourceLoader* loader,
                                 const OrvoNameValuePairList* params) override {
        return new Resource(manager, this, name.c_str(), handle, group.c_str(), loader, params);
    }
};

TEST_F(OrvoResourceGroupManagerTest, FirstManagerByTypeNameWins) {
    TextMiscFactory factory;
    // The upper-case pattern still claims "both.txt", so both managers would accept the file and
    // the order of their type names decides.
    m_pMisc->Register("*.TXT", &factory);
    m_dir.Write("c/both.txt", "x");
    m_pGroups->AddResourceLocation(At("c"), "C", true);
    EXPECT_NE(m_pMisc->Find("both.txt", ""), 0u);  // "Misc" sorts before "Texture"
    EXPECT_EQ(m_pTextures->Find("both.txt", ""), 0u);
    // The factory is local to this test while the misc manager lives until the fixture's
    // destructor, so its resource and its pattern are removed before the factory goes out of
    // scope.
    m_pGroups->DestroyResourceGroup("C");
    m_pMisc->Unregister("*.TXT");
}

TEST_F(OrvoResourceGroupManagerTest, QueuedLoadsFinishThroughTheLoadProcess) {
    m_dir.Write("q/x.txt", "queued");
    m_dir.Write("q/y.txt", "also");
    m_pGroups->AddResourceLocation(At("q"), "Q", true);
    int calls = 0;
    // The lambda captures nothing so that it converts to a plain function pointer; the counter
    // reaches it through the user pointer.
    m_pGroups->SetLoadedCBFunc([](void* user) { ++*static_cast<int*>(user); }, &calls);
    // With 7 the loads are only queued and the call returns while "x.txt" is still loading. The
    // 0xFFFFFFFF used in the first test finishes the load before returning.
    m_pGroups->LoadResourceGroup("Q", 7);
    OrvoResourcePtr x = m_pTextures->Get("x.txt", "");
    EXPECT_EQ(x->GetState(), OrvoResource::STATE_LOADING);
    // The group has two files but the count is 1, so it must not be read as the number of files
    // still to load.
    EXPECT_EQ(m_pGroups->GetNumLoadingResources(), 1);
    m_pGroups->UnloadResourceGroup("Q");  // loading resources are left alone
    EXPECT_EQ(x->GetState(), OrvoResource::STATE_LOADING);
    // Queued work advances only when the load process is updated, and the results are checked
    // after two updates: nothing is loading, the text is there and the callback has run twice.
    OrvoLoadProcess::GetSingletonPtr()->Update();
    OrvoLoadProcess::GetSingletonPtr()->Update();
    EXPECT_EQ(m_pGroups->GetNumLoadingResources(), 0);
    EXPECT_TRUE(x->IsLoaded());
    EXPECT_EQ(Text(x)->m_strText, "queued");
    EXPECT_EQ(calls, 2);
}

TEST_F(OrvoResourceGroupManagerTest, MissingFileLeavesTheResourceLoading) {
    m_dir.Write("m/gone.txt", "soon gone");
    m_pGroups->AddResourceLocation(At("m"), "M", true);
    // The file goes after indexing, so the resource is known to its manager and the failure comes
    // only when its data is needed.
    std::filesystem::remove(m_dir / "m/gone.txt");
    OrvoResourcePtr gone = m_pTextures->Get("gone.txt", "");
    ASSERT_FALSE(gone.IsNull());
    for (unsigned int mode : {0xFFFFFFFFu, 0u}) {
        // Clearing on each pass makes the second mode produce its own report instead of passing on
        // the one left by the first.
        m_reports.Clear();
        gone->Load(mode);
        EXPECT_EQ(gone->GetState(), OrvoResource::STATE_LOADING);
        EXPECT_TRUE(m_reports.Contains("gone.txt")) << m_reports.Text();
        gone->Unload();
    }
}

TEST_F(OrvoResourceGroupManagerTest, RemovedLocationLeavesNoEntryBehind) {
    m_dir.Write("v/kept.txt", "k");
    m_dir.Write("v/vanished.txt", "v");
    m_dir.Write("v/vanished.dat", "v");
    m_pGroups->AddResourceLocation(At("v"), "V", true);
    // With two files already gone from disk, removal cannot rely on listing the folder again. It
    // has to clear what the index recorded, including "kept.txt", which is still there.
    std::filesystem::remove(m_dir / "v/vanished.txt");
    std::filesystem::remove(m_dir / "v/vanished.dat");
    m_pGroups->RemoveResourceLocation(At("v"), "V");
    EXPECT_TRUE(Group("V")->m_mapResourceIndex.empty());
    EXPECT_TRUE(Group("V")->m_mapNonResourceIndex.empty());
    EXPECT_EQ(m_pTextures->Find("vanished.txt", ""), 0u);
    EXPECT_TRUE(m_pGroups->OpenResource("vanished.txt", "V", 0).IsNull());
    EXPECT_TRUE(m_pGroups->OpenNonResource("vanished.dat", "V", 0).IsNull());
}

TEST_F(OrvoResourceGroupManagerTest, WritingUnknownNamesCreatesFilesInTheFirstLocation) {
    m_dir.MakeFolder("w");
    m_pGroups->AddResourceLocation(At("w"), "W", true);
    // Opening an unknown name with 1 creates the file, where 0 gives null, as the test above
    // shows. The new file's name is lower-cased on disk, so "New.txt" becomes "new.txt", yet the
    // manager finds the resource by the name it was opened with.
    OrvoDataStreamPtr stream = m_pGroups->OpenResource("New.txt", "W", 1);
    ASSERT_FALSE(stream.IsNull());
    stream->Write("hi", 2);
    // The stream is let go before the file is read back, since bytes held by an open stream might
    // not be on disk yet.
    stream.SetNull();
    EXPECT_EQ(orvotest::ReadFileBytes(m_dir / "w/new.txt"), ToBytes("hi"));
    EXPECT_NE(m_pTextures->Find("New.txt", ""), 0u);
    // No manager claims this extension, so the new file is entered in the non-resource map, under
    // its lower-cased name.
    stream = m_pGroups->OpenNonResource("Log.DAT", "W", 1);
    ASSERT_FALSE(stream.IsNull());
    EXPECT_EQ(Group("W")->m_mapNonResourceIndex.count("log.dat"), 1u);
    // An unknown group gives two reports in a row, first for the group and then for the resource
    // that could not be opened.
    EXPECT_TRUE(m_pGroups->OpenResource("x.txt", "Nowhere", 0).IsNull());
    EXPECT_TRUE(m_reports.Contains(
        "Cannot locate a resource group called 'Nowhere'\nCannot open resource called 'x.txt'"));
}

TEST_F(OrvoResourceGroupManagerTest, RefreshKeepsEveryLocation) {
    for (int i = 0; i < 20; ++i)
        m_dir.Write("l" + std::to_string(i) + "/f" + std::to_string(i) + ".txt", "x");
    // Each folder holds one file of its own name, so a location lost or doubled by the refresh
    // would show in the counts of 20.
    for (int i = 0; i < 20; ++i) m_pGroups->AddResourceLocation(At("l" + std::to_string(i)), "R", false);
    m_pGroups->RefreshResourceGroup("R");
    EXPECT_EQ(Group("R")->m_listLocations.size(), 20u);
    EXPECT_EQ(Group("R")->m_mapResourceIndex.size(), 20u);
    EXPECT_NE(m_pTextures->Find("f19.txt", ""), 0u);
}

TEST_F(OrvoResourceGroupManagerTest, RegistryAndGroupReports) {
    // A type name that is taken is reported and the first manager stays in place, so the text
    // manager is still the one returned.
    m_pGroups->RegisterResourceManager("Texture", m_pMisc);
    EXPECT_TRUE(m_reports.Contains("Resource type 'Texture' already registered!"));
    EXPECT_EQ(m_pGroups->GetResourceManager("Texture"), m_pTextures);
    m_pGroups->CreateResourceGroup("A");
    m_pGroups->CreateResourceGroup("A");
    EXPECT_TRUE(m_reports.Contains("Resource group with name 'A' already exists!"));
    for (auto call : std::vector<std::function<void()>>{[&] { m_pGroups->DestroyResourceGroup("none"); },
                                                        [&] { m_pGroups->LoadResourceGroup("none", 0); },
                                                        [&] { m_pGroups->UnloadResourceGroup("none"); },
                                                        [&] { m_pGroups->RefreshResourceGroup("none"); }}) {
        // All four calls give the same report, so it is cleared before each one; otherwise the
        // first call's report would satisfy the checks for the rest.
        m_reports.Clear();
        call();
        EXPECT_TRUE(m_reports.Contains("Cannot find a group named none"));
    }
    m_reports.Clear();
    // Here the group exists and only the location is unknown, which has a report of its own naming
    // both.
    m_pGroups->RemoveResourceLocation("nowhere", "A");
    EXPECT_TRUE(m_reports.Contains("Cannot find a location called 'nowhere' in resource group 'A'"));
}

// "Resources.xml" read by InitializeConfiguration: plug-ins first, then the groups.
TEST_F(OrvoResourceGroupManagerTest, ConfigurationLoadsPluginsAndGroups) {
    const std::string plugin = ORVO_TEST_PLUGIN;
    std::filesystem::create_directories(m_dir / "plugins/asset");
    std::filesystem::create_directories(m_dir / "plugins/Render");
    std::filesystem::create_directories(m_dir / "plugins/sub/rEnDeR");
    // The same library is copied three times, but only the copy under "asset" is started. Those in
    // a folder named "render", in whatever case and also one level deeper, are passed over without
    // a report, which is why the plug-in count is 1.
    std::filesystem::copy_file(plugin, m_dir / "plugins/asset/plugtest.so");
    std::filesystem::copy_file(plugin, m_dir / "plugins/Render/render1.so");
    std::filesystem::copy_file(plugin, m_dir / "plugins/sub/rEnDeR/render2.so");
    // A file that cannot be loaded as a library is reported by name and does not make the
    // configuration fail.
    m_dir.Write("plugins/broken.so", "not a library");
    m_dir.Write("media/thing.plug", "plugged");
    m_dir.Write("media/tex.txt", "texture");
    PackBuilder pack;
    pack.Add("packed.txt", ToBytes("from pack"));
    // The configuration below names this pack as "packs/more", without its extension, and the
    // pack's content is still indexed like that of a folder.
    m_dir.Write("packs/more.ovp", pack.Build());
    m_dir.Write("Resources.xml", "<Resources><Plugins><Location>" + (m_dir / "plugins/") +
                                     "</Location></Plugins><ResourceGroups>"
                                     "<ResourceGroup Name=\"General\"><Location>" +
                                     (m_dir / "media") + "</Location><Location>" + (m_dir / "packs/more") +
                                     "</Location></ResourceGroup></ResourceGroups></Resources>");
    ASSERT_TRUE(m_pGroups->InitializePluginRoot());
    ASSERT_TRUE(m_pGroups->InitializeConfiguration());
    EXPECT_EQ(m_pGroups->GetPluginCount(), 1u);
    EXPECT_EQ(m_pMisc->GetPatterns(), OrvoResourceManager::PatternList({"*.plug"}));
    EXPECT_TRUE(m_reports.Contains("Failed to load plugin with name '"));
    EXPECT_TRUE(m_reports.Contains("broken.so"));
    EXPECT_FALSE(m_reports.Contains("render1"));

    OrvoResourcePtr thing = m_pMisc->Get("thing.plug", "");
    ASSERT_FALSE(thing.IsNull());
    // These answers come from the plug-in's own classes: a factory or resource that does not
    // override SendCommand answers 0, as OrvoMiscResourceTest checks.
    EXPECT_EQ(static_cast<OrvoMiscResource*>(thing.Get())->SendCommand(1, 2, 3), 123u);
    EXPECT_EQ(static_cast<OrvoMiscResource*>(thing.Get())->GetFactory()->SendCommand(0, 0, 0), 42u);
    thing->Load(0xFFFFFFFFu);
    EXPECT_TRUE(thing->IsLoaded());
    EXPECT_NE(m_pTextures->Find("packed.txt", ""), 0u);
    OrvoDataStreamPtr packed = m_pGroups->OpenResource("packed.txt", "General", 0);
    // The buffer is zeroed and at most 15 of its 16 bytes are read, so the text stays terminated.
    // "from pack" is 9 bytes long.
    char text[16] = {};
    EXPECT_EQ(packed->Read(text, 15), 9u);
    EXPECT_STREQ(text, "from pack");
    // Both pointers are released before the group manager goes, because the resource's code
    // belongs to the plug-in that is about to be stopped.
    thing.SetNull();
    packed.SetNull();
    delete m_pGroups;  // destroys the groups, then stops the plug-in
    m_pGroups = nullptr;
    // Stopping the plug-in takes its "*.plug" pattern back out of the misc manager, which outlives
    // the group manager here.
    EXPECT_TRUE(m_pMisc->GetPatterns().empty());
}

// Missing texts are reported and read as empty ones: the group without a name is the group
// with the empty name, and an empty location is tried (and reported as not found) like any.
TEST_F(OrvoResourceGroupManagerTest, NamelessGroupsAndEmptyLocationsAreReportedAndReadAsEmptyTexts) {
    m_dir.Write("media/a.txt", "A");
    m_dir.Write("Resources.xml",
                "<Resources><Plugins><Location/></Plugins><ResourceGroups>"
                "<ResourceGroup><Location>" +
                    (m_dir / "media") +
                    "</Location><Location></Location></ResourceGroup>"
                    "</ResourceGroups></Resources>");
    m_reports.Clear();
    EXPECT_TRUE(m_pGroups->InitializeConfiguration());
    const std::string reports = m_reports.Text();
    // The ending tells the two reports apart: a missing group name ends in a line break, a missing
    // element text in an exclamation mark. The loop below therefore counts only the latter.
    EXPECT_NE(reports.find("No content is available\n"), std::string::npos) << reports;
    size_t emptyTexts = 0;
    for (size_t at = reports.find("No content is available!"); at != std::string::npos;
         at = reports.find("No content is available!", at + 1))
        ++emptyTexts;
    EXPECT_EQ(emptyTexts, 2u) << reports;  // the plug-in folder and the group's second location
    EXPECT_TRUE(m_reports.Contains("Resource location with name '' cannot be found!")) << reports;
    ASSERT_TRUE(m_pGroups->IsExistsResourceGroup(""));
    ASSERT_NE(Group(""), nullptr);
    // The empty location is reported but not kept, so "media" is the only one in the list.
    EXPECT_EQ(Group("")->m_listLocations.size(), 1u);
    EXPECT_EQ(Group("")->m_mapResourceIndex.count("a.txt"), 1u);
}

TEST_F(OrvoResourceGroupManagerTest, BadConfigurationsAreReportedAndRefused) {
    // These two files are the targets of the last two cases. Neither may have an effect: the text
    // of the first must not turn up in a report, and the default Name in the second must not
    // become a group.
    m_dir.Write("secret.txt", "SECRET-TOKEN");
    m_dir.Write("evil.dtd", "<!ATTLIST ResourceGroup Name CDATA \"FROM-DTD\">");
    m_dir.MakeFolder("media");
    const std::string media = m_dir / "media";
    std::string manyAttributes;
    // The names a0 to a4999 all differ, so the element is refused for the number of its attributes
    // and not for a repeated one.
    for (int i = 0; i < 5000; ++i) manyAttributes += " a" + std::to_string(i) + "=\"v\"";
    // The expected return value, and a piece of text that the captured reports must contain.
    struct Case {
        const char* name;
        std::string xml;
        bool result;
        const char* report;
    };
    // Text that does not parse, or has another root element, makes the call return false. Gaps
    // inside a proper Resources element, such as a missing plug-in folder or group name, are
    // reported and the call still returns true. The "not xml" text gives its length of 10 because
    // it starts with a zero byte, which would otherwise end it at once.
    const Case cases[] = {
        {"malformed", "<Resources><ResourceGroups>", false, "Failed Parse Memory!"},
        {"mismatched tag", "<Resources>\n<Plugins></Plugin></Resources>", false, "(line 2)"},
        {"not xml", std::string("\0\1\2garbage", 10), false, "Failed Parse Memory!"},
        {"too many attributes", "<Resources" + manyAttributes + "><ResourceGroups/></Resources>", false,
         "Failed Parse Memory!"},
        {"wrong root", "<Other/>", false, "has no Resources element"},
        {"no plug-in folder", "<Resources><ResourceGroups/></Resources>", true, "No content is available!"},
        {"group without a name",
         "<Resources><ResourceGroups><ResourceGroup><Location>" + media +
             "</Location></ResourceGroup>"
             "</ResourceGroups></Resources>",
         true, "No content is available"},
        {"duplicate groups",
         "<Resources><ResourceGroups><ResourceGroup Name=\"D\"/><ResourceGroup Name=\"D\"/></ResourceGroups>"
         "</Resources>",
         true, "Resource group with name 'D' already exists!"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE Resources [<!ENTITY x SYSTEM \"file://" + (m_dir / "secret.txt") +
             "\">]><Resources><ResourceGroups><ResourceGroup Name=\"E\"><Location>&x;</Location>"
             "</ResourceGroup></ResourceGroups></Resources>",
         true, "cannot be found!"},
        {"external dtd",
         "<?xml version=\"1.0\"?><!DOCTYPE Resources SYSTEM \"" + (m_dir / "evil.dtd") +
             "\"><Resources><ResourceGroups><ResourceGroup/></ResourceGroups></Resources>",
         true, "No content is available"},
    };
    // One manager reads all the configurations in turn, so a new case should not count on starting
    // without groups.
    for (const Case& c : cases) {
        m_dir.Write("Resources.xml", c.xml);
        m_reports.Clear();
        EXPECT_EQ(m_pGroups->InitializeConfiguration(), c.result) << c.name;
        EXPECT_TRUE(m_reports.Contains(c.report)) << c.name << ": " << m_reports.Text();
        EXPECT_FALSE(m_reports.Contains("SECRET-TOKEN")) << c.name;
        EXPECT_FALSE(m_pGroups->IsExistsResourceGroup("FROM-DTD")) << c.name;
    }
    std::filesystem::remove(m_dir / "Resources.xml");
    m_reports.Clear();
    EXPECT_FALSE(m_pGroups->InitializePluginRoot());
    EXPECT_TRUE(m_reports.Contains("Failed to open file Resources.xml!"));
    // The report gives only the bare file name, while the problem text carries the full path and
    // tells a missing file from a damaged one.
    EXPECT_EQ(std::string(m_pGroups->GetConfigurationProblem().c_str()),
              "'" + (m_dir / "Resources.xml") + "' is missing");
    m_dir.Write("Resources.xml", "<Resources>\n<Plugins></Plugin></Resources>");
    EXPECT_FALSE(m_pGroups->InitializePluginRoot());
    EXPECT_NE(std::string(m_pGroups->GetConfigurationProblem().c_str()).find("' is damaged: "),
              std::string::npos);
    EXPECT_NE(std::string(m_pGroups->GetConfigurationProblem().c_str()).find("(line 2)"), std::string::npos);
    // A successful read clears the problem left by the failed one, so an empty text means the last
    // attempt worked.
    m_dir.Write("Resources.xml", "<Resources/>");
    EXPECT_TRUE(m_pGroups->InitializePluginRoot());
    EXPECT_TRUE(m_pGroups->GetConfigurationProblem().IsEmpty());
}

// A file of a format that no loaded plug-in reads is there, but not as a resource: the report
// names the missing plug-in, not a missing file.
TEST_F(OrvoResourceGroupManagerTest, AFileNoPluginReadsIsReportedAsAMissingPluginNotAMissingFile) {
    // The plug-in folder exists but is empty, which gives the "0 plug-ins started" in the expected
    // report.
    m_dir.MakeFolder("plugins");
    m_dir.Write("Resources.xml", "<Resources><Plugins><Location>" + (m_dir / "plugins/") +
                                     "</Location></Plugins></Resources>");
    ASSERT_TRUE(m_pGroups->InitializePluginRoot());
    ASSERT_TRUE(m_pGroups->InitializeConfiguration());
    m_dir.Write("media/logo.png", "\x89PNG");
    // This file shares the folder with the unreadable one and opens at the end, showing that the
    // location itself works.
    m_dir.Write("media/a.txt", "text");
    m_pGroups->AddResourceLocation(At("media"), "Image", true);
    m_reports.Clear();
    EXPECT_TRUE(m_pGroups->OpenResource("logo.png", "Image", ORVO_OPEN_READ).IsNull());
    EXPECT_TRUE(
        m_reports.Contains("Cannot find a resource named 'logo.png' in resource group 'Image': the file is "
                           "there, but no loaded plug-in reads files of its kind: the plug-in for it is "
                           "missing from the plug-in folder '" +
                           (m_dir / "plugins/") + "' or did not load (0 plug-ins started there)"))
        << m_reports.Text();
    // A file that is not there at all is reported as before.
    m_reports.Clear();
    // The file is not on disk, so the report must stop at the plain wording; the check for
    // "plug-in" would catch the longer one.
    EXPECT_TRUE(m_pGroups->OpenResource("other.png", "Image", ORVO_OPEN_READ).IsNull());
    EXPECT_TRUE(m_reports.Contains("Cannot find a resource named 'other.png' in resource group 'Image'"));
    EXPECT_FALSE(m_reports.Contains("plug-in"));
    EXPECT_FALSE(m_pGroups->OpenResource("a.txt", "Image", ORVO_OPEN_READ).IsNull());
}

}  // namespace
