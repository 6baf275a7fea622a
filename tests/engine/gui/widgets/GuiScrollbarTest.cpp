#include "OrvoGUIException.h"
#include "engine/gui/widgets/WidgetTestSupport.h"

using namespace guitest;

namespace {

// A vertical bar 16 wide and 200 high at (300, 100): decrease button 100..116, track
// 116..284, increase button 284..300.
class ScrollbarTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        bar = Create<COrvoScrollbar>("Orvo/Scrollbar", "Bar", 300, 100, 16, 200);
        bar->SetProperty(S("VerticalScrollbar"), S("True"));
        bar->SetDocumentSize(100);
        bar->SetPageSize(20);
        bar->MoveToFront();
        for (const char* event :
             {"ScrollPosChanged", "ScrollConfigChanged", "ThumbTrackStarted", "ThumbTrackEnded"})
            log.Watch(bar, event);
    }
    COrvoScrollbar* bar = nullptr;
    EventLog log;
};

}  // namespace

TEST_F(ScrollbarTest, PositionIsClampedAndReportedOnChange) {
    struct Case {
        float set, stored;
    } cases[] = {{95, 80}, {-5, 0}, {40, 40}};
    for (const Case& c : cases) {
        bar->SetScrollPosition(c.set);
        EXPECT_EQ(bar->GetScrollPosition(), c.stored) << c.set;
    }
    log.entries.clear();
    bar->SetScrollPosition(80);
    bar->SetScrollPosition(80);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Bar:ScrollPosChanged"}));
    bar->SetDocumentSize(10);  // smaller than the page: every position is 0
    bar->SetScrollPosition(5);
    EXPECT_EQ(bar->GetScrollPosition(), 0.0f);
}

TEST_F(ScrollbarTest, StepSizesAndNegativeValues) {
    bar->SetStepSize(3, E_SBT_INC);
    log.entries.clear();
    bar->SetStepSize(3, E_SBT_BOTH);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Bar:ScrollConfigChanged"}));
    bar->SetStepSize(3, E_SBT_BOTH);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(bar->GetStepSize(E_SBT_DEC), 3.0f);
    bar->SetOverlapSize(-4);
    bar->SetPageSize(-1);
    EXPECT_EQ(bar->GetOverlapSize(), 0.0f);
    EXPECT_EQ(bar->GetPageSize(), 0.0f);
}

TEST_F(ScrollbarTest, ButtonsTrackClicksAndTheWheelMoveThePosition) {
    bar->SetStepSize(10, E_SBT_BOTH);
    Press(308, 290);  // increase button
    Release(308, 290);
    EXPECT_EQ(bar->GetScrollPosition(), 10.0f);
    EXPECT_FALSE(Inject(Button(E_BE_MB_DOWN, 1, 308, 290)));  // right button: nothing, unhandled
    Release(308, 290, 1);
    EXPECT_EQ(bar->GetScrollPosition(), 10.0f);
    Press(308, 105);  // decrease button
    Release(308, 105);
    EXPECT_EQ(bar->GetScrollPosition(), 0.0f);

    bar->SetOverlapSize(5);
    Press(308, 250);  // the track after the thumb: a page less the overlap
    Release(308, 250);
    EXPECT_EQ(bar->GetScrollPosition(), 15.0f);

    MoveTo(308, 200);
    Wheel(-2);  // towards the user: two increase steps
    EXPECT_EQ(bar->GetScrollPosition(), 35.0f);
    Wheel(1);
    EXPECT_EQ(bar->GetScrollPosition(), 25.0f);

    bar->SetOverlapSize(30);  // more overlap than page: the click is refused
    EXPECT_THROW(
        {
            CMouseEventArgs args(bar);
            args.m_nButton = 0;
            args.m_Position = CVector2(308, 283);
            bar->OnMouseButtonDown(args);
        },
        CGenericException);
    EXPECT_EQ(bar->GetScrollPosition(), 25.0f);
}

TEST_F(ScrollbarTest, ThumbFollowsThePositionAndDraggingScrolls) {
    CThumb* thumb = bar->GetThumb();
    bar->SetScrollPosition(40);  // half the range: the thumb is half way down the free track
    const float free = 168 - 16;
    EXPECT_FLOAT_EQ(thumb->GetUnclippedPixelRect().top, 116 + free * 0.5f);
    const int top = int(thumb->GetUnclippedPixelRect().top);
    log.entries.clear();
    Press(308, top + 4);
    MoveTo(308, top + 4 + 38);  // a quarter of the free track: a quarter of the range
    EXPECT_NEAR(bar->GetScrollPosition(), 60.0f, 0.5f);
    MoveTo(308, 400);  // clamped to the end of the track
    EXPECT_FLOAT_EQ(bar->GetScrollPosition(), 80.0f);
    Release(308, 400);
    EXPECT_FALSE(thumb->IsDragging());
    ASSERT_GE(log.entries.size(), 3u);
    EXPECT_EQ(log.entries.front(), "Bar:ThumbTrackStarted");
    EXPECT_EQ(log.entries.back(), "Bar:ThumbTrackEnded");

    thumb->SetHotTracked(false);  // without hot tracking only the end of the drag scrolls
    const int at = int(thumb->GetUnclippedPixelRect().top) + 4;
    Press(308, at);
    MoveTo(308, at - 76);
    EXPECT_FLOAT_EQ(bar->GetScrollPosition(), 80.0f);
    Release(308, at - 76);
    EXPECT_NEAR(bar->GetScrollPosition(), 40.0f, 0.5f);
}

TEST_F(ScrollbarTest, ThumbRangesAreOrderedAndPullTheThumbIn) {
    CThumb* thumb = Create<CThumb>("Orvo/Thumb", "Loose", 0, 0, 10, 10);
    struct Case {
        float min, max, y, expectedScale, expectedOffset;
    } cases[] = {
        {0.8f, 0.2f, 0.9f, 0.8f, 0.0f},  // swapped, above: to the maximum
        {0.2f, 0.8f, 0.1f, 0.2f, 0.0f},  // below: to the minimum
        {0.2f, 0.8f, 0.5f, 0.5f, 3.0f},  // inside: left alone, offset kept
    };
    for (const Case& c : cases) {
        thumb->SetPosition(CUVector2(CUDim(0, 0), CUDim(c.y, 3)));
        thumb->SetVertRange(c.min, c.max);
        EXPECT_FLOAT_EQ(thumb->GetArea().min.y.scale, c.expectedScale) << c.y;
        EXPECT_EQ(thumb->GetArea().min.y.offset, c.expectedOffset) << c.y;
    }
    EXPECT_EQ(U8(thumb->GetProperty(S("HorzFree"))), "False");
    thumb->SetProperty(S("HorzFree"), S("True"));
    EXPECT_TRUE(thumb->IsHorzFree());
}

TEST_F(ScrollbarTest, ADocumentNoLargerThanThePagePutsTheThumbAtTheTrackStart) {
    bar->SetScrollPosition(50);
    bar->SetDocumentSize(10);
    EXPECT_EQ(bar->GetScrollPosition(), 0.0f);
    const CRect track = bar->GetThumbTrackArea();
    const CRect thumb = bar->GetThumb()->GetUnclippedPixelRect();
    EXPECT_EQ(thumb.top - 100.0f, track.top);
    EXPECT_EQ(thumb.left - 300.0f, track.left);
}
