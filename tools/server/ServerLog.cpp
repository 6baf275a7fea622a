/*
 * Charges each line to the source current at that moment and either writes it or only counts it as
 * left out. Line and the library reports both pass Admit, which first lets Tick close a finished
 * window, and then hand their text to Write. No timer runs here, so a window closes at the first
 * Tick or Admit after its second is over.
 */
#include "server/ServerLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/Clock.h"

namespace orvoserver {

namespace {

constexpr uint64_t kWindow = 1000000;  // microseconds
// Sources told apart in one second; more share one count, so that the log's own books stay
// small whatever arrives.
constexpr size_t kMaxSources = 256;
constexpr const char* kOtherSources = "other sources";
constexpr size_t kNamedInReport = 3;

uint64_t Now() {
    return platform::SystemClock().NowMicroseconds();
}

}  // namespace

ServerLog::ServerLog(Sink sink) : ServerLog(std::move(sink), Limits{}) {}

ServerLog::ServerLog(Sink sink, Limits limits) : m_sink(std::move(sink)), m_limits(limits) {}

// Sources nest: each keeps the name it replaced and puts it back, so they must end in reverse
// order of creation.
ServerLog::Source::Source(ServerLog& log, std::string name)
    : m_log(log), m_previous(std::move(log.m_source)) {
    m_log.m_source = std::move(name);
}

ServerLog::Source::~Source() {
    m_log.m_source = std::move(m_previous);
}

void ServerLog::Line(const char* format, ...) {
    // Asked before formatting, so a refused line costs no formatting.
    if (!Admit()) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    // Cuts the text at 1023 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Write(text);
}

void ServerLog::Tick() {
    if (Now() - m_windowStart < kWindow) return;
    ReportLeftOut();
    m_windowStart = Now();
}

bool ServerLog::Admit() {
    Tick();
    const bool known = m_writtenBy.count(m_source) || m_writtenBy.size() < kMaxSources;
    const std::string& source = known ? m_source : std::string(kOtherSources);
    // Creates the entry even if the line is then refused, so a refused source takes a place too.
    // With 256 names held, the next new one shares the extra entry.
    uint32_t& bySource = m_writtenBy[source];
    if (m_written < m_limits.inAll && bySource < m_limits.perSource) {
        ++m_written;
        ++bySource;
        return true;
    }
    const bool counted = m_leftOutBy.count(source) || m_leftOutBy.size() < kMaxSources;
    ++m_leftOutBy[counted ? source : std::string(kOtherSources)];
    ++m_leftOut;
    return false;
}

void ServerLog::ReportLeftOut() {
    // Reset before the early return, since a window that left nothing out must also free its
    // budget.
    m_written = 0;
    m_writtenBy.clear();
    if (m_leftOut == 0) return;
    std::vector<std::pair<uint64_t, std::string>> most;
    for (const auto& [source, count] : m_leftOutBy) most.emplace_back(count, source);
    std::sort(most.begin(), most.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string text = "log: " + std::to_string(m_leftOut) + " lines left out in the last second:";
    for (size_t i = 0; i < most.size() && i < kNamedInReport; ++i)
        text += (i ? ", " : " ") + std::to_string(most[i].first) + " of " + most[i].second;
    // With 50, 20, 10, 6 and 4 lines left out, the first three are named and the text ends "and of
    // 2 more".
    if (most.size() > kNamedInReport)
        text += ", and of " + std::to_string(most.size() - kNamedInReport) + " more";
    m_leftOut = 0;
    m_leftOutBy.clear();
    // Bypasses Admit, so the summary uses no budget and cannot be left out.
    Write(text.c_str());
}

ServerLog::Reports::Reports(ServerLog& log) : m_log(log), m_previous(platform::SetReportSink(this)) {}

ServerLog::Reports::~Reports() {
    platform::SetReportSink(m_previous);
}

void ServerLog::Reports::Report(const platform::ReportEntry& entry) {
    // Checked before Admit, so hidden details use up no budget.
    if (entry.level == platform::ReportLevel::Detail && !platform::DetailReportsShown()) return;
    std::string_view text = entry.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) return;
    if (!m_log.Admit()) return;
    m_log.Write(std::string(text).c_str());
}

void ServerLog::Write(const char* text) {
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
