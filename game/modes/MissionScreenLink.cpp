/*
 * Joins the mission mode to its screen. Requests from the screen are forwarded to the mode, and
 * its questions are answered from the mode's current state, so no copy of that state is kept here.
 * Server replies go the other way: they are written into the mode's mission table, and a top
 * record is then announced through the hooks. CreatePanel builds the panel and makes it the hooks;
 * DeletePanel undoes this before releasing the GUI scheme and root.
 */
#include "modes/MissionScreenLink.h"

#include <memory>
#include <string>

#include "api/ZuriRURIMain.h"
#include "data/GameShellServices.h"
#include "gui/GUIState.h"
#include "gui/inmatch/StageMission.h"
#include "loading/LoadingState.h"
#include "modes/MissionMode.h"
#include "modes/MissionRules.h"
#include "modes/ModeLoading.h"

// Kept as a reference, so the mode must outlive this object.
CMissionScreenLink::CMissionScreenLink(MissionMode& mode) : m_Mode(mode) {}

// Defined here because destroying the unique_ptr needs the complete CMissionPanel, which the
// header only declares.
CMissionScreenLink::~CMissionScreenLink() = default;

// ---- What the mission screen asks ----

bool CMissionScreenLink::StartMission(int32_t id) {
    return m_Mode.StartMission(id);
}

std::string CMissionScreenLink::StartRefusal() const {
    return m_Mode.StartRefusal();
}

void CMissionScreenLink::RestartMission() {
    m_Mode.RestartMission();
}

void CMissionScreenLink::EndMission() {
    m_Mode.EndMission();
}

bool CMissionScreenLink::PauseMission() {
    return m_Mode.PauseMission();
}

bool CMissionScreenLink::ResumeMission() {
    return m_Mode.ResumeMission();
}

void CMissionScreenLink::SkipCommand() {
    m_Mode.SkipCommand();
}

void CMissionScreenLink::LeaveMissions() {
    // Ends the whole match, whereas EndMission is passed on as the end of a mission.
    m_Mode.EndMatch(END_RESULT);
}

void CMissionScreenLink::ReturnToRoomList() {
    if (CGUIState* state = GUIState()) state->SetPreviousMainStage(STAGE_ROOMLIST);
}

void CMissionScreenLink::ResumeTalker() {
    m_Mode.ResumeTalker();
}

void CMissionScreenLink::SetInputEnabled(bool enabled) {
    m_Mode.m_bInputEnabled = enabled;
}

int32_t CMissionScreenLink::GetProcessState() const {
    return m_Mode.m_ProcessState;
}

bool CMissionScreenLink::HasRecords() const {
    return m_Mode.m_bRecordsReceived;
}

bool CMissionScreenLink::IsResultReady() const {
    return m_Mode.m_bResultShown;
}

bool CMissionScreenLink::IsSucceeded() const {
    return m_Mode.m_bSuccess;
}

// Returned by value, so later changes in the mode do not reach a block already handed out.
CMissionResultBlock CMissionScreenLink::GetResultBlock() const {
    CMissionResultBlock block;
    block.m_Value = m_Mode.m_ResultValue;
    block.m_Medal = m_Mode.m_Medal;
    block.m_bNewRecord = m_Mode.m_bNewRecord;
    return block;
}

int32_t CMissionScreenLink::GetOnlineTimeTier() const {
    const CLoadingState* loading = LoadingState();
    return loading != nullptr ? loading->m_nOnlineTimeTier : 0;
}

const MissionInfo& CMissionScreenLink::GetCurrentMission() const {
    return m_Mode.GetCurrentMission();
}

MissionTable* CMissionScreenLink::GetMissionTable() const {
    return m_Mode.GetMissionTable();
}

// ---- The server's replies ----

void CMissionScreenLink::OnMissionRecords(uint32_t count, const uint8_t* data, size_t size) {
    if (m_Mode.m_pMissionTable != nullptr)
        MissionRules_ApplyRecords(*m_Mode.m_pMissionTable, count, data, size);
    // Set even without a table or a matching entry: it tells that the reply came, not that it held
    // anything.
    m_Mode.m_bRecordsReceived = true;
}

void CMissionScreenLink::OnMissionTopRecord(int32_t missionId, uint32_t count, const uint8_t* data,
                                            size_t size) {
    if (m_Mode.m_pMissionTable == nullptr) return;
    // An unknown mission stops here without a notice. The table is updated first, so the hooks
    // find the new value in it.
    if (MissionRules_ApplyTopRecords(*m_Mode.m_pMissionTable, missionId, count, data, size) &&
        m_pHooks != nullptr)
        m_pHooks->UpdateServerBest(missionId);
}

// ---- The screen ----

void CMissionScreenLink::CreatePanel() {
    m_pPanel = std::make_unique<CMissionPanel>(this);
    // The screen stands under the mission GUI's root, which the match shows over the pitch
    // while the menu's screens are hidden; without a GUI it is built on its own.
    if (LoadGuiScheme())
        m_pPanel->BuildLayout(true, "gui_root");
    else
        m_pPanel->BuildLayout(false, nullptr);
    // The layout has to exist by now in either form, since creation and entry follow it.
    m_pPanel->OnCreate();
    m_pPanel->OnEnter(0);
    // The screen's root stays shown for the whole stay on the map; its pages open and close.
    m_pPanel->SetShown(true, true);
    // Set last, so that nothing reaches a half-built panel through the hooks.
    m_pHooks = m_pPanel.get();
}

void CMissionScreenLink::DeletePanel() {
    // Compared before the reset, which would leave this raw pointer dangling; hooks set from
    // elsewhere stay in place.
    if (m_pHooks == m_pPanel.get()) m_pHooks = nullptr;
    m_pPanel.reset();
    ReleaseGui();
}

bool CMissionScreenLink::LoadGuiScheme() {
    if (!ZURIRURI::IsInitialized()) return false;
    // Loaded only when absent, so a repeated call goes straight on to the root window.
    if (!ZURIRURI::IsExistentScheme("Mission_Common_Scheme")) {
        const std::string path = GameShell().GetLanguageFolder() + "/gamegui/GUI_Mission_scheme.xml";
        if (!ZURIRURI::LoadScheme(path.c_str(), nullptr, nullptr)) return false;
    }
    return m_Mode.MakeGuiRoot();
}

void CMissionScreenLink::ReleaseGui() {
    if (!ZURIRURI::IsInitialized()) return;
    // Checked first, so a release after a failed load unloads nothing and still lets the mode drop
    // its root.
    if (ZURIRURI::IsExistentScheme("Mission_Common_Scheme")) ZURIRURI::UnloadScheme("Mission_Common_Scheme");
    m_Mode.DestroyGuiRoot();
}
