#include <algorithm>

#include "platform/Clock.h"
#include "state/GameContext.h"
#include "system/LoginDialog.h"
#include "system/LoginModel.h"
#include "system/LoginView.h"

namespace {

struct CLoginWait {
    // The wait dialog that is open, reached by the posts; null when none is.
    CLoginWaitDialog* m_pOpen = nullptr;
    // The socket error posted during a log-on, told at the next Login.
    bool m_bSocketError = false;
    int32_t m_nSocketError = 0;
};

CLoginWait& Wait() {
    return OrvoGameContext().Part<CLoginWait>();
}

}  // namespace

CLoginWaitDialog::CLoginWaitDialog(LoginParams& params, CLoginView& view, int32_t timeoutMs)
    : m_Params(params), m_View(view), m_nTimeoutMs(std::max(timeoutMs, 1)) {}

CLoginWaitDialog::~CLoginWaitDialog() {
    CLoginWait* wait = OrvoGameContext().FindPart<CLoginWait>();
    if (wait != nullptr && wait->m_pOpen == this) wait->m_pOpen = nullptr;
}

bool CLoginWaitDialog::IsOpen() {
    return Wait().m_pOpen != nullptr;
}

bool CLoginWaitDialog::TakeSocketError(int32_t& code) {
    if (!Wait().m_bSocketError) return false;
    code = Wait().m_nSocketError;
    Wait().m_bSocketError = false;
    return true;
}

void CLoginWaitDialog::ForgetSocketError() {
    Wait().m_bSocketError = false;
}

void CLoginWaitDialog::End(EEnd end, const std::u16string& message, ELoginOutcome outcome) {
    if (m_eEnd != END_NONE) return;
    m_bTimer = false;
    m_eEnd = end;
    m_strMessage = message;
    m_eOutcome = end == END_OK ? ELoginOutcome::LoggedOn : outcome;
}

void CLoginWaitDialog::Tick() {
    LoginStepCallback step = m_bAccepted ? m_Params.m_pfnIdle : m_Params.m_pfnPoll;
    if (step != nullptr) step(m_Params.m_UserData);
}

bool CLoginWaitDialog::AnswerWaiting() const {
    return !m_bAccepted && m_Params.m_pfnAnswer != nullptr && m_Params.m_pfnAnswer(m_Params.m_UserData) != 0;
}

bool CLoginWaitDialog::Run() {
    platform::Clock& clock = platform::SystemClock();
    Wait().m_pOpen = this;
    m_View.WaitOpened(LoginText(232), LoginText(215), LoginText(233));
    const uint64_t tickUs = uint64_t(kTickMilliseconds) * 1000u;
    uint64_t nextTickUs = clock.NowMicroseconds() + tickUs;
    m_nDeadlineUs = clock.NowMicroseconds() + uint64_t(m_nTimeoutMs) * 1000u;
    const uint64_t lookUs = uint64_t(kAnswerLookMilliseconds) * 1000u;
    m_bTimer = true;
    if (m_Params.m_pfnPoll != nullptr) m_Params.m_pfnPoll(m_Params.m_UserData);
    uint64_t lastPollUs = clock.NowMicroseconds();
    while (m_eEnd == END_NONE) {
        const uint64_t now = clock.NowMicroseconds();
        // An answer is taken as it comes; the next tick is a whole tick after that poll.
        if (now < nextTickUs && now >= lastPollUs + lookUs && AnswerWaiting()) nextTickUs = now;
        if (now >= nextTickUs) {
            // A tick that came late is not made up for: the client advances once per tick.
            nextTickUs = std::max(nextTickUs + tickUs, now + 1);
            lastPollUs = now;
            Tick();
            continue;
        }
        if (now >= m_nDeadlineUs) {
            // No answer: the server is dead, or it took the connection and stays silent. The
            // log-on is abandoned as a cancel would, and the player is told which.
            const bool connected =
                m_Params.m_pfnConnected != nullptr && m_Params.m_pfnConnected(m_Params.m_UserData) != 0;
            if (m_Params.m_pfnCancel != nullptr) m_Params.m_pfnCancel(m_Params.m_UserData);
            End(END_CANCEL, LoginText(connected ? 235 : 212), ELoginOutcome::NoConnection);
            break;
        }
        uint64_t untilUs = std::min(nextTickUs, m_nDeadlineUs) - now;
        if (m_Params.m_pfnAnswer != nullptr && !m_bAccepted) untilUs = std::min(untilUs, lookUs);
        if (m_View.WaitForCancel(int((untilUs + 999u) / 1000u))) {
            if (m_Params.m_pfnCancel != nullptr) m_Params.m_pfnCancel(m_Params.m_UserData);
            End(END_CANCEL);
        }
    }
    Wait().m_pOpen = nullptr;
    m_View.WaitClosed();
    if (!m_strMessage.empty()) m_View.ShowMessage(m_strMessage);
    return m_eEnd == END_OK;
}

void CLoginWaitDialog::PostResult(int32_t kind, int32_t code, int32_t value) {
    if (kind == -2 && code == -2) {
        Wait().m_bSocketError = true;
        Wait().m_nSocketError = value;
        return;
    }
    CLoginWaitDialog* wait = Wait().m_pOpen;
    if (wait == nullptr) return;
    if (kind == -1) {
        wait->m_bAccepted = true;
    } else if (kind == -2) {
        // Negative codes are the client's own: no connection, or a lost one.
        wait->End(END_CANCEL, LoginResultMessage(code),
                  code < 0 ? ELoginOutcome::NoConnection : ELoginOutcome::Refused);
    }
}

void CLoginWaitDialog::PostQueueInfo(int32_t number) {
    CLoginWaitDialog* wait = Wait().m_pOpen;
    if (wait == nullptr || wait->m_eEnd != END_NONE) return;
    if (number == -1) {
        wait->End(END_OK);
    } else if (number == -2) {
        wait->End(END_CANCEL, LoginText(213), ELoginOutcome::Refused);
    } else {
        // A place in the queue shows the server is alive: the wait may last again.
        wait->m_nDeadlineUs =
            platform::SystemClock().NowMicroseconds() + uint64_t(wait->m_nTimeoutMs) * 1000u;
        wait->m_View.WaitTextChanged(FillLoginText(LoginText(211), {number}));
    }
}
