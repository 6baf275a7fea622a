/*
 * Routes what the network client tells the room screens. A call is offered to the login dialog
 * first, then goes to the overlay or, for two message operations, to the GUI state. Overlay and
 * GUI state may be absent, so both are looked up and tested on each use.
 */
#include "system/ShellScreens.h"

#include <cstring>

#include "platform/Report.h"
#include "system/GUIState.h"
#include "system/LoginClientLink.h"
#include "system/LoginModel.h"
#include "system/ScreenOverlay.h"

namespace {

// Without a GUI state the text goes to a message box, where `locked` makes no difference.
void Show(const std::u16string& text, bool locked) {
    CGUIState* state = GUIState();
    if (state == nullptr)
        platform::ShowMessageBox(u"", text);
    else if (locked)
        state->ShowMessageLocked(text);
    else
        state->ShowMessage(text);
}

}  // namespace

void ShellShowMessageLocked(uint32_t textId, const std::vector<int64_t>& numbers) {
    // The texts come from outside: numbers are put in as data, never through a format.
    Show(FillLoginText(LoginText(int(textId)), numbers), true);
}

bool CShellRoomScreens::IsGuiLoaded() {
    // Stricter than the test in Show, which needs only that the state exists.
    return GUIState() != nullptr && GUIState()->IsEntered();
}

bool CShellRoomScreens::HasOverlay() {
    return ScreenOverlay() != nullptr;
}

// Without an overlay the count reads as 0 and a count set is dropped; the index behaves the same.
int32_t CShellRoomScreens::GetNoticeCount() {
    return ScreenOverlay() != nullptr ? ScreenOverlay()->m_pTimer->m_nNoticeCount : 0;
}

void CShellRoomScreens::SetNoticeCount(int32_t count) {
    if (ScreenOverlay() != nullptr) ScreenOverlay()->m_pTimer->m_nNoticeCount = count;
}

int32_t CShellRoomScreens::GetNoticeIndex() {
    return ScreenOverlay() != nullptr ? ScreenOverlay()->m_pTimer->m_nNoticeIndex : 0;
}

void CShellRoomScreens::SetNoticeIndex(int32_t index) {
    if (ScreenOverlay() != nullptr) ScreenOverlay()->m_pTimer->m_nNoticeIndex = index;
}

void CShellRoomScreens::Call(const CScreenCall& call) {
    if (LoginDialog_TakeScreenCall(call)) return;
    if (call.screen == SCREEN_OVERLAY) {
        if (ScreenOverlay() != nullptr) ScreenOverlay()->OnScreenCall(call);
        return;
    }
    // strcmp must not be given null, so a missing operation becomes a name that matches neither
    // message.
    const char* operation = call.operation != nullptr ? call.operation : "";
    const bool locked = std::strcmp(operation, "ShowMessageLocked") == 0;
    if (call.screen != SCREEN_GUI || call.values.empty() ||
        (!locked && std::strcmp(operation, "ShowMessageA") != 0))
        return;
    const CScreenValue& first = call.values[0];
    if (first.kind == CScreenValue::TEXT) {
        Show(first.text, locked);
        return;
    }
    // The first value is the text id and the rest fill its placeholders: values 12, 5, 30 show
    // text 12 with 5 and 30.
    std::vector<int64_t> numbers;
    for (size_t i = 1; i < call.values.size(); ++i) numbers.push_back(call.values[i].number);
    Show(FillLoginText(LoginText(int(first.number)), numbers), locked);
}
