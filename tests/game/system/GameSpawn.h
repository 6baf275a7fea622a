#pragma once

// How the tests that run the game program as a process of its own start it: the environment
// it runs in (this process's, less the settings it must not inherit, then the game's own:
// headless, on a data folder, with the handshakes, configuration and home of a run folder and
// the scripted log-on of an account) and the start itself, with no input and both outputs into
// one file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace gametest {

using Environment = std::map<std::string, std::string>;

// This process's environment without the variables whose names begin with `dropped`.
inline Environment InheritedEnvironment(const std::string& dropped) {
    Environment env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos && text.rfind(dropped, 0) != 0)
            env[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return env;
}

// The settings every game of the tests runs with; its room matches are short ones, of 20 s
// periods (the demo's room plays 5-minute ones). A request without an answer is told as stalled
// after two minutes instead of ten seconds, which a loaded machine's server and game can take
// between a click and its answer; the tests of the stall and of a silent server set their own.
inline void SetGameEnvironment(Environment& env, const std::string& data, const orvotest::TempFolder& run,
                               const std::string& account) {
    const Environment own = {{"SDL_VIDEODRIVER", "dummy"},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"ORVO_RENDER", "headless"},
                             {"ORVO_GAME_FOLDER", data},
                             {"XDG_RUNTIME_DIR", run / "run"},
                             {"XDG_CONFIG_HOME", run / "config"},
                             {"XDG_DATA_HOME", run / "data"},
                             {"XDG_STATE_HOME", run / "state"},
                             {"HOME", run.Path()},
                             {"ORVO_PERIOD_TIME", "20"},
                             {"ORVO_LOGIN_VIEW", "script"},
                             {"ORVO_LOGIN_ACCOUNT", account},
                             {"ORVO_LOGIN_PASSWORD", "orvo"},
                             {"ORVO_LOGIN_WINDOWED", "1"},
                             {"ORVO_REQUEST_STALL_MS", "120000"}};
    for (const auto& [key, value] : own) env[key] = value;
}

// Under the address sanitizer the leak checker's tracer can itself crash while a game with many
// threads exits; games whose exits are checked by their status and output leave their leaks to
// the in-process tests.
inline void LeaveLeaksToTheInProcessTests(Environment& env) {
    if (env.count("ASAN_OPTIONS") != 0) env["ASAN_OPTIONS"] += ":detect_leaks=0";
}

// Starts `argv` (the program first) with `env`, reading nothing and writing both outputs into
// `out`; the process's id, or -1 when it could not be started.
inline pid_t SpawnProgram(const std::vector<std::string>& argv, const Environment& env,
                          const std::string& out) {
    std::vector<std::string> envText;
    for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = argv;
    std::vector<char*> args;
    for (std::string& text : argText) args.push_back(text.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? pid : -1;
}

}  // namespace gametest
