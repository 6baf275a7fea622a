// The driver of the server's request path that the fuzz target of its requests plays: inputs
// built from the request rows reach the handlers on every connection (the version check, the
// log-on, a room's match from its creation to its end between two sessions), a request that
// names another sender is refused, raw bytes that are no package end their link, and every seed
// of the fuzz target's corpus reaches the dispatch. The inputs of the first tests are the seeds
// (ORVO_FUZZ_SEED_OUT=<folder> writes them there).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/KOGRequests.h"
#include "support/ServerRequestDriver.h"
#include "support/ServerTestSupport.h"

namespace {

namespace fs = std::filesystem;
using orvotest::ServerRequestDriver;
using orvotest::T;
using orvotest::V;
using Bytes = ServerRequestDriver::Bytes;

constexpr uint8_t kLogin = 0, kFront = 1, kA = 2, kB = 3, kProxy = 4;

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One chunk of messages on a connection.
Bytes Messages(uint8_t connection, std::initializer_list<Bytes> messages) {
    return ServerRequestDriver::Chunk(connection, ServerRequestDriver::kMessages, Join(messages));
}

Bytes Round() {
    return ServerRequestDriver::Chunk(0, ServerRequestDriver::kRound);
}

// Room data records: each a type and its whole length, then its bytes.
Bytes RoomData(uint32_t user, const Bytes& records) {
    return ServerRequestDriver::Request(
        0x300C, {V(user), T(records.data(), int64_t(records.size())), V(int64_t(records.size()))});
}

Bytes SelectAndEnterLobby(uint32_t user, uint32_t character) {
    return Join({ServerRequestDriver::Request(0x3020, {V(user), V(character)}),
                 ServerRequestDriver::Request(0x3003, {V(1)})});
}

// player1 makes a room (map 1, the normal game), player2 joins it; both are ready, both load,
// frames are played and both end the match.
Bytes MatchInput() {
    using D = ServerRequestDriver;
    const Bytes roomData = {1, 0, 0x01, 0x10};
    const Bytes frame = {0, 1, 0, 0, 0, 0, 0, 0};
    return Join({
        Messages(kA, {SelectAndEnterLobby(D::kUserA, 5001),
                      D::Request(0x3006, {V(D::kUserA), V(1), V(2), V(0), T(u"Cup"), T(u""), V(4),
                                          T(roomData.data(), 4)})}),
        Messages(kB, {SelectAndEnterLobby(D::kUserB, 5101),
                      D::Request(0x3007, {V(D::kUserB), V(1), V(1), T(u"")}), RoomData(D::kUserB, {12, 2})}),
        Messages(kA, {RoomData(D::kUserA, {12, 2})}),
        Round(),
        Messages(kA, {RoomData(D::kUserA, {9, 2})}),
        Messages(kB, {RoomData(D::kUserB, {9, 2})}),
        Round(),
        Messages(kA, {RoomData(D::kUserA, frame)}),
        Messages(kB, {RoomData(D::kUserB, frame)}),
        Round(),
        Messages(kA, {RoomData(D::kUserA, {10, 2})}),
        Messages(kB, {RoomData(D::kUserB, {10, 2})}),
        Round(),
    });
}

// The login server's version check, a log-on of the front end before any hand-over, a lobby
// chat line, and a request that names the other session as its sender.
Bytes ConnectionsInput() {
    using D = ServerRequestDriver;
    const char16_t line[] = u"hello";
    return Join({
        Messages(kLogin, {D::Request(0x3000, {V(9950), V(0)})}),
        Messages(kFront, {D::Request(0x3001, {T(u"player1"), T(u"orvo"), T(u""), V(0), V(0x20000)})}),
        Messages(kA, {SelectAndEnterLobby(D::kUserA, 5001),
                      D::Request(0x304D, {V(D::kUserA), V(1), V(5), T(line, sizeof line - 2)}),
                      D::Request(0x3020, {V(D::kUserB), V(5101)})}),
        Round(),
    });
}

// Every request the client can send over TCP, once, on player1's session after it took its
// character into a lobby: the first field the sender fills is the sender's own user id, every
// other field is empty.
Bytes EveryRequestInput() {
    Bytes input = Messages(kA, {SelectAndEnterLobby(ServerRequestDriver::kUserA, 5001)});
    size_t count = 0;
    const KOGRequestRow* rows = KOGRequestRows(&count);
    for (size_t i = 0; i < count; ++i) {
        KOGValue values[KOGFieldValues::kMaxFields] = {};
        for (int f = 0; f < rows[i].layout.count; ++f)
            if (!rows[i].layout.fields[f].hidden) {
                values[f].i = ServerRequestDriver::kUserA;
                break;
            }
        std::vector<uint8_t> body;
        KOGWriteRequestBody(rows[i].id, values, body, rows[i].udp);
        const Bytes message = ServerRequestDriver::Message(rows[i].id, body);
        input =
            Join({input, rows[i].udp ? ServerRequestDriver::Chunk(kA, ServerRequestDriver::kDatagram, message)
                                     : Messages(kA, {message})});
    }
    return input;
}

// The proxy's handshake, then the login server's version check on the same connection; player1's
// log-on to the peer transport from the address of its connection.
Bytes ProxyAndPeersInput() {
    using D = ServerRequestDriver;
    return Join(
        {Messages(kProxy, {D::Request(0x308A, {})}),
         Messages(kProxy | D::kSequenceAgain, {D::Request(0x3000, {V(9950), V(0)})}),
         D::Chunk(kA, D::kDatagram, D::Request(0x1000, {V(D::kUserA), T("192.168.0.7"), V(1977)}, true))});
}

// Bytes that are no package, on a session.
Bytes RawInput() {
    return ServerRequestDriver::Chunk(kB, ServerRequestDriver::kRaw, Bytes(64, 0xA5));
}

class ServerRequestDriverTest : public ::testing::Test {
protected:
    std::vector<std::string> Play(const Bytes& input, const char* seedName) {
        if (const char* folder = std::getenv("ORVO_FUZZ_SEED_OUT"); folder != nullptr && *folder != 0) {
            std::ofstream out(fs::path(folder) / seedName, std::ios::binary);
            out.write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size()));
        }
        std::vector<std::string> lines;
        m_Driver.Run(input.data(), input.size(), &lines);
        return lines;
    }
    static bool Logged(const std::vector<std::string>& lines, const std::string& piece) {
        for (const std::string& line : lines)
            if (line.find(piece) != std::string::npos) return true;
        return false;
    }
    static std::string Text(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    ServerRequestDriver m_Driver;
};

