/*
 * Turns the XML files of a data folder into one ServerData and refuses the load at the first
 * fault, with a message that names the file and, where an element is known, its line.
 * LoadServerData empties the result, then passes each file it finds through ReadFileText and
 * ReadServerDataFile, which parses the text and picks the reader that matches the file name. Those
 * readers walk the children of the root with ForChildren and take attributes through a shared
 * Reader, which checks form and range before a value is used. What one file says about another is
 * checked only after the last file is in, so the order of reading does not matter for those
 * checks. A failed load can leave the result half filled, so its contents count only when true
 * came back.
 */
#include "server/ServerData.h"

#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "platform/TextCodec.h"
#include "server/PasswordHash.h"
#include "xml/OrvoXmlDocument.h"

namespace orvoserver {

namespace {

// Held in two places: ReadFileText stops a file while it is still being read, and
// ReadServerDataFile checks again for callers that hand it text from elsewhere.
constexpr size_t kMaxFileSize = 16u * 1024u * 1024u;
// The range of an account's 'lastSlot', 0 to 2, follows from this number, so the two have to
// change together.
constexpr size_t kMaxCharacters = 3;
// 31 units of two bytes are 62, and the terminator's two make 64.
constexpr size_t kMaxNameUnits = 31;       // a 64-byte name field with its terminator
// 36 units of two bytes are 72, and the terminator's two make 74.
constexpr size_t kMaxEventRoomUnits = 36;  // the 74-byte room name of an event's room data
// Counted in bytes of UTF-8, not characters. The messages spell the limit out as 1000, so a change
// here needs one there too.
constexpr size_t kMaxTextBytes = 1000;
constexpr size_t kMaxRecords = 1000;  // missions, quests and events of a file, results of a character
constexpr size_t kMaxBonuses = 255;   // the value count byte of an item object record
// Training levels run from 0 to 49. The same number bounds the list of level percentages in
// <attributes>.
constexpr size_t kMaxTrainingLevels = 50;

// Reports the first fault of a file with the line of the element it was found at.
class Reader {
public:
    // Only the pointer to `error` is kept, so the string must outlive the Reader. Null is allowed:
    // faults then show only as false.
    Reader(const std::string& file, std::string* error) : m_file(file), m_error(error) {}

    // The result is false in every case, so a check can report and leave in one statement, `return
    // r.Fail(...)`. With a node the text reads like "items.xml:12: a second item with id 7000";
    // with null the line is left out, for faults that belong to the whole file. A later call would
    // overwrite the message, so callers must stop at the first false.
    bool Fail(const xmlNode* node, const std::string& reason) {
        if (m_error) {
            std::ostringstream text;
            text << m_file;
            if (node) text << ":" << xmlGetLineNo(node);
            text << ": " << reason;
            *m_error = text.str();
        }
        return false;
    }

    // The type is compared first because the children of an element also include text and comment
    // nodes, which have names of their own that must not match.
    static bool Is(const xmlNode* node, const char* name) {
        return node->type == XML_ELEMENT_NODE &&
               std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
    }

    // False means only that the attribute is absent, and `value` is then left alone, which is what
    // lets defaults survive in the methods below. An attribute that is present but empty gives
    // true and an empty string. Nothing is reported here; the caller decides whether absence is a
    // fault.
    static bool Text(const xmlNode* node, const char* name, std::string& value) {
        // xmlGetProp returns a copy that the caller owns, so it is copied into the string and
        // released with xmlFree before leaving.
        xmlChar* text = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
        if (!text) return false;
        value = reinterpret_cast<const char*>(text);
        xmlFree(text);
        return true;
    }

    // A decimal integer (optionally signed) in [low, high]; `required` says whether it may be
    // missing, in which case `value` keeps its default.
    template <class T>
    bool Number(const xmlNode* node, const char* name, int64_t low, int64_t high, T& value, bool required) {
        // `value` is written only once every check has passed. The cast to T at the end does not
        // check anything, so a caller must choose `low` and `high` so that both fit T.
        std::string text;
        if (!Text(node, name, text))
            return required ? Fail(node, std::string("'") + name + "' is missing") : true;
        size_t i = 0;
        bool negative = false;
        // One sign may stand in front and is stepped over, so "+5" is read as 5 and "-" alone
        // fails on the next line because no digit follows.
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
        // At most twelve digits are taken, so the sum below stays under 10^12 and cannot overflow
        // 64 bits, while the widest range asked for, up to 4294967295, needs only ten. Leading
        // zeros count as digits: thirteen of them are refused although the value is 0.
        if (i == text.size() || text.size() - i > 12)
            return Fail(node, std::string("'") + name + "' is not a number: " + text);
        int64_t n = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9')
                return Fail(node, std::string("'") + name + "' is not a number: " + text);
            n = n * 10 + (text[i] - '0');
        }
        if (negative) n = -n;
        if (n < low || n > high) return Fail(node, std::string("'") + name + "' is out of range: " + text);
        value = static_cast<T>(n);
        return true;
    }

    // Whole numbers in [low, high] separated by blanks, at most `most` of them; may be missing.
    template <class T>
    bool Numbers(const xmlNode* node, const char* name, int64_t low, int64_t high, size_t most,
                 std::vector<T>& values) {
        // A missing attribute leaves `values` as they were, but one that is present replaces them,
        // so an empty attribute gives an empty list. On a fault the numbers read before it stay in
        // `values`; callers give up on the whole record then.
        std::string text;
        if (!Text(node, name, text)) return true;
        std::istringstream words(text);
        std::string word;
        values.clear();
        while (words >> word) {
            int64_t n = 0;
            // from_chars takes a minus sign but no plus, unlike Number above. Comparing `end` with
            // the end of the word refuses trailing characters, so "12x" does not pass as 12. A
            // number too large for 64 bits sets `ec` and is reported as not a number.
            const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
            if (ec != std::errc() || end != word.data() + word.size())
                return Fail(node,
                            std::string("'") + name + "' holds something that is not a number: " + word);
            if (n < low || n > high)
                return Fail(node, std::string("'") + name + "' holds a number out of range: " + word);
            // Tested before the number is added: with `most` at 2, "1 2 3" fails at the third
            // word, and the list does not grow past its limit. Callers that copy the list into a
            // fixed array depend on this.
            if (values.size() == most)
                return Fail(
                    node, std::string("'") + name + "' holds more than " + std::to_string(most) + " numbers");
            values.push_back(static_cast<T>(n));
        }
        return true;
    }

