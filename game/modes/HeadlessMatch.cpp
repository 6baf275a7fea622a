#include "modes/HeadlessMatch.h"

#include <cmath>
#include <cstring>

#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "actor/Action.h"
#include "actor/Ball.h"
#include "actor/GoalKeeper.h"
#include "actor/Player.h"
#include "data/GameObjects.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "kernel/parsexml.h"
#include "kernel/serialize.h"
#include "match/MatchHash.h"
#include "match/ReplayPlayback.h"
#include "match/StageData.h"
#include "modes/GameMode.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "platform/StringTable.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/NetCommand.h"
#include "system/ReplayRecorder.h"
#include "system/network.h"

// ---- The engine ----

namespace {

// The numeric configuration table the application object reads from the folder's settings
// module ("Settings.strings"): the kicks' power and the actions' tuning come from it, so a match
// without it kicks with no power. False when there is no module to read.
bool LoadConfigTable() {
    platform::StringTable settings;
    if (!settings.Load(std::string("./Settings") + platform::kStringTableSuffix)) return false;
    CConfigTable& table = GameConfigTable();
    table.clear();
    for (const auto& [id, text] : settings.Entries())
        table[int32_t(id)] = OrvoStringConverter::ToFloat(OrvoString(text.c_str()));
    return true;
}

}  // namespace

CHeadlessEngine::CHeadlessEngine(const std::string& folder, const char* dataPack, bool ownEngine) {
    m_strPrevious = platform::CurrentFolder();
    if (!platform::ChangeCurrentFolder(folder)) {
        m_strError = "cannot enter " + folder;
        return;
    }
    if (ownEngine) {
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
        m_pManager = std::make_unique<OrvoRenderManager>();
        if (!OrvoResourceGroupManager::GetSingleton().InitializeConfiguration()) {
            m_strError = "no resource configuration in " + folder;
            return;
        }
    } else if (OrvoResourceGroupManager::GetSingletonPtr() == nullptr) {
        m_strError = "no engine is up";
        return;
    }
    // Without a pack the documents are read from the folder, as files (their reports then name
    // their lines).
    if (dataPack != nullptr && !ORVO_LoadXdbPack(dataPack, true)) {
        m_strError = std::string("cannot load ") + dataPack;
        return;
    }
    ORVO_SetLoadXmlFromPack(dataPack != nullptr);
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    // The player figure, from the game's own model group, which the game's data
    // objects have just made over the data folder's models.
    OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
    if (platform::IsRegularFile("./Resource/model/Common/player.ovm") &&
        groups.IsExistsResourceGroup(OrvoString(kModelGroup))) {
        m_Figure = OrvoModelPtr(OrvoModelManager::GetSingleton().Load(OrvoString("player.ovm"),
                                                                      OrvoString(kModelGroup), 0xFFFFFFFFu));
    }
    // The figures' clips are not loaded here: a mode's stage build loads them, in the Game as
    // here.
    if (GameApp() == nullptr) m_bOwnsConfig = LoadConfigTable();
    // The commands' codec (the kernel makes it at its start-up, which a headless match skips).
    m_bOwnsSerialize = CSerializeSystem::Create();
    CGameContext& context = OrvoGameContext();
    CGameClient* client = context.Make<CGameClient>(nullptr, nullptr);
    client->m_CharacterDataReceived = true;
    m_pLocalNetwork.reset(new CLocalMatchNetwork(client));
    // A recorder or controller of the program's stays current; the engine's then stand by.
    m_bOwnsRecorder = REPLAYRECORDER == nullptr;
    if (m_bOwnsRecorder) context.Make<CReplayRecorder>();
    m_bOwnsPlayback = REPLAYPLAYBACK == nullptr;
    if (m_bOwnsPlayback) context.Make<CReplayPlayback>();
    m_bReady = true;
}

CHeadlessEngine::~CHeadlessEngine() {
    CGameContext& context = OrvoGameContext();
    if (m_bOwnsPlayback) context.Drop<CReplayPlayback>();
    if (m_bOwnsRecorder) context.Drop<CReplayRecorder>();
    m_Figure.SetNull();
    m_pLocalNetwork.reset();
    if (m_bReady) context.Drop<CGameClient>();
    if (m_bOwnsSerialize) CSerializeSystem::Destroy();
    if (m_bReady) GameData_DestroyGameObjects();
    if (m_bOwnsConfig) GameConfigTable().clear();
    ORVO_UnloadAllXdbPack();
    ORVO_SetLoadXmlFromPack(false);
    m_pManager.reset();
    platform::ChangeCurrentFolder(m_strPrevious);
}

