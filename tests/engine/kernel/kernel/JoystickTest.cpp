// A joystick (SDL's virtual one) through the input devices into the kernel's joystick events and
// readings, and one that is unplugged.

#include <string>

#include "engine/kernel/kernel/WindowFixture.h"
#include "platform/Window.h"

namespace kerneltest {
namespace {

// The virtual stick is attached and opened in SetUp, before a test calls StartWindow, so the
// kernel finds it when it creates its joystick device.
class JoystickTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_video.IsStarted());
        // Six axes, four buttons and one hat; the kernel's button_count of 4 and pov_count of 1
        // come from here.
        m_nIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 6, 4, 1);
        ASSERT_GE(m_nIndex, 0);
        m_pStick = SDL_JoystickOpen(m_nIndex);
        ASSERT_NE(m_pStick, nullptr);
    }
    void TearDown() override {
        if (m_pStick != nullptr) SDL_JoystickClose(m_pStick);
        if (m_bAttached) SDL_JoystickDetachVirtual(m_nIndex);
    }
    // Clearing the handle and the flag keeps TearDown from closing or detaching the stick a second
    // time.
    void Detach() {
        SDL_JoystickClose(m_pStick);
        m_pStick = nullptr;
        SDL_JoystickDetachVirtual(m_nIndex);
        m_bAttached = false;
    }

    platform::VideoSession m_video;
    int m_nIndex = -1;
    SDL_Joystick* m_pStick = nullptr;
    bool m_bAttached = true;
};

TEST_F(JoystickTest, StickHatAndButtonsBecomeVirtualButtons) {
    StartWindow();
    ORVO_SJoystickInfo info{};
    ASSERT_TRUE(ORVO_GetJoystickInfo(info));
    EXPECT_EQ(info.button_count, 4);
    EXPECT_EQ(info.pov_count, 1);
    EXPECT_EQ(info.axis_valve, 100);
    EXPECT_TRUE(m_reports.Contains("ORVO: Creating the joystick device."));

    // The end of SDL's range becomes -1000 on the kernel's, well past the valve of 100, so it
    // counts as a press to the left.
    SDL_JoystickSetVirtualAxis(m_pStick, 0, -32768);
    SDL_JoystickSetVirtualHat(m_pStick, 0, SDL_HAT_RIGHTUP);
    SDL_JoystickSetVirtualButton(m_pStick, 2, SDL_PRESSED);
    Frame();
    std::vector<uint8_t> downs;
    for (const ORVO_UEvent& e : OfKind(TakeEvents(), E_BE_JB_DOWN)) downs.push_back(e.jbtn.btn);
    // The order matters: the real button comes first, then the axis, then the hat.
    EXPECT_EQ(downs, (std::vector<uint8_t>{2, E_DIJ_AXIS_LEFT, E_DIJ_POV_0_UP_RIGHT}));
    ORVO_SAxisPos axes{};
    ORVO_GetJoystickAxisPos(axes, false);
    EXPECT_EQ(axes.x, -1000);
    // Hundredths of a degree clockwise from up, so up-right is 45 * 100.
    EXPECT_EQ(ORVO_GetJoystickPOV(0), 4500u);
    EXPECT_THROW(ORVO_GetJoystickPOV(4), FatalCaught);

    // At the valve itself the stick counts as centred.
    SDL_JoystickSetVirtualAxis(m_pStick, 0, -3277);  // -100 on the kernel's range
    Frame();
    // Only the axis is released; button 2 and the hat are still held.
    EXPECT_EQ(OfKind(TakeEvents(), E_BE_JB_UP).size(), 1u);
    EXPECT_FALSE(ORVO_CheckJoystickPress(E_DIJ_AXIS_LEFT));
    // A valve of 0 is refused and the old one stays.
    EXPECT_FALSE(ORVO_SetAxisValve(0));
    EXPECT_EQ(CDIManager::Instance().Joystick().GetAxisValve(), 100);
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character on, so overlapping matches count too: "aa" occurs twice in
    // "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(JoystickTest, AnUnpluggedJoystickIsRetriedABoundedNumberOfTimesPerPollAndReportedOnce) {
    StartWindow();
    Detach();
    // Cleared after the unplugging, so the count below covers just the 30 frames.
    m_reports.Clear();
    for (int frame = 0; frame < 30; ++frame) Frame();
    EXPECT_EQ(Occurrences(m_reports.Text(), "ORVO: the joystick keeps reporting its input lost"), 1u)
        << m_reports.Text();
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_JB_DOWN).empty());
    // The keyboard goes on.
    PushKey(SDL_SCANCODE_K, true);
    Frame();
    EXPECT_EQ(OfKind(TakeEvents(), E_BE_KB_DOWN).size(), 1u);
}

}  // namespace
}  // namespace kerneltest
