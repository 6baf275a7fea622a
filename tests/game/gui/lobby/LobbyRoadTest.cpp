// The way from the lobby into a match against the local server, over loopback: the game's
// client drives the lobby, the room list and the waiting room on the demo data's GUI, a second
// client beside it joins the co-op room the first one makes; the room chooses its computer
// players, an equipment choice goes out and comes back, and the captain's start hands the match
// over with every seat.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "OrvoGUIEvent.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "api/ZuriRURIWidgets.h"
#include "data/AccountInfo.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/GUIState.h"
#include "gui/GuiScreens.h"
#include "gui/StageTable.h"
#include "gui/lobby/StageLobby.h"
#include "gui/lobby/StageRoom.h"
#include "gui/lobby/StageRoomPickers.h"
#include "gui/lobby/StageRoomlist.h"
#include "gui/menu/StageMessage.h"
#include "gui/shared/GuiWidgets.h"
#include "lockstep/FrameSync.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "support/LockstepPeers.h"
#include "support/ServerTestSupport.h"
#include "system/DeferredEventTask.h"
#include "system/GameClient.h"

namespace {

struct MatchHooks final : CRoomMatchHooks {
    void OnRoomGameInit(const CRoomMatchSetup& setup) override { setups.push_back(setup); }
    std::vector<CRoomMatchSetup> setups;
};

// What the game's shell does for the client at a game init: the room takes it while the GUI is up.
struct ShellHooks final : CGameClientHooks {
    bool IsGuiLoaded() override { return GUIState() != nullptr && GUIState()->IsLoaded(); }
    void RoomGameInit(uint32_t value) override { Gui_Screens().RoomGameInit(value); }
};

class LobbyRoad : public guitest::GuiStage {
protected:
    void SetUp() override {
        guitest::GuiStage::SetUp();
        if (HasFatalFailure()) return;
        // The game's level table, as the test server's data counts levels: 1 from 0 points,
        // 2 from 100, 3 from 250.
        KOGClientSample::LevelTable() = {0, 100, 250};
        m_pOwn = std::make_unique<CGameClient>(&m_Port, nullptr);
        ASSERT_EQ(GAMECLIENT, m_pOwn.get());
        m_pOwn->SetHooks(&m_Shell);
        Gui_InstallScreens(m_pOwn.get());
        m_pOwn->StartDeferredEvents();
        m_pOwn->m_GameRunning = true;  // as the logo state sets it once the GUI is up
        // The exchange a game init prepares (the match itself is not played here).
        m_pSync = std::make_unique<CFrameSync>(*m_pOwn->PeerTransport(), platform::SystemClock(),
                                               orvotest::WriteThreadMode(m_Folder, 0));
        m_pOwn->SetFrameSync(m_pSync.get());
        SetRoomMatchHooks(&m_Hooks);
        GiveComputerPlayers();
    }
    void TearDown() override {
        SetRoomMatchHooks(nullptr);
        m_pOther.reset();
        m_pOwn.reset();
        m_pSync.reset();
        KOGClientSample::LevelTable().clear();
        guitest::GuiStage::TearDown();
    }

