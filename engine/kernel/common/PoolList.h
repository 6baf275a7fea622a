#pragma once

// Fixed sets of objects handed out and taken back over the kernel's node pool.
//
// TCPoolList shares out objects it is given (an array of objects or of pointers): free ones
// wait in its free list, taken ones in its used list, and the handle of a taken object is the
// handle of its used-list node. Objects are taken from the front of the free list and given
// back to its end, so they are reused first in, first out. Taking fails quietly (null) when
// too few are free; the users decide whether that is fatal.
//
// TCPoolObjectManager makes (or borrows) an array of CBasePoolObject-derived objects, puts
// them in a pool list and hands them out one by one, recording each object's handle in it.

#include "common/LinkList.h"
#include "common/Utility.h"

template <typename T>
class TCPoolList {
public:
    typedef void (*Callback)(T* object);

    explicit TCPoolList(CLinkNodePool* pool)
        : m_pObjectPtrs(nullptr),
          m_pObjects(nullptr),
          m_nObjectCount(0),
          m_pTakeCallback(&Nothing),
          m_pTakeFunctor(&m_defaultFunctor),
          m_pGiveCallback(&Nothing),
          m_pGiveFunctor(&m_defaultFunctor),
          m_pPool(pool) {
        m_freeList.Attach(pool);
        m_usedList.Attach(pool);
    }
    ORVO_HEAP_OPERATORS

    // False when objects are registered already.
    bool Register(T* objects, unsigned count) {
        CheckRegistration(objects, count);
        if (m_pObjects != nullptr || m_pObjectPtrs != nullptr) return false;
        m_pObjects = objects;
        m_nObjectCount = count;
        for (unsigned i = 0; i < count; ++i) m_freeList.PushBack(&objects[i]);
        return true;
    }
    // An array of pointers, ending at the count or at a null entry.
    bool Register(T** objects, unsigned count) {
        CheckRegistration(objects, count);
        if (m_pObjects != nullptr || m_pObjectPtrs != nullptr) return false;
        m_pObjectPtrs = objects;
        m_nObjectCount = count;
        for (unsigned i = 0; i < count && objects[i] != nullptr; ++i) m_freeList.PushBack(objects[i]);
        return true;
    }

    // Takes extra + 1 objects; returns the used-list node of the first, null when too few are
    // free. With a position node the objects go before or after it, else to the end.
    CLinkNode* Acquire(unsigned* handle, unsigned extra = 0, CLinkNode* position = nullptr,
                       bool before = false) {
        if (!IsRegistered()) ORVO_KERNEL_FATAL();
        if (m_freeList.GetCount() < extra + 1) return nullptr;
        CLinkNode* first = nullptr;
        CLinkNode* last = position;
        for (unsigned i = 0; i <= extra; ++i) {
            T* object = static_cast<T*>(m_freeList.PopFront());
            FetchAhead();
            CLinkNode* node =
                last != nullptr ? m_usedList.Insert(object, last, before) : m_usedList.PushBack(object);
            if (first == nullptr) {
                first = node;
                if (handle != nullptr) *handle = node->GetHandle();
            }
            if (position != nullptr) last = node;
            m_pTakeCallback(object);
            m_pTakeFunctor->Call(object);
        }
        return first;
    }

    // Gives back extra + 1 objects from the handle's node on, in the given direction; returns
    // the neighbour left by the last removal.
    CLinkNode* Release(unsigned handle, unsigned extra = 0, bool backward = false) {
        if (!IsRegistered() || m_pPool == nullptr || handle >= m_pPool->GetNodeCount()) ORVO_KERNEL_FATAL();
        CLinkNode* node = m_pPool->GetNode(handle);
        CLinkNode* neighbour = nullptr;
        for (unsigned i = 0; i <= extra; ++i) {
            if (node == nullptr) ORVO_KERNEL_FATAL();
            T* object = static_cast<T*>(node->GetValue());
            neighbour = m_usedList.Erase(node, backward);
            m_freeList.PushBack(object);
            m_pGiveCallback(object);
            m_pGiveFunctor->Call(object);
            node = neighbour;
        }
        return neighbour;
    }

