// The DDS reader and DevIL's PSD and HDR readers on any bytes (the first byte picks the
// format), each input loaded as a texture of a resource group; what loads small enough is
// written back, then the texture is unloaded.

#include <cstdint>

#include "Archive/OrvoDataStream.h"
#include "devil/OrvoDevILSerializer.h"
#include "plugins/ImageFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kNames[3] = {"fuzz.dds", "fuzz.psd", "fuzz.hdr"};
    static OrvoDDSSerializer dds;
    static OrvoPSDSerializer psd;
    static OrvoHDRSerializer hdr;
    static imagetest::FuzzHarness harness({kNames[0], kNames[1], kNames[2]});
    static bool registered = false;
    if (!registered) {
        harness.Register("*.dds", &dds);
        harness.Register("*.psd", &psd);
        harness.Register("*.hdr", &hdr);
        registered = true;
    }
    if (size < 1) return 0;
    const char* name = kNames[data[0] % 3];
    harness.Write(name, data + 1, size - 1);
    OrvoTexturePtr texture(OrvoTextureManager::GetSingleton().Get(OrvoString(name), OrvoString()));
    if (texture.IsNull()) return 0;
    texture->Load(0xFFFFFFFFu);
    if (texture->GetWidth() * uint64_t(texture->GetHeight()) <= 4096) {
        OrvoDataStreamPtr out(new OrvoMemoryStream());
        OrvoTextureManager::GetSingleton().Export(texture, out, OrvoString());
    }
    texture->Unload();
    return 0;
}
