// The game's kernel frame during a room match, against the match's step alone, over the length
// of a real match: the demo data's room match (its settings' two periods of "periodTime"
// seconds, three fades and the half-time break, at its 60 frames a second, as the loading state
// gives a room match) of six computer-controlled players with the ball and both goalkeepers on
// the build's demo pitch, on the headless back end (/0) and on the OpenGL one (/1). With DISPLAY
// set (Xvfb, say) SDL's X11 driver makes the game's window a window on the X display and Mesa's
// software renderer draws the OpenGL frames; without one SDL's offscreen driver stands in ("x11"
// says which).
//
// The program brings the game up as the Game program does, less the log-on: the application
// object on the data folder, the kernel with its game window of 800 by 600 (made for OpenGL
// when that back end is chosen), the game system (the GUI on that window, the scene the kernel
// renders, the input hooks), the game's data objects and the game's render task. Each match
// frame is then the match's lockstep step (the mode's step, the frame's commands as the lockstep
// hands them over, the scene's update, the match tasks) followed by one turn of the kernel's
// main loop: the pending window messages through the window procedure, the render task (every
// window drawn, the HUD with it, and presented; the card waited for), then the game routine (the
// service routine with its scheduler, input and GUI update, the event dispatch to the handlers,
// and the application's frame routine: the GUI drawn, the game system's step, the kernel's frame
// routines). The loop's pacing is switched off, so a turn costs what its work costs.
//
// MatchWhole plays the real match once, whole; MatchSlice repeats its first kMatchSliceFrames
// frames (kick-off and the first half's play), a slice labelled as such. Every iteration plays
// the same frames twice with one seed: first the match step alone (no kernel turn, the
// baseline), then with the kernel's turn. The clock runs from the start of the first frame to the
// end of the last, wall time, so it covers the logic, the kernel's turn, the drawing, the present
// and the work of every other thread. The match's build and the look at its picture are outside
// the clock. Counters: "match_frames", the frames played in an iteration; "real_match_frames",
// the room match's length in frames and "period_seconds" its period, as the data give them;
// "ms_per_frame", the kernel's frame; "logic_ms_per_frame", the step alone; "over_logic", the
// first over the second; "budget_ratio", the kernel's frame over 16.7 ms (below 1 fits the
// budget); "drawn_share", the share of the game window's pixels not left at the background in
// the frame ten seconds in; "kernel_turns", the game routines the kernel ran in an iteration
// (one a frame); "context_on_window", whether the card's context stayed on the game's window.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Buffer/OrvoPixelBuffer.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/OrvoScene.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Resource/OrvoResourceManager.h"
#include "Shader/OrvoTexture.h"
#include "Shader/OrvoTextureManager.h"
#include "api/ZuriRURIMain.h"
#include "data/GameSettings.h"
#include "hud/HudBuilder.h"
#include "kernel/FrameController.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/framework.h"
#include "kernel/scheduler.h"
#include "kernel/system.h"
#include "kernel/window.h"
#include "match/MatchMode.h"
#include "modes/HeadlessMatch.h"
#include "modes/ModeLoading.h"
#include "platform/Path.h"
#include "platform/Window.h"
#include "support/BenchMain.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr unsigned kWidth = 800, kHeight = 600;
// The kernel's window, in which the game system shows its scene.
const char kGameWindow[] = "test";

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

