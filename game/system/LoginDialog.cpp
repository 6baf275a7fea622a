/*
 * Gathers the environment's choices and the settings path into one setup, picks a view and runs
 * the dialog model on it. The order counts: the password is taken before the view is chosen,
 * because having one can decide for the scripted view, and the view's screen size is copied before
 * the setup is moved into the model. The version numbers are state shared within the program, so
 * they must be set before the run to appear in the title.
 */
#include "system/LoginDialog.h"

#include <cstdlib>
#include <string>

#include "platform/Report.h"
#include "platform/SettingsStore.h"
#include "platform/Terminal.h"
#include "platform/TextCodec.h"
#include "system/LoginModel.h"
#include "system/LoginView.h"

namespace {

constexpr size_t kMaxPassword = 255;

int32_t g_Version[4] = {0, 0, 0, 0};

// A whole decimal number (an optional minus sign, then digits) from the environment.
bool EnvironmentNumber(const char* name, int64_t& value) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == 0) return false;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    // The whole text must be used up: "30000" passes, while "30s" stops at the s and leaves value
    // untouched.
    if (*end != 0) {
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                          "login: %s is not a number and is ignored\n", name);
        return false;
    }
    value = parsed;
    return true;
}

std::string EnvironmentText(const char* name) {
    const char* text = std::getenv(name);
    return text != nullptr ? text : "";
}

// The password handed outside the command line: the environment (then removed from it), a
// descriptor or a file. Nothing about it is ever reported but where it could not be read.
std::optional<std::u16string> TakePassword() {
    std::string secret;
    bool found = platform::TakeEnvironmentValue("ORVO_LOGIN_PASSWORD", secret);
    int64_t descriptor = -1;
    // The sources are tried in turn until one yields a password; a descriptor that fails still
    // lets the file be tried.
    if (!found && EnvironmentNumber("ORVO_LOGIN_PASSWORD_FD", descriptor)) {
        // The range is checked first, so the narrowing to int below cannot change the number.
        found = descriptor >= 0 && descriptor <= 65535 &&
                platform::ReadFirstLine(int(descriptor), secret, kMaxPassword);
        if (!found)
            platform::Report(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                             "login: no password could be read from ORVO_LOGIN_PASSWORD_FD\n");
    }
    const std::string file = EnvironmentText("ORVO_LOGIN_PASSWORD_FILE");
    if (!found && !file.empty()) {
        found = platform::ReadFirstLineOfFile(file, secret, kMaxPassword);
        if (!found)
            platform::Report(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                             "login: the file of ORVO_LOGIN_PASSWORD_FILE cannot be read\n");
    }
    if (!found) return std::nullopt;
    if (secret.size() > kMaxPassword) secret.resize(kMaxPassword);
    std::u16string wide = platform::Utf8ToUtf16(secret);
    // The UTF-8 copy is wiped once converted; the wide copy is the caller's to wipe.
    platform::EraseSecret(secret);
    return wide;
}

bool CommandLineGivesAccount(const char* line) {
    // Parses into a throwaway record, since only the presence of an account matters here; the
    // dialog's Init parses the same line again for its values.
    CLoginCommandLine command;
    ParseLoginCommandLine(line ? line : "", command);
    return !command.m_bFailed && command.m_Account.has_value();
}

std::unique_ptr<CLoginView> ChooseView(const LoginParams& params, const CLoginSetup& setup) {
    const std::string forced = EnvironmentText("ORVO_LOGIN_VIEW");
    if (forced == "script") return MakeLoginScriptView(setup);
    if (forced == "terminal") return MakeLoginTerminalView();
    if (forced == "window") return MakeLoginWindowView(true);
    if (!forced.empty())
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                          "login: unknown ORVO_LOGIN_VIEW \"%s\" is ignored\n", forced.c_str());
    // For the two variables being set is enough, even to an empty text, whereas a password selects
    // the script only together with an account on the command line.
    const bool scripted = std::getenv("ORVO_LOGIN_ACCOUNT") != nullptr ||
                          std::getenv("ORVO_LOGIN_ACTION") != nullptr ||
                          (setup.m_Password.has_value() && CommandLineGivesAccount(params.m_CommandLine));
    if (scripted) return MakeLoginScriptView(setup);
    // A display gets the window; the prompt is for a terminal that is this program's own.
    if (std::unique_ptr<CLoginView> window = MakeLoginWindowView()) return window;
    if (platform::OwnsTerminal(0)) return MakeLoginTerminalView();
    return nullptr;
}

}  // namespace

void SetLoginFileVersion(int32_t major, int32_t minor, int32_t build, int32_t revision) {
    g_Version[0] = major;
    g_Version[1] = minor;
    g_Version[2] = build;
    g_Version[3] = revision;
}

bool RunLoginDialog(LoginParams& params, CLoginResult* result) {
    CLoginSetup setup;
    setup.m_strSettingsPath = platform::SettingsStore::DefaultPath("machine");
    setup.m_Password = TakePassword();
    int64_t timeout = 0;
    // Zero, a negative number or more than an hour keeps the setup's own timeout.
    if (EnvironmentNumber("ORVO_LOGIN_TIMEOUT_MS", timeout) && timeout > 0 && timeout <= 3600000)
        setup.m_nWaitTimeoutMs = int32_t(timeout);
    for (int i = 0; i < 4; ++i) setup.m_Version[i] = g_Version[i];
    std::unique_ptr<CLoginView> view = ChooseView(params, setup);
    if (!view) {
        const char* text = "The login dialog cannot be shown: no script, terminal or display.";
        platform::ShowMessageBox("", text);
        if (result != nullptr) *result = CLoginResult{ELoginOutcome::NoView, platform::Utf8ToUtf16(text)};
        return false;
    }
    // A view that reports no width leaves the setup's size as it is; the model offers all
    // resolutions when that size is not positive.
    if (view->ScreenWidth() > 0) {
        setup.m_nScreenWidth = view->ScreenWidth();
        setup.m_nScreenHeight = view->ScreenHeight();
    }
    CLoginDialog dialog(params, std::move(setup));
    const bool loggedOn = dialog.Run(*view);
    if (result != nullptr) *result = dialog.Result();
    return loggedOn;
}
