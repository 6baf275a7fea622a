#pragma once

// The game's data objects (SETTINGS and SYSTEMINFO) for one test, made in a working folder of
// their own (they read and write files relative to it) and deleted with it.

#include <gtest/gtest.h>

#include <string>

#include "data/GameObjects.h"
#include "data/SystemInfo.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace systemtest {

class DataObjects {
public:
    explicit DataObjects(int32_t modeType) : m_Previous(platform::CurrentFolder()) {
        EXPECT_TRUE(platform::ChangeCurrentFolder(m_Folder.Path()));
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
        if (SYSTEMINFO) SYSTEMINFO->m_ModeType = modeType;
    }
    ~DataObjects() {
        GameData_DestroyGameObjects();
        platform::ChangeCurrentFolder(m_Previous);
    }
    DataObjects(const DataObjects&) = delete;
    DataObjects& operator=(const DataObjects&) = delete;

private:
    // The data files are missing here: their reports are expected and kept out of the output.
    platform::ReportCapture m_Reports;
    orvotest::TempFolder m_Folder;
    std::string m_Previous;
};

}  // namespace systemtest
