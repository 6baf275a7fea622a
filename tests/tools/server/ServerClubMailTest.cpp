// Clubs and mail items between two players: the project's client on one side, a raw link on the
// other. A club is founded, a member of another club leaves it and applies, the founder answers
// from the club entries; an item travels with a mail and joins the reader's inventory on the
// first reading only.

#include <gtest/gtest.h>

#include <algorithm>

#include "net/KOGCatalogue.h"
#include "platform/Report.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::Bytes;
using orvotest::LocalServer;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

// The recording client, keeping the object ids of the item lists it reads.
struct ItemClient : KOGRecordingClient {
    using KOGRecordingClient::KOGRecordingClient;
    void OnGameAddCharItemObject(uint32_t charId, const KOGItemObjectRecord* object) override {
        KOGRecordingClient::OnGameAddCharItemObject(charId, object);
        objects.push_back(KOGGet32(object->bytes));
    }
    size_t Count(const std::string& name) const {
        return size_t(std::count_if(calls.begin(), calls.end(),
                                    [&](const KOGRecordedCall& c) { return c.name == name; }));
    }
    std::vector<uint32_t> objects;
};

struct ServerClubMail : ::testing::Test {
    platform::ReportSilencer silencer;
    LocalServer server;
    ItemClient kim{nullptr};       // player1, playing Mira (5002, in no club) or Kim (5001)
    std::unique_ptr<RawLink> lee;  // player2, playing Lee (5101, a member of Kim's club 1)
    uint32_t leeUser = 0;

    bool Pump(const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                server.Step();
                kim.UpdateFrame();
                if (lee) lee->Poll();
            },
            done);
    }
    bool LeeGot(uint16_t id, size_t nth = 0) {
        return Pump([&] { return lee->Find(id, nth) != nullptr; });
    }
    // The fields of the n-th message `id` that Lee received, read with the client's own row.
    KOGFieldValues LeeFields(uint16_t id, size_t nth = 0) {
        KOGFieldValues f;
        const char* reason = "";
        const Message* m = lee->Find(id, nth);
        EXPECT_NE(m, nullptr) << std::hex << id;
        if (m) {
            EXPECT_TRUE(KOGReadFields(KOGCatalogueRow(KOGTransport::Tcp, id)->layout, m->body.data(),
                                      uint32_t(m->body.size()), f, &reason))
                << reason;
        }
        return f;
    }
    using Message = orvotest::Message;

    void SetUp() override {
        RawLink login(server.Port());
        ASSERT_TRUE(Pump([&] { return login.Poll(), login.Find(0x2000) != nullptr; }));
        login.Request(0x3000, {V(9950), V(0)});
        ASSERT_TRUE(Pump([&] { return login.Poll(), login.Find(0x2003) != nullptr; }));
        const Bytes& address = login.Find(0x2003)->body;
        leeUser = ONC::LoadUInt32(&address[20]);
        lee = std::make_unique<RawLink>(ONC::LoadUInt16(&address[16]));
        ASSERT_TRUE(LeeGot(0x2004));
        lee->Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(leeUser)});
        ASSERT_TRUE(LeeGot(0x200A));
        lee->Request(0x3020, {V(leeUser), V(5101)});
        ASSERT_TRUE(LeeGot(0x3028));

        kim.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
        kim.Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return kim.Last("OnMSG_Login_OK"); }));
    }
    void Play(uint32_t character) {
        kim.SendSelectCharacter(character);
        ASSERT_TRUE(Pump([&] { return kim.Last("OnMSG_Character_SelectOK"); }));
    }
    std::string KimText(const std::string& name) const {
        const KOGRecordedCall* c = kim.Last(name);
        return c ? c->Text() : "(not called)";
    }
};

