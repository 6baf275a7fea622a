// The threads that share large draws, and the choice of the pixel path.

#include <immintrin.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Raster/OrvoRaster.h"

namespace OrvoRaster {

namespace {

// How long a worker watches for the next job, and the caller for the workers, before sleeping:
// a job that follows at once is taken without a wake-up, and a frame's idle workers cost little.
constexpr auto kWatch = std::chrono::microseconds(40);

}  // namespace

PixelPath FastestPixelPath() {
    static const PixelPath path = __builtin_cpu_supports("avx2") ? kPathAvx2 : kPathSse2;
    return path;
}

// A job is published by raising the generation; each worker runs it once it sees the new
// generation, and counts `remaining` down when done.
struct DrawThreads::Shared {
    std::atomic<uint64_t> generation{0};
    std::atomic<unsigned int> remaining{0};
    std::atomic<unsigned int> sleepers{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> waiting{false};  // the caller sleeps in Wait
    std::condition_variable done;
    Job job = nullptr;
    void* context = nullptr;
    unsigned int count = 0;
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::thread> threads;
};

DrawThreads::DrawThreads(unsigned int count, uint64_t minimumPixels)
    : m_nCount(count < 1    ? 1
               : count > 64 ? 64
                            : count),
      m_nMinimumPixels(minimumPixels),
      m_pShared(new Shared) {
    for (unsigned int i = 1; i < m_nCount; ++i) m_pShared->threads.emplace_back(&DrawThreads::work, this, i);
}

DrawThreads::~DrawThreads() {
    Shared& s = *m_pShared;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stop.store(true);
        s.generation.fetch_add(1);
    }
    s.wake.notify_all();
    for (std::thread& t : s.threads) t.join();
}

void DrawThreads::work(unsigned int index) {
    Shared& s = *m_pShared;
    uint64_t seen = 0;
    for (;;) {
        uint64_t now = s.generation.load(std::memory_order_acquire);
        if (now == seen) {
            const auto until = std::chrono::steady_clock::now() + kWatch;
            for (int spin = 1; now == seen; ++spin) {
                _mm_pause();
                now = s.generation.load(std::memory_order_acquire);
                if ((spin & 63) == 0 && std::chrono::steady_clock::now() > until) break;
            }
        }
        if (now == seen) {
            // Counted as sleeping before the generation is read again, so that Run either sees
            // the sleeper and wakes it, or the sleeper sees the new generation.
            s.sleepers.fetch_add(1);
            std::unique_lock<std::mutex> lock(s.mutex);
            s.wake.wait(lock, [&] { return s.generation.load() != seen; });
            now = s.generation.load();
            lock.unlock();
            s.sleepers.fetch_sub(1);
        }
        seen = now;
        if (s.stop.load()) return;
        if (index < s.count) s.job(s.context, index);
        if (s.remaining.fetch_sub(1) == 1 && s.waiting.load()) {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.done.notify_all();
        }
    }
}

void DrawThreads::Start(Job job, void* context, unsigned int count) {
    Shared& s = *m_pShared;
    s.job = job;
    s.context = context;
    s.count = count > m_nCount ? m_nCount : count;
    // Every worker answers, those beyond `count` with nothing to do.
    s.remaining.store(m_nCount - 1, std::memory_order_relaxed);
    s.generation.fetch_add(1);
    if (s.sleepers.load() > 0) {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.wake.notify_all();
    }
}

void DrawThreads::Wait() {
    Shared& s = *m_pShared;
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (int spin = 1; s.remaining.load(std::memory_order_acquire) != 0; ++spin) {
        _mm_pause();
        if ((spin & 63) != 0 || std::chrono::steady_clock::now() < until) continue;
        // A long wait sleeps: spinning would take a processor from the workers it waits for.
        // The flag is raised before `remaining` is read again, so that the last worker either
        // sees it and wakes this thread, or this thread sees the count at 0.
        s.waiting.store(true);
        std::unique_lock<std::mutex> lock(s.mutex);
        s.done.wait(lock, [&] { return s.remaining.load() == 0; });
        s.waiting.store(false);
        break;
    }
}

void DrawThreads::Run(Job job, void* context, unsigned int count) {
    if (count > m_nCount) count = m_nCount;
    if (count <= 1) {
        job(context, 0);
        return;
    }
    Start(job, context, count);
    job(context, 0);
    Wait();
}

}  // namespace OrvoRaster
