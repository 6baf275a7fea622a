#pragma once

// The mission screen: the in-match panel of the mission mode ("gui_mission", layout
// "/gamegui/Mission/gui_layout_mission.xml" in the language folder). It shows the mission list,
// the page of one mission, the running mission's description, the control bar, the pause,
// failed and result pages, the control choice, the coach's say box and a message box. It owns
// no part of a mission's course: every frame it follows the mode's process state and it asks
// the mode (CMissionScreenHost) to start, pause, resume, skip, restart or end; the mode talks
// back through CMissionScreenHooks.
//
// A page opens by showing its window's children and closes by hiding them; the windows stay
// visible. Opening a page closes the pages listed for it (see the operations). The visibility
// mask has one bit per page (0x1 list, 0x2 mission, 0x4 failed, 0x8 control bar, 0x10 result,
// 0x20 pause, 0x40 control choice, 0x80 say box, 0x100 description).
//
// Click handlers act on the left mouse button only. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/shared/StageBase.h"
#include "match/MissionScreen.h"

class MissionInfo;

class CMissionPanel : public CStageBase, public CMissionScreenHooks {
public:
    static constexpr int kMissionIds = 69;
    struct ServerBestEntry {
        int32_t m_Medal = -1;
        OrvoWString m_Name;
        OrvoString m_Result;
    };

    explicit CMissionPanel(CMissionScreenHost* host);
    ~CMissionPanel() override;

    // ---- Stage ----
    int OnKeyUp(ORVO_UEvent* event) override;
    void OnEnter(int argument) override;
    void OnCreate() override;
    void Update() override;
    void Release() override;
    const char* GetName() override { return "gui_mission"; }
    const char* GetLayoutFile() override;

    // ---- What the mode calls ----
    void ShowSay(const OrvoWString& text) override;
    void UpdateServerBest(int32_t missionId) override;
    void CloseSay();

    // ---- Pages ----
    void ShowList(bool show);
    void ShowMissionPage(bool show);
    void ShowPause(bool show);
    void ShowDescription(bool show);
    void ShowResult(bool show);
    void ShowFailed(bool show);
    void ShowControlPage(bool show);
    void ShowMessage(int32_t textId);
    // The mission's box with a text of its own and its OK button, over the page shown.
    void ShowNotice(const std::u16string& text);
    void SetCtrlState(int32_t state);
    void SetCtrlButtons(uint16_t mask);
    bool CanLeaveMissions() const;
    // The shared last control-bar state (all panels of a game share it), for tests.
    static int32_t LastCtrlState();

    // ---- Page contents ----
    void FillList();
    void FillMissionPage();
    void FillDescriptionText();
    void FillResult(const CMissionResultBlock& result);
    OrvoString FormatResult(float value, int32_t cell) const;
    static int32_t GetMedal(const MissionInfo& mission, float value);
    static OrvoString ScaleRewardNumber(const OrvoString& text, int32_t divisor);
    // The image of a reward type word: the mission set's part, coin or star for "star point",
    // "coin" and "full star"; the item's own icon for "item" and "cloth" once its icon scheme is
    // loaded (empty: the image stays as it is, the item has no icon); the default image for any
    // other word.
    std::string RewardImageOf(const OrvoString& type, int32_t value);
    void SetRewardImage(const std::string& window, const OrvoString& type, int32_t value);
    // Loads the item's icon scheme once while the panel lives (the panel keeps the id).
    bool LoadRewardIcon(int32_t itemId);
    // Every icon scheme the panel loaded is released once.
    void ReleaseRewardIcons();
    int32_t FindNextMission() const;
    int32_t FindFirstOpenMission() const;
    static OrvoString GetCellName(int32_t cell);
    static std::string GetListCellWidget(int32_t row, int32_t column, const char* part);
    bool IsCellAvailable(int32_t row, int32_t column) const;

