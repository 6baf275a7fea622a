// The replay recorder and its files: the states, saving and loading with every section, the
// generated name, a match recorded from peers in lockstep and played back from its file, and
// damaged files that are refused without touching what was loaded.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "game/system/SystemTestSupport.h"
#include "gui/progress/ReplayEntry.h"
#include "gui/progress/StageReplay.h"
#include "platform/ByteOrder.h"
#include "platform/Report.h"
#include "support/LockstepPeers.h"
#include "system/ReplayRecorder.h"

namespace {

using orvotest::Bytes;

// The settings a match was played with, as a replay keeps them (one, for the recorder without the
// game's settings object).
const std::vector<CSettingRecord> kPlayedSettings = {{"fps", 1, {60, 0, 0, 0}}};

// Each case runs in a folder of its own, which is also its player's data folder: the recorder
// makes "orvo/Replay/" there.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        char here[4096];
        ASSERT_NE(::getcwd(here, sizeof here), nullptr);
        m_Previous = here;
        // The tests save under plain names such as "match.rzk", which now land in the temporary
        // folder.
        ASSERT_EQ(::chdir(m_Folder.Path().c_str()), 0);
        const char* data = std::getenv("XDG_DATA_HOME");
        // An unset variable is remembered as empty text and put back as that, which the XDG rules
        // treat as unset.
        m_PreviousData = data != nullptr ? data : "";
        ::setenv("XDG_DATA_HOME", m_Folder.Path().c_str(), 1);
        // Made only after the data folder has been redirected, so nothing it does can reach the
        // real one.
        recorder = std::make_unique<CReplayRecorder>();
        // A fixed time makes the generated file name and the date in the header predictable.
        recorder->m_LocalTime = [] { return CReplayDateTime{2026, 1, 2, 3, 4, 5}; };
    }
    void TearDown() override {
        // The recorder goes while its folders are still in place.
        recorder.reset();
        ::setenv("XDG_DATA_HOME", m_PreviousData.c_str(), 1);
        // Leaves the temporary folder before the member that owns it is destroyed and removes it.
        ASSERT_EQ(::chdir(m_Previous.c_str()), 0);
    }
    // A finished recording of four players in game mode 2, with commands of every kind.
    void Record() {
        // The recording has to be under way before anything is stored, and OnMatchEnd at the end
        // of this method makes it ready for saving.
        ASSERT_EQ(recorder->BeginRecording(), CReplayRecorder::REPLAY_RECORDING);
        recorder->StoreSeed(0, 111);
        recorder->StoreSeed(1, -222);
        recorder->m_Setup.m_GameModeIndex = 2;
        recorder->m_Setup.m_Settings = kPlayedSettings;
        // Slot 2 stays empty, so a file that numbered its players consecutively instead of keeping
        // their slots would fail the check on slot 3.
        for (int32_t slot : {0, 1, 3, 4}) {
            auto& record = recorder->m_Setup.m_Players[slot];
            // The slot number in each byte tells the records apart after loading.
            record.fill(uint8_t(slot));
            // The fill has just put a non-zero value here for slots 1, 3 and 4, which would make
            // computers of them and change the team size in the file name.
            record[CReplayMatchSetup::kPlayerComputerOffset] = 0;  // four people
            const char16_t name[] = u"Kim";
            // sizeof counts the terminating zero too, so the name ends there and does not run on
            // into the fill bytes.
            std::memcpy(record.data() + 44, name, sizeof name);
        }
        recorder->m_Setup.m_Block[351] = 9;
        recorder->m_Setup.m_RoomTitle[0] = u'R';
        recorder->m_OwnName = u"Lee";
        recorder->m_RoomTitle = u"A room";
        recorder->m_MapName = "Harbour";
        recorder->m_OwnConfig = {{7, 1.5f}, {3, -2.0f}};
        CNetCommand c;
        const float pos[3] = {1.25f, 0, -3};
        c.Set(5, 4, 1, pos, 1);
        // Frame 10 gets two control commands, frame 12 gets one and frame 11 none. This covers
        // order within a frame as well as a gap between frames.
        recorder->RecordControlCommand(10, c);
        c.Set(6, 2, 3);
        recorder->RecordControlCommand(10, c);
        recorder->RecordControlCommand(12, c);
        // 70000 needs more than sixteen bits and the -5 below needs its sign, so a narrower or
        // unsigned field in the file would show.
        recorder->RecordItemCommand(10, CReplayCommand{1, 7, 70000});
        recorder->RecordAbilityCommand(10, CReplayCommand{3, 8, -5});
        EXPECT_EQ(recorder->LoadSeed(0), CReplayRecorder::REPLAY_RECORDING);  // the state, not a seed
        ASSERT_EQ(recorder->OnMatchEnd(), CReplayRecorder::REPLAY_FINISHED);
    }
    Bytes ReadFile(const std::string& path) {
        // A file that cannot be opened yields no bytes, so callers check for an empty or too short
        // result.
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    orvotest::TempFolder m_Folder;
    std::string m_Previous;
    std::string m_PreviousData;
    std::unique_ptr<CReplayRecorder> recorder;
};

