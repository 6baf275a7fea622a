/*
 * Registers looks by name in a map that owns them, beside a second map of serial numbers.
 * Registering a name again deletes the old object and gives the name a higher serial, while
 * erasing drops both entries. Holders of a pointer can therefore compare serials without reading
 * the object.
 */
#include "OrvoGUIWidgetLook.h"

#include "OrvoGUIException.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUIUtility.h"

namespace ORVOGUI {

template class CSingleton<CWidgetLookManager>;

CGeneralFunction::~CGeneralFunction() = default;

int CGeneralFunction::Call(void*) {
    return 1;
}

CWidgetLookManager::CWidgetLookManager() = default;

CWidgetLookManager::~CWidgetLookManager() {
    for (auto& entry : m_Looks) delete entry.second;
}

CWidgetLookFeel& CWidgetLookManager::AddWidgetLook(const CString& name) {
    // Built before the old look is deleted, so a throwing constructor leaves the registered one in
    // place.
    CWidgetLookFeel* look = NewObject<CWidgetLookFeel>(name);
    auto it = m_Looks.find(name);
    if (it != m_Looks.end()) {
        delete it->second;
        it->second = look;
    } else {
        m_Looks.emplace(name, look);
    }
    // Counting starts at 1, which leaves 0 free to mean unregistered. Registering A, B and A again
    // leaves A with 3 and B with 2.
    m_Serials[name] = ++m_nLastSerial;
    return *look;
}

void CWidgetLookManager::AddWidgetLook(const CWidgetLookFeel& look) {
    // Has to be read before the add below, after which the name is present either way.
    const bool replaced = IsWidgetLookAvailable(look.GetName());
    if (replaced)
        DebugPrintString(MakeMessage("CWidgetLookManager::AddWidgetLook - Widget look and feel '",
                                     look.GetName(), "' already exists.  Replacing previous definition."));
    AddWidgetLook(look.GetName()) = look;
    if (m_pLookAddedListener == nullptr) return;
    SWidgetLookAddedArgs args{look.GetName(), replaced};
    m_pLookAddedListener->Call(&args);
}

void CWidgetLookManager::EraseWidgetLook(const CString& name) {
    auto it = m_Looks.find(name);
    if (it == m_Looks.end()) {
        DebugPrintString(MakeMessage("CWidgetLookManager::EraseWidgetLook - Widget look and feel '", name,
                                     "' did not exist."));
        return;
    }
    delete it->second;
    m_Looks.erase(it);
    m_Serials.erase(name);
}

std::uint64_t CWidgetLookManager::GetLookSerial(const CWidgetLookFeel& look) const {
    auto it = m_Looks.find(look.GetName());
    // Comparing addresses tells the registered object from a copy that carries the same name.
    return it != m_Looks.end() && it->second == &look ? GetLookSerial(look.GetName()) : 0;
}

std::uint64_t CWidgetLookManager::GetLookSerial(const CString& name) const {
    auto it = m_Serials.find(name);
    return it != m_Serials.end() ? it->second : 0;
}

bool CWidgetLookManager::IsWidgetLookAvailable(const CString& name) const {
    return m_Looks.count(name) != 0;
}

const CWidgetLookFeel& CWidgetLookManager::GetWidgetLook(const CString& name) const {
    auto it = m_Looks.find(name);
    if (it == m_Looks.end())
        throw CUnknownObjectException(MakeMessage(
            "CWidgetLookManager::GetWidgetLook - Widget look and feel '", name, "' does not exist."));
    return *it->second;
}

}  // namespace ORVOGUI
