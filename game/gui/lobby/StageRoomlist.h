#pragma once

// The room list (stage 3, root "gui_roomlist"): the waiting rooms of the lobby the player
// entered, six rows to a page under filter tabs by game mode; joining a room by click, by
// number or with its password, the create-room dialog and quick start, the practice prompt,
// the automatic rooms of an event lobby, and the way back to the lobby. A successful join hands
// over to the waiting room; leaving a room or being kicked out returns here.
//
// The screen's state is its enter argument (0 from the lobby, 1 the lobby left, 2 to 16
// returning from another screen, 10 after a kick-out, 17 and 18 the create dialog opening and
// closing, 19 back from a room, 20 the list, 21 the create dialog, 22 the password entry).
// One page request and one join at most are outstanding at a time.
//
// Pages are kept per filter value 0 to 21; an answer naming any other filter has no table and
// is ignored, as is a tab whose value has none. The room name typed into the create dialog and
// the password of a join are the player's; passwords are masked as they are typed.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Math/OrvoMat4.h"
#include "gui/shared/GUIAnimList.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/RequestWait.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"

class CGUICharacter;
class KOGLobbyWaitRoomPageInfo;

// One room of a page as the answer delivers it.
struct CRoomListRow {
    int32_t status = 0;  // 0 or 1 waiting, 2 playing
    std::u16string name;
    uint8_t passworded = 0;
    int32_t roomNumber = 0;
    int32_t userLimit = 0;
    int32_t playerCount = 0;
    int16_t mapId = 0;
    uint16_t mode = 0;
};

// Set by the room when it resumes after a match; the list turns it into the menu's achievement
// announcement when it is shown next.
bool& Roomlist_AfterMatchNotice();

class CStageRoomlist : public CStageBase, public CRoomlistView {
public:
    static constexpr int kFilters = 22;
    static constexpr int kNoTab = 22;
    static constexpr int kRows = 6;
    static constexpr int kTabs = 6;
    static constexpr int kRefreshFrames = 100;
    static constexpr int kEventFrames = 200;

    CStageRoomlist();
    ~CStageRoomlist() override;

    const char* GetName() override { return "gui_roomlist"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("roomlist"); }
    const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_roomlist.xml"; }
    int OnKeyUp(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int camera) override;
    void OnEnter(int argument) override;
    void OnCreate() override;
    void Update() override;
    void OnGameStart() override;
    void ResumeCB() override;
    void Release() override;
    void BuildPlayerModel() override;

    // ---- Server answers ----
    void OnRoomPage(const KOGLobbyWaitRoomPageInfo* page);
    void OnMSG_Room_JoinFailed(uint32_t value, uint32_t code);
    void OnGameRoomSelfJoinOK(uint32_t roomNumber);
    void OnMissionResult(uint32_t count, const uint8_t* records);

    void JoinRoom();
    void CreateRoom();
    void RequestPage(int32_t filter, int32_t page);
    void RefreshRows();
    void SetupLabels(uint32_t channelType);
    void RefreshCreateMode();
    void RefreshCreateMap();
    void BuildMapPreview(bool releaseOnly);
    void ShowCreateCoopTip(int32_t index, bool show);
    void UpdatePracticePrompt();

    // The tips' view of a row 0 to 5; false for a row without a room.
    bool GetRoomRow(int32_t row, CRoomRow& out) override;

