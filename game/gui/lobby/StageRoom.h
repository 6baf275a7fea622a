#pragma once

// The waiting room (stage 4, root "gui_room", scene "Resource\gui\3d\scn_room.xml"): up to six
// players of an online room gather on six seats (even seats the blue team on the left, odd
// seats the red team on the right) before a match. They choose a position (attacker, helper,
// defender), get ready (or are made ready by the auto-ready countdown, which runs after
// arriving in a room and after an overlay over it closes, never after a match), chat, invite
// friends, use cards on each other; the captain sets the room's mode, map, player number, name
// and password through the information panel and starts the match. Every choice goes to the server
// as room data; the room shows only what the server's answers report.
//
// The room's state is its enter argument: 0 entering (the camera moves to the room; windows
// hidden), 3 in the room, 1 leaving (the camera moves back to the room list). The room's parts:
//   StageRoom.cpp         the stage, its handlers, buttons, auto-ready, title, tips and hints;
//   StageRoomEvents.cpp   the server's events, leaving, the match start and the return;
//   StageRoomSeats.cpp    the seat view and the computer players;
//   StageRoomInfo.cpp     the information panel, the map preview and the goalkeepers;
//   StageRoomPicking.cpp  mouse picking in the scene and the player information panel.
//
// Outside data is checked as it arrives: slots and seats 0 to 5, a room information record
// whose room data is shorter than its four bytes or whose name fills its field without an end
// is refused, a map list without entries is never drawn from, and texts from the server are
// data, never formats. The match itself is handed over through the room's match hooks (what
// the match modes and the loading screen install; the built-in hooks keep nothing).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Math/OrvoMat4.h"
#include "gui/lobby/RoomMatchSetup.h"
#include "gui/shared/GUIAnimList.h"
#include "gui/shared/RequestWait.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"

class CGUICharacter;
class CRoomInfoPanel;
class CRoomPickingPanel;
class CRoomRolesPanel;
class CRoomSeatsPanel;
class CPlayerTag;
class OrvoNode;
struct KOGRoomInfo;
struct KOGRoomSlot;

// The shut frames a peer has before its latency decides the match start's peer check.
inline constexpr int32_t kPingGrace = 15;

struct CRoomSeat {
    bool occupied = false;
    bool ready = false;
    bool ai = false;
    int32_t position = 3;
    int32_t userId = 0;
    bool captain = false;
    int32_t slotIndex = -1;
    CRoomAvatar avatar;
    int32_t levelIcon = 0;
    int32_t emblems[3] = {};
    int32_t levelIconFrame = 2;
    int32_t joinDelay = 30;
    int32_t pingGrace = kPingGrace;
    // The seat's own name tag and character in the room's scene; a seat hands them on by moving.
    std::unique_ptr<CPlayerTag> tag;
    std::unique_ptr<CGUICharacter> character;
};

struct CRoomInfo {
    int32_t valid = 0;
    std::u16string name;
    bool passworded = false;
    int32_t roomNumber = 0;
    int32_t userLimit = 0;
    int32_t playerCount = 0;
    int16_t mapId = 0;
    uint16_t mode = 0;
};

struct CPeerLatency {
    int32_t latency = -1;
    int32_t samples = 0;
    int32_t countdown = 0;
};

class CStageRoom : public CStageBase, public CRoomView {
public:
    static constexpr int kAutoReadyFrames = 450;
    static constexpr int kCaptainHoldFrames = 9000;

    CStageRoom();
    ~CStageRoom() override;

    // ---- Stage operations ----
    int OnKeyUp(ORVO_UEvent* event) override;
    int OnMouseClick(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int camera) override;
    void OnEnter(int argument) override;
    void OnCreate() override;
    void Update() override;
    void OnShut() override;
    void OnGameStart() override;
    void ResumeCB() override;
    void Release() override;
    const char* GetName() override { return "gui_room"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("room"); }
    const char* GetSceneFile() override { return "Resource\\gui\\3d\\scn_room.xml"; }

