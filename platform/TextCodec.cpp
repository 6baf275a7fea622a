/*
 * Converts between UTF-8 and UTF-16 one code point at a time: a decoder takes one piece of the
 * input and moves the position, then an encoder writes that code point or a counter adds up its
 * units. Malformed input is replaced in the decoders, so the loops built on them need no error
 * path. The unit counters must agree with the encoders, because the conversions into a caller's
 * buffer check the room with the one before writing with the other.
 */
#include "platform/TextCodec.h"

namespace platform {

namespace {

bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
bool IsScalarValue(char32_t cp) {
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

std::size_t Utf8Units(char32_t cp) {
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000 || !IsScalarValue(cp)) return 3;  // U+FFFD takes three bytes
    return 4;
}

// Surrogates and values above U+10FFFF count as one unit, since EncodeUtf16 writes U+FFFD for
// them.
std::size_t Utf16Units(char32_t cp) {
    return (cp >= 0x10000 && cp <= 0x10FFFF) ? 2 : 1;
}

// Writes the encoding of a scalar value into `out` (room for Utf8Units(cp) bytes).
std::size_t EncodeUtf8(char32_t cp, char* out) {
    if (!IsScalarValue(cp)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        // U+00E9 as an example: 0xE9 >> 6 is 3, giving C3, and the low six bits 0x29 give A9.
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

std::size_t EncodeUtf16(char32_t cp, char16_t* out) {
    if (!IsScalarValue(cp)) cp = kReplacementCharacter;
    if (cp < 0x10000) {
        out[0] = static_cast<char16_t>(cp);
        return 1;
    }
    // U+1F600 leaves 0xF600: the upper ten bits 0x3D give D83D, the lower ten bits 0x200 give
    // DE00.
    cp -= 0x10000;
    out[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    return 2;
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    // At least one byte is consumed whatever it holds, so loops over a text always end.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;

    // The allowed range of the second byte excludes overlong forms (E0, F0), UTF-16 surrogates
    // (ED) and values above U+10FFFF (F4); later bytes are plain continuation bytes.
    int follow = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        follow = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follow = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kReplacementCharacter;
    }

    // E2 82 AC builds up 0x2, 0x82 and 0x20AC. In E2 82 41 the 41 is refused and left unread: this
    // call returns U+FFFD and the next one 'A'.
    for (int i = 0; i < follow; ++i) {
        if (pos >= text.size()) return kReplacementCharacter;
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < low || b > high) return kReplacementCharacter;  // the byte starts the next piece
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
        low = 0x80;
        high = 0xBF;
    }
    return cp;
}

char32_t DecodeUtf16(std::u16string_view text, std::size_t& pos) {
    const char32_t unit = text[pos++];
    if (IsHighSurrogate(unit)) {
        // A unit that is no low surrogate stays unread and is decoded by the next call, so D83D
        // 0041 gives U+FFFD and then 'A'.
        if (pos < text.size() && IsLowSurrogate(text[pos])) {
            const char32_t low = text[pos++];
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        return kReplacementCharacter;
    }
    if (IsLowSurrogate(unit)) return kReplacementCharacter;
    return unit;
}

void AppendUtf8(std::string& out, char32_t cp) {
    char buf[4];
    out.append(buf, EncodeUtf8(cp, buf));
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    char16_t buf[2];
    out.append(buf, EncodeUtf16(cp, buf));
}

std::size_t Utf16LengthOfUtf8(std::string_view text) {
    std::size_t units = 0;
    // The loop has no step of its own, because the decoder moves `pos`.
    for (std::size_t pos = 0; pos < text.size();) units += Utf16Units(DecodeUtf8(text, pos));
    return units;
}

std::size_t Utf8LengthOfUtf16(std::u16string_view text) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < text.size();) units += Utf8Units(DecodeUtf16(text, pos));
    return units;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: no byte yields more than one UTF-16 unit, and a four-byte character
    // yields two.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) AppendUtf16(out, DecodeUtf8(text, pos));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a lower bound, as one unit can take three bytes; the string grows when needed.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) AppendUtf8(out, DecodeUtf16(text, pos));
    return out;
}

std::size_t Utf8ToUtf16(std::string_view text, char16_t* out, std::size_t capacity, bool* truncated) {
    if (truncated) *truncated = false;
    if (capacity == 0) {
        // Without room even for the terminator, any text that is not empty counts as cut.
        if (truncated) *truncated = !text.empty();
        return 0;
    }
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = DecodeUtf8(text, pos);
        // One unit stays free for the terminator. With capacity 3, 'a' followed by U+1F600 stops
        // after 'a', because 1 + 2 exceeds 2. Nothing behind the first character that does not fit
        // is tried, so the result is always a prefix.
        if (written + Utf16Units(cp) > capacity - 1) {
            if (truncated) *truncated = true;
            break;
        }
        written += EncodeUtf16(cp, out + written);
    }
    out[written] = 0;
    return written;
}

std::size_t Utf16ToUtf8(std::u16string_view text, char* out, std::size_t capacity, bool* truncated) {
    if (truncated) *truncated = false;
    if (capacity == 0) {
        if (truncated) *truncated = !text.empty();
        return 0;
    }
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = DecodeUtf16(text, pos);
        // U+20AC needs three bytes and so a capacity of at least 4; with 3, only the terminator is
        // written.
        if (written + Utf8Units(cp) > capacity - 1) {
            if (truncated) *truncated = true;
            break;
        }
        written += EncodeUtf8(cp, out + written);
    }
    out[written] = 0;
    return written;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // The decoder returns U+FFFD both for a malformed piece and for a U+FFFD properly written
        // as EF BF BD, so the bytes it consumed decide.
        if (DecodeUtf8(text, pos) == kReplacementCharacter &&
            text.substr(start, pos - start) != std::string_view("\xEF\xBF\xBD", 3))
            return false;
    }
    return true;
}

}  // namespace platform
