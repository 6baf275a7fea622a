// The progression screens of the demo data: quests, replays, skills, the player status and
// attribute training. Each entry lists the windows its screen looks up and binds the events its
// handlers expect, in a readable arrangement of its own.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

// The pictures of the bars that show a share (the status screen's level, parts and grades).
constexpr char kBarImage[] = "set:DemoSkin image:ButtonNormal";
constexpr const char* kGradeImages[5] = {"set:DemoSkin image:Selection", "set:DemoSkin image:ButtonHover",
                                         "set:DemoSkin image:ButtonNormal", "set:DemoSkin image:ButtonPushed",
                                         "set:DemoSkin image:ButtonDisabled"};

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
    // A panel that holds edit boxes: a plain window, which rises on a click and so lets the box
    // clicked in it take the keys, with the panel's look as its first child, behind the rest.
    Entry& EditPanel(const std::string& name, const std::string& place) {
        return Window(name, kPlainWindowType, place)
            .Window(name + "_look", kPanelType, Box(0, 0, 1, 1), name);
    }
    Entry& Caption(const std::string& name, const std::string& text) {
        m_Screen.captions[name] = text;
        return *this;
    }
    Entry& Image(const std::string& name, const std::string& image) {
        m_Screen.images[name] = image;
        return *this;
    }
    Entry& Bind(const std::string& name, const char* event, const char* handler) {
        m_Screen.events.push_back({name, event, handler});
        return *this;
    }
    // A button with its caption that raises the handler when clicked.
    Entry& CaptionedButton(const std::string& name, const std::string& place, const std::string& caption,
                           const char* handler, const std::string& parent = "") {
        return Window(name, kButtonType, place, parent)
            .Caption(name, caption)
            .Bind(name, "MouseClick", handler);
    }
    // A handler's own button, placed in a window with its caption.
    Entry& Button(const char* handler, const std::string& parent, const std::string& place,
                  const std::string& caption) {
        m_Screen.parents[handler] = parent;
        m_Screen.places[handler] = place;
        m_Screen.captions[handler] = caption;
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
    // The character panel at the left, where the screen draws the attribute chart (centred 173
    // pixels in and 126 down): its top is left to the chart; the list of quests at the right.
    Entry e("quest");
    const float list = 0.42f;
    const char* const categories[] = {"gui_button_all", "gui_button_heart", "gui_button_brain",
                                      "gui_button_leg", "gui_button_foot"};
    const char* const captions[] = {"All", "Heart", "Brain", "Leg", "Foot"};
    for (int i = 0; i < 5; ++i) {
        e.Window(categories[i], kCheckboxType, Box(list + 0.11f * float(i), 0.02f, 0.105f, 0.05f))
            .Caption(categories[i], captions[i])
            .Bind(categories[i], "MouseButtonUp", "MBU_type")
            .Bind(categories[i], "MouseEnter", "TipsEnter")
            .Bind(categories[i], "MouseLeave", "TipsLeave")
            .Bind(categories[i], "MouseMove", "TipsMove");
    }
    for (int c = 0; c < 4; ++c) {
        e.Window(Numbered("gui_quest_color_bg%d", c), kPanelType, Box(list, 0.08f, 0.56f, 0.44f));
        e.Window(Numbered("gui_quest_color_bg%d_bg", c), kPanelType, Box(0, 0, 1, 0.05f),
                 Numbered("gui_quest_color_bg%d", c));
    }
    // The quests' rows: each row's button, transparent, over its texts and marks.
    for (int r = 0; r < 6; ++r) {
        const float y = 0.1f + 0.07f * float(r);
        for (int k = 0; k < 3; ++k)
            e.Window(Numbered((std::string("gui_questselect%d_bg") + char('0' + k)).c_str(), r),
                     k == 0 ? kPanelType : kImageWindowType, Box(list + 0.002f * float(k), y, 0.54f, 0.065f));
        e.Window(Numbered("gui_quest_new%d", r), kImageWindowType,
                 Box(list + 0.01f, y + 0.01f, 0.03f, 0.04f));
        e.Window(Numbered("gui_quest_name%d", r), kLabelType, Box(list + 0.05f, y + 0.01f, 0.17f, 0.045f));
        e.Window(Numbered("gui_difficulty%d", r), kImageWindowType,
                 Box(list + 0.225f, y + 0.01f, 0.03f, 0.04f));
        e.Window(Numbered("gui_reward%d", r), kLabelType, Box(list + 0.26f, y + 0.01f, 0.11f, 0.045f));
        e.Window(Numbered("gui_cost%d_icon", r), kImageWindowType,
                 Box(list + 0.375f, y + 0.01f, 0.03f, 0.04f));
        e.Window(Numbered("gui_cost%d_price", r), kLabelType, Box(list + 0.407f, y + 0.01f, 0.055f, 0.045f));
        // The wins: room for a count of five digits and more.
        e.Window(Numbered("gui_playtimes%d", r), kLabelType, Box(list + 0.465f, y + 0.01f, 0.075f, 0.045f));
        const std::string button = Numbered("gui_questselect%d_btn", r);
        e.Window(button, kLabelType, Box(list, y, 0.54f, 0.065f))
            .Bind(button, "MouseClick", "MC_btn")
            .Bind(button, "MouseDoubleClick", "MDC_btn");
    }
    e.Window("gui_quest_bar", kScrollbarType, Box(list + 0.55f, 0.1f, 0.02f, 0.42f))
        .Bind("gui_quest_bar", "ScrollPosChanged", "SPC_bar");
    e.Window("gui_description", kMultiLineTextType, Box(list, 0.54f, 0.56f, 0.3f));
    e.Window("gui_button_start", kButtonType, Box(list + 0.38f, 0.86f, 0.18f, 0.07f))
        .Caption("gui_button_start", "Start");
    e.Bind("gui_button_start", "MouseClick", "MC_start");
    // The character panel in its two variants.
    e.Window("gui_quest_bg", kPanelType, Box(0.02f, 0.02f, 0.38f, 0.9f));
    e.Window("gui_quest_kq", kPanelType, Box(0.02f, 0.02f, 0.38f, 0.9f));
    e.Window("gui_quest_kq_attribute_bg", kPanelType, Box(0, 0.6f, 1, 0.3f), "gui_quest_kq");
    const char* const attributes[] = {"heart", "brain", "leg", "foot"};
    const char* const words[] = {"Heart", "Brain", "Leg", "Foot"};
    for (int v = 0; v < 2; ++v) {
        const std::string panel = v == 0 ? "gui_quest_bg" : "gui_quest_kq";
        const std::string prefix = v == 0 ? "gui_" : "gui_quest_kq_";
        const std::string bars = v == 0 ? "gui_quest_" : "gui_quest_kq_";
        for (int a = 0; a < 4; ++a) {
            const float y = 0.3f + 0.1f * float(a);
            const std::string window = Numbered(v == 0 ? "gui_quest_0%d" : "gui_quest_kq_0%d", a + 1);
            // The attribute's name, its level, the experience toward the next level and that level.
            e.Window(window, kPlainWindowType, Box(0.05f, y, 0.9f, 0.09f), panel);
            e.Window(window + "_word", kLabelType, Box(0, 0, 0.3f, 0.5f), window)
                .Caption(window + "_word", words[a]);
            e.Window(Named((prefix + "%s_lv1").c_str(), attributes[a]), kLabelType, Box(0.3f, 0, 0.12f, 0.5f),
                     window);
            e.Window(Named((prefix + "%s_lv2").c_str(), attributes[a]), kLabelType, Box(0.8f, 0, 0.15f, 0.5f),
                     window);
            e.Window(Named((prefix + "%s_9999").c_str(), attributes[a]), kLabelType,
                     Box(0.42f, 0, 0.36f, 0.5f), window);
            e.Window(Named((bars + "%s_lv_max").c_str(), attributes[a]), kPanelType,
                     Box(0.8f, 0.5f, 0.15f, 0.5f), window);
            e.Window(Named((bars + "%s_lv_bar").c_str(), attributes[a]), kPanelType,
                     Box(0, 0.55f, 0.7f, 0.3f), window);
        }
    }
    e.Window("gui_quest_star", kLabelType, Box(0.05f, 0.9f, 0.6f, 0.06f), "gui_quest_bg");
    e.Button("Change", "gui_quest_bg", Box(0.7f, 0.9f, 0.25f, 0.06f), "Change");
    // The quests left free of charge and the double rewards left, each after its words.
    e.Window("gui_quest_freequest_word", kLabelType, Box(0.03f, 0.72f, 0.32f, 0.06f), "gui_quest_bg")
        .Caption("gui_quest_freequest_word", "Free quests");
    e.Window("gui_quest_freequest", kLabelType, Box(0.35f, 0.72f, 0.1f, 0.06f), "gui_quest_bg");
    e.Window("gui_quest_doublerewards_word", kLabelType, Box(0.47f, 0.72f, 0.38f, 0.06f), "gui_quest_bg")
        .Caption("gui_quest_doublerewards_word", "2x rewards");
    e.Window("gui_quest_doublerewards", kLabelType, Box(0.85f, 0.72f, 0.1f, 0.06f), "gui_quest_bg");
    e.Window("gui_quest_doublereward", kPanelType, Box(0.5f, 0.79f, 0.1f, 0.05f), "gui_quest_bg");
    e.Button("MC_KQBGOpen", "gui_quest_kq", Box(0.05f, 0.5f, 0.4f, 0.06f), "Attributes");
    e.Button("MC_KQBGClose", "gui_quest_kq_attribute_bg", Box(0.05f, 0.05f, 0.4f, 0.2f), "Close");
    // The confirmation panel.
    e.Window("gui_quest_msg", kPanelType, Box(0.25f, 0.3f, 0.5f, 0.3f));
    e.Window("gui_quest_message_text", kMultiLineTextType, Box(0.05f, 0.05f, 0.9f, 0.6f), "gui_quest_msg");
    e.Button("MC_msg_yes", "gui_quest_msg", Box(0.1f, 0.75f, 0.35f, 0.2f), "Yes");
    e.Button("MC_msg_no", "gui_quest_msg", Box(0.55f, 0.75f, 0.35f, 0.2f), "No");
    e.Button("MBU_close", "gui_quest", Box(list + 0.38f, 0.94f, 0.18f, 0.05f), "Close");
    return e
        .Handlers({"MBU_close", "MBU_type", "MC_btn", "MDC_btn", "Change", "MC_start", "SPC_bar",
                   "MC_msg_yes", "MC_msg_no", "MC_KQBGClose", "MC_KQBGOpen", "TipsEnter", "TipsLeave",
                   "TipsMove"})
        .Done();
}

