#pragma once

// The mission mode's side of its screen, a part the mode owns: the mission screen (made with
// the stage, its windows built when the GUI is loaded, deleted with the stage) and what it
// reads and asks of the mission, the hooks through which the mission shows its texts, stats and
// results, and the server's mission replies, which the screens pass on while the mode exists.
// The mode keeps the mission's state and flow. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "match/MissionScreen.h"

class CMissionPanel;
class MissionMode;

class CMissionScreenLink : public CMissionScreenHost, public CMissionReplySink {
public:
    explicit CMissionScreenLink(MissionMode& mode);
    ~CMissionScreenLink() override;
    CMissionScreenLink(const CMissionScreenLink&) = delete;
    CMissionScreenLink& operator=(const CMissionScreenLink&) = delete;

    // ---- What the mission screen asks ----
    // False, changing nothing, for an id outside 0..68 or a record out of range.
    bool StartMission(int32_t id) override;
    std::string StartRefusal() const override;
    void RestartMission() override;
    void EndMission() override;
    bool PauseMission() override;
    bool ResumeMission() override;
    void SkipCommand() override;
    void LeaveMissions() override;
    // Nothing without a GUI state.
    void ReturnToRoomList() override;
    void ResumeTalker() override;
    void SetInputEnabled(bool enabled) override;
    int32_t GetProcessState() const override;
    bool HasRecords() const override;
    bool IsResultReady() const override;
    bool IsSucceeded() const override;
    CMissionResultBlock GetResultBlock() const override;
    // The loading state's online-time tier (0 without a loading state).
    int32_t GetOnlineTimeTier() const override;
    const MissionInfo& GetCurrentMission() const override;
    MissionTable* GetMissionTable() const override;

    // ---- The server's replies ----
    // The player's records (entries of 20 bytes) and a mission's top record (entries of 76
    // bytes after 4); `size` bounds what is read.
    void OnMissionRecords(uint32_t count, const uint8_t* data, size_t size) override;
    void OnMissionTopRecord(int32_t missionId, uint32_t count, const uint8_t* data, size_t size) override;

    // ---- The screen ----
    void CreatePanel();
    // The panel goes (and the hooks with it when they were the panel's), then the GUI's scheme.
    void DeletePanel();
    CMissionPanel* GetPanel() const { return m_pPanel.get(); }
    // The mission GUI's scheme ("/gamegui/GUI_Mission_scheme.xml" in the language folder) and,
    // when the match has none, its root window "gui_root" under the GUI's root; false without
    // the scheme (the screen then has no windows).
    bool LoadGuiScheme();
    void ReleaseGui();
    // What shows the mission's texts, stats and results (null: nothing shows them); the panel
    // made with the stage sets itself.
    void SetScreenHooks(CMissionScreenHooks* hooks) { m_pHooks = hooks; }
    CMissionScreenHooks* Hooks() const { return m_pHooks; }

private:
    MissionMode& m_Mode;
    std::unique_ptr<CMissionPanel> m_pPanel;
    CMissionScreenHooks* m_pHooks = nullptr;
};