    unsigned Rebuild() {
        m_usedList.Clear();
        m_freeList.Clear();
        unsigned count = 0;
        if (m_pObjectPtrs != nullptr) {
            for (; count < m_nObjectCount && m_pObjectPtrs[count] != nullptr; ++count)
                m_freeList.PushBack(m_pObjectPtrs[count]);
        } else if (m_pObjects != nullptr) {
            for (; count < m_nObjectCount; ++count) m_freeList.PushBack(&m_pObjects[count]);
        }
        return count;
    }

    void Detach() {
        m_usedList.Clear();
        m_freeList.Clear();
        m_pObjects = nullptr;
        m_pObjectPtrs = nullptr;
        m_nObjectCount = 0;
        m_pTakeCallback = m_pGiveCallback = &Nothing;
        m_pTakeFunctor = m_pGiveFunctor = &m_defaultFunctor;
    }

    void SetTakeCallback(Callback callback) { m_pTakeCallback = callback != nullptr ? callback : &Nothing; }
    void SetGiveBackCallback(Callback callback) {
        m_pGiveCallback = callback != nullptr ? callback : &Nothing;
    }
    void SetTakeFunctor(CGeneralFunction* functor) { m_pTakeFunctor = functor ? functor : &m_defaultFunctor; }
    void SetGiveBackFunctor(CGeneralFunction* functor) {
        m_pGiveFunctor = functor ? functor : &m_defaultFunctor;
    }

    CLinkList* GetUsedList() { return &m_usedList; }
    CLinkList* GetFreeList() { return &m_freeList; }
    bool IsRegistered() const { return m_pObjects != nullptr || m_pObjectPtrs != nullptr; }

private:
    static void Nothing(T*) {}
    // Objects come back only after every other free one, long after they were last touched: the
    // next one to be taken is fetched into the cache now, and the free-list node after it.
    void FetchAhead() const {
        const CLinkNode* next = m_freeList.GetHead();
        if (next == nullptr) return;
        __builtin_prefetch(next->GetValue(), 1);
        if (const CLinkNode* after = next->GetNext()) {
            const char* bytes = reinterpret_cast<const char*>(after);
            __builtin_prefetch(bytes, 1);
            __builtin_prefetch(bytes + sizeof(CLinkNode) - 1, 1);
        }
    }
    template <typename P>
    void CheckRegistration(P* objects, unsigned count) {
        if (objects == nullptr || count == 0) ORVO_KERNEL_FATAL();
        if (!m_freeList.IsEmpty() || !m_usedList.IsEmpty()) ORVO_KERNEL_FATAL();
    }

    CLinkList m_freeList;
    CLinkList m_usedList;
    T** m_pObjectPtrs;
    T* m_pObjects;
    unsigned m_nObjectCount;
    CGeneralFunction m_defaultFunctor;
    Callback m_pTakeCallback;
    CGeneralFunction* m_pTakeFunctor;
    Callback m_pGiveCallback;
    CGeneralFunction* m_pGiveFunctor;
    CLinkNodePool* m_pPool;
};

// Base of the objects a TCPoolObjectManager hands out.
class ORVO_KERNEL_EXPORT CBasePoolObject {
public:
    CBasePoolObject() : m_nPoolHandle(ORVO_INVALID_INDEX_VALUE) {}
    virtual ~CBasePoolObject() = default;
    // Once, after the manager made the object; false is fatal.
    virtual bool OnPoolCreate() = 0;
    // For each object when the manager is torn down.
    virtual void OnPoolDestroy() = 0;
    // Each time the object is given back.
    virtual void OnPoolFree() = 0;

    unsigned GetPoolHandle() const { return m_nPoolHandle; }
    void SetPoolHandle(unsigned handle) { m_nPoolHandle = handle; }

private:
    unsigned m_nPoolHandle;
};

