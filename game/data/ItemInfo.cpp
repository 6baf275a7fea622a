#include "data/ItemInfo.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Common/OrvoStringUtil.h"
#include "data/GameDataReport.h"
#include "kernel/parsexml.h"

namespace {

const char* TextOf(const char* attribute) {
    return attribute != nullptr ? attribute : "";
}

float FloatValue(const char* text) {
    return OrvoStringConverter::ToFloat(OrvoString(TextOf(text)));
}

// The engine's integer conversion ("0x" for hexadecimal) of an attribute text.
int32_t EngineInteger(const char* text) {
    return OrvoStringConverter::ToInt(OrvoString(TextOf(text)));
}

}  // namespace

int32_t Item_DecimalValue(const char* text) {
    if (text == nullptr) return 0;
    // As the C library's conversion with a 32-bit long: out-of-range numbers saturate.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

CItemInfo::CItemInfo() = default;

int32_t CItemInfo::Read(ORVO_CXmlElem& element) {
    Index = Item_DecimalValue(element["Index"]);
    Name = TextOf(element["Name"]);
    Description = TextOf(element["Description"]);
    Type = Item_DecimalValue(element["Type"]);
    SubType = Item_DecimalValue(element["SubType"]);
    Quality = Item_DecimalValue(element["Quality"]);
    Model = TextOf(element["Model"]);
    Icon = TextOf(element["Icon"]);
    TextureOffset = Item_DecimalValue(element["TextureOffset"]);
    ReqLevel = Item_DecimalValue(element["ReqLevel"]);
    ReqSex = Item_DecimalValue(element["ReqSex"]);
    ReqMap = Item_DecimalValue(element["ReqMap"]);
    ReqEmblem = Item_DecimalValue(element["ReqEmblem"]);
    ReqPR = Item_DecimalValue(element["ReqPR"]);
    Equip = uint16_t(Item_DecimalValue(element["Equip"]));
    Bonus = Item_DecimalValue(element["Bonus"]);
    Local = Item_DecimalValue(element["Local"]) != 0;
    CanExchange = Item_DecimalValue(element["CanExchange"]) != 0;
    CanThrow = Item_DecimalValue(element["CanThrow"]) != 0;
    Newbie = Item_DecimalValue(element["Newbie"]) != 0;
    Stack = Item_DecimalValue(element["Stack"]);
    Fury = FloatValue(element["Fury"]);
    HasBall = Item_DecimalValue(element["HasBall"]);
    ActionItem = Item_DecimalValue(element["ActionItem"]);
    BuyLevel = Item_DecimalValue(element["BuyLevel"]);
    return BuyLevel;
}

int CItemInfo::ReadPrices(ORVO_CXmlElemList& prices, const char* file) {
    int stored = 0;
    ORVO_CXmlElem element;
    for (unsigned i = 0; i < prices.GetElemNum(); ++i) {
        if (!prices.GetElem(i, element)) continue;
        CItemPriceEntry entry;
        entry.VIP = uint8_t(EngineInteger(element["VIP"]));
        entry.ACTION = EngineInteger(element["ACTION"]);
        entry.PAYMENT = EngineInteger(element["PAYMENT"]);
        entry.PRICE = TextOf(element["PRICE"]);
        if (std::strchr(entry.PRICE.c_str(), '-') != nullptr) continue;
        const int64_t number = int64_t(entry.VIP) * 2 + entry.ACTION;
        if (number < 0 || number >= kPriceListCount) {
            GameData_Report("%s: ItemPrice %u of item %d: VIP %u and ACTION %d name no price list; skipped",
                            file, i, Index, unsigned(entry.VIP), int(entry.ACTION));
            continue;
        }
        m_PriceLists[number].push_back(entry);
        ++stored;
    }
    return stored;
}

const CItemPriceList* CItemInfo::GetPriceList(int number) const {
    return number >= 0 && number < kPriceListCount ? &m_PriceLists[number] : nullptr;
}
