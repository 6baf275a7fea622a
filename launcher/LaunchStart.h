#pragma once

// The launcher's start-up: one launcher at a time, never while the game runs, the distributor
// code, the updater run from a copy of the program (so that it can replace the program), the
// restart after a self-update, and the game start with its semaphore handshake.
//
// The launcher runs as up to three processes one after the other: the launcher, its copy (the
// program's path with "_" appended) started with "!" to run the updater, and after a
// self-update the launcher again, started with "#".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/Transport.h"
#include "platform/NamedObject.h"

namespace platform {
class SettingsStore;
}
class CUpdateDlgView;

// The game program's file name in the installation folder.
extern const char* const LAUNCH_GAME_PROGRAM;
extern const char* const LAUNCH_INSTANCE_NAME;   // "vant_launch"
extern const char* const LAUNCH_GAME_SEMAPHORE;  // "vant_game"
// The environment variable in which the launcher the user started hands its display decision
// ("1" a window, "0" none) to its copy and to the launcher restarted after a self-update.
extern const char* const LAUNCH_DISPLAY_VARIABLE;  // "ORVO_LAUNCH_DISPLAY"

// Key codes of the keys looked at during start-up.
enum { LAUNCH_KEY_F7 = 0x76, LAUNCH_KEY_F8 = 0x77 };

// The keyboard state at start, through whatever input the program has (tests set it).
class CKeyInput {
public:
    virtual ~CKeyInput() = default;
    virtual bool IsKeyDown(int key) const = 0;
};

// What `launch` ends with: its exit status.
enum ELaunchStatus {
    // The game was started (F8, or after the update). With a window, also the launcher that
    // handed the update to its copy, which goes on by itself.
    LAUNCH_DONE = 0,
    LAUNCH_UPDATE_FAILED = 1,  // the update failed, or was ended (Exit, a quit signal)
    LAUNCH_START_FAILED = 2,   // the copy, the restarted launcher or the game could not be started
    LAUNCH_REFUSED = 3,        // another launcher or the game runs, or the lobby must start it
};

// Starts programs. The arguments are handed over one by one, never through a shell, so no
// text from a command line or a server can change what is run.
class CProcessSpawner {
public:
    virtual ~CProcessSpawner() = default;
    // True when the process was started; `error` gets the errno value otherwise.
    virtual bool Spawn(const std::string& program, const std::vector<std::string>& arguments, int& error) = 0;
    // Waits for the process the last Spawn started to end: its exit status, 128 + the signal's
    // number for one a signal ended, -1 when there is none. A quit signal (QuitSignal.h) that
    // comes meanwhile is passed on to it, once; the caller listens for quit signals meanwhile.
    virtual int WaitForLast() { return -1; }
};

class CPlatformSpawner : public CProcessSpawner {
public:
    bool Spawn(const std::string& program, const std::vector<std::string>& arguments, int& error) override;
    int WaitForLast() override;
    int GetLastPid() const { return m_nLastPid; }

private:
    int m_nLastPid = -1;
};

struct CDistributorHost {
    std::string m_strHost;
    uint32_t m_nCode;
};

struct CLauncherEnv {
    std::string m_strRoot;        // the installation (working) folder
    std::string m_strExecutable;  // full path of the running program
    CKeyInput* m_pKeys = nullptr;
    CProcessSpawner* m_pSpawner = nullptr;
    platform::SettingsStore* m_pMachineSettings = nullptr;  // the installation's values ("Vender")
    platform::SettingsStore* m_pUserSettings = nullptr;     // the user's values ("AutoPlay")
    CUpdateDlgView* m_pView = nullptr;
    // A message box without owner or caption, with an OK button.
    std::function<void(const std::string&)> m_fnMessage;
    // The four update hosts of the distributor table, in table order (installation settings).
    std::vector<CDistributorHost> m_vecDistributors;
    int m_nGameWaitMs = 5000;
    int m_nInstancePollMs = 1000;
    int m_nInstancePolls = 120;  // then the older launcher is taken as hung and this one ends
    // What ends the transfers of one object that a server drags out (installation settings).
    CTransferLimits m_Limits;
    // The packs name every entry they write or remove on the console.
    bool m_bVerbose = false;
    // Without a display nobody sees the updater's window: each launcher process then waits for
    // the one it hands on to (its copy, the launcher restarted after a self-update) and ends
    // with that one's status, so whoever started `launch` learns how the update went; the game
    // it starts is waited for too (its status is not passed on), so that a terminal `launch`
    // was started from stays the game's for its log-on prompt instead of going back to the
    // shell. With a window the launcher ends at once and the copy's window shows what happens.
    bool m_bWaitForHandOver = false;
    // Runs the updater window (the copy's work); the default is the real dialog.
    std::function<void(const std::string& args, const std::string& suffix)> m_fnUpdaterUi;
};

class CLauncher {
public:
    explicit CLauncher(CLauncherEnv env);

    // The entry point: the argument string is the command line after the program name; returns
    // the exit status (ELaunchStatus, or that of the process waited for). A quit signal
    // (QuitSignal.h) while a message shows, during the update or during a wait ends the
    // launcher without starting anything more (a wait passes the signal on first).
    int Main(const std::string& commandLine);

    // Whether this launcher shows its window. Decided once, by the launcher the user started
    // (`hasDisplay` asks the display), and handed down in LAUNCH_DISPLAY_VARIABLE to the
    // launchers it starts ("!" and "#" in front of their arguments), which take it as it is: a
    // copy that asked again could run its update with no window after its launcher ended with
    // a window shown (the display gone between the two), which nobody would see. The game does
    // not get the variable.
    static bool DecideDisplay(const std::string& commandLine, const std::function<bool()>& hasDisplay);
    static std::string ParseServerSuffix(const std::string& args);
    uint32_t ReadVendorCode(const std::string& suffix) const;
    bool StoreVendorCode(uint32_t code);
    bool IsGameRunning() const;
    bool AcquireLauncherInstance(const std::string& args);
    bool StartLauncherCopy(const std::string& args, int& error);
    // True when the launcher was started again; `error` gets the errno value otherwise.
    bool RestartMainLauncher(const std::string& args, int& error);
    // True when the game was started (whether or not it answered the handshake in time).
    bool StartGame(const std::string& args, int& error);
    // Runs the updater window and what follows it (the game, or the restarted launcher);
    // returns the exit status.
    int RunUpdaterUi(const std::string& args, const std::string& suffix);

private:
    // A message box; a quit signal while it shows closes it (QuitRequested then tells).
    void message(const std::string& text) const;
    static bool QuitRequested();
    // "Failed on starting program(error)"; `restored`: the launcher from before a self-update
    // is back in place.
    void failedStart(int error, bool restored = false) const;
    // The status of the process just handed on to, when this launcher waits for it.
    int handOver();
    int gameStarted();

    CLauncherEnv m_Env;
    platform::NamedObject m_Instance;
    platform::NamedSemaphore m_GameSemaphore;
};
