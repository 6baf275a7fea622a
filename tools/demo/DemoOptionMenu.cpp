// The option menu's demo layout, which both option menus share with their own window prefix:
// the option screen over the screens ("gui_option_...") and the option panel of a match
// ("game_option_..."). A layer over the whole screen, the main panel's commands in a column in
// the middle, and each page in the same place when it opens, with its controls beside their words
// and its own defaults, OK and cancel below; the question box over everything. The control page's
// two choices are check boxes with their words, the chosen one ticked and lit.

#include <string>
#include <tuple>

#include "demo/DemoLayoutBuilder.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

// The light the option page puts behind the chosen control (the skin's selection picture).
constexpr char kChoiceLight[] = "set:DemoSkin image:Selection";

struct OptionMenuWords {
    const char* prefix;
    // The commands by main-menu item; null: the menu has no use for the item.
    const char* commands[7];
    // The order of the items down the column.
    int order[7];
    // The question box's OK: what it answers.
    const char* okHandler;
    // The layer over the whole screen: the skin's panel, or this picture when it is not null.
    const char* shade;
};

class COptionMenuLayout {
public:
    COptionMenuLayout(Layout& l, const OptionMenuWords& words) : m_l(l), m_Words(words), m_Root(l.Root()) {}

    void Build() {
        m_l.Add(Name("_hidelayer"), m_Words.shade != nullptr ? kImageWindowType : kPanelType, m_Root,
                Box(0, 0, 1, 1));
        if (m_Words.shade != nullptr) m_l.s.images[Name("_hidelayer")] = m_Words.shade;
        MainMenu();
        Pages();
        ControlPage();
        GraphicsPage();
        SoundPage();
        MessagePage();
        QuestionBox();
        m_l.Handlers({"OnMouseClickMainMenu", "OnMouseClickConfirm", "OnMouseClickCancel",
                      "OnMouseClickDefault", "OnMouseClickCheckBox", "OnMouseClickOptionType",
                      "OnMouseEnterOptionType", "OnMouseLeaveOptionType", "OnMouseClickMsgBoxYes",
                      "OnMouseClickMsgBoxNo", "OnSmallBlueScrollbarPosChanged", "DefaultMessage",
                      "CloseMessage", "ConfirmMessage", "IMEOn", "IMEOff"});
    }

private:
    std::string Name(const std::string& tail) const { return m_Words.prefix + tail; }
    std::string Page(int page) const { return Name(N("_optiontype%d", page)); }

    void Label(const std::string& name, const std::string& parent, const std::string& place,
               const char* caption) {
        m_l.Add(name, kLabelType, parent, place);
        m_l.s.captions[name] = caption;
    }
    void Button(const std::string& name, const std::string& parent, const std::string& place,
                const char* handler, const char* caption) {
        m_l.Add(name, kButtonType, parent, place);
        m_l.Bind(name, "MouseClick", handler);
        m_l.s.captions[name] = caption;
    }

    // The commands in one column; an item the menu has no use for waits in a holder of no size.
    void MainMenu() {
        const std::string main = Name("_main");
        m_l.Add(main, kPanelType, m_Root, Box(0.33f, 0.15f, 0.34f, 0.7f));
        Label(Name("_main_title"), main, Box(0.05f, 0.02f, 0.9f, 0.08f), "Options");
        int row = 0;
        for (int item : m_Words.order) {
            const std::string button = Name(N("_main_optiontype%d_button", item));
            if (m_Words.commands[item] == nullptr) continue;
            Button(button, main, Box(0.1f, 0.12f + 0.12f * float(row++), 0.8f, 0.1f), "OnMouseClickMainMenu",
                   m_Words.commands[item]);
        }
        for (int item = 0; item < 7; ++item) {
            if (m_Words.commands[item] != nullptr) continue;
            const std::string unshown = m_Root + kUnshownSuffix;
            m_l.Add(unshown, kPlainWindowType, m_Root, Box(0, 0, 0, 0));
            m_l.Add(Name(N("_main_optiontype%d_button", item)), kButtonType, unshown, Box(0, 0, 1, 1));
        }
    }

