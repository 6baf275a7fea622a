#pragma once

// The one harness of the asset plug-ins' fuzz targets. The engine comes up once on the headless
// back end; the plug-in's serializers are made and registered from slots as its DllStartPlugin
// makes them, before the files are declared, so that the resource group "F" takes each file
// for the manager that reads it. Each input is then written as one of those files and its
// resource loaded the way the game loads it, so the serializer reads it from a memory stream.
//
// A target whose file the group does not hold as a resource would return at once for every
// input and fuzz nothing: the harness stops the run with a message instead.
//
//     static OrvoPluginSlot slots[] = {
//         OrvoPluginMakeSlot<OrvoPIGSerializer, OrvoTextureCalls>("OrvoPIGSerializer")};
//     static plugintest::FuzzHarness harness(slots, {"fuzz.pig"});
//     OrvoResourcePtr texture = harness.Load("fuzz.pig", data, size);

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "frame/OrvoPluginFrame.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace plugintest {

class FuzzHarness {
public:
    static constexpr const char* kGroup = "F";

    // `slots` must outlive the harness; `names`: the files inputs are written under.
    template <int N>
    FuzzHarness(OrvoPluginSlot (&slots)[N], const std::vector<std::string>& names)
        : m_pSlots(slots), m_nSlots(N) {
        m_Folder.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_Folder / "Resources.xml").c_str()));
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend();
        m_pBackend->Register();
        OrvoPluginStart(m_pSlots, m_nSlots);
        for (const std::string& name : names) m_Folder.Write("data/" + name, "");
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_Folder / "data").c_str()),
                                                                     OrvoString(kGroup), true);
        for (const std::string& name : names) Find(name);
    }
    ~FuzzHarness() {
        OrvoPluginStop(m_pSlots, m_nSlots);
        OrvoResourceGroupManager::GetSingleton().DestroyAllResourceGroups();
        delete m_pBackend;
        delete m_pManager;
    }
    FuzzHarness(const FuzzHarness&) = delete;
    FuzzHarness& operator=(const FuzzHarness&) = delete;

    // The resource of a declared file, loaded from `size` bytes of `data`.
    OrvoResourcePtr Load(const std::string& name, const uint8_t* data, size_t size) {
        m_Folder.Write("data/" + name, data, size);
        OrvoResourcePtr resource = Find(name);
        resource->Load(0xFFFFFFFFu);
        return resource;
    }
    // Where the targets write what they export.
    std::string Path(const std::string& name) const { return m_Folder / name; }

private:
    OrvoResourcePtr Find(const std::string& name) const {
        OrvoResourceGroupManager::ResourceGroup* group =
            OrvoResourceGroupManager::GetSingleton().GetResourceGroup(OrvoString(kGroup));
        if (group) {
            auto it = group->m_mapResourceIndex.find(OrvoString(name.c_str()));
            if (it != group->m_mapResourceIndex.end() && !it->second.second.IsNull())
                return it->second.second;
        }
        std::fprintf(stderr,
                     "fuzz harness: the group '%s' holds no resource '%s': no serializer of the target "
                     "claims the file, so no input would reach one\n",
                     kGroup, name.c_str());
        std::abort();
    }

    platform::ReportSilencer m_Silence;
    orvotest::TempFolder m_Folder;
    OrvoPluginSlot* m_pSlots;
    int m_nSlots;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
};

}  // namespace plugintest