// Every request the server serves has one handler: a second route of an id (as the character
// look-up by name once had) would never be reached.
TEST(ServerRoutes, NoMessageIdIsRoutedTwice) {
    EXPECT_EQ(orvoserver::GameServer::ShadowedRoutes(), std::vector<uint16_t>());
}

TEST_F(ServerRequestDriverTest, ARoomsMatchIsPlayedFromItsCreationToItsEnd) {
    const auto lines = Play(MatchInput(), "match");
    for (const char* piece : {"user 65537: entered lobby 1", "user 65537: created room 1 'Cup' in lobby 1",
                              "user 65538: joined room 1 of lobby 1", "lockstep starts", "match 1 ended"})
        EXPECT_TRUE(Logged(lines, piece)) << piece << "\n" << Text(lines);
}

TEST_F(ServerRequestDriverTest, EveryConnectionReachesItsHandlersAndASenderIsChecked) {
    const auto lines = Play(ConnectionsInput(), "connections");
    for (const char* piece : {"0x3000 hello answer", "no login hand-over for that user id",
                              "0x304D SendChatLobby", "names user 65538 as its sender; refused"})
        EXPECT_TRUE(Logged(lines, piece)) << piece << "\n" << Text(lines);
}

TEST_F(ServerRequestDriverTest, AProxyHandsOverToTheLoginServerAndASessionLogsOnToThePeerTransport) {
    const auto lines = Play(ProxyAndPeersInput(), "proxy-and-peers");
    for (const char* piece : {"0x308A", "0x3000 hello answer", "user 65537: on UDP at 127.0.0.1:"})
        EXPECT_TRUE(Logged(lines, piece)) << piece << "\n" << Text(lines);
}

TEST_F(ServerRequestDriverTest, EveryRequestOfTheClientReachesTheDispatch) {
    const auto lines = Play(EveryRequestInput(), "every-request");
    size_t count = 0;
    const KOGRequestRow* rows = KOGRequestRows(&count);
    for (size_t i = 0; i < count; ++i) {
        // The peer transport's datagrams are not logged unless they log a session on.
        if (rows[i].udp) continue;
        char id[16];
        std::snprintf(id, sizeof id, "): 0x%04X ", unsigned(rows[i].id));
        EXPECT_TRUE(Logged(lines, id)) << id << rows[i].sender << "\n" << Text(lines);
    }
}

TEST_F(ServerRequestDriverTest, BytesThatAreNoPackageEndTheirLink) {
    const auto lines = Play(Join({Messages(kB, {ServerRequestDriver::Request(0x3014, {})}), RawInput(),
                                  Messages(kB, {ServerRequestDriver::Request(0x3003, {V(1)})})}),
                            "raw");
    EXPECT_TRUE(Logged(lines, "0x3014 SdMSG_GetAccountData")) << Text(lines);
    EXPECT_TRUE(Logged(lines, "package refused")) << Text(lines);
    EXPECT_FALSE(Logged(lines, "user 65538: entered lobby")) << "a closed link takes nothing more\n"
                                                             << Text(lines);
}

TEST_F(ServerRequestDriverTest, EverySeedOfTheFuzzTargetReachesTheDispatch) {
    size_t seeds = 0;
    for (const auto& entry : fs::directory_iterator(ORVO_FUZZ_SEEDS_DIR "/ServerRequests_fuzz")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes input((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::string> lines;
        m_Driver.Run(input.data(), input.size(), &lines);
        bool dispatched = false;
        for (const std::string& line : lines)
            dispatched = dispatched || line.find("): 0x") != std::string::npos;
        EXPECT_TRUE(dispatched) << entry.path() << "\n" << Text(lines);
        ++seeds;
    }
    EXPECT_GE(seeds, 3u);
}

}  // namespace
