#pragma once

// The in-match option menu (panel 16), opened and closed by the mode's Escape handling: the option
// pages (gui/shared/OptionPages.h) under the prefix "game_option". Here the cartoon value for on is 1, a
// shown page window keeps the layout's enabled state, main-menu item 3 does nothing, item 4 (the
// quit question) is enabled in mission mode only, item 5 goes back to the match, and a confirmed
// page reaches the running match (shadows and cartoon rendering of the match scene; in mission
// mode the control type also goes to the mission's control-type record).
//
// While the menu is shown no key or drag reaches the bars below it.

#include <cstdint>
#include <string>

#include "gui/shared/OptionPages.h"
#include "hud/MatchPanelSlot.h"

class CGameOptionPanel : public CInMatchPanel, private COptionPages::COwner {
public:
    CGameOptionPanel();
    const char* GetName() override { return "gui_game_option"; }
    const char* LayoutTail() const override { return "/gamegui/Common/gui_layout_game_option.xml"; }
    void OnCreate() override;
    void OnEnter(int argument) override;
    // Escape on an open page is its cancel; the panel takes every key.
    int OnKeyUp(ORVO_UEvent* event) override;
    int OnKeyEvent(ORVO_UEvent*) override { return 0; }
    int OnMouseDragStart(ORVO_UEvent*) override { return 0; }
    int OnMouseDragMove(ORVO_UEvent*) override { return 0; }
    int OnMouseDragEnd(ORVO_UEvent*) override { return 0; }

    // The mode's cartoon switch writes the working value; the controls then follow.
    void SetOptionValue(int32_t option, int32_t value) override;
    void FillControls() override { m_Pages.FillControls(); }
    bool IsMainMenuShown() const { return m_Pages.IsMainMenuShown(); }

    COptionPages m_Pages;

private:
    void OnMainMenuItem(uintptr_t item) override;
    void OnQuestionYes(intptr_t) override {}
    void ApplyToScene(int32_t page, const int32_t* values) override;
    // The GUI state stays beside the match (released, not gone) and keeps the method's users.
    CGuiStateView* ImeView() override;
};
