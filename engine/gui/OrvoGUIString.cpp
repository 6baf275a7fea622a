#include "OrvoGUIString.h"

#include <cstring>

#include "OrvoGUIException.h"
#include "platform/TextCodec.h"

namespace ORVOGUI {

namespace {

// The static conversion storage: one work buffer for decoding, three result buffers for
// encoding and the index of the one the next encoding writes. A text whose UTF-8 form does not
// fit a result buffer goes to a larger block kept for that buffer's turn; the block is freed
// when the turn comes round again, so it lives exactly as long as a fixed buffer's text.
utf32 g_WorkBuffer[kStringBufferUnits];
char g_ResultBuffers[3][kStringBufferUnits];
char* g_pLargeResults[3] = {nullptr, nullptr, nullptr};
unsigned g_nResultIndex = 0;

// The UTF-8 bytes of one code point (surrogates and values past U+10FFFF as U+FFFD); returns
// how many.
std::size_t EncodeUtf8(utf32 cp, char (&bytes)[4]) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = platform::kReplacementCharacter;
    if (cp < 0x80) {
        bytes[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        bytes[0] = char(0xC0 | (cp >> 6));
        bytes[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        bytes[0] = char(0xE0 | (cp >> 12));
        bytes[1] = char(0x80 | ((cp >> 6) & 0x3F));
        bytes[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    bytes[0] = char(0xF0 | (cp >> 18));
    bytes[1] = char(0x80 | ((cp >> 12) & 0x3F));
    bytes[2] = char(0x80 | ((cp >> 6) & 0x3F));
    bytes[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

// Writes the UTF-8 form of the characters before the first zero and a terminator into out,
// which holds capacity bytes; returns the length, or capacity when it did not fit.
std::size_t EncodeText(const CString& text, char* out, std::size_t capacity) {
    std::size_t used = 0;
    for (utf32 cp : text) {
        if (cp == 0) break;
        char bytes[4];
        const std::size_t n = EncodeUtf8(cp, bytes);
        if (used + n + 1 > capacity) return capacity;
        std::memcpy(out + used, bytes, n);
        used += n;
    }
    out[used] = 0;
    return used;
}

// The byte count of the UTF-8 form, terminator included.
std::size_t EncodedSize(const CString& text) {
    std::size_t size = 1;
    for (utf32 cp : text) {
        if (cp == 0) break;
        char bytes[4];
        size += EncodeUtf8(cp, bytes);
    }
    return size;
}

// Decodes UTF-8 into the work buffer; returns the count of code points, the terminator not
// counted. Text that would not fit (65,536 units with its terminator) is refused.
std::size_t DecodeToWork(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (count + 2 >= kStringBufferUnits) ORVOGUI_ASSERT(false);
        g_WorkBuffer[count++] = platform::DecodeUtf8(text, pos);
    }
    g_WorkBuffer[count] = 0;
    return count;
}

CString FromWork(std::size_t count) {
    return CString(g_WorkBuffer, count);
}

}  // namespace

CString& AssignString(CString& target, const CString& source) {
    return target = source;
}
CString& AssignUnit(CString& target, utf32 unit) {
    return target.assign(1, unit);
}
CString& AssignUnits(CString& target, const utf32* units) {
    return target.assign(units);
}
CString& AppendUnit(CString& target, utf32 unit) {
    return target += unit;
}
CString& AppendString(CString& target, const CString& text) {
    return target += text;
}

CString& InsertChars(CString& target, std::size_t position, std::size_t count, utf32 unit) {
    return target.insert(position, count, unit);
}

CString& InsertString(CString& target, std::size_t position, const CString& text) {
    return target.insert(position, text);
}

CString SubString(const CString& source, std::size_t position, std::size_t count) {
    return source.substr(position, count);
}

CString& EraseString(CString& target, std::size_t position, std::size_t count) {
    return target.erase(position, count);
}

CString ConcatStrings(const CString& a, const CString& b) {
    return a + b;
}
bool StringEquals(const CString& a, const CString& b) {
    return a.compare(b) == 0;
}

CString StringFromUTF8(const char* text) {
    if (text == nullptr) return CString();
    return FromWork(DecodeToWork(text));
}

CString StringFromNarrowString(const std::string& text) {
    return StringFromUTF8(text.c_str());
}

CString StringFromNarrowChars(std::size_t count, char byte) {
    if (count == 0) return CString();
    const char text[2] = {byte, 0};
    const std::size_t decoded = DecodeToWork(text);
    ORVOGUI_ASSERT(decoded != 0);
    return CString(count, g_WorkBuffer[0]);
}

CString& AppendText(CString& target, const char* text) {
    if (text == nullptr) return target;
    return target += StringFromUTF8(text);
}

CString& AppendNarrowChars(CString& target, std::size_t count, char byte) {
    return target += StringFromNarrowChars(count, byte);
}

CString& InsertNarrowChars(CString& target, std::size_t position, std::size_t count, char byte) {
    return target.insert(position, StringFromNarrowChars(count, byte));
}

std::size_t FindNarrowChar(const CString& text, char byte, std::size_t start) {
    const CString unit = StringFromNarrowChars(1, byte);
    return text.find(unit[0], start);
}

CString StringFromUTF16(std::u16string_view text) {
    CString result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) result += platform::DecodeUtf16(text, pos);
    return result;
}

std::u16string StringToUTF16(const CString& text) {
    std::u16string result;
    result.reserve(text.size());
    for (utf32 cp : text) platform::AppendUtf16(result, cp);
    return result;
}

const utf32& StringCharAt(const CString& text, std::size_t index) {
    ORVOGUI_ASSERT(index < text.size());
    return text[index];
}

utf32& StringMutableCharAt(CString& text, std::size_t index) {
    ORVOGUI_ASSERT(index < text.size());
    return text[index];
}

const char* StringToUTF8(const CString& text) {
    ORVOGUI_ASSERT(g_nResultIndex <= 2);
    const unsigned slot = g_nResultIndex;
    // This slot's turn has come again: the text it held last may go.
    OrvoMem_Free(g_pLargeResults[slot]);
    g_pLargeResults[slot] = nullptr;
    char* out = g_ResultBuffers[slot];
    // Encoded one character at a time into the fixed buffer: nothing is allocated for any text
    // that fits, as nearly every text does.
    if (EncodeText(text, out, kStringBufferUnits) == kStringBufferUnits) {
        const std::size_t size = EncodedSize(text);
        out = static_cast<char*>(OrvoMem_AllocSize(size));
        ORVOGUI_ASSERT(out != nullptr);
        EncodeText(text, out, size);
        g_pLargeResults[slot] = out;
    }
    g_nResultIndex = slot == 2 ? 0 : slot + 1;
    return out;
}

int CompareText(const CString& text, const char* utf8) {
    return text.compare(StringFromUTF8(utf8));
}
bool StringEqualsText(const CString& text, const char* utf8) {
    return CompareText(text, utf8) == 0;
}
bool TextEqualsString(const char* utf8, const CString& text) {
    return CompareText(text, utf8) == 0;
}
CString ConcatStringText(const CString& text, const char* utf8) {
    return text + StringFromUTF8(utf8);
}
CString ConcatTextString(const char* utf8, const CString& text) {
    return StringFromUTF8(utf8) + text;
}

CString GetNextWord(const CString& text, std::size_t start, const CString& delimiters) {
    std::size_t wordStart = text.find_first_not_of(delimiters, start);
    if (wordStart == CString::npos) wordStart = start;
    std::size_t wordEnd = text.find_first_of(delimiters, wordStart);
    if (wordEnd == CString::npos) wordEnd = text.size();
    return text.substr(start, wordEnd - start);
}

}  // namespace ORVOGUI
