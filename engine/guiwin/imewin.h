#pragma once

// The kernel's IME windows: three read-only GUI edit boxes shown in place of the platform's own
// input method windows. The reading window holds the phonetic input typed so far (for input
// methods that report it), the composition window the string being composed, the candidate
// window the numbered page of candidates (or the notice for an unsupported input method).
//
// The host sets them up once the GUI runs, naming a widget type of its scheme and a window name
// for each; a set-up registers the window with the IME manager, which from then on moves, fills,
// shows and hides it. Closing unregisters it first, so the manager leaves it alone afterwards.
// Every function needs the IME manager (fatal without it); other refusals return false.

#include "kernel/ime.h"

bool ORVO_SetupImeReadingWin(const char* type, const char* name);
bool ORVO_SetupImeCompositionWin(const char* type, const char* name);
bool ORVO_SetupImeCandidateWin(const char* type, const char* name);
bool ORVO_CloseImeReadingWin();
bool ORVO_CloseImeCompositionWin();
bool ORVO_CloseImeCandidateWin();

// Lets go of the three windows even without an IME manager (the kernel stopped first, or the
// GUI went away under them): they leave the manager when there is one, the GUI windows are
// destroyed when the GUI still runs, the handles released.
void KernelReleaseImeWindows();
