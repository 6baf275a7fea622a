#pragma once

// The game program as its own process for the tests that play it end to end: a copy of the
// build's demo data, headless, the log-on scripted for an account, a script for the scripted
// player, and run, configuration and home folders of its own (so several games run side by
// side, each with its own launcher handshake). The test steps the local server and answers the
// handshakes while the games run; a game that does not end in time is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/system/GameSpawn.h"
#include "platform/NamedObject.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

namespace gametest {

class CGameProcess {
public:
    // The data copied and the handshake made; Ready() says whether both worked.
    explicit CGameProcess(uint16_t serverPort) {
        std::error_code error;
        std::filesystem::copy(
            ORVO_DEMO_DATA_DIR, m_Data.Path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, error);
        m_Run.MakeFolder("run/orvo");
        platform::SetNamedObjectFolder(m_Run / "run/orvo");
        m_bReady = !error && m_Launcher.Create("vant_game", 0, 1);
        platform::SetNamedObjectFolder("");
        m_Data.Write("server.cfg", "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(serverPort) +
                                       "\nend 0.0.0.0 0\n");
    }
    ~CGameProcess() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    CGameProcess(const CGameProcess&) = delete;
    CGameProcess& operator=(const CGameProcess&) = delete;

    bool Ready() const { return m_bReady; }
    bool Running() const { return m_Pid > 0; }
    pid_t Pid() const { return m_Pid; }
    const orvotest::TempFolder& Run() const { return m_Run; }

    // Starts the game on the script with the account's scripted log-on; extra settings go into
    // its environment after the usual ones.
    bool Start(const std::string& script, const std::string& account,
               const std::map<std::string, std::string>& extra = {}) {
        Environment env = InheritedEnvironment("ORVO_");
        SetGameEnvironment(env, m_Data.Path(), m_Run, account);
        env["ORVO_SCRIPT"] = m_Run.Write("player.script", script);
        env["ORVO_UDP_PORT"] = "0";
        for (const auto& [key, value] : extra) env[key] = value;
        LeaveLeaksToTheInProcessTests(env);
        m_Pid = SpawnProgram({ORVO_GAME_PROGRAM, "-window"}, env, m_Run / "game.out");
        const bool started = m_Pid > 0;
        return started;
    }

    // One look at the process: the handshake answered, its end collected.
    void Poll() {
        if (m_Pid <= 0) return;
        m_Launcher.Wait(0);
        int status = 0;
        if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
            m_Pid = -1;
            m_nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }
    // The exit status once ended; -1 while it runs.
    int Status() const { return m_Pid > 0 ? -1 : m_nStatus; }
    // A signal to the running game (as its session's end or Ctrl+C would send it).
    void Signal(int signal) {
        if (m_Pid > 0) kill(m_Pid, signal);
    }

    std::string Output() const { return m_Run.Read("game.out"); }
    bool Printed(const std::string& text) const { return Output().find(text) != std::string::npos; }

private:
    orvotest::TempFolder m_Data;
    orvotest::TempFolder m_Run;
    platform::NamedSemaphore m_Launcher;
    pid_t m_Pid = -1;
    int m_nStatus = -1;
    bool m_bReady = false;
};

// Runs the games until all have ended (the server stepped meanwhile) or the time is up; false
// when one was still running.
inline bool RunGames(orvotest::LocalServer& server, const std::vector<CGameProcess*>& games,
                     int seconds = 240) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        bool running = false;
        for (CGameProcess* game : games) {
            game->Poll();
            running = running || game->Running();
        }
        if (!running) return true;
        server.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace gametest
