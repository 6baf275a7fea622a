// The social receiver of the game's client: the handlers of the account's characters, player data,
// friends and the block list, mail, missions, quests and clubs. Nearly all pass their values to
// one screen (the tables; club calls only while the GUI state exists); the others are below.

#include "system/GameClientSocial.h"

#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "net/KOGCatalogue.h"
#include "system/GameClient.h"

void CClientSocialReceiver::TellSocial(EClientScreen screen, EScreenOperation operation,
                                       std::vector<CScreenValue> values) {
    // The receiver keeps no state of its own; screens, hooks and flags are all reached through the
    // client.
    m_Client.m_pSocialScreens->Call(ScreenCall(screen, operation, std::move(values)));
}

// A table row names its condition by the last part of these macros, which the ## below pastes on.
// A new condition in the table needs a macro of this form.
#define ORVO_SOCIAL_CONDITION_ALWAYS true
#define ORVO_SOCIAL_CONDITION_GUI_STATE m_Client.m_pSocialScreens->HasGuiState()
// Makes one handler per table row. The condition is evaluated at each call, and the screen is
// fetched anew and may be null, in which case the message is dropped.
#define ORVO_DEFINE_SOCIAL_TYPED(name, params, condition, screen, call)       \
    void CClientSocialReceiver::name params {                                 \
        if (!(ORVO_SOCIAL_CONDITION_##condition)) return;                     \
        if (auto* target = m_Client.m_pSocialScreens->screen()) target->call; \
    }
// The header expands the same table for the declarations, so a row added there gains both
// declaration and body.
ORVO_SOCIAL_TYPED(ORVO_DEFINE_SOCIAL_TYPED)
#undef ORVO_DEFINE_SOCIAL_TYPED

// ---- The character screen ----

void CClientSocialReceiver::OnMSG_AccountData(const uint8_t* account, uint32_t flag) {
    m_Client.m_pSocialScreens->OnCharacterList(account, flag);
}

void CClientSocialReceiver::OnMSG_CharacterData(uint32_t charId, uint32_t, const uint8_t* data,
                                                uint32_t flag) {
    // Set before the screen is called, so code reached from that call already sees it.
    m_Client.m_CharacterDataReceived = true;
    m_Client.m_pSocialScreens->OnCharacterData(charId, data, flag);
}

void CClientSocialReceiver::OnMSG_Character_CreateOK(uint32_t charId) {
    m_Client.m_pSocialScreens->OnCreateCharacterOK(charId);
}

void CClientSocialReceiver::OnMSG_Character_DeleteOK(uint32_t charId) {
    m_Client.m_pSocialScreens->OnDeleteCharacterOK(charId);
}

void CClientSocialReceiver::OnMSG_Character_SelectOK(uint32_t charId) {
    // The acceptance names the character the player chose, one of the account's: once the
    // account's list is known (its slots are no longer all 0), one that names another is
    // damaged, and the character screen would take it without a word.
    bool known = false, held = false;
    // Without SYSTEMINFO the loop does not run, known stays false and the acceptance goes through
    // unchecked.
    for (int slot = 0; SYSTEMINFO != nullptr && slot < kAccountCharCount; ++slot) {
        const int32_t id = SYSTEMINFO->m_Account.GetCharacterNumber(slot);
        // A slot of -1 makes the list known but can never be the chosen one. With slots 12 and -1,
        // id 12 passes while 13 and 0xFFFFFFFF are refused; with all slots 0, any id passes.
        known = known || id != 0;
        held = held || (id != 0 && id != -1 && id == int32_t(charId));
    }
    // A refused acceptance returns before the character screen hears of it.
    if (known && !held) {
        KOGRefuseNeededMessage(0x3028, "it names a character the account does not hold");
        return;
    }
    m_Client.m_pSocialScreens->OnSelectCharacterOK(charId);
}

void CClientSocialReceiver::OnMSG_Character_CreateError(int32_t reason) {
    m_Client.m_pSocialScreens->OnCreateCharacterError(reason);
}

void CClientSocialReceiver::OnMSG_Character_DeleteError(uint32_t, int32_t reason) {
    m_Client.m_pSocialScreens->OnDeleteCharacterError(reason);
}

void CClientSocialReceiver::OnMSG_Character_SelectError(uint32_t, int32_t reason) {
    m_Client.m_pSocialScreens->OnSelectCharacterError(reason);
}

void CClientSocialReceiver::OnGameCheckNewNameResult(const char16_t*, uint32_t result) {
    m_Client.m_pSocialScreens->OnCheckNameResult(result);
}

void CClientSocialReceiver::OnMSG_GetCharID(const char16_t* name, uint32_t charId, uint32_t result) {
    // A waiting mailbox claims the answer alone: even if Mailbox() then gives null, the backpack
    // is not asked.
    if (m_Client.m_pSocialScreens->IsMailboxWaitingForName()) {
        if (CMailboxCalls* mailbox = m_Client.m_pSocialScreens->Mailbox())
            mailbox->OnCharIdAnswer(name, charId, result);
    } else if (m_Client.m_pSocialScreens->IsGuiLoaded() && m_Client.m_pSocialScreens->IsBackpackActive())
        m_Client.m_pSocialScreens->OnCharIdByName(name, charId, result);
}

// A card reaches the friend list, the player list and the club screen, in that order.
void CClientSocialReceiver::OnGameOnlinePlayerData(uint32_t result, uint32_t id, const uint8_t* card) {
    // Each list is looked up and tested separately, so a missing one does not keep the card from
    // the others.
    if (CFriendListCalls* friends = m_Client.m_pSocialScreens->FriendList())
        friends->OnPlayerAvatar(result, id, card);
    if (CPlayerListCalls* players = m_Client.m_pSocialScreens->PlayerList())
        players->OnPlayerAvatar(result, id, card);
    if (CClubCalls* club = m_Client.m_pSocialScreens->Club()) club->OnOnlinePlayerData(result, id, card);
}

void CClientSocialReceiver::OnGameMannerUpdate(uint32_t charId, uint32_t value) {
    // An id of -1 is refused because it would match any slot whose number is -1.
    if (!SYSTEMINFO || int32_t(charId) == -1) return;
    CAccountInfo& account = SYSTEMINFO->m_Account;
    // The loop does not stop at a match, and an id the account does not hold changes nothing.
    for (int slot = 0; slot < kAccountCharCount; ++slot)
        if (account.GetCharacterNumber(slot) == int32_t(charId))
            account.m_Chars[slot].m_Manner = int32_t(value);
}

void CClientSocialReceiver::OnGameExpPointUpdate(uint32_t a, uint32_t b, uint32_t c) {
    const int32_t mode = m_Client.CurrentModeType();
    // Without an active match of the current mode the points are dropped, not stored.
    if (m_Client.m_pHooks->IsModeActive(mode))
        TellSocial(SCREEN_MODE, SCREENOP_OnExpPointUpdate, ScreenValues(a, b, c));
}

void CClientSocialReceiver::OnMSG_NewMail(uint32_t charId) {
    // The last test matters when no character is selected: the local id is then -1 and would equal
    // an id of 0xFFFFFFFF.
    if (!SYSTEMINFO || int32_t(charId) != SYSTEMINFO->GetLocalCharacterId() || int32_t(charId) == -1) return;
    // The notifier starts only when its counter is below 1, so further mail does not start it
    // again while it counts.
    if (m_Client.m_pSocialScreens->GetMailNotifierCounter() < 1)
        m_Client.m_pSocialScreens->StartMailNotifier();
}

void CClientSocialReceiver::OnGameGetMissionResult(uint32_t value, uint32_t count, const uint8_t* records) {
    const void* data = records;
    // A running mission match gets all three values as they came. Otherwise the room screens get
    // the records without the first value, and a null block turns the count into 0.
    if (!m_Client.m_pHooks->IsModeActive(MODE_MISSION))
        m_Client.m_pRoomScreens->OnMissionResult(records ? count : 0, records);
    else
        TellSocial(SCREEN_MODE, SCREENOP_OnMissionResults, ScreenValues(value, count, data));
}

void CClientSocialReceiver::OnGameGetMissionRecord(uint32_t mission, uint32_t count, const uint8_t* records) {
    // Unlike the results above, records have no other receiver and are dropped when no mission
    // match is active.
    if (m_Client.m_pHooks->IsModeActive(MODE_MISSION))
        TellSocial(SCREEN_MODE, SCREENOP_OnMissionRecord,
                   ScreenValues(mission, count, static_cast<const void*>(records)));
}

void CClientSocialReceiver::OnGameGetQuestRecord(uint32_t charId, int32_t balance, uint32_t counter1,
                                                 uint32_t counter2, uint32_t count, const uint8_t* records) {
    m_Client.m_QuestRecordReceived = true;
    // The two counters are cut to signed 16 bits, so 0xFFFF arrives as -1.
    m_Client.m_pSocialScreens->OnQuestRecord(charId, balance, int16_t(counter1), int16_t(counter2), count,
                                             records);
}

void CClientSocialReceiver::OnQuestPayEnd(uint32_t charId, uint32_t questValue, uint32_t) {
    const uint32_t quest = m_Client.m_pSocialScreens->GetQuestId();
    ORVO_Print("OnQuestPayEnd:char:%d, serverid:%d, clientid:%d", int32_t(charId), int32_t(questValue),
               int32_t(quest));
    // A payment for a quest other than the one the screens hold is logged and then ignored. For a
    // match, the fresh quest record is requested before the mode is told to send its pending
    // request.
    if (questValue != quest) return;
    m_Client.SendGetQuestRecord(charId);
    TellSocial(SCREEN_MODE, SCREENOP_SendPendingRequest, ScreenValues(MODE_QUEST));
}

void CGameClient::SendQuestResult(uint32_t a, uint32_t b, uint32_t c) {
    // A result that fails the timing check is not sent; the client is marked as disconnected with
    // kind 0 instead.
    if (m_pSocialScreens->CheckQuestMatchTiming()) {
        SendQuestClear(a, b, c);
    } else {
        m_Disconnected = true;
        m_DisconnectKind = 0;
    }
}

void CClientSocialReceiver::OnGuildList(uint32_t count, const uint8_t* records) {
    // Counted before the GUI test, so a list that no screen takes still counts.
    m_Client.m_AccountDataRequests += 1;
    if (!m_Client.m_pSocialScreens->HasGuiState()) return;
    if (CClubCalls* club = m_Client.m_pSocialScreens->Club()) club->OnGuildList(count, records);
}
