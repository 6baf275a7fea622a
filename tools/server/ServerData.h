#pragma once

// The server's data folder: what the game's servers would keep in their databases, as a few
// small XML files that a person can read and edit.
//
//   accounts.xml   <accounts><account name="..." password="pbkdf2-sha256$..." value="1"
//                  balance="500" lastSlot="0" [banned="1"]><character id="5001" name="..."
//                  sex="1" birthday="2001-04-01" starPoints="0" stars="3" emptyStars="2"
//                  experience="0" member="0"><item id="10000" [count="1"] [tab="0"]
//                  [position="100"]/>...</character>... (at most 3)</account>...</accounts>
//                  (positions below 100 are worn slots, and 17 to 19 of tab 15 quick slots)
//   items.xml      <items><item id="10000" name="..." kind="a" [tab="0"] [days="30"]><price
//                  kind="2" amount="40"/>...</item>...</items>  (price kinds: 0 star points, 1
//                  stars, 2 coins; the n-th price is price entry n; days: a ticket's duration)
//   shops.xml      <shops><shop id="1" name="..." [second="..."] [third="..."]><goods item="10000"
//                  [first="1"] [second="0"]/>...</shop>...</shops>
//   channels.xml   <channels><channel name="..."><lobby id="1" name="..." limit="200"
//                  text="1"/>...</channel>...</channels>
//   server.xml     (optional) <server clientVersion="9950" mailLimit="50"><level points="100"/>...
//                  <notice text="..."/>...</server>
//
// Files are read with libxml2 without network access, entity expansion or document type
// declarations (a file that has one is refused). Every number is checked against its range;
// passwords must be in their hashed form (PasswordHash.h): a password in clear is refused.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvoserver {

enum PriceKind : uint8_t { kPriceStarPoints = 0, kPriceStars = 1, kPriceCoins = 2 };

struct ItemPrice {
    uint8_t kind = kPriceCoins;
    int32_t amount = 0;
};

struct ItemInfo {
    uint32_t id = 0;
    std::string name;
    char kind = 'a';
    uint8_t tab = 0;
    uint16_t days = 0;  // the duration of a time-limited item (a ticket); 0 for none
    std::vector<ItemPrice> prices;
};

struct ShopGoods {
    uint32_t item = 0;
    uint8_t first = 0;
    uint8_t second = 0;
};

struct ShopInfo {
    uint16_t id = 0;
    std::string name, second, third;
    std::vector<ShopGoods> goods;
};

struct LobbyInfo {
    uint16_t id = 0;
    std::string name;
    uint16_t limit = 200;
    uint32_t text = 0;
};

struct ChannelInfo {
    std::string name;
    std::vector<LobbyInfo> lobbies;
};

inline constexpr uint8_t kItemsOwnTab = 0xFF;

struct OwnedItem {
    uint32_t item = 0;
    uint16_t count = 1;
    uint8_t tab = kItemsOwnTab;  // unset: the tab of the item
    int16_t position = -1;       // -1: the first free backpack position; below 100 a worn or quick slot
};

struct CharacterInfo {
    uint32_t id = 0;
    std::string name;
    uint8_t sex = 1;
    std::string birthday;
    int32_t starPoints = 0;
    uint16_t stars = 0;
    uint16_t emptyStars = 0;
    uint32_t experience = 0;
    uint8_t member = 0;
    int32_t club = -1;  // the club number, -1 for none
    std::vector<OwnedItem> items;
};

struct AccountInfo {
    std::string name;
    std::string passwordHash;
    uint32_t value = 0;
    int32_t balance = 0;
    int8_t lastSlot = 0;
    bool banned = false;
    std::vector<CharacterInfo> characters;  // at most three
};

struct ServerData {
    std::vector<AccountInfo> accounts;
    std::map<uint32_t, ItemInfo> items;
    std::vector<ShopInfo> shops;
    std::vector<ChannelInfo> channels;
    std::vector<uint32_t> levels;  // experience thresholds of the levels
    std::vector<std::string> notices;
    uint16_t clientVersion = 9950;
    uint16_t mailLimit = 50;
};

// Reads the data folder. False, with the file, line and reason in `error`, when a file is
// missing (accounts.xml and channels.xml must exist), unreadable, malformed, or holds a value out
// of range, a duplicate name or id, a fourth character or a password that is not hashed.
bool LoadServerData(const std::string& folder, ServerData& data, std::string* error);

// The same for one file's text (for tests and fuzzing): `file` is the name that says what the
// text holds ("accounts.xml" ...); the result is merged into `data`.
bool ReadServerDataFile(const std::string& file, const std::string& text, ServerData& data,
                        std::string* error);

}  // namespace orvoserver
