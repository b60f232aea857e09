#pragma once
// Counts every heap allocation the program makes, so a benchmark can report allocations
// per frame next to the time. The malloc family itself is replaced (forwarding to glibc's
// own allocator), so what SQLite, the C libraries and std::function's buffers take from
// malloc is counted as well as operator new, which goes through malloc here. Exactly one
// file of each benchmark program includes this.
//
// To find where a measured frame allocates, run a benchmark with
// BONERUN_TRACE_FRAME_ALLOCATIONS=n: the first allocation of each of the first n allocating
// frames prints its call stack to stderr (pipe it through c++filt for readable names).
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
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

// The call-stack trace of a frame's first allocation. The frame meter arms it as a frame
// starts; the first allocation disarms it, so the printing itself is not traced.
struct AllocationTrace {
    bool armed = false;
    int framesLeft = 0;  // allocating frames still to trace
    long frame = 0;      // measured frames so far, for the printed heading
};
inline AllocationTrace allocationTrace;

// Reads how many frames to trace from the environment. The first backtrace() loads the
// unwinder, which allocates, so that happens here and not inside a measured frame.
inline void readAllocationTraceSetting() {
    static const bool read = [] {
        if (const char* n = std::getenv("BONERUN_TRACE_FRAME_ALLOCATIONS")) {
            allocationTrace.framesLeft = std::atoi(n);
            void* warmUp[1];
            backtrace(warmUp, 1);
        }
        return true;
    }();
    (void)read;
}

inline void armAllocationTrace() {
    ++allocationTrace.frame;
    allocationTrace.armed = allocationTrace.framesLeft > 0;
}
inline void disarmAllocationTrace() {
    allocationTrace.armed = false;
}

inline void printAllocationTrace(size_t size) {
    allocationTrace.armed = false;
    --allocationTrace.framesLeft;
    char heading[96];
    const int length = std::snprintf(heading, sizeof heading,
                                     "== first allocation of measured frame %ld: %zu bytes\n",
                                     allocationTrace.frame, size);
    if (length > 0) (void)!write(2, heading, static_cast<size_t>(length));
    void* frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), 2);
}

inline void countAllocation(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (allocationTrace.armed) printAllocationTrace(size);
}
}  // namespace bench

extern "C" {
void* malloc(size_t size) noexcept {
    bench::countAllocation(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    bench::countAllocation(count * size);
    return __libc_calloc(count, size);
}
// A realloc that grows or moves a block is an allocation; one that frees (size 0) is not.
void* realloc(void* p, size_t size) noexcept {
    if (size != 0 || !p) bench::countAllocation(size);
    return __libc_realloc(p, size);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept {
    bench::countAllocation(size);
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size) noexcept {
    bench::countAllocation(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    bench::countAllocation(size);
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
