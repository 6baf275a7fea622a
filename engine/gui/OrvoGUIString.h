#pragma once

// GUI strings: every text inside the GUI library (names, types, property values, attributes,
// window texts) is a CString of Unicode code points, one char32_t per character, so lengths,
// indices and caret positions never split a character.
//
// The host, the engine and all files speak UTF-8 (chat text and the Windows-side host texts
// UTF-16), so the library converts at its borders. Broken input never fails a conversion:
// every ill-formed piece becomes U+FFFD. Conversions to UTF-8 hand back text in one of three
// rotating result buffers: a result stays valid until three further conversions have happened,
// so a caller may hold at most three at once and copies what it keeps. The buffers are static
// blocks of 65,536 bytes; a longer text takes a block of its own for its turn, so any text
// converts. From-UTF-8 conversions go through one 65,536-unit work buffer: at most 65,534 code
// points convert, more raise CAssertException.
// None of this is safe to run from two threads at once; the GUI runs on one.

#include <string>
#include <string_view>

#include "OrvoGUIBase.h"

namespace ORVOGUI {

typedef char32_t utf32;
typedef std::basic_string<utf32, std::char_traits<utf32>, OrvoAllocator<utf32>> CString;

// Work and result buffer capacity, terminator included.
inline constexpr std::size_t kStringBufferUnits = 65536;

ORVOGUI_EXPORT CString& AssignString(CString& target, const CString& source);
ORVOGUI_EXPORT CString& AssignUnit(CString& target, utf32 unit);
ORVOGUI_EXPORT CString& AssignUnits(CString& target, const utf32* units);
ORVOGUI_EXPORT CString& AppendUnit(CString& target, utf32 unit);
ORVOGUI_EXPORT CString& AppendString(CString& target, const CString& text);
ORVOGUI_EXPORT CString& InsertChars(CString& target, std::size_t position, std::size_t count, utf32 unit);
ORVOGUI_EXPORT CString& InsertString(CString& target, std::size_t position, const CString& text);
ORVOGUI_EXPORT CString SubString(const CString& source, std::size_t position, std::size_t count);
ORVOGUI_EXPORT CString& EraseString(CString& target, std::size_t position, std::size_t count);
ORVOGUI_EXPORT CString ConcatStrings(const CString& a, const CString& b);
ORVOGUI_EXPORT bool StringEquals(const CString& a, const CString& b);

// From UTF-8 (null gives the empty string).
ORVOGUI_EXPORT CString StringFromUTF8(const char* text);
ORVOGUI_EXPORT CString StringFromNarrowString(const std::string& text);
// Count copies of the character that the single byte decodes to (a byte of 0x80 or above is
// broken UTF-8 on its own and gives U+FFFD); count 0 gives the empty string.
ORVOGUI_EXPORT CString StringFromNarrowChars(std::size_t count, char byte);
ORVOGUI_EXPORT CString& AppendText(CString& target, const char* text);
ORVOGUI_EXPORT CString& AppendNarrowChars(CString& target, std::size_t count, char byte);
ORVOGUI_EXPORT CString& InsertNarrowChars(CString& target, std::size_t position, std::size_t count,
                                          char byte);
ORVOGUI_EXPORT std::size_t FindNarrowChar(const CString& text, char byte, std::size_t start);

// From and to UTF-16 (the host's wide texts); lone surrogates become U+FFFD.
ORVOGUI_EXPORT CString StringFromUTF16(std::u16string_view text);
ORVOGUI_EXPORT std::u16string StringToUTF16(const CString& text);

// Index checks raise CAssertException for an index not below the length.
ORVOGUI_EXPORT const utf32& StringCharAt(const CString& text, std::size_t index);
ORVOGUI_EXPORT utf32& StringMutableCharAt(CString& text, std::size_t index);

// UTF-8 of the characters before the first zero, in a rotating static buffer.
ORVOGUI_EXPORT const char* StringToUTF8(const CString& text);

ORVOGUI_EXPORT int CompareText(const CString& text, const char* utf8);
ORVOGUI_EXPORT bool StringEqualsText(const CString& text, const char* utf8);
ORVOGUI_EXPORT bool TextEqualsString(const char* utf8, const CString& text);
ORVOGUI_EXPORT CString ConcatStringText(const CString& text, const char* utf8);
ORVOGUI_EXPORT CString ConcatTextString(const char* utf8, const CString& text);

// The word after `start`: the delimiters in front of it belong to the result.
ORVOGUI_EXPORT CString GetNextWord(const CString& text, std::size_t start, const CString& delimiters);

// A message of the form head + name + tail, the shape of every GUI exception text.
inline CString MakeMessage(const char* head, const CString& name, const char* tail) {
    return ConcatStringText(ConcatTextString(head, name), tail);
}

}  // namespace ORVOGUI
