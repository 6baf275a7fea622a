#pragma once

// The player's folders, each named kUserFolderName below its XDG base; the installed game's
// folder is only read:
// - configuration (settings stores, the options): $XDG_CONFIG_HOME/orvo, else ~/.config/orvo;
// - data (replays, the screens' key files, short messages): $XDG_DATA_HOME/orvo, else
//   ~/.local/share/orvo;
// - state (logs: the console's log): $XDG_STATE_HOME/orvo, else ~/.local/state/orvo;
// - pictures (screenshots): $XDG_PICTURES_DIR/orvo, the pictures folder named in the user-dirs
//   file of the configuration base ("user-dirs.dirs"), else the data folder's "pictures".
// An XDG variable counts only when it holds an absolute path. Each is empty when neither it nor
// HOME is known: nothing is written then. The folders are made (mode 700) by MakeUserFolder,
// never by asking for their names.

#include <string>

namespace platform {

inline constexpr char kUserFolderName[] = "orvo";

std::string UserConfigFolder();
std::string UserDataFolder();
std::string UserStateFolder();
std::string UserPicturesFolder();

// Makes the folder with the folders above it that are missing; true when it is there.
bool MakeUserFolder(const std::string& folder);

}  // namespace platform
