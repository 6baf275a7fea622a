/*
 * Turns account, character, avatar and item data into the byte blocks the server sends. The
 * builders for the first three share one path: text becomes UTF-16 and number arrays become
 * little-endian bytes in local buffers, then an array of values is paired by position with a field
 * table and written out in one pass. The item record takes the same path with a layout defined
 * elsewhere and patches one byte afterwards. PlayAttributes runs before the avatar is written,
 * since it fills the attribute part of the look that AvatarBlock serializes. No state is kept
 * between calls.
 */
#include "server/ServerRecords.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "net/KOGListLayouts.h"
#include "platform/TextCodec.h"

namespace orvoserver {

namespace {

using namespace kogf;

// The first number of an entry is its byte offset in the block. The closing Pad carries the block
// to its full size: 25 + 3 = 28.
constexpr KOGField kAccountFields[] = {U32(0), S32(4), S32(8), S32(12), S32(16), S8(24), Pad(25, 3)};
// Blocks of little-endian numbers (the statistics, the outfit, the worn objects, the training
// and the cards in use) go as prepared bytes.
constexpr KOGField kCharacterFields[] = {
    S32(0),         Name(4),         Narrow(68, 32), U8(100),        S32(104),       U16(108),
    U16(110),       Bytes(116, 100), U32(216),       Bytes(220, 48), Bytes(268, 52), Name(320, 64),
    U8(384),        Bytes(895, 13),  Bytes(908, 16), U8(944),        U32(948),       U8(956),
    Bytes(958, 32), S16(998),        S16(1000),      S32(1056),      U32(1060),      U32(1064),
    F64(1072),      U8(1080),        U8(1081),       Bytes(1082, 8), Pad(1092, 4)};
constexpr KOGField kAvatarFields[] = {S32(0),         Name(4),  Name(68), Narrow(132, 32), U8(164),
                                      Bytes(168, 48), U32(216), U32(220), Bytes(248, 12),  Bytes(260, 72),
                                      U32(332),       U32(336), U32(340), U32(344),        U32(348),
                                      U32(368),       S32(372), S32(424), U32(428),        Pad(460, 4)};
// 12 * 4 + 2 * 12 = 72, which must stay equal to the length of the Bytes field at 260 in the
// avatar table.
constexpr size_t kAttributeBytes = 72;  // twelve floats, then two rows of twelve flag bytes
constexpr size_t kItemInUseOffset = 33;

// The career statistics by their place in the character block (from offset 116, 4 bytes each).
enum : size_t {
    // Place n lies at offset 116 + 4 * n, so the goals at place 7 start at byte 144. Places
    // without a name here are sent as 0.
    kGames = 0,
    kWins = 1,
    kLosses = 2,
    kDraws = 3,
    kDisconnects = 4,
    kGoals = 7,
    kAssists = 8,
    kAwards = 9,   // best attacker, then helper, defender and player
    kGradeS = 13,  // then A, B, C and D
};

// Shifting makes the result independent of the host's byte order. Negative numbers keep their
// two's complement form: an int32_t of -2 gives FE FF FF FF.
template <class T, size_t N>
std::vector<uint8_t> LittleEndian(const std::array<T, N>& values) {
    std::vector<uint8_t> out(N * sizeof(T));
    for (size_t i = 0; i < N; ++i)
        for (size_t b = 0; b < sizeof(T); ++b)
            out[i * sizeof(T) + b] = uint8_t(uint64_t(values[i]) >> (8 * b));
    return out;
}

std::array<int32_t, kStatistics> Statistics(const CharacterInfo& c) {
    std::array<int32_t, kStatistics> s{};
    s[kGames] = int32_t(c.games);
    s[kWins] = int32_t(c.wins);
    s[kLosses] = int32_t(c.losses);
    s[kDraws] = int32_t(c.draws);
    s[kDisconnects] = int32_t(c.disconnects);
    s[kGoals] = int32_t(c.goals);
    s[kAssists] = int32_t(c.assists);
    // The awards have places 9 to 12; a fifth one would run into the grades at 13.
    for (size_t a = 0; a < c.awards.size(); ++a) s[kAwards + a] = int32_t(c.awards[a]);
    for (size_t g = 0; g < c.grades.size(); ++g) s[kGradeS + g] = int32_t(c.grades[g]);
    return s;
}

KOGValue I(int64_t i) {
    KOGValue v;
    v.i = i;
    return v;
}
KOGValue D(double d) {
    KOGValue v;
    v.d = d;
    return v;
}
// Keeps only the address, so the buffer behind it must live until Write has returned.
KOGValue P(const void* p) {
    KOGValue v;
    v.p = p;
    return v;
}

// No count is passed along with the values, so the caller must supply one for each field of the
// layout, the padding included.
std::vector<uint8_t> Write(const KOGLayout& layout, const KOGValue* values) {
    std::vector<uint8_t> out;
    KOGWriteFields(layout, values, out);
    return out;
}

}  // namespace

std::vector<uint8_t> AccountBlock(const AccountInfo& account, int32_t balance) {
    // Slots without a character keep -1, and characters after the third are left out. A single
    // character with id 7 gives 7, -1, -1.
    int32_t slots[3] = {-1, -1, -1};
    for (size_t i = 0; i < account.characters.size() && i < 3; ++i)
        slots[i] = int32_t(account.characters[i].id);
    const KOGValue values[] = {I(account.value), I(slots[0]),         I(slots[1]), I(slots[2]),
                               I(balance),       I(account.lastSlot), I(0)};
    return Write(KOGMakeLayout(kAccountFields), values);
}

std::vector<uint8_t> CharacterBlock(const CharacterInfo& c, const CharacterProgress& progress) {
    const std::u16string name = platform::Utf8ToUtf16(c.name);
    const std::u16string comment = platform::Utf8ToUtf16(c.comment);
    // These need names: a temporary vector passed straight to P would be gone before Write reads
    // it. Their sizes must match the table's Bytes lengths, for example 25 statistics * 4 = 100.
    const std::vector<uint8_t> statistics = LittleEndian(Statistics(c)), outfit = LittleEndian(c.outfit),
                               worn = LittleEndian(progress.worn), training = LittleEndian(progress.training),
                               cards = LittleEndian(progress.activeCards);
    const KOGValue values[] = {I(c.id),
                               P(name.c_str()),
                               P(c.birthday.c_str()),
                               I(c.sex),
                               I(progress.starPoints),
                               I(c.emptyStars),
                               I(progress.stars),
                               P(statistics.data()),
                               I(c.experience),
                               P(outfit.data()),
                               P(worn.data()),
                               P(comment.c_str()),
                               I(c.role),
                               P(progress.attributes),
                               P(training.data()),
                               I(c.privilege),
                               I(c.friendMode),
                               I(c.member ? 1 : 0),
                               P(cards.data()),
                               I(progress.freeQuests),
                               I(progress.doubleRewards),
                               I(c.club),
                               I(0),  // the member's points in its club: this server gives none
                               I(progress.clubValue),
                               D(progress.bonusExpiry),
                               I(progress.clubClass),
                               I(progress.showUniform),
                               P(progress.bonusLevels),
                               I(0)};
    // This checks the number of values only. Two values in swapped order still compile and land in
    // each other's fields.
    static_assert(std::size(values) == std::size(kCharacterFields), "one value a field");
    return Write(KOGMakeLayout(kCharacterFields), values);
}

void PlayAttributes(const std::array<uint8_t, 13>& levels, const AttributeRules& rules, AvatarLook& look) {
    for (int i = 0; i < kMatchAttributes; ++i) {
        // Attribute 0 has no trained level, and attribute 1 reads byte 0. The last two of the 13
        // levels are not used here.
        const uint8_t level = i > 0 ? levels[size_t(i - 1)] : 0;
        const std::vector<uint32_t>& percents = rules.levelPercent;
        // Level 1 reads the first entry, and a level past the table's end takes the last one. With
        // percents {2, 4, 6}, a base of 80 at level 3 becomes 80 * 106 / 100 = 84.8, and level 9
        // gives the same. Testing for 0 first keeps the index from wrapping below zero.
        const uint32_t percent =
            level == 0 || percents.empty() ? 0 : percents[std::min<size_t>(level, percents.size()) - 1];
        look.attributes[size_t(i)] = rules.base[size_t(i)] * (100.0f + float(percent)) / 100.0f;
        // The level is stored as trained, even where the percent came from the table's last entry.
        look.attributeLevels[size_t(i)] = level;
    }
}

std::vector<uint8_t> AvatarBlock(const CharacterInfo& c, const AvatarLook& look) {
    const std::u16string name = platform::Utf8ToUtf16(c.name);
    const std::u16string comment = platform::Utf8ToUtf16(c.comment);
    const std::vector<uint8_t> items = LittleEndian(look.items), carried = LittleEndian(look.carried);
    // Starts zeroed because the second flag row, bytes 60 to 71, is never written.
    std::vector<uint8_t> attributes(kAttributeBytes, 0);
    for (size_t i = 0; i < size_t(kMatchAttributes); ++i) {
        uint32_t bits = 0;
        // Copies the float's bit pattern, where a cast would convert its value. 1.0f is 0x3F800000
        // and goes out as 00 00 80 3F.
        std::memcpy(&bits, &look.attributes[i], sizeof bits);
        for (size_t b = 0; b < 4; ++b) attributes[4 * i + b] = uint8_t(bits >> (8 * b));
        // The levels follow the floats from byte 48 on, so attribute 3 has its level at byte 51.
        attributes[4 * kMatchAttributes + i] = look.attributeLevels[i];
    }
    // The comment comes before the birthday here, the reverse of their order in CharacterBlock.
    const KOGValue values[] = {I(c.id),
                               P(name.c_str()),
                               P(comment.c_str()),
                               P(c.birthday.c_str()),
                               I(c.sex),
                               P(items.data()),
                               I(look.emblem),
                               I(look.ultimate),
                               P(carried.data()),
                               P(attributes.data()),
                               I(c.games),
                               I(c.wins),
                               I(c.experience),
                               I(c.goals),
                               I(c.assists),
                               I(c.disconnects),
                               I(c.manner),
                               I(c.club),
                               I(look.clubClass),
                               I(0)};
    static_assert(std::size(values) == std::size(kAvatarFields), "one value a field");
    return Write(KOGMakeLayout(kAvatarFields), values);
}

std::vector<uint8_t> ItemObjectRecord(const ItemObject& o) {
    // Sized for the largest layout and zeroed, so fields not set below still have a defined value.
    KOGValue values[KOGFieldValues::kMaxFields] = {};
    values[0] = I(o.objectId);
    values[1] = I(o.item);
    values[2] = I(o.count);
    values[3] = I(o.tab);
    values[4] = I(uint8_t(o.kind));
    // The cast keeps the character code from 0 to 255 even where char is signed; 'a' is sent as
    // 97.
    values[5] = I(o.position);
    values[6] = I(o.days);
    values[7].d = o.startDate;
    values[8] = I(o.expired);
    values[9] = I(o.started);
    // A set's record names its parts' items, separated by ";".
    std::string parts;
    for (const SetPart& part : o.parts) parts += (parts.empty() ? "" : ";") + std::to_string(part.item);
    // Taken only after the loop, since appending can move the string's buffer. Items 5 and 9 give
    // "5;9".
    values[10] = P(parts.c_str());
    // The cap of 255 must match the one in ItemValues, or the count would disagree with the ids
    // that follow the record.
    values[11] = I(int64_t(std::min<size_t>(o.bonuses.size(), UINT8_MAX)));
    std::vector<uint8_t> record = Write(KOGLists::kItemObject, values);
    // The in-use byte follows the expired flag; the layout leaves it to the record's writer.
    if (record.size() > kItemInUseOffset) record[kItemInUseOffset] = o.inUse;
    return record;
}

std::vector<uint8_t> ItemValues(const ItemObject& o) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < o.bonuses.size() && i < UINT8_MAX; ++i) {
        // Low byte first: id 0x0102 becomes 02 01. The output holds no count of its own, and an
        // object without bonuses gives an empty vector.
        out.push_back(uint8_t(o.bonuses[i]));
        out.push_back(uint8_t(o.bonuses[i] >> 8));
    }
    return out;
}

}  // namespace orvoserver
