#pragma once

// Reference counts by name: how many users currently hold the resource group of an item model
// or the GUI scheme of an item icon. Names are unique and compared byte by byte (so letter case
// counts); entry i of the array is linked into the hash index under index i.

#include <cstdint>

#include "Common/OrvoArray.h"
#include "Common/OrvoHashIndex.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"

class CNamedRefTable {
public:
    ORVO_HEAP_OPERATORS

    struct Entry {
        OrvoString m_Name;
        int32_t m_Count = 0;
    };

    // A hash index of 1024 buckets and 1024 indexes, no entries, growth by 16.
    CNamedRefTable();
    ~CNamedRefTable();
    CNamedRefTable(const CNamedRefTable&) = delete;
    CNamedRefTable& operator=(const CNamedRefTable&) = delete;

    // Index of the entry of that name; -1 when absent.
    int32_t Find(const char* name) const;
    // The count of the name, appended with count 0 when absent.
    int32_t& operator[](const char* name);
    // True when the name was there and is gone; the entries after it move down by one.
    bool Remove(const char* name);

    int Num() const { return m_Entries.Num(); }
    const Entry& GetEntry(int index) const { return m_Entries[index]; }
    int NumAllocated() const { return m_Entries.NumAllocated(); }

private:
    int Key(const char* name) const { return m_Hash.GenerateKey(name, true); }

    OrvoHashIndex m_Hash;
    OrvoArray<Entry> m_Entries;
};
