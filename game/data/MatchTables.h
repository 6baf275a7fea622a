#pragma once

// Tables the match reads: the goalkeeper tuning of "./Resource/goalkeeper/xml/AntiAI.xml", the
// action-item settings of "Resource/xml/Export/ActionItemSettingInfo.xml", the item drop
// weights of "Resource/xml/ItemDropRatioTypes.xml" and "./Resource/xml/ItemAutoDropRatioTypes.xml"
// and the face timelines of "Resource\xml\expression.xml".

#include <cstdint>
#include <map>
#include <vector>

#include "Common/OrvoArray.h"
#include "Common/OrvoString.h"

// ---------------------------------------------------------------------------------------------
// Goalkeeper tuning: per keeper kind ("AntiAI" "Index", engine integers throughout, a missing
// number reads as 0) three row maps: by the level of a human shooter ("RealVuge"), of a computer
// shooter ("AI") and by the score lead ("Goals", -11 to 11). The first entry of a key wins.

inline constexpr int kAntiAIMaxLead = 11;

class KeeperAntiAIRecord {
public:
    int32_t CATCH = 0;
    int32_t PUNCH = 0;
    int32_t MISS = 0;
    // The file gives hundredths: 150 is 1.5.
    float MOVESPD = 0.0f;
    float CATCHRADIUS = 0.0f;
    float CATCHHEIGHT = 0.0f;
    float PUNCHRADIUS_HAND = 0.0f;
    float PUNCHRADIUS_HEAD = 0.0f;
    float PUNCHRADIUS_BODY = 0.0f;
    float PUNCHRADIUS_FOOT = 0.0f;
};

typedef std::map<int32_t, KeeperAntiAIRecord> KeeperAntiAIRows;

class KeeperAntiAIEntry {
public:
    int32_t Level = 0;
    KeeperAntiAIRows RealVuge;
    KeeperAntiAIRows AI;
    KeeperAntiAIRows Goals;
};

typedef std::map<int32_t, KeeperAntiAIEntry> KeeperAntiAITable;

// ---------------------------------------------------------------------------------------------
// Action items: per item number ("Item" "Index") three effects, each read from the attributes
// named by a word and the effect's digit ("UserTargetType0", "Time2"). Durations are given in
// seconds and kept in frames of the fps setting (-1 stays -1). "Attribute<n>" holds up to five
// "id_value" pieces separated by ";". The first "Item" of a number wins.

inline constexpr int kActionItemEffectCount = 3;
inline constexpr int kActionItemAttributeCount = 5;

class ActionItemAttribute {
public:
    int32_t Id = 0;
    float Value = 0.0f;
};

class ActionItemEffect {
public:
    // Target types 200 to 202 also carry Catch, Punch and Miss.
    static bool HasKeeperValues(int32_t targetType) { return targetType >= 200 && targetType <= 202; }

    int32_t UserTargetType = 0;
    int32_t EffectedAmount = 0;
    int32_t Time = 0;  // in frames; -1 for no limit
    std::vector<ActionItemAttribute> Attributes;
    float Fury = 0.0f;
    int32_t Catch = 0;
    int32_t Punch = 0;
    int32_t Miss = 0;
};

class ActionItemSetting {
public:
    int32_t Index = 0;
    bool GoalReset = false;
    bool HalftimeReset = false;
    bool SecondReset = false;
    ActionItemEffect Effects[kActionItemEffectCount];
};

typedef std::map<int32_t, ActionItemSetting> ActionItemSettingTable;

// ---------------------------------------------------------------------------------------------
// Item drops. Drop ratio types ("Type" "ID") weight items ("Item" "ID", "Ratio"); the first of
// a type, and of an item within a type, wins. Automatic drop types ("AutoDrop" "TypeID") weight
// item counts ("ItemCount" "Value", "Perc"): each count is in the list "Perc" times, so a
// uniform pick is a weighted one; a type given twice adds to its list. Weights are counts that
// consumers repeat: a ratio outside 0 to kDropWeightLimit, and a Perc above it, are reported
// and skipped, as is a count that would make a list longer than kAutoDropListLimit.

inline constexpr int32_t kDropWeightLimit = 10000;
inline constexpr size_t kAutoDropListLimit = 100000;

class ItemDropRatio {
public:
    int32_t ItemId = 0;
    int32_t Ratio = 0;
};

typedef std::map<int32_t, ItemDropRatio> ItemDropRatioList;  // by item number
typedef std::map<int32_t, ItemDropRatioList> ItemDropRatioTable;
typedef std::map<int32_t, std::vector<int32_t>> ItemAutoDropTable;

// ---------------------------------------------------------------------------------------------
// Face timelines: per body animation ("Animation" "Name") the face frame ("Express" "Shader")
// that applies from each animation time ("Frame"), sorted by time. Kept in document order; the
// first timeline of a name is the one found.

class CExpressionFrame {
public:
    int32_t Shader = 0;
    int32_t Frame = 0;
};

class CExpressionInfo {
public:
    CExpressionInfo() : Frames(16) {}
    // The face frame at an animation time: the last frame that starts at or before it; the
    // first frame for a time before them all; -1 for an empty timeline.
    int32_t ShaderAt(int32_t time) const;

    OrvoString Name;
    OrvoArray<CExpressionFrame> Frames;
};

typedef OrvoArray<CExpressionInfo> CExpressionTable;
