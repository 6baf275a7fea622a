/*
 * Tests the overlay's own logic without drawing: the cursor states, the queue of notices and the
 * big notice. The tests call the overlay's mouse handlers and notice methods directly, then update
 * the view it is attached to, which moves its timers and the scrolling banner on. Results are read
 * from the overlay's members, so time is counted in updates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "platform/Report.h"
#include "support/TempFolder.h"
#include "system/ScreenOverlay.h"

namespace {

// The overlay on the headless back end (its rectangles take their geometry into buffers), with
// a cursor file of the test's own.
class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        m_Backend.Register();
        // Each state has its own size or offset, so a mix-up between records shows. The entry with
        // index 7 lies outside the states 0 to 3 and has no location; the checks on states 1 and 3
        // also show that it leaves them alone.
        const std::string file = m_Folder.Write("mouse.xml", std::string(R"(<Mouse>
  <Texture file="cursor.png"/>
  <State index="0"><UV u1="0" v1="0" u2="0.25" v2="0.25"/><Location x="0" y="0" w="32" h="32"/></State>
  <State index="1"><UV u1="0.25" v1="0" u2="0.5" v2="0.25"/><Location x="-4" y="-4" w="32" h="32"/></State>
  <State index="2"><UV u1="0.5" v1="0" u2="0.75" v2="0.25"/><Location x="0" y="0" w="24" h="24"/></State>
  <State index="3"><UV u1="0.75" v1="0" u2="1" v2="0.25"/><Location x="0" y="0" w="40" h="40"/></State>
  <State index="7"><UV u1="9" v1="9" u2="9" v2="9"/></State>
  <Drag file="drag.png"><UV u1="0" v1="0" u2="1" v2="1"/><Location x="1" y="2" w="3" h="4"/></Drag>
</Mouse>)"));
        m_pOverlay = std::make_unique<CScreenOverlay>(file.c_str());
        m_pOverlay->AttachToView(&m_View);
    }
    // Detaching comes first, while the view and the overlay both still exist.
    void TearDown() override {
        m_pOverlay->DetachNodes();
        m_pOverlay.reset();
    }
    ORVO_UEvent Button(uint16_t type, uint8_t button, int32_t x, int32_t y) {
        ORVO_UEvent event = {};
        event.type = type;
        event.mbtn.btn = button;
        event.mbtn.x = x;
        event.mbtn.y = y;
        return event;
    }
    // Button 0 is the left one and 1 the right. The position goes into new_x and new_y, the place
    // the drag has reached.
    ORVO_UEvent Drag(uint8_t button, int32_t x, int32_t y) {
        ORVO_UEvent event = {};
        event.mdrag.btn = button;
        event.mdrag.new_x = x;
        event.mdrag.new_y = y;
        return event;
    }
    ORVO_UEvent Move(int32_t x, int32_t y) {
        ORVO_UEvent event = {};
        event.mmove.x = x;
        event.mmove.y = y;
        return event;
    }

    // Members are destroyed in reverse order, so the report capture, declared first, outlasts the
    // engine objects and the view.
    platform::ReportCapture m_Reports;
    orvotest::TempFolder m_Folder;
    OrvoRenderManager m_Manager{nullptr};
    OrvoHeadlessBackend m_Backend;
    OrvoNode m_View;
    std::unique_ptr<CScreenOverlay> m_pOverlay;
};

TEST_F(Overlay, CursorFileStatesAndPlacement) {
    CScreenOverlay& overlay = *m_pOverlay;
    EXPECT_EQ(ScreenOverlay(), &overlay);
    EXPECT_EQ(overlay.m_States[1].x, -4.0f);
    EXPECT_EQ(overlay.m_States[3].w, 40.0f);
    EXPECT_STREQ(overlay.m_DragTexture.c_str(), "drag.png");
    EXPECT_EQ(overlay.m_DragLocation[3], 4.0f);
    overlay.SetCursorState(1, 100, 50);
    EXPECT_EQ(overlay.m_nState, 1);
    // The record's offset is added to the mouse position and the corner then moves 2 up and left:
    // 100 - 4 - 2 = 94 across, and 2 - 50 + 4 = -44 in the view's upward y.
    EXPECT_EQ(overlay.m_pCursor->GetLeft(), 100.0f - 4.0f - 2.0f);
    EXPECT_EQ(overlay.m_pCursor->GetTop(), 2.0f - 50.0f + 4.0f)
        << "window rows grow downward, the view's y upward";
    overlay.SetCursorState(5, 0, 0);
    EXPECT_EQ(overlay.m_nState, 1) << "a state outside 0 to 3 is refused";
}

TEST_F(Overlay, CursorFollowsTheMouse) {
    CScreenOverlay& overlay = *m_pOverlay;
    ORVO_UEvent down = Button(0, 0, 10, 10), right = Button(0, 1, 10, 10), up = Button(0, 0, 10, 10);
    overlay.OnMouseBtnDown(&down);
    EXPECT_EQ(overlay.m_nState, 2);
    ORVO_UEvent move = Move(12, 12);
    EXPECT_EQ(overlay.OnMouseMove(&move), 1u) << "the event goes on to the next handlers";
    EXPECT_EQ(overlay.m_nState, 1) << "moving with the button held shows moving until the drag starts";
    ORVO_UEvent start = Drag(0, 14, 14), rightMove = Drag(1, 20, 20), end = Drag(0, 30, 30);
    overlay.OnMouseDragStart(&start);
    EXPECT_EQ(overlay.m_nState, 3);
    // A plain move would otherwise set state 1, as it did before the drag started, and the drag
    // cursor would be lost.
    overlay.OnMouseMove(&move);
    EXPECT_EQ(overlay.m_nState, 3) << "moves are ignored while dragging";
    overlay.OnMouseDragMove(&rightMove);
    EXPECT_EQ(overlay.m_nState, 3);
    overlay.OnMouseDragEnd(&end);
    EXPECT_EQ(overlay.m_nState, 0);
    EXPECT_FALSE(overlay.m_bDragging);
    overlay.OnMouseBtnDown(&right);
    EXPECT_EQ(overlay.m_nState, 0) << "the right button changes nothing";
    overlay.OnMouseWheelRoll(&up);
    EXPECT_EQ(overlay.m_nState, 0);

    overlay.OnMouseMove(&move);
    EXPECT_EQ(overlay.m_nState, 1);
    // The updates go through the view, so this also shows that the cursor is reached as one of its
    // nodes. Nine leave it in the moving state and the tenth puts it at rest.
    for (int i = 0; i < 9; ++i) m_View.Update(0.016f, false, true);
    EXPECT_EQ(overlay.m_nState, 1);
    m_View.Update(0.016f, false, true);
    EXPECT_EQ(overlay.m_nState, 0) << "at rest on the tenth update after the last move";
}

TEST_F(Overlay, NoticesWaitInPriorityOrderAndTheBannerHides) {
    CScreenOverlay& overlay = *m_pOverlay;
    EXPECT_FALSE(overlay.m_pPanel->IsRender());
    EXPECT_EQ(overlay.m_pFrames[1]->GetLeft(), 153.0f);
    // With nothing on show, the first notice goes straight to the banner and does not wait in the
    // queue. That is why the order read from the list below starts with a later one.
    overlay.PushNotice("first", 0, false);
    EXPECT_TRUE(overlay.m_pPanel->IsRender());
    EXPECT_EQ(overlay.m_pScroll->m_nPassesLeft, 1) << "a repeat count of 0 scrolls once";
    overlay.PushNotice("o1", 1, false);
    overlay.PushNotice("o2", 1, false);
    // A priority notice goes ahead of the ordinary ones but behind priority notices already
    // waiting, so p1 and p2 keep their order and pass o1 and o2.
    overlay.PushNotice("p1", 1, true);
    overlay.PushNotice("p2", 1, true);
    std::vector<std::string> order;
    for (NoticeNode* node = overlay.m_pHead; node != nullptr; node = node->m_pNext)
        order.push_back(node->m_Text.c_str());
    EXPECT_EQ(order, (std::vector<std::string>{"p1", "p2", "o1", "o2"}));

    std::vector<std::string> shown = {overlay.m_pText->GetText().c_str()};
    // The limit of 5000 updates ends the loop even if the banner never hides. A new notice is
    // noticed by its changed text, which works because all five texts differ.
    for (int i = 0; i < 5000 && overlay.m_pPanel->IsRender(); ++i) {
        const std::string before = overlay.m_pText->GetText().c_str();
        m_View.Update(0.016f, false, true);
        if (overlay.m_pText->GetText().c_str() != before) {
            shown.push_back(overlay.m_pText->GetText().c_str());
            EXPECT_EQ(overlay.m_pScroll->m_nX, 800) << "the next notice starts at the right edge";
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "p1", "p2", "o1", "o2"}));
    EXPECT_FALSE(overlay.m_pPanel->IsRender()) << "an empty queue hides the banner";
}

TEST_F(Overlay, BigNoticeStaysForAHundredUpdatesAfterTheLastShow) {
    CScreenOverlay& overlay = *m_pOverlay;
    // The second show comes after 50 updates and starts the count again. After 100 more, 150 from
    // the first show, the notice is still up, and the next update hides it. A count that ran on
    // from the first show would have ended inside the second loop.
    overlay.ShowBigNotice(true);
    for (int i = 0; i < 50; ++i) m_View.Update(0.016f, false, true);
    overlay.ShowBigNotice(true);
    for (int i = 0; i < 100; ++i) m_View.Update(0.016f, false, true);
    EXPECT_TRUE(overlay.m_pBigNotice->IsRender());
    m_View.Update(0.016f, false, true);
    EXPECT_FALSE(overlay.m_pBigNotice->IsRender());
}

}  // namespace
