#include "data/GameTextFormat.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxSpecLength = 12;  // '%', flags and width, and the conversion letter

bool IsFlag(char c) {
    return c == '-' || c == '0' || c == '+' || c == ' ' || c == '#';
}

// The conversion at text[i] ('%' there): its length when it is a flags-and-width integer
// conversion of at most kMaxSpecLength characters, else 0 (it is then kept as text).
int IntegerSpecLength(const char* text, int i) {
    int j = i + 1;
    while (IsFlag(text[j]) && j - i < kMaxSpecLength) ++j;
    while (text[j] >= '0' && text[j] <= '9' && j - i < kMaxSpecLength) ++j;
    const bool integer = text[j] == 'd' || text[j] == 'i' || text[j] == 'u';
    return integer && j - i + 1 <= kMaxSpecLength ? j - i + 1 : 0;
}

}  // namespace

std::string GameText_Fill(const char* format, bool hasNumber, int64_t number) {
    std::string text;
    bool used = !hasNumber;
    for (int i = 0; format != nullptr && format[i] != 0; ++i) {
        if (format[i] != '%') {
            text += format[i];
            continue;
        }
        if (format[i + 1] == '%') {
            text += '%';
            ++i;
            continue;
        }
        const int length = used ? 0 : IntegerSpecLength(format, i);
        if (length == 0) {
            text += '%';
            continue;
        }
        // The flags and width as written, the conversion always a signed 64-bit one.
        char directive[kMaxSpecLength + 4];
        std::memcpy(directive, format + i, size_t(length - 1));
        std::memcpy(directive + length - 1, "lld", 4);
        char digits[64];
        std::snprintf(digits, sizeof(digits), directive, static_cast<long long>(number));
        text += digits;
        used = true;
        i += length - 1;
    }
    return text;
}
