// The login dialog with the game's network client on loopback, as the program wires them: the
// login callback connects and queues the log-on, the poll callback advances the client (and
// here the local server beside it), and the client's log-on handlers report to the wait dialog.
// A refused port, an address that names no server and a server that accepts but never answers
// end the wait with a message of their own and bring the dialog back instead of hanging.

#include <gtest/gtest.h>

#include <string>

#include "game/system/LoginTestSupport.h"
#include "gui/GuiScreens.h"
#include "platform/Clock.h"
#include "platform/Socket.h"
#include "support/ServerTestSupport.h"
#include "system/GameClient.h"
#include "system/LoginClientLink.h"
#include "system/LoginDialog.h"
#include "system/LoginModel.h"
#include "system/LoginView.h"

namespace {

// What the program's hooks do: the client's log-on reports go to the wait dialog.
struct LoginHooks final : CGameClientHooks {
    void PostLoginResult(int32_t kind, int32_t code, int32_t value) override {
        CLoginWaitDialog::PostResult(kind, code, value);
    }
};

struct Road {
    CGameClient* client = nullptr;
    orvotest::LocalServer* server = nullptr;
    int cancels = 0;
};
Road g_Road;

int32_t Connect(const char16_t* account, const char16_t* password, const char16_t*, const char* address,
                int32_t port, uintptr_t) {
    CGameClient& client = *g_Road.client;
    client.m_LoginFailureReported = false;
    client.m_WaitStarted = false;
    client.SetServer(address, uint16_t(port), 0, 3, 0, 0.7f);
    client.Login(account, password, nullptr, 0);
    return 0;
}

int32_t Poll(uintptr_t) {
    if (g_Road.server) g_Road.server->Step();
    if (!g_Road.client->m_LoginFailureReported) g_Road.client->UpdateFrame();
    return 0;
}

int32_t Idle(uintptr_t) {
    if (g_Road.server) g_Road.server->Step();
    return 0;
}

int32_t Connected(uintptr_t) {
    return g_Road.client->IsTcpConnected() ? 1 : 0;
}

int32_t Cancel(uintptr_t) {
    ++g_Road.cancels;
    g_Road.client->Disconnect();
    return 0;
}

class LoginLogOn : public ::testing::Test {
protected:
    LoginLogOn() {
        g_Road = Road();
        g_Road.client = &m_Client;
        m_Client.SetHooks(&m_Hooks);
        // The program's own screens, which hand the log-on's calls to the wait dialog.
        m_Client.SetRoomScreens(&Gui_Screens());
        m_Params.m_pfnLogin = Connect;
        m_Params.m_pfnPoll = Poll;
        m_Params.m_pfnIdle = Idle;
        m_Params.m_pfnCancel = Cancel;
        m_Params.m_pfnConnected = Connected;
        m_Setup.m_strFolder = m_Folder.Folder().Path();
        m_Setup.m_strSettingsPath = m_Folder.SettingsPath();
        // Far above what a log-on takes on a loaded machine, so that only the test of the
        // timeout itself ever reaches it.
        m_Setup.m_nWaitTimeoutMs = kWaitMs;
        CLoginWaitDialog::ForgetSocketError();
    }
    ~LoginLogOn() override {
        m_Client.Disconnect();
        m_Client.SetHooks(nullptr);
        m_Client.SetRoomScreens(nullptr);
        g_Road = Road();
        CLoginWaitDialog::ForgetSocketError();
    }

    // The dialog on the scripted view with `account` and `password`, against `host`:`port`.
    bool LogOn(uint16_t port, const char* account, const char* password,
               const std::string& host = "127.0.0.1") {
        m_Folder.WriteServers("http://start/\nLocal " + host + " " + std::to_string(port) + "\n");
        logintest::Script script({{"ORVO_LOGIN_ACCOUNT", account}});
        m_Setup.m_Password = platform::Utf8ToUtf16(password);
        auto view = MakeLoginScriptView(m_Setup);
        CLoginDialog dialog(m_Params, m_Setup);
        const uint64_t start = platform::NowMicroseconds();
        const bool loggedOn = dialog.Run(*view);
        m_nElapsedMs = (platform::NowMicroseconds() - start) / 1000u;
        m_Result = dialog.Result();
        return loggedOn;
    }

