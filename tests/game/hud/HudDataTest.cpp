// The in-match GUI's data and rules that stand without a window: the achievement tables read
// from real files with their filters and checks, the co-op guide's seven files, the quest
// objective rows, the practice and banner digits, the save-replay count-down text and the
// numbered names.

#include <gtest/gtest.h>

#include "data/AccountInfo.h"
#include "data/BlockField.h"
#include "hud/Achievements.h"
#include "hud/BroadcastPanel.h"
#include "hud/CoopGuideData.h"
#include "hud/CoopGuidePanel.h"
#include "hud/GameMessageBox.h"
#include "hud/MissionText.h"
#include "hud/PracticePanels.h"
#include "kernel/parsexml.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace {

// GoogleTest builds a new fixture object for each test, so every TEST_F starts with its own folder
// and report capture, and no table file carries over from one test to the next.
class HudData : public ::testing::Test {
protected:
    // The readers must look for plain files, because the tests write their XML into m_Dir.
    void SetUp() override { ORVO_SetLoadXmlFromPack(false); }
    orvotest::TempFolder m_Dir;
    orvotest::ReportCapture m_Reports;
};

// Builds one table row. A map, mode or vs of 0 puts no limit on the match, since rows with all
// three at 0 load below. calc_type is fixed at 1, and only the first of the five bonus ids can be
// set.
std::string Basic(int id, int type, int value, int relation, int map = 0, int mode = 0, int vs = 0,
                  int bonus = 0) {
    return "<AchieveBasic id=\"" + std::to_string(id) + "\" type=\"" + std::to_string(type) + "\" map_id=\"" +
           std::to_string(map) + "\" game_mode=\"" + std::to_string(mode) + "\" vs_mode=\"" +
           std::to_string(vs) + "\" value=\"" + std::to_string(value) + "\" calc_type=\"1\" rela_type=\"" +
           std::to_string(relation) + "\" bouns_id1=\"" + std::to_string(bonus) +
           "\" bouns_id2=\"0\" bouns_id3=\"0\" bouns_id4=\"0\" bouns_id5=\"0\"/>";
}

TEST_F(HudData, AchievementTablesFilterTheMatchAndQueueWhatACountReaches) {
    // Rows 10 and 11 tie at value 2 to test which id wins. Rows 50, 51 and 52 each differ from the
    // match in one filter: map 7 against 1, mode 4 against 2, vs_mode 3 against 6 players. Id 20
    // comes first and again later with value 9, and id 10 returns under type 1.
    m_Dir.Write("lang/Export/AchieveBasic.xml",
                "<AchieveBasic>" + Basic(20, 0, 3, 0) + Basic(10, 0, 2, 0) + Basic(11, 0, 2, 0) +
                    Basic(30, 0, 12, 1) + Basic(40, 2, 5, 0) + Basic(41, 2, 5, 1) + Basic(42, 2, 5, 0) +
                    Basic(50, 0, 2, 0, 7) + Basic(51, 0, 2, 0, 0, 4) + Basic(52, 0, 2, 0, 0, 0, 3) +
                    Basic(60, 9, 1, 0) + Basic(20, 0, 9, 0) + Basic(10, 1, 2, 0) +
                    "<AchieveBasic id=\"70\" type=\"1\"/>" + Basic(80, 1, 1, 0, 0, 0, 0, 5) +
                    "</AchieveBasic>");
    m_Dir.Write("lang/Export/AchieveBonus.xml",
                "<AchieveBonus><AchieveBonus id=\"5\" type=\"2\"/><AchieveBonus id=\"5\" "
                "type=\"3\"/></AchieveBonus>");
    CAchievementTables tables;
    CAchievementMatch match;
    // Fill the match before Load: the filters are applied while loading, so a later change needs
    // another Load.
    match.m_MapId = 1;
    match.m_GameModeIndex = 2;
    match.m_PlayerCount = 6;
    ASSERT_TRUE(tables.Load(m_Dir / "lang", match));
    // Other maps, modes and player counts, a type outside 0..5, a duplicate id and an entry
    // without its attributes are dropped.
    EXPECT_EQ(tables.Table(0).size(), 4u);
    // These are ids 10 and 80. Id 10 is also in table 0, so an id counts as a duplicate only
    // within its own type.
    EXPECT_EQ(tables.Table(1).size(), 2u);
    // The first row of a repeated id wins: 3 stays and the later 9 is dropped.
    EXPECT_EQ(tables.Find(20).m_Value, 3);
    // The rows carry no picture or special attribute; the tables work both out themselves.
    EXPECT_EQ(tables.Find(20).m_strPicture, "set:broadcast_07 image:bg_0");
    EXPECT_TRUE(tables.Find(20).m_bSpecial);
    EXPECT_EQ(tables.Find(10).m_strPicture, "set:broadcast_02 image:bg_1");
    EXPECT_EQ(tables.Find(30).m_strPicture, "set:broadcast_01 image:bg_0");
    // An unknown id gives an entry with value 0 instead of failing, so callers need not check
    // first.
    EXPECT_EQ(tables.Find(999).m_Value, 0);
    EXPECT_EQ(tables.BonusType(5), 2);
    // A second goal reaches the per-match record of 2 (the lower id) and, with 10 career goals,
    // the career record of 12: one entry of two ids.
    tables.CheckGoal(2, 10, true);
    ASSERT_EQ(tables.Queue().size(), 1u);
    // Ids 10 and 11 both ask for 2, and the lower is taken. Id 30 has rela_type 1, so it is
    // compared with the career sum, 10 + 2 = 12.
    EXPECT_EQ(tables.Queue().front(), CAchievementTables::CEntry(10, 30));
    // Without the false flag, 3 goals would reach id 20 and queue a second entry.
    tables.CheckGoal(3, 0, false);  // another player's statistic
    EXPECT_EQ(tables.Queue().size(), 1u);
    tables.CheckCount(2, 5, true);  // three pass records of 5: the two lowest ids
    // CheckCount pairs ids 40 and 41 although their rela_type differs. Id 42 also matches but is
    // left out, as an entry holds two ids.
    EXPECT_EQ(tables.Queue().back(), CAchievementTables::CEntry(40, 41));
    // Game modes 8 to 10 load nothing.
    match.m_GameModeIndex = 9;
    // Loading again replaces the old state: the two entries queued above must go along with the
    // tables.
    tables.Load(m_Dir / "lang", match);
    EXPECT_TRUE(tables.Table(0).empty());
    EXPECT_TRUE(tables.Queue().empty());
    // A missing file adds nothing and says so.
    EXPECT_FALSE(tables.Load(m_Dir / "nowhere", CAchievementMatch()));
}

