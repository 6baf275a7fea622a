// orvo_match: plays whole matches without a window or a server on a data folder (the build's
// demo data by default) and prints each one's result and hashes.
//
//   orvo_match [data folder] [--matches N] [--seconds S] [--seed N] [--frames] [--replay]
//              [--scripted] [--style N] [--map N] [--stats] [--characters]
//
// Match i plays with seed + i (--map 1,2 plays the maps of the list in turn). --frames prints every simulated
// frame's hash
// ("===FRAME HASH===, <frame>, <hash>", also with ORVO_FRAME_HASH set); --replay records each
// match into a replay file, plays the file back and compares the two runs frame by frame.
// The computer players are steered by the game's AI, in the default style or in state set N
// (0 attacking, 1 helping, 2 passing) with --style; --scripted plays the fixed scripted input
// instead. --map plays on another map of the map table (the demo's maps 2 to 5 hold the map
// characters, their spectators and crowds). --stats prints each match's statistics (goals per
// half, own goals and goals nobody scored, the balls that crossed a goal line in play and those
// not counted, shots with those on target and saved, the keepers' reactions, passes completed of
// tried, possession changes, the keepers' possessions with their re-catches and the longest, the
// longest free ball and the longest out of every player's reach, the balls put back, the lowest
// ball, the item boxes' items, the computer players' commands; each figure's definition is
// HeadlessStatistics.h's) and their sums over the matches (the longest and lowest over all).
// --characters prints what the map's characters do: a line
// "character <frame> <name> <action>" each time one starts another main action; a car gets
// "character <frame> Car appears at <x> <z>" and "... gone at <x> <z> after <metres> m"; and what
// the stage shows of them, "stage <frame> goal board <picture>" when the goal board's picture
// changes and "stage <frame> gate <opening|open|closing|closed>" as the temple gate's door turns.
// A match whose stage cannot be built (a map, pitch or model that cannot be read) is not played:
// "orvo_match: match <n> is not played: <reason>" on standard error. The exit status is 0 when
// every match was built, ended with a result and (with --replay) its playback gave the same
// hashes; 1 otherwise. Nothing is drawn: the engine runs on the
// headless render back end, whatever the display and ORVO_RENDER say.
//
// The data folder is only read: the matches play on a copy of it in a folder of the run's own
// (below TMPDIR, else /tmp), which takes what a match writes (the options file, the replays)
// and goes when the program ends.

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Engine/OrvoRenderManager.h"
#include "actor/Action.h"
#include "actor/ActorList.h"
#include "actor/ActorWorld.h"
#include "ai/AIAgent.h"
#include "ai/AIMatchAI.h"
#include "match/MatchAI.h"
#include "match/MatchHash.h"
#include "match/MatchMode.h"
#include "modes/HeadlessMatch.h"
#include "npc/MapCars.h"
#include "npc/MexicoNpcs.h"
#include "platform/Path.h"
#include "platform/ProgramInfo.h"

// The build's demo data, relative to this program's folder.
#ifndef ORVO_DEMO_DATA_FROM_PROGRAM
#define ORVO_DEMO_DATA_FROM_PROGRAM "../data/demo"
#endif

