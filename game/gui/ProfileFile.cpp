/*
 * Reads and writes single values of an ini-style text file, keeping nothing in memory between
 * calls. Both entry points load the whole file as lines and let FindKey locate the key's line; the
 * write also uses the place FindKey gives for a new one. Lines stay as raw bytes and are trimmed
 * only for comparing and for the value handed out, so comments and unknown keys survive a write.
 * Text is UTF-16 at the interface and UTF-8 in the file.
 */
#include "gui/ProfileFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/TextCodec.h"

namespace {

constexpr uint64_t kMaxFileBytes = 1u << 20;

std::string Native(const std::u16string& path) {
    return platform::NativePath(platform::Utf16ToUtf8(path));
}

std::string Trimmed(const std::string& text) {
    // A carriage return counts as blank because the file is read in binary and split at line feeds
    // only, so lines of a CRLF file still end with one.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter for UTF-8 bytes above 127, which may be negative as char and are
               // then not valid input for tolower.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The file's lines; false when it is there but cannot be read or is too large.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    const std::optional<uint64_t> size = platform::RegularFileSize(path);
    // With nothing at the path the list is empty and the result true, so a first write can create
    // the file.
    if (!size) return !platform::PathExistsAsNamed(path);
    if (*size > kMaxFileBytes) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::string text(size_t(*size), '\0');
    const size_t read = std::fread(&text[0], 1, text.size(), file);
    std::fclose(file);
    text.resize(read);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed still counts, while a closing line feed adds no empty
        // line: "a=1\n" gives one line.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

bool IsSection(const std::string& line, std::string* name) {
    const std::string t = Trimmed(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    if (name != nullptr) *name = Trimmed(t.substr(1, t.size() - 2));
    return true;
}

// The index of the key's line within the section; -1 when none. `end` becomes the index after
// the section's last line (-1 when the section is missing).
int FindKey(const std::vector<std::string>& lines, const std::string& section, const std::string& key,
            int* end) {
    bool inside = false;
    int found = -1;
    *end = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (IsSection(lines[i], &name)) {
            // The search ends at the next header, so a second section of the same name is not
            // looked at.
            if (inside) break;
            inside = SameName(name, section);
            if (inside) *end = int(i) + 1;
            continue;
        }
        if (!inside) continue;
        // Blank lines don't move the end. For "[a]", "x=1", "", "[b]" it is 2, so a new key of
        // section a lands above the blank line.
        if (!Trimmed(lines[i]).empty()) *end = int(i) + 1;
        const size_t equals = lines[i].find('=');
        // The first of duplicate keys wins, and the scan goes on because the section's end is
        // still needed.
        if (found < 0 && equals != std::string::npos && SameName(Trimmed(lines[i].substr(0, equals)), key))
            found = int(i);
    }
    return found;
}

}  // namespace

std::u16string ProfileFile_Read(const std::u16string& path, const char* section, const std::u16string& key,
                                const std::u16string& fallback, size_t capacity) {
    std::vector<std::string> lines;
    std::u16string value = fallback;
    int end = -1;
    if (ReadLines(Native(path), lines)) {
        const int at = FindKey(lines, section != nullptr ? section : "", platform::Utf16ToUtf8(key), &end);
        // The value starts after the first '=', so "k=a=b" gives "a=b". A key with nothing after
        // it gives an empty value, not the fallback.
        if (at >= 0)
            value = platform::Utf8ToUtf16(Trimmed(lines[size_t(at)].substr(lines[size_t(at)].find('=') + 1)));
    }
    // The fallback is cut too. A capacity of 8 leaves 7 UTF-16 units; 0 means no limit.
    if (capacity > 0 && value.size() > capacity - 1) value.resize(capacity - 1);
    return value;
}

bool ProfileFile_Write(const std::u16string& path, const char* section, const std::u16string& key,
                       const std::u16string& value) {
    const std::string file = Native(path);
    std::vector<std::string> lines;
    // Going on with an empty list here would replace the existing file with this one key.
    if (!ReadLines(file, lines)) return false;
    const std::string name = section != nullptr ? section : "";
    const std::string narrowKey = platform::Utf16ToUtf8(key);
    std::string text = platform::Utf16ToUtf8(value);
    // A value is one line.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    const std::string line = narrowKey + "=" + text;
    int end = -1;
    const int at = FindKey(lines, name, narrowKey, &end);
    if (at >= 0) {
        lines[size_t(at)] = line;
    } else if (end >= 0) {
        // The end may equal the number of lines, and the insert then appends.
        lines.insert(lines.begin() + end, line);
    } else {
        while (!lines.empty() && Trimmed(lines.back()).empty()) lines.pop_back();
        lines.push_back("[" + name + "]");
        lines.push_back(line);
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return platform::ReplaceFile(file, out.data(), out.size());
}
