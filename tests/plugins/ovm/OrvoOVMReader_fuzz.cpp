// Model files of any bytes through the reader: each input is loaded like any other model,
// written back (so the writer meets every tree the reader can build) and unloaded.

#include <cstdint>

#include "Archive/OrvoDataStream.h"
#include "ovm/OrvoOVMSerializer.h"
#include "plugins/PluginFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OrvoPluginSlot slots[] = {
        OrvoPluginMakeSlot<OrvoOVMSerializer, OrvoModelCalls>("OrvoOVMSerializer")};
    static plugintest::FuzzHarness harness(slots, {"fuzz.ovm"});
    OrvoModelPtr model(harness.Load("fuzz.ovm", data, size));
    OrvoDataStreamPtr out(
        new OrvoFileStream(OrvoString(harness.Path("out.ovm").c_str()), OrvoFileStream::MODE_WRITE));
    OrvoModelManager::GetSingleton().Export(model, out, OrvoString());
    out.SetNull();
    model->Unload();
    return 0;
}
