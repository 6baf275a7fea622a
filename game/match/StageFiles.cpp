// The map description, the scene description and the stage setting file (StageFiles.h).

#include "match/StageFiles.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "data/DataTableReader.h"
#include "data/GameDataReport.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "match/StageData.h"

namespace {

const OrvoString kFirst("First");
const OrvoString kSecond("Second");
const OrvoString kHalf("Half");

// ---- Value kinds ----

OrvoString Text(CDataRow& row, const char* name) {
    return row.String(name);
}
// An integer that is not one (a text that does not begin with a number) is reported and taken
// as 0, the value of a missing one.
int32_t Integer(CDataRow& row, const char* name) {
    const OrvoString text = row.String(name);
    if (text.IsEmpty() || Data_IsNumber(text.c_str())) return OrvoStringConverter::ToInt(text);
    row.Report("%s \"%s\" is not a number; 0 is taken", name, text.c_str());
    return 0;
}

// Nothing of a stage lies or counts farther out than this: a position, a distance, a setting or
// a time beyond it (or one that is not a number at all) is a damaged value, which would throw
// an actor or the camera out of the world; it is reported with its file and element and taken
// as 0.
constexpr float kStageValueLimit = 100000.0f;

bool Usable(float value) {
    return std::isfinite(value) && std::fabs(value) <= kStageValueLimit;
}

float Number(CDataRow& row, const char* name) {
    float value = 0.0f;
    row.ReadNumber(name, -kStageValueLimit, kStageValueLimit, value);
    return value;
}
OrvoVec3 Vector(CDataRow& row, const char* name) {
    OrvoVec3 value(0.0f, 0.0f, 0.0f);
    row.ReadPoint(name, kStageValueLimit, value);
    return value;
}
bool Boolean(CDataRow& row, const char* name) {
    return OrvoStringConverter::ToBool(row.String(name));
}
float Angle(CDataRow& row, const char* name) {
    return Number(row, name) * OrvoMath::M_DEG2RAD;
}
// A colour that is not four numbers from 0 to 255 is reported and the stage keeps its white.
OrvoVec4 Colour(CDataRow& row, const char* name) {
    const OrvoString text = row.String(name);
    const OrvoVec4 v = OrvoStringConverter::ToVec4(text);
    bool usable = Data_IsNumberList(text.c_str(), 4);
    for (int i = 0; i < 4; ++i) usable = usable && v[i] >= 0.0f && v[i] <= 255.0f;
    if (usable) return OrvoVec4(v.x / 255.0f, v.y / 255.0f, v.z / 255.0f, v.w / 255.0f);
    row.Report("%s \"%s\" is not a colour of four numbers from 0 to 255; white is taken", name, text.c_str());
    return OrvoVec4(1.0f, 1.0f, 1.0f, 1.0f);
}

// Truncated toward zero; a value beyond the 32-bit range takes its nearest end and NaN gives 0
// (a plain conversion of such a value is undefined).
int32_t TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int32_t(value);
}

// The first child of a tag under a row, read into `out`; `run` keeps it alive.
bool Section(const CDataRow& parent, const char* tag, CDataRows& run, CDataRow& out) {
    parent.Children(tag, run);
    return run.Count() > 0 && run.Read(0, out);
}

// Each child of a tag (every child for null) under a row, read in turn.
template <class Each>
void ForEachChild(const CDataRow& parent, const char* tag, Each each) {
    CDataRows children;
    CDataRow row;
    parent.Children(tag, children);
    for (unsigned i = 0; i < children.Count(); ++i)
        if (children.Read(i, row)) each(row);
}

// Each child of a tag under the first section of another tag; false when there is no section.
template <class Each>
bool ForEachInSection(const CDataRow& root, const char* sectionTag, const char* tag, Each each) {
    CDataRows run;
    CDataRow section;
    if (!Section(root, sectionTag, run, section)) return false;
    ForEachChild(section, tag, each);
    return true;
}

int32_t CurrentModeType() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE;
}

bool IsPracticeOrMission() {
    const int32_t mode = CurrentModeType();
    return mode == MODE_PRACTICE || mode == MODE_MISSION;
}

const CMapInfo* MapEntry(int32_t mapId) {
    if (SYSTEMINFO == nullptr) return nullptr;
    const auto found = SYSTEMINFO->m_MapInfoTable.find(mapId);
    return found != SYSTEMINFO->m_MapInfoTable.end() ? &found->second : nullptr;
}

// ---- Map description sections ----

