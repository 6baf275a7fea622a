/*
 * Loads a match's achievement tables from XML and turns player statistics into queued
 * announcements. Load filters the entries down to those that fit the map, game mode and player
 * count, so the checks later need only compare numbers. A check that finds matching records puts
 * one or two ids into the shared queue, which the consumer drains through Queue() and resolves
 * with Find and BonusType. Load has to run before any check, since it empties both the tables and
 * the queue.
 */
#include "hud/Achievements.h"

#include <cstdlib>

#include "kernel/parsexml.h"

namespace {

// An attribute as a whole decimal number; false when it is absent.
bool ReadInt(ORVO_CXmlElem& element, const char* name, int32_t& out) {
    // strtol stops at the first character that is not a digit, so "12x" reads as 12, and text
    // without a leading number reads as 0 and still counts as present.
    const char* text = element.Attr(name);
    if (text == nullptr) return false;
    out = int32_t(std::strtol(text, nullptr, 10));
    return true;
}

const char* const kBonusNames[5] = {"bouns_id1", "bouns_id2", "bouns_id3", "bouns_id4", "bouns_id5"};

}  // namespace

std::string CAchievementTables::Picture(int32_t type, int32_t relation, int32_t value) {
    switch (type) {
        case 0:
            if (relation != 0) return "set:broadcast_01 image:bg_0";
            return value == 3 ? "set:broadcast_07 image:bg_0" : "set:broadcast_02 image:bg_1";
        case 1:
            return relation != 0 ? "set:broadcast_14 image:bg_0" : "set:broadcast_05 image:bg_0";
        case 2:
            return "set:broadcast_10 image:bg_0";
        case 3:
            return "set:broadcast_11 image:bg_0";
        case 4:
            return "set:broadcast_12 image:bg_0";
        case 5:
            return "set:broadcast_13 image:bg_0";
        default:
            return std::string();
    }
}

// m_Bonus stays, and Load adds to it with emplace, so a bonus id known from an earlier load keeps
// its earlier type.
void CAchievementTables::Clear() {
    for (std::map<int32_t, CAchievement>& table : m_Tables) table.clear();
    m_Queue.clear();
}

bool CAchievementTables::Load(const std::string& folder, const CAchievementMatch& match) {
    Clear();
    const int32_t mode = match.m_GameModeIndex;
    // The tables are already empty here, so in these modes every later check finds nothing and
    // queues nothing.
    if (mode == 8 || mode == 9 || mode == 10) return true;
    bool parsed = true;
    ORVO_CXmlElemList basic, entries;
    if (basic.ParseFile((folder + "/Export/AchieveBasic.xml").c_str()) &&
        basic.GetChildElemList("AchieveBasic", "AchieveBasic", entries)) {
        for (unsigned i = 0; i < entries.GetElemNum(); ++i) {
            ORVO_CXmlElem element;
            if (!entries.GetElem(i, element)) continue;
            // These stay uninitialised until ReadInt fills them. The && chain stops at the first
            // missing attribute, so nothing below may read them unless complete is true.
            int32_t id, type, map, gameMode, vs, value, calc, relation, bonus[5];
            bool complete = ReadInt(element, "id", id) && ReadInt(element, "type", type) &&
                            ReadInt(element, "map_id", map) && ReadInt(element, "game_mode", gameMode) &&
                            ReadInt(element, "vs_mode", vs) && ReadInt(element, "value", value) &&
                            ReadInt(element, "calc_type", calc) && ReadInt(element, "rela_type", relation);
            for (int b = 0; b < 5 && complete; ++b) complete = ReadInt(element, kBonusNames[b], bonus[b]);
            // The type indexes m_Tables below, so its range has to be tested first.
            if (!complete || type < 0 || type >= kTables) continue;
            if (map != 0 && map != match.m_MapId) continue;
            if (gameMode != 0 && gameMode != mode) continue;
            // An entry with vs_mode 5 passes when m_PlayerCount is 6.
            if (vs != 0 && vs != match.m_PlayerCount - 1) continue;
            CAchievement record;
            record.m_Value = value;
            record.m_bCountKind = calc != 0;
            record.m_Relation = relation;
            record.m_bSpecial = type == 0 && relation == 0 && value == 3;
            record.m_strPicture = Picture(type, relation, value);
            for (int b = 0; b < 5; ++b) record.m_Bonus[b] = bonus[b];
            m_Tables[type].emplace(id, record);
        }
    } else {
        parsed = false;
    }
    ORVO_CXmlElemList bonusDocument, bonuses;
    if (bonusDocument.ParseFile((folder + "/Export/AchieveBonus.xml").c_str()) &&
        bonusDocument.GetChildElemList("AchieveBonus", "AchieveBonus", bonuses)) {
        for (unsigned i = 0; i < bonuses.GetElemNum(); ++i) {
            ORVO_CXmlElem element;
            int32_t id, type;
            if (bonuses.GetElem(i, element) && ReadInt(element, "id", id) && ReadInt(element, "type", type))
                m_Bonus.emplace(id, type);
        }
    } else {
        parsed = false;
    }
    return parsed;
}

// Id 0 means "none": a pair without a first id is dropped, and a second id of 0 marks an entry for
// a single banner.
void CAchievementTables::Push(int32_t first, int32_t second) {
    if (first != 0) m_Queue.emplace_back(first, second);
}

// With count 2 and career 48, it looks for a record of relation 0 with value 2 and one of relation
// 1 with value 50. The map runs by ascending id, so the lower id of the two becomes the first of
// the pair, whichever kind it is. The table index is not tested; the callers pass 0 or 1.
void CAchievementTables::CheckCareer(int32_t table, int32_t count, int32_t career, bool selected) {
    if (!selected) return;
    const int32_t total = count + career;
    bool matchFound = false, careerFound = false;
    int32_t ids[2] = {};
    int found = 0;
    for (const auto& [id, record] : m_Tables[table]) {
        if (!matchFound && record.m_Relation == 0 && record.m_Value == count) {
            matchFound = true;
            ids[found++] = id;
        } else if (!careerFound && record.m_Relation == 1 && record.m_Value == total) {
            careerFound = true;
            ids[found++] = id;
        }
        if (found == 2) break;
    }
    if (found > 0) Push(ids[0], ids[1]);
}

// Tables 0 and 1 are refused because CheckCareer serves them. The relation plays no part here, so
// two records with the same value form a pair.
void CAchievementTables::CheckCount(int32_t table, int32_t count, bool selected) {
    if (!selected || table < 2 || table >= kTables) return;
    int32_t ids[2] = {};
    int found = 0;
    for (const auto& [id, record] : m_Tables[table]) {
        if (record.m_Value != count) continue;
        ids[found++] = id;
        if (found == 2) break;
    }
    if (found > 0) Push(ids[0], ids[1]);
}

// A miss returns a record whose m_Value is 0, which is how the broadcast panel tells that there is
// nothing to show.
CAchievement CAchievementTables::Find(int32_t id) const {
    for (const std::map<int32_t, CAchievement>& table : m_Tables) {
        const auto found = table.find(id);
        if (found != table.end()) return found->second;
    }
    return CAchievement();
}

int32_t CAchievementTables::BonusType(int32_t id) const {
    const auto found = m_Bonus.find(id);
    return found != m_Bonus.end() ? found->second : 0;
}
