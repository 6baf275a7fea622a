// The NPC and spectator configuration readers on real files: well-formed files of every kind,
// and damaged ones refused as a whole with a reason.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "npc/NpcConfig.h"
#include "npc/NpcHashTable.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace {

// Writes small XML texts to a temporary folder and reads them back through the character and
// spectator readers, then checks the string table on its own. Good files are read one after
// another into the same objects, so the checks also show that a read replaces what the last one
// left. Refused files must return false, name a reason and leave the result empty. The captured
// reports show what is said about a file that cannot be used.
class NpcConfigTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = m_Dir.Path() + "/" + name;
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // reader opens the path. Writing the same name again replaces the old text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    orvotest::TempFolder m_Dir;
    orvotest::ReportCapture m_Reports;
};

TEST_F(NpcConfigTest, ReadsEveryKindsFile) {
    CNpcConfig config;
    std::string error;
    // The two positions use different separators, spaces in one and commas in the other, and both
    // must read as three numbers.
    ASSERT_TRUE(NpcConfig_Read(Write("ship.xml",
                                     "<Ship Start=\"2\" Step=\"1\"><Drop><Item Ratio=\"3\" ID=\"7\"/></Drop>"
                                     "<Move><Location Index=\"0\" Position=\"1 0 2\" Drop=\"1\"/>"
                                     "<Location Index=\"2\" Position=\"3,0,4\" Drop=\"0\"/></Move></Ship>")
                                   .c_str(),
                               "Ship", config, error))
        << error;
    EXPECT_EQ(config.m_Start, 2);
    EXPECT_EQ(config.m_Step, 1);
    ASSERT_EQ(config.m_Drops.size(), 1u);
    EXPECT_EQ(config.m_Drops[0].m_Ratio, 3);
    EXPECT_EQ(config.m_Drops[0].m_Id, 7);
    ASSERT_EQ(config.m_Points.size(), 2u);
    EXPECT_TRUE(config.m_Points[0].m_bDrop);
    // The index is the one written in the file, not the place in the list: the second point
    // carries 2.
    EXPECT_EQ(config.m_Points[1].m_Index, 2);
    EXPECT_FLOAT_EQ(config.m_Points[1].m_Position.z, 4.0f);

    ASSERT_TRUE(NpcConfig_Read(
        Write("couple.xml",
              "<Couple Kiss=\"k\" Cry=\"c\" Position=\"1 2 3\" Rotate=\"0.5\"><Item Ratio=\"1\" "
              "ID=\"9\"/></Couple>")
            .c_str(),
        "Couple", config, error));
    EXPECT_EQ(config.m_Clips.count(OrvoString("Kiss")), 1u);
    // An attribute the file leaves out makes no entry, so a missing clip can be told from one that
    // is named.
    EXPECT_EQ(config.m_Clips.count(OrvoString("Sitdown")), 0u);
    // A single number in Rotate is the turn about y.
    EXPECT_FLOAT_EQ(config.m_Rotate.y, 0.5f);
    EXPECT_FLOAT_EQ(config.m_Position.y, 2.0f);

    ASSERT_TRUE(NpcConfig_Read(Write("passers.xml",
                                     "<Passers><Location><Location Position=\"0,0,0\"/><Location "
                                     "Position=\"5,0,0\"/></Location><Set Dropdelay=\"1.5\" Ratio=\"25\" "
                                     "ID=\"3\"/></Passers>")
                                   .c_str(),
                               "Passers", config, error));
    // The outer Location only holds the others and is not a point itself. The ship's two points
    // are gone as well, or the count would be 4.
    EXPECT_EQ(config.m_Points.size(), 2u);
    EXPECT_FLOAT_EQ(config.m_fDropDelay, 1.5f);
    EXPECT_EQ(config.m_SetRatio, 25);
    EXPECT_EQ(config.m_SetId, 3);
}

