/*
 * Stores a callable of matching signature and reaches it through a table of three plain function
 * pointers, for calling, moving and destroying. The constructor picks the storage and sets _ops to
 * the table for that storage and callable type; later operations go through _ops alone. A null
 * _ops means empty, and a move leaves its source in that state.
 */
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/SmallBlocks.h"

namespace engine {

template <typename Signature, std::size_t Capacity = 64>
class SmallFunction;

// A move-only function that keeps a callable of up to Capacity bytes in place (std::function
// keeps only 16), and a larger one in a small block: made every time a tween starts, it should
// not allocate.
template <typename R, typename... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
 public:
  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFunction> &&
                                                    std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
  SmallFunction(F&& f) {
    using Fn = std::decay_t<F>;
    // A callable whose move may throw is boxed even if it is small, since the noexcept move
    // operations would end the program on a throw. Moving a boxed one copies a pointer and cannot
    // throw.
    if constexpr (sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t) &&
                  std::is_nothrow_move_constructible_v<Fn>) {
      new (_storage) Fn(std::forward<F>(f));
      _ops = &InPlace<Fn>::ops;
    } else {
      static_assert(alignof(Fn) <= 16, "small blocks are 16-byte aligned");
      void* block = SmallBlockAllocate(sizeof(Fn));
      new (block) Fn(std::forward<F>(f));
      *reinterpret_cast<void**>(_storage) = block;
      _ops = &Boxed<Fn>::ops;
    }
  }
  SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
  SmallFunction& operator=(SmallFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const { return _ops != nullptr; }
  // _ops is read without a test, so check operator bool before calling. The callable runs as
  // non-const and may change its own captures.
  R operator()(Args... args) const { return _ops->call(_storage, std::forward<Args>(args)...); }

 private:
  struct Ops {
    R (*call)(const unsigned char*, Args&&...);
    void (*move)(unsigned char* to, unsigned char* from);  // and ends the source
    void (*destroy)(unsigned char*);
  };
  template <typename Fn>
  struct InPlace {
    static Fn& Get(const unsigned char* s) { return *std::launder(reinterpret_cast<Fn*>(const_cast<unsigned char*>(s))); }
    static R Call(const unsigned char* s, Args&&... args) { return Get(s)(std::forward<Args>(args)...); }
    static void Move(unsigned char* to, unsigned char* from) {
      new (to) Fn(std::move(Get(from)));
      Get(from).~Fn();
    }
    static void Destroy(unsigned char* s) { Get(s).~Fn(); }
    static constexpr Ops ops{&Call, &Move, &Destroy};
  };
  template <typename Fn>
  struct Boxed {
    static Fn& Get(const unsigned char* s) { return *static_cast<Fn*>(*reinterpret_cast<void* const*>(s)); }
    static R Call(const unsigned char* s, Args&&... args) { return Get(s)(std::forward<Args>(args)...); }
    static void Move(unsigned char* to, unsigned char* from) {
      *reinterpret_cast<void**>(to) = *reinterpret_cast<void**>(from);
    }
    static void Destroy(unsigned char* s) {
      Fn* f = &Get(s);
      f->~Fn();
      // The size must be the one given to SmallBlockAllocate, as it selects the free list.
      SmallBlockFree(f, sizeof(Fn));
    }
    static constexpr Ops ops{&Call, &Move, &Destroy};
  };

  // Expects this to be empty, as whatever _storage holds is overwritten without being destroyed.
  // Clearing o._ops keeps o's destructor from destroying the callable a second time.
  void MoveFrom(SmallFunction& o) {
    if (!o._ops) return;
    o._ops->move(_storage, o._storage);
    _ops = o._ops;
    o._ops = nullptr;
  }
  void Reset() {
    if (_ops) _ops->destroy(_storage);
    _ops = nullptr;
  }

  // At least the size of a pointer, so a boxed callable's address fits even with a Capacity of 1.
  alignas(std::max_align_t) unsigned char _storage[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
  const Ops* _ops = nullptr;
};

}  // namespace engine
