// The PIG texture plug-in's two entry points: its one serializer, registered with the texture
// manager for "*.pig" files.

#include "frame/OrvoPluginFrame.h"
#include "pig/OrvoPIGSerializer.h"

namespace {
OrvoPluginSlot g_Slots[] = {OrvoPluginMakeSlot<OrvoPIGSerializer, OrvoTextureCalls>("OrvoPIGSerializer")};
}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    OrvoPluginStart(g_Slots);
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    OrvoPluginStop(g_Slots);
}
