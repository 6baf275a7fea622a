// Damaged data: one table of bad entries covering every loader, each put into its file's fixture
// document, reported with its place and left out while the good entries around it load; and
// every data file in turn unreadable or of another root, which leaves only its own table empty.

#include <algorithm>
#include <functional>

#include "game/data/DataTableFixtures.h"

namespace {

using gamedatatest::DataTest;
using gamedatatest::Documents;
using gamedatatest::kLanguageExport;
using gamedatatest::kQuestProfiles;
using gamedatatest::TableFixtures;

// Runs after all cases have been loaded together, so a check must also hold with the other entries
// for the same file in place.
typedef std::function<bool(const CSystemInfo&)> TableCheck;

// One bad entry with its place, the reports it must cause and the check that its table came
// through. The cases are filled in by position, so the order of the members matters.
struct DamagedEntry {
    std::string file;    // below the working folder
    // An anchor reaches places inside a document, such as a list in maps.xml, that lie above the
    // closing root tag.
    std::string anchor;  // the entry goes before its first occurrence; "" before the closing root tag
    std::string entry;
    // Each text is looked for as part of a report, so it may stop early, as "Item: Time2 of
    // -2147483647 seconds" does.
    std::vector<std::string> reports;  // each after "<path>:<line>: "
    TableCheck skipped;                // what shows the entry was left out and the good ones kept
};

// Lets a case run exactly up to a limit and one step past it, such as 47 more levels or 11 drop
// counts. A count of 0 or less gives an empty text.
std::string Repeat(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

// Builds the cases shared by the loose file test and the pack test. An expected size is the number
// of distinct keys in TableFixtures plus the good records that the entry adds, so a new key in the
// fixtures has to be carried over here.
std::vector<DamagedEntry> DamagedEntries() {
    const std::string quest = kQuestProfiles;
    const std::string lang = kLanguageExport;
    std::vector<DamagedEntry> cases;
    // Every profile table: a node outside its slots on either side, one without a slot number and
    // a profile without its key.
    const struct {
        const char* file;
        const char* tag;
        // Both ends are valid slots, and the nodes go one step past each: 12 and -1 for 0 to 11.
        // Player_Skill starts at -4, so its low case is -5, while -1 is an ordinary slot there.
        int lowest, highest;
        // Each table is a member of its own, so its size is read through a function.
        std::function<size_t(const CSystemInfo&)> count;
    } profiles[] = {
        {"AI_Attribute.xml", "AI_Attribute", 0, 11,
         [](const CSystemInfo& s) { return s.m_AIAttributeTable.size(); }},
        {"AI_Avatar.xml", "AI_Avatar", 0, 12, [](const CSystemInfo& s) { return s.m_AIAvatarTable.size(); }},
        {"AI_Item.xml", "AI_Item", 0, 3, [](const CSystemInfo& s) { return s.m_AIItemTable.size(); }},
        {"AI_Emblem.xml", "AI_Emblem", 0, 3, [](const CSystemInfo& s) { return s.m_AIEmblemTable.size(); }},
        {"Player_Attribute.xml", "Player_Attribute", 0, 11,
         [](const CSystemInfo& s) { return s.m_PlayerAttributeTable.size(); }},
        {"Player_Avatar.xml", "Player_Avatar", 0, 12,
         [](const CSystemInfo& s) { return s.m_PlayerAvatarTable.size(); }},
        {"Player_Item.xml", "Player_Item", 0, 3,
         [](const CSystemInfo& s) { return s.m_PlayerItemTable.size(); }},
        {"Player_Skill.xml", "Player_Skill", -4, 19,
         [](const CSystemInfo& s) { return s.m_PlayerSkillTable.size(); }},
        {"Player_Function.xml", "Player_Function", 0, 9,
         [](const CSystemInfo& s) { return s.m_PlayerFunctionTable.size(); }},
        {"Objectives.xml", "Quest", 0, 24, [](const CSystemInfo& s) { return s.m_ObjectivesTable.size(); }},
    };
    for (const auto& p : profiles) {
        // The records that the fixture already holds; Objectives.xml has the four quests goals,
        // sparse, none and odd. The name is compared as std::string because == on two char
        // pointers would compare addresses and not text.
        const size_t clean =
            p.file == std::string("Player_Item.xml") || p.file == std::string("Player_Function.xml") ? 2
            : p.file == std::string("Objectives.xml")                                                ? 4
                                                                                                     : 1;
        const std::string tag = p.tag, range = " lies outside " + std::to_string(p.lowest) + " to " +
                                               std::to_string(p.highest) + "; skipped";
        // Copied so that the check owns what it calls. It runs after this function has returned,
        // when the profiles array is gone.
        const auto count = p.count;
        // The first profile has a key but no usable node, the second has no key. Only the first is
        // kept, so the table grows by exactly one: Player_Item goes from 2 to 3 records. A bad
        // node costs the node, not its profile.
        cases.push_back({quest + p.file,
                         "",
                         "<" + tag + " Index=\"bad\"><Node Type=\"" + std::to_string(p.highest + 1) +
                             "\" value=\"5\"/><Node Type=\"" + std::to_string(p.lowest - 1) +
                             "\" value=\"5\"/><Node value=\"5\"/></" + tag + ">\n<" + tag + " Type=\"1\"/>",
                         {"Node: Type " + std::to_string(p.highest + 1) + range,
                          "Node: Type " + std::to_string(p.lowest - 1) + range, "Node: has no Type; skipped",
                          tag + ": has no Index; skipped"},
                         [count, clean](const CSystemInfo& s) { return count(s) == clean + 1; }});
    }
    // The name of 1100 characters is cut but the quest is kept, while grades 10 and -1 miss the
    // range 0 to 9 on either side. The fixture has six QuestList elements with five distinct
    // numbers, 3 to 7, so quest 40 makes six records.
    cases.push_back(
        {"Resource/1033/QuestList.xml",
         "",
         "<QuestList QuestIndex=\"40\" QuestName=\"" + Repeat("x", 1100) +
             "\"><Settings><Node Grade=\"10\" Price=\"1\"/><Node Grade=\"-1\" Price=\"1\"/>"
             "<Node Price=\"1\"/></Settings></QuestList>\n<QuestList QuestName=\"no number\"/>",
         {"QuestList: QuestName is longer than 1023 UTF-16 units; only the first 1023 are kept",
          "Node: Grade 10 lies outside 0 to 9; skipped", "Node: Grade -1 lies outside 0 to 9; skipped",
          "Node: has no Grade; skipped", "QuestList: has no QuestIndex; skipped"},
         [](const CSystemInfo& s) {
             const CQuestInfo& q = s.m_QuestTable.at(40);
             bool untouched = true;
             // Each bad node carries a Price of 1. If one of them had been written to some slot
             // after all, that slot would no longer hold 0.
             for (const CQuestGrade& g : q.Grades) untouched = untouched && g.Price == 0;
             return untouched && q.QuestName.Length() == 1023 && s.m_QuestTable.size() == 6;
         }});
    // Levels are numbered by their place in the file. The fixture supplies 1 and 2, the first line
    // here is level 3, the repeated ones fill 4 to 50, and the last becomes level 51, for which
    // there is no slot.
    cases.push_back(
        {lang + "Levelup_C.xml",
         "",
         "<Level KICKPOWER=\"9\" PASSPOWER=\"\"/>\n" + Repeat("<Level KICKPOWER=\"5;5\"/>\n", 47) +
             "<Level KICKPOWER=\"77;77\"/>",
         {"Level: KICKPOWER holds 1 of its two numbers; the missing read as 0",
          "Level: PASSPOWER holds 0 of its two numbers", "Level: level 51 lies outside 1 to 50; skipped"},
         [](const CSystemInfo& s) {
             // Index 2 is level 3, whose single number becomes the Value and leaves the Cost at 0.
             // Index 49 is level 50 with its 5, and index 0 still holds the 120 of the fixture, so
             // the 77 of level 51 overwrote neither end of the array.
             const CLevelUpStep& third = s.m_LevelUpTable.Attributes[0][2];
             return third.Value == 9 && third.Cost == 0 && s.m_LevelUpTable.Attributes[0][49].Value == 5 &&
                    s.m_LevelUpTable.Attributes[0][0].Value == 120;
         }});
    // The first closing List tag puts the entry into the first list. That list names map 4 twice,
    // once as 0x4, so it gives only the records 3 and 4, and the size stays 2.
    cases.push_back({"Resource/1033/maps.xml",
                     "</List>",
                     "<Map Icon=\"no id\"/>",
                     {"Map: has no Id; skipped"},
                     [](const CSystemInfo& s) { return s.m_MapInfoTable.size() == 2; }});
    // The first type 1 of the fixture comes directly after its type 0. Placed between them, the
    // new type 0 is read second and takes effect, and both type 1 entries are still to come when
    // the bad types have been skipped.
    cases.push_back(
        {"Resource/1033/maps.xml",
         "<Type Id=\"1\">",
         "<Type Id=\"-1\"><Map Id=\"1\"/></Type><Type><Map Id=\"2\"/></Type><Type Id=\"0\"><Map/></Type>",
         {"Type: Id -1 lies outside 0 to 4; skipped", "Type: has no Id; skipped", "Map: has no Id; skipped"},
         [](const CSystemInfo& s) {
             // The type 0 without map numbers replaced the first one; type 1 still follows.
             return s.m_MapConfigLists[0].empty() && s.m_MapConfigLists[1] == CMapConfigList{4, 3};
         }});
    // Times become frames at 60 a second: 2147483647 * 60 = 128849018820 is too large, so the
    // nearest 32-bit limit is kept, INT32_MIN on the negative side. Of the four attribute pieces,
    // "7" has no underscore and "_3" no id, which leaves "1_2" and "4_".
    cases.push_back(
        {"Resource/xml/Export/ActionItemSettingInfo.xml",
         "",
         "<Item Index=\"20\" Attribute0=\"7;1_2;_3;4_\" Time1=\"2147483647\" Time2=\"-2147483647\"/>\n"
         "<Item GoalReset=\"1\"/>",
         {"Item: Attribute0: piece \"7\" has no \"id_value\"; skipped",
          "Item: Attribute0: piece \"_3\" has no \"id_value\"; skipped",
          "Item: Time1 of 2147483647 seconds is 128849018820 frames, more than fit in 32 bits; the largest "
          "kept",
          "Item: Time2 of -2147483647 seconds", "Item: has no Index; skipped"},
         [](const CSystemInfo& s) {
             const ActionItemSetting& item = s.m_ActionItemSettingTable.at(20);
             // "4_" is a piece with an empty value, which reads as 0.
             const std::vector<ActionItemAttribute>& attributes = item.Effects[0].Attributes;
             // The digit at the end of Attribute0, Time1 and Time2 picks the effect, so the two
             // clamped times are found in effects 1 and 2. Items 8 and 9 of the fixture and the
             // new 20 make three settings.
             return attributes.size() == 2 && attributes[0].Id == 1 && attributes[1].Id == 4 &&
                    attributes[1].Value == 0.0f && item.Effects[1].Time == INT32_MAX &&
                    item.Effects[2].Time == INT32_MIN && s.m_ActionItemSettingTable.size() == 3;
         }});
    // The other attributes are usable, but without a set number there is nothing to file them
    // under. The fixture has three nodes for sets 1 and 2, hence the size of 2.
    cases.push_back({"Resource/xml/Export/SetCombine.xml",
                     "",
                     "<Node ReqSlot=\"4\" Data=\"1\"/>",
                     {"Node: has no SetID; skipped"},
                     [](const CSystemInfo& s) { return s.m_SetCombineTable.size() == 2; }});
    // -1 and 10001 are the first ratios outside the range, and 10000 is the last one inside it, so
    // type 3 is left with item 4 alone. A type without an ID is dropped together with its valid
    // item.
    cases.push_back(
        {"Resource/xml/ItemDropRatioTypes.xml",
         "",
         "<Type ID=\"3\"><Item ID=\"1\" Ratio=\"-1\"/><Item ID=\"2\" Ratio=\"10001\"/><Item Ratio=\"1\"/>"
         "<Item ID=\"4\" Ratio=\"10000\"/></Type>\n<Type><Item ID=\"1\" Ratio=\"1\"/></Type>",
         {"Item: Ratio -1 lies outside 0 to 10000; skipped",
          "Item: Ratio 10001 lies outside 0 to 10000; skipped", "Item: has no ID; skipped",
          "Type: has no ID; skipped"},
         [](const CSystemInfo& s) {
             const ItemDropRatioList& items = s.m_ItemDropRatioTable.at(3);
             return items.size() == 1 && items.at(4).Ratio == 10000 && s.m_ItemDropRatioTable.size() == 3;
         }});
    // Perc is the number of places a value takes in the list of its type. Ten counts of 10000 fill
    // the list to 100000, and the eleventh is left out whole. The 10001 breaks the separate limit
    // for a single count.
    cases.push_back({"Resource/xml/ItemAutoDropRatioTypes.xml",
                     "",
                     "<AutoDrop TypeID=\"9\"><ItemCount Value=\"1\" Perc=\"10001\"/>" +
                         Repeat("<ItemCount Value=\"2\" Perc=\"10000\"/>", 11) +
                         "</AutoDrop>\n<AutoDrop><ItemCount Value=\"1\" Perc=\"1\"/></AutoDrop>",
                     {"ItemCount: Perc 10001 lies outside 1 to 10000; skipped",
                      "ItemCount: Perc 10000 would make the list of its type longer than 100000; skipped",
                      "AutoDrop: has no TypeID; skipped"},
                     [](const CSystemInfo& s) {
                         // A size of exactly 100000 covers both rules: the oversized count added
                         // nothing, and the list was filled right up to its limit. The fixture has
                         // only type 1, so type 9 makes two.
                         return s.m_ItemAutoDropTable.at(9).size() == 100000 &&
                                s.m_ItemAutoDropTable.size() == 2;
                     }});
    // The fixture gives mode 1 twice, which makes a single record.
    cases.push_back({"Resource/xml/BonusStarPoint.xml",
                     "",
                     "<StarPoint BestAttackerFirst1v1=\"5\"/>",
                     {"StarPoint: has no mode; skipped"},
                     [](const CSystemInfo& s) { return s.m_BonusStarPointTable.size() == 1; }});
    // As in several cases below, only the key attribute is missing, so the entry can't be filed.
    // The size is the number of distinct keys in the fixture, here 5 and 6.
    cases.push_back({lang + "BonusSetGroup.xml",
                     "",
                     "<BonusSetGroup text=\"lost\"/>",
                     {"BonusSetGroup: has no id; skipped"},
                     [](const CSystemInfo& s) { return s.m_BonusSetGroupTable.size() == 2; }});
    cases.push_back({"Resource/xml/CreateClubData.xml",
                     "",
                     "<Data data=\"1/2\"/>",
                     {"Data: has no type; skipped"},
                     [](const CSystemInfo& s) { return s.m_CreateClubTable.size() == 2; }});
    cases.push_back({lang + "GUILD_Duty.xml",
                     "",
                     "<Node GUILD_Duty_right=\"1\"/>",
                     {"Node: has no GUILD_Duty_id; skipped"},
                     [](const CSystemInfo& s) { return s.m_GuildDutyTable.size() == 1; }});
    cases.push_back({lang + "GUILD_Level.xml",
                     "",
                     "<Node GUILD_Level_maxnum=\"1\"/>",
                     {"Node: has no GUILD_Level_id; skipped"},
                     [](const CSystemInfo& s) { return s.m_GuildLevelTable.size() == 2; }});
    cases.push_back({lang + "GUILD_Power.xml",
                     "",
                     "<Node p_level_1=\"1\"/>",
                     {"Node: has no id; skipped"},
                     [](const CSystemInfo& s) { return s.m_GuildPowerTable.size() == 1; }});
    // Guild avatars are held in a pair indexed by sex, so 2 and -1 would fall just outside it if
    // they were used as an index.
    cases.push_back(
        {lang + "GUILD_Avatar.xml",
         "",
         "<Node sex=\"2\" hair=\"9\"/><Node sex=\"-1\" hair=\"9\"/>",
         {"Node: sex 2 lies outside 0 to 1; skipped", "Node: sex -1 lies outside 0 to 1; skipped"},
         [](const CSystemInfo& s) {
             // Parts[0] is the hair. The fixture sets none for sex 0, and its last node for sex 1
             // sets 2, so a 9 in either place would mean that a bad node got through.
             return s.m_GuildAvatar[0].Parts[0] == 0 && s.m_GuildAvatar[1].Parts[0] == 2;
         }});
    cases.push_back({lang + "Bonus.xml",
                     "",
                     "<Bonus Plus=\"1\"/>",
                     {"Bonus: has no Index; skipped"},
                     [](const CSystemInfo& s) { return s.m_BonusInfoTable.size() == 2; }});
    cases.push_back({lang + "AchieveTips.xml",
                     "",
                     "<Data type=\"1\"/>",
                     {"Data: has no id; skipped"},
                     [](const CSystemInfo& s) { return s.m_AchieveTipTable.size() == 4; }});
    cases.push_back({lang + "Char.xml",
                     "",
                     "<Char Name=\"x\"/>",
                     {"Char: has no Index; skipped"},
                     [](const CSystemInfo& s) { return s.m_CharInfoTable.size() == 1; }});
    // The fixture gives AI_Index 7 twice and 8 once, which makes two records.
    cases.push_back({lang + "AI_List.xml",
                     "",
                     "<AI_List Name=\"x\"/>",
                     {"AI_List: has no AI_Index; skipped"},
                     [](const CSystemInfo& s) { return s.m_AIListTable.size() == 2; }});
    return cases;
}

// The documents with every damaged entry in place; for each case the line its entry starts on.
Documents Damage(const std::vector<DamagedEntry>& cases, std::vector<int>& lines) {
    Documents documents = TableFixtures();
    for (const DamagedEntry& c : cases) {
        std::string& xml = documents[c.file];
        // The last "</" in a document starts its closing root tag, so the entry becomes the last
        // child of the root, after those put there before it.
        const size_t at = c.anchor.empty() ? xml.rfind("</") : xml.find(c.anchor);
        // EXPECT is used because ASSERT can't stand in a function that returns a value.
        EXPECT_NE(at, std::string::npos) << c.file;
        xml.insert(at, "\n" + c.entry + "\n");
    }
    // Lines are counted only once all entries are in, because an insertion higher up in a document
    // moves what lies below it, and maps.xml takes two.
    for (const DamagedEntry& c : cases) {
        const std::string& xml = documents[c.file];
        const size_t at = xml.find("\n" + c.entry + "\n");
        lines.push_back(int(std::count(xml.begin(), xml.begin() + long(at), '\n')) + 2);
    }
    return documents;
}

TEST_F(DataTest, DamagedEntriesAreReportedWithFileAndLineAndTheRestLoads) {
    const std::vector<DamagedEntry> cases = DamagedEntries();
    std::vector<int> lines;
    ProvideData(Damage(cases, lines), false);
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    // lines runs parallel to cases, so the loop needs the index.
    for (size_t i = 0; i < cases.size(); ++i) {
        const DamagedEntry& c = cases[i];
        // The first report of an entry names the line it starts on.
        const std::string name = c.file.substr(c.file.rfind('/') + 1);
        EXPECT_TRUE(Reported(name + ":" + std::to_string(lines[i]) + ": ")) << c.file << " line " << lines[i];
        for (const std::string& report : c.reports) EXPECT_TRUE(Reported(report)) << c.file << ": " << report;
        // The entry is cut to 80 characters in the failure text, since some run to more than a
        // thousand.
        EXPECT_TRUE(c.skipped(*SYSTEMINFO)) << c.file << ": " << c.entry.substr(0, 80);
    }
}

// The same damage read from a pack must leave the same tables. Only the place is given
// differently, by element position, so the line numbers from Damage are not compared here.
TEST_F(DataTest, DamagedEntriesInAPackAreReportedWithTheirPlaceInTheDocument) {
    const std::vector<DamagedEntry> cases = DamagedEntries();
    std::vector<int> lines;
    ProvideData(Damage(cases, lines), true);
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    for (const DamagedEntry& c : cases) {
        for (const std::string& report : c.reports) {
            // "Node: Type 12 ..." becomes "..., Node 0: Type 12 ...": elements are named by position.
            const std::string message = report.substr(report.find(": ") + 2);
            // Only the part up to the first ": " is cut off, so "Item: Attribute0: piece ..." is
            // still looked for from Attribute0 on.
            EXPECT_TRUE(Reported(message)) << c.file << ": " << message;
        }
        EXPECT_TRUE(c.skipped(*SYSTEMINFO)) << c.file;
    }
    // Positions count from 0. The fixture has six QuestList elements, 0 to 5, so the added one is
    // number 6.
    EXPECT_TRUE(Reported("QuestList.xml: QuestList 6, Settings 0, Node 0: Grade 10 lies outside 0 to 9"));
    // The added profile follows the single one of the fixture, and -1 stands in its second node.
    EXPECT_TRUE(Reported("AI_Item.xml: AI_Item 1, Node 1: Type -1 lies outside 0 to 3"));
}

// Every data file of the data object, and how many records its table holds from the fixtures.
struct TableFile {
    // Must equal a key of TableFixtures, since the test replaces the document under this path.
    const char* file;
    // Has to give 0 for a table left empty and more than 0 with the fixtures; it need not be a
    // true record count.
    std::function<size_t(const CSystemInfo&)> count;
};

// Where a table has no size to ask for, one value tells whether it was filled: the first level-up
// value, 120 in the fixtures, or the hair for sex 1. maps.xml fills two kinds of table, so their
// sizes are added, 2 + 2 = 4, and the sum is 0 only if both are empty.
std::vector<TableFile> TableFiles() {
    return {
        {"Resource/xml/Quest/AI_Attribute.xml",
         [](const CSystemInfo& s) { return s.m_AIAttributeTable.size(); }},
        {"Resource/xml/Quest/AI_Avatar.xml", [](const CSystemInfo& s) { return s.m_AIAvatarTable.size(); }},
        {"Resource/xml/Quest/AI_Item.xml", [](const CSystemInfo& s) { return s.m_AIItemTable.size(); }},
        {"Resource/xml/Quest/AI_Emblem.xml", [](const CSystemInfo& s) { return s.m_AIEmblemTable.size(); }},
        {"Resource/xml/Quest/Player_Attribute.xml",
         [](const CSystemInfo& s) { return s.m_PlayerAttributeTable.size(); }},
        {"Resource/xml/Quest/Player_Avatar.xml",
         [](const CSystemInfo& s) { return s.m_PlayerAvatarTable.size(); }},
        {"Resource/xml/Quest/Player_Item.xml",
         [](const CSystemInfo& s) { return s.m_PlayerItemTable.size(); }},
        {"Resource/xml/Quest/Player_Skill.xml",
         [](const CSystemInfo& s) { return s.m_PlayerSkillTable.size(); }},
        {"Resource/xml/Quest/Player_Function.xml",
         [](const CSystemInfo& s) { return s.m_PlayerFunctionTable.size(); }},
        {"Resource/xml/Quest/Objectives.xml",
         [](const CSystemInfo& s) { return s.m_ObjectivesTable.size(); }},
        {"Resource/1033/QuestList.xml", [](const CSystemInfo& s) { return s.m_QuestTable.size(); }},
        {"Resource/1033/Export/Levelup_C.xml",
         [](const CSystemInfo& s) { return size_t(s.m_LevelUpTable.Attributes[0][0].Value != 0); }},
        {"Resource/1033/Export/SuperStar.xml",
         [](const CSystemInfo& s) { return s.m_SuperStarTable.size(); }},
        {"Resource/1033/maps.xml",
         [](const CSystemInfo& s) { return s.m_MapInfoTable.size() + s.m_MapConfigLists[0].size(); }},
        {"Resource/goalkeeper/xml/AntiAI.xml", [](const CSystemInfo& s) { return s.m_AntiAITable.size(); }},
        {"Resource/xml/Export/ActionItemSettingInfo.xml",
         [](const CSystemInfo& s) { return s.m_ActionItemSettingTable.size(); }},
        {"Resource/xml/Export/ItemSet.xml", [](const CSystemInfo& s) { return s.m_ItemSetTable.size(); }},
        {"Resource/xml/Export/SetCombine.xml",
         [](const CSystemInfo& s) { return s.m_SetCombineTable.size(); }},
        {"Resource/xml/ItemDropRatioTypes.xml",
         [](const CSystemInfo& s) { return s.m_ItemDropRatioTable.size(); }},
        {"Resource/xml/ItemAutoDropRatioTypes.xml",
         [](const CSystemInfo& s) { return s.m_ItemAutoDropTable.size(); }},
        {"Resource/xml/expression.xml",
         [](const CSystemInfo& s) { return size_t(s.m_ExpressionTable.Num()); }},
        {"Resource/xml/BonusStarPoint.xml",
         [](const CSystemInfo& s) { return s.m_BonusStarPointTable.size(); }},
        {"Resource/1033/Export/BonusSetGroup.xml",
         [](const CSystemInfo& s) { return s.m_BonusSetGroupTable.size(); }},
        {"Resource/1033/Export/ChatCmd.xml", [](const CSystemInfo& s) { return s.m_ChatCmdTable.size(); }},
        {"Resource/xml/CreateClubData.xml", [](const CSystemInfo& s) { return s.m_CreateClubTable.size(); }},
        {"Resource/1033/Export/GUILD_Duty.xml",
         [](const CSystemInfo& s) { return s.m_GuildDutyTable.size(); }},
        {"Resource/1033/Export/GUILD_Level.xml",
         [](const CSystemInfo& s) { return s.m_GuildLevelTable.size(); }},
        {"Resource/1033/Export/GUILD_Power.xml",
         [](const CSystemInfo& s) { return s.m_GuildPowerTable.size(); }},
        {"Resource/1033/Export/GUILD_Avatar.xml",
         [](const CSystemInfo& s) { return size_t(s.m_GuildAvatar[1].Parts[0] != 0); }},
        {"Resource/1033/Export/Bonus.xml", [](const CSystemInfo& s) { return s.m_BonusInfoTable.size(); }},
        {"Resource/1033/Export/AchieveTips.xml",
         [](const CSystemInfo& s) { return s.m_AchieveTipTable.size(); }},
        {"Resource/1033/Export/Char.xml", [](const CSystemInfo& s) { return s.m_CharInfoTable.size(); }},
        {"Resource/1033/Export/AI_List.xml", [](const CSystemInfo& s) { return s.m_AIListTable.size(); }},
    };
}

// Takes the counts of a clean load, then ruins one file at a time and rebuilds the objects: 33
// files in 3 ways make 99 rounds. The ruined file must count 0 and the others must match their
// clean counts. A failed loader may therefore not stop the rest, nor may a table lose records
// because one it refers to is empty: quests still load without Objectives.xml.
TEST_F(DataTest, AFileThatCannotBeReadLeavesOnlyItsOwnTableEmpty) {
    const std::vector<TableFile> files = TableFiles();
    std::vector<size_t> clean;
    ProvideData(TableFixtures(), false);
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    for (const TableFile& f : files) {
        clean.push_back(f.count(*SYSTEMINFO));
        // A table that was empty from the start would pass the later comparison with 0 without
        // proving anything.
        EXPECT_GT(clean.back(), 0u) << f.file;
    }
    // The game objects are torn down before they are created again, here and at the end of each
    // round.
    GameData_DestroyGameObjects();
    // The first text is not well-formed XML; the second is, but under a root that belongs to none
    // of the fixtures.
    const char* const kDamages[] = {"<Broken><Unclosed>", "<Other><Node Type=\"1\"/></Other>", ""};
    for (size_t i = 0; i < files.size(); ++i) {
        for (const char* damage : kDamages) {
            // Starting from the full set again undoes the damage of the round before, so exactly
            // one document is bad at a time.
            Documents documents = TableFixtures();
            documents[files[i].file] = damage;
            ProvideData(documents, false);
            GameData_CreateSystemObjects();
            GameData_CreateGameObjects();
            for (size_t j = 0; j < files.size(); ++j)
                EXPECT_EQ(files[j].count(*SYSTEMINFO), i == j ? 0u : clean[j])
                    << files[i].file << " as \"" << damage << "\": " << files[j].file;
            GameData_DestroyGameObjects();
        }
    }
}

}  // namespace
