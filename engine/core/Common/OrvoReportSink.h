#pragma once

// The engine core's one door to the platform's report sink and fatal-error handler.

// Shows a message box with an OK button and the information icon. There is no modal
// dialog on this platform: the call returns as soon as the sink has the report.
void OrvoShowReportBox(const char* text, const char* caption, void* owner);

// Hands a fatal error to the platform's handler, which ends the program. A handler that a
// test installed may return; the caller must then stop what it was doing.
void OrvoFatalError(const char* reason);
