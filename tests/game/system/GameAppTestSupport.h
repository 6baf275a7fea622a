#pragma once

// The application object on data modules written by the test into a folder of its own.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/Report.h"
#include "platform/StringTable.h"
#include "support/TempFolder.h"
#include "system/GameApp.h"

namespace systemtest {

typedef std::map<uint32_t, std::string> Texts;

// Writes one string-table module of that base name.
inline void WriteModule(const orvotest::TempFolder& folder, const std::string& baseName, const Texts& texts) {
    platform::StringTableWriter writer;
    for (const auto& [id, text] : texts) ASSERT_TRUE(writer.Set(id, text)) << id;
    ASSERT_TRUE(writer.Save(folder / (baseName + platform::kStringTableSuffix)));
}

// Every configuration id with the value id / 10, so the table loads without warnings.
inline Texts AllConfigValues() {
    Texts texts;
    const int ranges[][2] = {{101, 105},   {111, 116},  {121, 122}, {131, 133}, {201, 207}, {211, 216},
                             {221, 222},   {231, 233},  {301, 305}, {311, 316}, {321, 322}, {331, 333},
                             {401, 402},   {501, 503},  {511, 516}, {521, 522}, {601, 603}, {611, 616},
                             {621, 622},   {631, 635},  {701, 701}, {801, 805}, {807, 812}, {900, 902},
                             {1000, 1005}, {1101, 1104}};
    for (const auto& range : ranges) {
        for (int id = range[0]; id <= range[1]; ++id) texts[uint32_t(id)] = std::to_string(id / 10.0);
    }
    return texts;
}

// The application object in a fresh folder; the modules are written before it is made.
class AppFolder {
public:
    std::unique_ptr<CGameApp> Make() { return std::make_unique<CGameApp>(m_Folder.Path()); }
    const orvotest::TempFolder& Folder() const { return m_Folder; }
    void Write(const std::string& baseName, const Texts& texts) { WriteModule(m_Folder, baseName, texts); }
    void WriteStandardModules() {
        Write("Settings", AllConfigValues());
        Write("language", {{109, "1041"}, {150, "3"}, {43, "SHOT"}});
        Write("RegFilter", {{101, "1"},
                            {102, "0"},
                            {10001, "1"},
                            {10002, "0"},
                            {20001, "1"},
                            {20002, "0"},
                            {30001, "1"},
                            {30002, "0"}});
    }

private:
    orvotest::TempFolder m_Folder;
};

}  // namespace systemtest
