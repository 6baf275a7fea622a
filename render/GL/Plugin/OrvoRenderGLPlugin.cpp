// The OpenGL render plug-in's start and stop routines. Starting opens the device and registers
// the OpenGL render system; when there is no OpenGL 3.3 to be had it registers nothing and
// OrvoRenderPluginError says what is missing, so the render manager can load the headless back
// end instead.

#include <string>

#include "GL/OrvoGLBackend.h"

#define ORVO_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
OrvoGLBackend* g_pBackend = nullptr;
std::string g_strError;
}  // namespace

ORVO_PLUGIN_EXPORT void DllStartPlugin() {
    if (g_pBackend) return;
    g_strError.clear();
    g_pBackend = OrvoGLBackend::Create(OrvoGLSettings::FromEnvironment(), g_strError);
    if (g_pBackend) g_pBackend->Register();
}

ORVO_PLUGIN_EXPORT void DllStopPlugin() {
    if (!g_pBackend) return;
    g_pBackend->Unregister();
    delete g_pBackend;
    g_pBackend = nullptr;
}

ORVO_PLUGIN_EXPORT OrvoRenderSystem* OrvoRenderPluginGetSystem() {
    return g_pBackend ? g_pBackend->GetRenderSystem() : nullptr;
}

// Why the last start registered no render system; empty after a start that did.
ORVO_PLUGIN_EXPORT const char* OrvoRenderPluginError() {
    return g_strError.c_str();
}
