// A match frame against its budget of 16.7 ms and against the match's simulation step alone,
// over the length of a real match: the demo data's room match (its settings' two periods of
// "periodTime" seconds, three fades and the half-time break, at its 60 frames a second, as the
// loading state gives a room match) of six computer-controlled players with the ball and both
// goalkeepers on the build's demo pitch. Each logic frame is followed by the match scene drawn
// with the head-up display and shown in an 800 by 600 window of the platform layer, as the
// game's window is: on the headless back end (/0: its frame copied into the window) and on the
// OpenGL back end (/1: drawn by the card and presented into the window). With DISPLAY set
// (Xvfb, say) SDL's X11 driver makes that a window on the X display and Mesa's software
// renderer draws the OpenGL frames; without one SDL's offscreen driver stands in and nothing
// reaches a display ("x11" says which).
//
// What runs per frame is the headless match's loop (the mode's step, the frame's commands, the
// scene's update, the match tasks) and the render of every window: the match code the game
// runs, driven by this loop instead of the kernel's main loop and the game system's routine
// (no GUI sheet is drawn over the match, no server relays the frames).
//
// MatchWhole plays the real match once, whole (headless); MatchSlice repeats its first
// kMatchSliceFrames frames (kick-off and the first half's play), a slice labelled as such. Every iteration
// plays the same frames twice with one seed: first the simulation step alone (nothing drawn, the baseline),
// then drawn. Frames are the match's own, every frame it stepped from its first to its last (the kick-off's
// count-down and the half-time break included), and the clock runs from the start of the first to the end of
// the last, wall time, so it covers the logic, the drawing, the present and the work of every other thread:
// each frame waits for its picture (the card finishing; the headless window drains its rasteriser's queue
// itself). The match's build and the look at its picture are outside the clock. Counters: "match_frames", the
// frames played in an iteration; "real_match_frames", the room match's length in frames and "period_seconds"
// its period, as the data give them; "ms_per_frame", drawn; "logic_ms_per_frame", the step alone;
// "over_logic", the first over the second; "budget_ratio", the drawn frame over 16.7 ms (below 1 fits the
// budget); "drawn_share", the share of the window's pixels not left at the background in the frame ten
// seconds in; "presents", the headless frames the window showed; "context_on_window", whether the card's
// context stayed on the window it presents into.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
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
#include "modes/ModeLoading.h"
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

// The frames of one match pass timed: the span from the start of its first frame to the end of
// its last, less the look at its picture.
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

    void Begin(bool draw) {
        m_bDraw = draw;
        m_bStarted = false;
        m_Seconds = 0.0;
        m_nFrames = 0;
    }
    // Before each simulated frame: the first one starts the clock.
    void BeforeFrame() {
        if (m_bStarted) return;
        m_bStarted = true;
        m_Start = Clock::now();
    }
    // After each simulated frame.
    void OnFrame() {
        CMatchMode* mode = CMatchMode::Current();
        if (m_bDraw && mode != nullptr && mode->Scene().m_pScene != nullptr) Draw(*mode);
        ++m_nFrames;
        m_Seconds = std::chrono::duration<double>(Clock::now() - m_Start).count();
        if (m_bDraw && m_nFrames == kLookFrame) {
            const Clock::time_point look = Clock::now();
            m_fDrawnShare = DrawnShare();
            m_Start += Clock::now() - look;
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
    }

    static constexpr int64_t kLookFrame = 600;
    double m_Seconds = 0.0;
    int64_t m_nFrames = 0;
    double m_fDrawnShare = 0.0;

private:
    OrvoRenderSystem* m_pSystem;
    OrvoRenderWindow* m_pWindow;
    bool m_bGL;
    bool m_bDraw = false;
    bool m_bStarted = false;
    Clock::time_point m_Start;
    OrvoScene* m_pScene = nullptr;
};

// The first frames of a real match that a slice plays: the kick-off's count-down and some
// forty seconds of the first half.
constexpr int32_t kMatchSliceFrames = 3000;

// One pass of the room match on the seed, `frameLimit` frames of it (0: whole); false with the
// reason in `why` when it could not be played.
bool PlayPass(CFrameClock& clock, uint32_t seed, int32_t frameLimit, bool draw, std::string& why) {
    const int32_t fps = int32_t(SETTINGS->GetFps());
    CHeadlessOptions options;
    options.m_Seed = seed;
    options.m_Seconds = ModeLoading_RoomMatchLength() / fps;
    options.m_FrameLimit = frameLimit;
    options.m_BeforeFrame = [&clock](int32_t, GameMode&) { clock.BeforeFrame(); };
    options.m_OnFrame = [&clock](int32_t, uint64_t) { clock.OnFrame(); };
    clock.Begin(draw);
    const CHeadlessResult result = HeadlessMatch_Play(options);
    clock.Detach();
    if (!result.m_bBuilt) {
        why = "the match was not built: " + result.m_strBuildFailure;
        return false;
    }
    if (frameLimit == 0 && !result.m_bFinished) {
        why = "the match did not end";
        return false;
    }
    if (frameLimit > 0 && result.m_Frames < frameLimit) {
        why = "the match ended before the slice";
        return false;
    }
    return true;
}