TEST_F(ReplayTest, ARecordingIsSavedOnceUnderItsGeneratedName) {
    EXPECT_FALSE(recorder->SaveReplay(nullptr));  // nothing recorded
    Record();
    ASSERT_TRUE(recorder->SaveReplay(nullptr));
    EXPECT_EQ(recorder->GetState(), CReplayRecorder::REPLAY_IDLE);
    // Saving returned the recorder to idle, so the same match cannot be written a second time.
    EXPECT_FALSE(recorder->SaveReplay(nullptr));
    // The name is made of the date and time, the map, the team size of the four people and the
    // text of game mode 2.
    const std::string name = CReplayRecorder::Folder() + "20260102_03h04m05s_Harbour_2V2_Item.rzk";
    const Bytes file = ReadFile(name);
    ASSERT_GT(file.size(), kReplayHeaderSize);
    // The version field is sixteen bytes padded with zeros, so reading up to the first zero gives
    // the version alone. The date after it has no terminator and is read by its length of 14.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), "1.5.3.0");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + 16, 14), "20260102030405");
    // At 30 stands the number of players, at 34 the game mode and at 38 the number of sections.
    EXPECT_EQ(platform::LoadU32LE(file.data() + 30), 4u);
    EXPECT_EQ(platform::LoadU32LE(file.data() + 34), 2u);
    EXPECT_EQ(platform::LoadU32LE(file.data() + 38), 4u);
    // The packed sizes of the four sections stand at 42, 46, 50 and 54. Header and sections
    // together must make up the file, with no gap and nothing after them.
    uint32_t total = kReplayHeaderSize;
    for (int i = 0; i < 4; ++i) total += platform::LoadU32LE(file.data() + 42 + 4 * i);
    EXPECT_EQ(total, file.size());
}

TEST_F(ReplayTest, EverySectionComesBackFromTheFile) {
    Record();
    ASSERT_TRUE(recorder->SaveReplay(u"match.rzk"));
    // A second recorder starts empty, so whatever it returns has come from the file.
    CReplayRecorder player;
    ASSERT_TRUE(player.LoadReplay("match.rzk"));
    EXPECT_EQ(player.GetState(), CReplayRecorder::REPLAY_PLAYING);
    // A version ending in 0 stands for no particular data pack, which is reported as -1.
    EXPECT_EQ(player.GetLoadedDataPack(), -1);
    EXPECT_EQ(player.LoadSeed(0), 111);
    EXPECT_EQ(player.LoadSeed(1), -222);
    const std::list<CNetCommand>* control = player.GetControlCommands(10);
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(control->size(), 2u);
    // The running number does come back from a file, unlike on the wire, where it stays with the
    // sender.
    EXPECT_EQ(control->front().m_Seq, 5);
    EXPECT_EQ(control->front().m_Type, 4);
    EXPECT_EQ(control->front().m_Target, 1);
    EXPECT_FLOAT_EQ(control->front().m_Pos[0], 1.25f);
    EXPECT_FLOAT_EQ(control->front().m_Pos[2], -3.0f);
    EXPECT_EQ(control->front().m_Flag, 1);
    EXPECT_EQ(control->back().m_Seq, 6);
    EXPECT_NE(player.GetControlCommands(12), nullptr);
    // A frame without commands gives a null pointer and not an empty list, so callers have to test
    // for it.
    EXPECT_EQ(player.GetControlCommands(11), nullptr);
    // Item and ability commands of one frame come back in their own maps.
    ASSERT_NE(player.GetItemCommands(10), nullptr);
    EXPECT_EQ(player.GetItemCommands(10)->front(), (CReplayCommand{1, 7, 70000}));
    ASSERT_NE(player.GetAbilityCommands(10), nullptr);
    EXPECT_EQ(player.GetAbilityCommands(10)->front(), (CReplayCommand{3, 8, -5}));
    EXPECT_EQ(player.m_OwnConfig, (std::map<int32_t, float>{{3, -2.0f}, {7, 1.5f}}));
    EXPECT_EQ(player.m_Setup.m_Players.size(), 4u);
    EXPECT_EQ(player.m_Setup.m_Players.at(3)[0], 3);
    EXPECT_EQ(player.m_Setup.m_Block[351], 9);
    EXPECT_EQ(player.m_Setup.m_RoomTitle[0], u'R');
    EXPECT_EQ(player.m_Setup.m_GameModeIndex, 2);
    // The names: own, the players' from their records, the room title.
    EXPECT_EQ(platform::LoadU16LE(player.m_Names.data()), u'L');
    EXPECT_EQ(platform::LoadU16LE(player.m_Names.data() + 62 * 4), u'K');
    // The names take 62 bytes each, and the room title follows seven of them at 7 * 62 = 434. Its
    // second character is the space in "A room".
    EXPECT_EQ(platform::LoadU16LE(player.m_Names.data() + 434 + 2), u' ');
    // The end of a playback drops the loaded commands and leaves nothing to save, unlike the end
    // of a recording.
    EXPECT_EQ(player.OnMatchEnd(), CReplayRecorder::REPLAY_IDLE);
    EXPECT_EQ(player.GetControlCommands(10), nullptr);
}

