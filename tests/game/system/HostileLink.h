#pragma once

// A hostile server for the real game program: the local server behind a link on loopback that
// passes the game's bytes on as they are and reads the server's packages, so that it can damage
// one message (its first arrival or a later one) the way a faulty or hostile server would (cut
// it, fill it, drop it, stall in the middle of its package, fall silent, close the connection)
// and pass everything else on. The game connects to the link's login port; the login server's
// hand-over names the link's front port, so the front end's traffic passes the link too.
// Single-threaded: the test steps it beside the server.
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/KOGBuffer.h"
#include "net/KOGMessage.h"
#include "net/PackageCodec.h"

namespace hostiletest {

enum class EDamage {
    None,
    Cut,          // the body cut to half its length
    Fill,         // the body's length kept, every byte from `from` on 0xFF
    Drop,         // the message left out of its package
    Garbage,      // its package's bytes after the header replaced by noise
    Close,        // the connection closed where its package would go
    StallInside,  // half of its package sent, then nothing more on that connection
    Announce,     // a package header claiming the longest package, then nothing more
    Silent,       // nothing more on that connection, which stays open
    Trickle,      // its package sent a byte every two seconds
    Random,       // from the log-on on, bytes of every message's body changed at random
};

struct CDamageCase {
    const char* name;
    uint16_t id;  // the message damaged (its first arrival); 0 with Random
    EDamage damage;
    uint32_t seed = 0;     // Random: the generator's seed
    uint32_t from = 16;    // Fill: the first byte changed
    uint32_t arrival = 1;  // the arrival of the message damaged (1: its first)
};

class CHostileLink {
public:
    // Links to the server's login and front ports; the game is to connect to LoginPort().
    CHostileLink(uint16_t serverLogin, uint16_t serverFront, CDamageCase damage)
        : m_Damage(damage), m_Random(damage.seed) {
        m_Listeners[0] = Listen(m_Ports[0]);
        m_Listeners[1] = Listen(m_Ports[1]);
        m_Targets[0] = serverLogin;
        m_Targets[1] = serverFront;
    }
    ~CHostileLink() {
        for (int fd : m_Listeners)
            if (fd >= 0) close(fd);
        for (auto& pair : m_Pairs) pair->Shut();
    }
    CHostileLink(const CHostileLink&) = delete;
    CHostileLink& operator=(const CHostileLink&) = delete;

    uint16_t LoginPort() const { return m_Ports[0]; }
    // Whether the damage has been done (the message passed the link).
    bool Struck() const { return m_bStruck; }
    // The ids of the server's messages as they passed, in order, and as text (" 2000 2003 ...").
    const std::vector<uint16_t>& Seen() const { return m_Seen; }
    std::string SeenText() const {
        std::string text;
        for (uint16_t id : m_Seen) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " %04X", id);
            text += hex;
        }
        return text;
    }

    // One round: new connections, the bytes of both ways, a trickled byte.
    void Step() {
        for (int side = 0; side < 2; ++side) Accept(side);
        for (auto& pair : m_Pairs) {
            Pass(*pair, pair->game, pair->server, pair->toServer, false);
            Pass(*pair, pair->server, pair->game, pair->fromServer, true);
            Drip(*pair);
            Flush(pair->game, pair->toGame);
            Flush(pair->server, pair->toServer);
        }
    }

