#pragma once

// The login dialog: the first thing the player sees, before the engine, the game window and the
// GUI exist. It lists the servers of "server.cfg", restores the choices stored at the last
// Login, and on Login hands account, password and server to the program's login callback, then
// waits for the answer while advancing the network client every 30 ms through the poll
// callback. It tells the caller whether the player is logged on, and hands back the window mode
// and resolution the engine is started with.
//
// The dialog is one model (game/system/LoginModel.h) with three views, chosen in this order:
// - scripted: account, server and window choices from the command line or the environment,
//   the password from the environment, a file descriptor or a file (never the command line);
//   chosen when the environment names an account or an action (ORVO_LOGIN_ACCOUNT,
//   ORVO_LOGIN_ACTION), or the command line gives an account and the environment a password;
// - a window drawn with SDL2, where there is a display;
// - a terminal prompt, without a display, when standard input is a terminal that the program
//   owns (its process group in the foreground: not when its starter gave the terminal back to
//   the shell); the password is read without echo.
// The environment of the scripted view (every value optional):
//   ORVO_LOGIN_ACTION      "login" (the default) or "cancel" (close the dialog at once)
//   ORVO_LOGIN_ACCOUNT     the account
//   ORVO_LOGIN_PASSWORD    the password (wiped from the environment once read)
//   ORVO_LOGIN_PASSWORD_FD a descriptor to read the password from (its first line; closed)
//   ORVO_LOGIN_PASSWORD_FILE a file whose first line is the password
//   ORVO_LOGIN_SERVER      index of the server in its group (0 to 5)
//   ORVO_LOGIN_WINDOWED    0 or 1
//   ORVO_LOGIN_RESOLUTION  index of the resolution list (0 to 3; 0, the frame's 800 x 600, when
//                          not given)
//   ORVO_LOGIN_REMEMBER    0 or 1: store the account for the next start
//   ORVO_LOGIN_MOVIE       0 or 1: the opening movie
//   ORVO_LOGIN_TIMEOUT_MS  how long the wait for the server may last (default 30000)
//   ORVO_LOGIN_VIEW        "script", "terminal" or "window": force a view
// The stored choices live in the "machine" settings store of the user's configuration folder
// (platform::SettingsStore). The password is never stored, never logged and never shown.

#include <cstdint>
#include <string>

// The callbacks the program gives the dialog; `userData` is the record's user data. The login
// callback starts the log-on and returns at once: 0 when the request is on its way (the answer
// comes later through CLoginWaitDialog::PostResult and PostQueueInfo), -1 when account or
// password are wrong, anything else when the log-on failed. `reserved` is always empty.
typedef int32_t (*LoginConnectCallback)(const char16_t* account, const char16_t* password,
                                        const char16_t* reserved, const char* address, int32_t port,
                                        uintptr_t userData);
// Poll (advance the network client one step), idle (the ticks after a posted success) and
// cancel (abandon the log-on); their results are not used. The answer callback's is: nonzero
// when an answer of the server has come that the next poll would take.
typedef int32_t (*LoginStepCallback)(uintptr_t userData);

// The record the caller builds and keeps for the whole run of the dialog.
struct LoginParams {
    LoginConnectCallback m_pfnLogin = nullptr;
    LoginStepCallback m_pfnPoll = nullptr;
    LoginStepCallback m_pfnIdle = nullptr;
    LoginStepCallback m_pfnCancel = nullptr;
    // Optional: with it the wait polls as soon as an answer has come, not at the next tick.
    LoginStepCallback m_pfnAnswer = nullptr;
    // Optional: nonzero while the connection to the server is made. A wait that runs out then
    // says that the server does not answer (text 235), not that no connection could be made
    // (text 212).
    LoginStepCallback m_pfnConnected = nullptr;
    uintptr_t m_UserData = 0;
    // Out: 1 when windowed mode was chosen.
    uint8_t m_Windowed = 0;
    // Out: the chosen entry of the resolution list (0 800x600, 1 1024x768, 2 1280x960,
    // 3 1600x1200), -1 when none was selected.
    int32_t m_Resolution = 0;
    // In: the program's command line ("/L:", "/N:account", "/S:group"; "/V:" is refused).
    const char* m_CommandLine = "";
};

