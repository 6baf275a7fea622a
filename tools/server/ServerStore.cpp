// The server's world as rows of its database and back. Each kind of row is described once, by a
// function over a codec: RowOut reads the state into a (packed) row, RowSame compares the state
// with a kept row without making one, RowIn writes a row back into the state (checking each value
// against its field's range), so that no two directions can differ.

#include "server/ServerStore.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <sstream>
#include <thread>
#include <type_traits>

#include "platform/Clock.h"
#include "platform/Socket.h"
#include "platform/TextCodec.h"
#include "server/GameServerState.h"

namespace orvoserver {

// What a round writes: each row that differs from the kept one, put or removed, and the owners
// whose rows of a table all go.
struct ServerStore::Round {
    enum What : uint8_t { Put, Remove, Erase };
    struct Row {
        What what;
        DbTableId table;
        DbValue owner, key;  // the key of a removed row; a put row holds its own
        DbPacked row;        // a put row
    };
    std::vector<Row> rows;
};

// How the kept rows were before a row of a round went into them.
struct ServerStore::Undo {
    Round::What what;
    DbTableId table;
    DbValue owner;
    int64_t key = 0;
    bool existed = false;        // a row of the key was there
    DbPacked row;                // that row
    std::vector<DbPacked> rows;  // an erased owner's rows
};

namespace {

uint64_t Now() {
    return platform::SystemClock().NowMicroseconds();
}

constexpr size_t kMaxListNumbers = 255;  // the longest list a row holds (an object's bonus ids)
constexpr size_t kMaxCharactersOfAccount = 3;
constexpr int64_t kSecondsPerDay = 86400;

// A list of numbers as a row holds it: between blanks.
template <class List>
void AppendNumbers(std::string& text, const List& values) {
    // A piece at a time: most lists are short numbers.
    char piece[256];
    size_t n = 0;
    bool first = true;
    for (const auto& v : values) {
        if (n > sizeof piece - 24) {
            text.append(piece, n);
            n = 0;
        }
        if (!first) piece[n++] = ' ';
        first = false;
        n = size_t(std::to_chars(piece + n, piece + sizeof piece, int64_t(v)).ptr - piece);
    }
    text.append(piece, n);
}

// A set's parts as a row holds them: each its item and its bonuses, between blanks, then (when
// kept) ":", its days and the seconds it had left; the parts between ";".
void AppendParts(std::string& text, const std::vector<SetPart>& parts) {
    for (size_t n = 0; n < parts.size(); ++n) {
        if (n > 0) text += ';';
        AppendNumbers(text, std::array<uint32_t, 1>{parts[n].item});
        if (!parts[n].bonuses.empty()) {
            text += ' ';
            AppendNumbers(text, parts[n].bonuses);
        }
        if (parts[n].leftSeconds >= 0) {
            text += ':';
            AppendNumbers(text, std::array<int64_t, 2>{parts[n].days, parts[n].leftSeconds});
        }
    }
}

// The state's values into a packed row, in column order (made in a piece of its own, then
// handed over by Done).
class RowOut {
public:
    // `scratch` holds the texts made on the way (lists written out), so that a row makes none of
    // its own.
    explicit RowOut(std::string& scratch) : m_text(scratch) {}
    template <class T>
    RowOut& Int(const T& v) {
        static_assert(std::is_integral_v<T>);
        return Fixed(DbValue::Integer, int64_t(v));
    }
    RowOut& Real(const double& v) { return Fixed(DbValue::Real, v); }
    RowOut& Text(const std::string& v) { return Text(v.data(), v.size()); }
    RowOut& Text(const std::u16string& v) { return Text(Narrow(v)); }
    RowOut& Kind(const char& v) { return Text(&v, 1); }
    template <class List>
    RowOut& Numbers(const List& values) {
        m_text.clear();
        AppendNumbers(m_text, values);
        return Text(m_text);
    }
    RowOut& Parts(const std::vector<SetPart>& parts) {
        m_text.clear();
        AppendParts(m_text, parts);
        return Text(m_text);
    }
    DbPacked Done() {
        Flush();
        return std::move(m_row);
    }

private:
    template <class V>
    RowOut& Fixed(DbValue::Kind kind, V v) {
        if (m_used + 9 > sizeof m_piece) Flush();
        m_piece[m_used] = char(kind);
        std::memcpy(m_piece + m_used + 1, &v, 8);
        m_used += 9;
        return *this;
    }
    RowOut& Text(const char* v, size_t n) {
        if (m_used + 5 + n > sizeof m_piece) Flush();
        if (5 + n > sizeof m_piece) {
            PackText(m_row, v, n);
            return *this;
        }
        const uint32_t length = uint32_t(n);
        m_piece[m_used] = char(DbValue::Text);
        std::memcpy(m_piece + m_used + 1, &length, 4);
        std::memcpy(m_piece + m_used + 5, v, n);
        m_used += 5 + n;
        return *this;
    }
    void Flush() {
        m_row.append(m_piece, m_used);
        m_used = 0;
    }
    char m_piece[1024];
    size_t m_used = 0;
    DbPacked m_row;
    std::string& m_text;
};

// The state's values against a kept row, in column order, without making the row: whether the
// row would come out as it is kept. `scratch` holds the texts made on the way.
class RowSame {
public:
    RowSame(const DbPacked& row, std::string& scratch) : m_in(row), m_scratch(scratch) {}
    template <class T>
    RowSame& Int(const T& v) {
        static_assert(std::is_integral_v<T>);
        if (Next(DbValue::Integer) && m_in.Integer() != int64_t(v)) m_same = false;
        return *this;
    }
    RowSame& Real(const double& v) {
        if (Next(DbValue::Real) && !(m_in.Real() == v)) m_same = false;
        return *this;
    }
    RowSame& Text(const std::string& v) { return Text(v.data(), v.size()); }
    RowSame& Text(const std::u16string& v) { return Text(Narrow(v)); }
    RowSame& Kind(const char& v) { return Text(&v, 1); }
    template <class List>
    RowSame& Numbers(const List& values) {
        if (!Next(DbValue::Text)) return *this;
        const auto text = m_in.Text();
        if (!SameNumbers(text.first, text.second, values)) m_same = false;
        return *this;
    }
    RowSame& Parts(const std::vector<SetPart>& parts) {
        if (!m_same) return *this;
        m_scratch.clear();
        AppendParts(m_scratch, parts);
        return Text(m_scratch);
    }
    bool Same() const { return m_same && m_in.AtEnd(); }

private:
    RowSame& Text(const char* v, size_t n) {
        if (!Next(DbValue::Text)) return *this;
        const auto text = m_in.Text();
        if (text.second != n) {
            m_same = false;
        } else if (n <= 16) {
            for (size_t i = 0; i < n && m_same; ++i) m_same = text.first[i] == v[i];
        } else if (std::memcmp(text.first, v, n) != 0) {
            m_same = false;
        }
        return *this;
    }
    // Whether `text` is the list as AppendNumbers writes it: each number read back (as written:
    // no leading zeros, no "-0") is the value.
    template <class List>
    static bool SameNumbers(const char* text, size_t size, const List& values) {
        size_t at = 0;
        bool first = true;
        for (const auto& v : values) {
            if (!first && (at >= size || text[at++] != ' ')) return false;
            first = false;
            const bool negative = at < size && text[at] == '-';
            at += negative;
            const size_t from = at;
            uint64_t magnitude = 0;
            while (at < size && text[at] >= '0' && text[at] <= '9' && at - from < 19)
                magnitude = magnitude * 10 + uint64_t(text[at++] - '0');
            const size_t digits = at - from;
            if (digits == 0 || (digits > 1 && text[from] == '0') || (negative && magnitude == 0) ||
                (at < size && text[at] != ' '))
                return false;
            const int64_t value = int64_t(v);
            const uint64_t expected = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
            if (negative != (value < 0) || magnitude != expected) return false;
        }
        return at == size;
    }
    bool Next(DbValue::Kind kind) {
        if (m_same && !m_in.AtEnd() && m_in.NextKind() == kind) return true;
        m_same = false;
        return false;
    }
    DbPackedReader m_in;
    std::string& m_scratch;
    bool m_same = true;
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
// The tables of each part of a character's rows.
constexpr DbTableId kCharacterRowTables[] = {DbTableId::Characters};
constexpr DbTableId kItemTables[] = {DbTableId::Items};
constexpr DbTableId kRestTables[] = {DbTableId::Missions, DbTableId::Quests, DbTableId::RunningQuests,
                                     DbTableId::Relations, DbTableId::Mails};
constexpr DbTableId kClubTables[] = {DbTableId::Clubs, DbTableId::ClubMembers, DbTableId::ClubRequests,
                                     DbTableId::ClubBoard};

DbValue OwnerOf(uint32_t id) {
    return DbValue::Of(int64_t(id));
}

DbValue OwnerOf(const std::string& name) {
    return DbValue::Of(name);
}

std::string OwnerText(const DbValue& owner) {
    return owner.kind == DbValue::Text ? owner.text : std::to_string(owner.integer);
}

// The kept rows: each table's packed rows by owner, each owner's in the order of their keys.
using KeptTable = std::unordered_map<DbValue, std::vector<DbPacked>, DbValueHash>;
using KeptTables = std::array<KeptTable, kDbTables>;

// The whole number in a column of a packed row (-1 where there is none).
int64_t ColumnOf(const DbPacked& row, size_t column) {
    DbPackedReader in(row);
    for (size_t c = 0; c < column && !in.AtEnd(); ++c) in.Skip();
    return !in.AtEnd() && in.NextKind() == DbValue::Integer ? in.Integer() : -1;
}

// The key of a kept row in a table whose owners have many rows: its second column.
int64_t KeyOf(const DbPacked& row) {
    return ColumnOf(row, 1);
}

// Where the row of `key` is, or goes, among an owner's kept rows (in the order of their keys),
// and whether it is there.
std::pair<std::vector<DbPacked>::iterator, bool> Find(std::vector<DbPacked>& kept, DbTableId table,
                                                      int64_t key) {
    if (!ServerDatabase::HasRowKeys(table)) return {kept.begin(), !kept.empty()};
    const auto at = std::lower_bound(kept.begin(), kept.end(), key,
                                     [](const DbPacked& row, int64_t k) { return KeyOf(row) < k; });
    return {at, at != kept.end() && KeyOf(*at) == key};
}

// A row of a round into the kept rows; how they were into `undo`, when given.
void KeepRow(KeptTables& written, const ServerStore::Round::Row& r, ServerStore::Undo* undo) {
    using Round = ServerStore::Round;
    KeptTable& table = written[size_t(r.table)];
    if (undo) *undo = ServerStore::Undo{r.what, r.table, r.owner, 0, false, {}, {}};
    if (r.what == Round::Erase) {
        const auto owner = table.find(r.owner);
        if (owner == table.end()) return;
        if (undo) undo->rows = std::move(owner->second);
        table.erase(owner);
        return;
    }
    std::vector<DbPacked>& kept = table[r.owner];
    const int64_t key = r.what == Round::Put ? KeyOf(r.row) : r.key.integer;
    const auto [at, there] = Find(kept, r.table, key);
    if (undo) {
        undo->key = key;
        undo->existed = there;
        if (there) undo->row = std::move(*at);
    }
    if (r.what == Round::Put && there)
        *at = r.row;
    else if (r.what == Round::Put)
        kept.insert(at, r.row);
    else if (there)
        kept.erase(at);
    if (kept.empty()) table.erase(r.owner);
}

// The kept rows as they were before the row that `undo` tells of.
void UndoRow(KeptTables& written, ServerStore::Undo& undo) {
    using Round = ServerStore::Round;
    KeptTable& table = written[size_t(undo.table)];
    if (undo.what == Round::Erase) {
        if (!undo.rows.empty()) table[undo.owner] = std::move(undo.rows);
        return;
    }
    std::vector<DbPacked>& kept = table[undo.owner];
    const auto [at, there] = Find(kept, undo.table, undo.key);
    if (there && undo.existed)
        *at = std::move(undo.row);
    else if (there)
        kept.erase(at);
    else if (undo.existed)
        kept.insert(at, std::move(undo.row));
    if (kept.empty()) table.erase(undo.owner);
}

// An owner's rows as the state has them, each compared with its kept row as it comes, without
// making the rows that are as kept: a row the kept rows lack or hold otherwise is put, a kept
// row the state has no more is removed (all of the owner's rows of a table at once when it has
// none left). The rows of a table come in the order of their keys.
class OwnerDiff {
public:
    OwnerDiff(const KeptTables& kept, const DbValue& owner, ServerStore::Round& round, std::string& scratch)
        : m_kept(kept), m_owner(owner), m_round(round), m_scratch(scratch) {}

