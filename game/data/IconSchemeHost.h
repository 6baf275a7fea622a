#pragma once

// What item icons need of the GUI: memory blocks registered as documents by name, schemes
// loaded from them through the resource group "__sys_ptr_mgr__", asked for and unloaded by name.
// The application installs the GUI's host API here when the GUI starts; until then there is no
// host and every icon load fails (nothing is counted).

#include <cstddef>

class CIconSchemeHost {
public:
    virtual ~CIconSchemeHost() = default;
    virtual bool SetPointer(const char* name, const void* data, size_t size) = 0;
    // A null name removes every registered block.
    virtual void DelPointer(const char* name) = 0;
    virtual bool LoadScheme(const char* file, const char* resourceGroup) = 0;
    virtual bool IsExistentScheme(const char* name) = 0;
    virtual bool UnloadScheme(const char* name) = 0;
};

CIconSchemeHost* IconSchemeHost();
// Returns the host replaced; the caller keeps the new one alive while it is installed.
CIconSchemeHost* SetIconSchemeHost(CIconSchemeHost* host);
