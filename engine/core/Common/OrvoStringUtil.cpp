/*
 * Helpers for matching, cutting and hashing strings, and for turning numbers, booleans and
 * pointers into text and back. Both Split forms share one template, and the path helpers work from
 * the last '/' or '.' found. Float parsing and printing and integer parsing go through one C
 * locale object made on first use, while the integer and float printers share Padded for their
 * width. Results go to the return value or to the caller's output strings; the locale object is
 * the one piece of state kept between calls.
 */
#include "Common/OrvoStringUtil.h"

#include <locale.h>

#include <cstdio>
#include <cstdlib>

namespace {

inline char Fold(char c, bool caseSensitive) {
    // Upper and lower case lie 32 apart in ASCII: 'Q' is 81 and becomes 113, 'q'. Bytes outside
    // 'A' to 'Z', such as those of UTF-8 sequences, pass unchanged.
    return (!caseSensitive && c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// The C locale, for number conversions that must not follow the process locale.
locale_t CLocale() {
    // Made once and kept for the life of the process.
    static locale_t s_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return s_locale;
}

template <typename S, typename V>
V SplitText(const S& text, const S& delimiters, unsigned int maxSplits) {
    V pieces;
    const int length = text.Length();
    if (length == 0) return pieces;
    const int delimiterCount = delimiters.Length();
    int start = 0;
    unsigned int splits = 0;
    for (;;) {
        int pos = -1;
        // The order of the delimiters matters, not which one comes first in the text. With
        // delimiters ", " the text "a b,c" is cut at the comma first, giving "a b" and "c"; the
        // blank is not tried because the comma was found.
        for (int d = 0; d < delimiterCount && pos == -1; ++d)
            pos = text.Find(delimiters[d], start, length - 1);
        if (pos >= length) pos = -1;
        if (pos != start) {
            // No delimiter is left, or the limit is reached, so the rest becomes one piece. "a b c
            // d" cut at blanks with maxSplits 2 gives "a", "b" and "c d".
            if (pos == -1 || (maxSplits != 0 && splits == maxSplits)) {
                pieces.push_back(S(text, start, length));
                break;
            }
            pieces.push_back(S(text, start, pos));
        }
        // Steps over the delimiter just used and any that follow it, so "a, b" with delimiters ",
        // " gives no empty piece between the two.
        start = pos + 1;
        while (start < length && delimiters.Find(text[start], 0, delimiterCount - 1) != -1) ++start;
        ++splits;
    }
    return pieces;
}

inline bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

bool OrvoStringUtil::Match(const OrvoString& text, const OrvoString& pattern, bool caseSensitive) {
    const char* t = text.c_str();
    const char* p = pattern.c_str();
    while (*t != 0 && *p != 0) {
        if (*p != '*') {
            if (Fold(*p, caseSensitive) != Fold(*t, caseSensitive)) return false;
            ++p;
            ++t;
            continue;
        }
        ++p;
        if (*p == 0) return true;  // a final '*' takes the rest of the text
        // The '*' runs to the first occurrence of the character after it, never further.
        const char next = Fold(*p, caseSensitive);
        while (*t != 0 && Fold(*t, caseSensitive) != next) ++t;
    }
    // The loop stops when either side runs out, so leftovers on one side mean no match. If a '*'
    // finds no next character, the text is used up while the pattern is not, and the answer is
    // false.
    return *t == 0 && *p == 0;
}

OrvoStringVector OrvoStringUtil::Split(const OrvoString& text, const OrvoString& delimiters,
                                       unsigned int maxSplits) {
    return SplitText<OrvoString, OrvoStringVector>(text, delimiters, maxSplits);
}

OrvoWStringVector OrvoStringUtil::Split(const OrvoWString& text, const OrvoWString& delimiters,
                                        unsigned int maxSplits) {
    return SplitText<OrvoWString, OrvoWStringVector>(text, delimiters, maxSplits);
}

void OrvoStringUtil::Trim(OrvoString& s, bool left, bool right) {
    // Each pass strips the character now at the end, so a mix of blanks and tabs takes several
    // passes. The length is tested before indexing because the string may become empty.
    if (right) {
        while (s.Length() > 0 && IsTrimmed(s[s.Length() - 1])) s.StripTrailing(s[s.Length() - 1]);
    }
    if (left) {
        while (s.Length() > 0 && IsTrimmed(s[0])) s.StripLeading(s[0]);
    }
}

void OrvoStringUtil::LowerCase(OrvoString& s) {
    s.ToLower();
}

unsigned int OrvoStringUtil::Hash(const OrvoString& text) {
    return unsigned(OrvoString::Hash(text.c_str()));
}
unsigned int OrvoStringUtil::Hash(const char* text) {
    return unsigned(OrvoString::Hash(text));
}
unsigned int OrvoStringUtil::Hash(const char* text, unsigned int n) {
    // The length parameter is an int; without the cap, an n of 0x80000000 would turn negative.
    return unsigned(OrvoString::Hash(text, n > 0x7FFFFFFFu ? 0x7FFFFFFF : int(n)));
}
unsigned int OrvoStringUtil::IHash(const OrvoString& text) {
    return unsigned(OrvoString::IHash(text.c_str()));
}
unsigned int OrvoStringUtil::IHash(const char* text) {
    return unsigned(OrvoString::IHash(text));
}
unsigned int OrvoStringUtil::IHash(const char* text, unsigned int n) {
    return unsigned(OrvoString::IHash(text, n > 0x7FFFFFFFu ? 0x7FFFFFFF : int(n)));
}

void OrvoStringUtil::GetDir(const OrvoString& path, OrvoString& dir) {
    const int slash = path.RFind('/');
    // dir is emptied before path is read, so the two must be different strings. "a/b.txt" gives
    // "a/", with the slash kept; a path without a slash gives an empty dir.
    dir.Empty();
    if (slash >= 0) dir.Append(path.c_str(), slash + 1);
}

void OrvoStringUtil::GetBaseName(const OrvoString& path, OrvoString& name) {
    const int slash = path.RFind('/');
    // Without a slash the index is -1, so the copy starts at 0 and takes the whole path. "a/b.txt"
    // has its slash at 1 and gives "b.txt"; "a/" gives an empty name.
    name = path.c_str() + slash + 1;
}

void OrvoStringUtil::SplitPath(const OrvoString& path, OrvoString& dir, OrvoString& name) {
    GetDir(path, dir);
    GetBaseName(path, name);
}

void OrvoStringUtil::GetExtName(const OrvoString& name, OrvoString& ext) {
    // The last dot counts: "a.tar.gz" gives "gz". Pass a base name, since a dot in a directory
    // counts too: "v1.2/readme" gives "2/readme".
    const int dot = name.RFind('.');
    ext.Empty();
    if (dot >= 0) ext = name.c_str() + dot + 1;
}

void OrvoStringUtil::ParseName(const OrvoString& s, OrvoString& before, OrvoString& after, int pos) {
    if (pos < 0) pos = 0;
    before = OrvoString(s, 0, pos);
    // The character at pos goes to neither part: "key=value" with pos 3 gives "key" and "value".
    after = OrvoString(s, pos + 1, s.Length());
}

bool OrvoStringUtil::FrontSubStr(const OrvoString& s, const OrvoString& prefix, OrvoString& rest) {
    // On a mismatch rest keeps its old content.
    if (s.Length() < prefix.Length() || s.Cmpn(prefix.c_str(), prefix.Length()) != 0) return false;
    rest = s.c_str() + prefix.Length();
    return true;
}

int OrvoStringUtil::SetDirLayerPos(const OrvoString& path, int* positions) {
    return SetDirLayerPos(path, positions, 0x7FFFFFFF);
}

int OrvoStringUtil::SetDirLayerPos(const OrvoString& path, int* positions, int capacity) {
    int count = 0;
    // Starting at 1 leaves out a leading root slash: "/a/b/c" gives positions 2 and 4 and the
    // count 2. With null positions the slashes are just counted, which lets a caller size its
    // array first.
    for (int i = 1; i < path.Length(); ++i) {
        if (path[i] != '/') continue;
        if (positions != nullptr && count < capacity) positions[count] = i;
        ++count;
    }
    return count;
}

// -------------------------------------------------------------------------------------------

float OrvoStringConverter::ToFloat(const OrvoString& text) {
    // Text that does not start with a number gives 0, and anything after the number is ignored.
    return float(strtod_l(text.c_str(), nullptr, CLocale()));
}

int OrvoStringConverter::ToInt(const OrvoString& text) {
    // Going through the unsigned form keeps the bit pattern: "-5" comes back as -5 and
    // "0xFFFFFFFF" gives -1.
    return int(ToUInt(text));
}

unsigned int OrvoStringConverter::ToUInt(const OrvoString& text) {
    const char* s = text.c_str();
    if (s[0] == '0' && s[1] == 'x') {
        unsigned long long value = strtoull_l(s + 2, nullptr, 16, CLocale());
        return unsigned(value);
    }
    // Parsed in 64 bits and then cut to 32, so "4294967295" keeps its value instead of stopping at
    // the signed 32-bit limit.
    return unsigned(strtoll_l(s, nullptr, 10, CLocale()));
}

bool OrvoStringConverter::ToBool(const OrvoString& text) {
    return text == "true" || text == "yes";
}

void* OrvoStringConverter::ToPointer(const OrvoString& text) {
    void* pointer = nullptr;
    if (std::sscanf(text.c_str(), "%p", &pointer) != 1) return nullptr;
    return pointer;
}

namespace {

OrvoString Padded(const char* text, unsigned short width, char fill) {
    OrvoString result(text);
    // Text already as wide as asked is left whole, never cut. The fill goes in front of
    // everything, a sign included: "42" at width 5 with '0' gives "00042", and "-42" gives
    // "00-42".
    if (width > result.Length()) {
        OrvoString padding;
        padding.Fill(fill, width - result.Length());
        result.Insert(padding.c_str(), 0);
    }
    return result;
}

}  // namespace

OrvoString OrvoStringConverter::ToString(float value, unsigned short precision, unsigned short width,
                                         char fill) {
    char buffer[128];
    // uselocale changes the calling thread alone, and the previous locale must be put back before
    // returning. Otherwise later number formatting on this thread would keep using the C locale.
    locale_t previous = uselocale(CLocale());
    // The cap of 64 digits keeps sign, digits, point and exponent within the buffer. With
    // precision 6, 1234567 prints as "1.23457e+06".
    std::snprintf(buffer, sizeof(buffer), "%.*g", precision > 64 ? 64 : int(precision), double(value));
    uselocale(previous);
    return Padded(buffer, width, fill);
}

OrvoString OrvoStringConverter::ToString(int value, unsigned short width, char fill) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return Padded(buffer, width, fill);
}

OrvoString OrvoStringConverter::ToString(unsigned int value, unsigned short width, char fill) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%u", value);
    return Padded(buffer, width, fill);
}

OrvoString OrvoStringConverter::ToString(bool value) {
    return OrvoString(value ? "true" : "false");
}

OrvoString OrvoStringConverter::ToString(void* value) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%p", value);
    return OrvoString(buffer);
}
