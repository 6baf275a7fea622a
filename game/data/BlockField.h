#pragma once

// Little-endian fields of the fixed-layout blocks that the servers send and the game keeps as
// received (account and character blocks, item object records, player records). Callers pass
// offsets that lie inside their block.

#include <cstdint>
#include <cstring>

inline uint32_t Block_ReadU32(const uint8_t* block, size_t offset) {
    const uint8_t* p = block + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t Block_ReadI32(const uint8_t* block, size_t offset) {
    return int32_t(Block_ReadU32(block, offset));
}
inline uint16_t Block_ReadU16(const uint8_t* block, size_t offset) {
    return uint16_t(block[offset] | block[offset + 1] << 8);
}
inline void Block_WriteU32(uint8_t* block, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) block[offset + size_t(i)] = uint8_t(value >> (8 * i));
}
inline void Block_WriteI32(uint8_t* block, size_t offset, int32_t value) {
    Block_WriteU32(block, offset, uint32_t(value));
}
inline void Block_WriteU16(uint8_t* block, size_t offset, uint16_t value) {
    block[offset] = uint8_t(value);
    block[offset + 1] = uint8_t(value >> 8);
}
