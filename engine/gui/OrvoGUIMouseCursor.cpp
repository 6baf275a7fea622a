/*
 * Holds the starting position of the mouse and a map from names to memory blocks. The two classes
 * are independent singletons: the cursor asks the system's renderer for the display size once,
 * when constructed, while the pointer manager only stores addresses and sizes and never reads the
 * memory behind them.
 */
#include "OrvoGUIMouseCursor.h"

#include "OrvoGUIException.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUISystem.h"

namespace ORVOGUI {

// Instantiates the singleton members from the included .inl in this source file.
template class CSingleton<CMouseCursor>;
template class CSingleton<CPointerManager>;

// The system singleton and its renderer must exist already. A display of 800 x 600 from the origin
// gives (400, 300).
CMouseCursor::CMouseCursor() {
    const CRect display = CSystem::GetSingleton().GetRenderer()->GetDisplayRect();
    m_Position =
        CVector2(float((display.right - display.left) * 0.5), float((display.bottom - display.top) * 0.5));
}

CMouseCursor::~CMouseCursor() = default;

CPointerManager::CPointerManager() = default;
CPointerManager::~CPointerManager() {
    DelAll();
}

CPointerManager::SEntry CPointerManager::SetPointer(const CString& name, void* address, std::uint32_t size) {
    if (name.empty()) return SEntry();
    SEntry fresh;
    fresh.m_pAddress = address;
    fresh.m_nSize = size;
    auto it = m_Entries.find(name);
    // A new name returns the entry just stored, not a zero one: registering size 10 returns 10,
    // and replacing it with size 20 returns 10 again.
    if (it == m_Entries.end()) {
        m_Entries.emplace(name, fresh);
        return fresh;
    }
    // Copied before the overwrite, because the iterator refers to the stored entry itself.
    const SEntry previous = it->second;
    it->second = fresh;
    return previous;
}

// The reference is to the stored entry, so a later SetPointer for the name changes it and deleting
// the name ends its life.
const CPointerManager::SEntry& CPointerManager::GetPointer(const CString& name) const {
    auto it = m_Entries.find(name);
    if (it == m_Entries.end())
        throw CUnknownObjectException(
            MakeMessage("CPointerManager::GetPointer - A pointer with the specified name '", name,
                        "' does not exist within the system."));
    return it->second;
}

bool CPointerManager::IsExistentPointer(const CString& name) const {
    return m_Entries.count(name) != 0;
}

// Returns false when the name was not registered.
bool CPointerManager::DelPointer(const CString& name) {
    return m_Entries.erase(name) != 0;
}
void CPointerManager::DelAll() {
    m_Entries.clear();
}

}  // namespace ORVOGUI
