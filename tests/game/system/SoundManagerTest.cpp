/*
 * Runs the sound manager against a temporary folder of generated WAV files and a small music list,
 * and checks what it registers, plays and refuses. The fixture enters the folder and starts the
 * sound module before a test's body; a test that needs a manager then builds it with Make(), after
 * any change of its own to the files. The checks read the manager's fields, ask the sound module
 * whether a stream or effect is playing, or search the text the kernel printed. One test sends its
 * volumes through the application's shell instead of calling the manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameShellServices.h"
#include "game/system/GameAppTestSupport.h"
#include "kernel/Console.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "sound/OrvoSound.h"
#include "state/GameContext.h"
#include "support/TempFolder.h"
#include "system/SoundManager.h"

namespace {

// A short 16-bit mono WAV file.
std::string Wav(unsigned frames) {
    // Appends the low bytes of v, lowest first, as RIFF numbers are stored: put(out, 22050, 4)
    // adds 22 56 00 00 in hex.
    auto put = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
    };
    std::string fmt, data(frames * 2, '\x10'), out = "RIFF";
    put(fmt, 1, 2);
    put(fmt, 1, 2);
    put(fmt, 22050, 4);
    put(fmt, 44100, 4);
    put(fmt, 2, 2);
    put(fmt, 16, 2);
    // The RIFF length counts everything after itself: "WAVE", the fmt chunk with its 8-byte
    // header, and the data chunk with its own. For 20000 frames that is 4 + 8 + 16 + 8 + 40000 =
    // 40036, in a file of 40044 bytes.
    put(out, uint32_t(4 + 8 + fmt.size() + 8 + data.size()), 4);
    out += "WAVEfmt ";
    put(out, uint32_t(fmt.size()), 4);
    out += fmt + "data";
    put(out, uint32_t(data.size()), 4);
    return out + data;
}

// The sound module on a stand-in window in a working folder holding some of the game's sounds
// and a music list.
class SoundTable : public ::testing::Test {
protected:
    // The switches of a fresh game.
    CGameContextScope m_Game;
    void SetUp() override {
        m_Previous = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(m_Folder.Path()));
        for (const char* stem :
             {"ACB_FallingDown", "ACA_GetItem", "SAB_General", "SYS_GameStart", "SPT_Crowd", "GKP_Throw",
              "ITM_BlackInk", "ITM_Balloon", "SYS_Rolling", "SYS_Globe"}) {
            // 20000 frames at 22050 Hz last about 0.9 seconds, so an effect is still sounding when
            // a test asks right after starting it.
            m_Folder.Write(std::string("Resource/sound/") + stem + ".wav", Wav(20000));
        }
        m_Folder.Write("Resource/sound/gui.wav", Wav(40000));
        m_Folder.Write("Resource/sound/win.wav", Wav(40000));
        // Four lines that leave two entries: Lose is not a BGM element, and the second GUI takes
        // the place of the first, whose file does not exist.
        m_Folder.Write("Resource/xml/bgm.xml",
                       std::string("<ROOT>\n"
                                   "  <BGM Name=\"GUI\" File=\"Resource/sound/missing.wav\"/>\n"
                                   "  <BGM Name=\"Win\" File=\"Resource/sound/win.wav\"/>\n"
                                   "  <Other Name=\"Lose\" File=\"Resource/sound/win.wav\"/>\n"
                                   "  <BGM Name=\"GUI\" File=\"Resource/sound/gui.wav\"/>\n"
                                   "</ROOT>\n"));
        ORVO_InitSoundModule(&m_Window, true);
        CConsole::Instance().Open();  // so that the kernel's prints are seen
    }
    void TearDown() override {
        // The manager goes while the sound module is still up, and the working folder is changed
        // back before the fixture's members, the temporary folder among them, are destroyed.
        m_Sound.reset();
        ORVO_TerminateSoundModule();
        CConsole::Instance().ResetToLoadState();
        platform::ChangeCurrentFolder(m_Previous);
    }
    // The reference holds until m_Sound is reset or Make() is called again.
    CSoundManager& Make() {
        m_Sound = std::make_unique<CSoundManager>(false);
        m_Sound->Init();
        return *m_Sound;
    }

    // Everything the kernel printed.
    std::string Printed() const {
        // The entries are joined without a separator, so a message printed in several pieces is
        // still found whole.
        std::string text;
        for (const auto& entry : m_Reports.Entries()) text += entry.text;
        return text;
    }

    platform::ReportCapture m_Reports;
    orvotest::TempFolder m_Folder;
    std::string m_Previous;
    // Only its address is used, as the window handed to the sound module.
    int m_Window = 0;
    std::unique_ptr<CSoundManager> m_Sound;
};

TEST_F(SoundTable, RegistersTheGroupsAndTheMusicList) {
    CSoundManager& sound = Make();
    EXPECT_EQ(SoundManager(), &sound);
    for (int g = 0; g < CSoundManager::GROUP_COUNT; ++g) {
        EXPECT_NE(sound.GroupId(CSoundManager::GroupName(g)), CSoundManager::kNoGroup) << g;
    }
    EXPECT_GE(sound.Index("ACB_FallingDown"), 0);
    EXPECT_GE(sound.Index("ITM_Balloon"), 0);
    EXPECT_GE(sound.Index("ITM_BlackInk"), 0);
    EXPECT_EQ(sound.Index("ACG_FallingDown"), -1) << "a missing file stays unregistered";
    const CSoundManager::SeGroup& special = sound.Group(CSoundManager::SPECIAL_ABILITY);
    EXPECT_EQ(special.index[23], -1);
    EXPECT_EQ(special.index[24], -1);
    EXPECT_EQ(sound.Group(CSoundManager::ITEM).index[15], -1);

    ASSERT_EQ(sound.m_BgmTable.size(), 2u) << "only BGM elements, a repeated name replaced";
    EXPECT_STREQ(sound.m_BgmTable.begin()->second.File.c_str(), "Resource/sound/gui.wav");
    EXPECT_GE(sound.m_BgmTable.begin()->second.id, 0);
    EXPECT_GE(sound.m_RollingStream, 0);
    EXPECT_GE(sound.m_GlobeStream, 0);
    // Destroying the manager must also clear the global pointer; the reset in TearDown then finds
    // nothing left to do.
    m_Sound.reset();
    EXPECT_EQ(SoundManager(), nullptr);
}

TEST_F(SoundTable, VolumeLevels) {
    // The values are level * 255 / 9 rounded down: level 5 gives 1275 / 9 = 141.67, so 141.
    const int32_t expected[] = {0, 28, 56, 85, 113, 141, 170, 198, 226, 255};
    for (unsigned level = 0; level < 10; ++level)
        EXPECT_EQ(CSoundManager::LevelToVolume(level), expected[level]);
}

// The option file's volumes, which the data objects hand to the game shell as they load it,
// reach the sound table through the application's shell.
TEST_F(SoundTable, TheShellsVolumesReachTheSoundTable) {
    systemtest::AppFolder folder;
    folder.WriteStandardModules();
    // Held in a variable so that the application lives through the GameShell() calls below; it is
    // destroyed at the end of the body, before TearDown drops the manager.
    auto app = folder.Make();
    CSoundManager& sound = Make();
    sound.OpenBgm("GUI");
    sound.PlayBgm(true);
    GameShell().SetBgmVolume(0);
    EXPECT_EQ(sound.m_BgmVolume, 0);
    EXPECT_FALSE(ORVO_IsPlayingBgm(sound.m_CurrentBgm));
    GameShell().SetBgmVolume(4);
    EXPECT_EQ(sound.m_BgmVolume, CSoundManager::LevelToVolume(4));
    GameShell().SetSeVolume(0);
    EXPECT_FALSE(sound.m_bSoundOn);
    GameShell().SetSeVolume(9);
    EXPECT_EQ(sound.m_SeVolume, CSoundManager::LevelToVolume(9));
}

TEST_F(SoundTable, MusicFollowsTheVolumeAndTheNames) {
    CSoundManager& sound = Make();
    sound.OpenBgm("GUI");
    // Kept aside because m_CurrentBgm becomes -1 further down, while this stream must still be
    // asked whether it has stopped.
    const int32_t gui = sound.m_CurrentBgm;
    ASSERT_GE(gui, 0);
    sound.PlayBgm(true);
    EXPECT_TRUE(ORVO_IsPlayingBgm(gui));
    sound.SetBgmVolume(0);
    EXPECT_FALSE(ORVO_IsPlayingBgm(gui));
    EXPECT_EQ(sound.m_BgmVolume, 0);
    sound.PlayBgm(true);
    EXPECT_FALSE(ORVO_IsPlayingBgm(gui)) << "volume 0 plays nothing";
    sound.SetBgmVolume(0);
    // No PlayBgm call follows the volume change: raising the level from 0 has to start the open
    // music by itself.
    sound.SetBgmVolume(4);
    EXPECT_TRUE(ORVO_IsPlayingBgm(gui)) << "a level above 0 restarts the music";

    // Limits the search below to what the next OpenBgm call prints.
    m_Reports.Clear();
    sound.OpenBgm("");
    EXPECT_EQ(sound.m_CurrentBgm, -1);
    EXPECT_FALSE(ORVO_IsPlayingBgm(gui));
    EXPECT_NE(Printed().find("BGM NOT FOUND!\n"), std::string::npos) << Printed();
    sound.OpenBgm(nullptr);
    EXPECT_EQ(sound.m_CurrentBgm, -1);
}

// The music list names its files as the system writes paths, with '\\' between folders: every
// entry opens a stream and plays.
TEST_F(SoundTable, MusicNamedWithBackslashesOpensAndPlays) {
    m_Folder.Write("Resource/sound/BGM_Lose.wav", Wav(40000));
    m_Folder.Write("Resource/sound/BGM_Draw.wav", Wav(40000));
    // Replaces the list SetUp wrote, so it has to come before Make(). The last entry also differs
    // from the file on disk in letter case and starts with a dot folder, and must still open
    // gui.wav.
    m_Folder.Write("Resource/xml/bgm.xml",
                   std::string("<ROOT>\n"
                               "  <BGM Name=\"GUI\" File=\"Resource\\sound\\gui.wav\"/>\n"
                               "  <BGM Name=\"Win\" File=\"Resource\\sound\\win.wav\"/>\n"
                               "  <BGM Name=\"Lose\" File=\"Resource\\sound\\BGM_Lose.wav\"/>\n"
                               "  <BGM Name=\"Draw\" File=\"Resource\\sound\\BGM_Draw.wav\"/>\n"
                               "  <BGM Name=\"pitch\" File=\".\\resource\\Sound\\GUI.WAV\"/>\n"
                               "</ROOT>\n"));
    CSoundManager& sound = Make();
    ASSERT_EQ(sound.m_BgmTable.size(), 5u);
    sound.SetBgmVolume(4);
    for (const auto& entry : sound.m_BgmTable) {
        m_Reports.Clear();
        sound.OpenBgm(entry.first.c_str());
        ASSERT_GE(sound.m_CurrentBgm, 0) << entry.first.c_str();
        sound.PlayBgm(true);
        EXPECT_TRUE(ORVO_IsPlayingBgm(sound.m_CurrentBgm)) << entry.first.c_str() << Printed();
        EXPECT_EQ(Printed().find("non-existent"), std::string::npos) << Printed();
    }
}

TEST_F(SoundTable, EffectsPlayOnlyWhileTheSoundIsOn) {
    CSoundManager& sound = Make();
    const uint32_t group = sound.GroupId(CSoundManager::SYSTEM);
    const int32_t start = sound.Index("SYS_GameStart");
    ASSERT_GE(start, 0);
    const float origin[3] = {0, 0, 0};
    sound.PlaySe3D(group, start, origin, false);
    EXPECT_FALSE(ORVO_IsPlayingSe(group, start, -1)) << "off until a volume or the switch sets it";
    sound.SetSeVolume(0);
    sound.PlaySe3D(group, start, origin, false);
    EXPECT_FALSE(ORVO_IsPlayingSe(group, start, -1));
    sound.SetSeVolume(9);
    EXPECT_EQ(sound.m_SeVolume, 255);
    // -1 is what Index() returns for an unregistered sound, so playing it has to be harmless; the
    // effect found playing below comes from the next call.
    sound.PlaySe3D(group, -1, origin, false);
    sound.PlaySe3DAt(group, start, origin, false);
    EXPECT_TRUE(ORVO_IsPlayingSe(group, start, -1));
    CSoundManager::StopSeIfPlaying(group, start);
    EXPECT_FALSE(ORVO_IsPlayingSe(group, start, -1));

    sound.SwitchSound(false);  // the first switch turns on
    EXPECT_TRUE(sound.m_bSoundOn);
    // The same argument now turns the sound off, so false does not name the wanted state: each
    // such call flips it.
    sound.SwitchSound(false);
    EXPECT_FALSE(sound.m_bSoundOn);
    sound.PlaySe3D(group, start, origin, false);
    EXPECT_FALSE(ORVO_IsPlayingSe(group, start, -1));
    sound.SwitchSound(true);
    EXPECT_TRUE(sound.m_bSoundOn);
}

TEST_F(SoundTable, MatchGroupsComeAndGo) {
    CSoundManager& sound = Make();
    // The groups come first: registering into a group that is not there returns -1, as the end of
    // this test shows for the material group.
    sound.CreateMaterialSeGroup(4);
    sound.CreateExtraFlatSeGroup();
    sound.CreateExtra3DSeGroup();
    EXPECT_GE(sound.RegisterMaterialSe("Resource/sound/SPT_Crowd.wav"), 0);
    EXPECT_GE(sound.RegisterExtraSe("Resource/sound/GKP_Throw.wav"), 0);
    EXPECT_GE(sound.RegisterExtraFlatSe("Resource/sound/GKP_Throw.wav"), 0);
    EXPECT_EQ(sound.RegisterExtraFlatSe("Resource/sound/none.wav"), -1);
    // The freeing call returns kNoGroup, and storing that in the field is what makes the next
    // registration see that the group is gone.
    sound.m_MaterialGroup = CSoundManager::FreeSeGroupId(sound.m_MaterialGroup);
    EXPECT_EQ(sound.m_MaterialGroup, CSoundManager::kNoGroup);
    EXPECT_EQ(sound.RegisterMaterialSe("Resource/sound/SPT_Crowd.wav"), -1);
    // Nothing is checked afterwards: the test only needs both calls to return.
    sound.Toggle3DSound();
    sound.Toggle3DSound();
}

}  // namespace
