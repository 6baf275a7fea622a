// A hand's input reaches the own player of a match: SDL's mouse and key events into the
// kernel's game window (headless SDL), the kernel's input step into the game system's key
// tables, the match input and the key and pad map into the frame's commands, the match network
// of a lone player back to the player, who runs. The match is a practice on the demo data's
// pitch, built and stepped as the headless match does it, on the engine the kernel started.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Resource/OrvoResourceGroupManager.h"
#include "actor/Player.h"
#include "api/ZuriRURIMain.h"
#include "data/SystemInfo.h"
#include "demo/DemoData.h"
#include "engine/kernel/kernel/WindowFixture.h"
#include "match/MatchMode.h"
#include "modes/GameMode.h"
#include "modes/HeadlessMatch.h"
#include "modes/StageActors.h"
#include "platform/Path.h"
#include "support/DemoFolder.h"
#include "support/TempFolder.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"
#include "system/InputMap.h"

namespace {

class MatchOnTheKernel : public kerneltest::WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(orvotest::WriteDemoFolder(m_Dir.Path()));
        // The kernel's engine starts on the data folder's resource configuration, as the Game's.
        m_strPrevious = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(m_Dir.Path()));
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_Dir / "Resources.xml").c_str()));
        m_App = std::make_unique<CGameApp>(m_Dir.Path());
        m_App->Init(false, true, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        MarkStarted();
        Pump();
        new CGameSystem;
        m_pEngine = std::make_unique<CHeadlessEngine>(m_Dir.Path(), demo::kDataPack, false);
        ASSERT_TRUE(m_pEngine->IsReady()) << m_pEngine->GetError();
        // The click runs the player under the mouse scheme; an earlier case of the program may
        // have left another in the player's option file, which the data object reads.
        SYSTEMINFO->SetOption(OPTION_CONTROL_TYPE, 0);
    }
    void TearDown() override {
        m_pEngine.reset();
        delete GameSystem();
        ZURIRURI::TermSystem();
        if (m_App != nullptr) m_App->Term();
        m_App.reset();
        platform::ChangeCurrentFolder(m_strPrevious);
    }

    // One frame of the kernel: the pending SDL events through the window procedure, then the
    // input step that fills the game system's key tables.
    void InputFrame() { Frame(); }

    static float Distance(const OrvoVec3& a, const OrvoVec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

    orvotest::TempFolder m_Dir;
    std::string m_strPrevious;
    std::unique_ptr<CGameApp> m_App;
    std::unique_ptr<CHeadlessEngine> m_pEngine;
};

// Where the own player went while a key was held, against where the key points on the screen.
struct CKeyRun {
    SDL_Scancode key;
    const char* name;
    // The key's screen direction: x to the right, y up.
    float screen[2];
    OrvoVec3 from{0, 0, 0}, to{0, 0, 0};
    // The ground directions of the screen's right and up under the player when the key went down.
    OrvoVec3 right{0, 0, 0}, up{0, 0, 0};
};

// The angle in degrees between a run on the ground and the direction its key points on the
// screen, the screen's right and up measured on the ground through the camera.
float AngleOffScreen(const CKeyRun& run) {
    const float dx = run.to.x - run.from.x, dz = run.to.z - run.from.z;
    const float wx = run.screen[0] * run.right.x + run.screen[1] * run.up.x;
    const float wz = run.screen[0] * run.right.z + run.screen[1] * run.up.z;
    const float cosine = (dx * wx + dz * wz) / (std::hypot(dx, dz) * std::hypot(wx, wz));
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * 57.29578f;
}

