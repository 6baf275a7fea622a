// The character screen's deletion, guarded by a typed code and a yes/no question, and the quit
// question that shares the question window.

#include <cstdlib>

#include "data/SystemInfo.h"
#include "gui/menu/StageCharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ProfileFile.h"
#include "gui/shared/StageKit.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"

namespace {

constexpr const char* kDialog = "gui_character_del";
constexpr const char* kCode = "gui_character_del_text";
constexpr const char* kTyped = "gui_character_del_psw";
constexpr const char* kQuestion = "gui_character_msg";
constexpr const char* kQuestionText = "gui_character_msg_text";
constexpr const char* kDeleteButton = "gui_character_info_delete";
// The ten digits and then the 26 capital letters, in the order OpenDeleteDialog maps them.
constexpr int kCodeSymbols = 36;

void ShowMessage(CGuiStateView& view, int32_t text) {
    view.ShowText(text);
}

// One window serves both questions. The question's number is stored as the window's user data, and
// OnMessageYes reads it back to know what was agreed to, so the number must be set each time the
// window is opened.
void Ask(int question, int32_t text) {
    gui::Show(kQuestion, true);
    gui::SetUserData(kQuestion, uintptr_t(question));
    gui::SetText(kQuestionText, stagekit::Text(text));
}

}  // namespace

void CStageCharacter::OpenDeleteDialog() {
    for (int i = 0; i < kDeleteCodeLength; ++i) {
        const int r = std::rand() % kCodeSymbols;
        // A value of 9 gives '9', 10 gives 'A' and 35 gives 'Z'. The letters are capitals, which
        // is what CodeMatches relies on when it accepts small ones.
        m_szDeleteCode[i] = char(r < 10 ? '0' + r : 'A' + (r - 10));
    }
    // The terminator sits behind the last symbol, so the array needs kDeleteCodeLength + 1 places.
    m_szDeleteCode[kDeleteCodeLength] = 0;
    gui::SetText(kTyped, u"");
    gui::SetTextA(kCode, m_szDeleteCode);
    gui::Show(kDialog, true);
}

bool CStageCharacter::CodeMatches(const char* code, const std::string& typed) {
    for (int i = 0; i < kDeleteCodeLength; ++i) {
        const char want = code[i];
        // A typed text shorter than the code reads as '\0' from its end on. That equals no digit
        // or letter, so an empty or partial entry fails.
        const char got = size_t(i) < typed.size() ? typed[size_t(i)] : '\0';
        const bool letter = want >= 'A';
        // Letters match in either case: for 'K' (75) both 'K' and 'k' (107) pass. Digits lie below
        // 'A' and must match exactly.
        if (got != want && !(letter && got == char(want + 32))) return false;
    }
    return true;
}

// The code window goes away whatever was typed. After a mismatch the player has to start again
// from the delete button, which draws a new code.
void CStageCharacter::OnDeleteConfirm() {
    gui::Show(kDialog, false);
    if (!CodeMatches(m_szDeleteCode, platform::Utf16ToUtf8(gui::Text(kTyped)))) {
        ShowMessage(View(), 313);
        return;
    }
    Ask(QUESTION_DELETE, 310);
}

void CStageCharacter::OnMessageYes() {
    const uintptr_t question = gui::UserData(kQuestion);
    if (question == QUESTION_DELETE) {
        gui::Show(kQuestion, false);
        const int32_t id = SlotCharacter(Selected());
        // The empty slot (-1) is tested first, so that no request is begun for it. A request that
        // has begun is ended by OnDeleteCharacterOK or OnDeleteCharacterError.
        if (id == -1 || !m_Request.Begin(View())) return;
        if (GAMECLIENT != nullptr) GAMECLIENT->SendDeleteCharacter(uint32_t(id));
        // The button stays disabled while the deletion is under way; both reply methods enable it
        // again.
        gui::Enable(kDeleteButton, false);
        m_iRequestState = REQUEST_DELETE;
    } else if (question == QUESTION_QUIT) {
        stagekit::QuitGame();
    }
}

void CStageCharacter::AskExit() {
    Ask(QUESTION_QUIT, 300);
}

void CStageCharacter::OnDeleteCharacterOK(uint32_t charId) {
    m_Request.End(View());
    m_iRequestState = REQUEST_NONE;
    // The remembered index must not go on naming a slot whose character has just been deleted; -1
    // stands for none.
    if (m_iSelectCharacterOKIndex == Selected()) m_iSelectCharacterOKIndex = -1;
    gui::Enable(kDeleteButton, true);
    const std::u16string path = InfoFilePath(View());
    if (!path.empty())
        ProfileFile_Write(path, "ShowInfo", platform::Utf8ToUtf16(std::to_string(int32_t(charId))), u"false");
}

// Codes 0 and 1 have texts of their own; another code is shown as a number, for example "Error :
// 7".
void CStageCharacter::OnDeleteCharacterError(int32_t code) {
    m_Request.End(View());
    gui::Enable(kDeleteButton, true);
    m_iRequestState = REQUEST_NONE;
    if (code == 0)
        ShowMessage(View(), 305);
    else if (code == 1)
        ShowMessage(View(), 306);
    else
        View().ShowMessageA(("Error : " + std::to_string(code)).c_str(), gui::MessageFont());
}

// ---- Handlers ----

bool CStageCharacter::OnDeleteClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0 && !IsBusy()) OpenDeleteDialog();
    return true;
}

bool CStageCharacter::OnDeleteCancelClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) gui::Show(kDialog, false);
    return true;
}

bool CStageCharacter::OnDeleteConfirmClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) OnDeleteConfirm();
    return true;
}

bool CStageCharacter::OnDeleteYesClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) OnMessageYes();
    return true;
}

bool CStageCharacter::OnDeleteNoClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) gui::Show(kQuestion, false);
    return true;
}

bool CStageCharacter::OnExitClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0 && !IsBusy()) AskExit();
    return true;
}
