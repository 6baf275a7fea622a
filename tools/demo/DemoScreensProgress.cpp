// The progression screens of the demo data: quests, replays, skills, the player status and
// attribute training. Each entry lists the windows its screen looks up and binds the events its
// handlers expect, in a readable arrangement of its own.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "demo/DemoLayoutBuilder.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

constexpr char kScrollbarType[] = "Orvo/FacVScrollbarSmallBlue";

std::string Named(const char* format, const char* name) {
    char text[96];
    std::snprintf(text, sizeof text, format, name);
    return text;
}

// The pictures of the bars that show a share (the status screen's level, parts and grades).
constexpr char kBarImage[] = "set:DemoSkin image:ButtonNormal";
constexpr const char* kGradeImages[5] = {"set:DemoSkin image:Selection", "set:DemoSkin image:ButtonHover",
                                         "set:DemoSkin image:ButtonNormal", "set:DemoSkin image:ButtonPushed",
                                         "set:DemoSkin image:ButtonDisabled"};

// ---- Quests ----

// clang-format off
ScreenEntry QuestScreen() {
    // The character panel at the left, where the screen draws the attribute chart (centred 173
    // pixels in and 126 down): its top is left to the chart; the list of quests at the right.
    Layout l("quest");
    const float list = 0.42f;
    const std::vector<TableEvent> category = {{"MouseButtonUp", "MBU_type"},
                                              {"MouseEnter", "TipsEnter"},
                                              {"MouseLeave", "TipsLeave"},
                                              {"MouseMove", "TipsMove"}};
    const char* const row = "gui_questselect%d_bg0";
    AddTable(l, {
        Once({{"gui_button_all", kCheckboxType, list, 0.02f, 0.105f, 0.05f, "", "All", category},
              {"gui_button_heart", kCheckboxType, list + 0.11f, 0.02f, 0.105f, 0.05f, "", "Heart", category},
              {"gui_button_brain", kCheckboxType, list + 0.22f, 0.02f, 0.105f, 0.05f, "", "Brain", category},
              {"gui_button_leg", kCheckboxType, list + 0.33f, 0.02f, 0.105f, 0.05f, "", "Leg", category},
              {"gui_button_foot", kCheckboxType, list + 0.44f, 0.02f, 0.105f, 0.05f, "", "Foot", category}}),
        {4, 0, 1, 0.0f, 0.0f, 0.0f, 0.0f,
         {{"gui_quest_color_bg%d", kPanelType, list, 0.08f, 0.56f, 0.44f},
          {"gui_quest_color_bg%d_bg", kPanelType, 0.0f, 0.0f, 1.0f, 0.05f, "gui_quest_color_bg%d"}}},
        // The quests' rows: each row's button, transparent, over its texts and marks.
        {6, 0, 1, list, 0.1f, 0.0f, 0.07f,
         {{row, kPanelType, 0.0f, 0.0f, 0.54f, 0.065f},
          {"gui_questselect%d_bg1", kImageWindowType, 0.002f, 0.0f, 0.54f, 0.065f},
          {"gui_questselect%d_bg2", kImageWindowType, 0.004f, 0.0f, 0.54f, 0.065f},
          {"gui_quest_new%d", kImageWindowType, 0.01f, 0.01f, 0.03f, 0.04f},
          {"gui_quest_name%d", kLabelType, 0.05f, 0.01f, 0.17f, 0.045f},
          {"gui_difficulty%d", kImageWindowType, 0.225f, 0.01f, 0.03f, 0.04f},
          {"gui_reward%d", kLabelType, 0.26f, 0.01f, 0.11f, 0.045f},
          {"gui_cost%d_icon", kImageWindowType, 0.375f, 0.01f, 0.03f, 0.04f},
          {"gui_cost%d_price", kLabelType, 0.407f, 0.01f, 0.055f, 0.045f},
          // The wins: room for a count of five digits and more.
          {"gui_playtimes%d", kLabelType, 0.465f, 0.01f, 0.075f, 0.045f},
          {"gui_questselect%d_btn", kLabelType, 0.0f, 0.0f, 0.54f, 0.065f, "", "",
           {{"MouseClick", "MC_btn"}, {"MouseDoubleClick", "MDC_btn"}}}}},
        Once({{"gui_quest_bar", kScrollbarType, list + 0.55f, 0.1f, 0.02f, 0.42f, "", "",
               {{"ScrollPosChanged", "SPC_bar"}}},
              {"gui_description", kMultiLineTextType, list, 0.54f, 0.56f, 0.3f},
              {"gui_button_start", kButtonType, list + 0.38f, 0.86f, 0.18f, 0.07f, "", "Start",
               {{"MouseClick", "MC_start"}}},
              // The character panel in its two variants.
              {"gui_quest_bg", kPanelType, 0.02f, 0.02f, 0.38f, 0.9f},
              {"gui_quest_kq", kPanelType, 0.02f, 0.02f, 0.38f, 0.9f},
              {"gui_quest_kq_attribute_bg", kPanelType, 0.0f, 0.6f, 1.0f, 0.3f, "gui_quest_kq"}}),
    });
    const char* const attributes[] = {"heart", "brain", "leg", "foot"};
    const char* const words[] = {"Heart", "Brain", "Leg", "Foot"};
    for (int v = 0; v < 2; ++v) {
        const std::string panel = v == 0 ? "gui_quest_bg" : "gui_quest_kq";
        const std::string prefix = v == 0 ? "gui_" : "gui_quest_kq_";
        const std::string bars = v == 0 ? "gui_quest_" : "gui_quest_kq_";
        for (int a = 0; a < 4; ++a) {
            const float y = 0.3f + 0.1f * float(a);
            const std::string window = N(v == 0 ? "gui_quest_0%d" : "gui_quest_kq_0%d", a + 1);
            // The attribute's name, its level, the experience toward the next level and that level.
            l.Add(window, kPlainWindowType, panel, Box(0.05f, y, 0.9f, 0.09f));
            l.Add(window + "_word", kLabelType, window, Box(0, 0, 0.3f, 0.5f));
            l.Caption(window + "_word", words[a]);
            l.Add(Named((prefix + "%s_lv1").c_str(), attributes[a]), kLabelType, window,
                  Box(0.3f, 0, 0.12f, 0.5f));
            l.Add(Named((prefix + "%s_lv2").c_str(), attributes[a]), kLabelType, window,
                  Box(0.8f, 0, 0.15f, 0.5f));
            l.Add(Named((prefix + "%s_9999").c_str(), attributes[a]), kLabelType, window,
                  Box(0.42f, 0, 0.36f, 0.5f));
            l.Add(Named((bars + "%s_lv_max").c_str(), attributes[a]), kPanelType, window,
                  Box(0.8f, 0.5f, 0.15f, 0.5f));
            l.Add(Named((bars + "%s_lv_bar").c_str(), attributes[a]), kPanelType, window,
                  Box(0, 0.55f, 0.7f, 0.3f));
        }
    }
    const char* const bg = "gui_quest_bg";
    AddTable(l, {Once({
        {"gui_quest_star", kLabelType, 0.05f, 0.9f, 0.6f, 0.06f, bg},
        // The quests left free of charge and the double rewards left, each after its words.
        {"gui_quest_freequest_word", kLabelType, 0.03f, 0.72f, 0.32f, 0.06f, bg, "Free quests"},
        {"gui_quest_freequest", kLabelType, 0.35f, 0.72f, 0.1f, 0.06f, bg},
        {"gui_quest_doublerewards_word", kLabelType, 0.47f, 0.72f, 0.38f, 0.06f, bg, "2x rewards"},
        {"gui_quest_doublerewards", kLabelType, 0.85f, 0.72f, 0.1f, 0.06f, bg},
        {"gui_quest_doublereward", kPanelType, 0.5f, 0.79f, 0.1f, 0.05f, bg},
        // The confirmation panel.
        {"gui_quest_msg", kPanelType, 0.25f, 0.3f, 0.5f, 0.3f},
        {"gui_quest_message_text", kMultiLineTextType, 0.05f, 0.05f, 0.9f, 0.6f, "gui_quest_msg"}})});
    AddHandlerButtons(l, {{"Change", bg, 0.7f, 0.9f, 0.25f, 0.06f, "Change"},
                          {"MC_KQBGOpen", "gui_quest_kq", 0.05f, 0.5f, 0.4f, 0.06f, "Attributes"},
                          {"MC_KQBGClose", "gui_quest_kq_attribute_bg", 0.05f, 0.05f, 0.4f, 0.2f, "Close"},
                          {"MC_msg_yes", "gui_quest_msg", 0.1f, 0.75f, 0.35f, 0.2f, "Yes"},
                          {"MC_msg_no", "gui_quest_msg", 0.55f, 0.75f, 0.35f, 0.2f, "No"},
                          {"MBU_close", "gui_quest", list + 0.38f, 0.94f, 0.18f, 0.05f, "Close"}});
    l.s.handlers = {"MBU_close", "MBU_type", "MC_btn", "MDC_btn", "Change", "MC_start", "SPC_bar",
                    "MC_msg_yes",
                    "MC_msg_no", "MC_KQBGClose", "MC_KQBGOpen", "TipsEnter", "TipsLeave", "TipsMove"};
    return l.s;
}
// clang-format on

