#pragma once

#include "Common/OrvoHeap.h"

// Reference-counted handle. All handles of one object share one count taken from the
// engine heap; the object is deleted and the count freed when the last handle lets go.
// Handles of one object are used from one thread.
template <class T>
class OrvoSharedPtr {
public:
    OrvoSharedPtr() : m_pRep(nullptr), m_pUseCount(nullptr) {}
    // Takes ownership; a null object still gets a count.
    explicit OrvoSharedPtr(T* rep) : m_pRep(rep), m_pUseCount(NewCount()) {}
    OrvoSharedPtr(const OrvoSharedPtr& other) : m_pRep(other.m_pRep), m_pUseCount(other.m_pUseCount) {
        if (m_pUseCount) ++*m_pUseCount;
    }
    virtual ~OrvoSharedPtr() { release(); }

    OrvoSharedPtr& operator=(const OrvoSharedPtr& other) {
        Assign(other);
        return *this;
    }
    void Assign(const OrvoSharedPtr& other) { ShareFrom(other.m_pRep, other.m_pUseCount); }

    // Takes the object with a new count of 1 (what the handle held is let go first).
    void Bind(T* rep) {
        release();
        m_pRep = rep;
        m_pUseCount = NewCount();
    }

    T* Get() const { return m_pRep; }
    T* operator->() const { return m_pRep; }
    T& operator*() const { return *m_pRep; }

    bool IsNull() const { return m_pRep == nullptr; }
    void SetNull() {
        if (m_pRep == nullptr) return;
        release();
        m_pRep = nullptr;
        m_pUseCount = nullptr;
    }

    // 0 for a handle without a count.
    unsigned int UseCount() const { return m_pUseCount ? *m_pUseCount : 0; }
    unsigned int* UseCountPtr() const { return m_pUseCount; }
    bool IsUnique() const { return UseCount() == 1; }

    // Lets this handle share another handle's object and count: typed handles made from a
    // handle of a base class, and the base handle made back from a typed one, use it. The
    // object must be the one that count belongs to. Nothing happens when the handle already
    // holds that object.
    void ShareFrom(T* rep, unsigned int* useCount) {
        if (m_pRep == rep) return;
        release();
        m_pRep = rep;
        m_pUseCount = useCount;
        if (m_pUseCount) ++*m_pUseCount;
    }

protected:
    virtual void release() {
        if (m_pUseCount == nullptr) return;
        if (--*m_pUseCount == 0) destroy();
    }
    virtual void destroy() {
        delete m_pRep;
        OrvoMem_Free(m_pUseCount);
    }

    T* m_pRep;
    unsigned int* m_pUseCount;

private:
    // A count that cannot be allocated stays null: the object is then never deleted.
    static unsigned int* NewCount() {
        unsigned int* count = static_cast<unsigned int*>(OrvoMem_Alloc(sizeof(unsigned int)));
        if (count) *count = 1;
        return count;
    }
};

template <class T, class U>
inline bool operator==(const OrvoSharedPtr<T>& a, const OrvoSharedPtr<U>& b) {
    return a.Get() == b.Get();
}
template <class T, class U>
inline bool operator!=(const OrvoSharedPtr<T>& a, const OrvoSharedPtr<U>& b) {
    return a.Get() != b.Get();
}
