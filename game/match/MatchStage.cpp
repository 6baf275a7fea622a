// The common stage loader of every mode's build (step -1) and the base's BuildStage; the
// release of what a stage build made. The modes' own step machines and the actors they create
// are in modes/.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Math/OrvoMath.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoLight.h"
#include "Object/OrvoScene.h"
#include "data/GameDataReport.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "match/MatchAI.h"
#include "match/MatchActors.h"
#include "match/MatchCamera.h"
#include "match/MatchGui.h"
#include "match/MatchMode.h"
#include "match/MatchRandom.h"
#include "match/MatchSound.h"
#include "match/MatchTasks.h"
#include "match/ReplayPlayback.h"
#include "match/StageData.h"
#include "match/StageScene.h"
#include "state/GameContext.h"
#include "system/GameClient.h"
#include "system/InputMap.h"
#include "system/ReplayRecorder.h"
#include "system/ScreenOverlay.h"
#include "system/SoundManager.h"

namespace {

// The controller behind the modes' seam in the game's context: the installed one, or the
// built-in one that does nothing.
struct CMatchAISeam {
    CMatchAI m_BuiltIn;
    CMatchAI* m_pInstalled = nullptr;
};

bool IsReplay() {
    return SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
}

int32_t SettingsFps() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return fps != 0 ? int32_t(fps) : 60;
}

// The map of a setup whose map id is -1: one of SYSTEMINFO's map list, drawn from the shared
// generator so that every peer builds the same map. An empty list draws nothing.
int32_t DrawMap(int32_t mapId) {
    if (mapId != -1 || SYSTEMINFO == nullptr) return mapId;
    const CMapConfigList& maps = SYSTEMINFO->m_MapConfigLists[0];
    if (maps.empty()) {
        GameData_Report("Match: no map to draw from");
        return mapId;
    }
    return maps[size_t(Match_Random()) % maps.size()];
}

}  // namespace

CMatchAI& MatchAI() {
    CMatchAISeam& seam = OrvoGameContext().Part<CMatchAISeam>();
    return seam.m_pInstalled != nullptr ? *seam.m_pInstalled : seam.m_BuiltIn;
}

void SetMatchAI(CMatchAI* controller) {
    OrvoGameContext().Part<CMatchAISeam>().m_pInstalled = controller;
}

int32_t CMatchMode::TeamSizeClass(int32_t team0, int32_t team1) {
    const int32_t smaller = team0 < team1 ? team0 : team1;
    return smaller >= 1 && smaller <= 3 ? smaller : 0;
}

int32_t CMatchMode::BuildStage() {
    LoadStageCommon();
    m_BuildStep = -1;
    return m_BuildStep;
}

