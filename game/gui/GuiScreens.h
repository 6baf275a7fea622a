#pragma once

// The GUI as the rest of the game reaches it: the screens the network client's handlers call
// (room, social and item families), and the shell's view of the GUI (the logo state's creation,
// load and scheduling, the shut-down). The game program installs both at start-up.
//
// Typed calls go to the GUI state, the chat panel and the chat limits. Calls named by the
// operation table go to the login wait dialog, the screen overlay, the mission screen or the
// match mode; no other screen takes them.

#include "system/ClientScreens.h"
#include "system/GameScreens.h"
#include "system/GuiShell.h"

class CGameClient;

class CGuiScreens : public CRoomScreens, public CSocialScreens, public CItemScreens {
public:
    // ---- Shared ----
    bool IsGuiLoaded() override;
    void Call(const CScreenCall& call) override;

    // ---- Room family ----
    bool HasChatPanel() override;
    bool HasOverlay() override;
    uint32_t GetOwnClubRankFlags() override;
    int32_t GetNoticeCount() override;
    void SetNoticeCount(int32_t count) override;
    int32_t GetNoticeIndex() override;
    void SetNoticeIndex(int32_t index) override;
    void ShowMessageLocked(uint32_t textId) override;
    void ShowMessageLocked(uint32_t textId, int64_t number) override;
    void ShowMessageA(const char* text) override;
    void OnRoomInvite(uint32_t charId, uint32_t second, const char16_t* name, uint32_t lobbyWord,
                      uint32_t fourth, const void* record, uint32_t fifth) override;
    void AddMessage(int32_t sender, const char16_t* name, const char16_t* text, uint32_t length, int32_t type,
                    uint32_t scope) override;
    void NotifyWhisperTargetOffline() override;
    void SetChatBlock(uint32_t counter, int32_t frames) override;
    void OnChannelListReady() override;
    // The lobby, the room list and the room.
    void OnChannelInfo(KOGGameChannelInfo* info) override;
    void OnEnterLobbyOK() override;
    void OnEnterLobbyFailed(uint32_t reason) override;
    void OnExitLobbyOK() override;
    void OnStarRateUpdate(uint32_t lobby, float rate) override;
    void OnEventRoomData(uint32_t lobby, const uint8_t* data) override;
    void OnEventLobbyInfo(uint32_t lobby, const char16_t* text) override;
    void OnEventRule(uint32_t lobby, const char16_t* text) override;
    void OnJoinRule(uint32_t lobby, const char16_t* text) override;
    void OnRoomPage(KOGLobbyWaitRoomPageInfo* page) override;
    void OnMSG_Room_JoinFailed(uint32_t value, uint32_t code) override;
    void OnGameRoomSelfJoinOK(uint32_t room) override;
    void OnMissionResult(uint32_t count, const uint8_t* records) override;
    void OnPlayerJoined(uint32_t slot) override;
    void OnSeatChanged(uint32_t seat) override;
    void OnPlayerLeftSlot(uint32_t slot) override;
    void OnPlayerUpdated(uint32_t slot) override;
    void OnCaptainChanged(uint32_t slot) override;
    void OnRoomInfo(const KOGRoomInfo* info) override;
    void OnRoomNameChanged(uint32_t room, const char16_t* name) override;
    void OnRoomPasswordChanged(uint32_t room, uint32_t flag) override;
    void OnRoomDataChanged(uint32_t room, uint32_t length, const uint8_t* data) override;
    void OnUserLimitChanged(uint32_t room, uint32_t limit) override;
    void ProcessKickOut(uint32_t room) override;
    void OnMSG_Room_KickOut(uint32_t room) override;
    void OnPeersReady() override;
    void OnAIJoin(const uint8_t* record) override;
    void OnAIUpdate(const uint8_t* record) override;
    void OnAILeft(uint32_t aiId) override;
    void OnAIInfo(uint32_t count, uint32_t roomMode, const uint8_t* records) override;
    void OnAIOperError(uint32_t operation, uint32_t code) override;
    // The server's game start, while the GUI is loaded: the room hands over to the match.
    void RoomGameInit(uint32_t value);

    // ---- Social family ----
    bool HasGuiState() override;
    bool IsBackpackActive() override;
    bool IsMailboxWaitingForName() override;
    int32_t GetMailNotifierCounter() override;
    void StartMailNotifier() override;
    // The quest being played (0 without one): a paid fee of another is not this match's.
    uint32_t GetQuestId() override;
    bool CheckQuestMatchTiming() override;
    CPlayerListCalls* PlayerList() override;
    CFriendListCalls* FriendList() override;
    CClubCalls* Club() override;
    CMailboxCalls* Mailbox() override;
    void OnCharacterList(const uint8_t* header, uint32_t ok) override;
    void OnCharacterData(uint32_t charId, const uint8_t* record, uint32_t ok) override;
    void OnGameAddCharItemObjectEnd(uint32_t charId) override;
    void OnSelectCharacterOK(uint32_t charId) override;
    void OnSelectCharacterError(int32_t code) override;
    void OnCreateCharacterOK(uint32_t charId) override;
    void OnCreateCharacterError(int32_t code) override;
    void OnCheckNameResult(uint32_t result) override;
    void OnDeleteCharacterOK(uint32_t charId) override;
    void OnDeleteCharacterError(int32_t code) override;
    void OnCharIdByName(const char16_t* name, uint32_t charId, uint32_t result) override;
    void OnQuestRecord(uint32_t charId, int32_t coins, int16_t freeQuests, int16_t doubleRewards,
                       uint32_t count, const uint8_t* records) override;

    // ---- Item family ----
    bool IsScreenActive(EItemScreen screen) override;
    bool IsMatchModeActive() override;
    int32_t GetShopKind() override;
    int32_t GetMainStage() override;
    void ClearWait(uint32_t bits) override;
    void Notify(EItemScreen screen, const CItemScreenEvent& event) override;
    void RefreshMoney() override;
    void ShowMessage(uint32_t textId) override;
    void ShowItemAttributeBox(int32_t a, int32_t b, int32_t c, int32_t d) override;
    void AddSystemChatLine(const char16_t* text) override;
};

class CGuiShellObjects : public CGuiShell {
public:
    void CreateObjects() override;
    void LoadGlobalLayer() override;
    int LoadStep() override;
    ORVO_CState* GetState() override;
    OrvoString GetZoneName() override;
    void DestroyObjects() override;
    uint32_t GetClubEmblem(int32_t club) const override;
};

// The GUI's screens and shell, installed once for the life of the program; a client made
// later is given the screens again with Gui_InstallScreens.
void Gui_Install();
void Gui_InstallScreens(CGameClient* client);
CGuiScreens& Gui_Screens();
