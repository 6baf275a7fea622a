#pragma once

// The GUI state: the engine state that runs every out-of-match screen. It owns the thirty
// screens (StageTable.h) with a shown and an active flag each, makes one current and remembers
// the previous main screen, reports the player's whereabouts on each change, keeps the overlay
// mask that tells the screens which overlays are open and whether an answer is awaited, offers
// every input event first to the global layer and then to the screens from slot 29 down, runs
// the active screens every frame, scrolls the sky, fades the cover in and shows the
// lost-connection notice.
//
// Its GUI is built step by step (LoadStep, one step per call behind the caller's gauge): the
// resource group "GraphicUserInterface", the scene "GUI_SCENE" with the root window "gui_root",
// the 2D view and three GUI cameras that follow the scene model's "camera%d_node" nodes, the
// clouds and the cover, the schemes "GUI_scheme0" to "GUI_scheme25", every screen's windows and
// nodes, and the notice board "./Resource/tempboard/TempBoard.xml". Leaving for a match
// releases all of it and keeps the screens (Release); the next load builds it again and the
// screens come back as they were left. Until the state is entered (the loaded flag), message
// boxes, visibility and camera animations only change flags.
//
// Overlay mask bits: 0x1 an answer is awaited; 0x2 a club, shop or item answer is awaited; 0x4
// GUI camera 0 animates; 0x8 an item request of the network client is pending; 0x10 to 0x10000
// the open overlays (StageTable.h); 0x1000000 camera 0 is at rest; bits 20 to 28 the menu's
// parts (the screens'). Entering the state clears the low 17 bits. A wait (bits 0x1, 0x2 or a
// pending item request) held past the stall bound is told to the player with the message box,
// which gives the screens back (gui/shared/RequestWait.h); a pending item request then keeps
// its bit off until it ends.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Common/OrvoString.h"
#include "Object/OrvoView.h"
#include "api/ZuriRURIMain.h"
#include "gui/StageTable.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/RequestWait.h"
#include "kernel/handler.h"
#include "kernel/state.h"
#include "state/GameSlot.h"

class CGUIState;
class CStageBase;
class Orvo2DRect;
class Orvo2DView;
class OrvoModelNode;
class OrvoMovieNode;
class OrvoNode;
class OrvoScene;

// A camera of the GUI scene; camera k shows part k of every screen's 3D scene and follows the
// scene model's node "camera<k>_node", telling the GUI state when that node's animations end.
class CGUICamera : public OrvoCamera {
public:
    CGUICamera(const OrvoString& name, int index);
    int Update(float time, bool originOnly, bool descend) override;

    int m_nIndex;
    bool m_bAnimating = false;
};

// The GUI state's basic-event handler: key up, characters, mouse moves, drags, clicks and
// double clicks go to the state's dispatchers; every dispatcher answers 1 to the kernel.
class CGUIStateInputHook : public ORVO_COnBasicEvent {
public:
    explicit CGUIStateInputHook(CGUIState& state) : ORVO_COnBasicEvent(0, "Unknown"), m_State(state) {}
    unsigned OnKeyboardKeyUp(ORVO_UEvent* event) override;
    unsigned OnKeyboardChar(ORVO_UEvent* event) override;
    unsigned OnMouseMove(ORVO_UEvent* event) override;
    unsigned OnMouseDragStart(ORVO_UEvent* event) override;
    unsigned OnMouseDragMove(ORVO_UEvent* event) override;
    unsigned OnMouseDragEnd(ORVO_UEvent* event) override;
    unsigned OnMouseClick(ORVO_UEvent* event) override;
    unsigned OnMouseDoubleClick(ORVO_UEvent* event) override;

private:
    CGUIState& m_State;
};

// One clickable area of the notice board, in pixels of the GUI's display from its top left.
struct CNoticeBoardLink {
    float left = 0, top = 0, width = 0, height = 0;
    bool active = true;
    OrvoString link;
};

class CGUIState : public ORVO_CState, public CGuiStateView {
public:
    static constexpr int kCameras = 3;
    static constexpr int kLastLoadStep = 101;
    static constexpr int kClouds = 2;

    CGUIState();
    ~CGUIState() override;
    CGUIState(const CGUIState&) = delete;
    CGUIState& operator=(const CGUIState&) = delete;

    // ---- Screens ----
    void ChangeStage(int32_t id, int32_t argument) override;
    void SetStageActive(int32_t id, bool active) override;
    void ApplyStageVisibility() override;
    void CloseStage(int32_t id) override;
    CStageBase* GetStage(int32_t id) const override;
    // Puts a screen into its slot, handing it the state's view; the one it replaces goes back to
    // the caller, who owns it.
    CStageBase* SetStage(int32_t id, CStageBase* stage);
    bool IsStageShown(int32_t id) const override;
    bool IsStageActive(int32_t id) const override;
    int32_t CurrentMainStage() const override { return m_nCurrentMainStage; }
    int32_t PreviousMainStage() const override { return m_nPreviousMainStage; }
    void SetPreviousMainStage(int32_t id) override { m_nPreviousMainStage = id; }
    void EnterMainStage(int32_t id) override;
    int32_t MenuTargetStage() const override { return m_nMenuTargetStage; }
    void SetMenuTargetStage(int32_t id) override { m_nMenuTargetStage = id; }
    void NotifyGameStart() override;
    int NextStep() override { return ORVO_CState::NextStep(); }
    int GetStep() const override { return ORVO_CState::GetStep(); }

