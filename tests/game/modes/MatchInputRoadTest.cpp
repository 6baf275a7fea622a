// A hand's input reaches the own player of a match: SDL's mouse and key events into the
// kernel's game window (headless SDL), the kernel's input step into the game system's key
// tables, the match input and the key and pad map into the frame's commands, the match network
// of a lone player back to the player, who runs. The match is a practice on the demo data's
// pitch, built and stepped as the headless match does it, on the engine the kernel started.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Resource/OrvoResourceGroupManager.h"
#include "actor/Player.h"
#include "api/ZuriRURIMain.h"
#include "data/SystemInfo.h"
#include "demo/DemoData.h"
#include "engine/kernel/kernel/WindowFixture.h"
#include "game/match/DemoFolder.h"
#include "match/MatchMode.h"
#include "modes/GameMode.h"
#include "modes/HeadlessMatch.h"
#include "modes/StageActors.h"
#include "platform/Path.h"
#include "support/TempFolder.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"
#include "system/InputMap.h"

namespace {

class MatchOnTheKernel : public kerneltest::WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(matchtest::WriteDemoFolder(m_Dir.Path()));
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

TEST_F(MatchOnTheKernel, AClickAHeldButtonAndTheLetterKeysMoveTheOwnPlayer) {
    // The screen point aimed at, in the window's (and the GUI's) pixels.
    const int32_t aim[2] = {560, 420};
    int32_t start = -1;
    OrvoVec3 from(0, 0, 0), target(0, 0, 0), afterClick(0, 0, 0), beforeKeys(0, 0, 0), afterKeys(0, 0, 0);
    OrvoVec3 forward(0, 0, 0);
    bool aimed = false;
    CHeadlessOptions options;
    options.m_ModeType = MODE_PRACTICE;
    options.m_Seconds = 30;
    options.m_bLocalInput = true;
    options.m_FrameLimit = 700;
    options.m_BeforeFrame = [&](int32_t frame, GameMode& mode) {
        const CStageActors* actors = static_cast<const CStageActors*>(mode.m_pStageActors);
        const CPlayer* self = actors != nullptr ? actors->m_World.GetLocalPlayer() : nullptr;
        if (self != nullptr && start < 0 && mode.m_bReceiving && frame >= 60) {
            // A second into play the click goes down on the pitch and comes up five frames later.
            start = frame;
            from = self->m_Position;
            aimed = mode.PickFromScreen(aim, target);
            PushMotion(aim[0], aim[1], 1, 1);
            PushButton(SDL_BUTTON_LEFT, true, aim[0], aim[1]);
        }
        if (start >= 0 && self != nullptr) {
            const int32_t t = frame - start;
            if (t == 5) PushButton(SDL_BUTTON_LEFT, false, aim[0], aim[1]);
            if (t == 120) {
                afterClick = self->m_Position;
                // Then the keyboard scheme: W, bound to "up" by the key and pad map, held for a
                // second runs the player along the map's forward vector.
                SYSTEMINFO->SetOption(OPTION_CONTROL_TYPE, 1);
                beforeKeys = self->m_Position;
                forward = OrvoVec3(mode.m_pInputMap->m_Forward[0], 0, mode.m_pInputMap->m_Forward[2]);
                PushKey(SDL_SCANCODE_W, true);
            }
            if (t == 180) PushKey(SDL_SCANCODE_W, false);
            if (t == 240) afterKeys = self->m_Position;
        }
        InputFrame();
    };
    const CHeadlessResult result = HeadlessMatch_Play(options);
    SYSTEMINFO->SetOption(OPTION_CONTROL_TYPE, 0);
    ASSERT_TRUE(result.m_bBuilt);
    ASSERT_GE(start, 0) << "play never began";
    ASSERT_TRUE(aimed) << "no pitch under the aimed point";
    ASSERT_GT(Distance(from, target), 3.0f);
    // The click ran the player towards the point under the cursor.
    EXPECT_GT(Distance(from, afterClick), 2.0f);
    EXPECT_LT(Distance(afterClick, target), Distance(from, target) - 2.0f);
    // The held letter key ran it along the forward vector.
    const OrvoVec3 moved = afterKeys - beforeKeys;
    const float along = (moved.x * forward.x + moved.z * forward.z) / 16.0f;
    EXPECT_GT(along, 2.0f) << moved.x << " " << moved.z;
}

}  // namespace
