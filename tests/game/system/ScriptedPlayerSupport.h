#pragma once

// The game program played by a script, as CI plays it: its own process on a copy of the build's
// demo data, headless, the log-on answered by a local server in the test's process, a script file
// for the scripted player. The script's own limits count frames, so a loaded machine slows a
// session without failing it; the fixture gives up on a game only when it shows no sign of life
// for a long while (no frame counted in its heartbeat file, no line of output): such a game is
// killed and the test fails. Every scripted session's test uses this fixture, whichever file it
// stands in.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/system/GameSpawn.h"
#include "platform/NamedObject.h"
#include "support/ServerTestSupport.h"
#include "support/TempFolder.h"

namespace scriptedtest {

namespace fs = std::filesystem;

class ScriptedPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code error;
        fs::copy(ORVO_DEMO_DATA_DIR, m_Data.Path(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        ASSERT_FALSE(error) << error.message();
        m_Run.MakeFolder("run/orvo");
        platform::SetNamedObjectFolder(m_Run / "run/orvo");
        ASSERT_TRUE(m_Launcher.Create("vant_game", 0, 1));
        m_Data.Write("server.cfg", "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(m_Server.Port()) +
                                       "\nend 0.0.0.0 0\n");
    }
    void TearDown() override {
        for (pid_t pid : {m_Game, m_Companion, m_Playback})
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        platform::SetNamedObjectFolder("");
    }

    // Starts the game on the script, with the scripted log-on of the account; `extra` adds to or
    // replaces the environment it is given.
    void Start(const std::string& script, const std::string& account = "player1",
               const gametest::Environment& extra = {}) {
        Spawn(m_Run, m_Run.Write("player.script", script), account, m_Game, extra);
    }

    // A game of its own run folder (its handshake, settings and output "game.out" there) on the
    // script file; `extra` adds to or replaces the environment it is given.
    void Spawn(orvotest::TempFolder& run, const std::string& script, const std::string& account, pid_t& pid,
               const gametest::Environment& extra = {}) {
        gametest::Environment env = gametest::InheritedEnvironment("ORVO_");
        gametest::SetGameEnvironment(env, m_Data.Path(), run, account);
        env["ORVO_SCRIPT"] = script;
        // Games side by side each get a UDP port of their own.
        env["ORVO_UDP_PORT"] = "0";
        // Each match frame's hash goes to the output, where two games' can be compared, and
        // every 60th frame where the ball and the players stand.
        env["ORVO_FRAME_HASH"] = "1";
        env["ORVO_FRAME_POSITIONS"] = "60";
        env["ORVO_SCRIPT_HEARTBEAT"] = run / "heartbeat";
        for (const auto& [name, value] : extra) env[name] = value;
        gametest::LeaveLeaksToTheInProcessTests(env);
        pid = gametest::SpawnProgram({ORVO_GAME_PROGRAM, "-window"}, env, run / "game.out");
        ASSERT_GT(pid, 0);
        m_mapRunOf[pid] = run.Path();
    }

    // The seconds a game may show no sign of life before it is taken as hung.
    static constexpr int kHangSeconds = 180;

    // The exit status once the game has ended, with the server and the launcher's handshake
    // answered meanwhile; -1 when it showed no sign of life for kHangSeconds (it is killed by
    // TearDown).
    int WaitEnd(const std::function<void()>& meanwhile = nullptr) {
        return WaitEndOf(m_Game, kHangSeconds, meanwhile);
    }
    // The same for any game the fixture started, given up on after `seconds` without a sign of
    // life: a frame counted or a line written. However slow the machine, a game that goes on
    // is waited for; its script's frame limits end one that goes nowhere.
    int WaitEndOf(pid_t& pid, int seconds, const std::function<void()>& meanwhile = nullptr) {
        const std::string run = m_mapRunOf.count(pid) != 0 ? m_mapRunOf[pid] : m_Run.Path();
        std::string sign = SignOfLife(run);
        auto lastSign = std::chrono::steady_clock::now();
        int status = 0;
        for (int polls = 0; std::chrono::steady_clock::now() - lastSign < std::chrono::seconds(seconds);
             ++polls) {
            if (meanwhile) meanwhile();
            if (Ended(pid, status)) return status;
            if (!m_bServerStopped) m_pServer->Step();
            m_Launcher.Wait(0);
            if (m_Companion > 0) m_CompanionLauncher.Wait(0);
            if (m_Playback > 0) m_PlaybackLauncher.Wait(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (polls % 250 != 0) continue;  // about twice a second
            const std::string now = SignOfLife(run);
            if (now != sign) {
                sign = now;
                lastSign = std::chrono::steady_clock::now();
            }
        }
        return -1;
    }
    // What changes while a game of that run folder lives: its frame count and its output's size.
    static std::string SignOfLife(const std::string& run) {
        std::error_code error;
        const auto size = fs::file_size(fs::path(run) / "game.out", error);
        std::string sign = error ? "-" : std::to_string(size);
        if (std::FILE* file = std::fopen((fs::path(run) / "heartbeat").c_str(), "r")) {
            char frames[32] = {};
            if (std::fgets(frames, sizeof frames, file) != nullptr) sign += std::string(" ") + frames;
            std::fclose(file);
        }
        return sign;
    }
    // Whether the game has ended, with its exit status; its pid is then forgotten.
    static bool Ended(pid_t& pid, int& status) {
        int raw = 0;
        if (pid <= 0 || waitpid(pid, &raw, WNOHANG) != pid) return false;
        pid = -1;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return true;
    }

    std::string Output() const { return m_Run.Read("game.out"); }

    // The frame hashes of each match a game played or played back: every run of rising frame
    // numbers among its "===FRAME HASH===" lines (the counter starts again with each match) that
    // is long enough to be one, in the order played.
    static std::vector<std::map<int, std::string>> MatchRuns(const std::string& output, size_t least = 1000) {
        std::vector<std::map<int, std::string>> runs(1);
        int last = -1;
        std::istringstream lines(output);
        const std::string tag = "===FRAME HASH===, ";
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(tag, 0) != 0) continue;
            const size_t comma = line.find(", ", tag.size());
            if (comma == std::string::npos) continue;
            const int frame = std::atoi(line.c_str() + tag.size());
            if (frame <= last) runs.emplace_back();
            last = frame;
            runs.back()[frame] = line.substr(comma + 2);
        }
        std::vector<std::map<int, std::string>> matches;
        for (auto& run : runs)
            if (run.size() > least) matches.push_back(std::move(run));
        return matches;
    }
    // Frames two runs both hold, and the first of them whose hashes differ (-1 none).
    static std::pair<int, int> Compare(const std::map<int, std::string>& a,
                                       const std::map<int, std::string>& b) {
        int shared = 0, parted = -1;
        for (const auto& [frame, hash] : a) {
            const auto other = b.find(frame);
            if (other == b.end()) continue;
            ++shared;
            if (other->second != hash && parted < 0) parted = frame;
        }
        return {shared, parted};
    }
    bool Printed(const std::string& text) const { return Output().find(text) != std::string::npos; }

