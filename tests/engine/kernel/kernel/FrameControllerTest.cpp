#include <gtest/gtest.h>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/FrameController.h"

namespace {

class FramePacing : public kerneltest::KernelTest {
protected:
    void SetUp() override { StartKernel(); }

    CFrameController& Logic() { return CFrameController::GetInstance(); }
    // Frames that came due while the clock moved on by the span, one check per millisecond.
    int FramesOver(unsigned ms) {
        int frames = 0;
        for (unsigned t = 0; t < ms; ++t) {
            AdvanceMs(1);
            if (Logic().BeginFrame()) ++frames;
        }
        return frames;
    }
    // Frames due without the clock moving: the catch-up of banked lateness.
    int ImmediateFrames() {
        int frames = 0;
        while (Logic().BeginFrame() && frames < 1000) ++frames;
        return frames;
    }
};

TEST_F(FramePacing, RunsAtItsRateWithMillisecondChecks) {
    EXPECT_FLOAT_EQ(ORVO_GetExpectedFrmPerSec(), 60.0f);
    EXPECT_EQ(FramesOver(1010), 60);
    ASSERT_TRUE(ORVO_SetFrmPerSec(25.0f));
    EXPECT_EQ(FramesOver(1000), 25);
    EXPECT_FALSE(ORVO_SetFrmPerSec(0.0f));
    EXPECT_FLOAT_EQ(ORVO_GetExpectedFrmPerSec(), 25.0f);
}

TEST_F(FramePacing, LatenessUpToASecondIsCaughtUpFrameByFrame) {
    FramesOver(100);
    while (!Logic().BeginFrame()) AdvanceMs(1);  // a frame has just started
    AdvanceMs(500);
    const int frames = ImmediateFrames();
    EXPECT_NEAR(frames, 30, 1);  // about 500 ms worth of 16.67 ms frames
    uint32_t wait = 0;
    EXPECT_FALSE(Logic().BeginFrame(&wait));
    EXPECT_GT(wait, 0u);
    EXPECT_FALSE(m_reports.Contains("system over time"));
}

TEST_F(FramePacing, LatenessAboveASecondIsReportedAndDropped) {
    FramesOver(100);
    while (!Logic().BeginFrame()) AdvanceMs(1);
    m_reports.Clear();
    AdvanceMs(1500);
    EXPECT_EQ(ImmediateFrames(), 1);
    EXPECT_TRUE(m_reports.Contains("ORVO: system over time[1483.33ms]\n"));
}

TEST_F(FramePacing, StepsRunSingleFramesWhilePaused) {
    ASSERT_TRUE(ORVO_FrameStep(3));
    EXPECT_EQ(FramesOver(1000), 3);
    uint32_t wait = 0;
    AdvanceMs(20);
    EXPECT_FALSE(Logic().BeginFrame(&wait));
    EXPECT_EQ(wait, 10u);

    ORVO_FrameStep(5);
    ORVO_SetMainLoopPause(false);  // the remaining steps go with the pause
    ORVO_SetMainLoopPause(true);
    EXPECT_EQ(FramesOver(200), 0);
    EXPECT_FALSE(ORVO_FrameStep(0));
}

TEST_F(FramePacing, MandatoryRenderDoesNotUseAStep) {
    ORVO_SetRenderPause(true);
    ORVO_RenderFrameStep(1);
    m_reports.Clear();
    ORVO_Render(true);  // not due yet: rendered anyway
    EXPECT_TRUE(m_reports.Contains("ORVO: mandatory render\n"));
    EXPECT_EQ(CRenderFrameController::GetInstance().GetSteps(), 1u);
    AdvanceMs(20);
    ORVO_Render(false);  // due: takes the step
    EXPECT_EQ(CRenderFrameController::GetInstance().GetSteps(), 0u);
}

TEST_F(FramePacing, AverageRateChangesOncePerPeriod) {
    ORVO_SetCalAveFrmEnabled(true);
    for (int frame = 0; frame < 599; ++frame) {
        AdvanceMs(16);
        Logic().CalAve("ORVO: frm per sec = ");
    }
    EXPECT_FLOAT_EQ(ORVO_GetAveFrmPerSec(), 0.0f);  // 9.6 s: no period completed
    for (int frame = 0; frame < 26; ++frame) {
        AdvanceMs(16);
        Logic().CalAve("ORVO: frm per sec = ");
    }
    EXPECT_FLOAT_EQ(ORVO_GetAveFrmPerSec(), 62.5f);  // 625 frames over the nominal 10 s
    EXPECT_TRUE(m_reports.Contains("ORVO: frm per sec = 62.50\n"));
    EXPECT_FALSE(ORVO_SetPeriodForCalAveFrm(0));
    EXPECT_TRUE(ORVO_SetPeriodForCalAveFrm(1));
}

TEST_F(FramePacing, ADisabledControllerMakesEveryCheckDue) {
    ASSERT_TRUE(ORVO_SetEnabledFrmCtl(false));
    EXPECT_EQ(ImmediateFrames(), 1000);
    EXPECT_FALSE(ORVO_FrameStep(1));  // refused, but the pause is set
    EXPECT_TRUE(Logic().IsPaused());

    // Enabling measures from the timer's zero again: past a second, that is over time.
    AdvanceMs(2000);
    ASSERT_TRUE(ORVO_SetEnabledFrmCtl(true));
    m_reports.Clear();
    ORVO_SetMainLoopPause(false);
    EXPECT_TRUE(Logic().BeginFrame());
    EXPECT_TRUE(m_reports.Contains("ORVO: system over time["));
}

}  // namespace
