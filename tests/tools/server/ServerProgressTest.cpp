// Player pages and cards, the own character's name, comment, training and friend options,
// missions, quests and lobby events: the project's client sends each request with its own
// sender, and every answer is read back by the client's handlers. A second player, on a raw
// link, watches what the server tells a friend.

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "net/KOGListLayouts.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "server/ServerDatabase.h"
#include "support/ServerTestSupport.h"
#include "support/SmallDisk.h"

namespace {

using orvotest::Bytes;
using orvotest::LocalServer;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

constexpr uint32_t kPlayerLine = 88;
constexpr uint32_t kPlayerData = 464;

// The recording client, which also keeps the bytes each record-carrying handler was given.
class ProgressClient final : public KOGRecordingClient {
public:
    ProgressClient() : KOGRecordingClient(nullptr) {}
    std::map<std::string, Bytes> kept;

    void OnGamePlayerPage(uint32_t word, uint32_t pages, uint32_t page, uint32_t count,
                          const uint8_t* records) override {
        Keep("OnGamePlayerPage", records, count * kPlayerLine);
        KOGRecordingClient::OnGamePlayerPage(word, pages, page, count, records);
    }
    void OnGamePlayerData(uint32_t flag, uint32_t value, const uint8_t* record) override {
        Keep("OnGamePlayerData", record, kPlayerData);
        KOGRecordingClient::OnGamePlayerData(flag, value, record);
    }
    void OnGameOnlinePlayerData(uint32_t flag, uint32_t value, const uint8_t* record) override {
        Keep("OnGameOnlinePlayerData", record, kPlayerData);
        KOGRecordingClient::OnGameOnlinePlayerData(flag, value, record);
    }
    void OnGameGetMissionResult(uint32_t value, uint32_t count, const uint8_t* records) override {
        Keep("OnGameGetMissionResult", records, count * 20);
        KOGRecordingClient::OnGameGetMissionResult(value, count, records);
    }
    void OnGameGetMissionRecord(uint32_t mission, uint32_t count, const uint8_t* records) override {
        Keep("OnGameGetMissionRecord", records, count * 76);
        KOGRecordingClient::OnGameGetMissionRecord(mission, count, records);
    }
    void OnGameGetQuestRecord(uint32_t charId, int32_t balance, uint32_t first, uint32_t second,
                              uint32_t count, const uint8_t* records) override {
        Keep("OnGameGetQuestRecord", records, count * KOGLists::kQuestLineSize);
        KOGRecordingClient::OnGameGetQuestRecord(charId, balance, first, second, count, records);
    }
    void OnGameLobbyEventRoomData(uint32_t lobby, const uint8_t* data) override {
        Keep("OnGameLobbyEventRoomData", data, 84);
        KOGRecordingClient::OnGameLobbyEventRoomData(lobby, data);
    }
    void OnMSG_CharacterData(uint32_t charId, uint32_t value, const uint8_t* data, uint32_t flag) override {
        Keep("OnMSG_CharacterData", data, 1096);
        KOGRecordingClient::OnMSG_CharacterData(charId, value, data, flag);
    }

private:
    void Keep(const char* name, const uint8_t* p, size_t n) { kept[name] = p ? Bytes(p, p + n) : Bytes(); }
};

uint32_t U32(const Bytes& b, size_t at) {
    return platform::LoadU32LE(&b.at(at + 3) - 3);
}
// The UTF-16 text of a fixed field, as narrow text.
std::string Text(const Bytes& b, size_t at, size_t bytes) {
    std::string s;
    for (size_t i = at; i + 1 < at + bytes && i + 1 < b.size(); i += 2) {
        const char16_t c = char16_t(b[i] | b[i + 1] << 8);
        if (!c) break;
        s.push_back(c < 128 ? char(c) : '?');
    }
    return s;
}

struct ServerProgress : ::testing::Test {
    platform::ReportSilencer silencer;  // first made, last gone
    std::unique_ptr<LocalServer> server = std::make_unique<LocalServer>();
    ProgressClient client;

    void SetUp() override { client.SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f); }

    bool Pump(const std::function<bool()>& done, RawLink* other = nullptr) {
        return orvotest::Until(
            [&] {
                server->Step();
                client.UpdateFrame();
                if (other) other->Poll();
            },
            done);
    }
    size_t Count(const std::string& name) const { return client.Count(name); }
    // Pumps until the handler has been called once more than before `send`.
    bool Answer(const std::string& name, const std::function<void()>& send) {
        const size_t before = Count(name);
        send();
        return Pump([&] { return Count(name) > before; });
    }
    std::string Last(const std::string& name) const {
        const KOGRecordedCall* c = client.Last(name);
        return c ? c->Text() : "(not called)";
    }
    const Bytes& Kept(const std::string& name) { return client.kept[name]; }

