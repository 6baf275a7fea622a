/*
 * Feeds a StandardInputLines reader from a pipe in place of the real standard input. The tests
 * type text into the write end and take lines from the read end in the same thread, so a TakeLine
 * that waited for more input would hang the test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/ConsoleInput.h"

namespace {

class ConsoleInputTest : public ::testing::Test {
protected:
    ConsoleInputTest() { EXPECT_EQ(pipe(m_fds), 0); }
    ~ConsoleInputTest() override {
        close(m_fds[0]);
        if (m_fds[1] >= 0) close(m_fds[1]);
    }
    void Type(const std::string& text) {
        ASSERT_EQ(write(m_fds[1], text.data(), text.size()), ssize_t(text.size()));
    }
    void EndInput() {
        close(m_fds[1]);
        // Marks the write end as closed, so the destructor does not close the same descriptor
        // number twice.
        m_fds[1] = -1;
    }
    int m_fds[2] = {-1, -1};
};

TEST_F(ConsoleInputTest, WholeLinesArriveWithoutWaitingAndTheLastOneAtTheEnd) {
    platform::StandardInputLines lines(m_fds[0]);
    std::string line;
    EXPECT_FALSE(lines.TakeLine(&line));
    // The carriage return before a newline is dropped, and "thi" is held back until its line is
    // complete.
    Type("first\nsecond\r\nthi");
    ASSERT_TRUE(lines.TakeLine(&line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(lines.TakeLine(&line));
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(lines.TakeLine(&line));
    Type("rd");
    EXPECT_FALSE(lines.TakeLine(&line));
    EndInput();
    // With the input ended, the unfinished "thi" plus "rd" is handed out as a last line.
    ASSERT_TRUE(lines.TakeLine(&line));
    EXPECT_EQ(line, "third");
    EXPECT_FALSE(lines.TakeLine(&line));
    EXPECT_TRUE(lines.HasEnded());
}

TEST_F(ConsoleInputTest, AnEndlessLineIsCutAtTheLimit) {
    platform::StandardInputLines lines(m_fds[0]);
    // Exactly as much as a pipe holds, and as long as the longest line.
    Type(std::string(platform::StandardInputLines::kMaxLineLength, 'x'));
    std::string line;
    ASSERT_TRUE(lines.TakeLine(&line));
    EXPECT_EQ(line.size(), platform::StandardInputLines::kMaxLineLength);
    // The cut line leaves nothing behind: the next one is "tail", without an empty line before it.
    Type("tail\n");
    ASSERT_TRUE(lines.TakeLine(&line));
    EXPECT_EQ(line, "tail");
}

}  // namespace
