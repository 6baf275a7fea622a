#pragma once

// Reports of the game's data objects: one line each, "GameData: " and then the text, to the
// platform's debug output. Bad entries of data files are reported with the file they came from.

void GameData_Report(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While one of these lives, a report line given already under it is not given again: a damaged
// file that many actors read in turn (the AI's tuning for each computer player) is reported once.
// Main thread only; they nest.
class CGameDataReportOnce {
public:
    CGameDataReportOnce();
    ~CGameDataReportOnce();
    CGameDataReportOnce(const CGameDataReportOnce&) = delete;
    CGameDataReportOnce& operator=(const CGameDataReportOnce&) = delete;
};