    // Kim of player1 in lobby 1.
    void PlayKim() {
        client.Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return client.Last("OnMSG_Login_OK") != nullptr; })) << client.Names();
        ASSERT_TRUE(Answer("OnMSG_Character_SelectOK", [&] { client.SendSelectCharacter(5001); }));
        ASSERT_TRUE(Answer("OnMSG_Channel_InfoUpdateOK", [&] { client.SendGetChannelInfo(); }));
        ASSERT_TRUE(Answer("OnMSG_Lobby_PlayerList", [&] { client.SendEnterLobby(1); }));
    }

    // Kim's room of one of a room mode (7 the mission mode's hub, 11 a quest's match), made
    // once; then a match of it, which the server starts and runs until its end.
    void MakeRoom(uint16_t mode) {
        ASSERT_TRUE(
            Answer("OnGameRoomSelfJoinOK", [&] { client.CreateRoom(u"Alone", nullptr, 1, 1, mode); }));
    }
    void StartMatch() {
        // Ready once the seat table names the own seat, not ready.
        ASSERT_TRUE(Pump([&] { return client.Room().GetOwnSeat() >= 0 && !client.Room().IsOwnSeatReady(); }));
        ASSERT_TRUE(Answer("OnGameInit", [&] { client.SendReady(); }));
        ASSERT_TRUE(Answer("OnGameStart", [&] { client.SendLoadingState(0, 1); }));
    }
    void EndMatch() {
        ASSERT_TRUE(Answer("OnGameEnd", [&] { client.SendMatchReady(); }));
    }
    // Pumps while the match runs its length (the test data's first quest lasts a second).
    void PlayOn(uint64_t milliseconds) {
        const uint64_t until = platform::SystemClock().NowMicroseconds() + milliseconds * 1000;
        Pump([&] { return platform::SystemClock().NowMicroseconds() >= until; });
    }

    // Lee of player2 on a raw link, in lobby 1; its user id in `user`.
    std::unique_ptr<RawLink> PlayLee(uint32_t* user) {
        RawLink login(server->Port());
        auto wait = [&](RawLink& link, uint16_t id) {
            return Pump([&] { return link.Find(id) != nullptr; }, &link);
        };
        EXPECT_TRUE(wait(login, 0x2000));
        login.Request(0x3000, {V(9950), V(0)});
        EXPECT_TRUE(wait(login, 0x2003));
        const Bytes& address = login.Find(0x2003)->body;
        *user = U32(address, 20);
        auto front = std::make_unique<RawLink>(platform::LoadU16LE(&address[16]));
        EXPECT_TRUE(wait(*front, 0x2004));
        front->Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(*user)});
        EXPECT_TRUE(wait(*front, 0x200A));
        front->Request(0x3020, {V(*user), V(5101)});
        EXPECT_TRUE(wait(*front, 0x3028));
        front->Request(0x3003, {V(1)});
        EXPECT_TRUE(wait(*front, 0x200E));
        return front;
    }
};

