// The GUI state: its screens and flags, entering and leaving, the per-frame update and the
// overlays. The load and release are in GUIStateLoad.cpp, the input in GUIStateInput.cpp.

#include "gui/GUIState.h"

#include "Animation/OrvoAnimation.h"
#include "Math/OrvoColor.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/StageTable.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/ScriptedPlayer.h"
#include "gui/shared/StageBase.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/StagePicking.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/ime.h"
#include "kernel/print.h"
#include "kernel/scheduler.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/GameSystem.h"
#include "system/OrvoMovieTexture.h"
#include "system/ScreenOverlay.h"
#include "system/SoundManager.h"

namespace {

using gui::MessageFont;

constexpr int kF5 = 63;
// Taken from the cover's alpha once per frame, so a fade from 1 to 0 lasts about 30 frames
// whatever the frame rate.
constexpr float kFadeStep = 0.033333335f;
constexpr float kFpsReference = 20.0f;
constexpr float kImeScreenHeight = 600.0f;

}  // namespace

CGUIState* GUIState() {
    return OrvoGameContext().Object<CGUIState>();
}

// The object enters the context before the stages are made, and its view is lent out last, when
// the slots are already filled.
CGUIState::CGUIState() {
    m_ContextEntry.Enter(OrvoGameContext().Slot<CGUIState>(), this);
    for (EStageId id : kStageCreationOrder) m_Slots[id].stage = NewStage(id, *this);
    m_pInputHook = std::make_unique<CGUIStateInputHook>(*this);
    LendView(this);
}

// Release comes first, while the context entry and the lent view still stand. The global layer and
// the scripted player were given a pointer to this object, so it is withdrawn before the object
// goes.
CGUIState::~CGUIState() {
    Release(false);
    LendView(nullptr);
    m_ContextEntry.Leave();
}

void CGUIState::LendView(CGuiStateView* view) {
    if (CGlobalGUI* global = GlobalGUI()) global->SetStateView(view);
    ScriptedPlayer_SetStateView(view);
}

// ---- Screens ----

void CGUIState::EnterMainStage(int32_t id) {
    m_nPreviousMainStage = m_nCurrentMainStage;
    m_nCurrentMainStage = id;
}

// Reads once: the stored failure is reset as it is handed over, so a second call gets an empty one
// until SetJoinFailure stores another.
CGUIState::CJoinFailure CGUIState::TakeJoinFailure() {
    const CJoinFailure failure = m_JoinFailure;
    m_JoinFailure = CJoinFailure();
    return failure;
}

void CGUIState::SetJoinFailure(uint32_t value, uint32_t code) {
    m_JoinFailure = CJoinFailure{true, value, code};
}

CStageBase* CGUIState::GetStage(int32_t id) const {
    return id >= 0 && id < STAGE_COUNT ? m_Slots[id].stage : nullptr;
}

// The caller gets back whichever pointer is not in the slot: the previous stage, or the given one
// when id is out of range. The slot's shown and active flags stay as they were, so a replacement
// takes over the state of the stage before it.
CStageBase* CGUIState::SetStage(int32_t id, CStageBase* stage) {
    if (id < 0 || id >= STAGE_COUNT) return stage;
    CStageBase* previous = m_Slots[id].stage;
    m_Slots[id].stage = stage;
    if (stage != nullptr) stage->SetView(*this);
    return previous;
}

bool CGUIState::IsStageShown(int32_t id) const {
    return id >= 0 && id < STAGE_COUNT && m_Slots[id].shown;
}

bool CGUIState::IsStageActive(int32_t id) const {
    return id >= 0 && id < STAGE_COUNT && m_Slots[id].active;
}

// Does not check id; callers pass a constant or check the range first. The stage itself learns of
// the change only through ApplyStageVisibility.
void CGUIState::SetSlot(int32_t id, bool on) {
    m_Slots[id].shown = on;
    m_Slots[id].active = on;
}

// A stage whose table entry has a zero maskBit has no part in the overlay mask.
void CGUIState::SetOverlayBit(int32_t id, bool on) {
    const uint32_t bit = StageInfo(id).maskBit;
    if (bit == 0) return;
    if (on)
        m_nOverlayMask |= bit;
    else
        m_nOverlayMask &= ~bit;
}

