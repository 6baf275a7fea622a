/*
 * Checks the lookup between names and numbers in an enum table, and the value holder built on it.
 * OrvoEnumType searches a table that ends at a null name; OrvoEnum pairs such a type with a
 * current value. A failed lookup leaves the old value in place.
 */
#include <gtest/gtest.h>

#include "Common/OrvoEnum.h"

namespace {

// The last two names share the value 3, so looking up 3 must give the earlier one, "ALPHA".
const OrvoEnumType::Item kBlendItems[] = {
    {"ADD", 1}, {"MODULATE", 2}, {"ALPHA", 3}, {"ALIAS", 3}, {nullptr, 0},
};
const OrvoEnumType::Item kNoItems[] = {{nullptr, 0}};

TEST(OrvoEnumType, LooksUpNamesAndValuesExactlyFirstMatchWins) {
    const OrvoEnumType type(kBlendItems);
    EXPECT_TRUE(type.IsValidType());
    EXPECT_EQ(type.GetItems(), kBlendItems);
    EXPECT_STREQ(type.GetName(3), "ALPHA");
    EXPECT_EQ(type.GetName(4), nullptr);

    int value = -1;
    EXPECT_TRUE(type.GetValue(value, "ALIAS"));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(type.GetValue(value, "add"));
    // The output argument is untouched on failure.
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(type.IsValidName("MODULATE"));
    EXPECT_FALSE(type.IsValidName("Modulate"));
    EXPECT_FALSE(type.IsValidName(nullptr));
    EXPECT_TRUE(type.IsValidValue(1));
    // The end marker carries the value 0, but it ends the search and is not itself a match.
    EXPECT_FALSE(type.IsValidValue(0));
}

TEST(OrvoEnumType, WithoutTableOrItemsNothingMatches) {
    const OrvoEnumType none;
    const OrvoEnumType empty(kNoItems);
    int value = 9;
    for (const OrvoEnumType& type : {none, empty}) {
        EXPECT_EQ(type.GetName(0), nullptr);
        EXPECT_FALSE(type.GetValue(value, "ADD"));
        EXPECT_FALSE(type.IsValidValue(0));
    }
    EXPECT_EQ(value, 9);
    EXPECT_FALSE(none.IsValidType());
    // A table without items is still a valid type; having no table is not.
    EXPECT_TRUE(empty.IsValidType());
}

TEST(OrvoEnum, ParseKeepsTheOldValueOnUnknownNamesAndToStringNamesTheValue) {
    OrvoEnum blend(OrvoEnumType(kBlendItems), 2);
    EXPECT_STREQ(blend.ToString(), "MODULATE");
    EXPECT_TRUE(blend.Parse("ADD"));
    EXPECT_EQ(blend.GetValue(), 1);
    EXPECT_FALSE(blend.Parse("alpha"));
    EXPECT_EQ(blend.ToInt(), 1);

    blend.SetValue(77);  // not checked
    EXPECT_EQ(blend.GetValue(), 77);
    EXPECT_EQ(blend.ToString(), nullptr);
    EXPECT_FALSE(blend.IsValidValue(77));

    const OrvoEnumData& data = blend;
    const OrvoEnum copy(data);
    EXPECT_EQ(copy.GetValue(), 77);
    // The copy keeps the table as well as the unlisted value 77.
    EXPECT_EQ(copy.GetType().GetItems(), kBlendItems);

    OrvoEnum none;
    EXPECT_EQ(none.GetValue(), 0);
    EXPECT_FALSE(none.IsValidType());
    EXPECT_EQ(none.ToString(), nullptr);
    EXPECT_FALSE(none.Parse("ADD"));
}

}  // namespace
