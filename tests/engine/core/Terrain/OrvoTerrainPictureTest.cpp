// A lit, painted terrain drawn the way a game shows it: a sun over rolling hills, two painted
// fields and the control-point hull, judged on the colours read back. Set ORVO_TERRAIN_PICTURE
// to a file path ending in ".png" to keep the first picture (the hull picture goes beside it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Object/OrvoLight.h"
#include "Raster/OrvoRaster.h"
#include "engine/core/Terrain/TerrainFixture.h"

namespace terraintest {
namespace {

struct Rgb {
    int r, g, b;
    explicit Rgb(uint32_t argb) : r((argb >> 16) & 0xFF), g((argb >> 8) & 0xFF), b(argb & 0xFF) {}
};

class TerrainPicture : public TerrainFixture {
protected:
    static constexpr unsigned int kWidth = 192, kHeight = 128;

    void SetUp() override {
        TerrainFixture::SetUp();
        big = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow("picture", kWidth, kHeight, true, nullptr, nullptr));
        big->SetBackgroundColor(OrvoColor(0.3f, 0.5f, 0.8f, 1));
        window->SetScene(nullptr);
        big->SetScene(scene);
        scene->SetAmbientLight(OrvoColor(0.35f, 0.35f, 0.35f, 1));
        OrvoLight* sun = new OrvoLight(OrvoString("sun"));
        sun->SetDiffuseColor(OrvoColor(0.8f, 0.8f, 0.7f, 1));
        sun->LookAt(OrvoVec3(0, 0, 0), OrvoVec3(1, -1.2f, 0.6f), OrvoVec3(0, 1, 0));
        *scene << sun;
        camera->SetAspect(1.5f);
        camera->SetFov(60);
    }
    void TearDown() override {
        big->SetScene(nullptr);
        TerrainFixture::TearDown();
    }
    const std::vector<uint32_t>& Pixels() const { return big->GetFramebuffer().color; }
    void Keep(const char* suffix) const {
        const char* path = std::getenv("ORVO_TERRAIN_PICTURE");
        if (path == nullptr || *path == '\0') return;
        std::string name(path);
        if (*suffix != '\0' && name.size() > 4) name.insert(name.size() - 4, suffix);
        std::string error;
        EXPECT_TRUE(OrvoRaster::SavePng(big->GetFramebuffer(), name, &error)) << error;
    }

    OrvoHeadlessRenderWindow* big = nullptr;
};

TEST_F(TerrainPicture, HillsArePaintedShadedAndShowTheirHull) {
    OrvoTerrainCore& core = MakeTerrain();
    Generate(core, Hills(), 2016, 2079, 2016, 2079);
    SolidLoader redLoader(0xFFB04020), blueLoader(0xFF2050C0);
    OrvoTerrainMaterialDescription red, blue;
    red.m_pTexture = Texture("red.tex", &redLoader);
    blue.m_pTexture = Texture("blue.tex", &blueLoader);
    // Texel 0 is the world's centre: red over world x, z 0 .. 128 at full weight, blue over
    // x -228 .. -80, z -68 .. 240 at less than half.
    std::vector<unsigned char> full(56 * 56, 255), half(81 * 91, 110);
    core.SpreadTile(red, 0, 0, 55, 55, full.data());
    core.SpreadTile(blue, -100, -30, -20, 60, half.data());

    camera->LookAt(OrvoVec3(-700, 260, -500), OrvoVec3(0, 0, 0), OrvoVec3(0, 1, 0));
    Frame();
    Keep("");
    const OrvoRaster::Framebuffer& fb = big->GetFramebuffer();
    // Sky above the horizon, ground below it.
    EXPECT_EQ(OrvoRaster::ReadPixel(fb, kWidth / 2, 2),
              OrvoRaster::PackColor(OrvoRaster::Color{0.3f, 0.5f, 0.8f, 1}));
    size_t reddish = 0, bluish = 0;
    std::set<int> greys;
    for (uint32_t c : Pixels()) {
        const Rgb p(c);
        if (p.r > p.g + 60 && p.r > p.b + 60) ++reddish;
        if (p.b > p.r + 15 && p.g < p.b) ++bluish;
        if (std::abs(p.r - p.g) < 8 && std::abs(p.g - p.b) < 12) greys.insert(p.g);
    }
    EXPECT_GT(reddish, 50u);  // the red field, in front of the view's centre
    EXPECT_GT(bluish, 50u);   // the blue one blended over the grey ground
    // The sun shades the slopes: the grey ground shows many levels of light, not one.
    ASSERT_FALSE(greys.empty());
    EXPECT_GT(*greys.rbegin() - *greys.begin(), 40);

    // From close above, the hull lines are the brightest pixels; they go with the last request.
    camera->LookAt(OrvoVec3(-100, 120, -100), OrvoVec3(0, 0, 0), OrvoVec3(0, 1, 0));
    auto lines = [&] {
        size_t n = 0;
        for (uint32_t c : Pixels()) {
            const Rgb p(c);
            n += p.r >= 0xE0 && p.g >= 0xF0 && p.b >= 0xF0;
        }
        return n;
    };
    Frame();
    EXPECT_EQ(lines(), 0u);
    core.EnableRender(OrvoTerrainCore::RENDER_HULL);
    Frame();
    Keep("_hull");
    EXPECT_GT(lines(), 200u);
    core.DisableRender(OrvoTerrainCore::RENDER_HULL);
    Frame();
    EXPECT_EQ(lines(), 0u);
}

}  // namespace
}  // namespace terraintest