// A keeper value of the map description: the range a keeper plays with and an ordinary keeper's
// value, which a missing or damaged one takes (reported). Beyond the range a value switches a
// rule off: a throw or kick power of 0 leaves the ball at the keeper's feet for him to catch
// again, a guard line of no width keeps him on one spot.
struct CKeeperNumber {
    const char* name;
    double lowest, highest;
    float ordinary;
};

float KeeperNumber(CDataRow& row, const CKeeperNumber& number) {
    float value = number.ordinary;
    if (!row.Has(number.name))
        row.Report("has no %s; %g is taken", number.name, double(number.ordinary));
    else
        row.ReadNumber(number.name, number.lowest, number.highest, value);
    return value;
}

// The keepers' values of the map description (CStageData::LoadKeepers).
const struct {
    CKeeperNumber number;
    float CKeeperConfig::*member;
} kKeeperValues[] = {
    {{"HActiveLength", 0.1, 20.0, 3.0f}, &CKeeperConfig::m_HActiveLength},
    {{"VActiveLength", 0.1, 10.0, 2.0f}, &CKeeperConfig::m_VActiveLength},
    {{"AffectRadius", 0.0, 20.0, 4.0f}, &CKeeperConfig::m_AffectRadius},
    {{"ThrowMaxPower", 1.0, 1000.0, 45.0f}, &CKeeperConfig::m_ThrowMaxPower},
    {{"KickMaxPower", 1.0, 1000.0, 50.0f}, &CKeeperConfig::m_KickMaxPower},
};
// How far a keeper throws or kicks a ball to no mate in particular.
constexpr CKeeperNumber kPassRadiusMin = {"PassRadiusMin", 0.0, 50.0, 5.0f};
constexpr CKeeperNumber kPassRadiusMax = {"PassRadiusMax", 0.5, 50.0, 15.0f};

// A goal's point or facing: a vector of three numbers within the stage's limit, or the goal is
// left out (reported).
bool GoalVector(CDataRow& row, const char* name, OrvoVec3& out) {
    const char* text = row.Text(name);
    if (text == nullptr || text[0] == '\0') {
        row.Report("has no %s; the goal is left out", name);
        return false;
    }
    out = OrvoStringConverter::ToVec3(OrvoString(text));
    bool usable = Data_IsNumberList(text, 3);
    for (int i = 0; i < 3; ++i) usable = usable && Usable(out[i]);
    if (!usable) row.Report("%s \"%s\" is not a usable point; the goal is left out", name, text);
    return usable;
}

// A goal needs a place, a facing along the ground (its posts stand across it) and a team of 0 or
// 1 in each half: without one no ball could count in it, and a goal on the centre spot would
// take the kick-off's ball. Such a goal is reported and left out; a map left without a goal of
// each team is not played (CStageData::Unplayable).
void ReadGoal(CStageData& stage, CDataRow& row) {
    CStageGoal goal;
    if (!GoalVector(row, "Position", goal.m_Position) || !GoalVector(row, "Direction", goal.m_Direction))
        return;
    if (goal.m_Direction.x == 0.0f && goal.m_Direction.z == 0.0f) {
        row.Report("Direction \"%s\" does not point along the ground; the goal is left out",
                   row.Text("Direction"));
        return;
    }
    for (const auto& [half, name] :
         {std::make_pair(&kFirst, "FirstTeam"), std::make_pair(&kSecond, "SecondTeam")}) {
        const int32_t team = Integer(row, name);
        if (team != 0 && team != 1) {
            row.Report("%s %d is neither 0 nor 1; the goal is left out", name, team);
            return;
        }
        goal.m_TeamByHalf[*half] = team;
    }
    stage.m_Goals.Append(goal);
}

void ReadGoals(CStageData& stage, const CDataRow& root) {
    CDataRows run;
    CDataRow section;
    if (!Section(root, "GoalGate", run, section)) {
        root.Report("has no GoalGate; no goal can count");
        return;
    }
    unsigned goals = 0;
    ForEachChild(section, "Goal", [&](CDataRow& row) {
        ++goals;
        ReadGoal(stage, row);
    });
    if (goals == 0) section.Report("has no Goal; no goal can count");
}

}  // namespace

bool Stage_IsUsableItem(int32_t id) {
    // Without the game's tables (a stage read on its own) nothing is known to refuse.
    if (SYSTEMINFO == nullptr || SYSTEMINFO->m_ActionItemSettingTable.empty()) return true;
    return SYSTEMINFO->m_ActionItemSettingTable.count(id) != 0;
}

