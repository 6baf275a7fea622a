#pragma once

// A mission of mission mode, as the mission table reads it from the language folder's
// "/map/mission/MissionInfo.xml" (that table sets the medal to -1 for every record it reads),
// and the default record NULLMISSION that every mission lookup returns when nothing matches.
// Callers tell "no mission" by the default record's name, not by its id: its id is 1, which a
// real mission may have too. The default record owns no heap memory.

#include <cstdint>
#include <vector>

#include "Common/OrvoString.h"

inline constexpr const char* kNullMissionName = "NULLMISSION";

enum EMissionMedal { MEDAL_NONE = -1, MEDAL_GOLD = 0, MEDAL_SILVER = 1, MEDAL_BRONZE = 2 };

class MissionInfo {
public:
    int32_t MISSIONID = 0;
    OrvoString Name;
    OrvoString MapRootName;  // the area of the mission map it is played in
    OrvoString Desc;
    int32_t Class = 0;
    int32_t Medal = MEDAL_GOLD;  // EMissionMedal
    int32_t MissionType = 0;
    int32_t Level = 0;
    bool m_Flag0 = false;
    bool m_Cleared = false;
    bool Opened = false;
    bool m_Flag3 = false;
    int32_t ResultType = 0;
    int32_t TYPE = 0;
    float BRONZE = 0.0f;
    float SILVER = 0.0f;
    float GOLD = 0.0f;
    OrvoString BronzeGoal, SilverGoal, GoldGoal;
    OrvoString BronzeRewardDesc, SilverRewardDesc, GoldRewardDesc;
    OrvoString BronzeRewardType, SilverRewardType, GoldRewardType;
    int32_t BronzeRewardValue = 0, SilverRewardValue = 0, GoldRewardValue = 0;
    // Kept by mission mode while it runs.
    int32_t m_RunValues[2] = {};
    OrvoWString m_RunText;
    std::vector<int32_t> m_Values;
    // The results the server holds: the player's best, the best of all players and its holder.
    float m_OwnBest = 0.0f;
    float m_ServerBest = 0.0f;
    OrvoWString m_ServerBestName;
    int32_t Time = 0;
    std::vector<int32_t> StageID, InterfaceID, PlayerSAID, PlayerUAID, PlayItemID;
    bool Push = false;
    bool MapTree = false;

    // Whether the two records name different missions.
    bool NameDiffers(const MissionInfo& other) const { return Name.Cmp(other.Name.c_str()) != 0; }
};

// Id 1, name "NULLMISSION", everything else 0, false or empty (the medal 0 is gold's value).
extern const MissionInfo NULLMISSION;

// Whether a record a lookup returned stands for "no mission".
inline bool Mission_IsNull(const MissionInfo& mission) {
    return mission.Name.Cmp(kNullMissionName) == 0;
}
