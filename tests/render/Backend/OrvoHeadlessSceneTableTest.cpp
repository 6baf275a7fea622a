// The scene table through the headless back end: every scene draws, and shows what it must
// where the table says so.

#include <gtest/gtest.h>

#include "Backend/OrvoHeadlessBackend.h"
#include "render/Scenes/RenderScenes.h"

namespace render_scenes {
namespace {

// Draws every scene of the shared table on a fresh headless back end and checks the picture twice,
// against the scene's own probes and against the reference pixel path. The test parameter is an
// index into Scenes(). SetUp installs the window system before the back end makes its window, and
// TearDown deletes the back end before taking the window system away.
class HeadlessSceneTable : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pBackend = new OrvoHeadlessBackend();
        rs = m_pBackend->GetRenderSystem();
        window = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow("test", kSize, kSize, true, nullptr, nullptr));
    }
    void TearDown() override {
        delete m_pBackend;
        OrvoWindowSystem::SetCurrent(nullptr);
    }

    OrvoMemoryWindowSystem m_Windows;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoHeadlessRenderSystem* rs = nullptr;
    OrvoHeadlessRenderWindow* window = nullptr;
};

TEST_P(HeadlessSceneTable, SceneDrawsWhatItMust) {
    const Scene& scene = Scenes()[GetParam()];
    const OrvoRaster::Framebuffer image = RunScene(scene, rs, window);
    ASSERT_EQ(image.width, kSize);
    // Only opaque black, 0xFF000000, counts as undrawn, so a scene that draws nothing but black
    // fails here.
    const size_t drawn = size_t(
        std::count_if(image.color.begin(), image.color.end(), [](uint32_t c) { return c != 0xFF000000u; }));
    EXPECT_GT(drawn, 0u) << scene.name;
    for (const Scene::Probe& probe : scene.probes)
        EXPECT_LE(ChannelDelta(OrvoRaster::ReadPixel(image, probe.x, probe.y), probe.argb), 3)
            << scene.name << " at (" << probe.x << ", " << probe.y << "): " << std::hex
            << OrvoRaster::ReadPixel(image, probe.x, probe.y);
}

// The per-pixel path is the rasteriser's definition: the default path draws its picture exactly.
TEST_P(HeadlessSceneTable, TheDefaultPathDrawsThePerPixelPicture) {
    const Scene& scene = Scenes()[GetParam()];
    const OrvoRaster::Framebuffer image = RunScene(scene, rs, window);
    // The first back end goes before the second is made; image is held by value and outlives it.
    // TearDown then deletes the second through the same pointer.
    delete m_pBackend;
    OrvoHeadlessSettings settings;
    settings.nPixelPath = OrvoRaster::kPathReference;
    m_pBackend = new OrvoHeadlessBackend(settings);
    rs = m_pBackend->GetRenderSystem();
    window = static_cast<OrvoHeadlessRenderWindow*>(
        rs->CreateRenderWindow("test", kSize, kSize, true, nullptr, nullptr));
    const OrvoRaster::Framebuffer reference = RunScene(scene, rs, window);
    // This must stop the test, since the loop indexes both pictures with one index.
    ASSERT_EQ(image.color.size(), reference.color.size());
    for (size_t i = 0; i < image.color.size(); ++i)
        ASSERT_EQ(image.color[i], reference.color[i])
            << scene.name << " at (" << i % kSize << ", " << i / kSize << ")";
}

// GoogleTest builds the test's name from this, so scene names must be unique and use only letters,
// digits and underscores.
std::string SceneName(const ::testing::TestParamInfo<size_t>& info) {
    return Scenes()[info.param].name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, HeadlessSceneTable, ::testing::Range<size_t>(0, Scenes().size()), SceneName);

}  // namespace
}  // namespace render_scenes
