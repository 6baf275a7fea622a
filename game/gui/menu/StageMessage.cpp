/*
 * Both text setters meet in the UTF-16 one, which stores the text, swaps the waiting indicator for
 * the message part and puts the box on top. The left click and the key release both end in OnOk,
 * where m_bQuitOnOk decides between ending the game and closing the stage. SetQuitOnOk can raise
 * that flag but not lower it; OnGameStart lowers it.
 */
#include "gui/menu/StageMessage.h"

#include "api/ZuriRURIWidgets.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageKit.h"
#include "platform/TextCodec.h"

namespace {

constexpr const char* kRoot = "gui_message";
constexpr const char* kCommon = "gui_message_common";
constexpr const char* kText = "gui_message_text";
constexpr const char* kWaiting = "gui_message_waiting";

}  // namespace

CStageMessage::CStageMessage() {
    static const CStageHandlerEntry<CStageMessage> kHandlers[] = {{"MC_ok", &CStageMessage::OnOkClick}};
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

std::vector<std::string> CStageMessage::HandlerNames() {
    return {"MC_ok"};
}

void CStageMessage::OnCreate() {
    CStageBase::OnCreate();
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget(kText)).SetReadOnly(true, false);
}

void CStageMessage::SetTextA(const char* text, const char* font) {
    SetText(platform::Utf8ToUtf16(text != nullptr ? text : ""), font);
}

void CStageMessage::SetText(const std::u16string& text, const char* font) {
    m_strText = text;
    m_strFont = font != nullptr ? font : "";
    gui::Show(kCommon, true);
    gui::Show(kWaiting, false);
    gui::Widget(kRoot).SetAlwaysOnTop(true);
    // Without a font the widget keeps the one it already has, while m_strFont becomes empty.
    if (font != nullptr) gui::Widget(kText).SetFont(font);
    gui::SetText(kText, text);
}

void CStageMessage::OnOk() {
    if (m_bQuitOnOk) {
        // The box stays on screen until the program ends.
        stagekit::QuitGame();
        return;
    }
    View().CloseStage(STAGE_MESSAGE);
}

bool CStageMessage::OnOkClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) OnOk();
    return true;
}

int CStageMessage::OnKeyUp(ORVO_UEvent* event) {
    const int code = stagekit::KeyCode(event);
    // With just the waiting indicator showing, kCommon is hidden, so the keys cannot dismiss a
    // wait.
    if ((code == stagekit::kKeyEscape || stagekit::IsEnterKey(code)) && gui::IsShown(kCommon)) OnOk();
    return 0;
}

void CStageMessage::OnGameStart() {
    // The box closes, a terminal one too: what it said is over, and the next box is ordinary.
    m_bQuitOnOk = false;
    View().CloseStage(STAGE_MESSAGE);
}
