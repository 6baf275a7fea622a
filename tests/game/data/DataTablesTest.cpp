// Every data table of the data object read from its fixture document, from the folder and from
// a data pack, and the operations over the tables.

#include <cstring>

#include "data/BlockField.h"
#include "game/data/DataTableFixtures.h"
#include "game/net/KOGTestClient.h"

namespace {

using gamedatatest::DataTest;
using gamedatatest::TableFixtures;

// Going through c_str() gives a type that EXPECT_EQ can compare with u"" literals by content. The
// copy ends at the first zero unit.
std::u16string Wide(const OrvoWString& text) {
    return std::u16string(text.c_str());
}

// Runs each TEST_P twice over the same documents: the bool parameter goes to ProvideData as the
// choice of source, and the names given at the instantiation show false is the folder and true the
// pack. The expected values don't depend on the parameter, so both sources have to produce
// identical tables.
class TablesTest : public DataTest, public ::testing::WithParamInterface<bool> {
protected:
    // The documents have to be in place before the two create calls, and the tests read the tables
    // only after those. A test that needs a language text during loading sets it in m_shell before
    // calling Load. ASSERT_NE requires a void function, and its failure returns from Load alone,
    // not from the calling test.
    void Load() {
        ProvideData(TableFixtures(), GetParam());
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
        ASSERT_NE(SYSTEMINFO, nullptr);
    }
};

TEST_P(TablesTest, QuestProfilesFillTheSlotsTheirNodesName) {
    Load();
    const CSystemInfo& info = *SYSTEMINFO;
    // The Find functions take the key as text, even where it looks like a number, and answer a
    // miss with null. That is why each pointer is asserted before it is read.
    const CQuestAttributeInfo* attribute = info.FindAIAttribute("12");
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->Type, 1);
    // Exact comparison of floats works here because 1.5, -2.0, 0.0 and 0.25 have exact binary
    // forms.
    EXPECT_EQ(attribute->Values[0], 1.5f);
    EXPECT_EQ(attribute->Levels[0], 3);
    EXPECT_EQ(attribute->Values[11], -2.0f);
    EXPECT_EQ(attribute->Values[5], 0.0f);
    const CQuestAvatarInfo* avatar = info.FindAIAvatar("4");
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->Sex, 1);
    EXPECT_EQ(avatar->Parts[12], 3050);
    ASSERT_NE(info.FindAIItem("4"), nullptr);
    EXPECT_EQ(info.FindAIItem("4")->Items[2], 77);
    ASSERT_NE(info.FindAIEmblem("4"), nullptr);
    EXPECT_EQ(info.FindAIEmblem("4")->Emblems[3], 9);
    ASSERT_NE(info.FindPlayerAttribute("p"), nullptr);
    EXPECT_EQ(info.FindPlayerAttribute("p")->Values[5], 0.25f);
    ASSERT_NE(info.FindPlayerAvatar("boy"), nullptr);
    EXPECT_EQ(info.FindPlayerAvatar("boy")->Parts[0], 1001);

    // One node of slot 1 gives (0, 700, 0); the next profile does not inherit the 700.
    const CQuestItemInfo* items = info.FindPlayerItem("7");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Items[0], 0);
    EXPECT_EQ(items->Items[1], 700);
    EXPECT_EQ(items->Items[2], 0);
    // Type 3 is the kind-13 item; type 4 names no slot.
    EXPECT_EQ(items->UltimateItem, 5001);
    ASSERT_NE(info.FindPlayerItem("8"), nullptr);
    EXPECT_EQ(info.FindPlayerItem("8")->Items[1], 0);
    EXPECT_EQ(info.FindPlayerItem("8")->UltimateItem, 0);
    EXPECT_EQ(info.FindPlayerItem("07"), nullptr);  // keys are texts, byte for byte
    EXPECT_EQ(info.FindPlayerItem(nullptr), nullptr);

    // Types -4 to -1 are the four special values.
    const CQuestSkillInfo* skill = info.FindPlayerSkill("s");
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->Special[0], 40);
    EXPECT_EQ(skill->Special[3], 41);
    EXPECT_EQ(skill->Skills[5], 42);
    EXPECT_EQ(skill->Special[1], 0);

    const CQuestObjectivesInfo& sparse = info.m_ObjectivesTable.at("sparse");
    // Two slots of the set are filled: slot 0 expects operator 4 with value 1, slot 3 operator 2
    // with value 5. All others must show operator -1 and value 0, so a gap between used slots is
    // not closed up.
    for (int k = 0; k < kQuestObjectiveSlots; ++k) {
        EXPECT_EQ(sparse.Formula[k], k == 0 ? 4 : k == 3 ? 2 : -1) << k;
        EXPECT_EQ(sparse.value[k], k == 0 ? 1 : k == 3 ? 5 : 0) << k;
    }
    const CQuestFunctionInfo& locked = info.m_PlayerFunctionTable.at("locked");
    EXPECT_TRUE(locked.Allowed[0]);
    EXPECT_FALSE(locked.Allowed[4]);
}

