// What the server refuses, as the client's own reader refuses it: faulty packages end the link,
// a body that does not hold its fields is dropped with the link kept, and requests are checked
// against the session they arrive on. Raw links frame the bytes themselves.

#include <gtest/gtest.h>
#include <zlib.h>

#include "net/KOGWireMirror.h"
#include "platform/Report.h"
#include "support/ServerTestSupport.h"

namespace {

using orvotest::Bytes;
using orvotest::LocalServer;
using orvotest::MessageBytes;
using orvotest::RawLink;
using orvotest::T;
using orvotest::V;

// GoogleTest builds a new fixture for each test, so each one gets its own server and nothing
// logged on in one test is still there in the next. Raw links are made after the server and
// destroyed before it.
struct ServerRefusal : ::testing::Test {
    LocalServer server;

    // Steps the server and polls the one link until done holds, so both ends advance from the
    // test's own thread. Other open links are not polled here; what they received is picked up by
    // a wait that names them.
    bool Wait(RawLink& link, const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                server.Step();
                link.Poll();
            },
            done);
    }
    bool WaitFor(RawLink& link, uint16_t id, size_t nth = 0) {
        return Wait(link, [&] { return link.Find(id, nth) != nullptr; });
    }

    // Logs on with raw links through the login server and the front end; the front link.
    std::unique_ptr<RawLink> LogOn(const char16_t* account, uint32_t* user) {
        // The login link is local and goes away on return; only the front link outlives the call.
        // The checks are EXPECT because GoogleTest's ASSERT macros return without a value, which a
        // function returning a pointer cannot do.
        RawLink login(server.Port());
        EXPECT_TRUE(WaitFor(login, 0x2000));
        login.Request(0x3000, {V(9950), V(0)});
        EXPECT_TRUE(WaitFor(login, 0x2003));
        // The answer carries the hand-over: the front end's port as 16 bits at byte 16 and the
        // user id as 32 bits at byte 20. The id goes back as the last field of 0x3001, which ties
        // the front log-on to this login.
        const Bytes& address = login.Find(0x2003)->body;
        *user = ONC::LoadUInt32(&address[20]);
        auto front = std::make_unique<RawLink>(ONC::LoadUInt16(&address[16]));
        EXPECT_TRUE(WaitFor(*front, 0x2004));
        front->Request(0x3001, {T(account), T(u"orvo"), T(u""), V(0), V(*user)});
        EXPECT_TRUE(WaitFor(*front, 0x200A));
        return front;
    }
};

// One valid package of a version answer, then the fault.
Bytes HelloAnswer(ONC::PackageCodec& codec) {
    KOGBuffer in, out;
    // The first two bytes are the version, low byte first: 0xDE, 0x26 is 0x26DE, or 9950, the
    // number LogOn sends. Each call packs with the caller's codec and so moves its sequence on,
    // which the out of sequence case relies on.
    const Bytes message = MessageBytes(0x3000, {0xDE, 0x26, 0, 0});
    in.Append(message.data(), uint32_t(message.size()));
    codec.Pack(out, in);
    return Bytes(out.Data(), out.Data() + out.Length());
}

Bytes DeflatedMessage(uint16_t id, const Bytes& body, bool corrupt) {
    // compressBound gives the worst case for the buffer; compress2 then writes the true length
    // back, and the resize cuts the unused tail before it can be sent.
    uLongf packedLength = compressBound(uLong(body.size()));
    Bytes packed(packedLength);
    compress2(packed.data(), &packedLength, body.data(), uLong(body.size()), 6);
    packed.resize(packedLength);
    // The damage is done before the header is filled in, and the byte count does not change. Both
    // lengths in the header stay true, so the broken stream is the sole fault.
    if (corrupt) packed[packed.size() / 2] ^= 0xFF;
    ONC::MessageHeader header;
    header.messageId = id;
    header.flags = ONC::kMessageFlagDeflated;
    // Both lengths are 16-bit, so the body and its packed form must each stay below 65536 bytes,
    // while size counts the header as well.
    header.packedLength = uint16_t(packed.size());
    header.unpackedLength = uint16_t(body.size());
    header.size = uint32_t(ONC::kMessageHeaderSize + packed.size());
    Bytes bytes(ONC::kMessageHeaderSize);
    header.Write(bytes.data());
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
}

