#pragma once

// Lines typed on the program's standard input, taken without ever waiting: a program that runs
// a frame loop asks once a frame whether a whole line has arrived. The end of the input (or an
// error reading it) ends the lines for good. A line longer than kMaxLineLength is cut there.

#include <cstddef>
#include <string>

namespace platform {

class StandardInputLines {
public:
    static constexpr std::size_t kMaxLineLength = 65536;

    explicit StandardInputLines(int descriptor = 0) : m_nDescriptor(descriptor) {}
    // The next whole line without its line end (and a CR before it); false when none is there.
    bool TakeLine(std::string* line);
    bool HasEnded() const { return m_bEnded; }

private:
    bool TakePending(std::string* line);

    int m_nDescriptor;
    std::string m_strPending;
    bool m_bEnded = false;
};

}  // namespace platform
