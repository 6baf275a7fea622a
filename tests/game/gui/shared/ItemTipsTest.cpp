// The item tooltips on the demo data: the bodies of item definitions by id range and of owned
// objects by category, durations, bonus sums, and the data they refuse (bonus types without a
// text, bonus ids the table lacks, payment kinds and skill kinds out of range, unknown items).

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/TipsPanel.h"
#include "platform/TextCodec.h"

namespace {

class ItemTips : public guitest::GuiStage {
protected:
    void TearDown() override {
        for (auto& [id, previous] : m_Replaced) {
            delete SYSTEMINFO->m_ItemTable[id];
            SYSTEMINFO->m_ItemTable[id] = previous;
        }
        if (SYSTEMINFO != nullptr) SYSTEMINFO->m_Account.m_SelectedChar = -1;
        GuiStage::TearDown();
    }

    CTipsPanel& Panel() { return *GlobalGUI()->GetTipsPanel(); }

    // A "Red cap" at an id, replacing the data's item there for the test.
    CItemInfo& AddItem(int32_t id) {
        auto* item = new CItemInfo;
        item->Name = "Red cap";
        item->Description = "Red cap";
        m_Replaced.emplace_back(id, SYSTEMINFO->m_ItemTable[id]);
        SYSTEMINFO->m_ItemTable[id] = item;
        return *item;
    }
    static void AddPrice(CItemInfo& item, int32_t action, int32_t payment, const char* price) {
        CItemPriceEntry entry;
        entry.ACTION = action;
        entry.PAYMENT = payment;
        entry.PRICE = price;
        item.m_PriceLists[CItemInfo::PriceListNumber(0, action)].push_back(entry);
    }
    // An object of the selected character (slot 0, member level 0).
    CItemObject& AddObject(uint32_t objectId, int32_t item) {
        SYSTEMINFO->m_Account.m_SelectedChar = 0;
        CAccountChar& own = SYSTEMINFO->m_Account.m_Chars[0];
        CItemObject object;
        Block_WriteU32(object.m_Record, 0, objectId);
        Block_WriteI32(object.m_Record, 4, item);
        Block_WriteU16(object.m_Record, 12, 1);
        return own.m_Inventory[objectId] = object;
    }
    static void SetDuration(CItemObject& object, uint16_t days, double start, bool unwrapped, bool wornOut) {
        Block_WriteU16(object.m_Record, 22, days);
        std::memcpy(object.m_Record + 24, &start, sizeof start);
        object.m_Record[32] = wornOut ? 1 : 0;
        object.m_Record[35] = unwrapped ? 1 : 0;
    }
    // The automation date of the local clock's time `days` (and an hour) ago.
    static double DaysAgo(int days) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return 25569.0 + double(timegm(&local)) / 86400.0 - days - 1.0 / 24.0;
    }
    // The item box's body as lines ("—" for an empty one, as the examples write them).
    static std::string Body() {
        std::string text = platform::Utf16ToUtf8(gui::TextW(gui::Widget("gui_tips2_text")));
        while (!text.empty() && text.back() == '\n') text.pop_back();
        std::string lines;
        size_t start = 0;
        for (;;) {
            const size_t end = text.find('\n', start);
            const std::string line =
                text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            lines += (start == 0 ? "" : " | ") + (line.empty() ? std::string("—") : line);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }

    std::vector<std::pair<int32_t, CItemInfo*>> m_Replaced;
};

TEST_F(ItemTips, OwnedObjectsByCategory) {
    CItemInfo& cap = AddItem(20001);
    CItemObject& wrapped = AddObject(1, 20001);
    ASSERT_TRUE(Panel().ShowItemObjectTip(1, 0, 100.0f, 300.0f, 1));
    EXPECT_EQ(
        Body(),
        "Red cap | — | Item State:Wrapped | — | Duration: -/- | Can't be sent as gift | Can't be fixed | "
        "Right click to open");
    EXPECT_EQ(platform::Utf16ToUtf8(gui::TextW(gui::Widget("gui_tips2_title"))), "Red cap");

    SYSTEMINFO->m_BonusInfoTable[1] = CBonusInfo{1, 2, 1, ""};
    SYSTEMINFO->m_BonusInfoTable[2] = CBonusInfo{2, 2, 2, ""};
    SYSTEMINFO->m_BonusInfoTable[3] = CBonusInfo{3, 7, 1, ""};
    cap.CanExchange = true;
    AddPrice(cap, 1, 2, "10");
    wrapped.m_Values = {1, 2, 3};
    SetDuration(wrapped, 30, DaysAgo(4), true, false);
    ASSERT_TRUE(Panel().ShowItemObjectTip(1, 0, 100.0f, 300.0f, 0));
    EXPECT_EQ(Body(),
              "Red cap | — | Item State:Normal | — | Kick Power + Lv.3 | Balance + Lv.1 | Duration: 26/30");

    CItemObject& counted = AddObject(2, 20001);
    Block_WriteU16(counted.m_Record, 12, 5);
    ASSERT_TRUE(Panel().ShowItemObjectTip(2, 15, 100.0f, 300.0f, 5));
    EXPECT_EQ(Body(), "Red cap | — | Number: 5 | Right click to equip / remove");

    // Worn out: the state and the hint are the object's, whatever the caller passed.
    SetDuration(wrapped, 30, DaysAgo(4), true, true);
    ASSERT_TRUE(Panel().ShowItemObjectTip(1, 3, 100.0f, 300.0f, 1));
    EXPECT_EQ(Body(),
              "Red cap | — | Item State:Worn Out | — | Kick Power + Lv.3 | Balance + Lv.1 | Duration: 0/30 | "
              "Right click to fix");
    ASSERT_TRUE(Panel().ShowItemObjectTip(1, 12, 100.0f, 300.0f, 6));
    EXPECT_EQ(Body(), "Red cap");
    wrapped.m_Record[32] = 0;
    wrapped.m_Record[33] = 1;
    ASSERT_TRUE(Panel().ShowItemObjectTip(1, 16, 100.0f, 300.0f, 0));
    EXPECT_EQ(Body(), "Red cap | — | Item State:Using | Duration: 26/30");

    // Without such an object or item nothing changes.
    EXPECT_FALSE(Panel().ShowItemObjectTip(99, 0, 100.0f, 300.0f, 0));
    AddObject(3, 99999);
    EXPECT_FALSE(Panel().ShowItemObjectTip(3, 0, 100.0f, 300.0f, 0));
    EXPECT_EQ(Body(), "Red cap | — | Item State:Using | Duration: 26/30");
}

TEST_F(ItemTips, DurationsOfTheDaysLeft) {
    AddItem(20001);
    CItemObject& object = AddObject(1, 20001);
    struct Case {
        uint16_t days;
        double start;
        bool unwrapped, wornOut;
        const char* duration;
    } cases[] = {
        {0, DaysAgo(2), true, true, "-/-"},     {30, 0.0, false, false, "-/-"},
        {30, 0.0, true, true, "0/30"},          {30, 0.0, true, false, "30/30"},
        {30, 1.0, true, false, "30/30"},        {30, DaysAgo(40), true, false, "-10/30"},
        {30, DaysAgo(0), true, false, "30/30"},
    };
    for (const Case& c : cases) {
        SetDuration(object, c.days, c.start, c.unwrapped, c.wornOut);
        ASSERT_TRUE(Panel().ShowItemObjectTip(1, 16, 100.0f, 300.0f, 0));
        const std::string body = Body();
        EXPECT_EQ(body.substr(body.rfind("Duration: ") + 10), c.duration) << body;
    }
}

// Bonus ids are summed by type; a type without a text is left out, and an id the table lacks
// counts as no bonus without being added to the table.
TEST_F(ItemTips, BonusesOfTheData) {
    AddItem(20001);
    CItemObject& object = AddObject(1, 20001);
    SetDuration(object, 0, 0.0, true, false);
    SYSTEMINFO->m_BonusInfoTable[11] = CBonusInfo{11, 0, 4, ""};
    SYSTEMINFO->m_BonusInfoTable[12] = CBonusInfo{12, 40, 9, ""};
    SYSTEMINFO->m_BonusInfoTable[13] = CBonusInfo{13, -3, 9, ""};
    SYSTEMINFO->m_BonusInfoTable.erase(900);
    object.m_Values = {11, 12, 13, 900};
    ASSERT_TRUE(Panel().ShowItemObjectTip(1, 0, 100.0f, 300.0f, 0));
    EXPECT_EQ(Body(),
              "Red cap | — | Item State:Normal | — | Pass Power + Lv.4 | IDS_BONUS12 + 0 | Duration: -/- | "
              "Can't be "
              "sent as gift | Can't be fixed");
    EXPECT_EQ(SYSTEMINFO->m_BonusInfoTable.count(900), 0u);
    object.m_Values.clear();
    ASSERT_TRUE(Panel().ShowItemObjectTip(1, 0, 100.0f, 300.0f, 0));
    EXPECT_EQ(
        Body(),
        "Red cap | — | Item State:Normal | — | No Attribute Bonus | Duration: -/- | Can't be sent as gift | "
        "Can't be fixed");
}

TEST_F(ItemTips, ItemDefinitionsByIdRange) {
    // Goods: the bonus set, the shop's offers, the gift and repair lines.
    CItemInfo& goods = AddItem(20001);
    goods.Bonus = 77;
    SYSTEMINFO->m_BonusSetGroupTable[77] = OrvoWString(u"Two of the set:\nPass Power + Lv.1");
    CShopPriceRecord offers;
    offers.lists[0] = {{40, 7}, {100, 30}};
    offers.lists[2] = {{3, 0}};
    ASSERT_TRUE(Panel().ShowItemTip(20001, 100.0f, 300.0f, &offers, 0, 2));
    EXPECT_EQ(Body(),
              "Red cap | — | Attribute bonus: | Two of the set: | Pass Power + Lv.1 | — | Item Price: | "
              "Star Points: 40 - days: 7 | Star Points: 100 - days: 30 | Coins: 3 - days: 0 | — | Can't be "
              "sent as gift | Can't be fixed | Right click to remove");

    // Unit goods at a price rate; a payment kind out of range is left out.
    CItemInfo& units = AddItem(6000);
    AddPrice(units, 0, 2, "500/1;900/3");
    AddPrice(units, 0, 7, "1/1");
    ASSERT_TRUE(Panel().ShowItemTip(6000, 100.0f, 300.0f, nullptr, 50, 0));
    EXPECT_EQ(Body(), "Red cap | — | Item Price: | Coins: 250 - units: 1 | Coins: 450 - units: 3");
    units.Type = 16;
    ASSERT_TRUE(Panel().ShowItemTip(6000, 100.0f, 300.0f, nullptr, 50, 0));
    EXPECT_EQ(Body(), "Red cap | — | Item Price: | Coins: 250 - days: 1 | Coins: 450 - days: 3");
    CItemInfo& last = AddItem(9999);
    AddPrice(last, 0, 0, "10/2");
    ASSERT_TRUE(Panel().ShowItemTip(9999, 100.0f, 300.0f, nullptr, 100, 0));
    EXPECT_EQ(Body(), "Red cap | — | Item Price: | Star Points: 10 - units: 2");

    // Skills: the body is the skill block; a skill kind out of range reads as "No ball".
    CItemInfo& skill = AddItem(5999);
    skill.BuyLevel = 12;
    skill.Fury = -30.7f;
    struct Case {
        int32_t hasBall;
        const char* kind;
    } kinds[] = {{-1, "Common"}, {0, "No ball"}, {1, "Has ball"}, {5, "No ball"}};
    for (const Case& c : kinds) {
        skill.HasBall = c.hasBall;
        ASSERT_TRUE(Panel().ShowItemTip(5999, 100.0f, 300.0f, nullptr, 0, 0));
        EXPECT_EQ(Body(),
                  std::string("Required level: Lv.12 | Skill type: ") + c.kind + " | Required fury: 30");
    }
    // No cost line outside the action coach.
    AddPrice(skill, 0, 1, "300");
    ASSERT_TRUE(Panel().ShowItemTip(5999, 100.0f, 300.0f, nullptr, 0, 0));
    EXPECT_EQ(Body().find("Cost"), std::string::npos);

    EXPECT_FALSE(Panel().ShowItemTip(-1, 100.0f, 300.0f, nullptr, 0, 0));
    EXPECT_FALSE(Panel().ShowItemTip(1 << 30, 100.0f, 300.0f, nullptr, 0, 0));
}

}  // namespace
