// A tiny loadable library for the module tests: it has the plug-in entry points and reports
// through the platform layer it links, which must reach the report sink of the program that
// loaded it.

#include "platform/Report.h"

namespace {
int g_nStarts = 0;
}

extern "C" {

__attribute__((visibility("default"))) void DllStartPlugin() {
    ++g_nStarts;
}

__attribute__((visibility("default"))) int OrvoTestPluginStarts() {
    return g_nStarts;
}

__attribute__((visibility("default"))) void OrvoTestPluginReport(const char* text) {
    platform::WriteDebugOutput(text);
}
}
