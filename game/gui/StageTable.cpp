#include "gui/StageTable.h"

#include "gui/Stages.h"
#include "gui/items/StageActionCoach.h"
#include "gui/items/StageBackpack.h"
#include "gui/items/StageCommonShop.h"
#include "gui/items/StageEmblem.h"
#include "gui/items/StageItemStore.h"
#include "gui/items/StageLottery.h"
#include "gui/progress/StageQuest.h"
#include "gui/progress/StageReplay.h"
#include "gui/progress/StageSkill.h"
#include "gui/progress/StageStatus.h"
#include "gui/progress/StageTC.h"
#include "gui/social/StageAchievement.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageGMMail.h"
#include "gui/social/StagePlayerList.h"

namespace {

constexpr int32_t W = kNoWhereabouts;

const CStageInfo kStages[STAGE_COUNT] = {
    {STAGE_LOGON, "CStageLogon", "login", true, 0, W},
    {STAGE_CHARACTER, "CStageCharacter", "character", true, 0, W},
    {STAGE_LOBBY, "CStageLobby", "lobby", true, 0, 0},
    {STAGE_ROOMLIST, "CStageRoomlist", "roomlist", true, 0, kRoomListWhereabouts},
    {STAGE_ROOM, "CStageRoom", "room", true, 0, 2},
    {STAGE_CLOTH, "CStageCloth", "cloth", true, 0, W},
    {STAGE_EMBLEM, "CStageEmblem", "emblem", true, 0, 1},
    {STAGE_COMMON_SHOP, "CStageCommonShop", "common_shop", true, 0, 1},
    {STAGE_LOTTERY, "CStageLottery", "lottery", true, 0, 1},
    {STAGE_ACTION_COACH, "CStageActionCoach", "actioncoach", true, 0, 1},
    {STAGE_ITEM_STORE, "CStageItemStore", "itemstore", true, 0, 1},
    {STAGE_BACKPACK, "CStageBackpack", "backpack", true, 0, 1},
    {STAGE_SKILL, "CStageSkill", "skill", true, 0, 1},
    {STAGE_TC, "CStageTC", "tc", true, 0, 1},
    {STAGE_PLAYER_LIST, "CStagePlayerList", "playerlist", false, 0x2000, W},
    {STAGE_FRIEND_LIST, "CStageFriendList", "friendlist", false, 0x4000, W},
    {STAGE_MENU, "CStageMenu", "menu", false, 0, W},
    {STAGE_STATUS, "CStageStatus", "status", false, 0x20, W},
    {STAGE_QUEST, "CStageQuest", "quest", false, 0, W},
    {STAGE_REPLAY, "CStageReplay", "replay", false, 0x10000, W},
    {STAGE_CLUB, "CStageClub", "club", true, 0, W},
    {STAGE_ROOM_CLOTH, "CStageRoomCloth", "room_cloth", false, 0x100, W},
    {STAGE_ROOM_SKILL, "CStageRoomSkill", "room_skill", false, 0x200, W},
    {STAGE_ROOM_ITEM, "CStageRoomItem", "room_item", false, 0x400, W},
    {STAGE_OPTION, "CStageOption", "option", false, 0x10, W},
    {STAGE_GM_MAIL, "CStageGMMail", "gmmail", false, 0x40, W},
    {STAGE_MAILBOX, "CStageMailbox", "mailbox", false, 0x800, W},
    {STAGE_ACHIEVEMENT, "CStageAchievement", "achievement", false, 0x8000, W},
    {STAGE_MESSAGE_ATTRIBUTE, "CStageMessageAttribute", "message_atrribute", true, 0x1000, W},
    {STAGE_MESSAGE, "CStageMessage", "message", false, 0x80, W},
};

}  // namespace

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

const CStageInfo& StageInfo(int32_t id) {
    return kStages[id >= 0 && id < STAGE_COUNT ? id : 0];
}

bool IsMainStage(int32_t id) {
    return id >= 0 && id < STAGE_COUNT && kStages[id].main;
}

int32_t StageWhereabouts(int32_t id, int32_t argument) {
    if (id < 0 || id >= STAGE_COUNT) return kNoWhereabouts;
    const int32_t code = kStages[id].whereabouts;
    if (code == kRoomListWhereabouts) return argument == 21 ? 2 : 0;
    return code;
}

CStageBase* NewStage(int32_t id) {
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
