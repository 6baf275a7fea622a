/*
 * Turns stage ids into stage objects and fixes the order in which the stages are to be created.
 * NewStage is the way in: it has MakeStage pick the class for an id, then hands the new object its
 * view. The order table and the switch each name the same thirty ids but are kept separately, so a
 * new stage needs an entry in both, besides the include for its class.
 */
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
#include "gui/menu/StageMenu.h"
#include "gui/menu/StageMessage.h"
#include "gui/menu/StageMessageAttribute.h"
#include "gui/menu/StageOption.h"
#include "gui/progress/StageQuest.h"
#include "gui/progress/StageReplay.h"
#include "gui/progress/StageSkill.h"
#include "gui/progress/StageStatus.h"
#include "gui/progress/StageTC.h"
#include "gui/social/StageAchievement.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageGMMail.h"
#include "gui/social/StageMailbox.h"
#include "gui/social/StagePlayerList.h"

// The order is independent of the switch below, which lists the ids differently. The array's size
// is STAGE_COUNT: one entry too many does not compile, but one too few does, and the last element
// is then silently zero. Whoever adds an id must therefore add it here by hand.
const EStageId kStageCreationOrder[STAGE_COUNT] = {
    STAGE_LOGON,       STAGE_CHARACTER,   STAGE_LOBBY,     STAGE_ROOMLIST,
    STAGE_ROOM,        STAGE_CLOTH,       STAGE_MESSAGE,   STAGE_MESSAGE_ATTRIBUTE,
    STAGE_EMBLEM,      STAGE_COMMON_SHOP, STAGE_STATUS,    STAGE_REPLAY,
    STAGE_QUEST,       STAGE_LOTTERY,     STAGE_MENU,      STAGE_ACTION_COACH,
    STAGE_ITEM_STORE,  STAGE_BACKPACK,    STAGE_SKILL,     STAGE_TC,
    STAGE_PLAYER_LIST, STAGE_FRIEND_LIST, STAGE_OPTION,    STAGE_GM_MAIL,
    STAGE_ROOM_CLOTH,  STAGE_ROOM_SKILL,  STAGE_ROOM_ITEM, STAGE_MAILBOX,
    STAGE_ACHIEVEMENT, STAGE_CLUB,
};

namespace {

// Takes a plain integer, so a number that is no stage id can arrive; it gives null and creates
// nothing. Each call makes a new object, and nothing here remembers earlier ones, so asking twice
// for an id gives two separate stages.
CStageBase* MakeStage(int32_t id) {
    switch (id) {
        case STAGE_LOGON:
            return new CStageLogon;
        case STAGE_CHARACTER:
            return new CStageCharacter;
        case STAGE_LOBBY:
            return new CStageLobby;
        case STAGE_ROOMLIST:
            return new CStageRoomlist;
        case STAGE_ROOM:
            return new CStageRoom;
        case STAGE_PLAYER_LIST:
            return new CStagePlayerList;
        case STAGE_CLOTH:
            return new CStageCloth;
        case STAGE_FRIEND_LIST:
            return new CStageFriendList;
        case STAGE_CLUB:
            return new CStageClub;
        case STAGE_GM_MAIL:
            return new CStageGMMail;
        case STAGE_ACHIEVEMENT:
            return new CStageAchievement;
        case STAGE_MENU:
            return new CStageMenu;
        case STAGE_ROOM_CLOTH:
            return new CStageRoomCloth;
        case STAGE_ROOM_SKILL:
            return new CStageRoomSkill;
        case STAGE_ROOM_ITEM:
            return new CStageRoomItem;
        case STAGE_QUEST:
            return new CStageQuest;
        case STAGE_REPLAY:
            return new CStageReplay;
        case STAGE_SKILL:
            return new CStageSkill;
        case STAGE_TC:
            return new CStageTC;
        case STAGE_STATUS:
            return new CStageStatus;
        case STAGE_OPTION:
            return new CStageOption;
        case STAGE_MAILBOX:
            return new CStageMailbox;
        case STAGE_MESSAGE_ATTRIBUTE:
            return new CStageMessageAttribute;
        case STAGE_MESSAGE:
            return new CStageMessage;
        case STAGE_COMMON_SHOP:
            return new CStageCommonShop;
        case STAGE_ACTION_COACH:
            return new CStageActionCoach;
        case STAGE_BACKPACK:
            return new CStageBackpack;
        case STAGE_ITEM_STORE:
            return new CStageItemStore;
        case STAGE_LOTTERY:
            return new CStageLottery;
        case STAGE_EMBLEM:
            return new CStageEmblem;
        default:
            return nullptr;
    }
}

}  // namespace

// The caller receives the only pointer to the new object and must see to its deletion; for an
// unknown id it gets null and has to test for that. The view is set after construction, so a
// stage's constructor cannot count on the view passed here.
CStageBase* NewStage(int32_t id, CGuiStateView& view) {
    CStageBase* stage = MakeStage(id);
    if (stage != nullptr) stage->SetView(view);
    return stage;
}
