/*
 * Loads item and price XML through the GameData_Create functions, then reads the result back from
 * SYSTEMINFO. An item lands in the slot of its Index, and prices are matched against the loaded
 * items, so a price needs its item to be there. The parameterized tests run once on loose files
 * and once on a data pack; the last test feeds damaged entries and expects them to be reported
 * while their good neighbours stay.
 */
#include "game/data/GameDataTestSupport.h"

namespace {

using gamedatatest::DataTest;
using gamedatatest::kItemInfoPath;
using gamedatatest::kItemPricePath;

// Item 16 fills its fields, some with odd number texts such as 12abc or blanks before a 1. Index
// 17 comes twice, 99999 is the highest slot, and Other shows that the element name matters.
const char* kItems = R"(<ItemInfo>
  <Item Index="16" Name="Red Cap" Description="A cap" Type="3" SubType="100" Quality="2" Model="cap01"
        Icon="10016" TextureOffset="1" ReqLevel="5" ReqSex="1" ReqMap="-1" ReqEmblem="9" ReqPR="7"
        Equip="12abc" Bonus="4" Local="2" CanExchange="1" CanThrow="0" Newbie="  1" Stack="99"
        Fury="1.5" HasBall="1" ActionItem="8" BuyLevel="3"/>
  <Item Index="17" Name="First"/>
  <Item Index="17" Name="Second"/>
  <Item Index="99999" Name="Last"/>
  <Other Index="5" Name="not an item"/>
</ItemInfo>
)";

// Item 16 is listed twice, once in hexadecimal, with six prices in all. Those with a minus sign in
// PRICE, be it at the start or in a later part as in 10/3;-5, are dropped, which leaves four.
const char* kPrices = R"(<ItemPriceInfo>
  <Item Index="0x10">
    <ItemPrice VIP="0" ACTION="0" PAYMENT="1" PRICE="100/7"/>
    <ItemPrice VIP="1" ACTION="1" PAYMENT="2" PRICE="80/7"/>
    <ItemPrice VIP="0" ACTION="0" PAYMENT="1" PRICE="-1"/>
    <ItemPrice VIP="0" ACTION="0" PAYMENT="1" PRICE="10/3;-5"/>
    <ItemPrice VIP="0" ACTION="1"/>
  </Item>
  <Item Index="16">
    <ItemPrice VIP="0" ACTION="0" PAYMENT="0x3" PRICE="200/30"/>
  </Item>
  <Item Index="17"/>
</ItemPriceInfo>
)";

// The tables read from the folder and from a data pack.
class ItemTableTest : public DataTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ItemTableTest, ItemsAreReadIntoTheSlotsOfTheirNumbers) {
    ProvideData({{kItemInfoPath, kItems}, {kItemPricePath, kPrices}}, GetParam());
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    ASSERT_NE(SYSTEMINFO, nullptr);
    // The slot is read straight from the array here; GetItemInfo, used below, also answers for
    // numbers outside the table.
    const CItemInfo* cap = SYSTEMINFO->m_ItemTable[16];
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->Index, 16);
    EXPECT_STREQ(cap->Name.c_str(), "Red Cap");
    EXPECT_STREQ(cap->Description.c_str(), "A cap");
    EXPECT_EQ(cap->Type, 3);
    EXPECT_EQ(cap->SubType, 100);
    EXPECT_EQ(cap->Quality, 2);
    EXPECT_STREQ(cap->Model.c_str(), "cap01");
    EXPECT_STREQ(cap->Icon.c_str(), "10016");
    EXPECT_EQ(cap->TextureOffset, 1);
    EXPECT_EQ(cap->ReqLevel, 5);
    EXPECT_EQ(cap->ReqSex, 1);
    EXPECT_EQ(cap->ReqMap, -1);
    EXPECT_EQ(cap->ReqEmblem, 9);
    EXPECT_EQ(cap->ReqPR, 7);
    EXPECT_EQ(cap->Equip, 12);  // the number stops at the first letter
    EXPECT_EQ(cap->Bonus, 4);
    EXPECT_TRUE(cap->Local);  // any number but 0
    EXPECT_TRUE(cap->CanExchange);
    EXPECT_FALSE(cap->CanThrow);
    EXPECT_TRUE(cap->Newbie);  // leading blanks are allowed
    EXPECT_EQ(cap->Stack, 99);
    // 1.5 has an exact binary form, so the values can be compared for equality.
    EXPECT_EQ(cap->Fury, 1.5f);
    EXPECT_EQ(cap->HasBall, 1);
    EXPECT_EQ(cap->ActionItem, 8);
    EXPECT_EQ(cap->BuyLevel, 3);

    const CItemInfo* second = SYSTEMINFO->GetItemInfo(17);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->Name.c_str(), "Second");  // a repeated Index: the later entry holds the slot
    EXPECT_EQ(second->Equip, 0);                   // missing numbers read as 0, missing texts as empty
    EXPECT_FALSE(second->Local);
    EXPECT_STREQ(second->Model.c_str(), "");
    EXPECT_TRUE(Reported("Index 17 is given again"));
    EXPECT_NE(SYSTEMINFO->GetItemInfo(99999), nullptr);
    EXPECT_EQ(SYSTEMINFO->GetItemInfo(5), nullptr);  // only "Item" elements are items
    // Slot 0 exists but holds no item, while -1 and 100000 lie just outside the table; all three
    // give null.
    EXPECT_EQ(SYSTEMINFO->GetItemInfo(0), nullptr);
    EXPECT_EQ(SYSTEMINFO->GetItemInfo(-1), nullptr);
    EXPECT_EQ(SYSTEMINFO->GetItemInfo(100000), nullptr);
}

