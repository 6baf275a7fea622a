#include "gui/GuiScreens.h"

#include "data/GameSettings.h"
#include "data/GameTextFormat.h"
#include "gui/GUIState.h"
#include "gui/StageTable.h"
#include "gui/items/StageActionCoach.h"
#include "gui/items/StageBackpack.h"
#include "gui/items/StageCloth.h"
#include "gui/items/StageCommonShop.h"
#include "gui/items/StageEmblem.h"
#include "gui/items/StageItemStore.h"
#include "gui/items/StageLottery.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomPickers.h"
#include "gui/lobby/StageRoomlist.h"
#include "gui/menu/StageCharacter.h"
#include "gui/menu/StageLogon.h"
#include "gui/progress/StageQuest.h"
#include "gui/progress/StageSkill.h"
#include "gui/progress/StageTC.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiMatch.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageMailbox.h"
#include "gui/social/StagePlayerList.h"
#include "kernel/scheduler.h"
#include "match/MatchMode.h"
#include "match/MissionScreen.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/LoginClientLink.h"
#include "system/ScreenOverlay.h"

namespace {

using gui::MessageFont;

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

// The screen of a slot as its class; null without a GUI state or for another kind.
template <class T>
T* Screen(EStageId id) {
    return GUIState() != nullptr ? GUIState()->GetStageAs<T>(id) : nullptr;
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
    if (MissionScreen_TakeScreenCall(call)) return;
    CMatchMode::TakeScreenCall(call);
}

// ---- Room family ----

bool CGuiScreens::HasChatPanel() {
    return GlobalChat() != nullptr;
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
    if (CChatPanel* chat = GlobalChat())
        chat->AddMessage(sender, name != nullptr ? name : u"", text != nullptr ? text : u"", length, type,
                         scope);
}

void CGuiScreens::NotifyWhisperTargetOffline() {
    if (CChatPanel* chat = GlobalChat()) chat->NotifyWhisperTargetOffline();
}

void CGuiScreens::SetChatBlock(uint32_t counter, int32_t frames) {
    if (GlobalGUI() != nullptr && counter < uint32_t(CChatLimits::kBlocks))
        GlobalGUI()->GetChatLimits().blocks[counter] = frames;
}

void CGuiScreens::OnChannelListReady() {
    if (CStageLogon* logon = Screen<CStageLogon>(STAGE_LOGON)) logon->OnChannelListReady();
}

// ---- The lobby, the room list and the room ----

namespace {

CStageLobby* Lobby() {
    return Screen<CStageLobby>(STAGE_LOBBY);
}

CStageRoomlist* Roomlist() {
    return Screen<CStageRoomlist>(STAGE_ROOMLIST);
}

CStageRoom* Room() {
    return Screen<CStageRoom>(STAGE_ROOM);
}

std::u16string TextOf(const char16_t* text) {
    return text != nullptr ? std::u16string(text) : std::u16string();
}

}  // namespace

void CGuiScreens::OnChannelInfo(KOGGameChannelInfo* info) {
    if (CStageLobby* lobby = Lobby()) lobby->OnChannelInfo(info);
}

void CGuiScreens::OnEnterLobbyOK() {
    if (CStageLobby* lobby = Lobby()) lobby->OnEnterLobbyOK();
}

void CGuiScreens::OnEnterLobbyFailed(uint32_t reason) {
    if (CStageLobby* lobby = Lobby()) lobby->OnEnterLobbyFailed(reason);
}

void CGuiScreens::OnExitLobbyOK() {
    if (CStageLobby* lobby = Lobby()) lobby->OnExitLobbyOK();
}

void CGuiScreens::OnStarRateUpdate(uint32_t id, float rate) {
    if (CStageLobby* lobby = Lobby()) lobby->OnStarRateUpdate(id, rate);
}

void CGuiScreens::OnEventRoomData(uint32_t id, const uint8_t* data) {
    if (CStageLobby* lobby = Lobby()) lobby->OnEventRoomData(id, data);
}

void CGuiScreens::OnEventLobbyInfo(uint32_t id, const char16_t* text) {
    if (CStageLobby* lobby = Lobby()) lobby->OnEventLobbyInfo(id, TextOf(text));
}

void CGuiScreens::OnEventRule(uint32_t id, const char16_t* text) {
    if (CStageLobby* lobby = Lobby()) lobby->OnEventRule(id, TextOf(text));
}

void CGuiScreens::OnJoinRule(uint32_t id, const char16_t* text) {
    if (CStageLobby* lobby = Lobby()) lobby->OnJoinRule(id, TextOf(text));
}

void CGuiScreens::OnRoomPage(KOGLobbyWaitRoomPageInfo* page) {
    if (CStageRoomlist* list = Roomlist()) list->OnRoomPage(page);
}

void CGuiScreens::OnMSG_Room_JoinFailed(uint32_t value, uint32_t code) {
    if (CStageRoomlist* list = Roomlist()) list->OnMSG_Room_JoinFailed(value, code);
}

void CGuiScreens::OnGameRoomSelfJoinOK(uint32_t room) {
    if (CStageRoomlist* list = Roomlist()) list->OnGameRoomSelfJoinOK(room);
}

void CGuiScreens::OnMissionResult(uint32_t count, const uint8_t* records) {
    if (CStageRoomlist* list = Roomlist()) list->OnMissionResult(count, records);
}

void CGuiScreens::OnPlayerJoined(uint32_t slot) {
    if (CStageRoom* room = Room()) room->OnPlayerJoined(int32_t(slot));
}

void CGuiScreens::OnSeatChanged(uint32_t seat) {
    if (CStageRoom* room = Room()) room->OnSeatChanged(int32_t(seat));
}

void CGuiScreens::OnPlayerLeftSlot(uint32_t slot) {
    if (CStageRoom* room = Room()) room->OnPlayerLeftSlot(int32_t(slot));
}

void CGuiScreens::OnPlayerUpdated(uint32_t slot) {
    if (CStageRoom* room = Room()) room->OnPlayerUpdated(int32_t(slot));
}

void CGuiScreens::OnCaptainChanged(uint32_t slot) {
    if (CStageRoom* room = Room()) room->OnCaptainChanged(int32_t(slot));
}

void CGuiScreens::OnRoomInfo(const KOGRoomInfo* info) {
    if (CStageRoom* room = Room(); room != nullptr && info != nullptr) room->OnRoomInfo(*info);
}

void CGuiScreens::OnRoomNameChanged(uint32_t number, const char16_t* name) {
    if (CStageRoom* room = Room()) room->OnRoomNameChanged(int32_t(number), TextOf(name));
}

void CGuiScreens::OnRoomPasswordChanged(uint32_t number, uint32_t flag) {
    if (CStageRoom* room = Room()) room->OnRoomPasswordChanged(int32_t(number), uint8_t(flag));
}

void CGuiScreens::OnRoomDataChanged(uint32_t number, uint32_t length, const uint8_t* data) {
    if (CStageRoom* room = Room()) room->OnRoomDataChanged(int32_t(number), length, data);
}

void CGuiScreens::OnUserLimitChanged(uint32_t number, uint32_t limit) {
    if (CStageRoom* room = Room()) room->OnUserLimitChanged(int32_t(number), int32_t(limit));
}

void CGuiScreens::ProcessKickOut(uint32_t number) {
    if (CStageRoom* room = Room()) room->ProcessKickOut(int32_t(number));
}

void CGuiScreens::OnMSG_Room_KickOut(uint32_t number) {
    if (CStageRoom* room = Room()) room->OnMSG_Room_KickOut(int32_t(number));
}

void CGuiScreens::OnPeersReady() {
    if (CStageRoom* room = Room()) room->SetPeersReady();
}

void CGuiScreens::OnAIJoin(const uint8_t* record) {
    if (CStageRoom* room = Room()) room->OnAIJoin(record);
}

void CGuiScreens::OnAIUpdate(const uint8_t* record) {
    if (CStageRoom* room = Room()) room->OnAIUpdate(record);
}

void CGuiScreens::OnAILeft(uint32_t aiId) {
    if (CStageRoom* room = Room()) room->OnAILeft(aiId);
}

void CGuiScreens::OnAIInfo(uint32_t count, uint32_t roomMode, const uint8_t* records) {
    if (CStageRoom* room = Room()) room->OnAIInfo(count, roomMode, records);
}

void CGuiScreens::OnAIOperError(uint32_t operation, uint32_t code) {
    if (CStageRoom* room = Room()) room->OnAIOperError(operation, code);
}

void CGuiScreens::RoomGameInit(uint32_t value) {
    if (CStageRoom* room = Room()) room->OnGameInit(int32_t(value));
}

// ---- Social family ----

bool CGuiScreens::HasGuiState() {
    return GUIState() != nullptr;
}

void CGuiScreens::OnQuestRecord(uint32_t charId, int32_t coins, int16_t freeQuests, int16_t doubleRewards,
                                uint32_t count, const uint8_t* records) {
    CStageQuest* quest = Screen<CStageQuest>(STAGE_QUEST);
    if (quest != nullptr) quest->OnQuestRecord(charId, coins, freeQuests, doubleRewards, count, records);
}

bool CGuiScreens::IsBackpackActive() {
    return GUIState() != nullptr && GUIState()->IsStageActive(STAGE_BACKPACK);
}

bool CGuiScreens::IsMailboxWaitingForName() {
    const CStageMailbox* mailbox = Screen<CStageMailbox>(STAGE_MAILBOX);
    return mailbox != nullptr && mailbox->IsWaitingForId();
}

int32_t CGuiScreens::GetMailNotifierCounter() {
    const CStageMailbox* mailbox = Screen<CStageMailbox>(STAGE_MAILBOX);
    return mailbox != nullptr ? mailbox->GetNotifierCountdown() : 0;
}

uint32_t CGuiScreens::GetQuestId() {
    // The quest match plays the quest the quest screen held selected when it started it.
    const CStageQuest* quest = Screen<CStageQuest>(STAGE_QUEST);
    return quest != nullptr && quest->GetSelectedQuest() > 0 ? uint32_t(quest->GetSelectedQuest()) : 0;
}

bool CGuiScreens::CheckQuestMatchTiming() {
    const CMatchMode* quest = CMatchMode::ForType(MODE_QUEST);
    return quest == nullptr || quest->CheckMatchTiming();
}

void CGuiScreens::StartMailNotifier() {
    if (CStageMailbox* mailbox = Screen<CStageMailbox>(STAGE_MAILBOX)) mailbox->StartNotifier();
}

CPlayerListCalls* CGuiScreens::PlayerList() {
    return Screen<CStagePlayerList>(STAGE_PLAYER_LIST);
}

CFriendListCalls* CGuiScreens::FriendList() {
    return Screen<CStageFriendList>(STAGE_FRIEND_LIST);
}

CClubCalls* CGuiScreens::Club() {
    return Screen<CStageClub>(STAGE_CLUB);
}

CMailboxCalls* CGuiScreens::Mailbox() {
    return Screen<CStageMailbox>(STAGE_MAILBOX);
}

// ---- The character screen ----

namespace {

CStageCharacter* CharacterScreen() {
    return Screen<CStageCharacter>(STAGE_CHARACTER);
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

void CGuiScreens::OnCharIdByName(const char16_t* name, uint32_t charId, uint32_t result) {
    if (auto* backpack = Screen<CStageBackpack>(STAGE_BACKPACK))
        backpack->OnCharIdByName(name != nullptr ? name : u"", charId, result);
}

// ---- Item family ----

void CGuiScreens::Notify(EItemScreen screen, const CItemScreenEvent& event) {
    // The running match's special-action bar hears of its answers while the screens are away.
    if (screen == ITEMSCREEN_ACTION_BAR) {
        if (CMatchMode* mode = CMatchMode::Current())
            if (CMatchPanel* bar = mode->Panels().m_Panels[PANEL_MAIN].m_pPanel)
                bar->OnItemEvent(event.type, event.fields);
        return;
    }
    CGUIState* state = GUIState();
    if (state == nullptr) return;
    switch (screen) {
        case ITEMSCREEN_BACKPACK:
            if (auto* backpack = state->GetStageAs<CStageBackpack>(STAGE_BACKPACK))
                backpack->OnItemEvent(event);
            return;
        case ITEMSCREEN_ACTION_COACH:
            if (auto* coach = state->GetStageAs<CStageActionCoach>(STAGE_ACTION_COACH)) {
                if (event.type == ITEMEVENT_SHOP_INFO && event.shop != nullptr)
                    coach->SetShopInfo(*event.shop);
                else
                    coach->OnItemEvent(event);
            }
            return;
        case ITEMSCREEN_ITEM_STORE:
            if (auto* store = state->GetStageAs<CStageItemStore>(STAGE_ITEM_STORE)) {
                if (event.type == ITEMEVENT_SHOP_INFO && event.shop != nullptr)
                    store->OnShopInfo(*event.shop);
                else
                    store->OnItemEvent(event);
            }
            return;
        case ITEMSCREEN_CLOTH:
            if (auto* wardrobe = state->GetStageAs<CStageCloth>(STAGE_CLOTH)) wardrobe->OnItemEvent(event);
            return;
        case ITEMSCREEN_EMBLEM:
            if (auto* emblem = state->GetStageAs<CStageEmblem>(STAGE_EMBLEM)) emblem->OnItemEvent(event);
            return;
        case ITEMSCREEN_LOTTERY:
            if (auto* draw = state->GetStageAs<CStageLottery>(STAGE_LOTTERY)) draw->OnItemEvent(event);
            return;
        case ITEMSCREEN_COMMON_SHOP:
            if (auto* shop = state->GetStageAs<CStageCommonShop>(STAGE_COMMON_SHOP)) {
                if (event.type == ITEMEVENT_SHOP_INFO && event.shop != nullptr)
                    shop->SetShopInfo(*event.shop);
                else
                    shop->OnItemEvent(event);
            }
            return;
        case ITEMSCREEN_ROOM_CLOTH:
        case ITEMSCREEN_ROOM_SKILL:
        case ITEMSCREEN_ROOM_ITEM:
            if (auto* picker = Screen<CStageRoomPicker>(EStageId(StageOf(screen))))
                picker->OnItemEvent(event);
            return;
        case ITEMSCREEN_ROOM: {
            CStageRoom* room = Room();
            if (room == nullptr) return;
            const auto field = [&event](size_t n) { return n < event.fields.size() ? event.fields[n] : 0; };
            if (event.type == ITEMEVENT_USE_ITEM_OK) room->OnUseCardOK(uint32_t(field(1)));
            if (event.type == ITEMEVENT_USE_TO_CHAR_OK) room->OnUseCardOnPlayerOK(uint32_t(field(1)));
            if (event.type == ITEMEVENT_USE_TO_CHAR_ERROR) room->OnUseCardOnPlayerError();
            // A refused red card only ends the wait.
            if (event.type == ITEMEVENT_USE_ITEM_ERROR && GUIState() != nullptr) GUIState()->EndWait();
            return;
        }
        case ITEMSCREEN_MAILBOX:
            if (auto* mailbox = state->GetStageAs<CStageMailbox>(STAGE_MAILBOX)) mailbox->OnItemEvent(event);
            return;
        case ITEMSCREEN_SKILL:
            if (auto* skill = state->GetStageAs<CStageSkill>(STAGE_SKILL)) skill->OnItemEvent(event);
            return;
        case ITEMSCREEN_TRAINING:
            if (auto* training = state->GetStageAs<CStageTC>(STAGE_TC)) training->OnItemEvent(event);
            return;
        default:
            return;
    }
}

void CGuiScreens::RefreshMoney() {
    if (auto* shop = Screen<CStageCommonShop>(STAGE_COMMON_SHOP)) shop->RefreshMoney();
}

bool CGuiScreens::IsScreenActive(EItemScreen screen) {
    const int32_t stage = StageOf(screen);
    return GUIState() != nullptr && stage >= 0 && GUIState()->IsStageActive(stage);
}

bool CGuiScreens::IsMatchModeActive() {
    return GuiMatch().IsMatchRunning();
}

int32_t CGuiScreens::GetShopKind() {
    return GUIState() != nullptr ? GUIState()->ShopKind() : 0;
}

int32_t CGuiScreens::GetMainStage() {
    return GUIState() != nullptr ? GUIState()->CurrentMainStage() : 0;
}

void CGuiScreens::ClearWait(uint32_t bits) {
    if (GUIState() != nullptr) GUIState()->ClearOverlayBits(bits);
}

void CGuiScreens::ShowMessage(uint32_t textId) {
    GUIState_ShowMessageText(int32_t(textId));
}

void CGuiScreens::ShowItemAttributeBox(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (GUIState() != nullptr) GUIState()->AddAttributeBoxEntry(a, b, c, d);
}

void CGuiScreens::AddSystemChatLine(const char16_t* text) {
    if (CChatPanel* chat = GlobalChat())
        chat->AddMessage(0, u"", text != nullptr ? text : u"", 0, CChatPanel::TYPE_NOTICE, 0);
}

// ---- The shell's view ----

void CGuiShellObjects::CreateObjects() {
    OrvoGameContext().Make<CGlobalGUI>();
    OrvoGameContext().Make<CGUIState>();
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
    if (CGUIState* state = GUIState())
        if (state->GetStatus() != E_TASK_INVALID) state->Terminate(true);
    OrvoGameContext().Drop<CGUIState>();
    OrvoGameContext().Drop<CGlobalGUI>();
}

uint32_t CGuiShellObjects::GetClubEmblem(int32_t club) const {
    const CStageClub* screen = Screen<CStageClub>(STAGE_CLUB);
    return screen != nullptr ? screen->GetClubEmblem(club) : 0;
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
