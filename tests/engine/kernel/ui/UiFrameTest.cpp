// The kernel's own frame and widgets: registration, and removal during a notification pass.

#include <functional>

#include "engine/kernel/kernel/KernelFixture.h"
#include "ui/uibase.h"

namespace kerneltest {
namespace {

class Widget : public ORVO_CUIWidget {
public:
    void Response(ORVO_CUIFrame* frame) override {
        ++responses;
        if (onResponse) onResponse(frame);
    }
    int responses = 0;
    std::function<void(ORVO_CUIFrame*)> onResponse;
};

class Button : public ORVO_CUIButton {
public:
    void OnClick(ORVO_CUIFrame*) override { ++clicks; }
    int clicks = 0;
};

class UiFrameTest : public KernelTest {
protected:
    UiFrameTest() { ORVO_InitBase(); }
};

TEST_F(UiFrameTest, WidgetsRegisterOnceAndLeaveAfterThePass) {
    ORVO_CUIFrame frame;
    Widget first, second, third;
    EXPECT_TRUE(frame.Register(&first));
    EXPECT_FALSE(frame.Register(&first));
    EXPECT_FALSE(frame.Register(nullptr));
    frame.Register(&second);
    frame.Register(&third);

    // The first removes itself and the third: the third gets no response in this pass, and
    // both keep their places until the pass ends.
    first.onResponse = [&](ORVO_CUIFrame* f) {
        EXPECT_TRUE(f->Delete(&first));
        EXPECT_TRUE(f->Delete(&third));
        EXPECT_NE(first.GetIndex(), -1);
    };
    frame.NotifyUIWidget();
    EXPECT_EQ(first.responses, 1);
    EXPECT_EQ(second.responses, 1);
    EXPECT_EQ(third.responses, 0);
    EXPECT_EQ(first.GetIndex(), -1);
    EXPECT_EQ(third.GetIndex(), -1);
    EXPECT_EQ(frame.GetWidgetCount(), 1u);
    EXPECT_FALSE(frame.Delete(&third));

    // Clear during a pass makes every widget inactive at once.
    frame.Register(&first);
    second.onResponse = [&](ORVO_CUIFrame* f) { f->Clear(); };
    first.responses = 0;
    frame.NotifyUIWidget();
    EXPECT_EQ(first.responses, 0);
    EXPECT_EQ(first.GetIndex(), -1);
    EXPECT_EQ(second.GetIndex(), -1);
    EXPECT_EQ(frame.GetWidgetCount(), 0u);
}

TEST_F(UiFrameTest, AButtonAnswersClicksOfTheCurrentEvent) {
    ORVO_CUIFrame frame;
    Button button;
    frame.Register(&button);
    ORVO_UEvent click{};
    click.type = E_BE_M_CLICK;
    ORVO_UEvent move{};
    move.type = E_BE_M_MOVE;
    frame.NotifyUIWidget(&click);
    frame.NotifyUIWidget(&move);
    EXPECT_EQ(button.clicks, 1);
    // Without an event to answer, a button cannot respond.
    EXPECT_THROW(frame.NotifyUIWidget(), FatalCaught);
    frame.Delete(&button);
}

}  // namespace
}  // namespace kerneltest
