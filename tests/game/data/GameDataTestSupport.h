#pragma once

// Shared by the data objects' tests: each test runs in a fresh working folder (the data objects
// read and write paths relative to it, as the game does in its program folder), with its data
// given either as files there or as a data pack "data00.dll" written by the Xdb writer and
// loaded into the kernel, with recorded reports and with shell services the test controls.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data/GameObjects.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "kernel/parsexml.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "support/TempFolder.h"
#include "xdbwriter/XdbWriter.h"

namespace gamedatatest {

typedef std::map<std::string, std::string> Documents;  // path below the working folder -> XML

class TestShell : public CGameShellServices {
public:
    std::string GetTextA(uint32_t id) const override {
        const auto found = m_Texts.find(id);
        return found != m_Texts.end() ? found->second : CGameShellServices::GetTextA(id);
    }
    int GetEdition() const override { return m_nEdition; }
    void SetBgmVolume(int level) override { m_vecBgm.push_back(level); }
    void SetSeVolume(int level) override { m_vecSe.push_back(level); }
    void UpdateDisplayArea() override { ++m_nDisplayUpdates; }
    uint32_t GetClubEmblem(int32_t clubId) const override { return clubId == 77 ? 0x00120034u : 0; }

    std::map<uint32_t, std::string> m_Texts;
    int m_nEdition = 0;
    std::vector<int> m_vecBgm, m_vecSe;
    int m_nDisplayUpdates = 0;
};

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_strPreviousFolder = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(m_dir.Path()));
        m_pPreviousShell = SetGameShell(&m_shell);
    }
    void TearDown() override {
        GameData_DestroyGameObjects();
        ORVO_UnloadAllXdbPack();
        ORVO_SetLoadXmlFromPack(false);
        SetGameShell(m_pPreviousShell);
        platform::ChangeCurrentFolder(m_strPreviousFolder);
    }

    // The documents as files of the working folder, or packed into "data00.dll" and loaded.
    void ProvideData(const Documents& documents, bool pack) {
        if (pack) {
            WritePack("data00.dll", documents);
            ASSERT_TRUE(ORVO_LoadXdbPack("data00.dll", true));
            ORVO_SetLoadXmlFromPack(true);
        } else {
            for (const auto& [path, xml] : documents) m_dir.Write(path, xml);
        }
    }
    void WritePack(const std::string& name, const Documents& documents) {
        xdbwriter::XdbWriter writer;
        std::string error;
        for (const auto& [path, xml] : documents) ASSERT_TRUE(writer.AddDocument(path, xml, &error)) << error;
        const std::vector<uint8_t> bytes = writer.Build(xdbwriter::Payload::Deflated);
        m_dir.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    bool Reported(const std::string& part) const {
        return m_reports.DebugOutputText().find(part) != std::string::npos;
    }
    std::string ReadFile(const std::string& relative) const {
        std::string bytes;
        if (std::FILE* file = std::fopen((m_dir / relative).c_str(), "rb")) {
            char buffer[256];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, n);
            std::fclose(file);
        }
        return bytes;
    }

    orvotest::TempFolder m_dir;
    platform::ReportCapture m_reports;
    TestShell m_shell;

private:
    std::string m_strPreviousFolder;
    CGameShellServices* m_pPreviousShell = nullptr;
};

// Six options as the 24 bytes of the option file.
inline std::string OptionBytes(const std::vector<int32_t>& values) {
    std::string bytes;
    for (int32_t value : values)
        for (int i = 0; i < 4; ++i) bytes.push_back(char(uint32_t(value) >> (8 * i)));
    return bytes;
}

// "Setting" documents from name/value pairs.
inline std::string SettingsXml(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string xml = "<Setting>\n";
    for (const auto& [name, value] : items)
        xml += "  <Item name=\"" + name + "\" value=\"" + value + "\"/>\n";
    return xml + "</Setting>\n";
}

inline const char* kSettingsPath = "Resource/xml/setting.xml";
inline const char* kItemInfoPath = "Resource/1033/Export/ItemInfo.xml";
inline const char* kItemPricePath = "Resource/1033/Export/ItemPriceInfo.xml";

}  // namespace gamedatatest
