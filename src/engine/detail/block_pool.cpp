#include "engine/detail/block_pool.h"

namespace engine::detail {

namespace {
// Gives the thread's blocks back to the heap when the thread ends.
struct PoolRelease {
    ~PoolRelease() { blockPool.Release(); }
};
thread_local PoolRelease poolRelease;
}  // namespace

void* BlockPool::FromHeap(std::size_t size) {
    static_cast<void>(poolRelease);  // its first use on a thread sets up the release
    return ::operator new(size);
}

void BlockPool::Release() {
    for (FreeBlock*& list : free) {
        while (FreeBlock* block = list) {
            list = block->next;
            ::operator delete(block);
        }
    }
}

}  // namespace engine::detail
