/*
 * Checks that the icon schemes and model groups of CItemInfo are shared by counting their users:
 * the first load creates one, later loads raise its count, and the last unload removes it. The
 * counts sit in SYSTEMINFO, so separate items meet in the same tables. FakeGui records what the
 * icon code hands over, while model groups go through a real OrvoResourceGroupManager.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "Resource/OrvoResourceGroupManager.h"
#include "data/IconSchemeHost.h"
#include "data/ItemInfo.h"
#include "game/data/GameDataTestSupport.h"

namespace {

// The GUI's side as the icons use it: registered blocks and loaded schemes by name.
class FakeGui final : public CIconSchemeHost {
public:
    bool SetPointer(const char* name, const void* data, size_t size) override {
        // The bytes are copied, so a block stays readable after the caller's buffer is gone. The
        // last byte, the text's terminator, is left off, so size must be at least 1.
        m_Blocks[name] = std::string(static_cast<const char*>(data), size - 1);
        return true;
    }
    void DelPointer(const char* name) override {
        if (name == nullptr)
            m_Blocks.clear();
        else
            m_Blocks.erase(name);
    }
    bool LoadScheme(const char* file, const char* group) override {
        // Refused attempts count too, so m_Loads shows whether the GUI was asked at all.
        ++m_Loads;
        if (m_bRefuse || std::string(group) != "__sys_ptr_mgr__" || m_Blocks.count(file) == 0) return false;
        m_LastScheme = m_Blocks[file];
        m_LastImageSet = m_Blocks["Test"];
        const std::string& text = m_LastScheme;
        // The searched text is 16 characters long, so at lands on the first letter of the name,
        // here 10001_scheme, and the next quote ends it.
        const size_t at = text.find("GUIScheme Name=\"") + 16;
        m_Schemes.insert(text.substr(at, text.find('"', at) - at));
        return true;
    }
    bool IsExistentScheme(const char* name) override { return m_Schemes.count(name) != 0; }
    bool UnloadScheme(const char* name) override { return m_Schemes.erase(name) != 0; }

    std::map<std::string, std::string> m_Blocks;
    std::set<std::string> m_Schemes;
    std::string m_LastScheme, m_LastImageSet;
    int m_Loads = 0;
    bool m_bRefuse = false;
};

class ItemResources : public gamedatatest::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        m_pGroups = new OrvoResourceGroupManager;
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
        m_pPrevious = SetIconSchemeHost(&m_Gui);
    }
    void TearDown() override {
        // The host is put back first because m_Gui dies with the fixture. The group manager is
        // deleted last, so it still exists while DataTest::TearDown runs.
        SetIconSchemeHost(m_pPrevious);
        DataTest::TearDown();
        delete m_pGroups;
    }
    OrvoResourceGroupManager* m_pGroups = nullptr;
    FakeGui m_Gui;
    CIconSchemeHost* m_pPrevious = nullptr;
};

TEST_F(ItemResources, IconSchemesAreCountedAndBuiltFromTheTemplate) {
    CItemInfo item;
    item.Icon = "10001";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(item.LoadIconScheme());
    EXPECT_EQ(m_Gui.m_Loads, 1);
    EXPECT_TRUE(m_Gui.m_Blocks.empty()) << "the named blocks go once the scheme is loaded";
    EXPECT_EQ(m_Gui.m_LastScheme,
              "<?xml version=\"1.0\" ?>\n<GUIScheme Name=\"10001_scheme\">\n\t<ImageSet Name=\"10001\" "
              "Filename=\"Test\" ResourceGroup=\"__sys_ptr_mgr__\"/>\n</GUIScheme>\n");
    EXPECT_NE(m_Gui.m_LastImageSet.find("Imagefile=\"10001i.png\""), std::string::npos);
    EXPECT_NE(m_Gui.m_LastImageSet.find(
                  "<Image Name=\"10001\" XPos=\"0\" YPos=\"0\" Width=\"64\" Height=\"64\" />"),
              std::string::npos);
    EXPECT_EQ(SYSTEMINFO->m_IconRefs[("10001_scheme.xml")], 3);
    // The count falls from 3 to 2 to 1 with the scheme still loaded; the third unload removes the
    // scheme and its entry, and a fourth finds nothing.
    EXPECT_TRUE(item.UnloadIconScheme());
    EXPECT_TRUE(item.UnloadIconScheme());
    EXPECT_TRUE(m_Gui.IsExistentScheme("10001_scheme"));
    EXPECT_TRUE(item.UnloadIconScheme());
    EXPECT_FALSE(m_Gui.IsExistentScheme("10001_scheme"));
    EXPECT_EQ(SYSTEMINFO->m_IconRefs.Find("10001_scheme.xml"), -1);
    EXPECT_FALSE(item.UnloadIconScheme()) << "never loaded now";

    for (int i = 0; i < 3; ++i) item.LoadIconScheme();
    EXPECT_TRUE(item.ForceUnloadIconScheme());
    EXPECT_FALSE(m_Gui.IsExistentScheme("10001_scheme"));
    EXPECT_FALSE(item.UnloadIconScheme());
}

TEST_F(ItemResources, RefusedIconsCountNothing) {
    CItemInfo none;
    EXPECT_FALSE(none.LoadIconScheme());
    EXPECT_FALSE(none.UnloadIconScheme());
    CItemInfo item;
    item.Icon = "20002";
    m_Gui.m_bRefuse = true;
    EXPECT_FALSE(item.LoadIconScheme());
    // A refused load also clears its blocks and leaves no count behind; a leftover count would let
    // the next load succeed without asking the GUI.
    EXPECT_TRUE(m_Gui.m_Blocks.empty());
    EXPECT_EQ(SYSTEMINFO->m_IconRefs.Find("20002_scheme.xml"), -1);
    m_Gui.m_bRefuse = false;
    EXPECT_TRUE(item.LoadIconScheme()) << "the next load tries again";
    CItemInfo huge;
    huge.Icon = std::string(300, 'x').c_str();
    // The 300 letters must be turned down before the GUI is asked, so m_Loads may not move.
    const int loads = m_Gui.m_Loads;
    EXPECT_FALSE(huge.LoadIconScheme()) << "a name beyond the buffers";
    EXPECT_EQ(m_Gui.m_Loads, loads);
    SetIconSchemeHost(nullptr);
    CItemInfo later;
    later.Icon = "30003";
    EXPECT_FALSE(later.LoadIconScheme()) << "no GUI yet";
}

TEST_F(ItemResources, ModelGroupsLiveUntilTheirLastUser) {
    m_dir.MakeFolder("Resource/model/shirt01");
    m_dir.MakeFolder("Resource/1033/model/shirt01");
    CItemInfo common, local;
    // Both items name the same model, but Local picks the folder under 1033. Counts go by folder
    // path, while the resource group goes by the model's name, so two entries share one group.
    common.Model = local.Model = "shirt01";
    local.Local = true;
    EXPECT_TRUE(common.LoadModelGroup());
    EXPECT_TRUE(common.LoadModelGroup());
    EXPECT_TRUE(m_pGroups->IsExistsResourceGroup("shirt01"));
    EXPECT_EQ(SYSTEMINFO->m_ModelRefs["./Resource/model/shirt01/"], 2);
    EXPECT_TRUE(local.LoadModelGroup());
    // 1 is the entry's position, after the common folder's at 0, and not its number of users.
    EXPECT_EQ(SYSTEMINFO->m_ModelRefs.Find("./Resource/1033/model/shirt01/"), 1);

    // Unlike UnloadIconScheme, this returns true only when the folder's last user leaves.
    EXPECT_FALSE(common.UnloadModelGroup()) << "one user left";
    EXPECT_TRUE(common.UnloadModelGroup());
    EXPECT_TRUE(m_pGroups->IsExistsResourceGroup("shirt01"))
        << "the local item still uses the group of that name";
    EXPECT_TRUE(local.UnloadModelGroup());
    EXPECT_FALSE(m_pGroups->IsExistsResourceGroup("shirt01"));
    EXPECT_FALSE(local.UnloadModelGroup());
    CItemInfo none;
    EXPECT_FALSE(none.LoadModelGroup());
    EXPECT_FALSE(none.UnloadModelGroup());
}

}  // namespace
