// The layouts of the social screens (club, mailbox, friend list, player list, achievements,
// mail to the game masters): every window each looks up, grouped under the part of the screen
// it belongs to and laid out in a grid within it, and every handler each registers bound to an
// event of the window that raises it (the others get buttons of their own).

#include <algorithm>
#include <cstring>
#include <iterator>
#include <tuple>
#include <vector>

#include "demo/DemoLayoutBuilder.h"

namespace demo {

namespace {

// A list row's pieces: its two highlight halves, its level emblem, its marks (the relation, the
// sex, where the player is) and its name, in a row from the left; the marks are pictures.
void RowPieces(Layout& l, const std::string& item, int n, const char* prefix, bool relationship) {
    const std::string p = std::string("gui_") + prefix + "_list_";
    l.Add(p + N("bgl%d", n), kPanelType, item, Box(0, 0, 0.5f, 1));
    l.Add(p + N("bgr%d", n), kPanelType, item, Box(0.5f, 0, 0.5f, 1));
    l.Add(p + N("emblem%d", n), kImageWindowType, item, Box(0.01f, 0.1f, 0.085f, 0.8f));
    if (relationship)
        l.Add(p + N("relationship%d", n), kImageWindowType, item, Box(0.1f, 0.15f, 0.075f, 0.7f));
    l.Add(p + N("sex%d", n), kImageWindowType, item, Box(0.18f, 0.15f, 0.075f, 0.7f));
    l.Add(p + N("name%d", n), kLabelType, item, Box(0.27f, 0, 0.55f, 1));
    l.Add(p + N("location%d", n), kImageWindowType, item, Box(0.9f, 0.15f, 0.075f, 0.7f));
}

// A row's menu over the whole row: its entries side by side, in `slots` places (two entries the
// screen never shows together share one), each place as wide as its longest word needs.
struct MenuEntry {
    std::string name;
    const char* handler;
    const char* caption;
    int slot;
};
void RowMenu(Layout& l, const std::string& menu, const std::string& item, int slots,
             const std::vector<MenuEntry>& entries) {
    l.Add(menu, kPlainWindowType, item, Box(0, 0, 1, 1));
    std::vector<float> widths(size_t(slots), 5.0f);  // a margin of five letters
    for (const MenuEntry& entry : entries)
        widths[size_t(entry.slot)] =
            std::max(widths[size_t(entry.slot)], 5.0f + float(std::strlen(entry.caption)));
    float total = 0;
    for (float w : widths) total += w;
    for (const MenuEntry& entry : entries) {
        float x = 0;
        for (int s = 0; s < entry.slot; ++s) x += widths[size_t(s)] / total;
        const float w = widths[size_t(entry.slot)] / total;
        l.Button(entry.name, menu, entry.handler);
        l.s.places[entry.name] = Box(x + 0.002f, 0.08f, w - 0.004f, 0.84f);
        l.s.captions[entry.name] = entry.caption;
    }
}

// The friend list's option page, one row per option: its band, its check box with the tick
// over it, and the button with the option's words that ticks it. Options 1 and 3 each grey out
// (band, box and words) while the option below them, which includes them, is ticked.
void OptionPage(Layout& l, const std::string& page) {
    const auto picture = [&l, &page](const std::string& name, const std::string& place, const char* image) {
        l.Add(name, kImageWindowType, page, place);
        l.s.images[name] = std::string("set:demo_social image:") + image;
    };
    const auto words = [&l, &page](const std::string& name, float y, const char* caption) {
        l.Add(name, kLabelType, page, Box(0.05f, y, 0.9f, 0.07f));
        l.s.captions[name] = caption;
    };
    words("gui_friendlist_option_title", 0.02f, "Who may reach you");
    words("gui_friendlist_option_mail_word", 0.23f, "Mail");
    words("gui_friendlist_option_invite_word", 0.55f, "Room invitations");
    const struct {
        float y;
        const char* caption;
    } rows[] = {{0.11f, "Hide where I am"},
                {0.31f, "Refuse strangers' mail"},
                {0.42f, "Refuse all mail"},
                {0.63f, "Refuse strangers' invitations"},
                {0.74f, "Refuse all invitations"}};
    const auto box = [](float y) { return Box(0.05f, y + 0.012f, 0.08f, 0.058f); };
    const auto button = [](float y) { return Box(0.16f, y, 0.8f, 0.085f); };
    for (int g : {1, 3}) {
        const float y = rows[g].y;
        for (const auto& [pattern, image] : {std::pair{"gui_friendlist_bar_normal_%d", "option_bar"},
                                             {"gui_friendlist_bar_disable_%d", "option_bar_off"}})
            picture(N(pattern, g), Box(0.03f, y - 0.01f, 0.94f, 0.105f), image);
        for (const auto& [pattern, image] : {std::pair{"gui_friendlist_option_v%d_empty_black", "option_box"},
                                             {"gui_friendlist_option_v%d_empty_gray", "option_box_off"}})
            picture(N(pattern, g), box(y), image);
        // The words under the button, and in its place while it is greyed.
        l.Add(N("gui_friendlist_black_%d", g), kLabelType, page, button(y));
        l.Add(N("gui_friendlist_gray_%d", g), kLabelType, page, button(y));
        l.s.captions[N("gui_friendlist_black_%d", g)] = rows[g].caption;
        l.s.captions[N("gui_friendlist_gray_%d", g)] = "Strangers refused as well";
    }
    for (int v : {0, 2, 4}) picture(N("gui_friendlist_option_v%d_box", v), box(rows[v].y), "option_box");
    for (int v = 0; v <= 4; ++v) picture(N("gui_friendlist_option_v%d", v), box(rows[v].y), "option_tick");
    for (int v = 0; v <= 4; ++v) {
        const bool own = v == 1 || v == 3;  // options 1 and 3 have buttons the screen shows and hides
        const std::string name = own ? N("gui_friendlist_option_btn%d", v) : N("MC_option_btn%d", v);
        if (own) l.Button(name, page, v == 1 ? "MC_option_btn1" : "MC_option_btn3");
        l.s.places[name] = button(rows[v].y);
        l.s.captions[name] = rows[v].caption;
    }
}

// A player's card (the friend list's and the player list's): the name and his own words at the
// top, his figure at the left (the screen's scene stands it there), his fields one a line at
// the right, each after its word, and his level's and club's emblems below the figure; the
// card's close button at its foot.
void PlayerCard(Layout& l, const std::string& card, bool relation) {
    l.Add(card + "_name", kLabelType, card, Box(0.04f, 0.02f, 0.92f, 0.07f));
    l.Add(card + "_selfcomment", kLabelType, card, Box(0.04f, 0.09f, 0.92f, 0.06f));
    std::vector<std::pair<const char*, const char*>> fields = {
        {"_level", "Level"},   {"_sex", "Sex"},        {"_birthday", "Birthday"},
        {"_all", "Games"},     {"_win", "Wins"},       {"_rate", "Win rate"},
        {"_goal", "Goals"},    {"_assist", "Assists"}, {"_disconnect", "Left early"},
        {"_manner", "Manner"}, {"_club_name", "Club"}};
    if (relation) fields.push_back({"_relationship", "Friend"});
    for (size_t i = 0; i < fields.size(); ++i) {
        const float y = 0.17f + 0.05f * float(i);
        const std::string name = card + fields[i].first;
        l.Add(name + "_word", kLabelType, card, Box(0.42f, y, 0.25f, 0.048f));
        l.s.captions[name + "_word"] = fields[i].second;
        const bool picture = name.find("_sex") != std::string::npos ||
                             name.find("_manner") != std::string::npos ||
                             name.find("_relationship") != std::string::npos;
        l.Add(name, picture ? kImageWindowType : kLabelType, card,
              picture ? Box(0.68f, y, 0.06f, 0.048f) : Box(0.68f, y, 0.3f, 0.048f));
    }
    // The level's emblem, then the club's: its back layer under its front.
    l.Add(card + "_emblem", kImageWindowType, card, Box(0.05f, 0.64f, 0.1f, 0.08f));
    l.Add(card + "_club_1", kImageWindowType, card, Box(0.18f, 0.64f, 0.1f, 0.08f));
    l.Add(card + "_club_0", kImageWindowType, card, Box(0.18f, 0.64f, 0.1f, 0.08f));
    l.s.places["MBU_info_close"] = Box(0.35f, 0.88f, 0.3f, 0.08f);
}

// ---- The friend list ----

ScreenEntry FriendList() {
    Layout l("friendlist");
    // clang-format off
    AddTable(l, {Once({{"gui_friendlist_list_bg", kPanelType, 0.05f, 0.12f, 0.5f, 0.7f},
                       {"gui_friendlist_block_bg", kPanelType, 0.05f, 0.12f, 0.5f, 0.7f},
                       // The tabs' marks under the friend and block tabs.
                       {"gui_friendlist_label_all1", kImageWindowType, 0.05f, 0.085f, 0.2f, 0.01f},
                       {"gui_friendlist_label_all2", kImageWindowType, 0.27f, 0.085f, 0.2f, 0.01f}})});
    // clang-format on
    for (int n = 0; n < 8; ++n) {
        const std::string item = N("gui_friendlist_list_item%d", n);
        l.Add(item, kPlainWindowType, "", Box(0.06f, 0.13f + 0.085f * float(n), 0.48f, 0.08f));
        RowPieces(l, item, n, "friendlist", false);
        // The row's button, transparent over the row, takes the pointer; its menu over it.
        AddTable(l, {{1,
                      n,
                      1,
                      0.0f,
                      0.0f,
                      0.0f,
                      0.0f,
                      {{"gui_friendlist_list_btn%d",
                        kLabelType,
                        0.0f,
                        0.0f,
                        1.0f,
                        1.0f,
                        "gui_friendlist_list_item%d",
                        "",
                        {{"MouseClick", "MC_btn"},
                         {"MouseEnter", "ME_btn"},
                         {"MouseLeave", "ML_btn"},
                         {"MouseEnter", "TipsEnter"},
                         {"MouseLeave", "TipsLeave"},
                         {"MouseMove", "TipsMove"}}}}}});
        // The menus open over their row: join in the lobby screens, invite in the waiting room.
        const std::string menu = "gui_friendlist_list_menu_", block = "gui_friendlist_list_block_",
                          k = N("%d", n);
        RowMenu(l, N("gui_friendlist_list_menu%d", n), item, 6,
                {{menu + "info" + k, "MC_info", "Info", 0},
                 {menu + "whisper" + k, "MC_whisper", "Whisper", 1},
                 {menu + "join" + k, "MC_join", "Join", 2},
                 {menu + "invite" + k, "MC_invite", "Invite", 2},
                 {menu + "memo" + k, "MC_memo", "Memo", 3},
                 {menu + "delete" + k, "MC_delete", "Delete", 4},
                 {menu + "black" + k, "MC_block", "Block", 5}});
        RowMenu(l, N("gui_friendlist_list_block%d", n), item, 3,
                {{block + "info" + k, "MC_info", "Info", 0},
                 {block + "release" + k, "MC_release", "Release", 1},
                 {block + "friend" + k, "MC_friend", "Befriend", 2}});
    }
    const char* const bottom = "gui_friendlist_bottom";
    const char* const message = "gui_friendlist_msg";
    // clang-format off
    AddTable(l, {Once({
        {bottom, kPlainWindowType, 0.05f, 0.83f, 0.5f, 0.1f},
        {"gui_friendlist_list_arrow_l", kButtonType, 0.0f, 0.0f, 0.08f, 0.45f, bottom, "<",
         {{"MouseClick", "MC_left"}}},
        {"gui_friendlist_list_page", kLabelType, 0.09f, 0.0f, 0.2f, 0.45f, bottom},
        {"gui_friendlist_list_arrow_r", kButtonType, 0.3f, 0.0f, 0.08f, 0.45f, bottom, ">",
         {{"MouseClick", "MC_right"}}},
        {"gui_friendlist_register_text", kEditboxType, 0.0f, 0.55f, 0.45f, 0.45f, bottom, "", kEditEvents},
        {"gui_friendlist_register", kButtonType, 0.47f, 0.55f, 0.24f, 0.45f, bottom, "Add friend",
         {{"MouseClick", "MC_register"}}},
        {"gui_friendlist_list_option", kButtonType, 0.73f, 0.55f, 0.27f, 0.45f, bottom, "Options",
         {{"MouseClick", "MC_option"}}},
        {message, kPanelType, 0.3f, 0.35f, 0.4f, 0.25f},
        {"gui_friendlist_msg_text", kMultiLineTextType, 0.0f, 0.0f, 0.0f, 0.0f, message, "", {}, "",
         kInGrid}})});
    // clang-format on
    const std::string card = "gui_friendlist_player";
    l.Add(card, kPanelType, "", Box(0.58f, 0.12f, 0.38f, 0.7f));
    PlayerCard(l, card, false);
    // The own memo about the friend, under the card's fields, with its button. Then a plain
    // window with its look behind the box, so that the box clicked in it takes the keys (under
    // an image panel, which does not rise on a click, it never would).
    const char* const comment = "gui_friendlist_comment_msg";
    // clang-format off
    AddTable(l, {Once({
        {"gui_friendlist_player_comment_word", kLabelType, 0.04f, 0.76f, 0.2f, 0.06f, card.c_str(), "Memo"},
        {"gui_friendlist_player_comment", kLabelType, 0.24f, 0.76f, 0.5f, 0.06f, card.c_str()},
        {"gui_friendlist_player_edit", kButtonType, 0.76f, 0.76f, 0.2f, 0.06f, card.c_str(), "Edit",
         {{"MouseClick", "MC_comment_edit"}}},
        {comment, kPlainWindowType, 0.3f, 0.35f, 0.4f, 0.25f},
        {"gui_friendlist_comment_msg_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, comment},
        {"gui_friendlist_comment_text", kEditboxType, 0.0f, 0.0f, 0.0f, 0.0f, comment, "", kEditEvents, "",
         kInGrid},
        {"gui_friendlist_comment_change", kButtonType, 0.0f, 0.0f, 0.0f, 0.0f, comment, "Keep",
         {{"MouseClick", "MC_comment_change"}}, "", kInGrid},
        {"gui_friendlist_comment_cancel", kButtonType, 0.0f, 0.0f, 0.0f, 0.0f, comment, "Cancel",
         {{"MouseClick", "MC_comment_cancel"}}, "", kInGrid}})});
    // clang-format on
    const std::string option = "gui_friendlist_option";
    l.Add(option, kPanelType, "", Box(0.58f, 0.12f, 0.38f, 0.7f));
    OptionPage(l, option);
    l.Handlers({"MBU_exit",
                "ME_btn",
                "ML_btn",
                "MC_btn",
                "MC_delete",
                "MBU_hidebtn",
                "MC_info",
                "MC_whisper",
                "MC_memo",
                "MC_join",
                "MC_invite",
                "MC_block",
                "MC_option",
                "MC_friendlist",
                "MC_blocklist",
                "MBU_info_close",
                "MBU_msg_yes",
                "MBU_msg_no",
                "MC_release",
                "MC_register",
                "MC_friend",
                "MC_comment_change",
                "MC_comment_edit",
                "MC_comment_cancel",
                "IMEOn",
                "IMEOff",
                "MC_left",
                "MC_right",
                "MBU_option_close",
                "MC_friendmode",
                "MC_option_ok",
                "MC_option_btn0",
                "MC_option_btn1",
                "MC_option_btn2",
                "MC_option_btn3",
                "MC_option_btn4",
                "TipsEnter",
                "TipsLeave",
                "TipsMove"},
               {{"MBU_info_close", card},
                {"MBU_msg_yes", "gui_friendlist_msg"},
                {"MBU_msg_no", "gui_friendlist_msg"},
                {"MBU_option_close", option},
                {"MC_option_ok", option},
                {"MC_option_btn0", option},
                {"MC_option_btn2", option},
                {"MC_option_btn4", option}});
    AddHandlerButtons(l, {{"MBU_exit", "", 0.85f, 0.02f, 0.12f, 0.06f, "Close"},
                          {"MBU_option_close", option.c_str(), 0.55f, 0.89f, 0.35f, 0.08f, "Close"},
                          {"MC_option_ok", option.c_str(), 0.1f, 0.89f, 0.35f, 0.08f, "OK"},
                          {"MC_friendlist", "", 0.05f, 0.02f, 0.2f, 0.06f, "Friends"},
                          {"MC_blocklist", "", 0.27f, 0.02f, 0.2f, 0.06f, "Blocked"},
                          {"MBU_hidebtn", "", 0.5f, 0.02f, 0.1f, 0.06f, "Hide"},
                          {"MC_friendmode", "", 0.62f, 0.02f, 0.14f, 0.06f, "Privacy"}});
    // The card's close (placed with the card) and the message box's answers (in its grid).
    for (const auto& [handler, caption] :
         {std::pair{"MBU_info_close", "Close"}, {"MBU_msg_yes", "Yes"}, {"MBU_msg_no", "No"}})
        l.Caption(handler, caption);
    return l.Finish();
}

// ---- The player list ----

ScreenEntry PlayerList() {
    Layout l("playerlist");
    l.Add("gui_playerlist_label_all1", kImageWindowType, "", Box(0.05f, 0.085f, 0.2f, 0.01f));
    l.Add("gui_playerlist_label_all2", kImageWindowType, "", Box(0.27f, 0.085f, 0.2f, 0.01f));
    for (int n = 0; n < 10; ++n) {
        const std::string item = N("gui_playerlist_list_item%d", n);
        l.Add(item, kPlainWindowType, "", Box(0.05f, 0.1f + 0.072f * float(n), 0.5f, 0.068f));
        RowPieces(l, item, n, "playerlist", true);
        AddTable(l, {{1,
                      n,
                      1,
                      0.0f,
                      0.0f,
                      0.0f,
                      0.0f,
                      {{"gui_playerlist_list_btn%d",
                        kLabelType,
                        0.0f,
                        0.0f,
                        1.0f,
                        1.0f,
                        "gui_playerlist_list_item%d",
                        "",
                        {{"MouseClick", "MC_btn"}, {"MouseEnter", "ME_btn"}, {"MouseLeave", "ML_btn"}}}}}});
        // The menu over its row: invite in the waiting room, else follow; add for a stranger,
        // remove for a friend.
        const std::string menu = "gui_playerlist_list_menu_", k = N("%d", n);
        RowMenu(l, N("gui_playerlist_list_menu%d", n), item, 6,
                {{menu + "invite" + k, "MBU_invite", "Invite", 0},
                 {menu + "follow" + k, "MBU_follow", "Follow", 0},
                 {menu + "add" + k, "MBU_add", "Befriend", 1},
                 {menu + "del" + k, "MBU_del", "Unfriend", 1},
                 {menu + "info" + k, "MBU_info", "Info", 2},
                 {menu + "whisper" + k, "MBU_whisper", "Whisper", 3},
                 {menu + "mail" + k, "MBU_mail", "Mail", 4},
                 {menu + "block" + k, "MBU_block", "Block", 5}});
    }
    const char* const bottom = "gui_playerlist_bottom";
    // clang-format off
    AddTable(l, {Once({{bottom, kPlainWindowType, 0.05f, 0.84f, 0.5f, 0.08f},
                       {"gui_playerlist_list_arrow_l", kButtonType, 0.0f, 0.1f, 0.1f, 0.8f, bottom, "<",
                        {{"MouseClick", "MBU_left"}}},
                       {"gui_playerlist_list_page", kLabelType, 0.12f, 0.1f, 0.2f, 0.8f, bottom},
                       {"gui_playerlist_list_arrow_r", kButtonType, 0.34f, 0.1f, 0.1f, 0.8f, bottom, ">",
                        {{"MouseClick", "MBU_right"}}}})});
    // clang-format on
    const std::string card = "gui_playerlist_player";
    l.Add(card, kPanelType, "", Box(0.58f, 0.12f, 0.38f, 0.7f));
    PlayerCard(l, card, true);
    l.Handlers({"MBU_exit", "MBU_left", "MBU_right", "ME_btn", "MC_btn", "ML_btn", "MBU_hidebtn", "MBU_info",
                "MBU_whisper", "MBU_add", "MBU_del", "MBU_invite", "MBU_follow", "MBU_mail", "MBU_block",
                "MBU_info_close", "MBU_user", "MBU_friend"},
               {{"MBU_info_close", card}});
    AddHandlerButtons(l, {{"MBU_exit", "", 0.85f, 0.02f, 0.12f, 0.06f, "Close"},
                          {"MBU_user", "", 0.05f, 0.02f, 0.2f, 0.06f, "Players"},
                          {"MBU_friend", "", 0.27f, 0.02f, 0.2f, 0.06f, "Friends"},
                          {"MBU_hidebtn", "", 0.5f, 0.02f, 0.1f, 0.06f, "Hide"}});
    // The card's close is placed with the card.
    l.Caption("MBU_info_close", "Close");
    return l.Finish();
}

// ---- The mailbox ----

// A word before a field of the mailbox's panels ("To", "From").
void FieldWord(Layout& l, const std::string& name, const std::string& parent, const char* caption) {
    l.Add(name, kLabelType, parent, Box(0.03f, 0.04f, 0.1f, 0.08f));
    l.s.captions[name] = caption;
}

// A button of a mail panel, in the row along its bottom (place 0 at the right, 1 left of it...).
void PanelButton(Layout& l, const std::string& name, const std::string& parent, const char* handler,
                 const char* caption, int place) {
    l.Button(name, parent, handler);
    l.s.places[name] = Box(0.75f - 0.24f * float(place), 0.85f, 0.22f, 0.11f);
    l.s.captions[name] = caption;
}

// The item of a mail panel: its icon, kind, name and how long it lasts (or how many there are).
void MailItem(Layout& l, const std::string& prefix, const std::string& parent, float y) {
    l.Add(prefix + "_lable", kImageWindowType, parent, Box(0.03f, y, 0.1f, 0.2f));
    l.Add(prefix + "_type", kLabelType, parent, Box(0.15f, y, 0.3f, 0.08f));
    l.Add(prefix + "_name", kLabelType, parent, Box(0.15f, y + 0.1f, 0.45f, 0.08f));
    l.Add(prefix + "_day_icon", kImageWindowType, parent, Box(0.62f, y + 0.01f, 0.04f, 0.07f));
    l.Add(prefix + "_day", kLabelType, parent, Box(0.67f, y, 0.3f, 0.08f));
}

ScreenEntry Mailbox() {
    Layout l("mailbox");
    const char* const list = "gui_mailbox_list";
    // clang-format off
    AddTable(l, {
        Once({{list, kPlainWindowType, 0.05f, 0.1f, 0.9f, 0.8f},
              // The heading of the list shown: the mails, or the club entries.
              {"gui_mailbox_mlist", kPanelType, 0.0f, 0.0f, 0.2f, 0.06f, list, "Mails"},
              {"gui_mailbox_glist", kPanelType, 0.22f, 0.0f, 0.2f, 0.06f, list, "Club mails"}}),
        // The row's two halves show whether it is chosen; its icon and sender lie over them, its
        // button to open it at its end.
        {10, 0, 1, 0.0f, 0.08f, 0.0f, 0.075f,
         {{"gui_mailbox_list_select%d", kImageWindowType, 0.0f, 0.0f, 0.45f, 0.07f, list, "",
           {{"MouseClick", "OnClickSelect"}}},
          {"gui_mailbox_list_select%d_2", kImageWindowType, 0.45f, 0.0f, 0.3f, 0.07f, list, "",
           {{"MouseClick", "OnClickSelect2"}}},
          {"gui_mailbox_list_mail%d", kImageWindowType, 0.01f, 0.01f, 0.035f, 0.05f, list},
          {"gui_mailbox_name%d_text", kLabelType, 0.06f, 0.0f, 0.36f, 0.07f, list, "",
           {{"MouseClick", "OnClickSelect3"}}},
          {"gui_mailbox_list_read%d", kButtonType, 0.77f, 0.0f, 0.12f, 0.07f, list, "Open",
           {{"MouseClick", "OnClickReadMail"}}}}},
        Once({{"gui_mailbox_scroll_big", kVScrollbarType, 0.92f, 0.08f, 0.05f, 0.75f, list, "",
               {{"ScrollPosChanged", "OnMouseDragBigScrollBar"}}},
              {"gui_mailbox_page_text", kLabelType, 0.5f, 0.86f, 0.2f, 0.06f, list},
              {"gui_mailbox_del", kButtonType, 0.75f, 0.86f, 0.2f, 0.06f, list, "Delete all",
               {{"MouseClick", "OnClickDeleteAll"}}}}),
    });
    // clang-format on
    const std::string mail = "gui_mailbox_mail";
    l.Add(mail, kPlainWindowType, "", Box(0.05f, 0.1f, 0.9f, 0.8f));
    // The panels a mail is written in hold edit boxes.
    auto panel = [&](const std::string& name) {
        const std::string written = " gui_mailbox_newmail gui_mailbox_replymail gui_mailbox_senditem ";
        if (written.find(" " + name + " ") != std::string::npos)
            EditPanel(l, name, mail, Box(0, 0, 1, 0.88f));
        else
            l.Add(name, kPanelType, mail, Box(0, 0, 1, 0.88f));
    };
    for (const char* name : {"gui_mailbox_newmail", "gui_mailbox_readmail", "gui_mailbox_replymail",
                             "gui_mailbox_systemmail", "gui_mailbox_senditem", "gui_mailbox_reciveitem",
                             "gui_mailbox_systemitem", "gui_mailbox_guildmail"})
        panel(name);
    // A recipient's box with its list of friends, beside the word "To".
    auto recipient = [&](const std::string& name, const std::string& parent) {
        FieldWord(l, parent + "_to", parent, "To");
        l.Add(name, "Orvo/FacCombobox", parent, Box(0.14f, 0.04f, 0.4f, 0.08f));
        l.Bind(name, "Activated", "IMEOn");
        l.Bind(name, "Deactivated", "IMEOff");
    };
    auto textEdit = [&](const std::string& name, const std::string& parent, float y, float h) {
        l.Add(name, kMultiLineFieldType, parent, Box(0.03f, y, 0.94f, h));
        l.Bind(name, "TextChanged", "Text_check");
        l.Bind(name, "Activated", "IMEOn");
        l.Bind(name, "Deactivated", "IMEOff");
    };
    // A mail read: who sent it, when, and what it says.
    auto sender = [&](const std::string& parent, const std::string& from) {
        FieldWord(l, parent + "_from_word", parent, "From");
        l.Add(from, kLabelType, parent, Box(0.14f, 0.04f, 0.4f, 0.08f));
    };
    auto dated = [&](const std::string& parent) {
        l.Add(parent + "_date", kLabelType, parent, Box(0.58f, 0.04f, 0.39f, 0.08f));
    };
    auto text = [&](const std::string& name, const std::string& parent, float y, float h) {
        l.Add(name, kMultiLineTextType, parent, Box(0.03f, y, 0.94f, h));
    };
    const std::string newmail = "gui_mailbox_newmail";
    recipient("gui_mailbox_newmail_friendlist", newmail);
    textEdit("gui_mailbox_newmail_text", newmail, 0.16f, 0.64f);
    PanelButton(l, "gui_mailbox_newmail_send", newmail, "OnClickSendMail", "Send", 0);
    const std::string readmail = "gui_mailbox_readmail";
    sender(readmail, "gui_mailbox_readmail_from");
    dated(readmail);
    text("gui_mailbox_readmail_text", readmail, 0.16f, 0.64f);
    PanelButton(l, "gui_mailbox_readmail_delete", readmail, "OnClickDeleteMail", "Delete", 0);
    PanelButton(l, "gui_mailbox_readmail_reply", readmail, "OnClickMailReply", "Reply", 1);
    const std::string reply = "gui_mailbox_replymail";
    FieldWord(l, reply + "_to", reply, "To");
    l.Add("gui_mailbox_replymail_from", kLabelType, reply, Box(0.14f, 0.04f, 0.4f, 0.08f));
    textEdit("gui_mailbox_replymail_text", reply, 0.16f, 0.64f);
    PanelButton(l, "gui_mailbox_replymail_send", reply, "OnClickSendMail", "Send", 0);
    const std::string system = "gui_mailbox_systemmail";
    l.Add(system + "_from_word", kLabelType, system, Box(0.03f, 0.04f, 0.5f, 0.08f));
    l.s.captions[system + "_from_word"] = "From the game";
    dated(system);
    text("gui_mailbox_systemmail_text", system, 0.16f, 0.64f);
    PanelButton(l, "gui_mailbox_systemmail_delete", system, "OnClickDeleteMail", "Delete", 0);
    // A system mail's link: to the wardrobe (to repair) or to the item store.
    PanelButton(l, "gui_mailbox_systemmail_item_fix", system, "OnClickFix", "Wardrobe", 1);
    PanelButton(l, "gui_mailbox_systemmail_item_shop", system, "OnClickShop", "Item store", 1);
    const std::string send = "gui_mailbox_senditem";
    recipient("gui_mailbox_senditem_friendlist", send);
    MailItem(l, "gui_mailbox_senditem_item", send, 0.15f);
    textEdit("gui_mailbox_senditem_item_text", send, 0.4f, 0.4f);
    PanelButton(l, "gui_mailbox_senditem_item_send", send, "OnClickSendMail", "Send", 0);
    // A gift and an item from the game: the item with its buttons, to wear it at once or to see
    // it where it is kept.
    for (const char* panelName : {"gui_mailbox_reciveitem", "gui_mailbox_systemitem"}) {
        const std::string p = panelName;
        const bool gift = p == "gui_mailbox_reciveitem";
        if (gift) {
            sender(p, p + "_from");
        } else {
            l.Add(p + "_from_word", kLabelType, p, Box(0.03f, 0.04f, 0.5f, 0.08f));
            l.s.captions[p + "_from_word"] = "From the game";
        }
        dated(p);
        MailItem(l, p + "_item", p, 0.15f);
        text(p + (gift ? "_item_text" : "_text"), p, 0.4f, 0.4f);
        PanelButton(l, p + "_delete", p, "OnClickDeleteMail", "Delete", 0);
        PanelButton(l, p + "_item_view", p, "OnClickView", "See it", 1);
        PanelButton(l, p + "_item_equip", p, "OnClickEquip", "Wear it", 2);
        if (gift) PanelButton(l, p + "_reply", p, "OnClickMailReply", "Reply", 3);
    }
    // A club entry (an application to the club, an invitation): its sender and date, its text,
    // and the answer.
    const std::string entry = "gui_mailbox_guildmail";
    l.Add(entry + "_from", kLabelType, entry, Box(0.03f, 0.03f, 0.45f, 0.1f));
    l.Add(entry + "_date", kLabelType, entry, Box(0.52f, 0.03f, 0.45f, 0.1f));
    l.Add(entry + "_text", kMultiLineTextType, entry, Box(0.03f, 0.16f, 0.94f, 0.6f));
    for (const auto& [name, handler, caption, x] :
         {std::tuple{"_accept", "OnClickMailAccept", "Accept", 0.1f},
          {"_decline", "OnClickDeclineMail", "Decline", 0.55f}}) {
        l.Button(entry + name, entry, handler);
        l.s.places[entry + name] = Box(x, 0.82f, 0.35f, 0.12f);
        l.s.captions[entry + name] = caption;
    }
    // The mailbox's own message box: a notice with OK, or a question with Yes and No.
    const std::string msg = "gui_mailbox_msg";
    l.Add(msg, kPanelType, "", Box(0.3f, 0.35f, 0.4f, 0.25f));
    l.Add("gui_mailbox_message_text", kMultiLineTextType, msg, Box(0.05f, 0.08f, 0.9f, 0.5f));
    for (const auto& [name, handler, caption, x] :
         {std::tuple{"gui_mailbox_message_ok", "OnClickMessageOK", "OK", 0.35f},
          {"gui_mailbox_message_yes", "OnClickMessageYes", "Yes", 0.1f},
          {"gui_mailbox_message_no", "OnClickMessageNo", "No", 0.6f}}) {
        l.Button(name, msg, handler);
        l.s.places[name] = Box(x, 0.66f, 0.3f, 0.24f);
        l.s.captions[name] = caption;
    }
    l.Handlers({"OnClickStageClose",
                "OnClickShowMailList",
                "OnClickMaillist",
                "OnClickGMaillist",
                "OnClickReadMail",
                "OnClickNewMail",
                "OnClickMailReply",
                "OnClickSendMail",
                "Text_check",
                "OnClickDeleteMail",
                "OnClickDeleteAll",
                "OnClickMessageYes",
                "OnClickMessageNo",
                "OnClickMessageOK",
                "OnClickSelect",
                "OnClickSelect2",
                "OnClickSelect3",
                "OnMouseDragBigScrollBar",
                "IMEOn",
                "IMEOff",
                "OnClickEquip",
                "OnClickView",
                "OnClickFix",
                "OnClickShop",
                "OnClickMailAccept",
                "OnClickDeclineMail"});
    AddHandlerButtons(l, {{"OnClickStageClose", "", 0.85f, 0.02f, 0.12f, 0.06f, "Close"},
                          {"OnClickMaillist", "", 0.05f, 0.02f, 0.15f, 0.06f, "Mails"},
                          // The club entries (applications, invitations).
                          {"OnClickGMaillist", "", 0.22f, 0.02f, 0.15f, 0.06f, "Club mails"},
                          {"OnClickNewMail", "", 0.4f, 0.02f, 0.15f, 0.06f, "Write"},
                          {"OnClickShowMailList", "", 0.58f, 0.02f, 0.18f, 0.06f, "Back to the list"}});
    return l.Finish();
}

// ---- Achievements and the mail to the game masters ----

// The achievements reached: a board in the middle of the screen with its title, the page's text,
// the page arrows with the page number between them, and close.
ScreenEntry Achievement() {
    const char* const board = "gui_achievement_board";
    // clang-format off
    const ScreenTable table = {
        "achievement",
        {Once({{board, kPanelType, 190.0f, 110.0f, 420.0f, 340.0f, "", "", {}, "", kUnderMenu},
               {"gui_achievement_title", kLabelType, 0.04f, 0.03f, 0.92f, 0.1f, board, "Achievements"},
               {"gui_achievement_systemmail_text", kMultiLineTextType, 0.05f, 0.15f, 0.9f, 0.6f, board},
               {"gui_achievement_systemmail_arrow_l", kButtonType, 0.05f, 0.8f, 0.12f, 0.12f, board, "<",
                {{"MouseClick", "PageUp"}}},
               {"gui_achievement_systemmail_page", kLabelType, 0.18f, 0.8f, 0.18f, 0.12f, board},
               {"gui_achievement_systemmail_arrow_r", kButtonType, 0.37f, 0.8f, 0.12f, 0.12f, board, ">",
                {{"MouseClick", "PageDn"}}}})},
        {{"Close", board, 0.65f, 0.8f, 0.3f, 0.12f, "Close"}},
        {},
        {"Close", "PageUp", "PageDn"}};
    // clang-format on
    return FromTable(table);
}

// The mail to the game masters: a letter in the middle of the screen, its subject and its text
// with their words, send and close below.
ScreenEntry GMMail() {
    const char* const letter = "gui_gmmail_letter";
    // clang-format off
    const ScreenTable table = {
        "gmmail",
        {Once({{letter, kPlainWindowType, 150.0f, 90.0f, 500.0f, 420.0f, "", "", {}, "", kUnderMenu},
               {"gui_gmmail_letter_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, letter},
               {"gui_gmmail_title", kLabelType, 0.04f, 0.02f, 0.92f, 0.08f, letter,
                "A mail to the game masters"},
               {"gui_gmmail_subject_word", kLabelType, 0.04f, 0.12f, 0.2f, 0.07f, letter, "Subject"},
               {"gui_gm_subject_input_text", kEditboxType, 0.25f, 0.12f, 0.71f, 0.07f, letter, "",
                {{"Activated", "IMEOn"}, {"Deactivated", "IMEOff"}, {"TextChanged", "Text_check"}}},
               {"gui_gm_content_input_text", kMultiLineFieldType, 0.04f, 0.22f, 0.92f, 0.6f, letter, "",
                {{"TextChanged", "Text_check"}, {"Activated", "IMEOn"}, {"Deactivated", "IMEOff"}}},
               {"gui_gm_send", kButtonType, 0.3f, 0.86f, 0.3f, 0.1f, letter, "Send",
                {{"MouseClick", "Mail_send"}}}})},
        {{"Mail_close", letter, 0.64f, 0.86f, 0.3f, 0.1f, "Close"}},
        {},
        {"Mail_send", "Mail_close", "Text_check", "IMEOn", "IMEOff"}};
    // clang-format on
    return FromTable(table);
}

}  // namespace

std::vector<ScreenEntry> SocialScreens() {
    return {FriendList(), PlayerList(), Mailbox(), Achievement(), GMMail(), ClubScreen()};
}

}  // namespace demo
