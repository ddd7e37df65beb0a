#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens, intervals and callbacks on one timeline, played as one tween (it has its own delay,
// loops, ease (Linear unless set), callbacks and clock). Only fresh tweens can be added (made
// this frame, not started, not nested elsewhere), and only before the sequence starts; a nested
// tween's delay shifts it on the timeline, and its infinite loops play once.
//
//   auto s = TweenSequence::Create();
//   s.Append(Tween::Scale(t, Vector3(0.9f, 1.1f, 1), 0.4f)).Append(Tween::Scale(t, 1, 0.2f));
//   s.SetLoops(-1);
class TweenSequence : public Tween {
 public:
  TweenSequence() = default;
  static TweenSequence Create();

  // At the end of the timeline so far.
  TweenSequence& Append(const Tween& tween);
  // At the start time of the last thing appended, inserted or joined.
  TweenSequence& Join(const Tween& tween);
  // At this time (seconds from the start of the sequence).
  TweenSequence& Insert(float atPosition, const Tween& tween);
  // At the start, pushing everything else later.
  TweenSequence& Prepend(const Tween& tween);
  TweenSequence& AppendInterval(float interval);
  TweenSequence& PrependInterval(float interval);
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& JoinCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(float atPosition, std::function<void()> callback);

 private:
  explicit TweenSequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
  class TweenTimeline* timeline() const;
};

}  // namespace engine
