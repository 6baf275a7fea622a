/*
 * Converts text between UTF-8 and UTF-16 in two steps: measure the whole result, then convert into
 * a temporary string and copy what fits. A null dest skips the second step, so a caller can ask
 * for the size, allocate, and call again.
 */
#include "Common/OrvoTextCodec.h"

#include <string_view>

#include "platform/TextCodec.h"

int OrvoUtf8ToUtf16(const char* src, int length, char16_t* dest, int capacity) {
    if (src == nullptr || length <= 0) return 0;
    const std::string_view text(src, std::size_t(length));
    const int needed = int(platform::Utf16LengthOfUtf8(text));
    if (dest != nullptr && capacity > 0) {
        // The platform writes a terminator; give it room beyond the caller's units.
        std::u16string converted = platform::Utf8ToUtf16(text);
        const int n = needed < capacity ? needed : capacity;
        for (int i = 0; i < n; ++i) dest[i] = converted[std::size_t(i)];
    }
    // An answer above capacity tells the caller that the copy was cut short. A character of 4
    // UTF-8 bytes counts as 2 units here.
    return needed;
}

int OrvoUtf16ToUtf8(const char16_t* src, int length, char* dest, int capacity) {
    if (src == nullptr || length <= 0) return 0;
    const std::u16string_view text(src, std::size_t(length));
    const int needed = int(platform::Utf8LengthOfUtf16(text));
    if (dest != nullptr && capacity > 0) {
        std::string converted = platform::Utf16ToUtf8(text);
        const int n = needed < capacity ? needed : capacity;
        for (int i = 0; i < n; ++i) dest[i] = converted[std::size_t(i)];
    }
    return needed;
}
