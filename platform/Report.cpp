/*
 * Turns console, debug, message box and fatal texts into ReportEntry values and hands each to one
 * sink, then to an optional echo. The formatting functions build the text first, and Deliver is
 * the point where the free functions meet the sinks. Sinks, echo, fatal handler and the detail
 * switch live in the process-wide Hooks, reached through atomics or under a mutex. An entry only
 * views its texts, so a sink that keeps them must copy them, as ReportCapture does. The fatal
 * functions call an installed handler and return when it does; without one they end the process.
 */
#include "platform/Report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/ProcessHooks.h"
#include "platform/TextCodec.h"

namespace platform {

namespace detail {

ProcessHooks& Hooks() {
    // Never destroyed: reports made by exit handlers of other libraries still find it.
    static ProcessHooks* hooks = new ProcessHooks;
    return *hooks;
}

}  // namespace detail

namespace {

const char* IconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return "information";
        case MessageIcon::Warning:
            return "warning";
        case MessageIcon::Error:
            return "error";
        case MessageIcon::Question:
            return "question";
        case MessageIcon::None:
            break;
    }
    // Null makes the standard sink leave out the "(icon)" part.
    return nullptr;
}

// The whole text, or nothing when the format cannot be applied.
std::optional<std::string> FormatInFull(const char* format, va_list args) {
    if (format == nullptr) return std::nullopt;
    va_list measure;
    // The first vsnprintf consumes its argument list, so measuring works on a copy and `args`
    // stays fresh for the real write.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return std::nullopt;
    // One more byte than the text needs, because vsnprintf also writes a terminating zero, which
    // pop_back then removes: "%d" with 123 measures 3, writes into 4 bytes and leaves "123".
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    return text;
}

// Never destroyed, so a report made while static objects are being torn down still has a sink.
StandardErrorSink& DefaultSink() {
    static StandardErrorSink* sink = new StandardErrorSink;
    return *sink;
}

}  // namespace

void ShowDetailReports(bool shown) {
    // Relaxed order is enough here: the flag stands alone and publishes no other data.
    detail::Hooks().detailShown.store(shown ? 1 : 0, std::memory_order_relaxed);
}

bool DetailReportsShown() {
    std::atomic<int>& shown = detail::Hooks().detailShown;
    int value = shown.load(std::memory_order_relaxed);
    if (value < 0) {
        const char* asked = std::getenv("ORVO_DEBUG_OUTPUT");
        // Unset, empty and exactly "0" mean hidden; any other value, even "00", means shown.
        value = asked != nullptr && asked[0] != '\0' && std::string_view(asked) != "0" ? 1 : 0;
        // The exchange stores only while the flag is still -1. When it fails it writes the flag's
        // current value into `unread`, which then becomes the answer.
        int unread = -1;
        // A call of ShowDetailReports made meanwhile wins over the environment.
        if (!shown.compare_exchange_strong(unread, value, std::memory_order_relaxed)) value = unread;
    }
    return value == 1;
}

void StandardErrorSink::Report(const ReportEntry& entry) {
    if (entry.level == ReportLevel::Detail && !DetailReportsShown()) return;
    // The line is put together before outputMutex is taken, so the lock covers only the write and
    // the flush.
    std::string line;
    std::FILE* stream = stderr;
    switch (entry.channel) {
        case ReportChannel::Console:
            stream = stdout;
            line.assign(entry.text);
            break;
        case ReportChannel::Debug:
            line.assign(entry.text);
            break;
        case ReportChannel::MessageBox:
            // A box without a caption is its text alone.
            if (!entry.caption.empty()) {
                line = "[";
                line.append(entry.caption);
                line += "] ";
            }
            // Caption "Save", a warning icon and the text "Disk full" give "[Save] (warning) Disk
            // full".
            if (const char* name = IconName(entry.icon)) {
                line += "(";
                line += name;
                line += ") ";
            }
            line.append(entry.text);
            // Only boxes get a line end added, and only when the text lacks one; console and debug
            // texts may be pieces of a line.
            if (line.empty() || line.back() != '\n') line += '\n';
            break;
    }
    std::lock_guard<std::mutex> lock(detail::Hooks().outputMutex);
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

ReportSink& CurrentReportSink() {
    // Acquire pairs with the release in SetReportSink, so a thread that sees a new sink also sees
    // it fully constructed.
    ReportSink* sink = detail::Hooks().sink.load(std::memory_order_acquire);
    return sink ? *sink : DefaultSink();
}

ReportSink* SetReportSink(ReportSink* sink) {
    // Swapping in one step means two threads installing at once each get back the sink they really
    // replaced.
    return detail::Hooks().sink.exchange(sink, std::memory_order_acq_rel);
}

ReportSink* SetReportEcho(ReportSink* echo) {
    return detail::Hooks().echo.exchange(echo, std::memory_order_acq_rel);
}

namespace {

// The sink runs first and the echo second, both on the caller's thread and with no lock held here,
// so either may be entered by several threads at once.
void Deliver(const ReportEntry& entry) {
    CurrentReportSink().Report(entry);
    if (ReportSink* echo = detail::Hooks().echo.load(std::memory_order_acquire)) echo->Report(entry);
}

}  // namespace

void Report(ReportLevel level, ReportChannel channel, std::string_view text) {
    Deliver(ReportEntry{level, channel, std::string_view(), text, MessageIcon::None});
}

std::string VFormatf(const char* format, va_list args) {
    // A failed format and an empty result look the same here; callers who must tell them apart
    // need the optional that FormatInFull gives.
    return FormatInFull(format, args).value_or(std::string());
}

std::string Formatf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = VFormatf(format, args);
    va_end(args);
    return text;
}