void Frames(benchmark::State& state, int backEnd, int32_t frameLimit) {
    const bool gl = backEnd == 1;
    if (std::getenv("SDL_VIDEODRIVER") == nullptr)
        setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 1);
    OrvoRenderManager::SetBackEndChoice(gl ? OrvoRenderManager::BACKEND_GL
                                           : OrvoRenderManager::BACKEND_HEADLESS);
    OrvoMemoryWindowSystem windows;
    OrvoWindowSystem::SetCurrent(&windows);
    double drawnSeconds = 0.0, logicSeconds = 0.0;
    int64_t drawnFrames = 0, logicFrames = 0;
    {
        CHeadlessEngine engine(ORVO_DEMO_DATA_DIR, "data00.dll");
        OrvoRenderSystem* system =
            engine.IsReady() ? OrvoRenderManager::GetSingleton().GetRenderSystem() : nullptr;
        if (system == nullptr || SETTINGS == nullptr ||
            (gl && OrvoRenderManager::GetSingleton().GetLoadedBackEnd() != OrvoRenderManager::BACKEND_GL)) {
            state.SkipWithError(engine.IsReady() ? "the back end did not start" : engine.GetError().c_str());
            OrvoWindowSystem::SetCurrent(nullptr);
            OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_DEFAULT);
            return;
        }
        platform::Window* shown = platform::Window::Create("MatchFrame_bench", platform::style::Popup, 0, 0,
                                                           0, int(kWidth), int(kHeight), nullptr, nullptr);
        if (shown == nullptr) {
            state.SkipWithError("no window to show the frames in");
            OrvoWindowSystem::SetCurrent(nullptr);
            OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_DEFAULT);
            return;
        }
        // The card draws into the window only when it is made for OpenGL, as the kernel makes the
        // game's window when the OpenGL back end is chosen.
        if (gl && !shown->UseOpenGL()) {
            state.SkipWithError("the window cannot be made for OpenGL");
            delete shown;
            OrvoWindowSystem::SetCurrent(nullptr);
            OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_DEFAULT);
            return;
        }
        shown->Show();
        CShownWindow native(shown);
        OrvoRenderWindow* window =
            system->CreateRenderWindow("match", kWidth, kHeight, false, &native, nullptr);
        window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        CCodeTextures textures;
        textures.Make();
        SETTINGS->m_ScreenWidth = kWidth;
        SETTINGS->m_ScreenHeight = kHeight;
        Hud_Install();
        uint32_t seed = 1;
        CFrameClock clock(system, window, gl);
        std::string why;
        for (auto _ : state) {
            // The same frames twice: the step alone, then drawn. A pass that fails ends the
            // benchmark's iterations with the reason, never the program.
            const bool stepped = PlayPass(clock, seed, frameLimit, false, why);
            const double stepSeconds = clock.m_Seconds;
            const int64_t stepFrames = clock.m_nFrames;
            if (!stepped || !PlayPass(clock, seed, frameLimit, true, why)) {
                state.SkipWithError(why.c_str());
                break;
            }
            logicSeconds += stepSeconds;
            logicFrames += stepFrames;
            drawnSeconds += clock.m_Seconds;
            drawnFrames += clock.m_nFrames;
            state.SetIterationTime(clock.m_Seconds);
            ++seed;
        }
        Hud_Uninstall();
        state.counters["real_match_frames"] = double(ModeLoading_RoomMatchLength());
        state.counters["period_seconds"] = double(ModeLoading_PeriodSeconds());
        state.counters["drawn_share"] = clock.m_fDrawnShare;
        const char* driver = SDL_GetCurrentVideoDriver();
        state.counters["x11"] = driver != nullptr && std::string(driver) == "x11" ? 1.0 : 0.0;
        // The card presents into the window itself and leaves its context there.
        if (gl)
            state.counters["context_on_window"] = SDL_GL_GetCurrentWindow() == shown->GetSDLWindow();
        else
            state.counters["presents"] = double(native.m_nPresents);
        system->DestroyRenderWindow("match");
        delete shown;
    }
    OrvoWindowSystem::SetCurrent(nullptr);
    OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_DEFAULT);
    const int64_t iterations = std::max<int64_t>(1, int64_t(state.iterations()));
    const double ms = drawnFrames > 0 ? 1000.0 * drawnSeconds / double(drawnFrames) : 0.0;
    const double logicMs = logicFrames > 0 ? 1000.0 * logicSeconds / double(logicFrames) : 0.0;
    state.counters["match_frames"] = double(drawnFrames) / double(iterations);
    state.counters["ms_per_frame"] = ms;
    state.counters["logic_ms_per_frame"] = logicMs;
    state.counters["over_logic"] = logicMs > 0.0 ? ms / logicMs : 0.0;
    state.counters["budget_ratio"] = ms / kBudgetMs;
}

// The whole real match, once, on the headless back end: some ten minutes of play per pass (drawn
// by Mesa's software renderer a whole match takes longer than a benchmark program should; the
// OpenGL back end plays the slices).
void MatchWhole(benchmark::State& state) {
    Frames(state, int(state.range(0)), 0);
}
BENCHMARK(MatchWhole)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Repetitions of the real match's first kMatchSliceFrames frames.
void MatchSlice(benchmark::State& state) {
    Frames(state, int(state.range(0)), kMatchSliceFrames);
}
BENCHMARK(MatchSlice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
