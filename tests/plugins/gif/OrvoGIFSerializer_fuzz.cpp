// GIF files of any bytes through the animated GIF serializer: each input is loaded like any
// other GIF into frame textures and a shader, then unloaded with what it made.

#include <cstdint>

#include "gif/OrvoGIFSerializer.h"
#include "plugins/PluginFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OrvoPluginSlot slots[] = {
        OrvoPluginMakeSlot<OrvoGIFSerializer, OrvoShaderSourceCalls>("OrvoGIFSerializer")};
    static plugintest::FuzzHarness harness(slots, {"fuzz.gif"});
    OrvoShaderSourcePtr source(harness.Load("fuzz.gif", data, size));
    source->Unload();
    while (source->GetNumShaders() > 0) source->RemoveShader(source->GetShader(0));
    OrvoTextureManager::GetSingleton().RemoveAll();
    return 0;
}
