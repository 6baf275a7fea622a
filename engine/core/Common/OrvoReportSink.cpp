#include "Common/OrvoReportSink.h"

#include "platform/Report.h"

void OrvoShowReportBox(const char* text, const char* caption, void* /*owner*/) {
    // The owner window only matters to a modal box; reports never wait here.
    platform::ShowMessageBox(caption ? caption : "", text ? text : "", platform::MessageIcon::Information,
                             platform::ReportLevel::Error);
}

void OrvoFatalError(const char* reason) {
    platform::FatalError(reason ? reason : "");
}
