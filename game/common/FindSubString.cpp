/*
 * Searches by trying the pattern at each start position in turn. Both public functions share one
 * template, so narrow and UTF-16 texts follow the same rules.
 */
#include "common/FindSubString.h"

namespace {

template <class Char>
Char FoldAsciiLetter(Char c) {
    return (c >= Char('a') && c <= Char('z')) ? Char(c - Char('a') + Char('A')) : c;
}

template <class Char>
int32_t Measure(const Char* text) {
    int32_t length = 0;
    while (text[length] != Char(0)) ++length;
    return length;
}

template <class Char>
bool MatchesAt(const Char* text, const Char* pattern, int32_t patternLength, bool caseSensitive) {
    // No terminator is looked for in the text: Find offers only positions where the whole pattern
    // fits the given length. An empty pattern matches at once.
    for (int32_t i = 0; i < patternLength; ++i) {
        Char a = text[i];
        Char b = pattern[i];
        if (!caseSensitive) {
            a = FoldAsciiLetter(a);
            b = FoldAsciiLetter(b);
        }
        if (a != b) return false;
    }
    return true;
}

template <class Char>
int32_t Find(const Char* text, const Char* pattern, bool caseSensitive, int32_t start, int32_t textLength) {
    if (text == nullptr || pattern == nullptr || start < 0) return -1;
    // Only -1 asks for measuring; any other negative length is refused below.
    if (textLength == -1) textLength = Measure(text);
    if (textLength < 0) return -1;
    const int32_t patternLength = Measure(pattern);
    // Text length 5 and pattern length 2 make 3 the last start tried. A pattern longer than the
    // text makes the limit negative, so the loop never runs.
    for (int32_t p = start; p <= textLength - patternLength; ++p) {
        if (MatchesAt(text + p, pattern, patternLength, caseSensitive)) return p;
    }
    return -1;
}

}  // namespace

int32_t FindSubString(const char* text, const char* pattern, bool caseSensitive, int32_t start,
                      int32_t textLength) {
    return Find(text, pattern, caseSensitive, start, textLength);
}

int32_t FindSubStringW(const char16_t* text, const char16_t* pattern, bool caseSensitive, int32_t start,
                       int32_t textLength) {
    return Find(text, pattern, caseSensitive, start, textLength);
}
