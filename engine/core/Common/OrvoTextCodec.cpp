#include "Common/OrvoTextCodec.h"

#include <cstdint>

namespace {

const std::uint32_t REPLACEMENT = 0xFFFD;

// Reads one code point at src[i]; i moves past what was read.
std::uint32_t DecodeUtf8(const unsigned char* src, int length, int& i) {
    const unsigned char lead = src[i++];
    if (lead < 0x80) return lead;
    int extra;
    std::uint32_t cp;
    std::uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return REPLACEMENT;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= length || (src[i] & 0xC0) != 0x80) return REPLACEMENT;  // the unit is read again
        cp = (cp << 6) | (src[i++] & 0x3Fu);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return REPLACEMENT;
    return cp;
}

template <typename Unit>
inline void Put(Unit* dest, int capacity, int& count, std::uint32_t unit) {
    if (dest != nullptr && count < capacity) dest[count] = static_cast<Unit>(unit);
    ++count;
}

}  // namespace

int OrvoUtf8ToUtf16(const char* src, int length, char16_t* dest, int capacity) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(src);
    int count = 0;
    int i = 0;
    while (i < length) {
        std::uint32_t cp = DecodeUtf8(bytes, length, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            Put(dest, capacity, count, 0xD800 + (cp >> 10));
            Put(dest, capacity, count, 0xDC00 + (cp & 0x3FF));
        } else {
            Put(dest, capacity, count, cp);
        }
    }
    return count;
}

int OrvoUtf16ToUtf8(const char16_t* src, int length, char* dest, int capacity) {
    int count = 0;
    for (int i = 0; i < length; ++i) {
        std::uint32_t cp = src[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && src[i + 1] >= 0xDC00 && src[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (std::uint32_t(src[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = REPLACEMENT;
        }
        if (cp < 0x80) {
            Put(dest, capacity, count, cp);
        } else if (cp < 0x800) {
            Put(dest, capacity, count, 0xC0 | (cp >> 6));
            Put(dest, capacity, count, 0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            Put(dest, capacity, count, 0xE0 | (cp >> 12));
            Put(dest, capacity, count, 0x80 | ((cp >> 6) & 0x3F));
            Put(dest, capacity, count, 0x80 | (cp & 0x3F));
        } else {
            Put(dest, capacity, count, 0xF0 | (cp >> 18));
            Put(dest, capacity, count, 0x80 | ((cp >> 12) & 0x3F));
            Put(dest, capacity, count, 0x80 | ((cp >> 6) & 0x3F));
            Put(dest, capacity, count, 0x80 | (cp & 0x3F));
        }
    }
    return count;
}
