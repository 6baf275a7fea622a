/*
 * Implements the narrow and wide string classes: storage, assignment, searching, path editing,
 * comparison, hashing and printf-style formatting. Text sits in a buffer inside the object until
 * it outgrows it, then in a block of the engine heap, and the editing methods get their room
 * through EnsureAlloced before they write and set the length last. Wide formatting goes through
 * UTF-8: each conversion is rebuilt as a narrow one, run through the C library, and the finished
 * text is converted back to UTF-16. The functions that return a bare pointer to formatted text
 * share a few rotating buffers per thread, so such a pointer is good for a limited number of
 * further calls.
 */
#include "Common/OrvoString.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Common/OrvoTextCodec.h"

namespace OrvoStringCompare {
namespace {

// Gives a mask with one bit per byte, set where the two blocks agree, so 0xFFFFFFFF means 32 equal
// bytes. The loads accept unaligned addresses but read the full 32 bytes from both sides.
template <typename C>
__attribute__((target("avx2"), always_inline)) inline unsigned int SameWideBytes(const C* a, const C* b) {
    const __m256i wa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i wb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    return static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(wa, wb)));
}

// Compares n units, and n must be at least one block (32 chars or 16 wide units), because the
// closing block starts at n - kPerBlock. With 100 chars the loop covers 0 to 63, the single block
// 64 to 95, and the closing block 68 to 99. Blocks are taken in rising order, so the first
// difference found is the first in the text.
template <typename C>
__attribute__((target("avx2"), always_inline)) inline int WideUnits(const C* a, const C* b, int n) {
    constexpr int kPerBlock = int(32 / sizeof(C));
    int i = 0;
    for (int left = n; left >= 2 * kPerBlock; left -= 2 * kPerBlock, i += 2 * kPerBlock) {
        const __m256i* pa = reinterpret_cast<const __m256i*>(a + i);
        const __m256i* pb = reinterpret_cast<const __m256i*>(b + i);
        const __m256i low = _mm256_cmpeq_epi8(_mm256_loadu_si256(pa), _mm256_loadu_si256(pb));
        const __m256i high = _mm256_cmpeq_epi8(_mm256_loadu_si256(pa + 1), _mm256_loadu_si256(pb + 1));
        // Both masks are joined first, so equal text costs one branch per 64 bytes; which half
        // differs is worked out only after a difference is known.
        if (static_cast<unsigned int>(_mm256_movemask_epi8(_mm256_and_si256(low, high))) != 0xFFFFFFFFu) {
            // The lowest clear bit of the mask is the first differing byte. Dividing by the unit
            // size rounds down to the unit holding it: byte 35 of a wide block pair is in unit 17,
            // whichever of its two bytes differs.
            const unsigned int same = static_cast<unsigned int>(_mm256_movemask_epi8(low));
            const int at = same != 0xFFFFFFFFu
                               ? __builtin_ctz(~same)
                               : 32 + __builtin_ctz(~static_cast<unsigned int>(_mm256_movemask_epi8(high)));
            return SignAt(a, b, i + at / int(sizeof(C)));
        }
    }
    // Less than 64 bytes are left: one more block of 32 where more than 32 are, then the block
    // that ends at n (overlapping what was compared), whose start does not wait for the others.
    if (n - i > kPerBlock) {
        const unsigned int same = SameWideBytes(a + i, b + i);
        if (same != 0xFFFFFFFFu) return SignAt(a, b, i + __builtin_ctz(~same) / int(sizeof(C)));
    }
    // Starting at n - kPerBlock makes the last load end exactly at n, so nothing past the compared
    // range is loaded here. Bytes seen twice were already equal and cannot change the result.
    const int last = n - kPerBlock;
    const unsigned int same = SameWideBytes(a + last, b + last);
    return SignAt(a, b, same != 0xFFFFFFFFu ? last + __builtin_ctz(~same) / int(sizeof(C)) : n);
}

// Runs during static initialisation to fill g_bWideVectors, so the processor data is set up
// explicitly before it is queried.
bool HasWideVectors() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

}  // namespace

// Until this initialiser has run the flag reads false, which is what a static object of another
// source file sees if it is constructed earlier.
const bool g_bWideVectors = HasWideVectors();

// Needs a processor with AVX2, or the instructions fault, and n of at least 32.
__attribute__((target("avx2"))) int Wide(const char* a, const char* b, int n) {
    return WideUnits(a, b, n);
}
// As above, with n counted in 16-bit units and at least 16.
__attribute__((target("avx2"))) int Wide(const char16_t* a, const char16_t* b, int n) {
    return WideUnits(a, b, n);
}

}  // namespace OrvoStringCompare

namespace {

// Character values as the comparisons and hashes see them: narrow characters signed,
// wide units unsigned.
inline int Value(char c) {
    // The explicit cast keeps order and hashes the same whether the compiler treats plain char as
    // signed or not: byte 0xE9 is -23 in both cases.
    return static_cast<signed char>(c);
}
inline int Value(char16_t c) {
    return static_cast<int>(c);
}

inline bool IsAsciiUpper(int c) {
    return c >= 'A' && c <= 'Z';
}
// Folds A to Z only, by adding 32 ('Q', 81, becomes 'q', 113). Accented letters keep their value,
// so they compare case-sensitively.
inline int FoldCase(int c) {
    return IsAsciiUpper(c) ? c + 32 : c;
}
// Makes both slash kinds equal as well as both cases, so "A\B" and "a/b" match.
inline int FoldPath(int c) {
    return c == '\\' ? '/' : FoldCase(c);
}
inline bool IsSeparator(int c) {
    return c == '/' || c == '\\';
}
inline int Sign(int d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Characters before the terminator, at most n.
inline int BoundedLength(const char* text, int n) {
    // No unit past n is read, so the text needs no terminator when it has at least n units.
    return int(strnlen(text, std::size_t(n)));
}
inline int BoundedLength(const char16_t* text, int n) {
    int count = 0;
    while (count < n && text[count] != 0) ++count;
    return count;
}

// Narrow character codes may arrive as signed characters.
inline int NarrowCode(int c) {
    // Brings a sign-extended byte back to its code from 128 to 255: -23 becomes 233. Values below
    // -128 cannot come from a byte and pass unchanged.
    return (c < 0 && c >= -128) ? c + 256 : c;
}

template <typename C>
const C* OrEmpty(const C* text) {
    // Static, so the returned pointer stays valid after the call; a null text therefore compares
    // equal to an empty one.
    static const C empty[1] = {0};
    return text ? text : empty;
}

// Gives -1, 0 or 1 from the first differing unit. The bound is 64 bits wide so that LLONG_MAX can
// stand for "no limit" beside the int bounds; a bound of zero or less compares nothing and gives
// 0. Narrow values are signed, so "a" compared with "a" plus byte 0xE9 gives 0 - (-23), that is 1.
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
        // The two units are equal here, so testing one finds the end of both texts; going on would
        // read past the terminators.
        if (ca == 0) break;
    }
    return 0;
}

// Has the text from position i on no further separator?
template <typename C>
bool IsLastComponent(const C* text, long long i) {
    // Runs to the terminator whatever bound the caller had, so the bounded path comparison still
    // needs terminated texts.
    for (; text[i] != 0; ++i) {
        if (IsSeparator(Value(text[i]))) return false;
    }
    return true;
}

