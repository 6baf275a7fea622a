#pragma once

// The game's user data folder (the screens' key files, the short messages): the player's data
// folder (platform/UserFolders.h), made when it is missing. Earlier versions named it after
// text 107 of the game's texts (`oldName`, "Vant"): a folder of that name beside it, with the
// files the player kept there, becomes the data folder once, when the data folder is not there
// yet. Empty when the player's folders are unknown (no XDG_DATA_HOME or HOME).

#include <string>
#include <string_view>

std::string UserDataFolder(std::string_view oldName);