    // ---- Message boxes and overlays ----
    uint32_t OverlayMask() const override { return m_nOverlayMask; }
    void SetOverlayBits(uint32_t bits) override { m_nOverlayMask |= bits; }
    void ClearOverlayBits(uint32_t bits) override { m_nOverlayMask &= ~bits; }
    void ShowMessageA(const char* text, const char* font) override;
    void ShowMessage(const std::u16string& text, const char* font) override;
    // A message box the GUI opens when it is entered next (a match that could not be loaded).
    void ShowMessageOnEntry(const std::string& text) { m_strEntryMessage = text; }
    // The same, with the text set also before the GUI is loaded; OK ends the program.
    void ShowMessageLockedA(const char* text, const char* font);
    void ShowMessageLocked(const std::u16string& text, const char* font) override;
    bool TerminalMessageShown() const override;
    void OpenOptions() override;
    void CloseOptions() override;
    void CloseMailbox() override;
    // The tutorial book over every screen: opened from the menu's Help, closed by the book
    // itself after the event that asks it (the book goes with its windows). Without a maker
    // (the in-match GUI installs it) the menu opens no book.
    void OpenTutorial() override;
    void CloseTutorial();
    void RequestCloseTutorial() { m_bCloseTutorial = true; }
    CStageBase* GetTutorialPanel() const { return m_pTutorial.get(); }
    typedef std::function<std::unique_ptr<CStageBase>()> TutorialMaker;
    static void SetTutorialMaker(TutorialMaker maker);

    // ---- Cameras, IME, movies and the notice board ----
    void PlayCameraAnimation(int camera, const char* animation, bool forward) override;
    void NotifyCameraAnimationOver(int camera);
    void PlaceImeWindow(bool on, ZURIRURI::CWidget* editbox) override;
    OrvoMovieNode* CreateMovieNode(const char* path) override;
    void AttachPreview(OrvoNode* parent) override;
    void DetachPreview(OrvoNode* parent) override;
    const char16_t* GetInfoIniPath() override;
    void OnRoomInvite(uint32_t charId, const std::u16string& inviter, uint32_t lobby, const uint8_t* record);
    void AddAttributeBoxEntry(int32_t a, int32_t b, int32_t c, int32_t d);
    void SetCartoonRendering(int32_t mode) override;
    void ToggleCartoonRendering();

    // ---- Load and release ----
    // One load step; the step number, or -1 once the GUI is built.
    int LoadStep();
    void Release(bool keepScreens);
    void LoadGUIResources();
    void LoadNoticeBoard();
    // The link test of a click at window pixels.
    void NoticeBoardClick(float x, float y);
    void DestroyGUIResourceGroup();
    void SetFade(bool on);

    // ---- Input dispatch (from the input hook) ----
    unsigned DispatchKeyUp(ORVO_UEvent* event);
    unsigned DispatchChar(ORVO_UEvent* event);
    unsigned DispatchMouseMove(ORVO_UEvent* event);
    unsigned DispatchDrag(ORVO_UEvent* event, int (CStageBase::*hook)(ORVO_UEvent*));
    unsigned DispatchClick(ORVO_UEvent* event);
    unsigned DispatchDoubleClick(ORVO_UEvent* event);

    bool IsLoaded() const override { return m_bLoaded; }
    bool IsFirstLoad() const { return m_bFirstLoad; }
    int GetLoadStepNumber() const { return m_nLoadStep; }
    OrvoScene* GetScene() const { return m_pScene; }
    Orvo2DView* Get2DView() const override { return m_p2DView; }
    OrvoCamera* GetCamera(int k) const override { return GetGuiCamera(k); }
    // Camera k follows a flight; camera 0's counts from the moment it is played (the camera takes
    // it up at its next update), so that the gap between two legs of a move is no rest.
    bool IsCameraMoving(int k) const override {
        const CGUICamera* camera = GetGuiCamera(k);
        return (camera != nullptr && camera->m_bAnimating) ||
               (k == 0 && (m_nOverlayMask & kCameraAnimating) != 0);
    }
    CGUICamera* GetGuiCamera(int k) const { return k >= 0 && k < kCameras ? m_pCameras[k] : nullptr; }
    OrvoModelNode* GetSceneModel() const override { return m_pSceneModel; }
    ZURIRURI::CWidget GetRootWindow() const { return m_RootWindow; }
    Orvo2DRect* GetCloud(int i) const { return m_pClouds[i]; }
    Orvo2DRect* GetCover() const { return m_pCover; }
    Orvo2DRect* GetNoticeBoardRoot() const { return m_pNoticeBoard.get(); }
    const std::map<int, CNoticeBoardLink>& GetNoticeBoardLinks() const { return m_NoticeLinks; }
    bool IsFading() const { return m_bFade; }
    float GetFadeAlpha() const { return m_fFadeAlpha; }
    int GetImeUsers() const { return m_nImeUsers; }
    int GetCloudCounter() const { return m_nCloudCounter; }