    // The seq of the next element of a list that the rows keep in seq order, each told by an
    // identity of its own in column `column` (an object's id, say): the one it is kept under,
    // while the seqs still rise, else the next one. An element added at the end or taken out
    // anywhere moves no other.
    int64_t Seq(DbTableId table, int64_t identity, size_t column) {
        Cursor& at = CursorOf(table);
        int64_t seq = -1;
        // Most lists lose an element or a few between two rounds: the kept row of the identity
        // is at the place reached, or shortly after it.
        constexpr size_t kLookAhead = 8;
        for (size_t j = at.seqAt; at.kept && j < at.kept->size() && j < at.seqAt + kLookAhead; ++j)
            if (IdentityOf((*at.kept)[j], column) == identity) {
                seq = KeyOf((*at.kept)[j]);
                at.seqAt = j + 1;
                break;
            }
        if (seq < 0 && at.kept && at.seqAt < at.kept->size()) {
            if (!at.identities) {
                at.identities = std::make_unique<std::map<int64_t, int64_t>>();
                for (const DbPacked& row : *at.kept) (*at.identities)[IdentityOf(row, column)] = KeyOf(row);
            }
            const auto found = at.identities->find(identity);
            if (found != at.identities->end()) seq = found->second;
        }
        if (seq <= at.lastSeq) seq = at.lastSeq + 1;
        at.lastSeq = seq;
        return seq;
    }

