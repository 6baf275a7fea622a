// The map plug-in's entry points: the map serializer with the model manager ("*.ovt"), then the
// collision serializer with the physics resource manager ("*.ovc"). The map classes are in the
// engine's class list from the library's load to its unload.

#include "frame/OrvoPluginFrame.h"
#include "ovt/OrvoMapRuntime.h"
#include "ovt/OrvoOVTSerializer.h"

namespace {

OrvoPluginSlot g_Slots[] = {OrvoPluginMakeSlot<OrvoOVTSerializer, OrvoModelCalls>("OrvoOVTSerializer"),
                            OrvoPluginMakeSlot<OrvoOVCSerializer, OrvoPhyResourceCalls>("OrvoOVCSerializer")};

struct ClassRecords {
    ClassRecords() { KVRN_ORVO_MAP_RUNTIME::RegisterMapClasses(); }
    ~ClassRecords() { KVRN_ORVO_MAP_RUNTIME::UnregisterMapClasses(); }
} g_ClassRecords;

}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    OrvoPluginStart(g_Slots);
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    OrvoPluginStop(g_Slots);
}
