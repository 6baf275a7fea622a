// The in-match panels of the demo data: the message box, the item bar, the broadcast banners,
// the practice panel, the quest objectives and result, the co-op guide, the replay camera bar, the
// tutorial book, and the special-action bar and option menu (whose panels are still to come).
// Each lists the windows its panel looks up and binds the events its handlers expect, in a
// plain arrangement over the match.

#include <string>
#include <vector>

#include "demo/DemoLayoutBuilder.h"

namespace demo {

namespace {

ScreenEntry MessageBox() {
    Layout l("game_message");
    l.Text("game_message_text");
    l.Add("game_message_ok");
    l.Add("game_message_yesno");
    l.Button("game_message_ok_button", "game_message_ok", "MC_ok");
    l.Button("game_message_yes", "game_message_yesno", "MC_yes");
    l.Button("game_message_no", "game_message_yesno", "MC_no");
    l.Handlers({"MC_ok", "MC_yes", "MC_no"});
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Common";
    return s;
}

ScreenEntry Broadcast() {
    Layout l("game_broadcast");
    l.Add("game_broadcast_right", kPlainWindowType, "", Box(0.68f, 0.1f, 0.32f, 0.3f));
    for (const char* name :
         {"game_broadcast_right_top", "game_broadcast_right_top_special", "game_broadcast_right_top_common"})
        l.Add(name, kPanelType, "game_broadcast_right", Box(0.0f, 0.0f, 1.0f, 0.5f));
    for (const char* name : {"game_broadcast_right_bottom", "game_broadcast_right_bottom_common"})
        l.Add(name, kPanelType, "game_broadcast_right", Box(0.0f, 0.5f, 1.0f, 0.5f));
    l.Add("game_broadcast_left_top", kPanelType, "", Box(0.0f, 0.1f, 0.32f, 0.15f));
    l.Add("game_broadcast_left_bottom", kPanelType, "", Box(0.0f, 0.25f, 0.32f, 0.15f));
    l.Add("game_broadcast_middel_bottom", kPanelType, "", Box(0.35f, 0.8f, 0.3f, 0.15f));
    const struct {
        const char* code;
        const char* banner;
        const char* line;
    } banners[] = {{"rt", "game_broadcast_right_top", "gui_numsmall_"},
                   {"rb", "game_broadcast_right_bottom", "gui_numsmall_"},
                   {"lt", "game_broadcast_left_top", "gui_num_"},
                   {"lb", "game_broadcast_left_bottom", "gui_num_"}};
    for (const auto& b : banners) {
        const std::string code = b.code;
        if (code[0] == 'r')
            l.Add("gui_player_" + code, kPlainWindowType, b.banner);
        else
            l.Image("gui_bg_" + code, b.banner);
        l.Image("gui_numbig_" + code, b.banner);
        l.Image("gui_numbig_" + code + "_0", b.banner);
        l.Image("gui_numbig_" + code + "_1", b.banner);
        for (int i = 0; i < 8; ++i) l.Image(b.line + code + "_" + std::to_string(i), b.banner);
    }
    l.Add("gui_player_lt", kPlainWindowType, "game_broadcast_left_top");
    l.Add("gui_player_lb", kPlainWindowType, "game_broadcast_left_bottom");
    for (const char* name : {"gui_new_star", "gui_new_item", "gui_new_emblem"})
        l.Image(name, "game_broadcast_middel_bottom");
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Game";
    return s;
}

ScreenEntry Practice() {
    Layout l("game_practice");
    l.Add("game_practice_goals", kPlainWindowType, "", Box(0.4f, 0.0f, 0.2f, 0.12f));
    for (const char* name : {"game_practice_1_2", "game_practice_2_1", "game_practice_2_2",
                             "game_practice_3_0", "game_practice_3_1", "game_practice_3_2"})
        l.Image(name, "game_practice_goals");
    l.Add("game_practice_buttons", kPlainWindowType, "", Box(0.0f, 0.3f, 0.12f, 0.2f));
    l.Bind("game_practice_buttons", "MouseEnter", "onMouseEnter");
    l.Bind("game_practice_buttons", "MouseLeave", "onMouseLeave");
    l.Button("game_practice_stop", "game_practice_buttons", "onClickPracticeStop");
    l.Button("game_practice_tutorial", "game_practice_buttons", "onClickTutorial");
    l.Add("game_practice_message", kPlainWindowType, "", Box(0.3f, 0.35f, 0.4f, 0.3f));
    l.Image("game_practice_message_bg", "game_practice_message");
    l.Image("game_practice_message_bglabel", "game_practice_message");
    l.Text("game_practice_message_text", "game_practice_message");
    l.Button("game_practice_message_yes", "game_practice_message", "onClickMessageYes");
    l.Button("game_practice_message_no", "game_practice_message", "onClickMessageNo");
    l.Handlers({"onMouseEnter", "onMouseLeave", "onClickPracticeStop", "onClickTutorial", "onClickMessageNo",
                "onClickMessageYes"});
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Practise";
    return s;
}

ScreenEntry QuestObjectives() {
    Layout l("quest_objects");
    l.Add("quest_object", kPlainWindowType, "", Box(0.7f, 0.3f, 0.3f, 0.35f));
    for (int i = 0; i < 7; ++i) l.Add(N("gui_quest_objects_text_%d", i), kPlainWindowType, "quest_object");
    l.Button("gui_quest_objects_abort", "", "MC_Quit");
    l.Handlers({"MC_Quit"});
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Quest";
    s.places["gui_quest_objects_abort"] = Box(0.0f, 0.3f, 0.1f, 0.05f);
    return s;
}

ScreenEntry ItemBar() {
    Layout l("game_item");
    l.Button("game_item_barbutton0", "", "OnMouseClickBarButton");
    l.Bind("game_item_barbutton0", "MouseEnter", "OnMouseEnter");
    l.Bind("game_item_barbutton0", "MouseLeave", "OnMouseLeave");
    l.Bind("game_item_barbutton0", "MouseMove", "TipsMove");
    for (int n = 0; n < 3; ++n) {
        l.Add(N("game_item_barbutton%d_window", n), kPlainWindowType, "",
              Box(0.4f + 0.07f * float(n), 0.0f, 0.06f, 0.08f));
        l.Image(N("game_item_barbutton%d_label", n), N("game_item_barbutton%d_window", n));
    }
    l.Image("game_item_ctrlkey");
    l.Bind("game_item_ctrlkey", "MouseEnter", "TipsEnter");
    l.Bind("game_item_ctrlkey", "MouseLeave", "TipsLeave");
    l.Handlers(
        {"OnMouseEnter", "OnMouseLeave", "OnMouseClickBarButton", "TipsEnter", "TipsLeave", "TipsMove"});
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Common";
    s.places["game_item_barbutton0"] = Box(0.35f, 0.0f, 0.05f, 0.08f);
    s.places["game_item_ctrlkey"] = Box(0.35f, 0.08f, 0.05f, 0.03f);
    return s;
}

ScreenEntry Camcorder() {
    Layout l("camcorder");
    l.Add("gui_camcorder_hotzone", kPlainWindowType, "", Box(0.0f, 0.9f, 1.0f, 0.1f));
    l.Bind("gui_camcorder_hotzone", "MouseEnter", "ME_CamcordOn");
    l.Add("gui_camcorder_root", kPlainWindowType, "", Box(0.1f, 0.8f, 0.8f, 0.2f));
    l.Image("gui_camcorder_bg_root", "gui_camcorder_root");
    l.Image("gui_bar_blue", "gui_camcorder_root");
    for (const char* speed : {"gui_camcorder_1x", "gui_camcorder_2x", "gui_camcorder_4x",
                              "gui_camcorder_half_x", "gui_pause", "gui_play_on"})
        l.Button(speed, "gui_camcorder_root", "MC_SetSpeed");
    const char* arrows[3][2] = {{"gui_arrow_l_1", "gui_arrow_r_1"},
                                {"gui_arrow_l_2", "gui_arrow_r_2"},
                                {"gui_arrow_l_3", "gui_arrow_r_3"}};
    const char* changes[3] = {"FocusChange", "ModeChange", "CameraChange"};
    for (int i = 0; i < 3; ++i)
        for (const char* arrow : arrows[i]) l.Button(arrow, "gui_camcorder_root", changes[i]);
    for (const char* image : {"gui_camera_target", "gui_camera_mode", "gui_camera"})
        l.Image(image, "gui_camcorder_root");
    l.Button("gui_exit", "gui_camcorder_root", "MC_Exit");
    l.Button("gui_screenshot", "gui_camcorder_root", "MC_ScreenShot");
    l.Button("gui_help", "gui_camcorder_root", "MC_Help");
    l.Button("gui_hide_interface", "gui_camcorder_root", "MC_Hide");
    l.Button("gui_display_interface", "", "MC_Show");
    l.Add("gui_camcorder_help", kPanelType, "", Box(0.2f, 0.1f, 0.6f, 0.6f));
    l.Button("gui_camcorder_help_close", "gui_camcorder_help", "MC_HelpClose");
    l.Handlers({"ME_CamcordOn", "MC_Hide", "MC_Show", "MC_SetSpeed", "FocusChange", "ModeChange",
                "CameraChange", "MC_Exit", "MC_ScreenShot", "MC_Help", "MC_HelpClose"});
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Common";
    s.places["gui_display_interface"] = Box(0.9f, 0.95f, 0.1f, 0.05f);
    return s;
}

ScreenEntry QuestResult() {
    Layout l("questresult");
    for (const char* side : {"gui_questresult_success_bg", "gui_questresult_failed_bg"})
        l.Add(side, kPanelType, "", Box(0.2f, 0.15f, 0.6f, 0.7f));
    l.Add("gui_questresult_success_reward", kPlainWindowType, "gui_questresult_success_bg");
    for (int d = 0; d <= 8; ++d)
        l.Image(N("gui_questresult_success_reward_bg_%d", d), "gui_questresult_success_reward");
    for (const char* image : {"gui_questresult_success_reward_bg", "gui_questresult_success_reward_line",
                              "gui_questresult_success_reward_icon", "gui_questresult_success_max",
                              "gui_questresult_success_levelup", "gui_questresult_success_doublerewards",
                              "gui_questresult_success_doublereward"})
        l.Image(image, "gui_questresult_success_reward");
    for (const char* text : {"gui_questresult_success_reward_lv1", "gui_questresult_success_reward_lv2",
                             "gui_questresult_success_reward_9999"})
        l.Add(text, kPlainWindowType, "gui_questresult_success_reward");
    for (int d = 0; d <= 4; ++d)
        l.Image(N("gui_questresult_success_reward_num_%d", d), "gui_questresult_success_reward");
    l.Text("gui_questresult_failed_reward", "gui_questresult_failed_bg");
    for (const char* image :
         {"gui_questresult_failed_halfway", "gui_questresult_failed_bg0", "gui_questresult_failed_bg1",
          "gui_questresult_kq_failed_bg0", "gui_questresult_kq_failed_bg1"})
        l.Image(image, "gui_questresult_failed_bg");
    l.Add("gui_questresult_info", kPlainWindowType, "", Box(0.2f, 0.05f, 0.6f, 0.1f));
    for (const char* text : {"gui_questresult_info_name", "gui_questresult_info_reward",
                             "gui_questresult_info_cost_value", "gui_questresult_info_times"})
        l.Add(text, kPlainWindowType, "gui_questresult_info");
    l.Image("gui_questresult_info_difficulty", "gui_questresult_info");
    l.Image("gui_questresult_info_cost_type", "gui_questresult_info");
    l.Add("gui_questresult_object", kPlainWindowType, "", Box(0.2f, 0.6f, 0.6f, 0.25f));
    for (int k = 1; k <= 5; ++k) {
        l.Image(N("gui_questresult_object_yes_0%d", k), "gui_questresult_object");
        l.Add(N("gui_questresult_object_0%d", k), kPlainWindowType, "gui_questresult_object");
    }
    l.Add("gui_questresult_object_sum", kPlainWindowType, "gui_questresult_object");
    l.Add("gui_questresult_object_scrollbar", kVScrollbarType, "gui_questresult_object");
    l.Bind("gui_questresult_object_scrollbar", "ScrollPosChanged", "SC_Update");
    l.Button("gui_questresult_button_quit", "", "MC_Quit");
    l.Button("gui_questresult_button_quit_kq", "", "MC_Quit");
    l.Handlers({"SC_Update", "MC_Quit"});
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Quest";
    return s;
}

// The special-action bar: the four buttons with their keys and check boxes, the window with
// the equipped actions and the bag grid, the tip zones over the HUD.
ScreenEntry SpecialActionBar() {
    Layout l("game_sa");
    l.Add("gui_game_sa_root", kPlainWindowType, "", Box(0.3f, 0.85f, 0.4f, 0.15f));
    l.Add("game_sa_bar", kPlainWindowType, "gui_game_sa_root", Box(0.0f, 0.0f, 0.75f, 1.0f));
    l.Add("game_ua_bar", kPlainWindowType, "gui_game_sa_root", Box(0.75f, 0.0f, 0.25f, 1.0f));
    for (int n = 0; n < 4; ++n) {
        const std::string bar = n < 3 ? "game_sa_bar" : "game_ua_bar";
        l.Image(N("game_sa_barbutton_bg%d", n), bar);
        l.Button(N("game_sa_barbutton%d", n), bar, "OnMouseClickBarButton");
        l.Image(N("game_sa_barbutton%d_label", n), N("game_sa_barbutton%d", n));
        l.Add(N("game_sa_barcheckbox%d", n), kCheckboxType, bar);
        l.Bind(N("game_sa_barcheckbox%d", n), "MouseEnter", "OnMouseEnter");
        l.Bind(N("game_sa_barcheckbox%d", n), "MouseLeave", "OnMouseLeave");
        l.Image(N("game_sa_key%d", n), bar);
    }
    for (const char* key : {"game_sa_z", "game_sa_x", "game_sa_c"}) l.Image(key, "game_sa_bar");
    l.Button("game_sa_opensawnd", "gui_game_sa_root", "OnMouseClickOpenSAWndButton");
    l.Add("game_sa_window", kPanelType, "", Box(0.25f, 0.2f, 0.5f, 0.55f));
    l.Image("game_sa_bg", "game_sa_window");
    for (int n = 0; n < 3; ++n) {
        l.Image(N("game_sa_upicon%d", n), "game_sa_window");
        l.Image(N("game_sa_upicon%d_label", n), N("game_sa_upicon%d", n));
        l.Bind(N("game_sa_upicon%d", n), "MouseClick", "OnMouseClickIcon");
        l.Bind(N("game_sa_upicon%d", n), "MouseEnter", "OnMouseEnterIcon");
        l.Bind(N("game_sa_upicon%d", n), "MouseLeave", "OnMouseLeaveIcon");
    }
    for (int n = 0; n < 18; ++n) {
        l.Image(N("game_sa_downicon%d", n), "game_sa_window");
        l.Image(N("game_sa_downicon%d_label", n), N("game_sa_downicon%d", n));
        l.Bind(N("game_sa_downicon%d", n), "MouseClick", "OnMouseClickIcon");
        l.Bind(N("game_sa_downicon%d", n), "MouseEnter", "OnMouseEnterIcon");
        l.Bind(N("game_sa_downicon%d", n), "MouseLeave", "OnMouseLeaveIcon");
    }
    l.Add("game_sa_scrollbar", kVScrollbarType, "game_sa_window");
    l.Bind("game_sa_scrollbar", "ScrollPosChanged", "OnMouseScrollBar");
    l.Bind("game_sa_scrollbar", "MouseEnter", "OnMouseEnterScrollBar");
    l.Bind("game_sa_scrollbar", "MouseLeave", "OnMouseLeaveScrollBar");
    l.Add("game_sa_tooltip", kPlainWindowType, "game_sa_window");
    l.Button("game_sa_OK", "game_sa_window", "OnMouseClickOK");
    l.Button("game_sa_close", "game_sa_window", "OnMouseClickClose");
    for (const char* bg : {"game_sa_blue_BG01", "game_sa_blue_BG02", "game_sa_red_BG01", "game_sa_red_BG02"})
        l.Image(bg, "gui_game_sa_root");
    for (const char* tip : {"game_tips_clock", "game_tips_power", "game_tips_fury_0", "game_tips_fury_1",
                            "game_tips_fury_2", "game_tips_fury_3", "game_tips_focal", "game_tips_camera"}) {
        l.Add(tip);
        l.Bind(tip, "MouseEnter", "OnMouseEnter");
        l.Bind(tip, "MouseLeave", "OnMouseLeave");
        l.Bind(tip, "MouseMove", "TipsMove");
    }
    l.Handlers({"OnMouseEnter", "OnMouseLeave", "OnMouseEnterScrollBar", "OnMouseLeaveScrollBar",
                "OnMouseEnterIcon", "OnMouseLeaveIcon", "OnMouseClickIcon", "OnMouseClickClose",
                "OnMouseClickOK", "OnMouseClickBarButton", "OnMouseClickOpenSAWndButton", "OnMouseScrollBar",
                "TipsEnter", "TipsLeave", "TipsMove"});
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Common";
    return s;
}

// The in-match option menu: the main menu, the pages and the panel's own message layer.
ScreenEntry OptionMenu() {
    Layout l("game_option");
    l.Image("game_option_hidelayer");
    l.Add("game_option_main", kPanelType, "", Box(0.35f, 0.2f, 0.3f, 0.6f));
    for (int n = 0; n < 7; ++n)
        l.Button(N("game_option_main_optiontype%d_button", n), "game_option_main", "OnMouseClickMainMenu");
    for (int n = 0; n < 7; ++n)
        l.Add(N("game_option_optiontype%d", n), kPanelType, "", Box(0.3f, 0.2f, 0.4f, 0.6f));
    for (int n = 0; n < 2; ++n) {
        l.Button(N("game_option_optiontype0_type%d", n), "game_option_optiontype0", "OnMouseClickOptionType");
        l.Image(N("game_option_optiontype0_type%d_bg", n), "game_option_optiontype0");
        l.Bind(N("game_option_optiontype0_type%d", n), "MouseEnter", "OnMouseEnterOptionType");
        l.Bind(N("game_option_optiontype0_type%d", n), "MouseLeave", "OnMouseLeaveOptionType");
    }
    l.Add("game_option_optiontype1_scrollbar", kVScrollbarType, "game_option_optiontype1");
    l.Bind("game_option_optiontype1_scrollbar", "ScrollPosChanged", "OnSmallBlueScrollbarPosChanged");
    for (const char* box : {"game_option_optiontype1_cartoon_v", "game_option_optiontype1_shadow_v"}) {
        l.Add(box, kCheckboxType, "game_option_optiontype1");
        l.Bind(box, "MouseClick", "OnMouseClickCheckBox");
    }
    for (const char* bar : {"game_option_optiontype2_scrollbar0", "game_option_optiontype2_scrollbar1"}) {
        l.Add(bar, kVScrollbarType, "game_option_optiontype2");
        l.Bind(bar, "ScrollPosChanged", "OnSmallBlueScrollbarPosChanged");
    }
    for (const char* box : {"game_option_optiontype2_bgmmute", "game_option_optiontype2_semute"}) {
        l.Add(box, kCheckboxType, "game_option_optiontype2");
        l.Bind(box, "MouseClick", "OnMouseClickCheckBox");
    }
    for (int n = 0; n < 9; ++n) l.Edit(N("game_option_shortmsg_text%d", n), "game_option_optiontype6");
    for (int page : {0, 1, 2}) {
        l.Button(N("game_option_optiontype%d_confirm", page), N("game_option_optiontype%d", page),
                 "OnMouseClickConfirm");
        l.Button(N("game_option_optiontype%d_cancel", page), N("game_option_optiontype%d", page),
                 "OnMouseClickCancel");
        l.Button(N("game_option_optiontype%d_default", page), N("game_option_optiontype%d", page),
                 "OnMouseClickDefault");
    }
    l.Button("game_option_optiontype6_default", "game_option_optiontype6", "DefaultMessage");
    l.Button("game_option_optiontype6_close", "game_option_optiontype6", "CloseMessage");
    l.Button("game_option_optiontype6_confirm", "game_option_optiontype6", "ConfirmMessage");
    l.Add("game_option_msgbox_hidelayer", kPanelType, "", Box(0.3f, 0.35f, 0.4f, 0.3f));
    l.Text("game_option_msgbox_text", "game_option_msgbox_hidelayer");
    l.Button("game_option_msgbox_ok", "game_option_msgbox_hidelayer", "OnMouseClickMsgBoxNo");
    l.Button("game_option_msgbox_yes", "game_option_msgbox_hidelayer", "OnMouseClickMsgBoxYes");
    l.Button("game_option_msgbox_no", "game_option_msgbox_hidelayer", "OnMouseClickMsgBoxNo");
    l.Handlers({"OnMouseClickMainMenu", "OnMouseClickConfirm", "OnMouseClickCancel", "OnMouseClickDefault",
                "OnMouseClickCheckBox", "OnMouseClickOptionType", "OnMouseEnterOptionType",
                "OnMouseLeaveOptionType", "OnMouseClickMsgBoxYes", "OnMouseClickMsgBoxNo",
                "OnSmallBlueScrollbarPosChanged", "DefaultMessage", "CloseMessage", "ConfirmMessage",
                "IMEOff", "IMEOn"});
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Common";
    return s;
}

// The tutorial book, which the book builds with its own reader: places are fractions of the
// 800 by 600 screen.
ScreenEntry Tutorial() {
    Layout l("game_tutorial");
    l.Add("gui_tutorial_book", kPanelType, "", Box(0.1f, 0.1f, 0.8f, 0.8f));
    l.Bind("gui_tutorial_book", "MouseEnter", "OnMouseEnter");
    l.Bind("gui_tutorial_book", "MouseLeave", "OnMouseLeave");
    const char* spreads[] = {"cover01",  "control01", "control02", "control03", "fury01",
                             "action01", "action02",  "item01",    "sp01",      "npc01",
                             "camera01", "ground01",  "ground02",  "ground03"};
    for (const char* spread : spreads)
        for (const char* side : {"left", "right"}) {
            const std::string page = std::string("gui_tutorial_") + spread + "_" + side;
            l.Add(page, kPlainWindowType, "", Box(side[0] == 'l' ? 0.12f : 0.5f, 0.15f, 0.38f, 0.7f));
            l.Image(page + "_picture", page);
            l.Add(page + "_text", kPlainWindowType, page);
        }
    for (const char* tab :
         {"tutorial_label_control", "tutorial_label_fury", "tutorial_label_action", "tutorial_label_item",
          "tutorial_label_sp", "tutorial_label_npc", "tutorial_label_camera", "tutorial_label_ground"})
        l.Button(tab, "", "OnBookMarkClick");
    for (const char* corner : {"tutorial_pageleft_nor01", "tutorial_pageleft_nor02",
                               "tutorial_pageright_nor01", "tutorial_pageright_nor02", "tutorial_bg_mask"})
        l.Image(corner);
    for (const char* arrow : {"tutorial_back0", "tutorial_back1", "tutorial_back2"})
        l.Button(arrow, "", "OnPrevClick");
    for (const char* arrow : {"tutorial_next0", "tutorial_next1", "tutorial_next2"})
        l.Button(arrow, "", "OnNextClick");
    l.Button("tutorial_close", "", "OnCloseClick");
    l.Handlers(
        {"OnBookMarkClick", "OnCloseClick", "OnPrevClick", "OnNextClick", "OnMouseEnter", "OnMouseLeave"});
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Practise";
    return s;
}

ScreenEntry CoopGuide() {
    Layout l("game_guide");
    l.Add("gui_coop_left_guide", kPlainWindowType, "", Box(0.0f, 0.45f, 0.15f, 0.15f));
    l.Image("gui_coop_left_guide_label", "gui_coop_left_guide");
    l.Add("gui_coop_right_guide", kPlainWindowType, "", Box(0.68f, 0.1f, 0.32f, 0.4f));
    l.Image("gui_coop_bg_0", "gui_coop_right_guide");
    l.Add("gui_coop_tital", kPlainWindowType, "gui_coop_right_guide");
    l.Image("gui_coop_pic", "gui_coop_right_guide");
    l.Text("gui_coop_text", "gui_coop_right_guide");
    l.Add("gui_coop_middle_guide", kPlainWindowType, "", Box(0.3f, 0.3f, 0.4f, 0.3f));
    l.Image("gui_coop_middle_pic", "gui_coop_middle_guide");
    l.Image("gui_coop_middle_text_bg", "gui_coop_middle_guide");
    ScreenEntry s = l.Finish();
    s.folder = "gamegui/Coop";
    return s;
}

}  // namespace

std::vector<ScreenEntry> MatchPanelScreens() {
    return {MessageBox(), ItemBar(),  Broadcast(),        Practice(),   QuestObjectives(), CoopGuide(),
            Camcorder(),  Tutorial(), SpecialActionBar(), OptionMenu(), QuestResult()};
}

}  // namespace demo
