#include <gtest/gtest.h>

#include "Resource/OrvoMiscResource.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Resource/OrvoResourceManager.h"
#include "support/GlobalNewCounter.h"
#include "support/TempFolder.h"

namespace {

// A resource kind that keeps nothing of its own, so that what is held is the engine's.
class PlainResource : public OrvoResource {
public:
    using OrvoResource::OrvoResource;

protected:
    void loadEndImpl() override {}
    unsigned int calculateSize() override { return 0; }
};

class PlainManager : public OrvoResourceManager {
public:
    PlainManager() { m_vecPatterns.push_back(OrvoString("*.txt")); }
    ~PlainManager() override { RemoveAll(); }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override {
        return new PlainResource(this, name.c_str(), group.c_str(), handle, loader, params);
    }
};

// What the group manager, the resource managers and the resources keep (groups, locations,
// the resource and non-resource indexes, the registry, patterns, dependencies and waiting
// lists) lives on the engine heap: not one block of the process-wide operator new is held.
TEST(ResourceHeap, WhatTheGroupsAndManagersKeepLivesOnTheEngineHeap) {
    orvotest::TempFolder dir;
    dir.Write("media/a.txt", "a");
    dir.Write("media/sub/b.txt", "b");
    dir.Write("media/c.dat", "c");
    dir.MakeFolder("plugins");
    dir.Write("Resources.xml",
              "<Resources><Plugins><Location>" + (dir / "plugins/") + "</Location></Plugins></Resources>");
    const OrvoString configuration((dir / "Resources.xml").c_str());
    const OrvoString media((dir / "media").c_str());
    OrvoResourceGroupManager::SetConfigurationFile(configuration);

    const long before = orvotest::LiveGlobalNews();
    {
        OrvoResourceGroupManager groups;
        PlainManager plain;
        OrvoMiscResourceManager misc;
        groups.RegisterResourceManager("Texture", &plain);
        EXPECT_TRUE(groups.InitializeConfiguration());
        groups.CreateResourceGroup("General");
        groups.AddResourceLocation(media, "General", true);
        OrvoResourcePtr a = plain.Get("a.txt", "General");
        OrvoResourcePtr b = plain.Get("b.txt", "General");
        ASSERT_FALSE(a.IsNull());
        ASSERT_FALSE(b.IsNull());
        a->AddDependence(b);
        groups.LoadResourceGroup("General", 0xFFFFFFFFu);
        EXPECT_TRUE(a->IsLoaded());
        OrvoDataStreamPtr resource = groups.OpenResource("a.txt", "General", 0);
        OrvoDataStreamPtr other = groups.OpenNonResource("c.dat", "General", 0);
        EXPECT_FALSE(resource.IsNull());
        EXPECT_FALSE(other.IsNull());
        EXPECT_EQ(orvotest::LiveGlobalNews(), before);
        groups.RefreshResourceGroup("General");
        groups.DestroyResourceGroup("General");
    }
    EXPECT_EQ(orvotest::LiveGlobalNews(), before);
    OrvoResourceGroupManager::SetConfigurationFile("Resources.xml");
}

}  // namespace
