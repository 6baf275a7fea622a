// The own club's requests between two members of club 1 of the data: Kim (player1, its leader,
// through the project's client) and Lee (player2, a normal member, through a raw link). Each
// request is checked against the acting member's class and the club's coins, and its answer
// reaches the members on line.

#include <gtest/gtest.h>

#include <algorithm>

#include "net/KOGCatalogue.h"
#include "platform/Report.h"
#include "server/ClubRules.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::Bytes;
using orvotest::LocalServer;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

constexpr uint32_t kClub = 1, kKim = 5001, kLee = 5101;

struct ServerClubOwn : ::testing::Test {
    platform::ReportSilencer silencer;
    LocalServer server;
    KOGRecordingClient kim{nullptr};
    std::unique_ptr<RawLink> lee;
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
    size_t KimCount(const std::string& name) const {
        return size_t(std::count_if(kim.calls.begin(), kim.calls.end(),
                                    [&](const KOGRecordedCall& c) { return c.name == name; }));
    }
    std::string KimText(const std::string& name) const {
        const KOGRecordedCall* c = kim.Last(name);
        return c ? c->Text() : "(not called)";
    }
    // Lee's n-th message `id`, read with the client's own row.
    KOGFieldValues LeeGot(uint16_t id, size_t nth = 0) {
        KOGFieldValues f;
        EXPECT_TRUE(Pump([&] { return lee->Find(id, nth) != nullptr; })) << std::hex << id;
        const orvotest::Message* m = lee->Find(id, nth);
        const char* reason = "";
        if (m) {
            EXPECT_TRUE(KOGReadFields(KOGCatalogueRow(KOGTransport::Tcp, id)->layout, m->body.data(),
                                      uint32_t(m->body.size()), f, &reason))
                << reason;
        }
        return f;
    }
    // Kim's next answer of that name, after `before` of them.
    std::string KimNext(const std::string& name, size_t before) {
        EXPECT_TRUE(Pump([&] { return KimCount(name) > before; })) << name << ": " << kim.Names();
        return KimText(name);
    }

    void SetUp() override {
        RawLink login(server.Port());
        ASSERT_TRUE(Pump([&] { return login.Poll(), login.Find(0x2000) != nullptr; }));
        login.Request(0x3000, {V(9950), V(0)});
        ASSERT_TRUE(Pump([&] { return login.Poll(), login.Find(0x2003) != nullptr; }));
        const Bytes& address = login.Find(0x2003)->body;
        leeUser = ONC::LoadUInt32(&address[20]);
        lee = std::make_unique<RawLink>(ONC::LoadUInt16(&address[16]));
        ASSERT_TRUE(Pump([&] { return lee->Find(0x2004) != nullptr; }));
        lee->Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(leeUser)});
        ASSERT_TRUE(Pump([&] { return lee->Find(0x200A) != nullptr; }));
        lee->Request(0x3020, {V(leeUser), V(kLee)});
        ASSERT_TRUE(Pump([&] { return lee->Find(0x3028) != nullptr; }));

        kim.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
        kim.Login(u"player1", u"orvo", nullptr, 0);
        ASSERT_TRUE(Pump([&] { return kim.Last("OnMSG_Login_OK"); }));
        kim.SendSelectCharacter(kKim);
        ASSERT_TRUE(Pump([&] { return kim.Last("OnMSG_Character_SelectOK"); }));
    }
    uint32_t LeeError(size_t nth) { return uint32_t(LeeGot(0x80D7, nth).args[0].i); }
};

