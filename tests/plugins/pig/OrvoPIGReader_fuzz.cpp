// PIG files of any bytes through the reader. The engine comes up once on the headless back end
// with the reader's serializer registered for "*.pig"; each input becomes the one texture file of
// a resource group, is loaded like any other texture and unloaded again.

#include <cstddef>
#include <cstdint>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTextureManager.h"
#include "pig/OrvoPIGSerializer.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace {

struct Harness {
    platform::ReportSilencer silence;
    orvotest::TempFolder folder;
    OrvoRenderManager* manager = nullptr;
    OrvoHeadlessBackend* backend = nullptr;
    OrvoPIGSerializer serializer;

    Harness() {
        folder.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((folder / "Resources.xml").c_str()));
        manager = new OrvoRenderManager(nullptr);
        backend = new OrvoHeadlessBackend();
        backend->Register();
        OrvoTextureManager::GetSingleton().RegisterSerializer(OrvoString("*.pig"), &serializer);
        folder.Write("data/fuzz.pig", "");
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((folder / "data").c_str()),
                                                                     OrvoString("F"), true);
    }
    ~Harness() {
        OrvoTextureManager::GetSingleton().UnregisterSerializer(OrvoString("*.pig"));
        OrvoResourceGroupManager::GetSingleton().DestroyAllResourceGroups();
        delete backend;
        delete manager;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness harness;
    harness.folder.Write("data/fuzz.pig", data, size);
    OrvoTexturePtr texture(OrvoTextureManager::GetSingleton().Get(OrvoString("fuzz.pig"), OrvoString("F")));
    if (texture.IsNull()) return 0;
    texture->Load(0xFFFFFFFFu);
    texture->Unload();
    return 0;
}
