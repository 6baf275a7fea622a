/*
 * Turns a mission's XML documents into records: the processes with their objects, characters and
 * players, the completion rules, and the commands of the mission script. A loader opens its
 * document, wraps each listed element in a CMissionElem and fills a record from it, mostly through
 * tables that pair an attribute name with a reader. The first fault on an element sticks to it and
 * ends the load. Results gather in a local container and reach the caller's only when the whole
 * document was read, so a refused document changes nothing there. The path functions only build
 * names; they do not look for the file.
 */
#include "modes/MissionData.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "Common/OrvoStringUtil.h"
#include "data/GameDataReport.h"
#include "data/XmlElems.h"
#include "kernel/parsexml.h"
#include "platform/Report.h"

namespace {

constexpr float kDegreeToRadian = 3.14159265358979323846f / 180.0f;

// The C library's conversion, kept inside the range of a float.
float RealOf(const char* text) {
    // Text that is no number gives 0. A number too big for a double, such as 1e999, comes back as
    // infinity and is cut to FLT_MAX below.
    const double value = std::strtod(text, nullptr);
    // Only NaN differs from itself. It has to go before the clamp, where std::min would turn it
    // into FLT_MAX.
    if (!(value == value)) return 0.0f;
    // The clamp is done in double because converting a double outside the float range is
    // undefined.
    return float(std::max(-double(FLT_MAX), std::min(double(FLT_MAX), value)));
}

// One element being read: its attributes, and the first fault found on it. The element is named
// in a fault by its tag and its place among the elements of that tag beside it (1 the first),
// and by its line where the document keeps lines (a pack keeps none).
class CMissionElem {
public:
    // Keeps a reference and bare pointers, so the element, path and tag must outlive this object.
    CMissionElem(ORVO_CXmlElem& elem, const char* path, const char* tag, unsigned index)
        : m_Elem(elem), m_Path(path), m_Tag(tag), m_nIndex(index) {}