    // Text that must fit a 64-byte name field of the wire (31 UTF-16 units).
    bool Name(const xmlNode* node, const char* attribute, std::string& value, bool required = true) {
        // `required` decides two things: whether the attribute may be missing and whether it may
        // be empty. An optional name that is missing keeps the caller's default.
        if (!Text(node, attribute, value))
            return required ? Fail(node, std::string("'") + attribute + "' is missing") : true;
        // The encoding is checked before the length, since counting UTF-16 units makes sense only
        // for valid UTF-8. Units are not characters: one outside the basic plane takes two, so
        // sixteen such characters are 32 units and one too many.
        if (!platform::IsValidUtf8(value)) return Fail(node, std::string("'") + attribute + "' is not UTF-8");
        if (required && value.empty()) return Fail(node, std::string("'") + attribute + "' is empty");
        if (platform::Utf16LengthOfUtf8(value) > kMaxNameUnits)
            return Fail(node, std::string("'") + attribute + "' is longer than 31 characters");
        return true;
    }

    // A decimal number with an optional fraction, in [low, high].
    bool Real(const xmlNode* node, const char* name, float low, float high, float& value) {
        std::string text;
        // There is no `required` here: a missing attribute counts as success and keeps the
        // default. A caller that must know whether it was given asks Text itself, as the mission
        // readers do.
        if (!Text(node, name, text)) return true;
        float n = 0.0f;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // from_chars also accepts words such as "inf" and "nan". The test for a finite number has
        // to come before the range test, because a NaN compares false with both limits and would
        // pass it.
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(n))
            return Fail(node, std::string("'") + name + "' is not a number: " + text);
        if (n < low || n > high) return Fail(node, std::string("'") + name + "' is out of range: " + text);
        value = n;
        return true;
    }

    // Exactly `values.size()` decimal numbers in [low, high] separated by blanks; may be missing,
    // in which case `values` keep their defaults.
    template <size_t N>
    bool Reals(const xmlNode* node, const char* name, float low, float high, std::array<float, N>& values) {
        std::string text;
        if (!Text(node, name, text)) return true;
        std::istringstream words(text);
        // The numbers collect in a local array and reach `values` only when the whole list is
        // good, so a fault in the middle does not leave a mix of new numbers and defaults.
        std::array<float, N> read{};
        size_t count = 0;
        for (std::string word; words >> word; ++count) {
            float n = 0.0f;
            const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
            if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(n) || n < low ||
                n > high)
                return Fail(node, std::string("'") + name +
                                      "' holds something that is not a number in range: " + word);
            // This must come before the write below, which would otherwise go past the end of
            // `read` at the first surplus word.
            if (count == N)
                return Fail(node,
                            std::string("'") + name + "' holds more than " + std::to_string(N) + " numbers");
            read[count] = n;
        }
        // Too few numbers are a fault as well, which includes an attribute that is present but
        // empty. Leaving the attribute out is the way to keep the defaults.
        if (count != N)
            return Fail(node, std::string("'") + name + "' does not hold " + std::to_string(N) + " numbers");
        values = read;
        return true;
    }

    // Free text of at most `bytes` bytes of UTF-8, or `units` UTF-16 units where a fixed wire
    // field holds it; may be missing.
    bool Words(const xmlNode* node, const char* name, std::string& value, size_t units = 0) {
        // The text goes into `value` before it is checked, so after a false `value` may hold the
        // refused text. An empty text is accepted.
        if (!Text(node, name, value)) return true;
        if (!platform::IsValidUtf8(value)) return Fail(node, std::string("'") + name + "' is not UTF-8");
        if (value.size() > kMaxTextBytes)
            return Fail(node, std::string("'") + name + "' is longer than 1000 bytes");
        // 0 units means that no fixed field is involved, and then only the limit in bytes holds.
        if (units && platform::Utf16LengthOfUtf8(value) > units)
            return Fail(
                node, std::string("'") + name + "' is longer than " + std::to_string(units) + " characters");
        return true;
    }

private:
    std::string m_file;
    // Not owned, and may be null.
    std::string* m_error;
};

// Visits the direct children of that name in document order and stops at the first one for which
// `each` returns false. Children with other names are passed over without a fault, and having none
// of the name is a success, so a caller that needs at least one must check for it.
template <class F>
bool ForChildren(const xmlNode* parent, const char* name, F&& each) {
    for (const xmlNode* n = parent->children; n; n = n->next)
        if (Reader::Is(n, name) && !each(n)) return false;
    return true;
}

// The items are kept in file order, and the same id may appear more than once. Only the range of
// the id is checked here; whether the item exists is settled in LoadServerData, once the item list
// has been read.
bool ReadItemsOfCharacter(Reader& r, const xmlNode* node, CharacterInfo& character) {
    return ForChildren(node, "item", [&](const xmlNode* n) {
        OwnedItem item;
        if (!r.Number(n, "id", 1, 99999, item.item, true) ||
            !r.Number(n, "count", 1, 65535, item.count, false) ||
            !r.Number(n, "tab", 0, 19, item.tab, false) ||
            !r.Number(n, "position", 0, 32767, item.position, false) ||
            !r.Number(n, "started", 0, 1, item.started, false) ||
            !r.Number(n, "expired", 0, 1, item.expired, false) ||
            !r.Numbers(n, "bonus", 1, 65535, kMaxBonuses, item.bonuses))
            return false;
        // Reached only when every attribute was good, so a broken item does not end up in the
        // list.
        character.items.push_back(item);
        return true;
    });
}

