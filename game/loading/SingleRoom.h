#pragma once

// The single-player room: the engine state between the GUI and a practice, mission or quest
// match, which the server still runs in a one-player room. Action 1 creates the room ("Practice"
// with mode index 5, "Mission" with 7, "Quest" with the quest's kind), waits for the server to
// place the player and start the game, fills the mode's player table with the player's setup
// record (key 0) and hands over to the loading state, which runs the match (loading kinds 4, 6,
// 10). Action 3 leaves the room through the server, action 4 without a request; either hands
// over to the loading state, which brings the GUI back (kinds 5, 7, 11). A failed creation, a
// match the server ended, a confirmed exit or a lost connection end the state too; a refused
// creation leaves its value and code with the GUI state, whose room list reports it when it is
// shown again. While it runs (InitCB to ExitCB) the game client hands it the room's messages.
//
// A room information message whose room data is shorter than the 4 bytes of map and mode is
// refused with a report: the room record stays invalid and the state runs on.

#include <cstdint>
#include <memory>
#include <string>

#include "kernel/state.h"
#include "loading/MatchPlayerInfo.h"
#include "state/GameSlot.h"

class Orvo2DView;
class OrvoScene;
struct KOGRoomInfo;

class CSingleRoom : public ORVO_CState {
public:
    enum EAction { ACTION_NONE = 0, ACTION_ENTER = 1, ACTION_LEAVE = 3, ACTION_LEAVE_LOCALLY = 4 };
    enum EMode { MODE_PRACTICE_ROOM = 1, MODE_MISSION_ROOM = 2, MODE_QUEST_ROOM = 3 };

    struct CRoomRecord {
        int32_t valid = 0;
        std::u16string name;
        uint8_t flag = 0;
        int32_t roomId = 0;
        int32_t value = 0;
        int32_t playerJoined = 0;
        uint16_t mapId = 0;
        uint16_t modeIndex = 0;
    };

    CSingleRoom();
    ~CSingleRoom() override;
    CSingleRoom(const CSingleRoom&) = delete;
    CSingleRoom& operator=(const CSingleRoom&) = delete;

    void InitCB() override;
    void ExecCB() override;
    void ExitCB() override;

    void SetAction(int32_t action) { m_nAction = action; }
    void SetMode(int32_t mode) { m_nMode = mode; }
    // The quest a quest room is made for (the quest screen's choice).
    void SetQuest(int32_t quest) { m_nQuest = quest; }
    // Leave the room (a lost connection while the state runs).
    void RequestLeave();

    // ---- The room's messages (only while the state runs) ----
    void OnGameRoomSelfJoinOK();
    void OnGamePlayerAfterJoinRoom(uint32_t slot);
    void OnMSG_Room_DataInfo(const KOGRoomInfo* info);
    void OnGameInit(uint32_t value);
    void OnMSG_Room_JoinFailed(uint32_t value, uint32_t code);
    void OnMSG_Room_ExitOK();

    bool IsRunning() const { return m_bActive; }
    int32_t GetAction() const { return m_nAction; }
    int32_t GetMode() const { return m_nMode; }
    const CRoomRecord& GetRoomRecord() const { return m_Room; }
    const CRoomSeatInfo& GetOwnSeat() const { return m_OwnSeat; }
    OrvoScene* GetScene() const { return m_pScene.get(); }

private:
    // The loading kind of the passage the action starts.
    int32_t PassageKind() const;
    void BuildScene();
    void DeleteScene();
    void CreateRoom();

    bool m_bActive = false;
    int32_t m_nAction = ACTION_NONE;
    int32_t m_nMode = 0;
    int32_t m_nQuest = 0;
    CRoomRecord m_Room;
    CRoomSeatInfo m_OwnSeat{0};
    std::unique_ptr<OrvoScene> m_pScene;
    CGameEntry m_ContextEntry;
};

// The one single-player room; null while none exists.
CSingleRoom* SingleRoom();
