// The in-match GUI's cost per frame against its budget of 1 ms: the whole HUD set of a normal
// match (score displays, clock, fury bar, side pictures, kick gauge, view type, ball pointer,
// shooting hint) with six speech bubbles and name labels following their actors, updated and
// drawn into an 800 by 600 window on the headless back end, the world moving every frame
// (fury, kick charge, possession, camera). The time is that of one frame; UpdateOnly leaves the
// drawing out, and EmptyFrame is the floor of the back end itself: the same window and views
// drawn without the HUD, the whole frame every time (clearing and presenting 800 by 600
// pixels: the window forgets its last frame before each, since an unchanged frame is neither
// drawn nor presented again). HudOwn is what the budget
// is about, the HUD's own update and drawing: each iteration times a frame with the HUD and a
// frame with the HUD's views switched off, each after a frame that stood the same way, and
// counts the difference (the baseline measured beside it in the same run); its counter "of_budget" is that
// time over the 1 ms. The panels draw through the GUI's own renderer and are not part of these
// figures.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Buffer/OrvoPixelBuffer.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTextureManager.h"
#include "hud/ActorOverlays.h"
#include "hud/HudBuilder.h"
#include "hud/HudGauges.h"
#include "hud/HudWorld.h"
#include "support/BenchMain.h"
#include "support/TempFolder.h"

namespace {

// A match that keeps moving: fury and charge rise and fall, the ball changes sides.
struct CBenchWorld : public CHudWorld {
    uint32_t frame = 0;
    bool IsMatchRunning() const override { return true; }
    int32_t GetMatchPhase() const override { return 1; }
    uint32_t GetStartFrame() const override { return 0; }
    int32_t GetMatchLength() const override { return 6000; }
    int32_t GetHalfLength() const override { return 3000; }
    int32_t GetBreakLength() const override { return 600; }
    bool HasHalfTimeBreak() const override { return true; }
    int32_t GetModeType() const override { return 1; }
    uint16_t GetGameModeCode() const override { return 0x2001; }
    uint32_t GetFrameIndex() const override { return frame; }
    bool HasLocalPlayer() const override { return true; }
    float GetFury() const override { return float(frame % 1200); }
    float GetKickCharge() const override { return float(frame % 130); }
    float GetFullCharge() const override { return 100.0f; }
    int32_t GetBallState() const override { return frame % 200 < 100 ? 1 : 0; }
    OrvoVec3 GetPlayerPosition() const override { return OrvoVec3(8.0f, 0.0f, float(frame % 7)); }
    int32_t GetPlayerSide() const override { return 0; }
    OrvoNode* GetBallNode() const override { return nullptr; }
    int32_t GetHolderSide() const override { return int32_t(frame / 60 % 3) - 1; }
    bool HasCamera() const override { return true; }
    int32_t GetCameraType() const override { return frame / 120 % 2 == 0 ? 0 : 6; }
    bool IsCameraAutoFocus() const override { return frame / 240 % 2 == 0; }
    int32_t GetCameraTargetType() const override { return 1; }
    std::vector<CHudGoal> GetGoals() const override {
        return {{OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0), 1}, {OrvoVec3(40, 0, 0), OrvoVec3(-1, 0, 0), 0}};
    }
    int32_t GetScore(int32_t) const override { return 0; }
    int32_t GetFps() const override { return 60; }
    float GetFuryMax() const override { return 1000.0f; }
    int32_t GetFadeTime() const override { return 3; }
    float GetScreenWidth() const override { return 800.0f; }
    float GetScreenHeight() const override { return 600.0f; }
    float GetConfigValue(int32_t id) const override { return HudShootWindow(id); }
};

struct CodeTextureLoader : public OrvoManualResourceLoader {
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    void loadEndImpl(OrvoResource*) override {}
};

