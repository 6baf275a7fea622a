#pragma once

// Reporting paths of the file and resource code: checks go to the engine's error reporter
// and then the operation goes on as documented; the low-level pack and zip readers write
// to the debug output only.

void OrvoReportFailure(const char* expression, const char* description, const char* file, const char* function,
                       unsigned int line);
void OrvoDebugOutput(const char* text);

#define ORVO_REPORT(expression, description, function) \
    OrvoReportFailure(expression, description, __FILE__, function, __LINE__)