// Compares with case and slash kind folded, and at the first difference looks at the rest of both
// texts. "a/z.txt" against "a/b/c" differs at index 2; the first has no separator left and the
// second has one, so the result is 1 and the folder comes first. The letters decide only when both
// sides are files or both are folders at that point.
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

// Sums unit value times (119 + position): "ab" gives 97 * 119 + 98 * 120 = 23303. A negative n
// means "up to the terminator", while n of zero or more reads exactly n units, zeros included.
template <typename C>
int HashOf(const C* text, long long n, bool fold) {
    if (text == nullptr) return 0;
    unsigned int hash = 0;
    for (long long i = 0; n < 0 ? text[i] != 0 : i < n; ++i) {
        int c = Value(text[i]);
        if (fold) c = FoldCase(c);
        // Unsigned arithmetic lets a long text wrap around, where signed overflow would be
        // undefined. A negative narrow value wraps the same way.
        hash += unsigned(c) * unsigned(119 + i);
    }
    return int(hash);
}

// "%f" of a float without its trailing zeros and dot.
int FormatTrimmedFloat(char* buffer, int size, float value) {
    // "%f" writes six decimals, so trimming zeros stops at the dot at the latest: 1.5 goes from
    // "1.500000" to "1.5", and 100 from "100.000000" through "100." to "100".
    int length = std::snprintf(buffer, std::size_t(size), "%f", double(value));
    if (length < 0) length = 0;
    if (length >= size) length = size - 1;
    while (length > 0 && buffer[length - 1] == '0') --length;
    while (length > 0 && buffer[length - 1] == '.') --length;
    buffer[length] = 0;
    return length;
}

// The longest number written into it is a float in "%f" form: a sign, 39 digits, the dot and 6
// decimals, 47 characters in total.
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
    // The members must describe an empty string before AssignCopy runs, since it looks at the
    // current buffer to decide whether there is room.
    Init();
    AssignCopy(other);
}

template <typename C>
OrvoStringCore<C>::OrvoStringCore(OrvoStringCore&& other) noexcept {
    // Without this, AssignMove would read an unset m_pData and could hand a garbage pointer to the
    // heap.
    Init();
    AssignMove(other);
}

// Takes the units from start up to but not including end, both clamped to the text: "hello" with 1
// and 3 gives "el". A null text, an empty range or a failed allocation leaves the string empty.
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

// Points the string at its built-in buffer without freeing anything, so it is for a string that
// owns no heap block or has just given it away. An m_nBlock of 0 goes with the built-in buffer.
template <typename C>
void OrvoStringCore<C>::Init() {
    m_nLen = 0;
    m_nBlock = 0;
    m_nAlloced = STR_ALLOC_BASE;
    m_pData = m_baseBuffer;
    m_baseBuffer[0] = 0;
}

template <typename C>
void OrvoStringCore<C>::FreeData() {
    // The block has to go back before Init overwrites the one pointer to it. The built-in buffer
    // is part of the object and must not reach the heap.
    if (m_pData != m_baseBuffer) OrvoMem_Free(m_pData);
    // The string is left empty rather than pointing at a text it no longer has.
    Init();
}

template <typename C>
void OrvoStringCore<C>::Clear() {
    FreeData();
}

// Keeps the current buffer for reuse, unlike Clear, which returns a heap block.
template <typename C>
void OrvoStringCore<C>::Empty() {
    m_nLen = 0;
    m_pData[0] = 0;
}

// Gets room for size units, terminator included, rounded up to a multiple of STR_ALLOC_GRAN. With
// keep the text is carried over; without it the buffer starts with a terminator and the caller
// sets m_nLen. When it returns false the string is as it was.
template <typename C>
bool OrvoStringCore<C>::ReAllocate(int size, bool keep) {
    // The limit leaves room for the rounding below and for the multiplication by the unit size, so
    // neither can overflow an int.
    if (size <= 0 || size > INT_MAX / int(sizeof(C)) - STR_ALLOC_GRAN) return false;
    const int capacity = (size + STR_ALLOC_GRAN - 1) / STR_ALLOC_GRAN * STR_ALLOC_GRAN;
    // m_nBlock is what the heap block really holds and m_nAlloced what has been claimed of it. A
    // block obtained by doubling is used up through this branch, without another call to the heap.
    if (m_pData != m_baseBuffer && capacity <= m_nBlock) {
        // The block has the room already.
        if (!keep) m_pData[0] = 0;
        m_nAlloced = capacity;
        return true;
    }
    // A heap string that grows again is given twice its capacity, so that appending one
    // character at a time takes a new block only when the length doubles; a capacity that still
    // fits the heap's small blocks (below 256 bytes) is given the largest of those instead of a
    // doubled one just past them, which the heap serves on its slower medium path.
    int units = capacity;
    // Doubling is for text that grows while already on the heap. A plain assignment, with keep
    // false, gets just the rounded size. The INT_MAX test keeps the doubled byte count within an
    // int.
    if (keep && m_pData != m_baseBuffer && m_nAlloced <= INT_MAX / 2 / int(sizeof(C)) &&
        2 * m_nAlloced > units) {
        units = 2 * m_nAlloced;
        constexpr int kSmallUnits = (255 / int(sizeof(C))) / STR_ALLOC_GRAN * STR_ALLOC_GRAN;
        if (units > kSmallUnits && capacity <= kSmallUnits) units = kSmallUnits;
    }
    C* block = static_cast<C*>(OrvoMem_Alloc(units * int(sizeof(C))));
    // The doubled size is a convenience, so when the heap refuses it the size really needed is
    // tried before giving up.
    if (block == nullptr && units != capacity) {
        units = capacity;
        block = static_cast<C*>(OrvoMem_Alloc(units * int(sizeof(C))));
    }
    if (block == nullptr) return false;
    if (keep) {
        // Copies by the stored length, not up to a terminator, so zero units inside the text
        // survive.
        std::memcpy(block, m_pData, std::size_t(m_nLen) * sizeof(C));
        block[m_nLen] = 0;
    } else {
        block[0] = 0;
    }
    // The old block is released after the copy and after the failure return above, so a refused
    // allocation loses no text.
    if (m_pData != m_baseBuffer) OrvoMem_Free(m_pData);
    m_pData = block;
    m_nBlock = units;
    m_nAlloced = capacity;
    return true;
}

template <typename C>
int OrvoStringCore<C>::Length(const C* text) {
    if (text == nullptr) return 0;
    return BoundedLength(text, INT_MAX);
}

// Counts bytes, not units, and uses the claimed capacity; a string in its built-in buffer reports
// 0.
template <typename C>
int OrvoStringCore<C>::Allocated() const {
    return m_pData == m_baseBuffer ? 0 : m_nAlloced * int(sizeof(C));
}

template <typename C>
int OrvoStringCore<C>::Size() const {
    return int(sizeof(*this)) + Allocated();
}

// Can only shorten: a negative n or one at or past the current length does nothing, so callers may
// pass a limit without checking.
template <typename C>
void OrvoStringCore<C>::CapLength(int n) {
    if (n >= 0 && n < m_nLen) {
        m_pData[n] = 0;
        m_nLen = n;
    }
}

