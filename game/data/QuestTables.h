#pragma once

// Quests: the profiles that replace parts of a player (attributes, avatar, items, skills, the
// commands allowed, emblems) and the objective sets, all from "./Resource/xml/Quest/", keyed
// by the text of their "Index" (byte for byte: "07" is not "7"); and the quest list of the
// language folder's "QuestList.xml", keyed by quest number.
//
// Profile documents: root "<Element>Info", elements "<Element>" with "Index", "Type" (and
// "Sex" for avatars), each with "Node" children that set one slot of the profile by their
// "Type" number. Slots no node sets are 0 (objective operators -1). A node whose slot number
// lies outside the profile's slots is reported and skipped. A profile's values are applied
// only when its Type is 1; a function profile of Type 0 allows every command.

#include <cstdint>
#include <map>
#include <vector>

#include "Common/OrvoString.h"

inline constexpr int kQuestAttributeSlots = 12;
inline constexpr int kQuestAvatarSlots = 13;
inline constexpr int kQuestItemSlots = 3;
// The node type of an item profile's kind-13 (ultimate) item, after the three kind-14 slots.
inline constexpr int kQuestUltimateItemNode = kQuestItemSlots;
inline constexpr int kQuestSpecialSlots = 4;  // node types -4 to -1
inline constexpr int kQuestSkillSlots = 20;
inline constexpr int kQuestCommandKinds = 10;
inline constexpr int kQuestObjectiveSlots = 25;
inline constexpr int kQuestEmblemSlots = 4;
inline constexpr int kQuestGradeCount = 10;

// Commands a quest's function profile can lock; the refusal of kind k is text 45007 + k.
enum QuestCommandKind {
    QUEST_COMMAND_MOVE = 0,
    QUEST_COMMAND_NORMAL_SHOOT = 1,
    QUEST_COMMAND_AUTO_SHOOT = 2,
    QUEST_COMMAND_AUTO_PASS = 3,
    QUEST_COMMAND_STEAL = 4,
    QUEST_COMMAND_PUSH = 5,
    QUEST_COMMAND_ITEM = 6,
    QUEST_COMMAND_SPECIAL_ACTION = 7,
    QUEST_COMMAND_ULTRA_ACTION = 8,
    QUEST_COMMAND_SKILLS_MENU = 9,
};
inline constexpr uint32_t kQuestLockTextBase = 45007;
inline constexpr uint32_t kSystemSenderText = 1206;

// Objective operators, comparing the achieved value a with the target t.
enum QuestObjectiveOperator {
    QUEST_OBJECTIVE_UNUSED = -1,
    QUEST_OBJECTIVE_ABOVE = 0,      // a > t
    QUEST_OBJECTIVE_AT_LEAST = 1,   // a >= t
    QUEST_OBJECTIVE_BELOW = 2,      // a < t
    QUEST_OBJECTIVE_AT_MOST = 3,    // a <= t
    QUEST_OBJECTIVE_EQUAL = 4,      // a == t
    QUEST_OBJECTIVE_NOT_EQUAL = 5,  // a != t
};

class CQuestAttributeInfo {
public:
    OrvoString Index;
    float Values[kQuestAttributeSlots] = {};    // node "value"
    int32_t Levels[kQuestAttributeSlots] = {};  // node "level"
    int32_t Type = 0;
};

class CQuestAvatarInfo {
public:
    OrvoString Index;
    int32_t Sex = 0;
    int32_t Parts[kQuestAvatarSlots] = {};
    int32_t Type = 0;
};

// Three items of kind 14 (node types 0-2) and one of kind 13 (node type 3); 0: none.
class CQuestItemInfo {
public:
    OrvoString Index;
    int32_t Items[kQuestItemSlots] = {};
    int32_t Type = 0;
    int32_t UltimateItem = 0;
};

class CQuestSkillInfo {
public:
    OrvoString Index;
    int32_t Special[kQuestSpecialSlots] = {};  // node types -4, -3, -2, -1
    int32_t Skills[kQuestSkillSlots] = {};
    int32_t Type = 0;
};

