#include "bench/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_nAllocations(0);
}

long AllocationCount()
{
    return g_nAllocations.load();
}

// The library's array and nothrow forms call this one, and its deletes call free.
void* operator new(std::size_t nBytes)
{
    ++g_nAllocations;
    if (void* p = std::malloc(nBytes != 0 ? nBytes : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
