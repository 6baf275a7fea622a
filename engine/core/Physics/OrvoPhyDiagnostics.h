#pragma once

// The diagnostic files of both physics engines' collision code (the triangle error report and
// the box and triangle dumps of the first, the colliders' logs of the second). They never go to
// the working folder: they go to the diagnostic folder when the host set one, else to
// $XDG_STATE_HOME/orvo/log, else to $HOME/.local/state/orvo/log (made when first needed); with
// none of these they are not written. A file opened for appending is bounded: once it holds
// kOrvoPhyMaxDiagnosticLogSize bytes it is moved aside to "<name>.old" (replacing the one
// before) and begun anew, so a log never takes more than twice that on disk.

#include <string>

#include "Common/OrvoExport.h"

const long kOrvoPhyMaxDiagnosticLogSize = 1024L * 1024L;

// The folder the host chose (empty or null: none).
ORVO_EXPORT void OrvoPhy_SetDiagnosticFolder(const char* folder);
ORVO_EXPORT const char* OrvoPhy_GetDiagnosticFolder();
// The folder the files go to, without a trailing '/'; empty when there is none.
ORVO_EXPORT std::string OrvoPhy_DiagnosticLogFolder();
// Opens the named file of that folder (made when missing) with the C mode ("ab" or "ab+"
// append within the bound, "wb" starts the file anew); null when there is no folder or the file
// cannot be opened. The caller closes it.
ORVO_EXPORT void* OrvoPhy_OpenDiagnosticFile(const char* fileName, const char* mode);
