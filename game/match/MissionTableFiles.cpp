// The mission tables' files and the lookups by position.

#include <cstdlib>
#include <string>

#include "Common/OrvoStringUtil.h"
#include "data/GameDataReport.h"
#include "data/GameShellServices.h"
#include "data/XmlElems.h"
#include "kernel/parsexml.h"
#include "match/MissionTable.h"

namespace {

// A missing attribute reads as an empty string, so the readers built on this one never handle a
// null pointer.
OrvoString Text(ORVO_CXmlElem& elem, const char* name) {
    const char* value = elem.Attr(name);
    return OrvoString(value != nullptr ? value : "");
}

int32_t Int(ORVO_CXmlElem& elem, const char* name) {
    return OrvoStringConverter::ToInt(Text(elem, name));
}

// The leading number decides: "1" and "-1" are true, while "0", a missing attribute and a word
// such as "true" all give false.
bool Flag(ORVO_CXmlElem& elem, const char* name) {
    return std::atoi(Text(elem, name).c_str()) != 0;
}

// Empty items are dropped, but text that is no number is kept as 0: "3;;x;7" becomes 3, 0, 7. A
// missing attribute gives an empty list.
std::vector<int32_t> List(ORVO_CXmlElem& elem, const char* name) {
    std::vector<int32_t> list;
    for (const OrvoString& item : OrvoStringUtil::Split(Text(elem, name), OrvoString(";")))
        if (!item.IsEmpty()) list.push_back(int32_t(std::atoi(item.c_str())));
    return list;
}

// The root's children of a tag; false (reported) when the file does not parse or has another root.
bool Open(const char* path, const char* root, const char* tag, ORVO_CXmlElemList& document,
          ORVO_CXmlElemList& children) {
    ORVO_CXmlElem top;
    if (!document.ParseFile(path) || !document.GetElem(root, top)) {
        GameData_Report("%s: not a readable <%s> document", path, root);
        return false;
    }
    document.GetChildElemList(root, tag, children);
    return true;
}

// Nothing here rejects a record. The only refusal comes later, when AddMission meets an id the
// table already holds.
MissionInfo ReadMission(ORVO_CXmlElem& e) {
    MissionInfo m;
    m.MISSIONID = Int(e, "MISSIONID");
    m.Name = Text(e, "Name");
    m.MapRootName = Text(e, "MapRootName");
    m.Desc = Text(e, "Desc");
    m.Class = Int(e, "Class");
    m.MissionType = Int(e, "MissionType");
    m.Level = Int(e, "Level");
    m.Opened = Flag(e, "Opened");
    m.ResultType = Int(e, "ResultType");
    m.TYPE = Int(e, "TYPE");
    m.BRONZE = OrvoStringConverter::ToFloat(Text(e, "BRONZE"));
    m.SILVER = OrvoStringConverter::ToFloat(Text(e, "SILVER"));
    m.GOLD = OrvoStringConverter::ToFloat(Text(e, "GOLD"));
    // The two arrays run in parallel: entry i of names fills entry i of texts. Another text field
    // needs an entry at the same index in both, and a higher loop bound.
    OrvoString* texts[] = {&m.BronzeGoal,       &m.SilverGoal,       &m.GoldGoal,
                           &m.BronzeRewardDesc, &m.SilverRewardDesc, &m.GoldRewardDesc,
                           &m.BronzeRewardType, &m.SilverRewardType, &m.GoldRewardType};
    const char* names[] = {"BronzeGoal",       "SilverGoal",       "GoldGoal",
                           "BronzeRewardDesc", "SilverRewardDesc", "GoldRewardDesc",
                           "BronzeRewardType", "SilverRewardType", "GoldRewardType"};
    for (int i = 0; i < 9; ++i) *texts[i] = Text(e, names[i]);
    m.BronzeRewardValue = Int(e, "BronzeRewardValue");
    m.SilverRewardValue = Int(e, "SilverRewardValue");
    m.GoldRewardValue = Int(e, "GoldRewardValue");
    m.Time = Int(e, "Time");
    m.StageID = List(e, "StageID");
    m.InterfaceID = List(e, "InterfaceID");
    m.PlayerSAID = List(e, "PlayerSAID");
    m.PlayerUAID = List(e, "PlayerUAID");
    m.PlayItemID = List(e, "PlayItemID");
    m.Push = Flag(e, "Push");
    m.MapTree = Flag(e, "MapTree");
    // The medal does not come from the file, so loading the table again drops medals that were set
    // in its records since.
    m.Medal = MEDAL_NONE;
    return m;
}

}  // namespace

