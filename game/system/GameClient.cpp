/*
 * Runs the client's side of a match: it reacts to game start and end, to frames and to connection
 * trouble, and leaves the visible work to hook and screen objects. OnGameInit prepares the
 * lockstep exchange, then OnGameStart chooses relayed or peer mode, which decides how later frame
 * callbacks behave. Outside peer mode, OnFrameStep records whether a logic frame is available, and
 * OnFrameUpdate advances the scene and then the match tasks accordingly. The setters replace null
 * hooks and screens with built-in objects, so callers need no null checks. Connection losses pass
 * through one latch, so only the first is reported.
 */
#include "system/GameClient.h"

#include <cstdlib>

#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "system/DeferredEventTask.h"
#include "system/MatchTask.h"
#include "system/network.h"

namespace {

// These defaults are used whenever nothing else is set; as static objects they are not owned by
// any client.
CGameClientHooks g_BuiltInHooks;
CItemScreens g_NoItemScreens;
CRoomScreens g_NoRoomScreens;
CSocialScreens g_NoSocialScreens;
// Only the first loss of the connection in a game counts.
struct CConnectionLoss {
    bool m_bReported = false;
};

// Never returns 0, because callers divide by it; missing settings or a rate of 0 count as 60.
uint32_t LogicRate() {
    const uint32_t fps = SETTINGS ? SETTINGS->GetFps() : 60u;
    return fps ? fps : 60u;
}

}  // namespace

