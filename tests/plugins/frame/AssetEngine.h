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
#include "support/PluginEngine.h"
#include "support/TempFolder.h"

namespace assettest {

class Engine : public orvotest::PluginEngine {
public:
    // `plugins`: the library files to place below the plug-in root, by the name they get there.
    Engine(const orvotest::TempFolder& root, const std::vector<std::pair<std::string, std::string>>& plugins)
        : PluginEngine(root, ORVO_RENDER_PLUGIN_PATH, Named(plugins)) {}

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

private:
    // (library, name) pairs as (name, library).
    static std::vector<std::pair<std::string, std::string>> Named(
        const std::vector<std::pair<std::string, std::string>>& plugins) {
        std::vector<std::pair<std::string, std::string>> named;
        for (const auto& [library, name] : plugins) named.emplace_back(name, library);
        return named;
    }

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
