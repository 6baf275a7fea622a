#pragma once

// The screens whose own behaviour is still to come, each an empty stage of its kind: it builds
// its layout (its root window and whatever the layout holds), shows and hides with the GUI
// state and answers the calls the framework makes of it with what an empty screen has (no rows,
// no relations, no invitations). Each is the class its screen will grow into.

#include <cstdint>
#include <map>
#include <string>

#include "gui/StageBase.h"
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

// Stage 0: built completely on the first load only.
class CStageLogon : public CEmptyStage {
public:
    CStageLogon() : CEmptyStage(STAGE_LOGON, "Resource\\gui\\3d\\scn_login.xml") {}
    int IsFirstLoadOnly() override { return 1; }
};

// Stage 29, the common message box: keeps the text it is given and whether OK ends the program.
class CStageMessage : public CEmptyStage {
public:
    CStageMessage() : CEmptyStage(STAGE_MESSAGE) {}
    void SetText(const std::u16string& text, const char* font);
    void SetTextA(const char* text, const char* font);
    void SetQuitOnOk(bool quit) { m_bQuitOnOk = quit; }

    std::u16string m_strText;
    std::string m_strFont;
    bool m_bQuitOnOk = false;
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

// Stage 16: the main menu's camera-tab state and its invitations.
class CStageMenu : public CEmptyStage {
public:
    CStageMenu() : CEmptyStage(STAGE_MENU) {}
    virtual void TakeInvitation(const std::u16string& /*inviter*/, const uint8_t* /*record*/) {}

    int32_t m_nTabAnim = 0;
    int32_t m_nNoticeState = 0;
};

// Stage 24: the cartoon mode its controls show.
class CStageOption : public CEmptyStage {
public:
    CStageOption() : CEmptyStage(STAGE_OPTION) {}
    virtual void SetCartoonMode(int32_t mode) { m_nCartoonMode = mode; }

    int32_t m_nCartoonMode = 0;
};

// Stage 26: the mail partners known by name (filled by received chat lines).
class CStageMailbox : public CEmptyStage {
public:
    CStageMailbox() : CEmptyStage(STAGE_MAILBOX) {}
    // A non-zero id is stored for the name; 0 answers the stored id (0 for an unknown name).
    uint32_t RecordChatPartner(const std::u16string& name, uint32_t id);
    virtual void ComposeTo(const std::u16string& /*name*/, uint32_t /*id*/) {}

private:
    std::map<std::u16string, uint32_t> m_Partners;
};

// Stage 28: the attributes found in an opened package.
class CStageMessageAttribute : public CEmptyStage {
public:
    CStageMessageAttribute() : CEmptyStage(STAGE_MESSAGE_ATTRIBUTE) {}
    virtual void AddEntry(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/, int32_t /*d*/) {}
};
