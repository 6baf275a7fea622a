/*
 * Keeps a mutex-guarded list of the queues that may hold draws, so that a texture change can have
 * them drawn first. FlushAll empties the list before it flushes the queues. A queue therefore has
 * to be added again before it takes further draws.
 */
#include "Backend/OrvoHeadlessPendingDraws.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "Raster/OrvoRaster.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<OrvoRaster::DrawQueue*> queues;
    // Whether any queue is listed: the common case, none, costs one load.
    std::atomic<bool> any{false};
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // outlives every image that flushes at exit
    return *registry;
}

}  // namespace

void OrvoHeadlessPendingDraws::Add(OrvoRaster::DrawQueue* queue) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (std::find(r.queues.begin(), r.queues.end(), queue) == r.queues.end()) r.queues.push_back(queue);
    r.any.store(true);
}

void OrvoHeadlessPendingDraws::Remove(OrvoRaster::DrawQueue* queue) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.queues.erase(std::remove(r.queues.begin(), r.queues.end(), queue), r.queues.end());
    r.any.store(!r.queues.empty());
}

void OrvoHeadlessPendingDraws::FlushAll() {
    Registry& r = TheRegistry();
    if (!r.any.load()) return;
    std::vector<OrvoRaster::DrawQueue*> queues;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        queues.swap(r.queues);
        r.any.store(false);
    }
    // Runs outside the lock, so a Flush that led back to Add or Remove would not block on the
    // mutex.
    for (OrvoRaster::DrawQueue* queue : queues) queue->Flush();
}
