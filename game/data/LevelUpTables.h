#pragma once

// How a character's attributes grow: the level-up block of "%s/Export/Levelup_C.xml" (per
// attribute and level the value and the cost of the next level-up; per body part and level the
// training experience needed) and the super stars of "%s/Export/SuperStar.xml" (named reference
// characters with their four body values), "%s" being the language folder.
//
// "Levelup_C.xml": root "Levelup", one "Level" element per level from level 1; each attribute
// of the twelve below holds "value;cost" (engine integers; a part that is missing reads as 0,
// with a report), "heart", "brain", "leg" and "foot" a decimal number each. Levels beyond 50
// are reported and ignored.

#include <cstdint>
#include <map>

#include "Common/OrvoString.h"

inline constexpr int kLevelUpAttributeCount = 12;
inline constexpr int kLevelUpLevelCount = 50;
inline constexpr int kBodyPartCount = 4;

// Attribute tables, in this order, named by their attribute in the file.
inline constexpr const char* kLevelUpAttributeNames[kLevelUpAttributeCount] = {
    "KICKPOWER", "PASSPOWER", "STARPOINTUP", "KICKPREISION", "DRIBBLESPEED", "RUNNINGSPEED",
    "KEEPING",   "BALANCE",   "INITFURY",    "FURYINC",      "AZONEACT",     "AZONEEFF"};
inline constexpr const char* kBodyPartNames[kBodyPartCount] = {"heart", "brain", "leg", "foot"};

// Payment kinds of a level-up's cost.
enum ELevelUpPayment { LEVELUP_PAY_STARS = 1, LEVELUP_PAY_BALANCE = 2 };

// Step k of an attribute table: level k + 1 of that attribute.
class CLevelUpStep {
public:
    uint32_t Value = 0;  // the attribute's value at that level
    uint32_t Cost = 0;   // the cost of the level-up to the next level
    int32_t Payment = LEVELUP_PAY_STARS;
};

class CLevelUpTable {
public:
    CLevelUpStep Attributes[kLevelUpAttributeCount][kLevelUpLevelCount];
    // Entry k: the training experience a body part needs from level k to level k + 1.
    int32_t Body[kBodyPartCount][kLevelUpLevelCount] = {};
};

class CSuperStarInfo {
public:
    OrvoString name;
    int32_t heart = 0;
    int32_t brain = 0;
    int32_t leg = 0;
    int32_t foot = 0;
};

// By position in the file, from 1.
typedef std::map<int32_t, CSuperStarInfo> CSuperStarTable;