namespace {

void ReadDropList(CStageData& stage, const CDataRow& root) {
    CDataRows sections;
    CDataRow section;
    if (!Section(root, "ItemDropList", sections, section)) return;
    stage.m_DropDistance = Number(section, "Distance");
    ForEachChild(section, "Item", [&](CDataRow& row) {
        const int32_t ratio = Integer(row, "Ratio");
        const uint32_t id = uint32_t(Integer(row, "ID"));
        if (ratio <= 0) return;
        // An item the game has no use for would be picked up and never used: its holder would
        // try again every frame and keep the slot.
        if (!Stage_IsUsableItem(int32_t(id))) {
            row.Report("ID %u is no item the players can use; skipped", id);
            return;
        }
        if (stage.m_DropList.size() + size_t(ratio) > kStageDropListLimit) {
            row.Report("Ratio %d would make the drop list longer than %u entries; skipped", ratio,
                       kStageDropListLimit);
            return;
        }
        stage.m_DropList.insert(stage.m_DropList.end(), size_t(ratio), id);
    });
}

void ReadArrows(CStageData& stage, const CDataRow& root) {
    ForEachInSection(root, "AttackArrow", "Arrow", [&](CDataRow& row) {
        if (!row.Has("Team")) {
            row.Report("has no Team; skipped");
            return;
        }
        const int32_t team = Data_DecimalValue(row.Text("Team"));
        LocationInfo& arrow = stage.m_AttackArrows.FindOrAdd(team).FindOrAdd(Text(row, "Time"));
        arrow.m_Effect = Text(row, "Effect");
        arrow.m_Yaw = Vector(row, "Rotate").y * OrvoMath::M_DEG2RAD;
        arrow.m_Offset = Vector(row, "Translate");
    });
}

void ReadBoxPair(const CDataRow& side, std::map<OrvoString, OrvoVec3>& minimum,
                 std::map<OrvoString, OrvoVec3>& maximum) {
    for (const OrvoString* half : {&kFirst, &kSecond}) {
        CDataRows run;
        CDataRow row;
        if (!Section(side, half->c_str(), run, row)) continue;
        minimum[*half] = Vector(row, "Min");
        maximum[*half] = Vector(row, "Max");
    }
}

void ReadGoalBoxes(CStageData& stage, const CDataRow& root) {
    CDataRows sections, homes, aways;
    CDataRow section, home, away;
    if (!Section(root, "GoalBox", sections, section)) return;
    if (Section(section, "Home", homes, home)) ReadBoxPair(home, stage.m_HomeBoxMin, stage.m_HomeBoxMax);
    if (Section(section, "Away", aways, away)) ReadBoxPair(away, stage.m_AwayBoxMin, stage.m_AwayBoxMax);
}

// A half's place under a location: its position and facing, and for a keeper its throw angles
// and pass, kick and defence reach.
void ReadHalf(const CDataRow& location, const OrvoString& half, bool keeper, CMapLocation& out) {
    CDataRows run;
    CDataRow row;
    if (!Section(location, half.c_str(), run, row)) return;
    CLocationWords10& place = out.Property(half);
    place.SetPosition(Vector(row, "Value"));
    out.m_Sources[half] = row.Place();
    const float facing = Angle(row, "Angle");
    place.SetFloat(3, facing);
    if (!keeper) return;
    // A missing or damaged throw angle takes the keeper's facing: he throws straight up the pitch.
    for (const auto& [index, name] :
         {std::make_pair(4, "ThrowAngleMin"), std::make_pair(5, "ThrowAngleMax")}) {
        const CKeeperNumber angle = {name, -360.0, 360.0, facing * OrvoMath::M_RAD2DEG};
        place.SetFloat(index, KeeperNumber(row, angle) * OrvoMath::M_DEG2RAD);
    }
    place.SetFloat(6, KeeperNumber(row, kPassRadiusMin));
    place.SetFloat(7, KeeperNumber(row, kPassRadiusMax));
    place.SetFloat(8, Number(row, "ThrowKickRadius"));
    place.SetFloat(9, Number(row, "DefenceRadius"));
}

void ReadSpectators(CStageData& stage, const CDataRow& root) {
    CDataRows sections;
    CDataRow section;
    if (!Section(root, "Spectators", sections, section)) return;
    stage.m_SpectatorSettingFile = Text(section, "SettingFile");
    ForEachChild(section, "Location", [&](CDataRow& row) {
        CMapLocation location;
        location.m_Position = Vector(row, "Value");
        location.SetFloat(0, Angle(row, "Angle"));
        stage.m_SpectatorLocations.Append(location);
    });
}

void ReadPlayers(CStageData& stage, const CDataRow& root) {
    CDataRows sections;
    CDataRow section;
    if (!Section(root, "Players", sections, section)) {
        root.Report("has no Players; no player has a start place");
        return;
    }
    ForEachChild(section, "Location", [&](CDataRow& row) {
        const int32_t team = Integer(row, "Team");
        if (team != 0 && team != 1) {
            row.Report("Team %d is neither 0 nor 1; skipped", team);
            return;
        }
        CMapLocation location;
        for (const OrvoString* half : {&kFirst, &kHalf, &kSecond}) ReadHalf(row, *half, false, location);
        location.SetInt(1, team);
        CPlayerLocationTable& table = team == 0 ? stage.m_HomePlayers : stage.m_AwayPlayers;
        table.FindOrAdd(Text(row, "ID")) = location;
    });
    for (int team = 0; team < 2; ++team)
        if ((team == 0 ? stage.m_HomePlayers : stage.m_AwayPlayers).Num() == 0)
            section.Report("has no Location of team %d; its players have no start place", team);
}

OrvoString FirstValue(const CDataRow& root, const char* tag, const char* attribute) {
    CDataRows run;
    CDataRow row;
    return Section(root, tag, run, row) ? Text(row, attribute) : OrvoString();
}

void ReadFilters(CStageData& stage, const CDataRow& root) {
    ForEachChild(root, "Filter", [&](CDataRow& row) {
        stage.m_ExcludedItems = CSystemInfo::SplitText(Text(row, "value"), ',');
    });
}

void ReadMapNpcs(CStageData& stage, const CDataRow& root) {
    ForEachInSection(root, "MapNPC", nullptr, [&](CDataRow& row) {
        OrvoStringVector models;
        for (const OrvoString& model : OrvoStringUtil::Split(Text(row, "Model"), OrvoString("|")))
            if (!model.IsEmpty()) models.push_back(model);
        if (models.empty()) {
            // No draw for an entry that is skipped: every peer reads the same file.
            row.Report("has no Model; skipped");
            return;
        }
        CMapNpcInfo npc;
        npc.m_Name = Text(row, "Name");
        const int32_t draw = StageData_Draw16() % int32_t(models.size());
        npc.m_Model = models[size_t(draw < 0 ? draw + int32_t(models.size()) : draw)];
        npc.m_Group = Text(row, "Group");
        npc.m_Shadow = Text(row, "Shadow");
        const OrvoVec3 position = Vector(row, "Position"), rotation = Vector(row, "Rotate");
        for (int k = 0; k < 3; ++k) {
            npc.m_Position[k] = position[k];
            npc.m_Rotation[k] = rotation[k];
        }
        npc.m_External = Text(row, "External");
        stage.m_MapNpcs.Append(npc);
    });
}

void ReadMapTasks(CStageData& stage, const CDataRow& root) {
    ForEachInSection(root, "MapTask", nullptr,
                     [&](CDataRow& row) { stage.m_MapTaskNames.Append(Text(row, "Name")); });
}

void ReadTransports(CStageData& stage, const CDataRow& root) {
    CDataRows sections;
    CDataRow section;
    if (!Section(root, "Transports", sections, section)) return;
    char digit[16];
    std::snprintf(digit, sizeof digit, "%d", StageData_GameModeDigit(stage.m_GameModeIndex));
    const std::string modes = Text(section, "ModeType").c_str();
    if (modes.find(digit) == std::string::npos) return;
    CDataRows defines;
    CDataRow define;
    section.Children("Define", defines);
    stage.m_TransportGroups = int32_t(defines.Count());
    for (unsigned g = 0; g < defines.Count(); ++g) {
        if (!defines.Read(g, define)) continue;
        ForEachChild(define, "Transport", [&](CDataRow& row) {
            CTransportInfo transport;
            transport.m_Group = int32_t(g);
            transport.m_Position = Text(row, "Position");
            transport.m_Rule = Text(row, "Rule");
            stage.m_Transports.Append(transport);
        });
    }
}

// ---- Scene description sections ----

// A member read by one of the value kinds above.
template <auto M, auto Read>
void StageField(DataRecordOf<M>& record, CDataRow& row, const char* name) {
    record.*M = Read(row, name);
}

// The fields of a row in the table's order (the order of the reports).
template <class R, size_t N>
void ReadFields(R& record, CDataRow& row, const CDataField<R> (&fields)[N]) {
    for (const CDataField<R>& field : fields) field.read(record, row, field.name);
}

// Each child of a tag under a section, read by its fields, onto the list.
template <class R, size_t N>
void ReadSectionList(const CDataRow& root, const char* sectionTag, const char* tag,
                     const CDataField<R> (&fields)[N], OrvoArray<R>& list) {
    ForEachInSection(root, sectionTag, tag, [&](CDataRow& row) {
        R record;
        ReadFields(record, row, fields);
        list.Append(record);
    });
}

void ReadResType(CSceneNodeInfo& node, CDataRow& row, const char* name) {
    const OrvoString kind = Text(row, name);
    node.m_ResType = kind == "RES_MODEL"    ? CSceneNodeInfo::RES_MODEL
                     : kind == "RES_EFFECT" ? CSceneNodeInfo::RES_EFFECT
                                            : CSceneNodeInfo::RES_OTHER;
}

const CDataField<CSceneNodeInfo> kSceneNodeFields[] = {
    {"Hierarchy", StageField<&CSceneNodeInfo::m_Hierarchy, Text>},
    {"Parent", StageField<&CSceneNodeInfo::m_Parent, Text>},
    {"Model", StageField<&CSceneNodeInfo::m_Model, Text>},
    {"ID", StageField<&CSceneNodeInfo::m_Id, Integer>},
    {"Name", StageField<&CSceneNodeInfo::m_Name, Text>},
    {"Projection", StageField<&CSceneNodeInfo::m_Projection, Boolean>},
    {"Transparent", StageField<&CSceneNodeInfo::m_Transparent, Boolean>},
    {"BoxMin", StageField<&CSceneNodeInfo::m_BoxMin, Text>},
    {"BoxMax", StageField<&CSceneNodeInfo::m_BoxMax, Text>},
    {"ResType", ReadResType},
};

const CDataField<CSceneObjectInfo> kSceneObjectFields[] = {
    {"Name", StageField<&CSceneObjectInfo::m_Name, Text>},
    {"Model", StageField<&CSceneObjectInfo::m_Model, Text>},
    {"Animation", StageField<&CSceneObjectInfo::m_Animation, Text>},
    {"Projection", StageField<&CSceneObjectInfo::m_Projection, Boolean>},
};

const CDataField<CSceneEffectInfo> kSceneEffectFields[] = {
    {"Name", StageField<&CSceneEffectInfo::m_Name, Text>},
    {"Effect", StageField<&CSceneEffectInfo::m_Effect, Text>},
};

void ReadSceneNodes(CStageData& stage, const CDataRow& root) {
    ReadSectionList(root, "TREE", "Node", kSceneNodeFields, stage.m_SceneMain.m_Nodes);
}

void ReadSceneResources(CStageData& stage, const CDataRow& root) {
    ReadSectionList(root, "OBJECT", "Resource", kSceneObjectFields, stage.m_SceneMain.m_Objects);
    ReadSectionList(root, "EFFECT", "Resource", kSceneEffectFields, stage.m_SceneMain.m_Effects);
}

void ReadGoalAreas(CStageData& stage, const CDataRow& root) {
    ForEachInSection(root, "AreaList", "Area", [&](CDataRow& row) {
        const int32_t id = Integer(row, "id");
        if (!row.InRange("id", id, 0, kGoalAreaCount - 1)) return;
        stage.m_GoalAreas[id] = OrvoAABB(Vector(row, "min"), Vector(row, "max"));
        stage.m_GoalAreaPresets[id][0] = Integer(row, "home");
        stage.m_GoalAreaPresets[id][1] = Integer(row, "away");
    });
}

// A fixed camera's distance lies behind the point it looks at (negative): one of 0 stands on that
// point, one in front of it looks away, one nearer than a metre shows nothing of the play. A
// distance beyond these (or not a number) is reported and the follow cameras' ordinary distance
// is taken.
constexpr float kCameraNearest = -1.0f;
constexpr float kCameraFarthest = -1000.0f;
constexpr float kOrdinaryCameraDistance = -20.0f;

float CameraDistance(CDataRow& row, const char* name) {
    if (!row.Has(name)) return Number(row, name);
    float value = kOrdinaryCameraDistance;
    row.ReadNumber(name, kCameraFarthest, kCameraNearest, value);
    return value;
}

const CDataField<CCameraPreset> kCameraPresetFields[] = {
    {"pos", StageField<&CCameraPreset::m_Position, Vector>},
    {"Pitch", StageField<&CCameraPreset::m_Pitch, Number>},
    {"Yaw", StageField<&CCameraPreset::m_Yaw, Number>},
    {"Distance", StageField<&CCameraPreset::m_Distance, CameraDistance>},
    {"TranY", StageField<&CCameraPreset::m_Height, Number>},
};

void ReadCameraPresets(CStageData& stage, const CDataRow& root) {
    ForEachInSection(root, "CAMERALIST", "CAMERA", [&](CDataRow& row) {
        const int32_t index = Integer(row, "index");
        if (!row.InRange("index", index, 0, kCameraPresetCount - 1)) return;
        CCameraPreset& preset = stage.m_CameraPresets[index];
        preset.m_Defined = true;
        ReadFields(preset, row, kCameraPresetFields);
    });
}

// ---- Stage settings ----

typedef float CGameSettings::*SettingMember;

const CStageSettingKey kSettingKeys[kStageSettingCount] = {
    {"Gravity", "gravity", 0.1, 100000.0},
    {"CameraDistance", "cameraDistance"},
    {"CameraDistanceMax", "cameraDistanceMax"},
    {"CameraDistanceMin", "cameraDistanceMin"},
    {"CameraDistanceStep", "cameraDistanceStep"},
    {"CameraPitch", "cameraPitch"},
    {"CameraTopDistance", "cameraTopDistance"},
    {"CameraTopPitch", "cameraTopPitch"},
    {"CameraTopYaw", "cameraTopYaw"},
    {"CameraTopTranY", "cameraTopTranY"},
    {"CameraTopDuration", "cameraTopDuration"},
    {"CameraZoomNormal", "cameraZoomNormal"},
    {"CameraZoomIn1", "cameraZoomIn1"},
    {"CameraZoomIn2", "cameraZoomIn2"},
    {"CameraZoomInCeremony1", "cameraZoomInCeremony1"},
    {"FuryIncrease", "furyIncrease"},
    {"AZoneHeight", "AZoneHeight"},
    {"AZoneEffectArea", "AZoneEffectArea"},
    {"AZoneActiveArea", "AZoneActiveArea"},
    {"BallSpeedCamera", "BallSpeedCamera"},
    {"NearDistance", "NearDistance"},
    {"FarDistance", "FarDistance"},
    {"PlayerLowSpeed", "PlayerLowSpeed", 0.01, 100.0},
    {"PlayerSpeedupRate", "PlayerSpeedupRate"},
    {"PlayerHighSpeed", "PlayerHighSpeed", 0.01, 100.0},
    {"PlayerSpeedupRateHigh", "PlayerSpeedupRateHigh"},
    {"KickPowerMax", "KickPowerMax", 0.01, 100000.0},
    {"KickPowerMin", "KickPowerMin"},
    {"PassPowerLimit", "PassPowerLimit"},
    {"SuddenKickRate", "SuddenKickRate"},
    {"LoopKickRate", "LoopKickRate"},
    {"kickYAngleA", "kickYAngleA"},
    {"kickYAngleB", "kickYAngleB"},
    {"BallWeight", "ballWeight", 0.01, 100000.0},
    {"AirFriction", "airFriction", 0.0, 0.99},
    {"Resistence", "resistence"},
    {"MResistence", "mResistence"},
    {"RResistence", "rResistence"},
};
constexpr int kTopDurationKey = 10;
constexpr int kGravityKey = 0;

// The float members in key order (the top duration, an integer, has none).
const SettingMember kSettingMembers[kStageSettingCount] = {
    &CGameSettings::gravity,
    &CGameSettings::cameraDistance,
    &CGameSettings::cameraDistanceMax,
    &CGameSettings::cameraDistanceMin,
    &CGameSettings::cameraDistanceStep,
    &CGameSettings::cameraPitch,
    &CGameSettings::cameraTopDistance,
    &CGameSettings::cameraTopPitch,
    &CGameSettings::cameraTopYaw,
    &CGameSettings::cameraTopTranY,
    nullptr,
    &CGameSettings::cameraZoomNormal,
    &CGameSettings::cameraZoomIn1,
    &CGameSettings::cameraZoomIn2,
    &CGameSettings::cameraZoomInCeremony1,
    &CGameSettings::furyIncrease,
    &CGameSettings::AZoneHeight,
    &CGameSettings::AZoneEffectArea,
    &CGameSettings::AZoneActiveArea,
    &CGameSettings::BallSpeedCamera,
    &CGameSettings::NearDistance,
    &CGameSettings::FarDistance,
    &CGameSettings::PlayerLowSpeed,
    &CGameSettings::PlayerSpeedupRate,
    &CGameSettings::PlayerHighSpeed,
    &CGameSettings::PlayerSpeedupRateHigh,
    &CGameSettings::KickPowerMax,
    &CGameSettings::KickPowerMin,
    &CGameSettings::PassPowerLimit,
    &CGameSettings::SuddenKickRate,
    &CGameSettings::LoopKickRate,
    &CGameSettings::kickYAngleA,
    &CGameSettings::kickYAngleB,
    &CGameSettings::ballWeight,
    &CGameSettings::airFriction,
    &CGameSettings::resistence,
    &CGameSettings::mResistence,
    &CGameSettings::rResistence,
};

// What SETTINGS holds for a key now (in the stage-settings form: the top duration as a number).
float CurrentSetting(int key) {
    if (SETTINGS == nullptr) return 0.0f;
    if (key == kTopDurationKey) return float(int32_t(SETTINGS->cameraTopDuration));
    return SETTINGS->*kSettingMembers[key];
}

}  // namespace

