#include "launcher/LaunchStart.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/QuitSignal.h"
#include "launcher/UpdateConfig.h"
#include "launcher/UpdateDlg.h"
#include "launcher/Updater.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Process.h"
#include "platform/Report.h"
#include "platform/SettingsStore.h"

const char* const LAUNCH_GAME_PROGRAM = "game.bin";
const char* const LAUNCH_INSTANCE_NAME = "vant_launch";
const char* const LAUNCH_GAME_SEMAPHORE = "vant_game";
const char* const LAUNCH_DISPLAY_VARIABLE = "ORVO_LAUNCH_DISPLAY";

namespace {

const char* const kVendorKey = "Software/HALM/RZK/Vender";
// From 128 on: the launcher waited for was ended by a signal (128 + its number).
constexpr int kSignalStatus = 128;

// What a launcher that took over ended with, as a row of the status table: a launcher ends
// with one of its own statuses or by a signal; anything else is a program that failed, so the
// update did not end in the game.
int StatusRow(int status) {
    const bool own = status >= LAUNCH_DONE && status <= LAUNCH_REFUSED;
    return own || status > kSignalStatus ? status : LAUNCH_UPDATE_FAILED;
}

// A program copied whole and made runnable; `error` tells why it could not be.
bool CopyProgram(const std::string& from, const std::string& to, int& error) {
    std::string data;
    errno = 0;
    if (!ReadWholeFile(from, data)) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    return platform::ReplaceFile(to, data.data(), data.size(), platform::kProgramFilePermissions, &error);
}

}  // namespace

bool CPlatformSpawner::Spawn(const std::string& program, const std::vector<std::string>& arguments,
                             int& error) {
    return platform::StartProcess(program, arguments, &m_nLastPid, &error);
}

int CPlatformSpawner::WaitForLast() {
    if (m_nLastPid <= 0) return -1;
    bool passedOn = false;
    int status = -1;
    while (!platform::WaitForProcess(m_nLastPid, 100, &status)) {
        const int signal = CQuitSignal::GetRequest();
        if (signal != 0 && !passedOn) passedOn = platform::SignalProcess(m_nLastPid, signal);
    }
    m_nLastPid = -1;
    return status;
}

CLauncher::CLauncher(CLauncherEnv env) : m_Env(std::move(env)) {}

void CLauncher::message(const std::string& text) const {
    // The box is the launcher's own, so a quit signal closes it rather than cutting it off.
    CQuitSignal::CListening listening;
    if (m_Env.m_fnMessage) {
        m_Env.m_fnMessage(text);
    } else {
        platform::ShowMessageBox("", text);
    }
}

bool CLauncher::QuitRequested() {
    return CQuitSignal::GetRequest() != 0;
}

void CLauncher::failedStart(int error, bool restored) const {
    char text[64];
    std::snprintf(text, sizeof(text), "Failed on starting program(%d)", error);
    message(std::string(text) + "\n" + DescribeSystemError(error) +
            (restored ? "\nThe launcher from before the update is back." : ""));
}

int CLauncher::handOver() {
    if (!m_Env.m_bWaitForHandOver || m_Env.m_pSpawner == nullptr) return LAUNCH_DONE;
    CQuitSignal::CListening listening;  // a quit signal is passed on, and this one ends after
    const int status = m_Env.m_pSpawner->WaitForLast();
    return status < 0 ? LAUNCH_START_FAILED : status;
}

int CLauncher::gameStarted() {
    handOver();
    return LAUNCH_DONE;
}

bool CLauncher::DecideDisplay(const std::string& commandLine, const std::function<bool()>& hasDisplay) {
    const bool handedOn = !commandLine.empty() && (commandLine[0] == '!' || commandLine[0] == '#');
    const char* handed = std::getenv(LAUNCH_DISPLAY_VARIABLE);
    if (handedOn && handed != nullptr && (std::strcmp(handed, "0") == 0 || std::strcmp(handed, "1") == 0))
        return handed[0] == '1';
    const bool display = hasDisplay();
    ::setenv(LAUNCH_DISPLAY_VARIABLE, display ? "1" : "0", 1);
    return display;
}

