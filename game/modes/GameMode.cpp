/*
 * Carries a match from the building of its stage to the hand-over afterwards, and is the base for
 * the modes derived from GameMode. BuildStage is polled until the stage stands, StartPlay then
 * starts the main task and the intro, and the end of the intro's task starts the first half.
 * EndMatch closes play: a live match waits for its record in OnMatchResult, while a replay sets
 * its end reason itself. ExitCB turns the end reason into the next screen and schedules the
 * loading state. Clock().m_EndReason ties the last steps together, deciding which records count
 * and what is shown.
 */
#include "modes/GameMode.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Resource/OrvoResourceGroupManager.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ScriptedPlayer.h"
#include "kernel/scheduler.h"
#include "loading/LoadingState.h"
#include "match/MatchAI.h"
#include "match/MatchCamera.h"
#include "match/MatchSound.h"
#include "match/MatchTasks.h"
#include "match/ReplayPlayback.h"
#include "modes/ModeLoading.h"
#include "net/KOGClient.h"
#include "npc/NpcActor.h"
#include "platform/Path.h"
#include "system/GameClient.h"
#include "system/GameEffectNode.h"
#include "system/ReplayRecorder.h"
#include "system/SoundManager.h"

namespace {

bool IsReplay() {
    return SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
}

// A missing settings object and a stored rate of 0 both give 60, so frame counts made from it,
// such as the intro's, never collapse to zero.
int32_t Fps() {
    const uint32_t fps = SETTINGS != nullptr ? SETTINGS->GetFps() : 60u;
    return fps != 0 ? int32_t(fps) : 60;
}

// Without settings the fade is 3, which makes the end phase FadeTime() + 3 = 6 long.
int32_t FadeTime() {
    return int32_t(SETTINGS != nullptr ? SETTINGS->GetFadeTime() : 3u);
}

// Reads least significant byte first whatever the host's byte order. The bits are gathered
// unsigned and converted at the end, so negative values survive: FE FF FF FF gives -2.
int32_t ReadInt32(const uint8_t* bytes) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(bytes[i]) << (8 * i);
    return int32_t(value);
}

// Steps 1 to 9; step 8 loads the interface and both GUI groups.
const char* const kGameGroups[] = {"Map",       "Player", "Ball",      "NPC", "GoalKeeper",
                                   "Indicator", "Effect", "Interface", "Item"};

}  // namespace

// Only a plain GameMode enters this context slot. A derived mode goes through the protected
// constructor, which registers it by mode type and leaves the slot alone.
GameMode::GameMode() : GameMode(MODE_NORMAL, "GameMode") {
    m_ContextEntry.Enter(OrvoGameContext().Slot<GameMode>(), this);
}

GameMode::GameMode(int32_t modeType, const char* name) : CMatchMode(modeType) {
    SetModeObject(modeType, this);
    m_ModeName = OrvoString(name);
    ModeLoading_Install();
    Npc_InstallGameHooks();
}

GameMode::~GameMode() {
    if (m_pAnimTask != nullptr) m_pAnimTask->Detach();
    m_pAnimTask = nullptr;
    // Virtual calls made during destruction stop at this class, so the scheme, GUI group and
    // keeper rule used here are GameMode's own, even when the object began as a derived mode.
    ReleaseStage();
    m_ContextEntry.Leave();
    m_ModeTypeEntry.Leave();
    ModeLoading_Uninstall();
}

// BuildStage indexes this table with 0 to 8, so an override must supply nine entries; a null entry
// makes its step load nothing.
const char* const* GameMode::ResourceGroups() const {
    return kGameGroups;
}

