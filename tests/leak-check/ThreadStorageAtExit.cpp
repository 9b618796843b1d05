// Opens a library of thread_local variables once the block that will hold this thread's copy of them is bound to
// begin 16 bytes into a page, where the allocator places one block of that size in many, keeps an allocation that only
// that block points to, and exits, when the leak checker runs.
//   thread-storage-at-exit LIBRARY
// 0 when the block was where it was meant to be; the checker's findings then follow, with its own exit status.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr uintptr_t PAGE = 4096;
constexpr uintptr_t INTO_PAGE = 16;
constexpr int MOST_BLOCKS = 4096;

// Blocks of the same size as the thread's, kept to the end so that none is a leak.
void* taken[MOST_BLOCKS];

template <typename Function>
Function* find(void* library, const char* name) {
    return reinterpret_cast<Function*>(dlsym(library, name));
}

// Takes blocks of the size until the allocator hands them out at a steady stride and the next falls at the place: the
// address that it will be at, or 0.
uintptr_t takeUntilTheNextIsPlaced(size_t size) {
    uintptr_t last = 0;
    uintptr_t stride = 0;
    for (void*& block : taken) {
        block = std::malloc(size);
        const auto address = reinterpret_cast<uintptr_t>(block);
        const uintptr_t step = address - last;
        if (last != 0 && step == stride && (address + stride) % PAGE == INTO_PAGE) return address + stride;
        stride = step;
        last = address;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: thread-storage-at-exit LIBRARY\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    const uintptr_t expected = takeUntilTheNextIsPlaced(find<size_t()>(library, "threadBlockSize")());
    const auto block = reinterpret_cast<uintptr_t>(find<void*()>(library, "threadBlock")());
    if (expected == 0 || block != expected) {
        std::fprintf(stderr, "the thread's block is at %#zx, not %zu bytes into a page\n", static_cast<size_t>(block),
                     static_cast<size_t>(INTO_PAGE));
        return 3;
    }
    find<void()>(library, "holdAllocation")();
    return 0;
}
