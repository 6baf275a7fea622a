// Text helpers of the data object, for the actor scripts, the match's loaders and the item
// screens.

#include "Common/OrvoStringUtil.h"
#include "data/SystemInfo.h"

// Builds a new string and leaves the argument alone; every occurrence of c goes, so "a,b,c"
// without ',' gives "abc".
OrvoWString CSystemInfo::RemoveCharW(const OrvoWString& text, char16_t c) {
    OrvoWString result;
    for (int i = 0; i < text.Length(); ++i)
        if (text[i] != c) result += text[i];
    return result;
}

// Scans from the end, so the last c decides: "a.b.c" with '.' gives "c". Text without c comes back
// whole.
OrvoString CSystemInfo::GetTextAfterLast(const OrvoString& text, char c) {
    for (int i = text.Length() - 1; i >= 0; --i)
        if (text[i] == c) return OrvoString(text, i + 1, text.Length());
    return text;
}

OrvoString CSystemInfo::GetTextBeforeFirst(const OrvoString& text, char c) {
    for (int i = 0; i < text.Length(); ++i)
        if (text[i] == c) return OrvoString(text, 0, i);
    return text;
}

int CSystemInfo::CountTextParts(const OrvoWString& text, const OrvoWString& separator) {
    return int(OrvoStringUtil::Split(text, separator, 0).size());
}

// Empty parts between separators are kept, but an empty one at the end is not: "a,,b," gives "a",
// "" and "b". Empty text gives no parts.
OrvoArray<OrvoString> CSystemInfo::SplitText(const OrvoString& text, char separator) {
    OrvoArray<OrvoString> parts(16);
    OrvoString part;
    for (int i = 0; i < text.Length(); ++i) {
        if (text[i] != separator) {
            part += text[i];
            continue;
        }
        parts.Append(part);
        part = "";
    }
    if (!part.IsEmpty()) parts.Append(part);
    return parts;
}
