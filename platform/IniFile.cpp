/*
 * Holds an INI file as its list of text lines and interprets them anew at each lookup, with no
 * parsed table to keep in step. Load checks and reads the file, then Parse splits it. Find,
 * FindExact and Set locate a key through findKey, which also tells Set where a new line belongs.
 * Save joins the lines and hands them to ReplaceFile, so comments and unknown lines travel along
 * untouched.
 */
#include "platform/IniFile.h"

#include <algorithm>
#include <cstdio>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Report.h"

namespace platform {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char Lower(char c) {
    // Only ASCII letters change, whatever the locale, so the bytes of UTF-8 names compare as they
    // are.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A section line's name; empty when the line opens no section (also for one without ']').
// *isSection tells whether the line begins a section at all.
std::optional<std::string_view> SectionName(std::string_view line, bool* isSection) {
    const std::string_view text = IniTrim(line);
    *isSection = !text.empty() && text.front() == '[';
    if (!*isSection) return std::nullopt;
    const size_t close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // " [ Video ] x" gives "Video". "[]" gives an empty name, which differs from no name at all.
    // The result points into `line` and lives no longer than it.
    return IniTrim(text.substr(1, close - 1));
}

bool IsComment(std::string_view text) {
    return text.empty() || text.front() == ';';
}

void Refuse(std::string_view path, const char* why) {
    // A string_view need not end in a zero byte, so its length is passed along.
    Reportf(ReportLevel::Warning, ReportChannel::Debug, "%.*s: not read as a settings file (%s)\n",
            int(path.size()), path.data(), why);
}

}  // namespace

bool IniSameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string_view IniTrim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

IniLoad IniFile::Load(std::string_view path) {
    m_Lines.clear();
    const std::string file = NativePath(path);
    const std::optional<uint64_t> size = RegularFileSize(file);
    if (!size) {
        // No size means either that nothing is there or that the name belongs to something else,
        // such as a folder; only the first is Missing.
        if (!PathExistsAsNamed(file)) return IniLoad::Missing;
        Refuse(path, "not a file");
        return IniLoad::Refused;
    }
    // Checked before the buffer is made, so the size also bounds the memory used. Exactly 1048576
    // bytes are still accepted.
    if (*size > kIniMaxFileSize) {
        Refuse(path, "larger than 1 MB");
        return IniLoad::Refused;
    }
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
        Refuse(path, "cannot be opened");
        return IniLoad::Refused;
    }
    std::string text(size_t(*size), '\0');
    // Cuts the buffer to what was really read, in case the file became shorter after its size was
    // taken.
    text.resize(std::fread(&text[0], 1, text.size(), stream));
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed) {
        Refuse(path, "cannot be read");
        return IniLoad::Refused;
    }
    Parse(text);
    return IniLoad::Read;
}

void IniFile::Parse(std::string_view text) {
    m_Lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line needs no line feed: "a\r\nb" gives "a" and "b". A text that ends in a line
        // feed gives no extra empty line, because `start` then equals the size.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        m_Lines.emplace_back(line);
        start = end + 1;
    }
}

// For the lines "[A]", "x=1", "" and "[B]", looking up y in A returns -1 with *sectionEnd 2, so
// Set puts y before the blank line. When the key is found the scan stops there, and *sectionEnd
// may lie short of the section's end; it is meant for the case without a match.
int IniFile::findKey(std::string_view section, std::string_view key, int* sectionEnd) const {
    *sectionEnd = -1;
    bool inside = false, firstPart = false;
    int found = -1;
    for (size_t i = 0; i < m_Lines.size() && found < 0; ++i) {
        bool isSection = false;
        const std::optional<std::string_view> name = SectionName(m_Lines[i], &isSection);
        if (isSection) {
            // A line with '[' but no ']' has no name, so it too ends the section before it.
            inside = name && IniSameName(*name, section);
            // Later parts of a repeated section are searched for the key but no longer move the
            // place for new lines.
            firstPart = inside && *sectionEnd < 0;
            if (firstPart) *sectionEnd = int(i) + 1;
            continue;
        }
        const std::string_view text = IniTrim(m_Lines[i]);
        if (!inside) continue;
        // Comments count as content here, so a new key goes below them.
        if (firstPart && !text.empty()) *sectionEnd = int(i) + 1;
        const size_t equals = text.find('=');
        if (!IsComment(text) && equals != std::string_view::npos &&
            IniSameName(IniTrim(text.substr(0, equals)), key))
            found = int(i);
    }
    return found;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    int sectionEnd = -1;
    const int at = findKey(section, key, &sectionEnd);
    if (at < 0) return std::nullopt;
    const std::string_view text = IniTrim(m_Lines[size_t(at)]);
    // findKey has made sure that there is a '='. The first one divides the line, so "a = b=c"
    // gives "b=c".
    return std::string(IniTrim(text.substr(text.find('=') + 1)));
}

std::optional<std::string> IniFile::FindExact(std::string_view section, std::string_view key) const {
    int sectionEnd = -1;
    const int at = findKey(section, key, &sectionEnd);
    if (at < 0) return std::nullopt;
    const std::string& line = m_Lines[size_t(at)];
    // The untrimmed line is used: "key= x " gives " x " with both blanks.
    return line.substr(line.find('=') + 1);
}

std::string IniFile::Get(std::string_view section, std::string_view key, std::string_view fallback) const {
    std::optional<std::string> value = Find(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    // The whole line is treated, key included, since a line break left in it would be read back as
    // a further line.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    int sectionEnd = -1;
    const int at = findKey(section, key, &sectionEnd);
    if (at >= 0) {
        // The whole line is replaced, so the key takes the spelling given here and blanks around
        // the old '=' are gone.
        m_Lines[size_t(at)] = std::move(line);
    } else if (sectionEnd >= 0) {
        m_Lines.insert(m_Lines.begin() + sectionEnd, std::move(line));
    } else {
        while (!m_Lines.empty() && IniTrim(m_Lines.back()).empty()) m_Lines.pop_back();
        m_Lines.push_back("[" + std::string(section) + "]");
        m_Lines.push_back(std::move(line));
    }
}

std::string IniFile::ToText(std::string_view lineEnd) const {
    std::string text;
    for (const std::string& line : m_Lines) {
        // The last line gets a line end as well, even if the text that was parsed had none there.
        text += line;
        text += lineEnd;
    }
    return text;
}

bool IniFile::Save(std::string_view path, std::string_view lineEnd) const {
    const std::string text = ToText(lineEnd);
    // No permissions are passed, so an existing regular file's mode carries over to the new one.
    return ReplaceFile(NativePath(path), text.data(), text.size());
}

}  // namespace platform
