// The two render back ends side by side: frames per second of 500 textured, alpha-blended,
// lit quads at 1280 x 720, and what a draw costs when every draw changes states (blending, depth
// function, texture) against draws that change nothing. The OpenGL back end runs on whatever
// the machine has (Mesa's software renderer with SDL's offscreen driver when nothing else is
// set); each of its frames ends when the card has finished it. The headless back end shares its
// draws among as many threads as Mesa's software renderer uses (LP_NUM_THREADS, else one per
// processor thread), so that both are compared at one thread count. Every figure is of real
// (wall) time: the rasteriser's threads and Mesa's do the work while the main thread waits, so its
// processor time would overstate the rate. The OpenGL state-change runs also count what the back
// end handed the driver per draw (program switches, constant-block uploads). Each run draws what
// it times once before the clock starts: the OpenGL back end makes the program of a state the
// first time that state is drawn (milliseconds on Mesa), and a short run would time that.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "Backend/OrvoHeadlessBackend.h"
#include "GL/OrvoGLBackend.h"
#include "GL/OrvoGLRenderWindow.h"
#include "render/Scenes/RenderScenes.h"

namespace {

using render_scenes::Context;

constexpr unsigned int kWidth = 1280, kHeight = 720;
constexpr int kQuads = 500;

// The threads of Mesa's software renderer.
unsigned int SoftwareRendererThreads() {
    if (const char* text = std::getenv("LP_NUM_THREADS")) return unsigned(std::max(1, std::atoi(text)));
    return std::min(16u, std::max(1u, std::thread::hardware_concurrency()));
}

// One back end with a 1280 x 720 window; `gl` false is the headless one.
class Stage {
public:
    explicit Stage(bool gl) {
        setenv("SDL_VIDEODRIVER",
               std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "offscreen", 1);
        OrvoWindowSystem::SetCurrent(&m_Windows);
        if (gl) {
            std::string why;
            m_pGL.reset(OrvoGLBackend::Create(OrvoGLSettings(), why));
            if (!m_pGL) {
                m_strError = "no OpenGL: " + why;
                return;
            }
            rs = m_pGL->GetRenderSystem();
        } else {
            OrvoHeadlessSettings settings;
            settings.nRasterThreads = SoftwareRendererThreads();
            m_pHeadless = std::make_unique<OrvoHeadlessBackend>(settings);
            rs = m_pHeadless->GetRenderSystem();
        }
        window = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow("bench", kWidth, kHeight, true, nullptr, nullptr));
        m_pContext = std::make_unique<Context>(rs);
    }
    ~Stage() {
        m_pContext.reset();
        m_pHeadless.reset();
        m_pGL.reset();
        OrvoWindowSystem::SetCurrent(nullptr);
    }
    // The frame is done when the picture is: the card, or the rasteriser's queue, is waited for.
    void Finish() {
        if (m_pGL)
            glFinish();
        else
            window->FlushDraws();
    }

    OrvoHeadlessRenderSystem* rs = nullptr;
    OrvoHeadlessRenderWindow* window = nullptr;
    Context& context() { return *m_pContext; }
    const std::string& Error() const { return m_strError; }

private:
    OrvoMemoryWindowSystem m_Windows;
    std::unique_ptr<OrvoHeadlessBackend> m_pHeadless;
    std::unique_ptr<OrvoGLBackend> m_pGL;
    std::unique_ptr<Context> m_pContext;
    std::string m_strError;
};

void Frames(benchmark::State& state, bool gl) {
    Stage stage(gl);
    if (!stage.Error().empty()) {
        state.SkipWithError(stage.Error().c_str());
        return;
    }
    Context& c = stage.context();
    OrvoTexture* texture = c.Texture(ORVOPF_A8R8G8B8, 64, 64, render_scenes::Pattern(64, 64), true);
    // Quads of 64 x 64 pixels with normals, scattered over the window by a fixed sequence.
    std::vector<render_scenes::Mesh*> quads;
    uint32_t seed = 12345;
    auto next = [&seed] { return (seed = seed * 214013u + 2531011u) >> 16 & 0x7FFF; };
    for (int i = 0; i < kQuads; ++i) {
        const float x = -1.0f + 2.0f * float(next() % 1216) / kWidth,
                    y = -1.0f + 2.0f * float(next() % 656) / kHeight;
        quads.push_back(&c.Quad(x, y, x + 128.0f / kWidth, y + 128.0f / kHeight, 0.5f,
                                0xC0000000u | (next() & 0xFFFFFF),
                                render_scenes::kNormal | render_scenes::kDiffuse | render_scenes::kUv));
    }
    c.Stage(0, texture, ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE, ORVOTEXOPX_MODULATE,
            ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE, ORVOFTTYPE_LINEAR);
    stage.rs->DisableTextureStagesFrom(1);
    stage.rs->SetBlending(ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD);
    stage.rs->SetLightingEnabled(true);
    stage.rs->SetAmbientLight(OrvoColor(0.2f, 0.2f, 0.2f, 1));
    OrvoRaster::Light light =
        render_scenes::MakeLight(OrvoRaster::kLightDirectional, 0, 0, 0, 0.2f, -0.3f, 1);
    stage.rs->SetRasterLights(&light, 1);
    std::vector<OrvoMat4A16> worlds(kQuads);
    for (int i = 0; i < kQuads; ++i) worlds[i] = render_scenes::Translation(0, 0, 0.0001f * float(i));
    // Frames per second of real time: the card (or the rasteriser's threads) works while this
    // thread waits, so processor time would overstate the rate.
    auto frame = [&] {
        stage.window->Render();  // clears and presents the last frame
        stage.rs->BeginScene();
        for (int i = 0; i < kQuads; ++i) {
            stage.rs->SetWorldMatrix(&worlds[i]);
            stage.rs->RenderPrimitive(&quads[i]->primitive);
        }
        stage.rs->EndScene();
        stage.Finish();
    };
    frame();  // the program made before the clock
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = benchmark::Counter(seconds > 0 ? double(state.iterations()) / seconds : 0.0);
}

