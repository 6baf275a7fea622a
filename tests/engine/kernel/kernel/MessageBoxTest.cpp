#include <gtest/gtest.h>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/MessageBox.h"
#include "kernel/system.h"
#include "platform/Report.h"

namespace {

class MessageBox : public kerneltest::KernelTest {};

TEST_F(MessageBox, EchoesToTheConsoleAndShowsTwiceAfterShutDown) {
    StartKernel();
    m_reports.Clear();
    KernelMessageBox("ORVO: %s [%d]", "boxed", 7);
    EXPECT_TRUE(m_reports.Contains("ORVO: boxed [7]\n"));
    platform::ReportCapture capture;
    ORVO_TerminateSystem();
    KernelMessageBox("after");
    ASSERT_EQ(capture.Boxes().size(), 2u);
    EXPECT_EQ(capture.Boxes()[0].caption, "ORVO MESSAGE");
    EXPECT_EQ(capture.Boxes()[1].text, "after");
}

}  // namespace
