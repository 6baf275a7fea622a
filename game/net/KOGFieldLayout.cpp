/*
 * Turns message bodies into values and back by walking a layout's field list. Reading first checks
 * the body against the layout's minimum size, then makes two passes, so that lengths, counts and
 * offsets are known before the fields that need them. Results land in a reusable value object
 * whose pointers lead either into the body or into its own text copies, so both must outlive their
 * use. Writing starts from a zero-filled block of that same minimum size and grows it as variable
 * parts are stored. Date formatting serves the reader, which passes dates on as text.
 */
#include "net/KOGFieldLayout.h"

#include <cmath>
#include <cstdio>
#include <cstring>

size_t KOGTextLength(const char16_t* text) {
    size_t n = 0;
    // A null text counts as empty, so callers may pass null without a check of their own.
    if (text)
        while (text[n]) ++n;
    return n;
}

void KOGPutFixedText(uint8_t* dst, const char16_t* text, size_t units) {
    std::memset(dst, 0, units * 2);
    size_t n = KOGTextLength(text);
    // A text that fills the field exactly, or is cut to fit, leaves no zero unit behind it: 32
    // units in a 64-byte field use all of it. Readers must therefore stop at the field's size as
    // well as at a zero.
    if (n > units) n = units;
    for (size_t i = 0; i < n; ++i) KOGPut16(dst + 2 * i, uint16_t(text[i]));
}

namespace {

// The integer types' widths and signs, in the order of KOGFieldType.
struct IntegerKind {
    uint8_t width;
    bool isSigned;
};
// Indexed directly by the enum value, so the entries must follow the enum from U8 to U64. F64
// comes right after them and has no entry here.
constexpr IntegerKind kIntegerKinds[] = {{1, false}, {1, true}, {2, false}, {2, true},
                                         {4, false}, {4, true}, {8, false}};

// A little-endian integer field, sign-extended when its type is signed.
int64_t ReadInteger(const uint8_t* at, KOGFieldType type) {
    const IntegerKind kind = kIntegerKinds[size_t(type)];
    uint64_t bits = 0;
    // Starts at the highest byte and shifts down to the lowest, so the result depends neither on
    // the machine's byte order nor on alignment.
    for (int b = kind.width - 1; b >= 0; --b) bits = (bits << 8) | at[b];
    if (kind.isSigned && kind.width < 8) {
        const uint64_t sign = uint64_t(1) << (8 * kind.width - 1);
        // Flipping the sign bit and subtracting it extends the sign. For an S8 byte 0xFE, 0xFE ^
        // 0x80 is 0x7E, and 0x7E - 0x80 is -2; for 0x05 the two steps cancel out and leave 5.
        bits = (bits ^ sign) - sign;
    }
    return int64_t(bits);
}

}  // namespace

std::string KOGFormatOleDate(double date) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Infinities, NaN and dates beyond the year 9999 skip the conversion and print as "0-0-0
    // 0:0:0". The test also keeps the casts to integers below within range.
    if (std::isfinite(date) && std::fabs(date) < 2958466.0) {
        double whole = std::trunc(date);
        // The fraction's size is the time of day even for dates before the origin: -1.25 is day -1
        // at 6:00, not six hours before it.
        long long secs = std::llround(std::fabs(date - whole) * 86400.0);
        long long days = static_cast<long long>(whole);
        // Rounding to the nearest second can reach a full day: 1.999999 gives 86400 seconds, which
        // would print as hour 24. It becomes day 2 at 0:00 instead.
        if (secs >= 86400) {
            secs -= 86400;
            days += date < 0 ? -1 : 1;
        }
        // Civil date from days since 1970-01-01 (25569 days after the OLE origin).
        long long z = days - 25569 + 719468;
        // An era is 400 years, or 146097 days. Division in C++ truncates toward zero, so negative
        // day numbers are shifted first to round down; otherwise the day within the era would turn
        // negative.
        long long era = (z >= 0 ? z : z - 146096) / 146097;
        long long doe = z - era * 146097;
        long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        // Years are counted from 1 March here, which puts the leap day last and lets one formula
        // give the month lengths. Date 2.0 gives z = 693901, era 4, year of era 299 and day of
        // year 306, which is month index 10, day 1.
        long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        long long mp = (5 * doy + 2) / 153;
        d = int(doy - (153 * mp + 2) / 5 + 1);
        mo = int(mp < 10 ? mp + 3 : mp - 9);
        // January and February close a year that began in March, so they belong to the next
        // calendar year: 299 + 1600 + 1 makes the example above 1900-1-1.
        y = int(yoe + era * 400 + (mo <= 2 ? 1 : 0));
        h = int(secs / 3600);
        mi = int(secs / 60 % 60);
        s = int(secs % 60);
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d", y, mo, d, h, mi, s);
    return buf;
}

