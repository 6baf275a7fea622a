#include "OrvoGUIWidgetLook.h"

#include "OrvoGUIException.h"
#include "OrvoGUISingleton.inl"

namespace ORVOGUI {

template class CSingleton<CWidgetLookManager>;

CWidgetLookManager::CWidgetLookManager() = default;

CWidgetLookManager::~CWidgetLookManager() {
    for (auto& entry : m_Looks) delete entry.second;
}

CWidgetLookFeel& CWidgetLookManager::AddWidgetLook(const CString& name) {
    CWidgetLookFeel* look = NewObject<CWidgetLookFeel>(name);
    auto it = m_Looks.find(name);
    if (it != m_Looks.end()) {
        delete it->second;
        it->second = look;
    } else {
        m_Looks.emplace(name, look);
    }
    return *look;
}

void CWidgetLookManager::EraseWidgetLook(const CString& name) {
    auto it = m_Looks.find(name);
    if (it == m_Looks.end()) return;
    delete it->second;
    m_Looks.erase(it);
}

bool CWidgetLookManager::IsWidgetLookAvailable(const CString& name) const {
    return m_Looks.count(name) != 0;
}

const CWidgetLookFeel& CWidgetLookManager::GetWidgetLook(const CString& name) const {
    auto it = m_Looks.find(name);
    if (it == m_Looks.end())
        throw CUnknownObjectException(MakeMessage(
            "CWidgetLookManager::GetWidgetLook - The WidgetLook named '", name, "' is not available."));
    return *it->second;
}

}  // namespace ORVOGUI
