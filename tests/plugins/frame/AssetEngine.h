#pragma once

// The engine as the game brings it up, for the tests of the asset plug-ins: the render manager
// loads the headless back end from "Render/" below a plug-in root, and the resource group
// manager's configuration loads the real plug-in libraries from the same root (a "Resources.xml"
// in the test's temporary folder names it). Assets are real files in resource groups of their
// own, read through the managers the way the game reads them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Engine/OrvoRenderManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "platform/Module.h"
#include "support/ReportCapture.h"
#include "support/TempFolder.h"

namespace assettest {

class Engine {
public:
    // `plugins`: the library files to place below the plug-in root, by the name they get there.
    Engine(const orvotest::TempFolder& root, const std::vector<std::pair<std::string, std::string>>& plugins)
        : m_Root(root) {
        namespace fs = std::filesystem;
        const fs::path base(root.Path());
        if (!fs::exists(base / "plugins" / platform::kRenderModulePath)) {
            fs::create_directories(base / "plugins/Render");
            fs::create_symlink(ORVO_RENDER_PLUGIN_PATH, base / "plugins" / platform::kRenderModulePath);
            for (const auto& plugin : plugins)
                fs::create_symlink(plugin.first, base / "plugins" / plugin.second);
            root.Write("Resources.xml", "<Resources><Plugins><Location>" + root.Path() +
                                            "/plugins/</Location></Plugins></Resources>");
        }
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((root / "Resources.xml").c_str()));
        m_pManager = new OrvoRenderManager();
        OrvoResourceGroupManager::GetSingleton().InitializeConfiguration();
        m_Reports.Clear();
    }
    ~Engine() {
        delete m_pManager;
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A new resource group whose one folder holds the files; its name.
    OrvoString Group(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
        const std::string folder = "data/" + std::to_string(++m_nGroups);
        m_Root.MakeFolder(folder);
        for (const auto& file : files) m_Root.Write(folder + "/" + file.first, file.second);
        const OrvoString group(("G" + std::to_string(m_nGroups)).c_str());
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_Root / folder).c_str()),
                                                                     group, true);
        return group;
    }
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
    const orvotest::TempFolder& Root() const { return m_Root; }

private:
    const orvotest::TempFolder& m_Root;
    orvotest::ReportCapture m_Reports;
    OrvoRenderManager* m_pManager = nullptr;
    int m_nGroups = 0;
};

// The plug-in library at `path` loaded once more, for calling its two exports by hand.
class PluginExports {
public:
    explicit PluginExports(const char* path) : m_Module(platform::LoadModule(path)) {
        if (!m_Module) return;
        m_pfnStart = reinterpret_cast<void (*)()>(platform::FindModuleExport(m_Module, "DllStartPlugin"));
        m_pfnStop = reinterpret_cast<void (*)()>(platform::FindModuleExport(m_Module, "DllStopPlugin"));
    }
    ~PluginExports() {
        if (m_Module) platform::ReleaseModule(m_Module);
    }
    PluginExports(const PluginExports&) = delete;
    PluginExports& operator=(const PluginExports&) = delete;
    bool Found() const { return m_pfnStart && m_pfnStop; }
    void Start() const { m_pfnStart(); }
    void Stop() const { m_pfnStop(); }

private:
    platform::ModuleHandle m_Module;
    void (*m_pfnStart)() = nullptr;
    void (*m_pfnStop)() = nullptr;
};

}  // namespace assettest
