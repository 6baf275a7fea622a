/*
 * Keeps the account header and a raw data block for each character slot, reading and writing
 * fields in place at fixed byte offsets. The header must come first: StoreAccountHeader sets the
 * slot states and answers which characters to request, and StoreCharacterData then finds the slot
 * of an arriving block by the numbers in that header. Later balance, point and star updates go to
 * the header and the selected character.
 */
#include "data/AccountInfo.h"

#include <cstring>

#include "data/BlockField.h"
#include "data/GameDataReport.h"

namespace {

// Byte offsets into a character's block, down to the club number; the block's first four bytes
// hold the character number.
constexpr size_t kSexOffset = 100;
constexpr size_t kStarPointsOffset = 104;
constexpr size_t kEmptyStarsOffset = 108;
constexpr size_t kStarsOffset = 110;
constexpr size_t kExperienceOffset = 216;
constexpr size_t kDefaultItemsOffset = 220;
constexpr size_t kEquippedOffset = 268;
constexpr size_t kAttributeOffset = 895;
constexpr size_t kMemberFlagOffset = 956;
constexpr size_t kClubNumberOffset = 1056;
// This offset and the next count into the account header, not into a character's block.
constexpr size_t kBalanceOffset = 16;
constexpr size_t kLastSelectedOffset = 24;

}  // namespace

CAccountChar::CAccountChar() : m_State(CHARSTATE_NEW), m_DisplayFlag(false), m_Display() {
    std::memset(m_Data, 0, sizeof(m_Data));
}

int32_t CAccountChar::GetCharacterNumber() const {
    return Block_ReadI32(m_Data, 0);
}
int32_t CAccountChar::GetStarPoints() const {
    return Block_ReadI32(m_Data, kStarPointsOffset);
}
void CAccountChar::SetStarPoints(int32_t points) {
    Block_WriteI32(m_Data, kStarPointsOffset, points);
}
uint16_t CAccountChar::GetEmptyStars() const {
    return Block_ReadU16(m_Data, kEmptyStarsOffset);
}
uint16_t CAccountChar::GetStars() const {
    return Block_ReadU16(m_Data, kStarsOffset);
}
void CAccountChar::SetStars(uint16_t stars) {
    Block_WriteU16(m_Data, kStarsOffset, stars);
}
uint8_t CAccountChar::GetMemberFlag() const {
    return m_Data[kMemberFlagOffset];
}
int32_t CAccountChar::GetClubNumber() const {
    return Block_ReadI32(m_Data, kClubNumberOffset);
}
uint8_t CAccountChar::GetSex() const {
    return m_Data[kSexOffset];
}
uint32_t CAccountChar::GetExperience() const {
    return Block_ReadU32(m_Data, kExperienceOffset);
}
void CAccountChar::SetExperience(uint32_t points) {
    Block_WriteU32(m_Data, kExperienceOffset, points);
}
// Each slot takes four bytes, so slot 2 is read at 276. The slot is not checked here; the caller
// keeps it in range.
uint32_t CAccountChar::GetEquippedObject(int slot) const {
    return Block_ReadU32(m_Data, kEquippedOffset + 4 * size_t(slot));
}
void CAccountChar::SetEquippedObject(int slot, uint32_t objectId) {
    Block_WriteU32(m_Data, kEquippedOffset + 4 * size_t(slot), objectId);
}
uint32_t CAccountChar::GetDefaultItem(int slot) const {
    return Block_ReadU32(m_Data, kDefaultItemsOffset + 4 * size_t(slot));
}

uint8_t CAccountChar::GetAttributeLevel(int attribute) const {
    if (attribute < 0 || attribute >= kAttributeCount) return 0;
    return m_Data[kAttributeOffset + size_t(attribute)];
}

void CAccountChar::StoreData(const uint8_t* block) {
    std::memcpy(m_Data, block, sizeof(m_Data));
    // Any nonzero flag is stored as 1, so after a store GetMemberFlag answers just 0 or 1.
    m_Data[kMemberFlagOffset] = m_Data[kMemberFlagOffset] != 0 ? 1 : 0;
}

void CAccountChar::ClearData() {
    std::memset(m_Data, 0, sizeof(m_Data));
}

void CAccountChar::AddStarPoints(int32_t change) {
    // Summed in 64 bits, so a large change cannot overflow before the clamp to 0.
    int64_t points = int64_t(GetStarPoints()) + change;
    if (points < 0) points = 0;
    uint16_t empty = GetEmptyStars();
    uint16_t stars = GetStars();
    // Every full kStarPointsPerStar turns one empty star into a filled one. With two empty stars
    // and points for two and a half, both are filled and the half remains as points.
    while (points >= kStarPointsPerStar) {
        // With no empty star left, or the star counter at its 16-bit limit, the points stop at
        // exactly one star's worth and the surplus is dropped. That also ends the loop, which
        // would otherwise take an empty count of 0 below zero.
        if (empty == 0 || stars == 0xFFFF) {
            points = kStarPointsPerStar;
            break;
        }
        --empty;
        ++stars;
        points -= kStarPointsPerStar;
    }
    SetStarPoints(int32_t(points));
    Block_WriteU16(m_Data, kEmptyStarsOffset, empty);
    SetStars(stars);
}

