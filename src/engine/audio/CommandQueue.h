/*
 * Hands items from one thread to another through a fixed ring. Push and Pop each advance their own
 * counter, and the release store of that counter makes the filled or emptied slot visible to the
 * other side.
 */
#pragma once
#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

// Single-producer single-consumer ring: the game thread pushes, the audio thread pops. Fixed
// size, no allocation, no lock.
template <typename T, size_t N>
class CommandQueue {
  static_assert((N & (N - 1)) == 0, "N must be a power of two");

 public:
  bool Push(const T& item) {
    size_t head = _head.load(std::memory_order_relaxed);
    size_t tail = _tail.load(std::memory_order_acquire);
    // The counters are not wrapped to N, so their unsigned difference is the fill level: head 9
    // and tail 1 with N = 8 means full.
    if (head - tail >= N) return false;
    _items[head & (N - 1)] = item;
    _head.store(head + 1, std::memory_order_release);
    return true;
  }
  bool Pop(T& item) {
    size_t tail = _tail.load(std::memory_order_relaxed);
    size_t head = _head.load(std::memory_order_acquire);
    if (tail == head) return false;
    item = _items[tail & (N - 1)];
    _tail.store(tail + 1, std::memory_order_release);
    return true;
  }
  size_t size() const { return _head.load(std::memory_order_acquire) - _tail.load(std::memory_order_acquire); }

 private:
  std::array<T, N> _items{};
  std::atomic<size_t> _head{0};
  std::atomic<size_t> _tail{0};
};

}  // namespace engine
