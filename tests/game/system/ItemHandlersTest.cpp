// The item and inventory reply handlers: messages fed through the network library's dispatch
// to the game's client, the account's inventory afterwards and what the screens were told.

#include <gtest/gtest.h>

#include <cstring>

#include "data/BlockField.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "game/net/KOGTestClient.h"
#include "game/system/ClientScreensSupport.h"
#include "game/system/ItemScreensSupport.h"
#include "game/system/SystemTestSupport.h"
#include "platform/Report.h"
#include "system/DeferredEventTask.h"
#include "system/GameClient.h"

namespace {

using systemtest::RecordingItemScreens;

constexpr uint32_t kChar = 501;

// Builds a zero-filled message body of n bytes, so fields a test leaves out read as 0. Each setter
// writes at a byte offset and returns the body, which lets a message be written as one chain. The
// setters do not check bounds: the offset plus the field's width must stay within n.
struct Body {
    explicit Body(size_t n) : bytes(n, 0) {}
    Body& U32(size_t at, uint32_t v) {
        KOGPut32(&bytes[at], v);
        return *this;
    }
    Body& U16(size_t at, uint16_t v) {
        KOGPut16(&bytes[at], v);
        return *this;
    }
    Body& U8(size_t at, uint8_t v) {
        bytes[at] = v;
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// A 144-byte item object record.
std::vector<uint8_t> ObjectRecord(uint32_t objectId, int32_t itemId, uint8_t tab, int16_t position,
                                  uint16_t count = 1, std::vector<uint16_t> values = {}) {
    // The fixed part holds the object id at 0, the item at 4, the count at 12, the tab at 14, the
    // position at 20 and the number of values at 137. The values follow it, low byte first, so a
    // record with values 5 and 6 is four bytes longer than one without any.
    std::vector<uint8_t> r(kItemObjectRecordSize, 0);
    KOGPut32(&r[0], objectId);
    KOGPut32(&r[4], uint32_t(itemId));
    KOGPut16(&r[12], count);
    r[14] = tab;
    KOGPut16(&r[20], uint16_t(position));
    r[137] = uint8_t(values.size());
    for (uint16_t v : values) {
        r.push_back(uint8_t(v));
        r.push_back(uint8_t(v >> 8));
    }
    return r;
}

// Sets up an account with one character, a client on a fake port and recorders in place of the
// screens. Members are built in declaration order, so the data objects exist before SetUp uses
// SYSTEMINFO, and the port exists before the client takes its address.
class ItemHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(SYSTEMINFO, nullptr);
        client.SetItemScreens(&screens);
        client.SetSocialScreens(&social);
        CAccountInfo& account = SYSTEMINFO->m_Account;
        // The account header keeps the character ids of its three slots at 4, 8 and 12, with -1 in
        // a slot without a character. The id is written a second time at the start of the
        // character's own data below, and the two must agree.
        Block_WriteI32(account.m_Header, 4, int32_t(kChar));
        Block_WriteI32(account.m_Header, 8, -1);
        Block_WriteI32(account.m_Header, 12, -1);
        account.m_SelectedChar = 0;
        Block_WriteU32(Char().m_Data, 0, kChar);
        screens.active = {ITEMSCREEN_BACKPACK};
    }
    CAccountChar& Char() { return SYSTEMINFO->m_Account.m_Chars[0]; }
    // Files an object the way the account holds it: in the inventory by object id, and in its
    // tab's map from place to object id. A tab of kBagTabCount or more goes into the inventory
    // alone, which gives the tests an object in no bag. Use a new id for each call, since emplace
    // keeps an object already there while the tab entry would still be written.
    void Add(uint32_t objectId, int32_t itemId, uint8_t tab, int16_t position, uint16_t count = 1) {
        const std::vector<uint8_t> r = ObjectRecord(objectId, itemId, tab, position, count);
        Char().m_Inventory.emplace(objectId, CItemObject(r.data()));
        if (tab < kBagTabCount) Char().m_BagTabs[tab][position] = objectId;
    }
    // Expects the dispatch to report Handled even for replies the handler refuses, so a refusal
    // has to be checked on the account, the pending bits and the queue.
    void Feed(uint16_t id, const Body& body) {
        EXPECT_EQ(KOGFeed(id, body.bytes), KOGDispatchResult::Handled) << std::hex << id;
    }
    // Most replies queue an event for the screens. Those events show up in the recorder after this
    // call, whereas messages, money refreshes and some notifications are recorded while the reply
    // is being handled.
    void RunEvents() { client.DeferredEvents()->Run(); }
    // The character's data holds one 32-bit object id per equipment slot from offset 268 on, so
    // slot 3 is at 280. A value of 0 means the slot is empty.
    uint32_t Equipped(int slot) { return Block_ReadU32(Char().m_Data, 268 + 4 * size_t(slot)); }
    void SetEquipped(int slot, uint32_t id) { Block_WriteU32(Char().m_Data, 268 + 4 * size_t(slot), id); }
    void DefineItem(int32_t itemId, uint16_t equipMask) {
        // The old entry is deleted before it is replaced, so a test can define the same item
        // again. The item id is used directly as the index and must lie inside the table.
        delete SYSTEMINFO->m_ItemTable[itemId];
        SYSTEMINFO->m_ItemTable[itemId] = new CItemInfo();
        SYSTEMINFO->m_ItemTable[itemId]->Equip = equipMask;
    }
    uint16_t Count(uint32_t objectId) { return Char().m_Inventory.at(objectId).GetCount(); }

