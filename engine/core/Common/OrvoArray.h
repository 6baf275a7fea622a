#pragma once

#include <new>
#include <utility>

#include "Common/OrvoHeap.h"

// The engine's growable array. Elements live in one block from the engine allocator;
// only the count elements in use are constructed. Appending to a full array (or to one
// without a block) grows the capacity to the next multiple of the granularity above it
// (a granularity of 0 counts as 16).
template <typename T>
class OrvoArray {
public:
    ORVO_HEAP_OPERATORS

    explicit OrvoArray(int granularity = 16)
        : m_nNum(0), m_nSize(0), m_nGranularity(granularity), m_pList(nullptr) {}
    OrvoArray(const OrvoArray& other)
        : m_nNum(0), m_nSize(0), m_nGranularity(other.m_nGranularity), m_pList(nullptr) {
        *this = other;
    }
    ~OrvoArray() { Clear(); }

    // Clears the target, then copies count, capacity, granularity and the elements in use.
    OrvoArray& operator=(const OrvoArray& other) {
        if (&other == this) return *this;
        Clear();
        m_nGranularity = other.m_nGranularity;
        if (other.m_nSize > 0) {
            m_pList = Allocate(other.m_nSize);
            if (m_pList == nullptr) return *this;
            m_nSize = other.m_nSize;
            for (int i = 0; i < other.m_nNum; ++i) new (m_pList + i) T(other.m_pList[i]);
            m_nNum = other.m_nNum;
        }
        return *this;
    }

    // Frees the block; the granularity stays.
    void Clear() {
        for (int i = 0; i < m_nNum; ++i) m_pList[i].~T();
        OrvoMem_Free(m_pList);
        m_pList = nullptr;
        m_nNum = 0;
        m_nSize = 0;
    }

    int Num() const { return m_nNum; }
    int NumAllocated() const { return m_nSize; }
    int GetGranularity() const { return m_nGranularity; }
    void SetGranularity(int granularity) { m_nGranularity = granularity; }
    std::size_t Allocated() const { return std::size_t(m_nSize) * sizeof(T); }
    std::size_t Size() const { return sizeof(*this) + Allocated(); }

    T& operator[](int index) { return m_pList[index]; }
    const T& operator[](int index) const { return m_pList[index]; }
    T* Ptr() { return m_pList; }
    const T* Ptr() const { return m_pList; }
    T* begin() { return m_pList; }
    T* end() { return m_pList + m_nNum; }
    const T* begin() const { return m_pList; }
    const T* end() const { return m_pList + m_nNum; }

    // Answers the new element's index, or -1 when the heap is exhausted.
    int Append(const T& value) {
        if (m_nNum == m_nSize && !Grow()) return -1;
        new (m_pList + m_nNum) T(value);
        return m_nNum++;
    }
    // Index clamped to 0 .. Num().
    int Insert(const T& value, int index = 0) {
        if (index < 0) index = 0;
        if (index > m_nNum) index = m_nNum;
        T copy(value);  // value may be an element of this array
        if (m_nNum == m_nSize && !Grow()) return -1;
        new (m_pList + m_nNum) T();
        for (int i = m_nNum; i > index; --i) m_pList[i] = std::move(m_pList[i - 1]);
        m_pList[index] = std::move(copy);
        ++m_nNum;
        return index;
    }
    int AddUnique(const T& value) {
        const int index = FindIndex(value);
        return index >= 0 ? index : Append(value);
    }
    int FindIndex(const T& value) const {
        for (int i = 0; i < m_nNum; ++i) {
            if (m_pList[i] == value) return i;
        }
        return -1;
    }
    T* Find(const T& value) const {
        const int index = FindIndex(value);
        return index >= 0 ? m_pList + index : nullptr;
    }
    // Keeps the order of the others.
    bool RemoveIndex(int index) {
        if (index < 0 || index >= m_nNum) return false;
        for (int i = index; i < m_nNum - 1; ++i) m_pList[i] = std::move(m_pList[i + 1]);
        m_pList[--m_nNum].~T();
        return true;
    }
    bool Remove(const T& value) { return RemoveIndex(FindIndex(value)); }

    // Makes the block exactly newSize elements, keeping the first min(count, newSize).
    void Resize(int newSize) {
        if (newSize <= 0) {
            Clear();
            return;
        }
        if (newSize == m_nSize) return;
        T* list = Allocate(newSize);
        if (list == nullptr) return;
        const int keep = m_nNum < newSize ? m_nNum : newSize;
        for (int i = 0; i < keep; ++i) new (list + i) T(std::move(m_pList[i]));
        for (int i = 0; i < m_nNum; ++i) m_pList[i].~T();
        OrvoMem_Free(m_pList);
        m_pList = list;
        m_nSize = newSize;
        m_nNum = keep;
    }
    // Sets the count to n on a block of exactly n elements; new elements are value-made.
    void SetNum(int n) {
        if (n < 0) n = 0;
        Resize(n);
        if (n > m_nSize) return;
        for (int i = m_nNum; i < n; ++i) new (m_pList + i) T();
        m_nNum = n;
    }
    // Makes room for at least n elements without changing the count.
    void AssureSize(int n) {
        if (n <= m_nSize) return;
        const long long step = Step();
        const long long rounded = (static_cast<long long>(n) + step - 1) / step * step;
        Resize(rounded > 0x7FFFFFFF ? 0x7FFFFFFF : int(rounded));
    }

private:
    static T* Allocate(int count) {
        if (count <= 0 || std::size_t(count) > std::size_t(0x7FFFFFFF) / sizeof(T)) return nullptr;
        return static_cast<T*>(OrvoMem_AllocSize(std::size_t(count) * sizeof(T)));
    }
    int Step() const { return m_nGranularity > 0 ? m_nGranularity : 16; }
    int RoundUp(int n) const {
        const long long step = Step();
        const long long rounded = (static_cast<long long>(n) + step) / step * step;
        return rounded > 0x7FFFFFFF ? 0x7FFFFFFF : int(rounded);
    }
    bool Grow() {
        const int size = RoundUp(m_nSize);
        if (size <= m_nSize) return false;
        Resize(size);
        return m_nSize == size;
    }

    int m_nNum;
    int m_nSize;
    int m_nGranularity;
    T* m_pList;
};
