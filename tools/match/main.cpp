// orvo_match: plays whole matches without a window or a server on a data folder (the build's
// demo data by default) and prints each one's result and hashes.
//
//   orvo_match [data folder] [--matches N] [--seconds S] [--seed N] [--frames] [--replay]
//              [--scripted] [--style N] [--map N]
//
// Match i plays with seed + i. --frames prints every simulated frame's hash
// ("===FRAME HASH===, <frame>, <hash>", also with ORVO_FRAME_HASH set); --replay records each
// match into a replay file, plays the file back and compares the two runs frame by frame.
// The computer players are steered by the game's AI, in the default style or in state set N
// (0 attacking, 1 helping, 2 passing) with --style; --scripted plays the fixed scripted input
// instead. --map plays on another map of the map table (the demo's maps 2 to 5 hold the map
// characters, their spectators and crowds).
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
#include "ai/AIAgent.h"
#include "ai/AIMatchAI.h"
#include "match/MatchAI.h"
#include "match/MatchHash.h"
#include "match/MatchMode.h"
#include "match/modes/HeadlessMatch.h"

#ifndef ORVO_DEMO_DATA_DIR
#define ORVO_DEMO_DATA_DIR "data/demo"
#endif

namespace {

struct CArguments {
    std::string m_strFolder = ORVO_DEMO_DATA_DIR;
    int32_t m_Matches = 1;
    int32_t m_Seconds = 60;
    uint32_t m_Seed = 2024;
    bool m_bFrames = false;
    bool m_bReplay = false;
    bool m_bScripted = false;
    int32_t m_Style = CAIAgent::kDefaultSet;
    int32_t m_MapId = 1;
};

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
        else if (arg == "--map" && hasValue)
            out.m_MapId = std::atoi(argv[++i]);
        else if (!arg.empty() && arg[0] != '-')
            out.m_strFolder = arg;
        else
            return false;
    }
    return out.m_Matches > 0 && out.m_Seconds > 0 && out.m_Style >= 0 && out.m_Style <= 3;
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
                     "[--replay] [--scripted] [--style N] [--map N]\n");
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
    for (int32_t i = 0; i < arguments.m_Matches; ++i) {
        CHeadlessOptions options;
        options.m_Seed = arguments.m_Seed + uint32_t(i);
        options.m_Seconds = arguments.m_Seconds;
        options.m_MapId = arguments.m_MapId;
        if (arguments.m_bReplay) options.m_strReplayFile = "orvo_match_" + std::to_string(i) + ".rzk";
        std::vector<uint64_t> hashes;
        options.m_OnFrame = [&](int32_t frame, uint64_t hash) {
            hashes.push_back(hash);
            if (printFrames) std::printf("===FRAME HASH===, %d, %016" PRIx64 "\n", frame, hash);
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
    return good ? 0 : 1;
}
