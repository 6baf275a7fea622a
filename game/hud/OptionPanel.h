#pragma once

// The in-match option menu (panel 16), opened and closed by the mode's Escape handling: the
// control type (page 0), the graphics (1: shadows, cartoon rendering, anti-aliasing), the sound
// (2: music and effect levels with silence boxes) and the nine quick-chat short messages (6);
// item 4 asks whether to quit (mission mode only), item 5 goes back to the match. A page edits
// a working copy of its values; only its confirm button stores them in SYSTEMINFO's options and
// applies them to the running match (shadows and cartoon rendering of the match scene, the
// volumes at once); cancel drops them. Out-of-range values show the settings' defaults.
//
// While the menu is shown no key or drag reaches the bars below it. The short messages are
// saved only when the chat's word filter masked none of them (text 2500 says so otherwise).

#include <cstdint>
#include <string>

#include "hud/MatchPanelSlot.h"

class CGameOptionPanel : public CInMatchPanel {
public:
    static constexpr int kPages = 7;
    static constexpr int kShortMessages = 9;
    static constexpr int kShortMessageUnits = 12;
    enum EValue { VALUE_CONTROL, VALUE_SHADOW, VALUE_BGM, VALUE_SE, VALUE_CARTOON, VALUE_ANTIALIASING };

    CGameOptionPanel();
    const char* GetName() override { return "gui_game_option"; }
    const char* LayoutTail() const override { return "/gamegui/Common/gui_layout_game_option.xml"; }
    void OnCreate() override;
    void OnEnter(int argument) override;
    int OnKeyUp(ORVO_UEvent*) override { return 0; }
    int OnKeyEvent(ORVO_UEvent*) override { return 0; }
    int OnMouseDragStart(ORVO_UEvent*) override { return 0; }
    int OnMouseDragMove(ORVO_UEvent*) override { return 0; }
    int OnMouseDragEnd(ORVO_UEvent*) override { return 0; }

    // The mode's cartoon switch writes the working value; the controls then follow.
    void SetOptionValue(int32_t option, int32_t value) override;
    void FillControls() override;
    // Stores one working value (index as the options'), out-of-range values as the defaults.
    void SetValue(int index, int32_t value);
    int32_t GetValue(int index) const;
    void ShowPage(bool show);
    void ShowMainMenu(bool show);
    bool IsMainMenuShown() const;
    void Apply();
    void ShowMessageBox(const std::u16string& text, const char* font, uint32_t buttons, int32_t context);
    void LoadShortMessages();
    int32_t GetOpenPage() const { return m_OpenPage; }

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
    void OpenPage(int32_t page);
    void BackToMainMenu();

    int32_t m_OpenPage = -1;
    int32_t m_Values[6] = {0, 0, 5, 5, 0, 0};
    std::string m_strHovered;
};
