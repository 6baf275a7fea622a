// The demo layouts of the lobby, the room list, the waiting room and the room's equipment
// pickers: every window these screens look up, in a plain arrangement, with the events their
// handlers are bound to.

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "demo/DemoPaint.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

std::string Under(float x, float y, float w, float h) {
    return UnderMenu(x, y, w, h);
}

std::string Numbered(const char* format, int n) {
    char text[96];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::string Box(float x, float y, float w, float h) {
    char text[80];
    std::snprintf(text, sizeof text, "%g %g %g %g", double(x), double(y), double(w), double(h));
    return text;
}

// Builds an entry window by window.
class EntryBuilder {
public:
    explicit EntryBuilder(const std::string& layout) {
        m_Entry.layout = layout;
        m_Entry.windows.push_back("gui_" + layout);
    }
    EntryBuilder& Window(const std::string& name, const char* type, const std::string& place,
                         const std::string& parent = "", const std::string& caption = "") {
        m_Entry.windows.push_back(name);
        if (std::string(type) != kPlainWindowType) m_Entry.types[name] = type;
        if (!place.empty()) m_Entry.places[name] = place;
        if (!parent.empty()) m_Entry.parents[name] = parent;
        if (!caption.empty()) m_Entry.captions[name] = caption;
        return *this;
    }
    // A panel that holds edit boxes: a plain window, which rises on a click and so lets the box
    // clicked in it take the keys, with the panel's look as its first child, behind the rest.
    EntryBuilder& EditPanel(const std::string& name, const std::string& place,
                            const std::string& parent = "") {
        return Window(name, kPlainWindowType, place, parent)
            .Window(name + "_look", kPanelType, Box(0, 0, 1, 1), name);
    }
    // An image window with its own picture.
    EntryBuilder& Picture(const std::string& name, const std::string& place, const std::string& parent,
                          const std::string& image) {
        Window(name, kImageWindowType, place, parent);
        m_Entry.images[name] = image;
        return *this;
    }
    EntryBuilder& Bind(const std::string& name, const char* event, const char* handler) {
        m_Entry.events.push_back({name, event, handler});
        return *this;
    }
    // A button bound to a handler on its click.
    EntryBuilder& Button(const std::string& name, const char* handler, const std::string& place,
                         const std::string& caption, const std::string& parent = "") {
        Window(name, kButtonType, place, parent, caption);
        return Bind(name, "MouseClick", handler);
    }
    EntryBuilder& Handlers(std::vector<std::string> handlers) {
        m_Entry.handlers = std::move(handlers);
        return *this;
    }
    // A handler's own button, placed.
    EntryBuilder& HandlerPlace(const std::string& handler, const std::string& place,
                               const std::string& caption, const std::string& parent = "") {
        m_Entry.places[handler] = place;
        m_Entry.captions[handler] = caption;
        if (!parent.empty()) m_Entry.parents[handler] = parent;
        return *this;
    }
    // A text window the screen always fills with words.
    EntryBuilder& Worded(const std::string& name) {
        m_Entry.worded.insert(name);
        return *this;
    }
    // Handlers the layout offers no window for.
    EntryBuilder& NoButton(std::initializer_list<const char*> handlers) {
        for (const char* handler : handlers) m_Entry.unbound.insert(handler);
        return *this;
    }
    ScreenEntry Done() { return m_Entry; }

private:
    ScreenEntry m_Entry;
};

}  // namespace

// The lobby lies over the character screen, which stays shown below it: an opaque backdrop, the
// type tabs with the mark under the chosen one, eight rows (each row's button over its text, so
// that a pointer on the text still reaches it), the paging arrows, the information about the
// chosen type at the right with the join and back buttons, and the event's texts below the rows.
// Texts the screen writes twice (the bonus, the welcome, the requirement) are shown once.
ScreenEntry LobbyScreen() {
    EntryBuilder s("lobby");
    const std::string unshown = std::string("gui_lobby") + kUnshownSuffix;
    s.Window("gui_lobby_bg_normal", kPanelType, Box(0, 0, 1, 1))
        .Window("gui_lobby_bg_kq", kPanelType, Box(0, 0, 1, 1))
        .Window(unshown, kPlainWindowType, Box(0, 0, 0, 0))
        .Window("gui_lobby_title", kImageWindowType, Box(0.05f, 0.02f, 0.08f, 0.08f))
        .Window("gui_lobby_heading", kLabelType, Box(0.14f, 0.02f, 0.4f, 0.08f), "", "Choose a lobby")
        .Window("gui_lobby_type_normal", kPlainWindowType, Box(0.05f, 0.11f, 0.6f, 0.06f))
        .Window("gui_lobby_type_kq", kPlainWindowType, Box(0.05f, 0.11f, 0.6f, 0.06f));
    const char* const words[6] = {"All", "Town", "City", "Country", "World", "Event"};
    for (int i = 0; i < 6; ++i) {
        const float x = 0.166f * float(i);
        s.Button(Numbered("gui_lobby_lab%d", i), "MBU_type", Box(x, 0, 0.16f, 0.85f), words[i],
                 "gui_lobby_type_normal")
            .Window(Numbered("gui_lobby_lab%d_cover", i), kImageWindowType, Box(x, 0.88f, 0.16f, 0.12f),
                    "gui_lobby_type_normal")
            .Button(Numbered("gui_lobby_kq_lab%d", i), "MBU_type", Box(x, 0, 0.16f, 0.85f), words[i],
                    "gui_lobby_type_kq")
            .Window(Numbered("gui_lobby_kq_lab%d_cover", i), kImageWindowType, Box(x, 0.88f, 0.16f, 0.12f),
                    "gui_lobby_type_kq");
    }
    s.Window("gui_lobby_index", kLabelType, Box(0.05f, 0.18f, 0.1f, 0.04f))
        .Window("gui_lobby_lobby", kLabelType, Box(0.16f, 0.18f, 0.3f, 0.04f))
        .Window("gui_lobby_population", kLabelType, Box(0.5f, 0.18f, 0.15f, 0.04f));
    for (int k = 0; k < 8; ++k) {
        const std::string row = Numbered("gui_lobby_list_%d", k);
        const std::string button = Numbered("gui_lobby_select%d", k);
        s.Window(row, kPanelType, Box(0.05f, 0.23f + 0.05f * float(k), 0.6f, 0.045f))
            .Window(Numbered("gui_lobby_select%d_bg", k), kButtonType, Box(0, 0, 1, 1), row)
            .Window(Numbered("gui_lobby_room%d_text", k), kLabelType, Box(0.02f, 0, 0.6f, 1), row)
            .Window(Numbered("gui_lobby_status%d", k), kImageWindowType, Box(0.7f, 0.1f, 0.1f, 0.8f), row)
            .Window(Numbered("gui_lobby_kq_red%d", k), kImageWindowType, Box(0.8f, 0.1f, 0.05f, 0.8f), row)
            .Window(Numbered("gui_lobby_kq_green%d", k), kImageWindowType, Box(0.85f, 0.1f, 0.05f, 0.8f), row)
            .Window(Numbered("gui_lobby_comment%d", k), kImageWindowType, Box(0.9f, 0.1f, 0.08f, 0.8f), row)
            .Window(button, kLabelType, Box(0, 0, 1, 1), row)
            .Bind(button, "MouseClick", "MBU_item")
            .Bind(button, "MouseDoubleClick", "MDC_item");
    }
    s.Button("gui_lobby_arrow_l", "MBU_left", Box(0.05f, 0.64f, 0.08f, 0.05f), "<")
        .Button("gui_lobby_arrow_r", "MBU_right", Box(0.57f, 0.64f, 0.08f, 0.05f), ">")
        .Window("gui_lobby_info", kPanelType, Box(0.67f, 0.11f, 0.31f, 0.52f))
        .Window("gui_lobby_wellcome_0", kLabelType, Box(0.03f, 0.04f, 0.94f, 0.12f), "gui_lobby_info")
        .Window("gui_lobby_info_text", kLabelType, Box(0.01f, 0.2f, 0.98f, 0.12f), "gui_lobby_info")
        .Window("gui_lobby_require_0", kLabelType, Box(0.03f, 0.36f, 0.94f, 0.12f), "gui_lobby_info")
        .Window("gui_lobby_starpoints", kLabelType, Box(0, 0, 1, 1), unshown)
        .Window("gui_lobby_wellcome_1", kLabelType, Box(0, 0, 1, 1), unshown)
        .Window("gui_lobby_emblem_text", kLabelType, Box(0, 0, 1, 1), unshown)
        .Window("gui_lobby_emblem_text_on", kLabelType, Box(0, 0, 1, 1), unshown)
        .Window("gui_lobby_require_1", kLabelType, Box(0, 0, 1, 1), unshown)
        .Button("gui_lobby_join", "MBU_join", Box(0.05f, 0.78f, 0.42f, 0.16f), "Join", "gui_lobby_info")
        .Button("gui_lobby_cancel", "MBU_cancel", Box(0.53f, 0.78f, 0.42f, 0.16f), "Back", "gui_lobby_info");
    for (int i = 0; i < 4; ++i)
        s.Window(Numbered("gui_lobby_kq_saybg%d", i), kPanelType,
                 Box(0.68f, 0.66f + 0.02f * float(i), 0.3f, 0.02f));
    s.Window("gui_lobby_kq_saybg_text", kMultiLineTextType, Box(0.68f, 0.66f, 0.3f, 0.08f))
        .Window("gui_lobby_event", kPanelType, Box(0.05f, 0.71f, 0.6f, 0.26f))
        .Window("gui_lobby_event_name", kLabelType, Box(0.02f, 0.02f, 0.96f, 0.18f))
        .Window("gui_lobby_event_info", kMultiLineTextType, Box(0.02f, 0.22f, 0.96f, 0.36f))
        .Window("gui_lobby_event_rule", kMultiLineTextType, Box(0.02f, 0.6f, 0.96f, 0.38f))
        .Handlers({"MBU_join", "MBU_item", "MDC_item", "MBU_type", "MBU_cancel", "MBU_msg_ok", "MBU_left",
                   "MBU_right"})
        // The screen's own answer to a message does nothing: the common box answers.
        .NoButton({"MBU_msg_ok"});
    return s.Done();
}

