// Item icons through the GUI's host API, started as the game starts it (the Xdb parser, two
// render groups, protected mode): each icon becomes a scheme with one image set of one 64 x 64
// image, built from blocks the GUI parses and forgets, and counted by its users.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ZuriRURIMain.h"
#include "data/ItemInfo.h"
#include "game/system/SystemTestSupport.h"
#include "support/GuiReportLines.h"
#include "system/GuiIconSchemeHost.h"

namespace {

using GuiLines = orvotest::GuiReportLines;

// Filled by Collect and shared by both list helpers, which clear it before a query and return a
// copy, so names of an earlier query never show up in a later one.
std::vector<std::string> g_Names;

// Returns true after each name; the side-by-side test relies on this, as it expects two names from
// a single query.
bool Collect(void* item, unsigned) {
    g_Names.emplace_back(static_cast<const char*>(item));
    return true;
}

// A null scheme asks across all schemes: with icons 10001 and 20002 loaded it gives both image
// sets.
std::vector<std::string> ImageSetsOf(const char* scheme) {
    g_Names.clear();
    ZURIRURI::GetImageSetNum(scheme, Collect);
    return g_Names;
}

std::vector<std::string> ImagesOf(const char* imageSet) {
    g_Names.clear();
    ZURIRURI::GetImageNum(imageSet, Collect);
    return g_Names;
}

CItemInfo Item(const char* icon) {
    CItemInfo item;
    item.Icon = icon;
    return item;
}

class GuiIcons : public ::testing::Test {
protected:
    // The line collector is shared between tests, so it is emptied first. The GUI has to be
    // running before the icon host is installed, and the assertion ends the set-up if it is not.
    void SetUp() override {
        GuiLines::Get().lines.clear();
        ZURIRURI::InitSystem(nullptr, nullptr, &GuiLines::Get(), true, 2, true);
        ASSERT_TRUE(ZURIRURI::IsInitialized());
        InstallGuiIconSchemeHost();
    }
    void TearDown() override {
        RemoveGuiIconSchemeHost();
        ZURIRURI::TermSystem();
    }
    // The key is the icon's name plus "_scheme.xml". An entry that does not exist gives -1, which
    // keeps "not counted at all" apart from a count of zero.
    static int Count(const char* key) {
        const int index = SYSTEMINFO->m_IconRefs.Find(key);
        return index < 0 ? -1 : SYSTEMINFO->m_IconRefs.GetEntry(index).m_Count;
    }

    // As a member it is built before SetUp starts the GUI and destroyed after TearDown has stopped
    // it.
    systemtest::DataObjects m_Objects{0};
};

TEST_F(GuiIcons, AnIconIsASchemeOfOneImageUntilItsLastUserGoes) {
    CItemInfo item = Item("10001");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(item.LoadIconScheme()) << i;
    EXPECT_EQ(Count("10001_scheme.xml"), 3);
    EXPECT_TRUE(ZURIRURI::IsExistentScheme("10001_scheme"));
    EXPECT_EQ(ZURIRURI::GetSchemeNum(), 1u) << "one scheme for all its users";
    EXPECT_EQ(ImageSetsOf("10001_scheme"), std::vector<std::string>{"10001"});
    EXPECT_EQ(ImagesOf("10001"), std::vector<std::string>{"10001"});
    EXPECT_FALSE(ZURIRURI::IsExistentPointer("10001_scheme.xml")) << "the blocks go once parsed";
    EXPECT_FALSE(ZURIRURI::IsExistentPointer("Test"));

    // Three loads stand against these unloads: two bring the count from 3 to 1 and the scheme
    // stays, the third removes scheme, image set and count entry, and a fourth has nothing left to
    // release.
    EXPECT_TRUE(item.UnloadIconScheme());
    EXPECT_TRUE(item.UnloadIconScheme());
    EXPECT_TRUE(ZURIRURI::IsExistentScheme("10001_scheme"));
    EXPECT_TRUE(item.UnloadIconScheme());
    EXPECT_FALSE(ZURIRURI::IsExistentScheme("10001_scheme"));
    EXPECT_EQ(ZURIRURI::GetImageSetNum(), 0u) << "the image set goes with its scheme";
    EXPECT_EQ(Count("10001_scheme.xml"), -1);
    EXPECT_FALSE(item.UnloadIconScheme()) << "gone from the GUI";
}

TEST_F(GuiIcons, IconsLoadSideBySideAndAForcedUnloadTakesOneAtOnce) {
    CItemInfo first = Item("10001"), second = Item("20002");
    ASSERT_TRUE(first.LoadIconScheme());
    // The second load makes the count 2, so a plain unload would leave the scheme in place; the
    // forced one has to remove it regardless.
    ASSERT_TRUE(first.LoadIconScheme());
    ASSERT_TRUE(second.LoadIconScheme());
    EXPECT_EQ(ImageSetsOf(nullptr), (std::vector<std::string>{"10001", "20002"}));
    EXPECT_TRUE(first.ForceUnloadIconScheme());
    EXPECT_FALSE(ZURIRURI::IsExistentScheme("10001_scheme"));
    EXPECT_FALSE(first.UnloadIconScheme());
    EXPECT_EQ(ImagesOf("20002"), std::vector<std::string>{"20002"}) << "the other icon stays";
    EXPECT_TRUE(second.UnloadIconScheme());
    EXPECT_EQ(ZURIRURI::GetSchemeNum(), 0u);
}

TEST_F(GuiIcons, WithoutTheGuiNothingLoadsAndNothingIsCounted) {
    CItemInfo item = Item("30003");
    ZURIRURI::TermSystem();
    EXPECT_FALSE(item.LoadIconScheme()) << "the GUI has stopped";
    EXPECT_EQ(Count("30003_scheme.xml"), -1);

    // Started again with SetUp's arguments, so that the missing host is now the only reason for
    // the load to fail.
    ZURIRURI::InitSystem(nullptr, nullptr, &GuiLines::Get(), true, 2, true);
    RemoveGuiIconSchemeHost();
    EXPECT_FALSE(item.LoadIconScheme()) << "no host installed";
    InstallGuiIconSchemeHost();
    EXPECT_TRUE(item.LoadIconScheme()) << "the next load tries again";
    // A count of 1 after three attempts shows that the two failed loads left nothing behind.
    EXPECT_EQ(Count("30003_scheme.xml"), 1);
}

}  // namespace
