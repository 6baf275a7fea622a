#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {

bool StartProcess(const std::string& program, const std::vector<std::string>& arguments, int* processId,
                  int* error) {
    std::vector<std::string> argv;
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    pid_t pid = -1;
    const int result = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, pointers.data(), environ);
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
