/*
 * Draws the overlay into a real frame and checks the cursor and the drag picture by counting and
 * sampling pixels. The fixture makes one plain-coloured texture for each and a cursor file that
 * names them, then attaches the overlay to the view. Each test feeds mouse events to the overlay,
 * draws a frame and looks at the result.
 */
#include <gtest/gtest.h>

#include "support/TwoDFixture.h"
#include "system/ScreenOverlay.h"

namespace {

// The two colours differ so that Count can tell the cursor from the drag picture in the same
// frame.
constexpr uint32_t kCursorColour = 0xFF20C040u;
constexpr uint32_t kDragColour = 0xFFE0A020u;

class OverlayDrawing : public twodtest::TwoDFixture {
protected:
    void SetUp() override {
        TwoDFixture::SetUp();
        MakeTexture("cursor.tex", 8, 8, [](unsigned, unsigned) { return kCursorColour; });
        MakeTexture("drag.tex", 8, 8, [](unsigned, unsigned) { return kDragColour; });
        // State 0 is 16 pixels wide while states 1 and 3 are 8, so the number of cursor pixels
        // shows whether the resting size is in use.
        const std::string file = m_dir.Write("mouse.xml", std::string(R"(<Mouse>
  <Texture file="cursor.tex"/>
  <State index="0"><UV u1="0" v1="0" u2="1" v2="1"/><Location x="0" y="0" w="16" h="16"/></State>
  <State index="1"><UV u1="0" v1="0" u2="1" v2="1"/><Location x="0" y="0" w="8" h="8"/></State>
  <State index="3"><UV u1="0" v1="0" u2="1" v2="1"/><Location x="0" y="0" w="8" h="8"/></State>
  <Drag file="drag.tex"><UV u1="0" v1="0" u2="1" v2="1"/><Location x="10" y="12" w="8" h="8"/></Drag>
</Mouse>)"));
        m_pOverlay = new CScreenOverlay(file.c_str());
        m_pOverlay->AttachToView(view);
    }
    // The nodes leave the view before the overlay is deleted, and the base fixture is torn down
    // last because the view comes from it.
    void TearDown() override {
        m_pOverlay->DetachNodes();
        delete m_pOverlay;
        TwoDFixture::TearDown();
    }
    CScreenOverlay* m_pOverlay = nullptr;
};

TEST_F(OverlayDrawing, TheCursorIsDrawnWhereTheMouseIs) {
    m_pOverlay->SetCursorState(0, 100, 20);
    Frame();
    // The state's rectangle, 2 pixels up and left of the hot spot.
    EXPECT_EQ(Count(kCursorColour), 16u * 16u);
    // The hot spot 100, 20 puts the corner at 98, 18. Sixteen pixels reach to 113, 33, so 114, 34
    // is the first one outside on the diagonal.
    EXPECT_EQ(Pixel(98, 18), kCursorColour);
    EXPECT_EQ(Pixel(113, 33), kCursorColour);
    EXPECT_EQ(Pixel(114, 34), twodtest::kBlack);

    ORVO_UEvent move = {};
    move.mmove.x = 200;
    move.mmove.y = 30;
    m_pOverlay->OnMouseMove(&move);
    Frame();
    EXPECT_EQ(Count(kCursorColour), 8u * 8u) << "the moving state's own size";
    EXPECT_EQ(Pixel(202, 32), kCursorColour);
    EXPECT_EQ(Pixel(100, 20), twodtest::kBlack) << "nothing is left where the cursor was";
    // The 64 lit pixels are the 8 x 8 cursor alone, so anything else drawn in this area would
    // raise the count.
    EXPECT_EQ(Lit(0, 0, 256, 64), 64u) << "the hidden banner and big notice draw nothing";
}

// What a drag carries lies beside the cursor while the left button drags, wherever the drag
// goes, and nowhere else: not at rest, not in the view's corner, not for the right button.
TEST_F(OverlayDrawing, TheDragPictureFollowsALeftDragAndIsGoneAtRest) {
    auto drag = [](uint8_t button, int32_t x, int32_t y) {
        ORVO_UEvent event = {};
        event.mdrag.btn = button;
        event.mdrag.new_x = x;
        event.mdrag.new_y = y;
        return event;
    };
    m_pOverlay->SetCursorState(0, 100, 20);
    Frame();
    EXPECT_EQ(Count(kDragColour), 0u) << "a cursor at rest carries nothing";
    ORVO_UEvent right = drag(1, 120, 30);
    m_pOverlay->OnMouseDragStart(&right);
    Frame();
    EXPECT_EQ(Count(kDragColour), 0u) << "the right button drags nothing";

    // The rows run in order on one overlay: the move and the end count on the drag that the first
    // row started.
    const struct {
        const char* moment;
        unsigned (CScreenOverlay::*handler)(ORVO_UEvent*);
        int32_t x, y;
        bool shown;
    } moments[] = {
        {"the drag's start", &CScreenOverlay::OnMouseDragStart, 120, 30, true},
        {"a move of the drag", &CScreenOverlay::OnMouseDragMove, 200, 20, true},
        {"the drag's end", &CScreenOverlay::OnMouseDragEnd, 60, 10, false},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.moment);
        ORVO_UEvent event = drag(0, moment.x, moment.y);
        (m_pOverlay->*moment.handler)(&event);
        Frame();
        EXPECT_EQ(Count(kDragColour), moment.shown ? 8u * 8u : 0u);
        if (!moment.shown) continue;
        // The picture's corner lies where its place says, from the hot spot.
        EXPECT_EQ(Pixel(unsigned(moment.x + 10), unsigned(moment.y + 12)), kDragColour);
        // The far corner of the 8-pixel picture is 7 further on: for the start at 120, 30 it spans
        // 130, 42 to 137, 49. The picture is placed from the hot spot itself, without the cursor's
        // shift of 2.
        EXPECT_EQ(Pixel(unsigned(moment.x + 17), unsigned(moment.y + 19)), kDragColour);
        EXPECT_EQ(Pixel(unsigned(moment.x - 2), unsigned(moment.y - 2)), kCursorColour);
    }
    EXPECT_EQ(Pixel(58, 8), kCursorColour) << "the cursor, at rest where the drag ended";
}

}  // namespace