int32_t GameMode::BuildStage() {
    // The counter moves on before the work, so each call returns the number of the next step: the
    // call that runs step 0 returns 1. The switch below must therefore test the local copy, not
    // the member.
    const int32_t step = m_BuildStep++;
    if (step == -1) {
        m_bBuildFailed = false;
        PrepareBuild();
        LoadStageCommon();
        AfterCommonLoad();
    } else if (step == 0) {
        LoadGui();
    } else if (step >= 1 && step <= 9) {
        const char* group = ResourceGroups()[step - 1];
        if (group != nullptr) Resources().LoadResourceGroup(group, 0xFFFFFFFFu);
        // The extra groups hang on the name, not on the step number, so a mode whose table places
        // "Interface" elsewhere, or omits it, moves or drops these loads with it.
        if (group != nullptr && std::strcmp(group, "Interface") == 0) {
            Resources().LoadResourceGroup("CommonGUI", 0xFFFFFFFFu);
            Resources().LoadResourceGroup(GuiGroup(), 0xFFFFFFFFu);
        }
    } else if (step == 10) {
        BeforeStage();
        // Success puts the counter back to -1, which tells the poller to stop; one more call would
        // begin the whole build again. After a failure the counter stays at 11 and no later call
        // matches a branch.
        if (StageBuild_CreateStage(*this, m_BuildOptions))
            m_BuildStep = -1;
        else
            m_bBuildFailed = true;
    }
    return m_BuildStep;
}

void GameMode::ExecCB() {
    CMatchMode::ExecCB();
    UpdateTeamMarkers();
}

// Returns whether a "gui_root" exists, not whether this mode made it. If one already stands,
// m_GuiRoot stays invalid, and AttachGuiRoot and DestroyGuiRoot then leave that foreign window
// alone.
bool GameMode::MakeGuiRoot() {
    if (!ZURIRURI::IsInitialized()) return false;
    if (!m_GuiRoot.IsValid() && !gui::Exists("gui_root"))
        m_GuiRoot = ZURIRURI::CWidget("DefaultWindow", "gui_root");
    return gui::Exists("gui_root");
}

void GameMode::AttachGuiRoot() {
    if (!m_GuiRoot.IsValid() || !ZURIRURI::IsInitialized()) return;
    ZURIRURI::CWidget root = ZURIRURI::GetRootWidget();
    if (root.IsValid()) root.AddChild(&m_GuiRoot);
}

void GameMode::DestroyGuiRoot() {
    if (m_GuiRoot.IsValid() && ZURIRURI::IsInitialized()) {
        // The chat and the tips the match borrowed outlive the match's windows.
        if (GlobalGUI() != nullptr) GlobalGUI()->TakeBackFrom(m_GuiRoot);
        m_GuiRoot.Destroy();
    }
    // The handle is dropped even when the GUI is already shut down, so a repeated release has
    // nothing left to destroy and a later build can make a new root.
    m_GuiRoot = ZURIRURI::CWidget();
}

void GameMode::ReleaseStage() {
    // The panels' windows go first, under the root.
    CMatchMode::ReleaseStage();
    DestroyGuiRoot();
    UnloadGui();
}

void GameMode::LoadGui() {
    Resources().LoadMatchResourceGroups();
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups != nullptr) {
        // The group has to exist before folders are added to it. The folders are only registered
        // here; their contents are loaded with the "Interface" step.
        if (!groups->IsExistsResourceGroup(OrvoString(GuiGroup())))
            groups->CreateResourceGroup(OrvoString(GuiGroup()));
        const std::string language = GameShell().GetLanguageFolder();
        for (const CGuiLocation& location : GuiLocations()) {
            const std::string folder =
                location.m_Folder[0] == '/' ? language + location.m_Folder : std::string(location.m_Folder);
            // A folder the installation does not have holds nothing of the match's.
            if (platform::PathExists(folder))
                groups->AddResourceLocation(OrvoString(folder.c_str()), OrvoString(location.m_Group), true);
        }
    }
    MakeGuiRoot();
    BuildMatchGui();
}

std::vector<GameMode::CGuiLocation> GameMode::GuiLocations() const {
    std::vector<CGuiLocation> locations = {{"Interface", "./Resource/interface/game"},
                                           {"GameGUI", "/gamegui/Game"}};
    if (SYSTEMINFO != nullptr && SYSTEMINFO->m_IsCoop && !IsReplay())
        locations.push_back({"GameGUI", "/gamegui/Coop"});
    return locations;
}

