// The item tooltips of the tips panel's item box: an item definition (goods in the shops and
// the action coach) or an owned item object of the current character (backpack, wardrobe,
// skills, room pickers), described from the data tables and the account in lines of the
// string table.
//
// A bonus id the bonus table lacks counts as no bonus (type 12, plus 0) without adding it to
// the table; a bonus of a type without a text (outside 0 to 15) is left out, as are package
// and price data that name no item.

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ShopPrice.h"
#include "gui/shared/TipsPanel.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"

namespace {

// Limits one formatted line in UTF-16 units, not the whole tip.
constexpr size_t kLineUnits = 200;
// Lies inside the range of types with a text, so an unknown bonus id still yields a line: text 710
// + 12 = 722 with a sum of 0.
constexpr int32_t kNoBonusType = 12;
constexpr int32_t kBonusTypes = 16;

using itemscreen::Duration;
using itemscreen::IsInUse;
using itemscreen::IsOverdue;
using itemscreen::IsStarted;
using itemscreen::StartDate;

std::u16string T(int32_t id) {
    return GuiText(id);
}

// Cut after the values are filled in, so long values count towards the limit as well.
std::u16string Line(const std::u16string& format, std::initializer_list<CGuiTextValue> values) {
    return GuiText_Cut(GuiText_Format(format, values), kLineUnits);
}

std::u16string Wide(const OrvoString& text) {
    return platform::Utf8ToUtf16(text.c_str());
}

const CAccountChar* OwnCharacter() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
}

int32_t OwnVipLevel() {
    const CAccountChar* own = OwnCharacter();
    return own != nullptr ? own->GetMemberFlag() : 0;
}

// The list depends on the character's member level as well as on the action: 0 for buying, 1 for
// repairing. The result can be null, which callers test before use.
const CItemPriceList* Prices(const CItemInfo& item, int32_t action) {
    return item.GetPriceList(CItemInfo::PriceListNumber(OwnVipLevel(), action));
}

// The heading is added only together with a group's text; an item whose bonus has no group adds
// nothing.
void BonusSetBlock(const CItemInfo& item, std::u16string& body) {
    if (SYSTEMINFO == nullptr) return;
    const auto group = SYSTEMINFO->m_BonusSetGroupTable.find(item.Bonus);
    if (group == SYSTEMINFO->m_BonusSetGroupTable.end()) return;
    body += u"\n" + T(630) + u"\n" + std::u16string(group->second.c_str());
}

void GiftLine(const CItemInfo& item, std::u16string& body) {
    if (!item.CanExchange) body += u"\n" + T(640);
}

// Shown for items that have no repair price, whether the list is missing or empty.
void RepairLine(const CItemInfo& item, std::u16string& body) {
    const CItemPriceList* repairs = Prices(item, 1);
    if (repairs == nullptr || repairs->empty()) body += u"\n" + T(639);
}

// The price line shows only in the skill shop (the current main stage).
void SkillBlock(const CItemInfo& item, int32_t mainStage, std::u16string& body) {
    // Assigned, not appended: the description already in the body is replaced, so a skill's tip
    // opens with its level line.
    body = Line(T(631), {item.BuyLevel});
    // Values -1, 0 and 1 pick texts 633, 634 and 635; anything else is shown as 0.
    const int32_t kind = item.HasBall >= -1 && item.HasBall <= 1 ? item.HasBall : 0;
    body += u"\n" + T(632) + T(634 + kind);
    body += u"\n" + Line(T(636), {int32_t(-item.Fury)});
    const CItemPriceList* buys = Prices(item, 0);
    if (mainStage != STAGE_ACTION_COACH || buys == nullptr || buys->empty()) return;
    const CItemPriceEntry& first = buys->front();
    // Payments 0 to 3 pick the texts 25 to 28, and an unknown payment is named as payment 0.
    const int32_t payment = first.PAYMENT >= 0 && first.PAYMENT <= 3 ? first.PAYMENT : 0;
    // atoi stops at the first character that is no digit, so of a price string with several
    // numbers only the first is shown.
    body += u"\n" + Line(T(637), {int32_t(std::atoi(first.PRICE.c_str())), T(25 + payment)});
}

