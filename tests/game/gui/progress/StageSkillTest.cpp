// The skill screen on the demo data: its windows and handlers, the grid's positions and rows,
// the info pane, equipping by button and right click with the slot it picks and the request
// gate, drag and drop with the request each drop sends, the answers, and the first
// demonstration waiting a frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Object/Orvo2DEntity.h"
#include "game/gui/ScreenWidgetNames.h"
#include "game/gui/progress/ProgressStage.h"
#include "gui/GUIState.h"
#include "gui/progress/StageSkill.h"
#include "gui/shared/GuiText.h"
#include "kernel/event.h"

namespace {

constexpr int32_t kMove = 4201;  // item ids of the moves the tests give
constexpr int32_t kOtherMove = 4202;

class SkillScreen : public progresstest::ProgressStage {
protected:
    void SetUp() override {
        ProgressStage::SetUp();
        if (SYSTEMINFO == nullptr) return;
        for (int32_t id : {kMove, kOtherMove}) {
            CItemInfo* item = new CItemInfo;
            item->Name = id == kMove ? "Spin kick" : "Lob";
            item->Description = "A move";
            item->Fury = id == kMove ? -30.0f : 12.5f;
            m_Saved.push_back(SYSTEMINFO->m_ItemTable[id]);
            SYSTEMINFO->m_ItemTable[id] = item;
        }
    }
    void TearDown() override {
        if (SYSTEMINFO != nullptr && m_Saved.size() == 2) {
            GUIState()->GetStageAs<CStageSkill>(STAGE_SKILL)->ReleaseIcons();
            int i = 0;
            for (int32_t id : {kMove, kOtherMove}) {
                delete SYSTEMINFO->m_ItemTable[id];
                SYSTEMINFO->m_ItemTable[id] = m_Saved[size_t(i++)];
            }
        }
        ProgressStage::TearDown();
    }

    CStageSkill& Screen() { return *GUIState()->GetStageAs<CStageSkill>(STAGE_SKILL); }

    // An owned move at a position of its bag.
    void Give(uint32_t objectId, int32_t item, uint8_t bag, int16_t position) {
        CItemObject object;
        Block_WriteU32(object.m_Record, 0, objectId);
        Block_WriteI32(object.m_Record, 4, item);
        Block_WriteU16(object.m_Record, 12, 1);
        object.m_Record[14] = bag;
        Block_WriteU16(object.m_Record, 20, uint16_t(position));
        Own().m_Inventory[objectId] = object;
        Own().m_BagTabs[bag][position] = objectId;
    }
    void Open() {
        GUIState()->ChangeStage(STAGE_SKILL, 3);
        GUIState()->ApplyStageVisibility();
    }
    // A click at the middle of a window, after the mouse entered it.
    void Click(const std::string& window, uint32_t button = 0) {
        ZURIRURI::CWidget w = gui::Widget(window);
        const ORVOGUI::CVector2 at = w.GetPosition(true);
        const ORVOGUI::CSize size = w.GetSize(true);
        Fire(window, "MouseEnter");
        Fire(window, "MouseClick", button, at.x + size.width / 2, at.y + size.height / 2);
    }
    static ORVO_UEvent Drag(uint8_t button = 0) {
        ORVO_UEvent event{};
        event.mdrag.btn = button;
        event.mdrag.new_x = 40;
        event.mdrag.new_y = 30;
        return event;
    }
    // Drags from one window to another and lets go there.
    void DragAndDrop(const std::string& from, const std::string& to) {
        ORVO_UEvent event = Drag();
        Fire(from, "MouseEnter");
        Screen().OnMouseDragStart(&event);
        Fire(from, "MouseLeave");
        Screen().OnMouseDragMove(&event);
        Fire(to, "MouseEnter");
        Screen().OnMouseDragEnd(&event);
    }
    static CItemScreenEvent Answer(int32_t type, std::vector<int64_t> fields) {
        CItemScreenEvent event;
        event.type = type;
        event.fields = std::move(fields);
        return event;
    }
    // The requests the screen sent, as id and the values the senders were given.
    struct Request {
        uint16_t id;
        uint32_t a, b;
        bool operator==(const Request& o) const { return id == o.id && a == o.a && b == o.b; }
    };
    std::vector<Request> Requests() const {
        std::vector<Request> out;
        for (const KOGSent& s : m_Port.sent) {
            if (s.id == 0x8009) out.push_back({s.id, KOGGet16(&s.body[12]), KOGGet32(&s.body[8])});
            // Unload: the slot (the sender's first value) goes after the target position.
            if (s.id == 0x800A) out.push_back({s.id, KOGGet16(&s.body[14]), KOGGet16(&s.body[12])});
            if (s.id == 0x8012) out.push_back({s.id, KOGGet32(&s.body[8]), KOGGet16(&s.body[12])});
        }
        return out;
    }