    // The next row of `table`, its columns written by `columns` with any codec; `key` is its
    // second column where owners have many rows.
    template <class F>
    void Row(DbTableId table, int64_t key, F&& columns) {
        Cursor& at = CursorOf(table);
        ++at.live;
        const bool keyed = ServerDatabase::HasRowKeys(table);
        const size_t kept = at.kept ? at.kept->size() : 0;
        while (keyed && at.at < kept && KeyOf((*at.kept)[at.at]) < key) Remove(table, (*at.kept)[at.at++]);
        if (at.at < kept && (!keyed || KeyOf((*at.kept)[at.at]) == key)) {
            RowSame same((*at.kept)[at.at++], m_scratch);
            columns(same);
            if (same.Same()) return;
        }
        RowOut out(m_scratch);
        columns(out);
        m_round.rows.push_back({ServerStore::Round::Put, table, m_owner, DbValue::Of(key), out.Done()});
    }

    // The owner's rows of `tables` are all told: the kept ones the state did not bring go.
    template <size_t N>
    void End(const DbTableId (&tables)[N]) {
        for (DbTableId table : tables) {
            Cursor& at = CursorOf(table);
            const size_t kept = at.kept ? at.kept->size() : 0;
            if (at.live == 0 && kept > 0) {
                m_round.rows.push_back({ServerStore::Round::Erase, table, m_owner, DbValue{}, {}});
                continue;
            }
            while (at.at < kept) Remove(table, (*at.kept)[at.at++]);
        }
    }

private:
    struct Cursor {
        bool found = false;
        const std::vector<DbPacked>* kept = nullptr;  // the owner's kept rows of the table
        size_t at = 0;                                // the next kept row to compare
        size_t live = 0;                              // the rows the state brought
        size_t seqAt = 0;                             // the next kept row a seq is looked for at
        int64_t lastSeq = -1;
        std::unique_ptr<std::map<int64_t, int64_t>> identities;  // each kept identity's seq, once needed
    };
    Cursor& CursorOf(DbTableId table) {
        Cursor& at = m_cursors[size_t(table)];
        if (!at.found) {
            at.found = true;
            const KeptTable& rows = m_kept[size_t(table)];
            const auto owner = rows.find(m_owner);
            at.kept = owner == rows.end() ? nullptr : &owner->second;
        }
        return at;
    }
    static int64_t IdentityOf(const DbPacked& row, size_t column) { return ColumnOf(row, column); }
    void Remove(DbTableId table, const DbPacked& row) {
        m_round.rows.push_back({ServerStore::Round::Remove, table, m_owner, DbValue::Of(KeyOf(row)), {}});
    }

