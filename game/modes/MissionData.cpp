#include "modes/MissionData.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/OrvoStringUtil.h"
#include "data/GameDataReport.h"
#include "kernel/parsexml.h"

namespace {

constexpr float kDegreeToRadian = 3.14159265358979323846f / 180.0f;

// The C library's conversion, kept inside the range of a float.
float RealOf(const char* text) {
    const double value = std::strtod(text, nullptr);
    if (!(value == value)) return 0.0f;
    return float(std::max(-double(FLT_MAX), std::min(double(FLT_MAX), value)));
}

// One element being read: its attributes, and the first fault found on it.
class CMissionElem {
public:
    CMissionElem(ORVO_CXmlElem& elem, const char* path) : m_Elem(elem), m_Path(path) {}

    bool Has(const char* name) {
        const char* value = m_Elem.Attr(name);
        return value != nullptr && value[0] != '\0';
    }
    OrvoString Text(const char* name) {
        const char* value = m_Elem.Attr(name);
        return OrvoString(value != nullptr ? value : "");
    }
    OrvoWString Wide(const char* name) { return Text(name).ToWString(); }
    int32_t Int(const char* name) { return OrvoStringConverter::ToInt(Text(name)); }
    float Float(const char* name) { return OrvoStringConverter::ToFloat(Text(name)); }
    float Degrees(const char* name) { return Float(name) * kDegreeToRadian; }
    OrvoVec3 Vec3(const char* name) { return OrvoStringConverter::ToVec3(Text(name)); }
    bool Bool(const char* name) { return OrvoStringConverter::ToBool(Text(name)); }
    // A number the element must have (C conversion of the raw text).
    int32_t Required(const char* name) {
        const char* value = m_Elem.Attr(name);
        if (value == nullptr) return Fault(name, "is missing");
        return int32_t(std::atoi(value));
    }
    float RequiredFloat(const char* name) {
        const char* value = m_Elem.Attr(name);
        if (value == nullptr) return float(Fault(name, "is missing"));
        return RealOf(value);
    }
    void IntIfGiven(const char* name, int32_t& out) {
        if (Has(name)) out = Int(name);
    }
    std::vector<int32_t> IntList(const char* name) {
        std::vector<int32_t> list;
        for (const OrvoString& item : OrvoStringUtil::Split(Text(name), OrvoString(";")))
            if (!item.IsEmpty()) list.push_back(int32_t(std::atoi(item.c_str())));
        return list;
    }
    // "a_b;c_d": (count b, id a) each.
    std::vector<MissionCountId> PairList(const char* name) {
        return SplitList(name, [](const char* id, const char* count) {
            return MissionCountId(int32_t(std::atoi(count)), int32_t(std::atoi(id)));
        });
    }
    // "a_b;c_d": (id a, value b) each.
    std::vector<std::pair<int32_t, float>> ValuePairList(const char* name) {
        return SplitList(name, [](const char* id, const char* value) {
            return std::pair<int32_t, float>(int32_t(std::atoi(id)), RealOf(value));
        });
    }
    bool Ok() const { return m_bOk; }

private:
    // The items of a ';' list made from their two sides of '_'; an item without one is a fault
    // that ends the list.
    template <class Make>
    auto SplitList(const char* name, Make make) -> std::vector<decltype(make("", ""))> {
        std::vector<decltype(make("", ""))> list;
        for (const OrvoString& item : OrvoStringUtil::Split(Text(name), OrvoString(";"))) {
            if (item.IsEmpty()) continue;
            const char* separator = std::strchr(item.c_str(), '_');
            if (separator == nullptr) {
                Fault(name, "has an item without '_'");
                break;
            }
            list.push_back(make(item.c_str(), separator + 1));
        }
        return list;
    }
    int32_t Fault(const char* name, const char* what) {
        if (m_bOk)
            GameData_Report("%s, line %u: attribute \"%s\" %s; the document is refused", m_Path,
                            m_Elem.GetLine(), name, what);
        m_bOk = false;
        return 0;
    }
    ORVO_CXmlElem& m_Elem;
    const char* m_Path;
    bool m_bOk = true;
};

const char* const kPlayValueNames[kMissionPlayValues] = {
    "PassPower",   "StarPointUp", "KickPower", "KickPreision", "DribbleSpeed", "Keeping",
    "RuningSpeed", "Balance",     "AzoneEff",  "AzoneAct",     "FuryInc",      "InitFury"};

void ReadPlayValues(CMissionElem& e, MissionPlayInfo& play) {
    for (int i = 0; i < kMissionPlayValues; ++i) play.Values[i] = e.Float(kPlayValueNames[i]);
}

// The children of one element of a list, by tag: calls read(element) for each.
template <class Reader>
bool ForChildren(const ORVO_CXmlElemList& list, unsigned index, const char* tag, const char* path,
                 Reader read) {
    ORVO_CXmlElemList children;
    if (!list.GetChildElemList(index, tag, children)) return true;
    for (unsigned c = 0; c < children.GetElemNum(); ++c) {
        ORVO_CXmlElem elem;
        if (!children.GetElem(c, elem)) continue;
        CMissionElem e(elem, path);
        read(e);
        if (!e.Ok()) return false;
    }
    return true;
}

void ReadProcessAttributes(CMissionElem& e, MissionProcessInfo& p) {
    p.ID = e.Required("ID");
    p.Name = e.Text("Name");
    const int32_t camera = e.Required("CameraType");
    p.CameraType = camera < kMissionNoCamera - 1 ? camera : kMissionNoCamera;
    p.TimeEnable = e.Required("TimeEnable") != 0;
    p.StatVisible = e.Required("StatVisible") != 0;
    p.StatType = e.Int("StatType");
    p.PlayerPos = e.Vec3("PlayerPos");
    p.PlayerRotateAngle = e.Degrees("PlayerRotateAngle");
    e.IntIfGiven("PlayerItemSlotMax", p.PlayerItemSlotMax);
    if (e.Has("BallPos")) {
        p.BallPos = e.Vec3("BallPos");
        p.HasBall = true;
    }
    e.IntIfGiven("GoalLayer", p.GoalLayer);
    p.ControlType = e.Required("ControlType");
    p.CoachPos = e.Vec3("CoachPos");
    p.CoachGuider = e.Required("CoachGuider") != 0;
}

void ReadObject(CMissionElem& e, MissionProcessInfo& p) {
    MissionObjectInfo o;
    o.ID = e.Required("ID");
    o.Name = e.Text("Name");
    o.Translate = e.Vec3("Translate");
    o.EffectName = e.Text("EffectName");
    o.ScriptName = e.Text("ScriptName");
    o.RotateAngle = e.RequiredFloat("RotateAngle");
    o.Score = e.Int("Score");
    o.Visible = e.Required("Visible") != 0;
    if (e.Has("Update")) o.Update = e.Required("Update") != 0;
    o.IndicatorVisible = e.Required("IndicatorVisible") != 0;
    p.Objects.emplace(o.ID, o);
}

void ReadCast(CMissionElem& e, MissionCastInfo& c) {
    c.Group = e.Text("Group");
    c.Position = e.Vec3("Position");
    c.Angles = e.Degrees("Angles");
    c.ScriptFile = e.Text("ScriptFile");
    c.Guider = e.Bool("Guider");
    c.Setup = e.Wide("Setup");
    c.Score = e.Int("Score");
    if (e.Has("DropItem")) c.DropItem = e.Int("DropItem") != 0;
    e.IntIfGiven("Emblem", c.Emblem);
    c.Team = e.Int("Team");
}

void ReadNpc(CMissionElem& e, MissionProcessInfo& p) {
    MissionNpcInfo n;
    n.ID = e.Required("ID");
    n.Name = e.Wide("Name");
    n.Model = e.Text("Model");
    ReadCast(e, n);
    if (e.Has("DefaultAnim")) n.DefaultAnim = e.Text("DefaultAnim");
    e.IntIfGiven("GetBallType", n.GetBallType);
    p.Npcs.emplace(n.ID, n);
}

void ReadAIPlayer(CMissionElem& e, MissionProcessInfo& p) {
    MissionAIPlayerInfo a;
    a.ID = e.Int("ID");
    a.Name = e.Int("Name");
    ReadCast(e, a);
    e.IntIfGiven("AIStyle", a.AIStyle);
    ReadPlayValues(e, a.Play);
    p.AIPlayers.emplace(a.ID, a);
}

void ReadPlayInfo(CMissionElem& e, MissionPlayInfo& play) {
    ReadPlayValues(e, play);
    play.SkillType = e.Int("SkillType");
    play.Z_Slot = e.Int("Z_Slot");
    play.X_Slot = e.Int("X_Slot");
    play.C_Slot = e.Int("C_Slot");
    play.V_Slot = e.Int("V_Slot");
    play.ItemType = e.Int("ItemType");
    play.Slot_1 = e.Int("Slot_1");
    play.Slot_2 = e.Int("Slot_2");
    play.Slot_3 = e.Int("Slot_3");
}

bool ReadProcessChildren(const ORVO_CXmlElemList& list, unsigned i, const char* path, MissionProcessInfo& p) {
    return ForChildren(list, i, "Object", path, [&](CMissionElem& e) { ReadObject(e, p); }) &&
           ForChildren(list, i, "Effect", path,
                       [&](CMissionElem& e) {
                           MissionEffectInfo f;
                           f.ID = e.Required("ID");
                           f.Name = e.Text("Name");
                           f.Translate = e.Vec3("Translate");
                           f.RotateAngle = e.Degrees("RotateAngle");
                           p.Effects.push_back(f);
                       }) &&
           ForChildren(list, i, "Atari", path,
                       [&](CMissionElem& e) {
                           MissionAtariInfo a;
                           a.ID = e.Required("ID");
                           a.SurfaceName = e.Text("SurfaceName");
                           a.Score = e.Int("Score");
                           p.Ataris.push_back(a);
                       }) &&
           ForChildren(list, i, "NPC", path, [&](CMissionElem& e) { ReadNpc(e, p); }) &&
           ForChildren(list, i, "AIPlayer", path, [&](CMissionElem& e) { ReadAIPlayer(e, p); }) &&
           ForChildren(list, i, "GoalKeeper", path, [&](CMissionElem& e) {
               MissionGoalKeeperInfo k;
               k.ID = e.Int("ID");
               k.Name = e.Int("Name");
               k.ResourceFile = e.Text("ResourceFile");
               k.Team = e.Int("Team");
               p.GoalKeepers.emplace(k.ID, k);
           });
}

bool ReadPlayInfoOnce(const ORVO_CXmlElemList& list, unsigned i, const char* path, MissionProcessInfo& p) {
    ORVO_CXmlElemList plays;
    if (!list.GetChildElemList(i, "PlayInfo", plays) || plays.GetElemNum() != 1) return true;
    ORVO_CXmlElem elem;
    if (!plays.GetElem(0, elem)) return true;
    CMissionElem e(elem, path);
    ReadPlayInfo(e, p.PlayInfo);
    p.HasPlayInfo = true;
    return e.Ok();
}

// The root's children of a tag; false (reported) when the file does not parse or has another root.
bool OpenDocument(const char* path, const char* root, const char* tag, ORVO_CXmlElemList& document,
                  ORVO_CXmlElemList& children) {
    if (!document.ParseFile(path)) {
        GameData_Report("%s: the mission document cannot be read", path);
        return false;
    }
    ORVO_CXmlElem top;
    if (!document.GetElem(root, top)) {
        GameData_Report("%s: the root element is not <%s>", path, root);
        return false;
    }
    document.GetChildElemList(root, tag, children);
    return true;
}

// Each element of a list in turn, until one is refused (false).
template <class Each>
bool ForEachElem(const ORVO_CXmlElemList& list, const char* path, Each each) {
    for (unsigned i = 0; i < list.GetElemNum(); ++i) {
        ORVO_CXmlElem elem;
        if (!list.GetElem(i, elem)) continue;
        CMissionElem e(elem, path);
        if (!each(i, e)) return false;
    }
    return true;
}

// The folder of a mission's documents of a kind ("xml", "script").
std::string MissionFolder(const char* kind, const char* name) {
    return std::string("Resource/map/mission/") + kind + "/" + name + "/";
}

MissionObjectGroup ReadGroup(CMissionElem& e, bool fail) {
    MissionObjectGroup g;
    g.ActorType = e.Required(fail ? "FailActorType" : "ActorType");
    if (!fail) g.Attributes = e.ValuePairList("Attribute");
    g.ObjectType = e.Required(fail ? "FailObjectType" : "CollisionObjectType");
    if (!fail) g.Order = e.Required("CollisionOrder") != 0;
    g.Score = e.Int(fail ? "FailScore" : "CollisionScore");
    g.Ids = e.IntList(fail ? "FailObjects" : "CollisionObjects");
    return g;
}

}  // namespace

