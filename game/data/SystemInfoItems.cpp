// The item table and its prices: "ItemInfo.xml" makes the records, "ItemPriceInfo.xml" hangs
// the shop prices off them. Both lie in the language folder's "Export" folder.

#include <memory>
#include <string>

#include "Common/OrvoStringUtil.h"
#include "data/GameDataReport.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "kernel/parsexml.h"

// Fills m_ItemTable by item index from one XML file, then hands the price lists of a second file
// to the records found there. LoadItemInfo has to run before LoadItemPriceInfo, because a price
// entry without a loaded record is reported and skipped. The table holds raw pointers and owns the
// records behind them, so a repeated index deletes the old record before the new one takes its
// slot. When a file does not parse, its loader returns without changing anything.
void CSystemInfo::LoadItemInfo() {
    const std::string path = GameShell().GetLanguageFolder() + "/Export/ItemInfo.xml";
    ORVO_CXmlElemList document;
    if (!document.ParseFile(path.c_str())) return;
    ORVO_CXmlElemList items;
    document.GetChildElemList("ItemInfo", "Item", items);
    ORVO_CXmlElem element;
    for (unsigned i = 0; i < items.GetElemNum(); ++i) {
        if (!items.GetElem(i, element)) continue;
        // Owned here until release() hands it to the table, so the skip below frees it.
        auto record = std::make_unique<CItemInfo>();
        record->Read(element);
        const int32_t index = record->Index;
        if (index < 0 || index >= kItemTableSize) {
            GameData_Report("%s: Item %u: Index %d lies outside 0 to %d; skipped", path.c_str(), i, index,
                            kItemTableSize - 1);
            continue;
        }
        if (m_ItemTable[index] != nullptr) {
            GameData_Report("%s: Item %u: Index %d is given again; the later entry replaces the earlier",
                            path.c_str(), i, index);
            delete m_ItemTable[index];
        }
        m_ItemTable[index] = record.release();
    }
}

void CSystemInfo::LoadItemPriceInfo() {
    const std::string path = GameShell().GetLanguageFolder() + "/Export/ItemPriceInfo.xml";
    ORVO_CXmlElemList document;
    if (!document.ParseFile(path.c_str())) return;
    ORVO_CXmlElemList items;
    document.GetChildElemList("ItemPriceInfo", "Item", items);
    ORVO_CXmlElem element;
    for (unsigned i = 0; i < items.GetElemNum(); ++i) {
        if (!items.GetElem(i, element)) continue;
        // A missing attribute can come back as null, which is turned into an empty text before the
        // conversion.
        const char* text = element["Index"];
        const int32_t index = OrvoStringConverter::ToInt(OrvoString(text != nullptr ? text : ""));
        CItemInfo* record = GetItemInfo(index);
        if (record == nullptr) {
            GameData_Report("%s: Item %u: Index %d names no loaded item; its prices are skipped",
                            path.c_str(), i, index);
            continue;
        }
        ORVO_CXmlElemList prices;  // fresh each time: a list without children is left as it was
        // Children are looked up by the position i in the list, not by the item's Index.
        items.GetChildElemList(i, "ItemPrice", prices);
        record->ReadPrices(prices, path.c_str());
    }
}
