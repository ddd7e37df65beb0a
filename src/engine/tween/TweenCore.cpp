/*
 * Keeps the clock that tweens and sequences share: delay, played time, loops, completion and
 * killing. Advance uses up the delay, then GotoElapsed has Locate split the played time into a
 * loop and a position, and calls the subclass's Move for the stretches between. Callbacks may kill
 * the tween, so killed is tested again before work goes on.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

float EaseSettings::Evaluate(float t, Ease fallback) const {
  // A function wins over a curve, and a curve over the named ease. With the last key at 2, t = 0.5
  // reads the curve at 1.
  if (function) return function(t);
  if (curve) {
    float len = curve->endTime();
    return curve->Evaluate(len > 0 ? t * len : t);
  }
  return EvaluateEase(ease == Ease::Unset ? fallback : ease, t, overshootOrAmplitude, period);
}

double TweenCore::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return Duration() * loops;
}

bool TweenCore::TargetDead() const {
  if (!hasTargetLife) return false;
  auto life = targetLife.lock();
  return !life || !*life;
}

int TweenCore::TargetState() const {
  if (!hasTargetLife) return 0;
  return TargetDead() ? 2 : 1;
}

void TweenCore::Locate(double e, int& loop, double& pos) const {
  double d = Duration();
  // The exact end stays in the last loop: with d = 2 and 3 loops, e = 4 gives loop 2 at 0, and e =
  // 6 gives loop 2 at 2.
  if (loops > 0 && e >= d * loops) {
    loop = loops - 1;
    pos = d;
    return;
  }
  double k = std::floor(e / d);
  pos = e - k * d;
  // Rounding in the division can leave a whole loop over, which is carried into k.
  if (pos >= d) {
    k += 1;
    pos = 0;
  }
  loop = static_cast<int>(std::min(k, static_cast<double>(std::numeric_limits<int>::max() - 1)));
  if (pos < 0) pos = 0;
}

bool TweenCore::GotoElapsed(double e, bool fire) {
  if (killed) return false;
  bool first = !started;
  if (first) {
    started = true;
    Startup();
    if (killed) return false;
    if (fire) Call(onStart);
    if (killed) return false;
  }
  double d = Duration();
  if (!(d > 0)) {
    // Nothing to play: it lands on its end at once.
    if (!first && completed) return false;
    Move(0, 0, 0, fire);
    if (killed) return false;
    elapsed = 0;
    completedLoops = 1;
    if (fire) Call(onUpdate);
    if (killed) return false;
    if (fire) Call(onStepComplete);
    if (killed) return false;
    completed = true;
    return true;
  }
  e = std::max(0.0, e);
  if (loops > 0) e = std::min(e, d * loops);
  // The first call goes on even without movement, so Move runs once at the start.
  if (!first && e == elapsed) return false;

  int fromLoop, toLoop;
  double fromPos, toPos;
  Locate(elapsed, fromLoop, fromPos);
  Locate(e, toLoop, toPos);
  bool forward = e >= elapsed;
  bool atEnd = loops > 0 && e >= d * loops;
  elapsed = e;
  int steps = 0;
  if (forward) {
    // With d = 1 and 3 loops, going from 0.5 to 2.25 moves 0.5 to 1, 0 to 1 and 0 to 0.25; steps
    // is 2.
    steps = toLoop - fromLoop + (atEnd ? 1 : 0);
    for (int k = fromLoop; k <= toLoop; ++k) {
      if (k > fromLoop) EnterLoop(k, true);
      Move(k, k == fromLoop ? fromPos : 0, k == toLoop ? toPos : d, fire);
      if (killed) return false;
      // A huge step over a tiny loop: skip the identical middle loops, keeping yoyo parity.
      if (toLoop - k > 1000) k += 2 * ((toLoop - k - 2) / 2);
    }
  } else {
    for (int k = fromLoop; k >= toLoop; --k) {
      if (k < fromLoop) EnterLoop(k, false);
      Move(k, k == fromLoop ? fromPos : d, k == toLoop ? toPos : 0, fire);
      if (killed) return false;
      if (k - toLoop > 1000) k -= 2 * ((k - toLoop - 2) / 2);
    }
    completed = false;
  }
  completedLoops = atEnd ? loops : toLoop;
  if (fire) Call(onUpdate);
  for (int i = 0; i < std::min(steps, 1000) && fire && !killed; ++i) Call(onStepComplete);
  if (killed) return false;
  if (atEnd && !completed) {
    completed = true;
    return true;
  }
  return false;
}

void TweenCore::Advance(double dt) {
  if (killed || paused || completed) return;
  if (!delayDone) {
    delayElapsed += dt;
    if (delayElapsed < delay) return;
    // Time past the delay is played, not lost: a delay of 0.5 reached at 0.6 leaves 0.1.
    dt = delayElapsed - delay;
    delayDone = true;
  }
  bool done = GotoElapsed(elapsed + dt, true);
  if (killed) return;
  if (done) {
    Call(onComplete);
    if (!killed && autoKill) Kill(false);
  }
}

bool TweenCore::Complete(bool withCallbacks) {
  if (killed || completed || loops < 0) return false;
  delayDone = true;
  bool done = GotoElapsed(FullDuration(), withCallbacks);
  if (killed) return false;
  if (done) Call(onComplete);
  if (!killed && autoKill && !parent) Kill(false);
  return done;
}

void TweenCore::Kill(bool complete) {
  if (killed) return;
  if (complete) Complete(false);
  // With autoKill, Complete may already have killed it and fired onKill; going on would fire it
  // twice.
  if (killed) return;
  killed = true;
  OnKilled(false);
  Call(onKill);
}

void TweenCore::KillQuietly() {
  if (killed) return;
  killed = true;
  OnKilled(true);
}

void TweenCore::RewindInstant() {
  // GotoElapsed returns early for a completed zero-length tween, so the start value has to be put
  // back here.
  if (!started || !completed || Duration() > 0) return;
  completed = false;
  completedLoops = 0;
  elapsed = 0;
  ApplyStartValue();
}

void TweenCore::Rewind() {
  if (killed) return;
  // started stays true, so a replay keeps the start values already taken and onStart does not fire
  // again.
  if (started) GotoElapsed(0, false);
  OnRewound();
  completed = false;
  delayDone = false;
  delayElapsed = 0;
}

}  // namespace engine