// Small quads (4 x 4 pixels), so the draw itself is what is timed; `changes` switches the
// blending, the depth function and the texture before every draw.
void StateChanges(benchmark::State& state, bool gl, bool changes) {
    Stage stage(gl);
    if (!stage.Error().empty()) {
        state.SkipWithError(stage.Error().c_str());
        return;
    }
    Context& c = stage.context();
    OrvoTexture* textures[2] = {c.Texture(ORVOPF_A8R8G8B8, 8, 8, render_scenes::Pattern(8, 8)),
                                c.Texture(ORVOPF_R5G6B5, 8, 8, render_scenes::Pattern(8, 8))};
    render_scenes::Mesh& quad = c.Quad(-1, -1, -1 + 8.0f / kWidth, -1 + 8.0f / kHeight, 0.5f, 0xFFFFFFFFu);
    c.Stage(0, textures[0], ORVOTEXOPX_MODULATE, ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE, ORVOTEXOPX_MODULATE,
            ORVOTEXARG_TEXTURE, ORVOTEXARG_DIFFUSE);
    stage.rs->DisableTextureStagesFrom(1);
    stage.window->Render();
    stage.rs->BeginScene();
    int n = 0;
    auto draw = [&] {
        if (changes) {
            const bool odd = (n & 1) != 0;
            stage.rs->SetBlending(odd ? ORVOBLEND_SRC_ALPHA : ORVOBLEND_ONE,
                                  odd ? ORVOBLEND_ONE : ORVOBLEND_ZERO, ORVOBLENDOP_ADD);
            stage.rs->SetDepthFunction(odd ? ORVOCMPFUNC_ALWAYS_PASS : ORVOCMPFUNC_LESS_EQUAL);
            stage.rs->SetTexture(0, textures[n & 1]);
        }
        stage.rs->RenderPrimitive(&quad.primitive);
        if ((++n & 255) == 0) stage.Finish();
    };
    // Both states drawn once, their programs made and the driver done with them, before the clock
    // and the counts start.
    draw();
    draw();
    stage.Finish();
    n = 0;
    auto* glSystem = dynamic_cast<OrvoGLRenderSystem*>(stage.rs);
    const OrvoGLRenderSystem::Stats before = glSystem ? glSystem->GetGLStats() : OrvoGLRenderSystem::Stats();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) draw();
    stage.Finish();
    stage.rs->EndScene();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["draws/s"] = benchmark::Counter(seconds > 0 ? double(state.iterations()) / seconds : 0.0);
    if (glSystem) {
        // What the back end handed the driver per draw.
        const OrvoGLRenderSystem::Stats& after = glSystem->GetGLStats();
        const double draws = double(std::max<uint64_t>(1, after.draws - before.draws));
        state.counters["program_switches_per_draw"] =
            double(after.programSwitches - before.programSwitches) / draws;
        state.counters["constant_uploads_per_draw"] =
            double(after.constantUploads - before.constantUploads) / draws;
    }
}

BENCHMARK_CAPTURE(Frames, Headless, false)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK_CAPTURE(Frames, OpenGL, true)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK_CAPTURE(StateChanges, HeadlessSameState, false, false)->UseRealTime();
BENCHMARK_CAPTURE(StateChanges, HeadlessChangingState, false, true)->UseRealTime();
BENCHMARK_CAPTURE(StateChanges, OpenGLSameState, true, false)->UseRealTime();
BENCHMARK_CAPTURE(StateChanges, OpenGLChangingState, true, true)->UseRealTime();

}  // namespace
