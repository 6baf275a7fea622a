// The GUI on the kernel's game window as the game brings it up: it takes the window's client
// size as its host's, so that a pointer's position in the window is scaled onto the GUI's own
// pixels and a click lands where the window shows the button.

#include "engine/guiwin/GuiWinFixture.h"

namespace guiwintest {
namespace {

TEST_F(GuiWinTest, TheGuiTakesTheGameWindowsClientSizeAsItsHosts) {
    ZURIRURI::TermSystem();
    ASSERT_TRUE(ORVO_SetGameWinClientSize(1024, 768));
    Pump();
    int width = 0, height = 0;
    ASSERT_TRUE(KernelGamePlatformWindow()->GetClientSize(width, height));
    ASSERT_EQ(width, 1024);
    ZURIRURI::InitSystem(ORVO_GetGameWinHWNDP(), nullptr, &LinePrinter::Get(), false, 2, true);
    ASSERT_TRUE(ZURIRURI::IsInitialized());
    const ORVOGUI::CSystem& system = ORVOGUI::CSystem::GetSingleton();
    EXPECT_EQ(system.GetHostClientSize().width, 1024.0f);
    EXPECT_EQ(system.GetHostClientSize().height, 768.0f);
    const ORVOGUI::CSize display = system.GetRenderer()->GetDisplaySize();
    ORVOGUI::CVector2 factor;
    ASSERT_TRUE(ZURIRURI::GetCurrentPixelFactor(factor));
    EXPECT_FLOAT_EQ(factor.x, display.width / 1024.0f);
    EXPECT_FLOAT_EQ(factor.y, display.height / 768.0f);
}

}  // namespace
}  // namespace guiwintest