// ---- Replays ----

// One row of a tab's list: its buttons, texts and pictures.
void ReplayRow(Layout& l, bool official, int r) {
    const std::string row = N(official ? "gui_replay_official_%d" : "gui_replay_player_%d", r);
    const std::string list = official ? "gui_replay_official" : "gui_replay_player";
    const float y = 0.1f + 0.145f * float(r % 6);
    l.Add(row, kPlainWindowType, list, Box(0.01f, y, 0.98f, 0.135f));
    l.Add(row + "_bg_l", kPanelType, row, Box(0, 0, 0.5f, 1));
    l.Add(row + "_bg_r", kPanelType, row, Box(0.5f, 0, 0.5f, 1));
    // The map's picture (an image window: a panel draws its own look, never a picture given it).
    l.Add(row + "_pic", kImageWindowType, row, Box(0.02f, 0.1f, 0.1f, 0.8f));
    l.Add(row + "_name", kPanelType, row, Box(0.13f, 0.05f, 0.35f, 0.45f));
    if (official) {
        l.Add(row + "_l_league", kLabelType, row, Box(0.13f, 0.5f, 0.17f, 0.45f));
        l.Add(row + "_r_league", kLabelType, row, Box(0.31f, 0.5f, 0.17f, 0.45f));
        for (int n = 1; n <= 3; ++n) {
            l.Add(row + "_l_player" + char('0' + n), kLabelType, row,
                  Box(0.5f + 0.1f * float(n - 1), 0.05f, 0.1f, 0.45f));
            l.Add(row + "_r_player" + char('0' + n), kLabelType, row,
                  Box(0.5f + 0.1f * float(n - 1), 0.5f, 0.1f, 0.45f));
        }
    } else {
        l.Add(row + "_time", kLabelType, row, Box(0.13f, 0.5f, 0.35f, 0.45f));
        l.Add(row + "_maker", kLabelType, row, Box(0.5f, 0.05f, 0.15f, 0.45f));
        l.Add(row + "_mode", kLabelType, row, Box(0.66f, 0.05f, 0.18f, 0.45f));
        l.Add(row + "_ground", kLabelType, row, Box(0.5f, 0.5f, 0.34f, 0.45f));
    }
    // The row's selection lies over its texts, so that a click anywhere on them selects it; it
    // draws nothing of its own (the row's halves show its state), its ends mark the row chosen.
    const std::string select = row + "_select";
    l.Add(select, kLabelType, row, Box(0, 0, 0.85f, 1));
    l.Add(select + "_l", kPanelType, select, Box(0, 0, 0.02f, 1));
    l.Add(select + "_r", kPanelType, select, Box(0.98f, 0, 0.02f, 1));
    for (const auto& [event, handler] : {std::pair{"MouseClick", "MovieSelect"},
                                         {"MouseEnter", "SelectEnter"},
                                         {"MouseLeave", "SelectLeave"},
                                         {"MouseDoubleClick", "MDC_Select"}})
        l.Bind(select, event, handler);
    l.Add(row + "_info", kButtonType, row, Box(0.87f, 0.2f, 0.12f, 0.6f));
    l.Caption(row + "_info", "Info");
    l.Bind(row + "_info", "MouseClick", official ? "OfficialInfoOpen" : "InfoOpen");
}

