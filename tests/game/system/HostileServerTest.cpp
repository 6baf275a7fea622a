// The real game program against a hostile server: the local server behind a link that damages
// one message of the log-on, the character screen or the lobby (HostileLink.h), each case a game
// of its own beside the others. Whatever the server does, the player is told: the log-on ends
// with its message, a screen shows its box, or the game goes on as if nothing had happened;
// no case leaves the player waiting without a word, and each cause has its own words (a closed
// connection, a damaged message, a server that stopped answering, one that never answered the
// log-on, data the log-on waits for that never came). The table of what the player sees in each
// case is printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/system/GameProcessSupport.h"
#include "game/system/HostileLink.h"
#include "support/ServerTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using hostiletest::CDamageCase;
using hostiletest::EDamage;

// From the log-on through the character screen into the first lobby, its room list and a new room,
// whose start button shows once the room's information and its players have come.
const std::string kRoad =
    "limit 3000\nwait stage 1\nclick gui_character_info_play\nwait stage 2\nclick gui_lobby_join\n"
    "wait stage 16\nwait stage 3\nwait shown gui_menu_button\nclick gui_roomlist_list_new\n"
    "wait shown gui_roomlist_create\nclick gui_roomlist_create_create\nwait stage 4\n"
    "wait shown gui_room_main_start\nprint the room is reached\nquit\n";

struct COutcome {
    std::string seen;  // what the player is shown
    double seconds = 0;
    bool wordless = false;  // the game waited and said nothing
};

// What the player is shown.
const std::string kLostBox = "box: You are disconnected from server by msg error";
const std::string kClosedBox = "box: You are disconnected from server.";
const std::string kSilentBox = "box: You are disconnected from server: it stopped answering.";
const std::string kNoDataBox = "box: The server did not send the data of your account, please try it later.";
const std::string kLogOnLost = "log-on ends: You are disconnected from server by msg error";
const std::string kLogOnClosed = "log-on ends: You are disconnected from server.";
const std::string kLogOnSilent = "log-on ends: You are disconnected from server: it stopped answering.";
const std::string kLogOnNoAnswer = "log-on ends: Error : the server does not answer";
const std::string kGoesOn = "goes on into a room";
// The lobby shows its level bounds and keeps its join shut to a character outside them (a
// damaged level is one): the player waits for nothing, as a request that goes unanswered would
// have opened the stalled note first.
const std::string kJoinShut = "the lobby's join stays shut";
const std::string kStalledBox =
    "box: The server has not answered for 10 seconds. Your request still waits for its answer; please try "
    "again later "
    "if none comes.";

// A game on a local server of its own behind a hostile link.
class CHostileRun {
public:
    // `expected` is what the case is to show: the game is stopped at the first box it opens, or,
    // when another box than the stalled request's note is expected, at the first other box (the
    // note may come before the box that ends the wait, as a wait and a silence are timed from
    // moments a loaded machine sets apart). What the player saw is that box, whatever the game
    // shows while it ends. Told not to end at a box, the game plays its script to the end.
    CHostileRun(const CDamageCase& damage, const std::string& expected, bool endAtABox = true)
        : m_Server(ORVO_SERVER_DATA_DIR),
          m_Link(m_Server.Server().LoginPort(), m_Server.Server().FrontPort(), damage),
          m_Game(m_Link.LoginPort()),
          m_bEndAtABox(endAtABox),
          m_bPastTheNote(expected.rfind("box: ", 0) == 0 && expected != kStalledBox) {}