    // State the screen keeps (read by tests).
    int32_t GetState() const { return m_nEnterArg; }
    const std::map<int32_t, CRoomListRow>& GetTable(int filter) const { return m_Tables[filter]; }
    int32_t GetFilter() const { return m_nFilter; }
    int32_t GetPage() const { return m_nPage; }
    int32_t GetPageCount() const { return m_nPageCount; }
    int32_t GetSelectedRoom() const { return m_nSelectedRoom; }
    int32_t GetTypedRoom() const { return m_nTypedRoom; }
    bool IsJoining() const { return m_RoomRequest.IsWaiting(); }
    bool IsPageRequestAllowed() const { return m_bPageRequestAllowed; }
    int32_t GetRefreshCountdown() const { return m_nRefreshCountdown; }
    int32_t GetLabelMode(int tab) const { return m_LabelModes[tab]; }
    int32_t GetRowRoom(int row) const { return m_RowRooms[row]; }
    int32_t GetCreateMap() const { return m_nCreateMap; }
    int32_t GetCreateMapList() const { return m_nCreateMapList; }
    int32_t GetCreateModeIndex() const { return m_nCreateModeIndex; }
    int32_t GetMapAnimState() const { return m_nMapAnimState; }
    int32_t GetEventCountdown() const { return m_nEventCountdown; }
    bool IsPracticePromptShown() const { return m_bPracticePrompt; }
    const CGUIAnimList& GetIdleAnimations() const { return m_IdleAnims; }

private:
    // List handlers.
    bool OnLabel(const ORVOGUI::CEventArgs& args);
    bool OnScroll(const ORVOGUI::CEventArgs& args);
    bool OnRowClick(const ORVOGUI::CEventArgs& args);
    bool OnRowDoubleClick(const ORVOGUI::CEventArgs& args);
    bool OnEnterNumber(const ORVOGUI::CEventArgs& args);
    bool OnGroundActivated(const ORVOGUI::CEventArgs& args);
    bool OnPasswordChanged(const ORVOGUI::CEventArgs& args);
    bool OnPasswordEnter(const ORVOGUI::CEventArgs& args);
    bool OnPasswordCancel(const ORVOGUI::CEventArgs& args);
    bool OnBack(const ORVOGUI::CEventArgs& args);
    bool OnInvite(const ORVOGUI::CEventArgs& args);
    bool OnQuest(const ORVOGUI::CEventArgs& args);
    bool OnPractice(const ORVOGUI::CEventArgs& args);
    bool OnMission(const ORVOGUI::CEventArgs& args);
    bool OnCoopLocked(const ORVOGUI::CEventArgs& args);
    // Create dialog, quick start and practice prompt handlers.
    bool OnNew(const ORVOGUI::CEventArgs& args);
    bool OnCreateBack(const ORVOGUI::CEventArgs& args);
    bool OnCreateRoom(const ORVOGUI::CEventArgs& args);
    bool OnCreatePassword(const ORVOGUI::CEventArgs& args);
    bool OnMapLeft(const ORVOGUI::CEventArgs& args);
    bool OnMapRight(const ORVOGUI::CEventArgs& args);
    bool OnModeLeft(const ORVOGUI::CEventArgs& args);
    bool OnModeRight(const ORVOGUI::CEventArgs& args);
    bool OnRandomMap(const ORVOGUI::CEventArgs& args);
    bool OnQuickStart(const ORVOGUI::CEventArgs& args);
    bool OnCoopTipsEnter(const ORVOGUI::CEventArgs& args);
    bool OnCoopTipsLeave(const ORVOGUI::CEventArgs& args);
    bool OnPracticeYes(const ORVOGUI::CEventArgs& args);
    bool OnPracticeNo(const ORVOGUI::CEventArgs& args);

    // The table of the filter being shown; the room of a number in it (null when absent).
    const std::map<int32_t, CRoomListRow>& CurrentTable() const { return m_Tables[m_nFilter]; }
    const CRoomListRow* FindRoom(int32_t roomNumber) const;
    void JoinPreCheck();
    void EnterState(int32_t argument);
    void EnterList();
    void EnterPassword();
    void EnterCreate();
    void ShowEventPicture();
    void ApplyBackButtons();
    void ClearTables();
    void SetNodeShown(const char* node, bool shown);
    void StepCarousel();
    void StepEventChannel();
    void StepPasswordBox();
    void StartCarousel(const char* animation, bool fromEnd, int32_t state);
    void FillCreateCombos();
    // The mode of the create dialog's current tab (never All).
    int32_t CreateMode() const;
    int32_t CreateTabCount() const;
    const std::vector<int32_t>& MapList(int32_t list) const;
    void ReleasePlayerModel();
    uint32_t ChannelType() const;
    bool IsEventChannel() const;

    int32_t m_nMapAnimState = 0;
    std::map<int32_t, CRoomListRow> m_Tables[kFilters];
    int32_t m_nFilter = 0;
    int32_t m_nPage = 0;
    int32_t m_nPageCount = 0;
    int32_t m_nSelectedRoom = 0;
    int32_t m_nTypedRoom = 0;
    int32_t m_nCreateMap = 0;
    int32_t m_nCreateMapList = 0;
    int32_t m_nCreateMapIndex = 0;
    int32_t m_nCreateModeIndex = 0;
    std::unique_ptr<CGUICharacter> m_pPlayerModel;
    CGUIAnimList m_IdleAnims;
    std::unique_ptr<CGUICharacter> m_pMapPreview;
    std::unique_ptr<CGUICharacter> m_pLandPreview;
    int32_t m_nRefreshCountdown = 0;
    bool m_bPageRequestAllowed = true;
    bool m_bPracticePrompt = false;
    OrvoMat4 m_SavedCamera;
    // The room made, joined or quick-joined that the server has yet to answer (one at a time).
    CRequestWait m_RoomRequest;
    int32_t m_RowRooms[kRows] = {};
    bool m_bCreatePasswordBox = false;
    int32_t m_LabelModes[kTabs] = {kNoTab, kNoTab, kNoTab, kNoTab, kNoTab, kNoTab};
    int32_t m_nEventCountdown = 0;
};
