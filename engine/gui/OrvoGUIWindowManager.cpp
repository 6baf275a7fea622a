#include "OrvoGUIWindowManager.h"

#include <cstdio>

#include "OrvoGUIException.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowFactory.h"

namespace ORVOGUI {

template class CSingleton<CWindowManager>;

CWindowManager::CWindowManager() = default;

CWindowManager::~CWindowManager() {
    DestroyAllWindows();
    CleanDeadPool();
}

CString CWindowManager::GenerateUniqueWindowName() {
    char text[48];
    std::snprintf(text, sizeof(text), "__orvowin_uid_%u", unsigned(m_nUidCounter));
    ++m_nUidCounter;
    return StringFromUTF8(text);
}

namespace {

// Undoes a window that failed while being made: it was never registered, so nobody else can
// hold it; its registered children are destroyed, and it is deleted once, by its factory.
void DiscardHalfMadeWindow(CWindowFactory& factory, CWindow* window) {
    try {
        window->ReleaseInput();
        if (window->GetParent() != nullptr) window->GetParent()->RemoveChildWindow(window);
        window->CleanupChildren();
        if (CSystem* system = CSystem::GetSingletonPtr()) system->NotifyWindowDestroyed(window);
    } catch (...) {
        // The first failure is what the caller needs to see.
    }
    factory.DestroyWindow(window);
}

}  // namespace

std::size_t CWindowManager::SNameHash::operator()(const CString& name) const noexcept {
    std::uint64_t hash = 14695981039346656037ull;
    for (const auto c : name) hash = (hash ^ std::uint64_t(c)) * 1099511628211ull;
    return std::size_t(hash);
}

void CWindowManager::Register(const CString& name, CWindow* window) {
    const Registry::iterator entry = m_Windows.emplace(name, window).first;
    m_Index.emplace(name, entry);
}

void CWindowManager::Unregister(const CString& name) {
    const auto it = m_Index.find(name);
    if (it == m_Index.end()) return;
    m_Windows.erase(it->second);
    m_Index.erase(it);
}

CWindow* CWindowManager::CreateWindow(const CString& type, const CString& name) {
    const CString windowName = name.empty() ? GenerateUniqueWindowName() : name;
    if (m_Index.count(windowName) != 0)
        throw CAlreadyExistsException(
            MakeMessage("CWindowManager::CreateWindow - A Window object with the name '", windowName,
                        "' already exists within the system."));
    CWindowFactoryManager& factories = CWindowFactoryManager::GetSingleton();
    CWindowFactory* factory = factories.GetFactory(type);
    CWindow* window = factory->CreateWindow(windowName);
    if (window == nullptr) {
        CString message = MakeMessage("CWindowManager::CreateWindow - The factory for type '", type,
                                      "' could not make the window '");
        throw CMemoryException(message + windowName + StringFromUTF8("'."));
    }
    try {
        if (factories.IsFacadeMappedType(type)) {
            window->SetLookNFeel(type, factories.GetMappedLookForType(type));
        } else if (!StringEqualsText(type, "DefaultWindow")) {
            DebugPrint("CWindowManager::CreateWindow - \"%s\" is not facade mapped type.",
                       StringToUTF8(type));
        }
        window->Initialise();
        Register(windowName, window);
    } catch (...) {
        DiscardHalfMadeWindow(*factory, window);
        throw;
    }
    return window;
}

std::uint32_t CWindowManager::DestroyWindow(const CString& name) {
    auto it = m_Index.find(name);
    if (it == m_Index.end()) {
        DebugPrintString(MakeMessage("GUI: can't destroy non-existent window '", name, "'."));
        return 0;
    }
    CWindow* window = it->second->second;
    window->ReleaseInput();
    Unregister(CString(name));
    // No window may hand capture back to one that is gone. Only a window that once held the
    // capture can be another's old capture: the others (nearly all) are not searched for, so
    // that tearing down a GUI of thousands of windows does not search them all for each.
    if (window->m_bHeldCapture)
        for (auto& entry : m_Windows)
            if (entry.second->m_pOldCapture == window) entry.second->m_pOldCapture = nullptr;
    std::uint32_t count = 0;
    try {
        count = window->Destroy();
    } catch (...) {
        m_DeadPool.push_back(window);
        if (CSystem* system = CSystem::GetSingletonPtr()) system->NotifyWindowDestroyed(window);
        throw;
    }
    m_DeadPool.push_back(window);
    if (CSystem* system = CSystem::GetSingletonPtr()) system->NotifyWindowDestroyed(window);
    return count + 1;
}

std::uint32_t CWindowManager::DestroyWindow(CWindow* window) {
    if (window == nullptr) return 0;
    return DestroyWindow(window->GetName());
}

void CWindowManager::DestroyAllWindows() {
    while (!m_Windows.empty()) DestroyWindow(CString(m_Windows.begin()->first));
}

CWindow* CWindowManager::GetWindow(const CString& name) const {
    auto it = m_Index.find(name);
    if (it == m_Index.end())
        throw CUnknownObjectException(
            MakeMessage("CWindowManager::GetWindow - A Window object with the name '", name,
                        "' does not exist within the system"));
    return it->second->second;
}

bool CWindowManager::IsWindowPresent(const CString& name) const {
    return m_Index.count(name) != 0;
}

void CWindowManager::RenameWindow(CWindow* window, const CString& newName) {
    if (window == nullptr) return;
    if (m_Index.count(newName) != 0)
        throw CAlreadyExistsException(MakeMessage("CWindowManager::RenameWindow - a Window named '", newName,
                                                  "' already exists within the system."));
    auto it = m_Index.find(window->GetName());
    if (it == m_Index.end() || it->second->second != window) return;
    Unregister(CString(window->GetName()));
    try {
        window->RenameChildren(newName);
    } catch (...) {
        Register(window->GetName(), window);
        throw;
    }
    Register(newName, window);
}

void CWindowManager::RenameWindow(const CString& name, const CString& newName) {
    RenameWindow(GetWindow(name), newName);
}

void CWindowManager::CleanDeadPool() {
    // From the last destroyed to the first; a window is taken out of the pool just before it
    // is deleted.
    for (std::size_t i = m_DeadPool.size(); i-- > 0;) {
        CWindow* window = m_DeadPool[i];
        if (window->IsBusy()) continue;
        // The factory of the window's type, when one is still registered (a scheme that went
        // may have taken it back): every window is deleted, with or without it.
        CWindowFactory* factory = nullptr;
        try {
            factory = CWindowFactoryManager::GetSingleton().GetFactory(window->GetType());
        } catch (const CUnknownObjectException&) {
        }
        m_DeadPool.erase(m_DeadPool.begin() + std::ptrdiff_t(i));
        if (factory != nullptr)
            factory->DestroyWindow(window);
        else
            delete window;
    }
    if (m_DeadPool.empty()) CVector<CWindow*>().swap(m_DeadPool);
}

}  // namespace ORVOGUI
