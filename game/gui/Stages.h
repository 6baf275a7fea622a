#pragma once

// The screens whose own behaviour is still to come, each an empty stage of its kind: it builds
// its layout (its root window and whatever the layout holds), shows and hides with the GUI
// state and answers the calls the framework makes of it with what an empty screen has (no rows,
// no relations, no invitations). Each is the class its screen will grow into.

#include <cstdint>
#include <map>
#include <string>

#include "gui/StageAchievement.h"
#include "gui/StageBase.h"
#include "gui/StageCharacter.h"
#include "gui/StageCloth.h"
#include "gui/StageClub.h"
#include "gui/StageFriendList.h"
#include "gui/StageGMMail.h"
#include "gui/StageLobby.h"
#include "gui/StageLogon.h"
#include "gui/StageMailbox.h"
#include "gui/StageMenu.h"
#include "gui/StageMessage.h"
#include "gui/StageMessageAttribute.h"
#include "gui/StageOption.h"
#include "gui/StagePlayerList.h"
#include "gui/StageRoom.h"
#include "gui/StageRoomPickers.h"
#include "gui/StageRoomlist.h"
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