// Also serves to size a buffer that is then overwritten, as ToWString and ToString do. They
// compare the length afterwards, because a failed allocation shows up only there.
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
    // Copying a string onto itself is skipped, since memcpy does not allow overlapping ranges.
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
    // Text in the built-in buffer lives inside the other object and cannot be handed over by
    // pointer, so it is copied and the source emptied.
    if (other.m_pData == other.m_baseBuffer) {
        AssignCopy(other);
        other.Empty();
        return;
    }
    if (m_pData != m_baseBuffer) OrvoMem_Free(m_pData);
    m_pData = other.m_pData;
    m_nLen = other.m_nLen;
    m_nBlock = other.m_nBlock;
    m_nAlloced = other.m_nAlloced;
    // Init and not FreeData: the block now belongs to this string, and freeing it here would leave
    // this string pointing at released memory.
    other.Init();
}

template <typename C>
void OrvoStringCore<C>::AssignText(const C* text) {
    if (text == nullptr) {
        Empty();
        return;
    }
    if (text == m_pData) return;
    // Source and buffer are the same memory, so no allocation may happen and the move must allow
    // overlap. With "path/name" and a pointer to its sixth unit the result is "name"; StripPath
    // depends on this.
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

// Writes without asking for room, so it relies on a buffer having at least two units. A zero unit
// gives an empty string, not one of length 1.
template <typename C>
void OrvoStringCore<C>::AssignChar(C c) {
    m_pData[0] = c;
    m_pData[1] = 0;
    m_nLen = c == 0 ? 0 : 1;
}

// -------------------------------------------------------------------------------------------
// Appending and inserting

template <typename C>
void OrvoStringCore<C>::AppendGrow(C c) {
    // Two more units are needed, the new one and the terminator; the first test keeps that sum
    // from overflowing.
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
    // The bounded version looks for a terminator within m_nLen units, so an appended string ends
    // at its first zero unit.
    Append(text.m_pData, text.m_nLen);
}

// Appends up to n units, or fewer when the text ends earlier. The count is fixed before anything
// is written, so appending a string to itself ends: "ab" becomes "abab" even though its old
// terminator is overwritten.
template <typename C>
void OrvoStringCore<C>::Append(const C* text, int n) {
    if (text == nullptr || n <= 0) return;
    int count = 0;
    count = BoundedLength(text, n);
    if (count == 0) return;
    // Rejects a result whose length plus terminator would not fit in an int; the string stays
    // unchanged.
    if (count > INT_MAX - 1 - m_nLen) return;
    // The text may lie in this string's own buffer, which growing would free.
    if (text >= m_pData && text < m_pData + m_nAlloced && m_nAlloced < m_nLen + count + 1) {
        // The copy lies outside this buffer, so the inner call does not come back here. When there
        // is room already the copy is skipped, as the text does not move.
        OrvoStringCore copy(text, 0, count);
        Append(copy.m_pData, count);
        return;
    }
    if (!EnsureAlloced(m_nLen + count + 1, true)) return;
    // The source may still be in this buffer, hence memmove.
    std::memmove(m_pData + m_nLen, text, std::size_t(count) * sizeof(C));
    m_nLen += count;
    m_pData[m_nLen] = 0;
}

template <typename C>
void OrvoStringCore<C>::AppendAscii(const char* text) {
    if constexpr (sizeof(C) == 1) {
        Append(text);
    } else {
        // Passing through unsigned char widens a byte above 127 to 128 to 255; a signed char would
        // be extended to a unit near 0xFFFF. Unlike the narrow branch, this loop needs a non-null
        // text.
        for (; *text != 0; ++text) Append(static_cast<C>(static_cast<unsigned char>(*text)));
    }
}

template <typename C>
void OrvoStringCore<C>::AssignAscii(const char* text) {
    if constexpr (sizeof(C) == 1) {
        AssignText(text);
    } else {
        Empty();
        AppendAscii(text);
    }
}

template <typename C>
void OrvoStringCore<C>::Insert(const C* text, int index) {
    if (text == nullptr) return;
    const int n = Length(text);
    if (n == 0 || n > INT_MAX - 1 - m_nLen) return;
    // Here a copy is needed even when there is room, because opening the gap moves the text being
    // read.
    if (text >= m_pData && text < m_pData + m_nAlloced) {
        OrvoStringCore copy(text, 0, n);
        Insert(copy.m_pData, index);
        return;
    }
    if (index < 0) index = 0;
    if (index > m_nLen) index = m_nLen;
    if (!EnsureAlloced(m_nLen + n + 1, true)) return;
    // The + 1 takes the terminator along. Inserting "bc" at 1 into "ad" moves two units, 'd' and
    // the terminator, from 1 to 3, and the gap is then filled to give "abcd".
    std::memmove(m_pData + index + n, m_pData + index, std::size_t(m_nLen - index + 1) * sizeof(C));
    std::memcpy(m_pData + index, text, std::size_t(n) * sizeof(C));
    m_nLen += n;
}

template <typename C>
void OrvoStringCore<C>::Insert(C c, int index) {
    const C text[2] = {c, 0};
    // A zero unit would end the text early, so it is ignored.
    if (c != 0) Insert(text, index);
}

// Joins with one slash at the seam: "a" or "a/" followed by "b" or "/b" gives "a/b". An empty
// string gets no slash in front, so a path begun this way stays relative. Backslashes are turned
// into slashes in the added part, not in the text already there.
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
    // LLONG_MAX lets the terminator alone end the comparison.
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
    // A negative count must become 0, because HashOf takes a negative one as "read up to the
    // terminator".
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
    // After this both forms of a code fall into the same range: byte 0xE9 counts as lower case
    // whether it arrives as -23 or as 233.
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
    // The gap from 127 to 160 holds the control codes and the no-break space.
    return (c >= 32 && c <= 126) || (c >= 161 && c <= 255);
}
template <>
bool OrvoStringCore<char16_t>::CharIsLower(int c) {
    // ASCII letters only, so code 233 is a letter for the narrow version and not for this one.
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

// Accepts an optional leading '-', digits and at most one dot: "-1.5" passes, "1.5.2", "+1" and
// "1e5" do not. Null, an empty text, a lone "-" and a lone "." pass too, so a true result does not
// promise a digit.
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
    // Copies at most size - 1 units and ends with a terminator; a null source gives an empty text.
    // The final unit of the buffer is cleared as well, even when the text ended earlier.
    if (dest == nullptr || size <= 0) return;
    int i = 0;
    if (src != nullptr) {
        for (; i < size - 1 && src[i] != 0; ++i) dest[i] = src[i];
    }
    dest[i] = 0;
    dest[size - 1] = 0;
}

// Here size is the whole buffer, not the room left. With "ab" in a buffer of 5, Copynz gets 3
// units: two characters and the terminator.
template <typename C>
void OrvoStringCore<C>::Append(C* dest, int size, const C* src) {
    if (dest == nullptr || size <= 0) return;
    int length = 0;
    while (length < size && dest[length] != 0) ++length;
    // Reached when the buffer is full or holds no terminator within size; either way it leaves
    // here terminated.
    if (length >= size - 1) {
        dest[size - 1] = 0;
        return;
    }
    Copynz(dest + length, src, size - length);
}

// -------------------------------------------------------------------------------------------
// Search

