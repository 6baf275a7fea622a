// The DDS reader and the PSD and HDR readers on any bytes (the first byte picks the format),
// each input loaded as a texture; what loads small enough is written back, then the texture is
// unloaded.

#include <cstdint>

#include "Archive/OrvoDataStream.h"
#include "devil/OrvoDevILSerializer.h"
#include "plugins/PluginFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kNames[3] = {"fuzz.dds", "fuzz.psd", "fuzz.hdr"};
    static OrvoPluginSlot slots[] = {
        OrvoPluginMakeSlot<OrvoDDSSerializer, OrvoTextureCalls>("OrvoDDSSerializer"),
        OrvoPluginMakeSlot<OrvoPSDSerializer, OrvoTextureCalls>("OrvoPSDSerializer"),
        OrvoPluginMakeSlot<OrvoHDRSerializer, OrvoTextureCalls>("OrvoHDRSerializer")};
    static plugintest::FuzzHarness harness(slots, {kNames[0], kNames[1], kNames[2]});
    if (size < 1) return 0;
    OrvoTexturePtr texture(harness.Load(kNames[data[0] % 3], data + 1, size - 1));
    if (texture->GetWidth() * uint64_t(texture->GetHeight()) <= 4096) {
        OrvoDataStreamPtr out(new OrvoMemoryStream());
        OrvoTextureManager::GetSingleton().Export(texture, out, OrvoString());
    }
    texture->Unload();
    return 0;
}
