// The fatal error's hint dialog: its controls filled at initialisation, the details button
// toggling the details area and the height, the close ending it with its resource number.

#include <gtest/gtest.h>

#include "match/HintDialog.h"
#include "platform/Report.h"

namespace {

// Steps one dialog through its life by passing messages straight to HandleMessage, whose return
// value says whether the message was handled.
TEST(HintDialog, TheButtonTogglesTheDetailsAndTheCloseEndsIt) {
    CHintDialog dialog(300);
    dialog.SetDetails(u"assertion at line 81");
    int32_t result = 0;
    ASSERT_TRUE(dialog.HandleMessage(CHintDialog::kInitDialog, 0, result));
    EXPECT_EQ(dialog.Control(CHintDialog::kDetails).m_Text, u"assertion at line 81");
    EXPECT_FALSE(dialog.IsExpanded());  // starts collapsed
    EXPECT_FALSE(dialog.Control(CHintDialog::kDetails).m_bVisible);
    // The constructor's 300 is the expanded height; collapsed, the dialog is 148 shorter, so 152.
    EXPECT_EQ(dialog.GetHeight(), 300 - 148);
    struct Step {
        uint32_t message;
        int32_t control;
        bool handled, expanded;
        int32_t height;
    };
    // The rows share one dialog, so their order matters: the button expands 152 to 300, the link
    // goes unhandled and changes nothing, the second press collapses back to 152, and the unknown
    // message 999 leaves that state alone.
    const Step steps[] = {{CHintDialog::kCommand, CHintDialog::kButton, true, true, 300},
                          {CHintDialog::kCommand, CHintDialog::kLink, false, true, 300},
                          {CHintDialog::kCommand, CHintDialog::kButton, true, false, 152},
                          {999, 0, false, false, 152}};
    for (const Step& s : steps) {
        EXPECT_EQ(dialog.HandleMessage(s.message, s.control, result), s.handled) << s.message;
        EXPECT_EQ(dialog.IsExpanded(), s.expanded);
        EXPECT_EQ(dialog.Control(CHintDialog::kDetails).m_bVisible, s.expanded);
        EXPECT_EQ(dialog.GetHeight(), s.height);
    }
    EXPECT_FALSE(dialog.IsEnded());
    EXPECT_TRUE(dialog.HandleMessage(CHintDialog::kClose, 0, result));
    EXPECT_TRUE(dialog.IsEnded());
    // The close hands its number back through the out parameter, the same 217 that Show returns
    // below.
    EXPECT_EQ(result, 217);
}

TEST(HintDialog, ShowHandsTheHintToTheMessageBoxWithoutBlocking) {
    // Declared ahead of Show so that the box it raises is recorded here.
    platform::ReportCapture capture;
    CHintDialog dialog;
    dialog.SetDetails(u"details here");
    EXPECT_EQ(dialog.Show(), 217);
    EXPECT_TRUE(dialog.IsEnded());
    const auto boxes = capture.Boxes();
    // Fatal on a mismatch, because the checks below index the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Hint");
    EXPECT_NE(boxes[0].text.find("details here"), std::string::npos);
}

}  // namespace
