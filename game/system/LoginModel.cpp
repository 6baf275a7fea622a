/*
 * Takes the player from the stored choices to a finished log-on. Run calls Init once, which merges
 * the server list, the command line and the settings into one form, and then passes that form to
 * the view for each command. A Login command goes to OnLogin, which reads the form, stores the
 * choices, calls the program's login callback and waits in CLoginWaitDialog. A refused or failed
 * log-on leaves its outcome in the result record, which Run clears before it handles most later
 * commands. The text functions serve both the form and the messages.
 */
#include "system/LoginModel.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "lockstep/FrameSync.h"
#include "net/SocketErrorTexts.h"
#include "platform/PixelWindow.h"
#include "platform/Report.h"
#include "platform/SettingsStore.h"
#include "platform/Terminal.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/LoginView.h"

namespace {

// This limit and the two after it count bytes of UTF-8, whereas kMaxFieldText counts UTF-16 units.
constexpr size_t kMaxStartPage = 63;
constexpr size_t kMaxServerToken = 59;
constexpr size_t kMaxOptionValue = 255;
constexpr size_t kMaxFieldText = 255;
constexpr size_t kMaxGroups = 2;
// Limits only the names put in the form: OnLogin checks the index against the whole group, so a
// view may still select a later server, such as index 5.
constexpr size_t kShownServers = 4;
constexpr const char* kSettingsKey = "SOFTWARE/Halm/Morvane/";

struct OwnText {
    int id;
    const char* text;
};

// The dialog's own texts, for ids the application's tables do not hold.
const OwnText kOwnTexts[] = {
    {5, " 800 x 600"},
    {6, "1024 x 768"},
    {7, "1280 x 960"},
    {8, "1600 x 1200"},
    {201, "Your ID or Password is wrong."},
    {202, "This account is being used."},
    {203, "Server is full, please try it later."},
    {204, "Unknown error happen, please try it later."},
    {205, "Server is being maintained, please try it later."},
    {206, "Database is being maintained, please try it later."},
    {207, "Your account is being banned."},
    {208, "LOGIN_ERROR_VERSIONMISS"},
    {209, "Please Input your ID."},
    {210, "Please Input your password."},
    {211, "wait for %d"},
    {212, "Error : connect error"},
    {213, "login error"},
    {215, "logging. . ."},
    {216, "Vant %d.%d.%d.%d%s"},
    {230, "You are disconnected from server."},
    {231, "You are disconnected from server by msg error"},
    {232, "Waitting. . ."},
    {233, "Cancel"},
    // A server that stopped answering, and one that took the connection and never answered.
    {234, "You are disconnected from server: it stopped answering."},
    {235, "Error : the server does not answer"},
    {240, "IDS_LOGIN_ERROR_FAILED"},
    {241, "IDS_LOGIN_ERROR_WRONG_PASSWORD"},
    {242, "IDS_LOGIN_ERROR_NOT_ACTIVATED"},
};

struct CodeText {
    int32_t code;
    int id;
};

// Code 11 has no text of its own in the table; it is told as the general log-on failure.
const CodeText kResultTexts[] = {{-5, 234}, {-4, 231}, {-3, 230}, {-1, 212}, {1, 204},
                                 {2, 240},  {3, 241},  {4, 242},  {5, 202},  {6, 203},
                                 {7, 205},  {8, 206},  {9, 207},  {10, 208}, {11, 240}};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Unlike IsBlank this also takes U+3000, the ideographic space, so an account made only of
// full-width blanks trims to nothing and OnLogin asks for an ID.
bool IsBlank16(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v' || c == 0x3000;
}

std::u16string Trim(const std::u16string& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsBlank16(text[first])) ++first;
    while (last > first && IsBlank16(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// The tokens of a text, separated by blanks and line ends.
std::vector<std::string_view> Tokens(std::string_view text) {
    // The tokens are views into text, so the text must outlive them.
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        // Blanks at the end of the text leave start at its size; this check keeps them from adding
        // an empty token.
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// A port as written: decimal digits only, 0 to 65535 (0 ends a group).
bool ParsePort(std::string_view token, int32_t& port) {
    // At most five digits keep value below 100000, so it cannot overflow before the range check:
    // "65536" is refused there, and "080" reads as 80.
    if (token.empty() || token.size() > 5) return false;
    int32_t value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535) return false;
    port = value;
    return true;
}

std::string Key(const char* name) {
    return std::string(kSettingsKey) + name;
}

// The register and forgot-password pages open in the user's browser; a failure is not told.
void OpenLoginAddress(const std::string& address) {
    if (!address.empty()) platform::PixelWindow::OpenAddress(address);
}

}  // namespace

// ---- The server list ----

ELoginListError ParseServerList(std::string_view text, std::vector<ServerGroup>& groups) {
    // A group is a start page followed by triples of name, address and port, closed by a triple
    // whose port is 0 or by the end of the text. "page A host 5000 x x 0" gives one group with the
    // single server A. An error leaves the groups parsed so far in the vector, so callers must go
    // by the returned value.
    groups.clear();
    const std::vector<std::string_view> tokens = Tokens(text);
    size_t at = 0;
    while (at < tokens.size()) {
        ServerGroup group;
        if (tokens[at].size() > kMaxStartPage) return ELoginListError::NoStartPage;
        group.m_strStartPage = platform::Utf8ToUtf16(tokens[at++]);
        while (at < tokens.size()) {
            // One or two leftover tokens are an unfinished server line and refuse the whole list.
            if (tokens.size() - at < 3) return ELoginListError::BadServerLine;
            const std::string_view name = tokens[at], address = tokens[at + 1];
            int32_t port = 0;
            if (!ParsePort(tokens[at + 2], port)) return ELoginListError::BadServerLine;
            at += 3;
            // The closing triple has been stepped over already, so the next token is the next
            // group's start page. Its name and address are dropped before the length check.
            if (port == 0) break;
            if (name.size() > kMaxServerToken || address.size() > kMaxServerToken)
                return ELoginListError::BadServerLine;
            ServerEntry entry;
            entry.m_strName = platform::Utf8ToUtf16(name);
            entry.m_strAddress = std::string(address);
            entry.m_nPort = port;
            group.m_Servers.push_back(std::move(entry));
        }
        if (group.m_Servers.empty()) return ELoginListError::EmptyGroup;
        // Tested only after the group has been parsed, so a third group must still be well formed:
        // a bad line in it fails the list, while whatever follows it is not looked at.
        if (groups.size() == kMaxGroups) {
            platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                              "server.cfg: only two server groups are used; the rest is ignored\n");
            break;
        }
        groups.push_back(std::move(group));
    }
    // A list without any group offers nothing to log on to.
    if (groups.empty()) return ELoginListError::NoStartPage;
    return ELoginListError::None;
}

// EmptyGroup falls to the default and gets no text; LoadServerList then shows nothing but records
// a wording of its own in the result.
const char* ServerListMessage(ELoginListError error) {
    switch (error) {
        case ELoginListError::CannotOpen:
            return "Can't open config file";
        case ELoginListError::NoStartPage:
            return "Can't get navigate url";
        case ELoginListError::BadServerLine:
            return "Load server configuration failed\n";
        default:
            return "";
    }
}

// ---- The command line ----

bool ParseLoginCommandLine(std::string_view line, CLoginCommandLine& result) {
    // Whatever stands outside an option is skipped up to the next slash, so "game /N:bob" yields
    // the account bob. A failure stops the parse but keeps what was already taken, which is why
    // callers look at m_bFailed as well.
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '/') {
            ++i;
            continue;
        }
        // An option needs a slash, a letter and a colon. A plain path such as "/usr/bin" outside
        // an option's value therefore fails the whole line.
        if (line.size() - i < 3 || line[i + 2] != ':') {
            result.m_bFailed = true;
            break;
        }
        const char letter = line[i + 1];
        if (letter == 'L') {
            // This option takes no value: only its three characters are skipped, so "/L:/N:bob"
            // goes on with /N.
            i += 3;
            continue;
        }
        if (letter != 'N' && letter != 'V' && letter != 'S') {
            result.m_bFailed = true;
            break;
        }
        const size_t start = i + 3;
        size_t end = start;
        while (end < line.size() && line[end] != ' ') ++end;
        // A value runs to the next space and may hold slashes itself; quotes have no special
        // meaning.
        const std::string_view value = line.substr(start, end - start);
        if (value.size() > kMaxOptionValue) {
            result.m_bFailed = true;
            break;
        }
        if (letter == 'N') {
            result.m_Account = platform::Utf8ToUtf16(value);
        } else if (letter == 'V') {
            // A password on the command line is visible to every user of the machine: it is
            // never taken from there.
            result.m_bPasswordOption = true;
        } else {
            // Each /S sets the flag anew, so the last one on the line decides.
            result.m_bInternalGroup = value == "Internal";
        }
        i = end;
    }
    return !result.m_bFailed && result.m_Account.has_value();
}

