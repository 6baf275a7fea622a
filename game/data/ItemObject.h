#pragma once

// An item object of a character (a stack of items in the inventory): the 144-byte record that
// the item, mail, shop and game-master messages carry, kept unchanged, with the 16-bit item
// values that followed it. The inventory holds the objects by object id; a bag tab maps bag
// positions to object ids.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

inline constexpr size_t kItemObjectRecordSize = 144;

class CItemObject {
public:
    CItemObject();
    // Copies a whole record.
    explicit CItemObject(const uint8_t* record);

    uint32_t GetObjectId() const;
    int32_t GetItemId() const;
    uint16_t GetCount() const;
    uint8_t GetBagTab() const;  // 19: in no bag tab
    // 'd' and 'e' mark composed objects, whose member text lists their items.
    char GetKind() const;
    int16_t GetBagPosition() const;
    // The member text, never read past its field.
    std::string GetMemberText() const;

    uint8_t m_Record[kItemObjectRecordSize];
    std::set<uint16_t> m_Values;
};

typedef std::map<uint32_t, CItemObject> CItemObjectMap;
typedef std::map<int16_t, uint32_t> CBagSlotMap;
