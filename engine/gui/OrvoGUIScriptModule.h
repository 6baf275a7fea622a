#pragma once

// Scripting of GUI event handlers. The system owns one script module, given by the host; the
// script set manager keeps the named sets of scripts. Script-set documents and the Python
// module are not part of the library yet: without a module the system runs no scripts, and the
// manager holds nothing.

#include "OrvoGUIBase.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT CScriptModule {
public:
    ORVO_HEAP_OPERATORS
    CScriptModule() = default;
    virtual ~CScriptModule();
};

class ORVOGUI_EXPORT CScriptSetManager : public CSingleton<CScriptSetManager> {
public:
    ORVO_HEAP_OPERATORS
    CScriptSetManager();
    ~CScriptSetManager() override;

    bool IsScriptSetPresent(const CString& name) const;
};

}  // namespace ORVOGUI