TEST_F(ServerClubOwn, ClassesRightsCoinsAndTheBoard) {
    // A normal member may not kick, promote or raise the club's attributes.
    lee->Request(0x809B, {V(leeUser), V(kClub), V(kKim)});
    EXPECT_EQ(LeeError(0), 20u);
    const uint8_t one[8] = {1};
    lee->Request(0x80A6, {V(leeUser), V(kClub), V(1), T(one)});
    EXPECT_EQ(LeeError(1), 20u);

    // A note reaches both members, and a member opening the club's view later reads it.
    kim.SendGuildBbsMessage(kClub, 12, u"Training at eight.", 0);
    const KOGFieldValues note = LeeGot(0x80C0);
    EXPECT_EQ(note.args[0].i, kClub);
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(note.args[2].p)), "Kim");
    EXPECT_EQ(note.args[4].i, 0);  // a note
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(note.args[6].p)), "Training at eight.");
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildBbsMsg") != nullptr; }));
    lee->Request(0x80A1, {V(leeUser), V(kClub)});
    EXPECT_EQ(LeeGot(0x80C0, 1).args[3].i, note.args[3].i);
    // A normal member may write a note but not delete one.
    lee->Request(0x80A3, {V(leeUser), V(kClub), V(uint32_t(note.args[3].i)), V(0), V(2), T(u"")});
    EXPECT_EQ(LeeError(2), 20u);

    // The leader makes Lee an officer.
    kim.SendGuildChangeMemberRank(kClub, u"Lee", orvoclub::kClassOfficer);
    const KOGFieldValues rank = LeeGot(0x80BF);
    EXPECT_EQ(rank.args[1].i, kLee);
    EXPECT_EQ(rank.args[2].i, orvoclub::kClassOfficer);

    // The club's attribute 0 raised from 0 to 2 costs the prices of levels 1 and 2; above the
    // cap of level 1 it is refused.
    const int32_t start = orvoclub::kFoundingCoins;
    uint8_t levels[8] = {2};
    kim.SendGuildChangeSettings(kClub, 1, levels);
    const int32_t afterAttributes = start - orvoclub::ClubPrice(0, 1) - orvoclub::ClubPrice(0, 2);
    EXPECT_EQ(KimNext("OnGuildBonusOK", 0).substr(0, 22),
              "OnGuildBonusOK(1," + std::to_string(afterAttributes));
    levels[0] = orvoclub::kLevels[0].caps[0] + 1;
    kim.SendGuildChangeSettings(kClub, 1, levels);
    EXPECT_EQ(KimNext("OnGuildError", 0), "OnGuildError(38)");

    // Lee's bonus: level 2 of attribute 0 (the club holds 2), paid from the club's coins; level 3
    // is above the club's own.
    lee->Request(0x80A9, {V(leeUser), V(kClub), V(1), V(3), V(0)});
    EXPECT_EQ(LeeError(3), 38u);
    lee->Request(0x80A9, {V(leeUser), V(kClub), V(1), V(2), V(0)});
    const KOGFieldValues bonus = LeeGot(0x80C6);
    EXPECT_EQ(bonus.args[0].i, kClub);
    EXPECT_EQ(bonus.args[1].i, orvoclub::PersonalPrice(0, 2));
    EXPECT_GT(bonus.args[2].d, 40000.0);  // a week from now, as an OLE date
    EXPECT_EQ(static_cast<const uint8_t*>(bonus.args[3].p)[0], 2);
    const int32_t afterBonus = afterAttributes - orvoclub::PersonalPrice(0, 2);
    EXPECT_EQ(KimNext("OnGuildFundsChange", 0), "OnGuildFundsChange(1,0," + std::to_string(afterBonus) + ")");

    // Two members and the coins: level 2, with its larger member limit in the information.
    kim.SendGuildRankUp(kClub, 0, nullptr);
    const int32_t afterLevel = afterBonus - orvoclub::kLevels[0].coinsForNext;
    EXPECT_EQ(KimNext("OnGuildRankUpOK", 0),
              "OnGuildRankUpOK(1,5001,2,0," + std::to_string(afterLevel) + ")");
    // The log names each by what it asks.
    EXPECT_TRUE(server.Logged("0x80A9 SendGuildBuyBonus"));
    EXPECT_TRUE(server.Logged("0x80AA SendGuildRankUp"));
    kim.SendGetGuildInfo(kClub);
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildInfo") != nullptr; }));
    lee->Request(0x80AF, {V(leeUser), V(kClub)});
    const KOGFieldValues info = LeeGot(0x80CD);
    const uint8_t* record = static_cast<const uint8_t*>(info.args[1].p);
    const uint8_t* extra = static_cast<const uint8_t*>(info.args[2].p);
    EXPECT_EQ(KOGNarrow(reinterpret_cast<const char16_t*>(record + 4)), "Club 1");
    EXPECT_EQ(KOGNarrow(reinterpret_cast<const char16_t*>(record + 72)), "Kim");  // the leader
    EXPECT_EQ(int32_t(KOGGet32(record + 140)), afterLevel);
    EXPECT_EQ(KOGGet16(record + 148), 2u);
    EXPECT_EQ(record[296], 2);           // attribute 0
    EXPECT_EQ(KOGGet16(extra + 0), 2u);  // members
    EXPECT_EQ(KOGGet16(extra + 4), orvoclub::kLevels[1].memberLimit);

    // A new emblem (the striker on the star, in place of the rookie on the round shield) costs its
    // price; an explanation of the leader's words costs nothing.
    kim.SendGuildChangeInfo(kClub, 0x01F6020Au, nullptr);
    const int32_t afterEmblem = afterLevel - orvoclub::kEmblemChangeCost;
    const KOGFieldValues emblem = LeeGot(0x80C5);
    EXPECT_EQ(emblem.args[1].i, 0x01F6020A);
    EXPECT_EQ(emblem.args[2].i, afterEmblem);
    kim.SendGuildChangeInfo(kClub, 0x01F6020Au, u"We train every evening at eight.");
    EXPECT_EQ(LeeGot(0x80C5, 1).args[2].i, afterEmblem);
}

