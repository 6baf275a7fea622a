#include "server/ServerLog.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace orvoserver {

ServerLog::ServerLog(Sink sink) : m_sink(std::move(sink)) {}

void ServerLog::Line(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (m_sink) {
        m_sink(text);
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(stderr, "[%02d:%02d:%02d] %s\n", local.tm_hour, local.tm_min, local.tm_sec, text);
}

}  // namespace orvoserver
