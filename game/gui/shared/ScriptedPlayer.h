#pragma once

// The scripted player: the game program plays the script that ORVO_SCRIPT names (format in
// gui/shared/PlayerScript.h) on its own screens, one step after another on the kernel's frames, as a
// player would: waits on screens by their stage id and on windows by name, clicks and keys on
// them. An action is taken once what it needs is there (the GUI up, no camera flight, the
// window shown and enabled, the game window with the focus, which the player gives it where no
// window manager does), and the screens answer it before the next step runs; an action whose
// input the game window dropped as it lost the focus is made again.
//
// Every step done is printed as "script: line <n>: <step>"; a message box the game opens is
// printed with its text; reports at error level are counted from the script's reading on. The
// end is printed as "script: ended at line <n>; stages reached: <stage names>; errors reported:
// <count>", followed by "; match <blue>:<red>" for each match result. A wait that takes more
// frames than the limit, a window that is not there to be clicked, or a program that ends
// before its script fails the script: the reason is reported as an error, the program ends,
// and its exit status is kScriptFailedStatus. A script that ends without "quit" leaves the
// player at the screen it reached. Limits count frames, never seconds, so that a slow machine
// slows a script without failing it; the log-on's wait, before the kernel makes frames, counts
// its ticks as frames of the script's first wait. With ORVO_SCRIPT_HEARTBEAT naming a file, the
// count of frames run so far is kept in it (rewritten every few frames), so that whoever waits
// for the program can tell a slow one from a hung one.

#include <cstdint>
#include <string>

class CGuiStateView;

constexpr int kScriptFailedStatus = 11;

// Reads the script the environment names; true without one. Called before the program changes
// into its own folder, so that a relative path is the caller's. A refused script is reported
// and answers false.
bool ScriptedPlayer_Load();
// Whether a script was read.
bool ScriptedPlayer_IsLoaded();
// The GUI state lends the player its view when it is made and takes it back (null) when it
// goes: the player lives from before the state to the program's end. Nothing without a script.
void ScriptedPlayer_SetStateView(CGuiStateView* view);
// Schedules the script on the kernel's frames (nothing without one); after the kernel is up.
void ScriptedPlayer_Start();
// One tick of the log-on's wait (before the kernel runs): false once the script's limit is
// passed there, which fails the script (reported); the caller then ends the program with
// kScriptFailedStatus. True without a script.
bool ScriptedPlayer_LogOnTick();
// A match's result as the server sent it (the blue and the red side's goals): printed as
// "script: match result <blue>:<red>" and added to the end line as "; match <blue>:<red>".
void ScriptedPlayer_NoteMatchResult(int32_t blue, int32_t red);
// The window a left click with the pointer at (x, y), pixels of the game window, lands on when
// that is neither `window` nor a window inside it; empty when it lands on the window (or there is
// no GUI). A scripted click that lands elsewhere is reported with this name.
std::string ScriptedPlayer_ClickLandsOn(const std::string& window, int32_t x, int32_t y);
// The program's exit status as the script leaves it: 0 unless the script failed.
int ScriptedPlayer_ExitStatus();
