/*
 * Formats the network library's texts to a bounded length and writes its optional diagnostic log.
 * NetLogLine hands each formatted line to the log that SetNetLog installed last, and NetLogFile
 * filters, stamps and writes it. The installed log is held as a plain pointer and is not owned
 * here, so it must be replaced before it is destroyed.
 */
#include "net/NetReport.h"

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "platform/Clock.h"
#include "platform/Report.h"

namespace ONC {

namespace {

NetLog* g_netLog = nullptr;

}  // namespace

void ReportBounded(std::size_t bufferSize, const std::function<void(std::string_view)>& report,
                   const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = platform::FormatBounded(bufferSize, format, args);
    va_end(args);
    report(text.value_or(std::string()));
}

NetLogFile::NetLogFile(const std::string& path, int threshold, bool echo)
    : m_file(std::fopen(path.c_str(), "a")), m_threshold(threshold), m_echo(echo) {}

NetLogFile::~NetLogFile() {
    if (m_file) std::fclose(m_file);
}

void NetLogFile::Write(int level, std::string_view text) {
    // NetLogLine writes at level 2, so a threshold of 2 keeps its lines (2 + 2 = 4) and a
    // threshold of 1 drops them.
    if (level + m_threshold < 4) return;
    // The %s below needs a terminated string, which a string_view does not promise.
    const std::string line(text);
    if (m_echo) platform::WriteDebugOutput(line + "\n", platform::ReportLevel::Print);
    if (!m_file) return;
    const platform::LocalDateTime t = platform::LocalNow();
    std::fprintf(m_file, "[%d-%02d-%02d %02d:%02d:%02d] %s\n", t.year, t.month, t.day, t.hour, t.minute,
                 t.second, line.c_str());
    std::fflush(m_file);
}

NetLog* CurrentNetLog() {
    return g_netLog;
}

NetLog* SetNetLog(NetLog* log) {
    // Hands back the log that was installed before, so that a caller can restore it later.
    return std::exchange(g_netLog, log);
}

void NetLogLine(const char* format, ...) {
    if (!g_netLog) return;
    va_list args;
    va_start(args, format);
    const std::optional<std::string> line = platform::FormatBounded(4096, format, args);
    va_end(args);
    if (line) g_netLog->Write(2, *line);
}

}  // namespace ONC
