// A match frame against its budget of 16.7 ms: a normal match of six computer-controlled players
// with the ball and both goalkeepers on the build's demo pitch, each logic frame followed by the
// match scene drawn with the head-up display and shown in an 800 by 600 window of the platform
// layer, as the game's window is: on the headless back end (MatchFrame/0: its frame copied into
// the window) and on the OpenGL back end (MatchFrame/1: drawn by the card and presented into the
// window). With DISPLAY set (Xvfb, say) SDL's X11 driver makes that a window on the X display and
// Mesa's software renderer draws the OpenGL frames; without one SDL's offscreen driver stands in
// and nothing reaches a display ("x11" says which). LogicFrame is the logic step alone, nothing
// drawn.
//
// The clock of a frame runs from the end of one frame to the end of the next, wall time, so it
// covers the logic, the drawing, the present and the work of every other thread: each frame waits
// for its picture (the card finishing; the headless window drains its rasteriser's queue itself).
// The match's build and its result fade are outside the clock. Counters: "ms_per_frame";
// "budget_ratio", the frame's time over 16.7 ms (below 1 fits the budget); "x_real_time", the
// logic rate's frame time over the frame's (how many times faster than real time the frames run);
// "drawn_share", the share of the window's pixels not left at the background in a frame ten
// seconds into the match; "presents", the headless frames the window showed; "context_on_window",
// whether the card's context stayed on the window it presents into.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "Buffer/OrvoPixelBuffer.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoScene.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "Resource/OrvoResourceManager.h"
#include "Shader/OrvoTexture.h"
#include "Shader/OrvoTextureManager.h"
#include "data/GameSettings.h"
#include "hud/HudBuilder.h"
#include "match/MatchMode.h"
#include "modes/HeadlessMatch.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"
#include "support/BenchMain.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr unsigned kWidth = 800, kHeight = 600;

// The HUD's pictures, which the demo data leaves to the game's own art, made in code.
struct CCodeTextures : public OrvoManualResourceLoader {
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    void loadEndImpl(OrvoResource*) override {}

    void Make() {
        for (const char* name : {"256psd01.png", "256psd02.png", "256psd03.png", "128psd02.png",
                                 "new_blue.png", "KickGauge.png", "CoachSay_bg.png"}) {
            OrvoTexturePtr texture(
                OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), this, nullptr));
            texture->SetWidth(256);
            texture->SetHeight(256);
            texture->SetNumMipmaps(0);
            texture->SetPixelFormat(ORVOPF_A8R8G8B8);
            texture->CreateInternalResources();
            OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
            uint32_t* texels =
                static_cast<uint32_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
            for (uint32_t i = 0; i < 256u * 256u; ++i) texels[i] = 0xFF000000u | (i * 2654435761u >> 8);
            buffer->Unlock();
            texture->Load(0xFFFFFFFFu);
            m_Textures.push_back(texture);
        }
    }
    std::vector<OrvoTexturePtr> m_Textures;
};

// The game's window as the engine sees it: a window of the platform layer, which shows the
// headless back end's frames and which the OpenGL back end draws into.
class CShownWindow : public OrvoNativeWindow {
public:
    explicit CShownWindow(platform::Window* window) : m_pWindow(window) {}
    bool GetScreenRect(OrvoRect<int>& rect) const override {
        int x = 0, y = 0, w = 0, h = 0;
        if (!m_pWindow->GetRect(x, y, w, h)) return false;
        rect = OrvoRect<int>(x, y, x + w, y + h);
        return true;
    }
    bool GetClientSize(unsigned int& width, unsigned int& height) const override {
        int w = 0, h = 0;
        if (!m_pWindow->GetClientSize(w, h)) return false;
        width = unsigned(w);
        height = unsigned(h);
        return true;
    }
    unsigned int GetStyle() const override { return m_pWindow->GetStyle(); }
    void SetStyle(unsigned int) override {}
    void ApplyFrameChange() override {}
    void SetUserData(void* data) override { m_pData = data; }
    void* GetUserData() const override { return m_pData; }
    void Destroy() override {}
    void PresentImage(const uint32_t* pixels, unsigned int width, unsigned int height) override {
        if (m_pWindow->PresentImage(pixels, width, height)) ++m_nPresents;
    }
    SDL_Window* GetSDLWindow() const override { return m_pWindow->GetSDLWindow(); }
    int64_t m_nPresents = 0;

private:
    platform::Window* m_pWindow;
    void* m_pData = nullptr;
};

// One match's frames timed; false with the reason when the match could not be played.
class CFrameClock {
public:
    CFrameClock(OrvoRenderSystem* system, OrvoRenderWindow* window, bool gl)
        : m_pSystem(system), m_pWindow(window), m_bGL(gl) {}

    // Draws the frame the match has just simulated, and waits for its picture.
    void Draw(CMatchMode& mode) {
        if (m_pScene != mode.Scene().m_pScene) {
            m_pScene = mode.Scene().m_pScene;
            m_pWindow->SetScene(m_pScene);
        }
        // The window's messages, as the game's loop reads them every frame.
        SDL_PumpEvents();
        // The headless window's frame ends with its draws done and shown; the card's is waited for.
        m_pSystem->RenderAllWindows();
        if (m_bGL) glFinish();
    }

