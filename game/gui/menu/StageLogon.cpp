/*
 * Requests the account's opening data, waits for it under a time limit and hands the player over
 * to the character screen. SetState sends the requests and sets the deadline, and the end of the
 * camera flight starts a short countdown. From its end on, Update checks the character slots and
 * the reply count each frame and calls Enter once both are complete. Enter itself also needs the
 * flag that OnChannelListReady sets. If the deadline passes first, EndLogOn stops the check and
 * shows a final message, so m_bEntered and m_bEnded record the two ways the wait can finish.
 */
#include "gui/menu/StageLogon.h"

#include <cstdlib>
#include <string>

#include "data/SystemInfo.h"
#include "gui/menu/StageCharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageKit.h"
#include "kernel/print.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "system/GameClient.h"

namespace {

constexpr const char* kRoot = "gui_login";
constexpr const char* kQuestion = "gui_login_msg";
constexpr const char* kQuestionText = "gui_login_msg_text";
constexpr int kAutoEnterDelay = 5;
constexpr int64_t kDataBoundMs = 90000;
constexpr int kLogOnReplies = 2;
constexpr int kTextDisconnected = 230;
constexpr int kTextNoAccountData = 236;
constexpr int kTextExit = 300;

bool LogOnRepliesComplete() {
    // The count must be equal: with 1 reply, or without a game client, the log-on is still
    // incomplete.
    return GAMECLIENT != nullptr && GAMECLIENT->m_AccountDataRequests == kLogOnReplies;
}

// How long the screen waits for the log-on's data: 90 s, unless the environment's
// ORVO_LOGON_DATA_TIMEOUT_MS names another time (1,000 to 600,000 ms).
int64_t DataBoundMs() {
    const char* text = std::getenv("ORVO_LOGON_DATA_TIMEOUT_MS");
    if (text == nullptr || *text == '\0') return kDataBoundMs;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // The whole text must be a number: "5000" gives 5 s, while "5000ms", "999" and "700000" fall
    // back to 90 s. A number too large for strtoll comes back as its limit and fails the range
    // test as well.
    return *end == '\0' && value >= 1000 && value <= 600000 ? int64_t(value) : kDataBoundMs;
}

}  // namespace

