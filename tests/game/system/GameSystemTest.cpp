// The system routine on the kernel's game window (headless SDL): a network that falls 3000
// steps behind ends the program through the window's close, after the frame that found it.

#include <gtest/gtest.h>

#include <memory>

#include "api/ZuriRURIMain.h"
#include "engine/kernel/kernel/WindowFixture.h"
#include "game/system/GameAppTestSupport.h"
#include "kernel/FrameController.h"
#include "kernel/framework.h"
#include "platform/Window.h"
#include "system/GameSystem.h"

namespace {

class SystemOnTheKernel : public kerneltest::WindowTest {
protected:
    void SetUp() override {
        m_Folder.WriteStandardModules();
        m_App = m_Folder.Make();
        m_App->Init(false, true, E_CSA_ALL_INFO, false, 800, 600, nullptr);
        MarkStarted();
        Pump();
        m_pSystem = new CGameSystem;
        m_App->m_RunFrameRoutines = true;
    }
    void TearDown() override {
        delete GameSystem();
        ZURIRURI::TermSystem();
        m_App->Term();
        m_App.reset();
    }
    // One logic frame of the application, 16 ms after the last.
    void Frame() {
        AdvanceMs(16);
        m_App->GameRoutine();
    }

    systemtest::AppFolder m_Folder;
    std::unique_ptr<CGameApp> m_App;
    CGameSystem* m_pSystem = nullptr;
};

TEST_F(SystemOnTheKernel, ANetworkDelayQuitsThroughTheWindowsCloseAfterTheFrame) {
    Frame();
    for (int i = 0; i <= CGameSystem::kNetworkDelayLimit; ++i) m_pSystem->PostStep(0);
    m_reports.Clear();
    Frame();
    EXPECT_TRUE(m_reports.Contains("Network delay over 3000 frames")) << m_reports.Text();
    EXPECT_EQ(m_App->m_nFrameRoutineRuns, uint32_t(CGameSystem::kNetworkDelayLimit));
    // The window outlives the frame that found the delay, and the render after it.
    platform::Window* window = KernelGamePlatformWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsDestroyed());
    ORVO_Render(true);
    // Its close, posted as the close box would, ends the main loop at the next pump.
    EXPECT_EQ(Pump(), E_PSMR_QUIT);
    EXPECT_TRUE(KernelGamePlatformWindow() == nullptr || KernelGamePlatformWindow()->IsDestroyed());
}

}  // namespace