    void Step() {
        m_Server.Step();
        if (m_pOther) m_pOther->Poll();
        m_pOwn->UpdateFrame();
        if (m_pOwn->DeferredEvents() != nullptr) m_pOwn->DeferredEvents()->Run();
        Frame();
    }
    bool Until(const std::function<bool()>& done) {
        return orvotest::Until([this] { Step(); }, done);
    }
    // Camera 0's flight played to its end (the screens are told of it).
    void FlightEnds() {
        ASSERT_TRUE(Until([] { return !GUIState()->IsCameraMoving(0); }));
    }
    template <class T>
    T& Stage(EStageId id) {
        return *GUIState()->GetStageAs<T>(id);
    }
    static void Click(const std::string& window, uint32_t button = 0, const char* event = "MouseClick") {
        ORVOGUI::CWindow* target =
            ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8(window.c_str()));
        ASSERT_NE(target, nullptr) << window;
        ORVOGUI::CMouseEventArgs args(target);
        args.m_nButton = button;
        target->FireEvent(ORVOGUI::StringFromUTF8(event), args, ORVOGUI::StringFromUTF8("Window"));
    }
    void LogOn(CGameClient& client, const char16_t* account, uint32_t character) {
        client.SetServer("127.0.0.1", m_Server.Port(), 0, 3, 0, 0.7f);
        client.Login(account, u"orvo", nullptr, 0);
        const std::string line = "account '" + platform::Utf16ToUtf8(account) + "' on line as user";
        ASSERT_TRUE(Until([&] { return m_Server.Logged(line); }));
        client.SendSelectCharacter(character);
    }
    // Lee logs on through the login server and the front, selects 5101 and enters lobby 1.
    void OtherLogsOn() {
        using orvotest::T;
        using orvotest::V;
        orvotest::RawLink login(m_Server.Port());
        auto wait = [&](orvotest::RawLink& link, uint16_t id) {
            return Until([&] {
                link.Poll();
                return link.Find(id) != nullptr;
            });
        };
        ASSERT_TRUE(wait(login, 0x2000));
        login.Request(0x3000, {V(9950), V(0)});
        ASSERT_TRUE(wait(login, 0x2003));
        const orvotest::Bytes& address = login.Find(0x2003)->body;
        m_nOtherUser = platform::LoadU32LE(&address[20]);
        m_pOther = std::make_unique<orvotest::RawLink>(platform::LoadU16LE(&address[16]));
        ASSERT_TRUE(wait(*m_pOther, 0x2004));
        m_pOther->Request(0x3001, {T(u"player2"), T(u"orvo"), T(u""), V(0), V(m_nOtherUser)});
        ASSERT_TRUE(wait(*m_pOther, 0x200A));
        m_pOther->Request(0x3020, {V(m_nOtherUser), V(5101)});
        ASSERT_TRUE(wait(*m_pOther, 0x3028));
        m_pOther->Request(0x3003, {V(1)});
        ASSERT_TRUE(wait(*m_pOther, 0x200E));
    }

    // Kim goes from the lobby over the create dialog into a co-op room of two against two, and
    // Lee joins it from the same lobby.
    // Kim logs on and goes through the lobby into the room list, shown as a town lobby's.
    void ToRoomList() {
        LogOn(*m_pOwn, u"player1", 5001);
        if (HasFatalFailure()) return;
        // What the character screen keeps of the account: Kim (5001, sex 1, 120 points) in slot 0,
        // selected; the character's objects come from the server.
        CAccountInfo& account = SYSTEMINFO->m_Account;
        Block_WriteI32(account.m_Header, 4, 5001);
        Block_WriteI32(account.m_Header, 8, -1);
        Block_WriteI32(account.m_Header, 12, -1);
        account.m_SelectedChar = 0;
        Block_WriteI32(account.m_Chars[0].m_Data, 0, 5001);
        Block_WriteU32(account.m_Chars[0].m_Data, 216, 120);
        account.m_Chars[0].m_Data[100] = 1;  // sex 1, as the data folder gives Kim
        m_pOwn->SendGetCharacterItems(5001);
        ASSERT_TRUE(Until([&] { return !account.m_Chars[0].m_Inventory.empty(); }));

        // The lobby: the channel's lobbies under the tab "All", the first one entered.
        GUIState()->ChangeStage(STAGE_LOBBY, 0);
        CStageLobby& lobby = Stage<CStageLobby>(STAGE_LOBBY);
        ASSERT_TRUE(Until([&] { return lobby.GetList(1).size() == 2; }));
        Click("gui_lobby_lab0");
        Click("gui_lobby_select0");
        ASSERT_EQ(lobby.GetSelectedId(), 1);
        Click("gui_lobby_join");
        ASSERT_TRUE(Until([] { return GUIState()->CurrentMainStage() == STAGE_ROOMLIST; }));
        EXPECT_EQ(Lobby_Current().lobbyId, 1u);
        CStageRoomlist& list = Stage<CStageRoomlist>(STAGE_ROOMLIST);
        FlightEnds();
        ASSERT_EQ(list.GetState(), CStageRoomlist::STATE_LIST);
        // The test server's lobbies are of type 1; this one is shown as a town lobby (type 2),
        // whose only tab is co-op.
        list.SetupLabels(2);
    }
    void Meet() {
        ToRoomList();
        if (HasFatalFailure()) return;
        // The room list: a co-op room of two against two made through the create dialog.
        CStageRoomlist& list = Stage<CStageRoomlist>(STAGE_ROOMLIST);
        Click("gui_roomlist_list_new");
        FlightEnds();
        ASSERT_EQ(list.GetState(), CStageRoomlist::STATE_CREATE);
        ASSERT_EQ(list.GetLabelMode(list.GetCreateModeIndex()), 15);
        gui::SetTextW(gui::Widget("gui_roomlist_create_player_coop"), u" 2 v 2");
        gui::SetTextW(gui::Widget("gui_roomlist_create_name_text"), u"Road room");
        Click("gui_roomlist_create_create");
        ASSERT_TRUE(Until([] { return GUIState()->CurrentMainStage() == STAGE_ROOM; }));
        CStageRoom& room = Stage<CStageRoom>(STAGE_ROOM);
        ASSERT_TRUE(Until([&] { return room.GetRoomInfo().valid == 1; }));
        EXPECT_EQ(platform::Utf16ToUtf8(room.GetRoomInfo().name), "Road room");
        m_nRoom = room.GetRoomInfo().roomNumber;

        // The other player joins it from the same lobby.
        OtherLogsOn();
        if (HasFatalFailure()) return;
        m_pOther->Request(
            0x3007, {orvotest::V(m_nOtherUser), orvotest::V(1), orvotest::V(m_nRoom), orvotest::T(u"")});
        ASSERT_TRUE(Until([&] { return Seated(false) == 2; }));
    }
    int Seated(bool ai) {
        const CStageRoom& room = Stage<CStageRoom>(STAGE_ROOM);
        int n = 0;
        for (int s = 0; s < CStageRoom::kSeats; ++s)
            n += room.GetSeat(s).occupied && room.GetSeat(s).ai == ai;
        return n;
    }

