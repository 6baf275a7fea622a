#pragma once

// The screens whose own behaviour is still to come, each an empty stage of its kind: it builds
// its layout (its root window and whatever the layout holds), shows and hides with the GUI
// state and answers the calls the framework makes of it with what an empty screen has (no rows,
// no relations, no invitations). Each is the class its screen will grow into.

#include <cstdint>
#include <map>
#include <string>

#include "gui/StageTable.h"
#include "gui/items/StageCloth.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomPickers.h"
#include "gui/lobby/StageRoomlist.h"
#include "gui/menu/StageCharacter.h"
#include "gui/menu/StageLogon.h"
#include "gui/menu/StageMenu.h"
#include "gui/menu/StageMessage.h"
#include "gui/menu/StageMessageAttribute.h"
#include "gui/menu/StageOption.h"
#include "gui/shared/StageBase.h"
#include "gui/social/StageAchievement.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageGMMail.h"
#include "gui/social/StageMailbox.h"
#include "gui/social/StagePlayerList.h"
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

