// The progression screens of the demo data: quests, replays, skills, the player status and
// attribute training. Each entry lists the windows its screen looks up and binds the events its
// handlers expect, in a readable arrangement of its own.

#include <cstdio>
#include <string>

#include "demo/DemoScreens.h"

namespace demo {

namespace {

constexpr char kCheckboxType[] = "Orvo/FacCheckbox";
constexpr char kScrollbarType[] = "Orvo/FacVScrollbarSmallBlue";

std::string Numbered(const char* format, int n) {
    char text[96];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string Named(const char* format, const char* name) {
    char text[96];
    std::snprintf(text, sizeof text, format, name);
    return text;
}

std::string Box(float x, float y, float w, float h) {
    char text[80];
    std::snprintf(text, sizeof text, "%g %g %g %g", double(x), double(y), double(w), double(h));
    return text;
}

// Builds one entry: windows with their type, place and parent, events bound to handlers.
class Entry {
public:
    explicit Entry(const char* layout) {
        m_Screen.layout = layout;
        m_Screen.windows.push_back(std::string("gui_") + layout);
    }
    Entry& Window(const std::string& name, const char* type, const std::string& place,
                  const std::string& parent = "") {
        m_Screen.windows.push_back(name);
        if (std::string(type) != kPlainWindowType) m_Screen.types[name] = type;
        if (!place.empty()) m_Screen.places[name] = place;
        if (!parent.empty()) m_Screen.parents[name] = parent;
        return *this;
    }
    Entry& Caption(const std::string& name, const std::string& text) {
        m_Screen.captions[name] = text;
        return *this;
    }
    Entry& Bind(const std::string& name, const char* event, const char* handler) {
        m_Screen.events.push_back({name, event, handler});
        return *this;
    }
    // A handler's own button, placed in a window.
    Entry& Button(const char* handler, const std::string& parent, const std::string& place) {
        m_Screen.parents[handler] = parent;
        m_Screen.places[handler] = place;
        return *this;
    }
    Entry& Handlers(std::vector<std::string> handlers) {
        m_Screen.handlers = std::move(handlers);
        return *this;
    }
    ScreenEntry Done() const { return m_Screen; }

private:
    ScreenEntry m_Screen;
};

// ---- Quests ----

ScreenEntry QuestScreen() {
    Entry e("quest");
    const char* const categories[] = {"gui_button_all", "gui_button_heart", "gui_button_brain",
                                      "gui_button_leg", "gui_button_foot"};
    const char* const captions[] = {"All", "Heart", "Brain", "Leg", "Foot"};
    for (int i = 0; i < 5; ++i) {
        e.Window(categories[i], kCheckboxType, Box(0.02f + 0.1f * float(i), 0.02f, 0.09f, 0.05f))
            .Caption(categories[i], captions[i])
            .Bind(categories[i], "MouseButtonUp", "MBU_type")
            .Bind(categories[i], "MouseEnter", "TipsEnter")
            .Bind(categories[i], "MouseLeave", "TipsLeave")
            .Bind(categories[i], "MouseMove", "TipsMove");
    }
    for (int c = 0; c < 4; ++c) {
        e.Window(Numbered("gui_quest_color_bg%d", c), kPanelType, Box(0.02f, 0.08f, 0.56f, 0.44f));
        e.Window(Numbered("gui_quest_color_bg%d_bg", c), kPanelType, Box(0, 0, 1, 0.05f),
                 Numbered("gui_quest_color_bg%d", c));
    }
    for (int r = 0; r < 6; ++r) {
        const float y = 0.1f + 0.07f * float(r);
        for (int k = 0; k < 3; ++k)
            e.Window(Numbered((std::string("gui_questselect%d_bg") + char('0' + k)).c_str(), r), kPanelType,
                     Box(0.02f + 0.002f * float(k), y, 0.54f, 0.065f));
        const std::string button = Numbered("gui_questselect%d_btn", r);
        e.Window(button, kButtonType, Box(0.02f, y, 0.54f, 0.065f))
            .Bind(button, "MouseClick", "MC_btn")
            .Bind(button, "MouseDoubleClick", "MDC_btn");
        e.Window(Numbered("gui_quest_new%d", r), kPanelType, Box(0.03f, y + 0.01f, 0.03f, 0.04f));
        e.Window(Numbered("gui_quest_name%d", r), kPlainWindowType, Box(0.07f, y + 0.01f, 0.2f, 0.045f));
        e.Window(Numbered("gui_difficulty%d", r), kPanelType, Box(0.28f, y + 0.01f, 0.03f, 0.04f));
        e.Window(Numbered("gui_reward%d", r), kPlainWindowType, Box(0.32f, y + 0.01f, 0.1f, 0.045f));
        e.Window(Numbered("gui_cost%d_icon", r), kPanelType, Box(0.43f, y + 0.01f, 0.03f, 0.04f));
        e.Window(Numbered("gui_cost%d_price", r), kPlainWindowType, Box(0.46f, y + 0.01f, 0.05f, 0.045f));
        e.Window(Numbered("gui_playtimes%d", r), kPlainWindowType, Box(0.51f, y + 0.01f, 0.04f, 0.045f));
    }
    e.Window("gui_quest_bar", kScrollbarType, Box(0.57f, 0.1f, 0.02f, 0.42f))
        .Bind("gui_quest_bar", "ScrollPosChanged", "SPC_bar");
    e.Window("gui_description", kMultiLineTextType, Box(0.02f, 0.54f, 0.56f, 0.3f));
    e.Window("gui_button_start", kButtonType, Box(0.4f, 0.86f, 0.18f, 0.07f))
        .Caption("gui_button_start", "Start");
    e.Bind("gui_button_start", "MouseClick", "MC_start");
    // The character panel in its two variants.
    e.Window("gui_quest_bg", kPanelType, Box(0.6f, 0.02f, 0.38f, 0.9f));
    e.Window("gui_quest_kq", kPanelType, Box(0.6f, 0.02f, 0.38f, 0.9f));
    e.Window("gui_quest_kq_attribute_bg", kPanelType, Box(0, 0.6f, 1, 0.3f), "gui_quest_kq");
    const char* const attributes[] = {"heart", "brain", "leg", "foot"};
    for (int v = 0; v < 2; ++v) {
        const std::string panel = v == 0 ? "gui_quest_bg" : "gui_quest_kq";
        const std::string prefix = v == 0 ? "gui_" : "gui_quest_kq_";
        const std::string bars = v == 0 ? "gui_quest_" : "gui_quest_kq_";
        for (int a = 0; a < 4; ++a) {
            const float y = 0.05f + 0.12f * float(a);
            const std::string window = Numbered(v == 0 ? "gui_quest_0%d" : "gui_quest_kq_0%d", a + 1);
            e.Window(window, kPlainWindowType, Box(0.05f, y, 0.9f, 0.1f), panel);
            e.Window(Named((prefix + "%s_lv1").c_str(), attributes[a]), kPlainWindowType,
                     Box(0, 0, 0.15f, 0.5f), window);
            e.Window(Named((prefix + "%s_lv2").c_str(), attributes[a]), kPlainWindowType,
                     Box(0.8f, 0, 0.15f, 0.5f), window);
            e.Window(Named((prefix + "%s_9999").c_str(), attributes[a]), kPlainWindowType,
                     Box(0.3f, 0, 0.4f, 0.5f), window);
            e.Window(Named((bars + "%s_lv_max").c_str(), attributes[a]), kPanelType,
                     Box(0.8f, 0.5f, 0.15f, 0.5f), window);
            e.Window(Named((bars + "%s_lv_bar").c_str(), attributes[a]), kPanelType,
                     Box(0, 0.55f, 0.7f, 0.3f), window);
        }
    }
    e.Window("gui_quest_star", kPlainWindowType, Box(0.05f, 0.85f, 0.6f, 0.06f), "gui_quest_bg");
    e.Button("Change", "gui_quest_bg", Box(0.7f, 0.85f, 0.25f, 0.06f));
    e.Window("gui_quest_freequest", kPlainWindowType, Box(0.05f, 0.6f, 0.4f, 0.06f), "gui_quest_bg");
    e.Window("gui_quest_doublerewards", kPlainWindowType, Box(0.5f, 0.6f, 0.4f, 0.06f), "gui_quest_bg");
    e.Window("gui_quest_doublereward", kPanelType, Box(0.5f, 0.67f, 0.1f, 0.05f), "gui_quest_bg");
    e.Button("MC_KQBGOpen", "gui_quest_kq", Box(0.05f, 0.5f, 0.4f, 0.06f));
    e.Button("MC_KQBGClose", "gui_quest_kq_attribute_bg", Box(0.05f, 0.05f, 0.4f, 0.2f));
    // The confirmation panel.
    e.Window("gui_quest_msg", kPanelType, Box(0.25f, 0.3f, 0.5f, 0.3f));
    e.Window("gui_quest_message_text", kMultiLineTextType, Box(0.05f, 0.05f, 0.9f, 0.6f), "gui_quest_msg");
    e.Button("MC_msg_yes", "gui_quest_msg", Box(0.1f, 0.75f, 0.35f, 0.2f));
    e.Button("MC_msg_no", "gui_quest_msg", Box(0.55f, 0.75f, 0.35f, 0.2f));
    e.Button("MBU_close", "gui_quest", Box(0.4f, 0.94f, 0.18f, 0.05f));
    return e
        .Handlers({"MBU_close", "MBU_type", "MC_btn", "MDC_btn", "Change", "MC_start", "SPC_bar",
                   "MC_msg_yes", "MC_msg_no", "MC_KQBGClose", "MC_KQBGOpen", "TipsEnter", "TipsLeave",
                   "TipsMove"})
        .Done();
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
        {5006, "Do you want to use Free quest (%d times left) and Double rewards (%d times left)?"},
        {5007, "Do you want to use Double rewards (%d times left)?"},
        {5008, "You don't have enough coins."},
        {5009, "You don't have enough full stars."},
        {5010, "Your attribute level didn't achieve its requirement, you can't enter this quest."},
        {5011, "Free"},
    };
}

std::vector<ScreenEntry> ProgressScreens() {
    return {QuestScreen()};
}

}  // namespace demo