// The game brought up on the build's demo data as the Game program brings it up, less the
// log-on, for one benchmark; taken down again in the reverse order when it goes.
class CGameUp {
public:
    explicit CGameUp(bool gl) {
        if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (std::getenv("SDL_VIDEODRIVER") == nullptr)
            setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") != nullptr ? "x11" : "offscreen", 1);
        setenv("ORVO_RENDER", gl ? "gl" : "headless", 1);
        OrvoRenderManager::SetBackEndChoice(gl ? OrvoRenderManager::BACKEND_GL
                                               : OrvoRenderManager::BACKEND_HEADLESS);
        // The kernel's engine starts on the data folder's resource configuration, as the Game's.
        m_strPrevious = platform::CurrentFolder();
        if (!platform::ChangeCurrentFolder(ORVO_DEMO_DATA_DIR)) {
            m_strError = "cannot enter the demo data";
            return;
        }
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString(ORVO_DEMO_DATA_DIR "/Resources.xml"));
        m_pApp = std::make_unique<CGameApp>(ORVO_DEMO_DATA_DIR);
        m_pApp->Init(false, false, E_CSA_ALL_INFO, false, kWidth, kHeight, nullptr);
        m_bKernel = true;
        new CGameSystem;
        m_pEngine = std::make_unique<CHeadlessEngine>(ORVO_DEMO_DATA_DIR, "data00.dll", false);
        OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
        m_pSystem = manager != nullptr ? manager->GetRenderSystem() : nullptr;
        m_pWindow = m_pSystem != nullptr ? m_pSystem->GetRenderWindow(OrvoString(kGameWindow)) : nullptr;
        if (!m_pEngine->IsReady()) {
            m_strError = m_pEngine->GetError();
        } else if (m_pWindow == nullptr || SETTINGS == nullptr) {
            m_strError = "the kernel made no game window";
        } else if (gl && manager->GetLoadedBackEnd() != OrvoRenderManager::BACKEND_GL) {
            m_strError = "the OpenGL back end did not start";
        } else {
            Start();
        }
    }
    ~CGameUp() {
        if (m_bHud) Hud_Uninstall();
        if (m_bRenderTask) GameRenderTask().Terminate(true);
        m_Textures.m_Textures.clear();
        m_pEngine.reset();
        delete GameSystem();
        ZURIRURI::TermSystem();
        if (m_bKernel) m_pApp->Term();
        m_pApp.reset();
        // What the kernel keeps to the end of a process goes, so the next benchmark starts it
        // anew.
        if (m_bKernel) ORVO_ReleaseKernelResources();
        if (!m_strPrevious.empty()) platform::ChangeCurrentFolder(m_strPrevious);
        unsetenv("ORVO_RENDER");
        OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_DEFAULT);
    }
    CGameUp(const CGameUp&) = delete;
    CGameUp& operator=(const CGameUp&) = delete;

    bool IsReady() const { return m_strError.empty(); }
    const std::string& GetError() const { return m_strError; }
    OrvoRenderWindow* Window() const { return m_pWindow; }

    // One turn of the kernel's main loop: the window messages, the render task, the game
    // routine.
    void KernelTurn() {
        ORVO_EPumpSysMsgResult result;
        do {
            result = ORVO_PumpSystemMessage();
        } while (result == E_PSMR_BUSY);
        if (result == E_PSMR_IDLE) {
            m_pApp->GameRoutine();
            ++m_nTurns;
        }
    }
    int64_t m_nTurns = 0;

private:
    // What OnEntry of the game starts and a match needs: the game's render task and its
    // frame routines; the loop's pacing off.
    void Start() {
        ORVO_ScheduleTaskS(E_TASK_RENDER, &GameRenderTask(), 0, 0, 1, nullptr);
        m_bRenderTask = true;
        m_pApp->SetEventFilter(m_pApp->GetDefaultEventFilter());
        m_pApp->m_RunFrameRoutines = true;
        ORVO_SetEnabledFrmCtl(false);
        ORVO_SetEnabledRenderFrmCtl(false);
        ORVO_SetBackgroundColor(kGameWindow, 0, 0, 0, 1);
        m_Textures.Make();
        SETTINGS->m_ScreenWidth = kWidth;
        SETTINGS->m_ScreenHeight = kHeight;
        Hud_Install();
        m_bHud = true;
    }

    std::string m_strPrevious;
    std::string m_strError;
    std::unique_ptr<CGameApp> m_pApp;
    bool m_bKernel = false;
    bool m_bRenderTask = false;
    bool m_bHud = false;
    std::unique_ptr<CHeadlessEngine> m_pEngine;
    OrvoRenderSystem* m_pSystem = nullptr;
    OrvoRenderWindow* m_pWindow = nullptr;
    CCodeTextures m_Textures;
};

// The frames of one match pass timed: the span from the start of its first frame to the end of
// its last, less the look at its picture.
class CFrameClock {
public:
    CFrameClock(CGameUp& game, bool gl) : m_Game(game), m_bGL(gl) {}