void VReportf(ReportLevel level, ReportChannel channel, const char* format, va_list args) {
    // A format that cannot be applied reports nothing, while one that yields an empty text is
    // still reported.
    if (const std::optional<std::string> text = FormatInFull(format, args)) Report(level, channel, *text);
}

void Reportf(ReportLevel level, ReportChannel channel, const char* format, ...) {
    va_list args;
    va_start(args, format);
    VReportf(level, channel, format, args);
    va_end(args);
}

void Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    VReportf(ReportLevel::Print, ReportChannel::Console, format, args);
    va_end(args);
}

// Cuts where vsnprintf does: with a bufferSize of 4, "%d" of 12345 gives "123". A size of zero has
// no room even for the terminating zero and gives no text.
std::optional<std::string> FormatBounded(std::size_t bufferSize, const char* format, va_list args) {
    if (bufferSize == 0 || format == nullptr) return std::nullopt;
    std::vector<char> buffer(bufferSize, '\0');
    if (std::vsnprintf(buffer.data(), bufferSize, format, args) < 0) return std::nullopt;
    return std::string(buffer.data());
}

int ShowMessageBox(std::string_view caption, std::string_view text, MessageIcon icon, ReportLevel level) {
    Deliver(ReportEntry{level, ReportChannel::MessageBox, caption, text, icon});
    return kMessageBoxOk;
}

int ShowMessageBox(std::u16string_view caption, std::u16string_view text, MessageIcon icon,
                   ReportLevel level) {
    // The converted strings are temporaries that live until the inner call returns, which is long
    // enough for the views in the entry.
    return ShowMessageBox(Utf16ToUtf8(caption), Utf16ToUtf8(text), icon, level);
}

void WriteDebugOutput(std::string_view text, ReportLevel level) {
    Report(level, ReportChannel::Debug, text);
}

void WriteDebugOutput(std::u16string_view text, ReportLevel level) {
    WriteDebugOutput(Utf16ToUtf8(text), level);
}

void WriteConsoleOutput(std::string_view text, ReportLevel level) {
    Report(level, ReportChannel::Console, text);
}

// m_pPrevious is declared last, so the mutex and the list already exist when SetReportSink makes
// this object visible to other threads. Captures must end in the reverse order of their creation,
// since each puts back the sink it found.
ReportCapture::ReportCapture() : m_pPrevious(SetReportSink(this)) {}

ReportCapture::~ReportCapture() {
    SetReportSink(m_pPrevious);
}

void ReportCapture::Report(const ReportEntry& entry) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copies caption and text, because the views in the entry are good only during the call.
    m_vecEntries.push_back(
        Entry{entry.level, entry.channel, std::string(entry.caption), std::string(entry.text), entry.icon});
}

std::vector<ReportCapture::Entry> ReportCapture::Entries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so the caller can walk it while other threads go on reporting.
    return m_vecEntries;
}

std::vector<ReportCapture::Box> ReportCapture::Boxes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Box> boxes;
    for (const Entry& entry : m_vecEntries) {
        if (entry.channel == ReportChannel::MessageBox)
            boxes.push_back(Box{entry.caption, entry.text, entry.icon, entry.level});
    }
    return boxes;
}

std::vector<std::string> ReportCapture::textsOf(ReportChannel channel) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> texts;
    for (const Entry& entry : m_vecEntries)
        if (entry.channel == channel) texts.push_back(entry.text);
    return texts;
}

std::vector<std::string> ReportCapture::DebugTexts() const {
    return textsOf(ReportChannel::Debug);
}

std::vector<std::string> ReportCapture::ConsoleTexts() const {
    return textsOf(ReportChannel::Console);
}

std::string ReportCapture::DebugOutputText() const {
    std::string all;
    // Takes no lock itself: DebugTexts locks m_mutex, which is not recursive. The texts are joined
    // without separators.
    for (const std::string& text : DebugTexts()) all += text;
    return all;
}

void ReportCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vecEntries.clear();
}

namespace {

// A fatal end comes from anywhere, while the audio, network and loader threads still run: the
// destructors of static objects that std::exit would run could pull their state from under them.
// What was written is flushed, and the process ends at once.
[[noreturn]] void EndNow(int exitCode) {
    // _Exit does not promise to flush the streams, so buffered output has to go out first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace

void FatalError(std::string_view message) {
    FatalErrorHandler handler;
    {
        std::lock_guard<std::mutex> lock(detail::Hooks().fatalMutex);
        // The handler is copied under the lock and called after its release, so it may itself
        // install another handler or raise a fatal error without deadlock.
        handler = detail::Hooks().fatalHandler;
    }
    if (handler) {
        handler(message);
        return;
    }
    ShowMessageBox("Fatal Error", message, MessageIcon::Error, ReportLevel::Fatal);
    // A parent process sees status 255, the low eight bits of -1.
    EndNow(-1);
}

// Works like FatalError but shows no box; without a handler `reason` is not used.
void EndProcess(int exitCode, std::string_view reason) {
    FatalErrorHandler handler;
    {
        std::lock_guard<std::mutex> lock(detail::Hooks().fatalMutex);
        handler = detail::Hooks().fatalHandler;
    }
    if (handler) {
        handler(reason);
        return;
    }
    EndNow(exitCode);
}

FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler) {
    std::lock_guard<std::mutex> lock(detail::Hooks().fatalMutex);
    // Moving out and assigning happen under one lock, so FatalError copies either the old handler
    // or the new one, never the moved-from state between.
    FatalErrorHandler previous = std::move(detail::Hooks().fatalHandler);
    detail::Hooks().fatalHandler = std::move(handler);
    return previous;
}

}  // namespace platform
