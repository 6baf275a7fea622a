// The scripted view: the choices of a script, taken from the environment, applied once as a
// player would type them, then Login. Whatever the dialog says goes to the report path (the
// message boxes to standard error, the wait texts to the console); a second request for a
// command (the Login failed) closes the dialog, since a script has nothing else to try.

#include <cstdlib>
#include <string>

#include "platform/Clock.h"
#include "platform/Report.h"
#include "platform/Terminal.h"
#include "platform/TextCodec.h"
#include "system/LoginView.h"

namespace {

bool Flag(const char* name, bool& value) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == 0) return false;
    value = std::string(text) != "0";
    return true;
}

bool Number(const char* name, int32_t& value) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == 0) return false;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (*end != 0 || parsed < -1 || parsed > 1000) return false;
    value = int32_t(parsed);
    return true;
}

class CLoginScriptView final : public CLoginView {
public:
    explicit CLoginScriptView(const CLoginSetup& setup) : m_Password(setup.m_Password) {}
    ~CLoginScriptView() override {
        if (m_Password) platform::EraseSecret(*m_Password);
    }

    ELoginCommand NextCommand(CLoginForm& form) override {
        if (m_bDone) return ELoginCommand::Close;
        m_bDone = true;
        const char* action = std::getenv("ORVO_LOGIN_ACTION");
        if (action != nullptr && std::string(action) == "cancel") return ELoginCommand::Close;
        if (const char* account = std::getenv("ORVO_LOGIN_ACCOUNT"); account && form.m_bAccountEnabled)
            form.m_strAccount = platform::Utf8ToUtf16(account);
        if (m_Password && form.m_bPasswordEnabled) {
            form.m_strPassword = *m_Password;
            if (form.m_nPasswordLimit > 0 && form.m_strPassword.size() > form.m_nPasswordLimit)
                form.m_strPassword.resize(form.m_nPasswordLimit);
        }
        int32_t server = 0;
        if (Number("ORVO_LOGIN_SERVER", server)) {
            if (server >= 0 && size_t(server) < form.m_ServerNames.size()) {
                form.m_nServer = server;
            } else {
                platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                                  "login: there is no server %d; the first is used\n", int(server));
                form.m_nServer = 0;
            }
        }
        // Unless told otherwise a script plays in a window of the frame's own size (the first
        // entry, 800 x 600), which shows the frame as it is drawn, without scaling it.
        int32_t resolution = 0;
        Number("ORVO_LOGIN_RESOLUTION", resolution);
        form.m_nResolution =
            resolution >= 0 && size_t(resolution) < form.m_Resolutions.size() ? resolution : -1;
        bool flag = false;
        if (form.m_bWindowedShown && Flag("ORVO_LOGIN_WINDOWED", flag)) form.m_bWindowed = flag;
        if (Flag("ORVO_LOGIN_REMEMBER", flag)) form.m_bRemember = flag;
        if (form.m_bMovieShown && Flag("ORVO_LOGIN_MOVIE", flag)) form.m_bMovie = flag;
        return ELoginCommand::Login;
    }

    void ShowMessage(const std::u16string& text) override { platform::ShowMessageBox(u"", text); }

    void WaitOpened(const std::u16string&, const std::u16string& text, const std::u16string&) override {
        platform::Printf("login: %s\n", platform::Utf16ToUtf8(text).c_str());
    }
    void WaitTextChanged(const std::u16string& text) override {
        platform::Printf("login: %s\n", platform::Utf16ToUtf8(text).c_str());
    }
    bool WaitForCancel(int milliseconds) override {
        platform::SleepMilliseconds(milliseconds);
        return false;
    }
    void WaitClosed() override {}
    bool EndsWithAFailedLogin() const override { return true; }

private:
    std::optional<std::u16string> m_Password;
    bool m_bDone = false;
};

}  // namespace

std::unique_ptr<CLoginView> MakeLoginScriptView(const CLoginSetup& setup) {
    return std::make_unique<CLoginScriptView>(setup);
}