bool ReadProgressOfCharacter(Reader& r, const xmlNode* node, CharacterInfo& character) {
    // These catch a second entry with the same id within this one character. Missions and quests
    // have separate sets because their ids are separate: mission 5 and quest 5 may both appear.
    std::set<uint32_t> missions, quests;
    return ForChildren(node, "mission",
                       [&](const xmlNode* n) {
                           MissionResult result;
                           if (!r.Number(n, "id", 0, INT32_MAX, result.mission, true)) return false;
                           std::string real;
                           // The attribute's name chooses the kind of number: 'real' gives a
                           // decimal one, otherwise 'value' must be there with a whole one. Real
                           // alone could not tell a missing attribute from a given one, hence the
                           // look with Text first. When both are present, 'real' wins and 'value'
                           // is not read.
                           if (Reader::Text(n, "real", real)) {
                               float value = 0.0f;
                               if (!r.Real(n, "real", -1e9f, 1e9f, value)) return false;
                               // The bits of the float are stored in the field that otherwise
                               // holds a whole number, not a rounded value: 12.5 becomes
                               // 0x41480000. Whoever reads `value` has to look at `real` first,
                               // and LoadServerData makes sure that this flag agrees with the
                               // mission's own.
                               std::memcpy(&result.value, &value, sizeof value);
                               result.real = true;
                           } else if (!r.Number(n, "value", INT32_MIN, INT32_MAX, result.value, true)) {
                               return false;
                           }
                           if (!missions.insert(result.mission).second)
                               return r.Fail(n,
                                             "a second result of mission " + std::to_string(result.mission));
                           // Counted after the insertion, so a thousand results pass and the next
                           // one fails.
                           if (missions.size() > kMaxRecords)
                               return r.Fail(n, "at most 1000 mission results");
                           character.missions.push_back(result);
                           return true;
                       }) &&
           ForChildren(node, "quest", [&](const xmlNode* n) {
               QuestWins wins;
               if (!r.Number(n, "id", 1, INT32_MAX, wins.quest, true) ||
                   !r.Number(n, "wins", 0, 65535, wins.wins, false))
                   return false;
               if (!quests.insert(wins.quest).second)
                   return r.Fail(n, "a second record of quest " + std::to_string(wins.quest));
               if (quests.size() > kMaxRecords) return r.Fail(n, "at most 1000 quest records");
               character.quests.push_back(wins);
               return true;
           });
}

// Apart from the id and the name, an attribute may be left out, and the field then keeps the
// default of CharacterInfo. On false `c` is partly filled and the caller drops it.
bool ReadCharacter(Reader& r, const xmlNode* n, CharacterInfo& c) {
    if (!r.Number(n, "id", 1, INT32_MAX, c.id, true) || !r.Name(n, "name", c.name) ||
        !r.Number(n, "sex", 1, 2, c.sex, false) ||
        !r.Number(n, "starPoints", 0, 30000, c.starPoints, false) ||
        !r.Number(n, "stars", 0, 65535, c.stars, false) ||
        !r.Number(n, "emptyStars", 0, 65535, c.emptyStars, false) ||
        !r.Number(n, "experience", 0, INT32_MAX, c.experience, false) ||
        !r.Number(n, "member", 0, 1, c.member, false) || !r.Name(n, "comment", c.comment, false) ||
        !r.Number(n, "games", 0, INT32_MAX, c.games, false) ||
        !r.Number(n, "wins", 0, INT32_MAX, c.wins, false) ||
        !r.Number(n, "losses", 0, INT32_MAX, c.losses, false) ||
        !r.Number(n, "draws", 0, INT32_MAX, c.draws, false) ||
        !r.Number(n, "goals", 0, INT32_MAX, c.goals, false) ||
        !r.Number(n, "assists", 0, INT32_MAX, c.assists, false) ||
        !r.Number(n, "disconnects", 0, INT32_MAX, c.disconnects, false) ||
        !r.Number(n, "manner", -1000, 1000, c.manner, false) ||
        !r.Number(n, "friendMode", 0, UINT32_MAX, c.friendMode, false) ||
        !r.Number(n, "freeQuests", 0, 999, c.freeQuests, false) ||
        !r.Number(n, "doubleRewards", 0, 999, c.doubleRewards, false) ||
        !r.Number(n, "club", -1, INT32_MAX, c.club, false) || !r.Number(n, "role", 0, 3, c.role, false) ||
        !r.Number(n, "privilege", 0, 1, c.privilege, false))
        return false;
    // Added in 64 bits because the three counts may each reach 2147483647, and their sum would
    // wrap in 32. Fewer results than games are fine: 4 wins, 3 losses and 2 draws fit 10 games,
    // while 4, 4 and 3 make 11 and are refused.
    if (uint64_t(c.wins) + c.losses + c.draws > c.games)
        return r.Fail(n, "'wins', 'losses' and 'draws' are more than 'games'");
    // The lists are read into vectors first, as they may be shorter than the fixed arrays they are
    // meant for. The limits given to Numbers are the lengths of those arrays, which keeps the
    // copies below inside them.
    std::vector<uint32_t> outfit, grades, awards;
    if (!r.Numbers(n, "outfit", 0, 99999, kEquipSlots, outfit) ||
        !r.Numbers(n, "grades", 0, INT32_MAX, c.grades.size(), grades) ||
        !r.Numbers(n, "awards", 0, INT32_MAX, c.awards.size(), awards))
        return false;
    // Only as many places as the list has are overwritten: an outfit of "100 200" sets the first
    // two and leaves the rest at their defaults.
    std::copy(outfit.begin(), outfit.end(), c.outfit.begin());
    std::copy(grades.begin(), grades.end(), c.grades.begin());
    std::copy(awards.begin(), awards.end(), c.awards.begin());
    // Optional, so the result of Text is ignored on purpose. The birthday is kept as text, and its
    // limit is in bytes.
    Reader::Text(n, "birthday", c.birthday);
    if (c.birthday.size() > 31) return r.Fail(n, "'birthday' is longer than 31 bytes");
    return ReadItemsOfCharacter(r, n, c) && ReadProgressOfCharacter(r, n, c);
}

