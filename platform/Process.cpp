#include "platform/Process.h"

#include <fcntl.h>
#include <spawn.h>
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