    platform::ReportCapture reports;  // the handlers' lines about unknown characters and objects
    systemtest::DataObjects data{MODE_NORMAL};
    KOGFakePort port;
    CGameClient client{&port};
    RecordingItemScreens screens;
    systemtest::RecordingSocialScreens social;
};

TEST_F(ItemHandlers, MoveWithoutAFirstObjectOnlyClearsItsPlace) {
    Add(10, 700, 5, 102);
    Add(11, 701, 5, 100);
    client.m_PendingRequests = 0x40 | 0x1;
    // The reply carries two pairs: object 0 with place 100, and object 11 with place 3. As object
    // 0 stands for none, place 100 is emptied and object 11 goes from there to 3, which also puts
    // it into equipment slot 3. Object 10 at place 102 is not involved and stays.
    Feed(0x8013, Body(20).U32(4, kChar).U16(16, 100).U32(8, 0).U16(18, 3).U32(12, 11));
    EXPECT_EQ(client.m_PendingRequests, 0x1u);
    EXPECT_EQ(Char().m_BagTabs[5], (CBagSlotMap{{3, 11}, {102, 10}}));
    EXPECT_EQ(Char().m_Inventory.at(11).GetBagPosition(), 3);
    EXPECT_EQ(Equipped(3), 11u);
    RunEvents();
    EXPECT_EQ(screens.Joined(), "backpack:14(501,100,0,3,11)");
}

TEST_F(ItemHandlers, UnloadClearsTheSlotsOfItsMaskOrOfItsOldPlace) {
    DefineItem(700, 0x0006);  // slots 1 and 2
    Add(10, 700, 4, 1);       // tab 11 or lower: the mask decides
    SetEquipped(1, 10);
    SetEquipped(2, 10);
    SetEquipped(5, 99);
    // The new place is at 12 and the old one at 14. Mask 0x0006 has bits 1 and 2 set, so both
    // slots are cleared although the old place was 1 alone; slot 5 is outside the mask and keeps
    // its object.
    Feed(0x800D, Body(16).U32(4, kChar).U16(12, 100).U16(14, 1).U32(8, 10));
    EXPECT_EQ(Equipped(1), 0u);
    EXPECT_EQ(Equipped(2), 0u);
    EXPECT_EQ(Equipped(5), 99u);
    EXPECT_EQ(Char().m_BagTabs[4], (CBagSlotMap{{100, 10}}));

    // The same item shows the difference: its mask still covers slot 1, but in tab 13 the mask is
    // not used, so slot 1 keeps object 20 and slot 5, the old place, is cleared.
    Add(20, 700, 13, 5);  // above 11: only the old place
    SetEquipped(1, 20);
    SetEquipped(5, 20);
    Feed(0x800D, Body(16).U32(4, kChar).U16(12, 101).U16(14, 5).U32(8, 20));
    EXPECT_EQ(Equipped(1), 20u);
    EXPECT_EQ(Equipped(5), 0u);
    // The receiving screen is picked when the events run, not when the reply arrives. Both replies
    // came in while the backpack was active, yet both events reach the emblem screen.
    screens.active = {ITEMSCREEN_EMBLEM};
    RunEvents();
    EXPECT_EQ(screens.Joined(), "emblem:10(501,100,1,10) emblem:10(501,101,5,20)");
    // The recorder starts with the general and the item wait bits set, so this shows that the item
    // bit was cleared and the general one left alone.
    EXPECT_EQ(screens.wait, kGuiWaitGeneral);
}

TEST_F(ItemHandlers, StackUpWithNoneLeftRemovesTheObject) {
    Add(10, 700, 16, 100, 5);
    Add(11, 700, 16, 101, 90);
    // The reply gives the resulting counts, not differences: object 10 has 0 left and object 11
    // now has 95, its 90 plus the 5 moved over. A count of 0 takes the object out of both the
    // inventory and its tab.
    Feed(0x8018, Body(24).U32(4, kChar).U32(8, 10).U16(12, 0).U32(16, 11).U16(20, 95));
    EXPECT_EQ(Char().m_Inventory.count(10), 0u);
    EXPECT_EQ(Char().m_BagTabs[16], (CBagSlotMap{{101, 11}}));
    EXPECT_EQ(Count(11), 95u);
    // Object 77 does not exist, but the half of the reply that names object 11 is still applied.
    Feed(0x8018, Body(24).U32(4, kChar).U32(8, 11).U16(12, 40).U32(16, 77).U16(20, 1));
    EXPECT_EQ(Count(11), 40u);
}

struct StarCase {
    int32_t points;
    uint16_t emptyStars;
    uint16_t stars;
    int32_t change;
    int32_t pointsAfter;
    uint16_t starsAfter;
};

class StarPoints : public ItemHandlers, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarPoints, FillStarsWhileEmptyOnesAreLeft) {
    const StarCase& c = GetParam();
    Char().SetStarPoints(c.points);
    Block_WriteU16(Char().m_Data, 108, c.emptyStars);
    Char().SetStars(c.stars);
    // Set before the reply is fed, because the money refresh is recorded during the dispatch; this
    // test never runs the deferred events.
    screens.mainStage = 7;
    Feed(0x8061, Body(12).U32(4, kChar).U32(8, uint32_t(c.change)));
    EXPECT_EQ(Char().GetStarPoints(), c.pointsAfter);
    EXPECT_EQ(Char().GetStars(), c.starsAfter);
    EXPECT_EQ(screens.Joined(), "money");
}

