#pragma once

// The text tips of a match and the mode's mouse-outside-panels flag.
//
// The tips panel of the global layer (its window "gui_tips") stands in the match's GUI root
// while a match is linked and is updated once a match frame, so the special-action bar's and
// the item bar's tip zones show their tips over the match; it goes back under the global
// layer's root, its tip dropped, when the match's GUI is released. What a match tip says (the
// time left, the fury, the camera's focus and mode) the tips read through the match hooks this
// file installs over the current match mode; they also give the chat the match's players and
// put a short message's bubble over its sender.
//
// The bars' tip handlers take the tip id from the high 16 bits of the window's user data; the
// enter and leave handlers of their windows keep the mode's mouse-outside-panels flag (the
// mode issues mouse-driven commands only while it is set): entering a panel's window clears
// it, leaving sets it.

#include <cstdint>

#include "OrvoGUIEvent.h"

class CMatchMode;

namespace hudtips {

// The tips panel into the match's "gui_root" and back (the global layers' frame, which counts
// its delay, runs with the mode's: HudBuilder.h).
void Attach();
void Detach();
bool IsAttached();

// The window of the event carries a tip id (above the low 16 bits of its user data, as
// Tips_Enter of TipsPanel.h reads it).
bool HasTip(const ORVOGUI::CEventArgs& args);

// The current mode's mouse-outside-panels flag (nothing without a mode).
void SetMouseOutside(bool outside);

// The match hooks of the tips and the chat, over the current match mode; and removed again.
void InstallMatchHooks();
void UninstallMatchHooks();

}  // namespace hudtips