template <typename C>
int OrvoStringCore<C>::FindChar(const C* text, C c, int start, int end) {
    if (text == nullptr) return -1;
    const int length = Length(text);
    // In this function end is the last index looked at, so the default stops at the last
    // character. An end equal to the length is kept and takes in the terminator.
    if (end == -1 || end > length) end = length == 0 ? 0 : length - 1;
    if (start < 0) start = 0;
    for (int i = start; i <= end && i <= length; ++i) {
        if (text[i] == c) return i;
    }
    return -1;
}

template <typename C>
int OrvoStringCore<C>::Find(C c, int start, int end) const {
    // Here the default end is the terminator's index, and it is searched too: looking for a zero
    // unit in a text without inner zeros returns m_nLen.
    if (end == -1 || end > m_nLen) end = m_nLen;
    if (start < 0) start = 0;
    for (int i = start; i <= end; ++i) {
        if (m_pData[i] == c) return i;
    }
    return -1;
}

// For texts end is exclusive, since a match has to finish at or before it. In "abcabc", searching
// "bc" from 2 finds 4, but with end 5 the last start tried is 3 and the result is -1. An empty sub
// matches at start.
template <typename C>
int OrvoStringCore<C>::FindText(const C* text, const C* sub, bool caseSensitive, int start, int end) {
    if (text == nullptr || sub == nullptr) return -1;
    const int length = Length(text);
    const int subLength = Length(sub);
    if (end == -1 || end > length) end = length;
    if (start < 0) start = 0;
    for (int p = start; p <= end - subLength; ++p) {
        int j = 0;
        if (caseSensitive) {
            while (j < subLength && text[p + j] == sub[j]) ++j;
        } else {
            while (j < subLength && ToUpper(text[p + j]) == ToUpper(sub[j])) ++j;
        }
        if (j == subLength) return p;
    }
    return -1;
}

template <typename C>
int OrvoStringCore<C>::Find(const C* sub, bool caseSensitive, int start, int end) const {
    if (end == -1 || end > m_nLen) end = m_nLen;
    return FindText(m_pData, sub, caseSensitive, start, end);
}

template <typename C>
int OrvoStringCore<C>::RFind(C c) const {
    for (int i = m_nLen - 1; i >= 0; --i) {
        if (m_pData[i] == c) return i;
    }
    return -1;
}

// Compares backwards with case folded and stops before ext[0], which is where the dot goes.
// "map.TGA" with ".tga" compares A, G and T and returns true.
template <typename C>
bool OrvoStringCore<C>::CheckExtension(const C* name, const C* ext) {
    if (name == nullptr || ext == nullptr) return false;
    int i = Length(name) - 1;
    int j = Length(ext) - 1;
    while (i >= 0 && j >= 1) {
        if (FoldCase(Value(name[i])) != FoldCase(Value(ext[j]))) return false;
        --i;
        --j;
    }
    return true;
}

// -------------------------------------------------------------------------------------------
// Stripping and case

template <typename C>
void OrvoStringCore<C>::StripLeading(C c) {
    int n = 0;
    while (n < m_nLen && m_pData[n] == c) ++n;
    if (n == 0) return;
    // Moves the terminator with the rest, which is what the + 1 is for.
    std::memmove(m_pData, m_pData + n, std::size_t(m_nLen - n + 1) * sizeof(C));
    m_nLen -= n;
}

template <typename C>
void OrvoStringCore<C>::StripTrailing(C c) {
    while (m_nLen > 0 && m_pData[m_nLen - 1] == c) --m_nLen;
    m_pData[m_nLen] = 0;
}

template <typename C>
void OrvoStringCore<C>::Strip(C c) {
    StripLeading(c);
    StripTrailing(c);
}

// Counts the copies to remove first and moves the text once: for "ababc" and "ab" the cut grows to
// 4 and "c" is left. An empty text is turned away because its cut would stay 0 and the loop would
// not end.
template <typename C>
void OrvoStringCore<C>::StripLeading(const C* text) {
    const int n = Length(text);
    if (n == 0) return;
    int cut = 0;
    while (m_nLen - cut >= n && Cmpn(m_pData + cut, text, n) == 0) cut += n;
    if (cut == 0) return;
    std::memmove(m_pData, m_pData + cut, std::size_t(m_nLen - cut + 1) * sizeof(C));
    m_nLen -= cut;
}

template <typename C>
void OrvoStringCore<C>::StripTrailing(const C* text) {
    const int n = Length(text);
    if (n == 0) return;
    while (m_nLen >= n && Cmpn(m_pData + m_nLen - n, text, n) == 0) m_nLen -= n;
    m_pData[m_nLen] = 0;
}

template <typename C>
void OrvoStringCore<C>::Strip(const C* text) {
    StripLeading(text);
    StripTrailing(text);
}

// Removes a single copy and reports whether it was there, so the caller can act on the prefix.
template <typename C>
bool OrvoStringCore<C>::StripLeadingOnce(const C* text) {
    const int n = Length(text);
    if (n == 0 || m_nLen < n || Cmpn(m_pData, text, n) != 0) return false;
    std::memmove(m_pData, m_pData + n, std::size_t(m_nLen - n + 1) * sizeof(C));
    m_nLen -= n;
    return true;
}

template <typename C>
bool OrvoStringCore<C>::StripTrailingOnce(const C* text) {
    const int n = Length(text);
    if (n == 0 || m_nLen < n || Cmpn(m_pData + m_nLen - n, text, n) != 0) return false;
    m_nLen -= n;
    m_pData[m_nLen] = 0;
    return true;
}

// Codes 0 to 32 count as whitespace, so tabs, line ends and other control codes go along with
// spaces.
template <typename C>
void OrvoStringCore<C>::StripTrailingWhitespace() {
    // Codes as unsigned units: the bytes of UTF-8 sequences are not whitespace.
    while (m_nLen > 0 && unsigned(Value(m_pData[m_nLen - 1])) <= 32u) --m_nLen;
    m_pData[m_nLen] = 0;
}

// Does nothing unless the text starts with a quote; a closing quote is optional. For "ab" in
// quotes the length drops from 4 to 3 as the closing quote becomes the terminator, then to 2 as
// the text moves down over the opening one.
template <typename C>
void OrvoStringCore<C>::StripQuotes() {
    if (m_nLen == 0 || m_pData[0] != '"') return;
    if (m_nLen > 1 && m_pData[m_nLen - 1] == '"') m_pData[--m_nLen] = 0;
    // From the second unit on there are m_nLen units when the terminator is counted, so this moves
    // it too; a lone quote becomes an empty string.
    std::memmove(m_pData, m_pData + 1, std::size_t(m_nLen) * sizeof(C));
    --m_nLen;
}

template <typename C>
void OrvoStringCore<C>::ToLower() {
    for (int i = 0; i < m_nLen; ++i) m_pData[i] = ToLower(m_pData[i]);
}

template <typename C>
void OrvoStringCore<C>::ToUpper() {
    for (int i = 0; i < m_nLen; ++i) m_pData[i] = ToUpper(m_pData[i]);
}

template <typename C>
void OrvoStringCore<C>::ToLower(C* text) {
    for (; text && *text != 0; ++text) *text = ToLower(*text);
}

template <typename C>
void OrvoStringCore<C>::ToUpper(C* text) {
    for (; text && *text != 0; ++text) *text = ToUpper(*text);
}

// -------------------------------------------------------------------------------------------
// Paths

namespace {

template <typename C>
int LastSeparator(const C* text, int length) {
    for (int i = length - 1; i >= 0; --i) {
        if (IsSeparator(Value(text[i]))) return i;
    }
    return -1;
}

}  // namespace