void CMatchMode::LoadStageCommon() {
    // The stage is being built (camera animations play from now on).
    m_bStageBuilt = true;
    // 1. The first seed: a playback takes the recorded one, a live match records it.
    if (IsReplay()) {
        if (GAMECLIENT != nullptr && REPLAYRECORDER != nullptr)
            GAMECLIENT->m_nRandomSeed = uint32_t(REPLAYRECORDER->LoadSeed(0));
        // The playback starts with play (LinkScene): stepping the stage while it loads would
        // move its actors before the recorded match did.
        if (REPLAYPLAYBACK != nullptr) {
            REPLAYPLAYBACK->Stop();
            REPLAYPLAYBACK->m_UpdateEffects = true;
        }
    } else if (REPLAYRECORDER != nullptr) {
        REPLAYRECORDER->BeginRecording();
        REPLAYRECORDER->StoreSeed(0, int32_t(Match_RandomState()));
        // A new match's replay carries no result until the server's valid one arrives.
        REPLAYRECORDER->m_Setup.m_Block.fill(0);
    }
    // 2. Options and the client's match tasks.
    if (SYSTEMINFO != nullptr && (SYSTEMINFO->GetOption(OPTION_CARTOON) & 1) != 0)
        SYSTEMINFO->ReplaceOptionBits(OPTION_CARTOON, 2, 1);
    if (GAMECLIENT != nullptr) GAMECLIENT->RemoveAllMatchTasks();
    // 3. The match fields.
    m_pMainTask = nullptr;
    Clock().m_pFadeTask = nullptr;
    Clock().m_pCountDownTask = nullptr;
    Clock().m_pHalfTimeFade = nullptr;
    m_pWaitTask = nullptr;
    m_TeamSizeClass = 0;
    m_bGoalPending = false;
    m_bLive = false;
    m_bPassEnabled = true;
    View().m_pCurrentCamera = nullptr;
    Commands().m_CommandCount = 0;
    Commands().m_ReceivedCount = 0;
    Commands().m_AbilityCount = 0;
    Commands().m_ItemCount = 0;
    // A goal's sequence that the last match ended in went with its tasks, not through its end.
    Commands().m_bSpecialAbilityEnabled = true;
    Commands().m_bItemEnabled = true;
    for (CNetCommand& command : Commands().m_Commands) command = CNetCommand();
    for (CNetCommand& command : Commands().m_ReceivedCommands) command = CNetCommand();
    // 4. The clock.
    const int32_t fps = SettingsFps();
    const int32_t halfTime = int32_t(SETTINGS != nullptr ? SETTINGS->GetHalfTime() : 20u);
    const int32_t fadeTime = int32_t(SETTINGS != nullptr ? SETTINGS->GetFadeTime() : 3u);
    const float redZoneRatio = SETTINGS != nullptr ? SETTINGS->GetRedZoneRatio() : 0.1f;
    CMatchClock::CLengths clock = CMatchClock::ComputeLengths(m_Setup, fps, halfTime, fadeTime, redZoneRatio);
    // A length that cannot hold the halves with the start of their play and the break would
    // end the match before it was played (or play through the break): it is raised to the
    // least that holds them. A length of 0 is the practice field's, which has no clock.
    const int32_t least = LeastHalfFrames(fps);
    if (m_Setup.m_MatchLength > 0 && clock.m_Half < least) {
        const int32_t needed = (m_Setup.m_bWholeLength ? least : 2 * least) + clock.m_Break +
                               (m_Setup.m_bShortStart ? 6 * fps : 0);
        GameData_Report(
            "Match: a length of %d frames cannot hold %s (at least %d frames a half); %d frames are played",
            m_Setup.m_MatchLength, m_Setup.m_bWholeLength ? "its play" : "both halves and the break", least,
            needed);
        m_Setup.m_MatchLength = needed;
        clock = CMatchClock::ComputeLengths(m_Setup, fps, halfTime, fadeTime, redZoneRatio);
    }
    Clock().m_MatchLength = clock.m_Match;
    Clock().m_HalfLength = clock.m_Half;
    Clock().m_RedZoneLength = clock.m_RedZone;
    Clock().m_HalfTimeBreak = clock.m_Break;
    Clock().m_bRedZone = m_Setup.m_bRedZone;
    Clock().m_bHalfTime = m_Setup.m_bHalfTimeBreak;
    m_PlayerCount = m_Setup.m_PlayerCount;
    m_LocalSlot = m_Setup.m_LocalSlot;
    // 5. Counters, flags and the phase.
    Clock().m_EndPhaseCounter = 0;
    Clock().m_EndPhaseLength = 0;
    Commands().m_CommandSerial = 1;
    m_bInputEnabled = true;
    Commands().m_bAbilityReady = false;
    Commands().m_bItemReady = false;
    Clock().m_EndReason = END_NONE;
    m_MatchState = 0;
    m_bResultReceived = false;
    std::memset(m_Setup.m_ResultRecord, 0, sizeof m_Setup.m_ResultRecord);
    Clock().m_MatchPhase = PHASE_PLAYING;
    Clock().m_CurrentPeriod = OrvoString("First");
    Clock().m_KickOffTeam = -1;
    m_Teams[0].m_Score = 0;
    m_Teams[1].m_Score = 0;
    // 7. The map, drawn when the setup leaves it open.
    m_Setup.m_MapId = DrawMap(m_Setup.m_MapId);
    // 8. The stage data, then the map's AI zones on its pitch.
    m_pStageData.reset();
    CStageSetup stage;
    stage.m_MapId = m_Setup.m_MapId;
    stage.m_GameModeIndex = m_Setup.m_ModeCodeIndex;
    m_pStageData = std::make_unique<CStageData>(stage);
    float goalLine = 0.0f;
    for (const CStageGoal& goal : m_pStageData->m_Goals)
        goalLine = std::max(goalLine, std::fabs(goal.m_Position.x));
    MatchAI().SetPitch(goalLine, m_pStageData->m_GoalHalfWidth);
    // A map the file holds no zones for plays with none, not with the last match's.
    MatchAI().ClearZones();
    MatchAI().LoadMapConfig("AIConfig.xml", m_Setup.m_MapId);
    m_Materials.Clear();
    m_Materials.Load(m_pStageData->m_MaterialFile.c_str());
    // 9. The scene, its views and roots, the light.
    Scene().m_bOwnsScene = true;
    Scene().m_pScene = new OrvoScene(m_ModeName.IsEmpty() ? OrvoString("MatchMode") : m_ModeName);
    Orvo2DView* effects = new Orvo2DView(OrvoString("ScreenEffectView"));
    effects->SetProjectionMode(OrvoView::PM_3);
    Orvo2DView* overlay = new Orvo2DView(OrvoString("OverlayView"));
    overlay->SetProjectionMode(OrvoView::PM_3);
    Scene().m_p2DLayer = overlay;
    Scene().m_p2DRoot = effects;
    Scene().m_pWorldRoot = new OrvoNode(OrvoString("World"));
    if (SYSTEMINFO != nullptr)
        Scene().m_pWorldRoot->SetRenderState(ORVORENDERSTATE_TOON,
                                             uint32_t(SYSTEMINFO->GetOption(OPTION_CARTOON)));
    Scene().m_pEffectRoots[0] = new OrvoNode(OrvoString("WorldEffectRoot"));
    Scene().m_pWorldRoot->AddChild(Scene().m_pEffectRoots[0]);
    Scene().m_p2DEffectRoot = new OrvoNode(OrvoString("ScreenEffectRoot"));
    effects->AddChild(Scene().m_p2DEffectRoot);
    Scene().m_pEffectRoots[1] = Scene().m_p2DEffectRoot;
    // The effects drawn in front of the HUD (the combo's flash), in the overlay's pixels.
    Scene().m_pFrontEffectRoot = new OrvoNode(OrvoString("FrontEffectRoot"));
    overlay->AddChild(Scene().m_pFrontEffectRoot);
    Scene().m_pScene->AddChild(Scene().m_pWorldRoot);
    Scene().m_pScene->AddChild(effects);
    Scene().m_pScene->AddChild(overlay);
    OrvoLight* light = new OrvoLight(OrvoString("MatchLight"));
    Scene().m_pScene->AddChild(light);
    // 10. Cameras and the direction offsets.
    for (CMatchCamera*& camera : View().m_Cameras) camera = nullptr;
    View().m_CurrentCameraSlot = 1;
    View().m_SavedCameraSlot = 1;
    static const float kOffsets[8][3] = {{0, 0, -0.5f},     {0, 0, 0.5f},     {-0.5f, 0, 0},
                                         {0.5f, 0, 0},      {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f},
                                         {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}};
    for (int i = 0; i < 8; ++i)
        View().m_EdgeVelocities[i] = OrvoVec3(kOffsets[i][0], kOffsets[i][1], kOffsets[i][2]);
    // 12. The stage's music, opened by the map's name, and the stage's two sound groups (the
    // map's characters register their own sounds in them); the AI controller starts empty, the
    // main task steps it every simulated frame.
    if (CSoundManager* sounds = SoundManager()) {
        sounds->OpenBgm(m_pStageData->m_SceneName.c_str());
        sounds->CreateExtraFlatSeGroup();
        sounds->CreateExtra3DSeGroup();
    }
    MatchAI().Reset();
    m_pAIControl = &MatchAI();
}

