#pragma once

// Counts the blocks taken from the process-wide operator new and not yet given back, so that a
// test can check that what some code keeps lives on the engine heap. The engine core does not
// replace the global operator new (other libraries' memory must not land on its heap): its
// classes and containers use the engine allocator explicitly, and anything kept that does not
// shows up here. Temporaries that the platform layer makes and frees within a call leave the
// count as it was.
//
// The header replaces the global operator new and delete, so exactly one source file of a test
// program includes it:
//
//     #include "support/GlobalNewCounter.h"
//     const long before = orvotest::LiveGlobalNews();
//     ... make and hold what is to be checked ...
//     EXPECT_EQ(orvotest::LiveGlobalNews(), before);

#include <cstdlib>
#include <new>

namespace orvotest {

namespace detail {
// Per thread, so that nothing another thread does is counted. Blocks are taken and given back
// on the test's own thread.
inline thread_local long t_nLiveGlobalNews = 0;

inline void* CountedNew(std::size_t size) noexcept {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) ++t_nLiveGlobalNews;
    return block;
}
inline void CountedDelete(void* block) noexcept {
    if (block == nullptr) return;
    --t_nLiveGlobalNews;
    std::free(block);
}
}  // namespace detail

// Blocks of the global operator new that this thread took and has not given back.
inline long LiveGlobalNews() {
    return detail::t_nLiveGlobalNews;
}

}  // namespace orvotest

void* operator new(std::size_t size) {
    void* block = orvotest::detail::CountedNew(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
void* operator new[](std::size_t size) {
    void* block = orvotest::detail::CountedNew(size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return orvotest::detail::CountedNew(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return orvotest::detail::CountedNew(size);
}
void operator delete(void* block) noexcept {
    orvotest::detail::CountedDelete(block);
}
void operator delete[](void* block) noexcept {
    orvotest::detail::CountedDelete(block);
}
void operator delete(void* block, std::size_t) noexcept {
    orvotest::detail::CountedDelete(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    orvotest::detail::CountedDelete(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    orvotest::detail::CountedDelete(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    orvotest::detail::CountedDelete(block);
}