std::string MissionData_ProcessPath(const char* name) {
    return MissionFolder("xml", name) + name + "_ProcessInfo.xml";
}

std::string MissionData_CompletionPath(const char* name) {
    return MissionFolder("xml", name) + name + "_CompletenessInfo.xml";
}

std::string MissionData_ScriptPath(const char* name) {
    return MissionFolder("script", name) + name + ".xml";
}

std::string MissionData_ActorScriptPath(const char* name, const char* scriptName, int32_t process,
                                        bool guide) {
    return MissionFolder("script", name) + scriptName + (guide ? "_guide_" : "_") + std::to_string(process) +
           ".xml";
}

std::string MissionData_ObjectScriptPath(const char* name, const char* scriptName) {
    return MissionFolder("script", name) + scriptName + ".xml";
}

bool MissionData_LoadProcesses(const char* path, MissionProcessMap& processes) {
    ORVO_CXmlElemList document, list;
    if (!OpenDocument(path, "ProcessInfo", "Process", document, list)) return false;
    MissionProcessMap read;
    const bool ok = ForEachElem(list, path, [&](unsigned i, CMissionElem& e) {
        MissionProcessInfo process;
        ReadProcessAttributes(e, process);
        if (!e.Ok() || !ReadProcessChildren(list, i, path, process) ||
            !ReadPlayInfoOnce(list, i, path, process))
            return false;
        read.emplace(process.ID, process);
        return true;
    });
    if (!ok) return false;
    for (auto& entry : read) processes.insert(entry);
    return true;
}

