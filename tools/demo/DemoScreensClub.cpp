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

// A small button of its own caption at a place.
void CaptionedButton(Layout& l, const std::string& name, const std::string& parent, const char* handler,
                     const std::string& place, const char* caption) {
    l.Button(name, parent, handler);
    l.s.places[name] = place;
    l.s.captions[name] = caption;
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
    CaptionedButton(l, prefix + "_ok", root, okHandler, Box(0.18f, 0.8f, 0.3f, 0.14f), okCaption);
    CaptionedButton(l, prefix + "_cancel", root, cancelHandler, Box(0.52f, 0.8f, 0.3f, 0.14f), "Cancel");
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
        CaptionedButton(l, sorts[i - 1], root, "MC_ClubListSort", Box(x + w - 0.035f, 0.02f, 0.03f, 0.06f),
                        "v");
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
    CaptionedButton(l, "gui_club_club_list_back_button", root, "MC_ClubListBack",
                    Box(0.3f, 0.8f, 0.08f, 0.07f), "<");
    l.Add("gui_club_club_list_page_number", kLabelType, root, Box(0.39f, 0.8f, 0.12f, 0.07f));
    CaptionedButton(l, "gui_club_club_list_next_button", root, "MC_ClubListNext",
                    Box(0.52f, 0.8f, 0.08f, 0.07f), ">");
    l.Edit("gui_club_club_list_search", root);
    l.s.places["gui_club_club_list_search"] = Box(0.02f, 0.9f, 0.6f, 0.08f);
    CaptionedButton(l, "gui_club_club_list_search_button", root, "MC_ClubListSearch",
                    Box(0.64f, 0.9f, 0.33f, 0.08f), "Search");
    // A club's information, in the list's place: its emblem and name, its explanation, five
    // lines of values, and the way back to the list.
    const std::string info = "gui_club_club_info_root";
    l.Add(info, kPanelType, "", Box(0.45f, 0.17f, 0.54f, 0.74f));
    l.Add("gui_club_club_info_emblem1", kImageWindowType, info, Box(0.03f, 0.03f, 0.12f, 0.12f));
    l.Add("gui_club_club_info_emblem0", kImageWindowType, info, Box(0.05f, 0.05f, 0.08f, 0.08f));
    l.Add("gui_club_club_info_name_shadow", kLabelType, info, Box(0.2f, 0.05f, 0.75f, 0.08f));
    l.Add("gui_club_club_info_name", kLabelType, info, Box(0.2f, 0.05f, 0.75f, 0.08f));
    l.Add("gui_club_club_info_explain", kMultiLineTextType, info, Box(0.03f, 0.18f, 0.94f, 0.3f));
    // Each line is written twice, its shadow (the second) under the text.
    for (int i = 0; i < 5; ++i)
        for (int j = 1; j >= 0; --j)
            l.Add(N("gui_club_club_info_info%d_", i) + std::to_string(j), kLabelType, info,
                  Box(0.05f, 0.51f + 0.075f * float(i), 0.9f, 0.07f));
    CaptionedButton(l, "gui_club_club_info_return", info, "MC_ClubListReturn", Box(0.65f, 0.9f, 0.32f, 0.08f),
                    "Back to the list");
}

// The icon table: 18 cells in three rows of six, each a frame, the item's icon in it and over
// them the cell's own window, which draws nothing and takes the click; the scroll bar at the right.
void IconTable(Layout& l) {
    const std::string root = "gui_club_icon_table_root";
    l.Add(root, kPanelType, "", Box(0.6f, 0.45f, 0.38f, 0.45f));
    ScrollBar(l, "gui_club_icon_table_scrollbar", root, "SPC_IconTable");
    l.s.places["gui_club_icon_table_scrollbar"] = Box(0.95f, 0.03f, 0.04f, 0.94f);
    for (int n = 1; n <= 18; ++n) {
        const float x = 0.01f + 0.155f * float((n - 1) % 6), y = 0.03f + 0.32f * float((n - 1) / 6);
        l.Add(N("gui_club_icon_table_side_%02d", n), kPanelType, root, Box(x, y, 0.15f, 0.3f));
        l.Add(N("gui_club_icon_table_icon_%02d", n), kImageWindowType, root,
              Box(x + 0.02f, y + 0.04f, 0.11f, 0.22f));
        const std::string check = N("gui_club_icon_table_check_%02d", n);
        l.Add(check, kLabelType, root, Box(x, y, 0.15f, 0.3f));
        l.Bind(check, "MouseClick", "MC_IconTable");
        l.Bind(check, "MouseEnter", "ME_IconTable");
        l.Bind(check, "MouseLeave", "ML_IconTable");
    }
}