// The information panel of a tab. The screen moves it by a row's parity: at its place for an
// even row, 348 pixels to the left for an odd one. So the panel is a plain window of the list's
// width whose look and windows stand in its right half: moved, they stand over the left half,
// and both places lie in the game window.
void ReplayInfoPanel(Layout& l, bool official) {
    const std::string panel = official ? "gui_replay_official_info" : "gui_replay_player_info";
    // A place in the panel's right half, from one in the look's own box.
    const auto in = [](float x, float y, float w, float h) { return Box(0.5f + 0.48f * x, y, 0.48f * w, h); };
    l.Add(panel, kPlainWindowType, official ? "gui_replay_official" : "gui_replay_player", Box(0, 0, 1, 1));
    l.Add(panel + "_look", kPanelType, panel, in(0, 0, 1, 1));
    l.Add(panel + "_name", kLabelType, panel, in(0.05f, 0.02f, 0.9f, 0.07f));
    l.Add(panel + "_time", kLabelType, panel, in(0.05f, 0.1f, 0.9f, 0.07f));
    if (official) {
        const char* const fields[] = {"_league", "_homeplayers", "_awayplayers", "_ground", "_mode"};
        for (int i = 0; i < 5; ++i)
            l.Add(panel + fields[i], kLabelType, panel, in(0.05f, 0.18f + 0.07f * float(i), 0.9f, 0.07f));
    } else {
        for (int i = 0; i < 4; ++i) {
            l.Add(N("gui_replay_player_info_l_text%d", i), kLabelType, panel,
                  in(0.05f, 0.18f + 0.07f * float(i), 0.43f, 0.07f));
            l.Add(N("gui_replay_player_info_r_text%d", i), kLabelType, panel,
                  in(0.52f, 0.18f + 0.07f * float(i), 0.43f, 0.07f));
        }
    }
    l.Add(panel + "_text", kMultiLineTextType, panel, in(0.05f, 0.55f, 0.9f, 0.3f));
    for (int r = 0; r < 6; ++r)
        l.Add(panel + "_arrow_" + char('0' + r), kPanelType, panel,
              in(0, 0.1f + 0.14f * float(r), 0.03f, 0.05f));
    if (official) {
        l.HandlerButton("OfficialInfoClose", panel, in(0.7f, 0.88f, 0.25f, 0.1f), "Close");
        return;
    }
    l.HandlerButton("InfoEdit", panel, in(0.05f, 0.88f, 0.25f, 0.1f), "Edit");
    l.HandlerButton("InfoDelete", panel, in(0.375f, 0.88f, 0.25f, 0.1f), "Delete");
    l.HandlerButton("InfoClose", panel, in(0.7f, 0.88f, 0.25f, 0.1f), "Close");
}

