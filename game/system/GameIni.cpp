#include "system/GameIni.h"

#include <cctype>
#include <cstring>
#include <fstream>

#include "platform/Path.h"

namespace {

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Cut(std::string value, size_t capacity) {
    if (capacity == 0) return std::string();
    if (value.size() > capacity - 1) value.resize(capacity - 1);
    return value;
}

}  // namespace

std::string GameIni_ReadString(const std::string& path, const char* section, const char* key,
                               const char* fallback, size_t capacity) {
    const std::string otherwise = Cut(fallback != nullptr ? fallback : "", capacity);
    std::ifstream file(platform::NativePath(path));
    if (!file) return otherwise;
    std::string line;
    bool inSection = false;
    while (std::getline(file, line)) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == ';') continue;
        if (text.front() == '[') {
            const size_t close = text.find(']');
            inSection = close != std::string::npos && SameName(Trim(text.substr(1, close - 1)), section);
            continue;
        }
        const size_t equals = text.find('=');
        if (!inSection || equals == std::string::npos || !SameName(Trim(text.substr(0, equals)), key))
            continue;
        return Cut(Trim(text.substr(equals + 1)), capacity);
    }
    return otherwise;
}
