/*
 * Shows one notice at a time and carries out its answer. ShowNotice stores the kind in m_Kind, and
 * the buttons and Enter later read it to choose between quitting, going on to the next step, Yes
 * and a plain close. Yes acts on the kind but leaves the box open, so its callers call Close after
 * it.
 */
#include "hud/GameMessageBox.h"

#include "api/ZuriRURIWidgets.h"
#include "gui/shared/GuiWidgets.h"
#include "kernel/event.h"
#include "kernel/window.h"
#include "match/MatchMode.h"
#include "modes/GameMode.h"
#include "sound/OrvoSound.h"
#include "system/GameClient.h"
#include "system/ReplayRecorder.h"

CGameMessageBox::CGameMessageBox() {
    static const CStageHandlerEntry<CGameMessageBox> kHandlers[] = {{"MC_ok", &CGameMessageBox::OnOk},
                                                                    {"MC_yes", &CGameMessageBox::OnYes},
                                                                    {"MC_no", &CGameMessageBox::OnNo}};
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

void CGameMessageBox::OnCreate() {
    CStageBase::OnCreate();
    ZURIRURI::CMultiLineEditboxWidget text = gui::Widget("game_message_text");
    if (text.IsValid()) text.SetReadOnly(true);
}

void CGameMessageBox::ShowNotice(const char16_t* text, const char* font, int32_t kind, int32_t buttons) {
    // Over every panel, the tutorial book too, which draws in render group 0.
    ZURIRURI::CWidget root = gui::Widget("gui_game_message");
    root.SetRenderGroup(0);
    root.Rise();
    gui::Show("game_message_ok", buttons == 0);
    gui::Show("game_message_yesno", buttons == 1);
    const std::u16string shown = text != nullptr ? text : u"";
    ZURIRURI::CWidget box = gui::Widget("game_message_text");
    if (box.IsValid()) {
        if (font != nullptr) box.SetFont(font);
        gui::SetTextW(box, shown);
        // Without the text box the kind stays as it was, so a notice that cannot be seen does not
        // take the box.
        m_Kind = kind;
    }
    m_strText = shown;
}

void CGameMessageBox::Quit() {
    ORVO_SetSeVolAllEx(0);
    ORVO_SetBgmVolAllEx(0);
    if (GAMECLIENT != nullptr && GAMECLIENT->FrameSync() != nullptr) GAMECLIENT->FrameSync()->Stop();
    ORVO_QuitApp();
}

void CGameMessageBox::Yes() {
    CMatchMode* mode = CMatchMode::Current();
    switch (m_Kind) {
        case 5:
            if (REPLAYRECORDER != nullptr) REPLAYRECORDER->SaveReplay(u"");
            break;
        case 6:
            if (mode != nullptr) {
                mode->EndMatch(1);
                mode->Panels().SetPanelShown(3, false);
            }
            break;
        case 7:
            // The cast gives null for no match as well as for another mode.
            if (QuestMode* quest = dynamic_cast<QuestMode*>(mode)) quest->Abandon();
            break;
        default:
            break;
    }
}

void CGameMessageBox::Close() {
    CMatchMode* mode = CMatchMode::Current();
    // HideNotice gets the kind so that the mode can match it; without a match the box is freed
    // here by going back to kind 0.
    if (mode != nullptr)
        mode->Panels().HideNotice(m_Kind);
    else
        m_Kind = 0;
}

bool CGameMessageBox::OnOk(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    if (m_Kind == 1) {
        Quit();
    } else if (m_Kind >= 2 && m_Kind <= 4) {
        // The click only asks the mode to go on and does not close the box itself, while Enter
        // closes it after the same call.
        if (CMatchMode* mode = CMatchMode::Current()) mode->TryNextStep();
    } else {
        Close();
    }
    return true;
}

bool CGameMessageBox::OnYes(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    Yes();
    Close();
    return true;
}

bool CGameMessageBox::OnNo(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) Close();
    return true;
}

int CGameMessageBox::OnKeyUp(ORVO_UEvent* event) {
    if (event == nullptr || event->key.scan_code != kEnter) return 0;
    if (m_Kind == 1) {
        Quit();
    } else if (m_Kind >= 2 && m_Kind <= 4) {
        if (CMatchMode* mode = CMatchMode::Current()) mode->TryNextStep();
    } else {
        // For a notice with an OK button, such as kind 0, Yes does nothing and the Close below is
        // the whole answer.
        Yes();
    }
    Close();
    return 0;
}
