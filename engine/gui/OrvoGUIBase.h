#pragma once

// What every part of the GUI library shares: the export mark, containers over the engine heap,
// the one-instance base of the system and its managers, and the engine-heap array creator.
//
// The library builds with hidden visibility; classes and functions marked ORVOGUI_EXPORT are
// what hosts and tests may call. Containers allocate through the engine allocator, so no GUI
// memory lands on another library's heap.

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "Common/OrvoHeap.h"

#define ORVOGUI_EXPORT __attribute__((visibility("default")))

namespace ORVOGUI {

template <typename K, typename V, typename Less = std::less<K>>
using CMap = std::map<K, V, Less, OrvoAllocator<std::pair<const K, V>>>;
template <typename K, typename V, typename Less = std::less<K>>
using CMultiMap = std::multimap<K, V, Less, OrvoAllocator<std::pair<const K, V>>>;
template <typename T>
using CVector = std::vector<T, OrvoAllocator<T>>;

// Blocks of bytes from the engine allocator. A count of 0 throws CGenericException, an
// exhausted heap CMemoryException.
struct ORVOGUI_EXPORT SOpNewCreator {
    static void* CreateArray(std::size_t byteCount);
    static void Release(void* block);
    // The check every engine-heap `new` of the library goes through: null throws
    // CMemoryException "SOpNewCreator::Create: can not allocate an object."
    static void CheckCreated(const void* object);
};

// Allocates a GUI object on the engine heap; throws CMemoryException when none can be had.
template <typename T, typename... Args>
T* NewObject(Args&&... args) {
    void* block = OrvoMem_AllocSize(sizeof(T));
    SOpNewCreator::CheckCreated(block);
    try {
        return ::new (block) T(std::forward<Args>(args)...);
    } catch (...) {
        OrvoMem_Free(block);
        throw;
    }
}

// The one-instance base. Constructing a second instance and asking for the instance when none
// exists raise CAssertException (source "OrvoGUIBase", lines 157 and 167); a destructor never
// throws, so destroying when none is registered (line 165) is only reported. The members are defined in the
// library only, so the instance pointer is one per process for every program that uses the library.
template <typename T>
class ORVOGUI_EXPORT CSingleton {
public:
    static T& GetSingleton();
    static T* GetSingletonPtr();

protected:
    CSingleton();
    virtual ~CSingleton();

private:
    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

    // Kept as the base pointer: the derived object is complete only after construction.
    static CSingleton* ms_pSingleton;
};

}  // namespace ORVOGUI
