#include "Common/OrvoString.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "Common/OrvoTextCodec.h"

namespace {

// Character values as the comparisons and hashes see them: narrow characters signed,
// wide units unsigned.
inline int Value(char c) {
    return static_cast<signed char>(c);
}
inline int Value(char16_t c) {
    return static_cast<int>(c);
}

inline bool IsAsciiUpper(int c) {
    return c >= 'A' && c <= 'Z';
}
inline int FoldCase(int c) {
    return IsAsciiUpper(c) ? c + 32 : c;
}
inline int FoldPath(int c) {
    return c == '\\' ? '/' : FoldCase(c);
}
inline bool IsSeparator(int c) {
    return c == '/' || c == '\\';
}
inline int Sign(int d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Narrow character codes may arrive as signed characters.
inline int NarrowCode(int c) {
    return (c < 0 && c >= -128) ? c + 256 : c;
}

template <typename C>
const C* OrEmpty(const C* text) {
    static const C empty[1] = {0};
    return text ? text : empty;
}

template <typename C>
int CompareN(const C* a, const C* b, long long n, bool fold) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (long long i = 0; i < n; ++i) {
        int ca = Value(a[i]);
        int cb = Value(b[i]);
        if (fold) {
            ca = FoldCase(ca);
            cb = FoldCase(cb);
        }
        if (ca != cb) return Sign(ca - cb);
        if (ca == 0) break;
    }
    return 0;
}

// Has the text from position i on no further separator?
template <typename C>
bool IsLastComponent(const C* text, long long i) {
    for (; text[i] != 0; ++i) {
        if (IsSeparator(Value(text[i]))) return false;
    }
    return true;
}

template <typename C>
int ComparePathN(const C* a, const C* b, long long n) {
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (long long i = 0; i < n; ++i) {
        const int ca = FoldPath(Value(a[i]));
        const int cb = FoldPath(Value(b[i]));
        if (ca != cb) {
            // Folders sort before files at the same level.
            const bool aLast = IsLastComponent(a, i);
            const bool bLast = IsLastComponent(b, i);
            if (aLast && !bLast) return 1;
            if (bLast && !aLast) return -1;
            return Sign(ca - cb);
        }
        if (ca == 0) break;
    }
    return 0;
}

template <typename C>
int HashOf(const C* text, long long n, bool fold) {
    if (text == nullptr) return 0;
    unsigned int hash = 0;
    for (long long i = 0; n < 0 ? text[i] != 0 : i < n; ++i) {
        int c = Value(text[i]);
        if (fold) c = FoldCase(c);
        hash += unsigned(c) * unsigned(119 + i);
    }
    return int(hash);
}

// "%f" of a float without its trailing zeros and dot.
int FormatTrimmedFloat(char* buffer, int size, float value) {
    int length = std::snprintf(buffer, std::size_t(size), "%f", double(value));
    if (length < 0) length = 0;
    if (length >= size) length = size - 1;
    while (length > 0 && buffer[length - 1] == '0') --length;
    while (length > 0 && buffer[length - 1] == '.') --length;
    buffer[length] = 0;
    return length;
}

const int NUMBER_BUFFER = 64;

}  // namespace

// -------------------------------------------------------------------------------------------
// Storage

template <typename C>
OrvoStringCore<C>::OrvoStringCore() {
    Init();
}

template <typename C>
OrvoStringCore<C>::OrvoStringCore(const OrvoStringCore& other) {
    Init();
    AssignCopy(other);
}

template <typename C>
OrvoStringCore<C>::OrvoStringCore(OrvoStringCore&& other) noexcept {
    Init();
    AssignMove(other);
}

template <typename C>
OrvoStringCore<C>::OrvoStringCore(const C* text, int start, int end) {
    Init();
    const int length = Length(text);
    if (start < 0) start = 0;
    if (start > length) start = length;
    if (end > length) end = length;
    if (end <= start) return;
    const int n = end - start;
    if (!EnsureAlloced(n + 1, false)) return;
    std::memcpy(m_pData, text + start, std::size_t(n) * sizeof(C));
    m_pData[n] = 0;
    m_nLen = n;
}

