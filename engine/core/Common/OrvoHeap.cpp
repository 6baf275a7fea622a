#include "Common/OrvoHeap.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Common/OrvoAssert.h"
#include "platform/Report.h"
#include "platform/ThreadExitSlot.h"

// Layout of the engine heap.
//
// Pages are C run-time blocks: a page record, then a data area on a 16-byte boundary.
// Every block carries a one-byte tag in the byte before the caller's pointer:
//   small   2-byte header (size class, tag) in slots of 16-byte multiples;
//   medium  48-byte header (page, address and free-list links, size, free flag, tag);
//   large   a page of its own with a 16-byte header (page pointer ... tag);
//   system  blocks taken while no heap exists: a 16-byte header (size ... tag), so that
//           OrvoMem_Free can give them back to the C run-time heap at any time.
//
// Small blocks are served from a per-thread cache of free blocks per class, refilled from
// and drained to the heap's shared free lists in batches under the heap lock. Medium and
// large blocks are served under the heap lock. Statistics are kept per thread and summed
// when asked for.

namespace {

const unsigned char TAG_SMALL = 0xAA;
const unsigned char TAG_MEDIUM = 0xBB;
const unsigned char TAG_LARGE = 0xCC;
const unsigned char TAG_FREED = 0xDD;
const unsigned char TAG_SYSTEM = 0xEE;

const int PAGE_SIZE = 65512;
const int SMALL_LIMIT = 256;
const int MEDIUM_LIMIT = 32768;
const int NUM_SMALL_CLASSES = 33;
const int MEDIUM_MIN_REST = 288;  // smallest free rest worth keeping; pages below it are full
const std::uintptr_t ALIGNMENT = 16;
const int SMALL_FIRST_OFFSET = 14;  // header offset of the first small block: data at 16
const int SYSTEM_HEADER = 16;
const int LARGE_HEADER = 16;
const int DEFRAG_START = 1073741824;

const int STAT_MIN_START = 0x0FFFFFFF;

struct MediumBlock;
struct MediumArena;

struct OrvoPage {
    unsigned char* data;
    unsigned int dataSize;
    OrvoPage* next;
    OrvoPage* prev;
    unsigned int largestFree;
    MediumBlock* firstFree;
    MediumArena* arena;  // medium pages only: the arena whose lists hold the page
};

// Medium pages are kept in several arenas, each with its own lock, so that threads that
// allocate medium blocks at the same time seldom wait for each other. A thread allocates
// from its own arena; a block goes back to the arena of its page.
const int MEDIUM_ARENAS = 8;

struct alignas(64) MediumArena {  // one cache line each: the locks must not share one
    std::mutex lock;
    OrvoPage* firstFree = nullptr;  // pages that may still serve requests
    OrvoPage* lastFree = nullptr;
    OrvoPage* full = nullptr;  // pages whose largest free block is below 288 bytes
};

struct MediumBlock {
    OrvoPage* page;
    MediumBlock* prev;
    MediumBlock* next;
    MediumBlock* prevFree;
    MediumBlock* nextFree;
    unsigned int size;  // whole block, header included
    unsigned char freeFlag;
    unsigned char reserved[2];
    unsigned char tag;
};
static_assert(sizeof(MediumBlock) == 48, "medium header keeps data 16-byte aligned");
const int MEDIUM_HEADER = int(sizeof(MediumBlock));

struct LargeHeader {
    OrvoPage* page;
    unsigned char reserved[7];
    unsigned char tag;
};
static_assert(sizeof(LargeHeader) == LARGE_HEADER, "large header keeps data 16-byte aligned");

struct SystemHeader {
    std::size_t size;
    unsigned char reserved[7];
    unsigned char tag;
};
static_assert(sizeof(SystemHeader) == SYSTEM_HEADER, "system header keeps data 16-byte aligned");

inline unsigned char& TagOf(void* block) {
    return static_cast<unsigned char*>(block)[-1];
}
inline std::size_t RoundUp(std::size_t n, std::size_t to) {
    return (n + to - 1) & ~(to - 1);
}

inline int SmallClass(int size) {
    if (size < 4) size = 4;
    int usable = int(RoundUp(std::size_t(size) + 2, 8)) - 2;
    return usable / 8;
}
inline int SmallUsable(int sizeClass) {
    return 8 * sizeClass + 6;
}
inline int SmallStride(int sizeClass) {
    return int(RoundUp(std::size_t(8 * sizeClass + 8), ALIGNMENT));
}
// Blocks moved between a thread's cache and the shared lists at once.
constexpr int SmallBatchOf(int sizeClass) {
    return 4096 / ((8 * sizeClass + 8 + 15) & ~15) < 8    ? 8
           : 4096 / ((8 * sizeClass + 8 + 15) & ~15) > 64 ? 64
                                                          : 4096 / ((8 * sizeClass + 8 + 15) & ~15);
}
constexpr int SMALL_BATCH[NUM_SMALL_CLASSES] = {
    SmallBatchOf(0),  SmallBatchOf(1),  SmallBatchOf(2),  SmallBatchOf(3),  SmallBatchOf(4),
    SmallBatchOf(5),  SmallBatchOf(6),  SmallBatchOf(7),  SmallBatchOf(8),  SmallBatchOf(9),
    SmallBatchOf(10), SmallBatchOf(11), SmallBatchOf(12), SmallBatchOf(13), SmallBatchOf(14),
    SmallBatchOf(15), SmallBatchOf(16), SmallBatchOf(17), SmallBatchOf(18), SmallBatchOf(19),
    SmallBatchOf(20), SmallBatchOf(21), SmallBatchOf(22), SmallBatchOf(23), SmallBatchOf(24),
    SmallBatchOf(25), SmallBatchOf(26), SmallBatchOf(27), SmallBatchOf(28), SmallBatchOf(29),
    SmallBatchOf(30), SmallBatchOf(31), SmallBatchOf(32)};
inline int SmallBatch(int sizeClass) {
    return SMALL_BATCH[sizeClass];
}

inline void*& LinkOf(void* block) {
    return *static_cast<void**>(block);
}

// ---------------------------------------------------------------------------------------
// Statistics

// The counters are 32-bit as in the statistics record; they wrap instead of overflowing.
inline int Wrap(int value, int delta) {
    return int(unsigned(value) + unsigned(delta));
}

struct StatRecord {
    std::atomic<int> num;
    std::atomic<int> minSize;
    std::atomic<int> maxSize;
    std::atomic<int> totalSize;

