#pragma once

// Finding a text inside another, narrow or UTF-16, from a start position. Without regard to case
// only the letters a to z fold onto A to Z; every other character (accented letters included)
// must match exactly.

#include <cstdint>

// Index of the first occurrence of `pattern` at or after `start`, or -1. `textLength` -1 measures
// the text; null texts and negative starts find nothing.
int32_t FindSubString(const char* text, const char* pattern, bool caseSensitive, int32_t start,
                      int32_t textLength = -1);
int32_t FindSubStringW(const char16_t* text, const char16_t* pattern, bool caseSensitive, int32_t start,
                       int32_t textLength = -1);
