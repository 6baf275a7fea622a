// The model plug-in's two entry points: its one serializer, added to the model manager for
// "*.ovm" files.

#include "frame/OrvoPluginFrame.h"
#include "ovm/OrvoOVMSerializer.h"

namespace {
OrvoPluginSlot g_Slots[] = {OrvoPluginMakeSlot<OrvoOVMSerializer, OrvoModelCalls>("OrvoOVMSerializer")};
}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    OrvoPluginStart(g_Slots);
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    OrvoPluginStop(g_Slots);
}
