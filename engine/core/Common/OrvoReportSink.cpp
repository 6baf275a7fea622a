#include "Common/OrvoReportSink.h"

#include <cstdio>
#include <cstdlib>

void OrvoShowReportBox(const char* text, const char* caption, void* /*owner*/) {
    std::fprintf(stderr, "[%s]\n%s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
}

void OrvoFatalStop(const char* reason) {
    std::fprintf(stderr, "fatal: %s\n", reason ? reason : "");
    std::fflush(stderr);
    std::abort();
}