TEST_F(ServerClubMail, FoundApplyAnswerAndJoin) {
    Play(5002);
    uint8_t record[164] = {};
    KOGPutFixedText(record, u"Night Owls", 32);
    KOGPut32(record + 64 + 4 * 2, 10000);  // an outfit item, first row
    KOGPut32(record + 160, 0x00020003);    // the emblem
    kim.SendGuildCreate(0, record, u"We play late.");
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildCreateOK") && lee->Find(0x80B0); }));
    const KOGFieldValues created = LeeFields(0x80B0);
    const uint32_t club = uint32_t(created.args[0].i);
    EXPECT_EQ(created.args[1].i, 5002);
    EXPECT_EQ(created.args[4].i, 0x00020003);
    EXPECT_EQ(KOGNarrow(reinterpret_cast<const char16_t*>(created.args[6].p)), "Night Owls");

    // A second club of that name, or a founder already in a club, is refused.
    kim.SendGuildCreate(0, record, u"");
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildError"); }));
    EXPECT_EQ(KimText("OnGuildError"), "OnGuildError(5)");  // "a formal member of another club"

    // The list holds club 1 (of the data) and the new one; the information carries the outfit.
    kim.SendGetGuildList();
    kim.SendGetGuildInfo(club);
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildList") && kim.Last("OnGuildInfo"); }));
    EXPECT_EQ(KimText("OnGuildList"), "OnGuildList(2,ptr)");
    EXPECT_EQ(KimText("OnGuildInfo"), "OnGuildInfo(" + std::to_string(club) + ",ptr,ptr,13,'We play late.')");

    // Lee, in club 1, may not apply before leaving it.
    lee->Request(0x8094, {V(leeUser), V(club), V(2), T(u"hi")});
    ASSERT_TRUE(LeeGot(0x80D7));
    EXPECT_EQ(LeeFields(0x80D7).args[0].i, 5);
    lee->Request(0x809A, {V(leeUser), V(1)});
    ASSERT_TRUE(LeeGot(0x80B8));
    EXPECT_EQ(LeeFields(0x80B8).args[1].i, 5101);
    lee->Request(0x8094, {V(leeUser), V(club), V(8), T(u"Let me in")});
    ASSERT_TRUE(LeeGot(0x80B1));
    const uint32_t application = uint32_t(LeeFields(0x80B1).args[0].i);

    // The founder sees the request among the club entries, kind 1, and accepts it.
    kim.SendGetGuildCommandList();
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildCommandListEnd"); }));
    const KOGRecordedCall* entry = kim.Last("OnGuildCommandList");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Text().substr(0, entry->Text().find(",'Lee','1',")),
              "OnGuildCommandList(" + std::to_string(application) + "," + std::to_string(club) + ",5101");
    EXPECT_NE(entry->Text().find("'Let me in'"), std::string::npos) << entry->Text();
    kim.SendGuildJoinAnswer(club, application, 5101, true);
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildJoinOK") && lee->Find(0x80B6); }));
    const Bytes& joined = lee->Find(0x80B6)->body;
    ASSERT_GE(joined.size(), 91u);
    EXPECT_EQ(KOGGet32(&joined[0]), club);
    EXPECT_EQ(KOGGet32(&joined[4]), 5101u);
    EXPECT_EQ(KOGNarrow(reinterpret_cast<const char16_t*>(&joined[12])).substr(0, 3), "Lee");

    // An answered request is gone; the member list holds both, the founder the leader.
    kim.SendGuildJoinAnswer(club, application, 5101, true);
    ASSERT_TRUE(Pump([&] { return kim.Count("OnGuildError") == 2; }));
    EXPECT_EQ(KimText("OnGuildError"), "OnGuildError(14)");  // "The application is not existing."
    lee->Request(0x80AD, {V(leeUser), V(club)});
    ASSERT_TRUE(LeeGot(0x80CA));
    const Bytes& list = lee->Find(0x80CA)->body;
    ASSERT_EQ(list.size(), 12u + 2 * 160);
    EXPECT_EQ(KOGGet16(&list[8]), 2u);
    const uint8_t* members = &list[12];
    EXPECT_EQ(KOGGet32(members + 0), 5002u);
    EXPECT_EQ(KOGGet32(members + 8), 4u);
    EXPECT_EQ(KOGGet32(members + 160), 5101u);
    EXPECT_EQ(KOGGet32(members + 160 + 4), club);
    EXPECT_EQ(KOGGet32(members + 160 + 8), 0u);
    EXPECT_EQ(members[160 + 153], 1);  // on line
    EXPECT_EQ(KOGGet16(members + 160 + 148), 1u) << "present";
    // The member card's record: games, wins, goals, assists.
    EXPECT_EQ(KOGGet32(members + 160 + 96), 30u);
    EXPECT_EQ(KOGGet32(members + 160 + 100), 11u);
    EXPECT_EQ(KOGGet32(members + 160 + 116), 4u);
    EXPECT_EQ(KOGGet32(members + 160 + 120), 9u);
}

