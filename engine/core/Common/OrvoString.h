#pragma once

#include <emmintrin.h>

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <functional>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

// The comparison of two texts of known length, inline (maps key on it): narrow characters compare
// as signed, wide units as unsigned. Outside the string classes, which the library instantiates,
// so that callers inline it.
namespace OrvoStringCompare {

// The helpers are forced inline: left to itself the compiler may keep Narrow out of line, and
// for a text of a few dozen characters the call costs about as much as the compare.
#define ORVO_COMPARE_INLINE __attribute__((always_inline)) inline

ORVO_COMPARE_INLINE int UnitValue(char c) {
    return static_cast<signed char>(c);
}
ORVO_COMPARE_INLINE int UnitValue(char16_t c) {
    return static_cast<int>(c);
}

template <typename C>
ORVO_COMPARE_INLINE unsigned int SameBytes(const C* a, const C* b) {
    const __m128i wa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i wb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(wa, wb)));
}

template <typename C>
ORVO_COMPARE_INLINE int SignAt(const C* a, const C* b, int i) {
    const int d = UnitValue(a[i]) - UnitValue(b[i]);
    return (d > 0) - (d < 0);
}

// The common start from 32 bytes on, with 32-byte vectors (n is at least 32 bytes of units);
// the same answer as Narrow. Called only where the processor has them (g_bWideVectors).
ORVO_EXPORT int Wide(const char* a, const char* b, int n);
ORVO_EXPORT int Wide(const char16_t* a, const char16_t* b, int n);
// Whether this processor has 32-byte integer vectors; false until the library is initialised.
ORVO_EXPORT extern const bool g_bWideVectors;

// -1, 0 or 1 as a's text sorts before, with or after b's, over their common length n; each has
// a unit after n (its terminator, or the longer one's next unit). The common start thirty-two
// bytes at a time, then sixteen, then one sixteen-byte block ending at n (overlapping what was
// compared); the first differing unit decides, or else the units at n.
template <typename C>
ORVO_COMPARE_INLINE int Narrow(const C* a, const C* b, int n) {
    constexpr int kPerBlock = int(16 / sizeof(C));
    int i = 0;
    for (; i + 2 * kPerBlock <= n; i += 2 * kPerBlock) {
        const __m128i* pa = reinterpret_cast<const __m128i*>(a + i);
        const __m128i* pb = reinterpret_cast<const __m128i*>(b + i);
        const __m128i low = _mm_cmpeq_epi8(_mm_loadu_si128(pa), _mm_loadu_si128(pb));
        const __m128i high = _mm_cmpeq_epi8(_mm_loadu_si128(pa + 1), _mm_loadu_si128(pb + 1));
        if (_mm_movemask_epi8(_mm_and_si128(low, high)) != 0xFFFF) {
            const unsigned int same = static_cast<unsigned int>(_mm_movemask_epi8(low)) |
                                      static_cast<unsigned int>(_mm_movemask_epi8(high)) << 16;
            return SignAt(a, b, i + int(__builtin_ctz(~same) / sizeof(C)));
        }
    }
    if (i + kPerBlock <= n) {
        const unsigned int same = SameBytes(a + i, b + i);
        if (same != 0xFFFFu) return SignAt(a, b, i + int(__builtin_ctz(~same & 0xFFFFu) / sizeof(C)));
        i += kPerBlock;
    }
    if (i < n && n >= kPerBlock) {
        const int last = n - kPerBlock;
        const unsigned int same = SameBytes(a + last, b + last);
        return SignAt(a, b, same != 0xFFFFu ? last + int(__builtin_ctz(~same & 0xFFFFu) / sizeof(C)) : n);
    }
    while (i < n && a[i] == b[i]) ++i;
    return SignAt(a, b, i);
}

// Narrow for a common length n shorter than one block of 16 bytes, where both texts lie in
// buffers of at least 16 bytes: one block of each, of which the units up to n (included) count.
template <typename C>
ORVO_COMPARE_INLINE int Short(const C* a, const C* b, int n) {
    const unsigned int counted = (2u << ((n + 1) * int(sizeof(C)) - 1)) - 1u;
    const unsigned int differ = ~SameBytes(a, b) & counted;
    return differ == 0 ? 0 : SignAt(a, b, int(__builtin_ctz(differ) / sizeof(C)));
}