TEST_P(TablesTest, TheQuestListHoldsTheLaterOfTwoQuestsOfANumberWhole) {
    Load();
    // The pointer leads into the table itself and is not const; the progress check at the end of
    // this test relies on that.
    CQuestInfo* quest = SYSTEMINFO->FindVSMode(3);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(Wide(quest->QuestName), u"Quest");
    EXPECT_EQ(Wide(quest->Description), u"one\ntwo");
    EXPECT_EQ(Wide(quest->Request), u"Win");
    EXPECT_EQ(Wide(quest->QusetTips), u"tip");
    // The two arrays are matched by position, so a field added to one needs its value at the same
    // place in the other. The index printed on failure identifies the field: 10 is GameTime,
    // expected 180.
    const int32_t numbers[] = {quest->Type,   quest->Status, quest->Level,    quest->GameMode,
                               quest->VSMode, quest->Map,    quest->GKLv,     quest->FinishedType,
                               quest->Blue,   quest->Red,    quest->GameTime, quest->StartTime,
                               quest->Hmin,   quest->Bmin,   quest->Lmin,     quest->Fmin,
                               quest->Hmax,   quest->Bmax,   quest->Lmax,     quest->Fmax};
    const int32_t expected[] = {2, 1, 5, 1, 2, 4, 3, 1, 2, 3, 180, 5, 1, 2, 3, 4, 5, 6, 7, 8};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(numbers[i], expected[i]) << i;
    EXPECT_STREQ(quest->Function.c_str(), "locked");
    EXPECT_STREQ(quest->Objective.c_str(), "goals");
    // Progress starts at -1, not 0, so a quest without progress can be told from one whose
    // progress is zero.
    EXPECT_EQ(quest->m_CurGrade, -1);
    EXPECT_EQ(quest->m_ProgressValue, -1);

    // The later node of grade 2 replaces the row; attributes it lacks keep the start values.
    const CQuestGrade& grade = quest->Grades[2];
    EXPECT_EQ(grade.Grade, 2);
    EXPECT_EQ(Wide(grade.Bonus), u"later");
    EXPECT_EQ(Wide(grade.ExBonus), u"");
    EXPECT_EQ(grade.Price, 50);
    EXPECT_EQ(grade.PriceType, -1);
    EXPECT_EQ(grade.BonusEx, -1);
    // No row was given for grade 0. Its Grade stays -1 while its Price is 0, so Grade is the field
    // that tells an empty row from a filled one.
    EXPECT_EQ(quest->Grades[0].Grade, -1);
    EXPECT_EQ(quest->Grades[0].Price, 0);

    // The size is asserted before indexing, since reading past the end of the list would be
    // undefined.
    ASSERT_EQ(quest->AIs.size(), 2u);
    EXPECT_EQ(Wide(quest->AIs[0].name), u"Bot");
    EXPECT_STREQ(quest->AIs[0].AIStyle.c_str(), "s1");
    EXPECT_STREQ(quest->AIs[0].AttributeIndex.c_str(), "12");
    EXPECT_STREQ(quest->AIs[0].AIEmblem.c_str(), "4");
    EXPECT_EQ(quest->AIs[0].Team, 1);
    EXPECT_EQ(quest->AIs[0].Position, 2);
    EXPECT_EQ(Wide(quest->AIs[1].name), u"Bot2");
    ASSERT_EQ(quest->Players.size(), 1u);
    EXPECT_STREQ(quest->Players[0].AvatarGirl.c_str(), "girl");
    EXPECT_STREQ(quest->Players[0].Skill.c_str(), "s");
    EXPECT_EQ(quest->Players[0].Position, 1);
    EXPECT_EQ(SYSTEMINFO->FindVSMode(99), nullptr);

    // Writes through the pointer returned by FindVSMode, then resets through the table. The value
    // has to come back to -1 and the flag to 0, two different start values.
    quest->m_ProgressValue = 4;
    quest->m_ProgressFlag = 1;
    SYSTEMINFO->ResetQuestProgress();
    EXPECT_EQ(quest->m_ProgressValue, -1);
    EXPECT_EQ(quest->m_ProgressFlag, 0);
}

// Each case is run with and without a flag array, and the expected flags are worked out from the
// loaded set plus the slots the case lists as unmet.
TEST_P(TablesTest, ObjectivesAreCheckedByTheirOperators) {
    Load();
    EXPECT_EQ(SYSTEMINFO->GetQuestObjectives(6), nullptr);  // names no set
    EXPECT_EQ(SYSTEMINFO->GetQuestObjectives(99), nullptr);
    const struct {
        int32_t quest;
        std::vector<std::pair<int, int32_t>> achieved;  // statistic, value
        bool met;
        std::vector<int> unmetFlags;  // flags that read 0 among those listed
    } cases[] = {
        {3, {{1, 3}}, true, {}},    // goals >= 3
        {3, {{1, 2}}, false, {1}},  // 2 goals fail
        {4, {{0, 1}, {3, 4}}, true, {}},
        {4, {{0, 1}, {3, 5}}, false, {3}},  // 5 < 5 fails
        {5, {{0, 7}}, true, {0}},           // no used statistic: met, all flags 0
        {7, {{2, 0}}, false, {2}},          // operator 7 never holds
        {6, {}, false, {}},                 // no set: flags all 1
        {99, {}, false, {}},
    };
    for (const auto& c : cases) {
        // A new object for each case keeps the statistics of one case out of the next; slots not
        // listed keep their constructed values.
        CQuestObjectivesInfo statistics;
        for (const auto& [k, value] : c.achieved) statistics.value[k] = value;
        uint8_t flags[kQuestObjectiveSlots];
        // 0xAA is neither 0 nor 1, so a flag the check forgets to write shows up as a mismatch.
        // This also covers quests 6 and 99, where there is no set to walk through.
        std::memset(flags, 0xAA, sizeof(flags));
        EXPECT_EQ(SYSTEMINFO->CheckQuestObjectives(c.quest, statistics, flags), c.met) << c.quest;
        // Null is accepted for the flags, and the answer must be the same as with an array.
        EXPECT_EQ(SYSTEMINFO->CheckQuestObjectives(c.quest, statistics, nullptr), c.met);
        // Null for quests 6 and 99, which switches off the rule for unused slots below. Their
        // flags are therefore all expected to be 1 although the check itself returns false.
        const CQuestObjectivesInfo* set = SYSTEMINFO->GetQuestObjectives(c.quest);
        for (int k = 0; k < kQuestObjectiveSlots; ++k) {
            bool expected = true;
            if (set != nullptr && set->Formula[k] == QUEST_OBJECTIVE_UNUSED) expected = false;
            // This step can only turn true into false. With quest 3 and a value of 2 in statistic
            // 1, slot 1 goes to 0 because it is listed, the unused slots are already 0, and any
            // other slot would stay 1.
            for (int unmet : c.unmetFlags) expected = expected && k != unmet;
            EXPECT_EQ(flags[k], expected ? 1 : 0) << "quest " << c.quest << " statistic " << k;
        }
    }
}