bool ReadAccounts(Reader& r, const xmlNode* root, ServerData& data) {
    if (!Reader::Is(root, "accounts")) return r.Fail(root, "the root element is not <accounts>");
    // Filled from the accounts already in `data` before the new ones are read, so a duplicate is
    // found across two calls as well as inside one file. Account names must be unique byte for
    // byte, so names that differ only in case are two accounts. Character ids must be unique over
    // all accounts, not just within one.
    std::set<std::string> names;
    std::set<uint32_t> characters;
    for (const AccountInfo& a : data.accounts) {
        names.insert(a.name);
        for (const CharacterInfo& c : a.characters) characters.insert(c.id);
    }
    return ForChildren(root, "account", [&](const xmlNode* n) {
        AccountInfo a;
        int banned = 0;
        if (!r.Name(n, "name", a.name) || !r.Number(n, "value", 0, UINT32_MAX, a.value, false) ||
            !r.Number(n, "balance", 0, INT32_MAX, a.balance, false) ||
            !r.Number(n, "lastSlot", 0, 2, a.lastSlot, false) || !r.Number(n, "banned", 0, 1, banned, false))
            return false;
        a.banned = banned != 0;
        if (!Reader::Text(n, "password", a.passwordHash)) return r.Fail(n, "'password' is missing");
        // A password that is not in the hashed form stops the load. The message names the account
        // and leaves out the value that was found.
        if (!IsPasswordHash(a.passwordHash))
            return r.Fail(n, "the password of '" + a.name +
                                 "' is not in its hashed form (orvo_server --hash-password)");
        if (!names.insert(a.name).second) return r.Fail(n, "a second account named '" + a.name + "'");
        bool ok = ForChildren(n, "character", [&](const xmlNode* cn) {
            // Tested before the character is read, so a fourth one is refused whatever it
            // contains.
            if (a.characters.size() == kMaxCharacters)
                return r.Fail(cn, "an account holds at most three characters");
            CharacterInfo c;
            if (!ReadCharacter(r, cn, c)) return false;
            // `c` is moved away two lines further down, so its id has to be taken before that.
            if (!characters.insert(c.id).second)
                return r.Fail(cn, "a second character with id " + std::to_string(c.id));
            a.characters.push_back(std::move(c));
            return true;
        });
        if (!ok) return false;
        data.accounts.push_back(std::move(a));
        return true;
    });
}

// The bonuses stand in items.xml next to the items, as children of the same root.
bool ReadBonuses(Reader& r, const xmlNode* root, ServerData& data) {
    return ForChildren(root, "bonus", [&](const xmlNode* n) {
        uint16_t id = 0;
        int32_t plus = 0;
        if (!r.Number(n, "id", 1, 65535, id, true) || !r.Number(n, "plus", 0, 100, plus, true)) return false;
        // emplace does not replace an entry that is already there; its second result is false for
        // a repeated id, and the first bonus stays. The other maps of this kind are filled the
        // same way.
        if (!data.bonusPlus.emplace(id, plus).second)
            return r.Fail(n, "a second bonus with id " + std::to_string(id));
        return true;
    });
}

// Each set's parts are items of the table, each of an equipment slot no other part fills.
bool CheckSets(Reader& r, const xmlNode* root, const ServerData& data) {
    for (const auto& [id, item] : data.items) {
        // One bit for each equipment slot that a part of this set has taken. Parts with tabs 0 and
        // 3 give binary 1001; another part with tab 3 finds its bit set and is refused.
        uint32_t slots = 0;
        for (uint32_t part : item.setParts) {
            const auto found = data.items.find(part);
            // CheckSets runs after the last item has been read, so a set may name parts that come
            // later in the file. The elements are no longer at hand by then, which is why the
            // fault is reported at the root and the text carries the set's id.
            if (found == data.items.end())
                return r.Fail(
                    root, "set " + std::to_string(id) + " names the unknown item " + std::to_string(part));
            const uint8_t tab = found->second.tab;
            // The tab is compared with kEquipSlots first because items may have tabs up to 19, and
            // not every one of those is worn. The bit is looked at only for a tab that is a slot.
            if (tab >= kEquipSlots || (slots & (1u << tab)) != 0)
                return r.Fail(root, "set " + std::to_string(id) +
                                        " has two parts of one slot, or a part that is worn in none");
            slots |= 1u << tab;
        }
    }
    return true;
}

bool ReadItems(Reader& r, const xmlNode* root, ServerData& data) {
    if (!Reader::Is(root, "items")) return r.Fail(root, "the root element is not <items>");
    // Bonuses, items and sets are separate passes over the same children, so they may be mixed in
    // the file. The fault reported is the first of the earliest pass, not necessarily the topmost
    // in the file.
    if (!ReadBonuses(r, root, data)) return false;
    return ForChildren(root, "item",
                       [&](const xmlNode* n) {
                           ItemInfo item;
                           std::string kind;
                           // Read as a number from 0 to 1 and turned into the flag afterwards, so
                           // that a word like "true" is refused.
                           uint8_t look = 0;
                           if (!r.Number(n, "id", 1, 99999, item.id, true) ||
                               !r.Name(n, "name", item.name, false) ||
                               !r.Number(n, "tab", 0, 19, item.tab, false) ||
                               !r.Number(n, "days", 0, 65535, item.days, false) ||
                               !r.Number(n, "look", 0, 1, look, false))
                               return false;
                           item.look = look != 0;
                           if (!r.Numbers(n, "set", 1, 99999, size_t(kEquipSlots), item.setParts))
                               return false;
                           // Optional, but when it is given it must be exactly one small letter:
                           // an empty text, "A" or "ab" is a fault.
                           if (Reader::Text(n, "kind", kind)) {
                               if (kind.size() != 1 || kind[0] < 'a' || kind[0] > 'z')
                                   return r.Fail(n, "'kind' is not one letter a to z");
                               item.kind = kind[0];
                           }
                           bool ok = ForChildren(n, "price", [&](const xmlNode* pn) {
                               ItemPrice price;
                               if (!r.Number(pn, "kind", 0, 2, price.kind, true) ||
                                   !r.Number(pn, "amount", 0, INT32_MAX, price.amount, true))
                                   return false;
                               item.prices.push_back(price);
                               return true;
                           });
                           // Without `ok &&` the repairs would be read after a faulty price, and a
                           // fault among them would replace the first message.
                           ok = ok && ForChildren(n, "repair", [&](const xmlNode* rn) {
                                    RepairPrice repair;
                                    if (!r.Number(rn, "kind", 0, 2, repair.kind, true) ||
                                        !r.Number(rn, "amount", 0, INT32_MAX, repair.amount, true) ||
                                        !r.Number(rn, "days", 1, 65535, repair.days, true))
                                        return false;
                                    item.repairs.push_back(repair);
                                    return true;
                                });
                           if (!ok) return false;
                           if (!data.items.emplace(item.id, item).second)
                               return r.Fail(n, "a second item with id " + std::to_string(item.id));
                           return true;
                       }) &&
           CheckSets(r, root, data);
}

