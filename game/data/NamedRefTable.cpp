/*
 * Pairs an array of counted names with a hash index of array positions; insertion and removal must
 * update both, or Find misses names.
 */
#include "data/NamedRefTable.h"

CNamedRefTable::CNamedRefTable() : m_Hash(1024, 1024), m_Entries(16) {}

CNamedRefTable::~CNamedRefTable() {
    m_Hash.Free();
    m_Entries.Clear();
}

int32_t CNamedRefTable::Find(const char* name) const {
    if (name == nullptr) return -1;
    for (int i = m_Hash.First(Key(name)); i != -1; i = m_Hash.Next(i)) {
        // Different names can share a key, so the text decides.
        if (OrvoString::Cmp(m_Entries[i].m_Name.c_str(), name) == 0) return i;
    }
    return -1;
}

int32_t& CNamedRefTable::operator[](const char* name) {
    const int32_t found = Find(name);
    if (found >= 0) return m_Entries[found].m_Count;
    Entry entry;
    entry.m_Name = name;
    const int index = m_Entries.Append(entry);
    if (index < 0) {
        // The engine heap is exhausted: the count goes nowhere rather than anywhere.
        static int32_t s_Lost;
        // Cleared each time, so a count written after an earlier failure is not seen here.
        s_Lost = 0;
        return s_Lost;
    }
    m_Hash.Add(Key(name), index);
    return m_Entries[index].m_Count;
}

bool CNamedRefTable::Remove(const char* name) {
    const int32_t index = Find(name);
    if (index < 0) return false;
    // Done while the entry still holds its position, which the hash index needs to unlink it.
    m_Hash.RemoveIndex(Key(name), index);
    m_Entries.RemoveIndex(index);
    return true;
}
