// The head-up display's nodes on the headless back end: the item layer's growth, the ball
// pointer's clamp to the screen edge, the score digits, the kick gauge's fill and flash, the
// fury fan, the clock hand and its period label, the view type cells, the shooting window and
// the overlays' texts, read from the nodes and from read-back pixels of coordinate textures.

#include <cmath>

#include "game/hud/HudFixture.h"
#include "hud/ActorOverlays.h"
#include "hud/HudGauges.h"
#include "state/GameContext.h"

namespace hudtest {
namespace {

using HudNodes = HudFixture;

TEST_F(HudNodes, TheLayerGrowsBySixteenAndTakesItsItemsFromTheirParents) {
    CHudLayer* layer = new CHudLayer(m_pSecond);
    OrvoNode* first = new OrvoNode();
    m_pFirst->AddChild(first);
    layer->AddItem(first);
    EXPECT_EQ(layer->GetCapacity(), 16);
    EXPECT_TRUE(first->GetParent() == layer);
    for (int i = 1; i < 16; ++i) layer->AddItem(new OrvoNode());
    EXPECT_EQ(layer->GetCapacity(), 16);
    layer->AddItem(new OrvoNode());
    EXPECT_EQ(layer->GetCapacity(), 32);
    EXPECT_EQ(layer->GetItemCount(), 17);
    EXPECT_TRUE(layer->GetItem(0) == first);
}

TEST_F(HudNodes, TheBallPointerClampsToTheScreenEdge) {
    struct Case {
        float x, y, cx, cy;
        bool off;
    };
    for (const Case& c : {Case{5.0f, 0.5f, 1.0f, 0.1f, true}, Case{0.5f, 0.5f, 0.5f, 0.5f, false},
                          Case{0.3f, -3.0f, 0.1f, -1.0f, true}, Case{-4.0f, 8.0f, -0.5f, 1.0f, true}}) {
        float x = c.x, y = c.y;
        EXPECT_EQ(CHudBallPointer::ClampToEdge(x, y), c.off) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(x, c.cx);
        EXPECT_FLOAT_EQ(y, c.cy);
    }
    EXPECT_FLOAT_EQ(CHudBallPointer::CellForSide(1).u0, 0.1484375f);
    EXPECT_FLOAT_EQ(CHudBallPointer::CellForSide(0).u0, 0.296875f);
    EXPECT_FLOAT_EQ(CHudBallPointer::CellForSide(7).u0, 0.0f);
    // Without a ball the arrow is not drawn.
    CHudBallPointer* pointer = new CHudBallPointer(m_pSecond, "KickGauge.png");
    Frame();
    EXPECT_FALSE(pointer->IsRender());
}

// The digit a read-back pixel of the units cell shows.
int DigitAt(uint32_t pixel) {
    const int column = int(std::lround((double(Red(pixel)) - 20.0) / 41.0));
    return column + (Green(pixel) > 55 ? 5 : 0);
}

TEST_F(HudNodes, ScoreDisplaysShowOneOrTwoDigitsAndStopAtNinetyNine) {
    m_World.scores[0] = 3;
    CHudQiEffect* left = new CHudQiEffect(m_pSecond, "256psd03.png", 0, 3, 0.0f);
    CHudQiEffect* right = new CHudQiEffect(m_pSecond, "256psd03.png", 1, 3, 0.0f);
    EXPECT_EQ(left->GetNumber(), 3u);
    EXPECT_EQ(right->GetNumber(), 0u);
    Frame();
    // Units of one digit: (-100..-60) from the top centre, rows 11 to 65.
    EXPECT_EQ(DigitAt(Pixel(320, 38)), 3);
    EXPECT_EQ(DigitAt(Pixel(400 + 78, 38)), 0);
    EXPECT_FALSE(left->GetTens()->IsRender());
    int32_t score = 47;
    left->FollowScore(&score);
    left->Update(false);
    Frame();
    EXPECT_TRUE(left->GetTens()->IsRender());
    EXPECT_EQ(DigitAt(Pixel(400 - 63, 38)), 7);   // two-digit units: -83..-43
    EXPECT_EQ(DigitAt(Pixel(400 - 102, 38)), 4);  // tens: -122..-82
    left->FollowScore(nullptr);
    left->SetNumber(99);
    left->Increment();
    EXPECT_EQ(left->GetNumber(), 99u);
    // The aura follows possession in the game mode; in practice neither effect shows.
    left->SetPossession(true);
    EXPECT_TRUE(left->GetPossessionEffect()->IsRender());
    EXPECT_FALSE(left->GetAura()->IsRender());
    m_World.modeType = 2;
    left->SetPossession(false);
    EXPECT_FALSE(left->GetAura()->IsRender());
    Save("hud_scores.png");
}

TEST_F(HudNodes, TheKickGaugeFillsWithTheChargeThenOverflowsAndFlashes) {
    // The case's own game: its gauges' flash starts at its first cell whatever flashed before.
    CGameContextScope game;
    CHudGauge* gauge = new CHudGauge(m_pSecond, "KickGauge.png", 0, 5);
    for (unsigned i = 0; i < gauge->GetChildNum(); ++i)
        if (gauge->GetChild(i) != gauge->GetFill())
            static_cast<OrvoRenderable*>(gauge->GetChild(i))->EnableRender(false);
    struct Case {
        float charge;
        int width;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{50.0f, 76}, Case{80.0f, 121}}) {
        m_World.charge = c.charge;
        Frame();
        EXPECT_NEAR(LitInRow(kHeight - 22, 200, 600), c.width, 1) << c.charge;
    }
    // At the full charge the fill grows 3 pixels a frame up to 33 more.
    m_World.charge = 100.0f;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(gauge->GetOverflow(), 30);
    EXPECT_FALSE(gauge->IsFull());
    Frame();
    EXPECT_EQ(gauge->GetOverflow(), 33);
    EXPECT_TRUE(gauge->IsFull());
    EXPECT_NEAR(LitInRow(kHeight - 22, 200, 600), 184, 1);
    // The flash changes cell in the third full frame, then every third frame.
    Frame();
    EXPECT_EQ(CHudGauge::FlashIndex(), 1);
    Frame();
    EXPECT_EQ(CHudGauge::FlashIndex(), 0);
    Frame();
    Frame();
    EXPECT_EQ(CHudGauge::FlashIndex(), 0);
    Frame();
    EXPECT_EQ(CHudGauge::FlashIndex(), 1);
    // A player without a full charge gets an empty gauge, never a division by 0.
    m_World.fullCharge = 0.0f;
    Frame();
    EXPECT_EQ(gauge->GetFillWidth(), 0.0f);
    EXPECT_FALSE(std::isnan(gauge->GetFillWidth()));
}

TEST_F(HudNodes, TheFuryFanSweepsWithTheFuryAndFlashesWhenFull) {
    CHudFuryBar* bar = new CHudFuryBar("fury_bg", "256psd02.png", 8, 0.0f);
    m_pSecond->AddChild(bar);
    EXPECT_NEAR(bar->GetSweep(2), 0.16008f, 1e-4f);
    EXPECT_NEAR(bar->GetSweep(3), 1.31725f, 1e-4f);
    EXPECT_NEAR(bar->GetSweep(4), 1.73454f, 1e-4f);
    // No fury: the fan has no area, vertices 2 to 4 on P1's edge.
    bar->RefreshFill();
    for (int i = 2; i < 5; ++i) {
        EXPECT_FLOAT_EQ(bar->GetPositions()[i].x, -119.0f);
        EXPECT_NEAR(bar->GetPositions()[i].y, 31.0f, 1e-3f);
    }
    EXPECT_FALSE(bar->IsFlashAttached());
    m_World.fury = 1000.0f;
    bar->RefreshFill();
    EXPECT_TRUE(bar->IsFlashAttached());
    EXPECT_FLOAT_EQ(bar->GetPositions()[4].x, -33.0f);
    EXPECT_FLOAT_EQ(bar->GetPositions()[4].y, 49.0f);
    // The flash cycles 1, 2, 0.
    m_World.frameIndex = 1;
    int cells[3];
    for (int& cell : cells) {
        Frame();
        cell = bar->GetFlashCell();
    }
    EXPECT_EQ(cells[0], 1);
    EXPECT_EQ(cells[1], 2);
    EXPECT_EQ(cells[2], 0);
    // A fury maximum of 0 leaves the bar empty.
    m_World.furyMax = 0.0f;
    bar->RefreshFill();
    EXPECT_FALSE(std::isnan(bar->GetPositions()[2].y));
    EXPECT_FALSE(bar->IsFlashAttached());
}

TEST_F(HudNodes, TheClockHandTurnsOncePerHalfAfterItsStartDelay) {
    m_World.fps = 10;
    CHudClock* clock = new CHudClock(m_pFirst, "clock", "256psd01.png", 0, 0.0f);
    EXPECT_EQ(clock->GetStartDelay(), 60);
    EXPECT_NEAR(clock->GetHandStep(), -2.0f * 3.14159265f / 300.0f, 1e-6f);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(clock->GetFrameCounter(), 0u);
    Frame();
    // The hand at 12 o'clock, then a quarter of a half later at 3 o'clock.
    const auto handAt = [this](int x, int y) {
        const uint32_t red = Red(Pixel(x, y));
        return red >= 128 && red <= 140;
    };
    EXPECT_TRUE(handAt(50, 64));
    for (int i = 0; i < 74; ++i) Frame();
    EXPECT_EQ(clock->GetFrameCounter(), 75u);
    EXPECT_TRUE(handAt(70, 84));
    EXPECT_FALSE(handAt(50, 64));
    Save("hud_clock.png");
    // The break hides the period label (fadeTime x fps after the half), the second half shows
    // its cell; the hand stands still in the break and stops after the match.
    m_World.phase = 2;
    const float angle = clock->GetHandAngle();
    while (clock->GetFrameCounter() < 310u) Frame();
    EXPECT_FLOAT_EQ(clock->GetHandAngle(), angle);
    m_World.phase = 3;
    while (clock->GetFrameCounter() <= 600u) Frame();
    EXPECT_EQ(clock->GetHandStep(), 0.0f);
}

TEST_F(HudNodes, AClockOfAnUnlimitedMatchNeverTurns) {
    m_World.matchLength = -1;
    m_World.fps = 1;
    CHudClock* clock = new CHudClock(m_pFirst, "clock", "256psd01.png", 0, 0.0f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(clock->GetHandAngle(), 0.0f);
}

TEST_F(HudNodes, TheViewTypeFollowsTheCameraAndTheShootHintItsWindow) {
    CHudViewType* view = new CHudViewType("256psd02.png", 8, 0.0f);
    m_pSecond->AddChild(view);
    m_World.cameraType = 1;
    Frame();
    // Camera pictures stand at (-23..-14, 94..103) from the bottom right.
    const uint32_t typeOne = Pixel(800 - 19, 600 - 98);
    EXPECT_NEAR(double(Red(typeOne)), 0.75 * 256, 6.0);
    m_World.cameraType = 2;  // no cell of its own: the picture stays
    Frame();
    EXPECT_EQ(Pixel(800 - 19, 600 - 98), typeOne);
    // The shooting window: in front of the other side's goal at range, holding the ball.
    m_World.goals = {{OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0), 1}, {OrvoVec3(40, 0, 0), OrvoVec3(-1, 0, 0), 0}};
    m_World.side = 0;
    m_World.position = OrvoVec3(8, 0, 0);
    m_World.ballState = 1;
    EXPECT_TRUE(CHudShootHint::Wanted());
    m_World.ballState = 0;
    EXPECT_FALSE(CHudShootHint::Wanted());
    m_World.ballState = 1;
    m_World.modeCode = 0x1001;
    EXPECT_FALSE(CHudShootHint::Wanted());
    m_World.modeCode = 0x6001;
    m_World.position = OrvoVec3(30, 0, 0);  // only the own goal is near
    EXPECT_FALSE(CHudShootHint::Wanted());
}

TEST_F(HudNodes, OverlaysAppendTheirTextAndHideEmpty) {
    OrvoNode* actor = new OrvoNode();
    m_pScene->AddChild(actor);
    CSpeechBubble* bubble =
        new CSpeechBubble("256psd01.png", actor, OrvoString("Hi"), OrvoColor(1, 1, 1, 1), 12, 1);
    m_pSecond->AddChild(bubble);
    EXPECT_FALSE(bubble->IsShown());
    EXPECT_STREQ(bubble->GetLabel()->GetText().c_str(), "");
    bubble->SetText(OrvoString("Pass"), true);
    bubble->SetText(OrvoString(" now"), false);
    EXPECT_STREQ(bubble->GetLabel()->GetText().c_str(), "Pass now");
    bubble->Show();
    Frame();
    EXPECT_TRUE(bubble->IsRender());
    bubble->Hide();
    bubble->Show();
    EXPECT_STREQ(bubble->GetLabel()->GetText().c_str(), "");
    // Far outside the projection a head lands at 2000.
    const OrvoVec2 head = CActorOverlay::HeadPosition(nullptr, 800, 600);
    EXPECT_FLOAT_EQ(head.x, 400.0f);
    EXPECT_FLOAT_EQ(head.y, -300.0f);
}

}  // namespace
}  // namespace hudtest
