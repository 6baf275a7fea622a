// `launch`: patches the installation from the update servers and starts the game.

#include <cstdlib>
#include <memory>
#include <string>

#include "launcher/LaunchStart.h"
#include "launcher/MessageWindow.h"
#include "launcher/QuitSignal.h"
#include "launcher/UpdateDlg.h"
#include "launcher/UpdateWindow.h"
#include "platform/Path.h"
#include "platform/PixelWindow.h"
#include "platform/ProgramInfo.h"
#include "platform/Report.h"
#include "platform/SettingsStore.h"
#include "platform/VideoDriver.h"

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

// A number of the installation's settings, when it is there and allowed.
void ReadSetting(const platform::SettingsStore& machine, const std::string& name, int64_t scale,
                 bool zeroAllowed, int64_t& value) {
    uint32_t number = 0;
    if (machine.GetNumber("Software/HALM/RZK/" + name, number) == platform::SettingStatus::Ok &&
        (number > 0 || zeroAllowed)) {
        value = int64_t(number) * scale;
    }
}

}  // namespace

constexpr char kUsage[] =
    "usage: launch [arguments for the game]\n"
    "       launch --help | --version\n"
    "Brings the installation it lies in up to date from the update servers its launch.conf\n"
    "names, then starts the game (game.bin beside it) with the arguments. With a display it shows\n"
    "its window (F8 held: the game at once); without one it reports on standard error, waits for\n"
    "the game, and its exit status says how the update went (0 updated and the game started,\n"
    "1 the update failed or was ended, 2 a program could not be started, 3 nothing was started).\n";

int main(int argc, char** argv) {
    // The rest of the arguments are the game's: only the first one is looked at.
    if (argc >= 2 && platform::AnswerProgramInfo(2, argv, "launch", kUsage)) return 0;
    // Before anything can start the display's library, which would put its own handler in.
    CQuitSignal::Install(LAUNCH_UPDATE_FAILED);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    platform::SettingsStore machine(platform::SettingsStore::DefaultPath("machine"));
    platform::SettingsStore user(platform::SettingsStore::DefaultPath("user"));
    CDisplayKeys keys;
    CPlatformSpawner spawner;
    // With a display the dialog is a window; without one it reports what it would show. A
    // display that is named but cannot be used is said, once, by the launcher that asks.
    const bool display = CLauncher::DecideDisplay(commandLine, [] {
        std::string why;
        if (platform::HasDisplay(&why)) return true;
        if (!platform::NamedDisplay().empty())
            platform::ShowMessageBox("", "No window (" + why + "): the update goes on without one.");
        return false;
    });
    std::unique_ptr<CUpdateDlgView> view;
    if (display) {
        view = std::make_unique<CUpdateWindowView>();
    } else {
        view = std::make_unique<CReportView>();
    }

    CLauncherEnv env;
    env.m_strRoot = platform::ExecutableFolder();
    env.m_strExecutable = platform::ExecutablePath();
    // Without a display no key can be held on it: nothing asks a display that is not there.
    env.m_pKeys = display ? &keys : nullptr;
    env.m_pSpawner = &spawner;
    env.m_pMachineSettings = &machine;
    env.m_pUserSettings = &user;
    env.m_pView = view.get();
    env.m_fnMessage = [display](const std::string& text) {
        if (!display || !CMessageWindow::Show("", text)) platform::ShowMessageBox("", text);
    };
    env.m_bWaitForHandOver = !display;
    // What ends a transfer that a server drags out: silence, too little speed over a window (0
    // bytes per second: no least speed) and the time of one object in all.
    ReadSetting(machine, "TransferWaitSeconds", 1000, false, env.m_Limits.m_nWaitMs);
    ReadSetting(machine, "TransferMinimumBytesPerSecond", 1, true, env.m_Limits.m_nMinimumBytesPerSecond);
    ReadSetting(machine, "TransferSpeedWindowSeconds", 1000, false, env.m_Limits.m_nSpeedWindowMs);
    ReadSetting(machine, "TransferTotalSeconds", 1000, false, env.m_Limits.m_nTotalMs);
    // The distributor table is part of the installation's settings: two hosts of code 1, then
    // two of code 2.
    for (int i = 0; i < 4; ++i) {
        std::string host;
        machine.GetText("Software/HALM/RZK/DistributorHost" + std::to_string(i + 1), host);
        env.m_vecDistributors.push_back({host, i < 2 ? 1u : 2u});
    }
    // ORVO_LAUNCH_VERBOSE=1 names every pack entry written or removed on the console.
    const char* verbose = std::getenv("ORVO_LAUNCH_VERBOSE");
    env.m_bVerbose = verbose != nullptr && *verbose != '\0' && std::string(verbose) != "0";
    CLauncher launcher(std::move(env));
    // An update a signal ended has ended cleanly by now, and says so in its status (the
    // status table of the README): the signal is not raised again.
    return launcher.Main(commandLine);
}