namespace {

constexpr int32_t kPlayers = 6;

uint64_t Fold(uint64_t hash, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The scripted input of a computer player for a frame: every 20 frames a player turns toward
// a point of its own round (the ball for the first of each team), runs at it, and kicks when
// it has the ball. Only the frame, the slot and the actors' positions decide it.
bool ScriptedCommand(int32_t frame, const CPlayer& player, const CBall* ball, const CStageData* goals,
                     CNetCommand& out) {
    const int32_t slot = player.GetSlot();
    if ((frame + slot * 3) % 20 != 0) return false;
    const int32_t round = (frame + slot * 3) / 20;
    float point[3] = {0.0f, 0.0f, 0.0f};
    int32_t kind = 7;
    const bool chaser = slot < 2;
    if (chaser && ball != nullptr) {
        point[0] = ball->m_Position.x;
        point[2] = ball->m_Position.z;
        if (ball->m_pHolder == &player && goals != nullptr) {
            // The holder runs the ball at the other team's goal and shoots from near it.
            const OrvoVec3& goal = goals->GetGoalPosition(player.GetTeam() == 0 ? 1 : 0);
            const float dx = goal.x - player.m_Position.x, dz = goal.z - player.m_Position.z;
            kind = dx * dx + dz * dz < 64.0f ? 10 : 7;
            point[0] = goal.x;
            point[2] = goal.z;
        }
    } else {
        point[0] = float((round * 7 + slot * 11) % 30 - 15);
        point[2] = float((round * 5 + slot * 3) % 20 - 10);
        kind = round % 4 == 3 ? 2 : 7;
    }
    out.Set(frame, kind, slot, point, kind == 7 ? 1 : 0);
    return true;
}

// The frame's packet of one player's commands, as a peer's lockstep bytes.
void DeliverCommands(CMatchMode& mode, int32_t frame) {
    CStageActors* actors = static_cast<CStageActors*>(mode.m_pStageActors);
    if (actors == nullptr) return;
    for (const auto& [slot, player] : actors->m_Players) {
        if (player->GetAgent() != nullptr) continue;
        CNetCommand command;
        if (!ScriptedCommand(frame, *player, actors->m_pBall, mode.m_pStageData.get(), command)) continue;
        ORVO_CSerializeX serializer;
        serializer.Save(&command);
        uint8_t bytes[256];
        const unsigned size = serializer.CalculateSize();
        if (size > sizeof bytes || !serializer.Pack(bytes, size)) continue;
        CCommandRecord record;
        record.m_Player = slot;
        record.m_Data = bytes;
        record.m_Size = int32_t(size);
        mode.Commands().ReceiveControlCommands(&record);
    }
}

// The local player's scripted command of the frame joins the mode's outgoing commands; the
// frame's start sends them through the mode's network, which hands them back as the lockstep
// would.
void SendLocalCommands(CMatchMode& mode, int32_t frame, bool scripted) {
    CStageActors* actors = static_cast<CStageActors*>(mode.m_pStageActors);
    if (actors == nullptr) return;
    const auto local = actors->m_Players.find(mode.m_LocalSlot);
    if (scripted && local != actors->m_Players.end() && mode.Commands().m_CommandCount < kCommandBufferSize &&
        ScriptedCommand(frame, *local->second, actors->m_pBall, mode.m_pStageData.get(),
                        mode.Commands().m_Commands[mode.Commands().m_CommandCount]))
        ++mode.Commands().m_CommandCount;
    GAMECLIENT->OnFrameBegin();
}

// What the server would send at the end: valid, and each entry's outcome by the score.
void StandInResult(const CMatchMode& mode, uint8_t record[kMatchResultSize]) {
    std::memset(record, 0, kMatchResultSize);
    record[0] = 1;
    for (const auto& [slot, entry] : mode.m_Setup.m_Players) {
        (void)slot;
        if (entry.m_EntryId < 0 || entry.m_EntryId >= kResultEntries) continue;
        const int32_t lead = mode.GetScoreLead(entry.m_Team == 1 ? 1 : 0);
        record[kResultOutcomeOffset + entry.m_EntryId] = uint8_t(lead > 0 ? 0 : lead < 0 ? 1 : 2);
    }
}

// A fresh setup of the mode for the options' map and length, the local player in slot 0.
CMatchSetup& StartSetup(GameMode& mode, const CHeadlessOptions& options) {
    const int32_t fps = int32_t(SETTINGS != nullptr ? SETTINGS->GetFps() : 60u);
    CMatchSetup& setup = mode.m_Setup;
    setup = CMatchSetup();
    setup.m_LocalSlot = 0;
    setup.m_MapId = options.m_MapId;
    setup.m_PlayMapId = options.m_MapId;
    setup.m_MatchLength = options.m_Seconds * fps;
    return setup;
}

void SetUpPractice(GameMode& mode, const CHeadlessOptions& options) {
    CMatchSetup& setup = StartSetup(mode, options);
    CMatchEntry& self = setup.m_Players[0];
    self.m_Slot = 0;
    self.m_Team = 0;
    self.m_EntryId = 0;
    self.m_CharacterId = 100;
    self.m_strName = OrvoWString(u"Trainee");
    const float attributes[kMatchAttributes] = {20.0f, 50.0f, 60.0f, 50.0f, 0.8f, 50.0f,
                                                1.0f,  50.0f, 1.2f,  1.0f,  3.0f, 0.0f};
    for (int i = 0; i < kMatchAttributes; ++i) {
        self.m_Attributes[i] = attributes[i];
        self.m_AttributeFlags[i] = 1;
    }
    setup.m_PlayerCount = 1;
    mode.m_BuildOptions.m_strPlayerModel = OrvoString(options.m_strPlayerModel.c_str());
}

void SetUp(GameMode& mode, const CHeadlessOptions& options) {
    CMatchSetup& setup = StartSetup(mode, options);
    setup.m_bHalfTimeBreak = options.m_bHalfTimeBreak;
    setup.m_bRedZone = true;
    for (int32_t slot = 0; slot < kPlayers; ++slot) {
        CMatchEntry& entry = setup.m_Players[slot];
        entry.m_Slot = slot;
        entry.m_Team = slot % 2;
        entry.m_EntryId = slot;
        entry.m_CharacterId = 100 + slot;
        const std::u16string name = u"Computer " + std::u16string(1, char16_t(u'1' + slot));
        entry.m_strName = OrvoWString(name.c_str());
        entry.m_bComputer = true;
        entry.m_AILevel = 1;
        // A room's computer players without a record of their own; the attributes travel with
        // the setup, so a playback builds the same players.
        StageBuild_SetDefaultAttributes(entry);
    }
    setup.m_PlayerCount = kPlayers;
    mode.m_BuildOptions.m_strPlayerModel = OrvoString(options.m_strPlayerModel.c_str());
}

float Distance(const OrvoVec3& a, const OrvoVec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void NoteRanges(CHeadlessResult& result, const CStageActors& actors) {
    for (const auto& [slot, player] : actors.m_Players) {
        (void)slot;
        const float d = Distance(player->m_Position, player->m_vSpawnPos);
        if (d > result.m_fPlayerRange) result.m_fPlayerRange = d;
    }
    if (actors.m_pBall != nullptr) {
        const float d = Distance(actors.m_pBall->m_Position, actors.m_pBall->m_vSpawn);
        if (d > result.m_fBallRange) result.m_fBallRange = d;
    }
}

void NotePhase(CHeadlessResult& result, int32_t phase) {
    for (int32_t seen : result.m_Phases)
        if (seen == phase) return;
    result.m_Phases.push_back(phase);
}

}  // namespace

CHeadlessResult HeadlessMatch_Play(const CHeadlessOptions& options) {
    CHeadlessResult result;
    if (SYSTEMINFO == nullptr || GAMECLIENT == nullptr) return result;
    const bool practice = options.m_ModeType == MODE_PRACTICE;
    SYSTEMINFO->m_ModeType = practice ? MODE_PRACTICE : MODE_NORMAL;
    SYSTEMINFO->m_IsReplay = false;
    if (options.m_bPlayback) {
        if (REPLAYRECORDER == nullptr || !REPLAYRECORDER->LoadReplay(options.m_strReplayFile)) return result;
        SYSTEMINFO->m_IsReplay = true;
    }
    GAMECLIENT->m_nRandomSeed = options.m_Seed;
    GAMECLIENT->m_FrameIndex = 0;
    GAMECLIENT->RemoveAllMatchTasks();
    std::unique_ptr<GameMode> mode(practice ? new PracticeMode() : new GameMode());
    if (practice)
        SetUpPractice(*mode, options);
    else
        SetUp(*mode, options);
    // The loading screen's polling, with a bound in case a stage never completes.
    while (result.m_BuildCalls < 100) {
        ++result.m_BuildCalls;
        if (mode->BuildStage() == -1) break;
    }
    result.m_bBuilt = mode->m_pStageActors != nullptr && mode->m_BuildStep == -1;
    if (!result.m_bBuilt) {
        result.m_strBuildFailure = mode->m_strBuildFailure;
        return result;
    }
    CStageActors* actors = static_cast<CStageActors*>(mode->m_pStageActors);
    result.m_Players = int32_t(actors->m_Players.size());
    result.m_Keepers = int32_t(actors->m_Keepers.size());
    if (const CNpcStage* npcs = actors->m_pNpcStage.get()) {
        result.m_Npcs = npcs->Npcs().GetCount();
        result.m_Spectators = npcs->Spectators().GetCount() + npcs->Crowd().GetCount();
    }
    const int32_t fps = int32_t(SETTINGS != nullptr ? SETTINGS->GetFps() : 60u);
    const float dt = 1.0f / float(fps);
    const int32_t limit =
        options.m_FrameLimit > 0 ? options.m_FrameLimit : 10 * (options.m_Seconds + 20) * fps;
    bool resultSent = false;
    CHeadlessStatisticsObserver statistics(result.m_Statistics);
    result.m_Statistics.m_Matches = 1;
    result.m_RunHash = 14695981039346656037ull;
    mode->ResetStep();
    while (mode->CheckStep() != -1 && result.m_Frames < limit) {
        if (options.m_StallEvery > 1 && result.m_Frames % options.m_StallEvery == 0) {
            // The stream stalls: the scene goes on being updated and drawn, the match waits.
            GAMECLIENT->OnFrameStep(false);
            for (int32_t i = 1; i < options.m_StallEvery; ++i) {
                GAMECLIENT->m_SceneFrameSteps = false;
                if (mode->Scene().m_pScene != nullptr) mode->Scene().m_pScene->Update(dt, false, true);
                GAMECLIENT->m_SceneFrameSteps = true;
                GAMECLIENT->StepMatchTasks(false);
            }
            GAMECLIENT->OnFrameStep(true);
        }
        ++GAMECLIENT->m_FrameIndex;
        if (options.m_BeforeFrame) options.m_BeforeFrame(GAMECLIENT->m_FrameIndex, *mode);
        mode->Execute(0, 0, nullptr);
        if (mode->CheckStep() == -1) break;
        // The frame's commands come as the lockstep hands them over: live from the scripted
        // source, in a playback from the file, both under the same frame number.
        if (options.m_bPlayback)
            mode->Commands().DispatchRecordedCommands();
        else if (practice)
            SendLocalCommands(*mode, GAMECLIENT->m_FrameIndex, !options.m_bLocalInput);
        else if (mode->Commands().m_bReceiving)
            DeliverCommands(*mode, GAMECLIENT->m_FrameIndex);
        if (mode->Scene().m_pScene != nullptr) mode->Scene().m_pScene->Update(dt, false, true);
        GAMECLIENT->StepMatchTasks(true);
        NotePhase(result, mode->Clock().m_MatchPhase);
        if (mode->m_pStageActors != nullptr) {
            NoteRanges(result, *actors);
            statistics.Frame(*mode, *actors);
        }
        if (mode->Clock().m_MatchPhase == PHASE_ENDED && !resultSent) {
            resultSent = true;
            result.m_Scores[0] = mode->m_Teams[0].m_Score;
            result.m_Scores[1] = mode->m_Teams[1].m_Score;
            uint8_t record[kMatchResultSize];
            StandInResult(*mode, record);
            mode->OnMatchResult(record);
            result.m_EndReason = mode->Clock().m_EndReason;
        }
        const uint64_t hash = MatchHash_Frame(GAMECLIENT);
        ++result.m_Frames;
        result.m_LastHash = hash;
        result.m_RunHash = Fold(result.m_RunHash, hash);
        if (options.m_OnFrame) options.m_OnFrame(GAMECLIENT->m_FrameIndex, hash);
    }
    result.m_bFinished = mode->CheckStep() == -1;
    if (!options.m_bPlayback && !options.m_strReplayFile.empty() && REPLAYRECORDER != nullptr) {
        const std::u16string file(options.m_strReplayFile.begin(), options.m_strReplayFile.end());
        REPLAYRECORDER->SaveReplay(file.c_str());
    }
    mode.reset();
    SYSTEMINFO->m_IsReplay = false;
    return result;
}