// ---- Replays ----

// One row of a tab's list: its buttons, texts and pictures.
void ReplayRow(Entry& e, bool official, int r) {
    const std::string row = Numbered(official ? "gui_replay_official_%d" : "gui_replay_player_%d", r);
    const std::string list = official ? "gui_replay_official" : "gui_replay_player";
    const float y = 0.1f + 0.145f * float(r % 6);
    e.Window(row, kPlainWindowType, Box(0.01f, y, 0.98f, 0.135f), list);
    e.Window(row + "_bg_l", kPanelType, Box(0, 0, 0.5f, 1));
    e.Window(row + "_bg_r", kPanelType, Box(0.5f, 0, 0.5f, 1), row);
    // The map's picture (an image window: a panel draws its own look, never a picture given it).
    e.Window(row + "_pic", kImageWindowType, Box(0.02f, 0.1f, 0.1f, 0.8f));
    e.Window(row + "_name", kPanelType, Box(0.13f, 0.05f, 0.35f, 0.45f));
    if (official) {
        e.Window(row + "_l_league", kLabelType, Box(0.13f, 0.5f, 0.17f, 0.45f));
        e.Window(row + "_r_league", kLabelType, Box(0.31f, 0.5f, 0.17f, 0.45f));
        for (int n = 1; n <= 3; ++n) {
            e.Window(row + "_l_player" + char('0' + n), kLabelType,
                     Box(0.5f + 0.1f * float(n - 1), 0.05f, 0.1f, 0.45f), row);
            e.Window(row + "_r_player" + char('0' + n), kLabelType,
                     Box(0.5f + 0.1f * float(n - 1), 0.5f, 0.1f, 0.45f), row);
        }
    } else {
        e.Window(row + "_time", kLabelType, Box(0.13f, 0.5f, 0.35f, 0.45f));
        e.Window(row + "_maker", kLabelType, Box(0.5f, 0.05f, 0.15f, 0.45f));
        e.Window(row + "_mode", kLabelType, Box(0.66f, 0.05f, 0.18f, 0.45f));
        e.Window(row + "_ground", kLabelType, Box(0.5f, 0.5f, 0.34f, 0.45f));
    }
    // The row's selection lies over its texts, so that a click anywhere on them selects it; it
    // draws nothing of its own (the row's halves show its state), its ends mark the row chosen.
    e.Window(row + "_select", kLabelType, Box(0, 0, 0.85f, 1));
    e.Window(row + "_select_l", kPanelType, Box(0, 0, 0.02f, 1));
    e.Window(row + "_select_r", kPanelType, Box(0.98f, 0, 0.02f, 1), row + "_select");
    e.Bind(row + "_select", "MouseClick", "MovieSelect")
        .Bind(row + "_select", "MouseEnter", "SelectEnter")
        .Bind(row + "_select", "MouseLeave", "SelectLeave")
        .Bind(row + "_select", "MouseDoubleClick", "MDC_Select");
    e.Window(row + "_info", kButtonType, Box(0.87f, 0.2f, 0.12f, 0.6f)).Caption(row + "_info", "Info");
    e.Bind(row + "_info", "MouseClick", official ? "OfficialInfoOpen" : "InfoOpen");
}

