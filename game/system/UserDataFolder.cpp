/*
 * Finds the player's data folder, renames an older one into its place when needed, and has it
 * made.
 */
#include "system/UserDataFolder.h"

#include <cstdio>

#include "platform/Path.h"
#include "platform/UserFolders.h"

std::string UserDataFolder(std::string_view oldName) {
    const std::string folder = platform::UserDataFolder();
    if (folder.empty()) return folder;
    if (!platform::IsFolder(folder) && !oldName.empty() && oldName != platform::kUserFolderName) {
        // The old folder is a sibling: "/a/new" with oldName "Vant" gives "/a/Vant".
        const std::string old = folder.substr(0, folder.find_last_of('/') + 1) + std::string(oldName);
        if (platform::IsFolder(old)) std::rename(old.c_str(), folder.c_str());
    }
    platform::MakeUserFolder(folder);
    return folder;
}