const CStageSettingKey* StageData_SettingKeys() {
    return kSettingKeys;
}

// ---- File names ----

OrvoString CStageData::MapFileName() const {
    if (IsPracticeOrMission()) return m_MapFolder + "xml/map.xml";
    char name[32];
    std::snprintf(name, sizeof name, "xml/map_%u.xml", unsigned(m_Level));
    return m_MapFolder + name;
}

OrvoString CStageData::KeeperFileName(const OrvoString& keeperFile) const {
    OrvoString path = OrvoString("./Resource/goalkeeper/xml/") + keeperFile;
    if (IsPracticeOrMission()) return path + ".xml";
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "_%u.xml", unsigned(m_Level));
    return path + suffix;
}

// ---- The map description ----

void CStageData::LoadKeepers(CDataRow& section) {
    CKeeperConfig keeper;
    for (const auto& value : kKeeperValues) keeper.*value.member = KeeperNumber(section, value.number);
    ForEachChild(section, "ThrowPower", [&](CDataRow& row) {
        const float distance = OrvoStringConverter::ToFloat(row.String("Distance"));
        if (!Usable(distance)) {
            row.Report("Distance is not a number within %g; skipped", double(kStageValueLimit));
            return;
        }
        keeper.m_ThrowPower.emplace(distance, Number(row, "MaxPowerPercent"));
    });
    CDataRows resources;
    CDataRow resource;
    OrvoString keeperFile;
    if (Section(section, "Resource", resources, resource)) keeperFile = Text(resource, "File");
    keeper.m_FilePath = KeeperFileName(keeperFile);
    CDataRows keeperRoot;
    CDataRow keeperRow;
    if (keeperRoot.ParseDocument(keeper.m_FilePath.c_str(), "GoalKeeper", true,
                                 "the goalkeepers have no model") &&
        keeperRoot.Read(0, keeperRow)) {
        keeper.m_Directory = Text(keeperRow, "Directory");
        keeper.m_Model = Text(keeperRow, "Model");
        m_KeeperDirectory = keeper.m_Directory;
    }
    const bool chinese = Data_DecimalValue(GameShell().GetTextA(109).c_str()) == 2052;
    ForEachChild(section, "Location", [&](CDataRow& row) {
        CMapLocation location;
        ReadHalf(row, kFirst, true, location);
        ReadHalf(row, kSecond, true, location);
        location.SetInt(1, Integer(row, "Team"));
        CKeeperConfig config = keeper;
        config.m_Texture = Integer(row, "Texture");
        config.m_Name = Text(row, chinese ? "Name2052" : "Name1033");
        m_KeeperConfigs.Append(config);
        m_KeeperLocations.Append(location);
    });
    if (m_KeeperLocations.Num() == 0) section.Report("has no Location; the stage has no goalkeeper");
}

