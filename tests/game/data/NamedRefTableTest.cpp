/*
 * Checks the table that maps names to counts: operator[] adds a missing name, Find gives a name's
 * position or -1, and a removal must leave the order and the name lookup intact.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/NamedRefTable.h"

namespace {

TEST(NamedRefTable, CountsByNameAndKeepsIndexesEqualToPositionsAfterARemoval) {
    CNamedRefTable table;
    EXPECT_EQ(table.Find("a"), -1);
    table["a"] = 1;
    table["b"] = 2;
    table["c"] = 3;
    ++table["c"];
    EXPECT_TRUE(table.Remove("a"));
    // The entries after the removed one move down by one, c from 2 to 1 with its count of 4, and
    // the lookup has to follow.
    EXPECT_EQ(table.Find("c"), 1);
    EXPECT_EQ(table.Find("b"), 0);
    EXPECT_EQ(table["c"], 4);
    EXPECT_EQ(table.Num(), 2);
    EXPECT_FALSE(table.Remove("a"));  // not there: nothing changes
    EXPECT_EQ(table.Num(), 2);
    EXPECT_EQ(table.Find("B"), -1);  // letter case counts
    EXPECT_EQ(table.Find(nullptr), -1);
}

TEST(NamedRefTable, GrowsBySixteenAndKeepsEveryCount) {
    CNamedRefTable table;
    for (int i = 0; i < 16; ++i) table[("./Resource/model/m" + std::to_string(i) + "/").c_str()] = i + 1;
    EXPECT_EQ(table.NumAllocated(), 16);
    // The seventeenth name no longer fits the first 16 places, so the storage grows to 32 and the
    // earlier counts must come along.
    table["17th_scheme.xml"] = 17;
    EXPECT_EQ(table.NumAllocated(), 32);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(table[("./Resource/model/m" + std::to_string(i) + "/").c_str()], i + 1);
    // Names in one bucket chain stay findable when an earlier one goes.
    for (int i = 0; i < 16; i += 2)
        EXPECT_TRUE(table.Remove(("./Resource/model/m" + std::to_string(i) + "/").c_str()));
    for (int i = 1; i < 16; i += 2) {
        const int32_t at = table.Find(("./Resource/model/m" + std::to_string(i) + "/").c_str());
        ASSERT_GE(at, 0);
        EXPECT_EQ(table.GetEntry(at).m_Count, i + 1);
    }
    EXPECT_EQ(table["17th_scheme.xml"], 17);
}

}  // namespace