// clang-format off
ScreenEntry ReplayScreen() {
    Layout l("replay");
    AddTable(l, {Once({
        {"gui_replay_label_big0", kPanelType, 0.02f, 0.01f, 0.2f, 0.06f},
        {"gui_replay_label_big1", kPanelType, 0.23f, 0.01f, 0.2f, 0.06f},
        {"gui_replay_label_mymovie", kButtonType, 0.02f, 0.02f, 0.2f, 0.05f, "", "My replays",
         {{"MouseClick", "TypeChange"}}},
        {"gui_replay_label_officialmovie", kButtonType, 0.23f, 0.02f, 0.2f, 0.05f, "", "Official",
         {{"MouseClick", "TypeChange"}}},
        {"gui_replay_my_bg", kPanelType, 0.02f, 0.08f, 0.96f, 0.8f},
        {"gui_replay_official_bg", kPanelType, 0.02f, 0.08f, 0.96f, 0.8f}})});
    // The sort headers: a column's word, and the same with the order it sorts in.
    const char* const columns[3] = {"date", "number", "mode"};
    const char* const captions[3] = {"Date", "Players", "Mode"};
    for (int c = 0; c < 3; ++c)
        for (const auto& [arrow, mark] : {std::pair{"", ""}, {"_down", " v"}, {"_up", " ^"}}) {
            const std::string header = std::string("gui_replay_") + columns[c] + arrow;
            l.CaptionedButton(header, "gui_replay", Box(0.45f + 0.12f * float(c), 0.02f, 0.11f, 0.05f),
                              std::string(captions[c]) + mark, "PageSort");
        }
    l.Add("gui_replay_player", kPlainWindowType, "", Box(0.02f, 0.08f, 0.96f, 0.8f));
    l.Add("gui_replay_official", kPlainWindowType, "", Box(0.02f, 0.08f, 0.96f, 0.8f));
    for (int r = 0; r < 6; ++r) {
        ReplayRow(l, false, r);
        ReplayRow(l, true, r);
    }
    ReplayInfoPanel(l, false);
    ReplayInfoPanel(l, true);
    // A plain window, which rises on a click, so that its boxes take the keys (under an image
    // panel, which does not, they never would); its look behind them.
    const char* const edit = "gui_replay_player_edit";
    AddTable(l, {Once({
        {edit, kPlainWindowType, 0.2f, 0.15f, 0.6f, 0.6f, "gui_replay_player"},
        {"gui_replay_player_edit_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, edit},
        {"gui_replay_player_edit_name", kEditboxType, 0.05f, 0.05f, 0.9f, 0.1f, edit, "", kEditEvents},
        {"gui_replay_player_edit_text", kMultiLineFieldType, 0.05f, 0.2f, 0.9f, 0.6f, edit, "", kEditEvents},
        {"gui_replay_pageup", kButtonType, 0.3f, 0.9f, 0.08f, 0.05f, "", "<", {{"MouseClick", "PageUP"}}},
        {"gui_replay_page_text", kLabelType, 0.39f, 0.9f, 0.1f, 0.05f},
        {"gui_replay_pagedown", kButtonType, 0.5f, 0.9f, 0.08f, 0.05f, "", ">", {{"MouseClick", "PageDown"}}},
        {"gui_replay_play", kButtonType, 0.65f, 0.9f, 0.15f, 0.06f, "", "Play",
         {{"MouseClick", "Replay"}}}})});
    AddHandlerButtons(l, {{"EditConfirm", edit, 0.1f, 0.85f, 0.35f, 0.12f, "Save"},
                          {"EditCancel", edit, 0.55f, 0.85f, 0.35f, 0.12f, "Cancel"},
                          {"Close", "gui_replay", 0.82f, 0.9f, 0.15f, 0.06f, "Close"}});
    l.s.handlers = {"TypeChange",  "PageSort",    "PageUP",      "PageDown",         "Replay",
                    "Close",       "InfoOpen",    "InfoEdit",    "InfoDelete",       "InfoClose",
                    "OfficialInfoOpen", "OfficialInfoClose", "MovieSelect", "SelectEnter", "SelectLeave",
                    "EditConfirm", "EditCancel",  "IMEOn",       "IMEOff",           "MDC_Select"};
    return l.s;
}
// clang-format on

// ---- Skills ----

// clang-format off
ScreenEntry SkillScreen() {
    // The tabs, the slots, the bag's grid and the move's words at the left; the move's name and
    // its demonstration at the right, under the character, who stands at the right of the
    // screen (the item screens' scene) in front of no panel. An icon cell is a check box with
    // its picture (a window that draws the move's icon), bound to the icon handlers.
    const std::vector<TableEvent> icon = {{"MouseClick", "OnMouseClickIcon"},
                                          {"MouseEnter", "OnMouseEnterIcon"},
                                          {"MouseLeave", "OnMouseLeaveIcon"},
                                          {"MouseMove", "OnMouseMoveIcon"}};
    const ScreenTable table = {
        "skill",
        {
            Once({{"skill_tap_button01", kButtonType, 0.02f, 0.03f, 0.2f, 0.05f, "", "Special actions",
                   {{"MouseClick", "OnMouseClickTab"}}},
                  {"skill_tap_button02", kButtonType, 0.24f, 0.03f, 0.2f, 0.05f, "", "Ultra action",
                   {{"MouseClick", "OnMouseClickTab"}}},
                  {"skill_label_behind01", kPanelType, 0.02f, 0.09f, 0.44f, 0.12f},
                  {"skill_label_behind02", kPanelType, 0.02f, 0.09f, 0.44f, 0.12f},
                  // The slots' pictures over the backgrounds, and the keys that use the special
                  // actions.
                  {"gui_skill_say0", kImageWindowType, 0.02f, 0.09f, 0.44f, 0.12f},
                  {"gui_skill_say1", kImageWindowType, 0.02f, 0.09f, 0.44f, 0.12f},
                  {"skill_z", kLabelType, 0.04f, 0.21f, 0.03f, 0.04f, "", "Z"},
                  {"skill_say_sa0", kCheckboxType, 0.04f, 0.1f, 0.1f, 0.1f, "", "", icon},
                  {"skill_say_sa0_label", kImageWindowType, 0.05f, 0.05f, 0.9f, 0.9f, "skill_say_sa0"},
                  {"skill_x", kLabelType, 0.18f, 0.21f, 0.03f, 0.04f, "", "X"},
                  {"skill_say_sa1", kCheckboxType, 0.18f, 0.1f, 0.1f, 0.1f, "", "", icon},
                  {"skill_say_sa1_label", kImageWindowType, 0.05f, 0.05f, 0.9f, 0.9f, "skill_say_sa1"},
                  {"skill_c", kLabelType, 0.32f, 0.21f, 0.03f, 0.04f, "", "C"},
                  {"skill_say_sa2", kCheckboxType, 0.32f, 0.1f, 0.1f, 0.1f, "", "", icon},
                  {"skill_say_sa2_label", kImageWindowType, 0.05f, 0.05f, 0.9f, 0.9f, "skill_say_sa2"},
                  {"skill_say_ua0", kCheckboxType, 0.04f, 0.1f, 0.1f, 0.1f, "", "", icon},
                  {"skill_say_ua0_label", kImageWindowType, 0.05f, 0.05f, 0.9f, 0.9f, "skill_say_ua0"},
                  {"skill_gray_temp", kPlainWindowType, 0.02f, 0.27f, 0.4f, 0.36f}}),
            {12, 0, 4, 0.03f, 0.28f, 0.1f, 0.12f,
             {{"skill_select%d", kCheckboxType, 0.0f, 0.0f, 0.09f, 0.11f, "", "", icon},
              {"skill_select%d_label", kImageWindowType, 0.05f, 0.05f, 0.9f, 0.9f, "skill_select%d", "", {},
               "",
               kFromParent}}},
            Once({{"skill_big_blue_scrollbar", kScrollbarType, 0.43f, 0.27f, 0.03f, 0.36f, "", "",
                   {{"ScrollPosChanged", "OnBigBlueScrollbarPosChanged"}}},
                  {"skill_equip", kButtonType, 0.02f, 0.66f, 0.14f, 0.06f, "", "Equip",
                   {{"MouseClick", "OnMouseClickEquip"}}},
                  {"skill_remove", kButtonType, 0.18f, 0.66f, 0.14f, 0.06f, "", "Remove",
                   {{"MouseClick", "OnMouseClickRemove"}}},
                  {"skill_info_text", kMultiLineTextType, 0.02f, 0.74f, 0.46f, 0.14f},
                  {"skill_fury", kPanelType, 0.02f, 0.9f, 0.1f, 0.05f},
                  {"skill_fury_text", kLabelType, 0.13f, 0.9f, 0.3f, 0.05f, "skill_fury"},
                  {"skill_name_text_shadow", kPlainWindowType, 0.521f, 0.47f, 0.44f, 0.05f},
                  {"skill_name_text", kLabelType, 0.52f, 0.47f, 0.44f, 0.05f},
                  {"skill_showarea", kPlainWindowType, 0.52f, 0.53f, 0.44f, 0.33f},
                  {"skill_skill_bg0", kPanelType, 0.52f, 0.53f, 0.44f, 0.33f},
                  {"skill_skill_bg1", kPanelType, 0.52f, 0.53f, 0.44f, 0.33f},
                  {"skill_done", kButtonType, 0.8f, 0.9f, 0.16f, 0.06f, "", "Done",
                   {{"MouseClick", "OnMouseClickDone"}}}}),
        },
        {},
        {},
        {"OnMouseClickDone", "OnMouseClickTab", "OnMouseClickIcon", "OnMouseEnterIcon", "OnMouseLeaveIcon",
         "OnMouseMoveIcon", "OnMouseClickRemove", "OnMouseClickEquip", "OnBigBlueScrollbarPosChanged"}};
    return FromTable(table);
}
// clang-format on

// ---- Attribute training ----

ScreenEntry TrainingScreen() {
    Layout l("tc");
    auto label = [&l](const std::string& name, const std::string& place, const std::string& parent,
                      const char* caption = nullptr) {
        l.Add(name, kLabelType, parent, place);
        if (caption != nullptr) l.Caption(name, caption);
    };
    // The four groups under the chosen one's panel, the right of the screen left to the
    // character: each a choice with its level, next level and cost, a click anywhere on its row
    // choosing it.
    const char* const groupsPanel = "tc_groups";
    const std::vector<TableEvent> choose = {{"MouseClick", "OnMouseClickAttribute"},
                                            {"MouseEnter", "OnMouseEnterAttribute"},
                                            {"MouseLeave", "OnMouseLeaveAttribute"}};
    // clang-format off
    AddTable(l, {Once({
        {groupsPanel, kPanelType, 16.0f, 330.0f, 420.0f, 210.0f, "", "", {}, "", kUnderMenu},
        {"tc_groups_level_word", kLabelType, 0.4f, 0.02f, 0.18f, 0.1f, groupsPanel, "Level"},
        {"tc_groups_next_word", kLabelType, 0.58f, 0.02f, 0.18f, 0.1f, groupsPanel, "Next"},
        {"tc_groups_cost_word", kLabelType, 0.76f, 0.02f, 0.2f, 0.1f, groupsPanel, "Stars"}})});
    const char* const groups[4] = {"Heart", "Brain", "Leg", "Foot"};
    for (int g = 0; g < 4; ++g)
        AddTable(l, {{1, g, 1, 0.0f, 0.14f + 0.21f * float(g), 0.0f, 0.0f,
                      {{"tc_attrgroup%d_checkbox", kCheckboxType, 0.03f, 0.0f, 0.36f, 0.14f, groupsPanel,
                        groups[g],
                        choose},
                       {"tc_attrgroup%d_0_text", kLabelType, 0.4f, 0.0f, 0.18f, 0.14f, groupsPanel, "",
                        choose},
                       {"tc_attrgroup%d_1_text", kLabelType, 0.58f, 0.0f, 0.18f, 0.14f, groupsPanel, "",
                        choose},
                       {"tc_attrgroup%d_2_text", kLabelType, 0.76f, 0.0f, 0.18f, 0.14f, groupsPanel, "",
                        choose},
                       {"tc_attrgroup%d_max", kLabelType, 0.58f, 0.0f, 0.38f, 0.14f, groupsPanel,
                        "at the top", choose},
                       {"tc_attrgroup%d_icon", kImageWindowType, 0.94f, 0.03f, 0.05f, 0.08f, groupsPanel, "",
                        choose}}}});
    // clang-format on
    l.CaptionedButton("tc_levelup", "", UnderMenu(450, 510, 150, 30), "Level up", "OnMouseClickLevelup");
    // The chosen group at the left: its titles, then its level and cost and what its two
    // attributes give now and at the next level.
    const std::string detail = "tc_detail";
    l.Add(detail, kPanelType, "", UnderMenu(16, 70, 300, 250));
    const char* const titles[2] = {"1st attribute", "2nd attribute"};
    for (int g = 0; g < 4; ++g) {
        label(N("tc_attrgroup%d_grouptitle", g), Box(0.04f, 0.02f, 0.92f, 0.11f), detail, groups[g]);
        for (int a = 0; a < 2; ++a)
            label(N((std::string("tc_attrgroup%d_attrtitle") + char('0' + a)).c_str(), g),
                  Box(0.04f, 0.55f + 0.22f * float(a), 0.42f, 0.1f), detail, titles[a]);
    }
    const struct {
        const char* word;
        float x, y;
    } detailTexts[7] = {{"Level", 0.04f, 0.17f}, {"Next", 0.04f, 0.28f}, {"Stars", 0.04f, 0.39f},
                        {"now", 0.46f, 0.55f},   {"next", 0.71f, 0.55f}, {"now", 0.46f, 0.77f},
                        {"next", 0.71f, 0.77f}};
    for (int i = 0; i < 7; ++i) {
        const std::string text = N("tc_lv_%d_text", i);
        const auto& d = detailTexts[i];
        if (i < 3) {
            label(text + "_word", Box(d.x, d.y, 0.4f, 0.1f), detail, d.word);
            label(text, Box(0.46f, d.y, 0.5f, 0.1f), detail);
        } else {
            label(text + "_word", Box(d.x, d.y, 0.25f, 0.1f), detail, d.word);
            label(text, Box(d.x, d.y + 0.1f, 0.25f, 0.1f), detail);
        }
    }
    // clang-format off
    AddTable(l, {Once({
        {"tc_attrgroup_icon", kImageWindowType, 0.88f, 0.02f, 0.08f, 0.11f, "tc_detail"},
        {"tc_attrgroup_max", kLabelType, 0.46f, 0.28f, 0.5f, 0.21f, "tc_detail", "at the top"},
        // The question.
        {"tc_msg", kPanelType, 200.0f, 240.0f, 400.0f, 160.0f, "", "", {}, "", kUnderMenu},
        {"tc_message_text", kMultiLineTextType, 0.05f, 0.06f, 0.9f, 0.54f, "tc_msg"},
        {"tc_message_ok", kButtonType, 0.04f, 0.7f, 0.2f, 0.22f, "tc_msg", "OK",
         {{"MouseClick", "OnMouseClickMsgBoxOK"}}},
        {"tc_message_yes", kButtonType, 0.28f, 0.7f, 0.2f, 0.22f, "tc_msg", "Yes",
         {{"MouseClick", "OnMouseClickMsgBoxYes"}}},
        {"tc_message_no", kButtonType, 0.52f, 0.7f, 0.2f, 0.22f, "tc_msg", "No",
         {{"MouseClick", "OnMouseClickMsgBoxNo"}}},
        {"tc_message_cancel", kButtonType, 0.76f, 0.7f, 0.2f, 0.22f, "tc_msg", "Cancel",
         {{"MouseClick", "OnMouseClickMsgBoxCancel"}}}})});
    // clang-format on
    l.HandlerButton("OnMouseClickDone", "gui_tc", UnderMenu(640, 548, 140, 28), "Done");
    l.s.handlers = {"OnMouseClickDone",      "OnMouseClickAttribute", "OnMouseEnterAttribute",
                    "OnMouseLeaveAttribute", "OnMouseClickLevelup",   "OnMouseClickMsgBoxYes",
                    "OnMouseClickMsgBoxNo",  "OnMouseClickMsgBoxOK",  "OnMouseClickMsgBoxCancel"};
    return l.s;
}

// ---- Player status ----

// The status: the character's card at the left (name, birthday, club, manner, games, level with
// its emblems and bar, the emblems worn), the charts in the middle with the star's name and its
// change below them, the view of the body parts or of the statistics at the right (one at a
// time), the self comment across the bottom with the quests and the close button. Windows the
// screen sizes itself (the level bar, the grade bars and their labels) hang in the root, whose
// units are the screen's.
ScreenEntry StatusScreen() {
    Layout l("status");
    const std::string root = "gui_status";
    const std::string unshownName = root + kUnshownSuffix;
    const char* const unshown = unshownName.c_str();
    auto label = [&l](const std::string& name, const std::string& place, const std::string& parent,
                      const char* caption = nullptr) {
        l.Add(name, kLabelType, parent, place);
        if (caption != nullptr) l.Caption(name, caption);
    };
    // The card.
    const char* const card = "gui_status_card";
    // clang-format off
    AddTable(l, {Once({
        {unshown, kPlainWindowType, 0.0f, 0.0f, 0.0f, 0.0f},
        {card, kPanelType, 16.0f, 70.0f, 290.0f, 300.0f, "", "", {}, "", kUnderMenu},
        {"gui_name_player_name", kLabelType, 0.04f, 0.02f, 0.92f, 0.09f, card},
        {"gui_name_player_name_shadow", kLabelType, 0.0f, 0.0f, 1.0f, 1.0f, unshown}})});
    // clang-format on
    const char* const rows[][2] = {{"gui_birthday", "Birthday"},
                                   {"gui_status_club_name", "Club"},
                                   {"gui_total_games", "Games"},
                                   {"gui_disconnect", "Left early"},
                                   {"gui_manner", "Manner"}};
    for (int i = 0; i < 5; ++i) {
        const float y = 0.13f + 0.085f * float(i);
        label(std::string(rows[i][0]) + "_word", Box(0.04f, y, 0.4f, 0.08f), card, rows[i][1]);
        if (i == 4)
            l.Add(rows[i][0], kImageWindowType, card, Box(0.46f, y, 0.08f, 0.08f));
        else
            label(rows[i][0], Box(0.46f, y, 0.5f, 0.08f), card);
    }
    // clang-format off
    AddTable(l, {
        Once({{"gui_status_level_word", kLabelType, 0.04f, 0.56f, 0.4f, 0.08f, card, "Level"},
              {"gui_status_emblum_present", kImageWindowType, 0.04f, 0.66f, 0.1f, 0.09f, card},
              {"gui_level_now", kLabelType, 0.15f, 0.66f, 0.3f, 0.09f, card},
              {"gui_status_emblum_next", kImageWindowType, 0.56f, 0.66f, 0.1f, 0.09f, card},
              {"gui_level_next", kLabelType, 0.67f, 0.66f, 0.3f, 0.09f, card},
              {"gui_name_emblem_name", kLabelType, 0.46f, 0.56f, 0.5f, 0.08f, card},
              {"gui_status_emblum_word", kLabelType, 0.04f, 0.86f, 0.3f, 0.1f, card, "Emblems"}}),
        {4, 0, 4, 0.36f, 0.85f, 0.15f, 0.0f,
         {{"gui_status_emblum%d", kImageWindowType, 0.0f, 0.0f, 0.12f, 0.12f, card}}},
        Once({{"gui_status_emblum2_1", kImageWindowType, 0.0f, 0.0f, 1.0f, 1.0f, "gui_status_emblum2"},
              // The level's bar (the screen sizes it) over its track, below the level: pictures,
              // no buttons, since a click on them does nothing.
              {"gui_status_bar_track", kImageWindowType, 28.0f, 300.0f, 134.0f, 8.0f, "", "", {}, "",
               kUnderMenu},
              {"gui_status_bar", kImageWindowType, 28.0f, 300.0f, 134.0f, 8.0f, "", "", {}, kBarImage,
               kUnderMenu},
              // The charts stand at the middle; the star's name and its change below them.
              {"gui_change", kLabelType, 320.0f, 204.0f, 112.0f, 20.0f, "", "", {}, "", kUnderMenu},
              {"gui_button_change", kButtonType, 330.0f, 228.0f, 92.0f, 24.0f, "", "Change",
               {{"MouseClick", "Change"}}, "", kUnderMenu},
              // The two views, one at a time, with the button to the other.
              {"gui_button_mode_simple", kButtonType, 600.0f, 70.0f, 184.0f, 24.0f, "", "Show the body parts",
               {{"MouseClick", "ModeChange"}}, "", kUnderMenu},
              {"gui_button_mode_complex", kButtonType, 600.0f, 70.0f, 184.0f, 24.0f, "",
               "Show the statistics",
               {{"MouseClick", "ModeChange"}}, "", kUnderMenu}}),
    });
    // clang-format on
    // The body parts: under the columns' words, each part's training level, the next and its
    // points, then its two attributes, each with its level and the bonus with the value it gives.
    const std::string normal = "gui_status_normal";
    l.Add(normal, kPanelType, "", UnderMenu(440, 100, 350, 300));
    label("gui_status_normal_level_word", Box(0.36f, 0.01f, 0.24f, 0.065f), normal, "Level");
    label("gui_status_normal_bonus_word", Box(0.6f, 0.01f, 0.38f, 0.065f), normal, "Points / bonus");
    const char* const parts[4] = {"heart", "brain", "leg", "foot"};
    const char* const partWords[4] = {"Heart", "Brain", "Leg", "Foot"};
    const char* const attributeWords[4][2] = {{"Kick power", "Fury"},
                                              {"Star points", "Precision"},
                                              {"Running", "Dribbling"},
                                              {"Keeping", "Balance"}};
    for (int p = 0; p < 4; ++p) {
        const float y = 0.085f + 0.228f * float(p), h = 0.065f;
        const std::string part = parts[p];
        label("gui_" + part + "_word", Box(0.03f, y, 0.33f, h), normal, partWords[p]);
        label(Named("gui_%s_lv_l", parts[p]), Box(0.36f, y, 0.08f, h), normal);
        label("gui_" + part + "_lv_to", Box(0.44f, y, 0.06f, h), normal, ">");
        label(Named("gui_%s_lv_s", parts[p]), Box(0.5f, y, 0.08f, h), normal);
        label(Named("gui_%s_lv_number", parts[p]), Box(0.6f, y, 0.2f, h), normal);
        label("max_" + std::to_string(p + 1), Box(0.6f, y, 0.2f, h), normal, "MAX");
        l.Add(Named("gui_%s_lv_bar", parts[p]), kImageWindowType, normal,
              Box(0.81f, y + 0.025f, 0.2575f, 0.013333334f));
        l.s.images[Named("gui_%s_lv_bar", parts[p])] = kBarImage;
        const char* const rewards[2][2] = {{"gui_%s_reward_lv_former", "gui_%s_reward_lv_later"},
                                           {"gui_%s_reward_lv_former_lower", "gui_%s_reward_lv_later_lower"}};
        for (int a = 0; a < 2; ++a) {
            const float ay = y + 0.07f * float(a + 1);
            label(Named("gui_%s_attribute_word", parts[p]) + char('0' + a), Box(0.07f, ay, 0.29f, h), normal,
                  attributeWords[p][a]);
            label(Named(rewards[a][0], parts[p]), Box(0.36f, ay, 0.22f, h), normal);
            label(Named(rewards[a][1], parts[p]), Box(0.6f, ay, 0.38f, h), normal);
        }
    }
    // The statistics: a row each, the games' results, the awards, then the grades.
    const std::string advance = "gui_status_advance";
    l.Add(advance, kPanelType, "", UnderMenu(440, 100, 350, 300));
    const char* const stats[][2] = {{"win", "Wins"},
                                    {"lose", "Losses"},
                                    {"draw", "Draws"},
                                    {"goals", "Goals"},
                                    {"assists", "Assists"},
                                    {"best_attack", "Best attack"},
                                    {"best_assist", "Best assist"},
                                    {"best_defence", "Best defence"},
                                    {"best_player", "Best player"},
                                    {"sabcd_s", "Grade S"},
                                    {"sabcd_a", "Grade A"},
                                    {"sabcd_b", "Grade B"},
                                    {"sabcd_c", "Grade C"},
                                    {"sabcd_d", "Grade D"}};
    for (int i = 0; i < 14; ++i) {
        const float y = 0.015f + 0.0655f * float(i) + (i >= 5 ? 0.02f : 0.0f) + (i >= 9 ? 0.02f : 0.0f);
        // The counts are as wide as the largest a record holds (ten digits).
        label(Named("gui_%s_games_word", stats[i][0]), Box(0.02f, y, 0.36f, 0.06f), advance, stats[i][1]);
        label(Named("gui_%s_games_former", stats[i][0]), Box(0.38f, y, 0.3f, 0.06f), advance);
        label(Named("gui_%s_games_later", stats[i][0]), Box(0.68f, y, 0.3f, 0.06f), advance);
    }
    // The grade bars and their labels, which the screen sizes, the labels placed over the bars
    // (from 538 pixels of 800 across, 0.685 of the screen's height down) in the screen's units.
    const char* const grades[5][2] = {{"s", "S"}, {"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}};
    for (int g = 0; g < 5; ++g) {
        l.Picture(Named("gui_kuang_%s", grades[g][0]), "", UnderMenu(538, 430, 1, 26), kGradeImages[g]);
        label(Named("gui_sabcd_%s", grades[g][0]), UnderMenu(538, 430, 24, 26), "", grades[g][1]);
    }
    // The self comment and its editor; the way to the quests and closing.
    const char* const comment = "gui_statue_self_comment_msg";
    // clang-format off
    AddTable(l, {Once({
        {"gui_edit_word", kLabelType, 16.0f, 470.0f, 90.0f, 26.0f, "", "Comment:", {}, "", kUnderMenu},
        {"gui_edit", kLabelType, 106.0f, 470.0f, 400.0f, 26.0f, "", "", {}, "", kUnderMenu},
        {"gui_button_edit", kButtonType, 512.0f, 470.0f, 70.0f, 26.0f, "", "Edit", {{"MouseClick", "Edit"}},
         "",
         kUnderMenu},
        {comment, kPlainWindowType, 200.0f, 250.0f, 400.0f, 150.0f, "", "", {}, "", kUnderMenu},
        {"gui_statue_self_comment_msg_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, comment},
        {"statue_self_comment_word", kLabelType, 0.05f, 0.06f, 0.9f, 0.2f, comment, "Your comment:"},
        {"statue_self_comment_text", kEditboxType, 0.05f, 0.3f, 0.9f, 0.22f, comment, "",
         kEditEvents},
        {"gui_button_comment_ok", kButtonType, 0.1f, 0.64f, 0.35f, 0.26f, comment, "OK",
         {{"MouseClick", "EditComfirm"}}},
        {"gui_button_comment_cancel", kButtonType, 0.55f, 0.64f, 0.35f, 0.26f, comment, "Cancel",
         {{"MouseClick", "EditCencal"}}},
        {"gui_button_quest_bg", kPanelType, 500.0f, 540.0f, 130.0f, 36.0f, "", "", {}, "", kUnderMenu},
        {"gui_button_quest", kButtonType, 504.0f, 544.0f, 122.0f, 28.0f, "", "Quests",
         {{"MouseClick", "GotoQuest"}},
         "", kUnderMenu},
        {"gui_button_close", kButtonType, 650.0f, 544.0f, 130.0f, 28.0f, "", "Close",
         {{"MouseClick", "Close"}}, "",
         kUnderMenu},
        // The other edition's roles.
        {"gui_status_kq", kPanelType, 16.0f, 505.0f, 290.0f, 30.0f, "", "", {}, "", kUnderMenu},
        {"gui_status_kq_iconattacker", kImageWindowType, 0.02f, 0.1f, 0.08f, 0.8f, "gui_status_kq"},
        {"gui_status_kq_attacker", kLabelType, 0.1f, 0.1f, 0.22f, 0.8f, "gui_status_kq", "Attacker"},
        {"gui_status_kq_iconhelper", kImageWindowType, 0.35f, 0.1f, 0.08f, 0.8f, "gui_status_kq"},
        {"gui_status_kq_helper", kLabelType, 0.43f, 0.1f, 0.22f, 0.8f, "gui_status_kq", "Helper"},
        {"gui_status_kq_icondefender", kImageWindowType, 0.68f, 0.1f, 0.08f, 0.8f, "gui_status_kq"},
        {"gui_status_kq_defender", kLabelType, 0.76f, 0.1f, 0.22f, 0.8f, "gui_status_kq", "Defender"}})});
    // clang-format on
    l.s.handlers = {"ModeChange", "Close", "Edit",   "Change",   "EditComfirm",
                    "EditCencal", "IMEOn", "IMEOff", "GotoQuest"};
    return l.s;
}

}  // namespace

std::map<uint32_t, std::string> ProgressTexts() {
    return {
        {58, "Please use Replay Ticket first, after that you can watch all official replays."},
        {1361, "I can use these equipped actions in game by Z, X, C keys."},
        {1362, "I can use equipped Ultra Action by V key when my fury is full."},
        {2100, "Normal"},
        {2101, "Item"},
        {2102, "Extreme"},
        {2104, "Practice Hard"},
        {2112, "Friendly"},
        {2118, "Co-op"},
        {2400, "Really wanna level up your"},
        {2401, "Heart ?"},
        {2402, "Brain ?"},
        {2403, "Leg ?"},
        {2404, "Foot ?"},
        {2500, "Your input has prohibited words."},
        {5000, "None"},
        {5001, "You don't have enough full stars."},
        {5002, "You don't have enough coins."},
        {5003, "This attribute already reached Max, do you want to do this quest?"},
        {5004,
         "Welcome to Quests. It's easy to get attribute experience bonus here. You only need to follow the "
         "requirements and finish them to get."},
        {5005, "It costs coins/stars to play this quest,are you ready for this?"},
        {5006, "Do you want to use a free quest (left: %d) and double rewards (left: %d)?"},
        {5007, "Do you want to use double rewards (left: %d)?"},
        {5008, "You don't have enough coins."},
        {5009, "You don't have enough full stars."},
        {5010, "Your attribute level didn't achieve its requirement, you can't enter this quest."},
        {5011, "Free"},
        {40001, "Goals to get: %d."},
        {40013, "Keep the opponent's goals below %d."},
        {45002, "Do not despond. Try Again!"},
    };
}

void AddQuestDocuments(std::map<std::string, std::string>& docs) {
    // The quests of the local server's table (tools/server/data/quests.xml): the same numbers,
    // names and coin fees, the reward its experience. Each is a short match on the demo pitch
    // against a computer keeper, with a computer player beside the player or against it, and an
    // objective the player can miss: no goal let in, or goals to score past the keeper before
    // the whistle.
    const struct {
        int index;
        const char* name;
        const char* request;
        const char* objective;
        int type;  // the attribute rewarded: 0 heart, 1 brain, 2 leg, 3 foot
        int grade;
        int fee;
        int reward;
        // The match's length in seconds (the server's quests.xml "length"), its 6 s opening
        // among them. The quest's time is 6 s more: a match that starts short takes its opening
        // from the time it is given, a quest's as a room's.
        int seconds;
        // The quest's computer player (none: the player alone against the keeper) and its team
        // (0 the player's, 1 the other); each side wears its own kit (AI_Avatar.xml, records 2
        // and 3).
        const char* computer;
        int team;
    } quests[] = {
        // No goal let in: 24 s of play beside a computer team-mate, the first touches of the ball.
        {1, "First touches", "Let no goal in until the whistle.", "clean", 0, 1, 10, 20, 30, "Tin Winger", 0},
        // A goal: a run from the kick-off and a shot take some ten seconds, so 54 s of play
        // leave room for a missed shot or two and a keeper's save. The player scores it alone:
        // a computer team-mate's goal would win the quest for him.
        {2, "Long passes", "Score a goal past the keeper before the whistle.", "goal", 1, 2, 20, 40, 60,
         nullptr, 0},
        // Two goals: 84 s of play, with the kick-off after the first goal between them, against
        // a computer player who goes for the ball and for the player's goal.
        {3, "Keeper's day", "Score two goals past the keeper before the whistle.", "goals", 3, 3, 40, 80, 90,
         "Robo Keeper", 1}};
    const char* const words[] = {"Heart", "Brain", "Leg", "Foot"};
    std::string xml = "<QuestListInfo>\n";
    for (const auto& q : quests) {
        const std::string reward = std::to_string(q.reward), twice = std::to_string(2 * q.reward);
        xml += "  <QuestList QuestIndex=\"" + std::to_string(q.index) + "\" QuestName=\"" + q.name +
               "\" Description=\"" + q.request + "\" Request=\"" + q.request + "\" Type=\"" +
               std::to_string(q.type) + "\" Status=\"0\" Level=\"" + std::to_string(q.grade) +
               "\" QusetTips=\"\" GameMode=\"0\" VSMode=\"0\" Function=\"open\" Map=\"1\" GKLv=\"1\""
               " FinishedType=\"0\" Blue=\"0\" Red=\"0\" Objective=\"" +
               q.objective + "\" GameTime=\"" + std::to_string(q.seconds + 6) +
               "\" StartTime=\"0\" Hmin=\"0\" Bmin=\"0\" Lmin=\"0\" Fmin=\"0\" Hmax=\"50\" Bmax=\"50\""
               " Lmax=\"50\" Fmax=\"50\">\n"
               "    <Settings><Node Grade=\"0\" Bonus=\"" +
               words[q.type] + " +" + reward + "\" ExBonus=\"" + words[q.type] + " +" + twice +
               "\" PriceType=\"1\" Price=\"" + std::to_string(q.fee) + "\" Times=\"0\" BonusType=\"" +
               std::to_string(q.type) + "\" BonusValue=\"" + reward + "\" BonusEx=\"" + twice +
               "\"/></Settings>\n";
        if (q.computer != nullptr)
            xml += std::string("    <AI><Node name=\"") + q.computer +
                   "\" AIStyle=\"0\" AttributeIndex=\"1\" AIAvatar=\"" + std::to_string(q.team == 0 ? 2 : 3) +
                   "\" Item=\"1\" AIEmblem=\"1\" Team=\"" + std::to_string(q.team) + "\" Position=\"" +
                   (q.team == 0 ? "1" : "2") + "\"/></AI>\n";
        xml += "  </QuestList>\n";
    }
    docs[std::string(kLanguageFolder) + "/QuestList.xml"] = xml + "</QuestListInfo>\n";
    // The commands a quest's player may use: profile "open" (of type 0) allows every one.
    docs["Resource/xml/Quest/Player_Function.xml"] =
        "<Player_FunctionInfo>\n  <Player_Function Index=\"open\" Type=\"0\"/>\n</Player_FunctionInfo>\n";
    // The star players the status and quest screens compare the character's chart with: their
    // heart, brain, leg and foot.
    docs[std::string(kLanguageFolder) + "/Export/SuperStar.xml"] =
        "<SuperStar>\n"
        "  <SuperStarData name=\"Sander\" heart=\"8\" brain=\"5\" leg=\"7\" foot=\"6\"/>\n"
        "  <SuperStarData name=\"Lara\" heart=\"5\" brain=\"8\" leg=\"6\" foot=\"7\"/>\n"
        "  <SuperStarData name=\"Oliver\" heart=\"6\" brain=\"6\" leg=\"9\" foot=\"4\"/>\n"
        "</SuperStar>\n";
    // The objectives by statistic: 13 the opponent's goals (formula 2: fewer than the value),
    // 1 the own goals (formula 1: at least the value).
    docs["Resource/xml/Quest/Objectives.xml"] =
        "<ObjectivesInfo>\n"
        "  <Quest Index=\"clean\"><Node Type=\"13\" Formula=\"2\" value=\"1\"/></Quest>\n"
        "  <Quest Index=\"goal\"><Node Type=\"1\" Formula=\"1\" value=\"1\"/></Quest>\n"
        "  <Quest Index=\"goals\"><Node Type=\"1\" Formula=\"1\" value=\"2\"/></Quest>\n"
        "</ObjectivesInfo>\n";
}

std::string LevelUpDocument() {
    // Level record r (1 to 50): each attribute gives 2r percent and costs r full stars to leave
    // level r, so a group of two attributes at level L costs 2L stars (the local server charges
    // the same); each body part needs 100r points in level r - 1.
    const char* const attributes[] = {"KICKPOWER",    "PASSPOWER",    "STARPOINTUP", "KICKPREISION",
                                      "DRIBBLESPEED", "RUNNINGSPEED", "KEEPING",     "BALANCE",
                                      "INITFURY",     "FURYINC",      "AZONEACT",    "AZONEEFF"};
    std::string xml = "<Levelup>\n";
    for (int r = 1; r <= 50; ++r) {
        xml += "  <Level level=\"" + std::to_string(r) + "\"";
        for (const char* attribute : attributes)
            xml +=
                std::string(" ") + attribute + "=\"" + std::to_string(2 * r) + ";" + std::to_string(r) + "\"";
        for (const char* part : {"heart", "brain", "leg", "foot"})
            xml += std::string(" ") + part + "=\"" + std::to_string(100 * r) + "\"";
        xml += "/>\n";
    }
    return xml + "</Levelup>\n";
}

std::vector<ScreenEntry> ProgressScreens() {
    return {QuestScreen(), ReplayScreen(), SkillScreen(), StatusScreen(), TrainingScreen()};
}

}  // namespace demo
