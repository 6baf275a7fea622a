// The in-match panels of the demo data: the message box, the item bar, the broadcast banners,
// the practice panel, the quest objectives and result, the co-op guide, the replay camera bar
// and the special-action bar (the tutorial book's is DemoTutorial.cpp, the option menu's
// DemoOptionMenu.cpp). Each lists the windows its panel looks up and binds every handler it
// registers to the events its windows raise, placed round the head-up display (the clock at the
// top left, the score plates at the top, the kick gauge at the bottom, the fury bar and the side
// pictures at the lower right); pictures are windows that draw their "Image" property, texts are
// labels over what lies below.

#include <string>
#include <vector>

#include "demo/DemoLayoutBuilder.h"
#include "demo/DemoMatch.h"

namespace demo {

namespace {

// The match's message box, in the middle of the screen over everything else.
ScreenEntry MessageBox() {
    Layout l("game_message");
    l.Add("game_message_window", kPanelType, "", Box(0.3f, 0.36f, 0.4f, 0.26f));
    l.Add("game_message_text", kMultiLineTextType, "game_message_window", Box(0.05f, 0.08f, 0.9f, 0.55f));
    l.Add("game_message_ok", kPlainWindowType, "game_message_window", Box(0.0f, 0.68f, 1.0f, 0.28f));
    l.Add("game_message_yesno", kPlainWindowType, "game_message_window", Box(0.0f, 0.68f, 1.0f, 0.28f));
    l.Button("game_message_ok_button", "game_message_ok", "MC_ok");
    l.Button("game_message_yes", "game_message_yesno", "MC_yes");
    l.Button("game_message_no", "game_message_yesno", "MC_no");
    l.s.places["game_message_ok_button"] = Box(0.35f, 0.0f, 0.3f, 0.9f);
    l.s.places["game_message_yes"] = Box(0.1f, 0.0f, 0.35f, 0.9f);
    l.s.places["game_message_no"] = Box(0.55f, 0.0f, 0.35f, 0.9f);
    l.s.captions = {{"game_message_ok_button", "OK"}, {"game_message_yes", "Yes"}, {"game_message_no", "No"}};
    l.Handlers({"MC_ok", "MC_yes", "MC_no"});
    l.s.folder = "gamegui/Common";
    return l.Finish();
}

// A banner's number windows: the big number (one digit in the middle, or tens and units) and
// a row of eight small or medium digits whose window "_0" holds the units, at the right.
void BannerNumbers(Layout& l, const std::string& code, const std::string& banner, const char* row,
                   float rowTop) {
    l.Add("gui_numbig_" + code, kPictureType, banner, Box(0.44f, 0.3f, 0.12f, 0.45f));
    l.Add("gui_numbig_" + code + "_1", kPictureType, banner, Box(0.38f, 0.3f, 0.12f, 0.45f));
    l.Add("gui_numbig_" + code + "_0", kPictureType, banner, Box(0.5f, 0.3f, 0.12f, 0.45f));
    for (int i = 0; i < 8; ++i)
        l.Add(row + code + "_" + std::to_string(i), kPictureType, banner,
              Box(0.9f - 0.05f * float(i), rowTop, 0.045f, 0.3f));
}

// The broadcast banners. A banner slides by its own place: the right ones park at x 0.32 and
// stand at 0, the left ones park at -0.32, the bonus banner parks at y 0.1633 and stands at
// 0.0033; each is placed in a window whose width (height) is the screen's, so those figures
// are fractions of the screen and a parked banner lies just outside it.
ScreenEntry Broadcast() {
    Layout l("game_broadcast");
    l.Add("game_broadcast_right", kPlainWindowType, "", Box(0.68f, 0.2f, 1.0f, 0.3f));
    l.Add("game_broadcast_right_top", kPanelType, "game_broadcast_right", Box(0.0f, 0.0f, 0.32f, 0.48f));
    l.Add("game_broadcast_right_top_special", kPanelType, "game_broadcast_right",
          Box(0.0f, 0.0f, 0.32f, 0.48f));
    l.Add("game_broadcast_right_top_common", kPictureType, "game_broadcast_right",
          Box(0.0f, 0.0f, 0.32f, 0.48f));
    l.Add("game_broadcast_right_bottom", kPanelType, "game_broadcast_right", Box(0.0f, 0.52f, 0.32f, 0.48f));
    l.Add("game_broadcast_right_bottom_common", kPictureType, "game_broadcast_right",
          Box(0.0f, 0.52f, 0.32f, 0.48f));
    l.s.captions["game_broadcast_right_top_special"] = "Own goal!";
    const struct {
        const char* code;
        const char* banner;
    } rights[] = {{"rt", "game_broadcast_right_top"}, {"rb", "game_broadcast_right_bottom"}};
    for (const auto& b : rights) {
        l.Add(std::string("gui_player_") + b.code, kLabelType, b.banner, Box(0.04f, 0.02f, 0.92f, 0.28f));
        BannerNumbers(l, b.code, b.banner, "gui_numsmall_", 0.68f);
    }
    const struct {
        const char* code;
        const char* banner;
        float top;
    } lefts[] = {{"lt", "game_broadcast_left_top", 0.315f}, {"lb", "game_broadcast_left_bottom", 0.44f}};
    // The achievements' banners between the item bar and the chat, which a match shows from 342
    // down at the left.
    for (const auto& b : lefts) {
        l.Add(b.banner, kPanelType, "", Box(0.0f, b.top, 0.32f, 0.12f));
        l.Add(std::string("gui_bg_") + b.code, kPictureType, b.banner, Box(0.03f, 0.06f, 0.3f, 0.88f));
        l.Add(std::string("gui_player_") + b.code, kLabelType, b.banner, Box(0.35f, 0.02f, 0.62f, 0.28f));
        BannerNumbers(l, b.code, b.banner, "gui_num_", 0.68f);
    }
    for (const auto& b : lefts) {
        // The big number of a left banner stands right of its picture.
        l.s.places[std::string("gui_numbig_") + b.code] = Box(0.62f, 0.3f, 0.1f, 0.4f);
        l.s.places[std::string("gui_numbig_") + b.code + "_1"] = Box(0.55f, 0.3f, 0.1f, 0.4f);
        l.s.places[std::string("gui_numbig_") + b.code + "_0"] = Box(0.66f, 0.3f, 0.1f, 0.4f);
    }
    l.Add("game_broadcast_middel", kPlainWindowType, "", Box(0.35f, 0.84f, 0.3f, 1.0f));
    l.Add("game_broadcast_middel_bottom", kPlainWindowType, "game_broadcast_middel",
          Box(0.0f, 0.1633f, 1.0f, 0.06f));
    const struct {
        const char* name;
        const char* caption;
    } bonuses[] = {
        {"gui_new_star", "New star!"}, {"gui_new_item", "New item!"}, {"gui_new_emblem", "New emblem!"}};
    for (const auto& bonus : bonuses) {
        l.Add(bonus.name, kPanelType, "game_broadcast_middel_bottom", Box(0.0f, 0.0f, 1.0f, 1.0f));
        l.s.captions[bonus.name] = bonus.caption;
    }
    l.s.folder = "gamegui/Game";
    return l.Finish();
}

// The practice panel: the goal counter at the top (one digit, two digits or three), the stop
// and tutorial buttons at the left below the item bar (ItemBar), the stop question in the
// middle.
ScreenEntry Practice() {
    Layout l("game_practice");
    l.Add("game_practice_goals", kPanelType, "", Box(0.42f, 0.01f, 0.16f, 0.13f));
    l.Add("game_practice_goals_word", kLabelType, "game_practice_goals", Box(0.0f, 0.04f, 1.0f, 0.3f));
    const struct {
        const char* name;
        float x;
    } digits[] = {{"game_practice_1_2", 0.37f}, {"game_practice_2_2", 0.24f}, {"game_practice_2_1", 0.5f},
                  {"game_practice_3_0", 0.11f}, {"game_practice_3_1", 0.37f}, {"game_practice_3_2", 0.63f}};
    for (const auto& digit : digits)
        l.Add(digit.name, kPictureType, "game_practice_goals", Box(digit.x, 0.36f, 0.26f, 0.58f));
    // No goal yet: the one-digit window shows 0 until the practice panel counts the first.
    l.s.images["game_practice_1_2"] = "set:practice_01 image:0";
    l.Add("game_practice_buttons", kLabelType, "", Box(0.005f, 0.42f, 0.13f, 0.14f));
    l.Button("game_practice_stop", "game_practice_buttons", "onClickPracticeStop");
    l.Button("game_practice_tutorial", "game_practice_buttons", "onClickTutorial");
    // The pointer over the area or a button steers no player.
    for (const char* window : {"game_practice_buttons", "game_practice_stop", "game_practice_tutorial"}) {
        l.Bind(window, "MouseEnter", "onMouseEnter");
        l.Bind(window, "MouseLeave", "onMouseLeave");
    }
    l.s.places["game_practice_stop"] = Box(0.0f, 0.0f, 1.0f, 0.46f);
    l.s.places["game_practice_tutorial"] = Box(0.0f, 0.54f, 1.0f, 0.46f);
    l.Add("game_practice_message", kPlainWindowType, "", Box(0.3f, 0.35f, 0.4f, 0.3f));
    l.Add("game_practice_message_bg", kPanelType, "game_practice_message", Box(0.0f, 0.0f, 1.0f, 1.0f));
    l.Add("game_practice_message_bglabel", kPictureType, "game_practice_message",
          Box(0.0f, 0.0f, 1.0f, 0.2f));
    l.Add("game_practice_message_text", kMultiLineTextType, "game_practice_message",
          Box(0.05f, 0.2f, 0.9f, 0.45f));
    l.Button("game_practice_message_yes", "game_practice_message", "onClickMessageYes");
    l.Button("game_practice_message_no", "game_practice_message", "onClickMessageNo");
    l.s.places["game_practice_message_yes"] = Box(0.1f, 0.72f, 0.35f, 0.2f);
    l.s.places["game_practice_message_no"] = Box(0.55f, 0.72f, 0.35f, 0.2f);
    l.s.captions = {{"game_practice_stop", "Stop"},
                    {"game_practice_tutorial", "Tutorial"},
                    {"game_practice_message_yes", "Yes"},
                    {"game_practice_message_no", "No"},
                    {"game_practice_goals_word", "Goals"}};
    l.Handlers({"onMouseEnter", "onMouseLeave", "onClickPracticeStop", "onClickTutorial", "onClickMessageNo",
                "onClickMessageYes"});
    l.s.folder = "gamegui/Practise";
    return l.Finish();
}

// The quest's objectives at the right, the give-up button at the left. A row is wide enough for
// the longest objective with its count, "- Keep the opponent's goals below 1. (0/1)" (some 340
// pixels of 800).
ScreenEntry QuestObjectives() {
    // The list is no panel of its own: each objective's row is a strip of its own, and the rows
    // the quest does not use are not shown, so the list covers only what it says.
    Layout l("quest_objects");
    l.Add("quest_object", kPlainWindowType, "", Box(0.525f, 0.2f, 0.47f, 0.35f));
    for (int i = 0; i < 7; ++i)
        l.Add(N("gui_quest_objects_text_%d", i), kPanelType, "quest_object",
              Box(0.0f, 0.142f * float(i), 1.0f, 0.13f));
    l.Button("gui_quest_objects_abort", "", "MC_Quit");
    l.s.places["gui_quest_objects_abort"] = Box(0.005f, 0.43f, 0.12f, 0.05f);
    l.s.captions["gui_quest_objects_abort"] = "Give up";
    l.Handlers({"MC_Quit"});
    l.s.folder = "gamegui/Quest";
    return l.Finish();
}

// The item bar under the match clock, clear of the count-down's digits that the match puts
// below the clock (at 133 to 173 pixels of 600, from the left edge): the use button (its tip
// zone too), the three cells whose icons show the items held, and the Ctrl key label.
ScreenEntry ItemBar() {
    Layout l("game_item");
    l.Button("game_item_barbutton0", "", "OnMouseClickBarButton");
    l.s.places["game_item_barbutton0"] = Box(0.005f, 0.305f, 0.11f, 0.06f);
    l.s.captions["game_item_barbutton0"] = "Use item";
    for (const char* handler : {"OnMouseEnter", "TipsEnter"})
        l.Bind("game_item_barbutton0", "MouseEnter", handler);
    l.Bind("game_item_barbutton0", "MouseLeave", "OnMouseLeave");
    l.Bind("game_item_barbutton0", "MouseMove", "TipsMove");
    for (int n = 0; n < 3; ++n) {
        l.Add(N("game_item_barbutton%d_window", n), kPanelType, "",
              Box(0.12f + 0.07f * float(n), 0.3f, 0.065f, 0.085f));
        l.Add(N("game_item_barbutton%d_label", n), kPictureType, N("game_item_barbutton%d_window", n),
              Box(0.1f, 0.1f, 0.8f, 0.8f));
    }
    l.Add("game_item_ctrlkey", kPanelType, "", Box(0.005f, 0.37f, 0.11f, 0.035f));
    l.s.captions["game_item_ctrlkey"] = "Ctrl";
    l.Bind("game_item_ctrlkey", "MouseEnter", "OnMouseEnter");
    l.Bind("game_item_ctrlkey", "MouseLeave", "OnMouseLeave");
    l.Bind("game_item_ctrlkey", "MouseLeave", "TipsLeave");
    l.Handlers(
        {"OnMouseEnter", "OnMouseLeave", "OnMouseClickBarButton", "TipsEnter", "TipsLeave", "TipsMove"});
    l.s.folder = "gamegui/Common";
    return l.Finish();
}

// The replay's bar at the bottom: speeds, pause and play, the camera's focus, mode and view
// with their arrows, the progress bar, exit, screenshot, help and hide. The bar slides by its
// place in a dock as high as the screen (its y is the slide in screen heights); the hot zone
// along the bottom edge brings it back, "Show" stands in the corner while it is hidden.
ScreenEntry Camcorder() {
    Layout l("camcorder");
    l.Add("gui_camcorder_hotzone", kLabelType, "", Box(0.0f, 0.94f, 1.0f, 0.06f));
    l.Bind("gui_camcorder_hotzone", "MouseEnter", "ME_CamcordOn");
    l.Add("gui_camcorder_dock", kPlainWindowType, "", Box(0.1f, 0.79f, 0.8f, 1.0f));
    l.Add("gui_camcorder_root", kPlainWindowType, "gui_camcorder_dock", Box(0.0f, 0.0f, 1.0f, 0.2f));
    l.Add("gui_camcorder_bg_root", kPanelType, "gui_camcorder_root", Box(0.0f, 0.0f, 1.0f, 1.0f));
    l.Add("gui_bar_blue", kButtonType, "gui_camcorder_root", Box(0.067f, 0.06f, 0.866f, 0.075f));
    const struct {
        const char* name;
        const char* caption;
        float x;
    } speeds[] = {{"gui_camcorder_half_x", "1/2x", 0.02f}, {"gui_camcorder_1x", "1x", 0.12f},
                  {"gui_camcorder_2x", "2x", 0.22f},       {"gui_camcorder_4x", "4x", 0.32f},
                  {"gui_pause", "Pause", 0.43f},           {"gui_play_on", "Play", 0.43f}};
    for (const auto& speed : speeds) {
        l.Button(speed.name, "gui_camcorder_root", "MC_SetSpeed");
        l.s.places[speed.name] = Box(speed.x, 0.2f, speed.x < 0.4f ? 0.09f : 0.12f, 0.28f);
        l.s.captions[speed.name] = speed.caption;
    }
    const struct {
        const char* left;
        const char* right;
        const char* picture;
        const char* handler;
        float x;
    } settings[] = {{"gui_arrow_l_1", "gui_arrow_r_1", "gui_camera_target", "FocusChange", 0.02f},
                    {"gui_arrow_l_2", "gui_arrow_r_2", "gui_camera_mode", "ModeChange", 0.2f},
                    {"gui_arrow_l_3", "gui_arrow_r_3", "gui_camera", "CameraChange", 0.38f}};
    for (const auto& setting : settings) {
        l.Button(setting.left, "gui_camcorder_root", setting.handler);
        l.Add(setting.picture, kPictureType, "gui_camcorder_root",
              Box(setting.x + 0.05f, 0.56f, 0.06f, 0.36f));
        l.Button(setting.right, "gui_camcorder_root", setting.handler);
        l.s.places[setting.left] = Box(setting.x, 0.6f, 0.045f, 0.28f);
        l.s.places[setting.right] = Box(setting.x + 0.115f, 0.6f, 0.045f, 0.28f);
        l.s.captions[setting.left] = "<";
        l.s.captions[setting.right] = ">";
    }
    const struct {
        const char* name;
        const char* handler;
        const char* caption;
        float x, y;
    } buttons[] = {{"gui_screenshot", "MC_ScreenShot", "Shot", 0.58f, 0.2f},
                   {"gui_help", "MC_Help", "Help", 0.72f, 0.2f},
                   {"gui_hide_interface", "MC_Hide", "Hide", 0.58f, 0.6f},
                   {"gui_exit", "MC_Exit", "Exit", 0.72f, 0.6f}};
    for (const auto& button : buttons) {
        l.Button(button.name, "gui_camcorder_root", button.handler);
        l.s.places[button.name] = Box(button.x, button.y, 0.12f, 0.3f);
        l.s.captions[button.name] = button.caption;
    }
    l.Button("gui_display_interface", "", "MC_Show");
    l.s.places["gui_display_interface"] = Box(0.9f, 0.94f, 0.095f, 0.05f);
    l.s.captions["gui_display_interface"] = "Show";
    l.Add("gui_camcorder_help", kPanelType, "", Box(0.2f, 0.15f, 0.6f, 0.5f));
    l.Add("gui_camcorder_help_text", kLabelType, "gui_camcorder_help", Box(0.05f, 0.05f, 0.9f, 0.6f));
    l.s.captions["gui_camcorder_help_text"] = "1-4 speed  Space pause  Tab hide  F1 mode  F2 focus";
    l.Button("gui_camcorder_help_close", "gui_camcorder_help", "MC_HelpClose");
    l.s.places["gui_camcorder_help_close"] = Box(0.35f, 0.75f, 0.3f, 0.18f);
    l.s.captions["gui_camcorder_help_close"] = "Close";
    l.Handlers({"ME_CamcordOn", "MC_Hide", "MC_Show", "MC_SetSpeed", "FocusChange", "ModeChange",
                "CameraChange", "MC_Exit", "MC_ScreenShot", "MC_Help", "MC_HelpClose"});
    l.s.folder = "gamegui/Common";
    return l.Finish();
}

// The quest's closing panel: the quest's line at the top, the success side (the rewarded
// attribute's bar with its levels, the reward's digits and the double-reward mark) or the
// failure side, the objectives with their ticks, and the OK button, all above the kick gauge
// (which the head-up display keeps at the bottom).
ScreenEntry QuestResult() {
    Layout l("questresult");
    for (const char* side : {"gui_questresult_success_bg", "gui_questresult_failed_bg"})
        l.Add(side, kPanelType, "", Box(0.2f, 0.19f, 0.6f, 0.38f));
    l.Add("gui_questresult_success_reward", kPlainWindowType, "gui_questresult_success_bg",
          Box(0.0f, 0.0f, 1.0f, 1.0f));
    const std::string reward = "gui_questresult_success_reward";
    for (int d = 0; d <= 8; ++d)
        l.Add(N("gui_questresult_success_reward_bg_%d", d), kPictureType, reward,
              Box(0.15f + 0.078f * float(d), 0.3f, 0.078f, 0.12f));
    const struct {
        const char* name;
        const char* type;
        const char* place;
    } parts[] = {{"gui_questresult_success_reward_bg", kPictureType, "0.15 0.32 0.7 0.08"},
                 {"gui_questresult_success_reward_line", kPictureType, "0.15 0.33 0.5 0.06"},
                 {"gui_questresult_success_reward_icon", kPictureType, "0.03 0.25 0.1 0.22"},
                 {"gui_questresult_success_max", kPictureType, "0.87 0.27 0.1 0.15"},
                 {"gui_questresult_success_levelup", kPanelType, "0.35 0.05 0.3 0.18"},
                 {"gui_questresult_success_doublerewards", kLabelType, "0.03 0.05 0.3 0.15"},
                 {"gui_questresult_success_doublereward", kPanelType, "0.7 0.05 0.27 0.15"},
                 {"gui_questresult_success_reward_lv1", kLabelType, "0.15 0.45 0.1 0.12"},
                 {"gui_questresult_success_reward_lv2", kLabelType, "0.75 0.45 0.1 0.12"},
                 {"gui_questresult_success_reward_9999", kLabelType, "0.35 0.45 0.3 0.12"}};
    for (const auto& part : parts) l.Add(part.name, part.type, reward, part.place);
    l.s.captions["gui_questresult_success_levelup"] = "Level up!";
    l.s.captions["gui_questresult_success_doublerewards"] = "Double rewards";
    l.s.captions["gui_questresult_success_doublereward"] = "x2";
    for (int d = 0; d <= 4; ++d)
        l.Add(N("gui_questresult_success_reward_num_%d", d), kPictureType, reward,
              Box(0.62f - 0.06f * float(d), 0.65f, 0.055f, 0.25f));
    l.Add("gui_questresult_success_reward_label", kLabelType, reward, Box(0.05f, 0.65f, 0.3f, 0.25f));
    l.s.captions["gui_questresult_success_reward_label"] = "Reward";
    l.Add("gui_questresult_failed_reward", kMultiLineTextType, "gui_questresult_failed_bg",
          Box(0.05f, 0.35f, 0.9f, 0.5f));
    l.Add("gui_questresult_failed_halfway", kPanelType, "gui_questresult_failed_bg",
          Box(0.35f, 0.05f, 0.3f, 0.2f));
    l.s.captions["gui_questresult_failed_halfway"] = "Given up";
    for (const char* image : {"gui_questresult_failed_bg0", "gui_questresult_failed_bg1",
                              "gui_questresult_kq_failed_bg0", "gui_questresult_kq_failed_bg1"})
        l.Add(image, kPictureType, "gui_questresult_failed_bg", Box(0.02f, 0.02f, 0.1f, 0.2f));
    l.Add("gui_questresult_info", kPanelType, "", Box(0.2f, 0.06f, 0.6f, 0.12f));
    const struct {
        const char* name;
        const char* type;
        const char* place;
    } info[] = {{"gui_questresult_info_difficulty", kPictureType, "0.02 0.1 0.08 0.8"},
                {"gui_questresult_info_name", kLabelType, "0.12 0.05 0.5 0.45"},
                {"gui_questresult_info_reward", kLabelType, "0.12 0.5 0.5 0.45"},
                {"gui_questresult_info_cost_type", kPictureType, "0.64 0.15 0.06 0.6"},
                {"gui_questresult_info_cost_value", kLabelType, "0.71 0.1 0.12 0.8"},
                {"gui_questresult_info_times", kLabelType, "0.85 0.1 0.13 0.8"}};
    for (const auto& part : info) l.Add(part.name, part.type, "gui_questresult_info", part.place);
    l.Add("gui_questresult_object", kPanelType, "", Box(0.2f, 0.58f, 0.6f, 0.26f));
    for (int k = 1; k <= 5; ++k) {
        const float y = 0.04f + 0.17f * float(k - 1);
        l.Add(N("gui_questresult_object_yes_0%d", k), kPictureType, "gui_questresult_object",
              Box(0.03f, y, 0.05f, 0.15f));
        l.Add(N("gui_questresult_object_0%d", k), kLabelType, "gui_questresult_object",
              Box(0.1f, y, 0.65f, 0.15f));
    }
    l.Add("gui_questresult_object_sum", kLabelType, "gui_questresult_object", Box(0.78f, 0.04f, 0.15f, 0.2f));
    l.Add("gui_questresult_object_scrollbar", kVScrollbarType, "gui_questresult_object",
          Box(0.95f, 0.04f, 0.04f, 0.9f));
    l.Bind("gui_questresult_object_scrollbar", "ScrollPosChanged", "SC_Update");
    l.Button("gui_questresult_button_quit", "", "MC_Quit");
    l.Button("gui_questresult_button_quit_kq", "", "MC_Quit");
    for (const char* quit : {"gui_questresult_button_quit", "gui_questresult_button_quit_kq"}) {
        l.s.places[quit] = Box(0.42f, 0.85f, 0.16f, 0.06f);
        l.s.captions[quit] = "OK";
    }
    l.Handlers({"SC_Update", "MC_Quit"});
    l.s.folder = "gamegui/Quest";
    return l.Finish();
}

// The special-action bar at the lower left: the window's button over three slots (their
// background, button with the action's icon, check box and key), the ultimate's slot over the
// head-up display's glow at the lower right; the window with the equipped actions and the bag
// grid in the middle; the tip zones over the head-up display's clock, kick gauge, fury bar,
// look-at and camera pictures (placed for the display's 800 by 600 pixels).
ScreenEntry SpecialActionBar() {
    Layout l("game_sa");
    l.Add("gui_game_sa_root", kPlainWindowType, "", Box(0.005f, 0.76f, 0.31f, 0.235f));
    l.Add("game_sa_bar", kPlainWindowType, "gui_game_sa_root", Box(0.0f, 0.2f, 1.0f, 0.8f));
    l.Add("game_ua_bar", kPlainWindowType, "", Box(0.915f, 0.66f, 0.08f, 0.15f));
    const char* const keys[4] = {"Z", "X", "C", "V"};
    for (int n = 0; n < 4; ++n) {
        const bool ultimate = n == 3;
        const std::string bar = ultimate ? "game_ua_bar" : "game_sa_bar";
        const float x = ultimate ? 0.0f : float(n) / 3.0f + 0.01f, w = ultimate ? 1.0f : 1.0f / 3.0f - 0.02f;
        l.Add(N("game_sa_barbutton_bg%d", n), kPanelType, bar, Box(x, 0.0f, w, 0.66f));
        l.Button(N("game_sa_barbutton%d", n), bar, "OnMouseClickBarButton");
        l.s.places[N("game_sa_barbutton%d", n)] = Box(x + w * 0.1f, 0.06f, w * 0.8f, 0.54f);
        l.Add(N("game_sa_barbutton%d_label", n), kPictureType, N("game_sa_barbutton%d", n),
              Box(0.15f, 0.1f, 0.7f, 0.8f));
        l.Add(N("game_sa_barcheckbox%d", n), kCheckboxType, bar, Box(x, 0.72f, w * 0.35f, 0.26f));
        for (const char* handler : {"OnMouseEnter", "TipsEnter"})
            l.Bind(N("game_sa_barcheckbox%d", n), "MouseEnter", handler);
        for (const char* handler : {"OnMouseLeave", "TipsLeave"})
            l.Bind(N("game_sa_barcheckbox%d", n), "MouseLeave", handler);
        l.Bind(N("game_sa_barcheckbox%d", n), "MouseMove", "TipsMove");
        for (const std::string& window : {N("game_sa_barbutton%d", n), N("game_sa_barbutton_bg%d", n)}) {
            l.Bind(window, "MouseEnter", "OnMouseEnter");
            l.Bind(window, "MouseLeave", "OnMouseLeave");
        }
        l.Add(N("game_sa_key%d", n), kPanelType, bar, Box(x + w * 0.4f, 0.72f, w * 0.6f, 0.26f));
        l.s.captions[N("game_sa_key%d", n)] = keys[n];
    }
    const char* const glyphs[3] = {"game_sa_z", "game_sa_x", "game_sa_c"};
    for (int n = 0; n < 3; ++n)
        l.Add(glyphs[n], kPictureType, "game_sa_bar", Box(float(n) / 3.0f + 0.01f, 0.72f, 0.05f, 0.26f));
    l.Button("game_sa_opensawnd", "gui_game_sa_root", "OnMouseClickOpenSAWndButton");
    l.s.places["game_sa_opensawnd"] = Box(0.01f, 0.0f, 0.6f, 0.17f);
    l.s.captions["game_sa_opensawnd"] = "Skills (Tab)";
    l.Bind("game_sa_opensawnd", "MouseEnter", "OnMouseEnter");
    for (const char* handler : {"OnMouseLeave", "TipsLeave"})
        l.Bind("game_sa_opensawnd", "MouseLeave", handler);
    l.Bind("game_sa_opensawnd", "MouseMove", "TipsMove");
    for (const char* bg : {"game_sa_blue_BG01", "game_sa_blue_BG02", "game_sa_red_BG01", "game_sa_red_BG02"})
        l.Add(bg, kPictureType, "gui_game_sa_root", Box(0.0f, 0.2f, 1.0f, 0.8f));
    l.Add("game_sa_window", kPanelType, "", Box(0.25f, 0.18f, 0.5f, 0.56f));
    l.Add("game_sa_bg", kPictureType, "game_sa_window", Box(0.0f, 0.0f, 1.0f, 1.0f));
    auto icon = [&l](const std::string& name, const std::string& place) {
        l.Add(name, kPanelType, "game_sa_window", place);
        l.Add(name + "_label", kPictureType, name, Box(0.1f, 0.1f, 0.8f, 0.8f));
        l.Bind(name, "MouseClick", "OnMouseClickIcon");
        l.Bind(name, "MouseEnter", "OnMouseEnterIcon");
        l.Bind(name, "MouseLeave", "OnMouseLeaveIcon");
    };
    for (int n = 0; n < 3; ++n)
        icon(N("game_sa_upicon%d", n), Box(0.2f + 0.21f * float(n), 0.05f, 0.17f, 0.2f));
    for (int n = 0; n < 18; ++n)
        icon(N("game_sa_downicon%d", n),
             Box(0.04f + 0.145f * float(n % 6), 0.32f + 0.17f * float(n / 6), 0.13f, 0.15f));
    l.Add("game_sa_scrollbar", kVScrollbarType, "game_sa_window", Box(0.93f, 0.32f, 0.05f, 0.5f));
    l.Bind("game_sa_scrollbar", "ScrollPosChanged", "OnMouseScrollBar");
    l.Bind("game_sa_scrollbar", "MouseEnter", "OnMouseEnterScrollBar");
    l.Bind("game_sa_scrollbar", "MouseLeave", "OnMouseLeaveScrollBar");
    l.Add("game_sa_tooltip", kPanelType, "game_sa_window", Box(0.0f, 0.0f, 0.3f, 0.08f));
    l.Button("game_sa_OK", "game_sa_window", "OnMouseClickOK");
    l.Button("game_sa_close", "game_sa_window", "OnMouseClickClose");
    l.s.places["game_sa_OK"] = Box(0.3f, 0.86f, 0.18f, 0.1f);
    l.s.places["game_sa_close"] = Box(0.52f, 0.86f, 0.18f, 0.1f);
    l.s.captions["game_sa_OK"] = "OK";
    l.s.captions["game_sa_close"] = "Close";
    const struct {
        const char* name;
        const char* place;
    } tips[] = {
        {"game_tips_clock", "0.004 0.005 0.13 0.215"},   {"game_tips_power", "0.304 0.92 0.289 0.063"},
        {"game_tips_fury_0", "0.851 0.908 0.027 0.074"}, {"game_tips_fury_1", "0.878 0.908 0.027 0.074"},
        {"game_tips_fury_2", "0.905 0.908 0.027 0.074"}, {"game_tips_fury_3", "0.932 0.908 0.027 0.074"},
        {"game_tips_focal", "0.945 0.85 0.044 0.058"},   {"game_tips_camera", "0.965 0.815 0.03 0.032"}};
    // A zone is a label without a text: it draws nothing, yet takes the pointer (a plain window
    // lets it through to what lies below).
    for (const auto& tip : tips) {
        l.Add(tip.name, kLabelType, "", tip.place);
        l.Bind(tip.name, "MouseEnter", "OnMouseEnter");
        for (const char* handler : {"OnMouseLeave", "TipsLeave"}) l.Bind(tip.name, "MouseLeave", handler);
        l.Bind(tip.name, "MouseMove", "TipsMove");
    }
    l.Handlers({"OnMouseEnter", "OnMouseLeave", "OnMouseEnterScrollBar", "OnMouseLeaveScrollBar",
                "OnMouseEnterIcon", "OnMouseLeaveIcon", "OnMouseClickIcon", "OnMouseClickClose",
                "OnMouseClickOK", "OnMouseClickBarButton", "OnMouseClickOpenSAWndButton", "OnMouseScrollBar",
                "TipsEnter", "TipsLeave", "TipsMove"});
    l.s.folder = "gamegui/Common";
    return l.Finish();
}

// The co-op guide: the label at the left, the guide with its title, picture and text at the
// right (where the broadcast's right banners stand, which the guide hides meanwhile), and the
// big guide in the middle.
ScreenEntry CoopGuide() {
    Layout l("game_guide");
    l.Add("gui_coop_left_guide", kPlainWindowType, "", Box(0.0f, 0.45f, 0.16f, 0.08f));
    l.Add("gui_coop_left_guide_label", kPictureType, "gui_coop_left_guide", Box(0.0f, 0.0f, 1.0f, 1.0f));
    l.Add("gui_coop_right_guide", kPlainWindowType, "", Box(0.68f, 0.2f, 0.31f, 0.3f));
    l.Add("gui_coop_bg_0", kPanelType, "gui_coop_right_guide", Box(0.0f, 0.0f, 1.0f, 1.0f));
    l.Add("gui_coop_tital", kLabelType, "gui_coop_right_guide", Box(0.05f, 0.03f, 0.9f, 0.15f));
    l.Add("gui_coop_pic", kPictureType, "gui_coop_right_guide", Box(0.05f, 0.2f, 0.3f, 0.5f));
    l.Add("gui_coop_text", kMultiLineTextType, "gui_coop_right_guide", Box(0.38f, 0.2f, 0.58f, 0.75f));
    l.Add("gui_coop_middle_guide", kPlainWindowType, "", Box(0.3f, 0.3f, 0.4f, 0.3f));
    l.Add("gui_coop_middle_pic", kPictureType, "gui_coop_middle_guide", Box(0.0f, 0.0f, 1.0f, 0.7f));
    l.Add("gui_coop_middle_text_bg", kPictureType, "gui_coop_middle_guide", Box(0.0f, 0.7f, 1.0f, 0.3f));
    l.s.folder = "gamegui/Coop";
    return l.Finish();
}

}  // namespace

std::vector<ScreenEntry> MatchPanelScreens() {
    return {MessageBox(), ItemBar(),   Broadcast(),      Practice(),         QuestObjectives(),
            CoopGuide(),  Camcorder(), TutorialScreen(), SpecialActionBar(), OptionMenuScreen(true),
            QuestResult()};
}

}  // namespace demo