// ---- Texts ----

std::u16string LoginText(int id) {
    // The application's own text wins, then the table above, then the socket error texts. There
    // may be no application yet, so the table has to be able to stand alone. An id found nowhere
    // gives an empty text, which callers treat as nothing to show.
    if (CGameApp* app = GameApp()) {
        std::u16string text = app->GetText(id);
        if (!text.empty()) return text;
    }
    for (const OwnText& own : kOwnTexts)
        if (own.id == id) return platform::Utf8ToUtf16(own.text);
    if (const char* text = ONC::SocketErrorPlayerTextOf(id)) return platform::Utf8ToUtf16(text);
    return std::u16string();
}

std::u16string FillLoginText(const std::u16string& text, const std::vector<int64_t>& numbers,
                             const std::u16string& tail) {
    std::u16string out;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A percent sign at the very end is copied as it is, which keeps the look at the next
        // character in range.
        if (text[i] != u'%' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char16_t kind = text[i + 1];
        if (kind == u'%') {
            out.push_back(u'%');
            ++i;
        } else if (kind == u'd' && next < numbers.size()) {
            out += platform::Utf8ToUtf16(std::to_string(numbers[next++]));
            ++i;
        } else if (kind == u's') {
            out += tail;
            ++i;
        } else {
            // Only the percent sign is copied here; the unknown letter after it follows in the
            // next round.
            out.push_back(text[i]);
        }
    }
    return out;
}

