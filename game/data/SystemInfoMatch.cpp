// Tables the match reads: maps, goalkeeper tuning, action-item settings, item drops and face
// timelines.

#include <algorithm>
#include <string>

#include "Common/OrvoStringUtil.h"
#include "data/DataTableReader.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Maps

const CDataField<CMapInfo> kMapFields[] = {
    {"Id", Data_Integer<&CMapInfo::Id>},
    {"Icon", Data_String<&CMapInfo::Icon>},
    {"Image", Data_String<&CMapInfo::Image>},
    {"GKModel", Data_String<&CMapInfo::GKModel>},
    {"GKModelDir", Data_String<&CMapInfo::GKModelDir>},
    {"Location", Data_String<&CMapInfo::Location>},
    {"PreViewCreate", Data_String<&CMapInfo::PreViewCreate>},
    {"PreViewRoom", Data_String<&CMapInfo::PreViewRoom>},
    {"Settings", Data_String<&CMapInfo::Settings>},
    {"Igad", Data_String<&CMapInfo::Igad>},
};

// A map's shown name is the language's, whatever the file says.
bool NameMapFromLanguage(CMapInfo& map, CDataRow&) {
    // Needs map.Id to be read already: a map with Id 7 takes the text numbered kMapNameTextBase +
    // 7.
    const std::u16string name = GameShell().GetText(kMapNameTextBase + uint32_t(map.Id));
    map.Name = OrvoWString(name.c_str()).ToString();
    return true;
}

// The children named `tag` of the first element named `first` under the root.
void FirstSectionChildren(const CDataFile& file, const char* root, const char* first, const char* tag,
                          CDataRows& out) {
    // Further sections of the same name are ignored, and `out` is left as it came when there is
    // none.
    CDataRows sections;
    file.Rows(root, first, sections);
    CDataRow section;
    if (sections.Count() > 0 && sections.Read(0, section)) section.Children(tag, out);
}

// ---------------------------------------------------------------------------------------------
// Goalkeeper tuning

// The file gives hundredths of the float fields.
template <auto M>
void Data_Hundredths(DataRecordOf<M>& record, CDataRow& row, const char* name) {
    record.*M = float(row.Integer(name)) * 0.01f;
}

// The three counts stay whole numbers, while the other fields go through Data_Hundredths: a
// MOVESPD of 150 is stored as 1.5.
const CDataField<KeeperAntiAIRecord> kAntiAINodeFields[] = {
    {"CATCH", Data_Integer<&KeeperAntiAIRecord::CATCH>},
    {"PUNCH", Data_Integer<&KeeperAntiAIRecord::PUNCH>},
    {"MISS", Data_Integer<&KeeperAntiAIRecord::MISS>},
    {"MOVESPD", Data_Hundredths<&KeeperAntiAIRecord::MOVESPD>},
    {"CATCHRADIUS", Data_Hundredths<&KeeperAntiAIRecord::CATCHRADIUS>},
    {"CATCHHEIGHT", Data_Hundredths<&KeeperAntiAIRecord::CATCHHEIGHT>},
    {"PUNCHRADIUS_HAND", Data_Hundredths<&KeeperAntiAIRecord::PUNCHRADIUS_HAND>},
    {"PUNCHRADIUS_HEAD", Data_Hundredths<&KeeperAntiAIRecord::PUNCHRADIUS_HEAD>},
    {"PUNCHRADIUS_BODY", Data_Hundredths<&KeeperAntiAIRecord::PUNCHRADIUS_BODY>},
    {"PUNCHRADIUS_FOOT", Data_Hundredths<&KeeperAntiAIRecord::PUNCHRADIUS_FOOT>},
};

// Level is plain data here; the entries themselves are keyed by "Index", as LoadAntiAI sets up.
const CDataField<KeeperAntiAIEntry> kAntiAIFields[] = {
    {"Level", Data_Integer<&KeeperAntiAIEntry::Level>},
};

