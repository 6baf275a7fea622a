// The scramble words of the package framing, one per key byte. Both ends of every link must use
// this same table; it is derived here from a fixed seed so that it lives in one place and can be
// rebuilt by a peer from these few lines: word k is the k-th output of xorshift32 started at
// 0x4B4F4721, with a zero word never produced.

#include <array>

#include "net/PackageCodec.h"

namespace ONC {

namespace {

constexpr std::array<uint32_t, 256> BuildScrambleTable() {
    std::array<uint32_t, 256> table{};
    uint32_t state = 0x4B4F4721u;
    for (uint32_t i = 0; i < 256; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        table[i] = state;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kScrambleTable = BuildScrambleTable();

}  // namespace

uint32_t ScrambleWord(uint8_t key) {
    return kScrambleTable[key];
}

}  // namespace ONC
