#pragma once

// The mission definitions of mission mode and the links from places on the mission screen to
// missions. The mission mode owns the table and fills it from "map/mission/MissionInfo.xml" and
// "map/mission/MissionLink.xml"; here are the queries the mission screen, the mission mode and
// the game client use, and the request that asks the server for the player's records of the
// linked missions. A place is named by a capital letter for its column ("A" for 0) and a digit
// for its row ("1" for 0), such as "A1".

#include <cstdint>
#include <map>

#include "Common/OrvoString.h"
#include "data/MissionInfo.h"

class MissionLink {
public:
    int32_t POSID = -1;
    OrvoString POSITIONNAME;
    int32_t MISSIONID = -1;
};

class MissionTable {
public:
    // A request carries at most this many mission ids.
    static constexpr int kMaxRequestIds = 100;

    int GetCount() const { return int(m_Missions.size()); }
    // The record of the id; the shared default record (NULLMISSION) when there is none.
    const MissionInfo& FindById(int32_t id) const;
    int CountByClass(int32_t missionClass) const;
    static OrvoString MakePositionName(int32_t column, int32_t row);
    // False, and nothing stored, when the name is already present.
    bool AddLink(const MissionLink& link);
    // The link of the name; a default link (-1, empty, -1) when there is none. Lookups never
    // store anything.
    MissionLink GetLink(const OrvoString& name) const;
    // False, and nothing stored, when the id is already present.
    bool AddMission(int32_t id, const MissionInfo& mission);
    // The mission linked at a position name; the default record when the name has no link, its
    // link names -1 or no record has that id.
    const MissionInfo& GetMissionByPosition(const OrvoString& name) const;
    const MissionInfo& GetMissionByCell(int32_t row, int32_t column) const;
    int CountByMedal(int32_t medal) const;
    // The two tables from the language folder's "/map/mission/MissionLink.xml" and
    // "/map/mission/MissionInfo.xml" (or the given file). Each empties its map first; false
    // when the file does not parse or has another root (reported) or held a second record of
    // an id or name (the first stays).
    bool LoadMissionLink();
    bool LoadMissionInfo();
    bool LoadMissionLinkFile(const char* path);
    bool LoadMissionInfoFile(const char* path);
    // The position id of the first link, in name order, to the mission; -1 when none.
    int32_t GetPosIdOfMission(int32_t missionId) const;
    // The linked mission ids (not -1), in name order, at most kMaxRequestIds of them.
    int CollectRequestIds(uint32_t* ids) const;
    // Sends them with the selected character's id (the mission-record request).
    void RequestMissionRecords() const;

    std::map<int32_t, MissionInfo> m_Missions;
    std::map<OrvoString, MissionLink> m_Links;
};
