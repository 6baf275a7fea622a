#pragma once

// The game's client's receiver of the account's characters, player data, friends and the block
// list, mail, missions, quests and clubs. Nearly all pass their values to one screen of the
// social family (the tables of ClientHandlerTables.h; club calls only while the GUI state
// exists); the others are written out. What a running match mode takes goes to it as a screen
// call of the mode.
//
// Owned by the game's client, which registers it for the library's handlers. Main thread only.

#include <cstdint>
#include <vector>

#include "system/ClientHandlerTables.h"
#include "system/ClientScreens.h"
#include "system/GameClientHandlers.h"

class CGameClient;

class CClientSocialReceiver final : public CClientReceiver {
public:
    explicit CClientSocialReceiver(CGameClient& client) : m_Client(client) {}
    CClientSocialReceiver(const CClientSocialReceiver&) = delete;
    CClientSocialReceiver& operator=(const CClientSocialReceiver&) = delete;

    // Handlers that pass their values on to one screen, and those that call one typed operation.
#define ORVO_DECLARE_TYPED(name, params, condition, screen, call) void name params override;
    ORVO_SOCIAL_TYPED(ORVO_DECLARE_TYPED)
#undef ORVO_DECLARE_TYPED

    void OnMSG_AccountData(const uint8_t* account, uint32_t flag) override;
    void OnMSG_CharacterData(uint32_t charId, uint32_t value, const uint8_t* data, uint32_t flag) override;
    void OnMSG_Character_CreateOK(uint32_t charId) override;
    void OnMSG_Character_DeleteOK(uint32_t charId) override;
    void OnMSG_Character_SelectOK(uint32_t charId) override;
    void OnMSG_Character_CreateError(int32_t reason) override;
    void OnMSG_Character_DeleteError(uint32_t charId, int32_t reason) override;
    void OnMSG_Character_SelectError(uint32_t charId, int32_t reason) override;
    void OnGameCheckNewNameResult(const char16_t* name, uint32_t result) override;
    void OnMSG_GetCharID(const char16_t* name, uint32_t charId, uint32_t result) override;
    void OnGameOnlinePlayerData(uint32_t flag, uint32_t value, const uint8_t* record) override;
    void OnGameMannerUpdate(uint32_t charId, uint32_t value) override;
    void OnGameExpPointUpdate(uint32_t a, uint32_t b, uint32_t c) override;
    void OnMSG_NewMail(uint32_t charId) override;
    void OnGameGetMissionResult(uint32_t value, uint32_t count, const uint8_t* records) override;
    void OnGameGetMissionRecord(uint32_t mission, uint32_t count, const uint8_t* records) override;
    void OnGameGetQuestRecord(uint32_t charId, int32_t balance, uint32_t counter1, uint32_t counter2,
                              uint32_t count, const uint8_t* records) override;
    void OnQuestPayEnd(uint32_t charId, uint32_t questValue, uint32_t value) override;
    void OnGuildList(uint32_t count, const uint8_t* records) override;

private:
    // Calls one screen of the social family with the values in order.
    void TellSocial(EClientScreen screen, EScreenOperation operation, std::vector<CScreenValue> values);

    CGameClient& m_Client;
};
