// Every operator new of the program passes through here; the count is all that it adds to malloc.
#include "bench/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Initialised at compile time, so it is ready for allocations made by the constructors of other
// globals.
std::atomic<uint64_t> allocations{0};

void* allocate(std::size_t size) {
    // Relaxed order is enough, since no other data is published through the count. A request that
    // then fails has been counted too.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may answer a size of 0 with null, which would be mistaken for exhaustion here, while
    // operator new owes its caller a real pointer.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto boundary = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
    // A size of 0 stays 0 and is replaced by one whole boundary below.
    const std::size_t rounded = (size + boundary - 1) / boundary * boundary;
    if (void* memory = std::aligned_alloc(boundary, rounded == 0 ? boundary : rounded)) return memory;
    throw std::bad_alloc();
}

} // namespace

namespace bench::Allocations {

// A running total that is never reset; callers subtract two readings.
uint64_t count() {
    return allocations.load(std::memory_order_relaxed);
}

} // namespace bench::Allocations

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}

// free takes back memory from malloc and aligned_alloc alike, so the sized and aligned forms below
// need nothing more.
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
