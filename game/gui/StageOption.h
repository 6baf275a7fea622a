#pragma once

// Stage 24, the option screen: an overlay over any out-of-match screen (Escape in the menu, the
// menu's options button). Its main panel opens one page at a time: 0 the control type, 1 the
// graphics (shadows, cartoon rendering, anti-aliasing), 2 the sound (music and effect levels,
// each with a silence box), 6 the nine chat short messages; 3 asks whether to go back to the
// character choice, 4 whether to quit, 5 closes the screen. A page edits copies of its values;
// only its confirm button writes them into SYSTEMINFO's options and applies them (the volumes
// at once, the anti-aliasing by re-creating the render window); cancel drops them. Out-of-range
// option values show the settings' defaults.
//
// The short messages live in the user data folder's file named by text 0, section "Short
// Message", keys "1" to "9", at most 12 characters each (defaults: texts 3701 to 3709). They
// are saved only when the word filter masks none of them; otherwise the masked texts stay in
// the boxes, nothing is written and the screen's question box says so (text 2500).
//
// Every key release is consumed while the screen is shown; Escape and Enter close it only from
// the main panel.

#include <string>
#include <vector>

#include "gui/StageBase.h"

class CStageOption : public CStageBase {
public:
    static constexpr int kPages = 7;
    static constexpr int kShortMessages = 9;
    static constexpr int kShortMessageUnits = 12;
    // The question box's pending action.
    enum EAction { ACTION_NONE = -1, ACTION_CHARACTER_CHOICE = 0, ACTION_QUIT = 1 };

    CStageOption();

    static std::vector<std::string> HandlerNames();

    int OnKeyUp(ORVO_UEvent* event) override;
    void OnEnter(int argument) override;
    const char* GetName() override { return "gui_option"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("option"); }

    void FillControls();
    // One edited value with its range check (index as the option's).
    void SetControlValue(int index, int32_t value);
    void ApplyPage();
    void ShowPage(bool show);
    void ShowMainPanel(bool show);
    bool IsMainPanelShown() const;
    void ShowMessageBox(const std::u16string& text, const char* font, uint32_t buttons, int32_t action);
    void SetMessageButtons(uint32_t buttons);
    void HideMessageBox();
    void LoadShortMessages();
    // False, writing nothing, when the filter masked a message.
    bool SaveShortMessages();
    // The cartoon value set from outside (the GUI state's cartoon key), and the page refilled.
    void SetCartoonMode(int32_t mode);
    // The short message file; empty without a user data folder.
    static std::u16string ShortMessagePath();

    int32_t m_nPage = -1;
    int32_t m_nControlType = 0;
    int32_t m_nShadow = 0;
    int32_t m_nBgmVolume = 5;
    int32_t m_nSeVolume = 5;
    int32_t m_nCartoon = 0;
    int32_t m_nAntialiasing = 0;
    std::string m_strHovered;

private:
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

    void OpenPage(int32_t page);
    void BackToCharacterChoice();
};
