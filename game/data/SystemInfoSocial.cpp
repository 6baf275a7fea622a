// The screens' smaller tables: star points, set-bonus texts, chat commands, clubs, computer
// players and item sets; the equipment expansion and the own emblem; the check of the item
// records' references.

#include <cstring>
#include <string>

#include "data/BlockField.h"
#include "data/DataTableReader.h"
#include "data/GameDataReport.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"

namespace {

// Belongs to this file alone through the unnamed namespace, so it does not clash with the helper
// of the same name beside the progress tables.
std::string LanguageFile(const char* name) {
    return GameShell().GetLanguageFolder() + name;
}

// Texts cut at any of the separator characters; empty pieces dropped or kept.
std::vector<std::string> CutText(const char* text, const char* separators, bool keepEmpty) {
    // With ";" as separator, "a;;b" gives "a", "" and "b" when empty pieces are kept, otherwise
    // "a" and "b". A null text is treated like an empty one: it gives one empty piece when those
    // are kept, and none otherwise.
    std::vector<std::string> pieces;
    std::string piece;
    for (const char* c = text != nullptr ? text : ""; *c != 0; ++c) {
        // strchr would also find the terminating zero of the separator list, but the loop ends
        // before a zero character gets here.
        if (std::strchr(separators, *c) == nullptr) {
            piece += *c;
            continue;
        }
        if (keepEmpty || !piece.empty()) pieces.push_back(piece);
        piece.clear();
    }
    // The last piece has no separator behind it and must be added after the loop. When empty
    // pieces are kept, "a;" therefore ends with an empty one.
    if (keepEmpty || !piece.empty()) pieces.push_back(piece);
    return pieces;
}

// ---------------------------------------------------------------------------------------------
// Star points, set-bonus texts, chat commands

// ["Bonus"] "Best" role "First"|"Second" size, in the order of the values.
const std::vector<std::string>& StarPointNames() {
    // Built on the first call and shared afterwards. The nesting of the loops fixes the order:
    // role, then bonus, size and place, which makes 2 * 3 * 2 = 12 names for a role.
    // ReadStarPoints and BonusStarPointInfo::Get depend on this order, so the three must be
    // changed together.
    static const std::vector<std::string> names = [] {
        // The position in this list is the role number that BonusStarPointInfo::Get takes: 0 is
        // Attacker, 3 is Player.
        static const char* const kRoles[kStarPointRoleCount] = {"Attacker", "Helper", "Defender", "Player"};
        std::vector<std::string> all;
        for (const char* role : kRoles)
            for (const char* bonus : {"", "Bonus"})
                for (const char* size : {"1v1", "2v2", "3v3"})
                    for (const char* place : {"First", "Second"})
                        all.push_back(std::string(bonus) + "Best" + role + place + size);
        return all;
    }();
    return names;
}

bool ReadStarPoints(BonusStarPointInfo& info, CDataRow& row) {
    // The flat list is cut into one run of kStarPointValueCount names per role.
    // "BonusBestHelper2v2Second" is name 1 * 12 + 6 + 2 + 1 = 21 and so fills Values[1][9].
    const std::vector<std::string>& names = StarPointNames();
    for (int role = 0; role < kStarPointRoleCount; ++role)
        for (int k = 0; k < kStarPointValueCount; ++k)
            info.Values[role][k] = row.Decimal(names[size_t(role * kStarPointValueCount + k)].c_str());
    return true;
}

// The table stores bare texts instead of records, so this reader fills the whole value and no
// field list is needed.
bool ReadSetGroupText(OrvoWString& text, CDataRow& row) {
    text = Data_WithLineBreaks(row.Wide("text"));
    return true;
}

const CDataField<ChatCmdEntry> kChatCmdFields[] = {
    {"cmd_id", Data_Decimal<&ChatCmdEntry::cmd_id>},
};

bool ReadChatWords(ChatCmdEntry& entry, CDataRow& row) {
    // Empty words are kept so that each word stays at its place: "hi;;bye" gives three words with
    // an empty second one.
    for (const std::string& word : CutText(row.Text("cmd_msg"), ";", true))
        entry.Words.emplace_back(word.c_str());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Clubs

bool ReadClubNumbers(std::vector<int32_t>& numbers, CDataRow& row) {
    // The three separators are treated alike: "1/20;3" becomes 1, 20, 3. The grouping in the
    // document is lost, so a number can be found only by its position in the list.
    for (const std::string& token : CutText(row.Text("data"), "/;\n", false))
        numbers.push_back(Data_DecimalValue(token.c_str()));
    return true;
}

bool ReadDutyRight(int32_t& right, CDataRow& row) {
    right = row.Decimal("GUILD_Duty_right");
    return true;
}

// The properties are numbered from 1 in the document and from 0 in the array, so GUILD_Prop_1_max
// goes to index 0.
const CDataField<GuildLevelInfo> kGuildLevelFields[] = {
    {"GUILD_Level_name", Data_Wide<&GuildLevelInfo::GUILD_Level_name>},
    {"GUILD_Level_reqnum", Data_Decimal<&GuildLevelInfo::GUILD_Level_reqnum>},
    {"GUILD_Level_reqpoint", Data_Decimal<&GuildLevelInfo::GUILD_Level_reqpoint>},
    {"GUILD_Level_reqitem", Data_Decimal<&GuildLevelInfo::GUILD_Level_reqitem>},
    {"GUILD_Level_reqitemcount", Data_Decimal<&GuildLevelInfo::GUILD_Level_reqitemcount>},
    {"GUILD_Level_maxnum", Data_Decimal<&GuildLevelInfo::GUILD_Level_maxnum>},
    {"GUILD_Prop_1_max", Data_DecimalAt<&GuildLevelInfo::GUILD_Prop_max, 0>},
    {"GUILD_Prop_2_max", Data_DecimalAt<&GuildLevelInfo::GUILD_Prop_max, 1>},
    {"GUILD_Prop_3_max", Data_DecimalAt<&GuildLevelInfo::GUILD_Prop_max, 2>},
    {"GUILD_Prop_4_max", Data_DecimalAt<&GuildLevelInfo::GUILD_Prop_max, 3>},
    {"GUILD_Prop_5_max", Data_DecimalAt<&GuildLevelInfo::GUILD_Prop_max, 4>},
    {"GUILD_Prop_6_max", Data_DecimalAt<&GuildLevelInfo::GUILD_Prop_max, 5>},
    {"GUILD_Prop_7_max", Data_DecimalAt<&GuildLevelInfo::GUILD_Prop_max, 6>},
    {"GUILD_Prop_8_max", Data_DecimalAt<&GuildLevelInfo::GUILD_Prop_max, 7>},
};

bool ReadPowerLevels(GuildPowerInfo& power, CDataRow& row) {
    // Levels are used directly as indices, with entry 0 standing for no level and set to 0. Both
    // arrays thus need kGuildPowerLevels + 1 entries, and "p_level_3" is found at PLevels[3].
    power.PLevels[0] = 0;
    power.CLevels[0] = 0;
    for (int n = 1; n <= kGuildPowerLevels; ++n) {
        power.PLevels[n] = row.Decimal(("p_level_" + std::to_string(n)).c_str());
        power.CLevels[n] = row.Decimal(("c_level_" + std::to_string(n)).c_str());
    }
    return true;
}

// The numbers give each part its fixed index in Parts, from hair at 0 to a_back at 11. Moving a
// line changes nothing, but changing a number moves the part for all users of the array.
const CDataField<GuildAvatarInfo> kGuildAvatarFields[] = {
    {"hair", Data_DecimalAt<&GuildAvatarInfo::Parts, 0>},
    {"face", Data_DecimalAt<&GuildAvatarInfo::Parts, 1>},
    {"upper", Data_DecimalAt<&GuildAvatarInfo::Parts, 2>},
    {"lower", Data_DecimalAt<&GuildAvatarInfo::Parts, 3>},
    {"shoe", Data_DecimalAt<&GuildAvatarInfo::Parts, 4>},
    {"pr", Data_DecimalAt<&GuildAvatarInfo::Parts, 5>},
    {"a_face", Data_DecimalAt<&GuildAvatarInfo::Parts, 6>},
    {"a_body", Data_DecimalAt<&GuildAvatarInfo::Parts, 7>},
    {"a_hand", Data_DecimalAt<&GuildAvatarInfo::Parts, 8>},
    {"a_arm", Data_DecimalAt<&GuildAvatarInfo::Parts, 9>},
    {"a_foot", Data_DecimalAt<&GuildAvatarInfo::Parts, 10>},
    {"a_back", Data_DecimalAt<&GuildAvatarInfo::Parts, 11>},
};

// ---------------------------------------------------------------------------------------------
// Computer players

const CDataField<AIListInfo> kAIListFields[] = {
    {"Name", Data_String<&AIListInfo::Name>},
    {"Commet", Data_String<&AIListInfo::Commet>},
    {"Attribute_Index", Data_Decimal<&AIListInfo::Attribute_Index>},
    {"Avatar_Index", Data_Decimal<&AIListInfo::Avatar_Index>},
    {"Item_Index", Data_Decimal<&AIListInfo::Item_Index>},
    {"Skill_Index", Data_Decimal<&AIListInfo::Skill_Index>},
    {"Emblem_Index", Data_Decimal<&AIListInfo::Emblem_Index>},
    {"Style", Data_Decimal<&AIListInfo::Style>},
    {"Level", Data_Decimal<&AIListInfo::Level>},
    {"Position", Data_Decimal<&AIListInfo::Position>},
};

// ---------------------------------------------------------------------------------------------
// Item sets

struct SetLine {
    // Holds one row of the set document only until LoadItemSets has sorted it into the nested
    // table.
    int32_t set = 0, member = 0, bonus1 = 0, bonus2 = 0;
};

const CDataField<SetLine> kSetLineFields[] = {
    {"ITEMID", Data_Decimal<&SetLine::set>},
    {"SubItemID", Data_Decimal<&SetLine::member>},
    {"SubBonus_1", Data_Decimal<&SetLine::bonus1>},
    {"SubBonus_2", Data_Decimal<&SetLine::bonus2>},
};

const CDataField<SetCombineInfo> kSetCombineFields[] = {
    {"ReqSlot", Data_Decimal<&SetCombineInfo::ReqSlot>},
};

// Item numbers between ","; numbers that read as 0 (non-numbers too) are dropped.
bool ReadSetCombineItems(SetCombineInfo& info, CDataRow& row) {
    // "101,,205" gives the items 101 and 205; the empty piece is already left out by the cutting.
    for (const std::string& piece : CutText(row.Text("Data"), ",", false)) {
        const int32_t item = Data_IntegerValue(piece.c_str());
        if (item != 0) info.Items.push_back(item);
    }
    return true;
}

// Slots of every bit 0 to 11 of the item's equipment mask get its number.
void FillSlotsOfMask(const CItemInfo& item, uint32_t slots[kEquipSlotCount]) {
    // A mask of 5 has bits 0 and 2 set, so slots 0 and 2 receive the item. Slots that are already
    // filled are overwritten; callers that want to keep them must check first.
    for (int b = 0; b < kEquipSlotCount; ++b)
        if (item.Equip & (1u << b)) slots[b] = uint32_t(item.Index);
}

// The tab and the position in it are separate numbers that happen to be equal. The position is a
// key of the tab's map, not an array index.
constexpr int kEmblemBagTab = 12;
constexpr int16_t kEmblemBagPosition = 12;
// Byte offset into the character block, read as a signed 32-bit number by GetOwnEmblem.
constexpr size_t kClubNumberOffset = 1056;

}  // namespace

// teamSize counts from 1, role and place from 0. Anything out of range gives 0, the same as an
// entry that is really 0.
int32_t BonusStarPointInfo::Get(int role, int teamSize, int place, bool bonus) const {
    if (role < 0 || role >= kStarPointRoleCount || teamSize < 1 || teamSize > 3 || place < 0 || place > 1)
        return 0;
    // Six plain values come first, then six bonus values, each in pairs per team size. The bonus
    // for second place in 3v3 is 6 + 2 * 2 + 1 = 11, the last of a role. This has to mirror the
    // loops in StarPointNames.
    return Values[role][(bonus ? 6 : 0) + (teamSize - 1) * 2 + place];
}

// One row per mode, holding the values of all roles. The path is fixed and does not depend on the
// language.
void CSystemInfo::LoadBonusStarPoint() {
    m_BonusStarPointTable.clear();
    Data_LoadTable(
        "./Resource/xml/BonusStarPoint.xml",
        Data_Table("BonusStarPoint", "StarPoint", DATA_KEY_DECIMAL, "mode", DATA_LAST_WINS, &ReadStarPoints),
        m_BonusStarPointTable);
}

void CSystemInfo::LoadBonusSetGroup() {
    m_BonusSetGroupTable.clear();
    Data_LoadTable(LanguageFile("/Export/BonusSetGroup.xml"),
                   Data_Table("BonusSetGroups", "BonusSetGroup", DATA_KEY_DECIMAL, "id", DATA_LAST_WINS,
                              &ReadSetGroupText),
                   m_BonusSetGroupTable);
}

// Commands have no key: they are listed row by row, and two rows with the same cmd_id both remain.
// Clearing first keeps a repeated load from leaving old entries beside the new ones.
void CSystemInfo::LoadChatCmd() {
    m_ChatCmdTable.clear();
    Data_LoadTable(
        LanguageFile("/Export/ChatCmd.xml"),
        Data_Table("ChatCmd", "Data", DATA_KEY_NONE, nullptr, DATA_LAST_WINS, kChatCmdFields, &ReadChatWords),
        m_ChatCmdTable);
}

// Each type leads to a plain list of numbers cut from the row's "data" text by ReadClubNumbers.
void CSystemInfo::LoadCreateClubData() {
    m_CreateClubTable.clear();
    Data_LoadTable(
        "./Resource/xml/CreateClubData.xml",
        Data_Table("CreateClubData", "Data", DATA_KEY_DECIMAL, "type", DATA_LAST_WINS, &ReadClubNumbers),
        m_CreateClubTable);
}

// Four independent documents are loaded in turn. No result is checked, so a failure in one does
// not keep the others from loading.
void CSystemInfo::LoadGuildTables() {
    m_GuildDutyTable.clear();
    Data_LoadTable(
        LanguageFile("/Export/GUILD_Duty.xml"),
        Data_Table("GUILD_Duty", "Node", DATA_KEY_DECIMAL, "GUILD_Duty_id", DATA_LAST_WINS, &ReadDutyRight),
        m_GuildDutyTable);

    m_GuildLevelTable.clear();
    Data_LoadTable(LanguageFile("/Export/GUILD_Level.xml"),
                   Data_Table("GUILD_Level", "Node", DATA_KEY_DECIMAL, "GUILD_Level_id", DATA_LAST_WINS,
                              kGuildLevelFields),
                   m_GuildLevelTable);

    m_GuildPowerTable.clear();
    Data_LoadTable(
        LanguageFile("/Export/GUILD_Power.xml"),
        Data_Table("GUILD_Power", "Node", DATA_KEY_DECIMAL, "id", DATA_LAST_WINS, &ReadPowerLevels),
        m_GuildPowerTable);

    Data_LoadTable(
        LanguageFile("/Export/GUILD_Avatar.xml"),
        Data_Table("GUILD_Avatar", "Node", DATA_KEY_DECIMAL, "sex", DATA_LAST_WINS, kGuildAvatarFields),
        m_GuildAvatar);
}

// Unlike the club tables, this one hands the result of the load to its caller.
bool CSystemInfo::LoadAIListTable() {
    return Data_LoadTable(
        LanguageFile("/Export/AI_List.xml"),
        Data_Table("AI_ListInfo", "AI_List", DATA_KEY_DECIMAL, "AI_Index", DATA_LAST_WINS, kAIListFields),
        m_AIListTable);
}

void CSystemInfo::LoadItemSets() {
    m_ItemSetTable.clear();
    // The rows are first collected without a key, because a set and even a pair of set and member
    // may occur in several rows. A keyed load would keep just one of them.
    std::vector<SetLine> lines;
    Data_LoadTable(".\\Resource\\xml\\Export\\ItemSet.xml",
                   Data_Table("ItemSet", "Node", DATA_KEY_NONE, nullptr, DATA_LAST_WINS, kSetLineFields),
                   lines);
    for (const SetLine& line : lines) {
        // Indexing creates the set and the member when they are new. Rows of the same pair add to
        // one list: bonuses 1 and 2 followed by 3 and 4 give 1, 2, 3, 4, so the list always grows
        // in pairs.
        std::vector<int32_t>& bonuses = m_ItemSetTable[line.set][line.member];
        bonuses.push_back(line.bonus1);
        bonuses.push_back(line.bonus2);
    }
    m_SetCombineTable.clear();
    Data_LoadTable(".\\Resource\\xml\\Export\\SetCombine.xml",
                   Data_Table("SetCombine", "Node", DATA_KEY_DECIMAL, "SetID", DATA_LAST_WINS,
                              kSetCombineFields, &ReadSetCombineItems),
                   m_SetCombineTable);
}

// The slots are input as well as output: 0 means free, so the caller has to initialise them. An
// ordinary item goes to its own position, while a set item is replaced by its members, which go to
// the slots of their equipment masks.
void CSystemInfo::ExpandItemSets(const uint32_t itemIds[kEquipSlotCount],
                                 uint32_t slots[kEquipSlotCount]) const {
    for (int k = 0; k < kEquipSlotCount; ++k) {
        const uint32_t id = itemIds[k];
        // A slot filled by an earlier set also ends here. If the set at position 0 has a member
        // for slot 2, the item given at position 2 is ignored.
        if (id == 0 || slots[k] != 0) continue;
        const CItemInfo* item = GetItemInfo(int32_t(id));
        if (item == nullptr) continue;
        // The equipment mask of an ordinary item is not consulted; the position it was given in
        // decides.
        if (item->SubType != kSetItemSubType) {
            slots[k] = id;
            continue;
        }
        const auto set = m_ItemSetTable.find(int32_t(id));
        // A set without rows leaves its slot empty; the set's own number is not entered.
        if (set == m_ItemSetTable.end()) continue;
        for (const auto& [memberId, bonuses] : set->second) {
            (void)bonuses;
            // Members may overwrite slots filled earlier, by ordinary items or by other sets.
            // Members without an item record are passed over, and the bonuses play no part here.
            if (const CItemInfo* member = GetItemInfo(memberId)) FillSlotsOfMask(*member, slots);
        }
    }
}

// Works like ExpandItemSets, but starts from the ids of owned objects, which must first be
// resolved to item numbers. Here the members of a set come from the object's own text and not from
// the item set table.
void CSystemInfo::ExpandEquipTokens(const uint32_t objectIds[kEquipSlotCount],
                                    uint32_t slots[kEquipSlotCount]) const {
    for (int k = 0; k < kEquipSlotCount; ++k) {
        const uint32_t id = objectIds[k];
        if (id == 0 || slots[k] != 0) continue;
        const CItemObject* object = nullptr;
        // The inventories of all the account's characters are searched, not just the selected
        // one's, and the first hit is taken. An id that nobody holds leaves the slot as it is.
        for (const CAccountChar& character : m_Account.m_Chars) {
            const auto found = character.m_Inventory.find(id);
            if (found != character.m_Inventory.end()) {
                object = &found->second;
                break;
            }
        }
        if (object == nullptr) continue;
        // Only objects of kinds 'd' and 'e' carry a member list. Others enter their item number at
        // the position they were given in.
        if (object->GetKind() != 'd' && object->GetKind() != 'e') {
            slots[k] = uint32_t(object->GetItemId());
            continue;
        }
        for (const std::string& piece : CutText(object->GetMemberText().c_str(), ";", true)) {
            const int32_t number = Data_DecimalValue(piece.c_str());
            // A piece that reads as 0 is not looked up at all, and a number without an item record
            // is skipped in the same way, so one bad piece does not affect the other members.
            const CItemInfo* member = number != 0 ? GetItemInfo(number) : nullptr;
            if (member != nullptr) FillSlotsOfMask(*member, slots);
        }
    }
}

// The result is 0 when no character is selected, when kind is neither 1 nor 2, or when kind 1
// finds no object.
int32_t CSystemInfo::GetOwnEmblem(int kind) const {
    const CAccountChar* selected = m_Account.GetSelectedChar();
    if (selected == nullptr) return 0;
    if (kind == 1) {
        // The bag tab only gives an object id for the position. The item number comes from the
        // inventory entry of that id, so both lookups have to succeed.
        const CBagSlotMap& tab = selected->m_BagTabs[kEmblemBagTab];
        const auto slot = tab.find(kEmblemBagPosition);
        if (slot == tab.end()) return 0;
        const auto object = selected->m_Inventory.find(slot->second);
        return object != selected->m_Inventory.end() ? object->second.GetItemId() : 0;
    }
    // The character block supplies the club number, and the shell turns it into the emblem.
    if (kind == 2)
        return int32_t(GameShell().GetClubEmblem(Block_ReadI32(selected->m_Data, kClubNumberOffset)));
    return 0;
}

// Meaningful only once the item, bonus, action-item and map tables are loaded; with one of them
// still empty, every item that refers to it would be counted as dangling.
void CSystemInfo::CheckItemReferences() const {
    // A dangling reference reads as "none" everywhere (an absent row gives nothing), so the
    // items stay; a broken data set is named once per field, with its first few items.
    constexpr int kNamed = 10;
    const std::string path = GameShell().GetLanguageFolder() + "/Export/ItemInfo.xml";
    struct Check {
        const char* field;
        const char* table;
        int dangling;
    } checks[] = {{"Bonus", "row of the bonus table", 0},
                  {"ActionItem", "action-item setting", 0},
                  {"ReqMap", "map", 0}};
    for (const CItemInfo* item : m_ItemTable) {
        if (item == nullptr) continue;
        // The order of these tests must match that of checks and values, as one index runs through
        // all three. Bonus and ActionItem treat only 0 as no reference, so negative numbers are
        // looked up; ReqMap treats negative numbers as none too.
        const bool bad[] = {item->Bonus != 0 && m_BonusInfoTable.count(item->Bonus) == 0,
                            item->ActionItem != 0 && m_ActionItemSettingTable.count(item->ActionItem) == 0,
                            item->ReqMap > 0 && m_MapInfoTable.count(item->ReqMap) == 0};
        const int32_t values[] = {item->Bonus, item->ActionItem, item->ReqMap};
        for (int c = 0; c < 3; ++c) {
            if (!bad[c]) continue;
            // The counter rises for each dangling item, while the message stops after the first
            // ten. With 25 such items, ten are named here and the total of 25 follows below.
            if (++checks[c].dangling <= kNamed)
                GameData_Report("%s: item %d: %s %d names no %s", path.c_str(), int(item->Index),
                                checks[c].field, int(values[c]), checks[c].table);
        }
    }
    // The total is added only when items went unnamed; with exactly ten, each has already had its
    // own line.
    for (const Check& check : checks)
        if (check.dangling > kNamed)
            GameData_Report("%s: %d items in all name a %s that is not there", path.c_str(), check.dangling,
                            check.table);
}
