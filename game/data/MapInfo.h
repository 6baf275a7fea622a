#pragma once

// The arenas of "maps.xml" in the language folder: one record per map number and five lists of
// map numbers by configuration type (0 the normal rooms, 1 the co-op rooms, 2 practice, 3
// missions; the match reads them too).
//
// "maps.xml": root "Maps"; its first "List" holds the "Map" elements ("Id" an engine integer,
// ten texts); its first "Configuration" holds "Type" elements ("Id" the type) with "Map"
// children ("Id" a map number). A type above 4 ends the configuration; a negative one is
// reported and skipped. A map's name is not its "Name" but text 9000 + Id of the language.

#include <cstdint>
#include <map>
#include <vector>

#include "Common/OrvoString.h"

inline constexpr int kMapConfigTypeCount = 5;
inline constexpr uint32_t kMapNameTextBase = 9000;

class CMapInfo {
public:
    int32_t Id = 0;
    OrvoString Name;
    OrvoString Icon;
    OrvoString Image;
    OrvoString GKModel;
    OrvoString GKModelDir;
    OrvoString Location;  // resource location of the map's scene and settings
    OrvoString PreViewCreate;
    OrvoString PreViewRoom;
    OrvoString Settings;
    OrvoString Igad;  // advertising zone
};

// operator[] makes an empty record for a number it does not hold.
typedef std::map<int32_t, CMapInfo> CMapInfoTable;
typedef std::vector<int32_t> CMapConfigList;
