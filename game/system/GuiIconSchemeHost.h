#pragma once

// Item icons over the GUI's host API: the icon documents built in memory are registered as the
// GUI's named blocks and loaded as schemes from the resource group "__sys_ptr_mgr__". The game
// system routine installs this host right after the GUI starts and removes it before the GUI
// stops; while it is not installed every icon load fails and nothing is counted.

#include "data/IconSchemeHost.h"

class CGuiIconSchemeHost final : public CIconSchemeHost {
public:
    bool SetPointer(const char* name, const void* data, size_t size) override;
    void DelPointer(const char* name) override;
    bool LoadScheme(const char* file, const char* resourceGroup) override;
    bool IsExistentScheme(const char* name) override;
    bool UnloadScheme(const char* name) override;
};

// Installs the process's one GUI icon host (replacing whatever host was installed).
void InstallGuiIconSchemeHost();
// Removes it, when it is the one installed.
void RemoveGuiIconSchemeHost();
