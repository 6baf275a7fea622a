// Starts the game program as the launcher does once its update is done, for a build that runs
// the game without the launcher's update servers: makes the handshake "vant_game", starts the
// program with the arguments given, waits (up to a minute) for the program to release the
// handshake, and returns the program's exit code.
//   orvo_gamestart <game program> [arguments...]
// A password given for a scripted log-on (ORVO_LOGIN_PASSWORD) reaches the game through a pipe
// (ORVO_LOGIN_PASSWORD_FD), never through the environment: a process's environment stays
// readable to every program of its user for its whole run. A descriptor the starter is given
// instead (ORVO_LOGIN_PASSWORD_FD, as `make run` does) goes on to the game as it is. A quit
// signal (SIGTERM, SIGINT, SIGHUP) the starter gets is passed on to the game, which ends in
// its order; the starter still returns the game's exit code once it has ended.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/NamedObject.h"
#include "platform/Process.h"
#include "platform/ProgramInfo.h"
#include "platform/Terminal.h"

namespace {

// A pipe that holds the password and the read end the game inherits; -1 when none is given or
// the pipe cannot be made.
int HandOverPassword() {
    std::string password;
    if (!platform::TakeEnvironmentValue("ORVO_LOGIN_PASSWORD", password)) return -1;
    password.push_back('\n');
    int fds[2] = {-1, -1};
    bool written = pipe(fds) == 0;
    for (size_t sent = 0; written && sent < password.size();) {
        const ssize_t n = write(fds[1], password.data() + sent, password.size() - sent);
        written = n > 0;
        sent += written ? size_t(n) : 0;
    }
    platform::EraseSecret(password);
    if (fds[1] >= 0) close(fds[1]);
    if (!written) {
        if (fds[0] >= 0) close(fds[0]);
        std::fprintf(stderr, "orvo_gamestart: the password cannot be handed to the game\n");
        return -1;
    }
    setenv("ORVO_LOGIN_PASSWORD_FD", std::to_string(fds[0]).c_str(), 1);
    return fds[0];
}

volatile sig_atomic_t g_nGame = 0;

extern "C" void PassOnQuitSignal(int signal) {
    if (g_nGame > 0) kill(pid_t(g_nGame), signal);
}

// From the game's start on, whoever ends the starter ends the game in its order instead.
void PassOnQuitSignals(int game) {
    g_nGame = game;
    struct sigaction action = {};
    action.sa_handler = PassOnQuitSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

constexpr char kUsage[] =
    "usage: orvo_gamestart <game program> [arguments...]\n"
    "       orvo_gamestart --help | --version\n"
    "Starts the game as the launcher does after its update (the handshake \"vant_game\"), with the\n"
    "arguments given, and ends with the game's exit status.\n";

int main(int argc, char** argv) {
    // What follows the program is the game's own: only the first argument is looked at.
    if (argc >= 2 && platform::AnswerProgramInfo(2, argv, "orvo_gamestart", kUsage)) return 0;
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const int passwordPipe = HandOverPassword();
    platform::NamedSemaphore handshake;
    if (!handshake.Create("vant_game", 0, 1)) {
        std::fprintf(stderr, "orvo_gamestart: a game or a launcher runs already\n");
        return 1;
    }
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    int pid = 0, error = 0;
    const bool started = platform::StartProcess(argv[1], arguments, &pid, &error);
    if (passwordPipe >= 0) close(passwordPipe);  // the game holds its own end now
    if (!started) {
        std::fprintf(stderr, "orvo_gamestart: cannot start %s (error %d)\n", argv[1], error);
        return 1;
    }
    PassOnQuitSignals(pid);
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
    while (!ended) {
        const pid_t got = waitpid(pid, &status, 0);
        if (got == pid) break;
        if (got < 0 && errno != EINTR) return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