TEST_P(ItemTableTest, PricesLandInTheListOfTheirMemberLevelAndAction) {
    ProvideData({{kItemInfoPath, kItems}, {kItemPricePath, kPrices}}, GetParam());
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    const CItemInfo* cap = SYSTEMINFO->GetItemInfo(16);
    ASSERT_NE(cap, nullptr);
    // "0x10" addresses item 16; its second listing adds to the first, in file order.
    const CItemPriceList& base = *cap->GetPriceList(CItemInfo::PriceListNumber(0, 0));
    // A wrong size has to stop the test, since the next lines index into the list.
    ASSERT_EQ(base.size(), 2u);
    EXPECT_STREQ(base[0].PRICE.c_str(), "100/7");
    EXPECT_EQ(base[0].PAYMENT, 1);
    EXPECT_STREQ(base[1].PRICE.c_str(), "200/30");
    EXPECT_EQ(base[1].PAYMENT, 3);
    // List numbers are VIP * 2 + ACTION: VIP 1 with ACTION 1 gives 3, and VIP 0 with ACTION 1
    // gives 1.
    const CItemPriceList& member = *cap->GetPriceList(3);  // VIP 1, ACTION 1
    ASSERT_EQ(member.size(), 1u);
    EXPECT_EQ(member[0].VIP, 1);
    EXPECT_EQ(member[0].ACTION, 1);
    EXPECT_STREQ(member[0].PRICE.c_str(), "80/7");
    // No PAYMENT reads as 0 (not the 2 a new entry starts with), no PRICE as empty.
    const CItemPriceList& action = *cap->GetPriceList(1);
    ASSERT_EQ(action.size(), 1u);
    EXPECT_EQ(action[0].PAYMENT, 0);
    EXPECT_STREQ(action[0].PRICE.c_str(), "");
    // Two entries in list 0, one in list 1 and one in list 3 make 4; the sum would also reveal a
    // dropped price that landed in another list.
    int entries = 0;
    for (int n = 0; n < kPriceListCount; ++n) entries += int(cap->GetPriceList(n)->size());
    EXPECT_EQ(entries, 4);  // the two prices holding '-' are not for sale
    // VIP 0 to 14 with two actions each make lists 0 to 29, so 30 is the first number without one.
    EXPECT_EQ(cap->GetPriceList(30), nullptr);
    EXPECT_EQ(cap->GetPriceList(-1), nullptr);
    for (int n = 0; n < kPriceListCount; ++n)
        EXPECT_TRUE(SYSTEMINFO->GetItemInfo(17)->GetPriceList(n)->empty());
}

TEST_P(ItemTableTest, FilesThatDoNotParseLeaveTheirTableEmpty) {
    ProvideData({{kItemPricePath, kPrices}}, GetParam());
    // The Item element is not closed, so the XML is malformed. In the pack run nothing is written
    // here, and the item file is simply not among the data given.
    if (!GetParam()) m_dir.Write(kItemInfoPath, "<ItemInfo><Item Index=\"16\"></ItemInfo>");
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    for (int n : {0, 16, 17, 99999}) EXPECT_EQ(SYSTEMINFO->GetItemInfo(n), nullptr);
    // Every price then names an item that is not there.
    EXPECT_TRUE(Reported("ItemPriceInfo.xml: Item 0: Index 16 names no loaded item"));
}

