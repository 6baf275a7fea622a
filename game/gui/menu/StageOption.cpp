/*
 * Connects the option pages in m_Pages to this screen: the constructor passes the stage as their
 * owner, and OnMainMenuItem, OnQuestionYes and ApplyToScene are its answers to them. Escape is
 * offered to an open page before it can close the screen. Agreeing to the character choice leaves
 * the lobby.
 */
#include "gui/menu/StageOption.h"

#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageKit.h"
#include "system/GameClient.h"

namespace {

constexpr const char* kPrefix = "gui_option";
// The GUI cameras' cartoon render state.
constexpr int32_t kCartoonOn = 2;

}  // namespace

CStageOption::CStageOption() : m_Pages(kPrefix, kCartoonOn, true, this) {
    m_Pages.Bind(m_Handlers, m_HandlerMap);
}

void CStageOption::OnEnter(int) {
    m_Pages.Reset();
}

int CStageOption::OnKeyUp(ORVO_UEvent* event) {
    const int code = stagekit::KeyCode(event);
    // Escape on a page is its cancel, as on the main panel it closes the screen.
    if (code == stagekit::kKeyEscape && m_Pages.CancelPage()) return 0;
    // Enter skips CancelPage, so on a page it has no effect here.
    if ((code == stagekit::kKeyEscape || code == stagekit::kKeyEnter) && IsMainPanelShown())
        View().CloseOptions();
    return 0;
}

void CStageOption::SetCartoonMode(int32_t mode) {
    m_Pages.SetValue(COptionPages::VALUE_CARTOON, mode);
    m_Pages.FillControls();
}

void CStageOption::OnMainMenuItem(uintptr_t item) {
    if (item == 3)
        m_Pages.ShowMessageBox(stagekit::Text(1901), gui::MessageFont(), COptionPages::kButtonsYesNo,
                               ACTION_CHARACTER_CHOICE);
    if (item == 5) View().CloseOptions();
}

void CStageOption::OnQuestionYes(intptr_t action) {
    if (action != ACTION_CHARACTER_CHOICE) return;
    // Set before ExitLobby, so that the request is already in place when leaving begins.
    View().SetReturnToCharacterSelection(true);
    if (GAMECLIENT != nullptr) GAMECLIENT->ExitLobby();
    // Stages that do not exist are skipped.
    for (EStageId id : {STAGE_ACTION_COACH, STAGE_SKILL})
        if (CStageBase* stage = View().GetStage(id)) stage->OnEnter(STAGEENTER_HIDDEN);
}

void CStageOption::ApplyToScene(int32_t page, const int32_t* values) {
    // The values of the other pages have no effect on the GUI scene.
    if (page != 1) return;
    View().SetCartoonRendering(values[COptionPages::VALUE_CARTOON]);
}