// A room's match of two people, each with a computer beside them, saved: the replay browser's reader finds
// the selected character as its maker, the people (and no computer) as the players of the two sides, the
// room's title and the match's ground, and the header counts the people.
TEST_F(ReplayTest, ASavedMatchNamesItsMakerItsPeopleItsRoomAndItsGround) {
    // Supplies the game's data objects, SYSTEMINFO among them, for as long as this test runs.
    systemtest::DataObjects data(MODE_NORMAL);
    CAccountInfo& account = SYSTEMINFO->m_Account;
    const std::u16string kim = u"Kim";
    for (size_t i = 0; i < kim.size(); ++i)
        platform::StoreU16LE(account.m_Chars[1].m_Data + 4 + 2 * i, kim[i]);
    // The maker is found through the selected character, so the name has to be in the entry with
    // this index.
    account.m_SelectedChar = 1;
    ASSERT_EQ(recorder->BeginRecording(), CReplayRecorder::REPLAY_RECORDING);
    const struct {
        int32_t slot;
        const char16_t* name;
        bool computer;
    } players[] = {
        {0, u"Kim", false}, {1, u"Lee", false}, {2, u"Robo Striker", true}, {3, u"Tin Winger", true}};
    for (const auto& p : players) {
        auto& record = recorder->m_Setup.m_Players[p.slot];
        for (size_t i = 0; p.name[i] != 0; ++i)
            platform::StoreU16LE(record.data() + CReplayMatchSetup::kPlayerNameOffset + 2 * i, p.name[i]);
        // Each side has one person and one computer. Only this byte tells them apart, since the
        // computers have names too.
        record[CReplayMatchSetup::kPlayerComputerOffset] = p.computer ? 1 : 0;
    }
    recorder->m_Setup.m_MapId = 7;
    recorder->m_Setup.m_GameModeIndex = 16;
    recorder->m_Setup.m_Settings = kPlayedSettings;
    // The room's information names the room; a name that fills its field ends there.
    const char16_t room[33] = u"New room 4";
    recorder->SetRoomTitle(room, std::size(room));
    recorder->OnMatchEnd();
    const std::string name = "room.rzk";
    ASSERT_TRUE(recorder->SaveReplay(u"room.rzk"));
    const Bytes file = ReadFile(name);
    ASSERT_FALSE(file.empty()) << name;

    CReplayHeaderFields header;
    CReplayInfoRecord info;
    // The file is read here by the replay browser's reader and further down by the recorder, so
    // the two have to agree on the layout.
    ASSERT_TRUE(ReplayEntry_ReadBytes(file.data(), file.size(), header, info));
    EXPECT_EQ(header.players, 2u) << "the people of the match";
    EXPECT_EQ(header.mode, 16u);
    EXPECT_EQ(info.Text(CReplayInfoRecord::MAKER), u"Kim");
    EXPECT_EQ(info.Text(CReplayInfoRecord::Player(0, 1)), u"Kim");
    EXPECT_EQ(info.Text(CReplayInfoRecord::Player(1, 1)), u"Lee");
    // Players on a side are numbered from 1. The two people took number 1 on their sides, so 2 and
    // 3 must be empty.
    for (int n = 2; n <= 3; ++n)
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(info.Text(CReplayInfoRecord::Player(side, n)), u"") << "no computer among the players";
    EXPECT_EQ(info.Text(CReplayInfoRecord::TITLE), u"New room 4");
    EXPECT_EQ(info.MapId(), 7);
    // The playback's setup keeps the room's title as well.
    CReplayRecorder player;
    ASSERT_TRUE(player.LoadReplay(name));
    EXPECT_EQ(std::u16string(player.m_Setup.m_RoomTitle.data()), u"New room 4");

    // A title longer than the names section holds stops short of the map id.
    recorder->BeginRecording();
    // 600 characters need 1200 bytes, but from 434 to the map id in the last four of the 1424
    // bytes there are only 986. The title is cut, and its terminator stands in the last two of
    // those, at 1418.
    recorder->m_RoomTitle.assign(600, u'x');
    recorder->OnMatchEnd();
    ASSERT_TRUE(recorder->SaveReplay(u"long.rzk"));
    const Bytes longFile = ReadFile("long.rzk");
    ASSERT_TRUE(ReplayEntry_ReadBytes(longFile.data(), longFile.size(), header, info));
    EXPECT_EQ(info.MapId(), 7);
    EXPECT_EQ(platform::LoadU16LE(info.m_Bytes.data() + 1418), 0u) << "the title keeps its end";
}

TEST_F(ReplayTest, PlaybackIsNotRecordedOver) {
    systemtest::DataObjects data(MODE_NORMAL);
    SYSTEMINFO->m_IsReplay = true;
    // While a replay is being watched, a start is answered with the idle state instead of a
    // recording.
    EXPECT_EQ(recorder->BeginRecording(), CReplayRecorder::REPLAY_IDLE);
    SYSTEMINFO->m_IsReplay = false;
    EXPECT_EQ(recorder->BeginRecording(), CReplayRecorder::REPLAY_RECORDING);
    // A second start during a recording just reports the state it is in.
    EXPECT_EQ(recorder->BeginRecording(), CReplayRecorder::REPLAY_RECORDING);
}