// The flag that ProvideData receives also names the runs: false becomes Folder and true becomes
// Pack.
INSTANTIATE_TEST_SUITE_P(Source, ItemTableTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Pack" : "Folder";
                         });

TEST_F(DataTest, DamagedEntriesAreReportedWithTheirFileAndLeftOut) {
    // The reports number entries from 0 per file, and the good item holds place 0 in both, so each
    // file's cases start at 1 in table order; a case put in the middle shifts the numbers after
    // it. 99999999999 is reported as the largest 32-bit int, 0x186A0 is 100000, and VIP 15 with
    // ACTION 0 gives list 30, one past the last.
    const struct {
        const char* entry;  // an "Item" of ItemInfo.xml, or of ItemPriceInfo.xml for item 16
        bool price;
        const char* report;  // what the report says after the file's path
    } cases[] = {
        {R"(<Item Index="-1"/>)", false, "ItemInfo.xml: Item 1: Index -1 lies outside 0 to 99999"},
        {R"(<Item Index="100000"/>)", false, "ItemInfo.xml: Item 2: Index 100000 lies outside 0 to 99999"},
        {R"(<Item Index="99999999999"/>)", false, "ItemInfo.xml: Item 3: Index 2147483647 lies outside"},
        {R"(<Item Index="5"><ItemPrice PRICE="1/1"/></Item>)", true,
         "ItemPriceInfo.xml: Item 1: Index 5 names no loaded item"},
        {R"(<Item Index="0x186A0"/>)", true, "ItemPriceInfo.xml: Item 2: Index 100000 names no loaded item"},
        {R"(<Item Index="-3"/>)", true, "ItemPriceInfo.xml: Item 3: Index -3 names no loaded item"},
        {R"(<Item Index="16"><ItemPrice VIP="255" ACTION="0" PRICE="1"/></Item>)", true,
         "ItemPriceInfo.xml: ItemPrice 0 of item 16: VIP 255 and ACTION 0 name no price list"},
        {R"(<Item Index="16"><ItemPrice VIP="0" ACTION="-1" PRICE="1"/></Item>)", true,
         "ItemPriceInfo.xml: ItemPrice 0 of item 16: VIP 0 and ACTION -1 name no price list"},
        {R"(<Item Index="16"><ItemPrice VIP="15" ACTION="0" PRICE="1"/></Item>)", true,
         "ItemPriceInfo.xml: ItemPrice 0 of item 16: VIP 15 and ACTION 0 name no price list"},
        {R"(<Item Index="16"><ItemPrice VIP="0" ACTION="2147483647" PRICE="1"/></Item>)", true,
         "ItemPriceInfo.xml: ItemPrice 0 of item 16: VIP 0 and ACTION 2147483647 name no price list"},
    };
    std::string items = "<ItemInfo>\n<Item Index=\"16\" Name=\"good\"/>\n";
    std::string prices =
        "<ItemPriceInfo>\n<Item Index=\"16\"><ItemPrice VIP=\"14\" ACTION=\"1\" PRICE=\"5\"/></Item>\n";
    for (const auto& c : cases) (c.price ? prices : items) += std::string(c.entry) + "\n";
    ProvideData({{kItemInfoPath, items + "</ItemInfo>"}, {kItemPricePath, prices + "</ItemPriceInfo>"}},
                false);
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    for (const auto& c : cases) {
        EXPECT_TRUE(Reported(std::string("GameData: ./Resource/1033/Export/") + c.report)) << c.entry;
    }
    // The good entries around them are all there.
    const CItemInfo* good = SYSTEMINFO->GetItemInfo(16);
    ASSERT_NE(good, nullptr);
    EXPECT_STREQ(good->Name.c_str(), "good");
    ASSERT_EQ(good->GetPriceList(29)->size(), 1u);  // VIP 14, ACTION 1: the last list
    // A total of 1 shows that none of the refused prices slipped into another list.
    int entries = 0;
    for (int n = 0; n < kPriceListCount; ++n) entries += int(good->GetPriceList(n)->size());
    EXPECT_EQ(entries, 1);
    int items_loaded = 0;
    // A non-null slot adds 1, so a damaged Index stored in some other slot would raise the sum
    // above 1.
    for (const CItemInfo* item : SYSTEMINFO->m_ItemTable) items_loaded += item != nullptr;
    EXPECT_EQ(items_loaded, 1);
}

}  // namespace