TEST_F(ServerProgress, ThePlayerListItsCardsAndAFriendsStatus) {
    PlayKim();
    uint32_t lee = 0;
    std::unique_ptr<RawLink> other = PlayLee(&lee);
    const uint32_t kim = client.GetUserID();

    // A page of the lobby's players, under the lobby's text word.
    ASSERT_TRUE(Answer("OnGamePlayerPage", [&] { client.SendGetPlayerPage(0); }));
    EXPECT_EQ(Last("OnGamePlayerPage"), "OnGamePlayerPage(11,1,0,2,ptr)");
    const Bytes page = Kept("OnGamePlayerPage");
    std::map<uint32_t, std::string> listed;
    for (size_t at = 0; at < page.size(); at += kPlayerLine) listed[U32(page, at)] = Text(page, at + 8, 64);
    EXPECT_EQ(listed, (std::map<uint32_t, std::string>{{kim, "Kim"}, {lee, "Lee"}}));
    EXPECT_EQ(U32(page, page.size() - 4) + U32(page, kPlayerLine - 4), 420u);  // both experiences

    // A line's card while its player plays that character; none for another character.
    ASSERT_TRUE(Answer("OnGamePlayerData", [&] { client.SendGetPlayerData(lee, 5101); }));
    EXPECT_EQ(Last("OnGamePlayerData"), "OnGamePlayerData(1,5101,ptr)");
    EXPECT_EQ(Text(Kept("OnGamePlayerData"), 4, 64), "Lee");
    ASSERT_TRUE(Answer("OnGamePlayerData", [&] { client.SendGetPlayerData(lee, 5002); }));
    EXPECT_EQ(Last("OnGamePlayerData"), "OnGamePlayerData(0,5002,null)");

    // A character's card: name, comment, match record, manner.
    ASSERT_TRUE(Answer("OnGameOnlinePlayerData", [&] { client.SendGetOnlinePlayerData(5001); }));
    EXPECT_EQ(Last("OnGameOnlinePlayerData"), "OnGameOnlinePlayerData(1,5001,ptr)");
    const Bytes card = Kept("OnGameOnlinePlayerData");
    EXPECT_EQ(Text(card, 68, 64), "Left foot");
    EXPECT_EQ(U32(card, 332), 12u);
    EXPECT_EQ(U32(card, 336), 7u);
    EXPECT_EQ(U32(card, 340), 120u);
    EXPECT_EQ(U32(card, 344), 20u);
    EXPECT_EQ(U32(card, 372), 40u);
    EXPECT_EQ(int32_t(U32(card, 424)), 1) << "the club the character names";
    ASSERT_TRUE(Answer("OnGameOnlinePlayerData", [&] { client.SendGetOnlinePlayerData(4242); }));
    EXPECT_EQ(Last("OnGameOnlinePlayerData"), "OnGameOnlinePlayerData(0,4242,null)");

    // Kim befriends Lee; Lee's change of screen reaches Kim as a friend's status, Kim's own
    // reaches nobody.
    ASSERT_TRUE(Answer("OnMSG_AddFriendOK", [&] { client.SendAddFriend(5101); }));
    other->Request(0x8041, {V(lee), V(2)});
    ASSERT_TRUE(Pump([&] { return client.Last("OnGameFriendPlayerDataUpdate") != nullptr; }, other.get()));
    EXPECT_EQ(Last("OnGameFriendPlayerDataUpdate"), "OnGameFriendPlayerDataUpdate(5101,2,0,0,300,11)");
    client.SendPlayerState(1);
    ASSERT_TRUE(Answer("OnGameCheckNewNameResult", [&] { client.SendCheckNewName(u"Neo"); }));
    other->Poll();  // what Kim's state brought went out with the answer
    EXPECT_EQ(other->Find(0x805C), nullptr);

    // The character screen's data of a character of the own account only.
    client.SendSelectCharacterData(5001, reinterpret_cast<const uint8_t*>("Kim"), 4);
    client.SendSelectCharacterData(5101, reinterpret_cast<const uint8_t*>("Lee"), 4);
    ASSERT_TRUE(Pump([&] { return server->Logged("character 5001 shown with 4 bytes of data"); }));
    EXPECT_FALSE(server->Logged("character 5101 shown"));
}

TEST_F(ServerProgress, TheOwnCharactersNameCommentTrainingAndOptions) {
    PlayKim();
    const std::pair<const char16_t*, std::string> names[] = {
        {u"kim", "OnGameCheckNewNameResult('kim',1)"},  // taken, whatever the case
        {u"Neo", "OnGameCheckNewNameResult('Neo',0)"},
        {u" Neo", "OnGameCheckNewNameResult(' Neo',2)"},
        {u"", "OnGameCheckNewNameResult('',2)"},
    };
    for (const auto& entry : names) {
        const char16_t* name = entry.first;
        ASSERT_TRUE(Answer("OnGameCheckNewNameResult", [&] { client.SendCheckNewName(name); }));
        EXPECT_EQ(Last("OnGameCheckNewNameResult"), entry.second);
    }

    // The own character's comment changes; another account's does not.
    client.SendChangeSelfComment(5001, u"Both feet now");
    client.SendChangeSelfComment(5101, u"Hijacked");
    ASSERT_TRUE(Answer("OnGameOnlinePlayerData", [&] { client.SendGetOnlinePlayerData(5001); }));
    EXPECT_EQ(Text(Kept("OnGameOnlinePlayerData"), 68, 64), "Both feet now");
    ASSERT_TRUE(Answer("OnGameOnlinePlayerData", [&] { client.SendGetOnlinePlayerData(5101); }));
    EXPECT_EQ(Text(Kept("OnGameOnlinePlayerData"), 68, 64), "");
    EXPECT_TRUE(server->Logged("names character 5101, which is not of its account"));

    // Friend options: the own character's only.
    client.SendChangeFriendMode(5101, 0x20);
    ASSERT_TRUE(Answer("OnGameChangeFriendMode", [&] { client.SendChangeFriendMode(5001, 0x24); }));
    EXPECT_EQ(Last("OnGameChangeFriendMode"), "OnGameChangeFriendMode(5001,36)");
    EXPECT_EQ(Count("OnGameChangeFriendMode"), 1u);

    // Kim has two stars: leaving level 0 is free, level 1 costs one, level 2 two more.
    ASSERT_TRUE(Answer("OnGameLevelUpOK", [&] { client.SendTrainAttribute(5001, 2); }));
    EXPECT_EQ(Last("OnGameLevelUpOK"), "OnGameLevelUpOK(5001,2,0)");
    ASSERT_TRUE(Answer("OnGameLevelUpOK", [&] { client.SendTrainAttribute(5001, 2); }));
    EXPECT_EQ(Last("OnGameLevelUpOK"), "OnGameLevelUpOK(5001,2,1)");
    ASSERT_TRUE(Answer("OnGameLevelUpError", [&] { client.SendTrainAttribute(5001, 2); }));
    EXPECT_EQ(Last("OnGameLevelUpError"), "OnGameLevelUpError(5001,3)");
    for (uint16_t code : {0, 13}) {
        ASSERT_TRUE(Answer("OnGameLevelUpError", [&] { client.SendTrainAttribute(5001, code); }));
        EXPECT_EQ(Last("OnGameLevelUpError"), "OnGameLevelUpError(5001,1)") << code;
    }
    ASSERT_TRUE(Answer("OnMSG_CharacterData", [&] { client.SendGetCharacterData(5001); }));
    const Bytes block = Kept("OnMSG_CharacterData");
    EXPECT_EQ(block.at(895 + 1), 2) << "code 2 is the second level byte";
    EXPECT_EQ(block.at(895 + 2), 0);
    EXPECT_EQ(platform::LoadU16LE(&block.at(110)), 1) << "one star left";
    EXPECT_EQ(U32(block, 948), 0x24u) << "the friend options";
    EXPECT_EQ(U32(block, 116), 12u) << "games played";
}

