// Drives the string operations that see names and patterns from data files: the input
// is "pattern\ntext".
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Common/OrvoString.h"
#include "Common/OrvoStringUtil.h"

// Splits the fuzz input at its first newline into a pattern and a text, then runs both through
// matching, searching, comparing and path editing. Results are discarded, so only a crash, a hang
// or a sanitizer report shows a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* newline = std::memchr(bytes, '\n', size);
    // Without a newline the whole input is the pattern and the text stays empty; "ab\ncd" gives
    // split 2.
    const std::size_t split = newline ? std::size_t(static_cast<const char*>(newline) - bytes) : size;
    OrvoString pattern;
    pattern.Append(bytes, int(split));
    OrvoString text;
    if (split < size) text.Append(bytes + split + 1, int(size - split - 1));

    OrvoStringUtil::Match(text, pattern, false);
    OrvoStringUtil::Match(text, pattern, true);
    OrvoStringUtil::Split(text, pattern, 3);
    text.Find(pattern.c_str(), false);
    OrvoString::ICmpPath(text.c_str(), pattern.c_str());
    OrvoString::CheckExtension(text.c_str(), pattern.c_str());

    // The edits change a copy, so text still holds the input below.
    OrvoString edited(text);
    edited.Replace(pattern.c_str(), "/");
    edited.StripQuotes();
    edited.Strip(pattern.c_str());
    edited.AppendPath(pattern.c_str());
    OrvoString piece;
    edited.ExtractFileName(piece);
    edited.ExtractFileBase(piece);
    edited.ExtractFileExtension(piece);
    edited.FileNameHash();
    text.ToWString().ToString();
    return 0;
}
