// A whole headless match with the HUD drawn: the builder installed for the modes, the HUD's
// textures made as coordinate maps, and at scripted frames the match's scene rendered into an
// 800 by 600 window whose read-back pixels must show the clock hand where the frame count puts
// it, each side's score in its digits and the kick gauge's fill as wide as the local player's
// charge makes it. The HUD only reads: the match gives the same frame hashes without it.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Object/OrvoScene.h"
#include "Render/OrvoRenderSystem.h"
#include "data/GameSettings.h"
#include "game/hud/HudFixture.h"
#include "game/modes/ModesTestSupport.h"
#include "hud/HudBuilder.h"
#include "hud/HudGauges.h"
#include "match/MatchMode.h"

namespace hudtest {
namespace {

int DigitAt(uint32_t pixel) {
    const int column = int(std::lround((double(Red(pixel)) - 20.0) / 41.0));
    return column + (Green(pixel) > 55 ? 5 : 0);
}

class HudMatch : public modestest::ModesEngineTest {
protected:
    void SetUp() override {
        ModesEngineTest::SetUp();
        if (HasFatalFailure()) return;
        OrvoRenderSystem* system = OrvoRenderManager::GetSingleton().GetRenderSystem();
        ASSERT_NE(system, nullptr);
        m_pSystem = system;
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pWindow = static_cast<OrvoHeadlessRenderWindow*>(
            system->CreateRenderWindow("hud", 800, 600, true, nullptr, nullptr));
        ASSERT_NE(m_pWindow, nullptr);
        m_pWindow->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        for (const char* name : kHudTextures) m_Textures.push_back(MakeCoordinateTexture(name, &m_Loader));
        SETTINGS->m_ScreenWidth = 800;
        SETTINGS->m_ScreenHeight = 600;
    }
    void TearDown() override {
        Hud_Uninstall();
        if (m_pWindow != nullptr) m_pWindow->SetScene(nullptr);
        m_Textures.clear();
        ModesEngineTest::TearDown();
        OrvoWindowSystem::SetCurrent(nullptr);
    }

    // The HUD as drawn at this frame, checked against the mode's state.
    void Check(CMatchMode& mode, int32_t frame) {
        const CHudSet& hud = Hud_Builder().GetHud();
        ASSERT_NE(hud.m_pClock, nullptr);
        ASSERT_NE(hud.m_pGauge, nullptr);
        m_pWindow->SetScene(mode.Scene().m_pScene);
        if (mode.Scene().m_pWorldRoot != nullptr) mode.Scene().m_pWorldRoot->EnableRender(false);
        // Drawn through the views as the match stage made them, in projection mode 3.
        for (OrvoNode* node : {mode.Scene().m_p2DRoot, mode.Scene().m_p2DLayer})
            EXPECT_EQ(static_cast<OrvoView*>(node)->GetProjectionMode(), OrvoView::PM_3);
        for (unsigned i = 0; i < hud.m_pGauge->GetChildNum(); ++i)
            if (hud.m_pGauge->GetChild(i) != hud.m_pGauge->GetFill())
                static_cast<OrvoRenderable*>(hud.m_pGauge->GetChild(i))->EnableRender(false);
        m_pSystem->RenderAllWindows();
        if (mode.Scene().m_pWorldRoot != nullptr) mode.Scene().m_pWorldRoot->EnableRender(true);
        // Scores of one digit each in this short match; the digit cells are drawn (blue 200).
        EXPECT_EQ(m_pWindow->ReadPixel(320, 38) & 0xFFu, 0xC8u) << "frame " << frame;
        EXPECT_EQ(DigitAt(m_pWindow->ReadPixel(320, 38)), mode.m_Teams[0].m_Score) << "frame " << frame;
        EXPECT_EQ(DigitAt(m_pWindow->ReadPixel(478, 38)), mode.m_Teams[1].m_Score) << "frame " << frame;
        // The clock hand's tip, 20 pixels from its pivot at (50, 84).
        const float a = hud.m_pClock->GetHandAngle();
        const int x = int(std::lround(50.0 - 20.0 * std::sin(a)));
        const int y = int(std::lround(84.0 - 20.0 * std::cos(a)));
        const uint32_t red = Red(m_pWindow->ReadPixel(uint32_t(x), uint32_t(y)));
        // The end of the match hides the screen-effect view, and the clock with it.
        if (mode.Clock().m_MatchPhase != PHASE_ENDED) {
            EXPECT_TRUE(red >= 128 && red <= 140) << "frame " << frame << " hand at " << x << "," << y;
        }
        // The gauge's fill row, from x = 400 - 139.
        int lit = 0;
        for (uint32_t px = 255; px < 450; ++px) lit += m_pWindow->ReadPixel(px, 578) != 0xFF000000u;
        EXPECT_NEAR(lit, hud.m_pGauge->GetFillWidth(), 1.0) << "frame " << frame;
        if (frame == 600 && std::getenv("ORVO_TEST_PNG_DIR") != nullptr)
            m_pWindow->SaveImage(std::string(std::getenv("ORVO_TEST_PNG_DIR")) + "/hud_match.png");
        ++m_Checks;
    }

    CHeadlessResult Play(bool withHud, std::vector<uint64_t>& hashes) {
        if (withHud)
            Hud_Install();
        else
            Hud_Uninstall();
        CHeadlessOptions options;
        options.m_Seconds = 30;
        options.m_OnFrame = [this, withHud, &hashes](int32_t frame, uint64_t hash) {
            hashes.push_back(hash);
            CMatchMode* mode = CMatchMode::Current();
            if (withHud && mode != nullptr && mode->m_bLive && frame > 0 && frame % 300 == 0)
                Check(*mode, frame);
        };
        return HeadlessMatch_Play(options);
    }

    OrvoRenderSystem* m_pSystem = nullptr;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    OrvoMemoryWindowSystem m_Windows;
    CodeTextureLoader m_Loader;
    std::vector<OrvoTexturePtr> m_Textures;
    int m_Checks = 0;
};

TEST_F(HudMatch, TheDrawnHudFollowsTheMatchAndLeavesItsHashesAsTheyAre) {
    std::vector<uint64_t> with, without;
    const CHeadlessResult a = Play(true, with);
    ASSERT_TRUE(a.m_bFinished);
    EXPECT_GT(m_Checks, 3);
    const CHeadlessResult b = Play(false, without);
    ASSERT_TRUE(b.m_bFinished);
    ASSERT_EQ(with.size(), without.size());
    for (size_t i = 0; i < with.size(); ++i) ASSERT_EQ(with[i], without[i]) << "frame " << i + 1;
}

}  // namespace
}  // namespace hudtest
