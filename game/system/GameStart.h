#pragma once

// The pieces of the game program's start-up that depend on the platform: the
// floating-point checkpoints, the program folder, the system font check, the launcher
// handshake and the single-instance check, the crash reporter; and the tables the entry point
// decides by: the window size by resolution index and the window mode by command line.

#include <cstdint>
#include <string>

#include "platform/NamedObject.h"

// The window size of a resolution index of the login dialog: 1 1024x768, 2 1280x960,
// 3 1600x1200, anything else 800x600.
void GameWindowSize(int32_t resolution, int32_t& width, int32_t& height);

// What the command line (compared as a whole, byte for byte) decides about the window.
struct CGameWindowMode {
    bool console = false;     // "-debug": the kernel's console
    bool fullScreen = false;  // a borderless popup on the desktop
    bool fitMonitor = false;  // then sized to the monitor (the dialog's full-screen choice)
    uint32_t style = 0;       // the window style of the creation arguments
    bool icon = false;
    bool topmost = false;
    bool fakeFullScreen = false;
};
CGameWindowMode GameWindowModeFor(const std::string& commandLine, bool dialogWindowed, int32_t edition);

// The floating-point checkpoint: the control state found (in the x87 control word's numbering:
// exception masks, precision, rounding), written as "fpu:%d\n" to the debugger's output, then
// the game's state loaded again. On SSE there is no precision control: the game's state is
// every exception masked and rounding to nearest, which the checkpoint shows as 127.
uint16_t GameFpuControlWord();
void GameFpuLoad();
void GameFpuCheckpoint();

// The folder of the program file, or ORVO_GAME_FOLDER when that is set (the data of a build
// lies apart from its programs).
std::string GameProgramFolder();

// The system font of a language: the folder it lies in (ending in '/') and its file name, found
// in ORVO_FONT_DIR when that is set (and not empty), else in the system's font folders. False with the file
// name the language wants when none is there.
bool FindSystemFont(int languageId, std::string& folder, std::string& file);

// The launcher's handshake: the semaphore "vant_game" opened (held for the life of the process)
// and released once. False when the launcher did not make it.
bool OpenLauncherHandshake(platform::NamedSemaphore& semaphore);
// The single-instance object of the game: false when another game holds it.
bool HoldGameInstance(platform::NamedObject& instance);

// The crash reporter stands in as a no-op that keeps what it was given.
class CCrashReporter {
public:
    static int Install(const std::string& recipient, const std::string& subject);
    static void Uninstall(int handle);
    static const std::string& Recipient();
    static const std::string& Subject();
};
