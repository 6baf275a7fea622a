// Shader scripts of any bytes through the reader: each input is loaded like any other script,
// written back as a script (so the writer sees every state the reader can leave), then
// unloaded with every program it made.

#include <cstdint>

#include "Archive/OrvoDataStream.h"
#include "Gpu/OrvoGpuProgramManager.h"
#include "ovs/OrvoOVSSerializer.h"
#include "plugins/PluginFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OrvoPluginSlot slots[] = {
        OrvoPluginMakeSlot<OrvoOVSSerializer, OrvoShaderSourceCalls>("OrvoOVSSerializer")};
    static plugintest::FuzzHarness harness(slots, {"fuzz.ovs"});
    OrvoShaderSourcePtr source(harness.Load("fuzz.ovs", data, size));
    OrvoDataStreamPtr out(
        new OrvoFileStream(OrvoString(harness.Path("out.ovs").c_str()), OrvoFileStream::MODE_WRITE));
    OrvoShaderSourceManager::GetSingleton().Export(source->GetName(), out, OrvoString());
    out.SetNull();
    // Unloading takes the script's shaders away; the handles it kept and its programs go too.
    source->Unload();
    while (source->GetNumShaders() > 0) source->RemoveShader(source->GetShader(0));
    OrvoGpuProgramManager::GetSingleton().RemoveAll();
    return 0;
}
