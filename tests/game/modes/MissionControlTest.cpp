// The mission control settings file: exact values only, other keys and sections kept, written
// whole; and the collide masks of the one mission with extra layers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "match/MissionControl.h"
#include "support/TempFolder.h"

namespace {

// Binary mode keeps each \r\n as it is on disk, so the comparison sees the file's exact bytes; a
// file that can't be opened gives an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MissionControl, OnlyAnExactValueReadsAsAControlType) {
    orvotest::TempFolder dir;
    const std::string path =
        dir.Write("missioncontrol.ini",
                  "[Control Type]\r\n7=TwoHandControl\r\n8=twohandcontrol\r\n9=OneHandControl "
                  "\r\n10=JoyStickControl\r\n[Other]\r\n11=OneHandControl\r\n");
    // Key 8 fails on letter case, 9 on the space before its line end, 11 because it stands under
    // another section, and 1 has no line at all.
    const struct {
        int32_t character, type;
    } cases[] = {{7, 1}, {8, -1}, {9, -1}, {10, 2}, {11, -1}, {1, -1}};
    for (const auto& c : cases) EXPECT_EQ(MissionControl_ReadType(path, c.character), c.type) << c.character;
    EXPECT_EQ(MissionControl_ReadType(dir.Path() + "/missing.ini", 7), -1);
}

TEST(MissionControl, WritesKeepTheRestOfTheFileAndLeaveNoPieces) {
    orvotest::TempFolder dir;
    const std::string path = dir.Path() + "/missioncontrol.ini";
    EXPECT_TRUE(MissionControl_Write(path, "Control Type", 7, "OneHandControl"));
    EXPECT_TRUE(MissionControl_Write(path, "Skip Control", 7, "true"));
    // Key 8 arrives when [Skip Control] already follows, so it must go in at the end of the first
    // section, not of the file.
    EXPECT_TRUE(MissionControl_Write(path, "Control Type", 8, "JoyStickControl"));
    // A second write of key 7 replaces its value in place: one line for it, still ahead of key 8.
    EXPECT_TRUE(MissionControl_Write(path, "Control Type", 7, "TwoHandControl"));
    EXPECT_EQ(MissionControl_ReadType(path, 7), 1);
    EXPECT_EQ(MissionControl_ReadType(path, 8), 2);
    EXPECT_EQ(MissionControl_Read(path, "Skip Control", 7), "true");
    EXPECT_EQ(Contents(path),
              "[Control Type]\r\n7=TwoHandControl\r\n8=JoyStickControl\r\n[Skip Control]\r\n7=true\r\n");
    // A temporary file left beside the settings would raise this count to 2.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(MissionControl_Write(dir.Path() + "/no/such/folder/x.ini", "Control Type", 1, "x"));
}

TEST(MissionControl, MissionEighteenCollidesWithMoreLayers) {
    // 31 is bits 0 to 4, the usual 3 only bits 0 and 1; the player's 16 is bit 4 alone.
    EXPECT_EQ(MissionControl_BallCollideMask(18), 31u);
    EXPECT_EQ(MissionControl_PlayerCollideMask(18), 16u);
    for (int32_t id : {0, 17, 19, 69}) {
        EXPECT_EQ(MissionControl_BallCollideMask(id), 3u);
        EXPECT_EQ(MissionControl_PlayerCollideMask(id), 0u);
    }
}

}  // namespace
