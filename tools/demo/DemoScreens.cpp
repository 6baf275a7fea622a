// The screens of the demo data and their generated layout documents.

#include "demo/DemoScreens.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "demo/DemoLayoutBuilder.h"

namespace demo {

namespace {

std::string Attribute(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The caption of a handler's button: the handler name's last word ("MC_msg_yes" -> "Yes").
std::string Caption(const std::string& handler) {
    std::string word = handler.substr(handler.rfind('_') + 1);
    if (!word.empty()) word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

// The place of the n-th of a parent's `count` children that have no place of their own: up to
// six stacked from the top, buttons narrower; more go into as many columns of six as they need,
// so that every one stays inside its parent.
constexpr int kStackRows = 6;
std::string Geometry(int n, int count, bool button) {
    char text[160];
    if (count <= kStackRows) {
        std::snprintf(text, sizeof text, "%g %g %g %g", 0.1, 0.05 + 0.15 * n, button ? 0.3 : 0.8,
                      button ? 0.1 : 0.12);
        return text;
    }
    const int columns = (count + kStackRows - 1) / kStackRows;
    const double width = 0.9 / columns;
    std::snprintf(text, sizeof text, "%g %g %g %g", 0.05 + width * (n / kStackRows),
                  0.05 + 0.15 * (n % kStackRows), width * 0.95, button ? 0.1 : 0.12);
    return text;
}

// The attributes of a place; one in the root of a screen that leaves the top of the screen to
// the main menu is fitted into the rest.
std::string Place(const std::string& place, float top) {
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(place.c_str(), "%f %f %f %f", &x, &y, &w, &h);
    y = top + y * (1.0f - top);
    h *= 1.0f - top;
    char text[160];
    std::snprintf(text, sizeof text, "posX=\"%g\" posY=\"%g\" sizeX=\"%g\" sizeY=\"%g\"", double(x),
                  double(y), double(w), double(h));
    return text;
}

// The screens of the GUI state still to be built: their root window alone.
ScreenEntry EmptyScreen(const char* layout) {
    ScreenEntry screen;
    screen.layout = layout;
    screen.windows = {std::string("gui_") + layout};
    return screen;
}

bool Listed(const std::vector<ScreenEntry>& list, const char* layout) {
    for (const ScreenEntry& screen : list)
        if (screen.layout == layout) return true;
    return false;
}

void Replace(std::vector<ScreenEntry>& list, const ScreenEntry& screen) {
    for (ScreenEntry& entry : list)
        if (entry.layout == screen.layout && entry.folder == screen.folder) entry = screen;
}

// The chat panel of the global layer (the chat's own windows, the handlers it registers and
// the events its layout binds to them). The screens move the whole panel by their placement
// offset: (0, 0) on the room list, (-70, 0) in the waiting room, (-302, 279) in a match and
// (-280, 313) inside the club screen. The panel therefore lies in one block, left 306 to 630 and
// top 66 to 282, that every one of these offsets keeps on the screen: in the upper middle of
// the room list, left of the middle in the waiting room, at the bottom left in a match and in
// the club screen.
ScreenEntry ChatPanel() {
    Layout l("chatting");
    l.s.folder = "GlobalGUI";
    const float left = 306, top = 66, width = 324, bottom = 282;
    const char* const common = "gui_chat_common";
    // clang-format off
    AddTable(l, {Once({
        {common, kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f},
        // The panel's backdrop; a click on it closes the popups.
        {"gui_chat_back", kPanelType, left - 4, top - 4, width + 8, bottom - top + 8, common, "",
         {{"MouseClick", "NoList"}}, "", kPixels},
        {"gui_chat_out", kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f, common}})});
    // clang-format on
    for (const char* box : {"gui_chat_output", "gui_chat_output_n", "gui_chat_output_t", "gui_chat_output_w",
                            "gui_chat_output_c", "gui_chat_output_co"}) {
        // On a light field, where the lines' colours (black, blues, greens, reds) all read.
        l.Add(box, kMultiLineFieldType, "gui_chat_out", Pixels(left, top + 22, width, 142));
        l.Bind(box, "MouseClick", "ShowFunctionList");
        l.Bind(box, "MouseButtonDown", "ListOff");
    }
    l.Add("gui_chat_lab", kPlainWindowType, common, Pixels(left, top, width, 20));
    l.Add("gui_chat_club_lab", kPlainWindowType, common, Pixels(left, top, width, 20));
    // Each tab as wide as its word asks.
    const char* const tabs[] = {"All", "Normal", "Whisper", "Club", "Team"};
    const float tabWidths[] = {0.15f, 0.21f, 0.24f, 0.2f, 0.2f};
    float tabX = 0.0f;
    for (int i = 0; i < 5; ++i) {
        std::vector<TableEvent> events = {{"MouseClick", "LabChange"}};
        events.insert(events.end(), kTipEvents.begin(), kTipEvents.end());
        const float w = tabWidths[i] - 0.005f;
        AddTable(l,
                 {{1,
                   i,
                   1,
                   tabX,
                   0.0f,
                   0.0f,
                   0.0f,
                   {{"gui_chat_biglab%d", kPanelType, 0.0f, 0.0f, w, 1.0f, "gui_chat_lab"},
                    {"gui_chat_lab%d", kButtonType, 0.0f, 0.0f, w, 1.0f, "gui_chat_lab", tabs[i], events}}}});
        tabX += tabWidths[i];
    }
    const char* const clubTabs[] = {"All", "Whisper", "Club", "Officers"};
    for (int i = 0; i < 4; ++i)
        AddTable(l, {{1,
                      i,
                      1,
                      0.25f * float(i),
                      0.0f,
                      0.0f,
                      0.0f,
                      {{"gui_chat_club_biglab%d", kPanelType, 0.0f, 0.0f, 0.245f, 1.0f, "gui_chat_club_lab"},
                       {"gui_chat_club_lab%d",
                        kButtonType,
                        0.0f,
                        0.0f,
                        0.245f,
                        1.0f,
                        "gui_chat_club_lab",
                        clubTabs[i],
                        {{"MouseClick", "LabChange"}}}}}});
    // The input line: the channel's button, the typed line (or the yelling line), send, the
    // emotions and the options.
    const float line = bottom - 22;
    const char* const modes[] = {"n", "t", "w", "c", "o", "y"};
    for (const char* mode : modes) {
        const std::string button = std::string("gui_chat_button_") + mode;
        std::string caption = Lower(mode);
        caption[0] = char(std::toupper(static_cast<unsigned char>(mode[0])));
        l.CaptionedButton(button, common, Pixels(left, line, 30, 22), caption, "SelectChatMode");
    }
    for (const char* input : {"gui_chat_input", "gui_chat_yelling_input"}) {
        l.Add(input, kEditboxType, common, Pixels(left + 34, line, 170, 22));
        for (const TableEvent& event : kEditEvents) l.Bind(input, event.event, event.handler);
    }
    std::vector<TableEvent> send = {{"MouseClick", "SendText"}}, emotion = {{"MouseClick", "EmotionOn"}};
    send.insert(send.end(), kTipEvents.begin(), kTipEvents.end());
    emotion.insert(emotion.end(), kTipEvents.begin(), kTipEvents.end());
    const char* const list = "gui_chat_list";
    const char* const whisper = "gui_chat_whisper";
    const char* const whisperList = "gui_chat_whisper_list";
    // clang-format off
    AddTable(l, {
        Once({{"gui_chat_input_cover", kPanelType, left + 34, line, 170.0f, 22.0f, common, "", {}, "",
               kPixels},
              {"gui_chat_button_send", kButtonType, left + 208, line, 48.0f, 22.0f, common, "Send", send, "",
               kPixels},
              {"gui_chat_button_emotion", kButtonType, left + 260, line, 30.0f, 22.0f, common, ":)", emotion,
               "",
               kPixels},
              // The chat-mode list, which opens above the channel's button; its backgrounds are
              // placed by the panel in pixels of the whole screen.
              {list, kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f, common},
              {"gui_chat_list_bg0", kPanelType, left, 80.0f, 90.0f, 24.0f, list, "", {}, "", kPixels},
              {"gui_chat_list_bg1", kPanelType, left, 104.0f, 90.0f, 60.0f, list, "", {}, "", kPixels}}),
    });
    // clang-format on
    for (int n = 1; n <= 5; ++n)
        l.CaptionedButton(N("gui_chat_list_%d", n), list, Pixels(left, line - 24.0f * float(6 - n), 90, 22),
                          N("Channel %d", n), "ChatModeSelect");
    // clang-format off
    AddTable(l, {Once({
        // The whisper bar over the input line and the partner list above it.
        {whisper, kPlainWindowType, left + 34, line - 24, 256.0f, 22.0f, common, "", {}, "", kPixels},
        {"gui_chat_friend_name", kEditboxType, 0.0f, 0.0f, 0.8f, 1.0f, whisper, "", kEditEvents},
        {whisperList, kPanelType, left + 34, top + 40, 200.0f, 110.0f, common, "", {}, "", kPixels},
        {"gui_chat_friend_list", kListboxType, 0.03f, 0.05f, 0.94f, 0.9f, whisperList, "",
         {{"MouseClick", "FriendSelect"}, {"MouseLeave", "FriendSelectClear"}}},
        // The options.
        {"gui_chat_option", kPanelType, left + 120, top + 40, 200.0f, 150.0f, common, "", {}, "",
         kPixels}})});
    // clang-format on
    for (int n = 1; n <= 4; ++n) {
        const std::string check = N("gui_chat_option_check%d", n), mark = N("gui_chat_option_v%d", n);
        l.Add(check, kButtonType, "gui_chat_option", Box(0.05f, 0.04f + 0.19f * float(n - 1), 0.65f, 0.17f));
        l.Add(mark, kImageWindowType, "gui_chat_option",
              Box(0.75f, 0.04f + 0.19f * float(n - 1), 0.15f, 0.17f));
        l.Caption(check, N("Show %d", n));
        l.Bind(check, "MouseClick", "OptionChange");
    }
    // The emotion picker: 30 cells of 6 x 5, above the input line.
    l.Add("gui_chat_emotion", kPanelType, common, Pixels(left + 60, top + 22, 260, 170));
    for (int n = 1; n <= 30; ++n) {
        const float x = 0.02f + 0.16f * float((n - 1) % 6), y = 0.02f + 0.16f * float((n - 1) / 6);
        const std::string cell = N("gui_chat_emotion_check_%d", n);
        l.Add(cell, kButtonType, "gui_chat_emotion", Box(x, y, 0.15f, 0.15f));
        l.Add(N("gui_chat_emotion_text_%d", n), kImageWindowType, cell, Box(0, 0, 1, 1));
        l.Add(N("gui_chat_emotion_%d", n), kImageWindowType, cell, Box(0, 0, 1, 1));
        l.Caption(cell, N("#%d", n));
        l.Bind(cell, "MouseEnter", "EmotionEnter");
        l.Bind(cell, "MouseLeave", "EmotionLeave");
        l.Bind(cell, "MouseClick", "EmotionSelect");
    }
    // The player function menu, which the panel places at the pointer.
    l.Add("gui_chat_function", kPlainWindowType, common, Box(0, 0, 0.12f, 0.2f));
    l.Add("gui_chat_function2_bg", kPanelType, "gui_chat_function", Box(0, 0, 1, 1));
    for (int n = 1; n <= 6; ++n)
        l.CaptionedButton(N("gui_chat_function_%d", n), "gui_chat_function",
                          Box(0.05f, 0.02f + 0.16f * float(n - 1), 0.9f, 0.15f), N("Do %d", n),
                          "FunctionList");
    // clang-format off
    AddTable(l, {Once({
        // Measures lines for the tips; of no size, so never seen.
        {"gui_chat_input_hide", kEditboxType, 0.0f, 0.0f, 0.0f, 0.0f, common},
        // The compact view of a match (moved with the panel) and the yelling display. In a
        // match it stands at 344 to 430, above the special-action bar at the bottom left.
        {"gui_chat_game", kPlainWindowType, 0.0f, 0.0f, 1.0f, 1.0f, "gui_chatting"},
        {"gui_chat_game_output", kMultiLineTextType, left, top - 1, width, 86.0f, "gui_chat_game", "", {}, "",
         kPixels},
        {"gui_chat_yelling", kPlainWindowType, 0.2f, 0.11f, 0.6f, 0.1f, "gui_chatting"},
        {"gui_chat_yelling1", kPanelType, 0.0f, 0.0f, 1.0f, 0.5f, "gui_chat_yelling"},
        {"gui_chat_yelling2", kPanelType, 0.0f, 0.5f, 1.0f, 0.5f, "gui_chat_yelling"},
        {"gui_chat_yelling_output01", kMultiLineTextType, 0.02f, 0.0f, 0.96f, 1.0f, "gui_chat_yelling1"},
        {"gui_chat_yelling_output02", kMultiLineTextType, 0.02f, 0.0f, 0.96f, 1.0f, "gui_chat_yelling2"}})});
    AddHandlerButtons(l, {{"ChatListOn", whisper, 0.82f, 0.0f, 0.18f, 1.0f, "..."},
                          {"OptionClose", "gui_chat_option", 0.6f, 0.8f, 0.35f, 0.16f, "Close"},
                          {"EmotionPrior", "gui_chat_emotion", 0.02f, 0.84f, 0.3f, 0.14f, "<"},
                          {"EmotionNext", "gui_chat_emotion", 0.68f, 0.84f, 0.3f, 0.14f, ">"}});
    // clang-format on
    l.HandlerButton("OptionOn", common, Pixels(left + 294, line, 30, 22), "Set");
    l.s.handlers = {"IMEOn",
                    "IMEOff",
                    "ListOff",
                    "SelectChatMode",
                    "ChatModeSelect",
                    "FriendSelect",
                    "FriendSelectClear",
                    "ChatListOn",
                    "SendText",
                    "EmotionSelect",
                    "EmotionEnter",
                    "EmotionLeave",
                    "EmotionOn",
                    "EmotionPrior",
                    "EmotionNext",
                    "OptionOn",
                    "OptionClose",
                    "OptionChange",
                    "LabChange",
                    "NoList",
                    "ShowFunctionList",
                    "FunctionList",
                    "TipsEnter",
                    "TipsLeave",
                    "TipsMove"};
    return l.s;
}

// The tips panel: the text tip and the item tip, each framed by nine pieces of the panel's
// picture (corners, edges and the middle), which the panel lays out around its text. The item
// box is as wide as the panel's place for it beside the mouse (240 pixels) allows; its top row
// of pieces and its title keep the places given here.
ScreenEntry TipsPanel() {
    ScreenEntry s;
    s.layout = "tips";
    s.folder = "GlobalGUI";
    s.windows.push_back("gui_tips");
    auto window = [&s](const std::string& name, const char* type, const std::string& place,
                       const std::string& parent) {
        s.windows.push_back(name);
        if (type != kPlainWindowType) s.types[name] = type;
        s.places[name] = place;
        s.parents[name] = parent;
    };
    auto piece = [&](const std::string& name, int n, const std::string& place, const std::string& parent) {
        window(name, kImageWindowType, place, parent);
        s.images[name] = N("set:DemoSkin image:TipPiece%d", n);
    };
    window("gui_tips_root", kPlainWindowType, Box(0, 0, 0.3f, 0.12f), "gui_tips");
    for (int n = 1; n <= 9; ++n) piece(N("gui_tips_bg_%d", n), n, Box(0, 0, 0.01f, 0.01f), "gui_tips_root");
    window("gui_tips_text", kMultiLineTextType, Box(0.03f, 0.05f, 0.9f, 0.9f), "gui_tips_root");
    s.worded = {"gui_tips_text", "gui_tips2_title", "gui_tips2_text"};
    // The item box in pixels of its root, which the panel sizes to the text it shows.
    const float width = 240, height = 120, edge = 6;
    auto in = [&](float x, float y, float w, float h) {
        return Box(x / width, y / height, w / width, h / height);
    };
    window("gui_tips2_root", kPlainWindowType, Pixels(0, 0, width, height), "gui_tips");
    const float xs[3] = {0, edge, width - edge}, ws[3] = {edge, width - 2 * edge, edge};
    const float ys[3] = {0, edge, height - edge}, hs[3] = {edge, height - 2 * edge, edge};
    for (int n = 1; n <= 9; ++n)
        piece(N("gui_tips2_bg_%d", n), n,
              in(xs[(n - 1) % 3], ys[(n - 1) / 3], ws[(n - 1) % 3], hs[(n - 1) / 3]), "gui_tips2_root");
    window("gui_tips2_title", kEditboxType, in(edge + 2, edge, width - 2 * edge - 4, 18), "gui_tips2_root");
    window("gui_tips2_text", kMultiLineTextType, in(edge + 2, 26, width - 2 * edge - 4, 80),
           "gui_tips2_root");
    return s;
}

// The common message box: a panel in the middle with its text and OK, the waiting part in the
// same place, and under both a transparent cover over the whole screen, which keeps the pointer
// off the screens below while the box is open.
ScreenEntry MessageBox() {
    ScreenEntry s;
    s.layout = "message";
    s.windows = {"gui_message",
                 "gui_message_modal",
                 "gui_message_common",
                 "gui_message_text",
                 "gui_message_waiting",
                 "gui_message_waiting_bg",
                 "gui_message_waiting_anime",
                 "gui_message_waiting_text"};
    s.handlers = {"MC_ok"};
    s.types = {{"gui_message_modal", kLabelType},
               {"gui_message_common", kPanelType},
               {"gui_message_text", kMultiLineTextType},
               {"gui_message_waiting_bg", kPanelType},
               {"gui_message_waiting_anime", kImageWindowType},
               {"gui_message_waiting_text", kLabelType}};
    s.parents = {{"gui_message_text", "gui_message_common"},
                 {"gui_message_waiting_anime", "gui_message_waiting"},
                 {"gui_message_waiting_text", "gui_message_waiting_bg"},
                 {"MC_ok", "gui_message_common"}};
    s.places = {{"gui_message_modal", Box(0, 0, 1, 1)},
                {"gui_message_common", Box(0.25f, 0.32f, 0.5f, 0.32f)},
                {"gui_message_text", Box(0.05f, 0.08f, 0.9f, 0.58f)},
                {"MC_ok", Box(0.36f, 0.74f, 0.28f, 0.18f)},
                {"gui_message_waiting", Box(0.35f, 0.42f, 0.3f, 0.16f)},
                {"gui_message_waiting_bg", Box(0, 0, 1, 1)},
                {"gui_message_waiting_text", Box(0.05f, 0.6f, 0.9f, 0.35f)},
                {"gui_message_waiting_anime", Box(0.4f, 0.1f, 0.2f, 0.5f)}};
    s.captions = {{"MC_ok", "OK"}, {"gui_message_waiting_text", "Please wait . . ."}};
    return s;
}

// The log-on screen: enter below the middle, exit at the bottom left, and the exit question in
// the middle with room for its text, the answers below it.
ScreenEntry Logon() {
    ScreenEntry s;
    s.layout = "login";
    s.windows = {"gui_login", "gui_login_msg", "gui_login_msg_text"};
    s.handlers = {"MBU_exit", "MBU_enter", "MC_msg_yes", "MC_msg_no"};
    s.types = {{"gui_login_msg", kPanelType}, {"gui_login_msg_text", kMultiLineTextType}};
    s.parents = {{"MC_msg_yes", "gui_login_msg"}, {"MC_msg_no", "gui_login_msg"}};
    s.places = {{"MBU_enter", Box(0.4f, 0.72f, 0.2f, 0.07f)},
                {"MBU_exit", Box(0.02f, 0.9f, 0.15f, 0.07f)},
                {"gui_login_msg", Box(0.3f, 0.35f, 0.4f, 0.3f)},
                {"gui_login_msg_text", Box(0.05f, 0.05f, 0.9f, 0.5f)},
                {"MC_msg_yes", Box(0.05f, 0.65f, 0.42f, 0.25f)},
                {"MC_msg_no", Box(0.53f, 0.65f, 0.42f, 0.25f)}};
    s.captions = {{"MBU_enter", "Enter"}, {"MBU_exit", "Exit"}, {"MC_msg_yes", "Yes"}, {"MC_msg_no", "No"}};
    return s;
}

}  // namespace

const std::vector<ScreenEntry>& ScreenEntries() {
    static const std::vector<ScreenEntry> screens = [] {
        std::vector<ScreenEntry> list = {MessageBox(), Logon()};
        for (ScreenEntry& screen : ItemScreenEntries()) list.push_back(std::move(screen));
        // The other screens of the GUI state, in stage order.
        for (ScreenEntry& screen : SocialScreens()) list.push_back(std::move(screen));
        for (const char* layout : {"character",   "cloth",
                                   "emblem",      "common_shop",
                                   "lottery",     "actioncoach",
                                   "itemstore",   "backpack",
                                   "skill",       "tc",
                                   "playerlist",  "friendlist",
                                   "menu",        "status",
                                   "quest",       "replay",
                                   "club",        "option",
                                   "gmmail",      "mailbox",
                                   "achievement", "message_atrribute"})
            if (!Listed(list, layout)) list.push_back(EmptyScreen(layout));
        for (ScreenEntry entry : {LobbyScreen(), RoomlistScreen(), RoomScreen(), RoomPickerScreen("cloth"),
                                  RoomPickerScreen("skill"), RoomPickerScreen("item")})
            list.push_back(std::move(entry));
        for (ScreenEntry& screen : LogonScreenEntries()) {
            auto same = [&screen](const ScreenEntry& entry) { return entry.layout == screen.layout; };
            const auto found = std::find_if(list.begin(), list.end(), same);
            if (found != list.end())
                *found = std::move(screen);
            else
                list.push_back(std::move(screen));
        }
        list.push_back(ChatPanel());
        list.push_back(TipsPanel());
        list.push_back(MissionScreen());
        // Screens of a family's own file replace their empty entry.
        for (const ScreenEntry& screen : ProgressScreens()) Replace(list, screen);
        for (ScreenEntry& screen : MatchPanelScreens()) list.push_back(std::move(screen));
        // The screens the main menu lies over leave it the top of the screen.
        const std::set<std::string> underMenu = {
            "roomlist", "room",        "room_cloth", "room_skill",  "room_item",  "cloth",
            "emblem",   "common_shop", "lottery",    "actioncoach", "itemstore",  "backpack",
            "skill",    "tc",          "playerlist", "friendlist",  "status",     "quest",
            "replay",   "club",        "gmmail",     "mailbox",     "achievement"};
        for (ScreenEntry& screen : list)
            if (screen.folder == "gui" && underMenu.count(screen.layout) != 0) screen.top = kMenuBand;
        // The overlays cover the screen they open over with a backdrop of their own (the first
        // window of the root, so under all of theirs), below the menu's band. The room's pickers
        // leave the room in sight beside their panel.
        const std::set<std::string> overlays = {"playerlist", "friendlist", "status",  "quest",
                                                "replay",     "gmmail",     "mailbox", "achievement"};
        for (ScreenEntry& screen : list) {
            if (screen.folder != "gui" || overlays.count(screen.layout) == 0) continue;
            const std::string backdrop = RootWindow(screen) + "_backdrop";
            screen.windows.insert(screen.windows.begin() + 1, backdrop);
            screen.types[backdrop] = kPanelType;
            screen.parents[backdrop] = RootWindow(screen);
            screen.places[backdrop] = screen.top > 0 ? UnderMenu(0, 60, 800, 540) : Box(0, 0, 1, 1);
        }
        return list;
    }();
    return screens;
}

std::string RootWindow(const ScreenEntry& screen) {
    return "gui_" + screen.layout;
}

std::string HandlerButton(const ScreenEntry& screen, const std::string& handler) {
    return RootWindow(screen) + "_" + Lower(handler);
}

std::vector<LayoutControl> LayoutControls(const ScreenEntry& screen) {
    const std::string root = RootWindow(screen);
    std::vector<LayoutControl> controls;
    for (const std::string& name : screen.windows) {
        if (name == root) continue;
        std::string parent = root;
        for (const LayoutControl& earlier : controls)
            if (name.compare(0, earlier.name.size() + 1, earlier.name + "_") == 0 &&
                earlier.name.size() > parent.size())
                parent = earlier.name;
        const auto placed = screen.parents.find(name);
        if (placed != screen.parents.end()) parent = placed->second;
        const auto type = screen.types.find(name);
        controls.push_back({name, type != screen.types.end() ? type->second : kPlainWindowType, parent, ""});
    }
    for (const std::string& handler : screen.handlers) {
        bool bound = false;
        for (const EventBinding& event : screen.events) bound = bound || event.handler == handler;
        if (bound || screen.places.count(handler) == 0) continue;
        const auto parent = screen.parents.find(handler);
        controls.push_back({HandlerButton(screen, handler), kButtonType,
                            parent != screen.parents.end() ? parent->second : root, handler});
    }
    return controls;
}

std::string ControlCaption(const ScreenEntry& screen, const LayoutControl& control) {
    if (!control.handler.empty()) {
        const auto own = screen.captions.find(control.handler);
        return own != screen.captions.end() ? own->second : Caption(control.handler);
    }
    const auto caption = screen.captions.find(control.name);
    return caption != screen.captions.end() ? caption->second : std::string();
}

std::string LayoutPath(const ScreenEntry& screen) {
    return std::string(kLanguageFolder) + "/" + screen.folder + "/gui_layout_" + screen.layout + ".xml";
}

std::string LayoutDocument(const ScreenEntry& screen) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout name=\"" + Attribute(screen.layout) + "\">\n";
    const std::vector<LayoutControl> controls = LayoutControls(screen);
    std::map<std::string, int> children, unplaced;
    for (const LayoutControl& control : controls)
        unplaced[control.parent] +=
            screen.places.count(control.handler.empty() ? control.name : control.handler) == 0;
    for (const LayoutControl& control : controls) {
        const bool button = !control.handler.empty();
        const std::string key = button ? control.handler : control.name;
        const auto place = screen.places.find(key);
        const int n = place != screen.places.end() ? 0 : children[control.parent]++;
        xml += "  <control type=\"" + Attribute(control.type) + "\" name=\"" + Attribute(control.name) +
               "\" parent=\"" + Attribute(control.parent) + "\" " +
               Place(place != screen.places.end() ? place->second
                                                  : Geometry(n, unplaced[control.parent], button),
                     control.parent == RootWindow(screen) && screen.wholeScreen.count(key) == 0 ? screen.top
                                                                                                : 0.0f) +
               ">\n    <font name=\"" + kLayoutFont + "\"/>\n";
        const std::string text = ControlCaption(screen, control);
        if (!text.empty()) xml += "    <property name=\"Text\" value=\"" + Attribute(text) + "\"/>\n";
        const auto image = button ? screen.images.end() : screen.images.find(control.name);
        if (image != screen.images.end())
            xml += "    <property name=\"Image\" value=\"" + Attribute(image->second) + "\"/>\n";
        if (button)
            xml +=
                "    <subscribeEvent name=\"MouseClick\" function=\"" + Attribute(control.handler) + "\"/>\n";
        for (const EventBinding& event : screen.events)
            if (event.window == control.name)
                xml += "    <subscribeEvent name=\"" + Attribute(event.event) + "\" function=\"" +
                       Attribute(event.handler) + "\"/>\n";
        xml += "  </control>\n";
    }
    return xml + "</layout>\n";
}

}  // namespace demo