TEST_F(ServerClubOwn, LeadershipKickInvitationAndTheEndOfTheClub) {
    // Lee leads now; Kim, an officer, may not disband.
    kim.SendGuildInviteByName(kClub, u"Lee");
    const KOGFieldValues resign = LeeGot(0x80B9);
    EXPECT_EQ(resign.args[1].i, kLee);
    EXPECT_EQ(resign.args[2].i, kKim);
    kim.SendGuildErase(kClub);
    EXPECT_EQ(KimNext("OnGuildError", 0), "OnGuildError(20)");

    // The leader kicks Kim out; Kim hears of it and plays in no club.
    lee->Request(0x809B, {V(leeUser), V(kClub), V(kKim)});
    EXPECT_EQ(LeeGot(0x80B8).args[1].i, kKim);
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildEraseMemberOK") && kim.Last("OnGuildExitOK"); }));
    EXPECT_NE(KimText("OnGuildEraseMemberOK").find("'Kim'"), std::string::npos);

    // Invited back: the invitation is among Kim's club entries, kind 4; a second one is refused;
    // accepting it makes Kim a member again.
    lee->Request(0x8097, {V(leeUser), V(kClub), T(u"Kim")});
    LeeGot(0x80B3);
    lee->Request(0x8097, {V(leeUser), V(kClub), T(u"Kim")});
    EXPECT_EQ(LeeError(0), 10u);
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildCommandList") != nullptr; }));
    const std::string entry = KimText("OnGuildCommandList");
    EXPECT_NE(entry.find(",'4',"), std::string::npos) << entry;
    const uint32_t invitation = uint32_t(std::stoul(entry.substr(entry.find('(') + 1)));
    kim.SendGuildInviteAccept(kClub, invitation);
    ASSERT_TRUE(Pump([&] { return kim.Last("OnGuildJoinOK") != nullptr; }));
    EXPECT_EQ(KOGGet32(&lee->Find(0x80B6)->body[4]), kKim);

    // Disbanding a club of members waits, and may be cancelled; a cancel of a club that is not
    // disbanding is refused.
    lee->Request(0x809D, {V(leeUser), V(kClub)});
    EXPECT_EQ(LeeGot(0x80BA).args[1].i, 0);
    lee->Request(0x809E, {V(leeUser), V(kClub)});
    LeeGot(0x80BB);
    lee->Request(0x809E, {V(leeUser), V(kClub)});
    EXPECT_EQ(LeeError(1), 26u);

    // Kim leaves; the leader alone disbands, and the club ends at once, with no word of a day's
    // wait before it.
    kim.SendGuildExit(kClub);
    LeeGot(0x80B8, 1);
    lee->Request(0x809D, {V(leeUser), V(kClub)});
    EXPECT_EQ(LeeGot(0x80BA, 1).args[1].i, 1);
    lee->Request(0x80AE, {V(leeUser)});
    EXPECT_EQ(LeeGot(0x80CC).args[0].i, 0);  // no club left
    lee->Request(0x80A3, {V(leeUser), V(kClub), V(0), V(3), V(12), T(u"hi?")});
    EXPECT_EQ(LeeError(2), 1u);  // "This club is not exist."
}

}  // namespace
