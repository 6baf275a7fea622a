// The demo layouts of the character screen, the main menu, the item-attribute box and the loading
// panel (the option screen's is DemoOptionMenu.cpp): the windows each looks up and the handlers
// it registers, with places where the plain stacking would hide what a player must reach.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "demo/DemoData.h"
#include "demo/DemoLayoutBuilder.h"
#include "demo/DemoPaint.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

// The character screen: the slots' 3D characters in the middle and at the left, the selected
// character's profile at the right (each value beside its word), the make button of an empty
// slot in its place, the exit at the bottom left; during creation the chosen figure's profile at
// the left and the name panel in the middle, where each step shows below the one before it; the
// question and the deletion dialog over everything, in the middle.
ScreenEntry Character() {
    Layout l("character");
    const std::string root = l.Root();
    auto label = [&l](const std::string& name, const std::string& parent, const std::string& place,
                      const char* caption = nullptr) {
        l.Add(name, kLabelType, parent, place);
        if (caption != nullptr) l.s.captions[name] = caption;
    };
    // The profile of the selected character, or the make button of an empty slot: both part of
    // the slot view, so that creation and the screens over the slots hide them with it.
    const std::string main = "gui_character_main";
    const std::string info = "gui_character_info";
    // clang-format off
    AddTable(l, {Once({{"gui_character_bg", kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f},
                       {"gui_character_bg_back", kButtonType, 0.02f, 0.9f, 0.15f, 0.07f, "gui_character_bg",
                        "Back",
                        {{"MouseClick", "MBU_back"}}},
                       {"gui_character_main", kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f},
                       {"gui_character_exit", kPlainWindowType, 0.02f, 0.9f, 0.15f, 0.07f},
                       {"gui_character_info", kPanelType, 0.6f, 0.08f, 0.38f, 0.8f, "gui_character_main"}})});
    // clang-format on
    l.HandlerButton("MBU_exit", "gui_character_exit", Box(0, 0, 1, 1), "Exit");
    for (int i = 0; i < 4; ++i) {
        l.Add(N("gui_character_name_emblem%d", i), kImageWindowType, info,
              Box(0.04f + 0.1f * float(i), 0.025f, 0.09f, 0.065f));
        // The name has the row under the emblems to itself, whichever of its four labels the
        // screen writes (the one after the emblems shown): sixteen letters take that width.
        label(N("gui_character_info_name%d", i), info, Box(0.04f, 0.095f, 0.92f, 0.065f));
    }
    l.Add("gui_character_name_emblem2_1", kImageWindowType, "gui_character_name_emblem2", Box(0, 0, 1, 1));
    const char* const fields[][2] = {{"level", "Level"},  {"birthday", "Birthday"}, {"games", "Games"},
                                     {"wins", "Wins"},    {"goals", "Goals"},       {"assistant", "Assists"},
                                     {"rate", "Win rate"}};
    for (int i = 0; i < 7; ++i) {
        const float y = 0.175f + 0.09f * float(i);
        label(std::string("gui_character_info_") + fields[i][0] + "_word", info, Box(0.04f, y, 0.38f, 0.075f),
              fields[i][1]);
        l.Add(std::string("gui_character_info_") + fields[i][0], kPanelType, info,
              Box(0.42f, y, 0.54f, 0.075f));
    }
    // An empty slot; then, for creation, the chooser's answer and the chosen figure's profile.
    const char* const create = "gui_character_create";
    // clang-format off
    AddTable(l, {Once({
        {"gui_character_info_play", kButtonType, 0.05f, 0.86f, 0.42f, 0.1f, "gui_character_info", "Play",
         {{"MouseClick", "MBU_play"}}},
        {"gui_character_info_delete", kButtonType, 0.53f, 0.86f, 0.42f, 0.1f, "gui_character_info", "Delete",
         {{"MouseClick", "MBU_delete"}}},
        {create, kPanelType, 0.6f, 0.36f, 0.38f, 0.24f, "gui_character_main"},
        {"gui_character_create_bg0", kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f, create},
        {"gui_character_create_bg1", kLabelType, 0.05f, 0.08f, 0.9f, 0.3f, create, "A free place"},
        {"gui_character_new", kPlainWindowType, 0.35f, 0.86f, 0.3f, 0.09f}})});
    AddHandlerButtons(l, {{"MBU_make", create, 0.15f, 0.5f, 0.7f, 0.35f, "Make a character"},
                          {"MBU_new_ok", "gui_character_new", 0.0f, 0.0f, 1.0f, 1.0f, "Take this one"}});
    // clang-format on
    const std::string tips = "gui_character_tips";
    // The profile left of the chooser's left arrow; a text's column holds the longest of the
    // demo's profiles ("Flying past the keeper").
    l.Add(tips, kPanelType, root, Box(0.01f, 0.1f, 0.345f, 0.62f));
    l.Add("gui_character_tips_normal", kPlainWindowType, tips, Box(0, 0, 1, 1));
    const char* const profile[][2] = {
        {"name", "Name"}, {"sex", "Sex"}, {"hobby", "Hobby"}, {"dream", "Dream"}, {"food", "Food"}};
    for (int i = 0; i < 5; ++i) {
        const float y = 0.04f + 0.1f * float(i);
        label(std::string("gui_character_tips_") + profile[i][0] + "_word", "gui_character_tips_normal",
              Box(0.03f, y, 0.24f, 0.08f), profile[i][1]);
        label(std::string("gui_character_tips_") + profile[i][0] + "_text", "gui_character_tips_normal",
              Box(0.27f, y, 0.71f, 0.08f));
    }
    l.Add("gui_character_Explanation_text", kMultiLineTextType, "gui_character_tips_normal",
          Box(0.04f, 0.56f, 0.92f, 0.4f));
    // The other edition's profile, in the same place.
    const std::string kq = "gui_character_tips_kq";
    l.Add(kq, kPlainWindowType, tips, Box(0, 0, 1, 1));
    const char* const kqTexts[] = {
        "gui_character_tips_kq_sex_text1",           "gui_character_tips_kq_sex_text2",
        "gui_character_tips_kq_Explanation_text",    "gui_character_tips_kq_positionBonus_text1",
        "gui_character_tips_kq_positionBonus_text2", "gui_character_tips_kq_description_text1",
        "gui_character_tips_kq_description_text2"};
    for (size_t i = 0; i < std::size(kqTexts); ++i)
        label(kqTexts[i], kq, Box(0.04f, 0.04f + 0.09f * float(i), 0.92f, 0.08f));
    const char* const roles[] = {"attacker", "helper", "defender"};
    for (int i = 0; i < 3; ++i) {
        l.Add(std::string("gui_character_tips_kq_icon") + roles[i], kImageWindowType, kq,
              Box(0.04f, 0.66f + 0.1f * float(i), 0.08f, 0.08f));
        label(std::string("gui_character_tips_kq_") + roles[i], kq,
              Box(0.14f, 0.66f + 0.1f * float(i), 0.5f, 0.08f),
              i == 0   ? "Attacker"
              : i == 1 ? "Helper"
                       : "Defender");
    }
    // The name: typed and checked, then confirmed below, then the character to create; the
    // question and the deletion dialog with the code to type. The name's box tells its own
    // handlers when it takes and gives up the keys; the deletion's boxes tell none.
    const char* const name = "gui_character_name";
    const char* const input = "gui_character_name_input";
    const char* const confirm = "gui_character_name_confirm";
    const char* const show = "gui_character_name_show";
    const char* const msg = "gui_character_msg";
    const char* const del = "gui_character_del";
    // clang-format off
    AddTable(l, {Once({
        {name, kPlainWindowType, 0.28f, 0.28f, 0.44f, 0.42f, root.c_str()},
        {"gui_character_name_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, name},
        {input, kPlainWindowType, 0.0f, 0.0f, 1.0f, 0.55f, name},
        {"gui_character_name_input_word", kLabelType, 0.05f, 0.04f, 0.9f, 0.2f, input,
         "Name your character:"},
        {"gui_character_name_input_text", kEditboxType, 0.05f, 0.28f, 0.9f, 0.24f, input, "",
         {{"Activated", "A_name"}, {"Deactivated", "DA_name"}, {"TextChanged", "TC_input"}}},
        {"gui_character_name_input_check", kButtonType, 0.05f, 0.6f, 0.42f, 0.3f, input, "Check",
         {{"MouseClick", "MBU_input_check"}}},
        {"gui_character_name_input_random", kButtonType, 0.53f, 0.6f, 0.42f, 0.3f, input, "Random",
         {{"MouseClick", "MBU_input_random"}}},
        {confirm, kPlainWindowType, 0.0f, 0.55f, 1.0f, 0.45f, name},
        // The question above the name, which has the panel's width to itself.
        {"gui_character_name_confirm_word", kLabelType, 0.05f, 0.0f, 0.9f, 0.21f, confirm, "Take the name"},
        {"gui_character_name_confirm_text", kLabelType, 0.05f, 0.21f, 0.9f, 0.21f, confirm},
        {show, kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f, name},
        {"gui_character_name_show_word", kLabelType, 0.05f, 0.08f, 0.9f, 0.14f, show, "Your new character:"},
        {"gui_character_name_show_text", kLabelType, 0.05f, 0.26f, 0.9f, 0.18f, show},
        {"gui_character_name_show_ok", kButtonType, 0.3f, 0.62f, 0.4f, 0.2f, show, "Create",
         {{"MouseClick", "MBU_create"}}},
        {msg, kPanelType, 0.3f, 0.35f, 0.4f, 0.3f, root.c_str()},
        {"gui_character_msg_text", kMultiLineTextType, 0.05f, 0.08f, 0.9f, 0.5f, msg},
        {del, kPlainWindowType, 0.28f, 0.3f, 0.44f, 0.38f, root.c_str()},
        {"gui_character_del_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, del},
        {"gui_character_del_word", kLabelType, 0.05f, 0.04f, 0.9f, 0.14f, del,
         "To delete the character, type"},
        {"gui_character_del_text", kEditboxType, 0.3f, 0.2f, 0.4f, 0.15f, del},
        {"gui_character_del_word2", kLabelType, 0.05f, 0.37f, 0.9f, 0.12f, del, "into the box below:"},
        {"gui_character_del_psw", kEditboxType, 0.3f, 0.5f, 0.4f, 0.15f, del}})});
    AddHandlerButtons(l, {{"MBU_confirm_yes", confirm, 0.05f, 0.5f, 0.42f, 0.38f, "Yes"},
                          {"MBU_confirm_no", confirm, 0.53f, 0.5f, 0.42f, 0.38f, "No"},
                          {"MC_delete_yes", msg, 0.05f, 0.65f, 0.42f, 0.25f, "Yes"},
                          {"MC_delete_no", msg, 0.53f, 0.65f, 0.42f, 0.25f, "No"},
                          {"MC_del_confirm", del, 0.05f, 0.74f, 0.42f, 0.2f, "Delete"},
                          {"MC_del_cancel", del, 0.53f, 0.74f, 0.42f, 0.2f, "Cancel"}});
    // clang-format on
    l.Handlers({"MBU_back", "MBU_delete", "MBU_make", "MBU_new_ok", "MBU_input_check", "MBU_input_random",
                "MBU_confirm_no", "MBU_confirm_yes", "MBU_create", "MBU_play", "TC_input", "MC_undone",
                "MC_delete_yes", "MC_delete_no", "MC_del_confirm", "MC_del_cancel", "MBU_exit", "A_name",
                "DA_name"});
    // What nothing on the demo's screen undoes.
    l.NoButton({"MC_undone"});
    return l.Finish();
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
        // The word takes what it needs to stand whole; the digits share the rest.
        const float share = count > 4 ? 0.45f : 0.55f, digit = (1.0f - share) / float(count);
        label(group + "_word", group, Box(0, 0, share, 1), word);
        for (int d = 1; d <= count; ++d)
            l.Add(N(format, d), kImageWindowType, group,
                  Box(share + digit * float(count - d), 0.15f, digit, 0.7f));
    };
    // The displays' row: coins, full stars, empty stars and the star gauge, which the menu's 3D
    // scene draws through a gap left in the backdrop; the fixed commands right of them.
    const float coins = 0.005f, stars = 0.16f, empty = 0.265f, gauge = 0.378f, commands = 0.415f;
    const float gaugeWidth = 0.034f, displays = gauge + gaugeWidth - coins;
    l.Add("gui_menu_backdrop", kPanelType, root, Box(0, 0, gauge, 0.05f));
    l.Add("gui_menu_backdrop_right", kPanelType, root,
          Box(gauge + gaugeWidth, 0, 1 - gauge - gaugeWidth, 0.05f));
    l.Add("gui_menu_backdrop_tabs", kPanelType, root, Box(0, 0.05f, 1, 0.05f));
    digits("gui_menu_money", "gui_menu_money_%d", 8, "Coins", Box(coins, rowA, stars - coins - 0.005f, rowH));
    digits("gui_menu_star", "gui_menu_star_%d", 4, "Stars", Box(stars, rowA, empty - stars - 0.005f, rowH));
    digits("gui_memu_kq_star", "gui_memu_kq_star_%d", 4, "Stars",
           Box(stars, rowA, empty - stars - 0.005f, rowH));
    for (int d = 1; d <= 4; ++d)
        l.Add(N("gui_memu_kq_emptystar_%d", d), kImageWindowType, "gui_memu_kq_star",
              Box(0.42f + 0.145f * float(4 - d), 0.85f, 0.145f, 0.15f));
    label("gui_memu_kq_starpoint", "gui_memu_kq_star", Box(0, 0.7f, 0.42f, 0.3f), nullptr);
    label("gui_memu_kq_starpoint_1", "gui_memu_kq_star", Box(0.42f, 0.7f, 0.58f, 0.3f), nullptr);
    // The empty stars: their word and digits in a group over the whole row of displays, which
    // holds the tip zones over each display (transparent, they take the pointer), each zone
    // where its display stands.
    l.Add("gui_menu_empty", kPlainWindowType, root, Box(coins, rowA, displays, rowH));
    auto inRow = [&](float x, float w) { return Box((x - coins) / displays, 0, w / displays, 1); };
    const float emptyWidth = gauge - empty - 0.005f, emptyWord = emptyWidth * 0.61f;
    label("gui_menu_empty_word", "gui_menu_empty", inRow(empty, emptyWord), "Empty");
    const float emptyDigit = (emptyWidth - emptyWord) / 4.0f;
    for (int d = 1; d <= 4; ++d)
        l.Add(N("gui_menu_empty_%d", d), kImageWindowType, "gui_menu_empty",
              Box((empty + emptyWord + emptyDigit * float(4 - d) - coins) / displays, 0.15f,
                  emptyDigit / displays, 0.7f));
    const struct {
        const char* name;
        float x, w;
    } zones[] = {{"gui_menu_empty_coin", coins, stars - coins - 0.005f},
                 {"gui_menu_empty_star", stars, empty - stars - 0.005f},
                 {"gui_menu_empty_box", empty, emptyWidth},
                 {"gui_menu_empty_bigstar", gauge, gaugeWidth}};
    for (const auto& zone : zones) {
        label(zone.name, "gui_menu_empty", inRow(zone.x, zone.w), nullptr);
        tips(zone.name);
    }
    // The button bar: the fixed commands in the first row, the tab strip in the second. Every
    // command tells what it opens.
    l.Add("gui_menu_button", kPlainWindowType, root, Box(0, 0, 1, 0.1f));
    const char* const fixed[][2] = {{"gui_menu_button2", "Status"},
                                    {"gui_menu_button_replay", "Replays"},
                                    {"gui_menu_button1", "Ask a GM"},
                                    {"gui_menu_button0", "Options"}};
    for (size_t i = 0; i < std::size(fixed); ++i) {
        button(fixed[i][0], "gui_menu_button",
               Box(commands + 0.097f * float(i), rowA * 10, 0.093f, rowH * 10), "OnMouseClickMenu",
               fixed[i][1]);
        tips(fixed[i][0]);
    }
    button("gui_menu_button_help", "gui_menu_button", Box(0.804f, rowA * 10, 0.09f, rowH * 10),
           "OnMenuHelpOpen", "Help");
    tips("gui_menu_button_help");
    l.Add("gui_menu_button_normal", kPlainWindowType, "gui_menu_button", Box(0, 0, 1, 1));
    l.Add("gui_menu_button_kq", kPlainWindowType, "gui_menu_button", Box(0, 0, 1, 1));
    l.Add("gui_menu_tabs", kPlainWindowType, "gui_menu_button_normal",
          Box(0.005f, rowB * 10, 0.99f, rowH * 10));
    const char* const tabs[] = {"gui_menu_button_main", "gui_menu_button_data", "gui_menu_button_equip",
                                "gui_menu_button_buy"};
    for (const char* tab : tabs) l.Add(tab, kPlainWindowType, "gui_menu_tabs", Box(0, 0, 1, 1));
    // The tabs at the left, in the middle and at the right of the row.
    const char* const bigCaptions[3] = {"Me and my friends", "My things", "Shops"};
    constexpr float kTabWidth = 0.19f;
    const float tabX[3] = {0.005f, 0.405f, 0.805f};
    for (int i = 0; i < 3; ++i) {
        const std::string big = N("gui_menu_button_big_%d", i);
        button(big, "gui_menu_button_main", Box(tabX[i], 0, kTabWidth, 1), "OnMenuChage", bigCaptions[i]);
        tips(big);
    }
    // Each tab panel: its commands (an empty place stays out of sight) and the other two tabs,
    // around the way back to the first tab, which takes the place of the tab's own button: a
    // second click where the tab was clicked goes back, never to a command the row brought
    // there. The buttons share the rest of the row (66 pixels of the game's window at least).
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
         {"Emblems", "Skills", "Wardrobe", "Gear", "Backpack", "Training", nullptr},
         {"gui_menu_button1_sp0", "gui_menu_button1_sp1"},
         {"Shops", "Friends"}},
        {"gui_menu_button_buy",
         "gui_menu_button2_%d",
         {"Coach", "Clothes", "Boots", "Gear", "Lottery", "Store", "Top up"},
         {"gui_menu_button2_sp0", "gui_menu_button2_sp1"},
         {"My things", "Friends"}},
    };
    for (int p = 0; p < 3; ++p) {
        const auto& panel = panels[p];
        button(N("gui_menu_button%d_arrow", p), panel.panel, Box(tabX[p], 0, kTabWidth, 1), "OnMenuChage",
               "< Back");
        tips(N("gui_menu_button%d_arrow", p));
        const std::string spare = std::string(panel.panel) + kUnshownSuffix;
        l.Add(spare, kPlainWindowType, panel.panel, Box(0, 0, 0, 0));
        std::vector<std::pair<std::string, std::pair<const char*, const char*>>> row;
        for (int i = 0; i < 7; ++i) {
            const std::string name = N(panel.format, i);
            if (panel.captions[i] == nullptr)
                button(name, spare, Box(0, 0, 1, 1), "OnMouseClickMenu", "");
            else
                row.push_back({name, {"OnMouseClickMenu", panel.captions[i]}});
        }
        for (int k = 0; k < 2; ++k)
            row.push_back({panel.shortcuts[k], {"OnMenuChage", panel.shortcutCaptions[k]}});
        // The row's buttons on both sides of the way back, each as wide as its word asks: the
        // split gives the words the most room on the side that has the least.
        constexpr float kGap = 0.004f;
        const float left = tabX[p] - 0.005f, right = 0.995f - (tabX[p] + kTabWidth);
        std::vector<float> weights;
        for (const auto& item : row) weights.push_back(float(std::strlen(item.second.second) + 3));
        size_t before = 0;
        float best = 0.0f;
        for (size_t split = 0; split <= row.size(); ++split) {
            float sumLeft = 0.0f, sumRight = 0.0f;
            for (size_t i = 0; i < row.size(); ++i) (i < split ? sumLeft : sumRight) += weights[i];
            const float room =
                std::min(sumLeft > 0 ? left / sumLeft : 1.0f, sumRight > 0 ? right / sumRight : 1.0f);
            if (room > best) best = room, before = split;
        }
        float sums[2] = {};
        for (size_t i = 0; i < row.size(); ++i) sums[i < before ? 0 : 1] += weights[i];
        float x[2] = {0.005f, tabX[p] + kTabWidth + kGap};
        for (size_t i = 0; i < row.size(); ++i) {
            const int side = i < before ? 0 : 1;
            const float width = ((side == 0 ? left : right) - kGap) * weights[i] / sums[side];
            button(row[i].first, panel.panel, Box(x[side], 0, width - kGap, 1), row[i].second.first,
                   row[i].second.second);
            tips(row[i].first);
            x[side] += width;
        }
    }
    // The other edition's set: its three tab buttons and its tab panels.
    const char* const kqTabs[3][2] = {{"gui_menu_button_social", "Friends"},
                                      {"gui_menu_button_mystuff", "My things"},
                                      {"gui_menu_button_shop", "Shops"}};
    for (int i = 0; i < 3; ++i) {
        button(kqTabs[i][0], "gui_menu_button_kq",
               Box(0.005f + 0.1f * float(i), rowB * 10, 0.095f, rowH * 10), "OnMenuChage", kqTabs[i][1]);
        tips(kqTabs[i][0]);
    }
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
         {"Emblems", "Skills", "Wardrobe", "Gear", "Backpack", "Status", nullptr}},
        {"gui_menu_button_kq_buy",
         "gui_menu_button_kq_buy_%d",
         {"Coach", "Clothes", "Boots", "Gear", "Lottery", "Store", "Top up"}},
    };
    for (const auto& panel : kqPanels) {
        l.Add(panel.panel, kPlainWindowType, "gui_menu_kq_tabs", Box(0, 0, 1, 1));
        const std::string spare = std::string(panel.panel) + kUnshownSuffix;
        l.Add(spare, kPlainWindowType, panel.panel, Box(0, 0, 0, 0));
        for (int i = 0; i < 7; ++i) {
            const std::string name = N(panel.format, i);
            if (panel.captions[i] == nullptr)
                button(name, spare, Box(0, 0, 1, 1), "OnMouseClickMenu", "");
            else {
                button(name, panel.panel, Box(0.005f + 0.142f * float(i), 0, 0.138f, 1), "OnMouseClickMenu",
                       panel.captions[i]);
                tips(name);
            }
        }
    }
    // The help choice under the help button, over the whole of the shops' way back (a button
    // half under it would take clicks meant for the other half).
    const char* const help = "gui_menu_help_select";
    // clang-format off
    AddTable(l, {Once({{help, kPanelType, 0.805f, 0.052f, 0.19f, 0.16f},
                       {"gui_menu_help_tutorial", kButtonType, 0.05f, 0.06f, 0.9f, 0.26f, help, "Tutorial",
                        {{"MouseClick", "OnTutorialOn"}}},
                       {"gui_menu_help_gmmail", kButtonType, 0.05f, 0.37f, 0.9f, 0.26f, help, "Ask a GM",
                        {{"MouseClick", "OnGMMailOn"}}},
                       {"gui_menu_help_close", kButtonType, 0.05f, 0.68f, 0.9f, 0.26f, help, "Close",
                        {{"MouseClick", "OnMenuHelpClose"}}}})});
    // clang-format on
    // The mail button, at the right end of the first row (also in the waiting room).
    l.Add("gui_menu_button_mail", kPlainWindowType, root, Box(0.905f, rowA, 0.09f, rowH));
    // Beside it the mail's mark: a closed letter, or the new mail's (the place holds no word).
    for (const auto& [name, caption, image] :
         {std::tuple{"gui_menu_mail_normal", "", "set:mailbox_04 image:read_normal"},
          {"gui_menu_mail_new", "", "set:mailbox_04 image:list_icon_message"},
          {"gui_menu_button_maily", "Mail", ""},
          {"gui_menu_button_mailr", "Mail", ""}}) {
        const bool mark = std::string(name).find("button") == std::string::npos;
        l.Add(name, mark ? kImageWindowType : kButtonType, "gui_menu_button_mail",
              mark ? Box(0.04f, 0.1f, 0.28f, 0.8f) : Box(0.37f, 0, 0.63f, 1));
        l.Bind(name, "MouseClick", "OnMouseClickMenu");
        if (*caption != 0) l.s.captions[name] = caption;
        if (*image != 0) l.s.images[name] = image;
        tips(name);
    }
    // The waiting room's commands, in the second row, where the button bar is hidden there.
    l.Add("gui_menu_button_sp", kPlainWindowType, root, Box(0.005f, rowB, 0.66f, rowH));
    const char* const roomCaptions[5] = {"Status", "Clothes", "Skills", "Items", "Accessories"};
    for (int i = 0; i < 5; ++i) {
        button(N("gui_menu_button_sp_%d", i), "gui_menu_button_sp", Box(0.2f * float(i), 0, 0.19f, 1),
               "OnMouseClickMenu", roomCaptions[i]);
        tips(N("gui_menu_button_sp_%d", i));
    }
    // The back button, which the menu moves into the screen that asks for it.
    std::vector<TableEvent> back = {{"MouseClick", "OnMouseClickMenu"}};
    back.insert(back.end(), kTipEvents.begin(), kTipEvents.end());
    const char* const invite = "gui_menu_invite%d";
    const char* const notice = "gui_menu_achive";
    // clang-format off
    AddTable(l, {
        Once({{"gui_menu_button_back_root", kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f},
              {"gui_menu_button_back", kButtonType, 0.0f, 0.0f, 1.0f, 1.0f, "gui_menu_button_back_root",
               "Rooms", back},
              {"gui_menu_button_back_kq", kButtonType, 0.0f, 0.0f, 1.0f, 1.0f, "gui_menu_button_back_root",
               "Rooms",
               back},
              // The invitations: one strip each, the panel sliding in from beyond the left edge.
              {"gui_menu_invite", kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f}}),
        {3, 0, 1, 0.0f, 0.16f, 0.0f, 0.13f,
         {{"gui_menu_invite_strip%d", kPlainWindowType, 0.0f, 0.0f, 1.0f, 0.12f, "gui_menu_invite"},
          {invite, kPanelType, 0.0f, 0.0f, 0.205f, 1.0f, "gui_menu_invite_strip%d", "", {}, "", kFromParent},
          {"gui_playerlist_invite_emblem%d", kImageWindowType, 0.03f, 0.08f, 0.16f, 0.36f, invite, "", {}, "",
           kFromParent},
          {"gui_playerlist_invite_name%d", kLabelType, 0.2f, 0.03f, 0.78f, 0.24f, invite, "", {}, "",
           kFromParent},
          // The map on a line of its own, which its longer names fill; the mode beside the
          // teams below it, so that neither runs into the map's name.
          {"gui_playerlist_invite_ground%d", kLabelType, 0.03f, 0.27f, 0.95f, 0.22f, invite, "", {}, "",
           kFromParent},
          {"gui_playerlist_invite_mode%d", kLabelType, 0.03f, 0.49f, 0.64f, 0.22f, invite, "", {}, "",
           kFromParent},
          {"gui_playerlist_invite_vs%d", kLabelType, 0.67f, 0.49f, 0.31f, 0.22f, invite, "", {}, "",
           kFromParent},
          {"gui_playerlist_invite_enter%d", kButtonType, 0.05f, 0.74f, 0.43f, 0.22f, invite, "Join",
           {{"MouseClick", "OnInviteEnter"}}, "", kFromParent},
          {"gui_playerlist_invite_no%d", kButtonType, 0.52f, 0.74f, 0.43f, 0.22f, invite, "No",
           {{"MouseClick", "OnInviteCancel"}}, "", kFromParent}}},
        // The achievement notice slides down into its place below the second row, right of the
        // room list's chat panel (which stands over the screens at 306 to 630). Its words fit
        // the narrow panel: a longer line was cut at both ends.
        Once({{"gui_menu_achive_place", kPlainWindowType, 0.792f, 0.11f, 0.205f, 0.3f},
              {notice, kPanelType, 0.0f, 0.01f, 1.0f, 0.55f, "gui_menu_achive_place"},
              {"gui_menu_achive_text", kLabelType, 0.02f, 0.05f, 0.96f, 0.4f, notice, "New achievement!"},
              {"gui_menu_achive_open", kButtonType, 0.05f, 0.52f, 0.43f, 0.38f, notice, "Show",
               {{"MouseClick", "AchieveOpen"}}},
              {"gui_menu_achive_cancel", kButtonType, 0.52f, 0.52f, 0.43f, 0.38f, notice, "Later",
               {{"MouseClick", "AchieveCancel"}}}}),
    });
    // clang-format on
    // The covers: transparent, they keep the pointer off the menu while an overlay is open or a
    // panel slides.
    label("gui_menu_button_cover", root, Box(0, 0, 1, 0.1f), nullptr);
    label("gui_menu_anime_cover", root, Box(0, 0, 1, 0.1f), nullptr);
    l.Handlers({"OnMouseClickMenu", "OnMenuChage", "OnInviteEnter", "OnInviteCancel", "TipsEnter",
                "TipsLeave", "TipsMove", "AchieveOpen", "AchieveCancel", "OnTutorialOn", "OnGMMailOn",
                "OnMenuHelpOpen", "OnMenuHelpClose"});
    return l.Finish();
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

