/*
 * Computes two unrelated text hashes. XdbHashString folds ASCII case and mixes each byte through
 * one of two 256-word table rows, picked by the seed. XdbNameHash sums the characters weighted by
 * position and keeps their case.
 */
#include <cstring>

#include "pack/OrvoHashString.h"
#include "xdb/XdbPack.h"

namespace {

// The pack hash uses the engine's hash words from the 262nd on: rows for seeds 0 and 1.
constexpr size_t kTableStart = 261;
static_assert(kTableStart + 512 <= ORVO_HASH_BUFFER_SIZE, "the pack hash table lies inside the engine's");

inline uint32_t UpperAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? uint32_t(c - 32) : uint32_t(c);
}

}  // namespace

const uint32_t* XdbHashTable() {
    return g_listOrvoHashBuffer.data() + kTableStart;
}

uint32_t XdbHashString(int seed, const char* text, size_t length) {
    uint32_t a = 0x7FED7FEDu;
    uint32_t b = 0xEEEEEEEEu;
    // Null text or any other seed returns the start value, which is also the hash of empty text.
    if (text == nullptr || (seed != 0 && seed != 1)) return a;
    const uint32_t* row = XdbHashTable() + 256 * seed;
    for (size_t i = 0; i < length; ++i) {
        const uint32_t c = UpperAscii(static_cast<unsigned char>(text[i]));
        a = row[c] ^ (a + b);
        b = c + 33u * b + a + 3u;
    }
    return a;
}

uint32_t XdbHashString(int seed, const char* text) {
    return XdbHashString(seed, text, text ? std::strlen(text) : 0);
}

// Weights grow from 119: "ab" gives 119 * 97 + 120 * 98 = 23303. Bytes above 0x7F count as
// negative numbers here.
uint32_t XdbNameHash(const char* text) {
    uint32_t hash = 0;
    if (text == nullptr) return hash;
    for (uint32_t i = 0; text[i] != 0; ++i)
        hash += (119u + i) * uint32_t(int32_t(static_cast<signed char>(text[i])));
    return hash;
}

uint32_t XdbNameHash(const char16_t* text) {
    uint32_t hash = 0;
    if (text == nullptr) return hash;
    for (uint32_t i = 0; text[i] != 0; ++i) hash += (119u + i) * uint32_t(uint16_t(text[i]));
    return hash;
}