TEST_F(ServerProgress, MissionResultsGradesAndTheBestOfAMission) {
    PlayKim();
    // Kim's 240 in mission 0 reaches its two lower grades.
    ASSERT_TRUE(Answer("OnGameGetMissionResult", [&] { client.SendGetMissionRecord(5001); }));
    EXPECT_EQ(Last("OnGameGetMissionResult"), "OnGameGetMissionResult(5001,1,ptr)");
    Bytes result = Kept("OnGameGetMissionResult");
    EXPECT_EQ(U32(result, 4), 0u);
    EXPECT_EQ(U32(result, 12), 240u);
    EXPECT_EQ(Bytes(result.begin() + 16, result.begin() + 19), (Bytes{1, 1, 0}));

    // Lee holds the mission's best.
    ASSERT_TRUE(Answer("OnGameGetMissionRecord", [&] { client.SendGetMissionResult(0); }));
    EXPECT_EQ(Last("OnGameGetMissionRecord"), "OnGameGetMissionRecord(0,1,ptr)");
    EXPECT_EQ(U32(Kept("OnGameGetMissionRecord"), 4), 310u);
    EXPECT_EQ(Text(Kept("OnGameGetMissionRecord"), 8, 68), "Lee");

    // While the mission mode's room plays: a better end raises Kim's best to the highest grade,
    // takes the mission's best and pays the gold grade's 30 coins; a worse one keeps it and pays
    // nothing; a mission the server does not know is not kept.
    ASSERT_NO_FATAL_FAILURE(MakeRoom(7));
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    ASSERT_TRUE(Answer("OnGameSelfBalance", [&] { client.SendMissionEnd(5001, 0, 330, 0); }));
    EXPECT_EQ(Last("OnGameSelfBalance"), "OnGameSelfBalance(130,0,2)");
    ASSERT_TRUE(Answer("OnGameGetMissionResult", [&] { client.SendMissionEnd(5001, 0, 50, 0); }));
    result = Kept("OnGameGetMissionResult");
    EXPECT_EQ(U32(result, 12), 330u);
    EXPECT_EQ(Bytes(result.begin() + 16, result.begin() + 19), (Bytes{1, 1, 1}));
    // The gold grade once more pays nothing.
    ASSERT_TRUE(Answer("OnGameGetMissionResult", [&] { client.SendMissionEnd(5001, 0, 340, 0); }));
    EXPECT_EQ(Count("OnGameSelfBalance"), 1u);
    EXPECT_TRUE(server->Logged("character 5001 is paid a mission reward of 30 (coins)"));
    client.SendMissionEnd(5001, 9, 100, 0);
    ASSERT_TRUE(Answer("OnGameGetMissionRecord", [&] { client.SendGetMissionResult(0); }));
    EXPECT_EQ(Text(Kept("OnGameGetMissionRecord"), 8, 68), "Kim");
    EXPECT_TRUE(server->Logged("mission 9 is not one of this server"));
    ASSERT_TRUE(Answer("OnGameGetMissionRecord", [&] { client.SendGetMissionResult(5); }));
    EXPECT_EQ(Last("OnGameGetMissionRecord"), "OnGameGetMissionRecord(5,0,null)");

    // The results of listed missions only; none of another account's character.
    const uint32_t listed[] = {5, 0};
    ASSERT_TRUE(Answer("OnGameGetMissionResult", [&] { client.SendMatchObjectList(5001, 2, listed); }));
    EXPECT_EQ(Last("OnGameGetMissionResult"), "OnGameGetMissionResult(5001,1,ptr)");
    ASSERT_TRUE(Answer("OnGameGetMissionResult", [&] { client.SendMatchObjectList(5001, 0, nullptr); }));
    EXPECT_EQ(Last("OnGameGetMissionResult"), "OnGameGetMissionResult(5001,0,null)");
    const size_t before = Count("OnGameGetMissionResult");
    client.SendGetMissionRecord(5101);
    ASSERT_TRUE(Answer("OnGameGetMissionRecord", [&] { client.SendGetMissionResult(0); }));
    EXPECT_EQ(Count("OnGameGetMissionResult"), before);
}

