#pragma once

// The server's log: one line per message handled and per event worth knowing (connections,
// log-ons, rooms, matches). Lines go to standard error unless a sink is given (a file, or a
// test that keeps them). Passwords and password hashes never reach it.

#include <functional>
#include <string>

namespace orvoserver {

class ServerLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    // With no sink, lines go to standard error.
    explicit ServerLog(Sink sink = {});

    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    Sink m_sink;
};

}  // namespace orvoserver