// An invitation by name: only a member with the right sends one, to a character that exists and
// is in no club; it waits among the invited character's club entries (kind 4) naming the club
// and its inviter, and is answered there: refused, it goes and the character stays clubless;
// accepted, the character joins and the members on line hear of it.
TEST_F(ServerClubMail, AnInvitationWaitsAmongTheInvitedsClubEntriesUntilAnswered) {
    lee->Request(0x8097, {V(leeUser), V(1), T(u"Mira")});
    ASSERT_TRUE(LeeGot(0x80D7));
    EXPECT_EQ(LeeFields(0x80D7).args[0].i, 20) << "a normal member may not invite";

    // Kim, club 1's leader, invites: nobody of the name, a member of a club, then Mira.
    Play(5001);
    const struct {
        const char16_t* name;
        const char* answer;
    } invitations[] = {
        {u"Nobody", "OnGuildError(13)"},  // "This character is not existing."
        {u"Lee", "OnGuildError(5)"},      // "This player is a formal member of another club."
        {u"Mira", "OnGuildInviteMailOK(0)"},
        {u"Mira", "OnGuildError(10)"},  // "Your club already sent a invitation to this player."
    };
    auto isAnswer = [](const KOGRecordedCall& c) {
        return c.name == "OnGuildError" || c.name == "OnGuildInviteMailOK";
    };
    for (size_t i = 0; i < std::size(invitations); ++i) {
        const auto before = std::ptrdiff_t(kim.calls.size());
        kim.SendGuildAddMember(1, invitations[i].name);
        ASSERT_TRUE(Pump([&] { return std::any_of(kim.calls.begin() + before, kim.calls.end(), isAnswer); }))
            << i;
        EXPECT_EQ(std::find_if(kim.calls.begin() + before, kim.calls.end(), isAnswer)->Text(),
                  invitations[i].answer)
            << i;
    }
    EXPECT_TRUE(server.Logged("character 5002 invited to club 1 by character 5001"));

    // Mira's club entries hold it: the club's id, the inviter's id and name, the club's name.
    auto invitation = [&] {
        const size_t before = kim.Count("OnGuildCommandListEnd");
        const size_t listed = kim.Count("OnGuildCommandList");
        kim.SendGetGuildCommandList();
        EXPECT_TRUE(Pump([&] { return kim.Count("OnGuildCommandListEnd") > before; }));
        return kim.Count("OnGuildCommandList") > listed ? KimText("OnGuildCommandList") : std::string();
    };
    Play(5002);
    std::string entry = invitation();
    ASSERT_NE(entry, "");
    const uint32_t first = uint32_t(std::stoul(entry.substr(entry.find('(') + 1)));
    EXPECT_EQ(entry.substr(0, entry.find(",'4',")),
              "OnGuildCommandList(" + std::to_string(first) + ",1,5001,'Kim'");
    EXPECT_NE(entry.find("'Club 1'"), std::string::npos) << entry;

    // Refused: it goes, and Mira is in no club.
    kim.SendGuildInviteRefuse(1, first);
    ASSERT_TRUE(Pump([&] { return server.Logged("character 5002 refuses the invitation of club 1"); }));
    EXPECT_EQ(invitation(), "") << "the refused invitation is no club entry any more";

    // Invited again and accepted: she joins, and Lee hears of it.
    Play(5001);
    kim.SendGuildAddMember(1, u"Mira");
    ASSERT_TRUE(Pump([&] { return kim.Count("OnGuildInviteMailOK") == 2; }));
    Play(5002);
    entry = invitation();
    ASSERT_NE(entry, "");
    const uint32_t second = uint32_t(std::stoul(entry.substr(entry.find('(') + 1)));
    EXPECT_NE(second, first);
    // Another character may not answer it.
    Play(5001);
    const size_t refusals = kim.Count("OnGuildError");
    kim.SendGuildInviteAccept(1, second);
    ASSERT_TRUE(Pump([&] { return kim.Count("OnGuildError") > refusals; }));
    EXPECT_EQ(KimText("OnGuildError"), "OnGuildError(14)");
    Play(5002);
    kim.SendGuildInviteAccept(1, second);
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildJoinOK") && lee->Find(0x80B6); }));
    EXPECT_EQ(KOGGet32(&lee->Find(0x80B6)->body[4]), 5002u);
    EXPECT_TRUE(server.Logged("character 5002 joins club 1"));
    const size_t errors = kim.Count("OnGuildError");
    kim.SendGuildInviteAccept(1, second);
    ASSERT_TRUE(Pump([&] { return kim.Count("OnGuildError") > errors; }));
    EXPECT_EQ(KimText("OnGuildError"), "OnGuildError(14)") << "an answered invitation is gone";
}