// -1, 0 or 1 as a's text sorts before, with or after b's; each has its terminator at its length
// and lies in a string's buffer, which holds at least 20 units. Texts shorter than a block
// take one block each; texts of 128 bytes and more in common go to the wide comparison where
// the processor has it (below that its call costs more than its wider vectors save).
template <typename C>
ORVO_COMPARE_INLINE int Units(const C* a, int lengthA, const C* b, int lengthB) {
    const int n = lengthA < lengthB ? lengthA : lengthB;
    if (n < int(16 / sizeof(C))) return Short(a, b, n);
    if (n >= int(128 / sizeof(C)) && g_bWideVectors) return Wide(a, b, n);
    return Narrow(a, b, n);
}

#undef ORVO_COMPARE_INLINE

}  // namespace OrvoStringCompare

// The engine's strings: OrvoString holds UTF-8 text in 8-bit units (compared as signed
// characters), OrvoWString UTF-16 text in 16-bit units (compared as unsigned units). Both
// share OrvoStringCore, which keeps the text on an inline buffer of 20 units until it
// needs more and then on an engine heap block whose capacity is a multiple of 32 units
// and only grows while the string lives.
//
// Character classification and case folding follow the C locale: only 'A'-'Z' and 'a'-'z'
// change case, whatever the process locale.
template <typename C>
class ORVO_EXPORT OrvoStringCore {
public:
    ORVO_HEAP_OPERATORS

    enum { STR_ALLOC_BASE = 20, STR_ALLOC_GRAN = 32 };
    static_assert(STR_ALLOC_BASE * sizeof(C) >= 16, "short texts are compared a block of 16 bytes at once");

    void Init();
    void FreeData();
    void Clear();
    void Empty();
    static void InitMemory() {}
    static void PurgeMemory() {}
    static void ShutdownMemory() {}

    const C* c_str() const { return m_pData; }
    operator const C*() const { return m_pData; }
    C operator[](int index) const { return m_pData[index]; }
    C& operator[](int index) { return m_pData[index]; }

    int Length() const { return m_nLen; }
    static int Length(const C* text);
    int Allocated() const;
    int DynamicMemoryUsed() const { return Allocated(); }
    int Size() const;
    bool IsEmpty() const { return m_nLen == 0; }
    void CapLength(int n);
    void Fill(C c, int n);

    void Append(C c) {
        // Read once: a store through the text could alias the members, which would have to be
        // read again after it. The length is taken unsigned (it is never negative, and the
        // capacities are ints, so length + 2 cannot wrap): widened from a signed int on every
        // append, it made a run of appends some 1.6 times as slow as std::string's.
        const unsigned int length = unsigned(m_nLen);
        C* const data = m_pData;
        if (length + 2 <= unsigned(m_nAlloced)) {
            data[length] = c;
            data[length + 1] = 0;
            m_nLen = int(length + 1);
        } else if (data != m_baseBuffer && length + 2 <= unsigned(m_nBlock)) {
            // The block has room for the next step of capacity: no call needed.
            m_nAlloced += STR_ALLOC_GRAN;
            data[length] = c;
            data[length + 1] = 0;
            m_nLen = int(length + 1);
        } else {
            AppendGrow(c);
        }
    }
    void Append(const C* text);
    void Append(const OrvoStringCore& text);
    void Append(const C* text, int n);
    void Insert(const C* text, int index);
    void Insert(C c, int index);
    void AppendPath(const C* text);

