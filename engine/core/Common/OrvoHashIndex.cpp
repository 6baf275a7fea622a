/*
 * Keeps two int tables: one holds the head index of each bucket, the other links each index to the
 * next one in its bucket, with -1 ending a chain. Add makes both tables on demand, and Free
 * releases both but leaves the sizes behind for the next Add. InsertIndex and RemoveIndex renumber
 * stored indexes as well as moving links, so their cost grows with the table sizes, not with the
 * length of one chain.
 */
#include "Common/OrvoHashIndex.h"

#include <climits>
#include <cstring>

#include "Common/OrvoString.h"

// Shared by every index without tables, so it must stay -1; the writing methods check IsAllocated
// before they store anything.
int OrvoHashIndex::INVALID_INDEX = -1;

namespace {

int* AllocateTable(int size) {
    // The upper limit keeps size * 4 within an int.
    if (size <= 0 || size > INT_MAX / 4) return nullptr;
    int* table = static_cast<int*>(OrvoMem_Alloc(size * 4));
    // Filling each byte with 0xFF makes every int -1, the end-of-chain mark.
    if (table != nullptr) std::memset(table, 0xFF, std::size_t(size) * 4);
    return table;
}

}  // namespace

OrvoHashIndex::OrvoHashIndex() {
    Init(DEFAULT_HASH_SIZE, DEFAULT_HASH_SIZE);
}

OrvoHashIndex::OrvoHashIndex(int hashSize, int indexSize) {
    Init(hashSize, indexSize);
}

OrvoHashIndex::OrvoHashIndex(const OrvoHashIndex& other) {
    // Assignment tests the table pointers, so Init has to set them first.
    Init(other.m_nHashSize, other.m_nIndexSize);
    *this = other;
}

OrvoHashIndex::~OrvoHashIndex() {
    Free();
}

void OrvoHashIndex::Init(int hashSize, int indexSize) {
    m_nHashSize = hashSize;
    m_pHash = &INVALID_INDEX;
    m_nIndexSize = indexSize;
    m_pIndexChain = &INVALID_INDEX;
    m_nGranularity = DEFAULT_HASH_GRANULARITY;
    // Works as a modulo only for powers of two: with 1024 buckets the mask is 1023, and keys 5 and
    // 1029 both land in bucket 5.
    m_nHashMask = hashSize - 1;
    m_nLookupMask = 0;
}

void OrvoHashIndex::Allocate(int hashSize, int indexSize) {
    Free();
    int* hash = AllocateTable(hashSize);
    int* chain = AllocateTable(indexSize);
    if (hash == nullptr || chain == nullptr) {
        // Stays empty: lookups still read -1 and nothing is ever written.
        OrvoMem_Free(hash);
        OrvoMem_Free(chain);
        return;
    }
    m_pHash = hash;
    m_nHashSize = hashSize;
    m_pIndexChain = chain;
    m_nIndexSize = indexSize;
    m_nHashMask = hashSize - 1;
    // All bits set, so First and Next now reach the real slots.
    m_nLookupMask = -1;
}

void OrvoHashIndex::Free() {
    if (m_pHash != &INVALID_INDEX) {
        OrvoMem_Free(m_pHash);
        m_pHash = &INVALID_INDEX;
    }
    if (m_pIndexChain != &INVALID_INDEX) {
        OrvoMem_Free(m_pIndexChain);
        m_pIndexChain = &INVALID_INDEX;
    }
    // Must go back to 0 along with the pointers: any other slot would lie outside the single
    // shared int.
    m_nLookupMask = 0;
}

void OrvoHashIndex::ResizeIndex(int newIndexSize) {
    if (newIndexSize <= m_nIndexSize) return;
    const int granularity = m_nGranularity > 0 ? m_nGranularity : DEFAULT_HASH_GRANULARITY;
    // Rounds up to a multiple of the granularity: 1025 with 1024 gives 2048. The sum is done in
    // long long so that it cannot overflow.
    const long long rounded =
        (static_cast<long long>(newIndexSize) + granularity - 1) / granularity * granularity;
    if (rounded > INT_MAX / 4) return;
    const int size = int(rounded);
    if (IsAllocated()) {
        int* chain = AllocateTable(size);
        if (chain == nullptr) return;
        // Only the old links are copied; the added slots keep the -1 from AllocateTable.
        std::memcpy(chain, m_pIndexChain, std::size_t(m_nIndexSize) * 4);
        OrvoMem_Free(m_pIndexChain);
        m_pIndexChain = chain;
    }
    // Without tables only the size is recorded, for the first Add to use.
    m_nIndexSize = size;
}

