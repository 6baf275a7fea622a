#pragma once

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"

// Chains of indexes into an array that the caller keeps, by integer key (usually a string
// hash). A lookup walks First(key) .. Next(index) until -1 and compares the caller's own
// elements. Until the first Add both tables are the shared INVALID_INDEX and the lookup
// mask is 0, so every lookup reads -1 without a test and without any allocation.
class ORVO_EXPORT OrvoHashIndex {
public:
    ORVO_HEAP_OPERATORS

    static int INVALID_INDEX;
    enum { DEFAULT_HASH_SIZE = 1024, DEFAULT_HASH_GRANULARITY = 1024 };

    OrvoHashIndex();
    // hashSize must be a power of two.
    OrvoHashIndex(int hashSize, int indexSize);
    OrvoHashIndex(const OrvoHashIndex& other);
    ~OrvoHashIndex();
    OrvoHashIndex& operator=(const OrvoHashIndex& other);

    void Add(int key, int index);
    int First(int key) const { return m_pHash[key & m_nHashMask & m_nLookupMask]; }
    int Next(int index) const { return m_pIndexChain[index & m_nLookupMask]; }
    void Remove(int key, int index);
    // Keep the index in step with an array in which an element was inserted (removed)
    // at index: the stored indexes above it move up (down) by one.
    void InsertIndex(int key, int index);
    void RemoveIndex(int key, int index);

    // Empties every bucket and keeps the tables.
    void Clear();
    // Frees the tables and takes new sizes.
    void Clear(int hashSize, int indexSize);
    void Free();
    void ResizeIndex(int newIndexSize);

    int GenerateKey(const char* text, bool caseSensitive = true) const;
    int GenerateKey(int first, int second) const { return (first + second) & m_nHashMask; }

    int GetHashSize() const { return m_nHashSize; }
    int GetIndexSize() const { return m_nIndexSize; }
    void SetGranularity(int granularity) { m_nGranularity = granularity; }
    unsigned int Allocated() const { return unsigned(m_nHashSize + m_nIndexSize) * 4u; }
    unsigned int Size() const { return Allocated() + unsigned(sizeof(*this)); }
    // Quality of the distribution over the buckets, in percent.
    int GetSpread() const;

private:
    void Init(int hashSize, int indexSize);
    void Allocate(int hashSize, int indexSize);
    bool IsAllocated() const { return m_pHash != &INVALID_INDEX; }

    int m_nHashSize;
    int* m_pHash;
    int m_nIndexSize;
    int* m_pIndexChain;
    int m_nGranularity;
    int m_nHashMask;
    int m_nLookupMask;
};
