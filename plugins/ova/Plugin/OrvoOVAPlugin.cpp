// The animation plug-in's two entry points: its one serializer, registered with the animation
// source manager for "*.ova" files.

#include "frame/OrvoPluginFrame.h"
#include "ova/OrvoOVASerializer.h"

namespace {
OrvoPluginSlot g_Slots[] = {
    OrvoPluginMakeSlot<OrvoOVASerializer, OrvoAnimationSourceCalls>("OrvoOVASerializer")};
}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    OrvoPluginStart(g_Slots);
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    OrvoPluginStop(g_Slots);
}
