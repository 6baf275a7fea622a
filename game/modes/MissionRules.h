#pragma once

// The scoring of a running mission process, apart from the actors that report to it: the events
// recorded by kind (100 collision scores, 101 item boxes, 102 items used, 103 abilities used),
// the fail score and the cursor of an ordered collision list; whether the process is completed
// or failed; its value at time-out; the medal and record of a mission's result; the counter
// display's text; and the reading of the server's mission records (0x8069, entries of 20 bytes)
// and top records (0x806A, entries of 76 bytes after 4 bytes), which never reads past the block
// it is given (a holder name without its terminating zero ends at its entry's or the block's
// end, whichever comes first).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "match/MissionRecords.h"

class MissionTable;

inline constexpr int32_t kMissionEventCollision = 100;
inline constexpr int32_t kMissionEventItemBox = 101;
inline constexpr int32_t kMissionEventItemUse = 102;
inline constexpr int32_t kMissionEventAction = 103;
inline constexpr size_t kMissionRecordEntrySize = 20;
inline constexpr size_t kMissionTopEntrySize = 76;
inline constexpr size_t kMissionTopListOffset = 4;

// Object types of a rule group: what its ids name.
enum EMissionObjectType {
    MISSIONOBJ_SCENE = 1,
    MISSIONOBJ_SURFACE = 2,
    MISSIONOBJ_NPC = 3,
    MISSIONOBJ_PLAYER = 4
};

struct CMissionProgress {
    std::vector<MissionEventRecord> m_Events[4];  // kinds 100 to 103
    int32_t m_FailScore = 0;
    int32_t m_OrderCursor = 0;

    void Clear();
    // The sum of the amounts of a kind (100-103) whose id is `id`; id 0 sums every record.
    int32_t Sum(int32_t kind, int32_t id = 0) const;
};

// Records an event of kind 100-103 when the rule accepts it; true when the kind is one the
// counter display follows (1, 100-103, 200, 300, 400), whether or not something was recorded.
bool MissionRules_RecordAction(CMissionProgress& progress, const MissionProcessComplete& rule, int32_t kind,
                               const MissionEventRecord& record);
// An actor of `actorType` touched the object `id` of `objectType` that scores `score`: the
// collision group scores it (kind 100) when it lists it (in order, when it demands order);
// the fail group adds the score to the fail score. True when a collision was recorded.
bool MissionRules_OnObject(CMissionProgress& progress, const MissionProcessComplete& rule, int32_t objectType,
                           int32_t id, int32_t actorType, int32_t score);
// 0 running, 1 completed, 2 failed (a completion found in the same frame wins); 0 whenever the
// rule's SuccessPriority is 0.
int32_t MissionRules_CheckComplete(const CMissionProgress& progress, const MissionProcessComplete& rule,
                                   bool goalRunning);
// The score value a process gives at time-out for a result type (100-103: the sums, each only
// above 0; 400 the goal lead); false leaves it.
bool MissionRules_EvaluateTimeout(const CMissionProgress& progress, const MissionProcessComplete& rule,
                                  int32_t resultType, int32_t goalLead, float& scoreValue);

struct CMissionVerdict {
    bool m_bSuccess = true;
    int32_t m_Medal = MEDAL_NONE;
    bool m_bNewRecord = false;
    int32_t m_RecordKind = 0;  // 1 beats the top record, 2 the player's own
};
// The medal and record of a result value for a mission (TYPE 1: smaller is better).
CMissionVerdict MissionRules_Judge(const MissionInfo& mission, float value);

// The counter display's text of an event kind, "" when the display does not follow it.
std::string MissionRules_StatText(const CMissionProgress& progress, const MissionProcessComplete& rule,
                                  int32_t kind, int32_t currentProcess, int32_t processCount,
                                  const int32_t teamScores[2]);

// 0x8069: each entry's mission (offset 4), own best (12, float bits) and medal bytes (16-18).
// Entries beyond `size` bytes are not read. Answers the entries applied.
int32_t MissionRules_ApplyRecords(MissionTable& table, uint32_t count, const uint8_t* data, size_t size);
// 0x806A: the top value (offset 0, float bits) and holder of the mission; false when the
// mission is unknown (nothing changes).
bool MissionRules_ApplyTopRecords(MissionTable& table, int32_t missionId, uint32_t count, const uint8_t* data,
                                  size_t size);
