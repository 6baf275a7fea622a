/*
 * Keeps named numbers and texts in one file that is read anew for every call, so no values are
 * cached between calls. The getters load the whole map and look up one key. Setting and removing
 * both go through change, which makes the folders, takes a lock file, loads, alters one entry and
 * saves everything. m_mutex orders the threads sharing a store object, and the lock file orders
 * writers in different processes.
 */
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/File.h"
#include "platform/UserFolders.h"

namespace platform {

namespace {

// One value per line: "key=n:123" or "key=s:text", with '\\', '\n' and '=' in keys and texts
// escaped, so any key or text survives a round trip.
std::string Escape(std::string_view text) {
    // Escaping '=' as "\e" lets load take the first '=' in a line as the end of the key, and
    // escaping line ends keeps each value on one line. The key "a=b" with the text "x" becomes
    // "a\eb=s:x".
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '=') {
            out += "\\e";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        // An unknown escape yields the character itself, which also turns a doubled backslash back
        // into one.
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 'e' ? '=' : c;
    }
    return out;
}

bool MakeFolders(const std::string& file) {
    // Starts at 1 to pass over the root slash. For "/a/b/c.conf" it makes "/a" and then "/a/b";
    // the file name has no slash after it and is left alone. Folders that exist already are fine.
    for (size_t i = 1; i < file.size(); ++i) {
        if (file[i] != '/') continue;
        const std::string folder = file.substr(0, i);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Serialises writers of one store across processes for the read-change-write of a value.
class FileLock {
public:
    explicit FileLock(const std::string& path)
        : m_nFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        // Waits until any other holder has let go.
        if (m_nFd >= 0) ::flock(m_nFd, LOCK_EX);
    }
    ~FileLock() {
        // Closing the descriptor also releases the lock.
        if (m_nFd >= 0) ::close(m_nFd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_nFd;
};

}  // namespace

SettingsStore::SettingsStore(std::string file) : m_strPath(std::move(file)) {}

std::string SettingsStore::DefaultPath(std::string_view name) {
    std::string folder = UserConfigFolder();
    if (folder.empty()) folder = std::string("/tmp/") + kUserFolderName;
    return folder + "/" + std::string(name) + ".conf";
}

SettingsStore::ValueMap SettingsStore::load() const {
    ValueMap values;
    std::ifstream in(m_strPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        // A line needs '=', a type letter and ':'. "k=s:" just passes and holds an empty text;
        // "k=s" is skipped.
        if (eq == std::string::npos || eq + 2 >= line.size() || line[eq + 2] != ':') continue;
        Value value;
        const std::string payload = line.substr(eq + 3);
        if (line[eq + 1] == 'n') {
            char* end = nullptr;
            const unsigned long long n = std::strtoull(payload.c_str(), &end, 10);
            // Digits must fill the whole payload and fit 32 bits: 4294967295 is kept, while
            // 4294967296 and "12x" are skipped.
            if (payload.empty() || *end != 0 || n > 0xFFFFFFFFull) continue;
            value.m_bNumber = true;
            value.m_nNumber = uint32_t(n);
        } else if (line[eq + 1] == 's') {
            value.m_strText = Unescape(payload);
        } else {
            continue;
        }
        // When a key appears twice, the later line wins.
        values[Unescape(line.substr(0, eq))] = value;
    }
    return values;
}

bool SettingsStore::save(const ValueMap& values) const {
    std::ostringstream out;
    for (const auto& [key, value] : values) {
        out << Escape(key) << '=' << (value.m_bNumber ? "n:" : "s:");
        if (value.m_bNumber) {
            out << value.m_nNumber;
        } else {
            out << Escape(value.m_strText);
        }
        out << '\n';
    }
    const std::string text = out.str();
    return ReplaceFile(m_strPath, text.data(), text.size());
}

// `value` is written only when the result is Ok, so a caller can fill in its default beforehand.
SettingStatus SettingsStore::GetNumber(std::string_view key, uint32_t& value) const {
    std::lock_guard<std::mutex> guard(m_mutex);
    const ValueMap values = load();
    const auto it = values.find(key);
    if (it == values.end()) return SettingStatus::Missing;
    if (!it->second.m_bNumber) return SettingStatus::WrongType;
    value = it->second.m_nNumber;
    return SettingStatus::Ok;
}

SettingStatus SettingsStore::GetText(std::string_view key, std::string& value) const {
    std::lock_guard<std::mutex> guard(m_mutex);
    const ValueMap values = load();
    const auto it = values.find(key);
    if (it == values.end()) return SettingStatus::Missing;
    if (it->second.m_bNumber) return SettingStatus::WrongType;
    value = it->second.m_strText;
    return SettingStatus::Ok;
}

bool SettingsStore::change(std::string_view key, const Value* value) {
    std::lock_guard<std::mutex> guard(m_mutex);
    // The folders come first because the lock file sits beside the settings file and could not be
    // created without them.
    if (!MakeFolders(m_strPath)) return false;
    FileLock lock(m_strPath + ".lock");
    // Loading happens under the lock, which is held until after save; otherwise a value another
    // process wrote in between would be lost.
    ValueMap values = load();
    if (value != nullptr) {
        values[std::string(key)] = *value;
    } else {
        const auto it = values.find(key);
        // Removing a key that is not there counts as success and leaves the file unwritten.
        if (it == values.end()) return true;
        values.erase(it);
    }
    return save(values);
}

bool SettingsStore::SetNumber(std::string_view key, uint32_t value) {
    Value v;
    v.m_bNumber = true;
    v.m_nNumber = value;
    return change(key, &v);
}

bool SettingsStore::SetText(std::string_view key, std::string_view value) {
    Value v;
    v.m_strText = std::string(value);
    return change(key, &v);
}

bool SettingsStore::Remove(std::string_view key) {
    // A null value tells change to erase the key.
    return change(key, nullptr);
}

}  // namespace platform
