// The lobby, the room list, the waiting room and its pickers on the demo data, with the client
// over a recording port: every window the screens look up exists in the generated layouts and
// every handler is bound; what the screens refuse of the server's data (lobby types without a
// list, room pages of filters without a table, short room data and names without an end); the
// create dialog's password; the item picker's choice of slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "game/gui/LobbyScreensSupport.h"
#include "gui/GuiText.h"
#include "kernel/parsexml.h"
#include "net/KOGNetData.h"
#include "platform/Report.h"

namespace {

using lobbytest::LobbyScreens;
using lobbytest::Narrow;

// The handler names the layout document of a screen subscribes.
std::map<std::string, int> Subscribed(const char* path) {
    std::map<std::string, int> names;
    ORVO_CXmlElemList document, controls;
    EXPECT_TRUE(document.ParseFile(path)) << path;
    if (!document.GetChildElemList("layout", "control", controls)) return names;
    for (unsigned i = 0; i < controls.GetElemNum(); ++i) {
        ORVO_CXmlElemList events;
        if (!controls.GetChildElemList(i, "subscribeEvent", events)) continue;
        for (unsigned e = 0; e < events.GetElemNum(); ++e) {
            ORVO_CXmlElem event;
            events.GetElem(e, event);
            ++names[event["function"] != nullptr ? event["function"] : ""];
        }
    }
    return names;
}

TEST_F(LobbyScreens, EveryWindowTheScreensLookUpExistsAndEveryHandlerIsBound) {
    struct Screen {
        EStageId id;
        std::vector<std::string> names;
    };
    const Screen screens[] = {
        {STAGE_LOBBY, CStageLobby::WidgetNames()},
        {STAGE_ROOMLIST, CStageRoomlist::WidgetNames()},
        {STAGE_ROOM, CStageRoom::WidgetNames()},
        {STAGE_ROOM_CLOTH, CStageRoomPicker::WidgetNames(CStageRoomPicker::KIND_CLOTH)},
        {STAGE_ROOM_SKILL, CStageRoomPicker::WidgetNames(CStageRoomPicker::KIND_SKILL)},
        {STAGE_ROOM_ITEM, CStageRoomPicker::WidgetNames(CStageRoomPicker::KIND_ITEM)},
    };
    for (const Screen& screen : screens) {
        CStageBase* stage = GUIState()->GetStage(screen.id);
        ASSERT_NE(stage, nullptr) << screen.id;
        SCOPED_TRACE(stage->GetName());
        EXPECT_FALSE(screen.names.empty());
        for (const std::string& name : screen.names)
            EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
        const std::map<std::string, int> subscribed = Subscribed(stage->GetLayoutFile());
        for (const auto& [name, functor] : stage->GetHandlerMap()) {
            EXPECT_NE(functor, nullptr) << "the layout subscribes " << name << ", which the screen lacks";
            if (functor != nullptr) {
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
        ASSERT_TRUE(RoomPickers_Open(23));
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

}  // namespace