// The flags and the overlay bit are set before OnEnter, so the stage already finds itself active
// there, and visibility is applied afterwards to take in what OnEnter changed. Only the slot of id
// is touched here; the slot of the main stage being left keeps its flags. Entering the current
// main stage again makes previous and current the same.
void CGUIState::ChangeStage(int32_t id, int32_t argument) {
    if (id < 0 || id >= STAGE_COUNT) return;
    if (IsMainStage(id)) {
        m_nPreviousMainStage = m_nCurrentMainStage;
        m_nCurrentMainStage = id;
    }
    const int32_t whereabouts = StageWhereabouts(id, argument);
    if (whereabouts != kNoWhereabouts && GAMECLIENT != nullptr)
        GAMECLIENT->SendPlayerState(uint16_t(whereabouts));
    SetSlot(id, true);
    SetOverlayBit(id, true);
    if (CStageBase* stage = m_Slots[id].stage) stage->OnEnter(argument);
    ApplyStageVisibility();
}

// Changes only the flags and the overlay bit, without OnEnter, so several stages can be switched
// together. The screens follow at the next ApplyStageVisibility, which CloseStage calls at once.
void CGUIState::SetStageActive(int32_t id, bool active) {
    if (id < 0 || id >= STAGE_COUNT) return;
    SetSlot(id, active);
    SetOverlayBit(id, active);
}

void CGUIState::CloseStage(int32_t id) {
    SetStageActive(id, false);
    ApplyStageVisibility();
}

// Pushes the flags of all slots to their stages, from the highest id down. Before loading it does
// nothing, but the flags are kept, and InitCB applies them once m_bLoaded is set.
void CGUIState::ApplyStageVisibility() {
    if (!m_bLoaded) return;
    for (int id = STAGE_COUNT - 1; id >= 0; --id)
        if (CStageBase* stage = m_Slots[id].stage) stage->SetShown(m_Slots[id].shown, m_Slots[id].active);
}

void CGUIState::NotifyGameStart() {
    for (CSlot& slot : m_Slots)
        if (slot.stage != nullptr) slot.stage->OnGameStart();
}

// ---- Message boxes and overlays ----

void CGUIState::OpenMessageBox() {
    // Sets flags only; the callers fill in the text and then apply the visibility. The wait bits
    // give way to the box, though ExecCB sets kItemPending again in its next run if a request is
    // still pending and no stall has been told.
    SetSlot(STAGE_MESSAGE, true);
    m_nOverlayMask &= ~(kWaitAnswer | kWaitSecond | kItemPending);
    m_nOverlayMask |= StageInfo(STAGE_MESSAGE).maskBit;
    // The tutorial book lies over every screen (in render group 0); a box opened meanwhile
    // stands in front of it.
    CStageBase* box = m_Slots[STAGE_MESSAGE].stage;
    const char* name = box != nullptr ? box->GetName() : nullptr;
    if (m_pTutorial == nullptr || !m_bLoaded || name == nullptr || !gui::Exists(name)) return;
    ZURIRURI::CWidget root = gui::Widget(name);
    root.SetRenderGroup(0);
    root.Rise();
}

// True while a box that quits on OK is up. The ordinary messages check this and give up, so they
// cannot overwrite the text that ends the program.
bool CGUIState::TerminalMessageShown() const {
    const CMessageBoxView* box = GetStageAs<CMessageBoxView>(STAGE_MESSAGE);
    return box != nullptr && box->QuitsOnOk() && IsStageActive(STAGE_MESSAGE);
}

void CGUIState::ShowMessageA(const char* text, const char* font) {
    if (TerminalMessageShown()) return;
    OpenMessageBox();
    CMessageBoxView* box = GetStageAs<CMessageBoxView>(STAGE_MESSAGE);
    if (m_bLoaded && box != nullptr) box->SetTextA(text, font);
    ApplyStageVisibility();
}

void CGUIState::ShowMessage(const std::u16string& text, const char* font) {
    if (TerminalMessageShown()) return;
    OpenMessageBox();
    CMessageBoxView* box = GetStageAs<CMessageBoxView>(STAGE_MESSAGE);
    if (m_bLoaded && box != nullptr) box->SetText(text, font);
    ApplyStageVisibility();
}