    const KeptTables& m_kept;
    const DbValue& m_owner;
    ServerStore::Round& m_round;
    std::string& m_scratch;
    std::array<Cursor, kDbTables> m_cursors;
};

// A round's rows as the database's changes (pointing into the round).
void Changes(const ServerStore::Round& round, std::vector<ServerDatabase::Change>& owners,
             std::vector<ServerDatabase::RowChange>& rows) {
    using Round = ServerStore::Round;
    for (const Round::Row& r : round.rows) {
        if (r.what == Round::Erase)
            owners.push_back({r.table, r.owner, nullptr});
        else
            rows.push_back({r.table, r.what == Round::Put ? &r.row : nullptr, r.owner, r.key});
    }
}

// ---- The state as rows ----

// The column that tells apart the elements of a list kept in seq order: an item's object, a
// mail's id, a club member's character, a club request's id, a board message's id.
constexpr size_t kObjectColumn = 2, kMailColumn = 2, kMemberColumn = 2, kRequestColumn = 3,
                 kMessageColumn = 2;

void AccountRows(const Account& account, OwnerDiff& out) {
    out.Row(DbTableId::Accounts, 0, [&](auto& c) { AccountColumns(c, *account.info, account.balance); });
}

// The character's rows of the parts named (GameServer::KeptParts).
void CharacterRows(const Character& s, const std::string& account, size_t slot, uint8_t parts,
                   OwnerDiff& out) {
    const int64_t id = s.info.id;
    if (parts & kKeptRow)
        out.Row(DbTableId::Characters, 0, [&](auto& c) { CharacterColumns(c, s, account, slot); });
    for (size_t n = 0; parts & kKeptItems && n < s.items.size(); ++n) {
        const ItemObject& object = s.items[n];
        const int64_t seq = out.Seq(DbTableId::Items, object.objectId, kObjectColumn);
        out.Row(DbTableId::Items, seq, [&](auto& c) {
            c.Int(id).Int(seq);
            ObjectColumns(c, object);
        });
    }
    if (!(parts & kKeptRest)) return;
    for (const auto& best : s.missionBest)
        out.Row(DbTableId::Missions, best.first,
                [&](auto& c) { c.Int(id).Int(best.first).Int(best.second); });
    for (const auto& quest : s.questWins)
        out.Row(DbTableId::Quests, quest.first,
                [&](auto& c) { c.Int(id).Int(quest.first).Int(quest.second); });
    if (s.runningQuest != 0)
        out.Row(DbTableId::RunningQuests, 0, [&](auto& c) { RunningQuestColumns(c, id, s); });
    for (const auto& relation : s.relations)
        out.Row(DbTableId::Relations, relation.first, [&](auto& c) {
            c.Int(id).Int(relation.first).Int(relation.second.isFriend).Text(relation.second.comment);
        });
    for (const Mail& mail : s.mails) {
        const int64_t seq = out.Seq(DbTableId::Mails, mail.id, kMailColumn);
        out.Row(DbTableId::Mails, seq, [&](auto& c) { MailColumns(c, id, seq, mail); });
    }
}

void ClubRows(const Club& k, OwnerDiff& out) {
    const int64_t owner = k.id;
    out.Row(DbTableId::Clubs, 0, [&](auto& c) { ClubColumns(c, k); });
    for (const ClubMember& m : k.members) {
        const int64_t seq = out.Seq(DbTableId::ClubMembers, m.character, kMemberColumn);
        out.Row(DbTableId::ClubMembers, seq,
                [&](auto& c) { c.Int(owner).Int(seq).Int(m.character).Int(m.rank).Real(m.joined); });
    }
    for (int kind = 0; kind < 2; ++kind)
        for (const ClubApplication& r : kind == 0 ? k.applications : k.invitations) {
            const int64_t seq = out.Seq(DbTableId::ClubRequests, r.id, kRequestColumn);
            out.Row(DbTableId::ClubRequests, seq, [&](auto& c) { RequestColumns(c, owner, seq, kind, r); });
        }
    for (const ClubBoardMessage& m : k.board) {
        const int64_t seq = out.Seq(DbTableId::ClubBoard, m.id, kMessageColumn);
        out.Row(DbTableId::ClubBoard, seq, [&](auto& c) { BoardColumns(c, owner, seq, m); });
    }
}

// The game masters' mail is the latest few, in order, told by their place alone.
void GameMasterRows(const std::deque<GameServer::GameMasterMail>& mails, OwnerDiff& out) {
    for (size_t seq = 0; seq < mails.size(); ++seq)
        out.Row(DbTableId::GameMasterMail, int64_t(seq),
                [&](auto& c) { GameMasterColumns(c, seq, mails[seq]); });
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

// The kept rows of one owner in the given tables, unpacked.
std::vector<DbRow> Unpacked(const std::vector<DbPacked>& packed) {
    std::vector<DbRow> rows;
    for (const DbPacked& row : packed) rows.push_back(Unpack(row));
    return rows;
}
template <size_t N>
OwnerRows RowsOf(const KeptTables& tables, const DbValue& owner, const DbTableId (&kinds)[N]) {
    OwnerRows rows;
    for (DbTableId t : kinds) {
        const auto found = tables[size_t(t)].find(owner);
        if (found != tables[size_t(t)].end()) rows[size_t(t)] = Unpacked(found->second);
    }
    return rows;
}

// The kept slot of a character (its place among its account's), from its kept row.
size_t KeptSlot(const KeptTables& tables, uint32_t id) {
    const auto& characters = tables[size_t(DbTableId::Characters)];
    const auto found = characters.find(OwnerOf(id));
    if (found == characters.end() || found->second.empty()) return 0;
    return size_t(std::max<int64_t>(ColumnOf(found->second.front(), 2), 0));
}

}  // namespace

void ServerStore::Mark(const GameServer::AccountState& account) {
    ++m_marks;
    if (m_database) m_marked.accounts.Add(account.info->name, &account);
}

void ServerStore::MarkCharacter(uint32_t id, uint8_t parts) {
    ++m_marks;
    if (m_database) m_marked.characters.Add(id, parts);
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
    static constexpr DbTableId kAccountTables[] = {DbTableId::Accounts};
    static constexpr DbTableId kGameMasterTables[] = {DbTableId::GameMasterMail};
    static constexpr DbTableId kCounterTables[] = {DbTableId::Counters};
    std::string scratch;
    // The owners to look at: the marked ones, or every one in the world or among the kept rows.
    MarkList<std::string, const Account*> allAccounts;
    MarkList<uint32_t, uint8_t> allCharacters;
    std::set<uint32_t> allClubs;
    if (all) {
        for (const auto& entry : m_server.m_accounts) allAccounts.Add(entry.first, entry.second.get());
        for (const auto& entry : m_written[size_t(DbTableId::Accounts)])
            allAccounts.Add(entry.first.text, nullptr);
        for (const auto& entry : m_server.m_characters) allCharacters.Add(entry.first, kKeptAll);
        for (const auto& entry : m_server.m_clubPart->m_clubs) allClubs.insert(entry.first);
        for (DbTableId t : kCharacterTables)
            for (const auto& entry : m_written[size_t(t)])
                allCharacters.Add(uint32_t(entry.first.integer), kKeptAll);
        for (DbTableId t : kClubTables)
            for (const auto& entry : m_written[size_t(t)]) allClubs.insert(uint32_t(entry.first.integer));
        allAccounts.Sort();
        allCharacters.Sort();
    }
    for (const auto& [name, account] : all ? allAccounts : marked.accounts) {
        const DbValue owner = OwnerOf(name);
        OwnerDiff out(m_written, owner, round, scratch);
        if (account) AccountRows(*account, out);
        out.End(kAccountTables);
    }
    for (const auto& [id, marks] : all ? allCharacters : marked.characters) {
        const DbValue owner = OwnerOf(id);
        OwnerDiff out(m_written, owner, round, scratch);
        const Character* c = m_server.FindCharacter(id);
        // A character that is gone goes with all its rows.
        const uint8_t parts = c ? marks : uint8_t(kKeptAll);
        if (c) {
            const auto& own = c->account->characters;
            const size_t slot = size_t(std::find(own.begin(), own.end(), c) - own.begin());
            CharacterRows(*c, c->account->info->name, slot, parts, out);
        }
        if (parts & kKeptRow) out.End(kCharacterRowTables);
        if (parts & kKeptItems) out.End(kItemTables);
        if (parts & kKeptRest) out.End(kRestTables);
    }
    for (uint32_t id : all ? allClubs : marked.clubs) {
        const DbValue owner = OwnerOf(id);
        OwnerDiff out(m_written, owner, round, scratch);
        if (const Club* k = m_server.m_clubPart->FindClub(id)) ClubRows(*k, out);
        out.End(kClubTables);
    }
    if (all || marked.gameMasterMail) {
        const DbValue owner = OwnerOf(0u);
        OwnerDiff out(m_written, owner, round, scratch);
        GameMasterRows(m_server.m_gameMasterMail, out);
        out.End(kGameMasterTables);
    }
    const std::pair<const char*, uint32_t> counters[] = {{kNextObject, m_server.m_nextObjectId},
                                                         {kNextMail, m_server.m_nextMailId},
                                                         {kNextClub, m_server.m_clubPart->m_nextClubId},
                                                         {kNextCharacter, m_server.m_nextCharacterId},
                                                         {kPrizeDraws, m_server.m_itemPart->m_drawCount}};
    // Entries rather than structured bindings: a lambda may not capture a binding in C++17.
    for (const auto& counter : counters) {
        const DbValue owner = OwnerOf(std::string(counter.first));
        OwnerDiff out(m_written, owner, round, scratch);
        out.Row(DbTableId::Counters, 0,
                [&](auto& c) { c.Text(std::string(counter.first)).Int(counter.second); });
        out.End(kCounterTables);
    }
}

// The thread that writes the rounds handed to it, in order; the rounds that wait when it comes
// to them go in one transaction, each after the one before. After a failed write it writes
// nothing (each round after it ends as not written) until told to go on.
class ServerStore::Writer {
public:
    explicit Writer(ServerDatabase& database) : m_database(database), m_thread([this] { Run(); }) {}
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_one();
        m_thread.join();
        if (m_wakeSocket != platform::kInvalidSocket) platform::CloseSocketHandle(m_wakeSocket);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Push(uint64_t number, std::unique_ptr<Round> round) {
        bool idle = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.push_back({number, std::move(round)});
            ++m_underWay;
            idle = m_idle;
        }
        // A thread at work takes the job when it comes back for more.
        if (idle) m_work.notify_one();
    }
    // What was handed over from now on is written again.
    void Resume() { Push(0, nullptr); }
    // Ends are told as well by a datagram to 127.0.0.1:`port`, to whoever waits on its sockets
    // for them (Listen); 0: none.
    void WakeAt(uint16_t port) { m_wakePort = port; }
    // The caller is about to wait on its sockets: from now on an end sends the datagram. False
    // when an end is there already (the caller then takes it without waiting).
    bool Listen() {
        m_listening = true;
        return m_told.load() == 0;
    }
    void StopListening() { m_listening = false; }
    // Whether an end waits to be taken: a look without the lock, which most rounds need no more.
    bool Told() const { return m_told.load() > 0; }
    // The next write that ended (with `wait`, once one ends while writes are under way); false
    // when there is none.
    bool Take(uint64_t& number, bool& written, std::string& error, bool wait) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (wait) m_ended.wait(lock, [&] { return !m_results.empty() || m_underWay == 0; });
        if (m_results.empty()) return false;
        number = m_results.front().number;
        written = m_results.front().written;
        error = std::move(m_results.front().error);
        m_results.pop_front();
        --m_told;
        return true;
    }

private:
    struct Job {
        uint64_t number;
        std::unique_ptr<Round> round;  // none: go on after a failure
    };
    struct Result {
        uint64_t number;
        bool written;
        std::string error;
    };
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_idle = true;
            m_work.wait(lock, [&] { return m_stop || !m_jobs.empty(); });
            m_idle = false;
            if (m_jobs.empty()) return;
            WriteJobs(lock);
            if (m_listening.load()) Wake(lock);
        }
    }
    // The rounds waiting, up to a word to go on, in one transaction (the lock held on entry and
    // on return, not while writing).
    void WriteJobs(std::unique_lock<std::mutex>& lock) {
        std::vector<Job> jobs;
        while (!m_jobs.empty() && m_jobs.front().round) {
            jobs.push_back(std::move(m_jobs.front()));
            m_jobs.pop_front();
        }
        if (jobs.empty()) {
            m_jobs.pop_front();
            m_failing = false;
            --m_underWay;
            m_ended.notify_all();
            return;
        }
        bool written = false;
        std::string error;
        if (!m_failing) {
            lock.unlock();
            std::vector<ServerDatabase::Batch> batches(jobs.size());
            for (size_t j = 0; j < jobs.size(); ++j)
                Changes(*jobs[j].round, batches[j].owners, batches[j].rows);
            written = m_database.ApplyBatches(batches, &error);
            batches.clear();
            for (Job& job : jobs) job.round.reset();
            lock.lock();
        }
        m_failing = !written;
        for (const Job& job : jobs) m_results.push_back({job.number, written, error});
        m_underWay -= jobs.size();
        m_told += jobs.size();
        m_ended.notify_all();
        // Rounds that came meanwhile are the thread's.
        if (!m_jobs.empty()) m_work.notify_one();
    }
    void Wake(std::unique_lock<std::mutex>& lock) {
        const uint16_t port = m_wakePort;
        if (port == 0) return;
        lock.unlock();
        if (m_wakeSocket == platform::kInvalidSocket) m_wakeSocket = platform::OpenUdpSocket();
        const uint8_t byte = 1;
        platform::SendToSocket(m_wakeSocket, platform::MakeSocketAddressV4(platform::kLoopbackAddress, port),
                               &byte, 1);
        lock.lock();
    }

    ServerDatabase& m_database;
    std::mutex m_mutex;
    std::condition_variable m_work, m_ended;
    std::deque<Job> m_jobs;
    std::deque<Result> m_results;
    size_t m_underWay = 0;   // jobs handed over whose end is not told yet
    bool m_idle = false;     // the thread waits for work
    bool m_failing = false;  // the last one failed, and nothing was told to go on since
    bool m_stop = false;
    // Whether the server waits on its sockets, and the ends not taken yet: an end sends the
    // datagram, or the server sees it before it waits.
    std::atomic<bool> m_listening{false};
    std::atomic<size_t> m_told{0};
    std::atomic<uint16_t> m_wakePort{0};
    platform::SocketHandle m_wakeSocket = platform::kInvalidSocket;  // the thread's own
    std::thread m_thread;                                            // last: it starts once the rest is made
};