namespace {

struct CArguments {
    std::string m_strFolder = platform::ExecutableFolder() + "/" + ORVO_DEMO_DATA_FROM_PROGRAM;
    int32_t m_Matches = 1;
    int32_t m_Seconds = 60;
    uint32_t m_Seed = 2024;
    bool m_bFrames = false;
    bool m_bReplay = false;
    bool m_bScripted = false;
    bool m_bCharacters = false;
    int32_t m_Style = CAIAgent::kDefaultSet;
    // Match i plays on map i modulo the list's length.
    std::vector<int32_t> m_Maps{1};
    bool m_bStats = false;
};

// "2" or "1,2,5"; empty for a list with anything but numbers in it.
std::vector<int32_t> MapList(const char* text) {
    std::vector<int32_t> maps;
    std::string item;
    for (const char* c = text;; ++c) {
        if (*c == ',' || *c == '\0') {
            if (item.empty()) return {};
            maps.push_back(std::atoi(item.c_str()));
            item.clear();
            if (*c == '\0') return maps;
        } else if (*c >= '0' && *c <= '9') {
            item += *c;
        } else {
            return {};
        }
    }
}

bool Parse(int argc, char** argv, CArguments& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--matches" && hasValue)
            out.m_Matches = std::atoi(argv[++i]);
        else if (arg == "--seconds" && hasValue)
            out.m_Seconds = std::atoi(argv[++i]);
        else if (arg == "--seed" && hasValue)
            out.m_Seed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--frames")
            out.m_bFrames = true;
        else if (arg == "--replay")
            out.m_bReplay = true;
        else if (arg == "--scripted")
            out.m_bScripted = true;
        else if (arg == "--style" && hasValue)
            out.m_Style = std::atoi(argv[++i]);
        else if (arg == "--characters")
            out.m_bCharacters = true;
        else if (arg == "--map" && hasValue)
            out.m_Maps = MapList(argv[++i]);
        else if (arg == "--stats")
            out.m_bStats = true;
        else if (!arg.empty() && arg[0] != '-')
            out.m_strFolder = arg;
        else
            return false;
    }
    return out.m_Matches > 0 && out.m_Seconds > 0 && out.m_Style >= 0 && out.m_Style <= 3 &&
           !out.m_Maps.empty();
}

// What the map characters did so far in a match: each one's main action, the characters
// without actions that are about (where each came in, how far it went), the board's picture and
// the gate's state.
struct CCharacterWatch {
    std::vector<std::string> m_Actions;
    struct CRunner {
        const CActor* m_pActor;
        std::string m_strName;
        float m_fLast[2];
        float m_fDistance;
    };
    std::vector<CRunner> m_Runners;
    std::string m_strBoard;
    std::string m_strGate = "closed";
};

void PrintCharacters(int32_t frame, CCharacterWatch& watch) {
    const CActorWorld* world = ActorWorld();
    const CActorList* list = world != nullptr ? world->GetNpcList() : nullptr;
    if (list == nullptr) return;
    std::vector<CCharacterWatch::CRunner> runners;
    auto gone = [frame](const CCharacterWatch::CRunner& runner) {
        std::printf("character %d %s gone at %.1f %.1f after %.0f m\n", frame, runner.m_strName.c_str(),
                    double(runner.m_fLast[0]), double(runner.m_fLast[1]), double(runner.m_fDistance));
    };
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        const CActor* actor = list->Get(i);
        if (actor == nullptr) continue;
        const CAction* action = actor->GetAction(0);
        if (dynamic_cast<const CMapCar*>(actor) != nullptr) {
            // Where its node stands (a new one has not been updated yet, but is placed).
            const OrvoMat4A16 place = const_cast<CActor*>(actor)->GetWorldMatrix();
            const float x = place[3].x, z = place[3].z;
            const char* name =
                actor->GetActorName().IsEmpty() ? actor->GetName().c_str() : actor->GetActorName().c_str();
            const CCharacterWatch::CRunner* seen = nullptr;
            for (const CCharacterWatch::CRunner& runner : watch.m_Runners)
                if (runner.m_pActor == actor) seen = &runner;
            // A jump of metres in a frame is another character made where one went.
            const float step =
                seen != nullptr ? std::hypot(x - seen->m_fLast[0], z - seen->m_fLast[1]) : 0.0f;
            if (seen != nullptr && step > 5.0f) {
                gone(*seen);
                seen = nullptr;
            }
            if (seen == nullptr) {
                std::printf("character %d %s appears at %.1f %.1f\n", frame, name, double(x), double(z));
                runners.push_back({actor, name, {x, z}, 0.0f});
            } else {
                runners.push_back({actor, seen->m_strName, {x, z}, seen->m_fDistance + step});
            }
            continue;
        }
        if (action == nullptr) continue;
        if (watch.m_Actions.size() <= size_t(i)) watch.m_Actions.resize(size_t(i) + 1);
        const std::string name = action->GetName();
        if (name == watch.m_Actions[size_t(i)]) continue;
        watch.m_Actions[size_t(i)] = name;
        std::printf("character %d %s %s\n", frame, actor->GetActorName().c_str(), name.c_str());
    }
    for (const CCharacterWatch::CRunner& seen : watch.m_Runners) {
        bool still = false;
        for (const CCharacterWatch::CRunner& now : runners) still = still || now.m_pActor == seen.m_pActor;
        if (!still) gone(seen);
    }
    watch.m_Runners = runners;
    const std::string board = MexicoChief_BoardPicture();
    if (board != watch.m_strBoard) {
        watch.m_strBoard = board;
        std::printf("stage %d goal board %s\n", frame, board.c_str());
    }
    if (const float turn = ChiefMonk_GateTurn(); turn >= 0.0f) {
        std::string state;
        if (turn < 1.0f)
            state = "closed";
        else if (turn > 99.0f)
            state = "open";
        else
            state = watch.m_strGate == "closed" || watch.m_strGate == "opening" ? "opening" : "closing";
        if (state != watch.m_strGate) {
            watch.m_strGate = state;
            std::printf("stage %d gate %s\n", frame, state.c_str());
        }
    }
}

