// The account and its characters, the shops and their prices, item lists and purchases.

#include <algorithm>

#include "net/KOGListLayouts.h"
#include "server/GameServerState.h"

namespace orvoserver {

namespace {

// Error codes of the game: a purchase's by the table the shops show (0 buying type error, 1
// not enough money, 2 no such item), and a missing object.
constexpr int16_t kBuyingTypeError = 0;
constexpr int16_t kNoFunds = 1;
constexpr int16_t kNoSuchItem = 2;
constexpr int16_t kObjectMissing = 6;
// OnSelectCharacter sends this code both for an id nobody has and for a character of another
// account, so the answer does not tell the two apart.
constexpr int8_t kCharacterRefused = 1;

// The handlers here pair this with FindCharacter, which is asked by id alone and so does not tie
// its result to the asking account. Without this check a client could read or play a character by
// naming its id.
bool Owns(const GameServer::AccountState& account, uint32_t characterId) {
    for (const auto* c : account.characters)
        if (c->info.id == characterId) return true;
    return false;
}

}  // namespace

// Needs a session that already has an account, because the pointer is followed without a test.
void GameServer::OnAccountData(Client& client, const Request&) {
    AccountState& account = *client.session->account;
    const std::vector<uint8_t> block = AccountBlock(*account.info, account.balance);
    Send(client, 0x3021, {P(block.data()), I(1)});
}

// Gathers the progress a player sees of a character and packs it with the character's info.
// Attributes and bonus levels are passed as pointers into the character, so it must stay unchanged
// until CharacterBlock has returned.
std::vector<uint8_t> GameServer::CharacterRecord(CharacterState& c) {
    CharacterProgress progress;
    progress.starPoints = c.starPoints;
    progress.stars = c.stars;
    progress.attributes = c.attributes.data();
    progress.training = c.training;
    for (const ItemObject& object : c.items) {
        // Worn places hold object ids here, while AvatarRecord below stores item ids for its look.
        // The position becomes an index, so IsWornSlot has to be asked first.
        if (IsWornSlot(object.tab, object.position)) progress.worn[size_t(object.position)] = object.objectId;
        // A zero in activeCards marks a free place. The count makes sure one is left before find's
        // result is written through; once the places are full, further active tickets are passed
        // over.
        if (IsActiveTicket(object) &&
            std::count(progress.activeCards.begin(), progress.activeCards.end(), 0) > 0)
            *std::find(progress.activeCards.begin(), progress.activeCards.end(), 0) = uint16_t(object.item);
    }
    progress.freeQuests = c.freeQuests;
    progress.doubleRewards = c.doubleRewards;
    progress.clubValue = c.clubValue;
    progress.bonusExpiry = c.bonusExpiry;
    progress.clubClass = uint8_t(m_clubPart->ClubClassOf(c));
    progress.showUniform = c.showUniform;
    progress.bonusLevels = c.bonusLevels.data();
    return CharacterBlock(c.info, progress);
}

// Builds the look in layers: the outfit from the character's info comes first, then the objects in
// worn slots replace the entries at their positions. A position with nothing worn keeps its outfit
// item.
std::vector<uint8_t> GameServer::AvatarRecord(CharacterState& c) {
    AvatarLook look;
    look.items = c.info.outfit;
    for (const ItemObject& object : c.items) {
        if (IsUltimateSlot(object.tab, object.position)) look.ultimate = object.item;
        // Carried positions do not start at zero, so the first carried slot is taken off to get
        // the index: the object in that very slot lands in carried[0].
        if (IsCarriedSlot(object.tab, object.position))
            look.carried[size_t(object.position - kFirstCarriedSlot)] = object.item;
        // Ultimate and carried objects are handled before this test because it skips whatever is
        // not in a worn slot.
        if (!IsWornSlot(object.tab, object.position)) continue;
        if (object.tab == kEmblemTab)
            look.emblem = object.item;
        else
            look.items[size_t(object.position)] = object.item;
    }
    PlayAttributes(c.attributes, m_data.attributes, look);
    look.clubClass = m_clubPart->ClubClassOf(c);
    return AvatarBlock(c.info, look);
}

void GameServer::OnCharacterData(Client& client, const Request& request) {
    const uint32_t id = request.U32(0);
    CharacterState* c = FindCharacter(id);
    // The null test comes first, and both failures get the ordinary 0x3022 answer with a null
    // block and a closing 0, where success closes with 1.
    if (!c || !Owns(*client.session->account, id)) {
        Send(client, 0x3022, {I(id), I(0), P(nullptr), I(0)});
        return;
    }
    SendCharacterData(client, *c);
}

void GameServer::SendCharacterData(Client& client, CharacterState& c) {
    const std::vector<uint8_t> block = CharacterRecord(c);
    Send(client, 0x3022, {I(c.info.id), I(0), P(block.data()), I(1)});
    // The manner the screens show travels in a message of its own.
    Send(client, 0x8026, {I(c.info.id), I(c.info.manner)});
}

void GameServer::SendItemList(Client& client, const CharacterState& c) {
    std::vector<uint8_t> records;
    for (const ItemObject& object : c.items) {
        // Each object's values follow its record directly, so the client reads them in pairs;
        // changing the order or leaving one out shifts all that comes after.
        const std::vector<uint8_t> r = ItemObjectRecord(object), values = ItemValues(object);
        records.insert(records.end(), r.begin(), r.end());
        records.insert(records.end(), values.begin(), values.end());
    }
    // The first number counts objects, while the size given with the pointer counts bytes.
    Send(client, 0x3023,
         {I(c.info.id), I(int64_t(c.items.size())), P(records.data(), int64_t(records.size())), I(1)});
}

void GameServer::OnCharacterItems(Client& client, const Request& request) {
    const uint32_t id = request.U32(0);
    CharacterState* c = FindCharacter(id);
    if (!c || !Owns(*client.session->account, id)) {
        Send(client, 0x3023, {I(id), I(0), P(nullptr, 0), I(0)});
        return;
    }
    SendItemList(client, *c);
}

void ServerItems::OnShopInfo(Client& client, const Request& request) {
    const uint16_t id = uint16_t(request.Int(0));
    const ShopInfo* shop = nullptr;
    // The search runs to the end, so if two shops share a number the last one is shown.
    for (const ShopInfo& s : m_server.m_data.shops)
        if (s.id == id) shop = &s;
    if (!shop) {
        m_server.Send(client, 0x3025, {I(id), P(nullptr, 0), I(0)});
        return;
    }
    // The shop's texts travel as UTF-16 bytes, each at most 64 of them.
    std::u16string texts[3] = {Wide(shop->name), Wide(shop->second), Wide(shop->third)};
    int64_t lengths[3];
    for (int k = 0; k < 3; ++k) {
        // The cut is made in 16-bit units and the length given in bytes: a name of 40 units
        // becomes 32 and is announced as 64. It must come before the length is taken, or the head
        // would promise more text than follows.
        if (texts[k].size() > 32) texts[k].resize(32);
        lengths[k] = int64_t(2 * texts[k].size());
    }
    std::vector<uint8_t> block;
    AppendFields(block, KOGLists::kShopBlockHead,
                 {I(lengths[0]), I(lengths[1]), I(lengths[2]), I(int64_t(shop->goods.size()))});
    // Fills the gap after the head with zeros so that the texts begin at their fixed offset.
    block.resize(KOGLists::kShopTextsAt, 0);
    // Texts are written low byte first and without terminators, so only the three lengths in the
    // head tell where one ends and the next begins.
    for (const std::u16string& t : texts)
        for (char16_t u : t) {
            block.push_back(uint8_t(u));
            block.push_back(uint8_t(u >> 8));
        }
    // The entries start right after the last text, at an offset that varies with the text lengths.
    for (const ShopGoods& g : shop->goods)
        AppendFields(block, KOGLists::kShopEntry, {I(g.item), I(g.first), I(g.second), I(0)});
    m_server.Send(client, 0x3025, {I(id), P(block.data(), int64_t(block.size())), I(1)});
}

void GameServer::OnSelectCharacter(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t id = request.U32(1);
    CharacterState* c = FindCharacter(id);
    if (!c || !Owns(*session.account, id)) {
        Send(client, 0x302B, {I(id), I(kCharacterRefused)});
        return;
    }
    // Choosing the character already in play is only confirmed; friends are not told again that
    // the player left and came back.
    if (session.character == c) {
        Send(client, 0x3028, {I(id)});
        return;
    }
    // AnnouncePresence is given the session alone, so the old character has to be taken out before
    // session.character is replaced, and the new one announced only afterwards.
    if (session.character) m_socialPart->AnnouncePresence(session, false);
    session.character = c;
    m_log.Line("user %u: plays character %u '%s'", session.userId, id, c->info.name.c_str());
    Send(client, 0x3028, {I(id)});
    m_socialPart->SendRelationList(session);
    m_socialPart->AnnouncePresence(session, true);
}

void GameServer::OnLevels(Client& client, const Request&) {
    std::vector<uint8_t> thresholds;
    // Four bytes for each threshold, lowest first: 1000 goes out as E8 03 00 00. The count sent
    // below is of thresholds, not bytes.
    for (uint32_t points : m_data.levels)
        for (int b = 0; b < 4; ++b) thresholds.push_back(uint8_t(points >> (8 * b)));
    Send(client, 0x8091, {I(int64_t(m_data.levels.size())), P(thresholds.data())});
}

// Works without a character in play: the account's balance still goes out, and -1 fills the places
// of stars and star points. The session must have a client, since the answer goes through
// session.client.
void ServerItems::SendBalance(Session& session) {
    CharacterState* c = session.character;
    m_server.Send(
        *session.client, 0x80E2,
        {I(session.account->balance), I(c ? c->starPoints : -1), I(c ? int64_t(c->stars) : int64_t(-1))});
}

void ServerItems::OnSelfBalance(Client& client, const Request&) {
    SendBalance(*client.session);
}

// A purchase names a shop and its item (the screens: shop, item, bag position, payment kind,
// days) or, from older callers, an item and the index of its price entry. A first value that
// is a shop selling the second is the first form; item ids never are shop numbers.
const ItemPrice* ServerItems::FindPurchase(uint32_t first, uint32_t second, uint8_t kind, uint32_t& item,
                                           uint32_t& entry) const {
    // With shop 3 selling item 500, the values 3 and 500 match here and the price is looked up by
    // kind. If the shop does not sell the second value, the search goes on and may end in the
    // older form below.
    for (const ShopInfo& shop : m_server.m_data.shops) {
        if (shop.id != first) continue;
        const bool sells = std::any_of(shop.goods.begin(), shop.goods.end(),
                                       [&](const ShopGoods& g) { return g.item == second; });
        const auto info = m_server.m_data.items.find(second);
        if (!sells || info == m_server.m_data.items.end()) continue;
        item = second;
        // The caller's entry is itself the loop counter, so on a match it is left at the index
        // that OnBuyItem reports back.
        for (entry = 0; entry < info->second.prices.size(); ++entry)
            if (info->second.prices[entry].kind == kind) return &info->second.prices[entry];
        // Once shop and item match, a missing price kind ends the search; the values are not tried
        // again as item and index.
        return nullptr;
    }
    item = first;
    entry = second;
    const auto info = m_server.m_data.items.find(item);
    // The older form names no shop, so it is enough that one of them sells the item. An item that
    // has prices but stands in no shop is not for sale.
    bool sold = false;
    for (const ShopInfo& shop : m_server.m_data.shops)
        for (const ShopGoods& g : shop.goods) sold = sold || g.item == item;
    // The index comes from the client and is checked against the price list before use. The kind
    // is not compared here; OnBuyItem does that.
    if (info == m_server.m_data.items.end() || !sold || entry >= info->second.prices.size()) return nullptr;
    return &info->second.prices[entry];
}

// Every refusal comes before the first change, so a refused purchase leaves money and items as
// they were. After that the order is pay, place the object, keep the changes, answer.
void ServerItems::OnBuyItem(Client& client, const Request& request) {
    // Prize draws share this request and are told apart by the shop number, before any of the
    // purchase checks below.
    if (request.U32(1) == kPrizeDrawShop) return OnPrizeDraw(client, request);
    Session& session = *client.session;
    const int slot = int(request.Int(3));
    const uint8_t kind = uint8_t(request.Int(5));
    CharacterState* c = session.character;
    const uint32_t characterId = c ? c->info.id : 0;
    // Starts as the raw value so that a refusal before FindPurchase has something to name. The
    // lambda holds it by reference, so later refusals name the item FindPurchase settled on.
    uint32_t item = request.U32(1), entry = 0;
    auto refuse = [&](int16_t code, const char* why) {
        m_server.m_log.Line("user %u: purchase of item %u refused: %s", session.userId, item, why);
        m_server.Send(client, 0x8006, {I(characterId), I(item), I(code)});
    };
    if (!c) return refuse(kBuyingTypeError, "no character in play");
    const ItemPrice* found = FindPurchase(request.U32(1), request.U32(2), kind, item, entry);
    if (!found) return refuse(kNoSuchItem, "no shop sells it at such a price");
    const ItemPrice price = *found;
    // The lookup cannot fail here, because FindPurchase returns a price only for an item it found
    // in this table.
    const ItemInfo& info = m_server.m_data.items.at(item);
    // Matters for the older form, where the client picked the entry by index; in the shop form the
    // entry was chosen by this same kind.
    if (price.kind != kind) return refuse(kBuyingTypeError, "price kind differs from the price entry's");
    // A move is learnt once: a second one would be paid for nothing.
    if (IsMoveTab(info.tab) &&
        std::any_of(c->items.begin(), c->items.end(), [&](const ItemObject& o) { return o.item == item; }))
        return refuse(kBuyingTypeError, "the move is learnt already");
    int64_t funds = price.kind == kPriceCoins   ? session.account->balance
                    : price.kind == kPriceStars ? c->stars
                                                : c->starPoints;
    // Having exactly the price is enough: 500 coins buy an item for 500 and leave 0. Passing this
    // test also keeps the subtractions below from going under zero.
    if (funds < price.amount) return refuse(kNoFunds, "not enough money");
    switch (price.kind) {
        case kPriceCoins:
            session.account->balance -= price.amount;
            break;
        case kPriceStars:
            c->stars = uint16_t(c->stars - price.amount);
            break;
        default:
            c->starPoints -= price.amount;
            break;
    }
    // Read again after paying, since funds still holds the amount from before.
    const int64_t balance = price.kind == kPriceCoins   ? session.account->balance
                            : price.kind == kPriceStars ? c->stars
                                                        : c->starPoints;
    ItemObject object;
    object.objectId = m_server.m_nextObjectId++;
    object.item = item;
    object.tab = info.tab;
    object.kind = info.kind;
    object.days = info.days;
    // The wanted backpack position when it is free, else the first free one from 100.
    auto taken = [&](int position) {
        // Positions are counted per tab, so an object at the same position in another tab does not
        // block this one.
        return std::any_of(c->items.begin(), c->items.end(), [&](const ItemObject& o) {
            return o.tab == object.tab && o.position == position;
        });
    };
    // The limit keeps the wanted value within int16_t, the type it is stored in. If 105 is wanted
    // but taken, the search starts over at 100 rather than at 106; with 100 and 101 taken the
    // object lands at 102.
    int position = slot >= 100 && slot < 32767 && !taken(slot) ? slot : 100;
    while (taken(position)) ++position;
    object.position = int16_t(position);
    c->items.push_back(object);
    // Coins are the account's; stars and star points the character's own row.
    if (price.kind == kPriceCoins)
        m_server.Keep(*session.account);
    else
        m_server.Keep(*c, kKeptRow);
    // The item list is kept apart from the row, so this is needed whichever money was paid.
    m_server.Keep(*c, kKeptItems);
    const std::vector<uint8_t> record = ItemObjectRecord(object);
    m_server.m_log.Line("user %u: character %u bought item %u (object %u) for %d %s", session.userId,
                        characterId, item, object.objectId, price.amount, PriceKindName(price.kind));
    if (IsMoveTab(object.tab))
        m_server.m_log.Line("user %u: character %u learnt move %u", session.userId, characterId, item);
    // The third value is the new amount of the money paid with.
    m_server.Send(
        client, 0x8003,
        {I(characterId), I(int8_t(kind)), I(0), I(entry), I(balance), P(record.data()), P(nullptr, 0)});
    SendBalance(session);
}

void ServerItems::OnDropItem(Client& client, const Request& request) {
    Session& session = *client.session;
    const uint32_t objectId = request.U32(1);
    CharacterState* c = session.character;
    const uint32_t characterId = c ? c->info.id : 0;
    // Without a character the iterator is only a placeholder. The test below asks for the
    // character first, so it is never compared.
    auto it = c ? std::find_if(c->items.begin(), c->items.end(),
                               [&](const ItemObject& o) { return o.objectId == objectId; })
                : std::vector<ItemObject>::iterator();
    if (!c || it == c->items.end()) {
        m_server.Send(client, 0x8008, {I(characterId), I(objectId), I(kObjectMissing)});
        return;
    }
    c->items.erase(it);
    m_server.Keep(*c, kKeptItems);
    m_server.Send(client, 0x8005, {I(characterId), I(objectId)});
}

}  // namespace orvoserver
