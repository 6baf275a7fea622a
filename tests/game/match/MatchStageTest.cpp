// The match clock a stage build computes from its setup, the team-size class, and the stage's
// surface materials read from a material file.

#include <gtest/gtest.h>

#include "match/MatchMaterials.h"
#include "match/MatchMode.h"
#include "support/TempFolder.h"

namespace {

// Checks the match's timing rules and its surface materials without building a stage. The clock
// and team-size tests feed tables of inputs to static functions and compare plain results. The
// material test writes a small XML file to a temporary folder, loads it and looks names up by
// path.
TEST(MatchClock, TheSetupsFlagsShapeTheHalvesTheBreakAndTheRedZone) {
    // fps 60, halfTime 20, fadeTime 3, redZoneRatio 0.1.
    struct Case {
        bool breakFlag, wholeLength, redZone, shortStart;
        int32_t length;
        CMatchClock::CLengths expected;
    };
    // Expected values run match, half, red zone, break, in frames. In the third row (6001 - 1740)
    // / 2 = 2130.5 drops to 2130, and the red zone is a tenth of that half, 213. With the whole
    // length the half is the full 6000, so the red zone is 600. A short start takes 6 x 60 = 360
    // frames off the match before it is halved.
    const Case cases[] = {
        {false, false, false, false, 6000, {6000, 3000, 0, 0}},
        {true, false, false, false, 6000, {6000, (6000 - 1740) / 2, 0, 1740}},
        {true, false, true, false, 6001, {6001, 2130, 213, 1740}},  // an odd frame is dropped
        {false, true, true, false, 6000, {6000, 6000, 600, 0}},
        {false, false, false, true, 6000, {5640, 2820, 0, 0}},    // six seconds fewer
        {false, false, true, false, 6010, {6010, 3005, 301, 0}},  // 300.5 rounds up
    };
    for (const Case& c : cases) {
        CMatchSetup setup;
        setup.m_MatchLength = c.length;
        setup.m_bHalfTimeBreak = c.breakFlag;
        setup.m_bWholeLength = c.wholeLength;
        setup.m_bRedZone = c.redZone;
        setup.m_bShortStart = c.shortStart;
        const CMatchClock::CLengths clock = CMatchClock::ComputeLengths(setup, 60, 20, 3, 0.1f);
        SCOPED_TRACE(c.length);
        EXPECT_EQ(clock.m_Match, c.expected.m_Match);
        EXPECT_EQ(clock.m_Half, c.expected.m_Half);
        EXPECT_EQ(clock.m_RedZone, c.expected.m_RedZone);
        EXPECT_EQ(clock.m_Break, c.expected.m_Break);
    }
}

TEST(MatchClock, TheTeamSizeClassIsTheSmallerTeamUpToThree) {
    // Just the smaller team has to fit: 2 against 5 gives 2, but 4 against 4 gives 0, not 3.
    const int32_t cases[][3] = {{3, 3, 3}, {3, 2, 2}, {1, 3, 1}, {4, 4, 0}, {0, 3, 0}, {2, 5, 2}};
    for (const auto& c : cases) EXPECT_EQ(CMatchMode::TeamSizeClass(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(MatchMaterials, NamesFindTheirLastComponentAndUnknownOnesTheDefault) {
    orvotest::TempFolder folder;
    const std::string path = folder.Write(
        "materials.xml",
        "<Materials>\n"
        "<Material Name=\"grass\" SpringCoeff=\"0.6\" FrictionCoeff=\"0.3\" Eff_Ball=\"eff_a|eff_b\" "
        "MapNPC=\"BigMama:run|Monk:x:wave|broken\"/>\n"
        "<Material Name=\"mud\" SpringCoeff=\"0.1\"/>\n"
        "<Material Name=\"grass\" SpringCoeff=\"0.7\" FrictionCoeff=\"0.3\" Eff_Ball=\"eff_a|eff_b\"/>\n"
        "</Materials>\n");
    CMatchMaterials materials;
    materials.Load(path.c_str());
    EXPECT_EQ(materials.Num(), 2);
    EXPECT_TRUE(materials.Has(OrvoString("Resource/map/pitch/grass")));
    // What follows the last slash is the name looked up; here it is empty and matches nothing.
    EXPECT_FALSE(materials.Has(OrvoString("grass/")));
    const MatchMaterial& grass = materials.Get(OrvoString("a/b/grass"));
    EXPECT_FLOAT_EQ(grass.m_fSpring, 0.7f);  // the later entry of a name wins
    ASSERT_EQ(grass.m_BallEffects.size(), 2u);
    EXPECT_STREQ(grass.m_BallEffects[1].c_str(), "eff_b");
    // The file gives grass no ball sound, and -1 stands for none.
    EXPECT_EQ(grass.m_BallSound, -1);
    const MatchMaterial& unknown = materials.Get(OrvoString("ice"));
    EXPECT_STREQ(unknown.m_strName.c_str(), "Default");
    EXPECT_FLOAT_EQ(unknown.m_fSpring, 0.0f);
    // The later grass entry has no MapNPC, yet the table from the first entry is still found.
    const CMaterialNpcTable* npcs = materials.FindNpcs(OrvoString("x/grass"));
    ASSERT_NE(npcs, nullptr);
    // "broken" has no colon and is skipped, which leaves BigMama and Monk.
    EXPECT_EQ(npcs->size(), 2u);
    EXPECT_STREQ(npcs->at(OrvoString("Monk")).c_str(), "wave");  // the part after the last colon
    EXPECT_EQ(materials.FindNpcs(OrvoString("mud")), nullptr);
    // A missing file leaves the table empty.
    materials.Clear();
    // The table is emptied beforehand, so a count of 0 shows that the failed load added nothing.
    materials.Load((folder / "none.xml").c_str());
    EXPECT_EQ(materials.Num(), 0);
    EXPECT_STREQ(materials.Get(OrvoString("grass")).m_strName.c_str(), "Default");
}

}  // namespace