TEST_P(TablesTest, LockedCommandsAreRefusedInQuestModeWithTheirLine) {
    Load();
    KOGFakePort port;
    // The recording client lets the test tell a refusal that sends a chat line from a silent one.
    KOGRecordingClient client(&port);
    // Set after Load, and still found in the message below, so this text is looked up when the
    // command is refused and not while the tables are built. Map names behave the other way round.
    m_shell.m_Texts[45011] = "No stealing.";
    // Outside quest mode neither the profile nor the quest has to exist: an unknown name and quest
    // 99 are both allowed, without a line. Further down, quest 99 is refused once the mode is
    // MODE_QUEST.
    SYSTEMINFO->m_ModeType = MODE_NORMAL;
    EXPECT_TRUE(SYSTEMINFO->IsQuestFunctionAllowed("no such profile", QUEST_COMMAND_STEAL, true));
    EXPECT_TRUE(SYSTEMINFO->IsCommandAllowed(99, QUEST_COMMAND_STEAL, true));
    EXPECT_TRUE(client.calls.empty());

    SYSTEMINFO->m_ModeType = MODE_QUEST;
    // The last argument asks for the chat line. The answer is false either way, but with false
    // nothing may be sent.
    EXPECT_FALSE(SYSTEMINFO->IsQuestFunctionAllowed("locked", QUEST_COMMAND_STEAL, false));
    EXPECT_TRUE(client.calls.empty());
    EXPECT_FALSE(SYSTEMINFO->IsQuestFunctionAllowed("locked", QUEST_COMMAND_STEAL, true));
    ASSERT_NE(client.Last("OnMSG_Chat_Msg"), nullptr);
    EXPECT_EQ(client.Last("OnMSG_Chat_Msg")->Text(), "OnMSG_Chat_Msg(0,'System','No stealing.',0,7)");
    EXPECT_TRUE(SYSTEMINFO->IsQuestFunctionAllowed("locked", QUEST_COMMAND_MOVE, true));
    EXPECT_TRUE(SYSTEMINFO->IsQuestFunctionAllowed("open", QUEST_COMMAND_STEAL, true));  // Type 0 allows all
    // Quest 3 names the "locked" profile; a quest that is not there refuses everything.
    EXPECT_FALSE(SYSTEMINFO->IsCommandAllowed(3, QUEST_COMMAND_PUSH, true));
    // This test sets no text for the push command, and the line then carries the command's name in
    // an English sentence instead.
    EXPECT_EQ(client.Last("OnMSG_Chat_Msg")->Text(),
              "OnMSG_Chat_Msg(0,'System','Can not use \"Push\" in this quest.',0,7)");
    EXPECT_TRUE(SYSTEMINFO->IsCommandAllowed(4, QUEST_COMMAND_PUSH, true));
    // Emptied so that the check at the end covers just the three calls that follow.
    client.calls.clear();
    EXPECT_FALSE(SYSTEMINFO->IsCommandAllowed(99, QUEST_COMMAND_MOVE, false));
    EXPECT_FALSE(SYSTEMINFO->IsCommandAllowed(3, 10, true));  // no such kind: refused, no line
    EXPECT_FALSE(SYSTEMINFO->IsCommandAllowed(3, -1, true));
    EXPECT_TRUE(client.calls.empty());
}

TEST_P(TablesTest, LevelUpStepsAndSuperStars) {
    Load();
    // In Attributes and Body the first index is the attribute and the second the level step:
    // Attributes[0][0] and Attributes[0][1] are two steps of one attribute, 120 and then 130. Body
    // holds signed numbers, as the -5 shows.
    const CLevelUpTable& table = SYSTEMINFO->m_LevelUpTable;
    EXPECT_EQ(table.Attributes[0][0].Value, 120u);
    EXPECT_EQ(table.Attributes[0][0].Cost, 3u);
    EXPECT_EQ(table.Attributes[0][0].Payment, LEVELUP_PAY_STARS);
    EXPECT_EQ(table.Attributes[1][0].Value, 16u);  // "0x10"
    EXPECT_EQ(table.Attributes[2][0].Cost, 1u);    // a third part is ignored
    EXPECT_EQ(table.Attributes[11][0].Value, 7u);
    EXPECT_EQ(table.Attributes[0][1].Value, 130u);
    EXPECT_EQ(table.Body[0][0], -5);
    EXPECT_EQ(table.Body[3][1], 45);
    // Levels the document does not reach keep their start values.
    EXPECT_EQ(table.Attributes[0][2].Value, 0u);
    // Payment starts at 1 and not at 0, so a step without data differs from one cleared to zeros.
    EXPECT_EQ(table.Attributes[0][49].Payment, 1);
    EXPECT_EQ(table.Body[1][49], 0);

    const CSuperStarTable& stars = SYSTEMINFO->m_SuperStarTable;
    // The keys run from 1 to 3 with no entry for 0. The names Zed, Amy, Bob show that the
    // numbering does not follow the alphabet.
    ASSERT_EQ(stars.size(), 3u);
    EXPECT_STREQ(stars.at(1).name.c_str(), "Zed");
    EXPECT_EQ(stars.at(1).foot, 4);
    EXPECT_STREQ(stars.at(2).name.c_str(), "Amy");
    EXPECT_STREQ(stars.at(3).name.c_str(), "Bob");
    EXPECT_EQ(stars.count(0), 0u);
}

