#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

extern char** environ;

namespace platform {

namespace {

// Real time, as WaitForProcess waits: a program's time is not the fake clock of a test.
int64_t RealMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// posix_spawn of the program with its arguments (the program's path first) and this process's
// environment, in a process group of its own when asked: 0, or the error number.
int Spawn(const std::string& program, const std::vector<std::string>& arguments,
          const posix_spawn_file_actions_t* actions, pid_t& pid, bool ownGroup = false) {
    std::vector<std::string> argv;
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    const int result = ::posix_spawn(&pid, program.c_str(), actions, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return result;
}

// Whether the child has ended, without collecting it: until it is collected its number stays
// its own, and so does the number of its process group.
bool HasEnded(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// What is left in the pipe, without waiting for more.
void ReadWaiting(int fd, std::size_t maxOutput, std::string& said) {
    for (;;) {
        pollfd readable = {fd, POLLIN, 0};
        if (::poll(&readable, 1, 0) <= 0) return;
        char chunk[4096];
        const ssize_t got = ::read(fd, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        if (said.size() < maxOutput) said.append(chunk, std::min(std::size_t(got), maxOutput - said.size()));
    }
}

}  // namespace

bool StartProcess(const std::string& program, const std::vector<std::string>& arguments, int* processId,
                  int* error) {
    pid_t pid = -1;
    const int result = Spawn(program, arguments, nullptr, pid);
    if (result != 0) {
        if (error != nullptr) *error = result;
        return false;
    }
    if (processId != nullptr) *processId = int(pid);
    return true;
}

bool WaitForProcess(int processId, int milliseconds, int* status) {
    // Polled: a signal handler installed with restarting calls would keep a blocking wait from
    // ever returning to a caller that has to pass the signal on.
    if (processId <= 0) {  // never "any child"
        if (status != nullptr) *status = -1;
        return true;
    }
    for (int waited = 0;; waited += 10) {
        int raw = 0;
        const pid_t ended = ::waitpid(pid_t(processId), &raw, WNOHANG);
        if (ended == pid_t(processId) || (ended < 0 && errno != EINTR)) {
            int result = -1;
            if (ended == pid_t(processId) && WIFEXITED(raw)) result = WEXITSTATUS(raw);
            if (ended == pid_t(processId) && WIFSIGNALED(raw)) result = 128 + WTERMSIG(raw);
            if (status != nullptr) *status = result;
            return true;
        }
        if (waited >= milliseconds) return false;
        const timespec pause = {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

bool RunProgram(const std::string& program, const std::vector<std::string>& arguments, int milliseconds,
                std::size_t maxOutput, std::string* output, int* status, int* error) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        if (error != nullptr) *error = errno;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // In a group of its own, so that what it starts ends with it.
    const int started = Spawn(program, arguments, &actions, pid, true);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (started != 0) {
        ::close(pipeFds[0]);
        if (error != nullptr) *error = started;
        return false;
    }
    std::string said;
    const int64_t end = RealMilliseconds() + milliseconds;
    // Read until the program closes its output or ends (what it started may keep the output
    // open), or its time is up.
    bool ended = false;
    for (;;) {
        ended = HasEnded(pid);
        const int64_t left = end - RealMilliseconds();
        if (ended || left <= 0) break;
        pollfd readable = {pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(left < 100 ? left : 100));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(pipeFds[0], chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (said.size() < maxOutput) said.append(chunk, std::min(std::size_t(got), maxOutput - said.size()));
    }
    for (int64_t left; !ended && (left = end - RealMilliseconds()) > 0;) {
        const timespec pause = {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
        ended = HasEnded(pid);
    }
    if (ended) ReadWaiting(pipeFds[0], maxOutput, said);
    ::close(pipeFds[0]);
    // Whatever it started and left running ends with it, and so does a program whose time is up.
    ::kill(-pid, SIGKILL);
    int result = -1;
    WaitForProcess(int(pid), 10000, &result);
    if (!ended) {
        if (error != nullptr) *error = ETIMEDOUT;
        return false;
    }
    if (output != nullptr) *output = std::move(said);
    if (status != nullptr) *status = result;
    return true;
}

bool SignalProcess(int processId, int signal) {
    return processId > 0 && ::kill(pid_t(processId), signal) == 0;
}

int CurrentProcessId() {
    return int(::getpid());
}

bool IsProgramFileRunning(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno == ETXTBSY;
    ::close(fd);
    return false;
}

}  // namespace platform
