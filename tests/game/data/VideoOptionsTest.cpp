// Kept apart from the other option tests: the render window's headers and the settings' headers
// name two different parameter map types alike, so they cannot meet in one file.

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderSystem.h"
#include "Engine/OrvoRenderManager.h"
#include "Render/OrvoRenderWindow.h"
#include "game/data/GameDataTestSupport.h"

namespace {

using gamedatatest::DataTest;

TEST_F(DataTest, VideoOptionsReachThePrimaryRenderWindowAndTheGui) {
    GameData_CreateSystemObjects();
    GameData_CreateGameObjects();
    EXPECT_EQ(m_shell.m_nDisplayUpdates, 0);  // no render window: nothing to apply
    GameData_DestroyGameObjects();

    m_dir.Write("Resources.xml", "<Resources/>");
    OrvoMemoryWindowSystem windows;
    OrvoWindowSystem::SetCurrent(&windows);
    {
        OrvoRenderManager manager(nullptr);
        OrvoHeadlessBackend backend;
        backend.Register();
        OrvoRenderWindow* window =
            backend.GetRenderSystem()->CreateRenderWindow("test", 800, 600, true, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        GameData_CreateSystemObjects();
        GameData_CreateGameObjects();
        EXPECT_EQ(m_shell.m_nDisplayUpdates, 1);  // by the option loader
        SYSTEMINFO->SetOption(OPTION_FSAA, 3);
        EXPECT_EQ(m_shell.m_nDisplayUpdates, 2);
        EXPECT_TRUE(window->IsFullScreen());  // the window keeps its mode
        SYSTEMINFO->SetOption(OPTION_BGM_VOLUME, 1);
        EXPECT_EQ(m_shell.m_nDisplayUpdates, 2);  // only the anti-aliasing level re-applies the video
        GameData_DestroyGameObjects();
    }
    OrvoWindowSystem::SetCurrent(nullptr);
}

}  // namespace
