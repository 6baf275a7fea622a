#pragma once

// A start-up that cannot go on because a file the game starts from (the data pack, a string
// table) is unreadable or damaged. The message names the file and the reason; it goes to the
// console and, where there is a display and the program has not said that nobody is there to
// answer (a scripted run), into a box on the screen that the player closes; then the process ends with
// kStartDamagedFileStatus through platform::EndProcess (whose handler a test may replace, in which case this
// returns).

#include <string>

constexpr int kStartDamagedFileStatus = 11;

void EndWithDamagedFile(const std::string& file, const std::string& reason);
// Whether the box is shown where there is a display (it is until told otherwise).
void SetStartFailureBoxShown(bool shown);

// Why a file that should be there cannot be read: "it is missing", the system's reason it cannot
// be opened, or empty when it opens (then its contents are what is wrong).
std::string WhyUnreadable(const std::string& path);
