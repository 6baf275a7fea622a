#pragma once

// The readers of a mission's documents, through the kernel's XML element API (loose files or
// data packs): the process document ("ProcessInfo" with one "Process" per process) and the
// completion document ("MissionProcess" with one "ProcessComplete" per process), and the
// mission script ("scripts" with one "script" per command).
//
// The documents are outside data. A document that does not parse, has another root, or has an
// element that lacks an attribute it must have (a process's or rule's "ID", a pair item without
// "_") is refused whole: the report names the file and the element's line, and the maps are
// left as they were. A document that is read inserts each record under its ID unless the ID is
// present already (the earlier record stays); the readers never clear the maps.

#include <cstdint>
#include <string>
#include <vector>

#include "Common/OrvoString.h"
#include "match/MissionRecords.h"

// The documents' paths for a mission name (below the working folder).
std::string MissionData_ProcessPath(const char* missionName);
std::string MissionData_CompletionPath(const char* missionName);
std::string MissionData_ScriptPath(const char* missionName);
// An actor's guide script (guide true) or process script of a process.
std::string MissionData_ActorScriptPath(const char* missionName, const char* scriptName, int32_t process,
                                        bool guide);
// A scene object's script.
std::string MissionData_ObjectScriptPath(const char* missionName, const char* scriptName);

// False: refused (reported), the map unchanged.
bool MissionData_LoadProcesses(const char* path, MissionProcessMap& processes);
bool MissionData_LoadCompletions(const char* path, MissionCompletionMap& completions);

// The mission script's command kinds.
enum EMissionCommand {
    MISSIONCMD_UNKNOWN = -1,
    MISSIONCMD_WHILE = 0,
    MISSIONCMD_MISSIONBEGIN = 2,
    MISSIONCMD_MISSIONEND = 3,
    MISSIONCMD_PROCESSESBEGIN = 4,
    MISSIONCMD_PROCESSESEND = 5,
    MISSIONCMD_INITPROCESS = 6,
    MISSIONCMD_STARTGUIDE = 7,
    MISSIONCMD_STARTPROCESS = 8,
    MISSIONCMD_STARTWAIT = 9,
    MISSIONCMD_CALCULATERESULT = 10,
    MISSIONCMD_STARTRESULT = 11,
};

// The conditions WHILE waits for.
enum EMissionWaitFlag {
    MISSIONFLAG_WAITTIMEOUT = 0,
    MISSIONFLAG_PROCESSOVER = 2,
    MISSIONFLAG_RESULTTIMEOUT = 3,
    MISSIONFLAG_GUIDEOVER = 4,
};

struct MissionScriptCommand {
    int32_t Kind = MISSIONCMD_UNKNOWN;
    int32_t Spare = -1;
    int32_t Parameter = 0;
    OrvoWString Text;
};

// The kind of a command name (exact), -1 when it is none.
int32_t MissionScript_KindOf(const char* name);
// Appends the script's commands in document order. False, nothing appended: the file does not
// parse or its root is not "scripts", or a command names none of the script's commands or a
// WHILE none of its flags (each reported, the last two with the file and the line); the report
// goes into `why` as well, when given.
bool MissionScript_Load(const char* path, std::vector<MissionScriptCommand>& script,
                        std::string* why = nullptr);