// A star takes 30000 points. 29000 + 2500 = 31500 fills the one empty star and leaves 1500;
// without an empty star the same sum is held at 30000. 100 - 500 stops at 0. 65000 fills two of
// three empty stars in one reply and leaves 5000.
INSTANTIATE_TEST_SUITE_P(Changes, StarPoints,
                         ::testing::Values(StarCase{29000, 1, 2, 2500, 1500, 3},
                                           StarCase{29000, 0, 2, 2500, 30000, 2},
                                           StarCase{100, 1, 2, -500, 0, 2},
                                           StarCase{0, 3, 0, 65000, 5000, 2}));

TEST_F(ItemHandlers, EquipJoinsTheOtherStacksOfTheReplacedOne) {
    Add(10, 800, 16, 100, 3);   // the object put on
    Add(11, 801, 16, 2, 10);    // the previous occupant of place 2
    Add(12, 801, 16, 101, 50);  // joins
    Add(13, 801, 16, 102, 99);  // full
    Add(14, 802, 16, 103, 5);   // another item
    // Object 10 goes to place 2 and the object it replaces, 11, takes over place 100. The client
    // then asks to merge 11 into 12, which has the same item and 50 pieces; 13 is full at 99 and
    // 14 is another item, so neither is asked for.
    Feed(0x800C, Body(16).U32(4, kChar).U16(12, 2).U32(8, 10));
    EXPECT_EQ(Char().m_BagTabs[16].at(2), 10u);
    EXPECT_EQ(Char().m_Inventory.at(10).GetBagPosition(), 2);
    EXPECT_EQ(Char().m_Inventory.at(11).GetBagPosition(), 100);
    std::vector<std::pair<uint32_t, uint32_t>> stacks;
    for (const KOGSent& s : port.sent)
        if (s.id == 0x8016)
            stacks.push_back({Block_ReadU32(s.body.data(), 8), Block_ReadU32(s.body.data(), 12)});
    EXPECT_EQ(stacks, (std::vector<std::pair<uint32_t, uint32_t>>{{11, 12}}));
    // This is the bit that the stack reply 0x8018 clears, so the merge request counts as pending
    // until that reply comes.
    EXPECT_EQ(client.m_PendingRequests, 0x100u);

    port.sent.clear();
    Add(20, 900, 17, 100);  // into an empty place: no request
    Feed(0x800C, Body(16).U32(4, kChar).U16(12, 7).U32(8, 20));
    EXPECT_EQ(port.Last(0x8016), nullptr);
    RunEvents();
    EXPECT_EQ(screens.Joined(), "backpack:8(501,2,10) backpack:8(501,7,20)");
}

