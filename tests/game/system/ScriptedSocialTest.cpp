// Clubs, friends and replays as a player uses them: the real game program played by the scripts
// under scripts/ through the screens by clicks, against the local server of the demo data that
// `make run` serves, kept in this process. Each checks what the script saw on the screens (its
// printed lines) and the other side: the server's log and state, or the files on disk.
#include "ScriptedPictures.h"
#include "ScriptedPlayerSupport.h"
#include "system/ReplayFile.h"

namespace {

namespace fs = std::filesystem;
using scriptedtest::ScriptedPlayer;

// The games started after it log on to `server` (the demo's, which `make run` serves) in place of
// the fixture's test data, with `answering` the fixture's pointer to the server it steps.
void Serve(orvotest::LocalServer& server, orvotest::TempFolder& data, orvotest::LocalServer*& answering) {
    answering = &server;
    data.Write("server.cfg",
               "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(server.Port()) + "\nend 0.0.0.0 0\n");
}

// The title of a replay's names section (UTF-16, little-endian, after the seven names).
std::u16string TitleOf(const CReplayContents& replay) {
    std::u16string title;
    for (size_t at = CReplayContents::kRoomNameOffset; at + 1 < replay.m_Names.size(); at += 2) {
        const char16_t unit = char16_t(replay.m_Names[at] | replay.m_Names[at + 1] << 8);
        if (unit == 0) break;
        title.push_back(unit);
    }
    return title;
}

// Files and folders under a folder whose names hold a backslash: paths written as one name in
// the folder above, where the system's backslash names were not turned into paths.
std::vector<std::string> BackslashNames(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename().string().find('\\') != std::string::npos)
            found.push_back(it->path().string());
    return found;
}

std::string Script(const char* name) {
    return std::string(ORVO_SCRIPTS_DIR) + "/" + name;
}

// Mira, in no club, founds one through the four founding steps: her founding card pays for it,
// the new club's own view and club list show it, and its leader disbands it again.
TEST_F(ScriptedPlayer, FoundsAClubWithTheFoundingCardAndDisbandsIt) {
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    Serve(demo, m_Data, m_pServer);
    Spawn(m_Run, Script("a-club-found.script"), "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    for (const char* line :
         {"script: the summary tells the new club's coins\n", "script: Night Owls is founded\n",
          "script: the club list holds Night Owls\n", "script: Night Owls is disbanded\n"})
        EXPECT_TRUE(Printed(line)) << line << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    for (const char* line : {"founded club 2 \"Night Owls\", paid with founding card object",
                             "club 2 disbanded by its leader alone", "club 2 dissolved"})
        EXPECT_TRUE(demo.Logged(line)) << line;
    m_pServer = &m_Server;
    // Mira's card with the question to disband: her level emblem and the club's symbol drawn,
    // and the message box clear of her figure's blue shirt.
    const std::string output = Output();
    const scriptedpictures::Picture picture = scriptedpictures::PictureOf(output, "disband");
    auto sheet = scriptedpictures::SheetOf(output, "disband");
    EXPECT_GT(scriptedpictures::ShareIn(picture, sheet["gui_club_club_right_memberinfo_emblem0"],
                                        scriptedpictures::Near(160, 140, 200)),
              0.4);
    EXPECT_GT(scriptedpictures::ShareIn(picture, sheet["gui_club_club_right_memberinfo_emblem2_0"],
                                        scriptedpictures::Near(237, 171, 153)),
              0.4);
    const auto blue = scriptedpictures::Near(45, 95, 200, 4);  // her plain shirt
    EXPECT_GT(scriptedpictures::ShareIn(picture, sheet["gui_club_club_right_memberinfo_root"], blue), 0.01)
        << "the figure stands on the card";
    EXPECT_LT(scriptedpictures::ShareIn(picture, sheet["gui_club_msg_root"], blue), 0.001);
}

// A club joined by application, the member ranked and her bonus paid by the club, as two
// players do it in turn on one server: Mira applies to club 1 from the join view; Kim, its
// leader, accepts from the mailbox's club entries, makes her an officer in the member list and
// raises the club's first attribute; Mira buys a bonus of it from the club's coins.
TEST_F(ScriptedPlayer, JoinsAClubByApplicationAndTheLeaderRanksTheNewMember) {
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    Serve(demo, m_Data, m_pServer);
    Spawn(m_Run, Script("a-club-join.script"), "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(Printed("script: Mira applied to Club 1\n")) << Output();
    EXPECT_TRUE(demo.Logged("applied to club 1")) << "the server keeps the application";

    Spawn(m_Run, Script("a-club-accept.script"), "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    for (const char* line :
         {"script: Mira's application is accepted\n", "script: Mira is an officer of Club 1\n"})
        EXPECT_TRUE(Printed(line)) << line << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    EXPECT_TRUE(demo.Logged("character 5002 joins club 1")) << "the leader's answer took her in";
    EXPECT_TRUE(demo.Logged("character 5002 of club 1 is of class 3 now")) << "the server ranked her";
    EXPECT_TRUE(Printed("script: the club's first attribute is raised\n")) << Output();
    EXPECT_TRUE(demo.Logged("club 1 attributes raised for 500 coins"));

    // The new member buys a bonus of the raised attribute, paid from the club's coins.
    Spawn(m_Run, Script("a-club-bonus.script"), "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    EXPECT_TRUE(Printed("script: Mira bought the bonus from the club's coins\n")) << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    EXPECT_TRUE(demo.Logged("character 5002 bought a club bonus for 100 coins"));
    m_pServer = &m_Server;
}

// Kim's friend list: Lee added by name, then removed through his row's menu.
// Lee, a second player on a raw link, makes a room with a password and invites Kim once her
// script says she waits in the room list: her menu shows his invitation, and accepting it takes
// her into his room, which the password keeps closed to the others.
TEST_F(ScriptedPlayer, IsInvitedIntoAPlayersRoomAndJoinsItFromTheMenu) {
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    Serve(demo, m_Data, m_pServer);
    using orvotest::T;
    using orvotest::V;
    const auto wait = [&](orvotest::RawLink& link, uint16_t id) {
        return orvotest::Until(
            [&] {
                demo.Step();
                link.Poll();
            },
            [&] { return link.Find(id) != nullptr; });
    };
    orvotest::RawLink login(demo.Port());
    ASSERT_TRUE(wait(login, 0x2000));
    login.Request(0x3000, {V(9950), V(0)});
    ASSERT_TRUE(wait(login, 0x2003));
    const orvotest::Bytes& address = login.Find(0x2003)->body;
    const uint32_t lee = uint32_t(address[20] | address[21] << 8 | address[22] << 16) | uint32_t(address[23])
                                                                                            << 24;
    orvotest::RawLink link(uint16_t(address[16] | address[17] << 8));
    ASSERT_TRUE(wait(link, 0x2004));
    link.Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(lee)});
    ASSERT_TRUE(wait(link, 0x200A));
    link.Request(0x3020, {V(lee), V(5101)});
    link.Request(0x3003, {V(1)});
    ASSERT_TRUE(wait(link, 0x200E));
    const uint8_t data[4] = {1, 0, 1, 0};  // map 1, the normal game
    link.Request(0x3006, {V(lee), V(1), V(2), V(1), T(u"Lee's room"), T(u"keep out"), V(4), T(data, 4)});
    ASSERT_TRUE(wait(link, 0x201F));
    // The room's invitation as Lee's room screen writes it: his emblem, the room's name and
    // number, two players, the map and the mode.
    uint8_t record[80] = {};
    record[0] = 0xF6, record[1] = 0x01;  // the striker emblem, 502
    const std::u16string name = u"Lee's room";
    for (size_t i = 0; i < name.size(); ++i) record[4 + 2 * i] = uint8_t(name[i]);
    record[68] = 1;
    record[70] = link.Find(0x201F)->body[4];
    record[72] = 2, record[76] = 1, record[78] = 1;

    Spawn(m_Run, Script("a-room-invite.script"), "player1", m_Game);
    bool invited = false;
    const int status = WaitEnd([&] {
        link.Poll();
        if (invited || !Printed("script: Kim waits in the room list\n")) return;
        link.Request(0x1075, {V(lee), V(5001), V(1), V(record[70]), V(80), T(record, 80)});
        invited = true;
    });
    ASSERT_EQ(status, 0) << Output();
    EXPECT_TRUE(Printed("script: Kim is in Lee's room by his invitation\n")) << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    EXPECT_TRUE(demo.Logged("character 5101 invites character 5001 to room 1"));
    EXPECT_EQ(demo.CountLogged("joined room 1 of lobby 1"), 2u) << "Lee, then Kim";
    m_pServer = &m_Server;
}

TEST_F(ScriptedPlayer, RemovesAFriendFromTheFriendList) {
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    Serve(demo, m_Data, m_pServer);
    Spawn(m_Run, Script("a-friend-remove.script"), "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    for (const char* line : {"script: Lee is a friend\n", "script: Lee is no friend any more\n"})
        EXPECT_TRUE(Printed(line)) << line << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    EXPECT_TRUE(demo.Logged("character 5001 befriends character 5101")) << "the server added him";
    EXPECT_TRUE(demo.Logged("character 5001 removes friend 5101")) << "the server removed him";
    m_pServer = &m_Server;
}

// A replay of Kim's, of the date and the title given, as the game saves it.
std::vector<uint8_t> ReplayOf(int day, const std::u16string& title) {
    CReplayContents replay;
    replay.m_Saved = CReplayDateTime{2026, 12, day, 20, 30, 0};
    replay.m_HumanPlayers = 2;
    replay.m_GameModeIndex = 1;
    const std::u16string maker = u"Kim";
    for (size_t i = 0; i < maker.size(); ++i) replay.m_Names[2 * i] = uint8_t(maker[i]);
    for (size_t i = 0; i < title.size(); ++i)
        replay.m_Names[CReplayContents::kRoomNameOffset + 2 * i] = uint8_t(title[i]);
    return ReplayFile_Write(replay);
}

// The replay browser over two replays in the player's data folder: the newer, "Cup", renamed
// through its information's edit panel, which rewrites its file; the older deleted with its file.
TEST_F(ScriptedPlayer, RenamesAndDeletesAReplayInTheReplayBrowser) {
    const std::string replays = "data/orvo/Replay";  // in the run's XDG_DATA_HOME
    m_Run.MakeFolder(replays);
    m_Run.Write(replays + "/cup.rzk", ReplayOf(2, u"Cup"));
    const std::string friendly = m_Run.Write(replays + "/friendly.rzk", ReplayOf(1, u"Friendly"));

    Spawn(m_Run, Script("a-replay.script"), "player1", m_Game);
    ASSERT_EQ(WaitEnd(), 0) << Output();
    for (const char* line : {"script: the replay is renamed\n", "script: the replay is deleted\n"})
        EXPECT_TRUE(Printed(line)) << line << Output();
    EXPECT_TRUE(Printed("errors reported: 0\n")) << Output();
    const std::string bytes = m_Run.Read(replays + "/cup.rzk");
    CReplayContents renamed;
    std::string error;
    ASSERT_TRUE(ReplayFile_Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), renamed, error))
        << error;
    EXPECT_EQ(TitleOf(renamed), u"Final of the cup");
    EXPECT_FALSE(fs::exists(friendly)) << "the deleted replay's file went with it";
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(m_Run / replays))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "nothing else written into the replay folder";
    // What the game wrote of the user's data (settings, info files, pictures) lies in folders.
    for (const std::string& folder : {m_Data.Path(), m_Run.Path()})
        EXPECT_EQ(BackslashNames(folder), std::vector<std::string>()) << folder;
}

}  // namespace
