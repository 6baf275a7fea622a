#pragma once

// The registry of named windows. Windows are made by type through the factories, get the look
// of a facade-mapped type, are initialised and registered under a unique name. Destroying a
// window takes it out of the registry and the tree at once; it is deleted through the factory of
// its type (or, when that factory is no longer registered, directly) by the next CleanDeadPool (the end of
// the system's render), and never while it is busy (one of its own handlers or a walk over it still running):
// such a window waits for a later clean.

#include <cstdint>
#include <unordered_map>

#include "OrvoGUIBase.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CWindow;

class ORVOGUI_EXPORT CWindowManager : public CSingleton<CWindowManager> {
public:
    ORVO_HEAP_OPERATORS
    typedef CMap<CString, CWindow*> Registry;

    CWindowManager();
    ~CWindowManager() override;

    // An empty name takes a generated one ("__orvowin_uid_" and a counter).
    CWindow* CreateWindow(const CString& type, const CString& name = CString());
    CWindow* CreateWindow(const char* type, const char* name = "") {
        return CreateWindow(StringFromUTF8(type), StringFromUTF8(name));
    }
    // The number of windows destroyed (the window and its destroyed descendants).
    std::uint32_t DestroyWindow(const CString& name);
    std::uint32_t DestroyWindow(CWindow* window);
    void DestroyAllWindows();
    CWindow* GetWindow(const CString& name) const;
    bool IsWindowPresent(const CString& name) const;
    void RenameWindow(CWindow* window, const CString& newName);
    void RenameWindow(const CString& name, const CString& newName);
    void CleanDeadPool();

    const Registry& GetRegistry() const { return m_Windows; }
    std::size_t GetDeadPoolSize() const { return m_DeadPool.size(); }

private:
    CString GenerateUniqueWindowName();
    void Register(const CString& name, CWindow* window);
    void Unregister(const CString& name);

    // Windows are looked up by name all the time (each script, screen and frame asks for its
    // windows by name), among thousands whose names share long prefixes: the look-up goes
    // through a hashed index, the ordered registry serves those who walk it. The index holds
    // each window's entry of the registry, so that a window leaves the registry without a
    // search of it.
    struct SNameHash {
        std::size_t operator()(const CString& name) const noexcept;
    };
    typedef std::unordered_map<CString, Registry::iterator, SNameHash, std::equal_to<CString>,
                               OrvoAllocator<std::pair<const CString, Registry::iterator>>>
        Index;

    Registry m_Windows;
    Index m_Index;
    CVector<CWindow*> m_DeadPool;
    std::uint32_t m_nUidCounter = 0;
};

}  // namespace ORVOGUI