    // Called after every simulated frame: the span since the last live one is a frame's time.
    void OnFrame(bool draw) {
        CMatchMode* mode = CMatchMode::Current();
        const bool live = mode != nullptr && mode->m_bLive;
        if (live && draw) Draw(*mode);
        const Clock::time_point now = Clock::now();
        if (live && m_bCounting) {
            m_Seconds += std::chrono::duration<double>(now - m_Last).count();
            ++m_nFrames;
        }
        m_bCounting = live;
        m_Last = now;
        if (live && draw && ++m_nLive == kLookFrame) {
            m_fDrawnShare = DrawnShare();
            m_Last = Clock::now();
        }
    }
    // The share of the window's pixels that are not the background, once per match: the figure
    // is of a picture with the pitch, the players and the HUD in it, not of an empty window.
    double DrawnShare() const {
        OrvoTexturePtr picture = m_pWindow->CopyToTexture();
        if (picture.IsNull()) return 0.0;
        OrvoSharedPtr<OrvoPixelBuffer> buffer = picture->GetBuffer(0, 0);
        const size_t count = size_t(picture->GetWidth()) * picture->GetHeight();
        size_t drawn = 0;
        if (const auto* pixels = static_cast<const uint32_t*>(
                buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY))) {
            for (size_t i = 0; i < count; ++i) drawn += (pixels[i] & 0xFFFFFFu) != 0;
            buffer->Unlock();
        }
        if (OrvoResourceManager* owner = picture->GetManager())
            owner->Remove(owner->Get(picture->GetHandle()));
        return count > 0 ? double(drawn) / double(count) : 0.0;
    }
    void Detach() {
        if (m_pWindow != nullptr) m_pWindow->SetScene(nullptr);
        m_pScene = nullptr;
        m_nLive = 0;
    }

    static constexpr int32_t kLookFrame = 600;
    double m_Seconds = 0.0;
    int64_t m_nFrames = 0;
    double m_fDrawnShare = 0.0;

private:
    OrvoRenderSystem* m_pSystem;
    OrvoRenderWindow* m_pWindow;
    bool m_bGL;
    OrvoScene* m_pScene = nullptr;
    bool m_bCounting = false;
    int32_t m_nLive = 0;
    Clock::time_point m_Last;
};

void Frames(benchmark::State& state, int backEnd) {
    const bool gl = backEnd == 1, draw = backEnd >= 0;
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 1);
    OrvoRenderManager::SetBackEndChoice(gl ? OrvoRenderManager::BACKEND_GL
                                           : OrvoRenderManager::BACKEND_HEADLESS);
    OrvoMemoryWindowSystem windows;
    OrvoWindowSystem::SetCurrent(&windows);
    double seconds = 0.0;
    int64_t frames = 0;
    {
        CHeadlessEngine engine(ORVO_DEMO_DATA_DIR, "data00.dll");
        OrvoRenderSystem* system =
            engine.IsReady() ? OrvoRenderManager::GetSingleton().GetRenderSystem() : nullptr;
        if (system == nullptr ||
            (gl && OrvoRenderManager::GetSingleton().GetLoadedBackEnd() != OrvoRenderManager::BACKEND_GL)) {
            state.SkipWithError(engine.IsReady() ? "the back end did not start" : engine.GetError().c_str());
            OrvoWindowSystem::SetCurrent(nullptr);
            OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_DEFAULT);
            return;
        }
        platform::Window* shown =
            draw ? platform::Window::Create("MatchFrame_bench", platform::style::Popup, 0, 0, 0, int(kWidth),
                                            int(kHeight), nullptr, nullptr)
                 : nullptr;
        if (draw && shown == nullptr) {
            state.SkipWithError("no window to show the frames in");
            OrvoWindowSystem::SetCurrent(nullptr);
            OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_DEFAULT);
            return;
        }
        if (shown != nullptr) shown->Show();
        CShownWindow native(shown);
        OrvoRenderWindow* window = system->CreateRenderWindow("match", kWidth, kHeight, false,
                                                              shown != nullptr ? &native : nullptr, nullptr);
        window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        CCodeTextures textures;
        textures.Make();
        SETTINGS->m_ScreenWidth = kWidth;
        SETTINGS->m_ScreenHeight = kHeight;
        Hud_Install();
        uint32_t seed = 1;
        CFrameClock clock(system, window, gl);
        for (auto _ : state) {
            CHeadlessOptions options;
            options.m_Seed = seed++;
            options.m_Seconds = 20;
            options.m_OnFrame = [&clock, draw](int32_t, uint64_t) { clock.OnFrame(draw); };
            const double before = clock.m_Seconds;
            const CHeadlessResult result = HeadlessMatch_Play(options);
            clock.Detach();
            if (!result.m_bFinished) {
                state.SkipWithError("the match did not end");
                break;
            }
            state.SetIterationTime(clock.m_Seconds - before);
        }
        Hud_Uninstall();
        seconds = clock.m_Seconds;
        if (draw) {
            state.counters["drawn_share"] = clock.m_fDrawnShare;
            const char* driver = SDL_GetCurrentVideoDriver();
            state.counters["x11"] = driver != nullptr && std::string(driver) == "x11" ? 1.0 : 0.0;
            // The card presents into the window itself and leaves its context there.
            if (gl)
                state.counters["context_on_window"] = SDL_GL_GetCurrentWindow() == shown->GetSDLWindow();
            else
                state.counters["presents"] = double(native.m_nPresents);
        }
        frames = clock.m_nFrames;
        system->DestroyRenderWindow("match");
        delete shown;
    }
    OrvoWindowSystem::SetCurrent(nullptr);
    OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_DEFAULT);
    const double ms = frames > 0 ? 1000.0 * seconds / double(frames) : 0.0;
    state.counters["ms_per_frame"] = ms;
    state.counters["budget_ratio"] = ms / kBudgetMs;
    state.counters["x_real_time"] = ms > 0.0 ? kBudgetMs / ms : 0.0;
}

void MatchFrame(benchmark::State& state) {
    Frames(state, int(state.range(0)));
}
BENCHMARK(MatchFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void LogicFrame(benchmark::State& state) {
    Frames(state, -1);
}
BENCHMARK(LogicFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
