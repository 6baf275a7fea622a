// The animated GIF plug-in's two entry points: its one serializer, registered with the shader
// source manager for "*.gif" files.

#include "frame/OrvoPluginFrame.h"
#include "gif/OrvoGIFSerializer.h"

namespace {
OrvoPluginSlot g_Slots[] = {
    OrvoPluginMakeSlot<OrvoGIFSerializer, OrvoShaderSourceCalls>("OrvoGIFSerializer")};
}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    OrvoPluginStart(g_Slots);
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    OrvoPluginStop(g_Slots);
}