// The click, then under the keyboard scheme the letter keys in the first half and the arrows in
// the second, when the view has turned with the change of ends: each runs the player the way it
// points on the screen.
TEST_F(MatchOnTheKernel, AClickAHeldButtonAndTheKeysInBothHalvesMoveTheOwnPlayer) {
    // The screen point aimed at, in the window's (and the GUI's) pixels.
    const int32_t aim[2] = {560, 420};
    int32_t start = -1, secondHalf = -1;
    OrvoVec3 from(0, 0, 0), target(0, 0, 0), afterClick(0, 0, 0);
    bool aimed = false;
    // Each key held for a second, a second apart.
    std::vector<CKeyRun> runs = {
        {SDL_SCANCODE_W, "W", {0, 1}},        {SDL_SCANCODE_D, "D", {1, 0}},
        {SDL_SCANCODE_S, "S", {0, -1}},       {SDL_SCANCODE_A, "A", {-1, 0}},
        {SDL_SCANCODE_UP, "Up", {0, 1}},      {SDL_SCANCODE_RIGHT, "Right", {1, 0}},
        {SDL_SCANCODE_DOWN, "Down", {0, -1}}, {SDL_SCANCODE_LEFT, "Left", {-1, 0}},
    };
    auto step = [&](CKeyRun& run, int32_t at, GameMode& mode, const CPlayer& self) {
        if (at == 0) {
            run.from = self.m_Position;
            mode.View().GetScreenAxesOnGround(run.right, run.up);
            PushKey(run.key, true);
        }
        if (at == 60) PushKey(run.key, false);
        if (at == 119) run.to = self.m_Position;
    };
    CHeadlessOptions options;
    options.m_ModeType = MODE_PRACTICE;
    // A practice of half a minute has its two halves.
    options.m_Seconds = 30;
    options.m_bLocalInput = true;
    options.m_FrameLimit = 1500;
    options.m_BeforeFrame = [&](int32_t frame, GameMode& mode) {
        const CStageActors* actors = static_cast<const CStageActors*>(mode.m_pStageActors);
        const CPlayer* self = actors != nullptr ? actors->m_World.GetLocalPlayer() : nullptr;
        if (self != nullptr && start < 0 && mode.Commands().m_bReceiving && frame >= 60) {
            // A second into play the click goes down on the pitch and comes up five frames later.
            start = frame;
            from = self->m_Position;
            aimed = mode.View().PickFromScreen(aim, target);
            PushMotion(aim[0], aim[1], 1, 1);
            PushButton(SDL_BUTTON_LEFT, true, aim[0], aim[1]);
        }
        if (start >= 0 && self != nullptr) {
            const int32_t t = frame - start;
            // The player runs to the point under the cursor as the button comes up: the camera
            // zooms out as the player starts to run, and the pitch moves under the cursor.
            if (t == 5) {
                aimed = mode.View().PickFromScreen(aim, target);
                PushButton(SDL_BUTTON_LEFT, false, aim[0], aim[1]);
            }
            if (t == 120) {
                afterClick = self->m_Position;
                SYSTEMINFO->SetOption(OPTION_CONTROL_TYPE, 1);
            }
            if (t >= 120 && t < 120 + 4 * 120)
                step(runs[size_t((t - 120) / 120)], (t - 120) % 120, mode, *self);
            // The second half, once its count-down has ended.
            if (secondHalf < 0 && mode.Clock().m_MatchPhase == PHASE_SECOND_HALF &&
                mode.Commands().m_bReceiving)
                secondHalf = frame;
            const int32_t u = secondHalf >= 0 ? frame - secondHalf : -1;
            if (u >= 0 && u < 4 * 120) step(runs[size_t(4 + u / 120)], u % 120, mode, *self);
        }
        InputFrame();
    };
    const CHeadlessResult result = HeadlessMatch_Play(options);
    SYSTEMINFO->SetOption(OPTION_CONTROL_TYPE, 0);
    ASSERT_TRUE(result.m_bBuilt);
    ASSERT_GE(start, 0) << "play never began";
    ASSERT_GE(secondHalf, 0) << "the second half never began";
    ASSERT_TRUE(aimed) << "no pitch under the aimed point";
    ASSERT_GT(Distance(from, target), 3.0f);
    // The click ran the player towards the point under the cursor.
    EXPECT_GT(Distance(from, afterClick), 2.0f);
    EXPECT_LT(Distance(afterClick, target), Distance(from, target) - 2.0f);
    // The view turned with the change of ends: up the screen is the other way on the pitch.
    EXPECT_LT(runs[0].up.x * runs[4].up.x + runs[0].up.z * runs[4].up.z, 0.0f);
    // Each held key ran the player the way the key points on the screen.
    for (const CKeyRun& run : runs) {
        EXPECT_GT(Distance(run.from, run.to), 2.0f) << run.name;
        EXPECT_LT(AngleOffScreen(run), 30.0f) << run.name;
    }
}

}  // namespace