// The information panel of a tab. The screen moves it by a row's parity: at its place for an
// even row, 348 pixels to the left for an odd one. So the panel is a plain window of the list's
// width whose look and windows stand in its right half: moved, they stand over the left half,
// and both places lie in the game window.
void ReplayInfoPanel(Entry& e, bool official) {
    const std::string panel = official ? "gui_replay_official_info" : "gui_replay_player_info";
    // A place in the panel's right half, from one in the look's own box.
    const auto in = [](float x, float y, float w, float h) { return Box(0.5f + 0.48f * x, y, 0.48f * w, h); };
    e.Window(panel, kPlainWindowType, Box(0, 0, 1, 1),
             official ? "gui_replay_official" : "gui_replay_player");
    e.Window(panel + "_look", kPanelType, in(0, 0, 1, 1));
    e.Window(panel + "_name", kLabelType, in(0.05f, 0.02f, 0.9f, 0.07f));
    e.Window(panel + "_time", kLabelType, in(0.05f, 0.1f, 0.9f, 0.07f));
    if (official) {
        const char* const fields[] = {"_league", "_homeplayers", "_awayplayers", "_ground", "_mode"};
        for (int i = 0; i < 5; ++i)
            e.Window(panel + fields[i], kLabelType, in(0.05f, 0.18f + 0.07f * float(i), 0.9f, 0.07f));
    } else {
        for (int i = 0; i < 4; ++i) {
            e.Window(Numbered("gui_replay_player_info_l_text%d", i), kLabelType,
                     in(0.05f, 0.18f + 0.07f * float(i), 0.43f, 0.07f), panel);
            e.Window(Numbered("gui_replay_player_info_r_text%d", i), kLabelType,
                     in(0.52f, 0.18f + 0.07f * float(i), 0.43f, 0.07f), panel);
        }
    }
    e.Window(panel + "_text", kMultiLineTextType, in(0.05f, 0.55f, 0.9f, 0.3f));
    for (int r = 0; r < 6; ++r)
        e.Window(panel + "_arrow_" + char('0' + r), kPanelType, in(0, 0.1f + 0.14f * float(r), 0.03f, 0.05f),
                 panel);
    if (official) {
        e.Button("OfficialInfoClose", panel, in(0.7f, 0.88f, 0.25f, 0.1f), "Close");
        return;
    }
    e.Button("InfoEdit", panel, in(0.05f, 0.88f, 0.25f, 0.1f), "Edit");
    e.Button("InfoDelete", panel, in(0.375f, 0.88f, 0.25f, 0.1f), "Delete");
    e.Button("InfoClose", panel, in(0.7f, 0.88f, 0.25f, 0.1f), "Close");
}