// A hostile client's mission results: one beyond what the mission can give (2147483647, the bits
// of no number, a negative count) and one with no mission match running are refused with the
// common error; the record, the mission's best and the coins stay as they were.
TEST_F(ServerProgress, AMissionResultIsOnlyOneTheMissionCanGiveWhileItsMatchRuns) {
    PlayKim();
    auto refused = [&](int32_t value) {
        SCOPED_TRACE(value);
        const size_t errors = Count("OnGameCommonError");
        ASSERT_TRUE(
            Answer("OnGameGetMissionResult", [&] { client.SendMissionEnd(5001, 0, uint32_t(value), 0); }));
        EXPECT_EQ(Count("OnGameCommonError"), errors + 1);
        EXPECT_EQ(Last("OnGameCommonError"), "OnGameCommonError(1)");
        EXPECT_EQ(U32(Kept("OnGameGetMissionResult"), 12), 240u);
    };
    refused(330);  // no match of the mission mode's room runs
    ASSERT_NO_FATAL_FAILURE(MakeRoom(11));
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    refused(330);  // a quest's match is no mission's
    ASSERT_NO_FATAL_FAILURE(EndMatch());
    // The room becomes the mission mode's.
    const uint16_t mapAndMode[2] = {1, 7};
    client.SendRoomMap(mapAndMode);
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    for (int32_t value : {2147483647, 501, -1}) refused(value);
    // A time of 80 seconds in a match that has run for less.
    float time = 8000.0f;
    int32_t bits = 0;
    std::memcpy(&bits, &time, sizeof bits);
    ASSERT_TRUE(Answer("OnGameCommonError", [&] { client.SendMissionEnd(5001, 5, uint32_t(bits), 0); }));
    EXPECT_TRUE(server->Logged("the result of mission 5 is refused: more play than its match has run"));
    ASSERT_NO_FATAL_FAILURE(EndMatch());
    refused(330);  // the match is over
    ASSERT_TRUE(Answer("OnGameSelfBalance", [&] { client.SendGetSelfBalance(5001); }));
    EXPECT_EQ(Last("OnGameSelfBalance"), "OnGameSelfBalance(100,0,2)");
    ASSERT_TRUE(Answer("OnGameGetMissionRecord", [&] { client.SendGetMissionResult(0); }));
    EXPECT_EQ(Text(Kept("OnGameGetMissionRecord"), 8, 68), "Lee");
    EXPECT_TRUE(server->Logged("the result of mission 0 is refused: a value it cannot give"));
    EXPECT_TRUE(
        server->Logged("the result of mission 0 is refused: no mission match of the character's runs"));
}

