// The texts the screens take by id from their own tables, found with words in the demo data
// through the game's own lookup (its text module, else the program's own table): the tips the
// screens' code gives every window the layouts bind to the tips panel, and the texts whose ids
// the code computes (the waiting room's tips of each mode and its computer players' game tips,
// the create dialog's name, note and tips of each mode). What the screens show as they are
// walked, the real game tells when the tables lack it (ScreenTour checks that it tells none).
// And a computer player's hint that the tables lack makes neither a chat line nor a bubble.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "demo/DemoScreens.h"
#include "game/gui/lobby/LobbyScreensSupport.h"
#include "gui/lobby/StageRoomPanels.h"
#include "gui/shared/RoomModes.h"
#include "gui/shared/TipsPanel.h"
#include "system/GameApp.h"
#include "system/ShortMessages.h"

namespace {

using lobbytest::LobbyScreens;

// The tips whose words the data decides (rooms 10-15, emotions 40-69, lobbies 172-180): each of
// the others shows the text 20000 + tip, but 81 and 95 to 136, which show no words at all.
bool BuiltFromData(int32_t tip) {
    return (tip >= 10 && tip <= 15) || (tip >= 40 && tip <= 69) || (tip >= 172 && tip <= 180);
}
bool Wordless(int32_t tip) {
    return tip == 81 || (tip >= 95 && tip <= 136);
}

class ScreenTexts : public LobbyScreens {
protected:
    static std::string Words(int32_t id) { return lobbytest::Narrow(GuiText(id)); }
    // The ids of a list without words, for a failure's message.
    static std::string WithoutWords(const std::set<int32_t>& ids) {
        std::string missing;
        for (int32_t id : ids)
            if (GuiText(id).empty()) missing += " " + std::to_string(id);
        return missing;
    }
};

TEST_F(ScreenTexts, EveryTipTheScreensGiveTheirWindowsHasWords) {
    CGameApp app(guitest::GuiProcess::Get().Data().Path());
    ASSERT_TRUE(app.HasTextModule());
    // Each window the layouts bind to the tips panel, with the tip the screen's code gave it,
    // with the room list's tabs of each kind of lobby and the room's pickers set up.
    std::map<int32_t, std::string> carriers;
    auto collect = [&carriers] {
        for (const demo::ScreenEntry& screen : demo::ScreenEntries())
            for (const demo::EventBinding& event : screen.events)
                if (event.handler == "TipsEnter" && ZURIRURI::IsExistentWidget(event.window.c_str()) &&
                    ZURIRURI::GetWidget(event.window.c_str()).IsVisible(true))
                    carriers.emplace(int32_t(gui::UserData(event.window) >> 16), event.window);
    };
    for (uint32_t channel : {1u, 2u}) {  // another lobby's tabs, and a town lobby's (co-op rooms)
        Roomlist().SetupLabels(channel);
        collect();
    }
    for (EStageId picker : {STAGE_ROOM_CLOTH, STAGE_ROOM_SKILL, STAGE_ROOM_ITEM}) {
        GUIState()->ChangeStage(picker, 0);
        collect();
    }
    // The menu's bar, the chat panel, the room list, the shops, the pickers... carry tips.
    ASSERT_GT(carriers.size(), 20u);
    std::set<int32_t> texts;
    for (const auto& [tip, window] : carriers) {
        SCOPED_TRACE(window + " carries tip " + std::to_string(tip));
        EXPECT_FALSE(Wordless(tip)) << "its box would show no words";
        if (!BuiltFromData(tip)) texts.insert(20000 + tip);
    }
    EXPECT_EQ(WithoutWords(texts), "");
    // The box shows them: the top bar's gauge, its star displays and a picker's tab by their own words.
    CTipsPanel& tips = *GlobalGUI()->GetTipsPanel();
    std::u16string text;
    // Each meaning its own words: the shop's sets tab and the picker's first tab apart.
    GUIState()->SetShopKind(33);
    GUIState()->ChangeStage(STAGE_COMMON_SHOP, 3);
    for (const auto& [window, words] : {std::pair{"gui_menu_empty_star", "Full stars"},
                                        {"gui_menu_empty_box", "Empty stars"},
                                        {"gui_menu_empty_bigstar", "Current star point"},
                                        {"gui_room_cloth_lab0", "Hair"},
                                        {"gui_room_cloth_lab2", "Tops"},
                                        {"common_shop_lab_empty6", "Sets"},
                                        {"gui_menu_button_big_2", "The coach, the shops"},
                                        {"gui_menu_button0_arrow", "Back to the first row"},
                                        {"gui_menu_button_help", "Help"}}) {
        ASSERT_TRUE(tips.BuildTipText(int32_t(gui::UserData(window) >> 16), text)) << window;
        EXPECT_EQ(lobbytest::Narrow(text).rfind(words, 0), 0u) << window << ": " << lobbytest::Narrow(text);
    }
}

TEST_F(ScreenTexts, TheRoomScreensTextsOfEveryModeHaveWords) {
    CGameApp app(guitest::GuiProcess::Get().Data().Path());
    ASSERT_TRUE(app.HasTextModule());
    // The waiting room's three tips of every mode a room is named by.
    std::set<int32_t> room;
    for (uint32_t mode = 0; mode < 64; ++mode)
        if (roommodes::NameText(mode) != 0)
            for (int32_t tip = 1; tip <= roommodes::kTipsPerMode; ++tip)
                room.insert(roommodes::TipText(mode, tip));
    EXPECT_GE(room.size(), 30u);
    EXPECT_EQ(WithoutWords(room), "") << "the waiting room's mode tips";
    // What its computer players say, in every co-op mode.
    std::set<int32_t> hints;
    for (int32_t i = 0; i < roommodes::kHintCount; ++i) {
        hints.insert(roommodes::kHintTexts + i);
        hints.insert(roommodes::kPartnerHintTexts + i);
    }
    EXPECT_EQ(WithoutWords(hints), "") << "the computer players' hints";
    // The create dialog's name, note and three tips of each of its modes.
    std::set<int32_t> create;
    for (const roommodes::CCreateMode& mode : roommodes::kCreateModes) {
        create.insert(mode.nameText);
        if (mode.description != -1) create.insert(mode.description);
        for (int32_t tip = 0; tip < 3; ++tip) create.insert(roommodes::CreateTipText(mode.mode) + tip);
    }
    EXPECT_EQ(WithoutWords(create), "") << "the create dialog's modes";
}

// The hint of a co-op room's computer player, said as the player enters the room: with the
// demo's texts a line in the chat and a bubble over its seat, both with its words; with only the
// program's own table, which has no hints, neither.
TEST_F(ScreenTexts, AComputerPlayersHintWithoutWordsMakesNoLineAndNoBubble) {
    const uint8_t coop[4] = {1, 0, 16, 0};  // the pitch, co-op mode 16
    KOGRoomInfo info;
    std::copy_n(u"Coop room", 9, info.name);
    info.roomWord = 31;
    info.secondByte = 4;
    info.data = coop;
    info.dataLength = 4;
    Room().OnRoomInfo(info);
    ASSERT_FALSE(SYSTEMINFO->m_AIListTable.empty());
    uint8_t record[8] = {};
    Block_WriteU32(record, 0, 9001);
    Block_WriteU16(record, 4, uint16_t(SYSTEMINFO->m_AIListTable.begin()->first));
    Block_WriteU16(record, 6, 2);  // the second seat of the computer's side in mode 16
    Room().OnAIJoin(record);
    ASSERT_EQ(Room().GetRoomInfo().mode, 16);
    ASSERT_TRUE(Room().GetSeat(1).occupied && Room().GetSeat(1).ai);
    const std::string name = lobbytest::Narrow(Room().GetSeat(1).avatar.Name());
    // The room's camera has brought the player in.
    auto enter = [this] {
        GUIState()->ChangeStage(STAGE_ROOM, CStageRoom::STATE_ENTERING);
        Room().OnCameraAnimaionOver(0);
    };
    const std::string before = ChatText();
    enter();
    EXPECT_FALSE(Shown("gui_room_coop1"));
    EXPECT_EQ(ChatText(), before);
    CGameApp app(guitest::GuiProcess::Get().Data().Path());
    enter();
    EXPECT_TRUE(Shown("gui_room_coop1"));
    const std::string hint = TextOf("gui_room_coop_1_text");
    ASSERT_GT(hint.size(), 10u);
    EXPECT_NE(ChatText().find(name), std::string::npos) << ChatText();
    EXPECT_NE(ChatText().find(hint.substr(0, 10)), std::string::npos) << ChatText();
}

// The texts whose ids the code computes from a base, and those of the installation the code reads
// by id (their words the data's): each has words through the game's own lookup. The ids the code
// names as numbers scripts/text-ids.py lists against the tables.
TEST_F(ScreenTexts, EveryTextTheCodeComputesOrReadsFromTheInstallationHasWords) {
    CGameApp app(guitest::GuiProcess::Get().Data().Path());
    ASSERT_TRUE(app.HasTextModule());
    const struct {
        int32_t first, last;
        const char* what;
    } families[] = {
        {120, 130, "the common error's box, 120 + its code"},
        {33, 33, "the hint dialog's help address"},
        {100, 100, "the crash reports' recipient"},
        {619, 619, "the menu's top-up page"},
        {1402, 1402, "the item attribute box's congratulation"},
        {79, 85, "the lobby's welcome, 79 + its kind"},
        {89, 95, "the lobby's greeting, 89 + its kind"},
        {1001, 1007, "the lobby's star point rate, 1001 + its kind"},
        {1121, 1122, "the chat's refusals of chat mode 1, 1111 + 10 x mode"},
        {1161, 1162, "those of chat mode 5"},
        {3701, 3700 + kShortMessageCount, "the option page's default quick messages"},
        {6005, 6008, "the club founding's steps, 6004 + step"},
        {6050, 6053, "the club list's titles, 6049 + column"},
        {1316, 1332, "the shops' buy errors 0 to 16, 1316 + error"},
    };
    for (const auto& family : families)
        for (int32_t id = family.first; id <= family.last; ++id)
            EXPECT_FALSE(GuiText(id).empty()) << id << ": " << family.what;
}

}  // namespace
