#pragma once

// The state one instance of the Xdb library shares between the main thread and its worker
// (internal to the library). One lock guards all of it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <thread>

#include "Common/OrvoHeap.h"
#include "xdb/XdbPack.h"

namespace xdb {

struct LoadRequest {
    const void* source;  // a path copy (C heap) or a memory image
    uint32_t size;       // 0 for a file
    XdbLoadCallback callback;
    uint32_t user;
};

struct LoadResult {
    uintptr_t result;
    uint32_t user;
};

// Ordered by block address: lookups walk the packs from the lowest address up.
typedef std::set<XdbPackBlock*, std::less<XdbPackBlock*>, OrvoAllocator<XdbPackBlock*>> PackSet;

struct LoaderState {
    ~LoaderState();

    std::mutex mutex;
    std::condition_variable idle;
    PackSet packs;
    std::list<LoadRequest, OrvoAllocator<LoadRequest>> requests;
    std::list<LoadResult, OrvoAllocator<LoadResult>> results;
    bool workerRunning = false;
    std::thread worker;
};

LoaderState& State();

}  // namespace xdb
