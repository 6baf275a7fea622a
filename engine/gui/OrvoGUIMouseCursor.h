#pragma once

// Where the mouse is, in renderer pixels (the cursor draws nothing), and the registry of named
// memory blocks through which a host hands the GUI documents that exist only in memory: the XML
// parser reads a block instead of a file for the resource group "__sys_ptr_mgr__". The manager
// never copies or frees the blocks; the host keeps them alive while they are registered.

#include <cstdint>

#include "OrvoGUIEvent.h"
#include "OrvoGUIGeometry.h"

namespace ORVOGUI {

class ORVOGUI_EXPORT CMouseCursor : public CEventSet, public CSingleton<CMouseCursor> {
public:
    // Starts at the centre of the GUI renderer's display.
    CMouseCursor();
    ~CMouseCursor() override;

    void SetPosition(const CVector2& position) { m_Position = position; }
    const CVector2& GetPosition() const { return m_Position; }

private:
    CVector2 m_Position;
};

class ORVOGUI_EXPORT CPointerManager : public CSingleton<CPointerManager> {
public:
    ORVO_HEAP_OPERATORS
    struct SEntry {
        void* m_pAddress = nullptr;
        std::uint32_t m_nSize = 0;
    };

    CPointerManager();
    ~CPointerManager() override;

    // An empty name stores nothing and gives a zero entry; a present name gets the new block and
    // its previous entry is returned.
    SEntry SetPointer(const CString& name, void* address, std::uint32_t size);
    // An unknown name throws CUnknownObjectException.
    const SEntry& GetPointer(const CString& name) const;
    bool IsExistentPointer(const CString& name) const;
    bool DelPointer(const CString& name);
    void DelAll();

private:
    CMap<CString, SEntry> m_Entries;
};

}  // namespace ORVOGUI
