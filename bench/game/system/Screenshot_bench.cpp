// What a screenshot costs the frame that takes it, against a frame without one, on an 800 by 600
// headless game window whose picture is a screen's: smooth panels and gradients with busy
// patches of text-like detail, so that the PNG encoder has a picture's work, not a flat colour's.
//
// - Frame: the window drawn (the screen's picture then written into it, outside the clock).
// - ScreenshotFrame: the same frame and `CGameApp::SaveScreenshot`: the pixels copied and handed
//   to the writer's thread, which encodes and writes the PNG file; the clock stops before the
//   writer is waited for (outside the clock), as the game's next frame does not wait either.
// - ScreenshotEncodedInFrame, the baseline: the frame and the screenshot with the encoding and
//   the writing inside the clock, which is what the frame cost when the main thread encoded the
//   picture.
// The time is a frame's, in milliseconds. Goal: ScreenshotFrame within 20 ms.
// Each repetition makes its own application over an empty pictures folder (a run of pictures is
// numbered up to 999), so that every iteration writes a picture. The player's folders (HOME and
// the XDG folders, the pictures folder among them) point into the repetition's folder, and a
// picture written anywhere else stops the run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderSystem.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Engine/OrvoRenderManager.h"
#include "Render/OrvoRenderWindow.h"
#include "game/system/GameAppTestSupport.h"
#include "support/BenchMain.h"
#include "support/DisplayEnv.h"
#include "system/GameApp.h"

namespace {

constexpr unsigned kWidth = 800, kHeight = 600;
constexpr int kIterations = 60;

// A screen-like picture: panels of gradients, and blocks of fine detail where text would be.
void PaintScreen(OrvoRaster::Framebuffer& framebuffer, uint32_t seed) {
    uint32_t* pixels = framebuffer.color.data();
    uint32_t state = seed * 2654435761u + 1u;
    for (unsigned y = 0; y < framebuffer.height; ++y)
        for (unsigned x = 0; x < framebuffer.width; ++x) {
            const bool detail = (x / 40 + y / 24) % 4 == 0;
            uint32_t colour;
            if (detail) {
                state = state * 214013u + 2531011u;
                colour = (state >> 16) & 1u ? 0xFFF0F0F0u : 0xFF202830u;
            } else {
                colour = 0xFF000000u | ((x * 255 / kWidth) << 16) | ((y * 255 / kHeight) << 8) | 0x60u;
            }
            pixels[size_t(y) * framebuffer.width + x] = colour;
        }
}

class CScreenshotScene {
public:
    CScreenshotScene() {
        m_Folder.WriteStandardModules();
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            m_Env.push_back(
                std::make_unique<orvotest::ScopedEnv>(variable, m_Folder.Folder().Path().c_str()));
        m_Env.push_back(std::make_unique<orvotest::ScopedEnv>("XDG_PICTURES_DIR", nullptr));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = std::make_unique<OrvoRenderManager>(nullptr);
        m_pBackend = std::make_unique<OrvoHeadlessBackend>();
        m_pBackend->Register();
        m_pWindow = static_cast<OrvoHeadlessRenderWindow*>(m_pBackend->GetRenderSystem()->CreateRenderWindow(
            "bench", kWidth, kHeight, false, nullptr, nullptr));
        if (m_pWindow != nullptr) m_pWindow->Render();
        m_pApp = m_Folder.Make();
        // No notice over the picture: the frame is not drawn a second time for it.
        m_pApp->SetScreenshotNotice([](int32_t) {});
        m_pApp->SetScreenshotNoticeHider([] { return false; });
    }
    ~CScreenshotScene() {
        if (m_pApp) m_pApp->WaitForScreenshots();
        m_pApp.reset();
        m_pBackend.reset();
        m_pManager.reset();
        OrvoWindowSystem::SetCurrent(nullptr);
    }
    bool Ready() const { return m_pWindow != nullptr && m_pApp != nullptr; }
    void Paint(uint32_t seed) { PaintScreen(m_pWindow->GetFramebuffer(), seed); }
    void Draw() { m_pWindow->Render(); }
    std::string Shoot() { return m_pApp->SaveScreenshot(); }
    // True for a picture below this scene's folder.
    bool Ours(const std::string& picture) const {
        const std::string& folder = m_Folder.Folder().Path();
        return picture.compare(0, folder.size() + 1, folder + "/") == 0;
    }
    void WaitForWriter() { m_pApp->WaitForScreenshots(); }

private:
    systemtest::AppFolder m_Folder;
    std::vector<std::unique_ptr<orvotest::ScopedEnv>> m_Env;
    OrvoMemoryWindowSystem m_Windows;
    std::unique_ptr<OrvoRenderManager> m_pManager;
    std::unique_ptr<OrvoHeadlessBackend> m_pBackend;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    std::unique_ptr<CGameApp> m_pApp;
};

enum class EShot { None, Handed, Encoded };

void Run(benchmark::State& state, EShot shot) {
    CScreenshotScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the headless window or the application could not be made");
        return;
    }
    uint32_t frame = 0;
    for (auto _ : state) {
        scene.Draw();
        // The screen's picture stands in for what the frame drew (the window has no scene).
        state.PauseTiming();
        scene.Paint(++frame);
        state.ResumeTiming();
        if (shot != EShot::None) {
            const std::string picture = scene.Shoot();
            if (picture.empty()) {
                state.SkipWithError("the screenshot was not taken");
                break;
            }
            if (!scene.Ours(picture)) {
                state.SkipWithError(
                    ("the screenshot was written outside the benchmark's folder: " + picture).c_str());
                break;
            }
            if (shot == EShot::Encoded) scene.WaitForWriter();
        }
        state.PauseTiming();
        scene.WaitForWriter();
        state.ResumeTiming();
    }
}

void Frame(benchmark::State& state) {
    Run(state, EShot::None);
}
void ScreenshotFrame(benchmark::State& state) {
    Run(state, EShot::Handed);
}
void ScreenshotEncodedInFrame(benchmark::State& state) {
    Run(state, EShot::Encoded);
}

BENCHMARK(Frame)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScreenshotFrame)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScreenshotEncodedInFrame)->Iterations(kIterations)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
