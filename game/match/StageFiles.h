#pragma once

// The three description files of a map, read into CStageData through the kernel's XML element
// API (from the folder or the data packs). They are outside data: every file is read
// defensively, a problem of an entry is reported with its file and line (its place in the
// document for a pack) and the entry skipped, and no count or weight of a file can make the
// loader allocate without bound.
//
// Value kinds of an attribute (a missing attribute gives the default of its kind):
//   text     as written; empty when missing
//   integer  decimal, or hexadecimal after "0x"; 0 when missing or not a number
//   number   a decimal floating-point number (leading blanks, sign, fraction, exponent; what
//            follows is ignored); 0 when missing
//   vector   up to three numbers separated by blanks, tabs or line breaks; missing ones are 0
//   boolean  true only for exactly "true" or "yes"
//   colour   four numbers 0-255 separated by blanks, each divided by 255; missing ones are 0
//   angle    a number of degrees, kept in radians
//
// Map description: the map folder (the "Location" of the map's entry in SYSTEMINFO's map table)
// followed by "xml/map.xml" in practice and mission games, "xml/map_<level>.xml" otherwise. Root
// "MAP" with "Info" (the scene description's path), "DiffuseColor", "BGColor", "AmbientLight"
// (colours) and "LightDirection" (three angles); sections (the first of each tag counts, every
// "Filter" counts): "Ball" "Position"; "ItemDropList" "Distance" with "Item" ("Ratio", "ID");
// "GoalGate" with "Goal" ("Position", "Direction", "FirstTeam", "SecondTeam"); "AttackArrow" with
// "Arrow" ("Team" (required), "Time", "Effect", "Rotate" (the second number, an angle, is the
// yaw), "Translate"); "GoalBox" with "Home" and "Away", each with "First" and "Second" ("Min",
// "Max"); "GoalKeeper" ("HActiveLength", "VActiveLength", "AffectRadius", "ThrowMaxPower",
// "KickMaxPower", "ThrowPower" ("Distance", "MaxPowerPercent"), the first "Resource" ("File"),
// "Location" ("Team", "Texture", "Name2052"/"Name1033", and "First"/"Second" with "Value",
// "Angle", "ThrowAngleMin", "ThrowAngleMax", "PassRadiusMin", "PassRadiusMax",
// "ThrowKickRadius", "DefenceRadius")); "Spectators" "SettingFile" with "Location" ("Value",
// "Angle"); "Players" with "Location" ("Team", "ID", and "First", "Half", "Second" with "Value",
// "Angle"); "GoalCeremony", "GoalEffect" "value"; "Filter" "value" (item ids separated by
// commas); "MapNPC" (every child: "Name", "Model" (alternatives separated by '|', one drawn),
// "Group", "Shadow", "Position", "Rotate", "External"); "MapTask" (every child: "Name");
// "Transports" "ModeType" with "Define" groups of "Transport" ("Position", "Rule"); "BGM" and
// "Material" "File". The goalkeeper file "./Resource/goalkeeper/xml/<File>.xml" (practice and
// mission) or "<File>_<level>.xml" has the root "GoalKeeper" with "Directory" and "Model".
// A "Goal" needs a usable "Position" and a "Direction" along the ground and teams of 0 or 1;
// one that lacks them is reported and left out (no ball could count in it), and a missing
// "GoalGate" or one without goals is reported. An "Item" of the drop list whose "ID" is no item
// the players can use is reported and left out. The keepers' numbers ("HActiveLength" to
// "KickMaxPower", a half's "ThrowAngleMin" to "PassRadiusMax") have ranges a keeper plays
// with: a missing one or one outside its range is reported and takes an ordinary keeper's
// value (a throw angle the half's facing), never one that switches a rule off.
//
// Scene description (the map's "Info"): root "ROOT"; sections "MAP" ("Name", "Template",
// "Atari", "Effect", "AtariLevel"); "MAIN" ("Hierarchy", "Name", "Model", and "Model" items with
// "Layer", "Projection"); "TREE" with "Node" ("Hierarchy", "Parent", "Model", "ID", "Name",
// "Projection", "Transparent", "BoxMin", "BoxMax", "ResType": "RES_MODEL", "RES_EFFECT" or other);
// "OBJECT" with "Resource" ("Name", "Model", "Animation", "Projection"); "EFFECT" with
// "Resource" ("Name", "Effect"); "AreaList" with "Area" ("id" 0 or 1, "min", "max", "home",
// "away"); "CAMERALIST" with "CAMERA" ("index" 0-4, "pos", "Pitch", "Yaw", "Distance", "TranY"). A
// camera's "Distance" that is not a number or lies outside -1000 to -1 (on the point it looks
// at, or in front of it) is reported and the follow cameras' ordinary -20 is taken.
//
// Stage setting file (the "Settings" of the map's entry, as written): root "Setting" whose
// children are the 38 keys of StageData_SettingKeys by tag, each with "value" (a number; the
// first child of a tag counts). "Gravity" is multiplied by 1/3600, "CameraTopDuration" truncated
// toward zero. The values are kept in the stage data and written into SETTINGS, where they stay.
// A key that is missing, a value that is not a number or lies beyond the key's bounds (or a file
// that does not parse) keeps the value SETTINGS has, with a report.

#include <cstdint>

// The setting keys in their order, with the SETTINGS parameter each one replaces and the
// values a stage can play with (in the file's units): beyond them (a gravity, ball weight, kick
// power or running speed of 0 or below would leave the ball or the players where they are, an
// air friction of 1 stops the ball at once) the value is reported and SETTINGS keeps its own.
struct CStageSettingKey {
    const char* key;
    const char* parameter;
    double lowest = -100000.0;
    double highest = 100000.0;
};
const CStageSettingKey* StageData_SettingKeys();

// A drop list is never longer than this: the ratios of a file repeat the item ids.
inline constexpr uint32_t kStageDropListLimit = 100000;
// Whether players can use the item of that id (the game's item actions know it): an item of a
// drop list (the map's, an item box's) that they cannot use is reported and left out, as its
// holder would keep it for good. True without the game's tables.
bool Stage_IsUsableItem(int32_t id);
