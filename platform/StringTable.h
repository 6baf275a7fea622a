#pragma once

// String tables: texts looked up by numeric id. Data modules that the data names as
// libraries holding only a string table ("language.dll", "Settings.dll", "RegFilter.dll")
// become string-table files, by convention the same base name with kStringTableSuffix
// ("language.strings").
//
// File format (UTF-8 text):
//
//     ORVO-STRINGS 1
//     # a comment
//     101<TAB>Log on
//     102<TAB>First line\nSecond line
//     ORVO-STRINGS END
//
// - The first line is exactly "ORVO-STRINGS 1"; a UTF-8 byte order mark may precede it.
// - The last line is exactly "ORVO-STRINGS END" (only empty lines may follow it): a file cut
//   short anywhere, as a library cut short would not load, is refused.
// - Lines end with a line feed; a carriage return just before it is dropped.
// - Empty lines and lines whose first character is '#' are skipped.
// - Every other line is an entry: the id in decimal digits (0 to 4294967295), one tab, then the
//   text up to the end of the line, kept as it stands (spaces included) except for the escapes
//   "\\" (backslash), "\n" (line feed), "\r" (carriage return) and "\t" (tab).
// - Each id appears once; texts are well-formed UTF-8 without zero bytes; a file is at most
//   kStringTableMaxFileSize bytes.
// Anything else is refused with an error naming the line, and the table keeps what it held.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char kStringTableSuffix[] = ".strings";
inline constexpr char kStringTableHeader[] = "ORVO-STRINGS 1";
inline constexpr char kStringTableEnd[] = "ORVO-STRINGS END";
inline constexpr std::size_t kStringTableMaxFileSize = 64u << 20;

class StringTable {
public:
    // Reads a file (path as in Path.h). On failure returns false; Error() tells why.
    bool Load(std::string_view path);
    // Reads the content of a file; `source` names it in error texts.
    bool Parse(std::string_view content, std::string_view source = "string table");
    const std::string& Error() const { return m_strError; }

    bool Contains(std::uint32_t id) const { return m_mapTexts.count(id) != 0; }
    // The text of an id, or null.
    const std::string* Find(std::uint32_t id) const;
    // The text of an id; empty when there is none.
    std::string Text(std::uint32_t id) const;
    std::u16string WideText(std::uint32_t id) const;

    // Copies the text of an id into a buffer of `capacity` units, cut to whole characters and
    // zero-terminated (nothing written when capacity is 0); returns the units copied, 0 for a
    // missing id.
    std::size_t CopyText(std::uint32_t id, char* out, std::size_t capacity) const;
    std::size_t CopyWideText(std::uint32_t id, char16_t* out, std::size_t capacity) const;

    std::size_t Size() const { return m_mapTexts.size(); }
    const std::map<std::uint32_t, std::string>& Entries() const { return m_mapTexts; }
    void Clear() { m_mapTexts.clear(); }

private:
    std::map<std::uint32_t, std::string> m_mapTexts;
    std::string m_strError;
};

// Builds string-table files, for tools and tests.
class StringTableWriter {
public:
    // Sets the text of an id (replacing an earlier one). Refuses (false) text that is not
    // well-formed UTF-8 or holds a zero byte.
    bool Set(std::uint32_t id, std::string_view text);
    std::string ToText() const;
    bool Save(std::string_view path, std::string* error = nullptr) const;

private:
    std::map<std::uint32_t, std::string> m_mapTexts;
};

}  // namespace platform