std::string CLauncher::ParseServerSuffix(const std::string& args) {
    const size_t at = args.find("/S:");
    if (at == std::string::npos) return std::string();
    const size_t start = at + 3;
    const size_t blank = args.find(' ', start);
    return args.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
}

uint32_t CLauncher::ReadVendorCode(const std::string& suffix) const {
    std::string document, host;
    if (!ReadWholeFile(m_Env.m_strRoot + "/launch.conf", document)) return 0;
    if (!FindServerHost(document, suffix, host)) return 0;
    for (const CDistributorHost& entry : m_Env.m_vecDistributors) {
        if (!entry.m_strHost.empty() && entry.m_strHost == host) return entry.m_nCode;
    }
    return 0;
}

bool CLauncher::StoreVendorCode(uint32_t code) {
    if (m_Env.m_pMachineSettings == nullptr) return false;
    uint32_t stored = 0;
    if (m_Env.m_pMachineSettings->GetNumber(kVendorKey, stored) == platform::SettingStatus::Ok &&
        stored == code) {
        return true;
    }
    return m_Env.m_pMachineSettings->SetNumber(kVendorKey, code);
}

bool CLauncher::IsGameRunning() const {
    if (platform::NamedObject::Exists(LAUNCH_GAME_SEMAPHORE)) return true;
    // A running program cannot be opened for writing: that tells a game started without the
    // launcher's handshake.
    return platform::IsProgramFileRunning(m_Env.m_strRoot + "/" + LAUNCH_GAME_PROGRAM);
}

bool CLauncher::AcquireLauncherInstance(const std::string& args) {
    const bool marked = !args.empty() && (args[0] == '#' || args[0] == '!');
    for (int polls = 0; platform::NamedObject::Exists(LAUNCH_INSTANCE_NAME); ++polls) {
        if (!marked || polls >= m_Env.m_nInstancePolls) return true;
        // Said once, so that a launcher that seems to do nothing tells what it waits for; its
        // quit signals are taken by then (QuitSignal.h).
        if (polls == 0) platform::Printf("Waiting for the launcher that runs to end\n");
        platform::SleepMilliseconds(m_Env.m_nInstancePollMs);
    }
    m_Instance.Create(LAUNCH_INSTANCE_NAME);
    return false;
}

bool CLauncher::StartLauncherCopy(const std::string& args, int& error) {
    const std::string copy = m_Env.m_strExecutable + "_";
    // A copy its owner may not write is made writable first.
    const std::optional<platform::FilePermissions> permissions = platform::GetFilePermissions(copy);
    if (permissions && (*permissions & 0200) == 0)
        platform::SetFilePermissions(copy, platform::kProgramFilePermissions);
    if (!CopyProgram(m_Env.m_strExecutable, copy, error)) return false;
    if (m_Env.m_pSpawner == nullptr) {
        error = ENOSYS;
        return false;
    }
    return m_Env.m_pSpawner->Spawn(copy, {"!" + args}, error);
}

bool CLauncher::RestartMainLauncher(const std::string& args, int& error) {
    std::string program = m_Env.m_strExecutable;
    if (!program.empty()) program.pop_back();  // the copy's "_"
    if (m_Env.m_pSpawner == nullptr) {
        error = ENOSYS;
        return false;
    }
    return m_Env.m_pSpawner->Spawn(program, {"#" + args}, error);
}

bool CLauncher::StartGame(const std::string& args, int& error) {
    if (!m_GameSemaphore.Create(LAUNCH_GAME_SEMAPHORE, 0, 1)) {
        error = platform::NamedObject::Exists(LAUNCH_GAME_SEMAPHORE) ? EBUSY : EACCES;
        return false;
    }
    std::vector<std::string> arguments = {"/L:"};
    if (!args.empty()) arguments.push_back(args);
    const std::string program = m_Env.m_strRoot + "/" + LAUNCH_GAME_PROGRAM;
    ::unsetenv(LAUNCH_DISPLAY_VARIABLE);  // the launchers' own
    if (m_Env.m_pSpawner == nullptr) {
        error = ENOSYS;
        return false;
    }
    if (!m_Env.m_pSpawner->Spawn(program, arguments, error)) return false;
    // The game releases the semaphore once it has opened it; a game that does not answer in
    // time changes nothing but the wait.
    if (m_GameSemaphore.Wait(m_Env.m_nGameWaitMs)) m_GameSemaphore.Release();
    return true;
}

