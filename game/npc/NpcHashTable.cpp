/*
 * Keeps the entries in a vector and looks them up through a hash index whose numbers are positions
 * in that vector.
 */
#include "npc/NpcHashTable.h"

#include "actor/ActionOwner.h"

int32_t CNpcHashTable::Hash(const OrvoString& key) {
    return CActionOwner::NameHash(key.c_str());
}

int32_t CNpcHashTable::Find(const OrvoString& key) const {
    for (int i = m_Index.First(Hash(key)); i != -1; i = m_Index.Next(i))
        if (m_Entries[size_t(i)].m_strKey.Cmp(key.c_str()) == 0) return i;
    return -1;
}

// The reference points into the vector, so it holds only until a later new key makes the vector
// grow.
OrvoString& CNpcHashTable::operator[](const OrvoString& key) {
    const int32_t found = Find(key);
    if (found >= 0) return m_Entries[size_t(found)].m_strValue;
    if (m_Entries.size() == m_Entries.capacity()) m_Entries.reserve(m_Entries.size() + kGrowth);
    m_Entries.push_back(CEntry{key, OrvoString()});
    m_Index.Add(Hash(key), int32_t(m_Entries.size()) - 1);
    return m_Entries.back().m_strValue;
}
