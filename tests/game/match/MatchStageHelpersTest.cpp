// The small helpers of the match stage: chat bubbles over the players, the digit label, the
// mission table's queries and request, and the frame hash's building blocks.

#include <gtest/gtest.h>

#include <memory>

#include "Object/OrvoView.h"
#include "game/match/MatchTestSupport.h"
#include "match/ChatBubble.h"
#include "match/MatchHash.h"
#include "match/MissionTable.h"
#include "match/RenderableGroup.h"
#include "system/MatchTask.h"

namespace {

using matchtest::MatchWorld;

// Exercises four helpers of the match stage against small hand-built scenes, with a MatchWorld
// built first in each test. Node-based helpers hang their parts under a parent node or layer, so
// much of the checking concerns who still holds a part once the parent or the list drops it. The
// mission table is filled by hand and queried, while the hash tests change one piece of state at a
// time and compare frame hashes before and after. Registrations and print settings outlive a
// single call, so the tests undo them before they end.
TEST(ChatBubble, ABubbleIsSizedByItsTextAndShownForItsLifetime) {
    MatchWorld world;
    CChatBubble empty(OrvoWString(), nullptr, true, 30);
    EXPECT_FLOAT_EQ(empty.GetTextWidth(), 18.0f);
    EXPECT_EQ(empty.GetLineCount(), 1);
    // The frame's parts: the bottom row sits below the text's lines, the tail below that.
    CChatBubble two(OrvoWString(u"one\ntwo"), nullptr, false, 30);
    EXPECT_EQ(two.GetLineCount(), 2);
    const Orvo2DRect* tail = two.GetPart(CChatBubble::kParts - 1);
    ASSERT_NE(tail, nullptr);
    EXPECT_FLOAT_EQ(tail->GetTop(), -38.0f);  // h = -8 - 15 x 2
    EXPECT_FLOAT_EQ(two.GetPart(0)->GetLeft(), 0.0f);

    // The list is declared before the parent, so it is still alive when the parent goes, and a
    // bubble the parent destroys can still leave it.
    CChatBubbleList list;
    OrvoNode parent;
    CChatBubble* bubble = list.Add(OrvoWString(u"hi"), nullptr, &parent, true, 3);
    int drawn = 0;
    // Five updates exceed the lifetime of 3, so a bubble that stayed too long would push the count
    // past 3.
    for (int update = 0; update < 5; ++update) {
        parent.Update(1.0f / 60.0f, false, true);
        // The flag is read before RemoveExpired, because the pointer must not be used once the
        // bubble has expired; the break below ends the loop for the same reason.
        if (bubble->IsRender()) ++drawn;
        list.RemoveExpired();
        if (list.GetBubbles().empty()) break;
    }
    EXPECT_EQ(drawn, 3);
    EXPECT_TRUE(list.GetBubbles().empty());
    EXPECT_EQ(parent.GetChildNum(), 0u);
    // Without an anchor the bubble is put off screen.
    list.Add(OrvoWString(u"far"), nullptr, &parent, true, 30);
    parent.Update(1.0f / 60.0f, false, true);
    EXPECT_EQ(list.GetBubbles()[0]->GetPosition(), OrvoVec3(1970.0f, 2050.0f, 0.0f));
    // A bubble its parent destroys leaves the list.
    parent.DeleteAllChildren();
    EXPECT_TRUE(list.GetBubbles().empty());
    list.Add(OrvoWString(u"x"), nullptr, &parent, true, 30);
    list.Clear();
    EXPECT_EQ(parent.GetChildNum(), 0u);
}

TEST(ChatBubble, TheAnchorAboveTheOwnerIsProjectedOntoTheScreen) {
    MatchWorld world;
    OrvoCamera camera;
    camera.SetAspect(800.0f / 600.0f);
    OrvoNode* owner = new OrvoNode();
    camera.AddChild(owner);
    owner->Translate(0.0f, -1.5f, 10.0f);  // the anchor 1.5 above lies on the view's axis
    camera.Update(1.0f / 60.0f, false, true);
    CChatBubble bubble(OrvoWString(u"centre"), owner, true, 30);
    OrvoNode parent;
    parent.AddChild(&bubble);
    bubble.Update(1.0f / 60.0f, false, true);
    // The owner sits at (0, -1.5, 10) and the anchor 1.5 above it, so clip x and y are 0. The
    // bubble then belongs at x = 800 / 2 - 30 = 370 and y = -600 / 2 + 50 = -250; y runs negative
    // down the screen.
    const OrvoVec3A16 clip = owner->ProjectVector(OrvoVec3(0.0f, 1.5f, 0.0f));
    EXPECT_NEAR(bubble.GetPosition().x, 800.0f * (clip.x + 1.0f) / 2.0f - 30.0f, 1e-3f);
    EXPECT_NEAR(bubble.GetPosition().y, 600.0f * (clip.y - 1.0f) / 2.0f + 50.0f, 1e-3f);
    // The bubble is on the stack and the parent, declared later, is destroyed first, so the bubble
    // has to be detached before the parent tears down its children.
    parent.RemoveChild(&bubble);
}

TEST(DigitLabel, TheLabelLaysItsGlyphsOutAndBlanksThePlacesBeyondItsText) {
    MatchWorld world;
    OrvoNode layer;
    CRenderableGroup label(OrvoString("Complete Stat"), OrvoString("mission_stat_number.png"), &layer);
    EXPECT_EQ(label.Count(), 10);
    EXPECT_EQ(layer.GetChildNum(), 10u);
    // The origin is set before SetNumber, which lays the glyphs out from it: the place with index
    // 2 starts 60 further right, at 160.
    label.m_OriginX = 100.0f;
    label.SetNumber(7, 5);
    EXPECT_FLOAT_EQ(label.Rect(2)->GetLeft(), 160.0f);
    // A new number reuses the ten places and does not shrink the label.
    label.SetNumber(3, 0);
    EXPECT_EQ(label.Count(), 10);
    int32_t rect[4];
    CRenderableGroup::GlyphRect('/', rect);
    EXPECT_EQ(rect[0], 205);
    EXPECT_EQ(rect[1], 26);
    CRenderableGroup::GlyphRect('8', rect);
    EXPECT_EQ(rect[0], 123);
    EXPECT_EQ(rect[1], 55);
    // A character without a glyph gets a rectangle whose third entry is 0, which leaves its place
    // blank.
    CRenderableGroup::GlyphRect('-', rect);
    EXPECT_EQ(rect[2], 0);
    // Sixteen characters outgrow the ten places, so the label adds six; index 15 below is the last
    // of them and must follow EnableRender too.
    label.SetText("12:34.5-x/abcdef");
    EXPECT_EQ(label.Count(), 16);
    label.EnableRender(false);
    EXPECT_FALSE(label.Rect(15)->IsRender());
    // A layer that goes first takes the glyphs; the label keeps only empty places.
    layer.DeleteAllChildren();
    EXPECT_EQ(label.Rect(0), nullptr);
    // Both calls now run over places whose glyphs are gone; the test passes by getting through
    // them.
    label.SetText("99");
    label.EnableRender(true);
}

TEST(MissionTable, LookupsFallBackToDefaultsAndTheRequestCarriesTheLinkedMissions) {
    MatchWorld world;
    MissionTable table;
    MissionInfo mission;
    mission.MISSIONID = 12;
    mission.Name = "Dribble";
    mission.Class = 1;
    table.m_Missions[12] = mission;
    // The same record is stored again under 14, with the name kept and class 0, so just mission 12
    // counts for class 1.
    mission.MISSIONID = 14;
    mission.Class = 0;
    table.m_Missions[14] = mission;
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_STREQ(table.FindById(12).Name.c_str(), "Dribble");
    EXPECT_TRUE(Mission_IsNull(table.FindById(99)));
    EXPECT_EQ(table.CountByClass(1), 1);
    EXPECT_EQ(table.CountByClass(2), 0);
    // The first index picks the letter counting from A, the second is shown one higher: 2 gives C,
    // 1 gives 2.
    EXPECT_STREQ(MissionTable::MakePositionName(2, 1).c_str(), "C2");

    MissionLink link;
    link.POSID = 5;
    link.POSITIONNAME = "B1";
    link.MISSIONID = 14;
    EXPECT_TRUE(table.AddLink(link));
    link.MISSIONID = 12;
    EXPECT_FALSE(table.AddLink(link));  // the first link of a name stays
    EXPECT_EQ(table.GetLink(OrvoString("B1")).MISSIONID, 14);
    EXPECT_EQ(table.GetLink(OrvoString("Z9")).MISSIONID, -1);  // a default, never stored
    EXPECT_EQ(table.m_Links.count(OrvoString("Z9")), 0u);
    // The link still carries mission 12 from the refused attempt above, so A1 leads to 12 while B1
    // keeps 14.
    link.POSITIONNAME = "A1";
    link.POSID = 1;
    EXPECT_TRUE(table.AddLink(link));
    EXPECT_EQ(table.GetPosIdOfMission(14), 5);
    EXPECT_EQ(table.GetPosIdOfMission(7), -1);
    uint32_t ids[MissionTable::kMaxRequestIds];
    // The ids come in order of position name, not of insertion: B1 was added first, yet its 14
    // comes second.
    EXPECT_EQ(table.CollectRequestIds(ids), 2);  // A1, B1
    EXPECT_EQ(ids[0], 12u);
    EXPECT_EQ(ids[1], 14u);
    // With A1 and B1 this makes 152 links, more than a request holds. The count must stop at
    // kMaxRequestIds, which is also the size of ids.
    for (int i = 0; i < 150; ++i) {
        MissionLink many;
        many.POSITIONNAME = OrvoString(("M" + std::to_string(i)).c_str());
        many.MISSIONID = i;
        table.AddLink(many);
    }
    EXPECT_EQ(table.CollectRequestIds(ids), MissionTable::kMaxRequestIds);
    MissionTable empty;
    EXPECT_EQ(empty.CollectRequestIds(ids), 0);
}

TEST(FrameHash, EveryValueAndTheGeneratorChangeTheHash) {
    MatchWorld world;
    const uint64_t begin = MatchHash_Begin();
    EXPECT_NE(MatchHash_Float(begin, 0.0f), MatchHash_Float(begin, -0.0f));  // by bit pattern
    // The end of a text counts as well, so the same letters split over two calls give another
    // hash.
    EXPECT_NE(MatchHash_Text(begin, "ab"), MatchHash_Text(MatchHash_Text(begin, "a"), "b"));
    EXPECT_EQ(MatchHash_I32(begin, -1), MatchHash_U32(begin, 0xFFFFFFFFu));
    const uint64_t before = MatchHash_Frame(&world.Client());
    // Drawing one number changes nothing but the generator's state, so that state must be part of
    // the frame hash.
    Match_Random();
    EXPECT_NE(MatchHash_Frame(&world.Client()), before);
    struct Source : CMatchHashSource {
        uint64_t HashState(uint64_t hash) const override { return MatchHash_I32(hash, value); }
        int32_t value = 1;
    } source;
    const uint64_t without = MatchHash_Frame(&world.Client());
    MatchHash_Register(&source);
    // Were the second call to add another entry, the single Unregister below would leave one
    // behind and the hash would not return to its earlier value.
    MatchHash_Register(&source);  // once only
    const uint64_t with = MatchHash_Frame(&world.Client());
    EXPECT_NE(with, without);
    source.value = 2;
    EXPECT_NE(MatchHash_Frame(&world.Client()), with);
    // The source is registered by address and is a local, so it must be taken out before the test
    // returns.
    MatchHash_Unregister(&source);
    EXPECT_EQ(MatchHash_Frame(&world.Client()), without);
    // A task's state is part of it.
    CMatchTask* task = new CMatchTask(0, "Probe");
    // This hash is taken after the task is created, so the difference below comes from Start
    // alone.
    const uint64_t idle = MatchHash_Frame(&world.Client());
    task->Start(3);
    EXPECT_NE(MatchHash_Frame(&world.Client()), idle);
    world.Client().RemoveAllMatchTasks();
}

// The positions line comes every N-th frame of a match with or without the hash's lines, and
// neither comes outside a match.
TEST(FrameHash, ThePositionsLineIsPrintedWithOrWithoutTheHashLines) {
    MatchWorld world(MODE_NORMAL);
    // Both settings are shared beyond this test, so their values are kept here and put back at the
    // end.
    const bool wasOn = MatchHash_PrintSwitch();
    const int32_t every = MatchHash_PositionsEvery();
    matchtest::TestMode mode(MODE_NORMAL);
    mode.Clock().m_MatchPhase = PHASE_PLAYING;
    MatchHash_SetPositionsEvery(10);
    // Earlier reports are cleared first, so the pair tells of this call alone: first the hash
    // line, then the positions line.
    const auto printed = [&](int32_t frame) {
        world.ClearReports();
        MatchHash_PrintFrame(&world.Client(), frame);
        return std::make_pair(world.Reported("===FRAME HASH===, " + std::to_string(frame)),
                              world.Reported("===FRAME POSITIONS===, " + std::to_string(frame)));
    };
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        MatchHash_SetPrintSwitch(on);
        // Frame 20 is a multiple of 10, so it is the inactive stage that holds both lines back,
        // even with the switch on.
        mode.m_bStageActive = false;
        EXPECT_EQ(printed(20), std::make_pair(false, false));
        mode.m_bStageActive = true;
        EXPECT_EQ(printed(20), std::make_pair(on, true));
        // 21 is not a multiple of 10, so the positions line is left out, while the hash line still
        // follows the switch.
        EXPECT_EQ(printed(21), std::make_pair(on, false));
    }
    MatchHash_SetPrintSwitch(wasOn);
    MatchHash_SetPositionsEvery(every);
}

}  // namespace