namespace {

// Both the reader's pass order and the minimum size rest on this list. A new type that uses `ref`
// must be added here, or it would be read before its reference is sure to be ready.
bool IsDependent(KOGFieldType t) {
    switch (t) {
        case KOGFieldType::OptBytes:
        case KOGFieldType::TextAt:
        case KOGFieldType::Block:
        case KOGFieldType::BlockAt:
        case KOGFieldType::Records:
        case KOGFieldType::RecordsAt:
        case KOGFieldType::Counted:
        case KOGFieldType::CountedOrNull:
            return true;
        default:
            return false;
    }
}

uint32_t FixedEnd(const KOGField& f) {
    // A field whose extent another field gives has no fixed end.
    if (IsDependent(f.type)) return 0;
    switch (f.type) {
        case KOGFieldType::Const:
        case KOGFieldType::ItemValues:
            // Neither adds to the minimum: a constant has no bytes, and item values are checked
            // against their own count byte during the read.
            return 0;
        case KOGFieldType::TailText:
        case KOGFieldType::TailBytes:
        case KOGFieldType::TailLength:
            // The body must reach the start of a tail, though the tail itself may be empty. This
            // keeps the reader's `length - f.offset` from going below zero.
            return f.offset;
        default:
            return uint32_t(f.offset) + f.size;
    }
}

// Copies UTF-16 units from `src` (at most `maxUnits`, stopping at a zero) into `dst`.
const char16_t* CopyText(std::u16string& dst, const uint8_t* src, size_t maxUnits) {
    // Clearing keeps the string's capacity, which is what lets a reused value object stop
    // allocating.
    dst.clear();
    for (size_t i = 0; i < maxUnits; ++i) {
        char16_t c = char16_t(KOGGet16(src + 2 * i));
        if (c == 0) break;
        dst.push_back(c);
    }
    return dst.c_str();
}

// Where an empty block or list starts, for layouts that pass its address even then: at its
// offset, or at the end of a body that stops before it. Nothing is ever read there.
const uint8_t* EmptyAt(const uint8_t* body, uint32_t offset, uint32_t length) {
    // With offset 12 and a 10-byte body this gives body + 10, so the pointer never goes beyond one
    // past the end.
    return body + (offset < length ? offset : length);
}

// Hands out the text slots in turn, and null once they are used up. The strings sit in a fixed
// array, so a pointer taken from one stays valid while later ones are filled.
std::u16string* NextText(KOGFieldValues& out) {
    if (out.textUsed >= int(sizeof out.texts / sizeof out.texts[0])) return nullptr;
    return &out.texts[out.textUsed++];
}

}  // namespace

uint32_t KOGLayoutMinSize(const KOGLayout& layout) {
    uint32_t need = 0;
    for (int i = 0; i < layout.count; ++i) {
        uint32_t e = FixedEnd(layout.fields[i]);
        // Takes the furthest end, not a sum, so fields may be listed in any order, overlap or
        // leave gaps. A U32 at offset 4 and a U8 at offset 0 need 8 bytes.
        if (e > need) need = e;
    }
    return need;
}

