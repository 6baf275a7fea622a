#pragma once

// Field access to the records of a loaded pack (internal to the Xdb library). Every record is
// read field by field, little-endian, from the pack's data area, whose tables were checked to
// lie inside it when the pack was loaded.

#include <cstdint>
#include <cstring>

#include "platform/ByteOrder.h"
#include "xdb/XdbPack.h"

namespace xdb {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;

// Element entry fields.
inline uint32_t ElemName(const uint8_t* e) {
    return platform::LoadU32LE(e + 0);
}
inline uint32_t ElemText(const uint8_t* e) {
    return platform::LoadU32LE(e + 4);
}
inline uint32_t ElemNext(const uint8_t* e) {
    return platform::LoadU32LE(e + 8);
}
inline uint32_t ElemFirstChild(const uint8_t* e) {
    return platform::LoadU32LE(e + 12);
}
inline uint32_t ElemFirstAttr(const uint8_t* e) {
    return platform::LoadU32LE(e + 16);
}
inline uint32_t ElemAttrCount(const uint8_t* e) {
    return platform::LoadU16LE(e + 20);
}
inline uint32_t ElemChildCount(const uint8_t* e) {
    return platform::LoadU16LE(e + 22);
}

// Attribute entry fields.
inline uint32_t AttrName(const uint8_t* a) {
    return platform::LoadU32LE(a + 0);
}
inline uint32_t AttrValue(const uint8_t* a) {
    return platform::LoadU32LE(a + 4);
}
inline uint32_t AttrNext(const uint8_t* a) {
    return platform::LoadU32LE(a + 8);
}

inline const uint8_t* ElemEntry(const XdbPackBlock* b, uint32_t index) {
    return b->elems + size_t(index) * XDB_ELEM_ENTRY_SIZE;
}
inline const uint8_t* AttrEntry(const XdbPackBlock* b, uint32_t index) {
    return b->attrs + size_t(index) * XDB_ATTR_ENTRY_SIZE;
}
inline uint32_t ElemIndex(const XdbPackBlock* b, const uint8_t* e) {
    return uint32_t((e - b->elems) / XDB_ELEM_ENTRY_SIZE);
}

inline const char* PoolText(const XdbPackBlock* b, uint32_t offset) {
    return b->pool + offset;
}
inline const uint8_t* NameEntry(const XdbPackBlock* b, uint32_t index) {
    return b->names + size_t(index) * XDB_NAME_ENTRY_SIZE;
}
inline uint32_t NameHashOf(const XdbPackBlock* b, uint32_t index) {
    return platform::LoadU32LE(NameEntry(b, index));
}
inline const char* NameText(const XdbPackBlock* b, uint32_t index) {
    return PoolText(b, platform::LoadU32LE(NameEntry(b, index) + 8));
}
// The stored hash first, the bytes only when it matches.
inline bool NameEquals(const XdbPackBlock* b, uint32_t index, uint32_t hash, const char* name) {
    return NameHashOf(b, index) == hash && std::strcmp(NameText(b, index), name) == 0;
}

// The pack that holds a handle.
inline const XdbPackBlock* BlockOf(const uint32_t* handle) {
    return reinterpret_cast<const XdbPackBlock*>(reinterpret_cast<const char*>(handle) -
                                                 size_t(*handle) * 4u);
}

// The library's log: "Xdb: " messages to standard output and the debugger output.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Loading steps shared by the synchronous calls and the worker.
XdbPackBlock* LoadFile(const char* path);
XdbPackBlock* LoadMemory(const void* image, uint32_t size);
void AddToSet(XdbPackBlock* block);

}  // namespace xdb
