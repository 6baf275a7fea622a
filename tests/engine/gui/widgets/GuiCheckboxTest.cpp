#include "engine/gui/widgets/WidgetTestSupport.h"

using namespace guitest;

namespace {

class CheckboxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        box = Create<CCheckbox>("Orvo/Checkbox", "Box", 100, 100, 50, 20);
        for (const char* event : {"MouseButtonDown", "CheckStateChanged", "MouseButtonUp", "CaptureLost"})
            log.Watch(box, event);
    }
    CCheckbox* box = nullptr;
    EventLog log;
};

}  // namespace

TEST_F(CheckboxTest, ClickOverTheBoxTogglesInOrder) {
    Press(110, 110);
    EXPECT_TRUE(box->IsPushed());
    EXPECT_TRUE(box->IsCapturedByThis());
    Release(110, 110);
    EXPECT_TRUE(box->IsSelected());
    EXPECT_FALSE(box->IsPushed());
    EXPECT_EQ(CWindow::GetCaptureWindow(), nullptr);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Box:MouseButtonDown", "Box:CheckStateChanged",
                                                     "Box:MouseButtonUp", "Box:CaptureLost"}));
    EXPECT_EQ(U8(box->GetProperty(S("Selected"))), "True");
}

TEST_F(CheckboxTest, ReleaseElsewhereOrWithOtherButtonsNeverToggles) {
    Press(110, 110);
    Release(400, 400);  // dragged off: still gets the release, gives capture back
    EXPECT_FALSE(box->IsSelected());
    EXPECT_EQ(CWindow::GetCaptureWindow(), nullptr);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"Box:MouseButtonDown", "Box:MouseButtonUp", "Box:CaptureLost"}));

    log.entries.clear();
    Release(110, 110);  // not pushed: no toggle, but handled
    EXPECT_FALSE(box->IsSelected());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Box:MouseButtonUp"}));

    Press(110, 110);
    log.entries.clear();
    EXPECT_FALSE(Inject(Button(E_BE_MB_UP, 1, 110, 110)));  // right button: unhandled, capture kept
    EXPECT_FALSE(box->IsSelected());
    EXPECT_TRUE(box->IsCapturedByThis());
}

TEST_F(CheckboxTest, ChildCoveringTheBoxStopsTheToggle) {
    Make("Cover", box, 0, 0, 20, 20);
    Press(140, 110);
    Release(105, 105);  // over the child
    EXPECT_FALSE(box->IsSelected());
}

TEST_F(CheckboxTest, SettingTheSameStateFiresNothing) {
    box->SetSelected(false);
    EXPECT_TRUE(log.entries.empty());
    box->SetProperty(S("Selected"), S("true"));
    box->SetProperty(S("Selected"), S("False"));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Box:CheckStateChanged", "Box:CheckStateChanged"}));
    EXPECT_TRUE(box->TestClassName(S("CButtonBase")));
    EXPECT_FALSE(box->TestClassName(S("CPushButton")));
}
