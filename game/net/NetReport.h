#pragma once

// Where the network library's reports go: message boxes (never modal: the library never waits
// for an answer), lines on standard output, debug output, and the end of the process for the
// few failures that cannot be recovered from. The host installs its own reporter; the default
// forwards boxes and debug texts to the platform's report sink, lines to standard output, and
// ends the process with std::exit.
//
// The optional net log takes diagnostic lines; none is installed by default and its lines are
// then dropped.

#include <cstdio>
#include <string>
#include <string_view>

namespace ONC {

inline constexpr const char* kClientErrorCaption = "OrvoNet Client ERROR";
inline constexpr const char* kNetErrorCaption = "net error";

class NetReporter {
public:
    virtual ~NetReporter() = default;
    virtual void MessageBox(std::string_view caption, std::string_view text) = 0;
    virtual void StandardOutput(std::string_view text) = 0;
    virtual void DebugOutput(std::string_view text) = 0;
    virtual void EndProcess(int exitCode) = 0;
};

NetReporter& CurrentNetReporter();
// Installs a reporter (null restores the default); returns the one it replaces.
NetReporter* SetNetReporter(NetReporter* reporter);

void ReportBox(std::string_view caption, std::string_view text);
void ReportLine(std::string_view text);
void ReportDebug(std::string_view text);
void ReportEndProcess(int exitCode);

class NetLog {
public:
    virtual ~NetLog() = default;
    // level is 2 for every line the library writes.
    virtual void Write(int level, std::string_view text) = 0;
};

// A net log writing to a text file: a line is kept when its level plus the threshold is at
// least 4, stamped with the local time ("[2026-01-02 03:04:05] text"), echoed to standard error
// when asked, and flushed at once.
class NetLogFile final : public NetLog {
public:
    NetLogFile(const std::string& path, int threshold, bool echo);
    ~NetLogFile() override;
    NetLogFile(const NetLogFile&) = delete;
    NetLogFile& operator=(const NetLogFile&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    void Write(int level, std::string_view text) override;

private:
    std::FILE* m_file;
    int m_threshold;
    bool m_echo;
};

NetLog* CurrentNetLog();
NetLog* SetNetLog(NetLog* log);
// Formats a line (cut at 4,095 characters) and hands it to the net log, if one is installed.
void NetLogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ONC
