/*
 * Turns XML files into plain NPC and spectator records, taking all of a file or none of it. Both
 * entry points share one pattern: clear the output and the error text, read through a CReader tied
 * to that text, then hand back the result or empty it and report. The reader keeps the first
 * fault, and the loops test Ok() before each round, so one bad attribute ends the reading without
 * a return code passed through each level. The root name selects which elements and attributes an
 * NPC file is searched for.
 */
#include "npc/NpcConfig.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "data/GameDataReport.h"
#include "data/MatchTables.h"
#include "kernel/parsexml.h"

namespace {

// Reads the attributes of elements and remembers the first fault.
class CReader {
public:
    // The caller's string is held by reference and doubles as the state: empty text means no
    // fault. It must be cleared before the first read and outlive the reader.
    explicit CReader(std::string& error) : m_Error(error) {}

    // A later fault never replaces the first message, so the report names the cause and not what
    // followed from it. The constant false lets a caller fail and return in one statement.
    bool Fail(const std::string& why) {
        if (m_Error.empty()) m_Error = why;
        return false;
    }
    bool Ok() const { return m_Error.empty(); }

    // The target changes only on success: a missing attribute keeps the value it already holds,
    // and the parser writes nothing when it refuses the text. An attribute that is there but empty
    // is a fault, because it holds no digits.
    void Int(ORVO_CXmlElem& e, const char* name, int32_t& out) {
        const char* text = e[name];
        if (text != nullptr && !NpcConfig_ParseInt(text, out))
            Fail(std::string("\"") + name + "\" is not a whole number: " + Quote(text));
    }
    void Float(ORVO_CXmlElem& e, const char* name, float& out) {
        const char* text = e[name];
        if (text != nullptr && !NpcConfig_ParseFloat(text, out))
            Fail(std::string("\"") + name + "\" is not a number: " + Quote(text));
    }
    void Vec3(ORVO_CXmlElem& e, const char* name, OrvoVec3& out) {
        const char* text = e[name];
        if (text != nullptr && !NpcConfig_ParseVec3(text, out))
            Fail(std::string("\"") + name + "\" is not three numbers: " + Quote(text));
    }
    void Text(ORVO_CXmlElem& e, const char* name, OrvoString& out) {
        const char* text = e[name];
        if (text != nullptr) out = OrvoString(text);
    }
    // A whole number is tried first, so "2" and "-1" both count as true. Of the words, just the
    // two spellings of each below are taken; "True" is a fault.
    void Bool(ORVO_CXmlElem& e, const char* name, bool& out) {
        const char* text = e[name];
        if (text == nullptr) return;
        int32_t value = 0;
        if (NpcConfig_ParseInt(text, value))
            out = value != 0;
        else if (std::strcmp(text, "true") == 0 || std::strcmp(text, "TRUE") == 0)
            out = true;
        else if (std::strcmp(text, "false") == 0 || std::strcmp(text, "FALSE") == 0)
            out = false;
        else
            Fail(std::string("\"") + name + "\" is not a flag: " + Quote(text));
    }
    // A list's size within the entry limit.
    bool Count(const ORVO_CXmlElemList& list, const char* what) {
        // Exactly 4096 elements pass and 4097 are a fault. Callers run this before their loop, so
        // a list that is too long is refused before its entries are copied.
        if (list.GetElemNum() <= kNpcConfigEntryLimit) return true;
        return Fail(std::string("more than ") + std::to_string(kNpcConfigEntryLimit) + " " + what +
                    " elements");
    }

