// PIG files of any bytes through the reader: each input is loaded like any other texture and
// unloaded again.

#include <cstdint>

#include "pig/OrvoPIGSerializer.h"
#include "plugins/PluginFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OrvoPluginSlot slots[] = {
        OrvoPluginMakeSlot<OrvoPIGSerializer, OrvoTextureCalls>("OrvoPIGSerializer")};
    static plugintest::FuzzHarness harness(slots, {"fuzz.pig"});
    harness.Load("fuzz.pig", data, size)->Unload();
    return 0;
}