void HintLine(int32_t hint, std::u16string& body) {
    // Hints 1 to 5 are the texts 670 to 674; any other number adds no line.
    if (hint >= 1 && hint <= 5) body += u"\n" + T(669 + hint);
}

// The unit price lines of an item 6000 to 9999 at a price rate in percent.
void UnitPriceLines(const CItemInfo& item, int32_t rate, std::u16string& body) {
    body += u"\n" + T(638);
    // The first of four texts, one for each payment: 680 to 683 for type 16, 690 to 693 for the
    // rest.
    const int32_t base = item.Type == 16 ? 680 : 690;
    const CItemPriceList* buys = Prices(item, 0);
    if (buys == nullptr) return;
    for (const CItemPriceEntry& entry : *buys) {
        if (entry.PAYMENT < 0 || entry.PAYMENT > 3) continue;
        const std::vector<std::string> tokens = shopprice::Tokens(entry.PRICE.c_str());
        // Tokens are taken in pairs, the price and the number shown with it. With five tokens the
        // pairs at 0 and 2 are shown and the last token, having no partner, is dropped. Only the
        // price is scaled by the rate.
        for (size_t i = 0; i + 1 < tokens.size(); i += 2) {
            const int64_t price = shopprice::Scaled(std::atoi(tokens[i].c_str()), rate);
            body += u"\n" + Line(T(base + entry.PAYMENT), {price, int32_t(std::atoi(tokens[i + 1].c_str()))});
        }
    }
}

// "-/-", "0/N", "N/N" or the days left over N.
std::u16string DurationText(const CItemObject& object) {
    const int32_t n = Duration(object);
    const std::u16string days = platform::Utf8ToUtf16(std::to_string(n));
    // Zero days, or neither started nor overdue, means there is nothing to count.
    if (n == 0 || (!IsOverdue(object) && !IsStarted(object))) return u"-/-";
    // Overdue wins over the start date, so a 7-day object reads "0/7" whatever the clock says.
    if (IsOverdue(object)) return u"0/" + days;
    const double start = StartDate(object);
    // A start date of 1.0 or less counts as not set, and the full time is shown, as it is when the
    // date cannot be converted. Otherwise a 7-day object started three days ago reads "4/7".
    if (start <= 1.0) return days + u"/" + days;
    const std::optional<int64_t> left = itemscreen::DaysLeft(n, start);
    if (!left) return days + u"/" + days;
    return platform::Utf8ToUtf16(std::to_string(*left)) + u"/" + days;
}

// The summed bonus lines of an unwrapped object, or the no-bonus line.
void BonusLines(const CItemObject& object, std::u16string& body) {
    if (object.m_Values.empty()) {
        body += u"\n" + T(709);
        return;
    }
    // Keyed by type, so bonuses of one type merge and the lines come out in rising type order:
    // type 3 with plus 5 and plus 2 gives the single text 713 with 7.
    std::map<int32_t, int64_t> sums;
    for (uint16_t id : object.m_Values) {
        int32_t type = kNoBonusType, plus = 0;
        if (SYSTEMINFO != nullptr) {
            const auto found = SYSTEMINFO->m_BonusInfoTable.find(id);
            if (found != SYSTEMINFO->m_BonusInfoTable.end()) {
                type = found->second.Type;
                plus = found->second.Plus;
            }
        }
        if (type < 0 || type >= kBonusTypes) continue;  // a type without a text
        sums[type] += plus;
    }
    for (const auto& [type, sum] : sums) body += u"\n" + Line(T(710 + type), {sum});
}