TEST_F(ServerProgress, QuestFeesWinsAndTheQuestRecord) {
    PlayKim();
    ASSERT_TRUE(Answer("OnGameGetQuestRecord", [&] { client.SendGetQuestRecord(5001); }));
    EXPECT_EQ(Last("OnGameGetQuestRecord"), "OnGameGetQuestRecord(5001,100,1,1,1,ptr)");
    EXPECT_EQ(U32(Kept("OnGameGetQuestRecord"), 4), 1u);
    EXPECT_EQ(U32(Kept("OnGameGetQuestRecord"), 12), 2u);

    // The free quest goes first: no coin is paid. Its match is played; the win, sent while the
    // match still runs, counts at the match's end and brings twice its 20 to the heart's
    // training, once.
    ASSERT_NO_FATAL_FAILURE(MakeRoom(11));
    ASSERT_TRUE(Answer("OnQuestPayEnd", [&] { client.SendQuestStart(5001, 1); }));
    EXPECT_EQ(Last("OnQuestPayEnd"), "OnQuestPayEnd(5001,1,1)");
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    client.SendQuestClear(5001, 1, 0);
    ASSERT_TRUE(Pump([&] { return server->Logged("the win waits for its match's end"); }));
    PlayOn(1000);
    const size_t records = Count("OnGameGetQuestRecord"), blocks = Count("OnMSG_CharacterData");
    ASSERT_NO_FATAL_FAILURE(EndMatch());
    // The quest record and the character's block follow the win unasked.
    ASSERT_TRUE(Pump(
        [&] { return Count("OnGameGetQuestRecord") > records && Count("OnMSG_CharacterData") > blocks; }));
    EXPECT_EQ(Last("OnGameGetQuestRecord"), "OnGameGetQuestRecord(5001,100,0,0,1,ptr)");
    EXPECT_EQ(U32(Kept("OnGameGetQuestRecord"), 12), 3u);
    EXPECT_EQ(U32(Kept("OnMSG_CharacterData"), 908), 40u) << "the heart's training";
    EXPECT_EQ(U32(Kept("OnMSG_CharacterData"), 216), 120u) << "the experience is not the quest's";

    // A quest that was not started cannot be won; the next start pays its fee, and a loss of its
    // match keeps it.
    client.SendQuestClear(5001, 1, 0);
    ASSERT_TRUE(Answer("OnGameSelfBalance", [&] { client.SendQuestStart(5001, 1); }));
    EXPECT_EQ(Last("OnQuestPayEnd"), "OnQuestPayEnd(5001,1,1)");
    EXPECT_EQ(Last("OnGameSelfBalance"), "OnGameSelfBalance(90,0,2)");
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    ASSERT_TRUE(Answer("OnGameGetQuestRecord", [&] { client.SendQuestFail(5001, 1, 0); }));
    ASSERT_NO_FATAL_FAILURE(EndMatch());
    // Given up before its match begins, a quest gives its fee back.
    ASSERT_TRUE(Answer("OnQuestPayEnd", [&] { client.SendQuestStart(5001, 1); }));
    ASSERT_TRUE(Answer("OnGameSelfBalance", [&] { client.SendQuestQuit(5001, 1, 0); }));
    EXPECT_EQ(Last("OnGameSelfBalance"), "OnGameSelfBalance(90,0,2)");
    EXPECT_EQ(U32(Kept("OnGameGetQuestRecord"), 12), 3u);
    EXPECT_TRUE(server->Logged("did not start it; ignored"));
    EXPECT_TRUE(server->Logged("character 5001 loses quest 1"));
    EXPECT_TRUE(server->Logged("leaves quest 1 before its match; its fee comes back"));
    // Given up while its match runs, it gives half of its coins back, as the question says; a
    // give-up after the match's end is a loss.
    ASSERT_TRUE(Answer("OnGameSelfBalance", [&] { client.SendQuestStart(5001, 1); }));
    EXPECT_EQ(Last("OnGameSelfBalance"), "OnGameSelfBalance(80,0,2)");
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    ASSERT_TRUE(Answer("OnGameSelfBalance", [&] { client.SendQuestQuit(5001, 1, 0); }));
    EXPECT_EQ(Last("OnGameSelfBalance"), "OnGameSelfBalance(85,0,2)");
    EXPECT_TRUE(
        server->Logged("character 5001 gives quest 1 up during its match; 5 of its 10 coins come back"));
    ASSERT_NO_FATAL_FAILURE(EndMatch());
    ASSERT_TRUE(Answer("OnQuestPayEnd", [&] { client.SendQuestStart(5001, 1); }));
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    ASSERT_NO_FATAL_FAILURE(EndMatch());
    ASSERT_TRUE(Answer("OnGameGetQuestRecord", [&] { client.SendQuestQuit(5001, 1, 0); }));
    EXPECT_EQ(Last("OnGameGetQuestRecord"), "OnGameGetQuestRecord(5001,75,0,0,1,ptr)");

    // A fee above the balance, an unknown quest, another account's character.
    ASSERT_TRUE(Answer("OnQuestPayEnd", [&] { client.SendQuestStart(5001, 2); }));
    EXPECT_EQ(Last("OnQuestPayEnd"), "OnQuestPayEnd(5001,0,0)");
    ASSERT_TRUE(Answer("OnQuestPayEnd", [&] { client.SendQuestStart(5001, 77); }));
    EXPECT_EQ(Last("OnQuestPayEnd"), "OnQuestPayEnd(5001,0,0)");
    const size_t paid = Count("OnQuestPayEnd");
    client.SendQuestStart(5101, 1);
    client.SendQuestQuit(5101, 1, 0);
    ASSERT_TRUE(Answer("OnGameGetQuestRecord", [&] { client.SendGetQuestRecord(5001); }));
    EXPECT_EQ(Count("OnQuestPayEnd"), paid);
    EXPECT_EQ(Last("OnGameGetQuestRecord"), "OnGameGetQuestRecord(5001,75,0,0,1,ptr)");
}