void CMatchMode::ReleaseStageActors() {
    // The controller forgets the actors first; the actors go before the stage scene and the
    // scene they hang in.
    MatchAI().ReleaseStage();
    m_pAIControl = nullptr;
    if (m_pStageActors != nullptr && REPLAYRECORDER != nullptr) REPLAYRECORDER->OnMatchEnd();
    if (m_pStageActors != nullptr && m_pMainTask != nullptr) m_pMainTask->Stop(false);
    m_pMainTask = nullptr;
    delete m_pStageActors;
    m_pStageActors = nullptr;
    m_Players.clear();
    m_Keepers.clear();
    m_pBall = nullptr;
    delete Controls().m_pInputMap;
    Controls().m_pInputMap = nullptr;
    if (m_pWaitTask != nullptr) m_pWaitTask->Detach();
    m_pWaitTask = nullptr;
    m_bLive = false;
    Commands().m_bReceiving = false;
    Commands().m_bItemRecordApplied = false;
    Commands().m_bSkillRecordApplied = false;
    m_BuildStep = -1;
    // The music stops; the stage's sound groups go with the materials they sounded.
    if (CSoundManager* sounds = SoundManager()) {
        sounds->OpenBgm("");
        for (uint32_t* group : {&sounds->m_MaterialGroup, &sounds->m_Extra3DGroup, &sounds->m_ExtraFlatGroup})
            if (*group != CSoundManager::kNoGroup) *group = CSoundManager::FreeSeGroupId(*group);
    }
    m_Materials.Clear();
}

