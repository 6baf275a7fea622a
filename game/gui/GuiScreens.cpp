#include "gui/GuiScreens.h"

#include "data/GameSettings.h"
#include "data/GameTextFormat.h"
#include "gui/ChatPanel.h"
#include "gui/GUIState.h"
#include "gui/GlobalGUI.h"
#include "gui/GuiAccount.h"
#include "gui/GuiMatch.h"
#include "gui/GuiText.h"
#include "gui/StageQuest.h"
#include "gui/Stages.h"
#include "kernel/scheduler.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/LoginClientLink.h"
#include "system/ScreenOverlay.h"

namespace {

constexpr int kMessageFontPosition = 6;  // the size-16 font of every message box

const char* MessageFont() {
    return SETTINGS != nullptr ? SETTINGS->GetFontName(kMessageFontPosition) : "";
}

CChatPanel* Chat() {
    return GlobalGUI() != nullptr ? GlobalGUI()->GetChatPanel() : nullptr;
}

// The stage a screen of the client's handlers is; -1 for those that are no stage.
int32_t StageOf(EClientScreen screen) {
    switch (screen) {
        case SCREEN_LOGON:
            return STAGE_LOGON;
        case SCREEN_LOBBY:
            return STAGE_LOBBY;
        case SCREEN_ROOMLIST:
            return STAGE_ROOMLIST;
        case SCREEN_ROOM:
            return STAGE_ROOM;
        case SCREEN_CHARACTER:
            return STAGE_CHARACTER;
        case SCREEN_PLAYER_LIST:
            return STAGE_PLAYER_LIST;
        case SCREEN_FRIEND_LIST:
            return STAGE_FRIEND_LIST;
        case SCREEN_CLUB:
            return STAGE_CLUB;
        case SCREEN_MAILBOX:
            return STAGE_MAILBOX;
        case SCREEN_BACKPACK:
            return STAGE_BACKPACK;
        case SCREEN_QUEST:
            return STAGE_QUEST;
        default:
            return -1;
    }
}

int32_t StageOf(EItemScreen screen) {
    static const int32_t kStages[ITEMSCREEN_COUNT] = {STAGE_CLOTH,
                                                      STAGE_EMBLEM,
                                                      STAGE_COMMON_SHOP,
                                                      STAGE_LOTTERY,
                                                      STAGE_ACTION_COACH,
                                                      STAGE_ITEM_STORE,
                                                      STAGE_BACKPACK,
                                                      STAGE_SKILL,
                                                      STAGE_TC,
                                                      STAGE_ROOM_CLOTH,
                                                      STAGE_ROOM_SKILL,
                                                      STAGE_ROOM_ITEM,
                                                      STAGE_MAILBOX,
                                                      STAGE_ROOM,
                                                      STAGE_CHARACTER,
                                                      STAGE_MENU,
                                                      -1,
                                                      -1};
    return screen >= 0 && screen < ITEMSCREEN_COUNT ? kStages[screen] : -1;
}

CGuiScreens g_Screens;
CGuiShellObjects g_Shell;

}  // namespace

// ---- Shared ----

bool CGuiScreens::IsGuiLoaded() {
    return GUIState() != nullptr && GUIState()->IsLoaded();
}

void CGuiScreens::Call(const CScreenCall& call) {
    if (call.screen == SCREEN_LOGIN_DIALOG) {
        LoginDialog_TakeScreenCall(call);
        return;
    }
    if (call.screen == SCREEN_OVERLAY) {
        if (ScreenOverlay() != nullptr) ScreenOverlay()->OnScreenCall(call);
        return;
    }
    const int32_t stage = StageOf(call.screen);
    CEmptyStage* screen =
        GUIState() != nullptr && stage >= 0 ? GUIState()->GetStageAs<CEmptyStage>(EStageId(stage)) : nullptr;
    if (screen != nullptr) screen->OnScreenCall(call);
}

// ---- Room family ----

bool CGuiScreens::HasChatPanel() {
    return Chat() != nullptr;
}

bool CGuiScreens::HasOverlay() {
    return ScreenOverlay() != nullptr;
}