    logintest::LoginFolder m_Folder;
    LoginHooks m_Hooks;
    CGameClient m_Client{nullptr};
    LoginParams m_Params;
    CLoginSetup m_Setup;
    uint64_t m_nElapsedMs = 0;
    static constexpr uint32_t kWaitMs = 20000;
    CLoginResult m_Result;
};

TEST_F(LoginLogOn, TheLocalServerAcceptsTheAccountAndRefusesAWrongPassword) {
    orvotest::LocalServer server;
    g_Road.server = &server;
    platform::ReportCapture reports;
    EXPECT_TRUE(LogOn(server.Port(), "player1", "orvo"));
    EXPECT_EQ(g_Road.cancels, 0);
    EXPECT_TRUE(reports.Boxes().empty());
    m_Client.Disconnect();

    // The local server refuses an unknown account or a wrong password with reason 0: the wait
    // ends at once with the wrong-password message, and the scripted view ends with the refusal.
    EXPECT_FALSE(LogOn(server.Port(), "player1", "wrong"));
    EXPECT_EQ(g_Road.cancels, 0) << "ended by the refusal, not by the timeout";
    EXPECT_LT(m_nElapsedMs, kWaitMs);
    EXPECT_TRUE(server.Logged("wrong password")) << "refused by the server";
    ASSERT_FALSE(reports.Boxes().empty());
    EXPECT_EQ(reports.Boxes().back().text, "IDS_LOGIN_ERROR_WRONG_PASSWORD");
    EXPECT_EQ(m_Result.m_eOutcome, ELoginOutcome::Refused);
    for (const auto& entry : reports.Entries()) EXPECT_EQ(entry.text.find("wrong\""), std::string::npos);
}

// The server's acceptance ends the wait through the program's screens alone, without the
// hooks' report of it.
TEST_F(LoginLogOn, TheAcceptanceReachesTheWaitThroughTheScreens) {
    orvotest::LocalServer server;
    g_Road.server = &server;
    CGameClientHooks silent;
    m_Client.SetHooks(&silent);
    EXPECT_TRUE(LogOn(server.Port(), "player1", "orvo"));
    EXPECT_EQ(g_Road.cancels, 0);
    EXPECT_LT(m_nElapsedMs, kWaitMs) << "ended by the acceptance, not by the timeout";
    m_Client.SetHooks(&m_Hooks);
}

TEST_F(LoginLogOn, ARefusedPortEndsTheWaitWithTheConnectError) {
    // A port nobody listens on: bound and closed again.
    platform::SocketHandle probe = platform::OpenTcpSocket();
    ASSERT_NE(probe, platform::kInvalidSocket);
    ASSERT_TRUE(platform::BindSocket(probe, platform::MakeSocketAddressV4(0x7F000001u, 0)));
    platform::SocketAddressV4 bound{};
    ASSERT_TRUE(platform::GetLocalSocketAddress(probe, &bound));
    platform::CloseSocketHandle(probe);
    const uint16_t port = platform::NetworkToHost16(bound.portNetwork);

    platform::ReportCapture reports;
    EXPECT_FALSE(LogOn(port, "player1", "orvo"));
    ASSERT_FALSE(reports.Boxes().empty());
    EXPECT_EQ(reports.Boxes().back().text, "Error : connect error");
    EXPECT_LT(m_nElapsedMs, kWaitMs) << "refused at once, not after the timeout";
    EXPECT_EQ(m_Result.m_eOutcome, ELoginOutcome::NoConnection);
}

// 0.0.0.0, where such an address used to be left, would reach the local server on loopback
// with the account and the password.
TEST_F(LoginLogOn, AnAddressThatNamesNoServerEndsWithTheConnectErrorAndSendsNothing) {
    orvotest::LocalServer server;
    g_Road.server = &server;
    for (const char* host : {"no.such.host.invalid", "127.0.0.300"}) {
        SCOPED_TRACE(host);
        platform::ReportCapture reports;
        EXPECT_FALSE(LogOn(server.Port(), "player1", "orvo", host));
        ASSERT_FALSE(reports.Boxes().empty());
        EXPECT_EQ(reports.Boxes().back().text, "Error : connect error");
        EXPECT_LT(m_nElapsedMs, kWaitMs);
    }
    EXPECT_FALSE(server.Logged("connected to the login server"));
}

// The connection was made: the player is told that the server does not answer, not that the
// connection failed.
TEST_F(LoginLogOn, AServerThatAcceptsButNeverAnswersEndsTheWaitAtTheTimeout) {
    platform::SocketHandle listener = platform::OpenTcpSocket();
    ASSERT_NE(listener, platform::kInvalidSocket);
    ASSERT_TRUE(platform::BindSocket(listener, platform::MakeSocketAddressV4(0x7F000001u, 0)));
    ASSERT_TRUE(platform::ListenSocket(listener, 4));
    platform::SocketAddressV4 bound{};
    ASSERT_TRUE(platform::GetLocalSocketAddress(listener, &bound));

    platform::ReportCapture reports;
    m_Setup.m_nWaitTimeoutMs = 1500;
    EXPECT_FALSE(LogOn(platform::NetworkToHost16(bound.portNetwork), "player1", "orvo"));
    platform::CloseSocketHandle(listener);
    ASSERT_FALSE(reports.Boxes().empty());
    EXPECT_EQ(reports.Boxes().back().text, "Error : the server does not answer");
    EXPECT_EQ(g_Road.cancels, 1) << "the log-on is abandoned";
    EXPECT_GE(m_nElapsedMs, 1400u);
    EXPECT_LT(m_nElapsedMs, uint64_t(kWaitMs));
}

}  // namespace