void OrvoHashIndex::Add(int key, int index) {
    if (index < 0) return;
    if (!IsAllocated()) {
        Allocate(m_nHashSize, index >= m_nIndexSize ? index + 1 : m_nIndexSize);
        if (!IsAllocated()) return;
    } else if (index >= m_nIndexSize) {
        ResizeIndex(index + 1);
        if (index >= m_nIndexSize) return;
    }
    // The new index becomes the head of its bucket, so a lookup meets the latest addition first.
    // There is one link per index, so an index may sit in only one chain at a time.
    const int h = key & m_nHashMask;
    m_pIndexChain[index] = m_pHash[h];
    m_pHash[h] = index;
}

// The key must select the same bucket as it did in Add, since only that bucket's chain is searched
// for the link to bypass.
void OrvoHashIndex::Remove(int key, int index) {
    if (!IsAllocated() || index < 0 || index >= m_nIndexSize) return;
    const int h = key & m_nHashMask;
    if (m_pHash[h] == index) {
        m_pHash[h] = m_pIndexChain[index];
    } else {
        for (int i = m_pHash[h]; i != -1; i = m_pIndexChain[i]) {
            if (m_pIndexChain[i] == index) {
                m_pIndexChain[i] = m_pIndexChain[index];
                break;
            }
        }
    }
    m_pIndexChain[index] = -1;
}

void OrvoHashIndex::InsertIndex(int key, int index) {
    if (index < 0) return;
    if (IsAllocated()) {
        // Ends up as the highest index in use after renumbering, which tells how far the links
        // must move and whether the chain table has to grow.
        int max = index;
        for (int i = 0; i < m_nHashSize; ++i) {
            if (m_pHash[i] >= index) {
                ++m_pHash[i];
                if (m_pHash[i] > max) max = m_pHash[i];
            }
        }
        for (int i = 0; i < m_nIndexSize; ++i) {
            if (m_pIndexChain[i] >= index) {
                ++m_pIndexChain[i];
                if (m_pIndexChain[i] > max) max = m_pIndexChain[i];
            }
        }
        if (max >= m_nIndexSize) {
            ResizeIndex(max + 1);
            if (max >= m_nIndexSize) return;
        }
        // Runs downwards so that no link is overwritten before it has moved. Inserting at 2 among
        // indexes 0 to 3 gives max 4: slot 3 goes to 4, slot 2 to 3, and slot 2 is cleared for
        // Add.
        for (int i = max; i > index; --i) m_pIndexChain[i] = m_pIndexChain[i - 1];
        m_pIndexChain[index] = -1;
    }
    Add(key, index);
}

void OrvoHashIndex::RemoveIndex(int key, int index) {
    // Unlinked first, so that the index itself is no longer stored when the ones above it are
    // lowered.
    Remove(key, index);
    if (!IsAllocated() || index < 0) return;
    int max = index;
    for (int i = 0; i < m_nHashSize; ++i) {
        if (m_pHash[i] >= index) {
            // Taken before the decrement, because the links still sit in their old slots.
            if (m_pHash[i] > max) max = m_pHash[i];
            --m_pHash[i];
        }
    }
    for (int i = 0; i < m_nIndexSize; ++i) {
        if (m_pIndexChain[i] >= index) {
            if (m_pIndexChain[i] > max) max = m_pIndexChain[i];
            --m_pIndexChain[i];
        }
    }
    if (max >= m_nIndexSize) max = m_nIndexSize - 1;
    // Removing 1 from indexes 0 to 3 gives max 3: slot 2 goes to 1, slot 3 to 2, and slot 3 is
    // cleared.
    for (int i = index; i < max; ++i) m_pIndexChain[i] = m_pIndexChain[i + 1];
    m_pIndexChain[max] = -1;
}