std::u16string SocketErrorMessage(int32_t code) {
    const int id = ONC::SocketErrorTextId(code);
    // Only the catch-all text takes the code as a number; the text of a known error is shown as it
    // stands.
    if (id != ONC::kSocketErrorOtherTextId) return LoginText(id);
    return FillLoginText(LoginText(id), {code});
}

// Code 5 leads to text 202, "This account is being used." unless the application has its own. A
// code without an entry, such as 0, gives an empty text.
std::u16string LoginResultMessage(int32_t code) {
    for (const CodeText& entry : kResultTexts)
        if (entry.code == code) return LoginText(entry.id);
    return std::u16string();
}

// ---- The dialog ----

CLoginDialog::CLoginDialog(LoginParams& params, CLoginSetup setup)
    : m_Params(params), m_Setup(std::move(setup)) {
    // The out fields start at 0 and change only in OnLogin, so a dialog closed without a Login
    // attempt hands back 0 for both.
    m_Params.m_Windowed = 0;
    m_Params.m_Resolution = 0;
}

CLoginDialog::~CLoginDialog() {
    // The form, the command-line login and the setup each hold a separate copy of the password, so
    // each has to be wiped.
    platform::EraseSecret(m_Form.m_strPassword);
    if (m_CommandPassword) platform::EraseSecret(*m_CommandPassword);
    if (m_Setup.m_Password) platform::EraseSecret(*m_Setup.m_Password);
}

bool CLoginDialog::LoadServerList(CLoginView& view) {
    std::ifstream in(m_Setup.m_strFolder + "/server.cfg", std::ios::binary);
    ELoginListError error = ELoginListError::CannotOpen;
    if (in) {
        // A list is a few lines; a file far larger than any list is not one.
        std::string text;
        // The buffer caps the read at 1 MiB. A shorter file puts the stream in a failed state,
        // which does not matter here: gcount still tells how much arrived.
        text.resize(1 << 20);
        in.read(&text[0], std::streamsize(text.size()));
        text.resize(size_t(in.gcount()));
        error = ParseServerList(text, m_Groups);
    }
    if (error == ELoginListError::None) return true;
    const std::string message = ServerListMessage(error);
    m_Result.m_eOutcome = ELoginOutcome::NoServerList;
    m_Result.m_strMessage =
        platform::Utf8ToUtf16(message.empty() ? "server.cfg holds a group without servers" : message);
    if (!message.empty()) view.ShowMessage(platform::Utf8ToUtf16(message));
    return false;
}

