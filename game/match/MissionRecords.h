#pragma once

// The records that hold a mission's description (filled by the mission data reader): its
// objects, characters, script steps, process steps and teams, kept by id in ordered maps whose
// entries own their record. Only the defaults and the copies are fixed here; every copy is
// deep (strings copied), except the two pointer fields of a character record, which are
// copied as they are. The mission mode's own pieces that live beside them: the current
// mission's record and its camera rule.

#include <cstdint>
#include <map>

#include "Common/OrvoString.h"
#include "data/MissionInfo.h"

class MissionTable;

struct MissionObjectInfo {
    int32_t m_Id = -1;
    OrvoString m_strName;
    int32_t m_Values[3] = {};
    OrvoString m_strSecond;
    OrvoString m_strThird;
    int32_t m_MoreValues[2] = {};
    bool m_Flags[3] = {true, true, false};
};

struct MissionNpcInfo {
    int32_t m_Id = -1;
    OrvoWString m_strName;
    OrvoString m_strModel;
    OrvoString m_strGroup;
    int32_t m_Values[4] = {};
    OrvoString m_strScript;
    bool m_bFlag = false;
    OrvoWString m_strSay;
    int32_t m_Value = 0;
    OrvoString m_strDefaultAnimation{"breathing"};
    bool m_bSecondFlag = false;
    int32_t m_FirstCount = 0;
    void* m_pFirst = nullptr;
    int32_t m_SecondCount = 0;
    void* m_pSecond = nullptr;
};

struct MissionScriptInfo {
    OrvoString m_strFirst;
    OrvoString m_strSecond;
};

struct MissionProcessInfo {
    int32_t m_Id = -1;
    OrvoString m_strFirst;
    OrvoString m_strSecond;
    OrvoWString m_strText;
    MissionScriptInfo m_Script;
};

struct MissionTeamInfo {
    int32_t m_Values[2] = {};
    OrvoString m_strName;
    int32_t m_Value = 0;
};

typedef std::map<int32_t, MissionObjectInfo> MissionObjectEntry;
typedef std::map<int32_t, MissionNpcInfo> MissionNpcEntry;
typedef std::map<int32_t, MissionProcessInfo> MissionProcessEntry;
typedef std::map<int32_t, MissionTeamInfo> MissionTeamEntry;

// The record of the current mission: for mission 69 the program's own fixed record, otherwise
// the table's record of the id (the table's default record when it has none).
const MissionInfo& MissionRecords_Current(const MissionTable& table, int32_t missionId);
// The mission mode scrolls its camera at the screen edges only with camera 11.
bool MissionRecords_ScrollsCamera(int32_t cameraIndex);
