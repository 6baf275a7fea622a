// The terminal view: the dialog as prompts on the terminal. Each Login asks for what the
// player may change (a blank answer keeps what is shown), the password without echo; the end
// of the input closes the dialog. While the server answers, a line typed (Enter) cancels.

#include <cstdio>
#include <string>

#include "platform/Clock.h"
#include "platform/ConsoleInput.h"
#include "platform/Report.h"
#include "platform/Terminal.h"
#include "platform/TextCodec.h"
#include "system/LoginView.h"

namespace {

// Runs the login dialog over standard error and standard input. NextCommand walks through the
// form's enabled controls in a fixed order and writes each answer straight into the form, so a
// Close partway through leaves the earlier answers in place. Ask is the shared step under the
// visible prompts, and its false travels up through AskFlag and NextCommand to become Close.
// During the wait, input is read through m_Input instead, where WaitForCancel treats any whole
// line as a cancel.
std::string Narrow(const std::u16string& text) {
    return platform::Utf16ToUtf8(text);
}

class CLoginTerminalView final : public CLoginView {
public:
    ELoginCommand NextCommand(CLoginForm& form) override {
        // The title and start page are printed once per view; a further call goes straight to the
        // server list and the prompts.
        if (!m_bShown) {
            m_bShown = true;
            std::fprintf(stderr, "%s\n", Narrow(form.m_strTitle).c_str());
            if (!form.m_strStartPage.empty())
                std::fprintf(stderr, "Start page: %s\n", Narrow(form.m_strStartPage).c_str());
        }
        for (size_t i = 0; i < form.m_ServerNames.size(); ++i)
            std::fprintf(stderr, "  %zu) %s\n", i + 1, Narrow(form.m_ServerNames[i]).c_str());
        std::string line;
        if (form.m_bAccountEnabled) {
            if (!Ask("Account", Narrow(form.m_strAccount), line)) return ELoginCommand::Close;
            if (!line.empty()) form.m_strAccount = platform::Utf8ToUtf16(line);
        } else {
            std::fprintf(stderr, "Account: %s\n", Narrow(form.m_strAccount).c_str());
        }
        // Unlike the account, a blank answer here does not keep the earlier password: the form's
        // password becomes empty.
        if (form.m_bPasswordEnabled) {
            std::string secret;
            if (!platform::ReadHiddenLine("Password: ", secret)) return ELoginCommand::Close;
            // The old password is wiped before the assignment replaces it, and the typed copy as
            // soon as it has been converted.
            platform::EraseSecret(form.m_strPassword);
            form.m_strPassword = platform::Utf8ToUtf16(secret);
            platform::EraseSecret(secret);
            // The limit applies to the converted text, so it counts UTF-16 units, not the bytes
            // typed; 0 means no limit.
            if (form.m_nPasswordLimit > 0 && form.m_strPassword.size() > form.m_nPasswordLimit)
                form.m_strPassword.resize(form.m_nPasswordLimit);
        }
        if (form.m_ServerNames.size() > 1) {
            if (!Ask("Server", std::to_string(form.m_nServer + 1), line)) return ELoginCommand::Close;
            // Choices are shown from 1 and stored from 0: "2" selects index 1. A blank or
            // non-numeric answer gives 0, which fails the range test and keeps the current server.
            const int chosen = std::atoi(line.c_str());
            if (chosen >= 1 && size_t(chosen) <= form.m_ServerNames.size()) form.m_nServer = chosen - 1;
        }
        for (size_t i = 0; i < form.m_Resolutions.size(); ++i)
            std::fprintf(stderr, "  %zu) %s\n", i + 1, Narrow(form.m_Resolutions[i]).c_str());
        // With nothing selected the index is -1, so the prompt shows 0; a blank answer then leaves
        // it at -1.
        if (!Ask("Resolution", std::to_string(form.m_nResolution + 1), line)) return ELoginCommand::Close;
        const int resolution = std::atoi(line.c_str());
        if (resolution >= 1 && size_t(resolution) <= form.m_Resolutions.size())
            form.m_nResolution = resolution - 1;
        if (form.m_bWindowedShown && !AskFlag("Windowed", form.m_bWindowed)) return ELoginCommand::Close;
        if (!AskFlag("Remember account", form.m_bRemember)) return ELoginCommand::Close;
        if (form.m_bMovieShown && !AskFlag("Opening movie", form.m_bMovie)) return ELoginCommand::Close;
        return ELoginCommand::Login;
    }

    // Told as a report, which also reaches the console's log: a refused password read at the
    // terminal is kept with the session's other lines.
    void ShowMessage(const std::u16string& text) override { platform::WriteDebugOutput(Narrow(text) + "\n"); }

    void WaitOpened(const std::u16string& caption, const std::u16string& text,
                    const std::u16string& button) override {
        std::fprintf(stderr, "%s %s (Enter: %s)\n", Narrow(caption).c_str(), Narrow(text).c_str(),
                     Narrow(button).c_str());
    }
    void WaitTextChanged(const std::u16string& text) override {
        std::fprintf(stderr, "%s\n", Narrow(text).c_str());
    }
    // Returns true once a line has been entered, or false when the time is up.
    bool WaitForCancel(int milliseconds) override {
        const uint64_t until = platform::NowMicroseconds() + uint64_t(milliseconds) * 1000u;
        std::string line;
        while (platform::NowMicroseconds() < until) {
            if (m_Input.TakeLine(&line)) return true;
            // After the end of input no line can come, so the time is slept through; returning at
            // once would make a caller that loops until its next tick spin.
            if (m_Input.HasEnded()) {
                platform::SleepMilliseconds(milliseconds);
                return false;
            }
            const uint64_t now = platform::NowMicroseconds();
            // The clock is read again so that the unsigned subtraction cannot wrap. Rounding up
            // turns a remainder of 400 microseconds into 1 ms; rounding down would give 0 and a
            // busy loop.
            if (now < until) platform::WaitForInput(0, int((until - now + 999u) / 1000u));
        }
        return false;
    }
    void WaitClosed() override {}

private:
    // One answer; false at the end of the input.
    bool Ask(const char* question, const std::string& shown, std::string& line) {
        std::fprintf(stderr, "%s [%s]: ", question, shown.c_str());
        std::fflush(stderr);
        const bool any = platform::ReadLine(0, line, 1024);
        return any;
    }

    // An answer other than y, Y, 1, n, N or 0, a blank one included, leaves the flag as it was.
    bool AskFlag(const char* question, bool& flag) {
        std::string line;
        if (!Ask(question, flag ? "y" : "n", line)) return false;
        if (line == "y" || line == "Y" || line == "1") flag = true;
        if (line == "n" || line == "N" || line == "0") flag = false;
        return true;
    }

    bool m_bShown = false;
    platform::StandardInputLines m_Input;
};

}  // namespace

std::unique_ptr<CLoginView> MakeLoginTerminalView() {
    return std::make_unique<CLoginTerminalView>();
}
