/*
 * Checks how equipping an item updates three views that must agree: the item's own position, the
 * position map of its kind and the character's equipment. Slots resolves ids to items and counts
 * errors for the code under test. A test adds items to the maps, registers pointers for those to
 * be found by id, and then calls EquipItem.
 */
#include <gtest/gtest.h>

#include <vector>

#include "net/KOGItemSlots.h"

namespace {

struct Slots : KOGItemSlots {
    std::map<uint32_t, KOGSlotItem*> items;
    std::vector<uint32_t> changed;
    int errors = 0;
    KOGSlotItem* FindItem(uint32_t id) override {
        auto it = items.find(id);
        return it == items.end() ? nullptr : it->second;
    }
    int32_t ReportError(int32_t, uint32_t, uint32_t, uint32_t, int16_t, uint32_t) override {
        return ++errors;
    }
    void ItemChanged(uint32_t id) override { changed.push_back(id); }
};

struct KOGItemSlotsTest : ::testing::Test {
    Slots slots;
    KOGSlotCharacter character;
    KOGPositionMaps maps;
    // Does not register the item in slots.items: it is returned by value, so the caller has to
    // take the address of its own copy.
    KOGSlotItem Add(uint32_t id, uint8_t kind, uint32_t mask, int16_t position) {
        KOGSlotItem it{id, kind, mask, position};
        maps[kind][position] = id;
        return it;
    }
};

TEST_F(KOGItemSlotsTest, EquippingIntoAnEmptyPositionMovesOnlyTheItemsEntry) {
    KOGSlotItem hat = Add(7, 2, 1u << 2, 100);
    slots.items[7] = &hat;
    ASSERT_TRUE(slots.EquipItem(character, hat, 2, maps));
    EXPECT_EQ(hat.position, 2);
    EXPECT_EQ(maps[2], (KOGPositionMap{{2, 7}}));
    EXPECT_EQ(character.equipment[2], 7u);
}

TEST_F(KOGItemSlotsTest, EquippingOntoAnotherItemSwapsThePositions) {
    KOGSlotItem a = Add(7, 2, 0, 100);
    // The equipment is still all zero, so item 8 can be found only through the position map.
    KOGSlotItem b = Add(8, 2, 0, 2);
    slots.items = {{7, &a}, {8, &b}};
    ASSERT_TRUE(slots.EquipItem(character, a, 2, maps));
    EXPECT_EQ(a.position, 2);
    EXPECT_EQ(b.position, 100);
    EXPECT_EQ(maps[2], (KOGPositionMap{{2, 7}, {100, 8}}));
}

TEST_F(KOGItemSlotsTest, OverlappingEquippedItemGoesToTheFirstFreeBackpackPlace) {
    struct Case {
        std::vector<int16_t> taken;
        int16_t expect;
    } cases[] = {{{101, 102}, 100}, {{100, 101, 102}, 103}};
    for (const Case& c : cases) {
        maps.clear();
        character = KOGSlotCharacter{};
        // The suit covers positions 3 and 4 and pushes the shirt out of 4. The shirt's place is
        // sought from 100 upwards in the map of its own kind, so with 100 to 102 taken it gets
        // 103.
        KOGSlotItem suit = Add(20, 3, (1u << 3) | (1u << 4), 150);
        KOGSlotItem shirt = Add(21, 4, 1u << 4, 4);
        character.equipment[4] = 21;
        for (int16_t pos : c.taken) maps[4][pos] = 900u + pos;
        // Replaced on each pass, since the old pointers refer to items of the previous one.
        slots.items = {{20, &suit}, {21, &shirt}};
        ASSERT_TRUE(slots.EquipItem(character, suit, 3, maps));
        EXPECT_EQ(shirt.position, c.expect);
        EXPECT_EQ(maps[4][c.expect], 21u);
        EXPECT_EQ(maps[4].count(4), 0u);
        EXPECT_EQ(character.equipment[3], 20u);
        EXPECT_EQ(character.equipment[4], 20u);
    }
}

TEST_F(KOGItemSlotsTest, KindFourteenFillsOnlyItsPositionAndUnknownItemsFail) {
    // The mask has bits 0 to 19 set, yet only slot 15 may be filled for this kind.
    KOGSlotItem badge = Add(30, 14, 0xFFFFF, 100);
    slots.items[30] = &badge;
    ASSERT_TRUE(slots.EquipItem(character, badge, 15, maps));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(character.equipment[i], i == 15 ? 30u : 0u) << i;

    KOGSlotItem ring = Add(31, 5, 1u << 6, 100);
    character.equipment[6] = 999;  // no such item
    // Mask bit 6 leads to the lookup of 999; FindItem gives null, which is reported once and fails
    // the call.
    EXPECT_FALSE(slots.EquipItem(character, ring, 5, maps));
    EXPECT_EQ(slots.errors, 1);
    // A position outside the equipment writes no slot.
    KOGSlotItem odd = Add(32, 7, 0, 101);
    character = KOGSlotCharacter{};
    EXPECT_TRUE(slots.EquipItem(character, odd, 40, maps));
    for (uint32_t e : character.equipment) EXPECT_EQ(e, 0u);
}

}  // namespace
