#pragma once

// Regular-expression matching and masking of UTF-16 text for the game's word filters, on
// PCRE2's 16-bit library. Patterns are PCRE2 patterns in UTF mode (lone surrogates in the text
// are tolerated); letter case counts unless the pattern says "(?i)". A pattern that does not
// compile, or a match that runs past the match limits (a pathological pattern), is reported and
// counts as a failure, never a hang.

#include <cstdint>

// Non-zero when the pattern matches somewhere in the text; 0 for no match, a null argument or a
// failure.
int RegMatch(const char16_t* text, const char16_t* pattern);
// Overwrites every match of the pattern in the text with `replacement`, one unit per matched
// unit, so the text keeps its length. Returns 0 on failure (null arguments, a bad pattern, the
// match limits), else 1; the text is left as far as masking got.
uint8_t RegReplace(char16_t* text, const char16_t* pattern, char16_t replacement);
