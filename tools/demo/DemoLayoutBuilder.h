#pragma once

// Building a screen's layout entry by its parts: windows of a type under a parent, events bound
// to the handlers they raise, and a grid for every part whose windows have no place of their
// own, so that a screen of many windows still lays out readably.

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo/DemoScreens.h"

namespace demo {

inline std::string N(const char* pattern, int n) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

inline std::string N(const char* pattern, int a, int b) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

inline std::string Box(float x, float y, float w, float h) {
    char text[80];
    std::snprintf(text, sizeof text, "%g %g %g %g", double(x), double(y), double(w), double(h));
    return text;
}

// A place given in pixels of the 800 x 600 screen the layouts are drawn for.
inline std::string Pixels(float x, float y, float w, float h) {
    return Box(x / 800.0f, y / 600.0f, w / 800.0f, h / 600.0f);
}

// A screen's entry as it is put together: windows of a type under a parent, events bound to
// handlers, and a grid for every part whose windows have no place of their own. Fixed parts
// of a screen are written as layout tables (below); the calls here are for what is computed.
class Layout {
public:
    explicit Layout(const std::string& layout) {
        s.layout = layout;
        s.windows.push_back("gui_" + layout);
    }
    const std::string& Root() const { return s.windows.front(); }

    // A window; a parent of "" is the root, types of kPlainWindowType need no entry.
    void Add(const std::string& name, const char* type = kPlainWindowType, const std::string& parent = "",
             const std::string& place = "") {
        if (m_Known.insert(name).second) s.windows.push_back(name);
        if (type != kPlainWindowType) s.types[name] = type;
        s.parents[name] = parent.empty() ? Root() : parent;
        if (!place.empty()) s.places[name] = place;
    }
    void Image(const std::string& name, const std::string& parent = "") { Add(name, kPanelType, parent); }
    void Caption(const std::string& name, const std::string& caption) { s.captions[name] = caption; }
    // An image window that shows a picture of its own until the screen sets another.
    void Picture(const std::string& name, const std::string& parent, const std::string& place,
                 const std::string& image) {
        Add(name, kImageWindowType, parent, place);
        s.images[name] = image;
    }
    // A placed button with its caption that raises the handler when clicked.
    void CaptionedButton(const std::string& name, const std::string& parent, const std::string& place,
                         const std::string& caption, const char* handler) {
        Add(name, kButtonType, parent, place);
        Caption(name, caption);
        Bind(name, "MouseClick", handler);
    }
    void Button(const std::string& name, const std::string& parent = "", const char* handler = nullptr) {
        Add(name, kButtonType, parent);
        if (handler != nullptr) Bind(name, "MouseClick", handler);
    }
    void Text(const std::string& name, const std::string& parent = "") {
        Add(name, kMultiLineTextType, parent);
    }
    void Edit(const std::string& name, const std::string& parent = "") {
        Add(name, kEditboxType, parent);
        Bind(name, "Activated", "IMEOn");
        Bind(name, "Deactivated", "IMEOff");
    }
    void Bind(const std::string& window, const char* event, const char* handler) {
        s.events.push_back({window, event, handler});
        m_Bound.insert(handler);
    }
    // The handlers the screen registers; those bound to no event, placed by no HandlerButton and
    // not listed by NoButton get a button in the parent (the root unless given), laid out in the
    // parent's grid.
    void Handlers(const std::vector<std::string>& handlers,
                  const std::map<std::string, std::string>& parents = {}) {
        s.handlers = handlers;
        for (const auto& [handler, parent] : parents) s.parents[handler] = parent;
    }
    // A handler's own button, placed in a window with its caption.
    void HandlerButton(const std::string& handler, const std::string& parent, const std::string& place,
                       const std::string& caption) {
        s.parents[handler] = parent.empty() ? Root() : parent;
        s.places[handler] = place;
        s.captions[handler] = caption;
    }
    // Handlers the layout offers no window for.
    void NoButton(const std::vector<std::string>& handlers) {
        s.unbound.insert(handlers.begin(), handlers.end());
    }

    // Places every window (and handler button) that has none in a grid over its parent.
    ScreenEntry Finish() {
        std::map<std::string, std::vector<std::string>> children;
        for (size_t i = 1; i < s.windows.size(); ++i) {
            const std::string& name = s.windows[i];
            if (s.places.count(name) == 0) children[s.parents[name]].push_back(name);
        }
        for (const std::string& handler : s.handlers)
            if (m_Bound.count(handler) == 0 && s.places.count(handler) == 0 &&
                s.unbound.count(handler) == 0) {
                const auto parent = s.parents.find(handler);
                children[parent != s.parents.end() ? parent->second : Root()].push_back(handler);
            }
        for (const auto& [parent, names] : children) {
            const int columns = int(std::ceil(std::sqrt(double(names.size()))));
            const int rows = (int(names.size()) + columns - 1) / columns;
            const float w = 1.0f / float(columns), h = 1.0f / float(rows);
            for (size_t i = 0; i < names.size(); ++i)
                s.places[names[i]] = Box(w * float(int(i) % columns) + 0.005f,
                                         h * float(int(i) / columns) + 0.005f, w - 0.01f, h - 0.01f);
        }
        return s;
    }

