#pragma once

// The one report path of every library: console lines, debug output, message boxes and fatal
// errors, each on one scale of levels. Libraries call the functions here directly, or through a
// thin layer of their own where it adds what their callers rely on (the engine's assertion
// report, the kernel's console prints, the sound prints' bounded texts, the xdb log, the game
// data's prefix), so a test installs one ReportCapture and sees everything.
//
// There is no modal dialog: a message box is a caption and a text handed to the report sink,
// and the call returns at once, so nothing ever waits for a display that may not exist. The
// default sink writes console lines to standard output and everything else to standard error.
//
// The sink and the fatal-error handler are one per process, shared by every library that links
// this layer, so a capture installed by a test program also sees what the engine libraries and
// plug-ins report.

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#define ORVO_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))

namespace platform {

// How grave a report is; the same scale for every library.
enum class ReportLevel {
    Detail,   // chatter for a developer's debug output: what loading read, buffer sizes, timers
    Print,    // what a program tells as it goes: progress, console lines, traces
    Warning,  // something was wrong and the work goes on (a bad file skipped, a retry)
    Error,    // an operation failed and the user is told
    Fatal,    // the program cannot go on: the fatal-error handler runs after the report
};

// Where a report's text appears.
enum class ReportChannel {
    Console,     // the program's console (standard output)
    Debug,       // the debugger's output
    MessageBox,  // a box with a caption and an OK button
};

enum class MessageIcon { None, Information, Warning, Error, Question };

// The only answer a box without a user can give: the OK button.
inline constexpr int kMessageBoxOk = 1;

// One report as the sink receives it. Caption and icon belong to message boxes.
struct ReportEntry {
    ReportLevel level;
    ReportChannel channel;
    std::string_view caption;
    std::string_view text;
    MessageIcon icon;
};

class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void Report(const ReportEntry& entry) = 0;
};

// Console texts to standard output as they are; debug texts to standard error as they are; a
// message box as one line "[caption] (icon) text" on standard error ("text" alone, or
// "(icon) text", for a box without a caption). Detail reports only while they are shown
// (DetailReportsShown).
class StandardErrorSink final : public ReportSink {
public:
    void Report(const ReportEntry& entry) override;
};

// Detail reports are for a developer's debug output, not the standard error of a normal run:
// the standard sink writes them only while they are shown, which they are when the environment
// sets ORVO_DEBUG_OUTPUT (to anything but "0") or after ShowDetailReports(true). Sinks that
// record (ReportCapture) see them whatever the setting.
void ShowDetailReports(bool shown);
bool DetailReportsShown();

// The process's sink: the standard sink unless another was installed.
ReportSink& CurrentReportSink();
// Installs a sink (null restores the standard one); returns the one it replaces. The caller
// keeps the sink alive while it is installed.
ReportSink* SetReportSink(ReportSink* sink);

// A second sink that hears every report after the process's sink, whichever sink that is: a
// log that keeps what the program reports (the kernel's console log). Null removes it; returns
// the one it replaces. The caller keeps it alive while it is installed.
ReportSink* SetReportEcho(ReportSink* echo);

// Hands one report to the sink (and the echo).
void Report(ReportLevel level, ReportChannel channel, std::string_view text);
// Formats printf-style (without a length limit) and hands the text to the sink.
void Reportf(ReportLevel level, ReportChannel channel, const char* format, ...) ORVO_PRINTF_FORMAT(3, 4);
void VReportf(ReportLevel level, ReportChannel channel, const char* format, va_list args);
// A console text at Print level, printf-style: what a program prints as it goes.
void Printf(const char* format, ...) ORVO_PRINTF_FORMAT(1, 2);
// printf-style formatting in full, without a length limit: the one way to build a text that
// must never be cut (what Reportf reports). Empty when the format cannot be applied.
std::string Formatf(const char* format, ...) ORVO_PRINTF_FORMAT(1, 2);
std::string VFormatf(const char* format, va_list args);
// printf-style formatting into at most `bufferSize - 1` characters, as into a buffer of that
// size: for reporters whose texts have always been cut at their buffer's size. Empty when the
// format cannot be applied.
std::optional<std::string> FormatBounded(std::size_t bufferSize, const char* format, va_list args);