// The tables' texts are joined as UTF-16 and go back to UTF-8 only here, where the record is
// handed to the panel.
void ShowBody(CTipsPanel& panel, const CItemInfo& item, const std::u16string& body, float x, float y) {
    CTipRecord record;
    record.title = item.Name;
    record.text = OrvoString(platform::Utf16ToUtf8(body).c_str());
    record.x = x;
    record.y = y;
    record.show = true;
    panel.ShowTip(record);
}

}  // namespace

// The id's range picks the layout: 10000 and up uses the offers, 6000 to 9999 the rate, 1000 to
// 5999 the skill lines, and lower ids only the description. False means no such item, and no tip
// is shown.
bool CTipsPanel::ShowItemTip(int32_t itemId, float x, float y, const CShopPriceRecord* offers, int32_t rate,
                             int32_t hint) {
    const CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(itemId) : nullptr;
    if (item == nullptr) return false;
    std::u16string body = Wide(item->Description) + u"\n";
    if (itemId >= 10000) {
        BonusSetBlock(*item, body);
        body += u"\n";
        if (offers != nullptr) {
            body += u"\n" + T(638);
            // The four lists pair with texts 680 to 683 by their index.
            for (int kind = 0; kind < 4; ++kind)
                for (const CShopOffer& offer : offers->lists[kind])
                    body += u"\n" + Line(T(680 + kind), {offer.price, offer.days});
            body += u"\n";
        }
        GiftLine(*item, body);
        RepairLine(*item, body);
    } else if (itemId >= 6000) {
        UnitPriceLines(*item, rate, body);
    } else if (itemId >= 1000) {
        SkillBlock(*item, MainStage(), body);
    }
    HintLine(hint, body);
    ShowBody(*this, *item, body, x, y);
    return true;
}

// The object must be in the selected character's inventory. Its category, not its item id, picks
// the layout; false leaves the panel untouched.
bool CTipsPanel::ShowItemObjectTip(uint32_t objectId, int32_t category, float x, float y, int32_t hint) {
    const CAccountChar* own = OwnCharacter();
    if (own == nullptr) return false;
    const auto found = own->m_Inventory.find(objectId);
    if (found == own->m_Inventory.end()) return false;
    const CItemObject& object = found->second;
    const CItemInfo* item = SYSTEMINFO->GetItemInfo(object.GetItemId());
    if (item == nullptr) return false;
    std::u16string body = Wide(item->Description) + u"\n";
    const std::u16string duration = DurationText(object);
    if (category >= 0 && category <= 11) {
        // The state is added to 660, giving the texts 661, 662 and 664. Not started is tested
        // before overdue, and both replace the caller's hint, with 3 (text 672) or 4 (text 673).
        int32_t state = 1;
        if (!IsStarted(object)) {
            state = 2;
            hint = 3;
        } else if (IsOverdue(object)) {
            state = 4;
            hint = 4;
        }
        body += u"\n" + T(660) + T(660 + state) + u"\n";
        if (IsStarted(object))
            BonusLines(object, body);
        else
            BonusSetBlock(*item, body);
        body += u"\n" + Line(T(642), {duration});
        GiftLine(*item, body);
        RepairLine(*item, body);
    } else if (category == 12) {
        // The description alone.
    } else if (category == 13 || category == 14) {
        SkillBlock(*item, MainStage(), body);
    } else if (category == 16) {
        // Overdue is tested before in use, so an expired object never reads as in use.
        const int32_t state = IsOverdue(object) ? 4 : IsInUse(object) ? 3 : 1;
        body += u"\n" + T(660) + T(660 + state) + u"\n" + Line(T(642), {duration});
    } else {
        // The count is read as a signed 16-bit number: 65535 shows as -1.
        body += u"\n" + Line(T(641), {int32_t(int16_t(object.GetCount()))});
    }
    HintLine(hint, body);
    ShowBody(*this, *item, body, x, y);
    return true;
}