    platform::ReportSilencer m_Silencer;
    orvotest::LocalServer m_Server;
    // Three computer players of one series (1, 101 and 201) as the game data's tables hold
    // them: whichever is drawn first, a second of its series is found within the steps.
    static void GiveComputerPlayers() {
        CSystemInfo& info = *SYSTEMINFO;
        info.m_AIAttributeTable["1"].Index = "1";
        CQuestAvatarInfo& avatar = info.m_AIAvatarTable["1"];
        avatar.Index = "1";
        avatar.Sex = 1;
        info.m_AIItemTable["1"].Index = "1";
        info.m_AIEmblemTable["1"].Index = "1";
        for (int32_t index : {1, 101, 201}) {
            AIListInfo& ai = info.m_AIListTable[index];
            ai.Name = ("Robo" + std::to_string(index)).c_str();
            ai.Attribute_Index = ai.Avatar_Index = ai.Item_Index = ai.Emblem_Index = 1;
            ai.Style = 0;
            ai.Position = index / 100;
        }
    }

    orvotest::TempFolder m_Folder;
    orvotest::EphemeralUdpPort m_Port;  // outlives the client, which does not own it
    std::unique_ptr<CGameClient> m_pOwn;
    std::unique_ptr<CFrameSync> m_pSync;
    MatchHooks m_Hooks;
    ShellHooks m_Shell;
    // The other player, Lee of "player2", on a raw link beside the game's client (which keeps
    // the one account the process has).
    std::unique_ptr<orvotest::RawLink> m_pOther;
    uint32_t m_nOtherUser = 0;
    int32_t m_nRoom = 0;
};

