#pragma once

// The records of a mission's data documents (filled by the mission data reader): what each
// process puts on the pitch (its objects, effects, surfaces, characters, computer players,
// goalkeepers and the local player's own play values) and what completes or fails it. Every
// record copies deeply. Beside them, two small rules of the mission mode: the current
// mission's record and its camera rule.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"
#include "data/MissionInfo.h"

class MissionTable;

inline constexpr int kMissionPlayValues = 12;
// A process's camera kind that selects no camera.
inline constexpr int32_t kMissionNoCamera = 19;

struct MissionObjectInfo {
    int32_t ID = 0;
    OrvoString Name;
    OrvoVec3 Translate{0.0f, 0.0f, 0.0f};
    OrvoString EffectName;
    OrvoString ScriptName;
    float RotateAngle = 0.0f;
    int32_t Score = 0;
    bool Visible = false;
    bool Update = true;
    bool IndicatorVisible = false;
};

struct MissionEffectInfo {
    int32_t ID = 0;
    OrvoString Name;
    OrvoVec3 Translate{0.0f, 0.0f, 0.0f};
    float RotateAngle = 0.0f;  // radians
};

struct MissionAtariInfo {
    int32_t ID = 0;
    OrvoString SurfaceName;
    int32_t Score = 0;
};

// What the characters of a process share, the NPCs and the computer players: where they stand,
// their script, their side and what they are worth.
struct MissionCastInfo {
    OrvoString Group;
    OrvoVec3 Position{0.0f, 0.0f, 0.0f};
    float Angles = 0.0f;  // radians
    OrvoString ScriptFile;
    bool Guider = false;
    OrvoWString Setup;
    int32_t Score = 0;
    bool DropItem = false;
    int32_t Emblem = 0;
    int32_t Team = 0;
};

struct MissionNpcInfo : MissionCastInfo {
    int32_t ID = 0;
    OrvoWString Name;
    OrvoString Model;
    OrvoString DefaultAnim{"breathing"};
    int32_t GetBallType = 0;
};

// The twelve play values in file order ("PassPower" ... "InitFury"), and the local player's
// abilities and items of a process.
struct MissionPlayInfo {
    float Values[kMissionPlayValues] = {};
    int32_t SkillType = 0;
    int32_t Z_Slot = 0, X_Slot = 0, C_Slot = 0, V_Slot = 0;
    int32_t ItemType = 0;
    int32_t Slot_1 = 0, Slot_2 = 0, Slot_3 = 0;
    OrvoString Texts[2];
};

struct MissionAIPlayerInfo : MissionCastInfo {
    int32_t ID = 0;
    int32_t Name = 0;
    int32_t AIStyle = 1001;
    MissionPlayInfo Play;
};

struct MissionGoalKeeperInfo {
    int32_t ID = 0;
    int32_t Name = 0;
    OrvoString ResourceFile;
    int32_t Team = 0;
};

struct MissionProcessInfo {
    int32_t ID = 0;
    OrvoString Name;
    int32_t CameraType = kMissionNoCamera;
    bool TimeEnable = false;
    bool StatVisible = false;
    int32_t StatType = 0;
    OrvoVec3 PlayerPos{0.0f, 0.0f, 0.0f};
    float PlayerRotateAngle = 0.0f;  // radians
    int32_t PlayerItemSlotMax = 3;
    bool HasBall = false;
    OrvoVec3 BallPos{0.0f, 0.0f, 0.0f};
    int32_t GoalLayer = -1;
    int32_t ControlType = 0;
    OrvoVec3 CoachPos{0.0f, 0.0f, 0.0f};
    bool CoachGuider = false;
    std::map<int32_t, MissionObjectInfo> Objects;
    std::vector<MissionEffectInfo> Effects;
    std::vector<MissionAtariInfo> Ataris;
    std::map<int32_t, MissionNpcInfo> Npcs;
    std::map<int32_t, MissionAIPlayerInfo> AIPlayers;
    std::map<int32_t, MissionGoalKeeperInfo> GoalKeepers;
    bool HasPlayInfo = false;
    MissionPlayInfo PlayInfo;
};

// (count, id) as the pair lists store them; an id of 0 matches every id.
typedef std::pair<int32_t, int32_t> MissionCountId;

struct MissionObjectGroup {
    int32_t ActorType = 0;
    std::vector<std::pair<int32_t, float>> Attributes;
    int32_t ObjectType = 0;
    bool Order = false;
    int32_t Score = 0;
    std::vector<int32_t> Ids;
};

struct MissionProcessComplete {
    int32_t ID = 0;
    int32_t SuccessPriority = 0;
    int32_t GetItemScore = 0;
    std::vector<MissionCountId> UseItem;
    std::vector<MissionCountId> UseAction;
    MissionObjectGroup Collision;
    MissionObjectGroup Fail;
};

struct MissionEventRecord {
    int32_t Amount = 0;
    int32_t Id = 0;
};

typedef std::map<int32_t, MissionProcessInfo> MissionProcessMap;
typedef std::map<int32_t, MissionProcessComplete> MissionCompletionMap;

// The record of the current mission: for mission 69 the program's own fixed record, otherwise
// the table's record of the id (the table's default record when it has none).
const MissionInfo& MissionRecords_Current(const MissionTable& table, int32_t missionId);
// The mission mode scrolls its camera at the screen edges only with camera 11.
bool MissionRecords_ScrollsCamera(int32_t cameraIndex);
