#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/SmallBlocks.h"

namespace engine {

class Behaviour;
struct SequenceTask;

// A routine that runs across frames (a C++20 coroutine). Started by Behaviour::StartSequence,
// which runs its first step at once. Awaiting another Sequence runs it as a child and resumes
// the caller in the frame after the child ends.
class Sequence {
 public:
  struct promise_type {
    SequenceTask* task = nullptr;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Sequences start every few frames; their frames come from the small-block lists.
    static void* operator new(std::size_t size) { return SmallBlockAllocate(size); }
    static void operator delete(void* frame, std::size_t size) { SmallBlockFree(frame, size); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  explicit Sequence(Handle h) : _h(h) {}
  Sequence(Sequence&& o) noexcept : _h(o._h) { o._h = nullptr; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (_h) _h.destroy();
  }

  bool await_ready() const noexcept { return !_h; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = _h;
    _h = nullptr;
    return h;
  }

 private:
  Handle _h;
};

// Watches a started sequence; awaiting it waits until it ends (resuming the frame after).
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<SequenceTask> t) : _task(std::move(t)) {}
  bool IsRunning() const;
  void Stop() const;

  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Sequence::Handle waiter) const;
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<SequenceTask> _task;
};

// --- Awaitables -------------------------------------------------------------------------------

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes right after the next physics step (and its contacts).
struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Game time, slowed by the time scale. Always at least until the next frame.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUnscaledSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitUntil WaitWhile(std::function<bool()> condition) {
  return WaitUntil{[c = std::move(condition)] { return !c(); }};
}

// Runs the sequences' frame and physics-step resumptions; owned by the engine loop.
class SequenceScheduler {
 public:
  static SequenceHandle Start(Behaviour* owner, Sequence sequence);
  static void StopAll(const Behaviour* owner);
  static void Stop(const SequenceHandle& handle);
  static void RunFrame();
  static void RunAfterPhysicsStep();
  static void Reset();
  static int runningCount();
};

}  // namespace engine
