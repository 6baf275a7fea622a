/*
 * Links entries into their slot through their own pointers, so entering allocates nothing and
 * either side may be destroyed first.
 */
#include "state/GameSlot.h"

void CGameEntry::Leave() {
    if (m_pSlot != nullptr) m_pSlot->Remove(*this);
}

CGameSlotBase::~CGameSlotBase() {
    for (CGameEntry* entry = m_pEntries; entry != nullptr;) {
        // The link is read before it is cleared, or the walk would end at the first entry.
        CGameEntry* const next = entry->m_pNext;
        entry->m_pSlot = nullptr;
        entry->m_pNext = nullptr;
        entry = next;
    }
}

void CGameSlotBase::Add(CGameEntry& entry, const void* object, bool current) {
    entry.m_pSlot = this;
    entry.m_pObject = object;
    entry.m_pNext = m_pEntries;
    m_pEntries = &entry;
    if (current) m_pCurrent = object;
}

void CGameSlotBase::Remove(CGameEntry& entry) {
    // No older entry is promoted: if A enters, then B, and B leaves, the slot names nothing
    // although A is still listed.
    if (m_pCurrent == entry.m_pObject) m_pCurrent = nullptr;
    for (CGameEntry** link = &m_pEntries; *link != nullptr; link = &(*link)->m_pNext) {
        if (*link != &entry) continue;
        *link = entry.m_pNext;
        break;
    }
    entry.m_pSlot = nullptr;
    entry.m_pObject = nullptr;
    entry.m_pNext = nullptr;
}
