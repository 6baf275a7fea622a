// Background loading: a worker thread started on demand that empties the request list.

#include <cstdlib>
#include <cstring>
#include <system_error>

#include "xdb/XdbLoaderState.h"
#include "xdb/XdbPackFormat.h"

namespace xdb {

// Built on first use, which C++ makes thread-safe, and destroyed at shut-down, when the destructor
// below waits for the worker.
LoaderState& State() {
    static LoaderState state;
    return state;
}

LoaderState::~LoaderState() {
    // Let a running worker finish before the lists and the set go away.
    std::unique_lock<std::mutex> lock(mutex);
    // The worker clears workerRunning under this mutex and needs no lock afterwards, so joining it
    // with the mutex held cannot deadlock.
    idle.wait(lock, [this] { return !workerRunning; });
    if (worker.joinable()) worker.join();
    for (XdbPackBlock* block : packs) std::free(block);
    packs.clear();
}

namespace {

// Takes requests oldest first and loads them without the mutex, which AddToSet needs to lock and
// which callers need for queueing and polling.
void Worker() {
    LoaderState& state = State();
    for (;;) {
        LoadRequest request;
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (state.requests.empty()) {
                // Tested and cleared in one step: a request queued now starts a new worker.
                state.workerRunning = false;
                state.idle.notify_all();
                return;
            }
            request = state.requests.front();
            state.requests.pop_front();
        }
        // A size of 0 marks a file request, whose source is a path copy that the worker must free;
        // a memory image stays the caller's.
        XdbPackBlock* block = request.size != 0 ? LoadMemory(request.source, request.size)
                                                : LoadFile(static_cast<const char*>(request.source));
        const uintptr_t result = block ? reinterpret_cast<uintptr_t>(block) : XDB_LOAD_ERROR;
        if (request.callback != nullptr) {
            request.callback(result, request.source, request.user);
            if (request.size == 0) std::free(const_cast<void*>(request.source));
        } else {
            if (request.size == 0) std::free(const_cast<void*>(request.source));
            std::lock_guard<std::mutex> lock(state.mutex);
            state.results.push_back(LoadResult{result, request.user});
        }
    }
}

void Queue(const LoadRequest& request) {
    LoaderState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.requests.push_back(request);
    // A running worker will find the new request by itself. This return also keeps a callback that
    // queues another load from joining its own thread.
    if (state.workerRunning) return;
    // A finished worker has left the lock for good; joining it here is short.
    if (state.worker.joinable()) state.worker.join();
    try {
        // The new thread blocks on the mutex until this function returns, so it cannot clear
        // workerRunning before the next line sets it.
        state.worker = std::thread(Worker);
        state.workerRunning = true;
    } catch (const std::system_error&) {
        Log("Xdb: Can't start the loader thread\n");
        // The mutex was held throughout, so the last entry is still this request.
        state.requests.pop_back();
        if (request.size == 0) std::free(const_cast<void*>(request.source));
        if (request.callback == nullptr) state.results.push_back(LoadResult{XDB_LOAD_ERROR, request.user});
    }
}

}  // namespace
}  // namespace xdb

XdbPackBlock* XdbLoadPackFile(const char* path, bool async, XdbLoadCallback callback, uint32_t user) {
    if (!async) return xdb::LoadFile(path);
    // The worker reads the path later, when the caller's string may be gone.
    char* copy = strdup(path ? path : "");
    if (copy == nullptr) {
        xdb::Log("Xdb: Out of memory queueing file '%s'\n", path ? path : "");
        return nullptr;
    }
    xdb::Queue(xdb::LoadRequest{copy, 0, callback, user});
    return nullptr;
}

XdbPackBlock* XdbLoadPackMemory(const void* image, uint32_t size, bool async, XdbLoadCallback callback,
                                uint32_t user) {
    if (!async) return xdb::LoadMemory(image, size);
    // A size of 0 must not reach the queue, where the worker would take the image for a path and
    // free it.
    if (image == nullptr || size == 0) {
        // Nothing to load: the request fails at once, as the worker would fail it.
        if (callback != nullptr) {
            // Runs on the calling thread, before this function returns.
            callback(XDB_LOAD_ERROR, image, user);
        } else {
            xdb::LoaderState& state = xdb::State();
            std::lock_guard<std::mutex> lock(state.mutex);
            state.results.push_back(xdb::LoadResult{XDB_LOAD_ERROR, user});
        }
        return nullptr;
    }
    xdb::Queue(xdb::LoadRequest{image, size, callback, user});
    return nullptr;
}

// Requests with a callback leave no record here.
uintptr_t XdbPollLoadedPack(uint32_t* user) {
    xdb::LoaderState& state = xdb::State();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.results.empty()) return 0;
    const xdb::LoadResult record = state.results.front();
    state.results.pop_front();
    if (user != nullptr) *user = record.user;
    return record.result;
}

// Must not be called from a load callback: workerRunning stays true while one runs, so the wait
// would not end.
void XdbWaitForLoader() {
    xdb::LoaderState& state = xdb::State();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.idle.wait(lock, [&state] { return !state.workerRunning; });
    if (state.worker.joinable()) state.worker.join();
}
