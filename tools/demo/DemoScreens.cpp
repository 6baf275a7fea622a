// The screens of the demo data and their generated layout documents.

#include "demo/DemoScreens.h"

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

// The place of the n-th child of a parent: stacked from the top, buttons narrower.
std::string Geometry(int n, bool button) {
    char text[160];
    std::snprintf(text, sizeof text, "posX=\"0.1\" posY=\"%g\" sizeX=\"%g\" sizeY=\"%g\"", 0.05 + 0.15 * n,
                  button ? 0.3 : 0.8, button ? 0.1 : 0.12);
    return text;
}

}  // namespace

const std::vector<ScreenEntry>& ScreenEntries() {
    // Until the screens' code exports its lists, the names are those the screens address.
    static const std::vector<ScreenEntry> screens = {
        // The common message box: the message part with its text and OK, the waiting part.
        {"message",
         {"gui_message", "gui_message_common", "gui_message_text", "gui_message_waiting"},
         {"MC_ok"},
         {{"gui_message_text", kMultiLineTextType}},
         {{"gui_message_text", "gui_message_common"}, {"MC_ok", "gui_message_common"}}},
        // The log-on screen: exit and enter, and the exit question with its answers.
        {"login",
         {"gui_login", "gui_login_msg", "gui_login_msg_text"},
         {"MBU_exit", "MBU_enter", "MC_msg_yes", "MC_msg_no"},
         {{"gui_login_msg_text", kMultiLineTextType}},
         {{"MC_msg_yes", "gui_login_msg"}, {"MC_msg_no", "gui_login_msg"}}},
    };
    return screens;
}

std::string RootWindow(const ScreenEntry& screen) {
    return "gui_" + screen.layout;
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
        const auto parent = screen.parents.find(handler);
        controls.push_back({root + "_" + Lower(handler), kButtonType,
                            parent != screen.parents.end() ? parent->second : root, handler});
    }
    return controls;
}

std::string LayoutPath(const ScreenEntry& screen) {
    return std::string(kLanguageFolder) + "/gui/gui_layout_" + screen.layout + ".xml";
}

std::string LayoutDocument(const ScreenEntry& screen) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout name=\"" + Attribute(screen.layout) + "\">\n";
    std::map<std::string, int> children;
    for (const LayoutControl& control : LayoutControls(screen)) {
        const bool button = !control.handler.empty();
        xml += "  <control type=\"" + Attribute(control.type) + "\" name=\"" + Attribute(control.name) +
               "\" parent=\"" + Attribute(control.parent) + "\" " +
               Geometry(children[control.parent]++, button) + ">\n    <font name=\"" + kLayoutFont + "\"/>\n";
        if (button) {
            xml += "    <property name=\"Text\" value=\"" + Attribute(Caption(control.handler)) + "\"/>\n";
            xml +=
                "    <subscribeEvent name=\"MouseClick\" function=\"" + Attribute(control.handler) + "\"/>\n";
        }
        xml += "  </control>\n";
    }
    return xml + "</layout>\n";
}

}  // namespace demo