ScreenEntry ReplayScreen() {
    Entry e("replay");
    e.Window("gui_replay_label_big0", kPanelType, Box(0.02f, 0.01f, 0.2f, 0.06f));
    e.Window("gui_replay_label_big1", kPanelType, Box(0.23f, 0.01f, 0.2f, 0.06f));
    e.CaptionedButton("gui_replay_label_mymovie", Box(0.02f, 0.02f, 0.2f, 0.05f), "My replays", "TypeChange");
    e.CaptionedButton("gui_replay_label_officialmovie", Box(0.23f, 0.02f, 0.2f, 0.05f), "Official",
                      "TypeChange");
    e.Window("gui_replay_my_bg", kPanelType, Box(0.02f, 0.08f, 0.96f, 0.8f));
    e.Window("gui_replay_official_bg", kPanelType, Box(0.02f, 0.08f, 0.96f, 0.8f));
    const char* const columns[3] = {"date", "number", "mode"};
    const char* const captions[3] = {"Date", "Players", "Mode"};
    for (int c = 0; c < 3; ++c) {
        for (const char* arrow : {"", "_down", "_up"}) {
            const std::string header = std::string("gui_replay_") + columns[c] + arrow;
            e.Window(header, kButtonType, Box(0.45f + 0.12f * float(c), 0.02f, 0.11f, 0.05f), "gui_replay")
                .Caption(header, std::string(captions[c]) + (*arrow == '\0'    ? ""
                                                             : arrow[1] == 'd' ? " v"
                                                                               : " ^"))
                .Bind(header, "MouseClick", "PageSort");
        }
    }
    e.Window("gui_replay_player", kPlainWindowType, Box(0.02f, 0.08f, 0.96f, 0.8f));
    e.Window("gui_replay_official", kPlainWindowType, Box(0.02f, 0.08f, 0.96f, 0.8f));
    for (int r = 0; r < 6; ++r) {
        ReplayRow(e, false, r);
        ReplayRow(e, true, r);
    }
    ReplayInfoPanel(e, false);
    ReplayInfoPanel(e, true);
    // A plain window, which rises on a click, so that its boxes take the keys (under an image
    // panel, which does not, they never would); its look behind them.
    e.Window("gui_replay_player_edit", kPlainWindowType, Box(0.2f, 0.15f, 0.6f, 0.6f));
    e.Window("gui_replay_player_edit_look", kPanelType, Box(0, 0, 1, 1));
    e.Window("gui_replay_player_edit_name", kEditboxType, Box(0.05f, 0.05f, 0.9f, 0.1f));
    e.Window("gui_replay_player_edit_text", kMultiLineFieldType, Box(0.05f, 0.2f, 0.9f, 0.6f));
    for (const char* box : {"gui_replay_player_edit_name", "gui_replay_player_edit_text"})
        e.Bind(box, "Activated", "IMEOn").Bind(box, "Deactivated", "IMEOff");
    e.Button("EditConfirm", "gui_replay_player_edit", Box(0.1f, 0.85f, 0.35f, 0.12f), "Save");
    e.Button("EditCancel", "gui_replay_player_edit", Box(0.55f, 0.85f, 0.35f, 0.12f), "Cancel");
    e.Window("gui_replay_pageup", kButtonType, Box(0.3f, 0.9f, 0.08f, 0.05f))
        .Caption("gui_replay_pageup", "<");
    e.Bind("gui_replay_pageup", "MouseClick", "PageUP");
    e.Window("gui_replay_page_text", kLabelType, Box(0.39f, 0.9f, 0.1f, 0.05f));
    e.Window("gui_replay_pagedown", kButtonType, Box(0.5f, 0.9f, 0.08f, 0.05f))
        .Caption("gui_replay_pagedown", ">");
    e.Bind("gui_replay_pagedown", "MouseClick", "PageDown");
    e.Window("gui_replay_play", kButtonType, Box(0.65f, 0.9f, 0.15f, 0.06f))
        .Caption("gui_replay_play", "Play");
    e.Bind("gui_replay_play", "MouseClick", "Replay");
    e.Button("Close", "gui_replay", Box(0.82f, 0.9f, 0.15f, 0.06f), "Close");
    return e
        .Handlers({"TypeChange",  "PageSort",    "PageUP",           "PageDown",
                   "Replay",      "Close",       "InfoOpen",         "InfoEdit",
                   "InfoDelete",  "InfoClose",   "OfficialInfoOpen", "OfficialInfoClose",
                   "MovieSelect", "SelectEnter", "SelectLeave",      "EditConfirm",
                   "EditCancel",  "IMEOn",       "IMEOff",           "MDC_Select"})
        .Done();
}

