#pragma once

// The screens whose own behaviour is still to come, each an empty stage of its kind: it builds
// its layout (its root window and whatever the layout holds), shows and hides with the GUI
// state and answers the calls the framework makes of it with what an empty screen has (no rows,
// no relations, no invitations). Each is the class its screen will grow into.

#include <cstdint>
#include <map>
#include <string>

#include "gui/StageBase.h"
#include "gui/StageCharacter.h"
#include "gui/StageLogon.h"
#include "gui/StageMenu.h"
#include "gui/StageMessage.h"
#include "gui/StageMessageAttribute.h"
#include "gui/StageOption.h"
#include "gui/StageTable.h"
#include "system/ClientScreens.h"
#include "system/GameScreens.h"

class CEmptyStage : public CStageBase {
public:
    explicit CEmptyStage(EStageId id, const char* sceneFile = nullptr);
    const char* GetName() override { return m_strName.c_str(); }
    const char* GetLayoutFile() override { return MakeLayoutPath(StageInfo(m_eId).layout); }
    const char* GetSceneFile() override { return m_pSceneFile; }
    EStageId GetId() const { return m_eId; }
    // A message of the network client named by the operation table, with its values in message
    // order; an empty screen has nothing to do with it.
    virtual void OnScreenCall(const CScreenCall&) {}
    // An item reply the deferred-event queue hands to the screen, by its event type.
    virtual void OnItemEvent(const CItemScreenEvent&) {}

private:
    EStageId m_eId;
    std::string m_strName;
    const char* m_pSceneFile;
};

// Stage 2: the lobby records by lobby id.
struct CLobbyRecord {
    uint32_t id = 0;
    int32_t number = 0;
    std::u16string name;
};
class CStageLobby : public CEmptyStage {
public:
    CStageLobby() : CEmptyStage(STAGE_LOBBY) {}
    // False when the lobby lists hold no such lobby.
    virtual bool FindLobby(int32_t /*id*/, CLobbyRecord& /*record*/) { return false; }
};

// Stage 3: the rows of the current room list.
struct CRoomRow {
    std::u16string name;
    uint16_t mapId = 0;
    uint16_t mode = 0;
};
class CStageRoomlist : public CEmptyStage {
public:
    CStageRoomlist() : CEmptyStage(STAGE_ROOMLIST) {}
    // False for a row beyond the list.
    virtual bool GetRoomRow(int32_t /*row*/, CRoomRow& /*out*/) { return false; }
};

// Stage 4: the room's players and its invitation record.
class CStageRoom : public CEmptyStage {
public:
    static constexpr int kInviteRecordSize = 80;
    CStageRoom() : CEmptyStage(STAGE_ROOM) {}
    // The ids of the seats that hold a player; other entries untouched.
    virtual void FillPlayerIds(uint32_t /*ids*/[6]) {}
    virtual void GetInviteInfo(uint8_t record[kInviteRecordSize]);
    // The room's automatic ready, on or off.
    virtual void EnableAutoReady(bool /*on*/) {}
};

// Stage 5: the wardrobe, opened on its sub-page (31 or 32).
class CStageCloth : public CEmptyStage {
public:
    CStageCloth() : CEmptyStage(STAGE_CLOTH) {}

    int32_t m_nSubPage = 31;
};

// Stage 20: the club screen; it applies club notifications once the player has logged on.
class CStageClub : public CEmptyStage {
public:
    CStageClub() : CEmptyStage(STAGE_CLUB) {}
    // The club becomes the current one, or is asked for.
    virtual void LookUpClub(int32_t /*club*/) {}

    bool m_bLoggedOn = false;
};

// Stage 27: the achievements the selected character has reached and not yet marked done.
class CStageAchievement : public CEmptyStage {
public:
    CStageAchievement() : CEmptyStage(STAGE_ACHIEVEMENT) {}
    virtual int32_t CheckNewAchievements() { return 0; }
};

// Stage 15: friends and blocked players.
class CStageFriendList : public CEmptyStage {
public:
    CStageFriendList() : CEmptyStage(STAGE_FRIEND_LIST) {}
    virtual void AddFriend(uint32_t /*id*/, int32_t /*flag*/) {}
    virtual void AddBlock(uint32_t /*id*/, int32_t /*flag*/) {}
    // 0 not listed, 1 a friend, 2 blocked.
    virtual int32_t GetRelation(const std::u16string& /*name*/) { return 0; }
    // The lobby of the friend in a row 0 to 7; -1 for none on line.
    virtual int32_t GetRowLobbyId(int32_t /*row*/) { return -1; }
};

// Stage 26: the mail partners known by name (filled by received chat lines).
class CStageMailbox : public CEmptyStage {
public:
    CStageMailbox() : CEmptyStage(STAGE_MAILBOX) {}
    // A non-zero id is stored for the name; 0 answers the stored id (0 for an unknown name).
    uint32_t RecordChatPartner(const std::u16string& name, uint32_t id);
    virtual void ComposeTo(const std::u16string& /*name*/, uint32_t /*id*/) {}
    // Empties the first (0), the second (1) or both (2) mail lists.
    virtual void ClearMailLists(int32_t /*which*/) {}

private:
    std::map<std::u16string, uint32_t> m_Partners;
};
