#pragma once

// The GUI as the rest of the game reaches it: the screens the network client's handlers call
// (room, social and item families), and the shell's view of the GUI (the logo state's creation,
// load and scheduling, the shut-down). The game program installs both at start-up.
//
// Typed calls go to the GUI state, the chat panel and the chat limits. Calls named by the
// operation table go to the screen they name (the screens still to be built answer nothing),
// to the login wait dialog or to the screen overlay.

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

    // ---- Social family ----
    bool HasGuiState() override;
    bool IsBackpackActive() override;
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
    void OnQuestRecord(uint32_t charId, int32_t coins, int16_t freeQuests, int16_t doubleRewards,
                       uint32_t count, const uint8_t* records) override;

    // ---- Item family ----
    bool IsScreenActive(EItemScreen screen) override;
    bool IsMatchModeActive() override;
    int32_t GetShopKind() override;
    int32_t GetMainStage() override;
    void ClearWait(uint32_t bits) override;
    void Notify(EItemScreen screen, const CItemScreenEvent& event) override;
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
};

// The GUI's screens and shell, installed once for the life of the program; a client made
// later is given the screens again with Gui_InstallScreens.
void Gui_Install();
void Gui_InstallScreens(CGameClient* client);
CGuiScreens& Gui_Screens();