    // Comparisons answer -1, 0 or 1.
    static int Cmp(const C* a, const C* b);
    static int Cmpn(const C* a, const C* b, int n);
    static int ICmp(const C* a, const C* b);
    static int ICmpn(const C* a, const C* b, int n);
    static int ICmpPath(const C* a, const C* b);
    static int ICmpnPath(const C* a, const C* b, int n);
    int Cmp(const C* text) const { return Cmp(m_pData, text); }
    // Cmp of two strings, using their known lengths (inline: maps key on it).
    int Compare(const OrvoStringCore& other) const {
        return OrvoStringCompare::Units(m_pData, m_nLen, other.m_pData, other.m_nLen);
    }
    int Cmpn(const C* text, int n) const { return Cmpn(m_pData, text, n); }
    int CmpPrefix(const C* text) const { return Cmpn(m_pData, text, Length(text)); }
    int ICmp(const C* text) const { return ICmp(m_pData, text); }
    int ICmpn(const C* text, int n) const { return ICmpn(m_pData, text, n); }
    int ICmpPrefix(const C* text) const { return ICmpn(m_pData, text, Length(text)); }
    int ICmpPath(const C* text) const { return ICmpPath(m_pData, text); }
    int ICmpnPath(const C* text, int n) const { return ICmpnPath(m_pData, text, n); }
    int ICmpPrefixPath(const C* text) const { return ICmpnPath(m_pData, text, Length(text)); }

    // Sum of character x (119 + position).
    static int Hash(const C* text);
    static int Hash(const C* text, int n);
    static int IHash(const C* text);
    static int IHash(const C* text, int n);
    static int Hash(int value) { return value; }

    static bool CharIsLower(int c);
    static bool CharIsUpper(int c);
    static bool CharIsAlpha(int c);
    static bool CharIsNumeric(int c) { return c >= '0' && c <= '9'; }
    static bool CharIsPrintable(int c);
    static bool CharIsNewLine(int c) { return c == 10 || c == 11 || c == 13; }
    static bool CharIsTab(int c) { return c == 9; }
    static bool IsNumeric(const C* text);
    bool IsNumeric() const { return IsNumeric(m_pData); }
    static bool HasLower(const C* text);
    bool HasLower() const { return HasLower(m_pData); }
    static bool HasUpper(const C* text);
    bool HasUpper() const { return HasUpper(m_pData); }

    // Bounded copies into plain buffers of size units; the result is always terminated.
    static void Copynz(C* dest, const C* src, int size);
    static void Append(C* dest, int size, const C* src);

    // Search. Positions count from 0; -1 means not found. An end of -1 means the end of
    // the text.
    static int FindChar(const C* text, C c, int start = 0, int end = -1);
    int Find(C c, int start = 0, int end = -1) const;
    static int FindText(const C* text, const C* sub, bool caseSensitive = true, int start = 0, int end = -1);
    int Find(const C* sub, bool caseSensitive = true, int start = 0, int end = -1) const;
    int RFind(C c) const;
    // Compares ext, from its end, with the end of the name; the first character of ext
    // (its dot) is not compared.
    static bool CheckExtension(const C* name, const C* ext);
    bool CheckExtension(const C* ext) const { return CheckExtension(m_pData, ext); }

    // Stripping and case, in place.
    void StripLeading(C c);
    void StripTrailing(C c);
    void Strip(C c);
    void StripLeading(const C* text);
    void StripTrailing(const C* text);
    void Strip(const C* text);
    bool StripLeadingOnce(const C* text);
    bool StripTrailingOnce(const C* text);
    void StripTrailingWhitespace();
    void StripQuotes();
    void ToLower();
    void ToUpper();
    static void ToLower(C* text);
    static void ToUpper(C* text);
    static C ToLower(C c) { return (c >= 'A' && c <= 'Z') ? C(c + 32) : c; }
    static C ToUpper(C c) { return (c >= 'a' && c <= 'z') ? C(c - 32) : c; }

    // Paths; '/' and '\' both separate.
    void BackSlashesToSlashes();
    void StripFileExtension();
    void StripAbsoluteFileExtension();
    void SetFileExtension(const C* ext);
    void DefaultFileExtension(const C* ext);
    void DefaultPath(const C* base);
    void StripFilename();
    void StripPath();
    void ExtractFilePath(OrvoStringCore& dest) const;
    void ExtractFileName(OrvoStringCore& dest) const;
    void ExtractFileBase(OrvoStringCore& dest) const;
    void ExtractFileExtension(OrvoStringCore& dest) const;
    static void StripMediaName(const C* name, OrvoStringCore& dest);
    // Hash of the name up to its first '.', lower-cased with '\' as '/', in 0..1023.
    int FileNameHash() const;