void CLoginDialog::FillResolutions() {
    const int limits[4][2] = {{0, 0}, {1024, 768}, {1280, 960}, {1600, 1200}};
    const bool anyScreen = m_Setup.m_nScreenWidth <= 0 || m_Setup.m_nScreenHeight <= 0;
    m_Form.m_Resolutions.clear();
    for (int i = 0; i < 4; ++i) {
        // Entry 0 is offered on any screen; a 1366 x 768 screen gets entries 0 and 1. The limits
        // grow in both directions, so what is left out is always the end of the list, and a
        // position in it stays equal to the resolution number handed to the caller. A new limit
        // must keep that order.
        if (i > 0 && !anyScreen &&
            (m_Setup.m_nScreenWidth < limits[i][0] || m_Setup.m_nScreenHeight < limits[i][1]))
            continue;
        m_Form.m_Resolutions.push_back(LoginText(5 + i));
    }
    const int32_t n = int32_t(m_Form.m_Resolutions.size());
    // Preselects the lower middle entry: 4 or 3 entries give index 1, 2 or 1 give index 0.
    m_Form.m_nResolution = (n + 1) / 2 - 1;
}

bool CLoginDialog::Init(CLoginView& view) {
    if (!LoadServerList(view)) return false;
    CLoginCommandLine command;
    // The command line supplies the account and the setup the password; one without the other
    // leaves the fields open for the player.
    const bool both = ParseLoginCommandLine(m_Params.m_CommandLine ? m_Params.m_CommandLine : "", command) &&
                      m_Setup.m_Password.has_value();
    if (command.m_bPasswordOption)
        platform::Report(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                         "login: the password of the command line is ignored; give it through "
                         "ORVO_LOGIN_PASSWORD, ORVO_LOGIN_PASSWORD_FD or ORVO_LOGIN_PASSWORD_FILE\n");
    // Without a second group the option has no effect. The choice has to stand before Group() is
    // first used below.
    if (command.m_bInternalGroup && m_Groups.size() == 2) m_nGroup = 1;
    const int32_t edition = GameApp() ? GameApp()->m_Edition : 0;
    if (edition == 3) m_Form.m_nPasswordLimit = 10;
    m_Form.m_strForgotPage = platform::Utf16ToUtf8(LoginText(40));
    m_Form.m_strRegisterPage = platform::Utf16ToUtf8(LoginText(41));
    m_Form.m_bWideFields = edition == 4;
    FillResolutions();
    m_Form.m_ServerNames.clear();
    for (size_t i = 0; i < Group().m_Servers.size() && i < kShownServers; ++i)
        m_Form.m_ServerNames.push_back(Group().m_Servers[i].m_strName);
    m_Form.m_nServer = 0;
    // The server names and resolutions must be in the form by now, because the stored indexes are
    // checked against the sizes of those lists and replace the defaults set above.
    LoadSettings();
    m_Form.m_strStartPage = Group().m_strStartPage;
    m_Form.m_strTitle = FillLoginText(LoginText(216), {m_Setup.m_Version[0], m_Setup.m_Version[1],
                                                       m_Setup.m_Version[2], m_Setup.m_Version[3]});
    // Done after LoadSettings, so this account replaces the stored one. The fields are then
    // locked, and OnLogin takes the two member copies instead of the form's text.
    if (both) {
        m_CommandAccount = command.m_Account;
        m_CommandPassword = m_Setup.m_Password;
        m_Form.m_strAccount = *m_CommandAccount;
        m_Form.m_strPassword = *m_CommandPassword;
        m_Form.m_bAccountEnabled = m_Form.m_bPasswordEnabled = false;
        m_Form.m_bLinksShown = false;
        m_Form.m_bFocusOnResolution = true;
    }
    // Applied last, so a stored windowed or movie choice cannot stay on in an edition that hides
    // its control.
    if (edition == 3) {
        m_Form.m_bWindowed = false;
        m_Form.m_bWindowedShown = false;
    } else if (edition == 4) {
        m_Form.m_bMovie = false;
        m_Form.m_bMovieShown = false;
    }
    return true;
}