// How a run of the dialog ended, with the last message it showed.
enum class ELoginOutcome {
    LoggedOn,
    Closed,        // the player closed it (or a script asked to)
    Refused,       // the server refused the log-on (a scripted view ends with that)
    NoConnection,  // no connection, or no answer in time (a scripted view ends with that)
    NoServerList,  // "server.cfg" is missing or damaged
    NoView,        // no script, terminal or display to show it on
};
struct CLoginResult {
    ELoginOutcome m_eOutcome = ELoginOutcome::Closed;
    std::u16string m_strMessage;
};

// Runs the dialog; true exactly when the player logged on. False when the player cancelled or
// closed it, the server list could not be read (after its message), or a scripted log-on
// failed. `result`, when given, says which.
bool RunLoginDialog(LoginParams& params, CLoginResult* result = nullptr);
// The program's file version, shown in the dialog's title (0.0.0.0 until set).
void SetLoginFileVersion(int32_t major, int32_t minor, int32_t build, int32_t revision);

class CLoginView;

// The wait dialog: opened by Login once the request is on its way, it advances the network
// client every 30 ms through the poll callback (the idle callback after a posted success), and
// before a posted success also as soon as the answer callback says an answer has come (the
// log-on's round trips would each wait for a tick otherwise; the next tick is then a whole
// tick later, and two polls are never closer than kAnswerLookMilliseconds), and
// ends with OK when the log-on is accepted, with cancel when it is refused or fails, when the
// player cancels, or when no answer came within the timeout (a dead server never hangs it).
// The game client's log-on handlers reach the open one through PostResult and PostQueueInfo.
class CLoginWaitDialog {
public:
    static constexpr int kTickMilliseconds = 30;
    // How often the wait looks for an answer between ticks.
    static constexpr int kAnswerLookMilliseconds = 2;

    CLoginWaitDialog(LoginParams& params, CLoginView& view, int32_t timeoutMs);
    ~CLoginWaitDialog();
    CLoginWaitDialog(const CLoginWaitDialog&) = delete;
    CLoginWaitDialog& operator=(const CLoginWaitDialog&) = delete;

    // Runs the wait; true when it ended with OK.
    bool Run();
    // Why a wait that ended with cancel ended: refused by the server, or no connection (a
    // failed or lost connection, no answer in time); Closed when the player cancelled it.
    ELoginOutcome EndOutcome() const { return m_eOutcome; }
    const std::u16string& EndMessage() const { return m_strMessage; }

    // kind -1: accepted; kind -2: refused or failed with `code` (code -2: socket error `value`,
    // remembered for the next Login whether or not a wait is open). Others are ignored.
    static void PostResult(int32_t kind, int32_t code, int32_t value);
    // -1: logged on; -2: log-on error; else the player's place in the queue.
    static void PostQueueInfo(int32_t number);
    static bool IsOpen();
    // The remembered socket error, forgotten as it is taken.
    static bool TakeSocketError(int32_t& code);
    static void ForgetSocketError();

private:
    enum EEnd { END_NONE, END_OK, END_CANCEL };
    void End(EEnd end, const std::u16string& message = std::u16string(),
             ELoginOutcome outcome = ELoginOutcome::Closed);
    void Tick();
    bool AnswerWaiting() const;

    LoginParams& m_Params;
    CLoginView& m_View;
    int32_t m_nTimeoutMs;
    bool m_bAccepted = false;
    bool m_bTimer = false;
    EEnd m_eEnd = END_NONE;
    ELoginOutcome m_eOutcome = ELoginOutcome::Closed;
    std::u16string m_strMessage;
    uint64_t m_nDeadlineUs = 0;
};
