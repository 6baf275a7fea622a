// Views and cameras: settings, screen and scissor rectangles, picking rays.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

// Notes the view's scissor rectangle and the current view while it is drawn.
class ViewProbe : public OrvoRenderable {
public:
    ViewProbe() { Dependent(false); }
    OrvoRect<unsigned int> scissor;
    const OrvoView* current = nullptr;

protected:
    bool isVisible() const override { return true; }
    void Render() override {
        current = OrvoView::GetCurrent();
        if (const OrvoRect<unsigned int>* r = current != nullptr ? current->GetScissorRect() : nullptr)
            scissor = *r;
    }
};

TEST(OrvoView, ANewViewComputesItsProjectionOnItsFirstUpdateAndOnlyAfterAChange) {
    OrvoView view;
    EXPECT_EQ(view.GetProjectionMode(), OrvoView::PM_0);
    EXPECT_EQ(view.GetFov(), 60.0f);
    EXPECT_EQ(view.GetAspect(), 1.0f);
    EXPECT_EQ(view.GetNearClip(), 0.1f);
    EXPECT_EQ(view.GetFarClip(), 10000.0f);
    EXPECT_TRUE(view.IsChanged());
    EXPECT_EQ(view.GetScissorRect(), nullptr);
    EXPECT_EQ(view.GetView(), &view);
    EXPECT_EQ(view.GetViewMatrix(), mat4_identity);
}

using ViewScene = SceneFixture;

TEST_F(ViewScene, SettingsMarkTheViewChangedOnlyWhenTheyChange) {
    scene->Update(0.0f, false, true);
    EXPECT_FALSE(camera->IsChanged());
    const OrvoMat4A16 projection = camera->GetProjectionMatrix();
    EXPECT_NEAR(projection[0].x, 1.0f, 1e-5f);  // 90 degrees
    camera->SetFov(90.0f);
    EXPECT_FALSE(camera->IsChanged());
    camera->SetFov(60.0f);
    EXPECT_TRUE(camera->IsChanged());
    scene->Update(0.0f, false, true);
    EXPECT_GT(camera->GetProjectionMatrix()[0].x, 1.5f);
    EXPECT_FLOAT_EQ(camera->GetFrustum().GetFarDistance(), 100.0f);

    // The whole target as the screen rectangle changes nothing of the picture.
    const OrvoRect<float> whole(0, 0, 1, 1);
    camera->SetScreenRect(&whole);
    EXPECT_TRUE(camera->IsChanged());
    const OrvoMat4A16 before = camera->GetProjectionMatrix();
    scene->Update(0.0f, false, true);
    EXPECT_EQ(camera->GetProjectionMatrix(), before);
    // Its left half fills the target: twice as wide, moved right.
    const OrvoRect<float> left(0, 0, 0.5f, 1);
    camera->SetScreenRect(&left);
    scene->Update(0.0f, false, true);
    EXPECT_FLOAT_EQ(camera->GetProjectionMatrix()[0].x, 2.0f * before[0].x);
}

TEST_F(ViewScene, AScissorRectangleIsPlacedAtItsAnchorOfTheTarget) {
    OrvoHeadlessRenderWindow* big = static_cast<OrvoHeadlessRenderWindow*>(
        rs->CreateRenderWindow("big", 800, 600, true, nullptr, nullptr));
    window->SetScene(nullptr);
    big->SetScene(scene);
    ViewProbe* probe = new ViewProbe();
    *camera << probe;
    const OrvoRect<float> rect(-100, 50, 100, -50);
    camera->SetScissorRect(&rect, ORVOALIGN_CENTER_MIDDLE);
    // Before it is drawn: the rectangle's own numbers, y turned over.
    EXPECT_EQ(*camera->GetScissorRect(), (OrvoRect<unsigned int>(unsigned(-100), unsigned(-50), 100, 50)));
    scene->Update(0.0f, false, true);
    rs->RenderWindow("big");
    EXPECT_EQ(probe->current, camera);
    EXPECT_EQ(probe->scissor, (OrvoRect<unsigned int>(300, 250, 500, 350)));
    EXPECT_EQ(OrvoView::GetRenderTargetWidth(), 800u);
    EXPECT_EQ(OrvoView::GetCurrent(), nullptr);
    big->SetScene(nullptr);
}