    // Sub-strings: dest gets the characters and its text is returned; null (and dest
    // empty) when there is nothing to take.
    const C* Mid(int start, int n, OrvoStringCore& dest) const;
    const C* Left(int n, OrvoStringCore& dest) const { return Mid(0, n, dest); }
    const C* Right(int n, OrvoStringCore& dest) const;
    // Replaces every occurrence, left to right without overlaps; an empty old text does
    // nothing.
    void Replace(const C* oldText, const C* newText);

    // Rotating buffers: a result stays valid until four further calls on the same thread.
    static const C* FloatArrayToString(const float* values, int count, int precision);

protected:
    OrvoStringCore();
    OrvoStringCore(const OrvoStringCore& other);
    OrvoStringCore(OrvoStringCore&& other) noexcept;
    OrvoStringCore(const C* text, int start, int end);
    ~OrvoStringCore() { FreeData(); }

    // Room for size units; false (and nothing changed) when the size is impossible or the
    // heap is exhausted.
    bool ReAllocate(int size, bool keep);
    bool EnsureAlloced(int size, bool keep) { return m_nAlloced >= size || ReAllocate(size, keep); }

    void AppendGrow(C c);
    void ExtractInto(void (OrvoStringCore::*extract)(OrvoStringCore&) const, OrvoStringCore& dest) const;
    void AssignText(const C* text);
    void AssignCopy(const OrvoStringCore& other);
    void AssignMove(OrvoStringCore& other) noexcept;
    void AssignChar(C c);
    void AppendAscii(const char* text);

    int m_nLen;
    // Units the heap block holds (0 on the inline buffer): a string that grows again and again
    // takes a block with room to spare, and its capacity then grows inside it in the same steps
    // of 32 without a new block and a copy each time.
    int m_nBlock;
    C* m_pData;
    int m_nAlloced;
    C m_baseBuffer[STR_ALLOC_BASE];
};

template <>
bool OrvoStringCore<char>::CharIsLower(int c);
template <>
bool OrvoStringCore<char>::CharIsUpper(int c);
template <>
bool OrvoStringCore<char>::CharIsAlpha(int c);
template <>
bool OrvoStringCore<char>::CharIsPrintable(int c);
template <>
bool OrvoStringCore<char16_t>::CharIsLower(int c);
template <>
bool OrvoStringCore<char16_t>::CharIsUpper(int c);
template <>
bool OrvoStringCore<char16_t>::CharIsAlpha(int c);
template <>
bool OrvoStringCore<char16_t>::CharIsPrintable(int c);

extern template class OrvoStringCore<char>;
extern template class OrvoStringCore<char16_t>;

class OrvoWString;

// Unit families of BestUnit and SetUnit.
enum Measure_t { MEASURE_SIZE = 0, MEASURE_BANDWIDTH = 1 };

class ORVO_EXPORT OrvoString : public OrvoStringCore<char> {
public:
    OrvoString() {}
    OrvoString(const char* text);
    OrvoString(const OrvoString& other) : OrvoStringCore<char>(other) {}
    OrvoString(OrvoString&& other) noexcept : OrvoStringCore<char>(static_cast<OrvoStringCore&&>(other)) {}
    OrvoString(const OrvoString& text, int start, int end) : OrvoStringCore<char>(text.m_pData, start, end) {}
    OrvoString(const char* text, int start, int end) : OrvoStringCore<char>(text, start, end) {}
    explicit OrvoString(bool value);
    explicit OrvoString(char c);
    explicit OrvoString(int value);
    explicit OrvoString(unsigned int value);
    explicit OrvoString(float value);

    OrvoString& operator=(const OrvoString& other) {
        AssignCopy(other);
        return *this;
    }
    OrvoString& operator=(OrvoString&& other) noexcept {
        AssignMove(other);
        return *this;
    }
    OrvoString& operator=(const char* text) {
        AssignText(text);
        return *this;
    }
    OrvoString& operator=(char c) {
        AssignChar(c);
        return *this;
    }

