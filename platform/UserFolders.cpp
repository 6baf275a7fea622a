/*
 * Works out the user's folders from the XDG variables, with defaults below HOME, and creates them
 * on request. An empty string means "no such folder" at every stage and is passed on up to the
 * caller. The environment is read afresh on each call, and finding a folder does not create it;
 * that is left to MakeUserFolder.
 */
#include "platform/UserFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

// A relative path counts as unset.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string Home() {
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] != '\0' ? std::string(home) : std::string();
}

// The base of an XDG variable, or HOME with its default below it.
std::string Base(const char* variable, const char* belowHome) {
    std::string base = AbsoluteVariable(variable);
    if (base.empty() && !Home().empty()) base = Home() + "/" + belowHome;
    return base;
}

std::string Below(const std::string& base) {
    // An empty base stays empty; joining it would name a folder in the root directory.
    return base.empty() ? std::string() : base + "/" + kUserFolderName;
}

// XDG_PICTURES_DIR="$HOME/Pictures" in the user-dirs file: its value with $HOME put in.
std::string PicturesOfUserDirs() {
    const std::string config = Base("XDG_CONFIG_HOME", ".config");
    if (config.empty()) return std::string();
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        // The key is compared first, so back() is never called on an empty line.
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) {
            if (Home().empty()) return std::string();
            // With HOME=/home/u, "$HOME/Pictures" becomes "/home/u/Pictures".
            value = Home() + value.substr(5);
        }
        // The first matching line decides, even when its value is unusable.
        return !value.empty() && value[0] == '/' ? value : std::string();
    }
    return std::string();
}

}  // namespace

std::string UserConfigFolder() {
    return Below(Base("XDG_CONFIG_HOME", ".config"));
}

std::string UserDataFolder() {
    return Below(Base("XDG_DATA_HOME", ".local/share"));
}

std::string UserStateFolder() {
    return Below(Base("XDG_STATE_HOME", ".local/state"));
}

std::string UserPicturesFolder() {
    std::string pictures = AbsoluteVariable("XDG_PICTURES_DIR");
    if (pictures.empty()) pictures = PicturesOfUserDirs();
    if (!pictures.empty()) return Below(pictures);
    const std::string data = UserDataFolder();
    // The data folder already ends in the program's own folder name, so Below is not applied
    // again.
    return data.empty() ? std::string() : data + "/pictures";
}

bool MakeUserFolder(const std::string& folder) {
    if (folder.empty() || folder[0] != '/') return false;
    // For /a/b/c this makes /a, then /a/b, then the whole path, when find gives npos.
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        // Folders that exist keep their permissions; new ones are open to the owner alone.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    struct stat st {};
    // EEXIST is also what a plain file of that name gives, so the end result is checked. A link to
    // a directory passes, as stat follows it.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