TEST_F(ReplayTest, AMatchWithoutCommandsHasAnEmptyCommandSection) {
    recorder->BeginRecording();
    recorder->m_Setup.m_Settings = kPlayedSettings;
    recorder->OnMatchEnd();
    ASSERT_TRUE(recorder->SaveReplay(u"empty.rzk"));
    const Bytes file = ReadFile("empty.rzk");
    const uint32_t names = platform::LoadU32LE(file.data() + 42);
    const uint32_t setup = platform::LoadU32LE(file.data() + 46);
    const uint32_t commands = platform::LoadU32LE(file.data() + 50);
    // The buffer is larger than needed, so stray bytes in the section would show as a length above
    // zero and not as a buffer error.
    uLongf length = 16;
    uint8_t out[16];
    // The commands are the third section and begin after the names and the set-up. Even without
    // commands the section is a complete zlib stream, one that unpacks to nothing.
    EXPECT_EQ(uncompress(out, &length, file.data() + kReplayHeaderSize + names + setup, commands), Z_OK);
    EXPECT_EQ(length, 0u);
    CReplayRecorder player;
    ASSERT_TRUE(player.LoadReplay("empty.rzk"));
    EXPECT_TRUE(player.m_ControlCommands.empty());
}

TEST_F(ReplayTest, AFailedWriteKeepsTheRecording) {
    Record();
    platform::ReportCapture capture;
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(recorder->SaveReplay(u"no-such-folder/x.rzk"));
    EXPECT_EQ(recorder->GetState(), CReplayRecorder::REPLAY_FINISHED);
    EXPECT_NE(capture.DebugOutputText().find("could not write"), std::string::npos);
    // The recorder only becomes idle after a successful save, which is what makes this second
    // attempt possible.
    EXPECT_TRUE(recorder->SaveReplay(u"x.rzk"));
}

TEST_F(ReplayTest, NamesAndVersionsFromData) {
    // The map name comes from data and goes into a path, so dots and slashes become underscores.
    // The seven underscores in the result are the separator and the six characters of "../../".
    recorder->m_MapName = "../../etc/x";
    recorder->m_Setup.m_GameModeIndex = 17;
    // Indexing is enough to add an empty record. Its computer byte is zero, so it counts as a
    // person.
    recorder->m_Setup.m_Players[0];
    recorder->m_Setup.m_Players[1];
    recorder->m_Setup.m_Players[2];
    const std::string name = recorder->GeneratedFileName(CReplayDateTime{2026, 12, 31, 23, 59, 58});
    EXPECT_EQ(name, CReplayRecorder::Folder() + "20261231_23h59m58s_______etc_x_2V1_Co-op.rzk");
    // Without a name of its own the recorder takes the match's map from the map table, and the
    // team size counts the people, not the computers beside them.
    {
        // The recorder finds the map table through this object, which exists only within the
        // block.
        CSystemInfo info;
        info.m_MapInfoTable[4].Id = 4;
        info.m_MapInfoTable[4].Name = "Harbour";
        recorder->m_MapName.clear();
        recorder->m_Setup.m_MapId = 4;
        // There are now five records but still three people, so the team size stays 2V1.
        recorder->m_Setup.m_Players[3][CReplayMatchSetup::kPlayerComputerOffset] = 1;
        recorder->m_Setup.m_Players[4][CReplayMatchSetup::kPlayerComputerOffset] = 1;
        EXPECT_EQ(recorder->GeneratedFileName(CReplayDateTime{2026, 12, 31, 23, 59, 58}),
                  CReplayRecorder::Folder() + "20261231_23h59m58s_Harbour_2V1_Co-op.rzk");
    }
    EXPECT_EQ(CReplayRecorder::ModeTextId(1), 2100u);
    EXPECT_EQ(CReplayRecorder::ModeTextId(6), 2112u);
    // A mode without a text of its own gives 0.
    EXPECT_EQ(CReplayRecorder::ModeTextId(5), 0u);
    EXPECT_STREQ(CReplayRecorder::TeamSizeText(2), "1V1");
    EXPECT_STREQ(CReplayRecorder::TeamSizeText(6), "3V3");
    int32_t pack = 0;
    // The last part of the version is the data pack: 7 gives 7, while 0 gives -1.
    EXPECT_TRUE(ReplayFile_DataPackOfVersion("1.5.3.0", &pack));
    EXPECT_EQ(pack, -1);
    EXPECT_TRUE(ReplayFile_DataPackOfVersion("1.5.3.7", &pack));
    EXPECT_EQ(pack, 7);
    EXPECT_FALSE(ReplayFile_DataPackOfVersion("hello", &pack));
    // A missing last number is refused, and so is one too large for 32 bits in the next line.
    EXPECT_FALSE(ReplayFile_DataPackOfVersion("1.5.3.", &pack));
    EXPECT_FALSE(ReplayFile_DataPackOfVersion("1.5.3.9999999999", &pack));
    CReplayContents c;
    c.m_Setup.m_Settings = kPlayedSettings;
    c.m_Version = "1.5.3.7";
    const Bytes file = ReplayFile_Write(c);
    ASSERT_TRUE(recorder->LoadReplayBytes(file.data(), file.size()));
    EXPECT_EQ(recorder->GetLoadedDataPack(), 7);
    // A version of sixteen characters fills its field without a terminator.
    c.m_Version = "2.5.1.5.31.5.3.9";
    const Bytes full = ReplayFile_Write(c);
    ASSERT_TRUE(recorder->LoadReplayBytes(full.data(), full.size()));
    EXPECT_EQ(recorder->GetLoadedDataPack(), 9);
}

