/*
 * Drives coroutines as tasks kept in g_tasks. Launch creates the task and runs its first step at
 * once; each await then records in the task what it waits for, and RunFrame or RunAfterPhysicsStep
 * resumes it when that has come. The promise points back to its task, which is how an awaitable
 * finds it from the bare handle. A task owns its coroutine frame from Launch until Finish destroys
 * it, and finished tasks stay listed until the next Prune.
 */
#include "engine/core/Sequence.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SmallBlocks.h"
#include "engine/core/Time.h"

namespace engine {

enum class WaitKind { none, frame, physicsStep, gameSeconds, unscaledSeconds, condition, task };

// What the scheduler knows of one started coroutine. g_tasks and a waiting parent share ownership,
// while a SequenceHandle only watches. wait selects which of until, condition and awaited counts,
// and until is read on the scaled or the unscaled clock accordingly.
struct SequenceTask {
  Sequence::Handle handle;
  const Behaviour* owner = nullptr;
  WaitKind wait = WaitKind::none;
  double until = 0;
  std::function<bool()> condition;
  std::shared_ptr<SequenceTask> awaited;
  std::int64_t waitSetFrame = 0;
  std::uint64_t waitSetStep = 0;
  std::int64_t doneFrame = 0;
  bool running = false;
  bool cancelled = false;
  bool done = false;
};

namespace {

std::vector<std::shared_ptr<SequenceTask>> g_tasks;
std::uint64_t g_physicsSteps = 0;

// Reset may call this on a task that has already ended, so the handle is nulled to avoid
// destroying the frame twice. Dropping condition and awaited frees what they hold even while
// someone still keeps the task.
void Finish(SequenceTask& t) {
  if (t.handle) {
    t.handle.destroy();
    t.handle = nullptr;
  }
  t.done = true;
  t.doneFrame = Time::frameCount;
  t.condition = nullptr;
  t.awaited.reset();
}

void Resume(SequenceTask& t) {
  t.wait = WaitKind::none;
  t.running = true;
  t.handle.resume();
  t.running = false;
  // The coroutine stays suspended at its end, so done() can be asked here and the frame has to be
  // destroyed by Finish. A Stop made from inside the step takes effect at this point too.
  if (t.cancelled || t.handle.done()) Finish(t);
}

SequenceTask& TaskOf(Sequence::Handle h) { return *h.promise().task; }

void SetWait(Sequence::Handle h, WaitKind kind) {
  SequenceTask& t = TaskOf(h);
  t.wait = kind;
  t.waitSetFrame = Time::frameCount;
  t.waitSetStep = g_physicsSteps;
}

bool Ready(const SequenceTask& t) {
  // Nothing tested here resumes in the frame that began the wait, so WaitSeconds with 0 still
  // lasts until the next frame.
  if (Time::frameCount <= t.waitSetFrame) return false;
  if (t.owner && t.owner->isDestroyPending()) return false;  // stopped for good at the end of the frame
  switch (t.wait) {
    case WaitKind::frame: return true;
    case WaitKind::gameSeconds: return Time::timeAsDouble >= t.until;
    case WaitKind::unscaledSeconds: return Time::unscaledTimeAsDouble >= t.until;
    case WaitKind::condition: return t.condition();
    // A child that ends in frame 10 lets its parent go on in frame 11, whatever their order in the
    // list. A null awaited means the sequence was already gone when the wait began.
    case WaitKind::task: return !t.awaited || (t.awaited->done && Time::frameCount > t.awaited->doneFrame);
    default: return false;
  }
}

void Prune() {
  std::erase_if(g_tasks, [](const std::shared_ptr<SequenceTask>& t) { return t->done; });
}

std::shared_ptr<SequenceTask> Launch(const Behaviour* owner, Sequence::Handle h) {
  auto task = std::allocate_shared<SequenceTask>(SmallBlockAllocator<SequenceTask>{});
  task->handle = h;
  task->owner = owner;
  // The link and the list entry must both exist before Resume: the first step may await, which
  // looks up the task through the promise, or may call StopAll, which searches the list.
  h.promise().task = task.get();
  g_tasks.push_back(task);
  Resume(*task);
  return task;
}

void Cancel(SequenceTask& t) {
  if (t.done) return;
  // Destroying the frame of a coroutine that is executing would be undefined behaviour, so a
  // running task is only flagged.
  if (t.running) t.cancelled = true;  // finished once it suspends
  else Finish(t);
}

}  // namespace

void Sequence::promise_type::unhandled_exception() {
  try {
    // Rethrown to tell exception types apart. Nothing leaves this function, so a failure ends just
    // this sequence: it goes on to its final suspension and Resume finishes it.
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("Sequence failed: ") + e.what());
  } catch (...) {
    LogError("Sequence failed with an unknown exception");
  }
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (_h) _h.destroy();
    _h = o._h;
    o._h = nullptr;
  }
  return *this;
}