// The normal loading screen's panel: the six seats' names and states right of the screen's
// picture (the loading state draws its background and front pictures), the gauge's place below
// them (the window the loading state lays its gauge over, a track the gauge fills), and the two
// notices under the gauge.
ScreenEntry LoadingPanel() {
    ScreenEntry s;
    s.layout = "load_nm";
    s.folder = "loading/common";
    s.windows = {"gui_load_nm", "gui_loading_Normal_list", "gui_loading_Normal_load_text",
                 "gui_loading_loading", "gui_loading_waiting"};
    s.places["gui_loading_Normal_list"] = Box(0.7f, 0.12f, 0.28f, 0.6f);
    s.types["gui_loading_Normal_list"] = kPanelType;
    for (int i = 0; i < 6; ++i) {
        const std::string name = N("gui_loading_Normal_list_name%d", i),
                          mod = N("gui_loading_Normal_list_mod%d", i);
        s.windows.push_back(name);
        s.windows.push_back(mod);
        s.types[name] = kLabelType;
        s.types[mod] = kLabelType;
        s.places[name] = Box(0.04f, 0.03f + 0.16f * float(i), 0.56f, 0.14f);
        s.places[mod] = Box(0.6f, 0.03f + 0.16f * float(i), 0.38f, 0.14f);
    }
    s.types["gui_loading_Normal_load_text"] = kPanelType;
    s.places["gui_loading_Normal_load_text"] = Box(0.1f, 0.865f, 0.8f, 0.035f);
    for (const char* notice : {"gui_loading_loading", "gui_loading_waiting"}) {
        s.types[notice] = kPanelType;
        s.places[notice] = Box(0.38f, 0.915f, 0.24f, 0.06f);
    }
    s.captions["gui_loading_loading"] = "Loading";
    s.captions["gui_loading_waiting"] = "Waiting";
    return s;
}

