/*
 * Decodes a character's raw data block at fixed byte offsets, writes a few of its fields back, and
 * looks up the level and bonus tables that SYSTEMINFO holds. Accessors that take an index answer 0
 * when it is out of range, so callers may pass one unchecked. BonusByKind joins those accessors
 * with the inventory and the Bonus table into one sum per kind. The table lookups add or answer
 * nothing while SYSTEMINFO is null.
 */
#include "gui/shared/ProgressAccount.h"

#include <cstdarg>
#include <cstring>
#include <set>
#include <vector>

#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "platform/Report.h"
#include "system/GameApp.h"

namespace progress {

namespace {

// A filter whose replacement keeps failing is not asked for ever.
constexpr int kMaxFilterPasses = 16;
// Byte offsets into m_Data. The name's 32 units fill bytes 4 to 67, right up to the birthday at
// 68, and the comment's 32 units fill 320 to 383, right up to the role byte at 384, so neither
// field can take another unit.
constexpr size_t kNameOffset = 4;
constexpr size_t kNameUnits = 32;
constexpr size_t kCommentOffset = 320;
constexpr size_t kRoleOffset = 384;
constexpr size_t kTrainingOffset = 908;
constexpr size_t kSpecialItemsOffset = 958;
constexpr size_t kFreeQuestsOffset = 998;
constexpr size_t kDoubleRewardsOffset = 1000;
constexpr size_t kClubFactorOffset = 1072;
constexpr size_t kClubBonusOffset = 1082;

// Boosters of the special item list and the bonus kinds of their part.
struct CBooster {
    uint16_t item;
    int kinds[2];
};
// BonusByKind uses these kinds, and those of kClubBonusKinds, as indexes without a range check, so
// each must stay within 0 to kBonusKinds - 1.
constexpr CBooster kBoosters[] = {{9002, {1, 3}}, {9003, {2, 10}}, {9004, {4, 6}}, {9005, {5, 7}}};
constexpr int32_t kBoosterBonus = 3;
// The bonus kinds the club bonus bytes add to, in their order.
constexpr int kClubBonusKinds[kClubBonusBytes] = {2, 10, 1, 3, 6, 4, 5, 7};

// Follows the object id to its inventory entry, takes that entry's values as ids into the Bonus
// table, and adds each Plus to the sum of its Type. The sums are added to, not cleared, so the
// caller zeroes them first.
void AddObjectBonuses(const CAccountChar& c, uint32_t objectId, int32_t sums[kBonusKinds]) {
    const auto object = c.m_Inventory.find(objectId);
    if (object == c.m_Inventory.end() || SYSTEMINFO == nullptr) return;
    for (uint16_t id : object->second.m_Values) {
        const auto bonus = SYSTEMINFO->m_BonusInfoTable.find(id);
        if (bonus == SYSTEMINFO->m_BonusInfoTable.end()) continue;
        const int32_t kind = bonus->second.Type;
        // Type comes from table data, so it is checked before it indexes the sums.
        if (kind >= 0 && kind < kBonusKinds) sums[kind] += bonus->second.Plus;
    }
}

}  // namespace

CAccountChar* SelectedCharacter() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
}

// Stops at the first zero unit or after 32 units, as a name that fills the field has no
// terminator.
std::u16string CharacterName(const CAccountChar& c) {
    std::u16string name;
    for (size_t i = 0; i < kNameUnits; ++i) {
        const char16_t unit = char16_t(Block_ReadU16(c.m_Data, kNameOffset + 2 * i));
        if (unit == 0) break;
        name.push_back(unit);
    }
    return name;
}

// The enumerator's value is itself the byte offset, so it must name the start of a four-byte field
// inside the block.
int32_t Statistic(const CAccountChar& c, EStatistic field) {
    return Block_ReadI32(c.m_Data, field);
}

uint32_t EquippedObject(const CAccountChar& c, int slot) {
    if (slot < 0 || slot >= kEquippedObjects) return 0;
    return c.GetEquippedObject(slot);
}

uint32_t DefaultPart(const CAccountChar& c, int slot) {
    if (slot < 0 || slot >= kDefaultParts) return 0;
    return c.GetDefaultItem(slot);
}

uint16_t SpecialItem(const CAccountChar& c, int index) {
    if (index < 0 || index >= kSpecialItems) return 0;
    return Block_ReadU16(c.m_Data, kSpecialItemsOffset + 2 * size_t(index));
}

bool HoldsSpecialItem(const CAccountChar& c, uint16_t item) {
    for (int i = 0; i < kSpecialItems; ++i)
        if (SpecialItem(c, i) == item) return true;
    return false;
}

int16_t FreeQuestsLeft(const CAccountChar& c) {
    return int16_t(Block_ReadU16(c.m_Data, kFreeQuestsOffset));
}

int16_t DoubleRewardsLeft(const CAccountChar& c) {
    return int16_t(Block_ReadU16(c.m_Data, kDoubleRewardsOffset));
}

// Negative counts survive the unsigned store: -1 is written as 65535, and the int16_t cast in the
// readers turns it back into -1.
void SetQuestCounters(CAccountChar& c, int16_t freeQuests, int16_t doubleRewards) {
    Block_WriteU16(c.m_Data, kFreeQuestsOffset, uint16_t(freeQuests));
    Block_WriteU16(c.m_Data, kDoubleRewardsOffset, uint16_t(doubleRewards));
}

int32_t TrainingExperience(const CAccountChar& c, int part) {
    if (part < 0 || part >= kBodyParts) return 0;
    return Block_ReadI32(c.m_Data, kTrainingOffset + 4 * size_t(part));
}

