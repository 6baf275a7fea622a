/*
 * Checks how account, character and item records are read from raw byte blocks and changed
 * afterwards. Header builds an account header whose slot numbers decide which characters are
 * requested; StoreAccountHeader has to run first, since StoreCharacterData finds its slot by those
 * numbers. Later tests go through the accessors and also look at fixed offsets, so both views must
 * agree. Tests that need SYSTEMINFO use the DataTest fixture and create the system objects before
 * the game objects.
 */
#include <cstring>

#include "data/BlockField.h"
#include "game/data/GameDataTestSupport.h"

namespace {

using gamedatatest::DataTest;

// Offsets 4, 8 and 12 take the slots' character numbers, 16 the balance and 24 the last selected
// slot. The cast keeps the bit pattern, so -2 is stored as 254 and has to be read back as signed.
// The array is taken by reference, so sizeof covers the whole header.
void Header(uint8_t (&header)[kAccountHeaderSize], int32_t a, int32_t b, int32_t c, int8_t last) {
    std::memset(header, 0, sizeof(header));
    Block_WriteI32(header, 4, a);
    Block_WriteI32(header, 8, b);
    Block_WriteI32(header, 12, c);
    Block_WriteI32(header, 16, 1000);
    header[24] = uint8_t(last);
}

TEST_F(DataTest, TheAccountStartsEmptyWithoutAnyDataFile) {
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    ASSERT_NE(SYSTEMINFO, nullptr);
    EXPECT_EQ(SYSTEMINFO->m_Account.m_SelectedChar, -1);
    EXPECT_EQ(SYSTEMINFO->GetLocalCharacterId(), -1);
    EXPECT_EQ(SYSTEMINFO->m_ModeType, MODE_NONE);
    EXPECT_FALSE(SYSTEMINFO->m_IsReplay || SYSTEMINFO->m_IsCoop || SYSTEMINFO->m_CoopNoticePending);
    for (const CAccountChar& record : SYSTEMINFO->m_Account.m_Chars) {
        EXPECT_EQ(record.m_State, CHARSTATE_NEW);
        EXPECT_FALSE(record.m_DisplayFlag);
    }
    // ASSERT stops at the first filled entry instead of reporting one failure after another.
    for (const CItemInfo* item : SYSTEMINFO->m_ItemTable) ASSERT_EQ(item, nullptr);
}

TEST(AccountInfo, TheHeaderMarksEmptySlotsAndNamesTheCharactersToRequest) {
    CAccountInfo account;
    account.m_Chars[1].m_Data[0] = 0x55;  // left from an earlier account
    uint8_t header[kAccountHeaderSize];
    Header(header, 5, -1, 9, 2);
    // One bit is set for each slot whose character must be requested: slots 0 and 2 hold numbers
    // and slot 1 holds -1, so 1 + 4 = 5.
    EXPECT_EQ(account.StoreAccountHeader(header, 1), 0x5u);
    EXPECT_EQ(account.m_SelectedChar, 2);
    EXPECT_EQ(account.GetBalance(), 1000);
    EXPECT_EQ(account.m_Chars[0].m_State, CHARSTATE_REQUESTED);
    EXPECT_EQ(account.m_Chars[1].m_State, CHARSTATE_EMPTY);
    EXPECT_EQ(account.m_Chars[1].m_Data[0], 0);
    EXPECT_EQ(account.m_Chars[2].m_State, CHARSTATE_REQUESTED);

    Header(header, 5, 6, 9, 0);  // a selection made already stays
    EXPECT_EQ(account.StoreAccountHeader(header, 1), 0x7u);
    EXPECT_EQ(account.m_SelectedChar, 2);
    EXPECT_EQ(account.StoreAccountHeader(header, 0), 0u);  // flag 0 clears the header
    EXPECT_EQ(account.GetCharacterNumber(0), 0);
    EXPECT_EQ(account.GetCharacterNumber(3), -1);
}

TEST(AccountInfo, ALastSelectedSlotOutsideTheAccountSelectsNothing) {
    platform::ReportCapture reports;
    // 3 is the first index past slots 0 to 2; the other two lie further out on either side.
    for (int8_t last : {int8_t(3), int8_t(-2), int8_t(127)}) {
        CAccountInfo account;
        uint8_t header[kAccountHeaderSize];
        Header(header, 5, 6, 7, last);
        account.StoreAccountHeader(header, 1);
        EXPECT_EQ(account.m_SelectedChar, -1) << int(last);
        EXPECT_EQ(account.GetSelectedChar(), nullptr);
    }
    EXPECT_NE(reports.DebugOutputText().find("last selected slot 127 is not a character slot"),
              std::string::npos);
}

TEST_F(DataTest, CharacterDataGoesToTheSlotOfItsNumber) {
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    CAccountInfo& account = SYSTEMINFO->m_Account;
    uint8_t header[kAccountHeaderSize];
    Header(header, 5, -1, 9, 2);
    account.StoreAccountHeader(header, 1);
    uint8_t block[kCharacterDataSize] = {};
    Block_WriteI32(block, 0, 9);
    block[956] = 7;  // member flag
    EXPECT_EQ(account.StoreCharacterData(block), 2);
    EXPECT_EQ(account.m_Chars[2].m_State, CHARSTATE_RECEIVED);
    // The stored byte is 7, but the getter gives 1, so callers don't see the raw value.
    EXPECT_EQ(account.m_Chars[2].GetMemberFlag(), 1);
    EXPECT_EQ(SYSTEMINFO->GetLocalCharacterId(), 9);
    Block_WriteI32(block, 0, 4);
    EXPECT_EQ(account.StoreCharacterData(block), -1);
    Block_WriteI32(block, 0, -1);  // the number of an empty slot is no character
    EXPECT_EQ(account.StoreCharacterData(block), -1);
    EXPECT_EQ(account.m_Chars[1].m_State, CHARSTATE_EMPTY);
    EXPECT_TRUE(Reported("character data: character 4 belongs to no slot of the account"));
}

// Points become stars at 30000 each while empty stars remain: 29000 + 1500 with two empty stars
// gives one star, one empty star and 500 points. Without an empty star the points stop at 30000,
// and a loss stops at 0. The last case adds INT32_MAX to 30000, a sum that doesn't fit in 32 bits
// and must still end at 30000.
TEST(AccountInfo, StarPointsFillEmptyStars) {
    const struct {
        int32_t points;
        uint16_t empty, stars;
        int32_t change;
        int32_t pointsAfter;
        uint16_t emptyAfter, starsAfter;
    } cases[] = {
        {29000, 2, 0, 1500, 500, 1, 1},   {100, 0, 0, -200, 0, 0, 0},
        {29000, 0, 3, 5000, 30000, 0, 3}, {0, 3, 0, 90000, 0, 0, 3},
        {0, 2, 0, 90000, 30000, 0, 2},    {29999, 1, 0, 0, 29999, 1, 0},
        {0, 1, 0, 30000, 0, 0, 1},        {30000, 0, 0, INT32_MAX, 30000, 0, 0},
    };
    for (const auto& c : cases) {
        CAccountChar record;
        record.SetStarPoints(c.points);
        Block_WriteU16(record.m_Data, 108, c.empty);
        record.SetStars(c.stars);
        record.AddStarPoints(c.change);
        EXPECT_EQ(record.GetStarPoints(), c.pointsAfter) << c.points << " + " << c.change;
        EXPECT_EQ(record.GetEmptyStars(), c.emptyAfter) << c.points << " + " << c.change;
        EXPECT_EQ(record.GetStars(), c.starsAfter) << c.points << " + " << c.change;
    }
}

TEST(AccountInfo, LevelUpsAndBalances) {
    CAccountInfo account;
    uint8_t header[kAccountHeaderSize];
    Header(header, 5, 6, 7, 1);
    account.StoreAccountHeader(header, 1);
    CAccountChar& record = *account.GetSelectedChar();
    record.SetStars(10);
    // 12 is the last valid attribute. Its level is the byte at 895 + 12 = 907, and the cost of 4
    // leaves 6 of the 10 stars.
    EXPECT_TRUE(record.LevelUp(12, 4));
    EXPECT_EQ(record.GetAttributeLevel(12), 1);
    EXPECT_EQ(record.m_Data[895 + 12], 1);
    EXPECT_EQ(record.GetStars(), 6);
    EXPECT_TRUE(record.LevelUp(0, 50));  // stars never go below 0
    EXPECT_EQ(record.GetStars(), 0);
    uint8_t before[kCharacterDataSize];
    std::memcpy(before, record.m_Data, sizeof(before));
    // 13 and -1 would address bytes 908 and 894, which belong to other data, so the whole block is
    // compared with its copy.
    EXPECT_FALSE(record.LevelUp(13, 1));
    EXPECT_FALSE(record.LevelUp(-1, 1));
    EXPECT_EQ(std::memcmp(before, record.m_Data, sizeof(before)), 0);

    // -1 leaves a value as it is, so the balance stays 1000. Stars are kept in 16 bits, which
    // turns 0x10007 into 7.
    account.ApplySelfBalance(-1, 500, 0x10007);
    EXPECT_EQ(account.GetBalance(), 1000);
    EXPECT_EQ(record.GetStarPoints(), 500);
    EXPECT_EQ(record.GetStars(), 7);
    account.ApplySelfBalance(20, -1, -1);
    EXPECT_EQ(account.GetBalance(), 20);
    EXPECT_EQ(record.GetStarPoints(), 500);
    account.m_SelectedChar = -1;
    account.ApplySelfBalance(30, 1, 1);  // no character selected: the balance alone
    EXPECT_EQ(account.GetBalance(), 30);
}

TEST(ItemObject, FieldsAreReadInPlaceAndTheMemberTextStaysInItsField) {
    uint8_t record[kItemObjectRecordSize];
    // The filler leaves the text field without a terminator, so reading past its 100 bytes would
    // show in the length.
    std::memset(record, 'x', sizeof(record));
    Block_WriteU32(record, 0, 4242);
    Block_WriteI32(record, 4, 16);
    Block_WriteU16(record, 12, 3);
    record[14] = 19;
    record[15] = 'd';
    Block_WriteU16(record, 20, uint16_t(-2));
    const CItemObject object(record);
    EXPECT_EQ(object.GetObjectId(), 4242u);
    EXPECT_EQ(object.GetItemId(), 16);
    EXPECT_EQ(object.GetCount(), 3);
    EXPECT_EQ(object.GetBagTab(), 19);
    EXPECT_EQ(object.GetKind(), 'd');
    EXPECT_EQ(object.GetBagPosition(), -2);
    EXPECT_EQ(object.GetMemberText(), std::string(100, 'x'));  // no terminator: cut at the field's end
    // Six bytes bring the terminator along with the five characters.
    std::memcpy(record + 37, "16;17", 6);
    EXPECT_EQ(CItemObject(record).GetMemberText(), "16;17");
}

}  // namespace