template <typename C>
void OrvoStringCore<C>::BackSlashesToSlashes() {
    for (int i = 0; i < m_nLen; ++i) {
        if (m_pData[i] == '\\') m_pData[i] = '/';
    }
}

// Cuts at the last dot, so "a.tar.gz" becomes "a.tar"; StripAbsoluteFileExtension cuts at the
// first and gives "a".
template <typename C>
void OrvoStringCore<C>::StripFileExtension() {
    const int dot = RFind(C('.'));
    if (dot >= 0) CapLength(dot);
}

template <typename C>
void OrvoStringCore<C>::StripAbsoluteFileExtension() {
    const int dot = Find(C('.'));
    if (dot >= 0 && dot < m_nLen) CapLength(dot);
}

// The extension may come with or without its dot. Null just removes the present one.
template <typename C>
void OrvoStringCore<C>::SetFileExtension(const C* ext) {
    StripFileExtension();
    if (ext == nullptr) return;
    if (*ext != '.') Append(C('.'));
    Append(ext);
}

template <typename C>
void OrvoStringCore<C>::DefaultFileExtension(const C* ext) {
    if (RFind(C('.')) >= 0 || ext == nullptr) return;
    if (*ext != '.') Append(C('.'));
    Append(ext);
}

// Puts base in front of a text that does not begin with a separator. No slash is added between
// them, so base has to bring its own. The parts are joined in a second string because the present
// text must follow base.
template <typename C>
void OrvoStringCore<C>::DefaultPath(const C* base) {
    if (m_nLen > 0 && IsSeparator(Value(m_pData[0]))) return;
    OrvoStringCore joined;
    joined.Append(base);
    joined.Append(*this);
    AssignCopy(joined);
}

// Drops the last separator with the name: "a/b/c" becomes "a/b", and a text without a separator
// becomes empty.
template <typename C>
void OrvoStringCore<C>::StripFilename() {
    const int at = LastSeparator(m_pData, m_nLen);
    CapLength(at < 0 ? 0 : at);
}

template <typename C>
void OrvoStringCore<C>::StripPath() {
    const int at = LastSeparator(m_pData, m_nLen);
    // Passes a pointer into this string's own buffer, which AssignText handles by moving the tail
    // to the front.
    if (at >= 0) AssignText(m_pData + at + 1);
}

// Runs an extraction whose destination is the string itself through a copy.
template <typename C>
void OrvoStringCore<C>::ExtractInto(void (OrvoStringCore::*extract)(OrvoStringCore&) const,
                                    OrvoStringCore& dest) const {
    // The extractors empty their destination before reading the source, which would wipe the text
    // when both are one string. The local result is a different object, so the extractor does not
    // come back here a second time.
    OrvoStringCore result;
    (this->*extract)(result);
    dest.AssignCopy(result);
}

// Keeps the last separator, unlike StripFilename: "a/b/c" gives "a/b/".
template <typename C>
void OrvoStringCore<C>::ExtractFilePath(OrvoStringCore& dest) const {
    if (&dest == this) return ExtractInto(&OrvoStringCore::ExtractFilePath, dest);
    const int at = LastSeparator(m_pData, m_nLen);
    dest.Empty();
    if (at >= 0) dest.Append(m_pData, at + 1);
}

template <typename C>
void OrvoStringCore<C>::ExtractFileName(OrvoStringCore& dest) const {
    if (&dest == this) return ExtractInto(&OrvoStringCore::ExtractFileName, dest);
    // The final character is never taken as the separator: "a/b/" gives "b/".
    int pos = m_nLen - 1;
    while (pos > 0 && !IsSeparator(Value(m_pData[pos - 1]))) --pos;
    dest.Empty();
    if (pos >= 0) dest.Append(m_pData + pos);
}

// Cuts at the first dot of the file name, so "dir/a.tar.gz" gives "a". The dest string may be this
// one, since ExtractFileName copes with that and the rest works on dest alone.
template <typename C>
void OrvoStringCore<C>::ExtractFileBase(OrvoStringCore& dest) const {
    ExtractFileName(dest);
    const int dot = dest.Find(C('.'));
    if (dot >= 0 && dot < dest.m_nLen) dest.CapLength(dot);
}

template <typename C>
void OrvoStringCore<C>::ExtractFileExtension(OrvoStringCore& dest) const {
    if (&dest == this) return ExtractInto(&OrvoStringCore::ExtractFileExtension, dest);
    int pos = m_nLen - 1;
    while (pos > 0 && m_pData[pos - 1] != '.') --pos;
    dest.Empty();
    // A pos of 0 means no dot was found before the last character, which gives an empty extension;
    // "a.gz" stops at 2 and gives "gz".
    if (pos > 0) dest.Append(m_pData + pos);
}

// Lower-cases, turns backslashes into slashes and stops at the first dot. The destination is
// emptied first, so name must not point into it.
template <typename C>
void OrvoStringCore<C>::StripMediaName(const C* name, OrvoStringCore& dest) {
    dest.Empty();
    for (; name && *name != 0 && *name != '.'; ++name) dest.Append(*name == '\\' ? C('/') : ToLower(*name));
}

// Uses the folding of StripMediaName, so names that differ in case, slash kind or extension share
// a hash. "a.tga" gives 97 * 119 = 11543, and its low ten bits are 279.
template <typename C>
int OrvoStringCore<C>::FileNameHash() const {
    unsigned int hash = 0;
    for (int i = 0; i < m_nLen && m_pData[i] != '.'; ++i) {
        C c = m_pData[i] == '\\' ? C('/') : ToLower(m_pData[i]);
        hash += unsigned(Value(c)) * unsigned(119 + i);
    }
    return int(hash & 1023u);
}

// -------------------------------------------------------------------------------------------
// Sub-strings and replacement

template <typename C>
const C* OrvoStringCore<C>::Mid(int start, int n, OrvoStringCore& dest) const {
    // Works through a local string, as dest is emptied before it is filled. The pointer returned
    // must be dest's own, because the local text is gone when the block ends.
    if (&dest == this) {
        OrvoStringCore result;
        const C* text = Mid(start, n, result);
        dest.AssignCopy(result);
        return text ? dest.m_pData : nullptr;
    }
    // From here on, an empty selection means a null result and an empty dest. A negative start
    // becomes 0 without shortening n.
    dest.Empty();
    if (start < 0) start = 0;
    if (m_nLen == 0 || n < 1 || start >= m_nLen) return nullptr;
    // Written as a subtraction because start + n could overflow for a large n. For "hello" with
    // start 3 and n 10 it leaves 2, giving "lo".
    if (n > m_nLen - start) n = m_nLen - start;
    dest.Append(m_pData + start, n);
    return dest.m_pData;
}

template <typename C>
const C* OrvoStringCore<C>::Right(int n, OrvoStringCore& dest) const {
    if (n >= m_nLen) {
        dest.AssignCopy(*this);
        return dest.m_pData;
    }
    return Mid(m_nLen - n, n, dest);
}

