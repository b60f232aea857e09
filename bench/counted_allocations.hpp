#pragma once
// Counts every heap allocation the program makes, so a benchmark can report allocations
// per frame next to the time. The malloc family itself is replaced (forwarding to glibc's
// own allocator), so what SQLite, the C libraries and std::function's buffers take from
// malloc is counted as well as operator new, which goes through malloc here. Exactly one
// file of each benchmark program includes this.
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace bench {
inline std::atomic<long> allocations{0};
inline long allocationsSoFar() {
    return allocations.load(std::memory_order_relaxed);
}
inline void countAllocation() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace bench

extern "C" {
void* malloc(size_t size) noexcept {
    bench::countAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    bench::countAllocation();
    return __libc_calloc(count, size);
}
// A realloc that grows or moves a block is an allocation; one that frees (size 0) is not.
void* realloc(void* p, size_t size) noexcept {
    if (size != 0 || !p) bench::countAllocation();
    return __libc_realloc(p, size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    bench::countAllocation();
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    bench::countAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    bench::countAllocation();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC cannot see that these pair with the operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
