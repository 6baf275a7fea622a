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
    // An ASCII text (a number, a word) as units of the string.
    void AppendAscii(const char* text);
    void AssignAscii(const char* text);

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

class OrvoString;
class OrvoWString;

// Unit families of BestUnit and SetUnit.
enum Measure_t { MEASURE_SIZE = 0, MEASURE_BANDWIDTH = 1 };

// The typed half of the engine's strings, written once for both: S is the string class itself
// (OrvoString, OrvoWString) and C its unit. Construction from numbers and words, assignment and
// appending answer S, and sub-strings are new S. Numbers are written as the C run time writes
// them ("%d", "%u", "%f"; a float made into a string loses its trailing zeros and point).
template <typename C, typename S>
class ORVO_EXPORT OrvoStringOf : public OrvoStringCore<C> {
    using Core = OrvoStringCore<C>;

public:
    OrvoStringOf() {}
    OrvoStringOf(const C* text);
    OrvoStringOf(const OrvoStringOf& other) : Core(other) {}
    OrvoStringOf(OrvoStringOf&& other) noexcept : Core(static_cast<Core&&>(other)) {}
    OrvoStringOf(const OrvoStringOf& text, int start, int end) : Core(text.c_str(), start, end) {}
    OrvoStringOf(const C* text, int start, int end) : Core(text, start, end) {}
    // "1" or "0".
    explicit OrvoStringOf(bool value);
    explicit OrvoStringOf(C c);
    explicit OrvoStringOf(int value);
    explicit OrvoStringOf(unsigned int value);
    explicit OrvoStringOf(float value);

    OrvoStringOf& operator=(const OrvoStringOf& other) {
        this->AssignCopy(other);
        return *this;
    }
    OrvoStringOf& operator=(OrvoStringOf&& other) noexcept {
        this->AssignMove(other);
        return *this;
    }
    S& operator=(const C* text) {
        this->AssignText(text);
        return Self();
    }
    S& operator=(C c) {
        this->AssignChar(c);
        return Self();
    }

    S& operator+=(C c) {
        this->Append(c);
        return Self();
    }
    S& operator+=(const C* text) {
        this->Append(text);
        return Self();
    }
    S& operator+=(const OrvoStringOf& text) {
        this->Append(text);
        return Self();
    }
    // The number as the C run time writes it (a float keeps its trailing zeros here).
    S& operator+=(int value);
    S& operator+=(unsigned int value);
    S& operator+=(float value);
    // "true" or "false".
    S& operator+=(bool value);

    using Core::Left;
    using Core::Mid;
    using Core::Right;
    S Mid(int start, int n) const;
    S Left(int n) const { return Mid(0, n); }
    S Right(int n) const;

    // "1,234,567", padded on the left to 11 characters.
    static S FormatNumber(int number);
    // The value in the largest unit it exceeds ("2.00 KB"); answers the unit index.
    int BestUnit(const C* format, float value, Measure_t measure);

private:
    S& Self() { return static_cast<S&>(*this); }
};

class ORVO_EXPORT OrvoString : public OrvoStringOf<char, OrvoString> {
public:
    using OrvoStringOf::OrvoStringOf;
    using OrvoStringOf::operator=;

    // Formatting into plain buffers of size characters, always terminated. snPrintf
    // answers the full formatted length, vsnPrintf -1 when the output was cut.
    static int snPrintf(char* dest, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static int vsnPrintf(char* dest, int size, const char* format, va_list args);

    // The text read as UTF-8; invalid sequences become U+FFFD.
    OrvoWString ToWString() const;

    // Formats into the string (at most 31,998 characters); -1 when the text was cut.
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int VFormat(const char* format, va_list args);
    void SetUnit(const char* format, float value, int unit, Measure_t measure);
};

// Formats into the next of four rotating buffers of 16,384 characters (per thread).
ORVO_EXPORT char* va(const char* format, ...) __attribute__((format(printf, 1, 2)));

class ORVO_EXPORT OrvoWString : public OrvoStringOf<char16_t, OrvoWString> {
public:
    using OrvoStringOf::OrvoStringOf;
    using OrvoStringOf::operator=;