    void Begin(bool kernel) {
        m_bKernel = kernel;
        m_bStarted = false;
        m_Seconds = 0.0;
        m_nFrames = 0;
    }
    // Before each match frame: the first one starts the clock.
    void BeforeFrame() {
        if (m_bStarted) return;
        m_bStarted = true;
        m_Start = Clock::now();
    }
    // After each match frame: the kernel's turn, the card waited for.
    void OnFrame() {
        if (m_bKernel) {
            m_Game.KernelTurn();
            if (m_bGL) glFinish();
        }
        ++m_nFrames;
        m_Seconds = std::chrono::duration<double>(Clock::now() - m_Start).count();
        if (m_bKernel && m_nFrames == kLookFrame) {
            const Clock::time_point look = Clock::now();
            m_fDrawnShare = DrawnShare();
            m_Start += Clock::now() - look;
        }
    }
    // The share of the window's pixels that are not the background, once per match: the figure
    // is of a picture with the pitch, the players and the HUD in it, not of an empty window.
    double DrawnShare() const {
        OrvoTexturePtr picture = m_Game.Window()->CopyToTexture();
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

    static constexpr int64_t kLookFrame = 600;
    double m_Seconds = 0.0;
    int64_t m_nFrames = 0;
    double m_fDrawnShare = 0.0;

private:
    CGameUp& m_Game;
    bool m_bGL;
    bool m_bKernel = false;
    bool m_bStarted = false;
    Clock::time_point m_Start;
};

// The first frames of a real match that a slice plays: the kick-off's count-down and some
// forty seconds of the first half.
constexpr int32_t kMatchSliceFrames = 3000;

// One pass of the room match on the seed, `frameLimit` frames of it (0: whole); false with the
// reason in `why` when it could not be played.
bool PlayPass(CFrameClock& clock, uint32_t seed, int32_t frameLimit, bool kernel, std::string& why) {
    const int32_t fps = int32_t(SETTINGS->GetFps());
    CHeadlessOptions options;
    options.m_Seed = seed;
    options.m_Seconds = ModeLoading_RoomMatchLength() / fps;
    options.m_FrameLimit = frameLimit;
    options.m_BeforeFrame = [&clock](int32_t, GameMode&) { clock.BeforeFrame(); };
    options.m_OnFrame = [&clock](int32_t, uint64_t) { clock.OnFrame(); };
    clock.Begin(kernel);
    const CHeadlessResult result = HeadlessMatch_Play(options);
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
    double kernelSeconds = 0.0, logicSeconds = 0.0;
    int64_t kernelFrames = 0, logicFrames = 0, turns = 0, completed = 0;
    {
        CGameUp game(gl);
        if (!game.IsReady()) {
            state.SkipWithError(game.GetError().c_str());
            return;
        }
        uint32_t seed = 1;
        CFrameClock clock(game, gl);
        std::string why;
        for (auto _ : state) {
            // The same frames twice: the step alone, then with the kernel's turn. A pass that
            // fails ends the benchmark's iterations with the reason, never the program.
            const bool stepped = PlayPass(clock, seed, frameLimit, false, why);
            const double stepSeconds = clock.m_Seconds;
            const int64_t stepFrames = clock.m_nFrames;
            const int64_t turnsBefore = game.m_nTurns;
            if (!stepped || !PlayPass(clock, seed, frameLimit, true, why)) {
                state.SkipWithError(why.c_str());
                break;
            }
            logicSeconds += stepSeconds;
            logicFrames += stepFrames;
            kernelSeconds += clock.m_Seconds;
            kernelFrames += clock.m_nFrames;
            turns += game.m_nTurns - turnsBefore;
            state.SetIterationTime(clock.m_Seconds);
            ++completed;
            ++seed;
        }
        state.counters["real_match_frames"] = double(ModeLoading_RoomMatchLength());
        state.counters["period_seconds"] = double(ModeLoading_PeriodSeconds());
        state.counters["drawn_share"] = clock.m_fDrawnShare;
        const char* driver = SDL_GetCurrentVideoDriver();
        state.counters["x11"] = driver != nullptr && std::string(driver) == "x11" ? 1.0 : 0.0;
        // The card presents into the game's window and leaves its context there.
        if (gl) {
            platform::Window* shown = KernelGamePlatformWindow();
            state.counters["context_on_window"] =
                shown != nullptr && SDL_GL_GetCurrentWindow() == shown->GetSDLWindow();
        }
    }
    // The figures of the iterations played to their end (a skipped one adds nothing).
    const int64_t played = std::max<int64_t>(1, completed);
    const double ms = kernelFrames > 0 ? 1000.0 * kernelSeconds / double(kernelFrames) : 0.0;
    const double logicMs = logicFrames > 0 ? 1000.0 * logicSeconds / double(logicFrames) : 0.0;
    state.counters["match_frames"] = double(kernelFrames) / double(played);
    state.counters["kernel_turns"] = double(turns) / double(played);
    state.counters["ms_per_frame"] = ms;
    state.counters["logic_ms_per_frame"] = logicMs;
    state.counters["over_logic"] = logicMs > 0.0 ? ms / logicMs : 0.0;
    state.counters["budget_ratio"] = ms / kBudgetMs;
}

// The whole real match, once, on either back end: some ten minutes of play per pass.
void MatchWhole(benchmark::State& state) {
    Frames(state, int(state.range(0)), 0);
}
BENCHMARK(MatchWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Repetitions of the real match's first kMatchSliceFrames frames.
void MatchSlice(benchmark::State& state) {
    Frames(state, int(state.range(0)), kMatchSliceFrames);
}
BENCHMARK(MatchSlice)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