    // An attribute that is there but empty counts as not given, unlike in Required, which faults
    // only a missing one.
    bool Has(const char* name) {
        const char* value = m_Elem.Attr(name);
        return value != nullptr && value[0] != '\0';
    }
    // A missing attribute reads as empty text, so the readers built on this one report no fault
    // for it.
    OrvoString Text(const char* name) {
        const char* value = m_Elem.Attr(name);
        return OrvoString(value != nullptr ? value : "");
    }
    OrvoWString Wide(const char* name) { return Text(name).ToWString(); }
    int32_t Int(const char* name) { return OrvoStringConverter::ToInt(Text(name)); }
    float Float(const char* name) { return OrvoStringConverter::ToFloat(Text(name)); }
    // Documents give degrees and records hold radians: 90 becomes about 1.571.
    float Degrees(const char* name) { return Float(name) * kDegreeToRadian; }
    OrvoVec3 Vec3(const char* name) { return OrvoStringConverter::ToVec3(Text(name)); }
    bool Bool(const char* name) { return OrvoStringConverter::ToBool(Text(name)); }
    bool Flag(const char* name) { return Int(name) != 0; }
    // A number the element must have (C conversion of the raw text).
    int32_t Required(const char* name) {
        // Only absence is a fault. Empty or non-numeric text passes as 0, because atoi reports no
        // error.
        const char* value = m_Elem.Attr(name);
        if (value == nullptr) return Fault(name, "is missing");
        return int32_t(std::atoi(value));
    }
    bool RequiredFlag(const char* name) { return Required(name) != 0; }
    float RequiredFloat(const char* name) {
        const char* value = m_Elem.Attr(name);
        if (value == nullptr) return float(Fault(name, "is missing"));
        return RealOf(value);
    }
    // Leaves the caller's value alone when the attribute is missing or empty, so defaults set in
    // the record survive.
    void IntIfGiven(const char* name, int32_t& out) {
        if (Has(name)) out = Int(name);
    }
    std::vector<int32_t> IntList(const char* name) {
        std::vector<int32_t> list;
        // Order and duplicates are kept: "7;9;7" gives 7, 9, 7.
        for (const OrvoString& item : OrvoStringUtil::Split(Text(name), OrvoString(";")))
            if (!item.IsEmpty()) list.push_back(int32_t(std::atoi(item.c_str())));
        return list;
    }
    // "a_b;c_d": (count b, id a) each.
    std::vector<MissionCountId> PairList(const char* name) {
        // The text has the id first but MissionCountId takes the count first: "12_3" becomes count
        // 3 of id 12.
        return SplitList(name, [](const char* id, const char* count) {
            return MissionCountId(int32_t(std::atoi(count)), int32_t(std::atoi(id)));
        });
    }
    // "a_b;c_d": (id a, value b) each.
    std::vector<std::pair<int32_t, float>> ValuePairList(const char* name) {
        // Here the order of the text is kept: "4_1.5" becomes id 4 with value 1.5.
        return SplitList(name, [](const char* id, const char* value) {
            return std::pair<int32_t, float>(int32_t(std::atoi(id)), RealOf(value));
        });
    }
    // Once false it stays false, so one check after several tables covers them all.
    bool Ok() const { return m_bOk; }
    // The attribute's value makes the document unusable: reported, with the file and the line,
    // and the document refused.
    bool Refuse(const char* name, const char* what) {
        // The result is false in every case, so a caller can return it directly as the element's
        // outcome.
        Fault(name, what);
        return false;
    }
    // The fault's report, without what follows from it (empty: none).
    const std::string& FaultText() const { return m_strFault; }

private:
    // The items of a ';' list made from their two sides of '_'; an item without one is a fault
    // that ends the list.
    template <class Make>
    auto SplitList(const char* name, Make make) -> std::vector<decltype(make("", ""))> {
        std::vector<decltype(make("", ""))> list;
        for (const OrvoString& item : OrvoStringUtil::Split(Text(name), OrvoString(";"))) {
            // A trailing or doubled ';' adds no entry.
            if (item.IsEmpty()) continue;
            const char* separator = std::strchr(item.c_str(), '_');
            if (separator == nullptr) {
                Fault(name, "has an item without '_'");
                break;
            }
            // The left side is passed with the rest of the item still behind it; atoi stops at the
            // '_', so "12_3" reads as 12. A Make that needs the left side as text would have to
            // cut it first.
            list.push_back(make(item.c_str(), separator + 1));
        }
        return list;
    }
    // Records and reports the first fault of the element; later ones only leave it refused. It
    // returns 0 so that the readers can hand the result on as the value, and reading goes on to
    // the end of the table.
    int32_t Fault(const char* name, const char* what) {
        if (m_bOk) {
            const unsigned line = m_Elem.GetLine();
            const std::string where = line != 0 ? platform::Formatf("line %u, ", line) : std::string();
            m_strFault = platform::Formatf("%s, %s<%s> %u: attribute \"%s\" %s", m_Path, where.c_str(), m_Tag,
                                           m_nIndex + 1, name, what);
            GameData_Report("%s; the document is refused", m_strFault.c_str());
        }
        m_bOk = false;
        return 0;
    }
    std::string m_strFault;
    ORVO_CXmlElem& m_Elem;
    const char* m_Path;
    const char* m_Tag;
    unsigned m_nIndex;
    bool m_bOk = true;
};

// Reads one attribute of an element into a record.
template <class R>
struct CMissionField {
    // The attribute's name is handed to the reader at the call, so one reader function can serve
    // attributes of different names.
    const char* m_Name;
    void (*m_Read)(CMissionElem& e, const char* name, R& record);
};

// Member M set from the element's reader Read (one of CMissionElem's).
template <auto M, auto Read, class R>
void Field(CMissionElem& e, const char* name, R& record) {
    // Member and reader are template arguments, which makes each instance a plain function that
    // fits the table's function pointer.
    record.*M = (e.*Read)(name);
}
// The same, when the attribute is there and not empty; otherwise the member keeps its value.
template <auto M, auto Read, class R>
void FieldIfGiven(CMissionElem& e, const char* name, R& record) {
    // With a Required reader this cannot raise the missing-attribute fault, since the reader runs
    // only when the attribute is there.
    if (e.Has(name)) record.*M = (e.*Read)(name);
}

// Every field of a table in its order: the order decides which fault a refused document names.
template <class R, size_t N, class T>
void ReadFields(CMissionElem& e, const CMissionField<R> (&fields)[N], T& record) {
    // R and T are deduced apart, so a table for a base record can also fill a derived one:
    // kCastFields is used for both MissionNpcInfo and MissionAIPlayerInfo.
    for (const CMissionField<R>& field : fields) field.m_Read(e, field.m_Name, record);
}

// The place of a name is the index of its value in Values, so reordering moves values to other
// meanings. The spellings are looked up as they stand; changing one stops it from matching
// documents that use it. A larger kMissionPlayValues needs a new name here, or the added entry is
// a null pointer.
const char* const kPlayValueNames[kMissionPlayValues] = {
    "PassPower",   "StarPointUp", "KickPower", "KickPreision", "DribbleSpeed", "Keeping",
    "RuningSpeed", "Balance",     "AzoneEff",  "AzoneAct",     "FuryInc",      "InitFury"};

// No play value is required: a missing one is converted from empty text and does not refuse the
// document.
void ReadPlayValues(CMissionElem& e, MissionPlayInfo& play) {
    for (int i = 0; i < kMissionPlayValues; ++i) play.Values[i] = e.Float(kPlayValueNames[i]);
}

// The children of one element of a list, by tag: calls read(element) for each.
template <class Reader>
bool ForChildren(const ORVO_CXmlElemList& list, unsigned index, const char* tag, const char* path,
                 Reader read) {
    ORVO_CXmlElemList children;
    // Having no children of this tag is not a fault; the record's list just stays as it was.
    if (!list.GetChildElemList(index, tag, children)) return true;
    return Xml_ForEachElem(children, [&](ORVO_CXmlElem& elem, unsigned i) {
        // The wrapper is made anew for each child, so a fault is named with the child's own tag
        // and place, not the parent's.
        CMissionElem e(elem, path, tag, i);
        read(e);
        return e.Ok();
    });
}

// A camera number past the last one the mission knows is no camera.
void ReadCamera(CMissionElem& e, const char* name, MissionProcessInfo& p) {
    // A missing attribute yields 0 here, but the fault has already refused the document.
    const int32_t camera = e.Required(name);
    // The last number kept is kMissionNoCamera - 2; the one after it already becomes
    // kMissionNoCamera.
    p.CameraType = camera < kMissionNoCamera - 1 ? camera : kMissionNoCamera;
}

// The position and HasBall are set together, so a process without the attribute can be told from
// one whose ball lies at the origin.
void ReadBallPos(CMissionElem& e, const char* name, MissionProcessInfo& p) {
    if (!e.Has(name)) return;
    p.BallPos = e.Vec3(name);
    p.HasBall = true;
}

// ID, CameraType, TimeEnable, StatVisible, ControlType and CoachGuider must be there; without one
// of them the whole document is refused. PlayerItemSlotMax and GoalLayer keep the record's
// defaults when not given. PlayerRotateAngle is turned into radians.
const CMissionField<MissionProcessInfo> kProcessFields[] = {
    {"ID", Field<&MissionProcessInfo::ID, &CMissionElem::Required>},
    {"Name", Field<&MissionProcessInfo::Name, &CMissionElem::Text>},
    {"CameraType", ReadCamera},
    {"TimeEnable", Field<&MissionProcessInfo::TimeEnable, &CMissionElem::RequiredFlag>},
    {"StatVisible", Field<&MissionProcessInfo::StatVisible, &CMissionElem::RequiredFlag>},
    {"StatType", Field<&MissionProcessInfo::StatType, &CMissionElem::Int>},
    {"PlayerPos", Field<&MissionProcessInfo::PlayerPos, &CMissionElem::Vec3>},
    {"PlayerRotateAngle", Field<&MissionProcessInfo::PlayerRotateAngle, &CMissionElem::Degrees>},
    {"PlayerItemSlotMax", FieldIfGiven<&MissionProcessInfo::PlayerItemSlotMax, &CMissionElem::Int>},
    {"BallPos", ReadBallPos},
    {"GoalLayer", FieldIfGiven<&MissionProcessInfo::GoalLayer, &CMissionElem::Int>},
    {"ControlType", Field<&MissionProcessInfo::ControlType, &CMissionElem::Required>},
    {"CoachPos", Field<&MissionProcessInfo::CoachPos, &CMissionElem::Vec3>},
    {"CoachGuider", Field<&MissionProcessInfo::CoachGuider, &CMissionElem::RequiredFlag>},
};

// RotateAngle is stored as written, whereas an effect's goes through Degrees; code that uses both
// must not mix the units. Update keeps its default when missing or empty, while the other two
// flags, Visible and IndicatorVisible, are required.
const CMissionField<MissionObjectInfo> kObjectFields[] = {
    {"ID", Field<&MissionObjectInfo::ID, &CMissionElem::Required>},
    {"Name", Field<&MissionObjectInfo::Name, &CMissionElem::Text>},
    {"Translate", Field<&MissionObjectInfo::Translate, &CMissionElem::Vec3>},
    {"EffectName", Field<&MissionObjectInfo::EffectName, &CMissionElem::Text>},
    {"ScriptName", Field<&MissionObjectInfo::ScriptName, &CMissionElem::Text>},
    {"RotateAngle", Field<&MissionObjectInfo::RotateAngle, &CMissionElem::RequiredFloat>},
    {"Score", Field<&MissionObjectInfo::Score, &CMissionElem::Int>},
    {"Visible", Field<&MissionObjectInfo::Visible, &CMissionElem::RequiredFlag>},
    {"Update", FieldIfGiven<&MissionObjectInfo::Update, &CMissionElem::RequiredFlag>},
    {"IndicatorVisible", Field<&MissionObjectInfo::IndicatorVisible, &CMissionElem::RequiredFlag>},
};

// The angle may be left out without a fault; only ID is required.
const CMissionField<MissionEffectInfo> kEffectFields[] = {
    {"ID", Field<&MissionEffectInfo::ID, &CMissionElem::Required>},
    {"Name", Field<&MissionEffectInfo::Name, &CMissionElem::Text>},
    {"Translate", Field<&MissionEffectInfo::Translate, &CMissionElem::Vec3>},
    {"RotateAngle", Field<&MissionEffectInfo::RotateAngle, &CMissionElem::Degrees>},
};

const CMissionField<MissionAtariInfo> kAtariFields[] = {
    {"ID", Field<&MissionAtariInfo::ID, &CMissionElem::Required>},
    {"SurfaceName", Field<&MissionAtariInfo::SurfaceName, &CMissionElem::Text>},
    {"Score", Field<&MissionAtariInfo::Score, &CMissionElem::Int>},
};

// Shared by characters and computer players. None of these readers can fault, so a missing
// position or script is not reported here. Guider is read by ToBool from its text, while DropItem
// is a number that counts as set when it is not 0.
const CMissionField<MissionCastInfo> kCastFields[] = {
    {"Group", Field<&MissionCastInfo::Group, &CMissionElem::Text>},
    {"Position", Field<&MissionCastInfo::Position, &CMissionElem::Vec3>},
    {"Angles", Field<&MissionCastInfo::Angles, &CMissionElem::Degrees>},
    {"ScriptFile", Field<&MissionCastInfo::ScriptFile, &CMissionElem::Text>},
    {"Guider", Field<&MissionCastInfo::Guider, &CMissionElem::Bool>},
    {"Setup", Field<&MissionCastInfo::Setup, &CMissionElem::Wide>},
    {"Score", Field<&MissionCastInfo::Score, &CMissionElem::Int>},
    {"DropItem", FieldIfGiven<&MissionCastInfo::DropItem, &CMissionElem::Flag>},
    {"Emblem", FieldIfGiven<&MissionCastInfo::Emblem, &CMissionElem::Int>},
    {"Team", Field<&MissionCastInfo::Team, &CMissionElem::Int>},
};

// A character's own attributes around the cast's.
const CMissionField<MissionNpcInfo> kNpcFields[] = {
    {"ID", Field<&MissionNpcInfo::ID, &CMissionElem::Required>},
    {"Name", Field<&MissionNpcInfo::Name, &CMissionElem::Wide>},
    {"Model", Field<&MissionNpcInfo::Model, &CMissionElem::Text>},
};
// Both keep the record's defaults when not given, unlike Model and Name above, which a missing
// attribute sets to empty text.
const CMissionField<MissionNpcInfo> kNpcPlayFields[] = {
    {"DefaultAnim", FieldIfGiven<&MissionNpcInfo::DefaultAnim, &CMissionElem::Text>},
    {"GetBallType", FieldIfGiven<&MissionNpcInfo::GetBallType, &CMissionElem::Int>},
};

// Name is a number here, not text as for a character, and ID is not required.
const CMissionField<MissionAIPlayerInfo> kAIPlayerFields[] = {
    {"ID", Field<&MissionAIPlayerInfo::ID, &CMissionElem::Int>},
    {"Name", Field<&MissionAIPlayerInfo::Name, &CMissionElem::Int>},
};

// As for computer players, Name is read as a number and a missing ID is no fault.
const CMissionField<MissionGoalKeeperInfo> kGoalKeeperFields[] = {
    {"ID", Field<&MissionGoalKeeperInfo::ID, &CMissionElem::Int>},
    {"Name", Field<&MissionGoalKeeperInfo::Name, &CMissionElem::Int>},
    {"ResourceFile", Field<&MissionGoalKeeperInfo::ResourceFile, &CMissionElem::Text>},
    {"Team", Field<&MissionGoalKeeperInfo::Team, &CMissionElem::Int>},
};

// After the play values.
const CMissionField<MissionPlayInfo> kPlayFields[] = {
    {"SkillType", Field<&MissionPlayInfo::SkillType, &CMissionElem::Int>},
    {"Z_Slot", Field<&MissionPlayInfo::Z_Slot, &CMissionElem::Int>},
    {"X_Slot", Field<&MissionPlayInfo::X_Slot, &CMissionElem::Int>},
    {"C_Slot", Field<&MissionPlayInfo::C_Slot, &CMissionElem::Int>},
    {"V_Slot", Field<&MissionPlayInfo::V_Slot, &CMissionElem::Int>},
    {"ItemType", Field<&MissionPlayInfo::ItemType, &CMissionElem::Int>},
    {"Slot_1", Field<&MissionPlayInfo::Slot_1, &CMissionElem::Int>},
    {"Slot_2", Field<&MissionPlayInfo::Slot_2, &CMissionElem::Int>},
    {"Slot_3", Field<&MissionPlayInfo::Slot_3, &CMissionElem::Int>},
};

// A record read by its table, then put into its container by emplace(ID) or push_back.
template <class R, size_t N, class Container>
void ReadEntry(CMissionElem& e, const CMissionField<R> (&fields)[N], Container& into) {
    // The record is stored even after a fault. That does no lasting work, because the process it
    // goes into is local to the loader and dropped when the element is refused.
    R record;
    ReadFields(e, fields, record);
    // A vector takes records in document order; other containers are keyed by ID, and emplace does
    // not overwrite a record already there.
    if constexpr (std::is_same_v<Container, std::vector<R>>)
        into.push_back(record);
    else
        into.emplace(record.ID, record);
}

// Three tables fill one record: the character's own fields, the cast fields of its base, then the
// optional ones. They must all run before the emplace, which copies the record.
void ReadNpc(CMissionElem& e, MissionProcessInfo& p) {
    MissionNpcInfo n;
    ReadFields(e, kNpcFields, n);
    ReadFields(e, kCastFields, n);
    ReadFields(e, kNpcPlayFields, n);
    p.Npcs.emplace(n.ID, n);
}

// Only the play values of Play are read for a computer player; its skill, item and slot fields
// keep the record's defaults. PlayInfo reads those as well.
void ReadAIPlayer(CMissionElem& e, MissionProcessInfo& p) {
    MissionAIPlayerInfo a;
    ReadFields(e, kAIPlayerFields, a);
    ReadFields(e, kCastFields, a);
    // Not given, AIStyle keeps the value the record starts with.
    e.IntIfGiven("AIStyle", a.AIStyle);
    ReadPlayValues(e, a.Play);
    p.AIPlayers.emplace(a.ID, a);
}

void ReadPlayInfo(CMissionElem& e, MissionPlayInfo& play) {
    ReadPlayValues(e, play);
    ReadFields(e, kPlayFields, play);
}

bool ReadProcessChildren(const ORVO_CXmlElemList& list, unsigned i, const char* path, MissionProcessInfo& p) {
    // The tags are read one after another and the chain stops at the first refused one. With a
    // faulty Effect placed before a faulty Object, it is the Object that gets reported.
    return ForChildren(list, i, "Object", path,
                       [&](CMissionElem& e) { ReadEntry(e, kObjectFields, p.Objects); }) &&
           ForChildren(list, i, "Effect", path,
                       [&](CMissionElem& e) { ReadEntry(e, kEffectFields, p.Effects); }) &&
           ForChildren(list, i, "Atari", path,
                       [&](CMissionElem& e) { ReadEntry(e, kAtariFields, p.Ataris); }) &&
           ForChildren(list, i, "NPC", path, [&](CMissionElem& e) { ReadNpc(e, p); }) &&
           ForChildren(list, i, "AIPlayer", path, [&](CMissionElem& e) { ReadAIPlayer(e, p); }) &&
           ForChildren(list, i, "GoalKeeper", path,
                       [&](CMissionElem& e) { ReadEntry(e, kGoalKeeperFields, p.GoalKeepers); });
}

// PlayInfo counts only when the process has exactly one. With none or with two, the function
// succeeds and HasPlayInfo stays as it was, so users of PlayInfo have to check that flag first.
bool ReadPlayInfoOnce(const ORVO_CXmlElemList& list, unsigned i, const char* path, MissionProcessInfo& p) {
    ORVO_CXmlElemList plays;
    if (!list.GetChildElemList(i, "PlayInfo", plays) || plays.GetElemNum() != 1) return true;
    ORVO_CXmlElem elem;
    if (!plays.GetElem(0, elem)) return true;
    CMissionElem e(elem, path, "PlayInfo", 0);
    ReadPlayInfo(e, p.PlayInfo);
    p.HasPlayInfo = true;
    return e.Ok();
}

// The root's children of a tag; false (reported) when the file does not parse or has another root.
bool OpenDocument(const char* path, const char* root, const char* tag, ORVO_CXmlElemList& document,
                  ORVO_CXmlElemList& children) {
    // A file that cannot be parsed and a wrong root get separate reports, but both reach the
    // caller as the same false.
    if (!document.ParseFile(path)) {
        GameData_Report("%s: the mission document cannot be read", path);
        return false;
    }
    ORVO_CXmlElem top;
    if (!document.GetElem(root, top)) {
        GameData_Report("%s: the root element is not <%s>", path, root);
        return false;
    }
    // The result is not checked: a root without such children still opens, and the loader then
    // succeeds with nothing added.
    document.GetChildElemList(root, tag, children);
    return true;
}

// Each element of a list in turn, until one is refused (false).
template <class Each>
bool ForEachElem(const ORVO_CXmlElemList& list, const char* path, const char* tag, Each each) {
    // The index is passed on beside the element because an element's children are fetched from the
    // list by the parent's index.
    return Xml_ForEachElem(list, [&](ORVO_CXmlElem& elem, unsigned i) {
        CMissionElem e(elem, path, tag, i);
        return each(i, e);
    });
}

// The folder of a mission's documents of a kind ("xml", "script").
std::string MissionFolder(const char* kind, const char* name) {
    // For "xml" and "m1" this gives Resource/map/mission/xml/m1/, with the closing slash, so
    // callers append the file name directly.
    return std::string("Resource/map/mission/") + kind + "/" + name + "/";
}

// A completion rule's two object groups: what must collide, and what fails the process.
const CMissionField<MissionObjectGroup> kCollisionFields[] = {
    {"ActorType", Field<&MissionObjectGroup::ActorType, &CMissionElem::Required>},
    {"Attribute", Field<&MissionObjectGroup::Attributes, &CMissionElem::ValuePairList>},
    {"CollisionObjectType", Field<&MissionObjectGroup::ObjectType, &CMissionElem::Required>},
    {"CollisionOrder", Field<&MissionObjectGroup::Order, &CMissionElem::RequiredFlag>},
    {"CollisionScore", Field<&MissionObjectGroup::Score, &CMissionElem::Int>},
    {"CollisionObjects", Field<&MissionObjectGroup::Ids, &CMissionElem::IntList>},
};
// The failing group has no attribute pairs and no order, so those members keep their defaults.
// Both types are required even for a rule that lists no failing objects.
const CMissionField<MissionObjectGroup> kFailFields[] = {
    {"FailActorType", Field<&MissionObjectGroup::ActorType, &CMissionElem::Required>},
    {"FailObjectType", Field<&MissionObjectGroup::ObjectType, &CMissionElem::Required>},
    {"FailScore", Field<&MissionObjectGroup::Score, &CMissionElem::Int>},
    {"FailObjects", Field<&MissionObjectGroup::Ids, &CMissionElem::IntList>},
};

// UseItem and UseAction are lists of id and count: "12_3;15_1" asks for three of id 12 and one of
// id 15.
const CMissionField<MissionProcessComplete> kCompletionFields[] = {
    {"ID", Field<&MissionProcessComplete::ID, &CMissionElem::Required>},
    {"SuccessPriority", Field<&MissionProcessComplete::SuccessPriority, &CMissionElem::Required>},
    {"GetItemScore", Field<&MissionProcessComplete::GetItemScore, &CMissionElem::Int>},
    {"UseItem", Field<&MissionProcessComplete::UseItem, &CMissionElem::PairList>},
    {"UseAction", Field<&MissionProcessComplete::UseAction, &CMissionElem::PairList>},
};

}  // namespace

