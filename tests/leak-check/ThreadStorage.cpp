// A library with variables of each thread's own, read only through these functions.
#include <cstddef>
#include <cstdlib>

namespace {
thread_local void* held[3];
} // namespace

// The size of a thread's block, which asks for no block.
extern "C" size_t threadBlockSize() {
    return sizeof held;
}

// Where this thread's block is, allocated on the first call.
extern "C" void* threadBlock() {
    return static_cast<void*>(held);
}

// An allocation that nothing but this thread's block points to.
extern "C" void holdAllocation() {
    held[0] = std::malloc(100);
}
