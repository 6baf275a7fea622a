/*
 * Fills one item record from XML attributes and sorts its price rows into numbered lists. Read
 * takes the item's own attributes and ReadPrices the separate price elements; GetPriceList then
 * hands out a list by the same number. Read has to run first, because the reports of ReadPrices
 * name the item by Index.
 */
#include "data/ItemInfo.h"

#include <cstdint>
#include <cstring>

#include "data/DataTableReader.h"
#include "data/GameDataReport.h"
#include "data/XmlElems.h"
#include "kernel/parsexml.h"

namespace {

// Turns an absent attribute into "", since a string must not be assigned from a null pointer.
const char* TextOf(const char* attribute) {
    return attribute != nullptr ? attribute : "";
}

}  // namespace

CItemInfo::CItemInfo() = default;

int32_t CItemInfo::Read(ORVO_CXmlElem& element) {
    Index = Data_DecimalValue(element["Index"]);
    Name = TextOf(element["Name"]);
    Description = TextOf(element["Description"]);
    Type = Data_DecimalValue(element["Type"]);
    SubType = Data_DecimalValue(element["SubType"]);
    Quality = Data_DecimalValue(element["Quality"]);
    Model = TextOf(element["Model"]);
    Icon = TextOf(element["Icon"]);
    TextureOffset = Data_DecimalValue(element["TextureOffset"]);
    ReqLevel = Data_DecimalValue(element["ReqLevel"]);
    ReqSex = Data_DecimalValue(element["ReqSex"]);
    ReqMap = Data_DecimalValue(element["ReqMap"]);
    ReqEmblem = Data_DecimalValue(element["ReqEmblem"]);
    ReqPR = Data_DecimalValue(element["ReqPR"]);
    Equip = uint16_t(Data_DecimalValue(element["Equip"]));
    Bonus = Data_DecimalValue(element["Bonus"]);
    Local = Data_DecimalValue(element["Local"]) != 0;
    CanExchange = Data_DecimalValue(element["CanExchange"]) != 0;
    CanThrow = Data_DecimalValue(element["CanThrow"]) != 0;
    Newbie = Data_DecimalValue(element["Newbie"]) != 0;
    Stack = Data_DecimalValue(element["Stack"]);
    Fury = Data_RealValue(element["Fury"]);
    HasBall = Data_DecimalValue(element["HasBall"]);
    ActionItem = Data_DecimalValue(element["ActionItem"]);
    BuyLevel = Data_DecimalValue(element["BuyLevel"]);
    return BuyLevel;
}

int CItemInfo::ReadPrices(ORVO_CXmlElemList& prices, const char* file) {
    int stored = 0;
    Xml_ForEachElem(prices, [&](ORVO_CXmlElem& element, unsigned i) {
        CItemPriceEntry entry;
        entry.VIP = uint8_t(Data_IntegerValue(element["VIP"]));
        entry.ACTION = Data_IntegerValue(element["ACTION"]);
        entry.PAYMENT = Data_IntegerValue(element["PAYMENT"]);
        entry.PRICE = TextOf(element["PRICE"]);
        // A price containing a minus sign anywhere, such as "-1", is passed over without a report
        // and is not counted.
        if (std::strchr(entry.PRICE.c_str(), '-') != nullptr) return;
        // Each VIP level has two neighbouring lists, chosen by ACTION: VIP 1 with ACTION 0 gives
        // 2, with ACTION 1 gives 3. The 64-bit sum cannot overflow before the range check.
        const int64_t number = int64_t(entry.VIP) * 2 + entry.ACTION;
        if (number < 0 || number >= kPriceListCount) {
            GameData_Report("%s: ItemPrice %u of item %d: VIP %u and ACTION %d name no price list; skipped",
                            file, i, Index, unsigned(entry.VIP), int(entry.ACTION));
            return;
        }
        // Rows are appended in file order and nothing is cleared, so a second call adds to the
        // first.
        m_PriceLists[number].push_back(entry);
        ++stored;
    });
    return stored;
}

const CItemPriceList* CItemInfo::GetPriceList(int number) const {
    return number >= 0 && number < kPriceListCount ? &m_PriceLists[number] : nullptr;
}