    bool Start(const std::string& script, const std::map<std::string, std::string>& extra) {
        m_Started = Clock::now();
        return m_Game.Ready() && m_Game.Start(script, "player1", extra);
    }
    // One round of the server, the link and the game; true once the game has ended.
    bool Step() {
        m_Server.Step();
        m_Link.Step();
        m_Game.Poll();
        if (!m_Game.Running()) {
            if (m_Ended == Clock::time_point()) m_Ended = Clock::now();
            return true;
        }
        // A box on the screens is what the player sees; the game is then asked to end.
        if (m_bEndAtABox && !m_Signalled && !SeenBox().empty()) {
            m_Game.Signal(SIGTERM);
            m_Signalled = true;
        }
        return false;
    }
    COutcome Outcome() const {
        COutcome o;
        const std::string out = m_Game.Output();
        o.seconds = std::chrono::duration<double>(m_Ended - m_Started).count();
        const auto quoted = [&](const std::string& tag) {
            const size_t at = out.find(tag);
            if (at == std::string::npos) return std::string();
            const size_t from = at + tag.size();
            return out.substr(from, out.find('\n', from) - from);
        };
        if (const std::string box = SeenBox(); !box.empty())
            o.seen = "box: " + box;
        else if (const std::string note = Boxes(); m_bPastTheNote && !note.empty())
            o.seen = "box: " + note;
        else if (const std::string failed = quoted("Game: the log-on failed: "); !failed.empty())
            o.seen = "log-on ends: " + failed;
        else if (out.find("script: the room is reached") != std::string::npos)
            o.seen = kGoesOn;
        else if (out.find("click gui_lobby_join failed: gui_lobby_join is disabled") != std::string::npos)
            o.seen = kJoinShut;
        else
            o.wordless = true;
        return o;
    }
    const hostiletest::CHostileLink& Link() const { return m_Link; }
    std::string Output() const { return m_Game.Output(); }
    // How many lines of the server's log hold `piece`.
    size_t ServerLogged(const std::string& piece) const { return m_Server.CountLogged(piece); }

private:
    // The text of the first box the game opened (a new text in an open box counts as one), or
    // of the first past `skipped`; empty when there is none.
    std::string Boxes(const std::string& skipped = std::string()) const {
        static const std::string kTag = "script: the game says \"";
        const std::string out = m_Game.Output();
        for (size_t at = out.find(kTag); at != std::string::npos; at = out.find(kTag, at + 1)) {
            const size_t from = at + kTag.size();
            const std::string line = out.substr(from, out.find('\n', from) - from);
            const std::string box = line.substr(0, line.rfind('"'));
            if (skipped.empty() || "box: " + box != skipped) return box;
        }
        return std::string();
    }
    // The box that ends the case: the first, or the first after the stalled request's note.
    std::string SeenBox() const { return Boxes(m_bPastTheNote ? kStalledBox : std::string()); }

    orvotest::LocalServer m_Server;
    hostiletest::CHostileLink m_Link;
    gametest::CGameProcess m_Game;
    Clock::time_point m_Started, m_Ended;
    bool m_bEndAtABox;
    bool m_Signalled = false;
    bool m_bPastTheNote;
};

struct CExpected {
    CDamageCase damage;
    std::string seen;  // empty: any word will do (random damage)
};

// The games' settings: a log-on's wait, a server's silence and the log-on screen's wait for the
// account's data shorter than the game's own (30, 30 and 90 s), the silence shorter than the
// waits, so that each case ends by the bound it tests, and the stalled request's note at the
// game's own 10 s; and the window a player's log-on gives (1024 x 768), in which the script's
// clicks find the menu's buttons. The game asks for a sign of life every 5 s: the silence leaves
// a loaded machine's server 5 s more to answer it, and the waits 15 s and 20 s beyond the silence
// for the steps before the bound's start.
const std::map<std::string, std::string> kSettings = {{"ORVO_LOGIN_RESOLUTION", "1"},
                                                      {"ORVO_LOGIN_TIMEOUT_MS", "25000"},
                                                      {"ORVO_SERVER_SILENCE_MS", "10000"},
                                                      {"ORVO_LOGON_DATA_TIMEOUT_MS", "30000"},
                                                      {"ORVO_REQUEST_STALL_MS", "10000"}};

// A game that shows no sign of ending this long is taken as hung (a guard, not a measure).
constexpr auto kHangGuard = std::chrono::minutes(10);

// Runs the cases side by side, a few at a time; checks what each showed and prints the table.
void RunCases(const std::vector<CExpected>& cases, const std::string& script = kRoad, size_t atOnce = 8) {
    for (size_t first = 0; first < cases.size(); first += atOnce) {
        std::vector<std::unique_ptr<CHostileRun>> runs;
        for (size_t i = first; i < std::min(cases.size(), first + atOnce); ++i) {
            runs.push_back(std::make_unique<CHostileRun>(cases[i].damage, cases[i].seen));
            EXPECT_TRUE(runs.back()->Start(script, kSettings)) << cases[i].damage.name;
        }
        const auto guard = Clock::now() + kHangGuard;
        for (bool all = false; !all && Clock::now() < guard;) {
            all = true;
            for (auto& run : runs) all = run->Step() && all;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            const CExpected& c = cases[first + i];
            const COutcome o = runs[i]->Outcome();
            std::printf("| %-38s | %-76s | %5.1f s |\n", c.damage.name,
                        o.wordless ? "(nothing)" : o.seen.c_str(), o.seconds);
            std::fflush(stdout);
            EXPECT_FALSE(o.wordless) << c.damage.name
                                     << "\nthe server's messages:" << runs[i]->Link().SeenText() << "\n"
                                     << runs[i]->Output();
            if (!c.seen.empty()) {
                EXPECT_EQ(o.seen, c.seen) << c.damage.name << "\n" << runs[i]->Output();
            }
            EXPECT_TRUE(c.damage.damage == EDamage::None || runs[i]->Link().Struck())
                << c.damage.name << ": the message never passed";
        }
    }
}

