#pragma once

// The user data folder of the game (the screens' key files, the short messages):
// $XDG_DATA_HOME/<name> when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/<name>;
// made when it is missing. Empty without either variable. `name` is text 107 of the game's texts.

#include <string>
#include <string_view>

std::string UserDataFolder(std::string_view name);