    OrvoString& operator+=(char c) {
        Append(c);
        return *this;
    }
    OrvoString& operator+=(const char* text) {
        Append(text);
        return *this;
    }
    OrvoString& operator+=(const OrvoString& text) {
        Append(text);
        return *this;
    }
    OrvoString& operator+=(int value);
    OrvoString& operator+=(unsigned int value);
    OrvoString& operator+=(float value);
    OrvoString& operator+=(bool value);

    // Formatting into plain buffers of size characters, always terminated. snPrintf
    // answers the full formatted length, vsnPrintf -1 when the output was cut.
    static int snPrintf(char* dest, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static int vsnPrintf(char* dest, int size, const char* format, va_list args);

    // The text read as UTF-8; invalid sequences become U+FFFD.
    OrvoWString ToWString() const;

    using OrvoStringCore<char>::Mid;
    using OrvoStringCore<char>::Left;
    using OrvoStringCore<char>::Right;
    OrvoString Mid(int start, int n) const;
    OrvoString Left(int n) const { return Mid(0, n); }
    OrvoString Right(int n) const;

    // Formats into the string (at most 31,998 characters); -1 when the text was cut.
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int VFormat(const char* format, va_list args);
    // "1,234,567", padded on the left to 11 characters.
    static OrvoString FormatNumber(int number);
    // The value in the largest unit it exceeds ("2.00 KB"); answers the unit index.
    int BestUnit(const char* format, float value, Measure_t measure);
    void SetUnit(const char* format, float value, int unit, Measure_t measure);
};

// Formats into the next of four rotating buffers of 16,384 characters (per thread).
ORVO_EXPORT char* va(const char* format, ...) __attribute__((format(printf, 1, 2)));

class ORVO_EXPORT OrvoWString : public OrvoStringCore<char16_t> {
public:
    OrvoWString() {}
    OrvoWString(const char16_t* text);
    OrvoWString(const OrvoWString& other) : OrvoStringCore<char16_t>(other) {}
    OrvoWString(OrvoWString&& other) noexcept
        : OrvoStringCore<char16_t>(static_cast<OrvoStringCore&&>(other)) {}
    OrvoWString(const OrvoWString& text, int start, int end)
        : OrvoStringCore<char16_t>(text.m_pData, start, end) {}
    OrvoWString(const char16_t* text, int start, int end) : OrvoStringCore<char16_t>(text, start, end) {}
    explicit OrvoWString(bool value);
    explicit OrvoWString(char16_t c);
    explicit OrvoWString(int value);
    explicit OrvoWString(unsigned int value);
    explicit OrvoWString(float value);

    OrvoWString& operator=(const OrvoWString& other) {
        AssignCopy(other);
        return *this;
    }
    OrvoWString& operator=(OrvoWString&& other) noexcept {
        AssignMove(other);
        return *this;
    }
    OrvoWString& operator=(const char16_t* text) {
        AssignText(text);
        return *this;
    }
    OrvoWString& operator=(char16_t c) {
        AssignChar(c);
        return *this;
    }

    OrvoWString& operator+=(char16_t c) {
        Append(c);
        return *this;
    }
    OrvoWString& operator+=(const char16_t* text) {
        Append(text);
        return *this;
    }
    OrvoWString& operator+=(const OrvoWString& text) {
        Append(text);
        return *this;
    }
    OrvoWString& operator+=(int value);
    OrvoWString& operator+=(unsigned int value);
    OrvoWString& operator+=(float value);
    OrvoWString& operator+=(bool value);

    // The text written as UTF-8; unpaired surrogates become U+FFFD.
    OrvoString ToString() const;

    using OrvoStringCore<char16_t>::Mid;
    using OrvoStringCore<char16_t>::Left;
    using OrvoStringCore<char16_t>::Right;
    OrvoWString Mid(int start, int n) const;
    OrvoWString Left(int n) const { return Mid(0, n); }
    OrvoWString Right(int n) const;