void CStageData::LoadMap() {
    const CMapInfo* entry = MapEntry(m_MapId);
    if (entry == nullptr) GameData_Report("Stage: map %d is not in the map table", m_MapId);
    m_MapFolder = entry != nullptr ? entry->Location : OrvoString();
    const OrvoString path = MapFileName();
    CDataRows document;
    CDataRow root;
    if (document.ParseDocument(path.c_str(), "MAP", true, "the map has no stage to play on") &&
        document.Read(0, root)) {
        const OrvoString scene = Text(root, "Info");
        if (scene.IsEmpty())
            root.Report("names no scene description (Info)");
        else
            LoadScene(scene.c_str());
        const OrvoVec4 diffuse = Colour(root, "DiffuseColor"), background = Colour(root, "BGColor"),
                       ambient = Colour(root, "AmbientLight");
        m_DiffuseColor = OrvoColor(diffuse.x, diffuse.y, diffuse.z, diffuse.w);
        for (int i = 0; i < 4; ++i) m_BackgroundColor[i] = background[i];
        m_AmbientColor = OrvoColor(ambient.x, ambient.y, ambient.z, ambient.w);
        const OrvoVec3 light = Vector(root, "LightDirection");
        for (int i = 0; i < 3; ++i) m_LightAngles[i] = light[i] * OrvoMath::M_DEG2RAD;

        CDataRows run;
        CDataRow section;
        if (Section(root, "Ball", run, section)) {
            m_BallStart = Vector(section, "Position");
            m_BallStartSource = section.Place();
        }
        ReadDropList(*this, root);
        ReadGoals(*this, root);
        ReadArrows(*this, root);
        ReadGoalBoxes(*this, root);
        CDataRows keepers;
        if (Section(root, "GoalKeeper", keepers, section))
            LoadKeepers(section);
        else
            root.Report("has no GoalKeeper; the stage has no goalkeeper");
        ReadSpectators(*this, root);
        ReadPlayers(*this, root);
        m_GoalCeremony = FirstValue(root, "GoalCeremony", "value");
        m_GoalEffect = FirstValue(root, "GoalEffect", "value");
        ReadFilters(*this, root);
        ReadMapNpcs(*this, root);
        ReadMapTasks(*this, root);
        ReadTransports(*this, root);
        m_BgmFile = FirstValue(root, "BGM", "File");
        m_MaterialFile = FirstValue(root, "Material", "File");
    }
    LoadSetting(entry != nullptr ? entry->Settings.c_str() : "");
}