// The mission's name is both folder and file prefix: "m1" gives
// Resource/map/mission/xml/m1/m1_ProcessInfo.xml.
std::string MissionData_ProcessPath(const char* name) {
    return MissionFolder("xml", name) + name + "_ProcessInfo.xml";
}

std::string MissionData_CompletionPath(const char* name) {
    return MissionFolder("xml", name) + name + "_CompletenessInfo.xml";
}

std::string MissionData_ScriptPath(const char* name) {
    return MissionFolder("script", name) + name + ".xml";
}

// For mission "m1", script "coach" and process 2 the file is coach_guide_2.xml with guide set and
// coach_2.xml without, both in the mission's script folder.
std::string MissionData_ActorScriptPath(const char* name, const char* scriptName, int32_t process,
                                        bool guide) {
    return MissionFolder("script", name) + scriptName + (guide ? "_guide_" : "_") + std::to_string(process) +
           ".xml";
}

// An object's script has no process number in its name, so the same file serves it in whichever
// process names it.
std::string MissionData_ObjectScriptPath(const char* name, const char* scriptName) {
    return MissionFolder("script", name) + scriptName + ".xml";
}

bool MissionData_LoadProcesses(const char* path, MissionProcessMap& processes) {
    ORVO_CXmlElemList document, list;
    if (!OpenDocument(path, "ProcessInfo", "Process", document, list)) return false;
    // Collected apart from the caller's map, so that a fault in the last process does not leave
    // the earlier ones behind.
    MissionProcessMap read;
    const bool ok = ForEachElem(list, path, "Process", [&](unsigned i, CMissionElem& e) {
        MissionProcessInfo process;
        ReadFields(e, kProcessFields, process);
        // The process's own fields are checked first; after a fault there its children are not
        // read and add no reports.
        if (!e.Ok() || !ReadProcessChildren(list, i, path, process) ||
            !ReadPlayInfoOnce(list, i, path, process))
            return false;
        read.emplace(process.ID, process);
        return true;
    });
    if (!ok) return false;
    // Adds to the map without clearing it, and insert does not replace an entry already there. To
    // load a document afresh the caller has to empty the map first.
    for (auto& entry : read) processes.insert(entry);
    return true;
}

