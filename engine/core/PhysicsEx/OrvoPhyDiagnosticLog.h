#pragma once

// The diagnostic files of the colliders (the box-box and box-triangle logs and dumps). They go
// to the log folder, never to the working folder: the diagnostic folder when the host set one
// (OrvoPhy_SetDiagnosticFolder, shared with the first physics engine), else
// $XDG_STATE_HOME/orvo/log, else $HOME/.local/state/orvo/log (made when first needed). A file
// opened for appending is bounded: once it holds kMaxDiagnosticLogSize bytes it is moved aside
// to "<name>.old" (replacing the one before) and begun anew, so a log never takes more than
// twice that on disk. A file that cannot be opened is reported through a step latch
// (OrvoPhyStepReport.h), so a world step that fails to log a thousand times reports once.

#include <cstdio>
#include <string>

#include "Common/OrvoExport.h"

namespace PhysicsEx {

const long kMaxDiagnosticLogSize = 1024L * 1024L;

// The folder the diagnostic files go to, without a trailing '/'; empty when there is none.
ORVO_EXPORT std::string OrvoPhyDiagnosticLogFolder();

// Opens the named file of the log folder with the C mode ("ab" appends within the bound, "wb"
// starts the file anew); null on failure, after the report. The caller closes it.
ORVO_EXPORT FILE* OrvoPhyOpenDiagnosticLog(const std::string& name, const char* mode, const char* function);

}  // namespace PhysicsEx
