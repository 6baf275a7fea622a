#pragma once

// The loading state: every passage between the out-of-match GUI and a match goes through it.
// It shows a loading screen while the next part is built and then schedules it:
//   1 online match, 4 practice, 6 mission, 10 quest: the mode builds its stage step by step
//     (CLoadingModeHooks::BuildStage) under a gauge of 11 steps; then the player reports
//     "loaded" to the room (room data 9 with the seconds on line) and waits for the server's
//     start (StartMatch) or an end of the room. A stage that cannot be built is given up: the
//     mode's stage is released, the screens are told to show the player why when they are
//     back, and the passage turns back: a practice, mission or quest through the single-player
//     room, which takes its room down and brings this state back with the way back; a room
//     match (whose room is left) or a replay by loading the screens at once, as kind 2;
//   8 replay: the mode's stage is built and the replay starts at once;
//   2, 5, 7, 11 back to the GUI: the GUI state's load runs step by step under a gauge of 100;
//   3 back to the GUI through the result screen: a script of steps whose waits load the GUI in
//     portions while the result pages run (ResultPanel.h).
// Whoever starts a passage sets the kind (and for kind 3 the script variant: 1 long, 2 short),
// calls BuildScreen(true), resets the state's step and schedules it.
//
// The screen: the scene "LOADING_SCENE" with the 2D view "loading", a cover, and either the
// normal screen (a background from a folder chosen at random, the front picture, the gauge and
// the player list panel "gui_load_nm") or the result screen (the scene model "scene.ovm" seen by
// two cameras, scrolling clouds, CResultPanel); while it is shown the screen overlay (the
// player's pointer, the server's notices) lies over it. Everything it builds goes into the resource
// group "Loading", which it destroys when it leaves; a location the installation lacks is left
// out. The online-time tier (0 up to three hours on line, 1 up to five, 2 beyond) is the one
// the result screen's star points follow.

#include <cstdint>
#include <memory>
#include <vector>

#include "Object/OrvoView.h"
#include "api/ZuriRURIMain.h"
#include "kernel/state.h"
#include "state/GameSlot.h"

class CGUICharacter;
class CResultPanel;
class CStageBase;
class Orvo2DRect;
class Orvo2DView;
class OrvoModelNode;
class OrvoScene;

// A camera of the result screen: follows the scene model's "camera<k>_node" while its
// animations play.
class CLoadingCamera : public OrvoCamera {
public:
    explicit CLoadingCamera(int index);
    int Update(float time, bool originOnly, bool descend) override;

    int m_nIndex;
    bool m_bAnimating = false;
};

class CLoadingState : public ORVO_CState {
public:
    enum EKind {
        KIND_MATCH = 1,
        KIND_BACK = 2,
        KIND_RESULT = 3,
        KIND_PRACTICE = 4,
        KIND_PRACTICE_BACK = 5,
        KIND_MISSION = 6,
        KIND_MISSION_BACK = 7,
        KIND_REPLAY = 8,
        KIND_QUEST = 10,
        KIND_QUEST_BACK = 11,
    };
    enum EScript { SCRIPT_LONG = 1, SCRIPT_SHORT = 2 };
    static constexpr int32_t kProgressDone = -1;
    static constexpr int32_t kProgressWaiting = -2;
    static constexpr int kPlayers = 6;

    CLoadingState();
    ~CLoadingState() override;
    CLoadingState(const CLoadingState&) = delete;
    CLoadingState& operator=(const CLoadingState&) = delete;

    void InitCB() override;
    void ExecCB() override;
    void ExitCB() override;

    // With true, builds the screen of the current kind ahead of the passage; with false shows it.
    void BuildScreen(bool build);
    void ReleaseScreen();
    // Releases the panel and the screen, then lets the panel go.
    void DropScreen();
    // The server starts the match: on to the mode.
    void StartMatch();
    // A peer has finished loading: its line of the player list says so (kind 1).
    void OnPlayerLoaded(int32_t playerId);
    void ShowWaiting();
    void NextScriptStep();
    void PlaySceneCamera(int camera, const char* animation, bool forward);

