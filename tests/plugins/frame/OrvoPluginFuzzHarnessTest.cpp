// The fuzz targets' harness: a seed of each target's corpus, handed over the way the target
// hands its input, reaches the target's serializer and becomes what it describes; a target
// whose file no serializer claims stops at once instead of fuzzing nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Animation/OrvoAnimationSource.h"
#include "Effect/OrvoEffectSource.h"
#include "Mesh/OrvoModel.h"
#include "devil/OrvoDevILSerializer.h"
#include "epd/OrvoEPDSerializer.h"
#include "gif/OrvoGIFSerializer.h"
#include "ova/OrvoOVASerializer.h"
#include "ovm/OrvoOVMSerializer.h"
#include "ovs/OrvoOVSSerializer.h"
#include "pig/OrvoPIGSerializer.h"
#include "plugins/PluginFuzzHarness.h"

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes Seed(const std::string& path, size_t skip = 0) {
    Bytes out;
    if (FILE* file = std::fopen((std::string(ORVO_TEST_DATA_DIR) + "/fuzz/" + path).c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(file)) != EOF) out.push_back(uint8_t(c));
        std::fclose(file);
    }
    return out.size() < skip ? Bytes() : Bytes(out.begin() + long(skip), out.end());
}

// Loads `input` as `name` through a harness of the serializer and answers what `made` says of
// the loaded resource.
template <class Serializer, class Calls>
bool Reaches(const char* serializer, const std::string& name, const Bytes& input,
             const std::function<bool(const OrvoResourcePtr&)>& made) {
    if (input.empty()) return false;
    OrvoPluginSlot slots[] = {OrvoPluginMakeSlot<Serializer, Calls>(serializer)};
    plugintest::FuzzHarness harness(slots, {name});
    const OrvoResourcePtr resource = harness.Load(name, input.data(), input.size());
    const bool result = resource->IsLoaded() && made(resource);
    resource->Unload();
    return result;
}

bool HasWidth(const OrvoResourcePtr& resource) {
    return OrvoTexturePtr(resource)->GetWidth() > 0;
}

TEST(PluginFuzzHarness, EachTargetsSeedReachesItsSerializer) {
    EXPECT_TRUE((Reaches<OrvoPIGSerializer, OrvoTextureCalls>(
        "OrvoPIGSerializer", "fuzz.pig", Seed("OrvoPIGReader_fuzz/rgb16.pig"), HasWidth)));
    // The image targets' first byte picks the format; the rest is the file.
    EXPECT_TRUE((Reaches<OrvoDDSSerializer, OrvoTextureCalls>(
        "OrvoDDSSerializer", "fuzz.dds", Seed("OrvoDevILSerializer_fuzz/dxt5", 1), HasWidth)));
    EXPECT_TRUE((Reaches<OrvoPSDSerializer, OrvoTextureCalls>(
        "OrvoPSDSerializer", "fuzz.psd", Seed("OrvoDevILSerializer_fuzz/psd_8bit_rgba", 1), HasWidth)));
    EXPECT_TRUE((Reaches<OrvoHDRSerializer, OrvoTextureCalls>(
        "OrvoHDRSerializer", "fuzz.hdr", Seed("OrvoDevILSerializer_fuzz/hdr", 1), HasWidth)));
    EXPECT_TRUE((Reaches<OrvoGIFSerializer, OrvoShaderSourceCalls>(
        "OrvoGIFSerializer", "fuzz.gif", Seed("OrvoGIFSerializer_fuzz/two_frames"),
        [](const OrvoResourcePtr& r) { return OrvoShaderSourcePtr(r)->GetNumShaders() == 1; })));
    EXPECT_TRUE((Reaches<OrvoOVSSerializer, OrvoShaderSourceCalls>(
        "OrvoOVSSerializer", "fuzz.ovs", Seed("OrvoOVSReader_fuzz/pass.ovs"),
        [](const OrvoResourcePtr& r) { return OrvoShaderSourcePtr(r)->GetNumShaders() > 0; })));
    EXPECT_TRUE((Reaches<OrvoEPDSerializer, OrvoEffectSourceCalls>(
        "OrvoEPDSerializer", "fuzz.epd", Seed("OrvoEPDReader_fuzz/fire.epd"),
        [](const OrvoResourcePtr& r) { return OrvoEffectSourcePtr(r)->GetNumEffects() > 0; })));
    EXPECT_TRUE((Reaches<OrvoOVASerializer, OrvoAnimationSourceCalls>(
        "OrvoOVASerializer", "fuzz.ova", Seed("OrvoOVAReader_fuzz/transform_1_00.ova"),
        [](const OrvoResourcePtr& r) { return OrvoAnimationSourcePtr(r)->GetNumAnimations() > 0; })));
    EXPECT_TRUE((Reaches<OrvoOVMSerializer, OrvoModelCalls>("OrvoOVMSerializer", "fuzz.ovm",
                                                            Seed("OrvoOVMReader_fuzz/tree_1_01.ovm"),
                                                            [](const OrvoResourcePtr&) { return true; })));
}

// A target whose serializer claims "*.pig" but whose input is written as a GIF.
void HarnessOfTheWrongPattern() {
    OrvoPluginSlot slots[] = {OrvoPluginMakeSlot<OrvoPIGSerializer, OrvoTextureCalls>("OrvoPIGSerializer")};
    plugintest::FuzzHarness harness(slots, {"fuzz.gif"});
}

TEST(PluginFuzzHarnessDeathTest, AFileNoSerializerClaimsStopsTheRun) {
    EXPECT_DEATH(HarnessOfTheWrongPattern(), "holds no resource 'fuzz.gif'");
}

}  // namespace
