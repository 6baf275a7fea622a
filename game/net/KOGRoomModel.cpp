/*
 * Keeps the numbers that tie slots and seats together, with -1 for no link, and answers questions
 * by following them. Players enter one at a time through Join or as a whole through TakeList, both
 * by way of FillSlot, and Update refreshes one already present. Seats are not assigned to players
 * here; the client's handlers write those links into the public arrays. Questions about the own
 * seat go from the own slot to its seat and only then to the seat's ready flag.
 */
#include "net/KOGRoomModel.h"

#include <algorithm>
#include <cstring>

namespace {

// The row is the room mode minus 16, the column the position; the value is both the index in
// m_AISlots and the seat. Mode 19 with position 4 gives 3.
const int8_t kAISeat[5][6] = {
    {-1, -1, 1, -1, -1, -1}, {-1, -1, 1, 3, -1, -1}, {-1, -1, 2, 3, -1, -1},
    {-1, -1, -1, 1, 3, 5},   {-1, 2, 4, 1, 3, 5},
};

// A shorter block fills what it has; the rest is zero.
void TakeData(KOGRoomSlot& s, const std::vector<uint8_t>& data) {
    std::memset(s.data, 0, sizeof s.data);
    std::memcpy(s.data, data.data(), std::min<size_t>(data.size(), KOGRoomSlot::kDataSize));
    s.hasData = 1;
}

void FillSlot(KOGRoomSlot& s, const KOGPlayerInfo& p, uint32_t slot) {
    s.inUse = 1;
    // A player entering has no seat until a seat table names this slot.
    s.seat = -1;
    s.userId = p.m_nUserID;
    s.secondId = p.m_nSecondID;
    s.master = p.m_bMaster;
    s.slotIndex = uint8_t(slot);
    // Without a record the old bytes in data are not cleared, so hasData has to be checked before
    // they are used.
    if (!p.m_Data.empty())
        TakeData(s, p.m_Data);
    else
        s.hasData = 0;
}

}  // namespace

KOGRoomSlot* KOGRoomModel::GetRoomSlot(uint32_t slot) {
    if (slot >= kSlots || !m_Slots[slot].inUse) return nullptr;
    return &m_Slots[slot];
}

KOGRoomSlot* KOGRoomModel::GetSeatSlot(uint32_t seat) {
    if (seat >= kSlots) return nullptr;
    int8_t s = m_Seats[seat].slot;
    if (s < 0 || s > 5) return nullptr;
    return &m_Slots[s];
}

bool KOGRoomModel::IsSeatReady(uint32_t seat) const {
    return seat < kSlots && m_Seats[seat].ready;
}

uint32_t KOGRoomModel::GetSeatState(uint32_t seat) const {
    return seat < kSlots ? m_Seats[seat].state : 1;
}

int32_t KOGRoomModel::GetOwnSeat() const {
    if (m_nOwnSlot < 0 || m_nOwnSlot > 5) return -1;
    return m_Slots[m_nOwnSlot].seat;
}

bool KOGRoomModel::IsOwnSeatReady() const {
    int32_t seat = GetOwnSeat();
    return seat >= 0 && seat < int32_t(kSlots) && m_Seats[seat].ready;
}

void KOGRoomModel::Reset() {
    for (KOGRoomSeat& s : m_Seats) s = KOGRoomSeat{};
    for (KOGRoomSlot& s : m_Slots) s.inUse = 0;
    for (KOGRoomSlot& s : m_AISlots) s.inUse = 0;
    m_nUsedSlots = 0;
    m_nAIRoomModeIndex = 0;
    m_nAIRoomMode = 1;
}

int32_t KOGRoomModel::SetAISlot(int32_t roomMode, uint16_t position, const KOGRoomSlot& record) {
    if (roomMode < 16 || roomMode > 20) return -2;
    if (position >= kSlots) return -3;
    int8_t a = kAISeat[roomMode - 16][position];
    if (a < 0) return -1;
    m_AISlots[a] = record;
    // Replaces whatever seat the copied record carried, so that seat and index agree.
    m_AISlots[a].seat = a;
    m_nAIRoomMode = roomMode;
    m_nAIRoomModeIndex = roomMode - 15;
    return a;
}

bool KOGRoomModel::Join(const KOGPlayerInfo& player) {
    if (player.m_nSlot >= kSlots) return false;  // no seventh slot
    uint32_t slot = player.m_nSlot;
    if (m_Slots[slot].inUse) return false;
    FillSlot(m_Slots[slot], player, slot);
    ++m_nUsedSlots;
    return true;
}

bool KOGRoomModel::Update(uint32_t slot, const KOGPlayerInfo& player) {
    if (slot >= kSlots || !m_Slots[slot].inUse) return false;
    KOGRoomSlot& s = m_Slots[slot];
    // Only the second id and the record change; user id, seat and master flag stay.
    s.secondId = player.m_nSecondID;
    if (!player.m_Data.empty()) TakeData(s, player.m_Data);
    return true;
}

void KOGRoomModel::TakeList(const KOGGameRoomPlayerList& list, uint32_t ownUserId) {
    uint32_t used = 0;
    for (const auto& [key, p] : list.m_Players) {
        if (key >= kSlots) continue;
        FillSlot(m_Slots[key], *p, key);
        if (p->m_nUserID == ownUserId) m_nOwnSlot = int32_t(key);
        ++used;
    }
    m_nUsedSlots = used;
}

uint32_t KOGRoomModel::SlotOfCharacter(uint32_t secondId) const {
    for (uint32_t i = 0; i < kSlots; ++i)
        if (m_Slots[i].inUse && m_Slots[i].secondId == secondId) return i;
    return kSlots;
}
