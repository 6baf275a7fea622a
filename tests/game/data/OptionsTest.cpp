/*
 * Follows six option values from the SETTINGS defaults or a 24-byte option file into SYSTEMINFO
 * and back to disk. The player's own file comes first, then the installation's, then the defaults.
 * SetOption writes a change at once, and a process killed in the middle must leave the last
 * complete file intact. The closing tests cover level icons and player emblems.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/GameDataTestSupport.h"
#include "game/net/KOGTestClient.h"

namespace {

using gamedatatest::DataTest;
using gamedatatest::kSettingsPath;
using gamedatatest::OptionBytes;
using gamedatatest::SettingsXml;

std::vector<int32_t> Options() {
    return std::vector<int32_t>(SYSTEMINFO->m_Options, SYSTEMINFO->m_Options + kOptionCount);
}
std::string Fsaa() {
    return SYSTEMINFO->m_OptionStrings["FSAA"].c_str();
}

class OptionsTest : public DataTest {
protected:
    std::string m_strPreviousConfig;
    // SETTINGS with the given option defaults, then SYSTEMINFO, which reads the option file.
    void Start(const std::vector<std::pair<std::string, std::string>>& settings = {}) {
        ProvideData({{kSettingsPath, SettingsXml(settings)}}, false);
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
        ASSERT_NE(SYSTEMINFO, nullptr);
    }
    // The player's configuration folder is the case's own; the working folder stands for the
    // installation, which is only read.
    void SetUp() override {
        DataTest::SetUp();
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        // An unset variable is remembered as empty text, which the XDG rules treat like an unset
        // one when TearDown puts it back.
        m_strPreviousConfig = previous != nullptr ? previous : "";
        ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    }
    void TearDown() override {
        // The base class finishes while the variable still names the test's folder, so an option
        // file written at that point stays out of the real configuration.
        DataTest::TearDown();
        ::setenv("XDG_CONFIG_HOME", m_strPreviousConfig.c_str(), 1);
    }
    static std::string OwnFile() { return std::string("config/orvo/") + kOptionFile; }
    std::string OptionFile() const { return ReadFile(OwnFile()); }
    // The option file and whatever else of the configuration folder begins with its name:
    // pieces of unfinished writes.
    std::vector<std::string> OptionFileAndPieces() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / "config/orvo")) {
            const std::string name = entry.path().filename().string();
            if (name.compare(0, std::strlen(kOptionFile), kOptionFile) == 0) names.push_back(name);
        }
        return names;
    }
};

TEST_F(OptionsTest, WithoutAFileTheOptionsStartAtTheirDefaultsAndSaySo) {
    // GraphicShadow is 2, yet option 1 starts at 0 without a file. The setting does show where a
    // refused file value is replaced, as in the range check test below.
    Start({{"ControlType", "1"}, {"BGMSound", "4"}, {"SESound", "3"}, {"GraphicShadow", "2"}});
    EXPECT_EQ(Options(), (std::vector<int32_t>{1, 0, 4, 3, 0, 0}));
    EXPECT_EQ(Fsaa(), "off");
    EXPECT_TRUE(Reported("GameData: RZKOption.dat is missing; the options take their defaults"));
    EXPECT_EQ(m_shell.m_vecBgm, std::vector<int>{4});
    EXPECT_EQ(m_shell.m_vecSe, std::vector<int>{3});
}

TEST_F(OptionsTest, EditionFourStartsWithCartoonRendering) {
    m_shell.m_nEdition = 4;
    Start();
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_CARTOON), 2);
}

TEST_F(OptionsTest, ValuesFromTheFilePassTheirRangeChecks) {
    // The first row is in range and kept. In the second every value is refused: options 0, 1, 2
    // and 4 take the settings passed to Start, SE volume takes 5 as no SESound is given, and FSAA
    // takes 0. In the third, cartoon value 6 becomes 2, not the setting's 3.
    const struct {
        std::vector<int32_t> file;
        std::vector<int32_t> options;
        const char* fsaa;
        std::vector<int> replaced;
    } cases[] = {
        {{1, 7, 0, 9, 3, 4}, {1, 7, 0, 9, 3, 4}, "8x", {}},
        {{2, -3, 10, -1, -1, 7}, {1, 2, 4, 5, 3, 0}, "off", {0, 1, 2, 3, 4, 5}},
        {{0, 0, 9, 0, 6, 2}, {0, 0, 9, 0, 2, 2}, "4x", {4}},
    };
    for (const auto& c : cases) {
        m_dir.Write(OwnFile(), OptionBytes(c.file) + "bytes beyond the sixth value are ignored");
        platform::ReportCapture reports;  // this case's reports alone
        Start({{"ControlType", "1"},
               {"GraphicShadow", "2"},
               {"BGMSound", "4"},
               {"GraphicCartoonRendering", "3"}});
        EXPECT_EQ(Options(), c.options);
        EXPECT_EQ(Fsaa(), c.fsaa);
        for (int i = 0; i < kOptionCount; ++i) {
            const bool replaced = std::find(c.replaced.begin(), c.replaced.end(), i) != c.replaced.end();
            const std::string line = "RZKOption.dat: option " + std::to_string(i) + " holds";
            EXPECT_EQ(reports.DebugOutputText().find(line) != std::string::npos, replaced) << i;
        }
        // Destroying the objects can write the option file, so it has to come before the next turn
        // puts its own bytes there.
        GameData_DestroyGameObjects();
    }
}

TEST_F(OptionsTest, ADamagedFileGivesTheDefaultsAndSaysSo) {
    // Six 32-bit values need 24 bytes; these files have 8 and 0. A short file is not used in part:
    // the first one begins with 1, but option 0 stays 0.
    for (const std::string& bytes : {OptionBytes({1, 1}), std::string()}) {
        m_dir.Write(OwnFile(), bytes);
        Start({{"BGMSound", "7"}});
        EXPECT_EQ(Options(), (std::vector<int32_t>{0, 0, 7, 5, 0, 0}));
        EXPECT_TRUE(Reported("RZKOption.dat is damaged (" + std::to_string(bytes.size()) + " of 24 bytes)"));
        GameData_DestroyGameObjects();
    }
}

TEST_F(OptionsTest, SettingsThatAreOutOfRangeThemselvesGiveTheBuiltInDefaults) {
    Start({{"ControlType", "7"}, {"BGMSound", "-1"}, {"SESound", "10"}});
    EXPECT_EQ(Options(), (std::vector<int32_t>{0, 0, 5, 5, 0, 0}));
    // 12 is out of range and the setting of -1 is no better, so the built-in 5 remains.
    SYSTEMINFO->SetOption(OPTION_BGM_VOLUME, 12);
    EXPECT_EQ(SYSTEMINFO->GetOption(OPTION_BGM_VOLUME), 5);
}

TEST_F(OptionsTest, SetOptionChecksTheValueAndWritesTheFileAtOnce) {
    Start({{"ControlType", "1"}, {"BGMSound", "4"}});
    // The rows run in order on one object, so 6x from the fourth row holds for those that follow.
    // A refused 2 for option 0 becomes the setting's 1. 0xFFFFFFFF is -1 as a signed number:
    // refused for SE volume, which becomes 5, but kept for option 1.
    const struct {
        uint32_t index, value;
        int32_t stored;
        const char* fsaa;
    } cases[] = {
        {0, 0, 0, "off"}, {0, 2, 1, "off"}, {5, 7, 0, "off"},          {5, 3, 3, "6x"},
        {4, 6, 2, "6x"},  {2, 10, 4, "6x"}, {3, 0xFFFFFFFFu, 5, "6x"}, {1, 0xFFFFFFFFu, -1, "6x"},
        {2, 9, 9, "6x"},
    };
    for (const auto& c : cases) {
        SYSTEMINFO->SetOption(c.index, c.value);
        EXPECT_EQ(SYSTEMINFO->GetOption(int(c.index)), c.stored) << c.index << " " << c.value;
        EXPECT_EQ(Fsaa(), c.fsaa);
        EXPECT_EQ(OptionFile(), OptionBytes(Options()));  // on the disk before anything else happens
    }
    const std::vector<int32_t> before = Options();
    // Valid indexes are 0 to 5; for 6 SetOption changes nothing and GetOption gives 0.
    SYSTEMINFO->SetOption(6, 1);
    EXPECT_EQ(Options(), before);
    EXPECT_EQ(SYSTEMINFO->GetOption(6), 0);
    EXPECT_EQ(SYSTEMINFO->GetOption(-1), 0);
    // A value that does not change the option is not written.
    std::filesystem::remove(m_dir / OwnFile());
    // The file was removed just before, so a needless write would show by creating it again.
    SYSTEMINFO->SetOption(OPTION_SE_VOLUME, uint32_t(before[OPTION_SE_VOLUME]));
    EXPECT_FALSE(std::filesystem::exists(m_dir / OwnFile()));
    // The installation's file is never written.
    EXPECT_FALSE(std::filesystem::exists(m_dir / kOptionFile));
}

TEST_F(OptionsTest, ReplaceOptionBitsActsOnTheCartoonBitsAlone) {
    Start();
    // The call trades bit 1 for bit 2: 1 and 3 both become 2. A value of 0 stays 0, so bit 2 is
    // not simply added, and option 3 is left as it is.
    const struct {
        uint32_t index;
        int32_t before, after;
    } cases[] = {{4, 1, 2}, {4, 3, 2}, {4, 2, 2}, {4, 0, 0}, {3, 1, 1}};
    for (const auto& c : cases) {
        const uint32_t index = c.index;
        SYSTEMINFO->m_Options[index] = c.before;
        SYSTEMINFO->ReplaceOptionBits(index, 2, 1);
        EXPECT_EQ(SYSTEMINFO->m_Options[index], c.after) << index << " " << c.before;
    }
    SYSTEMINFO->m_Options[OPTION_CARTOON] = 1;
    SYSTEMINFO->ReplaceOptionBits(OPTION_CARTOON, 2, 1);
    EXPECT_EQ(OptionFile(), OptionBytes(Options()));
}

// The installation's options are read while the player has none of his own, which are then
// written to the player's folder and read from there on.
TEST_F(OptionsTest, AnUnchangedRunWritesBackTheBytesItReadToThePlayersFolder) {
    const std::string bytes = OptionBytes({1, 3, 7, 2, 2, 4});
    m_dir.Write(kOptionFile, bytes);
    Start();
    GameData_DestroyGameObjects();
    EXPECT_EQ(OptionFile(), bytes);
    EXPECT_EQ(ReadFile(kOptionFile), bytes);
    // The player's file now differs from the installation's, so the values show which one was
    // read.
    m_dir.Write(OwnFile(), OptionBytes({0, 1, 2, 3, 0, 0}));
    Start();
    EXPECT_EQ(Options(), (std::vector<int32_t>{0, 1, 2, 3, 0, 0}));
}

TEST_F(OptionsTest, AProcessKilledWhileWritingLeavesTheLastFileWhole) {
    Start();
    SYSTEMINFO->SetOption(OPTION_BGM_VOLUME, 8);
    SYSTEMINFO->SetOption(OPTION_FSAA, 2);
    const std::string saved = OptionFile();
    ASSERT_EQ(saved, OptionBytes({0, 0, 8, 5, 0, 2}));

    // A change of an option while the process may write only 12 bytes to any file: the system
    // kills it with SIGXFSZ halfway through the option file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file takes 24 bytes, so a limit of 12 stops the write halfway. It is set in the
        // child alone and leaves the test process free to write.
        const struct rlimit limit = {12, 12};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // This call is not expected to return; if it did, the child would exit normally and the
        // WIFSIGNALED check would fail.
        SYSTEMINFO->SetOption(OPTION_SE_VOLUME, 9);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // The unfinished bytes sit in a separate piece, so the file under the real name still holds
    // the earlier values.
    EXPECT_EQ(OptionFile(), saved);
    EXPECT_EQ(OptionFileAndPieces().size(), 2u);  // the option file and the dead write's piece

    // The next start reads the options of the last finished write, and writes again over the
    // piece the dead process left behind.
    GameData_DestroyGameObjects();
    Start();
    EXPECT_EQ(Options(), (std::vector<int32_t>{0, 0, 8, 5, 0, 2}));
    EXPECT_EQ(Fsaa(), "4x");
    SYSTEMINFO->SetOption(OPTION_SE_VOLUME, 1);
    EXPECT_EQ(OptionFile(), OptionBytes({0, 0, 8, 1, 0, 2}));
    EXPECT_EQ(OptionFileAndPieces(), std::vector<std::string>{kOptionFile});
}

TEST(LevelIcons, EveryLevelHasItsIcon) {
    // Levels 1 to 5 give 100, 103, 101, 104, 102, and the next fives start 10 higher each: 44 is
    // the fourth of the ninth five, so 104 + 80 = 184. The last five differ, with 200 for 46 and
    // 204 for 50. Levels outside 1 to 50 give 0.
    const struct {
        int level;
        int32_t icon;
    } cases[] = {{1, 100},  {2, 103},  {3, 101},  {4, 104},  {5, 102}, {6, 110}, {10, 112},
                 {44, 184}, {45, 182}, {46, 200}, {50, 204}, {0, 0},   {51, 0},  {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(CSystemInfo::GetLevelIconId(c.level), c.icon) << c.level;
}

TEST_F(DataTest, TheLevelIconFrameChangesFromLevelFifteen) {
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    // out[0] takes the icon and out[1] the frame, which starts at 2 so that a change to 3 can be
    // seen.
    int32_t out[2] = {0, 2};
    EXPECT_EQ(SYSTEMINFO->GetLevelIcon(1400, out), 0);  // no network client: no level
    EXPECT_EQ(out[1], 2);

    KOGFakePort port;
    KOGRecordingClient client(&port);
    std::vector<uint32_t>& thresholds = KOGClientSample::LevelTable();
    // The level table outlives this test, so it is saved here and put back at the end.
    const std::vector<uint32_t> saved = thresholds;
    thresholds.clear();
    // Level n starts at 100 * (n - 1), so 1350 is level 14 and 1400 just reaches level 15.
    for (uint32_t level = 0; level < 50; ++level) thresholds.push_back(100 * level);
    EXPECT_EQ(SYSTEMINFO->GetLevelIcon(1350, out), 124);  // level 14
    EXPECT_EQ(out[0], 124);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(SYSTEMINFO->GetLevelIcon(1400, out), 122);  // level 15
    EXPECT_EQ(out[1], 3);
    thresholds = saved;
}

TEST_F(DataTest, PlayerEmblemsComeFromTheRecordAndItsClub) {
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    uint8_t player[464] = {};
    // The emblem is stored low byte first: 0x15 * 256 + 0xB3 = 5376 + 179 = 5555.
    player[216] = 0xB3;  // 5555
    player[217] = 0x15;
    player[424] = 77;
    EXPECT_EQ(SYSTEMINFO->GetPlayerEmblem(1, player), 5555);
    EXPECT_EQ(SYSTEMINFO->GetPlayerEmblem(2, player), 0x00120034);
    EXPECT_EQ(SYSTEMINFO->GetPlayerEmblem(3, player), 0);
    EXPECT_EQ(SYSTEMINFO->GetPlayerEmblem(1, nullptr), 0);
}

}  // namespace