// ---- The loading screen's pictures ----

using paint::Rgba;

// The background every loading folder holds: a sky over a stand and a striped pitch, in the
// upper three quarters of the picture (what the screen shows of it).
Picture DrawLoadingBackground() {
    Picture p = paint::Blank(256, 256);
    paint::Box(p, 0, 0, 256, 96, {60, 150, 235, 255}, {150, 205, 250, 255}, {0, 0, 0, 0}, 0);
    paint::Box(p, 0, 96, 256, 24, {70, 80, 100, 255}, {40, 50, 70, 255}, {0, 0, 0, 0}, 0);
    for (int band = 0; band < 6; ++band)
        paint::Fill(p, 0, 120 + 12 * band, 256, 12,
                    band % 2 == 0 ? Rgba{50, 150, 70, 255} : Rgba{60, 165, 80, 255});
    paint::Fill(p, 0, 120, 256, 2, paint::kWhite);
    paint::Fill(p, 127, 120, 2, 72, paint::kWhite);
    paint::Ring(p, 128.0f, 160.0f, 22.0f, 20.0f, paint::kWhite);
    return p;
}

// The front picture: a card in the part of the picture the screen shows (56 to 456 across, 93
// to 425 down), with the game's name, a ball and its words.
Picture DrawLoadingFront() {
    Picture p = paint::Blank(512, 512);
    const int x = 56, y = 93, w = 400, h = 332;
    paint::Box(p, x, y, w, h, {25, 70, 45, 235}, {15, 45, 30, 235}, {250, 210, 80, 255}, 4);
    paint::CentredText(p, x + w / 2, y + 70, 10, "ORVO", paint::kWhite);
    paint::CentredText(p, x + w / 2, y + 140, 2, "ONLINE ARCADE FOOTBALL", {250, 210, 80, 255});
    paint::Disc(p, float(x + w / 2), float(y + 230), 42.0f, paint::kWhite);
    for (int k = 0; k < 5; ++k) {
        const float a = 6.2831853f * float(k) / 5.0f - 1.5707963f;
        paint::Disc(p, float(x + w / 2) + 26.0f * std::cos(a), float(y + 230) + 26.0f * std::sin(a), 9.0f,
                    paint::kBlack);
    }
    paint::Disc(p, float(x + w / 2), float(y + 230), 11.0f, paint::kBlack);
    return p;
}