// The text is read as UTF-8, and null counts as empty.
void CGUIState::ShowMessageLockedA(const char* text, const char* font) {
    ShowMessageLocked(platform::Utf8ToUtf16(text != nullptr ? text : ""), font);
}

// Has no TerminalMessageShown check, unlike ShowMessage, so a later locked message replaces an
// earlier one.
void CGUIState::ShowMessageLocked(const std::u16string& text, const char* font) {
    // A message that ends the program is also kept in the log.
    ORVO_Print("GUI: %s\n", platform::Utf16ToUtf8(text).c_str());
    OpenMessageBox();
    if (CMessageBoxView* box = GetStageAs<CMessageBoxView>(STAGE_MESSAGE)) {
        box->SetText(text, font);
        box->SetQuitOnOk(true);
    }
    ApplyStageVisibility();
}

// Does not go through ChangeStage, so no player state is sent to the server and the record of main
// stages stays as it is.
void CGUIState::OpenOptions() {
    m_nOverlayMask |= StageInfo(STAGE_OPTION).maskBit;
    SetSlot(STAGE_OPTION, true);
    if (CStageBase* options = m_Slots[STAGE_OPTION].stage) options->OnEnter(STAGEENTER_ENTERING);
    ApplyStageVisibility();
}

void CGUIState::CloseOptions() {
    CloseStage(STAGE_OPTION);
}

void CGUIState::CloseMailbox() {
    CloseStage(STAGE_MAILBOX);
}

// ---- Cameras, IME, movies, invitations ----

void CGUIState::PlayCameraAnimation(int camera, const char* animation, bool forward) {
    // Without loaded screens no flight can be played, so it is reported as over at once and a
    // stage waiting for its end can go on.
    if (!m_bLoaded) {
        NotifyCameraAnimationOver(camera);
        return;
    }
    // Only camera 0 drives the overlay bits and the menu. Exactly one of kCameraAtRest and
    // kCameraAnimating is set after each change, here and in NotifyCameraAnimationOver.
    if (camera == 0) {
        m_nOverlayMask &= ~kCameraAtRest;
        m_nOverlayMask |= kCameraAnimating;
        if (CMenuView* menu = GetStageAs<CMenuView>(STAGE_MENU)) menu->OnCameraFlight(true);
    }
    // A flight the scene cannot play (no scene model, camera node or animation of that name)
    // ends with the next frame, as a played one would end when its animation does.
    const uint32_t unplayed = camera >= 0 && camera < kCameras ? 1u << camera : 0;
    // The bit is set before the attempt and taken back on success; one that stays is picked up by
    // ExecCB. Camera 1 has bit 2 (1 << 1), while an index outside the cameras gives 0 and leaves
    // the mask alone.
    m_nUnplayedFlights |= unplayed;
    if (stagekit::PlayMove(stagekit::CameraNode(m_pSceneModel, camera), animation, forward))
        m_nUnplayedFlights &= ~unplayed;
}

void CGUIState::NotifyCameraAnimationOver(int camera) {
    if (camera == 0) {
        m_nOverlayMask &= ~kCameraAnimating;
        m_nOverlayMask |= kCameraAtRest;
        if (CMenuView* menu = GetStageAs<CMenuView>(STAGE_MENU)) menu->OnCameraFlight(false);
    }
    // The active flag is read as each slot's turn comes, so a stage closed by the handler of a
    // higher id is no longer told.
    for (int id = STAGE_COUNT - 1; id >= 0; --id)
        if (m_Slots[id].active && m_Slots[id].stage != nullptr)
            m_Slots[id].stage->OnCameraAnimaionOver(camera);
}

