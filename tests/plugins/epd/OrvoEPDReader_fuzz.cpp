// Effect descriptions of any bytes through the reader. The engine comes up once on the headless
// back end with the effect serializer registered for "*.epd"; each input becomes the one effect
// source of a resource group, is loaded like any other and unloaded with the effects and
// shaders it made.

#include <cstddef>
#include <cstdint>

#include "Backend/OrvoHeadlessBackend.h"
#include "Effect/OrvoEffectManager.h"
#include "Effect/OrvoEffectSourceManager.h"
#include "Engine/OrvoRenderManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "epd/OrvoEPDSerializer.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace {

struct Harness {
    platform::ReportSilencer silence;
    orvotest::TempFolder folder;
    OrvoRenderManager* manager = nullptr;
    OrvoHeadlessBackend* backend = nullptr;
    OrvoEPDSerializer serializer;

    Harness() {
        folder.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((folder / "Resources.xml").c_str()));
        manager = new OrvoRenderManager(nullptr);
        backend = new OrvoHeadlessBackend();
        backend->Register();
        OrvoEffectSourceManager::GetSingleton().RegisterSerializer(OrvoString("*.epd"), &serializer);
        folder.Write("data/fuzz.epd", "");
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((folder / "data").c_str()),
                                                                     OrvoString("F"), true);
    }
    ~Harness() {
        OrvoEffectSourceManager::GetSingleton().UnregisterSerializer(OrvoString("*.epd"));
        OrvoResourceGroupManager::GetSingleton().DestroyAllResourceGroups();
        delete backend;
        delete manager;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness harness;
    harness.folder.Write("data/fuzz.epd", data, size);
    OrvoEffectSourcePtr source(
        OrvoEffectSourceManager::GetSingleton().Get(OrvoString("fuzz.epd"), OrvoString("F")));
    if (source.IsNull()) return 0;
    source->Load(0xFFFFFFFFu);
    // Unloading removes the effects and shaders the source recorded; the list goes too.
    source->Unload();
    while (source->GetNumEffects() > 0) source->RemoveEffect(source->GetEffect(0));
    while (source->GetNumShaders() > 0) source->RemoveShader(source->GetShader(0));
    OrvoEffectManager::GetSingleton().RemoveAll();
    return 0;
}
