/*
 * Answers questions about a stage id from one constant table indexed directly by that id. Every
 * lookup checks the range before it touches the table, but an outside id gets a different answer
 * from each: the log-on row, false, no whereabouts or the number as text. The table never changes,
 * so the lookups keep no state and need no order of calls.
 */
#include "gui/shared/StageInfo.h"

namespace {

constexpr int32_t W = kNoWhereabouts;

// Rows must stand in id order, because the lookups below index by position and never compare the
// id column: a misplaced row would give one screen another's layout and kind.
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

// The fallback to row 0 keeps the reference valid for any input, but a caller cannot tell id 30
// from the log-on screen by the result.
const CStageInfo& StageInfo(int32_t id) {
    return kStages[id >= 0 && id < STAGE_COUNT ? id : 0];
}

bool IsMainStage(int32_t id) {
    return id >= 0 && id < STAGE_COUNT && kStages[id].main;
}

// Only the room list uses the argument: its stored -2 is a marker resolved here, so 21 gives 2 and
// 5 gives 0. The room gives 2 with any argument.
int32_t StageWhereabouts(int32_t id, int32_t argument) {
    if (id < 0 || id >= STAGE_COUNT) return kNoWhereabouts;
    const int32_t code = kStages[id].whereabouts;
    if (code == kRoomListWhereabouts) return argument == 21 ? 2 : 0;
    return code;
}

std::string StageName(int32_t id) {
    return id >= 0 && id < STAGE_COUNT ? kStages[id].layout : std::to_string(id);
}