bool ReadShops(Reader& r, const xmlNode* root, ServerData& data) {
    if (!Reader::Is(root, "shops")) return r.Fail(root, "the root element is not <shops>");
    // Seeded with the shops already in `data`, so ids stay unique over several calls too.
    std::set<uint16_t> ids;
    for (const ShopInfo& s : data.shops) ids.insert(s.id);
    return ForChildren(root, "shop", [&](const xmlNode* n) {
        ShopInfo shop;
        if (!r.Number(n, "id", 1, 65535, shop.id, true) || !r.Name(n, "name", shop.name) ||
            !r.Name(n, "second", shop.second, false) || !r.Name(n, "third", shop.third, false))
            return false;
        bool ok = ForChildren(n, "goods", [&](const xmlNode* gn) {
            ShopGoods goods;
            if (!r.Number(gn, "item", 1, 99999, goods.item, true) ||
                !r.Number(gn, "first", 0, 255, goods.first, false) ||
                !r.Number(gn, "second", 0, 255, goods.second, false))
                return false;
            // Tested before the entry is added, so exactly 1000 goods fit. Whether the item list
            // knows these items is left to LoadServerData.
            if (shop.goods.size() == 1000) return r.Fail(gn, "a shop sells at most 1000 goods");
            shop.goods.push_back(goods);
            return true;
        });
        if (!ok) return false;
        if (!ids.insert(shop.id).second) return r.Fail(n, "a second shop with id " + std::to_string(shop.id));
        data.shops.push_back(std::move(shop));
        return true;
    });
}

bool ReadChannels(Reader& r, const xmlNode* root, ServerData& data) {
    if (!Reader::Is(root, "channels")) return r.Fail(root, "the root element is not <channels>");
    return ForChildren(root, "channel", [&](const xmlNode* n) {
        ChannelInfo channel;
        if (!r.Name(n, "name", channel.name)) return false;
        // Made anew for each channel: a lobby id must be unique within its channel but may come
        // back in another, so an id alone does not identify a lobby.
        std::set<uint16_t> ids;
        bool ok = ForChildren(n, "lobby", [&](const xmlNode* ln) {
            LobbyInfo lobby;
            if (!r.Number(ln, "id", 1, 65535, lobby.id, true) || !r.Name(ln, "name", lobby.name) ||
                !r.Number(ln, "limit", 1, 65535, lobby.limit, false) ||
                !r.Number(ln, "text", 0, UINT32_MAX, lobby.text, false) ||
                !r.Number(ln, "type", 0, 6, lobby.type, false))
                return false;
            if (!ids.insert(lobby.id).second)
                return r.Fail(ln, "a second lobby with id " + std::to_string(lobby.id));
            channel.lobbies.push_back(std::move(lobby));
            return true;
        });
        if (!ok) return false;
        // The order in the file is kept and matters, because LoadServerData gives the first
        // channel a special place: it must have a lobby, and lobby events refer to its lobbies.
        data.channels.push_back(std::move(channel));
        return true;
    });
}

// Experience and star points of a match are kept small: the result record carries the
// experience gained as a 16-bit number.
constexpr int64_t kMaxMatchPay = 10000;

bool ReadMatchRewards(Reader& r, const xmlNode* n, MatchRewards& m) {
    static const char* const kOutcomes[3] = {"win", "loss", "draw"};
    // The index ties the attribute names to the arrays: 0 is win, 1 loss and 2 draw, and each has
    // a second attribute with "StarPoints" appended, such as "winStarPoints". Whoever reads the
    // arrays must keep to this order.
    for (size_t o = 0; o < 3; ++o)
        if (!r.Number(n, kOutcomes[o], 0, kMaxMatchPay, m.experience[o], false) ||
            !r.Number(n, (std::string(kOutcomes[o]) + "StarPoints").c_str(), 0, kMaxMatchPay, m.starPoints[o],
                      false))
            return false;
    if (!r.Number(n, "goal", 0, 1000, m.goalExperience, false) ||
        !r.Number(n, "assist", 0, 1000, m.assistExperience, false) ||
        !r.Number(n, "periods", 1, 10, m.periods, false) ||
        !r.Number(n, "periodTime", 1, 3600, m.periodSeconds, false))
        return false;
    // A grade not given is never reached; one given asks for no more than those above it.
    static const char* const kGrades[4] = {"gradeS", "gradeA", "gradeB", "gradeC"};
    // Starts at the largest value so that the first grade given passes the comparison below
    // whatever it asks for.
    uint32_t above = UINT32_MAX;
    for (size_t g = 0; g < 4; ++g) {
        if (!r.Number(n, kGrades[g], 0, INT32_MAX, m.grades[g], false)) return false;
        // UINT32_MAX stands for a grade that was not given. A given one cannot be mistaken for it,
        // since the range ends at INT32_MAX. Skipping it leaves `above` alone, so the next grade
        // is compared with the last one given: with S at 900 and no A, a B of 600 passes, and a C
        // of 700 is then refused. Equal grades are allowed.
        if (m.grades[g] == UINT32_MAX) continue;
        if (m.grades[g] > above)
            return r.Fail(n, std::string("'") + kGrades[g] + "' asks for more than a grade above it");
        above = m.grades[g];
    }
    return true;
}

