#pragma once

// The diagnostic files of the colliders (the box-box and box-triangle logs and dumps), in the
// log folder the first physics engine's files use and with its bound (Physics/OrvoPhyDiagnostics.h):
// never the working folder. A file that cannot be opened is reported through a step latch
// (OrvoPhyStepReport.h), so a world step that fails to log a thousand times reports once.

#include <cstdio>
#include <string>

#include "Common/OrvoExport.h"
#include "Physics/OrvoPhyDiagnostics.h"

namespace PhysicsEx {

const long kMaxDiagnosticLogSize = kOrvoPhyMaxDiagnosticLogSize;

// The folder the diagnostic files go to, without a trailing '/'; empty when there is none.
ORVO_EXPORT std::string OrvoPhyDiagnosticLogFolder();

// Opens the named file of the log folder with the C mode ("ab" appends within the bound, "wb"
// starts the file anew); null on failure, after the report. The caller closes it.
ORVO_EXPORT FILE* OrvoPhyOpenDiagnosticLog(const std::string& name, const char* mode, const char* function);

}  // namespace PhysicsEx
