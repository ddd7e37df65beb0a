/*
 * Plays a set of child tweens and callbacks as one tween. Items are collected while the sequence
 * is unstarted, sorted once in Startup, and then driven by Move, which maps the loop position
 * through yoyo and ease to a timeline position and hands the step to MoveChildren. _mapped
 * remembers where the children stand, so each step covers the stretch from there to the new
 * position, whichever direction the ease or a yoyo loop takes it.
 */
#include "engine/tween/TweenTimeline.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

bool TweenTimeline::CanEdit() const {
  if (started || killed) {
    LogWarning("A tween sequence cannot change once it has started");
    return false;
  }
  return true;
}

bool TweenTimeline::Insert(double at, const std::shared_ptr<TweenCore>& child) {
  if (!CanEdit()) return false;
  if (!child || child.get() == this || child->killed || child->parent || child->started) {
    LogWarning("Only a fresh tween can be nested in a tween sequence");
    return false;
  }
  // Done before FullDuration is read, because the item's length has to come from a finite loop
  // count.
  if (child->loops < 0) {
    LogWarning("Infinite loops inside a tween sequence play once");
    child->loops = 1;
  }
  child->parent = this;
  TweenManager::Detach(child.get());
  at = std::max(0.0, at);
  // The delay moves into the item's start and is cleared on the child, or it would count twice.
  // Inserted at 1 with delay 0.5 and length 2, the child runs from 1.5 to 3.5, while _lastInsert
  // stays 1, so a joined tween does not inherit the delay.
  double start = at + child->delay;
  child->delay = 0;
  child->delayDone = true;
  double length = child->FullDuration();
  _items.push_back(Item{child, nullptr, start, length, _nextOrder++});
  _duration = std::max(_duration, start + length);
  _lastInsert = at;
  return true;
}

bool TweenTimeline::InsertCallback(double at, std::function<void()> callback) {
  if (!CanEdit()) return false;
  at = std::max(0.0, at);
  _items.push_back(Item{nullptr, std::move(callback), at, 0, _nextOrder++});
  _duration = std::max(_duration, at);
  _lastInsert = at;
  return true;
}

bool TweenTimeline::AppendInterval(double interval) {
  if (!CanEdit()) return false;
  // A join after an interval lands where the interval begins, not where it ends.
  _lastInsert = _duration;
  _duration += std::max(0.0, interval);
  return true;
}

bool TweenTimeline::ShiftAll(double by) {
  if (!CanEdit()) return false;
  by = std::max(0.0, by);
  for (Item& it : _items) it.start += by;
  _duration += by;
  return true;
}

// A child in state 1 outweighs dead ones: children at 2 and 1 give 1, children at 2 and 0 give 2
// if the sequence's own state is 0.
int TweenTimeline::TargetState() const {
  int own = TweenCore::TargetState();
  if (own == 2) return 2;
  bool anyDead = false;
  for (const Item& it : _items) {
    if (!it.tween) continue;
    int s = it.tween->TargetState();
    if (s == 1) return 1;
    if (s == 2) anyDead = true;
  }
  if (own == 1) return 1;
  return anyDead ? 2 : 0;
}

void TweenTimeline::Startup() {
  // MoveChildren stops at the first item beyond its target, which relies on this order; insertion
  // order settles equal starts.
  std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
    return a.start != b.start ? a.start < b.start : a.order < b.order;
  });
  _mapped = 0;
  _fresh = true;
}

double TweenTimeline::Map(int loop, double pos) const {
  double d = _duration;
  // With duration 2, position 0.5 in an odd yoyo loop becomes 1.5.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) pos = d - pos;
  if (ease.IsLinear() || d <= 0) return pos;
  return static_cast<double>(ease.Evaluate(static_cast<float>(pos / d), Ease::Linear)) * d;
}

void TweenTimeline::Move(int loop, double, double to, bool fire) {
  double b = Map(loop, to);
  // A callback at the very start would otherwise be missed, since forward moves leave out the
  // instant they begin at.
  bool include = _fresh && b >= _mapped;
  double a = _mapped;
  // Both fields are updated before any child runs, so user callbacks find the timeline already at
  // its new position.
  _mapped = b;
  _fresh = false;
  MoveChildren(a, b, fire, include);
}

void TweenTimeline::EnterLoop(int, bool forward) {
  if (loopType == LoopType::Yoyo) return;
  // Restarting: the children go back to their start (or, going backwards, to their end) unseen.
  double target = forward ? 0 : _duration;
  double a = _mapped;
  _mapped = target;
  MoveChildren(a, target, false, false);
  // Lets callbacks at time 0 fire again in the next forward loop.
  _fresh = forward;
}

void TweenTimeline::ChildGoto(Item& item, double local, bool fire) {
  TweenCore& child = *item.tween;
  if (child.killed) return;
  bool done = child.GotoElapsed(local, fire);
  // Checked again because moving the child may have run code that killed it.
  if (done && fire && !child.killed) Call(child.onComplete);
}

// Forwards covers (a, b] and backwards [b, a), so touching steps do not fire a callback twice: one
// at 1 fires on 0.5 to 1 but not on 1 to 1.5. Both loops test killed on each pass because a
// callback can kill the sequence.
void TweenTimeline::MoveChildren(double a, double b, bool fire, bool includeFrom) {
  if (b >= a) {
    for (size_t i = 0; i < _items.size() && !killed; ++i) {
      Item& it = _items[i];
      if (it.start > b) break;
      if (!it.tween) {
        if (fire && (it.start > a || (includeFrom && it.start == a))) Call(it.callback);
        continue;
      }
      ChildGoto(it, std::clamp(b - it.start, 0.0, it.length), fire);
    }
  } else {
    for (size_t i = _items.size(); i-- > 0 && !killed;) {
      Item& it = _items[i];
      if (!it.tween) {
        if (fire && it.start < a && it.start >= b) Call(it.callback);
        continue;
      }
      if (!it.tween->started) continue;
      // For a zero-length child, local time 0 is both start and end, so a clamped position could
      // not say that it should be undone.
      if (it.length <= 0) {
        if (it.start <= a && it.start >= b) it.tween->RewindInstant();
        continue;
      }
      ChildGoto(it, std::clamp(b - it.start, 0.0, it.length), fire);
    }
  }
}

void TweenTimeline::OnKilled(bool quiet) {
  for (Item& it : _items) {
    if (!it.tween) continue;
    if (quiet) it.tween->KillQuietly();
    else it.tween->Kill(false);
  }
}

}  // namespace engine