// Counts the users of the IME: the first one on activates it and the last one off deactivates it.
// Each call with on set therefore needs exactly one call with it off, or the count drifts and the
// IME stays in the wrong state.
void CGUIState::PlaceImeWindow(bool on, ZURIRURI::CWidget* editbox) {
    if (!on) {
        if (--m_nImeUsers == 0) ORVO_SetImeActive(false);
        return;
    }
    if (editbox != nullptr && gui::Exists("ImeCompositionWin")) {
        ZURIRURI::CWidget composition = gui::Widget("ImeCompositionWin");
        const ORVOGUI::CVector2 at = editbox->GetPosition(true);
        const float h = editbox->GetSize(true).height;
        const float c = composition.GetSize(true).height;
        // The composition window goes right below the edit box, unless that leaves less than two
        // of its own heights before the 600 limit; then it goes two heights above. With h 20 and c
        // 16, a box at y 300 gives 320, while one at 560 reaches 612 and gives 528.
        const float y = at.y + h + 2 * c > kImeScreenHeight ? at.y - 2 * c : at.y + h;
        ORVO_SetImeCompWinPos(at.x, y, c);
    }
    if (m_nImeUsers++ == 0) ORVO_SetImeActive(true);
}

// The new node is not kept here, so it belongs to the caller. A null path becomes an empty one.
OrvoMovieNode* CGUIState::CreateMovieNode(const char* path) {
    return new OrvoMovieNode(OrvoString(path != nullptr ? path : ""), true, true);
}

// The parent is only lent the notice board, which stays owned by this object. DetachPreview must
// get the same parent to undo this.
void CGUIState::AttachPreview(OrvoNode* parent) {
    if (m_pNoticeBoard == nullptr || parent == nullptr) return;
    parent->AddChild(m_pNoticeBoard.get());
    m_pNoticeBoard->EnableRender(true);
}

void CGUIState::DetachPreview(OrvoNode* parent) {
    if (m_pNoticeBoard == nullptr || parent == nullptr) return;
    parent->RemoveChild(m_pNoticeBoard.get());
    m_pNoticeBoard->EnableRender(false);
}

// The result points into m_strInfoPath, which each call rewrites, so it must be copied to outlast
// the next call. The path is empty when there is no application object.
const char16_t* CGUIState::GetInfoIniPath() {
    m_strInfoPath = GameApp() != nullptr ? GameApp()->GetUserDataFolder() : u"";
    // Without a user data folder there is no file (never one at the root).
    if (!m_strInfoPath.empty()) m_strInfoPath += u"/info.ini";
    return m_strInfoPath.c_str();
}

void CGUIState::OnRoomInvite(uint32_t charId, const std::u16string& inviter, uint32_t lobby,
                             const uint8_t* record) {
    if (!m_bLoaded || SYSTEMINFO == nullptr) return;
    // The lobby word is the text word of the lobby the player entered.
    if (lobby != gui::CurrentChannelNumber()) return;
    // -1 means that there is no local character. It is tested on its own because a charId of
    // 0xFFFFFFFF also turns into -1 in the cast and would otherwise match.
    if (SYSTEMINFO->GetLocalCharacterId() == -1 || int32_t(charId) != SYSTEMINFO->GetLocalCharacterId())
        return;
    if (CMenuView* menu = GetStageAs<CMenuView>(STAGE_MENU)) menu->ReceiveInvite(inviter, record);
}

void CGUIState::AddAttributeBoxEntry(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (auto* box = GetStageAs<CAttributeBoxView>(STAGE_MESSAGE_ATTRIBUTE)) box->AddEntry(a, b, c, d);
}

// Stores the mode in the options, sets it on every camera and shows it on the option screen, so
// that the three agree.
void CGUIState::SetCartoonRendering(int32_t mode) {
    if (SYSTEMINFO != nullptr) SYSTEMINFO->SetOption(OPTION_CARTOON, uint32_t(mode));
    for (CGUICamera* camera : m_pCameras)
        if (camera != nullptr) camera->SetRenderState(ORVORENDERSTATE_TOON, uint32_t(mode));
    if (COptionView* options = GetStageAs<COptionView>(STAGE_OPTION)) options->SetCartoonMode(mode);
}

// Camera 0 speaks for all of them. Any mode but 0 counts as on, so the toggle goes from 1 or 2 to
// 0, and from 0 to 2.
void CGUIState::ToggleCartoonRendering() {
    const bool on = m_pCameras[0] != nullptr && m_pCameras[0]->GetRenderState(ORVORENDERSTATE_TOON) != 0;
    SetCartoonRendering(on ? 0 : 2);
}

