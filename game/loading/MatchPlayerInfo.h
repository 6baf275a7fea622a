#pragma once

// The per-player match setup record, the player tables of the match modes, and the room seat
// record that a setup record is built from.
//
// CMatchPlayerInfo is stored (replay files, the mode's tables) as 560 bytes, little-endian:
//   0 in use (byte)            4 team              8 slot             12 player id
//   16 position                20, 21 A-zone enabled (bytes)          24 A-zone height (float)
//   28, 32 zero (floats)       36 A-zone angle (float)
//   40 the room's 464-byte player information: 0 character id, 4 name (UTF-16, 80 units),
//      164 body kind, 168 twelve item ids, 220 UA id, 248 three usable items, 260..331 the
//      attributes, 332..351 five running totals (the third the experience)
//   504 four icon ids          520 icon frame kind    524 three extra item ids
//   536 reserved               540 computer flag (byte)
//   544 computer control (byte)  548 keeper level     552 AI configuration id
// Padding bytes are written as zeros and never read.
//
// A mode's player table is ordered by key (the seat in the waiting room; 0 for the player of
// a single-player room); its index operation inserts a default record.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct KOGRoomSlot;

class CMatchPlayerInfo {
public:
    static constexpr size_t kSize = 560;
    static constexpr size_t kPlayerInfoSize = 464;
    static constexpr size_t kPlayerInfoOffset = 40;
    static constexpr int kIcons = 4;
    static constexpr int kExtraItems = 3;
    static constexpr int kLookItems = 12;

    uint8_t m_InUse = 0;
    int32_t m_Team = 0;
    int32_t m_Slot = 0;
    int32_t m_PlayerId = -1;
    int32_t m_Position = 1;
    uint8_t m_AzoneEnabled[2] = {};
    float m_AzoneHeight = 0.0f;
    float m_Zero[2] = {};
    float m_AzoneAngle = 0.0f;
    uint8_t m_PlayerInfo[kPlayerInfoSize] = {};
    int32_t m_IconIds[kIcons] = {};
    int32_t m_IconFrameKind = 3;
    int32_t m_ExtraItems[kExtraItems] = {};
    int32_t m_Reserved = 0;
    uint8_t m_Computer = 0;
    uint8_t m_ComputerControl = 0;
    int32_t m_KeeperLevel = 1;
    int32_t m_AIConfigId = 1001;

    static constexpr int kCarriedItems = 3;

    // Fields of the player information.
    int32_t CharacterId() const;
    std::u16string Name() const;
    uint8_t BodyKind() const;
    uint32_t LookItem(int i) const;
    int32_t UltimateId() const;
    // The usable item the player carries in item slot i (0 to 2); 0 for none or another i.
    int32_t CarriedItem(int i) const;
    uint32_t Experience() const;

    void Pack(uint8_t out[kSize]) const;
    // False, leaving `out` as it was, for fewer than kSize bytes.
    static bool Unpack(const uint8_t* data, size_t size, CMatchPlayerInfo& out);
};

typedef std::map<int32_t, CMatchPlayerInfo> CMatchPlayerTable;

// A seat of a room as the room screens keep it.
class CRoomSeatInfo {
public:
    explicit CRoomSeatInfo(uint8_t computer = 0) : m_Computer(computer) {}

    // The seat of a room slot in use: its player information (zeros without one), user id,
    // room slot index, owner flag, level icon and frame kind, the three emblems, and the ready
    // flag of its seat. A slot not in use changes nothing; false then.
    bool FillFromSlot(const KOGRoomSlot& slot, bool ready);

    uint8_t m_InUse = 0;
    uint8_t m_Ready = 0;
    uint8_t m_Computer = 0;
    int32_t m_Position = 3;
    int32_t m_UserId = 0;
    uint8_t m_Owner = 0;
    int32_t m_RoomSlot = 0;
    uint8_t m_PlayerInfo[CMatchPlayerInfo::kPlayerInfoSize] = {};
    int32_t m_IconIds[CMatchPlayerInfo::kIcons] = {};
    int32_t m_IconFrameKind = 2;
    int32_t m_RoomValues[4] = {30, 15, 0, 0};
};

// The setup record of a single-player room's player: the seat's room slot index as player id,
// team, slot and position of a lone player, the A-zone settings, the seat's player information
// and icons, frame kind 3; not in use.
CMatchPlayerInfo MatchPlayer_FromSingleSeat(const CRoomSeatInfo& seat);
