/*
 * Runs the form from opening to sending. OnEnter and the text-check handler both call CheckSend,
 * which decides whether the send button works. Send tests the countdown first, then the word
 * filter, and only a mail that passes both starts a new countdown, goes to GAMECLIENT and closes
 * the stage. The counter lives in the screen overlay, so closing and reopening the form does not
 * shorten the wait.
 */
#include "gui/social/StageGMMail.h"

#include "gui/shared/GuiStateView.h"
#include "gui/shared/SocialWidgets.h"
#include "system/GameClient.h"
#include "system/ScreenOverlay.h"

using namespace social;

namespace {

const CStageHandlerEntry<CStageGMMail> kHandlers[] = {
    {"Mail_send", &CStageGMMail::OnSend},       {"Mail_close", &CStageGMMail::OnClose},
    {"Text_check", &CStageGMMail::OnTextCheck}, {"IMEOn", &CStageGMMail::OnImeOn},
    {"IMEOff", &CStageGMMail::OnImeOff},
};

constexpr int kEscape = 1;
constexpr int kTab = 15;
// The overlay timer's free countdown that blocks a second mail.
constexpr int kResendCountdown = 1;
const char kSubject[] = "gui_gm_subject_input_text";
const char kText[] = "gui_gm_content_input_text";

// Null when the overlay or its timer is missing. ResendBlock then reports 0 and Send starts no
// countdown.
int32_t* ResendCounter() {
    CScreenOverlay* overlay = ScreenOverlay();
    return overlay != nullptr && overlay->m_pTimer != nullptr
               ? &overlay->m_pTimer->m_nFreeCountdown[kResendCountdown]
               : nullptr;
}

}  // namespace

CStageGMMail::CStageGMMail() {
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

int32_t CStageGMMail::ResendBlock() {
    const int32_t* counter = ResendCounter();
    return counter != nullptr ? *counter : 0;
}

void CStageGMMail::OnCreate() {
    CStageBase::OnCreate();
    gui::SetText(kSubject, u"");
    gui::SetText(kText, u"");
}

void CStageGMMail::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    ShowWidgetChildren(View(), OrvoString("gui_gmmail"), true);
    gui::SetMaxLength(kSubject, kSubjectLimit);
    gui::Raise(kSubject);
    gui::SetMaxLength(kText, kTextLimit);
    gui::SmallScrollbarLook(std::string(kText) + "__auto_vscrollbar__");
    CheckSend();
}

int CStageGMMail::OnKeyUp(ORVO_UEvent* event) {
    const int key = event != nullptr ? event->key.scan_code : 0;
    if (key == kEscape) Close();
    // Tab moves between the two boxes; if neither is active it goes to the subject.
    if (key == kTab) gui::Raise(gui::Widget(kSubject).IsActive() ? kText : kSubject);
    return 0;
}

void CStageGMMail::Close() {
    ShowWidgetChildren(View(), OrvoString("gui_gmmail"), false);
    View().CloseStage(STAGE_GM_MAIL);
}

void CStageGMMail::CheckSend() {
    // One character is enough for the subject, but the text needs at least two units.
    gui::Enable("gui_gm_send", !gui::Text(kSubject).empty() && gui::Text(kText).size() > 1);
}

void CStageGMMail::Send() {
    if (ResendBlock() != 0) {
        ShowMessage(View(), 2204);
        return;
    }
    std::u16string subject = gui::Text(kSubject), text = gui::Text(kText);
    // Both filters run before the result is tested, so one attempt treats both boxes. If both
    // fail, the message for the subject is shown.
    const bool subjectClean = FilterMail(subject);
    const bool textClean = FilterMail(text);
    if (!subjectClean || !textClean) {
        gui::SetText(kSubject, subject);
        gui::SetText(kText, text);
        ShowMessage(View(), subjectClean ? 2203 : 2202);
        return;
    }
    if (int32_t* counter = ResendCounter()) *counter = kResendFrames;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGmMail(subject.c_str(), text.c_str());
    Close();
    // Only a sent mail empties the boxes. After Escape or the close button the draft stays, as
    // OnEnter does not clear it.
    gui::SetText(kSubject, u"");
    gui::SetText(kText, u"");
    ShowMessage(View(), 2200);
}

bool CStageGMMail::OnSend(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 1) Send();
    return true;
}

bool CStageGMMail::OnClose(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) Close();
    return true;
}

bool CStageGMMail::OnTextCheck(const ORVOGUI::CEventArgs&) {
    CheckSend();
    return true;
}