// Replies that name what the account does not hold change nothing and queue nothing; the
// pending bit is cleared all the same.
struct UnknownCase {
    const char* name;
    uint16_t id;
    uint32_t bit;
    Body body;
};

class UnknownTargets : public ItemHandlers, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownTargets, LeaveTheInventoryAsItWas) {
    Add(10, 700, 5, 100);
    Add(30, 700, 19, 0);  // in no bag
    // With all sixteen low bits set, the check below proves that exactly one was cleared: a drop
    // reply has to leave 0xFFFB.
    client.m_PendingRequests = 0xFFFF;
    Feed(GetParam().id, GetParam().body);
    EXPECT_EQ(client.m_PendingRequests, 0xFFFFu & ~GetParam().bit);
    EXPECT_EQ(Char().m_Inventory.size(), 2u);
    EXPECT_EQ(Char().m_BagTabs[5], (CBagSlotMap{{100, 10}}));
    EXPECT_EQ(client.DeferredEvents()->Count(), 0u);
}

// DropEmptySlotId sends 0xFFFFFFFF, which equals the -1 in the account's empty slots and must not
// match them as a character. MoveMissingSecond names an existing first object and a missing second
// one: the whole move is refused, so object 10 stays at place 100. The case names become test
// names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Replies, UnknownTargets,
    ::testing::Values(UnknownCase{"DropOtherChar", 0x8005, 0x4, Body(12).U32(4, 999).U32(8, 10)},
                      UnknownCase{"DropEmptySlotId", 0x8005, 0x4, Body(12).U32(4, 0xFFFFFFFF).U32(8, 10)},
                      UnknownCase{"DropMissingObject", 0x8005, 0x4, Body(12).U32(4, kChar).U32(8, 11)},
                      UnknownCase{"DropObjectInNoBag", 0x8005, 0x4, Body(12).U32(4, kChar).U32(8, 30)},
                      UnknownCase{"EquipMissing", 0x800C, 0x8, Body(16).U32(4, kChar).U16(12, 2).U32(8, 11)},
                      UnknownCase{"UnloadNoBag", 0x800D, 0x10, Body(16).U32(4, kChar).U16(12, 1).U32(8, 30)},
                      UnknownCase{"OpenOtherChar", 0x800E, 0x20, Body(12).U32(4, 7).U32(8, 10)},
                      UnknownCase{"MoveMissingSecond", 0x8013, 0x40,
                                  Body(20).U32(4, kChar).U16(16, 100).U32(8, 10).U16(18, 3).U32(12, 12)},
                      UnknownCase{"FixMissing", 0x8034, 0x200, Body(32).U32(4, kChar).U32(8, 12)},
                      UnknownCase{"StackOtherChar", 0x8018, 0x100, Body(24).U32(4, 8).U32(8, 10)}),
    [](const ::testing::TestParamInfo<UnknownCase>& info) { return std::string(info.param.name); });

TEST_F(ItemHandlers, ObjectsFromTheServerInNoValidBagAreNotFiled) {
    // A list entry with bag tab 40 is kept in the inventory but indexes no bag map.
    std::vector<uint8_t> b(16, 0);
    KOGPut32(&b[4], kChar);
    KOGPut32(&b[8], 2);
    KOGPut32(&b[12], 1);
    // The records follow the 16-byte header back to back without padding. Their lengths differ
    // with the number of values, here 144 and 148 bytes, so a reader has to take the length from
    // each record.
    for (auto& r : {ObjectRecord(40, 700, 40, 100), ObjectRecord(41, 701, 3, 102, 1, {5, 6})})
        b.insert(b.end(), r.begin(), r.end());
    Add(10, 700, 5, 100);
    EXPECT_EQ(KOGFeed(0x3023, b), KOGDispatchResult::Handled);
    EXPECT_EQ(Char().m_Inventory.count(10), 0u);  // the list replaces what was there
    EXPECT_EQ(Char().m_Inventory.count(40), 1u);
    EXPECT_EQ(Char().m_BagTabs[3], (CBagSlotMap{{102, 41}}));
    EXPECT_EQ(Char().m_Inventory.at(41).m_Values, (std::set<uint16_t>{5, 6}));
    EXPECT_EQ(social.Joined(), "character.OnGameAddCharItemObjectEnd(501)")
        << "the character screen hears of it";
    // Replies about the object outside every bag are refused like a missing one.
    Feed(0x8005, Body(12).U32(4, kChar).U32(8, 40));
    EXPECT_EQ(Char().m_Inventory.count(40), 1u);
}