bool MissionData_LoadCompletions(const char* path, MissionCompletionMap& completions) {
    ORVO_CXmlElemList document, list;
    if (!OpenDocument(path, "MissionProcess", "ProcessComplete", document, list)) return false;
    MissionCompletionMap read;
    const bool ok = ForEachElem(list, path, "ProcessComplete", [&](unsigned, CMissionElem& e) {
        MissionProcessComplete c;
        // One element fills the rule and both its groups, each from attributes with different
        // names.
        ReadFields(e, kCompletionFields, c);
        ReadFields(e, kCollisionFields, c.Collision);
        ReadFields(e, kFailFields, c.Fail);
        // A fault from any of the three tables is still seen here, and the rule is not kept.
        if (!e.Ok()) return false;
        read.emplace(c.ID, c);
        return true;
    });
    if (!ok) return false;
    // As with the processes, entries already in the caller's map are not replaced.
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
    // The match is exact, including case, and a null name gets the fallback.
    for (const CMissionName& entry : table)
        if (name != nullptr && std::strcmp(name, entry.m_Name) == 0) return entry.m_Value;
    return fallback;
}

}  // namespace

// Gives MISSIONCMD_UNKNOWN for a name not listed. A new command needs its name here and, if it
// takes a parameter, a case in MissionScript_Load.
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

