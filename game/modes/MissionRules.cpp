/*
 * Tallies what happens during a mission process and turns the tally into answers. Touches and
 * reported events pass the rule's filters into one record list per kind, with a fail score and an
 * order cursor beside them; the completion check, the time-out value and the counter text only
 * read sums of those lists. Judging a result is separate: it compares one value with the mission's
 * medal limits and with the best values that the two server record readers store in the mission
 * table. Clear must run before a tally is reused, as nothing else here empties it.
 */
#include "modes/MissionRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "match/MissionTable.h"

namespace {

// Sums of amounts and scores from the data files stay inside 32 bits.
int32_t Add(int32_t a, int32_t b) {
    // Added in 64 bits and then clamped, so INT32_MAX + 1 stays INT32_MAX instead of overflowing.
    const int64_t sum = int64_t(a) + int64_t(b);
    return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, sum)));
}

// Gives the slot in m_Events, 0 to 3 for kinds 100 to 103. A caller must rule out -1 before
// indexing.
int KindIndex(int32_t kind) {
    return kind >= kMissionEventCollision && kind <= kMissionEventAction ? kind - kMissionEventCollision : -1;
}

// In a pair, first is the amount needed and second is the id it is needed of.
bool Lists(const std::vector<MissionCountId>& pairs, int32_t id) {
    for (const MissionCountId& pair : pairs)
        if (pair.second == id) return true;
    return false;
}

