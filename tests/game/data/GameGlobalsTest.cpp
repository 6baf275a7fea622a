// The game's start-up globals against what they must hold: the shared constants bit for bit,
// the default mission record, the constant name tables, the AI control-state and player control
// tables; and the data object's text helpers.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/AIControlStateTable.h"
#include "data/GameConstants.h"
#include "data/MissionImageTables.h"
#include "data/MissionInfo.h"
#include "data/MissionMapCells.h"
#include "data/PlayerControlTable.h"
#include "data/StreetCarTable.h"
#include "data/SystemInfo.h"
#include "data/TutorialTables.h"

namespace {

// Copies the float's bytes into an integer so that constants are compared as bit patterns.
// Comparing the floats themselves would let 0.0 and -0.0 pass as equal, and memcpy reads the bytes
// without breaking the aliasing rules.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

TEST(GameGlobals, TheSharedConstantsHoldTheirBits) {
    EXPECT_EQ(uint32_t(MAX_INT), 0x7FFFFFFFu);
    EXPECT_EQ(uint32_t(MIN_INT), 0x80000000u);
    EXPECT_EQ(Bits(MAX_FLOAT), 0x7F7FFFFFu);
    EXPECT_EQ(Bits(MIN_FLOAT), 0x00800000u);  // the smallest normal value, not the most negative
    EXPECT_GT(MIN_FLOAT, 0.0f);
    // The float nearest to pi is 0x40490FDB, 11 steps higher. Replacing the constant by a
    // library's pi therefore fails here.
    EXPECT_EQ(Bits(PI), 0x40490FD0u);
    EXPECT_EQ(Bits(TWO_PI), 0x40C90FD0u);  // from 3.14159, not from pi itself
    // Halving or doubling such a float changes only its exponent, one step of 0x00800000:
    // 0x40C90FD0 for TWO_PI, 0x40490FD0 for PI, 0x3FC90FD0 here and 0x3F490FD0 for the quarter.
    EXPECT_EQ(Bits(HALF_PI), 0x3FC90FD0u);
    EXPECT_EQ(Bits(QUARTER_PI), 0x3F490FD0u);
    EXPECT_EQ(TWO_PI / 4.0f, HALF_PI);
    EXPECT_EQ(HALF_PI / 2.0f, QUARTER_PI);
}

TEST(GameGlobals, TheDefaultMissionIsNamedAndOwnsNoMemory) {
    const MissionInfo& none = NULLMISSION;
    EXPECT_EQ(none.MISSIONID, 1);
    EXPECT_STREQ(none.Name.c_str(), "NULLMISSION");
    EXPECT_TRUE(Mission_IsNull(none));
    EXPECT_EQ(none.Medal, MEDAL_GOLD);  // 0, while the table starts its records at -1
    const int32_t numbers[] = {none.Class,
                               none.MissionType,
                               none.Level,
                               none.ResultType,
                               none.TYPE,
                               none.BronzeRewardValue,
                               none.SilverRewardValue,
                               none.GoldRewardValue,
                               none.m_RunValues[0],
                               none.m_RunValues[1],
                               none.Time};
    for (int32_t n : numbers) EXPECT_EQ(n, 0);
    EXPECT_FALSE(none.m_Flag0 || none.m_Cleared || none.Opened || none.m_Flag3 || none.Push || none.MapTree);
    EXPECT_EQ(none.BRONZE + none.SILVER + none.GOLD, 0.0f);
    const OrvoString* texts[] = {&none.Name,
                                 &none.MapRootName,
                                 &none.Desc,
                                 &none.BronzeGoal,
                                 &none.SilverGoal,
                                 &none.GoldGoal,
                                 &none.BronzeRewardDesc,
                                 &none.SilverRewardDesc,
                                 &none.GoldRewardDesc,
                                 &none.BronzeRewardType,
                                 &none.SilverRewardType,
                                 &none.GoldRewardType};
    // Name is included although it holds 11 characters, so its text too must be kept without an
    // allocation of its own. It is also the one text that is not empty, which is why the next loop
    // starts at 1.
    for (const OrvoString* text : texts) EXPECT_EQ(text->Allocated(), 0);
    for (size_t i = 1; i < std::size(texts); ++i) EXPECT_TRUE(texts[i]->IsEmpty());
    EXPECT_EQ(none.m_RunText.Allocated(), 0);
    for (const std::vector<int32_t>* list : {&none.m_Values, &none.StageID, &none.InterfaceID,
                                             &none.PlayerSAID, &none.PlayerUAID, &none.PlayItemID})
        EXPECT_TRUE(list->empty() && list->capacity() == 0);

    // A real mission of id 1 is told apart by its name, not by its id.
    MissionInfo real;
    // 1 is also the default record's id, so a null check going by the number alone would take this
    // mission for it.
    real.MISSIONID = 1;
    real.Name = "Dribble";
    EXPECT_FALSE(Mission_IsNull(real));
}

TEST(GameGlobals, StreetCarsAndTheirCollisionBoxes) {
    const struct {
        const char* name;
        float length, width, height;
    } expected[] = {{"bg01_iveco", 3.7f, 2.6f, 2.1f},
                    {"bg01_che", 3.7f, 2.1f, 1.8f},
                    {"bg01_bus", 5.2f, 2.4f, 2.4f},
                    {"bg01_santana", 4.0f, 2.1f, 1.8f}};
    for (int t = 0; t < kStreetCarTypeCount; ++t) {
        const CStreetCarType* car = StreetCar_Type(t);
        ASSERT_NE(car, nullptr);
        EXPECT_STREQ(car->Name.c_str(), expected[t].name);
        EXPECT_EQ(car->Length, expected[t].length);
        EXPECT_EQ(car->Width, expected[t].width);
        EXPECT_EQ(car->Height, expected[t].height);
    }
    EXPECT_EQ(StreetCar_Type(4), nullptr);
    EXPECT_EQ(StreetCar_Type(-1), nullptr);
    // Type 2 is the bus, 5.2 long, 2.4 wide and 2.4 high. The box is centred on X and Z and stands
    // on Y = 0: half the width gives -1.2 to 1.2, half the length -2.6 to 2.6, and the whole
    // height 0 to 2.4. Length lies along Z, not X.
    const CStreetCarBox box = StreetCar_Box(*StreetCar_Type(2));
    EXPECT_EQ(box.MinX, -1.2f);
    EXPECT_EQ(box.MaxX, 1.2f);
    EXPECT_EQ(box.MinY, 0.0f);
    EXPECT_EQ(box.MaxY, 2.4f);
    EXPECT_EQ(box.MinZ, -2.6f);
    EXPECT_EQ(box.MaxZ, 2.6f);
    // Random values 0 to 32767 reach every type and every interval of 2 to 7 seconds.
    std::set<int> types, intervals;
    for (uint32_t r = 0; r <= 32767; ++r) {
        types.insert(StreetCar_PickType(r));
        intervals.insert(StreetCar_PickInterval(r));
    }
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(intervals, (std::set<int>{2, 3, 4, 5, 6, 7}));
}

TEST(GameGlobals, TheTutorialBookPagesInSpreadsAndPassesOverPageFour) {
    const char* const kSections[] = {"cover01",  "control01", "control02", "control03", "fury01",
                                     "action01", "action02",  "item01",    "sp01",      "npc01",
                                     "camera01", "ground01",  "ground02",  "ground03"};
    const int kChapters[] = {0, 1, 1, 1, 2, 3, 3, 4, 5, 6, 7, 8, 8, 8};
    // Two pages share a section, even ones left and odd ones right. Page 9, for example, gives 9 /
    // 2 = 4, so section fury01, suffix _right and chapter 2.
    for (int p = 0; p < kTutorialPageCount; ++p) {
        const CTutorialPage* page = Tutorial_Page(p);
        ASSERT_NE(page, nullptr);
        const std::string name =
            std::string("gui_tutorial_") + kSections[p / 2] + (p % 2 ? "_right" : "_left");
        EXPECT_STREQ(page->Window.c_str(), name.c_str());
        EXPECT_EQ(page->Chapter, kChapters[p / 2]);
    }
    EXPECT_EQ(Tutorial_Page(28), nullptr);
    const char* const kLabels[] = {"None", "control", "fury",   "action", "item",
                                   "sp",   "npc",     "camera", "ground", "None"};
    for (int c = 0; c < kTutorialChapterCount; ++c) {
        const std::string label = c == 0 || c == 9 ? "None" : std::string("tutorial_label_") + kLabels[c];
        EXPECT_STREQ(Tutorial_Label(c)->c_str(), label.c_str());
    }
    EXPECT_EQ(Tutorial_Label(10), nullptr);
    // Each bookmark of chapters 1 to 8 is the first page of its chapter.
    for (int b = 1; b <= 8; ++b) {
        EXPECT_EQ(Tutorial_Page(kTutorialBookmarks[b])->Chapter, b);
        // The page before the bookmark must belong to another chapter: chapter 3 begins at page
        // 10, and page 9 is still chapter 2. Pages 0 and 1 belong to chapter 0, so from chapter 1
        // on there is a page before to look at.
        EXPECT_NE(Tutorial_Page(kTutorialBookmarks[b] - 1)->Chapter, b);
    }

    // The walks start at the first and the last left-hand page. A step that returns its own
    // argument marks the end of the book; if either function stopped doing so, its loop here would
    // not finish.
    std::vector<int> forward{0}, back{26};
    while (Tutorial_NextSpread(forward.back()) != forward.back())
        forward.push_back(Tutorial_NextSpread(forward.back()));
    while (Tutorial_PreviousSpread(back.back()) != back.back())
        back.push_back(Tutorial_PreviousSpread(back.back()));
    // Spreads go by their left page, hence the steps of 2. The one longer step, from 2 to 6,
    // leaves out pages 4 and 5, which are control02; their table entries exist all the same, as
    // checked above.
    EXPECT_EQ(forward, (std::vector<int>{0, 2, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26}));
    EXPECT_EQ(back, (std::vector<int>{26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 2, 0}));
}

TEST(GameGlobals, MissionImagesByAvailabilityClearingAndEdition) {
    EXPECT_EQ(MissionImage_SetOfEdition(4), MISSION_IMAGES_B);
    EXPECT_EQ(MissionImage_SetOfEdition(0), MISSION_IMAGES_A);
    // The ending of a label follows the state: _g when not available, _y when available but not
    // cleared, _b when both. Availability is decided first, so the last case, cleared but not
    // available, still ends in _g. An icon depends only on availability, not on clearing, and the
    // row chooses its image set, such as mission_02 or mission_15 in set A.
    const struct {
        EMissionImageSet set;
        bool available, cleared;
        int row, column;
        const char* icon;
        const char* label;
    } cases[] = {
        {MISSION_IMAGES_A, true, false, 0, 0, "set:mission_02 image:icon_0", "set:mission_09 image:move1_y"},
        {MISSION_IMAGES_A, false, false, 0, 0, "set:mission_02 image:icon_0_g",
         "set:mission_09 image:move1_y"},
        {MISSION_IMAGES_A, false, false, 1, 0, "set:mission_15 image:icon_a_0_g",
         "set:mission_09 image:move2_g"},
        {MISSION_IMAGES_A, true, true, 1, 6, "set:mission_15 image:icon_a_6",
         "set:mission_09 image:challenge2_b"},
        {MISSION_IMAGES_A, true, false, 0, 5, "set:mission_02 image:icon_5",
         "set:mission_09 image:defence1_y"},
        {MISSION_IMAGES_B, true, true, 0, 1, "set:mission_16 image:icon_1", "set:mission_17 image:shoot1_b"},
        {MISSION_IMAGES_B, false, true, 1, 3, "set:mission_20 image:icon_a_3_g",
         "set:mission_17 image:skill2_g"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(MissionImage_Icon(c.set, c.available, c.row, c.column)->c_str(), c.icon);
        EXPECT_STREQ(MissionImage_Label(c.set, c.available, c.cleared, c.row, c.column)->c_str(), c.label);
    }
    EXPECT_EQ(MissionImage_Icon(MISSION_IMAGES_A, true, 2, 0), nullptr);
    EXPECT_EQ(MissionImage_Label(MISSION_IMAGES_A, true, false, 0, 7), nullptr);
    // Set B never names an image of set A.
    for (int r = 0; r < kMissionGridRows; ++r)
        for (int c = 0; c < kMissionGridColumns; ++c)
            for (bool available : {true, false})
                for (bool cleared : {true, false}) {
                    const std::string label =
                        MissionImage_Label(MISSION_IMAGES_B, available, cleared, r, c)->c_str();
                    const std::string icon = MissionImage_Icon(MISSION_IMAGES_B, available, r, c)->c_str();
                    EXPECT_EQ(label.find("mission_09"), std::string::npos);
                    EXPECT_TRUE(icon.find("mission_16") != std::string::npos ||
                                icon.find("mission_20") != std::string::npos);
                }

    MissionInfo first, second;
    EXPECT_FALSE(Mission_IsAvailable(first, nullptr));
    first.Opened = true;
    EXPECT_TRUE(Mission_IsAvailable(first, nullptr));  // the first needs only its Opened flag
    second.Opened = true;
    // Opened alone does not do for a later mission; the one before it must be cleared too. Setting
    // m_Cleared on first below is the only change that turns the answer.
    EXPECT_FALSE(Mission_IsAvailable(second, &first));
    first.m_Cleared = true;
    EXPECT_TRUE(Mission_IsAvailable(second, &first));
}

TEST(GameGlobals, TheMissionMapCellsRunRowByRow) {
    std::set<std::string> names;
    for (int i = 0; i < kMissionMapCellCount; ++i) names.insert(g_MissionMapCells[i].c_str());
    EXPECT_EQ(names.size(), 35u);
    // Columns A to G run fastest: index = (row - 1) * 7 + column, with A as 0. C3 gives 2 * 7 + 2
    // = 16 and G5 gives 4 * 7 + 6 = 34.
    EXPECT_STREQ(g_MissionMapCells[0].c_str(), "A1");
    EXPECT_STREQ(g_MissionMapCells[6].c_str(), "G1");
    EXPECT_STREQ(g_MissionMapCells[7].c_str(), "A2");
    EXPECT_STREQ(g_MissionMapCells[16].c_str(), "C3");
    EXPECT_STREQ(g_MissionMapCells[34].c_str(), "G5");
}

// ---------------------------------------------------------------------------------------------
// AI control states

std::vector<int> g_MadeStates;

// A state whose number is part of its type, so each N has a singleton of its own. Its only effect
// is to log N when constructed, which makes the order of creation visible.
template <int N>
class TestState : public CAIControlState {
public:
    TestState() { g_MadeStates.push_back(N); }
    void Enter(CAIAgent&) override {}
    void Execute(CAIAgent&) override {}
    void Exit(CAIAgent&) override {}
};

// Gives the grid a plain function for each state. Naming S<0> in the grid makes nothing; the state
// comes into being when the function is first called, and later calls return the same object.
template <int N>
CAIControlState* S() {
    return AIControlState_Accessor<TestState<N>>();
}

TEST(GameGlobals, TheAIControlStatesAreMadeInTheOrderOfTheirFirstEntries) {
    const AIControlStateGrid grid = {
        {S<0>, S<1>, S<2>, S<16>, S<3>},
        {S<4>, S<5>, S<6>, S<16>, S<7>},
        {S<8>, S<9>, S<10>, S<16>, S<11>},
        {S<12>, S<13>, S<14>, S<16>, S<15>},
    };
    // The states are process-wide singletons: only the first run in a process makes them.
    static bool s_firstRun = true;
    // exchange hands back the old value and stores false. When the test is repeated within a
    // process the singletons already exist, and the table must then fill without constructing
    // anything.
    const bool firstRun = std::exchange(s_firstRun, false);
    g_MadeStates.clear();
    CAIControlStateTable table;
    // Fill calls the accessors row by row. 16 therefore appears fourth in the log, between 2 and
    // 3, and not again when rows 1 to 3 come to it.
    table.Fill(grid);
    if (firstRun)
        EXPECT_EQ(g_MadeStates, (std::vector<int>{0, 1, 2, 16, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    else
        EXPECT_TRUE(g_MadeStates.empty());
    std::set<CAIControlState*> distinct;
    for (int kind = 0; kind < kAIControlKindCount; ++kind)
        for (int index = 0; index < kAIControlStateCount; ++index) distinct.insert(table.Entry(kind, index));
    // 20 entries, of which four are the shared state: 4 * 4 + 1 = 17 different pointers.
    EXPECT_EQ(distinct.size(), 17u);
    EXPECT_EQ(table.Entry(0, kAISharedStateColumn), table.Entry(3, kAISharedStateColumn));
    EXPECT_EQ(table.StartState(), table.Entry(3, 4));
    // The start state is the last entry of the last kind. Calling the accessor here makes no new
    // object, because Fill has already made that state.
    EXPECT_EQ(table.StartState(), S<15>());
    EXPECT_EQ(table.Entry(4, 0), nullptr);
    EXPECT_EQ(table.Entry(0, 5), nullptr);
    EXPECT_EQ(table.Entry(-1, 0), nullptr);
    // Filling again makes nothing new: the states are singletons.
    g_MadeStates.clear();
    CAIControlStateTable second;
    second.Fill(grid);
    EXPECT_TRUE(g_MadeStates.empty());
    EXPECT_EQ(second.Entry(2, 1), table.Entry(2, 1));
}

// ---------------------------------------------------------------------------------------------
// Player controls

class TestPlayer {
public:
#define TEST_PLAYER_OPERATION(name)               \
    void name(const OrvoVec3& point, bool flag) { \
        Record(#name, point, flag);               \
    }
    TEST_PLAYER_OPERATION(RunToward)
    TEST_PLAYER_OPERATION(FacePoint)
    TEST_PLAYER_OPERATION(StopRunning)
    TEST_PLAYER_OPERATION(HoldBallInHands)
    TEST_PLAYER_OPERATION(PassOrKick)
    TEST_PLAYER_OPERATION(SpeedUp)
    TEST_PLAYER_OPERATION(SpeedNormal)
    TEST_PLAYER_OPERATION(RunTo)
    TEST_PLAYER_OPERATION(RunAhead)
    TEST_PLAYER_OPERATION(TurnTo)
    TEST_PLAYER_OPERATION(AttackOrKickAt)
    TEST_PLAYER_OPERATION(KickTo)
    TEST_PLAYER_OPERATION(KickOrAttack)
    TEST_PLAYER_OPERATION(SayQuickMessage)
    TEST_PLAYER_OPERATION(CallForBall)
    TEST_PLAYER_OPERATION(FillFury)
    TEST_PLAYER_OPERATION(PlayerUseUA)
#undef TEST_PLAYER_OPERATION
    void Record(const char* name, const OrvoVec3& point, bool flag) {
        // The x is cut to an integer and the flag written as 1 or 0, so SpeedUp with x = 5 and
        // true becomes "SpeedUp(5,1)".
        m_Calls.push_back(std::string(name) + "(" + std::to_string(int(point.x)) + (flag ? ",1)" : ",0)"));
    }
    std::vector<std::string> m_Calls;
};

TEST(GameGlobals, ControlIdsNameTheSeventeenOperationsAndNothingElse) {
    TestPlayer player;
    for (int32_t id = -2; id <= 18; ++id) {
        const PlayerControlOperation<TestPlayer> operation = PlayerControl_Operation<TestPlayer>(id);
        if (id < 0 || id > 16) {
            EXPECT_EQ(operation, nullptr) << id;  // from a peer or a replay: passed over
            continue;
        }
        // Calling through a null member pointer is undefined, so the test ends here instead. The
        // id travels as x and its parity as the flag, which ties a log entry to the id that made
        // it.
        ASSERT_NE(operation, nullptr);
        (player.*operation)(OrvoVec3(float(id), 0.0f, 0.0f), id % 2 == 1);
    }
    ASSERT_EQ(player.m_Calls.size(), 17u);
    EXPECT_EQ(player.m_Calls[0], "RunToward(0,0)");
    EXPECT_EQ(player.m_Calls[5], "SpeedUp(5,1)");
    EXPECT_EQ(player.m_Calls[6], "SpeedNormal(6,0)");
    EXPECT_EQ(player.m_Calls[13], "SayQuickMessage(13,1)");
    EXPECT_EQ(player.m_Calls[16], "PlayerUseUA(16,0)");

    // One entry for each id, in id order. The loop below reads it up to PLAYERCONTROL_COUNT, so a
    // new control needs a new entry here as well.
    const int asks[] = {0, 0, 0, -1, -2, -1, -1, -2, 0, -2, 1, -2, -2, -1, 3, -1, -2};
    for (int id = 0; id < PLAYERCONTROL_COUNT; ++id) EXPECT_EQ(PlayerControl_Permission(id), asks[id]) << id;
    EXPECT_EQ(PlayerControl_Permission(PLAYERCONTROL_NONE), kPlayerControlAsksNothing);
    EXPECT_EQ(PlayerControl_Permission(1000), kPlayerControlAsksNothing);
}

// ---------------------------------------------------------------------------------------------
// Text helpers

std::vector<std::string> Parts(const OrvoArray<OrvoString>& parts) {
    std::vector<std::string> all;
    for (const OrvoString& part : parts) all.push_back(part.c_str());
    return all;
}

TEST(SystemInfoText, TextHelpers) {
    EXPECT_STREQ(CSystemInfo::GetTextAfterLast("models/player/body.nif", '/').c_str(), "body.nif");
    // Without the separator both helpers return the whole text; with it at the very end or start,
    // as in "models/" and "_a", the result is empty.
    EXPECT_STREQ(CSystemInfo::GetTextAfterLast("body.nif", '/').c_str(), "body.nif");
    EXPECT_STREQ(CSystemInfo::GetTextAfterLast("models/", '/').c_str(), "");
    EXPECT_STREQ(CSystemInfo::GetTextBeforeFirst("head_01_a", '_').c_str(), "head");
    EXPECT_STREQ(CSystemInfo::GetTextBeforeFirst("head", '_').c_str(), "head");
    EXPECT_STREQ(CSystemInfo::GetTextBeforeFirst("_a", '_').c_str(), "");
    EXPECT_EQ(std::u16string(CSystemInfo::RemoveCharW(u"  a && b  ", u' ').c_str()), u"a&&b");
    EXPECT_EQ(std::u16string(CSystemInfo::RemoveCharW(u"", u' ').c_str()), u"");
    // The count is separators plus one, so two "&&" give 3, except that an empty text has 0 parts,
    // not 1.
    EXPECT_EQ(CSystemInfo::CountTextParts(u"a&&b&&c", u"&&"), 3);
    EXPECT_EQ(CSystemInfo::CountTextParts(u"a|b", u"|"), 2);
    EXPECT_EQ(CSystemInfo::CountTextParts(u"", u"|"), 0);

    // A separator closes the part before it, and a part is added for the remainder only if text is
    // left. So ";;" gives two empty parts and not three, "a;" gives one, and a leading or doubled
    // separator gives an empty part in its place.
    const struct {
        const char* text;
        std::vector<std::string> parts;
    } splits[] = {
        {"1;2;3", {"1", "2", "3"}}, {";;", {"", ""}}, {"a;;b", {"a", "", "b"}},
        {";a", {"", "a"}},          {"a;", {"a"}},    {"", {}},
    };
    for (const auto& s : splits) {
        const OrvoArray<OrvoString> parts = CSystemInfo::SplitText(s.text, ';');
        EXPECT_EQ(Parts(parts), s.parts) << s.text;
        EXPECT_EQ(parts.GetGranularity(), 16);
    }
    std::string many;
    for (int i = 0; i < 20; ++i) many += std::to_string(i) + ",";
    const OrvoArray<OrvoString> twenty = CSystemInfo::SplitText(many.c_str(), ',');
    ASSERT_EQ(twenty.Num(), 20);
    // The array grows in steps of 16, so 20 parts take two steps, 32 places. The final comma of
    // the text opens no 21st part.
    EXPECT_EQ(twenty.NumAllocated(), 32);
    EXPECT_STREQ(twenty[19].c_str(), "19");
}

}  // namespace