// ---- Damaged files ----

Bytes Deflate(const Bytes& data) {
    // Starts with room for the worst case; compress then sets length to what it used, and the
    // result is cut to that.
    uLongf length = compressBound(uLong(data.size()));
    Bytes out(length);
    compress(out.data(), &length, data.data(), uLong(data.size()));
    out.resize(length);
    return out;
}

// Builds a file from four sections with a header under the test's control, so a case can be wrong
// in just one place. With compressed set, the sections are already zlib streams and go in as they
// are.
Bytes Assemble(const std::string& version, int32_t players, const Bytes (&raw)[4], bool compressed = false) {
    // Sixteen bytes of version, fourteen of date, three numbers and four section sizes: 16 + 14 +
    // 12 + 16 = 58. The game mode at 34 stays zero.
    Bytes file(58, 0);
    std::memcpy(file.data(), version.data(), std::min<size_t>(version.size(), 16));
    std::memcpy(file.data() + 16, "20260101000000", 14);
    platform::StoreU32LE(file.data() + 30, uint32_t(players));
    platform::StoreU32LE(file.data() + 38, 4);
    for (int i = 0; i < 4; ++i) {
        // The size in the header is that of the packed stream, not of the data in it.
        const Bytes z = compressed ? raw[i] : Deflate(raw[i]);
        platform::StoreU32LE(file.data() + 42 + 4 * i, uint32_t(z.size()));
        file.insert(file.end(), z.begin(), z.end());
    }
    return file;
}

// The count is separate from the slots so that a case can claim more records than it has.
Bytes SetupSection(int32_t count, const std::vector<int32_t>& slots) {
    // A head of 28 bytes with the count in its last four, 564 bytes for each player beginning with
    // the slot, and 436 bytes after them.
    Bytes s(28 + 564 * slots.size() + 436, 0);
    platform::StoreU32LE(s.data() + 24, uint32_t(count));
    for (size_t i = 0; i < slots.size(); ++i)
        platform::StoreU32LE(s.data() + 28 + 564 * i, uint32_t(slots[i]));
    return s;
}

// Only the kind is set, in the first four bytes. The size is free so that a record can be made too
// short.
Bytes CommandRecord(int32_t kind, size_t size) {
    Bytes r(size, 0);
    platform::StoreU32LE(r.data(), uint32_t(kind));
    return r;
}