bool Contains(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// An empty list is met, so a rule that asks for no items or abilities does not hold up completion.
bool MeetsPairs(const CMissionProgress& progress, int32_t kind, const std::vector<MissionCountId>& pairs) {
    for (const MissionCountId& pair : pairs)
        if (progress.Sum(kind, pair.second) < pair.first) return false;
    return true;
}

// The matched total of a pair list, up to the first pair whose count is missed.
int32_t PairTotal(const CMissionProgress& progress, int32_t kind, const std::vector<MissionCountId>& pairs) {
    int32_t total = 0;
    for (const MissionCountId& pair : pairs) {
        const int32_t sum = progress.Sum(kind, pair.second);
        total = Add(total, sum);
        // The missed pair's own sum still counts, the pairs after it do not: needs of 2, 3 and 1
        // with sums of 2, 1 and 4 total 3.
        if (sum < pair.first) break;
    }
    return total;
}

int32_t PairCountSum(const std::vector<MissionCountId>& pairs) {
    int32_t total = 0;
    for (const MissionCountId& pair : pairs) total = Add(total, pair.first);
    return total;
}

// For an ordered group a match also moves the cursor, so asking twice is not the same as asking
// once. With ids 7, 9, 9 the touches 9, 7, 9 are refused, accepted, accepted. Past the last id
// everything is refused until Clear.
bool CheckOrder(CMissionProgress& progress, const MissionObjectGroup& group, int32_t id) {
    if (!group.Order) return Contains(group.Ids, id);
    if (progress.m_OrderCursor < 0 || size_t(progress.m_OrderCursor) >= group.Ids.size()) return false;
    if (group.Ids[size_t(progress.m_OrderCursor)] != id) return false;
    ++progress.m_OrderCursor;
    return true;
}

// A maximum of 0 means there is no target and gives the bare value. Otherwise the value is capped,
// so 12 of 10 reads 10/10.
std::string Fraction(int32_t value, int32_t maximum) {
    if (maximum == 0) return std::to_string(value);
    return std::to_string(std::min(value, maximum)) + "/" + std::to_string(maximum);
}

// Built from single bytes, lowest first, so neither the host's byte order nor the alignment of p
// matters; memcpy reinterprets the bits without breaking aliasing rules.
float LoadFloat(const uint8_t* p) {
    const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

int32_t LoadInt(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

MissionInfo* FindMission(MissionTable& table, int32_t id) {
    const auto it = table.m_Missions.find(id);
    return it != table.m_Missions.end() ? &it->second : nullptr;
}

}  // namespace

void CMissionProgress::Clear() {
    for (auto& events : m_Events) events.clear();
    m_FailScore = 0;
    // Left where it was, the cursor would make an ordered list resume midway.
    m_OrderCursor = 0;
}

int32_t CMissionProgress::Sum(int32_t kind, int32_t id) const {
    const int index = KindIndex(kind);
    // A kind without a list sums to 0 instead of indexing outside m_Events.
    if (index < 0) return 0;
    int32_t total = 0;
    for (const MissionEventRecord& record : m_Events[index])
        if (id == 0 || record.Id == id) total = Add(total, record.Amount);
    return total;
}

bool MissionRules_RecordAction(CMissionProgress& progress, const MissionProcessComplete& rule, int32_t kind,
                               const MissionEventRecord& record) {
    bool accept = false;
    switch (kind) {
        case kMissionEventCollision:
        case kMissionEventItemBox:
            accept = record.Amount >= 1;
            break;
        case kMissionEventItemUse:
            // Beyond a positive amount, items and abilities need an id inside a fixed range and
            // named in the rule; an id the rule does not list leaves no trace in the sums.
            accept = record.Id >= 6000 && record.Id <= 8033 && record.Amount >= 1 &&
                     Lists(rule.UseItem, record.Id);
            break;
        case kMissionEventAction:
            accept = record.Id >= 1000 && record.Id <= 5003 && record.Amount >= 1 &&
                     Lists(rule.UseAction, record.Id);
            break;
        // These kinds have no record list. Returning here keeps the -1 of KindIndex away from the
        // push_back below.
        case 1:
        case 200:
        case 300:
        case 400:
            return true;
        default:
            return false;
    }
    if (accept) progress.m_Events[KindIndex(kind)].push_back(record);
    return true;
}

bool MissionRules_OnObject(CMissionProgress& progress, const MissionProcessComplete& rule, int32_t objectType,
                           int32_t id, int32_t actorType, int32_t score) {
    bool scored = false;
    const MissionObjectGroup& hit = rule.Collision;
    // CheckOrder comes last because it moves the cursor: a touch with the wrong object or actor
    // type must not use up a step of the order.
    if (Contains(hit.Ids, id) && hit.ObjectType == objectType && hit.ActorType == actorType &&
        CheckOrder(progress, hit, id)) {
        MissionRules_RecordAction(progress, rule, kMissionEventCollision, MissionEventRecord{score, 0});
        scored = true;
    }
    // Tested independently of the collision group and without regard to order, so one touch can
    // both score and count towards failure.
    const MissionObjectGroup& fail = rule.Fail;
    if (Contains(fail.Ids, id) && fail.ObjectType == objectType && fail.ActorType == actorType)
        progress.m_FailScore = Add(progress.m_FailScore, score);
    return scored;
}

int32_t MissionRules_CheckComplete(const CMissionProgress& progress, const MissionProcessComplete& rule,
                                   bool goalRunning) {
    if (rule.SuccessPriority == 0) return 0;
    // Targets of 0 are met with nothing recorded. A running goal holds back completion, but not
    // the failure test below.
    const bool completed = progress.Sum(kMissionEventCollision) >= rule.Collision.Score &&
                           progress.Sum(kMissionEventItemBox) >= rule.GetItemScore &&
                           MeetsPairs(progress, kMissionEventItemUse, rule.UseItem) &&
                           MeetsPairs(progress, kMissionEventAction, rule.UseAction) && !goalRunning;
    if (completed) return 1;
    // A limit of 0 switches failing off; without that test, 0 >= 0 would fail the process at once.
    if (rule.Fail.Score != 0 && progress.m_FailScore >= rule.Fail.Score) return 2;
    return 0;
}

bool MissionRules_EvaluateTimeout(const CMissionProgress& progress, const MissionProcessComplete& rule,
                                  int32_t resultType, int32_t goalLead, float& scoreValue) {
    int32_t value = 0;
    switch (resultType) {
        case 100:
            value = progress.Sum(kMissionEventCollision);
            break;
        case 101:
            value = progress.Sum(kMissionEventItemBox);
            break;
        case 102:
            value = PairTotal(progress, kMissionEventItemUse, rule.UseItem);
            break;
        case 103:
            value = PairTotal(progress, kMissionEventAction, rule.UseAction);
            break;
        case 400:
            // A lead of zero or below is a valid result, so this case returns before the check
            // that drops such sums.
            scoreValue = float(goalLead);
            return true;
        default:
            return false;
    }
    if (value <= 0) return false;
    scoreValue = float(value);
    return true;
}

CMissionVerdict MissionRules_Judge(const MissionInfo& mission, float value) {
    CMissionVerdict verdict;
    // A stored best of 0 means no record yet. It needs its own case, because where smaller is
    // better no positive time could beat 0.
    if (mission.m_ServerBest == 0.0f) {
        verdict.m_bNewRecord = true;
        verdict.m_RecordKind = 1;
    }
    const bool smaller = mission.TYPE == 1;
    auto better = [smaller](float a, float b) { return smaller ? a < b : a > b; };
    // Medal limits include equality, while a record must be strictly better.
    auto reaches = [smaller](float a, float limit) { return smaller ? a <= limit : a >= limit; };
    if (verdict.m_RecordKind == 0) {
        // The top record is tried first, so beating both reports kind 1. With TYPE 1, a top record
        // of 50 and no own best, a value of 60 gives kind 2.
        if (better(value, std::fabs(mission.m_ServerBest))) {
            verdict.m_RecordKind = 1;
            verdict.m_bNewRecord = true;
        } else if (better(value, std::fabs(mission.m_OwnBest)) || mission.m_OwnBest == 0.0f) {
            verdict.m_RecordKind = 2;
            verdict.m_bNewRecord = true;
        }
    }
    // Tested from gold downwards so the best medal wins. With TYPE 1 and limits of 30, 40 and 50,
    // a value of 40 earns silver.
    verdict.m_Medal = reaches(value, mission.GOLD)     ? MEDAL_GOLD
                      : reaches(value, mission.SILVER) ? MEDAL_SILVER
                      : reaches(value, mission.BRONZE) ? MEDAL_BRONZE
                                                       : MEDAL_NONE;
    // Success rests on the medal alone; a new record without one is still no success.
    verdict.m_bSuccess = verdict.m_Medal != MEDAL_NONE;
    return verdict;
}

std::string MissionRules_StatText(const CMissionProgress& progress, const MissionProcessComplete& rule,
                                  int32_t kind, int32_t currentProcess, int32_t processCount,
                                  const int32_t teamScores[2]) {
    // Without an active rule the maximum passed is 0, which leaves only the count on display.
    const bool ruled = rule.SuccessPriority != 0;
    switch (kind) {
        case 1:
            if (processCount >= currentProcess && processCount > 0)
                return Fraction(currentProcess, processCount);
            return std::string();
        case kMissionEventCollision:
            return Fraction(progress.Sum(kind), ruled ? rule.Collision.Score : 0);
        case kMissionEventItemBox:
            return Fraction(progress.Sum(kind), ruled ? rule.GetItemScore : 0);
        case kMissionEventItemUse:
            return Fraction(progress.Sum(kind), ruled ? PairCountSum(rule.UseItem) : 0);
        case kMissionEventAction:
            return Fraction(progress.Sum(kind), ruled ? PairCountSum(rule.UseAction) : 0);
        case 400:
            return std::to_string(teamScores[0]) + ":" + std::to_string(teamScores[1]);
        default:
            return std::string();
    }
}

int32_t MissionRules_ApplyRecords(MissionTable& table, uint32_t count, const uint8_t* data, size_t size) {
    if (data == nullptr) return 0;
    // Only whole entries count: 50 bytes hold two, so an announced count of 3 still reads two.
    const size_t fits = size / kMissionRecordEntrySize;
    int32_t applied = 0;
    for (size_t i = 0; i < count && i < fits; ++i) {
        const uint8_t* entry = data + i * kMissionRecordEntrySize;
        MissionInfo* mission = FindMission(table, LoadInt(entry + 4));
        // An unknown mission is passed over and the entries after it are still applied.
        if (mission == nullptr) continue;
        mission->m_OwnBest = LoadFloat(entry + 12);
        // Having an entry marks the mission cleared, even when no medal byte is set.
        mission->m_Cleared = true;
        mission->Medal = entry[18]   ? MEDAL_GOLD
                         : entry[17] ? MEDAL_SILVER
                         : entry[16] ? MEDAL_BRONZE
                                     : MEDAL_NONE;
        ++applied;
    }
    return applied;
}

bool MissionRules_ApplyTopRecords(MissionTable& table, int32_t missionId, uint32_t count, const uint8_t* data,
                                  size_t size) {
    MissionInfo* mission = FindMission(table, missionId);
    if (mission == nullptr) return false;
    // A known mission without data keeps its values and still answers true.
    if (data == nullptr) return true;
    // The list starts 4 bytes in, so the last entry's name may reach past the block: it is read
    // only as far as the block goes.
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kMissionTopListOffset + i * kMissionTopEntrySize;
        // The four value bytes must be there in full; only the name may be cut short.
        if (entry + 4 > size) break;
        // Each entry writes to the same mission, so the last one read is what remains.
        mission->m_ServerBest = LoadFloat(data + entry);
        std::u16string name;
        const size_t end = std::min(entry + kMissionTopEntrySize, size);
        // Testing at + 1 keeps a lone last byte from being read as half a character.
        for (size_t at = entry + 4; at + 1 < end; at += 2) {
            const char16_t unit = char16_t(data[at] | data[at + 1] << 8);
            if (unit == u'\0') break;
            name.push_back(unit);
        }
        mission->m_ServerBestName = OrvoWString(name.c_str());
    }
    return true;
}
