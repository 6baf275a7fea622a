// `launch`: patches the installation from the update servers and starts the game.

#include <memory>
#include <string>

#include "launcher/LaunchStart.h"
#include "launcher/UpdateDlg.h"
#include "launcher/UpdateWindow.h"
#include "platform/Path.h"
#include "platform/PixelWindow.h"
#include "platform/Report.h"
#include "platform/SettingsStore.h"

namespace {

// The keys held on the display as the program starts (none without a display).
class CDisplayKeys : public CKeyInput {
public:
    bool IsKeyDown(int key) const override { return platform::IsKeyHeld(key); }
};

// Without a window every question is reported and answered so that nothing waits for a user:
// failures give up, the full-client offer is declined.
class CReportView : public CUpdateDlgView {
public:
    int Ask(const std::string& caption, const std::string& text, int buttons) override {
        platform::ShowMessageBox(caption, text);
        return buttons == BUTTONS_OK ? ANSWER_OK : buttons == BUTTONS_YES_NO ? ANSWER_NO : ANSWER_CANCEL;
    }
    bool AskDownloadFromWeb() override { return false; }
    void OpenAddress(const std::string& address) override {
        platform::ShowMessageBox("", "The whole client can be downloaded from " + address,
                                 platform::MessageIcon::None, platform::ReportLevel::Print);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    platform::SettingsStore machine(platform::SettingsStore::DefaultPath("machine"));
    platform::SettingsStore user(platform::SettingsStore::DefaultPath("user"));
    CDisplayKeys keys;
    CPlatformSpawner spawner;
    // With a display the dialog is a window; without one it reports what it would show.
    const bool display = platform::HasDisplay();
    std::unique_ptr<CUpdateDlgView> view;
    if (display) {
        view = std::make_unique<CUpdateWindowView>();
    } else {
        view = std::make_unique<CReportView>();
    }

    CLauncherEnv env;
    env.m_strRoot = platform::ExecutableFolder();
    env.m_strExecutable = platform::ExecutablePath();
    env.m_pKeys = &keys;
    env.m_pSpawner = &spawner;
    env.m_pMachineSettings = &machine;
    env.m_pUserSettings = &user;
    env.m_pView = view.get();
    env.m_fnMessage = [display](const std::string& text) {
        if (!display || platform::PixelWindow().Ask("", text, {"OK"}, 0) < 0)
            platform::ShowMessageBox("", text);
    };
    uint32_t waitSeconds = 0;
    if (machine.GetNumber("Software/HALM/RZK/TransferWaitSeconds", waitSeconds) ==
            platform::SettingStatus::Ok &&
        waitSeconds > 0) {
        env.m_nWaitLimitMs = int64_t(waitSeconds) * 1000;
    }
    // The distributor table is part of the installation's settings: two hosts of code 1, then
    // two of code 2.
    for (int i = 0; i < 4; ++i) {
        std::string host;
        machine.GetText("Software/HALM/RZK/DistributorHost" + std::to_string(i + 1), host);
        env.m_vecDistributors.push_back({host, i < 2 ? 1u : 2u});
    }
    CLauncher launcher(std::move(env));
    return launcher.Main(commandLine);
}
