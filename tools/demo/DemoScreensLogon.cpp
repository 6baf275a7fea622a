// The demo layouts of the character screen, the main menu, the option screen, the
// item-attribute box and the loading panel: the windows each looks up and the handlers it
// registers, with places where the plain stacking would hide what a player must reach.

#include <cstdio>

#include "demo/DemoScreens.h"

namespace demo {

namespace {

std::string Named(const char* format, int n) {
    char text[96];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string Named(const char* format, int a, int b) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string Box(float x, float y, float w, float h) {
    char text[80];
    std::snprintf(text, sizeof text, "%g %g %g %g", double(x), double(y), double(w), double(h));
    return text;
}

ScreenEntry Character() {
    ScreenEntry s;
    s.layout = "character";
    s.windows = {"gui_character",
                 "gui_character_bg",
                 "gui_character_bg_back",
                 "gui_character_main",
                 "gui_character_msg",
                 "gui_character_msg_text",
                 "gui_character_exit",
                 "gui_character_new",
                 "gui_character_name",
                 "gui_character_name_input",
                 "gui_character_name_input_text",
                 "gui_character_name_input_check",
                 "gui_character_name_input_random",
                 "gui_character_name_confirm",
                 "gui_character_name_confirm_text",
                 "gui_character_name_show",
                 "gui_character_name_show_text",
                 "gui_character_name_show_ok",
                 "gui_character_del",
                 "gui_character_del_text",
                 "gui_character_del_psw",
                 "gui_character_info"};
    for (int i = 0; i < 4; ++i) s.windows.push_back(Named("gui_character_info_name%d", i));
    for (const char* field :
         {"level", "birthday", "games", "wins", "goals", "assistant", "rate", "play", "delete"})
        s.windows.push_back(std::string("gui_character_info_") + field);
    for (int i = 0; i < 4; ++i) s.windows.push_back(Named("gui_character_name_emblem%d", i));
    s.windows.push_back("gui_character_name_emblem2_1");
    for (const char* name : {"gui_character_create", "gui_character_create_bg0", "gui_character_create_bg1"})
        s.windows.push_back(name);
    for (const char* tip : {"gui_character_tips",
                            "gui_character_tips_normal",
                            "gui_character_tips_kq",
                            "gui_character_tips_name_text",
                            "gui_character_tips_sex_text",
                            "gui_character_tips_kq_sex_text1",
                            "gui_character_tips_kq_sex_text2",
                            "gui_character_tips_hobby_text",
                            "gui_character_tips_dream_text",
                            "gui_character_tips_food_text",
                            "gui_character_Explanation_text",
                            "gui_character_tips_kq_Explanation_text",
                            "gui_character_tips_kq_positionBonus_text1",
                            "gui_character_tips_kq_positionBonus_text2",
                            "gui_character_tips_kq_description_text1",
                            "gui_character_tips_kq_description_text2",
                            "gui_character_tips_kq_attacker",
                            "gui_character_tips_kq_iconattacker",
                            "gui_character_tips_kq_helper",
                            "gui_character_tips_kq_iconhelper",
                            "gui_character_tips_kq_defender",
                            "gui_character_tips_kq_icondefender"})
        s.windows.push_back(tip);
    s.handlers = {"MBU_back",         "MBU_delete",     "MBU_make",        "MBU_new_ok",   "MBU_input_check",
                  "MBU_input_random", "MBU_confirm_no", "MBU_confirm_yes", "MBU_create",   "MBU_play",
                  "TC_input",         "MC_undone",      "MC_delete_yes",   "MC_delete_no", "MC_del_confirm",
                  "MC_del_cancel",    "MBU_exit",       "A_name",          "DA_name"};
    // Buttons of the screen's own names, each with its handler and place.
    auto button = [&s](const std::string& name, const char* handler, const std::string& place,
                       const char* caption) {
        s.types[name] = kButtonType;
        s.events.push_back({name, "MouseClick", handler});
        s.places[name] = place;
        s.captions[name] = caption;
    };
    auto place = [&s](const std::string& name, const std::string& box) { s.places[name] = box; };
    auto handlerIn = [&s](const char* handler, const char* parent, const std::string& box) {
        s.parents[handler] = parent;
        s.places[handler] = box;
    };
    for (const char* full : {"gui_character_bg", "gui_character_main"}) place(full, Box(0, 0, 1, 1));
    button("gui_character_bg_back", "MBU_back", Box(0.02f, 0.9f, 0.15f, 0.07f), "Back");
    // The slot view: the selected character's profile with play and delete, the exit, and the
    // make button of an empty slot.
    place("gui_character_info", Box(0.62f, 0.08f, 0.36f, 0.84f));
    // The name stands right after the emblems shown before it.
    for (int i = 0; i < 4; ++i)
        place(Named("gui_character_info_name%d", i),
              Box(0.02f + 0.1f * float(i), 0.02f, 0.96f - 0.1f * float(i), 0.08f));
    const char* const fields[] = {"level", "birthday", "games", "wins", "goals", "assistant", "rate"};
    for (int i = 0; i < 7; ++i)
        place(std::string("gui_character_info_") + fields[i],
              Box(0.05f, 0.12f + 0.09f * float(i), 0.9f, 0.08f));
    // The profile's texts on panels, which draw their text.
    for (int i = 0; i < 4; ++i) s.types[Named("gui_character_info_name%d", i)] = kLabelType;
    for (const char* field : fields) s.types[std::string("gui_character_info_") + field] = kPanelType;
    button("gui_character_info_play", "MBU_play", Box(0.05f, 0.86f, 0.42f, 0.1f), "Play");
    button("gui_character_info_delete", "MBU_delete", Box(0.53f, 0.86f, 0.42f, 0.1f), "Delete");
    for (int i = 0; i < 4; ++i)
        place(Named("gui_character_name_emblem%d", i), Box(0.02f + 0.1f * float(i), 0.12f, 0.08f, 0.08f));
    place("gui_character_name_emblem2_1", Box(0, 0, 1, 1));
    place("gui_character_exit", Box(0.02f, 0.9f, 0.15f, 0.07f));
    handlerIn("MBU_exit", "gui_character_exit", Box(0, 0, 1, 1));
    place("gui_character_create", Box(0.62f, 0.4f, 0.36f, 0.2f));
    place("gui_character_create_bg0", Box(0, 0, 1, 1));
    place("gui_character_create_bg1", Box(0, 0, 1, 1));
    handlerIn("MBU_make", "gui_character_create", Box(0.2f, 0.3f, 0.6f, 0.4f));
    // The creation chooser: take the default character shown.
    place("gui_character_new", Box(0.35f, 0.85f, 0.3f, 0.1f));
    handlerIn("MBU_new_ok", "gui_character_new", Box(0, 0, 1, 1));
    // The name entry: the box, the check and the random name; its confirmation; the create button.
    place("gui_character_name", Box(0.3f, 0.3f, 0.4f, 0.35f));
    for (const char* part :
         {"gui_character_name_input", "gui_character_name_confirm", "gui_character_name_show"})
        place(part, Box(0, 0, 1, 1));
    s.types["gui_character_name_input_text"] = kEditboxType;
    place("gui_character_name_input_text", Box(0.05f, 0.2f, 0.9f, 0.2f));
    s.events.push_back({"gui_character_name_input_text", "Activated", "A_name"});
    s.events.push_back({"gui_character_name_input_text", "Deactivated", "DA_name"});
    button("gui_character_name_input_check", "MBU_input_check", Box(0.05f, 0.6f, 0.42f, 0.2f), "Check");
    button("gui_character_name_input_random", "MBU_input_random", Box(0.53f, 0.6f, 0.42f, 0.2f), "Random");
    place("gui_character_name_confirm_text", Box(0.05f, 0.2f, 0.9f, 0.2f));
    handlerIn("MBU_confirm_yes", "gui_character_name_confirm", Box(0.05f, 0.6f, 0.42f, 0.2f));
    handlerIn("MBU_confirm_no", "gui_character_name_confirm", Box(0.53f, 0.6f, 0.42f, 0.2f));
    place("gui_character_name_show_text", Box(0.05f, 0.2f, 0.9f, 0.2f));
    button("gui_character_name_show_ok", "MBU_create", Box(0.3f, 0.6f, 0.4f, 0.2f), "Create");
    // The yes/no question and the deletion dialog with its typed code.
    place("gui_character_msg", Box(0.3f, 0.35f, 0.4f, 0.3f));
    s.types["gui_character_msg_text"] = kMultiLineTextType;
    place("gui_character_msg_text", Box(0.05f, 0.05f, 0.9f, 0.5f));
    handlerIn("MC_delete_yes", "gui_character_msg", Box(0.05f, 0.65f, 0.42f, 0.25f));
    handlerIn("MC_delete_no", "gui_character_msg", Box(0.53f, 0.65f, 0.42f, 0.25f));
    place("gui_character_del", Box(0.3f, 0.3f, 0.4f, 0.35f));
    place("gui_character_del_text", Box(0.05f, 0.05f, 0.9f, 0.2f));
    s.types["gui_character_del_psw"] = kEditboxType;
    place("gui_character_del_psw", Box(0.05f, 0.3f, 0.9f, 0.2f));
    handlerIn("MC_del_confirm", "gui_character_del", Box(0.05f, 0.65f, 0.42f, 0.25f));
    handlerIn("MC_del_cancel", "gui_character_del", Box(0.53f, 0.65f, 0.42f, 0.25f));
    // Text input and the unused handlers get the plain buttons; the tips sit at the left.
    place("gui_character_tips", Box(0.02f, 0.1f, 0.3f, 0.6f));
    for (const char* hidden : {"TC_input", "MC_undone"}) place(hidden, Box(0, 0, 0, 0));
    return s;
}

ScreenEntry Menu() {
    ScreenEntry s;
    s.layout = "menu";
    s.windows = {"gui_menu",
                 "gui_menu_button",
                 "gui_menu_button_normal",
                 "gui_menu_button_kq",
                 "gui_menu_money",
                 "gui_menu_star",
                 "gui_memu_kq_star",
                 "gui_menu_empty",
                 "gui_menu_button_sp",
                 "gui_menu_invite",
                 "gui_menu_button_mail",
                 "gui_menu_achive",
                 "gui_menu_button_cover",
                 "gui_menu_anime_cover",
                 "gui_menu_help_select",
                 "gui_menu_button_back_root",
                 "gui_memu_kq_starpoint",
                 "gui_memu_kq_starpoint_1",
                 "gui_menu_button2"};
    const char* const tabs[] = {"gui_menu_button_main",      "gui_menu_button_data",
                                "gui_menu_button_equip",     "gui_menu_button_buy",
                                "gui_menu_button_kq_social", "gui_menu_button_kq_equip",
                                "gui_menu_button_kq_buy"};
    for (const char* tab : tabs) {
        s.windows.push_back(tab);
        s.places[tab] = Box(0, 0.88f, 1, 0.1f);
        s.parents[tab] = "gui_menu_button";
    }
    for (int i = 0; i < 3; ++i) {
        s.windows.push_back(Named("gui_menu_button_big_%d", i));
        s.windows.push_back(Named("gui_menu_button%d_arrow", i));
    }
    for (const char* button : {"gui_menu_button0_sp0",   "gui_menu_button0_sp1",    "gui_menu_button1_sp0",
                               "gui_menu_button1_sp1",   "gui_menu_button2_sp0",    "gui_menu_button2_sp1",
                               "gui_menu_button_social", "gui_menu_button_mystuff", "gui_menu_button_shop",
                               "gui_menu_button0",       "gui_menu_button1",        "gui_menu_button_replay",
                               "gui_menu_button_maily",  "gui_menu_button_mailr",   "gui_menu_mail_normal",
                               "gui_menu_mail_new",      "gui_menu_button_back",    "gui_menu_button_back_kq",
                               "gui_menu_button_sp_0",   "gui_menu_button_sp_1",    "gui_menu_button_sp_2",
                               "gui_menu_button_sp_3",   "gui_menu_button_sp_4",    "gui_menu_empty_bigstar",
                               "gui_menu_empty_star",    "gui_menu_empty_coin",     "gui_menu_empty_box"}) {
        s.windows.push_back(button);
        s.types[button] = kButtonType;
        s.events.push_back({button, "MouseClick", "OnMouseClickMenu"});
    }
    // The seven buttons of each tab panel, side by side along the bottom.
    const char* const panels[] = {"gui_menu_button0_%d",         "gui_menu_button1_%d",
                                  "gui_menu_button2_%d",         "gui_menu_button_kq_social_%d",
                                  "gui_menu_button_kq_equip_%d", "gui_menu_button_kq_buy_%d"};
    const char* const panelParents[] = {"gui_menu_button_main",     "gui_menu_button_data",
                                        "gui_menu_button_equip",    "gui_menu_button_kq_social",
                                        "gui_menu_button_kq_equip", "gui_menu_button_kq_buy"};
    for (int p = 0; p < 6; ++p)
        for (int i = 0; i < 7; ++i) {
            const std::string button = Named(panels[p], i);
            s.windows.push_back(button);
            s.types[button] = kButtonType;
            s.parents[button] = panelParents[p];
            s.places[button] = Box(0.01f + 0.14f * float(i), 0.05f, 0.13f, 0.9f);
            s.captions[button] = Named("Menu %d", i + 1);
            s.events.push_back({button, "MouseClick", "OnMouseClickMenu"});
        }
    for (int d = 1; d <= 8; ++d) s.windows.push_back(Named("gui_menu_money_%d", d));
    for (int d = 1; d <= 4; ++d)
        for (const char* format :
             {"gui_menu_star_%d", "gui_memu_kq_star_%d", "gui_menu_empty_%d", "gui_memu_kq_emptystar_%d"})
            s.windows.push_back(Named(format, d));
    for (int i = 0; i < 3; ++i) {
        const std::string invite = Named("gui_menu_invite%d", i);
        s.windows.push_back(invite);
        s.places[invite] = Box(0, 0.2f + 0.15f * float(i), 0.3f, 0.14f);
        for (const char* format :
             {"gui_playerlist_invite_emblem%d", "gui_playerlist_invite_name%d",
              "gui_playerlist_invite_ground%d", "gui_playerlist_invite_mode%d", "gui_playerlist_invite_vs%d",
              "gui_playerlist_invite_enter%d", "gui_playerlist_invite_no%d"}) {
            s.windows.push_back(Named(format, i));
            s.parents[Named(format, i)] = invite;
        }
        s.types[Named("gui_playerlist_invite_enter%d", i)] = kButtonType;
        s.types[Named("gui_playerlist_invite_no%d", i)] = kButtonType;
        s.events.push_back({Named("gui_playerlist_invite_enter%d", i), "MouseClick", "OnInviteEnter"});
        s.events.push_back({Named("gui_playerlist_invite_no%d", i), "MouseClick", "OnInviteCancel"});
    }
    s.handlers = {"OnMouseClickMenu", "OnMenuChage",    "OnInviteEnter",  "OnInviteCancel", "TipsEnter",
                  "TipsLeave",        "TipsMove",       "AchieveOpen",    "AchieveCancel",  "OnTutorialOn",
                  "OnGMMailOn",       "OnMenuHelpOpen", "OnMenuHelpClose"};
    s.places["gui_menu_button"] = Box(0, 0, 1, 1);
    return s;
}

ScreenEntry Option() {
    ScreenEntry s;
    s.layout = "option";
    s.windows = {"gui_option", "gui_option_hidelayer", "gui_option_main"};
    for (int p = 0; p < 7; ++p) {
        const std::string button = Named("gui_option_main_optiontype%d_button", p);
        s.windows.push_back(button);
        s.types[button] = kButtonType;
        s.places[button] = Box(0.02f + 0.14f * float(p), 0.02f, 0.13f, 0.08f);
        s.events.push_back({button, "MouseClick", "OnMouseClickOptionType"});
        if (p < 3 || p == 6) {
            s.windows.push_back(Named("gui_option_optiontype%d", p));
            s.parents[Named("gui_option_optiontype%d", p)] = "gui_option_main";
            s.places[Named("gui_option_optiontype%d", p)] = Box(0.02f, 0.12f, 0.96f, 0.7f);
        }
    }
    for (const char* name : {"gui_option_optiontype1_scrollbar", "gui_option_optiontype1_cartoon_v",
                             "gui_option_optiontype1_shadow_v", "gui_option_optiontype2_scrollbar0",
                             "gui_option_optiontype2_scrollbar1", "gui_option_optiontype2_bgmmute",
                             "gui_option_optiontype2_semute"})
        s.windows.push_back(name);
    for (const char* bar : {"gui_option_optiontype1_scrollbar", "gui_option_optiontype2_scrollbar0",
                            "gui_option_optiontype2_scrollbar1"})
        s.types[bar] = "Orvo/FacHScrollbarSmallBlue";
    for (const char* check : {"gui_option_optiontype1_cartoon_v", "gui_option_optiontype1_shadow_v",
                              "gui_option_optiontype2_bgmmute", "gui_option_optiontype2_semute"}) {
        s.types[check] = "Orvo/FacCheckbox";
        s.events.push_back({check, "MouseClick", "OnMouseClickCheckBox"});
    }
    for (int t = 0; t < 2; ++t) {
        s.windows.push_back(Named("gui_option_optiontype%d_type%d", 0, t));
        s.windows.push_back(Named("gui_option_optiontype%d_type%d", 0, t) + "_bg");
    }
    for (int k = 0; k < 10; ++k) {
        const std::string text = Named("gui_option_shortmsg_text%d", k);
        s.windows.push_back(text);
        s.types[text] = kEditboxType;
        s.parents[text] = "gui_option_optiontype6";
        s.events.push_back({text, "Activated", "IMEOn"});
        s.events.push_back({text, "Deactivated", "IMEOff"});
    }
    for (const char* name : {"gui_option_msgbox_hidelayer", "gui_option_msgbox_text", "gui_option_msgbox_ok",
                             "gui_option_msgbox_yes", "gui_option_msgbox_no"})
        s.windows.push_back(name);
    s.types["gui_option_msgbox_text"] = kMultiLineTextType;
    s.parents["gui_option_msgbox_text"] = "gui_option_msgbox_hidelayer";
    for (const char* answer : {"gui_option_msgbox_ok", "gui_option_msgbox_yes", "gui_option_msgbox_no"}) {
        s.types[answer] = kButtonType;
        s.parents[answer] = "gui_option_msgbox_hidelayer";
    }
    s.events.push_back({"gui_option_msgbox_yes", "MouseClick", "OnMouseClickMsgBoxYes"});
    s.events.push_back({"gui_option_msgbox_no", "MouseClick", "OnMouseClickMsgBoxNo"});
    s.events.push_back({"gui_option_msgbox_ok", "MouseClick", "CloseMessage"});
    s.handlers = {"OnMouseClickMainMenu",
                  "OnMouseClickConfirm",
                  "OnMouseClickCancel",
                  "OnMouseClickDefault",
                  "OnMouseClickCheckBox",
                  "OnMouseClickOptionType",
                  "OnMouseEnterOptionType",
                  "OnMouseLeaveOptionType",
                  "OnMouseClickMsgBoxYes",
                  "OnMouseClickMsgBoxNo",
                  "OnSmallBlueScrollbarPosChanged",
                  "DefaultMessage",
                  "CloseMessage",
                  "ConfirmMessage",
                  "IMEOn",
                  "IMEOff"};
    s.places["gui_option_main"] = Box(0.1f, 0.1f, 0.8f, 0.8f);
    for (const char* handler :
         {"OnMouseClickMainMenu", "OnMouseClickConfirm", "OnMouseClickCancel", "OnMouseClickDefault"})
        s.parents[handler] = "gui_option_main";
    s.places["OnMouseClickConfirm"] = Box(0.5f, 0.88f, 0.15f, 0.08f);
    s.places["OnMouseClickCancel"] = Box(0.67f, 0.88f, 0.15f, 0.08f);
    s.places["OnMouseClickDefault"] = Box(0.02f, 0.88f, 0.15f, 0.08f);
    s.places["OnMouseClickMainMenu"] = Box(0.84f, 0.88f, 0.15f, 0.08f);
    return s;
}

ScreenEntry AttributeBox() {
    ScreenEntry s;
    s.layout = "message_atrribute";
    s.windows = {"gui_message_atrribute",       "gui_message_atrribute_text",  "gui_message_atrribute_label",
                 "gui_message_atrribute_rate",  "gui_message_atrribute1",      "gui_message_atrribute2",
                 "gui_message_atrribute_sx_01", "gui_message_atrribute_sx_02", "gui_message_atrribute_lv_01",
                 "gui_message_atrribute_lv_02"};
    s.handlers = {"MC_ok"};
    s.types["gui_message_atrribute_text"] = kMultiLineTextType;
    return s;
}

// The normal loading screen's panel: the six seats' names and states, the two notices.
ScreenEntry LoadingPanel() {
    ScreenEntry s;
    s.layout = "load_nm";
    s.folder = "loading/common";
    s.windows = {"gui_load_nm", "gui_loading_Normal_list", "gui_loading_Normal_load_text",
                 "gui_loading_loading", "gui_loading_waiting"};
    s.places["gui_loading_Normal_list"] = Box(0.55f, 0.1f, 0.4f, 0.6f);
    for (int i = 0; i < 6; ++i) {
        const std::string name = Named("gui_loading_Normal_list_name%d", i),
                          mod = Named("gui_loading_Normal_list_mod%d", i);
        s.windows.push_back(name);
        s.windows.push_back(mod);
        s.types[name] = kPanelType;
        s.types[mod] = kPanelType;
        s.places[name] = Box(0.02f, 0.02f + 0.16f * float(i), 0.6f, 0.14f);
        s.places[mod] = Box(0.64f, 0.02f + 0.16f * float(i), 0.34f, 0.14f);
    }
    for (const char* notice : {"gui_loading_loading", "gui_loading_waiting"}) {
        s.types[notice] = kPanelType;
        s.places[notice] = Box(0.35f, 0.85f, 0.3f, 0.08f);
    }
    s.captions["gui_loading_loading"] = "Loading";
    s.captions["gui_loading_waiting"] = "Waiting";
    return s;
}

}  // namespace

std::vector<ScreenEntry> LogonScreenEntries() {
    return {Character(), Menu(), Option(), AttributeBox(), LoadingPanel(), ResultScreen()};
}

}  // namespace demo