// The title text is data of the language module, so it is never handed to printf: "%d" takes
// the next version number, "%s" the suffix, "%%" a percent sign, anything else stays as it is.
std::string GameClient_FormatTitle(const std::string& text, const int32_t version[4], const char* suffix) {
    std::string out;
    int next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // After the last character n is '\0', which fits no case, so a lone '%' at the end is
        // copied as it is.
        const char n = i + 1 < text.size() ? text[i + 1] : '\0';
        // Versions 1, 2, 3, 4 turn "v%d.%d" into "v1.2". A fifth "%d" fails the next < 4 test and
        // stays as text, which keeps the index inside the array.
        if (c == '%' && n == 'd' && next < 4) {
            out += std::to_string(version[next++]);
            ++i;
        } else if (c == '%' && n == 's') {
            out += suffix;
            ++i;
        } else if (c == '%' && n == '%') {
            out += '%';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// std::exit does not unwind the stack, so the callers' local objects are not destroyed.
void GameFatalError(const char* file, int line) {
    platform::FatalError(platform::Formatf("Fatal Error [ File:%s, Line:%d ]\n", file ? file : "", line));
    std::exit(-1);
}

// m_LogicFrameAvailable starts true, so a first available frame is not taken for the end of a
// stall. The members built from *this get a client that is not finished yet, so their constructors
// may only keep the reference.
CGameClient::CGameClient(KOGNetPort* core, CFrameSync* frameSync)
    : CGameClientHandlers(core),
      m_LockstepMode(LOCKSTEP_NONE),
      m_UdpReady(false),
      m_KickedOut(false),
      m_PlayerLeftInMatch(false),
      m_LeftSlot(0),
      m_LockstepStarted(false),
      m_Disconnected(false),
      m_DisconnectKind(0),
      m_RoomExitAcknowledged(false),
      m_FrameObserver(nullptr),
      m_TransitionObserver(nullptr),
      m_LogicFrameAvailable(true),
      m_PendingRequests(0),
      m_FrameIndex(0),
      m_AccountDataRequests(0),
      m_CharacterDataReceived(false),
      m_GameRunning(false),
      m_LoginFailureReported(false),
      m_WaitStarted(false),
      m_QuestRecordReceived(false),
      m_GameInitDone(false),
      m_OnlineTime(0),
      m_DeferredEventsScheduled(false),
      m_DeferredEvents(std::make_unique<CDeferredEventTask>()),
      m_pItemScreens(&g_NoItemScreens),
      m_pRoomScreens(&g_NoRoomScreens),
      m_pSocialScreens(&g_NoSocialScreens),
      m_pHooks(&g_BuiltInHooks),
      m_pFrameSync(frameSync),
      m_FrameSyncHost(*this),
      m_PeerTransport(*this),
      m_ItemReceiver(*this),
      m_SocialReceiver(*this) {
    AddReceiver(&m_ItemReceiver);
    AddReceiver(&m_SocialReceiver);
    // Entered last, so that whoever finds the client through the context finds its receivers in
    // place.
    m_ContextEntry.Enter(OrvoGameContext().Slot<CGameClient>(), this);
}

// The order matters: the deferred events are unscheduled before their object is freed, and the
// match tasks end while the client is still entered in the context.
CGameClient::~CGameClient() {
    if (m_DeferredEventsScheduled) m_pHooks->TerminateDeferredEvents();
    RemoveAllMatchTasks();
    m_DeferredEvents.reset();
    m_ContextEntry.Leave();
}

void CGameClient::SetHooks(CGameClientHooks* hooks) {
    m_pHooks = hooks ? hooks : &g_BuiltInHooks;
}

// The deferred events get the caller's pointer itself, null included, not the built-in substitute.
void CGameClient::SetItemScreens(CItemScreens* screens) {
    m_pItemScreens = screens ? screens : &g_NoItemScreens;
    m_DeferredEvents->SetScreens(screens);
}

void CGameClient::SetRoomScreens(CRoomScreens* screens) {
    m_pRoomScreens = screens ? screens : &g_NoRoomScreens;
}

void CGameClient::SetSocialScreens(CSocialScreens* screens) {
    m_pSocialScreens = screens ? screens : &g_NoSocialScreens;
}

// The latch belongs to the game context, not to this object, so another client in the same context
// finds it already taken.
bool CGameClient::TakeConnectionLossLatch() {
    bool& reported = OrvoGameContext().Part<CConnectionLoss>().m_bReported;
    if (reported) return false;
    reported = true;
    return true;
}

// The flag tells the destructor that there is a schedule to terminate.
void CGameClient::StartDeferredEvents() {
    m_DeferredEventsScheduled = true;
    m_pHooks->ScheduleDeferredEvents();
}

int32_t CGameClient::CurrentModeType() {
    return SYSTEMINFO ? SYSTEMINFO->m_ModeType : 0;
}

// Gives the inventory's own entry, not a copy, so the pointer must not be kept once the entry is
// removed. Null when there is no selected character or no such item.
void* CGameClient::FindItemObject(uint32_t objectId) {
    CAccountChar* selected = SYSTEMINFO ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    if (selected == nullptr) return nullptr;
    auto it = selected->m_Inventory.find(objectId);
    return it == selected->m_Inventory.end() ? nullptr : &it->second;
}

// ---- Match tasks ----

void CGameClient::AddMatchTask(CMatchTask* task) {
    // The client owns the task from here on and deletes it when it finishes or the list is
    // cleared.
    if (task) m_MatchTasks.emplace_back(task);
}

// With equal names the task added first wins; a null name is looked up as an empty one.
CMatchTask* CGameClient::FindMatchTask(const char* name) const {
    for (const std::unique_ptr<CMatchTask>& task : m_MatchTasks)
        if (task->m_Name == (name ? name : "")) return task.get();
    return nullptr;
}

void CGameClient::StepMatchTasks(bool logicFrame) {
    if (!logicFrame) {
        ORVO_Print("false logic,Task Skip\n");
        return;
    }
    // A fixed step, 1/60 s at a rate of 60, keeps the tasks tied to logic frames and not to the
    // time a frame really took.
    const float step = 1.0f / float(LogicRate());
    for (auto it = m_MatchTasks.begin(); it != m_MatchTasks.end();) {
        CMatchTask* task = it->get();
        if (task->m_TaskState == CMatchTask::TASK_RUNNING || task->m_TaskState == CMatchTask::TASK_ENDING)
            task->Update(step);
        // Checked after the update, so a task that finishes in it goes in the same pass. A task in
        // neither running nor ending state just waits in the list.
        if (task->m_TaskState == CMatchTask::TASK_FINISHED) {
            // Out of the list before it goes, so that its end sees the list without it.
            std::unique_ptr<CMatchTask> finished = std::move(*it);
            it = m_MatchTasks.erase(it);
        } else {
            ++it;
        }
    }
}

// The list is emptied before the tasks are destroyed, so a task that searches or extends it while
// ending does not disturb the destruction.
void CGameClient::RemoveAllMatchTasks() {
    std::list<std::unique_ptr<CMatchTask>> tasks;
    tasks.swap(m_MatchTasks);
}

// Adds the whole seconds since the server's time was noted: time 1000 at counter 5000000, with the
// counter now 8500000 and a frequency of 1000000, gives 1003. Without a port, a server time or a
// frequency, the local clock answers.
int64_t CGameClient::GetServerTime() const {
    uint64_t serverTime = 0;
    uint64_t counter = 0;
    KOGNetPort* core = KOGClient::State().NetCore;
    if (core && KOGClient::GetServerTime(&serverTime, &counter)) {
        const uint64_t frequency = core->Frequency();
        if (frequency) return int64_t(serverTime + (core->Counter() - counter) / frequency);
    }
    return platform::SystemClock().CalendarSeconds();
}

// ---- Game init, lockstep start and end ----

void CGameClient::OnGameInit(uint32_t value) {
    if (m_GameInitDone) return;
    // Set before the work, so a repeated call, even one made from within a hook below, returns at
    // once.
    m_GameInitDone = true;
    m_LockstepMode = LOCKSTEP_NONE;
    CFrameSync* sync = FrameSync();
    if (sync == nullptr || !sync->Init(&m_FrameSyncHost)) {
        platform::ShowMessageBox(GameShell().GetTextA(111), GameShell().GetTextA(110),
                                 platform::MessageIcon::Error);
        platform::FatalError(GameShell().GetTextA(110));
        std::exit(-1);
    }
    if (m_pHooks->IsGuiLoaded()) m_pHooks->RoomGameInit(value);
    // The branch above ends the process, so sync is initialised and not null from here on.
    if (CurrentModeType() != MODE_NORMAL) sync->Prepare(1, nullptr);
    if (CMatchNetwork* network = CMatchNetwork::Current()) network->RegisterChannels(sync);
    if (m_pHooks->IsSingleRoomActive()) m_pHooks->SingleRoomGameInit(value);
}

void CGameClient::OnGameStart(uint32_t peerToPeer) {
    m_LockstepMode = peerToPeer != 0 ? LOCKSTEP_PEER : LOCKSTEP_RELAYED;
    int32_t version[4];
    m_pHooks->GetFileVersion(version);
    m_pHooks->SetWindowTitle(GameClient_FormatTitle(GameShell().GetTextA(216), version,
                                                    m_LockstepMode == LOCKSTEP_PEER ? "." : ""));
    m_pHooks->LoadingLockstepStart();
    // The index is raised before it is used, so the first logic frame is number 1.
    m_FrameIndex = 0;
    m_LockstepStarted = true;
}

void CGameClient::OnGameEnd(const uint8_t* data) {
    // A record 7 before any lockstep start leaves the exchange alone.
    if (m_LockstepMode == LOCKSTEP_PEER && FrameSync()) FrameSync()->Stop();
    // The result reaches only a mode that is active and in match state 4; otherwise it is dropped.
    const int32_t mode = CurrentModeType();
    if (m_pHooks->IsModeActive(mode) && m_pHooks->GetModeMatchState(mode) == 4)
        m_pHooks->ModeMatchResult(mode, data);
}

// Only the low byte is passed on: 257 arrives as 1.
void CGameClient::OnGameNotify(int32_t value) {
    m_pHooks->LoadingPlayerLoaded(uint8_t(value));
}

// ---- Frames ----

void CGameClient::OnFrameBegin() {
    if (m_FrameObserver) m_FrameObserver->OnClient(this);
}

// Acts on changes only. Starting from true, the steps true, false, false, true cause nothing, a
// stall, nothing and a resume. The seed saved at the stall is restored at the resume, so random
// numbers drawn in between do not shift the sequence.
void CGameClient::OnFrameStep(bool available) {
    if (m_LockstepMode == LOCKSTEP_PEER) return;
    const int32_t mode = CurrentModeType();
    if (!m_LogicFrameAvailable && available) {
        m_pHooks->ModeFramesResumed(mode);
        RestoreRandomSeed();
    } else if (m_LogicFrameAvailable && !available) {
        m_pHooks->ModeFramesStalled(mode);
        SaveRandomSeed();
    } else {
        // A step without change drops the observer, so it hears of changes only until the first
        // such step.
        m_TransitionObserver = nullptr;
    }
    // Updated before the observer is called, so that it sees the new state.
    m_LogicFrameAvailable = available;
    if (m_TransitionObserver) m_TransitionObserver->OnClient(this);
}

void CGameClient::OnFrameUpdate() {
    if (!m_GameRunning) return;
    const bool replay = SYSTEMINFO && SYSTEMINFO->m_IsReplay;
    // When StepReplay returns true, it has dealt with this frame and nothing below runs.
    if (replay && m_pHooks->StepReplay()) return;
    if (m_LockstepMode == LOCKSTEP_RELAYED) {
        m_pHooks->PostFrameEvent(m_LogicFrameAvailable);
    } else if (m_LockstepMode == LOCKSTEP_PEER) {
        // Posted before the check below, so the event goes out even when the exchange does the
        // stepping and this call returns early.
        m_pHooks->PostFrameEvent(m_LogicFrameAvailable);
        CFrameSync* sync = FrameSync();
        // While the exchange runs, it alone steps the match, frame by complete frame.
        if (sync && sync->GetRunState() == CFrameSync::STATE_RUNNING && !sync->IsInStep()) return;
    }
    // Only logic frames are counted; during a stall the scene is still updated under the old
    // index.
    if (m_LogicFrameAvailable) ++m_FrameIndex;
    if (SCENESTEPTRACE) ORVO_Print("===DO SCENE UPDATE===, %d\n", m_FrameIndex);
    // Tells code called by the scene update whether this frame advances the logic. It is true
    // again afterwards, so code running outside the update is not held back by a stall.
    m_SceneFrameSteps = m_LogicFrameAvailable;
    m_pHooks->UpdateCurrentScene(1.0f / float(LogicRate()));
    m_SceneFrameSteps = true;
    StepMatchTasks(m_LogicFrameAvailable);
    // A live frame's commands reach the players after its hash (the lockstep dispatches them
    // before the next step): a replay hands its recorded ones over in the same order.
    if (m_LogicFrameAvailable) m_pHooks->LogicFrameStepped(*this, m_FrameIndex);
    if (replay) m_pHooks->ModeDispatchRecordedCommands(CurrentModeType());
}

// In peer mode the rate is left alone, here and in the two calls below.
void CGameClient::OnFrameSpeedUp() {
    if (m_LockstepMode != LOCKSTEP_PEER && m_GameRunning) m_pHooks->RaiseLogicRate();
}

void CGameClient::OnFrameSlowDown() {
    if (m_LockstepMode != LOCKSTEP_PEER && m_GameRunning) m_pHooks->LowerLogicRate();
}

void CGameClient::OnFrameNormalSpeed() {
    if (m_LockstepMode != LOCKSTEP_PEER && m_GameRunning) m_pHooks->ResetLogicRate();
}

// Peer data that arrives outside peer mode is dropped.
void CGameClient::OnRecvPeerData(uint32_t sender, const uint8_t* data, uint32_t length, uint32_t) {
    if (m_LockstepMode == LOCKSTEP_PEER && FrameSync()) FrameSync()->Receive(data, length, int32_t(sender));
}

// ---- Connection loss ----

void CGameClient::ReportConnectionLoss(int32_t kind, int32_t loginCode) {
    // Taken before anything else, so when a close is followed by a break, the kind of the first
    // one stays.
    if (!TakeConnectionLossLatch()) return;
    if (m_GameRunning) {
        const int32_t mode = CurrentModeType();
        // Kind 0 goes to the current mode, whichever it is. Other kinds ignore the current mode
        // and go to MODE_NORMAL if active, else to MODE_MISSION.
        if (kind == 0) {
            if (m_pHooks->IsModeActive(mode)) m_pHooks->ModeDisconnected(mode, 0);
        } else if (m_pHooks->IsModeActive(MODE_NORMAL)) {
            m_pHooks->ModeDisconnected(MODE_NORMAL, kind);
        } else if (m_pHooks->IsModeActive(MODE_MISSION)) {
            m_pHooks->ModeDisconnected(MODE_MISSION, kind);
        }
    } else {
        // With no game running there is no mode to tell, so the loss is reported as a failed login
        // with the caller's code.
        m_pHooks->PostLoginResult(-2, loginCode, 0);
        m_LoginFailureReported = true;
    }
    m_Disconnected = true;
    m_DisconnectKind = kind;
}

// The single room is asked to leave before the latch is tried, so this happens even when an
// earlier loss was already reported.
void CGameClient::OnConnectionClosed() {
    if (m_pHooks->IsSingleRoomActive()) m_pHooks->SingleRoomRequestLeave();
    ReportConnectionLoss(0, -3);
}

void CGameClient::OnConnectionBroken() {
    if (m_pHooks->IsSingleRoomActive()) m_pHooks->SingleRoomRequestLeave();
    ReportConnectionLoss(1, -4);
}

// Told apart from a rejected message: the server did not send a damaged message, it sent
// nothing (or stopped inside a package).
void CGameClient::OnConnectionSilent() {
    if (m_pHooks->IsSingleRoomActive()) m_pHooks->SingleRoomRequestLeave();
    ReportConnectionLoss(2, -5);
}

// Does not take the latch or mark the client disconnected, so a later loss can still be reported.
void CGameClient::OnConnectFailed() {
    if (m_GameRunning) {
        m_pHooks->ShowMessageLocked(212);
    } else {
        m_pHooks->PostLoginResult(-2, -1, 0);
        m_LoginFailureReported = true;
    }
}