    void Reset() {
        num.store(0, std::memory_order_relaxed);
        minSize.store(STAT_MIN_START, std::memory_order_relaxed);
        maxSize.store(-1, std::memory_order_relaxed);
        totalSize.store(0, std::memory_order_relaxed);
    }
    // Only the owning thread writes a record, so load-then-store is enough.
    void Add(int size) {
        num.store(Wrap(num.load(std::memory_order_relaxed), 1), std::memory_order_relaxed);
        totalSize.store(Wrap(totalSize.load(std::memory_order_relaxed), size), std::memory_order_relaxed);
        if (size < minSize.load(std::memory_order_relaxed)) minSize.store(size, std::memory_order_relaxed);
        if (size > maxSize.load(std::memory_order_relaxed)) maxSize.store(size, std::memory_order_relaxed);
    }
    void Remove(int size) {
        num.store(Wrap(num.load(std::memory_order_relaxed), -1), std::memory_order_relaxed);
        totalSize.store(Wrap(totalSize.load(std::memory_order_relaxed), -size), std::memory_order_relaxed);
    }
    void FoldInto(memoryStats_t& out) const {
        out.num = Wrap(out.num, num.load(std::memory_order_relaxed));
        out.totalSize = Wrap(out.totalSize, totalSize.load(std::memory_order_relaxed));
        int lo = minSize.load(std::memory_order_relaxed);
        int hi = maxSize.load(std::memory_order_relaxed);
        if (lo < out.minSize) out.minSize = lo;
        if (hi > out.maxSize) out.maxSize = hi;
    }
    void FoldInto(StatRecord& out) const {
        memoryStats_t sum = {out.num.load(), out.minSize.load(), out.maxSize.load(), out.totalSize.load()};
        FoldInto(sum);
        out.num.store(sum.num);
        out.minSize.store(sum.minSize);
        out.maxSize.store(sum.maxSize);
        out.totalSize.store(sum.totalSize);
    }
};

struct ThreadStats {
    StatRecord lifetime;
    StatRecord frameAllocs;
    StatRecord frameFrees;
    // Allocations that failed: counted in lifetime.num as blocks of size 0, though no block
    // exists that could come back.
    std::atomic<int> failed;
    std::atomic<unsigned int> frameGeneration;

    void Reset() {
        lifetime.Reset();
        frameAllocs.Reset();
        frameFrees.Reset();
        failed.store(0);
        frameGeneration.store(0);
    }
};

memoryStats_t ClearedStats() {
    memoryStats_t s = {0, STAT_MIN_START, -1, 0};
    return s;
}

// ---------------------------------------------------------------------------------------
// Thread caches

struct ThreadCache {
    void* heads[NUM_SMALL_CLASSES];
    int counts[NUM_SMALL_CLASSES];
    unsigned int epoch;  // heap generation the cached blocks belong to
    int arena;           // medium arena of the thread
    // The small page this thread carves new small blocks from, and where the next one starts:
    // blocks of different threads that shared a page sat in one cache line, which every free
    // and take of either thread pulled over to its own core. The page is the heap's (in its
    // list of small pages); only this thread carves it.
    OrvoPage* smallPage;
    unsigned int smallOffset;
    ThreadStats stats;
    ThreadCache* prevCache;
    ThreadCache* nextCache;
};

class OrvoHeap;

// Guards the heap pointer, the list of thread caches and the stats of finished threads.
std::mutex g_registryLock;
std::atomic<OrvoHeap*> g_pHeap{nullptr};
std::atomic<bool> g_bHeapActive{false};
std::atomic<unsigned int> g_nHeapEpoch{1};
std::atomic<unsigned int> g_nFrameGeneration{1};
int g_nArenaThreads[MEDIUM_ARENAS] = {};  // living threads per medium arena; under g_registryLock
ThreadCache* g_pCaches = nullptr;
ThreadStats g_retiredStats;  // stats of threads that have ended; under g_registryLock
bool g_bRetiredStatsReady = false;

// Hands each thread's cache back when its thread ends.
platform::ThreadExitSlot g_cacheSlot;
std::once_flag g_cacheSlotOnce;

__attribute__((tls_model("initial-exec"))) thread_local ThreadCache* t_pCache = nullptr;

void ReleaseThreadCache(void* cache);

void InitRetiredStats() {
    if (!g_bRetiredStatsReady) {
        g_retiredStats.Reset();
        g_retiredStats.frameGeneration.store(g_nFrameGeneration.load());
        g_bRetiredStatsReady = true;
    }
}

ThreadCache* CreateThreadCache() {
    std::call_once(g_cacheSlotOnce, [] { g_cacheSlot.Create(ReleaseThreadCache); });
    ThreadCache* cache = static_cast<ThreadCache*>(std::calloc(1, sizeof(ThreadCache)));
    if (cache == nullptr) return nullptr;
    cache->stats.Reset();
    cache->stats.frameGeneration.store(g_nFrameGeneration.load(std::memory_order_relaxed));
    cache->epoch = g_nHeapEpoch.load(std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        InitRetiredStats();
        // The arena with the fewest living threads.
        int arena = 0;
        for (int i = 1; i < MEDIUM_ARENAS; ++i) {
            if (g_nArenaThreads[i] < g_nArenaThreads[arena]) arena = i;
        }
        ++g_nArenaThreads[arena];
        cache->arena = arena;
        cache->nextCache = g_pCaches;
        if (g_pCaches) g_pCaches->prevCache = cache;
        g_pCaches = cache;
    }
    g_cacheSlot.Set(cache);
    t_pCache = cache;
    return cache;
}

inline ThreadCache* CurrentCache() {
    ThreadCache* cache = t_pCache;
    return cache ? cache : CreateThreadCache();
}

inline void SyncFrame(ThreadStats& stats) {
    unsigned int generation = g_nFrameGeneration.load(std::memory_order_relaxed);
    if (stats.frameGeneration.load(std::memory_order_relaxed) != generation) {
        stats.frameAllocs.Reset();
        stats.frameFrees.Reset();
        stats.frameGeneration.store(generation, std::memory_order_relaxed);
    }
}

inline void CountAlloc(ThreadCache* cache, int usable) {
    if (cache == nullptr) return;
    SyncFrame(cache->stats);
    cache->stats.lifetime.Add(usable);
    cache->stats.frameAllocs.Add(usable);
}

// A request the heap could not serve counts as an allocation of size 0.
inline void CountFailed(ThreadCache* cache) {
    if (cache == nullptr) return;
    CountAlloc(cache, 0);
    cache->stats.failed.store(Wrap(cache->stats.failed.load(std::memory_order_relaxed), 1),
                              std::memory_order_relaxed);
}

inline void CountFree(ThreadCache* cache, int usable) {
    if (cache == nullptr) return;
    SyncFrame(cache->stats);
    cache->stats.lifetime.Remove(usable);
    cache->stats.frameFrees.Add(usable);
}

// Live heap blocks of all threads, failed allocations left out; g_registryLock must be held.
int LiveBlocksLocked() {
    int live =
        g_bRetiredStatsReady ? Wrap(g_retiredStats.lifetime.num.load(), -g_retiredStats.failed.load()) : 0;
    for (ThreadCache* cache = g_pCaches; cache; cache = cache->nextCache)
        live = Wrap(live, Wrap(cache->stats.lifetime.num.load(), -cache->stats.failed.load()));
    return live;
}

// Set by tests of the out-of-memory paths: the C run-time heap then gives nothing.
std::atomic<bool> g_bSystemExhausted{false};

inline void* SystemMalloc(std::size_t size) {
    return g_bSystemExhausted.load(std::memory_order_relaxed) ? nullptr : std::malloc(size);
}

// ---------------------------------------------------------------------------------------
// Reports

void Report(const char* description, const char* function, int line) {
    OrvoAssert* reporter = OrvoSingleton<OrvoAssert>::GetSingletonPtr();
    if (reporter == nullptr) {
        // The heap may be what is broken: the reporter comes from the C run-time heap.
        void* memory = std::malloc(sizeof(OrvoAssert) + SYSTEM_HEADER);
        if (memory != nullptr) {
            SystemHeader* header = static_cast<SystemHeader*>(memory);
            header->size = sizeof(OrvoAssert);
            header->tag = TAG_SYSTEM;
            reporter = new (header + 1) OrvoAssert;
        }
    }
    if (reporter != nullptr) reporter->BlueScreen("0", description, __FILE__, function, unsigned(line));
}

// The report of a block whose tag is not what the heap expects: the description, the tag and the
// block's address, "0x%x 0x%p" as the reports give them (the address written once, in lower-case
// hexadecimal: the C library's %p puts its own "0x" before it).
void ReportTag(const char* description, unsigned char tag, const void* block, const char* function,
               int line) {
    char text[256];
    std::snprintf(text, sizeof(text), "%s0x%x 0x%llx", description, unsigned(tag),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(block)));
    Report(text, function, line);
}