uint32_t CGuiScreens::GetOwnClubRankFlags() {
    return gui::OwnClubRankFlags();
}

int32_t CGuiScreens::GetNoticeCount() {
    return ScreenOverlay() != nullptr ? ScreenOverlay()->m_pTimer->m_nNoticeCount : 0;
}

void CGuiScreens::SetNoticeCount(int32_t count) {
    if (ScreenOverlay() != nullptr) ScreenOverlay()->m_pTimer->m_nNoticeCount = count;
}

int32_t CGuiScreens::GetNoticeIndex() {
    return ScreenOverlay() != nullptr ? ScreenOverlay()->m_pTimer->m_nNoticeIndex : 0;
}

void CGuiScreens::SetNoticeIndex(int32_t index) {
    if (ScreenOverlay() != nullptr) ScreenOverlay()->m_pTimer->m_nNoticeIndex = index;
}

void CGuiScreens::ShowMessageLocked(uint32_t textId) {
    if (GUIState() != nullptr) GUIState()->ShowMessageLocked(GuiText(int32_t(textId)), MessageFont());
}

void CGuiScreens::ShowMessageLocked(uint32_t textId, int64_t number) {
    const std::string text = GameText_FillNumber(platform::Utf16ToUtf8(GuiText(int32_t(textId))), number);
    if (GUIState() != nullptr) GUIState()->ShowMessageLocked(platform::Utf8ToUtf16(text), MessageFont());
}

void CGuiScreens::ShowMessageA(const char* text) {
    if (GUIState() != nullptr) GUIState()->ShowMessageA(text, MessageFont());
}

void CGuiScreens::OnRoomInvite(uint32_t charId, uint32_t, const char16_t* name, uint32_t lobbyWord, uint32_t,
                               const void* record, uint32_t) {
    if (GUIState() != nullptr)
        GUIState()->OnRoomInvite(charId, name != nullptr ? name : u"", lobbyWord,
                                 static_cast<const uint8_t*>(record));
}

void CGuiScreens::AddMessage(int32_t sender, const char16_t* name, const char16_t* text, uint32_t length,
                             int32_t type, uint32_t scope) {
    if (CChatPanel* chat = Chat())
        chat->AddMessage(sender, name != nullptr ? name : u"", text != nullptr ? text : u"", length, type,
                         scope);
}

void CGuiScreens::NotifyWhisperTargetOffline() {
    if (CChatPanel* chat = Chat()) chat->NotifyWhisperTargetOffline();
}

void CGuiScreens::SetChatBlock(uint32_t counter, int32_t frames) {
    if (GlobalGUI() != nullptr && counter < uint32_t(CChatLimits::kBlocks))
        GlobalGUI()->GetChatLimits().blocks[counter] = frames;
}

void CGuiScreens::OnChannelListReady() {
    if (CStageLogon* logon =
            GUIState() != nullptr ? GUIState()->GetStageAs<CStageLogon>(STAGE_LOGON) : nullptr)
        logon->OnChannelListReady();
}

// ---- Social family ----

bool CGuiScreens::HasGuiState() {
    return GUIState() != nullptr;
}

void CGuiScreens::OnQuestRecord(uint32_t charId, int32_t coins, int16_t freeQuests, int16_t doubleRewards,
                                uint32_t count, const uint8_t* records) {
    CStageQuest* quest = GUIState() != nullptr ? GUIState()->GetStageAs<CStageQuest>(STAGE_QUEST) : nullptr;
    if (quest != nullptr) quest->OnQuestRecord(charId, coins, freeQuests, doubleRewards, count, records);
}

bool CGuiScreens::IsBackpackActive() {
    return GUIState() != nullptr && GUIState()->IsStageActive(STAGE_BACKPACK);
}

// ---- The character screen ----

namespace {

CStageCharacter* CharacterScreen() {
    return GUIState() != nullptr ? GUIState()->GetStageAs<CStageCharacter>(STAGE_CHARACTER) : nullptr;
}

}  // namespace

void CGuiScreens::OnCharacterList(const uint8_t* header, uint32_t ok) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnCharacterList(header, ok != 0);
}

