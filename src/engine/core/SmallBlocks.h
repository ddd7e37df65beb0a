#pragma once
#include <cstddef>
#include <new>

namespace engine {

// Free lists of small blocks by size, for objects made and dropped every few frames (tweens,
// sequences and their frames): a block given back is kept for the next one of its size, so play
// at a steady state takes nothing from the heap. Blocks are 16-byte aligned; larger requests go
// to the heap as usual. Each thread keeps its own lists.
void* SmallBlockAllocate(std::size_t size);
void SmallBlockFree(void* block, std::size_t size);
// Blocks on this thread's free lists (for tests).
std::size_t SmallBlocksKept();

template <typename T>
struct SmallBlockAllocator {
  using value_type = T;
  static_assert(alignof(T) <= 16, "small blocks are 16-byte aligned");
  SmallBlockAllocator() = default;
  template <typename U>
  SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(SmallBlockAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { SmallBlockFree(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const SmallBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