void OrvoHashIndex::Clear() {
    // Old links may stay in the chain table: walks start at a bucket, and Add rewrites a link
    // before its index becomes reachable.
    if (IsAllocated()) std::memset(m_pHash, 0xFF, std::size_t(m_nHashSize) * 4);
}

void OrvoHashIndex::Clear(int hashSize, int indexSize) {
    Free();
    m_nHashSize = hashSize;
    m_nIndexSize = indexSize;
    // Keys made before the tables exist must fall in the same buckets as keys made after.
    m_nHashMask = hashSize - 1;
}

int OrvoHashIndex::GenerateKey(const char* text, bool caseSensitive) const {
    return (caseSensitive ? OrvoString::Hash(text) : OrvoString::IHash(text)) & m_nHashMask;
}

OrvoHashIndex& OrvoHashIndex::operator=(const OrvoHashIndex& other) {
    if (&other == this) return *this;
    m_nGranularity = other.m_nGranularity;
    m_nHashMask = other.m_nHashMask;
    if (!other.IsAllocated()) {
        Free();
        m_nHashSize = other.m_nHashSize;
        m_nIndexSize = other.m_nIndexSize;
        return *this;
    }
    // Tables of the right size are reused; the others are made anew.
    const bool keepHash = m_pHash != &INVALID_INDEX && m_nHashSize == other.m_nHashSize;
    // Equal sizes are not enough, since sizes are recorded even while no table exists.
    const bool keepChain = m_pIndexChain != &INVALID_INDEX && m_nIndexSize == other.m_nIndexSize;
    int* hash = keepHash ? m_pHash : AllocateTable(other.m_nHashSize);
    int* chain = keepChain ? m_pIndexChain : AllocateTable(other.m_nIndexSize);
    if (hash == nullptr || chain == nullptr) {
        // Frees only what was just allocated; Free then releases the tables this object already
        // had, leaving it empty with the other's sizes.
        if (!keepHash) OrvoMem_Free(hash);
        if (!keepChain) OrvoMem_Free(chain);
        Free();
        m_nHashSize = other.m_nHashSize;
        m_nIndexSize = other.m_nIndexSize;
        return *this;
    }
    if (!keepHash && m_pHash != &INVALID_INDEX) OrvoMem_Free(m_pHash);
    if (!keepChain && m_pIndexChain != &INVALID_INDEX) OrvoMem_Free(m_pIndexChain);
    m_pHash = hash;
    m_pIndexChain = chain;
    m_nHashSize = other.m_nHashSize;
    m_nIndexSize = other.m_nIndexSize;
    std::memcpy(m_pHash, other.m_pHash, std::size_t(m_nHashSize) * 4);
    std::memcpy(m_pIndexChain, other.m_pIndexChain, std::size_t(m_nIndexSize) * 4);
    m_nLookupMask = -1;
    return *this;
}

int OrvoHashIndex::GetSpread() const {
    if (!IsAllocated()) return 100;
    int* counts = static_cast<int*>(OrvoMem_Alloc(m_nHashSize * 4));
    if (counts == nullptr) return 100;
    int total = 0;
    for (int i = 0; i < m_nHashSize; ++i) {
        counts[i] = 0;
        for (int index = m_pHash[i]; index >= 0; index = m_pIndexChain[index]) ++counts[i];
        total += counts[i];
    }
    // Also keeps the division by total below away from zero.
    if (total <= 1) {
        OrvoMem_Free(counts);
        return 100;
    }
    const int average = total / m_nHashSize;
    int error = 0;
    for (int i = 0; i < m_nHashSize; ++i) {
        int e = counts[i] - average;
        if (e < 0) e = -e;
        // A bucket may differ from the average by one at no cost. With 8 entries in 4 buckets the
        // average is 2: two in each gives 100, while all in one gives errors 5 + 1 + 1 + 1 = 8 and
        // a result of 0.
        if (e > 1) error += e - 1;
    }
    OrvoMem_Free(counts);
    return 100 - error * 100 / total;
}