template <typename C>
void OrvoStringCore<C>::Replace(const C* oldText, const C* newText) {
    const int oldLength = Length(oldText);
    if (oldLength == 0) return;
    // Without a match the string is left alone and no second one is filled.
    if (FindText(m_pData, oldText) < 0) return;
    // Building the result apart means replaced text is not searched again, so replacing "a" with
    // "aa" ends. Matches are taken left to right without overlap: "aaa" with "aa" replaced by "b"
    // gives "ba". A null newText removes the matches.
    OrvoStringCore result;
    int i = 0;
    while (i < m_nLen) {
        if (m_nLen - i >= oldLength && Cmpn(m_pData + i, oldText, oldLength) == 0) {
            result.Append(newText);
            i += oldLength;
        } else {
            result.Append(m_pData[i++]);
        }
    }
    AssignCopy(result);
}

// -------------------------------------------------------------------------------------------
// Float arrays

namespace {

// Take wraps with a bit mask, so this must stay a power of two. It also sets how long a result
// lives: the fifth call on a thread reuses the buffer of the first.
const int ROTATING_BUFFERS = 4;
const int ROTATING_SIZE = 16384;

template <typename C>
struct RotatingBuffers {
    // The block comes zeroed from calloc and no constructor runs, so members added here must be
    // usable as plain zero bytes.
    C buffers[ROTATING_BUFFERS][ROTATING_SIZE];
    int next;
    C* Take() {
        C* buffer = buffers[next];
        next = (next + 1) & (ROTATING_BUFFERS - 1);
        return buffer;
    }
};

// Each thread's buffers are a block of the C run-time heap (not the engine heap, whose
// statistics they would change): a large thread-local block would not fit in the static thread
// storage that a library loaded into a running program gets (the kernel imported by a Python
// interpreter loads this library so).
struct FreeBlock {
    // The block comes from calloc, so it has to go back through free and not delete.
    void operator()(void* block) const { std::free(block); }
};

template <typename C>
RotatingBuffers<C>& ThreadBuffers(std::unique_ptr<RotatingBuffers<C>, FreeBlock>& buffers) {
    if (!buffers) {
        // Allocated on a thread's first use and released by the unique_ptr when the thread ends.
        // The zeroing also starts next at 0.
        buffers.reset(static_cast<RotatingBuffers<C>*>(std::calloc(1, sizeof(RotatingBuffers<C>))));
        // The function returns a reference, so there is no way to report a failed allocation to
        // the caller.
        if (!buffers) std::abort();
    }
    return *buffers;
}

template <typename C>
RotatingBuffers<C>& FloatArrayBuffers() {
    static thread_local std::unique_ptr<RotatingBuffers<C>, FreeBlock> buffers;
    return ThreadBuffers(buffers);
}

}  // namespace

// Writes the values separated by spaces, without trailing zeros: 1.5 and 2 with precision 2 give
// "1.5 2". The text stays until four further calls for the same character type on this thread have
// come and gone.
template <typename C>
const C* OrvoStringCore<C>::FloatArrayToString(const float* values, int count, int precision) {
    C* out = FloatArrayBuffers<C>().Take();
    int length = 0;
    out[0] = 0;
    if (precision < 0) precision = 0;
    // With 64 decimals the longest float takes 106 characters, with separator and sign, which fits
    // the 400 below.
    if (precision > 64) precision = 64;
    for (int i = 0; values != nullptr && i < count; ++i) {
        char number[400];
        int n =
            std::snprintf(number, sizeof(number), i == 0 ? "%.*f" : " %.*f", precision, double(values[i]));
        if (n < 0) n = 0;
        if (n >= int(sizeof(number))) n = int(sizeof(number)) - 1;
        // At precision 0 there is no dot to stop at, and trimming would turn "10" into "1".
        if (precision > 0) {
            while (n > 0 && number[n - 1] == '0') --n;
            while (n > 0 && number[n - 1] == '.') --n;
        }
        if (length + n >= ROTATING_SIZE) break;  // no room for the whole value
        for (int k = 0; k < n; ++k) out[length++] = C(static_cast<unsigned char>(number[k]));
        out[length] = 0;
    }
    return out;
}

// The member bodies are in this source file, so other files link against these two instantiations;
// another character type would need its own line here. The specialised character tests have to
// stay above this point.
template class OrvoStringCore<char>;
template class OrvoStringCore<char16_t>;

// -------------------------------------------------------------------------------------------
// OrvoString and OrvoWString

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