TEST_F(LobbyRoad, TwoPlayersMeetInACoopRoomWithComputerPlayersPickEquipmentAndStart) {
    Meet();
    if (HasFatalFailure()) return;
    CStageRoom& room = Stage<CStageRoom>(STAGE_ROOM);
    const int32_t number = m_nRoom;

    // The room chooses the computer players of its mode, two against the two humans; the
    // server seats them on the red team.
    ASSERT_EQ(room.GetRoomInfo().mode, 17);
    ASSERT_TRUE(Until([&] { return Seated(true) == 2; }));
    EXPECT_TRUE(room.GetPendingAIIds().empty());
    for (int s = 0; s < CStageRoom::kSeats; ++s)
        if (room.GetSeat(s).occupied) {
            EXPECT_EQ(room.GetSeat(s).ai, s % 2 == 1) << s;
        }

    // An equipment choice: the shirt the character owns, put on with right clicks on its cell;
    // the client applies the server's answer and the picker hears of it.
    CAccountChar* own = SYSTEMINFO->m_Account.GetSelectedChar();
    ASSERT_NE(own, nullptr);
    auto keyOf = [own](uint32_t objectId) {
        for (const CBagSlotMap& tab : own->m_BagTabs)
            for (const auto& [key, id] : tab)
                if (id == objectId) return int32_t(key);
        return -1;
    };
    ASSERT_EQ(own->m_Inventory.size(), 1u);
    const uint32_t shirt = own->m_Inventory.begin()->first;
    ASSERT_EQ(keyOf(shirt), 100);
    ASSERT_TRUE(RoomPickers_Open(*GUIState(), 36));
    CStageRoomPicker& cloth = Stage<CStageRoomPicker>(STAGE_ROOM_CLOTH);
    Step();
    ASSERT_EQ(cloth.GetShownTab(), 0);
    // The first right click opens the wrapped shirt, the second puts it on.
    Click("gui_room_cloth_select0", 1);
    ASSERT_TRUE(Until([&] { return own->m_Inventory.begin()->second.m_Record[35] != 0; }));
    EXPECT_EQ(keyOf(shirt), 100);
    Click("gui_room_cloth_select0", 1);
    ASSERT_TRUE(Until([&] { return keyOf(shirt) >= 0 && keyOf(shirt) < 12; }));
    EXPECT_EQ(m_pOwn->m_PendingRequests, 0u);
    cloth.Close();
    // The other player gets ready (a room data record of type 12); the captain starts.
    const uint8_t ready[2] = {12, 2};
    m_pOther->Request(0x300C, {orvotest::V(m_nOtherUser), orvotest::T(ready, 2), orvotest::V(2)});
    ASSERT_TRUE(Until([&] {
        for (int s = 0; s < CStageRoom::kSeats; ++s)
            if (room.GetSeat(s).occupied && room.GetSeat(s).userId == int32_t(m_nOtherUser))
                return room.GetSeat(s).ready;
        return false;
    }));
    EXPECT_FALSE(room.ArePeersReady());
    Click("gui_room_main_start");
    ASSERT_TRUE(Until([&] { return !m_Hooks.setups.empty(); }));
    // The start tests the peer connection, which the client answers on its next network step
    // (the GUI, shutting down for the match, draws no more here): the answer reaches the room.
    int probes = 0;
    while (probes < 40 && !room.ArePeersReady()) {
        ++probes;
        m_Server.Step();
        m_pOther->Poll();
        m_pOwn->UpdateFrame();
    }
    EXPECT_TRUE(room.ArePeersReady());
    const CRoomMatchSetup& setup = m_Hooks.setups.front();
    EXPECT_EQ(setup.roomNumber, number);
    EXPECT_EQ(setup.humans, 2);
    EXPECT_EQ(setup.players.size(), 2u);
    EXPECT_EQ(setup.computers.size(), 2u);
    for (const auto& [seat, player] : setup.computers) {
        EXPECT_EQ(seat % 2, 1) << seat;
        EXPECT_TRUE(player.computer);
    }
    for (const auto& [seat, player] : setup.players) {
        EXPECT_EQ(seat % 2, 0) << seat;
        EXPECT_FALSE(player.computer);
    }
}

