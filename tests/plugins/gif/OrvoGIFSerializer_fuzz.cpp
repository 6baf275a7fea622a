// GIF files of any bytes through the animated GIF serializer: each input is the one GIF of a
// resource group, loaded like any other into frame textures and a shader, then unloaded with
// what it made.

#include <cstdint>

#include "Shader/OrvoShaderManager.h"
#include "gif/OrvoGIFSerializer.h"
#include "plugins/ImageFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OrvoGIFSerializer serializer;
    static imagetest::FuzzHarness harness({"fuzz.gif"});
    static bool registered = false;
    if (!registered) {
        harness.Register("*.gif", &serializer);
        registered = true;
    }
    harness.Write("fuzz.gif", data, size);
    OrvoShaderSourcePtr source(
        OrvoShaderSourceManager::GetSingleton().Get(OrvoString("fuzz.gif"), OrvoString()));
    if (source.IsNull()) return 0;
    source->Load(0xFFFFFFFFu);
    source->Unload();
    while (source->GetNumShaders() > 0) source->RemoveShader(source->GetShader(0));
    OrvoTextureManager::GetSingleton().RemoveAll();
    return 0;
}
