#pragma once

// The configuration files of the map NPC kinds and of the spectators, read into plain records
// before any actor sees them. Each kind takes what its own file holds:
//   "Aunt"          Position, Rotate (vector), Item* (Ratio, ID)
//   "BicycleRider"  Drop/Item*, Move/Location* (Index, Position)
//   "Ship"          Start, Step, Drop/Item*, Move/Location* (Index, Position, Drop)
//   "Couple"        Kiss, Cry, Sitdown, Position, Rotate (one number), Item*
//   "SkateBoy"      Location* (Position)
//   "Passers"       Location/Location* (Position), Drop/Item*, Set (Dropdelay, Ratio, ID)
//   "DefenceMonk"   Name, Path* (Index, Position, Rotate: a direction), Material (Value: names
//                   separated by ",")
//   "SleepMonk"     Position, Rotate (degrees), Item*
//   "TraningMonk"   Position* (Location: a name, Value, Angle: a direction, Path: names
//                   separated by ","), Item*
//   "ShaolinGang"   Position, Item*
//   "SANDMAN"       Position/value, Rotate/value (degrees), Range (Min, Max): first children
//   "DanceGuy"      Position, Rotate (degrees), Item*
// The crowd's "CommonSpectators.xml" (NPCs/CommonSpectators/NPC*) and a map's spectator file
// (NPCs/Spectators/NPC*) become spectator entries.
//
// A vector is three numbers separated by blanks or commas. A missing attribute takes its
// default; one that is there must be well formed. A file that does not parse, has another root,
// holds a malformed number, a weight outside 0 to kDropWeightLimit or more entries than the
// limits below is refused as a whole: the reader reports the file and why ("GameData: "<file>"
// cannot be used (<why>) and is left out") and the record stays empty, so the actor goes on with
// its defaults (a spectator list without the file's spectators).
//
// Main thread only (the kernel's XML element API).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/OrvoString.h"
#include "Math/OrvoVector.h"

inline constexpr size_t kNpcConfigEntryLimit = 4096;
inline constexpr size_t kNpcDropListLimit = 100000;

struct CNpcDropEntry {
    int32_t m_Id = 0;
    int32_t m_Ratio = 0;
};

struct CNpcRoutePoint {
    int32_t m_Index = 0;
    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
    bool m_bDrop = false;
    // A path point's facing, and a training point's name and neighbours.
    OrvoVec3 m_Direction{0.0f, 0.0f, 0.0f};
    OrvoString m_strName;
    std::vector<OrvoString> m_Neighbours;
};

struct CNpcConfig {
    OrvoVec3 m_Position{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_Rotate{0.0f, 0.0f, 0.0f};
    // Clip names by key ("Kiss", "Cry", "Sitdown").
    std::map<OrvoString, OrvoString> m_Clips;
    std::vector<CNpcDropEntry> m_Drops;
    // Route points (Move/Location) or places (Location, Location/Location), in file order.
    std::vector<CNpcRoutePoint> m_Points;
    int32_t m_Start = 0;
    int32_t m_Step = 0;
    float m_fDropDelay = 0.0f;
    int32_t m_SetRatio = 0;
    int32_t m_SetId = 0;
    OrvoString m_strName;
    std::vector<OrvoString> m_Materials;
    OrvoVec3 m_RangeMin{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_RangeMax{0.0f, 0.0f, 0.0f};
};

// Reads a kind's file (its root named as above); false (and an empty record) when refused.
bool NpcConfig_Read(const char* path, const char* root, CNpcConfig& out, std::string& error);

// One action entry of a spectator file: its state name, weight or group, and clip names.
struct CSpectatorActionSpec {
    OrvoString m_strName;
    int32_t m_Group = 0;
    int32_t m_Ratio = 0;
    std::vector<OrvoString> m_Animations;
};

struct CSpectatorVsSpec {
    int32_t m_Id = 0;
    int32_t m_DropRatioType = 0;
    int32_t m_AutoDropType = 0;
};

struct CSpectatorDropSpec {
    int32_t m_GameMode = 0;
    std::vector<CSpectatorVsSpec> m_Vs;
};

struct CSpectatorSpec {
    OrvoString m_strName;
    OrvoString m_strGroup;
    OrvoString m_strResource;
    // The crowd's: degrees as given, clip ("" for the default) and seconds (-1: never).
    float m_fDefaultAngle = 0.0f;
    OrvoString m_strDefaultAnimation;
    float m_fDefaultActionTime = -1.0f;
    OrvoVec3 m_AreaMin{0.0f, 0.0f, 0.0f};
    OrvoVec3 m_AreaMax{0.0f, 0.0f, 0.0f};
    int32_t m_AreaType = 0;
    std::vector<CSpectatorActionSpec> m_Actions;
    std::vector<CSpectatorDropSpec> m_Drops;
};

// The crowd file (common true) or a map's spectator file.
bool SpectatorConfig_Read(const char* path, bool common, std::vector<CSpectatorSpec>& out,
                          std::string& error);

// The number readers of the files: the whole text (blanks around allowed) must be the number.
bool NpcConfig_ParseInt(const char* text, int32_t& out);
bool NpcConfig_ParseFloat(const char* text, float& out);
bool NpcConfig_ParseVec3(const char* text, OrvoVec3& out);