namespace {

// A null name or an unknown group is passed over, so a release may follow a build that stopped
// early or an earlier release.
void DestroyGroup(const char* name) {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups != nullptr && name != nullptr && groups->IsExistsResourceGroup(OrvoString(name)))
        groups->DestroyResourceGroup(OrvoString(name));
}

}  // namespace

void GameMode::UnloadGui() {
    if (const char* scheme = SchemeName())
        if (ZURIRURI::IsInitialized() && ZURIRURI::IsExistentScheme(scheme)) ZURIRURI::UnloadScheme(scheme);
    if (!KeepsKeeperGroup()) DestroyGroup("GoalKeeper");
    DestroyGroup(GuiGroup());
}

bool GameMode::KeepsKeeperGroup() const {
    return !IsReplay() && m_Setup.m_PlayMapId != -1;
}

void GameMode::StartPlay() {
    AttachGuiRoot();
    if (m_pMainTask != nullptr) m_pMainTask->Start(Clock().m_MatchLength);
    StartIntro();
    ShowTeamEffect();
    LinkScene();
}

void GameMode::StartIntro() {
    // A task left from an earlier start is detached first, so that the pointer can be given to the
    // new one.
    if (m_pAnimTask != nullptr) m_pAnimTask->Detach();
    // At 60 frames a second this waits 360 frames. LeastHalfFrames counts these six seconds in its
    // twelve, so the two must change together. OnDelayElapsed is virtual, so the call lands in the
    // running mode's override.
    m_pAnimTask = new CMatchWaitTask("AnimTask", 6 * Fps(), this, &CMatchMode::OnDelayElapsed, &m_pAnimTask);
    PlayCameraAnimation("bg_camera", true);
    // The flight's first pose is taken at once: the first frame of the match is drawn from it,
    // not from the bare camera node, which looks along the ground at the sky.
    if (OrvoNode* node = Scene().GetCameraNull()) node->Update(0.0f, false, false);
    // The zero time step evaluates the pose without moving the flight forward.
    if (CMatchCamera* camera = View().GetCurrentCamera())
        if (camera->GetCameraKind() == CAMERA_ANIMATED) camera->Update(0.0f, false, false);
}

void GameMode::StartFirstHalf() {
    CMatchScene::PlaceScreenEffect(Scene().m_p2DLayer, "eff_1st_half");
    StartWaitTask("eff_321_start");
}

// Returns null when there is no effect root or no name, so callers must check. Without settings a
// width of 800 is assumed, which places the node at x = 400.
CGameEffectNode* GameMode::PlaceResultEffect(const char* effect, float y) {
    OrvoNode* root = Scene().m_p2DEffectRoot;
    if (root == nullptr || effect == nullptr) return nullptr;
    CGameEffectNode* node = new CGameEffectNode(OrvoString(effect), false);
    node->Rename(OrvoString(effect));
    root->AddChild(node);
    const float width = SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
    node->WTranslate(width * 0.5f, y, 0.0f);
    node->SetStrength(70.0f);
    return node;
}

void GameMode::PlayResultVoice(bool won) {
    static const char* const kWon[] = {"SYS_Mcompleted_A", "SYS_Mcompleted_B", "SYS_Mcompleted_C"};
    static const char* const kLost[] = {"SYS_Mfailed_A", "SYS_Mfailed_B", "SYS_Mfailed_C"};
    // One draw of 0 to 2 indexes either list, so both must keep three entries.
    const int voice = std::rand() % 3;
    MatchSound_Play3D(won ? kWon[voice] : kLost[voice], OrvoVec3(0.0f, 0.0f, 0.0f));
}

void GameMode::OnCountdownEnd() {
    CMatchMode::OnCountdownEnd();
}