TEST_F(ReplayTest, DamagedFilesAreRefusedAndChangeNothing) {
    Record();
    ASSERT_TRUE(recorder->SaveReplay(u"good.rzk"));
    // Something has to be loaded first, so that each refused file can be shown to leave it alone.
    ASSERT_TRUE(recorder->LoadReplay("good.rzk"));
    const Bytes good = ReadFile("good.rzk");
    const Bytes names(1424, 0);
    const Bytes setup = SetupSection(1, {2});
    const Bytes commands = CommandRecord(1, 14);

    struct Case {
        const char* what;
        Bytes file;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // 40 bytes do not even hold the header of 58.
    cases.push_back({"cut header", Bytes(good.begin(), good.begin() + 40)});
    Bytes fiveSections = good;
    platform::StoreU32LE(fiveSections.data() + 38, 5);
    cases.push_back({"five sections", fiveSections});
    Bytes pastEnd = good;
    // The last of the four sizes. Added to where its section starts, it goes beyond a signed
    // 32-bit number, so a check that adds the two in that type could be deceived.
    platform::StoreU32LE(pastEnd.data() + 54, 0x7FFFFFFF);
    cases.push_back({"section past the end", pastEnd});
    cases.push_back({"cut file", Bytes(good.begin(), good.end() - 3)});
    Bytes noise = good;
    // These are the first bytes of the first section, where its zlib header stands.
    for (size_t i = 58; i < 66; ++i) noise[i] ^= 0x5A;
    cases.push_back({"not zlib", noise});
    const Bytes ok[4] = {names, setup, commands, {}};
    cases.push_back({"no version", Assemble("hello", 1, ok)});
    // Zero and seven lie just outside the accepted range of one to six players.
    cases.push_back({"no players", Assemble("1.5.3.0", 0, ok)});
    cases.push_back({"seven players", Assemble("1.5.3.0", 7, ok)});
    // One byte less than the 1424 the section must have.
    const Bytes shortNames[4] = {Bytes(1423, 0), setup, commands, {}};
    cases.push_back({"short names", Assemble("1.5.3.0", 1, shortNames)});
    // The header claims one player and the slots are within range, so the number of records is
    // what the case is about.
    const Bytes sevenRecords[4] = {names, SetupSection(7, {0, 1, 2, 3, 4, 5, 5}), commands, {}};
    cases.push_back({"seven player records", Assemble("1.5.3.0", 1, sevenRecords)});
    // Claims two records but brings the bytes of one.
    const Bytes lyingCount[4] = {names, SetupSection(2, {1}), commands, {}};
    cases.push_back({"count without records", Assemble("1.5.3.0", 1, lyingCount)});
    const Bytes unordered[4] = {names, SetupSection(2, {3, 1}), commands, {}};
    cases.push_back({"slots out of order", Assemble("1.5.3.0", 1, unordered)});
    // Slots run from 0 to 5, so 6 is the first one outside.
    const Bytes farSlot[4] = {names, SetupSection(1, {6}), commands, {}};
    cases.push_back({"slot out of range", Assemble("1.5.3.0", 1, farSlot)});
    const Bytes unknownKind[4] = {names, setup, CommandRecord(3, 14), {}};
    cases.push_back({"unknown command kind", Assemble("1.5.3.0", 1, unknownKind)});
    // A control command, kind 0, is longer than 32 bytes, so this one ends before its last field.
    const Bytes cutRecord[4] = {names, setup, CommandRecord(0, 32), {}};
    cases.push_back({"cut command", Assemble("1.5.3.0", 1, cutRecord)});
    Bytes trailing = Deflate(commands);
    // The extra byte lies within the section's stated size but after the end of its zlib stream.
    // Unpacking alone can succeed on it, so the reader has to compare what was used with what was
    // there.
    trailing.push_back(0);
    const Bytes trailingSection[4] = {Deflate(names), Deflate(setup), trailing, Deflate({})};
    cases.push_back({"bytes after a stream", Assemble("1.5.3.0", 1, trailingSection, true)});
    // Zeros pack very small, so the file itself is short and only the unpacked size passes the
    // limit. The excess is 8 bytes, one whole configuration pair, so the length is not wrong in
    // another way.
    const Bytes huge[4] = {names, setup, commands, Bytes(kReplayMaxSection + 8, 0)};
    cases.push_back({"section beyond 16 MiB", Assemble("1.5.3.0", 1, huge)});
    // The match's settings after the record: another tag, a count beyond any table, a value cut
    // off, bytes after the last one.
    const auto withSettings = [&](const Bytes& tail) {
        // Works on a copy of the valid set-up section, so the tail is the only difference between
        // these cases.
        Bytes section = setup;
        section.insert(section.end(), tail.begin(), tail.end());
        const Bytes raw[4] = {names, section, commands, {}};
        return Assemble("1.5.3.0", 1, raw);
    };
    // One setting in bytes: the tag, a count of 1, a name length of 3 with "fps", the type 1, a
    // value length of 4 and the value 60, low bytes first.
    const Bytes oneSetting = {'M', 'S', 'E', 'T', 1, 0, 0, 0, 3, 'f', 'p', 's', 1, 4, 0, 60, 0, 0, 0};
    cases.push_back({"settings of another tag", withSettings({'M', 'S', 'E', 'X', 0, 0, 0, 0})});
    // The count is 0x7FFFFFFF with no entry behind it, so it must not be trusted for reserving
    // memory or for looping.
    cases.push_back({"settings without end", withSettings({'M', 'S', 'E', 'T', 0xFF, 0xFF, 0xFF, 0x7F})});
    // The value states four bytes but only three are left.
    cases.push_back({"a setting cut off", withSettings(Bytes(oneSetting.begin(), oneSetting.end() - 1))});
    Bytes afterSettings = oneSetting;
    afterSettings.push_back(7);
    cases.push_back({"bytes after the settings", withSettings(afterSettings)});

    platform::ReportCapture capture;
    for (const Case& c : cases) {
        // The checks after this call run for each case, so a file that was taken over in part
        // would be noticed right after it and not at the end.
        EXPECT_FALSE(recorder->LoadReplayBytes(c.file.data(), c.file.size())) << c.what;
        // What was loaded before is still there, in playback.
        EXPECT_EQ(recorder->GetState(), CReplayRecorder::REPLAY_PLAYING) << c.what;
        ASSERT_NE(recorder->GetControlCommands(10), nullptr) << c.what;
        EXPECT_EQ(recorder->GetControlCommands(10)->size(), 2u) << c.what;
        EXPECT_EQ(recorder->LoadSeed(0), 111) << c.what;
    }
    const std::vector<std::string> lines = capture.DebugTexts();
    size_t reports = 0;
    for (const std::string& l : lines) reports += l.find("damaged replay") != std::string::npos;
    // One report for each refused file, none missing and none doubled.
    EXPECT_EQ(reports, cases.size());
    // A well-formed file with a trailing partial configuration pair still loads.
    Bytes setupWithSettings = setup;
    setupWithSettings.insert(setupWithSettings.end(), oneSetting.begin(), oneSetting.end());
    // A configuration pair takes 8 bytes, so 12 bytes hold one pair and half of another. The half
    // is dropped without refusing the file.
    const Bytes partial[4] = {names, setupWithSettings, commands, Bytes(12, 1)};
    const Bytes fine = Assemble("1.5.3.0", 1, partial);
    EXPECT_TRUE(recorder->LoadReplayBytes(fine.data(), fine.size()));
    EXPECT_EQ(recorder->m_OwnConfig.size(), 1u);
    EXPECT_FALSE(recorder->LoadReplay("missing.rzk"));
}

// A room match's replay keeps its length, its clock's flags and every setting of the match; a
// playback puts the settings in force over the watching game's (which come back after it). A
// file without its settings is refused, with a report, and the watching game's settings stay: its
// frames would go another way than the match went.
TEST_F(ReplayTest, TheMatchsLengthAndSettingsComeBackAndHoldWhileItPlays) {
    systemtest::DataObjects data(MODE_NORMAL);
    ASSERT_NE(SETTINGS, nullptr);
    // These are the values the match is played with. They go into the recording through the
    // snapshot below, in place of the single setting that Record stored.
    SETTINGS->periodTime = 90;
    SETTINGS->gravity = 0.25f;
    SETTINGS->version = OrvoString("played");
    Record();
    recorder->m_Setup.SetMatchLength(11579);
    recorder->m_Setup.m_RedZone = 1;
    recorder->m_Setup.m_HalfTime = 1;
    recorder->m_Setup.m_Settings = Settings_Snapshot(*SETTINGS);
    ASSERT_TRUE(recorder->SaveReplay(u"match.rzk"));
    // The watching game has other settings.
    SETTINGS->periodTime = 60;
    SETTINGS->gravity = 0.5f;
    SETTINGS->version = OrvoString("watching");
    // The watching game's own configuration is replaced by loading as well, so it is kept here for
    // comparing after the playback.
    const std::map<int32_t, float> watcherConfig = recorder->m_OwnConfig = {{7, 99.0f}};
    ASSERT_TRUE(recorder->LoadReplay("match.rzk"));
    EXPECT_EQ(recorder->m_Setup.MatchLength(), 11579);
    EXPECT_EQ(recorder->m_Setup.m_RedZone, 1);
    EXPECT_EQ(recorder->m_Setup.m_HalfTime, 1);
    EXPECT_EQ(recorder->m_Setup.m_Settings.size(), size_t(kSettingCount));
    EXPECT_EQ(SETTINGS->GetPeriodTime(), 90u);
    EXPECT_EQ(SETTINGS->GetGravity(), 0.25f);
    EXPECT_EQ(SETTINGS->GetVersion(), "played");
    EXPECT_EQ(recorder->m_OwnConfig, (std::map<int32_t, float>{{3, -2.0f}, {7, 1.5f}}));
    // Brings back both the settings and the configuration from before the load.
    recorder->RestoreWatcherSettings();
    EXPECT_EQ(SETTINGS->GetPeriodTime(), 60u);
    EXPECT_EQ(SETTINGS->GetGravity(), 0.5f);
    EXPECT_EQ(SETTINGS->GetVersion(), "watching");
    EXPECT_EQ(recorder->m_OwnConfig, watcherConfig);
    // Files of a game that kept its length but not its settings, or neither (another program's,
    // an older game's): refused, with the watching game's settings kept, and the replay screen
    // says why it does not play them.
    recorder->OnMatchEnd();
    const struct {
        const char* what;
        int32_t length;
        const char* why;
    } withoutSettings[] = {{"with its length", 11579, "without the settings of its match"},
                           {"without its length", 0, "without the length of its match"}};
    for (const auto& c : withoutSettings) {
        SCOPED_TRACE(c.what);
        CReplayContents contents;
        // One player is enough for the file to pass the other checks, which leaves the missing
        // settings as the reason for the refusal.
        contents.m_Setup.m_Players[0].fill(0);
        contents.m_Setup.SetMatchLength(c.length);
        const Bytes file = ReplayFile_Write(contents);
        platform::ReportCapture capture;
        EXPECT_FALSE(recorder->LoadReplayBytes(file.data(), file.size()));
        EXPECT_NE(capture.DebugOutputText().find("the replay holds no settings of its match"),
                  std::string::npos)
            << capture.DebugOutputText();
        EXPECT_EQ(SETTINGS->GetPeriodTime(), 60u);
        EXPECT_EQ(SETTINGS->GetVersion(), "watching");
        EXPECT_NE(CStageReplay::Unplayable(contents.m_Setup).find(c.why), std::string::npos);
    }
    // A recording whose set-up brought no settings is saved with those in force.
    Record();
    // Record has stored settings, so they are taken out again. SaveReplay then has to fill the gap
    // from SETTINGS.
    recorder->m_Setup.m_Settings.clear();
    ASSERT_TRUE(recorder->SaveReplay(u"unset.rzk"));
    const Bytes saved = ReadFile("unset.rzk");
    CReplayContents back;
    std::string error;
    // Read by the file function and not by a recorder, as loading would put the file's settings in
    // force and the comparison below would lose its meaning.
    ASSERT_TRUE(ReplayFile_Read(saved.data(), saved.size(), back, error)) << error;
    EXPECT_EQ(back.m_Setup.m_Settings, Settings_Snapshot(*SETTINGS));
}

// ---- A match in lockstep, recorded and played back ----

uint64_t CommandHash(uint64_t hash, uint32_t slot, const CNetCommand& c) {
    // One byte for the slot, four each for type and target and twelve for the position make 21;
    // the flag is added after them. The running number is left out because commands received from
    // the wire do not carry it.
    uint8_t bytes[21];
    bytes[0] = uint8_t(slot);
    platform::StoreU32LE(bytes + 1, uint32_t(c.m_Type));
    platform::StoreU32LE(bytes + 5, uint32_t(c.m_Target));
    // The bits of the position are hashed, so even the smallest difference between two peers or
    // after loading counts.
    for (int i = 0; i < 3; ++i) platform::StoreU32LE(bytes + 9 + 4 * i, platform::FloatBits(c.m_Pos[i]));
    const uint8_t flag = c.m_Flag;
    return orvotest::Fnv(orvotest::Fnv(hash, bytes, sizeof bytes), &flag, 1);
}

TEST_F(ReplayTest, AMatchRecordedFromLockstepPlaysBackWithTheSameCommands) {
    // Time only passes when the loop below moves this clock, so the run does not depend on the
    // speed of the machine.
    platform::FakeClock clock(5000);
    orvotest::CLossyLink link(clock, 3, 0.15, 2000, 40000);
    const std::string settings = orvotest::WriteThreadMode(m_Folder, 0);
    std::vector<std::unique_ptr<orvotest::CPeer>> peers;
    std::vector<int32_t> ids;
    for (int s = 0; s < 3; ++s) {
        peers.push_back(std::make_unique<orvotest::CPeer>(link, clock, 2001 + s, s, settings));
        ids.push_back(2001 + s);
        // Peers reach each other only through the link, so each has to be attached before the
        // match begins.
        link.Attach(peers.back().get());
    }
    // Every peer decodes its channel-0 blocks into commands and hashes them per frame; the
    // first peer also hands them to the recorder.
    std::vector<std::vector<uint64_t>> live(3);
    for (int s = 0; s < 3; ++s)
        peers[s]->m_Tap = [&, s](size_t frame, uint32_t slot, const uint8_t* data, uint32_t length) {
            // New frames start from a fixed value, which a frame without commands keeps. The
            // playback below starts from the same one, so empty frames compare equal.
            if (live[s].size() <= frame) live[s].resize(frame + 1, 1469598103934665603ull);
            // A block may hold several commands one after the other. Bytes at its end that do not
            // make up a whole command are passed over.
            for (uint32_t at = 0; at + CNetCommand::kWireSize <= length; at += CNetCommand::kWireSize) {
                CNetCommand c;
                c.Unpack(data + at);
                live[s][frame] = CommandHash(live[s][frame], slot, c);
                // The peers all see the same commands, so recording from more than one would store
                // each command several times.
                if (s == 0) recorder->RecordControlCommand(int32_t(frame), c);
            }
        };
    // Recording starts before the peers do, so commands of the first frames are not missed.
    recorder->BeginRecording();
    recorder->m_Setup.m_Settings = kPlayedSettings;
    for (auto& p : peers) ASSERT_EQ(p->Begin(ids), 0);
    // Runs until the first peer has 90 frames; the limit on rounds ends the test if the lost
    // packets keep the match from moving on.
    for (uint32_t round = 0; round < 5000 && peers[0]->m_Hashes.size() < 90; ++round) {
        clock.Advance(10000);
        link.Deliver();
        for (auto& p : peers) {
            // Each peer gives input every fourth round, shifted by its seat: seat 0 in rounds 0
            // and 4, seat 1 in 3 and 7, seat 2 in 2 and 6. Frames therefore differ in who
            // contributes to them.
            if ((round + uint32_t(p->m_Seat)) % 4 == 0) {
                CNetCommand c;
                const float pos[3] = {float(round % 50) * 0.75f, 0.0f, -float(p->m_Seat) * 10.0f};
                // The target is set to the sender's seat, because the replay does not keep the
                // slot and the playback check has to get it from somewhere.
                c.Set(int32_t(round), int32_t(round % 15), p->m_Seat, pos, uint8_t(round & 1));
                uint8_t block[2 * CNetCommand::kWireSize];
                c.Pack(block);
                // A second command in the same block, differing only in its type, checks that
                // blocks are split and that the order within a frame holds.
                c.m_Type = 3;
                c.Pack(block + CNetCommand::kWireSize);
                p->m_Sync->PutInput(26, block, sizeof block);
            }
            p->m_Sync->Run();
        }
    }
    // The peers need not have reached the same frame when the loop ends, so only frames that all
    // three have are compared.
    const size_t frames =
        std::min({peers[0]->m_Hashes.size(), peers[1]->m_Hashes.size(), peers[2]->m_Hashes.size()});
    ASSERT_GE(frames, 60u);
    // The peers have to agree among themselves first; otherwise a matching replay would only match
    // one of them.
    for (int s = 1; s < 3; ++s)
        for (size_t f = 0; f < frames && f < live[s].size(); ++f) ASSERT_EQ(live[s][f], live[0][f]);
    recorder->OnMatchEnd();
    ASSERT_TRUE(recorder->SaveReplay(u"lockstep.rzk"));

    CReplayRecorder player;
    ASSERT_TRUE(player.LoadReplay("lockstep.rzk"));
    size_t withCommands = 0;
    for (size_t f = 0; f < live[0].size(); ++f) {
        uint64_t hash = 1469598103934665603ull;
        if (const std::list<CNetCommand>* list = player.GetControlCommands(int32_t(f))) {
            // The target stands in for the slot, as the sender put its seat there. Hashing in list
            // order also checks that the order of commands survived the file.
            for (const CNetCommand& c : *list) hash = CommandHash(hash, uint32_t(c.m_Target), c);
            ++withCommands;
        }
        EXPECT_EQ(hash, live[0][f]) << "frame " << f;
    }
    // Without this the test could pass on empty frames alone, since those have equal hashes
    // anyway.
    EXPECT_GT(withCommands, 30u);
}

}  // namespace
