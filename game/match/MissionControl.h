#pragma once

// The player's control settings of the mission mode, per character, in "missioncontrol.ini" in
// the program's folder: section "Control Type" holds "OneHandControl", "TwoHandControl" or
// "JoyStickControl" (types 0, 1, 2) under the character's id, section "Skip Control" "true" or
// "false". Only an exact value reads as a type; anything else (or no file) is -1. A write
// replaces the whole file at once (a new file renamed over the old), so a crash never leaves
// half a file; the other sections and keys stay as they were.
//
// Also the mode's small fixed rules: the collide masks of the ball and the player by mission.

#include <cstdint>
#include <string>

std::string GetMissionControlPath();
int32_t ReadMissionControlType(int32_t characterId);
bool WriteMissionControlType(int32_t characterId, int32_t controlType);
bool WriteMissionSkipControl(int32_t characterId, bool skip);

// The same on a file of the caller's.
int32_t MissionControl_ReadType(const std::string& path, int32_t characterId);
bool MissionControl_Write(const std::string& path, const char* section, int32_t characterId,
                          const char* value);
// The text of a key of a section ("" when absent).
std::string MissionControl_Read(const std::string& path, const char* section, int32_t characterId);

// Mission 18 lets the ball hit layers 4, 8 and 16 and the player layer 16 as well.
uint32_t MissionControl_BallCollideMask(int32_t missionId);
uint32_t MissionControl_PlayerCollideMask(int32_t missionId);
