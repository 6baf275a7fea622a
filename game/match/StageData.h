#pragma once

// The static data of one match on one map: the scene header and light, the goals with their
// team per half, the goal-area boxes, the goalkeepers' configuration and places, the start
// places of the players and the spectators, the map's NPCs, tasks and transports, the item drop
// list and the items the map excludes, the camera presets, the attack arrows and the map's copy
// of 38 tuning values. The match mode builds it once per match from its match setup; the
// constructor draws the stage level and reads the three description files of the map (the map
// description, which first reads the scene description and last the stage setting file; their
// formats are in StageFiles.h). Afterwards only SetHalf and the player list change it.
//
// Randomness: the level draw (unless the channel or the quest mode fixes the level) and one
// draw per map NPC entry come from the shared match generator, in that order, so every peer of
// a lockstep match consumes the same numbers and loads the same stage.
//
// No query fails: lookups that miss give zero vectors or add an empty entry and return it.
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/OrvoArray.h"
#include "Common/OrvoHashIndex.h"
#include "Common/OrvoString.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoVector.h"
#include "match/MapLocation.h"

inline constexpr int kStageSettingCount = 38;
inline constexpr int kCameraPresetCount = 5;
inline constexpr int kGoalAreaCount = 2;
inline constexpr int kPlayerListSlots = 6;

// What the match mode hands the stage data.
struct CStageSetup {
    int32_t m_MapId = 0;
    // Index of the room's game mode in the game-mode code table.
    int32_t m_GameModeIndex = 0;
    int32_t m_ChannelId = 0;
    // The quest level, or the fixed level of channel 6.
    int32_t m_LevelOverride = 2;
};

// One participant as BuildPlayerList reads it: team (0 home, other away), player-list slot
// (0-5) and role (0 attacker, 1 helper, 2 defender).
struct CStageParticipant {
    int32_t m_Team = 0;
    int32_t m_Slot = 0;
    int32_t m_Role = 0;
};
// By participant key, in ascending order.
typedef std::map<int32_t, CStageParticipant> CStageParticipants;

class CStageGoal {
public:
    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_Direction{0.0f, 0.0f, 0.0f};
    int32_t m_Team = 0;
    OrvoVec3 m_PostA{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_PostB{0.0f, 0.0f, 0.0f};
    std::map<OrvoString, int32_t> m_TeamByHalf;
};

class CKeeperConfig {
public:
    OrvoString m_Model;
    OrvoString m_Name;
    OrvoString m_FilePath;
    float m_HActiveLength = 0.0f;
    float m_VActiveLength = 0.0f;
    OrvoString m_Directory;
    int32_t m_Texture = 0;
    float m_AffectRadius = 0.0f;
    float m_ThrowMaxPower = 0.0f;
    float m_KickMaxPower = 0.0f;
    // Distance to the maximum power in percent.
    std::map<float, float> m_ThrowPower;
};

class CMapNpcInfo {
public:
    OrvoString m_Name;
    OrvoString m_Model;
    OrvoString m_Group;
    OrvoString m_Shadow;
    float m_Position[3] = {};
    float m_Rotation[3] = {};
    OrvoString m_External;
};

class CTransportInfo {
public:
    int32_t m_Group = 0;
    OrvoString m_Position;
    OrvoString m_Rule;
};

class CSceneLayerInfo {
public:
    OrvoString m_Layer;
    bool m_Projection = false;
};

class CSceneNodeInfo {
public:
    enum EResType : int32_t { RES_MODEL = 0, RES_EFFECT = 1, RES_OTHER = 2 };
    OrvoString m_Hierarchy;
    OrvoString m_Parent;
    int32_t m_Id = 0;
    OrvoString m_Name;
    OrvoString m_Model;
    bool m_Projection = false;
    bool m_Transparent = false;
    OrvoString m_BoxMin;
    OrvoString m_BoxMax;
    int32_t m_ResType = RES_OTHER;
};

class CSceneObjectInfo {
public:
    OrvoString m_Name;
    OrvoString m_Model;
    bool m_Projection = false;
    OrvoString m_Animation;
};

class CSceneEffectInfo {
public:
    OrvoString m_Name;
    OrvoString m_Effect;
};

class CSceneMainInfo {
public:
    OrvoString m_Hierarchy;
    OrvoString m_Name;
    OrvoString m_Model;
    OrvoArray<CSceneLayerInfo> m_Layers{16};
    int32_t m_CollisionLevel = 0;
    OrvoArray<CSceneNodeInfo> m_Nodes{16};
    OrvoArray<CSceneObjectInfo> m_Objects{16};
    OrvoArray<CSceneEffectInfo> m_Effects{16};
};

class CCameraPreset {
public:
    bool m_Defined = false;
    float m_Distance = 0.0f;
    float m_Pitch = 0.0f;
    float m_Yaw = 0.0f;
    float m_Height = 0.0f;
    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
};

// One attack arrow.
class LocationInfo {
public:
    OrvoString m_Effect;
    float m_Yaw = 0.0f;
    OrvoVec3 m_Offset{0.0f, 0.0f, 0.0f};
};

// The hash of a name as the location tables use it: the sum over its characters of
// (index + 119) x character, characters as signed bytes, index from 0.
int32_t StageData_NameHash(const char* name);

// A table in the order entries were added, found through a hash index.
template <class K, class V>
class CStageHashTable {
public:
    struct Entry {
        K m_Key;
        V m_Value;
    };
    CStageHashTable() : m_Index(1024, 1024), m_Entries(16) { m_Index.SetGranularity(1024); }