// Club members on line hear when another member comes on line and when it goes.
TEST_F(ServerClubMail, MembersHearOfEachOthersPresence) {
    Play(5001);
    ASSERT_TRUE(LeeGot(0x80CB));
    const KOGFieldValues on = LeeFields(0x80CB);
    EXPECT_EQ(on.args[0].i, 1);
    EXPECT_EQ(on.args[1].i, 5001);
    EXPECT_EQ(on.args[2].i, 0);
    kim.Disconnect();
    ASSERT_TRUE(LeeGot(0x80CB, 1));
    const KOGFieldValues off = LeeFields(0x80CB, 1);
    EXPECT_EQ(off.args[1].i, 5001);
    EXPECT_EQ(off.args[2].i, 1);
}

TEST_F(ServerClubMail, AnItemTravelsWithAMailAndArrivesOnTheFirstReading) {
    Play(5001);
    kim.SendGetCharacterItems(5001);
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGameAddCharItemObjectEnd"); }));
    ASSERT_EQ(kim.objects.size(), 1u);
    const uint32_t object = kim.objects[0];

    // An object the sender does not hold refuses the mail; the one held goes with it, once.
    kim.SendMail(5101, object + 777777, u"", u"nothing");
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGameSendMailError"); }));
    kim.SendMail(5101, object, u"", u"A gift");
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGameSendMailOK") && lee->Find(0x3066); }));
    kim.SendMail(5101, object, u"", u"again");
    ASSERT_TRUE(Pump([&] { return kim.Count("OnGameSendMailError") == 2; }));
    kim.objects.clear();
    kim.SendGetCharacterItems(5001);
    ASSERT_TRUE(Pump([&] { return kim.Count("OnGameAddCharItemObjectEnd") == 2; }));
    EXPECT_TRUE(kim.objects.empty());

    lee->Request(0x305C, {V(leeUser), V(0), V(1)});
    ASSERT_TRUE(LeeGot(0x305B));
    const KOGFieldValues mail = LeeFields(0x305B);
    const uint32_t mailId = uint32_t(mail.args[0].i);
    EXPECT_EQ(mail.args[1].i, 5001);
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(mail.args[4].p)), "A gift");
    EXPECT_EQ(uint32_t(mail.args[6].i), object);
    EXPECT_EQ(mail.args[7].i, 10000);
    EXPECT_EQ(mail.args[8].i, 0);  // unread

    lee->Request(0x305E, {V(leeUser), V(0), V(mailId)});
    ASSERT_TRUE(LeeGot(0x803E));
    const KOGFieldValues received = LeeFields(0x803E);
    EXPECT_EQ(received.args[0].i, 5101);
    const uint8_t* record = static_cast<const uint8_t*>(received.args[1].p);
    EXPECT_EQ(KOGGet32(record), object);
    EXPECT_EQ(KOGGet32(record + 4), 10000u);

    // A second reading finds the mail read and hands out nothing more.
    lee->Request(0x305E, {V(leeUser), V(0), V(mailId)});
    ASSERT_TRUE(LeeGot(0x305B, 2));
    EXPECT_EQ(LeeFields(0x305B, 2).args[8].i, 1);
    lee->Request(0x3016, {V(5101)});
    ASSERT_TRUE(LeeGot(0x3023));
    EXPECT_EQ(lee->Find(0x803E, 1), nullptr);
    // Lee's objects: his founding card of the data, then the one the mail brought.
    const Bytes& owned = lee->Find(0x3023)->body;
    EXPECT_EQ(KOGGet32(&owned[8]), 2u);
    ASSERT_GE(owned.size(), 16u + 2 * 144);
    EXPECT_EQ(KOGGet32(&owned[16 + 144]), object);
}

}  // namespace
