#include "platform/Report.h"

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
    return nullptr;
}

StandardErrorSink& DefaultSink() {
    static StandardErrorSink* sink = new StandardErrorSink;
    return *sink;
}

}  // namespace

void StandardErrorSink::MessageBox(std::string_view caption, std::string_view text, MessageIcon icon) {
    std::string line = "[";
    line.append(caption);
    line += ']';
    if (const char* name = IconName(icon)) {
        line += " (";
        line += name;
        line += ')';
    }
    line += ' ';
    line.append(text);
    if (line.back() != '\n') line += '\n';
    std::lock_guard<std::mutex> lock(detail::Hooks().outputMutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void StandardErrorSink::DebugOutput(std::string_view text) {
    std::lock_guard<std::mutex> lock(detail::Hooks().outputMutex);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

ReportSink& CurrentReportSink() {
    ReportSink* sink = detail::Hooks().sink.load(std::memory_order_acquire);
    return sink ? *sink : DefaultSink();
}

ReportSink* SetReportSink(ReportSink* sink) {
    return detail::Hooks().sink.exchange(sink, std::memory_order_acq_rel);
}

int ShowMessageBox(std::string_view caption, std::string_view text, MessageIcon icon) {
    CurrentReportSink().MessageBox(caption, text, icon);
    return kMessageBoxOk;
}

int ShowMessageBox(std::u16string_view caption, std::u16string_view text, MessageIcon icon) {
    return ShowMessageBox(Utf16ToUtf8(caption), Utf16ToUtf8(text), icon);
}

void WriteDebugOutput(std::string_view text) {
    CurrentReportSink().DebugOutput(text);
}

void WriteDebugOutput(std::u16string_view text) {
    WriteDebugOutput(Utf16ToUtf8(text));
}

ReportCapture::ReportCapture() : m_pPrevious(SetReportSink(this)) {}

ReportCapture::~ReportCapture() {
    SetReportSink(m_pPrevious);
}

void ReportCapture::MessageBox(std::string_view caption, std::string_view text, MessageIcon icon) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vecBoxes.push_back(Box{std::string(caption), std::string(text), icon});
}

void ReportCapture::DebugOutput(std::string_view text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_vecDebugTexts.emplace_back(text);
}

std::vector<ReportCapture::Box> ReportCapture::Boxes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vecBoxes;
}

std::vector<std::string> ReportCapture::DebugTexts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vecDebugTexts;
}

std::string ReportCapture::DebugOutputText() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string all;
    for (const auto& text : m_vecDebugTexts) all += text;
    return all;
}

void FatalError(std::string_view message) {
    FatalErrorHandler handler;
    {
        std::lock_guard<std::mutex> lock(detail::Hooks().fatalMutex);
        handler = detail::Hooks().fatalHandler;
    }
    if (handler) {
        handler(message);
        return;
    }
    ShowMessageBox("Fatal Error", message, MessageIcon::Error);
    std::exit(-1);
}

FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler) {
    std::lock_guard<std::mutex> lock(detail::Hooks().fatalMutex);
    FatalErrorHandler previous = std::move(detail::Hooks().fatalHandler);
    detail::Hooks().fatalHandler = std::move(handler);
    return previous;
}

}  // namespace platform