    ScreenEntry s;

private:
    std::set<std::string> m_Known;
    std::set<std::string> m_Bound;
};

// ---- Layout tables ----

// An event of a window and the handler it raises.
struct TableEvent {
    const char* event;
    const char* handler;
};

// The events of an edit box: the input method is on while the box has the keys.
inline const std::vector<TableEvent> kEditEvents = {{"Activated", "IMEOn"}, {"Deactivated", "IMEOff"}};
// The events of a window with a tip: the tip follows the pointer over it.
inline const std::vector<TableEvent> kTipEvents = {
    {"MouseEnter", "TipsEnter"}, {"MouseLeave", "TipsLeave"}, {"MouseMove", "TipsMove"}};

// What a table window's place is measured from.
enum TablePlace {
    kFromStep,    // the step's origin, in the parent's units
    kFromParent,  // the parent's corner, whatever the step
    kPixels,      // pixels of the whole 800 x 600 screen from the step's origin
    kUnderMenu,   // the same, fitted below the main menu's band
    kInGrid,      // none of its own: the layout's grid places it (Layout::Finish)
};

// A window of a layout table: its name and parent (formats of the step's number; "" the root),
// type, place, caption, picture and events.
struct TableWindow {
    const char* name;
    const char* type;
    float x, y, w, h;
    const char* parent = "";
    const char* caption = "";
    std::vector<TableEvent> events = {};
    const char* image = "";
    TablePlace from = kFromStep;
};

// Windows made `count` times: step k, numbered first + k, has its origin at
// (x0 + dx * (k % columns), y0 + dy * (k / columns)).
struct TableGroup {
    int count, first, columns;
    float x0, y0, dx, dy;
    std::vector<TableWindow> windows;
};

// Windows made once, each at its own place.
inline TableGroup Once(std::vector<TableWindow> windows) {
    return {1, 0, 1, 0.0f, 0.0f, 0.0f, 0.0f, std::move(windows)};
}

// A handler's own button: the handler, the window it lies in, its place and caption.
struct TableHandlerButton {
    const char* handler;
    const char* parent;
    float x, y, w, h;
    const char* caption;
};

// A whole screen as a table: its windows, the handlers' own buttons, the handlers it offers no
// window for and the handlers it registers.
struct ScreenTable {
    const char* layout;
    std::vector<TableGroup> groups;
    std::vector<TableHandlerButton> handlerButtons;
    std::vector<const char*> noButtons;
    std::vector<std::string> handlers;
};

inline std::string TablePlaceText(const TableWindow& window, float x, float y) {
    switch (window.from) {
        case kFromStep:
            return Box(x + window.x, y + window.y, window.w, window.h);
        case kFromParent:
            return Box(window.x, window.y, window.w, window.h);
        case kPixels:
            return Pixels(x + window.x, y + window.y, window.w, window.h);
        case kUnderMenu:
            return UnderMenu(x + window.x, y + window.y, window.w, window.h);
        case kInGrid:
            break;
    }
    return "";
}

// The table's windows, group by group, step by step, in the order the table gives them.
inline void AddTable(Layout& l, const std::vector<TableGroup>& groups) {
    for (const TableGroup& group : groups)
        for (int k = 0; k < group.count; ++k) {
            const float x = group.x0 + group.dx * float(k % group.columns);
            const float y = group.y0 + group.dy * float(k / group.columns);
            for (const TableWindow& window : group.windows) {
                const std::string name = N(window.name, group.first + k);
                l.Add(name, window.type, N(window.parent, group.first + k), TablePlaceText(window, x, y));
                if (*window.caption != '\0') l.Caption(name, window.caption);
                if (*window.image != '\0') l.s.images[name] = window.image;
                for (const TableEvent& event : window.events) l.Bind(name, event.event, event.handler);
            }
        }
}

inline void AddHandlerButtons(Layout& l, const std::vector<TableHandlerButton>& buttons) {
    for (const TableHandlerButton& button : buttons)
        l.HandlerButton(button.handler, button.parent, Box(button.x, button.y, button.w, button.h),
                        button.caption);
}

// The screen's entry from its table alone: every window is placed, so no grid is laid.
inline ScreenEntry FromTable(const ScreenTable& table) {
    Layout l(table.layout);
    AddTable(l, table.groups);
    AddHandlerButtons(l, table.handlerButtons);
    l.NoButton({table.noButtons.begin(), table.noButtons.end()});
    l.s.handlers = table.handlers;
    return l.s;
}

// A panel that holds edit boxes: a plain window, which rises on a click and so lets the box
// clicked in it take the keys (an image panel does not, and a box under one never would), with
// the panel's look as its first child, behind the rest.
inline void EditPanel(Layout& l, const std::string& name, const std::string& parent,
                      const std::string& place) {
    l.Add(name, kPlainWindowType, parent, place);
    l.Add(name + "_look", kPanelType, name, Box(0, 0, 1, 1));
}

// The club screen's entry (DemoScreensClub.cpp).
ScreenEntry ClubScreen();

}  // namespace demo
