/*
 * Answers queries over two ordered maps, missions by id and links by position name, and sends the
 * linked mission ids to the server. A lookup that finds nothing yields a default value rather than
 * an error. Links are walked in name order, so that order decides which link a search meets first
 * and which ids fit into a request.
 */
#include "match/MissionTable.h"

#include "data/SystemInfo.h"
#include "system/GameClient.h"

const MissionInfo& MissionTable::FindById(int32_t id) const {
    for (const auto& [key, mission] : m_Missions)
        if (key == id) return mission;
    return NULLMISSION;
}

int MissionTable::CountByClass(int32_t missionClass) const {
    int count = 0;
    for (const auto& [key, mission] : m_Missions) {
        (void)key;
        if (mission.Class == missionClass) ++count;
    }
    return count;
}

OrvoString MissionTable::MakePositionName(int32_t column, int32_t row) {
    char name[3] = {char('A' + column), char('1' + row), '\0'};
    return OrvoString(name);
}

bool MissionTable::AddLink(const MissionLink& link) {
    return m_Links.emplace(link.POSITIONNAME, link).second;
}

MissionLink MissionTable::GetLink(const OrvoString& name) const {
    const auto it = m_Links.find(name);
    return it != m_Links.end() ? it->second : MissionLink();
}

int32_t MissionTable::GetPosIdOfMission(int32_t missionId) const {
    for (const auto& [name, link] : m_Links) {
        (void)name;
        if (link.MISSIONID == missionId) return link.POSID;
    }
    return -1;
}

// The caller's array needs room for kMaxRequestIds entries. A mission linked from two places
// appears twice.
int MissionTable::CollectRequestIds(uint32_t* ids) const {
    int count = 0;
    for (const auto& [name, link] : m_Links) {
        (void)name;
        if (link.MISSIONID == -1) continue;
        if (count >= kMaxRequestIds) break;
        ids[count++] = uint32_t(link.MISSIONID);
    }
    return count;
}

void MissionTable::RequestMissionRecords() const {
    uint32_t ids[kMaxRequestIds];
    const int count = CollectRequestIds(ids);
    // Only a missing client or system info stops the request; a count of 0 is still sent.
    if (GAMECLIENT == nullptr || SYSTEMINFO == nullptr) return;
    const int32_t character = SYSTEMINFO->GetLocalCharacterId();
    GAMECLIENT->SendMatchObjectList(uint32_t(character), uint32_t(count), ids);
}
