#pragma once

// The lobby screen (stage 2, root "gui_lobby"): the server's lobbies grouped by type (1 all,
// 2 town, 3 city, 4 country, 5 world, 6 event; type 0 is kept without a tab), eight to a page
// with their number, name and load, the type's title, welcome, bonus and level band, the event
// lobby's texts, and the request to enter the selected lobby. The server's confirmation leads
// on to the room list; a refusal shows why.
//
// The lobby the player is in is the current-lobby record (Lobby_Current), which the lobby
// writes on a successful entry and which the room list and the room read: its type (6 the event
// lobby), its id, display number and name, its star rate and its event data. The lobby also
// keeps the account's words the chat and the tips read (the type, then the lobby id).
//
// Lobby records are checked as they arrive: a type outside 0 to 6 has no list and the record
// is left out (with a line); server texts are kept as data, never used as formats.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/shared/GuiStateView.h"
#include "gui/shared/RequestWait.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"

class KOGGameChannelInfo;

// One lobby as the screen keeps it; also the current-lobby record.
struct CLobbyChannelRow {
    static constexpr size_t kEventRoomDataSize = 84;

    uint32_t type = 0;
    std::u16string name;
    uint16_t userCount = 0;
    uint16_t userLimit = 0;
    uint32_t lobbyId = 0;
    int32_t displayNumber = 0;
    float starRate = 0.0f;
    std::u16string eventLobbyInfo;
    std::u16string eventRule;
    std::u16string joinRule;
    uint8_t eventRoomData[kEventRoomDataSize] = {};

    // The event rooms' settings held in the event room data.
    int32_t EventMode() const;
    int32_t EventUserLimitMinusOne() const;
    int16_t EventMapId() const;
    // The room name of the event room data, up to its terminator within the field.
    std::u16string EventRoomName() const;
};

// The lobby the player is in (a default row before any entry), and the event lobby's values
// the account keeps for the room (the own position there and the text shown on arrival).
CLobbyChannelRow& Lobby_Current();
bool Lobby_IsEventLobby();
struct CLobbyEventAccount {
    int32_t position = 1;
    int32_t eventValue = -1;
    std::u16string text;
};
CLobbyEventAccount& Lobby_EventAccount();

class CStageLobby : public CStageBase, public CLobbyView {
public:
    static constexpr int kTypes = 7;
    static constexpr int kTabs = 6;
    static constexpr int kLines = 8;
    static constexpr uint32_t kEventType = 6;

    CStageLobby();
    ~CStageLobby() override;

    const char* GetName() override { return "gui_lobby"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("lobby"); }
    void OnCreate() override;
    void OnEnter(int argument) override;
    int OnKeyUp(ORVO_UEvent* event) override;
    int OnMouseClick(ORVO_UEvent*) override { return 0; }

    // ---- Server answers ----
    void OnChannelInfo(const KOGGameChannelInfo* info);
    void OnEnterLobbyOK();
    void OnEnterLobbyFailed(uint32_t reason);
    void OnExitLobbyOK();
    void OnStarRateUpdate(uint32_t lobbyId, float rate);
    void OnEventRoomData(uint32_t lobbyId, const uint8_t* data);
    void OnEventLobbyInfo(uint32_t lobbyId, const std::u16string& text);
    void OnEventRule(uint32_t lobbyId, const std::u16string& text);
    void OnJoinRule(uint32_t lobbyId, const std::u16string& text);

    // The row of a lobby id in the lists of types 0 to 6; null when none holds it.
    const CLobbyChannelRow* FindRow(uint32_t lobbyId) const;
    // The tips' view of FindRow; false when no list holds the id.
    bool FindLobby(int32_t lobbyId, CLobbyRecord& record) override;

    void RefreshList();
    void UpdateInfoPanel();
    void TryJoin();

    // State the screen keeps (read by tests).
    const std::map<uint32_t, CLobbyChannelRow>& GetList(int type) const { return m_Lists[type]; }
    int32_t GetCurrentType() const { return m_nCurrentType; }
    int32_t GetSelectedId() const { return m_nSelected; }
    int32_t GetFirstRow() const { return m_nFirstRow; }
    int32_t GetLevel() const { return m_nLevel; }
    bool IsBusy() const { return m_JoinRequest.IsWaiting(); }
    bool HasEnteredOnce() const { return m_bFirstEntryDone; }

private:
    bool OnJoin(const ORVOGUI::CEventArgs& args);
    bool OnItem(const ORVOGUI::CEventArgs& args);
    bool OnItemDoubleClick(const ORVOGUI::CEventArgs& args);
    bool OnType(const ORVOGUI::CEventArgs& args);
    bool OnCancel(const ORVOGUI::CEventArgs& args);
    bool OnMessageOk(const ORVOGUI::CEventArgs& args);
    bool OnLeft(const ORVOGUI::CEventArgs& args);
    bool OnRight(const ORVOGUI::CEventArgs& args);

    // The current type's list (an empty one for a type outside 0 to 6).
    const std::map<uint32_t, CLobbyChannelRow>& CurrentList() const;
    // The lobby at an index of the current list; -1 beyond it.
    int32_t LobbyAt(int32_t index) const;
    int32_t FirstLobby() const;
    bool LevelInBand(int32_t type) const;
    void ShowLevelMessage();
    // The lobby type of the player's level (the first type when it has no lobby) and its first
    // lobby.
    void SelectOwnLobby();
    // The join and cancel buttons off while a join is in flight; false ends the join's wait.
    void SetBusy(bool busy);
    void SelectLine(int32_t line);
    // The row of the id in the event lobby's list; null when absent.
    CLobbyChannelRow* FindEventRow(uint32_t lobbyId);

    bool m_bFirstEntryDone = false;
    int32_t m_nSelected = -1;
    std::map<uint32_t, CLobbyChannelRow> m_Lists[kTypes];
    int32_t m_nCurrentType = 0;
    int32_t m_Tabs[kTabs] = {1, 2, 3, 4, 5, 6};
    int32_t m_nFirstRow = 0;
    int32_t m_nLevel = 0;
    // The lobby asked to enter, until the server accepts or refuses.
    CRequestWait m_JoinRequest;
    // The lists asked for as the screen opens, until they come: no lobby is entered from the
    // lists of before.
    CRequestWait m_ListRequest;
};