private:
    struct CPair {
        int game = -1, server = -1;
        bool front = false;
        ONC::PackageCodec fromServerCodec;  // reads the server's packages
        ONC::PackageCodec toGameCodec;      // frames them again for the game
        std::vector<uint8_t> fromServer;    // the server's bytes not yet a whole package
        std::vector<uint8_t> toGame, toServer;
        bool mute = false;  // nothing more goes to the game
        std::vector<uint8_t> trickle;
        std::chrono::steady_clock::time_point nextDrip;
        void Shut() {
            if (game >= 0) close(game);
            if (server >= 0) close(server);
            game = server = -1;
        }
    };

    static int Listen(uint16_t& port) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd, 8) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return -1;
        port = ntohs(address.sin_port);
        return fd;
    }

    void Accept(int side) {
        const int game = accept4(m_Listeners[side], nullptr, nullptr, SOCK_NONBLOCK);
        if (game < 0) return;
        const int server = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(m_Targets[side]);
        if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(game);
            if (server >= 0) close(server);
            return;
        }
        const int on = 1;
        setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        setsockopt(game, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // A blocking connect first (loopback answers at once), then non-blocking like the rest.
        fcntl(server, F_SETFL, fcntl(server, F_GETFL) | O_NONBLOCK);
        auto pair = std::make_unique<CPair>();
        pair->game = game;
        pair->server = server;
        pair->front = side == 1;
        m_Pairs.push_back(std::move(pair));
    }

    void Pass(CPair& pair, int& from, int& to, std::vector<uint8_t>& out, bool fromServer) {
        if (from < 0) return;
        uint8_t bytes[65536];
        for (;;) {
            const ssize_t n = recv(from, bytes, sizeof bytes, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                // One side went: the other goes with it, once what was on its way has gone.
                close(from);
                from = -1;
                if (to >= 0 && !(fromServer && pair.mute)) {
                    Flush(to, fromServer ? pair.toGame : pair.toServer);
                    close(to);
                    to = -1;
                }
                return;
            }
            if (n < 0) return;
            if (!fromServer) {
                out.insert(out.end(), bytes, bytes + n);
                continue;
            }
            pair.fromServer.insert(pair.fromServer.end(), bytes, bytes + n);
            Packages(pair);
        }
    }

    // Every whole package of the server: its messages read, damaged as the case says, and
    // framed again for the game.
    void Packages(CPair& pair) {
        for (;;) {
            if (pair.fromServer.size() < ONC::kPackageHeaderSize) return;
            const uint32_t length = ONC::LoadUInt32(pair.fromServer.data());
            if (length < ONC::kPackageOverhead || pair.fromServer.size() < length) return;
            KOGBuffer package;
            package.Append(pair.fromServer.data(), length);
            pair.fromServer.erase(pair.fromServer.begin(), pair.fromServer.begin() + length);
            std::vector<Message> messages;
            Collector sink(messages);
            uint32_t position = 0;
            if (pair.fromServerCodec.Unpack(package, position, ONC::Transport::Tcp, sink) != ONC::RESULT_OK) {
                pair.Shut();
                return;
            }
            if (pair.mute) continue;
            Forward(pair, messages);
        }
    }

    struct Message {
        uint16_t id;
        std::vector<uint8_t> body;
    };
    class Collector final : public ONC::MessageSink {
    public:
        explicit Collector(std::vector<Message>& out) : m_out(out) {}
        bool IsKnown(const ONC::MessageHeader&) override { return true; }
        void Deliver(const uint8_t* body, uint32_t length, const ONC::MessageHeader& header) override {
            m_out.push_back({header.messageId, std::vector<uint8_t>(body, body + length)});
        }

    private:
        std::vector<Message>& m_out;
    };

    void Forward(CPair& pair, std::vector<Message>& messages) {
        EDamage whole = EDamage::None;
        std::vector<Message> kept;
        for (Message& m : messages) {
            m_Seen.push_back(m.id);
            // The hand-over names the link's front port, not the server's.
            if (m.id == 0x2003 && m.body.size() >= 18) ONC::StoreUInt16(m.body.data() + 16, m_Ports[1]);
            if (m.id == 0x200A) m_bLoggedOn = true;
            const bool target = !m_bStruck && m_Damage.damage != EDamage::Random && m.id == m_Damage.id &&
                                ++m_nArrivals == m_Damage.arrival;
            if (target) {
                m_bStruck = true;
                switch (m_Damage.damage) {
                    case EDamage::Cut:
                        m.body.resize(m.body.size() / 2);
                        break;
                    case EDamage::Fill:
                        for (size_t i = m_Damage.from; i < m.body.size(); ++i) m.body[i] = 0xFF;
                        break;
                    case EDamage::Drop:
                        continue;
                    default:
                        whole = m_Damage.damage;
                        break;
                }
            }
            if (m_Damage.damage == EDamage::Random && m_bLoggedOn && m.id != 0x200A && !m.body.empty()) {
                m_bStruck = true;
                // Each message's damage is drawn from the seed, its id and its arrival among its
                // kind's, so that what a case does to a message is the same however many of the
                // regular signs of life a loaded machine lets pass before it.
                std::seed_seq mix{m_Damage.seed, uint32_t(m.id), m_Arrivals[m.id]++};
                std::mt19937 random(mix);
                const size_t changes = 1 + random() % 3;
                for (size_t c = 0; c < changes; ++c) m.body[random() % m.body.size()] = uint8_t(random());
            }
            kept.push_back(std::move(m));
        }
        KOGBuffer run;
        for (const Message& m : kept) {
            ONC::MessageHeader header;
            header.messageId = m.id;
            header.size = uint32_t(ONC::kMessageHeaderSize + m.body.size());
            uint8_t head[ONC::kMessageHeaderSize];
            header.Write(head);
            run.Append(head, sizeof head);
            if (!m.body.empty()) run.Append(m.body.data(), uint32_t(m.body.size()));
        }
        KOGBuffer framed;
        pair.toGameCodec.Pack(framed, run);
        std::vector<uint8_t> bytes(framed.Data(), framed.Data() + framed.Length());
        switch (whole) {
            case EDamage::None:
                pair.toGame.insert(pair.toGame.end(), bytes.begin(), bytes.end());
                break;
            case EDamage::Garbage:
                for (size_t i = ONC::kPackageHeaderSize; i < bytes.size(); ++i)
                    bytes[i] = uint8_t(m_Random());
                pair.toGame.insert(pair.toGame.end(), bytes.begin(), bytes.end());
                break;
            case EDamage::Close:
                Flush(pair.game, pair.toGame);
                pair.Shut();
                break;
            case EDamage::StallInside:
                pair.toGame.insert(pair.toGame.end(), bytes.begin(), bytes.begin() + bytes.size() / 2);
                pair.mute = true;
                break;
            case EDamage::Announce: {
                uint8_t header[ONC::kPackageHeaderSize];
                std::memcpy(header, bytes.data(), sizeof header);
                ONC::StoreUInt32(header, ONC::kMaxPackageLength);
                pair.toGame.insert(pair.toGame.end(), header, header + sizeof header);
                pair.mute = true;
                break;
            }
            case EDamage::Silent:
                pair.mute = true;
                break;
            case EDamage::Trickle:
                pair.trickle = bytes;
                pair.nextDrip = std::chrono::steady_clock::now();
                pair.mute = true;
                break;
            default:
                break;
        }
    }

    void Drip(CPair& pair) {
        if (pair.trickle.empty() || std::chrono::steady_clock::now() < pair.nextDrip) return;
        pair.toGame.push_back(pair.trickle.front());
        pair.trickle.erase(pair.trickle.begin());
        pair.nextDrip = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    }

    static void Flush(int fd, std::vector<uint8_t>& out) {
        if (fd < 0) {
            out.clear();
            return;
        }
        while (!out.empty()) {
            const ssize_t n = send(fd, out.data(), out.size(), MSG_NOSIGNAL);
            if (n <= 0) return;
            out.erase(out.begin(), out.begin() + n);
        }
    }

    CDamageCase m_Damage;
    std::mt19937 m_Random;
    std::map<uint16_t, uint32_t> m_Arrivals;  // Random: the messages of each id damaged so far
    int m_Listeners[2] = {-1, -1};
    uint16_t m_Ports[2] = {0, 0};
    uint16_t m_Targets[2] = {0, 0};
    std::vector<std::unique_ptr<CPair>> m_Pairs;
    std::vector<uint16_t> m_Seen;
    bool m_bStruck = false;
    bool m_bLoggedOn = false;
    uint32_t m_nArrivals = 0;  // of the damaged message's id so far
};

}  // namespace hostiletest
