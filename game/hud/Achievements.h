#pragma once

// The achievements a normal match announces for the local player: the six tables of
// "<language>/Export/AchieveBasic.xml" (goals, assists, passes, pushes, steals, item uses; by
// id) filtered for the match, the bonus table of "AchieveBonus.xml" (bonus id to type: 1 new
// star, 2 new item, 3 new emblem) and the queue of reached entries (one or two ids) that the
// broadcast panel's left banners take.
//
//   <AchieveBasic><AchieveBasic id="" type="0..5" map_id="" game_mode="" vs_mode="" value=""
//                 calc_type="" rela_type="0|1" bouns_id1=".." ... bouns_id5=""/> ...</AchieveBasic>
//   <AchieveBonus><AchieveBonus id="" type=""/> ...</AchieveBonus>
//
// An entry is valid on its map (0 any), in its game mode (0 any) and for its player count
// (vs_mode + 1 players; 0 any). An entry that lacks one of its attributes, or of a type outside
// 0 to 5, is dropped; a second entry of an id keeps the first.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

struct CAchievement {
    int32_t m_Value = 0;
    bool m_bCountKind = false;
    std::string m_strPicture;
    int32_t m_Relation = 0;
    bool m_bSpecial = false;
    int32_t m_Bonus[5] = {};
};

// What the tables are filtered for.
struct CAchievementMatch {
    int32_t m_MapId = 0;
    int32_t m_GameModeIndex = 0;
    int32_t m_PlayerCount = 0;
};

class CAchievementTables {
public:
    static constexpr int kTables = 6;
    typedef std::pair<int32_t, int32_t> CEntry;

    // The six tables and the queue emptied (the bonus table keeps what it has), then both
    // files read; game modes 8, 9 and 10 load nothing. False when a file did not parse.
    bool Load(const std::string& folder, const CAchievementMatch& match);
    void Clear();

    // The checks of a player statistic: only for the selected character. Goals and assists
    // look for a per-match record of the count and a career record of count + career total;
    // the counting tables (2 passes, 3 pushes, 4 steals, 5 item uses) for the first two records
    // of the count.
    void CheckGoal(int32_t count, int32_t career, bool selected) { CheckCareer(0, count, career, selected); }
    void CheckAssist(int32_t count, int32_t career, bool selected) {
        CheckCareer(1, count, career, selected);
    }
    void CheckCount(int32_t table, int32_t count, bool selected);

    // The record of an id, the tables searched in type order; an empty record when none has it.
    CAchievement Find(int32_t id) const;
    // The bonus type of an id; 0 when there is none.
    int32_t BonusType(int32_t id) const;

    std::deque<CEntry>& Queue() { return m_Queue; }
    const std::map<int32_t, CAchievement>& Table(int32_t type) const { return m_Tables[type]; }

    // The banner picture and the special flag of a record by type.
    static std::string Picture(int32_t type, int32_t relation, int32_t value);

private:
    void CheckCareer(int32_t table, int32_t count, int32_t career, bool selected);
    void Push(int32_t first, int32_t second);

    std::map<int32_t, CAchievement> m_Tables[kTables];
    std::map<int32_t, int32_t> m_Bonus;
    std::deque<CEntry> m_Queue;
};