// What the fatal error says of a block with that tag.
const char* BadBlockKind(unsigned char tag) {
    return tag == TAG_FREED ? "engine heap: a block freed twice" : "engine heap: invalid memory block";
}

void ReportBadSize(const char* function, long long size, int line) {
    char text[128];
    std::snprintf(text, sizeof(text), "%s: invalid size %lld", function, size);
    Report(text, function, line);
}

// ---------------------------------------------------------------------------------------
// The heap

class OrvoHeap {
public:
    OrvoHeap();
    ~OrvoHeap();

    bool Valid() const { return m_pSmallPage != nullptr; }

    // Fills out[] with up to max free blocks of the class (tag TAG_FREED); returns how many.
    // New blocks are carved from the carver's own small page when a thread cache asks.
    int TakeSmall(int sizeClass, void** first, int max, ThreadCache* carver = nullptr);
    // Gives a chain of count free small blocks back to the class's shared list (last: its last
    // block, or null when not known).
    void ReturnSmall(int sizeClass, void* first, void* last, int count);

    void* AllocateMedium(int size, int arena);
    void* AllocateLarge(int size);
    void FreeMedium(void* block);
    void FreeLarge(void* block);

    // Usable size; a bad tag is reported as fatal and gives -1.
    int Msize(void* block, const char* function, int line);
    void AllocDefragBlock();
    void* AllocateAligned(int size);

    // Reports a corrupted or foreign block and hands the fatal error to the platform, which
    // ends the program (a test's handler may return: the caller then gives up the request).
    void ReportBadBlock(const char* description, const char* function, void* block, int line);

private:
    OrvoPage* AllocatePage(unsigned int size);
    void FreePage(OrvoPage* page);
    void* SystemAllocate(std::size_t size, int reportedSize);
    // Error path only: finds the page holding an address among the lists whose locks it
    // can take at once.
    OrvoPage* FindPage(const void* address, bool haveLock);
    // Whether the carver's page has room for a block of the stride, after giving it a new page
    // when its own is full or missing; false when no page can be had.
    bool CarverHasRoom(ThreadCache* carver, unsigned int stride) {
        if (carver->smallPage != nullptr && carver->smallOffset + stride <= carver->smallPage->dataSize)
            return true;
        std::lock_guard<std::mutex> lock(m_lock);
        OrvoPage* page = AllocatePage(m_nPageSize);
        if (page == nullptr) return false;
        PushPage(m_pRetiredSmallPages, page);
        carver->smallPage = page;
        carver->smallOffset = SMALL_FIRST_OFFSET;
        return true;
    }
    // A new free small block of the class at the offset of the page; the offset moves past it.
    static void* CarveSmall(OrvoPage* page, unsigned int& offset, int sizeClass, unsigned int stride) {
        unsigned char* header = page->data + offset;
        header[0] = static_cast<unsigned char>(sizeClass);
        header[1] = TAG_FREED;
        offset += stride;
        return header + 2;
    }
    static void PushPage(OrvoPage*& head, OrvoPage* page);
    static void UnlinkPage(OrvoPage*& head, OrvoPage* page);
    static void RotateMediumFreeTo(MediumArena& arena, OrvoPage* page);
    static void AppendMediumFree(MediumArena& arena, OrvoPage* page);
    static void UnlinkMediumFree(MediumArena& arena, OrvoPage* page);
    static void PushFreeBlock(OrvoPage* page, MediumBlock* block);
    static void UnlinkFreeBlock(OrvoPage* page, MediumBlock* block);

    // Guards the small pages, the large pages, the swap page, the page counters and the
    // defrag block; an arena's or a small list's lock is taken before it, never after.
    std::mutex m_lock;
    MediumArena m_Arenas[MEDIUM_ARENAS];
    // The shared free blocks of each small class, with a lock of their own: threads that hand
    // blocks of different classes back and forth do not wait for each other. They are kept as
    // the chains the threads gave back, most recent on top, so that a chain goes in and out under
    // the lock at once, without walking its blocks there (blocks last touched by another thread,
    // each a cache miss); when every slot is taken a chain joins the top one.
    struct SmallChain {
        void* first;
        int count;
    };
    static constexpr int kChainSlots = 62;
    struct alignas(64) SmallList {
        std::mutex lock;
        int chains = 0;
        SmallChain chain[kChainSlots];
    };
    SmallList m_SmallFree[NUM_SMALL_CLASSES];
    OrvoPage* m_pSmallPage;
    unsigned int m_nSmallOffset;
    OrvoPage* m_pRetiredSmallPages;
    OrvoPage* m_pLargePages;
    OrvoPage* m_pSwapPage;
    int m_nPagesInUse;
    unsigned int m_nPageSize;
    int m_nPageRequests;
    int m_nPagesAllocated;
    void* m_pDefragBlock;
    int m_nDefragSize;
};