// The gauge's picture: its bar at the top left of a 512-pixel square (the screen takes its
// place in that square's units).
Picture DrawLoadingGauge() {
    Picture p = paint::Blank(512, 512);
    paint::Box(p, 0, 0, 400, 24, {255, 226, 110, 255}, {230, 150, 30, 255}, {120, 70, 10, 255}, 1);
    return p;
}

// The folders the loading state picks its background from: each control type's three, the
// fourteen others and the co-op one.
std::vector<std::string> LoadingFolders() {
    std::vector<std::string> folders = {"cooperate_0"};
    for (int control = 0; control < 2; ++control)
        for (int k = 0; k < 3; ++k) folders.push_back(N("%d_", control) + std::to_string(k));
    for (int k = 0; k < 14; ++k) folders.push_back(std::to_string(k));
    return folders;
}

}  // namespace

std::vector<ScreenEntry> LogonScreenEntries() {
    return {Character(), Menu(), OptionMenuScreen(false), AttributeBox(), LoadingPanel(), ResultScreen()};
}

// The twelve default characters of the creation chooser, girls and boys in turn, each in a look
// of the demo's garments, and their profiles (the character table, Index k + 1 for default
// character k). Some bring two gift items.
void AddCharacterScreenDocuments(std::map<std::string, std::string>& docs) {
    struct Default {
        int sex, hair, upper, lower, pr, accessory[6];
        const char* gift;
        const char* name;
        const char* hobby;
        const char* dream;
        const char* food;
    };
    static const Default kDefaults[12] = {
        {2,
         11000,
         15000,
         21000,
         0,
         {0, 0, 0, 0, 0, 0},
         "7000 8504",
         "Ana",
         "Juggling",
         "A cup final",
         "Mango"},
        {1, 11000, 10000, 20000, 0, {0, 0, 0, 0, 0, 0}, "", "Ben", "Running", "The derby", "Rice"},
        {2, 0, 10000, 21000, 13000, {16000, 0, 0, 0, 0, 0}, "", "Cleo", "Drawing", "A golden boot", "Pears"},
        {1,
         0,
         15000,
         20000,
         13000,
         {0, 0, 18000, 0, 0, 0},
         "7001 8504",
         "Dan",
         "Chess",
         "Keeping a clean sheet",
         "Soup"},
        {2,
         11000,
         10000,
         21000,
         0,
         {0, 17000, 0, 0, 0, 0},
         "",
         "Eve",
         "Singing",
         "Captain of the side",
         "Figs"},
        {1, 11000, 15000, 20000, 0, {0, 0, 19000, 0, 0, 0}, "", "Finn", "Fishing", "A hat trick", "Bread"},
        {2, 0, 15000, 21000, 0, {0, 0, 0, 0, 60000, 0}, "", "Gia", "Dancing", "The world tour", "Olives"},
        {1,
         11000,
         10000,
         20000,
         13000,
         {16000, 0, 0, 0, 0, 0},
         "",
         "Hugo",
         "Cycling",
         "Scoring from halfway",
         "Beans"},
        {2,
         11000,
         15000,
         21000,
         0,
         {0, 22000, 0, 0, 0, 0},
         "",
         "Ida",
         "Kites",
         "Flying past the keeper",
         "Cherries"},
        {1, 0, 10000, 20000, 0, {0, 17000, 0, 0, 60000, 0}, "", "Jon", "Cooking", "A home crowd", "Noodles"},
        {2,
         11000,
         10000,
         21000,
         13000,
         {0, 0, 18000, 0, 0, 0},
         "",
         "Kaya",
         "Reading",
         "The longest pass",
         "Plums"},
        {1,
         11000,
         15000,
         20000,
         0,
         {0, 22000, 19000, 0, 0, 0},
         "",
         "Leo",
         "Climbing",
         "A league title",
         "Apples"},
    };
    static const char* const kAccessories[6] = {"accessory_face", "accessory_body", "accessory_hand",
                                                "accessory_arm",  "accessory_foot", "accessory_back"};
    std::string characters = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DefaultCharacter>\n";
    std::string profiles = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CharInfo>\n";
    for (int k = 0; k < 12; ++k) {
        const Default& d = kDefaults[k];
        characters += "  <Character sex=\"" + std::to_string(d.sex) + "\" hair=\"" + std::to_string(d.hair) +
                      "\" face=\"12000\" upper=\"" + std::to_string(d.upper) + "\" lower=\"" +
                      std::to_string(d.lower) + "\" shoes=\"50000\" pr=\"" + std::to_string(d.pr) + "\"";
        for (int a = 0; a < 6; ++a)
            characters += std::string(" ") + kAccessories[a] + "=\"" + std::to_string(d.accessory[a]) + "\"";
        characters += std::string(" gift=\"") + d.gift + "\"/>\n";
        profiles += "  <Char Index=\"" + std::to_string(k + 1) + "\" Name=\"" + d.name + "\" Sex=\"" +
                    (d.sex == 2 ? "Girl" : "Boy") + "\" Hobby=\"" + d.hobby + "\" Dream=\"" + d.dream +
                    "\" Favorite=\"" + d.food + "\" Discribe=\"" + d.name + " plays " +
                    (k % 3 == 0   ? "up front"
                     : k % 3 == 1 ? "in the middle"
                                  : "at the back") +
                    ".\" Bonus=\"" + std::to_string(k % 3 + 1) + "\"/>\n";
    }
    docs["Resource/xml/DefaultCharacter.xml"] = characters + "</DefaultCharacter>\n";
    docs[std::string(kLanguageFolder) + "/Export/Char.xml"] = profiles + "</CharInfo>\n";
}

