// Every window a screen of the GUI state (and a panel of the global layer) looks up by name is
// in the GUI built from the demo data, under that screen's own root: the thirty screens and the
// chat and tips panels, each by the windows its layout document makes (the demo data writes a
// screen's layout from the names the screen relies on).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/GuiStage.h"
#include "game/gui/ScreenWidgetNames.h"
#include "gui/items/StageActionCoach.h"
#include "gui/items/StageBackpack.h"
#include "gui/items/StageCloth.h"
#include "gui/items/StageCommonShop.h"
#include "gui/items/StageEmblem.h"
#include "gui/items/StageItemStore.h"
#include "gui/items/StageLottery.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomPickers.h"
#include "gui/lobby/StageRoomlist.h"
#include "gui/menu/StageCharacter.h"
#include "gui/menu/StageLogon.h"
#include "gui/menu/StageMenu.h"
#include "gui/menu/StageMessage.h"
#include "gui/menu/StageMessageAttribute.h"
#include "gui/menu/StageOption.h"
#include "gui/progress/StageQuest.h"
#include "gui/progress/StageReplay.h"
#include "gui/progress/StageSkill.h"
#include "gui/progress/StageStatus.h"
#include "gui/progress/StageTC.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/TipsPanel.h"
#include "gui/social/StageAchievement.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageGMMail.h"
#include "gui/social/StageMailbox.h"
#include "gui/social/StagePlayerList.h"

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
        {"gui_login", screenwidgets::Logon()},
        {"gui_character", screenwidgets::Character()},
        {"gui_lobby", screenwidgets::Lobby()},
        {"gui_roomlist", screenwidgets::Roomlist()},
        {"gui_room", screenwidgets::Room()},
        {"gui_cloth", screenwidgets::Cloth()},
        {"gui_emblem", screenwidgets::Emblem()},
        {"gui_common_shop", screenwidgets::CommonShop()},
        {"gui_lottery", screenwidgets::Lottery()},
        {"gui_actioncoach", screenwidgets::ActionCoach()},
        {"gui_itemstore", screenwidgets::ItemStore()},
        {"gui_backpack", screenwidgets::Backpack()},
        {"gui_skill", screenwidgets::Skill()},
        {"gui_tc", screenwidgets::TC()},
        {"gui_playerlist", screenwidgets::PlayerList()},
        {"gui_friendlist", screenwidgets::FriendList()},
        {"gui_menu", screenwidgets::Menu()},
        {"gui_status", screenwidgets::Status()},
        {"gui_quest", screenwidgets::Quest()},
        {"gui_replay", screenwidgets::Replay()},
        {"gui_club", screenwidgets::Club()},
        {"gui_room_cloth", screenwidgets::RoomCloth()},
        {"gui_room_skill", screenwidgets::RoomSkill()},
        {"gui_room_item", screenwidgets::RoomItem()},
        {"gui_option", screenwidgets::Option()},
        {"gui_gmmail", screenwidgets::GMMail()},
        {"gui_mailbox", screenwidgets::Mailbox()},
        {"gui_achievement", screenwidgets::Achievement()},
        {"gui_message_atrribute", screenwidgets::MessageAttribute()},
        {"gui_message", screenwidgets::Message()},
        {"gui_chatting", screenwidgets::ChatPanel()},
        {"gui_tips", screenwidgets::TipsPanel()},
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
