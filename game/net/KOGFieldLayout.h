#pragma once

// Declarative message layouts: a layout is a list of fields (offset, type, size, reference to
// another field), written once per message. The same list drives the bounded reader of an
// incoming body, the writer of a request body and the encoders of the loopback test peer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"

enum class KOGFieldType : uint8_t {
    U8,
    S8,
    U16,
    S16,
    U32,
    S32,
    U64,
    F64,
    Const,          // no body bytes: the constant `value` is passed
    Bytes,          // `size` bytes at the offset, passed by address
    OptBytes,       // as Bytes, but only when field `ref` is non-zero; null otherwise
    Name,           // fixed UTF-16 field of `size` bytes; passed as a bounded, terminated copy
    Narrow,         // fixed narrow text of `size` bytes; passed as a bounded, terminated copy
    TailText,       // UTF-16 text, zero-terminated or up to the end of the body; copied
    TextAt,         // as TailText, at the offset plus the value of field `ref`
    TailBytes,      // the bytes from the offset to the end of the body, by address
    TailLength,     // the number of bytes from the offset to the end of the body
    Block,          // field `ref` gives a byte length; by address, null when the length is 0
    BlockAt,        // as Block but an address is passed even for a length of 0
    Records,        // field `ref` gives a count of `size`-byte records; by address, null when 0
    RecordsAt,      // as Records but an address is passed even for a count of 0
    ItemValues,     // 16-bit values whose count is the byte at body offset `value`; by address
    Counted,        // field `ref` gives a UTF-16 unit count (at most `size`); copied, terminated
    CountedOrNull,  // as Counted, but a count of 0 passes null
    OleDate,        // 64-bit date at the offset, passed as its "%d-%d-%d %d:%d:%d" text
};

struct KOGField {
    uint16_t offset = 0;
    KOGFieldType type = KOGFieldType::U8;
    uint16_t size = 0;    // bytes of fixed blocks and texts, record size, unit limit
    int8_t ref = -1;      // index of the field that gives a length, count or offset
    bool hidden = false;  // read (for a reference) but not passed to the handler
    int32_t value = 0;    // constant, or body offset of an item value count byte
};

// Builders, so that a layout reads like the wire table it comes from.
namespace kogf {
// A number of the type's fixed width at the offset.
template <KOGFieldType kType, uint16_t kWidth>
constexpr KOGField Number(uint16_t o) {
    return {o, kType, kWidth};
}
inline constexpr auto U8 = Number<KOGFieldType::U8, 1>;
inline constexpr auto S8 = Number<KOGFieldType::S8, 1>;
inline constexpr auto U16 = Number<KOGFieldType::U16, 2>;
inline constexpr auto S16 = Number<KOGFieldType::S16, 2>;
inline constexpr auto U32 = Number<KOGFieldType::U32, 4>;
inline constexpr auto S32 = Number<KOGFieldType::S32, 4>;
inline constexpr auto U64 = Number<KOGFieldType::U64, 8>;
inline constexpr auto F64 = Number<KOGFieldType::F64, 8>;
constexpr KOGField Const(int32_t v) {
    return {0, KOGFieldType::Const, 0, -1, false, v};
}
constexpr KOGField Bytes(uint16_t o, uint16_t n) {
    return {o, KOGFieldType::Bytes, n};
}
constexpr KOGField OptBytes(uint16_t o, uint16_t n, int8_t flag) {
    return {o, KOGFieldType::OptBytes, n, flag};
}
constexpr KOGField Name(uint16_t o, uint16_t n = 64) {
    return {o, KOGFieldType::Name, n};
}
constexpr KOGField Narrow(uint16_t o, uint16_t n) {
    return {o, KOGFieldType::Narrow, n};
}
constexpr KOGField Tail(uint16_t o) {
    return {o, KOGFieldType::TailText};
}
constexpr KOGField TextAt(uint16_t base, int8_t off) {
    return {base, KOGFieldType::TextAt, 0, off};
}
constexpr KOGField TailBytes(uint16_t o) {
    return {o, KOGFieldType::TailBytes};
}
constexpr KOGField TailLength(uint16_t o) {
    return {o, KOGFieldType::TailLength};
}
constexpr KOGField Block(uint16_t o, int8_t len) {
    return {o, KOGFieldType::Block, 0, len};
}
constexpr KOGField BlockAt(uint16_t o, int8_t len) {
    return {o, KOGFieldType::BlockAt, 0, len};
}
constexpr KOGField Records(uint16_t o, uint16_t n, int8_t count) {
    return {o, KOGFieldType::Records, n, count};
}
constexpr KOGField RecordsAt(uint16_t o, uint16_t n, int8_t count) {
    return {o, KOGFieldType::RecordsAt, n, count};
}
constexpr KOGField ItemValues(uint16_t o, int32_t countByte) {
    return {o, KOGFieldType::ItemValues, 2, -1, false, countByte};
}
constexpr KOGField Counted(uint16_t o, int8_t units, uint16_t limit = 0xFFFF) {
    return {o, KOGFieldType::Counted, limit, units};
}
constexpr KOGField CountedOrNull(uint16_t o, int8_t units, uint16_t limit = 0xFFFF) {
    return {o, KOGFieldType::CountedOrNull, limit, units};
}
constexpr KOGField OleDate(uint16_t o) {
    return {o, KOGFieldType::OleDate, 8};
}
constexpr KOGField Hide(KOGField f) {
    f.hidden = true;
    return f;
}
// Reserved bytes of a request: written as zero, never passed on.
constexpr KOGField Pad(uint16_t o, uint16_t n) {
    return Hide(Bytes(o, n));
}
}  // namespace kogf

