// The club screen's layout: the no-club view (club list, join view, founding steps), the
// own-club view (common information, tabs and their panels), the icon table, the help, the
// explanation editor and the screen's message box.

#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>

#include "demo/DemoData.h"
#include "demo/DemoLayoutBuilder.h"
#include "server/ClubRules.h"

namespace demo {

namespace {

constexpr char kScrollbar[] = "Orvo/FacVScrollbarBigBlue";
constexpr char kCheckbox[] = "Orvo/FacCheckbox";

void ScrollBar(Layout& l, const std::string& name, const std::string& parent, const char* handler) {
    l.Add(name, kScrollbar, parent);
    l.Bind(name, "ScrollPosChanged", handler);
}

void MultiEdit(Layout& l, const std::string& name, const std::string& parent) {
    l.Add(name, kMultiLineFieldType, parent);
    l.Bind(name, "Activated", "IMEOn");
    l.Bind(name, "Deactivated", "IMEOff");
}

// A dialog of one text to write: its title (twice, the second as its shadow) at the top, the
// box below it and the two answers at the bottom.
void TextDialog(Layout& l, const std::string& root, const std::string& titles, const std::string& box,
                const char* okHandler, const char* okCaption, const char* cancelHandler) {
    EditPanel(l, root, "", Box(0.22f, 0.3f, 0.56f, 0.35f));
    for (int i = 1; i >= 0; --i)
        l.Add(titles + std::to_string(i), kLabelType, root, Box(0.04f, 0.04f, 0.92f, 0.14f));
    MultiEdit(l, box, root);
    l.s.places[box] = Box(0.04f, 0.2f, 0.92f, 0.56f);
    const std::string prefix = root.substr(0, root.size() - 5);
    l.CaptionedButton(prefix + "_ok", root, Box(0.18f, 0.8f, 0.3f, 0.14f), okCaption, okHandler);
    l.CaptionedButton(prefix + "_cancel", root, Box(0.52f, 0.8f, 0.3f, 0.14f), "Cancel", cancelHandler);
}

void ClubList(Layout& l) {
    // The list serves the join view and the own club's club tab alike: it stands at the right,
    // where the own club's tabs show their panels. Columns: the emblem, the level, the name, the
    // points and the members; a header row of titles with a sort button at the end of each, eight
    // club lines, the pages and the search.
    const std::string root = "gui_club_club_list_root";
    EditPanel(l, root, "", Box(0.45f, 0.17f, 0.54f, 0.74f));
    const float columnX[4] = {0.12f, 0.36f, 0.62f, 0.79f};
    const float columnW[4] = {0.24f, 0.26f, 0.17f, 0.2f};
    const char* const sorts[4] = {"gui_club_club_list_level", "gui_club_club_list_clubname",
                                  "gui_club_club_list_point", "gui_club_club_list_number"};
    for (int i = 1; i <= 4; ++i) {
        const float x = columnX[i - 1], w = columnW[i - 1];
        l.Add(N("gui_club_club_list_tital%d", i), kLabelType, root, Box(x, 0.02f, w - 0.05f, 0.06f));
        l.Add(N("gui_club_club_list_tital_arrow%d", i), kPanelType, root,
              Box(x + w - 0.05f, 0.02f, 0.015f, 0.06f));
        l.CaptionedButton(sorts[i - 1], root, Box(x + w - 0.035f, 0.02f, 0.03f, 0.06f), "v",
                          "MC_ClubListSort");
    }
    for (int n = 1; n <= 8; ++n) {
        const float y = 0.1f + 0.085f * float(n - 1);
        for (int part = 0; part < 3; ++part)
            l.Add(N("gui_club_club_list_line_%02d_bg", n - 1) + std::to_string(part), kPanelType, root,
                  Box(0.01f + 0.327f * float(part), y, 0.327f, 0.08f));
        l.Add(N("gui_club_club_list_%02d_emblem_back", n), kImageWindowType, root,
              Box(0.02f, y, 0.1f, 0.08f));
        l.Add(N("gui_club_club_list_%02d_emblem_front", n), kImageWindowType, root,
              Box(0.04f, y + 0.01f, 0.06f, 0.06f));
        const char* const parts[4] = {"gui_club_club_list_%02d_lv", "gui_club_club_list_%02d_name",
                                      "gui_club_club_list_%02d_pt", "gui_club_club_list_%02d_num"};
        for (int i = 0; i < 4; ++i)
            l.Add(N(parts[i], n), kLabelType, root, Box(columnX[i], y, columnW[i], 0.08f));
        // Over the line, drawing nothing, the window that takes its clicks.
        const std::string line = N("gui_club_club_list_%02d_select", n);
        l.Add(line, kLabelType, root, Box(0.01f, y, 0.98f, 0.08f));
        l.Bind(line, "MouseClick", "MC_ClubList");
        l.Bind(line, "MouseDoubleClick", "MDC_ClubList");
    }
    // clang-format off
    AddTable(l, {Once({
        {"gui_club_club_list_back_button", kButtonType, 0.3f, 0.8f, 0.08f, 0.07f, root.c_str(), "<",
         {{"MouseClick", "MC_ClubListBack"}}},
        {"gui_club_club_list_page_number", kLabelType, 0.39f, 0.8f, 0.12f, 0.07f, root.c_str()},
        {"gui_club_club_list_next_button", kButtonType, 0.52f, 0.8f, 0.08f, 0.07f, root.c_str(), ">",
         {{"MouseClick", "MC_ClubListNext"}}},
        {"gui_club_club_list_search", kEditboxType, 0.02f, 0.9f, 0.6f, 0.08f, root.c_str(), "", kEditEvents},
        {"gui_club_club_list_search_button", kButtonType, 0.64f, 0.9f, 0.33f, 0.08f, root.c_str(), "Search",
         {{"MouseClick", "MC_ClubListSearch"}}}})});
    // clang-format on
    // A club's information, in the list's place: its emblem and name, its explanation, five
    // lines of values, and the way back to the list.
    const char* const info = "gui_club_club_info_root";
    // clang-format off
    AddTable(l, {Once({{info, kPanelType, 0.45f, 0.17f, 0.54f, 0.74f},
                       {"gui_club_club_info_emblem1", kImageWindowType, 0.03f, 0.03f, 0.12f, 0.12f, info},
                       {"gui_club_club_info_emblem0", kImageWindowType, 0.05f, 0.05f, 0.08f, 0.08f, info},
                       {"gui_club_club_info_name_shadow", kLabelType, 0.2f, 0.05f, 0.75f, 0.08f, info},
                       {"gui_club_club_info_name", kLabelType, 0.2f, 0.05f, 0.75f, 0.08f, info},
                       {"gui_club_club_info_explain", kMultiLineTextType, 0.03f, 0.18f, 0.94f, 0.3f,
                        info}})});
    // clang-format on
    // Each line is written twice, its shadow (the second) under the text.
    for (int i = 0; i < 5; ++i)
        for (int j = 1; j >= 0; --j)
            l.Add(N("gui_club_club_info_info%d_", i) + std::to_string(j), kLabelType, info,
                  Box(0.05f, 0.51f + 0.075f * float(i), 0.9f, 0.07f));
    l.CaptionedButton("gui_club_club_info_return", info, Box(0.65f, 0.9f, 0.32f, 0.08f), "Back to the list",
                      "MC_ClubListReturn");
}

// The icon table: 18 cells in three rows of six, each a frame, the item's icon in it and over
// them the cell's own window, which draws nothing and takes the click; the scroll bar at the right.
void IconTable(Layout& l) {
    const char* const root = "gui_club_icon_table_root";
    // clang-format off
    AddTable(l, {
        Once({{root, kPanelType, 0.6f, 0.45f, 0.38f, 0.45f},
              {"gui_club_icon_table_scrollbar", kScrollbar, 0.95f, 0.03f, 0.04f, 0.94f, root, "",
               {{"ScrollPosChanged", "SPC_IconTable"}}}}),
        {18, 1, 6, 0.01f, 0.03f, 0.155f, 0.32f,
         {{"gui_club_icon_table_side_%02d", kPanelType, 0.0f, 0.0f, 0.15f, 0.3f, root},
          {"gui_club_icon_table_icon_%02d", kImageWindowType, 0.02f, 0.04f, 0.11f, 0.22f, root},
          {"gui_club_icon_table_check_%02d", kLabelType, 0.0f, 0.0f, 0.15f, 0.3f, root, "",
           {{"MouseClick", "MC_IconTable"}, {"MouseEnter", "ME_IconTable"},
            {"MouseLeave", "ML_IconTable"}}}}},
    });
    // clang-format on
}

void NoClubView(Layout& l) {
    const char* const noclub = "gui_club_noclub_root";
    const char* const main = "gui_club_noclub_main_root";
    // Joining.
    const char* const join = "gui_club_join_club_root";
    const char* const right = "gui_club_join_club_right_root";
    // clang-format off
    AddTable(l, {Once({
        {noclub, kPlainWindowType, 0.0f, 0.1f, 1.0f, 0.9f},
        {main, kPanelType, 0.6f, 0.1f, 0.38f, 0.5f, noclub},
        {"gui_club_noclub_tital_text", kMultiLineTextType, 0.0f, 0.0f, 0.0f, 0.0f, main, "", {}, "", kInGrid},
        {"gui_club_noclub_create", kButtonType, 0.0f, 0.0f, 0.0f, 0.0f, main, "Found a club",
         {{"MouseClick", "MC_CreateClub"}}, "", kInGrid},
        {"gui_club_noclub_join", kButtonType, 0.0f, 0.0f, 0.0f, 0.0f, main, "Apply to club",
         {{"MouseClick", "MC_JoinClub"}}, "", kInGrid},
        {join, kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f, noclub},
        {"gui_club_join_club_left_root", kPlainWindowType, 0.0f, 0.0f, 0.58f, 1.0f, join},
        {"gui_club_join_club_list_root", kPlainWindowType, 0.0f, 0.0f, 0.0f, 0.0f,
         "gui_club_join_club_left_root", "",
         {}, "", kInGrid},
        {right, kPanelType, 0.02f, 0.1f, 0.4f, 0.5f, join},
        {"gui_club_join_club_info_root", kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f, right},
        {"gui_club_join_club_help", kMultiLineTextType, 0.05f, 0.05f, 0.9f, 0.4f, right},
        {"gui_club_join_club_check", kMultiLineTextType, 0.05f, 0.48f, 0.9f, 0.25f, right}})});
    // clang-format on
    l.CaptionedButton("gui_club_join_club_info_button", right, Box(0.03f, 0.8f, 0.3f, 0.15f), "My club",
                      "MC_JoinClubInfo");
    l.CaptionedButton("gui_club_join_club_cancel_button", right, Box(0.35f, 0.8f, 0.3f, 0.15f), "Withdraw",
                      "MC_CancelJoinClub");
    l.CaptionedButton("gui_club_join_club_info_join", right, Box(0.67f, 0.8f, 0.3f, 0.15f), "Apply",
                      "MC_JoinSelectClub");
    TextDialog(l, "gui_club_join_club_msg_root", "gui_club_join_club_msg_title_",
               "gui_club_join_club_msg_info", "MC_JionClubOK", "Send", "MC_JionClubCancel");
    // Founding.
    const std::string create = "gui_club_create_club_root";
    l.Add(create, kPlainWindowType, noclub, Box(0, 0, 1, 1));
    const std::string left = "gui_club_create_left_root";
    l.Add(left, kPanelType, create, Box(0.02f, 0.1f, 0.55f, 0.8f));
    // The four steps' titles in a row, the current step's text below them (one place, one shown),
    // the back button at the lower left and the next or finish button at the lower right.
    for (int step = 1; step <= 4; ++step) {
        const float x = 0.02f + 0.245f * float(step - 1);
        l.Add(N("gui_club_create_step%d_title_a", step), kPanelType, left, Box(x, 0.02f, 0.11f, 0.08f));
        l.Add(N("gui_club_create_step%d_title_b", step), kPanelType, left,
              Box(x + 0.115f, 0.02f, 0.11f, 0.08f));
        l.Add(N("gui_club_create_club_steptext%d", step), kMultiLineTextType, left,
              Box(0.05f, 0.14f, 0.9f, 0.66f));
    }
    const struct {
        const char* name;
        const char* handler;
        const char* caption;
        float x;
    } steps[] = {{"gui_club_create_club_button_back_01", "MC_CreatePageBack", "Back", 0.05f},
                 {"gui_club_create_club_button_back", "MC_CreatePageBack", "Back", 0.05f},
                 {"gui_club_create_club_button_next_01", "MC_CreatePageNext", "Next", 0.7f},
                 {"gui_club_create_club_button_next", "MC_CreatePageNext", "Next", 0.7f},
                 {"gui_club_create_club_button_finish", "MC_CreateEnd", "Found", 0.7f}};
    for (const auto& button : steps) {
        l.Button(button.name, left, button.handler);
        l.s.places[button.name] = Box(button.x, 0.86f, 0.25f, 0.1f);
        l.s.captions[button.name] = button.caption;
    }
    const std::string rightRoot = "gui_club_create_right_root";
    EditPanel(l, rightRoot, create, Box(0.6f, 0.05f, 0.38f, 0.38f));
    const std::string name = "gui_club_create_club_right_main";
    l.Add(name, kPlainWindowType, rightRoot, Box(0, 0, 1, 1));
    l.Edit("gui_club_create_club_nametext", name);
    MultiEdit(l, "gui_club_create_club_explaintext", name);
    l.Image("gui_club_create_club_nameinfo_text", name);
    l.Image("gui_club_create_club_explaininfo_text", name);
    // The emblem: which half the icon table picks (the marked one), the symbol and the shape
    // picked, and both combined between them.
    const std::string emblem = "gui_club_create_club_right_emblem";
    l.Add(emblem, kPlainWindowType, rightRoot, Box(0, 0, 1, 1));
    l.CaptionedButton(emblem + "_front", emblem, Box(0.05f, 0.05f, 0.42f, 0.16f), "Symbol",
                      "MC_CreateEmblemTypeChange");
    l.CaptionedButton(emblem + "_back", emblem, Box(0.53f, 0.05f, 0.42f, 0.16f), "Shape",
                      "MC_CreateEmblemTypeChange");
    l.Add(emblem + "_front_b", kPanelType, emblem, Box(0.05f, 0.22f, 0.42f, 0.04f));
    l.Add(emblem + "_back_b", kPanelType, emblem, Box(0.53f, 0.22f, 0.42f, 0.04f));
    l.Add(emblem + "_up_icon_front", kImageWindowType, emblem, Box(0.06f, 0.4f, 0.24f, 0.4f));
    l.Add(emblem + "_up_icon_final_back", kImageWindowType, emblem, Box(0.38f, 0.4f, 0.24f, 0.4f));
    l.Add(emblem + "_up_icon_final_front", kImageWindowType, emblem, Box(0.42f, 0.47f, 0.16f, 0.26f));
    l.Add(emblem + "_up_icon_back", kImageWindowType, emblem, Box(0.7f, 0.4f, 0.24f, 0.4f));
    // The uniforms: the other sex's button, the three slots (the marked one picked in the icon
    // table) and the item picked for each.
    const std::string cloth = "gui_club_create_club_right_cloth";
    l.Add(cloth, kPlainWindowType, rightRoot, Box(0, 0, 1, 1));
    l.CaptionedButton("gui_club_create_club_cloth_boy", cloth, Box(0.05f, 0.05f, 0.9f, 0.15f),
                      "To the boys' uniform", "MC_CreateClothSexChange");
    l.CaptionedButton("gui_club_create_club_cloth_girl", cloth, Box(0.05f, 0.05f, 0.9f, 0.15f),
                      "To the girls' uniform", "MC_CreateClothSexChange");
    const char* const kinds[3][2] = {{"upper", "Upper"}, {"pants", "Pants"}, {"pr", "PR item"}};
    for (int i = 0; i < 3; ++i) {
        const std::string base = std::string("gui_club_create_club_cloth_") + kinds[i][0];
        const float x = 0.05f + 0.31f * float(i);
        l.CaptionedButton(base, cloth, Box(x, 0.26f, 0.28f, 0.15f), kinds[i][1], "MC_CreateClothTypeChange");
        l.Add(base + "_b", kPanelType, cloth, Box(x, 0.42f, 0.28f, 0.04f));
        l.Add(base + "_icon", kImageWindowType, cloth, Box(x + 0.04f, 0.52f, 0.2f, 0.38f));
    }
    const std::string over = "gui_club_create_club_right_over";
    l.Add(over, kPlainWindowType, rightRoot, Box(0, 0, 1, 1));
    l.Text("gui_club_create_club_info_text", over);
}

void OwnClubView(Layout& l) {
    // The own club: its common information at the left (the screen places the level-up button
    // 254 pixels in, beside the line of the level), the chat below it (the chat's holder spans
    // the whole view, in whose lower left the chat places itself), the tabs and the chosen panel at
    // the right.
    const std::string club = "gui_club_club_root";
    // The common information ends above the chat's tabs.
    const char* const common = "gui_club_club_common";
    const std::string tabs = "gui_club_club_right_tabs";
    // clang-format off
    AddTable(l, {
        Once({{"gui_club_club_root", kPlainWindowType, 0.0f, 0.09f, 1.0f, 0.91f},
              {common, kPanelType, 0.01f, 0.01f, 0.4f, 0.47f, "gui_club_club_root"}}),
        {8, 0, 1, 0.0f, 0.0f, 0.0f, 0.12f,
         {{"gui_club_club_common_info_line%d", kLabelType, 0.04f, 0.02f, 0.76f, 0.11f, common}}},
        Once({{"gui_club_club_common_scrollbar", kScrollbar, 0.94f, 0.03f, 0.05f, 0.94f, common, "",
               {{"ScrollPosChanged", "SPC_ClubCommonInfo"}}},
              {"gui_club_club_common_info_lvup", kButtonType, 0.8f, 0.3f, 0.13f, 0.1f, common, "Up",
               {{"MouseClick", "MC_ClubLVUp"}}},
              {"gui_club_club_common_info_chat_root", kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f,
               "gui_club_club_root"},
              {"gui_club_club_right_tabs", kPlainWindowType, 0.45f, 0.01f, 0.54f, 0.06f,
               "gui_club_club_root"}}),
    });
    // clang-format on
    // Each tab as wide as its word asks.
    const char* const tabWords[6] = {"Board", "Members", "Power", "Uniform", "Clubs", "More"};
    const float tabWidths[6] = {0.16f, 0.2f, 0.16f, 0.19f, 0.15f, 0.14f};
    float x = 0.0f;
    for (int tab = 0; tab < 6; ++tab) {
        const float w = tabWidths[tab] - 0.007f;
        l.Add(N("gui_club_club_right_lab%d_bg", tab), kImageWindowType, tabs, Box(x, 0.85f, w, 0.15f));
        l.Add(N("gui_club_club_right_lab%d_pic", tab), kImageWindowType, tabs, Box(x, 0, w, 0.85f));
        l.Button(N("gui_club_club_right_lab%d", tab), tabs, "MC_ClubPageChange");
        l.s.places[N("gui_club_club_right_lab%d", tab)] = Box(x, 0, w, 0.85f);
        x += tabWidths[tab];
        l.s.captions[N("gui_club_club_right_lab%d", tab)] = tabWords[tab];
    }
    const std::string area = Box(0.45f, 0.08f, 0.54f, 0.91f);
    // The message board.
    // The board: the two placards with their titles, then the notes, each with its button.
    const std::string msg = "gui_club_club_right_msg_root";
    l.Add(msg, kPanelType, club, area);
    // The titles the screen writes, the placard's and the notes', each twice in one place (the
    // second its shadow), and the placard, likewise.
    for (const char* part : {"top", "normal"})
        for (int i = 1; i >= 0; --i)
            l.Add(std::string("gui_club_club_right_msg_") + part + "_tital" + std::to_string(i), kLabelType,
                  msg, Box(0.03f, *part == 't' ? 0.02f : 0.36f, 0.9f, 0.06f));
    for (int i = 1; i >= 0; --i)
        l.Add(N("gui_club_club_right_msg_topmsg%d", i), kMultiLineTextType, msg,
              Box(0.03f, 0.09f, 0.9f, 0.25f));
    const std::string notes = "gui_club_club_right_msg_normal_root";
    l.Add(notes, kPlainWindowType, msg, Box(0.03f, 0.43f, 0.88f, 0.42f));
    for (int i = 0; i < 3; ++i) {
        l.Add(N("gui_club_club_right_msg_normal%d_msg", i), kMultiLineTextType, notes,
              Box(0, 0.02f + 0.33f * float(i), 0.83f, 0.3f));
        l.Button(N("gui_club_club_right_msg_normal%d_x", i), notes, "MC_EditNormalMsg");
        l.s.places[N("gui_club_club_right_msg_normal%d_x", i)] =
            Box(0.85f, 0.02f + 0.33f * float(i), 0.15f, 0.15f);
        l.s.captions[N("gui_club_club_right_msg_normal%d_x", i)] = "Delete";
    }
    l.Add("gui_club_club_right_msg_scrollbar", kScrollbar, msg, Box(0.93f, 0.43f, 0.05f, 0.42f));
    l.Bind("gui_club_club_right_msg_scrollbar", "ScrollPosChanged", "SPC_ClubMsg");
    // The screen opens the note editor from its "add" handler (MC_EditTopMsg) and the placard's
    // from its "new" one (MC_NewMsg), and enables each by the right it needs.
    l.CaptionedButton("gui_club_club_right_msg_add", msg, Box(0.03f, 0.88f, 0.3f, 0.09f), "New note",
                      "MC_EditTopMsg");
    l.CaptionedButton("gui_club_club_right_msg_edit", msg, Box(0.36f, 0.88f, 0.3f, 0.09f), "Placard",
                      "MC_NewMsg");
    TextDialog(l, "gui_club_club_right_msg_newmsg_root", "gui_club_club_right_msg_newmsg_title_",
               "gui_club_club_right_msg_newmsg_edit", "MC_NewMsgConfirm", "Post", "MC_NewMsgCancel");
    // The club list tab.
    const std::string clubs = "gui_club_club_right_clublist_root";
    l.Add(clubs, kPlainWindowType, club, area);
    l.CaptionedButton("gui_club_clublist_change", clubs, Box(0.65f, 0.92f, 0.33f, 0.07f), "Our explanation",
                      "MC_ClubInfoChange");
    // The members, with the invitation's edit box among them: a panel that lets it take the keys.
    const std::string members = "gui_club_club_right_memberlist_root";
    EditPanel(l, members, club, area);
    // Five columns, as the screen titles them: emblem, level, name, class, points; a header row
    // of titles (a sort button at the end of each but the emblem's), eight member lines, the
    // pages and the invitation.
    // Each title stands whole beside its sort button ("Emblem" was cut to "Emblen").
    const float columnX[5] = {0.01f, 0.18f, 0.35f, 0.61f, 0.78f};
    const float columnW[5] = {0.17f, 0.17f, 0.26f, 0.17f, 0.2f};
    const char* const headers[5] = {nullptr, "gui_club_memberlist_level", "gui_club_memberlist_playername",
                                    "gui_club_memberlist_rank", "gui_club_memberlist_point"};
    for (int i = 0; i < 5; ++i) {
        const float room = i == 0 ? 0.0f : 0.05f;
        const std::string cell = Box(columnX[i], 0.02f, columnW[i] - room, 0.06f);
        l.Add(N("gui_club_memberlist_tital%d_shadow", i), kLabelType, members, cell);
        l.Add(N("gui_club_memberlist_tital%d", i), kLabelType, members, cell);
        if (i == 0) {
            l.Add("gui_club_memberlist_tital_arrow0", kPanelType, members,
                  Box(columnX[0], 0.08f, 0.015f, 0.01f));
            continue;
        }
        l.Add(N("gui_club_memberlist_tital_arrow%d", i), kPanelType, members,
              Box(columnX[i] + columnW[i] - 0.05f, 0.02f, 0.015f, 0.06f));
        l.Button(headers[i], members, "MC_MemberListSort");
        l.s.places[headers[i]] = Box(columnX[i] + columnW[i] - 0.035f, 0.02f, 0.03f, 0.06f);
        l.s.captions[headers[i]] = "v";
    }
    // A line: its three backgrounds, its texts, and over them the line's own window, which draws
    // nothing and takes the clicks (the left one selects, the right one opens the member menu).
    for (int n = 1; n <= 8; ++n) {
        const float y = 0.1f + 0.085f * float(n - 1);
        for (int part = 0; part < 3; ++part)
            l.Add(N("gui_club_memberlist_line%d_bg", n - 1) + std::to_string(part), kPanelType, members,
                  Box(0.01f + 0.327f * float(part), y, 0.327f, 0.08f));
        const char* const parts[5] = {"gui_club_memberlist_%02d_emblem", "gui_club_memberlist_%02d_lv",
                                      "gui_club_memberlist_%02d_name", "gui_club_memberlist_%02d_rank",
                                      "gui_club_memberlist_%02d_point"};
        for (int i = 0; i < 5; ++i)
            l.Add(N(parts[i], n), i == 0 ? kPanelType : kLabelType, members,
                  Box(columnX[i], y, columnW[i], 0.08f));
        const std::string line = N("gui_club_memberlist_%02d_select", n);
        l.Add(line, kLabelType, members, Box(0.01f, y, 0.98f, 0.08f));
        l.Bind(line, "MouseClick", "MC_MemberList");
        l.Bind(line, "MouseDoubleClick", "MDC_MemberList");
    }
    // clang-format off
    AddTable(l, {Once({
        {"gui_club_memberlist_back_button", kButtonType, 0.3f, 0.8f, 0.08f, 0.06f, members.c_str(), "<",
         {{"MouseClick", "MC_MemberListUp"}}},
        {"gui_club_memberlist_page_number", kLabelType, 0.39f, 0.8f, 0.12f, 0.06f, members.c_str()},
        {"gui_club_memberlist_next_button", kButtonType, 0.52f, 0.8f, 0.08f, 0.06f, members.c_str(), ">",
         {{"MouseClick", "MC_MemberListDown"}}},
        {"gui_club_memberlist_add", kEditboxType, 0.02f, 0.9f, 0.6f, 0.07f, members.c_str(), "", kEditEvents},
        {"gui_club_memberlist_add_button", kButtonType, 0.64f, 0.9f, 0.33f, 0.07f, members.c_str(), "Invite",
         {{"MouseClick", "MC_AddMember"}}}})});
    // clang-format on
    // The member menu, which the screen moves beside the line it opens for: each entry's text,
    // and over it the entry's own window taking the click. The eighth entry has no function and
    // no word: it lies below the seven the menu shows.
    const std::string menu = "gui_club_club_right_memberlist_function_root";
    l.Add(menu, kPanelType, members, Box(0.55f, 0.1f, 0.4f, 0.44f));
    for (int n = 1; n <= 8; ++n) {
        const std::string entry = Box(0.03f, 0.01f + 0.14f * float(n - 1), 0.94f, 0.13f);
        l.Add(N("gui_club_memberlist_fuction_text_%02d", n), n < 8 ? kMenuEntryType : kLabelType, menu,
              entry);
        const std::string button = N("gui_club_memberlist_fuction_%02d", n);
        l.Add(button, kLabelType, menu, entry);
        l.Bind(button, "MouseClick", "MC_MemberListFunction");
    }
    // A member's card: the name at the top, the member's figure at the left (the screen stands
    // it 488 pixels in), the fields at the right, the emblems in a row below the figure, the
    // comment, the buttons for another member or for oneself at the bottom, and its close button.
    const std::string card = "gui_club_club_right_memberinfo_root";
    l.Add(card, kPanelType, club, area);
    const std::string field = "gui_club_club_right_memberinfo";
    l.Add(field + "_name_shadow", kLabelType, card, Box(0.05f, 0.02f, 0.6f, 0.07f));
    l.Add(field + "_name", kLabelType, card, Box(0.05f, 0.02f, 0.6f, 0.07f));
    // The fields one a line, each after its word; the sex and the friend mark are pictures.
    const char* const fields[][2] = {
        {"_level", "Level"},     {"_rank", "Class"},     {"_sex", "Sex"},           {"_birthday", "Birthday"},
        {"_joindate", "Joined"}, {"_total", "Games"},    {"_win", "Wins"},          {"_winrate", "Win rate"},
        {"_goal", "Goals"},      {"_assist", "Assists"}, {"_gpt", "Player points"}, {"_bpt", "Club points"},
        {"_friend", "Friend"}};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const float y = 0.1f + 0.047f * float(i);
        const std::string name = field + fields[i][0];
        l.Add(name + "_word", kLabelType, card, Box(0.48f, y, 0.24f, 0.045f));
        l.s.captions[name + "_word"] = fields[i][1];
        const bool picture =
            name.find("_sex") != std::string::npos || name.find("_friend") != std::string::npos;
        l.Add(name, picture ? kImageWindowType : kLabelType, card,
              picture ? Box(0.73f, y, 0.04f, 0.045f) : Box(0.73f, y, 0.26f, 0.045f));
    }
    l.Add(field + "_commet", kLabelType, card, Box(0.04f, 0.72f, 0.94f, 0.06f));
    // The level, the player's emblem, the club's (its back layer under its front) and one more.
    const std::pair<const char*, int> emblems[] = {
        {"_emblem0", 0}, {"_emblem1", 1}, {"_emblem2_1", 2}, {"_emblem2_0", 2}, {"_emblem3", 3}};
    for (const auto& [emblem, slot] : emblems)
        l.Add(field + emblem, kImageWindowType, card, Box(0.04f + 0.11f * float(slot), 0.63f, 0.09f, 0.08f));
    const struct {
        const char* name;
        const char* handler;
        const char* caption;
    } others[] = {{"gui_club_club_right_memberinfo_rankup", "MC_MemberInfoRankUp", "Class up"},
                  {"gui_club_club_right_memberinfo_rankdown", "MC_MemberInfoRankDown", "Class down"},
                  {"gui_club_club_right_memberinfo_leader", "MC_MemberInfoLeader", "Make leader"},
                  {"gui_club_club_right_memberinfo_ban", "MC_MemberInfoBan", "Kick out"}},
      own[] = {{"gui_club_club_right_memberinfo_canceldisband", "MC_MemberInfoCancelDisband", "Keep club"},
               {"gui_club_club_right_memberinfo_disbandclub", "MC_MemberInfoDisband", "Disband"},
               {"gui_club_club_right_memberinfo_quitclub", "MC_MemberInfoQuit", "Leave club"}};
    const std::string buttons = "gui_club_club_right_memberinfo_button_root";
    l.Add(buttons, kPlainWindowType, card, Box(0, 0.79f, 1, 0.09f));
    for (size_t i = 0; i < std::size(others); ++i) {
        l.Button(others[i].name, buttons, others[i].handler);
        l.s.places[others[i].name] = Box(0.02f + 0.245f * float(i), 0.05f, 0.23f, 0.9f);
        l.s.captions[others[i].name] = others[i].caption;
    }
    const std::string self = "gui_club_club_right_memberinfo_self_root";
    l.Add(self, kPlainWindowType, card, Box(0, 0.79f, 1, 0.09f));
    for (size_t i = 0; i < std::size(own); ++i) {
        l.Button(own[i].name, self, own[i].handler);
        l.s.places[own[i].name] = Box(0.02f + 0.33f * float(i), 0.05f, 0.3f, 0.9f);
        l.s.captions[own[i].name] = own[i].caption;
    }
    l.CaptionedButton("gui_club_club_right_memberinfo_close", card, Box(0.72f, 0.9f, 0.25f, 0.08f), "Close",
                      "MC_MemberInfoClose");
    // Power: the eight attributes in rows at the top, each its name, its bars (the cap behind the
    // club's level behind the own, which the screen sizes 13.7 pixels a level), minus, plus and
    // the level; below them the own bonus (its emblem, expiry, price and purchase), or the club's
    // editor (its explanation, cost and answers) in the same place; the leader's way to the
    // editor at the bottom.
    const std::string power = "gui_club_club_right_power_root";
    l.Add(power, kPanelType, club, area);
    const std::string rows = "gui_club_club_right_power_rows";
    l.Add(rows, kPlainWindowType, power, Box(0, 0.01f, 1, 0.52f));
    for (int i = 0; i < 8; ++i) {
        const std::string row = N("gui_club_club_right_power_row%d", i);
        l.Add(row, kPlainWindowType, rows, Box(0.02f, 0.005f + 0.124f * float(i), 0.96f, 0.115f));
        l.Add(N("gui_club_club_right_power_exp%d_text", i), kLabelType, row, Box(0, 0, 0.31f, 1));
        const struct {
            const char* pattern;
            const char* image;
        } bars[] = {{"gui_coop_club_right_power_exp%d_w", "set:demo_social image:bar_cap"},
                    {"gui_coop_club_right_power_exp%d_1", "set:demo_social image:bar_club"},
                    {"gui_coop_club_right_power_exp%d_0", "set:demo_social image:bar_own"}};
        for (const auto& bar : bars) {
            l.Add(N(bar.pattern, i), kImageWindowType, row, Box(0.32f, 0.35f, 0.34f, 0.3f));
            l.s.images[N(bar.pattern, i)] = bar.image;
        }
        l.CaptionedButton(N("gui_coop_club_right_power_minus%d", i), row, Box(0.68f, 0.05f, 0.08f, 0.9f), "-",
                          "MC_PowerMinus");
        l.CaptionedButton(N("gui_coop_club_right_power_plus%d", i), row, Box(0.77f, 0.05f, 0.08f, 0.9f), "+",
                          "MC_PowerPlus");
        l.Add(N("gui_club_club_right_power_exp%d_lv", i), kLabelType, row, Box(0.86f, 0, 0.14f, 1));
    }
    const std::string player = "gui_club_club_right_power_player_root";
    l.Add(player, kPlainWindowType, power, Box(0, 0.54f, 1, 0.33f));
    // Texts and their shadows, each pair in one place; the emblem's back and front layers.
    for (const auto& [pair, place] :
         {std::pair{"gui_club_club_right_power_player_emblem_tital", Box(0.02f, 0.02f, 0.42f, 0.16f)},
          {"gui_coop_club_right_power_player_text_time", Box(0.46f, 0.04f, 0.52f, 0.18f)},
          {"gui_coop_club_right_power_player_text_price", Box(0.46f, 0.26f, 0.52f, 0.18f)}})
        for (int i = 1; i >= 0; --i) l.Add(pair + std::to_string(i), kLabelType, player, place);
    for (const char* part :
         {"gui_club_club_right_power_player_emblem_label1", "gui_club_club_right_power_player_emblem_label2"})
        l.Add(part, kImageWindowType, player, Box(0.06f, 0.24f, 0.14f, 0.5f));
    l.CaptionedButton("gui_club_club_right_power_player_emblem", player, Box(0.23f, 0.36f, 0.2f, 0.24f),
                      "Emblem", "MC_ChangeEmblem");
    l.CaptionedButton("gui_club_club_right_power_player_buy", player, Box(0.52f, 0.6f, 0.44f, 0.26f),
                      "Buy the bonus", "MC_PersonalPowerChange");
    const std::string leader = "gui_club_club_right_power_leader_root";
    l.Add(leader, kPlainWindowType, power, Box(0, 0.88f, 1, 0.1f));
    l.CaptionedButton("gui_club_club_right_power_leader_change", leader, Box(0.02f, 0.08f, 0.6f, 0.84f),
                      "Improve the club's attributes", "MC_ClubPowerChange");
    const std::string strong = "gui_club_club_right_power_leader_strong_root";
    l.Add(strong, kPlainWindowType, power, Box(0, 0.54f, 1, 0.44f));
    for (int i = 1; i >= 0; --i) {
        l.Add(N("gui_club_club_right_power_leaderstrong_emblem_text%d", i), kMultiLineTextType, strong,
              Box(0.02f, 0.02f, 0.96f, 0.5f));
        l.Add(N("gui_coop_club_right_power_leaderstrong_text_price%d", i), kLabelType, strong,
              Box(0.02f, 0.56f, 0.96f, 0.16f));
    }
    l.CaptionedButton("gui_club_club_right_power_leaderstrong_ok", strong, Box(0.18f, 0.78f, 0.3f, 0.18f),
                      "Pay", "MC_ClubPowerChangeOK");
    l.CaptionedButton("gui_club_club_right_power_leaderstrong_cancel", strong, Box(0.52f, 0.78f, 0.3f, 0.18f),
                      "Cancel", "MC_ClubPowerChangeCancel");
    // The emblem.
    const std::string emblem = "gui_club_club_right_emblem_root";
    l.Add(emblem, kPanelType, club, area);
    // The page's top and left, beside the icon table (which the screen shows at the lower right):
    // the two halves' buttons with their marks, the symbol, the shape and both combined (the
    // symbol over the shape, all pictures), the price and its explanation, then change and back.
    const char* const page = "gui_club_club_right_emblem_root";
    // clang-format off
    AddTable(l, {Once({
        {"gui_club_club_right_emblem_lab0", kButtonType, 0.02f, 0.02f, 0.3f, 0.07f, page, "Symbol",
         {{"MouseClick", "MC_EmblemTypeChange"}}},
        {"gui_club_club_right_emblem_lab1", kButtonType, 0.34f, 0.02f, 0.3f, 0.07f, page, "Shape",
         {{"MouseClick", "MC_EmblemTypeChange"}}},
        {"gui_club_club_right_emblem_lab0_b", kPanelType, 0.02f, 0.09f, 0.3f, 0.015f, page},
        {"gui_club_club_right_emblem_lab1_b", kPanelType, 0.34f, 0.09f, 0.3f, 0.015f, page},
        {"gui_club_club_right_emblem_up_label_front", kImageWindowType, 0.02f, 0.12f, 0.14f, 0.13f, page},
        {"gui_club_club_right_emblem_up_label_back", kImageWindowType, 0.18f, 0.12f, 0.14f, 0.13f, page},
        {"gui_club_club_right_emblem_up_label_final_back", kImageWindowType, 0.36f, 0.12f, 0.14f, 0.13f,
         page},
        {"gui_club_club_right_emblem_up_label_final_front", kImageWindowType, 0.385f, 0.145f, 0.09f, 0.08f,
         page},
        {"gui_club_club_right_emblem_text", kPanelType, 0.53f, 0.12f, 0.45f, 0.06f, page},
        {"gui_club_club_right_emblem_explain_text", kPanelType, 0.53f, 0.185f, 0.45f, 0.06f, page},
        {"gui_club_club_right_emblem_change", kButtonType, 0.02f, 0.3f, 0.24f, 0.07f, page, "Change",
         {{"MouseClick", "MC_EmblemChange"}}},
        {"gui_club_club_right_emblem_back", kButtonType, 0.02f, 0.39f, 0.24f, 0.07f, page, "Back",
         {{"MouseClick", "MC_EmblemBack"}}}})});
    // clang-format on
    // The uniforms.
    const std::string cloth = "gui_club_club_right_cloth_root";
    l.Add(cloth, kPanelType, club, area);
    // The member's view, all at the right (the screen stands the uniform's figure in the left
    // part, 488 pixels in): the title and its shadow, the three uniform pieces (pictures), the
    // show mark and the buttons. The leader's editor: the sex and the three kinds in a row, the
    // picked pieces below their kinds, the explanation at the left and the commands under it,
    // beside the icon table at the lower right. Then the editor's notice.
    const char* const member = "gui_club_club_right_cloth_member_root";
    const char* const edit = "gui_club_club_right_cloth_leader_root";
    const char* const view = "gui_club_club_right_cloth_leader_view_msg_root";
    const std::vector<TableEvent> sex = {{"MouseClick", "MC_ClothSexChange"}};
    const std::vector<TableEvent> kind = {{"MouseClick", "MC_ClothTypeChange"}};
    // clang-format off
    AddTable(l, {Once({
        {member, kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f, cloth.c_str()},
        {"gui_club_club_right_cloth_member_text1", kLabelType, 0.52f, 0.02f, 0.46f, 0.07f, member},
        {"gui_club_club_right_cloth_member_text0", kLabelType, 0.52f, 0.02f, 0.46f, 0.07f, member},
        {"gui_club_club_right_cloth_member_show_text", kPanelType, 0.52f, 0.45f, 0.36f, 0.07f, member},
        {"gui_club_club_right_cloth_member_cloth_label0", kImageWindowType, 0.52f, 0.2f, 0.14f, 0.18f,
         member},
        {"gui_club_club_right_cloth_member_cloth_label1", kImageWindowType, 0.68f, 0.2f, 0.14f, 0.18f,
         member},
        {"gui_club_club_right_cloth_member_cloth_label2", kImageWindowType, 0.84f, 0.2f, 0.14f, 0.18f,
         member},
        {"gui_club_club_right_cloth_member_show_v", kCheckbox, 0.9f, 0.45f, 0.07f, 0.07f, member, "",
         {{"MouseClick", "MC_ClothEquip"}}},
        {"gui_club_club_right_cloth_member_boy", kButtonType, 0.52f, 0.6f, 0.46f, 0.08f, member,
         "Boys' uniform", sex},
        {"gui_club_club_right_cloth_member_girl", kButtonType, 0.52f, 0.6f, 0.46f, 0.08f, member,
         "Girls' uniform",
         sex},
        {"gui_club_club_right_cloth_member_changecloth", kButtonType, 0.52f, 0.72f, 0.46f, 0.08f, member,
         "Change the uniform", {{"MouseClick", "MC_ClubPageChange"}}},
        {edit, kPlainWindowType, 0.0f, 0.0f, 1.0f, 0.55f, cloth.c_str()},
        {"gui_club_club_right_cloth_leader_boy", kButtonType, 0.02f, 0.02f, 0.46f, 0.12f, edit, "Boys", sex},
        {"gui_club_club_right_cloth_leader_girl", kButtonType, 0.02f, 0.02f, 0.46f, 0.12f, edit, "Girls",
         sex},
        {"gui_club_club_right_cloth_leader_upper", kButtonType, 0.5f, 0.02f, 0.155f, 0.12f, edit, "Upper",
         kind},
        {"gui_club_club_right_cloth_leader_upper_b", kPanelType, 0.5f, 0.15f, 0.155f, 0.02f, edit},
        {"gui_club_club_right_cloth_leader_pants", kButtonType, 0.665f, 0.02f, 0.155f, 0.12f, edit, "Pants",
         kind},
        {"gui_club_club_right_cloth_leader_pants_b", kPanelType, 0.665f, 0.15f, 0.155f, 0.02f, edit},
        {"gui_club_club_right_cloth_leader_pr", kButtonType, 0.83f, 0.02f, 0.155f, 0.12f, edit, "PR", kind},
        {"gui_club_club_right_cloth_leader_pr_b", kPanelType, 0.83f, 0.15f, 0.155f, 0.02f, edit},
        {"gui_club_club_right_cloth_leader_up_label0", kImageWindowType, 0.52f, 0.2f, 0.11f, 0.26f, edit},
        {"gui_club_club_right_cloth_leader_up_label1", kImageWindowType, 0.685f, 0.2f, 0.11f, 0.26f, edit},
        {"gui_club_club_right_cloth_leader_up_label2", kImageWindowType, 0.85f, 0.2f, 0.11f, 0.26f, edit},
        {"gui_club_club_right_cloth_leader_explain_text", kPanelType, 0.02f, 0.2f, 0.46f, 0.2f, edit},
        {"gui_club_club_right_cloth_leader_back", kButtonType, 0.02f, 0.52f, 0.24f, 0.1f, edit, "Back",
         {{"MouseClick", "MC_ClubPageChange"}}},
        {"gui_club_club_right_cloth_leader_try", kButtonType, 0.02f, 0.64f, 0.24f, 0.1f, edit, "Try on",
         {{"MouseClick", "MC_ClothTry"}}},
        {"gui_club_club_right_cloth_leader_buy", kButtonType, 0.02f, 0.76f, 0.24f, 0.1f, edit, "Buy",
         {{"MouseClick", "MC_ClothBuy"}}},
        {"gui_club_club_right_cloth_leader_reset", kButtonType, 0.02f, 0.88f, 0.24f, 0.1f, edit, "Reset",
         {{"MouseClick", "MC_ClothReset"}}},
        {view, kPanelType, 0.3f, 0.3f, 0.4f, 0.35f},
        {"gui_club_club_right_cloth_leader_view_msg_title_0", kPanelType, 0.0f, 0.0f, 0.0f, 0.0f, view, "",
         {}, "",
         kInGrid},
        {"gui_club_club_right_cloth_leader_view_msg_title_1", kPanelType, 0.0f, 0.0f, 0.0f, 0.0f, view, "",
         {}, "",
         kInGrid},
        {"gui_club_club_right_cloth_leader_view_msg_ok", kButtonType, 0.0f, 0.0f, 0.0f, 0.0f, view, "",
         {{"MouseClick", "MC_ClothViewOK"}}, "", kInGrid}})});
    // clang-format on
}

}  // namespace

