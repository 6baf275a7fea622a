#pragma once

// Reporting paths of the file and resource code: checks go to the engine's error reporter
// (naming the function the way the engine's reports do) and the operation then goes on as
// documented; the low-level pack and zip readers write warnings to the platform's debug output
// (platform::WriteDebugOutput) only.

#include "Common/OrvoAssert.h"

#define ORVO_FILE_REPORT(expression, description, function) \
    OrvoAssert::Report(expression, description, __FILE__, function, __LINE__)
