/*
 * Points the engine's global resource configuration at a temporary plug-in folder and puts the
 * earlier setting back on destruction, so objects whose lifetimes overlap must be destroyed in
 * reverse order.
 */
#include "support/EngineFolder.h"

#include <filesystem>

#include "Resource/OrvoResourceGroupManager.h"
#include "platform/Module.h"

namespace orvotest {

EngineFolder::EngineFolder(const std::string& renderPluginPath) {
    std::filesystem::create_directories(m_dir / "Render");
    std::filesystem::create_symlink(renderPluginPath, m_dir / std::string(platform::kRenderModulePath));
    m_strConfig = m_dir.Write("Resources.xml", "<Resources><Plugins><Location>" + (m_dir / "") +
                                                   "</Location></Plugins></Resources>");
    m_strPrevious = OrvoResourceGroupManager::GetConfigurationFile().c_str();
    OrvoResourceGroupManager::SetConfigurationFile(OrvoString(m_strConfig.c_str()));
}

// The body runs before m_dir is destroyed, so the configuration stops naming the folder first.
EngineFolder::~EngineFolder() {
    OrvoResourceGroupManager::SetConfigurationFile(OrvoString(m_strPrevious.c_str()));
}

}  // namespace orvotest
