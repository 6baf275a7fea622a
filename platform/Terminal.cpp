/*
 * Reads lines and secrets straight from descriptors with read(), without stdio buffering, and
 * wipes memory that held them. The line readers share one pattern: a read interrupted by a signal
 * is repeated, bytes beyond the length limit are dropped, and the result tells whether anything
 * was read at all. An empty line thus answers true with an empty text, and only an end or error
 * before the first byte answers false.
 */
#include "platform/Terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Zeroes memory in a way the compiler may not drop as a dead store.
void EraseBytes(void* bytes, std::size_t size) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
    while (size-- > 0) *p++ = 0;
}

void CutLineEnd(std::string& line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace

bool OwnsTerminal(int descriptor) {
    if (isatty(descriptor) != 1) return false;
    const pid_t foreground = tcgetpgrp(descriptor);
    // tcgetpgrp gives -1 when the terminal is not the one controlling this process, hence the test
    // for a positive group.
    return foreground > 0 && foreground == getpgrp();
}

bool ReadHiddenLine(const std::string& prompt, std::string& line) {
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    termios saved{};
    // Fails when standard input is a pipe or a file; the line is then read with no settings to
    // change or restore.
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // The line feed is still echoed, so output after the hidden line starts on a new one.
        quiet.c_lflag |= ECHONL;
        // TCSAFLUSH also discards keys typed but not yet read, so nothing typed before the prompt
        // gets into the answer.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    line.clear();
    bool any = false;
    for (;;) {
        char c = 0;
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        any = true;
        if (c == '\n') break;
        // Longer input is still read up to its line end, so the excess is not taken for the next
        // line.
        if (line.size() < 4096) line.push_back(c);
        EraseBytes(&c, 1);
    }
    if (terminal) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    CutLineEnd(line);
    return any;
}

bool ReadLine(int descriptor, std::string& line, std::size_t maxLength) {
    line.clear();
    bool any = false;
    for (;;) {
        char c = 0;
        const ssize_t got = read(descriptor, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        any = true;
        if (c == '\n') break;
        if (line.size() < maxLength) line.push_back(c);
    }
    CutLineEnd(line);
    return any;
}

bool ReadFirstLine(int descriptor, std::string& line, std::size_t maxLength) {
    line.clear();
    bool any = false;
    char buffer[256];
    bool done = false;
    while (!done) {
        // Reading in blocks may take bytes behind the line end; they are lost, which is acceptable
        // because the descriptor is closed below.
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        any = true;
        for (ssize_t i = 0; i < got && !done; ++i) {
            if (buffer[i] == '\n') {
                done = true;
            } else if (line.size() < maxLength) {
                line.push_back(buffer[i]);
            }
        }
    }
    EraseBytes(buffer, sizeof buffer);
    close(descriptor);
    CutLineEnd(line);
    return any;
}

bool ReadFirstLineOfFile(const std::string& path, std::string& line, std::size_t maxLength) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    // ReadFirstLine closes the descriptor, so it must not be closed here again.
    return ReadFirstLine(descriptor, line, maxLength);
}

bool WaitForInput(int descriptor, int timeoutMs) {
    pollfd entry{};
    entry.fd = descriptor;
    entry.events = POLLIN;
    // poll would wait without end on a negative timeout, so that becomes a check without waiting.
    // An error or a signal counts as no input.
    const int ready = poll(&entry, 1, timeoutMs < 0 ? 0 : timeoutMs);
    return ready > 0;
}

bool TakeEnvironmentValue(const char* name, std::string& value) {
    char* found = std::getenv(name);
    if (found == nullptr) return false;
    // Copied first, because `found` points into the environment itself, which is wiped next.
    value = found;
    // The environment the process was started with stays readable (/proc/<pid>/environ) for
    // its whole life: removing the variable alone would leave the value there.
    EraseBytes(found, std::strlen(found));
    unsetenv(name);
    return true;
}

void EraseSecret(std::string& text) {
    // Wiped before clear(), which sets the length to zero but need not touch the bytes.
    if (!text.empty()) EraseBytes(&text[0], text.size());
    text.clear();
}

void EraseSecret(std::u16string& text) {
    if (!text.empty()) EraseBytes(&text[0], text.size() * sizeof(char16_t));
    text.clear();
}

}  // namespace platform