ScreenEntry RoomlistScreen() {
    EntryBuilder s("roomlist");
    auto tips = [&s](const std::string& name) {
        s.Bind(name, "MouseEnter", "TipsEnter")
            .Bind(name, "MouseLeave", "TipsLeave")
            .Bind(name, "MouseMove", "TipsMove");
    };
    // The list view: the channel's badge and the other ways to play at the top left, the chat
    // (a panel of the global layer) in the upper middle, the list with its tabs, six rows and
    // its commands across the bottom. Each row's button lies over the row's texts and marks, so
    // that a pointer anywhere on the row reaches it; the map's frame, with its tip, over that.
    const std::string unshown = std::string("gui_roomlist") + kUnshownSuffix;
    s.Window("gui_roomlist_bg", kPlainWindowType, Box(0, 0, 1, 1))
        .Window(unshown, kPlainWindowType, Box(0, 0, 0, 0))
        .Window("gui_roomlist_bg_panel", kPanelType, Under(8, 66, 288, 216), "gui_roomlist_bg")
        .Window("gui_roomlist_bg_kuang_roomlist_temp", kImageWindowType, Box(0.03f, 0.04f, 0.14f, 0.18f),
                "gui_roomlist_bg_panel")
        .Window("gui_roomlist__0", kImageWindowType, Box(0.18f, 0.04f, 0.05f, 0.1f), "gui_roomlist_bg_panel")
        .Window("gui_roomlist__1", kImageWindowType, Box(0.23f, 0.04f, 0.05f, 0.1f), "gui_roomlist_bg_panel")
        .Window("gui_roomlist__2", kImageWindowType, Box(0.28f, 0.04f, 0.05f, 0.1f), "gui_roomlist_bg_panel")
        .Window("gui_roomlist_001_text", kLabelType, Box(0.18f, 0.04f, 0.79f, 0.14f), "gui_roomlist_bg_panel")
        .Window("gui_roomlist_002_text", kLabelType, Box(0, 0, 1, 1), unshown)
        .Window("gui_roomlist_bg_word", kLabelType, Box(0.04f, 0.6f, 0.92f, 0.12f), "gui_roomlist_bg_panel",
                "Or play on your own:")
        .HandlerPlace("MC_quest", Box(0.04f, 0.76f, 0.29f, 0.16f), "Quests", "gui_roomlist_bg_panel")
        .HandlerPlace("MC_Practice", Box(0.355f, 0.76f, 0.29f, 0.16f), "Practice", "gui_roomlist_bg_panel")
        .HandlerPlace("MC_Mission", Box(0.67f, 0.76f, 0.29f, 0.16f), "Missions", "gui_roomlist_bg_panel")
        .Window("gui_roomlist_event", kPanelType, Under(640, 66, 152, 216))
        .Window("gui_roomlist_event_run", kPanelType, Under(640, 66, 152, 216))
        .EditPanel("gui_roomlist_list", Under(8, 292, 784, 302))
        .Window("gui_roomlist_list_label", kPlainWindowType, Box(0.01f, 0.02f, 0.98f, 0.1f));
    for (int i = 0; i < 6; ++i) {
        const float x = 0.15f * float(i);
        const std::string button = Numbered("gui_roomlist_list_label%d", i);
        s.Window(Numbered("roomlist_label_s_bg%d", i), kImageWindowType, Box(x, 0, 0.145f, 0.85f),
                 "gui_roomlist_list_label")
            .Window(Numbered("roomlist_label_s_text%d", i), kImageWindowType, Box(x, 0, 0.145f, 0.85f),
                    "gui_roomlist_list_label")
            .Window(Numbered("roomlist_label_b_text%d", i), kImageWindowType, Box(x, 0, 0.145f, 0.85f),
                    "gui_roomlist_list_label")
            .Picture(Numbered("gui_roomlist_list_b_label%d", i), Box(x, 0.88f, 0.145f, 0.12f),
                     "gui_roomlist_list_label", kChosenTabImage)
            .Window(button, kButtonType, Box(x, 0, 0.145f, 0.85f), "gui_roomlist_list_label",
                    i == 0   ? "Rooms"
                    : i == 1 ? "Item"
                    : i == 2 ? "Normal"
                    : i == 3 ? "Extreme"
                    : i == 4 ? "Friendly"
                             : "Co-op")
            .Bind(button, "MouseClick", "MBU_label");
        tips(button);
    }
    // The cover over the tabs a beginners' channel locks; it says why they are locked, and its
    // click says it whole.
    s.Window("gui_roomlist_list_label_false", kLabelType, Box(0.15f, 0, 0.85f, 1), "gui_roomlist_list_label",
             "The other modes open at level 3")
        .Bind("gui_roomlist_list_label_false", "MouseClick", "MC_CoopTips");
    for (int i = 0; i < 6; ++i) {
        const std::string row = Numbered("gui_roomlist_list_room%d", i);
        const std::string btn = row + "_btn";
        s.Window(row, kPlainWindowType, Box(0.01f, 0.14f + 0.118f * float(i), 0.94f, 0.11f),
                 "gui_roomlist_list")
            .Window(row + "_roombg", kImageWindowType, Box(0, 0, 1, 1), row)
            .Window(row + "_bg_unselect", kPanelType, Box(0, 0, 1, 1), row)
            .Window(row + "_bg_select", kButtonType, Box(0, 0, 1, 1), row)
            .Window(row + "_serial", kLabelType, Box(0.01f, 0, 0.08f, 1), row)
            .Window(row + "_name", kLabelType, Box(0.1f, 0, 0.4f, 1), row)
            .Window(row + "_number", kLabelType, Box(0.52f, 0, 0.1f, 1), row)
            .Window(row + "_gaming", kLabelType, Box(0.52f, 0, 0.1f, 1), row, "Playing")
            .Window(row + "_password", kImageWindowType, Box(0.63f, 0.15f, 0.04f, 0.7f), row)
            .Window(row + "_item", kCheckboxType, Box(0.69f, 0.2f, 0.03f, 0.6f), row)
            .Window(row + "_goalkeeper", kCheckboxType, Box(0.75f, 0.2f, 0.03f, 0.6f), row)
            .Window(row + "_map", kImageWindowType, Box(0.83f, 0.1f, 0.14f, 0.8f), row)
            .Window(btn, kLabelType, Box(0, 0, 0.82f, 1), row)
            .Bind(btn, "MouseClick", "MC_btn")
            .Bind(btn, "MouseDoubleClick", "MDC_btn")
            .Window(row + "_mapframe", kLabelType, Box(0.82f, 0, 0.18f, 1), row);
        tips(btn);
        tips(row + "_mapframe");
    }
    s.Window("gui_roomlist_list_scroll", kVScrollbarType, Box(0.96f, 0.14f, 0.03f, 0.7f), "gui_roomlist_list")
        .Bind("gui_roomlist_list_scroll", "ScrollPosChanged", "SPC_scroll")
        .Window("gui_roomlist_list_number_word", kLabelType, Box(0.01f, 0.88f, 0.08f, 0.09f),
                "gui_roomlist_list", "Room")
        .Window("gui_roomlist_list_edt_ground", kEditboxType, Box(0.09f, 0.88f, 0.08f, 0.09f),
                "gui_roomlist_list")
        .Bind("gui_roomlist_list_edt_ground", "Activated", "A_ground")
        .Button("gui_roomlist_list_enter", "MBU_enter", Box(0.18f, 0.88f, 0.08f, 0.09f), "Go",
                "gui_roomlist_list")
        .Button("gui_roomlist_list_new", "MC_new", Box(0.3f, 0.88f, 0.12f, 0.09f), "New room",
                "gui_roomlist_list")
        .Button("gui_roomlist_list_quick", "MBU_quickstart", Box(0.43f, 0.88f, 0.12f, 0.09f), "Quick start",
                "gui_roomlist_list")
        .Button("gui_roomlist_list_invite", "MBU_invite", Box(0.56f, 0.88f, 0.12f, 0.09f), "Players",
                "gui_roomlist_list")
        .Window("gui_roomlist_list_kq", kPanelType, Box(0.56f, 0.88f, 0.12f, 0.09f), "gui_roomlist_list")
        .Window("gui_roomlist_list_lobby_tips", kButtonType, Box(0.7f, 0.88f, 0.05f, 0.09f),
                "gui_roomlist_list", "?")
        .Button("gui_roomlist_list_back", "MBU_back", Box(0.84f, 0.88f, 0.15f, 0.09f), "Lobbies",
                "gui_roomlist_list")
        .Button("gui_roomlist_list_back_kq", "MBU_back", Box(0.84f, 0.88f, 0.15f, 0.09f), "Lobbies",
                "gui_roomlist_list");
    tips("gui_roomlist_list_lobby_tips");
    // The password entry.
    s.EditPanel("gui_roomlist_pw", Under(250, 300, 300, 140))
        .Window("gui_roomlist_pw_word", kLabelType, Box(0.05f, 0.04f, 0.9f, 0.2f), "gui_roomlist_pw",
                "The room's password:")
        .Window("gui_roomlist_pw_text", kEditboxType, Box(0.1f, 0.3f, 0.8f, 0.2f), "gui_roomlist_pw")
        .Bind("gui_roomlist_pw_text", "TextChanged", "TC_pw")
        .Bind("gui_roomlist_pw_text", "Activated", "IMEOn")
        .Bind("gui_roomlist_pw_text", "Deactivated", "IMEOff")
        .Button("gui_roomlist_pw_enter", "MC_pw_enter", Box(0.1f, 0.6f, 0.35f, 0.3f), "Enter",
                "gui_roomlist_pw")
        .Button("gui_roomlist_pw_cancel", "MC_pw_cancel", Box(0.55f, 0.6f, 0.35f, 0.3f), "Cancel",
                "gui_roomlist_pw");
    // The practice prompt.
    s.Window("gui_roomlist_practice", kPanelType, Under(250, 300, 300, 140))
        .Window("gui_roomlist_practice_word", kLabelType, Box(0.05f, 0.08f, 0.9f, 0.4f),
                "gui_roomlist_practice", "Practise first?")
        .Button("gui_roomlist_practice_yes", "MC_practice_yes", Box(0.1f, 0.6f, 0.35f, 0.3f), "Yes",
                "gui_roomlist_practice")
        .Button("gui_roomlist_practice_no", "MC_practice_no", Box(0.55f, 0.6f, 0.35f, 0.3f), "No",
                "gui_roomlist_practice");
    // The create dialog, over the whole list view: the map and its choice at the left, the mode,
    // the room's name, the number of players and the password at the right, each beside its word.
    const std::string create = "gui_roomlist_create";
    s.EditPanel(create, Under(16, 66, 768, 524))
        .Window("gui_roomlist_create_title", kLabelType, Box(0.02f, 0.02f, 0.96f, 0.06f), create,
                "A new room")
        .Picture("gui_roomlist_create_map", Box(0.03f, 0.1f, 0.42f, 0.45f), create, kPitchPreviewImage)
        .Button("gui_roomlist_create_map_left", "MC_create_map_left", Box(0.03f, 0.57f, 0.06f, 0.06f), "<",
                create)
        .Button("gui_roomlist_create_map_right", "MC_create_map_right", Box(0.39f, 0.57f, 0.06f, 0.06f), ">",
                create)
        .Button("gui_roomlist_create_random", "MC_random", Box(0.14f, 0.57f, 0.2f, 0.06f), "Random map",
                create)
        .Window("gui_roomlist_create_maptital_text", kLabelType, Box(0.03f, 0.65f, 0.42f, 0.06f), create)
        .Window("gui_roomlist_mapname", kPlainWindowType, Box(0.03f, 0.72f, 0.42f, 0.12f), create)
        .Window("gui_roomlist_gi_mapname_1", kLabelType, Box(0, 0, 1, 0.5f), "gui_roomlist_mapname")
        .Window("gui_roomlist_gi_mapname_2_0", kLabelType, Box(0, 0, 1, 0.5f), "gui_roomlist_mapname")
        .Window("gui_roomlist_gi_mapname_2_1", kLabelType, Box(0, 0.5f, 1, 0.5f), "gui_roomlist_mapname")
        .Window("gui_roomlist_create_mode_word", kLabelType, Box(0.5f, 0.1f, 0.14f, 0.06f), create, "Mode")
        .Button("gui_roomlist_create_mode_left", "MC_create_mode_left", Box(0.65f, 0.1f, 0.05f, 0.06f), "<",
                create)
        .Window("gui_roomlist_create_mode_name", kLabelType, Box(0.71f, 0.1f, 0.19f, 0.06f), create)
        .Button("gui_roomlist_create_mode_right", "MC_create_mode_right", Box(0.91f, 0.1f, 0.05f, 0.06f), ">",
                create);
    const char* const optionIcons[5] = {"gui_roomlist_create_itemo", "gui_roomlist_create_gko",
                                        "gui_roomlist_create_itemx", "gui_roomlist_create_gkx",
                                        "gui_roomlist_create_stake"};
    for (int i = 0; i < 5; ++i)
        s.Picture(optionIcons[i], Box(0.65f + 0.06f * float(i), 0.18f, 0.05f, 0.06f), create,
                  kOptionImages[i]);
    s.Window("gui_roomlist_create_mod_text", kLabelType, Box(0.5f, 0.25f, 0.46f, 0.06f), create)
        .Window("gui_roomlist_create_name_word", kLabelType, Box(0.5f, 0.34f, 0.14f, 0.06f), create, "Name")
        .Window("gui_roomlist_create_name_text", kEditboxType, Box(0.65f, 0.34f, 0.31f, 0.06f), create)
        .Bind("gui_roomlist_create_name_text", "Activated", "IMEOn")
        .Bind("gui_roomlist_create_name_text", "Deactivated", "IMEOff")
        .Window("gui_roomlist_create_player_word", kLabelType, Box(0.5f, 0.43f, 0.14f, 0.06f), create,
                "Players")
        .Window("gui_roomlist_create_pw", kCheckboxType, Box(0.49f, 0.52f, 0.16f, 0.06f), create, "Password")
        .Bind("gui_roomlist_create_pw", "MouseClick", "MC_create_pw")
        .Window("gui_roomlist_create_pw_text", kEditboxType, Box(0.65f, 0.52f, 0.31f, 0.06f), create)
        .Picture("gui_roomlist_create_pw_disable", Box(0.65f, 0.52f, 0.31f, 0.06f), create, kCoverImage)
        .Window("gui_roomlist_create_coop", kPlainWindowType, Box(0.5f, 0.61f, 0.46f, 0.06f), create);
    for (int i = 0; i < 3; ++i) {
        const std::string area = Numbered("gui_roomlist_coop_empty%d", i);
        s.Window(area, kButtonType, Box(0.34f * float(i), 0, 0.32f, 1), "gui_roomlist_create_coop",
                 i == 0   ? "Players?"
                 : i == 1 ? "Grounds?"
                          : "Rules?")
            .Bind(area, "MouseEnter", "CoopTipsEnter")
            .Bind(area, "MouseLeave", "CoopTipsLeave");
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string panel = Numbered("gui_roomlist_create_coop%d", i);
        s.Window(panel, kPanelType, Box(0.5f, 0.68f, 0.46f, 0.16f), create)
            .Window(Numbered("gui_roomlist_coop_tips_%d_text", i), kMultiLineTextType,
                    Box(0.02f, 0.05f, 0.96f, 0.9f), panel)
            .Worded(Numbered("gui_roomlist_coop_tips_%d_text", i));
    }
    // The player numbers' lists after the windows below them, so that an open list drops over them.
    for (const char* list : {"gui_roomlist_create_player", "gui_roomlist_create_player_friend",
                             "gui_roomlist_create_player_coop"})
        s.Window(list, kComboboxType, Box(0.65f, 0.43f, 0.18f, 0.05f), create);
    s.Button("gui_roomlist_create_create", "MC_create_room", Box(0.5f, 0.88f, 0.22f, 0.08f), "Create",
             "gui_roomlist_create")
        .Button("gui_roomlist_create_back", "MC_create_back", Box(0.74f, 0.88f, 0.22f, 0.08f), "Back",
                "gui_roomlist_create")
        .Button("gui_roomlist_create_back_kq", "MC_create_back", Box(0.74f, 0.88f, 0.22f, 0.08f), "Back",
                "gui_roomlist_create")
        .Handlers({"MBU_label",
                   "SPC_scroll",
                   "MC_btn",
                   "MDC_btn",
                   "MBU_enter",
                   "A_ground",
                   "TC_pw",
                   "MC_pw_enter",
                   "MC_pw_cancel",
                   "MBU_back",
                   "MBU_invite",
                   "MC_quest",
                   "MC_Practice",
                   "MC_Mission",
                   "MC_CoopTips",
                   "IMEOn",
                   "IMEOff",
                   "TipsEnter",
                   "TipsLeave",
                   "TipsMove",
                   "MC_new",
                   "MC_create_back",
                   "MC_create_room",
                   "MC_create_pw",
                   "MC_create_map_left",
                   "MC_create_map_right",
                   "MC_create_mode_left",
                   "MC_create_mode_right",
                   "MC_random",
                   "MBU_quickstart",
                   "CoopTipsEnter",
                   "CoopTipsLeave",
                   "MC_practice_yes",
                   "MC_practice_no"});
    return s.Done();
}