// The login server's and the front end's answers, inside the log-on's wait, and what the log-on
// brings that the game can go on without.
TEST(HostileServer, EveryFaultOfTheLogOnEndsItWithItsMessage) {
    RunCases({
        {{"nothing damaged", 0, EDamage::None}, kGoesOn},
        {{"login hello silent", 0x2000, EDamage::Silent}, kLogOnNoAnswer},
        {{"front address cut", 0x2003, EDamage::Cut}, kLogOnLost},
        {{"front address stalls in its package", 0x2003, EDamage::StallInside}, kLogOnSilent},
        {{"front address announces 16 MiB", 0x2003, EDamage::Announce}, kLogOnSilent},
        {{"front hello cut", 0x2004, EDamage::Cut}, kLogOnLost},
        {{"front hello silent", 0x2004, EDamage::Silent}, kLogOnNoAnswer},
        {{"log-on OK closed", 0x200A, EDamage::Close}, kLogOnClosed},
        {{"log-on OK in noise", 0x200A, EDamage::Garbage}, kLogOnLost},
        {{"log-on OK trickles", 0x200A, EDamage::Trickle}, kLogOnSilent},
        {{"shop list cut", 0x2037, EDamage::Cut}, kGoesOn},
        {{"shop info filled", 0x3025, EDamage::Fill}, kGoesOn},
        {{"UDP log-on cut", 0x202A, EDamage::Cut}, kGoesOn},
    });
}

// The data the log-on screen waits for before it goes on to the character screen: data that
// never comes ends the log-on within the screen's bound, as damaged data does, in words of its
// own.
TEST(HostileServer, TheLogOnScreenNeverWaitsWithoutAWord) {
    RunCases({
        {{"level table cut", 0x8091, EDamage::Cut}, kLostBox},
        {{"level table filled", 0x8091, EDamage::Fill}, kGoesOn},
        {{"level table announces 16 MiB", 0x8091, EDamage::Announce}, kSilentBox},
        {{"level table left out", 0x8091, EDamage::Drop}, kNoDataBox},
        {{"lobby list cut", 0x200B, EDamage::Cut}, kLostBox},
        {{"lobby list filled", 0x200B, EDamage::Fill}, kLostBox},
        {{"game list cut", 0x200C, EDamage::Cut}, kLostBox},
        {{"channel list's end silent", 0x200D, EDamage::Silent}, kSilentBox},
        {{"club list cut", 0x80CC, EDamage::Cut}, kLostBox},
        {{"club list filled", 0x80CC, EDamage::Fill}, kGoesOn},
        {{"account data cut", 0x3021, EDamage::Cut}, kLostBox},
        {{"account data filled", 0x3021, EDamage::Fill}, kGoesOn},
        {{"account data in noise", 0x3021, EDamage::Garbage}, kLostBox},
        {{"account data left out", 0x3021, EDamage::Drop}, kNoDataBox},
        {{"character data cut", 0x3022, EDamage::Cut}, kLostBox},
        {{"character data filled", 0x3022, EDamage::Fill}, kLostBox},
        {{"character data filled after its id", 0x3022, EDamage::Fill, 0, 20}, kGoesOn},
        {{"character data stalls in its package", 0x3022, EDamage::StallInside}, kSilentBox},
        {{"character data trickles", 0x3022, EDamage::Trickle}, kSilentBox},
        {{"character data closed", 0x3022, EDamage::Close}, kClosedBox},
        {{"character data left out", 0x3022, EDamage::Drop}, kNoDataBox},
        {{"character items cut", 0x3023, EDamage::Cut}, kLostBox},
        {{"character items filled", 0x3023, EDamage::Fill}, kLostBox},
        {{"character items silent", 0x3023, EDamage::Silent}, kSilentBox},
        {{"character items left out", 0x3023, EDamage::Drop}, kNoDataBox},
        {{"lobby list left out", 0x200B, EDamage::Drop}, kGoesOn},
        {{"club list left out", 0x80CC, EDamage::Drop}, kNoDataBox},
        {{"star rate cut", 0x8072, EDamage::Cut}, kGoesOn},
        {{"manner cut", 0x8026, EDamage::Cut}, kGoesOn},
        {{"club info cut", 0x80CD, EDamage::Cut}, kGoesOn},
    });
}