// Describes the rows inside one section. They are keyed by "Level", and of two rows with the same
// Level the first stays.
CDataTable<KeeperAntiAIRecord> AntiAINodeTable() {
    CDataTable<KeeperAntiAIRecord> table =
        Data_Table(nullptr, "Node", DATA_KEY_INTEGER, "Level", DATA_FIRST_WINS, kAntiAINodeFields);
    table.keyRequired = false;  // every number of this file reads as 0 when missing
    return table;
}

// Runs for each keeper entry and fills its three row maps from the sections of the same names. The
// sections share one layout, so a single node table serves them all.
bool ReadAntiAISections(KeeperAntiAIEntry& entry, CDataRow& row) {
    const CDataTable<KeeperAntiAIRecord> nodes = AntiAINodeTable();
    const struct {
        const char* name;
        // A pointer to member: it names which map of the entry a section fills, so another section
        // needs only one more line in the list.
        KeeperAntiAIRows KeeperAntiAIEntry::*rows;
    } kSections[] = {
        {"RealVuge", &KeeperAntiAIEntry::RealVuge},
        {"AI", &KeeperAntiAIEntry::AI},
        {"Goals", &KeeperAntiAIEntry::Goals},
    };
    for (const auto& section : kSections) {
        CDataRows run;
        row.SectionChildren(section.name, "Node", run);
        Data_FillTable(run, nodes, entry.*section.rows);
    }
    return true;
}

// Leaves the record untouched when the key is unknown. Callers therefore put their fallback values
// in the record before they ask.
void CopyRow(const KeeperAntiAIRows& rows, int32_t key, KeeperAntiAIRecord& record) {
    const auto found = rows.find(key);
    if (found != rows.end()) record = found->second;
}

// ---------------------------------------------------------------------------------------------
// Action items

const CDataField<ActionItemSetting> kActionItemFields[] = {
    {"Index", Data_Decimal<&ActionItemSetting::Index>},
    {"GoalReset", Data_Flag<&ActionItemSetting::GoalReset>},
    {"HalftimeReset", Data_Flag<&ActionItemSetting::HalftimeReset>},
    {"SecondReset", Data_Flag<&ActionItemSetting::SecondReset>},
};

// Seconds to frames of the fps setting; -1 means no limit. Durations that would not fit in 32
// bits are reported and kept at the largest that does.
int32_t FramesOfSeconds(CDataRow& row, const std::string& name) {
    const int32_t seconds = row.Decimal(name.c_str());
    // Tested before the multiplication, which would turn the "no limit" mark into -60 at 60 fps.
    if (seconds == -1) return -1;
    const int64_t fps = SETTINGS != nullptr ? int64_t(SETTINGS->GetFps()) : 60;
    // Multiplied in 64 bits so that the range test sees the true product: 40,000,000 seconds at 60
    // fps are 2,400,000,000 frames, above INT32_MAX, and INT32_MAX is returned.
    const int64_t frames = int64_t(seconds) * fps;
    if (frames >= INT32_MIN && frames <= INT32_MAX) return int32_t(frames);
    row.Report("%s of %d seconds is %lld frames, more than fit in 32 bits; %s kept", name.c_str(), seconds,
               static_cast<long long>(frames), frames > 0 ? "the largest" : "the smallest");
    return frames > 0 ? INT32_MAX : INT32_MIN;
}

// "id_value" pieces separated by ";"; the first five are kept.
void ReadEffectAttributes(CDataRow& row, const std::string& name, ActionItemEffect& effect) {
    const OrvoStringVector pieces = OrvoStringUtil::Split(row.String(name.c_str()), ";");
    for (const OrvoString& piece : pieces) {
        // Counts the attributes stored, not the pieces seen, so a malformed piece does not use up
        // one of the places.
        if (effect.Attributes.size() == size_t(kActionItemAttributeCount)) break;
        const OrvoStringVector parts = OrvoStringUtil::Split(piece, "_");
        // A piece "3_0.5" gives Id 3 and Value 0.5; parts after the second are ignored.
        if (parts.size() < 2) {
            row.Report("%s: piece \"%s\" has no \"id_value\"; skipped", name.c_str(), piece.c_str());
            continue;
        }
        ActionItemAttribute attribute;
        attribute.Id = OrvoStringConverter::ToInt(parts[0]);
        attribute.Value = OrvoStringConverter::ToFloat(parts[1]);
        effect.Attributes.push_back(attribute);
    }
}