bool CAccountChar::LevelUp(int attribute, int32_t cost) {
    if (attribute < 0 || attribute >= kAttributeCount) return false;
    uint8_t& level = m_Data[kAttributeOffset + size_t(attribute)];
    // The level is one byte and stays at 255 instead of wrapping to 0.
    if (level < 0xFF) ++level;
    const int64_t stars = int64_t(GetStars()) - cost;
    // The result is clamped to the 16-bit field: 3 stars at a cost of 5 leave 0, not a wrapped
    // 65534.
    SetStars(uint16_t(stars < 0 ? 0 : stars > 0xFFFF ? 0xFFFF : stars));
    return true;
}

// A selection of -1 means none, which lets the first header choose the slot.
CAccountInfo::CAccountInfo() : m_SelectedChar(-1) {
    std::memset(m_Header, 0, sizeof(m_Header));
}

int32_t CAccountInfo::GetCharacterNumber(int slot) const {
    if (slot < 0 || slot >= kAccountCharCount) return -1;
    return Block_ReadI32(m_Header, 4 + 4 * size_t(slot));
}

int32_t CAccountInfo::GetBalance() const {
    return Block_ReadI32(m_Header, kBalanceOffset);
}
void CAccountInfo::SetBalance(int32_t balance) {
    Block_WriteI32(m_Header, kBalanceOffset, balance);
}
int8_t CAccountInfo::GetLastSelectedSlot() const {
    return int8_t(m_Header[kLastSelectedOffset]);
}

CAccountChar* CAccountInfo::GetSelectedChar() {
    if (m_SelectedChar < 0 || m_SelectedChar >= kAccountCharCount) return nullptr;
    return &m_Chars[m_SelectedChar];
}

const CAccountChar* CAccountInfo::GetSelectedChar() const {
    // The shared lookup changes no member, so casting const away here has no effect on the object.
    return const_cast<CAccountInfo*>(this)->GetSelectedChar();
}

CAccountChar* CAccountInfo::FindChar(int32_t number) {
    // The number -1 marks an empty slot in the header; without this test a search for it would
    // return an empty slot's record.
    if (number == -1) return nullptr;
    for (int slot = 0; slot < kAccountCharCount; ++slot) {
        if (GetCharacterNumber(slot) == number) return &m_Chars[slot];
    }
    return nullptr;
}

unsigned CAccountInfo::StoreAccountHeader(const uint8_t* header, uint32_t flag) {
    // Flag 0 clears just the header, without reading the block given; the character records and
    // the selection stay as they were, and nothing is to be requested.
    if (flag == 0) {
        std::memset(m_Header, 0, sizeof(m_Header));
        return 0;
    }
    std::memcpy(m_Header, header, sizeof(m_Header));
    // A selection already made outlives later headers; the header's last slot counts only while
    // nothing is selected.
    if (m_SelectedChar == -1) {
        const int last = GetLastSelectedSlot();
        if (last >= 0 && last < kAccountCharCount) {
            m_SelectedChar = last;
        } else if (last != -1) {
            GameData_Report("account data: last selected slot %d is not a character slot; none selected",
                            last);
        }
    }
    unsigned requests = 0;
    for (int slot = 0; slot < kAccountCharCount; ++slot) {
        CAccountChar& record = m_Chars[slot];
        if (GetCharacterNumber(slot) == -1) {
            record.ClearData();
            record.m_State = CHARSTATE_EMPTY;
            continue;
        }
        // The old block stays in the record until StoreCharacterData overwrites it, so the state
        // tells whether the data is current.
        record.m_State = CHARSTATE_REQUESTED;
        record.m_DisplayFlag = false;
        // One bit for each slot to request: characters in slots 0 and 2 give 1 + 4 = 5.
        requests |= 1u << slot;
    }
    return requests;
}

int CAccountInfo::StoreCharacterData(const uint8_t* block) {
    const int32_t number = Block_ReadI32(block, 0);
    for (int slot = 0; slot < kAccountCharCount; ++slot) {
        // A block numbered -1 must not match the empty slots, which carry the same number; it
        // falls through to the report.
        if (number == -1 || GetCharacterNumber(slot) != number) continue;
        m_Chars[slot].StoreData(block);
        m_Chars[slot].m_State = CHARSTATE_RECEIVED;
        return slot;
    }
    GameData_Report("character data: character %d belongs to no slot of the account; ignored", number);
    return -1;
}

void CAccountInfo::ApplySelfBalance(int32_t balance, int32_t starPoints, int32_t stars) {
    // For each of the three values -1 means unchanged. The balance belongs to the account and is
    // set even with no character selected.
    if (balance != -1) SetBalance(balance);
    CAccountChar* selected = GetSelectedChar();
    if (selected == nullptr) return;
    // The points are stored as given, without the conversion into stars that AddStarPoints does.
    if (starPoints != -1) selected->SetStarPoints(starPoints);
    if (stars != -1) selected->SetStars(uint16_t(stars));
}
