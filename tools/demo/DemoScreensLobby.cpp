// The demo layouts of the lobby, the room list, the waiting room and the room's equipment
// pickers: every window these screens look up, in a plain arrangement, with the events their
// handlers are bound to.

#include <string>
#include <vector>

#include "demo/DemoLayoutBuilder.h"
#include "demo/DemoPaint.h"
#include "demo/DemoScreens.h"

namespace demo {

// clang-format off

// The lobby lies over the character screen, which stays shown below it: an opaque backdrop, the
// type tabs with the mark under the chosen one, eight rows (each row's button over its text, so
// that a pointer on the text still reaches it), the paging arrows, the information about the
// chosen type at the right with the join and back buttons, and the event's texts below the rows.
// Texts the screen writes twice (the bonus, the welcome, the requirement) are shown once.
ScreenEntry LobbyScreen() {
    // Everything is collected in l and handed back as l.s at the end. The order of the calls
    // matters: a window added later lies over its earlier siblings, and the row of a parent stands
    // before the rows that name it as their parent.
    Layout l("lobby");
    // The string must stay a named local: the next line keeps only the pointer from c_str(), and
    // the tables below use that pointer. Built as a temporary, the name would be gone before the
    // first AddTable call.
    const std::string unshownName = std::string("gui_lobby") + kUnshownSuffix;
    const char* const unshown = unshownName.c_str();
    // The two tab groups, normal and kq, are given the same rectangle (0.05, 0.11, 0.6 by 0.06)
    // and the same six captions. With both shown, the kq tabs would lie over the normal ones, as
    // their group is added later.
    const char* const normal = "gui_lobby_type_normal";
    const char* const kq = "gui_lobby_type_kq";
    const char* const info = "gui_lobby_info";
    const char* const event = "gui_lobby_event";
    // Once wraps windows that exist a single time, without a number in their names. The unshown
    // window has width and height 0, so a label that fills it from 0 to 1 still takes no room:
    // such a label can be found by name but covers nothing on the screen.
    AddTable(l, {Once({{"gui_lobby_bg_normal", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f},
                       {"gui_lobby_bg_kq", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f},
                       {unshown, kPlainWindowType, 0.0f, 0.0f, 0.0f, 0.0f},
                       {"gui_lobby_title", kImageWindowType, 0.05f, 0.02f, 0.08f, 0.08f},
                       {"gui_lobby_heading", kLabelType, 0.14f, 0.02f, 0.4f, 0.08f, "", "Choose a lobby"},
                       {normal, kPlainWindowType, 0.05f, 0.11f, 0.6f, 0.06f},
                       {kq, kPlainWindowType, 0.05f, 0.11f, 0.6f, 0.06f}})});
    // The place in this list is the tab's number: "Event" is the caption of both gui_lobby_lab5
    // and gui_lobby_kq_lab5. Reordering the words moves captions onto other tabs without moving
    // the numbers in the window names.
    const char* const words[6] = {"All", "Town", "City", "Country", "World", "Event"};
    // Each tab needs its own caption, so each gets a group of one repeat whose first number is i,
    // which fills the %d of the names. Tab 5 starts at 0.166 * 5 = 0.83 of its parent and ends at
    // 0.99, just inside it. The cover strip from 0.88 to 1.0 lies clear of the button, which ends
    // at 0.85.
    for (int i = 0; i < 6; ++i)
        AddTable(l, {{1, i, 1, 0.166f * float(i), 0.0f, 0.0f, 0.0f,
                      {{"gui_lobby_lab%d", kButtonType, 0.0f, 0.0f, 0.16f, 0.85f, normal, words[i],
                        {{"MouseClick", "MBU_type"}}},
                       {"gui_lobby_lab%d_cover", kImageWindowType, 0.0f, 0.88f, 0.16f, 0.12f, normal},
                       {"gui_lobby_kq_lab%d", kButtonType, 0.0f, 0.0f, 0.16f, 0.85f, kq, words[i],
                        {{"MouseClick", "MBU_type"}}},
                       {"gui_lobby_kq_lab%d_cover", kImageWindowType, 0.0f, 0.88f, 0.16f, 0.12f, kq}}}});
    // The numbers before a repeated group read: repeats, first number, columns, origin x and y,
    // step x and y. The eight rows start at 0.23 and step by 0.05, so row 7 stands at 0.58 and
    // ends at 0.625, above the arrows at 0.64. Rows with kFromParent are fractions of their own
    // numbered panel. The four saybg strips, 0.02 high from 0.66, together cover exactly the 0.08
    // of the text laid over them.
    AddTable(l, {
        Once({{"gui_lobby_index", kLabelType, 0.05f, 0.18f, 0.1f, 0.04f},
              {"gui_lobby_lobby", kLabelType, 0.16f, 0.18f, 0.3f, 0.04f},
              {"gui_lobby_population", kLabelType, 0.5f, 0.18f, 0.15f, 0.04f}}),
        {8, 0, 1, 0.05f, 0.23f, 0.0f, 0.05f,
         {{"gui_lobby_list_%d", kPanelType, 0.0f, 0.0f, 0.6f, 0.045f},
          {"gui_lobby_select%d_bg", kButtonType, 0.0f, 0.0f, 1.0f, 1.0f, "gui_lobby_list_%d", "", {}, "",
           kFromParent},
          {"gui_lobby_room%d_text", kLabelType, 0.02f, 0.0f, 0.6f, 1.0f, "gui_lobby_list_%d", "", {}, "",
           kFromParent},
          {"gui_lobby_status%d", kImageWindowType, 0.7f, 0.1f, 0.1f, 0.8f, "gui_lobby_list_%d", "", {}, "",
           kFromParent},
          {"gui_lobby_kq_red%d", kImageWindowType, 0.8f, 0.1f, 0.05f, 0.8f, "gui_lobby_list_%d", "", {}, "",
           kFromParent},
          {"gui_lobby_kq_green%d", kImageWindowType, 0.85f, 0.1f, 0.05f, 0.8f, "gui_lobby_list_%d", "", {},
           "",
           kFromParent},
          {"gui_lobby_comment%d", kImageWindowType, 0.9f, 0.1f, 0.08f, 0.8f, "gui_lobby_list_%d", "", {}, "",
           kFromParent},
          {"gui_lobby_select%d", kLabelType, 0.0f, 0.0f, 1.0f, 1.0f, "gui_lobby_list_%d", "",
           {{"MouseClick", "MBU_item"}, {"MouseDoubleClick", "MDC_item"}}, "", kFromParent}}},
        Once({{"gui_lobby_arrow_l", kButtonType, 0.05f, 0.64f, 0.08f, 0.05f, "", "<",
               {{"MouseClick", "MBU_left"}}},
              {"gui_lobby_arrow_r", kButtonType, 0.57f, 0.64f, 0.08f, 0.05f, "", ">",
               {{"MouseClick", "MBU_right"}}},
              {info, kPanelType, 0.67f, 0.11f, 0.31f, 0.52f},
              {"gui_lobby_wellcome_0", kLabelType, 0.03f, 0.04f, 0.94f, 0.12f, info},
              {"gui_lobby_info_text", kLabelType, 0.01f, 0.2f, 0.98f, 0.12f, info},
              {"gui_lobby_require_0", kLabelType, 0.03f, 0.36f, 0.94f, 0.12f, info},
              {"gui_lobby_starpoints", kLabelType, 0.0f, 0.0f, 1.0f, 1.0f, unshown},
              {"gui_lobby_wellcome_1", kLabelType, 0.0f, 0.0f, 1.0f, 1.0f, unshown},
              {"gui_lobby_emblem_text", kLabelType, 0.0f, 0.0f, 1.0f, 1.0f, unshown},
              {"gui_lobby_emblem_text_on", kLabelType, 0.0f, 0.0f, 1.0f, 1.0f, unshown},
              {"gui_lobby_require_1", kLabelType, 0.0f, 0.0f, 1.0f, 1.0f, unshown},
              {"gui_lobby_join", kButtonType, 0.05f, 0.78f, 0.42f, 0.16f, info, "Join",
               {{"MouseClick", "MBU_join"}}},
              {"gui_lobby_cancel", kButtonType, 0.53f, 0.78f, 0.42f, 0.16f, info, "Back",
               {{"MouseClick", "MBU_cancel"}}}}),
        {4, 0, 1, 0.68f, 0.66f, 0.0f, 0.02f, {{"gui_lobby_kq_saybg%d", kPanelType, 0.0f, 0.0f, 0.3f, 0.02f}}},
        Once({{"gui_lobby_kq_saybg_text", kMultiLineTextType, 0.68f, 0.66f, 0.3f, 0.08f},
              {event, kPanelType, 0.05f, 0.71f, 0.6f, 0.26f},
              {"gui_lobby_event_name", kLabelType, 0.02f, 0.02f, 0.96f, 0.18f, event},
              {"gui_lobby_event_info", kMultiLineTextType, 0.02f, 0.22f, 0.96f, 0.36f, event},
              {"gui_lobby_event_rule", kMultiLineTextType, 0.02f, 0.6f, 0.96f, 0.38f, event}}),
    });
    // The names here are the handlers bound by the tables above, except MBU_msg_ok, which no
    // window of this layout uses and which is therefore named again in the call below. A handler
    // bound to several windows, such as MBU_type on all twelve tabs, is listed once.
    l.Handlers({"MBU_join", "MBU_item", "MDC_item", "MBU_type", "MBU_cancel", "MBU_msg_ok", "MBU_left",
                "MBU_right"});
    // The screen's own answer to a message does nothing: the common box answers.
    l.NoButton({"MBU_msg_ok"});
    // The entry is returned by value, so nothing in it depends on the builder once this function
    // ends.
    return l.s;
}

// The list view: the channel's badge and the other ways to play at the top left, the chat (a
// panel of the global layer) in the upper middle, the list with its tabs, six rows and its
// commands across the bottom. Each row's button lies over the row's texts and marks, so that a
// pointer anywhere on the row reaches it; the map's frame, with its tip, over that.
ScreenEntry RoomlistScreen() {
    // The windows go in by depth: the background panels and the list's frame first, then the tabs,
    // the rows and the list's commands, then the prompts, and the create dialog last. Because of
    // this the dialogs lie over the list when they are shown.
    Layout l("roomlist");
    // As in the lobby, the named string keeps the characters alive for the pointer below, which
    // the table uses as a window name and as the parent of a label that should take no room.
    const std::string unshownName = std::string("gui_roomlist") + kUnshownSuffix;
    const char* const unshown = unshownName.c_str();
    const char* const panel = "gui_roomlist_bg_panel";
    const char* const list = "gui_roomlist_list";
    const char* const tabs = "gui_roomlist_list_label";
    // This is a pattern, not a finished name. It serves both as the name of a row's window and as
    // the parent of that row's parts, with the same number filled in for both, so part 3 lands in
    // row 3. It makes sense only inside the group of six.
    const char* const row = "gui_roomlist_list_room%d";
    const char* const pw = "gui_roomlist_pw";
    const char* const practice = "gui_roomlist_practice";
    // The create dialog, over the whole list view: the map and its choice at the left, the mode,
    // the room's name, the number of players and the password at the right, each beside its word.
    const char* const create = "gui_roomlist_create";
    // This group holds the map's name in two forms: gui_roomlist_gi_mapname_1 alone on the upper
    // half, or the pair 2_0 and 2_1 on the upper and lower halves. The one-line label and the
    // first of the pair share a place, so both filled at once would print over each other.
    const char* const mapName = "gui_roomlist_mapname";
    const char* const coop = "gui_roomlist_create_coop";
    // Rows flagged kUnderMenu carry numbers in the units of a screen 800 wide and 600 high, the
    // others fractions of their parent. The list runs from 8 to 8 + 784 = 792 across and from 292
    // to 594 down, 10 below the panel, which ends at 66 + 216 = 282. Mixing the two kinds of
    // number in one row would put the window far off or make it vanishingly small.
    AddTable(l, {Once({{"gui_roomlist_bg", kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f},
                       {unshown, kPlainWindowType, 0.0f, 0.0f, 0.0f, 0.0f},
                       {panel, kPanelType, 8.0f, 66.0f, 288.0f, 216.0f, "gui_roomlist_bg", "", {}, "",
                        kUnderMenu},
                       {"gui_roomlist_bg_kuang_roomlist_temp", kImageWindowType, 0.03f, 0.04f, 0.14f, 0.18f,
                        panel},
                       {"gui_roomlist__0", kImageWindowType, 0.18f, 0.04f, 0.05f, 0.1f, panel},
                       {"gui_roomlist__1", kImageWindowType, 0.23f, 0.04f, 0.05f, 0.1f, panel},
                       {"gui_roomlist__2", kImageWindowType, 0.28f, 0.04f, 0.05f, 0.1f, panel},
                       {"gui_roomlist_001_text", kLabelType, 0.18f, 0.04f, 0.79f, 0.14f, panel},
                       {"gui_roomlist_002_text", kLabelType, 0.0f, 0.0f, 1.0f, 1.0f, unshown},
                       {"gui_roomlist_bg_word", kLabelType, 0.04f, 0.6f, 0.92f, 0.12f, panel,
                        "Or play on your own:"},
                       {"gui_roomlist_event", kPanelType, 640.0f, 66.0f, 152.0f, 216.0f, "", "", {}, "",
                        kUnderMenu},
                       {"gui_roomlist_event_run", kPanelType, 640.0f, 66.0f, 152.0f, 216.0f,
                        "gui_roomlist_event", "",
                        {}, "", kUnderMenu},
                       {list, kPlainWindowType, 8.0f, 292.0f, 784.0f, 302.0f, "", "", {}, "", kUnderMenu},
                       {"gui_roomlist_list_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, list},
                       {tabs, kPlainWindowType, 0.01f, 0.02f, 0.98f, 0.1f, list}})});
    // Indexed by tab number, like the lobby's words: word 5, "Co-op", belongs to
    // gui_roomlist_list_label5.
    const char* const tabWords[6] = {"Rooms", "Item", "Normal", "Extreme", "Friendly", "Co-op"};
    // One group per tab, since each has its own caption. Tabs are 0.145 wide at a step of 0.15,
    // which leaves a gap of 0.005; tab 5 runs from 0.75 to 0.895 of the strip.
    for (int i = 0; i < 6; ++i) {
        // The tab's button answers its click and also the shared tip events, which are appended so
        // that their names stay in one place for the tabs, the rows and the help button.
        std::vector<TableEvent> events = {{"MouseClick", "MBU_label"}};
        events.insert(events.end(), kTipEvents.begin(), kTipEvents.end());
        // The three pictures come before the button and take the same rectangle, so the button is
        // on top and receives the pointer. The chosen-tab mark lies below them, from 0.88 down,
        // where the button does not reach.
        AddTable(l, {{1, i, 1, 0.15f * float(i), 0.0f, 0.0f, 0.0f,
                      {{"roomlist_label_s_bg%d", kImageWindowType, 0.0f, 0.0f, 0.145f, 0.85f, tabs},
                       {"roomlist_label_s_text%d", kImageWindowType, 0.0f, 0.0f, 0.145f, 0.85f, tabs},
                       {"roomlist_label_b_text%d", kImageWindowType, 0.0f, 0.0f, 0.145f, 0.85f, tabs},
                       {"gui_roomlist_list_b_label%d", kImageWindowType, 0.0f, 0.88f, 0.145f, 0.12f, tabs, "",
                        {},
                        kChosenTabImage},
                       {"gui_roomlist_list_label%d", kButtonType, 0.0f, 0.0f, 0.145f, 0.85f, tabs,
                        tabWords[i],
                        events}}}});
    }
    // These events go to the row's _btn window, which covers 0 to 0.82 of the row. The map's frame
    // takes the remaining 0.18 and is bound to the tip events alone, so the click and double click
    // handlers belong to the part left of the map.
    std::vector<TableEvent> rowButton = {{"MouseClick", "MC_btn"}, {"MouseDoubleClick", "MDC_btn"}};
    rowButton.insert(rowButton.end(), kTipEvents.begin(), kTipEvents.end());
    // The cover starts at 0.15 of the strip, leaving tab 0 (0 to 0.145) free, and must be added
    // after the tabs to lie over the others. The rows start at 0.14 and step by 0.118: row 5
    // stands at 0.73 and ends at 0.84, exactly where the scroll bar ends (0.14 + 0.7). In a row,
    // _btn and _mapframe come last so that no text or mark lies over them.
    AddTable(l, {
        // The cover over the tabs a beginners' channel locks; it says why they are locked, and
        // its click says it whole.
        Once({{"gui_roomlist_list_label_false", kLabelType, 0.15f, 0.0f, 0.85f, 1.0f, tabs,
               "The other modes open at level 3", {{"MouseClick", "MC_CoopTips"}}}}),
        {6, 0, 1, 0.01f, 0.14f, 0.0f, 0.118f,
         {{row, kPlainWindowType, 0.0f, 0.0f, 0.94f, 0.11f, list},
          {"gui_roomlist_list_room%d_roombg", kImageWindowType, 0.0f, 0.0f, 1.0f, 1.0f, row, "", {}, "",
           kFromParent},
          {"gui_roomlist_list_room%d_bg_unselect", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, row, "", {}, "",
           kFromParent},
          {"gui_roomlist_list_room%d_bg_select", kButtonType, 0.0f, 0.0f, 1.0f, 1.0f, row, "", {}, "",
           kFromParent},
          {"gui_roomlist_list_room%d_serial", kLabelType, 0.01f, 0.0f, 0.08f, 1.0f, row, "", {}, "",
           kFromParent},
          {"gui_roomlist_list_room%d_name", kLabelType, 0.1f, 0.0f, 0.4f, 1.0f, row, "", {}, "", kFromParent},
          {"gui_roomlist_list_room%d_number", kLabelType, 0.52f, 0.0f, 0.1f, 1.0f, row, "", {}, "",
           kFromParent},
          {"gui_roomlist_list_room%d_gaming", kLabelType, 0.52f, 0.0f, 0.1f, 1.0f, row, "Playing", {}, "",
           kFromParent},
          {"gui_roomlist_list_room%d_password", kImageWindowType, 0.63f, 0.15f, 0.04f, 0.7f, row, "", {}, "",
           kFromParent},
          {"gui_roomlist_list_room%d_item", kCheckboxType, 0.69f, 0.2f, 0.03f, 0.6f, row, "", {}, "",
           kFromParent},
          {"gui_roomlist_list_room%d_goalkeeper", kCheckboxType, 0.75f, 0.2f, 0.03f, 0.6f, row, "", {}, "",
           kFromParent},
          {"gui_roomlist_list_room%d_map", kImageWindowType, 0.83f, 0.1f, 0.14f, 0.8f, row, "", {}, "",
           kFromParent},
          {"gui_roomlist_list_room%d_btn", kLabelType, 0.0f, 0.0f, 0.82f, 1.0f, row, "", rowButton, "",
           kFromParent},
          {"gui_roomlist_list_room%d_mapframe", kLabelType, 0.82f, 0.0f, 0.18f, 1.0f, row, "", kTipEvents, "",
           kFromParent}}},
        Once({{"gui_roomlist_list_scroll", kVScrollbarType, 0.96f, 0.14f, 0.03f, 0.7f, list, "",
               {{"ScrollPosChanged", "SPC_scroll"}}},
              {"gui_roomlist_list_number_word", kLabelType, 0.01f, 0.88f, 0.08f, 0.09f, list, "Room"},
              {"gui_roomlist_list_edt_ground", kEditboxType, 0.09f, 0.88f, 0.08f, 0.09f, list, "",
               {{"Activated", "A_ground"}}},
              {"gui_roomlist_list_enter", kButtonType, 0.18f, 0.88f, 0.08f, 0.09f, list, "Go",
               {{"MouseClick", "MBU_enter"}}},
              {"gui_roomlist_list_new", kButtonType, 0.3f, 0.88f, 0.12f, 0.09f, list, "New room",
               {{"MouseClick", "MC_new"}}},
              {"gui_roomlist_list_quick", kButtonType, 0.43f, 0.88f, 0.12f, 0.09f, list, "Quick start",
               {{"MouseClick", "MBU_quickstart"}}},
              {"gui_roomlist_list_invite", kButtonType, 0.56f, 0.88f, 0.12f, 0.09f, list, "Players",
               {{"MouseClick", "MBU_invite"}}},
              {"gui_roomlist_list_kq", kPanelType, 0.56f, 0.88f, 0.12f, 0.09f, list},
              {"gui_roomlist_list_lobby_tips", kButtonType, 0.7f, 0.88f, 0.05f, 0.09f, list, "?"},
              {"gui_roomlist_list_back", kButtonType, 0.84f, 0.88f, 0.15f, 0.09f, list, "Lobbies",
               {{"MouseClick", "MBU_back"}}},
              {"gui_roomlist_list_back_kq", kButtonType, 0.84f, 0.88f, 0.15f, 0.09f, list, "Lobbies",
               {{"MouseClick", "MBU_back"}}}}),
    });
    // The help button's row in the table has no events; they are bound here one by one from the
    // shared tip list, so a change to that list reaches this button as well as the tabs and rows.
    for (const TableEvent& event : kTipEvents)
        l.Bind("gui_roomlist_list_lobby_tips", event.event, event.handler);
    // The password entry and the practice prompt have the same rectangle, 250 to 550 across,
    // centred on a width of 800; the prompt would cover the entry if both were shown. Windows of
    // the plain type here get a _look panel as their first child, so that the panel lies behind
    // everything else in the dialog. In the create dialog, pw_disable is added after the password
    // box at exactly its place, so showing it covers the box. The help buttons are numbered from 0
    // but the tip panels from 1.
    AddTable(l, {
        Once({// The password entry.
              {pw, kPlainWindowType, 250.0f, 300.0f, 300.0f, 140.0f, "", "", {}, "", kUnderMenu},
              {"gui_roomlist_pw_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, pw},
              {"gui_roomlist_pw_word", kLabelType, 0.05f, 0.04f, 0.9f, 0.2f, pw, "The room's password:"},
              {"gui_roomlist_pw_text", kEditboxType, 0.1f, 0.3f, 0.8f, 0.2f, pw, "",
               {{"TextChanged", "TC_pw"}, {"Activated", "IMEOn"}, {"Deactivated", "IMEOff"}}},
              {"gui_roomlist_pw_enter", kButtonType, 0.1f, 0.6f, 0.35f, 0.3f, pw, "Enter",
               {{"MouseClick", "MC_pw_enter"}}},
              {"gui_roomlist_pw_cancel", kButtonType, 0.55f, 0.6f, 0.35f, 0.3f, pw, "Cancel",
               {{"MouseClick", "MC_pw_cancel"}}},
              // The practice prompt.
              {practice, kPanelType, 250.0f, 300.0f, 300.0f, 140.0f, "", "", {}, "", kUnderMenu},
              {"gui_roomlist_practice_word", kLabelType, 0.05f, 0.08f, 0.9f, 0.4f, practice,
               "Practise first?"},
              {"gui_roomlist_practice_yes", kButtonType, 0.1f, 0.6f, 0.35f, 0.3f, practice, "Yes",
               {{"MouseClick", "MC_practice_yes"}}},
              {"gui_roomlist_practice_no", kButtonType, 0.55f, 0.6f, 0.35f, 0.3f, practice, "No",
               {{"MouseClick", "MC_practice_no"}}},
              {create, kPlainWindowType, 16.0f, 66.0f, 768.0f, 524.0f, "", "", {}, "", kUnderMenu},
              {"gui_roomlist_create_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, create},
              {"gui_roomlist_create_title", kLabelType, 0.02f, 0.02f, 0.96f, 0.06f, create, "A new room"},
              {"gui_roomlist_create_map", kImageWindowType, 0.03f, 0.1f, 0.42f, 0.45f, create, "", {},
               kPitchPreviewImage},
              {"gui_roomlist_create_map_left", kButtonType, 0.03f, 0.57f, 0.06f, 0.06f, create, "<",
               {{"MouseClick", "MC_create_map_left"}}},
              {"gui_roomlist_create_map_right", kButtonType, 0.39f, 0.57f, 0.06f, 0.06f, create, ">",
               {{"MouseClick", "MC_create_map_right"}}},
              {"gui_roomlist_create_random", kButtonType, 0.14f, 0.57f, 0.2f, 0.06f, create, "Random map",
               {{"MouseClick", "MC_random"}}},
              {"gui_roomlist_create_maptital_text", kLabelType, 0.03f, 0.65f, 0.42f, 0.06f, create},
              {mapName, kPlainWindowType, 0.03f, 0.72f, 0.42f, 0.12f, create},
              {"gui_roomlist_gi_mapname_1", kLabelType, 0.0f, 0.0f, 1.0f, 0.5f, mapName},
              {"gui_roomlist_gi_mapname_2_0", kLabelType, 0.0f, 0.0f, 1.0f, 0.5f, mapName},
              {"gui_roomlist_gi_mapname_2_1", kLabelType, 0.0f, 0.5f, 1.0f, 0.5f, mapName},
              {"gui_roomlist_create_mode_word", kLabelType, 0.5f, 0.1f, 0.14f, 0.06f, create, "Mode"},
              {"gui_roomlist_create_mode_left", kButtonType, 0.65f, 0.1f, 0.05f, 0.06f, create, "<",
               {{"MouseClick", "MC_create_mode_left"}}},
              {"gui_roomlist_create_mode_name", kLabelType, 0.71f, 0.1f, 0.19f, 0.06f, create},
              {"gui_roomlist_create_mode_right", kButtonType, 0.91f, 0.1f, 0.05f, 0.06f, create, ">",
               {{"MouseClick", "MC_create_mode_right"}}},
              {"gui_roomlist_create_itemo", kImageWindowType, 0.65f, 0.18f, 0.05f, 0.06f, create, "", {},
               kOptionImages[0]},
              {"gui_roomlist_create_gko", kImageWindowType, 0.71f, 0.18f, 0.05f, 0.06f, create, "", {},
               kOptionImages[1]},
              {"gui_roomlist_create_itemx", kImageWindowType, 0.77f, 0.18f, 0.05f, 0.06f, create, "", {},
               kOptionImages[2]},
              {"gui_roomlist_create_gkx", kImageWindowType, 0.83f, 0.18f, 0.05f, 0.06f, create, "", {},
               kOptionImages[3]},
              {"gui_roomlist_create_stake", kImageWindowType, 0.89f, 0.18f, 0.05f, 0.06f, create, "", {},
               kOptionImages[4]},
              {"gui_roomlist_create_mod_text", kLabelType, 0.5f, 0.25f, 0.46f, 0.06f, create},
              {"gui_roomlist_create_name_word", kLabelType, 0.5f, 0.34f, 0.14f, 0.06f, create, "Name"},
              {"gui_roomlist_create_name_text", kEditboxType, 0.65f, 0.34f, 0.31f, 0.06f, create, "",
               kEditEvents},
              {"gui_roomlist_create_player_word", kLabelType, 0.5f, 0.43f, 0.14f, 0.06f, create, "Players"},
              {"gui_roomlist_create_pw", kCheckboxType, 0.49f, 0.52f, 0.16f, 0.06f, create, "Password",
               {{"MouseClick", "MC_create_pw"}}},
              {"gui_roomlist_create_pw_text", kEditboxType, 0.65f, 0.52f, 0.31f, 0.06f, create},
              {"gui_roomlist_create_pw_disable", kImageWindowType, 0.65f, 0.52f, 0.31f, 0.06f, create, "", {},
               kCoverImage},
              {coop, kPlainWindowType, 0.5f, 0.61f, 0.46f, 0.06f, create},
              {"gui_roomlist_coop_empty0", kButtonType, 0.0f, 0.0f, 0.32f, 1.0f, coop, "Players?",
               {{"MouseEnter", "CoopTipsEnter"}, {"MouseLeave", "CoopTipsLeave"}}},
              {"gui_roomlist_coop_empty1", kButtonType, 0.34f, 0.0f, 0.32f, 1.0f, coop, "Grounds?",
               {{"MouseEnter", "CoopTipsEnter"}, {"MouseLeave", "CoopTipsLeave"}}},
              {"gui_roomlist_coop_empty2", kButtonType, 0.68f, 0.0f, 0.32f, 1.0f, coop, "Rules?",
               {{"MouseEnter", "CoopTipsEnter"}, {"MouseLeave", "CoopTipsLeave"}}}}),
        {3, 1, 1, 0.0f, 0.0f, 0.0f, 0.0f,
         {{"gui_roomlist_create_coop%d", kPanelType, 0.5f, 0.68f, 0.46f, 0.16f, create},
          {"gui_roomlist_coop_tips_%d_text", kMultiLineTextType, 0.02f, 0.05f, 0.96f, 0.9f,
           "gui_roomlist_create_coop%d"}}},
        // The player numbers' lists after the windows below them, so that an open list drops
        // over them.
        Once({{"gui_roomlist_create_player", kComboboxType, 0.65f, 0.43f, 0.18f, 0.05f, create},
              {"gui_roomlist_create_player_friend", kComboboxType, 0.65f, 0.43f, 0.18f, 0.05f, create},
              {"gui_roomlist_create_player_coop", kComboboxType, 0.65f, 0.43f, 0.18f, 0.05f, create},
              {"gui_roomlist_create_create", kButtonType, 0.5f, 0.88f, 0.22f, 0.08f, create, "Create",
               {{"MouseClick", "MC_create_room"}}},
              {"gui_roomlist_create_back", kButtonType, 0.74f, 0.88f, 0.22f, 0.08f, create, "Back",
               {{"MouseClick", "MC_create_back"}}},
              {"gui_roomlist_create_back_kq", kButtonType, 0.74f, 0.88f, 0.22f, 0.08f, create, "Back",
               {{"MouseClick", "MC_create_back"}}}}),
    });
    // The range must match the group of tips above, which makes three repeats starting at 1: the
    // names are formed again here, for 1, 2 and 3. A tip added to the group needs this bound
    // raised too, or its text would be missing from the set.
    for (int i = 1; i <= 3; ++i) l.s.worded.insert(N("gui_roomlist_coop_tips_%d_text", i));
    // These rows begin with the handler's name instead of a window's name. The three buttons are
    // 0.29 wide at 0.04, 0.355 and 0.67, which leaves gaps of 0.025 and ends at 0.96. They start
    // at 0.76, below the line of text that ends at 0.72.
    AddHandlerButtons(l, {{"MC_quest", panel, 0.04f, 0.76f, 0.29f, 0.16f, "Quests"},
                          {"MC_Practice", panel, 0.355f, 0.76f, 0.29f, 0.16f, "Practice"},
                          {"MC_Mission", panel, 0.67f, 0.76f, 0.29f, 0.16f, "Missions"}});
    // The list gathers the handlers of the whole screen, whether bound in a row, by
    // AddHandlerButtons or through the shared event lists. MBU_back appears once although two
    // buttons at the same place use it, gui_roomlist_list_back and gui_roomlist_list_back_kq.
    l.Handlers({"MBU_label",      "SPC_scroll",          "MC_btn",           "MDC_btn",
                "MBU_enter",      "A_ground",            "TC_pw",            "MC_pw_enter",
                "MC_pw_cancel",   "MBU_back",            "MBU_invite",       "MC_quest",
                "MC_Practice",    "MC_Mission",          "MC_CoopTips",      "IMEOn",
                "IMEOff",         "TipsEnter",           "TipsLeave",        "TipsMove",
                "MC_new",         "MC_create_back",      "MC_create_room",   "MC_create_pw",
                "MC_create_map_left", "MC_create_map_right", "MC_create_mode_left", "MC_create_mode_right",
                "MC_random",      "MBU_quickstart",      "CoopTipsEnter",    "CoopTipsLeave",
                "MC_practice_yes", "MC_practice_no"});
    return l.s;
}

// The waiting room: the roles and the chosen role's description at the upper left, the chat (a
// panel of the global layer) in the upper middle, the number of players and the co-op tips at
// the upper right, the seats' speech bubbles at the sides, the room's commands along the bottom;
// its two dialogs in the lower middle, clear of the chat, which stays above them.
ScreenEntry RoomScreen() {
    // Windows go in from the room's own furniture to its dialogs, the information panel gi and the
    // player panel pi, so these lie over roles, tips and speech bubbles. Both dialogs span 288 to
    // 532 down, which ends just above the command bar at 536.
    Layout l("room");
    const char* const main = "gui_room_main";
    const char* const role = "gui_room_role";
    const char* const coop = "gui_room_create_coop";
    // The information panel: the room's number, name and password each after its word.
    const char* const gi = "gui_room_gi";
    // The master and player groups fill the same rectangle of the information panel with two
    // versions of the same facts: the master's has edit boxes and a password checkbox, the
    // player's a label and a plain mark. A change to the place of one should be made to both, or
    // the words beside them no longer line up.
    const char* const master = "gui_room_gi_master";
    const char* const player = "gui_room_gi_player";
    // The player information panel.
    const char* const pi = "gui_room_pi";
    // Like the pair in the information panel, this group shares its rectangle with another,
    // gui_room_pi_player. Only this one has buttons in it, "Kick" and "Team"; the player's group
    // is an empty window of the same size.
    const char* const piMaster = "gui_room_pi_master";
    // Start and Ready share one place in the bar, with Ready over Start if both are shown. The six
    // speech bubbles stand in two columns: x is 8 or 8 + 564 = 572, where the right one ends at
    // 792, and y is 296, 374 or 452, so the last ends at 522, above the bar at 536. The coop_empty
    // buttons count from 0, the tips they stand beside from 1. The four card buttons share the
    // handler MC_pi_usecard, so their window names are what sets them apart.
    AddTable(l, {
        // The title on two lines where a long name asks for them (the chat stands right of it).
        Once({{"gui_room_title", kMultiLineTextType, 6.0f, 58.0f, 228.0f, 46.0f, "", "", {}, "", kUnderMenu},
              {"gui_room_event", kPanelType, 250.0f, 300.0f, 300.0f, 160.0f, "", "", {}, "", kUnderMenu},
              {main, kPlainWindowType, 8.0f, 536.0f, 784.0f, 58.0f, "", "", {}, "", kUnderMenu},
              {"gui_room_main_start", kButtonType, 0.8f, 0.1f, 0.18f, 0.4f, main, "Start",
               {{"MouseClick", "MC_start"}}},
              {"gui_room_main_ready", kCheckboxType, 0.8f, 0.1f, 0.18f, 0.4f, main, "Ready",
               {{"MouseClick", "MC_ready"}}},
              {"gui_room_main_exit", kButtonType, 0.8f, 0.55f, 0.18f, 0.4f, main, "Exit",
               {{"MouseClick", "MC_exit"}}},
              {"gui_room_main_change", kButtonType, 0.6f, 0.1f, 0.18f, 0.4f, main, "Change",
               {{"MouseClick", "MC_change"}}},
              {"gui_room_main_info", kButtonType, 0.6f, 0.55f, 0.18f, 0.4f, main, "Info",
               {{"MouseClick", "MC_gi"}}},
              {"gui_room_main_invite", kButtonType, 0.4f, 0.55f, 0.18f, 0.4f, main, "Invite",
               {{"MouseClick", "MBU_invite"}}},
              {"gui_room_main_changestars", kButtonType, 0.4f, 0.1f, 0.18f, 0.4f, main, "AI",
               {{"MouseClick", "MC_updateAI"}}},
              {"gui_room_main_event", kPanelType, 0.2f, 0.1f, 0.18f, 0.8f, main},
              {"gui_room_main_club_l_name", kLabelType, 0.0f, 0.1f, 0.1f, 0.3f, main},
              {"gui_room_main_club_l_emblem0", kPanelType, 0.0f, 0.5f, 0.04f, 0.4f, main},
              {"gui_room_main_club_l_emblem1", kPanelType, 0.05f, 0.5f, 0.04f, 0.4f, main},
              {"gui_room_main_club_r_name", kLabelType, 0.1f, 0.1f, 0.1f, 0.3f, main},
              {"gui_room_main_club_r_emblem0", kPanelType, 0.1f, 0.5f, 0.04f, 0.4f, main},
              {"gui_room_main_club_r_emblem1", kPanelType, 0.15f, 0.5f, 0.04f, 0.4f, main},
              // Positions.
              {"gui_room_role_label_attacker", kImageWindowType, 5.0f, 106.0f, 74.0f, 26.0f, "", "", {}, "",
               kUnderMenu},
              {"gui_room_role_button_attacker", kButtonType, 5.0f, 106.0f, 74.0f, 26.0f, "", "Attacker",
               {{"MouseClick", "MBU_attacker"}, {"MouseEnter", "ME_attacker"},
                {"MouseLeave", "ML_attacker"}}, "",
               kUnderMenu},
              {"gui_room_role_label_helper", kImageWindowType, 80.0f, 106.0f, 74.0f, 26.0f, "", "", {}, "",
               kUnderMenu},
              {"gui_room_role_button_helper", kButtonType, 80.0f, 106.0f, 74.0f, 26.0f, "", "Helper",
               {{"MouseClick", "MBU_helper"}, {"MouseEnter", "ME_helper"}, {"MouseLeave", "ML_helper"}}, "",
               kUnderMenu},
              {"gui_room_role_label_defender", kImageWindowType, 155.0f, 106.0f, 74.0f, 26.0f, "", "", {}, "",
               kUnderMenu},
              {"gui_room_role_button_defender", kButtonType, 155.0f, 106.0f, 74.0f, 26.0f, "", "Defender",
               {{"MouseClick", "MBU_defender"}, {"MouseEnter", "ME_defender"},
                {"MouseLeave", "ML_defender"}}, "",
               kUnderMenu},
              {role, kPanelType, 8.0f, 136.0f, 220.0f, 170.0f, "", "", {}, "", kUnderMenu},
              {"gui_room_role_icon", kImageWindowType, 0.05f, 0.02f, 0.9f, 0.14f, role},
              {"gui_room_role_title", kLabelType, 0.05f, 0.18f, 0.9f, 0.14f, role},
              {"gui_room_role_aim_text_0", kLabelType, 0.05f, 0.34f, 0.9f, 0.14f, role},
              {"gui_room_role_aim_text_1", kLabelType, 0.05f, 0.5f, 0.9f, 0.14f, role},
              {"gui_room_role_reward_text_0", kLabelType, 0.05f, 0.66f, 0.9f, 0.14f, role},
              {"gui_room_role_reward_text_1", kLabelType, 0.05f, 0.82f, 0.9f, 0.14f, role},
              {"gui_room_player_num_tital", kLabelType, 568.0f, 62.0f, 90.0f, 24.0f, "", "Players", {}, "",
               kUnderMenu},
              // Co-op tips and hint bubbles.
              {coop, kPlainWindowType, 568.0f, 90.0f, 224.0f, 24.0f, "", "", {}, "", kUnderMenu}}),
        {4, 0, 4, 0.0f, 0.0f, 0.25f, 0.0f,
         {{"gui_room_coop_empty%d", kButtonType, 0.0f, 0.0f, 0.245f, 1.0f, coop, "?",
           {{"MouseEnter", "CoopTipsEnter"}, {"MouseLeave", "CoopTipsLeave"}}}}},
        {4, 1, 1, 568.0f, 118.0f, 0.0f, 0.0f,
         {{"gui_room_create_coop%d", kPanelType, 0.0f, 0.0f, 224.0f, 100.0f, "", "", {}, "", kUnderMenu},
          {"gui_room_coop_tips_%d_text", kMultiLineTextType, 0.02f, 0.05f, 0.96f, 0.9f,
           "gui_room_create_coop%d", "",
           {}, "", kFromParent}}},
        {6, 0, 2, 8.0f, 296.0f, 564.0f, 78.0f,
         {{"gui_room_coop%d", kPanelType, 0.0f, 0.0f, 220.0f, 70.0f, "", "", {}, "", kUnderMenu},
          {"gui_room_coop_%d_text", kMultiLineTextType, 0.05f, 0.05f, 0.9f, 0.9f, "gui_room_coop%d", "", {},
           "",
           kFromParent}}},
        // The player number's list after the tips below it, so that the open list drops over them.
        Once({{"gui_room_player_num_combox", kComboboxType, 660.0f, 62.0f, 132.0f, 22.0f, "", "",
               {{"ListSelectionAccepted", "LSA_change_num"}}, "", kUnderMenu},
              {gi, kPlainWindowType, 120.0f, 288.0f, 560.0f, 244.0f, "", "", {}, "", kUnderMenu},
              {"gui_room_gi_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, gi},
              {"gui_room_gi_number_word", kLabelType, 0.05f, 0.03f, 0.18f, 0.06f, gi, "Room"},
              {"gui_room_gi_number_text", kLabelType, 0.24f, 0.03f, 0.2f, 0.06f, gi},
              {"gui_room_gi_name_word", kLabelType, 0.05f, 0.1f, 0.18f, 0.08f, gi, "Name"},
              {"gui_room_gi_pw_word", kLabelType, 0.05f, 0.2f, 0.18f, 0.08f, gi, "Password"},
              {master, kPlainWindowType, 0.24f, 0.1f, 0.71f, 0.2f, gi},
              {"gui_room_gi_master_name_text", kEditboxType, 0.0f, 0.0f, 1.0f, 0.4f, master, "",
               kEditEvents},
              {"gui_room_gi_master_pw", kCheckboxType, 0.0f, 0.5f, 0.1f, 0.4f, master, "",
               {{"MouseClick", "MC_gi_pw"}}},
              {"gui_room_gi_master_pw_text", kEditboxType, 0.12f, 0.5f, 0.88f, 0.4f, master},
              {"gui_room_gi_master_pw_disable", kImageWindowType, 0.12f, 0.5f, 0.88f, 0.4f, master, "", {},
               kCoverImage},
              {player, kPlainWindowType, 0.24f, 0.1f, 0.71f, 0.2f, gi},
              {"gui_room_gi_player_name_text", kLabelType, 0.0f, 0.0f, 1.0f, 0.4f, player},
              {"gui_room_gi_player_pw", kPanelType, 0.0f, 0.5f, 0.1f, 0.4f, player},
              {"gui_room_gi_mode_l", kButtonType, 0.05f, 0.32f, 0.06f, 0.06f, gi, "<",
               {{"MouseClick", "MC_gi_mode_l"}}},
              {"gui_room_gi_mode_name", kLabelType, 0.12f, 0.32f, 0.3f, 0.06f, gi},
              {"gui_room_gi_mode_r", kButtonType, 0.43f, 0.32f, 0.06f, 0.06f, gi, ">",
               {{"MouseClick", "MC_gi_mode_r"}}},
              {"gui_room_gi_map_mod_text", kLabelType, 0.02f, 0.7f, 0.46f, 0.07f, gi},
              {"gui_room_gi_mode_itemo", kImageWindowType, 0.52f, 0.32f, 0.05f, 0.06f, gi, "", {},
               kOptionImages[0]},
              {"gui_room_gi_mode_gko", kImageWindowType, 0.58f, 0.32f, 0.05f, 0.06f, gi, "", {},
               kOptionImages[1]},
              {"gui_room_gi_mode_itemx", kImageWindowType, 0.64f, 0.32f, 0.05f, 0.06f, gi, "", {},
               kOptionImages[2]},
              {"gui_room_gi_mode_gkx", kImageWindowType, 0.7f, 0.32f, 0.05f, 0.06f, gi, "", {},
               kOptionImages[3]},
              {"gui_room_gi_mode_stake", kImageWindowType, 0.76f, 0.32f, 0.05f, 0.06f, gi, "", {},
               kOptionImages[4]},
              {"gui_room_gi_map_player", kComboboxType, 0.05f, 0.4f, 0.3f, 0.08f, gi},
              {"gui_room_gi_map_player_friend", kComboboxType, 0.05f, 0.4f, 0.3f, 0.08f, gi},
              {"gui_room_gi_map_player_coop", kComboboxType, 0.05f, 0.4f, 0.3f, 0.08f, gi},
              {"gui_room_gi_map_map", kImageWindowType, 0.5f, 0.45f, 0.4f, 0.3f, gi, "", {},
               kPitchPreviewImage},
              {"gui_room_gi_map_l", kButtonType, 0.5f, 0.76f, 0.06f, 0.06f, gi, "<",
               {{"MouseClick", "MC_gi_map_l"}}},
              {"gui_room_gi_map_random", kButtonType, 0.6f, 0.76f, 0.2f, 0.06f, gi, "Random",
               {{"MouseClick", "MC_gi_map_random"}}},
              {"gui_room_gi_map_r", kButtonType, 0.84f, 0.76f, 0.06f, 0.06f, gi, ">",
               {{"MouseClick", "MC_gi_map_r"}}},
              {"gui_room_gi_mapname_1", kLabelType, 0.05f, 0.55f, 0.4f, 0.06f, gi},
              {"gui_room_gi_mapname_2_0", kLabelType, 0.05f, 0.55f, 0.4f, 0.06f, gi},
              {"gui_room_gi_mapname_2_1", kLabelType, 0.05f, 0.62f, 0.4f, 0.06f, gi},
              {"gui_room_gi_change", kButtonType, 0.55f, 0.9f, 0.2f, 0.08f, gi, "Apply",
               {{"MouseClick", "MC_gi_change"}}},
              {"gui_room_gi_close", kButtonType, 0.77f, 0.9f, 0.2f, 0.08f, gi, "Close",
               {{"MouseClick", "MC_gi_close"}}},
              {pi, kPanelType, 200.0f, 288.0f, 400.0f, 244.0f, "", "", {}, "", kUnderMenu},
              {"gui_room_pi_name", kLabelType, 0.05f, 0.02f, 0.9f, 0.07f, pi},
              {"gui_room_pi_comment", kLabelType, 0.05f, 0.1f, 0.9f, 0.07f, pi},
              {"gui_room_pi_game", kLabelType, 0.05f, 0.18f, 0.4f, 0.06f, pi},
              {"gui_room_pi_wins", kLabelType, 0.5f, 0.18f, 0.4f, 0.06f, pi},
              {"gui_room_pi_goal", kLabelType, 0.05f, 0.25f, 0.4f, 0.06f, pi},
              {"gui_room_pi_assist", kLabelType, 0.5f, 0.25f, 0.4f, 0.06f, pi},
              {"gui_room_pi_disconnections", kLabelType, 0.05f, 0.32f, 0.4f, 0.06f, pi},
              {"gui_room_manner", kPanelType, 0.5f, 0.32f, 0.4f, 0.06f, pi},
              {"gui_room_pi_level", kLabelType, 0.05f, 0.39f, 0.9f, 0.06f, pi}}),
        {4, 0, 4, 0.05f, 0.46f, 0.12f, 0.0f,
         {{"gui_room_pi_emblem%d", kPanelType, 0.0f, 0.0f, 0.1f, 0.08f, pi}}},
        Once({{piMaster, kPlainWindowType, 0.05f, 0.56f, 0.9f, 0.1f, pi},
              {"gui_room_pi_master_ban", kButtonType, 0.0f, 0.0f, 0.45f, 1.0f, piMaster, "Kick",
               {{"MouseClick", "MC_pi_kickout"}}},
              {"gui_room_pi_master_change", kButtonType, 0.5f, 0.0f, 0.45f, 1.0f, piMaster, "Team",
               {{"MouseClick", "MC_pi_change"}}},
              {"gui_room_pi_player", kPlainWindowType, 0.05f, 0.56f, 0.9f, 0.1f, pi},
              {"gui_room_pi_add", kButtonType, 0.05f, 0.68f, 0.4f, 0.08f, pi, "Friend",
               {{"MouseClick", "MBU_pi_add"}}},
              {"gui_room_pi_whisper", kButtonType, 0.5f, 0.68f, 0.4f, 0.08f, pi, "Whisper",
               {{"MouseClick", "MC_pi_whisper"}}},
              {"gui_room_pi_red", kButtonType, 0.05f, 0.78f, 0.2f, 0.08f, pi, "Red",
               {{"MouseClick", "MC_pi_usecard"}}},
              {"gui_room_pi_yellow", kButtonType, 0.27f, 0.78f, 0.2f, 0.08f, pi, "Yellow",
               {{"MouseClick", "MC_pi_usecard"}}},
              {"gui_room_pi_green", kButtonType, 0.49f, 0.78f, 0.2f, 0.08f, pi, "Green",
               {{"MouseClick", "MC_pi_usecard"}}},
              {"gui_room_pi_vip", kButtonType, 0.71f, 0.78f, 0.2f, 0.08f, pi, "VIP",
               {{"MouseClick", "MC_pi_usecard"}}},
              {"gui_room_pi_close", kButtonType, 0.7f, 0.9f, 0.25f, 0.08f, pi, "Close",
               {{"MouseClick", "MC_pi_close"}}}}),
    });
    // The same four names as in the tips group above, which starts at 1, hence the bound with its
    // end included.
    for (int i = 1; i <= 4; ++i) l.s.worded.insert(N("gui_room_coop_tips_%d_text", i));
    // The speech bubbles, unlike the tips, are numbered from 0, so this loop covers 0 to 5. The
    // number of bubbles and this bound have to change together.
    for (int n = 0; n < 6; ++n) l.s.worded.insert(N("gui_room_coop_%d_text", n));
    // No row of this screen spells out IMEOn or IMEOff; the room's name box takes the shared
    // kEditEvents instead. The other names each appear in a row above, some of them, such as
    // CoopTipsEnter and MC_pi_usecard, in several windows.
    l.Handlers({"MC_exit",       "MC_ready",     "MC_start",         "MC_pi_close",   "MC_change",
                "MC_updateAI",   "MC_pi_kickout", "MC_gi",           "MC_gi_close",   "MC_gi_change",
                "MC_gi_map_l",   "MC_gi_map_r",  "MC_gi_pw",         "MC_pi_change",  "MC_pi_whisper",
                "MC_gi_mode_l",  "MC_gi_mode_r", "MC_gi_map_random", "MBU_pi_add",    "MBU_invite",
                "LSA_change_num", "IMEOn",       "IMEOff",           "MC_pi_usecard", "MBU_attacker",
                "ME_attacker",   "ML_attacker",  "MBU_helper",       "ME_helper",     "ML_helper",
                "MBU_defender",  "ME_defender",  "ML_defender",      "CoopTipsEnter", "CoopTipsLeave"});
    return l.s;
}

// clang-format on

// The room's equipment pickers lie beside the own player's side of the room, so that the room
// stays in sight and the own figure shows what it wears: the screen places the picker's panel
// ("_root", two thirds of the screen wide) at the left or at the right of the band below the
// menu. The panel: a page title, the tabs, the grid of the shown tab's bag with its scroll bar, a
// line on how to wear, the slots of the page and the buttons. A cell is its icon, its marks and
// covers, then the frame window over them, which takes the mouse and shows the highlight.
ScreenEntry RoomPickerScreen(const char* kind) {
    // The kind decides every name and nearly every choice below. With "cloth" the layout becomes
    // "room_cloth" and the windows start with "gui_room_cloth". The pointer must not be null, as a
    // std::string is built from it straight away.
    const std::string word = kind;
    const std::string p = "gui_room_" + word;
    Layout l("room_" + word);
    // The flags are exclusive. Tests for cloth and skill leave everything else to the last branch,
    // so a kind that matches none of the three gets the item page's title, slots and click
    // handler, but not the number pictures or the NoButton entry, which ask for item itself.
    const bool cloth = word == "cloth", skill = word == "skill", item = word == "item";
    // Three rows of cells in each picker: 4 * 3 = 12 for skills, whose cells are wider, and 5 * 3
    // = 15 for clothes and items. The grid loop relies on both values to place a cell.
    const int perRow = skill ? 4 : 5, cells = perRow * 3;
    // Only the grid's cells use this handler, which differs by kind; a click on a slot is bound to
    // MouseSelectClick in all the pickers. The pointer is to a literal, so it stays valid for the
    // handler list at the end.
    const char* click = cloth ? "MouseClothClick" : skill ? "MouseSkillClick" : "MouseItemClick";
    // Cells and slot frames share these three bindings, whose handlers bear the names of the
    // events themselves. The lambda holds l by reference and so may only be called while this
    // function runs.
    auto hover = [&l](const std::string& name) {
        l.Bind(name, "MouseEnter", "MouseEnter");
        l.Bind(name, "MouseLeave", "MouseLeave");
        l.Bind(name, "MouseMove", "MouseMove");
    };
    // Three nested windows: place fills the screen, root is the part that the screen can move
    // within it, and the panel fills root. The boxes from here on are fractions of the panel, or
    // of a page that fills the panel, so they hold wherever root is put.
    const std::string place = p + "_place", rootBox = p + "_root", panel = p + "_bg01";
    l.Add(place, kPlainWindowType, "", Box(0, 0, 1, 1));
    l.Add(rootBox, kPlainWindowType, place, Box(0, 0, 0.67125f, 0.87f));
    l.Add(panel, kPanelType, rootBox, Box(0, 0, 1, 1));
    // The darker band behind the slots, from 0.69 to 0.89. It holds both the frames (0.705 to
    // 0.835) and their words (0.84 to 0.885), and it is added before them so that it stays behind.
    l.Add(p + "_bg02", kPanelType, panel, Box(0.015f, 0.69f, 0.97f, 0.2f));
    // A slot: its icon and marks, the frame over them, and its word below.
    auto slot = [&](int j, float x, const std::string& parent, const std::string& slotWord) {
        // The slot number j goes into every name here, so within one picker each number may be
        // used once, even on different pages. The clothes use 0 to 11, the skills 0 to 3 and the
        // items 0 to 2.
        const std::string frame = p + N("_say_select%d", j);
        // Fixed size and height for the slots of all pickers; only x changes from call to call.
        // The covers of the item slots further down repeat these numbers and must be kept equal to
        // them.
        const float w = 0.15f, y = 0.705f, h = 0.13f;
        // The icon is drawn 0.01 smaller on each side than the frame, so the frame's edge stays
        // visible around it.
        l.Add(p + N("_say_select_label%d", j), kImageWindowType, parent,
              Box(x + 0.01f, y + 0.01f, w - 0.02f, h - 0.02f));
        // Two small marks in the upper corners, the rate at the left and the lock at the right.
        // The lock ends exactly at the right edge of the slot, since it starts at x + w - 0.04 and
        // is 0.04 wide.
        if (cloth) {
            l.Add(p + N("_say_select_rate%d", j), kImageWindowType, parent, Box(x, y, 0.04f, 0.045f));
            l.Picture(p + N("_say_select_lock%d", j), parent, Box(x + w - 0.04f, y, 0.04f, 0.045f),
                      "set:emblem_08 image:small_lock");
        }
        // Two pictures side by side at the lower right, one for each digit: with w = 0.15 the left
        // one covers x + 0.09 to x + 0.115 and the right one goes on to x + 0.14. They end 0.01
        // short of the frame's right and lower edges.
        if (item) {
            l.Add(p + N("_select_number_%d_1", j), kImageWindowType, parent,
                  Box(x + w - 0.06f, y + h - 0.06f, 0.025f, 0.05f));
            l.Add(p + N("_select_number_%d_2", j), kImageWindowType, parent,
                  Box(x + w - 0.035f, y + h - 0.06f, 0.025f, 0.05f));
        }
        // The frame is added after the icon and the marks so that it lies over them and receives
        // the click and the pointer's moves; added earlier, it would lose them wherever a picture
        // covers it.
        l.Add(frame, kImageWindowType, parent, Box(x, y, w, h));
        l.Bind(frame, "MouseClick", "MouseSelectClick");
        l.Add(p + N("_say_word%d", j), kLabelType, parent, Box(x, 0.84f, w, 0.045f));
        l.Caption(p + N("_say_word%d", j), slotWord);
        hover(frame);
    };
    // Six tabs fit the panel's width with these values: the last starts at 0.03 + 5 * 0.158 = 0.82
    // and ends at 0.97, the same margin as at the left. A slot is also 0.15 wide, which lets each
    // stand right under its own tab.
    const float tabW = 0.15f, tabStep = 0.158f;
    if (cloth) {
        // Two pages: the clothes (tabs 0 to 5) and the accessories (6 to 11), each with its tabs
        // and its slots.
        static const char* const kSlotWords[12] = {"Hair", "Face", "Top",   "Legs", "Shoes", "Kit",
                                                   "Eyes", "Body", "Hands", "Arms", "Feet",  "Back"};
        // The names are matched letter by letter, so the spelling has to stay: the page's root and
        // title have "accesory", while the two background panels made for it below are spelled
        // "accessory".
        const std::string pages[2] = {p + "_root_cloth", p + "_root_accesory"};
        for (int page = 0; page < 2; ++page) {
            const std::string& root = pages[page];
            // Each page fills the panel, which lets both use the same positions; they lie on top
            // of each other and are told apart by which one is shown.
            l.Add(root, kPlainWindowType, panel, Box(0, 0, 1, 1));
            // The second page brings its own panels behind title and slots. They are added before
            // the page's title, tabs and slots, or they would cover them.
            if (page == 1) {
                l.Add("gui_room_accessory_bg01", kPanelType, root, Box(0.015f, 0.01f, 0.97f, 0.075f));
                l.Add("gui_room_accessory_bg02", kPanelType, root, Box(0.015f, 0.69f, 0.97f, 0.2f));
            }
            l.Add(root + "_title", kLabelType, root, Box(0.03f, 0.015f, 0.94f, 0.065f));
            l.Caption(root + "_title", page == 0 ? "Clothes" : "Accessories");
            for (int i = 0; i < 6; ++i) {
                // Tabs and slots are numbered through both pages: on page 1 the tab at i = 2 is
                // number 6 + 2 = 8, with the word "Hands". The position uses i, not t, so that
                // both pages start at the left edge.
                const int t = 6 * page + i;
                const std::string lab = p + N("_lab%d", t), big = p + N("_big_lab%d", t);
                const float x = 0.03f + tabStep * float(i);
                l.Add(lab, kButtonType, root, Box(x, 0.09f, tabW, 0.065f));
                l.Caption(lab, kSlotWords[t]);
                // The mark of the chosen tab is a thin bar from 0.157 to 0.169, between the tab's
                // lower edge at 0.155 and the first row of cells at 0.18.
                l.Picture(big, root, Box(x, 0.157f, tabW, 0.012f), kChosenTabImage);
                // The list is a temporary, but a range-based for keeps it until the loop ends.
                // Besides the click that changes the tab, the three pointer events show, move and
                // hide the tip of the tab.
                for (const TableEvent& event : std::vector<TableEvent>{{"MouseClick", "LabChange"},
                                                                       {"MouseEnter", "TipsEnter"},
                                                                       {"MouseLeave", "TipsLeave"},
                                                                       {"MouseMove", "TipsMove"}})
                    l.Bind(lab, event.event, event.handler);
                // The slot gets the same number, column and word as the tab above it, so a piece
                // of clothing and the tab of its kind can be matched by number alone.
                slot(t, x, root, kSlotWords[t]);
            }
        }
    } else if (skill) {
        // The tabs over both pages; the special actions' page with the three key slots, the
        // ultra action's with its one.
        l.Add(p + "_title", kLabelType, panel, Box(0.03f, 0.015f, 0.94f, 0.065f));
        l.Caption(p + "_title", "Special moves");
        const char* const kTabWords[2] = {"Special actions", "Ultra action"};
        // Two wide tabs, at 0.03 and 0.50, the second ending at 0.94. They are children of the
        // panel and not of a page, so they stay in place while the pages below them change. Unlike
        // the clothes' tabs they have a click only and no tip.
        for (int t = 0; t < 2; ++t) {
            const std::string lab = p + N("_lab%d", t), big = p + N("_big_lab%d", t);
            const float x = 0.03f + 0.47f * float(t);
            l.Add(lab, kButtonType, panel, Box(x, 0.09f, 0.44f, 0.065f));
            l.Caption(lab, kTabWords[t]);
            l.Picture(big, panel, Box(x, 0.157f, 0.44f, 0.012f), kChosenTabImage);
            l.Bind(lab, "MouseClick", "LabChange");
        }
        // Both pages fill the panel and hold just their slots, and for the ultra action a backing
        // of its own; the grid of cells belongs to the panel and serves both.
        const std::string sa = p + "_root_sa", ua = p + "_root_ua";
        l.Add(sa, kPlainWindowType, panel, Box(0, 0, 1, 1));
        l.Add(ua, kPlainWindowType, panel, Box(0, 0, 1, 1));
        // This panel covers the common band behind the slots at exactly its place, and goes in
        // before the slot so that the slot lies over it.
        l.Add(p + "_ua_red_bg01", kPanelType, ua, Box(0.015f, 0.69f, 0.97f, 0.2f));
        slot(0, 0.03f, ua, "Ultra");
        const char* const kKeys[3] = {"Z", "X", "C"};
        // Slots 1 to 3 belong to the keys Z, X and C, hence j - 1 for both the word and the place:
        // x is 0.03, 0.255 and 0.48. Slot 1 stands where slot 0 stands on the other page, which
        // does no harm as their parents differ.
        for (int j = 1; j < 4; ++j) slot(j, 0.03f + 0.225f * float(j - 1), sa, kKeys[j - 1]);
    } else {
        // This branch also takes any kind that is neither cloth nor skill. It has no tabs and no
        // pages: its title and slots are direct children of the panel.
        l.Add(p + "_title", kLabelType, panel, Box(0.03f, 0.015f, 0.94f, 0.065f));
        l.Caption(p + "_title", "Items for the match");
        // Numbers count from 0 in the window names but from 1 in the captions, so _say_select0 is
        // "Slot 1". The x values are those of the skill slots: 0.03, 0.255 and 0.48.
        for (int j = 0; j < 3; ++j) slot(j, 0.03f + 0.225f * float(j), panel, N("Slot %d", j + 1));
        // The covers of the slots the character cannot use yet: the third opens at level 15.
        for (int j = 1; j < 3; ++j) {
            // The cover repeats the box of the slot's frame and is added after it, so while shown
            // it hides the slot and lies between the frame and the pointer. Slot 0 has no cover.
            const std::string cover = p + N("_say_gray%d", j);
            l.Picture(cover, panel, Box(0.03f + 0.225f * float(j), 0.705f, 0.15f, 0.13f),
                      "set:actioncoach_02 image:gray");
            // Only the third slot's cover carries words. The label is a child of the cover, so its
            // box is a fraction of the cover: full width, and the middle part of the height from
            // 0.3 to 0.7.
            if (j == 2) {
                l.Add(cover + "_word", kLabelType, cover, Box(0, 0.3f, 1, 0.4f));
                l.Caption(cover + "_word", "Level 15");
            }
        }
    }
    // The widths keep both grids left of the scroll bar at 0.93. Four skill cells end at 0.03 + 3
    // * 0.225 + 0.215 = 0.92, five others at 0.03 + 4 * 0.178 + 0.17 = 0.912. A wider cell or a
    // further column would run under the bar.
    const float cw = skill ? 0.215f : 0.17f, step = skill ? 0.225f : 0.178f;
    for (int i = 0; i < cells; ++i) {
        const std::string cell = p + N("_select%d", i);
        // Cells run row by row: the remainder gives the column and the whole-number division the
        // row. With five to a row, cell 7 is in column 2 of row 1, at x = 0.386 and y = 0.33. The
        // last row ends at 0.48 + 0.14 = 0.62, level with the end of the scroll bar.
        const float x = 0.03f + step * float(i % perRow), y = 0.18f + 0.15f * float(i / perRow), h = 0.14f;
        l.Add(p + N("_select_label%d", i), kImageWindowType, panel,
              Box(x + 0.01f, y + 0.01f, cw - 0.02f, h - 0.02f));
        // The wrapping covers the whole cell and so hides the icon added before it; the rate mark
        // comes after the wrapping and stays visible in the upper left corner.
        if (cloth) {
            l.Add(p + N("_wrap%d", i), kImageWindowType, panel, Box(x, y, cw, h));
            l.Add(p + N("_rate%d", i), kImageWindowType, panel, Box(x, y, 0.04f, 0.045f));
        }
        // The same two digit pictures as in an item slot, at the same distance from the lower
        // right corner, so the numbers look alike in the bag and in the slots.
        if (item) {
            l.Add(p + N("_number_%d_1", i), kImageWindowType, panel,
                  Box(x + cw - 0.06f, y + h - 0.06f, 0.025f, 0.05f));
            l.Add(p + N("_number_%d_2", i), kImageWindowType, panel,
                  Box(x + cw - 0.035f, y + h - 0.06f, 0.025f, 0.05f));
        }
        // As with the slots, the frame window comes last within its cell, over icon, covers and
        // digits, and carries all the cell's bindings.
        l.Add(cell, kImageWindowType, panel, Box(x, y, cw, h));
        l.Bind(cell, "MouseClick", click);
        hover(cell);
    }
    // The text follows the kind with the same tests as the branches above, so again whatever is
    // neither cloth nor skill gets the words for items.
    const char* const hint = cloth   ? "Right-click to wear or unwrap; drag onto its slot"
                             : skill ? "Right-click to put a move on its key"
                                     : "Right-click to take one into the match";
    l.Add(p + "_hint", kLabelType, panel, Box(0.03f, 0.632f, 0.94f, 0.05f));
    l.Caption(p + "_hint", hint);
    // The information panel lies over the right part of the grid, since it is added after the
    // cells. It reaches to 0.95, past the scroll bar's left edge at 0.93; the bar is added after
    // it and so remains on top there.
    l.Add(p + "_info", kPanelType, panel, Box(0.5f, 0.2f, 0.45f, 0.3f));
    l.Add(p + "_scroll_big", kVScrollbarType, panel, Box(0.93f, 0.18f, 0.04f, 0.44f));
    l.Bind(p + "_scroll_big", "ScrollPosChanged", "ScrollbarPosChanged");
    // The last argument is the handler of the click. The button ends at 0.97, and the one the
    // clothes add at its left runs from 0.53 to 0.74, which leaves a gap of 0.02.
    l.CaptionedButton(p + "_close", panel, Box(0.76f, 0.905f, 0.21f, 0.07f), "Close", "StageClose");
    if (cloth) {
        l.CaptionedButton(p + "_rest", panel, Box(0.53f, 0.905f, 0.21f, 0.07f), "Take off all", "ClothRest");
        // The clothes have a longer list than the others: their tabs bind the tip events and their
        // extra button binds ClothRest. The other pickers bind none of these.
        l.Handlers({"MouseEnter", "MouseLeave", "MouseMove", "MouseClothClick", "MouseSelectClick",
                    "ClothRest", "LabChange", "StageClose", "ScrollbarPosChanged", "TipsEnter", "TipsLeave",
                    "TipsMove"});
    } else {
        // The variable click stands for the one name that differs between these pickers, so the
        // list cannot drift from what the cells were bound to.
        l.Handlers({"MouseEnter", "MouseLeave", "MouseMove", click, "MouseSelectClick", "LabChange",
                    "StageClose", "ScrollbarPosChanged"});
        // The item picker has one tab only.
        if (item) l.NoButton({"LabChange"});
    }
    return l.s;
}

// ---- The lobby's marks ----

namespace {

// The marks picture: the load lights 1 to 10 side by side in its first row (a bar filled by the
// load, green to 6, yellow to 8, red beyond, as the lobby's busy and full marks tell it), the
// badges of the lobby kinds in the second, and the chosen lobby's marks in the third: double
// stars and points, a free lobby, a busy one and a full one. The tabs' pictures, which the
// tabs draw with their own look, take a clear place.
constexpr int kLight = 16, kBadge = 32, kMark = 16, kBadgesTop = 16, kMarksTop = 48;
// One set of colours for two uses: the bars of the load lights and the discs for a free, a busy
// and a full lobby. A lobby's light and its mark therefore agree in colour, and a change here
// alters both.
constexpr paint::Rgba kFree = {60, 200, 80, 255}, kBusy = {240, 200, 40, 255}, kFull = {220, 50, 40, 255};

// Lights 1 to 6 give the free colour, 7 and 8 the busy one, and 9 and 10 the full one. The tests
// run upwards, so the second is reached only for values above 6.
paint::Rgba LoadColour(int light) {
    return light <= 6 ? kFree : light <= 8 ? kBusy : kFull;
}

// A named rectangle of the marks picture, in pixels from its upper left corner, with the image set
// it is listed under. The set is a plain pointer and must point to text that outlives the struct,
// here literals; the name is owned, because most names are put together with a number.
struct LobbyImage {
    const char* set;
    std::string name;
    int x, y, w, h;
};

// The list says where each mark lies, and DrawLobbyMarks paints those places; nothing but the
// shared constants ties the two together. Moving a mark means changing both, or a name would show
// a wrong piece of the picture.
std::vector<LobbyImage> LobbyImages() {
    std::vector<LobbyImage> images;
    // Lights count from 1 but the columns from 0, hence light - 1: light_01 starts at 0 and
    // light_10 at 144, ending at 160, the full width of the picture. The two-digit form keeps the
    // zero in the names below ten.
    for (int light = 1; light <= 10; ++light)
        images.push_back({"lobby_02", N("light_%02d", light), kLight * (light - 1), 0, kLight, kLight});
    // One row of badges is shared out among three image sets, indexed by kind: title_0 and title_1
    // belong to lobby_02, title_2 and title_3 to lobby_04, and title_4 to lobby_05. A lookup needs
    // the matching pair of set and name.
    const char* const sets[5] = {"lobby_02", "lobby_02", "lobby_04", "lobby_04", "lobby_05"};
    for (int kind = 0; kind < 5; ++kind)
        images.push_back({sets[kind], N("title_%d", kind), kBadge * kind, kBadgesTop, kBadge, kBadge});
    // The order is fixed by the drawing: cell 0 gets the "X2" text, cells 1 to 3 the discs in the
    // free, busy and full colours. Thus mod_good is the free disc and mod_full the last one.
    const char* const marks[4] = {"mod_double", "mod_good", "mod_busy", "mod_full"};
    for (int m = 0; m < 4; ++m) images.push_back({"lobby_03", marks[m], kMark * m, kMarksTop, kMark, kMark});
    // The first cell after the four marks, from 64 to 80 across in the third row. DrawLobbyMarks
    // paints nothing there, and that must remain so: anything drawn in it would appear on the
    // tabs.
    const int clear = 4 * kMark;
    // Each of the six tabs needs three names, and all eighteen entries point at the same unpainted
    // cell. The names must exist even though they show nothing, so that a lookup of a tab's
    // picture finds an entry.
    for (int tab = 0; tab < 6; ++tab) {
        images.push_back({"lobby_04", N("%d_normal", tab), clear, kMarksTop, kMark, kMark});
        images.push_back({"lobby_04", N("%d_on", tab), clear, kMarksTop, kMark, kMark});
        images.push_back({"lobby_05", N("%d", tab), clear, kMarksTop, kMark, kMark});
    }
    return images;
}

}  // namespace

// The picture is built row by row at the places that LobbyImages lists. Later shapes paint over
// earlier ones, so within each mark the order runs from the back to the front.
Picture DrawLobbyMarks() {
    using namespace paint;
    // The size follows from the grid: 160 is ten lights of 16 or five badges of 32, and 64 is the
    // three rows of 16, 32 and 16. A further light or badge kind needs a wider picture.
    Picture p = Blank(160, 64);
    for (int light = 1; light <= 10; ++light) {
        const int x = kLight * (light - 1);
        // Three layers make one light: the dark ground, the bar, then the outline one pixel thick.
        // The ground and the outline share a box of 14 by 8, which leaves a pixel free at each
        // side of the cell.
        Fill(p, x + 1, 4, kLight - 2, 8, {30, 36, 44, 255});
        // The multiplication comes first because these are whole numbers: 12 * 5 / 10 gives 6
        // pixels for light 5, whereas 5 / 10 taken first would give 0. Light 1 gets 12 / 10 = 1
        // pixel, so it is never empty, and light 10 gets 12, which fills the inside of the outline
        // exactly.
        Fill(p, x + 2, 5, (kLight - 4) * light / 10, 6, LoadColour(light));
        Frame(p, x + 1, 4, kLight - 2, 8, 1, {200, 210, 220, 255});
    }
    // The index is the kind of lobby, the same number that is written on the badge and used in the
    // image name title_0 to title_4.
    const Rgba badges[5] = {{90, 150, 230, 255},
                            {80, 190, 110, 255},
                            {230, 170, 60, 255},
                            {200, 90, 200, 255},
                            {230, 80, 70, 255}};
    for (int kind = 0; kind < 5; ++kind) {
        // The centre of the badge's cell: for kind 0 it is at 16, 32 and for kind 4 at 144, 32.
        // The y value adds the height of the lights' row above.
        const float cx = float(kBadge * kind) + kBadge / 2.0f, cy = kBadgesTop + kBadge / 2.0f;
        // A light disc and a smaller coloured one over it leave a ring of 2 pixels. The outer
        // radius of 14.5 makes a disc 29 wide, so it stays within its cell of 32 and does not
        // spill into the neighbour's image.
        Disc(p, cx, cy, 14.5f, {240, 240, 240, 255});
        Disc(p, cx, cy, 12.5f, badges[kind]);
        // The string made by N is a temporary that lives until the call has ended, so its c_str()
        // is valid here; the pointer must not be kept for later.
        CentredText(p, int(cx), int(cy), 2, N("%d", kind).c_str(), kWhite);
    }
    CentredText(p, kMark / 2, kMarksTop + kMark / 2, 1, "X2", kBusy);
    // Cell 0 holds the text, so the discs start at m = 1 and take their colour from m - 1. A
    // radius of 6 leaves 2 pixels around the disc in a cell of 16.
    const Rgba states[3] = {kFree, kBusy, kFull};
    for (int m = 1; m < 4; ++m)
        Disc(p, float(kMark * m) + kMark / 2.0f, kMarksTop + kMark / 2.0f, 6.0f, states[m - 1]);
    return p;
}

// Turns the list of images into one document for each set, then names these sets in the scheme
// document. It should run once on a given map, after the scheme document is in it: a second run
// would replace the set documents but insert the scheme's lines again.
void AddLobbyScreenDocuments(std::map<std::string, std::string>& docs) {
    // Grouped by set name because the list mixes the sets: lobby_04, for example, has badges as
    // well as tab pictures. The map also gives the sets a fixed, sorted order.
    std::map<std::string, std::string> sets;
    for (const LobbyImage& image : LobbyImages()) {
        // The index creates an empty string the first time a set turns up, and the test below uses
        // that emptiness to write the opening tag exactly once. The closing tag is left out until
        // all the images have been added.
        std::string& xml = sets[image.set];
        if (xml.empty())
            xml = std::string("<ImageSet Name=\"") + image.set + "\" Imagefile=\"" + kLobbyMarksFile +
                  "\" ResourceGroup=\"GUI\" NativeHorzRes=\"800\" NativeVertRes=\"600\">\n";
        // The buffer bounds the line: snprintf would cut a longer one off, which would leave a
        // broken tag. The names used here have about ten characters at most and fit easily. They
        // go in without escaping, so a new name must not contain quotes, ampersands or angle
        // brackets.
        char line[200];
        std::snprintf(line, sizeof line,
                      "  <Image Name=\"%s\" XPos=\"%d\" YPos=\"%d\" Width=\"%d\" Height=\"%d\"/>\n",
                      image.name.c_str(), image.x, image.y, image.w, image.h);
        xml += line;
    }
    // Collects one line for each set, so that the scheme document has to be searched and changed
    // just once.
    std::string scheme;
    for (const auto& [set, xml] : sets) {
        // The key has the ending .xml and no leading slash, while the Filename in the scheme's
        // line has the slash and no ending: "gui/imageset_lobby_02.xml" against
        // "/gui/imageset_lobby_02". An existing document under the same key is replaced.
        docs["gui/imageset_" + set + ".xml"] = xml + "</ImageSet>\n";
        scheme += "  <ImageSet Name=\"" + set + "\" Filename=\"/gui/imageset_" + set + "\"/>\n";
    }
    // The index adds an empty document if the scheme is not in the map yet. The closing tag is
    // then not found and nothing is inserted, so the sets would have their documents but no scheme
    // would name them.
    std::string& system = docs[kSchemeDocument];
    // The search runs from the end to find the last closing tag, and the lines go in just before
    // it, as the final children of the scheme. Appending to the text instead would put them
    // outside the root element.
    const size_t end = system.rfind("</GUIScheme>");
    if (end != std::string::npos) system.insert(end, scheme);
}

}  // namespace demo
