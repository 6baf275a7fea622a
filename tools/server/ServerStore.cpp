// The server's world as rows of its database and back. Each kind of row is described once, by a
// function over a codec: RowOut reads the state into a row, RowIn writes a row back into the
// state (checking each value against its field's range), so the two directions cannot differ.

#include "server/ServerStore.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <type_traits>

#include "platform/TextCodec.h"
#include "server/GameServerState.h"

namespace orvoserver {

namespace {

constexpr size_t kMaxListNumbers = 255;  // the longest list a row holds (an object's bonus ids)
constexpr size_t kMaxCharactersOfAccount = 3;

// The state's values into a row, in column order.
class RowOut {
public:
    template <class T>
    RowOut& Int(const T& v) {
        static_assert(std::is_integral_v<T>);
        row.push_back(DbValue::Of(int64_t(v)));
        return *this;
    }
    RowOut& Real(const double& v) {
        row.push_back(DbValue::Of(v));
        return *this;
    }
    RowOut& Text(const std::string& v) {
        row.push_back(DbValue::Of(v));
        return *this;
    }
    RowOut& Text(const std::u16string& v) { return Text(Narrow(v)); }
    RowOut& Kind(const char& v) { return Text(std::string(1, v)); }
    template <class List>
    RowOut& Numbers(const List& values) {
        std::string text;
        for (const auto& v : values) text += (text.empty() ? "" : " ") + std::to_string(int64_t(v));
        return Text(text);
    }
    DbRow row;
};

// A row's values into the state, in column order; the first value out of its field's range
// (or of the wrong kind) stops the row with a fault.
class RowIn {
public:
    explicit RowIn(const DbRow& row) : m_row(row) {}
    template <class T>
    RowIn& Int(T& v) {
        static_assert(std::is_integral_v<T>);
        const DbValue* value = Next(DbValue::Integer);
        if (value &&
            (value->integer < int64_t(std::numeric_limits<T>::min()) ||
             (value->integer > 0 && uint64_t(value->integer) > uint64_t(std::numeric_limits<T>::max()))))
            Fail("a number out of its range");
        else if (value)
            v = T(value->integer);
        return *this;
    }
    RowIn& Real(double& v) {
        if (const DbValue* value = Next(DbValue::Real)) v = value->real;
        return *this;
    }
    RowIn& Text(std::string& v) {
        const DbValue* value = Next(DbValue::Text);
        if (value && !platform::IsValidUtf8(value->text))
            Fail("a text that is not UTF-8");
        else if (value)
            v = value->text;
        return *this;
    }
    RowIn& Text(std::u16string& v) {
        std::string text;
        Text(text);
        v = Wide(text);
        return *this;
    }
    RowIn& Kind(char& v) {
        std::string text;
        Text(text);
        if (m_fault.empty() && text.size() != 1) Fail("an item kind that is not one letter");
        if (m_fault.empty()) v = text[0];
        return *this;
    }
    template <class T, size_t N>
    RowIn& Numbers(std::array<T, N>& values) {
        std::vector<T> read;
        if (ReadNumbers(read) && read.size() != N) Fail("a list of the wrong length");
        if (m_fault.empty()) std::copy(read.begin(), read.end(), values.begin());
        return *this;
    }
    template <class T>
    RowIn& Numbers(std::vector<T>& values) {
        ReadNumbers(values);
        return *this;
    }
    // All columns read and none faulty; else the fault.
    bool Done(std::string& fault) {
        if (m_fault.empty() && m_next != m_row.size()) Fail("more columns than its table has");
        fault = m_fault;
        return m_fault.empty();
    }

private:
    const DbValue* Next(DbValue::Kind kind) {
        if (!m_fault.empty()) return nullptr;
        if (m_next >= m_row.size()) return Fail("fewer columns than its table has"), nullptr;
        const DbValue& value = m_row[m_next++];
        if (value.kind != kind) return Fail("a value of the wrong kind"), nullptr;
        return &value;
    }
    template <class T>
    bool ReadNumbers(std::vector<T>& values) {
        std::string text;
        Text(text);
        std::istringstream words(text);
        long long n = 0;
        values.clear();
        while (m_fault.empty() && words >> n) {
            if (n < int64_t(std::numeric_limits<T>::min()) || n > int64_t(std::numeric_limits<T>::max()) ||
                values.size() >= kMaxListNumbers)
                Fail("a list of numbers out of range");
            else
                values.push_back(T(n));
        }
        if (m_fault.empty() && !words.eof()) Fail("a list that is not of numbers");
        return m_fault.empty();
    }
    void Fail(const char* why) {
        if (m_fault.empty()) m_fault = std::string(why) + " in column " + std::to_string(m_next);
    }
    const DbRow& m_row;
    size_t m_next = 0;
    std::string m_fault;
};

// ---- The rows, one function a kind: the columns in the order of the table ----

template <class Codec, class Info, class Balance>
void AccountColumns(Codec& c, Info& info, Balance& balance) {
    c.Text(info.name)
        .Text(info.passwordHash)
        .Int(info.value)
        .Int(balance)
        .Int(info.lastSlot)
        .Int(info.banned);
}

template <class Codec, class State, class Name, class Slot>
void CharacterColumns(Codec& c, State& s, Name& account, Slot& slot) {
    auto& i = s.info;
    c.Int(i.id)
        .Text(account)
        .Int(slot)
        .Text(i.name)
        .Int(i.sex)
        .Text(i.birthday)
        .Int(s.starPoints)
        .Int(s.stars);
    c.Int(i.emptyStars)
        .Int(i.experience)
        .Int(i.member)
        .Text(i.comment)
        .Int(i.games)
        .Int(i.wins)
        .Int(i.losses);
    c.Int(i.draws).Int(i.goals).Int(i.assists).Int(i.disconnects).Numbers(i.grades).Int(i.manner).Int(i.role);
    c.Int(i.privilege).Numbers(i.outfit).Int(i.friendMode).Int(s.freeQuests).Int(s.doubleRewards).Int(i.club);
    c.Numbers(s.attributes).Numbers(s.training).Numbers(s.bonusLevels).Real(s.bonusExpiry).Int(s.clubValue);
    c.Int(s.showUniform);
}

template <class Codec, class Object>
void ObjectColumns(Codec& c, Object& o) {
    c.Int(o.objectId).Int(o.item).Int(o.count).Int(o.tab).Kind(o.kind).Int(o.position).Int(o.days);
    c.Real(o.startDate).Int(o.expired).Int(o.inUse).Int(o.started).Numbers(o.bonuses);
}

template <class Codec, class Owner, class Seq, class Mail>
void MailColumns(Codec& c, Owner& owner, Seq& seq, Mail& m) {
    c.Int(owner).Int(seq).Int(m.id).Int(m.sender).Text(m.senderName).Text(m.title).Text(m.text).Text(m.date);
    c.Int(m.flag);
    ObjectColumns(c, m.item);
}

template <class Codec, class Club>
void ClubColumns(Codec& c, Club& k) {
    c.Int(k.id).Text(k.name).Text(k.explanation).Int(k.founder).Int(k.emblem).Int(k.points).Int(k.funds);
    c.Int(k.level).Int(k.limit).Numbers(k.uniforms).Numbers(k.attributes).Int(k.disbanding);
}

template <class Codec, class Owner, class Seq, class Kind, class Request>
void RequestColumns(Codec& c, Owner& club, Seq& seq, Kind& kind, Request& r) {
    c.Int(club).Int(seq).Int(kind).Int(r.id).Int(r.character).Int(r.inviter).Text(r.text).Real(r.date);
}

template <class Codec, class Owner, class Seq, class Message>
void BoardColumns(Codec& c, Owner& club, Seq& seq, Message& m) {
    c.Int(club).Int(seq).Int(m.id).Int(m.kind).Real(m.date).Text(m.author).Text(m.text);
}

template <class Codec, class Seq, class Mail>
void GameMasterColumns(Codec& c, Seq& seq, Mail& m) {
    int64_t owner = 0;
    c.Int(owner).Int(seq).Int(m.sender).Text(m.subject).Text(m.text);
}

// The counters that are no one's rows: the next ids to give and the prize draw's turn.
constexpr const char* kNextObject = "next object";
constexpr const char* kNextMail = "next mail";
constexpr const char* kNextClub = "next club";
constexpr const char* kPrizeDraws = "prize draws";

void Add(DbTable& table, DbRow row) {
    const DbValue owner = row.front();
    table[owner].push_back(std::move(row));
}

template <class F>
void AddRow(DbTable& table, F&& columns) {
    RowOut out;
    columns(out);
    Add(table, std::move(out.row));
}

DbTable& Of(std::array<DbTable, kDbTables>& tables, DbTableId id) {
    return tables[size_t(id)];
}

// Reads each row of a table with `read`; false with the table, the owner and the fault.
template <class F>
bool EachRow(const DbTable& table, DbTableId id, std::string* error, F&& read) {
    for (const auto& [owner, rows] : table)
        for (const DbRow& row : rows) {
            RowIn in(row);
            std::string fault;
            read(in, fault);
            if (fault.empty() && !in.Done(fault)) fault = fault.empty() ? "a faulty row" : fault;
            if (!fault.empty()) {
                if (error)
                    *error = std::string("a row of table ") + DbTableName(id) + " (owner " +
                             (owner.kind == DbValue::Text ? owner.text : std::to_string(owner.integer)) +
                             ") is damaged: " + fault;
                return false;
            }
        }
    return true;
}

}  // namespace

bool ServerStore::Attach(std::unique_ptr<ServerDatabase> database, std::string* error) {
    if (!m_server.m_sessions.empty()) {
        if (error) *error = "a database is attached before any log-on";
        return false;
    }
    Tables tables;
    if (database->IsNew()) {
        m_database = std::move(database);
        m_written = Tables{};
        m_server.m_log.Line("database %s: new; written with the data folder's world",
                            m_database->Path().c_str());
        Write();
        if (m_failing && error) *error = "the database " + m_database->Path() + " could not be written";
        return !m_failing;
    }
    for (size_t t = 0; t < kDbTables; ++t)
        if (!database->Read(DbTableId(t), tables[t], error)) return false;
    if (!Load(tables, error)) {
        if (error) *error = "the database " + database->Path() + " is not read: " + *error;
        return false;
    }
    m_database = std::move(database);
    m_written = std::move(tables);
    m_server.m_log.Line("database %s: %zu accounts, %zu characters read", m_database->Path().c_str(),
                        m_server.m_accounts.size(), m_server.m_characters.size());
    return true;
}

void ServerStore::Write() {
    if (!m_database) return;
    Tables now;
    Image(now);
    std::vector<ServerDatabase::Change> changes;
    for (size_t t = 0; t < kDbTables; ++t) {
        const DbTable &before = m_written[t], &after = now[t];
        for (const auto& [owner, rows] : after) {
            const auto was = before.find(owner);
            if (was == before.end() || was->second != rows) changes.push_back({DbTableId(t), owner, &rows});
        }
        for (const auto& [owner, rows] : before)
            if (!after.count(owner)) changes.push_back({DbTableId(t), owner, nullptr});
    }
    if (changes.empty()) return;
    std::string error;
    if (!m_database->Apply(changes, &error)) {
        if (!m_failing)
            m_server.m_log.Line("%s; the change stays in memory and is written again", error.c_str());
        m_failing = true;
        return;
    }
    if (m_failing) m_server.m_log.Line("database %s: written again", m_database->Path().c_str());
    m_failing = false;
    m_written = std::move(now);
}

void ServerStore::Image(Tables& tables) const {
    // Entries rather than structured bindings: the rows' writers are lambdas, which may not
    // capture a binding in C++17.
    for (const auto& entry : m_server.m_accounts) {
        const auto& name = entry.first;
        const auto& account = entry.second;
        AddRow(Of(tables, DbTableId::Accounts),
               [&](RowOut& c) { AccountColumns(c, *account->info, account->balance); });
        for (size_t slot = 0; slot < account->characters.size(); ++slot) {
            const GameServer::CharacterState& s = *account->characters[slot];
            const int64_t id = s.info.id;
            AddRow(Of(tables, DbTableId::Characters), [&](RowOut& c) { CharacterColumns(c, s, name, slot); });
            for (size_t seq = 0; seq < s.items.size(); ++seq)
                AddRow(Of(tables, DbTableId::Items), [&](RowOut& c) {
                    c.Int(id).Int(seq);
                    ObjectColumns(c, s.items[seq]);
                });
            for (const auto& best : s.missionBest)
                AddRow(Of(tables, DbTableId::Missions),
                       [&](RowOut& c) { c.Int(id).Int(best.first).Int(best.second); });
            for (const auto& quest : s.questWins)
                AddRow(Of(tables, DbTableId::Quests),
                       [&](RowOut& c) { c.Int(id).Int(quest.first).Int(quest.second); });
            for (const auto& relation : s.relations)
                AddRow(Of(tables, DbTableId::Relations), [&](RowOut& c) {
                    c.Int(id).Int(relation.first).Int(relation.second.isFriend).Text(relation.second.comment);
                });
            for (size_t seq = 0; seq < s.mails.size(); ++seq)
                AddRow(Of(tables, DbTableId::Mails),
                       [&](RowOut& c) { MailColumns(c, id, seq, s.mails[seq]); });
        }
    }
    for (const auto& [id, club] : m_server.m_clubPart->m_clubs) {
        const Club& k = *club;
        const int64_t owner = k.id;
        AddRow(Of(tables, DbTableId::Clubs), [&](RowOut& c) { ClubColumns(c, k); });
        for (size_t seq = 0; seq < k.members.size(); ++seq)
            AddRow(Of(tables, DbTableId::ClubMembers), [&](RowOut& c) {
                const ClubMember& m = k.members[seq];
                c.Int(owner).Int(seq).Int(m.character).Int(m.rank).Real(m.joined);
            });
        size_t seq = 0;
        for (int kind = 0; kind < 2; ++kind)
            for (const ClubApplication& r : kind == 0 ? k.applications : k.invitations) {
                AddRow(Of(tables, DbTableId::ClubRequests),
                       [&](RowOut& c) { RequestColumns(c, owner, seq, kind, r); });
                ++seq;
            }
        for (size_t n = 0; n < k.board.size(); ++n)
            AddRow(Of(tables, DbTableId::ClubBoard),
                   [&](RowOut& c) { BoardColumns(c, owner, n, k.board[n]); });
    }
    const auto& mails = m_server.m_gameMasterMail;
    for (size_t seq = 0; seq < mails.size(); ++seq)
        AddRow(Of(tables, DbTableId::GameMasterMail),
               [&](RowOut& c) { GameMasterColumns(c, seq, mails[seq]); });
    const std::pair<const char*, uint32_t> counters[] = {{kNextObject, m_server.m_nextObjectId},
                                                         {kNextMail, m_server.m_nextMailId},
                                                         {kNextClub, m_server.m_clubPart->m_nextClubId},
                                                         {kPrizeDraws, m_server.m_itemPart->m_drawCount}};
    for (const auto& counter : counters)
        AddRow(Of(tables, DbTableId::Counters),
               [&](RowOut& c) { c.Text(std::string(counter.first)).Int(counter.second); });
}

// Builds the whole world from the rows aside, then puts it in place of the server's.
bool ServerStore::Load(const Tables& tables, std::string* error) {
    using Account = GameServer::AccountState;
    using Character = GameServer::CharacterState;
    std::vector<AccountInfo> infos;
    std::vector<int32_t> balances;
    if (!EachRow(tables[size_t(DbTableId::Accounts)], DbTableId::Accounts, error,
                 [&](RowIn& in, std::string& fault) {
                     AccountInfo info;
                     int32_t balance = 0;
                     AccountColumns(in, info, balance);
                     infos.push_back(std::move(info));
                     balances.push_back(balance);
                     (void)fault;
                 }))
        return false;
    std::map<uint32_t, std::unique_ptr<Character>> characters;
    std::map<std::string, std::vector<std::pair<size_t, Character*>>> slots;
    const auto faulty = [](std::string& fault, const char* why) { fault = why; };
    if (!EachRow(tables[size_t(DbTableId::Characters)], DbTableId::Characters, error,
                 [&](RowIn& in, std::string& fault) {
                     auto c = std::make_unique<Character>();
                     std::string account;
                     size_t slot = 0;
                     CharacterColumns(in, *c, account, slot);
                     if (!in.Done(fault)) return;
                     c->info.starPoints = c->starPoints;
                     c->info.stars = c->stars;
                     c->info.freeQuests = c->freeQuests;
                     c->info.doubleRewards = c->doubleRewards;
                     const auto known = std::find_if(infos.begin(), infos.end(),
                                                     [&](const AccountInfo& a) { return a.name == account; });
                     if (known == infos.end()) return faulty(fault, "the character of no account");
                     if (slot >= kMaxCharactersOfAccount) return faulty(fault, "a fourth character");
                     slots[account].push_back({slot, c.get()});
                     characters[c->info.id] = std::move(c);
                 }))
        return false;
    const auto owner = [&](uint32_t id, std::string& fault) -> Character* {
        const auto it = characters.find(id);
        if (it == characters.end()) fault = "a row of no character";
        return it == characters.end() ? nullptr : it->second.get();
    };
    const bool rows = EachRow(tables[size_t(DbTableId::Items)], DbTableId::Items, error,
                              [&](RowIn& in, std::string& fault) {
                                  uint32_t id = 0, seq = 0;
                                  ItemObject o;
                                  in.Int(id).Int(seq);
                                  ObjectColumns(in, o);
                                  if (in.Done(fault) && owner(id, fault))
                                      owner(id, fault)->items.push_back(o);
                              }) &&
                      EachRow(tables[size_t(DbTableId::Missions)], DbTableId::Missions, error,
                              [&](RowIn& in, std::string& fault) {
                                  uint32_t id = 0, mission = 0;
                                  int32_t value = 0;
                                  in.Int(id).Int(mission).Int(value);
                                  if (in.Done(fault) && owner(id, fault))
                                      owner(id, fault)->missionBest[mission] = value;
                              }) &&
                      EachRow(tables[size_t(DbTableId::Quests)], DbTableId::Quests, error,
                              [&](RowIn& in, std::string& fault) {
                                  uint32_t id = 0, quest = 0, wins = 0;
                                  in.Int(id).Int(quest).Int(wins);
                                  if (in.Done(fault) && owner(id, fault))
                                      owner(id, fault)->questWins[quest] = wins;
                              }) &&
                      EachRow(tables[size_t(DbTableId::Relations)], DbTableId::Relations, error,
                              [&](RowIn& in, std::string& fault) {
                                  uint32_t id = 0, other = 0;
                                  Relation r;
                                  in.Int(id).Int(other).Int(r.isFriend).Text(r.comment);
                                  if (in.Done(fault) && owner(id, fault))
                                      owner(id, fault)->relations[other] = r;
                              }) &&
                      EachRow(tables[size_t(DbTableId::Mails)], DbTableId::Mails, error,
                              [&](RowIn& in, std::string& fault) {
                                  uint32_t id = 0, seq = 0;
                                  Mail m;
                                  MailColumns(in, id, seq, m);
                                  if (in.Done(fault) && owner(id, fault))
                                      owner(id, fault)->mails.push_back(m);
                              });
    if (!rows) return false;

    std::map<uint32_t, std::unique_ptr<Club>> clubs;
    const auto clubOf = [&](uint32_t id, std::string& fault) -> Club* {
        const auto it = clubs.find(id);
        if (it == clubs.end()) fault = "a row of no club";
        return it == clubs.end() ? nullptr : it->second.get();
    };
    std::deque<GameServer::GameMasterMail> gameMasterMail;
    std::map<std::string, uint32_t> counters;
    const bool clubRows =
        EachRow(tables[size_t(DbTableId::Clubs)], DbTableId::Clubs, error,
                [&](RowIn& in, std::string& fault) {
                    auto k = std::make_unique<Club>();
                    ClubColumns(in, *k);
                    if (in.Done(fault)) clubs[k->id] = std::move(k);
                }) &&
        EachRow(tables[size_t(DbTableId::ClubMembers)], DbTableId::ClubMembers, error,
                [&](RowIn& in, std::string& fault) {
                    uint32_t club = 0, seq = 0;
                    ClubMember m;
                    in.Int(club).Int(seq).Int(m.character).Int(m.rank).Real(m.joined);
                    if (in.Done(fault) && clubOf(club, fault)) clubOf(club, fault)->members.push_back(m);
                }) &&
        EachRow(tables[size_t(DbTableId::ClubRequests)], DbTableId::ClubRequests, error,
                [&](RowIn& in, std::string& fault) {
                    uint32_t club = 0, seq = 0;
                    bool invitation = false;
                    ClubApplication r;
                    RequestColumns(in, club, seq, invitation, r);
                    if (in.Done(fault) && clubOf(club, fault))
                        (invitation ? clubOf(club, fault)->invitations : clubOf(club, fault)->applications)
                            .push_back(r);
                }) &&
        EachRow(tables[size_t(DbTableId::ClubBoard)], DbTableId::ClubBoard, error,
                [&](RowIn& in, std::string& fault) {
                    uint32_t club = 0, seq = 0;
                    ClubBoardMessage m;
                    BoardColumns(in, club, seq, m);
                    if (in.Done(fault) && clubOf(club, fault)) clubOf(club, fault)->board.push_back(m);
                }) &&
        EachRow(tables[size_t(DbTableId::GameMasterMail)], DbTableId::GameMasterMail, error,
                [&](RowIn& in, std::string& fault) {
                    uint32_t seq = 0;
                    GameServer::GameMasterMail m;
                    GameMasterColumns(in, seq, m);
                    if (in.Done(fault)) gameMasterMail.push_back(m);
                }) &&
        EachRow(tables[size_t(DbTableId::Counters)], DbTableId::Counters, error,
                [&](RowIn& in, std::string& fault) {
                    std::string name;
                    uint32_t value = 0;
                    in.Text(name).Int(value);
                    if (in.Done(fault)) counters[name] = value;
                });
    if (!clubRows) return false;

    // Everything read: the world takes its place. Accounts first, for the characters point
    // at them; each account's characters in their slots' order.
    m_server.m_data.accounts = std::move(infos);
    m_server.m_accounts.clear();
    for (size_t a = 0; a < m_server.m_data.accounts.size(); ++a) {
        AccountInfo& info = m_server.m_data.accounts[a];
        auto account = std::make_unique<Account>();
        account->info = &info;
        account->balance = balances[a];
        auto& own = slots[info.name];
        std::sort(own.begin(), own.end());
        for (const auto& [slot, c] : own) {
            c->account = account.get();
            account->characters.push_back(c);
            info.characters.push_back(c->info);
        }
        m_server.m_accounts[info.name] = std::move(account);
    }
    uint32_t nextObject = 1, nextMail = 1, nextClub = 1;
    for (const auto& [id, c] : characters) {
        for (const ItemObject& o : c->items) nextObject = std::max(nextObject, o.objectId + 1);
        for (const Mail& m : c->mails) {
            nextMail = std::max(nextMail, m.id + 1);
            nextObject = std::max(nextObject, m.item.objectId + 1);
        }
    }
    for (const auto& [id, k] : clubs) {
        nextClub = std::max(nextClub, id + 1);
        for (const auto* list : {&k->applications, &k->invitations})
            for (const ClubApplication& r : *list) nextMail = std::max(nextMail, r.id + 1);
    }
    m_server.m_characters = std::move(characters);
    m_server.m_clubPart->m_clubs = std::move(clubs);
    m_server.m_gameMasterMail = std::move(gameMasterMail);
    m_server.m_nextObjectId = std::max(nextObject, counters[kNextObject]);
    m_server.m_nextMailId = std::max(nextMail, counters[kNextMail]);
    m_server.m_clubPart->m_nextClubId = std::max(nextClub, counters[kNextClub]);
    m_server.m_itemPart->m_drawCount = counters[kPrizeDraws];
    return true;
}

}  // namespace orvoserver