ServerStore::ServerStore(GameServer& server) : m_server(server) {}

ServerStore::~ServerStore() {
    m_writer.reset();
}

void ServerStore::WakeAt(uint16_t port) {
    if (m_writer) m_writer->WakeAt(port);
}

bool ServerStore::ListenForEnds() {
    return !m_writer || m_writer->Listen();
}

void ServerStore::StopListening() {
    if (m_writer) m_writer->StopListening();
}

bool ServerStore::ApplyNow(Round& round, const char* what) {
    std::vector<ServerDatabase::Change> owners;
    std::vector<ServerDatabase::RowChange> rows;
    Changes(round, owners, rows);
    if (owners.empty() && rows.empty() && !m_database->IsNew()) return true;
    std::string error;
    if (!m_database->Apply(owners, rows, &error)) {
        if (!m_failing) m_server.m_log.Line("%s; %s", error.c_str(), what);
        m_failing = true;
        return false;
    }
    WrittenAgain();
    KeepRound(round, nullptr);
    return true;
}

void ServerStore::KeepRound(Round& round, std::vector<Undo>* undo) {
    if (undo) undo->resize(round.rows.size());
    for (size_t r = 0; r < round.rows.size(); ++r)
        KeepRow(m_written, round.rows[r], undo ? &(*undo)[r] : nullptr);
}