    static std::string Quote(const char* text) {
        std::string s(text);
        // Keeps a very long attribute value from filling the report: up to 40 bytes are shown
        // whole, a longer text is cut there and marked.
        if (s.size() > 40) s = s.substr(0, 40) + "...";
        return "\"" + s + "\"";
    }

private:
    std::string& m_Error;
};

// Appends the weighted items to the record. Items added before a fault stay in m_Drops on return;
// NpcConfig_Read throws them away with the whole record.
void ReadDrops(CReader& reader, const ORVO_CXmlElemList& items, CNpcConfig& out) {
    if (!reader.Count(items, "Item")) return;
    size_t total = 0;
    for (unsigned i = 0; i < items.GetElemNum() && reader.Ok(); ++i) {
        ORVO_CXmlElem item;
        if (!items.GetElem(i, item)) continue;
        CNpcDropEntry drop;
        reader.Int(item, "Ratio", drop.m_Ratio);
        reader.Int(item, "ID", drop.m_Id);
        if (!reader.Ok()) return;
        // This has to come before the sum: a negative weight cast to size_t would turn into a huge
        // number.
        if (drop.m_Ratio < 0 || drop.m_Ratio > kDropWeightLimit) {
            reader.Fail("an item weight outside 0 to " + std::to_string(kDropWeightLimit) + ": " +
                        std::to_string(drop.m_Ratio));
            return;
        }
        total += size_t(drop.m_Ratio);
        // Bounds the sum as well as each weight. Weights that add up to exactly 100000 pass; one
        // more and the file is refused.
        if (total > kNpcDropListLimit) {
            reader.Fail("the item weights add up to more than " + std::to_string(kNpcDropListLimit));
            return;
        }
        out.m_Drops.push_back(drop);
    }
}

// Appends the points as they stand in the file. Index is stored as given: it is neither used for
// sorting nor checked for gaps or duplicates.
void ReadPoints(CReader& reader, const ORVO_CXmlElemList& locations, CNpcConfig& out) {
    if (!reader.Count(locations, "Location")) return;
    for (unsigned i = 0; i < locations.GetElemNum() && reader.Ok(); ++i) {
        ORVO_CXmlElem location;
        if (!locations.GetElem(i, location)) continue;
        CNpcRoutePoint point;
        reader.Int(location, "Index", point.m_Index);
        reader.Vec3(location, "Position", point.m_Position);
        reader.Bool(location, "Drop", point.m_bDrop);
        // After a malformed attribute the point is dropped here, and the loop condition ends the
        // reading.
        if (reader.Ok()) out.m_Points.push_back(point);
    }
}

// The children of a named child of the root: root/<group>/<tag>*.
bool Grandchildren(const ORVO_CXmlElemList& root, const char* group, const char* tag,
                   ORVO_CXmlElemList& out) {
    // Only the first group element is searched; further ones of the same name are ignored. False
    // means there is nothing to read, which callers treat as an absent list and not as a fault.
    ORVO_CXmlElemList groups;
    if (!root.GetChildElemList(0, group, groups) || groups.GetElemNum() == 0) return false;
    return groups.GetChildElemList(0, tag, out);
}

// Empty parts are dropped but blanks are kept: "a,,b," gives "a" and "b", while "a, b" gives "a"
// and " b". Null text gives an empty list, so an attribute lookup can be passed in directly.
std::vector<OrvoString> SplitAt(const char* text, char separator) {
    std::vector<OrvoString> parts;
    if (text == nullptr) return parts;
    std::string part;
    for (const char* p = text;; ++p) {
        // The end of the text is handled like a separator so that the last name is stored before
        // the loop breaks; the for statement has no end condition of its own.
        if (*p == separator || *p == '\0') {
            if (!part.empty()) parts.push_back(OrvoString(part.c_str()));
            part.clear();
            if (*p == '\0') break;
        } else {
            part += *p;
        }
    }
    return parts;
}

// Reads the kinds that share this layout. "DefenceMonk" returns early and so never reads items;
// the others fall through to the item list at the end.
void ReadShaolin(CReader& reader, const ORVO_CXmlElemList& root, ORVO_CXmlElem& top, const std::string& name,
                 CNpcConfig& out) {
    ORVO_CXmlElemList list;
    if (name == "DefenceMonk") {
        reader.Text(top, "Name", out.m_strName);
        if (root.GetChildElemList(0, "Path", list) && reader.Count(list, "Path")) {
            for (unsigned i = 0; i < list.GetElemNum() && reader.Ok(); ++i) {
                ORVO_CXmlElem e;
                if (!list.GetElem(i, e)) continue;
                CNpcRoutePoint point;
                reader.Int(e, "Index", point.m_Index);
                reader.Vec3(e, "Position", point.m_Position);
                reader.Vec3(e, "Rotate", point.m_Direction);
                // The point is added even if one of its attributes was malformed. That does no
                // harm, as the fault ends the loop and the entry point then empties the record.
                out.m_Points.push_back(point);
            }
        }
        ORVO_CXmlElemList materials;
        ORVO_CXmlElem material;
        if (root.GetChildElemList(0, "Material", materials) && materials.GetElem(0, material))
            out.m_Materials = SplitAt(material["Value"], ',');
        return;
    }
    if (name == "TraningMonk") {
        if (root.GetChildElemList(0, "Position", list) && reader.Count(list, "Position")) {
            for (unsigned i = 0; i < list.GetElemNum() && reader.Ok(); ++i) {
                ORVO_CXmlElem e;
                if (!list.GetElem(i, e)) continue;
                CNpcRoutePoint point;
                reader.Text(e, "Location", point.m_strName);
                reader.Vec3(e, "Value", point.m_Position);
                reader.Vec3(e, "Angle", point.m_Direction);
                // Neighbours are kept as names; nothing here checks that a point of that name
                // exists.
                point.m_Neighbours = SplitAt(e["Path"], ',');
                out.m_Points.push_back(point);
            }
        }
    } else {
        reader.Vec3(top, "Position", out.m_Position);
        // "ShaolinGang" also comes through this branch, but its Rotate is not read and m_Rotate
        // stays zero.
        if (name == "SleepMonk") reader.Vec3(top, "Rotate", out.m_Rotate);
    }
    ORVO_CXmlElemList items;
    if (root.GetChildElemList(0, "Item", items)) ReadDrops(reader, items, out);
}

// Chooses the layout by exact, case-sensitive name. A name that matches no branch reads nothing
// and raises no fault, so the record keeps its defaults.
void ReadKind(CReader& reader, const ORVO_CXmlElemList& root, ORVO_CXmlElem& top, const char* kind,
              CNpcConfig& out) {
    const std::string name(kind);
    ORVO_CXmlElemList list;
    if (name == "Aunt" || name == "Couple") {
        reader.Vec3(top, "Position", out.m_Position);
        if (name == "Aunt") {
            reader.Vec3(top, "Rotate", out.m_Rotate);
        } else {
            // One angle goes into the y component and the others stay zero: "90" gives (0, 90, 0).
            reader.Float(top, "Rotate", out.m_Rotate.y);
            for (const char* key : {"Kiss", "Cry", "Sitdown"}) {
                OrvoString clip;
                reader.Text(top, key, clip);
                // The attribute is looked up again because an empty clip alone cannot tell
                // "missing" from "present but empty". Only attributes that are present get a map
                // entry.
                if (top[key] != nullptr) out.m_Clips[OrvoString(key)] = clip;
            }
        }
        if (root.GetChildElemList(0, "Item", list)) ReadDrops(reader, list, out);
    } else if (name == "BicycleRider" || name == "Ship") {
        if (name == "Ship") {
            reader.Int(top, "Start", out.m_Start);
            reader.Int(top, "Step", out.m_Step);
        }
        if (Grandchildren(root, "Drop", "Item", list)) ReadDrops(reader, list, out);
        ORVO_CXmlElemList moves;
        if (Grandchildren(root, "Move", "Location", moves)) ReadPoints(reader, moves, out);
    } else if (name == "SkateBoy") {
        if (root.GetChildElemList(0, "Location", list)) ReadPoints(reader, list, out);
    } else if (name == "SANDMAN") {
        // Each row ties an element's attribute to the vector it fills. Range has two rows because
        // its two attributes go to separate vectors; a missing element leaves its vector at zero.
        const struct {
            const char* element;
            const char* attribute;
            OrvoVec3* out;
        } values[] = {{"Position", "value", &out.m_Position},
                      {"Rotate", "value", &out.m_Rotate},
                      {"Range", "Min", &out.m_RangeMin},
                      {"Range", "Max", &out.m_RangeMax}};
        for (const auto& v : values) {
            ORVO_CXmlElemList elements;
            ORVO_CXmlElem element;
            if (root.GetChildElemList(0, v.element, elements) && elements.GetElem(0, element))
                reader.Vec3(element, v.attribute, *v.out);
        }
    } else if (name == "DanceGuy") {
        // Takes the same elements as "SleepMonk", so that name is passed on to get Rotate read
        // too.
        ReadShaolin(reader, root, top, "SleepMonk", out);
    } else if (name == "DefenceMonk" || name == "SleepMonk" || name == "TraningMonk" ||
               name == "ShaolinGang") {
        ReadShaolin(reader, root, top, name, out);
    } else if (name == "Passers") {
        // Both levels carry the same name here: the outer element is the group, the inner ones are
        // the points.
        if (Grandchildren(root, "Location", "Location", list)) ReadPoints(reader, list, out);
        ORVO_CXmlElemList items;
        if (Grandchildren(root, "Drop", "Item", items)) ReadDrops(reader, items, out);
        ORVO_CXmlElemList sets;
        ORVO_CXmlElem set;
        if (root.GetChildElemList(0, "Set", sets) && sets.GetElem(0, set)) {
            reader.Float(set, "Dropdelay", out.m_fDropDelay);
            reader.Int(set, "Ratio", out.m_SetRatio);
            reader.Int(set, "ID", out.m_SetId);
            // Both ends are allowed, so the default of 0 passes when the attribute is missing. NaN
            // cannot slip through the comparisons, since the float parser has already refused it.
            if (reader.Ok() && (out.m_fDropDelay < 0.0f || out.m_fDropDelay > 3600.0f))
                reader.Fail("a drop delay outside 0 to 3600 seconds");
            if (reader.Ok() && out.m_SetRatio < 0) reader.Fail("a negative drop chance");
        }
    }
}

void Refuse(const char* path, const std::string& error) {
    // A null path must be replaced before it reaches the %s, which needs a real string.
    GameData_Report("\"%s\" cannot be used (%s) and is left out", path != nullptr ? path : "(no file)",
                    error.c_str());
}

// Splits at the blank character only, not at tabs. For "run  jump" with two blanks, "run" is
// stored, the second blank gives a length of 0 and is skipped, and "jump" runs to the end of the
// text.
std::vector<OrvoString> SplitBlanks(const char* text) {
    std::vector<OrvoString> names;
    if (text == nullptr) return names;
    const char* p = text;
    while (*p != '\0') {
        const char* end = std::strchr(p, ' ');
        const size_t length = end != nullptr ? size_t(end - p) : std::strlen(p);
        if (length > 0) names.push_back(OrvoString(std::string(p, length).c_str()));
        if (end == nullptr) break;
        p = end + 1;
    }
    return names;
}

// Shared by both spectator files. Without withRatio a Ratio attribute is not looked at and the
// weight stays 0; the group number comes from the caller.
void ReadSpectatorAction(CReader& reader, ORVO_CXmlElem& e, int32_t group, bool withRatio,
                         CSpectatorActionSpec& out) {
    out.m_Group = group;
    reader.Text(e, "Name", out.m_strName);
    if (withRatio) reader.Int(e, "Ratio", out.m_Ratio);
    if (reader.Ok() && withRatio && (out.m_Ratio < 0 || out.m_Ratio > kDropWeightLimit))
        reader.Fail("an action weight outside 0 to " + std::to_string(kDropWeightLimit));
    out.m_Animations = SplitBlanks(e["Animations"]);
}

void ReadCommonSpectator(CReader& reader, const ORVO_CXmlElemList& npcs, unsigned i, CSpectatorSpec& spec) {
    ORVO_CXmlElem npc;
    if (!npcs.GetElem(i, npc)) return;
    reader.Text(npc, "Name", spec.m_strName);
    reader.Text(npc, "Group", spec.m_strGroup);
    reader.Text(npc, "Resource", spec.m_strResource);
    reader.Float(npc, "DefaultAngle", spec.m_fDefaultAngle);
    reader.Text(npc, "DefaultAnimation", spec.m_strDefaultAnimation);
    const char* time = npc["DefaultActionTime"];
    // An empty text counts as missing here and keeps the default of -1, whereas an empty
    // DefaultAngle is a fault.
    if (time != nullptr && *time != '\0') reader.Float(npc, "DefaultActionTime", spec.m_fDefaultActionTime);
    ORVO_CXmlElemList areas;
    ORVO_CXmlElem area;
    if (npcs.GetChildElemList(i, "MOVEAREA", areas) && areas.GetElem(0, area)) {
        reader.Vec3(area, "Min", spec.m_AreaMin);
        reader.Vec3(area, "Max", spec.m_AreaMax);
        int32_t type = 0;
        reader.Int(area, "Type", type);
        // Reduces the type to 0 or 1: 7 and -1 both become 1.
        spec.m_AreaType = type != 0 ? 1 : 0;
    }
    ORVO_CXmlElemList lists, groups;
    if (!npcs.GetChildElemList(i, "ACTIONLIST", lists) || !lists.GetChildElemList(0, "ACTIONGROUP", groups))
        return;
    // At most three groups are read and later ones are ignored without a fault. Their actions all
    // land in one list, where each entry's group number tells them apart.
    for (unsigned g = 0; g < groups.GetElemNum() && g < 3 && reader.Ok(); ++g) {
        ORVO_CXmlElem groupElement;
        int32_t group = 0;
        if (groups.GetElem(g, groupElement)) reader.Int(groupElement, "Group", group);
        ORVO_CXmlElemList actions;
        // If Count refused the list, the fault is already noted and the loop condition stops the
        // next round.
        if (!groups.GetChildElemList(g, "ACTION", actions) || !reader.Count(actions, "ACTION")) continue;
        for (unsigned a = 0; a < actions.GetElemNum() && reader.Ok(); ++a) {
            ORVO_CXmlElem action;
            if (!actions.GetElem(a, action)) continue;
            CSpectatorActionSpec spec2;
            ReadSpectatorAction(reader, action, group, false, spec2);
            spec.m_Actions.push_back(spec2);
        }
    }
}

// Unlike the crowd's entries, these actions are weighted and all get group 1, and item drops are
// read per game mode.
void ReadMapSpectator(CReader& reader, const ORVO_CXmlElemList& npcs, unsigned i, CSpectatorSpec& spec) {
    ORVO_CXmlElem npc;
    if (!npcs.GetElem(i, npc)) return;
    reader.Text(npc, "Name", spec.m_strName);
    reader.Text(npc, "Group", spec.m_strGroup);
    reader.Text(npc, "Resource", spec.m_strResource);
    ORVO_CXmlElemList actions;
    if (npcs.GetChildElemList(i, "Action", actions) && reader.Count(actions, "Action")) {
        size_t total = 0;
        for (unsigned a = 0; a < actions.GetElemNum() && reader.Ok(); ++a) {
            ORVO_CXmlElem action;
            if (!actions.GetElem(a, action)) continue;
            CSpectatorActionSpec entry;
            ReadSpectatorAction(reader, action, 1, true, entry);
            // A negative weight has already raised a fault, but control still gets here, so it
            // counts as 0 to keep the cast from wrapping to a huge number.
            total += size_t(entry.m_Ratio > 0 ? entry.m_Ratio : 0);
            if (total > kNpcDropListLimit) reader.Fail("the action weights add up to too much");
            spec.m_Actions.push_back(entry);
        }
    }
    ORVO_CXmlElemList drops;
    if (!npcs.GetChildElemList(i, "ItemDrop", drops) || !reader.Count(drops, "ItemDrop")) return;
    for (unsigned d = 0; d < drops.GetElemNum() && reader.Ok(); ++d) {
        ORVO_CXmlElem drop;
        if (!drops.GetElem(d, drop)) continue;
        CSpectatorDropSpec dropSpec;
        reader.Int(drop, "GameModeID", dropSpec.m_GameMode);
        ORVO_CXmlElemList vsList;
        if (drops.GetChildElemList(d, "VS", vsList) && reader.Count(vsList, "VS")) {
            for (unsigned v = 0; v < vsList.GetElemNum() && reader.Ok(); ++v) {
                ORVO_CXmlElem vs;
                if (!vsList.GetElem(v, vs)) continue;
                CSpectatorVsSpec vsSpec;
                reader.Int(vs, "ID", vsSpec.m_Id);
                reader.Int(vs, "DropRatioTypeID", vsSpec.m_DropRatioType);
                reader.Int(vs, "AutoDropTypeID", vsSpec.m_AutoDropType);
                dropSpec.m_Vs.push_back(vsSpec);
            }
        }
        // An entry without VS children is kept, with an empty list.
        spec.m_Drops.push_back(dropSpec);
    }
}

}  // namespace