    std::vector<CItemInfo*> m_Saved;
};

TEST_F(SkillScreen, EveryNameTheScreenLooksUpExistsAndEveryCellCarriesItsPosition) {
    for (const std::string& name : screenwidgets::Skill())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    EXPECT_EQ(Screen().GetHandlerMap().size(), 9u);
    for (const auto& [name, functor] : Screen().GetHandlerMap()) EXPECT_NE(functor, nullptr) << name;
    Open();
    for (int i = 0; i < CStageSkill::kGridCells; ++i)
        EXPECT_EQ(Data(Numbered("skill_select%d", i)), uintptr_t(100 + i));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Data(Numbered("skill_say_sa%d", i)), uintptr_t(14 + i));
    EXPECT_EQ(Data("skill_say_ua0"), 13u);
    EXPECT_TRUE(ZURIRURI::CMultiLineEditboxWidget(gui::Widget("skill_info_text")).IsReadOnly());
    EXPECT_EQ(Text("skill_info_text"), platform::Utf16ToUtf8(GuiText(1361)));
    EXPECT_TRUE(Shown("skill_say_sa0"));
    EXPECT_FALSE(Shown("skill_say_ua0"));
    Fire("skill_tap_button02", "MouseClick");
    EXPECT_EQ(Screen().GetTab(), 1);
    EXPECT_FALSE(Shown("skill_say_sa0"));
    EXPECT_TRUE(Shown("skill_say_ua0"));
    EXPECT_EQ(Text("skill_info_text"), platform::Utf16ToUtf8(GuiText(1362)));
    ExpectNoUnknownWindows();
}

TEST_F(SkillScreen, ClicksSelectAndShowTheMoveAnEmptyCellShowsTheHint) {
    Give(71, kMove, 14, 101);
    Open();
    Click("skill_select1");
    EXPECT_EQ(Screen().GetSelection(), 101);
    EXPECT_EQ(Text("skill_name_text"), "Spin kick");
    EXPECT_EQ(Text("skill_name_text_shadow"), "Spin kick");
    EXPECT_EQ(Text("skill_info_text"), "A move");
    EXPECT_EQ(Text("skill_fury_text"), "30");
    EXPECT_TRUE(Shown("skill_fury"));
    EXPECT_TRUE(Screen().IsMovieWanted());
    EXPECT_FALSE(Screen().IsPlaceholderShown());
    Screen().Update();
    EXPECT_TRUE(Shown("skill_equip") && Enabled("skill_equip"));
    EXPECT_FALSE(Shown("skill_remove"));
    EXPECT_TRUE(Checked("skill_select1"));

    // A right click on an empty cell does nothing; a left click shows the hint.
    Click("skill_select2", 1);
    EXPECT_EQ(Screen().GetSelection(), 101);
    EXPECT_TRUE(m_Port.sent.empty());
    Click("skill_select2");
    EXPECT_EQ(Screen().GetSelection(), 102);
    EXPECT_EQ(Text("skill_name_text"), "");
    EXPECT_EQ(Text("skill_info_text"), platform::Utf16ToUtf8(GuiText(1361)));
    EXPECT_FALSE(Shown("skill_fury"));
    EXPECT_TRUE(Screen().IsPlaceholderShown());
    Screen().Update();
    EXPECT_FALSE(Shown("skill_equip"));
    EXPECT_FALSE(Shown("skill_remove"));
    EXPECT_TRUE(Shown("skill_skill_bg0"));
    // A click outside the hovered window's rectangle selects nothing.
    Fire("skill_select1", "MouseEnter");
    Fire("skill_select1", "MouseClick", 0, -5.0f, -5.0f);
    EXPECT_EQ(Screen().GetSelection(), 102);
}