// ---- Entering, running and leaving ----

void CGUIState::InitCB() {
    if (GameSystem() != nullptr) GameSystem()->EnableFpsControl(false);
    if (FpsState() != nullptr) FpsState()->m_fSlowThreshold = kFpsReference;
    // Must be set before the stages are entered below: ApplyStageVisibility and the message texts
    // do nothing while it is false.
    m_bLoaded = true;
    if (m_bHasRootWindow) m_RootWindow.SetRoot();
    ZURIRURI::SetupOrvo2DView(m_p2DView);
    if (GameSystem() != nullptr) GameSystem()->SetScene(m_pScene);
    if (ScreenOverlay() != nullptr) {
        ScreenOverlay()->AttachToView(m_p2DView);
        ORVO_Print("GUI: the screen overlay is shown\n");
    }
    m_pInputHook->Register();
    // The global layer goes under the root before any screen enters, so that a screen raising
    // itself on entry (the quest screen over the room list's chat) lies over it from the first
    // frame, as it does whenever it is entered later.
    if (GlobalGUI() != nullptr && m_bHasRootWindow) GlobalGUI()->AttachWindow(m_RootWindow);
    // The first entry starts at the log-on screen; each later one resumes the stages with the
    // flags their slots still hold.
    if (m_bFirstLoad) {
        if (SYSTEMINFO != nullptr) SYSTEMINFO->m_ModeType = MODE_NONE;
        m_bReturnToCharacterSelection = false;
        m_bFirstLoad = false;
        // The shops came with the log-on, before there were screens to take them.
        if (GAMECLIENT != nullptr) GAMECLIENT->Items().ShowKeptShops();
        // Does by hand what ChangeStage would do for a main stage, but sends no player state to
        // the server.
        m_nPreviousMainStage = m_nCurrentMainStage;
        m_nCurrentMainStage = STAGE_LOGON;
        SetSlot(STAGE_LOGON, true);
        if (CStageBase* logon = m_Slots[STAGE_LOGON].stage) logon->OnEnter(STAGEENTER_ENTERING);
        ApplyStageVisibility();
    } else {
        for (CSlot& slot : m_Slots)
            if (slot.stage != nullptr) slot.stage->ResumeCB();
        ApplyStageVisibility();
        if (SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay) {
            SetSlot(STAGE_REPLAY, true);
            m_nOverlayMask |= StageInfo(STAGE_REPLAY).maskBit;
            if (CStageBase* replay = m_Slots[STAGE_REPLAY].stage) replay->OnEnter(STAGEENTER_DEFAULT);
            ApplyStageVisibility();
            // Cleared once the replay screen is open, so that the next entry does not open it
            // again. ExitCB reads the same flag, so it reports a replay only if the flag has been
            // set anew since.
            SYSTEMINFO->m_IsReplay = false;
            if (GameApp() != nullptr) GameApp()->LoadConfigTable();
        }
        if (!m_strEntryMessage.empty()) {
            ShowMessageA(m_strEntryMessage.c_str(), nullptr);
            // Emptied after use, so the message appears on one entry only.
            m_strEntryMessage.clear();
        }
    }
    if (GameSystem() != nullptr) {
        GameSystem()->OpenDebugWindows();
        GameSystem()->SetupImeWindows();
    }
    ORVO_SetBackgroundColor("test", 0.0f, 0.58f, 0.96f, 1.0f);
    ORVO_SetImeActive(false);
    // Runs after the stages have entered or resumed, so these bits end up clear even if a stage
    // set them on the way in.
    m_nOverlayMask &= ~kEntryClearedBits;
    if (SoundManager() != nullptr) {
        SoundManager()->OpenBgm("GUI");
        SoundManager()->PlayBgm(true);
    }
}