// A hostile client's quest: started and ended as won with no quest match played, over and over.
// Each win is refused with the common error: no win is counted, no training gained, the double
// reward not spent. A quest whose match was played and left or ended short spends its fee; one
// whose match never began keeps it for that match, and gives it back when it is left.
TEST_F(ServerProgress, AQuestIsOnlyWonByAMatchTheServerSawEnd) {
    PlayKim();
    // A match of another room mode is no quest match: the free quest stays with the quest.
    ASSERT_NO_FATAL_FAILURE(MakeRoom(7));
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    ASSERT_TRUE(Answer("OnQuestPayEnd", [&] { client.SendQuestStart(5001, 1); }));
    ASSERT_NO_FATAL_FAILURE(EndMatch());
    ASSERT_TRUE(Answer("OnGameCommonError", [&] { client.SendQuestClear(5001, 1, 0); }));
    EXPECT_TRUE(server->Logged("played no quest match for it; the quest keeps its fee"));
    // A quest match left before its end brings no win (and the free quest is spent).
    const uint16_t quest[2] = {1, 11};
    client.SendRoomMap(quest);
    ASSERT_TRUE(Answer("OnQuestPayEnd", [&] { client.SendQuestStart(5001, 1); }));
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    ASSERT_TRUE(Answer("OnMSG_Room_ExitOK", [&] { client.ExitRoom(); }));
    ASSERT_TRUE(Answer("OnGameCommonError", [&] { client.SendQuestClear(5001, 1, 0); }));
    EXPECT_TRUE(server->Logged("left its quest match before the end"));
    // A quest match of no time at all, its win told at once or after its end, wins nothing.
    ASSERT_NO_FATAL_FAILURE(MakeRoom(11));
    for (bool early : {true, false}) {
        ASSERT_TRUE(Answer("OnQuestPayEnd", [&] { client.SendQuestStart(5001, 1); }));
        ASSERT_NO_FATAL_FAILURE(StartMatch());
        if (early) client.SendQuestClear(5001, 1, 0);
        const size_t errors = Count("OnGameCommonError");
        ASSERT_NO_FATAL_FAILURE(EndMatch());
        if (!early) client.SendQuestClear(5001, 1, 0);
        ASSERT_TRUE(Pump([&] { return Count("OnGameCommonError") > errors; }));
    }
    EXPECT_TRUE(server->Logged("its quest match ended before the quest's length or without its goals"));
    EXPECT_TRUE(server->Logged("with 0 goals (its length 1 s, its goals 0): short"));
    // Then started and won again and again with no match at all: the first start pays its ten
    // coins, which the quest keeps for its match, and the others find it paid.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(Answer("OnQuestPayEnd", [&] { client.SendQuestStart(5001, 1); }));
        EXPECT_EQ(Last("OnQuestPayEnd"), "OnQuestPayEnd(5001,1,1)");
        ASSERT_TRUE(Answer("OnGameCommonError", [&] { client.SendQuestClear(5001, 1, 0); }));
        EXPECT_EQ(Last("OnGameCommonError"), "OnGameCommonError(1)");
    }
    ASSERT_TRUE(Answer("OnGameGetQuestRecord", [&] { client.SendGetQuestRecord(5001); }));
    EXPECT_EQ(Last("OnGameGetQuestRecord"), "OnGameGetQuestRecord(5001,70,0,1,1,ptr)")
        << "the double reward kept, and the last fee with its quest";
    ASSERT_TRUE(Answer("OnGameSelfBalance", [&] { client.SendQuestQuit(5001, 1, 0); }));
    EXPECT_EQ(Last("OnGameSelfBalance"), "OnGameSelfBalance(80,0,2)") << "the kept fee back";
    EXPECT_EQ(U32(Kept("OnGameGetQuestRecord"), 12), 2u) << "Kim's two wins of the data";
    ASSERT_TRUE(Answer("OnMSG_CharacterData", [&] { client.SendGetCharacterData(5001); }));
    EXPECT_EQ(U32(Kept("OnMSG_CharacterData"), 908), 0u) << "no training";
    EXPECT_EQ(U32(Kept("OnMSG_CharacterData"), 216), 120u) << "no experience";
    EXPECT_TRUE(server->Logged("played no quest match for it"));
}

