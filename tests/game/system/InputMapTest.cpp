// The key and pad map: default bindings, what a logical input reads from the frame's buffers,
// and the movement basis by camera kind, half and team.

#include <gtest/gtest.h>

#include "game/system/SystemTestSupport.h"
#include "system/InputMap.h"

namespace {

TEST(InputMap, ANewMapAnswersArrowsLettersAndThePad) {
    CInputBuffers buffers;
    CInputMap map(0, &buffers);
    buffers.keyTrigger[30] = 2;  // A went down
    EXPECT_TRUE(map.IsPressed(203));
    EXPECT_FALSE(map.IsDown(203));
    buffers.keyTrigger[30] = 1;
    EXPECT_TRUE(map.IsDown(203));
    buffers.padTrigger[147] = 2;
    EXPECT_TRUE(map.IsPressed(8203));
    buffers.padTrigger[147] = 0;
    buffers.padTrigger[146] = 2;
    EXPECT_TRUE(map.IsPressed(8203));
    EXPECT_FALSE(map.IsPressed(9999));
    EXPECT_EQ(map.GetState(9999), 0);
    EXPECT_EQ(map.m_Bindings.size(), 16u);
}

TEST(InputMap, KeyboardDefaultsAloneLeaveThePadUnbound) {
    CInputBuffers buffers;
    CInputMap map(0, &buffers);
    map.BindKeyboardDefaults();
    buffers.padTrigger[6] = 2;
    EXPECT_FALSE(map.IsPressed(8193));
    map.BindPadDefaults();
    EXPECT_TRUE(map.IsPressed(8193));
    EXPECT_FALSE(map.Bind(500, 3, CInputMap::DEVICE_MOUSE));
    EXPECT_TRUE(map.Bind(500, 4, CInputMap::DEVICE_MOUSE));
    buffers.mouseState[4] = true;
    EXPECT_NE(map.GetState(500), 0);
    // A binding past its device's buffer reads nothing.
    map.Bind(501, 4000, CInputMap::DEVICE_KEYBOARD);
    EXPECT_EQ(map.GetState(501), 0);
}

TEST(InputMap, AHeldKeyIsPressedInItsFirstFrameOnly) {
    CInputBuffers buffers;
    CInputMap map(0, &buffers);
    EXPECT_EQ(map.GetState(203), 0);
    buffers.keyState[203] = true;
    buffers.keyTrigger[203] = 2;
    EXPECT_TRUE(map.IsPressed(203));
    EXPECT_NE(map.GetState(203), 0);
    buffers.ClearTriggers();
    EXPECT_FALSE(map.IsPressed(203));
    EXPECT_NE(map.GetState(203), 0);
}

TEST(InputMap, TheBasisFollowsCameraHalfAndTeam) {
    const struct {
        int32_t view, half, team;
        float forward[3], side[3], yaw;
    } cases[] = {
        {0, 0, 0, {0, 0, -16}, {16, 0, 0}, 1.5707964f},   {0, 0, 1, {0, 0, 16}, {-16, 0, 0}, -1.5707964f},
        {11, 1, 0, {0, 0, 16}, {-16, 0, 0}, -1.5707964f}, {0, 1, 1, {0, 0, -16}, {16, 0, 0}, 1.5707964f},
        {1, 0, 0, {16, 0, 0}, {0, 0, 16}, 0.0f},
    };
    for (const auto& c : cases) {
        CInputMap map(c.view, nullptr);
        map.m_Half = c.half;
        map.m_Yaw = 9.0f;
        map.UpdateBasis(c.team);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(map.m_Forward[i], c.forward[i], 1e-5) << c.view << c.half << c.team;
            EXPECT_NEAR(map.m_Side[i], c.side[i], 1e-5);
        }
        EXPECT_FLOAT_EQ(map.m_Yaw, c.yaw);
    }
    CInputMap other(5, nullptr);
    other.UpdateBasis(0);
    EXPECT_FLOAT_EQ(other.m_Forward[2], 16.0f);
    EXPECT_FLOAT_EQ(other.m_Side[0], -16.0f);
}

struct Mode final : ORVO_COnBasicEvent {
    unsigned OnKeyboardKeyDown(ORVO_UEvent*) override { return ++keys; }
    unsigned keys = 0;
};

TEST(MatchInputHandler, EventsGoToTheCurrentModeOnly) {
    Mode mode;
    CMatchInputHandler::SetModeTarget(1, &mode);
    CMatchInputHandler handler;
    ORVO_UEvent event{};
    EXPECT_EQ(handler.OnKeyboardKeyDown(&event), 1u);  // no data object: no mode
    EXPECT_EQ(mode.keys, 0u);
    EXPECT_EQ(handler.GetId(), 0u);
    EXPECT_STREQ(handler.GetName(), "Unknown");
    {
        systemtest::DataObjects data(MODE_NORMAL);
        EXPECT_EQ(handler.OnKeyboardKeyDown(&event), 1u);
        EXPECT_EQ(mode.keys, 1u);
        SYSTEMINFO->m_ModeType = MODE_PRACTICE;  // a mode without a receiver
        EXPECT_EQ(handler.OnKeyboardKeyDown(&event), 1u);
        EXPECT_EQ(mode.keys, 1u);
    }
    CMatchInputHandler::SetModeTarget(1, nullptr);
}

}  // namespace
