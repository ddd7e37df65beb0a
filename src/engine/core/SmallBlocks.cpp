#include "engine/core/SmallBlocks.h"

namespace engine {

namespace {
constexpr std::size_t STEP = 16;
constexpr std::size_t CLASSES = 128;  // blocks of up to 2 KiB
struct FreeBlock {
  FreeBlock* next;
};
// Trivially destructible, so blocks given back while the thread's statics go still find it.
thread_local FreeBlock* t_free[CLASSES] = {};
thread_local std::size_t t_kept = 0;

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / STEP; }
}  // namespace

void* SmallBlockAllocate(std::size_t size) {
  std::size_t c = ClassOf(size);
  if (c >= CLASSES) return ::operator new(size);
  if (FreeBlock* b = t_free[c]) {
    t_free[c] = b->next;
    --t_kept;
    return b;
  }
  return ::operator new((c + 1) * STEP);
}

void SmallBlockFree(void* block, std::size_t size) {
  if (!block) return;
  std::size_t c = ClassOf(size);
  if (c >= CLASSES) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = t_free[c];
  t_free[c] = b;
  ++t_kept;
}

std::size_t SmallBlocksKept() { return t_kept; }

}  // namespace engine
