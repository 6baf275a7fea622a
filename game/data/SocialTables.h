#pragma once

// The smaller tables of the screens: star points for the best players of a match, set-bonus
// texts and chat commands; club (guild) duties, levels, power values, avatar outfits and the
// emblem choices of club creation; bonus rows, achievement tips and character profiles; the
// computer players of rooms; item sets and set combinations.

#include <cstdint>
#include <map>
#include <vector>

#include "Common/OrvoString.h"

// ---------------------------------------------------------------------------------------------
// "./Resource/xml/BonusStarPoint.xml": per match mode ("StarPoint" "mode") the star points of
// four roles, twelve values each: first and second place in 1v1, 2v2 and 3v3, then the same as
// bonus points. Attribute names: ["Bonus"] "Best" role "First"|"Second" size.

inline constexpr int kStarPointRoleCount = 4;
inline constexpr int kStarPointValueCount = 12;

enum EStarPointRole {
    STARPOINT_ATTACKER = 0,
    STARPOINT_HELPER = 1,
    STARPOINT_DEFENDER = 2,
    STARPOINT_PLAYER = 3
};

class BonusStarPointInfo {
public:
    // teamSize 1 to 3, place 0 (first) or 1 (second); 0 for anything else.
    int32_t Get(int role, int teamSize, int place, bool bonus) const;

    int32_t Values[kStarPointRoleCount][kStarPointValueCount] = {};
};

typedef std::map<int32_t, BonusStarPointInfo> BonusStarPointTable;
// "%s/Export/BonusSetGroup.xml": group id to its text (backslash-n is a line break).
typedef std::map<int32_t, OrvoWString> BonusSetGroupTable;

// "%s/Export/ChatCmd.xml": the words of a chat command ("cmd_msg", separated by ";", empty
// words kept). Words are only compared with what the player types, never used as formats.
class ChatCmdEntry {
public:
    int32_t cmd_id = 0;
    std::vector<OrvoString> Words;
};

typedef std::vector<ChatCmdEntry> ChatCmdTable;

// ---------------------------------------------------------------------------------------------
// Clubs. "./Resource/xml/CreateClubData.xml": lists of numbers by type ("data" cut at "/", ";"
// and line breaks); type 6 the emblem fronts, 7 the backs. The "GUILD_" files of the language
// folder's "Export" folder: duties (id to rights), levels, power values per level 0 to 10
// (level 0 always 0) and the avatar outfit by sex (0 or 1; another sex is reported and skipped).

inline constexpr int kGuildPropCount = 8;
inline constexpr int kGuildPowerLevels = 10;
inline constexpr int kGuildAvatarPartCount = 12;

typedef std::map<int32_t, std::vector<int32_t>> CreateClubTable;
typedef std::map<int32_t, int32_t> GuildDutyTable;

class GuildLevelInfo {
public:
    OrvoWString GUILD_Level_name;
    int32_t GUILD_Level_reqnum = 0;
    int32_t GUILD_Level_reqpoint = 0;
    int32_t GUILD_Level_reqitem = 0;
    int32_t GUILD_Level_reqitemcount = 0;
    int32_t GUILD_Level_maxnum = 0;
    uint8_t GUILD_Prop_max[kGuildPropCount] = {};  // the low 8 bits of the numbers
};

class GuildPowerInfo {
public:
    std::map<int32_t, int32_t> PLevels;  // "p_level_%d"
    std::map<int32_t, int32_t> CLevels;  // "c_level_%d"
};

// Parts in this order: hair, face, upper, lower, shoe, pr, a_face, a_body, a_hand, a_arm,
// a_foot, a_back.
class GuildAvatarInfo {
public:
    int32_t Parts[kGuildAvatarPartCount] = {};
};

typedef std::map<int32_t, GuildLevelInfo> GuildLevelTable;
typedef std::map<int32_t, GuildPowerInfo> GuildPowerTable;

// ---------------------------------------------------------------------------------------------
// "%s/Export/Bonus.xml", "AchieveTips.xml" (language folder's "Export") and "%s/Export/Char.xml".

class CBonusInfo {
public:
    int32_t Index = 0;
    int32_t Type = 0;
    int32_t Plus = 0;
    OrvoString Description;
};

// An achievement tip applies while the statistic its type selects lies in min to max; its
// text is language text id + 29999, a number format filled with Value - statistic when Value
// is not 0.
class CAchieveTip {
public:
    int32_t type = 0;
    int32_t min = 0;
    int32_t max = 0;
    int32_t Value = 0;
};

inline constexpr uint32_t kAchieveTipTextBase = 29999;

// Bonus: the position bonus (1 attacker, 2 helper, 3 defender); read in edition 4 only.
class CCharInfo {
public:
    OrvoString Name;
    OrvoString Sex;
    OrvoString Hobby;
    OrvoString Dream;
    OrvoString Favorite;
    OrvoString Discribe;
    int32_t Bonus = 0;
};

typedef std::map<int32_t, CBonusInfo> CBonusInfoTable;
typedef std::map<int32_t, CAchieveTip> CAchieveTipTable;
typedef std::map<int32_t, CCharInfo> CCharInfoTable;

// ---------------------------------------------------------------------------------------------
// "%s/Export/AI_List.xml": the computer players of rooms by AI number. The profile numbers are
// looked up, as decimal texts, in the AI profile tables of the quests.

class AIListInfo {
public:
    OrvoString Name;
    OrvoString Commet;
    int32_t Attribute_Index = -1;
    int32_t Avatar_Index = -1;
    int32_t Item_Index = -1;
    int32_t Skill_Index = -1;
    int32_t Emblem_Index = -1;
    int32_t Style = -1;
    int32_t Level = -1;
    int32_t Position = 0;
};

typedef std::map<int32_t, AIListInfo> AIListTable;

// ---------------------------------------------------------------------------------------------
// Item sets (".\Resource\xml\Export\ItemSet.xml"): per set item its members, each with the bonus
// numbers of every line that names it (zeros kept). Set combinations (".\...\SetCombine.xml"):
// per set id the slots required and the items ("Data", separated by ","; zeros dropped).

inline constexpr int32_t kSetItemSubType = 100;

typedef std::map<int32_t, std::vector<int32_t>> ItemSetMembers;  // member item to bonus numbers
typedef std::map<int32_t, ItemSetMembers> ItemSetTable;

class SetCombineInfo {
public:
    int32_t ReqSlot = 0;
    std::vector<int32_t> Items;
};

typedef std::map<int32_t, SetCombineInfo> SetCombineTable;