struct KOGLayout {
    const KOGField* fields = nullptr;
    uint8_t count = 0;
};

template <size_t N>
constexpr KOGLayout KOGMakeLayout(const KOGField (&f)[N]) {
    static_assert(N < 256, "layout too long");
    return KOGLayout{f, static_cast<uint8_t>(N)};
}

// One value read from a body (or given to a writer).
struct KOGValue {
    int64_t i = 0;
    double d = 0.0;
    const void* p = nullptr;
};

// The fields of one message as read, and the text copies they point at. One object is reused
// for every message, so steady traffic does not allocate once the copies have grown.
struct KOGFieldValues {
    static constexpr int kMaxFields = 24;
    KOGValue all[kMaxFields];
    KOGValue args[kMaxFields];
    int argCount = 0;
    std::u16string texts[6];
    std::string narrow[3];
    int textUsed = 0;
    int narrowUsed = 0;
};

// The fewest body bytes that the fixed fields of a layout need.
uint32_t KOGLayoutMinSize(const KOGLayout& layout);

// Reads `layout` from a body of `length` bytes. Every field must lie inside the body; counts
// and lengths are checked against it. False (with a reason) when the body does not hold them.
bool KOGReadFields(const KOGLayout& layout, const uint8_t* body, uint32_t length, KOGFieldValues& out,
                   const char** reason);

// Writes `layout` with the given values (one per field, hidden ones included) into `out`,
// which is sized to the layout's fixed part and zero-filled first; tails are appended.
// Integers take the low bytes of `i`; Name writes at most size/2 units of a terminated text
// and zero-pads; Block, Records and Tail bytes copy from `p`.
void KOGWriteFields(const KOGLayout& layout, const KOGValue* values, std::vector<uint8_t>& out);

// Little-endian access to bytes that may not be aligned, in the layouts' own names (the
// platform's byte order; callers have checked the bounds).
inline uint32_t KOGGet32(const uint8_t* p) {
    return platform::LoadU32LE(p);
}
inline uint16_t KOGGet16(const uint8_t* p) {
    return platform::LoadU16LE(p);
}
inline uint64_t KOGGet64(const uint8_t* p) {
    return platform::LoadU64LE(p);
}
inline void KOGPut32(uint8_t* p, uint32_t v) {
    platform::StoreU32LE(p, v);
}
inline void KOGPut16(uint8_t* p, uint16_t v) {
    platform::StoreU16LE(p, v);
}
inline void KOGPut64(uint8_t* p, uint64_t v) {
    platform::StoreU64LE(p, v);
}

// Copies a UTF-16 text (terminated) into `n` units at `dst` (cut, zero-padded).
void KOGPutFixedText(uint8_t* dst, const char16_t* text, size_t units);
size_t KOGTextLength(const char16_t* text);

// Formats an OLE automation date as "%d-%d-%d %d:%d:%d".
std::string KOGFormatOleDate(double date);
