#pragma once

// Building a screen's layout entry by its parts: windows of a type under a parent, events bound
// to the handlers they raise, and a grid for every part whose windows have no place of their
// own, so that a screen of many windows still lays out readably.

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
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

// A screen's entry as it is put together: windows of a type under a parent, events bound to
// handlers, and a grid for every part whose windows have no place of their own.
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