    // The result script's step code now; -1 outside a script.
    int32_t GetScriptCode() const;
    static const std::vector<int32_t>& Script(int32_t variant);

    bool IsRunning() const { return m_bActive; }
    // The mode type the passage leads into (0 for the GUI).
    int32_t NextModeType() const;
    OrvoScene* GetScene() const { return m_pScene.get(); }
    Orvo2DView* Get2DView() const { return m_p2DView; }
    OrvoModelNode* GetSceneModel() const { return m_pSceneModel; }
    CLoadingCamera* GetCamera(int k) const { return k >= 0 && k < 2 ? m_pCameras[k] : nullptr; }
    CStageBase* GetPanel() const { return m_pPanel.get(); }
    CResultPanel* GetResultPanel() const;
    Orvo2DRect* GetGauge() const { return m_pGauge; }
    Orvo2DRect* GetCover() const { return m_pCover; }
    // The fraction of its full width the gauge shows.
    float GetGaugeFraction() const { return m_fGaugeFraction; }
    int32_t GetScriptIndex() const { return m_nScriptIndex; }

    int32_t m_nLoadingKind = 0;
    int32_t m_nProgress = 0;
    int32_t m_nScriptVariant = SCRIPT_LONG;
    int32_t m_nOnlineTimeTier = 0;
    int32_t m_nFrameCounter = 0;
    int32_t m_nCloudCounter = 0;
    float m_fCoverAlpha = 1.0f;

private:
    void BuildNormalScreen();
    void BuildResultScreen();
    void BuildPlayers();
    void SetGauge(float fraction);
    void StepMatchBuild();
    void GiveUpBuild(int32_t mode);
    void ReturnToRoom();
    void StepGuiLoad();
    void RunScript();
    // Drives the GUI's load while its step lies in [first, last]; then waits the seconds after
    // the time mark.
    void LoadAndWait(int32_t first, int32_t last, int32_t seconds);
    void ComputeOnlineTier();
    bool EndFlagRaised() const;
    void HandOver();
    void SwitchAdZone(int32_t kind);
    void AddLocation(const std::string& folder);

    bool m_bActive = false;
    // A given-up build of a single-player match leaves through the single-player room.
    bool m_bReturnToRoom = false;
    std::unique_ptr<OrvoScene> m_pScene;  // with the 2D view, the rectangles, the cameras and the model
    Orvo2DView* m_p2DView = nullptr;
    Orvo2DRect* m_pCover = nullptr;
    Orvo2DRect* m_pGauge = nullptr;
    OrvoModelNode* m_pSceneModel = nullptr;
    Orvo2DRect* m_pClouds[2] = {};
    CLoadingCamera* m_pCameras[2] = {};
    ZURIRURI::CWidget m_RootWindow;
    bool m_bHasRootWindow = false;
    std::unique_ptr<CStageBase> m_pPanel;
    std::unique_ptr<CGUICharacter> m_pPlayers[kPlayers];
    const std::vector<int32_t>* m_pScript = nullptr;
    int32_t m_nScriptIndex = 0;
    uint64_t m_nTimeMark = 0;
    float m_fGaugeFraction = 0.0f;
    float m_GaugeUV[4] = {};
    std::string m_strSchemeName;
    CGameEntry m_ContextEntry;
};

// The one loading state; null while none exists.
CLoadingState* LoadingState();

// The online-time tier of a player online for `onlineFrames` logic frames at `fps` (-1: the time
// is not known): 0 up to three hours, 1 above three hours, 2 above five. The mission result's
// reward is halved at tier 1 and nothing at tier 2.
int32_t LoadingState_OnlineTier(int32_t onlineFrames, int32_t fps);
