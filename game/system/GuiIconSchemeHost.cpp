/*
 * Passes the icon host interface on to the ZURIRURI API and owns the single host object that the
 * install and remove functions register.
 */
#include "system/GuiIconSchemeHost.h"

#include <climits>

#include "api/ZuriRURIMain.h"

namespace {

CGuiIconSchemeHost g_GuiIconHost;

}  // namespace

bool CGuiIconSchemeHost::SetPointer(const char* name, const void* data, size_t size) {
    // The API takes the size as unsigned, so a larger size_t would be cut short by the cast; it is
    // refused before anything is registered.
    if (size > UINT_MAX) return false;
    // The GUI only parses the block; it never writes to it.
    ZURIRURI::SetPointer(name, const_cast<void*>(data), unsigned(size));
    // The result is whether the name exists afterwards, not a status of the call above.
    return ZURIRURI::IsExistentPointer(name);
}

void CGuiIconSchemeHost::DelPointer(const char* name) {
    ZURIRURI::DelPointer(name);
}

bool CGuiIconSchemeHost::LoadScheme(const char* file, const char* resourceGroup) {
    return ZURIRURI::LoadScheme(file, nullptr, resourceGroup);
}

bool CGuiIconSchemeHost::IsExistentScheme(const char* name) {
    return ZURIRURI::IsExistentScheme(name);
}

bool CGuiIconSchemeHost::UnloadScheme(const char* name) {
    return ZURIRURI::UnloadScheme(name);
}

void InstallGuiIconSchemeHost() {
    SetIconSchemeHost(&g_GuiIconHost);
}

void RemoveGuiIconSchemeHost() {
    if (IconSchemeHost() == &g_GuiIconHost) SetIconSchemeHost(nullptr);
}
