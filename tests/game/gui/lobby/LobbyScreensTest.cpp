// The lobby, the room list, the waiting room and its pickers on the demo data, with the client
// over a recording port: every window the screens look up exists in the generated layouts and
// every handler is bound; what the screens refuse of the server's data (lobby types without a
// list, room pages of filters without a table, short room data and names without an end); the
// create dialog's password; the item picker's choice of slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/lobby/LobbyScreensSupport.h"
#include "gui/menu/StageMessage.h"
#include "gui/shared/GuiText.h"
#include "loading/SingleRoom.h"
#include "net/KOGNetData.h"
#include "platform/Clock.h"
#include "platform/Report.h"
#include "system/PendingRequests.h"

namespace {

using lobbytest::LobbyScreens;
using lobbytest::Narrow;

TEST_F(LobbyScreens, EveryWindowTheScreensLookUpExistsAndEveryHandlerIsBound) {
    struct Screen {
        EStageId id;
        std::vector<std::string> names;
    };
    const Screen screens[] = {
        {STAGE_LOBBY, screenwidgets::Lobby()},
        {STAGE_ROOMLIST, screenwidgets::Roomlist()},
        {STAGE_ROOM, screenwidgets::Room()},
        {STAGE_ROOM_CLOTH, screenwidgets::RoomCloth()},
        {STAGE_ROOM_SKILL, screenwidgets::RoomSkill()},
        {STAGE_ROOM_ITEM, screenwidgets::RoomItem()},
    };
    for (const Screen& screen : screens) {
        CStageBase* stage = GUIState()->GetStage(screen.id);
        ASSERT_NE(stage, nullptr) << screen.id;
        SCOPED_TRACE(stage->GetName());
        EXPECT_FALSE(screen.names.empty());
        for (const std::string& name : screen.names)
            EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
        const std::map<std::string, int> subscribed = guitest::SubscribedHandlers(stage->GetLayoutFile());
        for (const auto& [name, functor] : stage->GetHandlerMap()) {
            EXPECT_NE(functor, nullptr) << "the layout subscribes " << name << ", which the screen lacks";
            // What has no place on the demo's screens: the lobby's own answer to a message (the
            // common box answers) and the item picker's tab change (it has one tab).
            const bool unplaced = (screen.id == STAGE_LOBBY && name == "MBU_msg_ok") ||
                                  (screen.id == STAGE_ROOM_ITEM && name == "LabChange");
            if (functor != nullptr && !unplaced) {
                EXPECT_GE(subscribed.count(name), 1u) << name << " is never bound";
            }
        }
    }
}

TEST_F(LobbyScreens, LobbiesOfATypeWithoutAListAreLeftOut) {
    platform::ReportSilencer silencer;
    // The lobby record's first word is its type, its text word the lobby's id.
    struct Case {
        uint32_t type;
        bool kept;
    };
    const Case cases[] = {{0, true},  {1, true},    {5, true},           {6, true},
                          {7, false}, {255, false}, {0x80000000u, false}};
    KOGGameChannelInfo info;
    KOGChannelRecord& channel = info.m_Channels[0];
    uint32_t id = 10;
    for (const Case& c : cases) {
        KOGLobbyInfo& lobby = channel.m_Lobbies[id];
        lobby.m_nID = c.type;
        lobby.m_nTextWord = id;
        lobby.m_strName = u"Lobby";
        ++id;
    }
    Lobby().OnChannelInfo(&info);
    id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const CLobbyChannelRow* row = Lobby().FindRow(id);
        EXPECT_EQ(row != nullptr, c.kept);
        if (row != nullptr) {
            EXPECT_EQ(row->type, c.type);
        }
        ++id;
    }
}

