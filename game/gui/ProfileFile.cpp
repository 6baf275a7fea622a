#include "gui/ProfileFile.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/TextCodec.h"
#include "system/GameIni.h"

namespace {

// A profile file is a few lines; one far larger is not one of ours and is left alone.
constexpr size_t kMaxProfileBytes = 1 << 20;

std::string FilePath(const std::u16string& path) {
    return platform::ToForwardSlashes(platform::Utf16ToUtf8(path));
}

std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::FILE* file = platform::OpenFile(path, "rb");
    if (file == nullptr) return true;  // a new file
    std::string text;
    char chunk[4096];
    size_t read = 0;
    bool fits = true;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (text.size() + read > kMaxProfileBytes) {
            fits = false;
            break;
        }
        text.append(chunk, read);
    }
    std::fclose(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return fits;
}

}  // namespace

std::string Profile_ReadString(const std::u16string& path, const char* section, const char* key,
                               const char* fallback, size_t capacity) {
    return GameIni_ReadString(FilePath(path), section, key, fallback, capacity);
}

bool Profile_WriteString(const std::u16string& path, const char* section, const char* key,
                         const std::string& value) {
    const std::string file = FilePath(path);
    std::vector<std::string> lines;
    if (!ReadLines(file, lines)) return false;
    const std::string entry = std::string(key) + "=" + value;
    bool inSection = false, written = false;
    size_t sectionEnd = lines.size(), sectionLine = lines.size();
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        const std::string line = Trimmed(lines[i]);
        if (!line.empty() && line.front() == '[') {
            if (inSection) {
                sectionEnd = i;
                break;
            }
            const size_t close = line.find(']');
            inSection = close != std::string::npos && SameName(Trimmed(line.substr(1, close - 1)), section);
            if (inSection) sectionLine = i;
            continue;
        }
        if (!inSection || line.empty() || line.front() == ';') continue;
        const size_t equals = line.find('=');
        if (equals != std::string::npos && SameName(Trimmed(line.substr(0, equals)), key)) {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        if (sectionLine == lines.size()) {
            lines.push_back(std::string("[") + section + "]");
            lines.push_back(entry);
        } else {
            // The end of the section, before blank lines that end it.
            size_t at = sectionEnd;
            while (at > sectionLine + 1 && Trimmed(lines[at - 1]).empty()) --at;
            lines.insert(lines.begin() + std::ptrdiff_t(at), entry);
        }
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return platform::ReplaceFile(file, text.data(), text.size());
}
