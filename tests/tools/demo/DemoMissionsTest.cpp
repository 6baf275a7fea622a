// The demo's missions as the game's table reads them and as the local server keeps them: every
// mission has an id of its own, and the server knows each one by the same id and name, with the
// same medal thresholds and the same sense of "better", so a result the game sends is judged as
// the game showed it.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "demo/DemoData.h"
#include "match/MissionTable.h"
#include "server/ServerData.h"
#include "support/TempFolder.h"

namespace {

TEST(DemoMissions, EachMissionHasItsOwnIdAndTheServerKnowsItAsTheGameDoes) {
    orvotest::TempFolder dir;
    std::string infoXml;
    for (const auto& [path, xml] : demo::MissionDocuments()) {
        dir.Write(path, xml);
        if (path.find("MissionInfo.xml") != std::string::npos) infoXml = xml;
    }
    ASSERT_FALSE(infoXml.empty());
    // The table keeps one record an id, so a repeated id would lose a record.
    size_t records = 0;
    for (size_t at = infoXml.find("<MissionInfo MISSIONID="); at != std::string::npos;
         at = infoXml.find("<MissionInfo MISSIONID=", at + 1))
        ++records;
    MissionTable table;
    ASSERT_TRUE(
        table.LoadMissionInfoFile((dir.Path() + "/Resource/1033/map/mission/MissionInfo.xml").c_str()));
    ASSERT_TRUE(
        table.LoadMissionLinkFile((dir.Path() + "/Resource/1033/map/mission/MissionLink.xml").c_str()));
    EXPECT_EQ(table.m_Missions.size(), records);
    std::set<std::string> names;
    for (const auto& [id, mission] : table.m_Missions) names.insert(mission.Name.c_str());
    EXPECT_EQ(names.size(), records);  // each mission its own data folder

    orvoserver::ServerData data;
    std::string error;
    ASSERT_TRUE(orvoserver::LoadServerData(ORVO_SERVER_DATA_DIR, data, &error)) << error;
    EXPECT_EQ(data.missions.size(), table.m_Missions.size());
    for (const auto& [id, mission] : table.m_Missions) {
        SCOPED_TRACE(id);
        ASSERT_EQ(data.missions.count(uint32_t(id)), 1u);
        const orvoserver::MissionInfo& kept = data.missions.at(uint32_t(id));
        EXPECT_EQ(kept.name, mission.Name.c_str());
        EXPECT_TRUE(kept.realValues);
        EXPECT_EQ(kept.lowerIsBetter, mission.TYPE == 1);
        const float thresholds[3] = {mission.GOLD, mission.SILVER, mission.BRONZE};
        for (int grade = 0; grade < 3; ++grade) {
            EXPECT_TRUE(kept.hasGrade[grade]) << grade;
            EXPECT_FLOAT_EQ(kept.realGrades[grade], thresholds[grade]) << grade;
        }
    }
}

}  // namespace