// Joining a lobby: the level band of its type and its room for more players decide.
TEST_F(LobbyScreens, ALobbyIsEnteredWithinItsLevelBandAndWhileItHasRoom) {
    struct Case {
        uint32_t type;
        uint16_t count, limit;
        const char* tab;      // the tab of the type
        const char* message;  // empty: the entry is asked for
    };
    // Level 2 (120 points): all (1 to 50) and town (1 to 3) are open, city (3 to 16) is not.
    const Case cases[] = {
        {1, 0, 200, "gui_lobby_lab0", ""},
        {2, 5, 200, "gui_lobby_lab1", ""},
        {3, 0, 200, "gui_lobby_lab2", "Sorry, You are not match for this channel's Level limitation."},
        {1, 190, 200, "gui_lobby_lab0", "This lobby is full, please select another one."},
    };
    GUIState()->ChangeStage(STAGE_LOBBY, 0);
    uint32_t id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(id);
        KOGGameChannelInfo info;
        KOGLobbyInfo& lobby = info.m_Channels[0].m_Lobbies[id];
        lobby.m_nID = c.type;
        lobby.m_nTextWord = id;
        lobby.m_nUserCount = c.count;
        lobby.m_nUserLimit = c.limit;
        Lobby().OnChannelInfo(&info);
        Fire(c.tab);
        Fire("gui_lobby_select0");
        ASSERT_EQ(Lobby().GetSelectedId(), int32_t(id));
        m_Port.sent.clear();
        GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE)->m_strText.clear();
        Fire("gui_lobby_join");
        EXPECT_EQ(Message(), c.message);
        const std::vector<const KOGSent*> entries = Sent(0x3003);
        ASSERT_EQ(entries.size(), *c.message == 0 ? 1u : 0u);
        if (!entries.empty()) {
            EXPECT_EQ(KOGGet16(&entries[0]->body[0]), id);
        }
        Lobby().OnEnterLobbyFailed(1);
        GUIState()->ChangeStage(STAGE_LOBBY, 0);
        ++id;
    }
}

// The server refuses the practice, mission or quest room the player asked for while the screens
// are away: the room list tells the player why when it is shown again, once, by the refusal's
// code; a room it gets is no refusal to tell.
TEST_F(LobbyScreens, ARefusedPracticeRoomIsReportedOnTheRoomListOnce) {
    CSingleRoom room;
    room.SetMode(CSingleRoom::MODE_PRACTICE_ROOM);
    SYSTEMINFO->m_ModeType = MODE_PRACTICE;
    auto* box = GUIState()->GetStageAs<CStageMessage>(STAGE_MESSAGE);
    ASSERT_NE(box, nullptr);
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {{4, "The ground does not exist. Please select other ground."},
                 {0, "The ground is full. Please select other ground."},
                 {9, "Error : 9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        box->m_strText.clear();
        room.OnMSG_Room_JoinFailed(0, c.code);
        Roomlist().ResumeCB();
        EXPECT_EQ(Message(), c.text);
        box->m_strText.clear();
        Roomlist().ResumeCB();
        EXPECT_EQ(Message(), "");
    }
    // A new room's creation forgets a refusal the list has not told yet.
    room.OnMSG_Room_JoinFailed(0, 4);
    room.InitCB();
    Roomlist().ResumeCB();
    EXPECT_EQ(Message(), "");
    SYSTEMINFO->m_ModeType = MODE_NORMAL;
}

TEST_F(LobbyScreens, RoomPagesOfAFilterWithoutATableAreIgnored) {
    platform::ReportSilencer silencer;
    struct Case {
        uint8_t filter;
        bool taken;
    };
    const Case cases[] = {{0, true}, {15, true}, {21, true}, {22, false}, {200, false}, {255, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.filter));
        KOGLobbyWaitRoomPageInfo page;
        KOGLobbyRoom& room = page.m_Rooms[7];
        room.m_nRoomNumber = 7;
        room.m_strName = u"Seven";
        room.m_nUserLimit = 6;
        const uint8_t data[4] = {3, 0, 1, 0};
        room.m_pRoomData = data;
        room.m_nRoomDataLength = 4;
        page.m_nRoomCount = 1;
        page.m_nPageByte1 = 1;
        page.m_nPageByte3 = c.filter;
        const int32_t before = Roomlist().GetFilter();
        Roomlist().OnRoomPage(&page);
        if (c.taken) {
            EXPECT_EQ(Roomlist().GetFilter(), c.filter);
            EXPECT_EQ(Roomlist().GetTable(c.filter).count(7), 1u);
        } else {
            EXPECT_EQ(Roomlist().GetFilter(), before);
        }
    }
}