OrvoHeap::OrvoHeap()
    : m_pSmallPage(nullptr),
      m_nSmallOffset(SMALL_FIRST_OFFSET),
      m_pRetiredSmallPages(nullptr),
      m_pLargePages(nullptr),
      m_pSwapPage(nullptr),
      m_nPagesInUse(0),
      m_nPageSize(PAGE_SIZE),
      m_nPageRequests(0),
      m_nPagesAllocated(0),
      m_pDefragBlock(nullptr),
      m_nDefragSize(0) {
    m_pSmallPage = AllocatePage(m_nPageSize);
}

OrvoHeap::~OrvoHeap() {
    if (m_pSmallPage) FreePage(m_pSmallPage);
    auto release = [this](OrvoPage* page) {
        while (page) {
            OrvoPage* next = page->next;
            FreePage(page);
            page = next;
        }
    };
    release(m_pRetiredSmallPages);
    release(m_pLargePages);
    for (MediumArena& arena : m_Arenas) {
        release(arena.firstFree);
        release(arena.full);
    }
    std::free(m_pSwapPage);
    std::free(m_pDefragBlock);
}

void* OrvoHeap::SystemAllocate(std::size_t size, int reportedSize) {
    void* block = SystemMalloc(size);
    if (block == nullptr && m_pDefragBlock != nullptr) {
        // Freed before the report is made: the report itself needs memory.
        std::free(m_pDefragBlock);
        m_pDefragBlock = nullptr;
        platform::Printf("Freeing defragBlock on alloc of %i.\n", reportedSize);
        block = SystemMalloc(size);
        AllocDefragBlock();
    }
    return block;
}

OrvoPage* OrvoHeap::AllocatePage(unsigned int size) {
    ++m_nPageRequests;
    OrvoPage* page = nullptr;
    if (m_pSwapPage != nullptr && m_pSwapPage->dataSize == size) {
        page = m_pSwapPage;
        m_pSwapPage = nullptr;
    } else {
        void* memory = SystemAllocate(std::size_t(size) + sizeof(OrvoPage) + ALIGNMENT - 1, int(size));
        if (memory == nullptr) return nullptr;
        page = static_cast<OrvoPage*>(memory);
        std::uintptr_t data = reinterpret_cast<std::uintptr_t>(page + 1);
        page->data = reinterpret_cast<unsigned char*>(RoundUp(data, ALIGNMENT));
        page->dataSize = size;
        page->largestFree = 0;
        page->firstFree = nullptr;
        page->arena = nullptr;
        ++m_nPagesAllocated;
    }
    page->next = nullptr;
    page->prev = nullptr;
    ++m_nPagesInUse;
    return page;
}

void OrvoHeap::FreePage(OrvoPage* page) {
    if (page->dataSize == m_nPageSize && m_pSwapPage == nullptr) {
        m_pSwapPage = page;
    } else {
        std::free(page);
    }
    --m_nPagesInUse;
}

void OrvoHeap::PushPage(OrvoPage*& head, OrvoPage* page) {
    page->prev = nullptr;
    page->next = head;
    if (head) head->prev = page;
    head = page;
}

void OrvoHeap::UnlinkPage(OrvoPage*& head, OrvoPage* page) {
    if (page->prev) page->prev->next = page->next;
    if (page->next) page->next->prev = page->prev;
    if (head == page) head = page->next;
    page->next = nullptr;
    page->prev = nullptr;
}

int OrvoHeap::TakeSmall(int sizeClass, void** first, int max, ThreadCache* carver) {
    void* badBlock = nullptr;
    int taken = 0;
    void* chain = nullptr;
    auto add = [&](void* block) {
        LinkOf(block) = chain;
        chain = block;
        ++taken;
    };
    // Chains from the top, as many as it takes: up to max blocks, checked; what is left of the
    // last one goes back.
    while (badBlock == nullptr && taken < max) {
        SmallChain found = {nullptr, 0};
        {
            SmallList& list = m_SmallFree[sizeClass];
            std::lock_guard<std::mutex> lock(list.lock);
            if (list.chains == 0) break;
            found = list.chain[--list.chains];
        }
        while (found.count > 0 && taken < max) {
            void* block = found.first;
            if (TagOf(block) != TAG_FREED) {
                badBlock = block;  // the rest of the chain cannot be trusted
                found.count = 0;
                break;
            }
            found.first = LinkOf(block);
            --found.count;
            add(block);
        }
        if (found.count > 0) ReturnSmall(sizeClass, found.first, nullptr, found.count);
    }
    // The rest are new: from the thread's own page (only its thread carves it), else from the
    // shared page under the heap lock.
    const unsigned int stride = unsigned(SmallStride(sizeClass));
    while (badBlock == nullptr && taken < max && carver != nullptr && CarverHasRoom(carver, stride))
        add(CarveSmall(carver->smallPage, carver->smallOffset, sizeClass, stride));
    if (badBlock == nullptr && taken < max) {
        std::lock_guard<std::mutex> lock(m_lock);
        while (taken < max) {
            if (m_pSmallPage == nullptr || m_nSmallOffset + stride > m_pSmallPage->dataSize) {
                OrvoPage* page = AllocatePage(m_nPageSize);
                if (page == nullptr) break;
                if (m_pSmallPage) PushPage(m_pRetiredSmallPages, m_pSmallPage);
                m_pSmallPage = page;
                m_nSmallOffset = SMALL_FIRST_OFFSET;
            }
            add(CarveSmall(m_pSmallPage, m_nSmallOffset, sizeClass, stride));
        }
    }
    if (badBlock != nullptr) {
        ReportBadBlock("OrvoHeap::SmallAllocate: invalid memory block ", "OrvoHeap::SmallAllocate", badBlock,
                       __LINE__);
    }
    *first = chain;
    return taken;
}

void OrvoHeap::ReturnSmall(int sizeClass, void* first, void* last, int count) {
    if (count <= 0) return;
    SmallList& list = m_SmallFree[sizeClass];
    std::lock_guard<std::mutex> lock(list.lock);
    if (list.chains < kChainSlots) {
        list.chain[list.chains++] = SmallChain{first, count};
        return;
    }
    // Every slot is taken: the chain joins the top one (its last block known, or found).
    if (last == nullptr) {
        last = first;
        for (int i = 1; i < count; ++i) last = LinkOf(last);
    }
    SmallChain& top = list.chain[kChainSlots - 1];
    LinkOf(last) = top.first;
    top.first = first;
    top.count += count;
}

void OrvoHeap::PushFreeBlock(OrvoPage* page, MediumBlock* block) {
    block->prevFree = nullptr;
    block->nextFree = page->firstFree;
    if (page->firstFree) page->firstFree->prevFree = block;
    page->firstFree = block;
}