// ---- The scene description ----

void CStageData::LoadScene(const char* path) {
    CDataRows document;
    CDataRow root;
    if (!document.ParseDocument(path ? path : "", "ROOT", true, "the map has no scene") ||
        !document.Read(0, root))
        return;
    CDataRows run;
    CDataRow section;
    if (Section(root, "MAP", run, section)) {
        m_SceneName = Text(section, "Name");
        m_SceneTemplate = Text(section, "Template");
        m_CollisionMap = Text(section, "Atari");
        m_SceneEffect = Text(section, "Effect");
        m_SceneMain.m_CollisionLevel = Integer(section, "AtariLevel");
    }
    CDataRows mains;
    if (Section(root, "MAIN", mains, section)) {
        m_SceneMain.m_Hierarchy = Text(section, "Hierarchy");
        m_SceneMain.m_Name = Text(section, "Name");
        m_SceneMain.m_Model = Text(section, "Model");
        ForEachChild(section, "Model", [&](CDataRow& row) {
            CSceneLayerInfo layer;
            layer.m_Layer = Text(row, "Layer");
            layer.m_Projection = Boolean(row, "Projection");
            m_SceneMain.m_Layers.Append(layer);
        });
    }
    ReadSceneNodes(*this, root);
    ReadSceneResources(*this, root);
    ReadGoalAreas(*this, root);
    ReadCameraPresets(*this, root);
}

