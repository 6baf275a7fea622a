#pragma once

// The ".ovp" pack layout, the one description shared by the engine's reader, the launcher's
// in-place writer and the pack-writer tool. Little-endian; offsets count from the start of the
// file. A pack has no header: it is found from its end.
//
//   data area    the entries' blocks, each a whole number of 512-byte units
//   extra area   kept by the writers as one zero byte
//   name table   zero-terminated paths, the first of them empty
//   entry table  ENTRY_SIZE bytes per entry
//   block table  BLOCK_SIZE bytes per block
//   trailer      the last TRAILER_SIZE bytes, which locate everything else
//
// An entry's data is the chain of blocks from its first block, ended by END_OF_CHAIN.

#include <cstdint>
#include <cstring>

#include "platform/ByteOrder.h"

namespace OrvoPackLayout {

constexpr uint32_t TRAILER_SIZE = 52;
constexpr uint32_t ENTRY_SIZE = 52;
constexpr uint32_t BLOCK_SIZE = 12;
// The writers give every block a whole number of units, and an empty entry one unit.
constexpr uint32_t UNIT = 512;
constexpr uint32_t END_OF_CHAIN = 0xFFFFFFFFu;
// An entry with these attributes is hidden from lookups.
constexpr uint16_t ATTR_SKIP = 16;
constexpr uint8_t MAGIC[4] = {'O', 'V', 'P', 0};
// Offsets and sizes are 32 bits, so no pack is larger.
constexpr uint64_t MAX_FILE_SIZE = 0xFFFFFFFFull;

// The trailer; the comments give each field's offset inside it.
struct Trailer {
    uint8_t magic[4];      // 0: MAGIC
    uint32_t version;      // 4: 0
    uint32_t fileSize;     // 8: the whole file, trailer included
    uint32_t entryOffset;  // 12
    uint32_t entryCount;   // 16
    uint32_t blockOffset;  // 20
    uint32_t blockCount;   // 24
    uint32_t reserved;     // 28: 0
    uint32_t dataEnd;      // 32: the end of the data area
    uint32_t extraOffset;  // 36
    uint32_t extraSize;    // 40
    uint32_t nameOffset;   // 44
    uint32_t nameSize;     // 48
};

// One entry of the entry table.
struct Entry {
    uint32_t hash0;       // 0: OrvoHashString(0, path), the writers' lookup keys
    uint32_t hash1;       // 4: OrvoHashString(1, path)
    uint32_t firstBlock;  // 8
    uint32_t size;        // 12: bytes of data
    uint32_t sizeCopy;    // 16: the same again
    uint32_t capacity;    // 20: bytes of all its blocks
    uint16_t reserved;    // 24
    uint16_t attributes;  // 26
    uint32_t nameOffset;  // 28: the path in the name table
    uint32_t baseOffset;  // 32: the path's last part (after its last '/') in the name table
    uint8_t digest[16];   // 36: MD5 of the data
};

// One block of the block table.
struct Block {
    uint32_t offset;  // 0: file offset of the block's first byte
    uint32_t length;  // 4: bytes the block holds
    uint32_t next;    // 8: the entry's next block, or END_OF_CHAIN
};

inline bool HasMagic(const uint8_t* bytes) {
    return std::memcmp(bytes, MAGIC, sizeof MAGIC) == 0;
}

inline Trailer ReadTrailer(platform::ByteReader& r) {
    Trailer t = {};
    r.ReadBytes(t.magic, sizeof t.magic);
    t.version = r.ReadU32();
    t.fileSize = r.ReadU32();
    t.entryOffset = r.ReadU32();
    t.entryCount = r.ReadU32();
    t.blockOffset = r.ReadU32();
    t.blockCount = r.ReadU32();
    t.reserved = r.ReadU32();
    t.dataEnd = r.ReadU32();
    t.extraOffset = r.ReadU32();
    t.extraSize = r.ReadU32();
    t.nameOffset = r.ReadU32();
    t.nameSize = r.ReadU32();
    return t;
}

inline void WriteTrailer(platform::ByteWriter& w, const Trailer& t) {
    w.WriteBytes(t.magic, sizeof t.magic);
    w.WriteU32(t.version);
    w.WriteU32(t.fileSize);
    w.WriteU32(t.entryOffset);
    w.WriteU32(t.entryCount);
    w.WriteU32(t.blockOffset);
    w.WriteU32(t.blockCount);
    w.WriteU32(t.reserved);
    w.WriteU32(t.dataEnd);
    w.WriteU32(t.extraOffset);
    w.WriteU32(t.extraSize);
    w.WriteU32(t.nameOffset);
    w.WriteU32(t.nameSize);
}

inline Entry ReadEntry(platform::ByteReader& r) {
    Entry e = {};
    e.hash0 = r.ReadU32();
    e.hash1 = r.ReadU32();
    e.firstBlock = r.ReadU32();
    e.size = r.ReadU32();
    e.sizeCopy = r.ReadU32();
    e.capacity = r.ReadU32();
    e.reserved = r.ReadU16();
    e.attributes = r.ReadU16();
    e.nameOffset = r.ReadU32();
    e.baseOffset = r.ReadU32();
    r.ReadBytes(e.digest, sizeof e.digest);
    return e;
}

inline void WriteEntry(platform::ByteWriter& w, const Entry& e) {
    w.WriteU32(e.hash0);
    w.WriteU32(e.hash1);
    w.WriteU32(e.firstBlock);
    w.WriteU32(e.size);
    w.WriteU32(e.sizeCopy);
    w.WriteU32(e.capacity);
    w.WriteU16(e.reserved);
    w.WriteU16(e.attributes);
    w.WriteU32(e.nameOffset);
    w.WriteU32(e.baseOffset);
    w.WriteBytes(e.digest, sizeof e.digest);
}

inline Block ReadBlock(platform::ByteReader& r) {
    Block b = {};
    b.offset = r.ReadU32();
    b.length = r.ReadU32();
    b.next = r.ReadU32();
    return b;
}

inline void WriteBlock(platform::ByteWriter& w, const Block& b) {
    w.WriteU32(b.offset);
    w.WriteU32(b.length);
    w.WriteU32(b.next);
}

}  // namespace OrvoPackLayout