void CLoginDialog::LoadSettings() {
    if (m_Setup.m_strSettingsPath.empty()) return;
    platform::SettingsStore store(m_Setup.m_strSettingsPath);
    uint32_t number = 0;
    std::string text;
    // The key exists when any of its values does.
    bool present = false;
    // Any status but Missing counts, whatever else is wrong with the value.
    for (const char* name : {"ID", "Server", "Window", "WindowSize", "CG"}) {
        const platform::SettingStatus status = store.GetText(Key(name), text);
        if (status != platform::SettingStatus::Missing) present = true;
    }
    if (!present) return;
    // Only a readable 0 keeps this from turning the movie on; a missing or unreadable value counts
    // as wanting it.
    if (!(store.GetNumber(Key("CG"), number) == platform::SettingStatus::Ok && number == 0))
        m_Form.m_bMovie = true;
    std::string id;
    if (store.GetText(Key("ID"), id) != platform::SettingStatus::Ok) return;
    if (!id.empty()) m_Form.m_bRemember = true;
    uint32_t server = 0, window = 0, size = 0;
    // Account, server, window mode and resolution are applied only once all four values have been
    // read, so a partly written store never mixes stored and default choices among them.
    if (store.GetNumber(Key("Server"), server) != platform::SettingStatus::Ok) return;
    if (store.GetNumber(Key("Window"), window) != platform::SettingStatus::Ok) return;
    if (store.GetNumber(Key("WindowSize"), size) != platform::SettingStatus::Ok) return;
    m_Form.m_strAccount = platform::Utf8ToUtf16(id);
    const int32_t index = int32_t(server);
    // With four names in the form a stored 7 falls back to server 0. A number too large for
    // int32_t turns negative in the cast and falls back as well.
    m_Form.m_nServer = index >= 0 && size_t(index) < m_Form.m_ServerNames.size() ? index : 0;
    if (window != 0) m_Form.m_bWindowed = true;
    const int32_t resolution = int32_t(size);
    // SaveSettings stores "none selected" as 0xFFFFFFFF, which comes back here as -1 and stays -1.
    m_Form.m_nResolution =
        resolution >= 0 && size_t(resolution) < m_Form.m_Resolutions.size() ? resolution : -1;
    m_Form.m_bRemember = true;
}

bool CLoginDialog::SaveSettings() {
    if (m_Setup.m_strSettingsPath.empty()) return false;
    platform::SettingsStore store(m_Setup.m_strSettingsPath);
    const bool remember = m_Form.m_bRemember;
    // Without "remember" an empty ID and server 0 are stored, which replaces an earlier account;
    // window mode, resolution and movie are stored either way.
    const std::string name = remember ? platform::Utf16ToUtf8(m_Form.m_strAccount) : std::string();
    const uint32_t server = remember ? uint32_t(m_Form.m_nServer) : 0;
    // A value the store holds already is not written again: every write replaces the file and
    // waits for the disk, which on a busy machine cost the start-up more than the log-on itself,
    // and a player who logs on as last time changes nothing.
    const auto setText = [&store](const std::string& key, const std::string& value) {
        std::string held;
        return (store.GetText(key, held) == platform::SettingStatus::Ok && held == value) ||
               store.SetText(key, value);
    };
    const auto setNumber = [&store](const std::string& key, uint32_t value) {
        uint32_t held = 0;
        return (store.GetNumber(key, held) == platform::SettingStatus::Ok && held == value) ||
               store.SetNumber(key, value);
    };
    if (!setText(Key("ID"), name)) return false;
    // The window mode comes from m_Params and not from the form, so OnLogin has to set it before
    // saving. The chain stops at the first value that cannot be written.
    const bool written = setNumber(Key("Server"), server) && setNumber(Key("Window"), m_Params.m_Windowed) &&
                         setNumber(Key("WindowSize"), uint32_t(m_Form.m_nResolution)) &&
                         setNumber(Key("CG"), m_Form.m_bMovie ? 1u : 0u);
    // The application learns the movie choice even when one of the four numbers above could not be
    // stored.
    if (CGameApp* app = GameApp()) app->m_bOpeningMovie = m_Form.m_bMovie;
    return written;
}

// The outcome and text are recorded for the caller even when there is no text to show.
void CLoginDialog::Fail(ELoginOutcome outcome, const std::u16string& message, CLoginView& view) {
    m_Result.m_eOutcome = outcome;
    m_Result.m_strMessage = message;
    if (!message.empty()) view.ShowMessage(message);
}

void CLoginDialog::ClearPassword() {
    // A password that came with the command line's account is kept: its field is locked, so the
    // player could not type it again.
    if (!m_CommandPassword) platform::EraseSecret(m_Form.m_strPassword);
}

