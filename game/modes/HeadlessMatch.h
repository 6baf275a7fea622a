#pragma once

// A whole match without a window, a sound device or a server: the engine on a data folder
// (the headless back end), a normal game of six computer-controlled players on the folder's
// pitch, the stage built step by step as the loading screen builds it, then frame after frame
// at the fixed logic rate through the kick-off, both halves and the end, and a result record
// standing in for the server's. Commands reach the players as the lockstep delivers them: one
// packet per player and frame through the mode's receivers, made by a scripted input source
// (or, once an AI controller is installed, by the agents it makes), so a run is recorded as a
// replay and can be played back from the file. Every simulated frame gives its frame hash.
//
// A practice match instead has one human player, the local one, beside the practice's two
// partners: its scripted commands are the mode's own outgoing commands of the frame, sent at
// the frame's start through the match network the mode chose (the local one of a lone player).
//
// The same seed, setup and data give the same hashes in every run, build and playback.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Mesh/OrvoModel.h"
#include "modes/HeadlessStatistics.h"

class CGameClient;
class GameMode;
class CLocalMatchNetwork;
class CReplayPlayback;
class CReplayRecorder;
class OrvoRenderManager;

// The engine and the game's objects on a data folder, for as long as it lives. The folder holds
// "Resources.xml", the plug-ins, the data pack and the settings module; it becomes the working
// folder. Without an application object the engine reads the numeric configuration table from
// the settings module itself. With a null data pack the XML documents are read from the
// folder's files instead (whose reports name their lines).
class CHeadlessEngine {
public:
    // `ownEngine` false: the engine is up already (the kernel's, started on the folder's resource
    // configuration) and stays when this object goes.
    CHeadlessEngine(const std::string& folder, const char* dataPack, bool ownEngine = true);
    ~CHeadlessEngine();
    CHeadlessEngine(const CHeadlessEngine&) = delete;
    CHeadlessEngine& operator=(const CHeadlessEngine&) = delete;
    bool IsReady() const { return m_bReady; }
    const std::string& GetError() const { return m_strError; }

private:
    std::string m_strPrevious;
    std::string m_strError;
    bool m_bReady = false;
    bool m_bOwnsSerialize = false;
    // The numeric configuration table was read here (no application object made it).
    bool m_bOwnsConfig = false;
    std::unique_ptr<OrvoRenderManager> m_pManager;
    // The player figure, kept loaded for every match.
    OrvoModelPtr m_Figure;
    // The client, recorder and replay controller are the game context's, made here.
    bool m_bOwnsRecorder = false;
    bool m_bOwnsPlayback = false;
    std::unique_ptr<CLocalMatchNetwork> m_pLocalNetwork;
};

struct CHeadlessOptions {
    // 1 a normal game of six computer players, 2 a practice of the local player (SYSTEMINFO's
    // mode types).
    int32_t m_ModeType = 1;
    uint32_t m_Seed = 2024;
    int32_t m_MapId = 1;
    // The match length in seconds.
    int32_t m_Seconds = 40;
    bool m_bHalfTimeBreak = true;
    // Play the replay file instead of the scripted input; record to it otherwise (empty: none).
    bool m_bPlayback = false;
    std::string m_strReplayFile;
    // The player figure's model.
    std::string m_strPlayerModel = "player.ovm";
    // Stalls of the frame stream, as a peer waiting on the others has them: before every n-th
    // frame, n - 1 scene updates on which no match frame comes (0: none). The match must not
    // notice them.
    int32_t m_StallEvery = 0;
    // A frame limit that ends a match that does not end (0: ten times its length).
    int32_t m_FrameLimit = 0;
    // The practice's local player takes the mode's own input (the keys, the mouse) instead of
    // the scripted commands.
    bool m_bLocalInput = false;
    // Called before each frame's step with its number (the frame's input arrives there).
    std::function<void(int32_t frame, GameMode& mode)> m_BeforeFrame;
    // Called with each simulated frame's number and hash.
    std::function<void(int32_t frame, uint64_t hash)> m_OnFrame;
};

struct CHeadlessResult {
    bool m_bBuilt = false;
    // Why the stage was not built, when the mode says (CMatchMode::m_strBuildFailure).
    std::string m_strBuildFailure;
    int32_t m_BuildCalls = 0;
    bool m_bFinished = false;
    int32_t m_Frames = 0;
    int32_t m_Scores[2] = {};
    int32_t m_EndReason = 0;
    // The match phases in the order they were first seen.
    std::vector<int32_t> m_Phases;
    int32_t m_Players = 0;
    int32_t m_Keepers = 0;
    // The map's characters, its spectators and its crowd, as the stage built them.
    int32_t m_Npcs = 0;
    int32_t m_Spectators = 0;
    // The farthest any field player got from its start point, and the ball from its spawn.
    float m_fPlayerRange = 0.0f;
    float m_fBallRange = 0.0f;
    uint64_t m_LastHash = 0;
    // FNV-1a over every frame's hash in order.
    uint64_t m_RunHash = 0;
    CHeadlessStatistics m_Statistics;
};

// One match on an engine that is up.
CHeadlessResult HeadlessMatch_Play(const CHeadlessOptions& options);