    // ---- Offered to the room's parts and to other screens ----
    void EnableAutoReady(bool on) override;
    int32_t CountPlayers() const;
    void GetMemberCharIds(int32_t ids[kSeats]) const;
    // The chat's view: the character ids of the seated players (others untouched).
    void FillPlayerIds(uint32_t ids[kSeats]) override;
    void WhisperTo(const std::u16string& name);
    void GetInviteInfo(uint8_t record[kInviteRecordSize]) override;
    bool ArePeersReachable() const;
    // Whether every other human player's latency has been sampled after its grace.
    bool ArePeersMeasured() const;
    // The client's connection test of the match being started has answered: every peer was
    // probed, or there is no peer-to-peer link to test. Cleared at each game init.
    void SetPeersReady() { m_bPeersReady = true; }
    bool ArePeersReady() const { return m_bPeersReady; }

    // ---- Server events (StageRoomEvents.cpp) ----
    void OnPlayerJoined(int32_t slot);
    void OnSeatChanged(int32_t seat);
    void OnPlayerUpdated(int32_t slot);
    void OnCaptainChanged(int32_t slot);
    void OnRoomInfo(const KOGRoomInfo& info);
    void OnRoomNameChanged(int32_t roomNumber, const std::u16string& name);
    void OnRoomPasswordChanged(int32_t roomNumber, uint8_t passworded);
    void OnRoomDataChanged(int32_t roomNumber, uint32_t length, const uint8_t* data);
    void OnUserLimitChanged(int32_t roomNumber, int32_t userLimit);
    void ProcessKickOut(int32_t roomNumber);
    void OnMSG_Room_KickOut(int32_t roomNumber);
    int32_t OnGameInit(int32_t value);
    void UpdatePeerLatency();
    void OnPlayerLeftSlot(int32_t slot);

    // ---- Computer players (StageRoomSeats.cpp) ----
    void OnAIJoin(const uint8_t* record);
    void OnAIUpdate(const uint8_t* record);
    void OnAILeft(uint32_t aiId);
    void OnAIInfo(uint32_t count, uint32_t roomMode, const uint8_t* records);
    void OnAIOperError(uint32_t operation, uint32_t code);

    // ---- Information panel, map and goalkeepers (StageRoomInfo.cpp) ----
    void BuildMapPreview(bool releaseOnly);
    void BuildKeeperModels(bool releaseOnly);
    // One goalkeeper's own body mesh and clothes, shoe and trousers shaders at a texture frame.
    void ApplyKeeperSkin(CGUICharacter* model, const OrvoString& name, int32_t frame);

    // ---- Picking and the player panel (StageRoomPicking.cpp) ----
    void OnUseCardOK(uint32_t objectId);
    void OnUseCardOnPlayerOK(uint32_t objectId);
    void OnUseCardOnPlayerError();
    // The player information panel of an occupied seat, as a left pick on its player opens it.
    void OpenPlayerPanel(int32_t seat);

    // ---- State (read by the room's parts and by tests) ----
    const CRoomSeat& GetSeat(int seat) const { return m_Seats[seat]; }
    const CRoomInfo& GetRoomInfo() const { return m_RoomInfo; }
    const CRoomInfo& GetEditRoomInfo() const { return m_EditRoomInfo; }
    int32_t GetState() const { return m_nEnterArg; }
    bool IsAutoReady() const { return m_bAutoReady; }
    int32_t GetAutoReadyCountdown() const { return m_nAutoReadyCountdown; }
    int32_t GetRole() const { return m_nRole; }
    int32_t GetPanelUserId() const { return m_nPanelUserId; }
    bool IsInfoPanelOpen() const { return m_nInfoPanelOpen != 0; }
    bool IsKickPending() const { return m_nKickPending != 0; }
    bool IsInMatch() const { return m_bInMatch; }
    int32_t GetMapChangeState() const { return m_nMapChangeState; }
    int32_t GetPlayerNumLock() const { return m_nPlayerNumLock; }
    const std::vector<int32_t>& GetPendingAIIds() const { return m_PendingAIIds; }
    const std::map<int32_t, CPeerLatency>& GetPeerLatency() const { return m_PeerLatency; }
    CGUICharacter* GetKeeperModel(int i) const { return m_pKeeperModels[i].get(); }
    const CGUIAnimList& GetSeatAnimations() const { return m_SeatAnims; }
    const CGUIAnimList& GetKeeperAnimations() const { return m_KeeperAnims; }
    CGUICharacter* GetMapPreviewModel(int i) const { return m_pMapPreview[i].get(); }
    int32_t GetCoopHintShowFrames() const { return m_nCoopHintShowFrames; }
    int32_t GetCoopHintWaitFrames() const { return m_nCoopHintWaitFrames; }

private:
    friend class CRoomInfoPanel;
    friend class CRoomPickingPanel;
    friend class CRoomRolesPanel;
    friend class CRoomSeatBuilder;
    friend class CRoomSeatsPanel;

