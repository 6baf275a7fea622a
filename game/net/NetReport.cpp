#include "net/NetReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/Report.h"

namespace ONC {

namespace {

class DefaultReporter final : public NetReporter {
public:
    void MessageBox(std::string_view caption, std::string_view text) override {
        platform::ShowMessageBox(caption, text, platform::MessageIcon::Error);
    }
    void StandardOutput(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
    void DebugOutput(std::string_view text) override { platform::WriteDebugOutput(text); }
    void EndProcess(int exitCode) override { std::exit(exitCode); }
};

DefaultReporter g_defaultReporter;
NetReporter* g_reporter = nullptr;
NetLog* g_netLog = nullptr;

}  // namespace

NetReporter& CurrentNetReporter() {
    return g_reporter ? *g_reporter : g_defaultReporter;
}

NetReporter* SetNetReporter(NetReporter* reporter) {
    NetReporter* previous = g_reporter;
    g_reporter = reporter;
    return previous;
}

void ReportBox(std::string_view caption, std::string_view text) {
    CurrentNetReporter().MessageBox(caption, text);
}
void ReportLine(std::string_view text) {
    CurrentNetReporter().StandardOutput(text);
}
void ReportDebug(std::string_view text) {
    CurrentNetReporter().DebugOutput(text);
}
void ReportEndProcess(int exitCode) {
    CurrentNetReporter().EndProcess(exitCode);
}

NetLogFile::NetLogFile(const std::string& path, int threshold, bool echo)
    : m_file(std::fopen(path.c_str(), "a")), m_threshold(threshold), m_echo(echo) {}

NetLogFile::~NetLogFile() {
    if (m_file) std::fclose(m_file);
}

void NetLogFile::Write(int level, std::string_view text) {
    if (level + m_threshold < 4) return;
    const std::string line(text);
    if (m_echo) std::fprintf(stderr, "%s\n", line.c_str());
    if (!m_file) return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(m_file, "[%d-%02d-%02d %02d:%02d:%02d] %s\n", local.tm_year + 1900, local.tm_mon + 1,
                 local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, line.c_str());
    std::fflush(m_file);
}

NetLog* CurrentNetLog() {
    return g_netLog;
}

NetLog* SetNetLog(NetLog* log) {
    NetLog* previous = g_netLog;
    g_netLog = log;
    return previous;
}

void NetLogLine(const char* format, ...) {
    if (!g_netLog) return;
    char line[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    g_netLog->Write(2, line);
}

}  // namespace ONC