TEST_P(TablesTest, MapsTakeTheirNamesFromTheLanguageAndConfigurationsStopAboveFour) {
    // Has to come before Load, because the name is stored in the map row during loading. Map 3
    // gets this text, while map 4, for which no text is set, ends with an empty name.
    m_shell.m_Texts[9003] = "Harbour";
    Load();
    const CMapInfoTable& maps = SYSTEMINFO->m_MapInfoTable;
    ASSERT_EQ(maps.size(), 2u);  // the second "List" is not read
    const CMapInfo& harbour = maps.at(3);
    EXPECT_STREQ(harbour.Name.c_str(), "Harbour");
    EXPECT_STREQ(harbour.Icon.c_str(), "i3");
    EXPECT_STREQ(harbour.Image.c_str(), "m3");
    EXPECT_STREQ(harbour.Location.c_str(), "loc3");
    EXPECT_STREQ(harbour.PreViewCreate.c_str(), "pc");
    EXPECT_STREQ(harbour.PreViewRoom.c_str(), "pr");
    EXPECT_STREQ(harbour.GKModel.c_str(), "gk");
    EXPECT_STREQ(harbour.GKModelDir.c_str(), "gkd");
    EXPECT_STREQ(harbour.Settings.c_str(), "set3");
    EXPECT_STREQ(harbour.Igad.c_str(), "zone3");
    // "0x4" and "4" are one map; the later wins; no language text gives an empty name.
    EXPECT_STREQ(maps.at(4).Icon.c_str(), "new");
    EXPECT_STREQ(maps.at(4).Name.c_str(), "");
    // The array is indexed by configuration type, 0 to 4, and the order inside a list counts: {3,
    // 4} and {4, 3} are different results.
    const CMapConfigList* lists = SYSTEMINFO->m_MapConfigLists;
    EXPECT_EQ(lists[0], (CMapConfigList{3, 4}));
    EXPECT_EQ(lists[1], (CMapConfigList{4, 3}));  // the second type 1 replaced the first
    EXPECT_TRUE(lists[2].empty());                // after type 7 nothing is read
    EXPECT_TRUE(lists[3].empty() && lists[4].empty());
}

TEST_P(TablesTest, GoalkeeperRowsAreCopiedOnlyWhenFound) {
    Load();
    const CSystemInfo& info = *SYSTEMINFO;
    ASSERT_EQ(info.m_AntiAITable.size(), 2u);
    EXPECT_EQ(info.m_AntiAITable.at(1).Level, 2);  // the first entry of an index wins
    // Fetches fill a record owned by the caller and return nothing, so a miss can be recognised
    // only by the record staying as it was. The later checks mark the record beforehand for that
    // reason.
    KeeperAntiAIRecord record;
    info.GetAntiAIRealPlayer(1, 5, record);
    EXPECT_EQ(record.CATCH, 30);  // the first node of a level wins, unscaled
    EXPECT_EQ(record.PUNCH, 16);
    EXPECT_EQ(record.MISS, -4);
    // Speeds and radii are stored as hundredths and scaled on the way. Repeating the product 150 *
    // 0.01f reproduces the same float rounding for an exact comparison; the next line compares
    // with 1.5f under a tolerance, since the product need not equal it to the last bit.
    EXPECT_EQ(record.MOVESPD, 150 * 0.01f);
    EXPECT_FLOAT_EQ(record.MOVESPD, 1.5f);
    EXPECT_EQ(record.CATCHRADIUS, 25 * 0.01f);
    EXPECT_EQ(record.CATCHHEIGHT, 0.0f);

    // The marks -77 and -7.0f are values that no expected row here has. One whole-number and one
    // float field are watched, because the two kinds are filled differently.
    const auto untouched = [](const KeeperAntiAIRecord& r) { return r.CATCH == -77 && r.MOVESPD == -7.0f; };
    const auto marked = [] {
        KeeperAntiAIRecord r;
        r.CATCH = -77;
        r.MOVESPD = -7.0f;
        return r;
    };
    KeeperAntiAIRecord r = marked();
    info.GetAntiAIComputer(1, 3, r);
    EXPECT_EQ(r.PUNCHRADIUS_FOOT, -50 * 0.01f);
    // CATCH was -77 before the call, so the 0 shows that a found row replaces the record and does
    // not merely fill in the fields it has.
    EXPECT_EQ(r.CATCH, 0);
    // Leads 15 and 11 give the same row, and -30 gives the one with CATCH -11, so a lead beyond
    // the ends is clamped. Inside the range there is no search for a near row: lead 5 of keeper 1
    // finds nothing, and neither do keepers 2 and 3 at lead 2.
    const struct {
        int32_t keeper, lead;
        int32_t catchValue;  // -77: left untouched
    } goals[] = {{1, 0, -77}, {1, 15, 11}, {1, 11, 11}, {1, -30, -11},
                 {1, 2, 2},   {1, 5, -77}, {3, 2, -77}, {2, 2, -77}};
    for (const auto& g : goals) {
        // Marked anew for each case; otherwise a row copied by an earlier case would hide a miss.
        r = marked();
        info.GetAntiAIGoals(g.keeper, g.lead, r);
        EXPECT_EQ(r.CATCH, g.catchValue) << g.keeper << " " << g.lead;
    }
    // One mark serves the three lookups that follow, as none of them may write to the record.
    r = marked();
    info.GetAntiAIRealPlayer(1, 15, r);  // only the score lead is clamped
    EXPECT_TRUE(untouched(r));
    info.GetAntiAIRealPlayer(9, 5, r);
    info.GetAntiAIComputer(9, 3, r);
    EXPECT_TRUE(untouched(r));
}