// No server record follows a replay, so its end reason and end phase are set here. A live match
// only reports itself ready and leaves the outcome to OnMatchResult.
void GameMode::EndMatch(int32_t kind) {
    CMatchMode::EndMatch(kind);
    if (m_pMainTask != nullptr) m_pMainTask->Stop(false);
    m_pMainTask = nullptr;
    if (IsReplay()) {
        SetEndReason(END_RESULT);
        Clock().m_EndPhaseLength = FadeTime() + 3;
        Clock().m_bResultFade = true;
        ShowResultEffect();
    } else if (GAMECLIENT != nullptr) {
        GAMECLIENT->SendMatchReady();
    }
}

// The record must hold kMatchResultSize bytes, since all of them are copied whether or not it is
// valid. A valid record ends an open match with its result; after END_PLAYER_LEFT it only adds to
// the players' totals. An invalid one ends the match silently, unless a player had left.
void GameMode::OnMatchResult(const uint8_t* record) {
    MatchAI().Reset();
    if (record == nullptr) return;
    std::memcpy(m_Setup.m_ResultRecord, record, kMatchResultSize);
    m_bResultReceived = true;
    const bool valid = record[0] != 0;
    // Only a record the server flagged valid is kept for a replay; a replay never carries the
    // bytes of a record that said nothing.
    if (REPLAYRECORDER != nullptr) {
        if (valid)
            std::memcpy(REPLAYRECORDER->m_Setup.m_Block.data(), record, kMatchResultSize);
        else
            REPLAYRECORDER->m_Setup.m_Block.fill(0);
    }
    if (valid && (Clock().m_EndReason == END_NONE || Clock().m_EndReason == END_PLAYER_LEFT)) {
        CStageActors* actors = static_cast<CStageActors*>(m_pStageActors);
        if (actors != nullptr) {
            for (const auto& [slot, player] : actors->m_Players) {
                // The entry id, not the slot, indexes the record, and the range check keeps the
                // reads inside it. Entry 2 has its outcome at kResultOutcomeOffset + 2 and its
                // four points bytes from kResultPointsOffset + 8.
                const int32_t entry = player->m_nEntryId;
                if (entry < 0 || entry >= kResultEntries) continue;
                // Stored before the setup lookup, so a player without a setup entry still gets an
                // outcome. ShowResultEffect below reads the local player's, so this loop must run
                // first.
                player->m_nMatchResult = int8_t(record[kResultOutcomeOffset + entry]);
                const auto found = m_Setup.m_Players.find(slot);
                if (found == m_Setup.m_Players.end()) continue;
                CMatchEntry& setup = found->second;
                ++setup.m_Games;
                if (player->m_nMatchResult == 0) ++setup.m_Wins;
                setup.m_StatSums[0] += player->m_Stats.m_Counts[CPlayer::STAT_GOALS];
                setup.m_StatSums[1] += player->m_Stats.m_Counts[CPlayer::STAT_KIND1];
                setup.m_Points += ReadInt32(record + kResultPointsOffset + 4 * entry);
            }
        }
        if (Clock().m_EndReason == END_NONE) {
            SetEndReason(END_RESULT);
            Clock().m_EndPhaseLength = FadeTime() + 3;
            // The match has ended with a result: the end phase fades to it, and first asks
            // whether to save the replay of a match played (not of one played back).
            Clock().m_bResultFade = true;
            Clock().m_bReplayOffer = !IsReplay() && REPLAYRECORDER != nullptr;
            ShowResultEffect();
        }
    } else if (!valid && Clock().m_EndReason != END_PLAYER_LEFT) {
        SetEndReason(END_SILENT);
    }
    m_Setup.m_ResultValues[0] = m_Teams[0].m_Score;
    m_Setup.m_ResultValues[1] = m_Teams[1].m_Score;
    // Both values are unsigned 16-bit numbers, low byte first: bytes 2C 01 give 300.
    if (valid && !IsReplay())
        ScriptedPlayer_NoteMatchResult(int32_t(record[2] | record[3] << 8),
                                       int32_t(record[4] | record[5] << 8));
}