void ServerStore::Failed(const std::string& error) {
    if (!m_failing)
        m_server.m_log.Line("%s; the round's changes are answered as failed and undone", error.c_str());
    m_failing = true;
}

void ServerStore::WrittenAgain() {
    if (m_failing) m_server.m_log.Line("database %s: written again", m_database->Path().c_str());
    m_failing = false;
}

bool ServerStore::Attach(std::unique_ptr<ServerDatabase> database, std::string* error) {
    if (!m_server.m_sessions.empty()) {
        if (error) *error = "a database is attached before any log-on";
        return false;
    }
    if (database->IsNew()) {
        m_database = std::move(database);
        m_written = {};
        m_server.m_log.Line("database %s: %s; writing the data folder's world (%zu accounts, %zu characters)",
                            m_database->Path().c_str(),
                            m_database->HadEmptyTables()
                                ? "holds this server's tables and no world (its first start did not end)"
                                : "new",
                            m_server.m_accounts.size(), m_server.m_characters.size());
        Round round;
        Collect(Marked{}, true, round);
        if (!ApplyNow(round, "the data folder's world is not written")) {
            if (error) *error = "the database " + m_database->Path() + " could not be written with the world";
            m_database.reset();
            return false;
        }
        m_server.m_log.Line("database %s: the data folder's world written", m_database->Path().c_str());
        m_writer = std::make_unique<Writer>(*m_database);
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
    for (size_t t = 0; t < kDbTables; ++t) {
        m_written[t].clear();
        for (const auto& [owner, rows] : tables[t])
            for (const DbRow& row : rows) m_written[t][owner].push_back(Pack(row));
    }
    if (m_database->BroughtFrom() != 0)
        m_server.m_log.Line("database %s: brought from schema version %d to %d", m_database->Path().c_str(),
                            m_database->BroughtFrom(), ServerDatabase::kSchemaVersion);
    m_server.m_log.Line("database %s: %zu accounts, %zu characters read", m_database->Path().c_str(),
                        m_server.m_accounts.size(), m_server.m_characters.size());
    m_writer = std::make_unique<Writer>(*m_database);
    return true;
}

void ServerStore::MarkFact(Character& character, std::function<void(Character&)> change, uint8_t parts) {
    change(character);
    if (!m_database) return;
    m_marked.characters.Add(character.info.id, parts);
    m_facts.push_back({character.info.id, parts, std::move(change)});
}

uint64_t ServerStore::Write(bool wait, std::vector<Ended>& ended) {
    const uint64_t now = Now();
    CountRows(now);
    const uint64_t number = m_nextRound++;
    if (!m_database) {
        m_marked = Marked{};
        ended.push_back({number, true});
        return number;
    }
    m_failedNow = false;
    TakeEnds(false, ended);
    // This round's changes were made on what a failed write changed: they went back with it.
    if (m_failedNow) {
        ended.push_back({number, false});
        return number;
    }
    InFlight round;
    round.number = number;
    // What a failed write left alone (facts, the counters of ids) is tried again once a second;
    // a round that marked something takes it along.
    const bool left = !m_facts.empty() || m_countersWaiting;
    if (!m_marked.Empty() || (left && now >= m_retryAt)) {
        if (m_marked.Empty()) m_retryAt = now + 1000000;
        round.marked = std::move(m_marked);
        m_marked = std::move(m_spareMarked);
        m_marked.Clear();
        m_spareMarked = Marked{};
        round.facts = std::move(m_facts);
        m_facts.clear();
        for (const Fact& fact : round.facts) round.marked.characters.Add(fact.character, fact.parts);
        round.marked.Sort();
        auto rows = std::make_unique<Round>();
        Collect(round.marked, false, *rows);
        round.collected = true;
        round.rows = rows->rows.size();
        if (!rows->rows.empty()) {
            KeepRound(*rows, &round.undo);
            round.job = true;
            m_writer->Push(number, std::move(rows));
        }
    }
    m_rounds.push_back(std::move(round));
    TakeEnds(wait, ended);
    return number;
}

void ServerStore::TakeEnds(bool wait, std::vector<Ended>& ended) {
    const auto told = [&](uint64_t number, bool written, const std::string& error) {
        // A round that a failure before it ended already is not there.
        for (InFlight& round : m_rounds)
            if (round.number == number) {
                round.done = true;
                round.written = written;
                if (!written) Failed(error);
            }
    };
    uint64_t number = 0;
    bool written = false;
    std::string error;
    for (;;) {
        while (m_writer && m_writer->Told() && m_writer->Take(number, written, error, false))
            told(number, written, error);
        // The rounds at the front end in order: written, or with nothing to write.
        while (!m_rounds.empty() &&
               (!m_rounds.front().job || (m_rounds.front().done && m_rounds.front().written))) {
            InFlight& round = m_rounds.front();
            if (round.job) {
                WrittenAgain();
                ++m_roundsWritten;
                m_rowsWritten += round.rows;
                m_factsTold = 0;
            }
            if (round.collected) m_countersWaiting = false;
            ended.push_back({round.number, true});
            if (round.marked.Room() > m_spareMarked.Room()) {
                round.marked.Clear();
                m_spareMarked = std::move(round.marked);
            }
            m_rounds.pop_front();
        }
        if (!m_rounds.empty() && m_rounds.front().done) return FailFrom(0, ended);
        if (!wait || m_rounds.empty() || !m_writer->Take(number, written, error, true)) return;
        told(number, written, error);
    }
}

void ServerStore::FailFrom(size_t first, std::vector<Ended>& ended) {
    // The kept rows as they were before the first failed round, the rounds after it undone first.
    for (size_t r = m_rounds.size(); r-- > first;)
        for (size_t u = m_rounds[r].undo.size(); u-- > 0;) UndoRow(m_written, m_rounds[r].undo[u]);
    Marked marked = std::move(m_marked);
    m_marked = Marked{};
    std::vector<Fact> facts;
    for (size_t r = first; r < m_rounds.size(); ++r) {
        marked.Add(m_rounds[r].marked);
        for (Fact& fact : m_rounds[r].facts) facts.push_back(std::move(fact));
    }
    for (Fact& fact : m_facts) facts.push_back(std::move(fact));
    m_facts = std::move(facts);
    marked.Sort();
    Restore(marked);
    m_countersWaiting = true;
    m_retryAt = Now() + 1000000;
    if (m_facts.size() > m_factsTold) {
        std::set<uint32_t> characters;
        for (const Fact& fact : m_facts) characters.insert(fact.character);
        m_server.m_log.Line(
            "database %s: what the players were told happened (%zu changes of %zu characters) "
            "is kept for a later write",
            m_database->Path().c_str(), m_facts.size(), characters.size());
        m_factsTold = m_facts.size();
    }
    for (size_t r = first; r < m_rounds.size(); ++r) ended.push_back({m_rounds[r].number, false});
    m_rounds.erase(m_rounds.begin() + long(first), m_rounds.end());
    m_writer->Resume();
    m_failedNow = true;
}

void ServerStore::Marked::Add(const Marked& other) {
    accounts.Append(other.accounts);
    characters.Append(other.characters);
    clubs.insert(other.clubs.begin(), other.clubs.end());
    gameMasterMail = gameMasterMail || other.gameMasterMail;
}

void ServerStore::CountRows(uint64_t now) {
    if (m_minuteStart == 0) m_minuteStart = now;
    if (now - m_minuteStart < 60000000) return;
    if (m_roundsWritten > 0 && m_database)
        m_server.m_log.Line("database %s: %llu rounds wrote %llu rows in the last minute",
                            m_database->Path().c_str(), static_cast<unsigned long long>(m_roundsWritten),
                            static_cast<unsigned long long>(m_rowsWritten));
    m_minuteStart = now;
    m_roundsWritten = m_rowsWritten = 0;
}

void ServerStore::Finish() {
    if (!m_database) return;
    // Every write under way ends, and what is marked or was left by a failed write is written.
    std::vector<Ended> ended;
    m_retryAt = 0;
    Write(true, ended);
    if (!m_facts.empty() || m_countersWaiting) {
        m_server.m_log.Line("database %s: what the last rounds changed is not written at the stop%s",
                            m_database->Path().c_str(),
                            m_facts.empty() ? "" : "; what the players were told happened is not kept");
        return;
    }
    Round round;
    Collect(Marked{}, true, round);
    std::set<std::pair<DbTableId, DbValue>> told;
    for (const Round::Row& r : round.rows)
        if (told.insert({r.table, r.owner}).second)
            m_server.m_log.Line("database %s: the rows of table %s (owner %s) %s; written at the stop",
                                m_database->Path().c_str(), DbTableName(r.table), OwnerText(r.owner).c_str(),
                                kUnmarkedChange);
    ApplyNow(round, "what the rounds left is not written at the stop");
}

void ServerStore::Restore(const Marked& marked) {
    auto& characters = m_server.m_characters;
    std::set<Account*> reordered;
    for (const auto& [name, account] : marked.accounts)
        if (const auto found = m_server.m_accounts.find(name); found != m_server.m_accounts.end())
            reordered.insert(found->second.get());
    const auto fault = [&](const RowFault& f, const DbValue& owner) {
        m_fault = "database " + m_database->Path() + ": a kept row does not read back: " + Damaged(f, owner);
    };
    for (const auto& entry : marked.characters) {
        const uint32_t id = entry.first;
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
    for (const auto& [name, account] : marked.accounts) {
        const auto found = m_server.m_accounts.find(name);
        const auto kept = m_written[size_t(DbTableId::Accounts)].find(OwnerOf(name));
        if (found == m_server.m_accounts.end() || kept == m_written[size_t(DbTableId::Accounts)].end())
            continue;
        AccountInfo info;
        int32_t balance = 0;
        RowFault f;
        if (!ReadAccount(Unpacked(kept->second), info, balance, f)) return fault(f, OwnerOf(name));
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
    // What happened whatever the store says stays: the facts go on their characters again.
    for (const Fact& fact : m_facts)
        if (Character* c = m_server.FindCharacter(fact.character); c && marked.characters.Has(fact.character))
            fact.change(*c);
    if (marked.gameMasterMail) {
        const auto kept = m_written[size_t(DbTableId::GameMasterMail)].find(OwnerOf(0u));
        std::deque<GameServer::GameMasterMail> mails;
        RowFault f;
        if (kept != m_written[size_t(DbTableId::GameMasterMail)].end() &&
            !ReadGameMasterMail(Unpacked(kept->second), mails, f))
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
