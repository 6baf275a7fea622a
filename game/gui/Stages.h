#pragma once

// The screens whose own behaviour is still to come, each an empty stage of its kind: it builds
// its layout (its root window and whatever the layout holds), shows and hides with the GUI
// state and answers the calls the framework makes of it with what an empty screen has (no rows,
// no relations, no invitations). Each is the class its screen will grow into.

#include <cstdint>
#include <map>
#include <string>

#include "gui/StageBase.h"
#include "gui/StageAchievement.h"
#include "gui/StageCharacter.h"
#include "gui/StageClub.h"
#include "gui/StageFriendList.h"
#include "gui/StageGMMail.h"
#include "gui/StageLogon.h"
#include "gui/StageMailbox.h"
#include "gui/StageMenu.h"
#include "gui/StageMessage.h"
#include "gui/StageMessageAttribute.h"
#include "gui/StageOption.h"
#include "gui/StagePlayerList.h"
#include "gui/StageTable.h"
#include "system/ClientScreens.h"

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