int CLauncher::RunUpdaterUi(const std::string& args, const std::string& suffix) {
    if (m_Env.m_fnUpdaterUi) {
        m_Env.m_fnUpdaterUi(args, suffix);
        return LAUNCH_DONE;
    }
    CUpdater updater(m_Env.m_strRoot);
    updater.SetLimits(m_Env.m_Limits);
    updater.SetVerbose(m_Env.m_bVerbose);
    updater.AddSizeOnlyPrefix("resource");
    updater.AddExceptionPrefix("resource/language");
    int result;
    bool selfUpdate;
    {
        // A quit signal from here on ends the update cleanly instead of the process at once.
        CQuitSignal::CListening listening;
        CUpdateDlg dialog(suffix, &updater, m_Env.m_pView, m_Env.m_pUserSettings);
        result = dialog.RunModal();
        selfUpdate = dialog.IsSelfUpdate();
        updater.Stop();
    }
    if (QuitRequested() || result != RESULT_OK) return LAUNCH_UPDATE_FAILED;
    int error = 0;
    if (selfUpdate) {
        // A launcher that waits lets the restarted one take the instance at once.
        if (m_Env.m_bWaitForHandOver) m_Instance.Close();
        // A new launcher that cannot be started, or ends before it has taken over (it removes
        // the program kept beside it once it runs), gives way to the one from before the update.
        if (!RestartMainLauncher(args, error)) {
            const bool restored = updater.RestoreProgram();
            failedStart(error, restored);
            return LAUNCH_START_FAILED;
        }
        const int status = handOver();
        // The new launcher takes over by removing the program kept beside it: while that is
        // still there, the new one ended (whatever its status) without having run as the
        // launcher, and the old one goes back in its place.
        if (m_Env.m_bWaitForHandOver && updater.RestoreProgram()) {
            message("The new launcher ended with status " + std::to_string(status) +
                    " before it took over.\nThe launcher from before the update is back.");
            return LAUNCH_START_FAILED;
        }
        return StatusRow(status);
    }
    DeleteDiscardedFiles(m_Env.m_strRoot);
    if (!StartGame(args, error)) {
        failedStart(error);
        return LAUNCH_START_FAILED;
    }
    return gameStarted();
}

int CLauncher::Main(const std::string& commandLine) {
    std::string args = commandLine;
    // Restarted after a self-update: the new program runs, the one it replaced can go.
    if (!args.empty() && args[0] == '#')
        platform::RemoveFile(m_Env.m_strExecutable + UPDATE_KEPT_PROGRAM_SUFFIX);
    const bool keys = m_Env.m_pKeys != nullptr;
    if (keys && m_Env.m_pKeys->IsKeyDown(LAUNCH_KEY_F7)) args += " /S:Internal";
    int error = 0;
    if (keys && m_Env.m_pKeys->IsKeyDown(LAUNCH_KEY_F8)) {
        if (StartGame(args, error)) return gameStarted();
        failedStart(error);
        return LAUNCH_START_FAILED;
    }
    if (IsGameRunning()) {
        message("Game is running");
        return LAUNCH_REFUSED;
    }
    if (AcquireLauncherInstance(args)) return LAUNCH_REFUSED;
    const std::string suffix = ParseServerSuffix(args);
    const uint32_t code = ReadVendorCode(suffix);
    if (code != 0) {
        if (!StoreVendorCode(code)) message("Failed on updating vender information");
        if (QuitRequested()) return LAUNCH_UPDATE_FAILED;
        if (code == 2 && args.empty()) {
            message("请从Dovrel大厅等录游戏");
            return LAUNCH_REFUSED;
        }
    }
    if (!args.empty() && args[0] == '!') return RunUpdaterUi(args.substr(1), suffix);
    // A launcher that waits for its copy lets it take the instance at once.
    if (m_Env.m_bWaitForHandOver) m_Instance.Close();
    if (!StartLauncherCopy(!args.empty() && args[0] == '#' ? args.substr(1) : args, error)) {
        failedStart(error);
        return LAUNCH_START_FAILED;
    }
    return handOver();
}
