#pragma once

// The local server's program as the tests start it: with the given arguments (and standard
// input), its outputs on pipes; killed with SIGKILL if it is still running when dropped. Another
// build of the program may be named (a benchmark's baseline).

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

extern char** environ;

namespace orvotest {

struct Program {
    pid_t pid = -1;
    int out = -1;
    int err = -1;

    explicit Program(const std::vector<std::string>& args, const std::string& input = "",
                     std::string program = ORVO_SERVER_PROGRAM) {
        int o[2], e[2], in[2];
        if (pipe(o) || pipe(e) || pipe(in)) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, o[1], 1);
        posix_spawn_file_actions_adddup2(&actions, e[1], 2);
        for (int fd : {o[0], e[0], in[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<char*> argv;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(o[1]);
        close(e[1]);
        close(in[0]);
        if (!input.empty()) (void)!write(in[1], input.data(), input.size());
        close(in[1]);
        out = o[0];
        err = e[0];
    }
    ~Program() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(out);
        close(err);
    }
    // The first line on standard output, waiting at most `timeoutMs` for each byte.
    std::string FirstLine(int timeoutMs = 10000) {
        std::string line;
        char c;
        pollfd p{out, POLLIN, 0};
        while (poll(&p, 1, timeoutMs) > 0 && read(out, &c, 1) == 1 && c != '\n') line.push_back(c);
        return line;
    }
    static std::string ReadAll(int fd) {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
        return text;
    }
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }
};

}  // namespace orvotest
