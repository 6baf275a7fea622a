/*
 * Fits the shared option pages to a match: the constructor hands them this panel as their owner,
 * and their choices come back through OnMainMenuItem and ApplyToScene. The match mode is looked up
 * on each call and may be null, so every use is tested.
 */
#include "hud/OptionPanel.h"

#include "api/ZuriRURIWidgets.h"
#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageKit.h"
#include "match/MatchMode.h"
#include "match/MissionControl.h"

namespace {

// The match root's cartoon render state.
constexpr int32_t kCartoonOn = 1;

CMatchMode* Mode() {
    return CMatchMode::Current();
}

bool InMission() {
    const CMatchMode* mode = Mode();
    return mode != nullptr && mode->GetModeType() == MODE_MISSION;
}

}  // namespace

CGameOptionPanel::CGameOptionPanel() : m_Pages("game_option", kCartoonOn, false, this) {
    m_Pages.Bind(m_Handlers, m_HandlerMap);
}

void CGameOptionPanel::OnCreate() {
    CStageBase::OnCreate();
    gui::Widget("gui_game_option").SetBasePointAlignment(ORVOGUI::EBasePoint(5));
}

void CGameOptionPanel::OnEnter(int argument) {
    m_nEnterArg = argument;
    m_Pages.Reset();
    if (!InMission()) gui::Enable(m_Pages.Name("_main_optiontype4_button"), false);
}

int CGameOptionPanel::OnKeyUp(ORVO_UEvent* event) {
    if (stagekit::KeyCode(event) == stagekit::kKeyEscape) m_Pages.CancelPage();
    return 0;
}

void CGameOptionPanel::SetOptionValue(int32_t option, int32_t value) {
    if (option == COptionPages::VALUE_CARTOON) m_Pages.SetValue(option, value);
}

void CGameOptionPanel::OnMainMenuItem(uintptr_t item) {
    if (item == 5)
        if (CMatchMode* mode = Mode()) mode->CloseOptionPanel();
}

// Page 0 has an effect in mission mode only. On page 1 the shadow setting is read from SYSTEMINFO
// rather than from values, so a change shows in the scene only if it was stored before this call.
void CGameOptionPanel::ApplyToScene(int32_t page, const int32_t* values) {
    CMatchMode* mode = Mode();
    if (page == 0 && InMission())
        WriteMissionControlType(SYSTEMINFO->GetLocalCharacterId(), values[COptionPages::VALUE_CONTROL]);
    if (page != 1) return;
    if (mode != nullptr) {
        mode->Scene().ToggleShadows(SYSTEMINFO->GetOption(OPTION_SHADOW));
        mode->Options().SetCartoonOption(values[COptionPages::VALUE_CARTOON]);
    } else {
        // Without a match there is no mode to switch, so the cartoon value goes straight into the
        // settings.
        SYSTEMINFO->SetOption(OPTION_CARTOON, uint32_t(values[COptionPages::VALUE_CARTOON]));
    }
}

CGuiStateView* CGameOptionPanel::ImeView() {
    return GUIState();
}
