#pragma once

// The price texts of the item shops. An item's PRICE text is a list of "price/days" parts
// separated by ";" ("1000/7;1800/30"); the shops offer an item at a percentage of its listed
// price, the server's rate for that shop. One rounding for all of them: price × percent / 100 in
// whole numbers, truncated toward zero (half a price of 7 is 3), computed wide enough that no
// product wraps, and held to the 32-bit signed range prices are stored in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ItemInfo.h"

namespace shopprice {

// Star points are priced in points and shown in units of 6000.
inline constexpr int32_t kStarPointUnit = 6000;

// The amount a price shows for its payment kind: star points (kind 0) in their unit, truncated;
// the other kinds as priced. The text form keeps a price of another kind as it stands.
int64_t Shown(int64_t price, int32_t payment);
std::string ShownText(const std::string& price, int32_t payment);

// The payment kind's icon (0 star points, 1 full stars, 2 coins) on an item cell and in an
// item's details; `fallback` for any other kind.
const char* CellPaymentImage(int32_t payment, const char* fallback = nullptr);
const char* DetailPaymentImage(int32_t payment, const char* fallback = nullptr);

int32_t Scaled(int64_t price, int64_t percent);

// The text with every part's price scaled and its second piece kept ("1000/7;1800/30" at 50:
// "500/7;900/30"); pieces after the second are dropped, a part without a number is priced 0.
std::string ScaledText(const OrvoString& text, int64_t percent);

// The item's price list for the selected character's VIP class (buying, action 0); null for an
// unknown item.
const CItemPriceList* OwnPriceList(int64_t itemId);

// The first entry with a non-empty price text in the item's price list for the selected
// character's VIP class (buying, action 0); null for an unknown item or one without a price.
const CItemPriceEntry* FirstOwnPrice(int64_t itemId);

// The pieces of a price text between any of "/", ";" and line feeds, empty ones left out
// ("500/1;900/3" is four pieces), of at most `limit` characters of the text.
std::vector<std::string> Tokens(const char* text, size_t limit = SIZE_MAX);

}  // namespace shopprice
