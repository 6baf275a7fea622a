/*
 * Converts a match result between its 352 stored bytes and the struct. The arrays go through one
 * offset table, Arrays, which Unpack calls with reading functions and Pack with writing ones. The
 * scalars and the two byte arrays are handled beside it, so a change to those must be made in both
 * methods.
 */
#include "loading/MatchResultRecord.h"

#include <cstring>

#include "data/BlockField.h"

namespace {

void ReadShorts(const uint8_t* data, size_t offset, int16_t* out, int n) {
    // The cast brings back the sign: 0xFFFF is read as -1, and WriteShorts turns -1 into 0xFFFF
    // again.
    for (int i = 0; i < n; ++i) out[i] = int16_t(Block_ReadU16(data, offset + 2 * size_t(i)));
}

void WriteShorts(uint8_t* data, size_t offset, const int16_t* in, int n) {
    for (int i = 0; i < n; ++i) Block_WriteU16(data, offset + 2 * size_t(i), uint16_t(in[i]));
}

void ReadInts(const uint8_t* data, size_t offset, int32_t* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = Block_ReadI32(data, offset + 4 * size_t(i));
}

void WriteInts(uint8_t* data, size_t offset, const int32_t* in, int n) {
    for (int i = 0; i < n; ++i) Block_WriteI32(data, offset + 4 * size_t(i), in[i]);
}

// Every array of the record with its offset; the same table reads and writes.
template <class Record, class Shorts, class Ints>
void Arrays(Record& r, Shorts shorts, Ints ints) {
    constexpr int n = CMatchResultRecord::kPlayers;
    shorts(6, r.clubPoints, 2);
    shorts(10, r.clubCoins, 2);
    ints(16, r.playerIds, n);
    shorts(40, r.goals, n);
    shorts(52, r.assists, n);
    ints(64, r.starPoints, n);
    shorts(88, r.specials, n);
    shorts(100, r.passes, n);
    shorts(112, r.steals, n);
    shorts(124, r.pushes, n);
    shorts(136, r.items, n);
    shorts(148, r.playerPoints, n);
    shorts(160, r.playerValue, n);
    ints(172, r.rankStars, n);
    ints(196, r.baseStars[0], n);
    ints(220, r.baseStars[1], n);
    shorts(244, r.experience, n);
    shorts(256, r.levelUp, n);
    // Four rows of 12 bytes, from 274 to 321. They run attacker, helper, defender, best player,
    // while the indices in best put the defender before the helper, so a row number is no EBest
    // value.
    for (int k = 0; k < 4; ++k) shorts(274 + 12 * size_t(k), r.awards[k], n);
    shorts(322, r.best, CMatchResultRecord::BEST_COUNT);
}

}  // namespace

bool CMatchResultRecord::Unpack(const uint8_t* data, size_t size, CMatchResultRecord& out) {
    if (data == nullptr || size < kSize) return false;
    // The valid byte is copied, not tested: a return of true means only that there were enough
    // bytes.
    CMatchResultRecord r;
    r.valid = data[0];
    r.blueScore = Block_ReadU16(data, 2);
    r.redScore = Block_ReadU16(data, 4);
    Arrays(
        r, [data](size_t offset, int16_t* a, int n) { ReadShorts(data, offset, a, n); },
        [data](size_t offset, int32_t* a, int n) { ReadInts(data, offset, a, n); });
    for (int i = 0; i < kPlayers; ++i) {
        r.grade[i] = data[268 + size_t(i)];
        r.outcome[i] = int8_t(data[338 + size_t(i)]);
    }
    out = r;
    return true;
}

void CMatchResultRecord::Pack(uint8_t out[kSize]) const {
    // Bytes 1, 14, 15 and 344 to 351 belong to no field and stay zero.
    std::memset(out, 0, kSize);
    out[0] = valid;
    Block_WriteU16(out, 2, blueScore);
    Block_WriteU16(out, 4, redScore);
    Arrays(
        *this, [out](size_t offset, const int16_t* a, int n) { WriteShorts(out, offset, a, n); },
        [out](size_t offset, const int32_t* a, int n) { WriteInts(out, offset, a, n); });
    for (int i = 0; i < kPlayers; ++i) {
        out[268 + size_t(i)] = grade[i];
        out[338 + size_t(i)] = uint8_t(outcome[i]);
    }
}