    // The text written as UTF-8; unpaired surrogates become U+FFFD.
    OrvoString ToString() const;

    // Wide formats: the conversions of the C run time, where %s and %c take UTF-16 text
    // (const char16_t *, char16_t) and %hs and %hc narrow UTF-8 text.
    static int snPrintf(char16_t* dest, int size, const char16_t* format, ...);
    static int vsnPrintf(char16_t* dest, int size, const char16_t* format, va_list args);
    int Format(const char16_t* format, ...);
    int VFormat(const char16_t* format, va_list args);
    void SetUnit(const char16_t* format, float value, int unit, Measure_t measure);
};

ORVO_EXPORT char16_t* va(const char16_t* format, ...);

extern template class OrvoStringOf<char, OrvoString>;
extern template class OrvoStringOf<char16_t, OrvoWString>;

// The operators of both strings, written once. The plain text side takes the string's unit and
// is not deduced, so it converts as a plain argument would (a null pointer is the empty text).
template <typename T>
struct OrvoStringUnitOf {
    using type = T;
};
template <typename C>
using OrvoTextOf = const typename OrvoStringUnitOf<C>::type*;

// Concatenation.
template <typename C, typename S>
inline S operator+(const OrvoStringOf<C, S>& a, OrvoTextOf<C> b) {
    S result(static_cast<const S&>(a));
    result.Append(b);
    return result;
}
template <typename C, typename S>
inline S operator+(OrvoTextOf<C> a, const OrvoStringOf<C, S>& b) {
    S result(a);
    result.Append(b);
    return result;
}
template <typename C, typename S>
inline S operator+(const OrvoStringOf<C, S>& a, const OrvoStringOf<C, S>& b) {
    S result(static_cast<const S&>(a));
    result.Append(b);
    return result;
}
template <typename C, typename S>
inline S operator+(const OrvoStringOf<C, S>& a, typename OrvoStringUnitOf<C>::type b) {
    S result(static_cast<const S&>(a));
    result.Append(b);
    return result;
}

// Comparison by text (never by address), so the strings can key maps.
template <typename C, typename S>
inline bool operator==(const OrvoStringOf<C, S>& a, const OrvoStringOf<C, S>& b) {
    return a.Length() == b.Length() &&
           std::memcmp(a.c_str(), b.c_str(), std::size_t(a.Length()) * sizeof(C)) == 0;
}
template <typename C, typename S>
inline bool operator==(const OrvoStringOf<C, S>& a, OrvoTextOf<C> b) {
    static const C empty[1] = {0};
    if constexpr (sizeof(C) == 1) return std::strcmp(a.c_str(), b ? b : empty) == 0;
    return OrvoStringCore<C>::Cmp(a.c_str(), b ? b : empty) == 0;
}
template <typename C, typename S>
inline bool operator==(OrvoTextOf<C> a, const OrvoStringOf<C, S>& b) {
    return b == a;
}
template <typename C, typename S>
inline bool operator!=(const OrvoStringOf<C, S>& a, const OrvoStringOf<C, S>& b) {
    return !(a == b);
}
template <typename C, typename S>
inline bool operator!=(const OrvoStringOf<C, S>& a, OrvoTextOf<C> b) {
    return !(a == b);
}
template <typename C, typename S>
inline bool operator!=(OrvoTextOf<C> a, const OrvoStringOf<C, S>& b) {
    return !(b == a);
}
template <typename C, typename S>
inline bool operator<(const OrvoStringOf<C, S>& a, const OrvoStringOf<C, S>& b) {
    return a.Compare(b) < 0;
}
template <typename C, typename S>
inline bool operator>(const OrvoStringOf<C, S>& a, const OrvoStringOf<C, S>& b) {
    return b < a;
}
template <typename C, typename S>
inline bool operator<=(const OrvoStringOf<C, S>& a, const OrvoStringOf<C, S>& b) {
    return !(b < a);
}
template <typename C, typename S>
inline bool operator>=(const OrvoStringOf<C, S>& a, const OrvoStringOf<C, S>& b) {
    return !(a < b);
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
