#pragma once

// The login dialog's model, apart from any view: the server list of "server.cfg", the command
// line's options, the stored choices, the state of the dialog's controls and what Login does
// with them. A view (game/system/LoginView.h) shows the controls, lets the player change them
// and answers with a command; the model does the rest.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/LoginDialog.h"

class CLoginView;

// One server of the list.
struct ServerEntry {
    std::u16string m_strName;  // display name
    std::string m_strAddress;  // as written, handed to the login callback unchanged
    int32_t m_nPort = 0;       // 1 to 65535
};

// A server group: its start page and its servers in file order.
struct ServerGroup {
    std::u16string m_strStartPage;
    std::vector<ServerEntry> m_Servers;
};

enum class ELoginListError { None, CannotOpen, NoStartPage, BadServerLine, EmptyGroup };

// Reads the text of a server list into at most two groups (a third and later ones are dropped
// with a warning). A start page is one token of at most 63 characters; a server line three
// tokens: name (at most 59 bytes), address (at most 59) and port; port 0 ends the group.
ELoginListError ParseServerList(std::string_view text, std::vector<ServerGroup>& groups);
// The message of a failed read, empty for one that has none.
const char* ServerListMessage(ELoginListError error);

// What the command line's options gave.
struct CLoginCommandLine {
    std::optional<std::u16string> m_Account;  // "/N:"
    bool m_bPasswordOption = false;           // a "/V:" was there (its value is never taken)
    bool m_bInternalGroup = false;            // "/S:Internal"
    bool m_bFailed = false;                   // an unknown or malformed option
};
// Scans the options; true when the parse did not fail and an account was given.
bool ParseLoginCommandLine(std::string_view line, CLoginCommandLine& result);

// The texts of the dialog by id: the application's (language module, program table), else
// the dialog's own.
std::u16string LoginText(int id);
// A text with its "%d" conversions filled by `numbers` in turn and its "%s" by `tail`; "%%"
// gives "%", anything else stays as it is. Texts come from outside: never a printf format.
std::u16string FillLoginText(const std::u16string& text, const std::vector<int64_t>& numbers,
                             const std::u16string& tail = std::u16string());
// The message of a socket error code.
std::u16string SocketErrorMessage(int32_t code);
// The message of a refused or failed log-on, empty for codes without one.
std::u16string LoginResultMessage(int32_t code);

// The controls of the dialog: what a view shows and changes.
struct CLoginForm {
    std::u16string m_strAccount;
    std::u16string m_strPassword;
    bool m_bAccountEnabled = true;
    bool m_bPasswordEnabled = true;
    size_t m_nPasswordLimit = 0;  // characters, 0 for no limit
    bool m_bRemember = false;
    bool m_bMovie = false;
    bool m_bWindowed = false;
    bool m_bMovieShown = true;
    bool m_bWindowedShown = true;
    bool m_bLinksShown = true;  // register and forgot-password
    std::vector<std::u16string> m_Resolutions;
    int32_t m_nResolution = -1;                 // -1: nothing selected
    std::vector<std::u16string> m_ServerNames;  // the choices shown (at most four)
    int32_t m_nServer = 0;
    std::u16string m_strTitle;
    std::u16string m_strStartPage;  // shown as text: there is no web control
    std::string m_strForgotPage;
    std::string m_strRegisterPage;
    bool m_bFocusOnResolution = false;
    bool m_bWideFields = false;  // the edition with larger account and password fields
};

// Where the dialog finds its files and what it knows of the machine.
struct CLoginSetup {
    std::string m_strFolder = ".";  // holds "server.cfg"
    std::string m_strSettingsPath;  // the store of the stored choices
    int m_nScreenWidth = 0;         // the screen offering the resolutions; 0: every one
    int m_nScreenHeight = 0;
    std::optional<std::u16string> m_Password;  // handed outside the command line
    int32_t m_nWaitTimeoutMs = 30000;
    int32_t m_Version[4] = {0, 0, 0, 0};
};

enum class ELoginCommand { Login, Close, ForgotPassword, Register };

class CLoginDialog {
public:
    CLoginDialog(LoginParams& params, CLoginSetup setup);
    ~CLoginDialog();
    CLoginDialog(const CLoginDialog&) = delete;
    CLoginDialog& operator=(const CLoginDialog&) = delete;

    // The whole dialog on a view: true when it ended with OK (logged on).
    bool Run(CLoginView& view);

    // Its steps, for views and tests.
    bool Init(CLoginView& view);
    bool OnLogin(CLoginView& view);
    void LoadSettings();
    bool SaveSettings();

    CLoginForm& Form() { return m_Form; }
    // How the last Run ended (and, before that, how the last Login attempt went).
    const CLoginResult& Result() const { return m_Result; }
    const std::vector<ServerGroup>& Groups() const { return m_Groups; }
    int32_t SelectedGroup() const { return m_nGroup; }

private:
    bool LoadServerList(CLoginView& view);
    void FillResolutions();
    void ClearPassword();
    void Fail(ELoginOutcome outcome, const std::u16string& message, CLoginView& view);
    void ReplaceNetworkClient();
    const ServerGroup& Group() const { return m_Groups[size_t(m_nGroup)]; }

    LoginParams& m_Params;
    CLoginSetup m_Setup;
    std::vector<ServerGroup> m_Groups;
    int32_t m_nGroup = 0;
    std::optional<std::u16string> m_CommandAccount;
    std::optional<std::u16string> m_CommandPassword;
    CLoginForm m_Form;
    CLoginResult m_Result;
};