ScreenEntry RoomScreen() {
    EntryBuilder s("room");
    const std::string root = "gui_room";
    // The waiting room: the roles and the chosen role's description at the upper left, the chat
    // (a panel of the global layer) in the upper middle, the number of players and the co-op
    // tips at the upper right, the seats' speech bubbles at the sides, the room's commands along
    // the bottom; its two dialogs in the lower middle, clear of the chat, which stays above them.
    // The title on two lines where a long name asks for them (the chat stands right of it).
    s.Window("gui_room_title", kMultiLineTextType, Under(6, 58, 228, 46))
        .Window("gui_room_event", kPanelType, Under(250, 300, 300, 160))
        .Window("gui_room_main", kPlainWindowType, Under(8, 536, 784, 58));
    const std::string main = "gui_room_main";
    s.Button("gui_room_main_start", "MC_start", Box(0.8f, 0.1f, 0.18f, 0.4f), "Start", main)
        .Window("gui_room_main_ready", kCheckboxType, Box(0.8f, 0.1f, 0.18f, 0.4f), main, "Ready")
        .Bind("gui_room_main_ready", "MouseClick", "MC_ready")
        .Button("gui_room_main_exit", "MC_exit", Box(0.8f, 0.55f, 0.18f, 0.4f), "Exit", main)
        .Button("gui_room_main_change", "MC_change", Box(0.6f, 0.1f, 0.18f, 0.4f), "Change", main)
        .Button("gui_room_main_info", "MC_gi", Box(0.6f, 0.55f, 0.18f, 0.4f), "Info", main)
        .Button("gui_room_main_invite", "MBU_invite", Box(0.4f, 0.55f, 0.18f, 0.4f), "Invite", main)
        .Button("gui_room_main_changestars", "MC_updateAI", Box(0.4f, 0.1f, 0.18f, 0.4f), "AI", main)
        .Window("gui_room_main_event", kPanelType, Box(0.2f, 0.1f, 0.18f, 0.8f), main);
    for (const char* side : {"l", "r"}) {
        const float x = side[0] == 'l' ? 0.0f : 0.1f;
        s.Window(std::string("gui_room_main_club_") + side + "_name", kLabelType, Box(x, 0.1f, 0.1f, 0.3f),
                 main)
            .Window(std::string("gui_room_main_club_") + side + "_emblem0", kPanelType,
                    Box(x, 0.5f, 0.04f, 0.4f), main)
            .Window(std::string("gui_room_main_club_") + side + "_emblem1", kPanelType,
                    Box(x + 0.05f, 0.5f, 0.04f, 0.4f), main);
    }
    // Positions.
    const char* const roles[3] = {"attacker", "helper", "defender"};
    const char* const handlers[3][3] = {{"MBU_attacker", "ME_attacker", "ML_attacker"},
                                        {"MBU_helper", "ME_helper", "ML_helper"},
                                        {"MBU_defender", "ME_defender", "ML_defender"}};
    for (int i = 0; i < 3; ++i) {
        const std::string label = std::string("gui_room_role_label_") + roles[i];
        const std::string button = std::string("gui_room_role_button_") + roles[i];
        const char* const words[3] = {"Attacker", "Helper", "Defender"};
        s.Window(label, kImageWindowType, Under(5.0f + 75.0f * float(i), 106, 74, 26), root)
            .Window(button, kButtonType, Under(5.0f + 75.0f * float(i), 106, 74, 26), root, words[i])
            .Bind(button, "MouseClick", handlers[i][0])
            .Bind(button, "MouseEnter", handlers[i][1])
            .Bind(button, "MouseLeave", handlers[i][2]);
    }
    s.Window("gui_room_role", kPanelType, Under(8, 136, 220, 170));
    const char* const roleTips[6] = {"gui_room_role_icon",          "gui_room_role_title",
                                     "gui_room_role_aim_text_0",    "gui_room_role_aim_text_1",
                                     "gui_room_role_reward_text_0", "gui_room_role_reward_text_1"};
    for (int i = 0; i < 6; ++i)
        s.Window(roleTips[i], i == 0 ? kImageWindowType : kLabelType,
                 Box(0.05f, 0.02f + 0.16f * float(i), 0.9f, 0.14f), "gui_room_role");
    s.Window("gui_room_player_num_tital", kLabelType, Under(568, 62, 90, 24), root, "Players");
    // Co-op tips and hint bubbles.
    s.Window("gui_room_create_coop", kPlainWindowType, Under(568, 90, 224, 24));
    for (int i = 0; i < 4; ++i) {
        const std::string area = Numbered("gui_room_coop_empty%d", i);
        const char* const words[4] = {"?", "?", "?", "?"};
        s.Window(area, kButtonType, Box(0.25f * float(i), 0, 0.245f, 1), "gui_room_create_coop", words[i])
            .Bind(area, "MouseEnter", "CoopTipsEnter")
            .Bind(area, "MouseLeave", "CoopTipsLeave");
    }
    for (int i = 1; i <= 4; ++i) {
        const std::string panel = Numbered("gui_room_create_coop%d", i);
        s.Window(panel, kPanelType, Under(568, 118, 224, 100), root)
            .Window(Numbered("gui_room_coop_tips_%d_text", i), kMultiLineTextType,
                    Box(0.02f, 0.05f, 0.96f, 0.9f), panel)
            .Worded(Numbered("gui_room_coop_tips_%d_text", i));
    }
    for (int n = 0; n < 6; ++n) {
        const std::string bubble = Numbered("gui_room_coop%d", n);
        const float x = n % 2 == 0 ? 8.0f : 572.0f, y = 296.0f + 78.0f * float(n / 2);
        s.Window(bubble, kPanelType, Under(x, y, 220, 70), root)
            .Window(Numbered("gui_room_coop_%d_text", n), kMultiLineTextType, Box(0.05f, 0.05f, 0.9f, 0.9f),
                    bubble)
            .Worded(Numbered("gui_room_coop_%d_text", n));
    }
    // The player number's list after the tips below it, so that the open list drops over them.
    s.Window("gui_room_player_num_combox", kComboboxType, Under(660, 62, 132, 22))
        .Bind("gui_room_player_num_combox", "ListSelectionAccepted", "LSA_change_num");
    // The information panel.
    const std::string gi = "gui_room_gi";
    // The room's number, name and password each after its word.
    s.EditPanel(gi, Under(120, 288, 560, 244))
        .Window("gui_room_gi_number_word", kLabelType, Box(0.05f, 0.03f, 0.18f, 0.06f), gi, "Room")
        .Window("gui_room_gi_number_text", kLabelType, Box(0.24f, 0.03f, 0.2f, 0.06f), gi)
        .Window("gui_room_gi_name_word", kLabelType, Box(0.05f, 0.1f, 0.18f, 0.08f), gi, "Name")
        .Window("gui_room_gi_pw_word", kLabelType, Box(0.05f, 0.2f, 0.18f, 0.08f), gi, "Password")
        .Window("gui_room_gi_master", kPlainWindowType, Box(0.24f, 0.1f, 0.71f, 0.2f), gi)
        .Window("gui_room_gi_master_name_text", kEditboxType, Box(0, 0, 1, 0.4f), "gui_room_gi_master")
        .Bind("gui_room_gi_master_name_text", "Activated", "IMEOn")
        .Bind("gui_room_gi_master_name_text", "Deactivated", "IMEOff")
        .Window("gui_room_gi_master_pw", kCheckboxType, Box(0, 0.5f, 0.1f, 0.4f), "gui_room_gi_master")
        .Bind("gui_room_gi_master_pw", "MouseClick", "MC_gi_pw")
        .Window("gui_room_gi_master_pw_text", kEditboxType, Box(0.12f, 0.5f, 0.88f, 0.4f),
                "gui_room_gi_master")
        .Picture("gui_room_gi_master_pw_disable", Box(0.12f, 0.5f, 0.88f, 0.4f), "gui_room_gi_master",
                 kCoverImage)
        .Window("gui_room_gi_player", kPlainWindowType, Box(0.24f, 0.1f, 0.71f, 0.2f), gi)
        .Window("gui_room_gi_player_name_text", kLabelType, Box(0, 0, 1, 0.4f), "gui_room_gi_player")
        .Window("gui_room_gi_player_pw", kPanelType, Box(0, 0.5f, 0.1f, 0.4f), "gui_room_gi_player")
        .Button("gui_room_gi_mode_l", "MC_gi_mode_l", Box(0.05f, 0.32f, 0.06f, 0.06f), "<", gi)
        .Window("gui_room_gi_mode_name", kLabelType, Box(0.12f, 0.32f, 0.3f, 0.06f), gi)
        .Button("gui_room_gi_mode_r", "MC_gi_mode_r", Box(0.43f, 0.32f, 0.06f, 0.06f), ">", gi)
        .Window("gui_room_gi_map_mod_text", kLabelType, Box(0.02f, 0.7f, 0.46f, 0.07f), gi);
    const char* const modeIcons[5] = {"gui_room_gi_mode_itemo", "gui_room_gi_mode_gko",
                                      "gui_room_gi_mode_itemx", "gui_room_gi_mode_gkx",
                                      "gui_room_gi_mode_stake"};
    for (int i = 0; i < 5; ++i)
        s.Picture(modeIcons[i], Box(0.52f + 0.06f * float(i), 0.32f, 0.05f, 0.06f), gi, kOptionImages[i]);
    s.Window("gui_room_gi_map_player", kComboboxType, Box(0.05f, 0.4f, 0.3f, 0.08f), gi)
        .Window("gui_room_gi_map_player_friend", kComboboxType, Box(0.05f, 0.4f, 0.3f, 0.08f), gi)
        .Window("gui_room_gi_map_player_coop", kComboboxType, Box(0.05f, 0.4f, 0.3f, 0.08f), gi)
        .Picture("gui_room_gi_map_map", Box(0.5f, 0.45f, 0.4f, 0.3f), gi, kPitchPreviewImage)
        .Button("gui_room_gi_map_l", "MC_gi_map_l", Box(0.5f, 0.76f, 0.06f, 0.06f), "<", gi)
        .Button("gui_room_gi_map_random", "MC_gi_map_random", Box(0.6f, 0.76f, 0.2f, 0.06f), "Random", gi)
        .Button("gui_room_gi_map_r", "MC_gi_map_r", Box(0.84f, 0.76f, 0.06f, 0.06f), ">", gi)
        .Window("gui_room_gi_mapname_1", kLabelType, Box(0.05f, 0.55f, 0.4f, 0.06f), gi)
        .Window("gui_room_gi_mapname_2_0", kLabelType, Box(0.05f, 0.55f, 0.4f, 0.06f), gi)
        .Window("gui_room_gi_mapname_2_1", kLabelType, Box(0.05f, 0.62f, 0.4f, 0.06f), gi)
        .Button("gui_room_gi_change", "MC_gi_change", Box(0.55f, 0.9f, 0.2f, 0.08f), "Apply", gi)
        .Button("gui_room_gi_close", "MC_gi_close", Box(0.77f, 0.9f, 0.2f, 0.08f), "Close", gi);
    // The player information panel.
    const std::string pi = "gui_room_pi";
    s.Window(pi, kPanelType, Under(200, 288, 400, 244))
        .Window("gui_room_pi_name", kLabelType, Box(0.05f, 0.02f, 0.9f, 0.07f), pi)
        .Window("gui_room_pi_comment", kLabelType, Box(0.05f, 0.1f, 0.9f, 0.07f), pi)
        .Window("gui_room_pi_game", kLabelType, Box(0.05f, 0.18f, 0.4f, 0.06f), pi)
        .Window("gui_room_pi_wins", kLabelType, Box(0.5f, 0.18f, 0.4f, 0.06f), pi)
        .Window("gui_room_pi_goal", kLabelType, Box(0.05f, 0.25f, 0.4f, 0.06f), pi)
        .Window("gui_room_pi_assist", kLabelType, Box(0.5f, 0.25f, 0.4f, 0.06f), pi)
        .Window("gui_room_pi_disconnections", kLabelType, Box(0.05f, 0.32f, 0.4f, 0.06f), pi)
        .Window("gui_room_manner", kPanelType, Box(0.5f, 0.32f, 0.4f, 0.06f), pi)
        .Window("gui_room_pi_level", kLabelType, Box(0.05f, 0.39f, 0.9f, 0.06f), pi);
    for (int i = 0; i < 4; ++i)
        s.Window(Numbered("gui_room_pi_emblem%d", i), kPanelType,
                 Box(0.05f + 0.12f * float(i), 0.46f, 0.1f, 0.08f), pi);
    s.Window("gui_room_pi_master", kPlainWindowType, Box(0.05f, 0.56f, 0.9f, 0.1f), pi)
        .Button("gui_room_pi_master_ban", "MC_pi_kickout", Box(0, 0, 0.45f, 1), "Kick", "gui_room_pi_master")
        .Button("gui_room_pi_master_change", "MC_pi_change", Box(0.5f, 0, 0.45f, 1), "Team",
                "gui_room_pi_master")
        .Window("gui_room_pi_player", kPlainWindowType, Box(0.05f, 0.56f, 0.9f, 0.1f), pi)
        .Button("gui_room_pi_add", "MBU_pi_add", Box(0.05f, 0.68f, 0.4f, 0.08f), "Friend", pi)
        .Button("gui_room_pi_whisper", "MC_pi_whisper", Box(0.5f, 0.68f, 0.4f, 0.08f), "Whisper", pi)
        .Button("gui_room_pi_red", "MC_pi_usecard", Box(0.05f, 0.78f, 0.2f, 0.08f), "Red", pi)
        .Button("gui_room_pi_yellow", "MC_pi_usecard", Box(0.27f, 0.78f, 0.2f, 0.08f), "Yellow", pi)
        .Button("gui_room_pi_green", "MC_pi_usecard", Box(0.49f, 0.78f, 0.2f, 0.08f), "Green", pi)
        .Button("gui_room_pi_vip", "MC_pi_usecard", Box(0.71f, 0.78f, 0.2f, 0.08f), "VIP", pi)
        .Button("gui_room_pi_close", "MC_pi_close", Box(0.7f, 0.9f, 0.25f, 0.08f), "Close", pi)
        .Handlers({"MC_exit",       "MC_ready",     "MC_start",
                   "MC_pi_close",   "MC_change",    "MC_updateAI",
                   "MC_pi_kickout", "MC_gi",        "MC_gi_close",
                   "MC_gi_change",  "MC_gi_map_l",  "MC_gi_map_r",
                   "MC_gi_pw",      "MC_pi_change", "MC_pi_whisper",
                   "MC_gi_mode_l",  "MC_gi_mode_r", "MC_gi_map_random",
                   "MBU_pi_add",    "MBU_invite",   "LSA_change_num",
                   "IMEOn",         "IMEOff",       "MC_pi_usecard",
                   "MBU_attacker",  "ME_attacker",  "ML_attacker",
                   "MBU_helper",    "ME_helper",    "ML_helper",
                   "MBU_defender",  "ME_defender",  "ML_defender",
                   "CoopTipsEnter", "CoopTipsLeave"});
    return s.Done();
}

