/*
 * Follows a collision map from file to resource: a serializer registered for a name pattern is
 * picked by the manager, reads the resource's data stream and hands back a map. BytesSerializer
 * and BytesMap stand in for a real format and just keep the bytes, so the tests can see which
 * reader ran and what it received. The fixture builds a group manager and a resource manager over
 * a temporary folder. Use counts of the shared handles show who still holds a map.
 */
#include <string>

#include "Physics/OrvoPhyResourceManager.h"
#include "PhysicsFixture.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "support/ArchiveFiles.h"

using namespace phytest;

namespace {

// A map that only keeps the bytes its reader was given.
class BytesMap : public OrvoPhyMap {
public:
    explicit BytesMap(std::string bytes) : m_strBytes(std::move(bytes)) {}
    void UpdateAABB() override { ++m_iBoundsUpdates; }
    bool TestCollide(const OrvoPhyBaseGeom*) override { return false; }
    bool CalcCollide(const OrvoPhyBaseGeom*, strOrvoSeparateData*) override { return false; }
    int CalcCollide(const OrvoPhyBaseGeom*, int, OrvoContactGeom*) override { return 0; }
    OrvoTriColBufSharedPtr CalcCollideEx(const OrvoPhyBaseGeom*) override { return OrvoTriColBufSharedPtr(); }
    OrvoTriColResBufSharedPtr CalcCollideRes(const OrvoPhyBaseGeom*) override {
        return OrvoTriColResBufSharedPtr();
    }
    std::string m_strBytes;
    int m_iBoundsUpdates = 0;
};

class BytesSerializer : public OrvoPhyResourceSerializer {
public:
    void Import(OrvoPhyResourcePtr& resource) override {
        // Counted before the stream is looked at, so a call for a resource with no data still
        // shows which serializer was chosen.
        ++m_iImports;
        const OrvoDataStreamPtr& stream = resource->GetDataStream();
        if (stream.IsNull()) return;
        OrvoSharedPtr<OrvoPhyMap> map(
            new BytesMap(std::string(static_cast<const char*>(stream->Buffer()), stream->Size())));
        resource->SetPhyMap(map);
    }
    int m_iImports = 0;
};

class PhyResource : public PhysicsTest {
protected:
    PhyResource() {
        // The configuration file name is static state, so it is set, and the file written, before
        // the group manager is constructed. The destructor sets a plain name again so that later
        // tests do not point into this folder.
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        m_dir.Write("Resources.xml", orvotest::ToBytes("<Resources/>"));
        m_pGroups = new OrvoResourceGroupManager();
        m_pManager = new OrvoPhyResourceManager();
    }
    ~PhyResource() override {
        // Taken down in reverse order of creation. The folder is a member, so it is removed after
        // this body has run and outlives both managers.
        delete m_pManager;
        delete m_pGroups;
        OrvoResourceGroupManager::SetConfigurationFile("Resources.xml");
    }
    orvotest::TempFolder m_dir;
    OrvoResourceGroupManager* m_pGroups;
    OrvoPhyResourceManager* m_pManager;
};

TEST_F(PhyResource, LoadsACollisionFileThroughTheRegisteredReader) {
    BytesSerializer reader;
    m_pManager->RegisterSerializer("*.ovc", &reader);
    EXPECT_EQ(&OrvoPhyResourceManager::GetSingleton(), m_pManager);
    // The file on disk is named in different case from the later request for "stadium.ovc", so the
    // lookup has to ignore case.
    m_dir.Write("maps/Stadium.OVC", orvotest::ToBytes("map bytes"));
    m_pGroups->AddResourceLocation(OrvoString((m_dir / "maps").c_str()), "Level", true);

    // As the stage scene loads its map.
    OrvoPhyResourcePtr res(OrvoPhyResourceManager::GetSingleton().Get("stadium.ovc", ""));
    ASSERT_FALSE(res.IsNull());
    res->Load(0xFFFFFFFFu);
    EXPECT_TRUE(res->IsLoaded());
    EXPECT_EQ(reader.m_iImports, 1);
    ASSERT_FALSE(res->GetPhyMap().IsNull());
    res->GetPhyMap()->UpdateAABB();
    BytesMap* map = static_cast<BytesMap*>(res->GetPhyMap().Get());
    EXPECT_EQ(map->m_strBytes, "map bytes");
    EXPECT_EQ(map->m_iBoundsUpdates, 1);
    EXPECT_FALSE(Reported("Unknown physics resource format"));

    // Unloading lets the map go; a second unload has nothing to let go.
    OrvoSharedPtr<OrvoPhyMap> kept = res->GetPhyMap();
    // One count belongs to the resource and one to kept, so the map stays alive through Unload and
    // the drop to 1 can be observed.
    EXPECT_EQ(kept.UseCount(), 2u);
    res->Unload();
    EXPECT_TRUE(res->GetPhyMap().IsNull());
    EXPECT_EQ(kept.UseCount(), 1u);
    res->Unload();
    // The manager holds a bare pointer to reader, a local that dies before the fixture deletes the
    // manager, so the entry is taken out first.
    m_pManager->UnregisterSerializer("*.ovc");
}

TEST_F(PhyResource, PatternsChooseTheSerializer) {
    BytesSerializer first, second, other;
    m_pManager->RegisterSerializer("*.ovc", &first);
    m_pManager->RegisterSerializer("*.ovc", &second);  // replaces the entry, the pattern is listed twice
    EXPECT_EQ(m_pManager->GetPatterns().size(), 2u);
    m_pManager->RegisterSerializer("*", &other);  // "*" sorts before "*.ovc"
    OrvoResourcePtr made = m_pManager->Create("a.ovc", "G", nullptr, nullptr);
    ASSERT_FALSE(made.IsNull());
    // Both patterns match this name; the one that sorts first wins, not the more specific one.
    m_pManager->Import("a.ovc");
    EXPECT_EQ(other.m_iImports, 1);
    m_pManager->UnregisterSerializer("*");
    // With "*" gone the name falls through to "*.ovc", again whatever its case.
    m_pManager->Import("A.OVC");
    EXPECT_EQ(second.m_iImports, 1);
    EXPECT_EQ(first.m_iImports, 0);
    m_pManager->UnregisterSerializer("*.ovc");
    // The list held three patterns. Each call to UnregisterSerializer drops one listing, so one of
    // the two "*.ovc" entries is still there.
    EXPECT_EQ(m_pManager->GetPatterns().size(), 1u);

    // This reaches the error report because "*", which would have matched any name, was
    // unregistered above.
    m_pManager->Import("level.xyz");
    EXPECT_TRUE(Reported("Unknown physics resource format named 'level.xyz'"));
}

TEST_F(PhyResource, MapHandlesAndTypedHandles) {
    OrvoResourcePtr generic = m_pManager->Create("b.ovc", "G", nullptr, nullptr);
    OrvoPhyResourcePtr typed(generic);
    ASSERT_FALSE(typed.IsNull());
    // Both handles must share one counter. With separate counters, each would delete the resource
    // when its own count reached zero.
    EXPECT_EQ(typed.UseCountPtr(), generic.UseCountPtr());
    OrvoSharedPtr<OrvoPhyMap> map(new BytesMap("x"));
    typed->SetPhyMap(map);
    EXPECT_EQ(map.UseCount(), 2u);
    // Setting the map it already holds must neither add a count nor lose one.
    typed->SetPhyMap(map);  // the same map again
    EXPECT_EQ(map.UseCount(), 2u);
    OrvoSharedPtr<OrvoPhyMap> other(new BytesMap("y"));
    typed->SetPhyMap(other);
    EXPECT_EQ(map.UseCount(), 1u);
    EXPECT_EQ(typed->GetPhyMap().Get(), other.Get());
}

TEST(PhyResourceAlone, ManagerStandsWithoutAGroupManager) {
    OrvoPhyResourceManager manager;
    EXPECT_EQ(OrvoPhyResourceManager::GetSingletonPtr(), &manager);
    BytesSerializer reader;
    manager.RegisterSerializer("*.ovc", &reader);
    // The reader is declared after the manager and so is destroyed before it; unregistering keeps
    // the manager from holding a dead pointer in between.
    manager.UnregisterSerializer("*.ovc");
}

}  // namespace
