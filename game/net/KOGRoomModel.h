#pragma once

// The room the client sits in, as the room messages have told it: the six player slots with
// their records, the six seats with their slot, ready flag and state, the computer players'
// slots of a computer room, the client's own slot and the room's number. The client's room
// handlers fill it; screens and the match read it. Slot and seat numbers outside 0..5 answer
// "none" (a null slot, not ready, state 1), never an overflow.

#include <cstdint>

#include "net/KOGNetData.h"

struct KOGRoomSlot {
    static constexpr uint32_t kDataSize = 464;
    uint8_t inUse = 0;
    uint32_t userId = 0;
    uint32_t secondId = 0;
    uint8_t slotIndex = 0;
    int8_t seat = -1;
    uint8_t master = 0;
    uint8_t hasData = 0;
    uint8_t data[kDataSize] = {};
};

struct KOGRoomSeat {
    int8_t slot = -1;
    uint8_t ready = 0;
    uint32_t state = 1;
};

class KOGRoomModel {
public:
    static constexpr uint32_t kSlots = 6;

    // The slot's record while a player holds it; null otherwise.
    KOGRoomSlot* GetRoomSlot(uint32_t slot);
    // The record of the slot that sits on the seat; null for an empty seat.
    KOGRoomSlot* GetSeatSlot(uint32_t seat);
    bool IsSeatReady(uint32_t seat) const;
    uint32_t GetSeatState(uint32_t seat) const;
    // The seat of the client's own slot, -1 without one.
    int32_t GetOwnSeat() const;
    bool IsOwnSeatReady() const;
    // Every seat and slot empty (the own slot and the room number stay).
    void Reset();
    // A computer player of a computer room mode (16..20) at a position: its seat, or -1 for a
    // position the mode has no computer seat at, -2 for another mode, -3 for a position past 5.
    int32_t SetAISlot(int32_t roomMode, uint16_t position, const KOGRoomSlot& record);
    const KOGRoomSlot& GetAISlot(uint32_t n) const { return m_AISlots[n % kSlots]; }
    // The slot of a player joining (false, nothing changed, for a slot past 5 or one in use).
    bool Join(const KOGPlayerInfo& player);
    // The slot's new character and record (false for a slot not in use).
    bool Update(uint32_t slot, const KOGPlayerInfo& player);
    // The whole list of the room; the client's own user id finds its own slot.
    void TakeList(const KOGGameRoomPlayerList& list, uint32_t ownUserId);
    // The slot that holds a character (kSlots when none does).
    uint32_t SlotOfCharacter(uint32_t secondId) const;

    int32_t m_nOwnSlot = -1;
    uint32_t m_nRoomNumber = 0;
    KOGRoomSeat m_Seats[kSlots];
    KOGRoomSlot m_Slots[kSlots];
    uint32_t m_nUsedSlots = 0;
    KOGRoomSlot m_AISlots[kSlots];
    int32_t m_nAIRoomModeIndex = 0;
    int32_t m_nAIRoomMode = 1;
};
