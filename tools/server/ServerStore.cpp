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
constexpr int64_t kSecondsPerDay = 86400;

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
        return Text(NumberText(values));
    }
    // A set's parts: each its item and its bonuses, between blanks, then (when kept) ":", its
    // days and the seconds it had left; the parts between ";".
    RowOut& Parts(const std::vector<SetPart>& parts) {
        std::string text;
        for (const SetPart& part : parts) {
            text += (text.empty() ? "" : ";") + std::to_string(part.item);
            if (!part.bonuses.empty()) text += " " + NumberText(part.bonuses);
            if (part.leftSeconds >= 0)
                text += ":" + std::to_string(part.days) + " " + std::to_string(part.leftSeconds);
        }
        return Text(text);
    }
    DbRow row;

private:
    template <class List>
    static std::string NumberText(const List& values) {
        std::string text;
        for (const auto& v : values) text += (text.empty() ? "" : " ") + std::to_string(int64_t(v));
        return text;
    }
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
    RowIn& Parts(std::vector<SetPart>& parts) {
        std::string text;
        Text(text);
        parts.clear();
        size_t from = 0;
        while (m_fault.empty() && from < text.size()) {
            const size_t end = std::min(text.find(';', from), text.size());
            const std::string piece = text.substr(from, end - from);
            const size_t colon = std::min(piece.find(':'), piece.size());
            std::vector<uint32_t> numbers;
            SetPart part;
            if (!ParseNumbers(piece.substr(0, colon), numbers) || numbers.empty() ||
                parts.size() >= kMaxSetParts || numbers.size() > kMaxListNumbers + 1 ||
                (colon < piece.size() && !PartTime(piece.substr(colon + 1), part))) {
                Fail("a set's parts that are not items and bonuses");
                break;
            }
            part.item = numbers.front();
            for (size_t i = 1; i < numbers.size() && m_fault.empty(); ++i)
                if (numbers[i] > UINT16_MAX)
                    Fail("a set's parts that are not items and bonuses");
                else
                    part.bonuses.push_back(uint16_t(numbers[i]));
            parts.push_back(part);
            from = end + 1;
        }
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
    // A set part's days and seconds left: two numbers, the seconds no more than its days hold.
    bool PartTime(const std::string& text, SetPart& part) {
        std::vector<int64_t> numbers;
        if (!ParseNumbers(text, numbers) || numbers.size() != 2 || numbers[0] < 0 ||
            numbers[0] > UINT16_MAX || numbers[1] < 0 ||
            numbers[1] > (numbers[0] == 0 ? 0 : numbers[0] * kSecondsPerDay))
            return false;
        part.days = uint16_t(numbers[0]);
        part.leftSeconds = numbers[1];
        return true;
    }
    template <class T>
    bool ReadNumbers(std::vector<T>& values) {
        std::string text;
        Text(text);
        return ParseNumbers(text, values);
    }
    template <class T>
    bool ParseNumbers(const std::string& text, std::vector<T>& values) {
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
    c.Int(s.showUniform).Numbers(i.awards);
}

template <class Codec, class Object>
void ObjectColumns(Codec& c, Object& o) {
    c.Int(o.objectId).Int(o.item).Int(o.count).Int(o.tab).Kind(o.kind).Int(o.position).Int(o.days);
    c.Real(o.startDate).Int(o.expired).Int(o.inUse).Int(o.started).Numbers(o.bonuses).Parts(o.parts);
}

template <class Codec, class Owner, class Seq, class Mail>
void MailColumns(Codec& c, Owner& owner, Seq& seq, Mail& m) {
    c.Int(owner).Int(seq).Int(m.id).Int(m.sender).Text(m.senderName).Text(m.title).Text(m.text).Text(m.date);
    c.Int(m.flag);
    ObjectColumns(c, m.item);
    c.Text(m.senderAccount);
}

// The quest a character paid for and has not ended: its id and the coins its start took (-1 a
// free quest).
template <class Codec, class Owner, class State>
void RunningQuestColumns(Codec& c, Owner& owner, State& s) {
    c.Int(owner).Int(s.runningQuest).Int(s.questFee);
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

// The counters that are no one's rows: the next ids to give (an id once given is never given
// again, whatever became of its owner) and the prize draw's turn.
constexpr const char* kNextObject = "next object";
constexpr const char* kNextMail = "next mail";
constexpr const char* kNextClub = "next club";
constexpr const char* kNextCharacter = "next character";
constexpr const char* kPrizeDraws = "prize draws";

using Account = GameServer::AccountState;
using Character = GameServer::CharacterState;

// One owner's rows, by table.
using OwnerRows = std::array<std::vector<DbRow>, kDbTables>;

// The tables whose rows belong to a character, and to a club.
constexpr DbTableId kCharacterTables[] = {
    DbTableId::Characters,    DbTableId::Items,     DbTableId::Missions, DbTableId::Quests,
    DbTableId::RunningQuests, DbTableId::Relations, DbTableId::Mails};
constexpr DbTableId kClubTables[] = {DbTableId::Clubs, DbTableId::ClubMembers, DbTableId::ClubRequests,
                                     DbTableId::ClubBoard};

template <class F>
void AddRow(std::vector<DbRow>& rows, F&& columns) {
    RowOut out;
    columns(out);
    rows.push_back(std::move(out.row));
}

std::vector<DbRow>& Of(OwnerRows& rows, DbTableId id) {
    return rows[size_t(id)];
}

DbValue OwnerOf(uint32_t id) {
    return DbValue::Of(int64_t(id));
}

DbValue OwnerOf(const std::string& name) {
    return DbValue::Of(name);
}

std::string OwnerText(const DbValue& owner) {
    return owner.kind == DbValue::Text ? owner.text : std::to_string(owner.integer);
}

// ---- The state as rows ----

void AccountRows(const Account& account, OwnerRows& out) {
    AddRow(Of(out, DbTableId::Accounts),
           [&](RowOut& c) { AccountColumns(c, *account.info, account.balance); });
}

void CharacterRows(const Character& s, const std::string& account, size_t slot, OwnerRows& out) {
    const int64_t id = s.info.id;
    AddRow(Of(out, DbTableId::Characters), [&](RowOut& c) { CharacterColumns(c, s, account, slot); });
    for (size_t seq = 0; seq < s.items.size(); ++seq)
        AddRow(Of(out, DbTableId::Items), [&](RowOut& c) {
            c.Int(id).Int(seq);
            ObjectColumns(c, s.items[seq]);
        });
    for (const auto& best : s.missionBest)
        AddRow(Of(out, DbTableId::Missions), [&](RowOut& c) { c.Int(id).Int(best.first).Int(best.second); });
    for (const auto& quest : s.questWins)
        AddRow(Of(out, DbTableId::Quests), [&](RowOut& c) { c.Int(id).Int(quest.first).Int(quest.second); });
    if (s.runningQuest != 0)
        AddRow(Of(out, DbTableId::RunningQuests), [&](RowOut& c) { RunningQuestColumns(c, id, s); });
    for (const auto& relation : s.relations)
        AddRow(Of(out, DbTableId::Relations), [&](RowOut& c) {
            c.Int(id).Int(relation.first).Int(relation.second.isFriend).Text(relation.second.comment);
        });
    for (size_t seq = 0; seq < s.mails.size(); ++seq)
        AddRow(Of(out, DbTableId::Mails), [&](RowOut& c) { MailColumns(c, id, seq, s.mails[seq]); });
}

void ClubRows(const Club& k, OwnerRows& out) {
    const int64_t owner = k.id;
    AddRow(Of(out, DbTableId::Clubs), [&](RowOut& c) { ClubColumns(c, k); });
    for (size_t seq = 0; seq < k.members.size(); ++seq)
        AddRow(Of(out, DbTableId::ClubMembers), [&](RowOut& c) {
            const ClubMember& m = k.members[seq];
            c.Int(owner).Int(seq).Int(m.character).Int(m.rank).Real(m.joined);
        });
    size_t seq = 0;
    for (int kind = 0; kind < 2; ++kind)
        for (const ClubApplication& r : kind == 0 ? k.applications : k.invitations) {
            AddRow(Of(out, DbTableId::ClubRequests),
                   [&](RowOut& c) { RequestColumns(c, owner, seq, kind, r); });
            ++seq;
        }
    for (size_t n = 0; n < k.board.size(); ++n)
        AddRow(Of(out, DbTableId::ClubBoard), [&](RowOut& c) { BoardColumns(c, owner, n, k.board[n]); });
}

void GameMasterRows(const std::deque<GameServer::GameMasterMail>& mails, OwnerRows& out) {
    for (size_t seq = 0; seq < mails.size(); ++seq)
        AddRow(Of(out, DbTableId::GameMasterMail), [&](RowOut& c) { GameMasterColumns(c, seq, mails[seq]); });
}

// ---- Rows as the state ----

struct RowFault {
    DbTableId table = DbTableId::Accounts;
    std::string fault;
};

// Reads each row with `read`; false with the table and the fault of the first faulty one.
template <class F>
bool ReadEach(const std::vector<DbRow>& rows, DbTableId table, RowFault& fault, F&& read) {
    for (const DbRow& row : rows) {
        RowIn in(row);
        std::string why;
        read(in, why);
        if (why.empty() && !in.Done(why)) why = why.empty() ? "a faulty row" : why;
        if (!why.empty()) {
            fault = {table, why};
            return false;
        }
    }
    return true;
}

std::string Damaged(const RowFault& fault, const DbValue& owner) {
    return std::string("a row of table ") + DbTableName(fault.table) + " (owner " + OwnerText(owner) +
           ") is damaged: " + fault.fault;
}

bool ReadAccount(const std::vector<DbRow>& rows, AccountInfo& info, int32_t& balance, RowFault& fault) {
    if (rows.size() != 1) {
        fault = {DbTableId::Accounts, "an account of more than one row"};
        return false;
    }
    return ReadEach(rows, DbTableId::Accounts, fault,
                    [&](RowIn& in, std::string&) { AccountColumns(in, info, balance); });
}

bool ReadCharacter(const OwnerRows& rows, Character& c, std::string& account, size_t& slot, RowFault& fault) {
    const auto& own = rows[size_t(DbTableId::Characters)];
    if (own.size() != 1) {
        fault = {DbTableId::Characters, "a character of more than one row"};
        return false;
    }
    const bool read =
        ReadEach(own, DbTableId::Characters, fault,
                 [&](RowIn& in, std::string& why) {
                     CharacterColumns(in, c, account, slot);
                     if (in.Done(why) && slot >= kMaxCharactersOfAccount) why = "a fourth character";
                 }) &&
        ReadEach(rows[size_t(DbTableId::Items)], DbTableId::Items, fault,
                 [&](RowIn& in, std::string&) {
                     uint32_t id = 0, seq = 0;
                     ItemObject o;
                     in.Int(id).Int(seq);
                     ObjectColumns(in, o);
                     c.items.push_back(o);
                 }) &&
        ReadEach(rows[size_t(DbTableId::Missions)], DbTableId::Missions, fault,
                 [&](RowIn& in, std::string&) {
                     uint32_t id = 0, mission = 0;
                     int32_t value = 0;
                     in.Int(id).Int(mission).Int(value);
                     c.missionBest[mission] = value;
                 }) &&
        ReadEach(rows[size_t(DbTableId::Quests)], DbTableId::Quests, fault,
                 [&](RowIn& in, std::string&) {
                     uint32_t id = 0, quest = 0, wins = 0;
                     in.Int(id).Int(quest).Int(wins);
                     c.questWins[quest] = wins;
                 }) &&
        ReadEach(rows[size_t(DbTableId::RunningQuests)], DbTableId::RunningQuests, fault,
                 [&](RowIn& in, std::string& why) {
                     uint32_t id = 0;
                     RunningQuestColumns(in, id, c);
                     if (in.Done(why) && (c.runningQuest == 0 || c.questFee < -1))
                         why = "a quest under way of none";
                 }) &&
        ReadEach(rows[size_t(DbTableId::Relations)], DbTableId::Relations, fault,
                 [&](RowIn& in, std::string&) {
                     uint32_t id = 0, other = 0;
                     Relation r;
                     in.Int(id).Int(other).Int(r.isFriend).Text(r.comment);
                     c.relations[other] = r;
                 }) &&
        ReadEach(rows[size_t(DbTableId::Mails)], DbTableId::Mails, fault, [&](RowIn& in, std::string&) {
            uint32_t id = 0, seq = 0;
            Mail m;
            MailColumns(in, id, seq, m);
            c.mails.push_back(m);
        });
    if (!read) return false;
    c.info.starPoints = c.starPoints;
    c.info.stars = c.stars;
    c.info.freeQuests = c.freeQuests;
    c.info.doubleRewards = c.doubleRewards;
    return true;
}

bool ReadClub(const OwnerRows& rows, Club& k, RowFault& fault) {
    const auto& own = rows[size_t(DbTableId::Clubs)];
    if (own.size() != 1) {
        fault = {DbTableId::Clubs, "a club of more than one row"};
        return false;
    }
    return ReadEach(own, DbTableId::Clubs, fault, [&](RowIn& in, std::string&) { ClubColumns(in, k); }) &&
           ReadEach(rows[size_t(DbTableId::ClubMembers)], DbTableId::ClubMembers, fault,
                    [&](RowIn& in, std::string&) {
                        uint32_t club = 0, seq = 0;
                        ClubMember m;
                        in.Int(club).Int(seq).Int(m.character).Int(m.rank).Real(m.joined);
                        k.members.push_back(m);
                    }) &&
           ReadEach(rows[size_t(DbTableId::ClubRequests)], DbTableId::ClubRequests, fault,
                    [&](RowIn& in, std::string&) {
                        uint32_t club = 0, seq = 0;
                        bool invitation = false;
                        ClubApplication r;
                        RequestColumns(in, club, seq, invitation, r);
                        (invitation ? k.invitations : k.applications).push_back(r);
                    }) &&
           ReadEach(rows[size_t(DbTableId::ClubBoard)], DbTableId::ClubBoard, fault,
                    [&](RowIn& in, std::string&) {
                        uint32_t club = 0, seq = 0;
                        ClubBoardMessage m;
                        BoardColumns(in, club, seq, m);
                        k.board.push_back(m);
                    });
}

bool ReadGameMasterMail(const std::vector<DbRow>& rows, std::deque<GameServer::GameMasterMail>& mails,
                        RowFault& fault) {
    return ReadEach(rows, DbTableId::GameMasterMail, fault, [&](RowIn& in, std::string&) {
        uint32_t seq = 0;
        GameServer::GameMasterMail m;
        GameMasterColumns(in, seq, m);
        mails.push_back(m);
    });
}

// The rows of one owner in the given tables.
template <size_t N>
OwnerRows RowsOf(const std::array<DbTable, kDbTables>& tables, const DbValue& owner,
                 const DbTableId (&kinds)[N]) {
    OwnerRows rows;
    for (DbTableId t : kinds) {
        const auto found = tables[size_t(t)].find(owner);
        if (found != tables[size_t(t)].end()) rows[size_t(t)] = found->second;
    }
    return rows;
}

// The kept slot of a character (its place among its account's), from its kept row.
size_t KeptSlot(const std::array<DbTable, kDbTables>& tables, uint32_t id) {
    const auto& characters = tables[size_t(DbTableId::Characters)];
    const auto found = characters.find(OwnerOf(id));
    if (found == characters.end() || found->second.empty() || found->second.front().size() < 3) return 0;
    return size_t(found->second.front()[2].integer);
}

}  // namespace

// What a round writes: each owner's new rows of a table that differ from the kept ones.
struct ServerStore::Round {
    struct Rows {
        DbTableId table;
        DbValue owner;
        std::vector<DbRow> rows;  // none: the owner's rows go
    };
    std::vector<Rows> changes;
};

void ServerStore::Mark(const GameServer::AccountState& account) {
    ++m_marks;
    if (m_database) m_marked.accounts.insert(account.info->name);
}

void ServerStore::MarkCharacter(uint32_t id) {
    ++m_marks;
    if (m_database) m_marked.characters.insert(id);
}

void ServerStore::MarkClub(uint32_t id) {
    ++m_marks;
    if (m_database) m_marked.clubs.insert(id);
}

void ServerStore::MarkGameMasterMail() {
    ++m_marks;
    if (m_database) m_marked.gameMasterMail = true;
}

void ServerStore::Collect(const Marked& marked, bool all, Round& round) const {
    const auto compare = [&](const OwnerRows& rows, const DbValue& owner, auto&& tables) {
        for (DbTableId t : tables) {
            const DbTable& kept = m_written[size_t(t)];
            const auto found = kept.find(owner);
            const std::vector<DbRow>& now = rows[size_t(t)];
            if (found == kept.end() ? !now.empty() : found->second != now)
                round.changes.push_back({t, owner, now});
        }
    };
    static constexpr DbTableId kAccountTables[] = {DbTableId::Accounts};
    static constexpr DbTableId kGameMasterTables[] = {DbTableId::GameMasterMail};
    // The owners to look at: the marked ones, or every one in the world or among the kept rows.
    std::set<std::string> accounts = marked.accounts;
    std::set<uint32_t> characters = marked.characters, clubs = marked.clubs;
    if (all) {
        for (const auto& entry : m_server.m_accounts) accounts.insert(entry.first);
        for (const auto& entry : m_server.m_characters) characters.insert(entry.first);
        for (const auto& entry : m_server.m_clubPart->m_clubs) clubs.insert(entry.first);
        for (DbTableId t : kCharacterTables)
            for (const auto& entry : m_written[size_t(t)]) characters.insert(uint32_t(entry.first.integer));
        for (DbTableId t : kClubTables)
            for (const auto& entry : m_written[size_t(t)]) clubs.insert(uint32_t(entry.first.integer));
    }
    for (const std::string& name : accounts) {
        OwnerRows rows;
        const auto found = m_server.m_accounts.find(name);
        if (found != m_server.m_accounts.end()) AccountRows(*found->second, rows);
        compare(rows, OwnerOf(name), kAccountTables);
    }
    for (uint32_t id : characters) {
        OwnerRows rows;
        if (const Character* c = m_server.FindCharacter(id)) {
            const auto& own = c->account->characters;
            const size_t slot = size_t(std::find(own.begin(), own.end(), c) - own.begin());
            CharacterRows(*c, c->account->info->name, slot, rows);
        }
        compare(rows, OwnerOf(id), kCharacterTables);
    }
    for (uint32_t id : clubs) {
        OwnerRows rows;
        if (const Club* k = m_server.m_clubPart->FindClub(id)) ClubRows(*k, rows);
        compare(rows, OwnerOf(id), kClubTables);
    }
    if (all || marked.gameMasterMail) {
        OwnerRows rows;
        GameMasterRows(m_server.m_gameMasterMail, rows);
        compare(rows, OwnerOf(0u), kGameMasterTables);
    }
    const std::pair<const char*, uint32_t> counters[] = {{kNextObject, m_server.m_nextObjectId},
                                                         {kNextMail, m_server.m_nextMailId},
                                                         {kNextClub, m_server.m_clubPart->m_nextClubId},
                                                         {kNextCharacter, m_server.m_nextCharacterId},
                                                         {kPrizeDraws, m_server.m_itemPart->m_drawCount}};
    static constexpr DbTableId kCounterTables[] = {DbTableId::Counters};
    // Entries rather than structured bindings: a lambda may not capture a binding in C++17.
    for (const auto& counter : counters) {
        OwnerRows rows;
        AddRow(Of(rows, DbTableId::Counters),
               [&](RowOut& c) { c.Text(std::string(counter.first)).Int(counter.second); });
        compare(rows, OwnerOf(std::string(counter.first)), kCounterTables);
    }
}

bool ServerStore::Apply(Round& round, const char* what) {
    std::vector<ServerDatabase::Change> changes;
    for (const Round::Rows& r : round.changes)
        changes.push_back({r.table, r.owner, r.rows.empty() ? nullptr : &r.rows});
    if (changes.empty() && !m_database->IsNew()) return true;
    std::string error;
    if (!m_database->Apply(changes, &error)) {
        if (!m_failing) m_server.m_log.Line("%s; %s", error.c_str(), what);
        m_failing = true;
        return false;
    }
    if (m_failing) m_server.m_log.Line("database %s: written again", m_database->Path().c_str());
    m_failing = false;
    for (Round::Rows& r : round.changes) {
        DbTable& kept = m_written[size_t(r.table)];
        if (r.rows.empty())
            kept.erase(r.owner);
        else
            kept[r.owner] = std::move(r.rows);
    }
    return true;
}

bool ServerStore::Attach(std::unique_ptr<ServerDatabase> database, std::string* error) {
    if (!m_server.m_sessions.empty()) {
        if (error) *error = "a database is attached before any log-on";
        return false;
    }
    if (database->IsNew()) {
        m_database = std::move(database);
        m_written = Tables{};
        m_server.m_log.Line("database %s: %s; writing the data folder's world (%zu accounts, %zu characters)",
                            m_database->Path().c_str(),
                            m_database->HadEmptyTables()
                                ? "holds this server's tables and no world (its first start did not end)"
                                : "new",
                            m_server.m_accounts.size(), m_server.m_characters.size());
        Round round;
        Collect(Marked{}, true, round);
        if (!Apply(round, "the data folder's world is not written")) {
            if (error) *error = "the database " + m_database->Path() + " could not be written with the world";
            m_database.reset();
            return false;
        }
        m_server.m_log.Line("database %s: the data folder's world written", m_database->Path().c_str());
        return true;
    }
    Tables tables;
    for (size_t t = 0; t < kDbTables; ++t)
        if (!database->Read(DbTableId(t), tables[t], error)) return false;
    if (!Load(tables, error)) {
        if (error) *error = "the database " + database->Path() + " is not read: " + *error;
        return false;
    }
    m_database = std::move(database);
    m_written = std::move(tables);
    if (m_database->BroughtFrom() != 0)
        m_server.m_log.Line("database %s: brought from schema version %d to %d", m_database->Path().c_str(),
                            m_database->BroughtFrom(), ServerDatabase::kSchemaVersion);
    m_server.m_log.Line("database %s: %zu accounts, %zu characters read", m_database->Path().c_str(),
                        m_server.m_accounts.size(), m_server.m_characters.size());
    return true;
}

bool ServerStore::Write() {
    if (!m_database || m_marked.Empty()) {
        m_marked = Marked{};
        return true;
    }
    Round round;
    Collect(m_marked, false, round);
    const bool written = Apply(round, "the round's changes are answered as failed and undone");
    if (!written) Restore(m_marked);
    m_marked = Marked{};
    return written;
}

void ServerStore::Finish() {
    if (!m_database) return;
    Write();
    Round round;
    Collect(Marked{}, true, round);
    for (const Round::Rows& r : round.changes)
        m_server.m_log.Line("database %s: the rows of table %s (owner %s) %s; written at the stop",
                            m_database->Path().c_str(), DbTableName(r.table), OwnerText(r.owner).c_str(),
                            kUnmarkedChange);
    Apply(round, "what the rounds left is not written at the stop");
}

void ServerStore::Restore(const Marked& marked) {
    auto& characters = m_server.m_characters;
    std::set<Account*> reordered;
    for (const std::string& name : marked.accounts)
        if (const auto found = m_server.m_accounts.find(name); found != m_server.m_accounts.end())
            reordered.insert(found->second.get());
    const auto fault = [&](const RowFault& f, const DbValue& owner) {
        m_fault = "database " + m_database->Path() + ": a kept row does not read back: " + Damaged(f, owner);
    };
    for (uint32_t id : marked.characters) {
        const OwnerRows rows = RowsOf(m_written, OwnerOf(id), kCharacterTables);
        Character* live = m_server.FindCharacter(id);
        if (live) reordered.insert(live->account);
        if (rows[size_t(DbTableId::Characters)].empty()) {
            // Made in this round: it goes again.
            if (!live) continue;
            if (GameServer::Session* s = m_server.SessionOfCharacter(id)) s->character = nullptr;
            characters.erase(id);
            continue;
        }
        auto fresh = std::make_unique<Character>();
        std::string account;
        size_t slot = 0;
        RowFault f;
        if (!ReadCharacter(rows, *fresh, account, slot, f)) return fault(f, OwnerOf(id));
        const auto owner = m_server.m_accounts.find(account);
        if (owner == m_server.m_accounts.end())
            return fault({DbTableId::Characters, "the character of no account"}, OwnerOf(id));
        fresh->account = owner->second.get();
        reordered.insert(fresh->account);
        if (!live) {
            characters[id] = std::move(fresh);
            continue;
        }
        // What only lives while the server runs stays: the match its quest is played in.
        const Character::QuestPlay play =
            fresh->runningQuest == live->runningQuest ? live->questPlay : Character::QuestPlay::None;
        const uint32_t match = play == Character::QuestPlay::None ? 0 : live->questMatch;
        const bool waiting = play != Character::QuestPlay::None && live->questWinWaiting;
        *live = std::move(*fresh);
        live->questPlay = play;
        live->questMatch = match;
        live->questWinWaiting = waiting;
    }
    for (const std::string& name : marked.accounts) {
        const auto found = m_server.m_accounts.find(name);
        const auto kept = m_written[size_t(DbTableId::Accounts)].find(OwnerOf(name));
        if (found == m_server.m_accounts.end() || kept == m_written[size_t(DbTableId::Accounts)].end())
            continue;
        AccountInfo info;
        int32_t balance = 0;
        RowFault f;
        if (!ReadAccount(kept->second, info, balance, f)) return fault(f, OwnerOf(name));
        AccountInfo& live = const_cast<AccountInfo&>(*found->second->info);
        info.characters = std::move(live.characters);
        live = std::move(info);
        found->second->balance = balance;
    }
    // Each account's characters in their kept slots' order.
    for (Account* account : reordered) {
        std::vector<Character*> own;
        for (const auto& entry : characters)
            if (entry.second->account == account) own.push_back(entry.second.get());
        std::stable_sort(own.begin(), own.end(), [&](const Character* a, const Character* b) {
            return KeptSlot(m_written, a->info.id) < KeptSlot(m_written, b->info.id);
        });
        account->characters = own;
        AccountInfo& info = const_cast<AccountInfo&>(*account->info);
        info.characters.clear();
        for (const Character* c : own) info.characters.push_back(c->info);
    }
    auto& clubs = m_server.m_clubPart->m_clubs;
    for (uint32_t id : marked.clubs) {
        const OwnerRows rows = RowsOf(m_written, OwnerOf(id), kClubTables);
        if (rows[size_t(DbTableId::Clubs)].empty()) {
            clubs.erase(id);  // founded in this round
            continue;
        }
        auto fresh = std::make_unique<Club>();
        RowFault f;
        if (!ReadClub(rows, *fresh, f)) return fault(f, OwnerOf(id));
        clubs[id] = std::move(fresh);
    }
    if (marked.gameMasterMail) {
        const auto kept = m_written[size_t(DbTableId::GameMasterMail)].find(OwnerOf(0u));
        std::deque<GameServer::GameMasterMail> mails;
        RowFault f;
        if (kept != m_written[size_t(DbTableId::GameMasterMail)].end() &&
            !ReadGameMasterMail(kept->second, mails, f))
            return fault(f, OwnerOf(0u));
        m_server.m_gameMasterMail = std::move(mails);
    }
}

// Builds the whole world from the rows aside, then puts it in place of the server's.
bool ServerStore::Load(const Tables& tables, std::string* error) {
    std::vector<AccountInfo> infos;
    std::vector<int32_t> balances;
    for (const auto& [owner, rows] : tables[size_t(DbTableId::Accounts)]) {
        AccountInfo info;
        int32_t balance = 0;
        RowFault f;
        if (!ReadAccount(rows, info, balance, f)) {
            if (error) *error = Damaged(f, owner);
            return false;
        }
        infos.push_back(std::move(info));
        balances.push_back(balance);
    }
    std::map<uint32_t, std::unique_ptr<Character>> characters;
    std::map<std::string, std::vector<std::pair<size_t, Character*>>> slots;
    for (const auto& [owner, rows] : tables[size_t(DbTableId::Characters)]) {
        auto c = std::make_unique<Character>();
        std::string account;
        size_t slot = 0;
        RowFault f;
        const bool read = ReadCharacter(RowsOf(tables, owner, kCharacterTables), *c, account, slot, f);
        if (read &&
            std::none_of(infos.begin(), infos.end(), [&](const AccountInfo& a) { return a.name == account; }))
            f = {DbTableId::Characters, "the character of no account"};
        if (!read || !f.fault.empty()) {
            if (error) *error = Damaged(f, owner);
            return false;
        }
        slots[account].push_back({slot, c.get()});
        characters[c->info.id] = std::move(c);
    }
    for (DbTableId t : kCharacterTables)
        for (const auto& [owner, rows] : tables[size_t(t)])
            if (owner.kind != DbValue::Integer || owner.integer < 0 || owner.integer > UINT32_MAX ||
                !characters.count(uint32_t(owner.integer))) {
                if (error) *error = Damaged({t, "a row of no character"}, owner);
                return false;
            }

    std::map<uint32_t, std::unique_ptr<Club>> clubs;
    for (const auto& [owner, rows] : tables[size_t(DbTableId::Clubs)]) {
        auto k = std::make_unique<Club>();
        RowFault f;
        if (!ReadClub(RowsOf(tables, owner, kClubTables), *k, f)) {
            if (error) *error = Damaged(f, owner);
            return false;
        }
        clubs[k->id] = std::move(k);
    }
    for (DbTableId t : kClubTables)
        for (const auto& [owner, rows] : tables[size_t(t)])
            if (owner.kind != DbValue::Integer || owner.integer < 0 || owner.integer > UINT32_MAX ||
                !clubs.count(uint32_t(owner.integer))) {
                if (error) *error = Damaged({t, "a row of no club"}, owner);
                return false;
            }
    std::deque<GameServer::GameMasterMail> gameMasterMail;
    for (const auto& [owner, rows] : tables[size_t(DbTableId::GameMasterMail)]) {
        RowFault f;
        if (!ReadGameMasterMail(rows, gameMasterMail, f)) {
            if (error) *error = Damaged(f, owner);
            return false;
        }
    }
    std::map<std::string, uint32_t> counters;
    for (const auto& [owner, rows] : tables[size_t(DbTableId::Counters)]) {
        RowFault f;
        const bool read = ReadEach(rows, DbTableId::Counters, f, [&](RowIn& in, std::string&) {
            std::string name;
            uint32_t value = 0;
            in.Text(name).Int(value);
            counters[name] = value;
        });
        if (!read) {
            if (error) *error = Damaged(f, owner);
            return false;
        }
    }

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
    uint32_t nextObject = 1, nextMail = 1, nextClub = 1, nextCharacter = 1;
    for (const auto& [id, c] : characters) {
        nextCharacter = std::max(nextCharacter, id + 1);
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
        for (const ClubBoardMessage& m : k->board) nextMail = std::max(nextMail, m.id + 1);
    }
    m_server.m_characters = std::move(characters);
    m_server.m_clubPart->m_clubs = std::move(clubs);
    m_server.m_gameMasterMail = std::move(gameMasterMail);
    m_server.m_nextObjectId = std::max(nextObject, counters[kNextObject]);
    m_server.m_nextMailId = std::max(nextMail, counters[kNextMail]);
    m_server.m_clubPart->m_nextClubId = std::max(nextClub, counters[kNextClub]);
    m_server.m_nextCharacterId = std::max(nextCharacter, counters[kNextCharacter]);
    m_server.m_itemPart->m_drawCount = counters[kPrizeDraws];
    return true;
}

}  // namespace orvoserver