TEST_F(ServerRefusal, FaultyPackagesEndTheLink) {
    // make is given the link's own codec, so apart from the planted fault a package fits that
    // connection. result is the name expected inside the server's log line.
    struct Case {
        const char* name;
        std::function<Bytes(ONC::PackageCodec&)> make;
        const char* result;
    };
    const Case cases[] = {
        {"wrong tag",
         [](ONC::PackageCodec& c) {
             Bytes p = HelloAnswer(c);
             // Byte 4 is the first after the 32-bit length, which stays right, so the refusal is
             // about the tag alone.
             p[4] = 0x49;
             return p;
         },
         "RESULT_UNKNOW_PACKAGE"},
        {"length below 12",
         [](ONC::PackageCodec& c) {
             Bytes p = HelloAnswer(c);
             ONC::StoreUInt32(p.data(), 8);
             return p;
         },
         "RESULT_MODIFY"},
        {"lying length",
         [](ONC::PackageCodec& c) {
             Bytes p = HelloAnswer(c);
             // Far more than is sent. The link has to end on the length itself, since a server
             // waiting for the rest would never close it and the wait would fail.
             ONC::StoreUInt32(p.data(), 0x7FFFFFFF);
             return p;
         },
         "RESULT_MODIFY"},
        {"out of sequence",
         [](ONC::PackageCodec& c) {
             // The first package is packed and thrown away. The server gets the second one while
             // it still expects the first.
             HelloAnswer(c);
             return HelloAnswer(c);
         },
         "RESULT_INDEXERROR"},
        {"flipped bit",
         [](ONC::PackageCodec& c) {
             Bytes p = HelloAnswer(c);
             // Length and tag are left as they were, so only a check over the package's contents
             // can notice this one bit.
             p[12] ^= 1;
             return p;
         },
         "RESULT_MODIFY"},
        {"unknown id",
         [](ONC::PackageCodec& c) {
             KOGBuffer in, out;
             // The package is packed properly around the odd id, so it passes the package checks
             // and is refused for its message.
             const Bytes m = MessageBytes(0x1234, {1, 2});
             in.Append(m.data(), uint32_t(m.size()));
             c.Pack(out, in);
             return Bytes(out.Data(), out.Data() + out.Length());
         },
         "RESULT_UNKNOW_MESSAGE"},
        {"message past its package",
         [](ONC::PackageCodec& c) {
             KOGBuffer in, out;
             Bytes m = MessageBytes(0x3000, {0xDE, 0x26, 0, 0});
             // The message's own size is overwritten before packing. The package is therefore
             // sound and only the length inside it claims 400 bytes.
             ONC::StoreUInt32(&m[8], 400);
             in.Append(m.data(), uint32_t(m.size()));
             c.Pack(out, in);
             return Bytes(out.Data(), out.Data() + out.Length());
         },
         "RESULT_MODIFY"},
        {"body that does not inflate",
         [](ONC::PackageCodec& c) {
             KOGBuffer in, out;
             const Bytes m = DeflatedMessage(0x3000, Bytes(200, 7), true);
             in.Append(m.data(), uint32_t(m.size()));
             c.Pack(out, in);
             return Bytes(out.Data(), out.Data() + out.Length());
         },
         "RESULT_MODIFY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one server and five of them expect RESULT_MODIFY, so a line left by an
        // earlier case could pass for a later one.
        server.lines.clear();
        RawLink link(server.Port());
        ASSERT_TRUE(WaitFor(link, 0x2000));
        link.SendRaw(c.make(link.Codec()));
        EXPECT_TRUE(Wait(link, [&] { return link.Closed(); }));
        EXPECT_TRUE(server.Logged(std::string("package refused (") + c.result + ")"));
        // 0x2003 is the reply to a good version answer, so its absence after the close shows that
        // the faulty one was not acted on.
        EXPECT_EQ(link.Find(0x2003), nullptr);
    }
    // A deflated body that inflates as it says is read like any other.
    RawLink link(server.Port());
    ASSERT_TRUE(WaitFor(link, 0x2000));
    // Four bytes grow when deflated, as zlib adds a header and a checksum, so the packed length
    // here exceeds the unpacked one. That must not count as a fault.
    link.SendMessages(DeflatedMessage(0x3000, {0xDE, 0x26, 0, 0}, false));
    EXPECT_TRUE(WaitFor(link, 0x2003));
}

TEST_F(ServerRefusal, ShortBodiesAreDroppedAndTheLinkGoesOn) {
    RawLink link(server.Port());
    ASSERT_TRUE(WaitFor(link, 0x2000));
    // One byte where the version needs two. The order matters: the next message gets the answer
    // 0x2038, which proves the link survived this one, and then ends the link.
    link.SendMessages(MessageBytes(0x3000, {0xDE}));
    link.SendMessages(MessageBytes(0x3000, {0x01, 0x00, 0, 0}));  // a version this server does not serve
    ASSERT_TRUE(WaitFor(link, 0x2038));
    EXPECT_TRUE(server.Logged("0x3000 hello answer (1 bytes) dropped: body shorter than its fixed fields"));
    EXPECT_TRUE(Wait(link, [&] { return link.Closed(); }));  // after the refusal, the link ends
}

TEST_F(ServerRefusal, LogOnNeedsTheLoginsHandOverOnce) {
    // Goes straight to the front end without a login, so no hand-over exists for the id 4242.
    RawLink front(server.Server().FrontPort());
    ASSERT_TRUE(WaitFor(front, 0x2004));
    front.Request(0x3001, {T(u"player1"), T(u"orvo"), T(u""), V(0), V(4242)});
    ASSERT_TRUE(WaitFor(front, 0x2005));
    EXPECT_EQ(front.Find(0x2005)->body, (Bytes{4, 0, 0, 0}));  // the front end was not told of it
    EXPECT_TRUE(Wait(front, [&] { return front.Closed(); }));

    uint32_t user = 0;
    // first is not read again but must stay in scope: its open link keeps player2 logged on, which
    // the second attempt needs to run into.
    auto first = LogOn(u"player2", &user);
    // The same account a second time, with a fresh hand-over.
    RawLink login(server.Port());
    ASSERT_TRUE(WaitFor(login, 0x2000));
    // A hand-over of its own makes sure the second log-on fails for the account being in use,
    // answered with 0x2008, and not for an unknown id, answered with 0x2005.
    login.Request(0x3000, {V(9950), V(0)});
    ASSERT_TRUE(WaitFor(login, 0x2003));
    RawLink second(ONC::LoadUInt16(&login.Find(0x2003)->body[16]));
    ASSERT_TRUE(WaitFor(second, 0x2004));
    second.Request(
        0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(ONC::LoadUInt32(&login.Find(0x2003)->body[20]))});
    ASSERT_TRUE(WaitFor(second, 0x2008));
    // A hand-over is good once: replaying the first user id is refused.
    RawLink replay(server.Server().FrontPort());
    ASSERT_TRUE(WaitFor(replay, 0x2004));
    // LogOn already spent this id. The reply is the one the made-up 4242 got, not the 0x2008 of a
    // doubled account.
    replay.Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(user)});
    ASSERT_TRUE(WaitFor(replay, 0x2005));
}

