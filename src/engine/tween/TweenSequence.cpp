/*
 * Builds sequences through a chainable handle: the calls work out a time, pass the tween or
 * callback to the TweenTimeline behind the handle and return the handle. Without a timeline they
 * do nothing. Create registers the timeline with TweenManager at once, so playing needs no
 * separate start call.
 */
#include "engine/tween/TweenSequence.h"

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTimeline.h"

namespace engine {

TweenSequence TweenSequence::Create() {
  auto t = std::make_shared<TweenTimeline>();
  TweenManager::Add(t);
  return TweenSequence(t);
}

// The cast is unchecked, so the core must be a TweenTimeline; an empty handle gives null.
TweenTimeline* TweenSequence::timeline() const { return static_cast<TweenTimeline*>(_core.get()); }

TweenSequence& TweenSequence::Append(const Tween& tween) {
  if (auto* t = timeline()) t->Insert(t->Duration(), tween.core());
  return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
  // If the last insert was at 1.5 in a sequence 2 long, Join uses 1.5 where Append uses 2.
  if (auto* t = timeline()) t->Insert(t->lastInsertTime(), tween.core());
  return *this;
}

TweenSequence& TweenSequence::Insert(float atPosition, const Tween& tween) {
  if (auto* t = timeline()) t->Insert(atPosition, tween.core());
  return *this;
}

TweenSequence& TweenSequence::Prepend(const Tween& tween) {
  auto* t = timeline();
  if (!t || !tween.core() || tween.core()->parent || tween.core()->started || tween.core()->killed) {
    if (t) t->Insert(0, tween.core());  // reports why it cannot
    return *this;
  }
  double length = tween.core()->delay + tween.core()->FullDuration();
  // The shift comes first, or the new tween would be moved along with the rest; if it fails,
  // nothing is inserted.
  if (t->ShiftAll(length)) t->Insert(0, tween.core());
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float interval) {
  if (auto* t = timeline()) t->AppendInterval(interval);
  return *this;
}

TweenSequence& TweenSequence::PrependInterval(float interval) {
  if (auto* t = timeline()) t->ShiftAll(interval);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  if (auto* t = timeline()) t->InsertCallback(t->Duration(), std::move(callback));
  return *this;
}

TweenSequence& TweenSequence::JoinCallback(std::function<void()> callback) {
  if (auto* t = timeline()) t->InsertCallback(t->lastInsertTime(), std::move(callback));
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atPosition, std::function<void()> callback) {
  if (auto* t = timeline()) t->InsertCallback(atPosition, std::move(callback));
  return *this;
}

}  // namespace engine