std::map<uint32_t, std::string> ClubTexts() {
    // The founding summary tells the coins the local server gives a new club.
    return {{6504, "Information:\nClub Name: %s\nClub Coins: " + std::to_string(orvoclub::kFoundingCoins) +
                       "\nClub Points: 0\nClub Rank: Rank.1\nClub Comment: %s"}};
}

ScreenEntry ClubScreen() {
    Layout l("club");
    // The title: the screen's decorations, the club's name and, where the screen puts them
    // (368 pixels in and a little above), its emblem's two layers.
    const std::string unshownName = "gui_club" + std::string(kUnshownSuffix);
    const char* const unshown = unshownName.c_str();
    const char* const title = "gui_club_title";
    // The emblem's place: the screen puts each layer 368 pixels in and 6 above the top of the
    // window holding it, so the holder begins 6 pixels below the title's top; the back layer
    // under the front one.
    const char* const emblem = "gui_club_title_emblem";
    // clang-format off
    AddTable(l, {Once({{unshown, kPlainWindowType, 0.0f, 0.0f, 0.0f, 0.0f},
                       {title, kPanelType, 0.01f, 0.01f, 0.98f, 0.07f},
                       {"gui_club_bg_yezi_l", kImageWindowType, 0.005f, 0.1f, 0.035f, 0.8f, title},
                       {"gui_club_bg_logo_l", kImageWindowType, 0.045f, 0.1f, 0.035f, 0.8f, title},
                       {"gui_club_name", kLabelType, 0.09f, 0.0f, 0.36f, 1.0f, title},
                       {"gui_club_name_shadow", kLabelType, 0.0f, 0.0f, 1.0f, 1.0f, unshown},
                       {emblem, kPlainWindowType, 0.0f, 0.16f, 1.0f, 0.84f, title},
                       {"gui_club_emblem_1", kImageWindowType, 0.469f, 0.0f, 0.04f, 1.0f, emblem},
                       {"gui_club_emblem_0", kImageWindowType, 0.469f, 0.0f, 0.04f, 1.0f, emblem},
                       {"gui_club_bg_yezi_m", kImageWindowType, 0.52f, 0.1f, 0.035f, 0.8f, title},
                       {"gui_club_bg_logo_r", kImageWindowType, 0.56f, 0.1f, 0.035f, 0.8f, title},
                       {"gui_club_bg_yezi_r", kImageWindowType, 0.6f, 0.1f, 0.035f, 0.8f, title},
                       {"gui_club_bg_right_root", kPlainWindowType, 0.6f, 0.1f, 0.38f, 0.8f}})});
    // clang-format on
    ClubList(l);
    NoClubView(l);
    OwnClubView(l);
    IconTable(l);
    const std::string help = "gui_club_help_root";
    l.Add(help, kPanelType, "", Box(0.15f, 0.15f, 0.7f, 0.7f));
    l.Text("gui_club_help_explain_text", help);
    for (int i = 1; i <= 5; ++i) l.Image(N("gui_club_help_explain_title_%02d", i), help);
    ScrollBar(l, "gui_club_help_explain_scrollbar", help, "SPC_Help");
    for (int e = 1; e <= 9; ++e) {
        l.Image(N("gui_club_help_explain_text_%02d", e), help);
        for (int column = 1; column <= 4; ++column)
            l.Image(N("gui_club_help_explain_yes%d_%02d", column, e), help);
    }
    l.Button("gui_club_help_close", help, "MC_HelpClose");
    TextDialog(l, "gui_club_change_club_explain_root", "gui_club_change_club_explain_title_",
               "gui_club_change_club_explain_info", "MC_ChangeClubExplainOK", "Save",
               "MC_ChangeClubExplainCancel");
    // The screen's message box: its text, and below it either yes and no or one OK.
    // It stands at the left, clear of the member card's and the uniform's figure, which the
    // screen draws above every window 488 pixels in.
    const char* const msg = "gui_club_msg_root";
    const char* const two = "gui_club_msg_double_button_root";
    const char* const one = "gui_club_msg_single_button_root";
    // clang-format off
    AddTable(l, {Once({{msg, kPanelType, 0.02f, 0.3f, 0.4f, 0.3f},
                       {"gui_club_msg_text", kMultiLineTextType, 0.05f, 0.06f, 0.9f, 0.6f, msg},
                       {two, kPlainWindowType, 0.0f, 0.72f, 1.0f, 0.22f, msg},
                       {one, kPlainWindowType, 0.0f, 0.72f, 1.0f, 0.22f, msg},
                       {"gui_club_msg_yes", kButtonType, 0.1f, 0.05f, 0.3f, 0.9f, two, "Yes",
                        {{"MouseClick", "MC_MsgYes"}}},
                       {"gui_club_msg_no", kButtonType, 0.6f, 0.05f, 0.3f, 0.9f, two, "No",
                        {{"MouseClick", "MC_MsgNo"}}},
                       {"gui_club_msg_ok", kButtonType, 0.35f, 0.05f, 0.3f, 0.9f, one, "OK",
                        {{"MouseClick", "MC_MsgYes"}}}})});
    // clang-format on
    l.Handlers({"IMEOn",
                "IMEOff",
                "MC_ClubListSort",
                "MC_ClubList",
                "MDC_ClubList",
                "MC_ClubListBack",
                "MC_ClubListNext",
                "MC_ClubListSearch",
                "MC_ClubListReturn",
                "SPC_IconTable",
                "MC_IconTable",
                "ME_IconTable",
                "ML_IconTable",
                "MC_StageClose",
                "MC_Help",
                "MC_Mail",
                "SPC_Help",
                "MC_HelpClose",
                "MC_JionClubOK",
                "MC_JionClubCancel",
                "MC_ChangeClubExplainOK",
                "MC_ChangeClubExplainCancel",
                "MC_MsgYes",
                "MC_MsgNo",
                "MC_CreateClub",
                "MC_JoinClub",
                "MC_CreateEmblemTypeChange",
                "MC_CreateClothSexChange",
                "MC_CreateClothTypeChange",
                "MC_CreatePageBack",
                "MC_CreatePageNext",
                "MC_CreateEnd",
                "MC_JoinClubInfo",
                "MC_CancelJoinClub",
                "MC_JoinSelectClub",
                "MC_ClubLVUp",
                "SPC_ClubCommonInfo",
                "MC_ClubPageChange",
                "MC_EditTopMsg",
                "MC_EditNormalMsg",
                "SPC_ClubMsg",
                "MC_NewMsg",
                "MC_NewMsgConfirm",
                "MC_NewMsgCancel",
                "MC_ClubInfoChange",
                "MC_MemberListSort",
                "MC_MemberListUp",
                "MC_MemberListDown",
                "MC_MemberList",
                "MDC_MemberList",
                "MC_MemberListFunction",
                "MC_AddMember",
                "MC_MemberInfoRankUp",
                "MC_MemberInfoRankDown",
                "MC_MemberInfoBan",
                "MC_MemberInfoLeader",
                "MC_MemberInfoClose",
                "MC_MemberInfoCancelDisband",
                "MC_MemberInfoDisband",
                "MC_MemberInfoQuit",
                "MC_PowerPlus",
                "MC_PowerMinus",
                "MC_PersonalPowerChange",
                "MC_ClubPowerChange",
                "MC_ClubPowerChangeOK",
                "MC_ClubPowerChangeCancel",
                "MC_ClothSexChange",
                "MC_ClothTypeChange",
                "MC_ClothTry",
                "MC_ClothBuy",
                "MC_ClothReset",
                "MC_ClothViewOK",
                "MC_ClothEquip",
                "MC_EmblemTypeChange",
                "MC_EmblemChange",
                "MC_EmblemBack",
                "MC_ChangeEmblem"},
               {{"MC_Help", "gui_club_noclub_main_root"}});
    AddHandlerButtons(l, {{"MC_StageClose", "", 0.86f, 0.02f, 0.12f, 0.06f, "Close"},
                          {"MC_Mail", "", 0.72f, 0.02f, 0.12f, 0.06f, "Mail"}});
    // The help's button lies in the grid of the no-club view's panel.
    l.Caption("MC_Help", "Help");
    return l.Finish();
}

}  // namespace demo