// The captain's kick acts on the player the panel was opened for, and the room says the
// player exited only once the server has let them go; a panel whose player left meanwhile
// kicks nobody.
TEST_F(LobbyRoad, AKickTakesThePanelsPlayerAndIsToldOnceTheServerLetsThemGo) {
    Meet();
    if (HasFatalFailure()) return;
    CStageRoom& room = Stage<CStageRoom>(STAGE_ROOM);
    int lee = -1;
    for (int s = 0; s < CStageRoom::kSeats; ++s)
        if (room.GetSeat(s).occupied && room.GetSeat(s).userId == int32_t(m_nOtherUser)) lee = s;
    ASSERT_NE(lee, -1);
    auto index = [this](const std::string& piece) {
        for (size_t i = 0; i < m_Server.lines.size(); ++i)
            if (m_Server.lines[i].find(piece) != std::string::npos) return int(i);
        return -1;
    };

    room.OpenPlayerPanel(lee);
    EXPECT_EQ(room.GetPanelUserId(), int32_t(m_nOtherUser));
    Click("gui_room_pi_master_ban");
    const std::string left = "user " + std::to_string(m_nOtherUser) + ": left room";
    // The server takes the kick before the client has heard of it: no line is said yet.
    m_pOwn->UpdateFrame();
    ASSERT_TRUE(orvotest::Until([this] { m_Server.Step(); }, [&] { return index(left) != -1; }));
    EXPECT_EQ(index("SendChatToPlayers"), -1);
    ASSERT_TRUE(Until([&] { return index(left) != -1 && index("SendChatToPlayers") != -1; }));
    EXPECT_LT(index("KickOut"), index(left));
    EXPECT_LT(index(left), index("SendChatToPlayers"));
    EXPECT_EQ(Seated(false), 1);

    // Lee comes back and the panel opens on him; he leaves before the click: nothing is asked.
    m_pOther->Request(0x3007,
                      {orvotest::V(m_nOtherUser), orvotest::V(1), orvotest::V(m_nRoom), orvotest::T(u"")});
    ASSERT_TRUE(Until([&] { return Seated(false) == 2; }));
    lee = -1;
    for (int s = 0; s < CStageRoom::kSeats; ++s)
        if (room.GetSeat(s).occupied && room.GetSeat(s).userId == int32_t(m_nOtherUser)) lee = s;
    ASSERT_NE(lee, -1);
    room.OpenPlayerPanel(lee);
    m_pOther->Request(0x300A, {orvotest::V(m_nOtherUser)});
    ASSERT_TRUE(Until([&] { return Seated(false) == 1; }));
    const size_t before = m_Server.lines.size();
    Click("gui_room_pi_master_ban");
    for (int i = 0; i < 10; ++i) Step();
    for (size_t i = before; i < m_Server.lines.size(); ++i)
        EXPECT_EQ(m_Server.lines[i].find("KickOut"), std::string::npos) << m_Server.lines[i];
}

// Back from a match the room starts no other until its players say so: with the other player
// still ready and the captain idle, no countdown is said in the chat and no match is started
// however long the room waits; the captain's own start does.
TEST_F(LobbyRoad, BackFromAMatchTheRoomStartsNoMatchOfItsOwn) {
    Meet();
    if (HasFatalFailure()) return;
    CStageRoom& room = Stage<CStageRoom>(STAGE_ROOM);
    FlightEnds();
    ASSERT_TRUE(room.IsAutoReady());
    const uint8_t ready[2] = {12, 2};
    m_pOther->Request(0x300C, {orvotest::V(m_nOtherUser), orvotest::T(ready, 2), orvotest::V(2)});
    ASSERT_TRUE(Until([] { return gui::IsEnabled("gui_room_main_start"); }));
    SYSTEMINFO->m_ModeType = MODE_NORMAL;
    room.ResumeCB();
    EXPECT_FALSE(room.IsAutoReady());
    const size_t before = m_Server.lines.size();
    // Twice the countdown that used to start the next match, and its five chat lines.
    for (int frame = 0; frame < 2 * CStageRoom::kAutoReadyFrames && m_Hooks.setups.empty(); ++frame) Step();
    EXPECT_TRUE(m_Hooks.setups.empty());
    for (size_t i = before; i < m_Server.lines.size(); ++i) {
        EXPECT_EQ(m_Server.lines[i].find("SendChatToPlayers"), std::string::npos) << m_Server.lines[i];
        EXPECT_EQ(m_Server.lines[i].find("starts"), std::string::npos) << m_Server.lines[i];
    }
    Click("gui_room_main_start");
    EXPECT_TRUE(Until([&] { return !m_Hooks.setups.empty(); }));
}

