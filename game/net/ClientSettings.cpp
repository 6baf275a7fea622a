#include "net/ClientSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace ONC {

namespace {

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == 0;
}

}  // namespace

bool IniClientSettings::Load(const std::string& path) {
    std::ifstream file(path);
    if (!file) return false;
    std::string line;
    bool inSection = false;
    while (std::getline(file, line)) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == ';') continue;
        if (text.front() == '[') {
            const size_t close = text.find(']');
            inSection = close != std::string::npos && SameName(Trim(text.substr(1, close - 1)), kSection);
            continue;
        }
        if (!inSection) continue;
        const size_t equals = text.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = Trim(text.substr(0, equals));
        const std::string value = Trim(text.substr(equals + 1));
        if (SameName(key, "Packframe"))
            m_packFrame = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (SameName(key, "Quicklevel"))
            m_quickLevel = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (SameName(key, "Delayrate"))
            m_delayRate = std::strtof(value.c_str(), nullptr);
    }
    return true;
}

}  // namespace ONC