// The room's equipment pickers lie beside the own player's side of the room, so that the room
// stays in sight and the own figure shows what it wears: the screen places the picker's panel
// ("_root", two thirds of the screen wide) at the left or at the right of the band below the
// menu. The panel: a page title, the tabs, the grid of the shown tab's bag with its scroll bar, a
// line on how to wear, the slots of the page and the buttons. A cell is its icon, its marks and
// covers, then the frame window over them, which takes the mouse and shows the highlight.
ScreenEntry RoomPickerScreen(const char* kind) {
    const std::string word = kind;
    const std::string p = "gui_room_" + word;
    EntryBuilder s("room_" + word);
    const bool cloth = word == "cloth", skill = word == "skill", item = word == "item";
    const int perRow = skill ? 4 : 5, cells = perRow * 3;
    const char* click = cloth ? "MouseClothClick" : skill ? "MouseSkillClick" : "MouseItemClick";
    auto hover = [&s](const std::string& name) {
        s.Bind(name, "MouseEnter", "MouseEnter")
            .Bind(name, "MouseLeave", "MouseLeave")
            .Bind(name, "MouseMove", "MouseMove");
    };
    const std::string place = p + "_place", rootBox = p + "_root", panel = p + "_bg01";
    s.Window(place, kPlainWindowType, Box(0, 0, 1, 1))
        .Window(rootBox, kPlainWindowType, Box(0, 0, 0.67125f, 0.87f), place)
        .Window(panel, kPanelType, Box(0, 0, 1, 1), rootBox)
        .Window(p + "_bg02", kPanelType, Box(0.015f, 0.69f, 0.97f, 0.2f), panel);
    // A slot: its icon and marks, the frame over them, and its word below.
    auto slot = [&](int j, float x, const std::string& parent, const std::string& slotWord) {
        const std::string frame = p + Numbered("_say_select%d", j);
        const float w = 0.15f, y = 0.705f, h = 0.13f;
        s.Window(p + Numbered("_say_select_label%d", j), kImageWindowType,
                 Box(x + 0.01f, y + 0.01f, w - 0.02f, h - 0.02f), parent);
        if (cloth) {
            s.Window(p + Numbered("_say_select_rate%d", j), kImageWindowType, Box(x, y, 0.04f, 0.045f),
                     parent)
                .Picture(p + Numbered("_say_select_lock%d", j), Box(x + w - 0.04f, y, 0.04f, 0.045f), parent,
                         "set:emblem_08 image:small_lock");
        }
        if (item)
            s.Window(p + Numbered("_select_number_%d_1", j), kImageWindowType,
                     Box(x + w - 0.06f, y + h - 0.06f, 0.025f, 0.05f), parent)
                .Window(p + Numbered("_select_number_%d_2", j), kImageWindowType,
                        Box(x + w - 0.035f, y + h - 0.06f, 0.025f, 0.05f), parent);
        s.Window(frame, kImageWindowType, Box(x, y, w, h), parent)
            .Bind(frame, "MouseClick", "MouseSelectClick")
            .Window(p + Numbered("_say_word%d", j), kLabelType, Box(x, 0.84f, w, 0.045f), parent, slotWord);
        hover(frame);
    };
    const float tabW = 0.15f, tabStep = 0.158f;
    if (cloth) {
        // Two pages: the clothes (tabs 0 to 5) and the accessories (6 to 11), each with its tabs
        // and its slots.
        static const char* const kSlotWords[12] = {"Hair", "Face", "Top",   "Legs", "Shoes", "Kit",
                                                   "Eyes", "Body", "Hands", "Arms", "Feet",  "Back"};
        const std::string pages[2] = {p + "_root_cloth", p + "_root_accesory"};
        for (int page = 0; page < 2; ++page) {
            const std::string& root = pages[page];
            s.Window(root, kPlainWindowType, Box(0, 0, 1, 1), panel);
            if (page == 1)
                s.Window("gui_room_accessory_bg01", kPanelType, Box(0.015f, 0.01f, 0.97f, 0.075f), root)
                    .Window("gui_room_accessory_bg02", kPanelType, Box(0.015f, 0.69f, 0.97f, 0.2f), root);
            s.Window(root + "_title", kLabelType, Box(0.03f, 0.015f, 0.94f, 0.065f), root,
                     page == 0 ? "Clothes" : "Accessories");
            for (int i = 0; i < 6; ++i) {
                const int t = 6 * page + i;
                const std::string lab = p + Numbered("_lab%d", t), big = p + Numbered("_big_lab%d", t);
                const float x = 0.03f + tabStep * float(i);
                s.Window(lab, kButtonType, Box(x, 0.09f, tabW, 0.065f), root, kSlotWords[t])
                    .Picture(big, Box(x, 0.157f, tabW, 0.012f), root, kChosenTabImage)
                    .Bind(lab, "MouseClick", "LabChange")
                    .Bind(lab, "MouseEnter", "TipsEnter")
                    .Bind(lab, "MouseLeave", "TipsLeave")
                    .Bind(lab, "MouseMove", "TipsMove");
                slot(t, x, root, kSlotWords[t]);
            }
        }
    } else if (skill) {
        // The tabs over both pages; the special actions' page with the three key slots, the
        // ultra action's with its one.
        s.Window(p + "_title", kLabelType, Box(0.03f, 0.015f, 0.94f, 0.065f), panel, "Special moves");
        const char* const kTabWords[2] = {"Special actions", "Ultra action"};
        for (int t = 0; t < 2; ++t) {
            const std::string lab = p + Numbered("_lab%d", t), big = p + Numbered("_big_lab%d", t);
            const float x = 0.03f + 0.47f * float(t);
            s.Window(lab, kButtonType, Box(x, 0.09f, 0.44f, 0.065f), panel, kTabWords[t])
                .Picture(big, Box(x, 0.157f, 0.44f, 0.012f), panel, kChosenTabImage)
                .Bind(lab, "MouseClick", "LabChange");
        }
        const std::string sa = p + "_root_sa", ua = p + "_root_ua";
        s.Window(sa, kPlainWindowType, Box(0, 0, 1, 1), panel)
            .Window(ua, kPlainWindowType, Box(0, 0, 1, 1), panel);
        s.Window(p + "_ua_red_bg01", kPanelType, Box(0.015f, 0.69f, 0.97f, 0.2f), ua);
        slot(0, 0.03f, ua, "Ultra");
        const char* const kKeys[3] = {"Z", "X", "C"};
        for (int j = 1; j < 4; ++j) slot(j, 0.03f + 0.225f * float(j - 1), sa, kKeys[j - 1]);
    } else {
        s.Window(p + "_title", kLabelType, Box(0.03f, 0.015f, 0.94f, 0.065f), panel, "Items for the match");
        for (int j = 0; j < 3; ++j) slot(j, 0.03f + 0.225f * float(j), panel, Numbered("Slot %d", j + 1));
        // The covers of the slots the character cannot use yet: the third opens at level 15.
        for (int j = 1; j < 3; ++j) {
            const std::string cover = p + Numbered("_say_gray%d", j);
            s.Picture(cover, Box(0.03f + 0.225f * float(j), 0.705f, 0.15f, 0.13f), panel,
                      "set:actioncoach_02 image:gray");
            if (j == 2) s.Window(cover + "_word", kLabelType, Box(0, 0.3f, 1, 0.4f), cover, "Level 15");
        }
    }
    const float cw = skill ? 0.215f : 0.17f, step = skill ? 0.225f : 0.178f;
    for (int i = 0; i < cells; ++i) {
        const std::string cell = p + Numbered("_select%d", i);
        const float x = 0.03f + step * float(i % perRow), y = 0.18f + 0.15f * float(i / perRow), h = 0.14f;
        s.Window(p + Numbered("_select_label%d", i), kImageWindowType,
                 Box(x + 0.01f, y + 0.01f, cw - 0.02f, h - 0.02f), panel);
        if (cloth)
            s.Window(p + Numbered("_wrap%d", i), kImageWindowType, Box(x, y, cw, h), panel)
                .Window(p + Numbered("_rate%d", i), kImageWindowType, Box(x, y, 0.04f, 0.045f), panel);
        if (item)
            s.Window(p + Numbered("_number_%d_1", i), kImageWindowType,
                     Box(x + cw - 0.06f, y + h - 0.06f, 0.025f, 0.05f), panel)
                .Window(p + Numbered("_number_%d_2", i), kImageWindowType,
                        Box(x + cw - 0.035f, y + h - 0.06f, 0.025f, 0.05f), panel);
        s.Window(cell, kImageWindowType, Box(x, y, cw, h), panel).Bind(cell, "MouseClick", click);
        hover(cell);
    }
    const char* const hint = cloth   ? "Right-click to wear or unwrap; drag onto its slot"
                             : skill ? "Right-click to put a move on its key"
                                     : "Right-click to take one into the match";
    s.Window(p + "_hint", kLabelType, Box(0.03f, 0.632f, 0.94f, 0.05f), panel, hint)
        .Window(p + "_info", kPanelType, Box(0.5f, 0.2f, 0.45f, 0.3f), panel)
        .Window(p + "_scroll_big", kVScrollbarType, Box(0.93f, 0.18f, 0.04f, 0.44f), panel)
        .Bind(p + "_scroll_big", "ScrollPosChanged", "ScrollbarPosChanged")
        .Button(p + "_close", "StageClose", Box(0.76f, 0.905f, 0.21f, 0.07f), "Close", panel);
    if (cloth) {
        s.Button(p + "_rest", "ClothRest", Box(0.53f, 0.905f, 0.21f, 0.07f), "Take off all", panel)
            .Handlers({"MouseEnter", "MouseLeave", "MouseMove", "MouseClothClick", "MouseSelectClick",
                       "ClothRest", "LabChange", "StageClose", "ScrollbarPosChanged", "TipsEnter",
                       "TipsLeave", "TipsMove"});
    } else {
        s.Handlers({"MouseEnter", "MouseLeave", "MouseMove", click, "MouseSelectClick", "LabChange",
                    "StageClose", "ScrollbarPosChanged"});
        // The item picker has one tab only.
        if (item) s.NoButton({"LabChange"});
    }
    return s.Done();
}