bool KOGReadFields(const KOGLayout& layout, const uint8_t* body, uint32_t length, KOGFieldValues& out,
                   const char** reason) {
    // Arguments are counted only after both passes succeed, so a failed read leaves argCount at 0
    // even though some of `all` may be filled.
    out.argCount = 0;
    out.textUsed = 0;
    out.narrowUsed = 0;
    if (layout.count > KOGFieldValues::kMaxFields) {
        *reason = "layout too long";
        return false;
    }
    if (length < KOGLayoutMinSize(layout)) {
        *reason = "body shorter than its fixed fields";
        return false;
    }
    // Pass 1: fields that stand alone; pass 2: fields whose extent another field gives.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < layout.count; ++i) {
            const KOGField& f = layout.fields[i];
            // Since the first pass covers the whole list, a dependent field may refer to one that
            // stands after it.
            if (IsDependent(f.type) != (pass == 1)) continue;
            KOGValue& v = out.all[i];
            v = KOGValue{};
            const uint8_t* at = body + f.offset;
            int64_t refValue = 0;
            if (f.ref >= 0) {
                // A dependent target may not have been read yet, so chains of references are
                // refused instead of using a leftover value.
                if (f.ref >= layout.count || IsDependent(layout.fields[f.ref].type)) {
                    *reason = "bad layout reference";
                    return false;
                }
                refValue = out.all[f.ref].i;
            }
            switch (f.type) {
                case KOGFieldType::U8:
                case KOGFieldType::S8:
                case KOGFieldType::U16:
                case KOGFieldType::S16:
                case KOGFieldType::U32:
                case KOGFieldType::S32:
                case KOGFieldType::U64:
                    v.i = ReadInteger(at, f.type);
                    break;
                case KOGFieldType::F64:
                    v.d = platform::DoubleFromBits(KOGGet64(at));
                    break;
                case KOGFieldType::Const:
                    v.i = f.value;
                    break;
                case KOGFieldType::Bytes:
                    // The address points into the body, with no copy made, and is good only while
                    // the body's buffer lives.
                    v.p = at;
                    break;
                case KOGFieldType::OptBytes:
                    if (refValue != 0) {
                        // The minimum size leaves this block out, so its end is checked here, and
                        // only when the flag says it is present.
                        if (uint64_t(f.offset) + f.size > length) {
                            *reason = "block past the body";
                            return false;
                        }
                        v.p = at;
                    }
                    break;
                case KOGFieldType::Name: {
                    std::u16string* t = NextText(out);
                    if (!t) {
                        *reason = "too many texts";
                        return false;
                    }
                    v.p = CopyText(*t, at, f.size / 2);
                    break;
                }
                case KOGFieldType::Narrow: {
                    if (out.narrowUsed >= 3) {
                        *reason = "too many texts";
                        return false;
                    }
                    std::string& s = out.narrow[out.narrowUsed++];
                    s.assign(reinterpret_cast<const char*>(at), f.size);
                    // Cuts the copy at its first zero byte. When the field holds none, strlen
                    // stops at the string's own terminator and the full size is kept.
                    s.resize(std::strlen(s.c_str()));
                    v.p = s.c_str();
                    break;
                }
                case KOGFieldType::TailText:
                case KOGFieldType::TextAt: {
                    uint64_t start = f.offset;
                    if (f.type == KOGFieldType::TextAt) {
                        if (refValue < 0) {
                            *reason = "negative text offset";
                            return false;
                        }
                        start += uint64_t(refValue);
                    }
                    // A start equal to the length is allowed and yields an empty text.
                    if (start > length) {
                        *reason = "text past the body";
                        return false;
                    }
                    std::u16string* t = NextText(out);
                    if (!t) {
                        *reason = "too many texts";
                        return false;
                    }
                    // Halving drops an odd last byte: 7 remaining bytes give at most 3 units.
                    v.p = CopyText(*t, body + start, (length - start) / 2);
                    break;
                }
                case KOGFieldType::TailBytes:
                    v.p = at;
                    break;
                case KOGFieldType::TailLength:
                    v.i = length - f.offset;
                    break;
                case KOGFieldType::Block:
                case KOGFieldType::BlockAt:
                    // A length of 0 passes even if the body ends before the offset, as nothing is
                    // read then. Offset 10 with length 6 needs a body of at least 16 bytes.
                    if (refValue < 0 || (refValue > 0 && uint64_t(f.offset) + uint64_t(refValue) > length)) {
                        *reason = "length past the body";
                        return false;
                    }
                    if (refValue > 0)
                        v.p = at;
                    else if (f.type == KOGFieldType::BlockAt)
                        v.p = EmptyAt(body, f.offset, length);
                    break;
                case KOGFieldType::Records:
                case KOGFieldType::RecordsAt: {
                    // A negative count reads as an empty list, whereas a negative block length
                    // fails the message.
                    int64_t n = refValue < 0 ? 0 : refValue;
                    if (n == 0) {
                        if (f.type == KOGFieldType::RecordsAt) v.p = EmptyAt(body, f.offset, length);
                        break;
                    }
                    if (uint64_t(f.offset) + uint64_t(n) * f.size > length) {
                        *reason = "count past the body";
                        return false;
                    }
                    v.p = at;
                    break;
                }
                case KOGFieldType::ItemValues: {
                    // The count byte is no field of its own, so its position must be checked
                    // before it is read. With a count of 3 and values at offset 20, the body must
                    // hold 26 bytes.
                    if (uint32_t(f.value) >= length) {
                        *reason = "item value count past the body";
                        return false;
                    }
                    uint32_t n = body[f.value];
                    if (uint64_t(f.offset) + 2ull * n > length) {
                        *reason = "item values past the body";
                        return false;
                    }
                    v.p = at;
                    v.i = n;
                    break;
                }
                case KOGFieldType::Counted:
                case KOGFieldType::CountedOrNull: {
                    int64_t units = refValue < 0 ? 0 : refValue;
                    if (units > 0 && uint64_t(f.offset) + 2ull * uint64_t(units) > length) {
                        *reason = "text length past the body";
                        return false;
                    }
                    if (units == 0 && f.type == KOGFieldType::CountedOrNull) break;
                    std::u16string* t = NextText(out);
                    if (!t) {
                        *reason = "too many texts";
                        return false;
                    }
                    // The body must hold the full count, but the copy is cut to the field's limit:
                    // a count of 40 with a limit of 32 needs 80 bytes and keeps 32 units. Unlike
                    // the other texts, zeros inside the count do not end the copy.
                    size_t keep = size_t(units) < f.size ? size_t(units) : f.size;
                    t->clear();
                    for (size_t u = 0; u < keep; ++u) t->push_back(char16_t(KOGGet16(at + 2 * u)));
                    v.p = t->c_str();
                    break;
                }
                case KOGFieldType::OleDate: {
                    // The raw number stays in `d` beside the text in `p`. The text takes one of
                    // the three narrow slots, which it shares with Narrow fields.
                    v.d = platform::DoubleFromBits(KOGGet64(at));
                    if (out.narrowUsed >= 3) {
                        *reason = "too many texts";
                        return false;
                    }
                    std::string& s = out.narrow[out.narrowUsed++];
                    s = KOGFormatOleDate(v.d);
                    v.p = s.c_str();
                    break;
                }
            }
        }
    }
    // Hidden fields drop out here, so an index into `args` differs from the layout index after the
    // first hidden field; `all` keeps the layout's numbering.
    for (int i = 0; i < layout.count; ++i)
        if (!layout.fields[i].hidden) out.args[out.argCount++] = out.all[i];
    return true;
}