// ---- Skills ----

// An icon cell: a check box with its picture (a window that draws the move's icon), bound to the
// icon handlers.
void IconCell(Entry& e, const std::string& box, const std::string& place) {
    e.Window(box, kCheckboxType, place, "gui_skill");
    e.Window(box + "_label", kImageWindowType, Box(0.05f, 0.05f, 0.9f, 0.9f));
    e.Bind(box, "MouseClick", "OnMouseClickIcon")
        .Bind(box, "MouseEnter", "OnMouseEnterIcon")
        .Bind(box, "MouseLeave", "OnMouseLeaveIcon")
        .Bind(box, "MouseMove", "OnMouseMoveIcon");
}

ScreenEntry SkillScreen() {
    // The tabs, the slots, the bag's grid and the move's words at the left; the move's name and
    // its demonstration at the right, under the character, who stands at the right of the
    // screen (the item screens' scene) in front of no panel.
    Entry e("skill");
    e.CaptionedButton("skill_tap_button01", Box(0.02f, 0.03f, 0.2f, 0.05f), "Special actions",
                      "OnMouseClickTab");
    e.CaptionedButton("skill_tap_button02", Box(0.24f, 0.03f, 0.2f, 0.05f), "Ultra action",
                      "OnMouseClickTab");
    e.Window("skill_label_behind01", kPanelType, Box(0.02f, 0.09f, 0.44f, 0.12f));
    e.Window("skill_label_behind02", kPanelType, Box(0.02f, 0.09f, 0.44f, 0.12f));
    // The slots' pictures over the backgrounds, and the keys that use the special actions.
    e.Window("gui_skill_say0", kImageWindowType, Box(0.02f, 0.09f, 0.44f, 0.12f));
    e.Window("gui_skill_say1", kImageWindowType, Box(0.02f, 0.09f, 0.44f, 0.12f));
    const char* const keys[3] = {"skill_z", "skill_x", "skill_c"};
    for (int i = 0; i < 3; ++i) {
        e.Window(keys[i], kLabelType, Box(0.04f + 0.14f * float(i), 0.21f, 0.03f, 0.04f))
            .Caption(keys[i], i == 0   ? "Z"
                              : i == 1 ? "X"
                                       : "C");
        IconCell(e, Numbered("skill_say_sa%d", i), Box(0.04f + 0.14f * float(i), 0.1f, 0.1f, 0.1f));
    }
    IconCell(e, "skill_say_ua0", Box(0.04f, 0.1f, 0.1f, 0.1f));
    e.Window("skill_gray_temp", kPlainWindowType, Box(0.02f, 0.27f, 0.4f, 0.36f));
    for (int i = 0; i < 12; ++i)
        IconCell(e, Numbered("skill_select%d", i),
                 Box(0.03f + 0.1f * float(i % 4), 0.28f + 0.12f * float(i / 4), 0.09f, 0.11f));
    e.Window("skill_big_blue_scrollbar", kScrollbarType, Box(0.43f, 0.27f, 0.03f, 0.36f))
        .Bind("skill_big_blue_scrollbar", "ScrollPosChanged", "OnBigBlueScrollbarPosChanged");
    e.CaptionedButton("skill_equip", Box(0.02f, 0.66f, 0.14f, 0.06f), "Equip", "OnMouseClickEquip");
    e.CaptionedButton("skill_remove", Box(0.18f, 0.66f, 0.14f, 0.06f), "Remove", "OnMouseClickRemove");
    e.Window("skill_info_text", kMultiLineTextType, Box(0.02f, 0.74f, 0.46f, 0.14f));
    e.Window("skill_fury", kPanelType, Box(0.02f, 0.9f, 0.1f, 0.05f));
    e.Window("skill_fury_text", kLabelType, Box(0.13f, 0.9f, 0.3f, 0.05f));
    e.Window("skill_name_text_shadow", kPlainWindowType, Box(0.521f, 0.47f, 0.44f, 0.05f));
    e.Window("skill_name_text", kLabelType, Box(0.52f, 0.47f, 0.44f, 0.05f));
    e.Window("skill_showarea", kPlainWindowType, Box(0.52f, 0.53f, 0.44f, 0.33f));
    e.Window("skill_skill_bg0", kPanelType, Box(0.52f, 0.53f, 0.44f, 0.33f));
    e.Window("skill_skill_bg1", kPanelType, Box(0.52f, 0.53f, 0.44f, 0.33f));
    e.CaptionedButton("skill_done", Box(0.8f, 0.9f, 0.16f, 0.06f), "Done", "OnMouseClickDone");
    return e
        .Handlers({"OnMouseClickDone", "OnMouseClickTab", "OnMouseClickIcon", "OnMouseEnterIcon",
                   "OnMouseLeaveIcon", "OnMouseMoveIcon", "OnMouseClickRemove", "OnMouseClickEquip",
                   "OnBigBlueScrollbarPosChanged"})
        .Done();
}

