// The game program's start, wall time, from its spawn to a point the scripted player reports on
// its output, against the local server of this process, on a copy of the build's demo data:
// - ToTheMenu: scripts/to-the-menu.script, the log-on, the character screen's Play, the first
//   lobby and the main menu shown ("the main menu is up"): the start-up a player waits through.
// - ToTheFirstFrame, the baseline: the same start up to the kernel's first frame (the log-on, the
//   window and the kernel made, nothing of the GUI built yet).
// "over_first_frame" relates the two when both ran in one program (ToTheMenu's mean over
// ToTheFirstFrame's). Arguments: the back end (0 headless, 1 OpenGL: with DISPLAY set through
// SDL's X11 driver, else SDL's offscreen one, on Mesa) and the player's configuration (0 a
// first start, with nothing stored; 1 a later start of the same player, whose log-on choices
// are stored already). The game is ended with SIGKILL once it has printed its mark, outside the
// clock. Run it on an idle machine: every figure is wall time of a process of many threads.
// The time of a start leaves out what the script itself held its clicks back for (a click does
// not begin within the double click's interval of the last release, as a hand's would not),
// which the script tells before its mark; "with_waits_s" is the mean with it.

#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "game/system/GameProcessSupport.h"
#include "support/BenchMain.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const char kFirstFrameScript[] = "frames 1\nprint the first frame\n";
const char kFirstFrameMark[] = "script: the first frame";
const char kMenuMark[] = "script: the main menu is up";

// The mean seconds of each benchmark's runs so far, by name, for the ratio of the two.
std::map<std::string, double>& Means() {
    static std::map<std::string, double> means;
    return means;
}

std::map<std::string, std::string> BackEndSettings(bool gl) {
    if (!gl) return {};
    const bool display = std::getenv("DISPLAY") != nullptr;
    return {{"ORVO_RENDER", "gl"}, {"SDL_VIDEODRIVER", display ? "x11" : "offscreen"}};
}

// One start of the game up to its mark; the seconds it took, or a negative number with the
// reason in `why`.
const char kHeldBack[] = "script: clicks held back ";

// The milliseconds the script last said it held its clicks back, in `seen`; 0 when it said none.
double HeldBackSeconds(const std::string& seen) {
    const size_t at = seen.rfind(kHeldBack);
    return at == std::string::npos ? 0.0 : std::atof(seen.c_str() + at + std::strlen(kHeldBack)) / 1000.0;
}

double StartOnce(orvotest::LocalServer& server, gametest::CGameProcess& game, const std::string& script,
                 const char* mark, bool gl, std::string& why, double* heldBack = nullptr) {
    const Clock::time_point start = Clock::now();
    if (!game.Start(script, "player1", BackEndSettings(gl))) {
        why = "the game could not be started";
        return -1.0;
    }
    // The output is read as it grows, so that the server this loop steps answers at once.
    std::ifstream output;
    std::string seen;
    const size_t markLength = std::strlen(mark);
    const Clock::time_point until = start + std::chrono::seconds(60);
    double seconds = -1.0;
    while (Clock::now() < until) {
        server.Step();
        game.Poll();
        if (!output.is_open()) output.open(game.Run() / "game.out");
        // The mark is looked for in what came since the last look, and the line end before it.
        const size_t from = seen.size() > markLength ? seen.size() - markLength : 0;
        char buffer[4096];
        while (output.is_open() && output.read(buffer, sizeof buffer).gcount() > 0)
            seen.append(buffer, size_t(output.gcount()));
        output.clear();
        if (seen.find(mark, from) != std::string::npos) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (heldBack != nullptr) *heldBack = HeldBackSeconds(seen);
            break;
        }
        if (!game.Running()) {
            why = "the game ended before its mark, status " + std::to_string(game.Status());
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (seconds < 0.0 && why.empty()) why = "no mark within a minute";
    game.Signal(SIGKILL);
    while (game.Running()) {
        game.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The server sees the connection close and lets the account go before the next start logs
    // it on again (an account still logged on is refused).
    const Clock::time_point settled = Clock::now() + std::chrono::milliseconds(300);
    while (Clock::now() < settled) {
        server.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seconds;
}

void Start(benchmark::State& state, const std::string& name, const std::string& script, const char* mark) {
    const bool gl = state.range(0) != 0;
    const bool kept = state.range(1) != 0;
    orvotest::LocalServer server(ORVO_SERVER_DATA_DIR);
    std::unique_ptr<gametest::CGameProcess> game;
    double total = 0.0, totalWithWaits = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        // A first start gets a run folder of its own, with nothing stored in it; a later start
        // keeps the one the first made, outside the clock.
        if (game == nullptr || !kept) {
            game = std::make_unique<gametest::CGameProcess>(server.Port());
            if (!game->Ready()) {
                state.SkipWithError("the game's copy of the data or its handshake could not be made");
                return;
            }
            if (kept) {
                std::string why;
                if (StartOnce(server, *game, script, mark, gl, why) < 0.0) {
                    state.SkipWithError(why.c_str());
                    return;
                }
            }
        }
        std::string why;
        double heldBack = 0.0;
        const double withWaits = StartOnce(server, *game, script, mark, gl, why, &heldBack);
        if (withWaits < 0.0) {
            state.SkipWithError(why.c_str());
            return;
        }
        const double seconds = withWaits - heldBack;
        state.SetIterationTime(seconds);
        total += seconds;
        totalWithWaits += withWaits;
        ++runs;
    }
    const std::string key = name + (gl ? "/gl" : "/headless") + (kept ? "/kept" : "/first");
    Means()[key] = runs > 0 ? total / double(runs) : 0.0;
    state.counters["mean_s"] = Means()[key];
    state.counters["with_waits_s"] = runs > 0 ? totalWithWaits / double(runs) : 0.0;
    const std::string other =
        std::string(name == "menu" ? "first_frame" : "menu") + key.substr(key.find('/'));
    const auto found = Means().find(other);
    if (found != Means().end() && found->second > 0.0 && Means()[key] > 0.0)
        state.counters["over_first_frame"] =
            name == "menu" ? Means()[key] / found->second : found->second / Means()[key];
}

void ToTheFirstFrame(benchmark::State& state) {
    Start(state, "first_frame", kFirstFrameScript, kFirstFrameMark);
}

void ToTheMenu(benchmark::State& state) {
    Start(state, "menu", ReadFile(std::string(ORVO_SCRIPTS_DIR) + "/to-the-menu.script"), kMenuMark);
}

// Back end 0 or 1, first start 0 or later start 1; five starts each, the fastest the one to
// compare on a shared machine.
void Arguments(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"gl", "kept"});
    for (int gl : {0, 1})
        for (int kept : {0, 1}) bench->Args({gl, kept});
    bench->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}
BENCHMARK(ToTheFirstFrame)->Apply(Arguments);
BENCHMARK(ToTheMenu)->Apply(Arguments);

}  // namespace
