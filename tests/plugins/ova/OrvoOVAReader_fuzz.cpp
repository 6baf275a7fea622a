// Animation files of any bytes through the reader. The engine comes up once on the headless
// back end with the animation serializer registered for "*.ova"; each input becomes the one
// animation source of a resource group, is loaded like any other and unloaded with the
// animations it made.

#include <cstddef>
#include <cstdint>

#include "Animation/OrvoAnimation.h"
#include "Animation/OrvoAnimationSource.h"
#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "ova/OrvoOVASerializer.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace {

struct Harness {
    platform::ReportSilencer silence;
    orvotest::TempFolder folder;
    OrvoRenderManager* manager = nullptr;
    OrvoHeadlessBackend* backend = nullptr;
    OrvoOVASerializer serializer;

    Harness() {
        folder.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((folder / "Resources.xml").c_str()));
        manager = new OrvoRenderManager(nullptr);
        backend = new OrvoHeadlessBackend();
        backend->Register();
        OrvoAnimationSourceManager::GetSingleton().RegisterSerializer(OrvoString("*.ova"), &serializer);
        folder.Write("data/fuzz.ova", "");
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((folder / "data").c_str()),
                                                                     OrvoString("F"), true);
    }
    ~Harness() {
        OrvoAnimationSourceManager::GetSingleton().UnregisterSerializer(OrvoString("*.ova"));
        OrvoResourceGroupManager::GetSingleton().DestroyAllResourceGroups();
        delete backend;
        delete manager;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness harness;
    harness.folder.Write("data/fuzz.ova", data, size);
    OrvoAnimationSourcePtr source(
        OrvoAnimationSourceManager::GetSingleton().Get(OrvoString("fuzz.ova"), OrvoString("F")));
    if (source.IsNull()) return 0;
    source->Load(0xFFFFFFFFu);
    source->Unload();
    while (source->GetNumAnimations() > 0) source->RemoveAnimation(source->GetAnimation(0));
    OrvoAnimationManager::GetSingleton().RemoveAll();
    return 0;
}