    // The pages, each in the same place, with their own answers; the hidden pages 3 to 5 of no
    // use, in the holder of no size.
    void Pages() {
        const struct {
            int page;
            const char* title;
        } pages[] = {{0, "Controls"}, {1, "Graphics"}, {2, "Sound"}, {6, "Short messages"}};
        for (const auto& page : pages) {
            const std::string name = Page(page.page);
            const bool messages = page.page == 6;
            if (messages)
                EditPanel(m_l, name, m_Root, Box(0.2f, 0.12f, 0.6f, 0.76f));
            else
                m_l.Add(name, kPanelType, m_Root, Box(0.2f, 0.12f, 0.6f, 0.76f));
            Label(name + "_title", name, Box(0.05f, 0.02f, 0.9f, 0.07f), page.title);
            Button(name + "_default", name, Box(0.05f, 0.88f, 0.27f, 0.08f),
                   messages ? "DefaultMessage" : "OnMouseClickDefault", "Defaults");
            Button(name + "_confirm", name, Box(0.4f, 0.88f, 0.27f, 0.08f),
                   messages ? "ConfirmMessage" : "OnMouseClickConfirm", messages ? "Keep" : "OK");
            Button(name + "_cancel", name, Box(0.7f, 0.88f, 0.25f, 0.08f),
                   messages ? "CloseMessage" : "OnMouseClickCancel", messages ? "Close" : "Cancel");
        }
        const std::string unshown = m_Root + kUnshownSuffix;
        m_l.Add(unshown, kPlainWindowType, m_Root, Box(0, 0, 0, 0));
        for (int page = 3; page <= 5; ++page) m_l.Add(Page(page), kPlainWindowType, unshown, Box(0, 0, 1, 1));
    }

    // The two control types (0 the mouse, 1 the keys), each a box with its light and its word.
    void ControlPage() {
        const std::string page = Page(0);
        for (int t = 0; t < 2; ++t) {
            const std::string type = page + N("_type%d", t);
            const float y = 0.15f + 0.12f * float(t);
            m_l.Add(type + "_bg", kImageWindowType, page, Box(0.08f, y - 0.01f, 0.84f, 0.09f));
            m_l.s.images[type + "_bg"] = kChoiceLight;
            m_l.Add(type, kCheckboxType, page, Box(0.1f, y, 0.05f, 0.07f));
            m_l.Bind(type, "MouseClick", "OnMouseClickOptionType");
            m_l.Bind(type, "MouseEnter", "OnMouseEnterOptionType");
            m_l.Bind(type, "MouseLeave", "OnMouseLeaveOptionType");
            Label(type + "_word", page, Box(0.18f, y, 0.7f, 0.07f),
                  t == 0 ? "Mouse: click where to run" : "Keyboard: arrows and letters");
            m_l.Bind(type + "_word", "MouseClick", "OnMouseClickOptionType");
        }
    }

    // The smoothing level, the cartoon look and the shadows.
    void GraphicsPage() {
        const std::string page = Page(1);
        Label(page + "_scrollbar_word", page, Box(0.05f, 0.15f, 0.35f, 0.07f), "Smoothing");
        m_l.Add(page + "_scrollbar", "Orvo/FacHScrollbarSmallBlue", page, Box(0.42f, 0.16f, 0.5f, 0.05f));
        m_l.Bind(page + "_scrollbar", "ScrollPosChanged", "OnSmallBlueScrollbarPosChanged");
        for (const auto& [box, word, y] :
             {std::tuple{"_cartoon_v", "Cartoon look", 0.3f}, {"_shadow_v", "Shadows", 0.42f}}) {
            m_l.Add(page + box, kCheckboxType, page, Box(0.1f, y, 0.05f, 0.07f));
            m_l.Bind(page + box, "MouseClick", "OnMouseClickCheckBox");
            Label(page + box + "_word", page, Box(0.18f, y, 0.7f, 0.07f), word);
            m_l.Bind(page + box + "_word", "MouseClick", "OnMouseClickCheckBox");
        }
    }

