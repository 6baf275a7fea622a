// Every window a screen of the GUI state (and a panel of the global layer) looks up by name is
// in the GUI built from the demo data, under that screen's own root: the thirty screens and the
// chat and tips panels, each by the names its class says it relies on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/GuiStage.h"
#include "gui/ChatPanel.h"
#include "gui/StageAchievement.h"
#include "gui/StageActionCoach.h"
#include "gui/StageBackpack.h"
#include "gui/StageCharacter.h"
#include "gui/StageCloth.h"
#include "gui/StageClub.h"
#include "gui/StageCommonShop.h"
#include "gui/StageEmblem.h"
#include "gui/StageFriendList.h"
#include "gui/StageGMMail.h"
#include "gui/StageItemStore.h"
#include "gui/StageLobby.h"
#include "gui/StageLogon.h"
#include "gui/StageLottery.h"
#include "gui/StageMailbox.h"
#include "gui/StageMenu.h"
#include "gui/StageMessage.h"
#include "gui/StageMessageAttribute.h"
#include "gui/StageOption.h"
#include "gui/StagePlayerList.h"
#include "gui/StageQuest.h"
#include "gui/StageReplay.h"
#include "gui/StageRoom.h"
#include "gui/StageRoomPickers.h"
#include "gui/StageRoomlist.h"
#include "gui/StageSkill.h"
#include "gui/StageStatus.h"
#include "gui/StageTC.h"
#include "gui/TipsPanel.h"

namespace {

using guitest::GuiStage;

class ScreenNames : public GuiStage {};

// The root of the screen a window belongs to: its ancestor right under the GUI's root or the
// global layer's root.
std::string ScreenRoot(const std::string& name) {
    ZURIRURI::CWidget window = ZURIRURI::GetWidget(name.c_str());
    std::string root = name;
    while (window.IsValid()) {
        ZURIRURI::CWidget parent = window.GetParent();
        if (!parent.IsValid()) break;
        const std::string above = parent.GetName() != nullptr ? parent.GetName() : "";
        if (above == "gui_root" || above == "gui_global_root") break;
        root = above;
        window = parent;
    }
    return root;
}

TEST_F(ScreenNames, EveryWindowAScreenLooksUpIsBuiltUnderItsOwnRoot) {
    const struct {
        const char* root;
        std::vector<std::string> names;
    } screens[] = {
        {"gui_login", CStageLogon::WidgetNames()},
        {"gui_character", CStageCharacter::WidgetNames()},
        {"gui_lobby", CStageLobby::WidgetNames()},
        {"gui_roomlist", CStageRoomlist::WidgetNames()},
        {"gui_room", CStageRoom::WidgetNames()},
        {"gui_cloth", CStageCloth::WidgetNames()},
        {"gui_emblem", CStageEmblem::WidgetNames()},
        {"gui_common_shop", CStageCommonShop::WidgetNames()},
        {"gui_lottery", CStageLottery::WidgetNames()},
        {"gui_actioncoach", CStageActionCoach::WidgetNames()},
        {"gui_itemstore", CStageItemStore::WidgetNames()},
        {"gui_backpack", CStageBackpack::WidgetNames()},
        {"gui_skill", CStageSkill::WidgetNames()},
        {"gui_tc", CStageTC::WidgetNames()},
        {"gui_playerlist", CStagePlayerList::WidgetNames()},
        {"gui_friendlist", CStageFriendList::WidgetNames()},
        {"gui_menu", CStageMenu::WidgetNames()},
        {"gui_status", CStageStatus::WidgetNames()},
        {"gui_quest", CStageQuest::WidgetNames()},
        {"gui_replay", CStageReplay::WidgetNames()},
        {"gui_club", CStageClub::WidgetNames()},
        {"gui_room_cloth", CStageRoomPicker::WidgetNames(CStageRoomPicker::KIND_CLOTH)},
        {"gui_room_skill", CStageRoomPicker::WidgetNames(CStageRoomPicker::KIND_SKILL)},
        {"gui_room_item", CStageRoomPicker::WidgetNames(CStageRoomPicker::KIND_ITEM)},
        {"gui_option", CStageOption::WidgetNames()},
        {"gui_gmmail", CStageGMMail::WidgetNames()},
        {"gui_mailbox", CStageMailbox::WidgetNames()},
        {"gui_achievement", CStageAchievement::WidgetNames()},
        {"gui_message_atrribute", CStageMessageAttribute::WidgetNames()},
        {"gui_message", CStageMessage::WidgetNames()},
        {"gui_chatting", CChatPanel::WidgetNames()},
        {"gui_tips", CTipsPanel::WidgetNames()},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.root);
        EXPECT_FALSE(screen.names.empty());
        for (const std::string& name : screen.names) {
            ASSERT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
            EXPECT_EQ(ScreenRoot(name), screen.root) << name;
        }
    }
}

}  // namespace