TEST_F(NpcConfigTest, RefusesDamagedFiles) {
    // Each reason is a piece of text the error must contain, so the wording around it may change.
    // A weight is refused both below zero and when far too large, and "nan" does not pass as a
    // number.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"<Ship Start=\"2\"><Move><Location", "XML"},
        {"<Boat Start=\"2\"/>", "root"},
        {"<Ship Start=\"two\"/>", "whole number"},
        {"<Ship><Move><Location Index=\"0\" Position=\"1 2\"/></Move></Ship>", "three numbers"},
        {"<Ship><Drop><Item Ratio=\"-1\" ID=\"1\"/></Drop></Ship>", "weight"},
        {"<Ship><Drop><Item Ratio=\"99999999\" ID=\"1\"/></Drop></Ship>", "weight"},
        {"<Ship><Move><Location Index=\"0\" Position=\"nan 0 0\"/></Move></Ship>", "three numbers"},
    };
    for (const auto& c : cases) {
        CNpcConfig config;
        // Set to a value the file never gives, so the zero checked below proves that a failed read
        // resets the config instead of leaving it as it was.
        config.m_Step = 5;
        std::string error;
        EXPECT_FALSE(NpcConfig_Read(Write("bad.xml", c.text).c_str(), "Ship", config, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(config.m_Step, 0);
        EXPECT_TRUE(config.m_Points.empty());
    }
    std::string error;
    CNpcConfig config;
    // A file that is not there fails like one that is not XML, and the report names it.
    EXPECT_FALSE(NpcConfig_Read((m_Dir.Path() + "/missing.xml").c_str(), "Ship", config, error));
    EXPECT_TRUE(
        m_Reports.Contains("missing.xml\" cannot be used (the file cannot be read as XML) and is left out"));
}

TEST_F(NpcConfigTest, ReadsBothSpectatorFiles) {
    std::vector<CSpectatorSpec> specs;
    std::string error;
    // The flag picks the layout: true reads CommonSpectators, where actions sit in numbered
    // groups, and false reads Spectators, where they hang directly on the NPC with a ratio.
    ASSERT_TRUE(SpectatorConfig_Read(
        Write("common.xml",
              "<NPCs><CommonSpectators><NPC Name=\"a\" Group=\"Boy\" Resource=\"m\" DefaultAngle=\"90\">"
              "<MOVEAREA Min=\"0 0 0\" Max=\"4 0 2\" Type=\"3\"/><ACTIONLIST>"
              "<ACTIONGROUP Group=\"1\"><ACTION Name=\"CHEERING\" Animations=\"c1 c2\"/></ACTIONGROUP>"
              "<ACTIONGROUP Group=\"2\"/><ACTIONGROUP Group=\"3\"/>"
              "<ACTIONGROUP Group=\"4\"><ACTION Name=\"BOO\"/></ACTIONGROUP>"
              "</ACTIONLIST></NPC></CommonSpectators></NPCs>")
            .c_str(),
        true, specs, error))
        << error;
    ASSERT_EQ(specs.size(), 1u);
    // The area type is not stored as written: the file's 3 comes out as 1.
    EXPECT_EQ(specs[0].m_AreaType, 1);
    // The file gives no default action time, and -1 marks that.
    EXPECT_FLOAT_EQ(specs[0].m_fDefaultActionTime, -1.0f);
    // The fourth group is not read.
    ASSERT_EQ(specs[0].m_Actions.size(), 1u);
    // One attribute holds several clip names, split at the space.
    EXPECT_EQ(specs[0].m_Actions[0].m_Animations.size(), 2u);

    ASSERT_TRUE(SpectatorConfig_Read(
        Write(
            "map.xml",
            "<NPCs><Spectators><NPC Name=\"WangWang\" Group=\"Dog\" Resource=\"d\">"
            "<Action Ratio=\"3\" Name=\"MOVING\" Animations=\"run\"/><ItemDrop GameModeID=\"2\">"
            "<VS ID=\"2\" DropRatioTypeID=\"5\" AutoDropTypeID=\"6\"/></ItemDrop></NPC></Spectators></NPCs>")
            .c_str(),
        false, specs, error))
        << error;
    // The same list is used again, so a size of 1 shows that the common spectator was replaced and
    // not added to.
    ASSERT_EQ(specs.size(), 1u);
    EXPECT_EQ(specs[0].m_Actions[0].m_Ratio, 3);
    ASSERT_EQ(specs[0].m_Drops.size(), 1u);
    EXPECT_EQ(specs[0].m_Drops[0].m_Vs[0].m_AutoDropType, 6);

    EXPECT_FALSE(SpectatorConfig_Read(Write("bad.xml",
                                            "<NPCs><Spectators><NPC><Action Ratio=\"x\"/></NPC>"
                                            "</Spectators></NPCs>")
                                          .c_str(),
                                      false, specs, error));
    // One bad ratio refuses the whole file, and the entry left from the read before is cleared
    // too.
    EXPECT_TRUE(specs.empty());
    EXPECT_FALSE(SpectatorConfig_Read(Write("wrong.xml", "<Other/>").c_str(), true, specs, error));
}

TEST(NpcHashTableTest, FindsByExactKey) {
    CNpcHashTable table;
    EXPECT_EQ(table.Find(OrvoString("sand")), -1);
    table[OrvoString("sand")] = OrvoString("SleepMonkKongfu");
    table[OrvoString("mud")] = OrvoString("GangDropItem");
    // Find gives the place in order of adding, with -1 for a key that is absent. A lookup that
    // fails adds nothing, unlike the brackets.
    EXPECT_EQ(table.Find(OrvoString("sand")), 0);
    EXPECT_EQ(table.Find(OrvoString("mud")), 1);
    EXPECT_EQ(table.Find(OrvoString("Sand")), -1);
    // Reading an absent key adds it empty.
    EXPECT_TRUE(table[OrvoString("grass")].IsEmpty());
    // The three are sand, mud and grass; the failed search for "Sand" left no entry.
    EXPECT_EQ(table.GetCount(), 3);
    // The weight grows by one with each character: 119 * 97 + 120 * 98 = 23303. With the weights
    // swapped it would be 23302, so the check also fixes the direction of the walk.
    EXPECT_EQ(CNpcHashTable::Hash(OrvoString("ab")), 119 * 'a' + 120 * 'b');
    EXPECT_EQ(CNpcHashTable::Hash(OrvoString("")), 0);
}

}  // namespace