void OrvoHeap::UnlinkFreeBlock(OrvoPage* page, MediumBlock* block) {
    if (block->prevFree) block->prevFree->nextFree = block->nextFree;
    if (block->nextFree) block->nextFree->prevFree = block->prevFree;
    if (page->firstFree == block) page->firstFree = block->nextFree;
    block->prevFree = nullptr;
    block->nextFree = nullptr;
}

void OrvoHeap::UnlinkMediumFree(MediumArena& arena, OrvoPage* page) {
    if (page->prev) page->prev->next = page->next;
    if (page->next) page->next->prev = page->prev;
    if (arena.firstFree == page) arena.firstFree = page->next;
    if (arena.lastFree == page) arena.lastFree = page->prev;
    page->next = nullptr;
    page->prev = nullptr;
}

void OrvoHeap::AppendMediumFree(MediumArena& arena, OrvoPage* page) {
    page->next = nullptr;
    page->prev = arena.lastFree;
    if (arena.lastFree) arena.lastFree->next = page;
    arena.lastFree = page;
    if (arena.firstFree == nullptr) arena.firstFree = page;
}

// The list starts at the page; the pages that stood before it follow the former last page.
void OrvoHeap::RotateMediumFreeTo(MediumArena& arena, OrvoPage* page) {
    if (arena.firstFree == page) return;
    OrvoPage* oldFirst = arena.firstFree;
    OrvoPage* oldLast = arena.lastFree;
    OrvoPage* newLast = page->prev;
    newLast->next = nullptr;
    page->prev = nullptr;
    oldLast->next = oldFirst;
    oldFirst->prev = oldLast;
    arena.firstFree = page;
    arena.lastFree = newLast;
}

void* OrvoHeap::AllocateMedium(int size, int arenaIndex) {
    const unsigned int need = unsigned(RoundUp(std::size_t(size), ALIGNMENT)) + MEDIUM_HEADER;
    MediumArena& arena = m_Arenas[unsigned(arenaIndex) % MEDIUM_ARENAS];
    std::lock_guard<std::mutex> arenaLock(arena.lock);
    OrvoPage* page = arena.firstFree;
    while (page && page->largestFree < need) page = page->next;
    if (page == nullptr) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            page = AllocatePage(m_nPageSize);
        }
        if (page == nullptr) return nullptr;
        page->arena = &arena;
        page->next = arena.firstFree;
        if (arena.firstFree) arena.firstFree->prev = page;
        arena.firstFree = page;
        if (arena.lastFree == nullptr) arena.lastFree = page;
        MediumBlock* whole = reinterpret_cast<MediumBlock*>(page->data);
        std::memset(whole, 0, sizeof(MediumBlock));
        whole->page = page;
        whole->size = m_nPageSize & ~unsigned(ALIGNMENT - 1);
        whole->freeFlag = 1;
        whole->tag = TAG_FREED;
        page->largestFree = whole->size;
        page->firstFree = whole;
    }
    MediumBlock* free = page->firstFree;
    MediumBlock* block;
    if (free->size < need + MEDIUM_MIN_REST) {
        UnlinkFreeBlock(page, free);
        free->freeFlag = 0;
        page->largestFree = 0;
        block = free;
    } else {
        block = reinterpret_cast<MediumBlock*>(reinterpret_cast<unsigned char*>(free) + free->size - need);
        block->page = page;
        block->size = need;
        block->prev = free;
        block->next = free->next;
        if (free->next) free->next->prev = block;
        free->next = block;
        block->prevFree = nullptr;
        block->nextFree = nullptr;
        block->freeFlag = 0;
        free->size -= need;
        page->largestFree = free->size;
    }
    block->tag = TAG_MEDIUM;
    if (page->largestFree >= unsigned(MEDIUM_MIN_REST)) {
        RotateMediumFreeTo(arena, page);
    } else {
        UnlinkMediumFree(arena, page);
        PushPage(arena.full, page);
    }
    return block + 1;
}

void OrvoHeap::FreeMedium(void* memory) {
    MediumBlock* block = static_cast<MediumBlock*>(memory) - 1;
    OrvoPage* page = block->page;
    MediumArena& arena = *page->arena;
    std::lock_guard<std::mutex> lock(arena.lock);
    const unsigned int largestBefore = page->largestFree;
    block->tag = TAG_FREED;

    MediumBlock* merged;
    MediumBlock* prev = block->prev;
    if (prev && prev->freeFlag) {
        prev->size += block->size;
        prev->next = block->next;
        if (block->next) block->next->prev = prev;
        merged = prev;
    } else {
        block->freeFlag = 1;
        PushFreeBlock(page, block);
        page->largestFree = block->size;
        merged = block;
    }
    MediumBlock* next = merged->next;
    if (next && next->freeFlag) {
        merged->size += next->size;
        merged->next = next->next;
        if (next->next) next->next->prev = merged;
        UnlinkFreeBlock(page, next);
    }
    page->largestFree = page->firstFree ? page->firstFree->size : 0;
    if (page->largestFree < merged->size) {
        UnlinkFreeBlock(page, merged);
        PushFreeBlock(page, merged);
        page->largestFree = merged->size;
    }
    if (largestBefore < unsigned(MEDIUM_MIN_REST)) {
        UnlinkPage(arena.full, page);
        AppendMediumFree(arena, page);
    }
}

void* OrvoHeap::AllocateLarge(int size) {
    std::lock_guard<std::mutex> lock(m_lock);
    OrvoPage* page = AllocatePage(unsigned(size) + LARGE_HEADER);
    if (page == nullptr) return nullptr;
    LargeHeader* header = reinterpret_cast<LargeHeader*>(page->data);
    header->page = page;
    header->tag = TAG_LARGE;
    PushPage(m_pLargePages, page);
    return header + 1;
}

void OrvoHeap::FreeLarge(void* memory) {
    LargeHeader* header = static_cast<LargeHeader*>(memory) - 1;
    std::lock_guard<std::mutex> lock(m_lock);
    header->tag = TAG_FREED;
    OrvoPage* page = header->page;
    UnlinkPage(m_pLargePages, page);
    FreePage(page);
}

int OrvoHeap::Msize(void* block, const char* function, int line) {
    switch (TagOf(block)) {
        case TAG_SMALL: {
            int sizeClass = static_cast<unsigned char*>(block)[-2];
            if (sizeClass < NUM_SMALL_CLASSES) return SmallUsable(sizeClass);
            break;
        }
        case TAG_MEDIUM:
            return int((static_cast<MediumBlock*>(block) - 1)->size) - MEDIUM_HEADER;
        case TAG_LARGE:
            return int((static_cast<LargeHeader*>(block) - 1)->page->dataSize) - LARGE_HEADER;
        default:
            break;
    }
    ReportBadBlock("OrvoHeap::Free: invalid memory block ", function, block, line);
    return -1;
}

