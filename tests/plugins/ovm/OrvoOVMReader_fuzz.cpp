// Model files of any bytes through the reader. The engine comes up once on the headless back
// end with the model serializer added for "*.ovm"; each input becomes the one model file of a
// resource group, is loaded like any other model, written back (so the writer meets every tree
// the reader can build) and unloaded.

#include <cstddef>
#include <cstdint>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "ovm/OrvoOVMSerializer.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace {

struct Harness {
    platform::ReportSilencer silence;
    orvotest::TempFolder folder;
    OrvoRenderManager* manager = nullptr;
    OrvoHeadlessBackend* backend = nullptr;
    OrvoOVMSerializer serializer;

    Harness() {
        folder.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((folder / "Resources.xml").c_str()));
        manager = new OrvoRenderManager(nullptr);
        backend = new OrvoHeadlessBackend();
        backend->Register();
        OrvoModelManager::GetSingleton().AddSerializer(OrvoString("*.ovm"), &serializer);
        folder.Write("data/fuzz.ovm", "");
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((folder / "data").c_str()),
                                                                     OrvoString("F"), true);
    }
    ~Harness() {
        OrvoModelManager::GetSingleton().RemoveSerializer(OrvoString("*.ovm"));
        OrvoResourceGroupManager::GetSingleton().DestroyAllResourceGroups();
        delete backend;
        delete manager;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness harness;
    harness.folder.Write("data/fuzz.ovm", data, size);
    OrvoModelManager& models = OrvoModelManager::GetSingleton();
    OrvoModelPtr model(models.Get(OrvoString("fuzz.ovm"), OrvoString("F")));
    if (model.IsNull()) return 0;
    model->Load(0xFFFFFFFFu);
    OrvoDataStreamPtr out(
        new OrvoFileStream(OrvoString((harness.folder / "out.ovm").c_str()), OrvoFileStream::MODE_WRITE));
    models.Export(model, out, OrvoString());
    out.SetNull();
    model->Unload();
    return 0;
}