TEST_F(LobbyScreens, RoomInformationWithoutItsMapAndModeOrANameEndIsRefused) {
    platform::ReportSilencer silencer;
    const uint8_t good[4] = {5, 0, 2, 0};  // map 5, mode 2
    KOGRoomInfo info;
    std::copy_n(u"Open room", 9, info.name);
    info.roomWord = 12;
    info.secondByte = 4;
    info.data = good;
    info.dataLength = 4;
    Room().OnRoomInfo(info);
    ASSERT_EQ(Room().GetRoomInfo().valid, 1);
    ASSERT_EQ(Room().GetRoomInfo().mode, 2);

    struct Case {
        const char* what;
        const uint8_t* data;
        uint32_t length;
        bool filledName;
    };
    const uint8_t other[4] = {9, 0, 3, 0};
    const Case cases[] = {
        {"no room data", nullptr, 0, false},
        {"three bytes", other, 3, false},
        {"a name without an end", other, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KOGRoomInfo bad;
        std::fill(std::begin(bad.name), std::end(bad.name), u'x');
        if (!c.filledName) std::copy_n(u"Other\0", 6, bad.name);
        bad.roomWord = 13;
        bad.secondByte = 2;
        bad.data = c.data;
        bad.dataLength = c.length;
        Room().OnRoomInfo(bad);
        EXPECT_EQ(Room().GetRoomInfo().roomNumber, 12);
        EXPECT_EQ(Room().GetRoomInfo().mode, 2);
        EXPECT_EQ(Narrow(Room().GetRoomInfo().name), "Open room");
    }
    // Room data updates shorter than a map and a mode leave the room's as they were.
    Room().OnRoomDataChanged(12, 3, other);
    EXPECT_EQ(Room().GetRoomInfo().mapId, 5);
    Room().OnRoomDataChanged(12, 4, other);
    EXPECT_EQ(Room().GetRoomInfo().mapId, 9);
    EXPECT_EQ(Room().GetRoomInfo().mode, 3);
    // A new name as long as the field has no end within it.
    Room().OnRoomNameChanged(12, std::u16string(33, u'y'));
    EXPECT_EQ(Narrow(Room().GetRoomInfo().name), "Open room");
    Room().OnRoomNameChanged(12, u"Renamed");
    EXPECT_EQ(Narrow(Room().GetRoomInfo().name), "Renamed");
}

TEST_F(LobbyScreens, PasswordBoxesAreMaskedAndATickedBoxWithoutAPasswordMakesNoRoom) {
    for (const char* box :
         {"gui_roomlist_create_pw_text", "gui_roomlist_pw_text", "gui_room_gi_master_pw_text"})
        EXPECT_TRUE(ZURIRURI::CEditboxWidget(ZURIRURI::GetWidget(box)).IsTextMasked()) << box;

    GUIState()->ChangeStage(STAGE_ROOMLIST, CStageRoomlist::STATE_FROM_LOBBY);
    Fire("gui_roomlist_list_new");
    SetText("gui_roomlist_create_name_text", u"Mine");
    struct Case {
        bool ticked;
        std::u16string password;
        bool sent;
    };
    const Case cases[] = {{true, u"", false}, {true, u"s3cret", true}, {false, u"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.password));
        m_Port.sent.clear();
        ZURIRURI::CCheckboxWidget(ZURIRURI::GetWidget("gui_roomlist_create_pw")).SetSelected(c.ticked);
        SetText("gui_roomlist_create_pw_text", c.password);
        Fire("gui_roomlist_create_create");
        const std::vector<const KOGSent*> creates = Sent(0x3006);
        ASSERT_EQ(creates.size(), c.sent ? 1u : 0u);
        // The server's answer (here a refusal) ends the wait for the room.
        if (c.sent) Roomlist().OnMSG_Room_JoinFailed(0, 4);
        if (!c.password.empty()) {
            // The password goes out as typed, in 16-bit units.
            std::vector<uint8_t> units;
            for (char16_t u : c.password) units.insert(units.end(), {uint8_t(u & 0xFF), uint8_t(u >> 8)});
            EXPECT_NE(
                std::search(creates[0]->body.begin(), creates[0]->body.end(), units.begin(), units.end()),
                creates[0]->body.end());
        }
    }
}

// One room request at a time: a room made, joined or quick-joined waits under the waiting box
// (its clicks send nothing more) until the server answers; past the stall bound the player is
// told once and the screens are given back, and told again by the next click, which sends
// nothing either; the answer ends the wait and the next click sends. Each refusal code the
// server sends reads as a text of the tables.
TEST_F(LobbyScreens, ARoomRequestInFlightSendsOnceWaitsVisiblyAndTellsItsStall) {
    platform::FakeClock clock(1000000);
    platform::ScopedSystemClock scoped(clock);
    GUIState()->ChangeStage(STAGE_ROOMLIST, CStageRoomlist::STATE_FROM_LOBBY);
    Fire("gui_roomlist_list_new");
    CStageRoomlist& list = *GUIState()->GetStageAs<CStageRoomlist>(STAGE_ROOMLIST);
    ASSERT_TRUE(FramesUntil([&] { return list.GetState() == CStageRoomlist::STATE_CREATE; }));
    SetText("gui_roomlist_create_name_text", u"Mine");
    auto requests = [this] { return Sent(0x3006).size() + Sent(0x3009).size(); };
    m_Port.sent.clear();
    Fire("gui_roomlist_create_create");
    GUIState()->Execute(0, 0, nullptr);
    EXPECT_EQ(requests(), 1u);
    EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u) << "the screens wait visibly";
    EXPECT_TRUE(Shown("gui_message_waiting"));
    Fire("gui_roomlist_create_create");
    Fire("gui_roomlist_list_quick");
    EXPECT_EQ(requests(), 1u) << "nothing more while the first is in flight";
    // Nine seconds: still waiting, nothing told. Past ten: told once, the screens given back.
    clock.Advance(9000000);
    GUIState()->Execute(0, 0, nullptr);
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_MESSAGE) && Shown("gui_message_common"));
    clock.Advance(1500000);
    GUIState()->Execute(0, 0, nullptr);
    const std::string stalled = "The server has not answered for 10 seconds.";
    EXPECT_EQ(TextOf("gui_message_text").rfind(stalled, 0), 0u) << TextOf("gui_message_text");
    EXPECT_EQ(GUIState()->OverlayMask() & (CGUIState::kWaitAnswer | CGUIState::kWaitSecond), 0u);
    Fire("gui_message_mc_ok");
    SetText("gui_message_text", u"");
    Fire("gui_roomlist_create_create");
    EXPECT_EQ(requests(), 1u);
    EXPECT_EQ(TextOf("gui_message_text").rfind(stalled, 0), 0u) << "told again";
    // The answer ends the wait; each code reads as a text of the tables.
    for (uint32_t code = 0; code <= 4; ++code) {
        SCOPED_TRACE(code);
        Roomlist().OnMSG_Room_JoinFailed(0, code);
        EXPECT_FALSE(Roomlist().IsJoining());
        const std::string told = TextOf("gui_message_text");
        EXPECT_FALSE(told.empty());
        EXPECT_EQ(told.find('_'), std::string::npos) << told;
        EXPECT_EQ(told.find("Error"), std::string::npos) << told;
        m_Port.sent.clear();
        Fire("gui_roomlist_create_create");
        EXPECT_EQ(requests(), 1u) << "the next click sends";
    }
    Roomlist().OnMSG_Room_JoinFailed(0, 4);
}