    // The music and the effects, each a level and a silence box.
    void SoundPage() {
        const std::string page = Page(2);
        for (int k = 0; k < 2; ++k) {
            const float y = 0.15f + 0.2f * float(k);
            const std::string bar = page + N("_scrollbar%d", k);
            Label(bar + "_word", page, Box(0.05f, y, 0.35f, 0.07f), k == 0 ? "Music" : "Effects");
            m_l.Add(bar, "Orvo/FacHScrollbarSmallBlue", page, Box(0.42f, y + 0.01f, 0.5f, 0.05f));
            m_l.Bind(bar, "ScrollPosChanged", "OnSmallBlueScrollbarPosChanged");
            const std::string mute = page + (k == 0 ? "_bgmmute" : "_semute");
            m_l.Add(mute, kCheckboxType, page, Box(0.42f, y + 0.08f, 0.05f, 0.07f));
            m_l.Bind(mute, "MouseClick", "OnMouseClickCheckBox");
            Label(mute + "_word", page, Box(0.5f, y + 0.08f, 0.4f, 0.07f), "Silent");
            m_l.Bind(mute + "_word", "MouseClick", "OnMouseClickCheckBox");
        }
    }

    // The nine short messages, each a numbered line.
    void MessagePage() {
        const std::string page = Page(6);
        for (int k = 0; k < 9; ++k) {
            const std::string text = Name(N("_shortmsg_text%d", k));
            const float y = 0.1f + 0.08f * float(k);
            Label(Name(N("_shortmsg_number%d", k)), page, Box(0.04f, y, 0.08f, 0.065f),
                  N("%d", k + 1).c_str());
            m_l.Edit(text, page);
            m_l.s.places[text] = Box(0.13f, y, 0.83f, 0.065f);
        }
    }

    void QuestionBox() {
        const std::string box = Name("_msgbox_hidelayer");
        m_l.Add(box, kPanelType, m_Root, Box(0.28f, 0.35f, 0.44f, 0.3f));
        m_l.Add(Name("_msgbox_text"), kMultiLineTextType, box, Box(0.05f, 0.08f, 0.9f, 0.52f));
        Button(Name("_msgbox_ok"), box, Box(0.35f, 0.68f, 0.3f, 0.24f), m_Words.okHandler, "OK");
        Button(Name("_msgbox_yes"), box, Box(0.08f, 0.68f, 0.38f, 0.24f), "OnMouseClickMsgBoxYes", "Yes");
        Button(Name("_msgbox_no"), box, Box(0.54f, 0.68f, 0.38f, 0.24f), "OnMouseClickMsgBoxNo", "No");
    }

    Layout& m_l;
    const OptionMenuWords& m_Words;
    // A copy: the layout's list of windows, which holds the root's name, grows.
    const std::string m_Root;
};

}  // namespace

ScreenEntry OptionMenuScreen(bool inMatch) {
    // Out of a match: item 3 goes back to the character choice, 5 closes the screen. In a match
    // item 3 does nothing, 4 (quitting) is the mission's only, 5 goes back to the match, and the
    // match stays in sight under a shade.
    static const OptionMenuWords kScreens = {
        "gui_option",
        {"Controls", "Graphics", "Sound", "Choose a character", "Quit the game", "Back", "Short messages"},
        {0, 1, 2, 6, 3, 4, 5},
        "CloseMessage",
        nullptr};
    static const OptionMenuWords kMatch = {
        "game_option",
        {"Controls", "Graphics", "Sound", nullptr, "Quit the game", "Back to the match", "Short messages"},
        {0, 1, 2, 6, 5, 4, 3},
        "OnMouseClickMsgBoxNo",
        "set:option_01 image:shade"};
    Layout l(inMatch ? "game_option" : "option");
    COptionMenuLayout(l, inMatch ? kMatch : kScreens).Build();
    ScreenEntry s = l.Finish();
    if (inMatch) s.folder = "gamegui/Common";
    return s;
}

}  // namespace demo
