#pragma once

// The server's log: one line per message handled and per event worth knowing (connections,
// log-ons, rooms, matches). Lines go to standard error unless a sink is given (a file, or a
// test that keeps them). Passwords and password hashes never reach it.
//
// It is bounded, so that nobody can fill a disk with it: in each second at most `perSource`
// lines of one source (a logged-on user, or an address before its log-on) and at most `inAll`
// lines of all sources are written. What is left out is counted, and once the second is over
// one line says how many lines were left out, and of which sources the most.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/Report.h"

namespace orvoserver {

class ServerLog {
public:
    using Sink = std::function<void(const std::string& line)>;
    struct Limits {
        uint32_t perSource = 200;  // lines a second of one source
        uint32_t inAll = 2000;     // lines a second of all sources
    };

    // With no sink, lines go to standard error.
    explicit ServerLog(Sink sink = {});
    ServerLog(Sink sink, Limits limits);

    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the count of what the last second left out, once it is over.
    void Tick();

    // Lines written while a Source lives count against its name ("user 65537", "127.0.0.1");
    // other lines are the server's own.
    class Source {
    public:
        Source(ServerLog& log, std::string name);
        ~Source();
        Source(const Source&) = delete;
        Source& operator=(const Source&) = delete;

    private:
        ServerLog& m_log;
        std::string m_previous;
    };

    // What the libraries the server stands on report (the network library's line on a refused
    // package, say) as lines of this log, under its bounds and counted against the source the
    // server handles at the time, so that no client fills standard output through them. The
    // program installs one for as long as it runs; the sink it replaced comes back after.
    class Reports final : public platform::ReportSink {
    public:
        explicit Reports(ServerLog& log);
        ~Reports() override;
        Reports(const Reports&) = delete;
        Reports& operator=(const Reports&) = delete;
        void Report(const platform::ReportEntry& entry) override;

    private:
        ServerLog& m_log;
        platform::ReportSink* m_previous;
    };

private:
    bool Admit();
    void Write(const char* text);
    void ReportLeftOut();

    Sink m_sink;
    Limits m_limits;
    std::string m_source = "the server";
    uint64_t m_windowStart = 0;  // microseconds
    uint32_t m_written = 0;
    std::map<std::string, uint32_t> m_writtenBy;  // this second's lines by source
    std::map<std::string, uint64_t> m_leftOutBy;  // this second's left-out lines by source
    uint64_t m_leftOut = 0;
};

}  // namespace orvoserver