// ---- Attribute training ----

ScreenEntry TrainingScreen() {
    Entry e("tc");
    auto label = [&e](const std::string& name, const std::string& place, const std::string& parent,
                      const char* caption = nullptr) {
        e.Window(name, kLabelType, place, parent);
        if (caption != nullptr) e.Caption(name, caption);
    };
    // The four groups under the chosen one's panel, the right of the screen left to the
    // character: each a choice with its level, next level and cost, a click anywhere on its row
    // choosing it.
    const std::string groupsPanel = "tc_groups";
    e.Window(groupsPanel, kPanelType, UnderMenu(16, 330, 420, 210));
    label("tc_groups_level_word", Box(0.4f, 0.02f, 0.18f, 0.1f), groupsPanel, "Level");
    label("tc_groups_next_word", Box(0.58f, 0.02f, 0.18f, 0.1f), groupsPanel, "Next");
    label("tc_groups_cost_word", Box(0.76f, 0.02f, 0.2f, 0.1f), groupsPanel, "Stars");
    const char* const groups[4] = {"Heart", "Brain", "Leg", "Foot"};
    for (int g = 0; g < 4; ++g) {
        const float y = 0.14f + 0.21f * float(g);
        const std::string check = Numbered("tc_attrgroup%d_checkbox", g);
        e.Window(check, kCheckboxType, Box(0.03f, y, 0.36f, 0.14f), groupsPanel)
            .Caption(check, groups[g])
            .Bind(check, "MouseClick", "OnMouseClickAttribute")
            .Bind(check, "MouseEnter", "OnMouseEnterAttribute")
            .Bind(check, "MouseLeave", "OnMouseLeaveAttribute");
        std::vector<std::string> row;
        for (int j = 0; j < 3; ++j) {
            row.push_back(Numbered((std::string("tc_attrgroup%d_") + char('0' + j) + "_text").c_str(), g));
            label(row.back(), Box(0.4f + 0.18f * float(j), y, 0.18f, 0.14f), groupsPanel);
        }
        row.push_back(Numbered("tc_attrgroup%d_max", g));
        e.Window(row.back(), kLabelType, Box(0.58f, y, 0.38f, 0.14f), groupsPanel)
            .Caption(row.back(), "at the top");
        row.push_back(Numbered("tc_attrgroup%d_icon", g));
        e.Window(row.back(), kImageWindowType, Box(0.94f, y + 0.03f, 0.05f, 0.08f), groupsPanel);
        for (const std::string& window : row)
            e.Bind(window, "MouseClick", "OnMouseClickAttribute")
                .Bind(window, "MouseEnter", "OnMouseEnterAttribute")
                .Bind(window, "MouseLeave", "OnMouseLeaveAttribute");
    }
    e.CaptionedButton("tc_levelup", UnderMenu(450, 510, 150, 30), "Level up", "OnMouseClickLevelup");
    // The chosen group at the left: its titles, then its level and cost and what its two
    // attributes give now and at the next level.
    const std::string detail = "tc_detail";
    e.Window(detail, kPanelType, UnderMenu(16, 70, 300, 250));
    const char* const titles[2] = {"1st attribute", "2nd attribute"};
    for (int g = 0; g < 4; ++g) {
        label(Numbered("tc_attrgroup%d_grouptitle", g), Box(0.04f, 0.02f, 0.92f, 0.11f), detail, groups[g]);
        for (int a = 0; a < 2; ++a)
            label(Numbered((std::string("tc_attrgroup%d_attrtitle") + char('0' + a)).c_str(), g),
                  Box(0.04f, 0.55f + 0.22f * float(a), 0.42f, 0.1f), detail, titles[a]);
    }
    const struct {
        const char* word;
        float x, y;
    } detailTexts[7] = {{"Level", 0.04f, 0.17f}, {"Next", 0.04f, 0.28f}, {"Stars", 0.04f, 0.39f},
                        {"now", 0.46f, 0.55f},   {"next", 0.71f, 0.55f}, {"now", 0.46f, 0.77f},
                        {"next", 0.71f, 0.77f}};
    for (int i = 0; i < 7; ++i) {
        const std::string text = Numbered("tc_lv_%d_text", i);
        const auto& d = detailTexts[i];
        if (i < 3) {
            label(text + "_word", Box(d.x, d.y, 0.4f, 0.1f), detail, d.word);
            label(text, Box(0.46f, d.y, 0.5f, 0.1f), detail);
        } else {
            label(text + "_word", Box(d.x, d.y, 0.25f, 0.1f), detail, d.word);
            label(text, Box(d.x, d.y + 0.1f, 0.25f, 0.1f), detail);
        }
    }
    e.Window("tc_attrgroup_icon", kImageWindowType, Box(0.88f, 0.02f, 0.08f, 0.11f), detail);
    e.Window("tc_attrgroup_max", kLabelType, Box(0.46f, 0.28f, 0.5f, 0.21f), detail)
        .Caption("tc_attrgroup_max", "at the top");
    // The question.
    e.Window("tc_msg", kPanelType, UnderMenu(200, 240, 400, 160));
    e.Window("tc_message_text", kMultiLineTextType, Box(0.05f, 0.06f, 0.9f, 0.54f), "tc_msg");
    const char* const buttons[4][3] = {{"tc_message_ok", "OnMouseClickMsgBoxOK", "OK"},
                                       {"tc_message_yes", "OnMouseClickMsgBoxYes", "Yes"},
                                       {"tc_message_no", "OnMouseClickMsgBoxNo", "No"},
                                       {"tc_message_cancel", "OnMouseClickMsgBoxCancel", "Cancel"}};
    for (int b = 0; b < 4; ++b)
        e.Window(buttons[b][0], kButtonType, Box(0.04f + 0.24f * float(b), 0.7f, 0.2f, 0.22f), "tc_msg")
            .Caption(buttons[b][0], buttons[b][2])
            .Bind(buttons[b][0], "MouseClick", buttons[b][1]);
    e.Button("OnMouseClickDone", "gui_tc", UnderMenu(640, 548, 140, 28), "Done");
    return e
        .Handlers({"OnMouseClickDone", "OnMouseClickAttribute", "OnMouseEnterAttribute",
                   "OnMouseLeaveAttribute", "OnMouseClickLevelup", "OnMouseClickMsgBoxYes",
                   "OnMouseClickMsgBoxNo", "OnMouseClickMsgBoxOK", "OnMouseClickMsgBoxCancel"})
        .Done();
}