TEST_F(ServerRefusal, RequestsAreCheckedAgainstTheirSession) {
    uint32_t user = 0;
    auto link = LogOn(u"player1", &user);
    // Each request has one thing wrong. Here 5001 is player1's own character and only the sender
    // is false; in the next the sender is right and 5101 belongs to player2.
    link->Request(0x3020, {V(user + 1), V(5001)});  // another user's id as the sender
    link->Request(0x3020, {V(user), V(5101)});      // another account's character
    link->Request(0x3000, {V(9950), V(0)});         // a login message on the front end
    link->Request(0x8002, {V(user), V(1)});         // no character in play: nothing to drop
    ASSERT_TRUE(WaitFor(*link, 0x302B));
    // This answers the last of the four requests, so the earlier ones have been dealt with before
    // the checks below look for what did not happen. 0x3028 is what a successful character choice
    // brings.
    ASSERT_TRUE(WaitFor(*link, 0x8008));
    EXPECT_EQ(link->Find(0x3028), nullptr);
    EXPECT_TRUE(server.Logged("names user " + std::to_string(user + 1) + " as its sender; refused"));
    EXPECT_TRUE(server.Logged("0x3000 does not belong on this connection now; ignored"));

    RawLink stranger(server.Server().FrontPort());
    ASSERT_TRUE(WaitFor(stranger, 0x2004));
    stranger.Request(0x3002, {V(0)});  // the channel before any log-on
    stranger.Request(0x3042, {});
    // The wait watches the log, since a request ignored in this way sends nothing back to wait
    // for.
    EXPECT_TRUE(
        Wait(stranger, [&] { return server.Logged("0x3002 does not belong on this connection now"); }));
    EXPECT_EQ(stranger.Find(0x200C), nullptr);
}

