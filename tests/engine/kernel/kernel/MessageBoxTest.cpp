#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/MessageBox.h"
#include "kernel/print.h"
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

// Both box paths format into the 1024 bytes their texts have always been cut to; a text too long
// is cut, never written past its buffer, and a box without a format is empty.
TEST_F(MessageBox, LongTextsAreCutToTheirBufferAndNoFormatShowsAnEmptyBox) {
    StartKernel();
    const std::string longText(5000, 'x');
    const char* const none = nullptr;
    platform::ReportCapture capture;
    KernelMessageBox("%s", longText.c_str());
    ORVO_MsgBox("%s!", longText.c_str());
    KernelMessageBox(none);
    ORVO_MsgBox(none);
    const std::vector<platform::ReportCapture::Box> boxes = capture.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, std::string(1023, 'x'));
    EXPECT_EQ(boxes[1].text, std::string(1023, 'x'));
    EXPECT_EQ(boxes[2].text, "");
    EXPECT_EQ(boxes[3].text, "");
}

}  // namespace