void Sequence::await_suspend(Handle parent) {
  SequenceTask& p = TaskOf(parent);
  // Release hands the frame to the new task, so the awaited Sequence object no longer destroys it.
  // The child inherits the owner and is therefore reached by StopAll as well. Its first step runs
  // here, inside the parent's suspension; should it end at once, the parent still waits for the
  // next frame.
  auto child = Launch(p.owner, Release());
  SetWait(parent, WaitKind::task);
  p.awaited = child;
}

bool SequenceHandle::IsRunning() const {
  auto t = _task.lock();
  return t && !t->done;
}

void SequenceHandle::Stop() const {
  if (auto t = _task.lock()) Cancel(*t);
}

void SequenceHandle::await_suspend(Sequence::Handle waiter) const {
  SetWait(waiter, WaitKind::task);
  TaskOf(waiter).awaited = _task.lock();
}

void NextFrame::await_suspend(Sequence::Handle h) const { SetWait(h, WaitKind::frame); }
void NextPhysicsStep::await_suspend(Sequence::Handle h) const { SetWait(h, WaitKind::physicsStep); }

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  SetWait(h, WaitKind::gameSeconds);
  // Started at time 2.0 with 0.5 seconds, the wait ends in the first frame whose time is 2.5 or
  // more.
  TaskOf(h).until = Time::timeAsDouble + seconds;
}

void WaitUnscaledSeconds::await_suspend(Sequence::Handle h) const {
  SetWait(h, WaitKind::unscaledSeconds);
  TaskOf(h).until = Time::unscaledTimeAsDouble + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
  SetWait(h, WaitKind::condition);
  TaskOf(h).condition = condition;
}

SequenceHandle SequenceScheduler::Start(Behaviour* owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return {};
  return SequenceHandle(Launch(owner, h));
}

namespace {
// Calls visit on each task as the list was when it started (a task run may add or end others);
// the copy's buffer is kept from frame to frame, a nested walk takes its own.
template <typename F>
void ForEachTaskAsOfNow(F&& visit) {
  static std::vector<std::shared_ptr<SequenceTask>> kept;
  static int depth = 0;
  std::vector<std::shared_ptr<SequenceTask>> nested;
  std::vector<std::shared_ptr<SequenceTask>>& tasks = depth == 0 ? kept : nested;
  ++depth;
  // The copied pointers keep each task alive through the walk, even if a visit leads to its
  // removal from g_tasks.
  tasks.assign(g_tasks.begin(), g_tasks.end());
  for (auto& t : tasks) visit(t);
  tasks.clear();  // lets ended tasks go
  --depth;
}
}  // namespace

void SequenceScheduler::StopAll(const Behaviour* owner) {
  ForEachTaskAsOfNow([&](const std::shared_ptr<SequenceTask>& t) {
    if (t->owner == owner) Cancel(*t);
  });
}

void SequenceScheduler::Stop(const SequenceHandle& handle) { handle.Stop(); }

void SequenceScheduler::RunFrame() {
  ForEachTaskAsOfNow([](const std::shared_ptr<SequenceTask>& t) {
    // done is tested again at each visit because a task resumed earlier in this walk may have
    // stopped this one.
    if (!t->done && !t->running && t->wait != WaitKind::physicsStep && Ready(*t)) Resume(*t);
  });
  Prune();
}

void SequenceScheduler::RunAfterPhysicsStep() {
  // Counted before the walk, so a wait begun during it carries the new number and holds until the
  // following step: set at 5, it resumes at 6. Frames are not compared, so several steps in one
  // frame can each resume the same task.
  ++g_physicsSteps;
  ForEachTaskAsOfNow([](const std::shared_ptr<SequenceTask>& t) {
    if (!t->done && !t->running && t->wait == WaitKind::physicsStep && g_physicsSteps > t->waitSetStep &&
        !(t->owner && t->owner->isDestroyPending()))
      Resume(*t);
  });
  Prune();
}

void SequenceScheduler::Reset() {
  // Ends tasks without looking at running, so this must not be called from inside a sequence.
  for (auto& t : g_tasks) Finish(*t);
  g_tasks.clear();
  g_physicsSteps = 0;
}

int SequenceScheduler::runningCount() {
  // Ended tasks may still be in the list until Prune, hence the count by done instead of the
  // list's size.
  return static_cast<int>(std::count_if(g_tasks.begin(), g_tasks.end(), [](auto& t) { return !t->done; }));
}

}  // namespace engine
