/*
 * Replaces plain and array operator new with malloc behind one atomic counter, which is never
 * reset, so callers subtract two readings of Allocations().
 */
#include "bench/allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> allocations{0};
}  // namespace

namespace quendrel {
std::uint64_t Allocations() { return allocations.load(std::memory_order_relaxed); }
}  // namespace quendrel

// Every replaceable form of operator new reaches one of these two.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would pass for a failure here, so size 0 asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Memory from the operator new above came from malloc, so free must release it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