void CGUIState::ExecCB() {
    // Ends the flights that PlayCameraAnimation could not start. The bit is cleared before the
    // notice, so a handler that asks for another unplayable flight of the same camera sets it
    // again, and that flight ends in the next frame.
    for (int k = 0; k < kCameras; ++k)
        if ((m_nUnplayedFlights & (1u << k)) != 0) {
            m_nUnplayedFlights &= ~(1u << k);
            NotifyCameraAnimationOver(k);
        }
    if (GameSystem() != nullptr && GameSystem()->m_KeyboardTrigger[kF5] == 2) ToggleCartoonRendering();
    ShowLostConnectionNotice();
    ScrollClouds();
    // A pending item request keeps the screens waiting, until it is told as stalled; its answer
    // then closes the stall's message.
    const bool itemPending = GAMECLIENT != nullptr && GAMECLIENT->m_PendingRequests != 0;
    if (itemPending && !m_WaitWatch.HasTold())
        m_nOverlayMask |= kItemPending;
    else
        m_nOverlayMask &= ~kItemPending;
    // Taken before Step, which may change it; the second branch needs both values to notice that a
    // told stall has just ended.
    const bool told = m_WaitWatch.HasTold();
    if (m_WaitWatch.Step(itemPending || (m_nOverlayMask & (kWaitAnswer | kWaitSecond)) != 0)) {
        ShowMessage(CWaitWatch::StallText(), gui::MessageFont());
        // ShowMessage has just cleared the wait bits, so from here only a pending item request
        // keeps the watch waiting. This flag remembers that the stall was such a request's: when
        // the watch drops its told state, the message is closed. A stall that came from the wait
        // bits alone leaves its message for the player to close.
        m_bItemStallTold = itemPending;
    } else if (told && !m_WaitWatch.HasTold() && m_bItemStallTold) {
        m_bItemStallTold = false;
        RequestWait_CloseStallMessage(*this);
    }
    // The close is only requested by a flag and carried out here, outside the book's own calls,
    // because CloseTutorial destroys the book. Coming before Update, it also spares a closing book
    // one more update.
    if (m_bCloseTutorial) CloseTutorial();
    if (m_pTutorial != nullptr) m_pTutorial->Update();
    // Flags are read slot by slot, so a stage opened by the Update of an earlier slot is updated
    // in the same frame, and one closed that way is not.
    for (CSlot& slot : m_Slots)
        if (slot.active && slot.stage != nullptr) slot.stage->Update();
    // The screens without the menu (the log-on's, the character screen, the lobby) show their
    // waits too.
    if (!m_Slots[STAGE_MENU].active)
        if (CMenuView* menu = GetStageAs<CMenuView>(STAGE_MENU)) menu->UpdateWaitIndicator();
    if (GlobalGUI() != nullptr) GlobalGUI()->Update();
    StepFade();
}

void CGUIState::ShutCB() {
    for (CSlot& slot : m_Slots)
        if (slot.stage != nullptr) slot.stage->OnShut();
}

void CGUIState::ExitCB() {
    // The overlay is taken off the 2D view before Release, while the view is still there to detach
    // from.
    if (ScreenOverlay() != nullptr) ScreenOverlay()->DetachFrom(m_p2DView);
    Release(true);
    const bool replay = SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
    // Set before the exit handler runs, because the handler is passed the mode along with the
    // replay flag.
    if (replay) SYSTEMINFO->m_ModeType = MODE_NORMAL;
    if (m_ExitHandler) m_ExitHandler(SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE, replay);
    // Cleared last, so Release and the exit handler still run with the screens counted as loaded.
    m_bLoaded = false;
}

void CGUIState::ShowLostConnectionNotice() {
    CGameClient* client = GAMECLIENT;
    if (client == nullptr || !client->m_Disconnected) return;
    // The kind is copied before the client's fields are reset. The reset makes each lost
    // connection be told once rather than in every frame.
    const int32_t kind = client->m_DisconnectKind;
    client->m_Disconnected = false;
    client->m_DisconnectKind = 0;
    // Kind 1 shows text 231, kind 2 text 234 and any other kind text 230. The message is a locked
    // one, so its OK quits.
    ShowMessageLocked(GuiText(kind == 1 ? 231 : kind == 2 ? 234 : 230), MessageFont());
}

void CGUIState::ScrollClouds() {
    m_nCloudCounter = stagekit::NextCloudFrame(m_nCloudCounter);
    stagekit::ShiftClouds(m_pClouds, m_nCloudCounter);
}

