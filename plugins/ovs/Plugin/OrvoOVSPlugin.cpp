// The shader-script plug-in's two entry points: its one serializer, registered with the shader
// source manager for "*.ovs" scripts.

#include "frame/OrvoPluginFrame.h"
#include "ovs/OrvoOVSSerializer.h"

namespace {
OrvoPluginSlot g_Slots[] = {
    OrvoPluginMakeSlot<OrvoOVSSerializer, OrvoShaderSourceCalls>("OrvoOVSSerializer")};
}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    OrvoPluginStart(g_Slots);
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    OrvoPluginStop(g_Slots);
}