void CLoginDialog::ReplaceNetworkClient() {
    // The old client is dropped before the frame sync is reset and the new client is made. With no
    // client there is nothing to drop or reset, but one is still made.
    if (GAMECLIENT != nullptr) {
        OrvoGameContext().Drop<CGameClient>();
        if (FRAMESYNC != nullptr) FRAMESYNC->Init(nullptr);
    }
    OrvoGameContext().Make<CGameClient>();
}

bool CLoginDialog::OnLogin(CLoginView& view) {
    // Typed text is cut to 255 units before it is trimmed, so leading blanks count towards the
    // limit; the command-line copies are not cut here.
    std::u16string account =
        Trim(m_CommandAccount ? *m_CommandAccount : m_Form.m_strAccount.substr(0, kMaxFieldText));
    std::u16string password =
        Trim(m_CommandPassword ? *m_CommandPassword : m_Form.m_strPassword.substr(0, kMaxFieldText));
    if (account.empty()) {
        view.ShowMessage(LoginText(209));
        return false;
    }
    if (password.empty()) {
        view.ShowMessage(LoginText(210));
        return false;
    }
    const ServerGroup& group = Group();
    // A negative or too large index means server 0, which exists because the list parser refuses a
    // group without servers.
    const size_t index = m_Form.m_nServer > 0 && size_t(m_Form.m_nServer) < group.m_Servers.size()
                             ? size_t(m_Form.m_nServer)
                             : 0;
    const ServerEntry& server = group.m_Servers[index];
    m_Params.m_Windowed = m_Form.m_bWindowed ? 1 : 0;
    m_Params.m_Resolution = m_Form.m_nResolution;
    // Saved before the log-on starts, so the choices are kept even when the server refuses it. The
    // result is ignored: a store that cannot be written does not stop the log-on.
    SaveSettings();
    // A missing callback counts as 1 and so ends as a general failure below.
    const int32_t result =
        m_Params.m_pfnLogin == nullptr
            ? 1
            : m_Params.m_pfnLogin(account.c_str(), password.c_str(), u"", server.m_strAddress.c_str(),
                                  server.m_nPort, m_Params.m_UserData);
    // The callback must have copied the password by the time it returns, because the buffer it was
    // given is wiped here.
    platform::EraseSecret(password);
    if (result == -1) {
        ClearPassword();
        Fail(ELoginOutcome::Refused, LoginText(201), view);
        return false;
    }
    // Unlike a wrong password, this failure leaves the typed password in the form, so the player
    // can press Login again.
    if (result != 0) {
        Fail(ELoginOutcome::NoConnection, LoginText(213), view);
        return false;
    }
    int32_t socketError = 0;
    // A socket error may have been posted while no wait was open. Taking it also forgets it, so
    // the next Login, with a new client, does not fail on the same error again.
    if (CLoginWaitDialog::TakeSocketError(socketError)) {
        Fail(ELoginOutcome::NoConnection, SocketErrorMessage(socketError), view);
        ReplaceNetworkClient();
        ClearPassword();
        return false;
    }
    CLoginWaitDialog wait(m_Params, view, m_Setup.m_nWaitTimeoutMs);
    if (wait.Run()) return true;
    // The wait showed its own message already.
    m_Result.m_eOutcome = wait.EndOutcome();
    m_Result.m_strMessage = wait.EndMessage();
    ClearPassword();
    return false;
}

bool CLoginDialog::Run(CLoginView& view) {
    m_Result = CLoginResult();
    if (!Init(view)) return false;
    for (;;) {
        const ELoginCommand command = view.NextCommand(m_Form);
        // A failed Login counts only while nothing follows it but the view's own end.
        if (command != ELoginCommand::Close || !view.EndsWithAFailedLogin()) m_Result = CLoginResult();
        switch (command) {
            case ELoginCommand::Login:
                // After a failure the loop returns to the view with the same form, and the number
                // of attempts is not limited here.
                if (OnLogin(view)) {
                    m_Result = CLoginResult{ELoginOutcome::LoggedOn, {}};
                    return true;
                }
                break;
            case ELoginCommand::Close:
                return false;
            case ELoginCommand::ForgotPassword:
                OpenLoginAddress(m_Form.m_strForgotPage);
                break;
            case ELoginCommand::Register:
                OpenLoginAddress(m_Form.m_strRegisterPage);
                break;
        }
    }
}