bool ReadServer(Reader& r, const xmlNode* root, ServerData& data) {
    if (!Reader::Is(root, "server")) return r.Fail(root, "the root element is not <server>");
    // An attribute that is missing keeps the value that `data` already has, unlike the lists and
    // rules below, which start afresh.
    if (!r.Number(root, "clientVersion", 0, 65535, data.clientVersion, false) ||
        !r.Number(root, "mailLimit", 0, 65535, data.mailLimit, false) ||
        !r.Number(root, "mailPerSender", 1, 65535, data.mailPerSender, false))
        return false;
    // server.xml replaces these lists instead of adding to them. Without this a second reading
    // would fail at its first training level, whose number 0 would no longer match the length of
    // the list.
    data.levels.clear();
    data.notices.clear();
    data.training.clear();
    bool ok = ForChildren(root, "training", [&](const xmlNode* n) {
        size_t level = 0;
        std::array<uint32_t, 4> need{};
        if (!r.Number(n, "level", 0, kMaxTrainingLevels - 1, level, true) ||
            !r.Number(n, "heart", 1, INT32_MAX, need[0], true) ||
            !r.Number(n, "brain", 1, INT32_MAX, need[1], true) ||
            !r.Number(n, "leg", 1, INT32_MAX, need[2], true) ||
            !r.Number(n, "foot", 1, INT32_MAX, need[3], true))
            return false;
        // The level must equal the number of levels read so far, so that the position in the list
        // is the level. 0, 1, 2 passes; 0, 2 fails at the second element, as does a file that
        // begins with 1.
        if (level != data.training.size()) return r.Fail(n, "training levels must follow each other from 0");
        data.training.push_back(need);
        return true;
    });
    ok = ok && ForChildren(root, "level", [&](const xmlNode* n) {
             uint32_t points = 0;
             if (!r.Number(n, "points", 0, INT32_MAX, points, true)) return false;
             // Strictly rising: 0, 100, 250 is accepted, but a repeated 100 is not. The first
             // level may have any number of points in range, as there is nothing to compare it
             // with.
             if (!data.levels.empty() && points <= data.levels.back()) return r.Fail(n, "levels must rise");
             if (data.levels.size() == 1000) return r.Fail(n, "at most 1000 levels");
             data.levels.push_back(points);
             return true;
         });
    // Back to the defaults, so a file without <match> gives the standard rewards and not those of
    // an earlier reading.
    data.matchRewards = MatchRewards{};
    // ForChildren accepts any number of elements, so the count is what refuses a second <match>.
    // The same is done for <attributes> below.
    size_t matches = 0;
    ok = ok && ForChildren(root, "match", [&](const xmlNode* n) {
             if (++matches > 1) return r.Fail(n, "at most one <match>");
             return ReadMatchRewards(r, n, data.matchRewards);
         });
    data.attributes = AttributeRules{};
    size_t attributes = 0;
    ok = ok && ForChildren(root, "attributes", [&](const xmlNode* n) {
             if (++attributes > 1) return r.Fail(n, "at most one <attributes>");
             // Begins with the current percentages because Numbers leaves its list alone when the
             // attribute is missing; writing it back then changes nothing. When the attribute is
             // given, it replaces the whole list.
             std::vector<uint32_t> levels = data.attributes.levelPercent;
             if (!r.Reals(n, "base", 0.0f, 100000.0f, data.attributes.base) ||
                 !r.Numbers(n, "levels", 0, 1000, kMaxTrainingLevels, levels))
                 return false;
             data.attributes.levelPercent = levels;
             return true;
         });
    return ok && ForChildren(root, "notice", [&](const xmlNode* n) {
               std::string text;
               // The three conditions share one message. They are tested from left to right, so
               // the text is examined only if the attribute exists. An empty text is accepted.
               if (!Reader::Text(n, "text", text) || !platform::IsValidUtf8(text) || text.size() > 1000)
                   return r.Fail(n, "a notice needs a 'text' of at most 1000 bytes of UTF-8");
               data.notices.push_back(text);
               return true;
           });
}

bool ReadQuests(Reader& r, const xmlNode* root, ServerData& data) {
    if (!Reader::Is(root, "quests")) return r.Fail(root, "the root element is not <quests>");
    return ForChildren(root, "quest", [&](const xmlNode* n) {
        QuestInfo quest;
        if (!r.Number(n, "id", 1, INT32_MAX, quest.id, true) || !r.Name(n, "name", quest.name, false) ||
            !r.Number(n, "fee", 0, INT32_MAX, quest.fee, false) ||
            !r.Number(n, "part", 0, 3, quest.part, false) ||
            !r.Number(n, "reward", 0, 1000000, quest.reward, false) ||
            !r.Number(n, "length", 0, 3600, quest.length, false) ||
            !r.Number(n, "goals", 0, 99, quest.goals, false))
            return false;
        // Counts what is already in `data` as well, so the limit is for the whole table.
        if (data.quests.size() == kMaxRecords) return r.Fail(n, "at most 1000 quests");
        if (!data.quests.emplace(quest.id, quest).second)
            return r.Fail(n, "a second quest with id " + std::to_string(quest.id));
        return true;
    });
}

// A grade's reward: "coin 300", "star point 200", "full star 2" or "item 7000", the words the
// game's mission table names the kinds with.
bool ReadReward(Reader& r, const xmlNode* n, const char* name, MissionReward& reward) {
    std::string text;
    // No attribute means no reward is read: this is a success, and `reward` keeps its default.
    if (!Reader::Text(n, name, text)) return true;
    // Each word ends with a blank, which separates it from the amount and keeps "coins 300" from
    // matching "coin ". No word is the beginning of another, so the order of the table does not
    // matter. For an item the amount is the item's id, so its upper limit is the highest id and
    // not a quantity.
    static const struct {
        const char* word;
        MissionReward::Kind kind;
        uint32_t most;
    } kKinds[] = {{"coin ", MissionReward::Coins, 1000000},
                  {"star point ", MissionReward::StarPoints, 30000},
                  {"full star ", MissionReward::FullStars, 999},
                  {"item ", MissionReward::Item, 99999}};
    for (const auto& k : kKinds) {
        const size_t length = std::strlen(k.word);
        // compare looks at no more than the text has, so a text shorter than the word simply does
        // not match.
        if (text.compare(0, length, k.word) != 0) continue;
        uint32_t amount = 0;
        // The number must follow the single blank directly and reach to the end: from_chars skips
        // no blanks, and for an unsigned number it takes no minus sign. "item 7000" gives 7000,
        // while "coin  300" with two blanks and "coin -5" are refused.
        const auto [end, ec] = std::from_chars(text.data() + length, text.data() + text.size(), amount);
        if (ec != std::errc() || end != text.data() + text.size() || amount == 0 || amount > k.most)
            return r.Fail(n, std::string("'") + name + "' has no amount in range: " + text);
        reward.kind = k.kind;
        reward.amount = amount;
        return true;
    }
    // Reached when no word matched, which includes an attribute that is present but empty.
    return r.Fail(n,
                  std::string("'") + name + "' is not a coin, star point, full star or item reward: " + text);
}