template <typename C>
void OrvoStringCore<C>::Init() {
    m_nLen = 0;
    m_nAlloced = STR_ALLOC_BASE;
    m_pData = m_baseBuffer;
    m_baseBuffer[0] = 0;
}

template <typename C>
void OrvoStringCore<C>::FreeData() {
    if (m_pData != m_baseBuffer) OrvoMem_Free(m_pData);
    // The string is left empty rather than pointing at a text it no longer has.
    Init();
}

template <typename C>
void OrvoStringCore<C>::Clear() {
    FreeData();
}

template <typename C>
void OrvoStringCore<C>::Empty() {
    m_nLen = 0;
    m_pData[0] = 0;
}

template <typename C>
bool OrvoStringCore<C>::ReAllocate(int size, bool keep) {
    if (size <= 0 || size > INT_MAX / int(sizeof(C)) - STR_ALLOC_GRAN) return false;
    const int capacity = (size + STR_ALLOC_GRAN - 1) / STR_ALLOC_GRAN * STR_ALLOC_GRAN;
    C* block = static_cast<C*>(OrvoMem_Alloc(capacity * int(sizeof(C))));
    if (block == nullptr) return false;
    if (keep) {
        std::memcpy(block, m_pData, std::size_t(m_nLen) * sizeof(C));
        block[m_nLen] = 0;
    } else {
        block[0] = 0;
    }
    if (m_pData != m_baseBuffer) OrvoMem_Free(m_pData);
    m_pData = block;
    m_nAlloced = capacity;
    return true;
}

template <typename C>
int OrvoStringCore<C>::Length(const C* text) {
    if (text == nullptr) return 0;
    long long n = 0;
    while (text[n] != 0) ++n;
    return n > INT_MAX ? INT_MAX : int(n);
}

template <typename C>
int OrvoStringCore<C>::Allocated() const {
    return m_pData == m_baseBuffer ? 0 : m_nAlloced * int(sizeof(C));
}

template <typename C>
int OrvoStringCore<C>::Size() const {
    return int(sizeof(*this)) + Allocated();
}

template <typename C>
void OrvoStringCore<C>::CapLength(int n) {
    if (n >= 0 && n < m_nLen) {
        m_pData[n] = 0;
        m_nLen = n;
    }
}

template <typename C>
void OrvoStringCore<C>::Fill(C c, int n) {
    if (n < 0 || !EnsureAlloced(n + 1, false)) return;
    for (int i = 0; i < n; ++i) m_pData[i] = c;
    m_pData[n] = 0;
    m_nLen = n;
}

// -------------------------------------------------------------------------------------------
// Assignment

template <typename C>
void OrvoStringCore<C>::AssignCopy(const OrvoStringCore& other) {
    if (&other == this) return;
    const int n = other.m_nLen;
    if (!EnsureAlloced(n + 1, false)) return;
    std::memcpy(m_pData, other.m_pData, std::size_t(n) * sizeof(C));
    m_pData[n] = 0;
    m_nLen = n;
}

template <typename C>
void OrvoStringCore<C>::AssignMove(OrvoStringCore& other) noexcept {
    if (&other == this) return;
    if (other.m_pData == other.m_baseBuffer) {
        AssignCopy(other);
        other.Empty();
        return;
    }
    if (m_pData != m_baseBuffer) OrvoMem_Free(m_pData);
    m_pData = other.m_pData;
    m_nLen = other.m_nLen;
    m_nAlloced = other.m_nAlloced;
    other.Init();
}

template <typename C>
void OrvoStringCore<C>::AssignText(const C* text) {
    if (text == nullptr) {
        Empty();
        return;
    }
    if (text == m_pData) return;
    if (text > m_pData && text < m_pData + m_nAlloced) {
        // A pointer into this string's own buffer: move that tail to the front.
        const int n = Length(text);
        std::memmove(m_pData, text, std::size_t(n) * sizeof(C));
        m_pData[n] = 0;
        m_nLen = n;
        return;
    }
    const int n = Length(text);
    if (!EnsureAlloced(n + 1, false)) return;
    std::memcpy(m_pData, text, std::size_t(n) * sizeof(C));
    m_pData[n] = 0;
    m_nLen = n;
}