// The engine on the headless back end, one window, two 2D views, the HUD's textures.
class CHudBench {
public:
    explicit CHudBench(bool hud) {
        m_Dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_Dir / "Resources.xml").c_str()));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend(OrvoHeadlessSettings());
        m_pBackend->Register();
        m_pSystem = m_pBackend->GetRenderSystem();
        m_pWindow = m_pSystem->CreateRenderWindow("hud", 800, 600, true, nullptr, nullptr);
        m_pScene = new OrvoScene("scene");
        Orvo2DView* first = new Orvo2DView(OrvoString("first"));
        Orvo2DView* second = new Orvo2DView(OrvoString("second"));
        *m_pScene << first;
        *m_pScene << second;
        m_pViews[0] = first;
        m_pViews[1] = second;
        m_pWindow->SetScene(m_pScene);
        for (const char* name : {"256psd01.png", "256psd02.png", "256psd03.png", "128psd02.png",
                                 "new_blue.png", "KickGauge.png", "CoachSay_bg.png"})
            m_Textures.push_back(Texture(name));
        SetHudWorld(&m_World);
        if (!hud) return;
        CHudBuilder::BuildHud(1, 0, first, second, false);
        for (int i = 0; i < 6; ++i) {
            OrvoNode* actor = new OrvoNode();
            actor->Translate(float(i) * 0.2f - 0.5f, 0.0f, 0.0f);
            second->AddChild(actor);
            CSpeechBubble* bubble = new CSpeechBubble("256psd01.png", actor, OrvoString("Pass!"),
                                                      OrvoColor(1, 1, 1, 1), 12.0f, 1.0f);
            bubble->Show();
            second->AddChild(bubble);
            second->AddChild(new CActorNameLabel(actor, OrvoString("Player"), OrvoColor(1, 1, 1, 1), 12.0f));
        }
    }
    ~CHudBench() {
        m_pWindow->SetScene(nullptr);
        delete m_pScene;
        SetHudWorld(nullptr);
        m_Textures.clear();
        delete m_pManager;
        delete m_pBackend;
        OrvoWindowSystem::SetCurrent(nullptr);
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }
    void Frame(bool draw) {
        ++m_World.frame;
        m_pScene->Update(1.0f / 60.0f, false, true);
        if (!draw) return;
        if (m_bWhole) static_cast<OrvoHeadlessRenderWindow*>(m_pWindow)->GetFramebuffer();
        m_pSystem->RenderAllWindows();
    }
    // Every frame drawn and presented whole, as if nothing of the last one were known.
    void DrawWhole() { m_bWhole = true; }
    // A frame with the HUD against a frame with the HUD's views off, each timed once the views
    // have stood so for a frame: the back end draws only what changed between frames, so the
    // first frame after a switch redraws what the HUD covers (the HUD appearing or going), which
    // is not a frame of a match. The difference is the seconds of the HUD's own work.
    double OwnSeconds() {
        typedef std::chrono::steady_clock Clock;
        Frame(true);
        Clock::time_point start = Clock::now();
        Frame(true);
        const double drawn = std::chrono::duration<double>(Clock::now() - start).count();
        for (Orvo2DView* view : m_pViews) view->EnableRender(false);
        m_pSystem->RenderAllWindows();
        start = Clock::now();
        m_pSystem->RenderAllWindows();
        const double empty = std::chrono::duration<double>(Clock::now() - start).count();
        for (Orvo2DView* view : m_pViews) view->EnableRender(true);
        const double own = drawn - empty;
        return own > 0.0 ? own : 0.0;
    }

private:
    OrvoTexturePtr Texture(const char* name) {
        OrvoTexturePtr texture(
            OrvoTextureManager::GetSingleton().Create(OrvoString(name), OrvoString(), &m_Loader, nullptr));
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
        return texture;
    }

    orvotest::TempFolder m_Dir;
    OrvoMemoryWindowSystem m_Windows;
    CodeTextureLoader m_Loader;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoRenderSystem* m_pSystem = nullptr;
    OrvoRenderWindow* m_pWindow = nullptr;
    OrvoScene* m_pScene = nullptr;
    Orvo2DView* m_pViews[2] = {};
    bool m_bWhole = false;
    std::vector<OrvoTexturePtr> m_Textures;
    CBenchWorld m_World;
};

void Run(benchmark::State& state, bool hud, bool draw) {
    CHudBench bench(hud);
    if (!hud) bench.DrawWhole();
    for (int i = 0; i < 10; ++i) bench.Frame(draw);
    for (auto _ : state) bench.Frame(draw);
}

void UpdateAndDraw(benchmark::State& state) {
    Run(state, true, true);
}
void UpdateOnly(benchmark::State& state) {
    Run(state, true, false);
}
void EmptyFrame(benchmark::State& state) {
    Run(state, false, true);
}
void HudOwn(benchmark::State& state) {
    CHudBench bench(true);
    for (int i = 0; i < 10; ++i) bench.Frame(true);
    double total = 0.0;
    for (auto _ : state) {
        const double own = bench.OwnSeconds();
        total += own;
        state.SetIterationTime(own);
    }
    const double mean = state.iterations() > 0 ? total / double(state.iterations()) : 0.0;
    state.counters["of_budget"] = mean / 1e-3;
}
BENCHMARK(HudOwn)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateAndDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