bool ReadMissions(Reader& r, const xmlNode* root, ServerData& data) {
    if (!Reader::Is(root, "missions")) return r.Fail(root, "the root element is not <missions>");
    return ForChildren(root, "mission", [&](const xmlNode* n) {
        MissionInfo mission;
        if (!r.Number(n, "id", 0, INT32_MAX, mission.id, true) || !r.Name(n, "name", mission.name, false) ||
            !r.Number(n, "real", 0, 1, mission.realValues, false) ||
            !r.Number(n, "lowerIsBetter", 0, 1, mission.lowerIsBetter, false))
            return false;
        // Grades and rewards are paired by number: 'grade0' with 'reward0', up to 2. Either one
        // may be left out.
        for (int g = 0; g < 3; ++g) {
            const std::string grade = "grade" + std::to_string(g);
            std::string present;
            // Kept apart from the number because a missing grade leaves a default behind, which
            // could not be told from a grade given with that same value.
            mission.hasGrade[g] = Reader::Text(n, grade.c_str(), present);
            // 'real' was read above and decides both the form and the field: a whole-number
            // mission refuses a grade of "12.5", and the grades of a real one go to `realGrades`.
            const bool read =
                mission.realValues
                    ? r.Real(n, grade.c_str(), -1e9f, 1e9f, mission.realGrades[g])
                    : r.Number(n, grade.c_str(), INT32_MIN, INT32_MAX, mission.grades[g], false);
            if (!read) return false;
            if (!ReadReward(r, n, ("reward" + std::to_string(g)).c_str(), mission.rewards[g])) return false;
        }
        if (!r.Real(n, "least", -1e9f, 1e9f, mission.least) ||
            !r.Real(n, "most", -1e9f, 1e9f, mission.most) ||
            !r.Number(n, "play", 0, 360000, mission.play, false))
            return false;
        // Compared after both have been read, so a limit that was left out takes part with its
        // default. The two may be equal.
        if (mission.least > mission.most) return r.Fail(n, "'least' is more than 'most'");
        if (data.missions.size() == kMaxRecords) return r.Fail(n, "at most 1000 missions");
        if (!data.missions.emplace(mission.id, mission).second)
            return r.Fail(n, "a second mission with id " + std::to_string(mission.id));
        return true;
    });
}

bool ReadEvents(Reader& r, const xmlNode* root, ServerData& data) {
    if (!Reader::Is(root, "events")) return r.Fail(root, "the root element is not <events>");
    return ForChildren(root, "lobby", [&](const xmlNode* n) {
        LobbyEvent event;
        std::string mode;
        if (!r.Number(n, "id", 1, 65535, event.lobby, true) ||
            !r.Real(n, "starRate", 0.0f, 100.0f, event.starRate) ||
            !r.Number(n, "mode", 0, 65535, event.mode, false) ||
            !r.Number(n, "limit", 2, 6, event.limit, false) ||
            !r.Number(n, "map", 0, 65535, event.map, false) ||
            !r.Words(n, "room", event.room, kMaxEventRoomUnits) || !r.Words(n, "info", event.info) ||
            !r.Words(n, "rule", event.rule) || !r.Words(n, "joinRule", event.joinRule))
            return false;
        // Whether the event sets up a room depends on 'mode' being present, not on its value,
        // since 0 is a valid mode. A map or limit without 'mode' is still read and checked but
        // leaves `hasRoom` false.
        event.hasRoom = Reader::Text(n, "mode", mode);
        if (data.events.size() == kMaxRecords) return r.Fail(n, "at most 1000 lobby events");
        // One event for each lobby id. That the lobby exists is checked in LoadServerData, since
        // channels.xml is a file of its own.
        if (!data.events.emplace(event.lobby, event).second)
            return r.Fail(n, "a second event of lobby " + std::to_string(event.lobby));
        return true;
    });
}

bool ReadFileText(const std::string& path, std::string& text, std::string* error) {
    // Binary, so that the bytes reach the parser as they are in the file, without any change of
    // line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be opened";
        return false;
    }
    text.clear();
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually ends short and puts the stream in a failed state, but gcount still
        // tells how much arrived, so the bytes are added before the loop looks at the stream
        // again. A file of 100000 bytes comes in as 65536 and 34464.
        text.append(buffer, size_t(in.gcount()));
        // Checked inside the loop so that an oversized file is given up early: `text` exceeds the
        // limit by at most one buffer.
        if (text.size() > kMaxFileSize) {
            if (error) *error = path + ": larger than 16 MiB";
            return false;
        }
    }
    return true;
}

}  // namespace