TEST_F(SkillScreen, EquipTakesTheFirstFreeSlotOrTheFirstWhenAllAreTaken) {
    Client();
    const struct {
        std::vector<int16_t> taken;
        uint32_t slot;
    } cases[] = {{{}, 14}, {{14}, 15}, {{14, 15}, 16}, {{15}, 14}, {{14, 15, 16}, 14}};
    for (const auto& c : cases) {
        Own().m_Inventory.clear();
        for (CBagSlotMap& bag : Own().m_BagTabs) bag.clear();
        Give(71, kMove, 14, 100);
        uint32_t object = 80;
        for (int16_t slot : c.taken) Give(object++, kOtherMove, 14, slot);
        m_Port.sent.clear();
        Open();
        Click("skill_select0");
        Fire("skill_equip", "MouseClick");
        EXPECT_EQ(Requests(), (std::vector<Request>{{0x8009, c.slot, 71}})) << c.slot;
        EXPECT_FALSE(Screen().IsGateOpen());
    }
    // The ultra tab equips to 13.
    Give(90, kOtherMove, 13, 104);
    m_Port.sent.clear();
    Open();
    Fire("skill_tap_button02", "MouseClick");
    Click("skill_select4", 1);
    EXPECT_EQ(Requests(), (std::vector<Request>{{0x8009, 13, 90}}));
}

TEST_F(SkillScreen, TheGateHoldsFurtherEquipsUntilAnAnswer) {
    Client();
    Give(71, kMove, 14, 100);
    Give(72, kOtherMove, 14, 101);
    Open();
    Click("skill_select0", 1);
    Click("skill_select1", 1);
    EXPECT_EQ(Requests().size(), 1u) << "the second waits for the answer";
    EXPECT_NE(GAMECLIENT->m_PendingRequests & 0x8u, 0u);
    for (int32_t answer : {ITEMEVENT_EQUIP_OK, ITEMEVENT_EQUIP_ERROR}) {
        Screen().OnItemEvent(Answer(answer, {kCharacter, 14, 71}));
        EXPECT_TRUE(Screen().IsGateOpen()) << answer;
        Click("skill_select1", 1);
        EXPECT_FALSE(Screen().IsGateOpen());
    }
    EXPECT_EQ(Requests().size(), 3u);
    // Removing needs no gate: a right click on an equipped move sends it to the first free place.
    Give(73, kMove, 14, 15);
    Open();
    Screen().OnItemEvent(Answer(ITEMEVENT_EQUIP_ERROR, {}));
    Click("skill_say_sa1", 1);
    EXPECT_EQ(Requests().back(), (Request{0x800A, 15, 102}));
}

TEST_F(SkillScreen, ARemoveAnswerKeepsTheSelectionOnTheEmptiedSlot) {
    Give(71, kMove, 14, 14);
    Open();
    Click("skill_say_sa0");
    EXPECT_EQ(Text("skill_name_text"), "Spin kick");
    // The client moved the object before the answer reached the screen.
    Own().m_BagTabs[14].erase(14);
    Own().m_BagTabs[14][100] = 71;
    Block_WriteU16(Own().m_Inventory[71].m_Record, 20, 100);
    Screen().OnItemEvent(Answer(ITEMEVENT_UNLOAD_OK, {kCharacter, 100, 14, 71}));
    EXPECT_EQ(Screen().GetSelection(), 14);
    EXPECT_EQ(Text("skill_info_text"), platform::Utf16ToUtf8(GuiText(1361)));
    EXPECT_TRUE(Screen().IsGateOpen());
    // A move answer selects the second position.
    Screen().OnItemEvent(Answer(ITEMEVENT_MOVE_ITEM_OK, {kCharacter, 100, 0, 16, 71}));
    EXPECT_EQ(Screen().GetSelection(), 16);
}