bool MissionData_LoadCompletions(const char* path, MissionCompletionMap& completions) {
    ORVO_CXmlElemList document, list;
    if (!OpenDocument(path, "MissionProcess", "ProcessComplete", document, list)) return false;
    MissionCompletionMap read;
    const bool ok = ForEachElem(list, path, [&](unsigned, CMissionElem& e) {
        MissionProcessComplete c;
        c.ID = e.Required("ID");
        c.SuccessPriority = e.Required("SuccessPriority");
        c.GetItemScore = e.Int("GetItemScore");
        c.UseItem = e.PairList("UseItem");
        c.UseAction = e.PairList("UseAction");
        c.Collision = ReadGroup(e, false);
        c.Fail = ReadGroup(e, true);
        if (!e.Ok()) return false;
        read.emplace(c.ID, c);
        return true;
    });
    if (!ok) return false;
    for (auto& entry : read) completions.insert(entry);
    return true;
}

namespace {

struct CMissionName {
    const char* m_Name;
    int32_t m_Value;
};

// The value of a name in a table; the fallback for a name not in it (or none).
template <size_t N>
int32_t ValueOfName(const CMissionName (&table)[N], const char* name, int32_t fallback) {
    for (const CMissionName& entry : table)
        if (name != nullptr && std::strcmp(name, entry.m_Name) == 0) return entry.m_Value;
    return fallback;
}

}  // namespace

