// The terrain's work per frame, against the frame budget of a 60 Hz game (16.7 ms): the
// "budget" counter is the mean frame time divided by 16.7 ms (below 1 fits).
// - DrawKilometre: a 1 km square of hills (32 x 32 chunks at 32 world units, detail level 3)
//   drawn from a camera circling it 400 units from its middle and 150 above (its near chunks
//   at the finest levels, its far ones at the coarsest), so that the frame lists, the levels of detail and
//   the dynamic meshes are rebuilt every frame (Arg 1), or from a still camera, whose lists are drawn again
//   as they are (Arg 0); Arg 2 circles with ten times the level distances, which draws most chunks at the two
//   finest levels.
// - PageWhileMoving: the visible window follows a camera that moves one region (512 world
//   units) per frame, so every frame pages in a new column of regions: read from painted region
//   files (Arg 1) or made flat where there are none (Arg 0), then drawn.
// The back end draws nothing (there is no window): what is measured is the terrain's own work,
// down to the filled vertex and index buffers and the queued batches.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTextureManager.h"
#include "Terrain/OrvoTerrain.h"
#include "Terrain/OrvoTerrainCore.h"
#include "Terrain/OrvoTerrainRegion.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace {

constexpr double kBudget = 1.0 / 60.0;

// A texture of one colour, made in code.
class Solid : public OrvoManualResourceLoader {
public:
    explicit Solid(uint32_t argb) : m_nColor(argb) {}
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
    }

private:
    uint32_t m_nColor;
};

// Hills of about one map unit, laid on the control points of chunks u1..u2 x v1..v2.
void Hills(OrvoTerrainCore& core, unsigned int u1, unsigned int u2, unsigned int v1, unsigned int v2) {
    for (unsigned int v = 3 * v1; v <= 3 * (v2 + 1); ++v)
        for (unsigned int u = 3 * u1; u <= 3 * (u2 + 1); ++u)
            core.SetCP(u, v, 0.5f * std::sin(0.3f * float(u)) + 0.4f * std::cos(0.21f * float(v)));
    core.Subdivision(u1 - 1, u2 + 1, v1 - 1, v2 + 1);
}

class Stage {
public:
    Stage() : m_Ground(0xFF808080u), m_Red(0xFFB04020u) {
        m_dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend();
        m_pBackend->Register();
        scene = new OrvoScene("scene");
        camera = new OrvoCamera("camera");
        camera->SetFov(60.0f);
        camera->SetAspect(4.0f / 3.0f);
        camera->SetNearClip(1.0f);
        camera->SetFarClip(20000.0f);
        *scene << camera;
        OrvoTerrain::Initialize();
        ground = Texture("ground.tex", &m_Ground);
        red = Texture("red.tex", &m_Red);
    }
    ~Stage() {
        Drop();
        delete scene;
        OrvoTerrain::Uninitialize();
        ground.SetNull();
        red.SetNull();
        delete m_pManager;
        delete m_pBackend;
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }
    OrvoTexturePtr Texture(const char* name, OrvoManualResourceLoader* loader) {
        OrvoTexturePtr texture(
            OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), loader, nullptr));
        texture->Load(0xFFFFFFFFu);
        return texture;
    }
    // A terrain reading its regions from the folder `group` (made when missing).
    OrvoTerrainCore& Make(const std::string& group) {
        Drop();
        m_dir.MakeFolder(group);
        OrvoResourceGroupManager& groups = OrvoResourceGroupManager::GetSingleton();
        groups.CreateResourceGroup(OrvoString(group.c_str()));
        groups.AddResourceLocation(OrvoString((m_dir / group).c_str()), OrvoString(group.c_str()), false);
        m_strGroup = group;
        terrain = new OrvoTerrain();
        terrain->Create(OrvoString("plains.ter"), OrvoString(group.c_str()), 3, 32.0f, ground);
        *camera << terrain;
        return *terrain->GetCore();
    }
    // The terrain and every region it paged in go.
    void Drop() {
        if (terrain == nullptr) return;
        camera->RemoveChild(terrain);
        delete terrain;
        terrain = nullptr;
        OrvoResourceGroupManager::GetSingleton().DestroyResourceGroup(OrvoString(m_strGroup.c_str()));
    }
    void Frame() {
        scene->Update(1.0f / 60.0f, false, true);
        scene->Render();
    }
    unsigned int Queued() const {
        unsigned int n = 0;
        for (const OrvoTerrainRenderGroup* g = terrain->GetCore()->GetTileSetList(); g != nullptr;
             g = g->m_pNext)
            n += g->m_nCount;
        return n;
    }
    // The vertices written for the terrain in the last frame.
    unsigned int Vertices() const {
        unsigned int n = 0;
        for (const OrvoTerrainRenderGroup* g = terrain->GetCore()->GetTileSetList(); g != nullptr;
             g = g->m_pNext)
            for (const OrvoTerrainChunk* c = g->m_pFirstChunk; c != nullptr; c = c->m_pNextInTileSet)
                n += c->m_nVertexCount;
        return n;
    }
    // The bytes of a saved region of hills with a painted layer and a liquid.
    std::vector<char> PaintedRegionFile() {
        OrvoTerrainCore& core = Make("seed");
        Hills(core, 2049, 2062, 2049, 2062);
        OrvoTerrainMaterialDescription paint;
        paint.m_pTexture = red;
        const std::vector<unsigned char> weights(100 * 100, 160);
        core.SpreadTile(paint, 20, 20, 119, 119, weights.data());
        core.GetRegion(128, 128)->Save();
        std::ifstream in(m_dir / "seed/plains_128_128.rgn", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Drop();
        return bytes;
    }

    orvotest::TempFolder m_dir;
    orvotest::ReportCapture m_quiet;
    OrvoScene* scene = nullptr;
    OrvoCamera* camera = nullptr;
    OrvoTerrain* terrain = nullptr;
    OrvoTexturePtr ground, red;

private:
    Solid m_Ground, m_Red;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    std::string m_strGroup;
};