TEST_P(TablesTest, ActionItemsKeepTheirFirstSettingsInFrames) {
    Load();
    const ActionItemSettingTable& table = SYSTEMINFO->m_ActionItemSettingTable;
    ASSERT_EQ(table.size(), 2u);
    const ActionItemSetting& item = table.at(8);
    EXPECT_TRUE(item.GoalReset);  // the first "Item" of a number wins
    EXPECT_FALSE(item.HalftimeReset);
    EXPECT_TRUE(item.SecondReset);
    EXPECT_EQ(item.Effects[0].UserTargetType, 1);
    EXPECT_EQ(item.Effects[0].EffectedAmount, 3);
    EXPECT_EQ(item.Effects[0].Time, 300);  // 5 seconds at 60 fps
    EXPECT_EQ(item.Effects[0].Fury, 1.5f);
    ASSERT_EQ(item.Effects[0].Attributes.size(), 1u);
    EXPECT_EQ(item.Effects[0].Attributes[0].Value, 0.5f);
    // -1 is no multiple of 60, so this time did not go through the conversion from seconds to
    // frames that turned 5 into 300.
    EXPECT_EQ(item.Effects[1].Time, -1);
    ASSERT_EQ(item.Effects[1].Attributes.size(), 5u);  // seven pieces, the first five kept
    // Ids and values are matched by position: Attributes[3] is id 16 with value 4. The sixth and
    // seventh pieces are dropped without affecting the five before them.
    const int32_t ids[] = {1, 2, 3, 16, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(item.Effects[1].Attributes[size_t(i)].Id, ids[i]);
        EXPECT_EQ(item.Effects[1].Attributes[size_t(i)].Value, float(i + 1));
    }
    EXPECT_EQ(item.Effects[2].Time, 0);
    EXPECT_EQ(item.Effects[2].Catch, 7);
    EXPECT_EQ(item.Effects[2].Punch, 8);
    EXPECT_EQ(item.Effects[2].Miss, 9);
    // The keeper values belong to effects of certain target types; here they stay 0 although
    // Effects[2] of the same item has them.
    EXPECT_EQ(item.Effects[0].Catch, 0);
    EXPECT_EQ(table.at(9).Effects[0].Catch, 0);  // target type 203 carries no keeper values
}

TEST_P(TablesTest, DropTablesWeightItemsAndCounts) {
    Load();
    const ItemDropRatioTable& drops = SYSTEMINFO->m_ItemDropRatioTable;
    ASSERT_EQ(drops.size(), 2u);
    // Each item number is repeated Ratio times. Item 3 with ratio 1 and item 7 with ratio 2 give
    // {3, 7, 7}, so an even pick from the list yields 7 two times out of three.
    std::vector<int32_t> list;  // expanded as the spectators do
    for (const auto& [number, item] : drops.at(1))
        for (int i = 0; i < item.Ratio; ++i) list.push_back(number);
    EXPECT_EQ(list, (std::vector<int32_t>{3, 7, 7}));
    // The entry exists although it has no items; at() would throw if the number had been skipped.
    EXPECT_TRUE(drops.at(2).empty());
    // Here the repeats are already in the stored list: 2 takes three of the four places.
    EXPECT_EQ(SYSTEMINFO->m_ItemAutoDropTable.at(1), (std::vector<int32_t>{2, 2, 2, 5}));
}

TEST_P(TablesTest, FaceTimelinesAreSortedByFrame) {
    Load();
    const CExpressionTable& table = SYSTEMINFO->m_ExpressionTable;
    ASSERT_EQ(table.Num(), 3);
    const CExpressionInfo& run = table[0];
    EXPECT_STREQ(run.Name.c_str(), "run");
    ASSERT_EQ(run.Frames.Num(), 3);
    EXPECT_EQ(run.Frames[0].Frame, 0);
    EXPECT_EQ(run.Frames[1].Frame, 15);
    EXPECT_EQ(run.Frames[2].Frame, 30);
    // The list grows in steps of 16 entries, and sorting must leave that setting as it is.
    EXPECT_EQ(run.Frames.GetGranularity(), 16);
    // The shader is that of the last frame not after the one asked for: 14 still falls to frame 0,
    // 15 reaches the frame at 15, and 1000 stays with the last one, at 30.
    EXPECT_EQ(run.ShaderAt(14), 1);
    EXPECT_EQ(run.ShaderAt(15), 2);
    EXPECT_EQ(run.ShaderAt(1000), 3);
    EXPECT_EQ(run.ShaderAt(-5), 1);  // before the first frame: the first
    EXPECT_EQ(table[1].Frames.Num(), 0);
    // A timeline without frames answers -1, so the caller has to be ready for no shader at all.
    EXPECT_EQ(table[1].ShaderAt(0), -1);
    EXPECT_EQ(table[2].Frames[0].Shader, 9);  // a second "run": kept, found after the first
}

TEST_P(TablesTest, StarPointsSetTextsAndChatCommands) {
    Load();
    const BonusStarPointInfo& points = SYSTEMINFO->m_BonusStarPointTable.at(1);
    // The expected numbers fit a row of twelve: slot = 2 * (second argument - 1) + third argument,
    // plus 6 when the last is true. Attacker, 3, 1, true gives 4 + 1 + 6 = 11, expected as 21,
    // while slot 0 is 10. The defender's 40 is read both through Get and directly from slot 6.
    EXPECT_EQ(points.Get(STARPOINT_ATTACKER, 1, 0, false), 10);  // the later row of a mode
    EXPECT_EQ(points.Get(STARPOINT_ATTACKER, 1, 1, false), 11);
    EXPECT_EQ(points.Get(STARPOINT_ATTACKER, 3, 0, false), 14);
    EXPECT_EQ(points.Get(STARPOINT_ATTACKER, 3, 1, true), 21);
    EXPECT_EQ(points.Get(STARPOINT_PLAYER, 2, 0, false), 30);
    EXPECT_EQ(points.Get(STARPOINT_DEFENDER, 1, 0, true), 40);
    EXPECT_EQ(points.Values[STARPOINT_DEFENDER][6], 40);
    EXPECT_EQ(points.Get(STARPOINT_HELPER, 1, 0, false), 0);
    // A second argument of 4 and a first argument of 4 lie outside the table. Both give 0 points
    // instead of reading past the array.
    EXPECT_EQ(points.Get(STARPOINT_ATTACKER, 4, 0, false), 0);
    EXPECT_EQ(points.Get(4, 1, 0, false), 0);

    EXPECT_EQ(Wide(SYSTEMINFO->m_BonusSetGroupTable.at(5)), u"Set:\n+5 kick \u00e9");
    // A set with an empty text still has its row, so at() succeeds.
    EXPECT_EQ(Wide(SYSTEMINFO->m_BonusSetGroupTable.at(6)), u"");

    const ChatCmdTable& commands = SYSTEMINFO->m_ChatCmdTable;
    ASSERT_EQ(commands.size(), 3u);  // entries of one id are all kept
    // Copies the words into standard strings so that a whole entry can be compared at once, and
    // printed if it differs.
    const auto words = [](const ChatCmdEntry& entry) {
        std::vector<std::string> all;
        for (const OrvoString& word : entry.Words) all.push_back(word.c_str());
        return all;
    };
    EXPECT_EQ(commands[0].cmd_id, 1);
    // Empty words keep their place between the others, so a word's position in the entry stays
    // meaningful.
    EXPECT_EQ(words(commands[0]), (std::vector<std::string>{"w", "", "whisper"}));
    EXPECT_EQ(words(commands[1]), (std::vector<std::string>{"%s%n", ""}));  // stored, never formatted
    EXPECT_EQ(words(commands[2]), (std::vector<std::string>{""}));
}

