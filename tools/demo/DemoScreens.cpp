// The screens of the demo data and their generated layout documents.

#include "demo/DemoScreens.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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
        std::snprintf(text, sizeof text, "posX=\"0.1\" posY=\"%g\" sizeX=\"%g\" sizeY=\"%g\"",
                      0.05 + 0.15 * n, button ? 0.3 : 0.8, button ? 0.1 : 0.12);
        return text;
    }
    const int columns = (count + kStackRows - 1) / kStackRows;
    const double width = 0.9 / columns;
    std::snprintf(text, sizeof text, "posX=\"%g\" posY=\"%g\" sizeX=\"%g\" sizeY=\"%g\"",
                  0.05 + width * (n / kStackRows), 0.05 + 0.15 * (n % kStackRows), width * 0.95,
                  button ? 0.1 : 0.12);
    return text;
}

std::string Place(const std::string& place) {
    float x = 0, y = 0, w = 0, h = 0;
    std::sscanf(place.c_str(), "%f %f %f %f", &x, &y, &w, &h);
    char text[160];
    std::snprintf(text, sizeof text, "posX=\"%g\" posY=\"%g\" sizeX=\"%g\" sizeY=\"%g\"", double(x),
                  double(y), double(w), double(h));
    return text;
}

std::string Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string Box(float x, float y, float w, float h) {
    char text[80];
    std::snprintf(text, sizeof text, "%g %g %g %g", double(x), double(y), double(w), double(h));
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
// the events its layout binds to them).
ScreenEntry ChatPanel() {
    ScreenEntry s;
    s.layout = "chatting";
    s.folder = "GlobalGUI";
    auto window = [&s](const std::string& name, const char* type, const std::string& place,
                       const std::string& parent = "") {
        s.windows.push_back(name);
        if (type != kPlainWindowType) s.types[name] = type;
        if (!place.empty()) s.places[name] = place;
        if (!parent.empty()) s.parents[name] = parent;
    };
    auto bind = [&s](const std::string& name, const char* event, const char* handler) {
        s.events.push_back({name, event, handler});
    };
    auto tips = [&](const std::string& name) {
        bind(name, "MouseEnter", "TipsEnter");
        bind(name, "MouseLeave", "TipsLeave");
        bind(name, "MouseMove", "TipsMove");
    };
    s.windows.push_back("gui_chatting");
    window("gui_chat_common", kPlainWindowType, Box(0, 0, 1, 1));
    window("gui_chat_out", kPlainWindowType, Box(0, 0, 1, 1), "gui_chat_common");
    for (const char* box : {"gui_chat_output", "gui_chat_output_n", "gui_chat_output_t", "gui_chat_output_w",
                            "gui_chat_output_c", "gui_chat_output_co"}) {
        window(box, kMultiLineTextType, Box(0.01f, 0.655f, 0.3925f, 0.272f), "gui_chat_out");
        bind(box, "MouseClick", "ShowFunctionList");
        bind(box, "MouseButtonDown", "ListOff");
    }
    window("gui_chat_lab", kPlainWindowType, Box(0.01f, 0.62f, 0.39f, 0.035f), "gui_chat_common");
    window("gui_chat_club_lab", kPlainWindowType, Box(0.01f, 0.62f, 0.39f, 0.035f), "gui_chat_common");
    const char* const tabs[] = {"All", "Normal", "Whisper", "Club", "Team"};
    for (int i = 0; i < 5; ++i) {
        const std::string lab = Numbered("gui_chat_lab%d", i), big = Numbered("gui_chat_biglab%d", i);
        window(big, kPanelType, Box(0.2f * float(i), 0, 0.19f, 1), "gui_chat_lab");
        window(lab, kButtonType, Box(0.2f * float(i), 0, 0.19f, 1), "gui_chat_lab");
        s.captions[lab] = tabs[i];
        bind(lab, "MouseClick", "LabChange");
        tips(lab);
    }
    const char* const clubTabs[] = {"All", "Whisper", "Club", "Officers"};
    for (int i = 0; i < 4; ++i) {
        const std::string lab = Numbered("gui_chat_club_lab%d", i),
                          big = Numbered("gui_chat_club_biglab%d", i);
        window(big, kPanelType, Box(0.25f * float(i), 0, 0.24f, 1), "gui_chat_club_lab");
        window(lab, kButtonType, Box(0.25f * float(i), 0, 0.24f, 1), "gui_chat_club_lab");
        s.captions[lab] = clubTabs[i];
        bind(lab, "MouseClick", "LabChange");
        tips(lab);
    }
    const char* const modes[] = {"n", "t", "w", "c", "o", "y"};
    for (const char* mode : modes) {
        const std::string button = std::string("gui_chat_button_") + mode;
        window(button, kButtonType, Box(0.01f, 0.935f, 0.05f, 0.04f), "gui_chat_common");
        s.captions[button] = Lower(mode);
        s.captions[button][0] = char(std::toupper(static_cast<unsigned char>(mode[0])));
        bind(button, "MouseClick", "SelectChatMode");
    }
    for (const char* input : {"gui_chat_input", "gui_chat_yelling_input"}) {
        window(input, kEditboxType, Box(0.065f, 0.935f, 0.22f, 0.04f), "gui_chat_common");
        bind(input, "Activated", "IMEOn");
        bind(input, "Deactivated", "IMEOff");
    }
    window("gui_chat_input_cover", kPanelType, Box(0.065f, 0.935f, 0.22f, 0.04f), "gui_chat_common");
    window("gui_chat_button_send", kButtonType, Box(0.29f, 0.935f, 0.055f, 0.04f), "gui_chat_common");
    s.captions["gui_chat_button_send"] = "Send";
    bind("gui_chat_button_send", "MouseClick", "SendText");
    tips("gui_chat_button_send");
    window("gui_chat_button_emotion", kButtonType, Box(0.35f, 0.935f, 0.055f, 0.04f), "gui_chat_common");
    s.captions["gui_chat_button_emotion"] = ":)";
    bind("gui_chat_button_emotion", "MouseClick", "EmotionOn");
    tips("gui_chat_button_emotion");
    // The chat-mode list.
    window("gui_chat_list", kPlainWindowType, Box(0.01f, 0.66f, 0.1f, 0.27f), "gui_chat_common");
    window("gui_chat_list_bg0", kPanelType, Box(0, 0, 1, 0.2f), "gui_chat_list");
    window("gui_chat_list_bg1", kPanelType, Box(0, 0.2f, 1, 0.8f), "gui_chat_list");
    for (int n = 1; n <= 5; ++n) {
        const std::string button = Numbered("gui_chat_list_%d", n);
        window(button, kButtonType, Box(0.05f, 0.2f + 0.155f * float(n - 1), 0.9f, 0.15f), "gui_chat_list");
        s.captions[button] = Numbered("Channel %d", n);
        bind(button, "MouseClick", "ChatModeSelect");
    }
    // The whisper bar and the partner list.
    window("gui_chat_whisper", kPlainWindowType, Box(0.065f, 0.895f, 0.34f, 0.035f), "gui_chat_common");
    window("gui_chat_friend_name", kEditboxType, Box(0, 0, 0.7f, 1), "gui_chat_whisper");
    bind("gui_chat_friend_name", "Activated", "IMEOn");
    bind("gui_chat_friend_name", "Deactivated", "IMEOff");
    window("gui_chat_whisper_list", kPlainWindowType, Box(0.2f, 0.72f, 0.2f, 0.17f), "gui_chat_common");
    window("gui_chat_friend_list", kListboxType, Box(0, 0, 1, 1), "gui_chat_whisper_list");
    bind("gui_chat_friend_list", "MouseClick", "FriendSelect");
    bind("gui_chat_friend_list", "MouseLeave", "FriendSelectClear");
    s.parents["ChatListOn"] = "gui_chat_whisper";
    s.places["ChatListOn"] = Box(0.72f, 0, 0.28f, 1);
    // The options.
    window("gui_chat_option", kPlainWindowType, Box(0.1f, 0.5f, 0.25f, 0.14f), "gui_chat_common");
    for (int n = 1; n <= 4; ++n) {
        const std::string check = Numbered("gui_chat_option_check%d", n),
                          mark = Numbered("gui_chat_option_v%d", n);
        window(check, kButtonType, Box(0.05f, 0.05f + 0.2f * float(n - 1), 0.6f, 0.18f), "gui_chat_option");
        window(mark, kPanelType, Box(0.7f, 0.05f + 0.2f * float(n - 1), 0.1f, 0.18f), "gui_chat_option");
        s.captions[check] = Numbered("Show %d", n);
        bind(check, "MouseClick", "OptionChange");
    }
    s.parents["OptionClose"] = "gui_chat_option";
    s.places["OptionClose"] = Box(0.7f, 0.85f, 0.28f, 0.14f);
    s.parents["OptionOn"] = "gui_chat_common";
    s.places["OptionOn"] = Box(0.41f, 0.935f, 0.055f, 0.04f);
    // The emotion picker: 30 cells of 6 x 5.
    window("gui_chat_emotion", kPlainWindowType, Box(0.05f, 0.36f, 0.36f, 0.26f), "gui_chat_common");
    for (int n = 1; n <= 30; ++n) {
        const float x = 0.02f + 0.16f * float((n - 1) % 6), y = 0.02f + 0.16f * float((n - 1) / 6);
        const std::string cell = Numbered("gui_chat_emotion_check_%d", n);
        window(cell, kButtonType, Box(x, y, 0.15f, 0.15f), "gui_chat_emotion");
        window(Numbered("gui_chat_emotion_text_%d", n), kPlainWindowType, Box(0, 0, 1, 1), cell);
        window(Numbered("gui_chat_emotion_%d", n), kPanelType, Box(0, 0, 1, 1), cell);
        s.captions[cell] = Numbered("#%d", n);
        bind(cell, "MouseEnter", "EmotionEnter");
        bind(cell, "MouseLeave", "EmotionLeave");
        bind(cell, "MouseClick", "EmotionSelect");
    }
    for (const char* handler : {"EmotionPrior", "EmotionNext"}) s.parents[handler] = "gui_chat_emotion";
    s.places["EmotionPrior"] = Box(0.02f, 0.84f, 0.3f, 0.14f);
    s.places["EmotionNext"] = Box(0.68f, 0.84f, 0.3f, 0.14f);
    // The player function menu.
    window("gui_chat_function", kPlainWindowType, Box(0, 0, 0.12f, 0.2f), "gui_chat_common");
    window("gui_chat_function2_bg", kPanelType, Box(0, 0, 1, 1), "gui_chat_function");
    for (int n = 1; n <= 6; ++n) {
        const std::string button = Numbered("gui_chat_function_%d", n);
        window(button, kButtonType, Box(0.05f, 0.02f + 0.16f * float(n - 1), 0.9f, 0.15f),
               "gui_chat_function");
        s.captions[button] = Numbered("Do %d", n);
        bind(button, "MouseClick", "FunctionList");
    }
    // Measures lines for the tips; of no size, so never seen.
    window("gui_chat_input_hide", kEditboxType, Box(0, 0, 0, 0), "gui_chat_common");
    // The compact view of a match and the yelling display.
    window("gui_chat_game", kPlainWindowType, Box(0, 0, 1, 1), "gui_chatting");
    window("gui_chat_game_output", kMultiLineTextType, Box(0.01f, 0.72f, 0.39f, 0.2f), "gui_chat_game");
    window("gui_chat_yelling", kPlainWindowType, Box(0.2f, 0.06f, 0.6f, 0.12f), "gui_chatting");
    window("gui_chat_yelling1", kPanelType, Box(0, 0, 1, 0.5f), "gui_chat_yelling");
    window("gui_chat_yelling2", kPanelType, Box(0, 0.5f, 1, 0.5f), "gui_chat_yelling");
    window("gui_chat_yelling_output01", kMultiLineTextType, Box(0.02f, 0, 0.96f, 1), "gui_chat_yelling1");
    window("gui_chat_yelling_output02", kMultiLineTextType, Box(0.02f, 0, 0.96f, 1), "gui_chat_yelling2");
    s.handlers = {"IMEOn",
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
    s.parents["NoList"] = "gui_chat_common";
    s.places["NoList"] = Box(0.47f, 0.935f, 0.055f, 0.04f);
    return s;
}

// The tips panel: the text tip and the item tip with their nine background pieces each.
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
    window("gui_tips_root", kPlainWindowType, Box(0, 0, 0.3f, 0.12f), "gui_tips");
    for (int n = 1; n <= 9; ++n)
        window(Numbered("gui_tips_bg_%d", n), kPanelType, Box(0, 0, 0.01f, 0.01f), "gui_tips_root");
    window("gui_tips_text", kMultiLineTextType, Box(0.03f, 0.05f, 0.9f, 0.9f), "gui_tips_root");
    window("gui_tips2_root", kPlainWindowType, Box(0, 0, 0.34f, 0.3f), "gui_tips");
    const float top[3][4] = {{0, 0, 0.022f, 0.1f}, {0.022f, 0, 0.956f, 0.1f}, {0.978f, 0, 0.022f, 0.1f}};
    for (int n = 1; n <= 9; ++n) {
        const int column = (n - 1) % 3;
        const float* t = top[column];
        const float y = n <= 3 ? 0.0f : n <= 6 ? 0.1f : 0.9f;
        window(Numbered("gui_tips2_bg_%d", n), kPanelType, Box(t[0], y, t[2], 0.1f), "gui_tips2_root");
    }
    window("gui_tips2_title", kEditboxType, Box(0.03f, 0.01f, 0.94f, 0.09f), "gui_tips2_root");
    window("gui_tips2_text", kMultiLineTextType, Box(0.03f, 0.12f, 0.94f, 0.5f), "gui_tips2_root");
    return s;
}

}  // namespace