void CGuiScreens::OnCharacterData(uint32_t charId, const uint8_t* record, uint32_t ok) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnCharacterData(charId, record, ok != 0);
}

void CGuiScreens::OnGameAddCharItemObjectEnd(uint32_t charId) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnGameAddCharItemObjectEnd(charId);
}

void CGuiScreens::OnSelectCharacterOK(uint32_t charId) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnSelectCharacterOK(charId);
}

void CGuiScreens::OnSelectCharacterError(int32_t code) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnSelectCharacterError(code);
}

void CGuiScreens::OnCreateCharacterOK(uint32_t charId) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnCreateCharacterOK(charId);
}

void CGuiScreens::OnCreateCharacterError(int32_t code) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnCreateCharacterError(code);
}

void CGuiScreens::OnCheckNameResult(uint32_t result) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnCheckNameResult(int32_t(result));
}

void CGuiScreens::OnDeleteCharacterOK(uint32_t charId) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnDeleteCharacterOK(charId);
}

void CGuiScreens::OnDeleteCharacterError(int32_t code) {
    if (CStageCharacter* screen = CharacterScreen()) screen->OnDeleteCharacterError(code);
}

// ---- Item family ----

bool CGuiScreens::IsScreenActive(EItemScreen screen) {
    const int32_t stage = StageOf(screen);
    return GUIState() != nullptr && stage >= 0 && GUIState()->IsStageActive(stage);
}

bool CGuiScreens::IsMatchModeActive() {
    return GuiMatch().IsMatchRunning();
}

int32_t CGuiScreens::GetShopKind() {
    return GUIState() != nullptr ? GUIState()->m_nShopKind : 0;
}

int32_t CGuiScreens::GetMainStage() {
    return GUIState() != nullptr ? GUIState()->m_nCurrentMainStage : 0;
}

void CGuiScreens::ClearWait(uint32_t bits) {
    if (GUIState() != nullptr) GUIState()->m_nOverlayMask &= ~bits;
}

void CGuiScreens::Notify(EItemScreen screen, const CItemScreenEvent& event) {
    const int32_t stage = StageOf(screen);
    CEmptyStage* target =
        GUIState() != nullptr && stage >= 0 ? GUIState()->GetStageAs<CEmptyStage>(EStageId(stage)) : nullptr;
    if (target != nullptr) target->OnItemEvent(event);
}

void CGuiScreens::ShowMessage(uint32_t textId) {
    if (GUIState() != nullptr) GUIState()->ShowMessage(GuiText(int32_t(textId)), MessageFont());
}

void CGuiScreens::ShowItemAttributeBox(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (GUIState() != nullptr) GUIState()->AddAttributeBoxEntry(a, b, c, d);
}

void CGuiScreens::AddSystemChatLine(const char16_t* text) {
    if (CChatPanel* chat = Chat())
        chat->AddMessage(0, u"", text != nullptr ? text : u"", 0, CChatPanel::TYPE_NOTICE, 0);
}

// ---- The shell's view ----

void CGuiShellObjects::CreateObjects() {
    new CGlobalGUI;
    new CGUIState;
}

void CGuiShellObjects::LoadGlobalLayer() {
    if (GlobalGUI() != nullptr) GlobalGUI()->Load();
}

int CGuiShellObjects::LoadStep() {
    return GUIState() != nullptr ? GUIState()->LoadStep() : -1;
}

ORVO_CState* CGuiShellObjects::GetState() {
    return GUIState();
}

OrvoString CGuiShellObjects::GetZoneName() {
    return OrvoString("Zone_UI_1");
}

void CGuiShellObjects::DestroyObjects() {
    if (CGUIState* state = GUIState()) {
        if (state->GetStatus() != E_TASK_INVALID) state->Terminate(true);
        delete state;
    }
    delete GlobalGUI();
}

// ---- Installation ----

CGuiScreens& Gui_Screens() {
    return g_Screens;
}

void Gui_InstallScreens(CGameClient* client) {
    if (client == nullptr) return;
    client->SetRoomScreens(&g_Screens);
    client->SetSocialScreens(&g_Screens);
    client->SetItemScreens(&g_Screens);
}

void Gui_Install() {
    SetGuiShell(&g_Shell);
}
