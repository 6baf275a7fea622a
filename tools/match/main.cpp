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
// half, saves, completed passes, possession changes, own goals) and their sums over the
// matches. --characters prints what the map's characters do: a line
// "character <frame> <name> <action>" each time one starts another main action.
// The exit status is 0 when every match was built, ended with a result and (with --replay)
// its playback gave the same hashes; 1 otherwise. Nothing is drawn: the engine runs on the
// headless render back end, whatever the display and ORVO_RENDER say.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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
#include "platform/Path.h"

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

// The main action of each map character, printed when it changes.
void PrintCharacterActions(int32_t frame, std::vector<std::string>& last) {
    const CActorWorld* world = ActorWorld();
    const CActorList* list = world != nullptr ? world->GetNpcList() : nullptr;
    if (list == nullptr) return;
    last.resize(size_t(list->GetCount()));
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        const CActor* actor = list->Get(i);
        const CAction* action = actor != nullptr ? actor->GetAction(0) : nullptr;
        const std::string name = action != nullptr ? action->GetName() : "-";
        if (name == last[size_t(i)]) continue;
        last[size_t(i)] = name;
        std::printf("character %d %s %s\n", frame, actor->GetActorName().c_str(), name.c_str());
    }
}

const char* PhaseText(const std::vector<int32_t>& phases) {
    static std::string text;
    text.clear();
    for (int32_t phase : phases) text += (text.empty() ? "" : ">") + std::to_string(phase);
    return text.c_str();
}

}  // namespace

int main(int argc, char** argv) {
    CArguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fprintf(stderr,
                     "usage: orvo_match [data folder] [--matches N] [--seconds S] [--seed N] [--frames] "
                     "[--replay] [--scripted] [--style N] [--map N] [--stats] [--characters]\n");
        return 2;
    }
    OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_HEADLESS);
    CHeadlessEngine engine(arguments.m_strFolder, "data00.dll");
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
        std::printf(
            "%s: goals %d+%d (half time %d, after the end %d), own goals %d (credited %d), wrong credits %d, "
            "saves %d, passes %d, possession changes %d, items taken %d and used %d, half-time moves %d of "
            "%d, keepers swapped %s\n",
            what, s.m_Goals[0], s.m_Goals[2], s.m_Goals[1], s.m_Goals[3], s.m_OwnGoals, s.m_CreditedOwnGoals,
            s.m_WrongCredits, s.m_Saves, s.m_Passes, s.m_PossessionChanges, s.m_ItemsTaken, s.m_ItemsUsed,
            s.m_HalfTimeMoves, s.m_HalfTimeRest, s.m_bKeepersSwapped ? "yes" : "no");
    };
    for (int32_t i = 0; i < arguments.m_Matches; ++i) {
        CHeadlessOptions options;
        options.m_Seed = arguments.m_Seed + uint32_t(i);
        options.m_Seconds = arguments.m_Seconds;
        options.m_MapId = arguments.m_Maps[size_t(i) % arguments.m_Maps.size()];
        if (arguments.m_bReplay) options.m_strReplayFile = "orvo_match_" + std::to_string(i) + ".rzk";
        std::vector<uint64_t> hashes;
        std::vector<std::string> actions;
        options.m_OnFrame = [&](int32_t frame, uint64_t hash) {
            hashes.push_back(hash);
            if (arguments.m_bCharacters) PrintCharacterActions(frame, actions);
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
        if (arguments.m_bStats) {
            const CHeadlessStatistics& s = result.m_Statistics;
            print(("match " + std::to_string(i + 1) + " statistics").c_str(), s);
            for (int k = 0; k < 4; ++k) sum.m_Goals[k] += s.m_Goals[k];
            sum.m_OwnGoals += s.m_OwnGoals;
            sum.m_CreditedOwnGoals += s.m_CreditedOwnGoals;
            sum.m_WrongCredits += s.m_WrongCredits;
            sum.m_Saves += s.m_Saves;
            sum.m_Passes += s.m_Passes;
            sum.m_PossessionChanges += s.m_PossessionChanges;
            sum.m_ItemsTaken += s.m_ItemsTaken;
            sum.m_ItemsUsed += s.m_ItemsUsed;
            sum.m_HalfTimeMoves += s.m_HalfTimeMoves;
            sum.m_HalfTimeRest += s.m_HalfTimeRest;
            sum.m_bKeepersSwapped =
                i == 0 ? s.m_bKeepersSwapped : sum.m_bKeepersSwapped && s.m_bKeepersSwapped;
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