// Fades out from black: the alpha falls from 1 to about 0.967 after the first frame. At zero or
// below SetFade(false) hides the cover. Without a cover the fade does not advance.
void CGUIState::StepFade() {
    if (!m_bFade || m_pCover == nullptr) return;
    m_fFadeAlpha -= kFadeStep;
    m_pCover->SetColor(OrvoColor(0.0f, 0.0f, 0.0f, m_fFadeAlpha));
    if (m_fFadeAlpha <= 0.0f) SetFade(false);
}

// The alpha goes back to 1 both when switching on and off, so every fade starts from full black.
void CGUIState::SetFade(bool on) {
    m_bFade = on;
    m_fFadeAlpha = 1.0f;
    if (m_pCover == nullptr) return;
    m_pCover->EnableRender(on);
    m_pCover->EnableUpdate(on);
}

// ---- The tutorial book ----

namespace {

// A static inside the function is built at first use, so a maker can be registered even while
// other static objects are still being initialised. The one maker serves every CGUIState.
CGUIState::TutorialMaker& TutorialMakerSlot() {
    static CGUIState::TutorialMaker maker;
    return maker;
}

}  // namespace

void CGUIState::SetTutorialMaker(TutorialMaker maker) {
    TutorialMakerSlot() = std::move(maker);
}

void CGUIState::OpenTutorial() {
    // An existing book can be opened again without a maker; with neither, nothing is loaded.
    if (m_pTutorial == nullptr && !TutorialMakerSlot()) return;
    const std::string folder = GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr()) {
        // The group is created and loaded once and stays until CloseTutorial destroys it, so
        // opening the book again skips this step.
        if (!groups->IsExistsResourceGroup(OrvoString("GUITutorial"))) {
            groups->CreateResourceGroup(OrvoString("GUITutorial"));
            groups->AddResourceLocation(OrvoString((folder + "/gamegui/Practise/").c_str()),
                                        OrvoString("GUITutorial"), true);
            groups->LoadResourceGroup(OrvoString("GUITutorial"), ~0u);
        }
    }
    ZURIRURI::LoadScheme((folder + "/gui/GUI_schemeSP.xml").c_str(), nullptr, nullptr);
    if (m_pTutorial == nullptr) m_pTutorial = TutorialMakerSlot()();
    if (m_pTutorial == nullptr) return;
    // Drops a close requested earlier, which would otherwise make the next ExecCB close the book
    // just opened.
    m_bCloseTutorial = false;
    // A book opened again replaces its windows.
    if (const char* name = m_pTutorial->GetName(); name != nullptr && gui::Exists(name))
        gui::Widget(name).Destroy();
    m_pTutorial->BuildLayout(true, "gui_root");
    m_pTutorial->OnCreate();
    if (OrvoNode* view = m_pTutorial->Get2DView()) {
        // A view that already has a parent is left where it is, so reopening does not add it
        // twice.
        if (m_p2DView != nullptr && view->GetParent() == nullptr) m_p2DView->AddChild(view);
        view->EnableRender(true);
        view->EnableUpdate(true);
    }
    if (const char* name = m_pTutorial->GetName()) ShowWidgetByName(OrvoString(name), true);
    m_pTutorial->OnEnter(STAGEENTER_ENTERING);
}

// Takes the book apart and forgets it, so the next OpenTutorial needs the maker again. The object
// itself is reset last, since its view and window name are still asked for on the way.
void CGUIState::CloseTutorial() {
    m_bCloseTutorial = false;
    if (m_pTutorial == nullptr) return;
    if (OrvoNode* view = m_pTutorial->Get2DView()) {
        // Taken out of the 2D view before the delete, so that the parent is not left with a
        // pointer to a freed node.
        if (m_p2DView != nullptr) m_p2DView->RemoveChild(view);
        delete view;
    }
    m_pTutorial->Release();
    if (const char* name = m_pTutorial->GetName(); name != nullptr && gui::Exists(name))
        gui::Widget(name).Destroy();
    ZURIRURI::UnloadScheme("Scheme_gui_sp");
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
        groups != nullptr && groups->IsExistsResourceGroup(OrvoString("GUITutorial")))
        groups->DestroyResourceGroup(OrvoString("GUITutorial"));
    m_pTutorial.reset();
}
