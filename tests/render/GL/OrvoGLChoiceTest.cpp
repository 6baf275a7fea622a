// Which back end the render manager loads: the setting (the manager's own, ORVO_RENDER, the
// "Render" element of "Resources.xml"), OpenGL by default where it starts, and the headless
// back end with a report naming what is missing where it does not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Common/OrvoAssert.h"
#include "Engine/OrvoRenderManager.h"
#include "Render/OrvoRenderSystem.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "platform/Module.h"
#include "platform/Report.h"
#include "support/ArchiveFiles.h"

namespace {

// An environment variable set for one test and put back after it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_bHad = old != nullptr;
        if (old) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (m_bHad)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_bHad = false;
};

// A plug-in root holding both back ends, and a "Resources.xml" pointing at it.
class BackEndChoice : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.MakeFolder("plugins/Render");
        std::filesystem::create_symlink(ORVO_RENDER_PLUGIN_PATH,
                                        m_dir / ("plugins/" + std::string(platform::kRenderModulePath)));
        std::filesystem::create_symlink(
            ORVO_RENDER_GL_PLUGIN_PATH,
            m_dir / ("plugins/" + platform::RenderModulePath(platform::kRenderModuleTagGL)));
        WriteConfiguration("");
        m_previous = OrvoResourceGroupManager::GetConfigurationFile();
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        OrvoWindowSystem::SetCurrent(&m_windows);
    }
    void TearDown() override {
        OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_DEFAULT);
        OrvoResourceGroupManager::SetConfigurationFile(m_previous);
        OrvoWindowSystem::SetCurrent(nullptr);
    }
    void WriteConfiguration(const std::string& render) {
        m_dir.Write("Resources.xml", "<Resources><Plugins><Location>" + (m_dir / "plugins/") + "</Location>" +
                                         (render.empty() ? "" : "<Render> " + render + " </Render>") +
                                         "</Plugins></Resources>");
    }
    // Loads a manager, draws one frame, and says which back end drew it.
    OrvoRenderManager::BACKEND Load() {
        OrvoRenderManager manager;
        EXPECT_NE(manager.GetRenderSystem(), nullptr);
        if (OrvoRenderSystem* rs = manager.GetRenderSystem()) {
            EXPECT_NE(rs->CreateRenderWindow("test", 32, 24, true, nullptr, nullptr), nullptr);
            rs->RenderAllWindows();
        }
        return manager.GetLoadedBackEnd();
    }

    orvotest::TempFolder m_dir;
    OrvoString m_previous;
    OrvoMemoryWindowSystem m_windows;
    ScopedVariable m_environment{"ORVO_RENDER", nullptr};
};

TEST_F(BackEndChoice, OpenGLByDefaultWhereItStarts) {
    platform::ReportCapture reports;
    EXPECT_EQ(Load(), OrvoRenderManager::BACKEND_GL);
    EXPECT_TRUE(reports.Boxes().empty());
}

TEST_F(BackEndChoice, SettingsChooseInTheirOrder) {
    // "Resources.xml", then the environment over it, then the manager's own choice over both.
    WriteConfiguration("headless");
    EXPECT_EQ(Load(), OrvoRenderManager::BACKEND_HEADLESS);
    {
        ScopedVariable variable("ORVO_RENDER", "GL");
        EXPECT_EQ(Load(), OrvoRenderManager::BACKEND_GL);
        OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_HEADLESS);
        EXPECT_EQ(Load(), OrvoRenderManager::BACKEND_HEADLESS);
    }
    EXPECT_EQ(OrvoRenderManager::ParseBackEnd("OpenGL"), OrvoRenderManager::BACKEND_GL);
    EXPECT_EQ(OrvoRenderManager::ParseBackEnd("vulkan"), OrvoRenderManager::BACKEND_DEFAULT);
    EXPECT_EQ(OrvoRenderManager::ParseBackEnd(nullptr), OrvoRenderManager::BACKEND_DEFAULT);
}

TEST_F(BackEndChoice, WithoutOpenGLTheHeadlessBackEndDraws) {
    // The dummy video driver has no OpenGL: by default that is only noted, asked for by name
    // it is reported, naming what is missing; either way the headless back end draws.
    ScopedVariable driver("SDL_VIDEODRIVER", "dummy");
    {
        platform::ReportCapture reports;
        EXPECT_EQ(Load(), OrvoRenderManager::BACKEND_HEADLESS);
        EXPECT_TRUE(reports.Boxes().empty());
        EXPECT_NE(reports.DebugOutputText().find("'dummy'"), std::string::npos) << reports.DebugOutputText();
    }
    platform::ReportCapture reports;
    OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_GL);
    EXPECT_EQ(Load(), OrvoRenderManager::BACKEND_HEADLESS);
    ASSERT_EQ(reports.Boxes().size(), 1u);
    EXPECT_NE(reports.Boxes()[0].text.find("no OpenGL window with the video driver 'dummy'"),
              std::string::npos)
        << reports.Boxes()[0].text;
}

TEST_F(BackEndChoice, AMissingExtensionIsNamed) {
    ScopedVariable require("ORVO_RENDER_GL_REQUIRE", "GL_ARB_texture_rg, GL_ORVO_no_such_extension");
    platform::ReportCapture reports;
    OrvoRenderManager::SetBackEndChoice(OrvoRenderManager::BACKEND_GL);
    EXPECT_EQ(Load(), OrvoRenderManager::BACKEND_HEADLESS);
    ASSERT_EQ(reports.Boxes().size(), 1u);
    const std::string text = reports.Boxes()[0].text;
    EXPECT_NE(text.find("lacks GL_ORVO_no_such_extension"), std::string::npos) << text;
    EXPECT_EQ(text.find("GL_ARB_texture_rg"), std::string::npos) << text;
}

TEST_F(BackEndChoice, PluginPathsFollowOnePattern) {
    EXPECT_EQ(std::string(OrvoRenderManager::MakePluginPath("p/", OrvoRenderManager::BACKEND_GL).c_str()),
              "p/Render/OrvoPlugin_RenderGL.so");
    EXPECT_EQ(
        std::string(OrvoRenderManager::MakePluginPath("p/", OrvoRenderManager::BACKEND_HEADLESS).c_str()),
        "p/" + std::string(platform::kRenderModulePath));
    EXPECT_EQ(platform::RenderModulePath(""), platform::kRenderModulePath);
}

}  // namespace
