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

// The basis is the view of the camera in use, whatever its kind: the first vector toward the
// screen's right, the second up the screen (away from the camera, which looks along
// (sin yaw, 0, cos yaw)), and the yaw kept for the edge-scroll camera. A new map has the view of
// a camera looking along -x.
TEST(InputMap, TheBasisIsTheScreensRightAndUpOfTheCameraInUse) {
    const struct {
        int32_t view;
        float yaw, right[3], up[3];
    } cases[] = {
        {0, 1.5707964f, {0, 0, -16}, {16, 0, 0}},   // looking along +x
        {0, -1.5707964f, {0, 0, 16}, {-16, 0, 0}},  // along -x
        {1, 0.0f, {16, 0, 0}, {0, 0, 16}},          // along +z
        {5, 3.1415927f, {-16, 0, 0}, {0, 0, -16}},  // along -z
    };
    for (const auto& c : cases) {
        CInputMap map(c.view, nullptr);
        map.UpdateBasis(c.yaw);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(map.m_Forward[i], c.right[i], 1e-4) << c.yaw;
            EXPECT_NEAR(map.m_Side[i], c.up[i], 1e-4) << c.yaw;
        }
        EXPECT_FLOAT_EQ(map.m_Yaw, c.yaw);
        // From up to right the same quarter turn in every view: none is mirrored.
        EXPECT_NEAR(map.m_Side[2] * map.m_Forward[0] - map.m_Side[0] * map.m_Forward[2], 256.0f, 1e-2);
    }
    const CInputMap fresh(0, nullptr);
    EXPECT_FLOAT_EQ(fresh.m_Forward[2], 16.0f);
    EXPECT_FLOAT_EQ(fresh.m_Side[0], -16.0f);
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