void NoClubView(Layout& l) {
    const std::string noclub = "gui_club_noclub_root";
    l.Add(noclub, kPlainWindowType, "", Box(0, 0.1f, 1, 0.9f));
    const std::string main = "gui_club_noclub_main_root";
    l.Add(main, kPanelType, noclub, Box(0.6f, 0.1f, 0.38f, 0.5f));
    l.Text("gui_club_noclub_tital_text", main);
    l.Button("gui_club_noclub_create", main, "MC_CreateClub");
    l.Button("gui_club_noclub_join", main, "MC_JoinClub");
    l.s.captions["gui_club_noclub_create"] = "Found a club";
    l.s.captions["gui_club_noclub_join"] = "Apply to club";
    // Joining.
    const std::string join = "gui_club_join_club_root";
    l.Add(join, kPlainWindowType, noclub, Box(0, 0, 1, 1));
    l.Add("gui_club_join_club_left_root", kPlainWindowType, join, Box(0, 0, 0.58f, 1));
    l.Add("gui_club_join_club_list_root", kPlainWindowType, "gui_club_join_club_left_root");
    const std::string right = "gui_club_join_club_right_root";
    l.Add(right, kPanelType, join, Box(0.02f, 0.1f, 0.4f, 0.5f));
    l.Add("gui_club_join_club_info_root", kPlainWindowType, right, Box(0, 0, 1, 1));
    l.Add("gui_club_join_club_help", kMultiLineTextType, right, Box(0.05f, 0.05f, 0.9f, 0.4f));
    l.Add("gui_club_join_club_check", kMultiLineTextType, right, Box(0.05f, 0.48f, 0.9f, 0.25f));
    CaptionedButton(l, "gui_club_join_club_info_button", right, "MC_JoinClubInfo",
                    Box(0.03f, 0.8f, 0.3f, 0.15f), "My club");
    CaptionedButton(l, "gui_club_join_club_cancel_button", right, "MC_CancelJoinClub",
                    Box(0.35f, 0.8f, 0.3f, 0.15f), "Withdraw");
    CaptionedButton(l, "gui_club_join_club_info_join", right, "MC_JoinSelectClub",
                    Box(0.67f, 0.8f, 0.3f, 0.15f), "Apply");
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
    CaptionedButton(l, emblem + "_front", emblem, "MC_CreateEmblemTypeChange",
                    Box(0.05f, 0.05f, 0.42f, 0.16f), "Symbol");
    CaptionedButton(l, emblem + "_back", emblem, "MC_CreateEmblemTypeChange", Box(0.53f, 0.05f, 0.42f, 0.16f),
                    "Shape");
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
    CaptionedButton(l, "gui_club_create_club_cloth_boy", cloth, "MC_CreateClothSexChange",
                    Box(0.05f, 0.05f, 0.9f, 0.15f), "To the boys' uniform");
    CaptionedButton(l, "gui_club_create_club_cloth_girl", cloth, "MC_CreateClothSexChange",
                    Box(0.05f, 0.05f, 0.9f, 0.15f), "To the girls' uniform");
    const char* const kinds[3][2] = {{"upper", "Upper"}, {"pants", "Pants"}, {"pr", "PR item"}};
    for (int i = 0; i < 3; ++i) {
        const std::string base = std::string("gui_club_create_club_cloth_") + kinds[i][0];
        const float x = 0.05f + 0.31f * float(i);
        CaptionedButton(l, base, cloth, "MC_CreateClothTypeChange", Box(x, 0.26f, 0.28f, 0.15f), kinds[i][1]);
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
    l.Add(club, kPlainWindowType, "", Box(0, 0.09f, 1, 0.91f));
    const std::string common = "gui_club_club_common";
    // It ends above the chat's tabs.
    l.Add(common, kPanelType, club, Box(0.01f, 0.01f, 0.4f, 0.47f));
    for (int i = 0; i < 8; ++i)
        l.Add(N("gui_club_club_common_info_line%d", i), kLabelType, common,
              Box(0.04f, 0.02f + 0.12f * float(i), 0.76f, 0.11f));
    l.Add("gui_club_club_common_scrollbar", kScrollbar, common, Box(0.94f, 0.03f, 0.05f, 0.94f));
    l.Bind("gui_club_club_common_scrollbar", "ScrollPosChanged", "SPC_ClubCommonInfo");
    l.Button("gui_club_club_common_info_lvup", common, "MC_ClubLVUp");
    l.s.places["gui_club_club_common_info_lvup"] = Box(0.8f, 0.3f, 0.13f, 0.1f);
    l.s.captions["gui_club_club_common_info_lvup"] = "Up";
    l.Add("gui_club_club_common_info_chat_root", kPlainWindowType, club, Box(0, 0, 1, 1));
    const std::string tabs = "gui_club_club_right_tabs";
    l.Add(tabs, kPlainWindowType, club, Box(0.45f, 0.01f, 0.54f, 0.06f));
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
    CaptionedButton(l, "gui_club_club_right_msg_add", msg, "MC_EditTopMsg", Box(0.03f, 0.88f, 0.3f, 0.09f),
                    "New note");
    CaptionedButton(l, "gui_club_club_right_msg_edit", msg, "MC_NewMsg", Box(0.36f, 0.88f, 0.3f, 0.09f),
                    "Placard");
    TextDialog(l, "gui_club_club_right_msg_newmsg_root", "gui_club_club_right_msg_newmsg_title_",
               "gui_club_club_right_msg_newmsg_edit", "MC_NewMsgConfirm", "Post", "MC_NewMsgCancel");
    // The club list tab.
    const std::string clubs = "gui_club_club_right_clublist_root";
    l.Add(clubs, kPlainWindowType, club, area);
    l.Button("gui_club_clublist_change", clubs, "MC_ClubInfoChange");
    l.s.places["gui_club_clublist_change"] = Box(0.65f, 0.92f, 0.33f, 0.07f);
    l.s.captions["gui_club_clublist_change"] = "Our explanation";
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
    l.Button("gui_club_memberlist_back_button", members, "MC_MemberListUp");
    l.s.places["gui_club_memberlist_back_button"] = Box(0.3f, 0.8f, 0.08f, 0.06f);
    l.s.captions["gui_club_memberlist_back_button"] = "<";
    l.Add("gui_club_memberlist_page_number", kLabelType, members, Box(0.39f, 0.8f, 0.12f, 0.06f));
    l.Button("gui_club_memberlist_next_button", members, "MC_MemberListDown");
    l.s.places["gui_club_memberlist_next_button"] = Box(0.52f, 0.8f, 0.08f, 0.06f);
    l.s.captions["gui_club_memberlist_next_button"] = ">";
    l.Edit("gui_club_memberlist_add", members);
    l.s.places["gui_club_memberlist_add"] = Box(0.02f, 0.9f, 0.6f, 0.07f);
    l.Button("gui_club_memberlist_add_button", members, "MC_AddMember");
    l.s.places["gui_club_memberlist_add_button"] = Box(0.64f, 0.9f, 0.33f, 0.07f);
    l.s.captions["gui_club_memberlist_add_button"] = "Invite";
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
    l.Button("gui_club_club_right_memberinfo_close", card, "MC_MemberInfoClose");
    l.s.places["gui_club_club_right_memberinfo_close"] = Box(0.72f, 0.9f, 0.25f, 0.08f);
    l.s.captions["gui_club_club_right_memberinfo_close"] = "Close";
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
        CaptionedButton(l, N("gui_coop_club_right_power_minus%d", i), row, "MC_PowerMinus",
                        Box(0.68f, 0.05f, 0.08f, 0.9f), "-");
        CaptionedButton(l, N("gui_coop_club_right_power_plus%d", i), row, "MC_PowerPlus",
                        Box(0.77f, 0.05f, 0.08f, 0.9f), "+");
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
    CaptionedButton(l, "gui_club_club_right_power_player_emblem", player, "MC_ChangeEmblem",
                    Box(0.23f, 0.36f, 0.2f, 0.24f), "Emblem");
    CaptionedButton(l, "gui_club_club_right_power_player_buy", player, "MC_PersonalPowerChange",
                    Box(0.52f, 0.6f, 0.44f, 0.26f), "Buy the bonus");
    const std::string leader = "gui_club_club_right_power_leader_root";
    l.Add(leader, kPlainWindowType, power, Box(0, 0.88f, 1, 0.1f));
    CaptionedButton(l, "gui_club_club_right_power_leader_change", leader, "MC_ClubPowerChange",
                    Box(0.02f, 0.08f, 0.6f, 0.84f), "Improve the club's attributes");
    const std::string strong = "gui_club_club_right_power_leader_strong_root";
    l.Add(strong, kPlainWindowType, power, Box(0, 0.54f, 1, 0.44f));
    for (int i = 1; i >= 0; --i) {
        l.Add(N("gui_club_club_right_power_leaderstrong_emblem_text%d", i), kMultiLineTextType, strong,
              Box(0.02f, 0.02f, 0.96f, 0.5f));
        l.Add(N("gui_coop_club_right_power_leaderstrong_text_price%d", i), kLabelType, strong,
              Box(0.02f, 0.56f, 0.96f, 0.16f));
    }
    CaptionedButton(l, "gui_club_club_right_power_leaderstrong_ok", strong, "MC_ClubPowerChangeOK",
                    Box(0.18f, 0.78f, 0.3f, 0.18f), "Pay");
    CaptionedButton(l, "gui_club_club_right_power_leaderstrong_cancel", strong, "MC_ClubPowerChangeCancel",
                    Box(0.52f, 0.78f, 0.3f, 0.18f), "Cancel");
    // The emblem.
    const std::string emblem = "gui_club_club_right_emblem_root";
    l.Add(emblem, kPanelType, club, area);
    l.Button("gui_club_club_right_emblem_lab0", emblem, "MC_EmblemTypeChange");
    l.Button("gui_club_club_right_emblem_lab1", emblem, "MC_EmblemTypeChange");
    // The symbol and the shape, alone and combined (the symbol over the shape), are pictures.
    for (const char* part : {"_lab0_b", "_lab1_b", "_up_label_front", "_up_label_back",
                             "_up_label_final_back", "_up_label_final_front", "_text", "_explain_text"})
        l.Add(emblem.substr(0, emblem.size() - 5) + part,
              std::strstr(part, "_up_label") != nullptr ? kImageWindowType : kPanelType, emblem);
    l.Button("gui_club_club_right_emblem_change", emblem, "MC_EmblemChange");
    l.Button("gui_club_club_right_emblem_back", emblem, "MC_EmblemBack");
    // The page's top and left, beside the icon table (which the screen shows at the lower right):
    // the two halves' buttons with their marks, the symbol, the shape and both combined, the
    // price and its explanation, then change and back.
    const std::string page = "gui_club_club_right_emblem";
    for (const auto& [part, place, caption] :
         {std::tuple{"_lab0", Box(0.02f, 0.02f, 0.3f, 0.07f), "Symbol"},
          {"_lab1", Box(0.34f, 0.02f, 0.3f, 0.07f), "Shape"},
          {"_lab0_b", Box(0.02f, 0.09f, 0.3f, 0.015f), ""},
          {"_lab1_b", Box(0.34f, 0.09f, 0.3f, 0.015f), ""},
          {"_up_label_front", Box(0.02f, 0.12f, 0.14f, 0.13f), ""},
          {"_up_label_back", Box(0.18f, 0.12f, 0.14f, 0.13f), ""},
          {"_up_label_final_back", Box(0.36f, 0.12f, 0.14f, 0.13f), ""},
          {"_up_label_final_front", Box(0.385f, 0.145f, 0.09f, 0.08f), ""},
          {"_text", Box(0.53f, 0.12f, 0.45f, 0.06f), ""},
          {"_explain_text", Box(0.53f, 0.185f, 0.45f, 0.06f), ""},
          {"_change", Box(0.02f, 0.3f, 0.24f, 0.07f), "Change"},
          {"_back", Box(0.02f, 0.39f, 0.24f, 0.07f), "Back"}}) {
        l.s.places[page + part] = place;
        if (*caption != '\0') l.s.captions[page + part] = caption;
    }
    // The uniforms.
    const std::string cloth = "gui_club_club_right_cloth_root";
    l.Add(cloth, kPanelType, club, area);
    const std::string member = "gui_club_club_right_cloth_member_root";
    l.Add(member, kPlainWindowType, cloth, Box(0, 0, 1, 1));
    // The title and its shadow are texts, the three uniform pieces pictures.
    for (const char* part :
         {"_text1", "_text0", "_show_text", "_cloth_label0", "_cloth_label1", "_cloth_label2"})
        l.Add(member.substr(0, member.size() - 5) + part,
              std::strstr(part, "_cloth_label") != nullptr ? kImageWindowType
              : std::strstr(part, "_text") == part         ? kLabelType
                                                           : kPanelType,
              member);
    l.Add("gui_club_club_right_cloth_member_show_v", kCheckbox, member);
    l.Bind("gui_club_club_right_cloth_member_show_v", "MouseClick", "MC_ClothEquip");
    l.Button("gui_club_club_right_cloth_member_boy", member, "MC_ClothSexChange");
    l.Button("gui_club_club_right_cloth_member_girl", member, "MC_ClothSexChange");
    l.Button("gui_club_club_right_cloth_member_changecloth", member, "MC_ClubPageChange");
    // All at the right: the screen stands the uniform's figure in the left part (488 pixels in).
    const std::string prefix = "gui_club_club_right_cloth_member";
    for (const auto& [part, place] : {std::pair{"_text0", Box(0.52f, 0.02f, 0.46f, 0.07f)},
                                      {"_text1", Box(0.52f, 0.02f, 0.46f, 0.07f)},
                                      {"_cloth_label0", Box(0.52f, 0.2f, 0.14f, 0.18f)},
                                      {"_cloth_label1", Box(0.68f, 0.2f, 0.14f, 0.18f)},
                                      {"_cloth_label2", Box(0.84f, 0.2f, 0.14f, 0.18f)},
                                      {"_show_text", Box(0.52f, 0.45f, 0.36f, 0.07f)},
                                      {"_show_v", Box(0.9f, 0.45f, 0.07f, 0.07f)},
                                      {"_boy", Box(0.52f, 0.6f, 0.46f, 0.08f)},
                                      {"_girl", Box(0.52f, 0.6f, 0.46f, 0.08f)},
                                      {"_changecloth", Box(0.52f, 0.72f, 0.46f, 0.08f)}})
        l.s.places[prefix + part] = place;
    l.s.captions[prefix + "_boy"] = "Boys' uniform";
    l.s.captions[prefix + "_girl"] = "Girls' uniform";
    l.s.captions[prefix + "_changecloth"] = "Change the uniform";
    const std::string edit = "gui_club_club_right_cloth_leader_root";
    l.Add(edit, kPlainWindowType, cloth, Box(0, 0, 1, 0.55f));
    l.Button("gui_club_club_right_cloth_leader_boy", edit, "MC_ClothSexChange");
    l.Button("gui_club_club_right_cloth_leader_girl", edit, "MC_ClothSexChange");
    for (const char* kind : {"upper", "pants", "pr"}) {
        const std::string base = std::string("gui_club_club_right_cloth_leader_") + kind;
        l.Button(base, edit, "MC_ClothTypeChange");
        l.Image(base + "_b", edit);
    }
    for (int i = 0; i < 3; ++i)
        l.Add(N("gui_club_club_right_cloth_leader_up_label%d", i), kImageWindowType, edit);
    l.Image("gui_club_club_right_cloth_leader_explain_text", edit);
    l.Button("gui_club_club_right_cloth_leader_back", edit, "MC_ClubPageChange");
    l.Button("gui_club_club_right_cloth_leader_try", edit, "MC_ClothTry");
    l.Button("gui_club_club_right_cloth_leader_buy", edit, "MC_ClothBuy");
    l.Button("gui_club_club_right_cloth_leader_reset", edit, "MC_ClothReset");
    // The sex and the three kinds in a row, the picked pieces below their kinds, the explanation
    // at the left and the commands under it, beside the icon table at the lower right.
    const std::string editing = "gui_club_club_right_cloth_leader";
    for (const auto& [part, place, caption] : {std::tuple{"_boy", Box(0.02f, 0.02f, 0.46f, 0.12f), "Boys"},
                                               {"_girl", Box(0.02f, 0.02f, 0.46f, 0.12f), "Girls"},
                                               {"_upper", Box(0.5f, 0.02f, 0.155f, 0.12f), "Upper"},
                                               {"_pants", Box(0.665f, 0.02f, 0.155f, 0.12f), "Pants"},
                                               {"_pr", Box(0.83f, 0.02f, 0.155f, 0.12f), "PR"},
                                               {"_upper_b", Box(0.5f, 0.15f, 0.155f, 0.02f), ""},
                                               {"_pants_b", Box(0.665f, 0.15f, 0.155f, 0.02f), ""},
                                               {"_pr_b", Box(0.83f, 0.15f, 0.155f, 0.02f), ""},
                                               {"_up_label0", Box(0.52f, 0.2f, 0.11f, 0.26f), ""},
                                               {"_up_label1", Box(0.685f, 0.2f, 0.11f, 0.26f), ""},
                                               {"_up_label2", Box(0.85f, 0.2f, 0.11f, 0.26f), ""},
                                               {"_explain_text", Box(0.02f, 0.2f, 0.46f, 0.2f), ""},
                                               {"_back", Box(0.02f, 0.52f, 0.24f, 0.1f), "Back"},
                                               {"_try", Box(0.02f, 0.64f, 0.24f, 0.1f), "Try on"},
                                               {"_buy", Box(0.02f, 0.76f, 0.24f, 0.1f), "Buy"},
                                               {"_reset", Box(0.02f, 0.88f, 0.24f, 0.1f), "Reset"}}) {
        l.s.places[editing + part] = place;
        if (*caption != '\0') l.s.captions[editing + part] = caption;
    }
    const std::string view = "gui_club_club_right_cloth_leader_view_msg_root";
    l.Add(view, kPanelType, "", Box(0.3f, 0.3f, 0.4f, 0.35f));
    l.Image("gui_club_club_right_cloth_leader_view_msg_title_0", view);
    l.Image("gui_club_club_right_cloth_leader_view_msg_title_1", view);
    l.Button("gui_club_club_right_cloth_leader_view_msg_ok", view, "MC_ClothViewOK");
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
    l.Add("gui_club" + std::string(kUnshownSuffix), kPlainWindowType, "", Box(0, 0, 0, 0));
    const std::string title = "gui_club_title";
    l.Add(title, kPanelType, "", Box(0.01f, 0.01f, 0.98f, 0.07f));
    l.Add("gui_club_bg_yezi_l", kImageWindowType, title, Box(0.005f, 0.1f, 0.035f, 0.8f));
    l.Add("gui_club_bg_logo_l", kImageWindowType, title, Box(0.045f, 0.1f, 0.035f, 0.8f));
    l.Add("gui_club_name", kLabelType, title, Box(0.09f, 0, 0.36f, 1));
    l.Add("gui_club_name_shadow", kLabelType, "gui_club" + std::string(kUnshownSuffix), Box(0, 0, 1, 1));
    // The emblem's place: the screen puts each layer 368 pixels in and 6 above the top of the
    // window holding it, so the holder begins 6 pixels below the title's top; the back layer
    // under the front one.
    const std::string emblem = "gui_club_title_emblem";
    l.Add(emblem, kPlainWindowType, title, Box(0, 0.16f, 1, 0.84f));
    for (const char* layer : {"gui_club_emblem_1", "gui_club_emblem_0"})
        l.Add(layer, kImageWindowType, emblem, Box(0.469f, 0, 0.04f, 1));
    l.Add("gui_club_bg_yezi_m", kImageWindowType, title, Box(0.52f, 0.1f, 0.035f, 0.8f));
    l.Add("gui_club_bg_logo_r", kImageWindowType, title, Box(0.56f, 0.1f, 0.035f, 0.8f));
    l.Add("gui_club_bg_yezi_r", kImageWindowType, title, Box(0.6f, 0.1f, 0.035f, 0.8f));
    l.Add("gui_club_bg_right_root", kPlainWindowType, "", Box(0.6f, 0.1f, 0.38f, 0.8f));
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
    const std::string msg = "gui_club_msg_root";
    l.Add(msg, kPanelType, "", Box(0.02f, 0.3f, 0.4f, 0.3f));
    l.Add("gui_club_msg_text", kMultiLineTextType, msg, Box(0.05f, 0.06f, 0.9f, 0.6f));
    const std::string two = "gui_club_msg_double_button_root", one = "gui_club_msg_single_button_root";
    l.Add(two, kPlainWindowType, msg, Box(0, 0.72f, 1, 0.22f));
    l.Add(one, kPlainWindowType, msg, Box(0, 0.72f, 1, 0.22f));
    for (const auto& [name, parent, handler, caption, x] :
         {std::tuple{"gui_club_msg_yes", two, "MC_MsgYes", "Yes", 0.1f},
          {"gui_club_msg_no", two, "MC_MsgNo", "No", 0.6f},
          {"gui_club_msg_ok", one, "MC_MsgYes", "OK", 0.35f}}) {
        l.Button(name, parent, handler);
        l.s.places[name] = Box(x, 0.05f, 0.3f, 0.9f);
        l.s.captions[name] = caption;
    }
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
    l.s.places["MC_StageClose"] = Box(0.86f, 0.02f, 0.12f, 0.06f);
    l.s.captions["MC_StageClose"] = "Close";
    l.s.captions["MC_Mail"] = "Mail";
    l.s.captions["MC_Help"] = "Help";
    l.s.places["MC_Mail"] = Box(0.72f, 0.02f, 0.12f, 0.06f);
    return l.Finish();
}

}  // namespace demo
