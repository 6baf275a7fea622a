#pragma once

// Where message boxes, debug output and fatal errors go. There is no modal dialog: a message
// box is a caption and a text handed to the report sink, and the call returns at once, so
// nothing ever waits for a display that may not exist. The default sink writes to standard
// error; tests install a ReportCapture to read what was reported.
//
// The sink and the fatal-error handler are one per process, shared by every library that links
// this layer, so a capture installed by a test program also sees what the engine libraries and
// plug-ins report.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };

// The only answer a box without a user can give: the OK button.
inline constexpr int kMessageBoxOk = 1;

class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void MessageBox(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
    virtual void DebugOutput(std::string_view text) = 0;
};

// Writes one line per message box ("[caption] text") and debug texts as they are.
class StandardErrorSink final : public ReportSink {
public:
    void MessageBox(std::string_view caption, std::string_view text, MessageIcon icon) override;
    void DebugOutput(std::string_view text) override;
};

// The process's sink: standard error unless another was installed.
ReportSink& CurrentReportSink();
// Installs a sink (null restores standard error); returns the one it replaces. The caller keeps
// the sink alive while it is installed.
ReportSink* SetReportSink(ReportSink* sink);

// Texts are UTF-8; the wide forms take UTF-16 and convert. Both return kMessageBoxOk.
int ShowMessageBox(std::string_view caption, std::string_view text, MessageIcon icon = MessageIcon::None);
int ShowMessageBox(std::u16string_view caption, std::u16string_view text,
                   MessageIcon icon = MessageIcon::None);
void WriteDebugOutput(std::string_view text);
void WriteDebugOutput(std::u16string_view text);

// Records every report while it is installed; restores the previous sink when destroyed.
class ReportCapture final : public ReportSink {
public:
    struct Box {
        std::string caption;
        std::string text;
        MessageIcon icon;
    };

    ReportCapture();
    ~ReportCapture() override;
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    void MessageBox(std::string_view caption, std::string_view text, MessageIcon icon) override;
    void DebugOutput(std::string_view text) override;

    std::vector<Box> Boxes() const;
    std::vector<std::string> DebugTexts() const;
    // Every debug text joined, for tests that look for one line in a stream of output.
    std::string DebugOutputText() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Box> m_vecBoxes;
    std::vector<std::string> m_vecDebugTexts;
    ReportSink* m_pPrevious;
};

// Fatal errors: the default handler shows the message in a box captioned "Fatal Error" and ends
// the process with exit code -1. A test handler may return (or throw); FatalError then returns
// to its caller, which must stop what it was doing.
using FatalErrorHandler = std::function<void(std::string_view message)>;

void FatalError(std::string_view message);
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