    // Wide formats: the conversions of the C run time, where %s and %c take UTF-16 text
    // (const char16_t *, char16_t) and %hs and %hc narrow UTF-8 text.
    static int snPrintf(char16_t* dest, int size, const char16_t* format, ...);
    static int vsnPrintf(char16_t* dest, int size, const char16_t* format, va_list args);
    int Format(const char16_t* format, ...);
    int VFormat(const char16_t* format, va_list args);
    static OrvoWString FormatNumber(int number);
    int BestUnit(const char16_t* format, float value, Measure_t measure);
    void SetUnit(const char16_t* format, float value, int unit, Measure_t measure);
};

ORVO_EXPORT char16_t* va(const char16_t* format, ...);

// Concatenation.
inline OrvoString operator+(const OrvoString& a, const char* b) {
    OrvoString result(a);
    result.Append(b);
    return result;
}
inline OrvoString operator+(const char* a, const OrvoString& b) {
    OrvoString result(a);
    result.Append(b);
    return result;
}
inline OrvoString operator+(const OrvoString& a, const OrvoString& b) {
    OrvoString result(a);
    result.Append(b);
    return result;
}
inline OrvoString operator+(const OrvoString& a, char b) {
    OrvoString result(a);
    result.Append(b);
    return result;
}
inline OrvoWString operator+(const OrvoWString& a, const char16_t* b) {
    OrvoWString result(a);
    result.Append(b);
    return result;
}
inline OrvoWString operator+(const char16_t* a, const OrvoWString& b) {
    OrvoWString result(a);
    result.Append(b);
    return result;
}
inline OrvoWString operator+(const OrvoWString& a, const OrvoWString& b) {
    OrvoWString result(a);
    result.Append(b);
    return result;
}

// Comparison by text (never by address), so the strings can key maps.
inline bool operator==(const OrvoString& a, const OrvoString& b) {
    return a.Length() == b.Length() && std::memcmp(a.c_str(), b.c_str(), std::size_t(a.Length())) == 0;
}
inline bool operator==(const OrvoString& a, const char* b) {
    return std::strcmp(a.c_str(), b ? b : "") == 0;
}
inline bool operator==(const char* a, const OrvoString& b) {
    return b == a;
}
inline bool operator!=(const OrvoString& a, const OrvoString& b) {
    return !(a == b);
}
inline bool operator!=(const OrvoString& a, const char* b) {
    return !(a == b);
}
inline bool operator!=(const char* a, const OrvoString& b) {
    return !(b == a);
}
inline bool operator<(const OrvoString& a, const OrvoString& b) {
    return a.Compare(b) < 0;
}
inline bool operator>(const OrvoString& a, const OrvoString& b) {
    return b < a;
}
inline bool operator<=(const OrvoString& a, const OrvoString& b) {
    return !(b < a);
}
inline bool operator>=(const OrvoString& a, const OrvoString& b) {
    return !(a < b);
}

inline bool operator==(const OrvoWString& a, const OrvoWString& b) {
    return a.Length() == b.Length() &&
           std::memcmp(a.c_str(), b.c_str(), std::size_t(a.Length()) * sizeof(char16_t)) == 0;
}
inline bool operator==(const OrvoWString& a, const char16_t* b) {
    return OrvoWString::Cmp(a.c_str(), b ? b : u"") == 0;
}
inline bool operator==(const char16_t* a, const OrvoWString& b) {
    return b == a;
}
inline bool operator!=(const OrvoWString& a, const OrvoWString& b) {
    return !(a == b);
}
inline bool operator!=(const OrvoWString& a, const char16_t* b) {
    return !(a == b);
}
inline bool operator!=(const char16_t* a, const OrvoWString& b) {
    return !(b == a);
}
inline bool operator<(const OrvoWString& a, const OrvoWString& b) {
    return a.Compare(b) < 0;
}

// Hashing for standard unordered containers: FNV-1a over the units (the engine's own
// string hash is kept for the engine's tables, whose buckets it defines).
inline std::size_t OrvoStringStdHash(const void* data, std::size_t bytes) noexcept {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    std::size_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

namespace std {
template <>
struct hash<OrvoString> {
    std::size_t operator()(const OrvoString& s) const noexcept {
        return OrvoStringStdHash(s.c_str(), std::size_t(s.Length()));
    }
};
template <>
struct hash<OrvoWString> {
    std::size_t operator()(const OrvoWString& s) const noexcept {
        return OrvoStringStdHash(s.c_str(), std::size_t(s.Length()) * sizeof(char16_t));
    }
};
}  // namespace std
