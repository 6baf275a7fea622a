#pragma once

// Windows by name for every part of the game that reaches the GUI's windows: the screens'
// widget layer stands on it, and so do the shell, the match and the head-up display, which sit
// below the screens.
//
// One rule for a window the layout lacks: the first lookup of a name the GUI does not know is
// reported once through the report path (a warning on the debug output), and the lookup answers
// an empty handle, whose every call changes nothing and never throws. The GUI itself never sees
// the lookup of a missing name, so it reports nothing of its own. Asking whether a name exists
// is a question and is never reported. Main thread only (the reported names are guarded, so a
// lookup from another thread reports once too).

#include <string>

#include "api/ZuriRURIMain.h"

namespace widget {

// The window of a name, or an empty handle for a name the GUI does not know (reported the
// first time).
ZURIRURI::CWidget Find(const std::string& name);
// Whether the GUI knows the name; never reported.
bool Exists(const std::string& name);
// The window a handler's event came from (an empty handle for an event of no window).
ZURIRURI::CWidget OfEvent(const ORVOGUI::CEventArgs& args);

}  // namespace widget