TEST_F(HudData, CoopGuideFilesKeepTheFirstKeyAndComputeEachRulesChance) {
    m_Dir.Write(
        "x/ButtonAnim.xml",
        "<ButtonAnimInfo><Anim Name=\"kick\"><Step File=\"a.png\" u1=\"0\" v1=\"0.5\" u2=\"0.25\" v2=\"1\" "
        "Delay=\"4\"/><Step File=\"b.png\" Delay=\"6\"/></Anim><Anim Name=\"empty\"/></ButtonAnimInfo>");
    m_Dir.Write(
        "x/Co-Gui.xml",
        "<Co-GuiInfo><Gui Index=\"5\" Title=\"100\" Color=\"set:coop_02 image:bg_0\"><Step Content=\"7\" "
        "Pic=\"p\" Delay=\"30\"/></Gui><Gui Index=\"5\" Title=\"200\"/></Co-GuiInfo>");
    m_Dir.Write("x/Co-Label.xml",
                "<Co-LabelInfo><Label Index=\"1\"><Step Content=\"kick\" type=\"1\" Delay=\"9\"/><Step "
                "Content=\"3712\" type=\"0\" Delay=\"20\"/></Label></Co-LabelInfo>");
    // Guide 1 has PlayerInfo 0 and takes the ratio of its first Info row, 40, without comparing a
    // statistic: the callback's 3 would not reach that row's 10. Guides 2 and 3 do compare theirs
    // with a row of 5.
    m_Dir.Write("x/Co-Guide.xml",
                "<Co-GuideInfo><Guide Index=\"1\" Event=\"2\" Range1=\"2\" Range2=\"5\" Range3=\"9\" "
                "Times=\"1\" Oper=\"0\" "
                "PlayerInfo=\"0\"><Info Range=\"10\" Ratio=\"40\"/><Info Range=\"20\" Ratio=\"80\"/><Content "
                "Type=\"0\" "
                "Index=\"5\" Ratio1=\"100\" Ratio2=\"50\" Ratio3=\"10\"/></Guide><Guide Index=\"2\" "
                "PlayerInfo=\"8\"><Info "
                "Range=\"5\" Ratio=\"70\"/></Guide><Guide Index=\"3\" PlayerInfo=\"9\"><Info Range=\"5\" "
                "Ratio=\"70\"/></Guide></Co-GuideInfo>");
    m_Dir.Write(
        "x/MissionGuide.xml",
        "<MissionGuideInfo><MissionGuide Oper=\"1\" No=\"4\"/><MissionGuide Oper=\"7\" MissionID=\"m\" "
        "No=\"2\"/></MissionGuideInfo>");
    CCoopGuideData data;
    // The callback turns a PlayerInfo number into the player's statistic. It is used during
    // loading, so each rule's Ratio is ready when LoadAll returns.
    data.LoadAll(m_Dir / "x", [](int32_t info) { return info == 8 ? 7u : 3u; });
    EXPECT_EQ(data.m_ButtonAnims["kick"].StepCount, 2u);
    EXPECT_FLOAT_EQ(data.m_ButtonAnims["kick"].V1[0], 0.5f);
    EXPECT_EQ(data.m_ButtonAnims["kick"].Delay[1], 6);
    EXPECT_EQ(data.ButtonAnim("missing").StepCount, 0u);  // inserted empty
    EXPECT_EQ(data.m_CoGuis.at(5).Title, 100);
    EXPECT_EQ(data.m_CoLabels.at(1).StepType[0], 1);
    EXPECT_EQ(data.m_CoLabels.at(1).Content[1], "3712");
    EXPECT_EQ(data.m_CoGuides.at(1).Ratio, 40);
    EXPECT_EQ(data.m_CoGuides.at(1).ContentCount, 1);
    EXPECT_EQ(data.m_CoGuides.at(2).Ratio, 70);  // statistic 7 over the row of 5
    EXPECT_EQ(data.m_CoGuides.at(3).Ratio, 0);   // statistic 3 under it
    EXPECT_EQ(data.m_MissionGuides[1].at(""), 4);
    // Half-Guide.xml and Co-MidGui.xml were not written: a missing file leaves its own map empty
    // and does not stop the others from loading.
    EXPECT_TRUE(data.m_HalfGuides.empty());
    EXPECT_TRUE(data.m_CoMidGuis.empty());
    // Each row is a threshold and its chance, in rising order, and the last threshold reached
    // decides: 9 is still under 10 and gives 100, while 10 gives 50.
    const std::vector<std::pair<int32_t, int32_t>> rows = {{0, 100}, {10, 50}, {30, 20}};
    for (const auto& [v, ratio] :
         std::vector<std::pair<uint32_t, int32_t>>{{0, 100}, {9, 100}, {10, 50}, {29, 50}, {30, 20}})
        EXPECT_EQ(CCoopGuideData::BaseChance(rows, 1, v), ratio) << v;
}

