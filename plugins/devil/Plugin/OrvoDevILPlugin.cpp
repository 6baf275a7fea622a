// The DDS, PSD and HDR plug-in's two entry points: one texture serializer per format.

#include "devil/OrvoDevILSerializer.h"
#include "frame/OrvoPluginFrame.h"

namespace {
OrvoPluginSlot g_Slots[] = {OrvoPluginMakeSlot<OrvoDDSSerializer, OrvoTextureCalls>("OrvoDDSSerializer"),
                            OrvoPluginMakeSlot<OrvoPSDSerializer, OrvoTextureCalls>("OrvoPSDSerializer"),
                            OrvoPluginMakeSlot<OrvoHDRSerializer, OrvoTextureCalls>("OrvoHDRSerializer")};
}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    OrvoPluginStart(g_Slots);
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    OrvoPluginStop(g_Slots);
}