OrvoPage* OrvoHeap::FindPage(const void* address, bool haveLock) {
    const unsigned char* at = static_cast<const unsigned char*>(address);
    auto find = [at](OrvoPage* page) -> OrvoPage* {
        for (; page; page = page->next) {
            if (at > page->data && at <= page->data + page->dataSize) return page;
        }
        return nullptr;
    };
    if (haveLock) {
        if (m_pSmallPage != nullptr && find(m_pSmallPage) != nullptr) return m_pSmallPage;
        if (OrvoPage* page = find(m_pRetiredSmallPages)) return page;
        if (OrvoPage* page = find(m_pLargePages)) return page;
    }
    for (MediumArena& arena : m_Arenas) {
        std::unique_lock<std::mutex> lock(arena.lock, std::try_to_lock);
        if (!lock.owns_lock()) continue;
        if (OrvoPage* page = find(arena.firstFree)) return page;
        if (OrvoPage* page = find(arena.full)) return page;
    }
    return nullptr;
}

void OrvoHeap::ReportBadBlock(const char* description, const char* function, void* block, int line) {
    const unsigned char tag = TagOf(block);
    ReportTag(description, tag, block, function, line);
    if (tag != TAG_FREED) {
        // Look for the neighbour that overran the block, without leaving its page: a block
        // that lies in no page of this heap is foreign and has no such neighbour.
        std::unique_lock<std::mutex> lock(m_lock, std::try_to_lock);
        OrvoPage* page = FindPage(block, lock.owns_lock());
        if (page != nullptr) {
            unsigned char* at = static_cast<unsigned char*>(block) - 2;
            while (at >= page->data && *at != TAG_SMALL && *at != TAG_MEDIUM && *at != TAG_LARGE &&
                   *at != TAG_FREED) {
                --at;
            }
            if (at >= page->data) {
                const char* area = "UNKNOWN";
                int usable = 0;
                if (*at == TAG_SMALL) {
                    area = "SMALL";
                    if (at > page->data && at[-1] < NUM_SMALL_CLASSES) usable = SmallUsable(at[-1]);
                } else if (*at == TAG_MEDIUM) {
                    area = "MEDIUM";
                    if (at + 1 - page->data >= MEDIUM_HEADER) {
                        usable =
                            int(reinterpret_cast<MediumBlock*>(at + 1 - MEDIUM_HEADER)->size) - MEDIUM_HEADER;
                    }
                } else if (*at == TAG_LARGE) {
                    area = "LARGE";
                    usable = int(page->dataSize) - LARGE_HEADER;
                }
                char text[256];
                std::snprintf(text, sizeof(text),
                              "OrvoHeap::Free: crashed memory may from 0x%llx size %d in %s alloc area",
                              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(at + 1)),
                              usable, area);
                Report(text, function, line);
            }
        }
    }
    platform::FatalError(BadBlockKind(tag));
}