// ---- The lobby's marks ----

namespace {

// The marks picture: the load lights 1 to 10 side by side in its first row (a bar filled by the
// load, green to 6, yellow to 8, red beyond, as the lobby's busy and full marks tell it), the
// badges of the lobby kinds in the second, and the chosen lobby's marks in the third: double
// stars and points, a free lobby, a busy one and a full one. The tabs' pictures, which the
// tabs draw with their own look, take a clear place.
constexpr int kLight = 16, kBadge = 32, kMark = 16, kBadgesTop = 16, kMarksTop = 48;
constexpr paint::Rgba kFree = {60, 200, 80, 255}, kBusy = {240, 200, 40, 255}, kFull = {220, 50, 40, 255};

paint::Rgba LoadColour(int light) {
    return light <= 6 ? kFree : light <= 8 ? kBusy : kFull;
}

struct LobbyImage {
    const char* set;
    std::string name;
    int x, y, w, h;
};

std::vector<LobbyImage> LobbyImages() {
    std::vector<LobbyImage> images;
    for (int light = 1; light <= 10; ++light)
        images.push_back(
            {"lobby_02", Numbered("light_%02d", light), kLight * (light - 1), 0, kLight, kLight});
    const char* const sets[5] = {"lobby_02", "lobby_02", "lobby_04", "lobby_04", "lobby_05"};
    for (int kind = 0; kind < 5; ++kind)
        images.push_back({sets[kind], Numbered("title_%d", kind), kBadge * kind, kBadgesTop, kBadge, kBadge});
    const char* const marks[4] = {"mod_double", "mod_good", "mod_busy", "mod_full"};
    for (int m = 0; m < 4; ++m) images.push_back({"lobby_03", marks[m], kMark * m, kMarksTop, kMark, kMark});
    const int clear = 4 * kMark;
    for (int tab = 0; tab < 6; ++tab) {
        images.push_back({"lobby_04", Numbered("%d_normal", tab), clear, kMarksTop, kMark, kMark});
        images.push_back({"lobby_04", Numbered("%d_on", tab), clear, kMarksTop, kMark, kMark});
        images.push_back({"lobby_05", Numbered("%d", tab), clear, kMarksTop, kMark, kMark});
    }
    return images;
}

}  // namespace

