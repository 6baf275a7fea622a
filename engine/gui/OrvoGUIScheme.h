#pragma once

// The scheme manager keeps the loaded schemes by name. Schemes (the documents that list image
// sets, fonts, looks and window factories to load together) are not read yet: the manager
// exists so that the system's managers are complete, and holds nothing.

#include "OrvoGUIBase.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT CSchemeManager : public CSingleton<CSchemeManager> {
public:
    ORVO_HEAP_OPERATORS
    CSchemeManager();
    ~CSchemeManager() override;

    bool IsSchemePresent(const CString& name) const;
};

}  // namespace ORVOGUI
