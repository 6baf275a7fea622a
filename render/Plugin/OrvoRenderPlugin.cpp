// The render plug-in's start and stop routines: they make the headless render system with its
// managers, register it with the render manager and take everything down again.

#include "Backend/OrvoHeadlessBackend.h"

#define ORVO_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
OrvoHeadlessBackend* g_pBackend = nullptr;
}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    if (g_pBackend) return;
    g_pBackend = new OrvoHeadlessBackend(OrvoHeadlessSettings::FromEnvironment());
    if (g_pBackend) g_pBackend->Register();
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    if (!g_pBackend) return;
    g_pBackend->Unregister();
    delete g_pBackend;
    g_pBackend = nullptr;
}

// The render system the start routine made, for hosts and tests that look at the plug-in alone.
ORVO_PLUGIN_EXPORT OrvoRenderSystem* OrvoRenderPluginGetSystem() {
    return g_pBackend ? g_pBackend->GetRenderSystem() : nullptr;
}