// The run's own folder, with the copy of the data folder the matches play on (links followed,
// as the plug-ins are links into the build); removed with everything in it when it goes.
class CRunFolder {
public:
    CRunFolder() = default;
    CRunFolder(const CRunFolder&) = delete;
    CRunFolder& operator=(const CRunFolder&) = delete;
    ~CRunFolder() {
        std::error_code error;
        if (!m_strFolder.empty()) std::filesystem::remove_all(m_strFolder, error);
    }
    // False, with why, when the folder cannot be made or the data not copied into it.
    bool Make(const std::string& data, std::string& why) {
        namespace fs = std::filesystem;
        std::error_code error;
        if (!fs::is_directory(data, error)) {
            why = "no data folder " + data;
            return false;
        }
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/orvo-match.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            why = "cannot make a folder of its own like " + pattern + ": " + std::strerror(errno);
            return false;
        }
        m_strFolder = pattern;
        m_strData = m_strFolder + "/data";
        fs::copy(data, m_strData, fs::copy_options::recursive, error);
        if (error) {
            why = "cannot copy " + data + " into " + m_strData + ": " + error.message();
            return false;
        }
        return true;
    }
    const std::string& DataFolder() const { return m_strData; }

private:
    std::string m_strFolder;
    std::string m_strData;
};

const char* PhaseText(const std::vector<int32_t>& phases) {
    static std::string text;
    text.clear();
    for (int32_t phase : phases) text += (text.empty() ? "" : ">") + std::to_string(phase);
    return text.c_str();
}

}  // namespace

constexpr char kUsage[] =
    "usage: orvo_match [data folder] [--matches N] [--seconds S] [--seed N] [--frames] [--replay]\n"
    "                  [--scripted] [--style N] [--map N] [--stats] [--characters]\n"
    "       orvo_match --help | --version\n"
    "Plays whole headless matches of computer players on a data folder (data/demo by default)\n"
    "and prints their scores, shots and saves (--frames: the per-frame hash; --replay: plays each\n"
    "match's replay back and compares).\n";

