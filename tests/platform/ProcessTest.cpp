#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/Process.h"
#include "support/TempFolder.h"

namespace {

// True once every process that holds the writing end of the FIFO open for reading at `fd` has
// closed it (each one ended); false when one still holds it after a bound that only a process
// left running reaches.
bool WritersEnd(int fd) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
        char byte;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got == 0) return true;  // no writer left
        if (got < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd readable = {fd, POLLIN, 0};
        ::poll(&readable, 1, 100);
    }
    return false;
}

// A program run for its answer ends with everything it started and left in its process group:
// what it leaves running when it ends, and all of it when its time is up. Each of its
// processes holds the FIFO open until it ends.
TEST(ProcessTest, RunProgramEndsWhatTheProgramStarted) {
    struct Case {
        const char* label;
        const char* script;
        int milliseconds;
        bool ends;
    };
    const Case cases[] = {
        {"it answers and ends, leaving a child", "exec 3>\"$1\"\nsleep 600 >/dev/null &\necho launch 1\n",
         60000, true},
        {"its time is up, a child beside it", "exec 3>\"$1\"\nsleep 600 >/dev/null &\nexec sleep 600\n", 300,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        orvotest::TempFolder folder;
        const std::string program = folder.Write("program", std::string("#!/bin/sh\n") + c.script);
        ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
        const std::string fifo = folder / "held";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string output;
        int status = -1, error = 0;
        EXPECT_EQ(platform::RunProgram(program, {fifo}, c.milliseconds, 64, &output, &status, &error),
                  c.ends);
        if (c.ends) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(output, "launch 1\n");
        } else {
            EXPECT_EQ(error, ETIMEDOUT);
        }
        EXPECT_TRUE(WritersEnd(fd));
        ::close(fd);
    }
}

}  // namespace