bool NpcConfig_ParseInt(const char* text, int32_t& out) {
    if (text == nullptr) return false;
    // strtol sets errno on overflow but does not reset it on success, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Refuses text without digits and values beyond 32 bits. Where long has 64 bits, "3000000000"
    // converts without an error and only the range test catches it; where it has 32, errno does.
    if (end == text || errno != 0 || value < INT32_MIN || value > INT32_MAX) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything but blanks after the number is refused: "12 " gives 12, "12a" fails.
    if (*end != '\0') return false;
    out = int32_t(value);
    return true;
}

bool NpcConfig_ParseFloat(const char* text, float& out) {
    if (text == nullptr) return false;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // strtof accepts "nan" and "inf" and returns infinity on overflow, so the finite test is what
    // keeps such values out of the records.
    if (end == text || !std::isfinite(value)) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return false;
    out = value;
    return true;
}

bool NpcConfig_ParseVec3(const char* text, OrvoVec3& out) {
    if (text == nullptr) return false;
    // The numbers are gathered here first, so out is untouched unless all three are good.
    float v[3];
    const char* p = text;
    for (int k = 0; k < 3; ++k) {
        while (*p == ' ' || *p == '\t' || *p == ',') ++p;
        char* end = nullptr;
        v[k] = std::strtof(p, &end);
        if (end == p || !std::isfinite(v[k])) return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t') ++p;
    // Only blanks may follow the third number: "1, 2 3" is read, while "1,2,3," and "1 2 3 4" are
    // refused.
    if (*p != '\0') return false;
    out = OrvoVec3(v[0], v[1], v[2]);
    return true;
}

// The old content of out is lost even when the read fails. The root name must not be null, as
// strings are built from it.
bool NpcConfig_Read(const char* path, const char* root, CNpcConfig& out, std::string& error) {
    out = CNpcConfig();
    error.clear();
    ORVO_CXmlElemList document;
    ORVO_CXmlElem top;
    CReader reader(error);
    if (path == nullptr || !document.ParseFile(path))
        reader.Fail("the file cannot be read as XML");
    else if (!document.GetElem(root, top))
        reader.Fail(std::string("the root element is not \"") + root + "\"");
    else
        ReadKind(reader, document, top, root, out);
    if (reader.Ok()) return true;
    out = CNpcConfig();
    Refuse(path, error);
    return false;
}

// A file whose section exists but holds no NPC elements is accepted and gives an empty list; a
// missing section is a fault.
bool SpectatorConfig_Read(const char* path, bool common, std::vector<CSpectatorSpec>& out,
                          std::string& error) {
    out.clear();
    error.clear();
    CReader reader(error);
    const char* section = common ? "CommonSpectators" : "Spectators";
    ORVO_CXmlElemList document, sections, npcs;
    if (path == nullptr || !document.ParseFile(path)) {
        reader.Fail("the file cannot be read as XML");
    } else if (!document.GetChildElemList("NPCs", section, sections) || sections.GetElemNum() == 0) {
        reader.Fail(std::string("no \"NPCs\"/\"") + section + "\" element");
    } else if (sections.GetChildElemList(0, "NPC", npcs) && reader.Count(npcs, "NPC")) {
        for (unsigned i = 0; i < npcs.GetElemNum() && reader.Ok(); ++i) {
            CSpectatorSpec spec;
            if (common)
                ReadCommonSpectator(reader, npcs, i, spec);
            else
                ReadMapSpectator(reader, npcs, i, spec);
            // A half-read entry may be added after a fault; the clear below removes it with the
            // rest.
            out.push_back(spec);
        }
    }
    if (reader.Ok()) return true;
    out.clear();
    Refuse(path, error);
    return false;
}