Picture DrawLobbyMarks() {
    using namespace paint;
    Picture p = Blank(160, 64);
    for (int light = 1; light <= 10; ++light) {
        const int x = kLight * (light - 1);
        Fill(p, x + 1, 4, kLight - 2, 8, {30, 36, 44, 255});
        Fill(p, x + 2, 5, (kLight - 4) * light / 10, 6, LoadColour(light));
        Frame(p, x + 1, 4, kLight - 2, 8, 1, {200, 210, 220, 255});
    }
    const Rgba badges[5] = {{90, 150, 230, 255},
                            {80, 190, 110, 255},
                            {230, 170, 60, 255},
                            {200, 90, 200, 255},
                            {230, 80, 70, 255}};
    for (int kind = 0; kind < 5; ++kind) {
        const float cx = float(kBadge * kind) + kBadge / 2.0f, cy = kBadgesTop + kBadge / 2.0f;
        Disc(p, cx, cy, 14.5f, {240, 240, 240, 255});
        Disc(p, cx, cy, 12.5f, badges[kind]);
        CentredText(p, int(cx), int(cy), 2, Numbered("%d", kind).c_str(), kWhite);
    }
    CentredText(p, kMark / 2, kMarksTop + kMark / 2, 1, "X2", kBusy);
    const Rgba states[3] = {kFree, kBusy, kFull};
    for (int m = 1; m < 4; ++m)
        Disc(p, float(kMark * m) + kMark / 2.0f, kMarksTop + kMark / 2.0f, 6.0f, states[m - 1]);
    return p;
}

