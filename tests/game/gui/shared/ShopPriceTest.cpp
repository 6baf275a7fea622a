// The shops' one price rounding and price-text handling: scaled prices truncate toward zero and
// never wrap, rebuilt texts keep each part's days, star points show in their unit, and texts
// split at every delimiter.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "gui/shared/ShopPrice.h"

namespace {

TEST(ShopPrice, ScaledPricesTruncateTowardZeroAndHoldToThirtyTwoBits) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Each row expects price * percent / 100, cut toward zero and held to the int32_t range: 99 at
    // 1 is 0.99, so 0, and -7 at 50 is -3.5, so -3. The last row's product is 2 to the power 100,
    // past 64 bits as well, so a plain int64_t multiplication would not pass.
    const struct {
        int64_t price, percent;
        int32_t scaled;
    } cases[] = {
        {1000, 100, 1000},
        {500, 80, 400},
        {7, 50, 3},       // half of 7 rounds down
        {300, 150, 450},  // half again
        {1, 150, 1},
        {99, 1, 0},
        {1000, 0, 0},
        {-7, 50, -3},  // toward zero, not down
        // A product past 32 bits: 20,000,000 at 255 % is 51,000,000, not a wrapped remainder.
        {20000000, 255, 51000000},
        {kMax, 255, kMax},
        {kMin, 255, kMin},
        {int64_t(1) << 50, int64_t(1) << 50, kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shopprice::Scaled(c.price, c.percent), c.scaled) << c.price << " at " << c.percent;
}

TEST(ShopPrice, ScaledTextsKeepEachPartsDaysAndDropFurtherPieces) {
    // Only the price before a part's first slash is scaled. A part without days still gets its
    // slash, so "7" at 50 becomes "3/", and a price that is no number counts as 0.
    const struct {
        const char* text;
        int64_t percent;
        const char* rebuilt;
    } cases[] = {
        {"1000/7;1800/30", 50, "500/7;900/30"},
        {"300/0", 100, "300/0"},
        {"1000/7", 0, "0/7"},
        {"400/7/9", 100, "400/7"},
        {"75000/7", 80, "60000/7"},
        {"7", 50, "3/"},
        {"x/7", 100, "0/7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shopprice::ScaledText(OrvoString(c.text), c.percent), c.rebuilt) << c.text;
}

TEST(ShopPrice, StarPointsShowInTheirUnitAndEachKindHasItsIcon) {
    // Kind 0 shows one unit for each 6000 points and drops the rest: 65999 gives 10. Its text form
    // goes through a number, so "x" comes out as "0", while kind 2 hands "x" back unchanged.
    const struct {
        int64_t price;
        int32_t payment;
        int64_t shown;
        const char* text;
        const char* shownText;
    } cases[] = {
        {60000, 0, 10, "60000", "10"}, {65999, 0, 10, "65999", "10"}, {5999, 0, 0, "5999", "0"},
        {300, 1, 300, "300", "300"},   {300, 2, 300, "300", "300"},   {0, 0, 0, "x", "0"},
        {0, 2, 0, "x", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shopprice::Shown(c.price, c.payment), c.shown) << c.price << " of kind " << c.payment;
        EXPECT_EQ(shopprice::ShownText(c.text, c.payment), c.shownText) << c.text << " of kind " << c.payment;
    }
    EXPECT_STREQ(shopprice::CellPaymentImage(0), "set:shop_07 image:icon_part");
    EXPECT_STREQ(shopprice::CellPaymentImage(2), "set:shop_07 image:icon_coin");
    EXPECT_STREQ(shopprice::DetailPaymentImage(1), "set:actioncoach_03 image:icon_star");
    // Outside 0 to 2 the cell form answers null, which a caller has to check, and the detail form
    // answers the fallback it was given.
    for (int32_t kind : {-1, 3, 4}) {
        EXPECT_EQ(shopprice::CellPaymentImage(kind), nullptr) << kind;
        EXPECT_STREQ(shopprice::DetailPaymentImage(kind, "blank"), "blank") << kind;
    }
}

TEST(ShopPrice, TokensSplitAtEveryDelimiterWithinTheLimit) {
    using Tokens = std::vector<std::string>;
    // The limit counts characters read, not tokens: 3 of "12/34" is "12/", which leaves "12"
    // alone. A limit past the end changes nothing. Delimiters at an end or in a row make no empty
    // tokens, and null reads as an empty text.
    const struct {
        const char* text;
        size_t limit;
        Tokens tokens;
    } cases[] = {
        {"500/1;900/3", SIZE_MAX, {"500", "1", "900", "3"}},
        {"300/7\n800/30", SIZE_MAX, {"300", "7", "800", "30"}},
        {"//a;;b/", SIZE_MAX, {"a", "b"}},
        {"", SIZE_MAX, {}},
        {nullptr, SIZE_MAX, {}},
        {"123456/7", 3, {"123"}},
        {"12/34", 3, {"12"}},
        {"12/34", 99, {"12", "34"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shopprice::Tokens(c.text, c.limit), c.tokens) << (c.text != nullptr ? c.text : "(null)");
}

}  // namespace
