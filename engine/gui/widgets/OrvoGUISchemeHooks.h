#pragma once

// The widget set's part of scheme loading: a scheme's look files are read by the facade reader,
// with the names of the looks they added (not replaced) collected for the scheme's unloading,
// and its window sets register and unregister the built-in factories by name (all of them for
// a set that names none). The widget set module installs these hooks while it lives.

#include "OrvoGUIScheme.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT CWidgetSetSchemeHooks : public CSchemeWidgetHooks {
public:
    ORVO_HEAP_OPERATORS
    // Errors of the facade reader pass through; looks finished before one stay recorded.
    void ParseLookFile(const CString& fileName, const CString& resourceGroup,
                       CVector<CString>& added) override;
    // Names the manager already holds are skipped; an unknown name throws
    // CUnknownObjectException and leaves the names before it registered.
    void RegisterFactories(const CString& module, const CVector<CString>& names) override;
    // Removes the named factories; a set that named none removes every factory registration.
    void UnregisterFactories(const CString& module, const CVector<CString>& names) override;
};

}  // namespace ORVOGUI
