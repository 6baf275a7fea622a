// The client keeps its connection state and its lobby data objects process-wide, as the game
// does. Each test starts from the state of a fresh process, so the program passes whole and in
// any order, not only one test per process.

#include <gtest/gtest.h>

#include "net/KOGClient.h"
#include "net/KOGNetData.h"

namespace {

class FreshClientState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        KOGClient::State() = KOGClientState{};
        KOGChannelInfo().m_Channels.clear();
        KOGLobbyRoomInfo() = KOGGameLobbyRoomInfo{};
        KOGWaitRoomPage() = KOGLobbyWaitRoomPageInfo{};
        KOGLobbyPlayers().ClearLobbyPlayers();
        KOGRoomPlayers().ClearRoomPlayers();
        KOGRoomPlayers().m_nRoomWord = 0;
        KOGClientSample::LevelTable().clear();
    }
};

const bool g_Installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshClientState);
    return true;
}();

}  // namespace
