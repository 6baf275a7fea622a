#pragma once

// What a room or the server decided for one match, as the mode keeps it from the set-up until
// the next match: the local slot, the map, the players by slot, the game-mode code's index,
// the clock's length and flags, and afterwards the server's result record with the final
// scores. The stage build reads it (MatchMode::BuildStage); the phases fill its result.
//
// A player entry is what the stage builder makes a field player from: team, slot, entry id,
// name, look, body kind, the twelve attributes with their two rows of flags, its ultimate, the
// items it carries and those the match gives it besides, the emblems of its name tag, its
// experience, and whether a computer controls it (with its AI level).

#include <cstdint>
#include <map>

#include "Common/OrvoString.h"

inline constexpr int kMatchLookParts = 12;
inline constexpr int kMatchAttributes = 12;
inline constexpr int kMatchCarriedItems = 3;
inline constexpr int kMatchIcons = 4;
inline constexpr int kMatchResultSize = 352;
// Offsets in the result record.
inline constexpr int kResultPointsOffset = 244;
inline constexpr int kResultOutcomeOffset = 338;
inline constexpr int kResultEntries = 6;

struct CMatchEntry {
    int32_t m_Team = 0;
    int32_t m_Slot = 0;
    int32_t m_EntryId = 0;
    int32_t m_CharacterId = 0;
    OrvoWString m_strName;
    int32_t m_Look[kMatchLookParts] = {};
    float m_Attributes[kMatchAttributes] = {};
    uint8_t m_AttributeFlags[kMatchAttributes] = {};
    uint8_t m_AttributeFlagsB[kMatchAttributes] = {};
    // 1 the boys' voices and dance, other values the girls'.
    int8_t m_BodyKind = 0;
    int32_t m_UltimateId = 0;
    // The usable items of the player's three item slots (0 none), which a room match gives it.
    int32_t m_CarriedItems[kMatchCarriedItems] = {};
    // Items every mode gives the player besides (a quest's computer players' from its data).
    int32_t m_ExtraItems[kMatchCarriedItems] = {};
    // Level icon, player emblem, club emblem and a fourth emblem (0 none).
    int32_t m_IconIds[kMatchIcons] = {};
    uint32_t m_Experience = 0;
    bool m_bComputer = false;
    int32_t m_AILevel = 0;
    // The computer player's record in the AI attribute table (-1: the settings' defaults).
    int32_t m_AIAttributeIndex = -1;
    // The result figures the match adds (games, wins, two statistics sums, points).
    int32_t m_Games = 0;
    int32_t m_Wins = 0;
    int32_t m_StatSums[2] = {};
    int32_t m_Points = 0;
};
// By slot, in slot order.
typedef std::map<int32_t, CMatchEntry> CMatchEntryTable;

struct CMatchSetup {
    int32_t m_LocalSlot = 0;
    // -1: drawn from SYSTEMINFO's map list with the shared generator.
    int32_t m_MapId = 0;
    int32_t m_PlayMapId = 0;
    CMatchEntryTable m_Players;
    int32_t m_PlayerCount = 0;
    int32_t m_ModeCodeIndex = 1;
    bool m_bShortStart = false;
    // In frames.
    int32_t m_MatchLength = 0;
    int32_t m_ExtraValue = 0;
    bool m_bRedZone = false;
    bool m_bWholeLength = false;
    bool m_bHalfTimeBreak = false;
    // The server's last result record; byte 0 is its valid flag.
    uint8_t m_ResultRecord[kMatchResultSize] = {};
    // The final scores of team 0 and team 1, then two values of a quest.
    int32_t m_ResultValues[4] = {0, 0, 0, 1};
};