TEST_F(HudData, QuestRowsPracticeDigitsAndBannerNumbers) {
    struct Row {
        int32_t op, current, target;
        const char* colour;
    };
    // Operator 0 needs more than the target, so 3 of 2 is green and 2 of 2 stays black. Operator 4
    // needs the exact number: 1 is black, 2 green, and 3 has overshot and turns red.
    for (const Row& r : {Row{0, 3, 2, "FF236C00"}, Row{0, 2, 2, "FF000000"}, Row{1, 1, 2, "FF000000"},
                         Row{2, 2, 2, "FFFF0000"}, Row{3, 3, 2, "FFFF0000"}, Row{4, 1, 2, "FF000000"},
                         Row{4, 2, 2, "FF236C00"}, Row{4, 3, 2, "FFFF0000"}, Row{5, 3, 2, ""}}) {
        // Starting from a marker text shows that Progress always writes the colour; for the
        // unknown operator 5 it clears it.
        std::string colour = "unset";
        const std::u16string progress = CQuestObjectivePanel::Progress(r.op, r.current, r.target, colour);
        EXPECT_EQ(colour, r.colour) << r.op << " " << r.current;
        if (r.op == 4 && r.current == 1) {
            EXPECT_EQ(progress, u"(1/2)");
        }
    }
    CQuestObjectivePanel panel;
    int32_t operators[25], targets[25] = {};
    for (int32_t& op : operators) op = 1;
    // The -1 must not disturb the numbering: entries 3 and 6 still carry their index plus one.
    operators[3] = -1;
    panel.BuildList(operators, targets, 25);
    EXPECT_EQ(panel.GetEntry(3).m_Number, 4);
    EXPECT_EQ(panel.GetEntry(6).m_Number, 7);

    // The six slots form three layouts: slot 0 for one digit, slots 1 and 2 for two, slots 3 to 5
    // for three. The two-digit pair is stored units first, so 10 gives "0" then "1".
    std::string digits[6];
    ASSERT_TRUE(CGamePracticePanel::DigitsFor(9, digits));
    EXPECT_EQ(digits[0], "9");
    ASSERT_TRUE(CGamePracticePanel::DigitsFor(10, digits));
    EXPECT_EQ(digits[1], "0");
    EXPECT_EQ(digits[2], "1");
    // The 9 left here by the earlier call must be cleared, or both layouts would show at once.
    EXPECT_TRUE(digits[0].empty());
    ASSERT_TRUE(CGamePracticePanel::DigitsFor(999, digits));
    EXPECT_EQ(digits[3] + digits[4] + digits[5], "999");
    // Three digits are the limit, and a larger number is refused by the return value.
    EXPECT_FALSE(CGamePracticePanel::DigitsFor(1000, digits));

    struct Big {
        uint32_t n;
        bool one, two;
        const char* units;
    };
    // Zero shows no digits at all, and numbers above 99 are capped, so 120 is drawn as 99 and its
    // units digit is 9.
    for (const Big& b : {Big{0, false, false, ""}, Big{7, true, false, ""}, Big{42, false, true, "2"},
                         Big{120, false, true, "9"}}) {
        std::string names[3], images[3];
        bool shown[3];
        CGameBroadcastPanel::BigDigits("rt", b.n, names, images, shown);
        EXPECT_EQ(shown[0], b.one) << b.n;
        EXPECT_EQ(shown[1], b.two) << b.n;
        if (b.two) {
            EXPECT_EQ(images[1], std::string("set:broadcast_04 image:numbig_") + b.units);
        }
    }
    // The last argument is the decimal place counted from the units: 105 gives 5, 0 and 1 for
    // places 0, 1 and 2. The first argument selects the image set.
    EXPECT_EQ(CGameBroadcastPanel::LineDigit(1, 105, 0), "set:broadcast_04 image:numsmall_5");
    EXPECT_EQ(CGameBroadcastPanel::LineDigit(1, 105, 1), "set:broadcast_04 image:numsmall_0");
    EXPECT_EQ(CGameBroadcastPanel::LineDigit(2, 105, 2), "set:broadcast_09 image:num_1");
    EXPECT_EQ(CGameBroadcastPanel::LineDigit(1, 105, 3), "set:Default image:image");
    // A place beyond the number's digits gets the default image, and 0 counts as having no digits,
    // even at place 0.
    EXPECT_EQ(CGameBroadcastPanel::LineDigit(1, 0, 0), "set:Default image:image");

    // Here a zero is written out, unlike in LineDigit, and a negative number keeps its sign.
    EXPECT_STREQ(AppendNumber(OrvoString("slot"), 0).c_str(), "slot0");
    EXPECT_STREQ(AppendNumber(OrvoString(""), -5).c_str(), "-5");
    EXPECT_STREQ(AppendNumber(OrvoString("a_rather_long_window_name"), 68).c_str(),
                 "a_rather_long_window_name68");
    CMissionTextEntry entries[CMissionTextEntry::kTableSize];
    EXPECT_EQ(entries[68].m_Id, -1);
}

TEST(CoopGuideStatistics, PlayerInfoNamesAWordOfTheCharactersStatistics) {
    CAccountChar character;
    character.ClearData();
    // Word w of the statistics block (from byte 116, words 0 to 25) holds 100 + w.
    for (int w = 0; w < 26; ++w) Block_WriteI32(character.m_Data, 116 + 4 * size_t(w), 100 + w);
    // Up to 19 the info number is one more than its word, so 19 reads word 18. From 20 to 25 the
    // two are equal. Numbers outside 1 to 25 give 0.
    const struct {
        int32_t info;
        uint32_t value;
    } cases[] = {{1, 100},  {2, 101},  {8, 107}, {9, 108}, {19, 118},  // games, wins, goals, assists
                 {20, 120}, {25, 125}, {0, 0},   {26, 0},  {-1, 0}};   // word 19 is skipped
    for (const auto& c : cases)
        EXPECT_EQ(CGameCoopGuidePanel::CareerStatistic(&character, c.info), c.value) << c.info;
    EXPECT_EQ(CGameCoopGuidePanel::CareerStatistic(nullptr, 1), 0u);
}

}  // namespace