void CMatchMode::AttachOverlay() {
    if (ScreenOverlay() != nullptr && Scene().m_p2DLayer != nullptr)
        ScreenOverlay()->AttachToView(Scene().m_p2DLayer);
}

void CMatchMode::DetachOverlay() {
    if (ScreenOverlay() != nullptr) ScreenOverlay()->DetachFrom(Scene().m_p2DLayer);
}

void CMatchMode::ReleaseStageScene() {
    DetachOverlay();
    if (!m_SceneRoots.m_bOwnsScene) return;
    // The cameras hang in the scene and go with it.
    for (CMatchCamera*& camera : View().m_Cameras) camera = nullptr;
    View().m_pCurrentCamera = nullptr;
    m_SceneRoots.ReleaseOwnScene();
}

void CMatchMode::EnterMatch() {
    CMatchMode::InitCB();
    StartPlay();
}

void CMatchMode::LightScene() {
    if (Scene().m_pScene == nullptr || m_pStageData == nullptr) return;
    // The stage's light is set for the side camera at +pi/2, the home side's view of the first
    // half; another view turns it by the difference.
    const float turn = MatchCamera_SideYaw(GetLocalPlayer()) - OrvoMath::HALF_PI;
    StageScene_Light(*Scene().m_pScene, *m_pStageData, turn);
}

void CMatchMode::LinkScene() {
    if (REPLAYPLAYBACK != nullptr && IsReplay()) REPLAYPLAYBACK->Begin();
    m_bLive = true;
    if (IsReplay()) {
        if (GAMECLIENT != nullptr && REPLAYRECORDER != nullptr)
            GAMECLIENT->m_nRandomSeed = uint32_t(REPLAYRECORDER->LoadSeed(1));
    } else {
        if (REPLAYRECORDER != nullptr) REPLAYRECORDER->StoreSeed(1, int32_t(Match_RandomState()));
        m_Setup.m_MapId = m_Setup.m_PlayMapId;
    }
    LightScene();
    // The volumes of the options, the start sound at the centre spot, then the stage's music.
    if (CSoundManager* sounds = SoundManager()) {
        if (SYSTEMINFO != nullptr) {
            sounds->SetBgmVolume(unsigned(SYSTEMINFO->GetOption(OPTION_BGM_VOLUME)));
            sounds->SetSeVolume(unsigned(SYSTEMINFO->GetOption(OPTION_SE_VOLUME)));
        }
        MatchSound_Play3D("SYS_GameStart", OrvoVec3(0.0f, 0.0f, 0.0f));
        sounds->PlayBgm(true);
    }
    if (GAMECLIENT != nullptr) GAMECLIENT->m_FrameIndex = 0;
    if (CMatchGuiBuilder* gui = MatchGui_Builder()) gui->OnSceneLinked(*this);
    AttachOverlay();
    if (Scene().m_pScene != nullptr) Scene().m_pScene->Update(1.0f / float(SettingsFps()), false, true);
}
