// Quests: the profile tables, the quest list, the objective check and the command locks.

#include <string>

#include "data/DataTableReader.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "net/KOGClient.h"

namespace {

// Relative to the working directory and the same for all languages; the quest list itself comes
// from the language folder.
const char* const kQuestFolder = "./Resource/xml/Quest/";

// How the "Node" children of a profile fill its slots: the slot numbers they may name and
// what one node stores in its slot.
template <class R>
struct CProfileNodes;

// One node fills the same slot of two parallel arrays, so Values and Levels must be indexed alike.
template <>
struct CProfileNodes<CQuestAttributeInfo> {
    // Both bounds are inclusive, hence the -1. Read does no check of its own and relies on
    // ReadProfileNodes having tested the slot against them.
    static constexpr int lowest = 0, highest = kQuestAttributeSlots - 1;
    static void Read(CQuestAttributeInfo& record, int slot, CDataRow& node) {
        record.Values[slot] = node.Real("value");
        record.Levels[slot] = node.Decimal("level");
    }
};
template <>
struct CProfileNodes<CQuestAvatarInfo> {
    static constexpr int lowest = 0, highest = kQuestAvatarSlots - 1;
    static void Read(CQuestAvatarInfo& record, int slot, CDataRow& node) {
        record.Parts[slot] = node.Decimal("value");
    }
};
template <>
struct CProfileNodes<CQuestItemInfo> {
    // The highest number is not an index into Items but selects UltimateItem. Items must therefore
    // have room for every slot number below kQuestUltimateItemNode.
    static constexpr int lowest = 0, highest = kQuestUltimateItemNode;
    static void Read(CQuestItemInfo& record, int slot, CDataRow& node) {
        int32_t& target = slot == kQuestUltimateItemNode ? record.UltimateItem : record.Items[slot];
        target = node.Decimal("value");
    }
};
template <>
struct CProfileNodes<CQuestSkillInfo> {
    // Negative slot numbers are valid here and address the Special array, moved up by its length.
    // If kQuestSpecialSlots were 4, slot -4 would go to Special[0] and slot -1 to Special[3],
    // while slot 0 is Skills[0].
    static constexpr int lowest = -kQuestSpecialSlots, highest = kQuestSkillSlots - 1;
    static void Read(CQuestSkillInfo& record, int slot, CDataRow& node) {
        int32_t& target = slot < 0 ? record.Special[slot + kQuestSpecialSlots] : record.Skills[slot];
        target = node.Decimal("value");
    }
};
template <>
struct CProfileNodes<CQuestFunctionInfo> {
    static constexpr int lowest = 0, highest = kQuestCommandKinds - 1;
    static void Read(CQuestFunctionInfo& record, int slot, CDataRow& node) {
        // Any number other than 0 allows the command kind, negative ones included. A kind without
        // a node keeps what the record was created with.
        record.Allowed[slot] = node.Decimal("value") != 0;
    }
};
template <>
struct CProfileNodes<CQuestObjectivesInfo> {
    static constexpr int lowest = 0, highest = kQuestObjectiveSlots - 1;
    static void Read(CQuestObjectivesInfo& record, int slot, CDataRow& node) {
        // Formula holds the comparison and value the target of the same slot. CheckQuestObjectives
        // reads the two together.
        record.Formula[slot] = node.Decimal("Formula");
        record.value[slot] = node.Decimal("value");
    }
};
template <>
struct CProfileNodes<CQuestEmblemInfo> {
    static constexpr int lowest = 0, highest = kQuestEmblemSlots - 1;
    static void Read(CQuestEmblemInfo& record, int slot, CDataRow& node) {
        record.Emblems[slot] = node.Decimal("value");
    }
};

// Each node sets the slot of its "Type"; a later node of a slot overwrites an earlier one.
template <class R>
bool ReadProfileNodes(R& record, CDataRow& row) {
    // The record type selects the CProfileNodes specialisation, which supplies the slot range and
    // the store. A new kind of profile needs only its own specialisation to be read by this loop.
    typedef CProfileNodes<R> Nodes;
    CDataRows nodes;
    row.Children("Node", nodes);
    CDataRow node;
    for (unsigned i = 0; i < nodes.Count(); ++i) {
        if (!nodes.Read(i, node)) continue;
        // Slot 0 is valid for all the record kinds, so a number read from an absent Type could not
        // be told from a real slot. That is why presence is tested separately.
        if (!node.Has("Type")) {
            node.Report("has no Type; skipped");
            continue;
        }
        const int32_t slot = node.Decimal("Type");
        // This is the only guard between a slot number in the document and the fixed arrays of the
        // record, so the store must stay behind it.
        if (node.InRange("Type", slot, Nodes::lowest, Nodes::highest)) Nodes::Read(record, slot, node);
    }
    // Bad nodes cost only themselves: the profile is kept with the slots that could be read.
    return true;
}

// Common description of the profile tables: text keys taken from "Index", a later row replacing an
// earlier one of the same key, and the node reader as the finishing step.
template <class R>
CDataTable<R> ProfileTable(const char* root, const char* tag, const CDataField<R>* fields, size_t count) {
    CDataTable<R> table{root, tag, DATA_KEY_TEXT, "Index", DATA_LAST_WINS, fields, count};
    table.finish = &ReadProfileNodes<R>;
    return table;
}

template <class R, size_t N>
bool LoadProfiles(const char* file, const char* tag, const CDataField<R> (&fields)[N],
                  std::map<OrvoString, R>& out) {
    // The root element is the tag with "Info" added, so "AI_Item" is looked for under
    // "AI_ItemInfo". The string is a named local because the table description is given its
    // character pointer, which has to stay valid until the load returns.
    const std::string root = std::string(tag) + "Info";
    return Data_LoadTable(std::string(kQuestFolder) + file, ProfileTable(root.c_str(), tag, fields, N), out);
}

const CDataField<CQuestAttributeInfo> kAttributeFields[] = {
    {"Index", Data_String<&CQuestAttributeInfo::Index>},
    {"Type", Data_Decimal<&CQuestAttributeInfo::Type>},
};
const CDataField<CQuestAvatarInfo> kAvatarFields[] = {
    {"Index", Data_String<&CQuestAvatarInfo::Index>},
    {"Sex", Data_Decimal<&CQuestAvatarInfo::Sex>},
    {"Type", Data_Decimal<&CQuestAvatarInfo::Type>},
};
const CDataField<CQuestItemInfo> kItemFields[] = {
    {"Index", Data_String<&CQuestItemInfo::Index>},
    {"Type", Data_Decimal<&CQuestItemInfo::Type>},
};
const CDataField<CQuestSkillInfo> kSkillFields[] = {
    {"Index", Data_String<&CQuestSkillInfo::Index>},
    {"Type", Data_Decimal<&CQuestSkillInfo::Type>},
};
const CDataField<CQuestFunctionInfo> kFunctionFields[] = {
    {"Index", Data_String<&CQuestFunctionInfo::Index>},
    {"Type", Data_Decimal<&CQuestFunctionInfo::Type>},
};
// Objectives have no Type of their own; apart from the key, their content comes from the nodes.
const CDataField<CQuestObjectivesInfo> kObjectivesFields[] = {
    {"Index", Data_String<&CQuestObjectivesInfo::Index>},
};
const CDataField<CQuestEmblemInfo> kEmblemFields[] = {
    {"Index", Data_String<&CQuestEmblemInfo::Index>},
    {"Type", Data_Decimal<&CQuestEmblemInfo::Type>},
};

template <class R>
const R* Find(const std::map<OrvoString, R>& table, const char* index) {
    // The null test must precede the lookup, which builds a string from the pointer. A null index
    // and an unknown one give the same answer, nullptr. A pointer that is returned refers to the
    // record inside the map and must not be used after that entry is erased.
    if (index == nullptr) return nullptr;
    const auto found = table.find(OrvoString(index));
    return found != table.end() ? &found->second : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The quest list

const CDataField<CQuestInfo> kQuestFields[] = {
    {"QuestIndex", Data_Decimal<&CQuestInfo::QuestIndex>},
    {"QuestName", Data_Wide<&CQuestInfo::QuestName>},
    {"Description", Data_Wide<&CQuestInfo::Description>},
    {"Request", Data_Wide<&CQuestInfo::Request>},
    {"Type", Data_Decimal<&CQuestInfo::Type>},
    {"Status", Data_Decimal<&CQuestInfo::Status>},
    {"Level", Data_Decimal<&CQuestInfo::Level>},
    {"QusetTips", Data_Wide<&CQuestInfo::QusetTips>},
    {"GameMode", Data_Decimal<&CQuestInfo::GameMode>},
    {"VSMode", Data_Decimal<&CQuestInfo::VSMode>},
    {"Function", Data_String<&CQuestInfo::Function>},
    {"Map", Data_Decimal<&CQuestInfo::Map>},
    {"GKLv", Data_Decimal<&CQuestInfo::GKLv>},
    {"FinishedType", Data_Decimal<&CQuestInfo::FinishedType>},
    {"Blue", Data_Decimal<&CQuestInfo::Blue>},
    {"Red", Data_Decimal<&CQuestInfo::Red>},
    {"Objective", Data_String<&CQuestInfo::Objective>},
    {"GameTime", Data_Decimal<&CQuestInfo::GameTime>},
    {"StartTime", Data_Decimal<&CQuestInfo::StartTime>},
    {"Hmin", Data_Decimal<&CQuestInfo::Hmin>},
    {"Bmin", Data_Decimal<&CQuestInfo::Bmin>},
    {"Lmin", Data_Decimal<&CQuestInfo::Lmin>},
    {"Fmin", Data_Decimal<&CQuestInfo::Fmin>},
    {"Hmax", Data_Decimal<&CQuestInfo::Hmax>},
    {"Bmax", Data_Decimal<&CQuestInfo::Bmax>},
    {"Lmax", Data_Decimal<&CQuestInfo::Lmax>},
    {"Fmax", Data_Decimal<&CQuestInfo::Fmax>},
};

// Grade is both the key of the row in the quest's table and a field of the record, so a grade can
// be used without its key at hand.
const CDataField<CQuestGrade> kGradeFields[] = {
    {"Grade", Data_Decimal<&CQuestGrade::Grade>},
    {"Bonus", Data_Wide<&CQuestGrade::Bonus>},
    {"ExBonus", Data_Wide<&CQuestGrade::ExBonus>},
    {"PriceType", Data_Decimal<&CQuestGrade::PriceType>},
    {"Price", Data_Decimal<&CQuestGrade::Price>},
    {"Times", Data_Decimal<&CQuestGrade::Times>},
    {"BonusType", Data_Decimal<&CQuestGrade::BonusType>},
    {"BonusValue", Data_Decimal<&CQuestGrade::BonusValue>},
    {"BonusEx", Data_Decimal<&CQuestGrade::BonusEx>},
};

const CDataField<CQuestAIEntry> kQuestAIFields[] = {
    {"name", Data_Wide<&CQuestAIEntry::name>},
    {"AIStyle", Data_String<&CQuestAIEntry::AIStyle>},
    {"AttributeIndex", Data_String<&CQuestAIEntry::AttributeIndex>},
    {"AIAvatar", Data_String<&CQuestAIEntry::AIAvatar>},
    {"Item", Data_String<&CQuestAIEntry::Item>},
    {"AIEmblem", Data_String<&CQuestAIEntry::AIEmblem>},
    {"Team", Data_Decimal<&CQuestAIEntry::Team>},
    {"Position", Data_Decimal<&CQuestAIEntry::Position>},
};

const CDataField<CQuestPlayerEntry> kQuestPlayerFields[] = {
    {"AttributeIndex", Data_String<&CQuestPlayerEntry::AttributeIndex>},
    {"AvatarBoy", Data_String<&CQuestPlayerEntry::AvatarBoy>},
    {"AvatarGirl", Data_String<&CQuestPlayerEntry::AvatarGirl>},
    {"Skill", Data_String<&CQuestPlayerEntry::Skill>},
    {"Item", Data_String<&CQuestPlayerEntry::Item>},
    {"Position", Data_Decimal<&CQuestPlayerEntry::Position>},
};

// These three descriptions name no root element, because their rows are collected from a section
// of a quest that is already open. Grades are keyed, so a repeated grade leaves the later one.
const CDataTable<CQuestGrade> kGradeTable =
    Data_Table(nullptr, "Node", DATA_KEY_DECIMAL, "Grade", DATA_LAST_WINS, kGradeFields);
// Without a key the nodes are simply listed, so two computer players with equal entries are both
// kept.
const CDataTable<CQuestAIEntry> kQuestAITable =
    Data_Table(nullptr, "Node", DATA_KEY_NONE, nullptr, DATA_LAST_WINS, kQuestAIFields);
const CDataTable<CQuestPlayerEntry> kQuestPlayerTable =
    Data_Table(nullptr, "Node", DATA_KEY_NONE, nullptr, DATA_LAST_WINS, kQuestPlayerFields);

bool ReadQuestSections(CQuestInfo& quest, CDataRow& row) {
    // The text was filled by the field list before this hook runs and is replaced by its converted
    // form. Of the quest's texts only the description is converted here.
    quest.Description = Data_WithLineBreaks(quest.Description);
    CDataRows grades, computers, players;
    // Each section's nodes go to their own list and are then read with the table that fits them.
    // All three sections use the tag "Node", so the section name alone tells them apart.
    row.SectionChildren("Settings", "Node", grades);
    Data_FillTable(grades, kGradeTable, quest.Grades);
    row.SectionChildren("AI", "Node", computers);
    Data_FillTable(computers, kQuestAITable, quest.AIs);
    row.SectionChildren("Player", "Node", players);
    Data_FillTable(players, kQuestPlayerTable, quest.Players);
    return true;
}

CDataTable<CQuestInfo> QuestTable() {
    return Data_Table("QuestListInfo", "QuestList", DATA_KEY_DECIMAL, "QuestIndex", DATA_LAST_WINS,
                      kQuestFields, &ReadQuestSections);
}

// The achieved number stands on the left: with a target of 3, ABOVE needs at least 4, while
// AT_LEAST is content with 3.
bool ObjectiveHolds(int32_t op, int32_t achieved, int32_t target) {
    switch (op) {
        case QUEST_OBJECTIVE_ABOVE:
            return achieved > target;
        case QUEST_OBJECTIVE_AT_LEAST:
            return achieved >= target;
        case QUEST_OBJECTIVE_BELOW:
            return achieved < target;
        case QUEST_OBJECTIVE_AT_MOST:
            return achieved <= target;
        case QUEST_OBJECTIVE_EQUAL:
            return achieved == target;
        case QUEST_OBJECTIVE_NOT_EQUAL:
            return achieved != target;
        default:
            // Unused slots and unknown comparisons end here. CheckQuestObjectives makes up for the
            // unused ones, whereas an unknown comparison makes the objective fail.
            return false;
    }
}

}  // namespace

// The result is that of Data_LoadTable, handed through by LoadProfiles. The table filled here is
// the one FindAIAttribute searches.
bool CSystemInfo::LoadAIAttributeTable() {
    return LoadProfiles("AI_Attribute.xml", "AI_Attribute", kAttributeFields, m_AIAttributeTable);
}
bool CSystemInfo::LoadAIAvatarTable() {
    return LoadProfiles("AI_Avatar.xml", "AI_Avatar", kAvatarFields, m_AIAvatarTable);
}
bool CSystemInfo::LoadAIItemTable() {
    return LoadProfiles("AI_Item.xml", "AI_Item", kItemFields, m_AIItemTable);
}
// Player profiles share the record types and field lists of the computer players but live in
// tables of their own, so the same index may name different profiles in each.
bool CSystemInfo::LoadPlayerAttributeTable() {
    return LoadProfiles("Player_Attribute.xml", "Player_Attribute", kAttributeFields, m_PlayerAttributeTable);
}
bool CSystemInfo::LoadPlayerAvatarTable() {
    return LoadProfiles("Player_Avatar.xml", "Player_Avatar", kAvatarFields, m_PlayerAvatarTable);
}
bool CSystemInfo::LoadPlayerItemTable() {
    return LoadProfiles("Player_Item.xml", "Player_Item", kItemFields, m_PlayerItemTable);
}
bool CSystemInfo::LoadPlayerSkillTable() {
    return LoadProfiles("Player_Skill.xml", "Player_Skill", kSkillFields, m_PlayerSkillTable);
}
// Filled for IsQuestFunctionAllowed, which refuses restricted and unknown profiles alike in quest
// mode; with this table empty, each command it is asked about there is refused.
bool CSystemInfo::LoadPlayerFunctionTable() {
    return LoadProfiles("Player_Function.xml", "Player_Function", kFunctionFields, m_PlayerFunctionTable);
}
// LoadProfiles would derive the root correctly but look for elements called "Objectives", so the
// table is described directly with the tag "Quest".
bool CSystemInfo::LoadObjectivesTable() {
    // The one profile document whose elements are not named after it.
    return Data_LoadTable(
        std::string(kQuestFolder) + "Objectives.xml",
        ProfileTable("ObjectivesInfo", "Quest", kObjectivesFields, std::size(kObjectivesFields)),
        m_ObjectivesTable);
}
bool CSystemInfo::LoadAIEmblemTable() {
    return LoadProfiles("AI_Emblem.xml", "AI_Emblem", kEmblemFields, m_AIEmblemTable);
}

// The lookups from here on share Find, so a null or unknown index gives nullptr and the caller has
// to test for it.
const CQuestAttributeInfo* CSystemInfo::FindAIAttribute(const char* index) const {
    return Find(m_AIAttributeTable, index);
}
const CQuestAvatarInfo* CSystemInfo::FindAIAvatar(const char* index) const {
    return Find(m_AIAvatarTable, index);
}
const CQuestItemInfo* CSystemInfo::FindAIItem(const char* index) const {
    return Find(m_AIItemTable, index);
}
const CQuestAttributeInfo* CSystemInfo::FindPlayerAttribute(const char* index) const {
    return Find(m_PlayerAttributeTable, index);
}
const CQuestAvatarInfo* CSystemInfo::FindPlayerAvatar(const char* index) const {
    return Find(m_PlayerAvatarTable, index);
}
const CQuestItemInfo* CSystemInfo::FindPlayerItem(const char* index) const {
    return Find(m_PlayerItemTable, index);
}
const CQuestSkillInfo* CSystemInfo::FindPlayerSkill(const char* index) const {
    return Find(m_PlayerSkillTable, index);
}
const CQuestEmblemInfo* CSystemInfo::FindAIEmblem(const char* index) const {
    return Find(m_AIEmblemTable, index);
}

// The checks run from general to particular: game mode, profile, then the single command kind. A
// profile that is not in the table counts as locked, not as free.
bool CSystemInfo::IsQuestFunctionAllowed(const char* profile, int kind, bool notify) const {
    if (m_ModeType != MODE_QUEST) return true;
    if (const CQuestFunctionInfo* function = Find(m_PlayerFunctionTable, profile)) {
        // Type 0 lifts all restrictions of the profile, so even a kind outside the known range
        // passes.
        if (function->Type == 0) return true;
        // The range is tested before the array is read. An out-of-range kind is refused, and
        // ShowQuestLockMessage then stays silent about it.
        if (kind >= 0 && kind < kQuestCommandKinds && function->Allowed[kind]) return true;
    }
    ShowQuestLockMessage(kind, notify);
    return false;
}

// Each command kind has its own text, numbered upward from kQuestLockTextBase: kind 2 uses the
// base plus 2. The range test keeps the number within that run of texts.
void CSystemInfo::ShowQuestLockMessage(int kind, bool notify) const {
    if (!notify || kind < 0 || kind >= kQuestCommandKinds) return;
    KOGClient* client = KOGClient::Instance();
    // Without a client there is no chat to write to; the refusal itself stands, as the callers
    // return false regardless.
    if (client == nullptr) return;
    // Both texts are held in locals so that the pointers given to the chat call remain valid while
    // it runs.
    const std::u16string text = GameShell().GetText(kQuestLockTextBase + uint32_t(kind));
    const std::u16string sender = GameShell().GetText(kSystemSenderText);
    client->OnMSG_Chat_Msg(0, sender.c_str(), text.c_str(), 0, 7);
}

bool CSystemInfo::LoadQuestList() {
    return Data_LoadTable(GameShell().GetLanguageFolder() + "/QuestList.xml", QuestTable(), m_QuestTable);
}

// The record can be changed through the returned pointer, and such a change lands in the quest
// table itself. An unknown quest number gives nullptr.
CQuestInfo* CSystemInfo::FindVSMode(int32_t quest) {
    const auto found = m_QuestTable.find(quest);
    return found != m_QuestTable.end() ? &found->second : nullptr;
}

// Two lookups in a row: the quest number leads to the quest, and its Objective text to the
// objectives. A failure of either gives nullptr, so callers cannot tell an unknown quest from one
// whose objectives are not found.
const CQuestObjectivesInfo* CSystemInfo::GetQuestObjectives(int32_t quest) const {
    const auto found = m_QuestTable.find(quest);
    return found != m_QuestTable.end() ? Find(m_ObjectivesTable, found->second.Objective.c_str()) : nullptr;
}

// The statistics come in the same record type as the objectives, but only their value array is
// used; their Formula is ignored. When flags is not null it must have room for
// kQuestObjectiveSlots bytes.
bool CSystemInfo::CheckQuestObjectives(int32_t quest, const CQuestObjectivesInfo& statistics,
                                       uint8_t* flags) const {
    uint8_t results[kQuestObjectiveSlots];
    // These ones survive only when no objectives are found. The caller then sees all flags set
    // although the function returns false, so the flags alone do not tell whether the quest was
    // met.
    for (uint8_t& result : results) result = 1;
    bool met = false;
    if (const CQuestObjectivesInfo* objectives = GetQuestObjectives(quest)) {
        met = true;
        for (int k = 0; k < kQuestObjectiveSlots; ++k) {
            const int32_t op = objectives->Formula[k];
            results[k] = ObjectiveHolds(op, statistics.value[k], objectives->value[k]) ? 1 : 0;
            // An unused slot has the flag 0 yet does not spoil the result. With AT_LEAST 3 in slot
            // 0, an achieved 2 clears the flag and fails the quest; if all slots are unused, the
            // quest is met with all flags 0.
            if (op != QUEST_OBJECTIVE_UNUSED && results[k] == 0) met = false;
        }
    }
    if (flags != nullptr)
        for (int k = 0; k < kQuestObjectiveSlots; ++k) flags[k] = results[k];
    return met;
}

// Looks up the function profile of the quest and leaves the decision to IsQuestFunctionAllowed.
bool CSystemInfo::IsCommandAllowed(int32_t quest, int kind, bool show) const {
    // Tested before the lookup, so outside quest mode the quest number may be anything.
    if (m_ModeType != MODE_QUEST) return true;
    const auto found = m_QuestTable.find(quest);
    if (found == m_QuestTable.end()) {
        // The message has to be sent here, because this path returns before IsQuestFunctionAllowed
        // could send it.
        ShowQuestLockMessage(kind, show);
        return false;
    }
    return IsQuestFunctionAllowed(found->second.Function.c_str(), kind, show);
}
