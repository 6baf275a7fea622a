#pragma once

// The option pages both option menus show: the out-of-match option screen (windows "gui_option_…")
// and the in-match option panel (windows "game_option_…") have one layout with two prefixes and
// one page logic, kept here once.
//
// A main menu opens one page at a time: 0 the control type, 1 the graphics (shadows, cartoon
// rendering, anti-aliasing), 2 the sound (music and effect levels, each with a silence box), 6 the
// nine chat short messages; item 4 asks whether to quit. A page edits a working copy of its values,
// loaded from SYSTEMINFO's options when it opens (out-of-range options show the settings'
// defaults); only its confirm button stores them and applies them (the volumes at once); cancel
// drops them. The short messages are read and saved through system/ShortMessages.h; they
// are saved only when the chat's word filter masks none of them, otherwise the masked texts stay in
// the boxes, nothing is written and the question box says so (text 2500).
//
// What differs between the two menus (the cartoon value for on, whether a page window is enabled
// with it, main-menu items 3 and 5, the question answers other than quitting, and what a confirmed
// page does to the scene) is the owner's: the screen that holds the pages answers COwner. The
// handlers are the pages' own members; the owner binds them into its handler map.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/shared/StageHandlers.h"
#include "system/ShortMessages.h"

class CGuiStateView;

class COptionPages {
public:
    static constexpr int kPages = 7;
    static constexpr int kShortMessages = kShortMessageCount;
    static constexpr int kShortMessageUnits = int(::kShortMessageUnits);
    // The working values, indexed as the options (and given to the controls as user data).
    enum EValue {
        VALUE_CONTROL,
        VALUE_SHADOW,
        VALUE_BGM,
        VALUE_SE,
        VALUE_CARTOON,
        VALUE_ANTIALIASING,
        kValues
    };
    // The question box's pending actions the pages answer themselves.
    enum EAction { ACTION_NONE = -1, ACTION_QUIT = 1 };
    static constexpr uint32_t kButtonOk = 1;
    static constexpr uint32_t kButtonsYesNo = 6;

    class COwner {
    public:
        // Main-menu item 3 or 5 was clicked.
        virtual void OnMainMenuItem(uintptr_t item) = 0;
        // Yes was answered to a question whose action is not one of the pages' own.
        virtual void OnQuestionYes(intptr_t action) = 0;
        // A confirmed page 0 or 1 reaches the scene: called after the page's first option is stored
        // (page 1: before the anti-aliasing is).
        virtual void ApplyToScene(int32_t page, const int32_t* values) = 0;
        // The view of the GUI state that keeps the input method's users (the short messages' edit
        // boxes ask for the method); null for none.
        virtual CGuiStateView* ImeView() = 0;

    protected:
        ~COwner() = default;
    };

    // prefix: "gui_option" or "game_option"; cartoonOn: the working cartoon value for on;
    // enablePages: a shown page window is also enabled (else its enabled state is the layout's).
    COptionPages(const char* prefix, int32_t cartoonOn, bool enablePages, COwner* owner);
    COptionPages(const COptionPages&) = delete;
    COptionPages& operator=(const COptionPages&) = delete;

    // Binds the sixteen handler names to the pages' handlers.
    void Bind(CStageHandlers& handlers, CStageHandlerMap& map);

    // The entry: no page open, user data on the buttons and controls, the scroll bars set up,
    // hidden and disabled, the question box hidden, the hide layer raised.
    void Reset();

    // Stores one working value with its range check (out of range: the settings' default; the
    // cartoon value is 0 or the value for on; the shadow value as given).
    void SetValue(int index, int32_t value);
    int32_t GetValue(int index) const;
    // The settings' default of a value (built in without settings).
    static int32_t Default(int index);
    int32_t GetOpenPage() const { return m_nPage; }

    void OpenPage(int32_t page);
    // Shows or hides the open page; shown, it reloads the working copy from the options.
    void ShowPage(bool show);
    void ShowMainMenu(bool show);
    bool IsMainMenuShown() const;
    // The open page closed as its cancel closes it (its edited values dropped), back to the main
    // panel; false when no page is open.
    bool CancelPage();
    // Shows the working copy in the open page's controls.
    void FillControls();
    // Stores the open page's working copy into the options and applies it.
    void Apply();

    // Only when the question box exists and is hidden.
    void ShowMessageBox(const std::u16string& text, const char* font, uint32_t buttons, int32_t action);
    void SetMessageButtons(uint32_t buttons);
    void HideMessageBox();

    void LoadShortMessages();
    // False, writing nothing, when the filter masked a message.
    bool SaveShortMessages();
    // The short message file; empty without a user data folder.
    static std::u16string ShortMessagePath();

    // The names of the windows the pages address.
    std::string Name(const char* tail) const { return m_strPrefix + tail; }
    std::string Numbered(const char* tail, int n, const char* after = "") const;

    bool OnMouseClickMainMenu(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickConfirm(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickCancel(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickDefault(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickCheckBox(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickOptionType(const ORVOGUI::CEventArgs& args);
    bool OnMouseEnterOptionType(const ORVOGUI::CEventArgs& args);
    bool OnMouseLeaveOptionType(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickMsgBoxYes(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickMsgBoxNo(const ORVOGUI::CEventArgs& args);
    bool OnScrollbarPosChanged(const ORVOGUI::CEventArgs& args);
    bool OnDefaultMessage(const ORVOGUI::CEventArgs& args);
    bool OnCloseMessage(const ORVOGUI::CEventArgs& args);
    bool OnConfirmMessage(const ORVOGUI::CEventArgs& args);
    bool OnImeOn(const ORVOGUI::CEventArgs& args);
    bool OnImeOff(const ORVOGUI::CEventArgs& args);

private:
    std::string Page(int page) const { return Numbered("_optiontype", page); }
    std::string ControlTypeBox(int type) const { return Numbered("_optiontype0_type", type); }
    std::string ShortMessageBox(int k) const { return Numbered("_shortmsg_text", k); }
    void BackToMainMenu();
    // Quits the game: disconnects, silences the sound, stops the frame exchange, closes.
    static void Quit();

    const std::string m_strPrefix;
    const int32_t m_nCartoonOn;
    const bool m_bEnablePages;
    COwner* const m_pOwner;
    int32_t m_nPage = -1;
    int32_t m_Values[kValues] = {0, 0, 5, 5, 0, 0};
    std::string m_strHovered;
};