    // Opens a notice-board link in the user's browser (replaced by tests).
    typedef std::function<bool(const std::string&)> AddressOpener;
    static void SetAddressOpener(AddressOpener opener);
    // What leaving the GUI hands over to, by SYSTEMINFO's mode and replay flag: the loading
    // state (a match or a replay) or the single-player room (practice, mission, quest), which
    // their own states schedule. Without a handler nothing is scheduled.
    typedef std::function<void(int32_t mode, bool replay)> ExitHandler;
    void SetExitHandler(ExitHandler handler) { m_ExitHandler = std::move(handler); }

    int32_t ShopKind() const override { return m_nShopKind; }
    void SetShopKind(int32_t kind) override { m_nShopKind = kind; }
    int32_t InviteSerial() const override { return m_nInviteSerial; }
    void SetInviteSerial(int32_t serial) override { m_nInviteSerial = serial; }
    int32_t MailIndicator() const override { return m_nMailIndicator; }
    void SetMailIndicator(int32_t value) override { m_nMailIndicator = value; }
    bool ReturnToCharacterSelection() const override { return m_bReturnToCharacterSelection; }
    void SetReturnToCharacterSelection(bool on) override { m_bReturnToCharacterSelection = on; }
    CJoinFailure TakeJoinFailure() override;
    // The single-player room leaves the server's refusal of its room here.
    void SetJoinFailure(uint32_t value, uint32_t code);

private:
    struct CSlot {
        CStageBase* stage = nullptr;
        bool shown = false;
        bool active = false;
    };

    // The parts that live beside the state (the global layer's panels, the scripted player) are
    // lent its view from its making to its end.
    void LendView(CGuiStateView* view);

    void InitCB() override;
    void ExecCB() override;
    void ShutCB() override;
    void ExitCB() override;

    void SetSlot(int32_t id, bool on);
    void SetOverlayBit(int32_t id, bool on);
    void OpenMessageBox();
    // Whether the common gate lets an event through: GUI camera 0 exists and does not animate.
    bool PassesCameraGate() const;
    // Offers the event to the active screens from slot 29 down; 0 when one consumed it.
    int OfferToScreens(ORVO_UEvent* event, int (CStageBase::*hook)(ORVO_UEvent*));
    void ShowLostConnectionNotice();
    void ScrollClouds();
    void StepFade();

    void LoadBaseObjects();
    void LoadCameras();
    void LoadDecorations();
    void LoadScreen(int id);

    uint32_t m_nOverlayMask = 0;
    int32_t m_nShopKind = 0;
    int32_t m_nCurrentMainStage = 0;
    int32_t m_nPreviousMainStage = 0;
    int32_t m_nMenuTargetStage = 0;
    int32_t m_nInviteSerial = -1;
    int32_t m_nMailIndicator = 0;
    CJoinFailure m_JoinFailure;
    bool m_bReturnToCharacterSelection = false;
    int m_nCloudCounter = 0;
    // Flights asked of cameras (bit k: camera k) that the scene could not play.
    uint32_t m_nUnplayedFlights = 0;
    bool m_bLoaded = false;
    bool m_bFirstLoad = true;
    OrvoScene* m_pScene = nullptr;
    CSlot m_Slots[STAGE_COUNT];
    std::unique_ptr<CGUIStateInputHook> m_pInputHook;
    std::u16string m_strInfoPath;
    ZURIRURI::CWidget m_RootWindow;
    bool m_bHasRootWindow = false;
    Orvo2DView* m_p2DView = nullptr;
    Orvo2DRect* m_pClouds[kClouds] = {};
    CGUICamera* m_pCameras[kCameras] = {};
    OrvoModelNode* m_pSceneModel = nullptr;
    int m_nImeUsers = 0;
    std::unique_ptr<CStageBase> m_pTutorial;
    bool m_bCloseTutorial = false;
    // How long the screens have waited for an answer; whether the stall told was an item
    // request's.
    CWaitWatch m_WaitWatch;
    bool m_bItemStallTold = false;
    int m_nLoadStep = -1;
    bool m_bFade = false;
    float m_fFadeAlpha = 1.0f;
    Orvo2DRect* m_pCover = nullptr;
    std::map<int, CNoticeBoardLink> m_NoticeLinks;
    // Never left in the scene when it goes (Release takes it out first).
    std::unique_ptr<Orvo2DRect> m_pNoticeBoard;
    ExitHandler m_ExitHandler;
    std::string m_strEntryMessage;
    CGameEntry m_ContextEntry;
};

// The one GUI state; null while none exists.
CGUIState* GUIState();
