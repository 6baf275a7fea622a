/*
 * Converts a player's setup record to and from its stored bytes, and fills room seats and setup
 * records. Pack and Unpack both walk EachField, with a writer or a reader as the visitor, so the
 * layout stands in one place. The player information travels as one block; the accessors decode
 * single fields from it on each call, so no second copy has to be kept in step. A room slot
 * becomes a single-player setup in two stages: FillFromSlot makes a seat of it, then
 * MatchPlayer_FromSingleSeat copies the seat's block and icons into a record.
 */
#include "loading/MatchPlayerInfo.h"

#include <cstring>

#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "net/KOGClient.h"

namespace {

// Offsets within the 464-byte player information, not within the packed record, where the block
// starts at 40: the name is at 4 here and at 44 there.
constexpr size_t kNameOffset = 4;
constexpr size_t kNameUnits = 80;
constexpr size_t kBodyKindOffset = 164;
constexpr size_t kLookOffset = 168;
constexpr size_t kUltimateOffset = 220;
constexpr size_t kCarriedOffset = 248;
constexpr size_t kExperienceOffset = 340;

// Every stored field at its offset: the one list that Pack writes and Unpack reads.
template <class Record, class Fields>
void EachField(Record& r, Fields& f) {
    // Pack passes a const record and the writer takes values; Unpack passes a mutable one and the
    // reader takes references, so one list serves both. A new field needs a line here and an
    // offset that overlaps no other within the 560 bytes.
    f.Byte(0, r.m_InUse);
    f.I32(4, r.m_Team);
    f.I32(8, r.m_Slot);
    f.I32(12, r.m_PlayerId);
    f.I32(16, r.m_Position);
    f.Byte(20, r.m_AzoneEnabled[0]);
    f.Byte(21, r.m_AzoneEnabled[1]);
    f.F32(24, r.m_AzoneHeight);
    f.F32(28, r.m_Zero[0]);
    f.F32(32, r.m_Zero[1]);
    f.F32(36, r.m_AzoneAngle);
    f.Bytes(CMatchPlayerInfo::kPlayerInfoOffset, r.m_PlayerInfo, CMatchPlayerInfo::kPlayerInfoSize);
    for (int i = 0; i < CMatchPlayerInfo::kIcons; ++i) f.I32(504 + 4 * size_t(i), r.m_IconIds[i]);
    f.I32(520, r.m_IconFrameKind);
    for (int i = 0; i < CMatchPlayerInfo::kExtraItems; ++i) f.I32(524 + 4 * size_t(i), r.m_ExtraItems[i]);
    f.I32(536, r.m_Reserved);
    f.Byte(540, r.m_Computer);
    f.Byte(544, r.m_ComputerControl);
    f.I32(548, r.m_KeeperLevel);
    f.I32(552, r.m_AIConfigId);
}

struct CFieldWriter {
    uint8_t* out;
    void Byte(size_t at, uint8_t value) { out[at] = value; }
    void I32(size_t at, int32_t value) { Block_WriteI32(out, at, value); }
    void F32(size_t at, float value) {
        // The bit pattern is copied, not converted, so a float comes back exactly as it was
        // stored.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Block_WriteU32(out, at, bits);
    }
    void Bytes(size_t at, const uint8_t* bytes, size_t n) { std::memcpy(out + at, bytes, n); }
};

struct CFieldReader {
    const uint8_t* in;
    void Byte(size_t at, uint8_t& value) { value = in[at]; }
    void I32(size_t at, int32_t& value) { value = Block_ReadI32(in, at); }
    void F32(size_t at, float& value) {
        const uint32_t bits = Block_ReadU32(in, at);
        std::memcpy(&value, &bits, sizeof value);
    }
    void Bytes(size_t at, uint8_t* bytes, size_t n) { std::memcpy(bytes, in + at, n); }
};

}  // namespace

int32_t CMatchPlayerInfo::CharacterId() const {
    return Block_ReadI32(m_PlayerInfo, 0);
}

std::u16string CMatchPlayerInfo::Name() const {
    std::u16string name;
    // A name that fills all 80 units has no terminator, so the count ends the loop: 4 + 2 * 80 =
    // 164, where the body kind begins.
    for (size_t i = 0; i < kNameUnits; ++i) {
        const uint16_t unit = Block_ReadU16(m_PlayerInfo, kNameOffset + 2 * i);
        if (unit == 0) break;
        name.push_back(char16_t(unit));
    }
    return name;
}

