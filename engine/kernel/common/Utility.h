#pragma once

// What every part of the kernel leans on: the "none" handle, the accurate timer, the
// critical-section lock, the single-instance base and the functor base.
// Broken invariants end the process through ORVO_KERNEL_FATAL (common/ORVO_KernelReport.h).

#include <cstdint>
#include <mutex>

#include "Common/OrvoHeap.h"
#include "common/ORVO_Export.h"
#include "common/ORVO_KernelReport.h"

// No event, no unit, no node: the answer of every handle query that finds nothing.
#define ORVO_INVALID_INDEX_VALUE 0xFFFFFFFFu

// The kernel's millisecond, microsecond and nanosecond clock. It counts ticks of the platform's
// monotonic clock (a microsecond counter, always of high resolution here), so a test's fake
// clock drives it.
class ORVO_KERNEL_EXPORT CAccuTimer {
public:
    ORVO_HEAP_OPERATORS

    CAccuTimer();
    virtual ~CAccuTimer();

    bool IsHighResolution() const { return m_bHighResolution; }
    // Milliseconds since construction (modulo 2^32).
    uint32_t GetTime() const;
    uint64_t GetTimeUs() const;
    uint64_t GetTimeNs() const;
    void Reset();
    // Milliseconds since Reset; the pointers, when given, receive microseconds and nanoseconds.
    uint32_t GetElapsed(uint64_t* us = nullptr, uint64_t* ns = nullptr) const;
    double GetMsPerTick() const { return m_fMsPerTick; }
    double GetUsPerTick() const { return m_fUsPerTick; }
    double GetNsPerTick() const { return m_fNsPerTick; }

private:
    int64_t Ticks() const;

    bool m_bHighResolution;
    int64_t m_nFrequency;
    int64_t m_nStartCount;
    double m_fMsPerTick;
    double m_fUsPerTick;
    double m_fNsPerTick;
    uint32_t m_nBaseMs;
    uint64_t m_nBaseUs;
    uint64_t m_nBaseNs;
};

// The kernel's one lock, for data the main thread shares with another thread.
class ORVO_KERNEL_EXPORT CSemaphore {
public:
    CSemaphore() = default;
    virtual ~CSemaphore() = default;
    CSemaphore(const CSemaphore&) = delete;
    CSemaphore& operator=(const CSemaphore&) = delete;

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Base of the kernel's single-instance classes. The kernel's start-up sets the instance when it
// makes it and clears it when it deletes it; reaching it while none exists is fatal.
template <typename T>
class ORVO_KERNEL_EXPORT TCSingleton {
public:
    static T* GetInstancePtr() { return ms_pInstance; }
    static T& GetInstance() {
        if (ms_pInstance == nullptr) ORVO_KERNEL_FATAL();
        return *ms_pInstance;
    }
    static void SetInstance(T* instance) { ms_pInstance = instance; }

protected:
    static T* ms_pInstance;
};

template <typename T>
T* TCSingleton<T>::ms_pInstance = nullptr;

// The kernel's functor: Call takes one untyped pointer; the base does nothing and answers 1.
class ORVO_KERNEL_EXPORT CGeneralFunction {
public:
    virtual ~CGeneralFunction() = default;
    virtual int Call(void* /*argument*/) { return 1; }
};

// Calls a member function of one object.
template <typename C>
class TCGeneralMemberFunction : public CGeneralFunction {
public:
    typedef int (C::*Method)(void*);
    TCGeneralMemberFunction(C* object = nullptr, Method method = nullptr)
        : m_pObject(object), m_pMethod(method) {}
    void Set(C* object, Method method) {
        m_pObject = object;
        m_pMethod = method;
    }
    int Call(void* argument) override {
        if (m_pObject == nullptr || m_pMethod == nullptr) return 0;
        return (m_pObject->*m_pMethod)(argument);
    }

private:
    C* m_pObject;
    Method m_pMethod;
};

// Objects and arrays of the kernel on the engine heap. A failed allocation is fatal.
template <typename T>
T* KernelNewArray(unsigned count) {
    void* block = OrvoMem_AllocSize(sizeof(T) * count);
    if (block == nullptr) ORVO_KERNEL_FATAL();
    T* objects = static_cast<T*>(block);
    for (unsigned i = 0; i < count; ++i) new (objects + i) T();
    return objects;
}

template <typename T>
void KernelDeleteArray(T* objects, unsigned count) {
    if (objects == nullptr) return;
    for (unsigned i = 0; i < count; ++i) objects[i].~T();
    OrvoMem_Free(objects);
}