TEST_P(TablesTest, ClubTables) {
    Load();
    // The zero in second place is kept here, unlike in the set combinations, where zeros are
    // dropped.
    EXPECT_EQ(SYSTEMINFO->m_CreateClubTable.at(6), (std::vector<int32_t>{12, 0, 34, 56}));
    EXPECT_TRUE(SYSTEMINFO->m_CreateClubTable.at(7).empty());
    EXPECT_EQ(SYSTEMINFO->m_GuildDutyTable.at(1), 7);
    const GuildLevelInfo& level = SYSTEMINFO->m_GuildLevelTable.at(2);
    EXPECT_EQ(Wide(level.GUILD_Level_name), u"Gr\u00fcn");
    EXPECT_EQ(level.GUILD_Level_reqnum, 10);
    EXPECT_EQ(level.GUILD_Level_reqpoint, 20);
    EXPECT_EQ(level.GUILD_Level_reqitem, 30);
    EXPECT_EQ(level.GUILD_Level_reqitemcount, 40);
    EXPECT_EQ(level.GUILD_Level_maxnum, 50);
    // The property limits after this are 8-bit values that wrap and are not capped: 300 - 256 =
    // 44.
    EXPECT_EQ(level.GUILD_Prop_max[0], 1);
    EXPECT_EQ(level.GUILD_Prop_max[2], 44);  // 300 in 8 bits
    EXPECT_EQ(level.GUILD_Prop_max[7], 8);
    EXPECT_EQ(Wide(SYSTEMINFO->m_GuildLevelTable.at(3).GUILD_Level_name), u"");
    const GuildPowerInfo& power = SYSTEMINFO->m_GuildPowerTable.at(1);
    // Eleven entries are the keys 0 to 10. Key 0 is 0 in both PLevels and CLevels, so code may
    // look up power level 0 without a special case.
    EXPECT_EQ(power.PLevels.size(), 11u);
    EXPECT_EQ(power.PLevels.at(0), 0);  // whatever the node holds
    EXPECT_EQ(power.PLevels.at(1), 10);
    EXPECT_EQ(power.PLevels.at(10), 100);
    EXPECT_EQ(power.CLevels.at(0), 0);
    EXPECT_EQ(power.CLevels.at(2), 20);
    const GuildAvatarInfo* avatars = SYSTEMINFO->m_GuildAvatar;
    EXPECT_EQ(avatars[1].Parts[0], 2);  // the later node of a sex replaces the row whole
    EXPECT_EQ(avatars[1].Parts[1], 3);
    EXPECT_EQ(avatars[1].Parts[11], 0);
    EXPECT_EQ(avatars[0].Parts[2], 4);
}

TEST_P(TablesTest, BonusRowsTipsProfilesAndComputerPlayers) {
    Load();
    const CBonusInfo& bonus = SYSTEMINFO->m_BonusInfoTable.at(12);
    EXPECT_EQ(bonus.Type, 2);
    EXPECT_EQ(bonus.Plus, 6);
    // The text shows which row of number 12 was kept: the table has one row for a number, and this
    // is the one described as the second.
    EXPECT_STREQ(bonus.Description.c_str(), "second");
    const CCharInfo& profile = SYSTEMINFO->m_CharInfoTable.at(1);
    EXPECT_STREQ(profile.Name.c_str(), "Ace");
    EXPECT_EQ(profile.Bonus, 0);  // only edition 4 reads the position bonus
    ASSERT_EQ(SYSTEMINFO->m_AchieveTipTable.size(), 4u);
    EXPECT_EQ(SYSTEMINFO->m_AchieveTipTable.at(1).Value, 50);

    const AIListInfo& robot = SYSTEMINFO->m_AIListTable.at(7);
    EXPECT_STREQ(robot.Name.c_str(), "Robo");
    EXPECT_STREQ(robot.Commet.c_str(), "hi");
    // Matched by position with the array below, as in the quest list test. The -1 at index 3 is
    // Skill_Index and means that the robot names no skill profile.
    const int32_t numbers[] = {robot.Attribute_Index, robot.Avatar_Index, robot.Item_Index, robot.Skill_Index,
                               robot.Emblem_Index,    robot.Style,        robot.Level,      robot.Position};
    const int32_t expected[] = {12, 4, 4, -1, 4, 2, 3, 1};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(numbers[i], expected[i]) << i;
    // The waiting room finds its profiles by the numbers written as texts.
    EXPECT_NE(SYSTEMINFO->FindAIAttribute(std::to_string(robot.Attribute_Index).c_str()), nullptr);
    EXPECT_EQ(SYSTEMINFO->m_AIListTable.at(8).Attribute_Index, -1);
}