double ClubFactor(const CAccountChar& c) {
    double factor = 0.0;
    // Copied as bytes, because reading m_Data through a double pointer would break the language's
    // aliasing and alignment rules.
    std::memcpy(&factor, c.m_Data + kClubFactorOffset, sizeof factor);
    return factor;
}

uint8_t ClubBonus(const CAccountChar& c, int index) {
    return index >= 0 && index < kClubBonusBytes ? c.m_Data[kClubBonusOffset + size_t(index)] : 0;
}

std::u16string SelfComment(const CAccountChar& c) {
    std::u16string text;
    for (int i = 0; i < kCommentUnits; ++i) {
        const char16_t unit = char16_t(Block_ReadU16(c.m_Data, kCommentOffset + 2 * size_t(i)));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

// A comment of five units fills units 0 to 4 and zeroes 5 to 31, so nothing of a longer old one
// remains. One of 32 units or more leaves no terminator, and SelfComment then stops by count.
void SetSelfComment(CAccountChar& c, const std::u16string& comment) {
    for (int i = 0; i < kCommentUnits; ++i)
        Block_WriteU16(c.m_Data, kCommentOffset + 2 * size_t(i),
                       size_t(i) < comment.size() ? uint16_t(comment[size_t(i)]) : 0);
}

std::string Birthday(const CAccountChar& c) {
    constexpr size_t kBirthday = 68, kBirthdayBytes = 32;
    std::string text;
    for (size_t i = 0; i < kBirthdayBytes && c.m_Data[kBirthday + i] != 0; ++i)
        text.push_back(char(c.m_Data[kBirthday + i]));
    return text;
}

uint8_t Role(const CAccountChar& c) {
    return c.m_Data[kRoleOffset];
}

uint8_t CodeLevel(const CAccountChar& c, int code) {
    return code >= 1 && code <= 12 ? c.GetAttributeLevel(code - 1) : 0;
}

void BonusByKind(const CAccountChar& c, int32_t sums[kBonusKinds]) {
    for (int k = 0; k < kBonusKinds; ++k) sums[k] = 0;
    std::set<uint32_t> seen;
    for (int slot = 0; slot < kEquippedObjects; ++slot) {
        const uint32_t id = EquippedObject(c, slot);
        // insert reports false for an id already seen, so an object held in several slots counts
        // once.
        if (id != 0 && seen.insert(id).second) AddObjectBonuses(c, id, sums);
    }
    // Unlike equipped objects, repeated boosters add up: 9002 in two entries gives 6 to kind 1 and
    // 6 to kind 3.
    for (int i = 0; i < kSpecialItems; ++i)
        for (const CBooster& booster : kBoosters)
            if (SpecialItem(c, i) == booster.item)
                for (int kind : booster.kinds) sums[kind] += kBoosterBonus;
    // Both conditions must hold. The bytes are matched to kinds by position, for example byte 0 to
    // kind 2 and byte 1 to kind 10.
    if (c.GetClubNumber() != -1 && ClubFactor(c) > 1.0)
        for (int i = 0; i < kClubBonusBytes; ++i) sums[kClubBonusKinds[i]] += ClubBonus(c, i);
}

// The match is exact, letter case included. A result of -1 can go straight into LevelValue or
// LevelCost, which answer 0 for it.
int ColumnOf(const char* name) {
    for (int i = 0; i < kLevelUpAttributeCount; ++i)
        if (std::strcmp(kLevelUpAttributeNames[i], name) == 0) return i;
    return -1;
}

// Records count from 1 but the array from 0, so record 1 reads element 0.
uint32_t LevelValue(int column, int record) {
    if (SYSTEMINFO == nullptr || column < 0 || column >= kLevelUpAttributeCount) return 0;
    if (record < 1 || record > kLevelUpLevelCount) return 0;
    return SYSTEMINFO->m_LevelUpTable.Attributes[column][record - 1].Value;
}

uint32_t LevelCost(int column, int record) {
    if (SYSTEMINFO == nullptr || column < 0 || column >= kLevelUpAttributeCount) return 0;
    if (record < 1 || record > kLevelUpLevelCount) return 0;
    return SYSTEMINFO->m_LevelUpTable.Attributes[column][record - 1].Cost;
}

// Level is a direct index from 0 here, unlike the records of LevelValue and LevelCost.
int32_t BodyNeed(int part, int level) {
    if (SYSTEMINFO == nullptr || part < 0 || part >= kBodyParts) return 0;
    if (level < 0 || level >= kLevelUpLevelCount) return 0;
    return SYSTEMINFO->m_LevelUpTable.Body[part][level];
}

bool MaskProhibited(std::u16string& text) {
    if (GameApp() == nullptr) return true;
    std::vector<char16_t> buffer(text.begin(), text.end());
    buffer.push_back(0);
    bool done = GameApp()->FilterChatText(buffer.data(), u'*');
    // Compared before any further pass runs. A first pass that fails answers false even if it
    // changed nothing.
    const bool clean = done && text == buffer.data();
    for (int pass = 1; pass < kMaxFilterPasses && !done; ++pass)
        done = GameApp()->FilterChatText(buffer.data(), u'*');
    text = buffer.data();
    return clean;
}

std::u16string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = platform::VFormatf(format, args);
    va_end(args);
    std::u16string out;
    // Each byte becomes one unit, so text beyond ASCII is not decoded as UTF-8. The uint8_t cast
    // stops sign extension: byte 0xE9 gives 0x00E9, not 0xFFE9.
    for (const char c : text) out.push_back(char16_t(uint8_t(c)));
    return out;
}

}  // namespace progress