// A second party on a raw link: friends, their presence, mail and whispers reach the real client.
TEST_F(ServerRefusal, FriendsMailAndWhispersBetweenTwoPlayers) {
    platform::ReportSilencer silencer;
    uint32_t leeUser = 0;
    auto lee = LogOn(u"player2", &leeUser);
    lee->Request(0x3020, {V(leeUser), V(5101)});
    // Lee is in play before Kim logs on, so the friend request, the mail and the whisper find her
    // there.
    ASSERT_TRUE(WaitFor(*lee, 0x3028));

    KOGRecordingClient kim(nullptr);
    auto pump = [&](const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                server.Step();
                kim.UpdateFrame();
                // The lambda holds lee by reference and is still used after lee.reset() below,
                // hence the test for null.
                if (lee) lee->Poll();
            },
            done);
    };
    kim.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
    kim.Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(pump([&] { return kim.Last("OnMSG_Login_OK"); }));
    kim.SendSelectCharacter(5001);
    kim.SendAddFriendByName(u"Lee");
    kim.SendAddFriendByName(u"Nobody");
    kim.SendCheckMailLimit(5101);
    // Waits for the answers to the later requests. The friend request for Lee went out first, so
    // its reply is expected to be there by then.
    ASSERT_TRUE(pump([&] { return kim.Last("OnMSG_CheckMailLimit") && kim.Last("OnMSG_AddFriendError"); }));
    EXPECT_EQ(kim.Last("OnMSG_AddFriendOK")->Text(), "OnMSG_AddFriendOK(5101,'Lee',1,ptr,24)");
    EXPECT_EQ(kim.Last("OnMSG_AddFriendError")->Text(), "OnMSG_AddFriendError(1,'Nobody')");
    EXPECT_EQ(kim.Last("OnMSG_CheckMailLimit")->Text(), "OnMSG_CheckMailLimit(5101,50,0)");

    kim.SendMail(5101, 0, u"", u"See you at the pitch");
    // The text is UTF-16 with the low byte first and no terminator, and its length is given in
    // bytes: two characters make 4.
    const uint8_t text[] = {'g', 0, 'o', 0};
    kim.SendChatWhisper(u"Lee", text, 4, 3);
    ASSERT_TRUE(pump([&] { return kim.Last("OnGameSendMailOK") && lee->Find(0x3066) && lee->Find(0x303C); }));
    // The second word is 0x13ED, low byte first, which is 5101, Lee's character.
    EXPECT_EQ(lee->Find(0x3066)->body, (Bytes{0, 0, 0, 0, 0xED, 0x13, 0, 0}));

    // f serves two messages in turn. The whisper's fields are checked before the mail is read into
    // it, as the second read replaces them.
    KOGFieldValues f;
    const char* reason = "";
    const Bytes& line = lee->Find(0x303C)->body;
    ASSERT_TRUE(KOGReadFields(KOGCatalogueRow(KOGTransport::Tcp, 0x303C)->layout, line.data(),
                              uint32_t(line.size()), f, &reason));
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(f.all[1].p)), "Kim");
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(f.all[2].p)), "go");

    lee->Request(0x305C, {V(leeUser), V(0), V(1)});
    ASSERT_TRUE(pump([&] { return lee->Find(0x305B); }));
    const Bytes& mail = lee->Find(0x305B)->body;
    ASSERT_TRUE(KOGReadFields(KOGCatalogueRow(KOGTransport::Tcp, 0x305B)->layout, mail.data(),
                              uint32_t(mail.size()), f, &reason));
    // Fields 1 to 4 give back what Kim sent: her character 5001, her name, the empty title and the
    // text.
    EXPECT_EQ(f.all[1].i, 5001);
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(f.all[2].p)), "Kim");
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(f.all[3].p)), "");
    EXPECT_EQ(KOGNarrow(static_cast<const char16_t*>(f.all[4].p)), "See you at the pitch");
    // The time depends on the clock, so only its length is checked: 10 for the date, 1 for the
    // space and 8 for the time.
    EXPECT_EQ(std::string(static_cast<const char*>(f.all[5].p)).size(), 19u);  // "YYYY-MM-DD hh:mm:ss"

    lee.reset();  // Lee goes off line; Kim's friend list hears of it
    ASSERT_TRUE(pump([&] { return kim.Last("OnMSG_RelationBye"); }));
    EXPECT_EQ(kim.Last("OnMSG_RelationBye")->Text(), "OnMSG_RelationBye(5101)");
    // Deleting comes last because the notice of Lee leaving goes to Kim as her friend.
    kim.SendDeleteFriend(5101);
    ASSERT_TRUE(pump([&] { return kim.Last("OnMSG_DelFriendOK"); }));
    EXPECT_EQ(kim.Last("OnMSG_DelFriendOK")->Text(), "OnMSG_DelFriendOK(5101,'Lee')");
}

