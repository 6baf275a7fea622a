// The log-on, lobby, room, chat and peer handlers and the character, social, quest and club
// handlers: messages fed through the network library's dispatch, or its callbacks, and what
// the screens and the client's fields show afterwards.

#include <gtest/gtest.h>

#include <functional>

#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "game/net/KOGTestClient.h"
#include "game/system/ClientScreensSupport.h"
#include "game/system/SystemTestSupport.h"
#include "platform/Report.h"
#include "state/GameContext.h"
#include "system/GameClient.h"

namespace {

using systemtest::RecordingRoomScreens;
using systemtest::RecordingSocialScreens;

// Id of the character in slot 0, the one the fixture selects. The cases use 502, the id in slot 1,
// as a character that belongs to the account but is not selected.
constexpr uint32_t kChar = 501;

// Stands in for the program around the client and notes each reported event as one line of text,
// so that a case can compare hook calls as a string along with the screen calls.
struct Hooks final : CGameClientHooks {
    // Mode 0 is never active, so with activeMode left at its default of 0 no match counts as
    // running. A case that needs one sets activeMode to its own mode.
    bool IsModeActive(int32_t mode) override { return mode != 0 && mode == activeMode; }
    void ModeDisconnected(int32_t mode, int32_t kind) override {
        calls.push_back("disconnected " + std::to_string(mode) + " " + std::to_string(kind));
    }
    void PostLoginResult(int32_t a, int32_t b, int32_t c) override {
        calls.push_back("login " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
    int32_t activeMode = 0;
    std::vector<std::string> calls;
};

// Builds a client with recording screens and a small account around it. Members are constructed in
// the order they are declared and destroyed in reverse, so the game context exists before
// everything that uses it and goes last. The port has to stand before the client, which is given
// its address.
struct Fixture {
    // The constructor body runs once all members are built, so the hooks and recorders can be
    // handed to the client here although they are declared after it.
    explicit Fixture(int32_t mode) : data(mode) {
        client.SetHooks(&hooks);
        client.SetRoomScreens(&room);
        client.SetSocialScreens(&social);
        CAccountInfo& account = SYSTEMINFO->m_Account;
        // The header keeps one id per slot from offset 4 on, four bytes each: 501, 502, then -1
        // for an empty third slot. Read as unsigned, that -1 is 0xFFFFFFFF, which some cases pass
        // as an id on purpose.
        Block_WriteI32(account.m_Header, 4, int32_t(kChar));
        Block_WriteI32(account.m_Header, 8, 502);
        Block_WriteI32(account.m_Header, 12, -1);
        account.m_SelectedChar = 0;
        // The same ids also go to the start of each character's own block, so a lookup by header
        // and one by block agree.
        Block_WriteU32(account.m_Chars[0].m_Data, 0, kChar);
        Block_WriteU32(account.m_Chars[1].m_Data, 0, 502);
    }
    // Joins everything recorded: room calls, then social calls after " | " if both groups have
    // some, then each hook call with " # " before it. A result with hook calls alone therefore
    // begins with a space. The order between the groups is not kept, only the order inside each
    // one.
    std::string All() const {
        std::string s = room.Joined();
        const std::string t = social.Joined();
        if (!t.empty()) s += (s.empty() ? "" : " | ") + t;
        for (const std::string& h : hooks.calls) s += " # " + h;
        return s;
    }

    // A game of its own for each case.
    CGameContextScope game;
    platform::ReportCapture reports;
    systemtest::DataObjects data;
    KOGFakePort port;
    CGameClient client{&port};
    Hooks hooks;
    RecordingRoomScreens room;
    RecordingSocialScreens social;
};

// One row of the tables below. The name becomes part of the test's name, so it must be unique in
// its table and hold only letters, digits and underscores. The expected text must match All()
// exactly, and an empty one means that nothing at all was recorded.
struct HandlerCase {
    const char* name;
    int32_t mode;
    // May hold checks of its own for client fields, sent messages or steps in between, which the
    // final string cannot show.
    std::function<void(Fixture&)> act;
    const char* expected;
};

// Shared by the Room, Chat and Social tables, which all run through the single test body below.
class Handlers : public ::testing::TestWithParam<HandlerCase> {};

// Each case gets a fresh fixture, so flags and recorded calls do not carry over from one case to
// the next.
TEST_P(Handlers, TellTheScreens) {
    Fixture f(GetParam().mode);
    GetParam().act(f);
    EXPECT_EQ(f.All(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Room, Handlers,
    ::testing::Values(
        HandlerCase{"RoomInfoReachesRoomAndSingleRoom", 1,
                    [](Fixture& f) {
                        // Both flags are on, so the one message has to arrive at the room and at
                        // the single room, with the null pointer handed on as it is.
                        f.room.gui = f.room.singleRoom = true;
                        f.client.OnMSG_Room_DataInfo(nullptr);
                    },
                    "room.OnRoomInfo(null) single.OnMSG_Room_DataInfo(null)"},
        HandlerCase{"KickOutEndsTheRunningMatch", 1,
                    [](Fixture& f) {
                        // The match counts as running because activeMode equals the fixture's
                        // mode. The room hears of the kick first, and the match is ended last.
                        f.hooks.activeMode = 1;
                        f.client.OnMSG_Room_KickOut(9);
                        EXPECT_TRUE(f.client.m_KickedOut);
                    },
                    "room.ProcessKickOut(9) room.OnMSG_Room_KickOut(9) mode.EndMatchKicked(1)"},
        HandlerCase{"PlayerLeavingAPracticeGoesOn", 2,
                    [](Fixture& f) {
                        // In mode 2 the client only remembers that a player left and from which
                        // slot. The same call in mode 1, in the next case, tells the room and ends
                        // the match.
                        f.hooks.activeMode = 2;
                        f.client.OnGamePlayerLeaveRoom(3);
                        EXPECT_TRUE(f.client.m_PlayerLeftInMatch);
                        EXPECT_EQ(f.client.m_LeftSlot, 3);
                    },
                    ""},
        HandlerCase{"PlayerLeavingANormalMatchEndsIt", 1,
                    [](Fixture& f) {
                        f.hooks.activeMode = 1;
                        f.client.OnGamePlayerLeaveRoom(2);
                    },
                    "room.OnPlayerLeftSlot(2) mode.EndMatchPlayerLeft(1)"},
        HandlerCase{"SlotsAndSeatsOutOfRangeAreDropped", 1,
                    [](Fixture& f) {
                        // Slots run from 0 to 5. The values 6, 7, 200 and 0xFFFFFFFF all lie
                        // beyond that and must leave no trace.
                        f.room.gui = true;
                        f.client.OnGamePlayerLeaveRoom(6);
                        f.client.OnGameSeatChange(200);
                        f.client.OnGamePlayerAfterJoinRoom(7);
                        f.client.OnGamePlayerUpdated(0xFFFFFFFF);
                        f.client.OnGameRoomMasterChange(6);
                        EXPECT_FALSE(f.client.m_PlayerLeftInMatch);
                        // The highest valid seat, sent last: its arrival shows that the silence
                        // before came from the range and not from the state of the fixture.
                        f.client.OnGameSeatChange(5);
                    },
                    "room.OnSeatChanged(5)"},
        HandlerCase{"PeersReadyReachesTheRoom", 1, [](Fixture& f) { f.client.OnPeersReady(); },
                    "room.OnPeersReady()"},
        HandlerCase{"SeatsOutsideNormalModeNobody", 3, [](Fixture& f) { f.client.OnGameSeatChange(1); }, ""},
        HandlerCase{"SocketErrorDuringTheGame", 1,
                    [](Fixture& f) {
                        // With the game running, errors become locked messages. 10055 has a text
                        // of its own, 224, while 10060 gets text 217 with the code added.
                        f.client.m_GameRunning = true;
                        f.client.OnMSG_ConnectFailed(10055);
                        f.client.OnMSG_ConnectFailed(10060);
                    },
                    "gui.ShowMessageLocked(224) gui.ShowMessageLocked(217,10060)"},
        HandlerCase{"SocketErrorAtLogOn", 0,
                    [](Fixture& f) {
                        // Without a running game the same handler reports through the login hook,
                        // with the socket code as the third value, and shows no message.
                        f.client.OnMSG_ConnectFailed(10061);
                        EXPECT_TRUE(f.client.m_LoginFailureReported);
                    },
                    " # login -2 -2 10061"},
        HandlerCase{"LogOnAndQueue", 0,
                    [](Fixture& f) {
                        // The queue value is cut to 16 bits: 70000 - 65536 = 4464.
                        f.client.OnMSG_Login_WaitStart(70000);
                        EXPECT_TRUE(f.client.m_WaitStarted);
                        f.client.OnMSG_Login_OK();
                        // Reason 6 does not reach the hook unchanged but as 9, in "login -2 9 0".
                        f.client.OnMSG_Login_Failed(6);
                    },
                    "login.PostQueueInfo(4464) login.PostQueueInfo(-1) # login -1 0 0 # login -2 9 0"},
        HandlerCase{"ExitOkOutsideTheGui", 1,
                    [](Fixture& f) {
                        // The gui flag is not set here, yet the room still gets the exit as a
                        // kick-out call, and the single room gets it under its own name.
                        f.room.singleRoom = true;
                        f.client.OnMSG_Room_ExitOK(4);
                        EXPECT_TRUE(f.client.m_RoomExitAcknowledged);
                    },
                    "room.OnMSG_Room_KickOut(4) single.OnMSG_Room_ExitOK(4)"}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Chat, Handlers,
    ::testing::Values(HandlerCase{"ShortNoticeOnlyInTheChat", 1,
                                  [](Fixture& f) { f.client.OnMSG_GM_TempNotice(u"ab", 2, 2, 0); },
                                  "chat.AddMessage(0,'','ab',2,7,0)"},
                      HandlerCase{
                          "NoticeWithoutLineBreaksOnTheOverlay", 1,
                          [](Fixture& f) { f.client.OnMSG_Chat_GMMsg(12, u"gm", u"a\r\nb%s%n\nc", 9, 0); },
                          "overlay.PushNotice('ab%s%nc',3,0) chat.AddMessage(12,'gm','a\r\nb%s%n\nc',9,8,0)"},
                      HandlerCase{"ServerNoticeMovesTheBoard", 1,
                                  [](Fixture& f) {
                                      // Starting at 2, the index is back at 0 after the first
                                      // message. The three messages together make just two
                                      // requests, for 0 and then 1, and leave the index at 0.
                                      f.room.noticeIndex = 2;
                                      f.client.OnMSG_Notice(3, 0, u"", 0, 0, 0);
                                      EXPECT_EQ(f.room.noticeIndex, 0);
                                      f.client.OnMSG_Notice(3, 0, nullptr, 0, 0, 0);
                                      f.client.OnMSG_Notice(0, 0, nullptr, 0, 0, 0);
                                      EXPECT_EQ(f.room.noticeIndex, 0);
                                  },
                                  "overlay.RequestNotice(0) overlay.RequestNotice(1)"},
                      HandlerCase{"ClubChatNeedsTheRankForItsOfficers", 1,
                                  [](Fixture& f) {
                                      // A third argument of 0 is shown without any flag, as chat
                                      // type 4. With 1 the line is dropped until the club flags
                                      // contain 0x10000, and then appears as type 5, so three
                                      // calls give two lines.
                                      f.client.OnMSG_Chat_MsgGuild(3, 7, 0, u"a", u"hi", 2);
                                      f.client.OnMSG_Chat_MsgGuild(3, 7, 1, u"a", u"hi", 2);
                                      f.room.clubFlags = 0x10000;
                                      f.client.OnMSG_Chat_MsgGuild(3, 7, 1, u"a", u"hi", 2);
                                  },
                                  "chat.AddMessage(7,'a','hi',2,4,3) chat.AddMessage(7,'a','hi',2,5,3)"},
                      HandlerCase{"ChatBansForTheSelectedCharacterOnly", 1,
                                  [](Fixture& f) {
                                      // The duration 10 reaches the chat as 300, thirty for each
                                      // unit, and lifting the ban sends 0. The call for 502 is
                                      // ignored because that character is not the selected one.
                                      f.client.OnMSG_GM_ChatDisable(kChar, 1, 10);
                                      f.client.OnMSG_GM_ChatDisable(502, 1, 10);
                                      f.client.OnMSG_GM_ChatDisable(kChar, 4, 10);  // no such channel
                                      f.client.OnMSG_GM_ChatEnable(kChar, 1);
                                      // With none selected, no id is the selected one's.
                                      SYSTEMINFO->m_Account.m_SelectedChar = -1;
                                      // This id equals -1 read as unsigned, so a plain comparison
                                      // with a "none" value would match and add a third
                                      // SetChatBlock call.
                                      f.client.OnMSG_GM_ChatDisable(0xFFFFFFFF, 1, 10);
                                  },
                                  "chat.SetChatBlock(1,300) chat.SetChatBlock(1,0)"},
                      HandlerCase{"SecondGameMasterKickDoesNothing", 1,
                                  [](Fixture& f) {
                                      // A match is running, so the first kick is reported as a
                                      // disconnect of mode 1. The second must not add another
                                      // line.
                                      f.hooks.activeMode = 1;
                                      f.client.OnMSG_GM_Kick();
                                      f.client.OnMSG_GM_Kick();
                                  },
                                  " # disconnected 1 0"},
                      HandlerCase{"KickAfterAConnectionLossDoesNothing", 1,
                                  [](Fixture& f) {
                                      f.client.m_GameRunning = true;
                                      f.client.OnConnectionBroken();
                                      // Switched on only after the loss, so that the kick would
                                      // have a gui to report to. The empty result then shows that
                                      // the earlier loss silenced it.
                                      f.room.gui = true;
                                      f.client.OnMSG_GM_Kick();
                                  },
                                  ""}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Social, Handlers,
    ::testing::Values(HandlerCase{"NewMailForAnotherCharacterNothing", 1,
                                  [](Fixture& f) {
                                      // 502 is on the account but not selected, so its mail starts
                                      // nothing. Of the two messages for kChar only the first
                                      // starts the notifier.
                                      f.client.OnMSG_NewMail(502);
                                      f.client.OnMSG_NewMail(kChar);
                                      f.client.OnMSG_NewMail(kChar);  // the notifier runs: not restarted
                                  },
                                  "notifier"},
                      HandlerCase{"QuestPaymentOfAnotherQuestOnlyPrints", 4,
                                  [](Fixture& f) {
                                      f.social.questId = 5;
                                      f.client.OnQuestPayEnd(kChar, 6, 0);
                                      // Has to be checked before the matching payment, because the
                                      // port is not cleared in between and would then hold the
                                      // message.
                                      EXPECT_EQ(f.port.Last(0x807A), nullptr);
                                      f.client.OnQuestPayEnd(kChar, 5, 0);
                                      EXPECT_NE(f.port.Last(0x807A), nullptr);
                                  },
                                  "mode.SendPendingRequest(4)"},
                      HandlerCase{"OnlinePlayerDataInOrder", 1,
                                  [](Fixture& f) { f.client.OnGameOnlinePlayerData(1, 2, nullptr); },
                                  "friends.OnPlayerAvatar(1,2,null) players.OnPlayerAvatar(1,2,null) "
                                  "club.OnOnlinePlayerData(1,2,null)"},
                      HandlerCase{"MissionResultsOutsideTheMissionToTheRoomList", 3,
                                  [](Fixture& f) { f.client.OnGameGetMissionResult(1, 0, nullptr); },
                                  "roomlist.OnMissionResult(0,null)"},
                      HandlerCase{"ClubCallsNeedTheGuiState", 1,
                                  [](Fixture& f) {
                                      // This call arrives without guiState being set, so the
                                      // recorder starts with it on. Once it is off, neither the
                                      // error nor the list reaches the club screen, but the
                                      // account data request is still counted.
                                      f.client.OnGuildError(3);
                                      f.social.guiState = false;
                                      f.client.OnGuildError(4);
                                      f.client.OnGuildList(0, nullptr);
                                      EXPECT_EQ(f.client.m_AccountDataRequests, 1);
                                  },
                                  "club.OnGuildError(3)"},
                      HandlerCase{"QuestResultRefusedByItsTiming", 4,
                                  [](Fixture& f) {
                                      // A refused result disconnects the client and sends nothing.
                                      // The refusal does not block later results: the same call
                                      // goes out as soon as the timing is accepted.
                                      f.social.timingOk = false;
                                      f.client.SendQuestResult(1, 2, 3);
                                      EXPECT_TRUE(f.client.m_Disconnected);
                                      EXPECT_EQ(f.port.Last(0x807C), nullptr);
                                      f.social.timingOk = true;
                                      f.client.SendQuestResult(1, 2, 3);
                                      EXPECT_NE(f.port.Last(0x807C), nullptr);
                                  },
                                  ""},
                      HandlerCase{"MannerOfTheNamedCharacter", 1,
                                  [](Fixture& f) {
                                      // 502 is found in slot 1 although slot 0 is selected, so the
                                      // update goes by id and not by selection.
                                      f.client.OnGameMannerUpdate(502, 77);
                                      f.client.OnGameMannerUpdate(0xFFFFFFFF, 5);  // an empty slot's id
                                      EXPECT_EQ(SYSTEMINFO->m_Account.m_Chars[1].m_Manner, 77);
                                      // The header id of slot 2 is -1, the same bits as
                                      // 0xFFFFFFFF, so a search without a check for empty slots
                                      // would have written 5 here.
                                      EXPECT_EQ(SYSTEMINFO->m_Account.m_Chars[2].m_Manner, 0);
                                  },
                                  ""}),
    [](const ::testing::TestParamInfo<HandlerCase>& info) { return std::string(info.param.name); });

// Messages through the library's dispatch reach the screens with their values.
TEST(RoomSocialDispatch, MessagesReachTheirScreens) {
    // KOGFeed is given no client, so the fixture must exist before the first message is fed, even
    // though it is named again only in the last check.
    Fixture f(1);
    std::vector<uint8_t> body(16, 0);
    // The value sits at offset 4, where both club messages read it. One body serves all three
    // messages, and the lobby call records no value from it.
    KOGPut32(&body[4], 42);
    EXPECT_EQ(KOGFeed(0x80D7, body), KOGDispatchResult::Handled);  // club error
    EXPECT_EQ(KOGFeed(0x200E, body), KOGDispatchResult::Handled);  // lobby entered
    EXPECT_EQ(KOGFeed(0x80CF, body), KOGDispatchResult::Handled);  // character info changed
    // The lobby call comes first although it was fed second, because All() puts the room
    // recorder's calls ahead of the social ones.
    EXPECT_EQ(f.All(), "lobby.OnEnterLobbyOK() | club.OnGuildError(42) club.OnChangeCharInfoOk(42)");
}

}  // namespace