int main(int argc, char** argv) {
    if (platform::AnswerProgramInfo(argc, argv, "orvo_match", kUsage)) return 0;
    CArguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_HEADLESS);
    CRunFolder run;
    std::string why;
    if (!run.Make(arguments.m_strFolder, why)) {
        std::fprintf(stderr, "orvo_match: %s\n", why.c_str());
        return 1;
    }
    CHeadlessEngine engine(run.DataFolder(), "data00.dll");
    if (!engine.IsReady()) {
        std::fprintf(stderr, "orvo_match: %s\n", engine.GetError().c_str());
        return 1;
    }
    if (!arguments.m_bScripted) {
        AI_InstallMatchAI();
        CAIMatchAI::SetAgentStateSet(arguments.m_Style);
    }
    const bool printFrames = arguments.m_bFrames || MatchHash_PrintSwitch();
    bool good = true;
    CHeadlessStatistics sum;
    auto print = [](const char* what, const CHeadlessStatistics& s) {
        std::printf("%s: %s\n", what, HeadlessMatch_DescribeStatistics(s).c_str());
    };
    for (int32_t i = 0; i < arguments.m_Matches; ++i) {
        CHeadlessOptions options;
        options.m_Seed = arguments.m_Seed + uint32_t(i);
        options.m_Seconds = arguments.m_Seconds;
        options.m_MapId = arguments.m_Maps[size_t(i) % arguments.m_Maps.size()];
        if (arguments.m_bReplay) options.m_strReplayFile = "orvo_match_" + std::to_string(i) + ".rzk";
        std::vector<uint64_t> hashes;
        CCharacterWatch watch;
        options.m_OnFrame = [&](int32_t frame, uint64_t hash) {
            hashes.push_back(hash);
            if (arguments.m_bCharacters) PrintCharacters(frame, watch);
            if (printFrames) std::printf("===FRAME HASH===, %d, %016" PRIx64 "\n", frame, hash);
            if (MatchHash_PositionsEvery() > 0 && frame % MatchHash_PositionsEvery() == 0)
                std::printf("===FRAME POSITIONS===, %d,%s\n", frame, MatchHash_Describe().c_str());
        };
        const CHeadlessResult result = HeadlessMatch_Play(options);
        const bool played = result.m_bBuilt && result.m_bFinished && result.m_EndReason == END_RESULT;
        std::printf(
            "match %d seed %u: %s, %d frames, phases %s, score %d:%d, end %d, ranges %.1f %.1f, run "
            "%016" PRIx64 ", last %016" PRIx64 "\n",
            i + 1, options.m_Seed, played ? "played" : "FAILED", result.m_Frames, PhaseText(result.m_Phases),
            result.m_Scores[0], result.m_Scores[1], result.m_EndReason, double(result.m_fPlayerRange),
            double(result.m_fBallRange), result.m_RunHash, result.m_LastHash);
        good = good && played;
        if (!result.m_bBuilt)
            std::fprintf(stderr, "orvo_match: match %d is not played: %s\n", i + 1,
                         result.m_strBuildFailure.empty() ? "its stage cannot be built"
                                                          : result.m_strBuildFailure.c_str());
        if (arguments.m_bStats) {
            const CHeadlessStatistics& s = result.m_Statistics;
            print(("match " + std::to_string(i + 1) + " statistics").c_str(), s);
            HeadlessMatch_AddStatistics(sum, s);
        }
        if (!arguments.m_bReplay || !played) continue;
        std::vector<uint64_t> replayed;
        options.m_bPlayback = true;
        options.m_OnFrame = [&](int32_t, uint64_t hash) { replayed.push_back(hash); };
        const CHeadlessResult playback = HeadlessMatch_Play(options);
        size_t parted = 0;
        while (parted < hashes.size() && parted < replayed.size() && hashes[parted] == replayed[parted])
            ++parted;
        const bool same = playback.m_bBuilt && replayed.size() == hashes.size() && parted == hashes.size();
        if (same)
            std::printf("match %d replay: the same %zu frame hashes\n", i + 1, replayed.size());
        else
            std::printf("match %d replay: PARTS at frame %zu (%zu frames against %zu)\n", i + 1, parted + 1,
                        replayed.size(), hashes.size());
        good = good && same;
        std::remove(options.m_strReplayFile.c_str());
    }
    if (arguments.m_bStats) print(("all " + std::to_string(arguments.m_Matches) + " matches").c_str(), sum);
    return good ? 0 : 1;
}
