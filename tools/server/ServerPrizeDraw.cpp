// The prize draw: a purchase from shop 4 names no item; the player pays the draw's price (the
// first price of the first item from 60010 upward, in steps of 10, that has one) and gets the
// next of the shop's goods in turn, with the goods' first and second values as its bonus ids
// (0 for none). A draw for a count of 0, from a shop without goods or without the money is
// refused with the game's codes and changes nothing.

#include <algorithm>

#include "server/GameServerState.h"

namespace orvoserver {

namespace {

constexpr int16_t kBuyingTypeError = 0;
constexpr int16_t kNoFunds = 1;
constexpr int16_t kNoShop = 3;
constexpr uint32_t kFirstDrawItem = 60010, kDrawItemStep = 10, kLastItem = 100000;

}  // namespace

const ItemPrice* ServerItems::DrawPrice() const {
    for (uint32_t id = kFirstDrawItem; id < kLastItem; id += kDrawItemStep) {
        const auto info = m_server.m_data.items.find(id);
        if (info != m_server.m_data.items.end() && !info->second.prices.empty())
            return &info->second.prices.front();
    }
    return nullptr;
}

void ServerItems::OnPrizeDraw(Client& client, const Request& request) {
    Session& session = *client.session;
    CharacterState* c = session.character;
    const uint32_t characterId = c ? c->info.id : 0;
    auto refuse = [&](int16_t code, const char* why) {
        m_server.m_log.Line("user %u: prize draw refused: %s", session.userId, why);
        m_server.Send(client, 0x8006, {I(characterId), I(0), I(code)});
    };
    if (!c) return refuse(kBuyingTypeError, "no character in play");
    if (request.Int(4) == 0) return refuse(kBuyingTypeError, "a draw for nothing");
    const ShopInfo* shop = nullptr;
    for (const ShopInfo& s : m_server.m_data.shops)
        if (s.id == kPrizeDrawShop) shop = &s;
    const ItemPrice* price = DrawPrice();
    if (!shop || shop->goods.empty() || !price) return refuse(kNoShop, "no prizes or no price");
    int32_t& funds = price->kind == kPriceCoins ? session.account->balance : c->starPoints;
    const int64_t stars = c->stars;
    if ((price->kind == kPriceStars ? stars : funds) < price->amount)
        return refuse(kNoFunds, "not enough money");
    if (price->kind == kPriceStars)
        c->stars = uint16_t(c->stars - price->amount);
    else
        funds -= price->amount;
    const int64_t balance = price->kind == kPriceStars ? int64_t(c->stars) : funds;

    const ShopGoods& won = shop->goods[m_drawCount++ % shop->goods.size()];
    const auto info = m_server.m_data.items.find(won.item);
    ItemObject object;
    object.objectId = m_server.m_nextObjectId++;
    object.item = won.item;
    object.tab = info != m_server.m_data.items.end() ? info->second.tab : 0;
    object.kind = info != m_server.m_data.items.end() ? info->second.kind : 'a';
    int position = 100;
    while (std::any_of(c->items.begin(), c->items.end(),
                       [&](const ItemObject& o) { return o.tab == object.tab && o.position == position; }))
        ++position;
    object.position = int16_t(position);
    // The prize keeps its bonuses: they come with it again at every log-on.
    for (uint8_t bonus : {won.first, won.second})
        if (bonus != 0) object.bonuses.push_back(bonus);
    c->items.push_back(object);
    m_server.Keep(*session.account);
    m_server.Keep(*c);
    const std::vector<uint8_t> record = ItemObjectRecord(object), values = ItemValues(object);
    m_server.m_log.Line("user %u: character %u drew item %u (object %u) with %zu bonuses for %d %s",
                        session.userId, characterId, won.item, object.objectId, object.bonuses.size(),
                        price->amount, PriceKindName(price->kind));
    m_server.Send(client, 0x8003,
                  {I(characterId), I(int8_t(price->kind)), I(0), I(0), I(balance), P(record.data()),
                   P(values.data(), int64_t(object.bonuses.size()))});
    SendBalance(session);
}

}  // namespace orvoserver