// An item request of the network client pending past the stall bound is told once; the screens
// are given back meanwhile (its quiet wait lets go of them), and its answer closes the message.
TEST_F(LobbyScreens, AnItemRequestPendingPastTheBoundIsToldAndItsAnswerClosesTheMessage) {
    platform::FakeClock clock(1000000);
    platform::ScopedSystemClock scoped(clock);
    GUIState()->ChangeStage(STAGE_ROOMLIST, CStageRoomlist::STATE_FROM_LOBBY);
    Client().m_PendingRequests = PENDING_BUY;
    GUIState()->Execute(0, 0, nullptr);
    EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kItemPending, 0u);
    clock.Advance(10500000);
    GUIState()->Execute(0, 0, nullptr);
    const std::string stalled = "The server has not answered for 10 seconds.";
    ASSERT_EQ(TextOf("gui_message_text").rfind(stalled, 0), 0u) << TextOf("gui_message_text");
    for (int frame = 0; frame < 40; ++frame) GUIState()->Execute(0, 0, nullptr);
    EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kItemPending, 0u) << "the screens given back";
    EXPECT_TRUE(Shown("gui_message_common")) << "the message stays while the request is unanswered";
    Client().m_PendingRequests = 0;
    GUIState()->Execute(0, 0, nullptr);
    GUIState()->Execute(0, 0, nullptr);
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_MESSAGE) && Shown("gui_message_common"));
}

