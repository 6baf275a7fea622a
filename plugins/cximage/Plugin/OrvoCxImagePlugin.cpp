// The common image formats plug-in's two entry points: seven texture serializers, the JPEG
// one under both of its patterns.

#include "cximage/OrvoCxImageSerializer.h"
#include "frame/OrvoPluginFrame.h"

namespace {
OrvoPluginSlot g_Slots[] = {OrvoPluginMakeSlot<OrvoBMPSerializer, OrvoTextureCalls>("OrvoBMPSerializer"),
                            OrvoPluginMakeSlot<OrvoICOSerializer, OrvoTextureCalls>("OrvoICOSerializer"),
                            OrvoPluginMakeSlot<OrvoTGASerializer, OrvoTextureCalls>("OrvoTGASerializer"),
                            OrvoPluginMakeSlot<OrvoPCXSerializer, OrvoTextureCalls>("OrvoPCXSerializer"),
                            OrvoPluginMakeSlot<OrvoJPGSerializer, OrvoTextureCalls>("OrvoJPGSerializer"),
                            OrvoPluginMakeSlot<OrvoPNGSerializer, OrvoTextureCalls>("OrvoPNGSerializer"),
                            OrvoPluginMakeSlot<OrvoTIFSerializer, OrvoTextureCalls>("OrvoTIFSerializer")};
}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    OrvoPluginStart(g_Slots);
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    OrvoPluginStop(g_Slots);
}
