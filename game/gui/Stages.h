#pragma once

// The out-of-match screens' classes, for the parts that make them or reach them by kind.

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
