#pragma once

// What the passage into a match hands to its match mode, and what the normal game mode keeps
// after it for the result screen: one setup per mode type (1 normal game, 2 practice, 3
// mission, 4 quest). The waiting room fills the normal game's player and computer tables; the
// single-player room the others'. The normal game mode keeps the last result record (the
// server's or a replay's) with its end state, and the room mode and map of its match.

#include <cstdint>

#include "loading/MatchPlayerInfo.h"
#include "loading/MatchResultRecord.h"

struct CMatchModeSetup {
    int32_t m_MapId = 0;
    int32_t m_LocalSlot = 0;
    CMatchPlayerTable m_Players;
    // The computer players of a room (normal game only).
    CMatchPlayerTable m_Computers;
    int32_t m_ModeIndex = 0;
    uint32_t m_GameInit = 0;
    int32_t m_QuestValues[3] = {};
    // The room mode: an index into the game's mode-code table (normal game).
    int32_t m_RoomMode = 0;
    CMatchResultRecord m_Result;
    // 0 playing, 1 ended with a result, 2 ended without, others as the mode sets them.
    int32_t m_EndState = 0;

    // A match about to start: its map, the local player's seat, the room mode and the start
    // value; not ended yet, and the player tables emptied for the seats to fill.
    void Begin(int32_t mapId, int32_t localSlot, int32_t roomMode, uint32_t gameInit) {
        m_MapId = mapId;
        m_LocalSlot = localSlot;
        m_RoomMode = roomMode;
        m_GameInit = gameInit;
        m_EndState = 0;
        m_Players.clear();
        m_Computers.clear();
    }
};

// The setup of a mode type 1 to 4 in the current game context (state/GameContext.h), which
// starts with every setup empty; any other type gets a scratch setup nobody reads.
CMatchModeSetup& MatchSetup(int32_t modeType);
