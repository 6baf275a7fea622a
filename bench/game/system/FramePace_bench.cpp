// Frames on time: the game program on the OpenGL back end, as a player runs it, on the screens
// from the character screen to the menu's shops and through a quest's match (the intro's flight
// over the pitch with the count-down after it, and the first seconds of play), against the local
// server of this process, with the back end's frame survey as a software driver has it by
// default (survey:1, "auto": surveyed where the survey pays), off (survey:0, every frame drawn
// whole, the baseline) and on every frame (survey:2, "on"). Each iteration is one game: the
// script says when it stands on each screen ("pace <name>") and when it leaves it ("pace end"),
// and a library preloaded into the game (bench/support/PresentClock.cpp) notes when the game's
// window ends each frame, presented or left shown unchanged. For each screen the counters give
// the frames a second ("<screen>_fps"), the presents a second ("<screen>_per_s": a surveyed frame
// that changed nothing is not presented again), the share of the gaps between frames over 20 ms
// ("<screen>_late_pct"; the goal is under 2 at 60 frames a second) and the 99th percentile of the
// gaps ("<screen>_p99_ms"), each the median over the iterations. A frame left shown ends, for the
// player, a frame's time (1/60 s) after the one before it, or when it did if that was later: the
// window goes on showing the frame before, as a present of the same picture would have, and the
// next frame's gap is measured from there. The share late of the gaps between the frames' own
// ends, where a frame left shown ends as soon as its survey does, is "<screen>_end_late_pct".
// Run it with DISPLAY set (Xvfb :N -screen 0 1024x768x24), so that the game's window is an X
// window on Mesa's software renderer, the settings interleaved (on one line):
//     DISPLAY=:N build/bench/FramePace_bench --benchmark_repetitions=3
//         --benchmark_enable_random_interleaving=true
// LP_NUM_THREADS, when set, goes to the game. The figures are wall time on a machine that others
// share: compare the settings of one run, with the load beside them.

#include <benchmark/benchmark.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/system/GameProcessSupport.h"
#include "support/BenchMain.h"

namespace {

using Clock = std::chrono::steady_clock;

// The screens, each reached as the screen tour reaches it, stood on for a while; then a quest's
// match: the intro's flight and the count-down until play begins, and play.
const char kScript[] = R"(limit 7200
wait stage 1
wait shown gui_character_info
frames 30
print pace character
frames 300
print pace end
click gui_character_info_play
wait stage 2
frames 30
print pace lobby
frames 300
print pace end
click gui_lobby_select0 66% 50%
click gui_lobby_join
wait stage 16
wait stage 3
wait shown gui_menu_button
frames 60
print pace roomlist
frames 300
print pace end
move 700 560
click gui_menu_button_big_0
wait shown gui_menu_button_data
click gui_menu_button0_sp0
wait stage 5
frames 60
print pace wardrobe
frames 300
print pace end
click gui_menu_button1_sp0
wait stage 7
frames 60
print pace shop
frames 300
print pace end
click gui_menu_button2_5
wait stage 10
frames 60
print pace itemstore
frames 300
print pace end
click itemstore_Back
wait stage 3
frames 60
click gui_roomlist_mc_quest
wait stage 18
frames 30
print pace quest
frames 300
print pace end
click gui_questselect0_btn
wait text gui_description Let no goal in until the whistle.
click gui_button_start
wait shown gui_quest_msg
click gui_quest_mc_msg_yes
wait hidden gui_load_nm
print pace intro
wait play 1
print pace end
print pace play
frames 600
print pace end
print pace done
)";

const char kMark[] = "script: pace ";
const char* const kScreens[] = {"character", "lobby", "roomlist", "wardrobe", "shop",
                                "itemstore", "quest", "intro",    "play"};

struct Segment {
    std::string screen;
    int64_t from = 0, to = 0;  // nanoseconds of the monotonic clock
};

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// A frame's end: when it was presented, or left shown unchanged without a present.
struct FrameEnd {
    int64_t at = 0;  // nanoseconds of the monotonic clock
    bool presented = false;
};

// The clock's notes made frames: a size query followed by a present is one presented frame, a
// size query alone a frame left shown.
std::vector<FrameEnd> ReadFrames(const std::string& path) {
    enum { kSizeAsked = 0, kPresentBegins = 1, kPresented = 2 };
    std::ifstream in(path, std::ios::binary);
    std::vector<int64_t> notes;
    int64_t note = 0;
    while (in.read(reinterpret_cast<char*>(&note), sizeof note)) notes.push_back(note);
    std::vector<FrameEnd> frames;
    for (size_t i = 0; i < notes.size(); ++i) {
        const int kind = int(notes[i] & 3);
        if (kind == kPresentBegins) continue;
        if (kind == kSizeAsked && i + 1 < notes.size() && (notes[i + 1] & 3) == kPresentBegins) continue;
        frames.push_back(FrameEnd{notes[i] / 4, kind == kPresented});
    }
    return frames;
}

struct Figures {
    double frames = 0.0, presents = 0.0, latePct = 0.0, p99Ms = 0.0, endLatePct = 0.0;
};

// A frame's time at 60 frames a second, in nanoseconds.
constexpr int64_t kFrameNs = 1000000000 / 60;

double LatePct(const std::vector<double>& gaps) {
    const size_t late = size_t(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 20.0; }));
    return 100.0 * double(late) / double(gaps.size());
}