    // ---- Handlers (the table of StageRoom.cpp) ----
    bool OnExit(const ORVOGUI::CEventArgs& args);
    bool OnReady(const ORVOGUI::CEventArgs& args);
    bool OnStart(const ORVOGUI::CEventArgs& args);
    bool OnKickOut(const ORVOGUI::CEventArgs& args);
    bool OnPasswordBox(const ORVOGUI::CEventArgs& args);
    bool OnAddFriend(const ORVOGUI::CEventArgs& args);
    bool OnInvite(const ORVOGUI::CEventArgs& args);

    // ---- Helpers ----
    bool IsOwnSeatValid() const;
    bool IsOwnCaptain() const;
    // The room's player list has come, the own player in it.
    static bool OwnPlayerListed();
    void ApplyButtonRule(int32_t readyCount);
    void TellStartReason(int32_t readyCount);
    void StepGroundChange();
    void StepAutoReady();
    void StepTitle();
    void StepExitButton();
    void StepPasswordMirror();
    void SendRoomChat(const std::u16string& text);
    void BuildSeatFromSlot(const KOGRoomSlot& slot, CRoomSeat& seat) const;
    void FillSeatIcons(CRoomSeat& seat) const;
    void ReplaceSeat(int32_t seat, CRoomSeat record, bool keepTag, bool keepJoinDelay);
    void DeleteTag(CRoomSeat& seat);
    // The seats' tags and characters and the goalkeepers.
    void DeleteSeatModels();
    void HideSeatCharacter(CRoomSeat& seat);
    void ClearRoomInfo(CRoomInfo& info);
    void RecountPlayers();
    bool IsCoopMode() const;

    CRoomSeat m_Seats[kSeats];
    std::u16string m_strRoleIniPath;
    std::unique_ptr<CGUICharacter> m_pMapPreview[5];
    int32_t m_nMapChangeState = 0;
    CGUIAnimList m_SeatAnims;
    CRoomInfo m_RoomInfo;
    CRoomInfo m_EditRoomInfo;
    int32_t m_nPanelUserId = -1;
    int32_t m_nInfoPanelOpen = 0;
    std::unique_ptr<CGUICharacter> m_pKeeperModels[2];
    CGUIAnimList m_KeeperAnims;
    OrvoMat4 m_CameraMatrix;
    int32_t m_nKickPending = 0;
    // The leave the server has yet to confirm.
    CRequestWait m_ExitRequest;
    // The room's players, which the join promises, until the own player is among them.
    CWaitWatch m_PlayersWait;
    int32_t m_nKickRoomNumber = 0;
    bool m_bAutoReady = false;
    int32_t m_nAutoReadyCountdown = kAutoReadyFrames;
    int32_t m_nPlayerNumLock = -1;
    bool m_bPeerCheckFailed = false;
    bool m_bPeersReady = false;
    std::map<int32_t, CPeerLatency> m_PeerLatency;
    bool m_bAutoReadySaved = false;
    bool m_bAutoReadyBefore = false;
    bool m_bInMatch = false;
    bool m_bRoleTipShown = false;
    int32_t m_nRole = 1;
    int32_t m_nRoleTipRole = 0;
    int32_t m_nCardItemId = 0;
    int32_t m_nCardBagPos = -1;
    int32_t m_nCardTargetCharId = 0;
    int32_t m_nCardTargetSlot = -1;
    bool m_bPasswordBoxShown = false;
    int32_t m_nCoopHintShowFrames = 0;
    int32_t m_nCoopHintWaitFrames = 0;
    std::vector<int32_t> m_PendingAIIds;
    std::string m_strStartReason;  // the reason last told for a grey Start
    int32_t m_nExitLock = 0;
    // The player a kick was asked for; the room says it when the server lets the player go.
    int32_t m_nKickTargetUserId = -1;
    // The panels, each working on this state (StageRoomPanels.h).
    std::unique_ptr<CRoomSeatsPanel> m_pSeatsPanel;
    std::unique_ptr<CRoomInfoPanel> m_pInfoPanel;
    std::unique_ptr<CRoomPickingPanel> m_pPickingPanel;
    std::unique_ptr<CRoomRolesPanel> m_pRolesPanel;
};