    // The entry of the key; a missing key is added with a fresh value.
    V& FindOrAdd(const K& key) {
        if (V* found = Find(key)) return *found;
        m_Entries.Append(Entry{key, V()});
        m_Index.Add(Hash(key), m_Entries.Num() - 1);
        return m_Entries[m_Entries.Num() - 1].m_Value;
    }
    V* Find(const K& key) {
        for (int i = m_Index.First(Hash(key)); i != -1; i = m_Index.Next(i))
            if (m_Entries[i].m_Key == key) return &m_Entries[i].m_Value;
        return nullptr;
    }
    int Num() const { return m_Entries.Num(); }
    const Entry& At(int i) const { return m_Entries[i]; }
    Entry& At(int i) { return m_Entries[i]; }

private:
    static int32_t Hash(const OrvoString& key) { return StageData_NameHash(key.c_str()); }
    static int32_t Hash(int32_t key) { return key; }

    OrvoHashIndex m_Index;
    OrvoArray<Entry> m_Entries;
};

typedef CStageHashTable<OrvoString, CMapLocation> CPlayerLocationTable;
typedef CStageHashTable<OrvoString, LocationInfo> CArrowTable;
typedef CStageHashTable<int32_t, CArrowTable> CAttackArrowTable;

class CStageData {
public:
    // Draws the level, copies the map id and game-mode index, reads the map description (and
    // through it the scene description and the stage setting file), then sets the camera
    // extents and the goal half-width.
    explicit CStageData(const CStageSetup& setup);
    // The tuning values written into SETTINGS stay there.
    ~CStageData();
    CStageData(const CStageData&) = delete;
    CStageData& operator=(const CStageData&) = delete;

    // The stage level of a setup under the current game mode; draws from the shared generator
    // unless the quest mode or the channel fixes the level.
    static int32_t DrawLevel(const CStageSetup& setup);
    // The level of a draw r (0-99) on a channel (3, 4, 5 or any other).
    static int32_t LevelOfDraw(int32_t channel, int32_t r);

    // The three description files (StageFiles.h).
    void LoadMap();
    void LoadScene(const char* path);
    void LoadSetting(const char* path);

    // Switches goals, goalkeepers and participants to "First", "Second" or "Half".
    void SetHalf(const OrvoString& half);
    void BuildPlayerList(const CStageParticipants& participants);
    void AppendAllPlayerLocations();
    // Why no match can be played on the stage with these participants (the map file gives no
    // scene to build, too few start places of a team for its players, no goalkeeper, no goal of
    // a team in a half); empty when one can. The map's readers have reported each problem where
    // they met it.
    std::string Unplayable(const CStageParticipants& participants) const;
    // Whether a goal of the map is the team's (the one its keeper guards) in the half.
    bool HasGoal(int32_t team, const OrvoString& half) const;
    static int32_t GetFormationSlots(int32_t code);
    bool IsItemExcluded(int32_t itemId) const;
    bool IsItemNameExcluded(const char* text) const;
    // The goal whose current team is `team` (zero vector when none).
    const OrvoVec3& GetGoalPosition(int32_t team) const;
    const OrvoVec3& GetGoalDirection(int32_t team) const;
    // By position in the goal array (zero vector outside it).
    const OrvoVec3& GetGoalPositionAt(int32_t index) const;
    const OrvoVec3& GetGoalDirectionAt(int32_t index) const;