    // ---- Handlers (the layout binds them by name) ----
    bool OnSelectClick(const ORVOGUI::CEventArgs& args);
    bool OnSelectDbBClick(const ORVOGUI::CEventArgs& args);
    bool OnSelectEnter(const ORVOGUI::CEventArgs& args);
    bool OnSelectLeave(const ORVOGUI::CEventArgs& args);
    bool OnButtonEnter(const ORVOGUI::CEventArgs& args);
    bool OnButtonExit(const ORVOGUI::CEventArgs& args);
    bool OnButtonBack(const ORVOGUI::CEventArgs& args);
    bool OnButtonStart(const ORVOGUI::CEventArgs& args);
    bool OnButtonGuide(const ORVOGUI::CEventArgs& args);
    bool OnButtonStop(const ORVOGUI::CEventArgs& args);
    bool OnButtonPause(const ORVOGUI::CEventArgs& args);
    bool OnButtonSkip(const ORVOGUI::CEventArgs& args);
    bool OnButtonPlayAgain(const ORVOGUI::CEventArgs& args);
    bool OnButtonResume(const ORVOGUI::CEventArgs& args);
    bool OnButtonRestart(const ORVOGUI::CEventArgs& args);
    bool OnButtonRetry(const ORVOGUI::CEventArgs& args);
    bool OnButtonQuit(const ORVOGUI::CEventArgs& args);
    bool OnButtonQuitDesc(const ORVOGUI::CEventArgs& args);
    bool OnCtrlBGEnter(const ORVOGUI::CEventArgs& args);
    bool OnCtrlBGLeave(const ORVOGUI::CEventArgs& args);
    bool OnClickMessageOK(const ORVOGUI::CEventArgs& args);
    bool OnClickMessageYes(const ORVOGUI::CEventArgs& args);
    bool OnClickMessageNo(const ORVOGUI::CEventArgs& args);
    bool OnClickMessageConfirm(const ORVOGUI::CEventArgs& args);
    bool OnClickMessageCancel(const ORVOGUI::CEventArgs& args);
    bool OnButtonV(const ORVOGUI::CEventArgs& args);
    bool OnButtonOneHand(const ORVOGUI::CEventArgs& args);
    bool OnButtonTwoHand(const ORVOGUI::CEventArgs& args);
    bool OnOneHandEnter(const ORVOGUI::CEventArgs& args);
    bool OnTwoHandEnter(const ORVOGUI::CEventArgs& args);
    bool OnOneHandLeave(const ORVOGUI::CEventArgs& args);
    bool OnTwoHandLeave(const ORVOGUI::CEventArgs& args);

    // ---- State ----
    int32_t m_SelectedCell = 0;
    uint16_t m_VisibleMask = 0;
    uint16_t m_CtrlMask = 0;
    std::vector<int32_t> m_RewardIcons;
    int32_t m_LastProcessState = 0;
    bool m_bSkipCheck = false;
    bool m_bAdvanceSelection = false;
    int32_t m_HandMode = 0;
    bool m_bSayOpen = false;
    bool m_bListEntryCheck = true;
    bool m_bLobbyOfferPending = false;
    ServerBestEntry m_ServerBest[kMissionIds];
    int32_t m_MessageText = 0;

private:
    // The mission's box over every page, with the text and the buttons (bits in the order OK,
    // yes, no, confirm, cancel).
    void ShowMessageBox(const std::u16string& text, uint32_t buttons);
    // Opens (show) or closes the page of `own`, closing the pages of `closes` first.
    void SwitchPage(uint16_t own, const std::vector<const char*>& windows, uint16_t closes, bool show);
    void ShowTitles(const char* page);
    void StartSelected(uint16_t closes);
    void ChooseControl(int32_t choice);
    void Leave();
    void LeaveForTheLobby();
    const MissionInfo& SelectedRecord() const;

    CMissionScreenHost* m_pHost;
};

// The images of the list and the pages (the edition-4 look when edition4 is set).
const char* MissionPanel_MedalImage(int32_t medal, bool large);
// What the result page divides the reward's number by at an online-time tier: 1 at tier 0, 2 at
// tier 1 and 0 (nothing given) at tier 2.
int32_t MissionPanel_RewardDivisor(int32_t onlineTier);
std::string MissionPanel_IconImage(bool edition4, bool available, int32_t row, int32_t column);
std::string MissionPanel_KindImage(bool edition4, bool available, bool completed, int32_t row,
                                   int32_t column);