CStageLogon::CStageLogon() {
    static const CStageHandlerEntry<CStageLogon> kHandlers[] = {
        {"MBU_exit", &CStageLogon::OnExitClick},
        {"MBU_enter", &CStageLogon::OnEnterClick},
        {"MC_msg_yes", &CStageLogon::OnYesClick},
        {"MC_msg_no", &CStageLogon::OnNoClick},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
}

std::vector<std::string> CStageLogon::HandlerNames() {
    // The same names as in the constructor's table; a handler added there belongs here too.
    return {"MBU_exit", "MBU_enter", "MC_msg_yes", "MC_msg_no"};
}

void CStageLogon::OnCreate() {
    CStageBase::OnCreate();
    // The exit question waits until it is asked; a layout shows every window it holds. (When
    // the screens are made again after a match, the log-on's layout is not loaded, and there is
    // no question to hide.)
    if (gui::Exists(kQuestion)) gui::Show(kQuestion, false);
    m_bEntered = false;
    m_bChannelReady = false;
    int32_t version[4] = {};
    if (GAMECLIENT != nullptr) GAMECLIENT->Hooks().GetFileVersion(version);
    ORVO_Print("--------Ver %d.%d%d.%d-------\n", version[0], version[1], version[2], version[3]);
    // A value of -1 means that no countdown runs; Update then neither counts nor checks.
    m_nAutoEnterDelay = -1;
}

void CStageLogon::SetState(int state) {
    ORVO_Print("**************CStageLogon::SetState state:%d\n", state);
    // The state is kept even when nothing is requested, because OnCameraAnimaionOver and OnKeyUp
    // test it later.
    m_nEnterArg = state;
    if (state != 0) return;
    if (GAMECLIENT != nullptr) GAMECLIENT->SendGetVugeList();
    View().PlayCameraAnimation(0, "camera_login", true);
    if (GAMECLIENT != nullptr) {
        GAMECLIENT->SendGetChannelInfo();
        GAMECLIENT->SendGetGuildList();
    }
    // The bound is kept beside the deadline so that EndLogOn can report how long the wait was.
    m_nDataBoundMs = DataBoundMs();
    m_nDeadlineMs = platform::NowMilliseconds() + m_nDataBoundMs;
    m_bEnded = false;
}

void CStageLogon::OnCameraAnimaionOver(int camera) {
    // Other cameras' flights, and flights that end in another state, must not start the countdown.
    if (camera == 0 && m_nEnterArg == 0) m_nAutoEnterDelay = kAutoEnterDelay;
}

int CStageLogon::PendingSlots() {
    // Without the account's data every slot counts as pending, so the automatic enter cannot go
    // ahead.
    if (SYSTEMINFO == nullptr) return kAccountCharCount;
    int pending = 0;
    for (const CAccountChar& slot : SYSTEMINFO->m_Account.m_Chars) {
        // A received character is settled once its display flag is set too. Slots that are shown,
        // empty and received without the flag give 1 pending.
        const bool settled = slot.m_State == CHARSTATE_SHOWN || slot.m_State == CHARSTATE_EMPTY ||
                             (slot.m_State == CHARSTATE_RECEIVED && slot.m_DisplayFlag);
        pending += settled ? 0 : 1;
    }
    return pending;
}

void CStageLogon::Update() {
    // A start value of 5 reaches 0 in the fifth update, and that same update makes the first
    // check. The value then stays at 0, so the check repeats every frame.
    if (m_nAutoEnterDelay > 0) --m_nAutoEnterDelay;
    if (m_nAutoEnterDelay == 0 && !m_bEnded) {
        const int pending = PendingSlots();
        ORVO_Print("\n\n\n\n---------\n");
        if (SYSTEMINFO != nullptr)
            for (int n = 0; n < kAccountCharCount; ++n) {
                const CAccountChar& slot = SYSTEMINFO->m_Account.m_Chars[n];
                ORVO_Print("[%d]m_iUpdate:%d m_iUpdateItem:%d\n", n, slot.m_State,
                           slot.m_DisplayFlag ? 1 : 0);
            }
        ORVO_Print("\n---------\n\n\n\n");
        if (pending == 0 && LogOnRepliesComplete()) {
            Enter();
            m_nAutoEnterDelay = -1;
        }
    }
    // Called every frame, also when nothing is awaited, so that the watch learns of the wait's
    // end. An enter made just above has already set the delay to -1 and counts as no wait.
    m_DataWait.StepAndTell(View(), m_nAutoEnterDelay == 0 && !m_bEnded);
    if (m_nDeadlineMs != 0 && platform::NowMilliseconds() >= m_nDeadlineMs) {
        // Cleared before the call, so the log-on is ended at most once per deadline.
        m_nDeadlineMs = 0;
        EndLogOn();
    }
}

std::string CStageLogon::MissingData() const {
    std::string missing;
    // Joins the parts with commas, for example "2 of the account's three characters, the channel
    // list".
    const auto add = [&missing](const std::string& part) { missing += (missing.empty() ? "" : ", ") + part; };
    if (const int pending = PendingSlots(); pending > 0)
        add(std::to_string(pending) + " of the account's three characters");
    if (!LogOnRepliesComplete()) add("the level table or the club list");
    if (!m_bChannelReady) add("the channel list");
    return missing;
}

void CStageLogon::EndLogOn() {
    CGuiStateView& state = View();
    // Entering does not clear the deadline, so it still runs out later; this test makes that late
    // call do nothing.
    if (m_bEntered) return;
    // Stops the automatic check and its stall watch. It is set before the return below, so both
    // also stop when another terminal message is already up.
    m_bEnded = true;
    // A lost connection has been told already, in its own words.
    if (state.TerminalMessageShown()) return;
    const bool connected = GAMECLIENT != nullptr && GAMECLIENT->IsTcpConnected();
    if (connected)
        platform::Reportf(platform::ReportLevel::Error, platform::ReportChannel::Console,
                          "Game: the log-on ends: in %lld s the server has not sent %s\n",
                          static_cast<long long>(m_nDataBoundMs / 1000), MissingData().c_str());
    state.ShowMessageLocked(stagekit::Text(connected ? kTextNoAccountData : kTextDisconnected),
                            gui::MessageFont());
}

void CStageLogon::Enter() {
    if (m_bChannelReady) {
        ShowWidgetChildren(View(), OrvoString(kRoot), false);
        CGuiStateView& state = View();
        state.ChangeStage(STAGE_CHARACTER, CStageCharacter::STATE_AFTER_LOGON);
        CStageCharacter* character = state.GetStageAs<CStageCharacter>(STAGE_CHARACTER);
        // Set after the stage change, so that it replaces whatever index that change leaves
        // behind.
        if (character != nullptr) character->m_iSelectCharacterOKIndex = -1;
        // A click can enter before the account's data is complete. The last selected slot is then
        // not known yet and the flight is left out; with slot 1 it would be
        // "camera_login_player1".
        if (LogOnRepliesComplete() && SYSTEMINFO != nullptr) {
            const std::string flight =
                gui::Named("camera_login_player%d", SYSTEMINFO->m_Account.GetLastSelectedSlot());
            state.PlayCameraAnimation(0, flight.c_str(), true);
        }
        m_bEntered = true;
        if (CClubView* club = state.GetStageAs<CClubView>(STAGE_CLUB)) club->SetLoggedOn(true);
    }
    m_bEnterKey = false;
}

void CStageLogon::AskExit() {
    gui::Show(kQuestion, true);
    gui::SetText(kQuestionText, stagekit::Text(kTextExit));
}

void CStageLogon::OnChannelListReady() {
    m_bChannelReady = true;
}

int CStageLogon::OnKeyUp(ORVO_UEvent* event) {
    if (m_nEnterArg != 1) return 1;
    const int code = stagekit::KeyCode(event);
    if (code == stagekit::kKeyEscape) AskExit();
    if (stagekit::IsEnterKey(code) && m_bEnterKey) Enter();
    return 1;
}

bool CStageLogon::OnExitClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) AskExit();
    return true;
}

bool CStageLogon::OnEnterClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) Enter();
    return true;
}

bool CStageLogon::OnYesClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) stagekit::QuitGame();
    return true;
}

bool CStageLogon::OnNoClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) gui::Show(kQuestion, false);
    return true;
}