// Converts in two passes: the first, with no destination, gives the number of units, and the
// second writes over the blanks that Fill put there.
OrvoWString OrvoString::ToWString() const {
    OrvoWString result;
    const int needed = OrvoUtf8ToUtf16(m_pData, m_nLen, nullptr, 0);
    if (needed <= 0) return result;
    result.Fill(char16_t(' '), needed);
    // The length differs when Fill could not get the memory; writing needed units would then run
    // past the buffer.
    if (result.Length() != needed) return OrvoWString();
    OrvoUtf8ToUtf16(m_pData, m_nLen, &result[0], needed);
    return result;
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

// -------------------------------------------------------------------------------------------
// Formatting

namespace {

const int FORMAT_LIMIT = 31998;
const char* const UNIT_NAMES[2][4] = {{"B", "KB", "MB", "GB"}, {"B/s", "KB/s", "MB/s", "GB/s"}};

// Formats a narrow format into a string, in full.
void FormatNarrow(OrvoString& out, const char* format, va_list args) {
    char scratch[512];
    va_list copy;
    // The first pass uses up its argument list, so it runs on a copy and leaves args intact for
    // the second.
    va_copy(copy, args);
    const int needed = std::vsnprintf(scratch, sizeof(scratch), format, copy);
    va_end(copy);
    out.Empty();
    if (needed < 0) return;
    // The count leaves out the terminator, so 511 characters still fit the scratch buffer and 512
    // take the heap path.
    if (needed < int(sizeof(scratch))) {
        out = scratch;
        return;
    }
    char* big = static_cast<char*>(OrvoMem_Alloc(needed + 1));
    if (big == nullptr) return;
    std::vsnprintf(big, std::size_t(needed) + 1, format, args);
    out = big;
    OrvoMem_Free(big);
}

// Formats one conversion with its one argument and appends it; the argument's type must match the
// specification the caller built.
void FormatOne(OrvoString& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    OrvoString piece;
    FormatNarrow(piece, format, args);
    va_end(args);
    out.Append(piece);
}

// Reads a wide format and formats each conversion through the C run time; the result is
// UTF-8. Conversions of text take UTF-16 arguments unless marked narrow with 'h'.
void FormatWide(OrvoString& out, const char16_t* format, va_list args) {
    out.Empty();
    if (format == nullptr) return;
    // Plain text is gathered and converted in runs, so the two halves of a surrogate pair reach
    // the converter together.
    OrvoWString literal;
    auto flushLiteral = [&]() {
        if (literal.IsEmpty()) return;
        out.Append(literal.ToString());
        literal.Empty();
    };
    while (*format != 0) {
        if (*format != '%') {
            literal.Append(*format++);
            continue;
        }
        if (format[1] == '%') {
            literal.Append(u'%');
            format += 2;
            continue;
        }
        // The text before the conversion must be in out before the converted value is added, or
        // the order would change.
        flushLiteral();
        // %[flags][width][.precision][length]conversion
        char spec[64];
        int n = 0;
        spec[n++] = *format++;
        auto put = [&](char c) {
            // Further flags and digits are dropped once 52 characters are stored, which leaves the
            // last 12 bytes for what is written past this check.
            if (n < int(sizeof(spec)) - 12) spec[n++] = c;
        };
        while (*format == '-' || *format == '+' || *format == ' ' || *format == '#' || *format == '0')
            put(char(*format++));
        if (*format == '*') {
            // FormatOne passes a single argument, so a '*' is replaced by its number here: "%*d"
            // with 8 and 5 becomes "%8d". The arguments must be read in the order of the format,
            // width before precision before value.
            n += std::snprintf(spec + n, sizeof(spec) - std::size_t(n), "%d", va_arg(args, int));
            ++format;
        } else {
            while (*format >= '0' && *format <= '9') put(char(*format++));
        }
        if (*format == '.') {
            put(char(*format++));
            if (*format == '*') {
                n += std::snprintf(spec + n, sizeof(spec) - std::size_t(n), "%d", va_arg(args, int));
                ++format;
            } else {
                while (*format >= '0' && *format <= '9') put(char(*format++));
            }
        }
        // Length letters are noted and not copied; finish later adds the ones that match the type
        // taken from args. This keeps the type read and the type printed the same.
        int longs = 0;
        bool narrow = false;
        bool longDouble = false;
        bool sizeType = false;
        for (;;) {
            if (*format == 'l') {
                ++longs;
            } else if (*format == 'h') {
                narrow = true;
            } else if (*format == 'L') {
                longDouble = true;
            } else if (*format == 'z' || *format == 't' || *format == 'j') {
                sizeType = true;
            } else if (*format == 'I' && format[1] == '6' && format[2] == '4') {
                longs = 2;
                // Skips two of the three characters of "I64"; the increment at the end of the loop
                // skips the third.
                format += 2;
            } else {
                break;
            }
            ++format;
        }
        const char16_t conversion = *format;
        // The format ended inside a conversion. The incomplete part is dropped and no argument is
        // read for it.
        if (conversion == 0) break;
        ++format;
        spec[n] = 0;
        auto finish = [&](const char* length, char c) {
            for (const char* l = length; *l != 0; ++l) spec[n++] = *l;
            spec[n++] = c;
            spec[n] = 0;
        };
        switch (conversion) {
            case 'd':
            case 'i':
                if (longs >= 2 || sizeType) {
                    finish("ll", char(conversion));
                    FormatOne(out, spec, static_cast<long long>(va_arg(args, long long)));
                } else if (longs == 1) {
                    finish("l", char(conversion));
                    FormatOne(out, spec, va_arg(args, long));
                } else {
                    finish("", char(conversion));
                    FormatOne(out, spec, va_arg(args, int));
                }
                break;
            case 'u':
            case 'o':
            case 'x':
            case 'X':
                if (longs >= 2 || sizeType) {
                    finish("ll", char(conversion));
                    FormatOne(out, spec, va_arg(args, unsigned long long));
                } else if (longs == 1) {
                    finish("l", char(conversion));
                    FormatOne(out, spec, va_arg(args, unsigned long));
                } else {
                    finish("", char(conversion));
                    FormatOne(out, spec, va_arg(args, unsigned int));
                }
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                if (longDouble) {
                    finish("L", char(conversion));
                    FormatOne(out, spec, va_arg(args, long double));
                } else {
                    finish("", char(conversion));
                    FormatOne(out, spec, va_arg(args, double));
                }
                break;
            case 'p':
                finish("", 'p');
                FormatOne(out, spec, va_arg(args, void*));
                break;
            case 'c': {
                // Printed as a string, since one UTF-16 unit may need several UTF-8 bytes, which
                // "%c" could not write. A zero unit gives no character.
                finish("", 's');
                const int unit = va_arg(args, int);
                if (narrow) {
                    const char text[2] = {char(unit), 0};
                    FormatOne(out, spec, text);
                } else {
                    const char16_t text[2] = {char16_t(unit), 0};
                    FormatOne(out, spec, OrvoWString(text).ToString().c_str());
                }
                break;
            }
            case 's':
            case 'S': {
                finish("", 's');
                if (narrow) {
                    const char* text = va_arg(args, const char*);
                    FormatOne(out, spec, text ? text : "(null)");
                } else {
                    const char16_t* text = va_arg(args, const char16_t*);
                    // The temporary string lives until the end of this statement, long enough for
                    // FormatOne to read it. Width and precision count UTF-8 bytes here, not wide
                    // units.
                    FormatOne(out, spec, text ? OrvoWString(text).ToString().c_str() : "(null)");
                }
                break;
            }
            // The pointer is still taken from the list, so that later conversions read their own
            // arguments.
            case 'n':
                (void)va_arg(args, void*);  // never written through
                break;
            // No argument is consumed, as its type is unknown.
            default:
                // Unknown conversions are copied as they stand.
                out.Append(spec);
                out.Append(OrvoWString(conversion).ToString());
                break;
        }
    }
    flushLiteral();
}

// Copies a result into a bounded buffer; -1 when it was cut.
template <typename C>
int CopyBounded(C* dest, int size, const C* text, int length) {
    if (dest == nullptr || size <= 0) return -1;
    const int n = length < size - 1 ? length : size - 1;
    for (int i = 0; i < n; ++i) dest[i] = text[i];
    dest[n] = 0;
    return length > size - 1 ? -1 : length;
}

// "1,234,567", padded on the left to 11 characters.
OrvoString FormatNumberText(int number) {
    static const int DIVISORS[3] = {1000000000, 1000000, 1000};
    int counts[3] = {0, 0, 0};
    int rest = number;
    for (int i = 0; i < 3; ++i) {
        while (rest >= DIVISORS[i]) {
            rest -= DIVISORS[i];
            ++counts[i];
        }
    }
    OrvoString text;
    bool written = false;
    for (int i = 0; i < 3; ++i) {
        // Skips empty groups in front only. Once a group is written the later ones appear with
        // three digits, so 1000005 gives "1,000,005".
        if (!written && counts[i] == 0) continue;
        FormatOne(text, written ? "%3.3i," : "%i,", counts[i]);
        written = true;
    }
    FormatOne(text, written ? "%3.3i" : "%i", rest);
    while (text.Length() < 11) text.Insert(' ', 0);
    return text;
}

// Moves up only above a threshold: 1024 is still in bytes and 1025 is in KB. It stops at GB, and a
// negative value stays in bytes.
int UnitFor(float value) {
    int unit = 0;
    while (unit < 3 && double(value) > double(1ull << (10 * (unit + 1)))) ++unit;
    return unit;
}

// The unit is clamped as in UnitName, so number and name stay matched for an out-of-range unit.
// 1536 in unit 1 is 1.5.
double InUnit(float value, int unit) {
    if (unit < 0) unit = 0;
    if (unit > 3) unit = 3;
    return double(value) / double(1ull << (10 * unit));
}

const char* UnitName(int unit, Measure_t measure) {
    if (unit < 0) unit = 0;
    if (unit > 3) unit = 3;
    return UNIT_NAMES[measure == MEASURE_BANDWIDTH ? 1 : 0][unit];
}

// Formats the value and its unit name with a wide format.
void FormatWideUnit(OrvoString& out, const char16_t* format, double value) {
    // FormatWide reads a va_list; build one through a helper with variadic arguments.
    struct Helper {
        static void Run(OrvoString& into, const char16_t* f, ...) {
            va_list args;
            va_start(args, f);
            FormatWide(into, f, args);
            va_end(args);
        }
    };
    // The value is the one argument passed, as a double, so the format can hold a single
    // floating-point conversion.
    Helper::Run(out, format, value);
}

}  // namespace

// -------------------------------------------------------------------------------------------
// The typed half of both strings

namespace {

// A number as the C run time writes it.
template <typename T>
const char* Written(char (&buffer)[NUMBER_BUFFER], const char* format, T value) {
    std::snprintf(buffer, sizeof(buffer), format, value);
    return buffer;
}

}  // namespace

template <typename C, typename S>
OrvoStringOf<C, S>::OrvoStringOf(const C* text) {
    this->AssignText(text);
}

// Gives "1" or "0", whereas += with a bool appends "true" or "false".
template <typename C, typename S>
OrvoStringOf<C, S>::OrvoStringOf(bool value) {
    this->AssignAscii(value ? "1" : "0");
}

template <typename C, typename S>
OrvoStringOf<C, S>::OrvoStringOf(C c) {
    this->AssignChar(c);
}

template <typename C, typename S>
OrvoStringOf<C, S>::OrvoStringOf(int value) {
    char buffer[NUMBER_BUFFER];
    this->AssignAscii(Written(buffer, "%d", value));
}

template <typename C, typename S>
OrvoStringOf<C, S>::OrvoStringOf(unsigned int value) {
    char buffer[NUMBER_BUFFER];
    this->AssignAscii(Written(buffer, "%u", value));
}

template <typename C, typename S>
OrvoStringOf<C, S>::OrvoStringOf(float value) {
    char buffer[NUMBER_BUFFER];
    FormatTrimmedFloat(buffer, sizeof(buffer), value);
    this->AssignAscii(buffer);
}

template <typename C, typename S>
S& OrvoStringOf<C, S>::operator+=(int value) {
    char buffer[NUMBER_BUFFER];
    this->AppendAscii(Written(buffer, "%d", value));
    return Self();
}

template <typename C, typename S>
S& OrvoStringOf<C, S>::operator+=(unsigned int value) {
    char buffer[NUMBER_BUFFER];
    this->AppendAscii(Written(buffer, "%u", value));
    return Self();
}

template <typename C, typename S>
S& OrvoStringOf<C, S>::operator+=(float value) {
    char buffer[NUMBER_BUFFER];
    // Keeps the six decimals: appending 1.5f adds "1.500000", while the float constructor makes
    // "1.5".
    this->AppendAscii(Written(buffer, "%f", double(value)));
    return Self();
}

template <typename C, typename S>
S& OrvoStringOf<C, S>::operator+=(bool value) {
    this->AppendAscii(value ? "true" : "false");
    return Self();
}

template <typename C, typename S>
S OrvoStringOf<C, S>::Mid(int start, int n) const {
    S result;
    // The pointer result is dropped; an empty selection shows as an empty string here.
    Core::Mid(start, n, result);
    return result;
}

template <typename C, typename S>
S OrvoStringOf<C, S>::Right(int n) const {
    S result;
    Core::Right(n, result);
    return result;
}

template <typename C, typename S>
S OrvoStringOf<C, S>::FormatNumber(int number) {
    S result;
    result.AppendAscii(FormatNumberText(number).c_str());
    return result;
}

// Picks the unit, lets the derived class write the text and returns the unit index. For 1536 as a
// size and "%.1f" the text is "1.5 KB" and the result 1.
template <typename C, typename S>
int OrvoStringOf<C, S>::BestUnit(const C* format, float value, Measure_t measure) {
    const int unit = UnitFor(value);
    Self().SetUnit(format, value, unit, measure);
    return unit;
}

template class OrvoStringOf<char, OrvoString>;
template class OrvoStringOf<char16_t, OrvoWString>;

// -------------------------------------------------------------------------------------------
// Formats of each

int OrvoString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = VFormat(format, args);
    va_end(args);
    return result;
}