// Back from a co-op match in lobby 2 the captain draws the room's next map from the co-op
// maps; without any the room keeps its map.
TEST_F(LobbyRoad, BackFromACoopMatchTheCaptainDrawsTheNextMapOnlyFromMapsThereAre) {
    Meet();
    if (HasFatalFailure()) return;
    CStageRoom& room = Stage<CStageRoom>(STAGE_ROOM);
    Lobby_Current().lobbyId = 2;
    std::vector<int32_t>& maps = SYSTEMINFO->m_MapConfigLists[4];
    struct Case {
        std::vector<int32_t> maps;
        int16_t expected;  // the room's map afterwards
    };
    const int16_t first = room.GetRoomInfo().mapId;
    ASSERT_NE(first, 9);
    const Case cases[] = {{{}, first}, {{9}, 9}, {{}, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maps.size());
        maps = c.maps;
        room.ResumeCB();
        // The server answers a map change with the room data of every member.
        for (int i = 0; i < 20 && room.GetRoomInfo().mapId != c.expected; ++i) Step();
        EXPECT_EQ(room.GetRoomInfo().mapId, c.expected);
    }
}

// Another player's passworded room is joined from the list: a wrong password is refused with
// its message, the right one takes the player in.
TEST_F(LobbyRoad, APasswordedRoomOfTheListIsJoinedWithItsPasswordAfterAWrongOne) {
    using orvotest::T;
    using orvotest::V;
    ToRoomList();
    if (HasFatalFailure()) return;
    CStageRoomlist& list = Stage<CStageRoomlist>(STAGE_ROOMLIST);
    OtherLogsOn();
    if (HasFatalFailure()) return;
    const uint8_t data[4] = {9, 0, 17, 0};  // map 9, co-op two against two
    m_pOther->Request(0x3006, {V(m_nOtherUser), V(1), V(2), V(1), T(u"Locked"), T(u"key"), V(4), T(data, 4)});
    ASSERT_TRUE(Until([&] { return m_Server.Logged("created room 1 'Locked'"); }));
    list.RequestPage(15, 0);
    ASSERT_TRUE(Until([&] { return list.GetTable(15).count(1) == 1; }));
    const CRoomListRow& row = list.GetTable(15).at(1);
    EXPECT_EQ(platform::Utf16ToUtf8(row.name), "Locked");
    EXPECT_EQ(row.passworded, 1);

    // The row is chosen and opened: the password entry, masked.
    ASSERT_EQ(list.GetRowRoom(0), 1);
    Click("gui_roomlist_list_room0_btn");
    Click("gui_roomlist_list_room0_btn", 0, "MouseDoubleClick");
    ASSERT_EQ(list.GetState(), CStageRoomlist::STATE_PASSWORD);
    struct Case {
        std::u16string password;
        bool joined;
    };
    const Case cases[] = {{u"nokey", false}, {u"key", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.password));
        gui::SetTextW(gui::Widget("gui_roomlist_pw_text"), c.password);
        Click("gui_roomlist_pw_enter");
        ASSERT_TRUE(list.IsJoining());
        ASSERT_TRUE(Until([&] { return !list.IsJoining() || GUIState()->CurrentMainStage() == STAGE_ROOM; }));
        if (c.joined) {
            ASSERT_TRUE(Until([] { return GUIState()->CurrentMainStage() == STAGE_ROOM; }));
            break;
        }
        const auto* box = GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(platform::Utf16ToUtf8(box->m_strText),
                  "The password you input is wrong, you can't enter this ground.");
        // The entry is asked for again as the row is opened again.
        Click("gui_roomlist_list_room0_btn", 0, "MouseDoubleClick");
        ASSERT_EQ(list.GetState(), CStageRoomlist::STATE_PASSWORD);
    }
    EXPECT_TRUE(Until([&] { return Seated(false) == 2; }));
}

