// Every edit box of the screens takes the keys a player types after clicking into it: the click,
// through the GUI's mouse path, raises every window above the box, so none of them stays an
// inactive image panel that swallows the focus.

#include <gtest/gtest.h>

#include <string>

#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "game/gui/GuiInput.h"
#include "game/gui/GuiStage.h"
#include "gui/shared/GuiWidgets.h"
#include "platform/TextCodec.h"

namespace {

class EditBoxFocus : public guitest::GuiStage {
protected:
    // Shows the box and every window above it alone among their siblings, so that the click at
    // the box's middle lands on it whatever else its screen would show around it.
    static void ShowAlone(ORVOGUI::CWindow* box) {
        for (ORVOGUI::CWindow* window = box; window->GetParent() != nullptr; window = window->GetParent()) {
            ORVOGUI::CWindow* parent = window->GetParent();
            for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
                parent->GetChildAtIdx(i)->SetVisible(parent->GetChildAtIdx(i) == window);
        }
    }
};

// The boxes a player types into, on every screen: names, passwords, searches, messages.
const char* const kBoxes[] = {
    "gui_character_name_input_text",
    "gui_character_del_psw",
    "gui_roomlist_list_edt_ground",
    "gui_roomlist_pw_text",
    "gui_roomlist_create_name_text",
    "gui_roomlist_create_pw_text",
    "gui_room_gi_master_name_text",
    "gui_room_gi_master_pw_text",
    "gui_club_club_list_search",
    "gui_club_join_club_msg_info",
    "gui_club_create_club_nametext",
    "gui_club_create_club_explaintext",
    "gui_club_club_right_msg_newmsg_edit",
    "gui_club_memberlist_add",
    "gui_club_change_club_explain_info",
    "gui_friendlist_register_text",
    "gui_friendlist_comment_text",
    "gui_mailbox_newmail_friendlist__auto_editbox__",
    "gui_mailbox_newmail_text",
    "gui_mailbox_replymail_text",
    "gui_mailbox_senditem_friendlist__auto_editbox__",
    "backpack_message_useitem_friendlist__auto_editbox__",
    "gui_gm_subject_input_text",
    "gui_gm_content_input_text",
    "gui_replay_player_edit_name",
    "gui_replay_player_edit_text",
    "statue_self_comment_text",
    "gui_option_shortmsg_text0",
    "gui_chat_input",
    "gui_chat_friend_name",
};

TEST_F(EditBoxFocus, EveryBoxTakesWhatIsTypedAfterAClickIntoIt) {
    ORVOGUI::CWindowManager& windows = ORVOGUI::CWindowManager::GetSingleton();
    for (const char* name : kBoxes) {
        SCOPED_TRACE(name);
        ORVOGUI::CWindow* box = windows.GetWindow(ORVOGUI::StringFromUTF8(name));
        ASSERT_NE(box, nullptr);
        ShowAlone(box);
        gui::Widget(name).SetText("");
        Draw();
        ASSERT_TRUE(guitest::ClickInto(*box)) << "the click would land elsewhere";
        guitest::TypeText(u"Mo47");
        Draw();
        // The windows that kept the focus from the box, for the failure's message.
        std::string inactive;
        for (ORVOGUI::CWindow* w = box; w != nullptr; w = w->GetParent())
            if (!w->IsActive())
                inactive += std::string(" ") + ORVOGUI::StringToUTF8(w->GetName()) + " (" +
                            ORVOGUI::StringToUTF8(w->GetType()) + ")";
        std::string typed = platform::Utf16ToUtf8(gui::TextW(gui::Widget(name)));
        // A multi-line box keeps a closing line end of its own.
        if (!typed.empty() && typed.back() == '\n') typed.pop_back();
        EXPECT_EQ(typed, "Mo47") << "inactive:" << inactive;
    }
}

}  // namespace
