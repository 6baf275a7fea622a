// Animation files of any bytes through the reader: each input is loaded like any other
// animation source and unloaded with the animations it made.

#include <cstdint>

#include "Animation/OrvoAnimation.h"
#include "ova/OrvoOVASerializer.h"
#include "plugins/PluginFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OrvoPluginSlot slots[] = {
        OrvoPluginMakeSlot<OrvoOVASerializer, OrvoAnimationSourceCalls>("OrvoOVASerializer")};
    static plugintest::FuzzHarness harness(slots, {"fuzz.ova"});
    OrvoAnimationSourcePtr source(harness.Load("fuzz.ova", data, size));
    source->Unload();
    while (source->GetNumAnimations() > 0) source->RemoveAnimation(source->GetAnimation(0));
    OrvoAnimationManager::GetSingleton().RemoveAll();
    return 0;
}
