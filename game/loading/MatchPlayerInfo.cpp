#include "loading/MatchPlayerInfo.h"

#include <cstring>

#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "net/KOGClient.h"

namespace {

constexpr size_t kNameOffset = 4;
constexpr size_t kNameUnits = 80;
constexpr size_t kBodyKindOffset = 164;
constexpr size_t kLookOffset = 168;
constexpr size_t kExperienceOffset = 340;

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float Real(uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

int32_t CMatchPlayerInfo::CharacterId() const {
    return Block_ReadI32(m_PlayerInfo, 0);
}

std::u16string CMatchPlayerInfo::Name() const {
    std::u16string name;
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
    return i >= 0 && i < kLookItems ? Block_ReadU32(m_PlayerInfo, kLookOffset + 4 * size_t(i)) : 0;
}

void CMatchPlayerInfo::Pack(uint8_t out[kSize]) const {
    std::memset(out, 0, kSize);
    out[0] = m_InUse;
    Block_WriteI32(out, 4, m_Team);
    Block_WriteI32(out, 8, m_Slot);
    Block_WriteI32(out, 12, m_PlayerId);
    Block_WriteI32(out, 16, m_Position);
    out[20] = m_AzoneEnabled[0];
    out[21] = m_AzoneEnabled[1];
    Block_WriteU32(out, 24, Bits(m_AzoneHeight));
    Block_WriteU32(out, 28, Bits(m_Zero[0]));
    Block_WriteU32(out, 32, Bits(m_Zero[1]));
    Block_WriteU32(out, 36, Bits(m_AzoneAngle));
    std::memcpy(out + kPlayerInfoOffset, m_PlayerInfo, kPlayerInfoSize);
    for (int i = 0; i < kIcons; ++i) Block_WriteI32(out, 504 + 4 * size_t(i), m_IconIds[i]);
    Block_WriteI32(out, 520, m_IconFrameKind);
    for (int i = 0; i < kExtraItems; ++i) Block_WriteI32(out, 524 + 4 * size_t(i), m_ExtraItems[i]);
    Block_WriteI32(out, 536, m_Reserved);
    out[540] = m_Computer;
    out[544] = m_ComputerControl;
    Block_WriteI32(out, 548, m_KeeperLevel);
    Block_WriteI32(out, 552, m_AIConfigId);
}

bool CMatchPlayerInfo::Unpack(const uint8_t* data, size_t size, CMatchPlayerInfo& out) {
    if (data == nullptr || size < kSize) return false;
    CMatchPlayerInfo r;
    r.m_InUse = data[0];
    r.m_Team = Block_ReadI32(data, 4);
    r.m_Slot = Block_ReadI32(data, 8);
    r.m_PlayerId = Block_ReadI32(data, 12);
    r.m_Position = Block_ReadI32(data, 16);
    r.m_AzoneEnabled[0] = data[20];
    r.m_AzoneEnabled[1] = data[21];
    r.m_AzoneHeight = Real(Block_ReadU32(data, 24));
    r.m_Zero[0] = Real(Block_ReadU32(data, 28));
    r.m_Zero[1] = Real(Block_ReadU32(data, 32));
    r.m_AzoneAngle = Real(Block_ReadU32(data, 36));
    std::memcpy(r.m_PlayerInfo, data + kPlayerInfoOffset, kPlayerInfoSize);
    for (int i = 0; i < kIcons; ++i) r.m_IconIds[i] = Block_ReadI32(data, 504 + 4 * size_t(i));
    r.m_IconFrameKind = Block_ReadI32(data, 520);
    for (int i = 0; i < kExtraItems; ++i) r.m_ExtraItems[i] = Block_ReadI32(data, 524 + 4 * size_t(i));
    r.m_Reserved = Block_ReadI32(data, 536);
    r.m_Computer = data[540];
    r.m_ComputerControl = data[544];
    r.m_KeeperLevel = Block_ReadI32(data, 548);
    r.m_AIConfigId = Block_ReadI32(data, 552);
    out = r;
    return true;
}

bool CRoomSeatInfo::FillFromSlot(const KOGRoomSlot& slot, bool ready) {
    if (!slot.inUse) return false;
    m_InUse = 1;
    if (slot.hasData)
        std::memcpy(m_PlayerInfo, slot.data, sizeof m_PlayerInfo);
    else
        std::memset(m_PlayerInfo, 0, sizeof m_PlayerInfo);
    m_UserId = int32_t(slot.userId);
    m_RoomSlot = slot.slotIndex;
    m_Owner = slot.master;
    int32_t level[2] = {0, 2};
    const uint32_t experience = slot.hasData ? Block_ReadU32(slot.data, kExperienceOffset) : 0;
    if (SYSTEMINFO != nullptr) SYSTEMINFO->GetLevelIcon(experience, level);
    m_IconIds[0] = level[0];
    m_IconFrameKind = level[1];
    for (int kind = 1; kind <= 3; ++kind)
        m_IconIds[kind] = SYSTEMINFO != nullptr ? SYSTEMINFO->GetPlayerEmblem(kind, m_PlayerInfo) : 0;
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
    record.m_IconFrameKind = 3;
    return record;
}
