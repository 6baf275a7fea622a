#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/NamedObject.h"
#include "support/TempFolder.h"

namespace {

using platform::NamedObject;
using platform::NamedSemaphore;

// Runs `child` in a forked process; the parent gets a pipe to learn when the child is ready
// and the child's pid.
struct Child {
    pid_t pid = -1;
    int ready = -1;  // readable end: one byte when the child is ready
    int go = -1;     // writable end: one byte lets the child go on
};

template <typename F>
Child Fork(F body) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) return Child();
    Child c;
    c.pid = ::fork();
    if (c.pid == 0) {
        ::close(up[0]);
        ::close(down[1]);
        body(up[1], down[0]);
        ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    c.ready = up[0];
    c.go = down[1];
    return c;
}

bool WaitReady(const Child& c) {
    char b = 0;
    return ::read(c.ready, &b, 1) == 1;
}
void Signal(int fd) {
    const char b = 1;
    (void)!::write(fd, &b, 1);
}
void Await(int fd) {
    char b = 0;
    (void)!::read(fd, &b, 1);
}
int Reap(const Child& c) {
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    ::close(c.ready);
    ::close(c.go);
    return status;
}

class NamedObjectTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetNamedObjectFolder(m_dir / "not/yet/there"); }
    void TearDown() override { platform::SetNamedObjectFolder(""); }
    orvotest::TempFolder m_dir;
};

TEST_F(NamedObjectTest, ExistsWhileAnyHolderLives) {
    EXPECT_FALSE(NamedObject::Exists("vant_launch"));
    NamedObject probe;
    EXPECT_FALSE(probe.Open("vant_launch"));  // opening never creates
    {
        NamedObject mutex;
        ASSERT_TRUE(mutex.Create("vant_launch"));
        EXPECT_TRUE(NamedObject::Exists("vant_launch"));
        NamedObject second;
        ASSERT_TRUE(second.Open("vant_launch"));
        mutex.Close();
        EXPECT_TRUE(NamedObject::Exists("vant_launch"));  // the second holder keeps it
    }
    EXPECT_FALSE(NamedObject::Exists("vant_launch"));
    NamedObject bad;
    EXPECT_FALSE(bad.Create("../escape"));
    EXPECT_FALSE(bad.Create(""));
}

TEST_F(NamedObjectTest, AHolderThatCrashesReleasesTheObject) {
    Child c = Fork([](int up, int down) {
        NamedObject mutex;
        if (!mutex.Create("vant_launch")) ::_exit(2);
        Signal(up);
        Await(down);
        ::raise(SIGKILL);  // no destructor, no clean-up: as a crash
    });
    ASSERT_TRUE(WaitReady(c));
    EXPECT_TRUE(NamedObject::Exists("vant_launch"));
    Signal(c.go);
    const int status = Reap(c);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(NamedObject::Exists("vant_launch"));
}

// The launcher's handshake: it creates the semaphore with count 0, the game opens it, releases
// it once and keeps it open while it runs; the object vanishes with the game even when the
// game crashes.
TEST_F(NamedObjectTest, SemaphoreHandshakeBetweenProcesses) {
    NamedSemaphore launcher;
    ASSERT_TRUE(launcher.Create("vant_game", 0, 1));
    EXPECT_FALSE(launcher.Wait(0));
    NamedSemaphore twice;
    EXPECT_FALSE(twice.Create("vant_game", 0, 1));  // it exists: another creator is refused

    Child game = Fork([](int up, int down) {
        NamedSemaphore semaphore;
        if (!semaphore.Open("vant_game") || !semaphore.Release()) ::_exit(2);
        Signal(up);
        Await(down);
        ::raise(SIGKILL);
    });
    ASSERT_TRUE(WaitReady(game));
    ASSERT_TRUE(launcher.Wait(5000));  // bounded: the release has already been sent
    EXPECT_TRUE(launcher.Release());   // count back to 1
    EXPECT_FALSE(launcher.Release());  // the maximum is 1
    launcher.Close();
    EXPECT_TRUE(NamedObject::Exists("vant_game"));  // the game keeps it
    Signal(game.go);
    EXPECT_TRUE(WIFSIGNALED(Reap(game)));
    EXPECT_FALSE(NamedObject::Exists("vant_game"));

    NamedSemaphore orphan;
    EXPECT_FALSE(orphan.Open("vant_game"));
    EXPECT_FALSE(orphan.Release());
}

}  // namespace