// Texts are UTF-8; the wide forms take UTF-16 and convert. Both return kMessageBoxOk.
int ShowMessageBox(std::string_view caption, std::string_view text, MessageIcon icon = MessageIcon::None,
                   ReportLevel level = ReportLevel::Error);
int ShowMessageBox(std::u16string_view caption, std::u16string_view text,
                   MessageIcon icon = MessageIcon::None, ReportLevel level = ReportLevel::Error);
void WriteDebugOutput(std::string_view text, ReportLevel level = ReportLevel::Print);
void WriteDebugOutput(std::u16string_view text, ReportLevel level = ReportLevel::Print);
void WriteConsoleOutput(std::string_view text, ReportLevel level = ReportLevel::Print);

// Records every report while it is installed; restores the previous sink when destroyed.
class ReportCapture final : public ReportSink {
public:
    struct Box {
        std::string caption;
        std::string text;
        MessageIcon icon;
        ReportLevel level;
    };
    struct Entry {
        ReportLevel level;
        ReportChannel channel;
        std::string caption;
        std::string text;
        MessageIcon icon;
    };

    ReportCapture();
    ~ReportCapture() override;
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    void Report(const ReportEntry& entry) override;

    // Every report in order.
    std::vector<Entry> Entries() const;
    std::vector<Box> Boxes() const;
    std::vector<std::string> DebugTexts() const;
    std::vector<std::string> ConsoleTexts() const;
    // Every debug text joined, for tests that look for one line in a stream of output.
    std::string DebugOutputText() const;
    // Forgets what was recorded.
    void Clear();

private:
    std::vector<std::string> textsOf(ReportChannel channel) const;

    mutable std::mutex m_mutex;
    std::vector<Entry> m_vecEntries;
    ReportSink* m_pPrevious;
};

// Drops every report while it is installed (benchmarks and fuzz targets, which report without
// end); restores the previous sink when destroyed.
class ReportSilencer final : public ReportSink {
public:
    ReportSilencer() : m_pPrevious(SetReportSink(this)) {}
    ~ReportSilencer() override { SetReportSink(m_pPrevious); }
    ReportSilencer(const ReportSilencer&) = delete;
    ReportSilencer& operator=(const ReportSilencer&) = delete;

    void Report(const ReportEntry&) override {}

private:
    ReportSink* m_pPrevious;
};

// Fatal errors: the default handler shows the message in a box captioned "Fatal Error" and ends
// the process with exit code -1. A test handler may return (or throw); FatalError then returns
// to its caller, which must stop what it was doing.
using FatalErrorHandler = std::function<void(std::string_view message)>;

void FatalError(std::string_view message);
// Ends the process with `exitCode` after a failure that was reported already, without another
// box; an installed fatal-error handler gets `reason` instead (and the call may return).
void EndProcess(int exitCode, std::string_view reason);
// Installs a handler (an empty one restores the default); returns the one it replaces.
FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler);

// Installs a handler for one scope.
class ScopedFatalErrorHandler {
public:
    explicit ScopedFatalErrorHandler(FatalErrorHandler handler)
        : m_previous(SetFatalErrorHandler(std::move(handler))) {}
    ~ScopedFatalErrorHandler() { SetFatalErrorHandler(std::move(m_previous)); }
    ScopedFatalErrorHandler(const ScopedFatalErrorHandler&) = delete;
    ScopedFatalErrorHandler& operator=(const ScopedFatalErrorHandler&) = delete;

private:
    FatalErrorHandler m_previous;
};

}  // namespace platform