TEST_P(TablesTest, SetTablesCollectEveryLineAndDropZerosFromCombinations) {
    Load();
    const ItemSetMembers& members = SYSTEMINFO->m_ItemSetTable.at(900);
    EXPECT_EQ(members.at(3001), (std::vector<int32_t>{2, 3, 4, 5}));  // a pair given twice: four numbers
    EXPECT_EQ(members.at(3002), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(SYSTEMINFO->m_SetCombineTable.at(1).ReqSlot, 3);
    // With the zeros dropped, a position in Items no longer tells where the number stood in the
    // document.
    EXPECT_EQ(SYSTEMINFO->m_SetCombineTable.at(1).Items, (std::vector<int32_t>{12, 34}));
    EXPECT_EQ(SYSTEMINFO->m_SetCombineTable.at(2).ReqSlot, 2);
    EXPECT_EQ(SYSTEMINFO->m_SetCombineTable.at(2).Items, (std::vector<int32_t>{6, 7}));
}

// Test names become Source/TablesTest.<test>/Folder and /Pack, which can be used to filter for one
// source. GoogleTest requires these suffixes to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Source, TablesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Pack" : "Folder";
                         });

// One entry more than a block of 16 holds, which forces the table to grow to 32 while it is being
// filled. Growing moves the earlier entries, each with its own name and frame list, so all 17 are
// checked for their contents and not just counted.
TEST_F(DataTest, SeventeenFaceTimelinesGrowTheTableIntact) {
    std::string xml = "<Expressions>\n";
    for (int i = 0; i < 17; ++i)
        xml += "<Animation Name=\"a" + std::to_string(i) + "\"><Express Shader=\"" + std::to_string(i) +
               "\" Frame=\"1\"/></Animation>\n";
    // Only the expression document is provided, so the tables must also be creatable when the
    // other documents are absent.
    ProvideData({{"Resource/xml/expression.xml", xml + "</Expressions>"}}, false);
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    const CExpressionTable& table = SYSTEMINFO->m_ExpressionTable;
    ASSERT_EQ(table.Num(), 17);
    EXPECT_EQ(table.NumAllocated(), 32);
    for (int i = 0; i < 17; ++i) {
        EXPECT_STREQ(table[i].Name.c_str(), ("a" + std::to_string(i)).c_str());
        ASSERT_EQ(table[i].Frames.Num(), 1);
        EXPECT_EQ(table[i].Frames[0].Shader, i);
    }
}

TEST_F(DataTest, TheCharacterProfileBonusBelongsToEditionFour) {
    // The edition is set before the tables are created, as the loader decides then whether to read
    // the bonus. The same fixture document gives 0 in the TablesTest case and 3 here.
    m_shell.m_nEdition = 4;
    ProvideData(TableFixtures(), false);
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    EXPECT_EQ(SYSTEMINFO->m_CharInfoTable.at(1).Bonus, 3);
}

TEST_F(DataTest, AchievementTipsApplyWithinTheirRangeAndFillTheirNumberSafely) {
    // The text holds %s and %n with no values to go with them. Just the %d is replaced by the
    // number, and the rest has to come out letter for letter.
    m_shell.m_Texts[30000] = "%d goals to go %s%n";
    m_shell.m_Texts[30001] = "Play a game";
    m_shell.m_Texts[30003] = "Level up";
    ProvideData(TableFixtures(), false);
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    CAccountChar character;
    const struct {
        int32_t goals, games, experience;
        std::vector<std::string> texts;
    } cases[] = {
        {40, 0, 0, {"10 goals to go %s%n", "Play a game"}},
        {49, 11, 1500, {"1 goals to go %s%n", "Level up"}},
        {39, 11, 0, {}},
        {50, 11, 999, {}},
    };
    for (const auto& c : cases) {
        // The offsets 144, 116 and 216 are where the tips read goals, games and experience in the
        // character block. One character serves all cases, so all three have to be rewritten each
        // time.
        Block_WriteI32(character.m_Data, 144, c.goals);
        Block_WriteI32(character.m_Data, 116, c.games);
        Block_WriteI32(character.m_Data, 216, c.experience);
        std::vector<std::string> texts;
        for (const OrvoString& text : SYSTEMINFO->GetAchieveTipTexts(character))
            texts.push_back(text.c_str());
        EXPECT_EQ(texts, c.texts) << c.goals;
    }
    // -1 stands for a kind without a statistic and must be checked before the result is used as an
    // offset. 17, 30 and -1 have none; 28 has one at 172.
    EXPECT_EQ(CSystemInfo::AchieveTipStatisticOffset(17), -1);
    EXPECT_EQ(CSystemInfo::AchieveTipStatisticOffset(28), 172);
    EXPECT_EQ(CSystemInfo::AchieveTipStatisticOffset(30), -1);
    EXPECT_EQ(CSystemInfo::AchieveTipStatisticOffset(-1), -1);
}

// ---------------------------------------------------------------------------------------------
// Item sets and the equipment expansion

const char* kSetItems = R"(<ItemInfo>
  <Item Index="900" SubType="100" Equip="0"/>
  <Item Index="901" SubType="100"/>
  <Item Index="3001" Equip="3"/>
  <Item Index="3002" Equip="2"/>
  <Item Index="5001" Equip="1"/>
  <Item Index="6001" Equip="4096"/>
</ItemInfo>)";

// Builds an item object by writing its raw record: object id at offset 0, item number at 4, kind
// letter at 15, and from 37 the member text separated by semicolons. The member text has to fit in
// the rest of the record.
CItemObject Object(uint32_t id, int32_t item, char kind, const char* members) {
    CItemObject object;
    Block_WriteU32(object.m_Record, 0, id);
    Block_WriteI32(object.m_Record, 4, item);
    object.m_Record[15] = uint8_t(kind);
    std::memcpy(object.m_Record + 37, members, std::strlen(members));
    return object;
}