// The flag a WHILE waits for; -1 for a name that is none.
int32_t WaitFlagOf(const OrvoString& text) {
    // The caller takes any negative result as unknown, so the flags' own values must be 0 or more.
    static const CMissionName kFlags[] = {{"FLAG_WAITTIMEOUT", MISSIONFLAG_WAITTIMEOUT},
                                          {"FLAG_PROCESSOVER", MISSIONFLAG_PROCESSOVER},
                                          {"FLAG_RESULTTIMEOUT", MISSIONFLAG_RESULTTIMEOUT},
                                          {"FLAG_GUIDEOVER", MISSIONFLAG_GUIDEOVER}};
    return ValueOfName(kFlags, text.c_str(), -1);
}

}  // namespace

// Appends the script's commands to the caller's list in document order, or leaves the list
// untouched on failure. When given, why receives the reason for a failure; on success it is not
// written, so it may still hold older text.
bool MissionScript_Load(const char* path, std::vector<MissionScriptCommand>& script, std::string* why) {
    ORVO_CXmlElemList document, list;
    if (!OpenDocument(path, "scripts", "script", document, list)) {
        if (why != nullptr) *why = std::string(path) + ": the script cannot be read";
        return false;
    }
    std::vector<MissionScriptCommand> read;
    const bool ok = ForEachElem(list, path, "script", [&](unsigned, CMissionElem& e) {
        MissionScriptCommand command;
        // A command or a flag the mission does not know would leave its steps waiting for what
        // never comes (no result, or one of a mission not played): the script is refused.
        const auto refuse = [&e, why](const char* name, const char* what) {
            // Quotes the value found in front of the reason, as in "JUMP" is no command of a
            // mission script. The text is copied into the fault during the call, so a local string
            // is enough.
            const std::string text = "\"" + std::string(e.Text(name).c_str()) + "\" " + what;
            e.Refuse(name, text.c_str());
            if (why != nullptr) *why = e.FaultText();
            return false;
        };
        // The kind must be known before the parameter is read, since it decides whether that is a
        // flag, a number or text.
        command.Kind = MissionScript_KindOf(e.Text("command").c_str());
        if (command.Kind == MISSIONCMD_UNKNOWN) return refuse("command", "is no command of a mission script");
        switch (command.Kind) {
            // Only WHILE has its parameter checked. A number or text parameter that is missing is
            // no fault, and the commands under default ignore theirs.
            case MISSIONCMD_WHILE:
                command.Parameter = WaitFlagOf(e.Text("parameter"));
                if (command.Parameter < 0) return refuse("parameter", "is no flag a WHILE waits for");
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
        read.push_back(command);
        return true;
    });
    // Reached after a refusal too, when the commands read so far are dropped with the local list.
    if (ok) script.insert(script.end(), read.begin(), read.end());
    return ok;
}
