/*
 * Turns shop prices into what the screens show: amounts in display units, payment icons, and
 * prices scaled by a percentage. The price text it rescales is a list of entries parted by ";",
 * each a price and a second field parted by "/". Price lists are looked up through the item and
 * the player's own character, and the pointers handed out stay owned by the item data. Nothing
 * here keeps state between calls.
 */
#include "gui/shared/ShopPrice.h"

#include <limits>

#include "Common/OrvoStringUtil.h"
#include "data/ItemInfo.h"
#include "gui/shared/ItemScreenTools.h"

namespace shopprice {

int64_t Shown(int64_t price, int32_t payment) {
    // Only payment 0 is converted; the whole-number division drops any remainder below one unit.
    return payment == 0 ? price / kStarPointUnit : price;
}

std::string ShownText(const std::string& price, int32_t payment) {
    return payment == 0
               ? std::to_string(OrvoStringConverter::ToInt(OrvoString(price.c_str())) / kStarPointUnit)
               : price;
}

const char* CellPaymentImage(int32_t payment, const char* fallback) {
    static const char* const kImages[3] = {"set:shop_07 image:icon_part", "set:shop_07 image:icon_star",
                                           "set:shop_07 image:icon_coin"};
    // The range check comes before the indexing, so a negative payment or one of 3 and up gets the
    // caller's fallback.
    return payment >= 0 && payment < 3 ? kImages[payment] : fallback;
}

const char* DetailPaymentImage(int32_t payment, const char* fallback) {
    static const char* const kImages[3] = {"set:actioncoach_03 image:icon_part",
                                           "set:actioncoach_03 image:icon_star",
                                           "set:actioncoach_03 image:icon_coin"};
    return payment >= 0 && payment < 3 ? kImages[payment] : fallback;
}

int32_t Scaled(int64_t price, int64_t percent) {
    // Prices are 32-bit and percentages a byte, so the product fits; holding both factors to 32
    // bits keeps any other input from wrapping (a result past 32 bits is held anyway).
    constexpr int64_t kLimit = int64_t(1) << 31;
    if (price > kLimit) price = kLimit;
    if (price < -kLimit) price = -kLimit;
    if (percent > kLimit) percent = kLimit;
    if (percent < -kLimit) percent = -kLimit;
    // Multiplying first keeps the precision: 999 at 50 percent is 49950 / 100 = 499, while 50 /
    // 100 first would give 0.
    const int64_t scaled = price * percent / 100;
    if (scaled > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (scaled < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(scaled);
}

// Scales the price of each entry and keeps its second field: "1000/7;2000/30" at 90 percent
// becomes "900/7;1800/30". The "/" is written even when an entry has no second field.
std::string ScaledText(const OrvoString& text, int64_t percent) {
    std::string rebuilt;
    for (const OrvoString& part : OrvoStringUtil::Split(text, OrvoString(";"), 0)) {
        const OrvoStringVector pieces = OrvoStringUtil::Split(part, OrvoString("/"), 0);
        const int64_t price = pieces.empty() ? 0 : OrvoStringConverter::ToInt(pieces[0]);
        if (!rebuilt.empty()) rebuilt += ";";
        rebuilt += std::to_string(Scaled(price, percent)) + "/";
        if (pieces.size() >= 2 && pieces[1].c_str() != nullptr) rebuilt += pieces[1].c_str();
    }
    return rebuilt;
}

const CItemPriceList* OwnPriceList(int64_t itemId) {
    const CItemInfo* item = itemscreen::Item(itemId);
    const CAccountChar* own = itemscreen::OwnChar();
    // Without an own character the list for member flag 0 is used.
    const int vip = own != nullptr ? itemscreen::MemberFlag(*own) : 0;
    return item != nullptr ? item->GetPriceList(CItemInfo::PriceListNumber(vip, 0)) : nullptr;
}

const CItemPriceEntry* FirstOwnPrice(int64_t itemId) {
    const CItemPriceList* prices = OwnPriceList(itemId);
    if (prices == nullptr) return nullptr;
    for (const CItemPriceEntry& entry : *prices)
        if (entry.PRICE.Length() != 0) return &entry;
    return nullptr;
}

// Runs of separators give no empty tokens, so "10//7" yields "10" and "7", and a token's index
// doesn't tell its field. Reading stops at the terminator or after `limit` characters, whichever
// is first; null text yields no tokens.
std::vector<std::string> Tokens(const char* text, size_t limit) {
    std::vector<std::string> tokens;
    std::string token;
    for (size_t i = 0; text != nullptr && i < limit; ++i) {
        const char c = text[i];
        if (c == '\0' || c == '/' || c == ';' || c == '\n') {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
            if (c == '\0') break;
        } else {
            token.push_back(c);
        }
    }
    // Text cut off by the limit has no closing separator, so its last token is added here.
    if (!token.empty()) tokens.push_back(token);
    return tokens;
}

}  // namespace shopprice
