// The scripted player's limits hold in every state the game can stand in, the log-on's wait
// included, where the kernel makes no frames yet: a server that takes the connection and never
// answers fails the script at its limit, with the script's status, long before the log-on's own
// time-out would end the program with "no answer".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "ScriptedPlayerSupport.h"
#include "gui/shared/ScriptedPlayer.h"

namespace {

using scriptedtest::ScriptedPlayer;

// A loopback port whose connections the system completes and nobody ever reads or answers.
class MuteServer {
public:
    MuteServer() {
        m_nSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_nSocket, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &length);
        m_nPort = ntohs(address.sin_port);
    }
    ~MuteServer() { ::close(m_nSocket); }
    uint16_t Port() const { return m_nPort; }

private:
    int m_nSocket = -1;
    uint16_t m_nPort = 0;
};

TEST_F(ScriptedPlayer, ALimitPassedDuringTheLogOnsWaitFailsTheScriptThere) {
    MuteServer mute;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(mute.Port()) + "\nend 0.0.0.0 0\n");
    Start("limit 120\nwait stage 1\nquit\n");
    EXPECT_EQ(WaitEnd(), kScriptFailedStatus) << Output();
    EXPECT_TRUE(Printed("script: line 1: limit 120\n")) << Output();
    EXPECT_TRUE(Printed("script: line 2: wait stage 1 failed: the log-on has not ended after 120 frames"))
        << Output();
    EXPECT_TRUE(Printed("script: ended at line 2; stages reached: ; errors reported: 1")) << Output();
    // The program ended on the script's account, not on the log-on's time-out.
    EXPECT_FALSE(Printed("the log-on failed")) << Output();
}

}  // namespace