TEST_F(ViewScene, ANestedViewHandsTheOuterOneBackWhenItEnds) {
    OrvoView* inner = new OrvoView(OrvoString("inner"));
    ViewProbe* after = new ViewProbe();
    *camera << inner << after;
    scene->Update(0.0f, false, true);
    rs->RenderAllWindows();
    EXPECT_EQ(after->current, camera);
}

TEST_F(ViewScene, CameraRaysStartOnTheNearPlaneAndHitPlanesInFront) {
    camera->WTranslate(0, 5, 0);
    camera->RotateX(OrvoMath::HALF_PI);  // looking down -y
    scene->Update(0.0f, false, true);
    OrvoVec3 start, direction;
    ASSERT_TRUE(camera->CaptureRay(OrvoVec2(0.5f, 0.5f), start, direction));
    EXPECT_NEAR(start.y, 5.0f - 0.1f, 1e-5f);
    EXPECT_NEAR(direction.y, -1.0f, 1e-5f);

    OrvoVec3 hit;
    ASSERT_TRUE(camera->CapturePlane(OrvoVec2(0.5f, 0.5f), OrvoVec4(0, 1, 0, 0), hit));  // the ground y = 0
    EXPECT_NEAR(hit.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.z, 0.0f, 1e-4f);
    // A corner of the screen meets the ground off centre: (1, 1) is up and right.
    ASSERT_TRUE(camera->CapturePlane(OrvoVec2(1.0f, 1.0f), OrvoVec4(0, 1, 0, 0), hit));
    EXPECT_NEAR(hit.x, 5.0f, 1e-3f);
    EXPECT_GT(std::fabs(hit.z), 1.0f);
    EXPECT_FALSE(camera->CapturePlane(OrvoVec2(0.5f, 0.5f), OrvoVec4(1, 0, 0, -2), hit));   // parallel
    EXPECT_FALSE(camera->CapturePlane(OrvoVec2(0.5f, 0.5f), OrvoVec4(0, 1, 0, -10), hit));  // behind
}

// The ray through a point of the screen meets what the projection draws there, however the
// render system reads the field of view (here across the height of a wide screen).
TEST_F(ViewScene, ACameraRayRunsThroughWhatTheProjectionShowsAtThePoint) {
    camera->SetFov(40.0f);
    camera->SetAspect(4.0f / 3.0f);
    camera->WTranslate(1, 2, -3);
    scene->Update(0.0f, false, true);
    const OrvoMat4A16 viewProjection = camera->GetViewMatrix() * camera->GetProjectionMatrix();
    for (const OrvoVec3& world :
         {OrvoVec3(-2.1f, 1.0f, 6.0f), OrvoVec3(3.0f, -1.5f, 9.0f), OrvoVec3(1, 2, 4)}) {
        SCOPED_TRACE(world.x);
        // Row vectors: the point times the view and the projection.
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = world.x * viewProjection[0][c] + world.y * viewProjection[1][c] +
                      world.z * viewProjection[2][c] + viewProjection[3][c];
        const OrvoVec2 point(0.5f + 0.5f * clip[0] / clip[3], 0.5f + 0.5f * clip[1] / clip[3]);
        OrvoVec3 start, direction;
        ASSERT_TRUE(camera->CaptureRay(point, start, direction));
        const float t = (world.z - start.z) / direction.z;
        EXPECT_NEAR(start.x + t * direction.x, world.x, 1e-3f);
        EXPECT_NEAR(start.y + t * direction.y, world.y, 1e-3f);
    }
}

}  // namespace
}  // namespace scenetest
