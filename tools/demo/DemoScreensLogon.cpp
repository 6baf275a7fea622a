// The demo layouts of the character screen, the main menu, the option screen, the
// item-attribute box and the loading panel: the windows each looks up and the handlers it
// registers, with places where the plain stacking would hide what a player must reach.

#include <cstdio>
#include <iterator>
#include <tuple>

#include "demo/DemoLayoutBuilder.h"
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

// The main menu lies over the lobby-side screens, which leave it the top tenth of the screen:
// a first row with the coin and star displays at the left, the fixed commands and the mail
// button at the right, and a second row with the tab panels or, in the waiting room, the room's
// own commands. Every part the overlay mask shows or hides is a group of its own, and every
// command sits inside the group that hides it. The tab panels slide sideways inside their strip,
// which clips them; the invitations slide in from the left edge, each in a strip of its own.
ScreenEntry Menu() {
    Layout l("menu");
    const std::string root = l.Root();
    const float rowA = 0.005f, rowB = 0.052f, rowH = 0.042f;
    auto label = [&l](const std::string& name, const std::string& parent, const std::string& place,
                      const char* caption) {
        l.Add(name, kLabelType, parent, place);
        if (caption != nullptr) l.s.captions[name] = caption;
    };
    auto button = [&l](const std::string& name, const std::string& parent, const std::string& place,
                       const char* handler, const std::string& caption) {
        l.Add(name, kButtonType, parent, place);
        l.Bind(name, "MouseClick", handler);
        l.s.captions[name] = caption;
    };
    auto tips = [&l](const std::string& name) {
        l.Bind(name, "MouseEnter", "TipsEnter");
        l.Bind(name, "MouseLeave", "TipsLeave");
        l.Bind(name, "MouseMove", "TipsMove");
    };
    // The coin, star and empty-star displays: a word and right-aligned digit pictures.
    auto digits = [&](const std::string& group, const char* format, int count, const char* word,
                      const std::string& place) {
        l.Add(group, kPlainWindowType, root, place);
        label(group + "_word", group, Box(0, 0, 0.42f, 1), word);
        for (int d = 1; d <= count; ++d)
            l.Add(Named(format, d), kImageWindowType, group,
                  Box(0.42f + (0.58f / float(count)) * float(count - d), 0.15f, 0.58f / float(count), 0.7f));
    };
    l.Add("gui_menu_backdrop", kPanelType, root, Box(0, 0, 1, 0.1f));
    digits("gui_menu_money", "gui_menu_money_%d", 8, "Coins", Box(0.005f, rowA, 0.17f, rowH));
    digits("gui_menu_star", "gui_menu_star_%d", 4, "Stars", Box(0.18f, rowA, 0.1f, rowH));
    digits("gui_memu_kq_star", "gui_memu_kq_star_%d", 4, "Stars", Box(0.18f, rowA, 0.1f, rowH));
    for (int d = 1; d <= 4; ++d)
        l.Add(Named("gui_memu_kq_emptystar_%d", d), kImageWindowType, "gui_memu_kq_star",
              Box(0.42f + 0.145f * float(4 - d), 0.85f, 0.145f, 0.15f));
    label("gui_memu_kq_starpoint", "gui_memu_kq_star", Box(0, 0.7f, 0.42f, 0.3f), nullptr);
    label("gui_memu_kq_starpoint_1", "gui_memu_kq_star", Box(0.42f, 0.7f, 0.58f, 0.3f), nullptr);
    digits("gui_menu_empty", "gui_menu_empty_%d", 4, "Empty", Box(0.285f, rowA, 0.1f, rowH));
    // The tip zones over the displays: transparent, but they take the pointer.
    const struct {
        const char* name;
        float x, w;
    } zones[] = {{"gui_menu_empty_coin", -2.8f, 1.7f},
                 {"gui_menu_empty_star", -1.05f, 1.0f},
                 {"gui_menu_empty_box", 0, 1.0f},
                 {"gui_menu_empty_bigstar", 1.05f, 0.4f}};
    for (const auto& zone : zones) {
        label(zone.name, "gui_menu_empty", Box(zone.x, 0, zone.w, 1), nullptr);
        tips(zone.name);
    }
    // The button bar: the fixed commands in the first row, the tab strip in the second.
    l.Add("gui_menu_button", kPlainWindowType, root, Box(0, 0, 1, 0.1f));
    const struct {
        const char* name;
        const char* caption;
        bool tip;
    } fixed[] = {{"gui_menu_button2", "Status", false},
                 {"gui_menu_button_replay", "Replays", false},
                 {"gui_menu_button1", "Ask a GM", true},
                 {"gui_menu_button0", "Options", true}};
    for (size_t i = 0; i < std::size(fixed); ++i) {
        button(fixed[i].name, "gui_menu_button", Box(0.41f + 0.1f * float(i), rowA * 10, 0.095f, rowH * 10),
               "OnMouseClickMenu", fixed[i].caption);
        if (fixed[i].tip) tips(fixed[i].name);
    }
    button("gui_menu_button_help", "gui_menu_button", Box(0.81f, rowA * 10, 0.085f, rowH * 10),
           "OnMenuHelpOpen", "Help");
    l.Add("gui_menu_button_normal", kPlainWindowType, "gui_menu_button", Box(0, 0, 1, 1));
    l.Add("gui_menu_button_kq", kPlainWindowType, "gui_menu_button", Box(0, 0, 1, 1));
    l.Add("gui_menu_tabs", kPlainWindowType, "gui_menu_button_normal",
          Box(0.005f, rowB * 10, 0.99f, rowH * 10));
    const char* const tabs[] = {"gui_menu_button_main", "gui_menu_button_data", "gui_menu_button_equip",
                                "gui_menu_button_buy"};
    for (const char* tab : tabs) l.Add(tab, kPlainWindowType, "gui_menu_tabs", Box(0, 0, 1, 1));
    const char* const bigCaptions[3] = {"Me and my friends", "My things", "Shops"};
    for (int i = 0; i < 3; ++i) {
        const std::string big = Named("gui_menu_button_big_%d", i);
        button(big, "gui_menu_button_main", Box(0.005f + 0.2f * float(i), 0, 0.19f, 1), "OnMenuChage",
               bigCaptions[i]);
    }
    // Each tab panel: back to the first tab, its commands (an empty place stays out of sight) and
    // the other two tabs.
    const struct {
        const char* panel;
        const char* format;
        const char* captions[7];
        const char* shortcuts[2];
        const char* shortcutCaptions[2];
    } panels[] = {
        {"gui_menu_button_data",
         "gui_menu_button0_%d",
         {"Status", "Mission", "Practice", "Friends", "Replays", "Clubs", nullptr},
         {"gui_menu_button0_sp0", "gui_menu_button0_sp1"},
         {"My things", "Shops"}},
        {"gui_menu_button_equip",
         "gui_menu_button1_%d",
         {"Emblems", "Skills", "Wardrobe", "Sets", "Backpack", "Training", nullptr},
         {"gui_menu_button1_sp0", "gui_menu_button1_sp1"},
         {"Shops", "Me and friends"}},
        {"gui_menu_button_buy",
         "gui_menu_button2_%d",
         {"Coach", "Clothes", "Accessories", "Specials", "Prize draw", "Item store", "Top up"},
         {"gui_menu_button2_sp0", "gui_menu_button2_sp1"},
         {"My things", "Me and friends"}},
    };
    for (int p = 0; p < 3; ++p) {
        const auto& panel = panels[p];
        button(Named("gui_menu_button%d_arrow", p), panel.panel, Box(0.005f, 0, 0.04f, 1), "OnMenuChage",
               "<");
        const std::string spare = std::string(panel.panel) + kUnshownSuffix;
        l.Add(spare, kPlainWindowType, panel.panel, Box(0, 0, 0, 0));
        float x = 0.05f;
        for (int i = 0; i < 7; ++i) {
            const std::string name = Named(panel.format, i);
            if (panel.captions[i] == nullptr) {
                button(name, spare, Box(0, 0, 1, 1), "OnMouseClickMenu", "");
                continue;
            }
            button(name, panel.panel, Box(x, 0, 0.097f, 1), "OnMouseClickMenu", panel.captions[i]);
            x += 0.1f;
        }
        for (int k = 0; k < 2; ++k)
            button(panel.shortcuts[k], panel.panel, Box(0.76f + 0.12f * float(k), 0, 0.115f, 1),
                   "OnMenuChage", panel.shortcutCaptions[k]);
    }
    // The other edition's set: its three tab buttons and its tab panels.
    const char* const kqTabs[3][2] = {{"gui_menu_button_social", "Friends"},
                                      {"gui_menu_button_mystuff", "My things"},
                                      {"gui_menu_button_shop", "Shops"}};
    for (int i = 0; i < 3; ++i)
        button(kqTabs[i][0], "gui_menu_button_kq",
               Box(0.005f + 0.1f * float(i), rowB * 10, 0.095f, rowH * 10), "OnMenuChage", kqTabs[i][1]);
    l.Add("gui_menu_kq_tabs", kPlainWindowType, "gui_menu_button_kq",
          Box(0.31f, rowB * 10, 0.685f, rowH * 10));
    const struct {
        const char* panel;
        const char* format;
        const char* captions[7];
    } kqPanels[] = {
        {"gui_menu_button_kq_social",
         "gui_menu_button_kq_social_%d",
         {"Players", "Friends", "Clubs", nullptr, nullptr, nullptr, nullptr}},
        {"gui_menu_button_kq_equip",
         "gui_menu_button_kq_equip_%d",
         {"Emblems", "Skills", "Wardrobe", "Sets", "Backpack", "Status", nullptr}},
        {"gui_menu_button_kq_buy",
         "gui_menu_button_kq_buy_%d",
         {"Coach", "Clothes", "Accessories", "Specials", "Prize draw", "Item store", "Top up"}},
    };
    for (const auto& panel : kqPanels) {
        l.Add(panel.panel, kPlainWindowType, "gui_menu_kq_tabs", Box(0, 0, 1, 1));
        const std::string spare = std::string(panel.panel) + kUnshownSuffix;
        l.Add(spare, kPlainWindowType, panel.panel, Box(0, 0, 0, 0));
        for (int i = 0; i < 7; ++i) {
            const std::string name = Named(panel.format, i);
            if (panel.captions[i] == nullptr)
                button(name, spare, Box(0, 0, 1, 1), "OnMouseClickMenu", "");
            else
                button(name, panel.panel, Box(0.005f + 0.142f * float(i), 0, 0.138f, 1), "OnMouseClickMenu",
                       panel.captions[i]);
        }
    }
    // The help choice under the help button.
    l.Add("gui_menu_help_select", kPanelType, root, Box(0.7f, 0.052f, 0.2f, 0.16f));
    button("gui_menu_help_tutorial", "gui_menu_help_select", Box(0.05f, 0.06f, 0.9f, 0.26f), "OnTutorialOn",
           "Tutorial");
    button("gui_menu_help_gmmail", "gui_menu_help_select", Box(0.05f, 0.37f, 0.9f, 0.26f), "OnGMMailOn",
           "Ask a GM");
    button("gui_menu_help_close", "gui_menu_help_select", Box(0.05f, 0.68f, 0.9f, 0.26f), "OnMenuHelpClose",
           "Close");
    // The mail button, at the right end of the first row (also in the waiting room).
    l.Add("gui_menu_button_mail", kPlainWindowType, root, Box(0.905f, rowA, 0.09f, rowH));
    for (const auto& [name, caption, tip] : {std::tuple{"gui_menu_mail_normal", "", 0},
                                             {"gui_menu_mail_new", "New!", 1},
                                             {"gui_menu_button_maily", "Mail", 0},
                                             {"gui_menu_button_mailr", "Mail", 1}}) {
        const bool mark = std::string(name).find("button") == std::string::npos;
        (void)tip;
        l.Add(name, mark ? kLabelType : kButtonType, "gui_menu_button_mail",
              mark ? Box(0, 0, 0.35f, 1) : Box(0.37f, 0, 0.63f, 1));
        l.Bind(name, "MouseClick", "OnMouseClickMenu");
        if (*caption != 0) l.s.captions[name] = caption;
        tips(name);
    }
    // The waiting room's commands, in the second row, where the button bar is hidden there.
    l.Add("gui_menu_button_sp", kPlainWindowType, root, Box(0.005f, rowB, 0.6f, rowH));
    const char* const roomCaptions[5] = {"Status", "Clothes", "Skills", "Items", "Outfit"};
    for (int i = 0; i < 5; ++i)
        button(Named("gui_menu_button_sp_%d", i), "gui_menu_button_sp", Box(0.2f * float(i), 0, 0.19f, 1),
               "OnMouseClickMenu", roomCaptions[i]);
    // The back button, which the menu moves into the screen that asks for it.
    l.Add("gui_menu_button_back_root", kPlainWindowType, root, Box(0, 0, 1, 1));
    button("gui_menu_button_back", "gui_menu_button_back_root", Box(0, 0, 1, 1), "OnMouseClickMenu", "Back");
    button("gui_menu_button_back_kq", "gui_menu_button_back_root", Box(0, 0, 1, 1), "OnMouseClickMenu",
           "Back");
    // The invitations: one strip each, the panel sliding in from beyond the left edge.
    l.Add("gui_menu_invite", kPlainWindowType, root, Box(0, 0, 1, 1));
    for (int i = 0; i < 3; ++i) {
        const std::string strip = Named("gui_menu_invite_strip%d", i), invite = Named("gui_menu_invite%d", i);
        l.Add(strip, kPlainWindowType, "gui_menu_invite", Box(0, 0.16f + 0.13f * float(i), 1, 0.12f));
        l.Add(invite, kPanelType, strip, Box(0, 0, 0.205f, 1));
        l.Add(Named("gui_playerlist_invite_emblem%d", i), kImageWindowType, invite,
              Box(0.03f, 0.08f, 0.16f, 0.36f));
        label(Named("gui_playerlist_invite_name%d", i), invite, Box(0.2f, 0.04f, 0.78f, 0.26f), nullptr);
        label(Named("gui_playerlist_invite_ground%d", i), invite, Box(0.03f, 0.3f, 0.6f, 0.22f), nullptr);
        label(Named("gui_playerlist_invite_mode%d", i), invite, Box(0.63f, 0.3f, 0.35f, 0.22f), nullptr);
        label(Named("gui_playerlist_invite_vs%d", i), invite, Box(0.03f, 0.52f, 0.95f, 0.2f), nullptr);
        button(Named("gui_playerlist_invite_enter%d", i), invite, Box(0.05f, 0.74f, 0.43f, 0.22f),
               "OnInviteEnter", "Join");
        button(Named("gui_playerlist_invite_no%d", i), invite, Box(0.52f, 0.74f, 0.43f, 0.22f),
               "OnInviteCancel", "No");
    }
    // The achievement notice slides down into its place below the second row.
    l.Add("gui_menu_achive_place", kPlainWindowType, root, Box(0.6f, 0.11f, 0.39f, 0.3f));
    l.Add("gui_menu_achive", kPanelType, "gui_menu_achive_place", Box(0, 0.01f, 1, 0.55f));
    label("gui_menu_achive_text", "gui_menu_achive", Box(0.05f, 0.05f, 0.9f, 0.4f), "A new achievement!");
    button("gui_menu_achive_open", "gui_menu_achive", Box(0.05f, 0.52f, 0.43f, 0.38f), "AchieveOpen", "Show");
    button("gui_menu_achive_cancel", "gui_menu_achive", Box(0.52f, 0.52f, 0.43f, 0.38f), "AchieveCancel",
           "Later");
    // The covers: transparent, they keep the pointer off the menu while an overlay is open or a
    // panel slides.
    label("gui_menu_button_cover", root, Box(0, 0, 1, 0.1f), nullptr);
    label("gui_menu_anime_cover", root, Box(0, 0, 1, 0.1f), nullptr);
    l.Handlers({"OnMouseClickMenu", "OnMenuChage", "OnInviteEnter", "OnInviteCancel", "TipsEnter",
                "TipsLeave", "TipsMove", "AchieveOpen", "AchieveCancel", "OnTutorialOn", "OnGMMailOn",
                "OnMenuHelpOpen", "OnMenuHelpClose"});
    return l.Finish();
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
        s.events.push_back({button, "MouseEnter", "OnMouseEnterOptionType"});
        s.events.push_back({button, "MouseLeave", "OnMouseLeaveOptionType"});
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
                            "gui_option_optiontype2_scrollbar1"}) {
        s.types[bar] = "Orvo/FacHScrollbarSmallBlue";
        s.events.push_back({bar, "ScrollPosChanged", "OnSmallBlueScrollbarPosChanged"});
    }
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
    s.captions["OnMouseClickConfirm"] = "OK";
    s.captions["OnMouseClickCancel"] = "Cancel";
    s.captions["OnMouseClickDefault"] = "Defaults";
    s.captions["OnMouseClickMainMenu"] = "Back";
    // The short messages' page: back to its defaults, keep them.
    for (const char* handler : {"DefaultMessage", "ConfirmMessage"})
        s.parents[handler] = "gui_option_optiontype6";
    s.places["DefaultMessage"] = Box(0.02f, 0.88f, 0.2f, 0.1f);
    s.places["ConfirmMessage"] = Box(0.78f, 0.88f, 0.2f, 0.1f);
    s.captions["DefaultMessage"] = "Defaults";
    s.captions["ConfirmMessage"] = "Keep";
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
    s.places["MC_ok"] = Box(0.4f, 0.85f, 0.2f, 0.08f);
    s.captions["MC_ok"] = "OK";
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
