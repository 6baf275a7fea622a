#pragma once

// One item of the game's catalogue (clothes, equipment, consumables, emblems, set items), read
// from an "Item" element of "ItemInfo.xml", with its shop prices from "ItemPriceInfo.xml".
//
// Numbers of "ItemInfo.xml" use the C library's decimal conversion (leading blanks and a sign
// allowed, reading stops at the first other character, no digits or a missing attribute give
// 0); texts are taken as they stand, a missing one is empty; the four flags are set when their
// number is not 0.
//
// Prices: 30 lists addressed by list number VIP x 2 + ACTION (member level and action), each
// holding its entries in file order. "PRICE" is kept unparsed; the screens split it.

#include <cstdint>
#include <vector>

#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"

class ORVO_CXmlElem;
class ORVO_CXmlElemList;

inline constexpr int kPriceListCount = 30;
inline constexpr int kEquipSlotCount = 12;

class CItemPriceEntry {
public:
    uint8_t VIP = 0;
    int32_t ACTION = 0;
    int32_t PAYMENT = 2;
    OrvoString PRICE;
};

typedef std::vector<CItemPriceEntry, OrvoAllocator<CItemPriceEntry>> CItemPriceList;

class CItemInfo {
public:
    ORVO_HEAP_OPERATORS

    // Empty texts, empty price lists, numbers 0.
    CItemInfo();

    // Reads the attributes of an "Item" element; returns the BuyLevel it stored.
    int32_t Read(ORVO_CXmlElem& element);
    // Appends the entries of the "ItemPrice" elements to their lists. An entry whose PRICE
    // contains '-' is not for sale and is dropped; one whose list number lies outside 0 to 29
    // is reported (with `file`) and dropped. Returns the number of entries stored.
    int ReadPrices(ORVO_CXmlElemList& prices, const char* file);

    // A price list by number; null outside 0 to 29.
    const CItemPriceList* GetPriceList(int number) const;
    static int PriceListNumber(int vip, int action) { return vip * 2 + action; }

    // The item's icon scheme and model group, counted by name in SYSTEMINFO's tables: a load
    // makes the resource available (or counts one more user), an unload counts one fewer and
    // releases it with the last user. False for an item without icon or model. An unloaded
    // model group answers true only when it was destroyed.
    bool LoadIconScheme();
    bool UnloadIconScheme();
    bool ForceUnloadIconScheme();
    bool LoadModelGroup();
    bool UnloadModelGroup();

    int32_t Index = 0;
    OrvoString Name;
    OrvoString Description;
    int32_t Type = 0;
    int32_t SubType = 0;  // 100: a set item
    int32_t Quality = 0;
    CItemPriceList m_PriceLists[kPriceListCount];
    OrvoString Model;  // model folder under "model/"
    OrvoString Icon;   // icon image: Icon + "i.png", GUI scheme: Icon + "_scheme"
    int32_t TextureOffset = 0;
    int32_t ReqLevel = 0;
    int32_t ReqSex = 0;
    int32_t ReqMap = 0;
    int32_t ReqEmblem = 0;
    int32_t ReqPR = 0;
    uint16_t Equip = 0;  // bit n: the item takes equipment slot n (0 to 11)
    int32_t Bonus = 0;
    bool Local = false;  // the model lies in the language folder instead of "./Resource"
    bool CanExchange = false;
    bool CanThrow = false;
    bool Newbie = false;
    int32_t Stack = 0;
    float Fury = 0.0f;
    int32_t HasBall = 0;
    int32_t ActionItem = 0;
    int32_t BuyLevel = 0;
};