// The loading screen's scheme: the gauge's image set over its picture.
void AddLoadingScreenDocuments(std::map<std::string, std::string>& docs) {
    docs["gui/imageset_loading_03.xml"] =
        std::string("<ImageSet Name=\"loading_03\" Imagefile=\"") + kLoadingGaugeFile +
        "\" ResourceGroup=\"GUI\" NativeHorzRes=\"800\" NativeVertRes=\"600\">\n"
        "  <Image Name=\"loading1\" XPos=\"0\" YPos=\"0\" Width=\"400\" Height=\"24\"/>\n</ImageSet>\n";
    docs[std::string(kLanguageFolder) + "/loading/common/GUI_scheme_loading_normal.xml"] =
        "<GUIScheme Name=\"Scheme_gui_loading_normal\">\n"
        "  <ImageSet Name=\"loading_03\" Filename=\"/gui/imageset_loading_03\"/>\n</GUIScheme>\n";
}

bool AddLoadingScreenFiles(FileSet& files, std::string& error) {
    const std::string loading = std::string(kLanguageFolder) + "/loading/";
    const Bytes background = EncodePng(DrawLoadingBackground());
    for (const std::string& folder : LoadingFolders())
        files[loading + folder + "/loading_bg.png"] = background;
    files[loading + "common/loading_front.png"] = EncodePng(DrawLoadingFront());
    files[std::string("Resource/gui/") + kLoadingGaugeFile] = EncodePng(DrawLoadingGauge());
    for (const char* path : {"common/loading_front.png", "0/loading_bg.png"})
        if (files[loading + path].empty()) {
            error = loading + path + ": the PNG encoder failed";
            return false;
        }
    if (!files[std::string("Resource/gui/") + kLoadingGaugeFile].empty()) return true;
    error = std::string(kLoadingGaugeFile) + ": the PNG encoder failed";
    return false;
}

}  // namespace demo
