// Effect descriptions of any bytes through the reader: each input is loaded like any other
// effect source and unloaded with the effects and shaders it made.

#include <cstdint>

#include "Effect/OrvoEffectManager.h"
#include "epd/OrvoEPDSerializer.h"
#include "plugins/PluginFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OrvoPluginSlot slots[] = {
        OrvoPluginMakeSlot<OrvoEPDSerializer, OrvoEffectSourceCalls>("OrvoEPDSerializer")};
    static plugintest::FuzzHarness harness(slots, {"fuzz.epd"});
    OrvoEffectSourcePtr source(harness.Load("fuzz.epd", data, size));
    // Unloading removes the effects and shaders the source recorded; the list goes too.
    source->Unload();
    while (source->GetNumEffects() > 0) source->RemoveEffect(source->GetEffect(0));
    while (source->GetNumShaders() > 0) source->RemoveShader(source->GetShader(0));
    OrvoEffectManager::GetSingleton().RemoveAll();
    return 0;
}
