#pragma once

// Reports of the game's data objects: one line each, "GameData: " and then the text, to the
// platform's debug output. Bad entries of data files are reported with the file they came from.

void GameData_Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