// `file` is the bare name, not a path, as it selects the reader and appears in the messages. Only
// rules within the one file are checked here; references to other files are left to
// LoadServerData. After a false, `data` may hold the records read before the fault.
bool ReadServerDataFile(const std::string& file, const std::string& text, ServerData& data,
                        std::string* error) {
    Reader r(file, error);
    if (text.size() > kMaxFileSize) return r.Fail(nullptr, "larger than 16 MiB");
    // Read the guarded way (no network, nothing external, bounded): the file describes data,
    // nothing else.
    OrvoXmlDocument parsed;
    const OrvoXmlResult result = parsed.ParseMemory(text.data(), text.size());
    if (result != OrvoXmlResult::Parsed) {
        std::string reason =
            result == OrvoXmlResult::Malformed ? "not well-formed XML" : OrvoXmlResultText(result);
        // The parser's own message has a line number in it, so Fail is called without a node.
        if (!parsed.GetFirstError().empty())
            reason +=
                ": " + parsed.GetFirstError() + " (line " + std::to_string(parsed.GetFirstErrorLine()) + ")";
        return r.Fail(nullptr, reason);
    }
    // `doc` and the nodes below belong to `parsed`, which has to stay in scope until the reader
    // returns. The readers copy what they keep into `data`, so nothing there points into the
    // document.
    xmlDoc* doc = parsed.GetDocument();
    // Entities and default attributes can be declared only in such a declaration. Refusing it
    // means that an attribute the readers see was written on its element in the file.
    if (doc->intSubset || doc->extSubset)
        return r.Fail(nullptr, "a document type declaration is not accepted");
    const xmlNode* root = xmlDocGetRootElement(doc);
    if (!root) return r.Fail(nullptr, "no root element");
    if (file == "accounts.xml") return ReadAccounts(r, root, data);
    if (file == "items.xml") return ReadItems(r, root, data);
    if (file == "shops.xml") return ReadShops(r, root, data);
    if (file == "channels.xml") return ReadChannels(r, root, data);
    if (file == "server.xml") return ReadServer(r, root, data);
    if (file == "quests.xml") return ReadQuests(r, root, data);
    if (file == "missions.xml") return ReadMissions(r, root, data);
    if (file == "events.xml") return ReadEvents(r, root, data);
    return r.Fail(nullptr, "not a file of the data folder");
}

bool LoadServerData(const std::string& folder, ServerData& data, std::string* error) {
    // Starts from the defaults, so nothing of an earlier load remains, even when this one fails.
    data = ServerData{};
    static const struct {
        const char* name;
        bool required;
    } kFiles[] = {{"server.xml", false},  {"items.xml", false},    {"shops.xml", false},
                  {"quests.xml", false},  {"missions.xml", false}, {"events.xml", false},
                  {"channels.xml", true}, {"accounts.xml", true}};
    for (const auto& f : kFiles) {
        const std::string path = folder + "/" + f.name;
        // Opened once just to see whether the file is there. An optional file that is missing is
        // skipped and its part of `data` keeps the defaults; one that is there must be free of
        // faults like the required ones.
        std::ifstream probe(path);
        if (!probe) {
            if (!f.required) continue;
            if (error) *error = path + ": missing";
            return false;
        }
        std::string text;
        // The bare name goes on, not the path, because ReadServerDataFile compares it with the
        // names it knows.
        if (!ReadFileText(path, text, error) || !ReadServerDataFile(f.name, text, data, error)) return false;
    }
    // Every shop sells only items the item list knows.
    for (const ShopInfo& shop : data.shops)
        for (const ShopGoods& goods : shop.goods)
            if (!data.items.count(goods.item)) {
                if (error)
                    *error = "shops.xml: shop " + std::to_string(shop.id) + " sells item " +
                             std::to_string(goods.item) + ", which items.xml does not list";
                return false;
            }
    // Without an items.xml the item list is empty, so any item a character owns is a fault here,
    // just as any goods of a shop are above.
    for (const AccountInfo& account : data.accounts)
        for (const CharacterInfo& character : account.characters)
            for (const OwnedItem& owned : character.items)
                if (!data.items.count(owned.item)) {
                    if (error)
                        *error = "accounts.xml: character " + std::to_string(character.id) + " owns item " +
                                 std::to_string(owned.item) + ", which items.xml does not list";
                    return false;
                }
    // A mission pays only items the item list knows.
    for (const auto& [id, mission] : data.missions)
        for (const MissionReward& reward : mission.rewards)
            if (reward.kind == MissionReward::Item && !data.items.count(reward.amount)) {
                if (error)
                    *error = "missions.xml: mission " + std::to_string(id) + " pays item " +
                             std::to_string(reward.amount) + ", which items.xml does not list";
                return false;
            }
    // A character's progress names only missions and quests the server knows.
    for (const AccountInfo& account : data.accounts)
        for (const CharacterInfo& character : account.characters) {
            // Two faults are told apart: a result of the wrong kind of number, and a mission that
            // is not listed. The first test must rule out end() before it looks at the mission; an
            // unknown mission passes it and is caught by the second.
            for (const MissionResult& result : character.missions) {
                const auto mission = data.missions.find(result.mission);
                // A mismatch cannot be let through, because the bits in `value` would be taken for
                // the other kind of number. A mission with real="1" therefore refuses a result
                // given as value="12".
                if (mission != data.missions.end() && mission->second.realValues != result.real) {
                    if (error)
                        *error = "accounts.xml: character " + std::to_string(character.id) +
                                 " has a result of mission " + std::to_string(result.mission) + " given as " +
                                 (result.real ? "a real" : "a whole number") +
                                 ", which the mission's values are not";
                    return false;
                }
                if (mission == data.missions.end()) {
                    if (error)
                        *error = "accounts.xml: character " + std::to_string(character.id) +
                                 " has a result of mission " + std::to_string(result.mission) +
                                 ", which missions.xml does not list";
                    return false;
                }
            }
            for (const QuestWins& wins : character.quests)
                if (!data.quests.count(wins.quest)) {
                    if (error)
                        *error = "accounts.xml: character " + std::to_string(character.id) +
                                 " has a record of quest " + std::to_string(wins.quest) +
                                 ", which quests.xml does not list";
                    return false;
                }
        }
    // channels.xml is required, but a file without any <channel> still reads well. The test for an
    // empty list comes first so that the first channel is looked at only if it exists, and the
    // loop over the events below relies on it too.
    if (data.channels.empty() || data.channels[0].lobbies.empty()) {
        if (error) *error = "channels.xml: the first channel needs a lobby";
        return false;
    }
    for (const auto& [lobby, event] : data.events) {
        bool listed = false;
        // Only the first channel is searched. An event for a lobby that stands in the second
        // channel alone is refused.
        for (const LobbyInfo& l : data.channels[0].lobbies) listed = listed || l.id == lobby;
        if (!listed) {
            if (error)
                *error = "events.xml: lobby " + std::to_string(lobby) +
                         " is not a lobby of the first channel in channels.xml";
            return false;
        }
    }
    return true;
}

}  // namespace orvoserver