void GameMode::ExitCB() {
    CMatchMode::ExitCB();
    const bool noResultScreen = (::GetGameModeCode(uint32_t(m_Setup.m_ModeCodeIndex)) & 0xFu) == 5;
    // The result screen needs a live match that ended with END_RESULT or holds a valid result, in
    // a mode whose code does not have 5 in its low four bits.
    if (noResultScreen || (Clock().m_EndReason != END_RESULT && !HasValidResult()) || IsReplay()) {
        m_NextKind = 2;
        m_NextSubKind = 0;
    } else {
        m_NextKind = 3;
        // Four players and END_RESULT give 1; two players, or a match that ended otherwise but has
        // a valid result, give 2.
        m_NextSubKind = Clock().m_EndReason == END_RESULT && m_Setup.m_PlayerCount > 2 ? 1 : 2;
    }
    // On to the loading state, which shows the result or goes back to the screens.
    CLoadingState* loading = LoadingState();
    if (loading == nullptr) return;
    loading->m_nLoadingKind = m_NextKind;
    if (m_NextKind == CLoadingState::KIND_RESULT) loading->m_nScriptVariant = m_NextSubKind;
    loading->BuildScreen(true);
    loading->ResetStep();
    ORVO_ScheduleTaskS(E_TASK_FRAME, loading, 0, 0, 1, nullptr);
}

// The replay test stands apart from CommonHotKeys so that a derived mode can offer the same keys
// during a replay.
void GameMode::HandleHotKeys() {
    if (IsReplay()) return;
    CommonHotKeys();
}

void GameMode::CommonHotKeys() {
    Options().CheckScreenshotKeys();
    const CMatchKeySource& keys = Controls().KeySource();
    if (keys.Trigger(67) == 2 && SYSTEMINFO != nullptr) {
        // The first press swaps between pad and mouse control; the next restores the option
        // it replaced.
        const int32_t current = SYSTEMINFO->GetOption(OPTION_CONTROL_TYPE);
        // A saved value of -1 means no swap yet. Starting from control 1, the first press sets 2
        // and saves 1, the second sets 1 and saves 2, and so on back and forth.
        const int32_t next = m_SavedControl >= 0 ? m_SavedControl : (current == 2 ? 0 : 2);
        m_SavedControl = current;
        // Pad control lives only in memory: the options file keeps mouse or keyboard.
        SYSTEMINFO->m_Options[OPTION_CONTROL_TYPE] = next;
    }
    if (keys.Trigger(66) == 2) Scene().ToggleShadows(-1);
    if (keys.Trigger(63) == 2) Options().ToggleCartoonOption();
    // A key release that a panel has already used is ignored, otherwise the press that closed that
    // panel would also open the option menu.
    if (keys.Trigger(1) == 1 && !Panels().WasKeyUpTaken(1)) {
        const CMatchPanels::CPanelEntry& menu = Panels().m_Panels[PANEL_OPTION];
        if (menu.m_pPanel != nullptr && menu.m_bActive && menu.m_bVisible)
            CloseOptionPanel();
        else
            OpenOptionPanel();
    }
}

void GameMode::ShowResultEffect() {
    if (IsReplay()) return;
    CStageActors* actors = static_cast<CStageActors*>(m_pStageActors);
    const CPlayer* self = actors != nullptr ? actors->m_World.GetLocalPlayer() : nullptr;
    if (self == nullptr || self->m_nMatchResult < 0 || self->m_nMatchResult > 2) return;
    // Both lists follow the order of the result byte and are indexed by it directly, which is why
    // values outside 0 to 2 were turned away above.
    static const char* const kEffects[] = {"eff_you_team_win", "eff_your_team_lose", "eff_your_team_draw"};
    static const char* const kMusic[] = {"Win", "Lose", "Draw"};
    const int32_t outcome = self->m_nMatchResult;
    if (CSoundManager* sounds = SoundManager()) {
        sounds->OpenBgm(kMusic[outcome]);
        sounds->PlayBgm(false);
    }
    CMatchScene::PlaceScreenEffect(Scene().m_p2DLayer, kEffects[outcome]);
    if (Clock().m_pCountDownTask != nullptr) Clock().m_pCountDownTask->Stop(false);
}