// emplace leaves an existing record untouched and reports in second whether it inserted, which is
// how the loader notices a repeated id.
bool MissionTable::AddMission(int32_t id, const MissionInfo& mission) {
    return m_Missions.emplace(id, mission).second;
}

const MissionInfo& MissionTable::GetMissionByPosition(const OrvoString& name) const {
    const auto link = m_Links.find(name);
    const int32_t id = link != m_Links.end() ? link->second.MISSIONID : -2;
    // An id of -1 marks a link without a mission and skips the search, even if a record were
    // stored under -1. Every miss ends up as end(), which becomes the shared default record.
    const auto mission = id != -1 ? m_Missions.find(id) : m_Missions.end();
    return mission != m_Missions.end() ? mission->second : NULLMISSION;
}

const MissionInfo& MissionTable::GetMissionByCell(int32_t row, int32_t column) const {
    const char name[3] = {char('A' + row), char('1' + column), '\0'};
    return GetMissionByPosition(OrvoString(name));
}

int MissionTable::CountByMedal(int32_t medal) const {
    int count = 0;
    for (const auto& entry : m_Missions) count += entry.second.Medal == medal ? 1 : 0;
    return count;
}

bool MissionTable::LoadMissionLink() {
    // The joined path is a temporary that lives until the call returns, so the pointer from
    // c_str() stays valid for the whole load.
    return LoadMissionLinkFile((GameShell().GetLanguageFolder() + "/map/mission/MissionLink.xml").c_str());
}

bool MissionTable::LoadMissionInfo() {
    return LoadMissionInfoFile((GameShell().GetLanguageFolder() + "/map/mission/MissionInfo.xml").c_str());
}

bool MissionTable::LoadMissionLinkFile(const char* path) {
    // Emptied before the file is opened, so a failed load leaves no links rather than the previous
    // ones.
    m_Links.clear();
    ORVO_CXmlElemList document, list;
    if (!Open(path, "MISSIONLINKInfo", "MISSIONLINK", document, list)) return false;
    bool result = true;
    Xml_ForEachElem(list, [&](ORVO_CXmlElem& e, unsigned) {
        MissionLink link;
        link.POSID = Int(e, "POSID");
        link.POSITIONNAME = Text(e, "POSITIONNAME");
        link.MISSIONID = Int(e, "MISSIONID");
        // AddLink stands left of && so that it runs for every element. With the operands swapped,
        // the first duplicate would keep all later links out. Names A1, A1, B1 store A1 and B1 and
        // return false.
        result = AddLink(link) && result;
    });
    return result;
}

bool MissionTable::LoadMissionInfoFile(const char* path) {
    // This ends the life of records that FindById and the position lookups returned by reference,
    // so callers must look a mission up again after a load.
    m_Missions.clear();
    ORVO_CXmlElemList document, list;
    if (!Open(path, "MissionInfo", "MissionInfo", document, list)) return false;
    bool result = true;
    Xml_ForEachElem(list, [&](ORVO_CXmlElem& e, unsigned) {
        const MissionInfo mission = ReadMission(e);
        // The map key is the record's own MISSIONID. The add comes before the flag here too, so
        // one duplicate does not stop the rest.
        result = AddMission(mission.MISSIONID, mission) && result;
    });
    return result;
}
