#pragma once

// The network library reports through the platform's report path (platform/Report.h) directly:
// its message boxes (never modal: the library never waits for an answer) are errors with the
// error icon, its lines on standard output are prints, its debug texts are warnings, and the few
// failures that cannot be recovered from end the process through platform::EndProcess (so a
// test's fatal-error handler sees them instead). What it keeps here are the captions of its
// boxes, the bounded formatting its texts have always had, and its own diagnostic log.
//
// The optional net log takes diagnostic lines; none is installed by default and its lines are
// then dropped.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace ONC {

inline constexpr const char* kClientErrorCaption = "OrvoNet Client ERROR";
inline constexpr const char* kNetErrorCaption = "net error";

// Formats printf-style into at most `bufferSize - 1` characters and hands the text to `report`
// (an empty text when the format cannot be applied): for reports whose texts have always been
// cut at the size of the buffer they were formatted into.
void ReportBounded(std::size_t bufferSize, const std::function<void(std::string_view)>& report,
                   const char* format, ...) __attribute__((format(printf, 3, 4)));

class NetLog {
public:
    virtual ~NetLog() = default;
    // level is 2 for every line the library writes.
    virtual void Write(int level, std::string_view text) = 0;
};

// A net log writing to a text file: a line is kept when its level plus the threshold is at
// least 4, stamped with the local time ("[2026-01-02 03:04:05] text"), echoed to the debug
// output (standard error) when asked, and flushed at once.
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