void DrawKilometre(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    Stage stage;
    OrvoTerrainCore& core = stage.Make("km");
    // Ten times the usual level distances: most of the square at its two finest levels.
    if (state.range(0) == 2) core.SetLodBase(300.0f);
    // World -512 .. 512 on both axes.
    Hills(core, 2032, 2063, 2032, 2063);
    core.SetVisibleChunks(2032u, 2032u, 2063u, 2063u);
    float angle = 0.0f;
    auto place = [&] {
        stage.camera->LookAt(OrvoVec3(400.0f * std::cos(angle), 150.0f, 400.0f * std::sin(angle)),
                             OrvoVec3(0, 0, 0), OrvoVec3(0, 1, 0));
    };
    place();
    stage.Frame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (moving) {
            angle += 0.005f;
            place();
        }
        stage.Frame();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (stage.Queued() == 0) state.SkipWithError("nothing was drawn");
    state.counters["chunks"] = stage.Queued();
    state.counters["vertices"] = stage.Vertices();
    state.counters["budget"] = seconds / double(state.iterations()) / kBudget;
}

void PageWhileMoving(benchmark::State& state) {
    const bool files = state.range(0) != 0;
    Stage stage;
    // One column of the window's regions comes in per frame; a run of 24 frames from region 128
    // on, then the terrain and its regions go and the run starts again.
    constexpr int kRun = 24;
    if (files) {
        const std::vector<char> bytes = stage.PaintedRegionFile();
        if (bytes.size() <= 40u) {
            state.SkipWithError("the painted region was not saved");
            return;
        }
        char name[64];
        for (int u = 120; u <= 128 + kRun + 8; ++u)
            for (int v = 122; v <= 134; ++v) {
                std::snprintf(name, sizeof(name), "moving/plains_%03d_%03d.rgn", u, v);
                stage.m_dir.Write(name, bytes.data(), bytes.size());
            }
    }
    int frame = kRun;
    float x = 0.0f;
    size_t regions = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        if (frame == kRun) {
            state.PauseTiming();
            OrvoTerrainCore& core = stage.Make("moving");
            x = 0.0f;
            core.SetVisibleChunks(x, 0.0f);
            stage.camera->LookAt(OrvoVec3(x, 300.0f, 0.0f), OrvoVec3(x + 1000.0f, 0.0f, 0.0f),
                                 OrvoVec3(0, 1, 0));
            stage.Frame();
            frame = 0;
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        OrvoTerrainCore& core = *stage.terrain->GetCore();
        x += core.GetRegionSize();
        core.SetVisibleChunks(x, 0.0f);
        stage.camera->LookAt(OrvoVec3(x, 300.0f, 0.0f), OrvoVec3(x + 1000.0f, 0.0f, 0.0f), OrvoVec3(0, 1, 0));
        stage.Frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++frame;
        regions += (core.GetVisibleChunkV2() / 16 - core.GetVisibleChunkV1() / 16 + 1);
    }
    if (files && stage.terrain->GetCore()->GetRegion(129, 128)->IsReadFailed())
        state.SkipWithError("a region file was not read");
    state.counters["regions_per_frame"] = double(regions) / double(state.iterations());
    state.counters["budget"] = seconds / double(state.iterations()) / kBudget;
}

}  // namespace

BENCHMARK(DrawKilometre)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(PageWhileMoving)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
