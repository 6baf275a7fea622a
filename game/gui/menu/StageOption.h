#pragma once

// Stage 24, the option screen: an overlay over any out-of-match screen (Escape in the menu, the
// menu's options button), showing the option pages (OptionPages.h) under the prefix "gui_option".
// Here the cartoon value for on is 2 (the GUI cameras' render state), a shown page window is also
// enabled, main-menu item 3 asks whether to go back to the character choice, item 5 closes the
// screen, and a confirmed graphics page sets the GUI scene's cartoon rendering (the anti-aliasing
// re-creates the render window).
//
// Every key release is consumed while the screen is shown; Escape and Enter close it only from
// the main panel.

#include <string>
#include <vector>

#include "gui/shared/OptionPages.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"

class CStageOption : public CStageBase, public COptionView, private COptionPages::COwner {
public:
    // The question box's pending action of the character choice (the pages' own: none, quit).
    enum EAction { ACTION_CHARACTER_CHOICE = 0 };

    CStageOption();

    int OnKeyUp(ORVO_UEvent* event) override;
    void OnEnter(int argument) override;
    const char* GetName() override { return "gui_option"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("option"); }

    bool IsMainPanelShown() const { return m_Pages.IsMainMenuShown(); }
    // The cartoon value set from outside (the GUI state's cartoon key), and the page refilled.
    void SetCartoonMode(int32_t mode) override;

    COptionPages m_Pages;

private:
    void OnMainMenuItem(uintptr_t item) override;
    void OnQuestionYes(intptr_t action) override;
    void ApplyToScene(int32_t page, const int32_t* values) override;
    CGuiStateView* ImeView() override { return &View(); }
};
