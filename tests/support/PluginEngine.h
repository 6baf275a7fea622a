#pragma once

// The engine as the game brings it up, for the tests of the asset plug-ins: a plug-in root in
// the test's temporary folder with the headless back end under "Render/" and the plug-in
// libraries beside it, a "Resources.xml" there naming the root, and the render manager made on
// that configuration (which loads the back end and, through the resource group manager, the
// plug-ins). The root is laid out once per folder; the reports are captured from the start.
// Header-only, for programs that link the engine core.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Engine/OrvoRenderManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "platform/Module.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace orvotest {

class PluginEngine {
public:
    // `plugins`: (path below the root's "plugins/", built library) of each plug-in.
    PluginEngine(const TempFolder& root, const std::string& renderPlugin,
                 const std::vector<std::pair<std::string, std::string>>& plugins)
        : m_Root(root) {
        namespace fs = std::filesystem;
        const fs::path base = fs::path(root.Path()) / "plugins";
        if (!fs::exists(base / platform::kRenderModulePath)) {
            fs::create_directories(base / "Render");
            fs::create_symlink(renderPlugin, base / platform::kRenderModulePath);
            for (const auto& [name, library] : plugins) {
                fs::create_directories((base / name).parent_path());
                fs::create_symlink(library, base / name);
            }
            root.Write("Resources.xml", "<Resources><Plugins><Location>" + root.Path() +
                                            "/plugins/</Location></Plugins></Resources>");
        }
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((root / "Resources.xml").c_str()));
        m_pManager = new OrvoRenderManager();
        OrvoResourceGroupManager::GetSingleton().InitializeConfiguration();
        m_Reports.Clear();
    }
    ~PluginEngine() {
        delete m_pManager;
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }
    PluginEngine(const PluginEngine&) = delete;
    PluginEngine& operator=(const PluginEngine&) = delete;

    // The console output since the last call.
    std::string Console() {
        std::string text;
        for (const std::string& piece : m_Reports.Platform().ConsoleTexts()) text += piece;
        m_Reports.Clear();
        return text;
    }
    std::string Reports() const { return m_Reports.Text(); }
    void ClearReports() { m_Reports.Clear(); }
    OrvoRenderManager* Manager() const { return m_pManager; }
    const TempFolder& Root() const { return m_Root; }

protected:
    const TempFolder& m_Root;
    ReportCapture m_Reports;
    OrvoRenderManager* m_pManager = nullptr;
};

}  // namespace orvotest
