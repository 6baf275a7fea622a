#pragma once

// The thirty out-of-match screens of the GUI state: their stage ids, their kind (main screens
// become the current main stage when opened, overlays do not), the overlay-mask bit that tells
// the other screens an overlay is open, the whereabouts a change to them reports to the server,
// their layouts and the class that makes each. Adding a screen is one row here and one class.

#include <cstdint>

class CStageBase;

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

// Whereabouts a change reports: none, a fixed code, or the room list's rule (2 when entered
// with argument 21, else 0).
inline constexpr int32_t kNoWhereabouts = -1;
inline constexpr int32_t kRoomListWhereabouts = -2;

struct CStageInfo {
    EStageId id;
    const char* className;
    // The layout name: the document "gui/gui_layout_<layout>.xml", the root "gui_<layout>".
    const char* layout;
    bool main;
    uint32_t maskBit;
    int32_t whereabouts;
};

// The row of a stage id 0 to 29.
const CStageInfo& StageInfo(int32_t id);
// Main screens: any id except 14 to 19, 21 to 27 and 29.
bool IsMainStage(int32_t id);
// The whereabouts code of a change to the stage with that argument; -1 sends nothing.
int32_t StageWhereabouts(int32_t id, int32_t argument);

// The order in which the GUI state makes the screens.
extern const EStageId kStageCreationOrder[STAGE_COUNT];
// A new screen of the id (null outside 0 to 29).
CStageBase* NewStage(int32_t id);