void AddLobbyScreenDocuments(std::map<std::string, std::string>& docs) {
    std::map<std::string, std::string> sets;
    for (const LobbyImage& image : LobbyImages()) {
        std::string& xml = sets[image.set];
        if (xml.empty())
            xml = std::string("<ImageSet Name=\"") + image.set + "\" Imagefile=\"" + kLobbyMarksFile +
                  "\" ResourceGroup=\"GUI\" NativeHorzRes=\"800\" NativeVertRes=\"600\">\n";
        char line[200];
        std::snprintf(line, sizeof line,
                      "  <Image Name=\"%s\" XPos=\"%d\" YPos=\"%d\" Width=\"%d\" Height=\"%d\"/>\n",
                      image.name.c_str(), image.x, image.y, image.w, image.h);
        xml += line;
    }
    std::string scheme;
    for (const auto& [set, xml] : sets) {
        docs["gui/imageset_" + set + ".xml"] = xml + "</ImageSet>\n";
        scheme += "  <ImageSet Name=\"" + set + "\" Filename=\"/gui/imageset_" + set + "\"/>\n";
    }
    std::string& system = docs[kSchemeDocument];
    const size_t end = system.rfind("</GUIScheme>");
    if (end != std::string::npos) system.insert(end, scheme);
}

}  // namespace demo