template <typename C>
void OrvoStringCore<C>::AssignChar(C c) {
    m_pData[0] = c;
    m_pData[1] = 0;
    m_nLen = c == 0 ? 0 : 1;
}

// -------------------------------------------------------------------------------------------
// Appending and inserting

template <typename C>
void OrvoStringCore<C>::Append(C c) {
    if (m_nLen > INT_MAX - 2 || !EnsureAlloced(m_nLen + 2, true)) return;
    m_pData[m_nLen++] = c;
    m_pData[m_nLen] = 0;
}

template <typename C>
void OrvoStringCore<C>::Append(const C* text) {
    if (text == nullptr) return;
    Append(text, INT_MAX);
}

template <typename C>
void OrvoStringCore<C>::Append(const OrvoStringCore& text) {
    Append(text.m_pData, text.m_nLen);
}

template <typename C>
void OrvoStringCore<C>::Append(const C* text, int n) {
    if (text == nullptr || n <= 0) return;
    int count = 0;
    while (count < n && text[count] != 0) ++count;
    if (count == 0) return;
    if (count > INT_MAX - 1 - m_nLen) return;
    // The text may lie in this string's own buffer, which growing would free.
    if (text >= m_pData && text < m_pData + m_nAlloced && m_nAlloced < m_nLen + count + 1) {
        OrvoStringCore copy(text, 0, count);
        Append(copy.m_pData, count);
        return;
    }
    if (!EnsureAlloced(m_nLen + count + 1, true)) return;
    std::memmove(m_pData + m_nLen, text, std::size_t(count) * sizeof(C));
    m_nLen += count;
    m_pData[m_nLen] = 0;
}

template <typename C>
void OrvoStringCore<C>::AppendAscii(const char* text) {
    for (; *text != 0; ++text) Append(static_cast<C>(static_cast<unsigned char>(*text)));
}

template <typename C>
void OrvoStringCore<C>::Insert(const C* text, int index) {
    if (text == nullptr) return;
    const int n = Length(text);
    if (n == 0 || n > INT_MAX - 1 - m_nLen) return;
    if (text >= m_pData && text < m_pData + m_nAlloced) {
        OrvoStringCore copy(text, 0, n);
        Insert(copy.m_pData, index);
        return;
    }
    if (index < 0) index = 0;
    if (index > m_nLen) index = m_nLen;
    if (!EnsureAlloced(m_nLen + n + 1, true)) return;
    std::memmove(m_pData + index + n, m_pData + index, std::size_t(m_nLen - index + 1) * sizeof(C));
    std::memcpy(m_pData + index, text, std::size_t(n) * sizeof(C));
    m_nLen += n;
}

template <typename C>
void OrvoStringCore<C>::Insert(C c, int index) {
    const C text[2] = {c, 0};
    if (c != 0) Insert(text, index);
}

template <typename C>
void OrvoStringCore<C>::AppendPath(const C* text) {
    if (text == nullptr || text[0] == 0) return;
    if (m_nLen > 0 && m_pData[m_nLen - 1] != '/') Append(C('/'));
    if (text[0] == '/') ++text;
    for (; *text != 0; ++text) Append(*text == '\\' ? C('/') : *text);
}

// -------------------------------------------------------------------------------------------
// Comparison and hashes

template <typename C>
int OrvoStringCore<C>::Cmp(const C* a, const C* b) {
    return CompareN(a, b, LLONG_MAX, false);
}
template <typename C>
int OrvoStringCore<C>::Cmpn(const C* a, const C* b, int n) {
    return CompareN(a, b, n, false);
}
template <typename C>
int OrvoStringCore<C>::ICmp(const C* a, const C* b) {
    return CompareN(a, b, LLONG_MAX, true);
}
template <typename C>
int OrvoStringCore<C>::ICmpn(const C* a, const C* b, int n) {
    return CompareN(a, b, n, true);
}
template <typename C>
int OrvoStringCore<C>::ICmpPath(const C* a, const C* b) {
    return ComparePathN(a, b, LLONG_MAX);
}
template <typename C>
int OrvoStringCore<C>::ICmpnPath(const C* a, const C* b, int n) {
    return ComparePathN(a, b, n);
}