void OrvoHeap::AllocDefragBlock() {
    if (m_pDefragBlock != nullptr) return;
    for (int size = DEFRAG_START; size > 0; size /= 2) {
        m_pDefragBlock = SystemMalloc(std::size_t(size));
        if (m_pDefragBlock != nullptr) {
            m_nDefragSize = size;
            platform::Printf("Allocated a %i mb defrag block\n", size / (1024 * 1024));
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Thread caches and the heap

void FlushCacheLocked(ThreadCache* cache, OrvoHeap* heap) {
    for (int c = 0; c < NUM_SMALL_CLASSES; ++c) {
        void* first = cache->heads[c];
        if (first == nullptr) continue;
        void* last = first;
        while (LinkOf(last)) last = LinkOf(last);
        if (heap) heap->ReturnSmall(c, first, last, cache->counts[c]);
        cache->heads[c] = nullptr;
        cache->counts[c] = 0;
    }
}

// Should the library ever be unloaded, threads that end afterwards must not call into it.
__attribute__((destructor)) void ForgetThreadCacheSlot() {
    g_cacheSlot.Delete();
}

void ReleaseThreadCache(void* pointer) {
    ThreadCache* cache = static_cast<ThreadCache*>(pointer);
    if (cache == nullptr) return;
    std::lock_guard<std::mutex> lock(g_registryLock);
    OrvoHeap* heap = g_pHeap.load();
    FlushCacheLocked(cache, cache->epoch == g_nHeapEpoch.load() ? heap : nullptr);
    InitRetiredStats();
    cache->stats.lifetime.FoldInto(g_retiredStats.lifetime);
    g_retiredStats.failed.store(Wrap(g_retiredStats.failed.load(), cache->stats.failed.load()));
    unsigned int generation = g_nFrameGeneration.load();
    if (g_retiredStats.frameGeneration.load() != generation) {
        g_retiredStats.frameAllocs.Reset();
        g_retiredStats.frameFrees.Reset();
        g_retiredStats.frameGeneration.store(generation);
    }
    if (cache->stats.frameGeneration.load() == generation) {
        cache->stats.frameAllocs.FoldInto(g_retiredStats.frameAllocs);
        cache->stats.frameFrees.FoldInto(g_retiredStats.frameFrees);
    }
    --g_nArenaThreads[cache->arena];
    if (cache->prevCache) cache->prevCache->nextCache = cache->nextCache;
    if (cache->nextCache) cache->nextCache->prevCache = cache->prevCache;
    if (g_pCaches == cache) g_pCaches = cache->nextCache;
    if (t_pCache == cache) t_pCache = nullptr;
    std::free(cache);
}

inline void SyncEpoch(ThreadCache* cache) {
    unsigned int epoch = g_nHeapEpoch.load(std::memory_order_acquire);
    if (cache->epoch != epoch) {
        // The blocks and the page belonged to a heap that is gone.
        for (int c = 0; c < NUM_SMALL_CLASSES; ++c) {
            cache->heads[c] = nullptr;
            cache->counts[c] = 0;
        }
        cache->smallPage = nullptr;
        cache->smallOffset = 0;
        cache->epoch = epoch;
    }
}

void* SmallAllocate(OrvoHeap* heap, ThreadCache* cache, int sizeClass) {
    if (cache == nullptr) {
        void* block = nullptr;
        if (heap->TakeSmall(sizeClass, &block, 1) == 0) return nullptr;
        TagOf(block) = TAG_SMALL;
        return block;
    }
    SyncEpoch(cache);
    void* block = cache->heads[sizeClass];
    if (block == nullptr) {
        int taken = heap->TakeSmall(sizeClass, &block, SmallBatch(sizeClass), cache);
        if (taken == 0) return nullptr;
        cache->counts[sizeClass] = taken;
    } else if (TagOf(block) != TAG_FREED) {
        cache->heads[sizeClass] = nullptr;
        cache->counts[sizeClass] = 0;
        heap->ReportBadBlock("OrvoHeap::SmallAllocate: invalid memory block ", "OrvoHeap::SmallAllocate",
                             block, __LINE__);
        return nullptr;
    }
    cache->heads[sizeClass] = LinkOf(block);
    --cache->counts[sizeClass];
    TagOf(block) = TAG_SMALL;
    return block;
}

void SmallFree(OrvoHeap* heap, ThreadCache* cache, void* block, bool active) {
    const int sizeClass = static_cast<unsigned char*>(block)[-2];
    TagOf(block) = TAG_FREED;
    if (cache == nullptr || !active) {
        heap->ReturnSmall(sizeClass, block, block, 1);
        return;
    }
    SyncEpoch(cache);
    LinkOf(block) = cache->heads[sizeClass];
    cache->heads[sizeClass] = block;
    const int batch = SmallBatch(sizeClass);
    if (++cache->counts[sizeClass] > 2 * batch) {
        void* first = cache->heads[sizeClass];
        void* last = first;
        for (int i = 1; i < batch; ++i) last = LinkOf(last);
        cache->heads[sizeClass] = LinkOf(last);
        cache->counts[sizeClass] -= batch;
        heap->ReturnSmall(sizeClass, first, last, batch);
    }
}

// Destroys a heap that has been shut down once its last block is back.
void DestroyRetiredHeapIfIdle(OrvoHeap* heap) {
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        if (g_pHeap.load() != heap || g_bHeapActive.load() || LiveBlocksLocked() > 0) return;
        g_pHeap.store(nullptr);
        g_nHeapEpoch.fetch_add(1);
    }
    delete heap;
}

inline OrvoHeap* ActiveHeap() {
    return g_bHeapActive.load(std::memory_order_acquire) ? g_pHeap.load(std::memory_order_acquire) : nullptr;
}

// The usable size of the block a request gets: a small block's class, a medium block's run of
// 16-byte units, a large block's own size (a medium block handed a whole free rest has more).
inline int UsableSize(int size) {
    if (size < SMALL_LIMIT) return SmallUsable(SmallClass(size));
    return size < MEDIUM_LIMIT ? int(RoundUp(std::size_t(size), ALIGNMENT)) : size;
}

// A block taken while no heap exists holds what a heap block of the request would, so that its
// usable size is the same in both regimes.
void* SystemAlloc(int size) {
    const int usable = UsableSize(size);
    void* memory = SystemMalloc(std::size_t(usable) + SYSTEM_HEADER);
    if (memory == nullptr) return nullptr;
    SystemHeader* header = static_cast<SystemHeader*>(memory);
    header->size = std::size_t(usable);
    header->tag = TAG_SYSTEM;
    return header + 1;
}

// A block handed to OrvoMem_Free or OrvoMem_Msize while no heap exists that is not a block taken
// without one: reported as the heap would report it, then fatal.
void ReportWithoutHeap(void* block, int line) {
    const unsigned char tag = TagOf(block);
    ReportTag("OrvoHeap::Free: invalid memory block ", tag, block, "OrvoHeap::Msize", line);
    platform::FatalError(tag == TAG_FREED ? BadBlockKind(tag) : "engine heap: foreign memory block");
}

}  // namespace

// -------------------------------------------------------------------------------------------
// The allocator functions

namespace {

__attribute__((noinline)) void* AllocateSlow(int size) {
    if (size <= 0) {
        if (size < 0) ReportBadSize("OrvoMem_Alloc", size, __LINE__);
        return nullptr;
    }
    OrvoHeap* heap = ActiveHeap();
    if (heap == nullptr) return SystemAlloc(size);
    ThreadCache* cache = CurrentCache();
    void* block;
    int usable;
    if (size < SMALL_LIMIT) {
        const int sizeClass = SmallClass(size);
        block = SmallAllocate(heap, cache, sizeClass);
        usable = SmallUsable(sizeClass);
    } else {
        block = size < MEDIUM_LIMIT ? heap->AllocateMedium(size, cache ? cache->arena : 0)
                                    : heap->AllocateLarge(size);
        usable = block ? heap->Msize(block, "OrvoHeap::Msize", __LINE__) : 0;
    }
    if (block != nullptr)
        CountAlloc(cache, usable);
    else
        CountFailed(cache);
    return block;
}

}  // namespace

void* OrvoMem_Alloc(int size) {
    // Fast path: a small block from this thread's cache.
    if (size > 0 && size < SMALL_LIMIT && g_bHeapActive.load(std::memory_order_acquire)) {
        ThreadCache* cache = t_pCache;
        if (cache != nullptr && cache->epoch == g_nHeapEpoch.load(std::memory_order_relaxed)) {
            const int sizeClass = SmallClass(size);
            void* block = cache->heads[sizeClass];
            if (block != nullptr && TagOf(block) == TAG_FREED) {
                cache->heads[sizeClass] = LinkOf(block);
                --cache->counts[sizeClass];
                TagOf(block) = TAG_SMALL;
                CountAlloc(cache, SmallUsable(sizeClass));
                return block;
            }
        }
    }
    return AllocateSlow(size);
}

void* OrvoMem_ClearedAlloc(int size) {
    void* block = OrvoMem_Alloc(size);
    if (block != nullptr) std::memset(block, 0, std::size_t(size));
    return block;
}

char* OrvoMem_CopyString(const char* text) {
    if (text == nullptr) return nullptr;
    std::size_t length = std::strlen(text);
    if (length >= std::size_t(INT_MAX)) {
        ReportBadSize("OrvoMem_CopyString", static_cast<long long>(length), __LINE__);
        return nullptr;
    }
    char* copy = static_cast<char*>(OrvoMem_Alloc(int(length + 1)));
    if (copy != nullptr) std::memcpy(copy, text, length + 1);
    return copy;
}

void* OrvoMem_AllocSize(std::size_t size) {
    if (size > std::size_t(INT_MAX)) {
        ReportBadSize("OrvoMem_Alloc", static_cast<long long>(size), __LINE__);
        return nullptr;
    }
    return OrvoMem_Alloc(size == 0 ? 1 : int(size));
}

namespace {

__attribute__((noinline)) void FreeSlow(void* block) {
    const unsigned char tag = TagOf(block);
    if (tag == TAG_SYSTEM) {
        SystemHeader* header = static_cast<SystemHeader*>(block) - 1;
        header->tag = TAG_FREED;
        std::free(header);
        return;
    }
    OrvoHeap* heap = g_pHeap.load(std::memory_order_acquire);
    if (heap == nullptr) {
        ReportWithoutHeap(block, __LINE__);  // no heap has made this block
        return;
    }
    const bool active = g_bHeapActive.load(std::memory_order_acquire);
    ThreadCache* cache = CurrentCache();
    const int usable = heap->Msize(block, "OrvoHeap::Msize", __LINE__);
    if (usable < 0) return;  // reported; the block is left alone
    switch (tag) {
        case TAG_SMALL:
            SmallFree(heap, cache, block, active);
            break;
        case TAG_MEDIUM:
            heap->FreeMedium(block);
            break;
        default:
            heap->FreeLarge(block);
            break;
    }
    CountFree(cache, usable);
    if (!active) DestroyRetiredHeapIfIdle(heap);
}

}  // namespace

void OrvoMem_Free(void* block) {
    if (block == nullptr) return;
    // Fast path: a small block back to this thread's cache while there is room.
    unsigned char* bytes = static_cast<unsigned char*>(block);
    if (bytes[-1] == TAG_SMALL && g_bHeapActive.load(std::memory_order_acquire)) {
        ThreadCache* cache = t_pCache;
        const int sizeClass = bytes[-2];
        if (cache != nullptr && sizeClass < NUM_SMALL_CLASSES &&
            cache->epoch == g_nHeapEpoch.load(std::memory_order_relaxed) &&
            cache->counts[sizeClass] < 2 * SMALL_BATCH[sizeClass]) {
            bytes[-1] = TAG_FREED;
            LinkOf(block) = cache->heads[sizeClass];
            cache->heads[sizeClass] = block;
            ++cache->counts[sizeClass];
            CountFree(cache, SmallUsable(sizeClass));
            return;
        }
    }
    FreeSlow(block);
}

int OrvoMem_Msize(void* block) {
    if (block == nullptr) return 0;
    if (TagOf(block) == TAG_SYSTEM) return int((static_cast<SystemHeader*>(block) - 1)->size);
    OrvoHeap* heap = g_pHeap.load(std::memory_order_acquire);
    if (heap == nullptr) {
        ReportWithoutHeap(block, __LINE__);
        return 0;
    }
    const int usable = heap->Msize(block, "OrvoHeap::Msize", __LINE__);
    return usable < 0 ? 0 : usable;
}

void* OrvoMem_Alloc16(int size) {
    if (size <= 0) {
        if (size < 0) ReportBadSize("OrvoMem_Alloc16", size, __LINE__);
        return nullptr;
    }
    // The C run-time block's address is kept in the 8 bytes before the caller's pointer,
    // whether or not the heap exists, so that OrvoMem_Free16 works in both regimes.
    const std::size_t total = std::size_t(size) + sizeof(void*) + ALIGNMENT - 1;
    void* memory;
    OrvoHeap* heap = ActiveHeap();
    if (heap != nullptr) {
        memory = heap->AllocateAligned(size);
    } else {
        memory = SystemMalloc(total);
    }
    if (memory == nullptr) return nullptr;
    std::uintptr_t at = RoundUp(reinterpret_cast<std::uintptr_t>(memory) + sizeof(void*), ALIGNMENT);
    void** aligned = reinterpret_cast<void**>(at);
    aligned[-1] = memory;
    return aligned;
}

void* OrvoHeap::AllocateAligned(int size) {
    std::lock_guard<std::mutex> lock(m_lock);
    return SystemAllocate(std::size_t(size) + sizeof(void*) + ALIGNMENT - 1, size);
}

void OrvoMem_Free16(void* block) {
    if (block == nullptr) return;
    std::free(static_cast<void**>(block)[-1]);
}

void OrvoMem_AllocDefragBlock() {
    OrvoHeap* heap = ActiveHeap();
    if (heap == nullptr) return;
    heap->AllocDefragBlock();
}

void OrvoMem_Init() {
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        InitRetiredStats();
        if (g_pHeap.load() != nullptr) {
            // A second call changes nothing; a heap that was shut down while blocks were
            // still out serves again.
            if (!g_bHeapActive.load()) g_nFrameGeneration.fetch_add(1);
            g_bHeapActive.store(true);
            return;
        }
    }
    OrvoHeap* heap = new OrvoHeap;
    if (!heap->Valid()) {
        delete heap;
        return;
    }
    std::lock_guard<std::mutex> lock(g_registryLock);
    if (g_pHeap.load() != nullptr) {
        delete heap;
        return;
    }
    g_pHeap.store(heap);
    g_bHeapActive.store(true);
    g_nFrameGeneration.fetch_add(1);
}