// `values` must have an entry for each field. Lengths and counts come from the referenced entry's
// `i`, so the caller sets that number to match the data behind `p`.
void KOGWriteFields(const KOGLayout& layout, const KOGValue* values, std::vector<uint8_t>& out) {
    out.assign(KOGLayoutMinSize(layout), 0);
    // Only ever grows the buffer, so variable parts may be written in any order. Growing can move
    // the bytes, so it has to come before an address into `out` is taken.
    auto ensure = [&out](uint64_t end) {
        if (out.size() < end) out.resize(size_t(end), 0);
    };
    for (int i = 0; i < layout.count; ++i) {
        const KOGField& f = layout.fields[i];
        const KOGValue& v = values[i];
        uint64_t refValue = f.ref >= 0 ? uint64_t(values[f.ref].i) : 0;
        switch (f.type) {
            case KOGFieldType::U8:
            case KOGFieldType::S8:
                out[f.offset] = uint8_t(v.i);
                break;
            case KOGFieldType::U16:
            case KOGFieldType::S16:
                KOGPut16(&out[f.offset], uint16_t(v.i));
                break;
            case KOGFieldType::U32:
            case KOGFieldType::S32:
                KOGPut32(&out[f.offset], uint32_t(v.i));
                break;
            case KOGFieldType::U64:
                KOGPut64(&out[f.offset], uint64_t(v.i));
                break;
            case KOGFieldType::F64:
            case KOGFieldType::OleDate:
                KOGPut64(&out[f.offset], platform::DoubleBits(v.d));
                break;
            case KOGFieldType::Const:
            case KOGFieldType::TailLength:
                break;
            case KOGFieldType::Bytes:
            case KOGFieldType::OptBytes:
                // An optional block lies outside the fixed part and needs room made for it. With a
                // null `p`, as for padding, the bytes stay zero.
                if (f.type == KOGFieldType::OptBytes) ensure(uint64_t(f.offset) + f.size);
                if (v.p) std::memcpy(&out[f.offset], v.p, f.size);
                break;
            case KOGFieldType::Name:
                KOGPutFixedText(&out[f.offset], static_cast<const char16_t*>(v.p), f.size / 2);
                break;
            case KOGFieldType::Narrow: {
                const char* s = static_cast<const char*>(v.p);
                size_t n = s ? std::strlen(s) : 0;
                if (n > f.size) n = f.size;
                if (n) std::memcpy(&out[f.offset], s, n);
                break;
            }
            case KOGFieldType::TailText:
            case KOGFieldType::TextAt: {
                const char16_t* t = static_cast<const char16_t*>(v.p);
                if (!t) break;  // no text: not even a terminator
                size_t n = KOGTextLength(t);
                uint64_t start = f.offset + (f.type == KOGFieldType::TextAt ? refValue : 0);
                // The extra unit is the terminator, already zero from the resize. Three units at
                // offset 10 take the body to at least 18 bytes.
                ensure(start + 2 * (n + 1));
                for (size_t u = 0; u < n; ++u) KOGPut16(&out[size_t(start + 2 * u)], uint16_t(t[u]));
                break;
            }
            case KOGFieldType::TailBytes:
                // A tail's length is the value's `i`.
                ensure(uint64_t(f.offset) + uint64_t(v.i));
                if (v.p && v.i > 0) std::memcpy(&out[f.offset], v.p, size_t(v.i));
                break;
            case KOGFieldType::Block:
            case KOGFieldType::BlockAt:
                ensure(uint64_t(f.offset) + refValue);
                if (v.p && refValue) std::memcpy(&out[f.offset], v.p, size_t(refValue));
                break;
            case KOGFieldType::Records:
            case KOGFieldType::RecordsAt:
                ensure(uint64_t(f.offset) + refValue * f.size);
                if (v.p && refValue) std::memcpy(&out[f.offset], v.p, size_t(refValue * f.size));
                break;
            case KOGFieldType::ItemValues:
                // Here the count is this field's own `i`. Only the values are stored, so the count
                // byte has to come from another field of the layout.
                ensure(uint64_t(f.offset) + 2 * uint64_t(v.i));
                if (v.p && v.i > 0) std::memcpy(&out[f.offset], v.p, size_t(2 * v.i));
                break;
            case KOGFieldType::Counted:
            case KOGFieldType::CountedOrNull: {
                const char16_t* t = static_cast<const char16_t*>(v.p);
                // Room is made for the full count even when the text is shorter; the rest stays
                // zero, so the body still holds as many units as its count announces.
                ensure(uint64_t(f.offset) + 2 * refValue);
                for (uint64_t u = 0; u < refValue && t && t[u]; ++u)
                    KOGPut16(&out[size_t(f.offset + 2 * u)], uint16_t(t[u]));
                break;
            }
        }
    }
}