int32_t MissionScript_KindOf(const char* name) {
    static const CMissionName kCommands[] = {{"WHILE", MISSIONCMD_WHILE},
                                             {"MISSIONBEGIN", MISSIONCMD_MISSIONBEGIN},
                                             {"MISSIONEND", MISSIONCMD_MISSIONEND},
                                             {"PROCESSESBEGIN", MISSIONCMD_PROCESSESBEGIN},
                                             {"PROCESSESEND", MISSIONCMD_PROCESSESEND},
                                             {"INITPROCESS", MISSIONCMD_INITPROCESS},
                                             {"STARTGUIDE", MISSIONCMD_STARTGUIDE},
                                             {"STARTPROCESS", MISSIONCMD_STARTPROCESS},
                                             {"STARTWAIT", MISSIONCMD_STARTWAIT},
                                             {"CALCULATERESULT", MISSIONCMD_CALCULATERESULT},
                                             {"STARTRESULT", MISSIONCMD_STARTRESULT}};
    return ValueOfName(kCommands, name, MISSIONCMD_UNKNOWN);
}

namespace {

int32_t WaitFlagOf(const OrvoString& text) {
    static const CMissionName kFlags[] = {{"FLAG_WAITTIMEOUT", MISSIONFLAG_WAITTIMEOUT},
                                          {"FLAG_PROCESSOVER", MISSIONFLAG_PROCESSOVER},
                                          {"FLAG_RESULTTIMEOUT", MISSIONFLAG_RESULTTIMEOUT},
                                          {"FLAG_GUIDEOVER", MISSIONFLAG_GUIDEOVER}};
    return ValueOfName(kFlags, text.c_str(), MISSIONFLAG_WAITTIMEOUT);
}

}  // namespace

bool MissionScript_Load(const char* path, std::vector<MissionScriptCommand>& script) {
    ORVO_CXmlElemList document, list;
    if (!OpenDocument(path, "scripts", "script", document, list)) return false;
    return ForEachElem(list, path, [&](unsigned, CMissionElem& e) {
        MissionScriptCommand command;
        command.Kind = MissionScript_KindOf(e.Text("command").c_str());
        switch (command.Kind) {
            case MISSIONCMD_WHILE:
                command.Parameter = WaitFlagOf(e.Text("parameter"));
                break;
            case MISSIONCMD_PROCESSESBEGIN:
            case MISSIONCMD_INITPROCESS:
            case MISSIONCMD_STARTWAIT:
            case MISSIONCMD_STARTRESULT:
                command.Parameter = e.Int("parameter");
                break;
            case MISSIONCMD_STARTGUIDE:
            case MISSIONCMD_STARTPROCESS:
                command.Text = e.Wide("parameter");
                break;
            default:
                break;
        }
        script.push_back(command);
        return true;
    });
}