TEST_F(ItemHandlers, BuyAddsTheObjectAndQueuesItsRecord) {
    std::vector<uint8_t> b(16, 0);
    KOGPut32(&b[4], kChar);
    // Signed byte and signed 16-bit field: 0xFE is widened to -2 and appears in the event as the
    // unsigned 4294967294, while the 0xFFFF at offset 10 appears as -1.
    b[8] = 0xFE;  // -2
    KOGPut16(&b[10], 0xFFFF);
    KOGPut32(&b[12], 4000);
    std::vector<uint8_t> r = ObjectRecord(50, 710, 6, 104, 1, {9, 3});
    KOGPut16(&r[22], 12);
    b.insert(b.end(), r.begin(), r.end());
    client.m_PendingRequests = 0x1;
    EXPECT_EQ(KOGFeed(0x8003, b), KOGDispatchResult::Handled);
    EXPECT_EQ(client.m_PendingRequests, 0u);
    EXPECT_EQ(Char().m_BagTabs[6].at(104), 50u);
    EXPECT_EQ(Char().m_Inventory.at(50).m_Values, (std::set<uint16_t>{3, 9}));
    screens.shopKind = 3;
    RunEvents();
    // The 12 comes from offset 22 of the object's record. The event lists the values in the order
    // they were sent, 9 then 3, while the object keeps them in a sorted set. With shop kind 3 the
    // store is told although the active set holds just the backpack.
    EXPECT_EQ(screens.Joined(), "store:0(501,4294967294,12,-1,4000|obj50|9|3)");
}

TEST_F(ItemHandlers, RepairTakesTheCostFromItsMoneyKind) {
    Add(10, 700, 5, 100);
    Char().m_Inventory.at(10).m_Record[32] = 1;  // expired
    SYSTEMINFO->m_Account.SetBalance(1000);
    Char().SetStarPoints(500);
    // Three replies with a cost of 300 each differ in the money kind alone. Balance and star
    // points each fall by 300 once, so one of the kinds takes nothing, yet its repair still
    // reaches the screen.
    for (uint8_t kind : {uint8_t(2), uint8_t(0), uint8_t(9)}) {
        Body body(32);
        body.U32(4, kChar).U32(8, 10).U8(22, kind).U16(20, 77).U16(12, 300).U32(16, 5);
        const double date = 45000.5;
        // The date is an 8-byte double in the last eight bytes of the body; memcpy writes it
        // without needing the position to be aligned.
        std::memcpy(&body.bytes[24], &date, 8);
        Feed(0x8034, body);
    }
    EXPECT_EQ(SYSTEMINFO->m_Account.GetBalance(), 700);
    EXPECT_EQ(Char().GetStarPoints(), 200);
    const CItemObject& o = Char().m_Inventory.at(10);
    EXPECT_EQ(Block_ReadU16(o.m_Record, 22), 77u);
    EXPECT_EQ(o.m_Record[32], 0);
    EXPECT_EQ(o.m_Record[35], 1);
    screens.active = {ITEMSCREEN_CLOTH};
    RunEvents();
    // The three messages stand before the first event because they are shown while the replies are
    // handled, whereas the cloth events wait for RunEvents.
    EXPECT_EQ(screens.Joined(),
              "message 1405 message 1405 message 1405 cloth:2(501,10,2,77,300,5) cloth:2(501,10,0,77,300,5) "
              "cloth:2(501,10,9,77,300,5)");
    EXPECT_DOUBLE_EQ(screens.dates[0], 45000.5);
}