uint8_t CMatchPlayerInfo::BodyKind() const {
    return m_PlayerInfo[kBodyKindOffset];
}

uint32_t CMatchPlayerInfo::LookItem(int i) const {
    // The index is checked before it becomes an offset: 11 reads at 168 + 44 = 212, while 12 or -1
    // gives 0 and reads nothing.
    return i >= 0 && i < kLookItems ? Block_ReadU32(m_PlayerInfo, kLookOffset + 4 * size_t(i)) : 0;
}

int32_t CMatchPlayerInfo::UltimateId() const {
    return Block_ReadI32(m_PlayerInfo, kUltimateOffset);
}

int32_t CMatchPlayerInfo::CarriedItem(int i) const {
    return i >= 0 && i < kCarriedItems ? Block_ReadI32(m_PlayerInfo, kCarriedOffset + 4 * size_t(i)) : 0;
}

uint32_t CMatchPlayerInfo::Experience() const {
    return Block_ReadU32(m_PlayerInfo, kExperienceOffset);
}

void CMatchPlayerInfo::Pack(uint8_t out[kSize]) const {
    // The field list skips the gaps, such as bytes 1 to 3; clearing first gives them a fixed
    // value.
    std::memset(out, 0, kSize);
    CFieldWriter writer{out};
    EachField(*this, writer);
}

bool CMatchPlayerInfo::Unpack(const uint8_t* data, size_t size, CMatchPlayerInfo& out) {
    if (data == nullptr || size < kSize) return false;
    // Filled aside and copied at the end; bytes after the first 560 are ignored.
    CMatchPlayerInfo r;
    CFieldReader reader{data};
    EachField(r, reader);
    out = r;
    return true;
}

bool CRoomSeatInfo::FillFromSlot(const KOGRoomSlot& slot, bool ready) {
    if (!slot.inUse) return false;
    m_InUse = 1;
    // A seat can be filled again for another player, so without data the old block is cleared; the
    // emblems below are then looked up from zeros.
    if (slot.hasData)
        std::memcpy(m_PlayerInfo, slot.data, sizeof m_PlayerInfo);
    else
        std::memset(m_PlayerInfo, 0, sizeof m_PlayerInfo);
    m_UserId = int32_t(slot.userId);
    m_RoomSlot = slot.slotIndex;
    m_Owner = slot.master;
    // Icon 0 and frame kind 2 stand when there is no SYSTEMINFO.
    int32_t level[2] = {0, 2};
    const uint32_t experience = slot.hasData ? Block_ReadU32(slot.data, kExperienceOffset) : 0;
    if (SYSTEMINFO != nullptr) SYSTEMINFO->GetLevelIcon(experience, level);
    m_IconIds[0] = level[0];
    m_IconFrameKind = level[1];
    for (int kind = 1; kind <= 3; ++kind)
        m_IconIds[kind] = SYSTEMINFO != nullptr ? SYSTEMINFO->GetPlayerEmblem(kind, m_PlayerInfo) : 0;
    // A slot whose seat is -1 leaves the ready flag as it was.
    if (slot.seat != -1) m_Ready = ready ? 1 : 0;
    return true;
}

CMatchPlayerInfo MatchPlayer_FromSingleSeat(const CRoomSeatInfo& seat) {
    CMatchPlayerInfo record;
    record.m_PlayerId = seat.m_RoomSlot;
    record.m_Team = 0;
    record.m_Slot = 0;
    record.m_Position = 1;
    const uint8_t azone = SETTINGS != nullptr && SETTINGS->GetAzoneEnable() ? 1 : 0;
    record.m_AzoneEnabled[0] = record.m_AzoneEnabled[1] = azone;
    record.m_AzoneHeight = SETTINGS != nullptr ? SETTINGS->GetAZoneHeight() : 0.0f;
    record.m_AzoneAngle = SETTINGS != nullptr ? SETTINGS->GetAZoneAngle() : 0.0f;
    std::memcpy(record.m_PlayerInfo, seat.m_PlayerInfo, sizeof record.m_PlayerInfo);
    for (int i = 0; i < CMatchPlayerInfo::kIcons; ++i) record.m_IconIds[i] = seat.m_IconIds[i];
    // Fixed here, not copied from the seat, whose own frame kind follows the level.
    record.m_IconFrameKind = 3;
    return record;
}