// Quick start joins the first open room of the list's filter: none while the other player's
// room is of another mode, then his co-op room.
TEST_F(LobbyRoad, QuickStartJoinsAnOpenRoomOfTheListsFilterOnly) {
    using orvotest::T;
    using orvotest::V;
    ToRoomList();
    if (HasFatalFailure()) return;
    CStageRoomlist& list = Stage<CStageRoomlist>(STAGE_ROOMLIST);
    ASSERT_EQ(list.GetFilter(), 15);
    OtherLogsOn();
    if (HasFatalFailure()) return;
    const uint8_t normal[4] = {9, 0, 1, 0}, coop[4] = {9, 0, 17, 0};
    m_pOther->Request(0x3006, {V(m_nOtherUser), V(1), V(2), V(0), T(u"Plain"), T(u""), V(4), T(normal, 4)});
    ASSERT_TRUE(Until([&] { return m_Server.Logged("created room 1 'Plain'"); }));
    Click("gui_roomlist_list_quick");
    ASSERT_TRUE(list.IsJoining());
    ASSERT_TRUE(Until([&] { return !list.IsJoining(); }));
    const auto* box = GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(platform::Utf16ToUtf8(box->m_strText),
              "The ground does not exist. Please select other ground.");
    EXPECT_EQ(GUIState()->CurrentMainStage(), STAGE_ROOMLIST);

    m_pOther->Request(0x300A, {V(m_nOtherUser)});
    ASSERT_TRUE(Until([&] { return m_Server.Logged("left room 1"); }));
    m_pOther->Request(0x3006, {V(m_nOtherUser), V(1), V(2), V(0), T(u"Co-op"), T(u""), V(4), T(coop, 4)});
    ASSERT_TRUE(Until([&] { return m_Server.Logged("'Co-op'"); }));
    Click("gui_roomlist_list_quick");
    ASSERT_TRUE(Until([] { return GUIState()->CurrentMainStage() == STAGE_ROOM; }));
    CStageRoom& room = Stage<CStageRoom>(STAGE_ROOM);
    ASSERT_TRUE(Until([&] { return room.GetRoomInfo().valid == 1; }));
    EXPECT_EQ(platform::Utf16ToUtf8(room.GetRoomInfo().name), "Co-op");
}

// The captain's settings panel renames the room and sets, keeps and clears its password: a
// ticked box without a password changes nothing.
TEST_F(LobbyRoad, TheCaptainsPanelRenamesTheRoomAndSetsItsPasswordOnlyWithOne) {
    Meet();
    if (HasFatalFailure()) return;
    CStageRoom& room = Stage<CStageRoom>(STAGE_ROOM);
    struct Case {
        const char16_t* name;
        bool ticked;
        const char16_t* password;
        bool passworded;  // afterwards
    };
    const Case cases[] = {
        {u"Renamed", true, u"s3cret", true},
        {u"Renamed", true, u"", true},
        {u"Renamed", false, u"", false},
        {u"Renamed", true, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::Utf16ToUtf8(c.password) + (c.ticked ? " ticked" : ""));
        Click("gui_room_main_info");
        ASSERT_TRUE(room.IsInfoPanelOpen());
        EXPECT_TRUE(
            ZURIRURI::CEditboxWidget(ZURIRURI::GetWidget("gui_room_gi_master_pw_text")).IsTextMasked());
        gui::SetTextW(gui::Widget("gui_room_gi_master_name_text"), c.name);
        ZURIRURI::CCheckboxWidget(ZURIRURI::GetWidget("gui_room_gi_master_pw")).SetSelected(c.ticked);
        gui::SetTextW(gui::Widget("gui_room_gi_master_pw_text"), c.password);
        const size_t before = m_Server.lines.size();
        Click("gui_room_gi_change");
        EXPECT_FALSE(room.IsInfoPanelOpen());
        ASSERT_TRUE(Until([&] {
            return platform::Utf16ToUtf8(room.GetRoomInfo().name) == platform::Utf16ToUtf8(c.name) &&
                   room.GetRoomInfo().passworded == c.passworded;
        }));
        for (int i = 0; i < 10; ++i) Step();
        EXPECT_EQ(room.GetRoomInfo().passworded, c.passworded);
        if (c.ticked && c.password[0] == u'\0') {
            // The name is the room's already and no password is given: nothing is sent.
            for (size_t i = before; i < m_Server.lines.size(); ++i)
                EXPECT_EQ(m_Server.lines[i].find("0x300C"), std::string::npos) << m_Server.lines[i];
        }
    }
}

}  // namespace
