// Every scene of the table through both back ends: the OpenGL pictures must be the headless
// back end's, within a few steps per channel wherever the picture is smooth.

#include <cstdlib>
#include <filesystem>

#include "Backend/OrvoHeadlessBackend.h"
#include "render/GL/GLScene.h"

namespace gl_test {
namespace {

using render_scenes::Scene;
using render_scenes::Scenes;

// Runs the scene on the headless back end and returns its picture, the reference the other
// pictures are compared with. The window system is made current before the back end exists and
// cleared only after the inner scope has destroyed it; the image is declared outside that scope so
// that it outlives both.
OrvoRaster::Framebuffer Headless(const Scene& scene) {
    OrvoMemoryWindowSystem windows;
    OrvoWindowSystem::SetCurrent(&windows);
    OrvoRaster::Framebuffer image;
    {
        OrvoHeadlessBackend backend;
        OrvoHeadlessRenderSystem* rs = backend.GetRenderSystem();
        auto* window = static_cast<OrvoHeadlessRenderWindow*>(rs->CreateRenderWindow(
            "test", render_scenes::kSize, render_scenes::kSize, true, nullptr, nullptr));
        image = render_scenes::RunScene(scene, rs, window);
    }
    OrvoWindowSystem::SetCurrent(nullptr);
    return image;
}

// Takes the same path as Headless through the OpenGL back end. If that can't be created, the test
// is marked failed, the returned framebuffer is a default one and *software keeps the caller's
// value.
OrvoRaster::Framebuffer OnCard(const Scene& scene, const OrvoGLSettings& settings, bool* software = nullptr) {
    OrvoMemoryWindowSystem windows;
    OrvoWindowSystem::SetCurrent(&windows);
    OrvoRaster::Framebuffer image;
    std::string why;
    OrvoGLBackend* backend = OrvoGLBackend::Create(settings, why);
    EXPECT_NE(backend, nullptr) << why;
    // EXPECT_NE doesn't end the function, so a null back end still gets here and must be skipped.
    if (backend) {
        OrvoGLRenderSystem* rs = backend->GetRenderSystem();
        auto* window = static_cast<OrvoHeadlessRenderWindow*>(rs->CreateRenderWindow(
            "test", render_scenes::kSize, render_scenes::kSize, true, nullptr, nullptr));
        image = render_scenes::RunScene(scene, rs, window);
        // Read before the delete below, as rs was obtained from the back end.
        if (software) *software = rs->IsSoftware();
        delete backend;
    }
    OrvoWindowSystem::SetCurrent(nullptr);
    return image;
}

// Both pictures go beside the test's output when they disagree, to be looked at.
void Keep(const Scene& scene, const OrvoRaster::Framebuffer& headless, const OrvoRaster::Framebuffer& card) {
    const char* folder = std::getenv("ORVO_RENDER_COMPARE_DIR");
    const std::filesystem::path dir =
        folder ? folder : std::filesystem::temp_directory_path() / "orvo-render-compare";
    std::error_code ignored;
    // With an error_code this overload reports a failure there instead of throwing, so a folder
    // that can't be made doesn't end the test here.
    std::filesystem::create_directories(dir, ignored);
    OrvoRaster::SavePng(headless, (dir / (std::string(scene.name) + "-headless.png")).string());
    OrvoRaster::SavePng(card, (dir / (std::string(scene.name) + "-gl.png")).string());
}

// Returns an empty string when the pictures agree, else the reason they don't. Sparse scenes get a
// tolerance 8 wider and no minimum count of compared pixels.
std::string Compare(const Scene& scene, const OrvoRaster::Framebuffer& a, const OrvoRaster::Framebuffer& b) {
    if (scene.sparse) return render_scenes::CompareSparse(a, b, 0xFF000000u, kCompareTolerance + 8);
    // Counts the pixels CompareSolid judged. Of 1000 pixels at least 250 must count: 249 fails
    // even if each of them matched.
    size_t compared = 0;
    std::string why = render_scenes::CompareSolid(a, b, kCompareTolerance, kCompareEdge, &compared);
    // A picture of nothing but edges would agree by default.
    if (why.empty() && compared < a.color.size() / 4)
        why = "only " + std::to_string(compared) + " pixels were smooth enough to compare";
    return why;
}

// The parameter is an index into Scenes().
class GLSceneTable : public ::testing::TestWithParam<size_t> {};

TEST_P(GLSceneTable, OpenGLDrawsTheHeadlessPicture) {
    const Scene& scene = Scenes()[GetParam()];
    const OrvoRaster::Framebuffer headless = Headless(scene);
    // Starts as true so that a back end that was never created also fails the check below.
    bool software = true;
    const OrvoRaster::Framebuffer card = OnCard(scene, OrvoGLSettings(), &software);
    EXPECT_FALSE(software) << "the scene fell back to the rasteriser";
    const std::string why = Compare(scene, headless, card);
    // With ORVO_RENDER_COMPARE_DIR set every pair is kept, to be looked at side by side.
    if (!why.empty() || std::getenv("ORVO_RENDER_COMPARE_DIR")) Keep(scene, headless, card);
    EXPECT_TRUE(why.empty()) << scene.name << ": " << why;
}

std::string SceneName(const ::testing::TestParamInfo<size_t>& info) {
    return Scenes()[info.param].name;
}

// Range leaves out its end, so a table of 3 scenes gives the indices 0, 1 and 2.
INSTANTIATE_TEST_SUITE_P(Scenes, GLSceneTable, ::testing::Range<size_t>(0, Scenes().size()), SceneName);

TEST(GLSceneFormats, CompressedTexturesAreDecodedWithoutTheExtension) {
    OrvoGLSettings plain;
    plain.disabledExtensions = {"GL_EXT_texture_compression_s3tc"};
    for (const Scene& scene : Scenes()) {
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        if (std::string(scene.name).rfind("FormatDxt", 0) != 0) continue;
        const OrvoRaster::Framebuffer headless = Headless(scene);
        const std::string compressed = Compare(scene, headless, OnCard(scene, OrvoGLSettings()));
        // Both OpenGL pictures are held against the one headless picture, and differ only in
        // whether the extension is disabled.
        const std::string decoded = Compare(scene, headless, OnCard(scene, plain));
        EXPECT_TRUE(compressed.empty()) << scene.name << " compressed: " << compressed;
        EXPECT_TRUE(decoded.empty()) << scene.name << " decoded: " << decoded;
    }
}

}  // namespace
}  // namespace gl_test
