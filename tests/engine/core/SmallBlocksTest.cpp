/*
 * Checks the small block allocator and the SmallFunction wrapper through what a caller can
 * observe: returned addresses, the count of kept blocks and shared_ptr use counts. The first test
 * allocates and frees raw blocks, the second goes through SmallBlockAllocator in standard library
 * types, and the third moves callables between wrappers.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/SmallBlocks.h"
#include "engine/core/SmallFunction.h"

using namespace engine;

namespace {

TEST(SmallBlocksTest, AGivenBackBlockIsTheNextOneOfItsSize) {
  struct Case {
    size_t size, sameClassSize;
  };
  // Both sizes of a pair round up to the same multiple of 16: 17 and 30 to 32, 2048 and 2033 to
  // 2048.
  for (Case c : {Case{1, 16}, Case{17, 30}, Case{200, 208}, Case{2048, 2033}}) {
    void* a = SmallBlockAllocate(c.size);
    // Read after the allocation, which may itself have taken a kept block.
    const size_t kept = SmallBlocksKept();
    SmallBlockFree(a, c.size);
    EXPECT_EQ(SmallBlocksKept(), kept + 1) << c.size;
    void* b = SmallBlockAllocate(c.sameClassSize);
    EXPECT_EQ(a, b) << c.size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    SmallBlockFree(b, c.sameClassSize);
  }
  // Another size class does not take it; a block past the largest class is not kept.
  void* small = SmallBlockAllocate(16);
  SmallBlockFree(small, 16);
  void* other = SmallBlockAllocate(64);
  EXPECT_NE(other, small);
  SmallBlockFree(other, 64);
  const size_t kept = SmallBlocksKept();
  void* big = SmallBlockAllocate(5000);
  SmallBlockFree(big, 5000);
  EXPECT_EQ(SmallBlocksKept(), kept);
}

TEST(SmallBlocksTest, SharedObjectsAndVectorsLiveInSmallBlocks) {
  auto shared = std::allocate_shared<std::array<double, 5>>(SmallBlockAllocator<int>{});
  (*shared)[4] = 2.5;
  std::weak_ptr<std::array<double, 5>> watch = shared;
  // Destroys the array, but watch still holds the control block and so the joint allocation until
  // the test ends.
  shared.reset();
  EXPECT_TRUE(watch.expired());
  std::vector<float, SmallBlockAllocator<float>> v;
  for (int i = 0; i < 100; ++i) v.push_back(static_cast<float>(i));
  EXPECT_EQ(v[99], 99.0f);
}

struct Counted {
  std::shared_ptr<int> alive;
  std::array<char, 200> padding{};  // too large to keep in place
  int operator()(int x) const { return x + *alive; }
};

TEST(SmallBlocksTest, SmallFunctionsCallMoveAndReleaseWhatTheyHold) {
  auto token = std::make_shared<int>(7);
  {
    SmallFunction<int(int), 64> inPlace = [t = token](int x) { return x * *t; };
    SmallFunction<int(int), 64> boxed = Counted{token};
    // Three owners: token, the lambda's copy and the copy inside Counted.
    EXPECT_EQ(token.use_count(), 3);
    EXPECT_EQ(inPlace(3), 21);
    EXPECT_EQ(boxed(3), 10);
    SmallFunction<int(int), 64> moved = std::move(boxed);
    EXPECT_FALSE(boxed);
    EXPECT_EQ(moved(1), 8);
    inPlace = std::move(moved);
    EXPECT_EQ(token.use_count(), 2);  // the in-place lambda was let go
    EXPECT_EQ(inPlace(0), 7);
    SmallFunction<int(int), 64> empty;
    EXPECT_FALSE(empty);
  }
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
