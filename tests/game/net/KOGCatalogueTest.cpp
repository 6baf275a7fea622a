#include <gtest/gtest.h>

#include <set>

#include "game/net/KOGTestClient.h"
#include "platform/Report.h"

namespace {

struct KOGCatalogue : ::testing::Test {
    KOGFakePort port;
    KOGRecordingClient client{&port};
};

std::vector<const KOGMessageRow*> AllRows() {
    std::vector<const KOGMessageRow*> rows;
    for (KOGRowList list : {KOGPlatformTcpRows(), KOGPlatformUdpRows(), KOGGameTcpRows()})
        for (size_t i = 0; i < list.count; ++i) rows.push_back(&list.rows[i]);
    return rows;
}

KOGDispatchResult FeedRow(const KOGMessageRow& row, const std::vector<uint8_t>& body) {
    KOGAddress sender;
    return KOGDispatch(row.transport, row.id, body.data(), uint32_t(body.size()), nullptr,
                       row.transport == KOGTransport::Udp ? &sender : nullptr);
}

TEST_F(KOGCatalogue, RegistersTheThreeListsWithoutRepeatsAndNothingElse) {
    EXPECT_EQ(KOGPlatformTcpRows().count, 120u);
    EXPECT_EQ(KOGPlatformUdpRows().count, 8u);
    EXPECT_EQ(KOGGameTcpRows().count, 112u);
    std::set<std::pair<int, int>> seen;
    for (const KOGMessageRow* r : AllRows()) {
        EXPECT_TRUE(seen.insert({int(r->transport), r->id}).second) << std::hex << r->id;
        EXPECT_EQ(KOGFindRow(r->transport, r->id), r);
    }
    for (uint16_t id : {0x1000, 0xFFFF, 0x3011, 0x8001})
        EXPECT_EQ(KOGFeed(id, {1, 2, 3, 4}), KOGDispatchResult::Unregistered) << std::hex << id;
    // The two id spaces are separate.
    EXPECT_NE(KOGFindRow(KOGTransport::Tcp, 0x2000), KOGFindRow(KOGTransport::Udp, 0x2000));
    EXPECT_EQ(KOGFindRow(KOGTransport::Udp, 0x8003), nullptr);
    // A second construction changes no entry.
    const KOGMessageRow* before = KOGFindRow(KOGTransport::Tcp, 0x303C);
    OrvoClientMessageInit();
    OrvoClientVantMessageInit();
    EXPECT_EQ(KOGFindRow(KOGTransport::Tcp, 0x303C), before);
}

// Every registered id with an empty body, a body one byte short of its fixed part, a body whose
// counts and lengths are all at their maximum, and a well-formed zero body: nothing is read past
// a body (the sanitizer build checks the bytes), short bodies are dropped before any handler.
TEST_F(KOGCatalogue, SweepOfEveryIdNeverReadsPastTheBody) {
    for (const KOGMessageRow* r : AllRows()) {
        SCOPED_TRACE(r->name);
        uint32_t min = KOGLayoutMinSize(r->layout);
        std::vector<uint8_t> empty;
        // Short bodies call no handler; one the game needs breaks the session off instead.
        const std::string broken = (r->flags & KOG_ROW_NEEDED) != 0 ? "OnConnectionBroken" : "";
        if (min > 0) {
            client.calls.clear();
            EXPECT_EQ(FeedRow(*r, empty), KOGDispatchResult::Dropped);
            EXPECT_EQ(client.Names(), broken);
            std::vector<uint8_t> shortBody(min - 1, 0);
            client.calls.clear();
            EXPECT_EQ(FeedRow(*r, shortBody), KOGDispatchResult::Dropped);
            EXPECT_EQ(client.Names(), broken);
        } else {
            FeedRow(*r, empty);
        }
        for (uint32_t size : {min, min + 1, min + 7}) {
            std::vector<uint8_t> full(size, 0xFF);
            FeedRow(*r, full);
            std::vector<uint8_t> zero(size, 0);
            FeedRow(*r, zero);
        }
    }
}

// What the log-on, its screen, the character screen, the lobby and a room's first lists wait
// for is needed: damaged, it ends the session instead of being dropped. What they can go on
// without is dropped.
TEST_F(KOGCatalogue, TheAnswersThePlayerWaitsForAreNeeded) {
    const uint16_t needed[] = {0x2000, 0x2003, 0x2004, 0x2005, 0x200A, 0x2043, 0x8091, 0x200B, 0x200C, 0x80CC,
                               0x3021, 0x3022, 0x3023, 0x3026, 0x3027, 0x3028, 0x3029, 0x302A, 0x302B, 0x200E,
                               0x200F, 0x2018, 0x2010, 0x2011, 0x304C, 0x201F, 0x2019, 0x201C, 0x201E};
    for (uint16_t id : needed)
        EXPECT_NE(KOGFindRow(KOGTransport::Tcp, id)->flags & KOG_ROW_NEEDED, 0) << std::hex << id;
    for (uint16_t id : {0x2037, 0x3025, 0x202A, 0x8072, 0x80CD, 0x2033, 0x80CA, 0x2012, 0x2014})
        EXPECT_EQ(KOGFindRow(KOGTransport::Tcp, id)->flags & KOG_ROW_NEEDED, 0) << std::hex << id;
}

// A selection across the families: the body built from the row's own layout reaches the handler
// the catalogue names, with the fields in the handler's order.
TEST_F(KOGCatalogue, RepresentativeIdsReachTheirHandlersWithTheirFields) {
    const char16_t name[] = u"Kim";
    const char16_t text[] = u"hello";
    uint8_t record[144] = {};
    record[137] = 2;  // two item values follow
    uint16_t values[2] = {7, 9};
    uint8_t recordAndValues[148];
    std::memcpy(recordAndValues, record, 144);
    std::memcpy(recordAndValues + 144, values, 4);
    struct Case {
        uint16_t id;
        KOGBodyValues values;
        std::string expected;
    } cases[] = {
        {0x2005, KOGBodyValues().I(0, 3), "OnMSG_Login_Failed(3)"},
        {0x2002, {}, "OnMSG_Login_Failed(1)"},
        {0x2008, {}, "OnMSG_Login_Failed(1)"},
        {0x2001, {}, "OnMSG_Login_Failed(0)"},
        {0x2006, {}, "OnMSG_Login_Failed(0)"},
        {0x2038, {}, "OnMSG_Login_Failed(7)"},
        {0x2044, KOGBodyValues().I(0, -5), "OnMSG_Login_WaitCountUpdate(-5)"},
        {0x2046, KOGBodyValues().I(0, 1).I(1, 2).I(2, 3), "OnMSG_GetAccountPing(1,2,3)"},
        {0x200F, KOGBodyValues().I(0, 4), "OnMSG_Lobby_EnterFailed(4)"},
        {0x202E, KOGBodyValues().I(0, 12).P(1, name), "OnMSG_Lobby_RoomNameUpdate(12,'Kim')"},
        {0x2030, KOGBodyValues().I(0, 12).I(1, 0), "OnMSG_Lobby_RoomDataUpdate(12,0,null)"},
        {0x2019, KOGBodyValues().I(0, 77).I(1, 2), "OnMSG_Room_JoinFailed(77,2)"},
        {0x303D, KOGBodyValues().I(0, 5).P(1, name).P(2, text).I(3, 1).I(4, 2),
         "OnMSG_Chat_GMMsg(5,'Kim','hello',1,2)"},
        {0x3049, KOGBodyValues().I(0, 9).I(1, 5).I(2, 3).P(3, name).P(4, text).I(5, 1),
         "OnMSG_Chat_MsgGuild(9,5,3,'Kim','hello',1)"},
        {0x3032, KOGBodyValues().I(0, 2).P(1, name), "OnMSG_AddFriendError(2,'Kim')"},
        {0x203D, KOGBodyValues().I(0, 40).I(1, 2).I(2, 60), "OnMSG_GM_ChatDisable(40,2,60)"},
        {0x2041, KOGBodyValues().P(0, text).I(1, 5).I(2, 1).I(3, 2), "OnMSG_GM_TempNotice('hello',5,1,2)"},
        {0x8003, KOGBodyValues().I(0, 11).I(1, -1).I(3, 4).I(4, 5).P(5, record).P(6, values, 2),
         "OnGameBuyItemOK(11,-1,0,4,5,ptr,ptr)"},
        {0x800D, KOGBodyValues().I(0, 1).I(1, 7).I(2, 103).I(3, 55), "OnGameUnloadOK(1,7,103,55)"},
        {0x8013, KOGBodyValues().I(0, 1).I(1, 100).I(2, 5).I(3, 101).I(4, 6),
         "OnGameMoveItemOK(1,100,5,101,6)"},
        {0x8034, KOGBodyValues().I(0, 1).I(1, 2).I(2, 1).I(3, 9).I(4, 300).I(5, 8).D(6, 2.5),
         "OnGameFixItemOK(1,2,1,9,300,8,2.5)"},
        {0x8061, KOGBodyValues().I(0, 3).I(1, -20), "OnGameStarPointUpdate(3,-20)"},
        {0x8082, KOGBodyValues().I(0, 3).I(1, 77).I(2, 1), "OnQuestPayEnd(3,77,1)"},
        {0x8069, KOGBodyValues().I(0, 1).I(1, 0), "OnGameGetMissionResult(1,0,null)"},
        {0x80E2, KOGBodyValues().I(0, -1).I(1, 500).I(2, 3), "OnGameSelfBalance(-1,500,3)"},
        {0x80CB, KOGBodyValues().I(0, 9).I(1, 3).I(2, 1), "OnGuildMemberUpdate(9,3,1,0)"},
        {0x80CD, KOGBodyValues().I(0, 9).I(3, 0), "OnGuildInfo(9,ptr,ptr,0,null)"},
        {0x80C0, KOGBodyValues().I(0, 1).D(1, 2.0).P(2, name).I(3, 4).I(4, 11).I(5, 6).P(6, text).I(7, 5),
         "OnGuildBbsMsg(1,2,'Kim',4,11,6,'hello')"},
        {0x80C8, KOGBodyValues().I(0, 1).I(1, 2).I(2, 3).P(3, name).P(4, u"2").D(5, 0.5).P(6, text).I(7, 5),
         "OnGuildCommandList(1,2,3,'Kim','2',\"1899-12-30 12:0:0\",'hello')"},
    };
    for (const Case& c : cases) {
        client.calls.clear();
        EXPECT_EQ(KOGFeed(c.id, KOGEncode(c.id, c.values)), KOGDispatchResult::Handled) << std::hex << c.id;
        ASSERT_EQ(client.calls.size(), 1u) << std::hex << c.id << " " << client.Names();
        EXPECT_EQ(client.calls[0].Text(), c.expected);
    }
}

TEST_F(KOGCatalogue, FailuresCloseTheConnectionBeforeTheHandler) {
    for (uint16_t id : {0x2001, 0x2002, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x2028, 0x2029, 0x2038,
                        0x2045, 0x1078, 0x203F}) {
        port.log.clear();
        std::vector<uint8_t> body(4, 0);
        EXPECT_EQ(KOGFeed(uint16_t(id), body), KOGDispatchResult::Handled);
        ASSERT_EQ(port.log.size(), 1u) << std::hex << id;
        EXPECT_EQ(port.log[0], "close");
    }
}

TEST_F(KOGCatalogue, NoOpIdsAreAcceptedAndChangeNothing) {
    for (uint16_t id : {0x3024, 0x303F, 0x8022, 0x80B4}) {
        client.calls.clear();
        EXPECT_EQ(KOGFeed(id, {}), KOGDispatchResult::Handled);
        EXPECT_TRUE(client.calls.empty());
    }
}

TEST_F(KOGCatalogue, FieldSelectedHandlers) {
    const char16_t name[] = u"Sys";
    // A private line with sender -1 reaches the system-line handler with the same values.
    KOGFeed(0x303C, KOGEncode(0x303C, KOGBodyValues().I(0, -1).P(1, name).P(2, u"hi").I(3, 4).I(4, 7)));
    EXPECT_EQ(client.calls.back().Text(), "OnMSG_Chat_SysMsg('Sys','hi',4,7)");
    KOGFeed(0x303C, KOGEncode(0x303C, KOGBodyValues().I(0, 8).P(1, name).P(2, u"hi").I(3, 4).I(4, 7)));
    EXPECT_EQ(client.calls.back().Text(), "OnMSG_Chat_Msg(8,'Sys','hi',4,7)");
    // The page mark, the star point mark and the club mail kind choose the handler.
    KOGFeed(0x8042, KOGEncode(0x8042, KOGBodyValues().I(0, 6).I(1, 2).I(2, 1).I(3, 0).I(5, 1)));
    EXPECT_EQ(client.calls.back().Text(), "OnGamePlayerPageMarked(6,2,1,0,ptr)");
    KOGFeed(0x805F, KOGEncode(0x805F, KOGBodyValues().I(0, 1).I(1, 2).I(2, 5)));
    EXPECT_EQ(client.calls.back().Text(), "OnGameChangeStarPointResultMarked(1,2,1)");
    KOGFeed(0x80B5, KOGEncode(0x80B5, KOGBodyValues().I(0, 4).I(1, 2)));
    EXPECT_EQ(client.calls.back().Text(), "OnGuildCancelInviteMailOK(4)");
    client.calls.clear();
    KOGFeed(0x80B5, KOGEncode(0x80B5, KOGBodyValues().I(0, 4).I(1, 3)));
    EXPECT_TRUE(client.calls.empty());
}

TEST_F(KOGCatalogue, TextsThatFillTheirFieldOrTheBodyAreBounded) {
    // A room name update whose text runs to the end of the body without a terminator.
    std::vector<uint8_t> body = {5, 0, 'A', 0, 'B', 0, 'C'};  // odd tail byte is no unit
    KOGFeed(0x202E, body);
    EXPECT_EQ(client.calls.back().Text(), "OnMSG_Lobby_RoomNameUpdate(5,'AB')");
    // A 64-byte name with no zero is cut at 32 units.
    std::vector<uint8_t> lookup(76, 0);
    for (int i = 0; i < 32; ++i) lookup[4 + 2 * i] = 'x';
    KOGFeed(0x1074, lookup);
    EXPECT_EQ(client.calls.back().args[0], "'" + std::string(32, 'x') + "'");
}

TEST_F(KOGCatalogue, LyingCountsAndLengthsAreDropped) {
    struct Case {
        uint16_t id;
        std::vector<uint8_t> body;
    } cases[] = {
        {0x2037, {0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 2, 0}},  // three shops, two numbers
        {0x2030, {1, 0, 0, 0, 9, 0, 0, 0, 1, 2, 3}},     // nine data bytes, three there
        {0x2042, std::vector<uint8_t>(16, 0)},           // notice length set below
        {0x8091, {3, 0, 1, 0, 0, 0, 2, 0, 0, 0}},        // three thresholds, two there
        {0x2033, {0, 0, 0, 0, 1, 0, 0, 0}},              // one relation entry, none there
        {0x3023, std::vector<uint8_t>(16 + 144, 0)},     // value count points past the body
    };
    cases[2].body[10] = 3;  // three units, two there
    KOGPut32(&cases[5].body[8], 1);
    KOGPut32(&cases[5].body[12], 1);
    cases[5].body[16 + 137] = 1;
    for (const Case& c : cases) {
        client.calls.clear();
        platform::ReportCapture capture;
        EXPECT_EQ(KOGFeed(c.id, c.body), KOGDispatchResult::Dropped) << std::hex << c.id;
        // A message the game needs (the character item list) ends the session instead: the
        // broken connection is the only call.
        const bool needed = (KOGFindRow(KOGTransport::Tcp, c.id)->flags & KOG_ROW_NEEDED) != 0;
        if (needed)
            EXPECT_EQ(client.Names(), "OnConnectionBroken") << std::hex << c.id;
        else
            EXPECT_TRUE(client.calls.empty()) << client.Names();
        // Each drop is a line of its own in the debug output.
        const std::string out = capture.DebugOutputText();
        EXPECT_NE(out.find(needed ? "is damaged and ends the session" : "dropped"), std::string::npos) << out;
        EXPECT_EQ(out.back(), '\n') << out;
    }
}

}  // namespace