// Kim's quest match ends, its win told while it ran, on a full disk: the win is hers all the same
// (the record, the training), told with no failure and not undone; once the disk has room again
// it is written, every row it changed (the server's stop finds nothing left unwritten).
TEST_F(ServerProgress, AQuestWonOnAFullDiskIsToldAndKeptOnceTheDiskHasRoom) {
    orvotest::TempFolder data;
    orvotest::SmallDisk disk(data.Path() + "/disk", 2048);
    if (!disk.Mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here (the test needs root)";
    orvotest::WriteTestData(data);
    const std::string database = data.Path() + "/disk/world.db";
    server = std::make_unique<LocalServer>(data.Path(), orvoserver::ServerOptions{}, database);
    client.SetServer("127.0.0.1", server->Port(), 0, 3, 0, 0.7f);
    PlayKim();
    ASSERT_NO_FATAL_FAILURE(MakeRoom(11));
    ASSERT_TRUE(Answer("OnQuestPayEnd", [&] { client.SendQuestStart(5001, 1); }));
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    client.SendQuestClear(5001, 1, 0);
    ASSERT_TRUE(Pump([&] { return server->Logged("the win waits for its match's end"); }));
    PlayOn(1000);
    disk.Fill();
    const size_t records = Count("OnGameGetQuestRecord"), blocks = Count("OnMSG_CharacterData");
    ASSERT_NO_FATAL_FAILURE(EndMatch());
    ASSERT_TRUE(Pump(
        [&] { return Count("OnGameGetQuestRecord") > records && Count("OnMSG_CharacterData") > blocks; }));
    EXPECT_EQ(Last("OnGameGetQuestRecord"), "OnGameGetQuestRecord(5001,100,0,0,1,ptr)");
    EXPECT_EQ(U32(Kept("OnGameGetQuestRecord"), 12), 3u) << "the win counted";
    EXPECT_EQ(U32(Kept("OnMSG_CharacterData"), 908), 40u) << "the heart's training";
    ASSERT_TRUE(Pump([&] { return server->Logged("is kept for a later write"); }));
    // Asked again while the disk is still full: nothing went back.
    ASSERT_TRUE(Answer("OnGameGetQuestRecord", [&] { client.SendGetQuestRecord(5001); }));
    EXPECT_EQ(Last("OnGameGetQuestRecord"), "OnGameGetQuestRecord(5001,100,0,0,1,ptr)");
    EXPECT_EQ(U32(Kept("OnGameGetQuestRecord"), 12), 3u);
    EXPECT_EQ(Count("OnGameCommonError"), 0u) << "no failure told";

    disk.Free();
    ASSERT_TRUE(Pump([&] { return server->Logged("written again"); }));
    server.reset();
    std::string error;
    auto kept = orvoserver::ServerDatabase::Open(database, &error);
    ASSERT_TRUE(kept) << error;
    orvoserver::DbTable quests, running;
    ASSERT_TRUE(kept->Read(orvoserver::DbTableId::Quests, quests, &error)) << error;
    ASSERT_TRUE(kept->Read(orvoserver::DbTableId::RunningQuests, running, &error)) << error;
    const orvoserver::DbValue kim = orvoserver::DbValue::Of(int64_t(5001));
    ASSERT_EQ(quests[kim].size(), 1u);
    EXPECT_EQ(quests[kim][0].at(2).integer, 3) << "the wins of quest 1";
    EXPECT_TRUE(running[kim].empty()) << "the quest is over";
}

TEST_F(ServerProgress, LobbyRatesAndTheEventLobbysRoomsAndTexts) {
    PlayKim();
    float rate = 0;
    uint32_t bits = 0;
    ASSERT_TRUE(Answer("OnGameLobbyStarRateUpdate", [&] { client.SendGetLobbyEvent(11); }));
    bits = uint32_t(std::stoul(client.Last("OnGameLobbyStarRateUpdate")->args[1]));
    std::memcpy(&rate, &bits, sizeof rate);
    EXPECT_EQ(client.Last("OnGameLobbyStarRateUpdate")->args[0], "11");
    EXPECT_EQ(rate, 1.5f);
    ASSERT_TRUE(Answer("OnGameLobbyStarRateUpdate", [&] { client.SendGetLobbyEvent(2); }));  // by its id
    bits = uint32_t(std::stoul(client.Last("OnGameLobbyStarRateUpdate")->args[1]));
    std::memcpy(&rate, &bits, sizeof rate);
    EXPECT_EQ(rate, 2.0f);
    ASSERT_TRUE(Answer("OnGameLobbyStarRateUpdate", [&] { client.SendGetLobbyEvent(99); }));
    EXPECT_EQ(Last("OnGameLobbyStarRateUpdate"), "OnGameLobbyStarRateUpdate(99,0)");

    ASSERT_TRUE(Answer("OnGameLobbyEventJoinRule", [&] { client.SendGetLobbyEventRule(11); }));
    EXPECT_EQ(Last("OnGameLobbyEventLobbyInfo"), "OnGameLobbyEventLobbyInfo(11,'The cup')");
    EXPECT_EQ(Last("OnGameLobbyEventRule"), "OnGameLobbyEventRule(11,'Goals count double')");
    EXPECT_EQ(Last("OnGameLobbyEventJoinRule"), "OnGameLobbyEventJoinRule(11,'Everyone')");
    const Bytes room = Kept("OnGameLobbyEventRoomData");
    EXPECT_EQ(U32(room, 0), 4097u);
    EXPECT_EQ(U32(room, 4), 3u) << "players minus one";
    EXPECT_EQ(platform::LoadU16LE(&room.at(8)), 7);
    EXPECT_EQ(Text(room, 10, 74), "Cup");
    // A lobby without an event room answers nothing.
    client.SendGetLobbyEventRule(12);
    ASSERT_TRUE(Answer("OnGameLobbyStarRateUpdate", [&] { client.SendGetLobbyEvent(12); }));
    EXPECT_EQ(Count("OnGameLobbyEventRoomData"), 1u);
    EXPECT_TRUE(server->Logged("lobby 12 holds no event"));
}

}  // namespace
