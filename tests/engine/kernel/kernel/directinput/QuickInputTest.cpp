// Presses and releases faster than the polls, as a hand or a busy frame gives them: SDL events
// through the pump into the devices, the click recognisers and the kernel's events. Each row of
// a table is the events pushed before one input step; a key or button that changes several
// times between two polls is read one change per poll, so nothing is lost and the recognisers'
// own rules (ClickManagerTest.cpp) decide what is a click.

#include <string>
#include <vector>

#include "engine/kernel/kernel/WindowFixture.h"

namespace kerneltest {
namespace {

// One input step: the left button's changes pushed before it ('d' down, 'u' up).
using Steps = std::vector<std::string>;

class QuickInput : public WindowTest {
protected:
    void SetUp() override {
        StartWindow();
        ORVO_SetupMouseDefaultClick();
        ORVO_SetupMouseDefaultDClick();
        PushMotion(40, 30, 40, 30);
        Frame();
        TakeEvents();
    }

    // The kinds of the mouse's button, click and double-click events over the steps, and quiet
    // steps after them (enough for every change a burst keeps to be read).
    std::vector<uint16_t> Play(const Steps& steps) {
        std::vector<uint16_t> kinds;
        auto take = [&] {
            for (uint16_t kind : Kinds(TakeEvents()))
                if (kind != E_BE_M_MOVE) kinds.push_back(kind);
        };
        for (const std::string& step : steps) {
            for (char change : step) PushButton(SDL_BUTTON_LEFT, change == 'd', 40, 30);
            Frame();
            take();
        }
        for (int quiet = 0; quiet < 8; ++quiet) {
            Frame();
            take();
        }
        return kinds;
    }
};

constexpr uint16_t kDown = E_BE_MB_DOWN, kUp = E_BE_MB_UP, kClick = E_BE_M_CLICK, kDClick = E_BE_M_DCLICK;

TEST_F(QuickInput, PressesAndReleasesBetweenTwoPollsAreClicksByTheRecognisersRules) {
    const struct Case {
        const char* what;
        Steps steps;
        std::vector<uint16_t> kinds;
    } cases[] = {
        {"a click over two polls", {"d", "u"}, {kDown, kUp, kClick}},
        {"a press and release within one poll", {"du"}, {kDown, kUp, kClick}},
        {"a double click, one click in each of two polls",
         {"du", "du"},
         {kDown, kUp, kClick, kDown, kDClick, kUp}},
        {"a double click within one poll", {"dudu"}, {kDown, kUp, kClick, kDown, kDClick, kUp}},
        {"a release and a new press within one poll",
         {"d", "ud", "u"},
         {kDown, kUp, kClick, kDown, kDClick, kUp}},
        {"a triple click within one poll: one double click, then a click",
         {"dududu"},
         {kDown, kUp, kClick, kDown, kDClick, kUp, kDown, kUp, kClick}},
        {"a held button", {"d", "", "", "u"}, {kDown, kUp, kClick}},
        {"a repeated state changes nothing", {"dd", "uu"}, {kDown, kUp, kClick}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Apart by more than the double-click interval, so that no case runs into the next.
        for (int idle = 0; idle < 10; ++idle) Frame();
        TakeEvents();
        EXPECT_EQ(Play(c.steps), c.kinds);
        EXPECT_FALSE(ORVO_CheckMousePress(0));
    }
}

// A burst longer than the devices keep loses whole press-release pairs from its start, never
// its end: the button ends up as the events left it.
TEST_F(QuickInput, ALongBurstKeepsItsLastChangesAndItsFinalState) {
    const std::vector<uint16_t> released = Play({std::string(20, 'd') + "udududududududududud"});
    ASSERT_FALSE(released.empty());
    EXPECT_EQ(released.front(), kDown);
    EXPECT_EQ(released.back(), kDown);
    EXPECT_TRUE(ORVO_CheckMousePress(0));
    PushButton(SDL_BUTTON_LEFT, false, 40, 30);
    Frame();
    EXPECT_EQ(OfKind(TakeEvents(), kUp).size(), 1u);
    EXPECT_FALSE(ORVO_CheckMousePress(0));
}

TEST_F(QuickInput, AKeyTappedWithinOnePollIsSeenDownThenUp) {
    PushKey(SDL_SCANCODE_RETURN, true);
    PushKey(SDL_SCANCODE_RETURN, false);
    Frame();
    auto events = TakeEvents();
    ASSERT_EQ(OfKind(events, E_BE_KB_DOWN).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_KB_DOWN)[0].key.scan_code, 28);
    EXPECT_TRUE(OfKind(events, E_BE_KB_UP).empty());
    Frame();
    events = TakeEvents();
    ASSERT_EQ(OfKind(events, E_BE_KB_UP).size(), 1u);
    EXPECT_EQ(OfKind(events, E_BE_KB_UP)[0].key.scan_code, 28);
}

}  // namespace
}  // namespace kerneltest
