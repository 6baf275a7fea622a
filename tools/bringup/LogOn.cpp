/*
 * Logs on as a chain of requests, each followed by a wait for its answer. The callbacks of the
 * client do little more than store what arrived in plain fields, and Await steps the client until
 * the condition on those fields holds, so the fields are the link between answer and script. The
 * steps depend on each other: the character id comes out of the account block, and the lobby id
 * out of the channel list. The first step that fails ends the run with false.
 */
#include "LogOn.h"

#include <cstdio>
#include <functional>

#include "net/KOGNetData.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"

namespace {

// The game's client with the few answers the log-on waits for.
class LogOnClient final : public CGameClient {
public:
    LogOnClient() : CGameClient(nullptr) {}
    void OnMSG_Login_OK() override { m_bLoggedOn = true; }
    // Held in 64 bits so that each 32-bit reason, 0 and 0xFFFFFFFF included, stays apart from the
    // -1 that means not refused.
    void OnMSG_Login_Failed(uint32_t reason) override { m_nRefused = int64_t(reason); }
    // The account block: a value, then the character ids of the three slots (-1 for none).
    void OnMSG_AccountData(const uint8_t* account, uint32_t flag) override {
        CGameClient::OnMSG_AccountData(account, flag);
        if (account == nullptr) return;
        m_bAccount = true;
        // Bytes 4 to 7 are the first slot's id, lowest byte first: 01 02 00 00 gives 0x0201, or
        // 513, and four FF bytes give 0xFFFFFFFF, the -1 of an empty slot.
        m_nCharacter = uint32_t(account[4]) | uint32_t(account[5]) << 8 | uint32_t(account[6]) << 16 |
                       uint32_t(account[7]) << 24;
    }
    void OnMSG_Character_SelectOK(uint32_t) override { m_bSelected = true; }
    // The pointer itself is kept, so the object must outlive the script's reading of it; being
    // non-null is also the sign that the answer came.
    void OnMSG_Channel_InfoUpdateOK(KOGGameChannelInfo* info) override { m_pChannels = info; }
    void OnMSG_Lobby_EnterOK() override { m_bInLobby = true; }
    void OnMSG_Lobby_RoomPage(KOGLobbyWaitRoomPageInfo* page) override { m_pRooms = page; }

    bool m_bLoggedOn = false, m_bAccount = false, m_bSelected = false, m_bInLobby = false;
    int64_t m_nRefused = -1;
    uint32_t m_nCharacter = 0;
    KOGGameChannelInfo* m_pChannels = nullptr;
    KOGLobbyWaitRoomPageInfo* m_pRooms = nullptr;
};

// Steps the client until `done` or five seconds pass.
bool Await(LogOnClient& client, const char* step, const std::function<bool()>& done) {
    platform::Clock& clock = platform::SystemClock();
    const auto until = clock.NowMicroseconds() + 5000000;
    // The condition is tested before deadline and refusal, so an answer that arrived in the last
    // frame still counts.
    while (!done()) {
        if (clock.NowMicroseconds() > until || client.m_nRefused >= 0) {
            std::printf("bring-up: log-on: no answer to %s%s\n", step,
                        client.m_nRefused >= 0 ? " (refused)" : "");
            return false;
        }
        client.UpdateFrame();
        platform::SleepMilliseconds(1);
    }
    return true;
}

}  // namespace

bool RunScriptedLogOn(const std::string& host, uint16_t port, const std::string& account,
                      const std::string& password) {
    LogOnClient client;
    if (!client.SetServer(host.c_str(), port, 0, 3, 0, 0.7f)) {
        std::printf("bring-up: log-on: cannot reach %s port %u\n", host.c_str(), unsigned(port));
        return false;
    }
    // Named variables, because Login receives raw pointers into them; they last until the function
    // returns.
    const std::u16string name = platform::Utf8ToUtf16(account), secret = platform::Utf8ToUtf16(password);
    client.Login(name.c_str(), secret.c_str(), nullptr, 0);
    if (!Await(client, "the log-on", [&] { return client.m_bLoggedOn; })) return false;
    client.SdMSG_GetAccountData();
    if (!Await(client, "the account request", [&] { return client.m_bAccount; })) return false;
    if (client.m_nCharacter == 0xFFFFFFFFu) {
        std::printf("bring-up: log-on: the account \"%s\" has no character\n", account.c_str());
        return false;
    }
    std::printf("bring-up: log-on: \"%s\" logged on to %s port %u, character %u\n", account.c_str(),
                host.c_str(), unsigned(port), client.m_nCharacter);
    client.SendSelectCharacter(client.m_nCharacter);
    if (!Await(client, "the character selection", [&] { return client.m_bSelected; })) return false;
    client.SendGetChannelInfo();
    if (!Await(client, "the channel request", [&] { return client.m_pChannels != nullptr; })) return false;
    // Zero stands for no lobby found yet. The loops run on after the first hit so that the report
    // lists each lobby.
    uint32_t firstLobby = 0;
    for (const auto& [key, channel] : client.m_pChannels->m_Channels) {
        std::printf("bring-up: log-on: channel \"%s\": %zu lobbies\n",
                    platform::Utf16ToUtf8(channel.m_strName).c_str(), channel.m_Lobbies.size());
        for (const auto& [id, lobby] : channel.m_Lobbies) {
            std::printf("bring-up: log-on:   lobby %u \"%s\": %u of %u players\n", id,
                        platform::Utf16ToUtf8(lobby.GetName()).c_str(), unsigned(lobby.GetUserCount()),
                        unsigned(lobby.GetUserLimit()));
            if (firstLobby == 0) firstLobby = id;
        }
    }
    if (firstLobby == 0) return false;
    client.SendEnterLobby(uint16_t(firstLobby));
    if (!Await(client, "entering the lobby", [&] { return client.m_bInLobby; })) return false;
    client.SendGetRoomPage(0, 0, 0);
    if (!Await(client, "the room list", [&] { return client.m_pRooms != nullptr; })) return false;
    std::printf("bring-up: log-on: in lobby %u, %zu rooms open\n", firstLobby,
                client.m_pRooms->m_Rooms.size());
    client.Disconnect();
    return true;
}
