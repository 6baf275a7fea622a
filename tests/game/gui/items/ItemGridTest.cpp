// What the four item-grid screens (the action coach, the item store, the backpack, the lottery)
// share through their base, screen by screen on the demo data's GUI: the character built on the
// way in and dropped with the page's icons on release, and the camera's moves between the room
// list and the screen.

#include <gtest/gtest.h>

#include "game/gui/items/ItemScreenStage.h"
#include "gui/items/StageItemGrid.h"

namespace {

using itemtest::ItemScreenStage;

class ItemGrid : public ItemScreenStage {
protected:
    struct CScreen {
        EStageId id;
        const char* scene;
        const char* window;  // a window the shown screen shows
    };
    static const std::vector<CScreen>& Screens() {
        static const std::vector<CScreen> screens = {
            {STAGE_ACTION_COACH, "Resource/gui/3d/scn_shop.xml", "actioncoach_select0"},
            {STAGE_ITEM_STORE, "Resource/gui/3d/scn_shop.xml", "itemstore_select0"},
            {STAGE_BACKPACK, "Resource/gui/3d/scn_shop.xml", "backpack_select0"},
            {STAGE_LOTTERY, "Resource/gui/3d/scn_shop.xml", "lottery_rotate"},
        };
        return screens;
    }
    CStageItemGrid* Grid(EStageId id) const {
        return dynamic_cast<CStageItemGrid*>(GUIState()->GetStage(id));
    }
    // The holds on an icon's scheme.
    static int32_t IconHolds(const char* icon) {
        const std::string key = std::string(icon) + "_scheme.xml";
        CNamedRefTable& table = SYSTEMINFO->m_IconRefs;
        return table.Find(key.c_str()) < 0 ? 0 : table[key.c_str()];
    }
};

TEST_F(ItemGrid, EachScreenBuildsItsCharacterOnTheWayInAndReleasesItWithThePagesIcons) {
    CItemInfo& card = Define(8500, 17, "Star card");
    card.Icon = "demo_card_star";
    for (const CScreen& screen : Screens()) {
        CStageItemGrid* grid = Grid(screen.id);
        ASSERT_NE(grid, nullptr) << screen.id;
        SCOPED_TRACE(grid->GetName());
        EXPECT_STREQ(grid->GetSceneFile(), screen.scene);
        GUIState()->ChangeStage(screen.id, 0);
        ASSERT_NE(grid->m_pCharacter, nullptr);
        // Built again over the first, not beside it: one character the screen holds.
        grid->OnEnter(0);
        ASSERT_NE(grid->m_pCharacter, nullptr);
        ASSERT_TRUE(card.LoadIconScheme());
        grid->m_LoadedIcons.push_back(8500);
        ASSERT_EQ(IconHolds("demo_card_star"), 1);
        grid->Release();
        EXPECT_EQ(grid->m_pCharacter, nullptr);
        EXPECT_TRUE(grid->m_LoadedIcons.empty());
        EXPECT_EQ(IconHolds("demo_card_star"), 0);
        // Nothing is left for a second release.
        grid->Release();
        EXPECT_EQ(grid->m_pCharacter, nullptr);
        EXPECT_EQ(IconHolds("demo_card_star"), 0);
    }
}

TEST_F(ItemGrid, TheCameraOverTheRoomListOpensEachScreenAndItsWayOutLeavesItInactive) {
    for (const CScreen& screen : Screens()) {
        CStageItemGrid* grid = Grid(screen.id);
        ASSERT_NE(grid, nullptr) << screen.id;
        SCOPED_TRACE(grid->GetName());
        GUIState()->ChangeStage(STAGE_ROOMLIST, 0);
        GUIState()->SetStageActive(STAGE_ROOMLIST, true);
        GUIState()->ChangeStage(screen.id, 0);
        EXPECT_FALSE(gui::IsShown(screen.window));
        // Another camera's end changes nothing.
        grid->OnCameraAnimaionOver(1);
        EXPECT_EQ(grid->GetEnterArgument(), 0);
        grid->OnCameraAnimaionOver(0);
        EXPECT_EQ(grid->GetEnterArgument(), 2);
        EXPECT_FALSE(GUIState()->IsStageActive(STAGE_ROOMLIST));
        EXPECT_TRUE(gui::IsShown(screen.window));
        grid->OnEnter(1);
        grid->OnCameraAnimaionOver(0);
        EXPECT_FALSE(GUIState()->IsStageActive(screen.id));
        EXPECT_FALSE(gui::IsShown(screen.window));
    }
}

}  // namespace