int OrvoString::VFormat(const char* format, va_list args) {
    // Formatting goes into a separate string, so this string's own text may be among the
    // arguments.
    OrvoString text;
    FormatNarrow(text, format, args);
    // Must be read before CapLength, which shortens the length being tested. The cut text is kept
    // even though -1 is returned.
    const bool cut = text.Length() > FORMAT_LIMIT;
    text.CapLength(FORMAT_LIMIT);
    *this = text;
    return cut ? -1 : m_nLen;
}

void OrvoString::SetUnit(const char* format, float value, int unit, Measure_t measure) {
    Format(format, InUnit(value, unit));
    Append(' ');
    Append(UnitName(unit, measure));
}

namespace {

template <typename C>
RotatingBuffers<C>& VaBuffers() {
    // A second set apart from FloatArrayBuffers, so calls to va do not use up the results of
    // FloatArrayToString.
    static thread_local std::unique_ptr<RotatingBuffers<C>, FreeBlock> buffers;
    return ThreadBuffers(buffers);
}

}  // namespace

// The pointer holds until four further narrow va calls have been made on the same thread and the
// next one starts. Text beyond 16383 characters is cut without notice to the caller.
char* va(const char* format, ...) {
    char* buffer = VaBuffers<char>().Take();
    va_list args;
    va_start(args, format);
    OrvoString::vsnPrintf(buffer, ROTATING_SIZE, format, args);
    va_end(args);
    return buffer;
}

// Formats the whole text as UTF-8, converts it, then copies what fits; -1 tells that it was cut.
int OrvoWString::vsnPrintf(char16_t* dest, int size, const char16_t* format, va_list args) {
    OrvoString narrow;
    FormatWide(narrow, format, args);
    const OrvoWString wide = narrow.ToWString();
    return CopyBounded(dest, size, wide.c_str(), wide.Length());
}

int OrvoWString::snPrintf(char16_t* dest, int size, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    OrvoString narrow;
    FormatWide(narrow, format, args);
    va_end(args);
    const OrvoWString wide = narrow.ToWString();
    CopyBounded(dest, size, wide.c_str(), wide.Length());
    // The length before cutting, so a result of size or more means the text did not fit. A null
    // dest still gives the length here, unlike the narrow version, which returns -1.
    return wide.Length();
}

int OrvoWString::Format(const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = VFormat(format, args);
    va_end(args);
    return result;
}

int OrvoWString::VFormat(const char16_t* format, va_list args) {
    OrvoString narrow;
    FormatWide(narrow, format, args);
    *this = narrow.ToWString();
    // Tested after the conversion, so the limit counts UTF-16 units, where the narrow version
    // counts bytes.
    const bool cut = m_nLen > FORMAT_LIMIT;
    CapLength(FORMAT_LIMIT);
    return cut ? -1 : m_nLen;
}

void OrvoWString::SetUnit(const char16_t* format, float value, int unit, Measure_t measure) {
    // Put together in UTF-8, where the unit names already are, and converted once at the end.
    OrvoString narrow;
    FormatWideUnit(narrow, format, InUnit(value, unit));
    narrow.Append(' ');
    narrow.Append(UnitName(unit, measure));
    *this = narrow.ToWString();
}

// Rotates through its own wide buffers, separate from those of the narrow va, with the same
// limited lifetime per thread.
char16_t* va(const char16_t* format, ...) {
    char16_t* buffer = VaBuffers<char16_t>().Take();
    va_list args;
    va_start(args, format);
    OrvoWString::vsnPrintf(buffer, ROTATING_SIZE, format, args);
    va_end(args);
    return buffer;
}
