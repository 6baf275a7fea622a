#pragma once

// The engine once on the headless back end for the image fuzz targets, with the serializers
// under test registered for their patterns. Each input becomes the file of one resource of a
// resource group, is loaded like any other (so the serializer reads it from a memory stream)
// and unloaded again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoShaderSource.h"
#include "Shader/OrvoTextureManager.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace imagetest {

class FuzzHarness {
public:
    // `names`: the file names inputs are written under, declared in the group up front.
    explicit FuzzHarness(const std::vector<std::string>& names) {
        m_Folder.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_Folder / "Resources.xml").c_str()));
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend();
        m_pBackend->Register();
        for (const std::string& name : names) m_Folder.Write("data/" + name, "");
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_Folder / "data").c_str()),
                                                                     OrvoString("F"), true);
    }
    ~FuzzHarness() {
        for (const OrvoString& pattern : m_vecTexturePatterns)
            OrvoTextureManager::GetSingleton().UnregisterSerializer(pattern);
        for (const OrvoString& pattern : m_vecShaderPatterns)
            OrvoShaderSourceManager::GetSingleton().UnregisterSerializer(pattern);
        OrvoResourceGroupManager::GetSingleton().DestroyAllResourceGroups();
        delete m_pBackend;
        delete m_pManager;
    }
    FuzzHarness(const FuzzHarness&) = delete;
    FuzzHarness& operator=(const FuzzHarness&) = delete;

    void Register(const char* pattern, OrvoTextureSerializer* serializer) {
        m_vecTexturePatterns.emplace_back(pattern);
        OrvoTextureManager::GetSingleton().RegisterSerializer(m_vecTexturePatterns.back(), serializer);
    }
    void Register(const char* pattern, OrvoShaderSerializer* serializer) {
        m_vecShaderPatterns.emplace_back(pattern);
        OrvoShaderSourceManager::GetSingleton().RegisterSerializer(m_vecShaderPatterns.back(), serializer);
    }
    // Writes the input under `name` for the next load.
    void Write(const std::string& name, const uint8_t* data, size_t size) {
        m_Folder.Write("data/" + name, data, size);
    }

private:
    platform::ReportSilencer m_Silence;
    orvotest::TempFolder m_Folder;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    std::vector<OrvoString> m_vecTexturePatterns;
    std::vector<OrvoString> m_vecShaderPatterns;
};

}  // namespace imagetest