template <typename T>
class TCPoolObjectManager {
public:
    TCPoolObjectManager()
        : m_bOwnsArray(false), m_nCount(0), m_pObjects(nullptr), m_pPoolList(nullptr), m_pUsedList(nullptr) {}
    virtual ~TCPoolObjectManager() { Teardown(); }
    TCPoolObjectManager(const TCPoolObjectManager&) = delete;
    TCPoolObjectManager& operator=(const TCPoolObjectManager&) = delete;

    bool Init(CLinkNodePool* pool, unsigned count, T* objects = nullptr) {
        if (pool == nullptr || count == 0 || m_pPoolList != nullptr || m_pObjects != nullptr) return false;
        if (objects != nullptr) {
            m_pObjects = objects;
            m_bOwnsArray = false;
        } else {
            m_pObjects = KernelNewArray<T>(count);
            m_bOwnsArray = true;
            for (unsigned i = 0; i < count; ++i)
                if (!m_pObjects[i].OnPoolCreate()) ORVO_KERNEL_FATAL();
        }
        m_nCount = count;
        m_pPoolList = new TCPoolList<T>(pool);
        if (m_pPoolList == nullptr) ORVO_KERNEL_FATAL();
        if (!m_pPoolList->Register(m_pObjects, count)) ORVO_KERNEL_FATAL();
        m_pUsedList = m_pPoolList->GetUsedList();
        return true;
    }

    T* Apply() {
        if (m_pPoolList == nullptr) return nullptr;
        unsigned handle = ORVO_INVALID_INDEX_VALUE;
        CLinkNode* node = m_pPoolList->Acquire(&handle);
        if (node == nullptr || !m_pUsedList->IsValidHandle(handle)) ORVO_KERNEL_FATAL();
        T* object = static_cast<T*>(node->GetValue());
        if (object->GetPoolHandle() != ORVO_INVALID_INDEX_VALUE) ORVO_KERNEL_FATAL();
        object->SetPoolHandle(handle);
        return object;
    }

    // Whether one more object can be taken.
    bool HasFree() const { return m_pPoolList != nullptr && !m_pPoolList->GetFreeList()->IsEmpty(); }

    bool Free(T* object) {
        if (m_pPoolList == nullptr || object == nullptr) return false;
        const unsigned handle = object->GetPoolHandle();
        if (handle == ORVO_INVALID_INDEX_VALUE || !m_pUsedList->IsValidHandle(handle)) ORVO_KERNEL_FATAL();
        m_pPoolList->Release(handle);
        object->SetPoolHandle(ORVO_INVALID_INDEX_VALUE);
        object->OnPoolFree();
        return true;
    }

    bool FreeByHandle(unsigned handle) {
        if (m_pPoolList == nullptr || handle == ORVO_INVALID_INDEX_VALUE) return false;
        return Free(static_cast<T*>(m_pUsedList->GetValue(handle)));
    }

    // The object of a handle in use, null for any other handle.
    T* Find(unsigned handle) const {
        if (m_pUsedList == nullptr || !m_pUsedList->IsValidHandle(handle)) return nullptr;
        return static_cast<T*>(m_pUsedList->GetValue(handle));
    }

    CLinkList* GetUsedList() const { return m_pUsedList; }
    unsigned GetCount() const { return m_nCount; }

    void Teardown() {
        if (m_pPoolList != nullptr) {
            m_pPoolList->Detach();
            delete m_pPoolList;
        }
        if (m_bOwnsArray && m_pObjects != nullptr) {
            for (unsigned i = 0; i < m_nCount; ++i) m_pObjects[i].OnPoolDestroy();
            KernelDeleteArray(m_pObjects, m_nCount);
        }
        m_bOwnsArray = false;
        m_nCount = 0;
        m_pObjects = nullptr;
        m_pPoolList = nullptr;
        m_pUsedList = nullptr;
    }

private:
    bool m_bOwnsArray;
    unsigned m_nCount;
    T* m_pObjects;
    TCPoolList<T>* m_pPoolList;
    CLinkList* m_pUsedList;
};
