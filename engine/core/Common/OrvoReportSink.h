#pragma once

// The engine core's one door to the platform's report sink and fatal handler. Everything
// that shows a message box or ends the program goes through here.

// Shows a message box with an OK button and the information icon; returns when it is
// closed (at once when there is no display).
void OrvoShowReportBox(const char* text, const char* caption, void* owner);

// Ends the program after a report that must not return.
[[noreturn]] void OrvoFatalStop(const char* reason);
