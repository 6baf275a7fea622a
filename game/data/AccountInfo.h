#pragma once

// The account of the logged-on player as the servers sent it: the 28-byte account header, the
// own player record, the selected character and the three character records with their
// 1096-byte character blocks and inventories. The blocks are kept byte for byte as received
// (one flag byte normalised) and read in place through the accessors below.
//
// Account header: 0 account value; 4, 8, 12 character numbers of slots 0 to 2 (-1: empty);
// 16 balance; 24 the slot last selected (signed byte).
// Character block: 0 character number; 4 name (UTF-16, 32 units); 68 birthday; 100 sex;
// 104 star points (0 to 30000); 108 empty stars; 110 stars; 116.. 25 career statistics;
// 216 experience; 220 default outfit and 268 equipped objects (12 each); 895.. 13 attribute
// levels; 908.. training experience; 944 lobby privilege; 948 option bits; 956 member flag
// (0 or 1); 958.. 16 active cards; 998, 1000 quest counters; 1056 club number; 1060..1081 club
// fields.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Common/OrvoString.h"
#include "data/ItemObject.h"

inline constexpr size_t kAccountHeaderSize = 28;
inline constexpr size_t kCharacterDataSize = 1096;
inline constexpr int kAccountCharCount = 3;
inline constexpr int kBagTabCount = 19;
inline constexpr int kAttributeCount = 13;
inline constexpr int32_t kStarPointsPerStar = 30000;

// Character record states.
enum ECharState {
    CHARSTATE_NEW = -2,       // never filled
    CHARSTATE_EMPTY = -1,     // the slot holds no character
    CHARSTATE_REQUESTED = 0,  // its data has been asked for
    CHARSTATE_RECEIVED = 1,   // its data has arrived
    CHARSTATE_SHOWN = 2,      // the character screen has shown it
};

class COwnPlayerInfo {
public:
    int32_t m_Location = 0;  // current location code
    std::u16string m_Name;
    uint32_t m_ClientWords[2] = {};
    int32_t m_Values[2] = {};
    OrvoString m_Texts[3];
    int32_t m_Extra[21] = {};
};

class CAccountChar {
public:
    CAccountChar();

    int32_t GetCharacterNumber() const;
    int32_t GetStarPoints() const;
    void SetStarPoints(int32_t points);
    uint16_t GetEmptyStars() const;
    uint16_t GetStars() const;
    void SetStars(uint16_t stars);
    // Level of attribute 0 to 12; 0 for any other number.
    uint8_t GetAttributeLevel(int attribute) const;
    uint8_t GetMemberFlag() const;
    int32_t GetClubNumber() const;
    // 1 boy, 2 girl.
    uint8_t GetSex() const;
    uint32_t GetExperience() const;
    void SetExperience(uint32_t points);
    // The object worn in an equipment slot and the default outfit's item of a slot, counted
    // from 0; the caller keeps the slot inside the block.
    uint32_t GetEquippedObject(int slot) const;
    void SetEquippedObject(int slot, uint32_t objectId);
    uint32_t GetDefaultItem(int slot) const;

    // Copies a received character block; the member flag is stored as 0 or 1.
    void StoreData(const uint8_t* block);
    void ClearData();

    // Adds a change of star points: a negative sum leaves 0; each full 30000 points turn one
    // empty star into a star while empty stars are left, and with none left the points stay
    // at 30000.
    void AddStarPoints(int32_t change);
    // A confirmed level-up of an attribute 0 to 12: its level rises by one (not past 255) and
    // the cost is taken off the stars, not below 0. False, changing nothing, for another number.
    bool LevelUp(int attribute, int32_t cost);

    uint8_t m_Data[kCharacterDataSize];
    int32_t m_State;
    // What the character screen computes for its display: level icon, emblems of kinds 1 to 3,
    // level frame kind and one value of its own.
    bool m_DisplayFlag;
    int32_t m_Display[6];
    // The manner value the servers last reported for the character.
    int32_t m_Manner = 0;
    CItemObjectMap m_Inventory;
    CBagSlotMap m_BagTabs[kBagTabCount];
    CItemObjectMap m_TabInventories[kBagTabCount];
    CBagSlotMap m_TabSlots[kBagTabCount];
};

class CAccountInfo {
public:
    CAccountInfo();

    // Character number of a slot 0 to 2 (-1 for an empty slot or another number).
    int32_t GetCharacterNumber(int slot) const;
    int32_t GetBalance() const;
    void SetBalance(int32_t balance);
    int8_t GetLastSelectedSlot() const;

    // The selected character record; null when none is selected.
    CAccountChar* GetSelectedChar();
    const CAccountChar* GetSelectedChar() const;
    // The record whose header slot holds that character number; null when none does.
    CAccountChar* FindChar(int32_t number);

    // The account data message. Flag 0 clears the header. Otherwise the header is copied, the
    // last selected slot is taken when none is selected yet, an empty slot's record is cleared
    // and marked empty, and every other record is marked requested. Returns the slots whose
    // character data and item list must be requested, as bits 0 to 2.
    unsigned StoreAccountHeader(const uint8_t* header, uint32_t flag);
    // The character data message: stored in the slot whose header holds its character number
    // and marked received. Returns that slot, or -1 (reported, nothing stored) when the number
    // belongs to no slot of the account.
    int StoreCharacterData(const uint8_t* block);
    // The balance message: each value that is not -1 replaces the balance, the selected
    // character's star points or its stars (low 16 bits).
    void ApplySelfBalance(int32_t balance, int32_t starPoints, int32_t stars);

    uint8_t m_Header[kAccountHeaderSize];
    COwnPlayerInfo m_OwnPlayer;
    int32_t m_SelectedChar;  // slot 0 to 2 of the character in play, -1 when none
    CAccountChar m_Chars[kAccountCharCount];
};