// The item picker: a right click on a bag stack picks the first free usable item slot; with
// every usable slot held nothing is sent.
TEST_F(LobbyScreens, TheItemPickerEquipsIntoAFreeUsableSlotOnly) {
    auto give = [this](uint32_t objectId, int32_t item, uint16_t count, int16_t key) {
        CItemObject object;
        Block_WriteU32(object.m_Record, 0, objectId);
        Block_WriteI32(object.m_Record, 4, item);
        Block_WriteU16(object.m_Record, 12, count);
        Own().m_Inventory[objectId] = object;
        Own().m_BagTabs[15][key] = objectId;
    };
    give(900, 8504, 1, 100);  // the bag's single piece, in the grid's first cell
    struct Case {
        std::vector<int16_t> held;
        int32_t slot;  // -1: nothing sent
    };
    // Level 2 (120 points): two usable slots, 17 and 18.
    const Case cases[] = {{{}, 17}, {{17}, 18}, {{18}, 17}, {{17, 18}, -1}};
    uint32_t next = 910;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        for (int16_t k = 17; k <= 19; ++k) Own().m_BagTabs[15].erase(k);
        for (int16_t k : c.held) give(next++, 8600 + k, 1, k);
        ASSERT_TRUE(RoomPickers_Open(*GUIState(), 23));
        Picker(STAGE_ROOM_ITEM).Update();
        m_Port.sent.clear();
        Fire("gui_room_item_select0", "MouseClick", 1);
        const std::vector<const KOGSent*> equips = Sent(0x8009);
        if (c.slot == -1) {
            EXPECT_TRUE(equips.empty());
            continue;
        }
        ASSERT_EQ(equips.size(), 1u);
        EXPECT_EQ(KOGGet32(&equips[0]->body[8]), 900u);
        EXPECT_EQ(KOGGet16(&equips[0]->body[12]), c.slot);
        Picker(STAGE_ROOM_ITEM).Close();
    }
}

