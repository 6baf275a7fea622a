#pragma once

// The stage ids of the thirty out-of-match screens: slot n of the GUI state's stage table
// (gui/StageTable.h says what each is).

#include <cstdint>

enum EStageId : int32_t {
    STAGE_LOGON = 0,
    STAGE_CHARACTER = 1,
    STAGE_LOBBY = 2,
    STAGE_ROOMLIST = 3,
    STAGE_ROOM = 4,
    STAGE_CLOTH = 5,
    STAGE_EMBLEM = 6,
    STAGE_COMMON_SHOP = 7,
    STAGE_LOTTERY = 8,
    STAGE_ACTION_COACH = 9,
    STAGE_ITEM_STORE = 10,
    STAGE_BACKPACK = 11,
    STAGE_SKILL = 12,
    STAGE_TC = 13,
    STAGE_PLAYER_LIST = 14,
    STAGE_FRIEND_LIST = 15,
    STAGE_MENU = 16,
    STAGE_STATUS = 17,
    STAGE_QUEST = 18,
    STAGE_REPLAY = 19,
    STAGE_CLUB = 20,
    STAGE_ROOM_CLOTH = 21,
    STAGE_ROOM_SKILL = 22,
    STAGE_ROOM_ITEM = 23,
    STAGE_OPTION = 24,
    STAGE_GM_MAIL = 25,
    STAGE_MAILBOX = 26,
    STAGE_ACHIEVEMENT = 27,
    STAGE_MESSAGE_ATTRIBUTE = 28,
    STAGE_MESSAGE = 29,
    STAGE_COUNT = 30,
};