TEST_F(SkillScreen, EachDropSendsItsRequest) {
    Client();
    const struct {
        const char* from;
        const char* to;
        Request sent;  // id 0: nothing
    } cases[] = {
        {"skill_select0", "skill_select0", {0, 0, 0}},          // on its own cell
        {"skill_select0", "skill_say_sa1", {0x8009, 15, 71}},   // an owned move to a slot
        {"skill_select0", "skill_select2", {0x8012, 71, 102}},  // to an empty cell
        {"skill_say_sa0", "skill_say_sa2", {0x8012, 72, 16}},   // slot to slot
        {"skill_say_sa0", "skill_select2", {0x800A, 14, 102}},  // an equipped move to an empty cell
        {"skill_say_sa0", "skill_select0", {0x8009, 14, 71}},   // onto an owned move: a swap
    };
    for (const auto& c : cases) {
        Own().m_Inventory.clear();
        Own().m_BagTabs[14].clear();
        Give(71, kMove, 14, 100);
        Give(72, kOtherMove, 14, 14);
        m_Port.sent.clear();
        Open();
        DragAndDrop(c.from, c.to);
        const std::vector<Request> expected =
            c.sent.id == 0 ? std::vector<Request>{} : std::vector<Request>{c.sent};
        EXPECT_EQ(Requests(), expected) << c.from << " to " << c.to;
        EXPECT_EQ(Screen().GetDraggedObject(), 0u);
        EXPECT_EQ(Screen().GetDragIcon()->GetParent(), nullptr);
        if (c.sent.id != 0) {
            EXPECT_EQ(Screen().GetSelection(), int32_t(Data(c.to)));
        }
    }
    // A right button or an empty cell starts no drag.
    Open();
    ORVO_UEvent right = Drag(1);
    Fire("skill_select0", "MouseEnter");
    Screen().OnMouseDragStart(&right);
    EXPECT_EQ(Screen().GetDraggedObject(), 0u);
    Fire("skill_select5", "MouseEnter");
    ORVO_UEvent left = Drag();
    Screen().OnMouseDragStart(&left);
    EXPECT_EQ(Screen().GetDraggedObject(), 0u);
}

TEST_F(SkillScreen, TheGridGrowsARowPastElevenOwnedPositions) {
    const struct {
        int16_t last;
        float rows;
        bool bar;
    } cases[] = {{100, 3, false}, {110, 3, false}, {111, 4, true}, {115, 5, true}, {-1, 3, false}};
    for (const auto& c : cases) {
        Own().m_Inventory.clear();
        Own().m_BagTabs[14].clear();
        if (c.last >= 0) Give(71, kMove, 14, c.last);
        Open();
        ZURIRURI::CScrollbarWidget bar(gui::Widget("skill_big_blue_scrollbar"));
        EXPECT_EQ(bar.GetDocumentSize(), c.rows) << c.last;
        EXPECT_EQ(Shown("skill_big_blue_scrollbar"), c.bar) << c.last;
    }
    // Scrolling moves the cells' positions by rows of four.
    Give(71, kMove, 14, 115);
    Open();
    ZURIRURI::CScrollbarWidget bar(gui::Widget("skill_big_blue_scrollbar"));
    bar.SetScrollPosition(2.0f);
    EXPECT_EQ(Screen().GetFirstRow(), 2u);
    EXPECT_EQ(Data("skill_select0"), 108u);
    EXPECT_EQ(Data("skill_select11"), 119u);
}

TEST_F(SkillScreen, TheFirstDemonstrationWaitsAFrameWithTheWaitBitSet) {
    Give(71, kMove, 14, 100);
    Open();
    Click("skill_select0");
    ASSERT_TRUE(Screen().IsMovieWanted());
    Screen().Update();
    EXPECT_TRUE(Screen().IsMovieWanted());
    EXPECT_NE(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
    Screen().Update();
    EXPECT_FALSE(Screen().IsMovieWanted());
    EXPECT_EQ(GUIState()->OverlayMask() & CGUIState::kWaitAnswer, 0u);
}

// Done goes back to the room list at once, as the training screen's does; the camera's move
// back then closes the screen. Without it the player stood before an empty screen.
TEST_F(SkillScreen, DoneLeavesForTheRoomListAndTheCameraEndDeactivates) {
    Open();
    GUIState()->SetStageActive(STAGE_ROOMLIST, false);
    Fire("skill_done", "MouseClick");
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_ROOMLIST));
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_SKILL));
    Screen().OnCameraAnimaionOver(0);
    EXPECT_FALSE(GUIState()->IsStageActive(STAGE_SKILL));
    EXPECT_TRUE(GUIState()->IsStageActive(STAGE_ROOMLIST));
}

}  // namespace