void OrvoMem_Shutdown() {
    OrvoHeap* heap;
    {
        std::lock_guard<std::mutex> lock(g_registryLock);
        heap = g_pHeap.load();
        g_bHeapActive.store(false);
        if (heap == nullptr) return;
        // Blocks still out keep their heap until they come back; the rest of the
        // program's clean-up may free them after this.
        if (LiveBlocksLocked() > 0) return;
        g_pHeap.store(nullptr);
        g_nHeapEpoch.fetch_add(1);
    }
    delete heap;
}

bool OrvoMem_HeapActive() {
    return ActiveHeap() != nullptr;
}

void OrvoMem_GetStats(memoryStats_t& stats) {
    stats = ClearedStats();
    std::lock_guard<std::mutex> lock(g_registryLock);
    if (g_bRetiredStatsReady) g_retiredStats.lifetime.FoldInto(stats);
    for (ThreadCache* cache = g_pCaches; cache; cache = cache->nextCache)
        cache->stats.lifetime.FoldInto(stats);
}

void OrvoMem_GetFrameStats(memoryStats_t& allocs, memoryStats_t& frees) {
    allocs = ClearedStats();
    frees = ClearedStats();
    std::lock_guard<std::mutex> lock(g_registryLock);
    const unsigned int generation = g_nFrameGeneration.load();
    if (g_bRetiredStatsReady && g_retiredStats.frameGeneration.load() == generation) {
        g_retiredStats.frameAllocs.FoldInto(allocs);
        g_retiredStats.frameFrees.FoldInto(frees);
    }
    for (ThreadCache* cache = g_pCaches; cache; cache = cache->nextCache) {
        if (cache->stats.frameGeneration.load() != generation) continue;
        cache->stats.frameAllocs.FoldInto(allocs);
        cache->stats.frameFrees.FoldInto(frees);
    }
}

void OrvoMem_ClearFrameStats() {
    g_nFrameGeneration.fetch_add(1);
}

void OrvoMem_CheckIntegrality() {}

void OrvoMem_EnableLeakTest(const char*) {}

void OrvoMem_SetSystemExhausted(bool exhausted) {
    g_bSystemExhausted.store(exhausted);
}
