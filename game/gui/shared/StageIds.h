#pragma once

// The stage ids of the thirty out-of-match screens: slot n of the GUI state's stage table
// (gui/shared/StageInfo.h says what each is).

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

// The main menu's commands (its buttons' user data): a stage id opens that screen, the commands
// above the ids a page of one or something that is no screen.
enum EMenuCommand : uint32_t {
    MENU_EMPTY_PLACE = 30,  // a button place that names nothing
    MENU_WARDROBE_CLOTHES = 31,
    MENU_WARDROBE_ACCESSORIES = 32,
    MENU_SHOP_CLOTHES = 33,
    MENU_SHOP_EXTRAS = 34,
    MENU_SHOP_MOVES = 35,
    MENU_ROOM_CLOTHES = 36,
    MENU_ROOM_ACCESSORIES = 37,
    MENU_MISSION = 38,
    MENU_TOP_UP = 39,
    MENU_PRACTICE = 40,
};