// The character screen's choice, the lobby, its room list and a room made there.
TEST(HostileServer, TheCharacterScreenAndTheLobbyNeverWaitWithoutAWord) {
    RunCases({
        {{"character chosen cut", 0x3028, EDamage::Cut}, kLostBox},
        {{"character chosen silent", 0x3028, EDamage::Silent}, kSilentBox},
        {{"character chosen announces 16 MiB", 0x3028, EDamage::Announce}, kSilentBox},
        {{"character chosen left out", 0x3028, EDamage::Drop}, kStalledBox},
        {{"friend list cut", 0x2033, EDamage::Cut}, kGoesOn},
        {{"club members cut", 0x80CA, EDamage::Cut}, kGoesOn},
        {{"lobby entered cut", 0x200E, EDamage::Cut}, kLostBox},
        {{"lobby entered silent", 0x200E, EDamage::Silent}, kSilentBox},
        {{"lobby entered stalls in its package", 0x200E, EDamage::StallInside}, kSilentBox},
        {{"lobby entered left out", 0x200E, EDamage::Drop}, kStalledBox},
        {{"lobby players cut", 0x2011, EDamage::Cut}, kLostBox},
        {{"lobby players filled", 0x2011, EDamage::Fill}, kLostBox},
        {{"lobby players left out", 0x2011, EDamage::Drop}, kGoesOn},
        {{"room page cut", 0x304C, EDamage::Cut}, kLostBox},
        {{"room page filled", 0x304C, EDamage::Fill}, kGoesOn},
        {{"room page closed", 0x304C, EDamage::Close}, kClosedBox},
        {{"room joined cut", 0x201F, EDamage::Cut}, kLostBox},
        {{"room joined silent", 0x201F, EDamage::Silent}, kSilentBox},
        {{"room joined left out", 0x201F, EDamage::Drop}, kStalledBox},
        {{"room info cut", 0x201E, EDamage::Cut}, kLostBox},
        {{"room info filled", 0x201E, EDamage::Fill}, kLostBox},
        {{"room info left out", 0x201E, EDamage::Drop}, kGoesOn},
        {{"room players cut", 0x201C, EDamage::Cut}, kLostBox},
        {{"room players filled", 0x201C, EDamage::Fill}, kLostBox},
        {{"room players left out", 0x201C, EDamage::Drop}, kStalledBox},
    });
}

// The lobby's lists, asked for as it opens after Play, are a request in flight like any other:
// asked once, waited for under the waiting ring, no lobby entered from the lists the log-on
// brought meanwhile, and a server that never sends them told as stalled, again at the next
// join asked for.
TEST(HostileServer, TheLobbyAsksForItsListsOnceAndWaitsForThem) {
    CHostileRun run({"lobby lists after Play left out", 0x200D, EDamage::Drop, 0, 16, 2}, kStalledBox, false);
    const std::string script =
        "limit 3000\nwait stage 1\nclick gui_character_info_play\nwait stage 2\n"
        "wait shown gui_message_waiting_anime\nprint the lobby waits for its lists\n"
        "wait shown gui_message_common\nclick gui_message_mc_ok\nwait hidden gui_message_common\n"
        "key Enter\nwait shown gui_message_common\nprint the join is told the stall\nquit\n";
    ASSERT_TRUE(run.Start(script, kSettings));
    const auto guard = Clock::now() + kHangGuard;
    while (!run.Step() && Clock::now() < guard) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::string out = run.Output();
    EXPECT_TRUE(run.Link().Struck()) << run.Link().SeenText();
    for (const char* line :
         {"script: the lobby waits for its lists\n", "script: the join is told the stall\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
    EXPECT_NE(out.find(kStalledBox.substr(std::strlen("box: "))), std::string::npos) << out;
    // The log-on's lists and the lobby's, and no lobby entered.
    EXPECT_EQ(run.ServerLogged("0x3002 SendGetChannelInfo"), 2u) << out;
    EXPECT_EQ(run.ServerLogged("0x3003 SendEnterLobby"), 0u) << out;
}

// Bytes changed at random in every message after the log-on: whatever the damage, the game goes
// on or says why it cannot. Data that never comes from a server that otherwise answers (a damage
// the log-on screen cannot tell from good data, such as another character's id in the account's
// list) is told as a stalled wait. Under the sanitizers the fixed cases above are enough.
TEST(HostileServer, RandomDamageNeverLeavesThePlayerWaitingWithoutAWord) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the random runs take minutes under the sanitizers";
#endif
    std::vector<CExpected> cases;
    static const char* const kNames[] = {"random damage 1", "random damage 2", "random damage 3",
                                         "random damage 4", "random damage 5", "random damage 6"};
    for (uint32_t seed = 1; seed <= 6; ++seed)
        cases.push_back({{kNames[seed - 1], 0, EDamage::Random, seed}, ""});
    RunCases(cases, std::string(kRoad).replace(0, std::strlen("limit 3000"), "limit 7200"));
}

}  // namespace
