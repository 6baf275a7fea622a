#include "system/UserDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Path.h"

std::string UserDataFolder(std::string_view name) {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        base = std::string(home) + "/.local/share";
    else
        return std::string();
    const std::string folder = base + "/" + std::string(name);
    std::error_code error;
    if (!platform::IsFolder(folder)) std::filesystem::create_directories(folder, error);
    return folder;
}
