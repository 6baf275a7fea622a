// Starts the game program as the launcher does once its update is done, for a build that runs
// the game without the launcher's update servers: makes the handshake "vant_game", starts the
// program with the arguments given, waits (up to a minute) for the program to release the
// handshake, and returns the program's exit code.
//   orvo_gamestart <game program> [arguments...]
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/NamedObject.h"
#include "platform/Process.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvo_gamestart <game program> [arguments...]\n");
        return 2;
    }
    platform::NamedSemaphore handshake;
    if (!handshake.Create("vant_game", 0, 1)) {
        std::fprintf(stderr, "orvo_gamestart: a game or a launcher runs already\n");
        return 1;
    }
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    int pid = 0, error = 0;
    if (!platform::StartProcess(argv[1], arguments, &pid, &error)) {
        std::fprintf(stderr, "orvo_gamestart: cannot start %s (error %d)\n", argv[1], error);
        return 1;
    }
    // The answer comes once the game has passed its checks; a game that ends before (a failed
    // check, a closed log-on) is waited for below all the same.
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 600 && !ended; ++waited) {
        if (handshake.Wait(100)) {
            handshake.Release();
            break;
        }
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!ended && waitpid(pid, &status, 0) != pid) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
