#pragma once

// The string-keyed table of the NPC code: the match's ball-reaction tables map a ground
// material's name to the action an NPC type starts there. The hash of a key is the sum over its
// bytes of (index + 119) x byte (ActionOwner's name hash); entries keep their insertion order and
// grow in steps of 16.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "Common/OrvoHashIndex.h"
#include "Common/OrvoString.h"

class CNpcHashTable {
public:
    static constexpr int32_t kGrowth = 16;

    struct CEntry {
        OrvoString m_strKey;
        OrvoString m_strValue;
    };

    // The entry index of the key, or -1.
    int32_t Find(const OrvoString& key) const;
    // The key's value; an absent key is added with an empty value.
    OrvoString& operator[](const OrvoString& key);
    int32_t GetCount() const { return int32_t(m_Entries.size()); }
    const CEntry& GetEntry(int32_t i) const { return m_Entries[size_t(i)]; }
    static int32_t Hash(const OrvoString& key);

private:
    std::vector<CEntry> m_Entries;
    OrvoHashIndex m_Index;
};
