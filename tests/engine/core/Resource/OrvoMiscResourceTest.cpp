/*
 * Checks that a misc resource manager picks a factory by file pattern and returns null when no
 * factory fits. The test factory passes itself into the resource it makes, so GetFactory on the
 * result shows which one was chosen. All steps share one manager, so each expectation rests on the
 * registrations left by the earlier steps.
 */
#include <gtest/gtest.h>

#include "Resource/OrvoMiscResource.h"
#include "support/ReportCapture.h"

namespace {

class NamedResource : public OrvoMiscResource {
public:
    using OrvoMiscResource::OrvoMiscResource;

protected:
    void loadEndImpl() override {}
    unsigned int calculateSize() override { return 0; }
};

class NamedFactory : public OrvoMiscResourceFactory {
public:
    explicit NamedFactory(int id) : m_nId(id) {}
    OrvoResource* CreateResource(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                                 const OrvoString& group, OrvoManualResourceLoader* loader,
                                 const OrvoNameValuePairList* params) override {
        ++m_nMade;
        return new NamedResource(manager, this, name.c_str(), handle, group.c_str(), loader, params);
    }
    int m_nId;
    int m_nMade = 0;
};

TEST(OrvoMiscResourceTest, FactoriesByPatternOrder) {
    orvotest::ReportCapture reports;
    OrvoMiscResourceManager misc;
    EXPECT_EQ(OrvoMiscResourceManager::GetSingletonPtr(), &misc);
    NamedFactory data(1), any(2), replacement(3);
    misc.Register("*.dat", &data);
    misc.Register("*", &any);
    OrvoResourcePtr made = misc.Create("table.dat", "g", nullptr, nullptr);
    ASSERT_FALSE(made.IsNull());
    // "*" sorts before "*.dat", so its factory makes the resource.
    EXPECT_EQ(static_cast<OrvoMiscResource*>(made.Get())->GetFactory(), &any);
    EXPECT_EQ(static_cast<OrvoMiscResource*>(made.Get())->SendCommand(1, 2, 3), 0u);
    EXPECT_EQ(any.SendCommand(1, 2, 3), 0u);

    // Registering a known pattern swaps its factory yet still appends to the list, so this third
    // call leaves "*.dat" in it twice.
    misc.Register("*.dat", &replacement);
    EXPECT_EQ(misc.GetFactory("*.dat"), &replacement);
    EXPECT_EQ(misc.GetPatterns(), OrvoResourceManager::PatternList({"*.dat", "*", "*.dat"}));
    // One call clears the factory but takes only the first "*.dat" out of the list, so the
    // duplicate after "*" stays.
    misc.Unregister("*.dat");
    EXPECT_EQ(misc.GetFactory("*.dat"), nullptr);
    EXPECT_EQ(misc.GetPatterns(), OrvoResourceManager::PatternList({"*", "*.dat"}));
    misc.Unregister("*");
    misc.Unregister("nothing");

    // No factory is left for these names, so both Create and Load give null instead of a resource.
    OrvoResourcePtr unknown = misc.Create("x.unknown", "g", nullptr, nullptr);
    EXPECT_TRUE(unknown.IsNull());
    EXPECT_TRUE(reports.Contains("Unknown misc resource format named 'x.unknown'"));
    EXPECT_TRUE(misc.Load("y.unknown", "g", 0xFFFFFFFFu).IsNull());
}

}  // namespace
