// The effect plug-in's two entry points: its one serializer, registered with the effect source
// manager for "*.epd" files.

#include "epd/OrvoEPDSerializer.h"
#include "frame/OrvoPluginFrame.h"

namespace {
OrvoPluginSlot g_Slots[] = {
    OrvoPluginMakeSlot<OrvoEPDSerializer, OrvoEffectSourceCalls>("OrvoEPDSerializer")};
}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    OrvoPluginStart(g_Slots);
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    OrvoPluginStop(g_Slots);
}
