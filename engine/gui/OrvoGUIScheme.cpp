#include "OrvoGUIScheme.h"

#include "OrvoGUIScriptModule.h"
#include "OrvoGUISingleton.inl"

namespace ORVOGUI {

template class CSingleton<CSchemeManager>;
template class CSingleton<CScriptSetManager>;

CSchemeManager::CSchemeManager() = default;
CSchemeManager::~CSchemeManager() = default;
bool CSchemeManager::IsSchemePresent(const CString&) const {
    return false;
}

CScriptModule::~CScriptModule() = default;

CScriptSetManager::CScriptSetManager() = default;
CScriptSetManager::~CScriptSetManager() = default;
bool CScriptSetManager::IsScriptSetPresent(const CString&) const {
    return false;
}

}  // namespace ORVOGUI
