#pragma once
// The memory of engine objects and of the routines' frames. Hot: every object made and
// destroyed passes here.
#include <array>
#include <cstddef>
#include <new>

namespace engine::detail {

// The memory of engine objects: blocks by size, handed to the next taker of that size once
// given back, as objects come and go by the thousand. One list of freed blocks per size
// class (steps of 16 bytes); larger objects use the heap directly. Inline, so each size,
// known where it is asked for, picks its list without arithmetic. Trivially destructible:
// the blocks a thread keeps go back to the heap when the thread ends (FromHeap).
class BlockPool {
public:
    static constexpr std::size_t kStep = 16, kClasses = 64;

    void* Take(std::size_t size) {
        const std::size_t sizeClass = (size - 1) / kStep;
        if (sizeClass >= kClasses) return ::operator new(size);
        if (FreeBlock* block = free[sizeClass]) {
            free[sizeClass] = block->next;
            return block;
        }
        return FromHeap((sizeClass + 1) * kStep);
    }
    void Give(void* block, std::size_t size) {
        const std::size_t sizeClass = (size - 1) / kStep;
        if (sizeClass >= kClasses) return ::operator delete(block);
        free[sizeClass] = new (block) FreeBlock{free[sizeClass]};
    }

    // Gives every block kept back to the heap.
    void Release();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    // A new block of the heap; the first one also sees to it that the blocks kept go back to
    // the heap at the end of the thread.
    [[gnu::noinline]] static void* FromHeap(std::size_t size);

    std::array<FreeBlock*, kClasses> free{};
};
// One pool per thread, so that engines on several threads never share a list. A block given
// back on another thread than the one that took it joins that thread's lists.
inline constinit thread_local BlockPool blockPool;

// Under AddressSanitizer every block goes back to the heap, so a use after destruction is
// still reported.
#if defined(__SANITIZE_ADDRESS__)  // g++
#define ENGINE_ADDRESS_SANITIZER
#elif defined(__has_feature)  // clang
#if __has_feature(address_sanitizer)
#define ENGINE_ADDRESS_SANITIZER
#endif
#endif
#ifdef ENGINE_ADDRESS_SANITIZER
inline constexpr bool kReuseBlocks = false;
#else
inline constexpr bool kReuseBlocks = true;
#endif

inline void* TakeBlock(std::size_t size) { return kReuseBlocks ? blockPool.Take(size) : ::operator new(size); }
// Blocks go back to the heap by the plain delete, which clang provides without sized deallocation.
inline void GiveBlock(void* block, std::size_t size) {
    if (kReuseBlocks)
        blockPool.Give(block, size);
    else
        ::operator delete(block);
}

// Keeps a container's storage among those blocks, for lists that live and die with an object.
template <typename T>
struct BlockAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the blocks keep the heap's default alignment");
    using value_type = T;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) { GiveBlock(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};
}  // namespace engine::detail
