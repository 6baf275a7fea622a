#pragma once

// UTF-8 <-> UTF-16 conversion. Narrow engine text is UTF-8 and wide text is UTF-16 in char16_t
// units (wchar_t is 32 bits here, so it is never used for wide text).
//
// Malformed input never fails and never reads past its end: every ill-formed piece becomes one
// U+FFFD. In UTF-8 that is each maximal prefix of a valid sequence that breaks off (a truncated
// sequence), each stray continuation byte, each byte that can never start a sequence (C0, C1,
// F5..FF), and overlong, surrogate (ED A0..BF) or above-U+10FFFF forms; in UTF-16 it is each lone
// surrogate. Embedded zero units are ordinary characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it. `pos` must be < text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
char32_t DecodeUtf16(std::u16string_view text, std::size_t& pos);

// Appends the encoding of `cp` (U+FFFD for surrogates and values above U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);
void AppendUtf16(std::u16string& out, char32_t cp);

// Units the conversion produces, without converting.
std::size_t Utf16LengthOfUtf8(std::string_view text);
std::size_t Utf8LengthOfUtf16(std::u16string_view text);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Conversions into a caller's buffer of `capacity` units. As many whole characters as fit before
// a terminating zero are written (nothing is written when capacity is 0); returns the units
// written, terminator not counted. `truncated` (when given) tells whether the text was cut.
std::size_t Utf8ToUtf16(std::string_view text, char16_t* out, std::size_t capacity,
                        bool* truncated = nullptr);
std::size_t Utf16ToUtf8(std::u16string_view text, char* out, std::size_t capacity, bool* truncated = nullptr);

// True when the text is well-formed UTF-8 (converting it replaces nothing).
bool IsValidUtf8(std::string_view text);

}  // namespace platform