class CQuestFunctionInfo {
public:
    OrvoString Index;
    bool Allowed[kQuestCommandKinds] = {};  // by QuestCommandKind
    int32_t Type = 0;
};

// Also the record of a match's achieved statistics, in its value positions.
class CQuestObjectivesInfo {
public:
    CQuestObjectivesInfo() {
        for (int32_t& op : Formula) op = QUEST_OBJECTIVE_UNUSED;
    }
    OrvoString Index;
    int32_t Formula[kQuestObjectiveSlots];
    int32_t value[kQuestObjectiveSlots] = {};
};

class CQuestEmblemInfo {
public:
    OrvoString Index;
    int32_t Emblems[kQuestEmblemSlots] = {};
    int32_t Type = 0;
};

typedef std::map<OrvoString, CQuestAttributeInfo> CQuestAttributeTable;
typedef std::map<OrvoString, CQuestAvatarInfo> CQuestAvatarTable;
typedef std::map<OrvoString, CQuestItemInfo> CQuestItemTable;
typedef std::map<OrvoString, CQuestSkillInfo> CQuestSkillTable;
typedef std::map<OrvoString, CQuestFunctionInfo> CQuestFunctionTable;
typedef std::map<OrvoString, CQuestObjectivesInfo> CQuestObjectivesTable;
typedef std::map<OrvoString, CQuestEmblemInfo> CQuestEmblemTable;

// A price and reward grade ("Node" of a quest's "Settings"); rows no node sets keep these.
class CQuestGrade {
public:
    int32_t Grade = -1;
    OrvoWString Bonus;
    OrvoWString ExBonus;
    int32_t PriceType = -1;
    int32_t Price = 0;
    int32_t Times = -1;
    int32_t BonusType = -1;
    int32_t BonusValue = -1;
    int32_t BonusEx = -1;
};

// A computer player of a quest ("Node" of its "AI"); the texts name quest profiles.
class CQuestAIEntry {
public:
    OrvoWString name;
    OrvoString AIStyle;
    OrvoString AttributeIndex;
    OrvoString AIAvatar;
    OrvoString Item;
    OrvoString AIEmblem;
    int32_t Team = 0;
    int32_t Position = 0;
};

// A place of the player line-up ("Node" of a quest's "Player").
class CQuestPlayerEntry {
public:
    OrvoString AttributeIndex;
    OrvoString AvatarBoy;
    OrvoString AvatarGirl;
    OrvoString Skill;
    OrvoString Item;
    int32_t Position = 0;
};

class CQuestInfo {
public:
    int32_t QuestIndex = 0;
    OrvoWString QuestName;
    OrvoWString Description;  // backslash-n written in the file is a line break here
    OrvoWString Request;
    CQuestGrade Grades[kQuestGradeCount];  // row g for grade g
    int32_t Type = 0;
    int32_t Status = 0;
    int32_t Level = 0;
    OrvoWString QusetTips;
    // Kept by the quest screens and the quest record message, not read from the file.
    int32_t m_CurGrade = -1;
    int32_t m_ProgressValue = -1;
    uint8_t m_ProgressFlag = 0;
    int32_t GameMode = 0;
    int32_t VSMode = 0;
    OrvoString Function;  // name of the command profile
    int32_t Map = 0;
    int32_t GKLv = 0;
    int32_t FinishedType = 0;
    int32_t Blue = 0;
    int32_t Red = 0;
    OrvoString Objective;  // name of the objective set
    int32_t GameTime = 0;
    int32_t StartTime = 0;
    int32_t Hmin = 0, Bmin = 0, Lmin = 0, Fmin = 0;
    int32_t Hmax = 0, Bmax = 0, Lmax = 0, Fmax = 0;
    std::vector<CQuestAIEntry> AIs;
    std::vector<CQuestPlayerEntry> Players;
};

typedef std::map<int32_t, CQuestInfo> CQuestMap;
