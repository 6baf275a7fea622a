/*
 * Checks the camera shake, the copying of a view and the radar chart's geometry by their numbers.
 * The camera tests read offsets and positions directly; the chart test needs the engine on the
 * headless back end and compares corners, texture coordinates and corner counts with values worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "platform/Report.h"
#include "system/ShakeCamera.h"

namespace {

TEST(ShakeCamera, ShakesUpNothingDownNothingShrinking) {
    CShakeCamera camera;
    camera.StartShake(8, 0.5f);
    // One frame is spent per ApplyView. An even number of frames left swings up and down in turn,
    // scaled by the share left, and an odd number gives zero: 6 of 8 left give -0.5 * 6 / 8 =
    // -0.375. The last two entries check that a finished shake stays still.
    const float expected[] = {0.5f, 0.0f, -0.375f, 0.0f, 0.25f, 0.0f, -0.125f, 0.0f, 0.0f, 0.0f};
    for (float offset : expected) {
        camera.ApplyView();
        EXPECT_NEAR(camera.GetPosition().y, offset, 1e-5f);
    }
    EXPECT_EQ(camera.m_iShakeFrame, 0);
    for (int frames : {0, -3}) {
        camera.StartShake(frames, 1.0f);
        camera.ApplyView();
        EXPECT_EQ(camera.GetPosition().y, 0.0f) << frames;
    }
}

TEST(ShakeCamera, PlacesAndCopiesTheViewButNotTheShake) {
    CShakeCamera camera;
    camera.m_vPosition = OrvoVec3(1.0f, 2.0f, 3.0f);
    camera.m_fHeight = 4.0f;
    camera.StartShake(4, 1.0f);
    CShakeCamera copy;
    copy.CopyView(camera);
    EXPECT_EQ(copy.m_iShakeFrame, 0);
    copy.Update(0.0f, false, true);
    EXPECT_NEAR(copy.GetPosition().x, 1.0f, 1e-5f);
    // The height is added to the copied y: 2 + 4 = 6.
    EXPECT_NEAR(copy.GetPosition().y, 6.0f, 1e-5f);
    EXPECT_NEAR(copy.GetPosition().z, 3.0f, 1e-5f);
}

// The chart's entity takes its geometry into hardware buffers: the engine on the headless back
// end.
class RadarChart : public ::testing::Test {
protected:
    void SetUp() override { m_Backend.Register(); }
    platform::ReportCapture m_Reports;
    OrvoRenderManager m_Manager{nullptr};
    OrvoHeadlessBackend m_Backend;
};

TEST_F(RadarChart, CornersTextureCoordinatesAndClamping) {
    // Out-of-range values are clamped in this array itself. Size 110 gives a radius of 55, and a
    // texture coordinate is 0.5 + position / 110, so the clamped zero puts corner 3 at the centre,
    // 0.5, 0.5.
    float values[4] = {1.0f, 1.7f, 1.0f, -0.2f};
    CRadarChartNode chart(values, 110, "star", "status_star.png", 4);
    ASSERT_EQ(chart.GetCornerCount(), 4);
    EXPECT_EQ(values[1], 1.0f);
    EXPECT_EQ(values[3], 0.0f);
    const float positions[4][2] = {{0, 55}, {55, 0}, {0, -55}, {0, 0}};
    const float coords[4][2] = {{0.5f, 1.0f}, {1.0f, 0.5f}, {0.5f, 0.0f}, {0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(chart.GetPositions()[i].x, positions[i][0], 1e-4f) << i;
        EXPECT_NEAR(chart.GetPositions()[i].y, positions[i][1], 1e-4f) << i;
        EXPECT_NEAR(chart.GetTextureCoords()[i].x, coords[i][0], 1e-5f) << i;
        EXPECT_NEAR(chart.GetTextureCoords()[i].y, coords[i][1], 1e-5f) << i;
    }
    ASSERT_NE(chart.GetEntity(), nullptr);
    EXPECT_EQ(chart.GetChildNum(), 1u);
    chart.BuildEntity();
    EXPECT_EQ(chart.GetChildNum(), 1u) << "the entity is made anew, not added twice";
    for (const auto& box : m_Reports.Boxes())
        EXPECT_EQ(box.text.find("Unable to set"), std::string::npos) << box.text;

    float three[3] = {1, 1, 1};
    chart.SetValues(three, 100, "star", "t.png", 2);
    EXPECT_EQ(chart.GetCornerCount(), 3) << "fewer than three corners make three";

    float seven[7] = {1, 1, 1, 1, 1, 1, 1};
    chart.SetValues(seven, 2, "star", "t.png", 7);
    // 360 / 7 is cut to 51, so corner 6 stands at 306 degrees. With x passed first, atan2 measures
    // from straight up, which gives -54.
    const OrvoVec3 last = chart.GetPositions()[6];
    const float gap = std::atan2(last.x, last.y) * 180.0f / 3.14159265f;
    EXPECT_NEAR(gap, -54.0f, 1e-3f) << "51-degree steps leave 54 degrees between corner 6 and corner 0";
}

}  // namespace