template <typename C>
int OrvoStringCore<C>::Hash(const C* text) {
    return HashOf(text, -1, false);
}
template <typename C>
int OrvoStringCore<C>::Hash(const C* text, int n) {
    return HashOf(text, n < 0 ? 0 : n, false);
}
template <typename C>
int OrvoStringCore<C>::IHash(const C* text) {
    return HashOf(text, -1, true);
}
template <typename C>
int OrvoStringCore<C>::IHash(const C* text, int n) {
    return HashOf(text, n < 0 ? 0 : n, true);
}

// -------------------------------------------------------------------------------------------
// Character classes: narrow codes by their Latin-1 ranges, wide units by the C locale.

template <>
bool OrvoStringCore<char>::CharIsLower(int c) {
    c = NarrowCode(c);
    return (c >= 97 && c <= 122) || (c >= 224 && c <= 255);
}
template <>
bool OrvoStringCore<char>::CharIsUpper(int c) {
    c = NarrowCode(c);
    return (c >= 65 && c <= 90) || (c >= 192 && c <= 223);
}
template <>
bool OrvoStringCore<char>::CharIsAlpha(int c) {
    c = NarrowCode(c);
    return (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || (c >= 192 && c <= 255);
}
template <>
bool OrvoStringCore<char>::CharIsPrintable(int c) {
    c = NarrowCode(c);
    return (c >= 32 && c <= 126) || (c >= 161 && c <= 255);
}
template <>
bool OrvoStringCore<char16_t>::CharIsLower(int c) {
    return c >= 'a' && c <= 'z';
}
template <>
bool OrvoStringCore<char16_t>::CharIsUpper(int c) {
    return c >= 'A' && c <= 'Z';
}
template <>
bool OrvoStringCore<char16_t>::CharIsAlpha(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
template <>
bool OrvoStringCore<char16_t>::CharIsPrintable(int c) {
    return c >= 32 && c <= 126;
}

template <typename C>
bool OrvoStringCore<C>::IsNumeric(const C* text) {
    if (text == nullptr) return true;
    int i = text[0] == '-' ? 1 : 0;
    bool dot = false;
    for (; text[i] != 0; ++i) {
        const int c = Value(text[i]);
        if (c == '.') {
            if (dot) return false;
            dot = true;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

template <typename C>
bool OrvoStringCore<C>::HasLower(const C* text) {
    if (text == nullptr) return false;
    for (; *text != 0; ++text) {
        if (*text >= 'a' && *text <= 'z') return true;
    }
    return false;
}

template <typename C>
bool OrvoStringCore<C>::HasUpper(const C* text) {
    if (text == nullptr) return false;
    for (; *text != 0; ++text) {
        if (*text >= 'A' && *text <= 'Z') return true;
    }
    return false;
}

// -------------------------------------------------------------------------------------------
// Bounded helpers

template <typename C>
void OrvoStringCore<C>::Copynz(C* dest, const C* src, int size) {
    if (dest == nullptr || size <= 0) return;
    int i = 0;
    if (src != nullptr) {
        for (; i < size - 1 && src[i] != 0; ++i) dest[i] = src[i];
    }
    dest[i] = 0;
    dest[size - 1] = 0;
}

template <typename C>
void OrvoStringCore<C>::Append(C* dest, int size, const C* src) {
    if (dest == nullptr || size <= 0) return;
    int length = 0;
    while (length < size && dest[length] != 0) ++length;
    if (length >= size - 1) {
        dest[size - 1] = 0;
        return;
    }
    Copynz(dest + length, src, size - length);
}

template class OrvoStringCore<char>;
template class OrvoStringCore<char16_t>;

// -------------------------------------------------------------------------------------------
// OrvoString

OrvoString::OrvoString(const char* text) {
    AssignText(text);
}

OrvoString::OrvoString(bool value) {
    AssignText(value ? "1" : "0");
}

OrvoString::OrvoString(char c) {
    AssignChar(c);
}

OrvoString::OrvoString(int value) {
    char buffer[NUMBER_BUFFER];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    AssignText(buffer);
}

OrvoString::OrvoString(unsigned int value) {
    char buffer[NUMBER_BUFFER];
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    AssignText(buffer);
}

OrvoString::OrvoString(float value) {
    char buffer[NUMBER_BUFFER];
    FormatTrimmedFloat(buffer, sizeof(buffer), value);
    AssignText(buffer);
}

OrvoString& OrvoString::operator+=(int value) {
    char buffer[NUMBER_BUFFER];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    Append(buffer);
    return *this;
}

OrvoString& OrvoString::operator+=(unsigned int value) {
    char buffer[NUMBER_BUFFER];
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    Append(buffer);
    return *this;
}

OrvoString& OrvoString::operator+=(float value) {
    char buffer[NUMBER_BUFFER];
    std::snprintf(buffer, sizeof(buffer), "%f", double(value));
    Append(buffer);
    return *this;
}

OrvoString& OrvoString::operator+=(bool value) {
    Append(value ? "true" : "false");
    return *this;
}

int OrvoString::snPrintf(char* dest, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = -1;
    if (dest != nullptr && size > 0) {
        length = std::vsnprintf(dest, std::size_t(size), format, args);
        dest[size - 1] = 0;
        if (length < 0) dest[0] = 0;
    }
    va_end(args);
    return length;
}

int OrvoString::vsnPrintf(char* dest, int size, const char* format, va_list args) {
    if (dest == nullptr || size <= 0) return -1;
    const int length = std::vsnprintf(dest, std::size_t(size), format, args);
    dest[size - 1] = 0;
    if (length < 0) {
        dest[0] = 0;
        return -1;
    }
    return length >= size ? -1 : length;
}

OrvoWString OrvoString::ToWString() const {
    OrvoWString result;
    const int needed = OrvoUtf8ToUtf16(m_pData, m_nLen, nullptr, 0);
    if (needed <= 0) return result;
    result.Fill(char16_t(' '), needed);
    if (result.Length() != needed) return OrvoWString();
    OrvoUtf8ToUtf16(m_pData, m_nLen, &result[0], needed);
    return result;
}

// -------------------------------------------------------------------------------------------
// OrvoWString

OrvoWString::OrvoWString(const char16_t* text) {
    AssignText(text);
}

OrvoWString::OrvoWString(bool value) {
    AssignText(value ? u"1" : u"0");
}

OrvoWString::OrvoWString(char16_t c) {
    AssignChar(c);
}

OrvoWString::OrvoWString(int value) {
    char buffer[NUMBER_BUFFER];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    AppendAscii(buffer);
}

OrvoWString::OrvoWString(unsigned int value) {
    char buffer[NUMBER_BUFFER];
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    AppendAscii(buffer);
}

OrvoWString::OrvoWString(float value) {
    char buffer[NUMBER_BUFFER];
    FormatTrimmedFloat(buffer, sizeof(buffer), value);
    AppendAscii(buffer);
}

OrvoWString& OrvoWString::operator+=(int value) {
    char buffer[NUMBER_BUFFER];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    AppendAscii(buffer);
    return *this;
}

OrvoWString& OrvoWString::operator+=(unsigned int value) {
    char buffer[NUMBER_BUFFER];
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    AppendAscii(buffer);
    return *this;
}

OrvoWString& OrvoWString::operator+=(float value) {
    char buffer[NUMBER_BUFFER];
    std::snprintf(buffer, sizeof(buffer), "%f", double(value));
    AppendAscii(buffer);
    return *this;
}

OrvoWString& OrvoWString::operator+=(bool value) {
    AppendAscii(value ? "true" : "false");
    return *this;
}

OrvoString OrvoWString::ToString() const {
    OrvoString result;
    const int needed = OrvoUtf16ToUtf8(m_pData, m_nLen, nullptr, 0);
    if (needed <= 0) return result;
    result.Fill(' ', needed);
    if (result.Length() != needed) return OrvoString();
    OrvoUtf16ToUtf8(m_pData, m_nLen, &result[0], needed);
    return result;
}
