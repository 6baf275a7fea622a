/*
 * Cuts the bytes of a descriptor into lines. TakeLine first serves what m_strPending already holds
 * and reads more only while poll reports input. Bytes behind a line end stay pending for the next
 * call, and after the input has ended the rest comes out as a last line.
 */
#include "platform/ConsoleInput.h"

#include <poll.h>
#include <unistd.h>

namespace platform {

bool StandardInputLines::TakePending(std::string* line) {
    const std::size_t end = m_strPending.find('\n');
    if (end == std::string::npos) {
        if (m_strPending.size() < kMaxLineLength) return false;
        *line = m_strPending.substr(0, kMaxLineLength);
        m_strPending.erase(0, kMaxLineLength);
        return true;
    }
    *line = m_strPending.substr(0, end < kMaxLineLength ? end : kMaxLineLength);
    m_strPending.erase(0, end + 1);
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

bool StandardInputLines::TakeLine(std::string* line) {
    if (line == nullptr) return false;
    if (TakePending(line)) return true;
    while (!m_bEnded) {
        pollfd descriptor{m_nDescriptor, POLLIN, 0};
        // The zero timeout makes poll return at once. A pipe closed by its writer counts as ready
        // too; the read then gives 0 and ends the input.
        if (poll(&descriptor, 1, 0) <= 0) return false;
        char bytes[4096];
        const ssize_t count = read(m_nDescriptor, bytes, sizeof(bytes));
        if (count <= 0) {
            m_bEnded = true;
            break;
        }
        m_strPending.append(bytes, static_cast<std::size_t>(count));
        if (TakePending(line)) return true;
    }
    // A last line without a line end still counts once the input has ended.
    if (m_strPending.empty()) return false;
    *line = m_strPending.substr(0, kMaxLineLength);
    m_strPending.clear();
    return true;
}

}  // namespace platform