class ItemPicker : public LobbyScreens {
protected:
    void Give(uint32_t objectId, int32_t item, uint16_t count, int16_t key) {
        CItemObject object;
        Block_WriteU32(object.m_Record, 0, objectId);
        Block_WriteI32(object.m_Record, 4, item);
        Block_WriteU16(object.m_Record, 12, count);
        Own().m_Inventory[objectId] = object;
        Own().m_BagTabs[15][key] = objectId;
    }
    // The (object, target) of every move sent.
    std::vector<std::pair<uint32_t, int>> Moves() const {
        std::vector<std::pair<uint32_t, int>> moves;
        for (const KOGSent* sent : Sent(0x8012))
            moves.push_back({KOGGet32(&sent->body[8]), KOGGet16(&sent->body[12])});
        return moves;
    }
    CStageRoomPicker& Open() {
        EXPECT_TRUE(RoomPickers_Open(*GUIState(), 23));
        Frame();
        return Picker(STAGE_ROOM_ITEM);
    }
};

// Opening closes the gaps of the item slots from slot 17 up.
TEST_F(ItemPicker, OpeningMovesTheItemSlotsDownToSeventeen) {
    struct Case {
        std::vector<int16_t> held;
        std::vector<std::pair<uint32_t, int>> moves;
    };
    const Case cases[] = {
        {{18, 19}, {{918, 17}, {919, 18}}},
        {{19}, {{919, 17}}},
        {{17, 19}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held.size());
        for (int16_t k = 17; k <= 19; ++k) Own().m_BagTabs[15].erase(k);
        for (int16_t k : c.held) Give(900 + uint32_t(k), 8500 + k, 1, k);
        m_Port.sent.clear();
        Open().Close();
        EXPECT_EQ(Moves(), c.moves);
    }
}

// A stack equips one piece: split off first, then the new single object goes on the slot chosen
// at the click.
TEST_F(ItemPicker, ARightClickedStackIsSplitAndItsNewPieceEquippedOnTheChosenSlot) {
    Give(901, 8504, 5, 100);
    Give(902, 8600, 1, 17);
    CStageRoomPicker& picker = Open();
    m_Port.sent.clear();
    Fire("gui_room_item_select0", "MouseClick", 1);
    ASSERT_EQ(Count(0x8009), 0u);
    const std::vector<const KOGSent*> splits = Sent(0x8015);
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_EQ(KOGGet32(&splits[0]->body[8]), 901u);
    EXPECT_EQ(KOGGet16(&splits[0]->body[12]), 101);  // the first free bag position
    EXPECT_EQ(KOGGet16(&splits[0]->body[14]), 1);
    EXPECT_EQ(picker.GetPendingEquipSlot(), 18);

    CItemObject piece;
    Block_WriteU32(piece.m_Record, 0, 950);
    Block_WriteI32(piece.m_Record, 4, 8504);
    Block_WriteU16(piece.m_Record, 12, 1);
    CItemScreenEvent done;
    done.type = ITEMEVENT_SEPARATE_ITEM_OK;
    done.record = &piece;
    picker.OnItemEvent(done);
    const std::vector<const KOGSent*> equips = Sent(0x8009);
    ASSERT_EQ(equips.size(), 1u);
    EXPECT_EQ(KOGGet32(&equips[0]->body[8]), 950u);
    EXPECT_EQ(KOGGet16(&equips[0]->body[12]), 18);
    EXPECT_EQ(picker.GetPendingEquipSlot(), -1);
}

// Below level 15 the third item slot is covered.
TEST_F(ItemPicker, TheThirdSlotIsCoveredBelowLevelFifteen) {
    struct Case {
        uint32_t experience;
        bool covered;
    };
    KOGClientSample::LevelTable().resize(15);
    for (size_t n = 0; n < 15; ++n) KOGClientSample::LevelTable()[n] = uint32_t(100 * n);
    const Case cases[] = {{120, true}, {1300, true}, {1400, false}, {5000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.experience);
        SelectCharacter(5001, c.experience);
        CStageRoomPicker& picker = Open();
        EXPECT_EQ(Shown("gui_room_item_say_gray2"), c.covered);
        EXPECT_FALSE(Shown("gui_room_item_say_gray1"));
        EXPECT_EQ(picker.GetUsableItemSlots(), c.covered ? 2 : 3);
        picker.Close();
    }
}

}  // namespace