const std::vector<ScreenEntry>& ScreenEntries() {
    static const std::vector<ScreenEntry> screens = [] {
        std::vector<ScreenEntry> list = {
            // The common message box: the message part with its text and OK, the waiting part,
            // whose back says what the player waits for while the game waits for an answer.
            {"message",
             {"gui_message", "gui_message_common", "gui_message_text", "gui_message_waiting",
              "gui_message_waiting_bg"},
             {"MC_ok"},
             {{"gui_message_text", kMultiLineTextType}, {"gui_message_waiting_bg", kPanelType}},
             {{"gui_message_text", "gui_message_common"},
              {"MC_ok", "gui_message_common"},
              {"gui_message_waiting_bg", "gui_message_waiting"}},
             "gui",
             {},
             {{"gui_message_waiting_bg", "0 0 1 1"}},
             {{"gui_message_waiting_bg", "Please wait . . ."}}},
            // The log-on screen: exit and enter, and the exit question with its answers.
            {"login",
             {"gui_login", "gui_login_msg", "gui_login_msg_text"},
             {"MBU_exit", "MBU_enter", "MC_msg_yes", "MC_msg_no"},
             {{"gui_login_msg_text", kMultiLineTextType}},
             {{"MC_msg_yes", "gui_login_msg"}, {"MC_msg_no", "gui_login_msg"}},
             "gui",
             {},
             // The question in the middle with room for its text, the answers below it.
             {{"gui_login_msg", "0.3 0.35 0.4 0.3"},
              {"gui_login_msg_text", "0.05 0.05 0.9 0.5"},
              {"MC_msg_yes", "0.05 0.65 0.42 0.25"},
              {"MC_msg_no", "0.53 0.65 0.42 0.25"}},
             {}},
        };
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
        if (bound) continue;
        const auto parent = screen.parents.find(handler);
        controls.push_back({HandlerButton(screen, handler), kButtonType,
                            parent != screen.parents.end() ? parent->second : root, handler});
    }
    return controls;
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
               (place != screen.places.end() ? Place(place->second) : Geometry(n, unplaced[control.parent], button)) +
               ">\n    <font name=\"" + kLayoutFont + "\"/>\n";
        const auto caption = screen.captions.find(control.name);
        if (button || caption != screen.captions.end()) {
            const std::string text = button ? Caption(control.handler) : caption->second;
            xml += "    <property name=\"Text\" value=\"" + Attribute(text) + "\"/>\n";
        }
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