// Prepares the shared fixtures with the item document replaced by kSetItems. Equip there is a bit
// mask of slots: 3 means slots 0 and 1, 2 means slot 1, and 4096 is bit 12, one past the twelve
// slots.
class EquipTest : public DataTest {
protected:
    void SetUp() override {
        // GoogleTest calls just this override, so the base setup has to be invoked by hand, and
        // before its data functions are used.
        DataTest::SetUp();
        gamedatatest::Documents documents = TableFixtures();
        documents[gamedatatest::kItemInfoPath] = kSetItems;
        ProvideData(documents, false);
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
    }
    // Copies the slots into a vector so that one comparison covers them all. The array passed in
    // must have at least twelve entries.
    std::vector<uint32_t> Slots(const uint32_t* slots) const {
        return std::vector<uint32_t>(slots, slots + 12);
    }
};

TEST_F(EquipTest, ItemNumbersFillEmptySlotsAndSetsTheSlotsOfTheirMembers) {
    uint32_t slots[12] = {};
    // The remaining eleven entries are zero, which stands for no item.
    uint32_t ids[12] = {5001};
    SYSTEMINFO->ExpandItemSets(ids, slots);
    EXPECT_EQ(Slots(slots), (std::vector<uint32_t>{5001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    uint32_t filled[12] = {7};
    SYSTEMINFO->ExpandItemSets(ids, filled);
    EXPECT_EQ(filled[0], 7u);  // a slot already filled is left alone

    // Members in ascending number: 3001 (slots 0 and 1), then 3002 (slot 1) overwrites.
    uint32_t set[12] = {};
    // A plain item goes to the slot of its own position, whatever its Equip bits say: 6001 stands
    // at 11 and lands in slot 11. Number 900 is a set, so slot 2 stays empty and its members go
    // where their bits point. Set 901 and the unknown 4242 add nothing.
    uint32_t setIds[12] = {0, 0, 900, 901, 4242, 0, 0, 0, 0, 0, 0, 6001};
    SYSTEMINFO->ExpandItemSets(setIds, set);
    EXPECT_EQ(Slots(set), (std::vector<uint32_t>{3001, 3002, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6001}));
}

TEST_F(EquipTest, ObjectsOfTheAccountFillSlotsAndComposedOnesTheirMembers) {
    CAccountInfo& account = SYSTEMINFO->m_Account;
    // The objects are spread over three characters on purpose: an object id is looked up in the
    // whole account, not just in the inventory of one character.
    account.m_Chars[1].m_Inventory[11] = Object(11, 5001, 'a', "");
    // The member list is read piece by piece. The 0, the empty piece, the x and the unknown 4242
    // are skipped without ending the list, so 3002 behind them still counts.
    account.m_Chars[2].m_Inventory[12] = Object(12, 900, 'e', "3001;0;3002;;x;4242");
    account.m_Chars[0].m_Inventory[13] = Object(13, 6001, 'd', "6001");
    uint32_t slots[12] = {};
    // Slots come from the Equip bits here, not from the position: object 12 stands at 10 yet fills
    // slots 0 and 1. Id 99 belongs to no object and is passed over.
    const uint32_t objects[12] = {11, 0, 0, 0, 0, 99, 0, 0, 0, 0, 12, 13};
    SYSTEMINFO->ExpandEquipTokens(objects, slots);
    // 3001 and 3002 overwrite the 5001 of slot 0; 6001 takes only bit 12, which names no slot.
    EXPECT_EQ(Slots(slots), (std::vector<uint32_t>{3001, 3002, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(EquipTest, TheOwnEmblemIsTheEmblemObjectOrTheClubs) {
    // The argument picks the source: 1 is the emblem object, 2 the club's emblem, and 3 gives 0.
    // The test adds one condition at a time, and source 1 stays 0 until the last of them is met.
    EXPECT_EQ(SYSTEMINFO->GetOwnEmblem(1), 0);  // nobody selected
    CAccountInfo& account = SYSTEMINFO->m_Account;
    account.m_SelectedChar = 1;
    EXPECT_EQ(SYSTEMINFO->GetOwnEmblem(1), 0);  // no object in the emblem place
    // The bag place holds an object id, not an item number. The id must then be found in the
    // inventory, and the result is the item number of that object, 7070.
    account.m_Chars[1].m_BagTabs[12][12] = 55;
    EXPECT_EQ(SYSTEMINFO->GetOwnEmblem(1), 0);  // its object is not in the inventory
    account.m_Chars[1].m_Inventory[55] = Object(55, 7070, 'a', "");
    EXPECT_EQ(SYSTEMINFO->GetOwnEmblem(1), 7070);
    Block_WriteI32(account.m_Chars[1].m_Data, 1056, 77);
    EXPECT_EQ(SYSTEMINFO->GetOwnEmblem(2), 0x00120034);
    EXPECT_EQ(SYSTEMINFO->GetOwnEmblem(3), 0);
}

TEST_F(DataTest, ItemsNamingRowsThatAreNotThereAreReported) {
    gamedatatest::Documents documents = TableFixtures();
    // Item 1 names rows that the shared fixtures do have: bonus 12, action item 8 and map 3. Item
    // 2 misses in all three tables. Item 3 uses 0 and -1, which mean that nothing is named and
    // must not be reported.
    documents[gamedatatest::kItemInfoPath] = R"(<ItemInfo>
  <Item Index="1" Bonus="12" ActionItem="8" ReqMap="3"/>
  <Item Index="2" Bonus="14" ActionItem="10" ReqMap="6"/>
  <Item Index="3" Bonus="0" ActionItem="0" ReqMap="-1"/>
</ItemInfo>)";
    ProvideData(documents, false);
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    EXPECT_TRUE(Reported("ItemInfo.xml: item 2: Bonus 14 names no row of the bonus table"));
    EXPECT_TRUE(Reported("ItemInfo.xml: item 2: ActionItem 10 names no action-item setting"));
    EXPECT_TRUE(Reported("ItemInfo.xml: item 2: ReqMap 6 names no map"));
    // Searching for the bare prefix covers all three kinds of report for the item at once.
    EXPECT_FALSE(Reported("item 1:"));
    EXPECT_FALSE(Reported("item 3:"));
    EXPECT_NE(SYSTEMINFO->GetItemInfo(2), nullptr);  // the item itself stays
}

}  // namespace