// The frames of one stand on a screen: those after its mark up to its end.
Figures Measure(const std::vector<FrameEnd>& frames, const Segment& segment) {
    std::vector<FrameEnd> in;
    for (const FrameEnd& f : frames)
        if (f.at >= segment.from && f.at <= segment.to) in.push_back(f);
    Figures out;
    const double seconds = double(segment.to - segment.from) / 1e9;
    if (seconds <= 0.0 || in.size() < 2) return out;
    out.frames = double(in.size()) / seconds;
    out.presents =
        double(std::count_if(in.begin(), in.end(), [](const FrameEnd& f) { return f.presented; })) / seconds;
    std::vector<double> gaps, endGaps;
    // The gap from the mark to the first frame counts as well: a screen that is late from its
    // first frame is late.
    gaps.push_back(double(in.front().at - segment.from) / 1e6);
    endGaps.push_back(gaps.back());
    int64_t shownUntil = in.front().at;
    for (size_t i = 1; i < in.size(); ++i) {
        endGaps.push_back(double(in[i].at - in[i - 1].at) / 1e6);
        const int64_t ends = in[i].presented ? in[i].at : std::max(in[i].at, shownUntil + kFrameNs);
        gaps.push_back(double(ends - shownUntil) / 1e6);
        shownUntil = ends;
    }
    out.latePct = LatePct(gaps);
    out.endLatePct = LatePct(endGaps);
    std::sort(gaps.begin(), gaps.end());
    out.p99Ms = gaps[std::min(gaps.size() - 1, size_t(double(gaps.size()) * 0.99))];
    return out;
}

// One game through the script; the screens' stands, or false with the reason.
bool PlayOnce(const char* survey, std::vector<Segment>& segments, std::vector<FrameEnd>& frames,
              std::string& why) {
    orvotest::LocalServer server(ORVO_SERVER_DATA_DIR);
    gametest::CGameProcess game(server.Port());
    if (!game.Ready()) {
        why = "the game's copy of the data or its handshake could not be made";
        return false;
    }
    const std::string log = game.Run() / "presents.bin";
    std::map<std::string, std::string> env = {
        {"ORVO_RENDER", "gl"},
        {"SDL_VIDEODRIVER", "x11"},
        {"ORVO_RENDER_GL_SURVEY", survey},
        {"ORVO_BENCH_PRESENT_LOG", log},
        {"LD_PRELOAD", ORVO_PRESENT_CLOCK},
    };
    // The display, and the software renderer's threads when the run gives them.
    for (const char* name : {"DISPLAY", "LP_NUM_THREADS"})
        if (const char* value = std::getenv(name)) env[name] = value;
    if (!game.Start(kScript, "player1", env)) {
        why = "the game could not be started";
        return false;
    }
    std::ifstream output;
    std::string seen, line;
    bool done = false;
    const Clock::time_point until = Clock::now() + std::chrono::minutes(10);
    while (!done && Clock::now() < until) {
        server.Step();
        game.Poll();
        if (!output.is_open()) output.open(game.Run() / "game.out");
        char buffer[4096];
        while (output.is_open() && output.read(buffer, sizeof buffer).gcount() > 0)
            seen.append(buffer, size_t(output.gcount()));
        output.clear();
        // Whole lines only, each stamped when it was read.
        for (size_t end; (end = seen.find('\n')) != std::string::npos; seen.erase(0, end + 1)) {
            line = seen.substr(0, end);
            const size_t at = line.find(kMark);
            if (at == std::string::npos) continue;
            const std::string name = line.substr(at + std::strlen(kMark));
            if (name == "done") {
                done = true;
            } else if (name == "end") {
                if (!segments.empty() && segments.back().to == 0) segments.back().to = Now();
            } else {
                segments.push_back(Segment{name, Now(), 0});
            }
        }
        if (!done && !game.Running()) {
            const std::string out = game.Output();
            why = "the game ended before its script, status " + std::to_string(game.Status()) + ": " +
                  out.substr(out.size() > 800 ? out.size() - 800 : 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (!done && why.empty()) why = "the script did not end within ten minutes";
    game.Signal(SIGKILL);
    while (game.Running()) {
        game.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    frames = ReadFrames(log);
    if (done && frames.empty()) {
        why = "no frame was noted (is the game's window an OpenGL one?)";
        return false;
    }
    return done;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void ScreensAndMatch(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("DISPLAY is not set: the game's window must be an X window");
        return;
    }
    const char* const kSurveys[] = {"off", "auto", "on"};
    const char* survey = kSurveys[state.range(0)];
    std::map<std::string, std::vector<Figures>> figures;
    for (auto _ : state) {
        std::vector<Segment> segments;
        std::vector<FrameEnd> frames;
        std::string why;
        const Clock::time_point start = Clock::now();
        if (!PlayOnce(survey, segments, frames, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        for (const Segment& segment : segments)
            if (segment.to > segment.from) figures[segment.screen].push_back(Measure(frames, segment));
    }
    for (const char* screen : kScreens) {
        const auto found = figures.find(screen);
        if (found == figures.end()) continue;
        std::vector<double> rate, shown, late, p99, endLate;
        for (const Figures& f : found->second) {
            rate.push_back(f.frames);
            shown.push_back(f.presents);
            late.push_back(f.latePct);
            p99.push_back(f.p99Ms);
            endLate.push_back(f.endLatePct);
        }
        const std::string name(screen);
        state.counters[name + "_fps"] = Median(rate);
        state.counters[name + "_per_s"] = Median(shown);
        state.counters[name + "_late_pct"] = Median(late);
        state.counters[name + "_p99_ms"] = Median(p99);
        state.counters[name + "_end_late_pct"] = Median(endLate);
    }
}
BENCHMARK(ScreensAndMatch)
    ->ArgName("survey")
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
