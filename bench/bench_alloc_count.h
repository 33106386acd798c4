// Counts every allocation of the process through the replaced global operator new, for the benchmarks that
// promise none. Include it in one source file of a benchmark binary only: it defines the replacements.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> gBenchNews{0};

void* operator new(std::size_t size) {
    gBenchNews.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
