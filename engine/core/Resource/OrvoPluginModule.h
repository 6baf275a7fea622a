#pragma once

#include "Common/OrvoString.h"

// The resource group manager's view of the platform's loadable modules.
namespace OrvoPluginModule {

// The file-name suffix of loadable libraries on this platform (".so" here).
const char* Suffix();
// Loads the library; null on failure, with the platform's reason in `error`.
void* Load(const OrvoString& path, OrvoString& error);
void* Symbol(void* module, const char* name);
void Free(void* module);

}  // namespace OrvoPluginModule
