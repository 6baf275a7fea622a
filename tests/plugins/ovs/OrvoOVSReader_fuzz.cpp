// Shader scripts of any bytes through the reader. The engine comes up once on the headless back
// end with the reader's serializer registered for "*.ovs"; each input becomes the one script of
// a resource group and is loaded like any other, written back as a script (so the writer sees
// every state the reader can leave), then unloaded with every program it made.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Archive/OrvoDataStream.h"
#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Gpu/OrvoGpuProgramManager.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoShaderSource.h"
#include "ovs/OrvoOVSSerializer.h"
#include "platform/Report.h"
#include "support/TempFolder.h"

namespace {

struct Harness {
    platform::ReportSilencer silence;
    orvotest::TempFolder folder;
    OrvoRenderManager* manager = nullptr;
    OrvoHeadlessBackend* backend = nullptr;
    OrvoOVSSerializer serializer;

    Harness() {
        folder.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((folder / "Resources.xml").c_str()));
        manager = new OrvoRenderManager(nullptr);
        backend = new OrvoHeadlessBackend();
        backend->Register();
        OrvoShaderSourceManager::GetSingleton().RegisterSerializer(OrvoString("*.ovs"), &serializer);
        folder.Write("data/fuzz.ovs", "");
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((folder / "data").c_str()),
                                                                     OrvoString("F"), true);
    }
    ~Harness() {
        OrvoShaderSourceManager::GetSingleton().UnregisterSerializer(OrvoString("*.ovs"));
        OrvoResourceGroupManager::GetSingleton().DestroyAllResourceGroups();
        delete backend;
        delete manager;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness harness;
    harness.folder.Write("data/fuzz.ovs", data, size);
    OrvoShaderSourcePtr source(
        OrvoShaderSourceManager::GetSingleton().Get(OrvoString("fuzz.ovs"), OrvoString()));
    if (source.IsNull()) return 0;
    source->Load(0xFFFFFFFFu);
    OrvoDataStreamPtr out(
        new OrvoFileStream(OrvoString((harness.folder / "out.ovs").c_str()), OrvoFileStream::MODE_WRITE));
    OrvoShaderSourceManager::GetSingleton().Export(source->GetName(), out, OrvoString());
    out.SetNull();
    // Unloading takes the script's shaders away; the handles it kept and its programs go too.
    source->Unload();
    while (source->GetNumShaders() > 0) source->RemoveShader(source->GetShader(0));
    OrvoGpuProgramManager::GetSingleton().RemoveAll();
    return 0;
}
