#pragma once

// A stage for terrain tests: the engine over the headless back end with one 64 x 64 window, a
// scene lit by white ambient light with a camera, the terrain set up (OrvoTerrain::Initialize)
// and a terrain node "plains.ter" made on demand with a grey ground texture. The generator lays
// an analytic surface: heights a(x) + b(z) in map units, each a cubic Hermite spline through
// knots at whole map units (sine values and slopes), which a chunk's Bezier patch holds exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "Terrain/OrvoTerrain.h"
#include "Terrain/OrvoTerrainCore.h"
#include "Terrain/OrvoTerrainRegionManager.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace terraintest {

constexpr uint32_t kSky = 0xFF000000u;
constexpr uint32_t kGround = 0xFF808080u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr unsigned int kSize = 64;

// One axis of the generated surface.
struct Wave {
    float amplitude = 0.0f;  // map units
    float period = 1.0f;     // map units
    float phase = 0.0f;

    float Knot(float m) const { return amplitude * std::sin(6.2831853f * m / period + phase); }
    float Slope(float m) const {
        return amplitude * 6.2831853f / period * std::cos(6.2831853f * m / period + phase);
    }
    // The Hermite spline between the knots at floor(m) and floor(m) + 1.
    float At(float m) const {
        const float c = std::floor(m), t = m - c;
        const float t2 = t * t, t3 = t2 * t;
        return (2 * t3 - 3 * t2 + 1) * Knot(c) + (t3 - 2 * t2 + t) * Slope(c) +
               (-2 * t3 + 3 * t2) * Knot(c + 1) + (t3 - t2) * Slope(c + 1);
    }
    float Derivative(float m) const {
        const float c = std::floor(m), t = m - c;
        const float t2 = t * t;
        return (6 * t2 - 6 * t) * Knot(c) + (3 * t2 - 4 * t + 1) * Slope(c) +
               (-6 * t2 + 6 * t) * Knot(c + 1) + (3 * t2 - 2 * t) * Slope(c + 1);
    }
    // The Bezier control value at control-point index i (three per map unit).
    float Control(unsigned int i) const {
        const float c = static_cast<float>(i / 3);
        switch (i % 3) {
            case 0:
                return Knot(c);
            case 1:
                return Knot(c) + Slope(c) / 3.0f;
            default:
                return Knot(c + 1) - Slope(c + 1) / 3.0f;
        }
    }
};

struct Surface {
    Wave x, z;
    float Height(float mx, float mz) const { return x.At(mx) + z.At(mz); }
};

// Hills of up to 0.9 map units (29 world units at unit 32) over a few chunks.
inline Surface Hills() {
    Surface s;
    s.x = Wave{0.5f, 7.0f, 0.3f};
    s.z = Wave{0.4f, 5.0f, 1.1f};
    return s;
}

// Lays the surface over the chunks u1..u2 x v1..v2 (their control points) and re-evaluates them
// and the chunks around them.
inline void Generate(OrvoTerrainCore& core, const Surface& s, unsigned int u1, unsigned int u2,
                     unsigned int v1, unsigned int v2) {
    for (unsigned int cv = 3 * v1; cv <= 3 * (v2 + 1); ++cv)
        for (unsigned int cu = 3 * u1; cu <= 3 * (u2 + 1); ++cu)
            core.SetCP(cu, cv, s.x.Control(cu) + s.z.Control(cv));
    core.Subdivision(u1 > 0 ? u1 - 1 : 0, u2 + 1, v1 > 0 ? v1 - 1 : 0, v2 + 1);
}

// Builds a texture of one colour in code.
class SolidLoader : public OrvoManualResourceLoader {
public:
    explicit SolidLoader(uint32_t argb = kGround) : m_nColor(argb) {}
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    void loadEndImpl(OrvoResource* resource) override {
        OrvoTexture* texture = static_cast<OrvoTexture*>(resource);
        texture->SetWidth(4);
        texture->SetHeight(4);
        texture->SetNumMipmaps(0);
        texture->SetUsage(texture->GetUsage() & ~unsigned(OrvoTexture::USAGE_AUTOMIPMAP));
        texture->SetPixelFormat(ORVOPF_A8R8G8B8);
        texture->CreateInternalResources();
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
        uint32_t* texels =
            static_cast<uint32_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
        for (unsigned int i = 0; texels != nullptr && i < 16; ++i) texels[i] = m_nColor;
        buffer->Unlock();
        texture->UpdateContents();
    }

private:
    uint32_t m_nColor;
};

class TerrainFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend();
        m_pBackend->Register();
        rs = m_pBackend->GetRenderSystem();
        window = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow("test", kSize, kSize, true, nullptr, nullptr));
        window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        scene = new OrvoScene("scene");
        scene->SetAmbientLight(OrvoColor(1, 1, 1, 1));
        camera = new OrvoCamera("camera");
        camera->SetFov(90.0f);
        camera->SetAspect(1.0f);
        camera->SetNearClip(1.0f);
        camera->SetFarClip(20000.0f);
        *scene << camera;
        window->SetScene(scene);
        OrvoTerrain::Initialize();
        ground = Texture("ground.tex", &m_GroundLoader);
    }
    void TearDown() override {
        if (window != nullptr) window->SetScene(nullptr);
        delete scene;
        scene = nullptr;
        terrain = nullptr;
        for (const std::string& group : m_vecGroups)
            OrvoResourceGroupManager::GetSingleton().DestroyResourceGroup(OrvoString(group.c_str()));
        OrvoTerrain::Uninitialize();
        ground.SetNull();
        m_vecShaders.clear();
        m_vecTextures.clear();
        delete m_pManager;
        m_pManager = nullptr;
        delete m_pBackend;
        m_pBackend = nullptr;
        window = nullptr;
        OrvoWindowSystem::SetCurrent(nullptr);
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }

    // A terrain node below the camera (drawn in world space), detail level 3, unit 32.
    OrvoTerrainCore& MakeTerrain(const char* name = "plains.ter", const char* group = "",
                                 unsigned int level = 3) {
        terrain = new OrvoTerrain();
        terrain->Create(OrvoString(name), OrvoString(group), level, 32.0f, ground);
        *camera << terrain;
        return *terrain->GetCore();
    }
    // A resource group reading region files from a folder of the test's own.
    std::string Group(const std::string& name) {
        m_dir.MakeFolder(name);
        OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
        groups.CreateResourceGroup(OrvoString(name.c_str()));
        groups.AddResourceLocation(OrvoString((m_dir / name).c_str()), OrvoString(name.c_str()), false);
        m_vecGroups.push_back(name);
        return m_dir / name;
    }
    OrvoTexturePtr Texture(const char* name, OrvoManualResourceLoader* loader) {
        OrvoTexturePtr texture(
            OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), loader, nullptr));
        texture->Load(0xFFFFFFFFu);
        m_vecTextures.push_back(texture);
        return texture;
    }
    // A shader of one unlit pass drawing its texture, or plain white without one.
    OrvoShaderPtr Unlit(const char* name, const OrvoTexturePtr& texture = OrvoTexturePtr()) {
        OrvoShaderPtr shader(
            OrvoShaderManager::GetSingleton().Create(OrvoString(name), OrvoString(), nullptr, nullptr));
        OrvoPass* pass = shader->CreateTechnique()->CreatePass();
        pass->SetLightEnabled(false);
        pass->SetCullingMode(ORVOCULL_NONE);
        if (!texture.IsNull()) pass->CreateTextureStage()->SetTexture(texture);
        m_vecShaders.push_back(shader);
        return shader;
    }

    // One logic frame and one render frame.
    void Frame() {
        scene->Update(1.0f / 60.0f, false, true);
        rs->RenderAllWindows();
    }
    // The camera at eye looking at target.
    void Look(const OrvoVec3& eye, const OrvoVec3& target) { camera->LookAt(eye, target, OrvoVec3(0, 1, 0)); }

    uint32_t Pixel(unsigned int x, unsigned int y) const { return window->ReadPixel(x, y); }
    size_t Count(uint32_t argb) const {
        size_t n = 0;
        for (uint32_t c : window->GetFramebuffer().color) n += c == argb;
        return n;
    }
    size_t CountNot(uint32_t argb) const { return kSize * kSize - Count(argb); }

    orvotest::TempFolder m_dir;
    orvotest::ReportCapture m_reports;
    OrvoMemoryWindowSystem m_Windows;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoHeadlessRenderSystem* rs = nullptr;
    OrvoHeadlessRenderWindow* window = nullptr;
    OrvoScene* scene = nullptr;
    OrvoCamera* camera = nullptr;
    OrvoTerrain* terrain = nullptr;
    SolidLoader m_GroundLoader;
    OrvoTexturePtr ground;
    std::vector<OrvoShaderPtr> m_vecShaders;
    std::vector<OrvoTexturePtr> m_vecTextures;
    std::vector<std::string> m_vecGroups;
};

}  // namespace terraintest