// ---- Player status ----

// The status: the character's card at the left (name, birthday, club, manner, games, level with
// its emblems and bar, the emblems worn), the charts in the middle with the star's name and its
// change below them, the view of the body parts or of the statistics at the right (one at a
// time), the self comment across the bottom with the quests and the close button. Windows the
// screen sizes itself (the level bar, the grade bars and their labels) hang in the root, whose
// units are the screen's.
ScreenEntry StatusScreen() {
    Entry e("status");
    const std::string root = "gui_status";
    const std::string unshown = root + kUnshownSuffix;
    auto label = [&e](const std::string& name, const std::string& place, const std::string& parent,
                      const char* caption = nullptr) {
        e.Window(name, kLabelType, place, parent);
        if (caption != nullptr) e.Caption(name, caption);
    };
    e.Window(unshown, kPlainWindowType, Box(0, 0, 0, 0));
    // The card.
    const std::string card = "gui_status_card";
    e.Window(card, kPanelType, UnderMenu(16, 70, 290, 300));
    label("gui_name_player_name", Box(0.04f, 0.02f, 0.92f, 0.09f), card);
    e.Window("gui_name_player_name_shadow", kLabelType, Box(0, 0, 1, 1), unshown);
    const char* const rows[][2] = {{"gui_birthday", "Birthday"},
                                   {"gui_status_club_name", "Club"},
                                   {"gui_total_games", "Games"},
                                   {"gui_disconnect", "Left early"},
                                   {"gui_manner", "Manner"}};
    for (int i = 0; i < 5; ++i) {
        const float y = 0.13f + 0.085f * float(i);
        label(std::string(rows[i][0]) + "_word", Box(0.04f, y, 0.4f, 0.08f), card, rows[i][1]);
        if (i == 4)
            e.Window(rows[i][0], kImageWindowType, Box(0.46f, y, 0.08f, 0.08f), card);
        else
            label(rows[i][0], Box(0.46f, y, 0.5f, 0.08f), card);
    }
    label("gui_status_level_word", Box(0.04f, 0.56f, 0.4f, 0.08f), card, "Level");
    e.Window("gui_status_emblum_present", kImageWindowType, Box(0.04f, 0.66f, 0.1f, 0.09f), card);
    label("gui_level_now", Box(0.15f, 0.66f, 0.3f, 0.09f), card);
    e.Window("gui_status_emblum_next", kImageWindowType, Box(0.56f, 0.66f, 0.1f, 0.09f), card);
    label("gui_level_next", Box(0.67f, 0.66f, 0.3f, 0.09f), card);
    label("gui_name_emblem_name", Box(0.46f, 0.56f, 0.5f, 0.08f), card);
    label("gui_status_emblum_word", Box(0.04f, 0.86f, 0.3f, 0.1f), card, "Emblems");
    for (int i = 0; i < 4; ++i)
        e.Window(Numbered("gui_status_emblum%d", i), kImageWindowType,
                 Box(0.36f + 0.15f * float(i), 0.85f, 0.12f, 0.12f), card);
    e.Window("gui_status_emblum2_1", kImageWindowType, Box(0, 0, 1, 1), "gui_status_emblum2");
    // The level's bar (the screen sizes it) over its track, below the level: pictures, no
    // buttons, since a click on them does nothing.
    e.Window("gui_status_bar_track", kImageWindowType, UnderMenu(28, 300, 134, 8));
    e.Window("gui_status_bar", kImageWindowType, UnderMenu(28, 300, 134, 8))
        .Image("gui_status_bar", kBarImage);
    // The charts stand at the middle; the star's name and its change below them.
    label("gui_change", UnderMenu(320, 204, 112, 20), "");
    e.CaptionedButton("gui_button_change", UnderMenu(330, 228, 92, 24), "Change", "Change");
    // The two views, one at a time, with the button to the other.
    e.CaptionedButton("gui_button_mode_simple", UnderMenu(600, 70, 184, 24), "Show the body parts",
                      "ModeChange");
    e.CaptionedButton("gui_button_mode_complex", UnderMenu(600, 70, 184, 24), "Show the statistics",
                      "ModeChange");
    // The body parts: under the columns' words, each part's training level, the next and its
    // points, then its two attributes, each with its level and the bonus with the value it gives.
    const std::string normal = "gui_status_normal";
    e.Window(normal, kPanelType, UnderMenu(440, 100, 350, 300));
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
        e.Window("max_" + std::to_string(p + 1), kLabelType, Box(0.6f, y, 0.2f, h), normal)
            .Caption("max_" + std::to_string(p + 1), "MAX");
        e.Window(Named("gui_%s_lv_bar", parts[p]), kImageWindowType,
                 Box(0.81f, y + 0.025f, 0.2575f, 0.013333334f), normal)
            .Image(Named("gui_%s_lv_bar", parts[p]), kBarImage);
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
    e.Window(advance, kPanelType, UnderMenu(440, 100, 350, 300));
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
    for (const char* grade : {"s", "a", "b", "c", "d"}) {
        e.Window(Named("gui_kuang_%s", grade), kImageWindowType, UnderMenu(538, 430, 1, 26))
            .Image(Named("gui_kuang_%s", grade), kGradeImages[grade[0] == 's'   ? 0
                                                              : grade[0] == 'a' ? 1
                                                              : grade[0] == 'b' ? 2
                                                              : grade[0] == 'c' ? 3
                                                                                : 4]);
        e.Window(Named("gui_sabcd_%s", grade), kLabelType, UnderMenu(538, 430, 24, 26))
            .Caption(Named("gui_sabcd_%s", grade), grade[0] == 's'   ? "S"
                                                   : grade[0] == 'a' ? "A"
                                                   : grade[0] == 'b' ? "B"
                                                   : grade[0] == 'c' ? "C"
                                                                     : "D");
    }
    // The self comment and its editor.
    label("gui_edit_word", UnderMenu(16, 470, 90, 26), "", "Comment:");
    label("gui_edit", UnderMenu(106, 470, 400, 26), "");
    e.CaptionedButton("gui_button_edit", UnderMenu(512, 470, 70, 26), "Edit", "Edit");
    e.EditPanel("gui_statue_self_comment_msg", UnderMenu(200, 250, 400, 150));
    label("statue_self_comment_word", Box(0.05f, 0.06f, 0.9f, 0.2f), "gui_statue_self_comment_msg",
          "Your comment:");
    e.Window("statue_self_comment_text", kEditboxType, Box(0.05f, 0.3f, 0.9f, 0.22f),
             "gui_statue_self_comment_msg")
        .Bind("statue_self_comment_text", "Activated", "IMEOn")
        .Bind("statue_self_comment_text", "Deactivated", "IMEOff");
    e.Window("gui_button_comment_ok", kButtonType, Box(0.1f, 0.64f, 0.35f, 0.26f),
             "gui_statue_self_comment_msg")
        .Caption("gui_button_comment_ok", "OK")
        .Bind("gui_button_comment_ok", "MouseClick", "EditComfirm");
    e.Window("gui_button_comment_cancel", kButtonType, Box(0.55f, 0.64f, 0.35f, 0.26f),
             "gui_statue_self_comment_msg")
        .Caption("gui_button_comment_cancel", "Cancel")
        .Bind("gui_button_comment_cancel", "MouseClick", "EditCencal");
    // The way to the quests and closing.
    e.Window("gui_button_quest_bg", kPanelType, UnderMenu(500, 540, 130, 36));
    e.CaptionedButton("gui_button_quest", UnderMenu(504, 544, 122, 28), "Quests", "GotoQuest");
    e.CaptionedButton("gui_button_close", UnderMenu(650, 544, 130, 28), "Close", "Close");
    // The other edition's roles.
    e.Window("gui_status_kq", kPanelType, UnderMenu(16, 505, 290, 30));
    const char* const roles[3] = {"attacker", "helper", "defender"};
    for (int i = 0; i < 3; ++i) {
        e.Window(Named("gui_status_kq_icon%s", roles[i]), kImageWindowType,
                 Box(0.02f + 0.33f * float(i), 0.1f, 0.08f, 0.8f), "gui_status_kq");
        e.Window(Named("gui_status_kq_%s", roles[i]), kLabelType,
                 Box(0.1f + 0.33f * float(i), 0.1f, 0.22f, 0.8f), "gui_status_kq")
            .Caption(Named("gui_status_kq_%s", roles[i]), i == 0   ? "Attacker"
                                                          : i == 1 ? "Helper"
                                                                   : "Defender");
    }
    return e
        .Handlers({"ModeChange", "Close", "Edit", "Change", "EditComfirm", "EditCencal", "IMEOn", "IMEOff",
                   "GotoQuest"})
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