// ---- The stage setting file ----

void CStageData::LoadSetting(const char* path) {
    for (int key = 0; key < kStageSettingCount; ++key) m_StageSettings[key] = CurrentSetting(key);
    CDataRows document;
    CDataRow root;
    if (path == nullptr || path[0] == '\0') {
        GameData_Report("Stage: map %d names no stage setting file; the settings stay as they are", m_MapId);
    } else if (document.ParseDocument(path, "Setting", true, "the settings stay as they are") &&
               document.Read(0, root)) {
        for (int key = 0; key < kStageSettingCount; ++key) {
            CDataRows run;
            CDataRow row;
            if (!Section(root, kSettingKeys[key].key, run, row) || !row.Has("value")) {
                root.Report("has no %s value; %s stays as it is", kSettingKeys[key].key,
                            kSettingKeys[key].parameter);
                continue;
            }
            const CStageSettingKey& bounds = kSettingKeys[key];
            float value = OrvoStringConverter::ToFloat(row.String("value"));
            if (!Data_IsNumber(row.Text("value")) || !Usable(value)) {
                row.Report("value \"%s\" is not a usable number; %s stays as it is",
                           row.String("value").c_str(), bounds.parameter);
                continue;
            }
            if (value < bounds.lowest || value > bounds.highest) {
                row.Report("value \"%s\" lies outside %g to %g; %s stays as it is",
                           row.String("value").c_str(), bounds.lowest, bounds.highest, bounds.parameter);
                continue;
            }
            if (key == kGravityKey) value *= 0.00027777778f;
            m_StageSettings[key] = value;
        }
    }
    if (SETTINGS == nullptr) return;
    for (int key = 0; key < kStageSettingCount; ++key) {
        if (key == kTopDurationKey)
            SETTINGS->cameraTopDuration = uint32_t(TruncateToInt(m_StageSettings[key]));
        else
            SETTINGS->*kSettingMembers[key] = m_StageSettings[key];
    }
}