    // The map's file names under the current game mode (StageFiles.h).
    OrvoString MapFileName() const;
    OrvoString KeeperFileName(const OrvoString& keeperFile) const;

    int32_t m_Level = 2;
    int32_t m_MapId = 0;
    OrvoString m_SceneName;
    OrvoColor m_DiffuseColor{1.0f, 1.0f, 1.0f, 1.0f};
    OrvoColor m_AmbientColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_LightAngles[3] = {};
    float m_BackgroundColor[4] = {};
    OrvoString m_SceneTemplate;
    OrvoString m_CollisionMap;
    OrvoString m_SceneEffect;
    CSceneMainInfo m_SceneMain;
    OrvoString m_MapFolder;
    OrvoString m_SpectatorSettingFile;
    OrvoString m_GoalCeremony;
    OrvoString m_GoalEffect;
    int32_t m_CameraExtentA = 0;
    int32_t m_CameraExtentB = 0;
    float m_GoalHalfWidth = 0.0f;
    std::map<OrvoString, OrvoVec3> m_HomeBoxMin, m_HomeBoxMax, m_AwayBoxMin, m_AwayBoxMax;
    OrvoArray<CKeeperConfig> m_KeeperConfigs{16};
    OrvoArray<OrvoString> m_ExcludedItems{16};
    float m_StageSettings[kStageSettingCount] = {};
    int32_t m_GameModeIndex = 0;
    OrvoVec3 m_BallStart{0.0f, 0.0f, 0.0f};
    // Where the map file gives the ball's spot ("file:line: Ball"), for the report of a spot
    // that cannot be played on.
    std::string m_BallStartSource;
    float m_DropDistance = 0.0f;
    std::vector<uint32_t> m_DropList;
    CPlayerLocationTable m_HomePlayers;
    CPlayerLocationTable m_AwayPlayers;
    OrvoArray<CMapLocation> m_PlayerList{16};
    OrvoArray<CMapLocation> m_SpectatorLocations{16};
    OrvoArray<CMapLocation> m_KeeperLocations{16};
    OrvoArray<CStageGoal> m_Goals{16};
    OrvoArray<CMapNpcInfo> m_MapNpcs{16};
    OrvoArray<OrvoString> m_MapTaskNames{16};
    OrvoArray<CTransportInfo> m_Transports{16};
    int32_t m_TransportGroups = 0;
    OrvoString m_BgmFile;
    OrvoString m_MaterialFile;
    OrvoString m_KeeperDirectory;
    OrvoVec3 m_ViewPosition{0.0f, 0.0f, 0.0f};
    float m_ViewPitch = 0.0f;
    float m_ViewYaw = 0.0f;
    CAttackArrowTable m_AttackArrows;
    OrvoAABB m_GoalAreas[kGoalAreaCount] = {OrvoAABB(OrvoVec3(0.0f, 0.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f)),
                                            OrvoAABB(OrvoVec3(0.0f, 0.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f))};
    // Home and away camera preset of each goal area.
    int32_t m_GoalAreaPresets[kGoalAreaCount][2] = {};
    CCameraPreset m_CameraPresets[kCameraPresetCount];

private:
    void LoadKeepers(class CDataRow& section);
    // The place in its team's location table each participant takes, by participant key
    // (participants whose role has no place left take none).
    static std::map<int32_t, int32_t> PlaceIndexes(const CStageParticipants& participants);
};

// The low four bits of a room's 16-bit game-mode code (the code at the index in the client's
// game-mode code table); 0 without a client or for an index outside the table.
int32_t StageData_GameModeDigit(int32_t gameModeIndex);
// The next value of the shared match generator taken as a signed 16-bit number.
int32_t StageData_Draw16();