// Only the room's master removes a member; the one removed hears of it, the others see it go.
TEST_F(ServerRefusal, TheMasterKicksAMemberOut) {
    platform::ReportSilencer silencer;
    uint32_t leeUser = 0;
    auto lee = LogOn(u"player2", &leeUser);
    lee->Request(0x3020, {V(leeUser), V(5101)});
    // Lee enters lobby 1 before the room exists, so the 0x2012 awaited below is the news of its
    // creation and not part of what she is told on entering.
    lee->Request(0x3003, {V(1)});
    ASSERT_TRUE(WaitFor(*lee, 0x200E));

    KOGRecordingClient kim(nullptr);
    auto pump = [&](const std::function<bool()>& done) {
        return orvotest::Until(
            [&] {
                server.Step();
                kim.UpdateFrame();
                lee->Poll();
            },
            done);
    };
    kim.SetServer("127.0.0.1", server.Port(), 0, 3, 0, 0.7f);
    kim.Login(u"player1", u"orvo", nullptr, 0);
    ASSERT_TRUE(pump([&] { return kim.Last("OnMSG_Login_OK"); }));
    kim.SendSelectCharacter(5001);
    kim.SendEnterLobby(1);
    ASSERT_TRUE(pump([&] { return kim.Last("OnMSG_Lobby_EnterOK"); }));
    kim.CreateRoom(u"Room", u"key", 3, 1, 0);
    ASSERT_TRUE(pump(
        [&] { return kim.Last("OnGameRoomSelfJoinOK") && lee->Find(0x2012); }));  // Lee's lobby hears of it

    // The same request is sent twice with only the password changed, which also shows that a
    // failed try does not bar a later one.
    lee->Request(0x3007, {V(leeUser), V(1), V(1), T(u"nokey")});
    ASSERT_TRUE(pump([&] { return lee->Find(0x2019); }));
    EXPECT_EQ(lee->Find(0x2019)->body, (Bytes{0, 0, 0, 0, 1, 0, 1}));  // wrong password (text 502)
    lee->Request(0x3007, {V(leeUser), V(1), V(1), T(u"key")});
    // Seen from Kim's side: she made the room and holds slot 0, so Lee arrives in slot 1, the slot
    // kicked below.
    ASSERT_TRUE(pump([&] { return kim.Room().GetRoomSlot(1) != nullptr; }));
    EXPECT_TRUE(lee->Find(0x201F));

    // Lee asks for Kim's removal. Kim still holding slot 0 at the end shows that the request
    // changed nothing.
    lee->Request(0x300B, {V(kim.GetUserID()), V(leeUser)});  // not the master: refused
    kim.KickOutSlot(1);
    // Both ends are awaited: 0x2021 tells Lee she is out, and PlayerLeft tells Kim that slot 1 is
    // empty.
    ASSERT_TRUE(pump([&] { return lee->Find(0x2021) && kim.Last("OnMSG_Room_PlayerLeft"); }));
    EXPECT_TRUE(server.Logged("kick refused: not the room master"));
    EXPECT_EQ(kim.Last("OnMSG_Room_PlayerLeft")->Text(), "OnMSG_Room_PlayerLeft(1)");
    EXPECT_EQ(kim.Room().GetRoomSlot(1), nullptr);
    EXPECT_NE(kim.Room().GetRoomSlot(0), nullptr);
}

}  // namespace
