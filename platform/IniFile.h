#pragma once

// The one reader and writer of the game's INI files (".\client.ini", ".\logo.ini",
// "./T_Setting.ini", "missioncontrol.ini", the screens' key files, the short messages):
// "[section]" lines and "key=value" lines under them.
// - Lines end with a line feed; a carriage return before it is dropped.
// - Blanks (spaces, tabs, other white space) around names and values are dropped; empty lines
//   and lines whose first other character is ';' are skipped.
// - A line beginning with '[' opens the section named by what stands before its first ']'; one
//   without ']' opens no section, and the lines under it belong to none.
// - Any other line is a key, up to its first '=', and its value after it; lines without '=' are
//   skipped.
// - Names compare without ASCII letter case. A section may appear more than once; its parts
//   read as one, and the first line of a key is the one that counts.
// Values are the bytes as they stand (UTF-8 by the game's convention). A file larger than
// kIniMaxFileSize is not a settings file: it is refused, reported as a warning, reads as empty
// and is never rewritten. A write keeps every other line (comments included) as it was.
// Paths are the system's names ('\' or '/' between folders, any letter case; platform/Path.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::size_t kIniMaxFileSize = 1u << 20;

enum class IniLoad {
    Read,     // the file was read
    Missing,  // there is no file: every value is missing, and a save makes one
    Refused,  // the file is there but cannot be read, or is too large: reported, read as empty
};

class IniFile {
public:
    IniLoad Load(std::string_view path);
    void Parse(std::string_view text);

    // The value of a key; empty when the section or the key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The value as it stands after the '=', blanks kept (only the line's carriage return is
    // dropped): for a file whose values are compared exactly, where "OneHandControl " is not
    // "OneHandControl".
    std::optional<std::string> FindExact(std::string_view section, std::string_view key) const;
    std::string Get(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Replaces the key's line, or adds it after the section's last line, or adds the section at
    // the end. A value is one line: its line breaks become spaces.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // The lines joined, each ended by `lineEnd`.
    std::string ToText(std::string_view lineEnd = "\n") const;
    // Replaces the file whole (platform/File.h's ReplaceFile): a crash leaves the old file or the
    // new one. False, the file unchanged, when it cannot be written.
    bool Save(std::string_view path, std::string_view lineEnd = "\n") const;

private:
    // The index of the key's line (-1: none); *sectionEnd the index after the last line of the
    // section's first part that is not blank (-1: no such section).
    int findKey(std::string_view section, std::string_view key, int* sectionEnd) const;

    std::vector<std::string> m_Lines;
};

// Equal names without ASCII letter case.
bool IniSameName(std::string_view a, std::string_view b);
// The text without the white space around it.
std::string_view IniTrim(std::string_view text);

}  // namespace platform