TEST_F(ItemHandlers, SeparationAndSetItems) {
    Add(10, 700, 16, 100, 20);
    std::vector<uint8_t> b(16, 0);
    KOGPut32(&b[4], kChar);
    KOGPut32(&b[8], 10);
    // The 15 is what stays in the split stack; the 5 split off arrive as a new object with its own
    // record behind the header.
    KOGPut16(&b[12], 15);
    const std::vector<uint8_t> r = ObjectRecord(60, 700, 16, 101, 5);
    b.insert(b.end(), r.begin(), r.end());
    EXPECT_EQ(KOGFeed(0x8017, b), KOGDispatchResult::Handled);
    EXPECT_EQ(Count(10), 15u);
    EXPECT_EQ(Count(60), 5u);
    EXPECT_EQ(Char().m_BagTabs[16], (CBagSlotMap{{100, 10}, {101, 60}}));

    // Combining: parts 10 and 60 go, the set comes; a missing part stops in the middle.
    std::vector<uint8_t> c(56, 0);
    // The part ids start at offset 4, where most other replies have the character id. Unused part
    // ids stay 0 and are passed on to the screen as they are.
    KOGPut32(&c[4], 10);
    KOGPut32(&c[8], 60);
    const std::vector<uint8_t> set = ObjectRecord(70, 720, 2, 100);
    c.insert(c.end(), set.begin(), set.end());
    screens.active = {ITEMSCREEN_CLOTH};
    EXPECT_EQ(KOGFeed(0x80DC, c), KOGDispatchResult::Handled);
    EXPECT_EQ(Char().m_Inventory.size(), 1u);
    EXPECT_EQ(Char().m_BagTabs[2], (CBagSlotMap{{100, 70}}));
    EXPECT_TRUE(Char().m_BagTabs[16].empty());

    // Separating the set: its parts with their two values (zero ones left out).
    std::vector<uint8_t> s(16, 0);
    KOGPut32(&s[8], 70);
    KOGPut16(&s[4], 1);
    // The plain record is 144 bytes long. Pushing 8 and padding to 152 gives the two values 8 and
    // 0, so the part ends up with the set {8}.
    std::vector<uint8_t> part = ObjectRecord(80, 721, 4, 100);
    part[137] = 1;
    part.push_back(8);
    part.resize(152, 0);  // the part's two values, then four bytes not read
    s.insert(s.end(), part.begin(), part.end());
    EXPECT_EQ(KOGFeed(0x80DB, s), KOGDispatchResult::Handled);
    EXPECT_EQ(Char().m_Inventory.count(70), 0u);
    EXPECT_TRUE(Char().m_BagTabs[2].empty());
    EXPECT_EQ(Char().m_Inventory.at(80).m_Values, (std::set<uint16_t>{8}));
    // Both notifications arrive without RunEvents, which is why the cloth screen had to be active
    // before the replies were fed.
    EXPECT_EQ(screens.Joined(), "cloth:109(10,60,0,0,0,0,0,0,0,0,0,0|obj70) cloth:108(70,1)");
}

TEST_F(ItemHandlers, MessagesOfTheirOwnAndCheckedTextNumbers) {
    Feed(0x80DD, Body(8).U32(4, 8));
    Feed(0x80DD, Body(8).U32(4, 4000));  // no text of its own: the unknown error's
    Feed(0x80E0, Body(8).U32(4, 25));
    SYSTEMINFO->m_Account.SetBalance(5);
    Char().SetStarPoints(10);
    // The -1 at offset 4 must not be stored as the balance, which stays at 5, but the menu still
    // receives it. The 900 replaces the star points; it is not added to them.
    Feed(0x80E2, Body(16).U32(4, 0xFFFFFFFF).U32(8, 900).U32(12, 4));
    EXPECT_EQ(SYSTEMINFO->m_Account.GetBalance(), 5);
    EXPECT_EQ(Char().GetStarPoints(), 900);
    EXPECT_EQ(screens.Joined(), "message 128 message 121 chat The request money is 25. menu:110(-1,900,4)");
}

TEST_F(ItemHandlers, ErrorRepliesQueueTheirFields) {
    screens.active = {ITEMSCREEN_BACKPACK};
    // The two 16-bit fields are read differently: 0xFFFF at 12 becomes -1, while 0xFFFE at 14
    // stays 65534.
    Feed(0x8019, Body(16).U32(4, kChar).U32(8, 10).U16(12, 0xFFFF).U16(14, 0xFFFE));
    Feed(0x800F, Body(16).U32(4, kChar).U16(12, 0xFFFF).U32(8, 10).U16(14, 3));
    Feed(0x801B, Body(16).U32(4, kChar).U32(8, 10).U32(12, 1));  // the object is gone: still told
    RunEvents();
    EXPECT_EQ(screens.Joined(), "backpack:17(501,10,-1,65534) backpack:9(501,-1,10)");
}

}  // namespace
