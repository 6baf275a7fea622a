// The fatal error's hint dialog: its controls filled at initialisation, the details button
// toggling the details area and the height, the close ending it with its resource number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameShellServices.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"
#include "support/DisplayEnv.h"
#include "system/HintDialog.h"

namespace {

TEST(HintDialog, TheButtonTogglesTheDetailsAndTheCloseEndsIt) {
    CHintDialog dialog(300);
    dialog.SetDetails(u"assertion at line 81");
    int32_t result = 0;
    ASSERT_TRUE(dialog.HandleMessage(CHintDialog::kInitDialog, 0, result));
    EXPECT_EQ(dialog.Control(CHintDialog::kDetails).m_Text, u"assertion at line 81");
    EXPECT_FALSE(dialog.IsExpanded());  // starts collapsed
    EXPECT_FALSE(dialog.Control(CHintDialog::kDetails).m_bVisible);
    EXPECT_EQ(dialog.GetHeight(), 300 - 148);
    struct Step {
        uint32_t message;
        int32_t control;
        bool handled, expanded;
        int32_t height;
    };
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
    EXPECT_EQ(result, 217);
}

// The box the display shows: the hint and the link, the details only while expanded; its
// buttons "Detail" (its text), the link's address and OK. The detail button toggles the box's
// details, the link asks for the address to be opened (a web page only), anything else closes.
TEST(HintDialog, TheBoxShowsTheDetailsOnlyWhileExpandedAndItsLinkOpensAWebPage) {
    CHintDialog dialog;
    dialog.SetDetails(u"assertion at line 81");
    int32_t result = 0;
    ASSERT_TRUE(dialog.HandleMessage(CHintDialog::kInitDialog, 0, result));
    const std::vector<std::string> buttons = dialog.BoxButtons();
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(buttons[CHintDialog::CHOICE_DETAIL], platform::Utf16ToUtf8(GameShell().GetText(32)));
    EXPECT_FALSE(buttons[CHintDialog::CHOICE_DETAIL].empty());
    EXPECT_EQ(buttons.back(), "OK");
    EXPECT_EQ(dialog.BoxText().find("assertion at line 81"), std::string::npos);
    EXPECT_NE(dialog.BoxText().find(GameShell().GetTextA(33)), std::string::npos);
    EXPECT_FALSE(dialog.Choose(CHintDialog::CHOICE_DETAIL));
    EXPECT_NE(dialog.BoxText().find("assertion at line 81"), std::string::npos);
    EXPECT_EQ(dialog.Choose(CHintDialog::CHOICE_LINK), GameShell().GetTextA(33).rfind("http", 0) == 0);
    EXPECT_FALSE(dialog.Choose(CHintDialog::CHOICE_DETAIL));
    EXPECT_EQ(dialog.BoxText().find("assertion at line 81"), std::string::npos);
    EXPECT_FALSE(dialog.IsEnded());
    for (int32_t answer : {-1, int32_t(CHintDialog::CHOICE_CLOSE)}) {
        CHintDialog other;
        other.HandleMessage(CHintDialog::kInitDialog, 0, result);
        EXPECT_FALSE(other.Choose(answer));
        EXPECT_TRUE(other.IsEnded()) << answer;
    }
}

// Only an address of the web is handed to the browser. The link's button shows the address;
// without one the box has no such button, and its second button is OK.
TEST(HintDialog, TheLinkOpensOnlyAnAddressOfTheWeb) {
    const struct {
        const char* address;
        bool opened;
    } cases[] = {{"http://help.example/", true},
                 {"HTTPS://help.example/x", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"", false},
                 {"www.example.com", false}};
    for (const auto& c : cases) {
        struct Link final : CGameShellServices {
            std::string GetTextA(uint32_t id) const override {
                return id == 33 ? address : CGameShellServices::GetTextA(id);
            }
            std::string address;
        } shell;
        shell.address = c.address;
        CGameShellServices* previous = SetGameShell(&shell);
        CHintDialog dialog;
        int32_t result = 0;
        dialog.HandleMessage(CHintDialog::kInitDialog, 0, result);
        const std::vector<std::string> buttons = dialog.BoxButtons();
        const bool linked = c.address[0] != '\0';
        ASSERT_EQ(buttons.size(), linked ? 3u : 2u) << c.address;
        if (linked) {
            EXPECT_EQ(buttons[CHintDialog::CHOICE_LINK], c.address);
        }
        EXPECT_EQ(dialog.ChoiceOf(1), linked ? CHintDialog::CHOICE_LINK : CHintDialog::CHOICE_CLOSE);
        EXPECT_EQ(dialog.ChoiceOf(-1), CHintDialog::CHOICE_CLOSE) << "a box that could not be shown";
        EXPECT_EQ(dialog.Choose(dialog.ChoiceOf(1)), c.opened) << c.address;
        EXPECT_EQ(dialog.IsEnded(), !linked) << c.address;
        SetGameShell(previous);
    }
}

TEST(HintDialog, ShowHandsTheHintToTheMessageBoxWithoutBlocking) {
    // No display: nobody to answer the box.
    const orvotest::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    platform::ReportCapture capture;
    CHintDialog dialog;
    dialog.SetDetails(u"details here");
    EXPECT_EQ(dialog.Show(), 217);
    EXPECT_TRUE(dialog.IsEnded());
    const auto boxes = capture.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Hint");
    EXPECT_NE(boxes[0].text.find("details here"), std::string::npos);
}

}  // namespace