    // How far the ball and each player ("ball", "p0", "p1", ...) got from where the first match
    // of the output's "===FRAME POSITIONS===" lines saw it first, across the pitch (lines of
    // frames before the stage stood name nobody).
    static std::map<std::string, float> Spread(const std::string& output) {
        std::map<std::string, std::pair<float, float>> first;
        std::map<std::string, float> spread;
        int last = -1;
        std::istringstream lines(output);
        const std::string tag = "===FRAME POSITIONS===, ";
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(tag, 0) != 0 || line.find(" ball ") == std::string::npos) continue;
            const int frame = std::atoi(line.c_str() + tag.size());
            if (frame <= last) break;  // the next match (the replay's playback)
            last = frame;
            // "...; ball <holder> x y z; p0 x y z; ..."
            std::istringstream items(line.substr(line.find(',', tag.size()) + 1));
            for (std::string item; std::getline(items, item, ';');) {
                std::istringstream words(item);
                std::string name;
                words >> name;
                if (name != "ball" && (name.size() < 2 || name[0] != 'p')) continue;
                float x = 0, y = 0, z = 0;
                if (name == "ball") words >> x;  // the holder's slot
                if (!(words >> x >> y >> z)) continue;
                const auto seen = first.emplace(name, std::make_pair(x, z)).first->second;
                spread[name] = std::max(spread[name], std::hypot(x - seen.first, z - seen.second));
            }
        }
        return spread;
    }

    // What the ball did at the goals in the first match of the output's "===FRAME POSITIONS==="
    // lines: the score its last line shows, and the keepers' catches (a sample at which a keeper,
    // holder 100 or 101, has just taken hold of the ball).
    struct AtTheGoals {
        int blue = 0, red = 0;
        int catches = 0;
    };
    static AtTheGoals BallAtTheGoals(const std::string& output) {
        AtTheGoals seen;
        int last = -1;
        bool held = false;
        std::istringstream lines(output);
        const std::string tag = "===FRAME POSITIONS===, ";
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(tag, 0) != 0 || line.find(" ball ") == std::string::npos) continue;
            const int frame = std::atoi(line.c_str() + tag.size());
            if (frame <= last) break;  // the next match (the replay's playback)
            last = frame;
            const size_t score = line.find(" score ");
            if (score != std::string::npos)
                std::sscanf(line.c_str() + score, " score %d:%d", &seen.blue, &seen.red);
            int holder = -1;
            std::sscanf(line.c_str() + line.find(" ball "), " ball %d", &holder);
            const bool keeper = holder >= 100;
            if (keeper && !held) ++seen.catches;
            held = keeper;
        }
        return seen;
    }

    // What a direction key did to the own player while it was held: the key's runs as the script
    // announced them ("script: key <name>" before the key goes down, "script: released" once it
    // has come up; the next "script: key ..." or "script: keys done" ends a run too), each
    // measured from the last "===FRAME POSITIONS===" line before each of the two: the player's way
    // on the ground, and the angle in degrees between it and the way the key points on the
    // screen, whose right and up on the ground the line's view gives. `nearest` is the least
    // distance from the own player to any other player or keeper seen during the run, which
    // tells whether anybody could have pushed it off its way; `ballNearest` the least distance
    // to the ball, which tells whether the ball came by (a player near a loose ball or a pass
    // meeting it is drawn to it, whatever key it holds); `afterGoal` whether a goal fell
    // during the run, whose pause and the kick-off after it (which puts every player back on its
    // place) took the player out of the key's hands (the script starts each run once play is
    // on, so a goal before the run has had its pause); `whistled` whether the half or the match
    // ended before the key came up (a goal's pause late in a half can push a run past the
    // whistle, after which nobody moves); `heldBy` the first main action other than running or
    // breathing that the own player was seen in during the run, or "commands held" for state
    // flags that stop its commands (a push, a fall, an ability's blow from some way off took the
    // player out of the key's hands), empty when none.
    struct KeyRun {
        std::string key;
        int half = 0;
        float dx = 0, dz = 0;
        float angle = 180;
        float nearest = 1e9f;
        float ballNearest = 1e9f;
        bool afterGoal = false;
        bool whistled = false;
        std::string heldBy;
    };
    static std::vector<KeyRun> KeyRuns(const std::string& output) {
        struct Sample {
            int frame = 0, phase = 0;
            std::string score;
            std::map<std::string, std::pair<float, float>> at;
            // Each player's main action, and whether its state flags stop its commands.
            std::map<std::string, std::string> action;
            std::pair<float, float> ball{1e9f, 1e9f};
            std::string self;
            float right[2] = {}, up[2] = {};
        };
        auto read = [](const std::string& line) {
            Sample s;
            s.frame = std::atoi(line.c_str() + 23);
            std::istringstream items(line.substr(line.find(',', 24) + 1));
            for (std::string item; std::getline(items, item, ';');) {
                std::istringstream words(item);
                std::string name;
                words >> name;
                float x = 0, y = 0, z = 0;
                int holder = 0;
                if (name == "phase") {
                    words >> s.phase >> name >> s.score;
                } else if (name == "ball" && (words >> holder >> x >> y >> z)) {
                    s.ball = {x, z};
                } else if (name == "view") {
                    std::string r, u;
                    words >> s.self >> r >> s.right[0] >> s.right[1] >> u >> s.up[0] >> s.up[1];
                } else if (name.size() > 1 && (name[0] == 'p' || name[0] == 'k') && (words >> x >> y >> z)) {
                    s.at[name] = {x, z};
                    std::string action;
                    unsigned flags = 0;
                    if (words >> action >> std::hex >> flags)
                        s.action[name] = (flags & 0x20u) != 0 ? "commands held" : action;
                }
            }
            return s;
        };
        // The least distance from `self` to anybody else of the sample.
        auto nearest = [](const Sample& s, const std::string& self) {
            float least = 1e9f;
            const auto me = s.at.find(self);
            if (me == s.at.end()) return least;
            for (const auto& [name, at] : s.at)
                if (name != self)
                    least = std::min(least,
                                     std::hypot(at.first - me->second.first, at.second - me->second.second));
            return least;
        };
        auto ballDistance = [](const Sample& s, const std::string& self) {
            const auto me = s.at.find(self);
            if (me == s.at.end()) return 1e9f;
            return std::hypot(s.ball.first - me->second.first, s.ball.second - me->second.second);
        };
        std::vector<KeyRun> runs;
        Sample last, start;
        bool sampled = false, inRun = false;
        float least = 1e9f, leastBall = 1e9f;
        std::string heldBy;
        // What holds `self` at the sample, if anything.
        auto holding = [](const Sample& s, const std::string& self) {
            const auto action = s.action.find(self);
            if (action == s.action.end() || action->second == "Running" || action->second == "Breathing")
                return std::string();
            return action->second;
        };
        // The frame of the last sample whose score differed from the one before.
        int goalFrame = -1000000;
        std::string key;
        auto finish = [&](const Sample& end) {
            if (!inRun || start.at.count(start.self) == 0 || end.at.count(start.self) == 0) return;
            inRun = false;
            KeyRun run;
            run.key = key;
            run.half = start.phase == 1 ? 1 : start.phase == 3 ? 2 : 0;
            run.dx = end.at.at(start.self).first - start.at.at(start.self).first;
            run.dz = end.at.at(start.self).second - start.at.at(start.self).second;
            run.nearest = least;
            run.ballNearest = leastBall;
            run.afterGoal = goalFrame >= start.frame;
            run.heldBy = heldBy;
            run.whistled = end.phase != start.phase;
            const float sx = key == "Right" ? 1.0f : key == "Left" ? -1.0f : 0.0f;
            const float sy = key == "Up" ? 1.0f : key == "Down" ? -1.0f : 0.0f;
            const float wx = sx * start.right[0] + sy * start.up[0];
            const float wz = sx * start.right[1] + sy * start.up[1];
            const float cosine =
                (run.dx * wx + run.dz * wz) / (std::hypot(run.dx, run.dz) * std::hypot(wx, wz));
            run.angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * 57.29578f;
            runs.push_back(run);
        };
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("===FRAME POSITIONS===, ", 0) == 0) {
                const Sample next = read(line);
                if (sampled && next.frame > last.frame && next.score != last.score) goalFrame = next.frame;
                last = next;
                sampled = true;
                if (inRun) {
                    least = std::min(least, nearest(last, start.self));
                    leastBall = std::min(leastBall, ballDistance(last, start.self));
                    if (heldBy.empty()) heldBy = holding(last, start.self);
                }
            } else if (line.rfind("script: key", 0) == 0 || line == "script: released") {
                // The key has come up since the sample before the line: a run ends there, and
                // the next one starts there.
                finish(last);
                if (line.rfind("script: key ", 0) == 0 && sampled) {
                    key = line.substr(12);
                    start = last;
                    inRun = true;
                    least = nearest(start, start.self);
                    leastBall = ballDistance(start, start.self);
                    heldBy = holding(start, start.self);
                }
            }
        }
        return runs;
    }

    orvotest::TempFolder m_Data;
    orvotest::TempFolder m_Run;
    orvotest::LocalServer m_Server;
    platform::NamedSemaphore m_Launcher;
    pid_t m_Game = -1;
    // The server the games are answered by.
    orvotest::LocalServer* m_pServer = &m_Server;
    // While set, the server is not stepped: its connections stay open and nothing they send is
    // answered, as with a server stopped by a signal.
    bool m_bServerStopped = false;
    // The second player of a match, a game of its own run folder and handshake.
    orvotest::TempFolder m_CompanionRun;
    platform::NamedSemaphore m_CompanionLauncher;
    pid_t m_Companion = -1;
    // A game that plays a replay back, of its own run folder and handshake.
    orvotest::TempFolder m_PlaybackRun;
    platform::NamedSemaphore m_PlaybackLauncher;
    pid_t m_Playback = -1;
    // The run folder of each game started, by its process id.
    std::map<pid_t, std::string> m_mapRunOf;
};

}  // namespace scriptedtest