// The effects lie flat in the item's row, told apart by a digit at the end of the name: effect 0
// reads "Time0", "Fury0" and so on, effect 1 reads "Time1". A new per-effect value has to follow
// the same naming.
bool ReadActionItemEffects(ActionItemSetting& setting, CDataRow& row) {
    for (int n = 0; n < kActionItemEffectCount; ++n) {
        const std::string digit = std::to_string(n);
        ActionItemEffect& effect = setting.Effects[n];
        effect.UserTargetType = row.Decimal(("UserTargetType" + digit).c_str());
        effect.EffectedAmount = row.Decimal(("EffectedAmount" + digit).c_str());
        // Stored in frames, not seconds, at the fps setting in force while the table loads; a
        // later change of that setting does not convert it again.
        effect.Time = FramesOfSeconds(row, "Time" + digit);
        effect.Fury = row.Real(("Fury" + digit).c_str());
        ReadEffectAttributes(row, "Attribute" + digit, effect);
        // Depends on the UserTargetType read above. For other target types the three keeper values
        // are not read and keep what the setting was created with.
        if (ActionItemEffect::HasKeeperValues(effect.UserTargetType)) {
            effect.Catch = row.Decimal(("Catch" + digit).c_str());
            effect.Punch = row.Decimal(("Punch" + digit).c_str());
            effect.Miss = row.Decimal(("Miss" + digit).c_str());
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Item drops

const CDataField<ItemDropRatio> kDropItemFields[] = {
    {"ID", Data_Decimal<&ItemDropRatio::ItemId>},
    {"Ratio", Data_Decimal<&ItemDropRatio::Ratio>},
};

// A weight is repeated by its consumers: it must stay a sensible count.
bool CheckDropRatio(ItemDropRatio& item, CDataRow& row) {
    return row.InRange("Ratio", item.Ratio, 0, kDropWeightLimit);
}

// Serves as the whole reader of a drop type: the row's items become the list itself. An ID given
// twice within one type keeps its first ratio.
bool ReadDropItems(ItemDropRatioList& items, CDataRow& row) {
    CDataRows run;
    row.Children("Item", run);
    Data_FillTable(run,
                   Data_Table(nullptr, "Item", DATA_KEY_DECIMAL, "ID", DATA_FIRST_WINS, kDropItemFields,
                              &CheckDropRatio),
                   items);
    return true;
}

// Turns weights into repetition: Value 3 with Perc 2 and Value 5 with Perc 1 append 3, 3, 5, so a
// uniform pick from the list would give 3 two times out of three. New values go behind whatever
// the list already holds.
void AppendAutoDropCounts(CDataRow& type, std::vector<int32_t>& counts) {
    CDataRows run;
    type.Children("ItemCount", run);
    CDataRow row;
    for (unsigned i = 0; i < run.Count(); ++i) {
        if (!run.Read(i, row)) continue;
        const int32_t value = row.Decimal("Value");
        const int32_t perc = row.Decimal("Perc");
        // A weight of zero or less adds nothing and is passed over without a report. It also has
        // to go before the conversions to size_t below, where a negative number would become huge.
        if (perc <= 0) continue;
        if (!row.InRange("Perc", perc, 1, kDropWeightLimit)) continue;
        // Checked before the insert, so the list never grows past the limit. Only this entry is
        // dropped; a later one with a smaller weight may still fit.
        if (counts.size() + size_t(perc) > kAutoDropListLimit) {
            row.Report("Perc %d would make the list of its type longer than %zu; skipped", perc,
                       kAutoDropListLimit);
            continue;
        }
        counts.insert(counts.end(), size_t(perc), value);
    }
}

// ---------------------------------------------------------------------------------------------
// Face timelines

const CDataField<CExpressionFrame> kExpressFields[] = {
    {"Shader", Data_Decimal<&CExpressionFrame::Shader>},
    {"Frame", Data_Decimal<&CExpressionFrame::Frame>},
};
const CDataField<CExpressionInfo> kAnimationFields[] = {
    {"Name", Data_String<&CExpressionInfo::Name>},
};

// Fills the frames of one animation and puts them in time order, whatever their order in the file.
bool ReadExpressFrames(CExpressionInfo& info, CDataRow& row) {
    CDataRows run;
    row.Children("Express", run);
    Data_FillTable(run,
                   Data_Table(nullptr, "Express", DATA_KEY_NONE, nullptr, DATA_LAST_WINS, kExpressFields),
                   info.Frames);
    // ShaderAt walks the frames backwards and relies on ascending Frame values. Frames with equal
    // values may end up in either order, since std::sort is not stable.
    std::sort(info.Frames.begin(), info.Frames.end(),
              [](const CExpressionFrame& a, const CExpressionFrame& b) { return a.Frame < b.Frame; });
    return true;
}

}  // namespace

// Reads one file twice over: the "List" section gives the map records, the "Configuration" section
// gives lists of map Ids for each configuration type. The lists hold the Ids as written; they are
// not checked against the map table here.
void CSystemInfo::LoadMapTable() {
    CDataFile file(GameShell().GetLanguageFolder() + "/maps.xml");
    if (!file.Parse()) return;
    CDataRows maps;
    FirstSectionChildren(file, "Maps", "List", "Map", maps);
    Data_FillTable(
        maps,
        Data_Table(nullptr, "Map", DATA_KEY_INTEGER, "Id", DATA_LAST_WINS, kMapFields, &NameMapFromLanguage),
        m_MapInfoTable);

    CDataRows types;
    FirstSectionChildren(file, "Maps", "Configuration", "Type", types);
    CDataRow type, map;
    for (unsigned i = 0; i < types.Count(); ++i) {
        if (!types.Read(i, type)) continue;
        // Checked before the number is read, so that a type without an Id is not taken for a type
        // with some default number.
        if (!type.Has("Id")) {
            type.Report("has no Id; skipped");
            continue;
        }
        // The order of the types in the file matters: the first Id at or above kMapConfigTypeCount
        // stops the loop, and valid types after it are not read.
        const int32_t kind = type.Integer("Id");
        if (kind >= kMapConfigTypeCount) break;  // ends the configuration
        // Only a negative Id can still fail here. It skips just this type, and the ones after it
        // are read. The check also guards the array index below.
        if (!type.InRange("Id", kind, 0, kMapConfigTypeCount - 1)) continue;
        CMapConfigList& list = m_MapConfigLists[kind];
        // A type given again replaces its earlier list instead of adding to it, and a repeated
        // load does not double the entries.
        list.clear();
        CDataRows entries;
        type.Children("Map", entries);
        for (unsigned j = 0; j < entries.Count(); ++j) {
            if (!entries.Read(j, map)) continue;
            if (map.Has("Id"))
                list.push_back(map.Integer("Id"));
            else
                map.Report("has no Id; skipped");
        }
    }
}

// Fills the nested table behind the three GetAntiAI lookups: first by the entry's "Index", then by
// section and "Level". An entry without an "Index" is accepted as well, and of two entries with
// the same key the first stays.
bool CSystemInfo::LoadAntiAI() {
    CDataTable<KeeperAntiAIEntry> table = Data_Table("AntiAIInfo", "AntiAI", DATA_KEY_INTEGER, "Index",
                                                     DATA_FIRST_WINS, kAntiAIFields, &ReadAntiAISections);
    table.keyRequired = false;
    return Data_LoadTable("./Resource/goalkeeper/xml/AntiAI.xml", table, m_AntiAITable);
}

// Looks up the keeper and then the level in the RealVuge rows. If either is unknown, the record
// keeps the caller's values.
void CSystemInfo::GetAntiAIRealPlayer(int32_t keeper, int32_t level, KeeperAntiAIRecord& record) const {
    const auto entry = m_AntiAITable.find(keeper);
    if (entry != m_AntiAITable.end()) CopyRow(entry->second.RealVuge, level, record);
}

// The same two-step lookup as GetAntiAIRealPlayer, on the AI rows.
void CSystemInfo::GetAntiAIComputer(int32_t keeper, int32_t level, KeeperAntiAIRecord& record) const {
    const auto entry = m_AntiAITable.find(keeper);
    if (entry != m_AntiAITable.end()) CopyRow(entry->second.AI, level, record);
}

// Here the "Level" of a row is a goal lead, which may be negative. A lead of 0 returns before any
// row is looked up, so a row with Level 0 in this section has no effect.
void CSystemInfo::GetAntiAIGoals(int32_t keeper, int32_t lead, KeeperAntiAIRecord& record) const {
    const auto entry = m_AntiAITable.find(keeper);
    if (entry == m_AntiAITable.end() || lead == 0) return;
    // A lead beyond the limit uses the row of the limit, on either side, so the file needs no rows
    // further out.
    CopyRow(entry->second.Goals, std::clamp(lead, -kAntiAIMaxLead, kAntiAIMaxLead), record);
}

// ReadActionItemEffects runs on each item's row and adds the numbered effects that the plain field
// list does not cover.
void CSystemInfo::LoadActionItemSettingInfo() {
    Data_LoadTable("Resource/xml/Export/ActionItemSettingInfo.xml",
                   Data_Table("ActionItemSettingInfo", "Item", DATA_KEY_DECIMAL, "Index", DATA_FIRST_WINS,
                              kActionItemFields, &ReadActionItemEffects),
                   m_ActionItemSettingTable);
}

// No field list is passed: ReadDropItems does all the reading of a type, and a type ID given twice
// keeps its first list.
void CSystemInfo::LoadItemDropRatioTypes() {
    Data_LoadTable(
        "Resource/xml/ItemDropRatioTypes.xml",
        Data_Table("ItemDropRatioTypes", "Type", DATA_KEY_DECIMAL, "ID", DATA_FIRST_WINS, &ReadDropItems),
        m_ItemDropRatioTable);
}

void CSystemInfo::LoadItemAutoDropRatioTypes() {
    CDataFile file("./Resource/xml/ItemAutoDropRatioTypes.xml");
    if (!file.Parse()) return;
    CDataRows types;
    file.Rows("AutoDropTypes", "AutoDrop", types);
    CDataRow type;
    for (unsigned i = 0; i < types.Count(); ++i) {
        if (!types.Read(i, type)) continue;
        // The lookup creates an empty list the first time a TypeID appears. A repeated TypeID adds
        // to the same list and shares its length limit, unlike the map configuration, where the
        // later one replaces.
        if (type.Has("TypeID"))
            AppendAutoDropCounts(type, m_ItemAutoDropTable[type.Decimal("TypeID")]);
        else
            type.Report("has no TypeID; skipped");
    }
}

// Animations have no key, so two with the same Name do not displace each other. Each one gets its
// frames sorted while its row is read, which ShaderAt counts on.
void CSystemInfo::LoadExpressionTable() {
    Data_LoadTable("Resource\\xml\\expression.xml",
                   Data_Table("Expressions", "Animation", DATA_KEY_NONE, nullptr, DATA_LAST_WINS,
                              kAnimationFields, &ReadExpressFrames),
                   m_ExpressionTable);
}

// Gives the shader of the last frame that starts at or before `time`, or -1 for an animation
// without frames. With frames at 0, 10 and 20, time 15 steps back from 20 to 10 and uses that one;
// a time before the first frame still gets the first.
int32_t CExpressionInfo::ShaderAt(int32_t time) const {
    if (Frames.Num() == 0) return -1;
    int i = Frames.Num() - 1;
    while (i > 0 && Frames[i].Frame > time) --i;
    return Frames[i].Shader;
}
