#pragma once

// The GUI as the rest of the game reaches it: the screens the network client's handlers call
// (room, social and item families), and the shell's view of the GUI (the logo state's creation,
// load and scheduling, the shut-down). The game program installs both at start-up.
//
// Each screen family answers the calls of its own screens (gui/<family>/*ClientScreens.h), so
// an edit of a screen rebuilds its family, not this registry. The registry's own typed calls go
// to the GUI state, the chat panel and the chat limits. Calls named by the operation table go to
// the login wait dialog, the screen overlay, the mission screen or the match mode; no other
// screen takes them.

#include "gui/items/ItemsClientScreens.h"
#include "gui/lobby/LobbyClientScreens.h"
#include "gui/menu/MenuClientScreens.h"
#include "gui/progress/ProgressClientScreens.h"
#include "gui/social/SocialClientScreens.h"
#include "system/ClientScreens.h"
#include "system/GameScreens.h"
#include "system/GuiShell.h"

class CGameClient;

// The families' parts, with what stands beside the screens (the GUI state, the chat panel and
// limits, the overlay, the match mode); an item answer goes to the family whose screen it is for.
class CGuiScreens : public CMenuClientScreens,
                    public CLobbyClientScreens,
                    public CItemsClientScreens,
                    public CSocialClientScreens,
                    public CProgressClientScreens {
public:
    // ---- Shared ----
    // The families reach the screens through the GUI state of the context, while there is one:
    // the screens are installed for the program's life, the state comes and goes.
    CGuiStateView* StateView() const override;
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

    // ---- Social family ----
    bool HasGuiState() override;
    bool IsBackpackActive() override;
    bool CheckQuestMatchTiming() override;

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
    uint32_t GetClubEmblem(int32_t club) const override;
};

// The GUI's screens and shell, installed once for the life of the program; a client made
// later is given the screens again with Gui_InstallScreens.
void Gui_Install();
void Gui_InstallScreens(CGameClient* client);
CGuiScreens& Gui_Screens();
